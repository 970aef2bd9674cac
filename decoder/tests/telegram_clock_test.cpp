// The INS time line: IMU dates from time tags and counters, the refusals of repeated, incoherent
// and missing frames, other telegrams' dates and their coherence with the last IMU frame.
#include "decoder/telegram_clock.h"

#include <gtest/gtest.h>

using Application_PelkorDecode::CTelegramClock;
using Application_PelkorDecode::CTelegramClockStandard;
using Application_PelkorDecode::CTelegramClockSynthetic;

namespace
{
constexpr std::int64_t c_period100 = 100000; // ticks at 100 Hz
constexpr std::int64_t c_reference = 5000000;
} // namespace

TEST(TelegramClock, StandardDatesFollowTheTimeTagsAndCountDayWraps)
{
    CTelegramClockStandard clock(10, 86400.0, 100.0, c_reference);
    EXPECT_EQ(clock.F_getPeriod(), c_period100);
    std::int64_t date = -1;
    int status = -1;
    ASSERT_TRUE(clock.F_computeImuDate(c_reference, 7, date, status));
    EXPECT_EQ(date, 0);
    ASSERT_TRUE(clock.F_computeImuDate(c_reference + c_period100, 8, date, status));
    EXPECT_EQ(date, c_period100);
    // Two frames missing: a counter step of 3 with the time tag to match.
    ASSERT_TRUE(clock.F_computeImuDate(c_reference + 4 * c_period100, 11, date, status));
    EXPECT_EQ(date, 4 * c_period100);

    // An INS clock of a 1 s cycle at 10 Hz passes its cycle twice: the dates go on.
    CTelegramClockStandard wrapping(10, 1.0, 10.0, 8000000);
    for (std::int64_t k = 0; k < 25; ++k)
    {
        ASSERT_TRUE(wrapping.F_computeImuDate((8000000 + k * 1000000) % 10000000,
                                              static_cast<std::uint16_t>(k), date, status))
            << k;
        EXPECT_EQ(date, k * 1000000) << k;
    }
}

TEST(TelegramClock, RefusesRepeatedIncoherentAndTooManyMissingFrames)
{
    struct Case
    {
        std::int64_t timeTagStep;
        std::uint16_t counterStep;
        int status;
    };
    for (const Case& c :
         {Case{c_period100, 0, CTelegramClock::c_repeated},
          Case{50 * c_period100, 1, CTelegramClock::c_incoherent},
          Case{13 * c_period100, 13, CTelegramClock::c_tooManyMissing}, Case{11 * c_period100, 11, 0}})
    {
        for (int synthetic = 0; synthetic < 2; ++synthetic)
        {
            CTelegramClockStandard standard(10, 86400.0, 100.0, c_reference);
            CTelegramClockSynthetic counted(10, 86400.0, 100.0, c_reference);
            CTelegramClock& clock = synthetic != 0 ? static_cast<CTelegramClock&>(counted) : standard;
            std::int64_t date = 0;
            int status = -1;
            ASSERT_TRUE(clock.F_computeImuDate(c_reference, 100, date, status));
            EXPECT_EQ(clock.F_computeImuDate(c_reference + c.timeTagStep,
                                             static_cast<std::uint16_t>(100 + c.counterStep), date, status),
                      c.status == 0)
                << c.counterStep << " synthetic " << synthetic;
            EXPECT_EQ(status, c.status) << c.counterStep << " synthetic " << synthetic;
        }
    }
}

TEST(TelegramClock, SyntheticDatesComeFromTheCountersAlone)
{
    CTelegramClockSynthetic clock(10, 86400.0, 200.0, c_reference);
    std::int64_t date = 0;
    int status = -1;
    ASSERT_TRUE(clock.F_computeImuDate(c_reference, 1, date, status));
    // A jittered time tag within the wider tolerance: the date still steps by whole periods.
    ASSERT_TRUE(clock.F_computeImuDate(c_reference + 70000, 3, date, status));
    EXPECT_EQ(date, 2 * 50000);
}

TEST(TelegramClock, OtherTelegramsAreDatedAgainstTheLastImuFrameAndCheckedWithin30Seconds)
{
    CTelegramClockStandard clock(10, 86400.0, 100.0, c_reference);
    std::int64_t date = 0;
    ASSERT_TRUE(clock.F_convertTimeTag(c_reference + 123, date));
    EXPECT_EQ(date, 123);
    EXPECT_TRUE(clock.F_isCoherent(1000000000000));

    int status = -1;
    ASSERT_TRUE(clock.F_computeImuDate(c_reference, 1, date, status));
    ASSERT_TRUE(clock.F_computeImuDate(c_reference + c_period100, 2, date, status));
    ASSERT_TRUE(clock.F_convertTimeTag(c_reference + c_period100 + 400, date));
    EXPECT_EQ(date, c_period100 + 400);
    // Across the INS clock's cycle the nearer side is taken.
    ASSERT_TRUE(clock.F_convertTimeTag(c_reference - 1000 + 864000000000, date));
    EXPECT_EQ(date, -1000);

    EXPECT_TRUE(clock.F_isCoherent(c_period100 + CTelegramClock::c_coherenceLimit));
    EXPECT_TRUE(clock.F_isCoherent(c_period100 - CTelegramClock::c_coherenceLimit));
    EXPECT_FALSE(clock.F_isCoherent(c_period100 + CTelegramClock::c_coherenceLimit + 1));

    clock.P_setCorrection(250);
    EXPECT_EQ(clock.F_getCorrectedDate(1000), 750);
}

TEST(TelegramClock, CorruptCycleAndFrequencyKeepAPositiveCycleAndPeriod)
{
    CTelegramClockStandard clock(10, -5.0, 0.0, 0);
    EXPECT_EQ(clock.F_getCycle(), 864000000000);
    EXPECT_EQ(clock.F_getPeriod(), 10000000);
}
