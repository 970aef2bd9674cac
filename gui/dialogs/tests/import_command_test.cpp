/*
 * Checks the helpers behind the import dialogs: the argument lists for the decoder and converters,
 * the names of the files the decoder leaves, and the beacon numbers typed by a user or found in
 * logs. Expected argument lists are compared whole, so order counts as much as content. The beacon
 * tests build their logs from F_ptsag, which gets its framing and checksum from F_sentence, and
 * write them into a scratch folder before F_detectBeacons reads them. The tests share no state
 * beyond these two builders.
 */
#include "gui/dialogs/import_command.h"
#include "gui/dialogs/tests/dialog_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

using namespace Application_Base_Import;

namespace
{
// Frames a body as an NMEA sentence: "$", the body, "*" and the XOR of the body's bytes as two
// upper-case hex digits. For "AB", 0x41 ^ 0x42 gives 0x03, so the result is "$AB*03". The "$" and
// "*" stay out of the sum.
std::string F_sentence(const std::string& body)
{
    unsigned sum = 0;
    // Without the cast, a negative char would set the high bits of sum and print more than two
    // digits. With it sum stays at or below 0xFF, and the suffix takes four bytes with its
    // terminator.
    for (const char c : body)
        sum ^= static_cast<unsigned char>(c);
    char suffix[8];
    std::snprintf(suffix, sizeof suffix, "*%02X", sum);
    return "$" + body + suffix;
}

// The beacon number is the one field that varies; the checksum is computed anew for each number,
// so the sentence is valid for 0 as well.
std::string F_ptsag(unsigned beacon)
{
    return F_sentence("PTSAG,#00042,000007.000,08,03,2021," + std::to_string(beacon) +
                      ",4807.03800,N,01131.00000,E,F,120.500,A,119.250");
}
} // namespace

TEST(ImportCommand, DecoderArgumentsFollowTheOptions)
{
    const std::vector<std::string> logs = {"/data/b.log", "/data/my a.log", "/data/c.log"};
    S_decodeOptions defaults;
    // Options left unset, such as /maxMissed, /utc and /skip, add no argument, while sort, clock
    // drift and synthetic clock are written even at their defaults. The logs come last in the
    // order given, and the path with a space stays one unquoted element.
    EXPECT_EQ(F_decodeArguments("/suite/PelkorDecode", defaults, "/out/run.qdf", logs),
              (std::vector<std::string>{"/suite/PelkorDecode", "/remote", "/f", "qdf", "/sort", "smart",
                                        "/cud", "automatic", "/usc", "no", "/o", "/out/run.qdf",
                                        "/data/b.log", "/data/my a.log", "/data/c.log"}));

    S_decodeOptions all;
    all.sortMethod = 0;
    all.surveyDate = std::array<int, 3>{2019, 7, 4};
    // A zero here still counts as set: the list below has "/maxMissed", "0", where the default
    // options leave the pair out.
    all.maximumMissed = 0;
    all.clockDrift = 1;
    all.syntheticClock = true;
    all.cipheredImu = false;
    all.imu5msOffset = false;
    // Both positions need more than 32 bits, and stopAt is the largest 64-bit value, so a narrower
    // or signed conversion on the way to text would show.
    all.skip = 5000000000ULL;
    all.stopAt = 18446744073709551615ULL;
    EXPECT_EQ(F_decodeArguments("P", all, "t.qdf", {"a"}), (std::vector<std::string>{"P",
                                                                                     "/remote",
                                                                                     "/f",
                                                                                     "qdf",
                                                                                     "/sort",
                                                                                     "none",
                                                                                     "/maxMissed",
                                                                                     "0",
                                                                                     "/utc",
                                                                                     "2019-07-04",
                                                                                     "/cud",
                                                                                     "no",
                                                                                     "/usc",
                                                                                     "yes",
                                                                                     "/decipher",
                                                                                     "no",
                                                                                     "/imu5msOffset",
                                                                                     "no",
                                                                                     "/skip",
                                                                                     "5000000000",
                                                                                     "/stop",
                                                                                     "18446744073709551615",
                                                                                     "/o",
                                                                                     "t.qdf",
                                                                                     "a"}));
    // Index 5 is the value after /sort and index 11 the value after /cud. They hold these places
    // because maxMissed and the date are still set; clearing either would move /cud two places
    // forward.
    all.sortMethod = 1;
    all.clockDrift = 2;
    const auto alpha = F_decodeArguments("P", all, "t.qdf", {"a"});
    EXPECT_EQ(alpha[5], "alpha");
    EXPECT_EQ(alpha[11], "yes");
}

