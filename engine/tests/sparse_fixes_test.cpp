// Whole runs of the engine program, through the real filter library, over the sample missions with
// their fixes seconds to a minute apart: on land and at sea, navigation and tactical grade, and a pass
// that starts without fixes. Each pass's horizontal errors and its own speed over the motion, between
// fixes up to a minute apart, are taken against the truth of the mission. Each run has a process of its
// own, as a user's run has.
#include "engine/tests/engine_test_support.h"
#include "engine/tests/result_packets.h"
#include "engine/tests/sample/sample_mission.h"
#include "foundation/tests/process_test_support.h"
#include "qdf/qdf_vorna_packets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

struct _S_passErrors
{
    double rms = 0.0, largest = 0.0; // m, horizontally, after the rest
    double speed = 0.0;              // m/s, the largest error of the horizontal speed after the rest
};

// Every navigation packet of a result file from the end of the rest, or from FROM when later, with its
// time (s) and the truth there.
template <class TVisit>
void P_visitNavigation(const Engine_Sample::_S_missionSettings& mission, const std::string& path, double from,
                       TVisit visit)
{
    using TPacket = Storage_Qdf_Vorna::CQdfVornaNavigationPacketV2;
    Engine_Test::F_visitChannelPackets<TPacket>(
        path, "demo-nav",
        [&](const TPacket& packet)
        {
            Tools_DateTime::CDateTimeSpan date;
            ASSERT_TRUE(packet.F_getDate(date));
            const double t = static_cast<double>(date.F_getTicks()) / 1.0e7;
            if (t >= std::max(mission.restSeconds, from))
                visit(packet, t, Engine_Sample::F_truthAt(mission, t));
        });
}

// The horizontal error of a navigation packet against the truth, as compare_with_truth takes it.
double F_horizontalError(const Storage_Qdf_Vorna::CQdfVornaNavigationPacketV2& packet,
                         const Engine_Sample::_S_truth& truth)
{
    double latitude = 0.0, longitude = 0.0;
    EXPECT_TRUE(packet.F_get<"latitude">(latitude) && packet.F_get<"longitude">(longitude));
    return Engine_Sample::F_horizontalError(truth, latitude, longitude);
}

// The horizontal error of a navigation packet over its own horizontal deviation.
double F_horizontalRatio(const Storage_Qdf_Vorna::CQdfVornaNavigationPacketV2& packet,
                         const Engine_Sample::_S_truth& truth)
{
    float northSd = 0.0F, eastSd = 0.0F;
    EXPECT_TRUE(packet.F_get<"northingSd">(northSd) && packet.F_get<"eastingSd">(eastSd));
    return F_horizontalError(packet, truth) / std::hypot(northSd, eastSd);
}

// The largest of a ratio over the packets of a result file from FROM to UNTIL, and its time.
template <class TRatio>
std::pair<double, double> F_worstRatio(const Engine_Sample::_S_missionSettings& mission,
                                       const std::string& path, double from, double until, TRatio ratioOf)
{
    double worst = 0.0, worstAt = 0.0;
    P_visitNavigation(mission, path, from,
                      [&](const Storage_Qdf_Vorna::CQdfVornaNavigationPacketV2& packet, double t,
                          const Engine_Sample::_S_truth& truth)
                      {
                          const double ratio = t < until ? ratioOf(packet, truth) : 0.0;
                          if (ratio > worst)
                          {
                              worst = ratio;
                              worstAt = t;
                          }
                      });
    return {worst, worstAt};
}

_S_passErrors F_passErrors(const Engine_Sample::_S_missionSettings& mission, const std::string& path,
                           double from)
{
    _S_passErrors errors;
    double squares = 0.0;
    int epochs = 0;
    P_visitNavigation(mission, path, from,
                      [&](const Storage_Qdf_Vorna::CQdfVornaNavigationPacketV2& packet, double,
                          const Engine_Sample::_S_truth& truth)
                      {
                          float north = 0.0F, east = 0.0F;
                          ASSERT_TRUE(packet.F_get<"speedNorth">(north) && packet.F_get<"speedEast">(east));
                          const double error = F_horizontalError(packet, truth);
                          squares += error * error;
                          ++epochs;
                          errors.largest = std::max(errors.largest, error);
                          errors.speed =
                              std::max(errors.speed, std::fabs(std::hypot(north, east) -
                                                               std::hypot(truth.north, truth.east)));
                      });
    EXPECT_GT(epochs, 0) << path;
    errors.rms = epochs > 0 ? std::sqrt(squares / epochs) : 0.0;
    return errors;
}

