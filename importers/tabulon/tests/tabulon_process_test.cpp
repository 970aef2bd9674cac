// Tabulon as a real child: column files and definitions written here, the QDF output read back with
// every accepted value, the messages and the exit codes.
#include "importers/tests/importer_test_support.h"
#include "qdf/qdf_common_packets.h"
#include "qdf/qdf_ins_packets.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <thread>

using Importer_Test::CChild;
using Importer_Test::CTemporaryFolder;
using Importer_Test::F_readChannel;
using Tools_DateTime::CDateTimeSpan;

namespace
{

// Ticks in one second, so a tick is 100 ns: a record half a second after the first is expected at
// 5000000.
constexpr int64_t c_second = 10000000;

// GNSS and depth records told apart by their first column, into three channels.
const std::string c_taggedDefinition = R"(<?xml version="1.0"?>
<genericTextDefinition columnSeparator=";," recordSeparator="\n">
  <tagLine>SURVEY LOG V1</tagLine>
  <channel label="GPS" description="GNSS fixes" type="InsGps" version="2"/>
  <channel label="DEPTH" description="Depth in cm" type="Depth" version="2"/>
  <channel label="UTC" description="UTC synchronization" type="CommonUtc" version="3"/>
  <record when="GPS" channel="GPS">
    <column name="date" type="string"/>
    <column name="time" type="string"/>
    <column name="lat" type="double"/>
    <column name="lon" type="double"/>
    <column name="alt" type="float" multiplier="1" offset="-10"/>
    <column name="quality" type="byte"/>
    <field name="date" value="$timeStamp"/>
    <field name="latency" value="0.05"/>
    <field name="horizontalRejection" value="0"/>
    <field name="verticalRejection" value="1"/>
    <field name="gpsMode" value="$quality"/>
    <field name="latitude" value="$lat"/>
    <field name="longitude" value="$lon"/>
    <field name="altitude" value="$alt"/>
    <field name="northingSd" value="0.5"/>
    <field name="eastingSd" value="0.5"/>
    <field name="altitudeSd" value="1"/>
    <field name="northingEastingCv" value="0"/>
    <field name="geoidalSep" value="49.5"/>
  </record>
  <record when="DEP" channel="DEPTH">
    <column name="date" type="string"/>
    <column name="time" type="string"/>
    <column name="depth" type="float" multiplier="1" divisor="100"/>
    <field name="date" value="$timeStamp"/>
    <field name="latency" value="0"/>
    <field name="rejection" value="0"/>
    <field name="depth" value="$depth"/>
    <field name="depthSd" value="0.02"/>
  </record>
</genericTextDefinition>
)";

// A depth logger's CSV file: a header line, then date, time and depth in centimetres.
const std::string c_depthCsvDefinition = R"(<genericTextDefinition columnSeparator="," recordSeparator="\n">
  <tagLine>date,time,depth_cm</tagLine>
  <channel label="DEPTH" description="Depth" type="Depth" version="2"/>
  <record channel="DEPTH">
    <column name="date" type="string"/>
    <column name="time" type="string"/>
    <column name="depth" type="float" divisor="100"/>
    <field name="date" value="$timeStamp"/>
    <field name="latency" value="0"/>
    <field name="rejection" value="0"/>
    <field name="depth" value="$depth"/>
    <field name="depthSd" value="0.02"/>
  </record>
</genericTextDefinition>)";

const std::string c_taggedText = "SURVEY LOG V1\n"
                                 "# a comment line\n"
                                 "GPS;2021/09/22,13:16:56.5;43.25;-5.5;22.5;04\n"
                                 "DEP;2021/09/22;13:16:57;1250\n"
                                 "\n"
                                 "XYZ;whatever\n"
                                 "GPS;2021/09/22;13:16:57.5;43.26;-5.51;23;5\n"
                                 "DEP;2021/09/22;13:16:58;not a depth\n"
                                 "DEP;2021-09-22;13:16:59;-25\n";

// The definition without its header line: every line of the input is data.
std::string F_withoutTagLine(std::string definition)
{
    // The whole line goes, indentation and newline included. The definition must contain a tagLine
    // element indented by two spaces: otherwise find returns npos and erase throws
    // std::out_of_range.
    const std::size_t start = definition.find("  <tagLine>");
    definition.erase(start, definition.find('\n', start) + 1 - start);
    return definition;
}

