/*
 * Converts numbers, texts and "|" lists for the report, independently of the process locale. Two
 * stream templates do the number work, and the public functions only fix their types. The list
 * splitter and the script escaper each walk the text once, the latter byte by byte.
 */
#include "analyser/list_values.h"

#include <cstdio>
#include <locale>
#include <sstream>

namespace Application_Trackscan
{

namespace
{

// The classic locale keeps a decimal comma or digit grouping out of the script, where either would
// change the meaning of a number. 0.1234567F gives "0.123457" and 1234567.0F gives "1.23457e+06".
template <class T> std::string F_streamText(const T& value)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.fail() ? std::string() : stream.str();
}

// Reading stops at the first character that does not fit: "12abc" gives 12, and "1.5" read as an
// integer gives 1. On overflow the stream stores the nearest limit and fails, so the test returns
// 0 instead of that limit.
template <class T> T F_streamValue(const std::string& text)
{
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    T value{};
    stream >> value;
    return stream.fail() ? T{} : value;
}

} // namespace

std::string F_toText(float value)
{
    return F_streamText(value);
}

std::string F_toText(int32_t value)
{
    return F_streamText(value);
}

std::string F_toText(uint32_t value)
{
    return F_streamText(value);
}

std::string F_toText(const std::string& value)
{
    return value;
}

// A null pointer gives an empty text, as building a std::string from it is undefined.
std::string F_toText(const char* value)
{
    return value == nullptr ? std::string() : std::string(value);
}

// Items are added after those already in the list. "a||b|" appends "a", "" and "b": after the last
// bar, start equals the size and the loop ends.
void P_splitList(const std::string& text, std::vector<std::string>& list)
{
    std::size_t start = 0;
    while (start < text.size())
    {
        const std::size_t bar = text.find('|', start);
        if (bar == std::string::npos)
        {
            list.push_back(text.substr(start));
            return;
        }
        list.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
}

float F_parseFloat(const std::string& text)
{
    return F_streamValue<float>(text);
}

int32_t F_parseInt(const std::string& text)
{
    return F_streamValue<int32_t>(text);
}

std::string F_scriptString(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t n = 0; n < text.size(); ++n)
    {
        // Unsigned, so that bytes from 0x80 up do not turn negative and pass the test for control
        // characters below.
        const unsigned char c = static_cast<unsigned char>(text[n]);
        switch (c)
        {
        case '\\':
            result += "\\\\";
            continue;
        case '\'':
            result += "\\'";
            continue;
        case '"':
            result += "\\\"";
            continue;
        case '\n':
            result += "\\n";
            continue;
        case '\r':
            result += "\\r";
            continue;
        case '\t':
            result += "\\t";
            continue;
        case '<':
        case '>':
        case '&':
        {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", c);
            result += escape;
            continue;
        }
        default:
            break;
        }
        // U+2028 and U+2029 end a line in older script parsers: E2 80 A8 / E2 80 A9 in UTF-8.
        if (c == 0xE2 && n + 2 < text.size() && static_cast<unsigned char>(text[n + 1]) == 0x80 &&
            (static_cast<unsigned char>(text[n + 2]) == 0xA8 ||
             static_cast<unsigned char>(text[n + 2]) == 0xA9))
        {
            result += static_cast<unsigned char>(text[n + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
            // Together with the loop's own step this passes all three bytes of the character.
            n += 2;
            continue;
        }
        if (c < 0x20 || c == 0x7F)
        {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            result += escape;
            continue;
        }
        // Other UTF-8 bytes are copied unchanged.
        result += static_cast<char>(c);
    }
    return result;
}

} // namespace Application_Trackscan
