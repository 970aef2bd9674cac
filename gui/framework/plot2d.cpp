/*
 * Draws a plot with its axes, series and legend, and answers which part or legend entry lies under
 * a point. The plot owns the series; the legend holds only a reference to the plot and reads the
 * series and the selected and highlighted ones from it. Legend drawing, hit testing and entry
 * rectangles all go through F_layout, which computes the entries anew on each call, so they agree
 * with each other and follow added or removed series without any update call.
 */
#include "gui/framework/plot2d.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace Tools_Plot2D
{
namespace
{
// Entry geometry of the legend, in legend coordinates.
constexpr qreal c_entryLeft = 34;
constexpr qreal c_firstEntryTop = 5;
} // namespace

// Brush and pen are each optional. The fill comes first so that the outline stays visible on top
// of it.
void CPlot2DArea::P_drawArea(QPainter& painter) const
{
    if (m_brush)
        m_brush->P_fillRect(painter, m_rectangle);
    if (m_pen)
    {
        painter.save();
        painter.setPen(m_pen->F_getPen());
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(m_rectangle);
        painter.restore();
    }
}

CPlot2DLegend::CPlot2DLegend(CPlot2D& plot, const QRectF& rectangle)
    : CPlot2DArea(rectangle), m_plot(plot), m_font(QGuiApplication::font())
{
}

std::vector<CPlot2DLegend::SEntry> CPlot2DLegend::F_layout() const
{
    const QFontMetricsF metrics(m_font);
    // 39 is the 34 left of the text plus a margin of 5 at the right; the clamp keeps a very narrow
    // legend from giving a negative width.
    const qreal textWidth = std::max<qreal>(0.0, m_rectangle.width() - 39);
    std::vector<SEntry> entries;
    qreal top = c_firstEntryTop;
    // The labels' first lines tell the curves apart by what they do not share: the curves of a group
    // differ by their value ("Beacon = 2 LBL - Range"), those of a channel by their field.
    std::vector<QString> labels;
    for (const std::unique_ptr<CPlot2DSerie>& serie : m_plot.F_getSeries())
        labels.push_back(QString::fromStdString(serie->F_getName()).section(QLatin1Char('\n'), 0, 0));
    // With a single label there is nothing to compare, so both lengths stay 0 and the label loses
    // its middle. Otherwise they start at the first label's full length and can only shrink, which
    // also keeps the indexing into that label in range.
    qsizetype prefix = labels.size() > 1 ? labels.front().size() : 0;
    qsizetype suffix = prefix;
    for (const QString& label : labels)
    {
        const QString& first = labels.front();
        qsizetype same = 0;
        while (same < prefix && same < label.size() && label[same] == first[same])
            ++same;
        prefix = same;
        same = 0;
        while (same < suffix && same < label.size() &&
               label[label.size() - 1 - same] == first[first.size() - 1 - same])
            ++same;
        suffix = same;
    }
    // Cuts the end where the longer shared part is. "Beacon = 2 LBL - Range" and "Beacon = 3 LBL -
    // Range" share 9 characters at the start and 12 at the end, so the right is elided and the
    // number stays readable. A tie, as with identical labels, elides the left.
    const Qt::TextElideMode labelMode = suffix > prefix ? Qt::ElideRight
                                        : prefix > 0    ? Qt::ElideLeft
                                                        : Qt::ElideMiddle;
    for (const std::unique_ptr<CPlot2DSerie>& serie : m_plot.F_getSeries())
    {
        // Each line of a name (the label, then its file) wider than the entry loses a part: the label
        // what it shares with the others' labels (its middle when it shares nothing), the file its
        // middle, so that the beginning and the end of the file name stay readable.
        QStringList lines = QString::fromStdString(serie->F_getName()).split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i)
            lines[i] = metrics.elidedText(lines[i], i == 0 ? labelMode : Qt::ElideMiddle, textWidth);
        const QString label = lines.join(QLatin1Char('\n'));
        QRectF text =
            metrics.boundingRect(QRectF(c_entryLeft, top, textWidth, (lines.size() + 1) * metrics.height()),
                                 Qt::AlignLeft | Qt::AlignTop, label);
        entries.push_back({serie.get(), top, text, label});
        // The height is truncated before the gap is added: a first entry 30.4 high at top 5 puts
        // the next one at 40.
        top += static_cast<int>(text.height()) + 5;
    }
    return entries;
}

