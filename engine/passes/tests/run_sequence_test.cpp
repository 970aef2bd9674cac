// The worker's run in process: its order, the messages of the run, the stop and the clean-up.
#include "engine/passes/pelkor_ins_worker_thread.h"
#include "engine/shell/pelkor_ins_app.h"
#include "engine/shell/pelkor_ins_manager.h"
#include "engine/tests/engine_test_support.h"
#include "parameters/ins.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

using namespace Application_PelkorIns;
using Engine_Test::CRecordingNotifier;
using Events = std::vector<std::string>;

namespace
{

// Runs the engine's job sequence inside the test process with most steps replaced by stubs, then
// compares messages, progress, clean-up count and result. The manager gets its worker from a
// factory, and the fixture keeps a pointer to it so that a test can set the worker's fields. Those
// fields are plain values read by the run, so they must be set before F_start. F_run then does the
// whole cycle of inputs, start, wait and stop; the tests that need a pass in progress set
// m_longPass and drive the manager themselves.
const std::string c_data = TEST_DATA_DIR;

// A worker whose later steps succeed unless a test says otherwise; a settings file of the test's
// own.
class CTestWorker : public CPelkorInsWorkerThread
{
  public:
    using CPelkorInsWorkerThread::CPelkorInsWorkerThread;
    using CPelkorInsWorkerThread::F_getSmoothingInput;
    // The run calls the overrides of this class and reads its fields, so it has to end here. Left
    // to the base destructor, the join would come after those fields are gone and the virtual
    // calls no longer reach this class.
    ~CTestWorker() override { P_stopAndJoin(); }

    // Names a file that does not exist, so a run takes no setting from the machine it is tested on
    // unless a test writes its own file with F_settings.
    std::string m_settingsPath = "/nonexistent/engine-test.conf.xml";
    bool m_realChecks = false; // the parameter check and the inputs as they are built
    bool m_longPass = false;   // the forward pass waits for the stop
    int64_t m_lastImuSeconds = 600;
    // An equipment with a default ZUPT status.
    int32_t m_equipment = 13;
    // The system type the filter runs with (0 "default").
    int32_t m_system = 0;
    // Atomic because the run and the test may touch it from different threads.
    std::atomic<int> m_deleteCount{0};
    Tools_DateTime::CDateTime m_outputOrigin;
    bool m_outputOriginGiven = false;

