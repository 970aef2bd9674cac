// A real RTKLIB computation on a synthetic rover and base pair, through the adapter.
#include "gnss_fixture.h"
#include "platform/tests/support/temporary_folder.h"

#include "platform/event.h"
#include "skylane/geodesy.h"
#include "skylane/skylane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

using namespace Business_Processing_Gnss;

namespace
{
// Runs the adapter's whole path with the installed rnx2rtkp on simulated files and holds the
// result against the positions the files were made from. F_start takes an engine through set-up,
// loading, merge and period; F_startRizeVarcessing then computes, and the solutions come back
// through F_recordPvt into s_delivered, the log lines through F_recordMessage into s_log. Both
// vectors are file-wide because the callbacks are plain function pointers. The fixture clears them
// before each test, and a test that makes several runs has to clear s_delivered again between
// them.
std::vector<_S_pvtData> s_delivered;
std::vector<std::pair<E_messageType, std::string>> s_log;

void F_recordMessage(E_messageType type, const std::string& text)
{
    s_log.emplace_back(type, text);
}

// The logged line that starts with the text (after its leading blanks), or "".
std::string F_logged(const std::string& start)
{
    for (const auto& entry : s_log)
    {
        // The blanks are skipped before the comparison, so callers need not know the indentation;
        // a line of blanks alone gives npos and is passed over. The first matching line wins,
        // which is why tests that loop clear s_log before they look again.
        const size_t first = entry.second.find_first_not_of(' ');
        if (first != std::string::npos && entry.second.compare(first, start.size(), start) == 0)
            return entry.second.substr(first);
    }
    return std::string();
}

// The solution lines of an rnx2rtkp output, its header left out.
std::vector<std::string> F_solutionLines(const std::string& path)
{
    std::vector<std::string> lines;
    // A file that cannot be opened gives no lines at all. Check the count before comparing two
    // outputs, as two empty lists would be equal.
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '%')
            lines.push_back(line);
    return lines;
}

int F_recordPvt(_S_pvtData* pvt, _S_sigilData* buffer, int capacity)
{
    (void)buffer, (void)capacity;
    // Copied here, so the tests can read the solutions after the run however long the engine keeps
    // the object behind the pointer.
    s_delivered.push_back(*pvt);
    return 0;
}

class RtklibRun : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp and keeps the test body from running, but TearDown is
        // still called, so its resets must also work when nothing was set.
        if (Kit::CRtklibKit::F_findProgram("rnx2rtkp").empty())
            GTEST_SKIP() << "rnx2rtkp is not installed (Debian package rtklib)";
        m_folder = m_temporary.F_folder().string();
        s_delivered.clear();
        s_log.clear();
        // The engine keeps this pointer outside any instance, and m_exit dies with the fixture, so
        // TearDown has to clear it.
        IGnssEngine::P_setExitEvent(&m_exit);
        IGnssEngine::P_setPrintMessageCallback(&F_recordMessage);
    }
    void TearDown() override
    {
        // The engines of the test bodies are local and already destroyed here, so a temporary one
        // makes the call.
        CSkylane().F_unregisterAsyncCallback();
        IGnssEngine::P_setExitEvent(nullptr);
        IGnssEngine::P_setPrintMessageCallback(nullptr);
    }
    // Starts the engine the way the processing engine does, with the scenario's files loaded and merged.
    void F_start(CSkylane& engine, const SkylaneTests::_S_gnssScenario& scenario,
                 _ReceiverDynamicsMode dynamics = E_dynamicsNone)
    {
        // The order matters: F_setParameters and F_setEpochInterval are refused before F_init, the
        // merge works on the files loaded before it, and the period comes from the loaded rover. A
        // failed ASSERT leaves only this helper; the test body that called it goes on.
        ASSERT_EQ(engine.F_init(), E_success);
        ASSERT_EQ(engine.F_setParameters(false, dynamics), E_success);
        ASSERT_TRUE(engine.F_setSigilFrequency(10));
        ASSERT_TRUE(engine.F_setEpochInterval(1000));
        ASSERT_TRUE(engine.F_registerAsyncCallback(&F_recordPvt));
        ASSERT_TRUE(engine.F_loadRoverFile(scenario.roverPath, false, 0, 0, 0, ""));
        // The first false leaves the station's position to the file, so the zeros are not taken as
        // coordinates. With true, the three numbers after the flags replace the file's position.
        ASSERT_TRUE(
            engine.F_loadBaseStationFile(scenario.basePath, "BASE", false, false, 0, 0, 0, 0, 0, 0, ""));
        ASSERT_TRUE(engine.F_loadEphemerisFile(scenario.navigationPath));
        ASSERT_EQ(engine.F_mergeReferencesFiles(true), E_success);
        Tools_DateTime::CDateTime first, last;
        uint32_t leap = 0;
        // The period is the rover's own first and last epoch, so nothing is cropped and the tests
        // may expect one solution for each simulated epoch.
        ASSERT_TRUE(engine.F_getRoverTimeLimit(first, last, leap));
        ASSERT_TRUE(engine.F_setProcessingPeriod(first, last, false));
    }

    // Not set by any test in this file, so no run here ends on request.
    Platform::CEvent m_exit{true, false};
    Test_Support::CTemporaryFolder m_temporary{"skylane-run"};
    std::string m_folder;
};