// Google Test builds a new fixture for each test, so tests share no folder or files. Several runs
// inside one test do share them: each F_run overwrites the same definition and input and aims at
// the same output path, which is how a test can check what a later run does to an earlier result.
class TabulonProcess : public ::testing::Test
{
  protected:
    // Writes both files, runs the program to its end and returns its exit code, leaving the
    // captured text in m_stdout and m_stderr. The default /remote selects the 'message ...' form
    // with CR LF line ends; passing an empty list gives the console form instead.
    int F_run(const std::string& definition, const std::string& text,
              std::vector<std::string> options = {"/remote"})
    {
        m_definition = m_folder.F_write("definition.xml", definition);
        m_input = m_folder.F_write("input.txt", text);
        // Options stand anywhere, also after the paths.
        std::vector<std::string> arguments = {TABULON_PROGRAM, m_input, m_outputPath, "/def", m_definition};
        arguments.insert(arguments.end(), options.begin(), options.end());
        CChild child(arguments);
        // The child is waited for before its output is taken, so the strings hold everything the
        // run printed.
        const int code = child.F_finish();
        m_stdout = child.F_output();
        m_stderr = child.F_error();
        return code;
    }
    // Opens what the last run left at the output path and fills m_header. Call it only after a run
    // that is expected to have written a file.
    bool F_openOutput() { return m_output.F_open(m_outputPath, 0) && m_output.F_readHeader(&m_header); }

    // Must stay declared before m_outputPath, whose initializer calls F_path on it: members are
    // initialized in declaration order. It is also destroyed after m_output, which may still have
    // a file from the folder open.
    CTemporaryFolder m_folder;
    std::string m_definition;
    std::string m_input;
    std::string m_outputPath = m_folder.F_path("output.qdf");
    std::string m_stdout;
    std::string m_stderr;
    Storage_Qdf::CQdfFile m_output;
    Storage_Qdf::_S_qdfHeader m_header;
};

// Field 0 of each packet read here is its date, counted from the first accepted record rather than
// from a calendar epoch. The first record of a file therefore gives 0, and the result is signed so
// that it compares directly with the int64_t expectations.
int64_t F_ticks(const Storage_Qdf::CQdfFixedSizePacket& packet)
{
    Tools_DateTime::CDateTime date;
    packet.F_getFieldDate(0, date);
    return static_cast<int64_t>(date.F_getTicks());
}

} // namespace

