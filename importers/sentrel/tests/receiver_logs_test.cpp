// NMEA logs as multi-constellation receivers write them, converted by the importer and checked
// against an independent parser of the same file (pynmea2, Debian's python3-nmea2).
#include "importers/sentrel/tests/sentrel_test_support.h"
#include "importers/tests/importer_test_support.h"
#include "qdf/qdf_common_packets.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_nmea_packets.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using Sentrel_Test::CScratch;
using Sentrel_Test::F_run;
using Sentrel_Test::F_sentence;
using Storage_Qdf_Nmea::CQdfNmeaGPRMCPacketV1;

namespace
{

// hhmmss of 11:59:50 plus the seconds.
std::string F_time(int seconds)
{
    const int t = 11 * 3600 + 59 * 60 + 50 + seconds;
    char text[40];
    std::snprintf(text, sizeof text, "%02d%02d%02d.00", t / 3600, t / 60 % 60, t % 60);
    return text;
}

// Forty seconds of a receiver that starts cold and then talks as GPS, then as a combined receiver
// (GN), then as GLONASS, between its other sentences; one sentence damaged on the line, one cut by a
// reset, and a burst of binary messages in the log.
std::vector<std::string> F_receiverLog()
{
    std::vector<std::string> lines = {
        F_sentence("GPTXT,01,01,02,u-blox ag - www.u-blox.com"),
        // Cold start: no fix, no speed or course, the firmware's date.
        F_sentence("GPRMC,115948.00,V,4807.0380,N,01131.0000,E,,,220899,,,N"),
    };
    for (int t = 0; t < 40; ++t)
    {
        const char* talker = t < 10 ? "GP" : t < 30 ? "GN" : "GL";
        // At rest for two seconds: the course left empty, once the speed too.
        char speed[16], course[16];
        std::snprintf(speed, sizeof speed, "%.3f", t == 6 ? 0.0 : 4.0 + 0.125 * t);
        std::snprintf(course, sizeof course, "%.2f", 84.4 + 0.5 * t);
        char fields[160];
        std::snprintf(fields, sizeof fields, "%sRMC,%s,A,%09.4f,N,%010.4f,E,%s,%s,070321,,,%s", talker,
                      F_time(t).c_str(), 4807.0380 + 0.0137 * t, 1131.0000 + 0.0211 * t, t == 6 ? "" : speed,
                      t == 5 || t == 6 ? "" : course, t % 2 == 0 ? "A" : "D");
        std::string rmc = F_sentence(fields);
        if (t == 15)
            rmc[20] = rmc[20] == '7' ? '8' : '7'; // one character damaged on the line
        if (t == 25)
            rmc = rmc.substr(0, 30); // cut by a reset
        lines.push_back(rmc);
        lines.push_back(
            F_sentence("GPGGA," + F_time(t) + ",4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
        if (t % 5 == 0)
            lines.push_back(F_sentence("GPGSV,2,1,08,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45"));
        if (t == 33)
            for (int burst = 0; burst < 22; ++burst)
                lines.push_back(std::string("\xb5\x62\x01\x07\x5c\x00", 6) +
                                std::string(30, static_cast<char>(0x41 + burst)));
    }
    return lines;
}

struct _S_reference
{
    std::string talker;
    double seconds = 0.0;
    std::string status;
    double latitude = 0.0, longitude = 0.0, knots = 0.0, course = 0.0;
};

// The RMC sentences of the file as pynmea2 reads them; skipped (false) when it is not installed.
bool F_readWithPynmea2(const std::string& input, const std::string& listing, std::vector<_S_reference>& rows)
{
    const std::string command =
        "/usr/bin/python3 " TEST_DATA_DIR "/rmc_reference.py '" + input + "' > '" + listing + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    if (status != 0)
        return false;
    std::ifstream in(listing);
    for (std::string line; std::getline(in, line);)
    {
        std::istringstream fields(line);
        _S_reference row;
        // strtod reads the "nan" of a speed or course not given, which a stream refuses.
        std::string knots, course;
        fields >> row.talker >> row.seconds >> row.status >> row.latitude >> row.longitude >> knots >> course;
        row.knots = std::strtod(knots.c_str(), nullptr);
        row.course = std::strtod(course.c_str(), nullptr);
        rows.push_back(row);
    }
    return true;
}

// Each packet holds what the independent parser read of its sentence: date, position, speed, course.
void P_expectAsReference(const std::vector<CQdfNmeaGPRMCPacketV1>& packets,
                         const std::vector<_S_reference>& reference)
{
    ASSERT_EQ(reference.size(), packets.size());
    for (size_t i = 0; i < packets.size(); ++i)
    {
        SCOPED_TRACE(i);
        const _S_reference& row = reference[i];
        Tools_DateTime::CDateTimeSpan ticks;
        ASSERT_TRUE(packets[i].F_getDate(ticks));
        EXPECT_EQ(ticks.F_getTicks(), static_cast<int64_t>((row.seconds - reference[0].seconds) * 1e7 + 0.5));
        double latitude = 0.0, longitude = 0.0;
        float sog = 0.0F, cog = 0.0F;
        uint8_t status = 9;
        packets[i].F_get<"latitude">(latitude);
        packets[i].F_get<"longitude">(longitude);
        packets[i].F_get<"sog">(sog);
        packets[i].F_get<"cog">(cog);
        packets[i].F_get<"status">(status);
        EXPECT_DOUBLE_EQ(latitude, row.latitude);
        EXPECT_DOUBLE_EQ(longitude, row.longitude);
        // NaN where the sentence gives no speed or course, as in the packet.
        const auto same = [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); };
        EXPECT_PRED2(
            same, sog,
            static_cast<float>(static_cast<double>(static_cast<float>(row.knots)) * 1852.0 / 3600.0));
        EXPECT_PRED2(same, cog, static_cast<float>(row.course));
        EXPECT_EQ(status, 0);
    }
}

} // namespace

TEST(SentrelReceiverLogs, EveryTalkersRmcIsImportedAndEveryLossSaysWhereAndWhy)
{
    CScratch scratch;
    const std::string input = scratch.F_writeLines("receiver.nmea", F_receiverLog());
    const std::string output = scratch.F_path("receiver.qdf");
    const auto result = F_run({"/remote", input, output});
    EXPECT_EQ(result.exitCode, 0);

    // Every loss with its line and reason: the damaged and the cut sentences, then the binary
    // burst, of which 18 lines are reported and the other 4 counted. Then what was not taken: the
    // cold start's void fix, the other kinds.
    std::string expected =
        "message warning \"line 36 rejected: bad checksum: the line gives *42, its characters give *4D\"\r\n"
        "message warning \"line 58 rejected: no checksum '*hh' at its end: the line is cut or truncated "
        "('...015.00,A,4807.3805,N')\"\r\n";
    for (int line = 78; line < 78 + 18; ++line)
        expected += "message warning \"line " + std::to_string(line) +
                    " rejected: not a sentence: it does not start with '$' ('?b??\\?" +
                    std::string(14, static_cast<char>('A' + line - 78)) + "...')\"\r\n";
    expected += "message warning \"4 more lines rejected (the first 20 are reported above).\"\r\n"
                "message info \"process complete. 38 records accepted, 24 records rejected.\"\r\n"
                "message info \"1 void RMC fixes (status V: the receiver had no position) passed over, not "
                "imported.\"\r\n"
                "message info \"2 RMC fixes without a course and 1 without a speed over ground (a receiver "
                "at rest leaves them empty) imported, their course and speed not given (NaN).\"\r\n"
                "message info \"40 GPGGA sentences not recognised, not imported.\"\r\n"
                "message info \"8 GPGSV sentences not recognised, not imported.\"\r\n"
                "message info \"1 GPTXT sentences not recognised, not imported.\"\r\n"
                "progress 100.000000\r\n";
    EXPECT_EQ(result.output, expected);

    Storage_Qdf::CQdfFile file;
    ASSERT_TRUE(file.F_open(output, 0) && file.F_readHeader());
    const std::vector<CQdfNmeaGPRMCPacketV1> packets =
        Importer_Test::F_readChannel<CQdfNmeaGPRMCPacketV1>(file, "GPRMC");
    ASSERT_EQ(packets.size(), 38u);

    std::vector<_S_reference> reference;
    if (!F_readWithPynmea2(input, scratch.F_path("reference.txt"), reference))
        GTEST_SKIP() << "python3-nmea2 is not installed";
    P_expectAsReference(packets, reference);
    EXPECT_EQ(reference[9].talker, "GP");
    EXPECT_EQ(reference[10].talker, "GN");
    EXPECT_EQ(reference.back().talker, "GL");
}

TEST(SentrelReceiverLogs, FixesAtRestKeepTheirPositionsAndVoidFixesNeitherDateNorPlaceAnything)
{
    const auto rmc = [](const char* time, const char* status, const char* position, const char* speed,
                        const char* course, const char* date)
    {
        return F_sentence(std::string("GNRMC,") + time + "," + status + "," + position + "," + speed + "," +
                          course + "," + date + ",,," + (status[0] == 'A' ? "A" : "N"));
    };
    const char* here = "4717.11437,N,00833.91522,E";
    const std::string voidFix = rmc("000012.00", "V", "0.0,N,0.0,E", "0.0", "0.0", "010199");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        const char* why;
        std::vector<std::string> lines;
        // Per packet: seconds after the first, speed (knots) and course, NaN where not given.
        std::vector<std::array<float, 3>> packets;
        uint16_t utcYear;
        const char* message;
    } cases[] = {
        {"a u-blox receiver at rest: no course, once no speed",
         {rmc("103000.00", "A", here, "0.004", "", "140524"), rmc("103001.00", "A", here, "", "", "140524"),
          rmc("103002.00", "A", here, "0.012", "", "140524")},
         {{0, 0.004F, nan}, {1, nan, nan}, {2, 0.012F, nan}},
         2024,
         "message info \"3 RMC fixes without a course and 1 without a speed over ground"},
        {"a void fix dated by the receiver's rollover between good fixes",
         {rmc("080000.00", "A", here, "5.2", "84.4", "140524"),
          rmc("080001.00", "A", here, "5.2", "84.4", "140524"), voidFix,
          rmc("080002.00", "A", here, "5.2", "84.4", "140524"),
          rmc("080003.00", "A", here, "5.2", "84.4", "140524")},
         {{0, 5.2F, 84.4F}, {1, 5.2F, 84.4F}, {2, 5.2F, 84.4F}, {3, 5.2F, 84.4F}},
         2024,
         "message info \"1 void RMC fixes (status V: the receiver had no position) passed over"},
        {"a void fix first: the first good fix dates the file",
         {voidFix, rmc("080000.00", "A", here, "5.2", "84.4", "140524"),
          rmc("080001.00", "A", here, "5.2", "84.4", "140524")},
         {{0, 5.2F, 84.4F}, {1, 5.2F, 84.4F}},
         2024,
         "message info \"process complete. 2 records accepted, 0 records rejected.\""},
    };
    CScratch scratch;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        const std::string output = scratch.F_path("fixes.qdf");
        const auto result = F_run({"/remote", scratch.F_writeLines("fixes.nmea", c.lines), output});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.output.find("rejected:"), std::string::npos) << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;

        Storage_Qdf::CQdfFile file;
        ASSERT_TRUE(file.F_open(output, 0) && file.F_readHeader());
        const auto utc = Importer_Test::F_readChannel<Storage_Qdf_Common::CQdfUtcPacketV3>(file, "UTC");
        uint16_t year = 0;
        ASSERT_EQ(utc.size(), 1u);
        EXPECT_TRUE(utc[0].F_getUtcYear(year));
        EXPECT_EQ(year, c.utcYear);
        const auto packets = Importer_Test::F_readChannel<CQdfNmeaGPRMCPacketV1>(file, "GPRMC");
        ASSERT_EQ(packets.size(), c.packets.size());
        for (std::size_t i = 0; i < packets.size(); ++i)
        {
            Tools_DateTime::CDateTimeSpan ticks;
            double latitude = 0.0;
            float sog = 0.0F, cog = 0.0F;
            ASSERT_TRUE(packets[i].F_getDate(ticks) && packets[i].F_get<"latitude">(latitude) &&
                        packets[i].F_get<"sog">(sog) && packets[i].F_get<"cog">(cog));
            EXPECT_EQ(ticks.F_getTicks(), static_cast<int64_t>(c.packets[i][0]) * 10000000) << i;
            EXPECT_GT(latitude, 40.0) << i; // no void fix at 0, 0
            const float knots = c.packets[i][1];
            if (std::isnan(knots))
                EXPECT_TRUE(std::isnan(sog)) << i;
            else
                EXPECT_FLOAT_EQ(sog, static_cast<float>(knots * 1852.0 / 3600.0)) << i;
            if (std::isnan(c.packets[i][2]))
                EXPECT_TRUE(std::isnan(cog)) << i;
            else
                EXPECT_FLOAT_EQ(cog, c.packets[i][2]) << i;
        }
    }
}

