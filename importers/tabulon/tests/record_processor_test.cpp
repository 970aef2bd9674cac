// The record processor on definitions written here and a QDF file of its channels: column
// conversions, time stamps, field binding and its messages, chronology.
#include "importers/tabulon/tabulon_packet_types.h"
#include "importers/tabulon/tabulon_record_processor.h"
#include "importers/tests/importer_test_support.h"
#include "qdf/qdf_ins_packets.h"
#include "storage_xml/files/generic_text_definition_file.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace Application_Tabulon;
using Tools_DateTime::CDateTime;
using Tools_DateTime::CDateTimeSpan;

namespace
{

// Ticks in one second. A tick is 100 ns, so 0.25 s are 2500000 ticks.
constexpr int64_t c_second = 10000000;

// The usual course of a test is P_define once, F_line for each input line, then F_packets, which
// closes the output and reads it back. What the processor reports is seen in three places: the
// messages in m_notifier, the text of F_getRejection, and m_continue.
class RecordProcessor : public ::testing::Test
{
  protected:
    // Loads the definition (channels and records only; the separators are ';') and creates the output.
    void P_define(const std::string& body)
    {
        std::unique_ptr<Storage_Xml::CStorageXmlException> error;
        m_definition = Storage_Xml::F_loadGenericTextDefinition(
            m_folder.F_write("definition.xml", "<genericTextDefinition>" + body + "</genericTextDefinition>"),
            error);
        ASSERT_TRUE(m_definition) << (error ? error->F_getMessage() : "");
        ASSERT_TRUE(m_output.F_open(m_folder.F_path("output.qdf"), 1));
        // Channels are numbered from 0 in the order of the definition, which makes the first one
        // the channel that F_packets reads.
        uint16_t id = 0;
        for (const auto& channel : m_definition->F_getChannels())
        {
            std::size_t entry = 0;
            ASSERT_TRUE(
                F_findTabulonPacketType(channel->F_getType(), uint32_t(channel->F_getVersion()), entry));
            // Gives none when an earlier channel has already declared the same packet id, so the
            // channels of one test must be of different packets.
            const Storage_Qdf::CQdfPacketDef* def = F_getTabulonPacketTypes()[entry].m_builder(m_output);
            ASSERT_TRUE(def);
            ASSERT_TRUE(m_output.F_addChannel(id++, channel->F_getLabel(), channel->F_getDescription(),
                                              def->F_getId()));
        }
        // The definitions and channels are declared before the header is written, and the header
        // before any packet.
        ASSERT_TRUE(m_output.F_writeHeader(Storage_Qdf::_S_qdfHeader()));
        // The fixture has a single processor, made for the first record; a test defines just the
        // record it is about.
        const auto& record = *m_definition->F_getRecords().front();
        m_processor = std::make_unique<CTabulonRecordProcessor>(m_definition->F_areRecordsTagged(),
                                                                *m_definition, m_notifier, record);
    }
    // Processes one line whose columns are separated by ';'.
    bool F_line(const std::string& text)
    {
        std::vector<std::string> columns;
        std::stringstream stream(text);
        for (std::string column; std::getline(stream, column, ';');)
            columns.push_back(column);
        // getline gives no last column when the text ends with a separator: "1;2;" yields "1" and
        // "2". The empty third column is added here, so that such a line has the number of columns
        // it was written with.
        if (!text.empty() && text.back() == ';')
            columns.emplace_back();
        // True when the line's record was written. The processor may clear m_continue to stop the
        // import, and it sets m_reference from the first calendar date.
        return m_processor->F_processLine(columns, m_continue, m_reference, m_output);
    }
    // The packets written on the first channel, once the output is closed.
    template <class TPacket> std::vector<TPacket> F_packets()
    {
        // No line can be processed after this, so a test calls F_packets after its last one.
        m_output.F_close();
        Storage_Qdf::CQdfFile file;
        EXPECT_TRUE(file.F_open(m_folder.F_path("output.qdf"), 0) && file.F_readHeader());
        // Kept in the fixture rather than as a local, so that the file stays open while the test
        // looks at the packets read from it.
        m_read = std::make_unique<Storage_Qdf::CQdfFile>();
        m_read->F_open(m_folder.F_path("output.qdf"), 0);
        m_read->F_readHeader();
        return Importer_Test::F_readChannel<TPacket>(*m_read, m_read->F_getChannels().front()->F_getName());
    }
    // The date of field 0 as plain ticks, which lets the tests compare it with multiples of
    // c_second.
    static int64_t F_date(const Storage_Qdf::CQdfFixedSizePacket& packet)
    {
        CDateTime date;
        packet.F_getFieldDate(0, date);
        return static_cast<int64_t>(date.F_getTicks());
    }

