// Whole runs of the engine program, through the real filter library, on short sample missions with
// acoustic positioning: USBL fixes of the vehicle's transponder beside another beacon's in one
// channel, and LBL ranges to seabed transponders, with GNSS, without it after the alignment, and
// without it at all. Each pass's horizontal error against the truth over the motion, and the counts
// of measurements the filter was offered, took and rejected; then what the program refuses or warns
// of in a job before it processes anything.
#include "engine/tests/engine_test_support.h"
#include "engine/tests/sample/sample_acoustic_sensors.h"
#include "engine/tests/sample/sample_mission.h"
#include "engine/tests/truth_errors.h"
#include "foundation/tests/process_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace
{

constexpr double c_rest = 120.0;
constexpr double c_motion = 300.0;

struct _S_pass
{
    double rms = 0.0; // m, horizontal, over the motion
    double max = 0.0;
    int epochs = 0;
};

struct _S_counts
{
    int offered = -1, taken = -1, rejected = -1;
};

struct _S_run
{
    int exitCode = -1;
    std::string output;
    std::map<std::string, _S_pass> passes;       // forward, backward, smoothed
    std::map<std::string, _S_counts> forwardOf;  // the forward pass's counts, by sensor kind
    std::map<std::string, _S_counts> backwardOf; // the backward pass's
};

void P_writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::trunc);
    out << text;
}

// The mission in the folder: the rest, the motion and the sensors given, GNSS only in [0, gnssEnd).
void P_writeMission(const Engine_Test::CTemporaryFolder& folder, Engine_Sample::_S_missionSettings settings,
                    double gnssEnd)
{
    settings.restSeconds = c_rest;
    settings.motionSeconds = c_motion;
    settings.outages.clear();
    if (gnssEnd < c_rest + c_motion)
        settings.outages.push_back({gnssEnd, c_rest + c_motion - gnssEnd});
    ASSERT_EQ(Engine_Sample::F_writeSampleMission(settings, folder.F_folder().string()), "");
}

_S_run F_run(const Engine_Test::CTemporaryFolder& folder, const std::string& job = "job.xml")
{
    _S_run run;
    Process_Test::CChild engine({PELKOR_INS_PROGRAM, folder.F_path(job)});
    std::string error;
    run.exitCode = engine.F_finish(run.output, error, std::chrono::minutes(10));
    if (run.exitCode != 0)
        return run;
    for (const Engine_Test::_S_epochError& epoch :
         Engine_Test::F_epochErrors(folder, std::to_string(static_cast<int>(c_rest)),
                                    {"forward=" + folder.F_path("result-fw.qdf") + ":demo-nav",
                                     "backward=" + folder.F_path("result-bw.qdf") + ":demo-nav",
                                     "smoothed=" + folder.F_path("result.qdf") + ":demo-nav"}))
    {
        _S_pass& pass = run.passes[epoch.solution];
        const double horizontal = std::hypot(epoch.north, epoch.east);
        pass.rms += horizontal * horizontal;
        pass.max = std::max(pass.max, horizontal);
        ++pass.epochs;
    }
    for (auto& [name, pass] : run.passes)
        pass.rms = std::sqrt(pass.rms / std::max(1, pass.epochs));
    // "usbl 'USBL', forward pass: 900 measurements offered, 899 taken, 0 rejected, 0 not used."
    const std::regex tally(
        R"((\w[\w ]*) '[^']*', (forward|backward) pass: (\d+) measurements offered, (\d+) taken, )"
        R"((\d+) rejected)");
    for (std::sregex_iterator it(run.output.begin(), run.output.end(), tally), end; it != end; ++it)
    {
        const _S_counts counts{std::stoi((*it)[3]), std::stoi((*it)[4]), std::stoi((*it)[5])};
        ((*it)[2] == "forward" ? run.forwardOf : run.backwardOf)[(*it)[1]] = counts;
    }
    return run;
}

void P_print(const char* name, const _S_run& run, const char* sensor)
{
    const auto pass = [&](const char* which)
    {
        const auto found = run.passes.find(which);
        return found == run.passes.end() ? _S_pass{} : found->second;
    };
    const auto counts = [&](const std::map<std::string, _S_counts>& of)
    {
        const auto found = of.find(sensor);
        return found == of.end() ? _S_counts{} : found->second;
    };
    std::printf("%-34s fw %7.3f/%7.3f  bw %7.3f/%7.3f  sm %7.3f/%7.3f m  %s fw %d/%d/%d bw %d/%d/%d\n", name,
                pass("forward").rms, pass("forward").max, pass("backward").rms, pass("backward").max,
                pass("smoothed").rms, pass("smoothed").max, sensor, counts(run.forwardOf).offered,
                counts(run.forwardOf).taken, counts(run.forwardOf).rejected, counts(run.backwardOf).offered,
                counts(run.backwardOf).taken, counts(run.backwardOf).rejected);
}

} // namespace

