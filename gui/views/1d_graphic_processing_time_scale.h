#pragma once

#include "foundation/date_time.h"
#include "foundation/date_time_span.h"
#include "gui/framework/plot2d_axis.h"
#include "gui/framework/plot2d_scale.h"
#include "gui/framework/plot2d_value_formater.h"

#include <string>

class QFont;

namespace Business_Graphics
{
class C1DGraphicSheet;
}
namespace Business_Project
{
class CProcessingTimeAdaptor;
}

namespace Presentation_Graphics
{
class C1DGraphicProcessingTimeFormater;

// A horizontal scale in percent of the sheet's period whose ticks fall on regular processing times
// (whole seconds, minutes, hours, days, Mondays, month and year starts in UTC).
class C1DGraphicProcessingTimeScale : public Tools_Plot2D::CPlot2DLinearScale
{
  public:
    C1DGraphicProcessingTimeScale(double minimum, double maximum,
                                  const Business_Graphics::C1DGraphicSheet* sheet,
                                  const Tools_DateTime::CDateTimeSpan& tickStep,
                                  C1DGraphicProcessingTimeFormater* formater);

    // No ticks for an empty, undefined or reversed period or a tick step that is not positive.
    bool F_firstTick(double& value) const override;
    bool F_nextTick(double value, double& next) const override;

    // In UTC mode: the first tick date at or after the date.
    Tools_DateTime::CDateTime F_ceilToTick(const Tools_DateTime::CDateTime& date) const;
    // Chooses the tick step and the formatter's precision so that one label fits between ticks;
    // labelWidth is the pixel width of the widest label text.
    void P_chooseTimeStep(double plottingWidth, double labelWidth);
    // The text whose width the step choice measures.
    std::string F_getSampleLabel() const;

    static double F_niceCeil(double x);

    const Tools_DateTime::CDateTimeSpan& F_getTickStep() const { return m_tickStep; }
    void P_setTickStep(const Tools_DateTime::CDateTimeSpan& step) { m_tickStep = step; }
    const Business_Graphics::C1DGraphicSheet* F_getSheet() const { return m_sheet; }
    C1DGraphicProcessingTimeFormater* F_getFormater() const { return m_formater; }

  private:
    // How many labels of that step in seconds lie whole inside the plot (at most 3), a label taking
    // the share of the plot's width given.
    int F_countLabels(double step, double labelShare);

    // The period in seconds and, in UTC mode, its start date; false without a usable period.
    bool F_period(double& start, double& end, bool& utc, Tools_DateTime::CDateTime& t0) const;

    const Business_Graphics::C1DGraphicSheet* m_sheet;
    Tools_DateTime::CDateTimeSpan m_tickStep;
    C1DGraphicProcessingTimeFormater* m_formater;
};

// Writes the processing time of a percentage of the period through the processing-time adaptor.
class C1DGraphicProcessingTimeFormater : public Tools_Plot2D::CPlot2DValueFormater
{
  public:
    C1DGraphicProcessingTimeFormater(const Tools_Plot2D::CPlot2DAxis* axis,
                                     const Business_Project::CProcessingTimeAdaptor* adaptor,
                                     int32_t precision);
    std::string F_format(double value) const override;
    const Business_Project::CProcessingTimeAdaptor* F_getAdaptor() const { return m_adaptor; }
    int32_t F_getPrecision() const { return m_precision; }
    void P_setPrecision(int32_t precision) { m_precision = precision; }
    // The adaptor is in UTC mode and has a valid origin.
    bool F_isUtc() const;

  private:
    const Tools_Plot2D::CPlot2DAxis* m_axis;
    const Business_Project::CProcessingTimeAdaptor* m_adaptor;
    int32_t m_precision;
};

} // namespace Presentation_Graphics
