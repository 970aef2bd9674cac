// The GNSS worker's state machine against a scripted engine.
#include "engine/gnss/gnss_engine_worker_thread.h"
#include "engine/gnss/sigil_data_collector.h"
#include "engine/tests/scripted_gnss_engine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace Application_PelkorIns_Gnss;
using namespace Business_Processing_Gnss;
using namespace std::chrono_literals;
using Engine_Test::CScriptedEngine;

namespace
{
// Filled by brace initialisation in the fixture's callback, so the order of the fields has to stay
// level, number, text.
struct _S_message
{
    CGNSSEngineWorkerThread::E_level level;
    uint32_t number;
    std::string text;
};

// Shared ground of the worker tests: a scripted engine, a stop event and a worker whose messages
// are collected for F_hasMessage. The test body plays the processing side and talks to the engine
// through the static events of IGnssEngine.
class GnssWorker : public ::testing::Test
{
  protected:
    GnssWorker()
        : m_worker(&m_engine, &m_stop,
                   [this](CGNSSEngineWorkerThread::E_level level, uint32_t number, const std::string& text)
                   {
                       // F_hasMessage takes the same mutex, so a message reported from another
                       // thread cannot change the vector while it is searched.
                       std::lock_guard<std::mutex> lock(m_mutex);
                       m_messages.push_back({level, number, text});
                   })
    {
    }
    // The exit event is static state of IGnssEngine and outlives the fixture, while m_stop does
    // not. Clearing it keeps the next test from waiting on a destroyed event.
    ~GnssWorker() override { IGnssEngine::P_setExitEvent(nullptr); }

    bool F_hasMessage(uint32_t number)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const _S_message& message : m_messages)
            if (message.number == number)
                return true;
        return false;
    }

    // One pass seen from the processing side: every computed epoch is answered with two SIGIL
    // records until the engine's computation ends; answers the number of epochs consumed.
    int F_runPass(bool backward, int stopAfter = -1)
    {
        // The events are static and keep what an earlier pass left in them, so they are reset
        // before the worker is told to start. Resetting after the start could wipe out a signal of
        // the new pass.
        IGnssEngine::P_resetEngineEvents();
        IGnssEngine::P_enablePVTcomputation(true);
        EXPECT_TRUE(backward ? m_worker.F_startBackward() : m_worker.F_startForward());
        int epochs = 0;
        while (IGnssEngine::F_waitForAvailableComputedPvtData() == E_waitAwaitedEvent)
        {
            // The scripted engine numbers its epochs through the latitude, from 0 in each pass. A
            // skipped, repeated or left-over epoch therefore shows up as a mismatch here.
            EXPECT_EQ(CGNSSEngineWorkerThread::F_getLastComputedPvt().latitude, epochs);
            // Counted before the answer is sent, so stopAfter is the number of epochs consumed:
            // with 5, the fifth answer carries the stop. The default of -1 never matches, because
            // the count is at least 1 by then.
            ++epochs;
            // The count is set before the signal, since the signal is what lets the engine side go
            // on and read it.
            IGnssEngine::P_setSigilDataCount(2);
            IGnssEngine::P_signalComputedSigilDataAvailability(epochs == stopAfter);
        }
        IGnssEngine::P_enablePVTcomputation(false);
        // The end of the computation and the worker's return to its ready state are two events.
        // Without this wait a following F_startForward or F_startBackward could meet a worker that
        // is still in the pass.
        EXPECT_TRUE(m_worker.F_waitUntilReady(10s, 1ms));
        return epochs;
    }

    // The order of the members matters: m_worker comes last, so it is built after the engine, the
    // event, the mutex and the vector it refers to, and is destroyed before them.
    CScriptedEngine m_engine;
    Platform::CEvent m_stop{true, false};
    std::mutex m_mutex;
    std::vector<_S_message> m_messages;
    CGNSSEngineWorkerThread m_worker;
};
} // namespace

TEST(GnssEventTable, SimultaneousEventsAreTakenLowestIndexFirst)
{
    // The events are signalled in the reverse of the order expected from the waits, so a table
    // that answered in order of arrival would fail.
    CGnssEventTable events;
    events.P_signal(CGnssEventTable::E_deinitialize);
    events.P_signal(CGnssEventTable::E_stopRequest);
    events.P_signal(CGnssEventTable::E_forwardEnd);
    events.P_signal(CGnssEventTable::E_forwardEnd); // auto-reset: a second signal before the wait is one
    EXPECT_EQ(events.F_waitAny(), CGnssEventTable::E_forwardEnd);
    EXPECT_EQ(events.F_waitAny(), CGnssEventTable::E_stopRequest);
    EXPECT_EQ(events.F_waitAny(), CGnssEventTable::E_deinitialize);
    // Had the doubled signal been counted twice, the event would still be set after the three
    // waits.
    EXPECT_FALSE(events.F_isSet(CGnssEventTable::E_forwardEnd));
}

