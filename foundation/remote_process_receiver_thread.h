#pragma once

#include "foundation/process_pipe.h"
#include "foundation/thread.h"
#include "platform/event.h"

#include <atomic>
#include <chrono>

namespace Communication_Process
{

class CRemoteProcess;

// Reads one output pipe of a child (its standard output or its standard error) and hands every
// chunk to the owning process object, until the child closes its end or the owner stops it.
class CRemoteProcessReceiverThread : public Tools::CThread
{
  public:
    CRemoteProcessReceiverThread(CRemoteProcess& owner, bool errorPipe);
    ~CRemoteProcessReceiverThread() override;

    // Takes the read end of the pipe before the thread is started; the thread closes it when its loop
    // ends (or the destructor, when it never ran). False when the wake-up could not be set up.
    bool F_attach(int readEnd);

    // Gives the read end back up when the thread could not be started: closes it.
    void P_detach();

    int Run() override;

    // Yields once, then wakes a pending read and answers whether the thread has ended.
    bool F_stop() override;

    // Waits until the current run has ended, at most the timeout; true when it has (or never ran).
    bool F_waitForEnd(std::chrono::milliseconds timeout);

  protected:
    void P_requestStop() override;

  private:
    void P_closeReadEnd();

    CRemoteProcess& m_owner;
    const bool m_errorPipe;
    std::atomic<int> m_readEnd{-1};
    CProcessPipe m_wakeUp;
    Platform::CEvent m_ended{true, true};
};

} // namespace Communication_Process
