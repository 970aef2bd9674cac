#include "foundation/latitude_longitude_adaptor.h"
#include "foundation/numeric_value_adaptor.h"
#include "gui/framework/dialogs/base_statistics_distribution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using namespace Application_Base;

TEST(StatisticsDistribution, NiceNumbersAndDecimals)
{
    const std::pair<double, double> cases[] = {{1.0, 2.0}, {0.3, 0.5},    {7.0, 10.0},
                                               {2.0, 2.0}, {0.021, 0.05}, {450.0, 500.0}};
    for (const auto& [v, nice] : cases)
        EXPECT_DOUBLE_EQ(F_niceNumber(v), nice) << v;
    EXPECT_EQ(F_stepDecimals(5.0), 0);
    EXPECT_EQ(F_stepDecimals(0.5), 1);
    EXPECT_EQ(F_stepDecimals(0.02), 2);
    EXPECT_EQ(F_stepDecimals(1.0 / 3.0), 14);
}

TEST(StatisticsDistribution, Ranges)
{
    S_distributionScales scales;
    // 0 to 100 on 500 pixels: nice(2) = 2.
    ASSERT_TRUE(F_computeDistributionScales(0, 100, 1.0, 500, scales));
    EXPECT_DOUBLE_EQ(scales.binWidth, 2.0);
    EXPECT_DOUBLE_EQ(scales.horizontalMinimum, -2.0);
    EXPECT_DOUBLE_EQ(scales.horizontalMaximum, 102.0);

    // A constant 0 is drawn over -1..1.
    ASSERT_TRUE(F_computeDistributionScales(0, 0, 1.0, 500, scales));
    EXPECT_DOUBLE_EQ(scales.lo, -1.0);
    EXPECT_DOUBLE_EQ(scales.hi, 1.0);

    // A constant negative value keeps its ends in order and gives a finite positive width.
    ASSERT_TRUE(F_computeDistributionScales(-10, -10, 1.0, 500, scales));
    EXPECT_DOUBLE_EQ(scales.lo, -11.0);
    EXPECT_DOUBLE_EQ(scales.hi, -9.0);
    EXPECT_TRUE(std::isfinite(scales.binWidth));
    EXPECT_GT(scales.binWidth, 0.0);
    ASSERT_TRUE(F_computeDistributionScales(10, 10, 1.0, 500, scales));
    EXPECT_DOUBLE_EQ(scales.lo, 9.0);
    EXPECT_DOUBLE_EQ(scales.hi, 11.0);

    // No plotting width, or values that are not finite: nothing to draw.
    EXPECT_FALSE(F_computeDistributionScales(0, 100, 1.0, 0, scales));
    EXPECT_FALSE(F_computeDistributionScales(0, 100, 1.0, -20, scales));
    EXPECT_FALSE(F_computeDistributionScales(0, std::numeric_limits<double>::infinity(), 1.0, 500, scales));
    EXPECT_FALSE(F_computeDistributionScales(0, std::nan(""), 1.0, 500, scales));
}

TEST(StatisticsDistribution, DataSourceAndCountScale)
{
    Business_Project::CStatistics::THistogram bins = {{0.0, 1.0, 4}, {1.0, 2.0, 14}};
    CBaseStatisticsPPDistributionDataSource source(bins, 100.0);
    double x = 0, y = 0;
    ASSERT_TRUE(source.F_getPoint(1, x, y));
    EXPECT_DOUBLE_EQ(x, 150.0);
    EXPECT_DOUBLE_EQ(y, 14.0);
    EXPECT_FALSE(source.F_getPoint(2, x, y));
    double maximum = 0, step = 0;
    P_computeCountScale(source.F_getBins(), maximum, step);
    EXPECT_DOUBLE_EQ(maximum, 15.0);
    EXPECT_DOUBLE_EQ(step, 2.0);
    CBaseStatisticsPPDistributionDataSource equal({{0.0, 1.0, 10}, {1.0, 2.0, 10}}, 1.0);
    P_computeCountScale(equal.F_getBins(), maximum, step);
    EXPECT_DOUBLE_EQ(maximum, 11.0);
}

TEST(StatisticsDistribution, HorizontalStepFitsItsLabels)
{
    int decimals = -1;
    // Without an adaptor: five intervals.
    EXPECT_DOUBLE_EQ(F_computeHorizontalStep(0.0, 10.0, nullptr, 400, {}, decimals), 2.0);
    EXPECT_EQ(decimals, 0);

    // Labels of 100 pixels on 350: five and four do not fit, three is taken in any case.
    const Business_UserInterface_Text::CNumericValueAdaptor plain;
    const auto wide = [](const std::string&) { return 100; };
    EXPECT_DOUBLE_EQ(F_computeHorizontalStep(0.0, 10.0, &plain, 350, wide, decimals), 5.0);
    EXPECT_DOUBLE_EQ(F_computeHorizontalStep(0.0, 10.0, &plain, 450, wide, decimals), 5.0);
    EXPECT_DOUBLE_EQ(F_computeHorizontalStep(0.0, 10.0, &plain, 500, wide, decimals), 2.0);

    // Latitudes in degrees and minutes step by round minutes: 1.2' raised to 2'.
    Business_UserInterface_Text::CLatitudeLongitudeAdaptor latitude;
    latitude.P_setNotation(Business_UserInterface_Text::CLatitudeLongitudeAdaptor::E_degreesMinutes);
    const auto narrow = [](const std::string&) { return 10; };
    EXPECT_DOUBLE_EQ(F_computeHorizontalStep(45.0, 45.1, &latitude, 500, narrow, decimals), 2.0 / 60.0);
    // In seconds: 0.1 degree over five intervals is 72", raised to 120", that is 2'.
    latitude.P_setNotation(Business_UserInterface_Text::CLatitudeLongitudeAdaptor::E_degreesMinutesSeconds);
    EXPECT_DOUBLE_EQ(F_computeHorizontalStep(45.0, 45.1, &latitude, 500, narrow, decimals), 2.0 / 60.0);
    // A wide range keeps decimal degrees (the nice number of 10 is 20).
    latitude.P_setNotation(Business_UserInterface_Text::CLatitudeLongitudeAdaptor::E_degreesMinutes);
    EXPECT_DOUBLE_EQ(F_computeHorizontalStep(0.0, 50.0, &latitude, 500, narrow, decimals), 20.0);
}
} // namespace
