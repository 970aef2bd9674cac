// The GUI project file read and written: the full project keeps every section across saves.

#include "project_storage_support.h"

#include <fstream>
#include <sstream>

namespace
{

using namespace ProjectStorageTest;

const fs::path s_golden = fs::path(TEST_DATA_DIR) / "project_full.tkprjx";

TEST_F(CFolderTest, FullProjectSavedLoadedAndSavedAgainIsTheSameDocument)
{
    if (!F_hasXmllint())
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    const auto built = WriterProjects::makeFullProject(m_folder.string());
    const std::string first = P_save(*built, "first.tkprjx");
    const auto loaded = P_load(first);
    // Stops the test here, because the next save dereferences the pointer.
    ASSERT_NE(loaded, nullptr);
    const std::string second = P_save(*loaded, "second.tkprjx");
    const std::string canonical = F_canonical(first);
    // Two empty strings would compare equal, so an empty canonical form has to fail before the
    // comparison below.
    ASSERT_FALSE(canonical.empty());
    EXPECT_EQ(canonical, F_canonical(second));
    // Setting PROJECT_STORAGE_SHOW to anything prints the first saved file, which helps when the
    // two documents differ.
    if (std::getenv("PROJECT_STORAGE_SHOW") != nullptr)
        std::cout << std::ifstream(first).rdbuf();
}

} // namespace
