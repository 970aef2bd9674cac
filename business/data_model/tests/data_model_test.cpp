/*
 * Checks the layers, groups, measures and enumerations that a CDataModel builds from QDF files,
 * with and without a description file. The fixture points the process-wide description path into a
 * temporary folder; a test may write XML there, writes a small QDF file, adds it to the model and
 * inspects the resulting tree. The order matters: the description has to be in place before the
 * model's first F_addDataFile, because later edits are seen only by a new model. The enumeration
 * test at the end needs no files and works on CDataEnumDef objects directly.
 */
#include "business/data_model/data_enum_def.h"
#include "business/data_model/data_group.h"
#include "business/data_model/data_layer.h"
#include "business/data_model/data_measure_def.h"
#include "business/data_model/data_model.h"
#include "business/data_model/data_model_description.h"
#include "business/project/qdf_data_file.h"
#include "business/tests/qdf_fixture.h"
#include "business/time/processing_time_reference.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Business_DataModel::CDataEnumDef;
using Business_DataModel::CDataGroup;
using Business_DataModel::CDataLayer;
using Business_DataModel::CDataMeasureDef;
using Business_DataModel::CDataModel;
using Business_DataModel::CDataModelDescription;
using Business_Processing::CQdfDataFile;
using Storage_Qdf::CQdfFieldDef;
using namespace QdfFixture;

// Packet id 3, version 3, the pair the sample description is matched against. The order of the
// fields counts: tests expect gpsMode at index 3 and latitude at index 4, counted from zero, so a
// field inserted before them breaks those checks.
const _S_packetDef s_gpsV3{
    3,
    3,
    {{"date", CQdfFieldDef::typeDate, 1, 0, "Date of validity, count of 100ns ticks"},
     {"latency", CQdfFieldDef::typeFloat, 1, 20, "Processing latency (in real-time), second"},
     {"rejection", CQdfFieldDef::typeByte, 1, 22, "Instruction given by the user"},
     {"gpsMode", CQdfFieldDef::typeByte, 1, 22, "GPS Quality indicator"},
     {"latitude", CQdfFieldDef::typeDouble, 1, 1, "Latitude of antenna, decimal degree"},
     {"longitude", CQdfFieldDef::typeDouble, 1, 2, "Longitude of antenna, decimal degree"},
     {"altitude", CQdfFieldDef::typeFloat, 1, 13, "Altitude, meter"},
     {"northingSd", CQdfFieldDef::typeFloat, 1, 3, "Standard deviation on latitude, meter"},
     {"eastingSd", CQdfFieldDef::typeFloat, 1, 3, "Standard deviation on longitude, meter"},
     {"altitudeSd", CQdfFieldDef::typeFloat, 1, 15, "Standard deviation on altitude, meter"},
     {"northingEastingCv", CQdfFieldDef::typeFloat, 1, 4, "Crossvariance, meter2"},
     {"geoidalSep", CQdfFieldDef::typeFloat, 1, 13, "Geoidal separation, meter"}}};

// A small kind of our own for the description rules.
const _S_packetDef s_status{200,
                            1,
                            {{"date", CQdfFieldDef::typeDate, 1, 0, "Date, ticks"},
                             {"state", CQdfFieldDef::typeDword, 1, 22, "State word"},
                             {"speed", CQdfFieldDef::typeFloat, 1, 5, "Speed, meters/second"}}};

// Serves the naming of result channels, which looks at the packet id 90; the fields play no part
// there.
const _S_packetDef s_navigation{90,
                                2,
                                {{"date", CQdfFieldDef::typeDate, 1, 0, "Date, ticks"},
                                 {"latitude", CQdfFieldDef::typeDouble, 1, 1, "Latitude, decimal degree"}}};

// Goes up two folders and down into "data": from business/tests/data it reaches business, then
// business/data/dataModel.xml.
std::string F_sampleDescriptionPath()
{
    // business/data, beside the tests' folder (tests/data itself may not exist).
    return (std::filesystem::path(TEST_DATA_DIR).parent_path().parent_path() / "data" / "dataModel.xml")
        .string();
}

// A description holding only the given packetDefinition and layer elements.
std::string F_description(const std::string& content)
{
    // The root has to be "dataModel"; with another root the content is ignored and the layers stay
    // plain.
    return "<?xml version=\"1.0\"?>\n<dataModel>\n" + content + "\n</dataModel>\n";
}

