// The whole import of an engine parameters file: the writer's projects come back as projects that
// write the same file, every mandatory item missing in turn gives no project and one message
// naming it, and the filter, GNSS and output readers on hand-made files.

#include "platform/tests/support/temporary_folder.h"
#include "storage_xml/job/pelkor_ins_parameters_import.h"
#include "storage_xml/job/pelkor_ins_parameters_writer.h"
#include "storage_xml/job/tests/writer_projects.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

using Business_Project::CCormalInsProject;
using TProject = std::unique_ptr<CCormalInsProject>;

const std::filesystem::path s_data = TEST_DATA_DIR;

// Gives the bytes of a file for an exact comparison. A file that is missing or cannot be opened
// gives an empty string and no error, so a caller that depends on the file has to check for an
// empty result itself.
std::string readFile(const std::filesystem::path& path)
{
    // Binary mode keeps the line ends as they are on the disk; text mode would turn \r\n into \n
    // on Windows and hide a difference between two files.
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    return bytes.str();
}

// The beginning of a file that imports: a result file and an INS.
const char* const s_head = "<outputFile id=\"output\" path=\"result.qdf\"/>"
                           "<inputFile id=\"file01\" path=\"a.qdf\"/>"
                           "<ins><roughMisalignment>front-left-top</roughMisalignment>"
                           "<fineMisalignment heading=\"0\" roll=\"0\" pitch=\"0\"/></ins>";

// GoogleTest builds a new fixture for each test, so a test starts with its own m_temporary and an
// empty m_message. Inside one test file names are reused, and a later write under the same name
// replaces the earlier file.
struct ImportWholeFile : testing::Test
{
    void SetUp() override
    {
        m_root = m_temporary.F_folder();
        // Relative paths of an imported file are expected back joined to this folder with a slash:
        // gnss/r.sbf becomes m_folder + "/gnss/r.sbf". It is kept as a string because the checks
        // compare strings.
        m_folder = (m_root / "job").string();
        std::filesystem::create_directories(m_folder);
    }

    // Saves the project under the given name in m_folder and gives the path, ready for P_import or
    // readFile. It uses EXPECT_TRUE because an ASSERT returns without a value and does not compile
    // in a function that gives a string; after a failed save the test goes on with a path whose
    // file may be missing or old.
    std::string P_write(const CCormalInsProject& project, const std::string& name, bool expertMode)
    {
        const std::string path = m_folder + "/" + name;
        std::unique_ptr<Storage_Xml::CStorageXmlException> error;
        EXPECT_TRUE(Storage_Xml::F_savePelkorInsParameters(project, path, expertMode, true, error))
            << (error ? error->F_getMessage() : std::string());
        return path;
    }
    // The import of the file; the message (or "(no message)") of a refusal in m_message.
    TProject P_import(const std::string& path)
    {
        std::unique_ptr<Storage_Xml::CStorageXmlException> error;
        TProject project = Storage_Xml::F_importPelkorInsParameters(path, error);
        // Set on success as well, so the text of an earlier refusal is replaced. When an import
        // gives neither a project nor an error, "(no message)" makes the search for the named item
        // fail and shows why.
        m_message = error ? error->F_getMessage() : std::string("(no message)");
        return project;
    }
    TProject P_importText(const std::string& text)
    {
        const std::string path = m_folder + "/hand.xml";
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // P_import opens the file. Binary mode leaves the \n and \r\n of a hand-made text as the
        // test wrote them.
        std::ofstream(path, std::ios::binary) << text;
        return P_import(path);
    }
    // Puts the body after s_head, so a test writes just the elements it is about. The one input
    // file of s_head has the id file01, which is why accepted data sources in the bodies refer to
    // file01.P or file01.SYNC, while file07.P names no input file and is refused.
    TProject P_importBody(const std::string& body)
    {
        return P_importText("<?xml version=\"1.0\"?>\n<pelkorInsParameters>" + std::string(s_head) + body +
                            "</pelkorInsParameters>\n");
    }

