// NMEA logs as multi-constellation receivers write them, converted by the importer and checked
// against an independent parser of the same file (pynmea2, Debian's python3-nmea2).
#include "importers/sentrel/tests/sentrel_test_support.h"
#include "importers/tests/importer_test_support.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_nmea_packets.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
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
        char fields[160];
        std::snprintf(fields, sizeof fields, "%sRMC,%s,A,%09.4f,N,%010.4f,E,%.3f,%.2f,070321,,,%s", talker,
                      F_time(t).c_str(), 4807.0380 + 0.0137 * t, 1131.0000 + 0.0211 * t, 4.0 + 0.125 * t,
                      84.4 + 0.5 * t, t % 2 == 0 ? "A" : "D");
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
        fields >> row.talker >> row.seconds >> row.status >> row.latitude >> row.longitude >> row.knots >>
            row.course;
        rows.push_back(row);
    }
    return true;
}

} // namespace

TEST(SentrelReceiverLogs, EveryTalkersRmcIsImportedAndEveryLossSaysWhereAndWhy)
{
    CScratch scratch;
    const std::string input = scratch.F_writeLines("receiver.nmea", F_receiverLog());
    const std::string output = scratch.F_path("receiver.qdf");
    const auto result = F_run({"/remote", input, output});
    EXPECT_EQ(result.exitCode, 0);

    // Every loss with its line and reason: the cold start, the damaged and the cut sentences, then
    // the binary burst, of which 17 lines are reported and the other 5 counted. Then what was not
    // taken, by kind.
    std::string expected =
        "message warning \"line 2 rejected: field 6 (speed over ground) is empty\"\r\n"
        "message warning \"line 36 rejected: bad checksum: the line gives *42, its characters give *4D\"\r\n"
        "message warning \"line 58 rejected: no checksum '*hh' at its end: the line is cut or truncated "
        "('...015.00,A,4807.3805,N')\"\r\n";
    for (int line = 78; line < 78 + 17; ++line)
        expected += "message warning \"line " + std::to_string(line) +
                    " rejected: not a sentence: it does not start with '$' ('?b??\\?" +
                    std::string(14, static_cast<char>('A' + line - 78)) + "...')\"\r\n";
    expected += "message warning \"5 more lines rejected (the first 20 are reported above).\"\r\n"
                "message info \"process complete. 38 records accepted, 25 records rejected.\"\r\n"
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
        EXPECT_EQ(sog,
                  static_cast<float>(static_cast<double>(static_cast<float>(row.knots)) * 1852.0 / 3600.0));
        EXPECT_EQ(cog, static_cast<float>(row.course));
        EXPECT_EQ(status, row.status == "A" ? 0 : 1);
    }
    EXPECT_EQ(reference[9].talker, "GP");
    EXPECT_EQ(reference[10].talker, "GN");
    EXPECT_EQ(reference.back().talker, "GL");
}

TEST(SentrelReceiverLogs, AnImportThatAcceptsNothingWarnsAndEndsNonZero)
{
    CScratch scratch;
    // A receiver that never got a fix, and one whose log holds no sentence the importer takes.
    const std::vector<std::vector<std::string>> logs = {
        {F_sentence("GPRMC,115948.00,V,,,,,,,220899,,,N"), F_sentence("GPRMC,115949.00,V,,,,,,,220899,,,N")},
        {F_sentence("GPGGA,115948.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"),
         F_sentence("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1")},
    };
    for (const auto& lines : logs)
    {
        const auto result =
            F_run({"/remote", scratch.F_writeLines("empty.nmea", lines), scratch.F_path("empty.qdf")});
        EXPECT_EQ(result.exitCode, 4) << result.output;
        EXPECT_NE(result.output.find("message warning \"nothing was imported: not one line of the input was "
                                     "accepted.\""),
                  std::string::npos)
            << result.output;
    }
}
