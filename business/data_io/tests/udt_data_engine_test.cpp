// The template data engine over QDF files: channel alignment, value kinds, starts and ends; the
// input files of a run: UTC search and synchronisation, time offsets, channel readers.
#include "business/data_io/tests/fixtures/qdf_test_file.h"
#include "business/data_io/udt_data_engine.h"
#include "business/data_io/udt_input_files.h"
#include "business/templates/udt_user_defined_template.h"
#include "platform/tests/support/temporary_folder.h"
#include "qdf/qdf_channel.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

using namespace Business_DataIO;
using Exporters_Test::c_ticksPerSecond;
using Exporters_Test::CQdfTestFile;
using Storage_Qdf::_S_qdfFieldLayout;
using Tools_DateTime::CDateTime;
using Tools_DateTime::CDateTimeSpan;

// The number after the name is the type code and the next one the count. Code 3 with a count of 1
// is read as a single char, with a count of 8 as text. The date stands first because the engine
// takes the packet time from there.
constexpr _S_qdfFieldLayout c_allKinds[] = {
    {"date", 8, 1, 0, "date"}, {"b", 0, 1, 0, "byte"},     {"w", 1, 1, 0, "word"},
    {"dw", 2, 1, 0, "dword"},  {"c", 3, 1, 0, "char"},     {"name", 3, 8, 0, "text"},
    {"s", 4, 1, 0, "short"},   {"i", 5, 1, 0, "int"},      {"f", 6, 1, 0, "float"},
    {"d", 7, 1, 0, "double"},  {"stamp", 8, 1, 0, "date"}, {"v", 6, 3, 0, "vector"},
};
// The smallest layout here that can carry a value and still drive records: one date first, then a
// double.
constexpr _S_qdfFieldLayout c_timeValue[] = {{"date", 8, 1, 0, "date"}, {"value", 7, 1, 0, "value"}};
// The same two fields in the other order. The engine looks at the first field alone, so the date
// in second place does not help.
constexpr _S_qdfFieldLayout c_noDate[] = {{"value", 7, 1, 0, "value"}, {"date", 8, 1, 0, "date"}};
// The count of -1 makes the packet size variable, which the engine refuses even though the date
// comes first.
constexpr _S_qdfFieldLayout c_variable[] = {{"date", 8, 1, 0, "date"}, {"data", 0, -1, 0, "bytes"}};

// Converts seconds to the ticks stored in a file. The cast cuts off a fraction of a tick instead
// of rounding it.
int64_t F_seconds(double seconds)
{
    return static_cast<int64_t>(seconds * c_ticksPerSecond);
}

// Holds what an engine points into but does not own: the template with its fields, and the open
// files with their channels. The tests create their engine as a local, so it is gone before these
// members are.
class UdtDataEngine : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_folder = m_temporary.F_folder();
        m_source = m_template.F_addDataSource("src", "PRIMARY");
    }

    std::string F_path(const std::string& name) const { return (m_folder / name).string(); }
    // Opens the file for the run's reading.
    Storage_Qdf::CQdfFile& F_open(const std::string& path)
    {
        // The files are held by pointer so that the reference returned here stays valid when a
        // later call makes the vector grow.
        m_files.push_back(std::make_unique<Storage_Qdf::CQdfFile>());
        // EXPECT is used because an ASSERT returns without a value, which does not compile in a
        // function that returns a reference.
        EXPECT_TRUE(m_files.back()->F_open(path, 0));
        EXPECT_TRUE(m_files.back()->F_readHeader());
        return *m_files.back();
    }
    CUdtRecord& F_record()
    {
        // The record is made on the first call and reused afterwards, so the fields of one test
        // belong to one record.
        if (!m_record)
            m_record = m_template.F_addRecord("src", ",", "\n", false);
        return *m_record;
    }
    // The text of a data-source field of the engine at its current packet.
    static std::string F_text(const CUdtDataEngine& engine, const CUdtField& field)
    {
        return field.F_getText(engine, CDateTime());
    }

    // Members are destroyed in reverse order, so the files in m_files, declared last, are released
    // before the temporary folder.
    Test_Support::CTemporaryFolder m_temporary{"udt_engine"};
    std::filesystem::path m_folder;
    CUdtUserDefinedTemplate m_template;
    CUdtDataSource* m_source = nullptr;
    CUdtRecord* m_record = nullptr;
    std::vector<std::unique_ptr<Storage_Qdf::CQdfFile>> m_files;
};

