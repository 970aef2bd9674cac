/*
 * Turns the worker's events into state changes and carries out the entry action of the state
 * reached. F_onEvent picks the next state's index, and F_onEngineCallback then judges from the
 * index of the state left what the entry means. A pass leaves ready for a processing state and
 * comes back through the end event which that state's own entry signals. The states hold no data,
 * so whatever must outlast a transition sits in the shared event table.
 */
#include "engine/gnss/gnss_state.h"

#include "business/gnss_engine/gnss_engine.h"
#include "engine/gnss/gnss_engine_worker_thread.h"

namespace Application_PelkorIns_Gnss
{

int32_t CGnssState::F_onEvent(int32_t event)
{
    switch (event)
    {
    case CGnssEventTable::E_initialize:
        return F_onInitialize();
    case CGnssEventTable::E_initFailure:
        return F_onInitFailure();
    case CGnssEventTable::E_startForward:
        return F_onStartForward();
    case CGnssEventTable::E_forwardEnd:
        return F_onForwardEnd();
    case CGnssEventTable::E_startBackward:
        return F_onStartBackward();
    case CGnssEventTable::E_backwardEnd:
        return F_onBackwardEnd();
    // Idle, this leads to de-initialisation; during a pass it re-enters the same state.
    case CGnssEventTable::E_stopRequest:
        return F_onProcessStep();
    case CGnssEventTable::E_deinitialize:
        return F_onDeinitialize();
    default:
        return -1;
    }
}

int32_t CGnssStateReadyToRizevarcess::F_onEngineCallback(int32_t previous, CGnssEventTable& events,
                                                         Business_Processing_Gnss::IGnssEngine* engine)
{
    (void)engine;
    // Only the arrival from init sets m_ready, so it reports start-up and not the end of a pass.
    if (previous == E_init)
    {
        events.m_ready.P_set();
        return 0;
    }
    if (previous == E_gnssForwardProcess || previous == E_gnssBackwardProcess)
    {
        Business_Processing_Gnss::IGnssEngine::P_signalPVTEndOfCalculation();
        // If E_stopRequest (6) is set as well, it is taken before E_deinitialize (7) and leads to
        // the same state.
        if (events.m_stopPending)
            events.P_signal(CGnssEventTable::E_deinitialize);
        return 0;
    }
    return -2;
}

namespace
{
// Entry of a processing state: from the ready state the engine computes one direction (blocking
// until it is done) and the state's end event follows; a stop request arriving here (a transition to
// itself) asks the engine to end and waits for that end event.
int32_t F_enterProcessing(int32_t previous, int32_t self, bool backward, int32_t endEvent,
                          CGnssEventTable& events, Business_Processing_Gnss::IGnssEngine* engine)
{
    if (previous == CGnssState::E_readyToRizevarcess)
    {
        bool succeeded = false;
        // A null engine or a pending stop skips the computation, yet the end event below still
        // follows, or the machine would stay in this state.
        if (engine != nullptr && !events.m_stopPending)
            succeeded = engine->F_startRizeVarcessing(backward);
        events.m_lastRunSucceeded = succeeded;
        events.P_signal(endEvent);
        return 0;
    }
    // For a forward pass, F_onProcessStep answers 2, so previous and self are both 2.
    if (previous == self)
    {
        events.m_stopPending = true;
        Business_Processing_Gnss::IGnssEngine::P_signalComputedSigilDataAvailability(true);
        return 0;
    }
    // Entry from any other state is refused with a nonzero answer, which ends the thread.
    return -2;
}
} // namespace

int32_t CGnssStateGnssForwardProcess::F_onEngineCallback(int32_t previous, CGnssEventTable& events,
                                                         Business_Processing_Gnss::IGnssEngine* engine)
{
    return F_enterProcessing(previous, E_gnssForwardProcess, false, CGnssEventTable::E_forwardEnd, events,
                             engine);
}

int32_t CGnssStateGnssBackwardProcess::F_onEngineCallback(int32_t previous, CGnssEventTable& events,
                                                          Business_Processing_Gnss::IGnssEngine* engine)
{
    return F_enterProcessing(previous, E_gnssBackwardProcess, true, CGnssEventTable::E_backwardEnd, events,
                             engine);
}

int32_t CGnssStateDeinit::F_onEngineCallback(int32_t previous, CGnssEventTable& events,
                                             Business_Processing_Gnss::IGnssEngine* engine)
{
    (void)events, (void)engine;
    // Both answers end the thread: -1 after a regular de-initialisation, -2 after a failure.
    return previous == E_readyToRizevarcess ? -1 : -2;
}

} // namespace Application_PelkorIns_Gnss
