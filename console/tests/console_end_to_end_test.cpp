// The console framework and the GUI side of the line protocol together: the test program runs as a
// real child over real pipes, driven as the GUI drives a tool.
#include "console/tests/captured_console.h"
#include "foundation/process.h"
#include "foundation/process_exporter.h"
#include "foundation/process_pipe.h"
#include "foundation/tests/process_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <mutex>
#include <thread>
#include <unistd.h>

using namespace Communication_Process;
using namespace std::chrono_literals;
using Events = std::vector<std::string>;

namespace
{

const std::string c_program = CONSOLE_TEST_PROGRAM;

using CRecorder = Process_Test::CRecorder<Communication_Interface::IExporterNotification>;
using Process_Test::P_expectEnd;

// Collects the child's standard error too.
class CTestProcess : public CProcessExporter
{
  public:
    using CProcessExporter::CProcessExporter;
    // The receivers call P_onErrorText, which uses the mutex and the text of this class. Both are
    // gone by the time the base destructor runs, so the receivers have to be stopped here.
    ~CTestProcess() override { P_stopReceivers(); }
    std::string F_errorText()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_errorText;
    }

  protected:
    void P_onErrorText(const std::string& text) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_errorText += text;
    }

  private:
    std::mutex m_mutex;
    std::string m_errorText;
};

// Runs the program as a person would, with its input from a pipe and its output to a pipe (or to a
// terminal): the input is written and closed, and the whole standard output is answered.
std::string F_runOnConsole(const std::vector<std::string>& arguments, const std::string& commands,
                           int& exitCode, bool terminal = false)
{
    CProcessPipe input;
    CProcessPipe output;
    Console_Test::CTerminalConsole console;
    EXPECT_TRUE(input.F_create());
    EXPECT_TRUE(output.F_create());
    EXPECT_TRUE(!terminal || console.F_isOpen());
    CProcess process;
    EXPECT_TRUE(process.F_start(arguments, true, input.F_getReadEnd(),
                                terminal ? console.F_terminalFd() : output.F_getWriteEnd()));
    input.P_closeReadEnd();
    // While this side held a writing end, the reader below would never see the end of the output,
    // even after the program ended.
    output.P_closeWriteEnd();
    EXPECT_TRUE(CProcessPipe::F_writeAll(input.F_getWriteEnd(), commands));
    std::string text;
    std::atomic<bool> ended{false};
    std::thread reader(
        [&]
        {
            // Each F_text returns once the terminal has been quiet for 100 ms, so the flag is
            // looked at again soon after the program ends.
            if (terminal)
            {
                // The terminal stays open on this side: it is read until the program has ended.
                while (!ended)
                    text += console.F_text();
                return;
            }
            char buffer[512];
            ssize_t got = 0;
            while ((got = ::read(output.F_getReadEnd(), buffer, sizeof buffer)) > 0)
                text.append(buffer, static_cast<std::size_t>(got));
        });
    P_expectEnd(process);
    ended = true;
    // Closed only after the program's end has been awaited. Until then its input stays open, so
    // the program has to end through its job or a quit, not through the end of its input.
    input.P_closeWriteEnd();
    reader.join();
    // Takes what arrived after the reader's last look. The join above comes first because the
    // reader appends to the same string.
    if (terminal)
        text += console.F_text();
    exitCode = process.F_getExitCode();
    return text;
}

} // namespace

