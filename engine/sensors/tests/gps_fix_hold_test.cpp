// The GPS adapter over the IMU steps of a pass, into the real filter library: a fix read ahead of the
// IMU time is kept until the step that reaches it, whether it comes from a GPS channel or from the
// GNSS engine. The engine's side is played as the kit and the passes play it: the kit hands one epoch
// over and waits, the pass takes it and lets the kit go on once the feedback window of that epoch has
// run (one second of IMU time), so the kit's next epoch may lie far ahead of the IMU.
#include "business/gnss_engine/gnss_engine.h"
#include "business/project/qdf_data_file.h"
#include "business/time/processing_time_reference.h"
#include "engine/readers/reader_processed_gps.h"
#include "engine/sensors/jyn_gps.h"
#include "engine/tests/engine_test_support.h"
#include "engine/tests/fixtures/qdf_fixture_writer.h"
#include "platform/event.h"
#include "qdf/qdf_ins_packets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using namespace Application_PelkorIns;
using Business_Processing::CProcessingTime;
using Business_Processing_Gnss::IGnssEngine;
using Engine_Test::CQdfFixtureWriter;
using Tools_DateTime::CDateTimeSpan;

namespace
{

constexpr std::int64_t c_second = CQdfFixtureWriter::c_ticksPerSecond;
constexpr std::int64_t c_step = c_second / 100;

CProcessingTime F_at(std::int64_t ticks)
{
    return CProcessingTime(CDateTimeSpan(ticks));
}

// The engine's positions, each one the kit's epoch handed over last.
class CHandedOverGps : public Application_Readers_Ins::CReaderProcessedGps
{
  public:
    Business_Processing_Gnss::_S_pvtData m_pvt;

  protected:
    Business_Processing_Gnss::_S_pvtData F_lastPvt() const override { return m_pvt; }
};

// Plays the kit: hands the epochs over in the order given, each once the pass has let it go on.
class CScriptedKit
{
  public:
    CScriptedKit(CHandedOverGps& reader, std::vector<std::int64_t> epochs) : m_reader(reader)
    {
        IGnssEngine::P_setExitEvent(&m_exit);
        IGnssEngine::P_resetEngineEvents();
        m_thread = std::thread(
            [this, epochs]
            {
                for (const std::int64_t ticks : epochs)
                {
                    m_reader.m_pvt.date = m_reader.F_getUtcOrigin() + CDateTimeSpan(ticks);
                    m_reader.m_pvt.latitude = 0.8;
                    m_reader.m_pvt.longitude = 0.1;
                    m_reader.m_pvt.latitudeSd = m_reader.m_pvt.longitudeSd = 0.02;
                    m_reader.m_pvt.altitudeSd = 0.04;
                    m_reader.m_pvt.pvtAvailable = 1;
                    m_reader.m_pvt.valid = 1;
                    IGnssEngine::P_signalComputedPvtDataAvailability();
                    if (IGnssEngine::F_waitForAvailableComputedSigilData() !=
                            Business_Processing_Gnss::E_waitAwaitedEvent ||
                        F_stopAsked())
                        return;
                }
                IGnssEngine::P_signalPVTEndOfCalculation();
            });
    }
    ~CScriptedKit()
    {
        IGnssEngine::P_enablePVTcomputation(false);
        IGnssEngine::P_signalComputedSigilDataAvailability(true);
        m_exit.P_set();
        m_thread.join();
        IGnssEngine::P_resetEngineEvents();
        IGnssEngine::P_setExitEvent(nullptr);
    }

  private:
    // The pass's hand-back at its end tells the kit to stop.
    struct CHandOver : IGnssEngine
    {
        static bool F_stopAsked() { return GetGnssEngineGlobalData().m_sigilStop; }
    };
    static bool F_stopAsked() { return CHandOver::F_stopAsked(); }

    CHandedOverGps& m_reader;
    Platform::CEvent m_exit{true, false};
    std::thread m_thread;
};

class GpsFixHold : public ::testing::Test
{
  protected:
    void SetUp() override { ASSERT_EQ(VORNA_PreInitialize(), 0); }
    void TearDown() override { VORNA_Terminate(); }

    // Steps of 10 ms over [0, end] in the pass's direction, fed as the passes feed them; the times
    // of the fixes handed to the filter, with the step of each. The feedback window of an engine
    // epoch ends one second of IMU time after it and lets the kit compute its next epoch.
    struct _S_fed
    {
        std::int64_t time;
        std::int64_t t0;
        std::int64_t t1;
    };
    std::vector<_S_fed> F_pass(CJynGps& adapter, bool forward, std::int64_t end)
    {
        std::vector<_S_fed> fed;
        IGnssEngine::P_setSigilCalculationStartDate(CProcessingTime(CProcessingTime::E_undefined));
        IGnssEngine::P_enablePVTcomputation(true);
        const std::int64_t steps = end / c_step + 1;
        for (std::int64_t k = 0; k < steps; ++k)
        {
            const std::int64_t t0 = forward ? k * c_step : end - (k + 1) * c_step;
            const std::int64_t t1 = t0 + c_step;
            bool pending = false;
            const auto feedUntil = [&]
            {
                return forward ? adapter.F_feedForwardUntil(F_at(t0), F_at(t1), pending)
                               : adapter.F_feedBackwardUntil(F_at(t0), F_at(t1), pending);
            };
            EXPECT_TRUE(feedUntil());
            while (pending)
            {
                const std::int64_t time = adapter.F_getCurrentTime().F_getElapsedTime().F_getTicks();
                std::int32_t datum = 0;
                EXPECT_TRUE(adapter.F_feedCurrent(forward ? 0 : 1, F_at(t0), datum))
                    << ::testing::PrintToString(m_notifier.F_messages());
                fed.push_back({time, t0, t1});
                EXPECT_TRUE(feedUntil());
            }
            const CProcessingTime* start = IGnssEngine::F_getSigilCalculationStartDate();
            if (start->F_isUsable())
            {
                const std::int64_t epoch = start->F_getElapsedTime().F_getTicks();
                if (forward ? t1 >= epoch + c_second : t0 <= epoch - c_second)
                {
                    IGnssEngine::P_setSigilCalculationStartDate(
                        CProcessingTime(CProcessingTime::E_undefined));
                    IGnssEngine::P_enablePVTcomputation(true);
                    IGnssEngine::P_signalComputedSigilDataAvailability(false);
                }
            }
        }
        return fed;
    }

