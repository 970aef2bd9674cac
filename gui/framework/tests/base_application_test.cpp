/*
 * Drives the application base class through a subclass that keeps messages and output in memory,
 * fixes the clock and can swap the background threads for simple polling ones. Posted findings are
 * queued and reach the message list or the registered documents only when the event loop runs, so
 * the tests pump events before they look at what was recorded. The fixture builds a fresh
 * application for each test and points its program folder and user folder at one temporary folder.
 * Settings are loaded before InitInstance, and ExitInstance ends the running threads, writes the
 * adaptor library and drops the settings.
 */
#include "business/data_model/adaptor_library.h"
#include "gui/framework/base_application.h"
#include "gui/framework/cormal_ins_config_file.h"
#include "platform/tests/support/temporary_folder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using Application_Base::CBaseApplication;

// A worker that polls its stop request, optionally only after a first stretch of work.
class CPollingThread : public Tools::CThread
{
  public:
    // The counter is held by reference, so it has to outlive the thread.
    CPollingThread(std::atomic<int>& runs, std::chrono::milliseconds deaf) : m_runs(runs), m_deaf(deaf) {}
    // The join belongs in this destructor: Run is overridden here and reads this class's members,
    // which are gone once the destructor body has finished.
    ~CPollingThread() override { P_stopAndJoin(); }
    int Run() override
    {
        // During this first stretch the stop request is not looked at, which imitates a thread
        // busy with one long step.
        std::this_thread::sleep_for(m_deaf);
        while (!F_isStopRequested())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Counted only after the request was seen, so the count tells how many threads came to
        // their regular end.
        ++m_runs;
        return 0;
    }

  private:
    // Atomic because the worker thread increments it while the test's thread may read it.
    std::atomic<int>& m_runs;
    std::chrono::milliseconds m_deaf;
};

class CTestApplication : public CBaseApplication
{
  public:
    CTestApplication(int& argc, char** argv) : CBaseApplication(argc, argv)
    {
        // The text is appended, so several output calls add up to one string that a test can
        // compare in one go.
        m_outputSink = [this](const std::string& text) { m_output += text; };
    }
    using CBaseApplication::P_onMonitorPeriodChanged;
    std::vector<std::string> m_messages;
    std::string m_output;
    // The fixed present for the version check. The dates stored by its test are measured from
    // here: 8 March is two days back, 2 March is eight.
    QDateTime m_now = QDateTime(QDate(2026, 3, 10), QTime(9, 5, 0));
    // Handed over when a thread is created, so a change affects only threads started afterwards.
    std::chrono::milliseconds m_deaf{0};
    std::atomic<int> m_runs{0};
    int m_created = 0;
    bool m_offerThreads = true;
    bool m_realThreads = false;

  protected:
    void P_showMessage(E_messageKind kind, const std::string& text) override
    {
        // Any kind other than a warning gets the "information: " prefix.
        m_messages.push_back((kind == E_messageKind::E_warning ? "warning: " : "information: ") + text);
    }
    // Chooses between three results. Real threads are asked about first, so m_realThreads wins
    // over m_offerThreads, and they are not counted in m_created.
    std::unique_ptr<Tools::CThread> F_createAnalyzerThread(const std::string& path,
                                                           uint32_t interval) override
    {
        if (m_realThreads)
            return CBaseApplication::F_createAnalyzerThread(path, interval);
        // A null result plays the case where no thread can be had; the path must then not count as
        // being analysed.
        if (!m_offerThreads)
            return nullptr;
        ++m_created;
        return std::make_unique<CPollingThread>(m_runs, m_deaf);
    }
    // Ignores both switches and gives a polling thread in every case, so no version check in these
    // tests contacts the address it is given. It shares m_created with the analyzer threads.
    std::unique_ptr<Tools::CThread> F_createVersionCheckerThread(const std::string&, bool) override
    {
        ++m_created;
        return std::make_unique<CPollingThread>(m_runs, m_deaf);
    }
    QDateTime F_getCurrentTime() const override { return m_now; }
};