// A USBL channel holding another beacon's fixes beside the vehicle's gives the results of the
// vehicle's alone: the job's transponder code keeps only its beacon, whatever else the channel holds.
// No GNSS at all, the job giving the start: the fixes are all there is.
TEST(AcousticAiding, TheUsblKeepsTheJobsBeaconOnly)
{
    Engine_Sample::_S_missionSettings settings;
    settings.usbl = true;
    settings.startGivenInJob = true;
    const Engine_Test::CTemporaryFolder two("acoustic-usbl2");
    const Engine_Test::CTemporaryFolder one("acoustic-usbl1");
    P_writeMission(two, settings, 0.0);
    settings.usblOtherBeacon = false;
    P_writeMission(one, settings, 0.0);

    const _S_run both = F_run(two);
    const _S_run alone = F_run(one);
    ASSERT_EQ(both.exitCode, 0) << both.output;
    ASSERT_EQ(alone.exitCode, 0) << alone.output;
    P_print("USBL, beacons 12 and 5, code 12", both, "usbl");
    P_print("USBL, beacon 12 alone", alone, "usbl");
    for (const char* pass : {"forward", "backward", "smoothed"})
    {
        SCOPED_TRACE(pass);
        ASSERT_EQ(both.passes.count(pass), 1u);
        EXPECT_NEAR(both.passes.at(pass).rms, alone.passes.at(pass).rms, 1e-6);
        EXPECT_NEAR(both.passes.at(pass).max, alone.passes.at(pass).max, 1e-6);
    }
    // A fix every 2 s over the mission, none of the other beacon's among them.
    const int fixes = static_cast<int>((c_rest + c_motion) / 2.0);
    EXPECT_EQ(both.forwardOf.at("usbl").offered, fixes);
    EXPECT_EQ(alone.forwardOf.at("usbl").offered, fixes);
    EXPECT_GT(both.forwardOf.at("usbl").taken, fixes * 9 / 10);
    // Fixes of 0.5 m under a 1.4 m lever arm: the smoothed solution within a few decimetres.
    EXPECT_LT(both.passes.at("smoothed").rms, 0.5);

    // A code that names no beacon of the channel is refused before anything is processed, for that
    // reason, and nothing said before has the run go on without the sensor.
    std::string job = Engine_Test::F_readText(two.F_path("job.xml"));
    Engine_Test::P_replace(job, "<transponderCode>12<", "<transponderCode>7<");
    P_writeText(two.F_path("job-7.xml"), job);
    const _S_run none = F_run(two, "job-7.xml");
    EXPECT_EQ(none.exitCode, 2) << none.output;
    EXPECT_NE(none.output.find("the transponder code 7 of the usbl 'USBL' names no beacon of its channel"),
              std::string::npos)
        << none.output;
    EXPECT_EQ(none.output.find("goes on without it"), std::string::npos) << none.output;
}

// LBL ranges to four seabed transponders: with GNSS they make no pass worse; with GNSS during the
// alignment only, or with none at all and the start given, every pass starts on them and holds.
TEST(AcousticAiding, LblRangesStartAndHoldEveryPass)
{
    Engine_Sample::_S_missionSettings settings;
    const double end = c_rest + c_motion;
    struct _S_case
    {
        const char* name;
        bool lbl;
        double gnssEnd;
        bool givenStart;
    } cases[] = {
        {"GNSS 1 Hz", false, end, false},
        {"GNSS 1 Hz and LBL", true, end, false},
        {"LBL, GNSS during the alignment", true, c_rest, false},
        {"LBL, no GNSS, start given", true, 0.0, true},
    };
    std::map<std::string, _S_run> runs;
    for (const _S_case& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        settings.lbl = entry.lbl;
        settings.startGivenInJob = entry.givenStart;
        const Engine_Test::CTemporaryFolder folder("acoustic-lbl");
        P_writeMission(folder, settings, entry.gnssEnd);
        _S_run run = F_run(folder);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        P_print(entry.name, run, "range meter");
        if (entry.lbl)
        {
            // One interrogation every 3 s, four replies each, each weighed.
            for (const auto* of : {&run.forwardOf, &run.backwardOf})
            {
                ASSERT_EQ(of->count("range meter"), 1u) << run.output;
                EXPECT_GT(of->at("range meter").offered, static_cast<int>(end / 3.0) * 4 - 8);
                EXPECT_GT(of->at("range meter").taken, of->at("range meter").offered * 9 / 10);
                EXPECT_LT(of->at("range meter").rejected, 5);
            }
            for (const char* pass : {"forward", "backward", "smoothed"})
            {
                SCOPED_TRACE(pass);
                EXPECT_LT(run.passes.at(pass).rms, 0.5);
                EXPECT_LT(run.passes.at(pass).max, 1.5);
            }
        }
        runs[entry.name] = std::move(run);
    }
    // Right ranges make no pass worse than the GNSS alone.
    for (const char* pass : {"forward", "backward", "smoothed"})
        EXPECT_LE(runs["GNSS 1 Hz and LBL"].passes.at(pass).rms, runs["GNSS 1 Hz"].passes.at(pass).rms * 1.05)
            << pass;
}