  protected:
    std::string F_getSettingsPath() const override { return m_settingsPath; }
    // Accepts the job unseen by default, so that a job can run although its input files do not
    // exist; m_realChecks brings back the base behaviour here and in F_openInputFiles together.
    bool F_checkParameters(TParameters& parameters) override
    {
        return m_realChecks ? CPelkorInsWorkerThread::F_checkParameters(parameters) : true;
    }
    bool F_openInputFiles(TParameters& parameters) override
    {
        return m_realChecks ? CPelkorInsWorkerThread::F_openInputFiles(parameters) : true;
    }
    bool F_createReaders(TParameters&) override { return true; }
    bool F_searchUtcSynchronisation(TParameters&, bool&) override { return true; }
    bool F_createSensorAdapters(TParameters&) override { return true; }
    // Leaves the second equipment output untouched. The frequency set here is the one that shows
    // up as "(100 Hz)" in the start message.
    bool F_detectImuFrequency(TParameters&, int32_t& equipmentType, int32_t&, uint32_t& frequency) override
    {
        equipmentType = m_equipment;
        frequency = 100;
        return true;
    }
    bool F_checkVornaVersion() override { return true; }
    bool F_initializeVorna(TParameters&, int32_t&, int32_t, int32_t, uint32_t, int32_t& systemType) override
    {
        systemType = m_system;
        return true;
    }
    // The recording starts at 0, so m_lastImuSeconds alone sets its length: 600 gives a period of
    // ten minutes, 0 gives an empty one.
    bool F_readFirstImuTime(Business_Processing::CProcessingTime& time) override
    {
        time = Business_Processing::CProcessingTime(Tools_DateTime::CDateTimeSpan(0));
        return true;
    }
    bool F_readLastImuTime(Business_Processing::CProcessingTime& time) override
    {
        // Spans count ticks of 100 ns, ten million to the second: 600 s become 6,000,000,000
        // ticks, which needs the 64-bit product.
        time = Business_Processing::CProcessingTime(
            Tools_DateTime::CDateTimeSpan(m_lastImuSeconds * 10000000LL));
        return true;
    }
    // Creates no file. It copies the origin that the run has put into the output's parameters by
    // this step, so that a test can still compare it after the run.
    bool F_createOutputs(TParameters& parameters, uint32_t, bool) override
    {
        m_outputOrigin = parameters.F_getOutputDataFile().F_getUtcOrigin();
        m_outputOriginGiven = parameters.F_getOutputDataFile().F_isUtcOriginGiven();
        return true;
    }
    bool F_runForwardPass(TParameters&, int32_t, int32_t, bool& aborted,
                          const Business_Processing::CProcessingTime&,
                          const Business_Processing::CProcessingTime&) override
    {
        // Sent before the loop, so a test that waits for this message knows that the pass has
        // begun and, with m_longPass, that it is being held.
        P_sendMessage(E_info, 203);
        // Has no time limit of its own: with m_longPass set, nothing but a stop ends the pass.
        while (m_longPass)
        {
            if (F_isStopSignalled())
            {
                // A stopped pass still returns true. The flag is what tells the caller that it was
                // cut short rather than failed.
                aborted = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    bool F_writeHeave(TParameters&) override { return true; }
    // Counts the call in place of the real clean-up; F_run expects exactly one per run, whether
    // the run succeeded or failed.
    void P_deleteRunObjects() override { ++m_deleteCount; }
};

class RunSequence : public ::testing::Test
{
  protected:
    RunSequence()
        : m_manager(m_notifier,
                    [this](CPelkorInsManager::TNotification& notifier, CPelkorInsManager* manager)
                    {
                        // The manager owns the worker, m_worker merely observes it. The tests
                        // write to m_worker before they start a run, so they rely on the worker
                        // being created along with the manager.
                        auto worker = std::make_unique<CTestWorker>(notifier, manager);
                        m_worker = worker.get();
                        return worker;
                    })
    {
    }
    ~RunSequence() override
    {
        // This body runs before the members are destroyed, so the manager and its worker still
        // exist while the files are removed.
        for (const std::string& path : m_files)
            std::remove(path.c_str());
    }

    // The job's output in the test's own folder: the run locks its output's name, and the jobs'
    // "./result.qdf" would be one file for every test run at once.
    TPathOverrides F_ownOutput(TPathOverrides files = {}) const
    {
        // With unique keys, emplace keeps an entry that is already there: a test that passes its
        // own "output" path runs with that path, the others get result.qdf.
        files.emplace("output", m_folder.F_path("result.qdf"));
        return files;
    }

    // Runs the job to its end and answers its messages.
    Events F_run(const std::string& job, const TPathOverrides& files = {})
    {
        m_manager.P_setRunInputs(job, F_ownOutput(files), {}, "");
        m_manager.F_start();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Polls until the run ends, for 20 seconds at most, so a run that hangs fails the test
        // instead of blocking it.
        while (!m_worker->F_hasRunEnded() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // A non-fatal check, because the fatal ASSERT forms cannot be used in a function that
        // returns a value. After a timeout the stop below is therefore still made.
        EXPECT_TRUE(m_worker->F_hasRunEnded());
        // Stopped twice on purpose: the second call must neither repeat the clean-up nor report
        // progress again, which the next two checks would show.
        m_manager.F_stop();
        m_manager.F_stop();
        // Progress is reported once, as 100, for failed runs too, since their tests also come
        // through here.
        EXPECT_EQ(m_notifier.F_progress(), std::vector<float>{100.0F});
        EXPECT_EQ(m_worker->m_deleteCount.load(), 1);
        return m_notifier.F_messages();
    }

    std::string F_settings(const std::string& release)
    {
        // The process number in the name keeps test processes running side by side from
        // overwriting each other's file. Within one process a second call replaces the first file.
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("engine-run-" + std::to_string(::getpid()) + ".conf.xml"))
                                     .string();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a run can read it. The release name goes in unescaped and must hold no
        // XML special characters.
        std::ofstream(path) << "<configuration><general><vornaLibrary><release>" << release
                            << "</release></vornaLibrary></general></configuration>";
        m_files.push_back(path);
        return path;
    }

    Test_Support::CTemporaryFolder m_folder;
    CRecordingNotifier m_notifier;
    // Must stay declared before m_manager: members are initialised in this order, and the null set
    // here would otherwise overwrite the pointer stored by the factory.
    CTestWorker* m_worker = nullptr;
    CPelkorInsManager m_manager;
    std::vector<std::string> m_files;
};

// The messages with the variable parts of 28, 29 and 30 cut off.
Events F_shapes(const Events& messages)
{
    Events shapes;
    for (const std::string& message : messages)
    {
        // Keeps the matched beginning and replaces the rest: "0 processing completed in 00:00:00"
        // becomes "0 processing completed in ...". A message that matches none of the three comes
        // back unchanged. Being static, the expression is compiled once.
        static const std::regex variable(
            "^(0 starting processing \\(\\d+ Hz\\) at |0 processing completed in |"
            "0 processing aborted after ).*$");
        shapes.push_back(std::regex_replace(message, variable, "$1..."));
    }
    return shapes;
}

} // namespace

TEST_F(RunSequence, SuccessfulRunReportsStartAndCompletion)
{
    const Events messages = F_run(c_data + "/job.xml");
    EXPECT_EQ(F_shapes(messages),
              (Events{"0 starting processing (100 Hz) at ...", "0     performing forward pass...",
                      "0 processing completed in ..."}));
    // Fatal, since the messages are indexed below.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_TRUE(
        std::regex_match(messages[0], std::regex("0 starting processing \\(100 Hz\\) at "
                                                 "\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\\.\\.\\.")))
        << messages[0];
    // The replaced steps take almost no time, so the duration prints as zero. A slow step added to
    // CTestWorker would break this exact comparison.
    EXPECT_EQ(messages[2], "0 processing completed in 00:00:00");
    EXPECT_EQ(m_worker->F_getRunResult(), E_runResult::succeeded);
    EXPECT_EQ(m_worker->F_getReleaseLibraryName(), "libvorna.so");
    EXPECT_EQ(m_worker->F_getDebugLibraryName(), "libvornad.so");
}

TEST_F(RunSequence, OptimizedRunKeepsItsSmoothingStoreForThePasses)
{
    const Events messages = F_run(c_data + "/job_optimized.xml");
    // The store is made before the passes and kept by the worker; the run then stops at the first step
    // it lacks after the passes.
    ASSERT_NE(m_worker->F_getSmoothingInput(), nullptr);
    // No slot is filled because the replaced forward pass never writes to the store.
    EXPECT_EQ(m_worker->F_getSmoothingInput()->F_getForwardSlotCount(), 0);
    for (const std::string& message : messages)
        EXPECT_EQ(message.find("smoothing data files"), std::string::npos) << message;
    EXPECT_EQ(F_shapes(messages)[1], "0     performing forward pass...");
}

TEST_F(RunSequence, OutputFileTakesTheImuFileOriginWithItsOffset)
{
    F_run(c_data + "/job_file_origin.xml");
    Tools_DateTime::CDateTime expected;
    expected.P_setDateTime(2024, 3, 4, 23, 59, 58, 5000000);
    EXPECT_EQ(m_worker->m_outputOrigin, expected);
    EXPECT_TRUE(m_worker->m_outputOriginGiven);
}

TEST_F(RunSequence, OutputFileOriginStaysUnknownWithoutOne)
{
    F_run(c_data + "/job.xml");
    EXPECT_FALSE(m_worker->m_outputOrigin.F_isValid());
    EXPECT_FALSE(m_worker->m_outputOriginGiven);
}

TEST_F(RunSequence, FileThatNoReaderAcceptsGivesMessage3AndTheSchemaReport)
{
    const Events messages = F_run(c_data + "/missing_job.xml");
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[0], "2 failed to load the parameter file.");
    // Searching backwards from position 0 can match nowhere but at the start, so this is a test
    // for the prefix.
    for (std::size_t n = 1; n < messages.size(); ++n)
        EXPECT_EQ(messages[n].rfind("2 failed to validate the parameter file: ", 0), 0u) << messages[n];
    EXPECT_EQ(m_worker->F_getRunResult(), E_runResult::failed);
}

TEST_F(RunSequence, SchemaReportListsEveryErrorOnOneLineEach)
{
    const Events messages = F_run(c_data + "/not_a_job.xml");
    ASSERT_FALSE(messages.empty());
    // Other messages may come before the load failure, so its place is searched for rather than
    // assumed to be the first.
    const auto loadFailed =
        std::find(messages.begin(), messages.end(), "2 failed to load the parameter file.");
    ASSERT_NE(loadFailed, messages.end());
    // At least one schema error has to follow, otherwise the loop below would check nothing and
    // pass.
    ASSERT_NE(loadFailed + 1, messages.end());
    for (auto message = loadFailed + 1; message != messages.end(); ++message)
    {
        EXPECT_EQ(message->rfind("2 failed to validate the parameter file: ", 0), 0u) << *message;
        EXPECT_EQ(message->find_first_of("\r\n"), std::string::npos);
    }
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                            [](const std::string& m) { return m.find("processing") == 0; }),
              0);
}

