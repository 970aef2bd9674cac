// Whole runs of the engine program, through the real filter library, over sample missions that carry a
// DVL, an EM log, an odometer or a depth sensor besides their GNSS, each with the lever arm,
// misalignment and scale factor of its installation in the job. Each pass's horizontal errors over the
// motion and inside the GNSS outage are taken against the truth, with the measurements offered, taken
// and rejected; a job that gives a sensor a wrong installation must do worse.
#include "engine/tests/engine_test_support.h"
#include "engine/tests/result_packets.h"
#include "engine/tests/sample/sample_aiding_sensors.h"
#include "engine/tests/sample/sample_mission.h"
#include "foundation/tests/process_test_support.h"
#include "qdf/qdf_vorna_packets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace
{

struct _S_errors
{
    double rms = 0.0, largest = 0.0;             // m, horizontally, over the motion
    double rmsInside = 0.0, largestInside = 0.0; // m, inside the outage
    double verticalRms = 0.0;                    // m, over the motion
};

// A pass file's navigation against the truth, from the start of the motion.
_S_errors F_errors(const Engine_Sample::_S_missionSettings& mission, const std::string& path)
{
    _S_errors errors;
    double squares = 0.0, squaresInside = 0.0, vertical = 0.0;
    int epochs = 0, inside = 0;
    Engine_Test::F_visitChannelPackets<Storage_Qdf_Vorna::CQdfVornaNavigationPacketV2>(
        path, "demo-nav",
        [&](const Storage_Qdf_Vorna::CQdfVornaNavigationPacketV2& packet)
        {
            Tools_DateTime::CDateTimeSpan date;
            double latitude = 0.0, longitude = 0.0;
            float height = 0.0F;
            ASSERT_TRUE(packet.F_getDate(date) && packet.F_get<"latitude">(latitude) &&
                        packet.F_get<"longitude">(longitude) && packet.F_get<"ellipsoidHeight">(height));
            const double t = static_cast<double>(date.F_getTicks()) / 1.0e7;
            if (t < mission.restSeconds)
                return;
            const Engine_Sample::_S_truth truth = Engine_Sample::F_truthAt(mission, t);
            const double error = Engine_Sample::F_horizontalError(truth, latitude, longitude);
            squares += error * error;
            vertical += (height - truth.height) * (height - truth.height);
            ++epochs;
            errors.largest = std::max(errors.largest, error);
            if (Engine_Sample::F_inGnssOutage(mission, t))
            {
                squaresInside += error * error;
                ++inside;
                errors.largestInside = std::max(errors.largestInside, error);
            }
        });
    EXPECT_GT(epochs, 0) << path;
    errors.rms = epochs > 0 ? std::sqrt(squares / epochs) : 0.0;
    errors.verticalRms = epochs > 0 ? std::sqrt(vertical / epochs) : 0.0;
    errors.rmsInside = inside > 0 ? std::sqrt(squaresInside / inside) : 0.0;
    return errors;
}

struct _S_run
{
    _S_errors passes[3]; // forward, backward, smoothed
    std::vector<std::string> messages;
};

const char* const c_passFiles[] = {"result-fw.qdf", "result-bw.qdf", "result.qdf"};
const char* const c_passNames[] = {"forward", "backward", "smoothed"};

// Writes the mission, lets the test change its job, runs the program on it and reads each pass's errors;
// then lets the test look at the run's folder.
_S_run F_run(const Engine_Sample::_S_missionSettings& mission, const std::string& name,
             const std::function<void(std::string&)>& changeJob = nullptr,
             const std::function<void(const Engine_Test::CTemporaryFolder&)>& inspect = nullptr,
             int exitCode = 0)
{
    _S_run run;
    Engine_Test::CTemporaryFolder folder;
    EXPECT_EQ(Engine_Sample::F_writeSampleMission(mission, folder.F_folder()), "");
    if (changeJob)
    {
        std::string job = Engine_Test::F_readText(folder.F_path("job.xml"));
        changeJob(job);
        std::ofstream(folder.F_path("job.xml"), std::ios::trunc) << job;
    }
    Process_Test::CChild child({PELKOR_INS_PROGRAM, folder.F_path("job.xml")});
    std::string output, error;
    EXPECT_EQ(child.F_finish(output, error, std::chrono::minutes(10)), exitCode) << output << error;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        run.messages.push_back(line);
    for (int pass = 0; pass < 3; ++pass)
    {
        run.passes[pass] = F_errors(mission, folder.F_path(c_passFiles[pass]));
        const _S_errors& e = run.passes[pass];
        std::printf(
            "%s, %s: horizontal RMS %.3f m, largest %.3f m; inside the outage %.3f m, largest %.3f m; "
            "vertical RMS %.3f m\n",
            name.c_str(), c_passNames[pass], e.rms, e.largest, e.rmsInside, e.largestInside, e.verticalRms);
    }
    if (inspect)
        inspect(folder);
    return run;
}

Engine_Test::_S_measurementCounts F_counts(const _S_run& run, const std::string& sensor, const char* pass)
{
    Engine_Test::_S_measurementCounts counts;
    EXPECT_TRUE(Engine_Test::F_findMeasurementCounts(run.messages, sensor, pass, counts))
        << sensor << ", " << pass << ": " << ::testing::PrintToString(run.messages);
    std::printf("%s, %s: %u offered, %u taken, %u rejected, %u not used\n", sensor.c_str(), pass,
                counts.offered, counts.taken, counts.rejected, counts.notUsed);
    return counts;
}

// A sea mission cut short: two minutes at rest, six of motion with a two-minute outage in its middle.
Engine_Sample::_S_missionSettings F_seaMission(std::vector<std::string> sensors)
{
    Engine_Sample::_S_missionSettings mission = Engine_Sample::F_shortSettings(120.0, 360.0);
    mission.outages = {{300.0, 120.0}};
    mission.sensors = std::move(sensors);
    return mission;
}

} // namespace