    Importer_Test::CTemporaryFolder m_folder;
    std::unique_ptr<Business_DataIO::CGenericTextDefinition> m_definition;
    Process_Test::CRecorder<Communication_Interface::IImporterNotification> m_notifier;
    Storage_Qdf::CQdfFile m_output;
    std::unique_ptr<Storage_Qdf::CQdfFile> m_read;
    // Declared after the definition and the notifier it was made with, hence destroyed before
    // them.
    std::unique_ptr<CTabulonRecordProcessor> m_processor;
    // Starts as true because the processor is expected to touch it only to stop the import; a
    // rejected line leaves it alone.
    bool m_continue = true;
    // Not valid until a line with a calendar date is accepted; elapsed times leave it so.
    CDateTime m_reference;
};

const char* const c_synchroChannel =
    "<channel label=\"SYNC\" description=\"events\" type=\"InsSynchro\" version=\"2\"/>";
// The complete set of fields of the synchro packet, in packet order: date is field 0 and counter
// field 3. $flag and $count need columns of these names in the record, while $timeStamp comes from
// the line's time columns, whatever they are called. The latency 0.25 is exact in a float, so it
// can be compared for equality.
const char* const c_synchroFields =
    "<field name=\"date\" value=\"$timeStamp\"/><field name=\"latency\" value=\"0.25\"/>"
    "<field name=\"rejection\" value=\"$flag\"/><field name=\"counter\" value=\"$count\"/>";

} // namespace

// The refused lines carry the time 4, later than each accepted one, so the chronology cannot be
// what refuses them.
TEST_F(RecordProcessor, UnsignedColumnsAreDecimalUnlessWrittenWithAHexadecimalPrefix)
{
    P_define(std::string(c_synchroChannel) +
             "<record channel=\"SYNC\"><column name=\"elapsedTime\" type=\"double\"/>"
             "<column name=\"flag\" type=\"byte\"/><column name=\"count\" type=\"dword\"/>" +
             c_synchroFields + "</record>");
    // 0x1F is 31, and 010 is ten: a leading zero does not mean octal.
    EXPECT_TRUE(F_line("1;0x1F;010"));
    // 08 would be no number at all in octal. The blanks around the value and the capital X of the
    // prefix are accepted, which gives 16.
    EXPECT_TRUE(F_line("2;08; 0X10 "));
    // A plus sign is allowed, and the last value is the largest that 32 bits hold.
    EXPECT_TRUE(F_line("3;+7;4294967295"));
    EXPECT_FALSE(F_line("4;-1;1")) << "no sign for an unsigned column";
    // One more than a byte holds; the value is refused and not cut to 0.
    EXPECT_FALSE(F_line("4;256;1"));
    // Hexadecimal digits without the prefix are no decimal number.
    EXPECT_FALSE(F_line("4;1F;1"));
    EXPECT_FALSE(F_line("4;1;4294967296"));
    EXPECT_FALSE(F_line("4;1")) << "a column missing";
    // A refused value sends no message from the processor.
    EXPECT_TRUE(m_notifier.F_messages().empty());

    const auto packets = F_packets<Storage_Qdf_Ins::CQdfSynchroPacketV2>();
    ASSERT_EQ(packets.size(), 3u);
    const struct
    {
        int64_t date;
        uint8_t flag;
        uint32_t count;
    } expected[] = {{c_second, 31, 10}, {2 * c_second, 8, 16}, {3 * c_second, 7, 4294967295u}};
    for (std::size_t n = 0; n < 3; ++n)
    {
        float latency = 0.0F;
        uint8_t flag = 0;
        uint32_t count = 0;
        // The template argument is the position of the field in the packet, so these follow the
        // order of c_synchroFields.
        ASSERT_TRUE(packets[n].F_getValue<1>(latency) && packets[n].F_getValue<2>(flag) &&
                    packets[n].F_getValue<3>(count));
        EXPECT_EQ(F_date(packets[n]), expected[n].date);
        EXPECT_EQ(latency, 0.25F);
        EXPECT_EQ(flag, expected[n].flag);
        EXPECT_EQ(count, expected[n].count);
    }
}