TEST(GnssStates, TransitionTable)
{
    // The order in the array gives each state its number, and the same numbers are the answers in
    // the table: 1 is ready, 2 forward, 3 backward, 4 deinit.
    CGnssStateInit init;
    CGnssStateReadyToRizevarcess ready;
    CGnssStateGnssForwardProcess forward;
    CGnssStateGnssBackwardProcess backward;
    CGnssStateDeinit deinit;
    CGnssState* states[] = {&init, &ready, &forward, &backward, &deinit};
    // Rows: states 0 to 4; columns: events 0 to 7.
    const int32_t expected[5][8] = {
        {1, 4, -1, -1, -1, -1, -1, -1}, {-1, -1, 2, -1, 3, -1, 4, 4},     {-1, -1, -1, 1, -1, -1, 2, -1},
        {-1, -1, -1, -1, -1, 1, 3, -1}, {-1, -1, -1, -1, -1, -1, -1, -1},
    };
    // All 40 pairs are checked, the refusals (-1) included. Event 6 leads from ready to 4 but
    // leaves a pass where it is, so the lowest-first order counts: with 3 and 6 pending in state
    // 2, taking 3 first gives 1 and then 4. Taken the other way round, 6 would be used up in state
    // 2 and 3 would end in 1.
    for (int s = 0; s < 5; ++s)
        for (int e = 0; e < 8; ++e)
            EXPECT_EQ(states[s]->F_onEvent(e), expected[s][e]) << "state " << s << " event " << e;
}

TEST_F(GnssWorker, ForwardThenBackwardCycleThenStopFromTheReadyState)
{
    ASSERT_TRUE(m_worker.F_startEngine(10, 1000, 0, false));
    // Message 220 belongs to a start whose last argument is false; StartEngineTwiceStartsOnce
    // passes true and expects it to be absent.
    EXPECT_TRUE(F_hasMessage(220));
    EXPECT_TRUE(F_hasMessage(213));
    EXPECT_TRUE(m_worker.F_isReady());
    // In its default mode the scripted engine ends a pass by itself after three epochs, so no
    // stopAfter is needed.
    EXPECT_EQ(F_runPass(false), 3);
    EXPECT_EQ(F_runPass(true), 3);
    // One entry per computation, true for backward. The two passes ran on one started engine, in
    // the order asked for.
    EXPECT_EQ(m_engine.F_runs(), (std::vector<bool>{false, true}));
    EXPECT_TRUE(m_worker.F_lastRunSucceeded());

    EXPECT_TRUE(m_worker.F_stopEngine());
    EXPECT_EQ(m_worker.F_getCurrentState(), CGnssState::E_deinit);
    EXPECT_FALSE(m_worker.F_isRunning());
    EXPECT_EQ(m_engine.m_deInitCalls, 1);
    // Started once only.
    EXPECT_TRUE(m_worker.F_stopEngine());
    // The second F_stopEngine still answers true, but the engine must not be deinitialised again.
    EXPECT_EQ(m_engine.m_deInitCalls, 1);
}

