/*
 * Formats numbers through std::to_chars, which ignores the locale, trims blanks, and leaves the
 * reading of numbers to Tools.
 */
#include "skylane/number_text.h"

#include "foundation/text_conversion.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace Business_Processing_Gnss
{

std::string F_formatFixed(double value, int width, int precision)
{
    // Infinity comes out as nan too; at width 6 that is three blanks and nan.
    if (!std::isfinite(value))
        return std::string(static_cast<size_t>(width > 3 ? width - 3 : 0), ' ') + "nan";
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    std::string text(buffer, result.ptr);
    // Padding only widens: a text longer than width stays whole, so -12.34 at width 4 keeps its
    // six characters.
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    return text;
}

bool F_readDouble(const std::string& text, double& value)
{
    return Tools::F_textToDouble(text, value);
}

bool F_readInt(const std::string& text, int32_t& value)
{
    return Tools::F_textToInt(text, value);
}

std::string F_trim(const std::string& text)
{
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

} // namespace Business_Processing_Gnss
