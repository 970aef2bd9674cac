// The three passes of a run over a small IMU file, with a scripted filter that keeps its own time:
// the IMU steps and their order in both directions, the Kalman cycles, the covariance blocks and
// the merges, and states of one instant handed to each merge.
#include "engine/passes/pelkor_ins_worker_thread.h"
#include "engine/tests/engine_test_support.h"
#include "engine/tests/fixtures/qdf_fixture_writer.h"
#include "engine/tests/scripted_gnss_engine.h"
#include "qdf/qdf_ins_packets.h"
#include "vorna/vorna.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

using namespace Application_PelkorIns;
using Business_Processing::CProcessingTime;
using Engine_Test::CQdfFixtureWriter;
using Tools_DateTime::CDateTimeSpan;

namespace
{

constexpr std::int64_t c_period = CQdfFixtureWriter::c_ticksPerSecond / 100;

// The filter's time is the number of the IMU record its state belongs to: a forward step moves it up,
// a backward step down. The states it gives carry that number, the merges check it.
class CScriptedVorna : public CVornaInterface
{
  public:
    explicit CScriptedVorna(std::uint16_t cycle) : m_cycle(cycle) {}

    VORNA_Status VORNA_GetInitParameters(VORNA_InitStructure* init) override
    {
        *init = VORNA_InitStructure{};
        init->imuRate = 100;
        return VORNA_STATUS_OK;
    }
    uint16_t VORNA_GetKalmanImuCount() override { return m_cycle; }
    // A filter that starts without heading hypotheses, unless a test gives it some (outcome 1, under way):
    // the pass then first runs writing nothing until they end.
    VORNA_Status VORNA_GetHeadingHypothesisOutcome(int32_t* outcome, double* heading, double* sd) override
    {
        *outcome = m_hypothesisOutcome;
        *heading = *sd = 0.0;
        return VORNA_STATUS_OK;
    }
    VORNA_Status VORNA_ImuProcess(const double* angle, const double*, int32_t) override
    {
        // The record's own number is its first angle increment, negated backwards.
        m_steps.push_back(static_cast<int>(angle[0]));
        m_time += m_backward ? -1 : 1;
        if (m_onStep)
            m_onStep(static_cast<int>(m_steps.size()));
        return VORNA_STATUS_OK;
    }
    VORNA_Status VORNA_KalmanProcess() override
    {
        (m_backward ? m_backwardKalman : m_forwardKalman).push_back(m_time);
        return VORNA_STATUS_OK;
    }
    VORNA_Status VORNA_InitBwdStpFwdBwdMode() override
    {
        ++m_reversals;
        m_backward = true;
        return VORNA_STATUS_OK;
    }
    VORNA_Status VORNA_FwdBwdGetCovMatrix(double* covariance) override
    {
        ++(m_backward ? m_backwardBlocks : m_forwardBlocks);
        std::fill(covariance, covariance + 100, 0.0);
        return VORNA_STATUS_OK;
    }
    VORNA_Status VORNA_FwdBwdGetStates(double* states) override
    {
        std::fill(states, states + 15, 0.0);
        states[0] = m_time;
        return VORNA_STATUS_OK;
    }
    VORNA_Status VORNA_GetGeoidHeight(double* height) override
    {
        *height = 0.0;
        return VORNA_STATUS_OK;
    }
    VORNA_Status VORNA_FwdBwdGetPriorCovMatrix(double* covariance) override
    {
        std::fill(covariance, covariance + 100, 0.0);
        return VORNA_STATUS_OK;
    }
    VORNA_Status VORNA_FwdBwdMergeTimeSlotSamples(const double* forward, const double* backward,
                                                  const double*, const double*, const double*, const double*,
                                                  double* merged, double*) override
    {
        ++m_merges;
        if (m_onMerge)
            m_onMerge(m_merges);
        for (int i = 0; i < m_cycle; ++i)
        {
            if (forward[15 * i] != backward[15 * i])
                ++m_unpaired;
            m_mergedTimes.push_back(static_cast<int>(forward[15 * i]));
        }
        std::copy(forward, forward + 15 * m_cycle, merged);
        return VORNA_STATUS_OK;
    }
    VORNA_Status VORNA_PrepareSigilDataInitialize(VORNA_PrepareSigilData*) override
    {
        return VORNA_STATUS_OK;
    }
    VORNA_Status VORNA_GetDelayedHeaveDelay(int16_t* samples) override
    {
        *samples = 10;
        return VORNA_STATUS_OK;
    }
    VORNA_Status VORNA_GetRawNavStates(double*) override { return VORNA_STATUS_OK; }
    VORNA_Status VORNA_GetRawCovStates(double*) override { return VORNA_STATUS_OK; }
    VORNA_Status VORNA_GetPrepareUserData(double*) override { return VORNA_STATUS_OK; }
    VORNA_Status VORNA_GetUserNavDataFast(const double*, const double*, const double*, const double*,
                                          double*) override
    {
        return VORNA_STATUS_OK;
    }
    VORNA_Status VORNA_GetUserStdDevDataFast(const double*, const double*, const double*, const double*,
                                             double*) override
    {
        return VORNA_STATUS_OK;
    }
    VORNA_Status VORNA_GetUserNavData(const double*, const double*, double, const double*, double*) override
    {
        return VORNA_STATUS_OK;
    }
    VORNA_Status VORNA_GetUserStdDevData(const double*, const double*, const double*, double*) override
    {
        return VORNA_STATUS_OK;
    }