TEST(SentrelReceiverLogs, AnImportThatAcceptsNothingWarnsEndsNonZeroAndKeepsTheEarlierOutput)
{
    CScratch scratch;
    const std::string output = scratch.F_write("empty.qdf", "the earlier import");
    // A receiver that never got a fix, and one whose log holds no sentence the importer takes.
    const std::vector<std::vector<std::string>> logs = {
        {F_sentence("GPRMC,115948.00,V,,,,,,,220899,,,N"), F_sentence("GPRMC,115949.00,V,,,,,,,220899,,,N")},
        {F_sentence("GPGGA,115948.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"),
         F_sentence("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1")},
    };
    for (const auto& lines : logs)
    {
        const auto result = F_run({"/remote", scratch.F_writeLines("empty.nmea", lines), output});
        EXPECT_EQ(result.exitCode, 4) << result.output;
        EXPECT_NE(result.output.find("message warning \"nothing was imported: not one line of the input was "
                                     "accepted; the output file " +
                                     output + " was not written.\""),
                  std::string::npos)
            << result.output;
        EXPECT_EQ(Importer_Test::F_fileBytes(output), "the earlier import");
    }
}

// A receiver that writes its binary messages (u-blox UBX) into the stream of its sentences: a
// message that ends right before a sentence leaves its bytes at the start of the sentence's line,
// '$' and '*' among them. The sentence is taken from its '$', whatever byte precedes it; a line of
// binary bytes alone is still no sentence.
TEST(SentrelReceiverLogs, ASentenceAfterBinaryBytesOnItsLineIsTakenFromItsDollar)
{
    const std::string ubx("\xb5\x62\x01\x07\x5c\x00\x24\x2a\x00\xff\x10\x24\x47\x4e", 14);
    std::vector<std::string> lines;
    for (int t = 0; t < 72; ++t)
    {
        char fields[160];
        std::snprintf(fields, sizeof fields, "GNRMC,%s,A,%09.4f,N,%010.4f,E,4.100,84.40,070321,,,A",
                      F_time(t).c_str(), 4807.0380 + 0.0137 * t, 1131.0000 + 0.0211 * t);
        lines.push_back((t == 36 || t == 50 ? ubx : std::string()) + F_sentence(fields));
    }
    lines.push_back(ubx + ubx);
    lines.push_back("junk " + F_sentence("GNRMC,120102.00,A,4808.0000,N,01132.0000,E,4.1,84.4,070321,,,A"));
    CScratch scratch;
    const std::string output = scratch.F_path("ubx.qdf");
    const auto result = F_run({"/remote", scratch.F_writeLines("ubx.nmea", lines), output});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(
        result.output.find("message info \"process complete. 73 records accepted, 1 records rejected.\""),
        std::string::npos)
        << result.output;
    EXPECT_NE(
        result.output.find("message info \"3 lines held other bytes before their sentence (a receiver's "
                           "binary messages, a sentence cut short): they were passed over and the "
                           "sentence after them read from its '$'.\""),
        std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("line 73 rejected: not a sentence"), std::string::npos);

    Storage_Qdf::CQdfFile file;
    ASSERT_TRUE(file.F_open(output, 0) && file.F_readHeader());
    const auto packets = Importer_Test::F_readChannel<CQdfNmeaGPRMCPacketV1>(file, "GPRMC");
    ASSERT_EQ(packets.size(), 73u);
    for (const int t : {35, 36, 37, 50})
    {
        Tools_DateTime::CDateTimeSpan ticks;
        double latitude = 0.0;
        ASSERT_TRUE(packets[t].F_getDate(ticks) && packets[t].F_get<"latitude">(latitude));
        EXPECT_EQ(ticks.F_getTicks(), int64_t{t} * 10000000) << t;
        EXPECT_NEAR(latitude, 48.0 + (7.0380 + 0.0137 * t) / 60.0, 1e-9) << t;
    }
}

