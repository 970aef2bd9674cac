/*
 * Checks the step that turns parsed project entries into processing parameters, without any XML.
 * The tests build entries by hand with the small value helpers, call F_convert with the fixture's
 * context, and read the outcome from the parameters that the context owns or from its refusal
 * text. Conversions in one test share that context, so their order matters: a GPS fed by the GNSS
 * engine is refused until a GNSS processing entry has been converted. Tests that need an empty
 * start in between create the parameters again.
 */
#include "parameters/adaptor_library.h"
#include "parameters/depth_sensor.h"
#include "parameters/dvl.h"
#include "parameters/gps.h"
#include "storage_xml/project/cormal_ins_project_file.h"
#include "storage_xml/project/project_conversions.h"
#include "storage_xml/project/tests/project_loader_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace Storage_Xml;

// Builds a value that was read successfully. Text and number are independent here, as in "1.5 %"
// with 0.015: nothing is parsed, so the caller must give a number that fits the text.
TAdaptedValue typed(const std::string& text, double value)
{
    TAdaptedValue result;
    result.m_value = Business_UserInterface_Text::CNumericalInput<double>(text, value);
    result.m_present = true;
    return result;
}

// Builds a value that is present but has no number, as after a text that could not be read. Being
// present is what makes it an error rather than an omitted attribute.
TAdaptedValue unreadable(const std::string& text)
{
    TAdaptedValue result;
    result.m_value = Business_UserInterface_Text::CNumericalInput<double>(text);
    result.m_present = true;
    return result;
}

// The texts come from std::to_string and so have six decimals, 0.1 giving "0.100000"; the numbers
// beside them are not rounded.
_S_threeValues three(double first, double second, double third)
{
    _S_threeValues values;
    values.m_first = typed(std::to_string(first), first);
    values.m_second = typed(std::to_string(second), second);
    values.m_third = typed(std::to_string(third), third);
    values.m_present = true;
    return values;
}

TTextValue text(const std::string& value)
{
    TTextValue result(value);
    result.m_present = true;
    return result;
}

class ProjectConversions : public ::testing::Test
{
  protected:
    // The context takes the maps, the library and the notifier declared before it. Members are
    // constructed in declaration order, so m_context has to stay last. "/job" is the project
    // folder that relative paths are joined to.
    ProjectConversions() : m_context("", m_files, m_stations, "/job", m_library, m_notifier)
    {
        // parameters() dereferences what this creates, so it has to run before a test body does.
        m_context.F_createParameters();
    }

    Business_Processing_Ins::CPelkorInsParameters& parameters() { return *m_context.F_getParameters(); }

    // Registers a file that sensors can name in their data source. ASSERT_TRUE leaves just this
    // helper when it fails; the calling test goes on.
    void addDataFile(const std::string& id)
    {
        CDataFileEntry entry;
        entry.m_id = text(id);
        entry.m_path = text(id + ".qdf");
        ASSERT_TRUE(entry.F_convert(m_context));
    }

    // Maps a data file identifier to the path that takes the place of the one in the project.
    CCormalInsProjectFile::TSubstitutions m_files{{"sub", "/elsewhere/s.qdf"}};
    CCormalInsProjectFile::TSubstitutions m_stations;
    PelkorIns::Business_Project::CAdaptorLibrary m_library;
    ProjectLoaderTest::CRecordingNotifier m_notifier;
    CCormalInsProjectFile m_context;
};

