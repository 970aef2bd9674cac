#include "console/standard_input.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace Application
{

CStandardInput::CStandardInput(int fd) : m_fd(fd)
{
    // A full wake-up pipe must never block the waker (a signal handler among them).
    if (m_wakeUp.F_create())
        ::fcntl(m_wakeUp.F_getWriteEnd(), F_SETFL, ::fcntl(m_wakeUp.F_getWriteEnd(), F_GETFL) | O_NONBLOCK);
}

std::size_t CStandardInput::F_read(char* buffer, std::size_t size)
{
    while (!m_woken.load())
    {
        pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_wakeUp.F_getReadEnd(), POLLIN, 0}};
        const nfds_t count = m_wakeUp.F_getReadEnd() >= 0 ? 2 : 1;
        const int ready = ::poll(fds, count, -1);
        if (ready < 0)
        {
            if (errno == EINTR)
                continue;
            return 0;
        }
        if (count == 2 && fds[1].revents != 0)
            return 0;
        if (fds[0].revents & POLLNVAL)
            return 0;
        if (fds[0].revents == 0)
            continue;
        const ssize_t got = ::read(m_fd, buffer, size);
        if (got < 0)
        {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return 0;
        }
        return static_cast<std::size_t>(got);
    }
    return 0;
}

void CStandardInput::P_wakeUp()
{
    m_woken.store(true);
    const char byte = 1;
    const int fd = m_wakeUp.F_getWriteEnd();
    if (fd >= 0)
    {
        // The byte stays in the pipe, so every later poll sees the wake-up at once.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
}

bool CStandardInput::F_isWoken() const
{
    return m_woken.load();
}

} // namespace Application