TEST_F(UdtDataEngine, SecondaryChannelsHoldTheirLastPacketNotAfterThePrimaryTime)
{
    {
        CQdfTestFile file(F_path("a.qdf"));
        const uint16_t primary = file.F_addChannel("PRIMARY", 100, 1, c_timeValue);
        const uint16_t secondary = file.F_addChannel("SECOND", 100, 1, c_timeValue);
        // Primary at 1, 2, 3, 4, then 0.5, 0.6, 0.7 s (its time goes back for good); secondary at 2, 3.5.
        for (const double t : {1.0, 2.0, 3.0, 4.0, 0.5, 0.6, 0.7})
            ASSERT_TRUE(file.F_write(primary, {{"date", F_seconds(t)}, {"value", t * 10}}));
        ASSERT_TRUE(file.F_write(secondary, {{"date", F_seconds(2.0)}, {"value", 200.0}}));
        ASSERT_TRUE(file.F_write(secondary, {{"date", F_seconds(3.5)}, {"value", 350.0}}));
        // The file is closed at the end of its own block, before F_open reads it through a second
        // object.
        ASSERT_TRUE(file.F_close());
    }
    Storage_Qdf::CQdfFile& file = F_open(F_path("a.qdf"));
    CUdtDataEngine engine;
    Storage_Qdf::CQdfChannel* primary =
        engine.F_openChannelReader(*file.F_getChannelByName("PRIMARY"), CDateTimeSpan());
    Storage_Qdf::CQdfChannel* secondary =
        engine.F_openChannelReader(*file.F_getChannelByName("SECOND"), CDateTimeSpan());
    ASSERT_TRUE(primary && secondary);
    // The three fields have the same source and name but are separate objects. The engine tells
    // them apart by address, and the channel given with each one decides where its value comes
    // from.
    CUdtFieldDataSource* own = F_record().F_addDataSourceField("src", "value");
    CUdtFieldDataSource* other = F_record().F_addDataSourceField("src", "value");
    CUdtFieldDataSource* again = F_record().F_addDataSourceField("src", "value");
    ASSERT_TRUE(engine.F_addDataSourceField(*own, *primary));
    ASSERT_TRUE(engine.F_addDataSourceField(*other, *secondary));
    // A second field on the same channel and name shares the value already read for the first, so
    // both columns must be equal in each line.
    ASSERT_TRUE(engine.F_addDataSourceField(*again, *secondary));
    EXPECT_FALSE(engine.F_addDataSourceField(*F_record().F_addDataSourceField("src", "missing"), *secondary));
    engine.P_setPrimaryChannel(primary);

    // F_start already loads the first packet, so the loop below takes its line before it advances.
    ASSERT_TRUE(engine.F_start());
    std::vector<std::string> lines;
    for (; !engine.F_isAtEnd(); engine.F_advance())
        lines.push_back(F_text(engine, *own) + "|" + F_text(engine, *other) + "|" + F_text(engine, *again));
    // At 3.0 the secondary holds 2.0 and its next packet, 3.5, is still too late. At 4.0 it moves
    // to 3.5. When the primary falls back to 0.5, the held 3.5 lies after it, so the column is
    // empty instead of showing a value from the future.
    EXPECT_EQ(lines, (std::vector<std::string>{"10.000000||", // before the secondary's first
                                               "20.000000|200.000000|200.000000", // equal time: that packet
                                               "30.000000|200.000000|200.000000",
                                               "40.000000|350.000000|350.000000", // after its last: kept
                                               "5.000000||", // never back: later than 0.5
                                               "6.000000||", "7.000000||"}));
    // A time that goes back for good is no damage.
    for (const CUdtDataEngine::_S_channelReading& reading : engine.F_getChannelReadings())
        EXPECT_EQ(reading.m_reading->F_getLossCount(), 0u);
    // A restart reads the same again.
    ASSERT_TRUE(engine.F_start());
    EXPECT_EQ(F_text(engine, *own), "10.000000");
    // Progress counts packet indexes, not time. Seven packets span six steps, so it is 0 at the
    // first packet and 100 / 6 after one advance, although the times of this channel go back
    // later.
    EXPECT_FLOAT_EQ(engine.F_getProgress(), 0.0F);
    engine.F_advance();
    EXPECT_FLOAT_EQ(engine.F_getProgress(), 100.0F / 6);
}

