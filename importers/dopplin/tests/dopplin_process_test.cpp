// Dopplin as a real child: PD6 logs written here, the QDF output read back, the messages, the end
// of the program by itself and its exit codes.
#include "importers/tests/importer_test_support.h"
#include "qdf/qdf_common_packets.h"
#include "qdf/qdf_ins_packets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <utility>

using Importer_Test::CChild;
using Importer_Test::CTemporaryFolder;
using Importer_Test::F_readChannel;
using Storage_Qdf_Common::CQdfUtcPacketV3;
using Storage_Qdf_Ins::CQdfDvlPacketV2;
using Tools_DateTime::CDateTimeSpan;

namespace
{

// Ticks in one second, a tick being 100 ns: the stamps 21011509301550 and 21011509301650 are one
// second apart, so a log that starts with the first dates the second at 10000000.
constexpr int64_t c_second = 10000000;

// One ensemble with bottom and water track: the time stamp's hundredths, the WI and BI velocities
// and statuses, the range to the bottom.
std::string F_ensemble(const std::string& stamp, const std::string& wi, const std::string& bi,
                       const std::string& bd)
{
    return ":SA,+02.50,-01.25,123.45\r\n"
           ":TS," +
           stamp +
           ",35.0,+12.5,   5.0,1500.0,   0\r\n"
           ":WI," +
           wi +
           "\r\n"
           ":WS,1,2,3,A\r\n"
           ":WE,1,2,3,A\r\n"
           ":WD,1,2,3,4,5\r\n"
           ":BI," +
           bi +
           "\r\n"
           ":BS,1,2,3,A\r\n"
           ":BE,1,2,3,A\r\n"
           ":BD,10.5,-3.2,0.1," +
           bd + ",0.5\r\n";
}

// The fields of a DVL packet that differ from one ensemble to the next; F_dvlValues checks the
// constant ones itself and leaves them out.
struct _S_dvl
{
    int64_t date;
    float x;
    float y;
    float z;
    float altitude;

    // Lets whole vectors of values be compared at once, as the line-end test does. The floats must
    // be equal to the bit value, which holds there because the same text is converted each time.
    bool operator==(const _S_dvl&) const = default;
};

// Reads a DVL channel in file order and checks on the way the fields that are the same for every
// ensemble of F_ensemble. A log with another speed of sound than 1500 fails here, so the
// bottom-track-only test reads its packets directly.
std::vector<_S_dvl> F_dvlValues(Storage_Qdf::CQdfFile& file, const std::string& name)
{
    std::vector<_S_dvl> values;
    for (const CQdfDvlPacketV2& packet : F_readChannel<CQdfDvlPacketV2>(file, name))
    {
        _S_dvl value{};
        CDateTimeSpan date;
        // The starting values of latency, rejection, sound and deviations all differ from the
        // values expected below, so a getter that succeeds without writing its output is noticed.
        float latency = -1.0F;
        uint8_t rejection = 9;
        float sound[2] = {};
        float sd[3] = {};
        // The chain stops at the first getter that fails. The expectation does not end the
        // function, so the packet is still added and the caller's size check keeps its meaning.
        EXPECT_TRUE(packet.F_getDate(date) && packet.F_get<"latency">(latency) &&
                    packet.F_get<"rejection">(rejection) && packet.F_get<"speedX">(value.x) &&
                    packet.F_get<"speedY">(value.y) && packet.F_get<"speedZ">(value.z) &&
                    packet.F_get<"sensorSoundVelocity">(sound[0]) &&
                    packet.F_get<"externalSoundVelocity">(sound[1]) &&
                    packet.F_get<"altitude">(value.altitude) && packet.F_get<"speedXSd">(sd[0]) &&
                    packet.F_get<"speedYSd">(sd[1]) && packet.F_get<"speedZSd">(sd[2]));
        value.date = date.F_getTicks();
        EXPECT_EQ(latency, 0.0F);
        EXPECT_EQ(rejection, 0);
        EXPECT_EQ(sound[0], 1500.0F);
        EXPECT_EQ(sound[1], 1500.0F);
        EXPECT_EQ(sd[0], 0.5F);
        EXPECT_EQ(sd[1], 0.5F);
        EXPECT_EQ(sd[2], 0.5F);
        values.push_back(value);
    }
    return values;
}

// Runs the program on a log of its own folder and keeps what it printed and wrote. A test calls
// F_run first, then F_openOutput when an output is expected.
class DopplinProcess : public ::testing::Test
{
  protected:
    // Writes the log, runs the program to its end and returns its exit code. The tests expect 0
    // for a completed import, 2 for an input or output refused, 3 for a stop and 4 when input was
    // lost or no packet was written; a wrong command line gives 255.
    int F_run(const std::string& log, std::vector<std::string> options = {"/remote"})
    {
        m_input = m_folder.F_write("dvl.pd6", log);
        // The child's line becomes program, options, input, output: with the default options,
        // DOPPLIN_PROGRAM /remote dvl.pd6 dvl.qdf.
        options.insert(options.begin(), DOPPLIN_PROGRAM);
        options.push_back(m_input);
        options.push_back(m_outputPath);
        CChild child(options);
        const int code = child.F_finish();
        m_stdout = child.F_output();
        m_stderr = child.F_error();
        return code;
    }
    // The header is read only when the file opened, and m_header is filled only here. Tests that
    // read the output of several runs open a local CQdfFile for each instead.
    bool F_openOutput() { return m_output.F_open(m_outputPath, 0) && m_output.F_readHeader(&m_header); }