    std::uint16_t m_cycle;
    std::int32_t m_hypothesisOutcome = 0;
    // Called with the number of IMU steps, or of merges, made so far.
    std::function<void(int)> m_onStep;
    std::function<void(int)> m_onMerge;
    bool m_backward = false;
    int m_time = 0;
    std::vector<int> m_steps;
    std::vector<int> m_forwardKalman;
    std::vector<int> m_backwardKalman;
    int m_reversals = 0;
    int m_forwardBlocks = 0;
    int m_backwardBlocks = 0;
    int m_merges = 0;
    int m_unpaired = 0;
    std::vector<int> m_mergedTimes;
};

class CPassWorker : public CPelkorInsWorkerThread
{
  public:
    using CPelkorInsWorkerThread::CPelkorInsWorkerThread;
    using CPelkorInsWorkerThread::F_commitResults;
    using CPelkorInsWorkerThread::F_createOutputs;
    using CPelkorInsWorkerThread::F_createReaders;
    using CPelkorInsWorkerThread::F_getHeaveBuffers;
    using CPelkorInsWorkerThread::F_getPassChannels;
    using CPelkorInsWorkerThread::F_getPassOutputs;
    using CPelkorInsWorkerThread::F_getSmoothingOutputs;
    using CPelkorInsWorkerThread::F_getStatusWriter;
    using CPelkorInsWorkerThread::F_gnssEngineIsAvailable;
    using CPelkorInsWorkerThread::F_hasBackwardTemporaryFile;
    using CPelkorInsWorkerThread::F_openInputFiles;
    using CPelkorInsWorkerThread::F_prepareSigilCollector;
    using CPelkorInsWorkerThread::F_prepareSmoothingData;
    using CPelkorInsWorkerThread::F_runForwardPass;
    using CPelkorInsWorkerThread::F_runSmoothingPass;
    using CPelkorInsWorkerThread::F_startGnssWorker;
    using CPelkorInsWorkerThread::F_switchBackwardData;
    using CPelkorInsWorkerThread::F_writeHeave;
    using CPelkorInsWorkerThread::P_deleteRunObjects;
    using CPelkorInsWorkerThread::P_requestStop;
    using CPelkorInsWorkerThread::P_setVornaInterface;
    using CPelkorInsWorkerThread::P_stopGnssEngine;

    // The GNSS engine of the run, when a test gives one.
    Engine_Test::CScriptedEngine* m_gnss = nullptr;
    std::string m_settingsPath = "/nonexistent/engine-passes.conf.xml";

