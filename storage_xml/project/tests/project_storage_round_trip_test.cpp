// The GUI project file read and written: the full project keeps every section across saves.

#include "storage_xml/project/tests/project_storage_support.h"

#include <fstream>
#include <sstream>

namespace
{

using namespace ProjectStorageTest;

// The build gives TEST_DATA_DIR. The tests load a copy of this file and use the original only for
// comparison.
const fs::path s_golden = fs::path(TEST_DATA_DIR) / "project_full.tkprjx";

// The two saves are compared in canonical form, so differences without meaning in XML, such as the
// order of attributes, do not count. A section lost by the writer alone would be missing from both
// files and go unnoticed here; one that the reader loses shows up as a difference.
TEST_F(CFolderTest, FullProjectSavedLoadedAndSavedAgainIsTheSameDocument)
{
    if (!F_hasXmllint())
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    const auto built = WriterProjects::makeFullProject(m_folder.string());
    const std::string first = P_save(*built, "first.tkprjx");
    const auto loaded = P_load(first);
    ASSERT_NE(loaded, nullptr);
    const std::string second = P_save(*loaded, "second.tkprjx");
    const std::string canonical = F_canonical(first);
    // F_canonical returns an empty string on failure, and two failures would compare equal. This
    // check rules that out before the comparison.
    ASSERT_FALSE(canonical.empty());
    EXPECT_EQ(canonical, F_canonical(second));
    // Setting the variable to any value, even an empty one, prints the first file.
    if (std::getenv("PROJECT_STORAGE_SHOW") != nullptr)
        std::cout << std::ifstream(first).rdbuf();
}

} // namespace

namespace
{

using namespace ProjectStorageTest;

// Adds to the job folder a working copy of the golden project, so that loads and saves take place
// away from the test data.
struct CGoldenTest : CFolderTest
{
    // Call it once in a test, after SetUp has made the folder: copy_file throws if golden.tkprjx
    // is already there.
    std::string P_copyGolden()
    {
        const fs::path copy = m_folder / "golden.tkprjx";
        fs::copy_file(s_golden, copy);
        return copy.string();
    }
};

// The golden project (every sensor kind, a DVL pair, the GNSS-engine source, the mount, water
// profiles, base stations of both kinds, outputs with rates, advanced parameters) is written back
// as it stands.
TEST_F(CGoldenTest, GoldenProjectLoadsAndIsWrittenBackUnchanged)
{
    if (!F_hasXmllint())
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    const auto project = P_load(P_copyGolden());
    ASSERT_NE(project, nullptr);
    const std::string saved = P_save(*project, "saved.tkprjx");
    // The comparison is with the original in the test data, not with the copy that was loaded.
    EXPECT_EQ(F_canonical(s_golden), F_canonical(saved));
    const auto again = P_load(saved);
    ASSERT_NE(again, nullptr);
    // A second turn of load and save shows that the written file is itself a stable input.
    EXPECT_EQ(F_canonical(saved), F_canonical(P_save(*again, "again.tkprjx")));
}

TEST_F(CGoldenTest, GoldenProjectHoldsWhatItsElementsSay)
{
    using namespace Business_Inertial;
    const auto project = P_load(P_copyGolden());
    ASSERT_NE(project, nullptr);
    const auto& sensors = project->F_getAidingSensors();
    ASSERT_EQ(sensors.size(), 10u);
    // The positions used below follow the order of the sensors in the golden file; a sensor
    // inserted there shifts them.
    const auto* bottom = dynamic_cast<const CDvl*>(sensors[2].get());
    const auto* water = dynamic_cast<const CDvl*>(sensors[3].get());
    ASSERT_NE(bottom, nullptr);
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(bottom->F_getTrack(), CDvl::s_trackBottom);
    // Addresses are compared: the partner must be the very object held in the sensor list, not an
    // equal one.
    EXPECT_EQ(water->F_getPartner(), bottom);
    EXPECT_EQ(water->F_getLabel(), "DVL1");
    EXPECT_DOUBLE_EQ(water->F_getScaleFactor().F_getValue(), 1.0000012345);
    EXPECT_TRUE(project->F_getAidingSensorDataSource(sensors[1].get())->F_isGnssEngineDataSource());
    // A channel label keeps its dot; a 100-ns channel offset keeps its tick.
    const Business_Processing::CQdfDataSource* gps = project->F_getAidingSensorDataSource(sensors[0].get());
    EXPECT_EQ(gps->F_getChannelLabel(), "GPS.1");
    // One tick is 100 ns, so an offset rounded to microseconds would come back as 0 instead of -1.
    EXPECT_EQ(project->F_getDataFiles()[0]->F_getChannelTimeOffset("AUX").F_getTicks(), -1);
    EXPECT_EQ(sensors[0]->F_getMountingLocation(), CAidingSensor::s_locationGyroStabilizedPlatform);
    const auto& gnss = project->F_getGnssParameters();
    // An XML parser turns a bare carriage return and line feed into a line feed, and "]]>" would
    // end a CDATA section. The text survives only if the writer escapes both.
    EXPECT_EQ(gnss.F_getCommands(), "setting one\r\nsetting two # note\r\n]]> closing");
    ASSERT_EQ(gnss.F_getBaseStations().size(), 2u);
    EXPECT_EQ(gnss.F_getBaseStations()[0]->F_getKind(), Business_Gnss::CBaseStation::s_kindFromReport);
    EXPECT_EQ(gnss.F_getBaseStations()[1]->F_getKind(), Business_Gnss::CBaseStation::s_kindCustom);
    EXPECT_EQ(gnss.F_getBaseStations()[1]->F_getId(), "XYZ");
    // The result file is one of the project's data files, so the pointer must lead to the seventh
    // entry of that list.
    EXPECT_EQ(project->F_getResultFile(), project->F_getDataFiles()[6].get());
    EXPECT_EQ(project->F_getVornaParameters().F_getZupts()[0]->F_getMode(),
              Business_Processing_Ins::CZupt::s_modeCarModel);
    ASSERT_EQ(project->F_getVornaParameters().F_getWater().F_getProfileDefinitions().size(), 2u);
    EXPECT_EQ(project->F_getOutputs().size(), 2u);
}

} // namespace
