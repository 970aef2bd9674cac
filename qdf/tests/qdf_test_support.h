#pragma once

#include "platform/tests/support/temporary_folder.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace QdfTest
{

// A fresh folder under the temporary folder, removed with its content at the end of the test.
// The shared temporary folder; the GUI's tests still name its F_path F_file.
class CTempDir : public Test_Support::CTemporaryFolder
{
  public:
    std::string F_file(const std::string& name) const { return F_path(name); }
};

inline std::vector<std::uint8_t> F_readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void P_writeAll(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Builds expected file bytes by hand, field by field, little-endian.
class CBytes
{
  public:
    CBytes& u8(std::uint8_t value)
    {
        m_bytes.push_back(value);
        return *this;
    }
    CBytes& u16(std::uint16_t value) { return u8(value & 0xFF).u8(value >> 8); }
    CBytes& u32(std::uint32_t value) { return u16(value & 0xFFFF).u16(value >> 16); }
    CBytes& u64(std::uint64_t value)
    {
        return u32(static_cast<std::uint32_t>(value)).u32(static_cast<std::uint32_t>(value >> 32));
    }
    // text, then NUL bytes up to width
    CBytes& text(const std::string& value, std::size_t width)
    {
        for (std::size_t i = 0; i < width; ++i)
            u8(i < value.size() ? static_cast<std::uint8_t>(value[i]) : 0);
        return *this;
    }
    std::size_t size() const { return m_bytes.size(); }
    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }

  private:
    std::vector<std::uint8_t> m_bytes;
};

} // namespace QdfTest
