// The frame of the import of an engine parameters file: data files, UTC origin, data-source paths,
// the shared attribute readers and the advanced parameters, read back from files the GUI's writer
// produced and from hand-made files.

#include "storage_xml/dom/xml_document_functions.h"
#include "storage_xml/job/pelkor_ins_parameters_import.h"
#include "storage_xml/job/pelkor_ins_parameters_writer.h"
#include "storage_xml/job/tests/writer_projects.h"

#include "business/sensors/gyro_stabilized_mount.h"
#include "business/sensors/ins.h"
#include "business/sensors/misalignment.h"
#include "platform/tests/support/temporary_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using Business_Processing::CQdfDataFile;
using Business_Project::CCormalInsProject;

// Resolves "." and ".." segments on the text alone, so neither path has to exist on disk:
// "job/./a.qdf" and "job/x/../a.qdf" both become "job/a.qdf". The tests apply it to the original
// project's paths before comparing them with imported ones.
std::string normal(const std::string& path)
{
    return std::filesystem::path(path).lexically_normal().string();
}

// gtest builds a new fixture object for each test, so each test works in its own temporary folder.
// The "job" folder below it plays two parts: the XML files are written there, and it is the folder
// handed to F_importDataFiles along with the document root.
struct ImportFrame : testing::Test
{
    void SetUp() override
    {
        m_root = m_temporary.F_folder();
        m_folder = (m_root / "job").string();
        // Has to run before any file is written: std::ofstream does not create folders, and a
        // stream that failed to open would show up later as a document that cannot be loaded.
        std::filesystem::create_directories(m_folder);
    }

    // Gives a null pointer when the load fails. The EXPECT records the failure with the loader's
    // message but does not stop the caller, so a test that goes on to dereference the document
    // asserts on it first.
    std::unique_ptr<Platform::CXmlDocument> P_load(const std::string& path)
    {
        std::unique_ptr<Storage_Xml::CStorageXmlException> error;
        auto document = Storage_Xml::F_loadXmlDocument(path, error);
        EXPECT_TRUE(document) << (error ? error->F_getMessage() : std::string());
        return document;
    }
    // Wraps the body in a root element without attributes. The file name is fixed, so a second
    // call in one test overwrites the first file. A test that needs an attribute on the root has
    // to write its own file, as UtcOriginOfTheRoot does.
    std::unique_ptr<Platform::CXmlDocument> P_loadText(const std::string& body)
    {
        const std::string path = m_folder + "/hand.xml";
        // The stream is an unnamed temporary: it is destroyed at the end of this statement, which
        // flushes and closes the file before P_load opens it. A named stream could still hold the
        // text in its buffer at that point.
        std::ofstream(path) << "<?xml version=\"1.0\"?>\n<pelkorInsParameters>" << body
                            << "</pelkorInsParameters>\n";
        return P_load(path);
    }
    // The data-file step on a fresh project; the message of a refusal, "" on success.
    std::string P_importFiles(const Platform::CXmlDocument& document, CCormalInsProject& project,
                              Storage_Xml::TImportFileTable& files)
    {
        std::unique_ptr<Storage_Xml::CStorageXmlException> error;
        if (Storage_Xml::F_importDataFiles(project, document.F_getRoot(), m_folder, files, error))
        {
            // A successful import must leave the error pointer empty.
            EXPECT_FALSE(error);
            return {};
        }
        // A refusal without an error object gets a text of its own, because an empty string would
        // read as success to the callers that compare with "".
        return error ? error->F_getMessage() : std::string("(no message)");
    }

    Test_Support::CTemporaryFolder m_temporary{"storage_xml_import"};
    std::filesystem::path m_root;
    // Kept as a string beside the path m_root because the calls below build file names by
    // appending to it.
    std::string m_folder;
};

