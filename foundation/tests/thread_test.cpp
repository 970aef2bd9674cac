#include "foundation/thread.h"

#include "platform/event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace
{

// Runs until released through its own event, which P_requestStop sets.
class CLoopThread : public Tools::CThread
{
  public:
    ~CLoopThread() override { P_stopAndJoin(); }

    int Run() override
    {
        ++m_runs;
        m_started.P_set();
        m_release.P_wait();
        m_release.P_reset();
        return m_runs * 10;
    }

    Platform::CEvent m_started{false};
    Platform::CEvent m_release;
    std::atomic<int> m_runs{0};
    std::atomic<int> m_stopRequests{0};

  protected:
    void P_requestStop() override
    {
        ++m_stopRequests;
        m_release.P_set();
    }
};

// Polls the base stop flag only.
class CPollingThread : public Tools::CThread
{
  public:
    ~CPollingThread() override { P_stopAndJoin(); }

    int Run() override
    {
        while (!F_isStopRequested())
        {
            std::this_thread::sleep_for(1ms);
        }
        return 7;
    }
};

class CFailingInitThread : public Tools::CThread
{
  public:
    bool InitInstance() override { return false; }
    int Run() override
    {
        m_ran = true;
        return 3;
    }
    std::atomic<bool> m_ran{false};
};

class CThrowingThread : public Tools::CThread
{
  public:
    int Run() override { throw std::runtime_error("boom"); }
};

// Throws from the step it is told, and keeps the report instead of writing it to the standard error.
class CReportingThread : public Tools::CThread
{
  public:
    enum E_throw
    {
        E_none,
        E_fromInit,
        E_fromRun,
        E_notAnException
    };
    explicit CReportingThread(E_throw where) : m_where(where) {}
    ~CReportingThread() override { P_stopAndJoin(); }

    bool InitInstance() override
    {
        if (m_where == E_fromInit)
            throw std::invalid_argument("no settings file");
        return true;
    }
    int Run() override
    {
        if (m_where == E_fromRun)
            throw std::runtime_error("disk full");
        if (m_where == E_notAnException)
            throw 42;
        return 5;
    }

    E_throw m_where;
    std::vector<std::string> m_reports;

  protected:
    void P_onException(const std::string& text) override { m_reports.push_back(text); }
};

} // namespace

TEST(Thread, StartRestartAndStop)
{
    CLoopThread thread;
    EXPECT_TRUE(thread.F_stop()); // never started
    EXPECT_EQ(thread.m_stopRequests, 0);
    EXPECT_FALSE(thread.F_isRunning());

    ASSERT_TRUE(thread.F_start());
    ASSERT_TRUE(thread.m_started.F_wait(5s));
    EXPECT_TRUE(thread.F_isRunning());
    EXPECT_EQ(thread.F_getExitCode(), Tools::CThread::STILL_RUNNING);
    EXPECT_FALSE(thread.F_start()); // still running: left as it is
    EXPECT_EQ(thread.m_runs, 1);

    ASSERT_TRUE(thread.F_stopAndWait(5s));
    EXPECT_GE(thread.m_stopRequests, 1);
    EXPECT_FALSE(thread.F_isRunning());
    EXPECT_EQ(thread.F_getExitCode(), 10);

    // An ended thread starts again with the same object.
    ASSERT_TRUE(thread.F_start());
    ASSERT_TRUE(thread.m_started.F_wait(5s));
    EXPECT_EQ(thread.m_runs, 2);
    ASSERT_TRUE(thread.F_stopAndWait(5s));
    EXPECT_EQ(thread.F_getExitCode(), 20);
}

TEST(Thread, BaseRunsAndEnds)
{
    Tools::CThread thread;
    ASSERT_TRUE(thread.F_start());
    ASSERT_TRUE(thread.F_stopAndWait(5s));
    EXPECT_EQ(thread.F_getExitCode(), 0);
}

TEST(Thread, ExitCodesOfFailures)
{
    CFailingInitThread failing;
    ASSERT_TRUE(failing.F_start());
    ASSERT_TRUE(failing.F_stopAndWait(5s));
    EXPECT_FALSE(failing.m_ran);
    EXPECT_EQ(failing.F_getExitCode(), -1);

    CThrowingThread throwing;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(throwing.F_start());
    ASSERT_TRUE(throwing.F_stopAndWait(5s));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "worker thread ended by an exception: boom\n");
    EXPECT_EQ(throwing.F_getExitCode(), -1);
    EXPECT_EQ(throwing.F_getExceptionText(), "boom");
}

TEST(Thread, EscapedExceptionIsReportedWithItsTextAndForgottenByTheNextRun)
{
    const struct
    {
        CReportingThread::E_throw where;
        const char* text;
    } cases[] = {
        {CReportingThread::E_fromInit, "no settings file"},
        {CReportingThread::E_fromRun, "disk full"},
        {CReportingThread::E_notAnException, "exception of unknown type"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        CReportingThread thread(c.where);
        ASSERT_TRUE(thread.F_start());
        ASSERT_TRUE(thread.F_stopAndWait(5s));
        EXPECT_EQ(thread.F_getExitCode(), -1);
        EXPECT_EQ(thread.F_getExceptionText(), c.text);
        EXPECT_EQ(thread.m_reports, std::vector<std::string>{c.text});

        thread.m_where = CReportingThread::E_none;
        ASSERT_TRUE(thread.F_start());
        ASSERT_TRUE(thread.F_stopAndWait(5s));
        EXPECT_EQ(thread.F_getExitCode(), 5);
        EXPECT_EQ(thread.F_getExceptionText(), "");
        EXPECT_EQ(thread.m_reports.size(), 1u);
    }
}

TEST(Thread, TerminateRecordsExitCodeOne)
{
    CLoopThread thread;
    ASSERT_TRUE(thread.F_start());
    ASSERT_TRUE(thread.m_started.F_wait(5s));
    thread.P_terminate();
    EXPECT_FALSE(thread.F_isRunning());
    EXPECT_EQ(thread.F_getExitCode(), 1);
    EXPECT_TRUE(thread.F_stop());

    // Terminating an ended thread keeps its own exit code.
    Tools::CThread ended;
    ASSERT_TRUE(ended.F_start());
    while (ended.F_isRunning())
    {
        std::this_thread::sleep_for(1ms);
    }
    ended.P_terminate();
    EXPECT_EQ(ended.F_getExitCode(), 0);
}

TEST(Thread, DestructorStopsAndJoins)
{
    auto polling = std::make_unique<CPollingThread>();
    ASSERT_TRUE(polling->F_start());
    polling.reset(); // must return: the stop flag ends the loop

    auto base = std::make_unique<Tools::CThread>();
    ASSERT_TRUE(base->F_start());
    base.reset(); // the base destructor joins

    auto loop = std::make_unique<CLoopThread>();
    ASSERT_TRUE(loop->F_start());
    ASSERT_TRUE(loop->m_started.F_wait(5s));
    loop.reset(); // the derived destructor wakes its own loop
    SUCCEED();
}

TEST(Thread, StopFlagClearedOnRestart)
{
    CPollingThread thread;
    ASSERT_TRUE(thread.F_start());
    ASSERT_TRUE(thread.F_stopAndWait(5s));
    EXPECT_EQ(thread.F_getExitCode(), 7);
    ASSERT_TRUE(thread.F_start());
    std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(thread.F_isRunning()); // a new run does not see the old request
    ASSERT_TRUE(thread.F_stopAndWait(5s));
}
