/*
 * Lays out and draws one graphic over a sheet's period and turns horizontal pixels into times and
 * back. The horizontal axis runs from 0 to 100 percent of that period, so the cursor, panning and
 * drag shifts all go through the period's duration. P_setRect derives the plotting area and the
 * legend from the client rectangle; drawing, hit tests and pixel conversions then read that stored
 * area, so layout has to come first. After a change of period or width the tick step has to be
 * chosen anew, which P_onPeriodChanged does last.
 */
#include "gui/views/1d_graphic_portlet.h"

#include "business/views/1d_graphic_sheet.h"
#include "gui/views/1d_graphic_data_source.h"
#include "gui/views/1d_graphic_processing_time_scale.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Presentation_Graphics
{

namespace
{
constexpr uint32_t c_gridColor = 0xFFD3D3D3;

// Whole seconds and the remaining ticks are converted apart, so a long span does not lose its
// fraction when the tick count becomes a double.
double F_seconds(const Tools_DateTime::CDateTimeSpan& span)
{
    const int64_t ticks = span.F_getTicks();
    return static_cast<double>(ticks / Tools_DateTime::c_ticksPerSecond) +
           static_cast<double>(ticks % Tools_DateTime::c_ticksPerSecond) /
               static_cast<double>(Tools_DateTime::c_ticksPerSecond);
}
} // namespace

C1DGraphicPortlet::C1DGraphicPortlet(const Presentation::S_rect& rectangle,
                                     Presentation::IPortletContainer* container,
                                     Business_Graphics::C1DGraphicSheet* sheet,
                                     const Business_Project::CProcessingTimeAdaptor* timeAdaptor,
                                     const Application_Base_View_1D::S_view1DSettings& settings)
    : CFramePortlet(container, rectangle), m_sheet(sheet), m_loadingFont(QStringLiteral("Arial"), 12),
      m_plot(QRectF(0, 0, 100, 100)),
      m_cursorPen(QColor::fromRgba(settings.cursorColor), static_cast<qreal>(settings.cursorWidth)),
      m_echoPen(QColor::fromRgba(settings.echoColor), static_cast<qreal>(settings.echoWidth)),
      m_timeAdaptor(timeAdaptor), m_settings(settings)
{
    m_loadingFont.setStyleHint(QFont::SansSerif);
    m_plot.F_getHorizontalAxis().F_getGrid().P_setPen(
        std::make_unique<Tools_Plot2D::CPlot2DPen>(c_gridColor));
    m_plot.F_getVerticalAxis().F_getGrid().P_setPen(std::make_unique<Tools_Plot2D::CPlot2DPen>(c_gridColor));
    m_plot.F_getPlottingArea().m_pen = std::make_unique<Tools_Plot2D::CPlot2DPen>(c_gridColor);
    // The formater is built first because the scale keeps a plain pointer to it. Both then move to
    // the same axis, so that pointer holds as long as the axis keeps this formater; replacing one
    // means replacing the other.
    auto formater =
        std::make_unique<C1DGraphicProcessingTimeFormater>(&m_plot.F_getHorizontalAxis(), timeAdaptor, 3);
    auto scale = std::make_unique<C1DGraphicProcessingTimeScale>(
        0.0, 100.0, sheet, Tools_DateTime::CDateTimeSpan(3600 * Tools_DateTime::c_ticksPerSecond),
        formater.get());
    m_plot.F_getHorizontalAxis().P_setFormater(std::move(formater));
    m_plot.F_getHorizontalAxis().P_setScale(std::move(scale));
    // Installs the screen brushes; until then neither the plot nor its area has been given one
    // here.
    P_setPrintMode(false);
}

C1DGraphicPortlet::~C1DGraphicPortlet() = default;

// Null when the axis carries another kind of scale, which the callers test before they use it.
C1DGraphicProcessingTimeScale* C1DGraphicPortlet::F_getTimeScale() const
{
    return dynamic_cast<C1DGraphicProcessingTimeScale*>(m_plot.F_getHorizontalAxis().F_getScale());
}

Presentation::S_rect C1DGraphicPortlet::F_getClientRect() const
{
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    P_getMargins(left, top, right, bottom);
    // A frame smaller than its margins gives an empty rectangle, never a negative one.
    return {0, 0, std::max(0, m_rectangle.F_width() - left - right),
            std::max(0, m_rectangle.F_height() - top - bottom)};
}

// Splits the client width into axis labels, legend and plotting area. With a client 800 wide,
// labels of 60 and a legend of 150, placement 0 gives an area from 60 to 797, placement 1 from 210
// to 797, and placement 2 from 60 to 647 with the legend starting at 647.
void C1DGraphicPortlet::P_setRect(const Presentation::S_rect& rectangle)
{
    CFramePortlet::P_setRect(rectangle);
    const Presentation::S_rect client = F_getClientRect();
    const int32_t w = client.right;
    const int32_t h = client.bottom;
    const int32_t a = m_verticalAxisWidth;
    // The height kept free below the area for one line of time labels.
    const double x = std::ceil(m_plot.F_getHorizontalAxis().F_getFontExtent().height()) + 3.0;
    m_plot.m_rectangle = QRectF(0, 0, std::max(0, w - 1), std::max(0, h - 1));
    QRectF area(0, 2, 0, std::max(1.0, h - 7 - x));
    if (m_legendPlacement == 0)
    {
        // QRectF::setX moves the left edge and leaves the right one, which changes the width, so
        // setWidth has to follow it. A client too narrow for the labels still gets an area one
        // pixel wide.
        area.setX(a);
        area.setWidth(w <= a + 2 ? 1 : w - a - 3);
    }
    else
    {
        area.setX(m_legendPlacement == 1 ? a + m_legendWidth : a);
        area.setWidth(w <= a + m_legendWidth + 3 ? 1 : w - a - m_legendWidth - 3);
    }
    m_plot.F_getPlottingArea().m_rectangle = area;
    // Has to be read after the area is set, since a legend on the right starts where the area
    // ends.
    const double legendX = m_legendPlacement == 2 ? area.right() : 0.0;
    m_plot.F_getLegend().m_rectangle = QRectF(legendX, 2, m_legendWidth, std::max(0, h - 5));
    m_plot.m_legendShown = m_legendPlacement != 0;
}

void C1DGraphicPortlet::P_applyLegendPlacement()
{
    m_plot.m_legendShown = m_legendPlacement != 0;
    P_setRect(m_rectangle);
}

// Swaps the gradient and tinted backgrounds for plain white and back. It asks for no repaint, and
// P_drawFrame reads the same flag to choose its frame.
void C1DGraphicPortlet::P_setPrintMode(bool on)
{
    m_printMode = on;
    if (on)
    {
        m_plot.F_getPlottingArea().m_brush = std::make_unique<Tools_Plot2D::CPlot2DSolidBrush>(0xFFFFFFFF);
        m_plot.m_brush = std::make_unique<Tools_Plot2D::CPlot2DSolidBrush>(0xFFFFFFFF);
    }
    else
    {
        m_plot.F_getPlottingArea().m_brush = std::make_unique<Tools_Plot2D::CPlot2DLinearGradientBrush>(
            0xFFF5FAFF, 0xFFD7EBFF, Tools_Plot2D::CPlot2DLinearGradientBrush::E_vertical);
        m_plot.m_brush = std::make_unique<Tools_Plot2D::CPlot2DSolidBrush>(0xFFFAFAFA);
    }
}

// In print mode the normal frame is replaced by a white strip as high as the top margin with the
// title centred in it.
void C1DGraphicPortlet::P_drawFrame(QPainter& painter)
{
    if (!m_printMode)
    {
        CFramePortlet::P_drawFrame(painter);
        return;
    }
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    P_getMargins(left, top, right, bottom);
    painter.save();
    painter.fillRect(QRect(1, 1, m_rectangle.F_width() - 2, top - 1), Qt::white);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(m_titleFont);
    painter.setPen(QPen(m_textBrush, 1));
    painter.drawText(QRectF(5, 3, m_rectangle.F_width(), top), Qt::AlignHCenter | Qt::AlignTop,
                     QString::fromStdString(m_title));
    painter.restore();
}

// The order is the stacking order: plot, then cursor, then the loading and warning texts on top.
void C1DGraphicPortlet::P_drawContent(QPainter& painter)
{
    m_plot.P_draw(painter);
    const QRectF area = m_plot.F_getPlottingArea().m_rectangle;
    if (m_cursorVisible && m_cursorTime.F_isUsable() && m_sheet)
    {
        const Business_Processing::CProcessingPeriod& period = m_sheet->F_getPeriod();
        const double duration = period.F_getDuration();
        // An empty period would divide by zero below, so it shows no cursor.
        if (duration > 0.0)
        {
            // The cursor's place in percent of the period, the unit of the axis. For a period from
            // 100 s to 300 s, a cursor at 150 s gives 25.
            const double p = (F_seconds(m_cursorTime.F_getElapsedTime()) -
                              F_seconds(period.F_getStart().F_getElapsedTime())) *
                             100.0 / duration;
            const float offset =
                m_plot.F_getHorizontalAxis().F_getScale()->F_toPixel(p, static_cast<float>(area.width()));
            // A cursor outside the period is left out instead of being held at the edge.
            if (offset >= 0.0f && offset <= area.width())
            {
                painter.save();
                painter.setPen(m_cursorPen);
                painter.drawLine(QPointF(area.x() + offset, area.y()),
                                 QPointF(area.x() + offset, area.bottom()));
                painter.restore();
            }
        }
    }
    const Presentation::S_rect client = F_getClientRect();
    const auto drawCentred = [&](const std::string& text, QColor colour, int line)
    {
        painter.save();
        painter.setFont(m_loadingFont);
        painter.setPen(colour);
        const QFontMetricsF metrics(m_loadingFont);
        const QRectF box(0, client.bottom / 2 + line * metrics.height(), client.right, metrics.height());
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, QString::fromStdString(text));
        painter.restore();
    };
    if (m_loading)
        drawCentred("Loading...", QColor(70, 130, 180), 0);
    if (!m_warning.empty())
        drawCentred(m_warning, QColor(200, 60, 0), m_loading ? 1 : 0);
}