// Writes the mission into the folder, its job with the algorithm given, and runs the engine program on
// it: its output lines.
void P_runMission(const Engine_Sample::_S_missionSettings& mission, Engine_Test::CTemporaryFolder& folder,
                  const std::string& algorithm, std::vector<std::string>& messages)
{
    ASSERT_EQ(Engine_Sample::F_writeSampleMission(mission, folder.F_folder()), "");
    if (algorithm != "optimized")
    {
        std::string job = Engine_Test::F_readText(folder.F_path("job.xml"));
        Engine_Test::P_replace(job, R"(algorithm="optimized")", "algorithm=\"" + algorithm + "\"");
        std::ofstream(folder.F_path("job.xml")) << job;
    }
    Process_Test::CChild child({PELKOR_INS_PROGRAM, folder.F_path("job.xml")});
    std::string output, error;
    ASSERT_EQ(child.F_finish(output, error, std::chrono::minutes(10)), 0) << output << error;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        messages.push_back(line);
}

} // namespace

TEST(SparseFixes, EachPassHoldsItsCourseAndItsSpeedBetweenFixes)
{
    struct _S_limits
    {
        double rms, largest, speed; // m, m, m/s
    };
    struct _S_case
    {
        const char* name;
        bool tactical, land;
        double restSeconds, motionSeconds, fixInterval;
        std::vector<Engine_Sample::_S_outage> outages;
        _S_limits forward, backward;
        // The errors are taken from the end of the rest, or from this time when later.
        double errorsFrom = 0.0;
    };
    // Limits from the runs' figures (RMS / largest / largest speed error, forward then backward), with in
    // brackets those of the filter that pulled the speed of the land vehicle's pitching body towards zero
    // and decided its heading hypotheses on two fixes a minute apart, then of the one that estimated no
    // IMU bias and started the backward pass with a speed of 10 m/s SD, then of the one whose backward pass
    // left its first fix unused and started with a level of 2° SD, then of the forward pass that navigated
    // its start on the heading hypotheses instead of starting again with the heading they chose.
    const _S_case cases[] = {
        // 0.065 / 0.32 / 0.006, 0.048 / 0.14 / 0.006 (0.32 / 2.09, 37 / 124, the speed 6 m/s off; 0.36
        // / 2.00;
        // 0.17 / 0.60; 0.32 / 2.09 / 0.020, 0.047 / 0.13).
        {"land, navigation grade, fixes every 30 s",
         false,
         true,
         120.0,
         240.0,
         30.0,
         {},
         {0.15, 0.6, 0.02},
         {0.07, 0.2, 0.01}},
        // 1.41 / 7.08 / 0.14, 0.39 / 1.19 / 0.054 (8.2 / 23, 48 / 169; 2.93 / 11.1, 4.02 / 30.0; 1.02
        // / 3.34).
        {"land, tactical grade, fixes every 30 s",
         true,
         true,
         300.0,
         180.0,
         30.0,
         {},
         {2.0, 9.0, 0.3},
         {0.5, 1.6, 0.08}},
        // 1.17 / 6.73 / 0.12, 0.11 / 0.41 / 0.056 (1.14 / 5.0, 11 / 59; 1.09 / 5.0, 0.60 / 4.67; 0.16 /
        // 0.82).
        {"land, tactical grade, fixes every 10 s",
         true,
         true,
         300.0,
         180.0,
         10.0,
         {},
         {1.5, 7.5, 0.3},
         {0.15, 0.6, 0.08}},
        // 0.067 / 0.26 / 0.007, 0.088 / 0.18 / 0.005 (9.5 / 38, 0.32 / 0.83; 0.18 / 0.52; 1.80 / 15.0 / 0.53,
        // 0.25 / 0.62): the hypotheses' forward pass swung its heading by 45° on the fifth fix, five fixes
        // after the start of a vessel whose rest no sensor tells, and kept a level 0.05° off for the minute
        // to
        // the next. The backward pass that left its first fix unused retraced the forward pass's last minute
        // up to the fix before, which the forward pass had weighed.
        {"sea, navigation grade, fixes every 60 s",
         false,
         false,
         300.0,
         300.0,
         60.0,
         {},
         {0.5, 2.0, 0.05},
         {0.15, 0.4, 0.02}},
        // A backward pass that starts without fixes: 0.022 / 0.079 / 0.003, 0.045 / 0.15 / 0.006 (68 / 206;
        // 0.82 / 5.3; 0.45 / 1.95).
        {"land, navigation grade, a fix a second, none in the last minute",
         false,
         true,
         120.0,
         240.0,
         1.0,
         {{300.0, 60.0}},
         {0.05, 0.2, 0.05},
         {0.07, 0.25, 0.02}},
        // The first fix 90 s into the motion: the start position that the alignment takes from it is
        // 700 m from where the vehicle stood. Errors from the fix after it: 0.097 / 0.26, 0.13 / 0.27 (19.8
        // / 40.8, 6.8 / 40.7: the start position taken to 50 m, and the correct fixes rejected).
        {"land, navigation grade, fixes every 30 s, the first 90 s into the motion",
         false,
         true,
         120.0,
         240.0,
         30.0,
         {{0.0, 200.0}},
         {0.15, 0.5, 0.02},
         {0.2, 0.5, 0.02},
         250.0},
        // At sea, where no ZUPT holds the vessel's rest: the alignment holds it by the relative-speed ZUPT
        // it forces on a vessel its navigation holds still. 1.09 / 3.41, 0.12 / 0.25 (114 / 243, 83 / 243:
        // the hypotheses ran unaided until the first fix and chose 37.25 deg for 45).
        {"sea, navigation grade, fixes every 30 s, the first 90 s into the motion",
         false,
         false,
         120.0,
         240.0,
         30.0,
         {{0.0, 200.0}},
         {1.6, 5.0, 0.3},
         {0.2, 0.5, 0.05},
         250.0},
        // A fix a second: 0.012 / 0.032 / 0.002, 0.016 / 0.053 / 0.016 (0.023 / 0.187 / 0.027; 0.029 / 0.136
        // /
        // 0.032).
        {"sea, navigation grade, a fix a second",
         false,
         false,
         120.0,
         180.0,
         1.0,
         {},
         {0.03, 0.08, 0.01},
         {0.03, 0.1, 0.03}},
    };
    for (const _S_case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Engine_Sample::_S_missionSettings mission =
            c.tactical ? Engine_Sample::F_tacticalSettings() : Engine_Sample::_S_missionSettings{};
        mission.land = c.land;
        mission.restSeconds = c.restSeconds;
        mission.motionSeconds = c.motionSeconds;
        mission.gnssRate = 1.0 / c.fixInterval;
        mission.outages = c.outages;
        Engine_Test::CTemporaryFolder folder;
        std::vector<std::string> messages;
        ASSERT_NO_FATAL_FAILURE(P_runMission(mission, folder, "optimized", messages));
        for (const bool backward : {false, true})
        {
            const std::string pass = backward ? "backward pass" : "forward pass";
            SCOPED_TRACE(pass);
            const _S_limits& limits = backward ? c.backward : c.forward;
            const _S_passErrors errors = F_passErrors(
                mission, folder.F_path(backward ? "result-bw.qdf" : "result-fw.qdf"), c.errorsFrom);
            std::printf("%s, %s: horizontal RMS %.3f m, largest %.3f m, largest speed error %.3f m/s\n",
                        c.name, pass.c_str(), errors.rms, errors.largest, errors.speed);
            EXPECT_LT(errors.rms, limits.rms);
            EXPECT_LT(errors.largest, limits.largest);
            EXPECT_LT(errors.speed, limits.speed);
            // No correct fix is refused for a speed or a heading the filter took wrongly.
            Engine_Test::_S_measurementCounts counts;
            ASSERT_TRUE(Engine_Test::F_findMeasurementCounts(messages, "gps 'GNSS'", pass, counts))
                << ::testing::PrintToString(messages);
            if (!c.tactical)
            {
                EXPECT_EQ(counts.rejected, 0u);
            }
        }
        // The fixes told the heading hypotheses apart: the run does not say it kept the gyrocompass's.
        for (const std::string& message : messages)
            EXPECT_EQ(message.find("could not tell its heading hypotheses apart"), std::string::npos)
                << message;
    }
}

