#pragma once

// The standard output and error of an in-process console program, kept in memory files, for the
// tests of every program on the console framework.

#include "console/console_output.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

namespace Console_Test
{

// A file in memory that a console writes to.
class CMemoryFile
{
  public:
    CMemoryFile() : m_fd(::memfd_create("console-test", MFD_CLOEXEC)) {}
    ~CMemoryFile() { ::close(m_fd); }
    CMemoryFile(const CMemoryFile&) = delete;
    CMemoryFile& operator=(const CMemoryFile&) = delete;
    int F_fd() const { return m_fd; }
    std::string F_text() const
    {
        std::string text;
        char buffer[4096];
        ssize_t got = 0;
        off_t offset = 0;
        while ((got = ::pread(m_fd, buffer, sizeof buffer, offset)) > 0)
        {
            text.append(buffer, static_cast<std::size_t>(got));
            offset += got;
        }
        return text;
    }

  private:
    int m_fd;
};

// Standard output and error of an in-process program.
struct CCapturedConsole
{
    CMemoryFile m_output;
    CMemoryFile m_error;
    Application::CConsoleOutput m_console{m_output.F_fd(), m_error.F_fd()};
};

// Standard output on a terminal (a pseudo-terminal that passes bytes unchanged), standard error in
// memory: what a user at a console sees. F_isOpen is false where no pseudo-terminal can be had.
class CTerminalConsole
{
  public:
    CTerminalConsole()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return;
        const char* name = ::ptsname(m_master);
        m_slave = name != nullptr ? ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
        termios mode{};
        if (m_slave >= 0 && ::tcgetattr(m_slave, &mode) == 0)
        {
            ::cfmakeraw(&mode);
            ::tcsetattr(m_slave, TCSANOW, &mode);
        }
        m_console = std::make_unique<Application::CConsoleOutput>(m_slave, m_error.F_fd());
    }
    ~CTerminalConsole()
    {
        m_console.reset();
        if (m_slave >= 0)
            ::close(m_slave);
        if (m_master >= 0)
            ::close(m_master);
    }
    CTerminalConsole(const CTerminalConsole&) = delete;
    CTerminalConsole& operator=(const CTerminalConsole&) = delete;

    bool F_isOpen() const { return m_slave >= 0; }
    Application::CConsoleOutput& F_console() { return *m_console; }
    // The terminal's descriptor, for a child's standard output.
    int F_terminalFd() const { return m_slave; }
    // What reached the terminal so far.
    std::string F_text()
    {
        std::string text;
        char buffer[4096];
        pollfd ready{m_master, POLLIN, 0};
        while (::poll(&ready, 1, 100) > 0 && (ready.revents & POLLIN) != 0)
        {
            const ssize_t got = ::read(m_master, buffer, sizeof buffer);
            if (got <= 0)
                break;
            text.append(buffer, static_cast<std::size_t>(got));
        }
        return text;
    }
    std::string F_errorText() const { return m_error.F_text(); }

  private:
    int m_master = -1;
    int m_slave = -1;
    CMemoryFile m_error;
    std::unique_ptr<Application::CConsoleOutput> m_console;
};

} // namespace Console_Test
