// The INS configuration log as the decoder writes it: the project made from its last
// configuration, the sensors and data sources that the received data call for, and the logs that
// give no project.

#include "storage_xml/files/configuration_log_file.h"

#include "business/sensors/dvl.h"
#include "business/sensors/em_log.h"
#include "business/sensors/gps.h"
#include "business/sensors/usbl.h"
#include "platform/tests/support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{

// The input logs are read from the folder that the build gives in TEST_DATA_DIR. The tests write
// nothing there: changed copies go to a temporary folder.
const std::filesystem::path s_data = TEST_DATA_DIR;

// Reads in binary mode so that the line ends reach the edited copies unchanged. A file that cannot
// be opened gives an empty string, not an error; the callers notice it when the text they look for
// is not found.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    return bytes.str();
}

// Axes count from zero: axis 0 is the attribute xv1 of the log and axis 2 is xv3, so xv3="3" in
// the older dvl below is read back as 3.0 on axis 2.
double valueOf(const Business_Installation::CThreeAxisValues& values, std::size_t axis)
{
    return values.F_getValue(axis).F_getValue();
}

// The log with every sensor's flags as child elements, as the decoder writes them
// ("<gps id="1"><dataReceived>yes</dataReceived>...</gps>"), in place of attributes.
std::string F_flagsAsChildren(std::string text)
{
    // The groups are the element name, the attributes before the flag, the flag's name, its value,
    // the attributes after it and the slash of an element without content. The fifth group is lazy
    // so that this slash falls into the sixth and not into the attributes.
    static const std::regex flag(
        R"re(<(\w+)([^<>]*?) ((?:bt|wt)?[dD]ataReceived)="([^"]*)"([^<>]*?)(/?)>)re");
    // The search starts again from the beginning because the replacement invalidates the match.
    // Each pass removes one attribute, so the loop ends. An element with two flags takes two
    // passes: <dvl btDataReceived="yes" wtDataReceived="no"> first becomes <dvl
    // wtDataReceived="no"><btDataReceived>yes</btDataReceived>, and the second flag is then put in
    // front of the first child.
    for (std::smatch match; std::regex_search(text, match, flag);)
    {
        const std::string child = "<" + match[3].str() + ">" + match[4].str() + "</" + match[3].str() + ">";
        const std::string open = "<" + match[1].str() + match[2].str() + match[5].str() + ">";
        // An element that closed itself now has content and needs an end tag: <gyroStabilizedMount
        // dataReceived="yes"/> becomes
        // <gyroStabilizedMount><dataReceived>yes</dataReceived></gyroStabilizedMount>. An element
        // that was open keeps the end tag it has further on.
        text.replace(match.position(0), match.length(0),
                     open + child + (match[6].length() > 0 ? "</" + match[1].str() + ">" : std::string()));
    }
    return text;
}

// The parameter is false for the log as stored, with flags as attributes, and true for the copy
// with flags as child elements.
class ConfigurationLogForms : public testing::TestWithParam<bool>
{
};

// Logs written with the flags as attributes keep reading; the decoder's logs, with the flags as
// child elements, give the same project.
TEST_P(ConfigurationLogForms, LastConfigurationGivesTheProjectAndItsSources)
{
    const Test_Support::CTemporaryFolder temporary("storage_xml_conflog_forms");
    std::string path = (s_data / "ins_configuration.conf.xml").string();
    if (GetParam())
    {
        const std::string text = F_flagsAsChildren(readFile(path));
        // These two checks prove that the conversion took place; if the expression matched
        // nothing, the second run would just repeat the first. The first letter is left out of the
        // search so that it finds dataReceived as well as btDataReceived and wtDataReceived.
        ASSERT_EQ(text.find("ataReceived=\""), std::string::npos);
        ASSERT_NE(text.find("<gps id=\"1\"><dataReceived>yes</dataReceived>"), std::string::npos);
        path = (temporary.F_folder() / "children.conf.xml").string();
        // The unnamed stream is closed at the end of the statement, so the whole text is on disk
        // before the log is loaded.
        std::ofstream(path, std::ios::binary) << text;
    }
    Storage_Xml::TLogDataSources sources;
    std::unique_ptr<Storage_Xml::CStorageXmlException> error;
    const auto project = Storage_Xml::F_loadConfigurationLog(path, sources, error);
    ASSERT_TRUE(project) << (error ? error->F_getMessage() : std::string("no message"));

    const auto& filter = project->F_getVornaParameters();
    EXPECT_EQ(filter.F_getSystem(), 2);
    EXPECT_EQ(project->F_getIns().F_getRoughMisalignment(), 5);
    EXPECT_EQ(valueOf(project->F_getIns().F_getFineMisalignment(), 0), 1.5);
    EXPECT_EQ(valueOf(project->F_getIns().F_getFineMisalignment(), 2), 0.125);
    // Only the lever arms that are not zero give outputs.
    ASSERT_EQ(project->F_getOutputs().size(), 2U);
    EXPECT_EQ(project->F_getOutputs()[0]->F_getLabel(), "primary");
    EXPECT_EQ(valueOf(project->F_getOutputs()[0]->F_getLeverArm(), 2), 0.5);
    EXPECT_EQ(project->F_getOutputs()[1]->F_getLabel(), "secondary-B");
    EXPECT_EQ(valueOf(filter.F_getHeaveCalculation().F_getCogLeverArm(), 2), -1.0);
    EXPECT_EQ(filter.F_getCurrentModeling().F_getTime().F_getValue(), 600.0);
    EXPECT_TRUE(filter.F_getCurrentModeling().F_getDistance().F_isBlank());
    Business_Processing_Ins::CInitialConditions::TInput latitude;
    Business_Processing_Ins::CInitialConditions::TInput longitude;
    Business_Processing_Ins::CInitialConditions::TInput altitude;
    ASSERT_TRUE(filter.F_getInitialConditions().F_getPosition(latitude, longitude, altitude));
    // The comparison is exact, so the decimal text must give the same double as this literal; a
    // detour through a shorter text or a float would fail here.
    EXPECT_EQ(latitude.F_getValue(), 48.383333333333);
    EXPECT_EQ(altitude.F_getValue(), 12.5);
    EXPECT_EQ(filter.F_getInitialConditions().F_getPositionMode(), 0);
    EXPECT_TRUE(filter.F_getInitialConditions().F_getHorizontalAccuracy().F_isBlank());
    EXPECT_NE(project->F_getGyroStabilizedMount(), nullptr);

    // gps1, the dvl1 pair, usbl2 and em-log1, in the order of the kinds.
    const auto& sensors = project->F_getAidingSensors();
    // Five sensors come from four devices, because one dvl gives a sensor for each of its two
    // tracks. Both carry the label dvl1, so the track and not the label tells them apart.
    ASSERT_EQ(sensors.size(), 5U);
    const char* const labels[] = {"gps1", "dvl1", "dvl1", "usbl2", "em-log1"};
    for (std::size_t index = 0; index < sensors.size(); ++index)
    {
        EXPECT_EQ(sensors[index]->F_getLabel(), labels[index]);
        // A sensor in the project is not enough: the filter must hold parameters for that same
        // object, found by its address.
        EXPECT_NE(filter.F_getAidingSensorParameters(sensors[index].get()), nullptr) << labels[index];
    }
    EXPECT_EQ(valueOf(dynamic_cast<const Business_Inertial::CMountedSensor&>(*sensors[0]).F_getLeverArm(), 1),
              -1.25);
    // The first GPS has no entry in the map of sources, while the other four sensors have one,
    // which is why the map has 4 entries for 5 sensors.
    EXPECT_FALSE(sources.contains(sensors[0].get()));
    // The casts are to references, so a sensor of another kind at this index throws std::bad_cast
    // and fails the test instead of giving a null pointer.
    const auto& bottom = dynamic_cast<const Business_Inertial::CDvl&>(*sensors[1]);
    const auto& water = dynamic_cast<const Business_Inertial::CDvl&>(*sensors[2]);
    EXPECT_EQ(bottom.F_getTrack(), Business_Inertial::CDvl::s_trackBottom);
    EXPECT_EQ(water.F_getTrack(), Business_Inertial::CDvl::s_trackWater);
    EXPECT_EQ(water.F_getScaleFactor().F_getValue(), 1.002);
    EXPECT_EQ(valueOf(water.F_getMisalignment(), 0), 45.0);
    EXPECT_TRUE(bottom.F_getSpeedBias().F_getValue(0).F_isBlank());
    EXPECT_EQ(sources.at(&bottom), "main.DVL_BT_1");
    EXPECT_EQ(sources.at(&water), "main.DVL_WT_1");
    // Both tracks are in the project, but only the bottom track is enabled: the state belongs to
    // each track and not to the device.
    EXPECT_TRUE(filter.F_getAidingSensorParameters(&bottom)->F_isEnabled());
    EXPECT_FALSE(filter.F_getAidingSensorParameters(&water)->F_isEnabled());
    EXPECT_EQ(dynamic_cast<const Business_Inertial::CUsbl&>(*sensors[3]).F_getTransponderCode(), "B12");
    EXPECT_EQ(sources.at(sensors[3].get()), "main.USBL_2");
    const auto& emLog = dynamic_cast<const Business_Inertial::CEmLog&>(*sensors[4]);
    // A scale factor of zero is a value and must stay valid; it must not be taken for a blank
    // field.
    EXPECT_EQ(emLog.F_getScaleFactor().F_getValue(), 0.0);
    EXPECT_TRUE(emLog.F_getScaleFactor().F_isValid());
    EXPECT_EQ(sources.at(&emLog), "main.EM_LOG_1");
    EXPECT_EQ(sources.size(), 4U);
}

// The names replace the default indexes 0 and 1 in the test output, so a failure tells which form
// of the log broke.
INSTANTIATE_TEST_SUITE_P(FlagForms, ConfigurationLogForms, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info)
                         { return info.param ? "ChildElements" : "Attributes"; });

// Edits of the decoder's log: a value that is present but does not read, and the forms the
// decoder writes that must read.
TEST(ConfigurationLog, EditsOfTheLog)
{
    const std::string log = readFile(s_data / "ins_configuration.conf.xml");
    const Test_Support::CTemporaryFolder temporary("storage_xml_conflog");
    const std::filesystem::path folder = temporary.F_folder();
    // Each row makes one edit in a fresh copy of the log. The expected name shows where the value
    // stood: an attribute is in parentheses, as ('dataReceived'), and a child element is named by
    // its path, as 'gyroStabilizedMount/dataReceived'. Numbers are accepted in place of words for
    // vehicleDynamics and roughMisalignment, and blanks around a flag are ignored.
    const struct
    {
        const char* m_from;
        const char* m_to;
        const char* m_named; // "" when the edited log must load
    } cases[] = {
        {"vehicleDynamics=\"hydro\"", "vehicleDynamics=\"rail\"", ""},
        {"vehicleDynamics=\"hydro\"", "vehicleDynamics=\"5\"", ""},
        {"vehicleDynamics=\"hydro\"", "vehicleDynamics=\"boat\"", "('vehicleDynamics')"},
        {"<roughMisalignment>back-top-left", "<roughMisalignment>30", ""},
        {"<roughMisalignment>back-top-left", "<roughMisalignment>left", "'roughMisalignment'"},
        {"<primaryLeverArm xv1=\"0\" xv2=\"0\"", "<primaryLeverArm xv1=\"0\"", "'primaryLeverArm'"},
        {"<altitude>12.500</altitude>", "<altitude>high</altitude>", "'initialPosition'"},
        {"amplitude=\"0.2\"", "amplitude=\"\"", "'currentModelling'"},
        {"<gyroStabilizedMount dataReceived=\"yes\"/>", "<gyroStabilizedMount dataReceived=\"maybe\"/>",
         "('dataReceived')"},
        {"<gyroStabilizedMount dataReceived=\"yes\"/>",
         "<gyroStabilizedMount><dataReceived>maybe</dataReceived></gyroStabilizedMount>",
         "'gyroStabilizedMount/dataReceived'"},
        {"<gyroStabilizedMount dataReceived=\"yes\"/>",
         "<gyroStabilizedMount>\n  <dataReceived> yes\n</dataReceived></gyroStabilizedMount>", ""},

        {"<scaleFactor>1.002000</scaleFactor>", "<scaleFactor>x</scaleFactor>", "'dvl/scaleFactor'"},
        {"<leverArm xv1=\"-0.5\" xv2=\"0.5\" xv3=\"1\"/>", "<leverArm xv1=\"-0.5\" xv2=\"0.5\"/>",
         "'usbl/leverArm'"},
    };
    for (const auto& edit : cases)
    {
        SCOPED_TRACE(std::string(edit.m_from) + " -> " + edit.m_to);
        std::string text = log;
        // The last occurrence is edited because the project is made from the last configuration; a
        // change in an earlier one could pass unnoticed.
        const std::size_t at = text.rfind(edit.m_from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(edit.m_from).size(), edit.m_to);
        const std::string path = (folder / "edited.conf.xml").string();
        std::ofstream(path, std::ios::binary) << text;
        // Sources and error are new for each row, so that nothing left by the row before can
        // satisfy the checks below.
        Storage_Xml::TLogDataSources sources;
        std::unique_ptr<Storage_Xml::CStorageXmlException> error;
        const auto project = Storage_Xml::F_loadConfigurationLog(path, sources, error);
        if (std::string(edit.m_named).empty())
        {
            EXPECT_TRUE(project) << (error ? error->F_getMessage() : std::string());
            continue;
        }
        EXPECT_FALSE(project);
        // A refused log must leave no sources behind, since their keys are pointers to sensors of
        // a project that the caller does not get.
        EXPECT_TRUE(sources.empty());
        ASSERT_TRUE(error);
        EXPECT_NE(error->F_getMessage().find(edit.m_named), std::string::npos) << error->F_getMessage();
    }

    // A log without configuration gives nothing and no reason; a missing file gives a reason.
    const std::string empty = (folder / "empty.conf.xml").string();
    std::ofstream(empty) << "<?xml version=\"1.0\"?>\n<configurationLog/>\n";
    Storage_Xml::TLogDataSources sources;
    std::unique_ptr<Storage_Xml::CStorageXmlException> error;
    EXPECT_FALSE(Storage_Xml::F_loadConfigurationLog(empty, sources, error));
    // The error must be checked before the next load, which uses the same variable and sets it.
    EXPECT_FALSE(error);
    EXPECT_FALSE(Storage_Xml::F_loadConfigurationLog((folder / "absent.conf.xml").string(), sources, error));
    EXPECT_TRUE(error);
}

// Older logs have one dvl without a number and one flag for its two tracks.
TEST(ConfigurationLog, OlderDvlWithoutNumber)
{
    // The process number in the name keeps test processes that run at the same time from writing
    // the same file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("storage_xml_conflog_old_" + std::to_string(::getpid()) + ".xml");
    std::ofstream(path) << "<?xml version=\"1.0\"?>\n<configurationLog><insConfiguration>"
                           "<dvl dataReceived=\"yes\"><leverArm xv1=\"1\" xv2=\"2\" xv3=\"3\"/></dvl>"
                           "<dvl dataReceived=\"no\"/></insConfiguration></configurationLog>\n";
    Storage_Xml::TLogDataSources sources;
    std::unique_ptr<Storage_Xml::CStorageXmlException> error;
    const auto project = Storage_Xml::F_loadConfigurationLog(path.string(), sources, error);
    // The file is removed before the first assertion, because a failed ASSERT leaves the test at
    // once and would skip the removal.
    std::filesystem::remove(path);
    ASSERT_TRUE(project);
    // Both sensors come from the first dvl; the second, whose flag is "no", adds none. With no
    // number in the log, label and sources have none either: "dvl" and "main.DVL_BT" instead of
    // "dvl1" and "main.DVL_BT_1".
    ASSERT_EQ(project->F_getAidingSensors().size(), 2U);
    EXPECT_EQ(project->F_getAidingSensors()[0]->F_getLabel(), "dvl");
    EXPECT_EQ(sources.at(project->F_getAidingSensors()[0].get()), "main.DVL_BT");
    EXPECT_EQ(sources.at(project->F_getAidingSensors()[1].get()), "main.DVL_WT");
    // The lever arm is checked on the water track to show that the single dvl element fills both
    // sensors.
    EXPECT_EQ(
        valueOf(
            dynamic_cast<const Business_Inertial::CDvl&>(*project->F_getAidingSensors()[1]).F_getLeverArm(),
            2),
        3.0);
}

// A decoded file that came without its log: its GPS channels give the GPS the log would give, with
// the same labels and sources, and no other channel makes a sensor.
TEST(ConfigurationLog, GpsOfTheChannelsOfAFileWithoutItsLog)
{
    // The second row shows that the sensors follow their numbers and not the order of the
    // channels: GPS_2 before GPS_1 still gives gps1, gps2. In the third row GPS_10 is not taken
    // for GPS_1, and the lower case gps_1 does not count.
    const struct
    {
        std::vector<std::string> channels;
        std::vector<std::string> labels;
        std::vector<std::string> sources;
    } cases[] = {
        {{"IMU", "GPS_1", "UTC"}, {"gps1"}, {""}},
        {{"GPS_2", "IMU", "GPS_1"}, {"gps1", "gps2"}, {"", "main.GPS_2"}},
        {{"IMU", "GPS_10", "DEPTH", "gps_1"}, {}, {}},
        {{}, {}, {}},
    };
    for (const auto& row : cases)
    {
        Business_Project::CCormalInsProject project;
        Storage_Xml::TLogDataSources sources;
        Storage_Xml::P_addLogGpsOfChannels(project, row.channels, sources);
        std::vector<std::string> labels;
        std::vector<std::string> given;
        for (const auto& sensor : project.F_getAidingSensors())
        {
            labels.push_back(sensor->F_getLabel());
            const auto source = sources.find(sensor.get());
            // A sensor without a source is recorded as an empty string, so that the expected lists
            // can show that gps1 has none.
            given.push_back(source == sources.end() ? std::string() : source->second);
            EXPECT_NE(project.F_getVornaParameters().F_getAidingSensorParameters(sensor.get()), nullptr);
            // Channel names say nothing about where the antenna is, so the lever arm must be blank
            // and not zero.
            EXPECT_TRUE(dynamic_cast<const Business_Inertial::CGps&>(*sensor)
                            .F_getLeverArm()
                            .F_getValue(0)
                            .F_isBlank());
        }
        EXPECT_EQ(labels, row.labels) << ::testing::PrintToString(row.channels);
        EXPECT_EQ(given, row.sources) << ::testing::PrintToString(row.channels);
    }
}

} // namespace
