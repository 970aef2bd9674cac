#pragma once

#include "foundation/date_time_span.h"

#include <cstdint>

namespace Tools_DateTime
{

// Calendar fields of a date, UTC.
struct _S_calendarFields
{
    int32_t year = 0;
    int32_t month = 0;           // 1..12
    int32_t day = 0;             // 1..31
    int32_t hour = 0;            // 0..23
    int32_t minute = 0;          // 0..59
    int32_t second = 0;          // 0..59
    int32_t dayOfWeek = 0;       // 0 Sunday .. 6 Saturday
    uint32_t subSecondTicks = 0; // 0..9,999,999
};

// A date and time: 100-ns ticks since 1601-01-01 00:00:00 UTC with a validity flag.
// Arithmetic never fails: a bad operand, bad calendar fields or an overflow give an invalid result.
// Calendar fields are converted for years 1601..30827 when setting, and read back for every tick count
// below 2^63 (the range of the file-time calendar this count comes from); larger counts are valid
// dates without calendar fields.
class CDateTime
{
  public:
    enum E_status : int32_t
    {
        E_valid = 0,
        E_invalid = -1,
    };
    // Tag of the constructor that takes the current local wall-clock time.
    enum E_currentLocalTime
    {
        E_localNow
    };

    static constexpr int64_t TICKS_PER_SECOND = c_ticksPerSecond;
    static constexpr int64_t TICKS_PER_DAY = c_ticksPerDay;
    // Ticks of 1970-01-01 00:00:00 UTC.
    static constexpr uint64_t UNIX_EPOCH_TICKS = 116444736000000000ull;
    static constexpr uint64_t MAX_CALENDAR_TICKS = 0x7FFFFFFFFFFFFFFFull;

    CDateTime() = default; // invalid
    explicit CDateTime(uint64_t ticks, E_status status = E_valid) : m_ticks(ticks), m_status(status) {}
    // The local calendar fields of now, taken as if they were UTC; invalid when the clock cannot be read.
    explicit CDateTime(E_currentLocalTime);
    CDateTime(const CDateTime&) = default;
    CDateTime& operator=(const CDateTime&) = default;
    virtual ~CDateTime() = default;

    uint64_t F_getTicks() const { return m_ticks; }
    E_status F_getStatus() const { return m_status; }
    bool F_isValid() const { return m_status == E_valid; }
    void P_setTicks(uint64_t ticks, E_status status = E_valid)
    {
        m_ticks = ticks;
        m_status = status;
    }
    void P_setStatus(E_status status) { m_status = status; }

    // Calendar date and time plus extra ticks (may be negative); invalid when the fields do not form a
    // date and time or the extra ticks leave the tick range.
    void P_setDateTime(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute,
                       uint16_t second, int32_t extraTicks = 0);
    // Calendar date at 00:00:00 plus seconds of the day (truncated toward zero to ticks).
    void P_setDateAndSeconds(uint16_t year, uint16_t month, uint16_t day, double secondsOfDay);

    // -1 when the date is invalid or has no calendar fields.
    int32_t F_getYear() const;
    int32_t F_getMonth() const;
    int32_t F_getDay() const;
    int32_t F_getDayOfWeek() const;
    int32_t F_getHour() const;
    int32_t F_getMinute() const;
    int32_t F_getSecond() const;
    // Second of the minute with its fraction; -1 when invalid.
    double F_getSecondOfMinute() const;
    // All calendar fields at once; false (fields untouched) when invalid or out of the calendar range.
    bool F_getCalendarFields(_S_calendarFields& fields) const;

    // Seconds since 1970-01-01 00:00:00 UTC (floor, negative before 1970) and the microseconds of that
    // second (0..999999, truncated); false when invalid or out of the calendar range.
    bool F_toUnixTime(int64_t& seconds, uint32_t& microseconds) const;
    // Inverse of F_toUnixTime: the microseconds are added as ten ticks each, without range check;
    // invalid when the result lies outside the calendar range.
    void P_setUnixTime(int64_t seconds, uint32_t microseconds);

    CDateTime operator+(const CDateTimeSpan& span) const;
    CDateTime operator-(const CDateTimeSpan& span) const;
    CDateTime& operator+=(const CDateTimeSpan& span);
    CDateTime& operator-=(const CDateTimeSpan& span);
    // This date minus the other one; invalid when either is invalid or the distance does not fit.
    CDateTimeSpan F_difference(const CDateTime& other) const;

    // Equal ticks and status; the ordering operators are false whenever either side is invalid.
    bool operator==(const CDateTime& other) const
    {
        return m_ticks == other.m_ticks && m_status == other.m_status;
    }
    bool operator<(const CDateTime& other) const { return F_bothValid(other) && m_ticks < other.m_ticks; }
    bool operator>(const CDateTime& other) const { return F_bothValid(other) && m_ticks > other.m_ticks; }
    bool operator<=(const CDateTime& other) const { return F_bothValid(other) && m_ticks <= other.m_ticks; }
    bool operator>=(const CDateTime& other) const { return F_bothValid(other) && m_ticks >= other.m_ticks; }

  private:
    bool F_bothValid(const CDateTime& other) const { return F_isValid() && other.F_isValid(); }
    CDateTime F_add(const CDateTimeSpan& span, bool subtract) const;
    int32_t F_getField(int32_t _S_calendarFields::*field) const;

    uint64_t m_ticks = 0;
    E_status m_status = E_invalid;
};

} // namespace Tools_DateTime