    Test_Support::CTemporaryFolder m_temporary{"storage_xml_whole"};
    std::filesystem::path m_root;
    std::string m_folder;
    std::string m_message;
};

// Project, file, import, project, file: the two files are the same bytes.
TEST_F(ImportWholeFile, WriterProjectsWriteTheSameFileAfterTheImport)
{
    using TMake = std::unique_ptr<CCormalInsProject> (*)(const std::string&);
    for (const auto& [name, make] :
         {std::pair<const char*, TMake>{"full", &WriterProjects::makeFullProject},
          std::pair<const char*, TMake>{"minimal", &WriterProjects::makeMinimalProject}})
        for (const bool expertMode : {true, false})
        {
            SCOPED_TRACE(std::string(name) + (expertMode ? ", expert mode" : ""));
            // Made anew in each round, because the full project is changed below before it is
            // written.
            TProject original = make(m_folder);
            if (std::string(name) == "full")
            {
                // The file holds what the engine gets: not the disabled sensor (whose data file it
                // still lists) and offsets in microseconds (the 100-ns AUX offset is written 0).
                for (const auto& sensor : original->F_getAidingSensors())
                    if (sensor->F_getLabel() == "OFF")
                    {
                        // The loop ends right after the removal: taking an element out of a list
                        // while the range-for walks it can leave its iterators dangling, and
                        // sensor may then refer to a removed entry.
                        ASSERT_TRUE(original->F_removeAidingSensor(sensor.get()));
                        break;
                    }
                for (const auto& file : original->F_getDataFiles())
                    file->P_setChannelTimeOffset(Tools_DateTime::CDateTimeSpan(0), "AUX");
            }
            const std::string first = readFile(P_write(*original, "first.xml", expertMode));
            const TProject imported = P_import(m_folder + "/first.xml");
            ASSERT_TRUE(imported) << m_message;
            EXPECT_EQ(readFile(P_write(*imported, "second.xml", expertMode)), first);
        }
}

// What the file cannot hold is lost once; from then on the import and the writer agree.
TEST_F(ImportWholeFile, FileOfTheWholeWriterProjectIsAFixedPoint)
{
    // No sensor is removed and no offset cleared here, so first.xml may differ from second.xml and
    // the two are not compared. The chain is original, first.xml, once, second.xml, twice,
    // third.xml; the loss has to be over with the first import, and third.xml must repeat
    // second.xml byte for byte.
    const TProject original = WriterProjects::makeFullProject(m_folder);
    const TProject once = P_import(P_write(*original, "first.xml", true));
    ASSERT_TRUE(once) << m_message;
    const std::string second = readFile(P_write(*once, "second.xml", true));
    const TProject twice = P_import(m_folder + "/second.xml");
    ASSERT_TRUE(twice) << m_message;
    EXPECT_EQ(readFile(P_write(*twice, "third.xml", true)), second);
    // The depth-sensor calibration periods, written as calibDptSensor, are read back.
    ASSERT_EQ(once->F_getVornaParameters().F_getCalibrationModes().size(), 1U);
    EXPECT_EQ(once->F_getVornaParameters().F_getCalibrationModes().front()->F_getMode(),
              Business_Processing_Ins::CCalibrationMode::s_modeFine);
}