// Turns each call into one line of text in a single list, so a test can check the order across
// different kinds of event as well as their arguments.
class CRecordingDocument : public Application_Base::IDataFileEventTarget
{
  public:
    std::vector<std::string> m_log;
    void P_onDataFileChanged(const std::string& path, int kind) override
    {
        m_log.push_back("changed " + path + " " + std::to_string(kind));
    }
    void P_onChannelWithData(const std::string& path, const std::string& channel) override
    {
        m_log.push_back("data " + path + " " + channel);
    }
    void P_setChannelTimeRange(const std::string& path, const std::string& channel,
                               const Tools_DateTime::CDateTimeSpan& first,
                               const Tools_DateTime::CDateTimeSpan& last) override
    {
        // The bounds are written in ticks, whole numbers that compare exactly as text: ticks 10
        // and 20 give "range /data/a.qdf IMU 10 20".
        m_log.push_back("range " + path + " " + channel + " " + std::to_string(first.F_getTicks()) + " " +
                        std::to_string(last.F_getTicks()));
    }
    // The two time values are left out of the log; only the path and the channel are recorded.
    void P_onDataFileUtcTime(const std::string& path, const std::string& channel,
                             const Tools_DateTime::CDateTimeSpan&, const Tools_DateTime::CDateTime&) override
    {
        m_log.push_back("utc " + path + " " + channel);
    }
    void P_onDataFileAnalysisEnded(const std::string& path) override { m_log.push_back("ended " + path); }
};

class BaseApplicationTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_folder = m_temporary.F_folder();
        m_application = std::make_unique<CTestApplication>(m_argc, m_argv);
        m_application->P_setProgramFolder(m_folder.string());
        m_application->P_setUserFolder(m_folder.string());
    }
    // The application is destroyed while the temporary folder and the argument arrays are still
    // alive.
    void TearDown() override { m_application.reset(); }

    // A Qt application object keeps using argc and argv after construction, so they are members
    // declared ahead of the application and not locals of SetUp.
    int m_argc = 1;
    // A writable array, since argv is not const. Its 20 characters hold the 19 of the name and the
    // closing zero.
    char m_name[20] = "gui_framework_tests";
    char* m_argv[2] = {m_name, nullptr};
    Test_Support::CTemporaryFolder m_temporary{"gui_application"};
    fs::path m_folder;
    std::unique_ptr<CTestApplication> m_application;
};

TEST_F(BaseApplicationTest, OneEventDrainsItsQueueOldestFirst)
{
    CRecordingDocument document;
    m_application->P_addDocument(&document);
    Tools_DateTime::CDateTimeSpan first;
    Tools_DateTime::CDateTimeSpan last;
    first.P_setTicks(10);
    last.P_setTicks(20);
    // The findings are posted from a second thread, as a background analysis would do, while the
    // test's thread later receives them.
    std::thread analysis(
        [&]
        {
            m_application->P_postAntiChronologicalData("/data/a.qdf", "IMU");
            m_application->P_postAntiChronologicalData("/data/b.qdf", "GPS");
            m_application->P_postChannelWithData("/data/a.qdf", "IMU");
            m_application->P_postChannelTimeRange("/data/a.qdf", "IMU", first, last);
            m_application->P_postUtcSynchronisation("/data/a.qdf", "GPS", first, Tools_DateTime::CDateTime());
            m_application->P_postAnalysisEnded("/data/a.qdf");
        });
    // Joining before the event loop runs means all six posts are waiting when the first of them is
    // handled.
    analysis.join();
    std::vector<std::pair<std::string, int>> monitorEvents = {{"/data/a.qdf", 1}, {"/data/c.qdf", 3}};
    // The source hands out one pending event per call and returns false when none is left. One
    // P_postMonitorEvent is enough for both entries, because the handler keeps asking until it
    // gets false.
    m_application->P_setMonitorEventSource(
        [&](std::string& path, int& kind)
        {
            if (monitorEvents.empty())
                return false;
            path = monitorEvents.front().first;
            kind = monitorEvents.front().second;
            monitorEvents.erase(monitorEvents.begin());
            return true;
        });
    m_application->P_postMonitorEvent();
    QCoreApplication::processEvents();

    // Both findings come from the first anti-chronological event; the second finds nothing left.
    ASSERT_EQ(m_application->m_messages.size(), 2u);
    EXPECT_EQ(
        m_application->m_messages[0],
        "information: Anti chronological data detected in the channel IMU of the file /data/a.qdf.\n\nThe "
        "display and the processing of this dataset could fail.");
    EXPECT_NE(m_application->m_messages[1].find("channel GPS of the file /data/b.qdf"), std::string::npos);
    // The lines stand in the order of posting. The two anti-chronological findings are absent
    // because they went to the message list, and the monitor's kinds 1 and 3 arrive unchanged.
    EXPECT_EQ(document.m_log, (std::vector<std::string>{"data /data/a.qdf IMU", "range /data/a.qdf IMU 10 20",
                                                        "utc /data/a.qdf GPS", "ended /data/a.qdf",
                                                        "changed /data/a.qdf 1", "changed /data/c.qdf 3"}));

    // A document that left receives nothing more.
    m_application->P_removeDocument(&document);
    // Posting without any registered document is allowed; the log stays at its six lines.
    m_application->P_postAnalysisEnded("/data/a.qdf");
    QCoreApplication::processEvents();
    EXPECT_EQ(document.m_log.size(), 6u);
}

