#include "foundation/date_time_span.h"

#include <cmath>

namespace Tools_DateTime
{

void CDateTimeSpan::P_setDayHourMinuteSecond(uint32_t days, uint16_t hours, uint16_t minutes,
                                             uint16_t seconds, uint32_t extraTicks)
{
    // Every step is checked: 2^32 days do not fit in signed 64-bit ticks.
    int64_t value = days;
    bool overflow = __builtin_mul_overflow(value, int64_t{24}, &value);
    overflow |= __builtin_add_overflow(value, int64_t{hours}, &value);
    overflow |= __builtin_mul_overflow(value, int64_t{60}, &value);
    overflow |= __builtin_add_overflow(value, int64_t{minutes}, &value);
    overflow |= __builtin_mul_overflow(value, int64_t{60}, &value);
    overflow |= __builtin_add_overflow(value, int64_t{seconds}, &value);
    overflow |= __builtin_mul_overflow(value, c_ticksPerSecond, &value);
    overflow |= __builtin_add_overflow(value, int64_t{extraTicks}, &value);
    m_ticks = overflow ? 0 : value;
    m_status = overflow ? E_invalid : E_valid;
}

void CDateTimeSpan::P_setSeconds(double seconds)
{
    const double product = seconds * static_cast<double>(c_ticksPerSecond);
    const double rounded = product >= 0.0 ? product + 0.5 : product - 0.5;
    // 2^63 as a double; anything at or beyond it (or NaN) has no tick count.
    constexpr double limit = 9223372036854775808.0;
    if (!std::isfinite(rounded) || rounded >= limit || rounded <= -limit)
    {
        m_ticks = 0;
        m_status = E_invalid;
        return;
    }
    m_ticks = static_cast<int64_t>(rounded);
    m_status = E_valid;
}

double CDateTimeSpan::F_getSeconds() const
{
    return static_cast<double>(m_ticks % c_ticksPerSecond) / static_cast<double>(c_ticksPerSecond) +
           static_cast<double>(m_ticks / c_ticksPerSecond);
}

CDateTimeSpan CDateTimeSpan::operator+(const CDateTimeSpan& other) const
{
    CDateTimeSpan result;
    const bool overflow = __builtin_add_overflow(m_ticks, other.m_ticks, &result.m_ticks);
    result.m_status = (overflow || !F_bothValid(other)) ? E_invalid : E_valid;
    return result;
}

CDateTimeSpan CDateTimeSpan::operator-(const CDateTimeSpan& other) const
{
    CDateTimeSpan result;
    const bool overflow = __builtin_sub_overflow(m_ticks, other.m_ticks, &result.m_ticks);
    result.m_status = (overflow || !F_bothValid(other)) ? E_invalid : E_valid;
    return result;
}

CDateTimeSpan& CDateTimeSpan::operator+=(const CDateTimeSpan& other)
{
    *this = *this + other;
    return *this;
}

CDateTimeSpan& CDateTimeSpan::operator-=(const CDateTimeSpan& other)
{
    *this = *this - other;
    return *this;
}

} // namespace Tools_DateTime