TEST(ImportCommand, DecoderNamesItsOutputsAndReportAfterTheTarget)
{
    // The family name goes before the extension, and the space in the stem is kept without quotes.
    EXPECT_EQ(
        F_decoderOutputs("/out/day 1.qdf"),
        (std::vector<std::string>{"/out/day 1-ins.qdf", "/out/day 1-usbl.qdf", "/out/day 1-haldor.qdf"}));
    EXPECT_EQ(F_decoderOutputs("/out/run"),
              (std::vector<std::string>{"/out/run-ins", "/out/run-usbl", "/out/run-haldor"}));
    EXPECT_EQ(F_decoderReportPath("/survey/day1.qdf"), "/survey/day1.log.xml");

    // The whole set, with the numbered files of a family that gave several, and no other file.
    const Dialogs_Test::CScratchFolder folder("decoder_files");
    // Three names must be passed over: "x" is no number, ".qdf.bak" is no known ending, and
    // "other" is a different stem. The unnumbered files are never written here, yet they are
    // expected below, so the result lists them whether or not they exist.
    for (const char* name : {"run-ins-2.qdf", "run-ins-10.conf.xml", "run-ins-x.qdf", "run-usbl-3.qdf.bak",
                             "run-haldor-01.conf.html", "other-ins-2.qdf"})
        folder.F_write(name, "x");
    std::vector<std::string> expected{folder.F_path("run.log.xml")};
    for (const std::string kind : {"ins", "usbl", "haldor"})
        for (const std::string suffix : {".qdf", ".conf.xml", ".conf.html"})
            expected.push_back(folder.F_path("run-" + kind + suffix));
    // Position 4 follows the report and the three plain "ins" names, so numbered files come right
    // after their own family. They sort as text, which puts "10" before "2".
    expected.insert(expected.begin() + 4,
                    {folder.F_path("run-ins-10.conf.xml"), folder.F_path("run-ins-2.qdf")});
    expected.push_back(folder.F_path("run-haldor-01.conf.html"));
    EXPECT_EQ(F_decoderFiles(folder.F_path("run.qdf")), expected);
}

TEST(ImportCommand, SourceTextAndDefaultTarget)
{
    // Quotes go around the path with a space and not around the other; the argument lists
    // elsewhere carry such paths bare.
    EXPECT_EQ(F_sourceText({"/my data/a.log", "/b.log"}), "\"/my data/a.log\" /b.log");
    // An existing extension is replaced, and a name without one gets the new extension appended.
    EXPECT_EQ(F_importTarget("/mission/gps 2.nmea", ".qdf"), "/mission/gps 2.qdf");
    EXPECT_EQ(F_importTarget("/mission/gps", ".qdf"), "/mission/gps.qdf");
    EXPECT_EQ(F_importTarget("/logs/nav.txt", ".raw"), "/logs/nav.raw");
}