qreal CPlot2DLegend::F_getPreferredWidth() const
{
    const QFontMetricsF metrics(m_font);
    qreal widest = 0.0;
    for (const std::unique_ptr<CPlot2DSerie>& serie : m_plot.F_getSeries())
        for (const QString& line : QString::fromStdString(serie->F_getName()).split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
    // Adds 40 where F_layout subtracts 39, so a legend of this width elides no line: a widest line
    // of 100.3 gives 141, which leaves 102 for the text.
    return std::ceil(widest) + c_entryLeft + 6;
}

// Gives the name as elided for the legend's current width, or an empty string for a series that is
// not in the plot.
QString CPlot2DLegend::F_getShownName(const CPlot2DSerie* serie) const
{
    for (const SEntry& entry : F_layout())
        if (entry.serie == serie)
            return entry.label;
    return {};
}

void CPlot2DLegend::P_draw(QPainter& painter) const
{
    P_drawArea(painter);
    painter.save();
    // Set before the translation because m_rectangle is in the plot's coordinates; after it,
    // everything is relative to the legend's corner.
    painter.setClipRect(m_rectangle);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.translate(m_rectangle.topLeft());
    painter.setFont(m_font);
    const qreal width = m_rectangle.width();
    for (const SEntry& entry : F_layout())
    {
        // Reaches 2 beyond the text above and below, which the gap of 5 between entries leaves
        // room for: an entry 30.4 high at top 5 has a box from 3 to 37.4, and the next box starts
        // at 38.
        const QRectF box(3, entry.top - 2, width - 6, entry.text.height() + 4);
        // Selection wins over highlighting when a series is both.
        const bool selected = entry.serie == m_plot.m_selected;
        if (selected || entry.serie == m_plot.m_highlighted)
        {
            const CPlot2DLinearGradientBrush brush(selected ? 0xFFFAFAFAu : 0xFFF5FAFFu,
                                                   selected ? 0xFFD2D2D2u : 0xFFD7EBFFu,
                                                   CPlot2DLinearGradientBrush::E_vertical);
            brush.P_fillRect(painter, box);
            painter.setPen(QColor(153, 222, 254));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box);
        }
        // The sample fills x from 5 to 29 left of the text: the line spans it, a marker sits at
        // its middle, 17, and a histogram's bar brush fills it.
        const QPointF sample(5, entry.top + 6);
        if (const CPlot2DPen* pen = entry.serie->F_getPen())
        {
            painter.setPen(pen->F_getPen());
            painter.drawLine(sample, QPointF(29, entry.top + 6));
        }
        if (const auto* curve = dynamic_cast<const CPlot2DSerieCurve*>(entry.serie);
            curve && curve->F_getMarker())
            curve->F_getMarker()->P_drawMarker(painter, QPointF(17, entry.top + 6));
        if (const auto* histogram = dynamic_cast<const CPlot2DSerieHistogram*>(entry.serie);
            histogram && histogram->F_getBarBrush())
        {
            histogram->F_getBarBrush()->P_fillRect(painter, QRectF(5, entry.top, 24, 12));
        }
        painter.setPen(m_color);
        painter.drawText(entry.text, Qt::AlignLeft | Qt::AlignTop, entry.label);
    }
    painter.restore();
}

// Takes a point in the same coordinates as the legend's rectangle. The gaps between entries belong
// to no series and give null, as does the 5 wide margin at each side.
CPlot2DSerie* CPlot2DLegend::F_getSerieAt(QPointF point) const
{
    const QPointF local = point - m_rectangle.topLeft();
    for (const SEntry& entry : F_layout())
    {
        if (local.x() >= 5 && local.x() < m_rectangle.width() - 5 && local.y() >= entry.top &&
            local.y() < entry.top + entry.text.height())
        {
            return entry.serie;
        }
    }
    return nullptr;
}

