#pragma once

#include <cstdint>
#include <string>

namespace Tools_DateTime
{

// Reads a calendar date written as digits, "-" or "/", digits, "-" or "/", digits; whatever follows
// the day's digits is not looked at. A year below 100 gets 2000 added. False, leaving the outputs
// unchanged, unless the month is 1 to 12, the day 1 to 31 and the three form a date of the
// Gregorian calendar.
bool F_parseDate(const std::string& text, uint16_t& year, uint16_t& month, uint16_t& day);

} // namespace Tools_DateTime