// Each sensor at sea, 1 Hz fixes and a two-minute outage: the sensor's measurements are taken while the
// vessel moves and bridge the outage.
TEST(AidingSensorMissions, EachSpeedSensorIsTakenAndBridgesTheOutage)
{
    struct _S_case
    {
        const char* sensor;
        std::string label;                    // the sensor's name in the run's counts
        double forwardInside, smoothedInside; // m, the largest error inside the outage
    };
    // Measured (forward / smoothed): DVL 0.038 / 0.013 m, water track 0.35 / 0.014 m, EM log 0.33 / 0.014 m;
    // before the speed sensors' installation reached the filter, the DVL's forward pass rejected most of
    // its measurements and its backward pass nearly all.
    const _S_case cases[] = {
        {"dvl", "dvl bottom-track 'DVL-bt-1'", 0.15, 0.05},
        {"water-track", "dvl water-track 'DVL-wt-1'", 0.7, 0.05},
        {"emlog", "em log 'EMLOG'", 0.7, 0.05},
    };
    const _S_run none = F_run(F_seaMission({}), "no sensor");
    for (const _S_case& c : cases)
    {
        SCOPED_TRACE(c.sensor);
        const _S_run run = F_run(F_seaMission({c.sensor}), c.sensor);
        EXPECT_LT(run.passes[0].largestInside, c.forwardInside);
        EXPECT_LT(run.passes[2].largestInside, c.smoothedInside);
        // The DVL holds the forward pass; a speed through the water tells little more than the IMU in two
        // minutes, the water current being estimated at sea (without a sensor 0.336 m), and must not
        // make it worse.
        EXPECT_LT(run.passes[0].largestInside,
                  (c.sensor == std::string("dvl") ? 0.3 : 1.05) * none.passes[0].largestInside);
        for (const char* pass : {"forward pass", "backward pass"})
        {
            const Engine_Test::_S_measurementCounts counts = F_counts(run, c.label, pass);
            EXPECT_EQ(counts.rejected, 0u);
            EXPECT_GE(counts.taken + 2, counts.offered);
        }
    }
}

// The job's installation is the one the filter uses: a DVL given no misalignment, or a scale factor
// 2 % off, does worse than the one given its own; an EM log given a wrong scale factor does worse than
// the one given its own. The filter rejects most of the wrongly installed DVL's measurements, so those
// runs do not end as sound ones (exit code 4).
TEST(AidingSensorMissions, TheJobsInstallationValuesAreUsed)
{
    const _S_run right = F_run(F_seaMission({"dvl"}), "dvl as installed");
    const _S_run unturned = F_run(
        F_seaMission({"dvl"}), "dvl given no misalignment",
        [](std::string& job)
        {
            Engine_Test::P_replace(job, "<misalignment heading=\"3\" roll=\"0.6\" pitch=\"-1.2\"/>",
                                   "<misalignment heading=\"0\" roll=\"0\" pitch=\"0\"/>");
        },
        nullptr, 4);
    const _S_run scaled = F_run(
        F_seaMission({"dvl"}), "dvl given a scale factor 2 % off",
        [](std::string& job)
        { Engine_Test::P_replace(job, "<scaleFactor>-0.00400000", "<scaleFactor>0.01600000"); },
        nullptr, 4);
    for (const _S_run* wrong : {&unturned, &scaled})
    {
        EXPECT_GT(wrong->passes[0].largestInside, 3.0 * right.passes[0].largestInside);
        EXPECT_GT(wrong->passes[2].rmsInside, 2.0 * right.passes[2].rmsInside);
    }
}

