/*
 * The throwing operations keep m_position and call the positional primitives, which loop over
 * pread and pwrite and report through errno; P_throwLastError turns that errno into an exception,
 * so nothing may change errno in between. Alongside, m_writtenEnd follows the furthest completed
 * write, and reading, syncing and closing compare it with what the file really holds, which
 * exposes data the system accepted and then lost.
 */
#include "platform/file.h"

#include <algorithm>
#include <cerrno>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{

namespace
{

// Larger transfers are split so that one system call never sees a count it would shorten.
constexpr std::uint64_t kMaxTransfer = 1u << 30;

} // namespace

CFile::CFile() : m_handle(-1), m_writable(false), m_position(0), m_writtenEnd(0) {}

// Delegating to the default constructor completes the object first, so the destructor runs even
// when the throw below leaves this body. The Open called here is CFile's own, not a derived
// override.
CFile::CFile(const std::string& path, unsigned openFlags) : CFile()
{
    CFileException error;
    if (!Open(path, openFlags, &error))
        throw error;
}

CFile::~CFile()
{
    // Uses the non-raising, non-virtual close, because a destructor must not throw and derived
    // parts are already gone.
    F_close();
}

void CFile::SetFilePath(const std::string& path)
{
    m_path = path;
}

bool CFile::Open(const std::string& path, unsigned openFlags, CFileException* error)
{
    // The outcome of closing the former file is dropped here; call Close first to learn of it.
    F_close();
    m_path = path;
    int flags = O_CLOEXEC;
    // The low two bits hold the access mode: 0x1002 gives 2, read-write, while 3 matches no mode
    // and is refused.
    const unsigned access = openFlags & 0x3u;
    if (access == modeWrite)
        flags |= O_WRONLY;
    else if (access == modeReadWrite)
        flags |= O_RDWR;
    else if (access == modeRead)
        flags |= O_RDONLY;
    else
    {
        if (error)
            error->P_set(CFileException::badPath, EINVAL, path);
        errno = EINVAL;
        return false;
    }
    if (openFlags & modeCreate)
    {
        flags |= O_CREAT;
        if (!(openFlags & modeNoTruncate))
            flags |= O_TRUNC;
    }
    int handle;
    do
        handle = ::open(path.c_str(), flags, 0666);
    while (handle < 0 && errno == EINTR);
    if (handle < 0)
    {
        if (error)
            error->P_set(CFileException::F_causeFromErrno(errno), errno, path);
        return false;
    }
    // On a directory, open succeeds when only reading is asked, so it is refused here rather than
    // at the first read.
    struct stat info;
    if (::fstat(handle, &info) == 0 && S_ISDIR(info.st_mode))
    {
        ::close(handle);
        if (error)
            error->P_set(CFileException::accessDenied, EISDIR, path);
        errno = EISDIR;
        return false;
    }
    m_handle = handle;
    m_writable = access != modeRead;
    m_position = 0;
    m_writtenEnd = 0;
    return true;
}

std::size_t CFile::Read(void* buffer, std::size_t count)
{
    const std::int64_t got = F_readAt(m_position, buffer, count);
    if (got < 0)
        P_throwLastError();
    m_position += static_cast<std::uint64_t>(got);
    return static_cast<std::size_t>(got);
}

void CFile::Write(const void* buffer, std::size_t count)
{
    const std::int64_t put = F_writeAt(m_position, buffer, count);
    if (put < 0)
        P_throwLastError();
    // A failed write leaves the pointer where it was, although part of the bytes may already be in
    // the file.
    m_position += static_cast<std::uint64_t>(put);
}

std::uint64_t CFile::Seek(std::int64_t offset, E_seekOrigin origin)
{
    if (!F_isOpen())
        throw CFileException(CFileException::invalidFile, EBADF, m_path);
    std::int64_t base = 0;
    if (origin == current)
        base = static_cast<std::int64_t>(m_position);
    else if (origin == end)
        base = static_cast<std::int64_t>(GetLength());
    // The base is not negative, so only a positive offset can overflow, and that is tested by
    // subtraction before adding. From position 10, an offset of -11 is refused; a target past the
    // end of the file is allowed.
    if ((offset < 0 && base + offset < 0) ||
        (offset > 0 && base > std::numeric_limits<std::int64_t>::max() - offset))
        throw CFileException(CFileException::badSeek, EINVAL, m_path);
    m_position = static_cast<std::uint64_t>(base + offset);
    return m_position;
}

void CFile::Flush()
{
    if (F_isOpen() && m_writable && !F_sync())
        P_throwLastError();
}

void CFile::Close()
{
    if (!F_close())
        P_throwLastError();
}

std::uint64_t CFile::GetPosition() const
{
    if (!F_isOpen())
        throw CFileException(CFileException::invalidFile, EBADF, m_path);
    return m_position;
}

