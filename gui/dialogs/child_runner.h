#pragma once

#include "console/exit_codes.h"
#include "foundation/process_exporter.h"

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Application_Base_Export
{

// One message of a child, as the output pane shows it.
struct S_childMessage
{
    int level = 0; // 0 info, 1 warning, 2 error
    std::string text;
};

// How a run ended.
struct S_childEnd
{
    int exitCode = -1;
    int signal = 0;
    bool F_succeeded() const { return exitCode == Application::c_exitSuccess && signal == 0; }
    // The run went to its end but lost part of its input on the way, each loss warned.
    bool F_incomplete() const { return exitCode == Application::c_exitIncomplete && signal == 0; }
    // The run was told to stop and ended before its end: what it wrote is not complete.
    bool F_stopped() const { return exitCode == Application::c_exitStopped && signal == 0; }
};

// Runs one exporter at a time as a child over the line protocol. Progress and messages arrive on the
// receiver threads and are queued; the wake call (set by the owner) is made at most once until the
// owner takes what was queued, so a burst of lines costs one hand-over to the GUI thread.
class CChildRunner : private Communication_Interface::IExporterNotification
{
  public:
    CChildRunner();
    // A child still running is told to stop, then ended when it does not; the receiver threads are
    // joined before the runner goes, so none calls into a destroyed owner.
    ~CChildRunner() override;
    CChildRunner(const CChildRunner&) = delete;
    CChildRunner& operator=(const CChildRunner&) = delete;

    void P_setWake(std::function<void()> wake);

    // Starts the program named by the first argument with the argument vector (no shell). False when
    // it could not be started.
    bool F_start(const std::vector<std::string>& arguments);
    // Why the last start failed (an errno value); 0 after one that succeeded.
    int F_getStartError() const { return m_process.F_getStartError(); }
    // True from a successful start until the child has ended.
    bool F_isActive() const;
    // Sends "stop" to the child.
    void P_stop();
    // Ends the child at once.
    void P_terminate();
    // After the child ended: waits for the receivers to hand over its last lines, then frees the
    // child. The end tells the exit status; a child ended by a signal never counts as a success.
    S_childEnd F_finish(std::chrono::milliseconds receiverTimeout = std::chrono::milliseconds(1000));

    // What arrived since the last call (taken on the owner's thread).
    float F_takeProgress();
    std::deque<S_childMessage> F_takeMessages();

  private:
    void P_onProgress(float percent) override;
    void P_onMessage(int level, const std::string& text) override;
    void P_wake(bool& posted);

    // Guards the progress value and the queue.
    std::mutex m_dataLock;
    float m_progress = 0.0F;
    std::deque<S_childMessage> m_messages;
    // Guards the two posted flags; never held together with the data lock.
    std::mutex m_postLock;
    bool m_progressPosted = false;
    bool m_messagesPosted = false;
    std::function<void()> m_wake;

    Communication_Process::CProcessExporter m_process;
    bool m_started = false;
};

} // namespace Application_Base_Export
