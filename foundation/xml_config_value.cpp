#include "foundation/xml_config_value.h"

#include <array>
#include <charconv>
#include <cinttypes>
#include <cstdio>

namespace Application
{

namespace
{

// std::to_chars never depends on the locale; without a format it gives the shortest text that
// reads back to the same value.
template <class T> std::string F_numberText(T value)
{
    std::array<char, 64> buffer{};
    const std::to_chars_result result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

} // namespace

CXmlConfigValue& CXmlConfigValue::F_setText(const std::string& text)
{
    F_storeText(text);
    return *this;
}

CXmlConfigValue& CXmlConfigValue::F_setInt(int32_t value)
{
    return F_setText(F_numberText(value));
}

CXmlConfigValue& CXmlConfigValue::F_setUInt(uint32_t value)
{
    return F_setText(F_numberText(value));
}

CXmlConfigValue& CXmlConfigValue::F_setBool(bool value)
{
    return F_setText(value ? "true" : "false");
}

CXmlConfigValue& CXmlConfigValue::F_setDouble(double value)
{
    return F_setText(F_numberText(value));
}

CXmlConfigValue& CXmlConfigValue::F_setFloat(float value)
{
    // The float's own shortest text: reading it as a double and narrowing gives the float back.
    return F_setText(F_numberText(value));
}

CXmlConfigValue& CXmlConfigValue::F_setColor(uint32_t color)
{
    std::array<char, 16> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%08" PRIx32, color);
    return F_setText(buffer.data());
}

} // namespace Application