// Takes off the frame's position, its margins and the plot's origin before comparing. With a frame
// at 10, a left margin of 2 and an area starting at 60, container x 72 is the first one inside.
bool C1DGraphicPortlet::F_isInPlottingArea(int32_t x, int32_t y) const
{
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    P_getMargins(left, top, right, bottom);
    const double px = x - m_rectangle.left - left - m_plot.m_rectangle.x();
    const double py = y - m_rectangle.top - top - m_plot.m_rectangle.y();
    const QRectF area = m_plot.F_getPlottingArea().m_rectangle;
    return px >= area.left() && px < area.right() && py >= area.top() && py < area.bottom();
}

// Works in plot coordinates and converts back. The right and bottom edges are allowed here, so a
// clamped point may lie on an edge that F_isInPlottingArea counts as outside.
void C1DGraphicPortlet::P_clampToPlottingArea(QPoint& point) const
{
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    P_getMargins(left, top, right, bottom);
    const double originX = m_rectangle.left + left + m_plot.m_rectangle.x();
    const double originY = m_rectangle.top + top + m_plot.m_rectangle.y();
    const QRectF area = m_plot.F_getPlottingArea().m_rectangle;
    // std::clamp needs its lower bound not above the upper one; P_setRect keeps to that by never
    // giving the area a negative size.
    const double px = std::clamp(point.x() - originX, area.left(), area.right());
    const double py = std::clamp(point.y() - originY, area.top(), area.bottom());
    point = QPoint(static_cast<int>(px + originX), static_cast<int>(py + originY));
}

