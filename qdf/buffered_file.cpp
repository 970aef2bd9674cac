/*
 * Reads a file through two block-sized windows, or gathers writes in one contiguous window,
 * depending on the mode it was opened in; a single allocation serves whichever is in use. The
 * logical position and size are kept here, and transfers name their file offset explicitly, so
 * buffered bytes count towards both before they reach the file. In the writable modes a read
 * combines the buffered bytes with those of the file. Methods report failure by their result,
 * while m_writeError keeps the first write error until the next F_open.
 */
#include "qdf/buffered_file.h"

#include <algorithm>
#include <cerrno>
#include <new>

namespace Storage_Qdf
{

// With both sizes at 0 nothing is buffered: reads and writes go directly to the file, and
// F_peekSlow and F_appendInPlaceSlow answer null.
CBufferedFile::CBufferedFile()
    : m_writeBufferSize(0), m_readBlockSize(0), m_followGrowth(false), m_open(false), m_mode(modeRead),
      m_position(0), m_size(0), m_writeStart(0), m_writeCount(0), m_writeCapacity(0), m_lastWindow(0),
      m_current(&m_readWindows[0])
{
}

CBufferedFile::~CBufferedFile()
{
    F_close();
}

// A length of 0 marks a window as holding nothing. The data pointers stay, so the windows can be
// filled again while the file is open.
void CBufferedFile::P_resetWindows()
{
    for (_S_window& window : m_readWindows)
    {
        window.start = 0;
        window.length = 0;
    }
    P_useWindow(0);
}

bool CBufferedFile::F_open(const std::string& path, int mode)
{
    // A file still open is closed first, and the result of that close is dropped together with the
    // earlier write error; a caller that needs them calls F_close itself beforehand.
    F_close();
    m_writeError = 0;
    unsigned flags;
    switch (mode)
    {
    case modeRead:
        flags = Platform::CFile::modeRead;
        break;
    case modeCreate:
        flags = Platform::CFile::modeReadWrite | Platform::CFile::modeCreate;
        break;
    case modeUpdate:
        flags = Platform::CFile::modeReadWrite;
        break;
    default:
        return false;
    }

    // Reading takes one block for each of the two windows. Writing takes a page more than the
    // unit, so a window that starts on a unit boundary can hold a whole unit plus a tail for
    // F_makeRoom to keep.
    std::uint64_t bufferSize = 0;
    if (mode == modeRead)
        bufferSize = 2ull * m_readBlockSize;
    else if (m_writeBufferSize > 0)
        bufferSize = std::uint64_t(m_writeBufferSize) + kPageSize;
    if (bufferSize > 0)
    {
        m_buffer.reset(new (std::nothrow) std::uint8_t[bufferSize]);
        if (!m_buffer)
            return false;
    }

    if (!m_file.Open(path, flags))
    {
        m_buffer.reset();
        return false;
    }
    std::uint64_t size = 0;
    if (mode != modeCreate && !m_file.F_getSystemSize(size))
    {
        m_file.F_close();
        m_buffer.reset();
        return false;
    }
    m_open = true;
    m_mode = mode;
    m_position = 0;
    m_size = size;
    m_writeStart = 0;
    m_writeCount = 0;
    m_writeCapacity = mode == modeRead ? 0 : bufferSize;
    P_resetWindows();
    if (mode == modeRead && m_readBlockSize > 0)
    {
        m_readWindows[0].data = m_buffer.get();
        m_readWindows[1].data = m_buffer.get() + m_readBlockSize;
    }
    return true;
}

// Closes and resets everything even when the last write fails, so bytes that could not be written
// are gone afterwards. The result covers this last write and the close; an earlier failure shows
// in m_writeError. Closing a closed file succeeds.
bool CBufferedFile::F_close()
{
    if (!m_open)
        return true;
    const bool written = F_writeBuffer();
    const bool closed = m_file.F_close();
    if (!closed && m_writeError == 0)
        m_writeError = errno != 0 ? errno : EIO;
    m_open = false;
    m_mode = modeRead;
    m_buffer.reset();
    m_position = 0;
    m_size = 0;
    m_writeStart = 0;
    m_writeCount = 0;
    m_writeCapacity = 0;
    P_resetWindows();
    for (_S_window& window : m_readWindows)
        window.data = nullptr;
    return written && closed;
}

// The size includes bytes still in the write buffer. When a reader follows a growing file, this
// call also refreshes m_size, the limit that F_readSlow and F_peekSlow check against.
bool CBufferedFile::F_getSize(std::uint64_t& size)
{
    if (!m_open)
        return false;
    if (m_mode == modeRead && m_followGrowth)
    {
        std::uint64_t current = 0;
        if (!m_file.F_getSystemSize(current))
            return false;
        if (current != m_size)
        {
            // Bytes near the old end may have been rewritten (a writer completes a packet's link).
            P_resetWindows();
            m_size = current;
        }
    }
    size = m_size;
    return true;
}

// The size as the system sees it, without the bytes still buffered.
bool CBufferedFile::F_getSystemSize(std::uint64_t& size) const
{
    return m_open && m_file.F_getSystemSize(size);
}

bool CBufferedFile::F_readDirect(std::uint64_t position, std::uint8_t* buffer, std::uint64_t count)
{
    // A short read counts as a failure, since the callers have already checked the range against
    // m_size.
    if (m_file.F_readAt(position, buffer, count) == static_cast<std::int64_t>(count))
        return true;
    // Bytes written earlier are missing: the writes that put them were lost.
    if (m_mode != modeRead && errno == EIO && m_writeError == 0)
        m_writeError = EIO;
    return false;
}

bool CBufferedFile::F_writeDirect(std::uint64_t position, const std::uint8_t* bytes, std::uint64_t count)
{
    if (m_file.F_writeAt(position, bytes, count) == static_cast<std::int64_t>(count))
        return true;
    // EIO stands in when errno is 0, so that a failed write always leaves m_writeError nonzero. A
    // later error does not replace the first.
    if (m_writeError == 0)
        m_writeError = errno != 0 ? errno : EIO;
    return false;
}

// Needs a block size above 0 and a position not beyond m_size, or the unsigned arithmetic breaks.
// With blocks of 4096 and a size of 10000, position 9000 loads 1808 bytes from 8192.
bool CBufferedFile::F_fillWindow(int index, std::uint64_t position)
{
    // The aligned block that holds position: a reader going either way then reads each byte once.
    _S_window& window = m_readWindows[index];
    const std::uint64_t block = m_readBlockSize;
    const std::uint64_t start = position - position % block;
    const std::uint64_t length = std::min(block, m_size - start);
    // Emptied before the read, so that a failure leaves no window claiming bytes that were
    // overwritten. A short read is accepted if it reaches position.
    window.length = 0;
    const std::int64_t got = m_file.F_readAt(start, window.data, length);
    if (got <= 0 || start + static_cast<std::uint64_t>(got) <= position)
        return false;
    window.start = start;
    window.length = static_cast<std::uint64_t>(got);
    return true;
}

// Gives the index of a window that holds position, or -1 when it cannot be filled. Two windows let
// a reader alternate between two places without reloading a block each time. The callers mark the
// choice through P_useWindow.
int CBufferedFile::F_windowFor(std::uint64_t position)
{
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        const int candidate = attempt == 0 ? m_lastWindow : 1 - m_lastWindow;
        const _S_window& window = m_readWindows[candidate];
        if (position >= window.start && position - window.start < window.length)
            return candidate;
    }
    // Refill the window used less recently.
    const int index = 1 - m_lastWindow;
    return F_fillWindow(index, position) ? index : -1;
}

