#pragma once

#include "foundation/xml_config_read_only_value.h"

#include <cstdint>
#include <string>

namespace Application
{

// One setting with its readers and typed writers: the form the GUI uses, since it saves its
// settings. Numbers are written in the "C" locale; real numbers in their shortest form that reads
// back to the same value.
class CXmlConfigValue : public CXmlConfigReadOnlyValue
{
  public:
    using CXmlConfigReadOnlyValue::CXmlConfigReadOnlyValue;

    // Each writer stores a text and answers the value. A text that is not UTF-8 is refused and
    // the stored text is left as it was.
    CXmlConfigValue& F_setText(const std::string& text);
    CXmlConfigValue& F_setString(const std::string& text) { return F_setText(text); }
    CXmlConfigValue& F_setInt(int32_t value);
    CXmlConfigValue& F_setUInt(uint32_t value);
    CXmlConfigValue& F_setBool(bool value);
    CXmlConfigValue& F_setDouble(double value);
    CXmlConfigValue& F_setFloat(float value);
    // Eight lower-case hexadecimal digits.
    CXmlConfigValue& F_setColor(uint32_t color);
};

} // namespace Application
