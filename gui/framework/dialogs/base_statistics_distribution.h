#pragma once

#include "business/views/statistics.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Business_UserInterface_Text
{
class CNumericValueAdaptor;
}

namespace Application_Base
{

// The histogram of a statistic's distribution page: its bins with their middles and counts, and
// the scales that frame them.
class CBaseStatisticsPPDistributionDataSource
{
  public:
    struct S_bin
    {
        double lower = 0.0;
        double upper = 0.0;
        std::uint32_t count = 0;
    };

    // The statistic's bins in display units (bounds times the multiplier), in order.
    CBaseStatisticsPPDistributionDataSource(const Business_Project::CStatistics::THistogram& bins,
                                            double multiplier);

    double F_getSpacing() const { return 0.0; }
    std::size_t F_getCount() const { return m_bins.size(); }
    // x the middle of the bin, y its count.
    bool F_getPoint(std::size_t index, double& x, double& y) const;
    const std::vector<S_bin>& F_getBins() const { return m_bins; }

  private:
    std::vector<S_bin> m_bins;
};

struct S_distributionScales
{
    // The data range in display units and the bin width.
    double lo = 0.0;
    double hi = 0.0;
    double binWidth = 0.0;
    // The horizontal scale: lo - binWidth to hi + binWidth.
    double horizontalMinimum = 0.0;
    double horizontalMaximum = 0.0;
};

// 2, 5 or 10 times the power of ten of v (v finite and above 0); 1 gives 2.
double F_niceNumber(double v);
// How many multiplications by 10 make the step's absolute value whole, at most 14.
int F_stepDecimals(double step);

// The range and bin width for a statistic's minimum and maximum (in its own units) shown with a
// multiplier on a plotting area plotWidth pixels wide. A constant statistic is widened by a tenth
// of its value on both sides (so a negative one stays ordered), and a zero one to -1..1. False
// when no finite, positive bin width comes out (non-finite values, a plotting area of no width).
bool F_computeDistributionScales(double minimum, double maximum, double multiplier, int plotWidth,
                                 S_distributionScales& scales);

// The tick step of the horizontal scale over lo..hi (display units) and its decimals: the step of
// 5, 4 or 3 intervals, the first whose labels (the middle value written by the adaptor with the
// step's decimals, measured by labelWidth) fit plotWidth, 3 in any case; 5 without an adaptor. A
// unit adaptor's steps are chosen in its current unit; latitudes and longitudes in minutes or
// seconds take steps of 2, 5, 10, 20, 30, 60 or 120 of those.
double F_computeHorizontalStep(double lo, double hi,
                               const Business_UserInterface_Text::CNumericValueAdaptor* adaptor,
                               int plotWidth, const std::function<int(const std::string&)>& labelWidth,
                               int& decimals);

// The vertical scale of the counts: 0 to the largest count plus a tenth of the spread of the counts
// (a tenth of the largest when all are equal), with its tick step.
void P_computeCountScale(const std::vector<CBaseStatisticsPPDistributionDataSource::S_bin>& bins,
                         double& maximum, double& step);

} // namespace Application_Base
