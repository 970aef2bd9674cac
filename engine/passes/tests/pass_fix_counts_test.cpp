// A whole run of the engine in process over a short simulated mission with routine resets, its GNSS
// fixes every second from the first IMU instant to the last: no fix is lost at a reset, and each pass's
// counts account for every fix and say why those without a verdict had none.
#include "engine/tests/engine_test_support.h"
#include "engine/tests/fixtures/qdf_fixture_writer.h"
#include "engine/tests/job_run.h"
#include "engine/tests/sample/sample_mission.h"
#include "qdf/qdf_common_packets.h"
#include "qdf/qdf_ins_packets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

using namespace Application_PelkorIns;
using Engine_Test::F_readText;
using Engine_Test::P_replace;

namespace
{

class CMissionWorker : public CPelkorInsWorkerThread
{
  public:
    using CPelkorInsWorkerThread::CPelkorInsWorkerThread;
    ~CMissionWorker() override { P_stopAndJoin(); }

  protected:
    std::string F_getSettingsPath() const override { return "/nonexistent/engine-fix-counts.conf.xml"; }
};

// The mission's true positions every second from 0 to its end, in a file of their own dated as the
// mission's (its first UTC second at date 0).
void P_writeFixes(const Engine_Sample::_S_missionSettings& mission, const std::string& path, int seconds)
{
    Engine_Test::CQdfFixtureWriter writer(path);
    const auto utc = writer.F_addChannel<Storage_Qdf_Common::CQdfUtcPacketV3>("UTC");
    const auto gps = writer.F_addChannel<Storage_Qdf_Ins::CQdfGpsPacketV3>("GPS");
    ASSERT_TRUE(writer.F_writeUtc(utc, 0, 2026, 6, 1, 10, 0, 0.0F));
    for (int t = 0; t <= seconds; ++t)
    {
        const Engine_Sample::_S_truth truth = Engine_Sample::F_truthAt(mission, t);
        ASSERT_TRUE(writer.F_writePacket<Storage_Qdf_Ins::CQdfGpsPacketV3>(
            gps,
            [&](Storage_Qdf_Ins::CQdfGpsPacketV3& packet)
            {
                packet.F_setDate(
                    Tools_DateTime::CDateTimeSpan(t * Engine_Test::CQdfFixtureWriter::c_ticksPerSecond));
                packet.F_set<"gpsMode">(std::uint8_t{4});
                packet.F_set<"latitude">(truth.latitude);
                packet.F_set<"longitude">(truth.longitude);
                packet.F_set<"altitude">(static_cast<float>(truth.height));
                packet.F_set<"northingSd">(0.02F);
                packet.F_set<"eastingSd">(0.02F);
                packet.F_set<"altitudeSd">(0.04F);
            }));
    }
    ASSERT_TRUE(writer.F_close());
}

// What one pass said of the receiver's fixes: its counts and the number each explanation gives.
struct _S_passReport
{
    unsigned offered = 0, taken = 0, rejected = 0, notUsed = 0;
    unsigned outsideHistory = 0, unweighed = 0, behindStep = 0, atPassEnd = 0;
    std::string unweighedFrom, behindFrom, behindTo, atPassEndTime;
    unsigned resets = 0;
};

_S_passReport F_report(const std::vector<std::string>& messages, const std::string& pass)
{
    _S_passReport report;
    const std::string prefix = "0     gps 'GNSS', " + pass + ": ";
    bool inPass = false;
    char from[32] = {};
    char to[32] = {};
    for (const std::string& message : messages)
    {
        if (message.find("performing ") != std::string::npos)
            inPass = message.find("performing " + pass) != std::string::npos;
        // The routine re-basings of the pass are said once, with their count.
        if (const std::string said = "0     " + pass + ": ";
            inPass && message.rfind(said, 0) == 0 &&
            message.find(" navigation resets from ") != std::string::npos)
            report.resets += static_cast<unsigned>(std::stoul(message.substr(said.size())));
        if (message.rfind(prefix, 0) != 0)
            continue;
        const char* rest = message.c_str() + prefix.size();
        const auto has = [&](const char* text) { return message.find(text) != std::string::npos; };
        unsigned count = 0;
        unsigned counts[4] = {};
        if (has(" measurements offered, "))
        {
            EXPECT_EQ(std::sscanf(rest, "%u measurements offered, %u taken, %u rejected, %u not used.",
                                  &counts[0], &counts[1], &counts[2], &counts[3]),
                      4);
            report.offered = counts[0], report.taken = counts[1], report.rejected = counts[2];
            report.notUsed = counts[3];
        }
        else if (has(" of the measurements not used lay outside the filter's navigation history"))
            report.outsideHistory = static_cast<unsigned>(std::strtoul(rest, nullptr, 10));
        else if (has(" were offered after the pass's last Kalman cycle") &&
                 std::sscanf(rest, "%u measurements, the first at %31[^,]", &count, from) == 2)
            report.unweighed = count, report.unweighedFrom = from;
        else if (has(" the IMU step that read them and were not offered") &&
                 std::sscanf(rest, "%u measurements between %31s and %31s", &count, from, to) == 3)
            report.behindStep = count, report.behindFrom = from, report.behindTo = to;
        else if (has(", the instant that ends the pass, were not offered") &&
                 std::sscanf(rest, "%u measurements at %31[^,]", &count, from) == 2)
            report.atPassEnd = count, report.atPassEndTime = from;
        else
            ADD_FAILURE() << message;
    }
    return report;
}

constexpr int c_seconds = 360;

// Runs the job of a tactical mission (its uncorrected solution drifts far enough for routine resets
// within minutes) fed by fixes every second, changed as the test asks; its messages.
std::vector<std::string> F_runWithFixes(E_runResult& result,
                                        const std::function<void(std::string&)>& changeJob = nullptr)
{
    Engine_Test::CTemporaryFolder folder;
    Engine_Sample::_S_missionSettings mission = Engine_Sample::F_tacticalSettings();
    mission.restSeconds = 120.0;
    mission.motionSeconds = 240.0;
    mission.outages.clear();
    EXPECT_EQ(Engine_Sample::F_writeSampleMission(mission, folder.F_folder()), "");
    P_writeFixes(mission, folder.F_path("fixes.qdf"), c_seconds);
    std::string job = F_readText(folder.F_path("job.xml"));
    P_replace(job, "<dataSource path=\"file01.GPS_1\"/>", "<dataSource path=\"file02.GPS\"/>");
    P_replace(job, "  <outputFile ", "  <inputFile path=\"fixes.qdf\" id=\"file02\"/>\n  <outputFile ");
    if (changeJob)
        changeJob(job);
    std::ofstream(folder.F_path("job.xml"), std::ios::trunc) << job;

    Engine_Test::CRecordingNotifier notifier;
    result = Engine_Test::F_runJob(
        notifier,
        [](CPelkorInsManager::TNotification& to, CPelkorInsManager* owner)
        { return std::make_unique<CMissionWorker>(to, owner); },
        folder.F_path("job.xml"));
    return notifier.F_messages();
}

} // namespace