// A vehicle under water, GNSS only during the rest: the DVL and the depth sensor hold every pass.
TEST(AidingSensorMissions, ADvlAndADepthSensorHoldAVehicleWithoutGnss)
{
    Engine_Sample::_S_missionSettings mission = Engine_Sample::F_shortSettings(120.0, 480.0);
    mission.outages = {{120.0, 480.0}};
    mission.sensors = {"dvl", "depth"};
    const _S_run run = F_run(mission, "dvl and depth, no GNSS in the motion");
    // Measured: forward 0.135 m RMS, backward 0.65 m, smoothed 0.089 m; vertical 0.006 m.
    for (int pass = 0; pass < 3; ++pass)
    {
        SCOPED_TRACE(c_passNames[pass]);
        EXPECT_LT(run.passes[pass].rms, pass == 2 ? 0.5 : 1.0);
        EXPECT_LT(run.passes[pass].verticalRms, 0.1);
    }
    for (const char* pass : {"forward pass", "backward pass"})
    {
        EXPECT_EQ(F_counts(run, "dvl bottom-track 'DVL-bt-1'", pass).rejected, 0u);
        EXPECT_GT(F_counts(run, "depth sensor 'DEPTH'", pass).taken, 500u);
    }
}

// A vessel whose only aid is a depth sensor, after fixes during the rest or from a start the job gives:
// each pass navigates as it does without the sensor. The depth updates moved a position known to a
// kilometre through the vertical channel's tiny cross-covariances with it, by metres at each measurement
// (before: backward 121.6 m RMS against 7.4 m without the sensor, most depth measurements then rejected;
// from the given start, forward 20.9 km against 1.6 m).
TEST(AidingSensorMissions, ADepthSensorAloneLeavesTheHorizontalAsWithoutIt)
{
    struct _S_case
    {
        const char* name;
        bool givenStart;
        std::vector<Engine_Sample::_S_outage> outages;
    };
    const _S_case cases[] = {{"fixes during the rest only", false, {{120.0, 360.0}}},
                             {"a given start, no fixes", true, {{0.0, 480.0}}}};
    for (const _S_case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Engine_Sample::_S_missionSettings mission = Engine_Sample::F_shortSettings(120.0, 360.0);
        mission.startGivenInJob = c.givenStart;
        mission.outages = c.outages;
        const _S_run without = F_run(mission, std::string(c.name) + ", no depth sensor");
        mission.sensors = {"depth"};
        const _S_run with = F_run(mission, std::string(c.name) + ", the depth sensor");
        for (int pass = 0; pass < 3; ++pass)
        {
            SCOPED_TRACE(c_passNames[pass]);
            // Measured: within 0.3 % of the figures without the sensor.
            EXPECT_LE(with.passes[pass].rms, 1.02 * without.passes[pass].rms);
            EXPECT_LT(with.passes[pass].verticalRms, 0.1);
        }
        for (const char* pass : {"forward pass", "backward pass"})
            EXPECT_EQ(F_counts(with, "depth sensor 'DEPTH'", pass).rejected, 0u);
    }
}