    // Declared before m_outputPath, whose initialiser calls it: members are built in the order of
    // their declaration.
    CTemporaryFolder m_folder;
    std::string m_input;
    std::string m_outputPath = m_folder.F_path("dvl.qdf");
    std::string m_stdout;
    std::string m_stderr;
    Storage_Qdf::CQdfFile m_output;
    Storage_Qdf::_S_qdfHeader m_header;
};

} // namespace

TEST_F(DopplinProcess, BottomAndWaterTrackEnsemblesBecomeDvlPacketsDatedFromTheFirstTimeStamp)
{
    // Each track loses a different ensemble: the second :WI and the third :BI are marked 'V'. With
    // stamps at 15.50, 16.50 and 18.50 s, bottom track must be dated 0 and 1 s, water track 0 and
    // 3 s.
    const std::string log = F_ensemble("21011509301550", "-123,456,-7,32768,A", "100,200,-30,5,A", "12.34") +
                            F_ensemble("21011509301650", "-124,457,-8,32768,V", "101,201,-31,5,A", "12.40") +
                            F_ensemble("21011509301850", "-125,458,-9,32768,A", "102,202,-32,5,V", "12.50");
    ASSERT_EQ(F_run(log), 0) << m_stdout;
    // A velocity marked 'V' is still an accepted record, so three ensembles of ten lines give 30;
    // only the packet counts show the two that were dropped.
    EXPECT_EQ(m_stdout, "message info \"process completed. 30 records accepted, 0 records rejected.\"\r\n"
                        "message info \"2 packets of bottom track data\"\r\n"
                        "message info \"2 packets of water track data\"\r\n"
                        "progress 100.000000\r\n");
    EXPECT_EQ(m_stderr, "");

    ASSERT_TRUE(F_openOutput());
    EXPECT_STREQ(m_header.description, "Dopplin PD6 importer");
    EXPECT_STREQ(m_header.fileName, "dvl.qdf");
    EXPECT_TRUE(m_header.F_isCreationDateValid());
    // Fatal, because the loop below indexes the three channels.
    ASSERT_EQ(m_output.F_getChannels().size(), 3u);
    // The ids follow the order of the channels, bottom track before water track, although an
    // ensemble gives its water track first.
    const std::pair<uint16_t, std::string> channels[] = {{0, "DVL_BT"}, {1, "DVL_WT"}, {2, "UTC"}};
    for (std::size_t n = 0; n < 3; ++n)
    {
        EXPECT_EQ(m_output.F_getChannels()[n]->F_getId(), channels[n].first);
        EXPECT_EQ(m_output.F_getChannels()[n]->F_getName(), channels[n].second);
    }
    EXPECT_EQ(m_output.F_getChannels()[0]->F_getDescription(), "DVL bottom-track");
    EXPECT_TRUE(CQdfDvlPacketV2::F_checkDefinition(&m_output.F_getChannels()[0]->F_getPacketDef()));
    EXPECT_TRUE(CQdfUtcPacketV3::F_checkDefinition(&m_output.F_getChannels()[2]->F_getPacketDef()));

    // The instrument's Y is the packet's X, minus its X the packet's Y, in m/s.
    const std::vector<_S_dvl> bottom = F_dvlValues(m_output, "DVL_BT");
    // Traced for the first ensemble: :BI 100,200,-30 in mm/s gives x = 200 / 1000 = 0.2, y = -100
    // / 1000 = -0.1 and z = -30 / 1000 = -0.03. The altitude is the range of the :BD that closes
    // the ensemble.
    ASSERT_EQ(bottom.size(), 2u);
    EXPECT_EQ(bottom[0].date, 0);
    EXPECT_FLOAT_EQ(bottom[0].x, 0.2F);
    EXPECT_FLOAT_EQ(bottom[0].y, -0.1F);
    EXPECT_FLOAT_EQ(bottom[0].z, -0.03F);
    EXPECT_FLOAT_EQ(bottom[0].altitude, 12.34F);
    EXPECT_EQ(bottom[1].date, c_second);
    EXPECT_FLOAT_EQ(bottom[1].x, 0.201F);
    EXPECT_FLOAT_EQ(bottom[1].altitude, 12.40F);

    const std::vector<_S_dvl> water = F_dvlValues(m_output, "DVL_WT");
    ASSERT_EQ(water.size(), 2u);
    EXPECT_EQ(water[0].date, 0);
    EXPECT_FLOAT_EQ(water[0].x, 0.456F);
    EXPECT_FLOAT_EQ(water[0].y, 0.123F);
    EXPECT_FLOAT_EQ(water[0].z, -0.007F);
    // The range to the bottom belongs to the bottom track; a water-track packet carries 0 though
    // its ensemble has a :BD.
    EXPECT_EQ(water[0].altitude, 0.0F);
    // 18.50 - 15.50 = 3 s: the date counts from the first time stamp, whatever ensembles were
    // dropped in between.
    EXPECT_EQ(water[1].date, 3 * c_second);
    EXPECT_FLOAT_EQ(water[1].x, 0.458F);

    // One UTC packet ties date 0 to the first time stamp.
    const std::vector<CQdfUtcPacketV3> utc = F_readChannel<CQdfUtcPacketV3>(m_output, "UTC");
    ASSERT_EQ(utc.size(), 1u);
    // Starts at -1 so that the 0 expected below can only come from the packet.
    CDateTimeSpan date(-1);
    uint16_t year = 0;
    uint8_t month = 0, day = 0, hour = 0, minute = 0;
    float second = 0.0F;
    ASSERT_TRUE(utc[0].F_getDate(date) && utc[0].F_getUtcYear(year) && utc[0].F_getUtcMonth(month) &&
                utc[0].F_getUtcDay(day) && utc[0].F_getUtcHour(hour) && utc[0].F_getUtcMinute(minute) &&
                utc[0].F_getUtcSecond(second));
    EXPECT_EQ(date.F_getTicks(), 0);
    EXPECT_EQ(year, 2021);
    EXPECT_EQ(month, 1);
    EXPECT_EQ(day, 15);
    EXPECT_EQ(hour, 9);
    EXPECT_EQ(minute, 30);
    // The stamp's last four digits, 1550, are 15 seconds and 50 hundredths.
    EXPECT_FLOAT_EQ(second, 15.5F);
}

