#pragma once

#include "platform/file.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Storage_Sbet
{

// A binary file of records of N doubles, least significant byte first, with no header and no
// trailer. Records are gathered in memory and written in blocks; a failed write raises the file
// exception.
template <std::size_t N> class CSbetRecordFile : public Platform::CFile
{
  public:
    static constexpr std::size_t c_recordSize = N * 8;

    CSbetRecordFile() { m_buffer.reserve(c_blockSize); }
    // Creates the file (an existing one is emptied) for writing; false with error filled.
    bool F_create(const std::string& path, Platform::CFileException& error)
    {
        m_buffer.clear();
        return Open(path, modeCreate | modeWrite, &error);
    }
    // Appends one record.
    void P_writeRecord(const std::array<double, N>& values)
    {
        for (const double value : values)
        {
            const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
            for (int byte = 0; byte < 8; ++byte)
                m_buffer.push_back(static_cast<std::uint8_t>(bits >> (8 * byte)));
        }
        if (m_buffer.size() >= c_blockSize)
            P_flushRecords();
    }
    // Writes the records still in memory.
    void P_flushRecords()
    {
        if (!m_buffer.empty())
        {
            const std::vector<std::uint8_t> block = std::move(m_buffer);
            m_buffer.clear();
            m_buffer.reserve(c_blockSize);
            Write(block.data(), block.size());
        }
    }
    // Writes what is left and closes; raises on a failed write or close.
    void Close() override
    {
        P_flushRecords();
        CFile::Close();
    }

  private:
    static constexpr std::size_t c_blockSize = 65536;
    std::vector<std::uint8_t> m_buffer;
};

// The trajectory: time, latitude, longitude, height, three velocity components, roll, pitch,
// heading, wander angle, three body accelerations and three body angular rates (136 bytes).
class CSbetFile : public CSbetRecordFile<17>
{
};

} // namespace Storage_Sbet