// The widest label plus 8 pixels of room. It reports a wish; the width in use is
// m_verticalAxisWidth.
int32_t C1DGraphicPortlet::F_getVerticalAxisWidth() const
{
    return static_cast<int32_t>(m_plot.F_getVerticalAxis().F_getMaxLabelSize().width()) + 8;
}

int32_t C1DGraphicPortlet::F_getPreferredLegendWidth() const
{
    return std::max(c_legendWidth,
                    static_cast<int32_t>(std::ceil(m_plot.F_getLegend().F_getPreferredWidth())));
}

// Unlike P_setRect it does not hold the width at a minimum, so a narrow client gives zero or less
// and the caller has to test for it.
void C1DGraphicPortlet::P_usableSpan(double& start, double& width) const
{
    const Presentation::S_rect client = F_getClientRect();
    const int32_t w = client.right;
    const int32_t a = m_verticalAxisWidth;
    if (m_legendPlacement == 0)
    {
        start = a;
        width = w - a - 2;
    }
    else
    {
        start = m_legendPlacement == 1 ? a + m_legendWidth : a;
        width = w - a - m_legendWidth - 2;
    }
}

// Looks at x alone. With a start of 60 and a width of 400, x 160 is a quarter of the way through
// the period.
bool C1DGraphicPortlet::F_timeAtPosition(const QPoint& point,
                                         Business_Processing::CProcessingTime& time) const
{
    if (!m_sheet)
        return false;
    double start = 0, width = 0;
    P_usableSpan(start, width);
    // A plot squeezed to nothing has no time under any point.
    if (!(width > 0.0) || point.x() < start || point.x() > start + width)
        return false;
    const Business_Processing::CProcessingPeriod& period = m_sheet->F_getPeriod();
    if (!period.F_getStart().F_isValid() || !period.F_getEnd().F_isValid())
        return false;
    const int64_t s = period.F_getStart().F_getElapsedTime().F_getTicks();
    const int64_t e = period.F_getEnd().F_getElapsedTime().F_getTicks();
    // Just the distance from the start goes through a double; the start is added as an integer and
    // keeps its full precision.
    const double ticks = (point.x() - start) / width * static_cast<double>(e - s);
    time.P_assignToProcessingTime(Tools_DateTime::CDateTimeSpan(s + static_cast<int64_t>(ticks)));
    return true;
}