TEST(SparseFixes, EveryPacketAroundTheFixesAfterAGapLiesWithinItsDeviations)
{
    // Two minutes without fixes, then a fix a second again: the packet of each pass at the instant of a
    // fix, whose deviations already hold that fix, carries the position the fix corrected (the one
    // before it was 9.7 times its deviation off forwards, 10.2 times backwards); the smoothed one too.
    // The basic algorithm fades each correction in over the Kalman period: its packets meanwhile carry
    // a position short of the correction, which their deviations cover (the one at the first fix after
    // the gap was 9.0 times its deviation off). The gyrocompass algorithm writes the fix of its last
    // Kalman cycle, repeated through the gap, whose distance from the navigated position its deviations
    // take in (they were those of the navigated position: 2 664 times off); its rest lasts the 300 Kalman
    // cycles after which it takes the fixes as its reference.
    // The gyrocompass algorithm also writes the speed of its reference, zero through the gap while the
    // vehicle moves: its speed deviations take in how far it lies from the navigated speed (they were
    // those of the navigated speed, some mm/s: 4 000 times off after the gap).
    struct _S_case
    {
        const char* algorithm;
        std::vector<const char*> files;
        double restSeconds = 120.0;
        bool speeds = false;
    };
    const _S_case cases[] = {{"optimized", {"result-fw.qdf", "result-bw.qdf", "result.qdf"}},
                             {"basic", {"result.qdf"}},
                             {"gyrocompass", {"result.qdf"}, 300.0, true}};
    for (const _S_case& c : cases)
    {
        SCOPED_TRACE(c.algorithm);
        Engine_Sample::_S_missionSettings mission;
        mission.land = true;
        mission.restSeconds = c.restSeconds;
        mission.motionSeconds = 240.0;
        mission.outages = {{c.restSeconds + 60.0, 120.0}};
        Engine_Test::CTemporaryFolder folder;
        std::vector<std::string> messages;
        ASSERT_NO_FATAL_FAILURE(P_runMission(mission, folder, c.algorithm, messages));
        for (const char* file : c.files)
        {
            SCOPED_TRACE(file);
            double worst = 0.0, worstAt = 0.0, worstSpeed = 0.0, worstSpeedAt = 0.0;
            P_visitNavigation(
                mission, folder.F_path(file), 0.0,
                [&](const Storage_Qdf_Vorna::CQdfVornaNavigationPacketV2& packet, double t,
                    const Engine_Sample::_S_truth& truth)
                {
                    float northSd = 0.0F, eastSd = 0.0F, north = 0.0F, east = 0.0F, northSpeedSd = 0.0F,
                          eastSpeedSd = 0.0F;
                    ASSERT_TRUE(packet.F_get<"northingSd">(northSd) && packet.F_get<"eastingSd">(eastSd) &&
                                packet.F_get<"speedNorth">(north) && packet.F_get<"speedEast">(east) &&
                                packet.F_get<"speedNorthSd">(northSpeedSd) &&
                                packet.F_get<"speedEastSd">(eastSpeedSd));
                    // A centimetre of floor: the smoothed deviations reach a few millimetres.
                    const double ratio =
                        F_horizontalError(packet, truth) / (std::hypot(northSd, eastSd) + 0.01);
                    if (ratio > worst)
                    {
                        worst = ratio;
                        worstAt = t;
                    }
                    // A millimetre a second of floor for the speeds.
                    const double speedRatio = std::hypot(north - truth.north, east - truth.east) /
                                              (std::hypot(northSpeedSd, eastSpeedSd) + 0.001);
                    if (speedRatio > worstSpeed)
                    {
                        worstSpeed = speedRatio;
                        worstSpeedAt = t;
                    }
                });
            EXPECT_LT(worst, 5.0) << "at " << worstAt << " s";
            if (c.speeds)
            {
                EXPECT_LT(worstSpeed, 5.0) << "at " << worstSpeedAt << " s";
            }
        }
    }
}