// Gives a pointer into a window without copying or moving the position; it holds until that window
// is refilled or the file is closed. Null is not always an error: with blocks of 4096, 200 bytes
// at 4000 have only 96 in the first block, yet F_readSlow can still copy them in two chunks.
const std::uint8_t* CBufferedFile::F_peekSlow(std::uint64_t position, std::uint64_t count)
{
    // count is compared with m_size first, so that m_size - count cannot wrap around.
    if (!m_open || m_mode != modeRead || m_readBlockSize == 0 || count > m_readBlockSize || count > m_size ||
        position > m_size - count)
        return nullptr;
    const int index = F_windowFor(position);
    if (index < 0)
        return nullptr;
    P_useWindow(index);
    const _S_window& window = m_readWindows[index];
    // A range that runs into the next block is not in one piece in memory.
    if (count > window.length - (position - window.start))
        return nullptr;
    return window.data + (position - window.start);
}

// Reserves count bytes at the end of the write window for the caller to fill. Position and size
// advance at once, so the bytes must be in place before any call that may write out or shift the
// buffer. Null means that the range does not suit the buffer or that a flush failed, the latter
// with m_writeError set.
std::uint8_t* CBufferedFile::F_appendInPlaceSlow(std::uint64_t count)
{
    if (!F_isWritable() || count == 0 || count > m_writeCapacity || count > UINT64_MAX - m_position)
        return nullptr;
    // The window has no gaps, so only a position at its end can be extended in place.
    if (m_writeCount != 0 && m_position != m_writeStart + m_writeCount)
        return nullptr;
    if (m_writeCount + count > m_writeCapacity && !F_makeRoom(m_position))
        return nullptr;
    // The tail kept by F_makeRoom may still be too long: with a capacity of 100, a tail of 30 and
    // 80 more bytes do not fit, so the tail is written too.
    if (m_writeCount + count > m_writeCapacity && !F_writeBuffer())
        return nullptr;
    if (m_writeCount == 0)
        m_writeStart = m_position;
    std::uint8_t* place = m_buffer.get() + m_writeCount;
    m_writeCount += count;
    m_position += count;
    if (m_position > m_size)
        m_size = m_position;
    return place;
}

