/*
 * Implements the pens, brushes and markers that the plot draws with. A marker combines an optional
 * brush and an optional pen around a point, handing the fill to whichever brush it holds. Fills
 * are made without an outline, and painter state changed on the way is restored before returning.
 */
#include "gui/framework/plot2d_drawing.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

namespace Tools_Plot2D
{
// The colour's alpha byte is kept, so pens can be translucent. Flat caps end a line exactly at its
// end points, whatever its width.
CPlot2DPen::CPlot2DPen(uint32_t argb, Qt::PenStyle style, float width)
    : m_pen(QColor::fromRgba(argb), width, style, Qt::FlatCap, Qt::MiterJoin)
{
}

void CPlot2DSolidBrush::P_fillRect(QPainter& painter, const QRectF& rectangle) const
{
    // Takes the colour directly and leaves the painter's pen and brush alone, so no save is
    // needed.
    painter.fillRect(rectangle, m_color);
}

void CPlot2DSolidBrush::P_fillEllipse(QPainter& painter, const QRectF& rectangle) const
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawEllipse(rectangle);
    painter.restore();
}

void CPlot2DSolidBrush::P_fillPolygon(QPainter& painter, const QPointF* points, int count) const
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    // With the odd-even rule, an area that the outline encloses twice stays unfilled.
    painter.drawPolygon(points, count, Qt::OddEvenFill);
    painter.restore();
}

// Runs the gradient from one corner of the box to another; both points depend on the mode and must
// be chosen together. For a box of 100 by 50 at the origin, the backward diagonal goes from (100,
// 0) to (0, 50).
QBrush CPlot2DLinearGradientBrush::F_brushOver(const QRectF& box) const
{
    // The horizontal mode has no case of its own and keeps this end point, as does an unlisted
    // value.
    QPointF end = box.topRight();
    switch (m_mode)
    {
    case E_vertical:
        end = box.bottomLeft();
        break;
    case E_forwardDiagonal:
        end = box.bottomRight();
        break;
    case E_backwardDiagonal:
        end = box.bottomLeft();
        break;
    default:
        break;
    }
    QLinearGradient gradient(m_mode == E_backwardDiagonal ? box.topRight() : box.topLeft(), end);
    gradient.setColorAt(0.0, m_first);
    gradient.setColorAt(1.0, m_second);
    gradient.setSpread(QGradient::RepeatSpread);
    return QBrush(gradient);
}

void CPlot2DLinearGradientBrush::P_fillRect(QPainter& painter, const QRectF& rectangle) const
{
    painter.fillRect(rectangle, F_brushOver(rectangle));
}

void CPlot2DLinearGradientBrush::P_fillEllipse(QPainter& painter, const QRectF& rectangle) const
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(F_brushOver(rectangle));
    painter.drawEllipse(rectangle);
    painter.restore();
}

void CPlot2DLinearGradientBrush::P_fillPolygon(QPainter& painter, const QPointF* points, int count) const
{
    // The points are gathered into a polygon because the gradient needs their bounding box.
    const QPolygonF polygon(QList<QPointF>(points, points + count));
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(F_brushOver(polygon.boundingRect()));
    painter.drawPolygon(polygon, Qt::OddEvenFill);
    painter.restore();
}

CPlot2DMarker::CPlot2DMarker(E_kind kind, float size) : m_kind(kind), m_size(size)
{
    // The box is centred on the origin so that drawing only has to translate it: size 6 gives -3
    // to 3 on both axes. The other kinds leave it empty and work from the size.
    if (kind == E_circle || kind == E_square)
        m_box = QRectF(-size / 2, -size / 2, size, size);
}

void CPlot2DMarker::P_drawMarker(QPainter& painter, QPointF point) const
{
    const qreal half = m_size / 2;
    const qreal px = point.x();
    const qreal py = point.y();
    painter.save();
    // Outlines are drawn with no brush, so they cannot paint over the fill made just before.
    painter.setBrush(Qt::NoBrush);
    if (m_pen)
        painter.setPen(m_pen->F_getPen());
    switch (m_kind)
    {
    case E_diamond:
    {
        const QPointF corners[] = {{px, py + half}, {px + half, py}, {px, py - half}, {px - half, py}};
        if (m_brush)
            m_brush->P_fillPolygon(painter, corners, 4);
        if (m_pen)
            painter.drawPolygon(corners, 4);
        break;
    }
    case E_circle:
        if (m_brush)
            m_brush->P_fillEllipse(painter, m_box.translated(point));
        if (m_pen)
            painter.drawEllipse(m_box.translated(point));
        break;
    case E_square:
        if (m_brush)
            m_brush->P_fillRect(painter, m_box.translated(point));
        if (m_pen)
            painter.drawRect(m_box.translated(point));
        break;
    case E_diagonalCross:
        // A cross consists of lines alone, so without a pen nothing appears and a brush has no
        // effect.
        if (m_pen)
        {
            painter.drawLine(QPointF(px + half, py + half), QPointF(px - half, py - half));
            painter.drawLine(QPointF(px - half, py + half), QPointF(px + half, py - half));
        }
        break;
    case E_uprightCross:
        if (m_pen)
        {
            painter.drawLine(QPointF(px, py - half), QPointF(px, py + half));
            painter.drawLine(QPointF(px - half, py), QPointF(px + half, py));
        }
        break;
    }
    painter.restore();
}
} // namespace Tools_Plot2D
