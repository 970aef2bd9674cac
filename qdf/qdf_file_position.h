#pragma once

#include <cstdint>

namespace Storage_Qdf
{

class CQdfFile;

// A 64-bit byte position in a QDF file. Converts to and from std::uint64_t freely.
class CQdfFilePosition
{
  public:
    CQdfFilePosition(std::uint64_t position = 0) : m_position(position) {}
    // The file's current position, or 0 when the file is closed.
    explicit CQdfFilePosition(const CQdfFile& file);
    CQdfFilePosition(const CQdfFilePosition&) = default;
    CQdfFilePosition& operator=(const CQdfFilePosition&) = default;
    virtual ~CQdfFilePosition() = default;

    operator std::uint64_t() const { return m_position; }
    std::uint64_t F_get() const { return m_position; }
    void P_set(std::uint64_t position) { m_position = position; }

  private:
    std::uint64_t m_position;
};

} // namespace Storage_Qdf