  protected:
    std::string F_getSettingsPath() const override { return m_settingsPath; }
    std::unique_ptr<Business_Processing_Gnss::IGnssEngine> F_newGnssEngine() override
    {
        auto engine = std::make_unique<Engine_Test::CScriptedEngine>();
        m_gnss = engine.get();
        return engine;
    }
};

// One run of its own: files, worker, parameters and the library's state.
class CPassRun
{
  public:
    CPassRun()
    {
        m_worker.InitInstance();
        // The feed's mode operations ask the library itself.
        EXPECT_EQ(VORNA_PreInitialize(), VORNA_STATUS_OK);
        VORNA_InitStructure init{};
        VORNA_ExtendedInitStructure extended{};
        EXPECT_EQ(VORNA_InitializeInitStructure(&init, 0), VORNA_STATUS_OK);
        EXPECT_EQ(VORNA_InitializeExtendedInitStructure(&extended), VORNA_STATUS_OK);
        init.imuRate = 100;
        EXPECT_EQ(VORNA_Initialize(&init, &extended), VORNA_STATUS_OK);
    }
    ~CPassRun()
    {
        m_worker.P_deleteRunObjects();
        VORNA_Terminate();
    }

    // An optimized run over records 0 .. count - 1 at 100 Hz, record k carrying k + 1 as its first
    // angle increment; true when all three passes succeeded. It ends at the pass that was stopped.
    bool F_run(CScriptedVorna& vorna, std::uint32_t count)
    {
        bool aborted = false;
        return F_run(vorna, count, aborted) && !aborted;
    }
    bool F_run(CScriptedVorna& vorna, std::uint32_t count, bool& aborted)
    {
        const std::string path = m_folder.F_path("ins.qdf");
        {
            CQdfFixtureWriter writer(path);
            const auto imu = writer.F_addChannel<Storage_Qdf_Ins::CQdfImuPacketV3>("IMU");
            const auto nav = writer.F_addChannel<Storage_Qdf_Ins::CQdfInsNavPacketV4>("INS_NAV");
            EXPECT_TRUE(writer.F_writeInsNavV4(nav, 0, 0, 0, 45.0, 5.0, 0.0F));
            for (std::uint32_t k = 0; k < count; ++k)
            {
                const float fog[3] = {static_cast<float>(k + 1), 0.0F, 0.0F};
                EXPECT_TRUE(writer.F_writeImuV3(imu, k * c_period, static_cast<std::uint16_t>(k), 0, 0, fog));
            }
            EXPECT_TRUE(writer.F_close());
        }
        m_parameters.F_addInputFile("ins", path, CDateTimeSpan());
        m_parameters.F_getOutputDataFile().P_setPath(m_folder.F_path("result.qdf"));
        auto& filter = m_parameters.F_getFilterParameters();
        filter.P_setAlgorithm(::Business_Processing_Ins::CVornaProcessingParameters::s_algorithmOptimized);
        auto* output = m_parameters.F_addOutput("OUT1");
        output->P_setIntermediateTrajectory(true);
        output->P_setHeave(m_heave);
        m_worker.P_setVornaInterface(vorna);
        aborted = false;
        const CProcessingTime start(CDateTimeSpan(0));
        const CProcessingTime end(CDateTimeSpan((count - 1) * c_period));
        if (!m_worker.F_openInputFiles(m_parameters) || !m_worker.F_createReaders(m_parameters) ||
            !m_worker.F_prepareSmoothingData(m_parameters) ||
            !m_worker.F_createOutputs(m_parameters, 100, false) ||
            !m_worker.F_runForwardPass(m_parameters, 0, 0, aborted, start, end))
            return false;
        if (aborted)
            return true;
        if (!m_worker.F_hasBackwardTemporaryFile() || !m_worker.F_switchBackwardData())
            return false;
        return m_worker.F_runSmoothingPass(m_parameters, aborted) || aborted;
    }