TEST_F(TabulonProcess, TaggedColumnFileBecomesChannelsWithEveryAcceptedValueAndOneUtcPacket)
{
    // Rejected lines alone do not make a run fail: two of six records are refused here and the
    // exit code is still 0.
    ASSERT_EQ(F_run(c_taggedDefinition, c_taggedText), 0) << m_stdout;
    // The whole text is compared, not searched, so an additional message, a changed order or a
    // different line end fails the test. The blank and comment lines must produce nothing.
    EXPECT_EQ(
        m_stdout,
        "message warning \"line 6 rejected: column 1: no record of the definition has the tag 'XYZ'\"\r\n"
        "message warning \"line 8 rejected: column 4 (depth, float) 'not a depth' does not read\"\r\n"
        "message info \"process completed. 4 records accepted, 2 records rejected.\"\r\n"
        "progress 100.000000\r\n");
    EXPECT_EQ(m_stderr, "");

    ASSERT_TRUE(F_openOutput());
    EXPECT_STREQ(m_header.description, "Tabulon generic-text importer");
    EXPECT_STREQ(m_header.fileName, "output.qdf");
    ASSERT_EQ(m_output.F_getChannels().size(), 3u);
    EXPECT_EQ(m_output.F_getChannels()[1]->F_getName(), "DEPTH");
    EXPECT_EQ(m_output.F_getChannels()[1]->F_getDescription(), "Depth in cm");
    EXPECT_TRUE(
        Storage_Qdf_Ins::CQdfGpsPacketV2::F_checkDefinition(&m_output.F_getChannels()[0]->F_getPacketDef()));

    const auto gps = F_readChannel<Storage_Qdf_Ins::CQdfGpsPacketV2>(m_output, "GPS");
    ASSERT_EQ(gps.size(), 2u);
    // The first fix, at 13:16:56.5, is time zero and the second follows one second later.
    // Altitudes have the column's offset applied: 22.5 * 1 - 10 = 12.5 and 23 * 1 - 10 = 13.
    const struct
    {
        int64_t date;
        uint8_t mode;
        double latitude;
        double longitude;
        float altitude;
    } expected[] = {{0, 4, 43.25, -5.5, 12.5F}, {c_second, 5, 43.26, -5.51, 13.0F}};
    for (std::size_t n = 0; n < 2; ++n)
    {
        // Starting values differ from the expected ones, for example -1 for a covariance that
        // should be 0 and 9 for a rejection flag of 0, so a getter that reports success without
        // storing a value is noticed.
        float latency = 0.0F, altitude = 0.0F, northingSd = 0.0F, eastingSd = 0.0F, altitudeSd = 0.0F,
              cv = -1.0F, separation = 0.0F;
        uint8_t horizontal = 9, vertical = 9, mode = 0;
        double latitude = 0.0, longitude = 0.0;
        // The template argument is the field's position in the packet, with the date at 0. The
        // numbers follow the packet's layout, so a wrong index would read a neighbouring field.
        ASSERT_TRUE(gps[n].F_getValue<1>(latency) && gps[n].F_getValue<2>(horizontal) &&
                    gps[n].F_getValue<3>(vertical) && gps[n].F_getValue<4>(mode) &&
                    gps[n].F_getValue<5>(latitude) && gps[n].F_getValue<6>(longitude) &&
                    gps[n].F_getValue<7>(altitude) && gps[n].F_getValue<8>(northingSd) &&
                    gps[n].F_getValue<9>(eastingSd) && gps[n].F_getValue<10>(altitudeSd) &&
                    gps[n].F_getValue<11>(cv) && gps[n].F_getValue<12>(separation));
        EXPECT_EQ(F_ticks(gps[n]), expected[n].date);
        EXPECT_EQ(latency, 0.05F);
        EXPECT_EQ(horizontal, 0);
        EXPECT_EQ(vertical, 1);
        EXPECT_EQ(mode, expected[n].mode) << "04 is decimal 4";
        EXPECT_EQ(latitude, expected[n].latitude);
        EXPECT_EQ(longitude, expected[n].longitude);
        EXPECT_EQ(altitude, expected[n].altitude);
        EXPECT_EQ(northingSd, 0.5F);
        EXPECT_EQ(eastingSd, 0.5F);
        EXPECT_EQ(altitudeSd, 1.0F);
        EXPECT_EQ(cv, 0.0F);
        EXPECT_EQ(separation, 49.5F);
    }

    const auto depth = F_readChannel<Storage_Qdf_Ins::CQdfDepthPacketV2>(m_output, "DEPTH");
    ASSERT_EQ(depth.size(), 2u);
    // Times are relative to the GPS record at 13:16:56.5, not to the first depth: 13:16:57 is 0.5
    // s and 13:16:59 is 2.5 s. The divisor turns centimetres into metres: 1250 / 100 = 12.5 and
    // -25 / 100 = -0.25. The unreadable depth at 13:16:58 leaves no packet between them.
    const std::pair<int64_t, float> depths[] = {{c_second / 2, 12.5F}, {c_second * 5 / 2, -0.25F}};
    for (std::size_t n = 0; n < 2; ++n)
    {
        float value = 0.0F, sd = 0.0F, latency = -1.0F;
        uint8_t rejection = 9;
        ASSERT_TRUE(depth[n].F_getValue<1>(latency) && depth[n].F_getValue<2>(rejection) &&
                    depth[n].F_getValue<3>(value) && depth[n].F_getValue<4>(sd));
        EXPECT_EQ(F_ticks(depth[n]), depths[n].first);
        EXPECT_EQ(value, depths[n].second);
        EXPECT_EQ(sd, 0.02F);
        EXPECT_EQ(latency, 0.0F);
        EXPECT_EQ(rejection, 0);
    }

    // Date 0 of every channel is the first record's date, taken as UTC.
    const auto utc = F_readChannel<Storage_Qdf_Common::CQdfUtcPacketV3>(m_output, "UTC");
    // No record of the definition feeds this channel; the program adds the single packet itself
    // because a CommonUtc channel is declared. It ties tick 0 to the calendar time, here
    // 2021-09-22 13:16:56.5.
    ASSERT_EQ(utc.size(), 1u);
    uint16_t year = 0;
    uint8_t month = 0, day = 0, hour = 0, minute = 0;
    float second = 0.0F;
    ASSERT_TRUE(utc[0].F_getUtcYear(year) && utc[0].F_getUtcMonth(month) && utc[0].F_getUtcDay(day) &&
                utc[0].F_getUtcHour(hour) && utc[0].F_getUtcMinute(minute) && utc[0].F_getUtcSecond(second));
    EXPECT_EQ(F_ticks(utc[0]), 0);
    EXPECT_EQ(year, 2021);
    EXPECT_EQ(month, 9);
    EXPECT_EQ(day, 22);
    EXPECT_EQ(hour, 13);
    EXPECT_EQ(minute, 16);
    EXPECT_EQ(second, 56.5F);
}

