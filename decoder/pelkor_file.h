#pragma once

#include "decoder/pelkor_frame.h"
#include "platform/file.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Storage_Pelkor
{

// A raw telegram log opened for reading, with a read-ahead buffer in front of the system file so
// that reading frame by frame costs no system call per frame. Besides the file operations it reads
// the frame at the current position and finds the next plausible frame after damage. A system read
// error raises Platform::CFileException, as every read of the file does.
class CPelkorFile : public Platform::CFile
{
  public:
    static constexpr std::size_t c_readAheadSize = 64 * 1024;

    CPelkorFile();
    ~CPelkorFile() override;

    // Read-only: flags asking to write or create are refused (false, error set to accessDenied).
    bool Open(const std::string& path, unsigned openFlags,
              Platform::CFileException* error = nullptr) override;
    std::size_t Read(void* buffer, std::size_t count) override;
    // Raises accessDenied: the log is never written.
    void Write(const void* buffer, std::size_t count) override;
    std::uint64_t Seek(std::int64_t offset, E_seekOrigin origin) override;
    void Close() override;
    std::uint64_t GetPosition() const override;

    // Reads the frame at the current position into frame (256 bytes).
    // - true, length = the length byte: a whole frame was read;
    // - false, length 2: the first byte is not "$" or the length byte is below 4; the file stays
    //   after those two bytes (the caller steps back one byte and searches);
    // - false, length 0: the data ends before the frame does; the position is unchanged.
    bool F_readFrame(std::uint8_t* frame, std::size_t& length)
    {
        // A whole frame in the read-ahead buffer: the common case, inline.
        const std::size_t offset = m_offset;
        if (offset + 2 <= m_bufferLength)
        {
            const std::uint8_t* bytes = m_buffer.get() + offset;
            if (bytes[0] == Communication_Protocol_Pelkor::c_syncByte && bytes[1] >= 4 &&
                offset + bytes[1] <= m_bufferLength && offset + 128 <= c_readAheadSize)
            {
                length = bytes[1];
                // Fixed-size copies are far cheaper than one of the exact length; the bytes past
                // the frame stay within both the read-ahead buffer and the caller's 256 bytes.
                if (length <= 64)
                    P_copyBlock<64>(frame, bytes);
                else if (length <= 128)
                    P_copyBlock<128>(frame, bytes);
                else
                    std::memcpy(frame, bytes, length);
                m_offset = offset + length;
                return true;
            }
        }
        return F_readFrameSlow(frame, length);
    }

    // F_readFrame without the copy: frame points at the frame's bytes in the read-ahead buffer, or
    // at a copy inside the file for a frame the buffer cannot hold whole or a bad head (length 2).
    // The bytes stay valid until the next operation on the file.
    bool F_readFrameInPlace(const std::uint8_t*& frame, std::size_t& length)
    {
        const std::size_t offset = m_offset;
        if (offset + 2 <= m_bufferLength)
        {
            const std::uint8_t* bytes = m_buffer.get() + offset;
            if (bytes[0] == Communication_Protocol_Pelkor::c_syncByte && bytes[1] >= 4 &&
                offset + bytes[1] <= m_bufferLength)
            {
                frame = bytes;
                length = bytes[1];
                m_offset = offset + length;
                return true;
            }
        }
        return F_readFrameInPlaceSlow(frame, length);
    }

    // The read-ahead bytes from the current position on, without reading: their count, and bytes set
    // to the first. They stay valid until the next operation on the file other than P_skipBuffered.
    std::size_t F_getBuffered(const std::uint8_t*& bytes) const
    {
        bytes = m_buffer.get() + m_offset;
        return m_bufferLength - m_offset;
    }
    // Moves the position on by count bytes of those F_getBuffered gave (count at most their number).
    void P_skipBuffered(std::size_t count) { m_offset += count; }
    // GetPosition without the virtual call.
    std::uint64_t F_position() const { return m_bufferStart + m_offset; }

    // Positions the file on the next plausible frame from the current position (see
    // F_searchNextFrame); on failure the position is unchanged. skipped, when given, receives the
    // bytes passed over in both cases.
    bool F_findNextFrame(std::uint64_t* skipped = nullptr);

  private:
    // Copies T_size bytes with plain 16-byte moves (a block copy instruction costs more to start
    // than such a small copy takes).
    template <std::size_t T_size> static void P_copyBlock(std::uint8_t* to, const std::uint8_t* from)
    {
#if defined(__SSE2__)
        for (std::size_t i = 0; i < T_size; i += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
#else
        std::memcpy(to, from, T_size);
#endif
    }

    bool F_readFrameSlow(std::uint8_t* frame, std::size_t& length);
    bool F_readFrameInPlaceSlow(const std::uint8_t*& frame, std::size_t& length);
    // Reads into the buffer from the current position; false at the end of the file.
    bool F_fill();
    // Moves the position; the buffer is kept when the position stays within it (or at its end),
    // and emptied at the new position otherwise.
    void P_moveTo(std::uint64_t position);

    // The position is m_bufferStart + m_offset, with m_offset at most m_bufferLength.
    std::unique_ptr<std::uint8_t[]> m_buffer;
    std::uint64_t m_bufferStart;                                            // file position of m_buffer[0]
    std::size_t m_bufferLength;                                             // valid bytes in the buffer
    std::size_t m_offset;                                                   // position within the buffer
    std::uint8_t m_frame[Communication_Protocol_Pelkor::c_frameBufferSize]; // F_readFrameInPlace's copy
};

} // namespace Storage_Pelkor