TEST_F(ProjectConversions, DataFilesKeepChannelOffsetsWithoutAnOrigin)
{
    CDataFileEntry entry;
    entry.m_id = text("f1");
    // The backslash becomes a slash and the project folder is put in front, which gives
    // "/job/data/f1.qdf".
    entry.m_path = text("data\\f1.qdf");
    _S_channelEntry channel;
    channel.m_name = text("imu");
    channel.m_timeOffset = Tools_DateTime::CDateTimeSpan(15);
    entry.m_channels.push_back(channel);
    ASSERT_TRUE(entry.F_convert(m_context));
    const ::Business_Processing::CQdfDataFile* file = parameters().F_findInputFile("f1");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->F_getPath(), "/job/data/f1.qdf");
    EXPECT_FALSE(file->F_isUtcOriginGiven());
    EXPECT_EQ(file->F_getChannelTimeOffset("imu").F_getTicks(), 15);

    CDataFileEntry substituted;
    substituted.m_id = text("sub");
    substituted.m_path = text("ignored.qdf");
    ASSERT_TRUE(substituted.F_convert(m_context));
    EXPECT_EQ(parameters().F_findInputFile("sub")->F_getPath(), "/elsewhere/s.qdf");

    // The name of the GNSS engine's own file is refused for project files, whatever its letter
    // case.
    for (const char* reserved : {"internal", "Internal", "INTERNAL"})
    {
        CDataFileEntry refused;
        refused.m_id = text(reserved);
        refused.m_path = text("x.qdf");
        EXPECT_FALSE(refused.F_convert(m_context)) << reserved;
    }
}

TEST_F(ProjectConversions, DataSourceReferences)
{
    struct _S_case
    {
        const char* m_reference;
        bool m_accepted;
        const char* m_identifier;
        const char* m_channel;
    };
    // The split is at the first dot, so later dots belong to the channel: "f1..imu" gives "f1" and
    // ".imu". Both parts must be non-empty to be accepted, but the two outputs are filled on a
    // refusal as well.
    const _S_case cases[] = {
        {"f1.imu", true, "f1", "imu"},
        {"f1.imu.v2", true, "f1", "imu.v2"},
        {"f1..imu", true, "f1", ".imu"},
        {".f1.imu", false, "", "f1.imu"},
        {"f1.", false, "f1", ""},
        {"f1", false, "f1", ""},
        {"", false, "", ""},
    };
    for (const _S_case& c : cases)
    {
        std::string identifier;
        std::string channel;
        EXPECT_EQ(F_splitDataSourceReference(c.m_reference, identifier, channel), c.m_accepted)
            << c.m_reference;
        EXPECT_EQ(identifier, c.m_identifier) << c.m_reference;
        EXPECT_EQ(channel, c.m_channel) << c.m_reference;
    }
}

TEST_F(ProjectConversions, DvlTracksTakeTheScaleFactorAndBias)
{
    addDataFile("d");
    CSensorEntry entry(CSensorEntry::E_dvl, false);
    entry.m_label = text("DVL1");
    entry.m_leverArm = three(1, 2, 3);
    entry.m_misalignment = three(0.1, 0.2, 0.3);
    entry.m_scaleFactor = typed("1.5 %", 0.015);
    entry.m_speedBias = three(0.01, 0.02, 0.03);
    // One entry gives one sensor per track that is present, bottom track first. The two share the
    // label, the lengths and the errors of the entry, and only the bottom track has a data source
    // here.
    entry.m_bottomTrack.m_present = true;
    entry.m_bottomTrack.m_dataSource = {text("d.bt"), true};
    entry.m_waterTrack.m_present = true;
    ASSERT_TRUE(entry.F_convert(m_context)) << m_context.F_getRefusal();

    const auto& sensors = parameters().F_getAidingSensors();
    ASSERT_EQ(sensors.size(), 2u);
    const auto* bottom = dynamic_cast<const PelkorIns::Business_Inertial::CDvl*>(sensors[0].get());
    const auto* water = dynamic_cast<const PelkorIns::Business_Inertial::CDvl*>(sensors[1].get());
    ASSERT_TRUE(bottom != nullptr && water != nullptr);
    EXPECT_EQ(bottom->F_getTrack(), 0);
    EXPECT_EQ(water->F_getTrack(), 1);
    // The bottom track's partner is the water track's sensor itself, hence the comparison of
    // addresses.
    EXPECT_EQ(bottom->F_getPartner(), water);
    for (const auto* dvl : {bottom, water})
    {
        EXPECT_EQ(dvl->F_getLabel(), "DVL1");
        EXPECT_DOUBLE_EQ(dvl->F_getScaleFactor().F_getValue(), 0.015);
        EXPECT_DOUBLE_EQ(dvl->F_getSpeedBias().F_getXs3().F_getValue(), 0.03);
        // The roll is the second of the three misalignment values, 0.2, as the bias along Xs3
        // above is the third, 0.03.
        EXPECT_DOUBLE_EQ(dvl->F_getMisalignment().F_getRoll().F_getValue(), 0.2);
    }
    EXPECT_NE(parameters().F_getAidingSensorDataSource(*sensors[0]), nullptr);
    EXPECT_EQ(parameters().F_getAidingSensorDataSource(*sensors[1]), nullptr);

    // An entry without a track is accepted and adds no sensor, so the count stays at 2.
    CSensorEntry noTrack(CSensorEntry::E_dvl, false);
    ASSERT_TRUE(noTrack.F_convert(m_context));
    EXPECT_EQ(parameters().F_getAidingSensors().size(), 2u);
}