TEST(SparseFixes, TheSmoothedSolutionFollowsTheBetterPassAfterALateFirstFix)
{
    // A tactical-grade land vehicle whose first fix comes minutes into the motion. Right after it the
    // forward pass knows its position along one axis to a few decimetres and is a metre off there; the
    // merge that weighed each Kalman cycle's samples by the covariances of its start followed it (before:
    // 11 times the smoothed deviation off at 451.9 s, first fix at 420 s; 2.6 m off at 635 s, first fix at
    // 600 s; 22.5 times off at 602 s on the 25-minute mission with a fix a second).
    struct _S_case
    {
        const char* name;
        double firstFix, fixInterval, motionSeconds;
    };
    const _S_case cases[] = {{"first fix at 420 s, fixes every 30 s", 420.0, 30.0, 480.0},
                             {"first fix at 600 s, fixes every 30 s", 600.0, 30.0, 480.0},
                             {"first fix at 600 s, a fix a second", 600.0, 1.0, 1500.0},
                             {"first fix at 1200 s, fixes every 10 s", 1200.0, 10.0, 1500.0},
                             {"first fix at 1500 s, a fix a second", 1500.0, 1.0, 1500.0},
                             {"first fix at 1500 s, fixes every 30 s", 1500.0, 30.0, 1500.0}};
    for (const _S_case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Engine_Sample::_S_missionSettings mission = Engine_Sample::F_tacticalSettings();
        mission.land = true;
        mission.motionSeconds = c.motionSeconds;
        mission.gnssRate = 1.0 / c.fixInterval;
        mission.outages = {{0.0, c.firstFix}};
        Engine_Test::CTemporaryFolder folder;
        std::vector<std::string> messages;
        ASSERT_NO_FATAL_FAILURE(P_runMission(mission, folder, "optimized", messages));
        // A first fix after a long coast (73 km off at 1 500 s) left the forward pass hundreds of metres
        // off with a covariance that refused the next 6 fixes (2 of 11 taken).
        Engine_Test::_S_measurementCounts counts;
        ASSERT_TRUE(Engine_Test::F_findMeasurementCounts(messages, "gps 'GNSS'", "forward pass", counts));
        EXPECT_EQ(counts.rejected, 0u);
        double rms[3] = {};
        const char* const files[] = {"result-fw.qdf", "result-bw.qdf", "result.qdf"};
        for (int pass = 0; pass < 3; ++pass)
        {
            double squares = 0.0, worst = 0.0, worstAt = 0.0;
            int epochs = 0;
            P_visitNavigation(mission, folder.F_path(files[pass]), c.firstFix,
                              [&](const Storage_Qdf_Vorna::CQdfVornaNavigationPacketV2& packet, double t,
                                  const Engine_Sample::_S_truth& truth)
                              {
                                  const double error = F_horizontalError(packet, truth);
                                  squares += error * error;
                                  ++epochs;
                                  const double ratio = F_horizontalRatio(packet, truth);
                                  if (ratio > worst)
                                  {
                                      worst = ratio;
                                      worstAt = t;
                                  }
                              });
            ASSERT_GT(epochs, 0);
            rms[pass] = std::sqrt(squares / epochs);
            std::printf(
                "%s, %s: horizontal RMS %.4f m after the first fix, worst %.2f deviations at %.1f s\n",
                c.name, files[pass], rms[pass], worst, worstAt);
            // The smoothed solution lies within its deviations after the fix (at most 3.1 of them).
            if (pass == 2)
            {
                EXPECT_LT(worst, 5.0) << "at " << worstAt << " s";
            }
        }
        EXPECT_LE(rms[2], std::min(rms[0], rms[1]));
        // Before the first fix the backward pass coasts back within metres of the truth and the forward
        // pass is kilometres off with a heading degrees off. Their linear combination, which the forward
        // covariance let pass, lay 17 times its deviation off at 648 s (first fix at 1 500 s).
        const auto [worstBefore, worstBeforeAt] =
            F_worstRatio(mission, folder.F_path("result.qdf"), 0.0, c.firstFix, F_horizontalRatio);
        std::printf("%s, result.qdf: worst %.2f deviations before the first fix, at %.1f s\n", c.name,
                    worstBefore, worstBeforeAt);
        EXPECT_LT(worstBefore, 10.0) << "at " << worstBeforeAt << " s";
        // There the forward pass knows nothing of the position (tens of kilometres off, with a deviation
        // of tens of kilometres): the smoothed solution is the backward pass's. Through the forward
        // pass's azimuth offset and vertical channel it lay 10.3 to 12.5 m RMS off, the backward pass
        // 6.1 to 7.0 m (first fix at 1 500 s).
        double rmsBefore[3] = {};
        for (int pass = 1; pass < 3; ++pass)
        {
            double squares = 0.0;
            int epochs = 0;
            P_visitNavigation(mission, folder.F_path(files[pass]), 0.0,
                              [&](const Storage_Qdf_Vorna::CQdfVornaNavigationPacketV2& packet, double t,
                                  const Engine_Sample::_S_truth& truth)
                              {
                                  if (t >= c.firstFix)
                                      return;
                                  const double error = F_horizontalError(packet, truth);
                                  squares += error * error;
                                  ++epochs;
                              });
            ASSERT_GT(epochs, 0);
            rmsBefore[pass] = std::sqrt(squares / epochs);
        }
        std::printf("%s: horizontal RMS before the first fix, backward %.3f m, smoothed %.3f m\n", c.name,
                    rmsBefore[1], rmsBefore[2]);
        EXPECT_LE(rmsBefore[2], 1.2 * rmsBefore[1]);
    }
}

