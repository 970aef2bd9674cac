/*
 * Paints the values of a data source as a curve, a chronogram or a histogram. Each draw first lets
 * F_prepare confirm the plot, the source and both scales, then turns values into pixels with
 * F_toPixel and paints in a saved painter state clipped to the plotting area. A serie owns its pen
 * and the source it holds, but not its plot. Smoothing is a shared setting read at each draw,
 * while the envelope opacity is read when a curve receives its pen, so a new opacity shows only
 * after the next P_setPen.
 */
#include "gui/framework/plot2d_serie.h"

#include "gui/framework/plot2d.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace Tools_Plot2D
{
namespace
{
bool g_curveSmoothing = true;
uint8_t g_envelopeOpacity = 200;

// Appends the points, or, reduced, the first, lowest, highest and last of each pixel column in the
// order they come; a column's points are consecutive since x grows along a serie.
void P_reduceToColumns(const QPointF* points, std::size_t count, bool reduce, std::vector<QPointF>& drawn)
{
    if (!reduce)
    {
        drawn.insert(drawn.end(), points, points + count);
        return;
    }
    // Strict comparisons keep the earliest of equal extremes, and the checks against start and
    // last stop a point from being added twice. In one column the values 5, 9, 2, 6 are all kept
    // in that order, 5, 7, 9 gives 5 and 9, and a lone point is added once.
    std::size_t start = 0;
    while (start < count)
    {
        const double column = std::floor(points[start].x());
        std::size_t end = start + 1;
        std::size_t lowest = start;
        std::size_t highest = start;
        while (end < count && std::floor(points[end].x()) == column)
        {
            if (points[end].y() < points[lowest].y())
                lowest = end;
            if (points[end].y() > points[highest].y())
                highest = end;
            ++end;
        }
        const std::size_t last = end - 1;
        drawn.push_back(points[start]);
        const std::size_t first = std::min(lowest, highest);
        const std::size_t second = std::max(lowest, highest);
        if (first != start && first != last)
            drawn.push_back(points[first]);
        if (second != first && second != start && second != last)
            drawn.push_back(points[second]);
        if (last != start)
            drawn.push_back(points[last]);
        start = end;
    }
}

// A cardinal spline of tension 0.5 through the points, as cubic Bezier segments.
QPainterPath F_cardinalSpline(const QPointF* points, std::size_t count)
{
    // Reads points[0] at once, so count must be at least 1; P_draw sends only runs of two points
    // or more here.
    QPainterPath path(points[0]);
    // A third of the tension, since a Bezier control point lies a third of the tangent away from
    // its end. For x at 0, 6 and 12 the first segment gets its control points at 1 and 4.
    const qreal factor = 0.5 / 3.0;
    for (std::size_t index = 0; index + 1 < count; ++index)
    {
        // The first and last points have no outer neighbour and stand in for it themselves, which
        // keeps the indices in range.
        const QPointF& before = points[index == 0 ? 0 : index - 1];
        const QPointF& from = points[index];
        const QPointF& to = points[index + 1];
        const QPointF& after = points[index + 2 < count ? index + 2 : index + 1];
        path.cubicTo(from + (to - before) * factor, to - (after - from) * factor, to);
    }
    return path;
}
} // namespace

bool F_isCurveSmoothing()
{
    return g_curveSmoothing;
}

void P_setCurveSmoothing(bool smoothing)
{
    g_curveSmoothing = smoothing;
}

uint8_t F_getEnvelopeOpacity()
{
    return g_envelopeOpacity;
}

void P_setEnvelopeOpacity(uint8_t opacity)
{
    g_envelopeOpacity = opacity;
}

CPlot2DSerie::CPlot2DSerie(CPlot2D* plot, std::string name) : m_plot(plot), m_name(std::move(name)) {}

// Deletes whatever source is held at that moment, even one set with deleteOld false, as that flag
// concerns only the source being replaced. An owner that keeps its source must first detach it
// with P_setDataSource(nullptr, false).
CPlot2DSerie::~CPlot2DSerie()
{
    delete m_source;
}

void CPlot2DSerie::P_setDataSource(CPlot2DDataSource* source, bool deleteOld)
{
    // Setting the current source again must not delete the object that is about to be kept.
    if (deleteOld && source != m_source)
        delete m_source;
    m_source = source;
}

void CPlot2DSerie::P_draw(QPainter&) {}

void CPlot2DSerie::P_setPen(CPlot2DPen* pen)
{
    // Resetting a unique_ptr to the pointer it already holds would delete the pen and leave it
    // dangling.
    if (pen != m_pen.get())
        m_pen.reset(pen);
}

// Also false without a plot or a source. The area is written only on success, and the draw methods
// use the source and the scales unchecked after a true result.
bool CPlot2DSerie::F_prepare(QRectF& area) const
{
    if (m_plot == nullptr || m_source == nullptr || m_plot->F_getHorizontalAxis().F_getScale() == nullptr ||
        m_plot->F_getVerticalAxis().F_getScale() == nullptr)
    {
        return false;
    }
    area = m_plot->F_getPlottingArea().m_rectangle;
    return true;
}

// Requires a successful F_prepare. Pixel rows grow downwards while the vertical scale counts from
// the bottom, hence the subtraction: with the area at y 10, height 100 and a scale pixel of 30,
// the result is 80.
QPointF CPlot2DSerie::F_toPixel(const QRectF& area, double x, double y) const
{
    const float width = static_cast<float>(area.width());
    const float height = static_cast<float>(area.height());
    return {area.x() + m_plot->F_getHorizontalAxis().F_getScale()->F_toPixel(x, width),
            area.y() + height - m_plot->F_getVerticalAxis().F_getScale()->F_toPixel(y, height)};
}

// Derives the envelope's brush and pen from the curve's pen. This happens even when the pen is the
// current one, so passing it again picks up a changed colour or opacity.
void CPlot2DSerieCurve::P_setPen(CPlot2DPen* pen)
{
    CPlot2DSerie::P_setPen(pen);
    if (pen == nullptr)
    {
        m_envelopeBrush.reset();
        m_envelopePen.reset();
        return;
    }
    // Keeps the pen's red, green and blue and replaces its alpha: 0xFF336699 with an opacity of
    // 200 (0xC8) becomes 0xC8336699.
    const uint32_t color =
        (pen->F_getColor() & 0x00FFFFFFu) | (static_cast<uint32_t>(F_getEnvelopeOpacity()) << 24);
    // An existing brush is recoloured in place, so a pointer from F_getEnvelopeBrush outlives a
    // change to another non-null pen.
    if (m_envelopeBrush)
        m_envelopeBrush->P_setColor(color);
    else
        m_envelopeBrush = std::make_unique<CPlot2DSolidBrush>(color);
    m_envelopePen = std::make_unique<CPlot2DPen>(color);
}

void CPlot2DSerieCurve::P_setMarker(CPlot2DMarker* marker)
{
    if (marker != m_marker.get())
        m_marker.reset(marker);
}

QPointF CPlot2DSerieCurve::F_givenPixel(const QRectF& area, bool read, double x, double y) const
{
    // NaN marks the point as not given; F_isGivenPixel recognises it later, and adding the half
    // interval to it in P_draw leaves it NaN.
    if (!read || !std::isfinite(x) || !std::isfinite(y))
        return {qQNaN(), qQNaN()};
    const QPointF pixel = F_toPixel(area, x, y);
    // A value far beyond the scale can overflow the pixel's precision: it cannot be placed either.
    if (!F_isGivenPixel(pixel))
        return {qQNaN(), qQNaN()};
    return pixel;
}

void CPlot2DSerieCurve::P_draw(QPainter& painter)
{
    QRectF area;
    if (!F_prepare(area))
        return;
    const CPlot2DDataSource& source = *F_getDataSource();
    const uint32_t count = source.F_getCount();
    const bool envelope = source.F_hasEnvelope();
    const float width = static_cast<float>(area.width());
    const CPlot2DScale& horizontal = *F_getPlot()->F_getHorizontalAxis().F_getScale();
    // Half an interval in pixels, measured from the scale's minimum. Below one pixel the envelope
    // is drawn as lines instead of rectangles: an interval of 1.5 pixels gives 0.75 and is thin,
    // one of 10 gives 5 and is not.
    const float half = horizontal.F_toPixel(horizontal.F_getMinimum() + source.F_getSpacing() / 2, width);
    const bool thin = half < 1.0f;

    // The three vectors share their index, so a point, its low and its high stay together; the
    // last two are empty without an envelope.
    m_points.resize(count);
    m_lows.resize(envelope ? count : 0);
    m_highs.resize(envelope ? count : 0);
    for (uint32_t index = 0; index < count; ++index)
    {
        double x = 0.0;
        double y = 0.0;
        bool read = source.F_getPoint(index, x, y);
        m_points[index] = F_givenPixel(area, read, x, y);
        if (envelope)
        {
            read = source.F_getLow(index, x, y);
            // The low moves right and the high moves left by half an interval, so the two become
            // opposite corners of a rectangle centred on the point.
            m_lows[index] = F_givenPixel(area, read, x, y) + QPointF(half, 0);
            read = source.F_getHigh(index, x, y);
            m_highs[index] = F_givenPixel(area, read, x, y) - QPointF(half, 0);
        }
    }

    painter.save();
    painter.setClipRect(area);
    // The curve is a run of lines between the values not given; a value alone between two of
    // them is a dot of the pen's width.
    const bool reduce = count > 4 * static_cast<uint32_t>(std::max(1.0, area.width()));
    // Reduction starts above four points per pixel of width, as a column can keep up to four: at
    // 800 pixels, 3200 points are drawn whole and 3201 are reduced.
    m_drawn.clear();
    m_runs.clear();
    for (std::size_t start = 0; start < m_points.size();)
    {
        if (!F_isGivenPixel(m_points[start]))
        {
            ++start;
            continue;
        }
        std::size_t end = start + 1;
        while (end < m_points.size() && F_isGivenPixel(m_points[end]))
            ++end;
        // The run's size is taken from the growth of m_drawn, because the reduction may keep fewer
        // points than the run had.
        const std::size_t first = m_drawn.size();
        P_reduceToColumns(m_points.data() + start, end - start, reduce, m_drawn);
        m_runs.push_back(m_drawn.size() - first);
        start = end;
    }
    if (F_getPen() != nullptr)
    {
        painter.setPen(F_getPen()->F_getPen());
        // drawPath would otherwise fill the smoothed curve with the painter's current brush.
        painter.setBrush(Qt::NoBrush);
        // The runs lie end to end in m_drawn, so stepping by each size reaches the next one, and
        // no line crosses a gap.
        const QPointF* run = m_drawn.data();
        for (const std::size_t size : m_runs)
        {
            if (size == 1)
                painter.drawPoint(run[0]);
            else if (F_isCurveSmoothing())
                painter.drawPath(F_cardinalSpline(run, size));
            else
                painter.drawPolyline(run, static_cast<int>(size));
            run += size;
        }
    }
    if (m_marker)
    {
        // A marker is skipped when it is closer than half its size to the last one drawn, both
        // across and down. With size 8, a point 3 right and 2 down is skipped, but one 3 right and
        // 5 down is drawn.
        const qreal spacing = m_marker->F_getSize() / 2;
        bool first = true;
        QPointF last;
        // Goes through m_points rather than m_drawn, so the column reduction does not decide which
        // points get markers.
        for (const QPointF& point : m_points)
        {
            if (!F_isGivenPixel(point))
                continue;
            if (first || std::abs(point.x() - last.x()) >= spacing ||
                std::abs(point.y() - last.y()) >= spacing)
            {
                m_marker->P_drawMarker(painter, point);
                last = point;
                first = false;
            }
        }
    }
    if (envelope)
    {
        for (uint32_t index = 0; index < count; ++index)
        {
            if (!F_isGivenPixel(m_lows[index]) || !F_isGivenPixel(m_highs[index]) ||
                m_lows[index].y() == m_highs[index].y())
                continue;
            if (thin && m_envelopePen)
            {
                painter.setPen(m_envelopePen->F_getPen());
                painter.drawLine(m_lows[index], m_highs[index]);
            }
            else if (!thin && m_envelopeBrush)
            {
                // The high is the top left corner and the low the bottom right one.
                m_envelopeBrush->P_fillRect(painter, QRectF(m_highs[index], m_lows[index]));
            }
        }
    }
    painter.restore();
}

CPlot2DSerieChronogram::CPlot2DSerieChronogram(CPlot2D* plot, std::string name)
    : CPlot2DSerie(plot, std::move(name)), m_bandBrush(std::make_unique<CPlot2DSolidBrush>(0xFFFF8C00u))
{
}

namespace
{
// One interval of a chronogram: a level (top == bottom) or a band, between two x pixels.
struct SChronogramSegment
{
    qreal start;
    qreal end;
    bool band;
    qreal top;
    qreal bottom;
    bool F_sameSpan(const SChronogramSegment& other) const
    {
        // Compares exactly, so states less than a pixel apart remain separate segments.
        return band == other.band && top == other.top && bottom == other.bottom;
    }
};
} // namespace

void CPlot2DSerieChronogram::P_draw(QPainter& painter)
{
    QRectF area;
    if (!F_prepare(area))
        return;
    const CPlot2DDataSource& source = *F_getDataSource();
    const uint32_t count = source.F_getCount();
    const double step = source.F_getSpacing();
    // The negated test also rejects a NaN step; the step is a divisor below.
    if (count == 0 || !(step > 0.0) || !std::isfinite(step))
        return;
    painter.save();
    painter.setClipRect(area);
    const auto drawSegment = [&](const SChronogramSegment& segment)
    {
        if (segment.band)
        {
            if (m_bandBrush)
                m_bandBrush->P_fillRect(painter, QRectF(QPointF(segment.start, segment.top),
                                                        QPointF(segment.end, segment.bottom)));
        }
        else if (F_getPen() != nullptr)
        {
            painter.setPen(F_getPen()->F_getPen());
            painter.drawLine(QPointF(segment.start, segment.top), QPointF(segment.end, segment.top));
        }
    };
    const auto connect = [&](qreal x, qreal from, qreal to)
    {
        if (F_getPen() != nullptr && from != to)
        {
            painter.setPen(F_getPen()->F_getPen());
            painter.drawLine(QPointF(x, from), QPointF(x, to));
        }
    };
    // Holds the segment still being extended; it is drawn once a different one follows or the loop
    // ends.
    SChronogramSegment pending{};
    for (uint32_t index = 0; index < count; ++index)
    {
        double x = 0.0;
        double y = 0.0;
        source.F_getPoint(index, x, y);
        double low = y;
        double high = y;
        if (source.F_hasEnvelope())
        {
            double ignored = 0.0;
            source.F_getLow(index, ignored, low);
            source.F_getHigh(index, ignored, high);
        }
        // Snaps to the interval centred on the nearest multiple of the step: with step 10, x 23
        // gives 15 to 25, and x 25 gives 25 to 35.
        const double startValue = std::floor((x + step / 2) / step) * step - step / 2;
        SChronogramSegment segment;
        segment.start = F_toPixel(area, startValue, 0.0).x();
        segment.end = F_toPixel(area, startValue + step, 0.0).x();
        segment.band = low != high;
        segment.top = F_toPixel(area, x, segment.band ? std::max(low, high) : y).y();
        segment.bottom = segment.band ? F_toPixel(area, x, std::min(low, high)).y() : segment.top;
        if (index == 0)
        {
            pending = segment;
            continue;
        }
        if (segment.F_sameSpan(pending))
        {
            pending.end = segment.end;
            continue;
        }
        // Stretches the previous segment to the start of this one, so that missing points leave no
        // hole between them.
        pending.end = segment.start;
        drawSegment(pending);
        const qreal at = segment.start;
        // Two levels are joined over their full distance, a band and a level only when the level
        // lies outside the band. From a band between 20 and 60 to a level at 80 the line covers 60
        // to 80; a level at 40 needs none.
        if (!pending.band && !segment.band)
            connect(at, segment.top, pending.top);
        else if (pending.band && !segment.band && (segment.top < pending.top || segment.top > pending.bottom))
            connect(at, segment.top, segment.top < pending.top ? pending.top : pending.bottom);
        else if (!pending.band && segment.band && (pending.top < segment.top || pending.top > segment.bottom))
            connect(at, pending.top < segment.top ? segment.top : segment.bottom, pending.top);
        pending = segment;
    }
    // The last segment has no successor to trigger its drawing; count is not zero here, so there
    // is always one.
    drawSegment(pending);
    painter.restore();
}

CPlot2DSerieHistogram::CPlot2DSerieHistogram(CPlot2D* plot)
    : CPlot2DSerie(plot, "distribution"), m_barBrush(std::make_unique<CPlot2DSolidBrush>(0xFFF0FFFFu))
{
}

void CPlot2DSerieHistogram::P_setBarBrush(CPlot2DBrush* brush)
{
    if (brush != m_barBrush.get())
        m_barBrush.reset(brush);
}

void CPlot2DSerieHistogram::P_draw(QPainter& painter)
{
    QRectF area;
    if (!F_prepare(area) || !m_barBrush)
        return;
    const CPlot2DDataSource& source = *F_getDataSource();
    const uint32_t count = source.F_getCount();
    m_points.resize(count);
    double firstX = 0.0;
    for (uint32_t index = 0; index < count; ++index)
    {
        double x = 0.0;
        double y = 0.0;
        source.F_getPoint(index, x, y);
        if (index == 0)
            firstX = x;
        m_points[index] = F_toPixel(area, x, y);
    }
    const float width = static_cast<float>(area.width());
    const CPlot2DScale& horizontal = *F_getPlot()->F_getHorizontalAxis().F_getScale();
    const qreal baseline = F_toPixel(area, firstX, 0.0).y();
    // The width is measured once, at the first point, and used for all bars. It starts at zero, so
    // nothing is drawn until P_setBarWidth sets a positive width.
    const qreal bar = horizontal.F_toPixel(firstX + m_barWidth, width) - horizontal.F_toPixel(firstX, width);
    if (bar <= 0.0)
        return;
    painter.save();
    painter.setClipRect(area);
    // Bars are centred on their point: a width of 10 at x 50 covers 45 to 55, and a point at y 150
    // over a baseline at 200 gives a height of 50.
    for (const QPointF& point : m_points)
        m_barBrush->P_fillRect(painter, QRectF(point.x() - bar / 2, point.y(), bar, baseline - point.y()));
    painter.restore();
}
} // namespace Tools_Plot2D
