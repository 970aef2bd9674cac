#pragma once

#include "gui/framework/plot2d_scale.h"
#include "gui/framework/plot2d_value_formater.h"

#include <cstdint>
#include <string>

namespace Business_UserInterface_Text
{
class CNumericValueAdaptor;
}

namespace Presentation_Graphics
{
class C1DGraphicNumericAdaptorFormater;

// The value axis of a measure graphic: a linear scale whose step is chosen from the visible range,
// the plotting height and the font so that labels never crowd, in the adaptor's display unit, or in
// whole minutes or seconds of arc for latitudes and longitudes written that way.
class C1DGraphicVerticalScale : public Tools_Plot2D::CPlot2DLinearScale
{
  public:
    C1DGraphicVerticalScale(double minimum, double maximum, double step,
                            C1DGraphicNumericAdaptorFormater* formater);

    // Leaves the step as it is unless the range is finite with maximum above minimum and the height
    // is positive, so that the search always ends.
    void P_computeStep(double fontHeight, double plottingHeight);

    // The step search on one range, exposed for the tests; decimals receives the label decimals.
    double F_computeDecimalStep(double minimum, double maximum, double fontHeight, double plottingHeight,
                                int32_t& decimals) const;
    double F_computeMinuteStep(double minimum, double maximum, double fontHeight, double plottingHeight,
                               int32_t& decimals) const;
    double F_computeSecondStep(double minimum, double maximum, double fontHeight, double plottingHeight,
                               int32_t& decimals) const;

    C1DGraphicNumericAdaptorFormater* F_getFormater() const { return m_formater; }

  private:
    C1DGraphicNumericAdaptorFormater* m_formater;
};

// Writes the tick labels through the graphic's value adaptor with the decimals of the step.
class C1DGraphicNumericAdaptorFormater : public Tools_Plot2D::CPlot2DValueFormater
{
  public:
    C1DGraphicNumericAdaptorFormater(const Business_UserInterface_Text::CNumericValueAdaptor* adaptor,
                                     int32_t decimals);
    std::string F_format(double value) const override;
    const Business_UserInterface_Text::CNumericValueAdaptor* F_getAdaptor() const { return m_adaptor; }
    int32_t F_getDecimals() const { return m_decimals; }
    void P_setDecimals(int32_t decimals) { m_decimals = decimals; }

  private:
    const Business_UserInterface_Text::CNumericValueAdaptor* m_adaptor;
    int32_t m_decimals;
};

} // namespace Presentation_Graphics