TEST_F(DopplinProcess, LogAsTheInstrumentWritesItWithHealthLinesAndBlankLines)
{
    // Each line ended by "\r\n\n" and each ensemble followed by the instrument's health line.
    std::string log;
    // Three ensembles with good data in both tracks, at 0, 1 and 3 s.
    for (const auto& [stamp, wi] : {std::pair{"21011509301550", "-123,456,-7,32768,A"},
                                    std::pair{"21011509301650", "-124,457,-8,32768,A"},
                                    std::pair{"21011509301850", "-125,458,-9,32768,A"}})
    {
        std::string ensemble =
            F_ensemble(stamp, wi, "100,200,-30,5,A", "12.34") + ":HM,+0021,-0003,00,00,+012\r\n";
        // Turns each "\r\n" into "\r\n\n". The next search starts three characters on, just past
        // the end that was lengthened, so no line end is treated twice.
        for (size_t at = ensemble.find("\r\n"); at != std::string::npos; at = ensemble.find("\r\n", at + 3))
            ensemble.insert(at + 2, "\n");
        log += ensemble;
    }
    ASSERT_EQ(F_run(log), 0) << m_stdout;
    // Neither the health lines nor the blank ones count as records, accepted or rejected: 3 x 10
    // sentences remain. The health lines are summed up in one message and the blank lines in none.
    EXPECT_EQ(m_stdout, "message info \"process completed. 30 records accepted, 0 records rejected.\"\r\n"
                        "message info \"3 packets of bottom track data\"\r\n"
                        "message info \"3 packets of water track data\"\r\n"
                        "message info \"3 health lines (:HM) skipped\"\r\n"
                        "progress 100.000000\r\n");
    ASSERT_TRUE(F_openOutput());
    const std::vector<_S_dvl> water = F_dvlValues(m_output, "DVL_WT");
    ASSERT_EQ(water.size(), 3u);
    EXPECT_EQ(water[2].date, 3 * c_second);
    EXPECT_EQ(F_dvlValues(m_output, "DVL_BT").size(), 3u);
}

// Instruments and the programs that copy their output end lines with CR LF, LF or CR alone, or mix
// them: each gives the records of the CR LF log.
TEST_F(DopplinProcess, EveryLineEndGivesTheSameRecords)
{
    std::string log;
    for (const auto& [stamp, wi] : {std::pair{"21011509301550", "-123,456,-7,32768,A"},
                                    std::pair{"21011509301650", "-124,457,-8,32768,A"},
                                    std::pair{"21011509301850", "-125,458,-9,32768,A"}})
        log += F_ensemble(stamp, wi, "100,200,-30,5,A", "12.34");
    // The CR LF run is the reference: its messages and its records are kept before the later runs
    // write over the same output file.
    ASSERT_EQ(F_run(log), 0) << m_stdout;
    const std::string summary = m_stdout;
    // The records of both channels, as the output holds them.
    const auto records = [this]
    {
        // A local file, opened anew at each call, because the output is replaced by each run.
        Storage_Qdf::CQdfFile output;
        EXPECT_TRUE(output.F_open(m_outputPath, 0) && output.F_readHeader());
        return std::pair{F_dvlValues(output, "DVL_WT"), F_dvlValues(output, "DVL_BT")};
    };
    const auto expected = records();
    // Without these two checks, runs that all gave empty channels would compare equal.
    ASSERT_EQ(expected.first.size(), 3u);
    ASSERT_EQ(expected.second.size(), 3u);

    // Rebuilds the log with the end of each line chosen by lineEnd, which receives the line's
    // number from 0. Text after the last "\r\n" would be lost, but the log ends with one.
    const auto replaced = [&log](const std::function<std::string(std::size_t line)>& lineEnd)
    {
        std::string text;
        std::size_t line = 0;
        for (std::size_t begin = 0, end = 0; (end = log.find("\r\n", begin)) != std::string::npos;
             begin = end + 2)
            text += log.substr(begin, end - begin) + lineEnd(line++);
        return text;
    };
    const std::pair<const char*, std::function<std::string(std::size_t)>> cases[] = {
        {"LF", [](std::size_t) { return std::string("\n"); }},
        {"CR", [](std::size_t) { return std::string("\r"); }},
        {"CR, LF and CR LF in turn",
         [](std::size_t line) {
             return std::string(line % 3 == 0 ? "\r" : line % 3 == 1 ? "\n" : "\r\n");
         }},
    };
    for (const auto& [name, lineEnd] : cases)
    {
        SCOPED_TRACE(name);
        ASSERT_EQ(F_run(replaced(lineEnd)), 0) << m_stdout;
        // The summary must match too: an end taken for two lines, or two lines taken for one,
        // would change the messages or the counts.
        EXPECT_EQ(m_stdout, summary);
        EXPECT_EQ(records(), expected);
    }
}