TEST(SparseFixes, TheGyrocompassTakesTheFixesOfAMovingVesselAMinuteApart)
{
    // Its reference selection decorrelates the fixes while no speed reference comes; a decorrelated fix
    // is still weighed at its own time (taken a Kalman period early, the moving vessel's correct fixes
    // lay 9 m off: 4 were refused and the heading went 0.24 deg off).
    Engine_Sample::_S_missionSettings mission;
    mission.restSeconds = 300.0;
    mission.motionSeconds = 360.0;
    mission.gnssRate = 1.0 / 60.0;
    Engine_Test::CTemporaryFolder folder;
    std::vector<std::string> messages;
    ASSERT_NO_FATAL_FAILURE(P_runMission(mission, folder, "gyrocompass", messages));
    Engine_Test::_S_measurementCounts counts;
    ASSERT_TRUE(Engine_Test::F_findMeasurementCounts(messages, "gps 'GNSS'", "forward pass", counts))
        << ::testing::PrintToString(messages);
    EXPECT_EQ(counts.rejected, 0u);
    double worst = 0.0;
    P_visitNavigation(mission, folder.F_path("result.qdf"), 0.0,
                      [&](const Storage_Qdf_Vorna::CQdfVornaNavigationPacketV2& packet, double,
                          const Engine_Sample::_S_truth& truth)
                      {
                          float heading = 0.0F;
                          ASSERT_TRUE(packet.F_get<"heading">(heading));
                          worst = std::max(worst, std::fabs(std::remainder(heading - truth.heading, 360.0)));
                      });
    EXPECT_LT(worst, 0.1);
}

