#pragma once

// Helpers of the tests that run child processes, in every folder whose programs the tests start.

#include "foundation/process.h"
#include "foundation/process_pipe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace Process_Test
{

// The owner's side of a child's notifications, under its own lock as the receiver threads require.
template <class T_interface> class CRecorder : public T_interface
{
  public:
    void P_onProgress(float percent) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_progress.push_back(percent);
        m_changed.notify_all();
    }
    void P_onMessage(int level, const std::string& text) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_messages.push_back(std::to_string(level) + " " + text);
        m_changed.notify_all();
    }
    // Waits until that many notifications of both kinds have arrived.
    bool F_waitForCount(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, timeout,
                                  [&] { return m_progress.size() + m_messages.size() >= count; });
    }
    bool F_waitForProgress(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, timeout, [&] { return m_progress.size() >= count; });
    }
    std::vector<float> F_progress()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_progress;
    }
    // Each message as its level, a blank and its text.
    std::vector<std::string> F_messages()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_messages;
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<float> m_progress;
    std::vector<std::string> m_messages;
};

// Waits for a child to end; a child that hangs is killed and fails the test.
inline void P_expectEnd(Communication_Process::CProcess& process,
                        std::chrono::milliseconds timeout = std::chrono::seconds(20))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (process.F_isRunning() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (process.F_isRunning())
    {
        process.P_kill();
        ADD_FAILURE() << "the child did not end and was killed";
    }
}

// A child whose standard output and error are gathered on threads and whose standard input stays
// open until the child object ends.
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
        P_joinReaders();
    }
    CChild(const CChild&) = delete;
    CChild& operator=(const CChild&) = delete;

    Communication_Process::CProcess& F_process() { return m_process; }
    // Writes the text to the child's standard input as it stands.
    void P_send(const std::string& text)
    {
        EXPECT_EQ(::write(m_input.F_getWriteEnd(), text.data(), text.size()),
                  static_cast<ssize_t>(text.size()));
    }
    // Writes the line and a line feed.
    void P_sendLine(const std::string& line) { P_send(line + "\n"); }
    // Waits until the output holds the text.
    bool F_waitForOutput(const std::string& text,
                         std::chrono::milliseconds timeout = std::chrono::seconds(20))
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline)
        {
            if (F_output().find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // The outputs so far; the whole of them once F_finish has answered.
    std::string F_output()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_outputText;
    }
    std::string F_error()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_errorText;
    }
    // Waits for the end (a child that hangs is killed and fails the test) and for both outputs to
    // close; answers the exit code, the low byte as the shell sees it.
    int F_finish(std::chrono::milliseconds timeout = std::chrono::seconds(20))
    {
        P_expectEnd(m_process, timeout);
        P_joinReaders();
        return m_process.F_getExitCode();
    }
    // The same with both outputs, for a child expected to end by itself rather than by a signal.
    int F_finish(std::string& output, std::string& error,
                 std::chrono::milliseconds timeout = std::chrono::seconds(20))
    {
        const int code = F_finish(timeout);
        output = F_output();
        error = F_error();
        EXPECT_EQ(m_process.F_getTerminationSignal(), 0);
        return code;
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
    void P_joinReaders()
    {
        if (m_outputReader.joinable())
            m_outputReader.join();
        if (m_errorReader.joinable())
            m_errorReader.join();
    }

    Communication_Process::CProcessPipe m_input;
    Communication_Process::CProcessPipe m_output;
    Communication_Process::CProcessPipe m_error;
    Communication_Process::CProcess m_process;
    std::mutex m_mutex;
    std::string m_outputText;
    std::string m_errorText;
    std::thread m_outputReader;
    std::thread m_errorReader;
};

} // namespace Process_Test