TEST_F(DopplinProcess, ALogThatGivesNoPacketWarnsEndsNonZeroAndKeepsTheEarlierOutput)
{
    // The same path as m_outputPath, so the run finds a file already in place of its output.
    m_folder.F_write("dvl.qdf", "the earlier import");
    // The instrument never had good data: every velocity marked 'V'.
    const std::string log = F_ensemble("21011509301550", "-123,456,-7,32768,V", "100,200,-30,5,V", "12.34") +
                            F_ensemble("21011509301650", "-124,457,-8,32768,V", "101,201,-31,5,V", "12.40");
    // The log reads without a rejection, yet the exit code is 4, so that a calling program does
    // not take an import without packets for a success.
    EXPECT_EQ(F_run(log), 4) << m_stdout;
    EXPECT_EQ(m_stdout, "message info \"process completed. 20 records accepted, 0 records rejected.\"\r\n"
                        "message info \"0 packets of bottom track data\"\r\n"
                        "message info \"0 packets of water track data\"\r\n"
                        "message warning \"nothing was imported: no DVL packet was written; the output "
                        "file " +
                            m_outputPath +
                            " was not written.\"\r\n"
                            "progress 100.000000\r\n");
    // Compared by content: the file must be neither emptied nor replaced by a QDF file that holds
    // no packets.
    EXPECT_EQ(Importer_Test::F_fileBytes(m_outputPath), "the earlier import");
}

TEST_F(DopplinProcess, BadTimeStampsAndBadLinesAreRefusedWithTheirLineAndTheEnsembleStartsOver)
{
    const std::string log = F_ensemble("21011509301550", "1,2,3,4,A", "10,20,30,4,A", "5.0") +
                            // Line 11: a month 13; 12 and 13 then have no time stamp.
                            ":SA,1,2,3\r\n:TS,21131509301650,35.0,12.5,5.0,1500.0\r\n:WI,1,2,3,4,A\r\n"
                            // Line 14: not digits. Line 15: unrecognised. Line 16: no BI before BD.
                            ":SA,1,2,3\r\n:TS,2101150930165X,35.0,12.5,5.0,1500.0\r\n"
                            "hello\r\n"
                            ":BD,1,2,3,4,5\r\n" +
                            F_ensemble("21011509301750", "4,5,6,4,A", "40,50,60,4,A", "6.0");
    // Rejected lines alone do not make the run fail: the exit code is still 0 when packets were
    // written.
    ASSERT_EQ(F_run(log), 0) << m_stdout;
    EXPECT_EQ(m_stdout, "message warning \"bad frame detected at line 12: the :TS sentence does not read (a "
                        "date and time YYMMDDHHmmsshh, salinity, temperature, depth, speed of sound): "
                        "':TS,21131509301650,35.0,12.5,5.0,1500.0'\"\r\n"
                        "message warning \"bad frame detected at line 13: :WI after line 12, whose rejection "
                        "broke its ensemble\"\r\n"
                        "message warning \"bad frame detected at line 15: the :TS sentence does not read (a "
                        "date and time YYMMDDHHmmsshh, salinity, temperature, depth, speed of sound): "
                        "':TS,2101150930165X,35.0,12.5,5.0,1500.0'\"\r\n"
                        "message warning \"unrecognized frame at line 16: not a PD6 sentence: 'hello'\"\r\n"
                        "message warning \"bad frame detected at line 17: :BD after line 16, whose rejection "
                        "broke its ensemble\"\r\n"
                        "message info \"process completed. 22 records accepted, 5 records rejected.\"\r\n"
                        "message info \"2 packets of bottom track data\"\r\n"
                        "message info \"2 packets of water track data\"\r\n"
                        "progress 100.000000\r\n");
    ASSERT_TRUE(F_openOutput());
    const std::vector<_S_dvl> bottom = F_dvlValues(m_output, "DVL_BT");
    ASSERT_EQ(bottom.size(), 2u);
    // 17.50 - 15.50 = 2 s; the refused stamps have no part in the dates.
    EXPECT_EQ(bottom[1].date, 2 * c_second);
    EXPECT_FLOAT_EQ(bottom[1].altitude, 6.0F);
}

