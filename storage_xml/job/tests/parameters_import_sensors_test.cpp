// The aiding sensors of an engine parameters file read back into a project: the writer's projects
// written again from the imported sensors give the same sensor elements, and refused items are
// named.

#include "storage_xml/dom/xml_document_functions.h"
#include "storage_xml/job/pelkor_ins_parameters_import.h"
#include "storage_xml/job/pelkor_ins_parameters_writer.h"
#include "storage_xml/job/tests/writer_projects.h"

#include "business/sensors/depth_sensor.h"
#include "business/sensors/dvl.h"
#include "business/sensors/gps.h"
#include "platform/tests/support/temporary_folder.h"

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using Business_Project::CCormalInsProject;
using TException = std::unique_ptr<Storage_Xml::CStorageXmlException>;

// Lists the same seven element names as the reader table in importSensors. The two have to be kept
// in step: a sensor added there but not here would be imported without its element being compared.
bool isSensor(const std::string& name)
{
    return name == "gps" || name == "dvl" || name == "depthSensor" || name == "rangeMeter" ||
           name == "usbl" || name == "emLog" || name == "dmi";
}

// Serialises an element and its children with libxml2. Level 0 and format 0 add no indentation, so
// equal trees give equal text. The element must not be null, as its native node is dereferenced
// for the document.
std::string dump(const Platform::CXmlElement& element)
{
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlNodeDump(buffer, element.F_native()->doc, element.F_native(), 0, 0);
    // The content belongs to the buffer, so it is copied into the string before xmlBufferFree
    // releases it.
    std::string text(reinterpret_cast<const char*>(xmlBufferContent(buffer)));
    xmlBufferFree(buffer);
    return text;
}

// The sensor elements with each data-source identifier replaced by its file's path: the writer
// numbers files by first use, and the processing options (with their pressure source) are not
// read back here.
std::vector<std::string> sensorElements(const Platform::CXmlDocument& document)
{
    // Pairs of a text to find and its replacement.
    std::vector<std::pair<std::string, std::string>> identifiers;
    for (const Platform::CXmlElement& child : document.F_getRoot().F_getChildren("inputFile"))
    {
        std::string id;
        std::string path;
        child.F_getAttribute("id", id);
        child.F_getAttribute("path", path);
        // The opening quote and the closing dot pin down the whole identifier: without the dot, an
        // identifier "file1" would also match the start of "file10". With the path in.qdf,
        // path="file01.GPS" becomes path="[in.qdf].GPS".
        identifiers.emplace_back("path=\"" + id + ".", "path=\"[" + path + "].");
    }
    std::vector<std::string> texts;
    // Elements are collected in document order, so comparing two results also compares the order
    // of the sensors.
    for (const Platform::CXmlElement& child : document.F_getRoot().F_getChildren())
        if (isSensor(child.F_getName()))
        {
            std::string text = dump(child);
            for (const auto& [from, to] : identifiers)
                for (std::size_t at = text.find(from); at != std::string::npos;
                     at = text.find(from, at + to.size()))
                    text.replace(at, from.size(), to);
            texts.push_back(text);
        }
    return texts;
}

// Files, INS, mount and every aiding sensor of the document, in document order.
bool importSensors(const Platform::CXmlDocument& document, const std::string& folder,
                   CCormalInsProject& project, TException& error)
{
    const Platform::CXmlElement root = document.F_getRoot();
    Storage_Xml::TImportFileTable files;
    // Files come first because the later readers resolve their data sources through this table.
    // The || stops at the first refusal, so `error` describes that one; whatever was imported
    // before it stays in the project.
    if (!Storage_Xml::F_importDataFiles(project, root, folder, files, error) ||
        !Storage_Xml::F_importIns(project, root, files, error))
        return false;
    // Imported ahead of the sensors even where the element stands last in the document. A sensor's
    // location depends on the mount: the tests below expect location="gyro-stabilized-platform" to
    // be refused in a project without one.
    const Platform::CXmlElement mount = root.F_getFirstChild("gyroStabilizedMount");
    if (!mount.F_isNull() && !Storage_Xml::F_importGyroStabilizedMount(project, mount, files, error))
        return false;
    using TReader = bool (*)(CCormalInsProject&, const Platform::CXmlElement&,
                             const Storage_Xml::TImportFileTable&, TException&);
    // The seven readers share one signature, so plain function pointers are enough to choose one
    // by element name.
    const std::vector<std::pair<std::string, TReader>> readers{
        {"gps", &Storage_Xml::F_importGps},
        {"dvl", &Storage_Xml::F_importDvl},
        {"depthSensor", &Storage_Xml::F_importDepthSensor},
        {"rangeMeter", &Storage_Xml::F_importRangeMeter},
        {"usbl", &Storage_Xml::F_importUsbl},
        {"emLog", &Storage_Xml::F_importEmLog},
        {"dmi", &Storage_Xml::F_importDmi}};
    // The names in the table differ, so at most one reader runs for a child. Elements without an
    // entry, such as inputFile or ins, pass through without effect.
    for (const Platform::CXmlElement& child : root.F_getChildren())
        for (const auto& [name, reader] : readers)
            if (child.F_getName() == name && !reader(project, child, files, error))
                return false;
    return true;
}