TEST(PassFixCounts, EveryFixIsOfferedOrSaidWhyNotAndEveryOfferedOneJudgedOrSaidWhyNot)
{
    const int seconds = c_seconds;
    E_runResult result = E_runResult::none;
    const auto messages = F_runWithFixes(result);
    ASSERT_EQ(result, E_runResult::succeeded) << ::testing::PrintToString(messages);
    for (const bool backward : {false, true})
    {
        const _S_passReport pass = F_report(messages, backward ? "backward pass" : "forward pass");
        SCOPED_TRACE(backward ? "backward pass" : "forward pass");
        EXPECT_GT(pass.resets, 1u) << ::testing::PrintToString(messages);
        // Every fix is offered or said not to be, every offered one judged or said not to be.
        EXPECT_EQ(pass.offered + pass.behindStep + pass.atPassEnd, static_cast<unsigned>(seconds + 1));
        EXPECT_EQ(pass.offered, pass.taken + pass.rejected + pass.notUsed + pass.unweighed);
        // No fix is lost at a reset: the one at its instant is weighed against the navigation the reset
        // keeps. Nor at the reversal: the backward pass's first fix, at the instant where the filter's
        // navigation history starts, is weighed against the start's navigation (it was left unused).
        // The forward pass's first two cycles (2 s and 3 s) weigh the fixes' altitude alone, which
        // does not make them taken.
        EXPECT_EQ(pass.notUsed, backward ? 0u : 2u);
        EXPECT_EQ(pass.outsideHistory, 0u);
        // The first fix lies before the forward pass's first Kalman cycle, and at the instant where the
        // backward pass ends; the last fix each pass offers comes after its last Kalman cycle.
        EXPECT_EQ(pass.unweighed, 1u);
        EXPECT_EQ(pass.unweighedFrom, backward ? "00:00:01.000" : "00:06:00.000");
        EXPECT_EQ(pass.behindStep, backward ? 0u : 1u);
        EXPECT_EQ(pass.atPassEnd, backward ? 1u : 0u);
        EXPECT_EQ(backward ? pass.atPassEndTime : pass.behindFrom, "00:00:00.000");
        EXPECT_EQ(pass.behindTo, backward ? "" : "00:00:00.000");
    }
}