TEST_F(DopplinProcess, UnknownSentencesArePassedOverAndACutLastLineIsSaid)
{
    // Newer instruments write ":RA" (pressure and the beams' ranges) after each ":TS".
    const auto withRa = [](const std::string& stamp)
    {
        std::string ensemble = F_ensemble(stamp, "1,2,3,4,A", "10,20,30,4,A", "5.0");
        const std::size_t wi = ensemble.find(":WI,");
        return ensemble.insert(wi, ":RA,+00045.2,  12.34,  12.40,  12.31,  12.36\r\n");
    };
    const std::string two = withRa("21011509301550") + withRa("21011509301650");
    // The second ensemble runs from line 12 (its :TS line 13): its line 21 is ":BE,1,2,3,A", its :BD
    // line 22.
    const std::string cutInBe = two.substr(0, two.rfind(":BE,") + 6);
    // Cuts just after the line end of the last :BE: each line that remains is whole and only the
    // :BD is missing.
    const std::string cutAfterBe = two.substr(0, two.rfind(":BD,"));
    // One warning for all the sentences of an unknown identifier, with their count and first line,
    // rather than one each. They are not in the record counts either: two ensembles still give 20.
    const std::string raWarning = "message warning \"2 :RA sentences passed over: the importer does not read "
                                  "them, their ensembles are kept (the first at line 3).\"\r\n";
    // The ensemble is named by its :TS line, 13, not by the :SA before it.
    const std::string lostBottomTrack = "message warning \"the last ensemble, from line 13, ends before its "
                                        ":BD: its bottom track is not imported.\"\r\n";
    // The messages are listed in the order printed: what is wrong with the end of the input, then
    // the summary, then the :RA warning.
    const struct
    {
        const char* why;
        std::string log;
        std::size_t bottomTrack;
        std::size_t waterTrack;
        std::string messages;
        int exitCode = 0; // a line cut short is input lost
    } cases[] = {
        {"every ensemble whole", two, 2, 2,
         "message info \"process completed. 20 records accepted, 0 records rejected.\"\r\n"
         "message info \"2 packets of bottom track data\"\r\n"
         "message info \"2 packets of water track data\"\r\n" +
             raWarning},
        {"cut inside the last :BE", cutInBe, 1, 2,
         "message warning \"the input ends inside its line 21 (':BE,1,'): the file is cut short.\"\r\n" +
             lostBottomTrack +
             "message info \"process completed. 19 records accepted, 0 records rejected.\"\r\n"
             "message info \"1 packets of bottom track data\"\r\n"
             "message info \"2 packets of water track data\"\r\n" +
             raWarning,
         4},
        {"cut after the last :BE", cutAfterBe, 1, 2,
         lostBottomTrack +
             "message info \"process completed. 19 records accepted, 0 records rejected.\"\r\n"
             "message info \"1 packets of bottom track data\"\r\n"
             "message info \"2 packets of water track data\"\r\n" +
             raWarning},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        ASSERT_EQ(F_run(c.log), c.exitCode) << m_stdout;
        EXPECT_EQ(m_stdout, c.messages + "progress 100.000000\r\n");
        Storage_Qdf::CQdfFile output;
        ASSERT_TRUE(output.F_open(m_outputPath, 0) && output.F_readHeader());
        // The water track of the cut ensemble is kept, since its :WI was complete; only the bottom
        // track needs the :BD.
        EXPECT_EQ(F_dvlValues(output, "DVL_BT").size(), c.bottomTrack);
        EXPECT_EQ(F_dvlValues(output, "DVL_WT").size(), c.waterTrack);
    }
}

TEST_F(DopplinProcess, OnlyTheFirstTwentyRejectedLinesAreReportedThenTheirCount)
{
    std::string log = F_ensemble("21011509301550", "1,2,3,4,A", "10,20,30,4,A", "5.0");
    for (int n = 0; n < 25; ++n)
        log += "#garbage\r\n";
    ASSERT_EQ(F_run(log), 0) << m_stdout;
    std::string expected;
    for (int line = 11; line < 31; ++line)
        expected += "message warning \"unrecognized frame at line " + std::to_string(line) +
                    ": not a PD6 sentence: '#garbage'\"\r\n";
    EXPECT_EQ(m_stdout,
              expected + "message warning \"5 more lines rejected (the first 20 are reported above).\"\r\n"
                         "message info \"process completed. 10 records accepted, 25 records rejected.\"\r\n"
                         "message info \"1 packets of bottom track data\"\r\n"
                         "message info \"1 packets of water track data\"\r\n"
                         "progress 100.000000\r\n");
}

