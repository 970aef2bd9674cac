/*
 * Exercises the application object in process: its arguments and options, its error lines, and the
 * ways its command loop ends or is interrupted. The object registers itself while it lives, so
 * each test keeps it in a scope of its own. The loop tests read from a pipe whose writing end
 * stays open, so that the end comes from the job or from a quit the test writes, not from the end
 * of the input.
 */
#include "console/console_app.h"
#include "console_test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>
#include <unistd.h>

using namespace Application;
using namespace std::chrono_literals;
using Words = std::vector<std::string>;

TEST(ConsoleApp, KeepsItsArgumentsAndRegistersItself)
{
    EXPECT_EQ(CConsoleApp::F_getApp(), nullptr);
    {
        const char* arguments[] = {"/opt/suite/Tool", "/remote", "/tmp/in put", "/remote"};
        CConsoleApp application(4, arguments);
        EXPECT_EQ(CConsoleApp::F_getApp(), &application);
        EXPECT_EQ(application.F_run(), 0);
        EXPECT_EQ(application.F_findArgument("/remote"), 1);
        EXPECT_EQ(application.F_findArgument("/Remote"), -1);
        // Index 0 is the program itself. Taking out index 1 moves the later arguments down by one,
        // so the second /remote goes from 3 to 2.
        application.P_removeArgument(1);
        EXPECT_EQ(application.F_getArguments(), (Words{"/opt/suite/Tool", "/tmp/in put", "/remote"}));
        EXPECT_EQ(application.F_findArgument("/remote"), 2);
    }
    EXPECT_EQ(CConsoleApp::F_getApp(), nullptr);
}

TEST(ConsoleApp, ReadsTheStandardOptions)
{
    struct Case
    {
        Words arguments;
        bool ok;
        bool remote;
        bool autostart;
        Words rest;
    };
    // Without options a program is not remote and starts its job by itself. The value of
    // /autostart is read in any case, so OFF and On work; another word, or none after it, makes
    // the reading fail and leaves autostart on. Options that are taken leave the list, and the
    // other arguments keep their order.
    const Case cases[] = {
        {{"in", "out"}, true, false, true, {"in", "out"}},
        {{"/remote", "in"}, true, true, true, {"in"}},
        {{"in", "/autostart", "off"}, true, false, false, {"in"}},
        {{"/autostart", "OFF", "/remote"}, true, true, false, {}},
        {{"/autostart", "On"}, true, false, true, {}},
        {{"/autostart", "maybe", "in"}, false, false, true, {}},
        {{"in", "/autostart"}, false, false, true, {}},
        // Only the first occurrence is taken; an argument that names no option is a path.
        {{"/remote", "/remote", "/data/run.qdf"}, true, true, true, {"/remote", "/data/run.qdf"}},
        {{"/autostart", "off", "/autostart", "on"}, true, false, false, {"/autostart", "on"}},
    };
    for (const Case& c : cases)
    {
        Console_Test::CCapturedConsole console;
        const char* arguments[] = {"program"};
        CConsoleApp application(1, arguments, 0, console.m_console);
        Words rest = c.arguments;
        EXPECT_EQ(application.F_readStandardOptions(rest), c.ok) << c.arguments.size();
        EXPECT_EQ(application.F_isRemote(), c.remote);
        EXPECT_EQ(application.F_isAutostart(), c.autostart);
        // After a failed reading the state of the list is not specified here, so it is compared
        // only on success.
        if (c.ok)
        {
            EXPECT_EQ(rest, c.rest);
        }
    }
}

namespace
{

// A job that ends at once, as a worker does when its job is over.
class CInstantJob : public Communication_Interface::IImporter
{
  public:
    explicit CInstantJob(CConsoleApp& application) : m_application(application) {}
    int F_start() override
    {
        ++m_starts;
        // Asks for the end from within the start itself, before the loop has come back to its next
        // read, so the request must hold until then.
        m_application.P_endCommandLoop();
        return 0;
    }
    int F_stop() override { return 0; }
    CConsoleApp& m_application;
    int m_starts = 0;
};

} // namespace