// On land, tactical grade, an odometer in pulses with the car-model ZUPT as the GUI writes it (carModel
// and zuptAuto): the same results as mode="car-model", each pass through the outage better than with
// either aid alone, the smoothed solution better than with the ZUPT alone.
TEST(AidingSensorMissions, AnOdometerWithTheCarModelZuptAsTheGuiWritesItHoldsTheOutage)
{
    Engine_Sample::_S_missionSettings mission = Engine_Sample::F_tacticalSettings();
    mission.restSeconds = 300.0;
    mission.motionSeconds = 360.0;
    mission.outages = {{480.0, 120.0}};
    mission.sensors = {"dmi"};
    const auto zupt = [](const std::string& entry)
    {
        return [entry](std::string& job)
        { Engine_Test::P_replace(job, "  </insProcessing>", "    " + entry + "\n  </insProcessing>"); };
    };
    const _S_run settings =
        F_run(mission, "odometer, carModel on zuptAuto on", zupt("<zupt carModel=\"on\" zuptAuto=\"on\"/>"));
    const _S_run mode = F_run(mission, "odometer, mode car-model", zupt("<zupt mode=\"car-model\"/>"));
    const _S_run zuptAlone =
        F_run(mission, "car-model without the odometer",
              [&](std::string& job)
              {
                  zupt("<zupt carModel=\"on\" zuptAuto=\"on\"/>")(job);
                  Engine_Test::P_replace(job, "<dmi label=\"ODO\" location=\"vehicle\" enabled=\"yes\">",
                                         "<dmi label=\"ODO\" location=\"vehicle\" enabled=\"no\">");
              });
    const _S_run odometerAlone = F_run(mission, "odometer without a ZUPT", zupt("<zupt mode=\"none\"/>"));
    for (int pass = 0; pass < 3; ++pass)
    {
        SCOPED_TRACE(c_passNames[pass]);
        EXPECT_EQ(settings.passes[pass].rms, mode.passes[pass].rms);
        EXPECT_EQ(settings.passes[pass].largestInside, mode.passes[pass].largestInside);
    }
    // Measured inside the outage, largest (forward / backward / smoothed): both 0.288 / 0.341 / 0.140 m,
    // the ZUPT alone 9.81 / 3.78 / 0.239 m, the odometer alone 1.80 / 4.31 / 0.126 m. Before, the two
    // formed one velocity vector whose noise of 1 % of the speed replaced the odometer's own: both
    // 0.225 / 0.278 / 0.260 m, the smoothed solution worse than the ZUPT's alone. On this short mission
    // the smoothed solution of both stays within 2 cm of the odometer's alone; each pass is several
    // times better than with either aid.
    for (const char* pass : {"forward pass", "backward pass"})
    {
        const Engine_Test::_S_measurementCounts counts = F_counts(settings, "dmi 'ODO'", pass);
        EXPECT_EQ(counts.rejected, 0u);
        EXPECT_GT(counts.taken, counts.offered * 9 / 10);
    }
    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE(c_passNames[pass]);
        EXPECT_LT(settings.passes[pass].largestInside, 0.5 * odometerAlone.passes[pass].largestInside);
        EXPECT_LT(settings.passes[pass].largestInside, 0.5 * zuptAlone.passes[pass].largestInside);
    }
    EXPECT_LT(settings.passes[2].largestInside, 0.5);
    EXPECT_LT(settings.passes[2].largestInside, zuptAlone.passes[2].largestInside);
}

