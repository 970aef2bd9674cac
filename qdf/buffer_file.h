#pragma once

#include "platform/file.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Storage
{

// A fixed memory buffer in front of a real file, for large files written by many small records:
// writes are gathered in the buffer and reach the real file in blocks of the buffer's size (when it
// is full, GrowFile empties it into the real file; the buffer never grows).
//
// Writes append at the real file's position. Seek, Read, GetPosition and GetLength first empty
// the buffer into the real file, so they always see the bytes written so far. Flush and Close
// empty the buffer and commit the real file to the disk.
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
    std::size_t F_getBufferedCount() const { return m_count; }

  protected:
    // Called when the buffer is full: writes the buffered bytes to the real file at its position
    // and empties the buffer, without committing to the disk.
    virtual void GrowFile();

  private:
    void P_emptyBuffer() const;

    mutable Platform::CFile m_file;
    std::unique_ptr<std::uint8_t[]> m_buffer;
    std::size_t m_bufferSize;
    mutable std::size_t m_count;
};

} // namespace Storage
