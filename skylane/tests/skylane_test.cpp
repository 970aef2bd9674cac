// The adapter's set-up, commands, files and PVT callback over the RTKLIB kit.
#include "gnss_fixture.h"
#include "platform/tests/support/temporary_folder.h"

#include "platform/event.h"
#include "skylane/sbf_file.h"
#include "skylane/skylane.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace Business_Processing_Gnss;

namespace
{
// Checks how the adapter behaves around a computation: which calls each state admits, how commands
// are answered, which files are refused and in what words, and how failing or endless programs are
// reported. The fixture gives a test an engine, a temporary folder and an exit event, and the log
// collects in s_messages through F_recordMessage. Where a program's behaviour has to be forced, a
// test writes a shell script and hands its path to CSkylane in place of the RTKLIB program.
// Failures are judged by the return value first, then by the text of F_getGnssEngineTechError or
// the log.
struct CRecordView : CSkylane
{
    static CGnssEngineGlobalData& F_record() { return GetGnssEngineGlobalDataForUpdate(); }
};

// File-wide because the message callback is a plain function pointer. SetUp empties it; a test
// that counts or compares messages within a loop has to clear it itself.
std::vector<std::string> s_messages;
void F_recordMessage(E_messageType, const std::string& text)
{
    s_messages.push_back(text);
}

// Finds the part anywhere in a message, so indentation or a prefix does not matter, and neither
// does the order of the messages.
bool F_anyMessageContains(const std::string& part)
{
    for (const std::string& message : s_messages)
        if (message.find(part) != std::string::npos)
            return true;
    return false;
}

class Adapter : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The engine is asked rather than the disk, so the tests run under the same condition as
        // the adapter itself. After a skip the test body does not run, but TearDown does.
        if (!m_engine.F_gnssEngineIsAvailable())
            GTEST_SKIP() << "RTKLIB's programs are not installed (Debian package rtklib)";
        m_folder = m_temporary.F_folder().string();
        s_messages.clear();
        IGnssEngine::P_setPrintMessageCallback(&F_recordMessage);
        IGnssEngine::P_setExitEvent(&m_exit);
    }
    void TearDown() override
    {
        IGnssEngine::P_setPrintMessageCallback(nullptr);
        IGnssEngine::P_setExitEvent(nullptr);
    }
    void F_initialise(CSkylane& engine)
    {
        // Takes the engine to the state in which commands are accepted. F_setParameters fails
        // without a successful F_init, so the order is fixed, and an engine that is already
        // initialised must not be passed, as a second F_init fails.
        ASSERT_EQ(engine.F_init(), E_success);
        ASSERT_EQ(engine.F_setParameters(false, E_dynamicsNone), E_success);
    }
    std::string F_write(const std::string& name, const std::string& bytes)
    {
        const std::string path = m_folder + "/" + name;
        // Binary mode keeps the bytes as given. The unnamed stream is closed at the end of the
        // statement, so the caller can load or execute the file at once; a name used again
        // overwrites the earlier file.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Declared first and therefore destroyed last, after the exit event and the temporary folder.
    // TearDown has cleared both static pointers by then, so the engine cannot reach m_exit once it
    // is gone.
    CSkylane m_engine;
    Platform::CEvent m_exit{true, false};
    Test_Support::CTemporaryFolder m_temporary{"skylane-test"};
    std::string m_folder;
};

// Builds the least that the detection takes for a block: the two sync characters and the length,
// low byte first, in bytes 6 and 7. A length of 12 gives 12 and 0 there, and the other bytes stay
// zero. The length must be at least 8, or the writes to bytes 6 and 7 fall outside the string.
std::string F_sbfBlock(uint16_t length)
{
    std::string block(length, '\0');
    block[0] = '$';
    block[1] = '@';
    block[6] = static_cast<char>(length & 0xFF);
    block[7] = static_cast<char>(length >> 8);
    return block;
}
} // namespace

