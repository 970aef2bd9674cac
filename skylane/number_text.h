#pragma once

#include <string>

namespace Business_Processing_Gnss
{

// A number in fixed notation with the given decimals, right-aligned in at least width characters,
// whatever the process locale ("%6.2f" in the "C" locale).
std::string F_formatFixed(double value, int width, int precision);

// Reads a decimal number (blanks around it allowed), whatever the process locale.
bool F_readDouble(const std::string& text, double& value);
bool F_readInt(const std::string& text, int32_t& value);

// Copy of text without blanks, tabs, carriage returns and line feeds on either side.
std::string F_trim(const std::string& text);

} // namespace Business_Processing_Gnss
