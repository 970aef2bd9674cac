/*
 * Checks the arithmetic of the plot scales and the texts of their formatters, without a window or
 * an application. Tick positions are gathered into a list and compared as a whole, while pixel and
 * value conversions are compared one by one. Much of it concerns ranges that could divide by zero
 * or loop without end: empty, inverted, infinite or NaN.
 */
#include "gui/framework/plot2d_scale.h"
#include "gui/framework/plot2d_value_formater.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace
{
using namespace Tools_Plot2D;

// Collects the ticks in the order the scale reports them, so a comparison covers their number,
// order and values.
std::vector<double> F_ticks(const CPlot2DScale& scale)
{
    std::vector<double> ticks;
    P_forEachTick(scale, [&](double value) { ticks.push_back(value); });
    return ticks;
}

TEST(Plot2DScale, LinearTicksOverRanges)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct SCase
    {
        const char* name;
        double minimum;
        double maximum;
        double step;
        std::vector<double> ticks;
    };
    // The first tick is the first multiple of the step at or above the minimum: 0.5 with step 1
    // starts at 1, and -2.5 at -2. It is reported even when it lies past the maximum, hence 6 for
    // 5.2 to 5.8 and 10 for the inverted range. A step that is not positive, or a bound that is
    // not finite, gives no ticks. At 1e300 adding 1 changes nothing, so the walk ends after one
    // tick.
    const std::vector<SCase> cases = {
        {"default", 0, 100, 10, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
        {"half start", 0.5, 3, 1, {1, 2, 3}},
        {"negative", -2.5, 0.5, 1, {-2, -1, 0}},
        {"empty range", 5, 5, 1, {5}},
        {"between ticks", 5.2, 5.8, 1, {6}},
        {"inverted range", 10, 0, 1, {10}},
        {"zero step", 0, 10, 0, {}},
        {"negative step", 0, 10, -1, {}},
        {"nan step", 0, 10, nan, {}},
        {"infinite maximum", 0, inf, 1, {}},
        {"nan minimum", nan, 10, 1, {}},
        {"step lost in the value", 1e300, 2e300, 1, {1e300}},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        const CPlot2DLinearScale scale(test.minimum, test.maximum, test.step);
        EXPECT_EQ(F_ticks(scale), test.ticks);
    }
    // A range far wider than its step stops at the bound instead of stalling.
    EXPECT_EQ(F_ticks(CPlot2DLinearScale(0, 1e12, 1)).size(), std::size_t(CPlot2DScale::c_maximumTickCount));
}

TEST(Plot2DScale, PixelsAndValues)
{
    const CPlot2DLinearScale linear(10, 20, 1);
    // Value 15 lies halfway from 10 to 20, so at pixel 100 of 200. Back again, pixel 50 is a
    // quarter of the way: 10 + 0.25 * 10 = 12.5.
    EXPECT_FLOAT_EQ(linear.F_toPixel(15, 200), 100.0f);
    EXPECT_DOUBLE_EQ(linear.F_toValue(50, 200), 12.5);
    // A range of zero or infinite width has no usable ratio; every value then lands on pixel 0.
    EXPECT_EQ(CPlot2DLinearScale(3, 3, 1).F_toPixel(7, 200), 0.0f);
    EXPECT_EQ(CPlot2DLinearScale(0, std::numeric_limits<double>::infinity(), 1).F_toPixel(7, 200), 0.0f);

    // Four states, four bands of equal height; state 2 in the middle of the third.
    const CPlot2DChronogramScale states(0, 3);
    // Each band is 400 / 4 = 100 pixels high, so state 2 covers 200 to 300 with its middle at 250.
    // 1.6 rounds to state 2 and gives the same pixel, and pixel 260 gives the whole state 2, not
    // 2.6.
    EXPECT_FLOAT_EQ(states.F_toPixel(2, 400), 250.0f);
    EXPECT_FLOAT_EQ(states.F_toPixel(1.6, 400), 250.0f);
    EXPECT_DOUBLE_EQ(states.F_toValue(260, 400), 2.0);
    EXPECT_EQ(F_ticks(states), (std::vector<double>{0, 1, 2, 3}));
    CPlot2DChronogramScale far;
    // A NaN bound becomes 0, while the huge negative one still leaves more states than the tick
    // limit allows.
    far.P_setRange(-1e30, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(far.F_getMaximum(), 0.0);
    EXPECT_EQ(F_ticks(far).size(), std::size_t(CPlot2DScale::c_maximumTickCount));
}

TEST(Plot2DScale, FormattersIgnoreTheLocale)
{
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // German writes a decimal comma, so a formatter that followed the locale would give "1,50".
    const bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    const CPlot2DSimpleFormater twoDecimals;
    const std::string texts[] = {twoDecimals.F_format(1.5), twoDecimals.F_format(-1234.567),
                                 CPlot2DSimpleFormater(-1).F_format(0.25),
                                 CPlot2DSimpleFormater(0).F_format(2.5),
                                 twoDecimals.F_format(std::numeric_limits<double>::quiet_NaN())};
    // The locale belongs to the whole process. It is restored before the skip and the checks, so
    // later tests never run under the German one.
    std::setlocale(LC_ALL, previous.c_str());
    if (!comma)
        GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed";
    EXPECT_EQ(texts[0], "1.50");
    EXPECT_EQ(texts[1], "-1234.57");
    // With -1 decimals the text has six, the default of printf. With 0 decimals, 2.5 lies exactly
    // between 2 and 3 and goes to the even 2.
    EXPECT_EQ(texts[2], "0.250000");
    EXPECT_EQ(texts[3], "2");
    EXPECT_EQ(texts[4], "nan");

    CPlot2DChronogramFormater states;
    states.F_getTexts()[1] = "aligned";
    // 0.6 rounds to state 1, which has a text. State 4 has none and shows its number, and 1e40 is
    // limited to the largest 32-bit int.
    EXPECT_EQ(states.F_format(0.6), "aligned");
    EXPECT_EQ(states.F_format(4), "4");
    EXPECT_EQ(states.F_format(1e40), "2147483647");
}
} // namespace
