#pragma once

#include "foundation/numeric_value_adaptor.h"
#include "gui/views/1d_graphic_portlet.h"

#include <map>
#include <memory>

namespace Business_Graphics
{
class C1DCurve;
class C1DGraphicMeasure;
} // namespace Business_Graphics
namespace Business_DataModel
{
class CDataModel;
}
namespace Tools_Plot2D
{
class CPlot2DSerieCurve;
}

namespace Presentation_Graphics
{
class C1DGraphicVerticalScale;

// The portlet of a measure graphic: one curve serie per curve on one value axis, the vertical
// range (fit, zoom, pan, rectangle, stored range), the echo marks and the legend selection.
class C1DGraphicMeasurePortlet : public C1DGraphicPortlet
{
  public:
    struct S_echoPoint
    {
        Tools_DateTime::CDateTimeSpan time;
        double value = 0.0;
    };

    C1DGraphicMeasurePortlet(const Business_Project::CProcessingTimeAdaptor* timeAdaptor,
                             Presentation::IPortletContainer* container,
                             Business_Graphics::C1DGraphicMeasure* graphic,
                             const Business_DataModel::CDataModel* dataModel,
                             const Business_UserInterface_Text::CNumericValueAdaptor* adaptor,
                             const Presentation::S_rect& rectangle, double factor,
                             const Application_Base_View_1D::S_view1DSettings& settings);
    ~C1DGraphicMeasurePortlet() override;

    void P_setRect(const Presentation::S_rect& rectangle) override;
    void P_drawContent(QPainter& painter) override;
    void P_attachDataset(C1DGraphicDataset* dataset) override;
    bool F_releaseDataset(C1DGraphicDataset* dataset) override;
    void P_releaseChannel(const Business_Processing::CQdfDataFile* dataFile,
                          const std::string& channel) override;
    void P_pan(int32_t dx, int32_t dy) override;
    Tools_DateTime::CDateTimeSpan F_setDragShift(const Business_Processing::CQdfDataFile* dataFile,
                                                 const std::string& channel, int32_t dx) override;
    void P_onTimeOffsetChanged(const Business_Processing::CQdfDataFile* dataFile) override;
    const Business_Graphics::C1DGraphic* F_getGraphic() const override;
    bool F_isResizable() const override { return true; }
    void P_applyLegendPlacement() override;

    void P_addCurve(Business_Graphics::C1DCurve* curve);
    void P_updateCurve(Business_Graphics::C1DCurve* curve);
    void P_removeCurve(Business_Graphics::C1DCurve* curve);
    // Each serie's tool in the container's tooltip control covers its legend entry, in the
    // container's client coordinates; an empty rectangle when the entry is not shown.
    void P_updateTooltipRects();
    std::string F_getTooltipText(const Business_Graphics::C1DCurve* curve) const;
    // The curve's name in the legend: its data file's name, then its label.
    static std::string F_getLegendName(const Business_Graphics::C1DCurve* curve);

    // Vertical range. Each refuses a range that is not finite with maximum above minimum.
    void P_autoRange();
    void P_zoomVertical(double factor);
    // Container coordinates.
    void P_zoomToRect(const Presentation::S_rect& rectangle);
    void P_zoomAtPoint(const QPoint& point, double factor);
    void P_restoreVerticalRange();
    bool F_setValueRange(double minimum, double maximum);
    double F_getValueMinimum() const;
    double F_getValueMaximum() const;
    // The value at a vertical position of container coordinates.
    double F_valueAt(int32_t y) const;
    void P_updateVerticalStep();

    void P_setEchoPoint(const std::string& field, const Business_Processing::CQdfDataFile* dataFile,
                        const std::string& channel, const Tools_DateTime::CDateTimeSpan& time, double value);
    // Drops the echo marks of curves the predicate refuses; true when one was dropped.
    template <class TKeep> bool F_dropEchoPoints(TKeep keep)
    {
        bool dropped = false;
        for (auto entry = m_echoes.begin(); entry != m_echoes.end();)
            if (!keep(entry->first))
            {
                entry = m_echoes.erase(entry);
                dropped = true;
            }
            else
                ++entry;
        return dropped;
    }

    // Content coordinates.
    void P_hoverLegend(const QPointF& point);
    void P_selectLegendEntry(const QPointF& point);
    void P_clearLegendSelection();
    Business_Graphics::C1DCurve* F_getSelectedCurve() const;
    void P_endHover();
    bool F_hasHover() const { return m_plot.m_highlighted != nullptr; }

    Business_Graphics::C1DGraphicMeasure* F_getMeasureGraphic() const { return m_graphic; }
    double F_getFactor() const { return m_factor; }
    const Business_UserInterface_Text::CNumericValueAdaptor* F_getAdaptor() const { return m_adaptor; }
    Business_UserInterface_Text::CNumericValueAdaptor& F_getOwnAdaptor() { return m_ownAdaptor; }
    const std::map<Business_Graphics::C1DCurve*, C1DGraphicDataset*>& F_getDatasetMap() const
    {
        return m_datasets;
    }
    const std::map<Business_Graphics::C1DCurve*, Tools_Plot2D::CPlot2DSerieCurve*>& F_getSerieMap() const
    {
        return m_series;
    }
    const std::map<Business_Graphics::C1DCurve*, S_echoPoint>& F_getEchoes() const { return m_echoes; }
    bool F_isVerticalRangeSet() const { return m_verticalRangeSet; }
    C1DGraphicVerticalScale* F_getVerticalScale() const;

  private:
    void P_applyStyle(Business_Graphics::C1DCurve* curve, Tools_Plot2D::CPlot2DSerieCurve* serie) const;
    Tools_DateTime::CDateTimeSpan F_curveOffset(const Business_Graphics::C1DCurve* curve) const;
    // Content y of a value, from the plotting area's bottom.
    double F_plotBottom() const;

    Business_Graphics::C1DGraphicMeasure* m_graphic;
    const Business_DataModel::CDataModel* m_dataModel;
    std::map<Business_Graphics::C1DCurve*, C1DGraphicDataset*> m_datasets;
    std::map<Business_Graphics::C1DCurve*, Tools_Plot2D::CPlot2DSerieCurve*> m_series;
    double m_factor;
    bool m_verticalRangeSet = false;
    std::map<Business_Graphics::C1DCurve*, S_echoPoint> m_echoes;
    Business_UserInterface_Text::CNumericValueAdaptor m_ownAdaptor;
    const Business_UserInterface_Text::CNumericValueAdaptor* m_adaptor;
};

} // namespace Presentation_Graphics
