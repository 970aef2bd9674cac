#include "foundation/process_exporter.h"
#include "foundation/process_tool.h"
#include "foundation/tests/process_test_support.h"

#include <gtest/gtest.h>

#include <csignal>

using namespace Communication_Process;
using namespace std::chrono_literals;

namespace
{

using CExporterRecorder = Process_Test::CRecorder<Communication_Interface::IExporterNotification>;
using Process_Test::P_expectEnd;
using Events = std::vector<std::string>;
using Percents = std::vector<float>;

const std::string c_protocolOutput = "progress 50.000000\r\n"
                                     "  message info \"file /tmp/a b.qdf\"\r\n"
                                     "message unknownLevel x\r\n"
                                     "progress 100.5\n"
                                     "message error \"\"\n"
                                     "message warning \"bad\"x\n"
                                     "noise\n"
                                     "progress 100\n"
                                     "progress 7";
const Percents c_acceptedProgress = {50.0F, 100.0F};
const Events c_acceptedMessages = {"0 file /tmp/a b.qdf", "2 "};

} // namespace

TEST(RemoteProcess, AcceptsTheSameLinesWhateverTheChunks)
{
    for (std::size_t chunk : {std::size_t(1), std::size_t(2), std::size_t(7), c_protocolOutput.size()})
    {
        CExporterRecorder recorder;
        CProcessExporter process(&recorder);
        for (std::size_t at = 0; at < c_protocolOutput.size(); at += chunk)
        {
            const std::string piece = c_protocolOutput.substr(at, chunk);
            process.P_onReceive(piece.data(), piece.size(), false);
        }
        EXPECT_EQ(recorder.F_progress(), c_acceptedProgress) << "chunk " << chunk;
        EXPECT_EQ(recorder.F_messages(), c_acceptedMessages) << "chunk " << chunk;
    }
}

TEST(RemoteProcess, IgnoresLinesWithoutNotificationAndStandardError)
{
    CExporterRecorder recorder;
    CProcessExporter process;
    process.P_onReceive(c_protocolOutput.data(), c_protocolOutput.size(), false);
    process.P_setNotification(&recorder);
    const std::string error = "progress 10\n";
    process.P_onReceive(error.data(), error.size(), true);
    EXPECT_TRUE(recorder.F_progress().empty());
    EXPECT_TRUE(recorder.F_messages().empty());
}

TEST(RemoteProcess, DropsOutputThatNeverEndsItsLine)
{
    CExporterRecorder recorder;
    CProcessExporter process(&recorder);
    const std::string flood(70 * 1024, 'x');
    process.P_onReceive(flood.data(), flood.size(), false);
    const std::string tail = "progress 1\nprogress 2\n";
    process.P_onReceive(tail.data(), tail.size(), false);
    EXPECT_EQ(recorder.F_progress(), Percents{2.0F});
}

TEST(RemoteProcess, SendsCommandsAndReceivesLinesOverRealPipes)
{
    // cat gives every command line back as output, so both directions are exercised.
    CExporterRecorder first;
    CExporterRecorder second;
    CProcessExporter one(&first);
    CProcessExporter two(&second);
    ASSERT_TRUE(one.F_startRemote({"/bin/cat"}, false));
    ASSERT_TRUE(two.F_startRemote({"/bin/cat"}, false));
    EXPECT_NE(one.F_getProcessId(), two.F_getProcessId());
    EXPECT_TRUE(one.F_isRunning());
    EXPECT_EQ(one.F_getExitCode(), CProcess::c_stillActive);

    EXPECT_EQ(one.F_start(), 0);
    EXPECT_TRUE(one.F_sendLine({"message", "warning", "say \"hi\" now"}));
    EXPECT_TRUE(one.F_sendLine({"progress", "25"}));
    EXPECT_TRUE(two.F_sendLine({"message", "error", ""}));
    ASSERT_TRUE(first.F_waitForCount(2));
    ASSERT_TRUE(second.F_waitForCount(1));
    EXPECT_EQ(first.F_messages(), Events{"1 say \"hi\" now"});
    EXPECT_EQ(first.F_progress(), Percents{25.0F});
    EXPECT_EQ(second.F_messages(), Events{"2 "});

    // Closing ends the object's hold on the child and its receivers, not the child.
    const pid_t pid = one.F_getProcessId();
    one.P_close();
    EXPECT_TRUE(one.F_waitForReceivers(0ms));
    EXPECT_FALSE(one.F_isRunning());
    EXPECT_EQ(::kill(pid, 0), 0);
    ::kill(pid, SIGKILL);
    two.P_kill();
}

TEST(RemoteProcess, ChildEndEndsBothReceivers)
{
    CExporterRecorder recorder;
    CProcessExporter process(&recorder);
    ASSERT_TRUE(process.F_startRemote({"/bin/sh", "-c", "echo 'progress 10'; echo oops >&2; exit 4"}, false));
    ASSERT_TRUE(process.F_waitForReceivers(10s));
    P_expectEnd(process);
    EXPECT_EQ(process.F_getExitCode(), 4);
    EXPECT_EQ(process.F_getTerminationSignal(), 0);
    EXPECT_EQ(recorder.F_progress(), Percents{10.0F});
    EXPECT_TRUE(recorder.F_messages().empty());
    // The child is gone: a command is lost, and the program is not hit by SIGPIPE.
    EXPECT_FALSE(process.F_sendLine({"stop"}));
    EXPECT_EQ(process.F_stop(), 0);
    process.P_close();
    EXPECT_EQ(process.F_getExitCode(), 4);
}

TEST(RemoteProcess, ReadsStandardErrorApart)
{
    class CErrorReader : public CProcessTool
    {
      public:
        ~CErrorReader() override { P_stopReceivers(); }
        std::string m_text;

      protected:
        void P_onErrorText(const std::string& text) override { m_text += text; }
    };
    CErrorReader process;
    ASSERT_TRUE(process.F_startRemote({"/bin/sh", "-c", "echo 'message info x' >&2"}, false));
    ASSERT_TRUE(process.F_waitForReceivers(10s));
    P_expectEnd(process);
    EXPECT_EQ(process.m_text, "message info x\n");
}

TEST(RemoteProcess, KilledChildIsNotASuccess)
{
    CProcessExporter process;
    ASSERT_TRUE(process.F_startRemote({"/bin/sleep", "30"}, false));
    EXPECT_TRUE(process.F_isRunning());
    EXPECT_FALSE(process.F_waitForReceivers(50ms));
    process.P_kill();
    EXPECT_FALSE(process.F_isRunning());
    EXPECT_EQ(process.F_getTerminationSignal(), SIGKILL);
    EXPECT_EQ(process.F_getExitCode(), 128 + SIGKILL);
    EXPECT_TRUE(process.F_waitForReceivers(0ms));

    // The object can start the next child.
    ASSERT_TRUE(process.F_startRemote({"/bin/true"}, false));
    P_expectEnd(process);
    EXPECT_EQ(process.F_getExitCode(), 0);
}

TEST(RemoteProcess, MissingProgramStartsNothing)
{
    CProcessExporter process;
    EXPECT_EQ(process.F_getExitCode(), -1);
    EXPECT_FALSE(process.F_startRemote({"/nonexistent/program", "/remote"}, false));
    EXPECT_FALSE(process.F_startRemote({}, false));
    EXPECT_FALSE(process.F_isRunning());
    EXPECT_EQ(process.F_getProcessId(), 0);
    EXPECT_TRUE(process.F_waitForReceivers(0ms));
}