double F_distance(const _S_pvtData& pvt, const SkylaneTests::_S_point& truth)
{
    double x = 0, y = 0, z = 0;
    // The delivered altitude is above the geoid, while the conversion needs the height above the
    // ellipsoid, so the separation is added back. An altitude of 454.045 with a separation of
    // 45.955 gives 500. An error in either value therefore shows up as distance, unless the two
    // cancel.
    F_llaToEcef(pvt.latitude, pvt.longitude, pvt.altitude + pvt.geoidalSeparation, x, y, z);
    return std::sqrt((x - truth.x) * (x - truth.x) + (y - truth.y) * (y - truth.y) +
                     (z - truth.z) * (z - truth.z));
}
} // namespace

TEST_F(RtklibRun, ForwardKinematicSolutionIsFixedToTheTruePositionsAtEveryEpoch)
{
    const SkylaneTests::_S_gnssScenario scenario = SkylaneTests::F_writeScenario(m_folder);
    // Checked first, so that a scenario with too few satellites is reported as such and not as
    // poor or missing solutions further down.
    ASSERT_GE(scenario.satellites, 6);
    CSkylane engine;
    F_start(engine, scenario);
    engine.P_setOutputFileName(m_folder + "/run-fw.pos");
    ASSERT_TRUE(engine.F_startRizeVarcessing(false));
    std::string text;
    EXPECT_TRUE(engine.F_getPvtCalculationResult(text)) << text;

    // An ASSERT, because the loop uses the same index for the delivered solutions and for the true
    // positions.
    ASSERT_EQ(s_delivered.size(), scenario.rover.size());
    for (size_t k = 0; k < s_delivered.size(); ++k)
    {
        const _S_pvtData& pvt = s_delivered[k];
        EXPECT_EQ(pvt.gnssMode, 4) << "epoch " << k;
        EXPECT_TRUE(pvt.valid);
        EXPECT_LT(F_distance(pvt, scenario.rover[k]), 0.01) << "epoch " << k;
        // UTC: the GPS time of the epoch less the 18 leap seconds.
        Tools_DateTime::CDateTime expected;
        // The origin of GPS time. An epoch at 00:10:00 GPS time on 2024/02/08 lies 1391386200 s
        // after it; less 18 s, that gives 00:09:42 UTC as the expected date.
        expected.P_setDateTime(1980, 1, 6, 0, 0, 0);
        expected += Tools_DateTime::CDateTimeSpan(static_cast<int64_t>(scenario.epochGpsSeconds[k] - 18.0) *
                                                  Tools_DateTime::CDateTime::TICKS_PER_SECOND);
        EXPECT_EQ(pvt.date, expected) << "epoch " << k;
        // The lower bound catches a deviation that was never carried over from the solution and
        // stayed zero.
        EXPECT_GT(pvt.latitudeSd, 0.0);
        EXPECT_LT(pvt.latitudeSd, 0.05);
    }
    EXPECT_TRUE(std::filesystem::file_size(m_folder + "/run-fw.pos") > 0);
    EXPECT_TRUE(engine.F_deInit());
}

