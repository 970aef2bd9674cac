/*
 * Runs a derived class's InitInstance and Run on a std::thread and records how they ended. F_start
 * launches P_main, which at the end stores the exit code and exception text, clears m_running and
 * wakes F_stopAndWait. Ending is cooperative: the stopping calls raise a flag and may call
 * P_requestStop, but the join completes only once the thread's own work returns. Owner and thread
 * share the atomics, while m_endMutex guards the exception text.
 */
#include "foundation/thread.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <system_error>
#include <utility>

#include <unistd.h>

namespace Tools
{

CThread::~CThread()
{
    m_stopRequested = true;
    P_join();
}

bool CThread::InitInstance()
{
    return true;
}

int CThread::Run()
{
    return 0;
}

void CThread::P_onException(const std::string& text)
{
    // One write, so that the line is not interleaved with the output of other threads.
    const std::string line = "worker thread ended by an exception: " + text + "\n";
    std::size_t written = 0;
    // A write may take only part of the line, so the loop resumes at the unwritten rest. An
    // interrupting signal means another try; any other error, or no progress, gives up.
    while (written < line.size())
    {
        const ssize_t result = ::write(STDERR_FILENO, line.data() + written, line.size() - written);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            break;
        written += static_cast<std::size_t>(result);
    }
}

void CThread::P_main()
{
    int exitCode = -1;
    bool failed = false;
    std::string exceptionText;
    try
    {
        if (InitInstance())
        {
            exitCode = Run();
        }
    }
    catch (const std::exception& exception)
    {
        failed = true;
        exceptionText = exception.what();
    }
    catch (...)
    {
        failed = true;
        exceptionText = "exception of unknown type";
    }
    if (failed)
    {
        exitCode = -1;
        try
        {
            P_onException(exceptionText);
        }
        catch (...)
        {
            // The report failed too; the exit code and the kept text still tell it.
        }
    }
    {
        // Changing m_running under the mutex keeps a waiter in F_stopAndWait from testing it and
        // then missing the notification. It is cleared last, so a caller that sees false also
        // reads the final exit code.
        std::lock_guard<std::mutex> lock(m_endMutex);
        m_exitCode = exitCode;
        m_exceptionText = std::move(exceptionText);
        m_running = false;
    }
    m_endCondition.notify_all();
}

void CThread::P_join()
{
    if (m_thread.joinable())
    {
        m_thread.join();
    }
}

bool CThread::F_start()
{
    if (m_running)
    {
        return false;
    }
    // A thread that has ended stays joinable until joined, and assigning to a joinable std::thread
    // calls std::terminate.
    P_join();
    m_stopRequested = false;
    m_exitCode = STILL_RUNNING;
    {
        std::lock_guard<std::mutex> lock(m_endMutex);
        m_exceptionText.clear();
    }
    // Set before the thread exists; set afterwards, it could overwrite the false of a run that
    // ended at once.
    m_running = true;
    try
    {
        m_thread = std::thread(&CThread::P_main, this);
    }
    catch (const std::system_error&)
    {
        m_running = false;
        m_exitCode = -1;
        return false;
    }
    std::this_thread::yield();
    return true;
}

bool CThread::F_stop()
{
    if (m_running)
    {
        P_requestStop();
        m_stopRequested = true;
        if (m_running)
        {
            return false;
        }
    }
    P_join();
    return true;
}

bool CThread::F_stopAndWait(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!F_stop())
    {
        std::unique_lock<std::mutex> lock(m_endMutex);
        // Wake at least every 50 ms to ask again: a loop may miss one request while it is busy.
        const auto wakeUp =
            std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(50));
        // With a 120 ms timeout the waits end at about 50, 100 and 120 ms. If the thread ends
        // earlier, the wait returns at once and the next F_stop joins it.
        m_endCondition.wait_until(lock, wakeUp, [this] { return !m_running; });
        if (m_running && std::chrono::steady_clock::now() >= deadline)
        {
            return false;
        }
    }
    return true;
}

void CThread::P_terminate()
{
    if (!m_thread.joinable())
    {
        return;
    }
    const bool wasRunning = m_running;
    if (wasRunning)
    {
        P_requestStop();
        m_stopRequested = true;
    }
    P_join();
    if (wasRunning)
    {
        // Written after the join, since P_main stores its own exit code just before the thread
        // ends.
        m_exitCode = 1;
    }
}

void CThread::P_stopAndJoin()
{
    if (m_running)
    {
        P_requestStop();
    }
    m_stopRequested = true;
    P_join();
}

bool CThread::F_isRunning() const
{
    return m_running;
}

int CThread::F_getExitCode() const
{
    return m_exitCode;
}

std::string CThread::F_getExceptionText() const
{
    std::lock_guard<std::mutex> lock(m_endMutex);
    return m_exceptionText;
}

bool CThread::F_isStopRequested() const
{
    return m_stopRequested;
}

} // namespace Tools
