/*
 * Tests the parameters writer by round trip: a project is built and changed in memory, saved as
 * XML in a temporary folder, loaded back and queried with XPath. P_write does the saving and
 * loading, leaving its result in m_document or its failure in m_error. The query helpers read only
 * m_document, so they tell something about a write only after P_write returned true. Failing
 * writes are judged by the error message and by what is left on disk.
 */
#include "platform/tests/support/temporary_folder.h"
#include "platform/xml_document.h"
#include "platform/xml_xpath.h"
#include "storage_xml/dom/dom_exception.h"
#include "storage_xml/dom/dom_helpers.h"
#include "storage_xml/job/pelkor_ins_parameters_writer.h"
#include "storage_xml/job/tests/writer_projects.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace
{

using namespace WriterProjects;
using Business_Project::CCormalInsProject;

// GoogleTest builds a new fixture for each test, so folder, document and error never carry over
// between tests. m_temporary is declared first and is therefore destroyed last, after the members
// that depend on its folder.
struct WriterValues : testing::Test
{
    // Only the path is prepared here; no file exists until a test creates one or P_write succeeds.
    // A test may change m_path before it writes.
    void SetUp() override
    {
        m_folder = m_temporary.F_folder();
        m_path = (m_folder / "parameters.xml").string();
    }

    // Writes the project and loads the file back.
    bool P_write(const CCormalInsProject& project, bool expertMode = true,
                 Storage_Xml::E_parametersPaths paths = Storage_Xml::E_parametersPaths::relative)
    {
        // Clears the error of an earlier call, so that a test writing several times sees only the
        // latest one.
        m_error.reset();
        // Returning before the load means that m_document still holds the previous successful
        // write, if there was one.
        if (!Storage_Xml::F_savePelkorInsParameters(project, m_path, expertMode, false, m_error, paths))
            return false;
        std::string reason;
        // ASSERT_TRUE would not compile in a function returning bool. A load failure is therefore
        // recorded as a test failure, but P_write still returns true.
        EXPECT_TRUE(m_document.F_loadFile(m_path, reason)) << reason;
        return true;
    }
    // The empty element passed as context gives no starting node, so expressions here begin with
    // '/' or '//'. Attributes come back as CXmlElement too, which lets P_text read '@path' just
    // like an element.
    std::vector<Platform::CXmlElement> P_select(const std::string& expression) const
    {
        Platform::CXmlXPath xpath(m_document);
        std::vector<Platform::CXmlElement> nodes;
        EXPECT_TRUE(xpath.F_selectNodes(expression, Platform::CXmlElement(), nodes)) << expression;
        return nodes;
    }
    std::string P_text(const std::string& expression) const
    {
        const auto nodes = P_select(expression);
        return nodes.empty() ? std::string("<none>") : nodes.front().F_getLiteralText();
    }
    std::size_t P_count(const std::string& expression) const { return P_select(expression).size(); }
    // Binary mode avoids newline translation, so the comparison with the earlier content is byte
    // for byte.
    std::string P_fileContent() const
    {
        std::ifstream stream(m_path, std::ios::binary);
        std::ostringstream bytes;
        bytes << stream.rdbuf();
        return bytes.str();
    }

    Test_Support::CTemporaryFolder m_temporary{"storage_xml_writer"};
    std::filesystem::path m_folder;
    std::string m_path;
    Platform::CXmlDocument m_document;
    std::unique_ptr<Storage_Xml::CStorageXmlException> m_error;
};

// Each case spoils one item of an otherwise complete project. The write must fail, name the
// offending item in its message and leave the existing file as it was.
TEST_F(WriterValues, InvalidValuesFailTheWriteWithAMessageThatNamesThem)
{
    using namespace Business_Processing_Ins;
    const struct
    {
        // Label printed when a check fails, since all cases share the same loop.
        const char* m_case;
        // Applies the single change that makes the project unwritable.
        std::function<void(CCormalInsProject&)> m_break;
        // Fragments that must all occur in the message, in whatever order: typically the raw text
        // as entered, the item's name and the path leading to it.
        std::vector<std::string> m_named;
    } cases[] = {
        {"user SD",
         [](CCormalInsProject& p)
         {
             // A comma is not accepted as decimal separator: '0,5' must be refused rather than
             // read as 0 or 5.
             p.F_getVornaParameters()
                 .F_getAidingSensorParameters(p.F_getAidingSensors()[0].get())
                 ->F_getUserSds()[0]
                 ->P_setValue(TInput("0,5"));
         },
         {"'0,5'", "'value'", "gps 'GPS1' > userSd"}},
        {"minimum SD",
         [](CCormalInsProject& p)
         {
             const auto& sds = p.F_getVornaParameters()
                                   .F_getAidingSensorParameters(p.F_getAidingSensors()[0].get())
                                   ->F_getMinimumSds();
             sds[0]->P_setValue(TInput("abc"));
         },
         {"'abc'", "minimumSd"}},
        {"output rate",
         [](CCormalInsProject& p) { p.F_getOutputs()[0]->F_getOutputRates()[1]->P_setValue(TInput("ten")); },
         {"'ten'", "output 'NAV' > rate"}},
        {"horizontal accuracy",
         [](CCormalInsProject& p)
         { p.F_getVornaParameters().F_getInitialConditions().P_setHorizontalAccuracy(TInput("2.5m")); },
         {"'2.5m'", "horizontalAccuracy"}},
        {"heading accuracy",
         [](CCormalInsProject& p)
         { p.F_getVornaParameters().F_getInitialConditions().P_setHeadingAccuracy(TInput("?")); },
         {"headingAccuracy", "attitude"}},
        {"heading accuracy on azimuth",
         [](CCormalInsProject& p)
         {
             p.F_getVornaParameters().F_getInitialConditions().P_setHeadingAccuracyOnAzimut(
                 CInitialConditions::TFlagInput("maybe"));
         },
         {"'maybe'", "headingAccuracyOnAzimut"}},
        {"lever arm",
         [](CCormalInsProject& p) { p.F_getOutputs()[1]->F_getLeverArm().P_setXv2(TInput("x")); },
         {"'x'", "'xv2'", "output 'SECOND' > leverArm"}},
        {"period bound",
         [](CCormalInsProject& p) { p.F_getVornaParameters().F_addAltitudeMode(CUserProcessingPeriod(), 1); },
         {"no valid time for 'from'", "altitudeMode"}},
        {"elevation mask",
         [](CCormalInsProject& p) { p.F_getGnssParameters().P_setElevationMask(TInput(std::string())); },
         {"elevationMask"}},
        {"depth offset",
         [](CCormalInsProject& p)
         {
             // Searches by type instead of by index, so this case does not depend on where the
             // depth sensor stands in the list.
             for (const auto& sensor : p.F_getAidingSensors())
                 if (auto* depth = dynamic_cast<Business_Inertial::CDepthSensor*>(sensor.get()))
                     depth->P_setDepthOffset(TInput("deep"));
         },
         {"'deep'", "depthSensor 'DEPTH' > offset"}},
        {"sensor without parameters",
         [](CCormalInsProject& p)
         { p.F_getVornaParameters().F_removeAidingSensorParameters(p.F_getAidingSensors()[2].get()); },
         {"'DVL1'", "no processing parameters"}},
        {"synchronized output without data source",
         [](CCormalInsProject& p)
         { p.F_getOutputs()[0]->F_getSynchronizedOutputs()[0]->F_setDataSource(nullptr, ""); },
         {"synchronized", "no data source"}},
    };
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the first write attempt.
    std::ofstream(m_path) << "previous content";
    for (const auto& entry : cases)
    {
        // A new project per case keeps the value broken by one case from causing the failure
        // expected in the next.
        const auto project = makeFullProject(m_folder.string());
        entry.m_break(*project);
        EXPECT_FALSE(P_write(*project)) << entry.m_case;
        // Has to be an ASSERT, because the following lines dereference m_error.
        ASSERT_NE(m_error, nullptr) << entry.m_case;
        for (const std::string& part : entry.m_named)
            EXPECT_NE(m_error->F_getMessage().find(part), std::string::npos)
                << entry.m_case << ": " << m_error->F_getMessage() << " lacks " << part;
        EXPECT_EQ(P_fileContent(), "previous content") << entry.m_case;
    }
    // Nothing but the untouched file is left in the folder.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(m_folder), std::filesystem::directory_iterator()),
        1);
}