// Logs in the forms that current receivers write (tests/data, see each file's first sentences): a
// u-blox ZED-F9P (NMEA 4.10, RTK, UBX frames between its sentences, one whose line feed leaves only
// '~' or 'k' before an RMC), a NEO-M9N (NMEA 4.11, one talker per constellation in turn, at rest,
// across midnight), a Quectel LC29H (NMEA 4.10, BD talker, a sentence cut by a reset before an RMC).
// Every RMC fix is imported as an independent parser reads it.
TEST(SentrelReceiverLogs, CurrentReceiversLogsAreImportedAsAnIndependentParserReadsThem)
{
    const struct
    {
        const char* log;
        std::size_t fixes;
        const char* complete;
        uint64_t prefixed;
    } logs[] = {
        {"ublox_f9p.nmea", 60, "process complete. 60 records accepted, 62 records rejected.", 4},
        {"ublox_m9n.nmea", 35, "process complete. 35 records accepted, 0 records rejected.", 0},
        {"quectel_lc29h.nmea", 30, "process complete. 30 records accepted, 0 records rejected.", 1},
    };
    CScratch scratch;
    for (const auto& log : logs)
    {
        SCOPED_TRACE(log.log);
        const std::string input = std::string(TEST_DATA_DIR "/") + log.log;
        const std::string output = scratch.F_path("receiver.qdf");
        const auto result = F_run({"/remote", input, output});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_NE(result.output.find(log.complete), std::string::npos) << result.output;
        EXPECT_EQ(result.output.find("rejected: an RMC"), std::string::npos) << result.output;
        EXPECT_EQ(result.output.find("lines held other bytes") != std::string::npos, log.prefixed > 0)
            << result.output;
        if (log.prefixed > 0)
        {
            EXPECT_NE(result.output.find("message info \"" + std::to_string(log.prefixed) + " lines held"),
                      std::string::npos)
                << result.output;
        }

        Storage_Qdf::CQdfFile file;
        ASSERT_TRUE(file.F_open(output, 0) && file.F_readHeader());
        const auto packets = Importer_Test::F_readChannel<CQdfNmeaGPRMCPacketV1>(file, "GPRMC");
        ASSERT_EQ(packets.size(), log.fixes);
        std::vector<_S_reference> reference;
        if (!F_readWithPynmea2(input, scratch.F_path("reference.txt"), reference))
            GTEST_SKIP() << "python3-nmea2 is not installed";
        P_expectAsReference(packets, reference);
    }
}

