/*
 * Pins down the date and span arithmetic built on 100 ns ticks: a date is an unsigned count from
 * the start of 1601, a span a signed count. Both carry a validity flag, and results that do not
 * fit clear it instead of wrapping around. Most tests run a table of limit values and check the
 * flag first, reading ticks only where a result is expected. Calendar conversion is also compared
 * with a day count kept by the test itself.
 */
#include "foundation/date_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

using Tools_DateTime::CDateTime;
using Tools_DateTime::CDateTimeSpan;

namespace
{

// Fields that form no date give an invalid result, not an adjusted one, so callers check
// F_isValid. The extra ticks are signed and may move the result into an earlier day.
CDateTime F_date(uint16_t year, uint16_t month, uint16_t day, uint16_t hour = 0, uint16_t minute = 0,
                 uint16_t second = 0, int32_t extraTicks = 0)
{
    CDateTime date;
    date.P_setDateTime(year, month, day, hour, minute, second, extraTicks);
    return date;
}

// Dates use the full unsigned range as tick counts, although only the lower half can be read as a
// calendar date.
constexpr uint64_t MAX_TICKS = std::numeric_limits<uint64_t>::max();
constexpr int64_t MAX_SPAN = std::numeric_limits<int64_t>::max();

} // namespace

TEST(DateTime, CalendarFieldsValidity)
{
    // The last year accepted from fields is 30827. Raw ticks reach a little further, into 30828,
    // so a date can be readable without being settable through its fields.
    struct Case
    {
        uint16_t year, month, day, hour, minute, second;
        bool valid;
    };
    const Case cases[] = {
        {2020, 2, 29, 0, 0, 0, true},      {2021, 2, 29, 0, 0, 0, false},
        {1900, 2, 29, 0, 0, 0, false}, // century, not a leap year
        {2000, 2, 29, 0, 0, 0, true},  // divisible by 400
        {2021, 4, 31, 0, 0, 0, false},     {2021, 12, 31, 23, 59, 59, true},
        {2021, 13, 1, 0, 0, 0, false},     {2021, 0, 1, 0, 0, 0, false},
        {2021, 1, 0, 0, 0, 0, false},      {2021, 1, 1, 24, 0, 0, false},
        {2021, 1, 1, 0, 60, 0, false},     {2021, 1, 1, 0, 0, 60, false},
        {1601, 1, 1, 0, 0, 0, true},       {1600, 12, 31, 0, 0, 0, false},
        {30827, 12, 31, 23, 59, 59, true}, {30828, 1, 1, 0, 0, 0, false},
    };
    for (const Case& c : cases)
    {
        const CDateTime date = F_date(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(date.F_isValid(), c.valid) << c.year << "-" << c.month << "-" << c.day;
        if (c.valid)
        {
            EXPECT_EQ(date.F_getYear(), c.year);
            EXPECT_EQ(date.F_getMonth(), c.month);
            EXPECT_EQ(date.F_getDay(), c.day);
            EXPECT_EQ(date.F_getHour(), c.hour);
            EXPECT_EQ(date.F_getMinute(), c.minute);
            EXPECT_EQ(date.F_getSecond(), c.second);
        }
        else
        {
            // Getters on an invalid date return -1, which cannot be confused with day of week 0, a
            // Sunday.
            EXPECT_EQ(date.F_getYear(), -1);
            EXPECT_EQ(date.F_getDayOfWeek(), -1);
        }
    }
}

TEST(DateTime, KnownTicksAndDayOfWeek)
{
    EXPECT_EQ(F_date(1601, 1, 1).F_getTicks(), 0u);
    EXPECT_EQ(F_date(1601, 1, 1).F_getDayOfWeek(), 1); // Monday
    EXPECT_EQ(F_date(1970, 1, 1).F_getTicks(), CDateTime::UNIX_EPOCH_TICKS);
    EXPECT_EQ(F_date(1970, 1, 1).F_getDayOfWeek(), 4); // Thursday
    EXPECT_EQ(F_date(2024, 3, 3).F_getDayOfWeek(), 0); // Sunday
    EXPECT_EQ(F_date(2024, 3, 9).F_getDayOfWeek(), 6); // Saturday

    // Last tick of a leap day.
    const CDateTime last = F_date(2020, 2, 29, 23, 59, 59, 9999999);
    // A single tick more has to carry through second, minute, hour, day and month at once, giving
    // March 1.
    ASSERT_TRUE(last.F_isValid());
    EXPECT_EQ(last.F_getDay(), 29);
    EXPECT_EQ(last.F_getSecond(), 59);
    EXPECT_EQ((last + CDateTimeSpan(1)).F_getMonth(), 3);
    EXPECT_EQ((last + CDateTimeSpan(1)).F_getDay(), 1);
    EXPECT_DOUBLE_EQ(last.F_getSecondOfMinute(), 59.9999999);
    EXPECT_EQ(CDateTime().F_getSecondOfMinute(), -1.0);

    // Negative extra ticks move back; before 1601 there is no date.
    EXPECT_EQ(F_date(2020, 3, 1, 0, 0, 0, -1).F_getDay(), 29);
    EXPECT_FALSE(F_date(1601, 1, 1, 0, 0, 0, -1).F_isValid());

    // Every tick count below 2^63 reads back as a calendar date; above it none does.
    EXPECT_EQ(CDateTime(CDateTime::MAX_CALENDAR_TICKS).F_getYear(), 30828);
    EXPECT_EQ(CDateTime(CDateTime::MAX_CALENDAR_TICKS + 1).F_getYear(), -1);
}

// The walk covers 75,030 days, from the end of 1899 into 2105. That includes 1900 and 2100, which
// have no leap day, and 2000, which has one.
TEST(DateTime, CalendarRoundTripAcrossYears)
{
    // Walks day by day through leap and century years and compares with an independent day count.
    CDateTime date = F_date(1899, 12, 31, 12, 0, 0);
    // Taken from the date under test, so the loop proves only that weekdays advance by one; the
    // absolute weekdays are fixed in KnownTicksAndDayOfWeek.
    int32_t expectedDayOfWeek = date.F_getDayOfWeek();
    const CDateTimeSpan oneDay(CDateTime::TICKS_PER_DAY);
    int32_t year = 1899, month = 12, day = 31;
    for (int i = 0; i < 366 * 205; ++i)
    {
        date += oneDay;
        ++day;
        // Rebuilt on each pass because the length of February follows the year, which changes
        // inside the loop.
        const int32_t monthDays[] = {31, ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0) ? 29 : 28,
                                     31, 30,
                                     31, 30,
                                     31, 31,
                                     30, 31,
                                     30, 31};
        if (day > monthDays[month - 1])
        {
            day = 1;
            if (++month > 12)
            {
                month = 1;
                ++year;
            }
        }
        expectedDayOfWeek = (expectedDayOfWeek + 1) % 7;
        Tools_DateTime::_S_calendarFields fields;
        // The ASSERT forms end the test at the first wrong day; otherwise one slip would be
        // reported again for the days after it.
        ASSERT_TRUE(date.F_getCalendarFields(fields));
        ASSERT_EQ(fields.year, year);
        ASSERT_EQ(fields.month, month);
        ASSERT_EQ(fields.day, day);
        ASSERT_EQ(fields.hour, 12);
        ASSERT_EQ(fields.dayOfWeek, expectedDayOfWeek);
    }
}