// Runs the event loop until the document's log holds the line (or a generous bound passes).
bool F_waitForLine(const CRecordingDocument& document, const std::string& line)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000)
    {
        // Events posted by other threads are delivered here, so a loop that only slept would never
        // see the line. The log is searched after each pass.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (std::find(document.m_log.begin(), document.m_log.end(), line) != document.m_log.end())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Giving up after 20 seconds lets the caller's expectation fail instead of hanging the test
    // run.
    return false;
}

TEST_F(BaseApplicationTest, TheApplicationsOwnThreadsReportToTheDocuments)
{
    CRecordingDocument document;
    m_application->P_addDocument(&document);
    m_application->m_realThreads = true;
    // QDF_FUZZ_CORPUS has to be defined by the build as a string holding the folder of the sample
    // files.
    const std::string corpus = QDF_FUZZ_CORPUS;
    const std::string watched = (m_folder / "watched.qdf").string();
    // The test watches a copy because it deletes the file later on.
    fs::copy_file(corpus + "/single.qdf", watched);

    // The monitor sees the file at its first check and hands the event to the GUI thread.
    m_application->P_onMonitorPeriodChanged(20);
    m_application->P_watchDataFile(watched);
    // The first sighting is reported as kind 0 and the removal as kind 3. Waiting for the first
    // before deleting matters: a file removed too early might never have been seen by the monitor.
    EXPECT_TRUE(F_waitForLine(document, "changed " + watched + " 0"));
    fs::remove(watched);
    EXPECT_TRUE(F_waitForLine(document, "changed " + watched + " 3"));
    m_application->P_unwatchDataFile(watched);

    // The analyzer reads a sound file to its end and says so.
    const std::string analysed = corpus + "/interleaved.qdf";
    m_application->P_startDataFileAnalysis(analysed);
    // Asked before the event loop runs again, so a posted end of the analysis cannot have been
    // handled yet.
    EXPECT_TRUE(m_application->F_hasDataFileAnalysis(analysed));
    EXPECT_TRUE(F_waitForLine(document, "ended " + analysed));
    // The document is a local variable and the application outlives it, so it must be deregistered
    // before the test returns.
    m_application->P_removeDocument(&document);
}

TEST_F(BaseApplicationTest, VersionCheckResultsAndOutputMessages)
{
    // Four results lead to three messages, so one of them is silent.
    for (int result : {0, 1, 2, 3})
        m_application->P_postVersionCheckResult(result);
    QCoreApplication::processEvents();
    ASSERT_EQ(m_application->m_messages.size(), 3u);
    // Searching backwards from position 0 can only match at the start, which makes this a test for
    // the prefix.
    EXPECT_EQ(m_application->m_messages[0].rfind("information: A new version", 0), 0u);
    EXPECT_EQ(m_application->m_messages[1],
              "information: You are using the latest version of this software.");
    EXPECT_EQ(m_application->m_messages[2].rfind("warning: Failed to search for new release", 0), 0u);

    m_application->P_outputToolMessage(0, "a");
    m_application->P_outputEngineMessage(1, "b");
    // The percent sign must come out as it went in, which shows that the text is not taken as a
    // format string.
    m_application->P_outputImporterMessage(2, "c 100%");
    m_application->P_outputExporterMessage(7, "d");
    // The first argument selects the label: 0, 1 and 2 have their own, while 7 falls to UNKNOWN.
    // Labels are padded to nine characters so the texts line up, and each line ends in a carriage
    // return and a line feed.
    EXPECT_EQ(m_application->m_output, "INFO:    a\r\nWARNING: b\r\nERROR:   c 100%\r\nUNKNOWN: d\r\n");
}