// A round trip: a project is saved, loaded as XML and read back step by step into an empty
// project, then compared with the original. The steps share the table `files`, so their order
// matters. A failed ASSERT leaves the whole test, so the minimal project is then not reached if
// the full one fails that way.
TEST_F(ImportFrame, WrittenProjectsGiveBackTheirFilesOriginAndAdvancedParameters)
{
    for (const bool full : {true, false})
    {
        SCOPED_TRACE(full ? "full project" : "minimal project");
        const auto original =
            full ? WriterProjects::makeFullProject(m_folder) : WriterProjects::makeMinimalProject(m_folder);
        const std::string path = m_folder + "/job.xml";
        std::unique_ptr<Storage_Xml::CStorageXmlException> error;
        ASSERT_TRUE(Storage_Xml::F_savePelkorInsParameters(*original, path, true, false, error));
        const auto document = P_load(path);
        ASSERT_TRUE(document);

        CCormalInsProject imported;
        Storage_Xml::TImportFileTable files;
        ASSERT_TRUE(Storage_Xml::F_importUtcOrigin(imported, document->F_getRoot(), error));
        EXPECT_EQ(imported.F_getTimeReference().F_getOrigin().F_isValid(),
                  original->F_getTimeReference().F_getOrigin().F_isValid());
        // For the minimal project the comparison stops at validity; the value itself is compared
        // for the full project.
        if (full)
        {
            EXPECT_EQ(imported.F_getTimeReference().F_getOrigin(),
                      original->F_getTimeReference().F_getOrigin());
        }
        // Fills the table from file identifier to data file. The INS and mount imports below look
        // up their data sources in it, so this step has to come first.
        ASSERT_EQ(P_importFiles(*document, imported, files), "");

        ASSERT_NE(imported.F_getResultFile(), nullptr);
        // The original path is normalised here but the imported one is not, so the check also
        // requires the import to store paths already normalised.
        EXPECT_EQ(imported.F_getResultFile()->F_getPath(), normal(original->F_getResultFile()->F_getPath()));
        for (const auto& file : imported.F_getDataFiles())
        {
            // The import creates its own CQdfDataFile objects, so pointers cannot be compared, and
            // the position in the list is not relied on either: the counterpart is found by path.
            // The loop has no break, so with two equal paths the last candidate would win.
            const CQdfDataFile* source = nullptr;
            for (const auto& candidate : original->F_getDataFiles())
                if (normal(candidate->F_getPath()) == file->F_getPath())
                    source = candidate.get();
            // Stops before the null pointer would be dereferenced, and prints the path that found
            // no counterpart.
            ASSERT_NE(source, nullptr) << file->F_getPath();
            EXPECT_EQ(file->F_getTimeOffset(), source->F_getTimeOffset());
            EXPECT_EQ(file->F_isUtcOriginGiven(), source->F_isUtcOriginGiven());
            // The origin is compared when the source file has one of its own; otherwise the
            // agreement of the two flags above is the whole check.
            if (source->F_isUtcOriginGiven())
            {
                EXPECT_EQ(file->F_getUtcOrigin(), source->F_getUtcOrigin());
            }
            // The file holds microseconds: an offset below half of one is written as zero.
            auto expected = source->F_getChannelTimeOffsets();
            // A tick is 100 ns, ten to the microsecond. An offset of 4 ticks (0.4 microseconds) is
            // expected to come back as no entry at all, so it is removed from the expected map
            // rather than set to zero; one of 5 ticks stays and must match exactly.
            std::erase_if(expected,
                          [](const auto& entry) { return std::abs(entry.second.F_getTicks()) < 5; });
            EXPECT_EQ(file->F_getChannelTimeOffsets(), expected);
        }

        ASSERT_TRUE(Storage_Xml::F_importIns(imported, document->F_getRoot(), files, error))
            << (error ? error->F_getMessage() : std::string());
        const Business_Inertial::CIns& ins = imported.F_getIns();
        EXPECT_EQ(ins.F_getEquipment(), original->F_getIns().F_getEquipment());
        EXPECT_EQ(ins.F_getAccelerometer(), original->F_getIns().F_getAccelerometer());
        EXPECT_EQ(ins.F_getGyro(), original->F_getIns().F_getGyro());
        EXPECT_EQ(ins.F_getRoughMisalignment(), original->F_getIns().F_getRoughMisalignment());
        // EXPECT_EQ compares the numbers exactly, with no tolerance, so the text in the file has
        // to carry enough digits to give back the same value on each axis.
        for (std::size_t axis = 0; axis < 3; ++axis)
            EXPECT_EQ(ins.F_getFineMisalignment().F_getValue(axis).F_getValue(),
                      original->F_getIns().F_getFineMisalignment().F_getValue(axis).F_getValue());
        // The two sources belong to different projects, so first their presence is compared. Once
        // both are known to exist or both to be null, testing one pointer is enough to guard the
        // dereferences below.
        ASSERT_EQ(imported.F_getInsDataSource() != nullptr, original->F_getInsDataSource() != nullptr);
        if (original->F_getInsDataSource() != nullptr)
        {
            EXPECT_EQ(imported.F_getInsDataSource()->F_getChannelLabel(),
                      original->F_getInsDataSource()->F_getChannelLabel());
            EXPECT_EQ(imported.F_getInsDataSource()->F_getDataFile()->F_getPath(),
                      normal(original->F_getInsDataSource()->F_getDataFile()->F_getPath()));
        }

        // F_getFirstChild answers an absent child with a null element, which F_isNull tells apart.
        // The element has to be absent exactly when the original project has no mount.
        const Platform::CXmlElement mountElement =
            document->F_getRoot().F_getFirstChild("gyroStabilizedMount");
        ASSERT_EQ(mountElement.F_isNull(), original->F_getGyroStabilizedMount() == nullptr);
        if (!mountElement.F_isNull())
        {
            ASSERT_TRUE(Storage_Xml::F_importGyroStabilizedMount(imported, mountElement, files, error));
            auto& mount = *imported.F_getGyroStabilizedMount();
            auto& expected = *original->F_getGyroStabilizedMount();
            for (std::size_t axis = 0; axis < 3; ++axis)
            {
                EXPECT_EQ(mount.F_getBodyLeverArm().F_getValue(axis).F_getValue(),
                          expected.F_getBodyLeverArm().F_getValue(axis).F_getValue());
                EXPECT_EQ(mount.F_getVehicleLeverArm().F_getValue(axis).F_getValue(),
                          expected.F_getVehicleLeverArm().F_getValue(axis).F_getValue());
                EXPECT_EQ(mount.F_getBodyMisalignment().F_getValue(axis).F_getValue(),
                          expected.F_getBodyMisalignment().F_getValue(axis).F_getValue());
                EXPECT_EQ(mount.F_getVehicleMisalignment().F_getValue(axis).F_getValue(),
                          expected.F_getVehicleMisalignment().F_getValue(axis).F_getValue());
            }
            ASSERT_NE(imported.F_getGyroStabilizedMountDataSource(), nullptr);
            EXPECT_EQ(imported.F_getGyroStabilizedMountDataSource()->F_getChannelLabel(),
                      original->F_getGyroStabilizedMountDataSource()->F_getChannelLabel());
        }

        // Unlike the other steps, this one takes the root before the project and reports through
        // its return value alone, without an error object.
        ASSERT_TRUE(Storage_Xml::F_importAdvancedParameters(document->F_getRoot(), imported));
        std::vector<std::string> names;
        std::vector<std::string> expected;
        imported.F_getVornaParameters().P_getAdvancedParameterNames(names);
        original->F_getVornaParameters().P_getAdvancedParameterNames(expected);
        // Vectors are compared element by element, so the order of the names has to survive as
        // well as the names. The check does not stop the test: the values are still compared for
        // each imported name.
        EXPECT_EQ(names, expected);
        for (const std::string& name : names)
        {
            std::string value;
            std::string expectedValue;
            imported.F_getVornaParameters().F_getAdvancedParameter(name, value);
            original->F_getVornaParameters().F_getAdvancedParameter(name, expectedValue);
            EXPECT_EQ(value, expectedValue) << name;
        }
    }
}

