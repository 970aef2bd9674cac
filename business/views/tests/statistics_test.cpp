/*
 * Checks the statistics of an array of values: median, histogram and a summary that leaves
 * outliers out. Computing the median also sorts the stored values in place, and the histogram and
 * the robust summary answer false until that has been done. The tests build their objects from a
 * list through one helper, then compare with figures worked out by hand or by a plain reference
 * formula.
 */
#include "business/views/statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{

using Business_Processing::CProcessingTime;
using Business_Project::CStatistics;

// The values are copied into an array whose ownership passes to the statistics; an empty list
// gives an array of length zero with a count of 0.
std::unique_ptr<CStatistics> makeStatistics(const std::vector<double>& values)
{
    auto statistics = std::make_unique<CStatistics>(CProcessingTime(), CProcessingTime(), "stat", nullptr,
                                                    "INS_NAV", "heading", "", 0);
    auto array = std::make_unique<double[]>(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        array[i] = values[i];
    statistics->P_setValues(std::move(array), static_cast<uint32_t>(values.size()));
    return statistics;
}

struct _S_robust
{
    // Starts at -1, which no computed result here equals, so a field the call leaves alone can be
    // told from one it sets.
    double lower = -1, upper = -1, mean = -1, sd = -1, median = -1;
    uint32_t count = 0;
};

TEST(Statistics, MedianSortsOnceAndHandlesEvenOddAndEmpty)
{
    auto statisticsOwner = makeStatistics({2, 1, 4, 3});
    CStatistics& statistics = *statisticsOwner;
    EXPECT_FALSE(statistics.F_isSorted());
    EXPECT_EQ(statistics.F_getBufferCapacity(), 1048576u);
    statistics.P_computeMedian();
    EXPECT_TRUE(statistics.F_isSorted());
    // With an even count the median is the mean of the two middle values: (2 + 3) / 2 = 2.5.
    EXPECT_DOUBLE_EQ(statistics.F_getMedian(), 2.5);
    EXPECT_EQ(std::vector<double>(statistics.F_getValues(), statistics.F_getValues() + 4),
              (std::vector<double>{1, 2, 3, 4}));

    auto oddOwner = makeStatistics({5, 9, 1});
    CStatistics& odd = *oddOwner;
    odd.P_computeMedian();
    EXPECT_DOUBLE_EQ(odd.F_getMedian(), 5);

    auto noneOwner = makeStatistics({});
    CStatistics& none = *noneOwner;
    none.P_computeMedian();
    EXPECT_DOUBLE_EQ(none.F_getMedian(), 0);

    // A mean other than 0 is set first, so that the check below shows P_clearValues resetting it.
    statistics.P_setMean(3);
    statistics.P_clearValues();
    EXPECT_EQ(statistics.F_getValues(), nullptr);
    EXPECT_EQ(statistics.F_getStoredValueCount(), 0u);
    EXPECT_EQ(statistics.F_getBufferCapacity(), 0u);
    EXPECT_DOUBLE_EQ(statistics.F_getMean(), 0);
    EXPECT_DOUBLE_EQ(statistics.F_getMedian(), 0);
}

TEST(Statistics, NanValuesSortWithoutBreakingTheOrder)
{
    // NaN compares false with every number, so a plain less-than is no valid ordering for a sort;
    // the NaN values are expected last, after the four numbers in order.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto statisticsOwner = makeStatistics({3, nan, 1, 2, nan, 0});
    CStatistics& statistics = *statisticsOwner;
    statistics.P_computeMedian();
    const double* v = statistics.F_getValues();
    EXPECT_EQ((std::vector<double>{v[0], v[1], v[2], v[3]}), (std::vector<double>{0, 1, 2, 3}));
    EXPECT_TRUE(std::isnan(v[4]) && std::isnan(v[5]));
}

TEST(Statistics, HistogramBinsAreCentredOnMultiplesOfTheWidth)
{
    auto unsortedOwner = makeStatistics({0.9, 1.0, 1.1});
    CStatistics& unsorted = *unsortedOwner;
    CStatistics::THistogram bins;
    EXPECT_FALSE(unsorted.F_computeHistogram(1.0, bins));

    unsorted.P_computeMedian();
    ASSERT_TRUE(unsorted.F_computeHistogram(1.0, bins));
    ASSERT_EQ(bins.size(), 1u);
    EXPECT_DOUBLE_EQ(bins[0].m_start, 0.5);
    EXPECT_DOUBLE_EQ(bins[0].m_end, 1.5);
    EXPECT_EQ(bins[0].m_count, 3);

    // Each value goes to the nearest multiple of the width: 0.4 to 0, 0.6 to 1, 3.2 and 3.3 to 3.
    // The bin around 2, from 1.5 to 2.5, gets nothing and does not appear.
    auto splitOwner = makeStatistics({0.4, 0.6, 3.2, 3.3});
    CStatistics& split = *splitOwner;
    split.P_computeMedian();
    bins.clear();
    ASSERT_TRUE(split.F_computeHistogram(1.0, bins));
    ASSERT_EQ(bins.size(), 3u); // the empty bins 1 and 2 are left out
    EXPECT_DOUBLE_EQ(bins[0].m_start, -0.5);
    EXPECT_EQ(bins[0].m_count, 1);
    EXPECT_DOUBLE_EQ(bins[1].m_start, 0.5);
    EXPECT_EQ(bins[1].m_count, 1);
    EXPECT_DOUBLE_EQ(bins[2].m_start, 2.5);
    EXPECT_EQ(bins[2].m_count, 2);

    bins.clear();
    EXPECT_FALSE(split.F_computeHistogram(0.0, bins));
    EXPECT_FALSE(split.F_computeHistogram(-1.0, bins));
    EXPECT_TRUE(bins.empty());
}

// The sample standard deviation (n - 1 divisor) of the values.
double sampleSd(const std::vector<double>& values)
{
    // Needs two values or more: with one, the divisor is 0.
    double mean = 0;
    for (double x : values)
        mean += x / static_cast<double>(values.size());
    double sum = 0;
    for (double x : values)
        sum += (x - mean) * (x - mean);
    return std::sqrt(sum / static_cast<double>(values.size() - 1));
}

TEST(Statistics, RobustSummaryLeavesOutliersBeyondTheFences)
{
    // Half of the values lie in the central window 3..6 (median 4.5, fences 0 and 9) or 2..6
    // (median 4, fences -2 and 10).
    struct Case
    {
        const char* name;
        std::vector<double> values;
        double median;
        std::vector<double> kept;
        double keptMedian;
    };
    // The fences lie one and a half window widths from the median: 4.5 less and plus 1.5 * 3 gives
    // 0 and 9, 4 less and plus 1.5 * 4 gives -2 and 10. Values exactly on a fence are kept, as -2
    // and 10 in the last case.
    const Case cases[] = {
        {"two outliers above", {1, 2, 3, 4, 5, 6, 100, 200}, 4.5, {1, 2, 3, 4, 5, 6}, 3.5},
        {"an outlier below, two above", {-50, 1, 2, 3, 4, 5, 6, 100, 200}, 4, {1, 2, 3, 4, 5, 6}, 3.5},
        {"a value on each fence", {-2, 1, 2, 3, 4, 5, 6, 10, 200}, 4, {-2, 1, 2, 3, 4, 5, 6, 10}, 3.5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto statistics = makeStatistics(c.values);
        _S_robust r;
        // The lists are already in ascending order, yet the call refuses: what counts is that
        // P_computeMedian has run.
        EXPECT_FALSE(
            statistics->F_computeRobustStatistics(0.5, r.lower, r.upper, r.mean, r.sd, r.median, r.count));

        statistics->P_computeMedian();
        EXPECT_DOUBLE_EQ(statistics->F_getMedian(), c.median);
        ASSERT_TRUE(
            statistics->F_computeRobustStatistics(0.5, r.lower, r.upper, r.mean, r.sd, r.median, r.count));
        EXPECT_EQ(r.count, c.kept.size());
        EXPECT_DOUBLE_EQ(r.lower, c.kept.front());
        EXPECT_DOUBLE_EQ(r.upper, c.kept.back());
        EXPECT_DOUBLE_EQ(r.median, c.keptMedian);
        double sum = 0;
        for (double x : c.kept)
            sum += x;
        EXPECT_DOUBLE_EQ(r.mean, sum / static_cast<double>(c.kept.size()));
        EXPECT_NEAR(r.sd, sampleSd(c.kept), 1e-9);
    }
}

TEST(Statistics, RobustSummaryOfOneValueReportsItButAnswersFalse)
{
    auto statisticsOwner = makeStatistics({7.5});
    CStatistics& statistics = *statisticsOwner;
    statistics.P_computeMedian();
    _S_robust r;
    // False here does not mean that nothing was written: bounds, median and count are set, while
    // the mean and deviation keep their -1.
    EXPECT_FALSE(
        statistics.F_computeRobustStatistics(0.5, r.lower, r.upper, r.mean, r.sd, r.median, r.count));
    EXPECT_DOUBLE_EQ(r.lower, 7.5);
    EXPECT_DOUBLE_EQ(r.upper, 7.5);
    EXPECT_DOUBLE_EQ(r.median, 7.5);
    EXPECT_EQ(r.count, 1u);
    EXPECT_DOUBLE_EQ(r.mean, -1); // untouched
    EXPECT_DOUBLE_EQ(r.sd, -1);
}

} // namespace