// Gives each test an empty folder, a description path inside it and a fresh model. The path is
// static state of CDataModelDescription, so it is set before the test and put back afterwards.
class DataModel : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Only the path is set; no file is created, so a test that writes no description runs
        // without one.
        m_descriptionPath = m_dir.F_path("dataModel.xml");
        CDataModelDescription::P_setFilePath(m_descriptionPath);
    }
    void TearDown() override
    {
        m_model.reset();
        // An empty path restores the default, so tests that run later in the same process do not
        // look into this folder.
        CDataModelDescription::P_setFilePath(std::string());
    }

    // A data file of the project over a new QDF file with those definitions and channels.
    CQdfDataFile& F_dataFile(const std::string& name, const std::vector<_S_packetDef>& defs,
                             const std::vector<_S_channel>& channels)
    {
        const std::string path = m_dir.F_path(name);
        EXPECT_TRUE(F_writeQdf(path, defs, channels));
        // The vector holds pointers, so the returned reference stays valid when more files are
        // added and the vector grows. That is needed because the model's lookups identify a file
        // by its address.
        m_files.push_back(std::make_unique<CQdfDataFile>(path, Tools_DateTime::CDateTimeSpan(), m_reference));
        return *m_files.back();
    }

    // Replaces the whole description. Call it before the model's first F_addDataFile, or create a
    // new model afterwards; a model already in use keeps presenting the old content.
    void P_writeDescription(const std::string& content)
    {
        P_writeText(m_descriptionPath, F_description(content));
    }

    // Lists the direct children only: a group appears as one name, and the measures inside it do
    // not appear.
    static std::vector<std::string> F_childNames(const CDataLayer& layer)
    {
        std::vector<std::string> names;
        for (const auto& child : layer.F_getChildren())
            names.push_back(child->F_getName());
        return names;
    }

    CTempDir m_dir;
    std::string m_descriptionPath;
    // Handed to each data file, so it is declared before m_files and is destroyed after them.
    Business_Processing::CProcessingTimeReference m_reference;
    std::vector<std::unique_ptr<CQdfDataFile>> m_files;
    // Declared last and therefore destroyed first, while the data files its layers were built from
    // still exist.
    std::unique_ptr<CDataModel> m_model = std::make_unique<CDataModel>();
};

TEST_F(DataModel, WithoutDescriptionFileEveryChannelIsPlain)
{
    // Two packet kinds in one file, so the layers have to pick the right definition by packet id.
    CQdfDataFile& file = F_dataFile("gps.qdf", {s_gpsV3, s_status},
                                    {{1, "GPS1", "Antenna 1", 3}, {2, "STATE", "Status", 200}});
    ASSERT_TRUE(m_model->F_addDataFile(file));
    // One layer for each channel, in the order of the channels; the indexes below depend on it.
    ASSERT_EQ(m_model->F_getLayers().size(), 2u);

    const CDataLayer& gps = *m_model->F_getLayers()[0];
    EXPECT_EQ(gps.F_getName(), "GPS1");
    EXPECT_EQ(gps.F_getDisplayName(), "GPS1");
    EXPECT_EQ(gps.F_getDescription(), "Antenna 1");
    EXPECT_EQ(gps.F_getPacketId(), 3);
    EXPECT_EQ(gps.F_getPacketVersion(), 3u);
    EXPECT_EQ(F_childNames(gps).size(), s_gpsV3.fields.size());
    for (std::size_t i = 0; i < s_gpsV3.fields.size(); ++i)
    {
        // The cast yields null for a group or an enumeration, so the assertion also proves that a
        // plain layer holds nothing but measures, one for each packet field and in the same order.
        const auto* measure = dynamic_cast<const CDataMeasureDef*>(gps.F_getChildren()[i].get());
        ASSERT_NE(measure, nullptr);
        EXPECT_EQ(measure->F_getName(), s_gpsV3.fields[i].name);
        EXPECT_EQ(measure->F_getPacketFieldName(), s_gpsV3.fields[i].name);
        EXPECT_EQ(measure->F_getPacketFieldIndex(), i);
        EXPECT_EQ(measure->F_getDescription(), s_gpsV3.fields[i].description);
        EXPECT_EQ(measure->F_getNature(), s_gpsV3.fields[i].nature);
    }
    EXPECT_EQ(gps.F_getMeasures().size(), s_gpsV3.fields.size());
    // The lookup returns the very object in the layer's list, not an equal one, hence the
    // comparison of pointers.
    EXPECT_EQ(m_model->F_findMeasure(&file, "GPS1", "latitude"), gps.F_getMeasures()[4]);
    EXPECT_EQ(m_model->F_findMeasure(&file, "GPS2", "latitude"), nullptr);
    EXPECT_EQ(m_model->F_findLayer(&file, "STATE"), m_model->F_getLayers()[1].get());
}