TEST(DateTime, DateAndSeconds)
{
    CDateTime date;
    // 3723.25 s is 1 h, 2 min, 3 s and a quarter second, and the quarter is 2,500,000 ticks.
    date.P_setDateAndSeconds(2020, 2, 29, 3723.25);
    ASSERT_TRUE(date.F_isValid());
    EXPECT_EQ(date.F_getTicks(), F_date(2020, 2, 29, 1, 2, 3).F_getTicks() + 2500000);
    // 12345678.9 ticks become 12345678 here, whereas CDateTimeSpan::P_setSeconds rounds the same
    // number to 12345679.
    date.P_setDateAndSeconds(2020, 2, 29, 1.23456789); // truncated toward zero
    EXPECT_EQ(date.F_getTicks() - F_date(2020, 2, 29).F_getTicks(), 12345678u);
    date.P_setDateAndSeconds(2020, 3, 1, -0.5);
    EXPECT_EQ(date.F_getDay(), 29);
    date.P_setDateAndSeconds(2021, 2, 29, 0.0);
    EXPECT_FALSE(date.F_isValid());
    // NaN fails ordinary range comparisons, and converting it or 1e300 to an integer is undefined
    // in C++, so both have to be caught before the conversion.
    date.P_setDateAndSeconds(2020, 1, 1, std::nan(""));
    EXPECT_FALSE(date.F_isValid());
    date.P_setDateAndSeconds(2020, 1, 1, 1e300);
    EXPECT_FALSE(date.F_isValid());
    date.P_setDateAndSeconds(1601, 1, 1, -1.0);
    EXPECT_FALSE(date.F_isValid());
}

