#pragma once

#include "business/time/processing_time.h"
#include "foundation/date_time_span.h"
#include "gui/framework/plot2d.h"
#include "gui/views/portlet.h"
#include "gui/views/view_1d_settings.h"

#include <QPoint>

#include <algorithm>
#include <memory>
#include <string>

namespace Business_Graphics
{
class C1DGraphic;
class C1DGraphicSheet;
} // namespace Business_Graphics
namespace Business_Processing
{
class CQdfDataFile;
}
namespace Business_Project
{
class CProcessingTimeAdaptor;
}

namespace Presentation_Graphics
{
class C1DGraphicDataset;
class C1DGraphicProcessingTimeScale;

// The frame of one graphic of a time sheet: a 2D plot whose horizontal axis shows the sheet's
// period in processing time, a time cursor, a loading mark and a read-error mark.
class C1DGraphicPortlet : public Presentation::CFramePortlet
{
  public:
    // The narrowest legend; a legend is as wide as its longest name needs, within the room the view
    // gives it (every frame of a view has the same).
    static constexpr int32_t c_legendWidth = 150;

    C1DGraphicPortlet(const Presentation::S_rect& rectangle, Presentation::IPortletContainer* container,
                      Business_Graphics::C1DGraphicSheet* sheet,
                      const Business_Project::CProcessingTimeAdaptor* timeAdaptor,
                      const Application_Base_View_1D::S_view1DSettings& settings);
    ~C1DGraphicPortlet() override;

    void P_setRect(const Presentation::S_rect& rectangle) override;
    void P_drawFrame(QPainter& painter) override;
    void P_drawContent(QPainter& painter) override;

    virtual void P_attachDataset(C1DGraphicDataset* dataset) = 0;
    // The dataset goes away; true when the portlet held it.
    virtual bool F_releaseDataset(C1DGraphicDataset* dataset) = 0;
    // The channel's data must no longer be used (its load failed).
    virtual void P_releaseChannel(const Business_Processing::CQdfDataFile* dataFile,
                                  const std::string& channel) = 0;
    virtual int32_t F_getPreferredHeight() const { return 120; }
    // Container coordinates; left and top edges inside, right and bottom outside.
    virtual bool F_isInPlottingArea(int32_t x, int32_t y) const;
    virtual void P_clampToPlottingArea(QPoint& point) const;
    virtual int32_t F_getVerticalAxisWidth() const;
    virtual void P_onPeriodChanged();
    // Moves the sheet's period by the time of dx pixels (dragging right shows earlier times).
    virtual void P_pan(int32_t dx, int32_t dy);
    virtual Tools_DateTime::CDateTimeSpan F_setDragShift(const Business_Processing::CQdfDataFile* dataFile,
                                                         const std::string& channel, int32_t dx);
    virtual void P_onTimeOffsetChanged(const Business_Processing::CQdfDataFile* dataFile) = 0;
    virtual const Business_Graphics::C1DGraphic* F_getGraphic() const = 0;
    virtual bool F_isResizable() const = 0;
    virtual void P_applyLegendPlacement();
    virtual void P_relayout() { P_setRect(m_rectangle); }

    // The rectangle less the margins, at the origin.
    Presentation::S_rect F_getClientRect() const;
    // The time under a horizontal position of client coordinates; false outside the plot or when
    // the plot has no width.
    bool F_timeAtPosition(const QPoint& point, Business_Processing::CProcessingTime& time) const;
    // The period's time of dx pixels; invalid without a plotting width or a usable period.
    Tools_DateTime::CDateTimeSpan F_pixelsToSpan(int32_t dx) const;
    Tools_DateTime::CDateTimeSpan F_getDragShift(const Business_Processing::CQdfDataFile* dataFile,
                                                 const std::string& channel) const;
    void P_requestRepaint();
    void P_updateTimeStep();
    void P_setPrintMode(bool on);

    Tools_Plot2D::CPlot2D& F_getPlot() { return m_plot; }
    const Tools_Plot2D::CPlot2D& F_getPlot() const { return m_plot; }
    Business_Graphics::C1DGraphicSheet* F_getSheet() const { return m_sheet; }
    const Business_Project::CProcessingTimeAdaptor* F_getTimeAdaptor() const { return m_timeAdaptor; }
    C1DGraphicProcessingTimeScale* F_getTimeScale() const;

    bool F_isLoading() const { return m_loading; }
    void P_setLoading(bool loading) { m_loading = loading; }
    // A text drawn over the plot when the data could not all be read; empty for none.
    const std::string& F_getWarning() const { return m_warning; }
    void P_setWarning(const std::string& warning) { m_warning = warning; }
    int32_t F_getLegendPlacement() const { return m_legendPlacement; }
    void P_setLegendPlacement(int32_t placement) { m_legendPlacement = placement; }
    void P_setVerticalAxisWidth(int32_t width) { m_verticalAxisWidth = width; }
    int32_t F_getLegendWidth() const { return m_legendWidth; }
    void P_setLegendWidth(int32_t width) { m_legendWidth = std::max(width, c_legendWidth); }
    // The legend width that shows every name of the plot whole (at least the narrowest legend).
    int32_t F_getPreferredLegendWidth() const;
    int32_t F_getAxisWidthSetting() const { return m_verticalAxisWidth; }
    void P_setCursorTime(const Business_Processing::CProcessingTime& time) { m_cursorTime = time; }
    const Business_Processing::CProcessingTime& F_getCursorTime() const { return m_cursorTime; }
    bool F_isCursorVisible() const { return m_cursorVisible; }
    void P_setCursorVisible(bool visible) { m_cursorVisible = visible; }
    bool F_isEchoVisible() const { return m_echoVisible; }
    void P_setEchoVisible(bool visible) { m_echoVisible = visible; }
    bool F_isPrintMode() const { return m_printMode; }
    const Application_Base_View_1D::S_view1DSettings& F_getSettings() const { return m_settings; }

  protected:
    // The plotting area's left edge and width in client coordinates, after the legend.
    void P_usableSpan(double& start, double& width) const;

    Business_Graphics::C1DGraphicSheet* m_sheet;
    bool m_loading = false;
    std::string m_warning;
    int32_t m_legendPlacement = 1;
    int32_t m_verticalAxisWidth = 0;
    int32_t m_legendWidth = c_legendWidth;
    Business_Processing::CProcessingTime m_cursorTime = Business_Processing::CProcessingTime::F_invalid();
    bool m_cursorVisible = true;
    bool m_echoVisible = true;
    QFont m_loadingFont;
    Tools_Plot2D::CPlot2D m_plot;
    QPen m_cursorPen;
    QPen m_echoPen;
    bool m_printMode = false;
    const Business_Project::CProcessingTimeAdaptor* m_timeAdaptor;
    const Business_Processing::CQdfDataFile* m_dragDataFile = nullptr;
    std::string m_dragChannel;
    Tools_DateTime::CDateTimeSpan m_dragShift;
    Application_Base_View_1D::S_view1DSettings m_settings;
};

} // namespace Presentation_Graphics
