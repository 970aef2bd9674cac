#pragma once

#include "platform/file_exception.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Platform
{

// A disk file with 64-bit positions on the POSIX file interface.
//
// Two sets of operations:
// - the framework-style virtual operations (Open, Read, Write, Seek, Flush, Close, ...), which keep
//   their own file pointer and raise CFileException on a system error; derived classes (buffers in
//   front of a file) override them;
// - positional, non-throwing primitives (F_readAt, F_writeAt, F_getSystemSize, F_sync), which leave
//   the file pointer alone and answer -1/false with errno set, for wrappers that keep their own
//   positions.
// Paths are UTF-8. POSIX has no sharing modes: any process may open a file another one writes.
class CFile
{
  public:
    // Open flags; combine one access mode with the creation flags.
    enum E_openFlags : unsigned
    {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        modeCreate = 0x1000,     // create the file; an existing file is emptied unless modeNoTruncate
        modeNoTruncate = 0x2000, // with modeCreate: keep an existing file's content
    };

    enum E_seekOrigin
    {
        begin = 0,
        current = 1,
        end = 2,
    };

    CFile();
    // Opens at once; raises CFileException when the open fails.
    CFile(const std::string& path, unsigned openFlags);
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    // Closes the file (errors on that close are ignored; call Close to see them).
    virtual ~CFile();

    virtual void SetFilePath(const std::string& path);
    const std::string& GetFilePath() const { return m_path; }

    // Opens the file; answers false and fills error (when given) on failure. A file already open
    // is closed first.
    virtual bool Open(const std::string& path, unsigned openFlags, CFileException* error = nullptr);
    // Reads up to count bytes at the file pointer; answers the count read (0 at the end).
    virtual std::size_t Read(void* buffer, std::size_t count);
    // Writes all count bytes at the file pointer.
    virtual void Write(const void* buffer, std::size_t count);
    // Moves the file pointer; answers the new position. A position before 0 raises badSeek.
    virtual std::uint64_t Seek(std::int64_t offset, E_seekOrigin origin);
    // Commits the written data to the disk.
    virtual void Flush();
    // Closes the file; raises on a failed close (the file is closed anyway).
    virtual void Close();

    virtual std::uint64_t GetPosition() const;
    virtual std::uint64_t GetLength() const;
    virtual void SetLength(std::uint64_t length);

    bool F_isOpen() const { return m_handle >= 0; }
    bool F_isWritable() const { return m_writable; }

    // Positional primitives: they loop over partial transfers and interrupted calls and split
    // counts too large for one system call. They answer the count transferred (less than asked
    // only at the end of the file for a read), or -1 on error with errno set.
    std::int64_t F_readAt(std::uint64_t position, void* buffer, std::uint64_t count) const noexcept;
    std::int64_t F_writeAt(std::uint64_t position, const void* buffer, std::uint64_t count) noexcept;
    // The file's current size as the system knows it.
    bool F_getSystemSize(std::uint64_t& size) const noexcept;
    // Commits written data to the disk; false with errno set on failure.
    bool F_sync() noexcept;
    // Closes without raising; false (errno set) when the close failed.
    bool F_close() noexcept;
    // F_sync, F_close and a read of bytes this object wrote also fail (EIO) when the file is shorter
    // than the end of its writes (F_holdsWrittenBytes).

  private:
    [[noreturn]] void P_throwLastError() const;

    int m_handle;
    bool m_writable;
    std::uint64_t m_position;
    // The end of the furthest write since the open (less after a SetLength below it).
    std::uint64_t m_writtenEnd;
    std::string m_path;
};

// False, with errno EIO, when the descriptor is a regular file shorter than writtenEnd, the end of
// the bytes written to it: a disk that answered the writes as done and did not keep them. Every
// writer of an output checks it before the output counts as whole.
bool F_holdsWrittenBytes(int fd, std::uint64_t writtenEnd) noexcept;

} // namespace Platform
