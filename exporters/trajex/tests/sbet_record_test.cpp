// The computed fields of the SBET records and the accuracy file's names.
#include "exporters/trajex/sbet_record.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Storage_Sbet;

namespace
{

TEST(SbetRecordTest, TimeCountsFromSundayOrFromMidnight)
{
    Tools_DateTime::CDateTime friday;
    // The last argument is in ticks of 100 ns, so 5000000 is half a second.
    friday.P_setDateTime(2021, 1, 15, 9, 30, 15, 5000000);
    double time = 0;
    ASSERT_TRUE(F_timeOfDate(friday, E_timeReference::weekSeconds, time));
    // Friday is day 5 from Sunday: 5 * 86400 + 34215.5, where 34215.5 is 9 * 3600 + 30 * 60 +
    // 15.5.
    EXPECT_DOUBLE_EQ(time, 466215.5);
    ASSERT_TRUE(F_timeOfDate(friday, E_timeReference::daySeconds, time));
    EXPECT_DOUBLE_EQ(time, 34215.5);
    // A default-constructed date is not valid, so the function refuses it.
    EXPECT_FALSE(F_timeOfDate(Tools_DateTime::CDateTime(), E_timeReference::weekSeconds, time));

    // Without a UTC date, the file's own time in the same period.
    EXPECT_DOUBLE_EQ(
        F_timeOfFileDate(Tools_DateTime::CDateTimeSpan(12345000000), E_timeReference::weekSeconds), 1234.5);
    // One second before the file's origin wraps to the end of the day, 86400 - 1, instead of
    // staying negative.
    EXPECT_DOUBLE_EQ(F_timeOfFileDate(Tools_DateTime::CDateTimeSpan(-10000000), E_timeReference::daySeconds),
                     86399.0);
}

TEST(SbetRecordTest, VelocityComponentsTurnWithTheAttitude)
{
    // Heading east and moving east at 1 m/s puts the whole speed on the first axis.
    const auto east = F_velocityComponents(90, 0, 0, 0, 1, 0);
    // The cosine of 90 degrees is not exactly zero in doubles, hence a tolerance.
    EXPECT_NEAR(east[0], 1, 1e-15);
    EXPECT_NEAR(east[1], 0, 1e-15);
    EXPECT_NEAR(east[2], 0, 1e-15);
    // The components keep the speed's length whatever the attitude.
    const auto any = F_velocityComponents(37, -12, 8, 1.5, -0.5, 0.25);
    EXPECT_NEAR(std::hypot(any[0], any[1], any[2]), std::hypot(1.5, -0.5, 0.25), 1e-12);
}

TEST(SbetRecordTest, AccuracyFileNames)
{
    // The cases cover a name without folder, one without extension, and a dot in the folder that
    // must not pass for an extension.
    const struct
    {
        const char* output;
        E_accuracyNaming naming;
        const char* accuracy;
    } cases[] = {
        {"/out/run.out", E_accuracyNaming::smrmsgPrefix, "/out/smrmsg_run.out"},
        {"/out/run.out", E_accuracyNaming::accuracySuffix, "/out/run-accuracy.out"},
        {"run", E_accuracyNaming::smrmsgPrefix, "smrmsg_run"},
        {"run", E_accuracyNaming::accuracySuffix, "run-accuracy"},
        {"/data.d/run", E_accuracyNaming::accuracySuffix, "/data.d/run-accuracy"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(F_accuracyPath(c.output, c.naming), c.accuracy) << c.output;
}

} // namespace