// The character U+0001 is not allowed in XML 1.0, even as a character reference, so the label
// cannot be stored. The failure must surface as a DOM error code with the attribute's name in the
// message.
TEST_F(WriterValues, TextsAFileCannotCarryGiveADomError)
{
    const auto project = makeFullProject(m_folder.string());
    project->F_getAidingSensors()[0]->P_setLabel("GPS\x01");
    EXPECT_FALSE(P_write(*project));
    ASSERT_NE(m_error, nullptr);
    EXPECT_EQ(m_error->F_getCode(), Storage_Xml::CDomException::s_invalidArgument);
    EXPECT_NE(m_error->F_getMessage().find("'label'"), std::string::npos) << m_error->F_getMessage();
    // Unlike the previous test no file existed beforehand, so a failed write must not leave a
    // partial one.
    EXPECT_FALSE(std::filesystem::exists(m_path));
}

TEST_F(WriterValues, AFileThatCannotBeWrittenIsReported)
{
    const auto project = makeMinimalProject(m_folder.string());
    // The folder 'missing' is never created, so this also checks that the writer does not create
    // parent folders by itself.
    m_path = (m_folder / "missing" / "parameters.xml").string();
    EXPECT_FALSE(P_write(*project));
    ASSERT_NE(m_error, nullptr);
    EXPECT_NE(m_error->F_getMessage().find("cannot write the file"), std::string::npos);
}

