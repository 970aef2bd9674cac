// Whole runs of the engine program on the sample missions whose start is hard to tell: a log's speed of
// zero beside sparse fixes, a start in motion, a first fix long after the start of the data under
// waitForPosition, a damaged first record, LBL ranges beside sparse fixes. Each pass is scored epoch by
// epoch against the truth and the packets' own deviations, with the run's exit code and warnings.
#include "engine/tests/engine_test_support.h"
#include "engine/tests/sample/sample_mission.h"
#include "engine/tests/truth_errors.h"
#include "foundation/tests/process_test_support.h"
#include "qdf/qdf_records.h"
#include "qdf/tests/support/qdf_fixture_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{

struct _S_passScore
{
    double rms = 0.0;      // m, horizontally
    double vertical = 0.0; // m, RMS
    double worst = 0.0;    // the largest horizontal error over its own deviation, by axis
    int epochs = 0;
};

struct _S_run
{
    int exitCode = -1;
    std::string output;
    std::map<std::string, _S_passScore> passes; // "forward", "backward", "smoothed"

    // The pass's fixes of the GNSS sensor rejected and offered, as its count says.
    std::pair<unsigned, unsigned> F_rejectedFixes(const std::string& pass) const
    {
        const std::string prefix = "gps 'GNSS', " + pass + " pass: ";
        const std::size_t at = output.find(prefix);
        unsigned offered = 0, taken = 0, rejected = 0;
        if (at != std::string::npos)
            std::sscanf(output.c_str() + at + prefix.size(), "%u measurements offered, %u taken, %u rejected",
                        &offered, &taken, &rejected);
        return {rejected, offered};
    }
};

class StartOfRun : public ::testing::Test
{
  protected:
    // Writes the mission, lets the test change its job and its file, runs the engine and scores the
    // passes from the start of the data.
    _S_run F_run(const Engine_Sample::_S_missionSettings& mission,
                 const std::function<void(std::string&)>& changeJob = nullptr,
                 const std::function<void(const std::string&)>& damage = nullptr)
    {
        EXPECT_EQ(Engine_Sample::F_writeSampleMission(mission, m_folder.F_folder()), "");
        if (changeJob)
        {
            std::string job = Engine_Test::F_readText(m_folder.F_path("job.xml"));
            changeJob(job);
            std::ofstream(m_folder.F_path("job.xml"), std::ios::trunc) << job;
        }
        if (damage)
            damage(m_folder.F_path("mission.qdf"));
        _S_run run;
        Process_Test::CChild engine({PELKOR_INS_PROGRAM, m_folder.F_path("job.xml")});
        std::string error;
        run.exitCode = engine.F_finish(run.output, error, std::chrono::minutes(10));
        const std::vector<std::string> solutions{"forward=" + m_folder.F_path("result-fw.qdf") + ":demo-nav",
                                                 "backward=" + m_folder.F_path("result-bw.qdf") + ":demo-nav",
                                                 "smoothed=" + m_folder.F_path("result.qdf") + ":demo-nav"};
        std::map<std::string, double[2]> squares;
        for (const Engine_Test::_S_epochError& epoch : Engine_Test::F_epochErrors(m_folder, "0", solutions))
        {
            _S_passScore& pass = run.passes[epoch.solution];
            squares[epoch.solution][0] += epoch.north * epoch.north + epoch.east * epoch.east;
            squares[epoch.solution][1] += epoch.up * epoch.up;
            ++pass.epochs;
            pass.worst = std::max(
                {pass.worst, std::fabs(epoch.north) / epoch.northSd, std::fabs(epoch.east) / epoch.eastSd});
        }
        for (auto& [name, pass] : run.passes)
        {
            pass.rms = std::sqrt(squares[name][0] / pass.epochs);
            pass.vertical = std::sqrt(squares[name][1] / pass.epochs);
            std::printf("%s: %s %.4f m hRMS, %.4f m vertical, %.1f times its SD at most (exit %d)\n",
                        ::testing::UnitTest::GetInstance()->current_test_info()->name(), name.c_str(),
                        pass.rms, pass.vertical, pass.worst, run.exitCode);
        }
        return run;
    }

    static void P_replace(std::string& text, const std::string& from, const std::string& to)
    {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }

    static void P_waitForPosition(std::string& job)
    {
        P_replace(job, "<insProcessing ", "<insProcessing startingMode=\"waitForPosition\" ");
    }

    Engine_Test::CTemporaryFolder m_folder;
};

} // namespace

// Every pass within ten times its deviation; exit 0.
TEST_F(StartOfRun, SparseFixesBesideALogAndAStartInMotionAreBorneOut)
{
    const struct
    {
        const char* name;
        double restSeconds, motionSeconds, fixInterval;
        std::vector<std::string> sensors;
        double smoothedRms; // m, at most
    } cases[] = {
        // The log's zero speeds at rest gave the hypotheses a heading 45° off with an SD of 1°: smoothed
        // 276 m, 143 times its SD.
        {"a log beside fixes every 20 s", 300.0, 600.0, 20.0, {"emlog"}, 0.10},
        // The ZUPT forced on a vehicle its start held still, though moving: 56° "SD 1°" for 45°,
        // forward 118 m, 14 SD.
        {"a start in motion, fixes every 20 s", 0.0, 900.0, 20.0, {}, 0.10},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Engine_Sample::_S_missionSettings mission;
        mission.restSeconds = c.restSeconds;
        mission.motionSeconds = c.motionSeconds;
        mission.gnssRate = 1.0 / c.fixInterval;
        mission.outages.clear();
        mission.sensors = c.sensors;
        const _S_run run = F_run(mission);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        ASSERT_EQ(run.passes.size(), 3u) << run.output;
        for (const auto& [name, pass] : run.passes)
            EXPECT_LT(pass.worst, 10.0) << name;
        EXPECT_LT(run.passes.at("smoothed").rms, c.smoothedRms);
    }
}

