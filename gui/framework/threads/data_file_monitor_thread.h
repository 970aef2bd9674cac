#pragma once

#include "foundation/thread.h"
#include "platform/event.h"

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Application_Base
{

// Watches the data files of the open projects: at a fixed period it looks at each file and turns
// every change into an event (path, kind) that the GUI thread collects with F_popEvent.
class CDataFileMonitorThread : public Tools::CThread
{
  public:
    enum E_kind
    {
        // Found at its first check, or found again after it was missing.
        exists = 0,
        // Larger than at the previous check, and still the same file.
        grew = 1,
        // Smaller than at the previous check, or changed in any way other than by growing: replaced
        // by another file, or rewritten (a new modification time) with the same size.
        changed = 2,
        // Not found at its first check, or gone since the previous check.
        missing = 3,
    };

    // notify is called on the monitor thread after each event, outside every lock (the application
    // posts its thread message there); it may be empty.
    explicit CDataFileMonitorThread(std::function<void()> notify = {});
    ~CDataFileMonitorThread() override;

    // GUI thread. Paths are compared exactly, as the file system does.
    void P_addFile(const std::string& path);
    void P_removeFile(const std::string& path);
    bool F_popEvent(std::string& path, int& kind);
    // The settings load writes the period, then wakes the thread so that it applies at once.
    void P_setPeriod(std::chrono::milliseconds period);
    bool F_stop() override;

    bool InitInstance() override;
    int Run() override;

  private:
    struct SWatched
    {
        std::string path;
        std::uint64_t size = 0;
        bool exists = false;
        bool firstCheck = true;
        int watchCount = 1;
        // The identity and the modification time seen at the previous check.
        dev_t device = 0;
        ino_t inode = 0;
        std::int64_t modifiedNs = 0;
    };
    void P_requestStop() override;
    void P_check(SWatched& entry);
    void P_raise(const std::string& path, int kind);

    std::function<void()> m_notify;
    Platform::CEvent m_wakeUp{false, false};
    std::mutex m_lock;
    bool m_stop = false;
    bool m_loopActive = false;
    std::deque<std::string> m_additions;
    std::deque<std::string> m_removals;
    std::deque<std::pair<std::string, int>> m_events;
    std::mutex m_startLock;
    // The monitor thread's alone.
    std::vector<SWatched> m_watched;
    std::atomic<std::int64_t> m_periodMs{2000};
};

} // namespace Application_Base