// An odometer whose pulses stand for 1 % more metres than its job gives them, on land: a "fine" period
// once the filter's heading is known within 0.1 deg (from 420 s), and a "coarse" one from the start of
// the motion, each calibrate the odometer as the filter's displacement calibration does, its estimates
// on its calibration channel with their deviations, the scale factor within 3 of them of the data's
// where each pass ends its calibration (the period's end forward, its start backward). A "fine" period
// from the start of the motion waits for that heading all through it and gives no estimate: warned,
// exit code 4. "check" takes the fixes out for its period, as it asks, and the counts say so.
// Before, each period was left out with a warning (729) and the run ended with 0, the calibration
// channel empty.
TEST(AidingSensorMissions, TheOdometersCalibrationFindsItsScaleFactor)
{
    Engine_Sample::_S_missionSettings mission = Engine_Sample::F_tacticalSettings();
    mission.restSeconds = 300.0;
    mission.motionSeconds = 360.0;
    mission.outages = {{480.0, 120.0}};
    mission.sensors = {"dmi"};
    mission.dmiScaleError = 0.01;
    const double truth = Engine_Sample::F_dmiTrueScaleFactor(mission);
    const auto period = [](const std::string& mode, int from, int to)
    {
        return [=](std::string& job)
        {
            Engine_Test::P_replace(job, "  </insProcessing>",
                                   "    <calibDptSensor mode=\"" + mode + "\" from=\"" +
                                       std::to_string(from) + "\" to=\"" + std::to_string(to) +
                                       "\"/>\n  </insProcessing>");
        };
    };
    const struct
    {
        const char* mode;
        int from, to;
    } c_calibrations[] = {{"fine", 420, 660}, {"coarse", 300, 600}};
    for (const auto& calibration : c_calibrations)
    {
        SCOPED_TRACE(calibration.mode);
        const auto inspect = [&](const Engine_Test::CTemporaryFolder& folder)
        {
            for (const bool backward : {false, true})
            {
                SCOPED_TRACE(backward ? "backward" : "forward");
                // The pass's last packet with an estimate.
                double last = backward ? 1e9 : -1e9;
                float scale = 0.0F, scaleSd = 0.0F, heading = 0.0F, headingSd = 0.0F;
                const int packets = Engine_Test::F_visitChannelPackets<
                    Storage_Qdf_Vorna::CQdfVornaSpeedSensorCalibrationPacketV1>(
                    folder.F_path(backward ? "result-bw.qdf" : "result-fw.qdf"), "ODO-cal",
                    [&](const Storage_Qdf_Vorna::CQdfVornaSpeedSensorCalibrationPacketV1& packet)
                    {
                        Tools_DateTime::CDateTimeSpan date;
                        float sd = 0.0F;
                        ASSERT_TRUE(packet.F_getDate(date) && packet.F_get<"scaleFactorSd">(sd));
                        const double t = static_cast<double>(date.F_getTicks()) / 1.0e7;
                        if (!(sd > 0.0F) || !std::isfinite(sd) || t < calibration.from ||
                            t >= calibration.to || (backward ? t > last : t < last))
                            return;
                        last = t;
                        ASSERT_TRUE(packet.F_get<"scaleFactor">(scale) && packet.F_get<"heading">(heading) &&
                                    packet.F_get<"headingSd">(headingSd));
                        scaleSd = sd;
                    });
                ASSERT_GT(packets, 0);
                std::printf("%s, %s: scale factor %.7f (SD %.7f, data's %.7f), heading %.3f deg (SD %.3f, "
                            "true 1.5)\n",
                            calibration.mode, backward ? "backward" : "forward", scale, scaleSd, truth,
                            heading, headingSd);
                EXPECT_NEAR(last, backward ? calibration.from : calibration.to, 1.0);
                EXPECT_TRUE(std::isfinite(headingSd) && headingSd > 0.0F);
                EXPECT_LT(std::fabs(scale - truth), 3.0 * scaleSd);
                // The filter's refinement tells the data's scale factor from the job's; the displacements
                // alone do not, within their deviation.
                if (std::string(calibration.mode) == "fine")
                {
                    EXPECT_LT(scaleSd,
                              0.2 * std::fabs(truth - Engine_Sample::F_dmiInstallation().scaleFactor));
                }
            }
        };
        F_run(mission, std::string("odometer, ") + calibration.mode + " period",
              period(calibration.mode, calibration.from, calibration.to), inspect);
    }

    const _S_run notMade = F_run(mission, "odometer, fine period before the fine alignment",
                                 period("fine", 300, 600), nullptr, 4);
    const std::string warning =
        "warning : dmi 'ODO', forward pass: the calibration period from 300 s to 599.9 s "
        "('fine') gave no estimate of the sensor's scale factor and misalignment";
    EXPECT_NE(std::find_if(notMade.messages.begin(), notMade.messages.end(),
                           [&](const std::string& line) { return line.rfind(warning, 0) == 0; }),
              notMade.messages.end())
        << ::testing::PrintToString(notMade.messages);

    const _S_run without = F_run(mission, "odometer without a period");
    const _S_run check = F_run(mission, "odometer, check period", period("check", 300, 600));
    for (const char* pass : {"forward pass", "backward pass"})
    {
        SCOPED_TRACE(pass);
        // "check" does not change the odometer's counts. Each reset of the navigation emptied the history
        // from which an odometer measurement reads the second before it, and a pass without fixes resets
        // every few seconds: the forward pass lost 33 of its 660 measurements so, and on a half-hour
        // mission 77 without the period and 157 with a check period of 1 100 s.
        const Engine_Test::_S_measurementCounts checked = F_counts(check, "dmi 'ODO'", pass);
        const Engine_Test::_S_measurementCounts plain = F_counts(without, "dmi 'ODO'", pass);
        EXPECT_EQ(checked.taken, plain.taken);
        EXPECT_EQ(checked.notUsed, plain.notUsed);
        // The fixes of the check period, from 300 s to the outage at 480 s, are not used.
        EXPECT_LT(F_counts(without, "gps 'GNSS'", pass).notUsed, 5u);
        EXPECT_GE(F_counts(check, "gps 'GNSS'", pass).notUsed, 175u);
    }
}

// A "check" period of 1 100 s from the end of the rest, on a tactical land vehicle with an odometer: the
// forward pass coasts through it from its gyrocompass heading, 13 deg off and claimed to 4 deg (40 m RMS,
// 136 m at most, many times its deviation), the backward pass from the fixes of the motion after it (0.5
// m). Their combination, which the forward covariance let pass, was 3.0 m RMS off the truth.
TEST(AidingSensorMissions, ACheckPeriodLeavesTheSmoothedSolutionWithTheBetterPass)
{
    Engine_Sample::_S_missionSettings mission = Engine_Sample::F_tacticalSettings();
    mission.outages = {{900.0, 200.0}};
    mission.sensors = {"dmi"};
    const _S_run without = F_run(mission, "odometer, no period");
    const _S_run check = F_run(mission, "odometer, check period from 300 to 1400 s",
                               [](std::string& job)
                               {
                                   Engine_Test::P_replace(job, "  </insProcessing>",
                                                          "    <calibDptSensor mode=\"check\" from=\"300\" "
                                                          "to=\"1400\"/>\n  </insProcessing>");
                               });
    EXPECT_LE(check.passes[2].rms, 1.5 * check.passes[1].rms);
    const Engine_Test::_S_measurementCounts checked = F_counts(check, "dmi 'ODO'", "forward pass");
    const Engine_Test::_S_measurementCounts plain = F_counts(without, "dmi 'ODO'", "forward pass");
    EXPECT_EQ(checked.taken, plain.taken);
    EXPECT_EQ(checked.notUsed, plain.notUsed);
}