TEST_F(DataModel, UnreadableDataFileGivesNoLayer)
{
    // No file of this name was written, so opening it fails; the model has to refuse it without
    // leaving a half-built layer behind.
    CQdfDataFile missing(m_dir.F_path("none.qdf"), Tools_DateTime::CDateTimeSpan(), m_reference);
    EXPECT_FALSE(m_model->F_addDataFile(missing));
    EXPECT_TRUE(m_model->F_getLayers().empty());
}

TEST_F(DataModel, SampleDescriptionGroupsFieldsAndNamesLiterals)
{
    // Replaces the path chosen by SetUp, and has to come before the file is added.
    CDataModelDescription::P_setFilePath(F_sampleDescriptionPath());
    CQdfDataFile& file = F_dataFile("gps.qdf", {s_gpsV3}, {{1, "GPS1", "Antenna 1", 3}});
    ASSERT_TRUE(m_model->F_addDataFile(file));
    const CDataLayer& layer = *m_model->F_getLayers()[0];
    // A described layer shows only what the description makes visible: "date" is a packet field
    // but is absent here, and the latitude is found inside "position" further down.
    EXPECT_EQ(F_childNames(layer),
              (std::vector<std::string>{"latency", "rejection", "gpsQuality", "position", "positionSd"}));

    // An enumeration is found by its packet field and its own name together, here gpsMode and
    // gpsQuality, because it covers a range of bits of the field and need not share the field's
    // name.
    CDataEnumDef* quality = m_model->F_findEnum(&file, "GPS1", "gpsMode", "gpsQuality");
    ASSERT_NE(quality, nullptr);
    EXPECT_EQ(quality->F_getPacketFieldIndex(), 3);
    // Eight bits, the whole of the byte field gpsMode.
    EXPECT_EQ(quality->F_getSize(), 8);
    EXPECT_EQ(quality->F_getDisplayLabel(), "GPS quality");
    ASSERT_NE(quality->F_getLiteral(4), nullptr);
    EXPECT_EQ(quality->F_getLiteral(4)->F_getDisplayLabel(), "RTK fixed");
    // The index is a position in the list of literals, not the value; here the two happen to be
    // equal. The other enumeration test has value 3 at index 1.
    EXPECT_EQ(quality->F_getLiteralIndex(4), 4);
    // A value without a literal gives null rather than the "otherwise" literal, so a caller has to
    // ask for that one separately.
    EXPECT_EQ(quality->F_getLiteral(42), nullptr);
    ASSERT_NE(quality->F_getOtherwise(), nullptr);
    EXPECT_EQ(quality->F_getOtherwise()->F_getName(), "other");
    EXPECT_EQ(quality->F_getOtherwiseIndex(), 9);

    // The walk enters groups depth first.
    CDataMeasureDef* latitude = m_model->F_findMeasure(&file, "GPS1", "latitude");
    ASSERT_NE(latitude, nullptr);
    ASSERT_NE(latitude->F_getParent(), nullptr);
    EXPECT_EQ(latitude->F_getParent()->F_getName(), "position");
    // The measure sits in a group, yet it still leads to the layer that holds the group.
    EXPECT_EQ(latitude->F_getLayer(), &layer);
    EXPECT_EQ(latitude->F_getPacketFieldIndex(), 4);
    // The nature is not a matter of presentation: it equals the one in the packet definition.
    EXPECT_EQ(latitude->F_getNature(), 1);
    EXPECT_EQ(latitude->F_getDescription(), "Latitude"); // no description element: the display label
    EXPECT_EQ(layer.F_findFieldDef("latitude"), latitude);
}

