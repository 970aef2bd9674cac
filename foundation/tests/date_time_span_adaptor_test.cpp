/*
 * Checks how a time span turns into text and back, both in the clock form (days, hours, minutes,
 * seconds) and as a number with a unit. Tables pair tick counts with exact strings, and a last
 * sweep feeds formatted text back to the parser and compares it with separately computed rounding.
 * The adaptor carries state between calls: mode, decimal separator and the unit chosen in its
 * seconds adaptor, so the order of calls matters in the elapsed time test.
 */
#include "foundation/date_time_span_adaptor.h"

#include <gtest/gtest.h>

#include <limits>

using Business_UserInterface_Text::CDateTimeSpanAdaptor;
using Tools_DateTime::CDateTimeSpan;

namespace
{

// One tick is 100 ns, so 90 * c_second is 900,000,000 ticks, or 00:01:30.
constexpr int64_t c_second = 10000000;

CDateTimeSpan F_span(int64_t ticks)
{
    return CDateTimeSpan(ticks);
}

TEST(DateTimeSpanAdaptor, FormatsTheClockForm)
{
    // Decimals beyond 7 add nothing, since a tick is the seventh decimal. A negative span keeps
    // its sign even when it rounds to zero, as -1 tick does. The smallest int64_t has magnitude
    // 2^63, which does not fit in the signed type, so it cannot simply be negated before
    // formatting.
    struct
    {
        CDateTimeSpan span;
        int32_t decimals;
        const char* separator;
        const char* expected;
    } const cases[] = {
        {F_span(-90 * c_second), 3, ".", "-00:01:30.000"},
        {F_span(((26 * 60 + 3) * 60 + 4) * c_second + 5000000), 3, ".", "1 02:03:04.500"},
        {F_span(0), 3, ".", "00:00:00.000"},
        {F_span(0), 0, ".", "00:00:00"},
        {F_span(59 * c_second + 9996000), 3, ".", "00:01:00.000"},      // rounding carries
        {F_span(86399 * c_second + 9999999), 3, ".", "1 00:00:00.000"}, // into the days
        {F_span(9999999), 7, ".", "00:00:00.9999999"},
        {F_span(9999999), 9, ".", "00:00:00.9999999"},
        {F_span(12345678), 2, ",", "00:00:01,23"},
        {F_span(-1), 3, ".", "-00:00:00.000"},
        {F_span(std::numeric_limits<int64_t>::min()), 3, ".", "-10675199 02:48:05.478"},
        {CDateTimeSpan(5, CDateTimeSpan::E_invalid), 3, ".", "invalid span"},
    };
    for (const auto& c : cases)
    {
        CDateTimeSpanAdaptor adaptor;
        adaptor.P_setDecimalSeparator(c.separator);
        std::string text;
        // The result is true for the invalid span as well: it is written as a fixed text, not
        // reported as a failure.
        EXPECT_TRUE(adaptor.F_format(c.span, text, c.decimals));
        EXPECT_EQ(text, c.expected) << c.span.F_getTicks();
    }
}

TEST(DateTimeSpanAdaptor, ElapsedTimeFormAndUnits)
{
    CDateTimeSpanAdaptor adaptor;
    EXPECT_EQ(adaptor.F_getSecondsAdaptor().F_getCurrentUnit().m_symbol, "s");
    EXPECT_EQ(adaptor.F_getSecondsAdaptor().F_getUnitCount(), 4u);
    // The mode decides what F_format writes: 90 s becomes "1.500 min" here, where the clock form
    // would give "00:01:30.000".
    adaptor.P_setMode(CDateTimeSpanAdaptor::E_elapsedTime);
    ASSERT_TRUE(adaptor.F_getSecondsAdaptor().F_selectUnit("min"));
    std::string text;
    adaptor.F_format(F_span(90 * c_second), text, 3);
    EXPECT_EQ(text, "1.500 min");
    adaptor.F_format(CDateTimeSpan(0, CDateTimeSpan::E_invalid), text, 3);
    EXPECT_EQ(text, "invalid span");
    adaptor.P_setDecimalSeparator(",");
    adaptor.F_format(F_span(90 * c_second), text, 1);
    EXPECT_EQ(text, "1,5 min");

    // A number without a unit is read in the current unit, so this must come before the "1,5"
    // below for it to mean 1.5 s and not 1.5 min.
    adaptor.F_getSecondsAdaptor().F_selectUnit("s");
    EXPECT_EQ(adaptor.F_completeWithUnit("90"), "90 s");
    EXPECT_EQ(adaptor.F_completeWithUnit("90 ms"), "90 ms");
    EXPECT_EQ(adaptor.F_completeWithUnit("00:01:30"), "00:01:30");

    CDateTimeSpan span(7);
    ASSERT_TRUE(adaptor.F_parseElapsed("2 min", span));
    EXPECT_EQ(span.F_getTicks(), 120 * c_second);
    ASSERT_TRUE(adaptor.F_parseElapsed("1,5", span));
    EXPECT_EQ(span.F_getTicks(), 15000000);
    ASSERT_TRUE(adaptor.F_parseElapsed("0.00000019", span)); // truncated to ticks
    EXPECT_EQ(span.F_getTicks(), 1);
    // Refused text leaves the span alone, which is why the single tick from the previous parse is
    // still there at the end.
    EXPECT_FALSE(adaptor.F_parseElapsed("1e300", span));
    EXPECT_FALSE(adaptor.F_parseElapsed("00:01:30", span));
    EXPECT_EQ(span.F_getTicks(), 1);
}

TEST(DateTimeSpanAdaptor, ParsesTable)
{
    // Hours stop at 23 and minutes and seconds at 59; larger values are refused, not carried.
    // Digits past the seventh decimal are cut, so 0.99999999 s gives 9999999 ticks and not a full
    // second. A day count needs a clock part after it, and elapsed forms such as "90 s" are
    // refused.
    struct
    {
        const char* text;
        bool accepted;
        int64_t ticks;
    } const cases[] = {
        {"-00:01:30.000", true, -90 * c_second},
        {"1 02:03:04.500", true, ((26 * 60 + 3) * 60 + 4) * c_second + 5000000},
        {"  +1   02:03:04  ", true, ((26 * 60 + 3) * 60 + 4) * c_second},
        {"1h02m03", true, (3600 + 2 * 60 + 3) * c_second},
        {"00-00-01,25", true, 12500000},
        {"00:00:00.9999999", true, 9999999},
        {"00:00:00.99999999", true, 9999999},
        {"-10675199 02:48:05.4775807", true, -std::numeric_limits<int64_t>::max()},
        {"99999999 00:00:00", false, 0}, // does not fit in the ticks
        {"24:00:00", false, 0},
        {"00:60:00", false, 0},
        {"00:00:60", false, 0},
        {"00:01", false, 0},
        {"1 ", false, 0},
        {"00:01:30 garbage", false, 0},
        {"00:01:30x", false, 0},
        {"--00:01:30", false, 0},
        {":01:30", false, 0},
        {"1.5", false, 0},
        {"90 s", false, 0},
        {"", false, 0},
    };
    const CDateTimeSpanAdaptor adaptor;
    for (const auto& c : cases)
    {
        // The 42 is a marker that shows whether a refused text has touched the output.
        CDateTimeSpan span(42);
        EXPECT_EQ(adaptor.F_parse(c.text, span), c.accepted) << "'" << c.text << "'";
        EXPECT_EQ(span.F_getTicks(), c.accepted ? c.ticks : 42) << c.text;
        EXPECT_TRUE(span.F_isValid());
    }
}

// The clock form reads back what it writes, rounded to the decimals written.
TEST(DateTimeSpanAdaptor, ClockFormReadsBack)
{
    const int64_t spans[] = {0,
                             1,
                             -1,
                             9999999,
                             -9999999,
                             59 * c_second + 9996000,
                             86399 * c_second + 9999999,
                             ((26 * 60 + 3) * 60 + 4) * c_second + 5000000,
                             -123456789012345,
                             4999999};
    for (int32_t decimals = 0; decimals <= 7; ++decimals)
        for (const char* separator : {".", ",", "\u00B7"})
            for (int64_t ticks : spans)
            {
                // The same adaptor writes and reads, so the parser knows the configured separator,
                // including one that is neither a dot nor a comma.
                CDateTimeSpanAdaptor adaptor;
                adaptor.P_setDecimalSeparator(separator);
                std::string text;
                adaptor.F_format(F_span(ticks), text, decimals);
                CDateTimeSpan readBack;
                ASSERT_TRUE(adaptor.F_parse(text, readBack)) << text;
                // Ticks in one unit of the last decimal written: 3 decimals give 10,000, and 7
                // give 1, which leaves the value unrounded.
                int64_t scale = 1;
                for (int32_t i = decimals; i < 7; ++i)
                    scale *= 10;
                const int64_t magnitude = (ticks < 0 ? -ticks : ticks);
                // Rounding works on the magnitude, so halves go away from zero for both signs.
                // With 0 decimals 4999999 becomes 0 and 9999999 becomes 10000000.
                const int64_t rounded = (magnitude + scale / 2) / scale * scale;
                EXPECT_EQ(readBack.F_getTicks(), ticks < 0 ? -rounded : rounded) << text;
            }
}

// Case does not matter when reading a mode, but the whole word must match: "elapsed" falls back to
// mode 0.
TEST(DateTimeSpanAdaptor, Keywords)
{
    EXPECT_EQ(CDateTimeSpanAdaptor::F_modeFromText("ELAPSEDTIME"), 1);
    EXPECT_EQ(CDateTimeSpanAdaptor::F_modeFromText("dayHourMinuteSecond"), 0);
    EXPECT_EQ(CDateTimeSpanAdaptor::F_modeFromText("elapsed"), 0);
    EXPECT_EQ(CDateTimeSpanAdaptor::F_modeToText(1), "elapsedTime");
    EXPECT_EQ(CDateTimeSpanAdaptor::F_modeToText(0), "dayHourMinuteSecond");
}

} // namespace
