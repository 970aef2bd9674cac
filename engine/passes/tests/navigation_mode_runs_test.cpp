// Whole runs of the engine program, through the real filter library, with a navigation-mode period of
// the job: the period acts from its start to its end in each pass, and nowhere else, also when the
// forward pass starts again from the data's start once the alignment's heading hypotheses have ended.
#include "engine/tests/engine_test_support.h"
#include "engine/tests/result_packets.h"
#include "engine/tests/sample/sample_mission.h"
#include "foundation/tests/process_test_support.h"
#include "qdf/qdf_vorna_packets.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// The height SDs of a pass file's navigation at the instants asked (s), nearest packet each.
std::vector<double> F_heightSds(const std::string& path, const std::vector<double>& instants)
{
    std::vector<double> sds(instants.size(), -1.0);
    std::vector<double> distances(instants.size(), 1e9);
    Engine_Test::F_visitChannelPackets<Storage_Qdf_Vorna::CQdfVornaNavigationPacketV2>(
        path, "demo-nav",
        [&](const Storage_Qdf_Vorna::CQdfVornaNavigationPacketV2& packet)
        {
            Tools_DateTime::CDateTimeSpan date;
            float sd = 0.0F;
            ASSERT_TRUE(packet.F_getDate(date) && packet.F_get<"heightSd">(sd));
            const double t = static_cast<double>(date.F_getTicks()) / 1e7;
            for (std::size_t k = 0; k < instants.size(); ++k)
                if (std::fabs(t - instants[k]) < distances[k])
                {
                    distances[k] = std::fabs(t - instants[k]);
                    sds[k] = sd;
                }
        });
    return sds;
}

} // namespace

// A minute at rest, two minutes of motion: the heading hypotheses end about 109 s into the data and
// the forward pass starts again from its start. "Firing" takes the altitude out of the filter's aiding,
// so the height SD grows inside its period. A period before that restart, across it and after it:
// each pass's SD outside the period stays the run's without it (before: 10.1 m at 15 s and 23.7 m at
// 180 s forwards, for 0.024 and 0.013 m, the mode in force from the start to the end of the data).
TEST(NavigationModeRuns, APeriodActsFromItsStartToItsEndInEachPass)
{
    Engine_Sample::_S_missionSettings mission = Engine_Sample::F_shortSettings(60.0, 120.0);
    Engine_Test::CTemporaryFolder folder;
    ASSERT_EQ(Engine_Sample::F_writeSampleMission(mission, folder.F_folder()), "");
    const std::string job = Engine_Test::F_readText(folder.F_path("job.xml"));
    const std::vector<double> forwardAt{15.0, 180.0};
    const std::vector<double> backwardAt{5.0, 60.0};
    // Each pass's height SDs at its instants, and the forward one a second before the period's end.
    const auto run = [&](int from, int to, std::vector<double>& forward, std::vector<double>& backward,
                         std::vector<double>& inside)
    {
        std::string changed = job;
        if (from < to)
            Engine_Test::P_replace(changed, "  </insProcessing>",
                                   "    <navigationMode from=\"" + std::to_string(from) + "\" to=\"" +
                                       std::to_string(to) + "\" mode=\"Firing\"/>\n  </insProcessing>");
        std::ofstream(folder.F_path("job.xml"), std::ios::trunc) << changed;
        Process_Test::CChild engine({PELKOR_INS_PROGRAM, folder.F_path("job.xml")});
        std::string output, error;
        EXPECT_EQ(engine.F_finish(output, error, std::chrono::minutes(10)), 0) << output;
        EXPECT_NE(output.find("the forward pass starts again from the start of the data"), std::string::npos)
            << output;
        forward = F_heightSds(folder.F_path("result-fw.qdf"), forwardAt);
        backward = F_heightSds(folder.F_path("result-bw.qdf"), backwardAt);
        inside = F_heightSds(folder.F_path("result-fw.qdf"), {to - 1.0});
    };
    std::vector<double> forward, backward, inPeriod;
    run(0, 0, forward, backward, inPeriod);
    const std::vector<double> without = forward;
    const std::vector<double> withoutBackward = backward;
    const struct
    {
        int from, to;
    } periods[] = {{20, 40}, {90, 150}, {120, 160}};
    for (const auto& period : periods)
    {
        SCOPED_TRACE(std::to_string(period.from) + " to " + std::to_string(period.to));
        run(period.from, period.to, forward, backward, inPeriod);
        std::printf("Firing %d-%d s: forward height SD %.4f m at 15 s, %.4f m at 180 s (without %.4f, %.4f); "
                    "backward %.4f m at 5 s, %.4f m at 60 s (without %.4f, %.4f)\n",
                    period.from, period.to, forward[0], forward[1], without[0], without[1], backward[0],
                    backward[1], withoutBackward[0], withoutBackward[1]);
        // The period acts: the vertical channel goes unaided to its end.
        EXPECT_GT(inPeriod[0], 1.5 * without[1]);
        if (period.from > 15)
        {
            EXPECT_NEAR(forward[0], without[0], 0.2 * without[0]);
        }
        EXPECT_LT(forward[1], 3.0 * without[1]);
        if (period.from > 60)
        {
            EXPECT_LT(backward[1], 3.0 * withoutBackward[1]);
        }
        EXPECT_LT(backward[0], 3.0 * withoutBackward[0]);
    }
}