TEST_F(DataModel, SampleDescriptionMatchesTheVersionToo)
{
    CDataModelDescription::P_setFilePath(F_sampleDescriptionPath());
    _S_packetDef olderGps = s_gpsV3;
    // Same id and same fields, another version: no "packetDefinition" element matches, so all
    // twelve fields appear as in a layer without a description.
    olderGps.version = 7;
    CQdfDataFile& file = F_dataFile("gps.qdf", {olderGps}, {{1, "GPS1", "Antenna 1", 3}});
    ASSERT_TRUE(m_model->F_addDataFile(file));
    EXPECT_EQ(F_childNames(*m_model->F_getLayers()[0]).size(), s_gpsV3.fields.size()); // plain
}

TEST_F(DataModel, DescriptionRulesDecideBetweenDescribedAndPlain)
{
    // A valid element reused in several cases, so that a failure comes from what surrounds it and
    // not from the field itself.
    const std::string visibleSpeed = R"(<field name="speed" visible="yes" displayLabel="Speed"/>)";
    struct Case
    {
        const char* name;
        std::string content;
        std::vector<std::string> children; // empty: plain layer expected
    };
    // An element is visible with "yes", "1" or "ON"; "false", "maybe" or a missing attribute hides
    // it, and a hidden element is not checked further. One visible element that cannot be built
    // discards the whole description, and the layer falls back to its three plain fields. The
    // literals may repeat a value within themselves, but value 1 listed under both "a" and "b" is
    // ambiguous and fails. The size 65536 is the first number that 16 bits cannot hold.
    const Case cases[] = {
        {"invisible elements are skipped",
         R"(<field name="state" visible="false" displayLabel="State"/><field name="date" displayLabel="Date"/>
            <field name="speed" visible="maybe" displayLabel="x"/><other/>)" +
             visibleSpeed,
         {"speed"}},
        {"visible group without display label fails",
         R"(<group name="g" visible="yes">)" + visibleSpeed + "</group>",
         {}},
        {"unknown field fails", R"(<field name="nope" visible="yes" displayLabel="Nope"/>)", {}},
        {"two literals with one value fail",
         R"(<enum name="mode" visible="1" displayLabel="Mode" field="state" size="4" startBit="0">
              <literal name="a" displayLabel="A"><value>1</value></literal>
              <literal name="b" displayLabel="B"><value>2</value><value>1</value></literal></enum>)",
         {}},
        {"a literal may list a value twice or none",
         R"(<enum name="mode" visible="ON" displayLabel="Mode" field="state" size="4" startBit="0">
              <literal name="a" displayLabel="A"><value>1</value><value>1</value></literal>
              <literal name="b" displayLabel="B"/></enum>)",
         {"mode"}},
        {"a value that is not a number fails",
         R"(<enum name="mode" visible="yes" displayLabel="Mode" field="state" size="4" startBit="0">
              <literal name="a" displayLabel="A"><value>-1</value></literal></enum>)",
         {}},
        {"a size above 16 bits fails",
         R"(<enum name="mode" visible="yes" displayLabel="Mode" field="state" size="65536" startBit="0"/>)",
         {}},
        {"nested groups",
         R"(<group name="outer" visible="yes" displayLabel="Outer"><group name="inner" visible="yes"
              displayLabel="Inner">)" +
             visibleSpeed + R"(</group></group>)",
         {"outer"}},
    };
    for (const Case& c : cases)
    {
        // Id and version are those of s_status; with any other pair the definition would not be
        // selected and the failing cases would pass for the wrong reason.
        P_writeDescription(R"(<packetDefinition packetId="200" version="1">)" + c.content +
                           "</packetDefinition>");
        m_model = std::make_unique<CDataModel>(); // the description is read again
        CQdfDataFile& file = F_dataFile("status.qdf", {s_status}, {{1, "STATE", "Status", 200}});
        // A description that cannot be used is no reason to refuse the data file, so adding
        // succeeds in the failing cases too.
        ASSERT_TRUE(m_model->F_addDataFile(file)) << c.name;
        const std::vector<std::string> children = F_childNames(*m_model->F_getLayers()[0]);
        if (c.children.empty())
            EXPECT_EQ(children, (std::vector<std::string>{"date", "state", "speed"})) << c.name;
        else
            EXPECT_EQ(children, c.children) << c.name;
    }
}

