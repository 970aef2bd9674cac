#pragma once

#include <cstdint>

namespace Tools_DateTime
{

// Every date and span counts 100-ns ticks.
inline constexpr int64_t c_ticksPerSecond = 10000000;
inline constexpr int64_t c_secondsPerDay = 86400;
inline constexpr int64_t c_ticksPerDay = c_secondsPerDay * c_ticksPerSecond;
// The INS's time tags count units of 0.1 ms.
inline constexpr int64_t c_insTimeUnitsPerSecond = 10000;
inline constexpr int64_t c_ticksPerInsTimeUnit = c_ticksPerSecond / c_insTimeUnitsPerSecond;
inline constexpr int64_t c_insTimeUnitsPerDay = c_secondsPerDay * c_insTimeUnitsPerSecond;

// A signed duration in 100-ns ticks with a validity flag; overflow gives an invalid span.
class CDateTimeSpan
{
  public:
    enum E_status : int32_t
    {
        E_valid = 0,
        E_invalid = -1,
    };

    CDateTimeSpan() = default; // valid zero span
    explicit CDateTimeSpan(int64_t ticks, E_status status = E_valid) : m_ticks(ticks), m_status(status) {}
    CDateTimeSpan(const CDateTimeSpan&) = default;
    CDateTimeSpan& operator=(const CDateTimeSpan&) = default;
    virtual ~CDateTimeSpan() = default;

    int64_t F_getTicks() const { return m_ticks; }
    E_status F_getStatus() const { return m_status; }
    bool F_isValid() const { return m_status == E_valid; }
    void P_setTicks(int64_t ticks, E_status status = E_valid)
    {
        m_ticks = ticks;
        m_status = status;
    }
    void P_setStatus(E_status status) { m_status = status; }

    // The parts are not range-checked (90 minutes is 5400 seconds); invalid when the total does not fit.
    void P_setDayHourMinuteSecond(uint32_t days, uint16_t hours, uint16_t minutes, uint16_t seconds,
                                  uint32_t extraTicks = 0);
    // Rounded half away from zero to ticks; invalid for a non-finite or too large value.
    void P_setSeconds(double seconds);
    // Length in seconds; the status is not consulted.
    double F_getSeconds() const;

    // Equal ticks and status (two invalid spans with equal ticks are equal); the ordering operators are
    // false whenever either side is invalid.
    bool operator==(const CDateTimeSpan& other) const
    {
        return m_ticks == other.m_ticks && m_status == other.m_status;
    }
    bool operator>(const CDateTimeSpan& other) const { return F_bothValid(other) && m_ticks > other.m_ticks; }
    bool operator<=(const CDateTimeSpan& other) const
    {
        return F_bothValid(other) && m_ticks <= other.m_ticks;
    }
    bool operator<(const CDateTimeSpan& other) const { return F_bothValid(other) && m_ticks < other.m_ticks; }
    bool operator>=(const CDateTimeSpan& other) const
    {
        return F_bothValid(other) && m_ticks >= other.m_ticks;
    }

    CDateTimeSpan operator+(const CDateTimeSpan& other) const;
    CDateTimeSpan operator-(const CDateTimeSpan& other) const;
    CDateTimeSpan& operator+=(const CDateTimeSpan& other);
    CDateTimeSpan& operator-=(const CDateTimeSpan& other);

  private:
    bool F_bothValid(const CDateTimeSpan& other) const { return F_isValid() && other.F_isValid(); }

    int64_t m_ticks = 0;
    E_status m_status = E_valid;
};

} // namespace Tools_DateTime
