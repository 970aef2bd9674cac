/*
 * Feeds the frequency detector with record counters and times and checks the rate it derives from
 * a run of consecutive records. The rate spans the whole run, from its first record to the latest,
 * with 10,000 time units to the second. The counter wraps after 5999 and the time after one day. A
 * record that breaks the run is refused but becomes the start of the next one, so the order of
 * samples decides each result.
 */
#include "foundation/imu_frequency_detector.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace
{

using Business_Inertial::CImuFrequencyDetector;

struct _S_sample
{
    std::uint16_t counter;
    std::uint32_t time;
    bool accepted;
    std::optional<double> rate; // expected rate after the sample, when one is available
};

// The detector is not reset here, so samples continue whatever run it already holds.
void P_feed(CImuFrequencyDetector& detector, const std::vector<_S_sample>& samples)
{
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        SCOPED_TRACE(::testing::Message() << "sample " << i);
        EXPECT_EQ(detector.F_addSample(samples[i].counter, samples[i].time), samples[i].accepted);
        // An empty rate skips the check; it does not claim that the detector has no rate.
        if (samples[i].rate)
        {
            // Inside this helper a failed ASSERT leaves only the helper, and the calling test goes
            // on.
            ASSERT_TRUE(detector.F_isRateAvailable());
            EXPECT_DOUBLE_EQ(detector.F_getRate(), *samples[i].rate);
        }
    }
}

TEST(ImuFrequencyDetector, ConsecutiveRecordsGiveTheRate)
{
    CImuFrequencyDetector detector(10);
    // One step in 50 units, or 5 ms, is 200 Hz. The first record is accepted but gives no rate by
    // itself.
    P_feed(detector, {{100, 0, true, std::nullopt}, {101, 50, true, 200.0}, {102, 100, true, 200.0}});
    EXPECT_EQ(detector.F_getRecordCount(), 3u);
}

TEST(ImuFrequencyDetector, RateIsTotalStepsOverTotalTime)
{
    CImuFrequencyDetector detector(10);
    // Steps 1 then 3 over 100 + 100 units: 4 frames in 20 ms = 200 Hz, not the mean of 100 and 300.
    P_feed(detector, {{10, 1000, true, std::nullopt}, {11, 1100, true, 100.0}, {14, 1200, true, 200.0}});
}

TEST(ImuFrequencyDetector, CounterAndTimeWrapAround)
{
    CImuFrequencyDetector detector(10);
    P_feed(detector, {{5998, 863999980, true, std::nullopt},
                      {5999, 863999990, true, 1000.0},
                      {1, 10, true, 3.0 / 30.0 * 10000.0}}); // steps 2 and 20 units across both wraps
}

TEST(ImuFrequencyDetector, BrokenRunsRestartAtTheRecord)
{
    struct _S_case
    {
        const char* name;
        std::vector<_S_sample> samples;
    };
    // Counter steps are taken forward around the wrap, so going from 100 to 99 counts as 5999
    // steps, far above the limit of 10. From 101 to 112 is 11 steps, just over it.
    const std::vector<_S_case> cases = {
        {"repeated counter", {{100, 0, true, {}}, {101, 50, true, 200.0}, {101, 100, false, {}}}},
        {"jump above the maximum step", {{100, 0, true, {}}, {101, 50, true, 200.0}, {112, 100, false, {}}}},
        {"time that does not move", {{100, 10, true, {}}, {101, 10, false, {}}}},
        {"second counter below the first", {{100, 10, true, {}}, {99, 20, false, {}}}},
        {"leading records without time", {{100, 0, true, {}}, {101, 0, false, {}}, {102, 0, false, {}}}},
    };
    for (const _S_case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        CImuFrequencyDetector detector(10);
        P_feed(detector, testCase.samples);
        // One and not zero, because the refused record is kept as the new start.
        EXPECT_EQ(detector.F_getRecordCount(), 1u);
    }
}

TEST(ImuFrequencyDetector, StepOfExactlyTheMaximumIsConsecutive)
{
    CImuFrequencyDetector detector(10);
    P_feed(detector, {{100, 0, true, {}}, {110, 500, true, 200.0}});
}

TEST(ImuFrequencyDetector, ZeroTimeRecordsMoveTheStartCounter)
{
    CImuFrequencyDetector detector(10);
    // With the start moved to 105, the last sample is 1 step in 50 units, 200 Hz. Counted from 100
    // it would be 6 steps and 1200 Hz.
    P_feed(detector, {{100, 0, true, {}}, {105, 0, false, {}}, {106, 50, true, 200.0}});
}

TEST(ImuFrequencyDetector, RunLongerThanADayRestarts)
{
    CImuFrequencyDetector detector(10);
    std::uint16_t counter = 0;
    std::uint32_t time = 0;
    // Starts at 1 because leading records at time zero are handled differently: they move the
    // start instead of extending the run.
    ASSERT_TRUE(detector.F_addSample(counter, time + 1));
    // Steps of 400,000,000 units: the third one makes the run longer than one day.
    ASSERT_TRUE(detector.F_addSample(++counter, 400000001));
    ASSERT_TRUE(detector.F_addSample(++counter, 800000001));
    // The time is 1,200,000,001 less the 864,000,000 units of a day. This step looks like the
    // others, so only the summed length of the run can reveal the excess.
    EXPECT_FALSE(detector.F_addSample(++counter, 336000001));
    EXPECT_EQ(detector.F_getRecordCount(), 1u);
}

TEST(ImuFrequencyDetector, ResetForgetsTheRate)
{
    CImuFrequencyDetector detector(10);
    P_feed(detector, {{1, 10, true, {}}, {2, 60, true, 200.0}});
    detector.P_reset();
    EXPECT_FALSE(detector.F_isRateAvailable());
    EXPECT_EQ(detector.F_getRecordCount(), 0u);
    // Accepted as the first record of a new run; the maximum step given at construction outlives
    // the reset.
    EXPECT_TRUE(detector.F_addSample(7, 0));
    EXPECT_EQ(detector.F_getMaxCounterStep(), 10);
}

TEST(ImuFrequencyDetector, NominalFrequencyWindows)
{
    struct _S_case
    {
        double measured;
        std::optional<double> nominal;
    };
    // Limits are inclusive: 2280 and 2520 lie exactly 5% from 2400 and still match. The window
    // around 50 is narrower below, where 48.5 matches but 47.9 does not.
    const _S_case cases[] = {
        {2400.0, 2400.0}, {2280.0, 2400.0},     {2520.0, 2400.0},      {2521.0, std::nullopt},
        {1200.0, 1200.0}, {400.0, 400.0},       {210.0, 200.0},        {95.0, 100.0},
        {52.5, 50.0},     {52.6, std::nullopt}, {48.5, 50.0},          {47.9, std::nullopt},
        {25.0, 25.0},     {20.0, 20.0},         {10.0, 10.0},          {1.05, 1.0},
        {0.95, 1.0},      {0.0, std::nullopt},  {150.0, std::nullopt},
    };
    for (const _S_case& testCase : cases)
    {
        SCOPED_TRACE(testCase.measured);
        // The marker shows that the output is left unchanged when no nominal frequency fits.
        double nominal = -1.0;
        EXPECT_EQ(CImuFrequencyDetector::F_toNominalFrequency(testCase.measured, nominal),
                  testCase.nominal.has_value());
        EXPECT_DOUBLE_EQ(nominal, testCase.nominal.value_or(-1.0));
    }
}

} // namespace
