/*
 * Puts one memory buffer in front of a real file and uses it either to gather writes (m_count
 * bytes) or as a read window (m_windowCount bytes), not both at once. Write drops the window
 * before it copies anything in, and the methods that read, move or measure first call
 * P_emptyBuffer, so the real file's position is the logical one again. Errors of the real file
 * travel up as exceptions, except out of the destructor.
 */
#include "qdf/buffer_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace Storage
{

CBufferFile::CBufferFile(std::size_t bufferSize)
    : m_bufferSize(bufferSize > 0 ? bufferSize : kDefaultBufferSize), m_count(0)
{
}

// Hands over what is still buffered but, unlike Close, does not commit it to the disk.
CBufferFile::~CBufferFile()
{
    try
    {
        P_emptyBuffer();
    }
    catch (const Platform::CFileException&)
    {
        // A destructor cannot report; call Close to see the error.
    }
    m_file.F_close();
}

void CBufferFile::SetFilePath(const std::string& path)
{
    m_file.SetFilePath(path);
    Platform::CFile::SetFilePath(path);
}

bool CBufferFile::Open(const std::string& path, unsigned openFlags, Platform::CFileException* error)
{
    if (m_file.F_isOpen())
    {
        if (error)
            error->P_set(Platform::CFileException::tooManyOpenFiles, EMFILE, path);
        errno = EMFILE;
        return false;
    }
    // Allocated before the real file is opened, so that running out of memory cannot leave a file
    // newly created or truncated by openFlags.
    m_buffer.reset(new (std::nothrow) std::uint8_t[m_bufferSize]);
    if (!m_buffer)
    {
        if (error)
            error->P_set(Platform::CFileException::outOfMemory, ENOMEM, path);
        errno = ENOMEM;
        return false;
    }
    m_count = 0;
    m_windowCount = 0;
    if (!m_file.Open(path, openFlags, error))
    {
        m_buffer.reset();
        return false;
    }
    Platform::CFile::SetFilePath(path);
    return true;
}

void CBufferFile::P_emptyBuffer() const
{
    if (m_count == 0)
        return;
    // m_count is cleared only after Write returns: if it throws, the bytes still count as
    // buffered.
    const std::size_t count = m_count;
    m_file.Write(m_buffer.get(), count);
    m_count = 0;
}

// An override must still get the buffer emptied, through this method or Flush: while m_count stays
// at the buffer's size, Write copies chunks of zero bytes and never ends.
void CBufferFile::GrowFile()
{
    P_emptyBuffer();
}

void CBufferFile::Write(const void* buffer, std::size_t count)
{
    if (!m_file.F_isOpen())
        throw Platform::CFileException(Platform::CFileException::invalidFile, EBADF, GetFilePath());
    // The buffer now gathers writes; the real file's position is already the logical one.
    m_windowCount = 0;
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    // A full buffer is emptied only when more bytes arrive. With 10240 bytes of buffer, a write of
    // 25000 into an empty one calls GrowFile twice and leaves 4520 waiting.
    while (count > 0)
    {
        if (m_count == m_bufferSize)
            GrowFile();
        const std::size_t chunk = std::min(count, m_bufferSize - m_count);
        std::memcpy(m_buffer.get() + m_count, bytes, chunk);
        m_count += chunk;
        bytes += chunk;
        count -= chunk;
    }
}

std::uint64_t CBufferFile::Seek(std::int64_t offset, E_seekOrigin origin)
{
    // The buffered bytes belong at the old position, so they go out before it moves. The read
    // window survives, being addressed by file offset.
    P_emptyBuffer();
    return m_file.Seek(offset, origin);
}

void CBufferFile::P_fillWindow(std::uint64_t position, std::size_t count)
{
    std::uint64_t start = position;
    // A read before the window walks the file backwards: the new window ends with this read.
    if (m_windowCount > 0 && position < m_windowStart)
    {
        // With a buffer of 10240 and a window starting at 20480, a read of 100 bytes at 20380
        // loads 10240 to 20479. Read passes a count below the buffer's size, so the window covers
        // position.
        const std::uint64_t end = position + count;
        start = end > m_bufferSize ? end - m_bufferSize : 0;
    }
    // Dropped first, because a failed read may already have overwritten the bytes it described.
    m_windowCount = 0;
    const std::int64_t got = m_file.F_readAt(start, m_buffer.get(), m_bufferSize);
    if (got < 0)
        Platform::CFileException::P_throwFromErrno(errno, GetFilePath());
    m_windowStart = start;
    m_windowCount = static_cast<std::size_t>(got);
}

std::size_t CBufferFile::Read(void* buffer, std::size_t count)
{
    P_emptyBuffer();
    if (!m_file.F_isOpen() || count >= m_bufferSize)
        return m_file.Read(buffer, count);
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::uint64_t position = m_file.GetPosition();
    std::size_t done = 0;
    while (done < count)
    {
        // A position before the window wraps to a large offset.
        const std::uint64_t offset = position - m_windowStart;
        if (m_windowCount > 0 && offset < m_windowCount)
        {
            const std::size_t chunk =
                std::min(count - done, m_windowCount - static_cast<std::size_t>(offset));
            std::memcpy(out + done, m_buffer.get() + offset, chunk);
            done += chunk;
            position += chunk;
            continue;
        }
        P_fillWindow(position, count - done);
        if (position - m_windowStart >= m_windowCount)
            break; // the end of the file
    }
    // Copying from the window does not move the real file, so its position is set behind the bytes
    // delivered.
    m_file.Seek(static_cast<std::int64_t>(position), Platform::CFile::begin);
    return done;
}

void CBufferFile::Flush()
{
    P_emptyBuffer();
    m_file.Flush();
}

void CBufferFile::Close()
{
    if (!m_file.F_isOpen())
        return;
    try
    {
        Flush();
    }
    catch (...)
    {
        // The state is cleared before rethrowing: with m_count left above 0, the destructor would
        // try to write from the freed buffer.
        m_file.F_close();
        m_buffer.reset();
        m_count = 0;
        m_windowCount = 0;
        throw;
    }
    m_buffer.reset();
    m_windowCount = 0;
    m_file.Close();
}

std::uint64_t CBufferFile::GetPosition() const
{
    P_emptyBuffer();
    return m_file.GetPosition();
}

std::uint64_t CBufferFile::GetLength() const
{
    P_emptyBuffer();
    return m_file.GetLength();
}

void CBufferFile::SetLength(std::uint64_t length)
{
    // Pending bytes are written before the length changes; written afterwards, they could extend a
    // file just cut short.
    P_emptyBuffer();
    m_windowCount = 0;
    m_file.SetLength(length);
}

} // namespace Storage
