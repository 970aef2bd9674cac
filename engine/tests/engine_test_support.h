#pragma once

// Helpers of the engine's tests: captured console streams and a notifier that records.

#include "console/tests/captured_console.h"
#include "foundation/process_interfaces.h"
#include "platform/tests/support/temporary_folder.h"
#include "vorna/vorna.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace Engine_Test
{

// Starts the filter library with its defaults at 100 Hz, as the output and file tests use it.
inline ::testing::AssertionResult F_startFilterLibrary()
{
    VORNA_InitStructure init{};
    VORNA_ExtendedInitStructure extended{};
    if (VORNA_PreInitialize() != VORNA_STATUS_OK ||
        VORNA_InitializeInitStructure(&init, 0) != VORNA_STATUS_OK ||
        VORNA_InitializeExtendedInitStructure(&extended) != VORNA_STATUS_OK)
        return ::testing::AssertionFailure() << "the filter library's defaults were refused";
    init.imuRate = 100;
    if (VORNA_Initialize(&init, &extended) != VORNA_STATUS_OK)
        return ::testing::AssertionFailure() << "the filter library did not start";
    return ::testing::AssertionSuccess();
}

using Console_Test::CCapturedConsole;
using Test_Support::CTemporaryFolder;

// The whole text of a file; empty when it cannot be read.
inline std::string F_readText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the first occurrence of what in the text; fails the test when there is none.
inline void P_replace(std::string& text, const std::string& what, const std::string& with)
{
    const std::size_t at = text.find(what);
    ASSERT_NE(at, std::string::npos) << what;
    text.replace(at, what.size(), with);
}

// A sensor's counts of one pass ("forward pass", "backward pass") as a run reports them, from its
// messages or from a program's output lines; the sensor as the counts name it ("gps 'GNSS'"). Of the
// explanations that follow them: the measurements offered after the pass's last Kalman cycle, those
// a later one replaced before a cycle weighed them and those the cycle after them said nothing of.
struct _S_measurementCounts
{
    unsigned offered = 0, taken = 0, rejected = 0, notUsed = 0;
    unsigned unweighed = 0, replaced = 0, noVerdict = 0;
    // Every measurement offered has a verdict or a reason for none.
    bool F_eachAccountedFor() const
    {
        return offered == taken + rejected + notUsed + unweighed + replaced + noVerdict;
    }
};

inline bool F_findMeasurementCounts(const std::vector<std::string>& lines, const std::string& sensor,
                                    const std::string& pass, _S_measurementCounts& counts)
{
    const std::string head = sensor + ", " + pass + ": ";
    bool found = false;
    for (const std::string& line : lines)
    {
        const std::size_t at = line.find(head);
        if (at == std::string::npos)
            continue;
        const char* rest = line.c_str() + at + head.size();
        unsigned count = 0;
        unsigned values[4] = {};
        if (std::sscanf(rest, "%u measurements offered, %u taken, %u rejected, %u not used.", &values[0],
                        &values[1], &values[2], &values[3]) == 4)
        {
            counts.offered = values[0], counts.taken = values[1], counts.rejected = values[2];
            counts.notUsed = values[3];
            found = true;
        }
        else if (std::sscanf(rest, "%u measurements, the first at", &count) == 1)
        {
            if (line.find(" were offered after the pass's last Kalman cycle") != std::string::npos)
                counts.unweighed = count;
            else if (line.find(" were replaced by a later one") != std::string::npos)
                counts.replaced = count;
            else if (line.find(" had no verdict") != std::string::npos)
                counts.noVerdict = count;
        }
    }
    return found;
}

// Every message as "level text" and every progress value, in order.
class CRecordingNotifier : public Communication_Interface::IRizevarcessorNotification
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
    // Waits for a message that starts with the text.
    bool F_waitForMessage(const std::string& start,
                          std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, timeout,
                                  [&]
                                  {
                                      for (const std::string& message : m_messages)
                                          if (message.rfind(start, 0) == 0)
                                              return true;
                                      return false;
                                  });
    }
    std::vector<std::string> F_messages()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_messages;
    }
    std::vector<float> F_progress()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_progress;
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_messages;
    std::vector<float> m_progress;
};

} // namespace Engine_Test
