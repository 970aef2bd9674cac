/*
 * Checks the projects built from two kinds of configuration file, a web export and a Quellspan
 * file. Each test writes the text to the fixture's path, then passes that path to
 * CProjectBuilders, which returns a project, or null when the text is refused. The builders also
 * fill a map from each sensor to its recording channel, keyed by the sensor's address, so its
 * entries are meaningful only while the project lives.
 */
#include "gui/app/project_builders.h"

#include "business/processing/output_parameters.h"
#include "business/sensors/dvl.h"
#include "business/sensors/usbl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using Application_CormalIns::CProjectBuilders;
using Application_CormalIns::TSensorSources;

class ProjectBuildersTest : public ::testing::Test
{
  protected:
    // Removing a path that does not exist is no error, so this also suits a test that wrote
    // nothing.
    void TearDown() override { fs::remove(m_path); }
    // The temporary stream closes at the end of the statement, so the text is on disk when a
    // builder opens it. Binary mode keeps the line ends as written.
    void P_write(const std::string& text) { std::ofstream(m_path, std::ios::binary) << text; }
    // A web export: the GNSS receiver, the first DVL and the first USBL connected.
    static std::string F_web(const std::string& outputLeverArms)
    {
        // Only the LVA list varies. The argument goes between the brackets unchanged, so a test
        // can pass too few values, or blanks after the commas.
        return "Settings\r\n--------\r\n\r\nVersion Loader DSP : 1\r\nVersion Firmware DSP : 2\r\n"
               "Version Loader CINT : 3\r\nVersion Firmware CINT : 4\r\n\r\n\r\n"
               "ExtSToSerial=[0,1,0,0,1,0,0,0,0,1,0,0,0,0,0,0,0]\r\n"
               "GPSLVA=[1,2,3]\r\nDVLLVA=[0.5,0,-1]\r\nDVLCAL=[0.1,0.2,0.3,101]\r\n"
               "USBL0LVA=[4,5,6]\r\nUSBL0Conf=[7]\r\n"
               "MesaOrient=[5]\r\nMesaCrt=[0.01,0.02,0.03]\r\nMANPOS=[48.5,-4.25,12]\r\nCOG=[0,0,1]\r\n"
               "DVLTAM=[600,0.2]\r\nLVA=[" +
               outputLeverArms + "]\r\n";
    }
    // Indexes the lever arms by output label. The pointers lead into the project, which must
    // outlive the map, and outputs with equal labels would leave a single entry.
    static std::map<std::string, const Business_Installation::CThreeAxisValues*>
    F_outputs(const Business_Project::CCormalInsProject& project)
    {
        std::map<std::string, const Business_Installation::CThreeAxisValues*> outputs;
        for (const auto& output : project.F_getOutputs())
            outputs[output->F_getLabel()] = &output->F_getLeverArm();
        return outputs;
    }

    std::string m_path =
        (fs::temp_directory_path() / ("gui_app_builders_" + std::to_string(::getpid()))).string();
};

TEST_F(ProjectBuildersTest, WebExportGivesSensorsChannelsAndOutputs)
{
    P_write(F_web("1.5,0,-0.3, 0,0,0, 0,2,0, 0,0,0"));
    // Each file must be recognised by its own check and refused by the other, since the two kinds
    // need different builders.
    ASSERT_TRUE(CProjectBuilders::F_isWebConfigurationFile(m_path));
    EXPECT_FALSE(CProjectBuilders::F_isQuellspanConfigurationFile(m_path));
    TSensorSources sources;
    auto project = CProjectBuilders::F_buildFromWebConfiguration(m_path, sources);
    ASSERT_TRUE(project);
    EXPECT_EQ(project->F_getIns().F_getRoughMisalignment(), 5);
    // Channels are grouped by label because one DVL gives two sensors, bottom track and water
    // track, both labelled dvl1. A sensor missing from the sources counts as an empty channel, as
    // the GNSS receiver does here.
    std::map<std::string, std::vector<std::string>> channels;
    for (const auto& sensor : project->F_getAidingSensors())
    {
        const auto source = sources.find(sensor.get());
        channels[sensor->F_getLabel()].push_back(source == sources.end() ? "" : source->second);
    }
    EXPECT_EQ(channels,
              (std::map<std::string, std::vector<std::string>>{
                  {"gps1", {""}}, {"dvl1", {"main.DVL_BT_1", "main.DVL_WT_1"}}, {"usbl1", {"main.USBL_1"}}}));
    // The index relies on the order of the sensors: the receiver, the two DVL tracks, then the
    // USBL at 3.
    const auto* bottom = dynamic_cast<const Business_Inertial::CDvl*>(project->F_getAidingSensors()[1].get());
    ASSERT_NE(bottom, nullptr);
    // The web lists give roll, pitch, heading, then the scale factor in percent.
    EXPECT_DOUBLE_EQ(bottom->F_getMisalignment().F_getValue(0).F_getValue(), 0.3);
    // The sensor keeps heading first, so from DVLCAL=[0.1,0.2,0.3,101] the third value lands at
    // index 0 and the first at index 1.
    EXPECT_DOUBLE_EQ(bottom->F_getMisalignment().F_getValue(1).F_getValue(), 0.1);
    // The scale factor is stored as a ratio: 101 percent becomes 1.01.
    EXPECT_DOUBLE_EQ(bottom->F_getScaleFactor().F_getValue(), 1.01);
    const auto* usbl = dynamic_cast<const Business_Inertial::CUsbl*>(project->F_getAidingSensors()[3].get());
    ASSERT_NE(usbl, nullptr);
    EXPECT_EQ(usbl->F_getTransponderCode(), "7");

    // A lever arm with a zero component is a real one; only an all-zero one means no output.
    const auto outputs = F_outputs(*project);
    // The twelve values are four lever arms of three. The second and fourth are all zero and
    // dropped, which leaves 1.5,0,-0.3 as primary and 0,2,0 as secondary-B. The label follows the
    // place in the list, so a dropped arm does not shift the later names.
    ASSERT_EQ(outputs.size(), 2u);
    ASSERT_EQ(outputs.count("primary"), 1u);
    EXPECT_DOUBLE_EQ(outputs.at("primary")->F_getValue(0).F_getValue(), 1.5);
    EXPECT_DOUBLE_EQ(outputs.at("primary")->F_getValue(2).F_getValue(), -0.3);
    EXPECT_EQ(outputs.count("secondary-B"), 1u);
}

