#pragma once

// The small text operations of the report: "|" lists of the settings and of the key table, and the
// numbers and texts of the report's script literal.

#include <cstdint>
#include <string>
#include <vector>

namespace Application_Trackscan
{

// What a standard output string stream writes with its default formatting (six significant digits
// for reals), in the "C" locale whatever the process locale says.
std::string F_toText(float value);
std::string F_toText(int32_t value);
std::string F_toText(uint32_t value);
std::string F_toText(const std::string& value);
std::string F_toText(const char* value);

// Appends the items of a "|" list: a leading "|" or two in a row give an empty item; a trailing one
// gives no empty last item; an empty text gives none.
void P_splitList(const std::string& text, std::vector<std::string>& list);

// The number read from the start of the text as an input string stream reads it; 0 when nothing
// can be read.
float F_parseFloat(const std::string& text);
int32_t F_parseInt(const std::string& text);

// The text as the content of a single-quoted JavaScript string inside an HTML script element:
// quotes, backslashes, control characters, U+2028/U+2029 and "<", ">" and "&" are written as
// escapes, so that no outside text (a file name, a serial number) can end the string or the script.
std::string F_scriptString(const std::string& text);

} // namespace Application_Trackscan
