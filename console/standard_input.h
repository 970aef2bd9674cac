#pragma once

#include "foundation/process_pipe.h"

#include <atomic>
#include <cstddef>
#include <functional>

namespace Application
{

// The standard input of a console program, read so that the command loop can be ended from another
// thread: each read waits for input or for the wake-up, whichever comes first. Once woken, the
// input stays ended, as if it had been closed.
class CStandardInput
{
  public:
    explicit CStandardInput(int fd = 0);
    CStandardInput(const CStandardInput&) = delete;
    CStandardInput& operator=(const CStandardInput&) = delete;

    // Reads up to size bytes. Answers the count read; 0 at the end of the input, on a failed read
    // or after the wake-up.
    std::size_t F_read(char* buffer, std::size_t size);

    // Ends the pending read and every later one. Safe from any thread and from a signal handler.
    void P_wakeUp();
    bool F_isWoken() const;

    // The handler that a pending or later read calls, on the reading thread, after P_interrupt; the
    // read then goes on waiting. Set it before the reads start.
    void P_setInterruptHandler(std::function<void()> handler);
    // Asks the reading thread to call the interrupt handler. Safe from a signal handler.
    void P_interrupt();

  private:
    void P_takeInterrupts();

    int m_fd;
    Communication_Process::CProcessPipe m_wakeUp;
    Communication_Process::CProcessPipe m_interrupt;
    std::function<void()> m_interruptHandler;
    std::atomic<bool> m_woken{false};
};

} // namespace Application
