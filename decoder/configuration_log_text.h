#pragma once
// The texts and elements that the acoustic positioning handlers' configuration logs share.
#include "foundation/date_time.h"
#include "platform/xml_element.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Application_PelkorDecode::ConfigurationLog
{

// "%g" in the "C" form with the given number of significant digits.
std::string F_general(double value, int precision = 6);
// The shortest text that reads back as the same float.
std::string F_floatText(float value);
// A new child element holding a text.
Platform::CXmlElement F_text(const Platform::CXmlElement& parent, const char* name, const std::string& text);
// An ISO date and time with the given number of decimals of seconds.
std::string F_isoDate(const Tools_DateTime::CDateTime& date, int decimals);
// The "soundVelocityProfile" element of the sound velocity interfaces (encoded records, the last of
// one depth winning), each run of one velocity kept as its first and last interface; nothing when no
// record holds an interface.
void P_writeSoundVelocityProfile(const Platform::CXmlElement& configuration,
                                 const std::vector<std::vector<std::uint8_t>>& records);

} // namespace Application_PelkorDecode::ConfigurationLog
