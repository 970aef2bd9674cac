// The heave of whole runs of the engine program through the filter library, on a mission that a
// swell of 0.5 m every 8 s heaves once it moves: with heave "both" every algorithm writes the delayed
// heave on "-hea" and the real-time heave on "-hrt", and the smoothed file keeps no heave packet
// where the delayed heave is not known yet.
#include "engine/tests/engine_test_support.h"
#include "engine/tests/result_packets.h"
#include "engine/tests/sample/sample_mission.h"
#include "foundation/tests/process_test_support.h"
#include "qdf/qdf_vorna_packets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>

namespace
{

using Engine_Test::F_readText;
using Engine_Test::P_replace;

// Heave (m) by date in tenths of a second, the output's rate.
using THeave = std::map<std::int64_t, double>;

THeave F_heave(const std::string& path, const std::string& channel)
{
    THeave heave;
    Engine_Test::F_visitChannelPackets<Storage_Qdf_Vorna::CQdfVornaHeavePacketV1>(
        path, channel,
        [&](const Storage_Qdf_Vorna::CQdfVornaHeavePacketV1& packet)
        {
            Tools_DateTime::CDateTimeSpan date;
            float value = 0.0F;
            if (packet.F_getDate(date) && packet.F_get<"heave">(value))
                heave[std::llround(static_cast<double>(date.F_getTicks()) / 1e6)] = value;
        });
    return heave;
}

double F_rms(const std::vector<double>& values)
{
    double sum = 0.0;
    for (const double value : values)
        sum += value * value;
    return values.empty() ? NAN : std::sqrt(sum / static_cast<double>(values.size()));
}

} // namespace

TEST(HeaveRun, BothHeavesInEveryAlgorithmAndTheDelayedOneOnTheSwell)
{
    Engine_Test::CTemporaryFolder folder;
    Engine_Sample::_S_missionSettings mission = Engine_Sample::F_shortSettings(120.0, 480.0);
    mission.heaveAmplitude = 0.5;
    mission.heavePeriod = 8.0;
    ASSERT_EQ(Engine_Sample::F_writeSampleMission(mission, folder.F_folder()), "");
    Engine_Sample::_S_missionSettings calm = mission;
    calm.heaveAmplitude = 0.0;
    const double end = Engine_Sample::F_missionSeconds(mission);
    // The filter knows the delayed heave of an instant 100 s after it.
    constexpr double delay = 100.0;

    std::string job = F_readText(folder.F_path("job.xml"));
    P_replace(job, "</initialConditions>",
              "</initialConditions>\n    <heaveCalculation><cogLeverArm xv1=\"0\" xv2=\"0\" "
              "xv3=\"0\"/></heaveCalculation>");
    P_replace(job, "<output label=\"demo\" intermediateTrajectory=\"true\">",
              "<output label=\"demo\" intermediateTrajectory=\"true\" heave=\"both\">");
    for (const std::string algorithm : {"optimized", "basic", "gyrocompass"})
    {
        SCOPED_TRACE(algorithm);
        std::string variant = job;
        P_replace(variant, "algorithm=\"optimized\"", "algorithm=\"" + algorithm + "\"");
        P_replace(variant, "path=\"result.qdf\"", "path=\"" + algorithm + ".qdf\"");
        const std::string path = folder.F_path("job-" + algorithm + ".xml");
        std::ofstream(path) << variant;
        Process_Test::CChild engine({PELKOR_INS_PROGRAM, path});
        std::string output;
        std::string error;
        ASSERT_EQ(engine.F_finish(output, error, std::chrono::minutes(5)), 0) << output << error;
        const bool smoothed = algorithm == "optimized";
        // The real-time heave goes into the smoothed file from its buffer; a forward file keeps what
        // the pass wrote.
        EXPECT_EQ(output.find("integrating real time heave to output 'demo'.") != std::string::npos, smoothed)
            << output;

        const std::string result = folder.F_path(algorithm + ".qdf");
        const int navigation = Engine_Test::F_countPackets(result, "demo-nav");
        const THeave heave = F_heave(result, "demo-hea");
        const THeave realTime = F_heave(result, "demo-hrt");
        ASSERT_GT(navigation, 0);
        EXPECT_EQ(static_cast<int>(realTime.size()), navigation);
        ASSERT_FALSE(heave.empty());
        if (smoothed)
        {
            // No placeholder is left where the delayed heave is not known: the channel ends one delay
            // before the data, and the run says so.
            EXPECT_EQ(static_cast<int>(heave.size()), navigation - 999);
            EXPECT_LE(static_cast<double>(heave.rbegin()->first) / 10.0, end - delay + 1e-6);
            EXPECT_NE(output.find("the delayed heave of output 'demo' ends 100 s before its navigation"),
                      std::string::npos)
                << output;
        }
        else
            EXPECT_EQ(static_cast<int>(heave.size()), navigation);

        // Once the swell has built up and while the delayed heave is known, the delayed heave follows
        // the swell. The filter gives a real-time heave 360 s after the start of the data (0 before);
        // from then on it follows the delayed heave in the swell's band, with a slow offset of its own.
        constexpr double realTimeStart = 400.0;
        std::vector<double> delayedErrors;
        std::map<std::int64_t, double> differences;
        for (const auto& [tenths, value] : heave)
        {
            const double t = static_cast<double>(tenths) / 10.0;
            if (t < mission.restSeconds + 140.0 || t > end - delay || !realTime.count(tenths))
                continue;
            const double truth =
                Engine_Sample::F_truthAt(mission, t).height - Engine_Sample::F_truthAt(calm, t).height;
            delayedErrors.push_back(value - truth);
            if (t >= realTimeStart)
                differences[tenths] = realTime.at(tenths) - value;
        }
        ASSERT_GT(delayedErrors.size(), 2000u);
        ASSERT_GT(differences.size(), 900u);
        EXPECT_LT(F_rms(delayedErrors), 0.03);
        std::vector<double> inBand;
        double largest = 0.0;
        for (const auto& [tenths, difference] : differences)
        {
            largest = std::max(largest, std::abs(difference));
            // Less the difference's mean over one swell period centred on the instant.
            double sum = 0.0;
            int count = 0;
            for (std::int64_t k = tenths - 40; k < tenths + 40; ++k)
                if (const auto found = differences.find(k); found != differences.end())
                    sum += found->second, ++count;
            if (count == 80)
                inBand.push_back(difference - sum / count);
        }
        EXPECT_LT(F_rms(inBand), 0.02);
        EXPECT_LT(largest, 0.3);
        std::printf(
            "%s: delayed heave - truth RMS %.4f m, real-time - delayed RMS in the swell's band %.4f m, "
            "largest %.4f m\n",
            algorithm.c_str(), F_rms(delayedErrors), F_rms(inBand), largest);
    }
}