TEST_F(TabulonProcess, UntaggedTabSeparatedFileWithImplicitDatesAndNoUtcChannelWarnsAndGoesOn)
{
    // This definition leaves out everything optional: no header line, no separators, no 'when' tag
    // and no date or time columns. The input is then split at tabs, and its first two columns
    // supply $timeStamp, so the one declared column, speed, is the third on the line.
    const std::string definition = R"(<genericTextDefinition>
  <channel label="LOG" description="EM log" type="EMLog" version="1"/>
  <record channel="LOG">
    <column name="speed" type="float" multiplier="0.514444"/>
    <field name="date" value="$timeStamp"/>
    <field name="latency" value="0"/>
    <field name="rejection" value="0"/>
    <field name="speed" value="$speed"/>
    <field name="speedSd" value="0.1"/>
  </record>
</genericTextDefinition>)";
    // Run without /remote, so the messages have the 'warning : ' form and the progress line ends
    // in a bare carriage return. The missing UTC channel is only a warning and the exit code stays
    // 0.
    ASSERT_EQ(F_run(definition, "21/09/22\t23:59:59\t10\r\n21/09/23\t00:00:01.5\t2\r\n", {}), 0) << m_stdout;
    EXPECT_EQ(m_stdout, "warning : UTC channel is missing, UTC synchronization data will not be included in "
                        "the output file.\n"
                        "info : process completed. 2 records accepted, 0 records rejected.\n"
                        "progress : 100.00   \r");
    ASSERT_TRUE(F_openOutput());
    const auto log = F_readChannel<Storage_Qdf_Ins::CQdfEMLogPacketV1>(m_output, "LOG");
    ASSERT_EQ(log.size(), 2u);
    // From 23:59:59 to 00:00:01.5 on the next day is 2.5 s, or 25000000 ticks. If the date column
    // were ignored the difference would be negative.
    EXPECT_EQ(F_ticks(log[1]), 25 * c_second / 10) << "across midnight";
    float speed = 0.0F;
    ASSERT_TRUE(log[0].F_getValue<3>(speed));
    // 10 * 0.514444 goes through a floating-point multiplication, so the comparison allows a few
    // units in the last place where the other tests ask for exact equality.
    EXPECT_FLOAT_EQ(speed, 5.14444F);
}