// A fix whose horizontal part the filter left out is not taken for its altitude: fixes switched off
// horizontally for a minute, and a quality filter that refuses every fix's quality (4, and the filter
// keeps 1 only), are counted not used.
TEST(PassFixCounts, AFixWithoutItsHorizontalPartIsNotTaken)
{
    const struct
    {
        const char* name;
        const char* replaced;
        const char* by;
        unsigned notUsedFrom, notUsedTo; // the fixes not used, at least and at most
    } cases[] = {
        {"horizontal part off from 200 s to 260 s", "<dataSource path=\"file02.GPS\"/>",
         "<dataSource path=\"file02.GPS\"/>\n    <operatingMode mode=\"off\" axis=\"horizontal\" "
         "from=\"200\" "
         "to=\"260\"/>",
         59, 62},
        {"quality 1 only", "<advancedParameters>",
         "<advancedParameters>\n    <parameter name=\"QualFilter.GNSS1\" value=\"3\"/>", c_seconds - 2,
         c_seconds},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        E_runResult result = E_runResult::none;
        const auto messages =
            F_runWithFixes(result, [&](std::string& job) { P_replace(job, c.replaced, c.by); });
        ASSERT_NE(result, E_runResult::failed) << ::testing::PrintToString(messages);
        for (const char* name : {"forward pass", "backward pass"})
        {
            SCOPED_TRACE(name);
            const _S_passReport pass = F_report(messages, name);
            EXPECT_EQ(pass.offered, pass.taken + pass.rejected + pass.notUsed + pass.unweighed);
            EXPECT_GE(pass.notUsed, c.notUsedFrom);
            EXPECT_LE(pass.notUsed, c.notUsedTo);
        }
    }
}

// At sea the alignment chooses among heading hypotheses on the fixes it weighs. A quality filter that
// refuses every fix left them an altitude alone: before, the run said "its measurements having chosen
// a start heading", counted every fix taken and ended as a sound run, the speed 16 m/s off at the end
// of the rest. The hypotheses are now said to have chosen on nothing the job kept, with the filter
// named, no fix is counted taken, and the run does not end as a sound one.
TEST(PassFixCounts, HypothesesOnFixesTheJobRefusedAreNotSaidChosenByThem)
{
    Engine_Test::CTemporaryFolder folder;
    Engine_Sample::_S_missionSettings mission = Engine_Sample::F_shortSettings(120.0, 120.0);
    mission.outages.clear();
    ASSERT_EQ(Engine_Sample::F_writeSampleMission(mission, folder.F_folder()), "");
    std::string job = F_readText(folder.F_path("job.xml"));
    P_replace(job, "<advancedParameters/>",
              "<advancedParameters><parameter name=\"QualFilter.GNSS1\" value=\"3\"/></advancedParameters>");
    std::ofstream(folder.F_path("job.xml"), std::ios::trunc) << job;
    Engine_Test::CRecordingNotifier notifier;
    const E_runResult result = Engine_Test::F_runJob(
        notifier,
        [](CPelkorInsManager::TNotification& to, CPelkorInsManager* owner)
        { return std::make_unique<CMissionWorker>(to, owner); },
        folder.F_path("job.xml"));
    const auto messages = notifier.F_messages();
    EXPECT_EQ(result, E_runResult::incomplete) << ::testing::PrintToString(messages);
    const auto said = [&](const std::string& text)
    {
        return std::any_of(messages.begin(), messages.end(),
                           [&](const std::string& message)
                           { return message.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(said(" s into the data with every horizontal fix refused by the job, none weighed"))
        << ::testing::PrintToString(messages);
    EXPECT_TRUE(said("the job's QualFilter.GNSS1 keeps the fixes of quality 1 only."));
    EXPECT_FALSE(said("having chosen a start heading"));
    EXPECT_EQ(F_report(messages, "forward pass").taken, 0u);
}
