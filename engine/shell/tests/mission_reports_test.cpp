// Whole runs of the engine in process over simulated missions, read as a user reads their log: the
// measurements rejected by an IMU model more optimistic than the IMU, the merged statuses of a run
// without R&D status packets, the density profile of the job and a refused standard deviation.
#include "engine/shell/pelkor_ins_manager.h"
#include "engine/tests/engine_test_support.h"
#include "engine/tests/job_run.h"
#include "engine/tests/sample/sample_mission.h"
#include "engine/tests/water_profile_database.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace Application_PelkorIns;
using Engine_Test::CRecordingNotifier;
using Engine_Test::F_readText;
using Engine_Test::P_replace;

namespace
{

// The packets of one channel of a result file; 0 without the file or the channel.
std::size_t F_countPackets(const std::string& path, const std::string& channelName)
{
    Storage_Qdf::CQdfFile file(0, Storage_Qdf::E_qdfFileAccess::readOnly);
    if (!file.F_open(path, 0) || !file.F_readHeader())
        return 0;
    Storage_Qdf::CQdfChannel* channel = file.F_getChannelByName(channelName);
    std::vector<std::uint8_t> payload(65536);
    std::uint32_t size = 0;
    std::size_t count = 0;
    while (channel &&
           channel->F_readNextPacket(payload.data(), static_cast<std::uint32_t>(payload.size()), size))
        ++count;
    return count;
}

std::vector<std::string> F_matching(const std::vector<std::string>& messages, const std::string& part)
{
    std::vector<std::string> found;
    std::copy_if(messages.begin(), messages.end(), std::back_inserter(found),
                 [&](const std::string& message) { return message.find(part) != std::string::npos; });
    return found;
}

class MissionReports : public ::testing::Test
{
  protected:
    // Five minutes at rest and five of motion; the one-minute GNSS outage from 400 s. The sample's IMU
    // is the one of the equipment's default model, unless a constant gyro bias is given.
    void P_writeMission(double gyroBias = Engine_Sample::_S_missionSettings{}.gyroBias)
    {
        Engine_Sample::_S_missionSettings settings;
        settings.motionSeconds = 300.0;
        settings.outages = {{400.0, 60.0}};
        settings.gyroBias = gyroBias;
        ASSERT_EQ(Engine_Sample::F_writeSampleMission(settings, m_folder.F_folder()), "");
        m_job = F_readText(m_folder.F_path("job.xml"));
    }
    // Runs the job as edited, with the settings given (none: the defaults); answers the messages.
    std::vector<std::string> F_run(const std::string& settings = std::string())
    {
        {
            std::ofstream(m_folder.F_path("job.xml"), std::ios::trunc) << m_job;
        }
        std::string settingsPath = "/nonexistent/engine-mission.conf.xml";
        if (!settings.empty())
        {
            settingsPath = m_folder.F_path("engine.conf.xml");
            std::ofstream(settingsPath)
                << "<configuration><general>" << settings << "</general></configuration>";
        }
        m_result = Engine_Test::F_runJob(
            m_notifier,
            [&](CPelkorInsManager::TNotification& notifier, CPelkorInsManager* owner)
            { return std::make_unique<Engine_Test::CSettingsWorker>(notifier, owner, settingsPath); },
            m_folder.F_path("job.xml"));
        return m_notifier.F_messages();
    }

    Engine_Test::CTemporaryFolder m_folder;
    CRecordingNotifier m_notifier;
    std::string m_job;
    E_runResult m_result = E_runResult::none;
};

} // namespace

TEST_F(MissionReports, AnImuModelMoreOptimisticThanTheImuHasItsRejectionsReported)
{
    // The equipment's default gyro bias model (0.01 deg/h) on an IMU of 1 deg/h, given in the job as the
    // initial gyro bias deviation: the filter estimates the gyro biases whose figure the job gives.
    P_writeMission(1.0);
    P_replace(m_job, "<advancedParameters/>",
              "<advancedParameters><parameter name=\"StdDevIniKalman.Gyro.Bias\" value=\"0.01\"/>"
              "</advancedParameters>");
    const auto messages = F_run();
    // The filter rejected most fixes for a while: the run keeps its results but is not a sound one.
    EXPECT_EQ(m_result, E_runResult::incomplete) << ::testing::PrintToString(messages);
    EXPECT_TRUE(F_matching(messages, "1 the advanced parameter ").empty())
        << ::testing::PrintToString(messages);
    const auto rejections = F_matching(messages, "measurements from ");
    ASSERT_FALSE(rejections.empty()) << ::testing::PrintToString(messages);
    for (const std::string& warning : rejections)
    {
        // The advice names what acts in the run: the noise of the IMU model and the bias it estimates.
        EXPECT_EQ(warning.rfind("1 gps 'GNSS', ", 0), 0u) << warning;
        EXPECT_NE(
            warning.find("the advanced parameters StdDevIniKalman.Gyro.Bias, StdDevIniKalman.Gyro.Noise and "
                         "StdDevIniKalman.Acc.Noise (given: StdDevIniKalman.Gyro.Bias = 0.01)"),
            std::string::npos)
            << warning;
        EXPECT_EQ(warning.find(".Acc.Bias"), std::string::npos) << warning;
        EXPECT_NE(warning.find("userSd and minimumSd"), std::string::npos) << warning;
    }
    EXPECT_FALSE(F_matching(rejections, "gps 'GNSS', forward pass: the filter rejected").empty());
    // Each pass gives its counts, and the forward pass rejected a large share.
    const auto counts = F_matching(messages, "measurements offered");
    ASSERT_EQ(counts.size(), 2u) << ::testing::PrintToString(messages);
    unsigned offered = 0, taken = 0, rejected = 0, unused = 0;
    ASSERT_EQ(std::sscanf(counts[0].c_str(),
                          "0     gps 'GNSS', forward pass: %u measurements offered, %u taken, %u "
                          "rejected, %u not used.",
                          &offered, &taken, &rejected, &unused),
              4)
        << counts[0];
    EXPECT_GT(offered, 500u);
    EXPECT_GT(rejected, offered / 5);
}

