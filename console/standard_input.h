#pragma once

#include "foundation/process_pipe.h"

#include <atomic>
#include <cstddef>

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

private:
    int m_fd;
    Communication_Process::CProcessPipe m_wakeUp;
    std::atomic<bool> m_woken{false};
};

} // namespace Application