namespace
{

// The file's lines as it holds them, without their line ends.
std::vector<std::string> F_lines(const std::string& path)
{
    std::vector<std::string> lines;
    std::istringstream text(Importer_Test::F_fileBytes(path));
    for (std::string line; std::getline(text, line);)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The RMC fixes of an import, as date, latitude and longitude.
std::vector<std::array<double, 3>> F_fixes(const std::string& output)
{
    std::vector<std::array<double, 3>> fixes;
    Storage_Qdf::CQdfFile file;
    if (!file.F_open(output, 0) || !file.F_readHeader())
        return fixes;
    for (const auto& packet : Importer_Test::F_readChannel<CQdfNmeaGPRMCPacketV1>(file, "GPRMC"))
    {
        Tools_DateTime::CDateTimeSpan ticks;
        double latitude = 0.0, longitude = 0.0;
        packet.F_getDate(ticks);
        packet.F_get<"latitude">(latitude);
        packet.F_get<"longitude">(longitude);
        fixes.push_back({static_cast<double>(ticks.F_getTicks()), latitude, longitude});
    }
    return fixes;
}

} // namespace

// A line end lost on the way glues a sentence to the one before it; some loggers end their lines
// with a carriage return alone. Each '$' starts a sentence and each of CR, LF and CR LF ends a line,
// so every such form of the receivers' logs gives the fixes the log gives as written. A glued
// sentence whose checksum is 7B, 7D or 7F makes the whole line's checksum right (the characters
// "*7D$" XOR to 7D): the line is still two sentences.
TEST(SentrelReceiverLogs, GluedSentencesAndEveryLineEndGiveTheFixesOfTheLogAsWritten)
{
    CScratch scratch;
    for (const char* log : {"ublox_f9p.nmea", "ublox_m9n.nmea", "quectel_lc29h.nmea"})
    {
        SCOPED_TRACE(log);
        const std::string input = std::string(TEST_DATA_DIR "/") + log;
        const std::string output = scratch.F_path("written.qdf");
        ASSERT_EQ(F_run({"/remote", input, output}).exitCode, 0);
        const auto written = F_fixes(output);
        ASSERT_FALSE(written.empty());

        const std::vector<std::string> lines = F_lines(input);
        std::string glued, carriageReturns, mixed;
        for (std::size_t i = 0; i < lines.size(); ++i)
        {
            const bool rmcNext = i + 1 < lines.size() && lines[i + 1].find("RMC,") != std::string::npos;
            glued += lines[i] + (rmcNext ? "" : "\r\n");
            carriageReturns += lines[i] + "\r";
            mixed += lines[i] + (i % 3 == 0 ? "\r" : i % 3 == 1 ? "\n" : "\r\n");
        }
        for (const auto& [name, text] :
             {std::pair{"glued", glued}, std::pair{"cr", carriageReturns}, std::pair{"mixed", mixed}})
        {
            SCOPED_TRACE(name);
            const auto result =
                F_run({"/remote", scratch.F_write(std::string(name) + ".nmea", text), output});
            EXPECT_EQ(result.exitCode, 0) << result.output;
            EXPECT_EQ(F_fixes(output), written);
        }
    }

    // Every RMC after a sentence whose own checksum is 7B, 7D or 7F.
    std::string text;
    std::vector<std::array<double, 3>> expected;
    for (int t = 0; t < 30; ++t)
    {
        const unsigned target = t % 3 == 0 ? 0x7B : t % 3 == 1 ? 0x7D : 0x7F;
        // A text sentence whose last character brings its checksum to the target.
        std::string body = "GPTXT,01,01,02,fix ";
        unsigned sum = 0;
        for (const char c : body)
            sum ^= static_cast<unsigned char>(c);
        for (char pad = 'A'; (sum ^ target) < 0x30 || (sum ^ target) > 0x7A; ++pad)
        {
            body += pad;
            sum ^= static_cast<unsigned char>(pad);
        }
        body += static_cast<char>(sum ^ target);
        const std::string before = F_sentence(body);
        ASSERT_EQ(before.substr(before.size() - 2), t % 3 == 0 ? "7B" : t % 3 == 1 ? "7D" : "7F");
        char fields[160];
        std::snprintf(fields, sizeof fields, "GNRMC,%s,A,%09.4f,N,%010.4f,E,4.100,84.40,070321,,,A",
                      F_time(t).c_str(), 4807.0380 + 0.0137 * t, 1131.0000 + 0.0211 * t);
        text += before + F_sentence(fields) + "\r\n";
    }
    const std::string output = scratch.F_path("checksums.qdf");
    const auto result = F_run({"/remote", scratch.F_write("checksums.nmea", text), output});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("process complete. 30 records accepted, 0 records rejected."),
              std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("30 GPTXT sentences not recognised"), std::string::npos) << result.output;
    EXPECT_EQ(F_fixes(output).size(), 30u);
}

