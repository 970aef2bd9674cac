/*
 * Runs a loop that waits on two descriptors at once, the child's output pipe and a private wake-up
 * pipe, and passes what it reads to the owner on this thread. Attaching comes before starting,
 * since the loop picks up its descriptor once at the beginning. A stop request writes a byte to
 * the wake-up pipe, which ends a wait that has no timeout. The ended event is reset by attaching
 * and set by the loop's exit or by detaching.
 */
#include "foundation/remote_process_receiver_thread.h"

#include "foundation/remote_process.h"

#include <cerrno>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace Communication_Process
{

namespace
{
constexpr std::size_t c_chunkSize = 1024;
}

CRemoteProcessReceiverThread::CRemoteProcessReceiverThread(CRemoteProcess& owner, bool errorPipe)
    : m_owner(owner), m_errorPipe(errorPipe)
{
}

CRemoteProcessReceiverThread::~CRemoteProcessReceiverThread()
{
    P_stopAndJoin();
    P_closeReadEnd();
}

bool CRemoteProcessReceiverThread::F_attach(int readEnd)
{
    P_closeReadEnd();
    m_readEnd = readEnd;
    if (!m_wakeUp.F_create())
        return false;
    m_ended.P_reset();
    return true;
}

void CRemoteProcessReceiverThread::P_detach()
{
    P_closeReadEnd();
    m_ended.P_set();
}

int CRemoteProcessReceiverThread::Run()
{
    const int fd = m_readEnd.load();
    char buffer[c_chunkSize + 1];
    while (fd >= 0 && !F_isStopRequested())
    {
        pollfd fds[2] = {{fd, POLLIN, 0}, {m_wakeUp.F_getReadEnd(), POLLIN, 0}};
        const int ready = ::poll(fds, 2, -1);
        if (ready < 0)
        {
            if (errno == EINTR)
                continue;
            break;
        }
        // The wake-up is looked at before the data, so a stop wins over output still waiting in
        // the pipe.
        if (fds[1].revents != 0)
            break;
        if (fds[0].revents == 0)
            continue;
        const ssize_t got = ::read(fd, buffer, c_chunkSize);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means that the last write end has been closed; other errors end the loop as well.
        if (got <= 0)
            break;
        // A chunk is cut at its first zero byte; the rest of that chunk is dropped, and reading
        // goes on with the next.
        std::size_t used = 0;
        while (used < static_cast<std::size_t>(got) && buffer[used] != '\0')
            ++used;
        m_owner.P_onReceive(buffer, used, m_errorPipe);
    }
    // The descriptor is closed before the event is set, so whoever waits for the end finds it
    // closed.
    P_closeReadEnd();
    m_ended.P_set();
    return 0;
}

bool CRemoteProcessReceiverThread::F_stop()
{
    std::this_thread::yield();
    return Tools::CThread::F_stop();
}

bool CRemoteProcessReceiverThread::F_waitForEnd(std::chrono::milliseconds timeout)
{
    return m_ended.F_wait(timeout);
}

void CRemoteProcessReceiverThread::P_requestStop()
{
    const char byte = 1;
    if (m_wakeUp.F_getWriteEnd() >= 0)
    {
        [[maybe_unused]] const ssize_t written = ::write(m_wakeUp.F_getWriteEnd(), &byte, 1);
    }
}

void CRemoteProcessReceiverThread::P_closeReadEnd()
{
    // The exchange lets just one caller obtain the descriptor, so it is not closed twice.
    const int fd = m_readEnd.exchange(-1);
    if (fd >= 0)
        ::close(fd);
}

} // namespace Communication_Process