TEST(DateTime, ArithmeticAndOverflow)
{
    const CDateTime largest(MAX_TICKS);
    const CDateTime smallest(0);
    struct Case
    {
        CDateTime date;
        CDateTimeSpan span;
        bool subtract;
        bool valid;
        uint64_t ticks;
    };
    // Rows cover both ends of the unsigned range with spans of either sign. Taking away the
    // smallest int64_t means adding 2^63, a magnitude that cannot be had by negating the span. An
    // invalid operand makes the result invalid even where the ticks would fit. The tick column is
    // not read for invalid rows.
    const Case cases[] = {
        {largest, CDateTimeSpan(0), false, true, MAX_TICKS},
        {largest, CDateTimeSpan(1), false, false, 0},
        {largest, CDateTimeSpan(-1), true, false, 0},
        {largest, CDateTimeSpan(-1), false, true, MAX_TICKS - 1},
        {smallest, CDateTimeSpan(1), true, false, 0},
        {smallest, CDateTimeSpan(-1), false, false, 0},
        {smallest, CDateTimeSpan(std::numeric_limits<int64_t>::min()), true, true, 1ull << 63},
        {CDateTime(1ull << 63), CDateTimeSpan(std::numeric_limits<int64_t>::min()), false, true, 0},
        {CDateTime(100), CDateTimeSpan(0, CDateTimeSpan::E_invalid), false, false, 0},
        {CDateTime(100, CDateTime::E_invalid), CDateTimeSpan(5), false, false, 0},
        {CDateTime(100), CDateTimeSpan(-30), true, true, 130},
    };
    for (const Case& c : cases)
    {
        CDateTime result = c.subtract ? c.date - c.span : c.date + c.span;
        // The compound operators work on a copy, and must agree with the binary ones in both
        // validity and ticks.
        CDateTime inPlace = c.date;
        if (c.subtract)
        {
            inPlace -= c.span;
        }
        else
        {
            inPlace += c.span;
        }
        EXPECT_EQ(result.F_isValid(), c.valid) << c.date.F_getTicks() << " " << c.span.F_getTicks();
        EXPECT_EQ(inPlace.F_isValid(), c.valid);
        if (c.valid)
        {
            EXPECT_EQ(result.F_getTicks(), c.ticks);
            EXPECT_EQ(inPlace.F_getTicks(), c.ticks);
        }
    }
}

TEST(DateTime, DifferenceLimits)
{
    CDateTime later = F_date(1970, 1, 1, 0, 0, 1, 5000000);
    const CDateTime epoch = F_date(1970, 1, 1);
    EXPECT_EQ(later.F_difference(epoch), CDateTimeSpan(15000000));
    EXPECT_EQ(epoch.F_difference(later), CDateTimeSpan(-15000000));
    EXPECT_DOUBLE_EQ(later.F_difference(epoch).F_getSeconds(), 1.5);
    EXPECT_EQ(epoch.F_difference(epoch), CDateTimeSpan(0));

    // This is 2^63 - 2, the largest difference accepted in either direction. One tick more is
    // refused although 2^63 - 1 would still fit in an int64_t.
    const uint64_t limit = 0x7FFFFFFFFFFFFFFEull;
    EXPECT_EQ(CDateTime(limit).F_difference(CDateTime(0)), CDateTimeSpan(static_cast<int64_t>(limit)));
    EXPECT_EQ(CDateTime(0).F_difference(CDateTime(limit)), CDateTimeSpan(-static_cast<int64_t>(limit)));
    EXPECT_FALSE(CDateTime(limit + 1).F_difference(CDateTime(0)).F_isValid());
    EXPECT_FALSE(CDateTime(0).F_difference(CDateTime(limit + 1)).F_isValid());
    // Cast to a signed type, this difference would become -1, a believable but wrong span.
    EXPECT_FALSE(CDateTime(MAX_TICKS).F_difference(CDateTime(0)).F_isValid());
    EXPECT_FALSE(CDateTime().F_difference(epoch).F_isValid());
    EXPECT_FALSE(epoch.F_difference(CDateTime()).F_isValid());
}

