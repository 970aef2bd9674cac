// A real RTKLIB computation on a synthetic rover and base pair, through the adapter.
#include "gnss_fixture.h"

#include "platform/event.h"
#include "skylane/geodesy.h"
#include "skylane/skylane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace Business_Processing_Gnss;

namespace
{
std::vector<_S_pvtData> s_delivered;

int F_recordPvt(_S_pvtData* pvt, _S_sigilData* buffer, int capacity)
{
    (void)buffer, (void)capacity;
    s_delivered.push_back(*pvt);
    return 0;
}

class RtklibRun : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        if (Kit::CRtklibKit::F_findProgram("rnx2rtkp").empty())
            GTEST_SKIP() << "rnx2rtkp is not installed (Debian package rtklib)";
        char pattern[] = "/tmp/skylane-run-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        s_delivered.clear();
        IGnssEngine::P_setExitEvent(&m_exit);
    }
    void TearDown() override
    {
        CSkylane().F_unregisterAsyncCallback();
        IGnssEngine::P_setExitEvent(nullptr);
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder);
    }
    // Starts the engine the way the processing engine does, with the scenario's files loaded and merged.
    void F_start(CSkylane& engine, const SkylaneTests::_S_gnssScenario& scenario)
    {
        ASSERT_EQ(engine.F_init(), E_success);
        ASSERT_EQ(engine.F_setParameters(false, E_dynamicsNone), E_success);
        ASSERT_TRUE(engine.F_setSigilFrequency(10));
        ASSERT_TRUE(engine.F_setEpochInterval(1000));
        ASSERT_TRUE(engine.F_registerAsyncCallback(&F_recordPvt));
        ASSERT_TRUE(engine.F_loadRoverFile(scenario.roverPath, false, 0, 0, 0, ""));
        ASSERT_TRUE(
            engine.F_loadBaseStationFile(scenario.basePath, "BASE", false, false, 0, 0, 0, 0, 0, 0, ""));
        ASSERT_TRUE(engine.F_loadEphemerisFile(scenario.navigationPath));
        ASSERT_EQ(engine.F_mergeReferencesFiles(true), E_success);
        Tools_DateTime::CDateTime first, last;
        uint32_t leap = 0;
        ASSERT_TRUE(engine.F_getRoverTimeLimit(first, last, leap));
        ASSERT_TRUE(engine.F_setProcessingPeriod(first, last, false));
    }

    Platform::CEvent m_exit{true, false};
    std::string m_folder;
};

double F_distance(const _S_pvtData& pvt, const SkylaneTests::_S_point& truth)
{
    double x = 0, y = 0, z = 0;
    F_llaToEcef(pvt.latitude, pvt.longitude, pvt.altitude + pvt.geoidalSeparation, x, y, z);
    return std::sqrt((x - truth.x) * (x - truth.x) + (y - truth.y) * (y - truth.y) +
                     (z - truth.z) * (z - truth.z));
}
} // namespace

TEST_F(RtklibRun, ForwardKinematicSolutionIsFixedToTheTruePositionsAtEveryEpoch)
{
    const SkylaneTests::_S_gnssScenario scenario = SkylaneTests::F_writeScenario(m_folder);
    ASSERT_GE(scenario.satellites, 6);
    CSkylane engine;
    F_start(engine, scenario);
    engine.P_setOutputFileName(m_folder + "/run-fw.pos");
    ASSERT_TRUE(engine.F_startRizeVarcessing(false));
    std::string text;
    EXPECT_TRUE(engine.F_getPvtCalculationResult(text)) << text;

    ASSERT_EQ(s_delivered.size(), scenario.rover.size());
    for (size_t k = 0; k < s_delivered.size(); ++k)
    {
        const _S_pvtData& pvt = s_delivered[k];
        EXPECT_EQ(pvt.gnssMode, 4) << "epoch " << k;
        EXPECT_TRUE(pvt.valid);
        EXPECT_LT(F_distance(pvt, scenario.rover[k]), 0.01) << "epoch " << k;
        // UTC: the GPS time of the epoch less the 18 leap seconds.
        Tools_DateTime::CDateTime expected;
        expected.P_setDateTime(1980, 1, 6, 0, 0, 0);
        expected += Tools_DateTime::CDateTimeSpan(static_cast<int64_t>(scenario.epochGpsSeconds[k] - 18.0) *
                                                  Tools_DateTime::CDateTime::TICKS_PER_SECOND);
        EXPECT_EQ(pvt.date, expected) << "epoch " << k;
        EXPECT_GT(pvt.latitudeSd, 0.0);
        EXPECT_LT(pvt.latitudeSd, 0.05);
    }
    EXPECT_TRUE(std::filesystem::file_size(m_folder + "/run-fw.pos") > 0);
    EXPECT_TRUE(engine.F_deInit());
}

TEST_F(RtklibRun, BackwardRunDeliversTheEpochsInReverse)
{
    const SkylaneTests::_S_gnssScenario scenario = SkylaneTests::F_writeScenario(m_folder);
    CSkylane engine;
    F_start(engine, scenario);
    ASSERT_TRUE(engine.F_startRizeVarcessing(true));
    ASSERT_EQ(s_delivered.size(), scenario.rover.size());
    const size_t last = scenario.rover.size() - 1;
    for (size_t k = 0; k < s_delivered.size(); ++k)
    {
        EXPECT_EQ(s_delivered[k].gnssMode, 4) << "epoch " << k;
        EXPECT_LT(F_distance(s_delivered[k], scenario.rover[last - k]), 0.01) << "epoch " << k;
    }
}