TEST_F(RtklibRun, BackwardRunDeliversTheEpochsInReverse)
{
    const SkylaneTests::_S_gnssScenario scenario = SkylaneTests::F_writeScenario(m_folder);
    CSkylane engine;
    F_start(engine, scenario);
    ASSERT_TRUE(engine.F_startRizeVarcessing(true));
    ASSERT_EQ(s_delivered.size(), scenario.rover.size());
    const size_t last = scenario.rover.size() - 1;
    for (size_t k = 0; k < s_delivered.size(); ++k)
    {
        EXPECT_EQ(s_delivered[k].gnssMode, 4) << "epoch " << k;
        // The truth is read from its end: with 30 epochs, the first solution delivered belongs to
        // rover[29] and the last to rover[0].
        EXPECT_LT(F_distance(s_delivered[k], scenario.rover[last - k]), 0.01) << "epoch " << k;
    }
}

// The geoid separation is RTKLIB's: the same computation by hand, with geodetic heights over its
// internal geoid model, gives every epoch the delivered altitude, the separation below the
// ellipsoidal height, in either direction.
TEST_F(RtklibRun, GeoidSeparationIsRtklibsInternalModelAtEveryEpoch)
{
    const SkylaneTests::_S_gnssScenario scenario = SkylaneTests::F_writeScenario(m_folder);
    CSkylane engine;
    F_start(engine, scenario);
    const Kit::_S_stream* rover = engine.F_getKit().F_getStream(engine.F_getRoverStream());
    ASSERT_NE(rover, nullptr);
    for (const bool backward : {false, true})
    {
        SCOPED_TRACE(backward ? "backward" : "forward");
        // One engine makes both runs, so the forward solutions must go before the backward ones
        // arrive; otherwise the count below would be twice the epochs.
        s_delivered.clear();
        const std::string stem = m_folder + (backward ? "/run-bw" : "/run-fw");
        engine.P_setOutputFileName(stem + ".sbf");
        ASSERT_TRUE(engine.F_startRizeVarcessing(backward));
        ASSERT_EQ(s_delivered.size(), scenario.rover.size());

        // The run leaves its options beside its output, with the extension replaced: run-bw.sbf
        // has run-bw.conf.
        std::ifstream in(stem + ".conf");
        std::string options((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Has to match the written options to the blank. If their layout changes, the ASSERT on
        // the position stops the test before a wrong replacement is made.
        const std::string ellipsoidal = "out-height        =ellipsoidal";
        const size_t at = options.find(ellipsoidal);
        ASSERT_NE(at, std::string::npos);
        options.replace(at, ellipsoidal.size(), "out-height        =geodetic\nout-geoid         =internal");
        // The unnamed stream is closed at the end of this statement, so the options are complete
        // on disk before rnx2rtkp reads them.
        std::ofstream(stem + "-geodetic.conf") << options;
        std::string command;
        // The kit builds the same arguments as for its own run, with only the options and output
        // paths changed, so the two computations differ in nothing but the height output. Each
        // argument is quoted by itself to get through the shell whole.
        for (const std::string& argument : engine.F_getKit().F_buildArguments(
                 *rover, backward, stem + "-geodetic.conf", stem + "-geodetic.pos"))
            command += Kit::F_shellQuote(argument) + " ";
        ASSERT_EQ(std::system((command + "2>/dev/null").c_str()), 0) << command;

        const auto read = [](const std::string& path)
        {
            std::ifstream file(path);
            const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            std::vector<Kit::_S_validSolution> epochs;
            std::string error;
            // An ASSERT cannot be used in a function that returns a value. A failed parse is
            // recorded here, and the size checks below then stop the test if epochs are lacking.
            EXPECT_TRUE(Kit::CRtklibKit::F_parseSolution(text, 18, epochs, error)) << error;
            return epochs;
        };
        // The output is solution text whatever its extension, so the parser reads the .sbf file
        // too. It holds the ellipsoidal heights, the other file the geodetic ones.
        const std::vector<Kit::_S_validSolution> heights = read(stem + ".sbf");
        const std::vector<Kit::_S_validSolution> geodetic = read(stem + "-geodetic.pos");
        ASSERT_EQ(geodetic.size(), s_delivered.size());
        ASSERT_EQ(heights.size(), s_delivered.size());
        for (size_t k = 0; k < geodetic.size(); ++k)
        {
            // The solutions in time order; a backward run delivers them in reverse.
            const _S_pvtData& pvt = s_delivered[backward ? s_delivered.size() - 1 - k : k];
            // Exact equality is meant: both latitudes come from the same printed digits. It also
            // proves that the two lists are aligned before heights are compared, in particular
            // after the index was turned round for a backward run.
            ASSERT_EQ(pvt.latitude, geodetic[k].latitude) << "epoch " << k;
            // Each written to 0.1 mm.
            EXPECT_NEAR(pvt.altitude, geodetic[k].height, 3e-4) << "epoch " << k;
            // Rounding two heights to 0.1 mm can shift their difference by 0.1 mm, so the
            // tolerance must not be made smaller than that.
            EXPECT_NEAR(pvt.geoidalSeparation, heights[k].height - geodetic[k].height, 3e-4) << "epoch " << k;
            // EGM96 as RTKLIB interpolates it, 80 m north and 150 m east of 48 N 11 E.
            EXPECT_NEAR(pvt.geoidalSeparation, 45.955, 0.002) << "epoch " << k;
        }
    }
}

// pos2kml's separations found by each epoch's place, in either hemisphere, on both sides of the
// antimeridian and of the geoid: the values of RTKLIB's model (EGM96 on a one-degree grid).
TEST_F(RtklibRun, GeoidSeparationOfEachPlace)
{
    const struct
    {
        double latitude, longitude, separation;
    } places[] = {
        {35.13, 139.62, 36.3358}, {48.0, 11.0, 45.9560},     {-33.9, 18.4, 31.4087},
        {0.0, 0.0, 17.1620},      {5.0, 78.0, -104.6830},    {-8.5, -179.95, 30.1464},
        {64.2, 179.95, 4.0330},   {-89.99, -45.0, -29.5211}, {52.0, -1.25, 48.1085},
        {19.4, -155.3, 11.3432},  {35.13, 139.62, 36.3358}, // a place met again
    };
    std::string solution = "% program   : RTKLIB ver.2.4.3\n";
    for (size_t k = 0; k < std::size(places); ++k)
    {
        char line[200];
        std::snprintf(line, sizeof line,
                      "2300 %10.3f %14.9f %14.9f   100.0000   1   8   0.0100   0.0100   0.0200   0.0000   "
                      "0.0000   0.0000   0.00    9.9\n",
                      345600.0 + static_cast<double>(k), places[k].latitude, places[k].longitude);
        solution += line;
    }
    const std::string path = m_folder + "/places.pos";
    std::ofstream(path) << solution;
    std::vector<Kit::_S_validSolution> epochs;
    std::string error;
    ASSERT_TRUE(Kit::CRtklibKit::F_parseSolution(solution, 18, epochs, error)) << error;
    ASSERT_EQ(epochs.size(), std::size(places));
    // F_takeGeoidHeights writes into the epochs it is given. This copy lets the second kit start
    // from epochs without separations, so that it cannot pass on the values of the first.
    const std::vector<Kit::_S_validSolution> parsed = epochs;

    Kit::CRtklibKit kit;
    ASSERT_EQ(kit.F_open(), Kit::c_ok);
    ASSERT_EQ(kit.F_takeGeoidHeights(path, epochs), Kit::c_ok)
        << kit.F_getMessage(Kit::F_error(Kit::c_programFailed));
    // The separation is held as a float, and a value such as -104.6830 has no exact binary form,
    // so the expected number is narrowed in the same way before the comparison.
    for (size_t k = 0; k < epochs.size(); ++k)
        EXPECT_FLOAT_EQ(epochs[k].undulation, static_cast<float>(places[k].separation))
            << places[k].latitude << " " << places[k].longitude;

    // An epoch that pos2kml gives no separation for fails the whole, and is named.
    const std::string program = m_folder + "/pos2kml-without-waypoints";
    // The script walks through its arguments until one is left, keeps the word after -o as the
    // output path and writes a document without waypoints there. It ends with code 0, so the
    // failure has to be found in the content, not in the exit code.
    std::ofstream(program) << "#!/bin/sh\nwhile [ $# -gt 1 ]; do [ \"$1\" = -o ] && out=\"$2\"; shift; done\n"
                              "echo '<gpx></gpx>' > \"$out\"\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    Kit::CRtklibKit other(Kit::CRtklibKit::_S_programs{"convbin", "rnx2rtkp", program});
    ASSERT_EQ(other.F_open(), Kit::c_ok);
    epochs = parsed;
    const int32_t code = other.F_takeGeoidHeights(path, epochs);
    EXPECT_EQ(code, Kit::F_error(Kit::c_programFailed));
    // All 11 places lack a separation, and the first of them is k = 0, at 345600 s.
    EXPECT_EQ(other.F_getMessage(code),
              "RTKLIB failed: pos2kml gave no geoid separation for 11 of the 11 solution "
              "epochs (the first in week 2300 at 345600.000 s)");
}

// A rover whose last epoch is stamped a millisecond before its second (x.999): the period ends there,
// and rnx2rtkp is given that end to the millisecond, so the epoch is computed with the others.
TEST_F(RtklibRun, AnEpochStampedWithinThePeriodsLastSecondIsKept)
{
    SkylaneTests::_S_scenarioOptions options;
    options.earlyTagEvery = options.epochs; // the last epoch only
    const SkylaneTests::_S_gnssScenario scenario = SkylaneTests::F_writeScenario(m_folder, options);
    CSkylane engine;
    F_start(engine, scenario);
    engine.P_setOutputFileName(m_folder + "/run-fw.pos");
    ASSERT_TRUE(engine.F_startRizeVarcessing(false));
    // The epoch is stamped 00:10:28.999. An end cut to whole seconds, 00:10:28, would leave it
    // outside the period and the run one solution short.
    EXPECT_NE(F_logged("PP forward run: ").find(" -te 2024/02/08 00:10:28.999 "), std::string::npos)
        << F_logged("PP forward run: ");
    ASSERT_EQ(s_delivered.size(), scenario.rover.size());
    EXPECT_LT(F_distance(s_delivered.back(), scenario.rover.back()), 0.01);
    EXPECT_TRUE(engine.F_deInit());
}

TEST_F(RtklibRun, EventRecordsFractionalEpochsAndNoLeapSecondsGiveEveryEpochOnItsSecond)
{
    for (const double version : {2.11, 3.04})
    {
        SCOPED_TRACE(version);
        s_delivered.clear();
        s_log.clear();
        SkylaneTests::_S_scenarioOptions options;
        options.rinexVersion = version;
        options.eventRecords = true;
        options.cycleSlipRecord = true; // RINEX 2
        options.earlyTagEvery = 7;      // epochs 6, 13, 20 and 27 are tagged x.999
        options.leapSecondsInHeader = false;
        // Each version gets its own folder, so neither pass can pick up files of the other.
        const std::string folder = m_folder + (version < 3.0 ? "/v2" : "/v3");
        std::filesystem::create_directory(folder);
        const SkylaneTests::_S_gnssScenario scenario = SkylaneTests::F_writeScenario(folder, options);
        CSkylane engine;
        F_start(engine, scenario);
        const std::string output = folder + "/run-fw.sbf";
        engine.P_setOutputFileName(output);
        ASSERT_TRUE(engine.F_startRizeVarcessing(false));
        EXPECT_NE(
            F_logged("the rover file gives no leap seconds (no LEAP SECONDS record): UTC is taken as GPS "
                     "time less 18 s"),
            "");

        ASSERT_EQ(s_delivered.size(), scenario.rover.size());
        for (size_t k = 0; k < s_delivered.size(); ++k)
        {
            const _S_pvtData& pvt = s_delivered[k];
            EXPECT_EQ(pvt.gnssMode, 4) << "epoch " << k;
            EXPECT_LT(F_distance(pvt, scenario.rover[k]), 0.01) << "epoch " << k;
            Tools_DateTime::CDateTime expected;
            expected.P_setDateTime(1980, 1, 6, 0, 0, 0);
            expected +=
                Tools_DateTime::CDateTimeSpan(static_cast<int64_t>(scenario.epochGpsSeconds[k] - 18.0) *
                                              Tools_DateTime::CDateTime::TICKS_PER_SECOND);
            EXPECT_EQ(pvt.date, expected) << "epoch " << k;
        }

        // The logged command line, run by hand once the engine is closed, gives the same solution.
        const std::string command = F_logged("PP forward run: ");
        ASSERT_NE(command, "");
        // Read now, because the file is removed below and written anew by the command run by hand.
        const std::vector<std::string> adapter = F_solutionLines(output);
        ASSERT_EQ(adapter.size(), scenario.rover.size());
        // F_deInit deletes the kit's work folder. The logged command must work after that, so it
        // may not name any file kept there.
        EXPECT_TRUE(engine.F_deInit());
        // Without this, a command that wrote nothing would still pass, compared with the solution
        // of the engine's own run.
        std::filesystem::remove(output);
        ASSERT_EQ(
            std::system((command.substr(std::string("PP forward run: ").size()) + " 2>/dev/null").c_str()), 0)
            << command;
        EXPECT_EQ(F_solutionLines(output), adapter);
    }
}

TEST_F(RtklibRun, AirborneJobModelsDynamicsOnlyWithDoppler)
{
    for (const bool doppler : {false, true})
    {
        SCOPED_TRACE(doppler ? "with Doppler" : "without Doppler");
        s_delivered.clear();
        s_log.clear();
        SkylaneTests::_S_scenarioOptions options;
        options.epochs = 120;
        options.doppler = doppler;
        const std::string folder = m_folder + (doppler ? "/doppler" : "/plain");
        std::filesystem::create_directory(folder);
        const SkylaneTests::_S_gnssScenario scenario = SkylaneTests::F_writeScenario(folder, options);
        CSkylane engine;
        // High dynamics are asked for in both passes; only the rover's Doppler observations
        // differ, so they alone decide whether the model is switched on.
        F_start(engine, scenario, E_dynamicsHigh);
        engine.P_setOutputFileName(folder + "/run-fw.sbf");
        ASSERT_TRUE(engine.F_startRizeVarcessing(false));
        EXPECT_NE(F_logged(doppler ? "PP receiver dynamics: on" : "PP receiver dynamics: off"), "");
        std::ifstream conf(folder + "/run-fw.conf");
        const std::string text((std::istreambuf_iterator<char>(conf)), std::istreambuf_iterator<char>());
        // The log line says what was decided, the options file what rnx2rtkp was given; both are
        // checked so that they cannot drift apart.
        EXPECT_NE(text.find(doppler ? "pos1-dynamics     =on" : "pos1-dynamics     =off"), std::string::npos);
        ASSERT_EQ(s_delivered.size(), scenario.rover.size());
        // The centimetre holds for both passes, so neither choice may cost accuracy on this track.
        for (size_t k = 0; k < s_delivered.size(); ++k)
            EXPECT_LT(F_distance(s_delivered[k], scenario.rover[k]), 0.01) << "epoch " << k;
    }
}
