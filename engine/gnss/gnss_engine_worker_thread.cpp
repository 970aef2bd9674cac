/*
 * Runs GNSS computations on a thread that takes events and moves through a table of states, and
 * wraps the engine's set-up, file loading, merging and shutdown for the calling side.
 * F_startEngine initialises the engine and brings the thread up; files are then loaded and merged,
 * and a pass is requested once F_isReady holds. F_stopEngine ends the thread before it
 * deinitialises the engine. The engine's callbacks are plain functions, so they find the worker
 * through s_reporter and leave the last PVT in s_lastPvt, both shared by the whole process.
 */
#include "engine/gnss/gnss_engine_worker_thread.h"

#include "parameters/gnss_processing_parameters.h"
#include "platform/format_message.h"

#include <chrono>
#include <cstdio>
#include <list>
#include <thread>

namespace Application_PelkorIns_Gnss
{

using Business_Processing_Gnss::IGnssEngine;

namespace
{
// The worker whose engine the callbacks report for; set while its engine is started.
std::atomic<const CGNSSEngineWorkerThread*> s_reporter{nullptr};

// The last computed PVT: written by the PVT callback before it signals the processing side, read
// after that signal; the lock keeps the copy whole for any other reader.
std::mutex s_lastPvtMutex;
Business_Processing_Gnss::_S_pvtData s_lastPvt;

// Whole seconds as hours, minutes and seconds, the fraction dropped: 3725 s gives 3725 / 3600 = 1,
// 62 % 60 = 2 and 5, so "01:02:05". Hours are not wrapped at 24.
std::string F_elapsedText(std::chrono::steady_clock::duration elapsed)
{
    const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}
} // namespace

// Marks the event and wakes the waiters. Events are flags, not a queue: one signalled twice before
// it is taken is delivered once. Numbers outside the table are ignored.
void CGnssEventTable::P_signal(int32_t event)
{
    if (event < 0 || event >= E_eventCount)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events[event] = true;
    }
    m_condition.notify_all();
}

// Blocks until an event is set, then takes it. The scan starts at 0, so lower numbers go first
// whatever the order of signalling: with 1 and 3 both set, this call returns 1 and the next one 3.
// The flags are scanned again after each wake, so a spurious wake does no harm.
int32_t CGnssEventTable::F_waitAny()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;)
    {
        for (int32_t i = 0; i < E_eventCount; ++i)
            if (m_events[i])
            {
                // Cleared under the same lock as the test, so one signal is handed to one waiter.
                m_events[i] = false;
                return i;
            }
        m_condition.wait(lock);
    }
}

// Looks without taking: the event stays set for F_waitAny.
bool CGnssEventTable::F_isSet(int32_t event) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return event >= 0 && event < E_eventCount && m_events[event];
}

CGNSSEngineWorkerThread::CGNSSEngineWorkerThread(IGnssEngine* engine, Platform::CEvent* stopEvent,
                                                 TMessageSink messages, TProgressSink progress)
    : m_engine(engine), m_stopEvent(stopEvent), m_messages(std::move(messages)),
      m_progress(std::move(progress))
{
    // The table is indexed by state number. Run calls through it without a null check, so a new
    // state needs its entry here.
    m_states[CGnssState::E_init] = std::make_unique<CGnssStateInit>();
    m_states[CGnssState::E_readyToRizevarcess] = std::make_unique<CGnssStateReadyToRizevarcess>();
    m_states[CGnssState::E_gnssForwardProcess] = std::make_unique<CGnssStateGnssForwardProcess>();
    m_states[CGnssState::E_gnssBackwardProcess] = std::make_unique<CGnssStateGnssBackwardProcess>();
    m_states[CGnssState::E_deinit] = std::make_unique<CGnssStateDeinit>();
}

