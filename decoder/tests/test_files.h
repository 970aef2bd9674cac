#pragma once

// A temporary folder per test, and the writing of byte fixtures into it.

#include "pelkor_frame_builder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace PelkorTest
{

class CTempDirectory
{
  public:
    CTempDirectory()
    {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_path = std::filesystem::temp_directory_path() /
                 ("pelkor-" + std::to_string(::getpid()) + "-" + (test ? test->test_suite_name() : "x") +
                  "-" + (test ? test->name() : "x"));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~CTempDirectory() { std::filesystem::remove_all(m_path); }
    CTempDirectory(const CTempDirectory&) = delete;
    CTempDirectory& operator=(const CTempDirectory&) = delete;

    std::string F_write(const std::string& name, const T_bytes& bytes) const
    {
        const std::filesystem::path path = m_path / name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    const std::filesystem::path& F_getPath() const { return m_path; }

  private:
    std::filesystem::path m_path;
};

} // namespace PelkorTest