TEST(ConsoleEndToEnd, RemoteJobStartsOnStartAndEndsOnStop)
{
    // Declared before the process so that it is destroyed after it, since the receivers report to
    // it.
    CRecorder recorder;
    CTestProcess process(&recorder);
    // The 1000 steps keep the job going long enough to be stopped midway. The arguments with
    // spaces, with quotes and with no characters at all must reach the child unchanged, and each
    // comes back as a message.
    ASSERT_TRUE(
        process.F_startRemote({c_program, "/remote", "/autostart", "off", "/steps", "1000", "/interval", "10",
                               "file /data/my run.qdf opened", "say \"hi\" twice", "", "/data/in.qdf"},
                              false));
    // Nothing happens before "start".
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(recorder.F_messages().empty());
    EXPECT_TRUE(process.F_isRunning());

    EXPECT_EQ(process.F_start(), 0);
    ASSERT_TRUE(recorder.F_waitForProgress(3));
    EXPECT_EQ(process.F_stop(), 0);
    P_expectEnd(process);
    // The child's last lines may still be on their way when it has ended, so the messages are
    // compared after the receivers are done.
    EXPECT_TRUE(process.F_waitForReceivers());

    EXPECT_EQ(recorder.F_messages(), (Events{"0 file /data/my run.qdf opened", "0 say \"hi\" twice", "0 ",
                                             "0 /data/in.qdf", "1 stopped by user"}));
    const std::vector<float> progress = recorder.F_progress();
    // An ASSERT, because the next lines read the first and the last element. One step of 1000 is
    // 100 / 1000 = 0.1 percent.
    ASSERT_GE(progress.size(), 3u);
    EXPECT_FLOAT_EQ(progress[0], 0.1F);
    EXPECT_LT(progress.back(), 100.0F);
    // The program reports a stopped job with its own non-zero code.
    EXPECT_EQ(process.F_getExitCode(), 3);
    EXPECT_EQ(process.F_getTerminationSignal(), 0);
    EXPECT_EQ(process.F_errorText(), "");
    process.P_close();
}

TEST(ConsoleEndToEnd, InterruptStopsTheJobAndTheProgramEndsWithIt)
{
    CRecorder recorder;
    CTestProcess process(&recorder);
    ASSERT_TRUE(process.F_startRemote({c_program, "/remote", "/steps", "1000", "/interval", "10"}, false));
    // The first progress shows that the job is running, so the signal meets a job it can stop.
    ASSERT_TRUE(recorder.F_waitForProgress(1));
    ASSERT_EQ(::kill(process.F_getProcessId(), SIGINT), 0);
    P_expectEnd(process);
    EXPECT_TRUE(process.F_waitForReceivers());
    EXPECT_EQ(recorder.F_messages(), Events{"1 stopped by user"});
    // The same code as after a stop command: the signal becomes a stop of the job and does not
    // kill the program.
    EXPECT_EQ(process.F_getExitCode(), 3);
}

TEST(ConsoleEndToEnd, TwoChildrenRunTheirJobsAtOnce)
{
    CRecorder first;
    CRecorder second;
    CTestProcess one(&first);
    CTestProcess two(&second);
    ASSERT_TRUE(one.F_startRemote({c_program, "/remote", "/steps", "4", "first"}, false));
    // Started before the first child is waited for, so both can run at the same time.
    ASSERT_TRUE(two.F_startRemote({c_program, "/remote", "/steps", "5", "/level", "2", "second"}, false));
    P_expectEnd(one);
    P_expectEnd(two);
    EXPECT_TRUE(one.F_waitForReceivers());
    EXPECT_TRUE(two.F_waitForReceivers());
    // Each step reports its share of 100: four steps give 25 each, five give 20.
    EXPECT_EQ(first.F_progress(), (std::vector<float>{25.0F, 50.0F, 75.0F, 100.0F}));
    EXPECT_EQ(second.F_progress(), (std::vector<float>{20.0F, 40.0F, 60.0F, 80.0F, 100.0F}));
    EXPECT_EQ(first.F_messages(), (Events{"0 first", "0 job done"}));
    // The /level option applies to the message made from the argument; the closing message keeps
    // level 0.
    EXPECT_EQ(second.F_messages(), (Events{"2 second", "0 job done"}));
    EXPECT_EQ(one.F_getExitCode(), 0);
    EXPECT_EQ(two.F_getExitCode(), 0);
}

TEST(ConsoleEndToEnd, KilledChildIsReportedAsNotSuccessful)
{
    CRecorder recorder;
    CTestProcess process(&recorder);
    // With autostart off the child waits for commands, so it is still alive when it is killed.
    ASSERT_TRUE(process.F_startRemote({c_program, "/remote", "/autostart", "off"}, false));
    EXPECT_TRUE(process.F_isRunning());
    process.P_kill();
    EXPECT_FALSE(process.F_isRunning());
    EXPECT_NE(process.F_getExitCode(), 0);
    EXPECT_EQ(process.F_getTerminationSignal(), SIGKILL);
    // No time is allowed here, so the receivers must already be done when P_kill has returned.
    EXPECT_TRUE(process.F_waitForReceivers(0ms));
}