// A lone record dated before the one before it was damaged: the engine never gives it, and its
// channel's reading tells the loss.
TEST_F(UdtDataEngine, ARecordDatedOutOfOrderIsDropped)
{
    {
        CQdfTestFile file(F_path("a.qdf"));
        const uint16_t primary = file.F_addChannel("PRIMARY", 100, 1, c_timeValue);
        // The single 0.5 is followed by 4.0, which carries on from 3.0, so it counts as a damaged
        // record. In the test above the times stay low after the step back (0.5, 0.6, 0.7), and
        // there the packets are kept.
        for (const double t : {1.0, 2.0, 3.0, 0.5, 4.0, 5.0})
            ASSERT_TRUE(file.F_write(primary, {{"date", F_seconds(t)}, {"value", t * 10}}));
        ASSERT_TRUE(file.F_close());
    }
    Storage_Qdf::CQdfFile& file = F_open(F_path("a.qdf"));
    CUdtDataEngine engine;
    Storage_Qdf::CQdfChannel* primary =
        engine.F_openChannelReader(*file.F_getChannelByName("PRIMARY"), CDateTimeSpan());
    ASSERT_TRUE(primary);
    CUdtFieldDataSource* own = F_record().F_addDataSourceField("src", "value");
    ASSERT_TRUE(engine.F_addDataSourceField(*own, *primary));
    engine.P_setPrimaryChannel(primary);
    ASSERT_TRUE(engine.F_start());
    std::vector<std::string> lines;
    for (; !engine.F_isAtEnd(); engine.F_advance())
        lines.push_back(F_text(engine, *own));
    EXPECT_EQ(lines,
              (std::vector<std::string>{"10.000000", "20.000000", "30.000000", "40.000000", "50.000000"}));
    // There is one reading for each opened channel, in the order of opening, so this run has
    // exactly one.
    const std::vector<CUdtDataEngine::_S_channelReading> readings = engine.F_getChannelReadings();
    ASSERT_EQ(readings.size(), 1u);
    ASSERT_EQ(readings[0].m_reading->F_getLosses().size(), 1u);
    // The loss is described by the sound records on both sides of it, 3 s and 4 s, and not by the
    // wrong date of 0.5 s.
    EXPECT_EQ(Storage_Qdf::F_lostRecordsText(readings[0].m_reading->F_getLosses()[0]),
              "1 record between 3.000 s and 4.000 s");
}

