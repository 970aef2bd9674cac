// The decoder program as a real child over real pipes, as the GUI runs it: the end of the run ends
// the program, "stop" and "quit" stop it, and the exit code tells how the run ended.
#include "report_check.h"
#include "telegram_fixtures.h"
#include "test_files.h"

#include "foundation/process.h"
#include "foundation/process_pipe.h"
#include "foundation/tests/process_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <unistd.h>

using Communication_Process::CProcess;
using Communication_Process::CProcessPipe;

namespace
{

using Process_Test::CChild;

// Googletest builds a new fixture object for each test, so m_folder and the files written through
// it are set up anew every time. Tests that check the decoding itself start PELKOR_DECODE_PROGRAM;
// those that check how a run is started, stopped or reported as failed start
// PELKOR_DECODE_STUB_PROGRAM, whose run ends as its input file tells it to.
class DecoderProcess : public testing::Test
{
  protected:
    std::string F_input(const std::string& word)
    {
        return m_folder.F_write(word + ".log", PelkorTest::T_bytes(word.begin(), word.end()));
    }
    std::string F_outputPath() const { return (m_folder.F_folder() / "out.qdf").string(); }

    PelkorTest::CTempDirectory m_folder;
};

} // namespace

TEST_F(DecoderProcess, RemoteRunDecodesAcrossGarbageAndEndsByItself)
{
    PelkorTest::T_bytes log = PelkorTest::F_imuLog(10, 1000, 20);
    // Rounds the middle of the log down to a multiple of 43: with a half of 450 bytes, 450 - 450 %
    // 43 gives 430. The garbage has to begin where the decoder expects a frame, because the
    // message checked below names this very offset as that of the bad frame.
    const std::size_t garbageAt = log.size() / 2 - log.size() / 2 % 43;
    log.insert(log.begin() + static_cast<std::ptrdiff_t>(garbageAt), {0x01, 0x02, 0x03});
    const std::string input = m_folder.F_write("imu.log", log);
    const std::string output = (m_folder.F_folder() / "out.txt").string();
    // "/decipher no" makes the decoder take the telegrams as plain. Without it they count as
    // protected and are left out, as ProtectedTelegramsWithoutCipherAreLeftOutAndCounted shows.
    CChild child({PELKOR_DECODE_PROGRAM, "/remote", "/f", "text", "/decipher", "no", "/o", output, input});
    std::string lines;
    std::string error;
    // A run that passed over input bytes says so and exits with 4.
    EXPECT_EQ(child.F_finish(lines, error), 4);
    // Both messages are searched as one string, so they must follow each other directly and in
    // this order.
    EXPECT_NE(lines.find("message info \"bad frame read at byte offset " + std::to_string(garbageAt) +
                         ".\"\r\n"
                         // The first garbage byte is stepped over before the search counts.
                         "message info \"next frame detected, 2 bytes skipped.\"\r\n"),
              std::string::npos)
        << lines;
    // The warning counts all 3 inserted bytes, while the message above reports 2, since its count
    // begins after the first one.
    EXPECT_NE(lines.find("message warning \"3 input bytes were passed over without being decoded, in 1 "
                         "span(s).\"\r\n"),
              std::string::npos)
        << lines;
    EXPECT_EQ(lines.find("feature not implemented"), std::string::npos) << lines;
    // 21 is the length of "progress 100.000000\r\n": 19 visible characters and spaces plus the two
    // line end characters. The check thus demands that this line is the last thing sent. With
    // fewer than 21 characters of output the unsigned subtraction wraps and substr throws, which
    // also fails the test.
    EXPECT_EQ(lines.substr(lines.size() - 21), "progress 100.000000\r\n");
    EXPECT_EQ(error, "");
    std::ifstream text(output);
    std::size_t count = 0;
    for (std::string line; std::getline(text, line);)
        count += line.find("12") != std::string::npos ? 1 : 0;
    // A lower bound, as other lines of the text may hold "12" too. The 20 matches the count given
    // to F_imuLog, so the telegrams behind the garbage are needed to reach it.
    EXPECT_GE(count, 20u);
}