// Only the type of the sd column is wrong here: depth is a float column feeding a float field, sd
// a double column feeding the float field depthSd.
TEST_F(RecordProcessor, RealColumnsTakeTheirFactorsAndMustMatchTheFieldType)
{
    P_define("<channel label=\"DEPTH\" description=\"d\" type=\"InsDepth\" version=\"1\"/>"
             "<record channel=\"DEPTH\"><column name=\"elapsedTime\" type=\"double\"/>"
             "<column name=\"depth\" type=\"float\" multiplier=\"2\" divisor=\"4\" offset=\"1\"/>"
             "<column name=\"sd\" type=\"double\"/>"
             "<field name=\"date\" value=\"$elapsedTime\"/><field name=\"latency\" value=\"0\"/>"
             "<field name=\"rejection\" value=\"0\"/><field name=\"depth\" value=\"$depth\"/>"
             "<field name=\"depthSd\" value=\"$sd\"/></record>");
    // A double column cannot feed a float field: every line is refused without a message.
    EXPECT_FALSE(F_line("0.5;3;0.1"));
    EXPECT_TRUE(m_notifier.F_messages().empty());
    // A type mismatch costs the lines of this record but does not stop the import.
    EXPECT_TRUE(m_continue);
}

// The offset is added after the factors: 3 * 2 / 4 + 1 gives 2.5 and -1 * 2 / 4 + 1 gives 0.5.
// With the offset added first, 3 would give 2.
TEST_F(RecordProcessor, FloatColumnsAreScaledAndElapsedTimesBecomeTicks)
{
    P_define("<channel label=\"DEPTH\" description=\"d\" type=\"InsDepth\" version=\"1\"/>"
             "<record channel=\"DEPTH\"><column name=\"elapsedTime\" type=\"double\"/>"
             "<column name=\"depth\" type=\"float\" multiplier=\"2\" divisor=\"4\" offset=\"1\"/>"
             "<field name=\"date\" value=\"$elapsedTime\"/><field name=\"latency\" value=\"0\"/>"
             "<field name=\"rejection\" value=\"2\"/><field name=\"depth\" value=\"$depth\"/>"
             "<field name=\"depthSd\" value=\"0.5\"/></record>");
    // 0.00000005 s are 0.5 ticks, which become 1; cutting the fraction off would give 0.
    EXPECT_TRUE(F_line("0.00000005;3"));
    // Its time lies between those of the two accepted lines, so only the value can refuse it.
    EXPECT_FALSE(F_line("1;1e300")) << "beyond the float range";
    EXPECT_TRUE(F_line("1.5;-1"));
    const auto packets = F_packets<Storage_Qdf_Ins::CQdfDepthPacketV1>();
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(F_date(packets[0]), 1) << "half a tick rounds away from zero";
    float depth = 0.0F;
    float sd = 0.0F;
    uint8_t rejection = 0;
    ASSERT_TRUE(packets[0].F_getValue<3>(depth) && packets[0].F_getValue<4>(sd) &&
                packets[0].F_getValue<2>(rejection));
    EXPECT_EQ(depth, 2.5F);
    EXPECT_EQ(sd, 0.5F);
    EXPECT_EQ(rejection, 2);
    ASSERT_TRUE(packets[1].F_getValue<3>(depth));
    EXPECT_EQ(depth, 0.5F);
    EXPECT_EQ(F_date(packets[1]), 15 * c_second / 10);
}

