#pragma once

// Helpers of the tests that run child processes (foundation and console tests).

#include "foundation/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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

} // namespace Process_Test