CGNSSEngineWorkerThread::~CGNSSEngineWorkerThread()
{
    P_stopAndJoin();
    const CGNSSEngineWorkerThread* self = this;
    // Cleared if it still names this worker; another worker that started its engine since then
    // keeps its registration.
    s_reporter.compare_exchange_strong(self, nullptr);
}

void CGNSSEngineWorkerThread::P_report(E_level level, uint32_t number, const std::string& text) const
{
    if (m_messages)
        m_messages(level, number, text);
}

bool CGNSSEngineWorkerThread::InitInstance()
{
    m_initialised = true;
    return true;
}

// The thread's loop: each event is given to the current state, which names the next one, and the
// next state then does its engine work in F_onEngineCallback. That work runs on this thread, so
// events signalled meanwhile wait in the table until it returns. A non-zero result ends the
// thread.
int CGNSSEngineWorkerThread::Run()
{
    m_running = true;
    // The thread signals its own first event, so it leaves the initial state without help from
    // outside.
    m_events.P_signal(CGnssEventTable::E_initialize);
    for (;;)
    {
        const int32_t event = m_events.F_waitAny();
        const int32_t current = m_currentState;
        const int32_t next = m_states[current]->F_onEvent(event);
        if (next < 0 || next >= CGnssState::E_stateCount)
        {
            // The state stays as it was: the event is not one it handles.
            P_report(E_warning, 0,
                     Platform::F_formatMessage("GNSS worker: event %1!d! ignored in state %2!d!",
                                               {event, current}));
            continue;
        }
        m_currentState = next;
        // The request mark is dropped after the new state is stored. In the other order F_isReady
        // could for a moment see the ready state with no request pending, and a second pass would
        // be let in.
        if (event == CGnssEventTable::E_startForward || event == CGnssEventTable::E_startBackward)
            m_passRequested = false;
        if (m_states[next]->F_onEngineCallback(current, m_events, m_engine) != 0)
            break;
    }
    m_running = false;
    // Set last, so that whoever waits for it finds m_running already false.
    m_events.m_stopped.P_set();
    return 0;
}

// Starts the thread and returns true once it has reported ready. False can leave the thread
// running, as when the stop event ends the wait; F_startEngine therefore stops it after a failure.
bool CGNSSEngineWorkerThread::F_start()
{
    if (F_isRunning())
        return false;
    // Left-overs of an earlier run are cleared before the thread exists. A stale m_stopped would
    // end the wait below at once, and a reset made later could wipe out a signal of the new
    // thread.
    m_events.m_stopped.P_reset();
    m_events.m_ready.P_reset();
    m_events.m_stopPending = false;
    m_passRequested = false;
    m_currentState = CGnssState::E_init;
    if (!Tools::CThread::F_start())
        return false;
    std::this_thread::yield();
    for (;;)
    {
        // Short waits, because three things can end the loop: ready, stopped or the run's stop
        // event.
        if (m_events.m_ready.F_wait(std::chrono::milliseconds(10)))
            return true;
        if (m_events.m_stopped.F_isSet() || (m_stopEvent != nullptr && m_stopEvent->F_isSet()))
            return false;
    }
}

void CGNSSEngineWorkerThread::P_requestStop()
{
    // Marked before the signal, so that the thread finds the mark when it wakes; F_isReady is
    // false from here on.
    m_events.m_stopPending = true;
    m_events.P_signal(CGnssEventTable::E_stopRequest);
    // A computation waiting for the processing side ends at its next epoch.
    IGnssEngine::P_signalComputedSigilDataAvailability(true);
}

bool CGNSSEngineWorkerThread::F_stop()
{
    return F_stopWithin(std::chrono::seconds(60));
}

