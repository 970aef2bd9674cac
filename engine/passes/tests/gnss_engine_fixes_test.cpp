// Whole runs of the engine in process over a short simulated mission whose GNSS receiver is fed by the
// GNSS engine: a scripted one that computes the mission's true positions at its epochs and hands them
// over as the kit does, one at a time through the callback, each only once the pass has taken the one
// before and run its feedback window. Every epoch reaches the filter once in each pass, read in the
// pass's counts as a user reads them.
#include "business/gnss_engine/gnss_engine.h"
#include "engine/passes/vorna_interface.h"
#include "engine/tests/job_run.h"
#include "engine/tests/result_packets.h"
#include "engine/tests/sample/sample_mission.h"
#include "engine/tests/scripted_gnss_engine.h"
#include "engine/tests/truth_fix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Application_PelkorIns;
using Engine_Test::CRecordingNotifier;
using Engine_Test::F_readText;
using Engine_Test::P_replace;

namespace
{

using namespace Business_Processing_Gnss;

// The mission's true positions at one epoch every interval seconds of the processing period, its
// first and last instants included.
class CTruthEngine : public Engine_Test::CScriptedEngine
{
  public:
    CTruthEngine(const Engine_Sample::_S_missionSettings& mission, double interval)
        : m_mission(mission), m_interval(interval)
    {
    }

    bool F_startRizeVarcessing(bool backward) override
    {
        const CGnssEngineGlobalData& global = GetGnssEngineGlobalData();
        const double seconds =
            static_cast<double>(global.m_utcPeriodEnd.F_difference(global.m_utcPeriodStart).F_getTicks()) /
            1.0e7;
        const auto last = static_cast<int>(std::floor(seconds / m_interval + 1.0e-9));
        for (int i = 0; i <= last; ++i)
        {
            const double t = (backward ? last - i : i) * m_interval;
            _S_pvtData pvt = Engine_Test::F_truthFix(m_mission, t, global.m_utcPeriodStart);
            const int answer = m_callback(&pvt, nullptr, 0);
            if (GetGnssEngineGlobalData().m_sigilStop || answer < 0)
                break;
        }
        return true;
    }

  private:
    Engine_Sample::_S_missionSettings m_mission;
    double m_interval;
};

class CGnssMissionWorker : public CPelkorInsWorkerThread
{
  public:
    CGnssMissionWorker(TNotification& notifier, CPelkorInsManager* manager,
                       std::function<std::unique_ptr<IGnssEngine>()> makeEngine)
        : CPelkorInsWorkerThread(notifier, manager), m_makeEngine(std::move(makeEngine))
    {
    }
    ~CGnssMissionWorker() override { P_stopAndJoin(); }

  protected:
    std::string F_getSettingsPath() const override { return "/nonexistent/engine-gnss-fixes.conf.xml"; }
    std::unique_ptr<IGnssEngine> F_newGnssEngine() override { return m_makeEngine(); }

  private:
    std::function<std::unique_ptr<IGnssEngine>()> m_makeEngine;
};

} // namespace

TEST(GnssEngineFixes, EveryEpochReachesTheFilterOnceInEachPassAt1HzAndEvery30s)
{
    // The engine goes on to its next epoch once the pass has sent it the feedback of the last one,
    // which the filter library's SIGIL data make.
    VORNA_PrepareSigilData prepared{};
    if (CVornaInterface().VORNA_GetPrepareSigilData(&prepared) != VORNA_STATUS_OK)
        GTEST_SKIP()
            << "the filter library gives no SIGIL data: the GNSS engine cannot go past its first epoch";
    // Two minutes at rest and three of motion: 301 epochs at 1 Hz, 11 every 30 s, both ends included.
    // The two runs share the process, as the engine's passes share the GNSS engine's hand-over.
    for (const double interval : {1.0, 30.0})
    {
        SCOPED_TRACE(interval);
        Engine_Test::CTemporaryFolder folder;
        Engine_Sample::_S_missionSettings mission;
        mission.restSeconds = 120.0;
        mission.motionSeconds = 180.0;
        mission.outages.clear();
        ASSERT_EQ(Engine_Sample::F_writeSampleMission(mission, folder.F_folder()), "");
        std::string job = F_readText(folder.F_path("job.xml"));
        P_replace(job, "<dataSource path=\"file01.GPS_1\"/>", "<dataSource path=\"internal.gnssEngine\"/>");
        P_replace(
            job, "  <output ",
            "  <gnssProcessing enabled=\"true\">\n    <rover path=\"rover.sbf\"/>\n  </gnssProcessing>\n"
            "  <output ");
        std::ofstream(folder.F_path("job.xml"), std::ios::trunc) << job;
        folder.F_write("rover.sbf", "");

        CRecordingNotifier notifier;
        const E_runResult result = Engine_Test::F_runJob(
            notifier,
            [&](CPelkorInsManager::TNotification& to, CPelkorInsManager* owner)
            {
                return std::make_unique<CGnssMissionWorker>(
                    to, owner, [&] { return std::make_unique<CTruthEngine>(mission, interval); });
            },
            folder.F_path("job.xml"));
        const auto messages = notifier.F_messages();
        ASSERT_EQ(result, E_runResult::succeeded) << ::testing::PrintToString(messages);
        const unsigned epochs = static_cast<unsigned>(300.0 / interval) + 1;
        for (const char* pass : {"forward pass", "backward pass"})
        {
            Engine_Test::_S_measurementCounts counts;
            EXPECT_TRUE(Engine_Test::F_findMeasurementCounts(messages, "gps 'GNSS'", pass, counts))
                << pass << ": " << ::testing::PrintToString(messages);
            EXPECT_EQ(counts.offered, epochs) << pass;
            EXPECT_TRUE(counts.F_eachAccountedFor()) << pass << ": " << ::testing::PrintToString(messages);
        }
        // Each pass file holds the filter's record of each epoch, the one that closes the pass too.
        for (const char* pass : {"result-fw.qdf", "result-bw.qdf"})
            EXPECT_EQ(Engine_Test::F_countPackets(folder.F_path(pass), "GNSS_PVT"), static_cast<int>(epochs))
                << pass;
    }
}