TEST_F(Adapter, SetUpStatesAndTheirFailures)
{
    EXPECT_EQ(m_engine.F_setParameters(false, E_dynamicsNone), E_failure);
    EXPECT_EQ(m_engine.F_init(), E_success);
    // A second start without F_deInit is refused and does not replace the open kit.
    EXPECT_EQ(m_engine.F_init(), E_failure);
    // A dynamics mode beyond the table fails the set-up commands, and the failed set-up leaves
    // nothing open: the engine can be started again.
    EXPECT_EQ(m_engine.F_setParameters(false, static_cast<_ReceiverDynamicsMode>(5)), E_initCommandsFailed);
    EXPECT_FALSE(m_engine.F_getKit().F_isOpen());
    EXPECT_EQ(m_engine.F_init(), E_success);
    // SIGIL feedback is asked for here. The set-up still succeeds, and only the log tells that the
    // request has no effect.
    EXPECT_EQ(m_engine.F_setParameters(true, E_dynamicsHigh), E_success);
    EXPECT_TRUE(F_anyMessageContains("SIGIL feedback is not available with RTKLIB"));
    // Copied before F_deInit, since the path is needed afterwards to see that the folder is gone.
    const std::string folder = m_engine.F_getKit().F_getWorkFolder();
    EXPECT_TRUE(std::filesystem::exists(folder));
    unsigned major = 0, minor = 0, build = 0;
    EXPECT_TRUE(m_engine.F_getVersion(major, minor, build));
    EXPECT_GE(major, 2u);
    EXPECT_TRUE(m_engine.F_deInit());
    EXPECT_FALSE(std::filesystem::exists(folder));
    // Closing an engine that is already closed counts as success, so callers may do it without
    // asking for the state.
    EXPECT_TRUE(m_engine.F_deInit());
}

// Runs without RTKLIB too: a missing program is the case it is about.
TEST(AdapterWithoutKit, MissingProgramIsNamed)
{
    CSkylane engine(Kit::CRtklibKit::_S_programs{"convbin", "rnx2rtkp-not-installed"});
    EXPECT_FALSE(engine.F_gnssEngineIsAvailable());
    EXPECT_EQ(engine.F_init(), E_failure);
    std::string text;
    engine.F_getGnssEngineTechError(text);
    // Which program, and where it was looked for.
    const char* path = std::getenv("PATH");
    EXPECT_NE(text.find("'rnx2rtkp-not-installed' was not found in the folders of PATH (" +
                        std::string(path != nullptr ? path : "/usr/bin:/bin") + ")"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("rtklib"), std::string::npos) << text;
}

// Stand-ins for rnx2rtkp that write the given text as the program line of their solution header, or
// answer as the wrappers and forks it may be installed as; runs without RTKLIB.
TEST(AdapterWithoutKit, VersionIsReadFromTheSolutionHeaderOrItsAnswerSaid)
{
    Test_Support::CTemporaryFolder temporary{"skylane-version"};
    // The loop keeps the word after -o as the output path. The last line opens a single quote that
    // is left open here; each case closes it after its version text and adds the redirection to
    // the output.
    const std::string header = "#!/bin/sh\n"
                               "while [ $# -gt 1 ]; do [ \"$1\" = -o ] && out=\"$2\"; shift; done\n"
                               "echo '% program   : ";
    const struct
    {
        const char* name;
        std::string script;
        unsigned version[3]; // {0, 0, 0}: none
        std::string message;
    } cases[] = {
        {"Debian's rtklib", header + "RTKLIB ver.2.4.3' > \"$out\"\n", {2, 4, 3}, ""},
        {"with its patch level", header + "RTKLIB ver.2.4.3 b34' > \"$out\"\n", {2, 4, 3}, ""},
        {"the release before", header + "rnx2rtkp ver.2.4.2p13' > \"$out\"\n", {2, 4, 2}, ""},
        {"the demo5 fork", header + "RTKLIB ver.demo5 b34i' > \"$out\"\n", {2, 4, 3}, ""},
        {"no build number",
         header + "RTKLIB ver.2.4' > \"$out\"\n",
         {0, 0, 0},
         "asked for a one-epoch solution, the program line of its header reads 'RTKLIB ver.2.4'"},
        {"a wrapper that prints nothing",
         "#!/bin/sh\nexit 0\n",
         {0, 0, 0},
         "asked for a one-epoch solution, it answered nothing"},
        {"a wrapper whose program is gone",
         "#!/bin/sh\necho 'processing ...\r' >&2\necho '/opt/rtklib/rnx2rtkp: not found' >&2\nexit 127\n",
         {0, 0, 0},
         "it answered 'processing ...' (exit code 127)"},
    };
    int index = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A path of its own for each case, so the message can be matched with the program that
        // caused it.
        const std::string program = (temporary.F_folder() / ("rnx2rtkp-" + std::to_string(++index))).string();
        std::ofstream(program) << c.script;
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        CSkylane engine(Kit::CRtklibKit::_S_programs{"convbin", program});
        unsigned major = 0, minor = 0, build = 0;
        // Asked without F_init: the version can be had from an engine that was never started.
        const bool known = engine.F_getVersion(major, minor, build);
        std::string text;
        const uint32_t code = engine.F_getGnssEngineTechError(text);
        if (c.message.empty())
        {
            EXPECT_TRUE(known) << text;
            // A patch level does not count: '2.4.2p13' gives 2, 4, 2. The demo5 fork prints no
            // three numbers at all and is still expected as 2, 4, 3.
            EXPECT_EQ((std::vector<unsigned>{major, minor, build}),
                      (std::vector<unsigned>{c.version[0], c.version[1], c.version[2]}));
            continue;
        }
        EXPECT_FALSE(known);
        EXPECT_EQ(code, static_cast<uint32_t>(Kit::F_error(Kit::c_noVersion)));
        EXPECT_NE(text.find("the RTKLIB program '" + program + "' gives no version major.minor.build"),
                  std::string::npos)
            << text;
        // The wrapper whose program is gone writes two lines to its error output. The first is the
        // one expected in the message, without its carriage return, together with the exit code
        // 127.
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
    }
}

