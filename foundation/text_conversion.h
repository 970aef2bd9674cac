#pragma once

#include <cstdint>
#include <string>

// Strict text-to-number conversions for settings, files and edit controls.
//
// Common rules: blanks and tabs may surround the number and nothing else may; an optional "+" (and "-"
// for the signed targets) comes first; only plain decimal notation is read (the unsigned targets take
// the base the caller gives, usually 10 or 16; in base 16 an optional "0x" prefix is allowed). A result
// of zero is accepted only when the text after the sign starts with the digit 0 ("-0", "+00" and "0.0"
// read, ".0" does not, ".5" does). Values out of the target's range, "nan", "inf" and hexadecimal
// floats are refused. The reading never depends on the process locale: "." is the decimal point.
//
// Output: the double, int, unsigned and 64-bit unsigned forms always write the output (the number read
// at the start of the text, or 0 when none could be read or it was out of range), except that an
// unsigned target refuses a "-" before writing anything. The 8- and 16-bit forms write it only on
// success.
namespace Tools
{

bool F_textToDouble(const std::string& text, double& value);
bool F_textToInt(const std::string& text, int32_t& value);
bool F_textToShort(const std::string& text, int16_t& value);
bool F_textToChar(const std::string& text, int8_t& value);
bool F_textToUInt(const std::string& text, uint32_t& value, int base = 10);
bool F_textToUShort(const std::string& text, uint16_t& value, int base = 10);
bool F_textToUChar(const std::string& text, uint8_t& value, int base = 10);
bool F_textToUInt64(const std::string& text, uint64_t& value);

// The largest magnitude of a measured value that the suite takes from a file: that of a 32-bit real
// (3.4e38). No instrument gives more; a value beyond it turns infinite in a 32-bit field, and its
// square (a variance, a distance) overflows a double.
inline constexpr double c_largestMeasurement = 3.4028234663852886e38;
// A finite value within c_largestMeasurement either way.
inline bool F_isMeasurement(double value)
{
    return value >= -c_largestMeasurement && value <= c_largestMeasurement;
}

} // namespace Tools
