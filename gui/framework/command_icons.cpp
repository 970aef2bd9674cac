/*
 * Paints vector icons into pixmaps at several sizes, and separately prepares Qt's icon theme for
 * icons looked up by name. A symbol goes through F_drawing, which picks a family function; that
 * returns a callable painting in the unit square, and F_drawnIcon runs it once per size. The
 * marker icon supplies its own callable to the same last step. Coordinates run from 0 to 1 with y
 * pointing down, and the helpers leave their pen and brush on the painter, so a drawing sets its
 * own again after calling them. The theme settings are application-wide state that
 * P_setUpIconTheme writes and F_getThemeIcon reads.
 */
#include "gui/framework/command_icons.h"

#include "gui/framework/plot2d_drawing.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStandardPaths>
#include <QStringList>

#include <functional>
#include <memory>

namespace Tools_Application
{
namespace
{
// The sizes the drawn icons are made at; others are scaled from the nearest.
constexpr int c_iconSizes[] = {16, 24, 32, 48};

// The palette shared by the drawings; F_getMarkerIcon repeats the ink as a packed number, so a
// change here has to be made there too.
const QColor c_ink(0x2E, 0x34, 0x40);
const QColor c_accent(0x1F, 0x6F, 0xBF);
const QColor c_paper(0xFF, 0xFF, 0xFF);
const QColor c_shade(0xD8, 0xE4, 0xF2);

// Draws in a square of side 1 (the painter is scaled to the pixmap).
using TDrawing = std::function<void(QPainter& painter)>;

// The drawing must not be empty: it is called unchecked, and calling an empty std::function
// throws. It runs several times, each time on a new painter, so a transform or pen left behind by
// one run cannot reach the next size.
QIcon F_drawnIcon(const TDrawing& drawing)
{
    QIcon icon;
    for (int side : c_iconSizes)
    {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // Maps the unit square onto the pixmap, so 0.5 is pixel 8 at side 16 and pixel 24 at side
        // 48. Pen widths are scaled with it.
        painter.scale(side, side);
        drawing(painter);
        // Painting is finished before the pixmap is handed to the icon, since a pixmap should not
        // be copied while a painter is still active on it.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// A pen whose width is given in pixels of a 16-pixel icon, whatever the size drawn.
QPen F_pen(const QColor& colour, qreal width16 = 1.2)
{
    // Dividing by 16 turns pixels into unit-square lengths: 1.2 becomes 0.075, which the painter's
    // scale makes 1.2 pixels at side 16 and 3.6 at side 48.
    QPen pen(colour, width16 / 16.0);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Fills a triangle at the tip, pointing away from the other point, which gives only the direction.
// It takes its colour from the current pen and leaves the brush set to that colour.
void P_arrowHead(QPainter& painter, QPointF tip, QPointF from)
{
    const QPointF direction = tip - from;
    const qreal length = std::hypot(direction.x(), direction.y());
    // Coinciding points have no direction, and the division below would be by zero.
    if (length <= 0)
        return;
    const QPointF unit = direction / length;
    const QPointF normal(-unit.y(), unit.x());
    const qreal size = 0.16;
    // For a tip at (0.92, 0.5) coming from (0.08, 0.5) the unit vector is (1, 0), the base centre
    // is (0.76, 0.5), and the corners lie 0.112 to either side, at y 0.612 and 0.388.
    const QPointF base = tip - unit * size;
    const QPointF points[] = {tip, base + normal * size * 0.7, base - normal * size * 0.7};
    painter.setBrush(painter.pen().color());
    painter.drawPolygon(points, 3);
}

// The caller sets the pen first; it colours the line and both heads.
void P_doubleArrow(QPainter& painter, QPointF a, QPointF b)
{
    painter.drawLine(a, b);
    P_arrowHead(painter, a, b);
    P_arrowHead(painter, b, a);
}

// A magnifier: its lens at the centre with a radius, its handle towards the bottom right, a plus, a
// minus or nothing inside.
void P_magnifier(QPainter& painter, QPointF centre, qreal radius, int sign)
{
    painter.setPen(F_pen(c_ink, 1.6));
    painter.setBrush(c_shade);
    painter.drawEllipse(centre, radius, radius);
    // On the diagonal the rim lies at about 0.707 of the radius in x and y, so 0.72 starts the
    // handle just outside the lens. With centre 0.42 and radius 0.28 it runs from about 0.62 to
    // 0.83 on both axes.
    const QPointF handle = centre + QPointF(radius, radius) * 0.72;
    painter.setPen(F_pen(c_ink, 2.6));
    painter.drawLine(handle, handle + QPointF(radius, radius) * 0.75);
    if (sign == 0)
        return;
    painter.setPen(F_pen(c_accent, 1.6));
    const qreal bar = radius * 0.55;
    painter.drawLine(centre - QPointF(bar, 0), centre + QPointF(bar, 0));
    // The horizontal bar above serves both signs; a positive one adds the upright that turns the
    // minus into a plus.
    if (sign > 0)
        painter.drawLine(centre - QPointF(0, bar), centre + QPointF(0, bar));
}

// The strip along the top takes 0.18 of the frame's height, a share that F_windowDrawing repeats
// to place the left pane under it. The accent brush stays set on return.
void P_window(QPainter& painter, const QRectF& frame)
{
    painter.setPen(F_pen(c_ink));
    painter.setBrush(c_paper);
    painter.drawRect(frame);
    painter.setBrush(c_accent);
    painter.drawRect(QRectF(frame.left(), frame.top(), frame.width(), frame.height() * 0.18));
}

// The tools' icons: pointer, pan, zoom, time synchronisation, statistics and measure.
TDrawing F_toolDrawing(E_symbol symbol)
{
    switch (symbol)
    {
    case E_symbol::selectTool:
        return [](QPainter& painter)
        {
            const QPointF pointer[] = {{0.28, 0.08}, {0.28, 0.84}, {0.45, 0.68}, {0.57, 0.94},
                                       {0.69, 0.88}, {0.57, 0.63}, {0.80, 0.62}};
            painter.setPen(F_pen(c_ink));
            painter.setBrush(c_paper);
            painter.drawPolygon(pointer, 7);
        };
    case E_symbol::panTool:
        return [](QPainter& painter)
        {
            painter.setPen(F_pen(c_ink, 1.4));
            P_doubleArrow(painter, {0.08, 0.5}, {0.92, 0.5});
            P_doubleArrow(painter, {0.5, 0.08}, {0.5, 0.92});
        };
    case E_symbol::zoomTool:
        return [](QPainter& painter) { P_magnifier(painter, {0.42, 0.42}, 0.28, 0); };
    case E_symbol::timeSynchronizationTool:
        return [](QPainter& painter)
        {
            painter.setPen(F_pen(c_ink, 1.4));
            painter.setBrush(c_paper);
            painter.drawEllipse(QPointF(0.5, 0.42), 0.32, 0.32);
            painter.drawLine(QPointF(0.5, 0.42), QPointF(0.5, 0.2));
            painter.drawLine(QPointF(0.5, 0.42), QPointF(0.66, 0.5));
            painter.setPen(F_pen(c_accent, 1.4));
            P_doubleArrow(painter, {0.1, 0.9}, {0.9, 0.9});
        };
    case E_symbol::statisticsTool:
        return [](QPainter& painter)
        {
            painter.setPen(F_pen(c_ink));
            painter.setBrush(c_accent);
            // Since y points down, a bar starts at 0.9 minus its height to stand on the base line:
            // the third, 0.8 high, spans y 0.1 to 0.9.
            const qreal heights[] = {0.3, 0.62, 0.8, 0.45};
            for (int i = 0; i < 4; ++i)
                painter.drawRect(QRectF(0.12 + i * 0.2, 0.9 - heights[i], 0.16, heights[i]));
            painter.drawLine(QPointF(0.06, 0.9), QPointF(0.94, 0.9));
        };
    case E_symbol::measureTool:
        return [](QPainter& painter)
        {
            // With the origin moved to the centre, the rotation turns the ruler about its own
            // middle, and the coordinates below are symmetric around zero. The negative angle
            // raises the right end.
            painter.translate(0.5, 0.5);
            painter.rotate(-45);
            painter.setPen(F_pen(c_ink));
            painter.setBrush(QColor(0xF2, 0xD0, 0x6B));
            painter.drawRect(QRectF(-0.46, -0.14, 0.92, 0.28));
            // Seven ticks split the 0.92 length into eight steps of 0.115, so the fourth falls at
            // x 0. Even ticks are 0.18 long and odd ones 0.10.
            for (int i = 1; i < 8; ++i)
            {
                const qreal x = -0.46 + i * 0.115;
                painter.drawLine(QPointF(x, -0.14), QPointF(x, i % 2 == 0 ? 0.04 : -0.04));
            }
        };
    default:
        return nullptr;
    }
}

// The zoom commands' icons: magnifiers and arrows along one axis.
TDrawing F_zoomDrawing(E_symbol symbol)
{
    switch (symbol)
    {
    case E_symbol::horizontalZoomIn:
    case E_symbol::horizontalZoomOut:
        // The symbol is captured by value because the callable is run after this function has
        // returned.
        return [symbol](QPainter& painter)
        {
            P_magnifier(painter, {0.4, 0.36}, 0.26, symbol == E_symbol::horizontalZoomIn ? 1 : -1);
            painter.setPen(F_pen(c_ink, 1.3));
            P_doubleArrow(painter, {0.06, 0.9}, {0.94, 0.9});
        };
    case E_symbol::verticalZoomIn:
    case E_symbol::verticalZoomOut:
        return [symbol](QPainter& painter)
        {
            P_magnifier(painter, {0.36, 0.4}, 0.26, symbol == E_symbol::verticalZoomIn ? 1 : -1);
            painter.setPen(F_pen(c_ink, 1.3));
            P_doubleArrow(painter, {0.9, 0.06}, {0.9, 0.94});
        };
    case E_symbol::horizontalViewAll:
        return [](QPainter& painter)
        {
            painter.setPen(F_pen(c_ink, 1.5));
            painter.drawLine(QPointF(0.08, 0.2), QPointF(0.08, 0.8));
            painter.drawLine(QPointF(0.92, 0.2), QPointF(0.92, 0.8));
            painter.setPen(F_pen(c_accent, 1.4));
            // The arrow stops at 0.16 and 0.84, short of the limit bars at 0.08 and 0.92, so that
            // its heads stay clear of them.
            P_doubleArrow(painter, {0.16, 0.5}, {0.84, 0.5});
        };
    case E_symbol::verticalViewAll:
        return [](QPainter& painter)
        {
            painter.setPen(F_pen(c_ink, 1.5));
            painter.drawLine(QPointF(0.2, 0.08), QPointF(0.8, 0.08));
            painter.drawLine(QPointF(0.2, 0.92), QPointF(0.8, 0.92));
            painter.setPen(F_pen(c_accent, 1.4));
            P_doubleArrow(painter, {0.5, 0.16}, {0.5, 0.84});
        };
    default:
        return nullptr;
    }
}

// The views' icons: a time plot and a plan.
TDrawing F_viewDrawing(E_symbol symbol)
{
    switch (symbol)
    {
    case E_symbol::timePlot:
        return [](QPainter& painter)
        {
            painter.setPen(F_pen(c_ink));
            painter.setBrush(c_paper);
            painter.drawRect(QRectF(0.06, 0.1, 0.88, 0.8));
            QPainterPath wave;
            wave.moveTo(0.12, 0.6);
            wave.cubicTo(0.3, 0.1, 0.45, 0.1, 0.55, 0.5);
            wave.cubicTo(0.65, 0.85, 0.8, 0.8, 0.9, 0.35);
            painter.setPen(F_pen(c_accent, 1.5));
            // drawPath also fills with the current brush; without this the paper brush would fill
            // the area between the curve and its chord.
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(wave);
        };
    case E_symbol::planView:
        return [](QPainter& painter)
        {
            painter.setPen(F_pen(c_ink));
            painter.setBrush(QColor(0xE4, 0xF0, 0xDC));
            painter.drawRect(QRectF(0.06, 0.1, 0.88, 0.8));
            painter.setPen(F_pen(QColor(0xB0, 0xB8, 0xC0), 0.8));
            for (qreal x : {0.35, 0.65})
                painter.drawLine(QPointF(x, 0.1), QPointF(x, 0.9));
            painter.drawLine(QPointF(0.06, 0.5), QPointF(0.94, 0.5));
            const QPointF track[] = {{0.14, 0.8}, {0.3, 0.55}, {0.52, 0.62}, {0.7, 0.3}, {0.86, 0.22}};
            painter.setPen(F_pen(c_accent, 1.6));
            painter.drawPolyline(track, 5);
            // The dot is centred on the last point of the track and painted after it, so it covers
            // the line's end.
            painter.setBrush(QColor(0xC0, 0x30, 0x30));
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(QPointF(0.86, 0.22), 0.08, 0.08);
        };
    default:
        return nullptr;
    }
}

// The window commands' icons: panes and window arrangements.
TDrawing F_windowDrawing(E_symbol symbol)
{
    switch (symbol)
    {
    case E_symbol::leftPane:
    case E_symbol::bottomPane:
        return [symbol](QPainter& painter)
        {
            const QRectF frame(0.06, 0.1, 0.88, 0.8);
            P_window(painter, frame);
            painter.setBrush(c_shade);
            painter.setPen(F_pen(c_ink));
            // The lower edge of the strip P_window painted: 0.1 + 0.8 * 0.18 = 0.244. The left
            // pane starts there, whereas the bottom pane is measured up from the frame's lower
            // edge.
            const qreal top = frame.top() + frame.height() * 0.18;
            if (symbol == E_symbol::leftPane)
                painter.drawRect(QRectF(frame.left(), top, frame.width() * 0.36, frame.bottom() - top));
            else
                painter.drawRect(QRectF(frame.left(), frame.bottom() - 0.26, frame.width(), 0.26));
        };
    case E_symbol::cascadeWindows:
        return [](QPainter& painter)
        {
            // Painted from the top left down, so each window overlaps the one before; the last
            // reaches x 0.94 and y 0.88.
            for (int i = 0; i < 3; ++i)
                P_window(painter, QRectF(0.06 + i * 0.14, 0.08 + i * 0.14, 0.6, 0.52));
        };
    case E_symbol::tileWindows:
        return [](QPainter& painter)
        {
            // Steps of 0.46 across and 0.44 down exceed the window size of 0.42 by 0.4 by 0.04,
            // which is the gap between tiles.
            for (int row = 0; row < 2; ++row)
                for (int column = 0; column < 2; ++column)
                    P_window(painter, QRectF(0.06 + column * 0.46, 0.08 + row * 0.44, 0.42, 0.4));
        };
    default:
        return nullptr;
    }
}

// Each symbol by the family that draws it.
// The processing run's commands: in colour, so that an enabled Start does not read as disabled
// beside a disabled Stop (the disabled form is greyed from it).
TDrawing F_runDrawing(E_symbol symbol)
{
    if (symbol == E_symbol::startProcessing)
        return [](QPainter& painter)
        {
            painter.setPen(F_pen(QColor(0x1E, 0x6E, 0x2E)));
            painter.setBrush(QColor(0x3C, 0xB0, 0x4A));
            const QPointF triangle[] = {{0.22, 0.12}, {0.86, 0.5}, {0.22, 0.88}};
            painter.drawPolygon(triangle, 3);
        };
    // Any symbol other than startProcessing ends here; F_drawing passes only the two run commands.
    return [](QPainter& painter)
    {
        painter.setPen(F_pen(QColor(0x8C, 0x1E, 0x1E)));
        painter.setBrush(QColor(0xD0, 0x3C, 0x3C));
        painter.drawRoundedRect(QRectF(0.18, 0.18, 0.64, 0.64), 0.08, 0.08);
    };
}

// A symbol must be routed to a family whose own switch handles it: the others answer an empty
// callable, which F_drawnIcon would call. A new symbol therefore needs a case both here and in its
// family.
TDrawing F_drawing(E_symbol symbol)
{
    switch (symbol)
    {
    case E_symbol::startProcessing:
    case E_symbol::stopProcessing:
        return F_runDrawing(symbol);
    case E_symbol::selectTool:
    case E_symbol::panTool:
    case E_symbol::zoomTool:
    case E_symbol::timeSynchronizationTool:
    case E_symbol::statisticsTool:
    case E_symbol::measureTool:
        return F_toolDrawing(symbol);
    case E_symbol::horizontalZoomIn:
    case E_symbol::horizontalZoomOut:
    case E_symbol::verticalZoomIn:
    case E_symbol::verticalZoomOut:
    case E_symbol::horizontalViewAll:
    case E_symbol::verticalViewAll:
        return F_zoomDrawing(symbol);
    case E_symbol::timePlot:
    case E_symbol::planView:
        return F_viewDrawing(symbol);
    case E_symbol::leftPane:
    case E_symbol::bottomPane:
    case E_symbol::cascadeWindows:
    case E_symbol::tileWindows:
        return F_windowDrawing(symbol);
    }
    // A value without a case gets a drawing that paints nothing, so the result is a transparent
    // icon rather than an exception.
    return [](QPainter&) {};
}
} // namespace

// To be run before F_getThemeIcon is relied on, as it sets where themes are searched and which one
// fills the gaps.
void P_setUpIconTheme()
{
    // The desktop's data folders hold the themes; a platform without a desktop theme of its own (the
    // offscreen one) names none of them.
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
    {
        const QString icons = data + QStringLiteral("/icons");
        // Folders already listed are skipped, so a second call adds no duplicates, and those that
        // do not exist are left out. New ones go at the end, behind the existing paths.
        if (!paths.contains(icons) && QDir(icons).exists())
            paths << icons;
    }
    // This replaces the whole list, which is why it was built from the current paths, Qt's own
    // entries included.
    QIcon::setThemeSearchPaths(paths);
    QIcon::setFallbackThemeName(QString::fromLatin1(c_fallbackIconTheme));
    // Without a desktop (a bare X server, the offscreen platform) there is no theme of the desktop's.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QStringLiteral("hicolor"))
        QIcon::setThemeName(QString::fromLatin1(c_fallbackIconTheme));
}

QIcon F_getThemeIcon(const QString& name)
{
    // A name found in neither the current theme nor its fallbacks gives a null icon.
    return QIcon::fromTheme(name);
}

// Nothing is cached: each call paints the pixmaps again, so a caller that needs the icon often
// should keep it.
QIcon F_getSymbolIcon(E_symbol symbol)
{
    return F_drawnIcon(F_drawing(symbol));
}

// Styles 1 to 5 show a marker on a line; any other value shows the line alone.
QIcon F_getMarkerIcon(int style)
{
    return F_drawnIcon(
        [style](QPainter& painter)
        {
            // The curve through the marker, then the marker as a plot draws it, at the icon's scale.
            painter.setPen(F_pen(c_accent, 1.4));
            painter.drawLine(QPointF(0.04, 0.5), QPointF(0.96, 0.5));
            // Checked before the cast below, which turns the one-based style into a zero-based
            // kind: style 1 becomes 0 and style 5 becomes 4.
            if (style < 1 || style > 5)
                return;
            Tools_Plot2D::CPlot2DMarker marker(static_cast<Tools_Plot2D::CPlot2DMarker::E_kind>(style - 1),
                                               0.56f);
            // The size and the pen width are in unit-square lengths, as the painter is already
            // scaled: 0.09 is about 1.4 pixels at side 16.
            marker.P_setPen(std::make_unique<Tools_Plot2D::CPlot2DPen>(0xFF2E3440u, Qt::SolidLine, 0.09f));
            marker.P_setBrush(std::make_unique<Tools_Plot2D::CPlot2DSolidBrush>(0xFFFFFFFFu));
            marker.P_drawMarker(painter, QPointF(0.5, 0.5));
        });
}
} // namespace Tools_Application