// Each test gets its own temporary folder, where the written files go and which importSensors
// receives as the folder of the data files. ImportFile further down derives from this fixture to
// reuse it.
struct ImportSensors : testing::Test
{
    void SetUp() override
    {
        m_root = m_temporary.F_folder();
        m_folder = (m_root / "job").string();
        std::filesystem::create_directories(m_folder);
    }

    std::unique_ptr<Platform::CXmlDocument> P_load(const std::string& path)
    {
        TException error;
        auto document = Storage_Xml::F_loadXmlDocument(path, error);
        EXPECT_TRUE(document) << (error ? error->F_getMessage() : std::string());
        return document;
    }
    // Surrounds the body with data files and an INS that import without refusal, so a refusal in a
    // test comes from the body. The input file is registered as file01, the identifier the bodies
    // can use in their data sources.
    std::unique_ptr<Platform::CXmlDocument> P_loadText(const std::string& body)
    {
        const std::string path = m_folder + "/hand.xml";
        // The unnamed stream is closed at the end of the statement, before P_load reads the file.
        std::ofstream(path)
            << "<?xml version=\"1.0\"?>\n<pelkorInsParameters>"
            << "<inputFile path=\"in.qdf\" id=\"file01\"/><outputFile path=\"out.qdf\" id=\"out\"/>"
            << "<ins><roughMisalignment>0</roughMisalignment>"
            << "<fineMisalignment heading=\"0\" roll=\"0\" pitch=\"0\"/></ins>" << body
            << "</pelkorInsParameters>\n";
        return P_load(path);
    }
    // The message of the refusal, "" on success.
    std::string P_import(const std::string& body, CCormalInsProject& project)
    {
        const auto document = P_loadText(body);
        TException error;
        if (importSensors(*document, m_folder, project, error))
            return {};
        // Keeps a refusal that set no error apart from success, which is the empty string.
        return error ? error->F_getMessage() : std::string("(no message)");
    }

    Test_Support::CTemporaryFolder m_temporary{"storage_xml_sensors"};
    std::filesystem::path m_root;
    std::string m_folder;
};

// The project is written, imported and written again, and the sensor elements of both files are
// compared as text. That covers what the writer puts into those elements without listing the
// fields here. All four combinations of project and expert flag are run.
TEST_F(ImportSensors, WrittenSensorsAreWrittenAgainAlike)
{
    for (const bool expert : {true, false})
        for (const bool full : {true, false})
        {
            SCOPED_TRACE(std::string(full ? "full" : "minimal") + (expert ? ", expert" : ""));
            const auto original = full ? WriterProjects::makeFullProject(m_folder)
                                       : WriterProjects::makeMinimalProject(m_folder);
            TException error;
            const std::string first = m_folder + "/first.xml";
            ASSERT_TRUE(Storage_Xml::F_savePelkorInsParameters(*original, first, expert, false, error));
            const auto written = P_load(first);

            CCormalInsProject imported;
            ASSERT_TRUE(importSensors(*written, m_folder, imported, error))
                << (error ? error->F_getMessage() : std::string());
            const std::string second = m_folder + "/second.xml";
            // Written with the same expert flag as the first file, so a difference between the two
            // files cannot come from the flag.
            ASSERT_TRUE(Storage_Xml::F_savePelkorInsParameters(imported, second, expert, false, error))
                << (error ? error->F_getMessage() : std::string());
            const auto rewritten = P_load(second);
            const std::vector<std::string> expected = sensorElements(*written);
            // Two empty lists would compare equal and prove nothing, so the full project is
            // required to yield sensor elements and the minimal one to yield none.
            EXPECT_EQ(expected.empty(), !full);
            EXPECT_EQ(sensorElements(*rewritten), expected);
        }
}