TEST(SparseFixes, WaitingForAPositionStartsTheNavigationWithIt)
{
    // The user gives the start position (5 m), the first fix comes 120 s into the motion: the position
    // found there replaces the user's and the navigation starts at its time. Before, the forward pass
    // started at the first IMU record from the position found later (at 420 s into a sea mission, 562 m
    // off with a deviation of 5 m, and 132 of 168 correct fixes rejected). Started there, the filter's
    // error state reached 8 m before it was folded into the solution, and its first-order terms put the
    // solution 0.2 m off with a deviation of 4 cm: 2 correct fixes were refused.
    struct _S_case
    {
        double restSeconds, motionSeconds, firstFix;
    };
    for (const _S_case& c : {_S_case{120.0, 300.0, 240.0}, _S_case{300.0, 300.0, 420.0}})
    {
        SCOPED_TRACE(c.firstFix);
        Engine_Sample::_S_missionSettings mission =
            Engine_Sample::F_shortSettings(c.restSeconds, c.motionSeconds);
        const double firstFix = c.firstFix;
        mission.outages = {{0.0, firstFix}};
        Engine_Test::CTemporaryFolder folder;
        ASSERT_EQ(Engine_Sample::F_writeSampleMission(mission, folder.F_folder()), "");
        std::string job = Engine_Test::F_readText(folder.F_path("job.xml"));
        Engine_Test::P_replace(job, R"(<insProcessing algorithm="optimized")",
                               R"(<insProcessing algorithm="optimized" startingMode="waitForPosition")");
        Engine_Test::P_replace(job, R"(<position mode="automatic"/>)",
                               R"(<position mode="user-defined" horizontalAccuracy="5" verticalAccuracy="5">)"
                               "<latitude>47.5</latitude><longitude>-3.25</longitude><altitude>12</altitude>"
                               "</position>");
        std::ofstream(folder.F_path("job.xml")) << job;
        Process_Test::CChild child({PELKOR_INS_PROGRAM, folder.F_path("job.xml")});
        std::string output, error;
        ASSERT_EQ(child.F_finish(output, error, std::chrono::minutes(10)), 0) << output << error;
        std::vector<std::string> messages;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);)
            messages.push_back(line);

        Engine_Test::_S_measurementCounts counts;
        ASSERT_TRUE(Engine_Test::F_findMeasurementCounts(messages, "gps 'GNSS'", "forward pass", counts))
            << output;
        EXPECT_EQ(counts.rejected, 0u);
        EXPECT_GE(counts.taken + 2, counts.offered);
        // Measured: the first packet 0.1 s after the fix, the worst 3.0 and 3.5 times its deviation off.
        double first = 1e9;
        P_visitNavigation(mission, folder.F_path("result-fw.qdf"), 0.0,
                          [&](const Storage_Qdf_Vorna::CQdfVornaNavigationPacketV2&, double t,
                              const Engine_Sample::_S_truth&) { first = std::min(first, t); });
        const auto [worst, worstAt] =
            F_worstRatio(mission, folder.F_path("result-fw.qdf"), 0.0,
                         std::numeric_limits<double>::infinity(), F_horizontalRatio);
        EXPECT_GE(first, firstFix);
        EXPECT_LT(first, firstFix + 1.0);
        EXPECT_LT(worst, 6.0) << "at " << worstAt << " s";
        // Where the passes disagreed the merge took the one that knew the position a few per cent better
        // and the heading 30 times worse: the smoothed heading went 0.2 deg off with an SD of 0.010 to
        // 0.016 deg (12 to 22 times) at 493 to 494 s. Measured: 0.2 and 1.3 times.
        const auto [worstHeading, worstHeadingAt] = F_worstRatio(
            mission, folder.F_path("result.qdf"), 0.0, std::numeric_limits<double>::infinity(),
            [](const Storage_Qdf_Vorna::CQdfVornaNavigationPacketV2& packet,
               const Engine_Sample::_S_truth& truth)
            {
                float heading = 0.0F, headingSd = 0.0F;
                EXPECT_TRUE(packet.F_get<"heading">(heading) && packet.F_get<"headingSd">(headingSd));
                return std::fabs(std::remainder(heading - truth.heading, 360.0)) / headingSd;
            });
        EXPECT_LT(worstHeading, 5.0) << "at " << worstHeadingAt << " s";
    }
}
