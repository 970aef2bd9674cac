// Receiver files as receivers and converters write them, the solution's epoch times and the options
// the kit gives rnx2rtkp for them.
#include "gnss_fixture.h"
#include "platform/tests/support/temporary_folder.h"

#include "skylane/rtklib_kit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Business_Processing_Gnss;
using Kit::CRtklibKit;

namespace
{
// Checks how the kit reads observation files, turns solution text into epochs and chooses the
// rnx2rtkp options that suit the loaded files. The reading and parsing tests call static functions
// of CRtklibKit on text built here or on files from F_writeScenario, and need no RTKLIB programs.
// The options test opens a kit, loads rover and base files into linked streams, and compares both
// the generated options and the notes that explain them. The fixture gives each test a temporary
// folder for its files.
class ReceiverFiles : public ::testing::Test
{
  protected:
    void SetUp() override { m_folder = m_temporary.F_folder().string(); }
    std::string F_write(const std::string& name, const std::string& text)
    {
        const std::string path = m_folder + "/" + name;
        // Binary mode keeps the line ends exactly as given. The unnamed stream closes at the end
        // of this statement, so the file is complete when its path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    Test_Support::CTemporaryFolder m_temporary{"skylane-files"};
    std::string m_folder;
};

std::string F_header(const std::string& content, const std::string& label)
{
    std::string line = content;
    // RINEX and ANTEX header lines hold their content in columns 1 to 60 and the label from column
    // 61. Shorter content is padded and longer content is cut, so the label cannot shift.
    line.resize(60, ' ');
    return line + label + "\n";
}

// A RINEX 2.11 header with C1 and L1, then the given records.
std::string F_rinex2(const std::string& records)
{
    return F_header("     2.11           OBSERVATION DATA    G (GPS)", "RINEX VERSION / TYPE") +
           F_header("     2    C1    L1", "# / TYPES OF OBSERV") + F_header("", "END OF HEADER") + records;
}

// One epoch of one satellite: the event flag 0 stands in column 29, the satellite count 1 in
// columns 30 to 32, and G01 follows.
const std::string c_epoch2 = " 24  2  8  0 10  0.0000000  0  1G01\n";
// Two fields of 16 characters, one for each type the header declares, so this single line
// completes the satellite's record.
const std::string c_observation2 = "  20000000.000   105000000.000  \n";
} // namespace

TEST_F(ReceiverFiles, EventRecordsAreSkippedAndObservationEpochsKept)
{
    // Both versions must give the same result, although their epoch records are laid out
    // differently.
    for (const double version : {2.11, 3.04})
    {
        SkylaneTests::_S_scenarioOptions options;
        options.rinexVersion = version;
        options.eventRecords = true;
        options.cycleSlipRecord = true; // written in RINEX 2 only
        options.doppler = true;
        options.earlyTagEvery = 5;
        options.leapSecondsInHeader = false;
        const SkylaneTests::_S_gnssScenario scenario = SkylaneTests::F_writeScenario(m_folder, options);
        Kit::_S_receiverFile file;
        std::string why;
        ASSERT_EQ(CRtklibKit::F_readRinexObservation(scenario.roverPath, file, &why), Kit::c_ok)
            << version << ": " << why;
        // Every observation epoch, the power-failure one (flag 1) included, with its fractional tag.
        ASSERT_EQ(file.epochs.size(), scenario.roverTags.size()) << version;
        // The tolerance is far below the millisecond by which some tags are early, so a reader
        // that rounded tags to whole seconds would fail here.
        for (size_t k = 0; k < file.epochs.size(); ++k)
            EXPECT_NEAR(file.epochs[k], scenario.roverTags[k], 1e-7) << version << " epoch " << k;
        EXPECT_FALSE(file.hasLeapSeconds);
        // Only D1, or D1C in RINEX 3, is written, so Doppler must be reported for L1 and for no
        // other frequency.
        EXPECT_TRUE(file.dopplerL1);
        EXPECT_FALSE(file.dopplerL2);
        EXPECT_FALSE(file.dualFrequency);
        // An early tag makes one gap 0.999 s and the next 1.001 s; the interval must still come
        // out as 1 s.
        EXPECT_NEAR(file.interval, 1.0, 1e-9);
        EXPECT_EQ(file.receiverName, "SSRC5");
        // The next version is written into the same folder, so the files just read are removed
        // first.
        std::filesystem::remove(scenario.roverPath);
        std::filesystem::remove(scenario.basePath);
    }
}

TEST_F(ReceiverFiles, EveryRefusalSaysWhyAndWhere)
{
    const struct
    {
        const char* name;
        std::string text;
        int32_t kind;
        // Only the beginning of the message, because the reader may add the offending text after
        // it.
        std::string reason;
    } cases[] = {
        {"unknown event flag", F_rinex2(c_epoch2 + c_observation2 + " 24  2  8  0 10  1.0000000  7  1G01\n"),
         Kit::c_invalidFile, "line 6: unknown event flag 7"},
        {"observation epoch without a date",
         F_rinex2(c_epoch2 + c_observation2 + "                            0  1G01\n" + c_observation2),
         Kit::c_invalidFile, "line 6: the epoch record of event flag 0 has no readable date"},
        {"date out of range", F_rinex2(" 24 13  8  0 10  0.0000000  0  1G01\n" + c_observation2),
         Kit::c_invalidFile, "line 4: the epoch date is out of range"},
        // One satellite announced, two observation lines given: the second is no epoch record.
        {"satellite count that does not match",
         F_rinex2(c_epoch2 + c_observation2 + c_observation2 + c_epoch2 + c_observation2), Kit::c_invalidFile,
         "line 6: an epoch record was expected (event flag in column 29), not '  20000000.000"},
        {"event record without its count", F_rinex2(c_epoch2 + c_observation2 + std::string(28, ' ') + "4\n"),
         Kit::c_invalidFile, "line 6: the epoch record gives no number of special records (columns 30-32)"},
        {"no observation types",
         F_header("     2.11           OBSERVATION DATA    G (GPS)", "RINEX VERSION / TYPE") +
             F_header("", "END OF HEADER") + c_epoch2,
         Kit::c_invalidFile, "line 2: the header declares no observation types"},
        {"header that never ends",
         F_header("     2.11           OBSERVATION DATA    G (GPS)", "RINEX VERSION / TYPE") +
             F_header("     2    C1    L1", "# / TYPES OF OBSERV"),
         Kit::c_invalidFile, "line 2: the file ends before END OF HEADER"},
        {"RINEX 1", F_header("     1.00           OBSERVATION DATA    G (GPS)", "RINEX VERSION / TYPE"),
         Kit::c_invalidFile, "line 1: RINEX version 1.00 is not read"},
        {"only event records",
         F_rinex2(std::string(28, ' ') + "4  1\n" + F_header(" header information follows", "COMMENT")),
         Kit::c_noData, "no observation epoch in 5 lines"},
    };
    for (const auto& c : cases)
    {
        Kit::_S_receiverFile file;
        std::string why;
        // The reader returns a full result code, while the table holds bare kinds, so F_kind
        // reduces the code before the comparison.
        EXPECT_EQ(Kit::F_kind(CRtklibKit::F_readRinexObservation(F_write("case.obs", c.text), file, &why)),
                  c.kind)
            << c.name;
        // If the message is shorter than the expected reason, compare works on what there is and
        // reports a difference, so an empty message fails the check too.
        EXPECT_EQ(why.compare(0, c.reason.size(), c.reason), 0) << c.name << ": " << why;
    }
    // A file cut inside its last epoch keeps the epochs before it.
    Kit::_S_receiverFile file;
    // The second epoch line announces a satellite, but the file ends before its observation line.
    // That epoch is dropped and the call still succeeds. The null pointer shows that a caller may
    // do without the reason.
    EXPECT_EQ(CRtklibKit::F_readRinexObservation(
                  F_write("cut.obs", F_rinex2(c_epoch2 + c_observation2 + c_epoch2)), file, nullptr),
              Kit::c_ok);
    EXPECT_EQ(file.epochs.size(), 1u);
}

TEST_F(ReceiverFiles, SolutionTimesAreRoundedToTheirResolution)
{
    // Builds a solution of one row in RTKLIB's text form, with GPS week and time of week, so that
    // only the time differs between the cases.
    const auto solution = [](const std::string& towText)
    {
        return "%  GPST          latitude(deg) longitude(deg)  height(m)   Q  ns   sdn(m)   sde(m)   sdu(m)  "
               "sdne(m)  sdeu(m)  sdun(m) age(s)  ratio\n"
               "2300 " +
               towText +
               "   48.000000000   11.000000000   500.0000   1   8   0.0010   0.0010   0.0020   0.0000   "
               "0.0000   0.0000   0.00    9.9\n";
    };
    // Week 2300, time of week 345600 + x; UTC is 18 s behind.
    const struct
    {
        const char* tow;
        // The grid in seconds to which the epoch time is rounded; 0 means no rounding.
        double resolution;
        // May exceed 59, because it is counted from 00:09:00: the 30 s case gives 72, which is
        // 00:10:12.
        int second; // of 2024-02-08 00:09:xx UTC, counted from 00:09:00
        int32_t towMs;
    } cases[] = {
        {"346199.999", 1.0, 42, 346199999},  // a receiver clock a millisecond behind
        {"346200.000", 1.0, 42, 346200000},  // on the second
        {"346200.001", 1.0, 42, 346200001},  // a millisecond ahead
        {"346200.499", 1.0, 42, 346200499},  // below the half
        {"346200.500", 1.0, 43, 346200500},  // halves away from zero
        {"346199.999", 0.0, 41, 346199999},  // without a resolution the time is cut to the second
        {"346209.800", 0.2, 51, 346209800},  // 5 Hz: on its grid
        {"346209.999", 0.2, 52, 346209999},  // 5 Hz: the next tick
        {"346229.999", 30.0, 72, 346229999}, // a solution every 30 s: the nearest 30 s
    };
    // Rounding comes before the time is cut to whole seconds. 346199.999 lies 599.999 s into the
    // day; on a 1 s grid it becomes 600, less 18 leap seconds 582, which is 00:09:42. Without a
    // grid 581.999 is cut to 581, one second earlier. On the 0.2 s grid 346209.800 stays where it
    // is, and its UTC time 591.8 is cut to 591, which is second 51.
    for (const auto& c : cases)
    {
        std::vector<Kit::_S_validSolution> epochs;
        std::string error;
        ASSERT_TRUE(CRtklibKit::F_parseSolution(solution(c.tow), 18, epochs, error, c.resolution)) << error;
        ASSERT_EQ(epochs.size(), 1u);
        const int seconds = epochs[0].minute * 60 + epochs[0].second - 9 * 60;
        EXPECT_EQ(seconds, c.second) << c.tow << " at " << c.resolution;
        EXPECT_EQ(epochs[0].hour, 0);
        // The time of week keeps the milliseconds of the text, so the rounding affects only the
        // calendar fields.
        EXPECT_EQ(epochs[0].towMs, c.towMs) << c.tow;
    }
}

TEST_F(ReceiverFiles, OptionsFollowTheReceiverFiles)
{
    CRtklibKit kit;
    if (!kit.F_programsAvailable())
        GTEST_SKIP() << "RTKLIB's programs are not installed (Debian package rtklib)";
    ASSERT_EQ(kit.F_open(), Kit::c_ok);
    std::string reply;
    // High dynamics and GLONASS are requested once for all the runs below. Where an option still
    // comes out as off, the reason must lie in the files.
    ASSERT_EQ(kit.F_sendAsciiCommand("srd, High", reply), Kit::c_ok);
    ASSERT_EQ(kit.F_sendAsciiCommand("ssu,GPS+GLONASS", reply), Kit::c_ok);

    int files = 0;
    // Writes a scenario, loads it into a rover and a base stream, links the two and returns the
    // rover's handle. The streams stay open, so a later step can ask for the options of an earlier
    // rover again. The checks are EXPECT because GoogleTest's ASSERT macros cannot be used in a
    // function that returns a value.
    const auto roverWith = [&](const SkylaneTests::_S_scenarioOptions& options)
    {
        // A numbered folder for each scenario keeps a later one from overwriting files that an
        // earlier stream was loaded from.
        const std::string folder = m_folder + "/" + std::to_string(++files);
        std::filesystem::create_directory(folder);
        const SkylaneTests::_S_gnssScenario scenario = SkylaneTests::F_writeScenario(folder, options);
        uint32_t rover = 0, base = 0;
        EXPECT_EQ(kit.F_openStream(rover), Kit::c_ok);
        EXPECT_EQ(kit.F_openStream(base), Kit::c_ok);
        EXPECT_EQ(kit.F_loadFile(rover, scenario.roverPath), Kit::c_ok);
        EXPECT_EQ(kit.F_loadFile(base, scenario.basePath), Kit::c_ok);
        EXPECT_EQ(kit.F_setReferenceAntenna(base, "BASE_ANT"), Kit::c_ok);
        EXPECT_EQ(kit.F_insertReferenceStream(rover, base), Kit::c_ok);
        return rover;
    };
    // The options are built anew at each call, so they reflect the kit's settings at that moment
    // and not those at loading.
    const auto options = [&](uint32_t rover) { return kit.F_buildOptions(*kit.F_getStream(rover), false); };
    // The line break is part of the search, so a value that merely begins with the expected text
    // does not match.
    const auto has = [](const std::string& text, const std::string& line)
    { return text.find(line + "\n") != std::string::npos; };
    const auto notes = [&](uint32_t rover)
    {
        std::string text;
        // The letter before each note carries its severity, so a search for "W     PP" also checks
        // that the note is a warning.
        for (const CRtklibKit::_S_runNote& note : kit.F_describeRun(*kit.F_getStream(rover)))
            text += (note.warning ? "W " : "I ") + note.text + "\n";
        return text;
    };

    // An airborne job without Doppler: dynamics stay off, and the log says why.
    SkylaneTests::_S_scenarioOptions plain;
    const uint32_t withoutDoppler = roverWith(plain);
    EXPECT_TRUE(has(options(withoutDoppler), "pos1-dynamics     =off"));
    EXPECT_NE(notes(withoutDoppler)
                  .find("W     PP receiver dynamics: off, although the job asks for them: the rover "
                        "file has no Doppler observations on L1"),
              std::string::npos)
        << notes(withoutDoppler);
    // Receivers of two makes, the base at the rover's rate, GPS alone: no GLONASS to resolve.
    EXPECT_TRUE(has(options(withoutDoppler), "pos2-gloarmode    =off"));
    EXPECT_NE(notes(withoutDoppler)
                  .find("I     PP GLONASS ambiguity resolution: off (neither file has GLONASS observations)"),
              std::string::npos)
        << notes(withoutDoppler);
    // Base and rover share the same epochs here, so there is nothing to interpolate between.
    EXPECT_TRUE(has(options(withoutDoppler), "misc-timeinterp   =off"));
    EXPECT_TRUE(has(options(withoutDoppler), "pos1-frequency    =l1"));

    SkylaneTests::_S_scenarioOptions doppler;
    doppler.doppler = true;
    // The two names differ in model but share their first word, which is what the make is taken
    // from.
    doppler.roverReceiver = "TRIMBLE R10";
    doppler.baseReceiver = "TRIMBLE NETR9";
    doppler.baseEvery = 5;
    // Receivers of one make, but without GLONASS in their files: resolution stays off, and the log does
    // not say it is on.
    const uint32_t gpsOnly = roverWith(doppler);
    EXPECT_TRUE(has(options(gpsOnly), "pos2-gloarmode    =off"));
    EXPECT_NE(
        notes(gpsOnly).find("GLONASS ambiguity resolution: off (neither file has GLONASS observations)"),
        std::string::npos)
        << notes(gpsOnly);
    // Nothing but GLONASS changes from the run before, so the switch of pos2-gloarmode from off to
    // on can have no other cause in the files.
    doppler.glonass = true;
    const uint32_t withDoppler = roverWith(doppler);
    const std::string text = options(withDoppler);
    EXPECT_TRUE(has(text, "pos1-dynamics     =on"));
    EXPECT_TRUE(has(text, "pos2-gloarmode    =on"));
    EXPECT_TRUE(has(text, "misc-timeinterp   =on"));
    // No antenna file has been set yet, so the option must be absent rather than present with an
    // empty value.
    EXPECT_EQ(text.find("file-rcvantfile"), std::string::npos);
    const std::string told = notes(withDoppler);
    EXPECT_NE(told.find("I     PP receiver dynamics: on (the rover file has Doppler observations on L1)"),
              std::string::npos)
        << told;
    EXPECT_NE(told.find("GLONASS ambiguity resolution: on (rover receiver 'TRIMBLE R10' and base receiver "
                        "'TRIMBLE NETR9' are both of the make TRIMBLE)"),
              std::string::npos)
        << told;
    EXPECT_NE(told.find("base observations interpolated to the rover epochs (base every 5.000 s, rover every "
                        "1.000 s)"),
              std::string::npos)
        << told;
    // The engine takes the solution at its 1 s epochs: a rover that logs faster is told so.
    EXPECT_EQ(told.find("PP the rover logs every"), std::string::npos) << told;
    ASSERT_EQ(kit.F_setInputInterval(1000), Kit::c_ok);
    SkylaneTests::_S_scenarioOptions fast;
    fast.epochStep = 0.1;
    const std::string fastNotes = notes(roverWith(fast));
    EXPECT_NE(fastNotes.find("I     PP the rover logs every 0.100 s: its solution is taken at the engine's "
                             "epochs, every 1.000 s"),
              std::string::npos)
        << fastNotes;
    // This rover logs at the engine's own 1 s, so the note stays away even now that the interval
    // is set.
    EXPECT_EQ(notes(withDoppler).find("PP the rover logs every"), std::string::npos);

    // The job's antenna file: refused unless it is an ANTEX file whose path the options can hold.
    EXPECT_EQ(kit.F_sendAsciiCommand("setAntennaFile, " + m_folder + "/none.atx", reply), Kit::c_ok);
    // The call succeeds although the file does not exist; the refusal is in the reply. Searching
    // backwards from position 0 tests for a prefix.
    EXPECT_EQ(reply.rfind("$R? ", 0), 0u) << reply;
    const std::string antex = F_write("igs.atx", F_header("     1.4            M", "ANTEX VERSION / SYST"));
    // The content is the same as that of the accepted file, so only the name can cause the
    // refusal. RTKLIB takes '#' in an options file as the start of a comment, which would cut the
    // path short.
    const std::string hashed = F_write("a#b.atx", F_header("     1.4            M", "ANTEX VERSION / SYST"));
    EXPECT_EQ(kit.F_sendAsciiCommand("setAntennaFile, " + hashed, reply), Kit::c_ok);
    EXPECT_NE(reply.find("holds no '#'"), std::string::npos) << reply;
    // The rover's antenna type comes from this command, the base's from the F_setReferenceAntenna
    // call in roverWith. Both must appear in the options once an antenna file is set.
    EXPECT_EQ(kit.F_sendAsciiCommand("sao,Main,0.10,0.00,1.50,\"ROVER_ANT\",0,0", reply), Kit::c_ok);
    EXPECT_EQ(kit.F_sendAsciiCommand("setAntennaFile, \"" + antex + "\"", reply), Kit::c_ok);
    EXPECT_EQ(reply.rfind("$R: ", 0), 0u) << reply;
    EXPECT_EQ(kit.F_getAntennaFile(), antex);
    // The same rover as before, not loaded again: the antenna lines appear because the kit's
    // settings have changed.
    const std::string withAntennas = options(withDoppler);
    EXPECT_TRUE(has(withAntennas, "file-rcvantfile   =" + antex));
    EXPECT_TRUE(has(withAntennas, "ant1-anttype      =ROVER_ANT"));
    EXPECT_TRUE(has(withAntennas, "ant2-anttype      =BASE_ANT")) << withAntennas;
    // An empty argument clears the stored file and is not treated as a missing one.
    EXPECT_EQ(kit.F_sendAsciiCommand("setAntennaFile,", reply), Kit::c_ok);
    EXPECT_TRUE(kit.F_getAntennaFile().empty());
    kit.F_close();
}

// The make is the leading run of letters in upper case, after any leading spaces. It ends at a
// space or a digit, so SSRC5 gives SSRC, and a name that starts with a digit gives an empty make.
TEST(ReceiverMakes, FromTheRinexReceiverType)
{
    EXPECT_EQ(Kit::F_receiverMake("TRIMBLE NETR9"), "TRIMBLE");
    EXPECT_EQ(Kit::F_receiverMake("SEPT POLARX5"), "SEPT");
    EXPECT_EQ(Kit::F_receiverMake("SSRC5"), "SSRC");
    EXPECT_EQ(Kit::F_receiverMake("  javad TRE_G3TH"), "JAVAD");
    EXPECT_EQ(Kit::F_receiverMake("4700"), "");
    EXPECT_EQ(Kit::F_shellQuote("/data/rover.obs"), "/data/rover.obs");
    // A path with a space or an apostrophe is put in single quotes. A shell allows no apostrophe
    // inside them, so the quote is closed, an escaped apostrophe is added and the quote is opened
    // again. A plain path stays as it is.
    EXPECT_EQ(Kit::F_shellQuote("/data/my rover's.obs"), "'/data/my rover'\\''s.obs'");
    // Without the quotes an empty argument would vanish from the command line, and the arguments
    // after it would move up one place.
    EXPECT_EQ(Kit::F_shellQuote(""), "''");
}