TEST_F(TabulonProcess, SpreadsheetTextWithCrLfLineEndsAndAnEmptyColumn)
{
    // A spreadsheet saves the tagged file with CR LF: read as the LF file it was.
    std::string crlf;
    for (const char c : c_taggedText)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ASSERT_EQ(F_run(c_taggedDefinition, crlf), 0) << m_stdout;
    EXPECT_NE(m_stdout.find("process completed. 4 records accepted, 2 records rejected."), std::string::npos)
        << m_stdout;
    ASSERT_TRUE(F_openOutput());
    EXPECT_EQ(F_readChannel<Storage_Qdf_Ins::CQdfGpsPacketV2>(m_output, "GPS").size(), 2u);
    EXPECT_EQ(F_readChannel<Storage_Qdf_Ins::CQdfDepthPacketV2>(m_output, "DEPTH").size(), 2u);
    // The following runs aim at the same path, so the file is released before they start.
    m_output.F_close();

    // A CSV export whose rows end with an empty cell: every row refused, the first ones reported
    // with their line, column and reason, and an import that takes nothing ends non-zero and leaves the
    // earlier output as it was.
    const std::string& definition = c_depthCsvDefinition;
    // Builds a header and 25 rows, so row n stands on line n + 2. Seconds are padded to two
    // digits, and the depth 1200 + n makes each row unique, which lets one be found and edited by
    // its depth. With emptyCell each row ends in a comma and so has four columns against the
    // record's three.
    const auto rows = [](bool emptyCell)
    {
        std::string text = "date,time,depth_cm\r\n";
        for (int n = 0; n < 25; ++n)
            text += "2021/09/22,13:17:" + std::string(n < 10 ? "0" : "") + std::to_string(n) + "," +
                    std::to_string(1200 + n) + (emptyCell ? ",\r\n" : "\r\n");
        return text;
    };
    const std::string earlier = Importer_Test::F_fileBytes(m_outputPath);
    // Guards the comparison after the next run: two empty strings would be equal even if no output
    // had ever existed.
    ASSERT_FALSE(earlier.empty());
    // Exit code 4 here means that the run completed but took nothing, unlike code 2 for an import
    // that fails with an error.
    EXPECT_EQ(F_run(definition, rows(true)), 4) << m_stdout;
    EXPECT_EQ(Importer_Test::F_fileBytes(m_outputPath), earlier);
    std::string expected;
    for (int line = 2; line < 22; ++line)
        expected +=
            "message warning \"line " + std::to_string(line) +
            " rejected: 4 columns, the record has 3 (column 4 is empty: a separator at the end of the "
            "line?)\"\r\n";
    expected += "message warning \"5 more lines rejected (the first 20 are reported above).\"\r\n"
                "message info \"process completed. 0 records accepted, 25 records rejected.\"\r\n"
                "message warning \"nothing was imported: not one line of the input was accepted; the output "
                "file " +
                m_outputPath +
                " was not written.\"\r\n"
                "progress 100.000000\r\n";
    EXPECT_EQ(m_stdout, expected);

    // Without the empty cell every row is a packet; an empty depth is named by its column.
    std::string text = rows(false);
    text.replace(text.find(",1207\r\n"), 7, ",\r\n");
    EXPECT_EQ(F_run(definition, text), 0) << m_stdout;
    EXPECT_EQ(m_stdout,
              "message warning \"UTC channel is missing, UTC synchronization data will not be included "
              "in the output file.\"\r\n"
              "message warning \"line 9 rejected: column 3 (depth, float) is empty\"\r\n"
              "message info \"process completed. 24 records accepted, 1 records rejected.\"\r\n"
              "progress 100.000000\r\n");
    Storage_Qdf::CQdfFile csv;
    ASSERT_TRUE(csv.F_open(m_outputPath, 0) && csv.F_readHeader());
    EXPECT_EQ(F_readChannel<Storage_Qdf_Ins::CQdfDepthPacketV2>(csv, "DEPTH").size(), 24u);
}

