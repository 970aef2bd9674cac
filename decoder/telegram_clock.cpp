/*
 * Dates telegrams on a time line that starts at 0 with the first IMU frame. F_computeImuDate moves
 * the clock on with the IMU frames, and F_convertTimeTag places other tags around the last one
 * without changing the clock. The standard clock dates from the time tags and counts the wraps of
 * the cycle, while the synthetic one adds counter steps times the period. Both let F_check compare
 * the counter step with the elapsed time, so IMU frames must come in order.
 */
#include "decoder/telegram_clock.h"

#include <cmath>

namespace Application_PelkorDecode
{

namespace
{
constexpr std::int64_t c_defaultCycle = 864000000000;

std::int64_t F_counterStep(std::uint16_t counter, std::uint16_t previous)
{
    // The counter wraps after 5999: from 5999 to 1 the raw difference is -5998, and adding 6000
    // gives a step of 2.
    std::int64_t f = static_cast<std::int64_t>(counter) - static_cast<std::int64_t>(previous);
    if (counter < previous)
        f += 6000;
    return f;
}
} // namespace

CTelegramClock::CTelegramClock(std::uint16_t maxMissed, double cycleSeconds, double imuFrequency,
                               std::int64_t reference)
    : m_maxMissed(maxMissed), m_cycle(std::isfinite(cycleSeconds) && cycleSeconds > 0.0 && cycleSeconds <= 1e9
                                          ? static_cast<std::int64_t>(cycleSeconds * 1e7)
                                          : c_defaultCycle),
      m_period(std::isfinite(imuFrequency) && imuFrequency > 0.0 ? std::llround(1e7 / imuFrequency)
                                                                 : 10000000),
      m_reference(reference)
{
    // Positive inputs can still come to 0 ticks here: a cycle below 1e-7 s, or a frequency above
    // 2e7 Hz for the period below.
    if (m_cycle <= 0)
        m_cycle = c_defaultCycle;
    if (m_period <= 0)
        m_period = 1;
}

bool CTelegramClock::F_isCoherent(std::int64_t date) const
{
    if (!m_started)
        return true;
    const std::int64_t distance = date >= m_previousDate ? date - m_previousDate : m_previousDate - date;
    return distance <= c_coherenceLimit;
}

bool CTelegramClock::F_check(std::int64_t f, std::int64_t observedStep, double tolerance, int& status) const
{
    if (f == 0)
    {
        status = c_repeated;
        return false;
    }
    // The error is divided by f a second time, so the allowance grows with the square of the step:
    // with a period of 50000 and a tolerance of 0.2, one step may be 10000 ticks off and two steps
    // 40000. A step of 0 has to be gone by here, as it would divide by zero.
    const double expected = static_cast<double>(f) * static_cast<double>(m_period);
    const double deviation =
        std::fabs(static_cast<double>(observedStep) - expected) / (static_cast<double>(f) * expected);
    if (deviation > tolerance)
    {
        status = c_incoherent;
        return false;
    }
    // With m_maxMissed at 10, a step of 11 (ten frames missing) passes and 12 is refused.
    if (f > static_cast<std::int64_t>(m_maxMissed) + 1)
    {
        status = c_tooManyMissing;
        return false;
    }
    status = 0;
    return true;
}

bool CTelegramClockStandard::F_computeImuDate(std::int64_t timeTag, std::uint16_t counter, std::int64_t& date,
                                              int& status)
{
    std::int64_t t = timeTag - m_reference;
    if (t < 0)
        t += m_cycle;
    bool accepted = true;
    status = 0;
    if (!m_started)
        date = 0;
    else
    {
        // A position below the last one means a new cycle: with a one-day cycle, the first wrap
        // from 863999950000 to 0 gives the date 864000000000, a step of 50000.
        if (t < m_previousT)
            ++m_wraps;
        // A corrupt log alternating its time tags could count wraps beyond the date's range.
        std::int64_t wrapped = 0;
        if (__builtin_mul_overflow(m_cycle, m_wraps, &wrapped) || __builtin_add_overflow(t, wrapped, &date))
        {
            --m_wraps;
            // This exit skips the updates below, so the next frame is still compared with the last
            // one stored.
            date = m_previousDate;
            status = c_incoherent;
            return false;
        }
        accepted = F_check(F_counterStep(counter, m_previousCounter), date - m_previousDate, 0.2, status);
    }
    m_started = true;
    m_previousT = t;
    m_previousCounter = counter;
    m_previousDate = date;
    return accepted;
}

bool CTelegramClockStandard::F_convertTimeTag(std::int64_t timeTag, std::int64_t& date) const
{
    if (!m_started)
    {
        date = timeTag - m_reference;
        return true;
    }
    std::int64_t d = timeTag - m_reference - m_previousT;
    // Takes the nearer way round the cycle: with a one-day cycle, a tag at 50000 after a frame at
    // 863999950000 gives -863999900000, which becomes 100000.
    if (d <= -m_cycle / 2)
        d += m_cycle;
    else if (d >= m_cycle / 2)
        d -= m_cycle;
    date = m_previousDate + d;
    return true;
}

bool CTelegramClockSynthetic::F_computeImuDate(std::int64_t timeTag, std::uint16_t counter,
                                               std::int64_t& date, int& status)
{
    bool accepted = true;
    status = 0;
    if (!m_started)
        date = 0;
    else
    {
        const std::int64_t f = F_counterStep(counter, m_previousCounter);
        // At 200 Hz the period is 50000, so a counter step of 2 adds 100000 ticks whatever the
        // time tag says.
        date = m_previousDate + f * m_period;
        std::int64_t step = timeTag - m_previousTimeTag;
        if (step < 0)
            step += m_cycle;
        accepted = F_check(f, step, 0.8, status);
    }
    m_started = true;
    m_previousTimeTag = timeTag;
    m_previousCounter = counter;
    m_previousDate = date;
    return accepted;
}

bool CTelegramClockSynthetic::F_convertTimeTag(std::int64_t timeTag, std::int64_t& date) const
{
    if (!m_started)
    {
        date = timeTag - m_reference;
        return true;
    }
    std::int64_t d = timeTag - m_previousTimeTag;
    if (d < -m_cycle / 2)
        d += m_cycle;
    else if (d > m_cycle / 2)
        d -= m_cycle;
    date = m_previousDate + d;
    return true;
}

CTelegramClock::_S_state CTelegramClock::F_getState() const
{
    _S_state state;
    state.started = m_started;
    state.previousCounter = m_previousCounter;
    state.previousDate = m_previousDate;
    return state;
}

// The correction is not part of the state, so a restore leaves it as it is.
void CTelegramClock::P_setState(const _S_state& state)
{
    m_started = state.started;
    m_previousCounter = state.previousCounter;
    m_previousDate = state.previousDate;
}

CTelegramClock::_S_state CTelegramClockStandard::F_getState() const
{
    _S_state state = CTelegramClock::F_getState();
    state.previousTimeTag = m_previousT;
    state.wraps = m_wraps;
    return state;
}

void CTelegramClockStandard::P_setState(const _S_state& state)
{
    CTelegramClock::P_setState(state);
    m_previousT = state.previousTimeTag;
    m_wraps = state.wraps;
}

CTelegramClock::_S_state CTelegramClockSynthetic::F_getState() const
{
    _S_state state = CTelegramClock::F_getState();
    state.previousTimeTag = m_previousTimeTag;
    return state;
}

void CTelegramClockSynthetic::P_setState(const _S_state& state)
{
    CTelegramClock::P_setState(state);
    m_previousTimeTag = state.previousTimeTag;
}

} // namespace Application_PelkorDecode
