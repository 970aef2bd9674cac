/*
 * Checks how the value axis and the time axis of a plot choose the distance between ticks and
 * where those ticks fall. The value axis is given a range, a font size and a height, and searches
 * for a round step, which its formater can turn into minutes of arc. The time axis takes its
 * period from a sheet and its step from the room a label needs, then hands its ticks to a callback
 * as positions from 0 to 100. Its ticks count elapsed seconds unless the adaptor is in UTC mode,
 * where they follow the calendar.
 */
#include "business/time/processing_time_adaptor.h"
#include "business/time/processing_time_reference.h"
#include "business/views/1d_graphic_sheet.h"
#include "foundation/latitude_longitude_adaptor.h"
#include "gui/views/1d_graphic_processing_time_scale.h"
#include "gui/views/1d_graphic_vertical_scale.h"
#include "gui/views/tests/view_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using Presentation_Graphics::C1DGraphicNumericAdaptorFormater;
using Presentation_Graphics::C1DGraphicProcessingTimeFormater;
using Presentation_Graphics::C1DGraphicProcessingTimeScale;
using Presentation_Graphics::C1DGraphicVerticalScale;
using ViewTest::c_second;

TEST(VerticalScale, StepSearch)
{
    // One scale serves both loops, so its initial step of 10 must still be there when the second
    // loop reads it.
    C1DGraphicNumericAdaptorFormater formater(nullptr, 3);
    C1DGraphicVerticalScale scale(0, 100, 10, &formater);
    struct S_case
    {
        double minimum, maximum, font, height, step;
        int32_t decimals;
    };
    // In the first case a step of 20 cuts 0 to 100 into five parts of 40 each over a height of
    // 200, against a font of 15. The second has the same proportions on a range of 1, so the step
    // is 0.2 and the labels need one decimal.
    for (const S_case& c : {S_case{0, 100, 15, 200, 20, 0}, S_case{0, 1, 15, 200, 0.2, 1},
                            S_case{0, 1000, 10, 1000, 100, 0}, S_case{0, 1000, 10, 2000, 20, 0}})
    {
        // Starts at a count that no case expects, so an output left unwritten fails the check
        // below.
        int32_t decimals = -1;
        EXPECT_NEAR(scale.F_computeDecimalStep(c.minimum, c.maximum, c.font, c.height, decimals), c.step,
                    1e-12);
        EXPECT_EQ(decimals, c.decimals);
    }
    // Ranges and heights that give no step end at once and leave the step as it was.
    const double inf = std::numeric_limits<double>::infinity();
    // Each triple is minimum, maximum and height. The last one has finite ends, but their
    // difference of 2e308 exceeds the largest double and becomes infinite.
    for (const auto& [minimum, maximum, height] :
         {std::tuple{5.0, 5.0, 200.0}, std::tuple{-inf, 5.0, 200.0}, std::tuple{0.0, std::nan(""), 200.0},
          std::tuple{0.0, 10.0, 0.0}, std::tuple{0.0, 10.0, -3.0}, std::tuple{10.0, 0.0, 200.0},
          std::tuple{-1e308, 1e308, 200.0}})
    {
        int32_t decimals = -1;
        // Zero is the answer for "no step"; P_computeStep must not store it, which the check on 10
        // below confirms.
        EXPECT_EQ(scale.F_computeDecimalStep(minimum, maximum, 15, height, decimals), 0.0);
        scale.P_setRange(minimum, maximum);
        scale.P_computeStep(15, height);
        EXPECT_EQ(scale.F_getStep(), 10.0);
    }
}

