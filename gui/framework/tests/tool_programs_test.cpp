// Where the GUI finds the tools it starts, and what it says of one it cannot start.
#include "gui/framework/tool_programs.h"
#include "platform/tests/support/temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using namespace Application_Base;

class ToolProgramsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_root = m_temporary.F_folder();
        fs::create_directories(m_root / "gui");
        fs::create_directories(m_root / "bin");
    }
    std::string F_write(const fs::path& path, bool executable)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "#!/bin/sh\n";
        fs::permissions(path,
                        executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
        return path.string();
    }
    Test_Support::CTemporaryFolder m_temporary{"gui_tool_programs"};
    fs::path m_root;
};

TEST_F(ToolProgramsTest, BesideTheGuiThenTheInstallTreeThenTheBuildTree)
{
    const std::string gui = (m_root / "gui").string();
    // Outside the build tree: beside the GUI, then the install tree's program folder.
    EXPECT_EQ(
        F_getToolProgramCandidates("Sentrel", gui),
        (std::vector<std::string>{(m_root / "gui/Sentrel").string(), (m_root / "bin/Sentrel").string()}));
    // None there: the place beside the GUI, so that the error names it.
    EXPECT_EQ(F_findToolProgram("Sentrel", gui), (m_root / "gui/Sentrel").string());
    const std::string installed = F_write(m_root / "bin/Sentrel", true);
    EXPECT_EQ(F_findToolProgram("Sentrel", gui), installed);
    // A file that is not executable is passed over; once it is, beside the GUI wins.
    const std::string beside = F_write(m_root / "gui/Sentrel", false);
    EXPECT_EQ(F_findToolProgram("Sentrel", gui), installed);
    fs::permissions(beside, fs::perms::owner_all);
    EXPECT_EQ(F_findToolProgram("Sentrel", gui), beside);

    // An absolute name is its one place; a name written on Windows keeps its folders.
    EXPECT_EQ(F_getToolProgramCandidates("/opt/tools/Sentrel", gui),
              std::vector<std::string>{"/opt/tools/Sentrel"});
    EXPECT_EQ(F_getToolProgramCandidates("Qkv\\QKV_MMI", gui).front(), (m_root / "gui/Qkv/QKV_MMI").string());

    // Inside the build tree, the tools' build folders come last: the tests run from there.
    char self[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
    ASSERT_GT(length, 0);
    const std::string testFolder =
        fs::path(std::string(self, static_cast<std::size_t>(length))).parent_path().string();
    const std::vector<std::string> inside = F_getToolProgramCandidates("Sentrel", testFolder);
    ASSERT_GE(inside.size(), 3u);
    EXPECT_EQ(inside.front(), (fs::path(testFolder) / "Sentrel").string());
    EXPECT_NE(std::find(inside.begin(), inside.end(), fs::weakly_canonical(SENTREL_PROGRAM).string()),
              inside.end());
    const std::vector<std::string> outside = F_getToolProgramCandidates("Sentrel", gui);
    EXPECT_EQ(std::find(outside.begin(), outside.end(), fs::weakly_canonical(SENTREL_PROGRAM).string()),
              outside.end());
}

TEST_F(ToolProgramsTest, AProgramThatCannotStartIsNamedWithTheReason)
{
    const std::string missing = (m_root / "gui/PelkorIns").string();
    EXPECT_EQ(F_getProgramProblem(missing), "no such file");
    EXPECT_EQ(F_describeStartFailure(missing), missing + ": no such file");
    EXPECT_EQ(F_getProgramProblem((m_root / "gui").string()), "not a file");
    const std::string plain = F_write(m_root / "gui/Templex", false);
    EXPECT_NE(F_getProgramProblem(plain).find("not an executable file"), std::string::npos);
    const std::string runnable = F_write(m_root / "gui/Trajex", true);
    EXPECT_EQ(F_getProgramProblem(runnable), "");
    // The start's own error, when there is one, says why.
    EXPECT_EQ(F_describeStartFailure(runnable, ENOEXEC), runnable + ": Exec format error");
    EXPECT_EQ(F_describeStartFailure(runnable), runnable + ": the program did not start");
}
} // namespace
