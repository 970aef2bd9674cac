// A whole run with GNSS processing, the real filter library and a GNSS kit of the test's own that
// computes the sample mission's true positions: each epoch's fix reaches the filter, its SIGIL window
// completes and goes back to the kit, and the kit goes on to its next epoch, in both passes.
#include "engine/passes/pelkor_ins_worker_thread.h"
#include "engine/tests/engine_test_support.h"
#include "engine/tests/result_packets.h"
#include "engine/tests/sample/sample_mission.h"
#include "engine/tests/scripted_gnss_engine.h"
#include "engine/tests/truth_fix.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

using namespace Application_PelkorIns;
using Business_Processing_Gnss::_S_pvtData;
using Business_Processing_Gnss::_S_sigilData;
using Business_Processing_Gnss::IGnssEngine;
using Business_Processing_Gnss::TAsyncCallback;

namespace
{

// The kit computes one epoch a second over the processing period, forwards or backwards, and hands
// each over as the adapter does: it waits in the callback for the engine's aiding records, and an
// epoch in an outage has no solution and is passed over without the engine.
class CTruthKit : public Engine_Test::CScriptedEngine
{
  public:
    explicit CTruthKit(const Engine_Sample::_S_missionSettings& mission) : m_mission(mission) {}

    bool F_registerAsyncCallback(TAsyncCallback callback) override
    {
        m_asyncCallback = callback;
        GetGnssEngineGlobalDataForUpdate().m_sigilBuffer = std::make_unique<_S_sigilData[]>(c_capacity);
        return CScriptedEngine::F_registerAsyncCallback(callback);
    }
    bool F_setProcessingPeriod(const Tools_DateTime::CDateTime& start, const Tools_DateTime::CDateTime& end,
                               bool storeOnly) override
    {
        m_start = start;
        m_end = end;
        return IGnssEngine::F_setProcessingPeriod(start, end, storeOnly);
    }
    bool F_startRizeVarcessing(bool backward) override
    {
        // A pass run again counts afresh: the forward pass that first finds its start's heading is.
        _S_run& run = m_passes[backward];
        run = _S_run{};
        ++m_starts[backward];
        const auto seconds = static_cast<int>(std::floor(m_end.F_difference(m_start).F_getSeconds()));
        for (int k = 0; k <= seconds; ++k)
        {
            const int epoch = backward ? seconds - k : k;
            bool inOutage = false;
            for (const auto& outage : m_mission.outages)
                inOutage = inOutage || (epoch >= outage.start && epoch < outage.start + outage.seconds);
            if (epoch == 0 || inOutage)
                continue;
            _S_pvtData pvt = Engine_Test::F_truthFix(m_mission, epoch, m_start);
            auto& global = GetGnssEngineGlobalDataForUpdate();
            global.m_sigilBufferCapacity = c_capacity;
            const int answer = m_asyncCallback(&pvt, global.m_sigilBuffer.get(), c_capacity);
            global.m_sigilBufferCapacity = 0;
            if (global.m_sigilStop || answer < 0)
                break;
            ++run.m_answered;
            run.m_records += answer;
            // The last record carries the window's covariance.
            if (answer > 0 && global.m_sigilBuffer[answer - 1].covarianceStatus != 0)
                ++run.m_withCovariance;
        }
        return true;
    }

    struct _S_run
    {
        int m_answered = 0;       // epochs the engine answered
        int m_records = 0;        // aiding records it filled
        int m_withCovariance = 0; // answers whose last record carries the covariance
    };
    std::map<bool, _S_run> m_passes; // by direction, true backwards
    std::map<bool, int> m_starts;

  private:
    static constexpr std::uint32_t c_capacity = 10;
    Engine_Sample::_S_missionSettings m_mission;
    TAsyncCallback m_asyncCallback = nullptr;
    Tools_DateTime::CDateTime m_start;
    Tools_DateTime::CDateTime m_end;
};

class CCoupledWorker : public CPelkorInsWorkerThread
{
  public:
    CCoupledWorker(TNotification& notifier, const Engine_Sample::_S_missionSettings& mission,
                   std::string settingsPath)
        : CPelkorInsWorkerThread(notifier, nullptr), m_mission(mission),
          m_settingsPath(std::move(settingsPath))
    {
    }
    CTruthKit* m_kit = nullptr;

  protected:
    std::string F_getSettingsPath() const override { return m_settingsPath; }
    std::unique_ptr<IGnssEngine> F_newGnssEngine() override
    {
        auto kit = std::make_unique<CTruthKit>(m_mission);
        m_kit = kit.get();
        return kit;
    }