TEST_F(ProjectBuildersTest, RefusedWebExports)
{
    // When all four lever arms are zero the project is still built and keeps one output, the
    // primary. A short list or a missing code for a connected USBL refuses the whole file.
    struct SCase
    {
        const char* name;
        std::string text;
        bool built;
        std::size_t outputs;
    } cases[] = {
        {"all-zero output lever arms", F_web("0,0,0,0,0,0,0,0,0,0,0,0"), true, 1},
        {"an output list of fewer than 12 values", F_web("1,1,1,0,0,0"), false, 0},
        {"a connected USBL without its code",
         []
         {
             std::string text = F_web("1,1,1,0,0,0,0,0,0,0,0,0");
             // The 13 is the length of "USBL0Conf=[7]"; it must change with the searched text.
             text.replace(text.find("USBL0Conf=[7]"), 13, "USBL0Conf=[]");
             return text;
         }(),
         false, 0},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        P_write(test.text);
        TSensorSources sources;
        auto project = CProjectBuilders::F_buildFromWebConfiguration(m_path, sources);
        ASSERT_EQ(project != nullptr, test.built);
        if (project)
        {
            EXPECT_EQ(project->F_getOutputs().size(), test.outputs);
            EXPECT_EQ(project->F_getOutputs()[0]->F_getLabel(), "primary");
        }
    }
}

TEST_F(ProjectBuildersTest, QuellspanFileGivesSensorsAndTheFoldedPosition)
{
    const std::string base = "[Info]\nType=3\n[System]\nbias=0.1,0.2,0.3\nAxisor=4\nPosition=10,540,5\n"
                             "PriLvArm=0,0,0\n[Gps]\nPort=1\nLvArm=1,2,3\n[Usbl0]\nPort=2\nLvArm=0,0,1\n";
    // The text ends inside the [Usbl0] section, so the appended line becomes that section's
    // transponder code.
    P_write(base + "TpCode=A12\n");
    ASSERT_TRUE(CProjectBuilders::F_isQuellspanConfigurationFile(m_path));
    EXPECT_FALSE(CProjectBuilders::F_isWebConfigurationFile(m_path));
    TSensorSources sources;
    auto project = CProjectBuilders::F_buildFromQuellspanConfiguration(m_path, sources);
    ASSERT_TRUE(project);
    ASSERT_EQ(project->F_getAidingSensors().size(), 2u);
    const auto* usbl = dynamic_cast<const Business_Inertial::CUsbl*>(project->F_getAidingSensors()[1].get());
    ASSERT_NE(usbl, nullptr);
    EXPECT_EQ(usbl->F_getTransponderCode(), "A12");
    EXPECT_EQ(sources.at(usbl), "main.USBL_1");
    Business_UserInterface_Text::CNumericalInput<double> latitude;
    Business_UserInterface_Text::CNumericalInput<double> longitude;
    Business_UserInterface_Text::CNumericalInput<double> altitude;
    project->F_getVornaParameters().F_getInitialConditions().F_getPosition(latitude, longitude, altitude);
    // The file's 540 degrees is one turn too many: 540 - 360 = 180, and the result stays +180
    // rather than -180.
    EXPECT_DOUBLE_EQ(longitude.F_getValue(), 180.0);
    const auto outputs = F_outputs(*project);
    // An all-zero primary lever arm still gives an output here, placed at zero.
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_DOUBLE_EQ(outputs.at("primary")->F_getValue(0).F_getValue(), 0.0);

    // A present USBL without its code builds nothing.
    P_write(base);
    // The base text differs from the accepted file only by the missing TpCode line, so the refusal
    // comes from that line alone.
    EXPECT_FALSE(CProjectBuilders::F_buildFromQuellspanConfiguration(m_path, sources));
}
} // namespace