// "./result.qdf" and "result.qdf" are two spellings of one path, so the project must hold a single
// data file which the table lists under both identifiers, file01 and output. The result file is
// then the same object as the input and shows the time offset given on the inputFile element.
TEST_F(ImportFrame, ResultFileThatIsAlsoAnInputIsOneFile)
{
    const auto document = P_loadText("<inputFile path=\"./result.qdf\" id=\"file01\" timeOffset=\"1.5\"/>"
                                     "<outputFile path=\"result.qdf\" id=\"output\"/>");
    CCormalInsProject project;
    Storage_Xml::TImportFileTable files;
    ASSERT_EQ(P_importFiles(*document, project, files), "");
    ASSERT_EQ(project.F_getDataFiles().size(), 1U);
    EXPECT_EQ(files.at("file01"), files.at("output"));
    EXPECT_EQ(project.F_getResultFile(), files.at("file01"));
    // 1.5 s at 10,000,000 ticks per second gives 15,000,000.
    EXPECT_EQ(project.F_getResultFile()->F_getTimeOffset().F_getTicks(), 15000000);
}

// Runs the data-file step alone on small bodies that each hold one bad item. Apart from the second
// case the bodies have no outputFile element, yet the message expected is the one about the bad
// item.
TEST_F(ImportFrame, RefusedDataFilesNameTheItem)
{
    struct Case
    {
        const char* body;
        const char* message;
    };
    // An absent attribute and a malformed one give the same kind of message: the first two cases
    // leave out the attribute, while "1,5" and "yesterday" cannot be parsed. The decimal comma is
    // refused outright, not read as 1. Bad element text, as in "soon", names the element instead,
    // and a repeated identifier has a message of its own.
    const Case cases[] = {
        {"<inputFile id=\"a\"/>", "bad attribute value ('path') on element 'inputFile'"},
        {"<outputFile path=\"r.qdf\"/>", "bad attribute value ('id') on element 'outputFile'"},
        {"<inputFile path=\"a.qdf\" id=\"a\" timeOffset=\"1,5\"/>",
         "bad attribute value ('timeOffset') on element 'inputFile'"},
        {"<inputFile path=\"a.qdf\" id=\"a\" utcOrigin=\"yesterday\"/>",
         "bad attribute value ('utcOrigin') on element 'inputFile'"},
        {"<inputFile path=\"a.qdf\" id=\"a\"><channelOffset>1</channelOffset></inputFile>",
         "bad attribute value ('name') on element 'channelOffset'"},
        {"<inputFile path=\"a.qdf\" id=\"a\"><channelOffset name=\"X\">soon</channelOffset></inputFile>",
         "bad value for element 'channelOffset'"},
        {"<inputFile path=\"a.qdf\" id=\"a\"/><inputFile path=\"b.qdf\" id=\"a\"/>",
         "the file identifier 'a' is used twice"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.body);
        const auto document = P_loadText(c.body);
        ASSERT_TRUE(document);
        // The project and the table are new for each case. Several cases use the identifier "a",
        // so a table kept from one case could bring on the "used twice" refusal in another.
        CCormalInsProject project;
        Storage_Xml::TImportFileTable files;
        EXPECT_EQ(P_importFiles(*document, project, files), c.message);
    }
}