    Engine_Test::CTemporaryFolder m_folder;
    Engine_Test::CRecordingNotifier m_notifier;
    CPassWorker m_worker{m_notifier, nullptr};
    CPelkorInsWorkerThread::TParameters m_parameters;
    std::int32_t m_heave = 0; // the output's heave choice
};

TEST(Passes, StepsCyclesBlocksAndMergesForEachCycleLengthAndMissionLength)
{
    for (const std::uint16_t cycle : {1, 3, 7})
        for (const int cycles : {1, 2, 7})
        {
            SCOPED_TRACE(::testing::Message() << "K " << cycle << ", " << cycles << " cycles");
            CScriptedVorna vorna(cycle);
            // Record 0 only precedes the first step; the one after the cycles is the data's last: with
            // copies of it the filter closes one more cycle.
            const int records = cycles * cycle + 1;
            const int whole = cycles + 1;
            CPassRun fresh;
            ASSERT_TRUE(fresh.F_run(vorna, static_cast<std::uint32_t>(records + 1)))
                << ::testing::PrintToString(fresh.m_notifier.F_messages());
            // Forwards records 1 .. n and the copies of n, backwards the same from the last, the
            // increments negated.
            std::vector<int> forward;
            for (int k = 1; k <= whole * cycle; ++k)
                forward.push_back(std::min(k, records) + 1);
            std::vector<int> expected = forward;
            for (auto it = forward.rbegin(); it != forward.rend(); ++it)
                expected.push_back(-*it);
            EXPECT_EQ(vorna.m_steps, expected);
            // The cycles close at the same instants in both passes, but for the first one backwards,
            // which has no record before it.
            std::vector<int> forwardKalman;
            for (int c = 1; c <= whole; ++c)
                forwardKalman.push_back(c * cycle);
            EXPECT_EQ(vorna.m_forwardKalman, forwardKalman);
            std::vector<int> backwardKalman(forwardKalman.rbegin() + 1, forwardKalman.rend());
            EXPECT_EQ(vorna.m_backwardKalman, backwardKalman);
            EXPECT_EQ(vorna.m_reversals, 1);
            EXPECT_EQ(vorna.m_forwardBlocks, whole);
            EXPECT_EQ(vorna.m_backwardBlocks, whole);
            EXPECT_EQ(vorna.m_merges, whole);
            // Every merge pairs states of one instant, the start of each record, in time order.
            EXPECT_EQ(vorna.m_unpaired, 0);
            std::vector<int> mergedTimes;
            for (int k = 0; k < whole * cycle; ++k)
                mergedTimes.push_back(k);
            EXPECT_EQ(vorna.m_mergedTimes, mergedTimes);
            // The three results are where the plan puts them once the run has ended; the backward
            // temporary is gone.
            for (const char* name : {"result-fw.qdf", "result-bw.qdf", "result.qdf"})
                EXPECT_FALSE(std::filesystem::exists(fresh.m_folder.F_path(name))) << name;
            fresh.m_worker.P_deleteRunObjects();
            ASSERT_TRUE(fresh.m_worker.F_commitResults(true));
            for (const char* name : {"result-fw.qdf", "result-bw.qdf", "result.qdf"})
                EXPECT_TRUE(std::filesystem::exists(fresh.m_folder.F_path(name))) << name;
        }
}

TEST(Passes, AStopInAnyPassEndsTheRunWithoutASmoothedFile)
{
    // Three cycles of 3 records, the data ending with the last: the forward pass makes steps 1 to 9,
    // the backward pass 10 to 18.
    struct
    {
        const char* stage;
        int step;  // the stop follows this IMU step
        int merge; // or this merge
        std::size_t steps;
    } const cases[] = {
        {"forward", 4, 0, 4},
        {"backward", 12, 0, 12},
        {"smoothing", 0, 1, 18},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stage);
        CScriptedVorna vorna(3);
        CPassRun run;
        vorna.m_onStep = [&](int step)
        {
            if (step == c.step)
                run.m_worker.P_requestStop();
        };
        vorna.m_onMerge = [&](int merge)
        {
            if (merge == c.merge)
                run.m_worker.P_requestStop();
        };
        bool aborted = false;
        EXPECT_TRUE(run.F_run(vorna, 10, aborted));
        EXPECT_TRUE(aborted);
        EXPECT_EQ(vorna.m_steps.size(), c.steps);
        EXPECT_EQ(vorna.m_merges, c.merge);
        EXPECT_FALSE(std::filesystem::exists(run.m_folder.F_path("result.qdf")));
        // The run's end commits what the stopped run kept: never a half-smoothed file.
        run.m_worker.P_deleteRunObjects();
        ASSERT_TRUE(run.m_worker.F_commitResults(true));
        EXPECT_FALSE(std::filesystem::exists(run.m_folder.F_path("result.qdf")));
    }
}