// Each edit of the writer's full file takes out (or spoils) one mandatory item.
TEST_F(ImportWholeFile, EveryMissingMandatoryItemIsNamed)
{
    const std::string golden = readFile(s_data / "writer_full.xml");
    ASSERT_FALSE(golden.empty());
    // m_from has to stand in the golden file character for character, and just its first
    // occurrence is edited. That is why values serve as keys: the scaleFactor with 1.00000123
    // picks the one of dvl, the one with 1.02000000 that of dmi. When the golden file changes,
    // these strings must follow.
    const struct
    {
        const char* m_from;
        const char* m_to;
        // The quotes are part of the search, so a longer name that merely contains this one does
        // not match. Some missing attributes are named themselves, as ('id') on element
        // 'inputFile'; others are reported under their element, as the label of a profile under
        // 'water/profile'.
        const char* m_named;
    } cases[] = {
        {"<pelkorInsParameters utcOrigin", "<parameters utcOrigin", "'pelkorInsParameters'"},
        {"<outputFile id=\"output\" path=\"./result.qdf\"/>", "", "'outputFile'"},
        {" id=\"file02\"", "", "('id') on element 'inputFile'"},
        {"path=\"./gps.qdf\" id=\"file03\"", "path=\"./gps.qdf\" id=\"internal\"", "'internal'"},
        {"<roughMisalignment>back-top-left</roughMisalignment>", "", "'roughMisalignment'"},
        {"<fineMisalignment heading=\"0.1\" roll=\"-0.2\" pitch=\"0.3\"/>", "", "'fineMisalignment'"},
        {"<leverArm xv1=\"0.5\" xv2=\"-1.25\" xv3=\"10\"/>", "", "'gps/leverArm'"},
        {"<scaleFactor>1.00000123</scaleFactor>", "", "'dvl/scaleFactor'"},
        {"<misalignment heading=\"1\" roll=\"2\" pitch=\"3\"/>", "", "'emLog/misalignment'"},
        {"<scaleFactor>1.02000000</scaleFactor>", "", "'dmi/scaleFactor'"},
        {"<bodyLeverArm xv1=\"1\" xv2=\"2\" xv3=\"3\"/>", "", "'bodyLeverArm'"},
        {"<latitude>48.50000000000</latitude>", "", "'initialConditions/position'"},
        {"<heading>90.000000</heading>", "", "'initialConditions/attitude'"},
        {"<north>1.000000</north>", "", "'initialConditions/speed'"},
        {"<north>0.100000</north>", "", "'initialConditions/speedSd'"},
        {" label=\"cast 1\"", "", "'water/profile'"},
        {"carModel=\"on\" zuptAuto=\"on\"", "carModel=\"on\"", "'zupt'"},
        {" mode=\"gps\"", "", "'altitudeMode'"},
        {" mode=\"fine\"", "", "'calibDptSensor'"},
        {"<rover path=\"./gnss/rover.sbf\"/>", "", "'rover'"},
        {" label=\"Network station\"", "", "'baseStation'"},
        {"<latitude>48.10000000000</latitude>", "", "'baseStation/position'"},
        {"<elevationMask>11</elevationMask>", "", "'elevationMask'"},
        {"<commands continueOnErrors=\"true\">", "<other>", "'commands'"},
        {"<output label=\"NAV\"", "<output", "('label') on element 'output'"},
        {"<leverArm xv1=\"0.1\" xv2=\"0.2\" xv3=\"0.3\"/>", "", "'output/leverArm'"},
        {" value=\"10\" synchro=\"utc\"", " synchro=\"utc\"", "'output/rate'"},
        {"<synchronized path=\"file05.USBL\"", "<synchronized path=\"file99.USBL\"", "'output/synchronized'"},
    };
    for (const auto& edit : cases)
    {
        SCOPED_TRACE(edit.m_from);
        std::string text = golden;
        const std::size_t at = text.find(edit.m_from);
        // replace at npos would throw std::out_of_range; a key that no longer occurs in the golden
        // file is reported here, with its text from the trace.
        ASSERT_NE(at, std::string::npos);
        // An empty m_to takes the item out. For the two renamed elements the end tag has to
        // follow, or the file would not be well formed and the refusal would not be about the
        // missing element.
        text.replace(at, std::string(edit.m_from).size(), edit.m_to);
        // A renamed element is renamed at its end too.
        for (const auto& [opening, closing] : {std::pair<const char*, const char*>{"<other>", "</commands>"},
                                               {"<parameters utcOrigin", "</pelkorInsParameters>"}})
            if (std::string(edit.m_to) == opening)
                text.replace(text.find(closing), std::string(closing).size(),
                             std::string(opening) == "<other>" ? "</other>" : "</parameters>");
        EXPECT_FALSE(P_importText(text));
        EXPECT_NE(m_message.find(edit.m_named), std::string::npos) << m_message;
    }
}

