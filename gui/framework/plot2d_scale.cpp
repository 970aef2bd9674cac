/*
 * Converts between axis values and pixel offsets and steps from tick to tick, for a continuous
 * linear scale and for a scale of whole states. A walk begins with F_firstTick and continues with
 * F_nextTick until that returns false. The linear scale rejects unusable steps and ranges, while
 * the state scale rounds its ends when they are set, so its arithmetic can rely on whole, finite
 * limits.
 */
#include "gui/framework/plot2d_scale.h"

#include <cmath>

namespace Tools_Plot2D
{
namespace
{
// State numbers are ints; the rounding keeps within that range so a conversion never overflows.
constexpr double c_stateLimit = 2147483647.0;
} // namespace

bool CPlot2DScale::F_firstTick(double&) const
{
    return false;
}

bool CPlot2DScale::F_nextTick(double, double&) const
{
    return false;
}

void CPlot2DScale::P_setRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

CPlot2DLinearScale::CPlot2DLinearScale(double minimum, double maximum, double step)
    : CPlot2DScale(minimum, maximum), m_step(step)
{
}

float CPlot2DLinearScale::F_toPixel(double value, float length) const
{
    // A range with an infinite or NaN end fails the test below, as does one of zero width, which
    // would divide by zero. Values outside the range are not clamped and give offsets beyond the
    // axis.
    const double width = m_maximum - m_minimum;
    if (!std::isfinite(width) || width == 0.0)
        return 0.0f;
    return static_cast<float>((value - m_minimum) / width * length);
}

double CPlot2DLinearScale::F_toValue(double offset, float length) const
{
    if (length == 0.0f)
        return m_minimum;
    return m_minimum + offset / length * (m_maximum - m_minimum);
}

bool CPlot2DLinearScale::F_hasTicks() const
{
    return std::isfinite(m_step) && m_step > 0.0 && std::isfinite(m_minimum) && std::isfinite(m_maximum);
}

bool CPlot2DLinearScale::F_firstTick(double& value) const
{
    if (!F_hasTicks() || !std::isfinite(value))
        return false;
    // Rounds up to a multiple of the step, so ticks do not start at the minimum itself: a minimum
    // of 3 with step 10 gives 10.
    const double tick = std::ceil(value / m_step) * m_step;
    if (!std::isfinite(tick))
        return false;
    value = tick;
    return true;
}

bool CPlot2DLinearScale::F_nextTick(double value, double& next) const
{
    if (!F_hasTicks() || !std::isfinite(value))
        return false;
    // From a tick this gives the tick itself or, through rounding error, the next one. Comparing
    // with half a step tells the two apart: from 20 with step 10, 20 is below 25 and moves to 30,
    // whereas 30 would stay.
    double tick = std::ceil(value / m_step) * m_step;
    // Where a step no longer changes the value (huge values, tiny step) the walk cannot go on.
    for (int guard = 0; tick < value + m_step / 2; ++guard)
    {
        const double moved = tick + m_step;
        if (moved == tick || guard > 2)
            return false;
        tick = moved;
    }
    next = tick;
    return m_minimum <= next && next <= m_maximum && value < next;
}

CPlot2DChronogramScale::CPlot2DChronogramScale(double minimum, double maximum)
    : CPlot2DScale(F_round(minimum), F_round(maximum))
{
}

double CPlot2DChronogramScale::F_round(double value)
{
    // NaN fails both limit comparisons below, so it needs its own case; infinities are caught by
    // them.
    if (std::isnan(value))
        return 0.0;
    const double rounded = std::trunc(value + 0.5);
    if (rounded > c_stateLimit)
        return c_stateLimit;
    if (rounded < -c_stateLimit)
        return -c_stateLimit;
    return rounded;
}

// Gives the middle of the state's band. For states 0 and 1 over 100 pixels, the offsets are 25 and
// 75. The added 1 counts both ends, so a single state still has a band.
float CPlot2DChronogramScale::F_toPixel(double value, float length) const
{
    return static_cast<float>((F_round(value) - m_minimum + 0.5) / (m_maximum - m_minimum + 1.0) * length);
}

double CPlot2DChronogramScale::F_toValue(double offset, float length) const
{
    if (length == 0.0f)
        return m_minimum;
    // Finds the state whose band holds the offset: for states 0 and 1 over 100 pixels, 40 gives 0
    // and 60 gives 1.
    return F_round((m_maximum - m_minimum + 1.0) * offset / length + m_minimum - 0.5);
}

bool CPlot2DChronogramScale::F_firstTick(double& value) const
{
    if (!std::isfinite(value))
        return false;
    value = F_round(value);
    return true;
}

bool CPlot2DChronogramScale::F_nextTick(double value, double& next) const
{
    // Adding in double cannot overflow even at the highest state; the result then exceeds the
    // maximum and ends the walk.
    next = F_round(value) + 1.0;
    return m_minimum <= next && next <= m_maximum;
}

void CPlot2DChronogramScale::P_setRange(double minimum, double maximum)
{
    CPlot2DScale::P_setRange(F_round(minimum), F_round(maximum));
}
} // namespace Tools_Plot2D
