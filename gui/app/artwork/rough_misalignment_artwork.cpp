// Draws the pictures of the rough-misalignment chooser into a folder as PNG files named by their
// resource id: the vehicle backgrounds (661, 662, 663, 664, 669) and, for each INS model set, the
// housing in each of the 24 orientations (first picture + orientation) with the IMU's axes X1, X2, X3.
// Run by the build; the pictures are compiled into the program as resources.
//
// Frames: the vehicle's XV1 points to its front, XV2 to its left, XV3 up. The housing's X1 points out
// of its front side, X2 out of its left side, X3 out of its top side. In the housings whose logo is on
// the top side, the connector is on the back side; in the others the logo is on the front side and
// the connector on the top side.
#include "gui/app/view_processing/qor_rough_misalignment_tables.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace
{
// Size of every picture in pixels; the corner panel, the gradient and c_centre are derived from
// it.
constexpr int c_width = 380;
constexpr int c_height = 330;

// Serves both frames: x, y, z are amounts along XV1, XV2, XV3 or, for a housing, along X1, X2, X3.
// The zero defaults let F_centre start its sum from a plain SVec.
struct SVec
{
    double x = 0, y = 0, z = 0;
};
SVec operator+(SVec a, SVec b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
SVec operator-(SVec a, SVec b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
SVec operator*(SVec a, double k)
{
    return {a.x * k, a.y * k, a.z * k};
}
double F_dot(SVec a, SVec b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Right-handed: (1, 0, 0) x (0, 1, 0) = (0, 0, 1), so front x left is up, which agrees with both
// frames.
SVec F_cross(SVec a, SVec b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// The vector must not be zero: it has no direction, and the division would yield NaN components.
SVec F_unit(SVec a)
{
    return a * (1.0 / std::sqrt(F_dot(a, a)));
}

// The viewer looks from the front right, above the vehicle: its front points to the right.
const SVec c_toViewer = F_unit({0.3, -0.8, 0.5});
// The line of sight crossed with up, about (0.94, 0.35, 0): the front goes mostly to the right,
// and the left side also goes a little to the right. These constants are initialised in the order
// they are written, so c_toViewer has to stay above.
const SVec c_screenRight = F_unit(F_cross(c_toViewer * -1.0, {0, 0, 1}));
// Already of length 1, being the cross product of two perpendicular unit vectors.
const SVec c_screenUp = F_cross(c_screenRight, c_toViewer * -1.0);
// Points from the scene towards the light, as F_shade expects.
const SVec c_light = F_unit({0.4, -0.3, 0.9});

// A parallel projection: scale is the number of pixels per unit at any depth, and the vehicle
// frame's origin lands on centre.
struct SView
{
    QPointF centre;
    double scale;
    QPointF F_project(SVec p) const
    {
        // The minus turns up into Qt's downward y. At scale 30 the point (1, 0, 0) lands about 28
        // pixels right of the centre and 5 below it.
        return {centre.x() + scale * F_dot(p, c_screenRight), centre.y() - scale * F_dot(p, c_screenUp)};
    }
};

// A flat convex polygon, its points in order around the outline, with the outward unit normal that
// F_solid computes.
struct SFace
{
    std::vector<SVec> points;
    SVec normal;
};
using TSolid = std::vector<SFace>;

// The mean of the points, which must not be empty, as the sum is divided by their number.
SVec F_centre(const std::vector<SVec>& points)
{
    SVec sum;
    for (const SVec& p : points)
        sum = sum + p;
    return sum * (1.0 / static_cast<double>(points.size()));
}

// Faces of a convex solid, their normals turned outward from the solid's centre.
TSolid F_solid(std::vector<std::vector<SVec>> faces)
{
    // A corner shared by several faces is counted several times. The mean still lies inside a
    // convex solid, which is all the test on the normals needs.
    std::vector<SVec> all;
    for (const auto& face : faces)
        all.insert(all.end(), face.begin(), face.end());
    const SVec centre = F_centre(all);
    TSolid solid;
    for (auto& face : faces)
    {
        // The first three points of a face must not lie on one line, or there is no normal to
        // compute.
        SVec normal = F_unit(F_cross(face[1] - face[0], face[2] - face[0]));
        // Makes the winding of a face irrelevant. The lower ring of F_box, for instance, gives a
        // normal pointing up; its centre is below the solid's centre, so the normal is turned
        // down.
        if (F_dot(normal, F_centre(face) - centre) < 0)
            normal = normal * -1.0;
        // The points are moved away only here, after the normal and the face's centre have been
        // taken from them.
        solid.push_back({std::move(face), normal});
    }
    return solid;
}

// A solid between rings of points (each ring convex, all with as many points), closed at both ends.
TSolid F_loft(const std::vector<std::vector<SVec>>& rings)
{
    // The two end rings become faces themselves. Between neighbouring rings, point i is joined to
    // point i, so all rings must start at the same place and run the same way round. Seven rings
    // of 16 points give 2 + 6 * 16 = 98 faces.
    std::vector<std::vector<SVec>> faces{rings.front(), rings.back()};
    for (std::size_t r = 0; r + 1 < rings.size(); ++r)
    {
        const std::size_t n = rings[r].size();
        for (std::size_t i = 0; i < n; ++i)
        {
            // Wraps round to close the ring: with four points, i = 3 is joined to j = 0.
            const std::size_t j = (i + 1) % n;
            faces.push_back({rings[r][i], rings[r][j], rings[r + 1][j], rings[r + 1][i]});
        }
    }
    return F_solid(std::move(faces));
}

// A box from its centre and its half sizes along the vehicle axes.
TSolid F_box(SVec centre, SVec half)
{
    auto ring = [&](double z)
    {
        return std::vector<SVec>{centre + SVec{half.x, half.y, z}, centre + SVec{-half.x, half.y, z},
                                 centre + SVec{-half.x, -half.y, z}, centre + SVec{half.x, -half.y, z}};
    };
    return F_loft({ring(-half.z), ring(half.z)});
}

// A ring of n points around an axis (the unit vectors a and b span its plane).
std::vector<SVec> F_ring(SVec centre, SVec a, SVec b, double ra, double rb, int n)
{
    std::vector<SVec> ring;
    for (int i = 0; i < n; ++i)
    {
        // The first point is not repeated at the end, since F_loft closes the ring itself. Four
        // points would stand at 0, 90, 180 and 270 degrees.
        const double angle = 2.0 * M_PI * i / n;
        ring.push_back(centre + a * (ra * std::cos(angle)) + b * (rb * std::sin(angle)));
    }
    return ring;
}

// A body of revolution along XV1: (position, radius) pairs from the back to the front.
TSolid F_bodyAlongX(const std::vector<std::pair<double, double>>& profile, double zScale = 1.0)
{
    std::vector<std::vector<SVec>> rings;
    // The lower limit of 0.01 keeps a radius of 0 from shrinking the ring to a single point, whose
    // end face would have no normal. A zScale other than 1 makes the section an ellipse.
    for (const auto& [x, r] : profile)
        rings.push_back(
            F_ring({x, 0, 0}, {0, 1, 0}, {0, 0, 1}, std::max(r, 0.01), std::max(r, 0.01) * zScale, 16));
    return F_loft(rings);
}

// A wheel: a disc with its axis along XV2.
TSolid F_wheel(SVec centre, double radius, double width)
{
    // Both rings use the same a and b, so that equal indices face each other across the width.
    return F_loft({F_ring(centre - SVec{0, width / 2, 0}, {1, 0, 0}, {0, 0, 1}, radius, radius, 14),
                   F_ring(centre + SVec{0, width / 2, 0}, {1, 0, 0}, {0, 0, 1}, radius, radius, 14)});
}

QColor F_shade(const QColor& colour, SVec normal)
{
    // A face turned away from the light keeps 0.55 of its colour and one facing it squarely gets
    // all of it. A horizontal top face has a dot product of about 0.87 and so gets about 0.94.
    const double light = 0.55 + 0.45 * std::max(0.0, F_dot(normal, c_light));
    return QColor::fromRgbF(static_cast<float>(colour.redF() * light),
                            static_cast<float>(colour.greenF() * light),
                            static_cast<float>(colour.blueF() * light), colour.alphaF());
}

QPolygonF F_polygon(const SView& view, const std::vector<SVec>& points)
{
    QPolygonF polygon;
    for (const SVec& p : points)
        polygon << view.F_project(p);
    return polygon;
}

// The faces turned to the viewer, shaded.
void P_drawSolid(QPainter& painter, const SView& view, const TSolid& solid, const QColor& colour)
{
    painter.setPen(QPen(colour.darker(170), 0.8));
    for (const SFace& face : solid)
    {
        // The faces left after this test cannot hide one another in a convex solid, so they need
        // no sorting. A face seen edge-on is dropped too, as it would project to a line.
        if (F_dot(face.normal, c_toViewer) <= 0)
            continue;
        painter.setBrush(F_shade(colour, face.normal));
        painter.drawPolygon(F_polygon(view, face.points));
    }
}

// One convex solid in one colour, the unit that P_drawParts sorts by depth.
struct SPart
{
    TSolid solid;
    QColor colour;
};

// The parts of a vehicle from the farthest to the nearest.
void P_drawParts(QPainter& painter, const SView& view, std::vector<SPart> parts)
{
    // How far the mean of a part's corners lies towards the viewer; a larger number is nearer.
    auto depth = [](const SPart& part)
    {
        std::vector<SVec> all;
        for (const SFace& face : part.solid)
            all.insert(all.end(), face.points.begin(), face.points.end());
        return F_dot(F_centre(all), c_toViewer);
    };
    // Whole parts are ordered, so nearer ones paint over farther ones. In the vessel the hull gets
    // about -0.09, the lower box -0.05 and the upper box 0.21, and they are painted in that order.
    // Parts of equal depth keep the order of the list.
    std::stable_sort(parts.begin(), parts.end(),
                     [&](const SPart& a, const SPart& b) { return depth(a) < depth(b); });
    for (const SPart& part : parts)
        P_drawSolid(painter, view, part.solid, part.colour);
}

// A flat surface (water, ground) under the vehicle.
void P_drawPlane(QPainter& painter, const SView& view, double z, double size, const QColor& colour)
{
    // The plane takes no part in the depth sort, so it has to be drawn before the parts that stand
    // on it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(
        F_polygon(view, {{size, size, z}, {-size, size, z}, {-size, -size, z}, {size, -size, z}}));
}

void P_drawArrow(QPainter& painter, QPointF from, QPointF to, const QColor& colour, double width)
{
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    // Nothing is drawn for an arrow without a length, which also protects the division that
    // follows.
    if (length < 1e-6)
        return;
    const QPointF u = d / length;
    const QPointF n(-u.y(), u.x());
    // A width of 3 gives a head of 13.6 pixels; on a short arrow the head takes at most 60 percent
    // of the length.
    const double head = std::min(3.2 * width + 4.0, length * 0.6);
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    // The line ends inside the head, so that its width and round cap do not blunt the tip.
    painter.drawLine(from, to - u * head * 0.8);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(QPolygonF{to, to - u * head + n * head * 0.45, to - u * head - n * head * 0.45});
}

// The vehicle's axes, small, in the bottom right corner.
void P_drawVehicleAxes(QPainter& painter)
{
    // The view's centre is where the three arrows start; its scale of 30 makes them at most 30
    // pixels long.
    const SView view{{c_width - 62.0, c_height - 46.0}, 30.0};
    const QColor grey(70, 70, 70);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 190));
    painter.drawRoundedRect(QRectF(c_width - 128.0, c_height - 96.0, 124, 92), 5, 5);
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    const std::array<std::pair<SVec, const char*>, 3> axes = {
        {{{1, 0, 0}, "XV1"}, {{0, 1, 0}, "XV2"}, {{0, 0, 1}, "XV3"}}};
    for (const auto& [axis, name] : axes)
    {
        const QPointF tip = view.F_project(axis);
        P_drawArrow(painter, view.centre, tip, grey, 1.5);
        const QPointF away = tip - view.centre;
        // Moves the label 9 pixels past the tip in the arrow's own direction. None of the three
        // axes points straight at the viewer, so the length divided by is not zero.
        const QPointF label = tip + away * (9.0 / std::hypot(away.x(), away.y()));
        painter.setPen(grey);
        painter.drawText(QRectF(label.x() - 14, label.y() - 7, 28, 14), Qt::AlignCenter,
                         QString::fromLatin1(name));
    }
    painter.setPen(grey);
    painter.drawText(QRectF(c_width - 130.0, c_height - 16.0, 126, 14), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Vehicle axes"));
}

// Covers the whole picture, so it has to come before anything else is painted.
void P_fillBackground(QPainter& painter, const QColor& top, const QColor& bottom)
{
    QLinearGradient gradient(0, 0, 0, c_height);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(QRect(0, 0, c_width, c_height), gradient);
}

// The projection centre for vehicles and housings alike: (190, 155), ten pixels above the middle
// of the picture.
const QPointF c_centre(c_width / 2.0, c_height / 2.0 - 10.0);

// Like the other vehicle pictures, painted strictly from back to front: background, then a surface
// if there is one, the parts, and the axes panel last. Depth is compared only among the parts, so
// the order of these steps decides what covers what.
void P_drawVessel(QPainter& painter)
{
    P_fillBackground(painter, QColor(214, 232, 246), QColor(120, 164, 200));
    const SView view{c_centre, 62.0};
    // The water lies at -0.25, between the hull's bottom at -0.7 and its deck at 0.1. As it is
    // painted first, the hull below the water line stays visible.
    P_drawPlane(painter, view, -0.25, 3.2, QColor(70, 120, 170, 150));
    // The hull's outline at height z, starting at the bow; k narrows it. With k = 1 the bow is at
    // 2.3 and the half width 0.75, with k = 0.45 they are 2.08 and about 0.34.
    auto deck = [](double z, double k)
    {
        return std::vector<SVec>{{2.3 * k + (1 - k) * 1.9, 0, z},
                                 {1.3, 0.75 * k, z},
                                 {-1.9, 0.75 * k, z},
                                 {-1.9, -0.75 * k, z},
                                 {1.3, -0.75 * k, z}};
    };
    P_drawParts(painter, view,
                {{F_loft({deck(-0.7, 0.45), deck(0.1, 1.0)}), QColor(190, 60, 50)},
                 {F_box({-0.9, 0, 0.45}, {0.6, 0.5, 0.35}), QColor(235, 235, 230)},
                 {F_box({-0.9, 0, 0.95}, {0.25, 0.2, 0.15}), QColor(220, 220, 215)}});
    P_drawVehicleAxes(painter);
}

void P_drawAuv(QPainter& painter)
{
    P_fillBackground(painter, QColor(96, 150, 190), QColor(20, 60, 100));
    const SView view{c_centre, 62.0};
    // The four fins each reach from 0.2 to 0.7 out from the axis. At their middle, x = -1.75, the
    // body's radius is about 0.27, so their inner edges sit inside it there.
    std::vector<SPart> parts{
        {F_bodyAlongX(
             {{-2.1, 0.05}, {-1.8, 0.25}, {-1.3, 0.42}, {1.2, 0.42}, {1.7, 0.35}, {2.0, 0.2}, {2.15, 0.02}}),
         QColor(240, 200, 40)},
        {F_box({-1.75, 0, 0.45}, {0.18, 0.02, 0.25}), QColor(60, 60, 60)},
        {F_box({-1.75, 0, -0.45}, {0.18, 0.02, 0.25}), QColor(60, 60, 60)},
        {F_box({-1.75, 0.45, 0}, {0.18, 0.25, 0.02}), QColor(60, 60, 60)},
        {F_box({-1.75, -0.45, 0}, {0.18, 0.25, 0.02}), QColor(60, 60, 60)}};
    P_drawParts(painter, view, std::move(parts));
    P_drawVehicleAxes(painter);
}

void P_drawLandVehicle(QPainter& painter)
{
    P_fillBackground(painter, QColor(225, 235, 245), QColor(200, 205, 195));
    const SView view{c_centre, 62.0};
    P_drawPlane(painter, view, -0.75, 3.0, QColor(150, 150, 140, 160));
    // Only the front edge depends on k: it moves from 0.9 at the bottom to 0.4 at the top and so
    // forms a sloping windscreen. The lower outline at 0.1 rests on the top of the body, -0.2 +
    // 0.3.
    auto cabin = [](double z, double k)
    {
        return std::vector<SVec>{
            {0.9 - 0.5 * k, 0.7, z}, {-1.3, 0.7, z}, {-1.3, -0.7, z}, {0.9 - 0.5 * k, -0.7, z}};
    };
    std::vector<SPart> parts{{F_box({0, 0, -0.2}, {1.9, 0.75, 0.3}), QColor(70, 110, 170)},
                             {F_loft({cabin(0.1, 0.0), cabin(0.75, 1.0)}), QColor(170, 200, 225)}};
    // The wheels span 0.61 to 0.83 sideways and so stand out from the body, whose side is at 0.75.
    // With a radius of 0.32 around -0.45 they end close to the ground at -0.75.
    for (const double x : {1.2, -1.2})
        for (const double y : {0.72, -0.72})
            parts.push_back({F_wheel({x, y, -0.45}, 0.32, 0.22), QColor(40, 40, 40)});
    P_drawParts(painter, view, std::move(parts));
    P_drawVehicleAxes(painter);
}

void P_drawAircraft(QPainter& painter)
{
    P_fillBackground(painter, QColor(150, 195, 240), QColor(230, 240, 250));
    const SView view{c_centre, 56.0};
    // The wing and the upright fin are lofts between two copies of one outline set 0.06 apart, the
    // wing's in height and the fin's sideways.
    std::vector<SPart> parts{
        {F_bodyAlongX({{-2.6, 0.08}, {-2.0, 0.25}, {-0.8, 0.4}, {1.6, 0.4}, {2.2, 0.3}, {2.55, 0.1}}),
         QColor(235, 235, 240)},
        {F_loft({{{0.5, 2.6, -0.12}, {-0.2, 2.6, -0.12}, {-0.6, -2.6, -0.12}, {0.5, -2.6, -0.12}},
                 {{0.5, 2.6, -0.06}, {-0.2, 2.6, -0.06}, {-0.6, -2.6, -0.06}, {0.5, -2.6, -0.06}}}),
         QColor(200, 205, 215)},
        {F_box({-2.2, 0, 0.05}, {0.25, 1.0, 0.03}), QColor(200, 205, 215)},
        {F_loft({{{-1.9, -0.03, 0.3}, {-2.6, -0.03, 0.3}, {-2.6, -0.03, 1.0}, {-2.3, -0.03, 1.0}},
                 {{-1.9, 0.03, 0.3}, {-2.6, 0.03, 0.3}, {-2.6, 0.03, 1.0}, {-2.3, 0.03, 1.0}}}),
         QColor(190, 60, 60)}};
    P_drawParts(painter, view, std::move(parts));
    P_drawVehicleAxes(painter);
}

void P_drawSubseaVehicle(QPainter& painter)
{
    P_fillBackground(painter, QColor(70, 130, 170), QColor(10, 40, 70));
    const SView view{c_centre, 62.0};
    // The two boxes meet at 0.2, the top of the lower one and the bottom of the upper one.
    std::vector<SPart> parts{{F_box({0, 0, -0.25}, {1.4, 0.85, 0.45}), QColor(120, 120, 125)},
                             {F_box({0, 0, 0.45}, {1.4, 0.85, 0.25}), QColor(245, 200, 30)}};
    // Four cylinders along XV1, each 0.6 long. Their radius of 0.15 around 0.95 reaches in to 0.8,
    // slightly into the sides of the boxes at 0.85.
    for (const double x : {1.1, -1.1})
        for (const double y : {0.95, -0.95})
            parts.push_back({F_loft({F_ring({x - 0.3, y, -0.2}, {0, 1, 0}, {0, 0, 1}, 0.15, 0.15, 12),
                                     F_ring({x + 0.3, y, -0.2}, {0, 1, 0}, {0, 0, 1}, 0.15, 0.15, 12)}),
                             QColor(50, 50, 55)});
    P_drawParts(painter, view, std::move(parts));
    P_drawVehicleAxes(painter);
}

// ---------------------------------------------------------------------------------------------------
// The sides the chooser offers, in its order: Upward, Downward, Right, Left, Front, Back.
const std::array<SVec, 6> c_sideDirections = {
    {{0, 0, 1}, {0, 0, -1}, {0, -1, 0}, {0, 1, 0}, {1, 0, 0}, {-1, 0, 0}}};
using Application_CormalIns::Rough_Misalignment::c_marineNames;
using Application_CormalIns::Rough_Misalignment::c_plainNames;
using Application_CormalIns::Rough_Misalignment::c_tableA;
using Application_CormalIns::Rough_Misalignment::c_tableB;
using Application_CormalIns::Rough_Misalignment::TTable;

// One housing model: its size and colour, where its logo and connector are, and which words its
// legend uses.
struct SModelSet
{
    // The id of orientation 0; the others follow in the order of the table.
    int firstPicture;
    bool logoOnTop; // else the logo is on the front side and the connector on the top side
    bool marineNames;
    SVec half; // half sizes along X1, X2, X3
    QColor colour;
};
// The first pictures are 24 apart, one id for each orientation, so that no set overwrites
// another's files: 2000 to 2023, then 2024 to 2047, and so on.
const std::array<SModelSet, 7> c_modelSets = {{
    {2000, true, false, {0.55, 0.45, 0.4}, QColor(90, 95, 105)},
    {2024, true, true, {0.6, 0.5, 0.45}, QColor(70, 100, 150)},
    {2048, true, false, {0.5, 0.42, 0.32}, QColor(60, 60, 65)},
    {2072, true, true, {0.55, 0.5, 0.55}, QColor(80, 85, 90)},
    {2096, true, true, {0.65, 0.5, 0.32}, QColor(170, 175, 185)},
    {2120, false, true, {0.45, 0.45, 0.7}, QColor(175, 160, 130)},
    {2144, false, true, {0.4, 0.4, 0.6}, QColor(150, 150, 160)},
}};

// Three perpendicular unit vectors forming a right-handed frame.
struct SOrientation
{
    SVec x1, x2, x3; // the housing's axes in the vehicle frame
};

// logo and connector are positions in c_sideDirections, 0 to 5, and must name perpendicular sides,
// or the cross product for X2 is not a unit vector. Logo Upward (0) with connector Back (5) gives
// X3 = (0, 0, 1), X1 = (1, 0, 0) and X2 = (0, 1, 0): the housing is aligned with the vehicle.
SOrientation F_orientation(const SModelSet& set, int logo, int connector)
{
    const SVec logoDirection = c_sideDirections[static_cast<std::size_t>(logo)];
    const SVec connectorDirection = c_sideDirections[static_cast<std::size_t>(connector)];
    SOrientation o;
    if (set.logoOnTop)
    {
        o.x3 = logoDirection;
        // The connector is on the back here, opposite to X1, hence the change of sign.
        o.x1 = connectorDirection * -1.0;
    }
    else
    {
        o.x1 = logoDirection;
        o.x3 = connectorDirection;
    }
    o.x2 = F_cross(o.x3, o.x1);
    return o;
}

// The side the chooser names for a direction of the vehicle frame.
int F_sideOf(SVec direction)
{
    // For directions along the vehicle axes the dot product is 1, 0 or -1, so 0.5 picks the one
    // side that matches. The legend uses the answer as an index and therefore passes only a
    // housing's axes.
    for (std::size_t side = 0; side < c_sideDirections.size(); ++side)
        if (F_dot(direction, c_sideDirections[side]) > 0.5)
            return static_cast<int>(side);
    return -1;
}

// The normal is not of unit length: it is as long as the half size, so it is also the face's
// centre. The corners are normal ± u ± v.
struct SHousingFace
{
    SVec normal, u, v; // in housing coordinates: outward normal and the two in-plane half axes
    enum
    {
        E_plain,
        E_logo,
        E_connector
    } mark = E_plain;
};

void P_drawLogo(QPainter& painter, const QColor& colour)
{
    // In face coordinates: the face spans -1..1 both ways.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 225));
    painter.drawRoundedRect(QRectF(-0.85, -0.42, 1.7, 0.84), 0.12, 0.12);
    painter.setBrush(colour.darker(130));
    painter.drawPolygon(QPolygonF{{-0.75, 0.24}, {-0.6, -0.26}, {-0.45, 0.24}});
    QFont font = painter.font();
    // A pixel size is a whole number, so letters 0.46 units high cannot be asked for directly. The
    // text is laid out a hundred times larger and scaled by 0.01; its box then runs from -0.42 to
    // 0.82, right of the triangle.
    font.setPixelSize(46);
    font.setBold(true);
    painter.setFont(font);
    painter.save();
    painter.scale(0.01, 0.01);
    painter.setPen(QColor(30, 30, 30));
    painter.drawText(QRectF(-42, -40, 124, 80), Qt::AlignCenter, QStringLiteral("LOGO"));
    painter.restore();
}

void P_drawConnector(QPainter& painter)
{
    // The pen's width is in face units as well and grows with the transform set by P_drawHousing.
    painter.setPen(QPen(QColor(30, 30, 30), 0.04));
    painter.setBrush(QColor(200, 170, 60));
    painter.drawEllipse(QPointF(0, 0), 0.42, 0.42);
    painter.setBrush(QColor(40, 40, 40));
    painter.drawEllipse(QPointF(0, 0), 0.3, 0.3);
    painter.setBrush(QColor(220, 200, 120));
    painter.setPen(Qt::NoPen);
    // Six pins, 60 degrees apart; they reach out to 0.17 + 0.045 = 0.215 and so stay within the
    // dark disc of 0.3.
    for (int i = 0; i < 6; ++i)
    {
        const double angle = 2.0 * M_PI * i / 6;
        painter.drawEllipse(QPointF(0.17 * std::cos(angle), 0.17 * std::sin(angle)), 0.045, 0.045);
    }
}

// A fraction of the face's half axis u, used for both the cable and the connector so that the two
// stay together.
constexpr double c_connectorOffset = 0.5;

// Nothing is depth-tested here: what points away is painted first, then the slightly transparent
// faces, then what points to the viewer, and last the axis names and the legend. Changing this
// order changes what hides what.
void P_drawHousing(QPainter& painter, const SModelSet& set, int logo, int connector)
{
    const SOrientation o = F_orientation(set, logo, connector);
    const SView view{c_centre, 78.0};
    // Takes housing coordinates into the vehicle frame. With logo Upward and connector Left, X1 is
    // (0, -1, 0), so the front face's centre (0.55, 0, 0) becomes (0, -0.55, 0).
    auto world = [&](SVec h) { return o.x1 * h.x + o.x2 * h.y + o.x3 * h.z; };
    const SVec& half = set.half;

    // Each face with u x v along its outward normal, so that its marks read unmirrored from outside.
    std::vector<SHousingFace> faces = {
        {{half.x, 0, 0}, {0, half.y, 0}, {0, 0, half.z}},  {{-half.x, 0, 0}, {0, -half.y, 0}, {0, 0, half.z}},
        {{0, half.y, 0}, {-half.x, 0, 0}, {0, 0, half.z}}, {{0, -half.y, 0}, {half.x, 0, 0}, {0, 0, half.z}},
        {{0, 0, half.z}, {half.x, 0, 0}, {0, half.y, 0}},  {{0, 0, -half.z}, {half.x, 0, 0}, {0, -half.y, 0}},
    };
    if (set.logoOnTop)
    {
        // The numbers are positions in the list above: 0 front, 1 back, 4 top. A reordered list
        // would put the marks on the wrong faces.
        faces[4].mark = SHousingFace::E_logo;
        faces[1].mark = SHousingFace::E_connector;
    }
    else
    {
        faces[0].mark = SHousingFace::E_logo;
        faces[4].mark = SHousingFace::E_connector;
    }

    // The connector's cable, out of its face.
    SVec connectorNormal;
    for (const SHousingFace& face : faces)
        if (face.mark == SHousingFace::E_connector)
            connectorNormal = face.normal;
    // Beside the face's centre, so that the cable does not hide an axis.
    SVec connectorOffset;
    for (const SHousingFace& face : faces)
        if (face.mark == SHousingFace::E_connector)
            connectorOffset = face.u * c_connectorOffset;
    const SVec cableFrom = world(connectorNormal + connectorOffset);
    // F_unit makes the cable 0.55 long whatever the housing's size, since the normal carries the
    // half size.
    const SVec cableTo = world(connectorNormal + connectorOffset + F_unit(connectorNormal) * 0.55);
    const bool cableFacesViewer = F_dot(world(F_unit(connectorNormal)), c_toViewer) > 0;
    auto drawCable = [&]
    {
        painter.setPen(QPen(QColor(25, 25, 25), 7.0, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(view.F_project(cableFrom), view.F_project(cableTo));
    };

    const std::array<std::pair<SVec, QColor>, 3> axes = {
        {{o.x1, QColor(215, 40, 40)}, {o.x2, QColor(30, 150, 50)}, {o.x3, QColor(30, 90, 220)}}};
    // Each axis starts at the housing's centre and sticks out 0.55 beyond its face.
    const std::array<double, 3> axisLength = {half.x + 0.55, half.y + 0.55, half.z + 0.55};
    auto drawAxis = [&](std::size_t i)
    {
        const auto& [direction, colour] = axes[i];
        const QPointF tip = view.F_project(direction * axisLength[i]);
        // A wider white line under the arrow sets it off from the housing's colour.
        painter.setPen(QPen(QColor(255, 255, 255, 200), 6.0, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(view.centre, tip);
        P_drawArrow(painter, view.centre, tip, colour, 3.0);
    };
    // The names stay readable in front of everything, even for an axis behind the housing.
    auto drawAxisName = [&](std::size_t i)
    {
        const auto& [direction, colour] = axes[i];
        const QPointF tip = view.F_project(direction * axisLength[i]);
        const QPointF away = tip - view.centre;
        // The lower limit of 1 keeps the division defined for an axis that would project onto the
        // centre.
        const QPointF label = tip + away * (13.0 / std::max(1.0, std::hypot(away.x(), away.y())));
        QFont font = painter.font();
        font.setPixelSize(15);
        font.setBold(true);
        painter.setFont(font);
        const QRectF box(label.x() - 14, label.y() - 9, 28, 18);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 210));
        painter.drawRoundedRect(box, 4, 4);
        painter.setPen(colour);
        painter.drawText(box, Qt::AlignCenter, QStringLiteral("X%1").arg(i + 1));
    };

    // Behind the housing: the axes and the cable that point away from the viewer.
    if (!cableFacesViewer)
        drawCable();
    // This test and the one after the faces are complementary, so each axis is drawn exactly once.
    for (std::size_t i = 0; i < axes.size(); ++i)
        if (F_dot(axes[i].first, c_toViewer) <= 0)
            drawAxis(i);

    for (const SHousingFace& face : faces)
    {
        const SVec normal = F_unit(world(face.normal));
        if (F_dot(normal, c_toViewer) <= 0)
            continue;
        const SVec centre = world(face.normal);
        const QPointF o2 = view.F_project(centre);
        const QPointF ux = view.F_project(centre + world(face.u)) - o2;
        // Steps along -v, because y runs downwards in the marks' coordinates as it does in Qt;
        // with +v the logo would be upside down.
        const QPointF vy = view.F_project(centre - world(face.v)) - o2;
        QColor colour = F_shade(set.colour, normal);
        // Lets the axes and the cable behind the housing show through faintly.
        colour.setAlphaF(0.88f);
        painter.setPen(QPen(set.colour.darker(200), 1.2));
        painter.setBrush(colour);
        painter.drawPolygon(QPolygonF{o2 + ux - vy, o2 - ux - vy, o2 - ux + vy, o2 + ux + vy});
        if (face.mark == SHousingFace::E_plain)
            continue;
        painter.save();
        // Maps (1, 0) to the end of u and (0, 1) to the end of -v on the screen, so a mark drawn
        // in the square -1..1 is slanted exactly like its face.
        painter.setTransform(QTransform(ux.x(), ux.y(), vy.x(), vy.y(), o2.x(), o2.y()), true);
        // Shifted before the scaling below, so that the offset is half of u, just as in the
        // cable's starting point.
        if (face.mark == SHousingFace::E_connector)
            painter.translate(c_connectorOffset, 0);
        // Marks keep their proportions on a long face.
        const double aspect = std::sqrt(F_dot(face.u, face.u) / F_dot(face.v, face.v));
        // Shrinks the longer direction until one unit has the same length both ways. On a top face
        // of 0.55 by 0.45 the aspect is about 1.22 and x is scaled by about 0.82; on a front face
        // of 0.45 by 0.7 y is scaled by about 0.64. The unit is 0.45 in both cases.
        painter.scale(aspect > 1 ? 1 / aspect : 1, aspect > 1 ? 1 : aspect);
        if (face.mark == SHousingFace::E_logo)
            P_drawLogo(painter, set.colour);
        else
            P_drawConnector(painter);
        // Drops the face's transform, which would otherwise distort everything painted later.
        painter.restore();
    }

    if (cableFacesViewer)
        drawCable();
    for (std::size_t i = 0; i < axes.size(); ++i)
        if (F_dot(axes[i].first, c_toViewer) > 0)
            drawAxis(i);
    // A separate pass after all the arrows, so that no arrow crosses a name.
    for (std::size_t i = 0; i < axes.size(); ++i)
        drawAxisName(i);

    // The axes in words, in the top left corner.
    const auto& names = set.marineNames ? c_marineNames : c_plainNames;
    QFont font = painter.font();
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    const QRectF legend(6, 6, 182, 58);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 215));
    painter.drawRoundedRect(legend, 5, 5);
    for (std::size_t i = 0; i < axes.size(); ++i)
    {
        painter.setPen(axes[i].second);
        // Rows of 17 pixels from 9 down to 60, inside the panel that ends at 64. An axis pointing
        // to the vehicle's front is side 4 and takes the fifth name.
        painter.drawText(QRectF(12, 9 + 17.0 * static_cast<double>(i), 174, 17),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("X%1: %2").arg(i + 1).arg(
                             QString::fromLatin1(names[static_cast<std::size_t>(F_sideOf(axes[i].first))])));
    }
}

// Reports a failure on stderr and leaves it to the caller to go on with the next picture.
bool F_save(const QImage& image, const QDir& folder, int id)
{
    const QString path = folder.filePath(QStringLiteral("%1.png").arg(id));
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", path.toLocal8Bit().constData());
    return false;
}
} // namespace

// Exits with 2 for wrong arguments, 1 when the folder cannot be made or a picture cannot be
// written, and 0 when all pictures are there.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    // Fonts need the GUI application; no screen is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Reads the platform's name on construction, so the variable has to be set before.
    QGuiApplication application(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Succeeds as well when the folder already exists.
    if (!folder.mkpath(QStringLiteral(".")))
        return 1;
    bool written = true;

    const std::array<std::pair<int, void (*)(QPainter&)>, 5> backgrounds = {{{661, P_drawVessel},
                                                                             {662, P_drawLandVehicle},
                                                                             {663, P_drawAircraft},
                                                                             {664, P_drawSubseaVehicle},
                                                                             {669, P_drawAuv}}};
    for (const auto& [id, draw] : backgrounds)
    {
        QImage image(c_width, c_height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
        // Finishes the painting before the image is saved.
        painter.end();
        // F_save stands first on purpose: with written in front, one failure would keep all later
        // pictures from being saved.
        written = F_save(image, folder, id) && written;
    }
    for (const SModelSet& set : c_modelSets)
    {
        // Each table holds pairs of logo side and connector side, and the position of a pair is
        // the orientation's number.
        const TTable& table = set.logoOnTop ? c_tableA : c_tableB;
        for (std::size_t index = 0; index < table.size(); ++index)
        {
            QImage image(c_width, c_height, QImage::Format_ARGB32_Premultiplied);
            // Unlike the vehicles, a housing has no background, so the picture stays transparent
            // around it.
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            P_drawHousing(painter, set, table[index].first, table[index].second);
            painter.end();
            // Orientation 5 of the set starting at 2024 becomes 2029.png.
            written = F_save(image, folder, set.firstPicture + static_cast<int>(index)) && written;
        }
    }
    return written ? 0 : 1;
}
