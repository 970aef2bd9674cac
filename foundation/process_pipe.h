#pragma once

#include <string_view>

namespace Communication_Process
{

// One pipe, both ends close-on-exec, closed by the destructor. Child processes get their ends by
// descriptor duplication, so no other child inherits them.
class CProcessPipe
{
  public:
    CProcessPipe() = default;
    ~CProcessPipe();
    CProcessPipe(const CProcessPipe&) = delete;
    CProcessPipe& operator=(const CProcessPipe&) = delete;

    // Creates the pipe (closing any ends held before); false when the system refuses.
    bool F_create();

    int F_getReadEnd() const { return m_readEnd; }
    int F_getWriteEnd() const { return m_writeEnd; }

    // Hands an end over to the caller, who closes it; the pipe forgets it.
    int F_releaseReadEnd();
    int F_releaseWriteEnd();

    void P_closeReadEnd();
    void P_closeWriteEnd();

    // Writes the whole text to a descriptor, going on after partial writes and interrupts. A
    // closed reader makes it answer false instead of raising SIGPIPE in the process.
    static bool F_writeAll(int fd, std::string_view data);

  private:
    int m_readEnd = -1;
    int m_writeEnd = -1;
};

} // namespace Communication_Process