// Three sensor elements give four sensors, because the dvl element becomes one object per track:
// index 0 is the GPS, 1 the bottom track, 2 the water track and 3 the depth sensor.
TEST_F(ImportSensors, LocationDataSourcesAndDvlTracks)
{
    CCormalInsProject project;
    ASSERT_EQ(P_import("<gps label=\"G\"><leverArm xv1=\"1\" xv2=\"2\" xv3=\"3\"/>"
                       "<dataSource path=\"internal.gnssEngine\"/></gps>"
                       "<dvl label=\"D\"><leverArm xv1=\"1\" xv2=\"2\" xv3=\"3\"/>"
                       "<misalignment heading=\"0\" roll=\"0\" pitch=\"0\"/><scaleFactor>1</scaleFactor>"
                       "<bottomTrack><dataSource path=\"file01.DVL.BT\"/></bottomTrack>"
                       "<waterTrack enabled=\"no\"/></dvl>"
                       "<depthSensor><leverArm xv1=\"0\" xv2=\"0\" xv3=\"0\"/></depthSensor>"
                       "<gyroStabilizedMount><bodyLeverArm xv1=\"0\" xv2=\"0\" xv3=\"0\"/>"
                       "<vehicleLeverArm xv1=\"0\" xv2=\"0\" xv3=\"0\"/></gyroStabilizedMount>",
                       project),
              "");
    const auto& sensors = project.F_getAidingSensors();
    ASSERT_EQ(sensors.size(), 4U);
    // None of the elements has a location attribute, and the mount stands last in the body; with a
    // mount in the project, the platform is the location expected for each of them.
    for (const auto& sensor : sensors)
        EXPECT_EQ(sensor->F_getMountingLocation(),
                  Business_Inertial::CAidingSensor::s_locationGyroStabilizedPlatform);
    // "internal" is not the identifier of a data file in this document, yet "internal.gnssEngine"
    // must give the GPS a data source.
    ASSERT_NE(project.F_getAidingSensorDataSource(sensors[0].get()), nullptr);
    auto* bottom = dynamic_cast<Business_Inertial::CDvl*>(sensors[1].get());
    auto* water = dynamic_cast<Business_Inertial::CDvl*>(sensors[2].get());
    ASSERT_TRUE(bottom != nullptr && water != nullptr);
    // The two tracks of one element are linked, and the water track carries the label "D" of the
    // shared dvl element.
    EXPECT_EQ(bottom->F_getPartner(), water);
    EXPECT_EQ(water->F_getTrack(), Business_Inertial::CDvl::s_trackWater);
    EXPECT_EQ(water->F_getLabel(), "D");
    // A channel label may hold a ".": only the first one ends the identifier.
    EXPECT_EQ(project.F_getAidingSensorDataSource(bottom)->F_getChannelLabel(), "DVL.BT");
    // The waterTrack element has no dataSource child, so the track exists without a source.
    EXPECT_EQ(project.F_getAidingSensorDataSource(water), nullptr);
    // A track without an enabled attribute counts as enabled; "no" on the water track must not
    // affect its partner.
    EXPECT_TRUE(project.F_getVornaParameters().F_getAidingSensorParameters(bottom)->F_isEnabled());
    EXPECT_FALSE(project.F_getVornaParameters().F_getAidingSensorParameters(water)->F_isEnabled());
    auto* depth = dynamic_cast<Business_Inertial::CDepthSensor*>(sensors[3].get());
    ASSERT_NE(depth, nullptr);
    // Without an offset element the depth offset stays blank, which is distinct from a stored
    // zero.
    EXPECT_TRUE(depth->F_getDepthOffset().F_isBlank());
}