// A log with telegrams of the three families, their configurations included.
PelkorTest::T_bytes F_threeFamilyLog()
{
    // The counts and values chosen here come back in the expectations of the tests that use this
    // log: 300 and 5 in the file sizes, 1500 on the USBL page and the depth times in the report.
    // Change them together.
    PelkorTest::T_bytes log = PelkorTest::F_configurationCycle();
    PelkorTest::P_append(log, PelkorTest::F_imuLog(10, 1000000, 300, 100.0, 2023, 5, 14, 1000000));
    PelkorTest::P_append(log, PelkorTest::F_haldorBeaconConfiguration(0, 1, 1));
    PelkorTest::P_append(log, PelkorTest::F_usblSvpInterface(0, 1, 0.0f, 1500.0f));
    // Detections fall on even seconds and beacon positions on the odd ones between them, from
    // 1684000000 to 1684000009. The depths advance one second at a time, from 1684000000 to
    // 1684000004.
    for (std::uint32_t i = 0; i < 5; ++i)
    {
        PelkorTest::P_append(log, PelkorTest::F_usblDetection(1684000000 + 2 * i, 0));
        PelkorTest::P_append(log, PelkorTest::F_usblBeaconPosition(1684000001 + 2 * i, 0));
        PelkorTest::P_append(log, PelkorTest::F_haldorDepth(1684000000 + i, 0));
    }
    return log;
}

TEST_F(DecoderProcess, RemoteQdfRunWritesTheInsUsblAndHaldorDataFilesAndTheirReport)
{
    const std::string input = m_folder.F_write("mission.log", F_threeFamilyLog());
    CChild child(
        {PELKOR_DECODE_PROGRAM, "/remote", "/f", "qdf", "/decipher", "no", "/o", F_outputPath(), input});
    std::string lines;
    std::string error;
    // Exit code 0 also proves that no input was lost, because a run that leaves bytes or telegrams
    // out ends with 4.
    EXPECT_EQ(child.F_finish(lines, error), 0) << lines;
    for (const char* expected : {"message info \"IMU data frequency is 100 Hz.\"\r\n",
                                 "message info \"INS equipment type is VESKER.\"\r\n"})
        EXPECT_NE(lines.find(expected), std::string::npos) << lines;
    EXPECT_EQ(lines.find("message error"), std::string::npos) << lines;
    EXPECT_EQ(lines.substr(lines.size() - 21), "progress 100.000000\r\n");
    const std::filesystem::path folder = m_folder.F_folder();
    // The sizes are lower bounds that grow with the number of telegrams: more than 300 * 40 =
    // 12000 bytes here, and more than 5 * (168 + 77 + 54) = 1495 for the USBL file below.
    EXPECT_GT(std::filesystem::file_size(folder / "out-ins.qdf"), 300u * 40u);
    EXPECT_GT(std::filesystem::file_size(folder / "out-usbl.qdf"), 5u * (2 * 84 + 77 + 54));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "out-haldor.qdf"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "out-haldor.conf.xml"));
    // The names of the report and of the data files are made from the stem of the output:
    // "out.qdf" gives "out.log.xml", "out-ins.qdf" and so on. No file named just "out.qdf" is
    // expected here.
    const std::string report = (folder / "out.log.xml").string();
    EXPECT_EQ(PelkorTest::F_schemaErrors(report), "");
    const std::string text = PelkorTest::F_readFile(report);
    EXPECT_NE(text.find("<result>success</result>"), std::string::npos);
    EXPECT_NE(text.find("<ins data=\"out-ins.qdf\""), std::string::npos) << text;
    EXPECT_NE(text.find("<usbl data=\"out-usbl.qdf\" conf=\"out-usbl.conf.xml\""), std::string::npos) << text;
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "out-usbl.conf.xml"));
    // The times are those of the first and last depth telegram: 1684000000 is 2023-05-13T17:46:40
    // UTC, and the fifth telegram comes 4 seconds later. The text is matched up to the closing
    // "/>", so the order of the attributes counts as well.
    EXPECT_NE(text.find(std::string("<haldor data=\"out-haldor.qdf\" conf=\"out-haldor.conf.xml") +
                        "\" from=\"2023-05-13T17:46:40.000\" to=\"2023-05-13T17:46:44.000\"/>"),
              std::string::npos)
        << text;
    // Each configuration log rendered with the sheet shipped beside the program, its values on the
    // page.
    const std::string usblPage = PelkorTest::F_readFile((folder / "out-usbl.conf.html").string());
    // "1500" is the value handed to F_usblSvpInterface in F_threeFamilyLog, so finding it shows
    // that the page was filled from the log and is not just an empty frame.
    for (const char* expected : {"<title>USBL configuration</title>", "Sound velocity profile", "1500"})
        EXPECT_NE(usblPage.find(expected), std::string::npos) << expected << "\n" << usblPage;
    const std::string haldorPage = PelkorTest::F_readFile((folder / "out-haldor.conf.html").string());
    for (const char* expected : {"<title>Haldor configuration</title>", "Beacons", "yx3x2"})
        EXPECT_NE(haldorPage.find(expected), std::string::npos) << expected << "\n" << haldorPage;
}

