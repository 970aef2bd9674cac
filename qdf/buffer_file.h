#pragma once

#include "platform/file.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Storage
{

// A fixed memory buffer in front of a real file, for large files written and read back by many
// small records: writes are gathered in the buffer and reach the real file in blocks of the
// buffer's size (when it is full, GrowFile empties it into the real file; the buffer never grows),
// and reads are served from a read window of the buffer's size.
//
// Writes append at the real file's position. Seek, Read, GetPosition and GetLength first empty
// the buffer into the real file, so they always see the bytes written so far. Flush and Close
// empty the buffer and commit the real file to the disk.
//
// The read window is filled by the read that finds its bytes outside it: from the read's position
// onwards, or, when the read lies before the window (a file read from its end), so that it ends with
// the read's last byte. Reads of the buffer's size or more go to the real file. A write or a change
// of the length drops the window (the buffer then gathers writes again); the file must not be
// written through another descriptor while it is open.
//
// Errors of the real file raise Platform::CFileException, as Platform::CFile does; Open answers
// false and fills its error object instead.
class CBufferFile : public Platform::CFile
{
  public:
    static constexpr std::size_t kDefaultBufferSize = 10240;

    explicit CBufferFile(std::size_t bufferSize = kDefaultBufferSize);
    ~CBufferFile() override;

    void SetFilePath(const std::string& path) override;
    // Fails with cause tooManyOpenFiles (errno EMFILE) when already open and outOfMemory (ENOMEM)
    // when the buffer cannot be allocated; a failed open of the real file frees the buffer.
    bool Open(const std::string& path, unsigned openFlags,
              Platform::CFileException* error = nullptr) override;
    std::uint64_t Seek(std::int64_t offset, E_seekOrigin origin) override;
    std::size_t Read(void* buffer, std::size_t count) override;
    void Write(const void* buffer, std::size_t count) override;
    void Flush() override;
    void Close() override;
    std::uint64_t GetPosition() const override;
    std::uint64_t GetLength() const override;
    void SetLength(std::uint64_t length) override;

    bool F_isBufferOpen() const { return m_file.F_isOpen(); }
    // The written bytes waiting in the buffer.
    std::size_t F_getBufferedCount() const { return m_count; }
    // The file's bytes held for reading: the window's start in the file and its count (0: none).
    std::uint64_t F_getReadWindowStart() const { return m_windowStart; }
    std::size_t F_getReadWindowCount() const { return m_windowCount; }

  protected:
    // Called when the buffer is full: writes the buffered bytes to the real file at its position
    // and empties the buffer, without committing to the disk.
    virtual void GrowFile();

  private:
    void P_emptyBuffer() const;

    // Fills the read window with the file's bytes around [position, position + count).
    void P_fillWindow(std::uint64_t position, std::size_t count);

    mutable Platform::CFile m_file;
    std::unique_ptr<std::uint8_t[]> m_buffer;
    std::size_t m_bufferSize;
    // Written bytes in the buffer, which then holds no read window: they belong at the real file's
    // position, and the logical position lies after them.
    mutable std::size_t m_count;
    // The read window, when m_windowCount is above 0: the bytes of the file from m_windowStart. The
    // real file's position is then the logical position.
    std::uint64_t m_windowStart = 0;
    std::size_t m_windowCount = 0;
};

} // namespace Storage
