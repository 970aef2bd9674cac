/*
 * Computes the median, the histogram and a summary resistant to outliers from one buffer of
 * values. P_setValues takes the buffer, P_computeMedian sorts it in place, and the two const
 * methods then read it, refusing while the sorted flag is off. Replacing or clearing the values
 * drops the flag and the results, so the median has to be computed again before either of them is
 * called. Histogram and summary go to the caller's variables and are not stored here.
 */
#include "business/views/statistics.h"

#include <algorithm>
#include <cmath>
#include <compare>

namespace Business_Project
{

namespace
{

// The median of the sorted values v[first..last].
double F_windowMedian(const double* values, uint32_t first, uint32_t last)
{
    // Both ends are included. For first 2 and last 5, n is 4 and middle is 4, so the result is the
    // mean of values[3] and values[4].
    const uint32_t n = last - first + 1;
    const uint32_t middle = first + n / 2;
    if (n % 2 == 1)
        return values[middle];
    return (values[middle - 1] + values[middle]) / 2.0;
}

} // namespace

CStatistics::CStatistics(const Business_Processing::CProcessingTime& from,
                         const Business_Processing::CProcessingTime& to, const std::string& label,
                         const Business_Processing::CQdfDataFile* dataFile, const std::string& channel,
                         const std::string& field, const std::string& groupingField, int32_t groupingValue)
    : m_label(label), m_dataFile(dataFile), m_channel(channel), m_field(field),
      m_groupingField(groupingField), m_groupingValue(groupingValue), m_from(from), m_to(to)
{
}

void CStatistics::P_resetResults()
{
    m_count = 0;
    m_notGiven = 0;
    m_min = 0.0;
    m_max = 0.0;
    m_mean = 0.0;
    m_median = 0.0;
    m_sd = 0.0;
}

void CStatistics::P_setValues(std::unique_ptr<double[]> values, uint32_t count)
{
    // Also zeroes the results, so figures such as count, minimum or mean have to be set after this
    // call, not before.
    P_clearValues();
    m_values = std::move(values);
    m_bufferCapacity = s_bufferCapacity;
    // A null array stores 0 values; a larger count is cut to the capacity. The array must hold at
    // least the number stored here.
    m_storedValues = m_values ? std::min(count, s_bufferCapacity) : 0;
    m_sorted = false;
}

void CStatistics::P_clearValues()
{
    m_values.reset();
    P_resetResults();
    m_bufferCapacity = 0;
    m_storedValues = 0;
    m_sorted = false;
}

void CStatistics::P_computeMedian()
{
    if (!m_sorted && m_storedValues > 0)
    {
        // A total order, so that a NaN read from a file cannot break the sort.
        std::sort(m_values.get(), m_values.get() + m_storedValues,
                  [](double a, double b) { return std::strong_order(a, b) < 0; });
        m_sorted = true;
    }
    // With no values the flag stays off, and both const methods then answer false.
    if (!m_sorted || m_storedValues == 0)
    {
        m_median = 0.0;
        return;
    }
    m_median = F_windowMedian(m_values.get(), 0, m_storedValues - 1);
}

bool CStatistics::F_computeHistogram(double binWidth, THistogram& bins) const
{
    if (!m_sorted || m_storedValues == 0 || !std::isfinite(binWidth) || binWidth <= 0.0)
        return false;
    const double half = binWidth / 2.0;
    // For width 2, half is 1: the value 3 gives floor(4 / 2) = 2, hence the bin from 3 to 5. The
    // lower edge belongs to the bin, the upper edge to the next one.
    const auto binOf = [binWidth, half](double value) { return std::floor((value + half) / binWidth); };

    // Bins are compared by their index, so a value on a rounded edge cannot open its bin twice.
    double currentIndex = binOf(m_values[0]);
    _S_histogramBin current{currentIndex * binWidth - half, currentIndex * binWidth + half, 0};
    // One pass is enough because sorted values of the same bin lie side by side. Finished bins are
    // appended to what the vector already holds.
    for (uint32_t i = 0; i < m_storedValues; ++i)
    {
        const double index = binOf(m_values[i]);
        if (index == currentIndex)
        {
            ++current.m_count;
            continue;
        }
        if (current.m_count > 0)
            bins.push_back(current);
        currentIndex = index;
        current = {index * binWidth - half, index * binWidth + half, 1};
    }
    // The last bin has no following value to close it.
    if (current.m_count > 0)
        bins.push_back(current);
    return true;
}

// For 1, 2, 3, 4, 100 and fraction 0.5, the window starts at 3 and a tie widens it to 2..4, which
// is 3/5 of the values. The half width is 1.5 * (4 - 2) = 3, so the fences are 0 and 6. The window
// becomes 1..4: count 4, mean and median 2.5, sd about 1.29.
bool CStatistics::F_computeRobustStatistics(double fraction, double& lowerValue, double& upperValue,
                                            double& mean, double& sd, double& median, uint32_t& count) const
{
    if (!m_sorted || m_storedValues == 0)
        return false;
    const double* v = m_values.get();
    const uint32_t n = m_storedValues;

    uint32_t a = n / 2;
    uint32_t b = n / 2;
    double m = v[n / 2];
    if (n % 2 == 0)
    {
        a = n / 2 - 1;
        m = (v[a] + v[b]) / 2.0;
    }

    // Grow the window around the median, the closer neighbour first.
    while (static_cast<float>(b - a + 1) / static_cast<float>(n) < static_cast<float>(fraction) &&
           !(a == 0 && b == n - 1))
    {
        // At an end of the array the window grows the other way, so the last branch has a
        // neighbour on both sides to read.
        if (a == 0)
            ++b;
        else if (b == n - 1)
            --a;
        else
        {
            const double upper = v[b + 1] - m;
            const double lower = m - v[a - 1];
            if (lower < upper)
                --a;
            else if (upper < lower)
                ++b;
            else
            {
                // On a tie both neighbours enter, which can carry the window past the fraction by
                // one value.
                --a;
                ++b;
            }
        }
    }

    // The window then takes every value within the fences (a value on a fence included) and no
    // value beyond them: the first outlier is left out like the others.
    const double half = 1.5 * (v[b] - v[a]);
    const double lowerFence = m - half;
    const double upperFence = m + half;
    while (a > 0 && v[a - 1] >= lowerFence)
        --a;
    while (b < n - 1 && v[b + 1] <= upperFence)
        ++b;

    lowerValue = v[a];
    upperValue = v[b];
    count = b - a + 1;
    median = F_windowMedian(v, a, b);
    // One value has no spread, and b - a would divide by zero below. Bounds, count and median are
    // already written at this point, unlike at the first false.
    if (a == b)
        return false;

    double runningMean = 0.0;
    double sumOfSquares = 0.0;
    uint32_t k = 0;
    for (uint32_t i = a; i <= b; ++i)
    {
        ++k;
        const double x = v[i];
        const double oldMean = runningMean;
        // Running mean and squared deviations in one pass (Welford's method), which avoids
        // subtracting two large sums. The product needs the mean from before and after the update.
        runningMean += (x - runningMean) / k;
        sumOfSquares += (x - oldMean) * (x - runningMean);
    }
    mean = runningMean;
    // b - a is the count less one, so this is the sample standard deviation.
    sd = std::sqrt(sumOfSquares / (b - a));
    return true;
}

} // namespace Business_Project