// Ends the thread, or returns false if it has not reported its end within the limit; it then still
// runs and the call can be repeated. An idle thread in the ready state is sent E_deinitialize,
// while a busy one, or one already asked to stop, gets the full stop request that also wakes a
// waiting computation.
bool CGNSSEngineWorkerThread::F_stopWithin(std::chrono::milliseconds limit)
{
    if (!F_isRunning())
        return true;
    if (!m_events.m_stopPending && m_running && m_currentState == CGnssState::E_readyToRizevarcess)
        m_events.P_signal(CGnssEventTable::E_deinitialize);
    else
        P_requestStop();
    if (!m_events.m_stopped.F_wait(limit))
        return false;
    // Run sets m_stopped just before it returns, so this covers the thread's last moments. The
    // limit does not apply to it.
    while (!Tools::CThread::F_stop())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

// The state alone is not enough: a stop or a pass may already be requested while the thread still
// stands in the ready state.
bool CGNSSEngineWorkerThread::F_isReady() const
{
    return m_running && !m_events.m_stopPending && !m_passRequested &&
           m_currentState == CGnssState::E_readyToRizevarcess;
}

// Posts the request and returns at once; the pass itself runs on the thread, and F_waitUntilReady
// can await its end. When not ready it returns false and signals nothing.
bool CGNSSEngineWorkerThread::F_startForward()
{
    if (!F_isReady())
        return false;
    // Not ready again until the thread has taken the request and left the ready state.
    m_passRequested = true;
    // Signalled after the mark is set. Otherwise the thread could take the event and clear the
    // mark first, and the mark set late would keep F_isReady false.
    m_events.P_signal(CGnssEventTable::E_startForward);
    return true;
}

bool CGNSSEngineWorkerThread::F_startBackward()
{
    if (!F_isReady())
        return false;
    // Not ready again until the thread has taken the request and left the ready state.
    m_passRequested = true;
    m_events.P_signal(CGnssEventTable::E_startBackward);
    return true;
}

// Polls until the worker is ready, and returns false on a stop, the thread's end or the deadline.
// Readiness is tested before the deadline, so a limit of zero still gets one look. The last wait
// is not shortened: with a limit of 100 ms and a poll of 30 ms the looks come at about 0, 30, 60,
// 90 and 120 ms.
bool CGNSSEngineWorkerThread::F_waitUntilReady(std::chrono::milliseconds limit,
                                               std::chrono::milliseconds poll)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;)
    {
        // A stopping run is not ready for another pass, whatever state the thread is in.
        if (m_stopEvent != nullptr && m_stopEvent->F_isSet())
            return false;
        if (F_isReady())
            return true;
        if (m_events.m_stopped.F_isSet() || std::chrono::steady_clock::now() >= deadline)
            return false;
        // The wait on the stop event doubles as the pause, so a stop is noticed at once. Without
        // such an event the comma expression sleeps and yields false, which keeps the loop going.
        if (m_stopEvent != nullptr ? m_stopEvent->F_wait(poll) : (std::this_thread::sleep_for(poll), false))
            return false;
    }
}

// Returns a copy, so the caller holds no lock while using it. The value is common to all workers
// and is not cleared between passes: until a new PVT arrives, the last one of the previous pass is
// returned.
Business_Processing_Gnss::_S_pvtData CGNSSEngineWorkerThread::F_getLastComputedPvt()
{
    std::lock_guard<std::mutex> lock(s_lastPvtMutex);
    return s_lastPvt;
}

void P_onMergeProgress(double percent)
{
    // Loaded once, so that the test and the call use the same pointer even if the reporter changes
    // in between.
    const CGNSSEngineWorkerThread* reporter = s_reporter.load();
    if (reporter != nullptr)
        reporter->P_progressFromEngine(static_cast<float>(percent));
}

void P_onEngineMessage(Business_Processing_Gnss::E_messageType type, const std::string& text)
{
    const CGNSSEngineWorkerThread* reporter = s_reporter.load();
    if (reporter == nullptr)
        return;
    // Types other than info and warning are reported as errors.
    const CGNSSEngineWorkerThread::E_level level =
        type == Business_Processing_Gnss::E_info      ? CGNSSEngineWorkerThread::E_info
        : type == Business_Processing_Gnss::E_warning ? CGNSSEngineWorkerThread::E_warning
                                                      : CGNSSEngineWorkerThread::E_error;
    reporter->P_messageFromEngine(level, text);
}