TEST_F(BaseApplicationTest, AnalysisThreadsStopByRequestAndAreJoined)
{
    CTestApplication& application = *m_application;
    application.P_startDataFileAnalysis("/data/a.qdf");
    // A second start for a path already under analysis creates no further thread, so m_created
    // stays at 1.
    application.P_startDataFileAnalysis("/data/a.qdf");
    EXPECT_EQ(application.m_created, 1);
    EXPECT_TRUE(application.F_hasDataFileAnalysis("/data/a.qdf"));
    application.P_stopDataFileAnalysis("/data/a.qdf");
    EXPECT_FALSE(application.F_hasDataFileAnalysis("/data/a.qdf"));
    // Read without any waiting: the stop call returns only once the thread has finished its run.
    EXPECT_EQ(application.m_runs, 1);

    // A thread that hears the request only after the wait ran to its end, never killed.
    application.m_deaf = std::chrono::milliseconds(CBaseApplication::c_stopWaitMilliseconds + 200);
    application.P_startDataFileAnalysis("/data/b.qdf");
    application.P_startDataFileAnalysis("/data/c.qdf");
    application.P_stopDataFileAnalysis("/data/b.qdf");
    // Only the thread for b has ended. The one for c got no request and keeps polling, so the
    // count goes from 1 to 2.
    EXPECT_EQ(application.m_runs, 2);
    // The exit stops the analysis still running, here c, and waits for it in the same way, which
    // brings the count to 3.
    EXPECT_EQ(application.ExitInstance(), 0);
    EXPECT_EQ(application.m_runs, 3);
    EXPECT_FALSE(application.F_hasDataFileAnalysis("/data/c.qdf"));

    application.m_offerThreads = false;
    application.P_startDataFileAnalysis("/data/d.qdf");
    EXPECT_FALSE(application.F_hasDataFileAnalysis("/data/d.qdf"));
}

TEST_F(BaseApplicationTest, AutomaticVersionCheckFollowsTheSettings)
{
    CTestApplication& application = *m_application;
    Application_CormalIns_Configuration::CCormalInsConfigFile file;
    application.P_loadSettings(file);
    // A reference into the application's settings, which ExitInstance drops, so it may be used
    // only before the exit.
    auto& checking = *application.F_getSettings()->general->newVersionChecking;

    // Two days before the fixed present: the check is not due yet and no thread is created.
    checking.lastCheckDate->F_setText("2026-03-08T09:05:00");
    application.P_checkVersion("http://127.0.0.1/last", false, true);
    EXPECT_EQ(application.m_created, 0);

    // Eight days before the fixed present, so the check is due and one thread is created.
    checking.lastCheckDate->F_setText("2026-03-02T09:05:00");
    application.P_checkVersion("http://127.0.0.1/last", false, true);
    EXPECT_EQ(application.m_created, 1);
    // Counted once the address answered: a check that could not reach it is tried at the next start.
    EXPECT_EQ(checking.lastCheckDate->F_getText(), "2026-03-02T09:05:00");
    // The post only queues the news; the date is stored when the event is handled, and it is the
    // time given by F_getCurrentTime.
    application.P_postVersionCheckAnswered();
    QCoreApplication::processEvents();
    EXPECT_EQ(checking.lastCheckDate->F_getText(), "2026-03-10T09:05:00");

    // With a check running, a second request does nothing and stores no date.
    checking.lastCheckDate->F_setText("");
    application.P_checkVersion("http://127.0.0.1/last", false, true);
    // The polling thread from the first check ends only on a stop request, so it is still running
    // and blocks both calls, whichever flags they carry.
    application.P_checkVersion("http://127.0.0.1/last", true, false);
    EXPECT_EQ(application.m_created, 1);
    EXPECT_EQ(checking.lastCheckDate->F_getText(), "");
    // The shared document holds what the file object will save.
    EXPECT_EQ(file.F_getRootElement()
                  .F_getFirstChild("general")
                  .F_getFirstChild("newVersionChecking")
                  .F_getFirstChild("lastCheckDate")
                  .F_getText(),
              "");
    EXPECT_EQ(application.ExitInstance(), 0);
}