// The record declares two columns and no time, so what a line has in front of them is taken as its
// time: one extra column as elapsed seconds, two as a date and a time. The first line whose time
// can be read settles the mode for the rest.
TEST_F(RecordProcessor, TimeColumnsFoundInTheFirstUsableLine)
{
    P_define(std::string(c_synchroChannel) +
             "<record channel=\"SYNC\"><column name=\"flag\" type=\"byte\"/><column name=\"count\" "
             "type=\"dword\"/>" +
             c_synchroFields + "</record>");
    // A line that fails does not settle the mode; otherwise the date and time three lines below
    // could not be accepted.
    EXPECT_FALSE(F_line("abc;1;2")) << "the extra column is no number";
    EXPECT_FALSE(F_line("2021/09/22;x;1;2")) << "not a date and a time";
    EXPECT_TRUE(F_line("2021/09/22;13:16:56;1;2"));
    EXPECT_EQ(m_processor->F_getTimeMode(), CTabulonRecordProcessor::E_timeMode::dateAndTime);
    // Dashes are read like slashes, and the seconds may have a fraction. The time is 1.25 s after
    // the first accepted line, hence 12500000 ticks.
    EXPECT_TRUE(F_line("2021-09-22;13:16:57.25;1;3"));
    // One extra column would be an elapsed time, but the lines before have fixed date and time.
    EXPECT_FALSE(F_line("12.5;1;2")) << "the mode is chosen once";
    const auto packets = F_packets<Storage_Qdf_Ins::CQdfSynchroPacketV2>();
    ASSERT_EQ(packets.size(), 2u);
    // Dates are written relative to the first accepted line, which therefore is at 0, and its
    // calendar date goes to m_reference.
    EXPECT_EQ(F_date(packets[0]), 0);
    EXPECT_EQ(F_date(packets[1]), c_second + c_second / 4);
    CDateTime expected;
    expected.P_setDateTime(2021, 9, 22, 13, 16, 56);
    EXPECT_EQ(m_reference, expected);
}

// One column more than declared is enough for elapsed seconds; 12.5 becomes 125000000 ticks, with
// no shift to the first line as there is for calendar dates.
TEST_F(RecordProcessor, ImplicitElapsedTimeAndOlderRecordsSkippedWithAWarning)
{
    P_define(std::string(c_synchroChannel) +
             "<record channel=\"SYNC\"><column name=\"flag\" type=\"byte\"/><column name=\"count\" "
             "type=\"dword\"/>" +
             c_synchroFields + "</record>");
    EXPECT_TRUE(F_line("12.5;1;2"));
    EXPECT_TRUE(F_line("12.5;1;3")) << "an equal date is written";
    // Older than the last written date by a tenth of a second. Only a strictly smaller date is
    // refused, as the line before shows.
    EXPECT_FALSE(F_line("12.4;1;4"));
    // The import reports it with the line's number.
    EXPECT_EQ(m_processor->F_getRejection(),
              "anti-chronological record in channel SYNC, the record will be skipped.");
    EXPECT_TRUE(m_notifier.F_messages().empty());
    const auto packets = F_packets<Storage_Qdf_Ins::CQdfSynchroPacketV2>();
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(F_date(packets[0]), 125 * c_second / 10);
    EXPECT_FALSE(m_reference.F_isValid()) << "elapsed times have no calendar origin";
}

