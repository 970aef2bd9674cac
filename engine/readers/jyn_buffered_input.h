#pragma once

#include "platform/temporary_file.h"
#include "qdf/buffer_file.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Application_PelkorIns
{

// The records a pass decides per step and the other pass needs, kept in two temporary files (one
// per pass) and read back in pairs for the smoothing pass: the k-th read gives the k-th record
// written forwards with the k-th from last written backwards, so both belong to the same step and
// the pairs come out in increasing time. The files hold the records back to back, nothing else.
//
// The files are created in the temporary folder with the prefix "MRG" and are deleted by the
// destructor, and by a failed or repeated F_open, whatever happened in between. Failures are
// false answers that the owner words.
class CJynBufferedInput
{
  public:
    // The run starts from the end of the data.
    static constexpr std::int32_t c_modeFromEnd = 1;

    CJynBufferedInput() = default;
    CJynBufferedInput(const CJynBufferedInput&) = delete;
    CJynBufferedInput& operator=(const CJynBufferedInput&) = delete;
    virtual ~CJynBufferedInput();

    // Creates both files; the direction starts as the mode.
    bool F_open(std::int32_t mode);
    // Appends a record to the file of the current direction (0 forward, other backward).
    bool F_write(const void* data, std::size_t size);
    void P_setDirection(std::int32_t direction) { m_direction = direction; }
    std::int32_t F_getDirection() const { return m_direction; }
    // False when the passes wrote different numbers of records or the run starts from the end.
    bool F_prepareRead();
    // The next pair; false on a short read or a file error (one pair fewer remains either way).
    bool F_read(void* forwardRecord, void* backwardRecord, std::size_t size);

    std::int32_t F_getForwardCount() const { return m_forwardCount; }
    std::int32_t F_getBackwardCount() const { return m_backwardCount; }
    std::int32_t F_getRemaining() const { return m_remaining; }
    std::string F_getForwardPath() const
    {
        return m_forwardFile ? m_forwardFile->F_getPath() : std::string();
    }
    std::string F_getBackwardPath() const
    {
        return m_backwardFile ? m_backwardFile->F_getPath() : std::string();
    }

  private:
    void P_removeFiles();

    Storage::CBufferFile m_forward;
    Storage::CBufferFile m_backward;
    std::unique_ptr<Platform::CTemporaryFile> m_forwardFile;
    std::unique_ptr<Platform::CTemporaryFile> m_backwardFile;
    std::int32_t m_mode = 0;
    std::int32_t m_direction = 0;
    std::int32_t m_forwardCount = 0;
    std::int32_t m_backwardCount = 0;
    std::int32_t m_remaining = 0;
};

} // namespace Application_PelkorIns
