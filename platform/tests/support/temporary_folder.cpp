/*
 * Makes a uniquely named folder, writes test files into it and removes the whole tree on
 * destruction.
 */
#include "platform/tests/support/temporary_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdlib.h>
#include <system_error>

namespace Test_Support
{

CTemporaryFolder::CTemporaryFolder(const std::string& prefix)
{
    // temp_directory_path follows TMPDIR.
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the six X characters in the string itself, so pattern holds the real name
    // afterwards.
    if (::mkdtemp(pattern.data()) != nullptr)
        m_path = pattern;
    else
        ADD_FAILURE() << "no temporary folder could be made from " << pattern;
}

CTemporaryFolder::~CTemporaryFolder()
{
    // With an error code remove_all reports no failure by exception, which must not leave a
    // destructor.
    std::error_code ignored;
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, ignored);
}

std::string CTemporaryFolder::F_write(const std::string& name, std::string_view bytes) const
{
    const std::filesystem::path path = m_path / name;
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

} // namespace Test_Support
