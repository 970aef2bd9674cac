/*
 * Converts between seconds and 100-ns tick counts, leaving the calendar arithmetic to CDateTime
 * and dropping whole days or minutes by remainder.
 */
#include "foundation/time_of_day.h"

namespace Tools_DateTime
{

void CTime::P_setSecondsOfDay(double seconds)
{
    CDateTime date;
    date.P_setDateAndSeconds(2000, 1, 1, seconds);
    m_ticks = date.F_isValid() ? date.F_getTicks() : 0;
    m_status = date.F_isValid() ? E_valid : E_invalid;
}

double CTime::F_getSecondsOfDay() const
{
    if (!F_isValid())
        return -1.0;
    // Ticks count from a midnight, so the remainder is the time of day: 90000 seconds (25 hours)
    // read back as 3600.
    const uint64_t ticksOfDay = m_ticks % static_cast<uint64_t>(c_ticksPerDay);
    return static_cast<double>(ticksOfDay / c_ticksPerSecond) +
           static_cast<double>(ticksOfDay % c_ticksPerSecond) * 1.0e-7;
}

float F_getSecondWithFraction(const CDateTime& date)
{
    if (!date.F_isValid())
        return -1.0F;
    const uint64_t ticksOfMinute = date.F_getTicks() % (60u * static_cast<uint64_t>(c_ticksPerSecond));
    return static_cast<float>(static_cast<double>(ticksOfMinute / c_ticksPerSecond) +
                              static_cast<double>(ticksOfMinute % c_ticksPerSecond) * 1.0e-7);
}

} // namespace Tools_DateTime
