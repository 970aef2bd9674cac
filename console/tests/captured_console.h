#pragma once

// The standard output and error of an in-process console program, kept in memory files, for the
// tests of every program on the console framework.

#include "console/console_output.h"

#include <string>
#include <sys/mman.h>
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

} // namespace Console_Test
