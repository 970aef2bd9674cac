/*
 * Loads whole project files through F_load and checks the resulting parameters, the trace file and
 * the messages sent to the notifier. Most cases start from one fixture: variant() writes a copy
 * with one text replaced into the test folder, and load() reads it. The loader writes its trace to
 * the current directory, so the fixture class moves the process into a temporary folder and back
 * again. The notifier lives as long as the test and collects messages over several loads, which is
 * why it is cleared between them.
 */
#include "business/sensors/dvl.h"
#include "parameters/adaptor_library.h"
#include "parameters/pelkor_ins_parameters.h"
#include "platform/tests/support/temporary_folder.h"
#include "storage_xml/dom/element_readers.h"
#include "storage_xml/project/cormal_ins_project_file.h"
#include "storage_xml/project/tests/project_loader_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

using ProjectLoaderTest::CRecordingNotifier;
using ProjectLoaderTest::F_contentOf;
namespace fs = std::filesystem;

// This has to be an absolute path, because the tests change the current directory before they use
// it.
const fs::path c_data = TEST_DATA_DIR;

// Each test runs in a fresh current directory, where the trace file is written.
class ProjectLoader : public ::testing::Test
{
  protected:
    // The current directory belongs to the whole process, so the former one is kept for TearDown.
    // Tests of this class cannot run in parallel threads of one process.
    void SetUp() override
    {
        m_former = fs::current_path();
        m_folder = m_temporary.F_folder();
        fs::current_path(m_folder);
    }
    // Runs before the members are destroyed, so the process has left the temporary folder by the
    // time m_temporary goes.
    void TearDown() override { fs::current_path(m_former); }

    // Gives null when the project is refused; the reasons, if there are any, are then in
    // m_notifier. Both substitution maps stay empty in these tests, so paths come from the project
    // file itself.
    std::unique_ptr<Business_Processing_Ins::CPelkorInsParameters> load(const fs::path& path)
    {
        return Storage_Xml::CCormalInsProjectFile::F_load(path.string(), "", m_files, m_stations, m_notifier);
    }

    // A copy of a fixture in the test folder, with a text replaced.
    fs::path variant(const std::string& fixture, const std::string& from, const std::string& to)
    {
        std::string text = F_contentOf(c_data / fixture);
        // Only the first occurrence is replaced. A text that is not found is recorded as a failure
        // and the copy is written unchanged, so a changed fixture shows here and not just in a
        // later expectation.
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
        const fs::path path = m_folder / fixture;
        // The unnamed stream is closed at the end of this statement, so the file is complete when
        // the caller loads it. Writing over an earlier variant truncates it.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    fs::path m_former;
    Test_Support::CTemporaryFolder m_temporary{"project_loader"};
    fs::path m_folder;
    Storage_Xml::CCormalInsProjectFile::TSubstitutions m_files;
    Storage_Xml::CCormalInsProjectFile::TSubstitutions m_stations;
    CRecordingNotifier m_notifier;
};

// A relative name, looked up in the current directory that SetUp chose.
const std::string c_traceName = "dump.tkprjx.txt";

TEST_F(ProjectLoader, ReadsTheJobAndWritesItsTrace)
{
    std::ofstream(c_traceName) << "an older trace, longer than nothing";
    auto parameters = load(c_data / "project_job.xml");
    // The messages are reported before the null check, so that a refused project shows its reason
    // and not just a null pointer.
    for (const auto& [level, text] : m_notifier.m_messages)
        ADD_FAILURE() << level << " " << text;
    ASSERT_NE(parameters, nullptr);

    // The loader works with the canonical project folder, so the expected paths need links and
    // dots resolved too.
    const std::string folder = fs::weakly_canonical(c_data).string();
    EXPECT_EQ(parameters->F_getOutputDataFile().F_getPath(), folder + "/out/result.qdf");
    ASSERT_NE(parameters->F_findInputFile("ins"), nullptr);
    EXPECT_EQ(parameters->F_findInputFile("ins")->F_getPath(), folder + "/data/ins.qdf");
    // The GNSS engine's file comes after the files the project names. The output file is not among
    // the inputs.
    EXPECT_EQ(parameters->F_getInputFileOrder(), (std::vector<std::string>{"ins", "aux", "internal"}));
    EXPECT_TRUE(parameters->F_getProcessingTimeReference().F_getOrigin().F_isValid());
    EXPECT_EQ(parameters->F_getAidingSensors().size(),
              7u); // gps, both dvl tracks, depth, usbl, em log, pressure
    // The fixture has -10.7, which rounds to -11.
    EXPECT_EQ(parameters->F_getGnssProcessingParameters().F_getElevationMask(), -11);
    double gain = 0.0;
    EXPECT_TRUE(parameters->F_getFilterParameters().F_getAdvancedParameter("gain", gain));
    EXPECT_DOUBLE_EQ(gain, 2.5);

    // The trace replaces the older file byte for byte, and a second load writes it again.
    const std::string golden = F_contentOf(c_data / "project_job_trace.txt");
    EXPECT_EQ(F_contentOf(c_traceName), golden);
    ASSERT_NE(load(c_data / "project_job.xml"), nullptr);
    EXPECT_EQ(F_contentOf(c_traceName), golden);
    // No temporary file is left beside it.
    std::size_t files = 0;
    // Only regular files count, and the fixture itself is read from another folder, so the one
    // left is the trace.
    for (const auto& entry : fs::directory_iterator(m_folder))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);
}

