/*
 * Keeps a reader's current record in step with the filter's intervals in both passes. F_feedUntil
 * tells through pending whether a record is due; the derived F_feedCurrent then consumes it and
 * calls F_advance to read the one after. m_currentTime is the time of the record waiting between
 * these calls, so a record ahead of the interval stays until a later step reaches it.
 */
#include "engine/sensors/jyn_external_data_feeder.h"

#include <utility>

namespace Application_PelkorIns
{

using Business_Processing::CProcessingTime;

bool CJynExternalDataFeeder::F_feedForwardUntil(const CProcessingTime& earlier, const CProcessingTime& later,
                                                bool& pending)
{
    return F_feedUntil(true, earlier, later, pending);
}

bool CJynExternalDataFeeder::F_feedBackwardUntil(const CProcessingTime& earlier, const CProcessingTime& later,
                                                 bool& pending)
{
    return F_feedUntil(false, earlier, later, pending);
}

bool CJynExternalDataFeeder::F_feedUntil(bool forward, const CProcessingTime& earlier,
                                         const CProcessingTime& later, bool& pending)
{
    pending = false;
    Application_Readers::CReader& reader = F_getReader();
    const auto read = [&]
    {
        const bool ok = forward ? reader.F_readNext(m_currentTime) : reader.F_readPrevious(m_currentTime);
        if (!ok)
        {
            m_currentTime = CProcessingTime::F_invalid();
            m_endOfData = true;
        }
        return ok;
    };
    // Reads only when no record is waiting. Running out of data is no failure: the result is true
    // and pending stays false.
    if (!m_currentTime.F_isUsable() && !m_endOfData && !read())
        return true;
    if (!reader.F_isEngineFed())
    {
        // Forwards, with an interval from 10.0 to 10.1 s, a record at 9.95 s is dropped and
        // counted, one at 10.0 s is pending, and one at 10.1 s waits for the next step.
        const CProcessingTime& bound = forward ? earlier : later;
        while (!m_endOfData && m_currentTime.F_isValid() && bound.F_isValid())
        {
            const std::int64_t ticks = m_currentTime.F_getElapsedTime().F_getTicks();
            const std::int64_t limit = bound.F_getElapsedTime().F_getTicks();
            if (forward ? ticks >= limit : ticks <= limit)
                break;
            if (m_skipped.count++ == 0)
                m_skipped.first = m_currentTime;
            m_skipped.last = m_currentTime;
            if (!read())
                return true;
        }
    }
    if (!m_endOfData)
        pending = forward ? !(m_currentTime >= later) : !(m_currentTime <= earlier);
    return true;
}

CJynExternalDataFeeder::_S_skipped CJynExternalDataFeeder::F_takeSkipped()
{
    return std::exchange(m_skipped, _S_skipped{});
}

bool CJynExternalDataFeeder::F_restartPass()
{
    // The current time is kept, so a record read but not yet consumed is the first one the next
    // pass considers; F_rewindPass discards it as well.
    m_endOfData = false;
    return F_getReader().F_resetState();
}

bool CJynExternalDataFeeder::F_rewindPass()
{
    const bool reset = F_restartPass();
    m_currentTime = CProcessingTime::F_invalid();
    m_skipped = _S_skipped{};
    return reset;
}

bool CJynExternalDataFeeder::F_advance(std::int32_t direction)
{
    Application_Readers::CReader& reader = F_getReader();
    if (reader.F_isEngineFed())
        return true;
    // A failed read is not reported here. The invalid time makes the next F_feedUntil try once
    // more and set m_endOfData if that fails too.
    const bool ok = direction == 0 ? reader.F_readNext(m_currentTime) : reader.F_readPrevious(m_currentTime);
    if (!ok)
        m_currentTime = CProcessingTime::F_invalid();
    return true;
}

double CJynExternalDataFeeder::F_getDelay(std::int32_t direction, const CProcessingTime& reference) const
{
    const std::int64_t ticks =
        reference.F_getElapsedTime().F_getTicks() - m_currentTime.F_getElapsedTime().F_getTicks();
    constexpr std::int64_t c_ticksPerSecond = 10000000;
    // Whole seconds and the rest are converted apart, and both keep the sign of the ticks:
    // -15000000 gives -1 and -0.5, so -1.5 s.
    const double seconds =
        static_cast<double>(ticks / c_ticksPerSecond) +
        static_cast<double>(ticks % c_ticksPerSecond) / static_cast<double>(c_ticksPerSecond);
    return direction == 1 ? -seconds : seconds;
}

} // namespace Application_PelkorIns