// A DVL whose job gives it no misalignment and no scale factor, calibrated "fine" over the motion of
// missions whose data were written with a heading misalignment of 3 deg, a pitch one of -1.2 deg and
// each scale factor of the table: where each pass ends its calibration (the period's end forward, its
// start backward) every estimate lies within two of its standard deviations of the truth, with
// deviations a calibration gives, and the DVL aids the navigation through most of the mission.
TEST(AidingSensorMissions, TheDvlCalibrationsDeviationsCoverTheInstallation)
{
    // The second period ends a minute before the mission: the sensor is still used after it.
    const struct
    {
        double trueScaleFactor;
        int end; // s, of the calibration period
    } c_cases[] = {{-0.004, 480}, {0.012, 420}};
    for (const auto& [trueScaleFactor, end] : c_cases)
    {
        SCOPED_TRACE(trueScaleFactor);
        Engine_Sample::_S_missionSettings mission = Engine_Sample::F_shortSettings(120.0, 360.0);
        mission.sensors = {"dvl"};
        mission.dvlScaleFactor = trueScaleFactor;
        Engine_Test::CTemporaryFolder folder;
        ASSERT_EQ(Engine_Sample::F_writeSampleMission(mission, folder.F_folder()), "");
        std::string job = Engine_Test::F_readText(folder.F_path("job.xml"));
        char scaleFactor[64];
        std::snprintf(scaleFactor, sizeof scaleFactor, "<scaleFactor>%.8f", trueScaleFactor);
        Engine_Test::P_replace(job, "<misalignment heading=\"3\" roll=\"0.6\" pitch=\"-1.2\"/>",
                               "<misalignment heading=\"0\" roll=\"0\" pitch=\"0\"/>");
        Engine_Test::P_replace(job, scaleFactor, "<scaleFactor>0.00000000");
        Engine_Test::P_replace(job, "  </insProcessing>",
                               "    <calibDptSensor from=\"120\" to=\"" + std::to_string(end) +
                                   "\" mode=\"fine\"/>\n  </insProcessing>");
        std::ofstream(folder.F_path("job.xml"), std::ios::trunc) << job;
        Process_Test::CChild child({PELKOR_INS_PROGRAM, folder.F_path("job.xml")});
        std::string output, error;
        ASSERT_EQ(child.F_finish(output, error, std::chrono::minutes(10)), 0) << output << error;
        _S_run run;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);)
            run.messages.push_back(line);

        const Engine_Sample::_S_speedSensorInstallation truth = Engine_Sample::F_dvlInstallation(mission);
        for (const bool backward : {false, true})
        {
            SCOPED_TRACE(backward ? "backward" : "forward");
            const Engine_Test::_S_measurementCounts counts =
                F_counts(run, "dvl bottom-track 'DVL-bt-1'", backward ? "backward pass" : "forward pass");
            EXPECT_GT(counts.taken, counts.offered * 3 / 4);
            EXPECT_LT(counts.rejected, 5u);
            // The estimates of the pass's last calibrating packet: a mode other than 0 tells an estimate.
            double last = backward ? 1e9 : -1e9;
            float scale = 0.0F, scaleSd = 0.0F, heading = 0.0F, headingSd = 0.0F, pitch = 0.0F,
                  pitchSd = 0.0F;
            const int packets = Engine_Test::F_visitChannelPackets<
                Storage_Qdf_Vorna::CQdfVornaSpeedSensorCalibrationPacketV1>(
                folder.F_path(backward ? "result-bw.qdf" : "result-fw.qdf"), "DVL-bt-1-cal",
                [&](const Storage_Qdf_Vorna::CQdfVornaSpeedSensorCalibrationPacketV1& packet)
                {
                    std::uint8_t status = 0;
                    Tools_DateTime::CDateTimeSpan date;
                    ASSERT_TRUE(packet.F_get<"status">(status) && packet.F_getDate(date));
                    const double t = static_cast<double>(date.F_getTicks()) / 1.0e7;
                    if ((status >> 3) == 0 || (backward ? t > last : t < last))
                        return;
                    last = t;
                    ASSERT_TRUE(packet.F_get<"scaleFactor">(scale) &&
                                packet.F_get<"scaleFactorSd">(scaleSd) && packet.F_get<"heading">(heading) &&
                                packet.F_get<"headingSd">(headingSd) && packet.F_get<"pitch">(pitch) &&
                                packet.F_get<"pitchSd">(pitchSd));
                });
            ASSERT_GT(packets, 0);
            EXPECT_NEAR(last, backward ? 120.0 : end, 1.0);
            std::printf("%s: scale factor %.5f (SD %.5f, true %.5f), heading %.3f deg (SD %.3f, true %.1f), "
                        "pitch %.3f deg (SD %.3f, true %.1f)\n",
                        backward ? "backward" : "forward", scale, scaleSd, truth.scaleFactor, heading,
                        headingSd, truth.misalignment[0], pitch, pitchSd, truth.misalignment[2]);
            // Measured: within 0.3 SD, with SDs of 0.0001 and 0.005 to 0.011 deg, in either pass.
            const double estimates[3][3] = {{scale, scaleSd, truth.scaleFactor},
                                            {heading, headingSd, truth.misalignment[0]},
                                            {pitch, pitchSd, truth.misalignment[2]}};
            const double largestSd[3] = {0.001, 0.05, 0.05};
            for (int k = 0; k < 3; ++k)
            {
                SCOPED_TRACE(k);
                EXPECT_GT(estimates[k][1], 0.0);
                EXPECT_LT(estimates[k][1], largestSd[k]);
                EXPECT_LT(std::fabs(estimates[k][0] - estimates[k][2]), 2.0 * estimates[k][1]);
            }
        }
    }
}