// A refused argument's control characters reach the standard error as escapes, each line whole.
TEST(ConsoleApp, ErrorLinesShowControlCharactersAsEscapes)
{
    Console_Test::CCapturedConsole console;
    {
        const char* arguments[] = {"program"};
        CConsoleApp application(1, arguments, 0, console.m_console);
        application.P_printError("failed to open a\nerror : forged\x1b[2J");
        application.P_printCommandLineError("syntax error", "'b\rc' is no option");
    }
    // The line end inside the first message comes out as a backslash and an n, so the real line
    // ends are just the three that close the printed lines.
    EXPECT_EQ(console.m_error.F_text(),
              "failed to open a\\nerror : forged\\x1b[2J\nsyntax error\n'b\\rc' is no option\n");
}

TEST(ConsoleApp, TheEndOfTheJobEndsTheCommandLoop)
{
    // The job is started once by autostart, with nothing in the pipe, and once by a start command
    // that waits there before the loop runs.
    for (bool autostart : {true, false})
    {
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        if (!autostart)
        {
            ASSERT_EQ(::write(ends[1], "start\n", 6), 6);
        }
        std::string output;
        std::string error;
        {
            Console_Test::CCapturedConsole console;
            const char* arguments[] = {"program"};
            CConsoleApp application(1, arguments, ends[0], console.m_console);
            application.P_setRemote(true);
            application.P_setAutostart(autostart);
            CInstantJob job(application);
            // The input stays open: the loop ends only because the job ended.
            EXPECT_TRUE(Console_Test::F_runBounded(application.F_getStandardInput(),
                                                   [&] { EXPECT_EQ(application.F_runCommandLoop(job), 0); }));
            EXPECT_EQ(job.m_starts, 1);
            // A notifier still writes after the loop has ended. In remote mode progress is a line
            // of its own with six decimals and CR LF, unlike the console's "progress : 50.00".
            auto notifier = application.F_createNotifier<Communication_Interface::E_jobKind::importer>();
            notifier->P_onProgress(10.0F);
            output = console.m_output.F_text();
            error = console.m_error.F_text();
        }
        EXPECT_EQ(output, "progress 10.000000\r\n");
        EXPECT_EQ(error, "");
        ::close(ends[0]);
        ::close(ends[1]);
    }
}

// Ctrl-C, SIGTERM, SIGHUP and SIGQUIT each stop the job as Ctrl-C does, never ending the program.
class InterruptSignal : public ::testing::TestWithParam<int>
{
};

TEST_P(InterruptSignal, CallsItsHandlerOnTheCommandLoop)
{
    const int signal = GetParam();
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    Console_Test::CCapturedConsole console;
    {
        const char* arguments[] = {"program"};
        CConsoleApp application(1, arguments, ends[0], console.m_console);
        application.P_setRemote(true);
        application.P_setAutostart(false);
        // This job must not start: its start would end the loop, and the test would no longer
        // depend on the signal.
        CInstantJob job(application);
        // Plain variables are enough: the handler runs on the loop's own thread, as checked below,
        // and they are compared after F_runBounded has returned.
        int interrupts = 0;
        std::thread::id loopThread;
        std::thread::id handlerThread;
        application.P_installInterruptHandler(
            [&]
            {
                ++interrupts;
                handlerThread = std::this_thread::get_id();
                // The loop goes on reading after the handler: this line ends it.
                EXPECT_EQ(::write(ends[1], "quit\n", 5), 5);
            });
        // The handler has to be installed before this thread sends the signal, because the default
        // action of each of the four signals would end the whole test program. The pause lets the
        // loop reach its wait first.
        std::thread signaller(
            [signal]
            {
                std::this_thread::sleep_for(50ms);
                ::kill(::getpid(), signal);
            });
        EXPECT_TRUE(Console_Test::F_runBounded(application.F_getStandardInput(),
                                               [&]
                                               {
                                                   loopThread = std::this_thread::get_id();
                                                   application.F_runCommandLoop(job);
                                               }));
        signaller.join();
        EXPECT_EQ(interrupts, 1);
        EXPECT_EQ(handlerThread, loopThread);
        EXPECT_EQ(job.m_starts, 0);
    }
    ::close(ends[0]);
    ::close(ends[1]);
}

// Names each case by its signal, such as INT for SIGINT, instead of by its index. GoogleTest needs
// these names unique and made of letters, digits and underscores; sigabbrev_np is a GNU extension.
INSTANTIATE_TEST_SUITE_P(StopSignals, InterruptSignal, ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT),
                         [](const ::testing::TestParamInfo<int>& info)
                         { return std::string(sigabbrev_np(info.param)); });
