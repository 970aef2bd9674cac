/*
 * Draws a plot's axis: the grid, the axis line, the tick marks and the labels. Grid and axis both
 * walk the ticks of the axis's scale with P_forEachTick and turn each value into a pixel offset
 * along the plotting area, whose rectangle is read from the plot on each call. Horizontal labels
 * are placed by one helper that drawing and F_getShownLabels share, while vertical ones are worked
 * out during drawing. Pen, scale and formatter may each be null, which drops the parts that depend
 * on them.
 */
#include "gui/framework/plot2d_axis.h"

#include "gui/framework/plot2d.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>

namespace Tools_Plot2D
{
// Starts with a linear scale from 0 to 100 in steps of 10 and without a pen, so no line or tick
// marks appear until P_setPen is called. The font is read once here. The plot and the grid's back
// reference are only stored, not used, during construction.
CPlot2DAxis::CPlot2DAxis(CPlot2D& plot, E_orientation orientation)
    : m_plot(plot), m_orientation(orientation),
      m_scale(std::make_unique<CPlot2DLinearScale>(0.0, 100.0, 10.0)),
      m_formater(std::make_unique<CPlot2DSimpleFormater>(2)), m_font(QGuiApplication::font()), m_grid(*this)
{
}

void CPlot2DGrid::P_draw(QPainter& painter) const
{
    const CPlot2DScale* scale = m_axis.F_getScale();
    if (scale == nullptr || !m_pen)
        return;
    const QRectF area = m_axis.F_getPlot().F_getPlottingArea().m_rectangle;
    painter.save();
    painter.setPen(m_pen->F_getPen());
    const bool horizontal = m_axis.F_getOrientation() == CPlot2DAxis::E_horizontal;
    // The scale works along the axis, so it gets the width for a horizontal axis and the height
    // for a vertical one.
    const float length = static_cast<float>(horizontal ? area.width() : area.height());
    P_forEachTick(*scale,
                  [&](double value)
                  {
                      const qreal offset = scale->F_toPixel(value, length);
                      if (horizontal)
                          painter.drawLine(QPointF(area.x() + offset, area.bottom()),
                                           QPointF(area.x() + offset, area.y()));
                      else
                          painter.drawLine(QPointF(area.x(), area.bottom() - offset),
                                           QPointF(area.right(), area.bottom() - offset));
                  });
    painter.restore();
}

// The grid goes first so that the axis line, marks and labels lie over it. Horizontal labels come
// from F_getHorizontalLabels, vertical ones from the tick walk at the end.
void CPlot2DAxis::P_draw(QPainter& painter) const
{
    m_grid.P_draw(painter);
    const QRectF area = m_plot.F_getPlottingArea().m_rectangle;
    const qreal x = area.x();
    const qreal y = area.y();
    const qreal w = area.width();
    const qreal h = area.height();
    painter.save();
    painter.setFont(m_font);
    // Measured for the device being painted, so that text sizes fit its resolution.
    const QFontMetricsF metrics(m_font, painter.device());
    const qreal fontHeight = metrics.height();
    if (m_pen)
    {
        painter.setPen(m_pen->F_getPen());
        if (m_orientation == E_horizontal)
            painter.drawLine(QPointF(x, y + h), QPointF(x + w, y + h));
        else
            painter.drawLine(QPointF(x, y), QPointF(x, y + h));
    }
    if (!m_scale)
    {
        // Balances the save above before leaving early; an axis without a scale still has its line
        // drawn.
        painter.restore();
        return;
    }
    if (m_orientation == E_horizontal)
        for (const S_label& label : F_getHorizontalLabels(metrics))
        {
            // The pen is set for each label because the tick mark below switches it to the axis
            // pen.
            painter.setPen(m_labelColor);
            painter.drawText(label.placed, Qt::AlignHCenter | Qt::AlignTop, label.text);
            if (m_pen)
            {
                painter.setPen(m_pen->F_getPen());
                // The mark runs from the label's top, 3 pixels below the plotting area, to 2
                // pixels inside it.
                painter.drawLine(QPointF(label.placed.center().x(), label.placed.top()),
                                 QPointF(label.placed.center().x(), y + h - 2));
            }
        }
    const float length = static_cast<float>(m_orientation == E_horizontal ? w : h);
    const bool hasSeries = !m_plot.F_getSeries().empty();
    P_forEachTick(*m_scale,
                  [&](double value)
                  {
                      const qreal offset = m_scale->F_toPixel(value, length);
                      // Horizontal ticks were already drawn from the label list above.
                      if (m_orientation == E_horizontal)
                          return;
                      const QPointF anchor(x - 3, y + h - offset);
                      // A label needs room for its upper half below the area's top, but may hang
                      // half its height below the bottom. With y 10, h 200 and a font height of
                      // 12, anchors from 16 to 210 are shown.
                      const bool visible = y <= anchor.y() - fontHeight / 2 && anchor.y() <= y + h;
                      if (!hasSeries || !visible)
                          return;
                      if (m_pen)
                      {
                          painter.setPen(m_pen->F_getPen());
                          painter.drawLine(anchor, QPointF(x + 2, anchor.y()));
                      }
                      if (m_formater)
                      {
                          const QString label = QString::fromStdString(m_formater->F_format(value));
                          const qreal labelWidth = metrics.horizontalAdvance(label);
                          painter.setPen(m_labelColor);
                          // The box ends at the anchor, so labels of different widths line up on
                          // their right edge, 3 pixels left of the axis.
                          painter.drawText(QRectF(anchor.x() - labelWidth, anchor.y() - fontHeight / 2,
                                                  labelWidth, fontHeight),
                                           Qt::AlignRight | Qt::AlignVCenter, label);
                      }
                  });
    painter.restore();
}

// Formats each tick and centres its text under the tick's offset. A vertical axis, or one without
// a scale or a formatter, gives an empty list, and then no horizontal tick marks are drawn either.
std::vector<CPlot2DAxis::S_label> CPlot2DAxis::F_getHorizontalLabels(const QFontMetricsF& metrics) const
{
    std::vector<S_label> labels;
    if (m_orientation != E_horizontal || !m_scale || !m_formater)
        return labels;
    const QRectF area = m_plot.F_getPlottingArea().m_rectangle;
    P_forEachTick(*m_scale,
                  [&](double value)
                  {
                      const qreal offset = m_scale->F_toPixel(value, static_cast<float>(area.width()));
                      const QString label = QString::fromStdString(m_formater->F_format(value));
                      const QRectF box = metrics.boundingRect(label);
                      const QRectF placed(area.x() + offset - box.width() / 2, area.bottom() + 3, box.width(),
                                          box.height());
                      // A label that would stick out of the plotting area is left out.
                      if (placed.left() >= area.x() && placed.right() <= area.right())
                          labels.push_back({placed, label});
                  });
    return labels;
}

// Measures with the font alone, whereas P_draw measures for its painter's device.
QStringList CPlot2DAxis::F_getShownLabels() const
{
    QStringList texts;
    for (const S_label& label : F_getHorizontalLabels(QFontMetricsF(m_font)))
        texts << label.text;
    return texts;
}

QSizeF CPlot2DAxis::F_getMaxLabelSize() const
{
    if (!m_scale || !m_formater)
        return {};
    const QFontMetricsF metrics(m_font);
    QSizeF largest;
    P_forEachTick(*m_scale,
                  [&](double value)
                  {
                      const QRectF box =
                          metrics.boundingRect(QString::fromStdString(m_formater->F_format(value)));
                      // Width and height grow separately, so they may come from two different
                      // labels.
                      largest = largest.expandedTo(box.size());
                  });
    return largest;
}

// Measures only the formatted minimum of the scale, whether or not a tick falls there.
float CPlot2DAxis::F_getLabelHeight() const
{
    if (!m_scale || !m_formater)
        return 0.0f;
    const QFontMetricsF metrics(m_font);
    return static_cast<float>(
        metrics.boundingRect(QString::fromStdString(m_formater->F_format(m_scale->F_getMinimum()))).height());
}

// Measures a fixed sample word, so the result depends on the font and not on the scale or the
// formatter.
QSizeF CPlot2DAxis::F_getFontExtent() const
{
    return QFontMetricsF(m_font).boundingRect(QStringLiteral("Test")).size();
}
} // namespace Tools_Plot2D