TEST(VerticalScale, MinutesOfArc)
{
    Business_UserInterface_Text::CLatitudeLongitudeAdaptor latitude(true);
    latitude.P_setNotation(Business_UserInterface_Text::CLatitudeLongitudeAdaptor::E_degreesMinutes);
    C1DGraphicNumericAdaptorFormater formater(&latitude, 3);
    C1DGraphicVerticalScale scale(10.0, 10.1, 10, &formater);
    scale.P_computeStep(15, 300);
    // 0.1 degree is six minutes, so a step of one minute gives six parts of 50 each over the
    // height of 300. A decimal step such as 0.02 degree would be 1.2 minutes and miss the whole
    // minutes, which here need no decimals.
    EXPECT_NEAR(scale.F_getStep(), 1.0 / 60.0, 1e-12);
    EXPECT_EQ(formater.F_getDecimals(), 0);
    scale.P_setRange(10.0, 20.0);
    scale.P_computeStep(15, 300);
    // Over ten degrees the same scale goes back to whole degrees: five parts of 2 degrees, 60
    // each.
    EXPECT_NEAR(scale.F_getStep(), 2.0, 1e-12);
}

// The members are wired by address, the formater to the adaptor and the scale to the sheet and the
// formater, so the declaration order matters: the scale is built last and destroyed first.
class TimeScale : public ::testing::Test
{
  protected:
    void P_setPeriod(double start, double end) { m_sheet.P_setPeriod(ViewTest::F_period(start, end)); }
    Business_Graphics::C1DGraphicSheet m_sheet;
    Business_Project::CProcessingTimeAdaptor m_adaptor;
    C1DGraphicProcessingTimeFormater m_formater{nullptr, &m_adaptor, 3};
    C1DGraphicProcessingTimeScale m_scale{0, 100, &m_sheet, Tools_DateTime::CDateTimeSpan(3600 * c_second),
                                          &m_formater};
};

TEST_F(TimeScale, StepFitsOneLabelBetweenTicks)
{
    // The result can be above an argument that is already round: 1 gives 2.
    EXPECT_EQ(C1DGraphicProcessingTimeScale::F_niceCeil(1), 2);
    EXPECT_EQ(C1DGraphicProcessingTimeScale::F_niceCeil(2.5), 5);
    EXPECT_EQ(C1DGraphicProcessingTimeScale::F_niceCeil(7), 10);
    // A label covers 720 s of a one-hour plot: 1800 s would leave one label in the middle, 900 s
    // still gives each label its room and shows three; the same for ten hours.
    const std::pair<double, double> cases[] = {{3600, 900}, {36000, 7200}};
    for (const auto& [duration, step] : cases)
    {
        P_setPeriod(0, duration);
        // The label takes 100 of a width of 500, a fifth of the period: 720 s of one hour and 7200
        // s of ten hours. In the second case the step equals the label's share exactly, so an
        // exact fit is accepted.
        m_scale.P_chooseTimeStep(500, 100);
        EXPECT_EQ(m_scale.F_getTickStep().F_getTicks(), static_cast<int64_t>(step) * c_second) << duration;
    }
    EXPECT_EQ(m_formater.F_getPrecision(), 0);
    P_setPeriod(0, 10);
    m_scale.P_chooseTimeStep(500, 100);
    EXPECT_EQ(m_scale.F_getTickStep().F_getTicks(), 5 * c_second);
    // No plotting width or an empty period keeps the default step.
    P_setPeriod(10, 10);
    // The step in force is 5 s from the check above, so reading 60 s shows that the default is put
    // back and not that the old step was left alone.
    m_scale.P_chooseTimeStep(500, 100);
    EXPECT_EQ(m_scale.F_getTickStep().F_getTicks(), 60 * c_second);
    P_setPeriod(0, 10);
    m_scale.P_chooseTimeStep(0, 100);
    EXPECT_EQ(m_scale.F_getTickStep().F_getTicks(), 60 * c_second);
}