// The first part expects refusals that name the first item found wrong; the second part imports a
// valid `ins` element into a project that already has an INS data source.
TEST_F(ImportFrame, RefusedInsNamesTheItem)
{
    struct Case
    {
        const char* body;
        const char* message;
    };
    const char* fine = "<fineMisalignment heading=\"0\" roll=\"0\" pitch=\"0\"/>";
    // A std::string, so that the chain "<ins>" + rough + fine further down is string
    // concatenation; two plain character pointers cannot be added.
    const std::string rough = "<roughMisalignment>0</roughMisalignment>";
    // The children are reported in a fixed order: `<ins/>` lacks both misalignments, and the rough
    // one is named. A rough misalignment of 99 parses as a number and is still refused, whereas 0
    // passes. A fine misalignment needs all three angles, so a heading alone is not enough.
    const Case cases[] = {
        {"", "element 'ins' is missing"},
        {"<ins equipment=\"-3\"/>", "bad attribute value ('equipment') on element 'ins'"},
        {"<ins gyro=\"fast\"/>", "bad attribute value ('gyro') on element 'ins'"},
        {"<ins/>", "bad value for element 'roughMisalignment'"},
        {"<ins><roughMisalignment>99</roughMisalignment></ins>", "bad value for element 'roughMisalignment'"},
        {"<ins><roughMisalignment>0</roughMisalignment><fineMisalignment heading=\"0\"/></ins>",
         "bad value for element 'fineMisalignment'"},
        {"<ins><roughMisalignment>0</roughMisalignment><fineMisalignment heading=\"0\" roll=\"0\" "
         "pitch=\"0\"/><dataSource path=\"file09.IMU\"/></ins>",
         "bad value for element 'dataSource'"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.body);
        const auto document = P_loadText(c.body);
        ASSERT_TRUE(document);
        CCormalInsProject project;
        std::unique_ptr<Storage_Xml::CStorageXmlException> error;
        // The braces pass an empty file table, so the identifier in "file09.IMU" cannot be
        // resolved.
        EXPECT_FALSE(Storage_Xml::F_importIns(project, document->F_getRoot(), {}, error));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->F_getMessage(), c.message);
    }
    const auto document = P_loadText("<ins>" + rough + fine + "</ins>");
    CCormalInsProject project;
    // Gives the project a data source beforehand. The element imported next has no dataSource
    // child, which must clear the former source rather than leave it in place.
    project.F_setInsDataSource(project.F_addDataFile(m_folder + "/x.qdf"), "IMU");
    std::unique_ptr<Storage_Xml::CStorageXmlException> error;
    ASSERT_TRUE(Storage_Xml::F_importIns(project, document->F_getRoot(), {}, error));
    EXPECT_EQ(project.F_getInsDataSource(), nullptr);
}

