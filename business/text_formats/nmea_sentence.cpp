/*
 * Splits NMEA sentences into address and fields, puts them together again, and converts positions
 * between NMEA text and decimal degrees. A successful parse fills the sentence object and marks it
 * valid, which field access by index requires; a failed one leaves it empty. The position
 * functions work on single field texts and do not touch the sentence. Every parser here reports
 * bad input by returning false and leaves the caller's output value as it was.
 */
#include "business/text_formats/nmea_sentence.h"

#include "foundation/numeric_value_adaptor.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace Communication_Protocol_Nmea
{
namespace
{

// Returns -1 for any other character, which F_parse uses to refuse a malformed checksum.
int F_hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool F_isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Degrees then minutes, the point after the minutes' two digits and only digits after it.
bool F_parseDegreesMinutes(const std::string& text, std::size_t degreeDigits, double maximum, double& value)
{
    // Index of the point: 4 for latitude, 5 for longitude. The size test below also demands at
    // least one digit after it.
    const std::size_t point = degreeDigits + 2;
    if (text.size() < point + 2 || text[point] != '.')
        return false;
    // Runs before the number is read, so signs and exponents that from_chars would accept are
    // refused.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (i != point && !F_isDigit(text[i]))
            return false;
    int degrees = 0;
    for (std::size_t i = 0; i < degreeDigits; ++i)
        degrees = degrees * 10 + (text[i] - '0');
    double minutes = 0.0;
    const char* first = text.data() + degreeDigits;
    const char* last = text.data() + text.size();
    const auto result = std::from_chars(first, last, minutes);
    if (result.ec != std::errc() || result.ptr != last)
        return false;
    // "4530.5" with two degree digits gives 45 + 30.5 / 60, about 45.5083.
    const double degreesValue = degrees + minutes / 60.0;
    // The limit itself is allowed: for latitude "9000.0" passes and "9000.1" does not.
    if (!(minutes < 60.0) || degreesValue > maximum)
        return false;
    value = degreesValue;
    return true;
}

} // namespace

// XOR of all bytes, without the "$" and "*" that enclose the body in a sentence. "A,1" gives 0x41
// ^ 0x2C ^ 0x31 = 0x5C.
uint8_t CNmeaSentence::F_checksum(const std::string& text)
{
    uint8_t sum = 0;
    for (const char c : text)
        sum ^= static_cast<uint8_t>(c);
    return sum;
}

void CNmeaSentence::P_clear()
{
    m_valid = false;
    m_address.clear();
    m_fields.clear();
}

// The two checksum digits must be present even when verifyChecksum is false; only their value is
// then ignored. "$A,1*5C" gives the address "A" and one field "1".
bool CNmeaSentence::F_parse(const std::string& text, bool verifyChecksum)
{
    m_valid = false;
    // The checksum part: "*" and two hexadecimal digits end the text.
    const int high = text.size() >= 4 ? F_hexDigit(text[text.size() - 2]) : -1;
    const int low = text.size() >= 4 ? F_hexDigit(text[text.size() - 1]) : -1;
    if (text.size() < 4 || text[0] != '$' || text[text.size() - 3] != '*' || high < 0 || low < 0)
    {
        P_clear();
        return false;
    }
    const char* const first = text.data() + 1;
    const char* const last = text.data() + text.size() - 3;
    // One pass: the checksum of the body, the address, then one field after each comma; the texts of
    // the sentence read before keep their storage, so that a reader of many lines does not allocate
    // for each.
    uint8_t sum = 0;
    std::size_t count = 0;
    bool address = true;
    const char* start = first;
    // The end of the body is handled like a comma, so the last part is stored too. An empty part
    // still counts: "$A,*" and its digits give one empty field.
    for (const char* c = first;; ++c)
    {
        if (c != last && *c != ',')
        {
            sum ^= static_cast<uint8_t>(*c);
            continue;
        }
        if (address)
            m_address.assign(start, c);
        else if (count < m_fields.size())
            m_fields[count++].assign(start, c);
        else
        {
            m_fields.emplace_back(start, c);
            ++count;
        }
        address = false;
        if (c == last)
            break;
        // Commas belong to the checksummed body, but the branch above skips them.
        sum ^= static_cast<uint8_t>(',');
        start = c + 1;
    }
    if (verifyChecksum && sum != static_cast<uint8_t>(high * 16 + low))
    {
        P_clear();
        return false;
    }
    // Drops fields left over from a longer sentence read before.
    m_fields.resize(count);
    m_valid = true;
    return true;
}

// Uses the stored address and fields whether or not the sentence is valid, and always returns
// true.
bool CNmeaSentence::F_format(std::string& text)
{
    std::string body = m_address;
    for (const std::string& field : m_fields)
    {
        body += ',';
        body += field;
    }
    // Two digits and the terminating zero need three of these characters.
    char checksum[4];
    std::snprintf(checksum, sizeof checksum, "%02X", F_checksum(body));
    text = "$" + body + "*" + checksum;
    return true;
}

bool CNmeaSentence::F_getField(std::size_t index, std::string& field) const
{
    if (!m_valid || index >= m_fields.size())
        return false;
    field = m_fields[index];
    return true;
}

bool F_parseLatitude(const std::string& text, const std::string& hemisphere, double& value)
{
    if (hemisphere != "N" && hemisphere != "S")
        return false;
    double degrees = 0.0;
    if (!F_parseDegreesMinutes(text, 2, 90.0, degrees))
        return false;
    // South is negative here, as west is for longitude.
    value = hemisphere == "S" ? -degrees : degrees;
    return true;
}

bool F_parseLongitude(const std::string& text, const std::string& hemisphere, double& value)
{
    if (hemisphere != "E" && hemisphere != "W")
        return false;
    double degrees = 0.0;
    if (!F_parseDegreesMinutes(text, 3, 180.0, degrees))
        return false;
    value = hemisphere == "W" ? -degrees : degrees;
    return true;
}

std::string F_formatDegreesMinutes(double value, bool longitude)
{
    const double magnitude = std::fabs(value);
    // Beyond this the degrees do not fit an int; no position comes near it.
    if (!std::isfinite(magnitude) || magnitude >= 1.0e9)
        return std::string();
    int degrees = static_cast<int>(std::floor(magnitude));
    std::string minutes =
        Business_UserInterface_Text::CNumericValueAdaptor::F_toFixedText((magnitude - degrees) * 60.0, 5);
    // Rounding to five decimals can reach a full 60: 11.99999999 leaves 59.9999994 minutes, which
    // would read "1160.00000". Carrying into the degrees gives "1200.00000".
    if (minutes == "60.00000")
    {
        minutes = "00.00000";
        ++degrees;
    }
    else if (minutes.find('.') < 2)
        minutes.insert(0, "0");
    char buffer[32];
    // Zeros pad the degrees to the fixed width by which F_parseDegreesMinutes finds the minutes.
    std::snprintf(buffer, sizeof buffer, "%0*d", longitude ? 3 : 2, degrees);
    return buffer + minutes;
}

} // namespace Communication_Protocol_Nmea