TEST_F(WriterValues, CommandsAndLabelsReadBackWhole)
{
    const auto project = makeFullProject(m_folder.string());
    // The sequence ']]>' ends a CDATA section, so it must not be written there unchanged. It
    // occurs inside a line, alone on a line and between accented text; the \x escapes are UTF-8
    // for two- and three-byte characters.
    project->F_getGnssParameters().P_setCommands("a]]>b\n]]>\n\xc3\xa9t\xc3\xa9 ]]> \xe2\x82\xac");
    ASSERT_TRUE(P_write(*project));
    EXPECT_EQ(P_text("/pelkorInsParameters/gnssProcessing/commands"),
              "a]]>b\n]]>\n\xc3\xa9t\xc3\xa9 ]]> \xe2\x82\xac");
    // The channel label keeps its dot; the identifier before the first dot names the file.
    EXPECT_EQ(P_text("/pelkorInsParameters/gps[@label='GPS1']/dataSource/@path"), "file03.GPS.1");
}

// Identifiers count from file01 with at least two digits and grow to three when needed. One shared
// file plus 99 others gives 100: f0.qdf is file02, f97.qdf is file99 and f98.qdf is file100.
TEST_F(WriterValues, FileIdentifiers)
{
    auto project = makeMinimalProject(m_folder.string());
    // Added once and used by both GPS sensors, so it must yield one inputFile whose identifier
    // appears in two data sources with different channels.
    Business_Processing::CQdfDataFile* shared = project->F_addDataFile((m_folder / "shared.qdf").string());
    shared->P_setTimeOffset(Tools_DateTime::CDateTimeSpan(0));
    for (int index = 0; index < 2; ++index)
    {
        auto& gps = addSensor<Business_Inertial::CGps>(*project, "G" + std::to_string(index));
        project->F_setAidingSensorDataSource(&gps, shared, "C" + std::to_string(index));
        addParameters(*project, gps);
    }
    for (int index = 0; index < 99; ++index)
    {
        auto& range = addSensor<Business_Inertial::CRangeMeter>(*project, "R" + std::to_string(index));
        project->F_setAidingSensorDataSource(
            &range, project->F_addDataFile((m_folder / ("f" + std::to_string(index) + ".qdf")).string()),
            "R");
        addParameters(*project, range, false);
    }
    ASSERT_TRUE(P_write(*project));
    EXPECT_EQ(P_count("/pelkorInsParameters/inputFile"), 100u);
    EXPECT_EQ(P_text("/pelkorInsParameters/gps[@label='G0']/dataSource/@path"), "file01.C0");
    EXPECT_EQ(P_text("/pelkorInsParameters/gps[@label='G1']/dataSource/@path"), "file01.C1");
    EXPECT_EQ(P_text("/pelkorInsParameters/inputFile[@path='./f98.qdf']/@id"), "file100");
    EXPECT_EQ(P_text("/pelkorInsParameters/inputFile[@path='./f97.qdf']/@id"), "file99");
    // The range meters were added with false as last argument and are not written, yet their data
    // files are still listed and numbered.
    EXPECT_EQ(P_count("/pelkorInsParameters/rangeMeter"), 0u);
    // An offset of zero that was set explicitly is written out, not dropped.
    EXPECT_EQ(P_text("/pelkorInsParameters/inputFile[@id='file01']/@timeOffset"), "0.000000");
}