// With a tag the first column of each line is "EV", and the date and time are the second and
// third. If the tag were not counted, the processor would try to read "EV" as a date.
TEST_F(RecordProcessor, TaggedRecordsCountTheTagInTheTimeColumns)
{
    P_define(std::string(c_synchroChannel) +
             "<record when=\"EV\" channel=\"SYNC\"><column name=\"date\" type=\"string\"/>"
             "<column name=\"time\" type=\"string\"/><column name=\"flag\" type=\"byte\"/>"
             "<column name=\"count\" type=\"dword\"/>" +
             c_synchroFields + "</record>");
    EXPECT_TRUE(F_line("EV;2021/09/22;10:00:01;1;2"));
    EXPECT_TRUE(F_line("EV;2021/09/22;10:00:03;1;2"));
    const auto packets = F_packets<Storage_Qdf_Ins::CQdfSynchroPacketV2>();
    ASSERT_EQ(packets.size(), 2u);
    // The first line is the reference at 10:00:01, so 10:00:03 is two seconds.
    EXPECT_EQ(F_date(packets[1]), 2 * c_second);
}

// Each binding failure is reported once; a missing field stops the import, a field that cannot be
// initialised rejects every record of its kind.
class RecordBinding : public RecordProcessor
{
  protected:
    // Puts the given fields into a synchro record with an elapsed time and processes two lines
    // that are valid in themselves. The fields are bound at the first line, and the outcome must
    // hold for the second without being reported again.
    void P_expectFailure(const std::string& fields, const std::string& message, bool stops)
    {
        P_define(std::string(c_synchroChannel) +
                 "<record channel=\"SYNC\"><column name=\"elapsedTime\" type=\"double\"/>" + fields +
                 "</record>");
        EXPECT_FALSE(F_line("1"));
        EXPECT_FALSE(F_line("2"));
        // The whole list is compared, so a repeated message fails the test as much as a missing
        // one.
        EXPECT_EQ(m_notifier.F_messages(), std::vector<std::string>{message});
        EXPECT_EQ(m_continue, !stops);
    }
};

TEST_F(RecordBinding, MissingFieldStopsTheImport)
{
    // The counter is left out and the other fields are valid. The message names the record by the
    // label of its channel.
    P_expectFailure("<field name=\"date\" value=\"$timeStamp\"/><field name=\"latency\" value=\"0\"/>"
                    "<field name=\"rejection\" value=\"0\"/>",
                    "2 field counter is missing for record SYNC.", true);
}

TEST_F(RecordBinding, BadConstantRejectsEveryRecord)
{
    // "abc" cannot be read as the float that latency needs. It is found while binding, before any
    // value of a line matters.
    P_expectFailure("<field name=\"date\" value=\"$timeStamp\"/><field name=\"latency\" value=\"abc\"/>"
                    "<field name=\"rejection\" value=\"0\"/><field name=\"counter\" value=\"1\"/>",
                    "2 bad constant (latency = abc).", false);
}

TEST_F(RecordBinding, UndefinedVariableRejectsEveryRecord)
{
    // No column is called "nothing". The constant 010 of the field before is valid, as the single
    // message shows.
    P_expectFailure("<field name=\"date\" value=\"$timeStamp\"/><field name=\"latency\" value=\"0\"/>"
                    "<field name=\"rejection\" value=\"010\"/><field name=\"counter\" value=\"$nothing\"/>",
                    "2 undefined variable $nothing.", false);
}

TEST_F(RecordBinding, ChannelOfTheRecordMissingInTheOutputStopsTheImport)
{
    // The channel can be added under its label of 20 characters, yet the processor finds no
    // channel of that name in the output. The record has no columns for $flag and $count either,
    // but no message says so: the channel is looked for before the fields are bound.
    P_define("<channel label=\"ACHANNELLABELTOOLONG\" description=\"d\" type=\"InsSynchro\" version=\"2\"/>"
             "<record channel=\"ACHANNELLABELTOOLONG\"><column name=\"elapsedTime\" type=\"double\"/>" +
             std::string(c_synchroFields) + "</record>");
    EXPECT_FALSE(F_line("1"));
    EXPECT_EQ(m_notifier.F_messages(),
              std::vector<std::string>{"2 channel ACHANNELLABELTOOLONG is missing in the output file."});
    EXPECT_FALSE(m_continue);
}