TEST(ImportCommand, ConverterArguments)
{
    EXPECT_EQ(F_gpsNmeaArguments("S", false, "in", "out"),
              (std::vector<std::string>{"S", "/remote", "/verifyChecksum", "no", "in", "out"}));
    EXPECT_EQ(F_usblArguments("S", {3, 7, 12}, "in", "out"),
              (std::vector<std::string>{"S", "/remote", "/beacon", "3;7;12", "in", "out"}));
    // An empty beacon list drops the /beacon switch altogether instead of passing it with an empty
    // value.
    EXPECT_EQ(F_usblArguments("S", {}, "in", "out"), (std::vector<std::string>{"S", "/remote", "in", "out"}));
    EXPECT_EQ(F_genericTextArguments("T", "/defs/my def.gtd", "in", "out"),
              (std::vector<std::string>{"T", "/remote", "/def", "/defs/my def.gtd", "in", "out"}));
    EXPECT_EQ(F_pd6Arguments("D", "in", "out"), (std::vector<std::string>{"D", "/remote", "in", "out"}));
    EXPECT_EQ(F_grafnavArguments("G", 1, "in", "out"),
              (std::vector<std::string>{"G", "/remote", "/quality", "Nmea", "in", "out"}));
    EXPECT_EQ(F_insDecodedArguments("E", 100, 9, "in", "out"),
              (std::vector<std::string>{"E", "/remote", "/f", "100", "/e", "9", "in", "out"}));
    // The names are looked up by position, so inserting or removing an entry ahead of either index
    // shifts the table and fails here.
    EXPECT_STREQ(c_equipmentNames[8], "ORVIK7IO");
    EXPECT_STREQ(c_equipmentNames[30], "ORVIK COMPACT C5");
}

TEST(ImportCommand, TypedBeacons)
{
    // One typed text with its expected parse: the numbers kept, how many zeros were skipped, and
    // whether a token stopped the reading.
    struct S_case
    {
        const char* text;
        std::vector<uint16_t> beacons;
        unsigned zeros;
        bool badToken;
    };
    // Commas, semicolons and spaces all separate, and runs of them count as one. In "5, 2 5;;9"
    // the second 5 is dropped and first-seen order stays. In "4 70000 5" the 4 is kept, 70000
    // exceeds 16 bits, and the 5 after it is not read.
    const S_case cases[] = {
        {"5, 2 5;;9", {5, 2, 9}, 0, false},
        {"", {}, 0, false},
        {" ;, ", {}, 0, false},
        {"0,4", {4}, 1, false},
        {"0 0 3", {3}, 2, false},
        {"4 70000 5", {4}, 0, true},
        {"x1", {}, 0, true},
        {"-3", {}, 0, true},
        {"65535", {65535}, 0, false},
    };
    for (const S_case& c : cases)
    {
        const S_beaconParse parsed = F_parseBeacons(c.text);
        EXPECT_EQ(parsed.beacons, c.beacons) << c.text;
        EXPECT_EQ(parsed.zeros, c.zeros) << c.text;
        EXPECT_EQ(parsed.badToken, c.badToken) << c.text;
    }
}

TEST(ImportCommand, BeaconsDetectedInTheFirstSentencesOnly)
{
    Dialogs_Test::CScratchFolder folder("beacons");
    const std::string path = folder.F_path("usbl.nmea");
    {
        // The inner block closes the stream, so the whole text is on disk before detection opens
        // the file.
        std::ofstream file(path);
        file << F_ptsag(12) << "\r\n"
             << F_ptsag(3) << "\r\n"
             << "\r\n"
             << F_sentence("GPRMC,235959.5,A,4807.038,N,01131.000,E,010.0,084.4,070321,003.1,W,D")
             << "\n"
             // A wrong checksum, and a beacon 0: neither is listed, only the second is counted.
             << F_ptsag(40).substr(0, F_ptsag(40).size() - 2) << "00\n"
             << F_ptsag(0) << "\n"
             << F_ptsag(12) << "\n"
             << F_ptsag(7) << "\n";
        file << F_ptsag(21) << "\n" << F_ptsag(22) << "\n";
    }
    // A limit of N looks at N + 1 sentences: beacon 21 is in the sixth, 22 in the seventh. The
    // numbers keep the order in which they first appear.
    EXPECT_EQ(F_detectBeacons(path, 0), (std::vector<uint16_t>{12}));
    // The five sentences looked at are 12, 3, 0, 12 and 7. The blank line, the GPRMC sentence and
    // the one with the wrong checksum use up none of the limit; the 0 and the repeated 12 do.
    EXPECT_EQ(F_detectBeacons(path, 4), (std::vector<uint16_t>{12, 3, 7}));
    EXPECT_EQ(F_detectBeacons(path, 5), (std::vector<uint16_t>{12, 3, 7, 21}));
    EXPECT_EQ(F_detectBeacons(path, 200), (std::vector<uint16_t>{12, 3, 7, 21, 22}));
    // A file that cannot be opened yields an empty list, not an error.
    EXPECT_EQ(F_detectBeacons(folder.F_path("none.nmea"), 200), (std::vector<uint16_t>{}));
    EXPECT_EQ(F_beaconText({12, 3, 7}), "12;3;7");
}