TEST_F(ImportWholeFile, FilterOptionsAndInitialConditions)
{
    using Business_Processing_Ins::CInitialConditions;
    // An insProcessing without attributes or children is enough for an import, and what the
    // project then holds are the defaults: -1 for application and saturation, 0 for initial
    // direction, system and alignment mode.
    TProject project = P_importBody("<insProcessing/>");
    ASSERT_TRUE(project) << m_message;
    const auto& filter = project->F_getVornaParameters();
    EXPECT_EQ(filter.F_getAlgorithm(), 1);
    EXPECT_EQ(filter.F_getInitialDirection(), 0);
    EXPECT_EQ(filter.F_getSystem(), 0);
    EXPECT_EQ(filter.F_getApplication(), -1);
    EXPECT_EQ(filter.F_getSaturation(), -1);
    EXPECT_EQ(filter.F_getAlignmentMode(), 0);
    CInitialConditions::TInput north;
    CInitialConditions::TInput east;
    CInitialConditions::TInput up;
    filter.F_getInitialConditions().F_getSpeed(north, east, up);
    // Without a speed element the speed is three emptied values, not zeros; the attitude alike.
    EXPECT_TRUE(north.F_isBlank() && east.F_isBlank() && up.F_isBlank());
    // The three variables are used again for the attitude, so from here on their names no longer
    // fit what they hold.
    filter.F_getInitialConditions().F_getAttitude(north, east, up);
    EXPECT_TRUE(north.F_isBlank() && east.F_isBlank() && up.F_isBlank());
    EXPECT_TRUE(filter.F_getSmoothingTime().F_isBlank());

    // Assigning to project destroys the previous one. A reference taken from it, as filter may be,
    // must not be used after this line, so the checks below ask project again.
    project = P_importBody("<insProcessing saturation=\"12\" system=\"hydrographic\"/>");
    ASSERT_TRUE(project) << m_message;
    EXPECT_EQ(project->F_getVornaParameters().F_getSaturation(), 12);
    EXPECT_EQ(project->F_getVornaParameters().F_getSystem(), 2);

    // An automatic position needs no coordinates. The refused cases below hold the counterpart:
    // mode user-defined without coordinates gives no project.
    project = P_importBody("<insProcessing><initialConditions><position mode=\"automatic\"/>"
                           "</initialConditions></insProcessing>");
    ASSERT_TRUE(project) << m_message;
    EXPECT_EQ(project->F_getVornaParameters().F_getInitialConditions().F_getPositionMode(),
              CInitialConditions::s_positionAutomatic);

    // One fault per body, after a head that imports by itself. from="x" is reported as 'from or
    // to', one name for both ends of the period; a lever arm with xv1 and xv2 but no xv3 is
    // refused, not filled up with 0; file07.P is refused because the head declares just file01.
    const struct
    {
        const char* m_body;
        const char* m_named;
    } refused[] = {
        {"<insProcessing saturation=\"-1\"/>", "('saturation') on element 'insProcessing'"},
        {"<insProcessing from=\"x\"/>", "('from or to')"},
        {"<insProcessing outOfStraightness=\"maybe\"/>", "('outOfStraightness')"},
        {"<insProcessing><initialConditions><position mode=\"user-defined\"/></initialConditions>"
         "</insProcessing>",
         "'initialConditions/position'"},
        {"<insProcessing><initialConditions><position mode=\"automatic\" horizontalAccuracy=\"a\"/>"
         "</initialConditions></insProcessing>",
         "('horizontalAccuracy') on element 'position'"},
        {"<insProcessing><heaveCalculation><cogLeverArm xv1=\"1\" xv2=\"2\"/></heaveCalculation>"
         "</insProcessing>",
         "'cogLeverArm'"},
        {"<insProcessing><currentModeling><time>x</time></currentModeling></insProcessing>",
         "'currentModeling/time'"},
        {"<insProcessing><atmosphericPressure><dataSource path=\"file07.P\"/></atmosphericPressure>"
         "</insProcessing>",
         "'atmosphericPressure/dataSource'"},
        {"<insProcessing><smoothingTime>soon</smoothingTime></insProcessing>", "'smoothingTime'"},
    };
    for (const auto& entry : refused)
    {
        SCOPED_TRACE(entry.m_body);
        EXPECT_FALSE(P_importBody(entry.m_body));
        EXPECT_NE(m_message.find(entry.m_named), std::string::npos) << m_message;
    }
}

