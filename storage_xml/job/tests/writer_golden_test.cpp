/*
 * Each test saves a project built in memory as parameters.xml and compares the bytes with a golden
 * file from the test data folder. checkGolden receives the project as a function, because the
 * project needs the folder path before its data files can be named. A failed comparison leaves the
 * written file on disk for a look at the differences.
 */
#include "platform/tests/support/golden_file.h"
#include "storage_xml/job/pelkor_ins_parameters_writer.h"
#include "storage_xml/job/tests/writer_projects.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace
{

const std::filesystem::path s_data = TEST_DATA_DIR;

std::string readFile(const std::filesystem::path& path)
{
    // Binary mode keeps line ends as they are, which a byte comparison needs.
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    return bytes.str();
}

// Writes the project into <temporary>/job and compares the file with the golden one byte for
// byte. SUITE_UPDATE_GOLDEN=1 in the environment rewrites the golden files instead.
void checkGolden(const std::string& name, bool expertMode, bool outOfStraightness,
                 std::unique_ptr<Business_Project::CCormalInsProject> (*make)(const std::string&))
{
    // The process number keeps test programs running at the same time out of each other's folders.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("storage_xml_golden_" + std::to_string(::getpid())) / "job";
    std::filesystem::create_directories(folder);
    const auto project = make(folder.string());
    const std::filesystem::path path = folder / "parameters.xml";
    std::unique_ptr<Storage_Xml::CStorageXmlException> error;
    // ASSERT leaves checkGolden at once, so nothing is compared after a failed save.
    ASSERT_TRUE(
        Storage_Xml::F_savePelkorInsParameters(*project, path.string(), expertMode, outOfStraightness, error))
        << (error ? error->F_getMessage() : std::string("no message"));
    const std::string written = readFile(path);
    const std::filesystem::path golden = s_data / name;
    EXPECT_EQ(written, Test_Support::F_goldenBytes(golden.string(), written)) << "written to " << path;
    if (!testing::Test::HasFailure())
        std::filesystem::remove_all(folder.parent_path());
}

TEST(WriterGolden, FullProjectInExpertMode)
{
    checkGolden("writer_full.xml", true, true, &WriterProjects::makeFullProject);
}

TEST(WriterGolden, MinimalProject)
{
    checkGolden("writer_minimal.xml", false, false, &WriterProjects::makeMinimalProject);
}

} // namespace