TEST(Passes, AStopWhileTheForwardPassFirstRunsEndsTheRunWithNothingWritten)
{
    CScriptedVorna vorna(3);
    vorna.m_hypothesisOutcome = 1;
    CPassRun run;
    vorna.m_onStep = [&](int step)
    {
        if (step == 4)
            run.m_worker.P_requestStop();
    };
    bool aborted = false;
    EXPECT_FALSE(run.F_run(vorna, 10, aborted));
    EXPECT_TRUE(aborted);
    // The stop is polled before the next step: the run makes no step after it, no second run.
    EXPECT_EQ(vorna.m_steps.size(), 4u);
    EXPECT_EQ(vorna.m_reversals, 0);
    EXPECT_EQ(vorna.m_merges, 0);
    for (const std::string& message : run.m_notifier.F_messages())
        EXPECT_EQ(message.find("start heading"), std::string::npos) << message;
    run.m_worker.P_deleteRunObjects();
    ASSERT_TRUE(run.m_worker.F_commitResults(false));
    for (const char* name : {"result-fw.qdf", "result-bw.qdf", "result.qdf"})
        EXPECT_FALSE(std::filesystem::exists(run.m_folder.F_path(name))) << name;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(run.m_folder.F_folder()),
                            std::filesystem::directory_iterator()),
              1)
        << "only the input file";
}

TEST(Passes, OutputsGetHeaveSlotsInOrderAndTheFilesTheirNames)
{
    CScriptedVorna vorna(1);
    CPassRun run;
    run.m_worker.P_setVornaInterface(vorna);
    auto& parameters = run.m_parameters;
    parameters.F_getOutputDataFile().P_setPath(run.m_folder.F_path("result.qdf"));
    // No output: refused before anything is deleted.
    const std::string stale = run.m_folder.F_path("result-fw.qdf");
    {
        std::ofstream(stale) << "an earlier result";
    }
    EXPECT_FALSE(run.m_worker.F_createOutputs(parameters, 100, false));
    EXPECT_EQ(run.m_notifier.F_messages().back(),
              "2 failed to prepare outputs. At least one output should be defined in the parameter file.");
    EXPECT_TRUE(std::filesystem::exists(stale));

    // Six outputs with the heave calculation on, the second without heave: the first four that ask
    // for heave take slots 0 to 3 (the filter's heave points, in the order it got their lever arms),
    // each with a delayed heave buffer; the second and the sixth get none.
    parameters.P_setHeaveRequested(true);
    for (int i = 1; i <= 6; ++i)
    {
        auto* output = parameters.F_addOutput("OUT" + std::to_string(i));
        output->P_setHeave(i != 2);
    }
    parameters.F_getFilterParameters().P_setAlgorithm(
        ::Business_Processing_Ins::CVornaProcessingParameters::s_algorithmBasic);
    ASSERT_TRUE(run.m_worker.F_createOutputs(parameters, 100, false))
        << ::testing::PrintToString(run.m_notifier.F_messages());
    std::vector<std::int32_t> slots;
    for (const auto& output : run.m_worker.F_getPassOutputs())
        slots.push_back(output->F_getHeaveSlot());
    EXPECT_EQ(slots, (std::vector<std::int32_t>{0, 4, 1, 2, 3, 4}));
    EXPECT_TRUE(run.m_worker.F_getSmoothingOutputs().empty());
    std::vector<std::int32_t> buffered;
    for (const auto& [slot, buffers] : run.m_worker.F_getHeaveBuffers())
        if (buffers.m_delayed)
            buffered.push_back(slot);
    EXPECT_EQ(buffered, (std::vector<std::int32_t>{0, 1, 2, 3}));
    // The earlier results stay until the run has ended: a failed or stopped run leaves them, a
    // complete one removes those under its names that it did not write.
    EXPECT_TRUE(std::filesystem::exists(stale));
    run.m_worker.P_deleteRunObjects();
    ASSERT_TRUE(run.m_worker.F_commitResults(false));
    EXPECT_TRUE(std::filesystem::exists(stale));
    ASSERT_TRUE(run.m_worker.F_createOutputs(parameters, 100, false));
    run.m_worker.P_deleteRunObjects();
    ASSERT_TRUE(run.m_worker.F_commitResults(true));
    EXPECT_FALSE(std::filesystem::exists(stale));
}

