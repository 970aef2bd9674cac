/*
 * Polls a list of files with stat on its own thread and queues an event for each difference it
 * finds. Callers put paths in the addition and removal queues under m_lock and signal m_wakeUp;
 * Run moves them into m_watched, which no other thread touches. P_check compares a file with the
 * state saved at the previous check, and P_raise queues the event for F_popEvent. The first
 * addition starts the thread, and m_loopActive tells later ones whether a loop is there to take
 * their request.
 */
#include "gui/framework/threads/data_file_monitor_thread.h"

#include <sys/stat.h>

#include <algorithm>
#include <thread>

namespace Application_Base
{

CDataFileMonitorThread::CDataFileMonitorThread(std::function<void()> notify) : m_notify(std::move(notify)) {}

CDataFileMonitorThread::~CDataFileMonitorThread()
{
    // Joined here, while the mutexes, the event and the queues that Run uses still exist.
    P_stopAndJoin();
}

void CDataFileMonitorThread::P_requestStop()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
    }
    // Signalled after the flag is set, since Run looks at m_stop only when the event wakes it.
    m_wakeUp.P_set();
}

void CDataFileMonitorThread::P_addFile(const std::string& path)
{
    bool start = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_additions.push_back(path);
        // Decided under the lock that the loop also ends under: an addition never waits for a
        // thread that has just decided to end.
        if (!m_loopActive)
        {
            // Set before the thread exists, so that a second addition arriving now does not start
            // it too.
            m_loopActive = true;
            m_stop = false;
            start = true;
        }
    }
    if (start)
    {
        std::lock_guard<std::mutex> startLock(m_startLock);
        // Run clears m_loopActive shortly before its thread really ends, so the old thread may
        // still be finishing here.
        while (F_isRunning())
            std::this_thread::yield();
        if (!CThread::F_start())
        {
            std::lock_guard<std::mutex> lock(m_lock);
            // After a failed start the path stays queued, and the next addition tries to start the
            // thread again.
            m_loopActive = false;
        }
    }
    m_wakeUp.P_set();
    std::this_thread::yield();
}

void CDataFileMonitorThread::P_removeFile(const std::string& path)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_removals.push_back(path);
    }
    m_wakeUp.P_set();
    std::this_thread::yield();
}

// Hands out the oldest event first; when there is none it returns false and leaves both outputs as
// they were.
bool CDataFileMonitorThread::F_popEvent(std::string& path, int& kind)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_events.empty())
        return false;
    path = std::move(m_events.front().first);
    kind = m_events.front().second;
    m_events.pop_front();
    return true;
}

void CDataFileMonitorThread::P_setPeriod(std::chrono::milliseconds period)
{
    m_periodMs = period.count();
    m_wakeUp.P_set();
}

bool CDataFileMonitorThread::F_stop()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_loopActive)
            m_stop = true;
    }
    m_wakeUp.P_set();
    std::this_thread::yield();
    // Waits for a start in progress. m_lock is already released here: P_addFile takes it while
    // holding m_startLock, so the opposite order could deadlock.
    std::lock_guard<std::mutex> startLock(m_startLock);
    return CThread::F_stop();
}

bool CDataFileMonitorThread::InitInstance()
{
    return true;
}

int CDataFileMonitorThread::Run()
{
    // Counted from the start of the loop, so a file's first check comes after one full period, not
    // at once.
    auto lastCheck = std::chrono::steady_clock::now();
    bool ending = false;
    while (!ending)
    {
        // At most 500 ms, and never longer than one period, so that a short period holds too.
        const auto wait = std::chrono::milliseconds(
            std::min<std::int64_t>(500, std::max<std::int64_t>(1, m_periodMs.load())));
        // The wait is 500 ms for a period of 2000, 100 ms for 100 and 1 ms for 0. A wait that
        // times out skips the requests and goes on to the period test.
        if (m_wakeUp.F_wait(wait))
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_stop)
            {
                ending = true;
            }
            else
            {
                // Additions go first: a path added and removed before this wake-up counts 1, then
                // 0, and is dropped. The other way round, the removal would find nothing and the
                // file would stay watched.
                for (const std::string& path : m_additions)
                {
                    auto found = std::find_if(m_watched.begin(), m_watched.end(),
                                              [&path](const SWatched& entry) { return entry.path == path; });
                    // A new watcher hears the file's state at the next check, as the first did:
                    // a file missing when it came is told when it comes back.
                    if (found != m_watched.end())
                    {
                        ++found->watchCount;
                        found->firstCheck = true;
                    }
                    else
                        m_watched.push_back(SWatched{path});
                }
                m_additions.clear();
                for (const std::string& path : m_removals)
                {
                    auto found = std::find_if(m_watched.begin(), m_watched.end(),
                                              [&path](const SWatched& entry) { return entry.path == path; });
                    // Removing a path that is not watched does nothing; a file watched twice needs
                    // two removals.
                    if (found != m_watched.end() && --found->watchCount == 0)
                        m_watched.erase(found);
                }
                m_removals.clear();
            }
        }
        const auto now = std::chrono::steady_clock::now();
        // Runs without m_lock, which P_raise takes itself for each event.
        if (!ending && now - lastCheck > std::chrono::milliseconds(m_periodMs.load()))
        {
            lastCheck = now;
            for (SWatched& entry : m_watched)
                P_check(entry);
        }
    }
    std::lock_guard<std::mutex> lock(m_lock);
    // A request that came after the stop was asked for is kept for the next start.
    m_watched.clear();
    m_stop = false;
    // Cleared under the lock together with m_stop: an addition that sees it false knows that it
    // must start a new thread.
    m_loopActive = false;
    return 0;
}

void CDataFileMonitorThread::P_check(SWatched& entry)
{
    struct stat status
    {
    };
    const bool found = ::stat(entry.path.c_str(), &status) == 0;
    const std::uint64_t size = found ? static_cast<std::uint64_t>(status.st_size) : 0;
    const std::int64_t modified =
        found ? static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec : 0;
    // A file put in place under the same path normally has another inode, so device and inode
    // together tell it from the one seen before.
    const bool sameFile =
        found && entry.exists && status.st_dev == entry.device && status.st_ino == entry.inode;
    // Stays -1 when there is nothing to tell, as for a file missing at two checks in a row. From a
    // size of 100, the same file at 150 grew and at 80 changed; at 100 it changed only if its
    // modification time differs.
    int kind = -1;
    if (entry.firstCheck)
    {
        entry.firstCheck = false;
        kind = found ? exists : missing;
    }
    else if (found && entry.exists)
    {
        // Growing is told apart only for the same file; anything else means the views must read
        // the file again from its start.
        if (!sameFile)
            kind = changed;
        else if (size > entry.size)
            kind = grew;
        else if (size < entry.size || modified != entry.modifiedNs)
            kind = changed;
    }
    else if (found)
    {
        kind = exists;
    }
    else if (entry.exists)
    {
        kind = missing;
    }
    // Saved at every check, with or without an event, because the next check compares with it.
    entry.exists = found;
    entry.size = size;
    entry.device = found ? status.st_dev : 0;
    entry.inode = found ? status.st_ino : 0;
    entry.modifiedNs = modified;
    if (kind >= 0)
        P_raise(entry.path, kind);
}

void CDataFileMonitorThread::P_raise(const std::string& path, int kind)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_events.emplace_back(path, kind);
    }
    // Called after the event is queued and the lock released, so the callback can fetch it with
    // F_popEvent. An empty function must not be called: it would throw.
    if (m_notify)
        m_notify();
}

} // namespace Application_Base
