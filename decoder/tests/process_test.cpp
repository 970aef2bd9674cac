// The decoder program as a real child over real pipes, as the GUI runs it: the end of the run ends
// the program, "stop" and "quit" stop it, and the exit code tells how the run ended.
#include "test_files.h"

#include "foundation/process.h"
#include "foundation/process_pipe.h"
#include "foundation/tests/process_test_support.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <unistd.h>

using Communication_Process::CProcess;
using Communication_Process::CProcessPipe;

namespace
{

// A child whose outputs are gathered on threads and whose standard input stays open until the
// test ends or closes it.
class CChild
{
  public:
    explicit CChild(const std::vector<std::string>& arguments)
    {
        EXPECT_TRUE(m_input.F_create());
        EXPECT_TRUE(m_output.F_create());
        EXPECT_TRUE(m_error.F_create());
        EXPECT_TRUE(m_process.F_start(arguments, false, m_input.F_getReadEnd(), m_output.F_getWriteEnd(),
                                      m_error.F_getWriteEnd()));
        m_input.P_closeReadEnd();
        m_output.P_closeWriteEnd();
        m_error.P_closeWriteEnd();
        m_outputReader = std::thread([this] { P_gather(m_output.F_getReadEnd(), m_outputText); });
        m_errorReader = std::thread([this] { P_gather(m_error.F_getReadEnd(), m_errorText); });
    }
    ~CChild()
    {
        if (m_process.F_isRunning())
            m_process.P_kill();
        m_input.P_closeWriteEnd();
        if (m_outputReader.joinable())
            m_outputReader.join();
        if (m_errorReader.joinable())
            m_errorReader.join();
    }

    void P_send(const std::string& line)
    {
        EXPECT_EQ(::write(m_input.F_getWriteEnd(), line.data(), line.size()),
                  static_cast<ssize_t>(line.size()));
    }
    bool F_waitForOutput(const std::string& text)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline)
        {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_outputText.find(text) != std::string::npos)
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    std::string F_outputSoFar()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_outputText;
    }
    // The exit code once the child has ended, with both outputs.
    int F_finish(std::string& output, std::string& error)
    {
        Process_Test::P_expectEnd(m_process);
        m_outputReader.join();
        m_errorReader.join();
        output = m_outputText;
        error = m_errorText;
        EXPECT_EQ(m_process.F_getTerminationSignal(), 0);
        return m_process.F_getExitCode();
    }

  private:
    void P_gather(int fd, std::string& text)
    {
        char buffer[512];
        ssize_t got = 0;
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            text.append(buffer, static_cast<std::size_t>(got));
        }
    }

    CProcessPipe m_input;
    CProcessPipe m_output;
    CProcessPipe m_error;
    CProcess m_process;
    std::mutex m_mutex;
    std::string m_outputText;
    std::string m_errorText;
    std::thread m_outputReader;
    std::thread m_errorReader;
};

class DecoderProcess : public testing::Test
{
  protected:
    std::string F_input(const std::string& word)
    {
        return m_folder.F_write(word + ".log", PelkorTest::T_bytes(word.begin(), word.end()));
    }
    std::string F_outputPath() const { return (m_folder.F_getPath() / "out.qdf").string(); }

    PelkorTest::CTempDirectory m_folder;
};

} // namespace

TEST_F(DecoderProcess, RemoteRunOfTheFrameEndsByItselfAndFails)
{
    CChild child({PELKOR_DECODE_PROGRAM, "/remote", "/f", "qdf", "/o", F_outputPath(), F_input("data")});
    std::string output;
    std::string error;
    EXPECT_EQ(child.F_finish(output, error), 2);
    EXPECT_EQ(output,
              "message error \"feature not implemented: decoding worker\"\r\nprogress 100.000000\r\n");
    EXPECT_EQ(error, "");
}

TEST_F(DecoderProcess, InteractiveRunToTheEndExitsWithZero)
{
    CChild child({PELKOR_DECODE_STUB_PROGRAM, "/f", "text", "/o", F_outputPath(), F_input("succeed")});
    std::string output;
    std::string error;
    EXPECT_EQ(child.F_finish(output, error), 0);
    EXPECT_NE(output.find("info : decoding " + F_outputPath() + "\n"), std::string::npos) << output;
    EXPECT_NE(output.find("progress : 100.00"), std::string::npos) << output;
}

TEST_F(DecoderProcess, FailedRunExitsWithTwo)
{
    CChild child({PELKOR_DECODE_STUB_PROGRAM, "/remote", "/f", "qdf", "/o", F_outputPath(), F_input("fail")});
    std::string output;
    std::string error;
    EXPECT_EQ(child.F_finish(output, error), 2);
    EXPECT_NE(output.find("message error \"stand-in decoding failed\"\r\nprogress 100.000000\r\n"),
              std::string::npos)
        << output;
}

TEST_F(DecoderProcess, StopAndQuitDuringARunStopItAndExitWithThree)
{
    for (const char* command : {"stop\n", "quit\n"})
    {
        CChild child(
            {PELKOR_DECODE_STUB_PROGRAM, "/remote", "/f", "qdf", "/o", F_outputPath(), F_input("wait")});
        ASSERT_TRUE(child.F_waitForOutput("decoding "));
        child.P_send(command);
        std::string output;
        std::string error;
        EXPECT_EQ(child.F_finish(output, error), 3) << command;
        EXPECT_EQ(output.find("progress 100"), output.rfind("progress 100")) << output;
    }
}

TEST_F(DecoderProcess, WithoutAutostartNothingRunsUntilStart)
{
    CChild child({PELKOR_DECODE_STUB_PROGRAM, "/remote", "/autostart", "off", "/f", "qdf", "/o",
                  F_outputPath(), F_input("succeed")});
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(child.F_outputSoFar(), "");
    child.P_send("start\n");
    std::string output;
    std::string error;
    EXPECT_EQ(child.F_finish(output, error), 0);
    EXPECT_NE(output.find("message info \"decoding "), std::string::npos) << output;
}

TEST_F(DecoderProcess, RefusedCommandLineAndMissingInputStartNothing)
{
    {
        CChild child({PELKOR_DECODE_PROGRAM, "/f", "qdf", F_input("data")});
        std::string output;
        std::string error;
        EXPECT_EQ(child.F_finish(output, error), 255);
        EXPECT_EQ(error, "command line syntax is not valid.\n");
        EXPECT_EQ(output.rfind("Usage : PelkorDecode", 0), 0u);
    }
    {
        const std::string missing = (m_folder.F_getPath() / "missing.log").string();
        CChild child({PELKOR_DECODE_PROGRAM, "/remote", "/f", "qdf", "/o", F_outputPath(), missing});
        std::string output;
        std::string error;
        EXPECT_EQ(child.F_finish(output, error), 254);
        EXPECT_EQ(output, "message error \"file " + missing + " does not exist.\"\r\n");
    }
}