TEST_F(ProjectConversions, DepthSensorTakesItsOffsetAndSource)
{
    CSensorEntry entry(CSensorEntry::E_depthSensor, false);
    entry.m_leverArm = three(0, 0, 0);
    entry.m_source = TKeywordValue(2);
    entry.m_offset = typed("-1.25", -1.25);
    ASSERT_TRUE(entry.F_convert(m_context));
    const auto* depth = dynamic_cast<const PelkorIns::Business_Inertial::CDepthSensor*>(
        parameters().F_getAidingSensors()[0].get());
    ASSERT_NE(depth, nullptr);
    EXPECT_DOUBLE_EQ(depth->F_getDepthOffset(), -1.25);
    EXPECT_EQ(depth->F_getDepthSource(), 2);

    CSensorEntry bad(CSensorEntry::E_depthSensor, false);
    bad.m_offset = unreadable("1,2,3");
    EXPECT_FALSE(bad.F_convert(m_context));
    // The refusal has to name the value that could not be read.
    EXPECT_NE(m_context.F_getRefusal().find("offset"), std::string::npos);
}

TEST_F(ProjectConversions, GnssEngineSourceNeedsGnssProcessing)
{
    // No GNSS processing has been converted yet, so the engine's channel has nothing behind it and
    // the sensor is refused.
    CSensorEntry gps(CSensorEntry::E_gps, false);
    gps.m_dataSource = {text("internal.gnssEngine"), true};
    EXPECT_FALSE(gps.F_convert(m_context));

    CGnssProcessingEntry gnss;
    gnss.m_present = true;
    gnss.m_roverPath = text("rover.sbf");
    ASSERT_TRUE(gnss.F_convert(m_context));
    // The GNSS engine's file gets no origin from the computer's clock.
    const ::Business_Processing::CQdfDataFile* internal = parameters().F_findInputFile("internal");
    ASSERT_NE(internal, nullptr);
    EXPECT_FALSE(internal->F_getUtcOrigin().F_isValid());
    EXPECT_FALSE(internal->F_isUtcOriginGiven());
    EXPECT_EQ(parameters().F_getGnssProcessingParameters().F_getRoverPath(), "/job/rover.sbf");

    CSensorEntry fed(CSensorEntry::E_gps, false);
    fed.m_dataSource = {text("internal.gnssEngine"), true};
    ASSERT_TRUE(fed.F_convert(m_context)) << m_context.F_getRefusal();
    EXPECT_TRUE(parameters().F_getAidingSensors().back()->F_isFedByGnssEngine());
}