// Delivers all count bytes or fails. The position moves only on success, but the caller's buffer
// may then be partly filled.
bool CBufferedFile::F_readSlow(void* buffer, std::uint64_t count)
{
    if (!m_open)
        return false;
    if (count == 0)
        return true;
    if (count > m_size || m_position > m_size - count)
        return false;
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::uint64_t position = m_position;
    std::uint64_t remaining = count;

    if (m_mode == modeRead)
    {
        if (m_readBlockSize == 0 || count > m_readBlockSize)
        {
            if (!F_readDirect(position, out, count))
                return false;
        }
        else
        {
            while (remaining > 0)
            {
                const int index = F_windowFor(position);
                if (index < 0)
                    return false;
                P_useWindow(index);
                const _S_window& window = m_readWindows[index];
                const std::uint64_t offset = position - window.start;
                const std::uint64_t chunk = std::min(remaining, window.length - offset);
                std::memcpy(out, window.data + offset, static_cast<std::size_t>(chunk));
                out += chunk;
                position += chunk;
                remaining -= chunk;
            }
        }
    }
    else
    {
        // Buffered bytes are newer than the file's and take precedence. With 50 bytes buffered
        // from 100, a read of 100 bytes at 80 takes 20 from the file, 50 from the buffer and 30
        // from the file.
        while (remaining > 0)
        {
            std::uint64_t chunk = remaining;
            if (m_writeCount > 0 && position >= m_writeStart && position - m_writeStart < m_writeCount)
            {
                const std::uint64_t offset = position - m_writeStart;
                chunk = std::min(remaining, m_writeCount - offset);
                std::memcpy(out, m_buffer.get() + offset, static_cast<std::size_t>(chunk));
            }
            else
            {
                if (m_writeCount > 0 && position < m_writeStart)
                    chunk = std::min(remaining, m_writeStart - position);
                if (!F_readDirect(position, out, chunk))
                    return false;
            }
            out += chunk;
            position += chunk;
            remaining -= chunk;
        }
    }
    m_position += count;
    return true;
}

bool CBufferedFile::F_writeBuffer()
{
    if (m_writeCount == 0)
        return true;
    // On failure the window stays as it was, so its bytes remain readable and a later call tries
    // them again.
    if (!F_writeDirect(m_writeStart, m_buffer.get(), m_writeCount))
        return false;
    m_writeStart += m_writeCount;
    m_writeCount = 0;
    return true;
}