// The sign of dx is kept. Over a 200 s period on 400 pixels, 10 pixels make 5 s and -10 make -5 s.
Tools_DateTime::CDateTimeSpan C1DGraphicPortlet::F_pixelsToSpan(int32_t dx) const
{
    Tools_DateTime::CDateTimeSpan span(0, Tools_DateTime::CDateTimeSpan::E_invalid);
    const double width = m_plot.F_getPlottingArea().m_rectangle.width();
    if (!m_sheet || !F_getTimeScale() || !(width > 0.0))
        return span;
    span.P_setSeconds(m_sheet->F_getPeriod().F_getDuration() * dx / width);
    return span;
}

void C1DGraphicPortlet::P_pan(int32_t dx, int32_t)
{
    if (!m_sheet || !F_getTimeScale())
        return;
    const Tools_DateTime::CDateTimeSpan shift = F_pixelsToSpan(dx);
    if (!shift.F_isValid())
        return;
    // Works on a copy and sets it once, so the sheet never holds a period with one end moved. Both
    // ends move by the same span, which keeps the duration; an end that is not usable stays as it
    // is.
    Business_Processing::CProcessingPeriod period = m_sheet->F_getPeriod();
    if (period.F_getStart().F_isUsable())
        period.P_setStart(period.F_getStart() - shift);
    if (period.F_getEnd().F_isUsable())
        period.P_setEnd(period.F_getEnd() - shift);
    m_sheet->P_setPeriod(period);
}

// Remembers one drag target, and a new call replaces both target and shift. The shift is not added
// up, so dx counts from where the drag began.
Tools_DateTime::CDateTimeSpan
C1DGraphicPortlet::F_setDragShift(const Business_Processing::CQdfDataFile* dataFile,
                                  const std::string& channel, int32_t dx)
{
    m_dragDataFile = dataFile;
    m_dragChannel = channel;
    const Tools_DateTime::CDateTimeSpan span = F_pixelsToSpan(dx);
    m_dragShift = span.F_isValid() ? span : Tools_DateTime::CDateTimeSpan();
    return m_dragShift;
}

Tools_DateTime::CDateTimeSpan
C1DGraphicPortlet::F_getDragShift(const Business_Processing::CQdfDataFile* dataFile,
                                  const std::string& channel) const
{
    // An empty drag channel stands for every channel of the data file.
    if (dataFile == m_dragDataFile && (m_dragChannel.empty() || m_dragChannel == channel))
        return m_dragShift;
    return Tools_DateTime::CDateTimeSpan();
}

// Series whose source is of another kind are passed over. The step is chosen last, since it
// depends on the new duration.
void C1DGraphicPortlet::P_onPeriodChanged()
{
    if (m_sheet)
        for (const auto& serie : m_plot.F_getSeries())
            if (auto* source = dynamic_cast<C1DGraphicDataSourceBase*>(serie->F_getDataSource()))
                source->P_setPeriod(m_sheet->F_getPeriod().F_getStart(), m_sheet->F_getPeriod().F_getEnd());
    P_updateTimeStep();
}

void C1DGraphicPortlet::P_requestRepaint()
{
    if (m_container)
        m_container->P_invalidatePortlet(this);
}

// Measures the scale's sample label in the axis font and lets the scale fit its step to the
// plotting width, so the area must have been laid out before.
void C1DGraphicPortlet::P_updateTimeStep()
{
    C1DGraphicProcessingTimeScale* scale = F_getTimeScale();
    if (!scale)
        return;
    const QFontMetricsF metrics(m_plot.F_getHorizontalAxis().F_getFont());
    const double labelWidth = metrics.horizontalAdvance(QString::fromStdString(scale->F_getSampleLabel()));
    scale->P_chooseTimeStep(m_plot.F_getPlottingArea().m_rectangle.width(), labelWidth);
}

} // namespace Presentation_Graphics