TEST_F(UdtDataEngine, EveryFieldKindGivesItsValue)
{
    {
        CQdfTestFile file(F_path("kinds.qdf"));
        const uint16_t channel = file.F_addChannel("PRIMARY", 100, 1, c_allKinds);
        // The unsigned values lie above the signed range of their size (200 over 127, 65000 over
        // 32767, 4000000000 over 2147483647) and the signed ones are negative. Reading a field
        // with the wrong sign would therefore change its text.
        ASSERT_TRUE(file.F_write(channel, {{"date", F_seconds(5)},
                                           {"b", 200},
                                           {"w", 65000},
                                           {"dw", 4000000000.0},
                                           {"c", -5},
                                           {"name", "AB"},
                                           {"s", -300},
                                           {"i", -70000},
                                           {"f", 1.5},
                                           {"d", -2.25},
                                           {"stamp", F_seconds(7)}}));
        ASSERT_TRUE(file.F_close());
    }
    Storage_Qdf::CQdfFile& file = F_open(F_path("kinds.qdf"));
    CUdtDataEngine engine;
    // The reader's shift reaches the packet time and the date fields.
    Storage_Qdf::CQdfChannel* channel =
        engine.F_openChannelReader(*file.F_getChannelByName("PRIMARY"), CDateTimeSpan(F_seconds(100)));
    ASSERT_TRUE(channel);
    // The order matters: the texts below are matched to these names by position. The vector v
    // comes last because its type is checked but it has no text there.
    const std::pair<const char*, CValue::E_type> kinds[] = {
        {"b", CValue::E_byte},     {"w", CValue::E_word},      {"dw", CValue::E_dword},
        {"c", CValue::E_char},     {"name", CValue::E_string}, {"s", CValue::E_short},
        {"i", CValue::E_int},      {"f", CValue::E_float},     {"d", CValue::E_double},
        {"stamp", CValue::E_date}, {"v", CValue::E_float}};
    std::vector<const CUdtFieldDataSource*> fields;
    for (const auto& [name, type] : kinds)
    {
        fields.push_back(F_record().F_addDataSourceField("src", name));
        ASSERT_TRUE(engine.F_addDataSourceField(*fields.back(), *channel)) << name;
    }
    engine.P_setPrimaryChannel(channel);
    ASSERT_TRUE(engine.F_start());
    // The packet is dated 5 s and the reader's shift is 100 s.
    EXPECT_EQ(engine.F_getPrimaryTime().F_getTicks(), F_seconds(105));
    for (std::size_t n = 0; n < fields.size(); ++n)
    {
        CValue value;
        ASSERT_TRUE(engine.F_getDataSourceFieldValue(fields[n], value));
        EXPECT_EQ(value.F_getType(), kinds[n].second) << kinds[n].first;
    }
    // The stamp was written as 7 s and comes out as 107 because a date field gets the same shift
    // as the packet time. The text AB ends at its first zero byte, not at the field's full length
    // of 8.
    const std::string texts[] = {"200",  "65000",  "4000000000", "-5",        "AB",
                                 "-300", "-70000", "1.500000",   "-2.250000", "107.0000000"};
    for (std::size_t n = 0; n < std::size(texts); ++n)
        EXPECT_EQ(F_text(engine, *fields[n]), texts[n]) << kinds[n].first;
    // The file has one packet, so the first advance finds nothing more, drops the current packet
    // and puts the engine at its end.
    EXPECT_FALSE(engine.F_advance());
    EXPECT_TRUE(engine.F_isAtEnd());
}

// A channel can fail at two points: on opening, when its layout is unsuitable, or on starting,
// when the layout is fine but there is no packet to begin with.
TEST_F(UdtDataEngine, ChannelsThatCannotDriveRecordsAreRefused)
{
    {
        CQdfTestFile file(F_path("refused.qdf"));
        file.F_addChannel("EMPTY", 100, 1, c_timeValue);
        file.F_addChannel("NODATE", 101, 1, c_noDate);
        file.F_addChannel("VARIABLE", 102, 1, c_variable);
        ASSERT_TRUE(file.F_close());
    }
    Storage_Qdf::CQdfFile& file = F_open(F_path("refused.qdf"));
    CUdtDataEngine engine;
    // Its first field is a double, so no packet time could be taken from it.
    EXPECT_FALSE(engine.F_openChannelReader(*file.F_getChannelByName("NODATE"), CDateTimeSpan()));
    EXPECT_FALSE(engine.F_openChannelReader(*file.F_getChannelByName("VARIABLE"), CDateTimeSpan()));
    Storage_Qdf::CQdfChannel* empty =
        engine.F_openChannelReader(*file.F_getChannelByName("EMPTY"), CDateTimeSpan());
    ASSERT_TRUE(empty);
    // A channel without packets is registered like others, while a refused one leaves no reader
    // behind to be found.
    EXPECT_EQ(engine.F_findChannelReader(file, "EMPTY"), empty);
    EXPECT_EQ(engine.F_findChannelReader(file, "NODATE"), nullptr);
    engine.P_setPrimaryChannel(empty);
    // Without a first packet in the primary channel there is no time to align to, so the start
    // fails and the engine is at its end at once.
    EXPECT_FALSE(engine.F_start());
    EXPECT_TRUE(engine.F_isAtEnd());
    // An engine with no channel and no primary must answer in the same way instead of using a null
    // primary.
    CUdtDataEngine none;
    EXPECT_FALSE(none.F_start());
    EXPECT_TRUE(none.F_isAtEnd());
}

