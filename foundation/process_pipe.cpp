/*
 * Wraps one pipe whose two descriptors are held as -1 when absent, so closing, releasing and
 * destroying can follow one another in any order. Creating fills both ends; releasing moves one
 * out to a caller, and the destructor closes what is left. The static write works on any
 * descriptor and keeps a vanished reader from killing the process.
 */
#include "foundation/process_pipe.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace Communication_Process
{

CProcessPipe::~CProcessPipe()
{
    P_closeReadEnd();
    P_closeWriteEnd();
}

bool CProcessPipe::F_create()
{
    // Old ends go first, so a refused creation leaves the object empty.
    P_closeReadEnd();
    P_closeWriteEnd();
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    m_readEnd = ends[0];
    m_writeEnd = ends[1];
    return true;
}

int CProcessPipe::F_releaseReadEnd()
{
    const int fd = m_readEnd;
    m_readEnd = -1;
    return fd;
}

int CProcessPipe::F_releaseWriteEnd()
{
    const int fd = m_writeEnd;
    m_writeEnd = -1;
    return fd;
}

void CProcessPipe::P_closeReadEnd()
{
    if (m_readEnd >= 0)
        ::close(m_readEnd);
    m_readEnd = -1;
}

void CProcessPipe::P_closeWriteEnd()
{
    if (m_writeEnd >= 0)
        ::close(m_writeEnd);
    m_writeEnd = -1;
}

bool CProcessPipe::F_writeAll(int fd, std::string_view data)
{
    if (fd < 0)
        return false;
    // SIGPIPE is blocked for this thread during the write; one raised by it is taken back, so the
    // process-wide disposition stays as the program set it.
    sigset_t pipeSet;
    sigset_t oldSet;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSet, &oldSet);
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    // A SIGPIPE already pending before the write belongs to someone else and must stay pending, so
    // it is noted here.
    const bool pendingBefore = sigismember(&pending, SIGPIPE) == 1;

    bool ok = true;
    bool broken = false;
    std::size_t done = 0;
    while (done < data.size())
    {
        const ssize_t written = ::write(fd, data.data() + done, data.size() - done);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            broken = errno == EPIPE;
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(written);
    }
    if (broken && !pendingBefore)
    {
        const timespec noWait{0, 0};
        // The zero timeout takes the signal without waiting for one. This has to happen before the
        // old mask returns, or the signal would be delivered then.
        while (sigtimedwait(&pipeSet, nullptr, &noWait) < 0 && errno == EINTR)
        {
        }
    }
    pthread_sigmask(SIG_SETMASK, &oldSet, nullptr);
    return ok;
}

} // namespace Communication_Process