// What the program refuses or warns of in a job before it processes anything, for a sensor of any
// kind.
TEST(AcousticAiding, JobChecksNameTheModeTheSensorAndTheFile)
{
    Engine_Sample::_S_missionSettings settings;
    settings.lbl = true;
    const Engine_Test::CTemporaryFolder folder("acoustic-job");
    P_writeMission(folder, settings, c_rest + c_motion);
    const std::string sound = Engine_Test::F_readText(folder.F_path("job.xml"));
    // The mission's job with the edits made, run under its own name.
    const auto runEdited =
        [&](const std::string& name, const std::vector<std::pair<std::string, std::string>>& edits)
    {
        std::string job = sound;
        for (const auto& [what, with] : edits)
            Engine_Test::P_replace(job, what, with);
        P_writeText(folder.F_path(name), job);
        return F_run(folder, name);
    };

    // A navigation mode the filter has not: refused with its name, no result written or touched.
    P_writeText(folder.F_path("result.qdf"), "an earlier result");
    const _S_run locked = runEdited(
        "job-lock.xml", {{"    </initialConditions>\n", "    </initialConditions>\n    <navigationMode "
                                                        "from=\"200\" to=\"300\" mode=\"Travel lock\"/>\n"}});
    EXPECT_EQ(locked.exitCode, 2) << locked.output;
    EXPECT_NE(locked.output.find("error : the navigation mode 'Travel lock' of the parameters is not one the "
                                 "navigation filter runs"),
              std::string::npos)
        << locked.output;
    EXPECT_EQ(locked.output.find("performing forward pass"), std::string::npos) << locked.output;
    EXPECT_EQ(Engine_Test::F_readText(folder.F_path("result.qdf")), "an earlier result");
    EXPECT_FALSE(std::filesystem::exists(folder.F_path("result-fw.qdf")));

    // A range meter whose channel is not in its file: refused, with the sensor, the channel and the file.
    const _S_run missing = runEdited("job-missing.xml", {{"file01.LBL\"", "file01.LBL_2\""}});
    EXPECT_EQ(missing.exitCode, 2) << missing.output;
    EXPECT_NE(missing.output.find("the sensor 'LBL' of type 'range meter' is not compatible with the channel "
                                  "'LBL_2' of the file 'file01'"),
              std::string::npos)
        << missing.output;

    // A range meter whose channel holds nothing in the processing period (its file is of another
    // day): warned with the sensor, the channel and the file; the run goes on without it.
    const std::string other = folder.F_path("other-day.qdf");
    std::filesystem::copy_file(folder.F_path("mission.qdf"), other);
    const _S_run otherDay =
        runEdited("job-other.xml",
                  {{"<inputFile path=\"mission.qdf\" id=\"file01\"/>",
                    "<inputFile path=\"mission.qdf\" id=\"file01\"/>\n  <inputFile path=\"other-day.qdf\" "
                    "id=\"file02\" utcOrigin=\"2026-06-02T10:00:00.000\"/>"},
                   {"file01.LBL\"", "file02.LBL\""}});
    EXPECT_EQ(otherDay.exitCode, 0) << otherDay.output;
    EXPECT_NE(
        otherDay.output.find("warning : range meter 'LBL' gives no measurement in the processing period, "
                             "from 0.000 s to 420.000 s: its channel LBL of the file " +
                             other + " holds measurements from "),
        std::string::npos)
        << otherDay.output;
}
