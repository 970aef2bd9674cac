/*
 * Builds the file error with its message and sorts errno values into causes. The message is
 * composed from cause, number and file name when the object is constructed or refilled through
 * P_set, and what() returns that stored text.
 */
#include "platform/file_exception.h"

#include <cerrno>
#include <cstring>

namespace Platform
{

namespace
{

std::string describe(CFileException::E_cause cause, int osError, const std::string& fileName)
{
    std::string text = "file error";
    // The system's number takes precedence, and endOfFile gets its own wording only when there is
    // none: endOfFile, 0 and "a.dat" give "file error: unexpected end of file (a.dat)".
    if (osError != 0)
    {
        text += ": ";
        text += std::strerror(osError);
    }
    else if (cause == CFileException::endOfFile)
    {
        text += ": unexpected end of file";
    }
    if (!fileName.empty())
        text += " (" + fileName + ")";
    return text;
}

} // namespace

CFileException::CFileException() : CFileException(none, 0, std::string()) {}

CFileException::CFileException(E_cause cause, int osError, const std::string& fileName)
    : std::runtime_error("file error"), m_cause(cause), m_osError(osError), m_fileName(fileName),
      m_text(describe(cause, osError, fileName))
{
}

void CFileException::P_set(E_cause cause, int osError, const std::string& fileName)
{
    m_cause = cause;
    m_osError = osError;
    m_fileName = fileName;
    // The text what() returns is m_text, not the base's fixed one, so it must be rebuilt with the
    // other fields.
    m_text = describe(cause, osError, fileName);
}

CFileException::E_cause CFileException::F_causeFromErrno(int osError)
{
    // Several numbers share a cause, so F_getOsError remains the way to tell, say, EFBIG from
    // ENOSPC.
    switch (osError)
    {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case ESPIPE:
    case EINVAL:
        return badSeek;
    case EIO:
        return hardIO;
    case ETXTBSY:
        return sharingViolation;
    case ENOLCK:
        return lockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    case ENOMEM:
        return outOfMemory;
    default:
        return genericException;
    }
}

void CFileException::P_throwFromErrno(int osError, const std::string& fileName)
{
    throw CFileException(F_causeFromErrno(osError), osError, fileName);
}

} // namespace Platform