TEST_F(Adapter, RefusedReceiverFileIsAFailureThatSaysWhy)
{
    F_initialise(m_engine);
    // The length is given because the bytes contain zeros; built from the bare literal, the string
    // would end after the third byte.
    const std::string gzipped = F_write("rover.21o.gz", std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00", 8));
    const std::string text = F_write("notes.txt", "a receiver file it is not\n");
    const std::string missing = m_folder + "/no-such-rover.obs";
    const struct
    {
        std::string path;
        int32_t kind;
        std::string message;
    } cases[] = {
        {gzipped, Kit::c_invalidFile,
         "invalid receiver file '" + gzipped + "': the file is compressed (gzip); unpack it first"},
        {text, Kit::c_invalidFile,
         "invalid receiver file '" + text + "': neither RINEX observations nor SBF"},
        {missing, Kit::c_openFile, "error opening file '" + missing + "': No such file or directory"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        s_messages.clear();
        EXPECT_FALSE(m_engine.F_loadRoverFile(c.path, false, 0, 0, 0, ""));
        std::string said;
        EXPECT_EQ(m_engine.F_getGnssEngineTechError(said), static_cast<uint32_t>(Kit::F_error(c.kind)));
        EXPECT_EQ(said, c.message);
        // Exactly one message, the same as the error text: a refusal is logged once and not again
        // by a caller further up.
        EXPECT_EQ(s_messages, std::vector<std::string>{c.message});
    }
    // Stream 0 stands for no rover, so none of the refused files left a half-loaded one behind.
    EXPECT_EQ(m_engine.F_getRoverStream(), 0u);
    // A base station is refused alike.
    EXPECT_FALSE(m_engine.F_loadBaseStationFile(gzipped, "B1", false, false, 0, 0, 0, 0, 0, 0, ""));
    std::string said;
    m_engine.F_getGnssEngineTechError(said);
    EXPECT_EQ(said, cases[0].message);
    // A refused station must not stay in the list, where a later merge would meet it.
    EXPECT_TRUE(m_engine.F_getBaseStations().empty());
}

TEST_F(Adapter, IntervalFrequencyAndElevationMask)
{
    EXPECT_FALSE(m_engine.F_setEpochInterval(1000)); // not initialised
    EXPECT_FALSE(m_engine.F_setSigilFrequency(0));
    // Unlike the interval, the frequency can be set before F_init; zero is refused at any time in
    // this test.
    EXPECT_TRUE(m_engine.F_setSigilFrequency(10));
    F_initialise(m_engine);
    // Not every positive interval is accepted: 1500 is refused, while 30000 passes.
    EXPECT_FALSE(m_engine.F_setEpochInterval(1500));
    EXPECT_TRUE(m_engine.F_setEpochInterval(30000));

    EXPECT_TRUE(m_engine.F_setElevationMask(15)); // the kit's own mask: nothing to set
    EXPECT_TRUE(m_engine.F_setElevationMask(10));
    std::string reply;
    // Read back through a command, because the return value alone would not show that the mask of
    // 10 has replaced the 15 set before.
    ASSERT_TRUE(m_engine.F_sendSpecificCommands("gem", reply, false));
    EXPECT_NE(reply.find("ElevationMask, PVT, 10"), std::string::npos);
}

TEST_F(Adapter, CommandRepliesAndRefusals)
{
    std::string reply = "unchanged";
    EXPECT_FALSE(m_engine.F_sendSpecificCommands("gem", reply, false)); // not initialised, not forced
    // A refusal for want of set-up leaves the caller's string as it was, whereas an unknown
    // command below does write an error reply.
    EXPECT_EQ(reply, "unchanged");
    F_initialise(m_engine);
    EXPECT_FALSE(m_engine.F_sendSpecificCommands("xyz, 1", reply, false));
    EXPECT_NE(reply.find("$R?"), std::string::npos);
    // One command per call: a second one after a line break is refused with the first.
    EXPECT_FALSE(m_engine.F_sendSpecificCommands("sem, PVT, 5\nsem, PVT, 7", reply, false));
    // The mask still reads 15, so neither half of the refused text was carried out: the first
    // would have left 5, the second 7.
    ASSERT_TRUE(m_engine.F_sendSpecificCommands("gem", reply, false));
    EXPECT_NE(reply.find("ElevationMask, PVT, 15"), std::string::npos);
}

TEST_F(Adapter, RoverAntennaOffsetIsFormattedAndItsTypeChecked)
{
    F_initialise(m_engine);
    ASSERT_TRUE(m_engine.F_setRoverAntennaOffset("ANT", 0.1, -0.25, 1.5));
    std::string reply;
    ASSERT_TRUE(m_engine.F_sendSpecificCommands("gao,Main", reply, false));
    // Offsets are written with four decimals, so 0.1 becomes 0.1000, and the antenna type follows
    // in quotes.
    EXPECT_NE(reply.find("0.1000, -0.2500, 1.5000, \"ANT\""), std::string::npos) << reply;

    // Each type would change the command it is put into: the quote ends the quoted name early, the
    // comma separates arguments, the line break starts a second command. The last is refused for
    // its 21 characters.
    for (const std::string bad : {"A\"B", "A,B", "A\nsem, PVT, 0", "ABCDEFGHIJKLMNOPQRSTU"})
    {
        EXPECT_FALSE(m_engine.F_setRoverAntennaOffset(bad, 1.0, 1.0, 1.0)) << bad;
        ASSERT_TRUE(m_engine.F_sendSpecificCommands("gao,Main", reply, false));
        // The earlier type is still set, so a refused call changes neither the type nor part of
        // the setting.
        EXPECT_NE(reply.find("\"ANT\""), std::string::npos) << bad;
    }
    // The third type carried a command that sets the mask to 0. Reading 15 shows that it was not
    // executed.
    ASSERT_TRUE(m_engine.F_sendSpecificCommands("gem", reply, false));
    EXPECT_NE(reply.find("ElevationMask, PVT, 15"), std::string::npos);
}

TEST_F(Adapter, SbfDetectionNeedsThreeChainedBlocks)
{
    bool found = false;
    // The return value tells whether the file could be read, the second argument whether it is
    // SBF; a missing file fails the call itself.
    EXPECT_FALSE(F_isSbfFile(m_folder + "/missing.sbf", found));
    // In the third case the blocks begin at bytes 2, 10 and 22, each found by adding the length of
    // the one before: 2 + 8 = 10, 10 + 12 = 22. The bytes before and after them do no harm. The
    // second case has the same start but ends after two blocks.
    const struct
    {
        std::string bytes;
        bool sbf;
    } cases[] = {
        {"just some text, named like a receiver file\n", false},
        {"xx" + F_sbfBlock(8) + F_sbfBlock(12), false},
        {"xx" + F_sbfBlock(8) + F_sbfBlock(12) + F_sbfBlock(16) + "tail", true},
        {F_sbfBlock(8) + F_sbfBlock(10) + F_sbfBlock(16) + "tail", false}, // length not a multiple of 4
    };
    for (const auto& c : cases)
    {
        // Reset for each case, so that a result left from the case before cannot pass for an
        // answer.
        found = false;
        EXPECT_TRUE(F_isSbfFile(F_write("f.sbf", c.bytes), found));
        EXPECT_EQ(found, c.sbf);
    }
    F_initialise(m_engine);
    // The name ends in .sbf but the content decides, so the file is refused.
    EXPECT_FALSE(m_engine.F_loadRoverFile(F_write("text.sbf", "not a receiver file\n"), false, 0, 0, 0, ""));
    EXPECT_EQ(m_engine.F_getRoverStream(), 0u);
}

TEST_F(Adapter, RoverTimeLimitsAndTheCrop)
{
    const SkylaneTests::_S_gnssScenario scenario = SkylaneTests::F_writeScenario(m_folder);
    F_initialise(m_engine);
    ASSERT_TRUE(m_engine.F_loadRoverFile(scenario.roverPath, false, 0, 0, 0, ""));
    EXPECT_TRUE(m_engine.F_checkRoverFileOrigin());
    Tools_DateTime::CDateTime first, last;
    uint32_t leap = 0;
    ASSERT_TRUE(m_engine.F_getRoverTimeLimit(first, last, leap));
    EXPECT_EQ(leap, 18u);
    Tools_DateTime::CDateTime expected;
    expected.P_setDateTime(2024, 2, 8, 0, 9, 42); // 00:10:00 GPS time
    EXPECT_EQ(first, expected);
    // The 30 epochs are one second apart, so the first and the last differ by 29 s.
    EXPECT_EQ(last.F_difference(first).F_getTicks(), 29 * Tools_DateTime::CDateTime::TICKS_PER_SECOND);

    // The crop goes to rnx2rtkp in GPS time: UTC plus the leap seconds.
    Tools_DateTime::CDateTime start =
        first + Tools_DateTime::CDateTimeSpan(5 * Tools_DateTime::CDateTime::TICKS_PER_SECOND);
    // The start is 00:09:47 UTC; with 18 leap seconds it becomes 00:10:05 GPS time, and the end
    // becomes 00:10:29.
    ASSERT_TRUE(m_engine.F_setProcessingPeriod(start, last, false));
    const Kit::_S_stream* rover = m_engine.F_getKit().F_getStream(m_engine.F_getRoverStream());
    const std::vector<std::string> arguments = m_engine.F_getKit().F_buildArguments(*rover, false, "o", "s");
    const std::vector<std::string> window = {"-ts", "2024/02/08", "00:10:05",
                                             "-te", "2024/02/08", "00:10:29"};
    // Looks for the six arguments in one unbroken row, since rnx2rtkp takes date and time as the
    // two words after each option.
    EXPECT_NE(std::search(arguments.begin(), arguments.end(), window.begin(), window.end()), arguments.end());
}

TEST_F(Adapter, RoverWithoutLeapSecondsIsCroppedWithTheTable)
{
    SkylaneTests::_S_scenarioOptions options;
    options.leapSecondsInHeader = false;
    options.roverReceiver = "OTHER_RX";
    const SkylaneTests::_S_gnssScenario scenario = SkylaneTests::F_writeScenario(m_folder, options);
    F_initialise(m_engine);
    ASSERT_TRUE(m_engine.F_loadRoverFile(scenario.roverPath, false, 0, 0, 0, ""));
    // A RINEX file of any receiver: RTKLIB computes it, nothing to warn of.
    EXPECT_TRUE(m_engine.F_checkRoverFileOrigin());
    // The time limits take the count of the table of leap seconds, and the log says which.
    Tools_DateTime::CDateTime first, last;
    // Set to a wrong value beforehand, so the 18 can only come from the call.
    uint32_t leap = 7;
    EXPECT_TRUE(m_engine.F_getRoverTimeLimit(first, last, leap));
    EXPECT_EQ(leap, 18u);
    Tools_DateTime::CDateTime expected;
    expected.P_setDateTime(2024, 2, 8, 0, 9, 42);
    EXPECT_EQ(first, expected);
    EXPECT_TRUE(F_anyMessageContains("the rover file gives no leap seconds (no LEAP SECONDS record): UTC is "
                                     "taken as GPS time less 18 s"));
    Tools_DateTime::CDateTime start, end;
    start.P_setDateTime(2024, 2, 8, 0, 9, 45);
    end.P_setDateTime(2024, 2, 8, 0, 10, 0);
    ASSERT_TRUE(m_engine.F_setProcessingPeriod(start, end, false));
    // Both the time limits and the period need the leap seconds, yet the notice may appear only
    // once for the file.
    EXPECT_EQ(std::count_if(s_messages.begin(), s_messages.end(),
                            [](const std::string& message)
                            { return message.find("no leap seconds") != std::string::npos; }),
              1);
    const Kit::_S_stream* rover = m_engine.F_getKit().F_getStream(m_engine.F_getRoverStream());
    // The start, 00:09:45 UTC, is 00:10:03 GPS time, 3 s after the first epoch at 00:10:00.
    EXPECT_EQ(rover->cropStart, scenario.epochGpsSeconds.front() + 3.0);
}

TEST_F(Adapter, AntennaTypeFromTheRoverFileNeverReachesACommand)
{
    SkylaneTests::_S_scenarioOptions options;
    // Put into a command as it stands, this type would close the quoted name after AN and add
    // arguments of its own.
    options.roverAntenna = "AN\"T,0,0";
    const SkylaneTests::_S_gnssScenario scenario = SkylaneTests::F_writeScenario(m_folder, options);
    F_initialise(m_engine);
    ASSERT_TRUE(m_engine.F_loadRoverFile(scenario.roverPath, false, 0, 0, 0, ""));
    std::string reply;
    ASSERT_TRUE(m_engine.F_sendSpecificCommands("gao,Main", reply, false));
    // The file still loads, but with an empty type, so a bad header entry costs the antenna name
    // and not the rover.
    EXPECT_NE(reply.find("\"\", 0, 0"), std::string::npos) << reply;
    EXPECT_TRUE(F_anyMessageContains("antenna type recorded in the rover file is not used"));
}

TEST_F(Adapter, MergeResults)
{
    const SkylaneTests::_S_gnssScenario scenario = SkylaneTests::F_writeScenario(m_folder);
    F_initialise(m_engine);
    EXPECT_FALSE(m_engine.F_saveMergedFile(""));
    ASSERT_TRUE(m_engine.F_loadRoverFile(scenario.roverPath, false, 0, 0, 0, ""));
    ASSERT_TRUE(m_engine.F_loadBaseStationFile(scenario.basePath, "B1", false, false, 0, 0, 0, 0, 0, 0, ""));
    ASSERT_EQ(m_engine.F_getBaseStations().size(), 1u);
    double lat = 0, lon = 0, alt = 0;
    EXPECT_TRUE(
        m_engine.F_fetchBaseStationFile(scenario.basePath, true, false, lat, lon, alt, lat, lat, lat));
    // Only the altitude can be judged here: the same variable is passed for the latitude and the
    // last three results, so its final value depends on the order in which they are written.
    EXPECT_NEAR(alt, 500.0, 1e-3);
    EXPECT_EQ(m_engine.F_mergeReferencesFiles(true), E_success);
    EXPECT_TRUE(m_engine.F_saveMergedFile(m_folder + "/merged.obs"));
    EXPECT_TRUE(F_isRinexFile(m_folder + "/merged.obs", 'O'));
    EXPECT_FALSE(m_engine.F_saveMergedFile(m_folder + "/no-such-folder/merged.obs"));

    // The stop comes before the merge begins and must not be lost: it ends the next merge, even
    // one that has just succeeded with the same files.
    m_engine.F_stopMerge();
    EXPECT_EQ(m_engine.F_mergeReferencesFiles(true), E_mergeStopped);
}

TEST_F(Adapter, UnwrittenSolutionFailsTheRun)
{
    const SkylaneTests::_S_gnssScenario scenario = SkylaneTests::F_writeScenario(m_folder);
    F_initialise(m_engine);
    ASSERT_TRUE(m_engine.F_loadRoverFile(scenario.roverPath, false, 0, 0, 0, ""));
    ASSERT_TRUE(m_engine.F_loadEphemerisFile(scenario.navigationPath));
    // The folder does not exist, so the solution has nowhere to go, and the run must fail even
    // though its inputs were accepted.
    m_engine.P_setOutputFileName(m_folder + "/no-such-folder/run-fw.pos");
    EXPECT_FALSE(m_engine.F_startRizeVarcessing(false));
    std::string text;
    EXPECT_FALSE(m_engine.F_getPvtCalculationResult(text));
    // The result text is short; the log carries the fuller message, so both are checked.
    EXPECT_EQ(text, "error writing file");
    EXPECT_TRUE(F_anyMessageContains("could not be written"));
}

TEST_F(Adapter, StopEndsARunningComputation)
{
    // A stand-in for rnx2rtkp that never finishes on its own.
    const std::string program = F_write("slow-rnx2rtkp", "#!/bin/sh\nexec sleep 30\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    CSkylane engine(Kit::CRtklibKit::_S_programs{"convbin", program});
    const SkylaneTests::_S_gnssScenario scenario = SkylaneTests::F_writeScenario(m_folder);
    ASSERT_EQ(engine.F_init(), E_success);
    ASSERT_EQ(engine.F_setParameters(false, E_dynamicsNone), E_success);
    ASSERT_TRUE(engine.F_loadRoverFile(scenario.roverPath, false, 0, 0, 0, ""));
    // Set before the run starts, which spares the test a second thread: the run finds the request
    // already waiting.
    m_exit.P_set();
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(engine.F_startRizeVarcessing(false));
    // Far below the 30 s of the script, so a run that merely waited for its end would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    std::string text;
    EXPECT_FALSE(engine.F_getPvtCalculationResult(text));
    EXPECT_EQ(text, "stopped on request");
}

TEST_F(Adapter, StationWithoutPositionIsLeftOutOfTheMerge)
{
    const SkylaneTests::_S_gnssScenario scenario = SkylaneTests::F_writeScenario(m_folder);
    // The same station without a recorded position.
    std::ifstream in(scenario.basePath, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = text.find("APPROX POSITION XYZ");
    ASSERT_NE(at, std::string::npos);
    // In a RINEX header the label starts at column 61, so 60 characters back is the start of the
    // line. The three coordinates take 14 characters each, 42 in all; the replacement has the same
    // length, which keeps the label in its column.
    text.replace(at - 60, 42, "        0.0000        0.0000        0.0000");
    const std::string unplaced = F_write("unplaced.obs", text);

    F_initialise(m_engine);
    ASSERT_TRUE(m_engine.F_loadRoverFile(scenario.roverPath, false, 0, 0, 0, ""));
    ASSERT_TRUE(m_engine.F_loadBaseStationFile(scenario.basePath, "B1", false, false, 0, 0, 0, 0, 0, 0, ""));
    // The job's position replaces the file's, and the log shows the one used.
    ASSERT_TRUE(m_engine.F_loadBaseStationFile(unplaced, "B3", true, false, 48.5, 11.25, 512.5, 0, 0, 0, ""));
    EXPECT_TRUE(
        F_anyMessageContains("RT base station position 'B3': Lat:48.500000 Long:11.250000 Alt:512.50"));
    ASSERT_TRUE(m_engine.F_loadBaseStationFile(unplaced, "B2", false, false, 0, 0, 0, 0, 0, 0, ""));
    // This large negative number is what the log shows for a station without a position; loading
    // still succeeds, and the lack only counts at the merge.
    EXPECT_TRUE(F_anyMessageContains(
        "RT base station position 'B2': Lat:-20000000000.000000 Long:-20000000000.000000 "
        "Alt:-20000000000.00"));
    // The merge goes on past the station it cannot place, so the result is a partial success with
    // two of the three stations, not a failure.
    EXPECT_EQ(m_engine.F_mergeReferencesFiles(false), E_notAllBaseStationsInserted);
    const Kit::_S_stream* rover = m_engine.F_getKit().F_getStream(m_engine.F_getRoverStream());
    ASSERT_EQ(rover->references.size(), 2u);
    EXPECT_EQ(rover->references.front().file.observationPath, scenario.basePath);
    EXPECT_EQ(rover->references.back().file.observationPath, unplaced);
    // B3 and B2 share one file, so the path alone cannot tell which was kept. The coordinate
    // matches the second station loaded, B3, whose position came from the job.
    EXPECT_NEAR(rover->references.back().X, m_engine.F_getBaseStations()[1].X, 1e-6);
    // The file is named, and the job's position given as the remedy.
    std::string text2;
    // Only the low seven bits of the code are compared; the higher ones are left out of the check.
    EXPECT_EQ(m_engine.F_getGnssEngineTechError(text2) & 0x7F, 56u);
    EXPECT_EQ(text2, "no position data found for the reference file '" + unplaced +
                         "': the file gives no position of its antenna; give the base station's position in "
                         "the job (the position element of its baseStation: latitude, longitude, altitude)");
}

TEST_F(Adapter, SbfReceiverFileIsConvertedByConvbin)
{
    const SkylaneTests::_S_gnssScenario scenario = SkylaneTests::F_writeScenario(m_folder);
    const std::string sbf = F_write("rover.sbf", F_sbfBlock(8) + F_sbfBlock(12) + F_sbfBlock(16) + "tail");
    // A stand-in for convbin that checks its arguments and writes the scenario's files.
    const std::string program =
        F_write("convbin-stand-in", "#!/bin/sh\n"
                                    "[ \"$1 $2 $3 $4\" = \"-r sbf -v 3.04\" ] || exit 3\n"
                                    "[ \"$5\" = -o ] && [ \"$7\" = -n ] && [ \"$9\" = '" +
                                        sbf +
                                        "' ] || exit 4\n"
                                        "cp '" +
                                        scenario.roverPath + "' \"$6\" && cp '" + scenario.navigationPath +
                                        "' \"$8\"\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    CSkylane engine(Kit::CRtklibKit::_S_programs{program, "rnx2rtkp"});
    ASSERT_EQ(engine.F_init(), E_success);
    ASSERT_EQ(engine.F_setParameters(false, E_dynamicsNone), E_success);
    ASSERT_TRUE(engine.F_loadRoverFile(sbf, false, 0, 0, 0, ""));
    const Kit::_S_stream* rover = engine.F_getKit().F_getStream(engine.F_getRoverStream());
    // The SBF file holds no observations, so these epochs can only come from the converter's
    // output.
    EXPECT_EQ(rover->file.epochs.size(), scenario.rover.size());
    ASSERT_EQ(rover->file.navigationPaths.size(), 1u);
    EXPECT_TRUE(engine.F_checkRoverFileOrigin());
    // An SBF file of a receiver whose files are not accepted.
    SkylaneTests::_S_scenarioOptions otherReceiver;
    otherReceiver.roverReceiver = "OTHER_RX";
    const std::string otherFolder = m_folder + "/other";
    std::filesystem::create_directory(otherFolder);
    std::filesystem::copy_file(SkylaneTests::F_writeScenario(otherFolder, otherReceiver).roverPath,
                               scenario.roverPath, std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(engine.F_loadRoverFile(sbf, false, 0, 0, 0, ""));
    // The load succeeds and only the origin check refuses it. A plain RINEX file of the same
    // receiver passes that check, so the receiver counts only for files that came as SBF.
    EXPECT_FALSE(engine.F_checkRoverFileOrigin());

    // A converter that fails leaves no rover and says why.
    const std::string failing = F_write("convbin-failing", "#!/bin/sh\necho 'no sbf decoder' >&2\nexit 2\n");
    std::filesystem::permissions(failing, std::filesystem::perms::owner_all);
    CSkylane other(Kit::CRtklibKit::_S_programs{failing, "rnx2rtkp"});
    ASSERT_EQ(other.F_init(), E_success);
    EXPECT_FALSE(other.F_loadRoverFile(sbf, false, 0, 0, 0, ""));
    std::string text;
    other.F_getGnssEngineTechError(text);
    // The exit code and the converter's own words must both reach the error text, as the user has
    // no other sign of what went wrong.
    EXPECT_NE(text.find("ended with code 2: no sbf decoder"), std::string::npos) << text;
}