// One DVL giving both tracks, as one <dvl> element with both: one sensor of one label in the job, two
// sensors of the filter, each taken in every pass, and a navigation at least as good as the bottom
// track's alone.
TEST(AidingSensorMissions, ADvlWithBothTracksIsTakenOnBoth)
{
    const _S_run bottom = F_run(F_seaMission({"dvl"}), "dvl");
    const _S_run both = F_run(F_seaMission({"dvl", "water-track"}), "dvl, both tracks");
    // Measured, largest inside the outage (forward / smoothed): 0.033 / 0.014 m either way; before, the
    // job was refused ("Duplicated sensor label : DVL.").
    for (const int pass : {0, 2})
    {
        SCOPED_TRACE(c_passNames[pass]);
        EXPECT_LT(both.passes[pass].largestInside, 1.1 * bottom.passes[pass].largestInside + 0.005);
        EXPECT_LT(both.passes[pass].rms, 1.1 * bottom.passes[pass].rms + 0.005);
    }
    for (const char* sensor : {"dvl bottom-track 'DVL-bt-1'", "dvl water-track 'DVL-wt-1'"})
        for (const char* pass : {"forward pass", "backward pass"})
        {
            const Engine_Test::_S_measurementCounts counts = F_counts(both, sensor, pass);
            EXPECT_EQ(counts.rejected, 0u);
            EXPECT_GE(counts.taken + 2, counts.offered);
        }
    EXPECT_EQ(std::count_if(both.messages.begin(), both.messages.end(),
                            [](const std::string& line)
                            { return line.find("sensor label") != std::string::npos; }),
              0);
}

