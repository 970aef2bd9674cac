/*
 * Prepares the numbers behind a histogram plot: bins in display units, the horizontal range with
 * its bin width, the count scale and the tick steps. F_niceNumber is the rounding rule they share;
 * it turns a raw width into a round one that is never smaller, and it needs a finite value above
 * 0. Apart from the bins kept by the data source there is no state, and results come back through
 * return values and reference parameters.
 */
#include "gui/framework/dialogs/base_statistics_distribution.h"

#include "foundation/latitude_longitude_adaptor.h"
#include "foundation/physical_value_adaptor.h"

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
    // On a bad index x and y keep their previous values.
    if (index >= m_bins.size())
        return false;
    x = (m_bins[index].lower + m_bins[index].upper) / 2.0;
    y = static_cast<double>(m_bins[index].count);
    return true;
}

double F_niceNumber(double v)
{
    // Splits v into a mantissa from 1 up to 10 and a power of ten. For 0.3 the power is 0.1 and
    // the mantissa 3, so the result is 0.5; 7 gives 10.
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
    // 0.25 becomes 2.5 and then 25, giving 2 decimals. The tolerance absorbs binary rounding
    // errors, which would otherwise keep a value from ever counting as whole.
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
    // A negative multiplier reverses the ends.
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
    // The data width covered by ten pixels. For 0 to 100 on 400 pixels it is 2.5, which
    // F_niceNumber raises to 5, and the horizontal scale runs from -5 to 105. The scales are
    // written only after every check has passed.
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
    // Counts from 4 to 24 give a maximum of 26 and a step of 5 (2.4 raised). When all are 20, the
    // maximum is 22 and the step 2. All-zero counts leave both at 0, since F_niceNumber cannot
    // take 0.
    maximum = cmax == cmin ? cmax + cmax / 10.0 : cmax + (cmax - cmin) / 10.0;
    step = cmax > 0.0 ? F_niceNumber(cmax / 10.0) : 0.0;
}

namespace
{
// A step counted in minutes or seconds of arc raised to a round number of them.
double F_roundArcStep(double step)
{
    if (step <= 1.0)
        return step;
    for (double round : {2.0, 5.0, 10.0, 20.0, 30.0, 60.0, 120.0})
    {
        if (round >= step)
            return round;
    }
    // Larger steps are cut to 120, which is still over 60, so F_angleStep moves on to the next
    // coarser unit.
    return 120.0;
}

// Returns the step in degrees whatever the notation. For a span of 0.1 degrees in 5 intervals,
// seconds give 72, raised to 100 and then 120. That is more than one minute, so minutes take over:
// 1.2 is raised to 2, and the result is 2/60 of a degree.
double F_angleStep(double lo, double hi, int intervals, int32_t notation)
{
    using Business_UserInterface_Text::CLatitudeLongitudeAdaptor;
    const double degrees = F_niceNumber((hi - lo) / intervals);
    const auto minutes = [&]
    {
        const double step = F_roundArcStep(F_niceNumber((hi - lo) * 60.0 / intervals)) / 60.0;
        return step > 1.0 ? degrees : step;
    };
    if (notation == CLatitudeLongitudeAdaptor::E_degreesMinutes ||
        notation == CLatitudeLongitudeAdaptor::E_nmea)
        return minutes();
    if (notation == CLatitudeLongitudeAdaptor::E_degreesMinutesSeconds)
    {
        const double seconds = F_roundArcStep(F_niceNumber((hi - lo) * 3600.0 / intervals));
        return seconds / 60.0 > 1.0 ? minutes() : seconds / 3600.0;
    }
    return degrees;
}
} // namespace

double F_computeHorizontalStep(double lo, double hi,
                               const Business_UserInterface_Text::CNumericValueAdaptor* adaptor,
                               int plotWidth, const std::function<int(const std::string&)>& labelWidth,
                               int& decimals)
{
    using Business_UserInterface_Text::CLatitudeLongitudeAdaptor;
    using Business_UserInterface_Text::CPhysicalValueAdaptor;
    // Taken before the conversion below, because the adaptor formats values in the units of the
    // incoming lo and hi.
    const double middle = (lo + hi) / 2.0;
    const auto* physical = dynamic_cast<const CPhysicalValueAdaptor*>(adaptor);
    const auto* angle = dynamic_cast<const CLatitudeLongitudeAdaptor*>(adaptor);
    if (physical != nullptr)
    {
        lo = CPhysicalValueAdaptor::F_toUnit(lo, physical->F_getCurrentUnit());
        hi = CPhysicalValueAdaptor::F_toUnit(hi, physical->F_getCurrentUnit());
    }
    double step = 0.0;
    // Fewer intervals mean fewer labels. With labels 60 pixels wide on 250 pixels, 5 need 300 and
    // fail, while 4 need 240 and fit. If none fit, the step and decimals of 3 intervals remain.
    for (int intervals : {5, 4, 3})
    {
        step = angle != nullptr ? F_angleStep(lo, hi, intervals, angle->F_getNotation())
                                : F_niceNumber((hi - lo) / intervals);
        decimals = F_stepDecimals(step);
        if (adaptor == nullptr)
            break;
        std::string text;
        adaptor->F_formatWithPrecision(middle, text, decimals);
        if (!labelWidth || intervals * labelWidth(text) <= plotWidth)
            break;
    }
    // A step is a difference: the unit's offset does not apply to it.
    if (physical != nullptr)
        step = CPhysicalValueAdaptor::F_fromUnit(lo + step, physical->F_getCurrentUnit()) -
               CPhysicalValueAdaptor::F_fromUnit(lo, physical->F_getCurrentUnit());
    return step;
}

} // namespace Application_Base