TEST_F(DopplinProcess, AStepBackInTimeSkipsThePacketsWithAWarning)
{
    // Dates of 0, -1 and 0 s: the second ensemble is before the last packet written and is skipped
    // in both channels, the third is equal to it and is kept.
    const std::string log = F_ensemble("21011509301550", "1,2,3,4,A", "10,20,30,4,A", "5.0") +
                            F_ensemble("21011509301450", "1,2,3,4,A", "10,20,30,4,A", "5.0") +
                            F_ensemble("21011509301550", "1,2,3,4,A", "10,20,30,4,A", "5.0");
    ASSERT_EQ(F_run(log), 0) << m_stdout;
    // The water track is warned of first, as :WI comes before :BI and :BD. The sentences of the
    // skipped ensemble read well and stay accepted, hence 30 records for 2 packets in each
    // channel.
    EXPECT_EQ(m_stdout,
              "message warning \"anti-chronological date in channel DVL_WT, the packet will be skipped\"\r\n"
              "message warning \"anti-chronological date in channel DVL_BT, the packet will be skipped\"\r\n"
              "message info \"process completed. 30 records accepted, 0 records rejected.\"\r\n"
              "message info \"2 packets of bottom track data\"\r\n"
              "message info \"2 packets of water track data\"\r\n"
              "progress 100.000000\r\n");
    ASSERT_TRUE(F_openOutput());
    const std::vector<_S_dvl> water = F_dvlValues(m_output, "DVL_WT");
    ASSERT_EQ(water.size(), 2u);
    EXPECT_EQ(water[1].date, 0) << "an equal date is written";
}

TEST_F(DopplinProcess, BottomTrackOnlyLogDeclaresNoWaterTrackChannel)
{
    // The smallest log that gives a packet here: a time stamp, a :BI and a :BD, with LF line ends
    // and no :WI.
    const std::string log = ":SA,1,2,3\n:TS,21011509301550,35.0,12.5,5.0,1480.5\n:BI,-1000,2000,0,0,A\n"
                            ":BD,1,2,3,40.0,0\n";
    // Without /remote the messages take their console form: "info : " and LF in place of "message
    // info" and CR LF, and a progress line that ends with CR.
    ASSERT_EQ(F_run(log, {}), 0) << m_stdout;
    EXPECT_EQ(m_stdout, "info : process completed. 4 records accepted, 0 records rejected.\n"
                        "info : 1 packets of bottom track data\n"
                        "progress : 100.00   \r");
    ASSERT_TRUE(F_openOutput());
    ASSERT_EQ(m_output.F_getChannels().size(), 2u);
    EXPECT_EQ(m_output.F_getChannels()[0]->F_getName(), "DVL_BT");
    // The UTC channel keeps its id 2 although it is now the second channel: ids are fixed, not
    // given by position.
    EXPECT_EQ(m_output.F_getChannels()[1]->F_getId(), 2);
    const std::vector<CQdfDvlPacketV2> packets = F_readChannel<CQdfDvlPacketV2>(m_output, "DVL_BT");
    ASSERT_EQ(packets.size(), 1u);
    float speed[2] = {};
    ASSERT_TRUE(packets[0].F_get<"speedX">(speed[0]) && packets[0].F_get<"externalSoundVelocity">(speed[1]));
    // The instrument's Y, 2000 mm/s, is the packet's X, 2.0 m/s.
    EXPECT_FLOAT_EQ(speed[0], 2.0F);
    EXPECT_FLOAT_EQ(speed[1], 1480.5F);
}

TEST_F(DopplinProcess, InputsWithoutUsableSentencesLeaveNoOutputAndFail)
{
    // Two refusals: no sentence of the table at all, with the number of lines scanned (0 for an
    // empty file), and sentences that are known but hold neither :WI nor :BI, thus no velocity to
    // import.
    const struct
    {
        const char* log;
        const char* message;
    } cases[] = {
        {"",
         "message error \"failed to identify supported sentences during the scan of the first 0 lines\"\r\n"},
        {"a\nb\n",
         "message error \"failed to identify supported sentences during the scan of the first 2 lines\"\r\n"},
        {":SA,1,2,3\n:TS,21011509301550,35.0,12.5,5.0,1500.0\n:BS,1,2,3,A\n",
         "message error \"failed to detect BI or WI frames\"\r\n"},
    };
    for (const auto& entry : cases)
    {
        EXPECT_EQ(F_run(entry.log), 2) << entry.log;
        EXPECT_EQ(m_stdout, std::string(entry.message) + "progress 100.000000\r\n");
        // Checked after each case, as they share one folder: a refused input must not leave even
        // an empty output.
        EXPECT_FALSE(std::filesystem::exists(m_outputPath));
    }
}

