#include "console/standard_input.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace Application
{

namespace
{

void P_setNonBlocking(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

} // namespace

CStandardInput::CStandardInput(int fd) : m_fd(fd)
{
    // A full pipe must never block the waker (a signal handler among them).
    if (m_wakeUp.F_create())
        P_setNonBlocking(m_wakeUp.F_getWriteEnd());
    if (m_interrupt.F_create())
    {
        P_setNonBlocking(m_interrupt.F_getWriteEnd());
        P_setNonBlocking(m_interrupt.F_getReadEnd());
    }
}

std::size_t CStandardInput::F_read(char* buffer, std::size_t size)
{
    while (!m_woken.load())
    {
        // A descriptor below 0 is left out by poll.
        pollfd fds[3] = {
            {m_fd, POLLIN, 0}, {m_wakeUp.F_getReadEnd(), POLLIN, 0}, {m_interrupt.F_getReadEnd(), POLLIN, 0}};
        const int ready = ::poll(fds, 3, -1);
        if (ready < 0)
        {
            if (errno == EINTR)
                continue;
            return 0;
        }
        if (fds[1].revents != 0)
            return 0;
        if (fds[2].revents != 0)
        {
            P_takeInterrupts();
            continue;
        }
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

void CStandardInput::P_setInterruptHandler(std::function<void()> handler)
{
    m_interruptHandler = std::move(handler);
}

void CStandardInput::P_interrupt()
{
    const char byte = 1;
    const int fd = m_interrupt.F_getWriteEnd();
    if (fd >= 0)
    {
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
}

void CStandardInput::P_takeInterrupts()
{
    char buffer[64];
    bool interrupted = false;
    while (::read(m_interrupt.F_getReadEnd(), buffer, sizeof buffer) > 0)
        interrupted = true;
    // Several interrupts before the reader looked count as one.
    if (interrupted && m_interruptHandler)
        m_interruptHandler();
}

bool CStandardInput::F_isWoken() const
{
    return m_woken.load();
}

} // namespace Application