TEST_F(RunSequence, LibraryThatDoesNotLoadStopsBeforeTheParameters)
{
    m_worker->m_settingsPath = F_settings("/nonexistent/libvorna.so");
    // The job file is missing as well, yet the library failure is the sole message: the run ended
    // before it tried to load the parameters.
    EXPECT_EQ(F_run(c_data + "/missing_job.xml"),
              (Events{"2 failed to load the VORNA library '/nonexistent/libvorna.so'."}));
    EXPECT_EQ(m_worker->F_getRunResult(), E_runResult::failed);
}

TEST_F(RunSequence, LibraryThatLoadsButIsNotTheFilterLibraryIsRefused)
{
    // The C maths library can be loaded on the system but has none of the filter's functions, so
    // loading alone is not enough; the message is the same as for a file that is absent.
    m_worker->m_settingsPath = F_settings("libm.so.6");
    EXPECT_EQ(F_run(c_data + "/job.xml"), (Events{"2 failed to load the VORNA library 'libm.so.6'."}));
}

TEST_F(RunSequence, MissingInputFileEndsTheRunAfterTheParameterCheck)
{
    // Brings in the real parameter check and the real opening of inputs. The single message
    // expected below shows that the check passed silently and that the run ended before announcing
    // its start.
    m_worker->m_realChecks = true;
    const Events messages = F_run(c_data + "/job.xml");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              "2 failed to open input file: " + c_data + "/mission.qdf: No such file or directory.");
    EXPECT_EQ(m_worker->F_getRunResult(), E_runResult::failed);
}