// A file kept beside its data names it relatively; a file written for one run in another folder
// names it absolutely, normalised.
TEST_F(WriterValues, PathsAreRelativeToTheFileOrAbsolute)
{
    auto project = makeMinimalProject(m_folder.string());
    std::filesystem::create_directories(m_folder / "data");
    auto& gps = addSensor<Business_Inertial::CGps>(*project, "G");
    // The detour through '..' shows that the path is normalised: 'data/../data/gps.qdf' has to
    // come out as './data/gps.qdf'.
    project->F_setAidingSensorDataSource(
        &gps, project->F_addDataFile((m_folder / "data" / ".." / "data" / "gps.qdf").string()), "C");
    addParameters(*project, gps);
    ASSERT_TRUE(P_write(*project));
    EXPECT_EQ(P_count("/pelkorInsParameters/inputFile[@path='./data/gps.qdf']"), 1u);
    // Saves over the same file and reloads it, so the queries below see only the absolute form.
    ASSERT_TRUE(P_write(*project, true, Storage_Xml::E_parametersPaths::absolute));
    EXPECT_EQ(
        P_count("/pelkorInsParameters/inputFile[@path='" + (m_folder / "data" / "gps.qdf").string() + "']"),
        1u)
        << P_fileContent();
    for (const Platform::CXmlElement& input : P_select("/pelkorInsParameters/inputFile"))
    {
        std::string path;
        EXPECT_TRUE(input.F_getAttribute("path", path));
        EXPECT_TRUE(std::filesystem::path(path).is_absolute()) << path;
    }
}

TEST_F(WriterValues, ElevationMaskRoundsHalvesAwayFromZero)
{
    // The negative halves tell rounding rules apart: adding 0.5 and taking the floor would turn
    // -10.5 into -10, and rounding to even would turn 10.5 into 10. The first entry spells out
    // std::pair so that the bare braces after it take the same type.
    for (const auto& [mask, text] :
         {std::pair{10.5, "11"}, {-0.5, "-1"}, {9.49, "9"}, {-10.5, "-11"}, {0.0, "0"}})
    {
        const auto project = makeFullProject(m_folder.string());
        project->F_getGnssParameters().P_setElevationMask(value(mask));
        ASSERT_TRUE(P_write(*project));
        EXPECT_EQ(P_text("/pelkorInsParameters/gnssProcessing/elevationMask"), text) << mask;
    }
}