TEST_F(DecoderProcess, WithoutItsStyleSheetsTheProgramWritesTheLogsAndNoPage)
{
    // The program alone in a folder, as installed without its data files.
    const std::filesystem::path bare = m_folder.F_folder() / "bare";
    std::filesystem::create_directory(bare);
    const std::filesystem::path program = bare / "PelkorDecode";
    std::error_code linked;
    // The error_code overload reports a failure instead of throwing. A hard link cannot cross file
    // systems, and the temporary folder may lie on another one than the program. A symbolic link
    // would not do, since resolving it leads back to the folder that holds the style sheets.
    std::filesystem::create_hard_link(PELKOR_DECODE_PROGRAM, program, linked);
    // An error_code is true when it holds an error, so the copy is made only if the link could not
    // be created.
    if (linked)
        std::filesystem::copy_file(PELKOR_DECODE_PROGRAM, program);
    // The same log as in the test with the style sheets, so that a difference in the result comes
    // from their absence alone.
    const std::string input = m_folder.F_write("mission.log", F_threeFamilyLog());
    CChild child({program.string(), "/remote", "/f", "qdf", "/decipher", "no", "/o", F_outputPath(), input});
    std::string lines;
    std::string error;
    EXPECT_EQ(child.F_finish(lines, error), 0) << lines;
    EXPECT_EQ(lines.find("message error"), std::string::npos) << lines;
    // The absent sheets are passed over in silence: neither an error nor a line that mentions them
    // reaches the console.
    EXPECT_EQ(lines.find("xsl"), std::string::npos) << lines;
    const std::filesystem::path folder = m_folder.F_folder();
    for (const char* family : {"usbl", "haldor"})
    {
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / ("out-" + std::string(family) + ".conf.xml")));
        EXPECT_FALSE(std::filesystem::exists(folder / ("out-" + std::string(family) + ".conf.html")));
    }
    // The report must not point to a page that was not written.
    EXPECT_EQ(PelkorTest::F_readFile((folder / "out.log.xml").string()).find(".conf.html"),
              std::string::npos);
}

TEST_F(DecoderProcess, ProtectedTelegramsWithoutCipherAreLeftOutAndCounted)
{
    // Two runs of key fields: the telegrams are taken as protected, and the settings hold no key. The
    // telegrams left out are input lost: exit code 4.
    PelkorTest::T_bytes log = PelkorTest::F_imuLog(10, 1000000, 30);
    const std::string input = m_folder.F_write("protected.log", log);
    const std::string output = (m_folder.F_folder() / "out.txt").string();
    // "/decipher" is left out on purpose: this is what makes the decoder treat the telegrams as
    // protected.
    CChild child({PELKOR_DECODE_PROGRAM, "/remote", "/f", "text", "/o", output, input});
    std::string lines;
    std::string error;
    EXPECT_EQ(child.F_finish(lines, error), 4) << lines;
    // The 30 is the count given to F_imuLog, so every IMU telegram of the log is reported as lost.
    // The warning about the key has to come directly before the one with the count.
    EXPECT_NE(lines.find("message warning \"no cipher key is set (the value cipherKey of section ins of the "
                         "decoder's settings): the protected IMU telegrams cannot be deciphered.\"\r\n"
                         "message warning \"30 protected IMU telegrams could not be deciphered and were left "
                         "out.\"\r\n"),
              std::string::npos)
        << lines;
    EXPECT_EQ(PelkorTest::F_readFile(output).find("ImuV10"), std::string::npos);
}

