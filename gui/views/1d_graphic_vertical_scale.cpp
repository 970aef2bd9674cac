/*
 * Picks the tick step of a vertical axis from the visible range, the plotting height and the font
 * height, and writes the tick labels. P_computeStep reads the notation of the formatter's adaptor
 * and runs a decimal, arc-minute or arc-second search; the arc searches run the decimal one on a
 * scaled range and pass on to the coarser unit when their step grows too large. The decimals found
 * travel with the step to the formatter, so labels show the digits the step needs. Formatter and
 * adaptor are borrowed pointers, and either may be null.
 */
#include "gui/views/1d_graphic_vertical_scale.h"

#include "foundation/latitude_longitude_adaptor.h"
#include "foundation/numeric_value_adaptor.h"
#include "foundation/physical_value_adaptor.h"

#include <array>
#include <cmath>

namespace Presentation_Graphics
{

namespace
{
// More than enough for the doubling search from any finite start; a safety net only.
constexpr int c_maximumRounds = 2100;

// Counts how often the step must be multiplied by ten to become whole: 0.25 goes to 2.5 and then
// 25, so 2. The tolerance absorbs binary rounding, and the cap of 14 ends the loop for a value
// that never becomes whole.
int32_t F_decimalsOf(double step)
{
    double value = std::fabs(step);
    int32_t decimals = 0;
    while (decimals < 14 && std::fabs(value - std::round(value)) > 1e-9 * std::max(1.0, value))
    {
        value *= 10.0;
        ++decimals;
    }
    return decimals;
}

// Rounds up to the next entry, so 50 becomes 60. Anything above 60 becomes 120, which makes the
// callers change to the coarser unit.
double F_arcTable(double a)
{
    static constexpr std::array<double, 7> table = {2, 5, 10, 20, 30, 60, 120};
    for (double entry : table)
        if (entry >= a)
            return entry;
    return 120.0;
}
} // namespace

C1DGraphicVerticalScale::C1DGraphicVerticalScale(double minimum, double maximum, double step,
                                                 C1DGraphicNumericAdaptorFormater* formater)
    : CPlot2DLinearScale(minimum, maximum, step), m_formater(formater)
{
}

double C1DGraphicVerticalScale::F_computeDecimalStep(double minimum, double maximum, double fontHeight,
                                                     double plottingHeight, int32_t& decimals) const
{
    const auto* physical = m_formater
                               ? dynamic_cast<const Business_UserInterface_Text::CPhysicalValueAdaptor*>(
                                     m_formater->F_getAdaptor())
                               : nullptr;
    if (physical)
    {
        minimum = Business_UserInterface_Text::CPhysicalValueAdaptor::F_toUnit(minimum,
                                                                               physical->F_getCurrentUnit());
        maximum = Business_UserInterface_Text::CPhysicalValueAdaptor::F_toUnit(maximum,
                                                                               physical->F_getCurrentUnit());
    }
    const double r = maximum - minimum;
    // An empty, reversed or infinite range, or no room, has no step: the search would never end.
    if (!(r > 0.0) || !std::isfinite(r) || !(plottingHeight > 0.0) || !(fontHeight > 0.0) ||
        !std::isfinite(plottingHeight) || !std::isfinite(fontHeight))
        return 0.0;
    // Gives each label two font heights: a height of 200 and a font of 10 leave room for 10
    // labels, so a range of 60 starts at c = 6.
    double c = r / (plottingHeight / (2.0 * fontHeight));
    double previous = -1.0;
    double result = 0.0;
    for (int round = 0; round < c_maximumRounds && std::isfinite(c) && c > 0.0; ++round)
    {
        // Rounds c up to 2, 5 or 10 times a power of ten: c = 6 has power 1 and gives 10, c = 10
        // has power 10 and gives 20.
        const double power = std::pow(10.0, std::floor(std::log10(c)));
        const double m = c / power;
        const double mantissa = m <= 2.0 ? 2.0 : m <= 5.0 ? 5.0 : 10.0;
        const double step = mantissa * power;
        const double n = r / step;
        if (n > 10.0)
            c *= 2.0;
        else if (n < 2.0 && previous != -1.0)
        {
            result = previous;
            break;
        }
        // Doubling c can land on the same step, as 2.1 and 4.2 both give 5. That step then stands
        // even with more than ten intervals, since it is still no smaller than the first c.
        if (step == previous)
        {
            result = step;
            break;
        }
        previous = step;
        if (n <= 10.0)
        {
            result = step;
            break;
        }
    }
    if (!(result > 0.0))
        return 0.0;
    // Counted before the step is converted back, because the labels are written in the display
    // unit.
    decimals = F_decimalsOf(result);
    // Subtracting the converted zero removes a unit's offset: with unit = 1.8 x + 32, a step of 20
    // gives -6.67 + 17.78 = 11.11.
    if (physical)
        result =
            Business_UserInterface_Text::CPhysicalValueAdaptor::F_fromUnit(result,
                                                                           physical->F_getCurrentUnit()) -
            Business_UserInterface_Text::CPhysicalValueAdaptor::F_fromUnit(0.0, physical->F_getCurrentUnit());
    return result;
}

// Searches in minutes and returns degrees: a range of 1 degree with room for 10 labels gives a
// step of 10 minutes, so 0.1667. Only the table's 120 still exceeds 1 after the division; the
// search then runs again in degrees and overwrites decimals.
double C1DGraphicVerticalScale::F_computeMinuteStep(double minimum, double maximum, double fontHeight,
                                                    double plottingHeight, int32_t& decimals) const
{
    double a = F_computeDecimalStep(minimum * 60.0, maximum * 60.0, fontHeight, plottingHeight, decimals);
    if (a > 1.0)
        a = F_arcTable(a);
    a /= 60.0;
    if (a > 1.0)
        return F_computeDecimalStep(minimum, maximum, fontHeight, plottingHeight, decimals);
    return a;
}

// A range of 0.1 degree is 360 seconds; with room for 10 labels the search gives 50, the table 60,
// and the result is 1/60 degree. Steps up to 1 skip the table, so fractions of a second remain
// possible.
double C1DGraphicVerticalScale::F_computeSecondStep(double minimum, double maximum, double fontHeight,
                                                    double plottingHeight, int32_t& decimals) const
{
    double a = F_computeDecimalStep(minimum * 3600.0, maximum * 3600.0, fontHeight, plottingHeight, decimals);
    if (a > 1.0)
        a = F_arcTable(a);
    if (a / 60.0 > 1.0)
        return F_computeMinuteStep(minimum, maximum, fontHeight, plottingHeight, decimals);
    return a / 3600.0;
}

void C1DGraphicVerticalScale::P_computeStep(double fontHeight, double plottingHeight)
{
    int32_t decimals = 3;
    double step = 0.0;
    const auto* angle = m_formater
                            ? dynamic_cast<const Business_UserInterface_Text::CLatitudeLongitudeAdaptor*>(
                                  m_formater->F_getAdaptor())
                            : nullptr;
    using Business_UserInterface_Text::CLatitudeLongitudeAdaptor;
    const int32_t notation = angle ? angle->F_getNotation() : CLatitudeLongitudeAdaptor::E_decimalDegrees;
    if (notation == CLatitudeLongitudeAdaptor::E_degreesMinutes ||
        notation == CLatitudeLongitudeAdaptor::E_nmea)
        step = F_computeMinuteStep(m_minimum, m_maximum, fontHeight, plottingHeight, decimals);
    else if (notation == CLatitudeLongitudeAdaptor::E_degreesMinutesSeconds)
        step = F_computeSecondStep(m_minimum, m_maximum, fontHeight, plottingHeight, decimals);
    else
        step = F_computeDecimalStep(m_minimum, m_maximum, fontHeight, plottingHeight, decimals);
    // Without a usable step both the scale and the formatter keep their former values, so the two
    // do not drift apart.
    if (!(step > 0.0) || !std::isfinite(step))
        return;
    P_setStep(step);
    if (m_formater)
        m_formater->P_setDecimals(decimals);
}

C1DGraphicNumericAdaptorFormater::C1DGraphicNumericAdaptorFormater(
    const Business_UserInterface_Text::CNumericValueAdaptor* adaptor, int32_t decimals)
    : m_adaptor(adaptor), m_decimals(decimals)
{
}

std::string C1DGraphicNumericAdaptorFormater::F_format(double value) const
{
    if (!m_adaptor)
        return Business_UserInterface_Text::CNumericValueAdaptor::F_toFixedText(value, m_decimals);
    std::string text;
    m_adaptor->F_formatWithPrecision(value, text, m_decimals);
    return text;
}

} // namespace Presentation_Graphics
