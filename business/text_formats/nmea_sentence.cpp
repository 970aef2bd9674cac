#include "business/text_formats/nmea_sentence.h"

#include "foundation/numeric_value_adaptor.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace Communication_Protocol_Nmea
{
namespace
{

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
    const std::size_t point = degreeDigits + 2;
    if (text.size() < point + 2 || text[point] != '.')
        return false;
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
    const double degreesValue = degrees + minutes / 60.0;
    if (!(minutes < 60.0) || degreesValue > maximum)
        return false;
    value = degreesValue;
    return true;
}

} // namespace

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

bool CNmeaSentence::F_parse(const std::string& text, bool verifyChecksum)
{
    P_clear();
    if (text.empty() || text[0] != '$')
        return false;
    // The checksum part: "*" and two hexadecimal digits end the text.
    if (text.size() < 4 || text[text.size() - 3] != '*')
        return false;
    const int high = F_hexDigit(text[text.size() - 2]);
    const int low = F_hexDigit(text[text.size() - 1]);
    if (high < 0 || low < 0)
        return false;
    const std::string body = text.substr(1, text.size() - 4);
    if (verifyChecksum && F_checksum(body) != static_cast<uint8_t>(high * 16 + low))
        return false;

    std::vector<std::string> words;
    std::size_t position = 0;
    while (true)
    {
        const std::size_t comma = body.find(',', position);
        if (comma == std::string::npos)
        {
            words.push_back(body.substr(position));
            break;
        }
        words.push_back(body.substr(position, comma - position));
        position = comma + 1;
    }
    m_address = words.front();
    m_fields.assign(words.begin() + 1, words.end());
    m_valid = true;
    return true;
}

bool CNmeaSentence::F_format(std::string& text)
{
    std::string body = m_address;
    for (const std::string& field : m_fields)
    {
        body += ',';
        body += field;
    }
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
    if (minutes == "60.00000")
    {
        minutes = "00.00000";
        ++degrees;
    }
    else if (minutes.find('.') < 2)
        minutes.insert(0, "0");
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*d", longitude ? 3 : 2, degrees);
    return buffer + minutes;
}

} // namespace Communication_Protocol_Nmea
