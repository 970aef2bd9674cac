#pragma once

#include "gui/framework/plot2d_axis.h"
#include "gui/framework/plot2d_serie.h"

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <memory>
#include <vector>

class QPainter;

namespace Tools_Plot2D
{
// A rectangle with an optional fill and outline.
class CPlot2DArea
{
  public:
    explicit CPlot2DArea(const QRectF& rectangle) : m_rectangle(rectangle) {}
    virtual ~CPlot2DArea() = default;
    void P_drawArea(QPainter& painter) const;

    QRectF m_rectangle;
    std::unique_ptr<CPlot2DBrush> m_brush;
    std::unique_ptr<CPlot2DPen> m_pen;
};

class CPlot2DLegend : public CPlot2DArea
{
  public:
    CPlot2DLegend(CPlot2D& plot, const QRectF& rectangle);
    void P_draw(QPainter& painter) const;
    // The serie whose entry holds the point (plot coordinates), or none.
    CPlot2DSerie* F_getSerieAt(QPointF point) const;
    bool F_getSerieRect(const CPlot2DSerie* serie, QRectF& rectangle) const;
    // The width that shows every serie's name whole.
    qreal F_getPreferredWidth() const;
    // The serie's name as the legend shows it, its middle elided when it is too wide; empty for a
    // serie the plot does not hold.
    QString F_getShownName(const CPlot2DSerie* serie) const;

  private:
    // The entry's top and its measured text box, legend coordinates, for each serie in order.
    struct SEntry
    {
        CPlot2DSerie* serie;
        qreal top;
        QRectF text;
        QString label;
    };
    std::vector<SEntry> F_layout() const;

    CPlot2D& m_plot;
    QFont m_font;
    QColor m_color{0, 0, 120};
};

// An x-y plot: its plotting area with the series, two axes and a legend.
class CPlot2D : public CPlot2DArea
{
  public:
    enum E_hit
    {
        E_hitPlot = 1,
        E_hitPlottingArea = 2,
        E_hitLegend = 4
    };
    explicit CPlot2D(const QRectF& rectangle);
    ~CPlot2D() override;

    void P_draw(QPainter& painter) const;
    CPlot2DSerieCurve* F_addCurve(const std::string& name);
    CPlot2DSerieChronogram* F_addChronogram(const std::string& name);
    CPlot2DSerieHistogram* F_addHistogram();
    void P_removeSerie(CPlot2DSerie* serie);
    int F_hitTest(QPointF point) const;

    const std::vector<std::unique_ptr<CPlot2DSerie>>& F_getSeries() const { return m_series; }
    CPlot2DAxis& F_getHorizontalAxis() { return m_horizontalAxis; }
    CPlot2DAxis& F_getVerticalAxis() { return m_verticalAxis; }
    const CPlot2DAxis& F_getHorizontalAxis() const { return m_horizontalAxis; }
    const CPlot2DAxis& F_getVerticalAxis() const { return m_verticalAxis; }
    // The region of the data, relative to the plot's origin.
    CPlot2DArea& F_getPlottingArea() { return m_plottingArea; }
    const CPlot2DArea& F_getPlottingArea() const { return m_plottingArea; }
    CPlot2DLegend& F_getLegend() { return m_legend; }
    const CPlot2DLegend& F_getLegend() const { return m_legend; }

    bool m_legendShown = true;
    CPlot2DSerie* m_highlighted = nullptr;
    CPlot2DSerie* m_selected = nullptr;

  private:
    CPlot2DAxis m_horizontalAxis;
    CPlot2DAxis m_verticalAxis;
    CPlot2DArea m_plottingArea;
    CPlot2DLegend m_legend;
    std::vector<std::unique_ptr<CPlot2DSerie>> m_series;
};
} // namespace Tools_Plot2D
