/*
 * Passes data and signals between the processing engine and the GNSS side through one static
 * record, which the static methods of IGnssEngine read and write. Three flags under one mutex and
 * one condition variable form the hand-over: a signal method sets a flag, and the matching wait
 * method takes and clears it. The exit event has to be registered before a wait, and
 * P_resetEngineEvents has to run before a pass sends its first signal, because it would wipe that
 * signal out.
 */
#include "business/gnss_engine/gnss_engine.h"

#include "platform/event.h"

#include <chrono>

namespace Business_Processing_Gnss
{

namespace
{
// The record lives from the loading of the library to its unloading.
CGnssEngineGlobalData s_globalData;

// The caller's exit event is a platform event of its own, so a wait looks at it between short waits
// on the hand-over events.
constexpr std::chrono::milliseconds c_exitPollInterval{5};
} // namespace

void CGnssEngineGlobalData::P_setEvent(E_handOverEvent event)
{
    {
        // The flag changes under the lock, so a waiter cannot miss it between testing the flags
        // and going to sleep.
        std::lock_guard<std::mutex> lock(m_eventMutex);
        m_events[event] = true;
    }
    // Waiters for different events share this condition, so waking a single thread could pick one
    // whose event is not set.
    m_eventCondition.notify_all();
}

void CGnssEngineGlobalData::P_resetEvent(E_handOverEvent event)
{
    std::lock_guard<std::mutex> lock(m_eventMutex);
    m_events[event] = false;
}

bool CGnssEngineGlobalData::F_isEventSet(E_handOverEvent event) const
{
    std::lock_guard<std::mutex> lock(m_eventMutex);
    return m_events[event];
}

int32_t CGnssEngineGlobalData::F_waitEvent(E_handOverEvent event)
{
    Platform::CEvent* exitEvent = m_exitEvent.load();
    // With no exit event registered the wait ends at once with -255 and leaves the flags as they
    // are.
    if (exitEvent == nullptr)
        return E_waitFailed;
    std::unique_lock<std::mutex> lock(m_eventMutex);
    for (;;)
    {
        // Priority: the exit event, the end of the calculation, the awaited event.
        if (exitEvent->F_isSet())
            return E_waitExitEvent;
        if (m_events[E_endOfPvtCalculation])
        {
            // Clearing under the same lock gives each signal to one waiter. If this flag and the
            // awaited one are both set, this wait returns -1 and the awaited flag stays set for a
            // later wait.
            m_events[E_endOfPvtCalculation] = false;
            return E_waitEndOfPvtCalculation;
        }
        if (m_events[event])
        {
            m_events[event] = false;
            return E_waitAwaitedEvent;
        }
        // The lock is free during the wait, so P_setEvent can get in. A notification, the 5 ms
        // limit or a spurious wake-up all lead back to the full test.
        m_eventCondition.wait_for(lock, c_exitPollInterval);
    }
}

void IGnssEngine::P_setPrintMergeProgressCallback(TMergeProgressCallback callback)
{
    s_globalData.m_mergeProgressCallback = callback;
}

void IGnssEngine::P_setPrintMessageCallback(TMessageCallback callback)
{
    s_globalData.m_messageCallback = callback;
}

void IGnssEngine::P_setExitEvent(Platform::CEvent* exitEvent)
{
    s_globalData.m_exitEvent = exitEvent;
}

void IGnssEngine::P_signalPVTEndOfCalculation()
{
    s_globalData.P_setEvent(CGnssEngineGlobalData::E_endOfPvtCalculation);
}

void IGnssEngine::P_resetEngineEvents()
{
    s_globalData.P_resetEvent(CGnssEngineGlobalData::E_computedPvtAvailable);
    s_globalData.P_resetEvent(CGnssEngineGlobalData::E_computedSigilAvailable);
    s_globalData.P_resetEvent(CGnssEngineGlobalData::E_endOfPvtCalculation);
    s_globalData.m_sigilStop = false;
}

_S_sigilData* IGnssEngine::F_getSigilBuffer(uint32_t& capacity)
{
    capacity = s_globalData.m_sigilBufferCapacity;
    return s_globalData.m_sigilBuffer.get();
}

void IGnssEngine::P_setSigilDataCount(int32_t count)
{
    s_globalData.m_sigilDataCount = count;
}

int32_t IGnssEngine::F_getSigilDataCount()
{
    return s_globalData.m_sigilDataCount;
}

void IGnssEngine::P_enablePVTcomputation(bool enabled)
{
    s_globalData.m_pvtComputationEnabled = enabled;
}

bool IGnssEngine::F_pvtComputationIsEnabled()
{
    return s_globalData.m_pvtComputationEnabled;
}

void IGnssEngine::P_setSigilCalculationStartDate(const Business_Processing::CProcessingTime& date)
{
    // F_getSigilCalculationStartDate hands out the address of this member, so a caller may pass
    // the same object back.
    if (&date != &s_globalData.m_sigilCalculationStartDate)
        s_globalData.m_sigilCalculationStartDate = date;
}

const Business_Processing::CProcessingTime* IGnssEngine::F_getSigilCalculationStartDate()
{
    return &s_globalData.m_sigilCalculationStartDate;
}

int32_t IGnssEngine::F_waitForAvailableComputedPvtData()
{
    return s_globalData.F_waitEvent(CGnssEngineGlobalData::E_computedPvtAvailable);
}

void IGnssEngine::P_signalComputedPvtDataAvailability()
{
    s_globalData.P_setEvent(CGnssEngineGlobalData::E_computedPvtAvailable);
}

int32_t IGnssEngine::F_waitForAvailableComputedSigilData()
{
    return s_globalData.F_waitEvent(CGnssEngineGlobalData::E_computedSigilAvailable);
}

void IGnssEngine::P_signalComputedSigilDataAvailability(bool stop)
{
    // The stop flag is stored before the event, so a thread woken by the event already sees it.
    s_globalData.m_sigilStop = stop;
    s_globalData.P_setEvent(CGnssEngineGlobalData::E_computedSigilAvailable);
}

bool IGnssEngine::F_setUTCProcessingPeriod(const Tools_DateTime::CDateTime& start,
                                           const Tools_DateTime::CDateTime& end)
{
    // Equal dates are refused too, and a refusal leaves the stored period unchanged.
    if (!start.F_isValid() || !end.F_isValid() || !(start.F_getTicks() < end.F_getTicks()))
        return false;
    s_globalData.m_utcPeriodStart = start;
    s_globalData.m_utcPeriodEnd = end;
    return true;
}

const CGnssEngineGlobalData& IGnssEngine::GetGnssEngineGlobalData()
{
    return s_globalData;
}

CGnssEngineGlobalData& IGnssEngine::GetGnssEngineGlobalDataForUpdate()
{
    return s_globalData;
}

} // namespace Business_Processing_Gnss