TEST_F(ImportWholeFile, PressureWaterAndModePeriods)
{
    using Business_Processing_Ins::CWaterParameters;
    TProject project = P_importBody(
        "<insProcessing><atmosphericPressure default=\"1013.25\"><dataSource path=\"file01.P\"/>"
        "</atmosphericPressure><water type=\"fresh\" density=\"1.02\"/>"
        "<zupt carModel=\"on\" zuptAuto=\"off\"/><zupt carModel=\"default\" zuptAuto=\"default\"/>"
        "<zupt mode=\"car-model\"/><calibrationMode from=\"1\" to=\"2\" mode=\"coarse\"/>"
        "<calibDptSensor from=\"3\" to=\"4\" mode=\"check\"/><altitudeMode from=\"5\" mode=\"gps\"/>"
        "<navigationMode from=\"300\" to=\"1500\" mode=\"Firing\"/><navigationMode to=\"20\" mode=\"5\"/>"
        "</insProcessing>");
    ASSERT_TRUE(project) << m_message;
    const auto& filter = project->F_getVornaParameters();
    // The import multiplies the pressure by 100: 1013.25 in the file is 101325 in the project.
    // Both numbers are exact in binary, so a test for equality holds. The density is taken over
    // unscaled, 1.02 as 1.02.
    EXPECT_EQ(filter.F_getAtmosphericPressure().F_getDefaultValue().F_getValue(), 101325.0);
    ASSERT_NE(project->F_getAtmosphericPressureDataSource(), nullptr);
    EXPECT_EQ(project->F_getAtmosphericPressureDataSource()->F_getChannelLabel(), "P");
    EXPECT_EQ(filter.F_getWater().F_getMethod(), CWaterParameters::s_methodAverageDensity);
    EXPECT_EQ(filter.F_getWater().F_getDensity().F_getValue(), 1.02);
    ASSERT_EQ(filter.F_getZupts().size(), 3U);
    // The periods keep the order of the file. carModel on with zuptAuto off gives 100, default for
    // both gives -2, and the single mode attribute car-model gives 5, so both ways of writing a
    // zupt end in one mode number.
    EXPECT_EQ(filter.F_getZupts()[0]->F_getMode(), 100);
    EXPECT_EQ(filter.F_getZupts()[1]->F_getMode(), -2);
    EXPECT_EQ(filter.F_getZupts()[2]->F_getMode(), 5);
    ASSERT_EQ(filter.F_getCalibrationModes().size(), 2U);
    // calibrationMode and calibDptSensor elements go into the same list: coarse from the first
    // gives 2, check from the second gives 4.
    EXPECT_EQ(filter.F_getCalibrationModes()[0]->F_getMode(), 2);
    EXPECT_EQ(filter.F_getCalibrationModes()[1]->F_getMode(), 4);
    ASSERT_EQ(filter.F_getAltitudeModes().size(), 1U);
    EXPECT_EQ(filter.F_getAltitudeModes()[0]->F_getMode(), 1);
    ASSERT_EQ(filter.F_getNavigationModePeriods().size(), 2U);
    const auto& firing = *filter.F_getNavigationModePeriods()[0];
    EXPECT_EQ(firing.F_getMode(), Business_Processing_Ins::CNavigationModePeriod::s_modeFiring);
    // The file gives seconds and a tick is 100 ns, so 300 becomes 300 * 10,000,000 = 3,000,000,000
    // ticks. That is beyond a 32-bit int, hence the LL literals.
    EXPECT_EQ(firing.F_getFrom().F_getValue().F_getElapsedTime().F_getTicks(), 3000000000LL);
    EXPECT_EQ(firing.F_getTo().F_getValue().F_getElapsedTime().F_getTicks(), 15000000000LL);
    // A navigation mode is accepted by name, as Firing above, or by number: "5" is read as
    // s_modeTravelLock. This period has a to and no from.
    EXPECT_EQ(filter.F_getNavigationModePeriods()[1]->F_getMode(),
              Business_Processing_Ins::CNavigationModePeriod::s_modeTravelLock);

    // With both, the method stands and the type is not read.
    project = P_importBody("<insProcessing><water method=\"density-profile\" type=\"neither\" "
                           "profileSelection=\"location\"><profile path=\"p/one.wpd\" label=\"one\" "
                           "dateTime=\"2024-01-02T03:04:05.500\" latitude=\"1\" longitude=\"2\"/>"
                           "</water></insProcessing>");
    ASSERT_TRUE(project) << m_message;
    const CWaterParameters& water = project->F_getVornaParameters().F_getWater();
    EXPECT_EQ(water.F_getMethod(), CWaterParameters::s_methodDensityProfile);
    EXPECT_EQ(water.F_getProfileSelection(), CWaterParameters::s_selectionByLocation);
    ASSERT_EQ(water.F_getProfileDefinitions().size(), 1U);
    EXPECT_EQ(water.F_getProfileDefinitions()[0]->F_getPath(), m_folder + "/p/one.wpd");
    EXPECT_EQ(water.F_getProfileDefinitions()[0]->F_getLabel(), "one");

    // The zupt cases mark the limits of the pairs accepted above: carModel needs zuptAuto beside
    // it, and default goes with default, not with on. The two profiles a.wpd and A.WPD differ in
    // label and in the case of the path, and the pair is refused.
    const struct
    {
        const char* m_body;
        const char* m_named;
    } refused[] = {
        {"<zupt mode=\"6\"/>", "'zupt'"},
        {"<zupt carModel=\"on\"/>", "'zupt'"},
        {"<zupt carModel=\"default\" zuptAuto=\"on\"/>", "'zupt'"},
        {"<altitudeMode from=\"x\" mode=\"gps\"/>", "'altitudeMode'"},
        {"<navigationMode from=\"1\" mode=\"Sailing\"/>", "'navigationMode'"},
        {"<navigationMode from=\"1\"/>", "'navigationMode'"},
        {"<water method=\"seawater\"/>", "('method') on element 'water'"},
        {"<water><profile path=\"a.wpd\" label=\"a\" dateTime=\"2024-01-02T03:04:05\" latitude=\"1\" "
         "longitude=\"2\"/><profile path=\"A.WPD\" label=\"b\" dateTime=\"2024-01-02T03:04:05\" "
         "latitude=\"1\" longitude=\"2\"/></water>",
         "'water/profile'"},
        {"<water><profile path=\"a.wpd\" label=\"a\" dateTime=\"yesterday\" latitude=\"1\" longitude=\"2\"/>"
         "</water>",
         "'water/profile'"},
    };
    for (const auto& entry : refused)
    {
        SCOPED_TRACE(entry.m_body);
        EXPECT_FALSE(P_importBody(std::string("<insProcessing>") + entry.m_body + "</insProcessing>"));
        EXPECT_NE(m_message.find(entry.m_named), std::string::npos) << m_message;
    }
}