TEST_F(TimeScale, ElapsedTicksWalkTheWholePeriodOnly)
{
    P_setPeriod(5, 105);
    m_scale.P_setTickStep(Tools_DateTime::CDateTimeSpan(10 * c_second));
    std::vector<double> ticks;
    Tools_Plot2D::P_forEachTick(m_scale, [&](double value) { ticks.push_back(value); });
    // The ticks are the multiples of 10 s from 10 to 100, not steps counted from the start at 5 s.
    // The first lies 5 s into a period of 100 s, hence position 5, and the last at 95. The
    // assertion stops the test before front() and back() could touch an empty vector.
    ASSERT_EQ(ticks.size(), 10u);
    EXPECT_DOUBLE_EQ(ticks.front(), 5.0);
    EXPECT_DOUBLE_EQ(ticks.back(), 95.0);
    // An empty period has no ticks at all.
    P_setPeriod(5, 5);
    double value = 0;
    EXPECT_FALSE(m_scale.F_firstTick(value));
}

TEST_F(TimeScale, UtcTicksFallOnCalendarBoundaries)
{
    Business_Processing::CProcessingTimeReference reference;
    Tools_DateTime::CDateTime origin;
    origin.P_setDateTime(2021, 3, 15, 0, 0, 0, 0);
    // Elapsed time 0 now means midnight on 15 March 2021; the dates and positions below are
    // counted from it.
    reference.P_setOrigin(origin);
    m_adaptor.P_setTimeReference(&reference);
    m_adaptor.P_setMode(Business_Project::E_utc);
    const auto at = [](int year, int month, int day)
    {
        Tools_DateTime::CDateTime date;
        date.P_setDateTime(static_cast<uint16_t>(year), static_cast<uint16_t>(month),
                           static_cast<uint16_t>(day), 0, 0, 0, 0);
        return date.F_getTicks();
    };
    const auto ceil = [&](double days, uint64_t ticks)
    {
        // Every call leaves its step in the shared scale, so the tick walk at the end has to set
        // its own again.
        m_scale.P_setTickStep(Tools_DateTime::CDateTimeSpan(static_cast<int64_t>(days * 86400) * c_second));
        return m_scale.F_ceilToTick(Tools_DateTime::CDateTime(ticks)).F_getTicks();
    };
    // A step of 31 days stands for a month: the result is the first of April, 17 days on, not a
    // multiple of 31 days. In the same way 93 days lead to the start of a quarter and 365 days to
    // 1 January.
    EXPECT_EQ(ceil(31, at(2021, 3, 15)), at(2021, 4, 1));
    // One tick past the first of April is enough to move on to the first of May.
    EXPECT_EQ(ceil(31, at(2021, 4, 1) + 1), at(2021, 5, 1));
    EXPECT_EQ(ceil(93, at(2021, 3, 15)), at(2021, 4, 1));
    EXPECT_EQ(ceil(93, at(2021, 4, 2)), at(2021, 7, 1));
    EXPECT_EQ(ceil(93, at(2021, 11, 2)), at(2022, 1, 1));
    // 15 March 2021 was a Monday: the next Monday is a week later.
    EXPECT_EQ(ceil(7, at(2021, 3, 15)), at(2021, 3, 22));
    EXPECT_EQ(ceil(365, at(2021, 3, 15)), at(2022, 1, 1));
    EXPECT_EQ(ceil(1, at(2021, 3, 15) + 5), at(2021, 3, 16));

    P_setPeriod(0, 200 * 86400.0);
    m_scale.P_setTickStep(Tools_DateTime::CDateTimeSpan(31 * 86400 * c_second));
    std::vector<double> ticks;
    Tools_Plot2D::P_forEachTick(m_scale, [&](double value) { ticks.push_back(value); });
    ASSERT_FALSE(ticks.empty());
    // The first tick is 1 April, 17 days into the 200, so its position is 8.5.
    EXPECT_NEAR(ticks.front(), 17.0 / 200.0 * 100.0, 1e-9);
    // 1 October is exactly 200 days after the origin, so a tick there sits at 100; the bound
    // therefore includes the end.
    for (double tick : ticks)
        EXPECT_LE(tick, 100.0);
}

} // namespace
