/*
 * Turns a date into text in the form chosen by the mode, and reads text in day, month and year
 * order back into a date. Formatting takes the calendar fields, rounds the fraction of the second
 * first because its carry can change every other field, and then joins the pieces. Parsing walks
 * one position through the text, with helpers that each move it past what they accept, and hands
 * the numbers to CDateTime for the last check. The output date is assigned only after everything
 * has succeeded. The fraction, clock and digit readers are static and keep no state, so other
 * adaptors can use them.
 */
#include "foundation/date_time_adaptor.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>

namespace Business_UserInterface_Text
{

using Tools_DateTime::CDateTime;
using Tools_DateTime::CDateTimeSpan;

namespace
{

// Indexed by E_mode, so the order must follow the enumeration and c_modeCount must equal the
// number of entries.
const char* const c_modeKeywords[] = {"dayMonthYear", "monthDayYear", "yearMonthDay", "unixTime", "PD6Rdi",
                                      "daySeconds",   "weekSeconds",  "nmeaTime",     "noDate"};
constexpr int32_t c_modeCount = 9;
// Lies far above every limit the callers test, so a saturated number still fails their range
// checks. One more step from here reaches about 10^13, well within uint64_t.
constexpr uint64_t c_digitsLimit = 1000000000000ull;

// A mode outside the table writes, and reads, as year-month-day.
int32_t F_effectiveMode(int32_t mode)
{
    // This fallback differs from the one in F_modeToText: an unknown mode is named dayMonthYear
    // but written as year-month-day.
    return (mode >= 0 && mode < c_modeCount) ? mode : CDateTimeAdaptor::E_yearMonthDay;
}

std::string F_twoDigits(long long value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02lld", value);
    return buffer;
}

bool F_startsWith(const std::string& text, std::size_t position, const std::string& prefix)
{
    // An empty prefix counts as absent, otherwise a separator would be reported as found without
    // the position moving. The position may equal the text size but not exceed it, since compare
    // throws beyond the end.
    return !prefix.empty() && text.compare(position, prefix.size(), prefix) == 0;
}

// Skips one of the one-byte separators given, or the configured one; false when none is there.
bool F_skipSeparator(const std::string& text, std::size_t& position, const char* accepted,
                     const std::string& configured)
{
    if (position < text.size())
    {
        for (const char* c = accepted; *c != '\0'; ++c)
        {
            if (text[position] == *c)
            {
                ++position;
                return true;
            }
        }
    }
    // Compared as a whole string, because a configured UTF-8 character may take several bytes.
    if (F_startsWith(text, position, configured))
    {
        position += configured.size();
        return true;
    }
    return false;
}

void P_skipBlanksAndTabs(const std::string& text, std::size_t& position)
{
    while (position < text.size() && CNumericValueAdaptor::F_isBlankOrTab(text[position]))
        ++position;
}

bool F_onlyBlanksFollow(const std::string& text, std::size_t position)
{
    P_skipBlanksAndTabs(text, position);
    return position == text.size();
}

} // namespace

CDateTimeAdaptor::CDateTimeAdaptor() = default;

void CDateTimeAdaptor::P_initIso(int32_t decimals)
{
    m_mode = E_yearMonthDay;
    m_dateSeparator = "-";
    m_timeSeparator = ":";
    m_dateTimeSeparator = "T";
    m_showTime = true;
    // Only the upper end is limited here. F_format does not read this member but works with the
    // count passed to it, so a caller who wants this setting hands over F_getDecimals(). The
    // decimal separator and the two-digit-year flag keep their earlier values.
    m_decimals = std::min(decimals, 7);
}

int32_t CDateTimeAdaptor::F_modeFromText(const std::string& text)
{
    for (int32_t mode = 0; mode < c_modeCount; ++mode)
    {
        if (strcasecmp(text.c_str(), c_modeKeywords[mode]) == 0)
            return mode;
    }
    // The same value as a match on the first keyword, so a caller cannot tell unknown text from
    // dayMonthYear.
    return E_dayMonthYear;
}

std::string CDateTimeAdaptor::F_modeToText(int32_t mode)
{
    return c_modeKeywords[(mode >= 0 && mode < c_modeCount) ? mode : E_dayMonthYear];
}

bool CDateTimeAdaptor::F_formatTickFraction(uint32_t ticks, int32_t decimals, std::string& digits)
{
    // Seven decimals is the resolution of a tick. With 3 decimals scale is 10000 and full is 1000:
    // 1234567 ticks round to 123, while 9996000 round to 1000 and carry. With 0 decimals full is
    // 1, so half a second or more carries.
    decimals = std::clamp(decimals, 0, 7);
    uint32_t scale = 1;
    for (int32_t i = decimals; i < 7; ++i)
        scale *= 10;
    uint32_t full = 1;
    for (int32_t i = 0; i < decimals; ++i)
        full *= 10;
    // Integer rounding: exact at every tie, where the binary fraction of "%.*f" is not.
    uint32_t rounded = (ticks + scale / 2) / scale;
    const bool carry = rounded >= full;
    if (carry)
        rounded = 0;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*u", static_cast<int>(decimals), rounded);
    // With no decimals the format still prints a "0", which has to be dropped.
    digits = decimals > 0 ? buffer : "";
    return carry;
}

bool CDateTimeAdaptor::F_readDigits(const std::string& text, std::size_t& position, uint64_t& value,
                                    std::size_t minDigits)
{
    const std::size_t start = position;
    uint64_t result = 0;
    while (position < text.size() && text[position] >= '0' && text[position] <= '9')
    {
        result = std::min(result * 10 + static_cast<uint64_t>(text[position] - '0'), c_digitsLimit);
        ++position;
    }
    // On failure value is left alone, but the position has already moved past the digits; a caller
    // that must not move works on a copy of it.
    if (position - start < minDigits)
        return false;
    value = result;
    return true;
}

bool CDateTimeAdaptor::F_parseClockTime(const std::string& text, std::size_t& position,
                                        const std::string& timeSeparator, const std::string& decimalSeparator,
                                        _S_clockTime& clock)
{
    // Works on a copy, so a failed read leaves both position and clock as they were.
    std::size_t at = position;
    uint64_t hours = 0;
    uint64_t minutes = 0;
    uint64_t seconds = 0;
    if (!F_readDigits(text, at, hours) || !F_skipSeparator(text, at, "-:Hh", timeSeparator) ||
        !F_readDigits(text, at, minutes) || !F_skipSeparator(text, at, "-:Mm", timeSeparator) ||
        !F_readDigits(text, at, seconds))
        return false;
    uint32_t ticks = 0;
    if (F_skipSeparator(text, at, ".,", decimalSeparator))
    {
        // The first digit is worth a tenth of a second, so ".25" gives 2 * 1000000 + 5 * 100000 =
        // 2500000 ticks. After seven digits the weight is 0 and further digits add nothing. A
        // separator with no digit after it is accepted as a zero fraction.
        uint32_t weight = 1000000;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
        {
            ticks += static_cast<uint32_t>(text[at] - '0') * weight;
            weight /= 10;
            ++at;
        }
    }
    // Seven nines is the largest fraction a tick count holds, and the formatter writes it.
    if (hours >= 24 || minutes >= 60 || seconds >= 60 || ticks > 9999999)
        return false;
    clock.m_hours = static_cast<uint32_t>(hours);
    clock.m_minutes = static_cast<uint32_t>(minutes);
    clock.m_seconds = static_cast<uint32_t>(seconds);
    clock.m_ticks = ticks;
    position = at;
    return true;
}

bool CDateTimeAdaptor::F_format(const CDateTime& date, std::string& text, int32_t decimals,
                                bool dateOnly) const
{
    Tools_DateTime::_S_calendarFields fields;
    if (!date.F_isValid() || !date.F_getCalendarFields(fields))
    {
        text = "invalid date";
        return true;
    }
    const int32_t mode = F_effectiveMode(m_mode);

    if (mode == E_unixTime)
    {
        // This form returns before the fraction handling: neither the shown-time flag nor dateOnly
        // affects it, and the decimals go on without the clamp used below. Dates before 1970 come
        // out negative.
        const CDateTimeSpan sinceEpoch = date.F_difference(CDateTime(CDateTime::UNIX_EPOCH_TICKS));
        text = CNumericValueAdaptor::F_replaceDecimalPoint(
            CNumericValueAdaptor::F_toFixedText(sinceEpoch.F_getSeconds(), decimals), m_decimalSeparator);
        return true;
    }

    // The fraction, and its carry into the next second, only where it is written: a date written
    // without its time of day is never moved to the next day by rounding.
    bool withFraction = m_showTime && !dateOnly;
    // This form consists of the time alone, so the shown-time flag does not apply to it.
    if (mode == E_nmeaTime)
        withFraction = !dateOnly;
    std::string fraction;
    if (withFraction)
    {
        const int32_t fractionDecimals = mode == E_pd6Rdi ? 2 : std::clamp(decimals, 0, 7);
        std::string digits;
        if (F_formatTickFraction(fields.subSecondTicks, fractionDecimals, digits))
        {
            // The carry goes through date arithmetic so that it can run on into minutes, days and
            // years. 23:59:59.9996 with 3 decimals becomes 00:00:00 of the next day with digits
            // "000". The fields must be replaced before any text is built from them.
            const CDateTime next = date + CDateTimeSpan(CDateTime::TICKS_PER_SECOND);
            Tools_DateTime::_S_calendarFields nextFields;
            if (next.F_isValid() && next.F_getCalendarFields(nextFields))
                fields = nextFields;
            else
                digits.assign(digits.size(), '9'); // the last second of the calendar
        }
        if (!digits.empty())
        {
            if (mode == E_pd6Rdi)
                fraction = digits;
            else
                fraction = (mode == E_nmeaTime ? std::string(".") : m_decimalSeparator) + digits;
        }
    }

    const std::string day = F_twoDigits(fields.day);
    const std::string month = F_twoDigits(fields.month);
    const std::string hours = F_twoDigits(fields.hour);
    const std::string minutes = F_twoDigits(fields.minute);
    const std::string seconds = F_twoDigits(fields.second);
    const long long secondsOfDay = fields.hour * 3600LL + fields.minute * 60LL + fields.second;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d", fields.year);
    // F_parse adds 2000 to a year below 100, so two-digit years survive writing and reading back
    // only for 2000..2099.
    const std::string year = m_twoDigitYear ? F_twoDigits(fields.year % 100) : std::string(buffer);
    const std::string clock = hours + m_timeSeparator + minutes + m_timeSeparator + seconds;

    switch (mode)
    {
    // In this form and the next three, dateOnly drops just the fraction; the whole seconds are
    // still written.
    case E_pd6Rdi:
        text = F_twoDigits(fields.year % 100) + month + day + hours + minutes + seconds + fraction;
        break;
    case E_daySeconds:
        text = std::to_string(secondsOfDay) + fraction;
        break;
    case E_weekSeconds:
        // Sunday is day 0, so Monday 00:00:01 gives 86401.
        text = std::to_string(fields.dayOfWeek * 86400LL + secondsOfDay) + fraction;
        break;
    case E_nmeaTime:
        text = hours + minutes + seconds + fraction;
        break;
    case E_noDate:
        // Empty text when the time is hidden or dateOnly is set, as this form has no date part to
        // write.
        text = withFraction ? clock + fraction : std::string();
        break;
    default:
    {
        const std::string& separator = m_dateSeparator;
        if (mode == E_monthDayYear)
            text = month + separator + day + separator + year;
        else if (mode == E_yearMonthDay)
            text = year + separator + month + separator + day;
        else
            text = day + separator + month + separator + year;
        if (withFraction)
            text += m_dateTimeSeparator + clock + fraction;
        break;
    }
    }
    return true;
}

bool CDateTimeAdaptor::F_parse(const std::string& text, CDateTime& date) const
{
    const int32_t mode = F_effectiveMode(m_mode);
    // A seconds count has no date parts to split. Modes without a field order of their own are
    // read below as day, month, year.
    if (mode == E_unixTime)
        return false;

    std::size_t position = 0;
    P_skipBlanksAndTabs(text, position);
    uint64_t numbers[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
    {
        if (i > 0 && !F_skipSeparator(text, position, "/-", m_dateSeparator))
            return false;
        // No digits are required, so an omitted part reads as 0. An omitted day or month is
        // refused below, while an omitted year becomes 2000.
        F_readDigits(text, position, numbers[i], 0);
    }
    uint64_t year = numbers[2];
    uint64_t month = numbers[1];
    uint64_t day = numbers[0];
    if (mode == E_monthDayYear)
    {
        month = numbers[0];
        day = numbers[1];
    }
    else if (mode == E_yearMonthDay)
    {
        year = numbers[0];
        day = numbers[2];
    }
    // Checks the day only against 31; P_setDateTime later refuses dates such as 30 February, as
    // well as years outside 1601..30827.
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    if (year < 100)
        year += 2000;
    // Must come before the cast to uint16_t, where 67137 would wrap to the acceptable year 1601.
    if (year > 0xFFFF)
        return false;

    // Stays at zero when the time is not shown, which gives midnight.
    _S_clockTime clock;
    if (m_showTime)
    {
        // The configured separator is tried first, with blanks and tabs as the alternative. The
        // loop after it lets extra spaces follow either one.
        if (F_startsWith(text, position, m_dateTimeSeparator))
            position += m_dateTimeSeparator.size();
        else
            P_skipBlanksAndTabs(text, position);
        while (position < text.size() && text[position] == ' ')
            ++position;
        if (!F_parseClockTime(text, position, m_timeSeparator, m_decimalSeparator, clock))
            return false;
    }
    // Anything but blanks and tabs after the expected parts fails the read, including a time of
    // day when the time is not shown.
    if (!F_onlyBlanksFollow(text, position))
        return false;

    CDateTime result;
    result.P_setDateTime(static_cast<uint16_t>(year), static_cast<uint16_t>(month),
                         static_cast<uint16_t>(day), static_cast<uint16_t>(clock.m_hours),
                         static_cast<uint16_t>(clock.m_minutes), static_cast<uint16_t>(clock.m_seconds),
                         static_cast<int32_t>(clock.m_ticks));
    if (!result.F_isValid())
        return false;
    date = result;
    return true;
}

} // namespace Business_UserInterface_Text
