/*
 * Serves a log from one read-ahead block and keeps the file position as plain arithmetic, the
 * block's start plus an offset in it, so moving about costs no system read. Read copies from the
 * block and has F_fill load the next one when it is used up. The frame readers here take over when
 * the header's inline versions find no whole good frame in the block; they build on Read and go
 * back with P_moveTo when the data runs out.
 */
#include "decoder/pelkor_file.h"

#include "decoder/frame_search.h"
#include "decoder/pelkor_frame.h"

#include <cerrno>
#include <cstring>
#include <limits>

namespace Storage_Pelkor
{

using Communication_Protocol_Pelkor::c_syncByte;
using Platform::CFileException;

CPelkorFile::CPelkorFile()
    // Only the bytes read into it are ever looked at: it is not cleared first.
    : m_buffer(std::make_unique_for_overwrite<std::uint8_t[]>(c_readAheadSize)), m_bufferStart(0),
      m_bufferLength(0), m_offset(0), m_frame{}
{
}

CPelkorFile::~CPelkorFile() = default;

bool CPelkorFile::Open(const std::string& path, unsigned openFlags, CFileException* error)
{
    // Read answers from the buffer before it looks whether a file is open, so the bytes of a file
    // opened earlier must be gone first.
    m_bufferStart = 0;
    m_bufferLength = 0;
    m_offset = 0;
    // Refused before the base class sees the path, so a create flag has no effect on the disk.
    if ((openFlags & (modeWrite | modeReadWrite | modeCreate)) != 0)
    {
        if (error != nullptr)
            error->P_set(CFileException::accessDenied, EACCES, path);
        return false;
    }
    return CFile::Open(path, openFlags, error);
}

void CPelkorFile::Close()
{
    m_bufferStart = 0;
    m_bufferLength = 0;
    m_offset = 0;
    CFile::Close();
}

std::uint64_t CPelkorFile::GetPosition() const
{
    return F_position();
}

void CPelkorFile::P_moveTo(std::uint64_t position)
{
    // Compared before subtracting, as the unsigned difference would wrap for a position in front
    // of the buffer. With 100 bytes buffered from 1000, 1100 is still accepted: nothing is left at
    // offset 100, and the next Read refills from there.
    if (position >= m_bufferStart && position - m_bufferStart <= m_bufferLength)
    {
        m_offset = static_cast<std::size_t>(position - m_bufferStart);
    }
    else
    {
        m_bufferStart = position;
        m_bufferLength = 0;
        m_offset = 0;
    }
}

std::uint64_t CPelkorFile::Seek(std::int64_t offset, E_seekOrigin origin)
{
    if (!F_isOpen())
        throw CFileException(CFileException::invalidFile, EBADF, GetFilePath());
    std::int64_t base = 0;
    if (origin == current)
        base = static_cast<std::int64_t>(F_position());
    else if (origin == end)
        base = static_cast<std::int64_t>(GetLength());
    // The upper limit is tested by subtraction, since base + offset itself could overflow. A
    // target past the end of the file is accepted.
    if ((offset < 0 && base + offset < 0) ||
        (offset > 0 && base > std::numeric_limits<std::int64_t>::max() - offset))
        throw CFileException(CFileException::badSeek, EINVAL, GetFilePath());
    P_moveTo(static_cast<std::uint64_t>(base + offset));
    return F_position();
}

void CPelkorFile::Write(const void*, std::size_t)
{
    throw CFileException(CFileException::accessDenied, EACCES, GetFilePath());
}

bool CPelkorFile::F_fill()
{
    if (!F_isOpen())
        throw CFileException(CFileException::invalidFile, EBADF, GetFilePath());
    const std::uint64_t position = F_position();
    const std::int64_t got = F_readAt(position, m_buffer.get(), c_readAheadSize);
    if (got < 0)
        CFileException::P_throwFromErrno(errno, GetFilePath());
    // Set only after the read succeeded: an error raised above leaves the position as it was.
    m_bufferStart = position;
    m_bufferLength = static_cast<std::size_t>(got);
    m_offset = 0;
    return got > 0;
}

std::size_t CPelkorFile::Read(void* buffer, std::size_t count)
{
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    while (done < count)
    {
        if (m_offset < m_bufferLength)
        {
            const std::size_t chunk = std::min(count - done, m_bufferLength - m_offset);
            std::memcpy(out + done, m_buffer.get() + m_offset, chunk);
            done += chunk;
            m_offset += chunk;
        }
        else if (count - done >= c_readAheadSize)
        {
            if (!F_isOpen())
                throw CFileException(CFileException::invalidFile, EBADF, GetFilePath());
            // At least a whole buffer is still wanted, so the bytes go straight to the caller: of
            // 100000 with 10000 buffered, 10000 are copied and 90000 read here.
            const std::uint64_t position = F_position();
            const std::int64_t got = F_readAt(position, out + done, count - done);
            if (got < 0)
                CFileException::P_throwFromErrno(errno, GetFilePath());
            done += static_cast<std::size_t>(got);
            P_moveTo(position + static_cast<std::uint64_t>(got));
            break; // a direct read is short only at the end
        }
        else if (!F_fill())
        {
            break;
        }
    }
    return done;
}

bool CPelkorFile::F_readFrameSlow(std::uint8_t* frame, std::size_t& length)
{
    const std::uint64_t start = F_position();
    const std::size_t head = Read(frame, 2);
    if (head < 2)
    {
        P_moveTo(start);
        length = 0;
        return false;
    }
    if (frame[0] != c_syncByte || frame[1] < 4)
    {
        length = 2;
        return false;
    }
    // The length byte counts the whole frame, head included: 10 means 8 more bytes, and 255, the
    // largest, still fits the caller's 256.
    const std::size_t rest = static_cast<std::size_t>(frame[1]) - 2;
    if (Read(frame + 2, rest) != rest)
    {
        P_moveTo(start);
        length = 0;
        return false;
    }
    length = frame[1];
    return true;
}

bool CPelkorFile::F_readFrameInPlaceSlow(const std::uint8_t*& frame, std::size_t& length)
{
    // A bad head already in the buffer needs no refill: the copying read below answers from it.
    const std::uint8_t* head = m_offset + 2 <= m_bufferLength ? m_buffer.get() + m_offset : nullptr;
    if (head == nullptr || (head[0] == c_syncByte && head[1] >= 4))
    {
        // The buffer ends inside the frame, or does not hold the position: refilled from the frame's
        // start, it holds the whole frame unless the file ends first.
        F_fill();
        if (m_bufferLength >= 2 && m_buffer[0] == c_syncByte && m_buffer[1] >= 4 &&
            m_buffer[1] <= m_bufferLength)
        {
            frame = m_buffer.get();
            length = m_buffer[1];
            m_offset = length;
            return true;
        }
    }
    // A bad head or the end of the data: the copying read answers and positions as it documents.
    frame = m_frame;
    return F_readFrameSlow(m_frame, length);
}

bool CPelkorFile::F_findNextFrame(std::uint64_t* skipped)
{
    const std::uint64_t start = F_position();
    std::uint64_t passed = 0;
    const bool found = F_searchNextFrame(
        [this](std::uint8_t* buffer, std::size_t count) { return Read(buffer, count); }, passed);
    // The search has read ahead through this file, hence the move: from 1000 with 37 bytes passed,
    // the position becomes 1037.
    P_moveTo(found ? start + passed : start);
    if (skipped != nullptr)
        *skipped = passed;
    return found;
}

} // namespace Storage_Pelkor
