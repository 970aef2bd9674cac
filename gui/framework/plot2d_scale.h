#pragma once

namespace Tools_Plot2D
{
// Maps values of one axis to pixel offsets from the axis start, and walks the axis's ticks.
class CPlot2DScale
{
  public:
    // The most ticks one walk gives: a range far wider than its step would otherwise stall drawing.
    static constexpr int c_maximumTickCount = 10000;

    CPlot2DScale() = default;
    CPlot2DScale(double minimum, double maximum) : m_minimum(minimum), m_maximum(maximum) {}
    virtual ~CPlot2DScale() = default;

    virtual float F_toPixel(double value, float length) const = 0;
    virtual double F_toValue(double offset, float length) const = 0;
    // Moves the value onto the first tick at or after it; false when the scale has no ticks.
    virtual bool F_firstTick(double& value) const;
    // The tick after the value; false past the maximum (and wherever the walk cannot progress).
    virtual bool F_nextTick(double value, double& next) const;
    virtual void P_setRange(double minimum, double maximum);

    double F_getMinimum() const { return m_minimum; }
    double F_getMaximum() const { return m_maximum; }

  protected:
    double m_minimum = 0.0;
    double m_maximum = 100.0;
};

class CPlot2DLinearScale : public CPlot2DScale
{
  public:
    CPlot2DLinearScale(double minimum = 0.0, double maximum = 100.0, double step = 10.0);

    // An empty or non-finite range maps every value to the axis start.
    float F_toPixel(double value, float length) const override;
    double F_toValue(double offset, float length) const override;
    // No ticks for a step that is not a positive finite number or a range that is not finite.
    bool F_firstTick(double& value) const override;
    bool F_nextTick(double value, double& next) const override;

    double F_getStep() const { return m_step; }
    void P_setStep(double step) { m_step = step; }

  private:
    bool F_hasTicks() const;

    double m_step;
};

// Whole state numbers, each owning a band of equal width.
class CPlot2DChronogramScale : public CPlot2DScale
{
  public:
    CPlot2DChronogramScale(double minimum = 0.0, double maximum = 1.0);

    float F_toPixel(double value, float length) const override;
    double F_toValue(double offset, float length) const override;
    bool F_firstTick(double& value) const override;
    bool F_nextTick(double value, double& next) const override;
    // Stores both ends rounded to state numbers.
    void P_setRange(double minimum, double maximum) override;

    // x + 0.5 truncated toward zero; values beyond the state numbers' range are held at its ends.
    static double F_round(double value);
};

// A walk over the ticks of a scale, bounded by c_maximumTickCount, calling visit(value) for each.
template <class TVisit> void P_forEachTick(const CPlot2DScale& scale, TVisit visit)
{
    double value = scale.F_getMinimum();
    if (!scale.F_firstTick(value))
        return;
    for (int count = 0; count < CPlot2DScale::c_maximumTickCount; ++count)
    {
        visit(value);
        double next = value;
        if (!scale.F_nextTick(value, next))
            return;
        value = next;
    }
}
} // namespace Tools_Plot2D
