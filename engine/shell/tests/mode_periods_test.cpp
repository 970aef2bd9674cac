// The four filter modes brought in line before each IMU record: user periods, the INS's live modes,
// the defaults, the compatibility rule, against the real filter library.
#include "engine/passes/jyn_imu_fw_bw.h"
#include "engine/sensors/jyn_aiding_sensor.h"
#include "engine/tests/engine_test_support.h"
#include "vorna/vorna.h"

#include <gtest/gtest.h>

using namespace Application_PelkorIns;
using Business_Processing::CProcessingTime;
using Tools_DateTime::CDateTimeSpan;

namespace
{

CProcessingTime F_at(int seconds)
{
    return CProcessingTime(CDateTimeSpan(static_cast<int64_t>(seconds) * 10000000));
}

Business_Processing::CUserProcessingPeriod F_period(int from, int to)
{
    using TTime = Business_Processing::CUserProcessingPeriod::TTimeInput;
    return Business_Processing::CUserProcessingPeriod(TTime(F_at(from)), TTime(F_at(to)));
}

class ModePeriods : public ::testing::Test
{
  protected:
    void SetUp() override { ASSERT_EQ(VORNA_PreInitialize(), 0); }
    void TearDown() override { VORNA_Terminate(); }

    // The four operations at time t.
    bool F_apply(CJynImuFwBw& feed, int t)
    {
        feed.P_setCurrentTime(F_at(t));
        return feed.F_applyZuptMode() && feed.F_applyCalibrationMode() && feed.F_applyAltitudeMode() &&
               feed.F_applyNavigationMode();
    }
    static std::int32_t F_zupt()
    {
        std::int32_t mode = -9;
        EXPECT_EQ(VORNA_GetZUPTMode(&mode), 0);
        return mode;
    }
    static std::int32_t F_altitude()
    {
        std::int32_t mode = -9;
        EXPECT_EQ(VORNA_GetAltitudeMode(&mode), 0);
        return mode;
    }
    static std::int32_t F_navigation()
    {
        std::int32_t mode = -9;
        EXPECT_EQ(VORNA_GetNavMode(&mode), 0);
        return mode;
    }
    static std::int32_t F_vehicle()
    {
        std::int32_t type = -9;
        VORNA_GetVehicleType(&type);
        return type;
    }