TEST_F(DecoderProcess, SkipAndStopOffsetsAreCheckedBeforeDecoding)
{
    const std::string input = m_folder.F_write("imu.log", PelkorTest::F_imuLog(10, 1000, 4));
    const std::string output = (m_folder.F_folder() / "out.txt").string();
    struct _S_case
    {
        std::vector<std::string> options;
        int exitCode;
        std::vector<std::string> messages;
    };
    // A skip past the end of the input, or past the stop offset (86 against 43), leaves nothing to
    // decode and fails with 2. A stop past the end only warns, and the run goes on to the end of
    // the input. That last case is the only one that decodes, so it alone needs "/decipher no" to
    // end with 0 rather than 4.
    const std::vector<_S_case> cases = {
        {{"/skip", "1000"},
         2,
         {"message warning \"the /skip argument value is larger than the total size of the input file(s).\"",
          "message error \"error while skipping the first part of the file, the skip value is greater than "
          "the "
          "file size.\""}},
        {{"/skip", "86", "/stop", "43"},
         2,
         {"message error \"byte skipping value is greater than the number of byte to stop at.\""}},
        {{"/stop", "1000", "/decipher", "no"},
         0,
         {"message warning \"the /stop argument value is larger than the total size of the input "
          "file(s).\""}},
    };
    for (const _S_case& entry : cases)
    {
        std::vector<std::string> arguments = {PELKOR_DECODE_PROGRAM, "/remote", "/f", "text", "/o", output};
        arguments.insert(arguments.end(), entry.options.begin(), entry.options.end());
        arguments.push_back(input);
        CChild child(arguments);
        std::string lines;
        std::string error;
        EXPECT_EQ(child.F_finish(lines, error), entry.exitCode) << entry.options.front();
        for (const std::string& message : entry.messages)
        {
            EXPECT_NE(lines.find(message + "\r\n"), std::string::npos) << lines;
            // The first and the last occurrence are the same, so the message, found by the line
            // above, was sent exactly once.
            EXPECT_EQ(lines.find(message), lines.rfind(message)) << "sent once: " << lines;
        }
        // The final progress line is also sent by the runs that end with an error.
        EXPECT_EQ(lines.substr(lines.size() - 21), "progress 100.000000\r\n");
    }
}