// Each body is complete up to the item under test, and the message has to say where that item is.
// Some items are named with their parent, as in 'gps/leverArm' or 'waterTrack/dataSource', others
// by their own name, as 'userSd'.
TEST_F(ImportSensors, RefusedItemsAreNamed)
{
    // Valid building blocks. With the lever arm and the angles in place, a case gets past those
    // items and is refused for the one it is about.
    const std::string arm = "<leverArm xv1=\"0\" xv2=\"0\" xv3=\"0\"/>";
    const std::string angles = "<misalignment heading=\"0\" roll=\"0\" pitch=\"0\"/>";
    // The same "internal.gnssEngine" that a gps element may use is refused for a water track. The
    // emLog case has a good scale factor but no misalignment, and the dvl case with an empty
    // bottomTrack is refused for its absent scaleFactor, not for the track.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"<gps/>", "bad value for element 'gps/leverArm'"},
        {"<gps location=\"gyro-stabilized-platform\">" + arm + "</gps>",
         "bad attribute value ('location') on element 'gps'"},
        {"<gps label=\"G\">" + arm + "<dataSource path=\"nofile.X\"/></gps>",
         "bad value for element 'gps/dataSource'"},
        {"<dvl>" + arm + angles +
             "<scaleFactor>1</scaleFactor><waterTrack>"
             "<dataSource path=\"internal.gnssEngine\"/></waterTrack></dvl>",
         "bad value for element 'waterTrack/dataSource'"},
        {"<dvl>" + arm + angles + "<bottomTrack/></dvl>", "bad value for element 'dvl/scaleFactor'"},
        {"<emLog>" + arm + "<scaleFactor>1</scaleFactor></emLog>",
         "bad value for element 'emLog/misalignment'"},
        {"<dmi>" + arm + angles + "<scaleFactor>x</scaleFactor></dmi>",
         "bad value for element 'dmi/scaleFactor'"},
        {"<depthSensor source=\"sonar\">" + arm + "</depthSensor>",
         "bad attribute value ('source') on element 'depthSensor'"},
        {"<depthSensor>" + arm + "<offset>x</offset></depthSensor>",
         "bad value for element 'depthSensor/offset'"},
        {"<rangeMeter enabled=\"maybe\">" + arm + "</rangeMeter>",
         "bad attribute value ('enabled') on element 'rangeMeter'"},
        {"<usbl>" + arm + "<operatingMode/></usbl>", "bad value for element 'operatingMode'"},
        {"<usbl>" + arm + "<userSd mode=\"fixed\"/></usbl>", "bad value for element 'userSd'"},
        {"<usbl>" + arm + "<minimumSd from=\"x\" value=\"1\"/></usbl>", "bad value for element 'minimumSd'"},
    };
    for (const auto& [body, message] : cases)
    {
        SCOPED_TRACE(body);
        // New for each case, so sensors imported before an earlier refusal do not carry over.
        CCormalInsProject project;
        EXPECT_EQ(P_import(body, project), message);
    }
    CCormalInsProject project;
    // The counterpart of the refused userSd: with the mode "raw-data" the element is accepted and
    // needs no further content.
    EXPECT_EQ(P_import("<usbl>" + arm + "<userSd mode=\"raw-data\"/></usbl>", project), "");
}

} // namespace

namespace
{

// Tests the import as a whole, from a file path to a finished project, instead of the single
// steps. The text is written as given, without the frame P_loadText adds, because several cases
// need a file whose frame itself is incomplete.
struct ImportFile : ImportSensors
{
    // The message of the refusal of a hand-made file; "" when a project came back.
    std::string P_importFile(const std::string& text)
    {
        const std::string path = m_folder + "/file.xml";
        std::ofstream(path) << text;
        TException error;
        const auto project = Storage_Xml::F_importPelkorInsParameters(path, error);
        if (project)
        {
            // A project and an error exclude each other: when a project comes back, the error must
            // be empty.
            EXPECT_FALSE(error);
            return {};
        }
        return error ? error->F_getMessage() : std::string("(no message)");
    }
};

// The cases build up a file piece by piece until the last one is accepted, its empty message
// standing for success. Each of the others lacks or spoils something and must give no project.
TEST_F(ImportFile, RefusalsNameTheItemAndGiveNoProject)
{
    const std::string files =
        "<inputFile path=\"in.qdf\" id=\"file01\"/><outputFile path=\"out.qdf\" id=\"out\"/>";
    const std::string ins = "<ins><roughMisalignment>0</roughMisalignment>"
                            "<fineMisalignment heading=\"0\" roll=\"0\" pitch=\"0\"/></ins>";
    // Adds the XML declaration and the root element. The first case does without it, since a wrong
    // root is what it tests.
    const auto file = [](const std::string& body)
    { return "<?xml version=\"1.0\"?>\n<pelkorInsParameters>" + body + "</pelkorInsParameters>\n"; };
    // Order shows in the messages: the body with `<gps/>` has no insProcessing either, yet the
    // lever arm is named, so a bad sensor is reported ahead of that absence. The identifier
    // "internal" is refused for a file because data sources such as "internal.gnssEngine" use it
    // as their prefix.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"<?xml version=\"1.0\"?>\n<other/>\n", "element 'pelkorInsParameters' is missing"},
        {file("<inputFile path=\"in.qdf\" id=\"file01\"/>" + ins), "element 'outputFile' is missing"},
        {file(files + "<inputFile path=\"b.qdf\" id=\"internal\"/>" + ins),
         "the 'internal' file identifier is reserved and should not be used"},
        {file(files), "element 'ins' is missing"},
        {file(files + ins + "<gps/>"), "bad value for element 'gps/leverArm'"},
        {file(files + ins), "element 'insProcessing' is missing"},
        {file(files + ins + "<insProcessing/>"), ""},
    };
    for (const auto& [text, message] : cases)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(P_importFile(text), message);
    }
    TException error;
    // A file that does not exist must also be answered with a null project and an error; the
    // wording of the message is left open.
    EXPECT_FALSE(Storage_Xml::F_importPelkorInsParameters(m_folder + "/absent.xml", error));
    EXPECT_TRUE(error);
}

} // namespace