    Engine_Test::CRecordingNotifier m_notifier;
    CJynImuFwBw::TFilter m_filter;
};

TEST(DefaultZuptMode, ByEquipmentAndApplication)
{
    const std::int32_t row[7] = {3, 0, 0, 5, 0, 9, 9};
    for (const std::int32_t equipment : {13, 14, 15, 18, 30})
        for (std::int32_t application = 0; application < 7; ++application)
            EXPECT_EQ(CJynImuFwBw::F_getDefaultZuptMode(equipment, application), row[application])
                << equipment << " " << application;
    EXPECT_EQ(CJynImuFwBw::F_getDefaultZuptMode(7, 3), 0);
    EXPECT_EQ(CJynImuFwBw::F_getDefaultZuptMode(13, 7), 0);
    EXPECT_EQ(CJynImuFwBw::F_getDefaultZuptMode(37, 0), 0);
    EXPECT_EQ(CJynImuFwBw::F_getDefaultZuptMode(13, -1), 0);
}

TEST_F(ModePeriods, WithoutPeriodsTheDefaultsHoldAndTheCompatibilityRuleFollowsTheFiltersZuptMode)
{
    CJynImuFwBw feed(m_notifier, m_filter);
    ASSERT_TRUE(feed.F_initialize(13, 3));
    EXPECT_FALSE(feed.F_usesLiveZupt());
    const std::int32_t initialAltitude = feed.F_getInitialAltitudeMode();
    const std::int32_t navigation = F_navigation();
    ASSERT_TRUE(F_apply(feed, 1)) << ::testing::PrintToString(m_notifier.F_messages());
    EXPECT_EQ(F_zupt(), 5);
    EXPECT_EQ(F_altitude(), initialAltitude);
    std::int32_t instruction = -9;
    ASSERT_EQ(VORNA_GetDisplacementSsrCalibInstruction(&instruction), 0);
    EXPECT_EQ(instruction, 0);
    // The rule reads the mode the filter held before this record's change.
    EXPECT_EQ(F_navigation(), navigation);

    if (navigation == 0)
    {
        ASSERT_TRUE(F_apply(feed, 2));
        EXPECT_EQ(F_vehicle(), 1);
        EXPECT_EQ(F_navigation(), 1);
    }
    EXPECT_TRUE(m_notifier.F_messages().empty());
}

TEST_F(ModePeriods, TheJobsZuptModeIsInstalledEvenWhenTheFilterReportsItAlready)
{
    // A filter initialised again keeps the ZUPT mode of the run before but clears its ZUPT records,
    // which leaves every kind usable with no noise: a moving vehicle would be held still.
    ASSERT_EQ(VORNA_SetZUPTMode(0), 0);
    ASSERT_EQ(VORNA_PreInitialize(), 0);
    const VORNA_SensorCode kinds[] = {F_sensorCode("zupt"), F_sensorCode("trzu"), F_sensorCode("pozu"),
                                      F_sensorCode("rszu")};
    CJynImuFwBw feed(m_notifier, m_filter);
    ASSERT_TRUE(feed.F_initialize(7, 3));
    ASSERT_EQ(feed.F_getDefaultZuptMode(), 0);
    ASSERT_EQ(F_zupt(), 0);
    ASSERT_TRUE(F_apply(feed, 1)) << ::testing::PrintToString(m_notifier.F_messages());
    for (const VORNA_SensorCode kind : kinds)
    {
        VORNA_ZuptDescriptor descriptor{};
        ASSERT_EQ(VORNA_GetZUPTParameters(&descriptor, kind), 0);
        EXPECT_EQ(descriptor.mode, 2) << kind;
    }
}

TEST_F(ModePeriods, PeriodsWinAndLivePeriodsFollowTheIns)
{
    m_filter.CJynImuFwBw::TFilter::TBase::F_addAltitudeMode(
        F_period(10, 20), ::Business_Processing_Ins::CAltitudeMode::s_modeDepth);
    m_filter.CJynImuFwBw::TFilter::TBase::F_addAltitudeMode(
        F_period(20, 30), ::Business_Processing_Ins::CAltitudeMode::s_modeLive);
    m_filter.CJynImuFwBw::TFilter::TBase::F_addCalibrationMode(
        F_period(10, 20), ::Business_Processing_Ins::CCalibrationMode::s_modeFine);
    CJynImuFwBw feed(m_notifier, m_filter);
    feed.P_setCompatibility(false);
    ASSERT_TRUE(feed.F_initialize(7, 0));
    EXPECT_TRUE(feed.F_usesLiveZupt());
    CJynImuFwBw::TLiveData live;
    live.zuptMode = 3;
    live.altitudeMode = 3;
    feed.P_setLiveRecord(&live);
    // Outside navigation mode 0 the filter derives the altitude mode itself.
    ASSERT_EQ(VORNA_SetNavMode(0), 0);

    ASSERT_TRUE(F_apply(feed, 15)) << ::testing::PrintToString(m_notifier.F_messages());
    EXPECT_EQ(F_altitude(), ::Business_Processing_Ins::CAltitudeMode::s_modeDepth);
    EXPECT_EQ(F_zupt(), 3);
    std::int32_t instruction = -9;
    ASSERT_EQ(VORNA_GetDisplacementSsrCalibInstruction(&instruction), 0);
    EXPECT_EQ(instruction, ::Business_Processing_Ins::CCalibrationMode::s_modeFine);

    // A live period behaves as no period: the INS's mode; outside the calibration period the
    // instruction returns to 0.
    ASSERT_TRUE(F_apply(feed, 25));
    EXPECT_EQ(F_altitude(), 3);
    ASSERT_EQ(VORNA_GetDisplacementSsrCalibInstruction(&instruction), 0);
    EXPECT_EQ(instruction, 0);

    // Without the live record the initial altitude mode and the default ZUPT mode come back.
    feed.P_setLiveRecord(nullptr);
    ASSERT_TRUE(F_apply(feed, 35));
    EXPECT_EQ(F_altitude(), feed.F_getInitialAltitudeMode());
    EXPECT_EQ(F_zupt(), 0);
    EXPECT_TRUE(m_notifier.F_messages().empty());
}

TEST_F(ModePeriods, NavigationModeOnlyInsideItsPeriods)
{
    ASSERT_NE(m_filter.F_addNavigationMode(PelkorIns::Business_Processing_Ins::CNavigationMode::s_modeAero,
                                           F_period(10, 20)),
              nullptr);
    CJynImuFwBw feed(m_notifier, m_filter);
    feed.P_setCompatibility(false);
    ASSERT_TRUE(feed.F_initialize(7, 0));
    const std::int32_t before = F_navigation();
    feed.P_setCurrentTime(F_at(5));
    ASSERT_TRUE(feed.F_applyNavigationMode());
    EXPECT_EQ(F_navigation(), before);
    feed.P_setCurrentTime(F_at(15));
    ASSERT_TRUE(feed.F_applyNavigationMode());
    EXPECT_EQ(F_navigation(), PelkorIns::Business_Processing_Ins::CNavigationMode::s_modeAero);
    // After the period the mode in force before it comes back; so it does backwards.
    feed.P_setCurrentTime(F_at(25));
    ASSERT_TRUE(feed.F_applyNavigationMode());
    EXPECT_EQ(F_navigation(), before);
    for (const int t : {25, 18, 12, 5})
    {
        feed.P_setCurrentTime(F_at(t));
        ASSERT_TRUE(feed.F_applyNavigationMode());
        EXPECT_EQ(F_navigation(),
                  t > 10 && t < 20 ? PelkorIns::Business_Processing_Ins::CNavigationMode::s_modeAero : before)
            << t;
    }
}

TEST_F(ModePeriods, EquipmentThatIgnoresTheLiveZuptAndAClearCompatibilityFlag)
{
    m_filter.F_addZupt(::Business_Processing_Ins::CZupt::s_modeLive, -2, -2, true, F_period(0, 100));
    CJynImuFwBw feed(m_notifier, m_filter);
    feed.P_setCompatibility(false);
    ASSERT_TRUE(feed.F_initialize(14, 3));
    CJynImuFwBw::TLiveData live;
    live.zuptMode = 2;
    feed.P_setLiveRecord(&live);
    const std::int32_t vehicle = F_vehicle();
    const std::int32_t navigation = F_navigation();
    ASSERT_TRUE(F_apply(feed, 5));
    ASSERT_TRUE(F_apply(feed, 6));
    // The default of equipment 14 on land, not the INS's mode; the vehicle and navigation stay.
    EXPECT_EQ(F_zupt(), 5);
    EXPECT_EQ(F_vehicle(), vehicle);
    EXPECT_EQ(F_navigation(), navigation);
}

} // namespace