// The mount import is all or nothing: after a refusal the project must still hold the very mount
// object it had before the call.
TEST_F(ImportFrame, RefusedMountKeepsTheFormerMount)
{
    const char* arms =
        "<bodyLeverArm xv1=\"1\" xv2=\"2\" xv3=\"3\"/><vehicleLeverArm xv1=\"1\" xv2=\"2\" xv3=\"3\"/>";
    struct Case
    {
        std::string body;
        const char* message;
    };
    // Both lever arms are required, the body one being reported first. A misalignment may be left
    // out, since the last case has none and is refused for its dataSource, but one that is present
    // must be complete. The file table passed below is empty, so "file07.M" has nothing to refer
    // to.
    const Case cases[] = {
        {"", "bad value for element 'bodyLeverArm'"},
        {"<bodyLeverArm xv1=\"1\" xv2=\"2\" xv3=\"3\"/>", "bad value for element 'vehicleLeverArm'"},
        {std::string(arms) + "<vehicleMisalignment heading=\"1\"/>",
         "bad value for element 'vehicleMisalignment'"},
        {std::string(arms) + "<dataSource path=\"file07.M\"/>", "bad value for element 'dataSource'"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.body);
        const auto document = P_loadText("<gyroStabilizedMount>" + c.body + "</gyroStabilizedMount>");
        CCormalInsProject project;
        // The pointer is remembered as it is, null or not, so the comparison holds whether or not
        // a new project starts with a mount.
        const auto* former = project.F_getGyroStabilizedMount();
        std::unique_ptr<Storage_Xml::CStorageXmlException> error;
        EXPECT_FALSE(Storage_Xml::F_importGyroStabilizedMount(
            project, document->F_getRoot().F_getFirstChild("gyroStabilizedMount"), {}, error));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->F_getMessage(), c.message);
        EXPECT_EQ(project.F_getGyroStabilizedMount(), former);
    }
}

// An absent utcOrigin is accepted and leaves the origin invalid; one that is present but malformed
// is refused.
TEST_F(ImportFrame, UtcOriginOfTheRoot)
{
    CCormalInsProject project;
    std::unique_ptr<Storage_Xml::CStorageXmlException> error;
    auto document = P_loadText("");
    ASSERT_TRUE(Storage_Xml::F_importUtcOrigin(project, document->F_getRoot(), error));
    EXPECT_FALSE(project.F_getTimeReference().F_getOrigin().F_isValid());

    // The attribute has to stand on the root element, which P_loadText writes without attributes,
    // so this file is written by hand.
    const std::string path = m_folder + "/bad.xml";
    std::ofstream(path) << "<pelkorInsParameters utcOrigin=\"2024-13-01T00:00:00\"/>";
    document = P_load(path);
    EXPECT_FALSE(Storage_Xml::F_importUtcOrigin(project, document->F_getRoot(), error));
    ASSERT_TRUE(error);
    // Month 13 does not exist. This message quotes the offending value, whereas the one for a bad
    // utcOrigin on an inputFile names the attribute alone.
    EXPECT_EQ(error->F_getMessage(),
              "bad attribute value ('utcOrigin'=\"2024-13-01T00:00:00\") on element 'pelkorInsParameters'");
}

