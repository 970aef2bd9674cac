/*
 * Checks that seconds of the day survive the trip into ticks and back, and that the second of a
 * date keeps its fraction. A CDateTime set from calendar fields supplies the expected ticks.
 */
#include "foundation/time_of_day.h"

#include <gtest/gtest.h>

using Tools_DateTime::CDateTime;
using Tools_DateTime::CTime;

TEST(TimeOfDay, SecondsOfTheDayComeBackAndWrapAtMidnight)
{
    CTime time;
    EXPECT_FALSE(time.F_isValid());
    EXPECT_EQ(time.F_getSecondsOfDay(), -1.0);

    time.P_setSecondsOfDay(45296.25);
    ASSERT_TRUE(time.F_isValid());
    EXPECT_DOUBLE_EQ(time.F_getSecondsOfDay(), 45296.25);
    CDateTime expected;
    // 12 * 3600 + 34 * 60 + 56 = 45296, and the last argument counts 100 ns units, so 0.25 s is
    // 2500000.
    expected.P_setDateTime(2000, 1, 1, 12, 34, 56, 2500000);
    EXPECT_EQ(time.F_getTicks(), expected.F_getTicks());

    // A day and a half second: the next day, 0.5 s of the day.
    time.P_setSecondsOfDay(86400.5);
    expected.P_setDateTime(2000, 1, 2, 0, 0, 0, 5000000);
    EXPECT_EQ(time.F_getTicks(), expected.F_getTicks());
    EXPECT_DOUBLE_EQ(time.F_getSecondsOfDay(), 0.5);

    // Before 2000 and out of any range.
    time.P_setSecondsOfDay(-1.0);
    EXPECT_TRUE(time.F_isValid());
    // 86400 - 1 = 86399: a negative input wraps into the previous day.
    EXPECT_DOUBLE_EQ(time.F_getSecondsOfDay(), 86399.0);
    time.P_setSecondsOfDay(1.0e300);
    EXPECT_FALSE(time.F_isValid());
}

TEST(TimeOfDay, SecondWithFractionOfADate)
{
    CDateTime date;
    EXPECT_EQ(Tools_DateTime::F_getSecondWithFraction(date), -1.0F);
    date.P_setDateTime(2021, 3, 4, 12, 0, 7, 1250000);
    EXPECT_FLOAT_EQ(Tools_DateTime::F_getSecondWithFraction(date), 7.125F);
}
