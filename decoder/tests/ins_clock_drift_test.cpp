// The INS clock drift against UTC: century rule, raw drift across midnight, suspicious
// synchronisations, the mean filter and corrupt times of the day.
#include "decoder/ins_clock_drift.h"

#include <gtest/gtest.h>

#include <limits>

using Application_PelkorDecode::CInsClockDrift;

namespace
{
constexpr std::int64_t c_second = 10000000;
} // namespace

TEST(InsUtcCentury, YearsWithoutCenturyAreOfThe21stCentury)
{
    struct Case
    {
        std::uint16_t year, month, day, expected;
        bool added;
    };
    for (const Case& c : {Case{23, 5, 1, 2023, true}, Case{0, 1, 0, 2000, true}, Case{0, 0, 3, 2000, true},
                          Case{0, 0, 0, 0, false}, Case{99, 1, 1, 2099, true}, Case{100, 1, 1, 100, false},
                          Case{2019, 5, 14, 2019, false}})
    {
        std::uint16_t year = c.year;
        EXPECT_EQ(Application_PelkorDecode::F_completeUtcCentury(year, c.month, c.day), c.added) << c.year;
        EXPECT_EQ(year, c.expected);
    }
}

TEST(MeanFilter, KeepsTheMeanOfTheLastWindowAndClampsAZeroWindow)
{
    Algorithm::CMeanFilter<double> filter(2);
    filter.P_add(1.0);
    filter.P_add(3.0);
    EXPECT_DOUBLE_EQ(filter.F_getMean(), 2.0);
    filter.P_add(7.0);
    EXPECT_DOUBLE_EQ(filter.F_getMean(), 5.0);
    EXPECT_EQ(filter.F_getCount(), 2u);

    Algorithm::CMeanFilter<double> zero(0);
    EXPECT_EQ(zero.F_getWindow(), 1u);
    zero.P_add(4.0);
    zero.P_add(6.0);
    EXPECT_DOUBLE_EQ(zero.F_getMean(), 6.0);
}

TEST(InsClockDrift, RawDriftIsRelativeToTheFirstAndContinuousAcrossMidnight)
{
    CInsClockDrift drift(20);
    CInsClockDrift::_S_synchronization sync;
    // INS clock 10 s ahead of UTC at 23:59:40, then 10.001 s ahead just after midnight.
    ASSERT_TRUE(drift.F_add(86390 * c_second, 23, 59, 40.0f, 100.0, sync));
    EXPECT_DOUBLE_EQ(sync.rawDrift, 0.0);
    EXPECT_EQ(sync.status, CInsClockDrift::c_filtered);
    ASSERT_TRUE(drift.F_add(86400 * c_second + 30 * c_second + 10000, 0, 0, 20.0f, 100.0, sync));
    EXPECT_NEAR(sync.rawDrift, 0.001, 1e-6);
    EXPECT_EQ(sync.status, CInsClockDrift::c_notFirst | CInsClockDrift::c_filtered);
    EXPECT_NEAR(sync.smoothedDrift, 0.0005, 1e-6);
    EXPECT_NEAR(static_cast<double>(drift.F_getCorrectionTicks()), 5000.0, 1.0);
    // INS time of the day passes midnight while UTC does not yet: still continuous.
    ASSERT_TRUE(drift.F_add(2 * 86400 * c_second + 5 * c_second, 23, 59, 55.0f, 100.0, sync));
    EXPECT_NEAR(sync.rawDrift, 0.0, 1e-6);
}

TEST(InsClockDrift, JumpBeyondHalfAnImuPeriodIsSuspiciousAndNotFiltered)
{
    CInsClockDrift drift(20);
    CInsClockDrift::_S_synchronization sync;
    ASSERT_TRUE(drift.F_add(100 * c_second, 0, 1, 30.0f, 200.0, sync));
    // 3 ms at 200 Hz: beyond 2.5 ms.
    ASSERT_TRUE(drift.F_add(200 * c_second + 30000, 0, 3, 10.0f, 200.0, sync));
    EXPECT_EQ(sync.status,
              CInsClockDrift::c_notFirst | CInsClockDrift::c_filtered | CInsClockDrift::c_suspicious);
    EXPECT_NEAR(sync.rawDrift, 0.003, 1e-6);
    EXPECT_DOUBLE_EQ(sync.smoothedDrift, 0.0);
    EXPECT_EQ(drift.F_getCorrectionTicks(), 0);
}