// Returns the area in which F_getSerieAt finds the series, moved back from legend coordinates.
// When the series is not found, rectangle is left untouched.
bool CPlot2DLegend::F_getSerieRect(const CPlot2DSerie* serie, QRectF& rectangle) const
{
    for (const SEntry& entry : F_layout())
    {
        if (entry.serie == serie)
        {
            rectangle = QRectF(m_rectangle.x() + 5, m_rectangle.y() + entry.top, m_rectangle.width() - 10,
                               entry.text.height());
            return true;
        }
    }
    return false;
}

// The plotting area and the legend both start out with the plot's whole rectangle.
CPlot2D::CPlot2D(const QRectF& rectangle)
    : CPlot2DArea(rectangle), m_horizontalAxis(*this, CPlot2DAxis::E_horizontal),
      m_verticalAxis(*this, CPlot2DAxis::E_vertical), m_plottingArea(rectangle), m_legend(*this, rectangle)
{
}

CPlot2D::~CPlot2D() = default;

// Parts drawn later cover earlier ones: series lie over the axes, a later series over an earlier
// one, and the legend over them all. The parts use coordinates relative to the plot's corner,
// hence the translation after the plot's own area is drawn.
void CPlot2D::P_draw(QPainter& painter) const
{
    painter.save();
    P_drawArea(painter);
    painter.translate(m_rectangle.topLeft());
    m_plottingArea.P_drawArea(painter);
    m_horizontalAxis.P_draw(painter);
    m_verticalAxis.P_draw(painter);
    for (const std::unique_ptr<CPlot2DSerie>& serie : m_series)
        serie->P_draw(painter);
    if (m_legendShown)
        m_legend.P_draw(painter);
    painter.restore();
}

// The plot keeps ownership. Each series is allocated separately, so the returned pointer survives
// further additions and stays valid until P_removeSerie or the plot's end.
CPlot2DSerieCurve* CPlot2D::F_addCurve(const std::string& name)
{
    m_series.push_back(std::make_unique<CPlot2DSerieCurve>(this, name));
    return static_cast<CPlot2DSerieCurve*>(m_series.back().get());
}

CPlot2DSerieChronogram* CPlot2D::F_addChronogram(const std::string& name)
{
    m_series.push_back(std::make_unique<CPlot2DSerieChronogram>(this, name));
    return static_cast<CPlot2DSerieChronogram*>(m_series.back().get());
}

CPlot2DSerieHistogram* CPlot2D::F_addHistogram()
{
    m_series.push_back(std::make_unique<CPlot2DSerieHistogram>(this));
    return static_cast<CPlot2DSerieHistogram*>(m_series.back().get());
}

// Destroys the series, so the caller's pointer is dead afterwards. The highlighted and selected
// pointers are cleared first, as they would otherwise dangle and the legend compares against them.
void CPlot2D::P_removeSerie(CPlot2DSerie* serie)
{
    if (m_highlighted == serie)
        m_highlighted = nullptr;
    if (m_selected == serie)
        m_selected = nullptr;
    m_series.erase(std::remove_if(m_series.begin(), m_series.end(),
                                  [serie](const std::unique_ptr<CPlot2DSerie>& held)
                                  { return held.get() == serie; }),
                   m_series.end());
}

// The answer is a set of bits, since the areas may overlap: one point can hit the plot, the
// plotting area and the legend together. A hidden legend is not hit, and 0 means that the point
// lies in none of them.
int CPlot2D::F_hitTest(QPointF point) const
{
    int hits = 0;
    if (m_rectangle.contains(point))
        hits |= E_hitPlot;
    if (m_plottingArea.m_rectangle.contains(point))
        hits |= E_hitPlottingArea;
    if (m_legendShown && m_legend.m_rectangle.contains(point))
        hits |= E_hitLegend;
    return hits;
}
} // namespace Tools_Plot2D