TEST_F(RunSequence, UnknownFileIdentifierWarnsAndTheRunGoesOn)
{
    const Events messages =
        F_run(c_data + "/job.xml",
              {{"nowhere", "/tmp/x.qdf"}, {"output", m_folder.F_path("out.qdf")}, {"file01", "/tmp/in.qdf"}});
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0], "1 the file identifier nowhere specified on the command line is not defined into "
                           "the parameters file.");
    // The first character of a message is its severity: 0 information, 1 warning, 2 error. A count
    // of one means that "output" and "file01" were accepted without a warning.
    EXPECT_EQ(
        std::count_if(messages.begin(), messages.end(), [](const std::string& m) { return m[0] == '1'; }), 1);
    EXPECT_EQ(F_shapes(messages).back(), "0 processing completed in ...");
}

TEST_F(RunSequence, OptionsThatChangeNothingOfTheRunAreReportedWhereTheyAreMet)
{
    // The out-of-straightness option, an output that will stay empty and an equipment without a
    // default ZUPT status: told, and the run goes on.
    std::string job;
    {
        std::ifstream in(c_data + "/job.xml");
        job.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The 25 characters are the exact length of outOfStraightness="false": 17 for the name, 8 for
    // the equals sign and the quoted value. If the job no longer holds this text, find returns
    // npos and replace throws.
    job.replace(job.find("outOfStraightness=\"false\""), 25, "outOfStraightness=\"true\"");
    // A length of 0 makes this an insertion: the extra output goes in front of the advanced
    // parameters and nothing is removed.
    job.replace(job.find("  <advancedParameters/>"), 0,
                "  <output label=\"nav\"><leverArm xv1=\"0\" xv2=\"0\" xv3=\"0\"/>"
                "<misalignment heading=\"0\" roll=\"0\" pitch=\"0\"/></output>\n");
    const std::string path =
        (std::filesystem::temp_directory_path() / ("engine-options-" + std::to_string(::getpid()) + ".xml"))
            .string();
    std::ofstream(path) << job;
    m_files.push_back(path);
    m_worker->m_equipment = 7;
    EXPECT_EQ(
        F_shapes(F_run(path)),
        (Events{"1 the output 'nav' has no output rate and no synchronized output: it will hold no "
                "navigation packet.",
                "0 outOfStraightness option is enabled",
                "1 the equipment " + PelkorIns::Business_Inertial::CIns::F_getEquipmentTypeKeyword(7) +
                    " has no default ZUPT mode for the system 'default': outside the ZUPT periods of the "
                    "job, the run applies no ZUPT mode.",
                "0 starting processing (100 Hz) at ...", "0     performing forward pass...",
                "0 processing completed in ..."}));
}

TEST_F(RunSequence, AnEquipmentWithoutDefaultZuptIsNotToldOnAShip)
{
    // On a ship no equipment has a ZUPT by default: the missing entry changes nothing of the run.
    m_worker->m_equipment = 7;
    // The same equipment gets the ZUPT warning with system 0 in the test above; with system 1 the
    // warning has to be absent.
    m_worker->m_system = 1;
    EXPECT_EQ(F_shapes(F_run(c_data + "/job.xml")),
              (Events{"0 starting processing (100 Hz) at ...", "0     performing forward pass...",
                      "0 processing completed in ..."}));
}

TEST_F(RunSequence, ReversedProcessingPeriodEndsTheRunBeforeAnyPass)
{
    // First and last time are then both 0. An end equal to the start is already refused, and the
    // forward pass message must be missing between the start and the abort.
    m_worker->m_lastImuSeconds = 0;
    EXPECT_EQ(
        F_shapes(F_run(c_data + "/job.xml")),
        (Events{"0 starting processing (100 Hz) at ...",
                "2 the processing period is not consistent. The end time should be strictly greater than the "
                "begin time.",
                "0 processing aborted after ..."}));
    EXPECT_EQ(m_worker->F_getRunResult(), E_runResult::failed);
}

TEST_F(RunSequence, BackwardStartIsNeverReportedAsSuccess)
{
    EXPECT_EQ(
        F_shapes(F_run(c_data + "/job_backward.xml")),
        (Events{"0 starting processing (100 Hz) at ...",
                "2 feature not implemented: start processing from end", "0 processing aborted after ..."}));
    // A failure and a stop both print "processing aborted after"; the run result is what tells
    // them apart.
    EXPECT_EQ(m_worker->F_getRunResult(), E_runResult::failed);
}

TEST_F(RunSequence, StopDuringThePassEndsTheRunAsStopped)
{
    m_worker->m_longPass = true;
    // F_run cannot be used here, as it would wait for an end that this pass does not reach by
    // itself.
    m_manager.P_setRunInputs(c_data + "/job.xml", F_ownOutput(), {}, "");
    m_manager.F_start();
    // Without this wait the stop could arrive before the pass, and the expected messages would
    // differ.
    ASSERT_TRUE(m_notifier.F_waitForMessage("0     performing forward pass..."));
    m_manager.F_stop();
    // The stop returns once the run has ended.
    EXPECT_TRUE(m_worker->F_hasRunEnded());
    EXPECT_EQ(m_worker->F_getRunResult(), E_runResult::stopped);
    EXPECT_EQ(F_shapes(m_notifier.F_messages()),
              (Events{"0 starting processing (100 Hz) at ...", "0     performing forward pass...",
                      "0 processing aborted after ...",
                      "1 the processing of " + c_data +
                          "/job.xml was stopped: its results were not written, the earlier ones are as they "
                          "were."}));
    EXPECT_EQ(m_notifier.F_progress(), std::vector<float>{100.0F});
    // A stop after the end returns at once.
    const auto before = std::chrono::steady_clock::now();
    m_manager.F_stop();
    m_manager.F_stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
}

TEST_F(RunSequence, StartWhileRunningDoesNothing)
{
    m_worker->m_longPass = true;
    m_manager.P_setRunInputs(c_data + "/job.xml", F_ownOutput(), {}, "");
    m_manager.F_start();
    ASSERT_TRUE(m_notifier.F_waitForMessage("0     performing forward pass..."));
    // The held pass guarantees that the first run is still going at this call, so a second start
    // message could come from nothing else.
    m_manager.F_start();
    m_manager.F_stop();
    // Read after the stop, when the run has ended and can add no more messages.
    const Events messages = m_notifier.F_messages();
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                            [](const std::string& m) { return m.find("0 starting processing") == 0; }),
              1);
}

TEST(RunManager, StopWithoutARunReturnsAtOnceAndCtrlCIsHandled)
{
    // Declared outside the inner block so that it outlives the manager, which refers to it, and
    // can still be checked at the end.
    CRecordingNotifier notifier;
    {
        CPelkorInsManager manager(notifier);
        EXPECT_EQ(CPelkorInsManager::F_getRegistered(), &manager);
        EXPECT_EQ(manager.F_stop(), 0);
        // The handler is a free function that takes no manager. It accepts event 0, Ctrl+C, while
        // a manager is registered, and declines event 1 even then.
        EXPECT_TRUE(F_consoleCtrlHandler(0));
        EXPECT_FALSE(F_consoleCtrlHandler(1));
        EXPECT_EQ(manager.F_getRunResult(), E_runResult::none);
    }
    // The manager's destructor has to clear the registration; a pointer left behind would lead the
    // handler to a destroyed object.
    EXPECT_EQ(CPelkorInsManager::F_getRegistered(), nullptr);
    EXPECT_FALSE(F_consoleCtrlHandler(0));
    EXPECT_TRUE(notifier.F_messages().empty());
}
