#pragma once

#include <stdexcept>
#include <string>

namespace Platform
{

// The error raised by the throwing operations of Platform::CFile: a cause, the system error
// number (errno) and the file's path.
class CFileException : public std::runtime_error
{
  public:
    enum E_cause
    {
        none = 0,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
        outOfMemory,
    };

    CFileException();
    CFileException(E_cause cause, int osError, const std::string& fileName);

    E_cause F_getCause() const { return m_cause; }
    // The errno value that caused the error (0 when it did not come from a system call).
    int F_getOsError() const { return m_osError; }
    const std::string& F_getFileName() const { return m_fileName; }
    const char* what() const noexcept override { return m_text.c_str(); }

    // Fills this object in place (used by the non-throwing Open that reports through an object).
    void P_set(E_cause cause, int osError, const std::string& fileName);

    // The cause that matches a system error number.
    static E_cause F_causeFromErrno(int osError);
    // Throws a CFileException for errno value osError on fileName.
    [[noreturn]] static void P_throwFromErrno(int osError, const std::string& fileName);

  private:
    E_cause m_cause;
    int m_osError;
    std::string m_fileName;
    std::string m_text;
};

} // namespace Platform