TEST_F(MissionReports, ACleanMissionRejectsNothingAndMergesItsStatusesWithoutRdPackets)
{
    P_writeMission();
    // The water of the job: one density profile, chosen by time.
    const std::string profile = m_folder.F_path("cast.db");
    Engine_Test::P_writeWaterProfile(profile);
    P_replace(m_job, "    </initialConditions>\n",
              "    </initialConditions>\n    <water method=\"density-profile\" profileSelection=\"time\">\n"
              "      <profile path=\"cast.db\" dateTime=\"2026-06-01T09:00:00.000\"/>\n    </water>\n");
    const auto messages = F_run("<rdStatusPackets>false</rdStatusPackets>");
    EXPECT_EQ(m_result, E_runResult::succeeded) << ::testing::PrintToString(messages);
    EXPECT_NE(messages.back().find("processing completed"), std::string::npos) << messages.back();
    EXPECT_TRUE(F_matching(messages, "measurements from ").empty()) << ::testing::PrintToString(messages);
    EXPECT_TRUE(F_matching(messages, "current saturations").empty()) << ::testing::PrintToString(messages);
    // Its resets are the end of the alignment, said each, and the routine re-basing of the uncorrected
    // solution, said once a pass with its count.
    const auto resets = F_matching(messages, "navigation reset (");
    const auto rebasings = F_matching(messages, " navigation resets from ");
    EXPECT_FALSE(resets.empty() && rebasings.empty()) << ::testing::PrintToString(messages);
    for (const std::string& reset : resets)
        EXPECT_NE(reset.find("(end of an alignment phase)"), std::string::npos) << reset;
    for (const std::string& each : rebasings)
        EXPECT_NE(each.find("(routine re-basing: the uncorrected inertial position had drifted 1 m"),
                  std::string::npos)
            << each;
    EXPECT_LE(rebasings.size(), 2u) << ::testing::PrintToString(messages);
    EXPECT_EQ(F_matching(messages, "measurements offered").size(), 2u);
    for (const std::string& count : F_matching(messages, "measurements offered"))
        EXPECT_NE(count.find(" 0 rejected"), std::string::npos) << count;
    // The profile reaches the filter in each pass.
    EXPECT_EQ(F_matching(messages, "Water density profile " + profile + " loaded in memory slot 0").size(),
              2u)
        << ::testing::PrintToString(messages);
    // The smoothed file holds the merged user statuses of the receiver.
    EXPECT_GT(F_countPackets(m_folder.F_path("result.qdf"), "GNSS-sst"), 500u);
}

TEST_F(MissionReports, ANegativeStandardDeviationOfTheJobIsRefusedBeforeAnyResult)
{
    P_writeMission();
    P_replace(m_job, "    <leverArm xv1=\"0\" xv2=\"0\" xv3=\"0\"/>\n  </gps>",
              "    <leverArm xv1=\"0\" xv2=\"0\" xv3=\"0\"/>\n    <userSd mode=\"fixed\" value=\"-0.02\"/>\n "
              " </gps>");
    const auto messages = F_run();
    EXPECT_EQ(m_result, E_runResult::failed);
    EXPECT_EQ(messages,
              (std::vector<std::string>{
                  "2 bad standard deviation of the sensor 'GNSS' of type 'gps': the userSd value (-0.02) "
                  "cannot be negative.",
                  "2 the parameter check failed."}));
    for (const char* name : {"result.qdf", "result-fw.qdf", "result-bw.qdf"})
        EXPECT_FALSE(std::filesystem::exists(m_folder.F_path(name))) << name;
}