TEST_F(ProjectLoader, SymbolicLinkAtTheTraceNameIsNotFollowed)
{
    const fs::path victim = m_folder / "victim.txt";
    std::ofstream(victim) << "keep me";
    // The link stands where the trace goes. The loader has to replace the link itself; writing
    // through it would overwrite the target file.
    fs::create_symlink(victim, c_traceName);
    ASSERT_NE(load(c_data / "project_job.xml"), nullptr);
    EXPECT_EQ(F_contentOf(victim), "keep me");
    EXPECT_FALSE(fs::is_symlink(c_traceName));
    EXPECT_EQ(F_contentOf(c_traceName), F_contentOf(c_data / "project_job_trace.txt"));
}

TEST_F(ProjectLoader, RelativeProjectPathGivesAnAbsoluteCanonicalFolder)
{
    fs::create_directories(m_folder / "sub");
    fs::copy_file(c_data / "project_job.xml", m_folder / "sub" / "p.xml");
    // The detour through ".." has to vanish from the output path, which starts at the canonical
    // test folder.
    auto parameters = load("./sub/../sub/p.xml");
    ASSERT_NE(parameters, nullptr);
    EXPECT_EQ(parameters->F_getOutputDataFile().F_getPath(),
              (fs::weakly_canonical(m_folder) / "sub" / "out" / "result.qdf").string());
}

TEST_F(ProjectLoader, OtherFilesAreRefusedWithoutAMessage)
{
    std::ofstream(m_folder / "parameters.xml") << "<pelkorInsParameters/>";
    std::ofstream(m_folder / "broken.xml") << "<cormalInsProject>";
    // Another root element, XML that ends too early and a file that does not exist give the same
    // result: null and no message. A project file that is recognised but wrong does send messages,
    // as the refusal cases below show.
    for (const fs::path& path :
         {m_folder / "parameters.xml", m_folder / "broken.xml", m_folder / "missing.xml"})
    {
        EXPECT_EQ(load(path), nullptr) << path;
    }
    EXPECT_TRUE(m_notifier.m_messages.empty());
}

TEST_F(ProjectLoader, WithoutAdaptorsTheDefaultLibraryReads)
{
    // Renaming the entry takes the scale factor out of the project's adaptors, so the built-in
    // percent unit applies to it: 2500 % is 25, where 2500 ppm would be 0.0025.
    const fs::path path = variant("project_job.xml", R"(<adaptor data="scale-factor" active="ppm">)",
                                  R"(<adaptor data="unused" active="ppm">)");
    auto parameters = load(path);
    ASSERT_NE(parameters, nullptr);
    // "2500" in the default percent unit.
    const auto& dvl =
        dynamic_cast<const ::Business_Inertial::CDvl&>(parameters->F_getAidingSensors()[1]->F_getSensor());
    EXPECT_DOUBLE_EQ(dvl.F_getScaleFactor().F_getValue(), 25.0);
}