TEST(ImportCommand, BeaconsOfSeveralFilesInOneListEachFileToItsLimit)
{
    Dialogs_Test::CScratchFolder folder("beacons-files");
    const std::string first = folder.F_path("a.nmea");
    const std::string second = folder.F_path("b.nmea");
    // Each temporary stream is destroyed at the end of its statement, which closes the file before
    // it is read.
    std::ofstream(first) << F_ptsag(9) << "\n" << F_ptsag(4) << "\n" << F_ptsag(5) << "\n";
    std::ofstream(second) << F_ptsag(4) << "\n" << F_ptsag(2) << "\n" << F_ptsag(9) << "\n";
    // Each file is read afresh to two sentences; 5 and 9 of the second are past its limit, the 4 is
    // already listed.
    EXPECT_EQ(F_detectBeacons(std::vector<std::string>{first, second}, 1), (std::vector<uint16_t>{9, 4, 2}));
    // The missing file in the middle adds nothing and does not stop the walk: 4, 2, 9 come from
    // the first path, and the last adds just 5.
    EXPECT_EQ(F_detectBeacons(std::vector<std::string>{second, folder.F_path("none.nmea"), first}, 200),
              (std::vector<uint16_t>{4, 2, 9, 5}));
}

TEST(ImportCommand, BeaconLinesAreReadToTheLineLimit)
{
    Dialogs_Test::CScratchFolder folder("beacons-long");
    const std::string path = folder.F_path("long.nmea");
    // A sentence of a given length: its beacon number written with leading zeros.
    const auto padded = [](unsigned beacon, std::size_t length)
    {
        const std::string plain = F_ptsag(beacon);
        return F_sentence("PTSAG,#00042,000007.000,08,03,2021," + std::string(length - plain.size(), '0') +
                          std::to_string(beacon) + ",4807.03800,N,01131.00000,E,F,120.500,A,119.250");
    };
    {
        // Binary mode keeps line ends as written, so the byte counts around the limit are the same
        // on each platform.
        std::ofstream file(path, std::ios::binary);
        file << padded(6, c_beaconLineLimit) << "\r\n"                    // exactly the limit: read whole
             << padded(7, c_beaconLineLimit + 1) << "\n"                  // one more: its checksum is cut off
             << std::string(c_beaconLineLimit, 'x') << F_ptsag(8) << "\n" // the tail is no line
             << F_ptsag(11) << "\n"
             << std::string(1 << 20, 'y'); // a megabyte without a line end closes the file
    }
    // Beacon 8 sits in a valid sentence that starts just past the limit, so it would be listed if
    // reading resumed in mid-line. Finding 11 shows that the rest of an overlong line is skipped
    // and reading goes on at the next.
    EXPECT_EQ(F_detectBeacons(path, 200), (std::vector<uint16_t>{6, 11}));
}