TEST(ConsoleEndToEnd, CommandErrorsAndOptionErrorsGoToStandardError)
{
    {
        CRecorder recorder;
        CTestProcess process(&recorder);
        // The worker note would reach the standard error only if the job ran. The exact comparison
        // below therefore also shows that the refused start left the job alone.
        ASSERT_TRUE(process.F_startRemote(
            {c_program, "/remote", "/autostart", "off", "/stderr", "worker note"}, false));
        EXPECT_TRUE(process.F_sendLine({"start", "extra"}));
        EXPECT_TRUE(process.F_sendLine({"quit"}));
        P_expectEnd(process);
        EXPECT_TRUE(process.F_waitForReceivers());
        // "start extra" started nothing; "quit" ended the program.
        EXPECT_EQ(process.F_errorText(), "syntax error\nusage : start\n");
        EXPECT_TRUE(recorder.F_messages().empty());
        EXPECT_EQ(process.F_getExitCode(), 0);
    }
    {
        CTestProcess process;
        ASSERT_TRUE(process.F_startRemote({c_program, "/remote", "/autostart", "maybe"}, false));
        P_expectEnd(process);
        EXPECT_TRUE(process.F_waitForReceivers());
        EXPECT_EQ(process.F_errorText(), "command line syntax is not valid.\n");
        // A refused option has its own exit code, apart from 0 for a plain quit and 3 for a
        // stopped job.
        EXPECT_EQ(process.F_getExitCode(), 2);
    }
}

TEST(ConsoleEndToEnd, ExceptionOfTheJobReachesStandardErrorWithItsText)
{
    CRecorder recorder;
    CTestProcess process(&recorder);
    ASSERT_TRUE(
        process.F_startRemote({c_program, "/remote", "/throw", "disk full", "before the failure"}, false));
    // The job fails whether "quit" comes before or after its exception; the program then ends.
    EXPECT_TRUE(process.F_sendLine({"quit"}));
    P_expectEnd(process);
    EXPECT_TRUE(process.F_waitForReceivers());
    EXPECT_EQ(recorder.F_messages(), Events{"0 before the failure"});
    EXPECT_EQ(process.F_errorText(), "worker thread ended by an exception: disk full\n");
    // An exit status keeps only the low 8 bits of the value, so -1 arrives as 255.
    EXPECT_EQ(process.F_getExitCode(), 255); // the thread's -1
}

TEST(ConsoleEndToEnd, InteractiveModeWritesConsoleTextAndPromptsOnlyOnATerminal)
{
    for (const bool terminal : {false, true})
    {
        int exitCode = -1;
        // No commands are sent and the input stays open until the program has ended, so it is the
        // end of the job that ends the program. Level 7 is none the console knows, which puts
        // "unknown level" before the text.
        const std::string text =
            F_runOnConsole({c_program, "/steps", "2", "/level", "7", "hello there"}, "", exitCode, terminal);
        EXPECT_EQ(exitCode, 0);
        EXPECT_NE(text.find("unknown level : hello there\n"), std::string::npos) << text;
        // Two steps give 50 and 100. Each progress text ends with a CR alone, so on a console the
        // next text starts over it.
        EXPECT_NE(text.find("progress : 50.00   \rprogress : 100.00   \rinfo : job done\n"),
                  std::string::npos)
            << text;
        // Written to a pipe, the output holds the job's own lines, from the first one on.
        EXPECT_EQ(text.find("\r\n? ") != std::string::npos, terminal) << text;
    }
}

TEST(ConsoleEndToEnd, VersionIsPrintedAndTheProgramGoesOn)
{
    int exitCode = -1;
    const std::string text =
        F_runOnConsole({c_program, "/version", "/autostart", "off"}, "echo still here\nquit\n", exitCode);
    EXPECT_EQ(exitCode, 0);
    // A search backwards from position 0 can match only at the start, so this checks that the
    // output begins with the version text.
    EXPECT_EQ(text.rfind("\nFile description: Console framework test program\nFile version: ", 0), 0u)
        << text;
    EXPECT_NE(text.find("\nCopyright: "), std::string::npos) << text;
    // With autostart off, this line can come only from the command loop, which must therefore
    // still run after the version was printed.
    EXPECT_NE(text.find("still here\n"), std::string::npos) << text;
}
