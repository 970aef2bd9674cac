#pragma once

// A temporary folder per test, and the writing of byte fixtures into it.

#include "pelkor_frame_builder.h"
#include "platform/tests/support/temporary_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace PelkorTest
{

// A fresh folder of the test, removed with its content at its end, that writes byte files.
class CTempDirectory : public Test_Support::CTemporaryFolder
{
  public:
    using CTemporaryFolder::F_write;
    std::string F_write(const std::string& name, const T_bytes& bytes) const
    {
        return F_write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
};

} // namespace PelkorTest
