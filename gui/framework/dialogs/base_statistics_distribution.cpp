#include "gui/framework/dialogs/base_statistics_distribution.h"

#include <algorithm>
#include <cmath>

namespace Application_Base
{

CBaseStatisticsPPDistributionDataSource::CBaseStatisticsPPDistributionDataSource(
    const Business_Project::CStatistics::THistogram& bins, double multiplier)
{
    m_bins.reserve(bins.size());
    for (const auto& bin : bins)
        m_bins.push_back({bin.m_start * multiplier, bin.m_end * multiplier,
                          static_cast<std::uint32_t>(std::max<std::int32_t>(0, bin.m_count))});
}

bool CBaseStatisticsPPDistributionDataSource::F_getPoint(std::size_t index, double& x, double& y) const
{
    if (index >= m_bins.size())
        return false;
    x = (m_bins[index].lower + m_bins[index].upper) / 2.0;
    y = static_cast<double>(m_bins[index].count);
    return true;
}

double F_niceNumber(double v)
{
    const double power = std::pow(10.0, std::floor(std::log10(v)));
    const double mantissa = v / power;
    if (mantissa <= 2.0)
        return 2.0 * power;
    if (mantissa <= 5.0)
        return 5.0 * power;
    return 10.0 * power;
}

int F_stepDecimals(double step)
{
    double value = std::fabs(step);
    int decimals = 0;
    while (decimals < 14 && std::fabs(value - std::round(value)) > 1e-14 * std::max(1.0, value) + 1e-15)
    {
        value *= 10.0;
        ++decimals;
    }
    return decimals;
}

bool F_computeDistributionScales(double minimum, double maximum, double multiplier, int plotWidth,
                                 S_distributionScales& scales)
{
    double lo = minimum * multiplier;
    double hi = maximum * multiplier;
    if (!std::isfinite(lo) || !std::isfinite(hi) || plotWidth <= 0)
        return false;
    if (lo > hi)
        std::swap(lo, hi);
    if (lo == hi)
    {
        if (lo == 0.0)
        {
            lo = -1.0;
            hi = 1.0;
        }
        else
        {
            // Widened by a tenth of the value's size: 0.9 and 1.1 times a negative value would
            // swap the ends.
            const double margin = std::fabs(lo) * 0.1;
            lo -= margin;
            hi += margin;
        }
    }
    const double span = (hi - lo) * 10.0 / plotWidth;
    if (!std::isfinite(span) || span <= 0.0)
        return false;
    const double width = F_niceNumber(span);
    if (!std::isfinite(width) || width <= 0.0)
        return false;
    scales.lo = lo;
    scales.hi = hi;
    scales.binWidth = width;
    scales.horizontalMinimum = lo - width;
    scales.horizontalMaximum = hi + width;
    return true;
}

void P_computeCountScale(const std::vector<CBaseStatisticsPPDistributionDataSource::S_bin>& bins,
                         double& maximum, double& step)
{
    maximum = 0.0;
    step = 0.0;
    if (bins.empty())
        return;
    const auto [smallest, largest] = std::minmax_element(
        bins.begin(), bins.end(), [](const auto& a, const auto& b) { return a.count < b.count; });
    const double cmax = largest->count;
    const double cmin = smallest->count;
    maximum = cmax == cmin ? cmax + cmax / 10.0 : cmax + (cmax - cmin) / 10.0;
    step = cmax > 0.0 ? F_niceNumber(cmax / 10.0) : 0.0;
}

} // namespace Application_Base
