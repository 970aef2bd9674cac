#pragma once

#include "platform/file.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace Storage_Qdf
{

// A file of raw bytes with 64-bit positions that avoids system calls: the bytes written are gathered
// in one write window, and reads in mode 0 are served from two read windows (read-ahead blocks) so
// that scans moving back and forth over a few kilobytes do not touch the disk.
//
// The system copies whole, aligned blocks fastest, so a read window always holds the aligned block
// of the read-block size that contains the position (readers going forwards or backwards then read
// every byte once), and the write window is flushed in whole units of the write-buffer size at
// positions that are multiples of it. So that the last packets appended before a unit boundary can
// still be completed in memory, the write window has one page of run-on beyond the unit.
//
// Modes: 0 read (the file must exist), 1 create (an existing file is replaced), 2 update (read and
// write, the file must exist). Every owner that writes sets a write-buffer size before opening.
// Reads in modes 1 and 2 see every byte written so far, buffered or not.
//
// The logical size is the size found at open, grown by the writes. With P_setFollowGrowth(true) a
// reader in mode 0 asks the system for the size on each F_getSize, so it sees a file that another
// program is still writing.
//
// Not shared between threads. All operations answer false on failure and report nothing.
class CBufferedFile
{
  public:
    static constexpr std::uint32_t kPageSize = 4096;

    enum E_mode
    {
        modeRead = 0,
        modeCreate = 1,
        modeUpdate = 2,
    };

    CBufferedFile();
    CBufferedFile(const CBufferedFile&) = delete;
    CBufferedFile& operator=(const CBufferedFile&) = delete;
    ~CBufferedFile();

    // Buffer geometry, set before F_open. The write buffer (the flush unit, plus one page of run-on)
    // is allocated in modes 1 and 2; in mode 0 a read-block size above 0 allocates two read windows
    // of that size (0: direct reads).
    void P_setWriteBufferSize(std::uint32_t bytes) { m_writeBufferSize = bytes; }
    void P_setReadBlockSize(std::uint32_t bytes) { m_readBlockSize = bytes; }
    void P_setFollowGrowth(bool follow) { m_followGrowth = follow; }

    bool F_open(const std::string& path, int mode);
    // Writes the write window, closes and frees the buffer; false when writing or closing failed
    // (the file is closed anyway).
    bool F_close();
    bool F_isOpen() const { return m_open; }
    // The system's error number of the first write that failed (the close's writing of the last
    // buffered bytes included), 0 while none did; kept after the close until the next F_open.
    int F_getWriteError() const { return m_writeError; }
    bool F_isWritable() const { return m_open && m_mode != modeRead; }
    int F_getMode() const { return m_mode; }

    // Reads count bytes at the position and advances it; fails, reading nothing and leaving the
    // position, when fewer than count bytes lie before the logical size.
    bool F_read(void* buffer, std::uint64_t count)
    {
        const _S_window& window = *m_current;
        if (m_position >= window.start && m_position - window.start < window.length &&
            count <= window.length - (m_position - window.start))
        {
            std::memcpy(buffer, window.data + (m_position - window.start), static_cast<std::size_t>(count));
            m_position += count;
            return true;
        }
        return F_readSlow(buffer, count);
    }

    // Writes count bytes at the position (modes 1 and 2) and advances it.
    bool F_write(const void* bytes, std::uint64_t count)
    {
        if (m_writeCount != 0 && m_position == m_writeStart + m_writeCount &&
            count <= m_writeCapacity - m_writeCount)
        {
            std::memcpy(m_buffer.get() + m_writeCount, bytes, static_cast<std::size_t>(count));
            m_writeCount += count;
            m_position += count;
            if (m_position > m_size)
                m_size = m_position;
            return true;
        }
        return F_writeSlow(bytes, count);
    }

    // Moves the logical position; false when closed or beyond the logical size.
    bool F_seek(std::uint64_t position)
    {
        if (!m_open || position > m_size)
            return false;
        m_position = position;
        return true;
    }

    std::uint64_t F_getPosition() const { return m_position; }
    // The logical size; in mode 0 with growth following, the system's current size (taken as the
    // new logical size).
    bool F_getSize(std::uint64_t& size);
    // The logical size as last known, without asking the system.
    std::uint64_t F_getKnownSize() const { return m_size; }
    // The system's current size of the open file, leaving the logical size alone.
    bool F_getSystemSize(std::uint64_t& size) const;

    // Zero-copy access used by the QDF layer on its hot paths; none of them moves the position.
    //
    // Mode 0 with read windows: the count bytes at position, served from a read window (refilled
    // when needed); none when the file has no read windows, count exceeds a read block, the range
    // runs past the logical size, crosses the end of the aligned block that holds its start (read it
    // with F_read) or the read fails. Valid until the next operation on the file.
    const std::uint8_t* F_peek(std::uint64_t position, std::uint64_t count)
    {
        const _S_window& window = *m_current;
        if (position >= window.start && position - window.start < window.length &&
            count <= window.length - (position - window.start))
            return window.data + (position - window.start);
        return F_peekSlow(position, count);
    }
    // Mode 0: the bytes of the read window used last from position to that window's end, their
    // count in available; none when that window does not hold position (nothing is read). Every
    // byte served lies before the logical size. Valid until the next operation on the file.
    const std::uint8_t* F_peekLoaded(std::uint64_t position, std::uint64_t& available) const
    {
        const _S_window& window = *m_current;
        // A position before the window wraps to a large offset.
        const std::uint64_t offset = position - window.start;
        if (offset >= window.length)
            return nullptr;
        available = window.length - offset;
        return window.data + offset;
    }
    // Moves the position to one inside the bytes F_peekLoaded served last (no check needed).
    void P_seekLoaded(std::uint64_t position) { m_position = position; }
    // Modes 1 and 2: where the count bytes of a write at the position go when they can be put in
    // the write window in one piece (the position and size then advance as with F_write); none
    // when they cannot (use F_write).
    std::uint8_t* F_appendInPlace(std::uint64_t count)
    {
        if (m_writeCount != 0 && m_position == m_writeStart + m_writeCount &&
            count <= m_writeCapacity - m_writeCount)
        {
            std::uint8_t* place = m_buffer.get() + m_writeCount;
            P_commitAppend(count);
            return place;
        }
        return F_appendInPlaceSlow(count);
    }
    // For a record that completes an earlier one, at earlier (before the position): where count
    // bytes written at the position would go in the write window without a flush, when the position
    // is at the end of the window's bytes and the earlierCount bytes at earlier lie in the window too
    // (given in earlierBytes, to change in place); none otherwise. Nothing changes until
    // P_commitAppend(count).
    std::uint8_t* F_placeInWindow(std::uint64_t count, std::uint64_t earlier, std::uint64_t earlierCount,
                                  std::uint8_t*& earlierBytes) const
    {
        // An empty window fails the test on earlier, since earlier lies before the position.
        const std::uint64_t end = m_writeStart + m_writeCount;
        if (m_position != end || count > m_writeCapacity - m_writeCount || earlier < m_writeStart ||
            earlierCount > end - earlier)
            return nullptr;
        std::uint8_t* window = m_buffer.get();
        earlierBytes = window + (earlier - m_writeStart);
        return window + m_writeCount;
    }
    // Takes the count bytes placed by F_placeInWindow into the window: position and size advance as
    // with F_write.
    void P_commitAppend(std::uint64_t count)
    {
        m_writeCount += count;
        m_position += count;
        if (m_position > m_size)
            m_size = m_position;
    }
    // Modes 1 and 2: the buffered bytes of [position, position + count) when they all lie in the
    // write window (they may be changed in place), else none.
    std::uint8_t* F_getBuffered(std::uint64_t position, std::uint64_t count)
    {
        if (m_writeCount == 0 || position < m_writeStart || count > m_writeCount ||
            position - m_writeStart > m_writeCount - count)
            return nullptr;
        return m_buffer.get() + (position - m_writeStart);
    }

    // Writes the write window to the file (no commit to the disk).
    bool F_writeBuffer();
    // Writes the write window and asks the system to commit the file's data to the disk.
    bool F_commit();

  private:
    struct _S_window
    {
        std::uint64_t start = 0;
        std::uint64_t length = 0;
        std::uint8_t* data = nullptr;
    };

    bool F_readSlow(void* buffer, std::uint64_t count);
    const std::uint8_t* F_peekSlow(std::uint64_t position, std::uint64_t count);
    std::uint8_t* F_appendInPlaceSlow(std::uint64_t count);
    // The read window holding position (refilled when none does); -1 when the read fails.
    int F_windowFor(std::uint64_t position);
    bool F_writeSlow(const void* bytes, std::uint64_t count);
    bool F_readDirect(std::uint64_t position, std::uint8_t* buffer, std::uint64_t count);
    bool F_writeDirect(std::uint64_t position, const std::uint8_t* bytes, std::uint64_t count);
    bool F_makeRoom(std::uint64_t position);
    bool F_fillWindow(int window, std::uint64_t position);
    void P_resetWindows();
    void P_useWindow(int index)
    {
        m_lastWindow = index;
        m_current = &m_readWindows[index];
    }

    Platform::CFile m_file;
    std::uint32_t m_writeBufferSize;
    std::uint32_t m_readBlockSize;
    bool m_followGrowth;
    std::unique_ptr<std::uint8_t[]> m_buffer;
    bool m_open;
    int m_mode;
    std::uint64_t m_position;
    std::uint64_t m_size;
    // Write window: m_writeCount buffered bytes that belong at m_writeStart; m_writeCapacity is the
    // unit (m_writeBufferSize) plus the run-on page.
    std::uint64_t m_writeStart;
    std::uint64_t m_writeCount;
    std::uint64_t m_writeCapacity;
    int m_writeError = 0;
    // Read windows (mode 0): each a range of positions with the half of the buffer that holds it.
    _S_window m_readWindows[2];
    int m_lastWindow;
    // The window used last (m_readWindows[m_lastWindow]), where every read looks first.
    const _S_window* m_current;
};

} // namespace Storage_Qdf