TEST(Passes, AResultNameThatIsAnInputIsRefusedAndTheInputKept)
{
    for (const bool gnss : {false, true})
    {
        SCOPED_TRACE(gnss ? "an ephemeris file" : "the recording");
        CScriptedVorna vorna(1);
        CPassRun run;
        run.m_worker.P_setVornaInterface(vorna);
        // The output path is the recording itself, whose place the smoothed result would take; or
        // an ephemeris file is named as the options that the GNSS engine writes beside the forward
        // solution ("-fw.conf" beside "-fw.sbf").
        const std::string input = run.m_folder.F_path(gnss ? "result-fw.conf" : "mission.qdf");
        {
            std::ofstream(input) << "recorded data";
        }
        if (gnss)
        {
            auto& parameters = run.m_parameters.F_getGnssProcessingParameters();
            parameters.P_setEnabled(true);
            parameters.P_setRoverPath(run.m_folder.F_path("rover.obs"));
            parameters.F_getEphemerisFilePaths().push_back(input);
        }
        else
        {
            run.m_parameters.F_addInputFile("file01", input, CDateTimeSpan());
        }
        run.m_parameters.F_addOutput("OUT1");
        run.m_parameters.F_getOutputDataFile().P_setPath(gnss ? run.m_folder.F_path("result.qdf") : input);
        EXPECT_FALSE(run.m_worker.F_createOutputs(run.m_parameters, 100, false));
        ASSERT_FALSE(run.m_notifier.F_messages().empty());
        EXPECT_EQ(run.m_notifier.F_messages().back(),
                  "2 the output file " + input + " is the input file " + input + "; nothing is written.");
        std::ifstream kept(input);
        std::string text;
        std::getline(kept, text);
        EXPECT_EQ(text, "recorded data");
    }
}