bool CBufferedFile::F_makeRoom(std::uint64_t position)
{
    // Write the window up to its last unit boundary (else its last page boundary) and keep the rest
    // at the start of the buffer: the next flush is then a whole aligned unit, which the system
    // handles fastest. A full window that appends at its end is the only one worth keeping a tail of.
    const std::uint64_t end = m_writeStart + m_writeCount;
    if (position != end)
        return F_writeBuffer();
    // With a unit of 65536 and a window from 70000 to 135000, the boundary is 131072: 61072 bytes
    // are written and 3928 stay, so the next window starts on a unit boundary.
    const std::uint64_t unit = m_writeBufferSize;
    std::uint64_t boundary = unit > 0 ? end - end % unit : 0;
    // The mask rounds down correctly only while kPageSize is a power of two.
    if (boundary <= m_writeStart)
        boundary = end & ~std::uint64_t(kPageSize - 1);
    if (boundary <= m_writeStart)
        return F_writeBuffer();
    const std::uint64_t written = boundary - m_writeStart;
    if (!F_writeDirect(m_writeStart, m_buffer.get(), written))
        return false;
    // The tail can be longer than the part written, so the two ranges may overlap and memcpy would
    // not do.
    std::memmove(m_buffer.get(), m_buffer.get() + written, static_cast<std::size_t>(m_writeCount - written));
    m_writeStart = boundary;
    m_writeCount -= written;
    return true;
}

// Each turn of the loop handles one stretch: before the window, inside it or at its end. Position
// and size change only once all bytes are taken, so after a failure part of them may already be in
// the file or the buffer while m_position is unmoved.
bool CBufferedFile::F_writeSlow(const void* bytes, std::uint64_t count)
{
    if (!F_isWritable())
        return false;
    if (count == 0)
        return true;
    if (count > UINT64_MAX - m_position)
        return false;
    const auto* in = static_cast<const std::uint8_t*>(bytes);
    std::uint64_t position = m_position;
    std::uint64_t remaining = count;
    while (remaining > 0)
    {
        if (m_writeCapacity == 0)
        {
            if (!F_writeDirect(position, in, remaining))
                return false;
            position += remaining;
            break;
        }
        if (m_writeCount == 0)
            m_writeStart = position;
        // A gap cannot be represented in the window, so it is written out and restarted at the new
        // position.
        if (position > m_writeStart + m_writeCount)
        {
            if (!F_writeBuffer())
                return false;
            m_writeStart = position;
        }
        std::uint64_t chunk;
        if (position < m_writeStart)
        {
            // Bytes before the window go straight to the file.
            chunk = std::min(remaining, m_writeStart - position);
            if (!F_writeDirect(position, in, chunk))
                return false;
        }
        else
        {
            const std::uint64_t offset = position - m_writeStart;
            if (offset == m_writeCapacity)
            {
                if (!F_makeRoom(position))
                    return false;
                if (m_writeCount == 0)
                    m_writeStart = position;
                // Nothing was consumed; the next turn recomputes the offset, which now lies below
                // the capacity.
                continue;
            }
            if (m_writeCount == 0 && remaining >= m_writeCapacity)
            {
                // Larger than the buffer: no point copying it through.
                chunk = remaining;
                if (!F_writeDirect(position, in, chunk))
                    return false;
                m_writeStart = position + chunk;
            }
            else
            {
                chunk = std::min(remaining, m_writeCapacity - offset);
                std::memcpy(m_buffer.get() + offset, in, static_cast<std::size_t>(chunk));
                // Overwriting must not shorten the window: 10 bytes at offset 20 of a window of 50
                // leave it at 50.
                m_writeCount = std::max(m_writeCount, offset + chunk);
            }
        }
        in += chunk;
        position += chunk;
        remaining -= chunk;
    }
    m_position = position;
    if (m_position > m_size)
        m_size = m_position;
    return true;
}

bool CBufferedFile::F_commit()
{
    if (!F_isWritable())
        return false;
    // The sync is attempted even if the buffer could not be written, so that bytes which did reach
    // the file are committed; success needs both.
    const bool written = F_writeBuffer();
    if (m_file.F_sync())
        return written;
    if (m_writeError == 0)
        m_writeError = errno != 0 ? errno : EIO;
    return false;
}

} // namespace Storage_Qdf