TEST_F(ProjectConversions, ElevationMaskKeepsItsSignAndRoundsToNearest)
{
    struct _S_case
    {
        TAdaptedValue m_mask;
        bool m_accepted;
        int32_t m_degrees;
    };
    // Halves go away from zero, 10.5 giving 11. The limits fit the rounded degrees: 90.4 becomes
    // 90 and passes, while -90.5 would become -91 and is refused.
    const _S_case cases[] = {
        {typed("-10.7", -10.7), true, -11}, {typed("10.5", 10.5), true, 11}, {typed("9.49", 9.49), true, 9},
        {typed("-90", -90), true, -90},     {typed("90.4", 90.4), true, 90}, {typed("95", 95), false, 0},
        {typed("-90.5", -90.5), false, 0},  {unreadable("ten"), false, 0},
    };
    for (const _S_case& c : cases)
    {
        // New parameters for each case, so that a mask from an earlier one cannot be read back.
        m_context.F_createParameters();
        CGnssProcessingEntry gnss;
        gnss.m_present = true;
        gnss.m_elevationMask = c.m_mask;
        EXPECT_EQ(gnss.F_convert(m_context), c.m_accepted) << c.m_mask.m_value.F_getText();
        if (c.m_accepted)
        {
            EXPECT_EQ(parameters().F_getGnssProcessingParameters().F_getElevationMask(), c.m_degrees);
        }
    }
}

TEST_F(ProjectConversions, CommandLines)
{
    CGnssProcessingEntry gnss;
    gnss.m_present = true;
    gnss.m_commandsPresent = true;
    // Text from a # on is dropped, outer blanks are trimmed and empty lines are skipped. A tab
    // inside a command is removed, not turned into a space, so "setB\t2" becomes "setB2".
    gnss.m_commands = text("# a comment only\n\n  \tsetA 1  # and a comment\nsetB\t2\n   \n");
    ASSERT_TRUE(gnss.F_convert(m_context));
    const auto* commands = parameters().F_getGnssProcessingParameters().F_getCommands();
    ASSERT_NE(commands, nullptr);
    EXPECT_EQ(commands->F_getCommands(), (std::vector<std::string>{"setA 1", "setB2"}));

    // Fifty commands are the most that is accepted; the fifty-first refuses the entry.
    for (const int count : {50, 51})
    {
        m_context.F_createParameters();
        std::string lines;
        for (int index = 0; index < count; ++index)
            lines += "cmd" + std::to_string(index) + "\n";
        gnss.m_commands = text(lines);
        EXPECT_EQ(gnss.F_convert(m_context), count == 50) << count;
    }
}

TEST_F(ProjectConversions, UserSdOfRawDataStoresZero)
{
    CSensorEntry entry(CSensorEntry::E_gps, false);
    _S_userSdEntry raw;
    // Mode 0 takes the deviation from the raw data, so the typed 3 is dropped and 0 is stored. The
    // second entry keeps its default mode and its 2.
    raw.m_mode = TKeywordValue(0);
    raw.m_value = typed("3", 3.0);
    _S_userSdEntry fixed;
    fixed.m_value = typed("2", 2.0);
    entry.m_parameters.m_userSds = {raw, fixed};
    ASSERT_TRUE(entry.F_convert(m_context));
    // The filter parameters of a sensor are looked up by the address of the sensor object, so it
    // must be the very object the parameters hold.
    const auto* sensorParameters = parameters().F_getFilterParameters().F_getAidingSensorParameters(
        &parameters().F_getAidingSensors()[0]->F_getSensor());
    ASSERT_NE(sensorParameters, nullptr);
    ASSERT_EQ(sensorParameters->F_getUserSds().size(), 2u);
    EXPECT_DOUBLE_EQ(sensorParameters->F_getUserSds()[0]->F_getValue().F_getValue(), 0.0);
    EXPECT_DOUBLE_EQ(sensorParameters->F_getUserSds()[1]->F_getValue().F_getValue(), 2.0);
}

} // namespace