TEST_F(ImportWholeFile, GnssProcessingAndOutputs)
{
    TProject project = P_importBody("<insProcessing/>");
    ASSERT_TRUE(project) << m_message;
    EXPECT_FALSE(project->F_getGnssParameters().F_isEnabled());

    // enabled="false" switches the processing off, but the children are still read, as the checks
    // on rover, stations and commands show. A disabled gnssProcessing without a rover is even
    // refused, see the first case of the table below.
    project = P_importBody(
        "<insProcessing/><gnssProcessing enabled=\"false\"><rover path=\"gnss/r.sbf\"/>"
        "<baseStation path=\"b.sbf\" label=\"B\" id=\"CUSTOM_ABCD\"><position>"
        "<latitude>1</latitude><longitude>2</longitude><altitude>3</altitude></position></baseStation>"
        "<baseStation path=\"\" label=\"N\" id=\"ABCD\"/><elevationMask>7.5</elevationMask>"
        "<commands>a\nb\r\nc</commands></gnssProcessing>"
        "<output label=\"NAV\" altitudeReference=\"ellipsoid\"><leverArm xv1=\"1\" xv2=\"2\" xv3=\"3\"/>"
        "<misalignment heading=\"0\" roll=\"0\" pitch=\"0\"/><rate value=\"0\"/>"
        "<synchronized path=\"file01.SYNC\" from=\"2\"/></output>");
    ASSERT_TRUE(project) << m_message;
    const auto& gnss = project->F_getGnssParameters();
    EXPECT_FALSE(gnss.F_isEnabled());
    EXPECT_EQ(gnss.F_getRoverDataFile(), m_folder + "/gnss/r.sbf");
    ASSERT_EQ(gnss.F_getBaseStations().size(), 2U);
    const Business_Gnss::CBaseStation& custom = *gnss.F_getBaseStations()[0];
    // The prefix of the id decides the kind: CUSTOM_ABCD becomes a custom station with the id
    // ABCD, while plain ABCD gives a station of the kind s_kindFromReport.
    EXPECT_EQ(custom.F_getKind(), Business_Gnss::CBaseStation::s_kindCustom);
    EXPECT_EQ(custom.F_getId(), "ABCD");
    // A position without crf (the writer leaves an empty one out) has an empty reference frame.
    EXPECT_TRUE(custom.F_isPositionGiven());
    EXPECT_EQ(custom.F_getAltitude().F_getValue(), 3.0);
    EXPECT_EQ(custom.F_getReferenceFrame(), "");
    EXPECT_EQ(gnss.F_getBaseStationDataFile(&custom), m_folder + "/b.sbf");
    EXPECT_EQ(gnss.F_getBaseStations()[1]->F_getKind(), Business_Gnss::CBaseStation::s_kindFromReport);
    // An empty path stays empty; it is not joined to the folder, which would give the folder
    // itself as a data file.
    EXPECT_EQ(gnss.F_getBaseStationDataFile(gnss.F_getBaseStations()[1].get()), "");
    EXPECT_EQ(gnss.F_getElevationMask().F_getValue(), 7.5);
    // An XML parser hands line ends over as \n, so the \r\n in the file is gone after parsing; the
    // import gives \r\n for both line ends, whichever the file had.
    EXPECT_EQ(gnss.F_getCommands(), "a\r\nb\r\nc");
    // The file has no outputGnssPvt attribute, so true is the import's default.
    EXPECT_TRUE(gnss.F_isOutputGnssPvt());

    ASSERT_EQ(project->F_getOutputs().size(), 1U);
    const auto& output = *project->F_getOutputs()[0];
    EXPECT_EQ(output.F_getLabel(), "NAV");
    EXPECT_TRUE(output.F_isUserSpeed());
    EXPECT_FALSE(output.F_isHeave());
    EXPECT_EQ(output.F_getAltitudeReference(), 1);
    ASSERT_EQ(output.F_getOutputRates().size(), 1U);
    // A rate of 0 is accepted, although -1 is refused in the table below.
    EXPECT_EQ(output.F_getOutputRates()[0]->F_getValue().F_getValue(), 0.0);
    ASSERT_EQ(output.F_getSynchronizedOutputs().size(), 1U);
    ASSERT_NE(output.F_getSynchronizedOutputs()[0]->F_getDataSource(), nullptr);
    EXPECT_EQ(output.F_getSynchronizedOutputs()[0]->F_getDataSource()->F_getChannelLabel(), "SYNC");

    // Frames that are complete up to the item under test. gnssHead leaves gnssProcessing open and
    // outputHead leaves output open; the case itself or gnssTail has to close them, or the file
    // would not be well formed.
    const std::string gnssHead = "<gnssProcessing><rover path=\"r\"/>";
    const std::string gnssTail = "<elevationMask>5</elevationMask><commands/></gnssProcessing>";
    const std::string outputHead =
        "<output label=\"O\"><leverArm xv1=\"1\" xv2=\"2\" xv3=\"3\"/><misalignment heading=\"0\" roll=\"0\" "
        "pitch=\"0\"/>";
    // Some cases with a wrong attribute leave out mandatory children as well: the output with
    // heave="perhaps" has no leverArm. The message must still name the attribute, so the
    // attributes have to be checked before a missing child is reported.
    const struct
    {
        // A std::string, not a pointer as in the other tables: some bodies are joined at run time,
        // and a pointer into such a temporary would dangle once the table is built.
        std::string m_body;
        const char* m_named;
    } refused[] = {
        {"<gnssProcessing enabled=\"false\"/>", "'rover'"},
        {gnssHead +
             "<baseStation path=\"b\" label=\"B\" id=\"X\"><position crf=\"ITRF\"><latitude>1</latitude>"
             "</position></baseStation>" +
             gnssTail,
         "'baseStation/position'"},
        {gnssHead + "<elevationMask>high</elevationMask><commands/></gnssProcessing>", "'elevationMask'"},
        {gnssHead + "<elevationMask>5</elevationMask><commands continueOnErrors=\"2\"/></gnssProcessing>",
         "('continueOnErrors') on element 'commands'"},
        {"<gnssProcessing outputGnssPvt=\"x\"><rover path=\"r\"/></gnssProcessing>", "('outputGnssPvt')"},
        {outputHead + "<rate value=\"-1\"/></output>", "'output/rate'"},
        {outputHead + "<rate value=\"1\" synchro=\"gps\"/></output>", "'output/rate'"},
        {outputHead + "<synchronized path=\"\"/></output>", "'output/synchronized'"},
        {"<output label=\"O\" heave=\"perhaps\"/>", "('heave') on element 'output'"},
        {"<output label=\"O\" altitudeReference=\"2\"/>", "('altitudeReference') on element 'output'"},
    };
    for (const auto& entry : refused)
    {
        SCOPED_TRACE(entry.m_body);
        EXPECT_FALSE(P_importBody("<insProcessing/>" + entry.m_body));
        EXPECT_NE(m_message.find(entry.m_named), std::string::npos) << m_message;
    }
}

} // namespace

