#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Test_Support
{

// A folder of a test's own, made new under the temporary folder (TMPDIR, else /tmp) and removed with
// everything in it at the end of its scope.
class CTemporaryFolder
{
  public:
    // The folder is named prefix-XXXXXX; one that cannot be made fails the test.
    explicit CTemporaryFolder(const std::string& prefix = "suite-test");
    ~CTemporaryFolder();
    CTemporaryFolder(const CTemporaryFolder&) = delete;
    CTemporaryFolder& operator=(const CTemporaryFolder&) = delete;

    const std::filesystem::path& F_folder() const { return m_path; }
    // The path of a name in the folder.
    std::string F_path(const std::string& name) const { return (m_path / name).string(); }
    // Writes the bytes into the named file (its folders made first) and answers its path.
    std::string F_write(const std::string& name, std::string_view bytes) const;

  private:
    std::filesystem::path m_path;
};

} // namespace Test_Support