// Each case breaks one place of the fixture and lists the messages in the order they arrive. The
// last one names the section that failed; a bad period sends its own message first, so those cases
// expect two.
TEST_F(ProjectLoader, RefusalsGiveNoneAndTheirMessages)
{
    struct _S_case
    {
        const char* m_from;
        const char* m_to;
        std::vector<std::string> m_messages;
    };
    const std::string failed = "failed to read the project file: ";
    const _S_case cases[] = {
        {R"(<zupt mode="10-m/s" from="0" to="60"/>)",
         R"(<zupt mode="10-m/s" from="3600" to="1800"/>)",
         {"The 'from' value is greater or equal to the 'to' value.", failed + "section insProcessing"}},
        {R"(<zupt mode="10-m/s" from="0" to="60"/>)",
         R"(<zupt mode="10-m/s" from="abc"/>)",
         {"The 'from' member of the period is invalid.", failed + "section insProcessing"}},
        {"<roughMisalignment>front-top-right</roughMisalignment>",
         "",
         {failed + "section ins: element 'roughMisalignment' is missing in element 'ins'"}},
        {"<roughMisalignment>front-top-right</roughMisalignment>",
         "<roughMisalignment>24</roughMisalignment>",
         {failed + "section ins: bad value for element 'roughMisalignment': \"24\""}},
        {R"(<leverArm xv1="1.5" xv2="-0.5" xv3="2"/>)",
         R"(<leverArm xv1="1.5" xv3="2"/>)",
         {failed + "section sensors: cannot access to attribute 'xv2' on element 'leverArm'"}},
        {R"(enabled="true" label="GPS1")",
         R"(enabled="y" label="GPS1")",
         {failed + "section sensors: bad attribute value ('enabled'=\"y\") on element 'gps'"}},
        {R"(<dataFile id="aux")",
         R"(<dataFile id="Internal")",
         {failed + "section dataFile: the data file identifier 'Internal' is reserved"}},
        {"<elevationMask>-10.7</elevationMask>",
         "<elevationMask>95</elevationMask>",
         {failed + "section gnssProcessing: the elevation mask '95' is outside -90 to 90 degrees"}},
        {R"(<dataFile id="output" path="out/result.qdf"/>)",
         "",
         {failed + "section dataFile 'output': the project has no data file 'output'"}},
        {"<altitude>12</altitude>",
         "",
         {failed + "section insProcessing: element 'position' needs its latitude, longitude and altitude"}},

    };
    for (const _S_case& c : cases)
    {
        SCOPED_TRACE(c.m_to);
        // The notifier still holds the messages of the case before.
        m_notifier.m_messages.clear();
        EXPECT_EQ(load(variant("project_job.xml", c.m_from, c.m_to)), nullptr);
        std::vector<std::string> messages;
        for (const auto& [level, text] : m_notifier.m_messages)
        {
            EXPECT_EQ(level, 2);
            messages.push_back(text);
        }
        // This stops the test on a different count, as the loop below indexes both lists with the
        // same index.
        ASSERT_EQ(messages.size(), c.m_messages.size());
        // Only the start of a message is compared, so an expected "section insProcessing" also
        // accepts further detail behind it.
        for (std::size_t index = 0; index < messages.size(); ++index)
            EXPECT_EQ(messages[index].substr(0, c.m_messages[index].size()), c.m_messages[index]);
    }
}