TEST_F(TabulonProcess, FailuresBeforeTheImportLeaveNoOutputAndFail)
{
    // Returns a changed copy, deleting the part when no replacement is given. Only the first
    // occurrence is changed, and a part that is not in the text makes replace throw, so a case
    // cannot silently run with an unaltered definition.
    const auto without = [](std::string text, const std::string& part, const std::string& by = "")
    { return text.replace(text.find(part), part.size(), by); };
    // One case for each kind of refusal: the header line, a packet type the importer does not
    // support, a type that fails when it is set up in the output, and a definition that breaks its
    // schema. In the last, the validator's sentence has its own full stop and the message adds
    // another, hence the two dots.
    const struct
    {
        std::string definition;
        std::string text;
        std::string output;
    } cases[] = {
        {c_taggedDefinition, without(c_taggedText, "SURVEY LOG V1", "Survey log V1"),
         "message error \"failed to identify the file using the first line: it differs from the "
         "definition's header line 'SURVEY LOG V1' only in the case of its letters.\"\r\n"},
        {without(c_taggedDefinition, "type=\"Depth\" version=\"2\"", "type=\"InsNav\" version=\"4\""),
         c_taggedText, "message error \"unsupported packet definition InsNav version 4.\"\r\n"},
        {without(c_taggedDefinition, "type=\"Depth\" version=\"2\"", "type=\"Gps\" version=\"2\""),
         c_taggedText,
         "message error \"failed to initialize packet definition Gps version 2 in the output file.\"\r\n"},
        {without(c_taggedDefinition, "<record when=\"GPS\" channel=\"GPS\">", "<record when=\"GPS\">"),
         c_taggedText,
         "message error \"failed to validate the definition file: Element 'record': The attribute 'channel' "
         "is "
         "required but missing..\"\r\n"},
    };
    for (const auto& entry : cases)
    {
        EXPECT_EQ(F_run(entry.definition, entry.text), 2);
        EXPECT_EQ(m_stdout, entry.output + "progress 100.000000\r\n");
        // The folder is new for this test and no run in it succeeds, so a file at this path could
        // only have been left by one of these failures.
        EXPECT_FALSE(std::filesystem::exists(m_outputPath));
    }

    // The last case left an invalid definition on disk; a valid one is needed so that the missing
    // input is what fails. F_run is not usable here because it creates its input file.
    m_definition = m_folder.F_write("definition.xml", c_taggedDefinition);
    CChild missing(
        {TABULON_PROGRAM, "/remote", "/def", m_definition, m_folder.F_path("none.txt"), m_outputPath});
    EXPECT_EQ(missing.F_finish(), 2);
    EXPECT_EQ(missing.F_output(), "message error \"failed to open input file " + m_folder.F_path("none.txt") +
                                      ": No such file or directory.\"\r\nprogress 100.000000\r\n");
    // A file that opens and then cannot be read (the program's own memory at offset 0) is no empty
    // input: the file and the system's reason, and the import fails.
    m_definition = m_folder.F_write("definition.xml", F_withoutTagLine(c_depthCsvDefinition));
    // With the header line removed from the definition, the failure has to be reported as a read
    // error and cannot be mistaken for a first line that does not match.
    CChild unreadable({TABULON_PROGRAM, "/remote", "/def", m_definition, "/proc/self/mem", m_outputPath});
    EXPECT_EQ(unreadable.F_finish(), 2);
    EXPECT_EQ(unreadable.F_output(), "message error \"failed to read the input file /proc/self/mem: "
                                     "Input/output error.\"\r\nprogress 100.000000\r\n");
    m_definition = m_folder.F_write("definition.xml", c_taggedDefinition);

    // An output under a file that is no folder: the message, then the system's reason.
    const std::string input = m_folder.F_write("survey.txt", c_taggedText);
    const std::string uncreatable = input + "/out.qdf";
    CChild uncreated({TABULON_PROGRAM, "/remote", "/def", m_definition, input, uncreatable});
    EXPECT_EQ(uncreated.F_finish(), 2);
    EXPECT_EQ(uncreated.F_output(), "message error \"failed to create the output file " + uncreatable +
                                        ".\"\r\nmessage error \"failed to write the output file " +
                                        uncreatable + ": Not a directory.\"\r\nprogress 100.000000\r\n");
}

TEST_F(TabulonProcess, AFirstLineThatIsNotTheHeaderLineSaysWhereItDiffers)
{
    const std::string& definition = c_depthCsvDefinition;
    // Each text is paired with the reason expected in the message. The reasons must tell apart a
    // trailing separator, a wrong column count, a differing name, an empty file and matching names
    // between different separators.
    const struct
    {
        const char* text;
        const char* reason;
    } cases[] = {
        // A spreadsheet's export, each row ended by a separator.
        {"date,time,depth_cm,\r\n2021/09/22,13:17:00,1200,\r\n",
         "the line 'date,time,depth_cm,' ends with a column separator (',') after its last column, which "
         "the definition's header line 'date,time,depth_cm' does not have"},
        {"date,time\r\n", "the line 'date,time' has 2 columns, the definition's header line "
                          "'date,time,depth_cm' 3"},
        {"date,time,depth_mm\r\n", "column 3 of the line 'date,time,depth_mm' is 'depth_mm' where the "
                                   "definition's header line 'date,time,depth_cm' has 'depth_cm'"},
        {"", "the file is empty, the definition expects the header line 'date,time,depth_cm'"},
        // Either of two separators: the same columns between other separators.
        {"date;time,depth_cm\r\n", "the line 'date;time,depth_cm' has the columns of the definition's "
                                   "header line 'date,time;depth_cm' but other separators between them "
                                   "(the definition's are ',;')"},
    };
    std::string eitherSeparator = definition;
    // 19 and 18 are the lengths of the strings searched for. The header line becomes
    // 'date,time;depth_cm' while the input has 'date;time,depth_cm': the names agree once both
    // characters count as separators, and only the separators differ.
    eitherSeparator.replace(eitherSeparator.find("columnSeparator=\",\""), 19, "columnSeparator=\",;\"");
    eitherSeparator.replace(eitherSeparator.find("date,time,depth_cm"), 18, "date,time;depth_cm");
    for (const auto& c : cases)
    {
        // Only the last case contains a semicolon, which is what selects the definition with two
        // separators.
        EXPECT_EQ(
            F_run(std::string(c.text).find(';') == std::string::npos ? definition : eitherSeparator, c.text),
            2)
            << c.text;
        EXPECT_EQ(m_stdout,
                  std::string("message error \"failed to identify the file using the first line: ") +
                      c.reason + ".\"\r\nprogress 100.000000\r\n");
        EXPECT_FALSE(std::filesystem::exists(m_outputPath));
    }
}