TEST_F(DataModel, EnumWithoutOtherwiseKeepsIndexMinusOne)
{
    // Two bits from bit 3 hold the values 0 to 3; value 2 is left without a literal, and there is
    // no "otherwise" element. The group holds two grouping measures, one marked "true" and one
    // "yes".
    P_writeDescription(R"(<packetDefinition packetId="200" version="1">
        <enum name="mode" visible="yes" displayLabel="Mode" field="state" size="2" startBit="3">
          <description>Operating mode</description>
          <literal name="off" displayLabel="Off"><value>0</value></literal>
          <literal name="on" displayLabel="On"><value>1</value><value>3</value></literal>
        </enum>
        <group name="g" visible="yes" displayLabel="Group">
          <field name="speed" visible="yes" displayLabel="Speed" grouping="true"/>
          <field name="state" visible="yes" displayLabel="State" grouping="yes"/>
        </group></packetDefinition>)");
    CQdfDataFile& file = F_dataFile("status.qdf", {s_status}, {{1, "STATE", "Status", 200}});
    ASSERT_TRUE(m_model->F_addDataFile(file));
    CDataEnumDef* mode = m_model->F_findEnum(&file, "STATE", "state", "mode");
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->F_getDescription(), "Operating mode");
    EXPECT_EQ(mode->F_getStartBit(), 3);
    EXPECT_EQ(mode->F_getOtherwise(), nullptr);
    EXPECT_EQ(mode->F_getOtherwiseIndex(), -1);
    // "on" lists the values 1 and 3, and both lead to its position 1.
    EXPECT_EQ(mode->F_getLiteralIndex(3), 1);
    // The field exists, but the enumeration's name has to match as well.
    EXPECT_EQ(m_model->F_findEnum(&file, "STATE", "state", "other"), nullptr);

    CDataLayer& layer = *m_model->F_getLayers()[0];
    // The layer's list includes measures nested in a group, in the order of the description.
    ASSERT_EQ(layer.F_getGroupingMeasures().size(), 2u);
    EXPECT_EQ(layer.F_getGroupingMeasures()[0]->F_getName(), "speed");

    // A removed group takes its measures out of the layer's lists.
    const auto* group = dynamic_cast<const CDataGroup*>(layer.F_getChildren()[1].get());
    ASSERT_NE(group, nullptr);
    const CDataMeasureDef* speed = m_model->F_findMeasure(&file, "STATE", "speed");
    EXPECT_FALSE(layer.F_removeChild(nullptr));
    // The speed is a child of the group, not of the layer, so the removal has to search the groups
    // as well and update the layer's lists.
    EXPECT_TRUE(layer.F_removeChild(speed));
    EXPECT_EQ(layer.F_getGroupingMeasures().size(), 1u);
    EXPECT_TRUE(layer.F_removeChild(group));
    // Removing the group takes the state measure with it. The enumeration stays as the one
    // remaining child, and it does not count as a measure.
    EXPECT_TRUE(layer.F_getMeasures().empty());
    EXPECT_TRUE(layer.F_getGroupingMeasures().empty());
    EXPECT_EQ(layer.F_getChildren().size(), 1u);
}

TEST_F(DataModel, LayerElementIsMatchedByComparingTheNameInCode)
{
    // An element applies when both name and packet id agree: "PLAIN" under 201 must not win over
    // the one under 200.
    P_writeDescription(
        R"(<layer name="it's" packetId="200" displayName="Quoted"><description>Q</description></layer>
        <layer name="PLAIN" packetId="200" displayName="Plain channel"/>
        <layer name="PLAIN" packetId="201" displayName="Other kind"/>)");
    // The second name contains quotes and an "or", which would change the meaning of a query built
    // from it. Compared as plain text it equals no element, so the channel keeps its own name. The
    // fourth differs from "PLAIN" only in case and must not match either.
    CQdfDataFile& file = F_dataFile("names.qdf", {s_status},
                                    {{1, "it's", "quoted", 200},
                                     {2, "x' or '1'='1", "crafted", 200},
                                     {3, "PLAIN", "plain", 200},
                                     {4, "plain", "other case", 200}});
    ASSERT_TRUE(m_model->F_addDataFile(file));
    const auto& layers = m_model->F_getLayers();
    ASSERT_EQ(layers.size(), 4u);
    EXPECT_EQ(layers[0]->F_getDisplayName(), "Quoted");
    EXPECT_EQ(layers[0]->F_getDescription(), "Q");
    EXPECT_EQ(layers[1]->F_getDisplayName(), "x' or '1'='1");
    EXPECT_EQ(layers[1]->F_getDescription(), "crafted");
    EXPECT_EQ(layers[2]->F_getDisplayName(), "Plain channel");
    EXPECT_EQ(layers[2]->F_getDescription(), "plain"); // no description element
    EXPECT_EQ(layers[3]->F_getDisplayName(), "plain");
}

