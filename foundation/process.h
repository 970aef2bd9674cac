#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Communication_Process
{

// One child process started by the program, and its end.
class CProcess
{
  public:
    // The exit code answered while the child still runs.
    static constexpr int c_stillActive = 259;

    CProcess() = default;
    virtual ~CProcess();
    CProcess(const CProcess&) = delete;
    CProcess& operator=(const CProcess&) = delete;

    // Starts the program named by the first argument with the given argument vector: no shell, no
    // search of PATH, same environment and folder as this program. Each standard descriptor given
    // (0 or more) becomes the child's standard input, output or error. The child runs in its own
    // process group, so a Ctrl-C at this program's terminal does not reach it. The show flag has no
    // effect here: a child has no window of its own. True when the child was created.
    virtual bool F_start(const std::vector<std::string>& arguments, bool show, int standardInput = -1,
                         int standardOutput = -1, int standardError = -1);

    // Forgets the child (it no longer counts as started); a child that still runs is not ended.
    virtual void P_close();

    // True while a started child has not ended.
    bool F_isRunning() const;

    // Ends the child at once (SIGKILL), collects its end, then closes the object.
    void P_kill();

    // c_stillActive while the child runs; its exit status once it ended normally; 128 plus the
    // signal number when a signal ended it (so a killed child never reads as a success); -1 when no
    // child was started. Kept after P_close until the next start.
    int F_getExitCode() const;

    // The signal that ended the child, 0 when it ended normally, runs, or was never started.
    int F_getTerminationSignal() const;

    // The child's process id, 0 when no child is held.
    pid_t F_getProcessId() const;

    // Why the last start failed (an errno value, ENOENT for a program that is not there); 0 after a
    // start that succeeded.
    int F_getStartError() const;

  private:
    // Collects the child's end if it has ended (or waits for it); the lock is held by the caller.
    bool F_reapLocked(bool wait) const;
    void P_recordStatusLocked(int status) const;

    mutable std::mutex m_mutex;
    pid_t m_pid = 0;
    mutable bool m_ended = false;
    mutable int m_exitCode = -1;
    mutable int m_signal = 0;
    std::atomic<int> m_startError{0};
};

} // namespace Communication_Process