TEST_F(DecoderProcess, DamagedOrShortInputsAreWarnedListedInTheReportAndExitWithFour)
{
    // A log with its configuration, IMU and UTC telegrams: whole, with damage in a frame of its
    // middle, cut inside its last frame, and empty.
    PelkorTest::T_bytes whole = PelkorTest::F_configurationCycle();
    PelkorTest::P_append(whole, PelkorTest::F_imuLog(10, 1000000, 300, 100.0, 2023, 5, 14, 1000000));
    std::vector<std::size_t> frames;
    // The second byte of a frame holds the length of the whole frame, so adding it leads to the
    // start of the next: a 43 at index 1 puts the second frame at offset 43. This relies on an
    // undamaged log, which is why the walk is done before the copies are altered.
    for (std::size_t at = 0; at < whole.size(); at += whole[at + 1])
        frames.push_back(at);
    const std::size_t damageAt = frames[frames.size() / 2];
    const std::size_t damagedLength = whole[damageAt + 1];
    PelkorTest::T_bytes damaged = whole;
    // Flipping every bit is sure to change the byte. Taking it from the middle of the frame leaves
    // the length byte at index 1 intact, so the decoder can still pass over exactly this frame and
    // report damagedLength bytes.
    damaged[damageAt + damagedLength / 2] ^= 0xFF; // the frame's checksum no longer matches
    // The last frame must be longer than 20 bytes, so that the cut falls inside it and
    // frames.back() is still where the loss begins. Of a 43 byte frame, for example, 23 bytes
    // would remain, and cutLength is that remainder.
    const PelkorTest::T_bytes cut(whole.begin(), whole.end() - 20);
    const std::size_t cutAt = frames.back();
    const std::size_t cutLength = cut.size() - cutAt;
    struct _S_case
    {
        const char* name;
        PelkorTest::T_bytes bytes;
        int exitCode;
        std::string warning; // a line of the console, without its level and quotes
        std::string skipped; // the report's entry, from its offset on; empty for none
    };
    // The expected texts are built from the offsets computed above, so they follow if the fixtures
    // change. An empty warning marks the case in which nothing may be reported as lost. The path
    // in the "empty" case must match the name given to F_write in the loop.
    const _S_case cases[] = {
        {"whole", whole, 0, "", ""},
        {"damaged", damaged, 4, "checksum error at byte offset " + std::to_string(damageAt) + ".",
         "offset=\"" + std::to_string(damageAt) + "\" bytes=\"" + std::to_string(damagedLength) +
             "\" reason=\"checksum error\"/>"},
        {"cut", cut, 4,
         "the input ends inside a frame at byte offset " + std::to_string(cutAt) + ": its last " +
             std::to_string(cutLength) + " bytes are lost.",
         "offset=\"" + std::to_string(cutAt) + "\" bytes=\"" + std::to_string(cutLength) +
             "\" reason=\"frame cut by the end of the input\"/>"},
        {"empty",
         {},
         4,
         "the input file " + (m_folder.F_folder() / "empty.log").string() +
             " is empty: it holds no telegram.",
         "offset=\"0\" bytes=\"0\" reason=\"empty file\"/>"},
    };
    for (const _S_case& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        const std::string input = m_folder.F_write(std::string(entry.name) + ".log", entry.bytes);
        // Each case has its own output name, so a report left by an earlier case cannot satisfy
        // the checks of a later one.
        const std::string output = (m_folder.F_folder() / (std::string(entry.name) + ".qdf")).string();
        CChild child({PELKOR_DECODE_PROGRAM, "/remote", "/f", "qdf", "/decipher", "no", "/o", output, input});
        std::string lines;
        std::string error;
        EXPECT_EQ(child.F_finish(lines, error), entry.exitCode) << lines;
        const std::string report = (m_folder.F_folder() / (std::string(entry.name) + ".log.xml")).string();
        if (entry.bytes.empty())
        {
            // Nothing decoded, nothing written: not even the report.
            EXPECT_NE(lines.find("message warning \"" + entry.warning + "\"\r\n"), std::string::npos)
                << lines;
            EXPECT_NE(lines.find("message warning \"the decoding wrote no data file"), std::string::npos)
                << lines;
            EXPECT_FALSE(std::filesystem::exists(report));
            continue;
        }
        EXPECT_EQ(PelkorTest::F_schemaErrors(report), "");
        const std::string text = PelkorTest::F_readFile(report);
        if (entry.warning.empty())
        {
            EXPECT_EQ(lines.find("passed over"), std::string::npos) << lines;
            EXPECT_EQ(text.find("<skipped"), std::string::npos) << text;
            continue;
        }
        EXPECT_NE(lines.find("message warning \"" + entry.warning + "\"\r\n"), std::string::npos) << lines;
        // The entry names the input by the path given on the command line, followed directly by
        // its offset, byte count and reason.
        EXPECT_NE(text.find("<skipped file=\"" + input + "\" " + entry.skipped), std::string::npos) << text;
    }
}

TEST_F(DecoderProcess, InteractiveRunToTheEndExitsWithZero)
{
    // Without "/remote" the program writes for a person: "info : ..." and "progress : 100.00"
    // instead of the "message info" and "progress 100.000000" lines with "\r\n" that the other
    // tests read.
    CChild child({PELKOR_DECODE_STUB_PROGRAM, "/f", "text", "/o", F_outputPath(), F_input("succeed")});
    std::string output;
    std::string error;
    EXPECT_EQ(child.F_finish(output, error), 0);
    EXPECT_NE(output.find("info : decoding " + F_outputPath() + "\n"), std::string::npos) << output;
    EXPECT_NE(output.find("progress : 100.00"), std::string::npos) << output;
}

