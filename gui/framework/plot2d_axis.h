#pragma once

#include "gui/framework/plot2d_drawing.h"
#include "gui/framework/plot2d_scale.h"
#include "gui/framework/plot2d_value_formater.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <memory>
#include <vector>

class QFontMetricsF;
class QPainter;

namespace Tools_Plot2D
{
class CPlot2D;
class CPlot2DAxis;

// Lines across the plotting area at the ticks of its axis; none without a pen.
class CPlot2DGrid
{
  public:
    explicit CPlot2DGrid(CPlot2DAxis& axis) : m_axis(axis) {}
    void P_draw(QPainter& painter) const;
    void P_setPen(std::unique_ptr<CPlot2DPen> pen) { m_pen = std::move(pen); }
    CPlot2DPen* F_getPen() const { return m_pen.get(); }

  private:
    CPlot2DAxis& m_axis;
    std::unique_ptr<CPlot2DPen> m_pen;
};

class CPlot2DAxis
{
  public:
    enum E_orientation
    {
        E_horizontal = 0,
        E_vertical = 1
    };
    CPlot2DAxis(CPlot2D& plot, E_orientation orientation);

    void P_draw(QPainter& painter) const;
    // The largest label width and height over every tick; zero without a scale or a formatter.
    QSizeF F_getMaxLabelSize() const;
    float F_getLabelHeight() const;
    QSizeF F_getFontExtent() const;
    // The tick labels a horizontal axis shows, left to right (those that fit under the plotting area).
    QStringList F_getShownLabels() const;

    void P_setScale(std::unique_ptr<CPlot2DScale> scale) { m_scale = std::move(scale); }
    void P_setFormater(std::unique_ptr<CPlot2DValueFormater> formater) { m_formater = std::move(formater); }
    void P_setPen(std::unique_ptr<CPlot2DPen> pen) { m_pen = std::move(pen); }
    CPlot2DScale* F_getScale() const { return m_scale.get(); }
    CPlot2DValueFormater* F_getFormater() const { return m_formater.get(); }
    CPlot2DPen* F_getPen() const { return m_pen.get(); }
    CPlot2DGrid& F_getGrid() { return m_grid; }
    const CPlot2DGrid& F_getGrid() const { return m_grid; }
    CPlot2D& F_getPlot() const { return m_plot; }
    E_orientation F_getOrientation() const { return m_orientation; }
    const QFont& F_getFont() const { return m_font; }

  private:
    struct S_label
    {
        QRectF placed;
        QString text;
    };
    std::vector<S_label> F_getHorizontalLabels(const QFontMetricsF& metrics) const;

    CPlot2D& m_plot;
    E_orientation m_orientation;
    std::unique_ptr<CPlot2DScale> m_scale;
    std::unique_ptr<CPlot2DValueFormater> m_formater;
    QFont m_font;
    QColor m_labelColor{0, 0, 120};
    CPlot2DGrid m_grid;
    std::unique_ptr<CPlot2DPen> m_pen;
};
} // namespace Tools_Plot2D