// What a project cannot hold is named, once each, and the rest is imported; the writer's own file
// holds nothing of the kind.
TEST_F(ImportWholeFile, ElementsAProjectCannotHoldAreNamed)
{
    const std::string path = m_folder + "/notes.xml";
    std::ofstream(path, std::ios::binary)
        << "<?xml version=\"1.0\"?>\n<pelkorInsParameters>" << s_head
        << "<insProcessing><verticalDeflectionCompensation enabled=\"false\"/>"
           "<navigationMode from=\"300\" to=\"1500\" mode=\"Firing\"/></insProcessing><comment/>"
           "</pelkorInsParameters>\n";
    std::unique_ptr<Storage_Xml::CStorageXmlException> error;
    std::vector<std::string> notes;
    TProject project = Storage_Xml::F_importPelkorInsParameters(path, error, &notes);
    ASSERT_TRUE(project) << (error ? error->F_getMessage() : std::string());
    EXPECT_EQ(project->F_getVornaParameters().F_getNavigationModePeriods().size(), 1U);
    ASSERT_EQ(notes.size(), 2U) << ::testing::PrintToString(notes);
    // The order is not that of the file: comment stands after insProcessing, yet its note comes
    // first, before the one from inside insProcessing.
    EXPECT_NE(notes[0].find("'comment'"), std::string::npos) << notes[0];
    EXPECT_NE(notes[1].find("'insProcessing/verticalDeflectionCompensation'"), std::string::npos) << notes[1];

    // The list is emptied so that the last check speaks of the second import alone.
    notes.clear();
    const TProject full = WriterProjects::makeFullProject(m_folder);
    ASSERT_TRUE(Storage_Xml::F_importPelkorInsParameters(P_write(*full, "full.xml", true), error, &notes));
    EXPECT_TRUE(notes.empty()) << ::testing::PrintToString(notes);
}
