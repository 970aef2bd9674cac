// Every program whose output is a FIFO: the reader receives the whole output; with no reader the run
// waits for one until it is stopped, a reader that goes away fails the run with the reason, and a run
// blocked on a reader that reads nothing ends at a stop line, the end of its input or SIGINT. None of
// these ends with exit 0, and each names what the reader received.
#include "platform/tests/support/special_outputs.h"
#include "programs/tests/program_runs.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Programs_Test;

namespace
{

bool F_saysComplete(const std::string& text)
{
    return F_hasLine(text, "message ", "complete.") || F_hasLine(text, "message ", "completed");
}

// The programs whose output is one file a FIFO can stand for (the engine's results are three files).
std::vector<_S_programCase> F_fifoCases()
{
    std::vector<_S_programCase> cases = F_programCases();
    std::erase_if(cases, [](const _S_programCase& c) { return c.m_name == "PelkorIns"; });
    return cases;
}

class FifoOutput : public ::testing::TestWithParam<_S_programCase>
{
  protected:
    void SetUp() override
    {
        GetParam().m_prepare(m_folders.F_run());
        if (HasFatalFailure())
            return;
        ASSERT_EQ(::mkfifo(F_fifo().c_str(), 0600), 0);
    }
    std::string F_fifo() const { return F_join(m_folders.F_run(), GetParam().m_outputs.front()); }
    std::vector<std::string> F_arguments(bool large) const
    {
        return GetParam().m_arguments(m_folders.F_run(), m_folders.F_run(), large);
    }
    // The run ended with a failure that names the FIFO and the reason, and said no completion.
    void P_expectFailure(CRunningChild& run, const std::string& reason) const
    {
        EXPECT_EQ(run.F_finish(), 2) << run.F_text();
        EXPECT_TRUE(F_hasLine(run.F_text(), "message error ", F_fifo() + ": " + reason)) << run.F_text();
        EXPECT_FALSE(F_saysComplete(run.F_text())) << run.F_text();
        EXPECT_TRUE(fs::is_fifo(F_fifo()));
        EXPECT_TRUE(F_partials(m_folders.F_temporary()).empty())
            << ::testing::PrintToString(F_partials(m_folders.F_temporary()));
    }

    CRunFolders m_folders{"fifo_output"};
};

TEST_P(FifoOutput, TheReaderReceivesTheWholeOutput)
{
    Platform_Test::CFifoReader reader(F_fifo());
    CRunningChild run(F_arguments(false));
    EXPECT_EQ(run.F_finish(), 0) << run.F_text();
    const std::string received = reader.F_finish();
    EXPECT_FALSE(received.empty());
    // The same bytes as a run into a plain file (the importers' and decoder's files hold their date
    // and their own name, so their sizes are compared).
    fs::remove(F_fifo());
    CRunningChild plain(F_arguments(false));
    ASSERT_EQ(plain.F_finish(), 0) << plain.F_text();
    EXPECT_EQ(received.size(), fs::file_size(F_fifo()));
}

TEST_P(FifoOutput, WithNoReaderWaitsUntilStopped)
{
    CRunningChild run(F_arguments(false));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_TRUE(run.F_isRunning()) << run.F_text();
    run.P_sendLine("stop");
    P_expectFailure(run, "stopped while no process read the pipe");
}

// A run killed while it waits leaves its output in the temporary folder: the next run removes it.
TEST_P(FifoOutput, AKilledRunsOutputGoesWithTheNextRun)
{
    {
        CRunningChild killed(F_arguments(false));
        std::this_thread::sleep_for(std::chrono::seconds(1));
        ASSERT_TRUE(killed.F_isRunning()) << killed.F_text();
        killed.P_kill();
        EXPECT_EQ(killed.F_finish(), 128 + SIGKILL);
    }
    EXPECT_FALSE(F_partials(m_folders.F_temporary()).empty());
    Platform_Test::CFifoReader reader(F_fifo());
    CRunningChild next(F_arguments(false));
    EXPECT_EQ(next.F_finish(), 0) << next.F_text();
    EXPECT_FALSE(reader.F_finish().empty());
    EXPECT_NE(next.F_text().find("temporary files left by interrupted runs were removed"), std::string::npos)
        << next.F_text();
    EXPECT_TRUE(F_partials(m_folders.F_temporary()).empty())
        << ::testing::PrintToString(F_partials(m_folders.F_temporary()));
}

TEST_P(FifoOutput, AReaderThatGoesAwayFailsTheRun)
{
    const int reader = ::open(F_fifo().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    CRunningChild run(F_arguments(true));
    pollfd ready = {reader, POLLIN, 0};
    EXPECT_EQ(::poll(&ready, 1, 120000), 1) << "the copy into the pipe never began";
    char some[1000];
    EXPECT_GT(::read(reader, some, sizeof some), 0);
    ::close(reader);
    P_expectFailure(run, "the pipe's reader went away after receiving ");
}

// The reader opens the FIFO and reads nothing: the run fills the pipe and waits on it until it is
// stopped in each of the ways its users stop it.
TEST_P(FifoOutput, ABlockedRunEndsWhenStopped)
{
    for (int stop = 0; stop < 3; ++stop)
    {
        SCOPED_TRACE(stop);
        const int reader = ::open(F_fifo().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        CRunningChild run(F_arguments(true));
        pollfd ready = {reader, POLLIN, 0};
        EXPECT_EQ(::poll(&ready, 1, 120000), 1) << "the copy into the pipe never began";
        if (stop == 0)
            run.P_sendLine("stop");
        else if (stop == 1)
            run.P_closeInput();
        else
            run.P_interrupt();
        P_expectFailure(run, "stopped while the pipe's reader had received ");
        ::close(reader);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, FifoOutput, ::testing::ValuesIn(F_fifoCases()),
                         [](const ::testing::TestParamInfo<_S_programCase>& info)
                         { return info.param.m_name; });

} // namespace
