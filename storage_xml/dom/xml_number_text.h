#pragma once

#include "platform/xml_element.h"

#include <cstdint>
#include <string>

// The element texts with which the configuration-log writers put numbers into their documents, in
// the "C" form whatever the process locale. A null element raises CDomException with the
// invalid-pointer code.
namespace Storage_Xml
{

// "%.*f" with the precision; -1 gives six decimals and any precision below -1 gives "%g".
void P_setFloatText(const Platform::CXmlElement& element, float value, int32_t precision);
// "%u".
void P_setWordText(const Platform::CXmlElement& element, uint16_t value);
// "%d".
void P_setIntText(const Platform::CXmlElement& element, int32_t value);

// The first child element of that name, created and appended when there is none; existed (when
// given) tells whether it was there already. Raises on a null parent or an empty name.
Platform::CXmlElement F_getChildElement(const Platform::CXmlElement& parent, const std::string& name,
                                        bool* existed = nullptr);

} // namespace Storage_Xml