// One epoch's exchange between the computation and the processing side: it stores the PVT,
// announces it, then blocks until SIGIL data are there or the wait is ended. The result is the
// count of SIGIL data, or a negative code: -1 at the end of the PVT calculation, -2 on the exit
// event, -3 for any other outcome of the wait.
int F_onComputedPvt(Business_Processing_Gnss::_S_pvtData* pvt, Business_Processing_Gnss::_S_sigilData* buffer,
                    int capacity)
{
    (void)buffer, (void)capacity;
    if (pvt != nullptr)
    {
        // The lock ends with this block, before the wait below. Held longer, it would block
        // F_getLastComputedPvt, and a processing side that reads the PVT before it supplies its
        // data would never get that far.
        std::lock_guard<std::mutex> lock(s_lastPvtMutex);
        s_lastPvt = *pvt;
    }
    IGnssEngine::P_signalComputedPvtDataAvailability();
    switch (IGnssEngine::F_waitForAvailableComputedSigilData())
    {
    case Business_Processing_Gnss::E_waitAwaitedEvent:
        return IGnssEngine::F_getSigilDataCount();
    case Business_Processing_Gnss::E_waitExitEvent:
        return -2;
    case Business_Processing_Gnss::E_waitEndOfPvtCalculation:
        return -1;
    default:
        return -3;
    }
}

// Initialises the engine, sets its parameters and starts the thread, in that order. A second call
// on a started engine returns true and changes nothing, so new arguments have no effect until
// F_stopEngine has succeeded.
bool CGNSSEngineWorkerThread::F_startEngine(uint32_t sigilFrequency, uint32_t epochInterval,
                                            int32_t dynamicsMode, bool closeCoupling)
{
    // The engine takes fixed values: SIGIL records at 10 Hz over one-second epochs.
    (void)sigilFrequency, (void)epochInterval;
    if (m_engineStarted)
        return true;
    if (m_engine == nullptr)
        return false;
    // Set before the callbacks are registered and F_init is called, so that messages from the
    // initialisation already have a receiver. Reports go to the worker that came here last.
    s_reporter = this;
    IGnssEngine::P_setExitEvent(m_stopEvent);
    IGnssEngine::P_setPrintMergeProgressCallback(&P_onMergeProgress);
    IGnssEngine::P_setPrintMessageCallback(&P_onEngineMessage);
    P_report(E_info, 212, "starting GNSS engine...");
    if (!closeCoupling)
        P_report(E_info, 220, "GNSS Close Coupling is disabled. Loose coupling used.");
    Business_Processing_Gnss::_GnssEngineResults result = m_engine->F_init();
    // The parameters are set only after a successful initialisation; one result serves both calls,
    // and the messages below are chosen from it.
    if (result == Business_Processing_Gnss::E_success)
        result = m_engine->F_setParameters(
            closeCoupling, static_cast<Business_Processing_Gnss::_ReceiverDynamicsMode>(dynamicsMode));
    if (result != Business_Processing_Gnss::E_success)
    {
        if (result == Business_Processing_Gnss::E_outOfMemory)
            P_report(E_error, 33, "unable to start GNSS engine. Out of memory!");
        else if (result == Business_Processing_Gnss::E_initCommandsFailed)
            P_report(E_error, 626, "GNSS init command failed.");
        else
        {
            std::string text;
            m_engine->F_getGnssEngineTechError(text);
            P_report(E_error, 214, Platform::F_formatMessage("unable to start GNSS engine: %1", {text}));
        }
        return false;
    }
    // At 10 Hz, an epoch of 1000 ms holds 10 SIGIL records. These settings and the callback are in
    // place before F_start, since the thread may use the engine from then on.
    m_engine->F_setSigilFrequency(10);
    m_engine->F_setEpochInterval(1000);
    m_engine->F_registerAsyncCallback(&F_onComputedPvt);
    m_engineStarted = F_start();
    if (m_engineStarted)
        P_report(E_info, 213, "GNSS engine started.");
    else
    {
        // Nothing is left open when the thread did not come up.
        F_stopWithin(std::chrono::seconds(10));
        m_engine->F_deInit();
    }
    return m_engineStarted;
}