TEST_F(TabulonProcess, FailureDuringTheImportLeavesTheEarlierOutput)
{
    // The depth record lacks a field of its packet: the first depth line stops the import, after a
    // GPS packet was written.
    std::string definition = c_taggedDefinition;
    definition.erase(definition.find("    <field name=\"depthSd\" value=\"0.02\"/>\n"),
                     std::string("    <field name=\"depthSd\" value=\"0.02\"/>\n").size());
    // The temporary stream is destroyed at the end of this statement, so the text is flushed and
    // the file closed before the child starts.
    std::ofstream(m_outputPath) << "an earlier import";
    EXPECT_EQ(F_run(definition, c_taggedText), 2);
    EXPECT_EQ(m_stdout,
              "message error \"field depthSd is missing for record DEPTH.\"\r\nprogress 100.000000\r\n");
    std::ifstream earlier(m_outputPath);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(earlier), {}), "an earlier import");
    // The earlier output being intact is not enough: a file with '.partial-' in its name would be
    // a half-written result left beside it after the failure.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(m_outputPath).parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".partial-"), std::string::npos) << entry.path();
}

namespace
{

// The largest resident size of this process's children that have ended, in kB.
long F_childrenPeakKb()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
}

// A value of /proc/PID/FILE ("rchar: 123", "VmHWM:  456 kB"); -1 when it cannot be read.
long long F_procValue(pid_t pid, const char* file, const std::string& name)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, name.size(), name) == 0)
            return std::atoll(line.c_str() + name.size());
    return -1;
}

} // namespace

