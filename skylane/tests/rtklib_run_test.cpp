// A real RTKLIB computation on a synthetic rover and base pair, through the adapter.
#include "gnss_fixture.h"
#include "platform/tests/support/temporary_folder.h"

#include "platform/event.h"
#include "skylane/geodesy.h"
#include "skylane/skylane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

using namespace Business_Processing_Gnss;

namespace
{
std::vector<_S_pvtData> s_delivered;
std::vector<std::pair<E_messageType, std::string>> s_log;

void F_recordMessage(E_messageType type, const std::string& text)
{
    s_log.emplace_back(type, text);
}

// The logged line that starts with the text (after its leading blanks), or "".
std::string F_logged(const std::string& start)
{
    for (const auto& entry : s_log)
    {
        const size_t first = entry.second.find_first_not_of(' ');
        if (first != std::string::npos && entry.second.compare(first, start.size(), start) == 0)
            return entry.second.substr(first);
    }
    return std::string();
}

// The solution lines of an rnx2rtkp output, its header left out.
std::vector<std::string> F_solutionLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '%')
            lines.push_back(line);
    return lines;
}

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
        m_folder = m_temporary.F_folder().string();
        s_delivered.clear();
        s_log.clear();
        IGnssEngine::P_setExitEvent(&m_exit);
        IGnssEngine::P_setPrintMessageCallback(&F_recordMessage);
    }
    void TearDown() override
    {
        CSkylane().F_unregisterAsyncCallback();
        IGnssEngine::P_setExitEvent(nullptr);
        IGnssEngine::P_setPrintMessageCallback(nullptr);
    }
    // Starts the engine the way the processing engine does, with the scenario's files loaded and merged.
    void F_start(CSkylane& engine, const SkylaneTests::_S_gnssScenario& scenario,
                 _ReceiverDynamicsMode dynamics = E_dynamicsNone)
    {
        ASSERT_EQ(engine.F_init(), E_success);
        ASSERT_EQ(engine.F_setParameters(false, dynamics), E_success);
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
    Test_Support::CTemporaryFolder m_temporary{"skylane-run"};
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

TEST_F(RtklibRun, EventRecordsFractionalEpochsAndNoLeapSecondsGiveEveryEpochOnItsSecond)
{
    for (const double version : {2.11, 3.04})
    {
        SCOPED_TRACE(version);
        s_delivered.clear();
        s_log.clear();
        SkylaneTests::_S_scenarioOptions options;
        options.rinexVersion = version;
        options.eventRecords = true;
        options.cycleSlipRecord = true; // RINEX 2
        options.earlyTagEvery = 7;      // epochs 6, 13, 20 and 27 are tagged x.999
        options.leapSecondsInHeader = false;
        const std::string folder = m_folder + (version < 3.0 ? "/v2" : "/v3");
        std::filesystem::create_directory(folder);
        const SkylaneTests::_S_gnssScenario scenario = SkylaneTests::F_writeScenario(folder, options);
        CSkylane engine;
        F_start(engine, scenario);
        const std::string output = folder + "/run-fw.sbf";
        engine.P_setOutputFileName(output);
        ASSERT_TRUE(engine.F_startRizeVarcessing(false));
        EXPECT_NE(
            F_logged("the rover file gives no leap seconds (no LEAP SECONDS record): UTC is taken as GPS "
                     "time less 18 s"),
            "");

        ASSERT_EQ(s_delivered.size(), scenario.rover.size());
        for (size_t k = 0; k < s_delivered.size(); ++k)
        {
            const _S_pvtData& pvt = s_delivered[k];
            EXPECT_EQ(pvt.gnssMode, 4) << "epoch " << k;
            EXPECT_LT(F_distance(pvt, scenario.rover[k]), 0.01) << "epoch " << k;
            Tools_DateTime::CDateTime expected;
            expected.P_setDateTime(1980, 1, 6, 0, 0, 0);
            expected +=
                Tools_DateTime::CDateTimeSpan(static_cast<int64_t>(scenario.epochGpsSeconds[k] - 18.0) *
                                              Tools_DateTime::CDateTime::TICKS_PER_SECOND);
            EXPECT_EQ(pvt.date, expected) << "epoch " << k;
        }

        // The logged command line, run by hand once the engine is closed, gives the same solution.
        const std::string command = F_logged("PP forward run: ");
        ASSERT_NE(command, "");
        const std::vector<std::string> adapter = F_solutionLines(output);
        ASSERT_EQ(adapter.size(), scenario.rover.size());
        EXPECT_TRUE(engine.F_deInit());
        std::filesystem::remove(output);
        ASSERT_EQ(
            std::system((command.substr(std::string("PP forward run: ").size()) + " 2>/dev/null").c_str()), 0)
            << command;
        EXPECT_EQ(F_solutionLines(output), adapter);
    }
}

TEST_F(RtklibRun, AirborneJobModelsDynamicsOnlyWithDoppler)
{
    for (const bool doppler : {false, true})
    {
        SCOPED_TRACE(doppler ? "with Doppler" : "without Doppler");
        s_delivered.clear();
        s_log.clear();
        SkylaneTests::_S_scenarioOptions options;
        options.epochs = 120;
        options.doppler = doppler;
        const std::string folder = m_folder + (doppler ? "/doppler" : "/plain");
        std::filesystem::create_directory(folder);
        const SkylaneTests::_S_gnssScenario scenario = SkylaneTests::F_writeScenario(folder, options);
        CSkylane engine;
        F_start(engine, scenario, E_dynamicsHigh);
        engine.P_setOutputFileName(folder + "/run-fw.sbf");
        ASSERT_TRUE(engine.F_startRizeVarcessing(false));
        EXPECT_NE(F_logged(doppler ? "PP receiver dynamics: on" : "PP receiver dynamics: off"), "");
        std::ifstream conf(folder + "/run-fw.conf");
        const std::string text((std::istreambuf_iterator<char>(conf)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(doppler ? "pos1-dynamics     =on" : "pos1-dynamics     =off"), std::string::npos);
        ASSERT_EQ(s_delivered.size(), scenario.rover.size());
        for (size_t k = 0; k < s_delivered.size(); ++k)
            EXPECT_LT(F_distance(s_delivered[k], scenario.rover[k]), 0.01) << "epoch " << k;
    }
}