TEST(DateTime, UnixTime)
{
    // Seconds are rounded down, not toward zero, because the microseconds are unsigned: half a
    // second before 1970 is -1 s plus 500000 microseconds. The last tick digit is lost, so 1234567
    // ticks give 123456 microseconds.
    struct Case
    {
        CDateTime date;
        bool ok;
        int64_t seconds;
        uint32_t microseconds;
    };
    const Case cases[] = {
        {F_date(1970, 1, 1, 0, 0, 0, 1234567), true, 0, 123456},
        {F_date(2021, 6, 15, 12, 30, 45, 9999999), true, 1623760245, 999999},
        {F_date(1969, 12, 31, 23, 59, 59), true, -1, 0},
        {F_date(1969, 12, 31, 23, 59, 59, 5000000), true, -1, 500000},
        {F_date(1601, 1, 1), true, -11644473600, 0},
        {CDateTime(), false, 0, 0},
        {CDateTime(CDateTime::MAX_CALENDAR_TICKS + 1), false, 0, 0},
    };
    for (const Case& c : cases)
    {
        int64_t seconds = 0;
        uint32_t microseconds = 0;
        ASSERT_EQ(c.date.F_toUnixTime(seconds, microseconds), c.ok) << c.date.F_getTicks();
        if (c.ok)
        {
            EXPECT_EQ(seconds, c.seconds);
            EXPECT_EQ(microseconds, c.microseconds);
            CDateTime back;
            back.P_setUnixTime(seconds, microseconds);
            // One microsecond is 10 ticks, so the way back restores the date with its last digit
            // set to zero.
            EXPECT_EQ(back.F_getTicks(), c.date.F_getTicks() / 10 * 10);
        }
    }
    CDateTime date;
    date.P_setUnixTime(0, 2000000); // microseconds beyond one second carry over
    EXPECT_EQ(date.F_getTicks(), CDateTime::UNIX_EPOCH_TICKS + 20000000);
    // One second before the start of 1601, which would need a negative tick count.
    date.P_setUnixTime(-11644473601, 0);
    EXPECT_FALSE(date.F_isValid());
    // Multiplied by 10,000,000 this overflows 64 bits, so the range has to be checked before
    // scaling.
    date.P_setUnixTime(std::numeric_limits<int64_t>::max(), 0);
    EXPECT_FALSE(date.F_isValid());
}

// Depends on the clock of the machine: it fails where the clock is set before 2024.
TEST(DateTime, LocalNowIsPlausible)
{
    const CDateTime now(CDateTime::E_localNow);
    ASSERT_TRUE(now.F_isValid());
    EXPECT_GE(now.F_getYear(), 2024);
    const double second = now.F_getSecondOfMinute();
    EXPECT_GE(second, 0.0);
    EXPECT_LT(second, 60.0);
}

// An ordering with an invalid operand is false in both directions, so a false "less than" does not
// imply "greater or equal". Equality also looks at the flag: 20 and an invalid 20 differ, while
// two default dates are equal.
TEST(DateTime, ComparisonsNeedValidDates)
{
    const CDateTime a(10), b(20), invalid(20, CDateTime::E_invalid);
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b >= a);
    EXPECT_FALSE(a < invalid);
    EXPECT_FALSE(invalid >= a);
    EXPECT_FALSE(b == invalid);
    EXPECT_TRUE(CDateTime() == CDateTime());
}

