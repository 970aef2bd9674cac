/*
 * Paints the start-up picture and the About banner in memory, with no image file. Both go through
 * the same two helpers, first the chart and then the title, with different sizes and positions.
 * The order of painting matters: the chart fills its whole rectangle, so strip, title and cut
 * corners have to come after it.
 */
#include "gui/app/splash_picture.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <numbers>

namespace Application_CormalIns
{
namespace
{
constexpr int c_width = 480;
constexpr int c_height = 360;
// Where the light band of the version and copyright lines begins.
constexpr int c_bandTop = 280;
// Fully opaque, which matches the RGB32 image, where the alpha byte is 0xFF.
constexpr QRgb c_cutOut = 0xFFFF00FF;
constexpr int c_cornerRadius = 18;

// The sea over the rectangle, with its meridians and parallels and the sample survey's figure of
// eight around the centre (half widths in x and y), its fixes but for an outage and the vehicle.
void P_paintChart(QPainter& painter, const QRect& sea, const QPointF& centre, const QSizeF& size)
{
    QLinearGradient gradient(0, sea.top(), 0, sea.bottom());
    gradient.setColorAt(0.0, QColor(13, 43, 78));
    gradient.setColorAt(1.0, QColor(23, 96, 138));
    painter.fillRect(sea, gradient);
    painter.setPen(QPen(QColor(255, 255, 255, 28), 1));
    // bottom() is the last row inside the rectangle, 279 for the start-up picture, so the
    // meridians end at 275. That keeps them clear of the 3 pixel strip painted over rows 277 to
    // 279.
    for (int x = sea.left() + 20; x < sea.right(); x += 40)
        painter.drawLine(x, sea.top(), x, sea.bottom() - 4);
    for (int y = sea.top() + 20; y < sea.bottom() - 4; y += 40)
        painter.drawLine(sea.left(), y, sea.right(), y);

    // One turn of t makes the eight: x swings once while y swings twice. At t = 0 and t = pi both
    // sines are 0, so the track crosses itself at the centre.
    const auto trackPoint = [&](double t) {
        return QPointF(centre.x() + size.width() * std::sin(t),
                       centre.y() + size.height() * std::sin(2.0 * t));
    };
    QPainterPath track;
    constexpr int steps = 240;
    // The bound is inclusive: point 240 falls on point 0 and closes the curve.
    for (int i = 0; i <= steps; ++i)
    {
        const QPointF point = trackPoint(2.0 * std::numbers::pi * i / steps);
        if (i == 0)
            track.moveTo(point);
        else
            track.lineTo(point);
    }
    painter.setPen(QPen(QColor(90, 209, 230), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(track);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 220));
    for (int i = 0; i < 48; ++i)
    {
        // The outage: dots 30 to 35 are left out, so 42 of the 48 fixes appear, with the gap in
        // the lower left loop.
        if (i >= 30 && i < 36)
            continue;
        painter.drawEllipse(trackPoint(2.0 * std::numbers::pi * i / 48), 2.0, 2.0);
    }
    const double at = 2.0 * std::numbers::pi * 0.18;
    const QPointF vehicle = trackPoint(at);
    // A point slightly further along the track gives the direction of travel. Both y and
    // QPainter's positive rotation go clockwise on the screen, so the angle needs no change of
    // sign.
    const QPointF ahead = trackPoint(at + 0.01);
    // Without save and restore, the shift and rotation would also apply to the title painted next.
    painter.save();
    painter.translate(vehicle);
    painter.rotate(std::atan2(ahead.y() - vehicle.y(), ahead.x() - vehicle.x()) * 180.0 / std::numbers::pi);
    painter.setBrush(QColor(255, 196, 61));
    painter.drawPolygon(QPolygonF({QPointF(9, 0), QPointF(-6, -6), QPointF(-3, 0), QPointF(-6, 6)}));
    painter.restore();
}

// The product's name and what it does, from the baseline of the name.
void P_paintTitle(QPainter& painter, const QPointF& baseline, int namePixels, int subtitlePixels)
{
    // Sizes are in pixels, not points, so the text fits the fixed picture at any screen
    // resolution.
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(namePixels);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(baseline, QStringLiteral("CORMAL INS"));
    QFont subtitle(QStringLiteral("DejaVu Sans"));
    subtitle.setPixelSize(subtitlePixels);
    painter.setFont(subtitle);
    painter.setPen(QColor(188, 215, 234));
    painter.drawText(baseline + QPointF(2, namePixels * 0.74),
                     QStringLiteral("Inertial navigation post-processing"));
}
} // namespace

QImage F_makeSplashPicture()
{
    // A new QImage has undefined pixels. The band fills rows 280 to 359 and the chart rows 0 to
    // 279, so none is left over.
    QImage picture(c_width, c_height, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(QRect(0, c_bandTop, c_width, c_height - c_bandTop), QColor(243, 246, 249));
    P_paintChart(painter, QRect(0, 0, c_width, c_bandTop), QPointF(335.0, 200.0), QSizeF(112.0, 36.0));
    painter.fillRect(QRect(0, c_bandTop - 3, c_width, 3), QColor(42, 166, 200));
    P_paintTitle(painter, QPointF(30, 96), 38, 15);
    QFont maker(QStringLiteral("DejaVu Sans"));
    maker.setPixelSize(12);
    painter.setFont(maker);
    painter.drawText(QPointF(32, c_bandTop - 18), QStringLiteral("Morvane"));
    // The corners are set after painting has ended, so no smoothed edge blends into the magenta.
    painter.end();

    // Rounded corners: every pixel whose centre lies outside the corner's arc is magenta, exactly,
    // so that the window leaves it out.
    for (int y = 0; y < c_cornerRadius; ++y)
    {
        for (int x = 0; x < c_cornerRadius; ++x)
        {
            // With radius 18, pixel (5, 5) lies 17.7 from the arc's centre and stays, while (4, 5)
            // lies 18.4 away and is cut.
            if (std::hypot(x + 0.5 - c_cornerRadius, y + 0.5 - c_cornerRadius) <= c_cornerRadius)
                continue;
            picture.setPixel(x, y, c_cutOut);
            picture.setPixel(c_width - 1 - x, y, c_cutOut);
            picture.setPixel(x, c_height - 1 - y, c_cutOut);
            picture.setPixel(c_width - 1 - x, c_height - 1 - y, c_cutOut);
        }
    }
    return picture;
}

QImage F_makeAboutPicture()
{
    constexpr int width = 380;
    constexpr int height = 96;
    QImage picture(width, height, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    P_paintChart(painter, QRect(0, 0, width, height), QPointF(292.0, 50.0), QSizeF(64.0, 22.0));
    painter.fillRect(QRect(0, height - 3, width, 3), QColor(42, 166, 200));
    P_paintTitle(painter, QPointF(16, 46), 28, 11);
    return picture;
}
} // namespace Application_CormalIns