    Engine_Test::CTemporaryFolder m_folder;
    Engine_Test::CRecordingNotifier m_notifier;
};

PelkorIns::Business_Inertial::CGps F_receiver()
{
    PelkorIns::Business_Inertial::CGps sensor;
    sensor.F_getLeverArm().P_setXv1(Business_Installation::CThreeAxisValues::TInput(0.0));
    sensor.F_getLeverArm().P_setXv2(Business_Installation::CThreeAxisValues::TInput(0.0));
    sensor.F_getLeverArm().P_setXv3(Business_Installation::CThreeAxisValues::TInput(0.0));
    return sensor;
}

} // namespace

TEST_F(GpsFixHold, AFixReadAheadIsKeptUntilItsStepFromTheEngineAndFromAChannel)
{
    // 1 Hz with a 20 s gap: the kit's first epoch after it is computed 19 s before the IMU reaches
    // it. Every 30 s: each epoch is computed 29 s ahead.
    std::vector<std::int64_t> withGap;
    for (std::int64_t s = 0; s <= 60; ++s)
        if (s <= 20 || s >= 40)
            withGap.push_back(s * c_second);
    std::vector<std::int64_t> everyThirty;
    for (std::int64_t s = 0; s <= 180; s += 30)
        everyThirty.push_back(s * c_second);
    const struct
    {
        const char* name;
        const std::vector<std::int64_t>& epochs;
        bool engine;
        bool forward;
    } cases[] = {
        {"1 Hz with a gap, engine, forward", withGap, true, true},
        {"1 Hz with a gap, engine, backward", withGap, true, false},
        {"30 s, engine, forward", everyThirty, true, true},
        {"30 s, engine, backward", everyThirty, true, false},
        {"1 Hz with a gap, channel, forward", withGap, false, true},
        {"30 s, channel, backward", everyThirty, false, false},
    };
    const PelkorIns::Business_Inertial::CGps sensor = F_receiver();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::int64_t> order = c.epochs;
        if (!c.forward)
            std::reverse(order.begin(), order.end());
        const std::int64_t end = c.epochs.back();
        std::vector<_S_fed> fed;
        P_resetAdapterInstances();
        if (c.engine)
        {
            CHandedOverGps reader;
            Tools_DateTime::CDateTime origin;
            origin.P_setUnixTime(1780000000, 0);
            reader.P_setUtcOrigin(origin);
            CJynGps adapter(m_notifier, reader, sensor, false);
            ASSERT_TRUE(adapter.F_configure(false));
            CScriptedKit kit(reader, order);
            fed = F_pass(adapter, c.forward, end);
        }
        else
        {
            const std::string path = m_folder.F_path(std::string(c.name) + ".qdf");
            {
                CQdfFixtureWriter writer(path);
                const auto gps = writer.F_addChannel<Storage_Qdf_Ins::CQdfGpsPacketV3>("GPS");
                for (const std::int64_t ticks : c.epochs)
                    ASSERT_TRUE(writer.F_writeGpsV3(gps, ticks, 45.0, 6.0, 12.0F, 0, 4, 0.02F));
                ASSERT_TRUE(writer.F_close());
            }
            Storage_Qdf::CQdfFile file;
            ASSERT_TRUE(file.F_open(path, 0) && file.F_readHeader());
            Business_Processing::CProcessingTimeReference reference;
            Business_Processing::CQdfDataFile dataFile{path, CDateTimeSpan(), reference};
            Business_Processing::CQdfDataSource source(&dataFile, "GPS");
            Application_Readers_Ins::CReaderGps reader;
            ASSERT_TRUE(reader.F_open(file.F_getChannelByName("GPS"), &source));
            ASSERT_TRUE(c.forward ? reader.F_goToFirst() : reader.F_goToLast());
            CJynGps adapter(m_notifier, reader, sensor, false);
            ASSERT_TRUE(adapter.F_configure(false));
            fed = F_pass(adapter, c.forward, end);
        }
        // Each epoch once, in the pass's order, and never before the IMU reaches it.
        std::vector<std::int64_t> times;
        for (const _S_fed& one : fed)
        {
            times.push_back(one.time);
            EXPECT_TRUE(c.forward ? one.time <= one.t1 : one.time >= one.t0)
                << one.time << " in [" << one.t0 << ", " << one.t1 << "]";
        }
        EXPECT_EQ(times, order);
    }
}
