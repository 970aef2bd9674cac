/*
 * Sends the texts for both streams through one locked write, so output and error texts from
 * different threads take turns.
 */
#include "console/console_output.h"

#include "foundation/process_pipe.h"

#include <unistd.h>

namespace Application
{

CConsoleOutput::CConsoleOutput(int outputFd, int errorFd)
    : m_outputFd(outputFd), m_errorFd(errorFd), m_outputTerminal(::isatty(outputFd) == 1)
{
}

CConsoleOutput& CConsoleOutput::F_standard()
{
    static CConsoleOutput standard(1, 2);
    return standard;
}

void CConsoleOutput::P_writeOutput(std::string_view text)
{
    P_write(m_outputFd, text);
}

void CConsoleOutput::P_writeError(std::string_view text)
{
    P_write(m_errorFd, text);
}

void CConsoleOutput::P_write(int fd, std::string_view text)
{
    // Held until the whole text is written, so a write that blocks on one stream also holds up the
    // other.
    std::lock_guard<std::mutex> lock(m_mutex);
    Communication_Process::CProcessPipe::F_writeAll(fd, text);
}

} // namespace Application