TEST_F(ProjectLoader, TheWaterModelIsReadByItsMethodOrByTheOlderTypeOfWater)
{
    using TWater = ::Business_Processing_Ins::CWaterParameters;
    struct _S_case
    {
        const char* m_water;
        int32_t m_method;
        int32_t m_selection;
        bool m_interpolate;
    };
    // The profiles' dates as the project's adaptors write them (the fixture keeps the default ones).
    Tools_DateTime::CDateTime first;
    Tools_DateTime::CDateTime second;
    // The dates are parsed here to have ticks to compare with, then formatted again for the XML in
    // the notation the project reads.
    ASSERT_TRUE(Storage_Xml::F_parseFileDateTime("2021-06-01T09:30:00.250", first));
    ASSERT_TRUE(Storage_Xml::F_parseFileDateTime("2021-06-01T11:00:00.000", second));
    const PelkorIns::Business_Project::CAdaptorLibrary library;
    std::string firstText;
    std::string secondText;
    // Three decimals keep the .250 of the first date; with fewer, the ticks read back would
    // differ.
    library.F_getProcessingTimeAdaptor().F_getDateAdaptor().F_format(first, firstText, 3);
    library.F_getProcessingTimeAdaptor().F_getDateAdaptor().F_format(second, secondText, 3);
    // The cases below keep a pointer into this string, so it has to live and stay unchanged until
    // their loop is over.
    const std::string profileWater =
        R"(<water method="density-profile" profileSelection="location" density="1025">
      <profile path="ctd/cast1.db" label="cast 1" dateTime=")" +
        firstText + R"(" latitude="48.25" longitude="-4.5"/>
      <profile path="/data/cast2.db" label="cast 2" dateTime=")" +
        secondText + R"("/>
    </water>)";
    // As the GUI writes them: the method, the type of water beside it for the two methods that
    // have one, and for density profiles their selection and the profiles.
    const _S_case cases[] = {
        {R"(<water type="fresh" density="1025"/>)", TWater::s_methodAverageDensity, 0, false},
        {R"(<water method="average-density" type="salty" density="1025"/>)", TWater::s_methodAverageDensity,
         0, false},
        {profileWater.c_str(), TWater::s_methodDensityProfile, 1, false},
        {R"(<water method="density-profile" profileSelection="time" interpolateProfiles="true"/>)",
         TWater::s_methodDensityProfile, 0, true},
    };
    for (const _S_case& c : cases)
    {
        SCOPED_TRACE(c.m_water);
        m_notifier.m_messages.clear();
        auto parameters =
            load(variant("project_job.xml", R"(<water type="salty" density="1025"/>)", c.m_water));
        ASSERT_NE(parameters, nullptr)
            << (m_notifier.m_messages.empty() ? "" : m_notifier.m_messages[0].second);
        const auto& filter = parameters->F_getFilterParameters();
        EXPECT_EQ(filter.F_getWaterMethod(), c.m_method);
        EXPECT_EQ(filter.F_getProfileSelection(), c.m_selection);
        EXPECT_EQ(filter.F_isInterpolateProfiles(), c.m_interpolate);
        const auto& profiles = filter.F_getWaterDensityProfiles();
        // Only the third case has profiles. The fourth is a density-profile case too, and its
        // interpolation flag tells it apart here.
        if (c.m_method != TWater::s_methodDensityProfile || c.m_interpolate)
        {
            EXPECT_TRUE(profiles.empty());
            continue;
        }
        ASSERT_EQ(profiles.size(), 2u);
        // A relative database path is the project folder's; a profile without a position has none.
        EXPECT_EQ(profiles[0]->F_getDatabasePath(), (m_folder / "ctd/cast1.db").string());
        EXPECT_DOUBLE_EQ(profiles[0]->F_getLatitude(), 48.25);
        EXPECT_DOUBLE_EQ(profiles[0]->F_getLongitude(), -4.5);
        EXPECT_EQ(profiles[1]->F_getDatabasePath(), "/data/cast2.db");
        // 360 lies outside any latitude, so it cannot be taken for a real one; it marks the
        // position as not given.
        EXPECT_DOUBLE_EQ(profiles[1]->F_getLatitude(), 360.0);
        EXPECT_EQ(profiles[0]->F_getDate().F_getTicks(), first.F_getTicks());
        EXPECT_EQ(profiles[1]->F_getDate().F_getTicks(), second.F_getTicks());
    }
    // Without method and type, or with a profile that names no database or a date that does not
    // read, the project is refused with what is missing.
    const std::pair<const char*, const char*> refused[] = {
        {R"(<water density="1025"/>)", "cannot access to attribute 'type' on element 'water'"},
        {R"(<water method="density-profile"><profile label="x"/></water>)",
         "cannot access to attribute 'path' on element 'profile'"},
        {R"(<water method="density-profile"><profile path="a.db" dateTime="June"/></water>)",
         "bad attribute value ('dateTime'=\"June\") on element 'profile'"},
    };
    for (const auto& [water, message] : refused)
    {
        SCOPED_TRACE(water);
        m_notifier.m_messages.clear();
        EXPECT_EQ(load(variant("project_job.xml", R"(<water type="salty" density="1025"/>)", water)),
                  nullptr);
        ASSERT_EQ(m_notifier.m_messages.size(), 1u);
        EXPECT_NE(m_notifier.m_messages[0].second.find(message), std::string::npos)
            << m_notifier.m_messages[0].second;
    }
}