std::uint64_t CFile::GetLength() const
{
    std::uint64_t size = 0;
    if (!F_getSystemSize(size))
        P_throwLastError();
    return size;
}

void CFile::SetLength(std::uint64_t length)
{
    if (!F_isOpen())
        throw CFileException(CFileException::invalidFile, EBADF, m_path);
    if (length > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()))
        throw CFileException(CFileException::badSeek, EINVAL, m_path);
    int result;
    do
        result = ::ftruncate(m_handle, static_cast<off_t>(length));
    while (result < 0 && errno == EINTR);
    if (result < 0)
        P_throwLastError();
    // Without this a file shortened on purpose would fail its next sync or close with EIO. With
    // m_writtenEnd at 500, length 200 lowers it to 200 and length 800 leaves 500.
    m_writtenEnd = std::min(m_writtenEnd, length);
}

std::int64_t CFile::F_readAt(std::uint64_t position, void* buffer, std::uint64_t count) const noexcept
{
    if (!F_isOpen())
    {
        errno = EBADF;
        return -1;
    }
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::uint64_t done = 0;
    while (done < count)
    {
        const std::uint64_t at = position + done;
        if (at > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()))
            break;
        const std::size_t chunk = static_cast<std::size_t>(std::min(count - done, kMaxTransfer));
        const ssize_t got = ::pread(m_handle, bytes + done, chunk, static_cast<off_t>(at));
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        done += static_cast<std::uint64_t>(got);
    }
    // Bytes written here and answered as done are not in the file.
    if (done < count && position + count <= m_writtenEnd)
    {
        // With m_writtenEnd at 100, a read of 20 at 70 that gets 10 fails, since those bytes were
        // written; a read of 20 at 90 that gets 10 simply answers 10.
        errno = EIO;
        return -1;
    }
    return static_cast<std::int64_t>(done);
}

std::int64_t CFile::F_writeAt(std::uint64_t position, const void* buffer, std::uint64_t count) noexcept
{
    if (!F_isOpen() || !m_writable)
    {
        errno = EBADF;
        return -1;
    }
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    std::uint64_t done = 0;
    while (done < count)
    {
        const std::uint64_t at = position + done;
        if (at > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()))
        {
            errno = EFBIG;
            return -1;
        }
        // 3 GiB go out as three calls of 1 GiB; a partial transfer just moves done on and the loop
        // asks for the rest.
        const std::size_t chunk = static_cast<std::size_t>(std::min(count - done, kMaxTransfer));
        ssize_t put = ::pwrite(m_handle, bytes + done, chunk, static_cast<off_t>(at));
        // A pipe or a terminal has no positions: its bytes go in the order written.
        if (put < 0 && errno == ESPIPE)
            put = ::write(m_handle, bytes + done, chunk);
        if (put < 0)
        {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (put == 0)
        {
            errno = ENOSPC;
            return -1;
        }
        done += static_cast<std::uint64_t>(put);
    }
    m_writtenEnd = std::max(m_writtenEnd, position + count);
    return static_cast<std::int64_t>(done);
}

bool CFile::F_getSystemSize(std::uint64_t& size) const noexcept
{
    if (!F_isOpen())
    {
        errno = EBADF;
        return false;
    }
    struct stat info;
    if (::fstat(m_handle, &info) != 0)
        return false;
    size = static_cast<std::uint64_t>(info.st_size);
    return true;
}

bool CFile::F_sync() noexcept
{
    if (!F_isOpen())
    {
        errno = EBADF;
        return false;
    }
    int result;
    do
        result = ::fdatasync(m_handle);
    while (result < 0 && errno == EINTR);
    return result == 0 && F_holdsWrittenBytes(m_handle, m_writtenEnd);
}

bool CFile::F_close() noexcept
{
    if (!F_isOpen())
        return true;
    const int handle = m_handle;
    // Has to come before close, since fstat needs the open descriptor. The fields are then cleared
    // whatever the result, so the object ends up closed even on failure.
    const bool whole = !m_writable || F_holdsWrittenBytes(handle, m_writtenEnd);
    m_handle = -1;
    m_writable = false;
    m_position = 0;
    m_writtenEnd = 0;
    // close() must not be retried on EINTR on Linux: the descriptor is released either way.
    const bool closed = ::close(handle) == 0 || errno == EINTR;
    if (!whole)
    {
        errno = EIO;
        return false;
    }
    return closed;
}

bool F_holdsWrittenBytes(int fd, std::uint64_t writtenEnd) noexcept
{
    struct stat info;
    // A failing fstat and anything but a regular file, such as a pipe, count as holding the bytes,
    // as there is no size to compare. An end of 4096 against a size of 1024 answers false.
    if (writtenEnd == 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uint64_t>(info.st_size) >= writtenEnd)
        return true;
    errno = EIO;
    return false;
}

void CFile::P_throwLastError() const
{
    CFileException::P_throwFromErrno(errno, m_path);
}

} // namespace Platform