TEST_F(DopplinProcess, MissingInputAndOutputOverTheInputAreRefused)
{
    CChild missing({DOPPLIN_PROGRAM, "/remote", m_folder.F_path("none.pd6"), m_outputPath});
    EXPECT_EQ(missing.F_finish(), 2);
    // The file named, then the system's reason.
    EXPECT_EQ(missing.F_output(),
              "message error \"failed to open input file: " + m_folder.F_path("none.pd6") +
                  ": No such file or directory\"\r\nprogress 100.000000\r\n");
    // A file that opens and then cannot be read (the program's own memory at offset 0) is no input
    // without sentences: the file and the system's reason.
    CChild unreadable({DOPPLIN_PROGRAM, "/remote", "/proc/self/mem", m_outputPath});
    EXPECT_EQ(unreadable.F_finish(), 2);
    EXPECT_EQ(unreadable.F_output(), "message error \"failed to read the input file /proc/self/mem: "
                                     "Input/output error.\"\r\nprogress 100.000000\r\n");

    const std::string log = F_ensemble("21011509301550", "1,2,3,4,A", "10,20,30,4,A", "5.0");
    // F_run writes the log to dvl.pd6, so the input and the output are now the same file.
    m_outputPath = m_folder.F_path("dvl.pd6");
    EXPECT_EQ(F_run(log), 2);
    EXPECT_EQ(m_stdout, "message error \"the output file " + m_outputPath + " is the input file " +
                            m_outputPath + "; nothing is written.\"\r\nprogress 100.000000\r\n");
    // The input must come through byte for byte: the refusal has to come before the output is
    // opened for writing.
    std::ifstream input(m_input, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(input), {}), log);
}

TEST_F(DopplinProcess, AutostartOffWaitsForStart)
{
    // The option stands between the two file arguments and its value is in capitals: options may
    // be anywhere on the line, and on and off are read in either case.
    const std::string input =
        m_folder.F_write("dvl.pd6", F_ensemble("21011509301550", "1,2,3,4,A", "1,2,3,4,A", "5"));
    CChild child({DOPPLIN_PROGRAM, input, "/autostart", "OFF", "/remote", m_outputPath});
    child.P_sendLine("echo waiting");
    child.P_sendLine("start");
    EXPECT_EQ(child.F_finish(), 0);
    // The echo is the very first output, so nothing was converted or said before the start
    // command.
    EXPECT_EQ(child.F_output().rfind("waiting\n", 0), 0u) << child.F_output();
    EXPECT_NE(child.F_output().find("process completed. 10 records accepted"), std::string::npos);
}

TEST_F(DopplinProcess, CommandLineErrorsPrintTheUsage)
{
    // Each refusal says which option or argument it refuses.
    const std::vector<std::pair<std::vector<std::string>, std::string>> lines = {
        {{DOPPLIN_PROGRAM, "/autostart", "maybe", "in", "out"},
         "/autostart: on or off expected, not 'maybe'"},
        {{DOPPLIN_PROGRAM, "in", "out", "/autostart"}, "/autostart: on or off expected, none given"},
        {{DOPPLIN_PROGRAM, "/Remote", "in", "out"},
         "an input and an output expected, 3 given: '/Remote', 'in', 'out'"},
        {{DOPPLIN_PROGRAM, "in"}, "an input and an output expected, 1 given: 'in'"},
        {{DOPPLIN_PROGRAM, "/version"}, "an input and an output expected, none given"},
    };
    for (const auto& [line, reason] : lines)
    {
        CChild child(line);
        // Each line has at least one argument after the program, which labels a failure.
        EXPECT_EQ(child.F_finish(), 255) << line[1];
        // The refusal goes to the error output and the usage to the standard one, so each is
        // checked on its own stream.
        EXPECT_EQ(child.F_error(), "command line syntax is not valid!\n" + reason + "\n");
        EXPECT_NE(child.F_output().find("Usage : Dopplin [/version] [/remote] [/autostart {on|off}]\n"
                                        "        input output\n\n"),
                  std::string::npos);
    }
}

TEST_F(DopplinProcess, StopEndsTheConversionAfterTheCurrentLine)
{
    // Enough ensembles that the conversion, some five million lines a second, is still running when
    // the stop arrives.
    std::string log;
    // All the ensembles bear the same stamp. An equal date is written, so no warning about the
    // order of dates gets into the output, which the expression below must match as a whole.
    for (int n = 0; n < 50000; ++n)
        log += F_ensemble("21011509301550", "1,2,3,4,A", "1,2,3,4,A", "5");
    const std::string input = m_folder.F_write("dvl.pd6", log);
    // With the start held back, the stop can follow the start at once, which leaves the conversion
    // the least time to finish.
    CChild child({DOPPLIN_PROGRAM, "/remote", "/autostart", "off", input, m_outputPath});
    child.P_sendLine("start");
    child.P_sendLine("stop");
    EXPECT_EQ(child.F_finish(), 3);
    // How far the conversion got before the stop was read depends on the machine's load: it ends
    // early, with the counts of what it read, and writes no output of a part of its input.
    std::smatch counts;
    const std::string output = child.F_output();
    // Fatal, because the counts read below exist only when the whole output matches.
    ASSERT_TRUE(
        std::regex_match(output, counts,
                         std::regex("message info \"process canceled\\. ([0-9]+) records accepted, 0 records "
                                    "rejected\\.\"\r\n"
                                    "message info \"([0-9]+) packets of bottom track data\"\r\n"
                                    "message info \"([0-9]+) packets of water track data\"\r\n"
                                    "message warning \"the import was stopped: the output file " +
                                    m_outputPath +
                                    " was not written\\.\"\r\n"
                                    "progress 100\\.000000\r\n")))
        << output;
    // The line in hand when the stop arrives is finished and counted, so at least one record is
    // expected.
    EXPECT_GE(std::stoi(counts[1].str()), 1);
    // An ensemble gives its water track before its bottom track: a stop between them leaves one
    // more of the first.
    const int bottom = std::stoi(counts[2].str());
    const int water = std::stoi(counts[3].str());
    // For example, 120 of each after a whole ensemble, or 121 water and 120 bottom when the stop
    // falls between a :WI and its :BD.
    EXPECT_TRUE(bottom == water || bottom + 1 == water) << output;
    EXPECT_LT(water, 50000); // not every ensemble was converted
    EXPECT_FALSE(std::filesystem::exists(m_outputPath));
}