// The scan of the first lines decides the output's channels: RMC fixes that only come after them
// are lost, and the warning says so and why; the run ends as one that lost input.
TEST(SentrelReceiverLogs, FixesAfterTheScannedLinesAreSaidToBeLostAndWhy)
{
    std::vector<std::string> lines(1100, F_sentence("GPGSV,2,1,08,01,40,083,46,02,17,308,41,12,07,344,39"));
    for (int t = 0; t < 72; ++t)
        lines.push_back(F_sentence("GNRMC," + F_time(t) + ",A,4807.0380,N,01131.0000,E,4.1,84.4,070321,,,A"));
    CScratch scratch;
    const auto result =
        F_run({"/remote", scratch.F_writeLines("late.nmea", lines), scratch.F_path("late.qdf")});
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_NE(result.output.find("message warning \"72 GNRMC sentences not imported: none was among the "
                                 "first 1000 lines, which decide the output's channels (setting "
                                 "framesToDetectVersion).\""),
              std::string::npos)
        << result.output;
    EXPECT_EQ(result.output.find("GNRMC sentences not recognised"), std::string::npos) << result.output;
}

TEST(SentrelReceiverLogs, AnInputCutWhileItIsReadIsSaidAndTheRunLostInput)
{
    std::vector<std::string> lines(
        200000, F_sentence("GNRMC,120000.00,A,4807.0380,N,01131.0000,E,4.1,84.4,070321,,,A"));
    CScratch scratch;
    const std::string input = scratch.F_writeLines("long.nmea", lines);
    const std::uintmax_t size = std::filesystem::file_size(input);
    const std::string output = scratch.F_path("long.qdf");
    Importer_Test::CChild child({SENTREL_PROGRAM, "/remote", input, output});
    ASSERT_TRUE(Importer_Test::F_cutOnceOpen(child.F_process(), input, size / 2));
    EXPECT_EQ(child.F_finish(std::chrono::seconds(120)), 4) << child.F_output();
    EXPECT_TRUE(Importer_Test::F_saysInputCut(child.F_output(), input, size));
    EXPECT_FALSE(F_fixes(output).empty());
}