TEST_F(WriterValues, ExpertModeAndMountDecideOptionalItems)
{
    auto project = makeFullProject(m_folder.string());
    ASSERT_TRUE(P_write(*project, false));
    EXPECT_EQ(P_count("//bias"), 0u);
    EXPECT_EQ(P_count("//bodyMisalignment | //vehicleMisalignment"), 0u);
    EXPECT_EQ(P_count("//rate/@synchro"), 0u);
    // The project still has its gyro-stabilized mount here, so the location attributes remain
    // although expert mode is off.
    EXPECT_EQ(P_count("//@location"), 8u);

    // Must follow the first write, which needs the mount for its eight locations.
    project->P_setGyroStabilizedMount(nullptr);
    project->F_getVornaParameters().P_setAlgorithm(
        Business_Processing_Ins::CVornaProcessingParameters::s_algorithmBasic);
    ASSERT_TRUE(P_write(*project, true));
    EXPECT_EQ(P_count("//@location"), 0u);
    EXPECT_EQ(P_count("/pelkorInsParameters/gyroStabilizedMount"), 0u);
    EXPECT_EQ(P_count("//output/@intermediateTrajectory"), 0u);
    // Expert mode brings the biases back, even without a mount and with the basic algorithm.
    EXPECT_EQ(P_count("//bias"), 2u);
}

// Values are set first while nothing needs them, and their groups must be absent. Enabling the
// depth sensor and adding a CEmLog then makes the groups appear without setting those values
// again.
TEST_F(WriterValues, ProcessingGroupsFollowTheirConditions)
{
    using namespace Business_Processing_Ins;
    auto project = makeMinimalProject(m_folder.string());
    CVornaProcessingParameters& filter = project->F_getVornaParameters();
    filter.F_getCurrentModeling().P_setAmplitude(value(0.2));
    // Blank texts, whether empty, a space or a tab, count as not entered: no attitude element and
    // no error.
    filter.F_getInitialConditions().P_setAttitude(TInput(" "), TInput(""), TInput("\t"));
    filter.F_getAtmosphericPressure().P_setDefaultValue(TInput("1013.25", 1013.25));
    filter.F_getWater().P_setMethod(CWaterParameters::s_methodAverageDensity);
    // A negative bound means an open end: period(10, -1) writes from="10" and no 'to'.
    filter.F_addZupt(period(10, -1), 6);
    // The automatic mode is expressed by two flags, carModel and zuptAuto, in place of the mode
    // attribute.
    filter.F_addZupt(period(-1, -1), CZupt::s_mode001MetrePerSecondAuto);
    auto& depth = addSensor<Business_Inertial::CDepthSensor>(*project, "D");
    CAidingSensorParameters& depthParameters = addParameters(*project, depth, false);
    ASSERT_TRUE(P_write(*project));
    EXPECT_EQ(P_count("//currentModeling | //atmosphericPressure | //water | //attitude | //depthSensor"),
              0u);
    EXPECT_EQ(P_text("//zupt[1]/@from"), "10");
    EXPECT_EQ(P_count("//zupt[1]/@to"), 0u);
    EXPECT_EQ(P_text("//zupt[1]/@mode"), "6");
    // Joining both texts checks them at once: "off" followed by "on".
    EXPECT_EQ(P_text("//zupt[2]/@carModel") + P_text("//zupt[2]/@zuptAuto"), "offon");
    EXPECT_EQ(P_count("//zupt[2]/@mode"), 0u);

    depthParameters.P_setEnabled(true);
    addSensor<Business_Inertial::CEmLog>(*project, "E");
    addParameters(*project, *project->F_getAidingSensors().back(), false);
    ASSERT_TRUE(P_write(*project));
    EXPECT_EQ(P_count("//currentModeling/*"), 1u);
    EXPECT_EQ(P_text("//currentModeling/sigma"), "0.200000");
    // The entered 1013.25 is divided by 100 on writing, giving 10.1325.
    EXPECT_EQ(P_text("//atmosphericPressure/@default"), "10.1325");
    // The method is the sole attribute, as no density was entered.
    EXPECT_EQ(P_count("//water/@*"), 1u);
    EXPECT_EQ(P_text("//water/@method"), "average-density");
    EXPECT_EQ(P_text("//depthSensor/offset"), "<none>");

    // A density that is not a number fails the write even though the method is still average
    // density.
    filter.F_getWater().P_setDensity(TInput("heavy"));
    EXPECT_FALSE(P_write(*project));
    ASSERT_NE(m_error, nullptr);
    EXPECT_NE(m_error->F_getMessage().find("'density'"), std::string::npos) << m_error->F_getMessage();
}

} // namespace