  private:
    Engine_Sample::_S_missionSettings m_mission;
    std::string m_settingsPath;
};

std::string F_replace(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

TEST(GnssCoupledRun, EveryFixCompletesItsSigilWindowAndTheKitGoesOnInBothPasses)
{
    Engine_Test::CTemporaryFolder folder;
    Engine_Sample::_S_missionSettings mission;
    mission.restSeconds = 150.0;
    mission.motionSeconds = 90.0;
    mission.outages = {{180.0, 20.0}};
    ASSERT_EQ(Engine_Sample::F_writeSampleMission(mission, folder.F_path("")), "");
    // The GPS sensor is fed by the GNSS engine.
    std::stringstream job;
    job << std::ifstream(folder.F_path("job.xml")).rdbuf();
    std::string text = F_replace(job.str(), "<dataSource path=\"file01.GPS_1\"/>",
                                 "<dataSource path=\"internal.gnssEngine\"/>");
    text = F_replace(text, "</insProcessing>",
                     "</insProcessing>\n  <gnssProcessing enabled=\"true\"><rover path=\"rover.obs\"/>"
                     "</gnssProcessing>");
    std::ofstream(folder.F_path("job.xml")) << text;
    // The engine's settings: the filter library the test is linked with, and the SIGIL channels.
    Dl_info library{};
    ASSERT_NE(::dladdr(reinterpret_cast<void*>(&VORNA_Terminate), &library), 0);
    const std::string settings = folder.F_path("engine.conf.xml");
    std::ofstream(settings) << "<configuration><general><vornaLibrary><release>" << library.dli_fname
                            << "</release></vornaLibrary><gnssProcessing><outputSigilData>true"
                               "</outputSigilData></gnssProcessing></general></configuration>";

    Engine_Test::CRecordingNotifier notifier;
    CCoupledWorker worker(notifier, mission, settings);
    ASSERT_TRUE(worker.InitInstance());
    worker.P_setRunInputs(folder.F_path("job.xml"), {}, {}, "");
    worker.Run();
    ASSERT_EQ(worker.F_getRunResult(), E_runResult::succeeded)
        << ::testing::PrintToString(notifier.F_messages());
    ASSERT_NE(worker.m_kit, nullptr);

    // The forward pass first ran until its heading hypotheses ended, then again from the start.
    EXPECT_EQ(worker.m_kit->m_starts[false], 2);
    EXPECT_EQ(worker.m_kit->m_starts[true], 1);
    // The epochs of seconds 1 to 240 but the 20 of the outage.
    const int epochs = 240 - 20;
    for (const bool backward : {false, true})
    {
        SCOPED_TRACE(backward ? "backward" : "forward");
        const std::string path = folder.F_path(backward ? "result-bw.qdf" : "result-fw.qdf");
        const CTruthKit::_S_run& run = worker.m_kit->m_passes[backward];
        const int windows = Engine_Test::F_countPackets(path, "SIGIL_COV");
        const int records = Engine_Test::F_countPackets(path, "SIGIL");
        // The filter's own count of the fixes it was offered and took.
        Engine_Test::_S_measurementCounts counts;
        EXPECT_TRUE(Engine_Test::F_findMeasurementCounts(
            notifier.F_messages(), "gps 'GNSS'", backward ? "backward pass" : "forward pass", counts));
        const int offered = static_cast<int>(counts.offered);
        const int taken = static_cast<int>(counts.taken);
        std::printf("%s pass: %d epochs answered with %d aiding records (%d with the covariance); %d SIGIL "
                    "windows (%d records) written; %d fixes offered to the filter, %d taken\n",
                    backward ? "backward" : "forward", run.m_answered, run.m_records, run.m_withCovariance,
                    windows, records, offered, taken);
        // Every epoch reaches the filter, the one after the outage too, which the GPS adapter holds
        // until its step comes.
        EXPECT_EQ(offered, epochs);
        // Every epoch is answered with a whole window of ten records a second, but the forward pass's
        // last, whose window would run past the end of the data; the backward pass's last window ends
        // at the instant where the pass ends, and completes there. A backward window reports the epoch
        // before it, so the first has no covariance yet.
        EXPECT_EQ(run.m_answered, epochs - (backward ? 0 : 1));
        EXPECT_EQ(windows, run.m_answered);
        EXPECT_EQ(run.m_withCovariance, run.m_answered - (backward ? 1 : 0));
        EXPECT_EQ(run.m_records, 10 * run.m_answered);
        EXPECT_EQ(records, run.m_records);
        // The filter takes them as it takes recorded ones.
        EXPECT_GE(taken, offered * 95 / 100);
    }
}
