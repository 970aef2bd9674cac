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
constexpr QRgb c_cutOut = 0xFFFF00FF;
constexpr int c_cornerRadius = 18;

// A figure of eight around the centre, as the sample survey sails it.
QPointF F_trackPoint(double t)
{
    return {335.0 + 112.0 * std::sin(t), 200.0 + 36.0 * std::sin(2.0 * t)};
}
} // namespace

QImage F_makeSplashPicture()
{
    QImage picture(c_width, c_height, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, true);

    QLinearGradient sea(0, 0, 0, c_bandTop);
    sea.setColorAt(0.0, QColor(13, 43, 78));
    sea.setColorAt(1.0, QColor(23, 96, 138));
    painter.fillRect(QRect(0, 0, c_width, c_bandTop), sea);
    painter.fillRect(QRect(0, c_bandTop, c_width, c_height - c_bandTop), QColor(243, 246, 249));
    painter.fillRect(QRect(0, c_bandTop - 3, c_width, 3), QColor(42, 166, 200));

    // Meridians and parallels.
    painter.setPen(QPen(QColor(255, 255, 255, 28), 1));
    for (int x = 20; x < c_width; x += 40)
        painter.drawLine(x, 0, x, c_bandTop - 4);
    for (int y = 20; y < c_bandTop - 4; y += 40)
        painter.drawLine(0, y, c_width, y);

    // The track, with its fixes but for an outage, and the vehicle on it.
    QPainterPath track;
    constexpr int steps = 240;
    for (int i = 0; i <= steps; ++i)
    {
        const QPointF point = F_trackPoint(2.0 * std::numbers::pi * i / steps);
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
        if (i >= 30 && i < 36)
            continue;
        painter.drawEllipse(F_trackPoint(2.0 * std::numbers::pi * i / 48), 2.0, 2.0);
    }
    const double at = 2.0 * std::numbers::pi * 0.18;
    const QPointF vehicle = F_trackPoint(at);
    const QPointF ahead = F_trackPoint(at + 0.01);
    painter.save();
    painter.translate(vehicle);
    painter.rotate(std::atan2(ahead.y() - vehicle.y(), ahead.x() - vehicle.x()) * 180.0 / std::numbers::pi);
    painter.setBrush(QColor(255, 196, 61));
    painter.drawPolygon(QPolygonF({QPointF(9, 0), QPointF(-6, -6), QPointF(-3, 0), QPointF(-6, 6)}));
    painter.restore();

    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(38);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QPointF(30, 96), QStringLiteral("CORMAL INS"));
    QFont subtitle(QStringLiteral("DejaVu Sans"));
    subtitle.setPixelSize(15);
    painter.setFont(subtitle);
    painter.setPen(QColor(188, 215, 234));
    painter.drawText(QPointF(32, 124), QStringLiteral("Inertial navigation post-processing"));
    QFont maker(QStringLiteral("DejaVu Sans"));
    maker.setPixelSize(12);
    painter.setFont(maker);
    painter.drawText(QPointF(32, c_bandTop - 18), QStringLiteral("Morvane"));
    painter.end();

    // Rounded corners: every pixel whose centre lies outside the corner's arc is magenta, exactly,
    // so that the window leaves it out.
    for (int y = 0; y < c_cornerRadius; ++y)
    {
        for (int x = 0; x < c_cornerRadius; ++x)
        {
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
} // namespace Application_CormalIns