// Ends the thread first, because its states work on the engine that F_deInit closes. If the thread
// does not end in time, the engine is left initialised and m_engineStarted stays true, so that the
// call can be made again.
bool CGNSSEngineWorkerThread::F_stopEngine()
{
    if (!m_engineStarted)
        return true;
    P_report(E_info, 215, "stopping GNSS engine...");
    if (!F_stop())
    {
        P_report(E_error, 0, "the GNSS engine's thread did not end");
        return false;
    }
    // On failure the engine still counts as started; a later call finds no thread running and goes
    // straight on to this step.
    const bool deinitialised = m_engine->F_deInit();
    if (deinitialised)
        m_engineStarted = false;
    P_report(E_info, 216, "GNSS engine stopped.");
    return deinitialised;
}

// Needs an engine but not a started one, unlike the file methods below.
bool CGNSSEngineWorkerThread::F_checkEngineVersion()
{
    unsigned major = 0, minor = 0, patch = 0;
    if (m_engine == nullptr)
        return false;
    if (!m_engine->F_getVersion(major, minor, patch))
    {
        // The run ends here: the engine's own text says which program gave no version.
        std::string text;
        m_engine->F_getGnssEngineTechError(text);
        P_report(E_error, 0, Platform::F_formatMessage("the GNSS engine's version is unknown: %1", {text}));
        return false;
    }
    P_report(E_info, 218,
             Platform::F_formatMessage("processing using GNSS engine version %1!d!.%2!d!.%3!d!",
                                       {major, minor, patch}));
    return true;
}

// Loads the rover file, then base stations, ephemerides and clocks, and stops at the first
// failure. Files loaded before that are not unloaded here; F_unloadFiles does that.
bool CGNSSEngineWorkerThread::F_loadFiles(
    const Business_Processing_Ins::CGnssProcessingParameters& parameters)
{
    if (!m_engineStarted)
        return false;
    const auto& stations = parameters.F_getBaseStations();
    const auto& ephemerides = parameters.F_getEphemerisFilePaths();
    const auto& clocks = parameters.F_getClockFilePaths();
    // The 1 is the rover file. With two stations, one ephemeris file and no clock file there are 4
    // steps, reported as 25, 50, 75 and 100 percent.
    const size_t steps = stations.size() + ephemerides.size() + clocks.size() + 1;
    size_t loaded = 0;
    const auto progress = [&](float percent)
    {
        // A rover file alone makes a single step and reports no progress.
        if (steps > 1 && m_progress)
            m_progress(percent);
    };
    const auto stepDone = [&]()
    {
        ++loaded;
        progress(static_cast<float>(100.0 * static_cast<double>(loaded) / static_cast<double>(steps)));
    };
    progress(0.0f);
    // Without a given antenna the engine gets false with zeros and an empty name, and the antenna
    // getters are not called.
    const bool antenna = parameters.F_isRoverAntennaGiven();
    if (!m_engine->F_loadRoverFile(parameters.F_getRoverPath(), antenna,
                                   antenna ? parameters.F_getRoverAntennaOffsetEast() : 0.0,
                                   antenna ? parameters.F_getRoverAntennaOffsetNorth() : 0.0,
                                   antenna ? parameters.F_getRoverAntennaOffsetUp() : 0.0,
                                   antenna ? parameters.F_getRoverAntennaName() : std::string()))
    {
        P_report(E_error, 612,
                 Platform::F_formatMessage("failed to load gnss rover file: '%1' ",
                                           {parameters.F_getRoverPath()}));
        return false;
    }
    stepDone();
    for (const auto& station : stations)
    {
        // Position and antenna are independent: a station may give either, both or neither, and
        // each flag tells the engine whether its values count.
        const bool position = station->F_isPositionGiven();
        const bool offsets = station->F_isAntennaGiven();
        if (!m_engine->F_loadBaseStationFile(
                station->F_getPath(), station->F_getIdentifier(), position, offsets,
                position ? station->F_getLatitude() : 0.0, position ? station->F_getLongitude() : 0.0,
                position ? station->F_getAltitude() : 0.0, offsets ? station->F_getAntennaOffsetEast() : 0.0,
                offsets ? station->F_getAntennaOffsetNorth() : 0.0,
                offsets ? station->F_getAntennaOffsetUp() : 0.0,
                offsets ? station->F_getAntennaName() : std::string()))
        {
            P_report(E_error, 613,
                     Platform::F_formatMessage("failed to load gnss base station file: '%1' ",
                                               {station->F_getPath()}));
            return false;
        }
        stepDone();
    }
    for (const std::string& path : ephemerides)
    {
        if (!m_engine->F_loadEphemerisFile(path))
        {
            P_report(E_error, 0,
                     Platform::F_formatMessage("failed to load gnss ephemeris file: '%1' ", {path}));
            return false;
        }
        stepDone();
    }
    for (const std::string& path : clocks)
    {
        if (!m_engine->F_loadClockFile(path))
        {
            P_report(E_error, 0, Platform::F_formatMessage("failed to load gnss clock file: '%1' ", {path}));
            return false;
        }
        stepDone();
    }
    progress(100.0f);
    return true;
}