// A path is an identifier, optionally followed by a dot and a label. It is cut at the first dot:
// "file01.GPS.1" gives file01 and "GPS.1", while "file01" and "file01." both give an empty label.
// It fails when the part before the dot is empty (".file01.X", "..."), when the identifier is not
// in the table (file02) and when the attribute is absent.
TEST_F(ImportFrame, DataSourcePathsKeepDotsOfTheChannelLabel)
{
    const auto document =
        P_loadText("<s path=\"file01.GPS.1\"/><s path=\"file01\"/><s path=\".file01.X\"/><s path=\"...\"/>"
                   "<s path=\"file02.X\"/><s/><s path=\"file01.\"/>");
    const Business_Processing::CProcessingTimeReference reference;
    CQdfDataFile file("a.qdf", Tools_DateTime::CDateTimeSpan(0), reference);
    const Storage_Xml::TImportFileTable files{{"file01", &file}};
    struct Expected
    {
        bool resolved;
        const char* label;
    };
    // Runs parallel to the `s` elements above, in document order.
    const Expected expected[] = {{true, "GPS.1"}, {true, ""},  {false, ""}, {false, ""},
                                 {false, ""},     {false, ""}, {true, ""}};
    const auto elements = document->F_getRoot().F_getChildren("s");
    // The loop indexes both sequences with one counter, so their lengths must agree before it
    // starts.
    ASSERT_EQ(elements.size(), std::size(expected));
    for (std::size_t index = 0; index < elements.size(); ++index)
    {
        SCOPED_TRACE(index);
        CQdfDataFile* found = nullptr;
        // A marker no path above could yield: finding it again after a failure shows that the
        // output was not written.
        std::string label = "untouched";
        EXPECT_EQ(Storage_Xml::F_resolveDataSourcePath(elements[index], files, found, label),
                  expected[index].resolved);
        if (expected[index].resolved)
        {
            EXPECT_EQ(found, &file);
            EXPECT_EQ(label, expected[index].label);
        }
        else
            EXPECT_EQ(label, "untouched");
    }
}

// The readers change their target when all attributes parse and otherwise leave it as it was, so a
// caller does not end up with a mix of old and new values.
TEST_F(ImportFrame, ThreeValuesAndPeriodsAreSetOnlyWhenAllParse)
{
    const auto document = P_loadText("<a xv1=\"1\" xv2=\"-2.5\" xv3=\"3\"/><a xv1=\"1\" xv3=\"3\"/>"
                                     "<p from=\"0.25\"/><p from=\"x\" to=\"2\"/>");
    const auto arms = document->F_getRoot().F_getChildren("a");
    // One CMisalignment serves as target for the lever-arm, angle and xs readers alike; what
    // differs between them is the attributes they look for.
    Business_Installation::CMisalignment values;
    ASSERT_TRUE(Storage_Xml::F_readLeverArmAttributes(arms[0], values));
    EXPECT_EQ(values.F_getValue(1).F_getValue(), -2.5);
    WriterProjects::setThree(values, 7, 8, 9);
    // The second `a` element lacks xv2. Its xv1="1" is readable, yet the first value must stay 7,
    // which shows that nothing is stored before all three are known.
    EXPECT_FALSE(Storage_Xml::F_readLeverArmAttributes(arms[1], values));
    EXPECT_EQ(values.F_getValue(0).F_getValue(), 7);
    // The element is complete for a lever arm but has no heading, roll or pitch, so the angle
    // reader refuses it. The next line expects a null element to be refused in the same quiet way.
    EXPECT_FALSE(Storage_Xml::F_readAngleAttributes(arms[0], values));
    EXPECT_FALSE(Storage_Xml::F_readXsAttributes(Platform::CXmlElement(), values));

    const auto periods = document->F_getRoot().F_getChildren("p");
    Business_Processing::CUserProcessingPeriod period;
    ASSERT_TRUE(Storage_Xml::F_readPeriodAttributes(periods[0], period));
    // 0.25 s is 2,500,000 ticks. The element has no `to`, which is accepted and leaves that end
    // undefined.
    EXPECT_EQ(period.F_getFrom().F_getValue().F_getElapsedTime().F_getTicks(), 2500000);
    EXPECT_TRUE(period.F_getTo().F_getValue().F_isUndefined());
    // Here `to` is readable but `from` is not, so the whole element is refused and the earlier
    // start must remain.
    EXPECT_FALSE(Storage_Xml::F_readPeriodAttributes(periods[1], period));
    EXPECT_EQ(period.F_getFrom().F_getValue().F_getElapsedTime().F_getTicks(), 2500000);
}

} // namespace