TEST(InsClockDrift, CorruptTimesOfTheDayAreRefusedWithoutEffect)
{
    CInsClockDrift drift(20);
    CInsClockDrift::_S_synchronization sync;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinite = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(drift.F_add(c_second, 0, 0, nan, 100.0, sync));
    EXPECT_FALSE(drift.F_add(c_second, 0, 0, infinite, 100.0, sync));
    EXPECT_FALSE(drift.F_add(c_second, 0, 0, 3.0e38f, 100.0, sync));
    EXPECT_FALSE(drift.F_add(c_second, 0, 0, -1.0f, 100.0, sync));
    EXPECT_FALSE(drift.F_add(c_second, 24, 0, 1.0f, 100.0, sync));
    EXPECT_FALSE(drift.F_add(c_second, 0, 60, 1.0f, 100.0, sync));
    EXPECT_FALSE(drift.F_add(-1, 0, 0, 1.0f, 100.0, sync));
    EXPECT_FALSE(drift.F_hasSynchronization());
}

TEST(InsClockDrift, CompensationFollowsTheRequestThenTheSynchronisationThenTheEquipment)
{
    struct Case
    {
        std::int32_t cud, method, equipment;
        bool compensated;
    };
    for (const Case& c :
         {Case{1, 2, 1, false}, Case{2, 0, 7, true}, Case{0, 2, 7, true}, Case{0, 0, 1, false},
          Case{0, 1, 18, false}, Case{0, -1, 13, true}, Case{0, -1, 7, false}, Case{0, -1, 19, false}})
        EXPECT_EQ(Application_PelkorDecode::F_decideDriftCompensation(c.cud, c.method, c.equipment),
                  c.compensated)
            << c.cud << " " << c.method << " " << c.equipment;
}

TEST(InsTimeTags, FiveMillisecondShiftWrapsIntoTheClockCycle)
{
    using Application_PelkorDecode::F_shiftCount5ms;
    using Application_PelkorDecode::F_shiftReference5ms;
    std::int64_t shifted = 0;
    ASSERT_TRUE(F_shiftCount5ms(30, 86400.0, shifted));
    EXPECT_EQ(shifted, 30 - 50 + 864000000);
    ASSERT_TRUE(F_shiftCount5ms(50, 86400.0, shifted));
    EXPECT_EQ(shifted, 0);
    ASSERT_TRUE(F_shiftCount5ms(4000000000u, 86400.0, shifted));
    EXPECT_EQ(shifted, 3999999950);

    ASSERT_TRUE(F_shiftReference5ms(10000, 86400.0, shifted));
    EXPECT_EQ(shifted, 10000 - 50000 + 86400 * c_second);
    ASSERT_TRUE(F_shiftReference5ms(50000, 86400.0, shifted));
    EXPECT_EQ(shifted, 0);

    for (double cycle : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                         std::numeric_limits<double>::infinity(), 1e300})
    {
        EXPECT_FALSE(F_shiftCount5ms(30, cycle, shifted)) << cycle;
        EXPECT_FALSE(F_shiftReference5ms(10000, cycle, shifted)) << cycle;
    }
}

TEST(InsTimeTags, SecondsToTicksAndCountsRefuseCorruptValues)
{
    using Application_PelkorDecode::F_countFromSeconds;
    using Application_PelkorDecode::F_ticksFromSeconds;
    std::int64_t ticks = 0;
    ASSERT_TRUE(F_ticksFromSeconds(12.5f, ticks));
    EXPECT_EQ(ticks, 125000000);
    std::uint32_t count = 0;
    ASSERT_TRUE(F_countFromSeconds(0.25f, count));
    EXPECT_EQ(count, 2500u);
    ASSERT_TRUE(F_countFromSeconds(0.0f, count));
    EXPECT_EQ(count, 0u);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinite = std::numeric_limits<float>::infinity();
    for (float bad : {nan, infinite, -infinite, -0.5f, 3.0e38f})
    {
        EXPECT_FALSE(F_ticksFromSeconds(bad, ticks)) << bad;
        EXPECT_FALSE(F_countFromSeconds(bad, count)) << bad;
    }
    // Beyond the 32-bit count of 100 microseconds (about 429497 s).
    EXPECT_FALSE(F_countFromSeconds(500000.0f, count));
}