// Values that no instrument gives are refused with the value named, rather than stored as an
// infinity in the packets' 32-bit fields: the ensemble of a :TS refused loses its packets, a :BD
// refused its bottom-track packet.
TEST_F(DopplinProcess, ValuesNoInstrumentGivesAreRefusedWithTheirName)
{
    std::string farSpeed = F_ensemble("21011509301750", "-125,458,-9,32768,A", "102,202,-32,5,A", "12.50");
    // The first "1500.0" of an ensemble is in its :TS.
    farSpeed.replace(farSpeed.find("1500.0"), 6, "1e308");
    const std::string log = F_ensemble("21011509301550", "-123,456,-7,32768,A", "100,200,-30,5,A", "12.34") +
                            F_ensemble("21011509301650", "-124,457,-8,32768,A", "101,201,-31,5,A", "1e39") +
                            farSpeed +
                            F_ensemble("21011509301850", "-126,459,-9,32768,A", "103,203,-33,5,A", "3.4e38");
    ASSERT_EQ(F_run(log), 0) << m_stdout;
    // Only the start of each warning is looked for, up to the text of the line itself.
    EXPECT_NE(
        m_stdout.find("message warning \"bad frame detected at line 20: the :BD sentence's range to the "
                      "bottom ('1e39') is beyond any measured value (at most 3.4e38): "),
        std::string::npos)
        << m_stdout;
    EXPECT_NE(
        m_stdout.find("message warning \"bad frame detected at line 22: the :TS sentence's speed of sound "
                      "('1e308') is beyond any measured value (at most 3.4e38): "),
        std::string::npos)
        << m_stdout;
    ASSERT_TRUE(F_openOutput());
    const std::vector<_S_dvl> bottom = F_dvlValues(m_output, "DVL_BT");
    // Bottom track comes from the first and fourth ensembles. The second lost it with its :BD and
    // the third lost both tracks with its :TS.
    ASSERT_EQ(bottom.size(), 2u);
    EXPECT_FLOAT_EQ(bottom[0].altitude, 12.34F);
    EXPECT_FLOAT_EQ(bottom[1].altitude, 3.4e38F);
    const std::vector<_S_dvl> water = F_dvlValues(m_output, "DVL_WT");
    // The second ensemble keeps its water track, as only its :BD was refused: first, second and
    // fourth remain, the last at 18.50 - 15.50 = 3 s.
    ASSERT_EQ(water.size(), 3u);
    EXPECT_EQ(water[2].date, 3 * c_second);
}

TEST_F(DopplinProcess, AnInputCutWhileItIsReadIsSaidAndTheRunLostInput)
{
    std::string log;
    for (int n = 0; n < 20000; ++n)
    {
        char stamp[16];
        // Ten ensembles a second from midnight, in rising order. For n = 12345: hour 0, minute
        // 12345 / 600 = 20, second 1234 % 60 = 34, hundredths 5 x 10 = 50, thus 21011500203450.
        // The hour has one digit, enough as n stays below 36000. The 14 digits and the final zero
        // fit the 16 characters.
        std::snprintf(stamp, sizeof stamp, "2101150%01d%02d%02d%02d", n / 36000, n / 600 % 60, n / 10 % 60,
                      n % 10 * 10);
        log += F_ensemble(stamp, "1,2,3,4,A", "10,20,30,4,A", "5.0");
    }
    m_input = m_folder.F_write("dvl.pd6", log);
    CChild child({DOPPLIN_PROGRAM, "/remote", m_input, m_outputPath});
    // The cut must fall while the child is reading: a file that was already short when opened
    // would be an ordinary, shorter log. Fatal, since the checks below mean nothing if the cut was
    // not made.
    ASSERT_TRUE(Importer_Test::F_cutOnceOpen(child.F_process(), m_input, log.size() / 2));
    // The same code as for a last line cut short: input was lost, although an output was written.
    EXPECT_EQ(child.F_finish(std::chrono::seconds(120)), 4) << child.F_output();
    // Given the full size, from before the cut.
    EXPECT_TRUE(Importer_Test::F_saysInputCut(child.F_output(), m_input, log.size()));
    // What was read before the cut is imported.
    EXPECT_TRUE(F_openOutput());
}