// A slot holds the value of one template variable, whether it is set from outside, like the
// parameter, or computed, like the transformation targets x and y. Adding a filter, transformation
// or variable field creates the slots it needs.
TEST_F(UdtDataEngine, SlotsOfParametersAndVariables)
{
    CUdtParameter* parameter = m_template.F_addParameter("mode", CUdtVariable::E_word, "");
    m_template.F_addSpatialReference("geo", CUdtSpatialReference::E_epsg, "4326");
    CUdtRecord& record = F_record();
    CUdtFilter* filter = record.F_addFilter("src", "value", "mode");
    // The source and the target of z are both left empty, so the engine binds x and y alone and
    // gives an empty z.
    CUdtCoordinateTransformation* transformation =
        record.F_addCoordinateTransformation("geo", "geo", "src", "value", "value", "", "x", "y", "");
    CUdtFieldVariable* field = record.F_addVariableField("x");
    {
        CQdfTestFile file(F_path("slots.qdf"));
        const uint16_t channel = file.F_addChannel("PRIMARY", 100, 1, c_timeValue);
        ASSERT_TRUE(file.F_write(channel, {{"date", F_seconds(1)}, {"value", 3.0}}));
        ASSERT_TRUE(file.F_close());
    }
    Storage_Qdf::CQdfFile& file = F_open(F_path("slots.qdf"));
    CUdtDataEngine engine;
    CValue value;
    value.P_setWord(4);
    // Nothing added so far uses the parameter, so it has no slot and the value is refused. The
    // same call succeeds further down, once the filter has been added.
    EXPECT_FALSE(engine.F_setVariableValue(*parameter, value));
    Storage_Qdf::CQdfChannel* channel =
        engine.F_openChannelReader(*file.F_getChannelByName("PRIMARY"), CDateTimeSpan());
    ASSERT_TRUE(engine.F_addFilter(*filter, *channel));
    ASSERT_TRUE(engine.F_addCoordinateTransformation(*transformation, *channel));
    // The field refers to the target x of the transformation and so shares its slot. That is how a
    // result set for the target later shows up in the field's text.
    ASSERT_TRUE(engine.F_addVariableField(*field));
    engine.P_setPrimaryChannel(channel);
    // The parameter is set before F_start and must still be there after it.
    EXPECT_TRUE(engine.F_setVariableValue(*parameter, value));
    ASSERT_TRUE(engine.F_start());

    CValue read;
    ASSERT_TRUE(engine.F_getParameterValue(*parameter, read));
    EXPECT_EQ(read.F_getWord(), 4);
    // This is the packet's own value, 3.0, which the filter compares, and not the parameter value
    // of 4.
    ASSERT_TRUE(engine.F_getFilterFieldValue(*filter, read));
    EXPECT_DOUBLE_EQ(read.F_getDouble(), 3.0);
    CValue x, y, z;
    ASSERT_TRUE(engine.F_getTransformationInputs(*transformation, x, y, z));
    EXPECT_EQ(x.F_getType(), CValue::E_double);
    EXPECT_EQ(z.F_getType(), CValue::E_none);
    // A target not set yet gives empty text; once set, its value.
    EXPECT_EQ(field->F_getText(engine, CDateTime()), "");
    CValue result;
    result.P_setDouble(12.5);
    // The new value shows in the field at once, without an advance, because the field reads the
    // slot itself.
    EXPECT_TRUE(engine.F_setVariableValue(transformation->F_getTargetX(), result));
    EXPECT_EQ(field->F_getText(engine, CDateTime()), "12.500000");
    // A restart clears the transformation outputs but keeps the parameter.
    ASSERT_TRUE(engine.F_start());
    EXPECT_EQ(field->F_getText(engine, CDateTime()), "");
    // The clearing in F_start goes through the targets of the transformations, and the parameter
    // is none of them.
    ASSERT_TRUE(engine.F_getParameterValue(*parameter, read));
    EXPECT_EQ(read.F_getType(), CValue::E_word);
}

