#include "gui/framework/threads/data_file_monitor_thread.h"
#include "qdf/tests/qdf_test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
using Application_Base::CDataFileMonitorThread;
using namespace std::chrono_literals;
using T_event = std::pair<std::string, int>;

void P_write(const std::string& path, std::size_t size, char fill = 'x')
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(size, fill);
}

// Grows the file by one write: a check that falls between a truncation and a write would see a
// shrink and then a growth, and the events would depend on the machine's load.
void P_append(const std::string& path, std::size_t size)
{
    const int file = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(file, 0);
    const std::string bytes(size, 'x');
    EXPECT_EQ(::write(file, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(file);
}

class DataFileMonitor : public ::testing::Test
{
  protected:
    DataFileMonitor() : m_monitor([this] { ++m_notified; }) { m_monitor.P_setPeriod(20ms); }
    ~DataFileMonitor() override { m_monitor.F_stopAndWait(5s); }

    // The next event, waiting a few periods for it.
    T_event F_next(std::chrono::milliseconds timeout = 3s)
    {
        const auto end = std::chrono::steady_clock::now() + timeout;
        T_event event{"", -1};
        while (!m_monitor.F_popEvent(event.first, event.second) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(2ms);
        return event;
    }
    // Lets at least two checks pass.
    static void P_settle() { std::this_thread::sleep_for(150ms); }

    QdfTest::CTempDir m_dir;
    std::atomic<int> m_notified{0};
    CDataFileMonitorThread m_monitor;
};

TEST_F(DataFileMonitor, GrowingShrinkingReplacedAndDeleted)
{
    const std::string path = m_dir.F_file("result.qdf");
    P_write(path, 100);
    m_monitor.P_addFile(path);
    EXPECT_EQ(F_next(), T_event(path, CDataFileMonitorThread::exists));
    EXPECT_GE(m_notified, 1);

    P_append(path, 200);
    EXPECT_EQ(F_next(), T_event(path, CDataFileMonitorThread::grew));
    P_settle();
    EXPECT_EQ(F_next(10ms).second, -1);

    ASSERT_EQ(::truncate(path.c_str(), 50), 0);
    EXPECT_EQ(F_next(), T_event(path, CDataFileMonitorThread::changed));

    // Another file of the same size takes its place: the views must read it again.
    const std::string replacement = m_dir.F_file("new.qdf");
    P_write(replacement, 50, 'y');
    std::filesystem::rename(replacement, path);
    EXPECT_EQ(F_next(), T_event(path, CDataFileMonitorThread::changed));

    // Rewritten in place with the same size: only the modification time tells (set in one step, as a
    // write and then a time set would be two changes to a check between them).
    P_settle();
    struct timespec times[2] = {{0, UTIME_OMIT}, {1234567, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    EXPECT_EQ(F_next(), T_event(path, CDataFileMonitorThread::changed));

    std::filesystem::remove(path);
    EXPECT_EQ(F_next(), T_event(path, CDataFileMonitorThread::missing));
    P_write(path, 10);
    EXPECT_EQ(F_next(), T_event(path, CDataFileMonitorThread::exists));
}

TEST_F(DataFileMonitor, MissingAtFirstThenCreated)
{
    const std::string path = m_dir.F_file("later.qdf");
    m_monitor.P_addFile(path);
    EXPECT_EQ(F_next(), T_event(path, CDataFileMonitorThread::missing));
    P_settle();
    EXPECT_EQ(F_next(10ms).second, -1);
    P_write(path, 1);
    EXPECT_EQ(F_next(), T_event(path, CDataFileMonitorThread::exists));
}

TEST_F(DataFileMonitor, WatchCountsAndRestart)
{
    const std::string path = m_dir.F_file("twice.qdf");
    P_write(path, 10);
    m_monitor.P_addFile(path);
    m_monitor.P_addFile(path);
    EXPECT_EQ(F_next(), T_event(path, CDataFileMonitorThread::exists));
    m_monitor.P_removeFile(path);
    m_monitor.P_removeFile(m_dir.F_file("never-added.qdf"));
    P_append(path, 10);
    EXPECT_EQ(F_next(), T_event(path, CDataFileMonitorThread::grew));
    m_monitor.P_removeFile(path);
    P_settle();
    P_write(path, 30);
    P_settle();
    EXPECT_EQ(F_next(10ms).second, -1);

    // After a stop the watch list is gone; a new addition starts the thread and checks afresh.
    ASSERT_TRUE(m_monitor.F_stopAndWait(5s));
    m_monitor.P_addFile(path);
    EXPECT_EQ(F_next(), T_event(path, CDataFileMonitorThread::exists));
}

} // namespace