// Values that no instrument gives, read or once scaled, are refused with their column named, in
// 64-bit columns as in 32-bit ones; a float constant or column at the float's limit passes.
TEST_F(RecordProcessor, ValuesNoInstrumentGivesAreRefusedWithTheirColumn)
{
    // The factors are chosen so that a value can be in range as read and out of range once scaled:
    // lon is multiplied by 1e30, and alt is divided by 0.5, which doubles it.
    P_define(
        "<channel label=\"GPS\" description=\"g\" type=\"InsGps\" version=\"2\"/>"
        "<record channel=\"GPS\"><column name=\"elapsedTime\" type=\"double\"/>"
        "<column name=\"lat\" type=\"double\"/><column name=\"lon\" type=\"double\" multiplier=\"1e30\"/>"
        "<column name=\"alt\" type=\"float\" divisor=\"0.5\"/>"
        "<field name=\"date\" value=\"$elapsedTime\"/><field name=\"latency\" value=\"0\"/>"
        "<field name=\"horizontalRejection\" value=\"0\"/><field name=\"verticalRejection\" value=\"0\"/>"
        "<field name=\"gpsMode\" value=\"1\"/><field name=\"latitude\" value=\"$lat\"/>"
        "<field name=\"longitude\" value=\"$lon\"/><field name=\"altitude\" value=\"$alt\"/>"
        "<field name=\"northingSd\" value=\"0.5\"/><field name=\"eastingSd\" value=\"0.5\"/>"
        "<field name=\"altitudeSd\" value=\"1\"/><field name=\"northingEastingCv\" value=\"0\"/>"
        "<field name=\"geoidalSep\" value=\"49.5\"/></record>");
    // An empty rejection marks a line that must be accepted. As read, 1e308, -4e38 and 1e39 are
    // too large. Once scaled, 1e10 * 1e30 is 1e40 and 2e38 / 0.5 is 4e38, both above 3.4e38, while
    // 1.7e38 / 0.5 is just the limit and passes. Columns are counted from 1 with the time
    // included, so lat is column 2. The times rise from line to line to keep the chronology out of
    // it.
    const struct
    {
        const char* line;
        const char* rejection;
    } cases[] = {
        {"0;48.5;-5e-30;10", ""},
        {"1;1e308;-5e-30;10", "column 2 (lat, double) '1e308' is beyond any measured value (at most 3.4e38)"},
        {"2;-4e38;-5e-30;10", "column 2 (lat, double) '-4e38' is beyond any measured value (at most 3.4e38)"},
        {"3;48.5;1e10;10",
         "column 3 (lon, double) '1e10' with its multiplier, divisor and offset is beyond any "
         "measured value (at most 3.4e38)"},
        {"4;48.5;-5e-30;2e38",
         "column 4 (alt, float) '2e38' with its multiplier, divisor and offset is beyond "
         "any measured value (at most 3.4e38)"},
        {"5;48.5;-5e-30;1e39", "column 4 (alt, float) '1e39' is beyond any measured value (at most 3.4e38)"},
        {"6;48.5;-5e-30;1.7e38", ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(F_line(c.line), *c.rejection == '\0') << c.line;
        // The last line is accepted after several refusals and expects an empty text, so the
        // rejection must be that of the latest line only.
        EXPECT_EQ(m_processor->F_getRejection(), c.rejection) << c.line;
    }
    const auto packets = F_packets<Storage_Qdf_Ins::CQdfGpsPacketV2>();
    ASSERT_EQ(packets.size(), 2u);
    float altitude = 0.0F;
    // Altitude is the eighth field of the definition above, hence position 7; packets[1] is the
    // last line, at the limit.
    ASSERT_TRUE(packets[1].F_getValue<7>(altitude));
    // Compared with a small tolerance, because the value was divided and then stored as a float.
    EXPECT_FLOAT_EQ(altitude, 3.4e38F);
}
