/*
 * Converts between a count of 100-ns ticks since 1601 and calendar fields, seconds since 1970, and
 * spans. Setting goes from fields to a day number and then to ticks, and a refused input leaves
 * zero ticks marked invalid. Reading goes the reverse way through F_getCalendarFields, on which
 * the single-field getters rest. The day-number helpers count from 1970, so both directions shift
 * by the same constant to reach 1601. Tick sums use unsigned arithmetic and detect a wrap by
 * comparing the result with the starting count, so failure shows up as a status or a false return.
 */
#include "foundation/date_time.h"

#include <cmath>
#include <ctime>

namespace Tools_DateTime
{

namespace
{

// Must agree with UNIX_EPOCH_TICKS: 134774 days of 86400 seconds are 11644473600 seconds, at ten
// million ticks each.
constexpr int64_t DAYS_1601_TO_1970 = 134774;
constexpr int32_t FIRST_YEAR = 1601;
// The last year that fits below 2^63 ticks as a whole. That limit falls within 30828, so reading
// can return a year that setting refuses.
constexpr int32_t LAST_YEAR = 30827;

bool F_isLeapYear(int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must already be within 1..12, because it indexes the table unchecked.
int32_t F_daysInMonth(int64_t year, int32_t month)
{
    static constexpr int32_t days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && F_isLeapYear(year) ? 29 : days[month - 1];
}

// Days since 1970-01-01 of a proleptic-Gregorian date (H. Hinnant's days_from_civil).
int64_t F_daysFromCivil(int64_t year, int64_t month, int64_t day)
{
    // January and February count as the end of the previous year, which puts the leap day last and
    // keeps it out of the month arithmetic. For 1970-01-01 this gives year 1969, era 4, year of
    // era 369, day of year 306 and day of era 135080; 4 * 146097 + 135080 - 719468 is 0.
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    // Months are renumbered from March = 0 to February = 11. (153 * m + 2) / 5 is then the number
    // of days before month m: 31 for April, 61 for May.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Inverse of F_daysFromCivil.
void P_civilFromDays(int64_t days, int64_t& year, int32_t& month, int32_t& day)
{
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    // Takes out the leap days before dividing by 365. Day of era 135080 gives (135080 - 92 + 3 -
    // 0) / 365 = 369, and the lines below turn that into day of year 306, month index 10 and so 1
    // January 1970.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int32_t>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<int32_t>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

// Ticks of a calendar date and time; false when the fields are out of range.
bool F_calendarToTicks(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                       uint64_t& ticks)
{
    // The month test has to stand before F_daysInMonth, since the short-circuit keeps a bad month
    // away from its table. Second 60 is refused, so a leap second cannot be set.
    if (year < FIRST_YEAR || year > LAST_YEAR || month < 1 || month > 12 || day < 1 ||
        day > F_daysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
    {
        return false;
    }
    const int64_t days = F_daysFromCivil(year, month, day) + DAYS_1601_TO_1970;
    const int64_t seconds = ((days * 24 + hour) * 60 + minute) * 60 + second;
    ticks = static_cast<uint64_t>(seconds) * CDateTime::TICKS_PER_SECOND;
    return true;
}

// Adds signed ticks; false when the result leaves the unsigned tick range.
bool F_addSigned(uint64_t base, int64_t delta, uint64_t& result)
{
    // The parameter base is a copy, so callers may pass the same variable as base and result.
    // Adding -3 to 5 wraps round to 2, which is below 5 and accepted; adding -3 to 2 gives 2^64 -
    // 1, which is not below 2 and is refused.
    result = base + static_cast<uint64_t>(delta);
    return delta >= 0 ? result >= base : result < base;
}

} // namespace

CDateTime::CDateTime(E_currentLocalTime)
{
    timespec now{};
    tm local{};
    if (clock_gettime(CLOCK_REALTIME, &now) != 0 || localtime_r(&now.tv_sec, &local) == nullptr)
    {
        // The member initialisers stay in force here: zero ticks, invalid.
        return;
    }
    // Adding the zone offset makes the later UTC conversion give local clock fields, so this count
    // is not the true UTC instant.
    const int64_t seconds = static_cast<int64_t>(now.tv_sec) + local.tm_gmtoff;
    const int64_t unixTicks = seconds * TICKS_PER_SECOND + now.tv_nsec / 100;
    uint64_t ticks = 0;
    if (F_addSigned(UNIX_EPOCH_TICKS, unixTicks, ticks) && ticks <= MAX_CALENDAR_TICKS)
    {
        P_setTicks(ticks);
    }
}

// The extra ticks are not limited to one second. An int32_t reaches about 214 seconds either way,
// so they can move the result into a neighbouring minute or day.
void CDateTime::P_setDateTime(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute,
                              uint16_t second, int32_t extraTicks)
{
    uint64_t ticks = 0;
    // A negative extra count that would reach before 1601 has no date: refuse it rather than wrap.
    if (!F_calendarToTicks(year, month, day, hour, minute, second, ticks) ||
        !F_addSigned(ticks, extraTicks, ticks))
    {
        P_setTicks(0, E_invalid);
        return;
    }
    P_setTicks(ticks);
}

void CDateTime::P_setDateAndSeconds(uint16_t year, uint16_t month, uint16_t day, double secondsOfDay)
{
    uint64_t ticks = 0;
    const double product = std::trunc(secondsOfDay * static_cast<double>(TICKS_PER_SECOND));
    constexpr double limit = 9223372036854775808.0; // 2^63
    // NaN, infinity and values outside the int64_t range must be refused before the cast, which is
    // undefined for them. The upper test is >= because 2^63 itself does not fit, while -2^63 does.
    // The seconds are not held to one day: 90000 gives 01:00 on the next day.
    if (!F_calendarToTicks(year, month, day, 0, 0, 0, ticks) || !std::isfinite(product) || product >= limit ||
        product < -limit || !F_addSigned(ticks, static_cast<int64_t>(product), ticks))
    {
        P_setTicks(0, E_invalid);
        return;
    }
    P_setTicks(ticks);
}

bool CDateTime::F_getCalendarFields(_S_calendarFields& fields) const
{
    if (!F_isValid() || m_ticks > MAX_CALENDAR_TICKS)
    {
        return false;
    }
    const int64_t days = static_cast<int64_t>(m_ticks / TICKS_PER_DAY);
    const uint64_t ticksOfDay = m_ticks % TICKS_PER_DAY;
    int64_t year = 0;
    P_civilFromDays(days - DAYS_1601_TO_1970, year, fields.month, fields.day);
    fields.year = static_cast<int32_t>(year);
    const uint64_t secondsOfDay = ticksOfDay / TICKS_PER_SECOND;
    fields.hour = static_cast<int32_t>(secondsOfDay / 3600);
    fields.minute = static_cast<int32_t>(secondsOfDay / 60 % 60);
    fields.second = static_cast<int32_t>(secondsOfDay % 60);
    fields.subSecondTicks = static_cast<uint32_t>(ticksOfDay % TICKS_PER_SECOND);
    // 1601-01-01 was a Monday.
    fields.dayOfWeek = static_cast<int32_t>((days + 1) % 7);
    return true;
}

// Each call converts the whole date again, so a caller that needs several fields does better with
// F_getCalendarFields.
int32_t CDateTime::F_getField(int32_t _S_calendarFields::*field) const
{
    _S_calendarFields fields;
    return F_getCalendarFields(fields) ? fields.*field : -1;
}

int32_t CDateTime::F_getYear() const
{
    return F_getField(&_S_calendarFields::year);
}
int32_t CDateTime::F_getMonth() const
{
    return F_getField(&_S_calendarFields::month);
}
int32_t CDateTime::F_getDay() const
{
    return F_getField(&_S_calendarFields::day);
}
int32_t CDateTime::F_getDayOfWeek() const
{
    return F_getField(&_S_calendarFields::dayOfWeek);
}
int32_t CDateTime::F_getHour() const
{
    return F_getField(&_S_calendarFields::hour);
}
int32_t CDateTime::F_getMinute() const
{
    return F_getField(&_S_calendarFields::minute);
}
int32_t CDateTime::F_getSecond() const
{
    return F_getField(&_S_calendarFields::second);
}

double CDateTime::F_getSecondOfMinute() const
{
    _S_calendarFields fields;
    if (!F_getCalendarFields(fields))
    {
        return -1.0;
    }
    return fields.second + static_cast<double>(fields.subSecondTicks) / static_cast<double>(TICKS_PER_SECOND);
}

bool CDateTime::F_toUnixTime(int64_t& seconds, uint32_t& microseconds) const
{
    if (!F_isValid() || m_ticks > MAX_CALENDAR_TICKS)
    {
        return false;
    }
    // Floor division, so a date before 1970 gets a negative second and a positive fraction.
    const int64_t unixTicks = static_cast<int64_t>(m_ticks) - static_cast<int64_t>(UNIX_EPOCH_TICKS);
    // Division truncates toward zero, so the correction below turns it into a floor. One tick
    // before 1970 gives 0 and -1 here, then second -1 with remainder 9999999, that is 999999
    // microseconds.
    int64_t wholeSeconds = unixTicks / TICKS_PER_SECOND;
    int64_t remainder = unixTicks % TICKS_PER_SECOND;
    if (remainder < 0)
    {
        remainder += TICKS_PER_SECOND;
        --wholeSeconds;
    }
    seconds = wholeSeconds;
    microseconds = static_cast<uint32_t>(remainder / 10);
    return true;
}

void CDateTime::P_setUnixTime(int64_t seconds, uint32_t microseconds)
{
    // Seconds beyond the calendar range are refused before they can overflow the tick product.
    constexpr int64_t firstSecond = -static_cast<int64_t>(UNIX_EPOCH_TICKS / TICKS_PER_SECOND);
    constexpr int64_t lastSecond =
        static_cast<int64_t>((MAX_CALENDAR_TICKS - UNIX_EPOCH_TICKS) / TICKS_PER_SECOND);
    uint64_t ticks = 0;
    // The final range test is still needed after the two on the seconds: the microseconds may
    // exceed one second and push a date in the last second past the limit. They are widened to 64
    // bits before the multiplication, as ten times a large uint32_t would wrap.
    if (seconds < firstSecond || seconds > lastSecond ||
        !F_addSigned(UNIX_EPOCH_TICKS, seconds * TICKS_PER_SECOND + int64_t{microseconds} * 10, ticks) ||
        ticks > MAX_CALENDAR_TICKS)
    {
        P_setTicks(0, E_invalid);
        return;
    }
    P_setTicks(ticks);
}

CDateTime CDateTime::F_add(const CDateTimeSpan& span, bool subtract) const
{
    const uint64_t delta = static_cast<uint64_t>(span.F_getTicks());
    // A negative span works through the unsigned wrap: subtracting it adds its magnitude. The
    // tests below know a real overflow by the result moving the wrong way; 10 ticks minus 15 gives
    // 2^64 - 5, which is above 10.
    const uint64_t result = subtract ? m_ticks - delta : m_ticks + delta;
    bool overflow = false;
    if (span.F_getTicks() > 0)
    {
        overflow = subtract ? result > m_ticks : result < m_ticks;
    }
    else if (span.F_getTicks() < 0)
    {
        overflow = subtract ? result < m_ticks : result > m_ticks;
    }
    const bool valid = F_isValid() && span.F_isValid() && !overflow;
    // An invalid result keeps the computed ticks instead of zero, and operator== compares them
    // along with the status.
    return CDateTime(result, valid ? E_valid : E_invalid);
}

CDateTime CDateTime::operator+(const CDateTimeSpan& span) const
{
    return F_add(span, false);
}

CDateTime CDateTime::operator-(const CDateTimeSpan& span) const
{
    return F_add(span, true);
}

CDateTime& CDateTime::operator+=(const CDateTimeSpan& span)
{
    *this = F_add(span, false);
    return *this;
}

CDateTime& CDateTime::operator-=(const CDateTimeSpan& span)
{
    *this = F_add(span, true);
    return *this;
}

CDateTimeSpan CDateTime::F_difference(const CDateTime& other) const
{
    if (!F_isValid() || !other.F_isValid())
    {
        return CDateTimeSpan(0, CDateTimeSpan::E_invalid);
    }
    const bool later = m_ticks > other.m_ticks;
    // Subtracting the smaller count from the larger keeps the unsigned difference from wrapping;
    // the sign is put back at the end, once the magnitude is known to fit int64_t.
    const uint64_t magnitude = later ? m_ticks - other.m_ticks : other.m_ticks - m_ticks;
    if (magnitude > 0x7FFFFFFFFFFFFFFEull)
    {
        return CDateTimeSpan(0, CDateTimeSpan::E_invalid);
    }
    const int64_t ticks = static_cast<int64_t>(magnitude);
    return CDateTimeSpan(later ? ticks : -ticks);
}

} // namespace Tools_DateTime
