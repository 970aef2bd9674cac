#include "decoder/ins_clock_drift.h"

#include <cmath>

namespace Application_PelkorDecode
{

namespace
{
constexpr std::int64_t c_ticksPerDay = 864000000000;
constexpr double c_ticksPerSecond = 1e7;
constexpr double c_secondsPerDay = 86400.0;
constexpr double c_dayJump = 80000.0;
} // namespace

namespace
{
constexpr double c_maxSeconds = 1e9;

bool F_cycleCount(double clockCycleSeconds, std::int64_t& count)
{
    if (!std::isfinite(clockCycleSeconds) || clockCycleSeconds <= 0.0 || clockCycleSeconds > c_maxSeconds)
        return false;
    count = static_cast<std::int64_t>(clockCycleSeconds * 10000.0);
    return true;
}
} // namespace

bool F_shiftCount5ms(std::uint32_t count, double clockCycleSeconds, std::int64_t& shifted)
{
    std::int64_t cycle = 0;
    if (!F_cycleCount(clockCycleSeconds, cycle))
        return false;
    shifted = static_cast<std::int64_t>(count) - 50;
    if (count < 50)
        shifted += cycle;
    return true;
}

bool F_shiftReference5ms(std::int64_t reference, double clockCycleSeconds, std::int64_t& shifted)
{
    std::int64_t cycle = 0;
    if (!F_cycleCount(clockCycleSeconds, cycle))
        return false;
    shifted = reference - 50000;
    if (shifted < 0)
        shifted += cycle * 1000;
    return true;
}

bool F_ticksFromSeconds(float seconds, std::int64_t& ticks)
{
    const double value = seconds;
    if (!std::isfinite(value) || value < 0.0 || value > c_maxSeconds)
        return false;
    ticks = static_cast<std::int64_t>(value * c_ticksPerSecond);
    return true;
}

bool F_countFromSeconds(float seconds, std::uint32_t& count)
{
    const double value = seconds;
    // 1e9 s would overflow the 32-bit count; the count's own range is the bound here.
    if (!std::isfinite(value) || value < 0.0 || value * 10000.0 + 0.5 >= 4294967296.0)
        return false;
    count = static_cast<std::uint32_t>(value * 10000.0 + 0.5);
    return true;
}

bool F_completeUtcCentury(std::uint16_t& year, std::uint16_t month, std::uint16_t day)
{
    if ((year >= 1 && year <= 99) || (year == 0 && (month != 0 || day != 0)))
    {
        year = static_cast<std::uint16_t>(2000 + year);
        return true;
    }
    return false;
}

bool F_decideDriftCompensation(std::int32_t cudMode, std::int32_t synchronizationMethod,
                               std::int32_t equipmentType)
{
    if (cudMode == 1)
        return false;
    if (cudMode == 2)
        return true;
    if (synchronizationMethod == 2)
        return true;
    if (synchronizationMethod == 0 || synchronizationMethod == 1)
        return false;
    switch (equipmentType)
    {
    case 1:
    case 2:
    case 13:
    case 14:
    case 15:
    case 18:
        return true;
    default:
        return false;
    }
}

bool CInsClockDrift::F_add(std::int64_t insTime, std::uint16_t hour, std::uint16_t minute, float second,
                           double imuFrequency, _S_synchronization& result)
{
    if (insTime < 0 || hour > 23 || minute > 59 || !std::isfinite(second) || second < 0.0f || second >= 61.0f)
        return false;
    const double insTimeOfDay = static_cast<double>(insTime % c_ticksPerDay) / c_ticksPerSecond;
    double rawDrift = insTimeOfDay - (hour * 3600.0 + minute * 60.0 + static_cast<double>(second));
    result = _S_synchronization();
    if (!m_seen)
    {
        m_initialOffset = rawDrift;
        m_seen = true;
        rawDrift = 0.0;
    }
    else
    {
        result.status |= c_notFirst;
        rawDrift -= m_initialOffset;
        // Both times of the day are bounded, so these loops turn at most twice.
        while (rawDrift - m_previousRawDrift > c_dayJump)
        {
            m_initialOffset += c_secondsPerDay;
            rawDrift -= c_secondsPerDay;
        }
        while (rawDrift - m_previousRawDrift < -c_dayJump)
        {
            m_initialOffset -= c_secondsPerDay;
            rawDrift += c_secondsPerDay;
        }
    }
    m_previousRawDrift = rawDrift;

    const double correction = static_cast<double>(m_correctionTicks) / c_ticksPerSecond;
    const bool suspicious =
        imuFrequency > 0.0 && std::fabs(rawDrift - correction) > 1.0 / (2.0 * imuFrequency);
    if (suspicious)
        result.status |= c_suspicious;
    else
        m_filter.P_add(rawDrift);
    if (m_filter.F_getCount() > 0)
    {
        result.status |= c_filtered;
        const double ticks = m_filter.F_getMean() * c_ticksPerSecond;
        // A mean beyond a day is no clock drift; the correction keeps its last value then.
        if (std::fabs(ticks) < static_cast<double>(c_ticksPerDay))
            m_correctionTicks = static_cast<std::int64_t>(ticks);
    }
    result.rawDrift = rawDrift;
    result.smoothedDrift = m_filter.F_getMean();
    return true;
}

void CInsClockDrift::P_reset()
{
    m_filter.P_clear();
    m_seen = false;
    m_initialOffset = 0.0;
    m_previousRawDrift = 0.0;
    m_correctionTicks = 0;
}

} // namespace Application_PelkorDecode