// Adds a recorder for the findings that CUdtInputFiles reports, so that a test can compare their
// kinds, inserts and order in one step.
class UdtInputFiles : public UdtDataEngine
{
  protected:
    std::vector<std::string> m_findings;
    // Each finding becomes its number followed by its inserts, separated by spaces, such as "0
    // nobody". The callback holds a pointer to the fixture, so the input files that use it must
    // not outlive the test.
    CUdtInputFiles::TReport F_recorder()
    {
        return [this](CUdtInputFiles::E_finding finding, const std::vector<std::string>& inserts)
        {
            std::string text = std::to_string(static_cast<int>(finding));
            for (const std::string& insert : inserts)
                text += " " + insert;
            m_findings.push_back(text);
        };
    }
};

// A UTC packet that cannot be read ends the synchronisation with its finding; damaged bytes before
// a sound UTC packet are passed to it.
TEST_F(UdtInputFiles, UtcSearchFailureEndsTheSynchronisationAndDamageIsPassed)
{
    // A single date is shorter than a real UTC packet, so the channel has the expected name and
    // version but its packets cannot be read as UTC.
    constexpr _S_qdfFieldLayout c_shortUtc[] = {{"date", 8, 1, 0, "date"}};
    // Both runs share the code below, and the flag also serves as the expected result: the damaged
    // file synchronises, the one with short packets does not.
    for (const bool damaged : {true, false})
    {
        const std::string path = F_path(damaged ? "damaged.qdf" : "short-utc.qdf");
        {
            CQdfTestFile file(path);
            const uint16_t data = file.F_addChannel("DATA", 100, 1, c_timeValue);
            // Version 3 of the UTC definition, but packets of another layout's size.
            const uint16_t utc = damaged ? file.F_addChannel<Storage_Qdf_Common::CQdfUtcPacketV3>("UTC")
                                         : file.F_addChannel("UTC", 7, 3, c_shortUtc);
            ASSERT_TRUE(file.F_write(data, {{"date", F_seconds(1)}}));
            if (damaged)
            {
                // "$$" with a size of 0: a search that trusted it would never move on.
                ASSERT_TRUE(
                    file.F_writeRaw({'$', '$', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
                // The packet at tick 1 s says 09:30:01, so tick 0 of the file is 09:30:00, the
                // origin expected below.
                ASSERT_TRUE(file.F_writeUtc(utc, F_seconds(1), 2021, 1, 15, 9, 30, 1.0F));
            }
            else
                ASSERT_TRUE(file.F_write(utc, {{"date", F_seconds(1)}}));
            ASSERT_TRUE(file.F_close());
        }
        // The recorder lives in the fixture, so findings of the first run would otherwise be
        // counted in the second.
        m_findings.clear();
        CUdtInputFiles inputs(F_recorder(), {});
        inputs.P_createDataFiles(path, {}, {}, {});
        ASSERT_TRUE(inputs.F_openDataFiles());
        const CDateTime origin = [&]
        {
            const bool synchronised = inputs.F_synchronizeUtc(200);
            EXPECT_EQ(synchronised, damaged) << path;
            return inputs.F_findDataFile(CUdtInputFiles::c_mainIdentifier)->F_getUtcOrigin();
        }();
        if (damaged)
        {
            CDateTime expected;
            expected.P_setDateTime(2021, 1, 15, 9, 30, 0, 0);
            EXPECT_EQ(origin, expected);
        }
        else
        {
            // There must be exactly one finding, for the UTC packet that could not be read, and
            // the origin must stay invalid instead of getting a default.
            EXPECT_EQ(m_findings, (std::vector<std::string>{"4 " + path}));
            EXPECT_FALSE(origin.F_isValid());
        }
    }
}

// Follows one run from the given names to a shifted packet time: unknown names are reported, files
// are opened, origins are settled against the main file, and a channel reader gets the sum of its
// shifts.
TEST_F(UdtInputFiles, OriginsOffsetsAndChannelReaders)
{
    for (const char* name : {"main.qdf", "other.qdf"})
    {
        CQdfTestFile file(F_path(name));
        const uint16_t data = file.F_addChannel("GPS_1", 100, 1, c_timeValue);
        file.F_addChannel("NODATE", 101, 1, c_noDate);
        const uint16_t utc = file.F_addChannel<Storage_Qdf_Common::CQdfUtcPacketV3>("UTC");
        ASSERT_TRUE(file.F_write(data, {{"date", F_seconds(1)}}));
        // main: 10:00:00 at tick 0; other: 10:00:30 at tick 0.
        ASSERT_TRUE(
            file.F_writeUtc(utc, 0, 2021, 3, 1, 10, 0, std::string(name) == "main.qdf" ? 0.0F : 30.0F));
        ASSERT_TRUE(file.F_close());
    }
    {
        // This file has no UTC channel, so no origin can be found in it.
        CQdfTestFile file(F_path("bare.qdf"));
        file.F_addChannel("GPS_1", 100, 1, c_timeValue);
        ASSERT_TRUE(file.F_close());
    }
    CDateTime given;
    given.P_setDateTime(2021, 3, 1, 12, 0, 0);
    CUdtInputFiles inputs(F_recorder(), {});
    // The second argument names the further files. Offsets are keyed by a file or by a file and
    // channel joined with a dot, and the last argument gives origins by file name.
    inputs.P_createDataFiles(F_path("main.qdf"),
                             {{"other", F_path("other.qdf")}, {"bare", F_path("bare.qdf")}},
                             {{"other.GPS_1", CDateTimeSpan(F_seconds(2))},
                              {"main", CDateTimeSpan(F_seconds(1))},
                              {"nobody", CDateTimeSpan(1)}},
                             {{"other", given}, {"ghost", given}});
    // Unknown names are reported on creation, before a file is opened: finding 0 for an offset and
    // 1 for an origin.
    EXPECT_EQ(m_findings, (std::vector<std::string>{"0 nobody", "1 ghost"}));
    ASSERT_TRUE(inputs.F_openDataFiles());
    m_findings.clear();
    ASSERT_TRUE(inputs.F_synchronizeUtc(200));
    // other: its own origin differs from the given one, which is kept; bare: none, today.
    EXPECT_EQ(m_findings, (std::vector<std::string>{"6 " + F_path("bare.qdf"), "5 " + F_path("other.qdf")}));
    // The packet in other.qdf says 10:00:30, but the given 12:00:00 wins and the difference is
    // reported as finding 5.
    EXPECT_EQ(inputs.F_findDataFile("other")->F_getUtcOrigin(), given);
    // The main file sets the common time scale, so ticks of the other files are counted from its
    // origin of 10:00:00.
    EXPECT_EQ(inputs.F_getTimeReference().F_getOrigin(), inputs.F_findDataFile("main")->F_getUtcOrigin());

    CUdtDataEngine engine;
    m_findings.clear();
    // A channel that does not exist and one the engine refuses both give a null reader, but they
    // are told apart by the findings 7 and 9.
    EXPECT_FALSE(inputs.F_getChannelReader(engine, "main", "MISSING"));
    EXPECT_FALSE(inputs.F_getChannelReader(engine, "main", "NODATE"));
    EXPECT_EQ(m_findings, (std::vector<std::string>{"7 MISSING " + F_path("main.qdf"),
                                                    "9 NODATE " + F_path("main.qdf")}));
    // other's channel: 2 h later origin, its channel offset of 2 s.
    Storage_Qdf::CQdfChannel* channel = inputs.F_getChannelReader(engine, "other", "GPS_1");
    ASSERT_TRUE(channel);
    // Asking again returns the channel that is already open.
    EXPECT_EQ(inputs.F_getChannelReader(engine, "other", "GPS_1"), channel);
    engine.P_setPrimaryChannel(channel);
    ASSERT_TRUE(engine.F_start());
    // From 10:00:00 to the given 12:00:00 is 2 * 3600 s, the offset of other.GPS_1 adds 2 s and
    // the packet's own date 1 s. The offset of 1 s given for main does not enter this sum.
    EXPECT_EQ(engine.F_getPrimaryTime().F_getTicks(), F_seconds(2 * 3600 + 2 + 1));
}

} // namespace