TEST_F(ProjectLoader, GpsFedByTheGnssEngine)
{
    auto parameters = load(variant("project_job.xml", R"(<dataSource path="aux.GPS"/>)",
                                   R"(<dataSource path="internal.gnssEngine"/>)"));
    ASSERT_NE(parameters, nullptr) << (m_notifier.m_messages.empty() ? "" : m_notifier.m_messages[0].second);
    EXPECT_TRUE(parameters->F_getAidingSensors()[0]->F_isFedByGnssEngine());

    m_notifier.m_messages.clear();
    // The second edit starts from the variant already in the test folder, so both changes hold.
    // Calling variant() again would go back to the fixture and lose the first.
    std::string text = F_contentOf(m_folder / "project_job.xml");
    // 30 is the length of the replaced text up to the closing quote of "true", so the rest of the
    // tag stays as it is.
    text.replace(text.find(R"(<gnssProcessing enabled="true")"), 30, R"(<gnssProcessing enabled="false")");
    std::ofstream(m_folder / "project_job.xml", std::ios::binary) << text;
    EXPECT_EQ(load(m_folder / "project_job.xml"), nullptr);
    ASSERT_EQ(m_notifier.m_messages.size(), 1u);
    EXPECT_NE(m_notifier.m_messages[0].second.find("needs an enabled GNSS processing"), std::string::npos);
}

TEST_F(ProjectLoader, SensorsStartOnAnEnabledMount)
{
    auto parameters = load(variant("project_job.xml", R"(<gyroStabilizedMount enabled="false">)",
                                   R"(<gyroStabilizedMount enabled="true">)"));
    ASSERT_NE(parameters, nullptr);
    EXPECT_NE(parameters->F_getGyroStabilizedMount(), nullptr);
    // The gps says "vehicle"; the dvl says nothing and so is on the platform.
    EXPECT_EQ(parameters->F_getAidingSensors()[0]->F_getSensor().F_getMountingLocation(), 0);
    // 0 stands for the vehicle and 1 for the platform.
    EXPECT_EQ(parameters->F_getAidingSensors()[1]->F_getSensor().F_getMountingLocation(), 1);
}

TEST_F(ProjectLoader, AnAutomaticPositionNeedsNoCoordinates)
{
    // The line breaks and the indentation belong to the searched text and must match the fixture
    // exactly.
    const std::string position =
        R"(<position mode="user-defined" horizontalAccuracy="5" verticalAccuracy="10">
        <latitude>48.5</latitude>
        <longitude>-4.25</longitude>
        <altitude>12</altitude>
      </position>)";
    // A user-defined position without its altitude is refused in the cases above; the automatic
    // mode loads with none of the three coordinates.
    auto parameters = load(variant("project_job.xml", position, R"(<position mode="automatic"/>)"));
    ASSERT_NE(parameters, nullptr);
    EXPECT_EQ(parameters->F_getFilterParameters().F_getInitialConditions().F_getPositionMode(),
              ::Business_Processing_Ins::CInitialConditions::s_positionAutomatic);
}

TEST_F(ProjectLoader, NegativePeriodBoundIsKept)
{
    auto parameters = load(variant("project_job.xml", R"(<navigationMode mode="Traveling" from="5"/>)",
                                   R"(<navigationMode mode="Traveling" from="-10"/>)"));
    ASSERT_NE(parameters, nullptr);
    const auto& modes = parameters->F_getFilterParameters().F_getNavigationModes();
    ASSERT_EQ(modes.size(), 1u);
    // A tick is 100 nanoseconds, so -10 seconds are -10 * 10,000,000 ticks. The sign must survive,
    // since a bound may lie before the origin of the elapsed time.
    EXPECT_EQ(modes[0]->F_getFrom().F_getValue().F_getElapsedTime().F_getTicks(), -100000000);
    // The element has no "to", which leaves the end of the period undefined and not zero.
    EXPECT_TRUE(modes[0]->F_getTo().F_getValue().F_isUndefined());
}

} // namespace
