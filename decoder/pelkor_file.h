#pragma once

#include "platform/file.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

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
    bool Open(const std::string& path, unsigned openFlags, Platform::CFileException* error = nullptr) override;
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
    bool F_readFrame(std::uint8_t* frame, std::size_t& length);

    // Positions the file on the next plausible frame from the current position (see
    // F_searchNextFrame); on failure the position is unchanged. skipped, when given, receives the
    // bytes passed over in both cases.
    bool F_findNextFrame(std::uint64_t* skipped = nullptr);

private:
    // Reads into the buffer from the current position; false at the end of the file.
    bool F_fill();

    std::unique_ptr<std::uint8_t[]> m_buffer;
    std::uint64_t m_bufferStart;  // file position of m_buffer[0]
    std::size_t m_bufferLength;   // valid bytes in the buffer
    std::uint64_t m_position;     // logical position
};

} // namespace Storage_Pelkor