// The first fix 900 s into the data under waitForPosition: with fixes every second the forward pass
// weighs them (383 of 900 were rejected) and stays within ten times its deviation (118 SD); with fixes
// every 10 s a forward pass beyond it does not end as a sound run.
TEST_F(StartOfRun, ALateFirstFixUnderWaitForPositionStartsTheVehicleMoving)
{
    for (const double fixInterval : {1.0, 10.0})
    {
        SCOPED_TRACE(fixInterval);
        Engine_Sample::_S_missionSettings mission;
        mission.motionSeconds = 1200.0;
        mission.gnssRate = 1.0 / fixInterval;
        mission.outages = {{0.0, 900.0}};
        const _S_run run = F_run(mission, P_waitForPosition);
        EXPECT_NE(run.output.find("initial speed automatically set"), std::string::npos) << run.output;
        ASSERT_EQ(run.passes.count("forward"), 1u) << run.output;
        const double worst = run.passes.at("forward").worst;
        if (fixInterval == 1.0)
        {
            const auto [rejected, offered] = run.F_rejectedFixes("forward");
            EXPECT_GT(offered, 500u) << run.output;
            EXPECT_LE(100 * rejected, offered) << run.output;
            EXPECT_LT(worst, 10.0);
            EXPECT_EQ(run.exitCode, 0) << run.output;
        }
        else
        {
            EXPECT_FALSE(run.exitCode == 0 && worst > 10.0) << worst << "\n" << run.output;
        }
    }
}

// A first record of the data damaged within its sensor's range (the first fix's latitude 0, the first
// bottom-track speed across the vehicle at rest -1 m/s) is left out, warned, and the run ends with 4,
// within 2 cm of the sound run horizontally and vertically; the same value in a later record is the
// filter's to reject.
TEST_F(StartOfRun, ADamagedFirstRecordIsLeftOutAndDecidesNothing)
{
    Engine_Sample::_S_missionSettings mission;
    mission.restSeconds = 120.0;
    mission.motionSeconds = 180.0;
    mission.outages.clear();
    mission.sensors = {"dvl", "depth"};
    mission.lbl = true;
    const _S_run sound = F_run(mission);
    ASSERT_EQ(sound.exitCode, 0) << sound.output;
    const auto overwrite =
        [](const std::string& channel, std::uint64_t offset, std::vector<std::uint8_t> bytes)
    {
        return [=](const std::string& path)
        {
            const std::vector<std::uint64_t> packets = Qdf_Test::F_packetPositions(path, channel);
            ASSERT_FALSE(packets.empty());
            ASSERT_TRUE(Qdf_Test::F_overwrite(
                path, packets.front() + Storage_Qdf::_S_qdfPacketHead::kSize + offset, bytes));
        };
    };
    const auto bytesOf = [](auto value)
    {
        std::vector<std::uint8_t> bytes(sizeof value);
        std::memcpy(bytes.data(), &value, sizeof value);
        return bytes;
    };
    const struct
    {
        const char* name;
        const char* channel;
        std::function<void(const std::string&)> damage;
    } cases[] = {
        {"the first fix at latitude 0", "GPS_1", overwrite("GPS_1", 14, bytesOf(0.0))},
        {"the first bottom-track speed across of -1 m/s", "DVL_BT", overwrite("DVL_BT", 17, bytesOf(-1.0F))},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const _S_run run = F_run(mission, nullptr, c.damage);
        EXPECT_EQ(run.exitCode, 4) << run.output;
        EXPECT_NE(run.output.find(std::string("warning : the first record of the channel ") + c.channel),
                  std::string::npos)
            << run.output;
        ASSERT_EQ(run.passes.count("smoothed"), 1u) << run.output;
        EXPECT_LT(std::fabs(run.passes.at("smoothed").rms - sound.passes.at("smoothed").rms), 0.02);
        EXPECT_LT(std::fabs(run.passes.at("smoothed").vertical - sound.passes.at("smoothed").vertical), 0.02);
    }
}

// LBL ranges, which the alignment leaves for later, beside a fix every 50 s: the job refuses no fix, and
// the run is not warned that it did (exit 4 with QualFilter.GNSS1 blamed).
TEST_F(StartOfRun, RangesTheAlignmentLeavesForLaterAreNoFixesTheJobRefused)
{
    Engine_Sample::_S_missionSettings mission;
    mission.motionSeconds = 300.0;
    mission.gnssRate = 1.0 / 50.0;
    mission.outages.clear();
    mission.lbl = true;
    const _S_run run = F_run(mission);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("refused by the job"), std::string::npos) << run.output;
    ASSERT_EQ(run.passes.count("smoothed"), 1u) << run.output;
    EXPECT_LT(run.passes.at("smoothed").worst, 10.0);
}
