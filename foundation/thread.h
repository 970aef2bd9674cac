#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace Tools
{

// Base of every worker thread. A derived class puts its work in InitInstance and Run; the value Run
// returns is the thread's exit code. The owner starts the thread with F_start, asks it to end with
// F_stop (repeated until it answers true, or F_stopAndWait), and may start it again after it ended.
//
// Stopping: F_stop, P_terminate and the destructor raise a stop request that Run may poll with
// F_isStopRequested(). A thread whose loop waits on something else (an event, a pipe) overrides
// P_requestStop() to wake it; F_stop calls it first whenever the thread still runs.
//
// Destruction: every derived class calls P_stopAndJoin() in its destructor, since a running Run would
// otherwise race with the destruction of the derived object. The base destructor raises the stop flag
// and joins as well, so no joinable thread is ever left behind, but by then it can no longer call the
// derived P_requestStop.
//
// F_start, F_stop, F_stopAndWait and P_terminate belong to the owner's thread; the running thread only
// calls F_isStopRequested.
class CThread
{
  public:
    // Exit code reported while the thread runs.
    static constexpr int STILL_RUNNING = 259;

    CThread() = default;
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;
    virtual ~CThread();

    // Runs first on the new thread; false skips Run and ends the thread with exit code -1.
    virtual bool InitInstance();
    // The thread's work; its result is the exit code. An exception that escapes ends the thread with -1
    // and is reported (P_onException).
    virtual int Run();

    // Last resort: there is no safe way to kill a thread, so this raises the stop request, waits for the
    // thread to end and records exit code 1 when it was still running. It blocks until Run returns.
    virtual void P_terminate();
    // False while the thread runs or when it cannot be created; otherwise starts a new run and answers
    // true.
    virtual bool F_start();
    // True when the thread is not running (it is joined then); while it runs, asks it to end
    // (P_requestStop and the stop flag) and answers whether it has ended already.
    virtual bool F_stop();

    // Calls F_stop until it answers true or the timeout has passed.
    bool F_stopAndWait(std::chrono::milliseconds timeout);
    bool F_isRunning() const;
    // STILL_RUNNING while running; the last run's code afterwards (0 before the first run).
    int F_getExitCode() const;
    // The text of the exception that ended the last run; empty while running and when none did.
    std::string F_getExceptionText() const;

  protected:
    // Wakes the derived thread's loop; called from the owner's thread while the thread still runs.
    virtual void P_requestStop() {}
    // Polled by Run: true once a stop was asked for in this run.
    bool F_isStopRequested() const;
    // For derived destructors: asks the loop to end (P_requestStop and the flag) and joins.
    void P_stopAndJoin();
    // Called on the thread when an exception escaped InitInstance or Run, with its text. The base
    // writes "worker thread ended by an exception: <text>" to the standard error; a thread with a
    // notifier may report it there instead.
    virtual void P_onException(const std::string& text);

  private:
    void P_main();
    void P_join();

    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stopRequested{false};
    std::atomic<int> m_exitCode{0};
    std::string m_exceptionText; // guarded by m_endMutex
    mutable std::mutex m_endMutex;
    std::condition_variable m_endCondition;
};

} // namespace Tools