TEST_F(BaseApplicationTest, SettingsAndAdaptorLibraryAtStartAndExit)
{
    CTestApplication& application = *m_application;
    Application_CormalIns_Configuration::CCormalInsConfigFile file;
    {
        // This object is a second view of the same document. What is set through it stays in file
        // after the block has ended.
        Application_Base_Configuration::CBaseConfigFile base;
        file.F_shareDocument(base);
        base.adaptors->decimalSeparator->F_setText("");
        base.adaptors->processingTime->elapsedTime->precision->F_setUInt(9);
        base.view1D->autoRefresh->F_setBool(false);
        base.view1D->chronogram->color->F_setColor(0xFF102030);
        base.dataFileMonitoring->period->F_setUInt(500);
    }
    application.P_loadSettings(file);
    // The settings have to be loaded first, since the adaptor library and the drawing values
    // checked below are set up from them.
    ASSERT_TRUE(application.InitInstance());
    const Business_Project::CAdaptorLibrary& library = *application.F_getAdaptorLibrary();
    EXPECT_EQ(library.F_getDecimalSeparator(), ".");
    // The precision of 9 reaches the seconds adaptor in full, while the span adaptor stops at 7
    // decimals.
    EXPECT_EQ(library.F_getProcessingTimeAdaptor().F_getSpanAdaptor().F_getDecimals(), 7);
    EXPECT_EQ(library.F_getProcessingTimeAdaptor().F_getSpanAdaptor().F_getSecondsAdaptor().F_getDecimals(),
              9);
    EXPECT_FALSE(application.F_isAutoRefresh());
    // The colour keeps all 32 bits, including the top byte 0xFF.
    EXPECT_EQ(application.F_getDrawingSettings().chronogramColor, 0xFF102030u);
    EXPECT_EQ(application.F_getMonitorPeriod(), 500u);

    // Without a library file the default one serves, and the exit writes the file.
    EXPECT_FALSE(fs::exists(m_folder / "adaptorLibrary.xml"));
    EXPECT_EQ(application.ExitInstance(), 0);
    EXPECT_TRUE(fs::exists(m_folder / "adaptorLibrary.xml"));
    // The settings are gone after the exit, so callers must be ready for a null pointer then.
    EXPECT_EQ(application.F_getSettings(), nullptr);
}

TEST_F(BaseApplicationTest, PathsAgainstTheProgramFolder)
{
    const CTestApplication& application = *m_application;
    // Backslashes count as separators and the step up is resolved: a\..\b.xml becomes b.xml in the
    // program folder.
    EXPECT_EQ(application.F_getAbsolutePath("a\\..\\b.xml"), (m_folder / "b.xml").string());
    EXPECT_EQ(application.F_getAbsolutePath("sub/c.xml"), (m_folder / "sub/c.xml").string());
    // A path that is already absolute comes back as it is, even with its ".." unresolved.
    EXPECT_EQ(application.F_getAbsolutePath("/x/../y.xml"), "/x/../y.xml");
    EXPECT_EQ(application.F_getRelativePath((m_folder / "sub/c.xml").string()), "sub/c.xml");
    // A path outside the program folder is expressed by climbing out of it, so the result starts
    // with "../".
    EXPECT_EQ(application.F_getRelativePath("/elsewhere/d.xml").rfind("../", 0), 0u);
    // A path that is already relative is returned unchanged.
    EXPECT_EQ(application.F_getRelativePath("rel/e.xml"), "rel/e.xml");
}
} // namespace