// Leaves an idle, ready thread running, so that another pass can follow, but ends a busy one
// before the files go. If that thread does not end, the files stay loaded and the result is false.
// The engine itself remains started.
bool CGNSSEngineWorkerThread::F_unloadFiles()
{
    if (!m_engineStarted)
        return false;
    // A computation still under way (a stopped run's, or one asked for and not yet begun) reads the
    // files and writes its solution into them: the thread ends first.
    if (F_isRunning() && !F_isReady() && !F_stop())
        return false;
    return m_engine->F_unloadFiles();
}

// An unsupported origin gives a warning and still returns true; false means that the engine is not
// started.
bool CGNSSEngineWorkerThread::F_checkRoverFile()
{
    if (!m_engineStarted)
        return false;
    if (!m_engine->F_checkRoverFileOrigin())
        P_report(E_warning, 0, "the sbf rover file has not been generated by a supported GNSS receiver.");
    return true;
}

bool CGNSSEngineWorkerThread::F_getRoverTimeSpan(Tools_DateTime::CDateTime& first,
                                                 Tools_DateTime::CDateTime& last)
{
    // Required by the engine's call and not passed on. The span counts only if both of its ends
    // are valid.
    uint32_t leap = 0;
    return m_engineStarted && m_engine->F_getRoverTimeLimit(first, last, leap) && first.F_isValid() &&
           last.F_isValid();
}

bool CGNSSEngineWorkerThread::F_setProcessingPeriod(const Tools_DateTime::CDateTime& start,
                                                    const Tools_DateTime::CDateTime& end, bool storeOnly)
{
    return m_engineStarted && m_engine->F_setProcessingPeriod(start, end, storeOnly);
}