// A line longer than any record can be, of separators only: rejected with its number, the lines after
// it taken, the memory bounded (before: 1.09 GB at 20 MB, 8.6 GB at 200 MB, /dev/zero until the system
// killed it). Peaks are the child's resident size, read by the kernel, not timed; the bound leaves
// room for a sanitizer's own memory and is still far below the 55 bytes per byte of the line that
// splitting it took.
TEST_F(TabulonProcess, ALineLongerThanAnyRecordIsRejectedWithItsNumberAndTheMemoryStaysBounded)
{
    const std::string good = "2021/09/22,13:17:01,1201\n";
    ASSERT_EQ(F_run(c_depthCsvDefinition, "date,time,depth_cm\n" + good + std::string(20 << 20, ',') + "\n" +
                                              "2021/09/22,13:17:02,1202\n"),
              0)
        << m_stdout;
    EXPECT_NE(
        m_stdout.find("message warning \"line 3 rejected: it is longer than 1048576 bytes, more than any "
                      "record can be; the rest of the line is passed over\""),
        std::string::npos)
        << m_stdout.substr(0, 2000);
    EXPECT_NE(m_stdout.find("process completed. 2 records accepted, 1 records rejected."), std::string::npos);
    // 512 MiB in kB. At 55 bytes per byte, the 20 MiB line would need 55 * 20480 = 1126400 kB,
    // more than twice this bound.
    constexpr long c_boundKb = 512 * 1024;
    EXPECT_LT(F_childrenPeakKb(), c_boundKb);

    // /dev/zero holds no separator at all: its one line is passed over part by part until a stop.
    m_definition = m_folder.F_write("untagged.xml", F_withoutTagLine(c_depthCsvDefinition));
    // F_finish is not called yet, because this input never ends and the child has to be observed
    // while it runs.
    CChild child({TABULON_PROGRAM, "/dev/zero", m_outputPath, "/def", m_definition, "/remote"});
    const pid_t pid = child.F_process().F_getProcessId();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // Waits until the child has read 1 GiB, 1024 times the line limit, so memory growing with the
    // input would show. A value of -1 keeps the loop going, and the deadline ends it if the child
    // stalls or exits.
    while (F_procValue(pid, "io", "rchar:") < (1LL << 30) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(F_procValue(pid, "io", "rchar:"), 1LL << 30);
    // Read before the stop is sent, since the memory lines of /proc/PID/status disappear when the
    // process ends.
    const long long peakKb = F_procValue(pid, "status", "VmHWM:");
    // Without this check a failed read, which gives -1, would pass the upper bound below.
    EXPECT_GT(peakKb, 0);
    EXPECT_LT(peakKb, c_boundKb);
    // The command asks the running import to end itself; exit code 3 then marks a stopped run,
    // distinct from a failure. The rejection must have been reported although the line's end was
    // never reached.
    child.P_sendLine("stop");
    EXPECT_EQ(child.F_finish(), 3) << child.F_output();
    EXPECT_NE(child.F_output().find("line 1 rejected: it is longer than 1048576 bytes"), std::string::npos)
        << child.F_output();
}

TEST_F(TabulonProcess, CommandLineErrorsPrintTheUsage)
{
    // Each refusal says which option or argument it refuses.
    const std::vector<std::pair<std::vector<std::string>, std::string>> lines = {
        {{TABULON_PROGRAM, "/def", "definition.xml", "input.txt"},
         "an input and an output expected, 1 given: 'input.txt'"},
        {{TABULON_PROGRAM, "/def", "definition.xml", "a", "b", "c"},
         "an input and an output expected, 3 given: 'a', 'b', 'c'"},
        {{TABULON_PROGRAM, "input.txt", "output.qdf"}, "/def: the definition file is missing"},
        {{TABULON_PROGRAM, "input.txt", "output.qdf", "/def"},
         "/def: a definition file expected, none given"},
        {{TABULON_PROGRAM, "/autostart", "/def", "d", "a", "b"},
         "/autostart: on or off expected, not '/def'"},
    };
    for (const auto& [line, reason] : lines)
    {
        CChild child(line);
        // 255 sets a refused command line apart from the codes 2, 3 and 4 of an import that was
        // started. The reason goes to standard error and the usage to standard output.
        EXPECT_EQ(child.F_finish(), 255);
        EXPECT_EQ(child.F_error(), "command line syntax is not valid.\n" + reason + "\n");
        EXPECT_NE(child.F_output().find("Usage : Tabulon [/version] [/remote] [/autostart {on|off}]\n"
                                        "        /def definition input output\n\n"),
                  std::string::npos);
    }
}

TEST_F(TabulonProcess, AnInputCutWhileItIsReadIsSaidAndTheRunLostInput)
{
    std::string text = "date,time,depth_cm\n";
    // 300000 rows of 25 bytes plus the 19-byte header make 7500019 bytes, large enough to give the
    // cut time to take effect while the child is still reading.
    for (int n = 0; n < 300000; ++n)
        text += "2021/09/22,13:17:00,1200\n";
    m_definition = m_folder.F_write("definition.xml", c_depthCsvDefinition);
    m_input = m_folder.F_write("input.txt", text);
    CChild child({TABULON_PROGRAM, "/remote", "/def", m_definition, m_input, m_outputPath});
    // The remaining checks mean nothing unless the file was really shortened during the run, so
    // the test stops here if it was not.
    ASSERT_TRUE(Importer_Test::F_cutOnceOpen(child.F_process(), m_input, text.size() / 2));
    // Code 4 is returned although rows were imported and an output is written, so this code alone
    // does not tell that the output was left untouched.
    EXPECT_EQ(child.F_finish(std::chrono::seconds(120)), 4) << child.F_output();
    EXPECT_TRUE(Importer_Test::F_saysInputCut(child.F_output(), m_input, text.size()));
    EXPECT_TRUE(F_openOutput());
}