TEST_F(DecoderProcess, FailedRunExitsWithTwo)
{
    CChild child({PELKOR_DECODE_STUB_PROGRAM, "/remote", "/f", "qdf", "/o", F_outputPath(), F_input("fail")});
    std::string output;
    std::string error;
    EXPECT_EQ(child.F_finish(output, error), 2);
    EXPECT_NE(output.find("message error \"stand-in decoding failed\"\r\nprogress 100.000000\r\n"),
              std::string::npos)
        << output;
}

TEST_F(DecoderProcess, StopAndQuitDuringARunStopItAndExitWithThree)
{
    for (const char* command : {"stop\n", "quit\n"})
    {
        CChild child(
            {PELKOR_DECODE_STUB_PROGRAM, "/remote", "/f", "qdf", "/o", F_outputPath(), F_input("wait")});
        ASSERT_TRUE(child.F_waitForOutput("decoding "));
        child.P_send(command);
        std::string output;
        std::string error;
        // The waiting run looks for a stop request every 5 ms. Were the command ignored, it would
        // end after 60 seconds as succeeded, and the exit code would not be 3.
        EXPECT_EQ(child.F_finish(output, error), 3) << command;
        // Allows the final progress line once or not at all: when it is absent, both searches
        // return npos and are equal.
        EXPECT_EQ(output.find("progress 100"), output.rfind("progress 100")) << output;
    }
}

TEST_F(DecoderProcess, WithoutAutostartNothingRunsUntilStart)
{
    CChild child({PELKOR_DECODE_STUB_PROGRAM, "/remote", "/autostart", "off", "/f", "qdf", "/o",
                  F_outputPath(), F_input("succeed")});
    // There is no event to wait for when nothing should happen, so the program gets 200 ms in
    // which a run started by mistake could show its "decoding " message.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(child.F_output(), "");
    child.P_send("start\n");
    std::string output;
    std::string error;
    EXPECT_EQ(child.F_finish(output, error), 0);
    EXPECT_NE(output.find("message info \"decoding "), std::string::npos) << output;
}

TEST_F(DecoderProcess, RefusedCommandLineAndMissingInputStartNothing)
{
    {
        CChild child({PELKOR_DECODE_PROGRAM, "/f", "qdf", F_input("data")});
        std::string output;
        std::string error;
        EXPECT_EQ(child.F_finish(output, error), 255);
        EXPECT_EQ(error, "command line syntax is not valid.\n/o: the output is missing\n");
        // rfind with position 0 looks only at the start of the text, so this checks that the usage
        // comes first on standard output, while the reason goes to standard error.
        EXPECT_EQ(output.rfind("Usage : PelkorDecode", 0), 0u);
    }
    {
        const std::string missing = (m_folder.F_folder() / "missing.log").string();
        CChild child({PELKOR_DECODE_PROGRAM, "/remote", "/f", "qdf", "/o", F_outputPath(), missing});
        std::string output;
        std::string error;
        EXPECT_EQ(child.F_finish(output, error), 2);
        // The whole output is compared: a missing input is refused before a run begins, so no
        // progress line follows, unlike after a run that fails.
        EXPECT_EQ(output, "message error \"file " + missing + " does not exist.\"\r\n");
    }
    {
        // An input that is there but cannot be read: the file and the system's reason.
        const std::string folder = (m_folder.F_folder() / "a-folder.log").string();
        // A folder named like a log passes the check for existence and fails only when it is
        // opened as a file. Unlike a file without read permission, it is refused even when the
        // tests run as root.
        std::filesystem::create_directories(folder);
        CChild child({PELKOR_DECODE_PROGRAM, "/remote", "/f", "qdf", "/o", F_outputPath(), folder});
        std::string output;
        std::string error;
        EXPECT_EQ(child.F_finish(output, error), 2);
        EXPECT_NE(output.find("message error \"failed to open input file " + folder + ": Is a directory.\""),
                  std::string::npos)
            << output;
    }
}