// Applies the elevation mask, antenna offset and commands, merges the base stations and saves the
// result to mergedPath. A failed set-up step is reported and the rest still run, so one call can
// show several errors, but nothing is saved then. Without a started engine it does nothing and
// returns true.
bool CGNSSEngineWorkerThread::F_mergeReferenceFiles(
    const Business_Processing_Ins::CGnssProcessingParameters& parameters, const std::string& mergedPath)
{
    if (!m_engineStarted)
        return true;
    // Holds m_merging true while this method runs and clears it on each way out, the early returns
    // included.
    struct _S_merging
    {
        std::atomic<bool>& flag;
        explicit _S_merging(std::atomic<bool>& f) : flag(f) { flag = true; }
        ~_S_merging() { flag = false; }
    } merging(m_merging);

    // A set-up step that fails fails the whole step, merge or not.
    bool success = true;
    // A mask of 180 skips the engine call and so cannot fail the step.
    if (parameters.F_getElevationMask() != 180 &&
        !m_engine->F_setElevationMask(parameters.F_getElevationMask()))
    {
        P_report(E_error, 0,
                 Platform::F_formatMessage("the GNSS elevation mask of %1!d! degrees could not be set",
                                           {parameters.F_getElevationMask()}));
        success = false;
    }
    if (parameters.F_isRoverAntennaGiven() &&
        !m_engine->F_setRoverAntennaOffset(
            parameters.F_getRoverAntennaName(), parameters.F_getRoverAntennaOffsetEast(),
            parameters.F_getRoverAntennaOffsetNorth(), parameters.F_getRoverAntennaOffsetUp()))
    {
        P_report(E_error, 0, "the GNSS rover antenna offset could not be set");
        success = false;
    }
    if (const Business_Processing_Ins::CGnssCommands* commands = parameters.F_getCommands())
    {
        for (const std::string& command : commands->F_getCommands())
        {
            std::string reply;
            if (m_engine->F_sendSpecificCommands(command, reply, false))
                continue;
            const std::string text =
                Platform::F_formatMessage("GNSS command '%1' failed. Response of the engine '%2'",
                                          {command, reply.empty() ? "<Error>" : reply});
            // With continue-on-errors a failed command is a warning and the next one is sent.
            // Otherwise the remaining commands are dropped and the step fails, though the merge
            // below still runs.
            if (commands->F_isContinueOnErrors())
                P_report(E_warning, 46, text);
            else
            {
                P_report(E_error, 46, text);
                success = false;
                break;
            }
        }
    }
    // Without base stations there is nothing to merge, but the file is still saved below.
    if (!parameters.F_getBaseStations().empty())
    {
        P_report(E_info, 209, "starting GNSS files merge");
        const auto started = std::chrono::steady_clock::now();
        const Business_Processing_Gnss::_GnssEngineResults result = m_engine->F_mergeReferencesFiles(true);
        const std::string elapsed = F_elapsedText(std::chrono::steady_clock::now() - started);
        // A merge that left out some base stations counts as done, with a warning.
        if (result == Business_Processing_Gnss::E_success ||
            result == Business_Processing_Gnss::E_notAllBaseStationsInserted)
        {
            if (result == Business_Processing_Gnss::E_notAllBaseStationsInserted)
                P_report(E_warning, 34, "not all base stations data were inserted.");
            P_report(E_info, 210, Platform::F_formatMessage("GNSS files merge completed in %1.", {elapsed}));
        }
        else
        {
            // A cancelled merge is reported as information and not as an error, yet it returns
            // false like a failed one, before anything is saved.
            if (result == Business_Processing_Gnss::E_mergeStopped)
                P_report(E_info, 228, "reference insertion canceled by the user");
            else
            {
                std::string text;
                m_engine->F_getGnssEngineTechError(text);
                P_report(E_error, 0, text);
            }
            P_report(E_info, 211, Platform::F_formatMessage("GNSS files merge aborted after %1.", {elapsed}));
            return false;
        }
    }
    if (success && !m_engine->F_saveMergedFile(mergedPath))
    {
        P_report(E_error, 0,
                 Platform::F_formatMessage("the merged GNSS data could not be saved to '%1'", {mergedPath}));
        return false;
    }
    return success;
}

} // namespace Application_PelkorIns_Gnss