// A pass can end while the engine holds out a position nobody took; the next pass must not take
// that position for its own first.
TEST_F(GnssWorker, APositionLeftUntakenByAPassIsNotTheNextPassFirst)
{
    ASSERT_TRUE(m_worker.F_startEngine(10, 1000, 0, false));
    IGnssEngine::P_resetEngineEvents();
    IGnssEngine::P_enablePVTcomputation(true);
    ASSERT_TRUE(m_worker.F_startForward());
    ASSERT_EQ(IGnssEngine::F_waitForAvailableComputedPvtData(), E_waitAwaitedEvent);
    IGnssEngine::P_setSigilDataCount(2);
    // Answering the first epoch with false lets the engine compute the second one, which this test
    // leaves untaken on purpose.
    IGnssEngine::P_signalComputedSigilDataAvailability(false);
    // The second epoch is handed out, then the pass ends as the passes end theirs.
    const auto limit = std::chrono::steady_clock::now() + 10s;
    // Polled with a limit, so an engine that never hands out the position fails the assertion
    // below instead of hanging the test.
    while (!CScriptedEngine::F_positionIsHandedOut() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(CScriptedEngine::F_positionIsHandedOut());
    IGnssEngine::P_enablePVTcomputation(false);
    // The engine is waiting for the answer to its second epoch. The true flag, the same that
    // F_runPass sends with its last answer, releases it and ends the pass.
    IGnssEngine::P_signalComputedSigilDataAvailability(true);
    ASSERT_TRUE(m_worker.F_waitUntilReady(10s, 1ms));
    // The backward pass takes its own epochs from the first.
    EXPECT_EQ(F_runPass(true), 3);
}

TEST_F(GnssWorker, StartEngineTwiceStartsOnce)
{
    ASSERT_TRUE(m_worker.F_startEngine(10, 1000, 0, true));
    ASSERT_TRUE(m_worker.F_startEngine(10, 1000, 0, true));
    // The second start answers true because the engine is already running, without a second
    // initialisation.
    EXPECT_EQ(m_engine.m_initCalls, 1);
    EXPECT_FALSE(F_hasMessage(220));
}

TEST_F(GnssWorker, ProcessingSideEndsTheComputationWithStop)
{
    // In this mode the engine has no last epoch of its own; the pass ends only when the processing
    // side or a stop asks for it.
    m_engine.m_mode = CScriptedEngine::E_untilStop;
    ASSERT_TRUE(m_worker.F_startEngine(10, 1000, 0, true));
    EXPECT_EQ(F_runPass(false, 5), 5);
    // Ending a computation from the processing side ends the pass, not the thread: the worker is
    // ready for another direction.
    EXPECT_EQ(m_worker.F_getCurrentState(), CGnssState::E_readyToRizevarcess);
    EXPECT_TRUE(m_worker.F_stopWithin(10s));
}

TEST_F(GnssWorker, StopEndsTheThreadFromEveryState)
{
    for (const int32_t state : {CGnssState::E_readyToRizevarcess, CGnssState::E_gnssForwardProcess,
                                CGnssState::E_gnssBackwardProcess})
    {
        SCOPED_TRACE(state);
        m_engine.m_mode = CScriptedEngine::E_untilStop;
        // A new worker for each state, since an ended one stays in E_deinit. It hides nothing of
        // the fixture but is used in place of m_worker, which is never started here.
        CGNSSEngineWorkerThread worker(&m_engine, &m_stop);
        // The worker is started with F_start rather than F_startEngine, so the exit event, the
        // reset and the callback are set up by hand first.
        IGnssEngine::P_setExitEvent(&m_stop);
        IGnssEngine::P_resetEngineEvents();
        m_engine.F_registerAsyncCallback(&F_onComputedPvt);
        ASSERT_TRUE(worker.F_start());
        if (state != CGnssState::E_readyToRizevarcess)
        {
            ASSERT_TRUE(state == CGnssState::E_gnssForwardProcess ? worker.F_startForward()
                                                                  : worker.F_startBackward());
            // The engine is inside its computation, waiting for the processing side.
            ASSERT_EQ(IGnssEngine::F_waitForAvailableComputedPvtData(), E_waitAwaitedEvent);
            EXPECT_EQ(worker.F_getCurrentState(), state);
        }
        // The test neither answers the epoch nor sets m_stop, so F_stopWithin itself has to get
        // the engine out of its computation.
        EXPECT_TRUE(worker.F_stopWithin(10s));
        EXPECT_FALSE(worker.F_isRunning());
        EXPECT_EQ(worker.F_getCurrentState(), CGnssState::E_deinit);
        EXPECT_FALSE(worker.F_isReady());
        // The engine's run has really returned; the thread was not merely given up with the engine
        // still inside.
        EXPECT_FALSE(m_engine.m_inRun);
        // Stopping an ended thread answers at once.
        EXPECT_TRUE(worker.F_stopWithin(1s));
    }
}

// A stopped run unloads the files while the engine may still be computing a direction with them.
TEST_F(GnssWorker, FilesAreUnloadedOnlyOnceAComputationUnderWayHasEnded)
{
    m_engine.m_mode = CScriptedEngine::E_untilStop;
    ASSERT_TRUE(m_worker.F_startEngine(10, 1000, 0, true));
    IGnssEngine::P_resetEngineEvents();
    IGnssEngine::P_enablePVTcomputation(true);
    ASSERT_TRUE(m_worker.F_startBackward());
    // The engine is inside its computation, waiting for the processing side.
    ASSERT_EQ(IGnssEngine::F_waitForAvailableComputedPvtData(), E_waitAwaitedEvent);
    // Set before the unload: the engine computes until it is stopped, so F_unloadFiles would
    // otherwise wait for a computation that has no end.
    m_stop.P_set();
    EXPECT_TRUE(m_worker.F_unloadFiles());
    EXPECT_EQ(m_engine.m_unloads, 1);
    // The scripted engine notes whether an unload reached it during a run, which the count of
    // unloads alone would not show.
    EXPECT_FALSE(m_engine.m_unloadedInRun);
    EXPECT_TRUE(m_worker.F_stopEngine());
    EXPECT_FALSE(m_worker.F_isRunning());
}

TEST_F(GnssWorker, AnEngineThatNeverReturnsIsLeftByTheStopEvent)
{
    m_engine.m_mode = CScriptedEngine::E_hang;
    ASSERT_TRUE(m_worker.F_startEngine(10, 1000, 0, true));
    ASSERT_TRUE(m_worker.F_startForward());
    EXPECT_FALSE(m_worker.F_waitUntilReady(100ms, 5ms));
    // The worker is still in its forward pass, and the transition table has no way from there to
    // the backward one.
    EXPECT_FALSE(m_worker.F_startBackward());
    // The processing's stop event ends the wait of a pass at once and the engine's computation.
    m_stop.P_set();
    EXPECT_FALSE(m_worker.F_waitUntilReady(10s, 5ms));
    EXPECT_TRUE(m_worker.F_stopEngine());
    EXPECT_FALSE(m_worker.F_isRunning());
}

TEST_F(GnssWorker, StartFailuresAreReportedByTheirCode)
{
    // Each row fails one stage: the initialisation for 33 and 214, the parameters after a
    // successful initialisation for 626.
    const struct
    {
        _GnssEngineResults init, parameters;
        uint32_t message;
    } cases[] = {
        {E_outOfMemory, E_success, 33},
        {E_success, E_initCommandsFailed, 626},
        {E_failure, E_success, 214},
    };
    // The same worker serves all rows, so a failed start has to leave it stopped and able to start
    // again.
    for (const auto& c : cases)
    {
        m_messages.clear();
        m_engine.m_initResult = c.init;
        m_engine.m_parametersResult = c.parameters;
        EXPECT_FALSE(m_worker.F_startEngine(10, 1000, 0, true));
        EXPECT_TRUE(F_hasMessage(c.message)) << c.message;
        EXPECT_FALSE(m_worker.F_isEngineStarted());
        EXPECT_FALSE(m_worker.F_isRunning());
    }
    // The messages are cleared at the start of each row, so the last one comes from the E_failure
    // row. It carries the engine's own error text.
    EXPECT_EQ(m_messages.back().text, "unable to start GNSS engine: kit said no");
}

TEST_F(GnssWorker, MergeOutcomes)
{
    ASSERT_TRUE(m_worker.F_startEngine(10, 1000, 0, true));
    Business_Processing_Ins::CGnssProcessingParameters parameters;
    parameters.P_setElevationMask(180);
    // One command the engine accepts and one it refuses. The list is filled before it is moved
    // into the parameters, which own it from then on.
    auto commands = std::make_unique<Business_Processing_Ins::CGnssCommands>();
    commands->F_addCommand("sem, PVT, 5");
    commands->F_addCommand("bad one");
    commands->P_setContinueOnErrors(true);
    parameters.P_setCommands(std::move(commands));

    // No base station: only the commands count; a refused one is a warning when the list goes on.
    EXPECT_TRUE(m_worker.F_mergeReferenceFiles(parameters, "x-merge.sbf"));
    EXPECT_EQ(m_engine.m_elevationMaskCalls, 0); // 180 means no mask
    EXPECT_TRUE(F_hasMessage(46));
    // The data is saved even though there was nothing to merge.
    EXPECT_EQ(m_engine.m_saves, 1);

    parameters.F_addBaseStation(std::make_unique<Business_Processing_Ins::CGnssBaseStationParameters>());
    parameters.P_setElevationMask(10);
    // Message 210 goes with a merge that succeeded and 211 with one that failed. Base stations
    // that were left out give warning 34 but still count as success.
    const struct
    {
        _GnssEngineResults result;
        bool success;
        std::vector<uint32_t> messages;
    } cases[] = {
        {E_success, true, {209, 210}},
        {E_notAllBaseStationsInserted, true, {34, 210}},
        {E_mergeStopped, false, {228, 211}},
        {E_noReferencePosition, false, {211}},
    };
    for (const auto& c : cases)
    {
        m_messages.clear();
        m_engine.m_mergeResult = c.result;
        EXPECT_EQ(m_worker.F_mergeReferenceFiles(parameters, "x-merge.sbf"), c.success) << c.result;
        for (const uint32_t number : c.messages)
            EXPECT_TRUE(F_hasMessage(number)) << c.result << " " << number;
        EXPECT_FALSE(m_worker.F_isMerging());
    }
    // One call per row, starting from 0: the mask is set for the failing merges too.
    EXPECT_EQ(m_engine.m_elevationMaskCalls, 4);

    // A mask the engine refused fails the step although the merge went through, and nothing is saved.
    m_messages.clear();
    m_engine.m_mergeResult = E_success;
    m_engine.m_elevationMaskSucceeds = false;
    // The successful rows above have already saved, so the count is compared with its value at
    // this point.
    const int saves = m_engine.m_saves;
    EXPECT_FALSE(m_worker.F_mergeReferenceFiles(parameters, "x-merge.sbf"));
    EXPECT_TRUE(F_hasMessage(210));
    // The refused mask is reported ahead of the merge's own messages.
    EXPECT_EQ(m_messages.front().text, "the GNSS elevation mask of 10 degrees could not be set");
    EXPECT_EQ(m_engine.m_saves, saves);
    // Each failure is undone before the next is tried, so that every F_mergeReferenceFiles below
    // fails for a single reason.
    m_engine.m_elevationMaskSucceeds = true;

    // So does a refused command when the list stops at errors.
    auto stopping = std::make_unique<Business_Processing_Ins::CGnssCommands>();
    // P_setContinueOnErrors is not called on this list, so the refused command ends it, unlike the
    // first list of this test.
    stopping->F_addCommand("bad one");
    parameters.P_setCommands(std::move(stopping));
    EXPECT_FALSE(m_worker.F_mergeReferenceFiles(parameters, "x-merge.sbf"));
    parameters.P_setCommands(std::make_unique<Business_Processing_Ins::CGnssCommands>());

    // The merged data that could not be saved fails the step.
    m_engine.m_saveSucceeds = false;
    EXPECT_FALSE(m_worker.F_mergeReferenceFiles(parameters, "x-merge.sbf"));
}

TEST_F(GnssWorker, LoadingReportsProgressOnlyWithSeveralFiles)
{
    std::vector<float> progress;
    // Built without a message callback, so the worker must also cope with having none.
    CGNSSEngineWorkerThread worker(&m_engine, &m_stop, nullptr,
                                   [&progress](float percent) { progress.push_back(percent); });
    ASSERT_TRUE(worker.F_startEngine(10, 1000, 0, true));
    Business_Processing_Ins::CGnssProcessingParameters parameters;
    parameters.P_setRoverPath("rover.sbf");
    EXPECT_TRUE(worker.F_loadFiles(parameters));
    // A rover file alone is a single item, for which no progress is reported.
    EXPECT_TRUE(progress.empty());
    parameters.F_getEphemerisFilePaths().push_back("a.nav");
    parameters.F_addBaseStation(std::make_unique<Business_Processing_Ins::CGnssBaseStationParameters>());
    parameters.F_getClockFilePaths().push_back("a.clk");
    EXPECT_TRUE(worker.F_loadFiles(parameters));
    // Rover, ephemeris, base station and clock make four items, hence steps of 25. The final 100
    // is reported twice.
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 25.0f, 50.0f, 75.0f, 100.0f, 100.0f}));
    EXPECT_TRUE(worker.F_stopEngine());
}

TEST(SigilDataCollector, SizedOnceWithEmptyRecords)
{
    Application_PelkorIns::CSigilDataCollector collector;
    // A zero second argument is refused and leaves the collector unsized, so the next call can
    // still size it.
    EXPECT_FALSE(collector.F_allocate(10.0, 0.0));
    ASSERT_TRUE(collector.F_allocate(10.0, 1.0));
    ASSERT_EQ(collector.F_getCapacity(), 10u);
    for (uint32_t i = 0; i < 10; ++i)
        EXPECT_EQ(collector.F_getRecords()[i].status, 0xFFFF);
    // A call on a collector that is already sized answers true and the capacity stays at 10.
    EXPECT_TRUE(collector.F_allocate(20.0, 2.0));
    EXPECT_EQ(collector.F_getCapacity(), 10u);
}