// Labels the engine's rule refuses, or that several sensors share, are made into labels it takes: the
// run says each replacement and every sensor is taken under its new label.
TEST(AidingSensorMissions, LabelsAreCleanedAndEverySensorTaken)
{
    const struct
    {
        const char* name;
        std::vector<std::pair<std::string, std::string>> labels; // in the job: as written, as written anew
        std::vector<std::string> replaced;                       // the run's messages
        std::vector<std::string> sensors;                        // as the counts name them
    } c_cases[] = {
        {"a long GPS label",
         {{"<gps label=\"GNSS\"", "<gps label=\"GNSSRECEIVER1\""}},
         {"sensor label 'GNSSRECEIVER1' has been replaced by 'GNSSRECE'"},
         {"gps 'GNSSRECE'", "dvl bottom-track 'DVL-bt-1'", "em log 'EMLOG'"}},
        {"a blank in a GPS label",
         {{"<gps label=\"GNSS\"", "<gps label=\"GPS 1\""}},
         {"sensor label 'GPS 1' has been replaced by 'GPS_1'"},
         {"gps 'GPS_1'"}},
        {"one label for three sensors",
         {{"<dvl label=\"DVL\"", "<dvl label=\"GNSS\""}, {"<emLog label=\"EMLOG\"", "<emLog label=\"GNSS\""}},
         {"sensor label 'GNSS' has been replaced by 'GNSS-2'",
          "sensor label 'GNSS' has been replaced by 'GNSS-3'"},
         {"gps 'GNSS'", "dvl bottom-track 'GNS-bt-1'", "em log 'GNSS-3'"}},
    };
    for (const auto& c : c_cases)
    {
        SCOPED_TRACE(c.name);
        const _S_run run = F_run(F_seaMission({"dvl", "emlog"}), c.name,
                                 [&](std::string& job)
                                 {
                                     for (const auto& [from, to] : c.labels)
                                         Engine_Test::P_replace(job, from, to);
                                 });
        for (const std::string& message : c.replaced)
            EXPECT_EQ(std::count_if(run.messages.begin(), run.messages.end(),
                                    [&](const std::string& line)
                                    { return line.find(message) != std::string::npos; }),
                      1)
                << message << ::testing::PrintToString(run.messages);
        for (const std::string& sensor : c.sensors)
        {
            const Engine_Test::_S_measurementCounts counts = F_counts(run, sensor, "forward pass");
            EXPECT_EQ(counts.rejected, 0u);
            EXPECT_GE(counts.taken + 2, counts.offered);
        }
    }
}

// A "coarse" period gives the displacement estimate alone. Its packets carried a heading deviation of
// 180 deg throughout, for a heading misalignment that the displacement estimate gives (3.04 deg against
// 3), and, while the displacements were still shorter than their own uncertainty, estimates of noise
// (a scale factor of 8.3) with deviations of 696 and 39 876 deg. Now: no estimate (NaN) until there
// is one, then each estimate with its deviation.
TEST(AidingSensorMissions, ACoarseCalibrationPublishesTheDeviationsOfItsEstimatesOnly)
{
    Engine_Sample::_S_missionSettings mission = Engine_Sample::F_shortSettings(120.0, 360.0);
    mission.sensors = {"dvl"};
    Engine_Test::CTemporaryFolder folder;
    ASSERT_EQ(Engine_Sample::F_writeSampleMission(mission, folder.F_folder()), "");
    std::string job = Engine_Test::F_readText(folder.F_path("job.xml"));
    Engine_Test::P_replace(
        job, "  </insProcessing>",
        "    <calibDptSensor from=\"120\" to=\"480\" mode=\"coarse\"/>\n  </insProcessing>");
    std::ofstream(folder.F_path("job.xml"), std::ios::trunc) << job;
    Process_Test::CChild child({PELKOR_INS_PROGRAM, folder.F_path("job.xml")});
    std::string output, error;
    ASSERT_EQ(child.F_finish(output, error, std::chrono::minutes(10)), 0) << output << error;
    int estimates = 0, none = 0;
    float headingSd = 0.0F;
    Engine_Test::F_visitChannelPackets<Storage_Qdf_Vorna::CQdfVornaSpeedSensorCalibrationPacketV1>(
        folder.F_path("result-fw.qdf"), "DVL-bt-1-cal",
        [&](const Storage_Qdf_Vorna::CQdfVornaSpeedSensorCalibrationPacketV1& packet)
        {
            std::uint8_t status = 0;
            float values[6] = {};
            ASSERT_TRUE(packet.F_get<"status">(status) && packet.F_get<"scaleFactor">(values[0]) &&
                        packet.F_get<"scaleFactorSd">(values[1]) && packet.F_get<"heading">(values[2]) &&
                        packet.F_get<"headingSd">(values[3]) && packet.F_get<"pitch">(values[4]) &&
                        packet.F_get<"pitchSd">(values[5]));
            if ((status >> 3) == 0)
                return;
            if (std::isnan(values[1]))
            {
                for (const float value : values)
                    EXPECT_TRUE(std::isnan(value));
                ++none;
                return;
            }
            ++estimates;
            // A relative deviation below 1 (the scale factor's is 1 + the scale factor times it):
            // angles known to better than a radian.
            EXPECT_LT(values[1], std::fabs(1.0F + values[0]));
            EXPECT_LT(values[3], 57.3);
            EXPECT_LT(values[5], 57.3);
            headingSd = values[3];
        });
    EXPECT_GT(estimates, 3000);
    EXPECT_LT(none, 100);
    // Measured: 0.0193 deg at the period's end (0.046 deg off).
    EXPECT_LT(headingSd, 0.1);
    std::printf("coarse: %d packets without an estimate, %d with one; the last heading SD %.4f deg\n", none,
                estimates, headingSd);
}