TEST_F(DataModel, ResultChannelsAreNamedAfterTheirSensor)
{
    // No description is written here, so the display names come from the suffix and the packet id
    // alone.
    const _S_packetDef speed{91, 1, {{"date", CQdfFieldDef::typeDate, 1, 0, "Date"}}};
    const _S_packetDef status{97, 1, {{"date", CQdfFieldDef::typeDate, 1, 0, "Date"}}};
    const _S_packetDef calibration{110, 1, {{"date", CQdfFieldDef::typeDate, 1, 0, "Date"}}};
    CQdfDataFile& file = F_dataFile("result.qdf", {s_navigation, speed, status, calibration, s_status},
                                    {{1, "GPS1-nav", "", 90},
                                     {2, "GPS1-NAV", "", 90},
                                     {3, "DVL-spd", "", 91},
                                     {4, "USBL-sst", "", 97},
                                     {5, "DVL-cal", "", 110},
                                     {6, "GPS1-nav", "", 200}});
    ASSERT_TRUE(m_model->F_addDataFile(file));
    std::vector<std::string> names;
    for (const auto& layer : m_model->F_getLayers())
        names.push_back(layer->F_getDisplayName());
    // Suffix and packet id have to agree: "DVL-cal" with id 110 loses "-cal" and becomes
    // "Calibration of sensor 'DVL'". "GPS1-NAV" fails on case and the last channel on its id 200,
    // so both keep their channel names.
    EXPECT_EQ(names, (std::vector<std::string>{"Navigation at 'GPS1'", "GPS1-NAV", "Speed at 'DVL'",
                                               "Sensor status for 'USBL'", "Calibration of sensor 'DVL'",
                                               "GPS1-nav"}));
}

TEST_F(DataModel, ReloadAddsAndRemovesLayers)
{
    const std::string path = m_dir.F_path("grow.qdf");
    ASSERT_TRUE(F_writeQdf(path, {s_gpsV3, s_status}, {{1, "GPS1", "", 3}, {2, "STATE", "", 200}}));
    CQdfDataFile file(path, Tools_DateTime::CDateTimeSpan(), m_reference);
    // The model is given this copy and not the fixture's object, so the lookups below use the
    // address of the copy.
    CQdfDataFile other(F_dataFile("other.qdf", {s_status}, {{1, "STATE", "", 200}}));
    ASSERT_TRUE(m_model->F_addDataFile(file));
    ASSERT_TRUE(m_model->F_addDataFile(other));
    // Kept to show later that a reload updates the existing layer instead of replacing it.
    const CDataLayer* gps = m_model->F_findLayer(&file, "GPS1");

    EXPECT_FALSE(m_model->F_reloadDataFile(file)); // unchanged on disk

    // STATE goes, GPS1 moves to channel id 5, GPS2 arrives.
    ASSERT_TRUE(F_writeQdf(path, {s_gpsV3}, {{4, "GPS2", "", 3}, {5, "GPS1", "", 3}}));
    EXPECT_TRUE(m_model->F_reloadDataFile(file));
    // The channel is recognised by name although its id went from 1 to 5, so pointers to its layer
    // stay good across a reload.
    EXPECT_EQ(m_model->F_findLayer(&file, "GPS1"), gps);
    EXPECT_EQ(gps->F_getChannelId(), 5);
    EXPECT_EQ(m_model->F_findLayer(&file, "STATE"), nullptr);
    ASSERT_NE(m_model->F_findLayer(&file, "GPS2"), nullptr);
    EXPECT_EQ(m_model->F_findLayer(&file, "GPS2")->F_getChannelId(), 4);
    // The other file also has a "STATE" channel; a lookup goes by file and name, and the reload
    // touches only its own file's layers.
    EXPECT_NE(m_model->F_findLayer(&other, "STATE"), nullptr);

    // A file that can no longer be read loses all its layers.
    std::filesystem::remove(path);
    // The result reports a change in the layers, not a successful read: true here because layers
    // were lost, false on the next call because none were left to lose.
    EXPECT_TRUE(m_model->F_reloadDataFile(file));
    EXPECT_EQ(m_model->F_getLayers().size(), 1u);
    EXPECT_FALSE(m_model->F_reloadDataFile(file));

    m_model->P_removeDataFile(&other);
    EXPECT_TRUE(m_model->F_getLayers().empty());
}

