/*
 * Converts an angle in degrees to latitude or longitude text and back, and saves and restores the
 * settings as little-endian bytes. Writing splits the absolute value into degrees, minutes and
 * seconds, then adds the sign or hemisphere letter last. Reading has a fixed order: F_takeSign
 * strips the sign, F_splitGroups cuts the rest into digit groups using F_separatorAt, and
 * F_readGroups picks the notation from the number of groups and their separators. The notation set
 * for writing plays no part in reading. P_store and F_load must agree on the order and size of the
 * fields.
 */
#include "foundation/latitude_longitude_adaptor.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <utility>

namespace Business_UserInterface_Text
{

namespace
{

// Role of a separator between two groups of digits.
enum class E_separator
{
    // Also left on a group that runs to the end of the text.
    none,
    // Stands for the degree or the minute sign, depending on the group it ends: in "48 51 24" the
    // first blank closes the degrees, the second the minutes.
    blank,
    degree,
    point,
    comma,
    minute,
    second
};

// Digits stay text because their count matters: "0012" before a point can be cut into degrees and
// minutes, the number 12 cannot.
struct _S_group
{
    std::string m_digits;
    E_separator m_separator = E_separator::none;
};

bool F_isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// An empty prefix matches nothing; otherwise an empty sign would be found at every position with
// length zero. The position must not lie beyond the end of the text, or compare throws.
bool F_startsWith(const std::string& text, std::size_t position, const std::string& prefix)
{
    return !prefix.empty() && text.compare(position, prefix.size(), prefix) == 0;
}

// Digits, or digits '.' digits, as a double (plain digits only, so from_chars cannot fail).
double F_digitsValue(const std::string& whole, const std::string& fraction = std::string())
{
    // Joining "34" and "5" to "34.5" before converting rounds once, where adding two converted
    // parts could round twice.
    const std::string text = fraction.empty() ? whole : whole + "." + fraction;
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

bool F_isDegreeRole(E_separator separator)
{
    return separator == E_separator::blank || separator == E_separator::degree;
}

bool F_isMinuteRole(E_separator separator)
{
    return separator == E_separator::blank || separator == E_separator::minute;
}

bool F_isDecimalRole(E_separator separator)
{
    return separator == E_separator::point || separator == E_separator::comma;
}

// The width is a minimum: 7 at width 3 gives "007", while 1234 stays "1234".
std::string F_zeroPadded(long long value, int width)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", width, value);
    return buffer;
}

// First code point of a UTF-8 text as one UTF-16 code unit ('?' outside the basic plane).
uint16_t F_toUtf16Unit(const std::string& text)
{
    if (text.empty())
        return 0;
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(0);
    if (first < 0x80)
        return first;
    // The degree sign, bytes C2 B0, gives (0x02 << 6) | 0x30 = 0xB0.
    if ((first & 0xE0) == 0xC0 && text.size() >= 2)
        return static_cast<uint16_t>(((first & 0x1F) << 6) | (byte(1) & 0x3F));
    if ((first & 0xF0) == 0xE0 && text.size() >= 3)
        return static_cast<uint16_t>(((first & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F));
    // Also reached by a sequence that is cut short and by a stray continuation byte.
    return '?';
}

// Reverses F_toUtf16Unit: 0xB0 becomes the bytes C2 B0. The result has one to three bytes and is
// never empty, so the setters that F_load calls do not ignore it.
std::string F_fromUtf16Unit(uint16_t unit)
{
    if (unit >= 0xD800 && unit <= 0xDFFF)
        unit = 0xFFFD; // a lone surrogate is no character
    std::string text;
    if (unit < 0x80)
    {
        text += static_cast<char>(unit);
    }
    else if (unit < 0x800)
    {
        text += static_cast<char>(0xC0 | (unit >> 6));
        text += static_cast<char>(0x80 | (unit & 0x3F));
    }
    else
    {
        text += static_cast<char>(0xE0 | (unit >> 12));
        text += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (unit & 0x3F));
    }
    return text;
}

// Lowest byte first: 3 in four bytes is 03 00 00 00. At most 4 bytes may be asked for, since
// shifting a 32-bit value by 32 is undefined.
void P_putUInt(std::vector<uint8_t>& archive, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        archive.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Reads a little-endian unsigned integer of the given size; false when the archive is too short.
bool F_getUInt(const std::vector<uint8_t>& archive, std::size_t& position, int bytes, uint32_t& value)
{
    // Testing the position first keeps the unsigned subtraction from wrapping round. On failure
    // neither position nor value changes.
    if (position > archive.size() || archive.size() - position < static_cast<std::size_t>(bytes))
        return false;
    value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<uint32_t>(archive[position + static_cast<std::size_t>(i)]) << (8 * i);
    position += static_cast<std::size_t>(bytes);
    return true;
}

// The signs that end a group of digits besides the fixed ones: the adaptor's own, so that its
// texts read back.
struct _S_separatorSigns
{
    // References, not copies, so the adaptor's strings must outlive this struct; F_parse keeps it
    // for one call only.
    const std::string& m_degree;
    const std::string& m_minute;
    const std::string& m_second;
    const std::string& m_decimal;
};

// The parts carry no sign; F_parse holds that separately and applies it to their sum.
struct _S_angle
{
    double m_degrees = 0.0;
    double m_minutes = 0.0;
    double m_seconds = 0.0;
};

bool F_isHemisphereLetter(char c)
{
    return c == 'N' || c == 'n' || c == 'E' || c == 'e' || c == 'S' || c == 's' || c == 'W' || c == 'w';
}

// Takes off the sign: a leading sign or letter, else a trailing letter. False for a letter of the
// other kind (E or W for a latitude, N or S for a longitude).
bool F_takeSign(std::string& work, bool latitude, bool& negative)
{
    // The text must not be empty, since front() and back() need a character. Only one mark is
    // taken: in "-12 N" the minus goes, the N stays, and F_splitGroups then refuses it.
    char letter = 0;
    const char first = work.front();
    if (first == '+' || first == '-' || F_isHemisphereLetter(first))
    {
        letter = first;
        work.erase(0, 1);
    }
    else if (F_isHemisphereLetter(work.back()))
    {
        letter = work.back();
        work.pop_back();
    }
    switch (letter)
    {
    case 'E':
    case 'e':
    case 'W':
    case 'w':
        if (latitude)
            return false;
        break;
    case 'N':
    case 'n':
    case 'S':
    case 's':
        if (!latitude)
            return false;
        break;
    default:
        break;
    }
    negative = letter == '-' || letter == 'S' || letter == 's' || letter == 'W' || letter == 'w';
    return true;
}

// The separator that starts at position, and its length in bytes; none when no separator does.
E_separator F_separatorAt(const std::string& work, std::size_t position, const _S_separatorSigns& signs,
                          std::size_t& length)
{
    static const std::string degreeSign = "\u00B0";
    length = 1;
    if (F_startsWith(work, position, degreeSign))
    {
        length = degreeSign.size();
        return E_separator::degree;
    }
    // Tried before the fixed characters, so an adaptor that uses one of them, say 'd', as its
    // degree sign reads it as degrees.
    if (F_startsWith(work, position, signs.m_degree))
    {
        length = signs.m_degree.size();
        return E_separator::degree;
    }
    switch (work[position])
    {
    case ' ':
        return E_separator::blank;
    case 'D':
    case 'd':
        return E_separator::degree;
    case '.':
        return E_separator::point;
    case ',':
        return E_separator::comma;
    case 'M':
    case 'm':
    case '\'':
        return E_separator::minute;
    case '"':
        return E_separator::second;
    default:
        break;
    }
    // Tried last, so these signs do not change what a fixed character means. The adaptor's decimal
    // sign counts as a point, which is the separator that F_readTwoGroups asks for in the NMEA
    // form.
    const std::pair<const std::string*, E_separator> ownSigns[] = {{&signs.m_minute, E_separator::minute},
                                                                   {&signs.m_second, E_separator::second},
                                                                   {&signs.m_decimal, E_separator::point}};
    for (const auto& [sign, separator] : ownSigns)
        if (F_startsWith(work, position, *sign))
        {
            length = sign->size();
            return separator;
        }
    return E_separator::none;
}

// Cuts the text into groups of digits, each ended by one separator (the last group by none).
// False for any other character, or a separator after no digit.
bool F_splitGroups(const std::string& work, const _S_separatorSigns& signs, std::vector<_S_group>& groups)
{
    _S_group current;
    std::size_t position = 0;
    while (position < work.size())
    {
        const char c = work[position];
        if (F_isDigit(c))
        {
            current.m_digits += c;
            ++position;
            continue;
        }
        std::size_t length = 1;
        const E_separator separator = F_separatorAt(work, position, signs, length);
        // Two separators in a row are refused because the second has no digits before it: "48°51"
        // is read, "48° 51" is not.
        if (separator == E_separator::none || current.m_digits.empty())
            return false;
        current.m_separator = separator;
        groups.push_back(current);
        current = _S_group();
        position += length;
    }
    // A text that ends with a separator, such as "48°51'", has stored its last group already, so
    // no empty group is added.
    if (!current.m_digits.empty())
        groups.push_back(current);
    return true;
}

// One group: whole degrees, or the NMEA form written with no decimals (degrees and whole minutes
// run together, then the comma).
bool F_readOneGroup(const std::vector<_S_group>& groups, bool nmeaComma, std::size_t nmeaDegreeDigits,
                    _S_angle& angle)
{
    const std::string& digits = groups[0].m_digits;
    // With the comma, latitude "4830" is 48 degrees 30 minutes. Without it the same digits are
    // 4830 whole degrees, which F_parse refuses as out of range.
    if (nmeaComma && digits.size() == nmeaDegreeDigits + 2)
    {
        angle.m_degrees = F_digitsValue(digits.substr(0, nmeaDegreeDigits));
        angle.m_minutes = F_digitsValue(digits.substr(nmeaDegreeDigits));
        return angle.m_minutes <= 59.0;
    }
    angle.m_degrees = F_digitsValue(digits);
    return true;
}

// Two groups: degrees and whole minutes, the NMEA form (degrees and minutes run together, then
// the minutes' decimals), or decimal degrees.
bool F_readTwoGroups(const std::vector<_S_group>& groups, std::size_t nmeaDegreeDigits, _S_angle& angle)
{
    if (F_isDegreeRole(groups[0].m_separator))
    {
        angle.m_degrees = F_digitsValue(groups[0].m_digits);
        angle.m_minutes = F_digitsValue(groups[1].m_digits);
        return angle.m_minutes <= 59.0;
    }
    // Must come before the decimal degrees, which accept a point too. Latitude "4830.5" has 2 + 2
    // digits before the point and gives 48 degrees 30.5 minutes; a longitude needs 3 + 2, as in
    // "00830.5". Leading zeros count, so latitude "0012.5" is 12.5 minutes.
    if (groups[0].m_separator == E_separator::point && groups[0].m_digits.size() == nmeaDegreeDigits + 2)
    {
        angle.m_degrees = F_digitsValue(groups[0].m_digits.substr(0, nmeaDegreeDigits));
        const std::string wholeMinutes = groups[0].m_digits.substr(nmeaDegreeDigits);
        // The limit applies to the whole minutes alone, so 59.9 passes and 60.0 does not.
        if (F_digitsValue(wholeMinutes) > 59.0)
            return false;
        angle.m_minutes = F_digitsValue(wholeMinutes, groups[1].m_digits);
        return true;
    }
    if (F_isDecimalRole(groups[0].m_separator))
    {
        angle.m_degrees = F_digitsValue(groups[0].m_digits, groups[1].m_digits);
        return true;
    }
    return false;
}

// Three groups: degrees and decimal minutes, or degrees, minutes and whole seconds.
bool F_readThreeGroups(const std::vector<_S_group>& groups, _S_angle& angle)
{
    if (!F_isDegreeRole(groups[0].m_separator))
        return false;
    angle.m_degrees = F_digitsValue(groups[0].m_digits);
    // The second separator tells the two forms apart: "48°51.4" has 51.4 minutes, "48°51'4" has 51
    // minutes and 4 seconds.
    if (F_isDecimalRole(groups[1].m_separator))
    {
        if (F_digitsValue(groups[1].m_digits) > 59.0)
            return false;
        angle.m_minutes = F_digitsValue(groups[1].m_digits, groups[2].m_digits);
        return true;
    }
    if (F_isMinuteRole(groups[1].m_separator))
    {
        angle.m_minutes = F_digitsValue(groups[1].m_digits);
        angle.m_seconds = F_digitsValue(groups[2].m_digits);
        return angle.m_minutes <= 59.0 && angle.m_seconds <= 59.0;
    }
    return false;
}

// Four groups: degrees, minutes and decimal seconds.
bool F_readFourGroups(const std::vector<_S_group>& groups, _S_angle& angle)
{
    if (!F_isDegreeRole(groups[0].m_separator) || !F_isMinuteRole(groups[1].m_separator) ||
        !F_isDecimalRole(groups[2].m_separator))
        return false;
    angle.m_degrees = F_digitsValue(groups[0].m_digits);
    angle.m_minutes = F_digitsValue(groups[1].m_digits);
    // Whole seconds are compared before their decimals are joined on, so "48°51'59.99" is
    // accepted.
    if (angle.m_minutes > 59.0 || F_digitsValue(groups[2].m_digits) > 59.0)
        return false;
    angle.m_seconds = F_digitsValue(groups[2].m_digits, groups[3].m_digits);
    return true;
}

// The angle that the groups of digits write, by their count and separators; false for a form
// that is none of the notations, or minutes or seconds above 59.
bool F_readGroups(const std::vector<_S_group>& groups, bool nmeaComma, std::size_t nmeaDegreeDigits,
                  _S_angle& angle)
{
    // A text without digits, such as a lone "N", arrives with zero groups and is refused by the
    // default case, as are five or more.
    switch (groups.size())
    {
    case 1:
        return F_readOneGroup(groups, nmeaComma, nmeaDegreeDigits, angle);
    case 2:
        return F_readTwoGroups(groups, nmeaDegreeDigits, angle);
    case 3:
        return F_readThreeGroups(groups, angle);
    case 4:
        return F_readFourGroups(groups, angle);
    default:
        return false;
    }
}

} // namespace

CLatitudeLongitudeAdaptor::CLatitudeLongitudeAdaptor(bool latitude) : m_latitude(latitude)
{
    // Replaces the base class's three decimals. They apply to the last part written, so to the
    // minutes or seconds where the notation has them.
    P_setDecimals(5);
    P_setDecimalSeparator(".");
}

// With the default settings and two decimals, 48.5 becomes "48°30.00 N" in degrees and minutes,
// "48°30'00.00 N" with seconds, and "4830.00,N" in the NMEA form.
bool CLatitudeLongitudeAdaptor::F_formatWithPrecision(double value, std::string& text, int32_t decimals) const
{
    // Negative zero and NaN do not compare below zero, so they get N or E.
    const bool negative = value < 0.0;
    const double absolute = std::fabs(value);
    const int degreeWidth = m_latitude ? 2 : 3;
    // A value that cannot be split into whole degrees is written as plain degrees.
    const int32_t notation = (std::isfinite(absolute) && absolute < 1e9) ? m_notation : E_decimalDegrees;

    // Formats a minutes or seconds part with the adaptor's number settings, gives it two integer
    // digits and reports whether it rounded up to 60.
    const auto formatPart = [this, decimals](double part, std::string& partText)
    {
        // Naming the base class matters: a plain virtual call would re-enter this override and
        // recurse.
        CNumericValueAdaptor::F_formatWithPrecision(part, partText, decimals);
        // The rounded text decides the padding, not the part itself: 9.999999 with five decimals
        // is "10.00000" and needs no zero.
        double readBack = 0.0;
        if (CNumericValueAdaptor::F_parse(partText, readBack) && readBack < 10.0)
            partText.insert(0, "0");
        // 59.999999 with five decimals is "60.00000"; it becomes "00.00000" and the caller adds
        // one to the next larger unit.
        if (partText.compare(0, 2, "60") == 0)
        {
            partText[0] = '0';
            return true;
        }
        return false;
    };

    std::string body;
    switch (notation)
    {
    case E_degreesMinutes:
    {
        long long degrees = static_cast<long long>(std::floor(absolute));
        std::string minutes;
        if (formatPart((absolute - static_cast<double>(degrees)) * 60.0, minutes))
            ++degrees;
        body = F_zeroPadded(degrees, degreeWidth) + m_degreeSign + minutes;
        break;
    }
    case E_degreesMinutesSeconds:
    {
        long long degrees = static_cast<long long>(std::floor(absolute));
        const double totalMinutes = (absolute - static_cast<double>(degrees)) * 60.0;
        long long minutes = static_cast<long long>(std::floor(totalMinutes));
        std::string seconds;
        if (formatPart((totalMinutes - static_cast<double>(minutes)) * 60.0, seconds))
            ++minutes;
        // The carry can run on. 12.999999999 splits into 12, 59 and 59.9999964; with five decimals
        // the seconds round to 60 and become 0, the minutes reach 60 and become 0, and the degrees
        // become 13.
        if (minutes > 59)
        {
            minutes -= 60;
            ++degrees;
        }
        body = F_zeroPadded(degrees, degreeWidth) + m_degreeSign + F_zeroPadded(minutes, 2) + m_minuteSign +
               seconds;
        break;
    }
    case E_nmea:
    {
        long long degrees = static_cast<long long>(std::floor(absolute));
        // The NMEA field always has '.' as its decimal point.
        std::string minutes = F_toFixedText((absolute - static_cast<double>(degrees)) * 60.0, decimals);
        // The same padding and carry as in formatPart, done on a text that bypasses the adaptor's
        // separator, width and plus sign.
        double readBack = 0.0;
        std::from_chars(minutes.data(), minutes.data() + minutes.size(), readBack);
        if (readBack < 10.0)
            minutes.insert(0, "0");
        if (minutes.compare(0, 2, "60") == 0)
        {
            minutes[0] = '0';
            ++degrees;
        }
        // Nothing separates degrees from minutes here, so the fixed degree width is what lets the
        // reader split them again.
        body = F_zeroPadded(degrees, degreeWidth) + minutes + ",";
        break;
    }
    default:
        // Also serves infinities, NaN, values from 1e9 up and a notation number outside the enum.
        CNumericValueAdaptor::F_formatWithPrecision(absolute, body, decimals);
        break;
    }

    // Without the blank before the letter, the last number gets its closing sign: "48°30.00'N"
    // against "48°30.00 N". The flag decides this for signed texts too, although they have no
    // letter.
    if (!m_spacedLetter)
    {
        switch (notation)
        {
        case E_nmea:
            break;
        case E_degreesMinutes:
            body += m_minuteSign;
            break;
        case E_degreesMinutesSeconds:
            body += m_secondSign;
            break;
        default:
            body += m_degreeSign;
            break;
        }
    }
    if (!m_signed)
    {
        if (notation != E_nmea && m_spacedLetter)
            body += ' ';
        if (m_latitude)
            body += negative ? 'S' : 'N';
        else
            body += negative ? 'W' : 'E';
    }
    else if (negative)
    {
        body.insert(0, "-");
    }
    text = body;
    return true;
}

bool CLatitudeLongitudeAdaptor::F_parse(const std::string& text, double& value,
                                        std::size_t* endPosition) const
{
    std::string work = F_trimBlanks(text);
    if (work.empty())
        return false;
    bool negative = false;
    if (!F_takeSign(work, m_latitude, negative))
        return false;

    // Taking off the letter can expose a blank: "48.5° N" leaves "48.5° ", where the blank would
    // be a second separator in a row.
    work = F_trimBlanks(work);
    bool nmeaComma = false;
    if (!work.empty() && work.back() == ',')
    {
        // In "4830.00,N" the comma stands before the letter, so it is at the end only after
        // F_takeSign has run.
        work.pop_back();
        nmeaComma = true;
    }

    std::vector<_S_group> groups;
    const _S_separatorSigns signs{m_degreeSign, m_minuteSign, m_secondSign, F_getDecimalSeparator()};
    if (!F_splitGroups(work, signs, groups))
        return false;
    _S_angle angle;
    if (!F_readGroups(groups, nmeaComma, m_latitude ? 2 : 3, angle))
        return false;

    // 48 degrees 51 minutes 36 seconds gives 48 + 0.85 + 0.01 = 48.86.
    double result = angle.m_degrees + angle.m_minutes / 60.0 + angle.m_seconds / 3600.0;
    if (negative)
        result = -result;
    const double limit = m_latitude ? 90.0 : 180.0;
    // The limits themselves are accepted: latitude "90°00" passes, while "90°30" is 90.5 and
    // fails. In this form the test is also false for NaN.
    if (!(result >= -limit && result <= limit))
        return false;
    value = result;
    // Blanks around the angle are included. Unlike the base class, this reader refuses text that
    // follows the number instead of leaving it to the caller.
    if (endPosition != nullptr)
        *endPosition = text.size();
    return true;
}

// Appends 17 bytes. Each sign is reduced to one 16-bit unit, so only its first character is kept.
// The base class's decimals, separator, width and plus sign are not written.
void CLatitudeLongitudeAdaptor::P_store(std::vector<uint8_t>& archive) const
{
    P_putUInt(archive, 3, 4);
    P_putUInt(archive, m_latitude ? 1 : 0, 1);
    P_putUInt(archive, static_cast<uint32_t>(m_notation), 4);
    P_putUInt(archive, m_signed ? 1 : 0, 1);
    P_putUInt(archive, m_spacedLetter ? 1 : 0, 1);
    P_putUInt(archive, F_toUtf16Unit(m_degreeSign), 2);
    P_putUInt(archive, F_toUtf16Unit(m_minuteSign), 2);
    P_putUInt(archive, F_toUtf16Unit(m_secondSign), 2);
}

bool CLatitudeLongitudeAdaptor::F_load(const std::vector<uint8_t>& archive, std::size_t& position)
{
    // Position and settings are held in locals until the whole item is read, which is what leaves
    // the adaptor unchanged on failure.
    std::size_t at = position;
    uint32_t version = 0;
    uint32_t latitude = 0;
    uint32_t notation = 0;
    uint32_t ignored = 0;
    uint32_t isSigned = 0;
    // Versions 1 and 2 hold neither this flag nor a second sign, so both locals start from the
    // adaptor's present values.
    uint32_t spacedLetter = m_spacedLetter ? 1 : 0;
    uint32_t degreeSign = 0;
    uint32_t minuteSign = 0;
    uint32_t secondSign = F_toUtf16Unit(m_secondSign);
    if (!F_getUInt(archive, at, 4, version) || version < 1 || version > 3)
        return false;
    bool read = F_getUInt(archive, at, 1, latitude) && F_getUInt(archive, at, 4, notation);
    // Version 1 has four more bytes here and one after the minute sign. They must be consumed, or
    // the fields behind them would be read from the wrong place. The items take 19, 14 and 17
    // bytes for versions 1, 2 and 3.
    if (version == 1)
        read = read && F_getUInt(archive, at, 4, ignored);
    read = read && F_getUInt(archive, at, 1, isSigned);
    if (version == 3)
        read = read && F_getUInt(archive, at, 1, spacedLetter);
    read = read && F_getUInt(archive, at, 2, degreeSign) && F_getUInt(archive, at, 2, minuteSign);
    if (version == 1)
        read = read && F_getUInt(archive, at, 1, ignored);
    if (version == 3)
        read = read && F_getUInt(archive, at, 2, secondSign);
    if (!read)
        return false;

    m_latitude = latitude != 0;
    // Taken as stored; a number outside E_notation is formatted as decimal degrees.
    m_notation = static_cast<int32_t>(notation);
    m_signed = isSigned != 0;
    m_spacedLetter = spacedLetter != 0;
    P_setDegreeSign(F_fromUtf16Unit(static_cast<uint16_t>(degreeSign)));
    P_setMinuteSign(F_fromUtf16Unit(static_cast<uint16_t>(minuteSign)));
    P_setSecondSign(F_fromUtf16Unit(static_cast<uint16_t>(secondSign)));
    position = at;
    return true;
}

} // namespace Business_UserInterface_Text
