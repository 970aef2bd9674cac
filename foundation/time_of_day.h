#pragma once

#include "foundation/date_time.h"

#include <cstdint>

namespace Tools_DateTime
{

// A time of day as a date on 2000-01-01: 100-ns ticks since 1601-01-01 with a validity flag. Times
// of a day or more fall on the following days, so the seconds of the day read back wrap at midnight.
class CTime
{
  public:
    enum E_status : int32_t
    {
        E_valid = 0,
        E_invalid = -1,
    };

    CTime() = default; // invalid
    CTime(const CTime&) = default;
    CTime& operator=(const CTime&) = default;
    virtual ~CTime() = default;

    // 2000-01-01 00:00:00 plus the seconds, truncated toward zero to ticks; no range test. Invalid
    // when the result leaves the tick range or the seconds are not a finite number.
    void P_setSecondsOfDay(double seconds);
    // Hours, minutes and seconds of the value with the sub-second part; the day is dropped. -1 when
    // invalid.
    double F_getSecondsOfDay() const;

    uint64_t F_getTicks() const { return m_ticks; }
    bool F_isValid() const { return m_status == E_valid; }

    // By tick counts, whatever the validity.
    bool operator<(const CTime& other) const { return m_ticks < other.m_ticks; }
    bool operator==(const CTime& other) const
    {
        return m_ticks == other.m_ticks && m_status == other.m_status;
    }

  private:
    uint64_t m_ticks = 0;
    E_status m_status = E_invalid;
};

// The seconds of the date's minute with their fraction, in single precision; -1 when invalid.
float F_getSecondWithFraction(const CDateTime& date);

} // namespace Tools_DateTime