TEST_F(DataModel, MarksAndDescriptionLifetime)
{
    P_writeDescription(R"(<layer name="STATE" packetId="200" displayName="First"/>)");
    CQdfDataFile& file = F_dataFile("status.qdf", {s_status}, {{1, "STATE", "", 200}});
    ASSERT_TRUE(m_model->F_addDataFile(file));
    EXPECT_FALSE(m_model->F_isFileMarked(&file));
    // Marking a channel that has no layer does nothing; a file counts as marked once one of its
    // layers is.
    m_model->P_markLayer(&file, "OTHER");
    EXPECT_FALSE(m_model->F_isFileMarked(&file));
    m_model->P_markLayer(&file, "STATE");
    EXPECT_TRUE(m_model->F_isFileMarked(&file));

    // An edited description counts only for the next data model.
    P_writeDescription(R"(<layer name="STATE" packetId="200" displayName="Second"/>)");
    CQdfDataFile& again = F_dataFile("again.qdf", {s_status}, {{1, "STATE", "", 200}});
    ASSERT_TRUE(m_model->F_addDataFile(again));
    EXPECT_EQ(m_model->F_findLayer(&again, "STATE")->F_getDisplayName(), "First");
    // Replacing the model ends the use of the old description, and the next file added makes it
    // read the edited one.
    m_model = std::make_unique<CDataModel>();
    ASSERT_TRUE(m_model->F_addDataFile(again));
    EXPECT_EQ(m_model->F_findLayer(&again, "STATE")->F_getDisplayName(), "Second");
}

TEST_F(DataModel, AWrongRootOrBrokenFileGivesPlainLayers)
{
    // The first text is well-formed but has another root, the second breaks off inside a tag. Both
    // are written without F_description, which would supply the proper root.
    for (const std::string& text :
         {std::string("<other><layer name=\"STATE\" packetId=\"200\" displayName=\"X\"/></other>"),
          std::string("<dataModel><layer name=\"STATE\"")})
    {
        P_writeText(m_descriptionPath, text);
        m_model = std::make_unique<CDataModel>();
        CQdfDataFile& file = F_dataFile("status.qdf", {s_status}, {{1, "STATE", "", 200}});
        ASSERT_TRUE(m_model->F_addDataFile(file));
        EXPECT_EQ(m_model->F_getLayers()[0]->F_getDisplayName(), "STATE");
    }
}

TEST(DataEnumDef, ValuesMapToLiteralsOfTheList)
{
    // Built without a parent or a layer, which is enough for the mapping of values; four bits from
    // bit 0 give the range 0 to 15.
    CDataEnumDef enumeration(nullptr, nullptr, "state", 1, "mode", "Mode", 4, 0);
    auto* a = enumeration.F_addLiteral("a", "A");
    auto* b = enumeration.F_addLiteral("b", "B");
    CDataEnumDef other(nullptr, nullptr, "state", 1, "other", "", 4, 0);
    // Belongs to another enumeration, so the first one must refuse it both for a value and as
    // "otherwise".
    auto* foreign = other.F_addLiteral("x", "");
    EXPECT_EQ(a->F_getDisplayLabel(), "a");
    EXPECT_TRUE(enumeration.F_addValue(5, b));
    EXPECT_TRUE(enumeration.F_addValue(2, a));
    // Repeating a pair is harmless, but the next line shows that a value already taken cannot move
    // to another literal.
    EXPECT_TRUE(enumeration.F_addValue(5, b));
    EXPECT_FALSE(enumeration.F_addValue(5, a));
    EXPECT_FALSE(enumeration.F_addValue(7, foreign));
    // The index follows the order in which the literals were added, not the order of the values: b
    // came second, so 5 gives 1.
    EXPECT_EQ(enumeration.F_getLiteralIndex(5), 1);
    EXPECT_EQ(enumeration.F_getLiteralIndex(2), 0);
    enumeration.P_setOtherwise(foreign);
    // A refused literal leaves the index at -1, the same as when none was set.
    EXPECT_EQ(enumeration.F_getOtherwiseIndex(), -1);
    enumeration.P_setOtherwise(b);
    EXPECT_EQ(enumeration.F_getOtherwise(), b);
    EXPECT_EQ(enumeration.F_getOtherwiseIndex(), 1);
}

} // namespace