TEST(DateTimeSpan, SetAndRead)
{
    // A default span is valid and zero, unlike a default CDateTime, which is invalid.
    CDateTimeSpan span;
    EXPECT_TRUE(span.F_isValid());
    EXPECT_EQ(span.F_getTicks(), 0);

    // Fields may exceed their clock range and carry over: 1 day and 25 hours is 2 days and 1 hour.
    span.P_setDayHourMinuteSecond(1, 25, 0, 0);
    EXPECT_EQ(span.F_getTicks(), 2 * CDateTime::TICKS_PER_DAY + 3600LL * 10000000);
    span.P_setDayHourMinuteSecond(0, 0, 90, 0, 7);
    EXPECT_EQ(span.F_getTicks(), 5400LL * 10000000 + 7);
    span.P_setDayHourMinuteSecond(10675199, 0, 0, 0); // about 29,227 years: fits
    EXPECT_TRUE(span.F_isValid());
    span.P_setDayHourMinuteSecond(10675200, 0, 0, 0);
    EXPECT_FALSE(span.F_isValid());
    // The day count alone is about 3.7e21 ticks, too large even for an unsigned 64-bit product, so
    // a check made after multiplying could miss it.
    span.P_setDayHourMinuteSecond(std::numeric_limits<uint32_t>::max(), 65535, 65535, 65535, 0xFFFFFFFF);
    EXPECT_FALSE(span.F_isValid());

    struct SecondsCase
    {
        double seconds;
        bool valid;
        int64_t ticks;
    };
    const SecondsCase cases[] = {
        {1.23456789, true, 12345679},
        {-1.23456789, true, -12345679},
        {0.00000005, true, 1}, // half a tick rounds away from zero
        {-0.00000005, true, -1},
        {0.00000004, true, 0},
        {900000000000.0, true, 9000000000000000000},
        {922337203685.4775807, false, 0}, // rounds to 2^63
        {std::nan(""), false, 0},
        {std::numeric_limits<double>::infinity(), false, 0},
        {-1e300, false, 0},
    };
    for (const SecondsCase& c : cases)
    {
        // The span is still invalid from the field tests when the loop starts, so the first row
        // also shows that P_setSeconds makes it valid again.
        span.P_setSeconds(c.seconds);
        EXPECT_EQ(span.F_isValid(), c.valid) << c.seconds;
        if (c.valid)
        {
            EXPECT_EQ(span.F_getTicks(), c.ticks) << c.seconds;
        }
    }
    EXPECT_DOUBLE_EQ(CDateTimeSpan(-15000000).F_getSeconds(), -1.5);
    // The flag is ignored here; callers who care must ask F_isValid themselves.
    EXPECT_DOUBLE_EQ(CDateTimeSpan(15000000, CDateTimeSpan::E_invalid).F_getSeconds(), 1.5);
}

TEST(DateTimeSpan, ComparisonAndArithmetic)
{
    const CDateTimeSpan invalidA(5, CDateTimeSpan::E_invalid), invalidB(5, CDateTimeSpan::E_invalid);
    // Two invalid spans with the same ticks are equal, yet neither ordering operator accepts an
    // invalid operand.
    EXPECT_TRUE(invalidA == invalidB);
    EXPECT_FALSE(invalidA > CDateTimeSpan(1));
    EXPECT_FALSE(invalidA <= CDateTimeSpan(10));
    EXPECT_FALSE(CDateTimeSpan(10) > invalidA);
    EXPECT_FALSE(CDateTimeSpan(1) <= invalidA);
    EXPECT_TRUE(CDateTimeSpan(2) > CDateTimeSpan(-3));
    EXPECT_TRUE(CDateTimeSpan(-3) <= CDateTimeSpan(-3));
    EXPECT_FALSE(CDateTimeSpan(5) == CDateTimeSpan(5, CDateTimeSpan::E_invalid));

    struct Case
    {
        int64_t a, b;
        bool subtract;
        bool valid;
    };
    // The signed range is not symmetric: -1 minus the smallest value is 2^63 - 1 and fits, while 0
    // minus it is 2^63 and does not. The smallest value itself is a valid sum, as the third row
    // shows.
    const Case cases[] = {
        {MAX_SPAN, 0, false, true},        {MAX_SPAN, 1, false, false},     {-MAX_SPAN, -1, false, true},
        {-MAX_SPAN - 1, -1, false, false}, {-MAX_SPAN - 1, 1, true, false}, {MAX_SPAN, -1, true, false},
        {0, -MAX_SPAN - 1, true, false},   {-1, -MAX_SPAN - 1, true, true}, {7, 3, true, true},
    };
    for (const Case& c : cases)
    {
        CDateTimeSpan a(c.a);
        const CDateTimeSpan b(c.b);
        const CDateTimeSpan result = c.subtract ? a - b : a + b;
        EXPECT_EQ(result.F_isValid(), c.valid) << c.a << (c.subtract ? " - " : " + ") << c.b;
        // The expected value is worked out in plain int64_t, which would be undefined signed
        // overflow for the invalid rows, so it must stay behind this check.
        if (c.valid)
        {
            EXPECT_EQ(result.F_getTicks(), c.subtract ? c.a - c.b : c.a + c.b);
        }
        if (c.subtract)
        {
            a -= b;
        }
        else
        {
            a += b;
        }
        // Holds for the overflowing rows too, where both forms have to end in equal invalid spans.
        EXPECT_EQ(a, result);
    }
    EXPECT_FALSE((CDateTimeSpan(1) + invalidA).F_isValid());
    EXPECT_FALSE((invalidA - CDateTimeSpan(1)).F_isValid());
}