TEST(Passes, WithGnssTheEngineComputesEachDirectionAndIsHandedBackReady)
{
    // start: the GNSS worker is started before the passes; stopStep: a stop follows that IMU step.
    struct
    {
        const char* name;
        bool start;
        int stopStep;
        bool succeeds;
        std::vector<bool> runs; // the engine's runs, true backwards
        std::size_t steps;
    } const cases[] = {
        {"both passes", true, 0, true, {false, true}, 18},
        {"stopped forwards", true, 4, true, {false}, 4},
        {"stopped backwards", true, 12, true, {false, true}, 12},
        {"worker not ready", false, 0, false, {}, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CScriptedVorna vorna(3);
        CPassRun run;
        run.m_parameters.F_getGnssProcessingParameters().P_setEnabled(true);
        ASSERT_TRUE(run.m_worker.F_gnssEngineIsAvailable());
        // The engine waits for the passes at every epoch it computes.
        run.m_worker.m_gnss->m_mode = Engine_Test::CScriptedEngine::E_untilStop;
        if (c.start)
        {
            ASSERT_TRUE(run.m_worker.F_startGnssWorker(0, true));
        }
        vorna.m_onStep = [&](int step)
        {
            if (step != c.stopStep)
                return;
            // The engine enters each direction on its own thread: the stop is meant to reach a
            // direction already under way, so it waits (bounded) for the engine to be in it.
            for (int wait = 0; wait < 500 && run.m_worker.m_gnss->F_runs().size() < c.runs.size(); ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            run.m_worker.P_requestStop();
        };
        bool aborted = false;
        EXPECT_EQ(run.F_run(vorna, 10, aborted), c.succeeds)
            << ::testing::PrintToString(run.m_notifier.F_messages());
        EXPECT_EQ(aborted, c.stopStep != 0);
        EXPECT_EQ(vorna.m_steps.size(), c.steps);
        EXPECT_EQ(run.m_worker.m_gnss->F_runs(), c.runs);
        if (c.succeeds && c.stopStep == 0)
        {
            // Each direction's positions go beside its result, under a temporary name until the run
            // ends; the engine is idle again.
            const std::string& written = *run.m_worker.m_gnss->F_getOutputFileName();
            EXPECT_NE(written, run.m_folder.F_path("result-bw.sbf"));
            EXPECT_EQ(Platform::CTemporaryFile::F_finalPathOf(written), run.m_folder.F_path("result-bw.sbf"));
            EXPECT_TRUE(run.m_worker.F_getGnssWorker()->F_isReady());
            EXPECT_FALSE(Business_Processing_Gnss::IGnssEngine::F_pvtComputationIsEnabled());
        }
        run.m_worker.P_stopGnssEngine();
        EXPECT_FALSE(run.m_worker.F_getGnssWorker()->F_isEngineStarted());
    }
}

TEST(Passes, ZuptAndFilterChannelsAreWrittenInEachPassAndTheZuptMergedInTheSmoothing)
{
    for (const std::uint16_t cycle : {1, 3})
    {
        SCOPED_TRACE(::testing::Message() << "K " << cycle);
        CScriptedVorna vorna(cycle);
        CPassRun run;
        run.m_worker.m_settingsPath = run.m_folder.F_path("engine.conf.xml");
        std::ofstream(run.m_worker.m_settingsPath)
            << "<?xml version=\"1.0\"?><configuration><general><outputZuptStatus>true</outputZuptStatus>"
               "<outputRdData>true</outputRdData></general></configuration>";
        run.m_worker.InitInstance();
        // Both passes must keep a ZUPT record per cycle for the merge to pair them all.
        ASSERT_TRUE(run.F_run(vorna, 3 * cycle + 1)) << ::testing::PrintToString(run.m_notifier.F_messages());
        const auto& forward = run.m_worker.F_getPassChannels(0);
        EXPECT_NE(forward.m_zuptStatus, nullptr);
        EXPECT_FALSE(forward.m_vorna.m_everySample.empty() && forward.m_vorna.m_perCycle.empty());
        ASSERT_NE(run.m_worker.F_getStatusWriter(), nullptr);
        const CJynBufferedInput* zupt = run.m_worker.F_getStatusWriter()->F_getZuptBuffer();
        ASSERT_NE(zupt, nullptr);
        EXPECT_EQ(zupt->F_getForwardCount(), 3);
        EXPECT_EQ(zupt->F_getBackwardCount(), 3);
        EXPECT_FALSE(run.m_worker.F_getStatusWriter()->F_hasZuptMergeLeft());
    }
}

TEST(Passes, TheHeaveGoesIntoTheSmoothedOutputAfterThePasses)
{
    const std::string delayed = "0     collecting heave data to output 'OUT1'";
    for (const std::int32_t choice : {1, 2})
    {
        SCOPED_TRACE(::testing::Message() << "heave " << choice);
        CScriptedVorna vorna(3);
        CPassRun run;
        run.m_parameters.P_setHeaveRequested(true);
        run.m_heave = choice;
        ASSERT_TRUE(run.F_run(vorna, 11)) << ::testing::PrintToString(run.m_notifier.F_messages());
        ASSERT_EQ(run.m_worker.F_getHeaveBuffers().count(0), 1u);
        // "both" adds the real-time heave buffer and its channel.
        EXPECT_EQ(run.m_worker.F_getHeaveBuffers().at(0).m_realTime != nullptr, choice == 2);
        EXPECT_TRUE(run.m_worker.F_writeHeave(run.m_parameters))
            << ::testing::PrintToString(run.m_notifier.F_messages());
        const auto messages = run.m_notifier.F_messages();
        EXPECT_NE(std::find(messages.begin(), messages.end(), delayed), messages.end())
            << ::testing::PrintToString(messages);
        // "both" hands the real-time heave over to the smoothed file's "-hrt".
        const std::string realTime = "0     integrating real time heave to output 'OUT1'.";
        EXPECT_EQ(std::find(messages.begin(), messages.end(), realTime) != messages.end(), choice == 2)
            << ::testing::PrintToString(messages);
        // The slot's buffers are handed over and freed.
        EXPECT_TRUE(run.m_worker.F_getHeaveBuffers().empty());
    }
}

// A filter that gives a SIGIL position and covariance at every epoch asked.
class CSigilVorna : public CScriptedVorna
{
  public:
    using CScriptedVorna::CScriptedVorna;
    VORNA_Status VORNA_GetPrepareSigilData(VORNA_PrepareSigilData*) override { return VORNA_STATUS_OK; }
    VORNA_Status VORNA_GetAllSigilOutput(VORNA_SensorCode, const double*, const double*,
                                         const VORNA_PrepareSigilData*, double, double, double,
                                         VORNA_SigilOutput* position,
                                         VORNA_SigilCovOutput* covariance) override
    {
        ++m_collections;
        position->valid = 1;
        covariance->valid = 1;
        return VORNA_STATUS_OK;
    }
    int m_collections = 0;
};

TEST(Passes, ACompleteSigilWindowLetsTheGnssEngineGoOnToItsNextEpoch)
{
    using Business_Processing_Gnss::IGnssEngine;
    CSigilVorna vorna(3);
    CPassRun run;
    run.m_parameters.F_getGnssProcessingParameters().P_setEnabled(true);
    ASSERT_TRUE(run.m_worker.F_gnssEngineIsAvailable());
    run.m_worker.m_gnss->m_mode = Engine_Test::CScriptedEngine::E_untilStop;
    ASSERT_TRUE(run.m_worker.F_startGnssWorker(0, true));
    ASSERT_TRUE(run.m_worker.F_prepareSigilCollector(1.0, 10.0));
    // The engine's first epoch, taken and dated as its position reader would, in the forward pass.
    int deliveredDuringPass = 0;
    vorna.m_onStep = [&](int step)
    {
        if (step == 5)
        {
            // The window was handed over at step 2: the engine goes on while the pass runs.
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (run.m_worker.m_gnss->m_delivered == 0 && std::chrono::steady_clock::now() < limit)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            deliveredDuringPass = run.m_worker.m_gnss->m_delivered;
        }
        if (step != 2)
            return;
        EXPECT_EQ(IGnssEngine::F_waitForAvailableComputedPvtData(),
                  Business_Processing_Gnss::E_waitAwaitedEvent);
        IGnssEngine::P_enablePVTcomputation(false);
        IGnssEngine::P_setSigilCalculationStartDate(CProcessingTime(CDateTimeSpan(c_period)));
    };
    ASSERT_TRUE(run.F_run(vorna, 11)) << ::testing::PrintToString(run.m_notifier.F_messages());
    // One window, collected and handed over: the engine's first epoch returned.
    EXPECT_EQ(vorna.m_collections, 1);
    EXPECT_EQ(deliveredDuringPass, 1);
    EXPECT_FALSE(IGnssEngine::F_getSigilCalculationStartDate()->F_isUsable());
    EXPECT_EQ(run.m_worker.F_getSigilCollector().m_currentIndex, 0u);
    run.m_worker.P_stopGnssEngine();
}

} // namespace
