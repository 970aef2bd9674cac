#pragma once

#include <mutex>
#include <string_view>

namespace Application
{

// The standard output and error of a console program. The notifiers are called from several
// threads and the command loop writes beside them, so each text goes out whole, with one write,
// under one lock: lines never interleave.
class CConsoleOutput
{
  public:
    CConsoleOutput(int outputFd, int errorFd);
    CConsoleOutput(const CConsoleOutput&) = delete;
    CConsoleOutput& operator=(const CConsoleOutput&) = delete;

    // The program's own standard output and error (descriptors 1 and 2).
    static CConsoleOutput& F_standard();

    // A write to a closed stream is lost; it never fails the caller.
    void P_writeOutput(std::string_view text);
    // The standard output is a terminal (not a file, a pipe or a socket).
    bool F_isOutputTerminal() const { return m_outputTerminal; }
    void P_writeError(std::string_view text);

  private:
    void P_write(int fd, std::string_view text);

    std::mutex m_mutex;
    int m_outputFd;
    int m_errorFd;
    bool m_outputTerminal;
};

} // namespace Application
