// The filter's user channels of the smoothing pass in a whole run through the filter library, with
// the engine's R&D output on: the smoothed file holds MERGE_STATUS, the log-likelihood of each merged
// time slot, at the instants where the forward file dates the packets of its Kalman cycles.
#include "engine/tests/engine_test_support.h"
#include "engine/tests/job_run.h"
#include "engine/tests/result_packets.h"
#include "engine/tests/sample/sample_mission.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <vector>

TEST(SmoothingUserChannels, EveryMergedSlotWritesItsMergeStatusAtTheEndOfTheSlot)
{
    Engine_Test::CTemporaryFolder folder;
    Engine_Sample::_S_missionSettings mission = Engine_Sample::F_shortSettings(120.0, 120.0);
    ASSERT_EQ(Engine_Sample::F_writeSampleMission(mission, folder.F_folder()), "");
    const std::string settings = folder.F_path("engine.conf.xml");
    std::ofstream(settings)
        << "<?xml version=\"1.0\"?><configuration><general><outputRdData>true</outputRdData>"
           "</general></configuration>";
    Engine_Test::CRecordingNotifier notifier;
    const auto result = Engine_Test::F_runJobWithSettings(notifier, settings, folder.F_path("job.xml"));
    ASSERT_EQ(result, Application_PelkorIns::E_runResult::succeeded)
        << ::testing::PrintToString(notifier.F_messages());

    // The channel of the smoothing set is in the smoothed file alone, on its own identifier and
    // definition.
    const std::string smoothed = folder.F_path("result.qdf");
    for (const char* pass : {"result-fw.qdf", "result-bw.qdf"})
    {
        EXPECT_GT(Engine_Test::F_countPackets(folder.F_path(pass), "LOG_LH_SSRS"), 200) << pass;
        EXPECT_EQ(Engine_Test::F_countPackets(folder.F_path(pass), "MERGE_STATUS"), -1) << pass;
    }
    {
        Storage_Qdf::CQdfFile file(0, Storage_Qdf::E_qdfFileAccess::readOnly);
        ASSERT_TRUE(file.F_open(smoothed, 0) && file.F_readHeader());
        const Storage_Qdf::CQdfChannel* channel = file.F_getChannelByName("MERGE_STATUS");
        ASSERT_NE(channel, nullptr);
        EXPECT_EQ(channel->F_getId(), 517);
        EXPECT_EQ(channel->F_getPacketDef().F_getId(), 1060);
    }
    const auto dates = [](const std::string& path, const char* channel, std::vector<double>* values)
    {
        std::vector<std::int64_t> ticks;
        Engine_Test::F_visitChannelPackets(path, channel,
                                           [&](const Storage_Qdf::CQdfFixedSizePacket& packet)
                                           {
                                               std::int64_t date = 0;
                                               std::memcpy(&date, packet.F_getData(), sizeof date);
                                               ticks.push_back(date);
                                               if (values && packet.F_getSize() >= 16)
                                               {
                                                   double value = 0.0;
                                                   std::memcpy(&value, packet.F_getData() + 8, sizeof value);
                                                   values->push_back(value);
                                               }
                                           });
        return ticks;
    };
    // One packet per merged slot, dated where the forward file dates the packets of its Kalman
    // cycles; each a log-likelihood, finite and at most 0.
    std::vector<double> likelihoods;
    const std::vector<std::int64_t> merged = dates(smoothed, "MERGE_STATUS", &likelihoods);
    const std::vector<std::int64_t> cycles = dates(folder.F_path("result-fw.qdf"), "LOG_LH_SSRS", nullptr);
    ASSERT_GT(merged.size(), 200u);
    EXPECT_EQ(merged, cycles);
    for (const double value : likelihoods)
    {
        EXPECT_TRUE(std::isfinite(value)) << value;
        EXPECT_LE(value, 0.0);
    }
}
