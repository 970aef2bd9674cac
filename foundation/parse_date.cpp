#include "foundation/parse_date.h"

namespace Tools_DateTime
{

namespace
{

// The decimal digits at position (at least one), moved past; false past 65535.
bool F_readNumber(const std::string& text, std::size_t& position, uint32_t& value)
{
    const std::size_t start = position;
    value = 0;
    while (position < text.size() && text[position] >= '0' && text[position] <= '9')
    {
        value = value * 10 + static_cast<uint32_t>(text[position] - '0');
        if (value > 65535)
            return false;
        ++position;
    }
    return position > start;
}

bool F_readSeparator(const std::string& text, std::size_t& position)
{
    if (position >= text.size() || (text[position] != '-' && text[position] != '/'))
        return false;
    ++position;
    return true;
}

bool F_isLeapYear(uint32_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

} // namespace

bool F_parseDate(const std::string& text, uint16_t& year, uint16_t& month, uint16_t& day)
{
    std::size_t position = 0;
    uint32_t y = 0;
    uint32_t m = 0;
    uint32_t d = 0;
    if (!F_readNumber(text, position, y) || !F_readSeparator(text, position) ||
        !F_readNumber(text, position, m) || !F_readSeparator(text, position) ||
        !F_readNumber(text, position, d))
        return false;
    if (y < 100)
        y += 2000;
    if (y > 65535 || m < 1 || m > 12 || d < 1 || d > 31)
        return false;
    static constexpr uint32_t c_daysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const uint32_t length = m == 2 && F_isLeapYear(y) ? 29 : c_daysInMonth[m - 1];
    if (d > length)
        return false;
    year = static_cast<uint16_t>(y);
    month = static_cast<uint16_t>(m);
    day = static_cast<uint16_t>(d);
    return true;
}

} // namespace Tools_DateTime
