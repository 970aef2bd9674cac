/*
 * Declares the drawing tools shared by the plot's parts: a pen, a family of brushes behind one
 * interface, and a marker. Colours come in as 32-bit ARGB values and are held as Qt colours. Code
 * that fills a shape calls the brush interface without knowing whether the fill is solid or a
 * gradient. A marker owns its pen and brush and uses them for the outline and the fill.
 */
#pragma once

#include <QBrush>
#include <QColor>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <cstdint>
#include <memory>

class QPainter;

namespace Tools_Plot2D
{
// A pen of one ARGB colour, a width in pixels and a dash style.
class CPlot2DPen
{
  public:
    CPlot2DPen(uint32_t argb, Qt::PenStyle style = Qt::SolidLine, float width = 1.0f);
    // The reference is valid only as long as this pen lives.
    const QPen& F_getPen() const { return m_pen; }
    uint32_t F_getColor() const { return m_pen.color().rgba(); }

  private:
    QPen m_pen;
};

// A way to fill shapes. Implementations must leave the painter's pen and brush as they found them,
// since callers go on drawing with them.
class CPlot2DBrush
{
  public:
    // Virtual because brushes are owned and deleted through pointers to this base.
    virtual ~CPlot2DBrush() = default;
    virtual void P_fillRect(QPainter& painter, const QRectF& rectangle) const = 0;
    virtual void P_fillEllipse(QPainter& painter, const QRectF& rectangle) const = 0;
    // The pointer must lead to at least count points.
    virtual void P_fillPolygon(QPainter& painter, const QPointF* points, int count) const = 0;
};

class CPlot2DSolidBrush : public CPlot2DBrush
{
  public:
    explicit CPlot2DSolidBrush(uint32_t argb) : m_color(QColor::fromRgba(argb)) {}
    void P_fillRect(QPainter& painter, const QRectF& rectangle) const override;
    void P_fillEllipse(QPainter& painter, const QRectF& rectangle) const override;
    void P_fillPolygon(QPainter& painter, const QPointF* points, int count) const override;
    uint32_t F_getColor() const { return m_color.rgba(); }
    void P_setColor(uint32_t argb) { m_color = QColor::fromRgba(argb); }

  private:
    QColor m_color;
};

// A two-colour gradient laid over the filled shape's bounding box.
class CPlot2DLinearGradientBrush : public CPlot2DBrush
{
  public:
    // The direction in which the first colour turns into the second: left to right, top to bottom,
    // top left to bottom right, or top right to bottom left.
    enum E_mode
    {
        E_horizontal = 0,
        E_vertical = 1,
        E_forwardDiagonal = 2,
        E_backwardDiagonal = 3
    };
    CPlot2DLinearGradientBrush(uint32_t first, uint32_t second, E_mode mode)
        : m_first(QColor::fromRgba(first)), m_second(QColor::fromRgba(second)), m_mode(mode)
    {
    }
    void P_fillRect(QPainter& painter, const QRectF& rectangle) const override;
    void P_fillEllipse(QPainter& painter, const QRectF& rectangle) const override;
    void P_fillPolygon(QPainter& painter, const QPointF* points, int count) const override;

  private:
    // Built anew for each fill, because the gradient's end points depend on the shape's box.
    QBrush F_brushOver(const QRectF& box) const;

    QColor m_first;
    QColor m_second;
    E_mode m_mode;
};

// The mark drawn at the points of a curve.
class CPlot2DMarker
{
  public:
    enum E_kind
    {
        E_diamond = 0,
        E_circle = 1,
        E_square = 2,
        E_diagonalCross = 3,
        E_uprightCross = 4
    };
    CPlot2DMarker(E_kind kind, float size);

    // Takes ownership and destroys the previous pen; null removes the outline.
    void P_setPen(std::unique_ptr<CPlot2DPen> pen) { m_pen = std::move(pen); }
    void P_setBrush(std::unique_ptr<CPlot2DBrush> brush) { m_brush = std::move(brush); }
    void P_drawMarker(QPainter& painter, QPointF point) const;
    float F_getSize() const { return m_size; }

  private:
    E_kind m_kind;
    // The full extent in pixels; shapes reach half of it to each side of the point.
    float m_size;
    std::unique_ptr<CPlot2DPen> m_pen;
    std::unique_ptr<CPlot2DBrush> m_brush;
    // Derived from the size in the constructor, and used by circles and squares only.
    QRectF m_box;
};
} // namespace Tools_Plot2D
