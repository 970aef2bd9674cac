/*
 * Draws the plan view's overlays with immediate-mode GL and works out the scale bar. The panel's
 * setters store ready-made texts and answer whether one differs, so that the caller can repaint on
 * a change; P_draw then lays those texts out from the sizes and flags the owner has put in the
 * public fields. F_computeScaleBar turns a ground span into the pixels, value and unit that a
 * CG3DMapScale is built from. The panel and the scale bar draw through a CGlPixelOverlay, whereas
 * the measure draws in the scene coordinates already set up.
 */
#include "gui/views/plan_overlays.h"

#include "foundation/numeric_value_adaptor.h"
#include "gui/views/plan_gl.h"

#include <QOpenGLFunctions_1_1>

#include <cmath>

namespace Presentation_Graphics3D
{

using Application_Base_View_Plan::CGlPixelOverlay;
using Application_Base_View_Plan::P_glColour;

namespace
{
std::string F_formatted(const Business_UserInterface_Text::CNumericValueAdaptor& adaptor, double value)
{
    std::string text;
    adaptor.F_format(value, text);
    return text;
}

// Answers true only when the text differs. The setters join the answers with |=, not ||, so that
// each column is assigned even after an earlier one has changed.
bool F_assign(std::string& target, const std::string& value)
{
    if (target == value)
        return false;
    target = value;
    return true;
}

// One rounded corner of radius 8 as a fan, turned by quarter turns.
void P_corner(QOpenGLFunctions_1_1& gl, double cx, double cy, int quarter)
{
    // The first point is the fan's centre, the others the arc from left to bottom. Quarter 0 is
    // therefore the lower left corner; quarter 1 turns (-8, 0) into (0, -8) and (0, -8) into (8,
    // 0), the lower right one.
    static const double points[7][2] = {{0, 0},       {-8, 0},      {-7.6, -2.4}, {-6.4, -4.8},
                                        {-4.8, -6.4}, {-2.4, -7.6}, {0, -8}};
    const double c[4] = {1, 0, -1, 0};
    const double s[4] = {0, 1, 0, -1};
    gl.glBegin(GL_TRIANGLE_FAN);
    for (const auto& p : points)
        gl.glVertex2d(cx + p[0] * c[quarter] - p[1] * s[quarter], cy + p[0] * s[quarter] + p[1] * c[quarter]);
    gl.glEnd();
}

void P_rect(QOpenGLFunctions_1_1& gl, double x0, double y0, double x1, double y1)
{
    gl.glBegin(GL_QUADS);
    gl.glVertex2d(x0, y0);
    gl.glVertex2d(x1, y0);
    gl.glVertex2d(x1, y1);
    gl.glVertex2d(x0, y1);
    gl.glEnd();
}
} // namespace

CG3DMapPositionPanel::CG3DMapPositionPanel(
    const Application_Base_View_Plan::CG3DTextFormaterBitmap* formatter)
    : m_formatter(formatter)
{
}

bool CG3DMapPositionPanel::F_setGeographicPosition(
    const Business_UserInterface_Text::CNumericValueAdaptor& latitudeAdaptor,
    const Business_UserInterface_Text::CNumericValueAdaptor& longitudeAdaptor, double latitude,
    double longitude)
{
    bool changed = F_assign(m_firstColumn, "Lat: " + F_formatted(latitudeAdaptor, latitude));
    changed |= F_assign(m_secondColumn, "Lon: " + F_formatted(longitudeAdaptor, longitude));
    changed |= F_assign(m_prefix, "");
    m_prefixWidth = 0;
    return changed;
}

bool CG3DMapPositionPanel::F_setProjectedPosition(
    const Business_UserInterface_Text::CNumericValueAdaptor& adaptor, double northing, double easting,
    const std::string& label, int labelWidth)
{
    bool changed = F_assign(m_firstColumn, "N: " + F_formatted(adaptor, northing));
    changed |= F_assign(m_secondColumn, "E: " + F_formatted(adaptor, easting));
    changed |= F_assign(m_prefix, label);
    // The width is the caller's, margin included: nothing is measured here, and P_draw starts the
    // first column this far to the right.
    m_prefixWidth = labelWidth;
    return changed;
}

bool CG3DMapPositionPanel::F_setMeasure(
    const Business_UserInterface_Text::CNumericValueAdaptor& lengthAdaptor,
    const Business_UserInterface_Text::CNumericValueAdaptor& angleAdaptor, double total, double segment,
    double azimuth)
{
    return F_assign(m_measureText, F_formatted(lengthAdaptor, total) + " | " +
                                       F_formatted(lengthAdaptor, segment) + " | " +
                                       F_formatted(angleAdaptor, azimuth));
}

bool CG3DMapPositionPanel::F_setDistanceTravelled(
    const Business_UserInterface_Text::CNumericValueAdaptor& adaptor, double distance)
{
    return F_assign(m_distanceText, "DT: " + F_formatted(adaptor, distance));
}

void CG3DMapPositionPanel::P_draw(Tools_Graphics3D::CG3DRenderingContext& context)
{
    if (!context.m_gl)
        return;
    QOpenGLFunctions_1_1& gl = *context.m_gl;
    CGlPixelOverlay overlay(gl);
    // Colour buffer and hint bits are saved as well, because the blend function and the smoothing
    // hint are changed below. The matching glPopAttrib must be reached on each path from here.
    gl.glPushAttrib(GL_HINT_BIT | GL_ENABLE_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_COLOR_BUFFER_BIT |
                    GL_CURRENT_BIT);
    gl.glDisable(GL_DEPTH_TEST);
    gl.glEnable(GL_LINE_SMOOTH);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    gl.glTranslated(m_x, m_y, 0.0);
    const double w = m_contentWidth + m_prefixWidth;
    const double h = m_contentHeight;
    const double s = m_lineHeight;
    // The corners and rectangles tile the box without overlapping. At an opacity of 0.8 an overlap
    // would be blended twice and show as a darker or denser patch. The box ends up 16 pixels wider
    // and higher than its content.
    P_glColour(gl, m_backgroundColour, 0.8);
    P_corner(gl, 8, 8, 0);
    P_corner(gl, w + 8, 8, 1);
    P_corner(gl, w + 8, h + 8, 2);
    P_corner(gl, 8, h + 8, 3);
    P_rect(gl, 8, 0, w + 8, 8);
    P_rect(gl, 8, h + 8, w + 8, h + 16);
    P_rect(gl, 0, 8, 8, h + 8);
    P_rect(gl, w + 8, 8, w + 16, h + 8);
    P_rect(gl, 8, 8, w + 8, h + 8);
    if (m_formatter)
    {
        // y grows upwards, so the position line is lifted above the lines shown below it. With a
        // line height of 15 and both extra lines, y = 8 + 3.75 + 30 = 41.75.
        double y = 8 + s / 4 + (m_measureShown ? s : 0) + (m_distanceShown ? s : 0);
        m_formatter->P_draw(gl, 8, y, m_prefix, m_textColour);
        m_formatter->P_draw(gl, 8 + m_prefixWidth, y, m_firstColumn, m_textColour);
        m_formatter->P_draw(gl, 8 + m_prefixWidth + m_contentWidth / 2.0, y, m_secondColumn, m_textColour);
        const auto separator = [&](double at)
        {
            gl.glDisable(GL_LINE_SMOOTH);
            gl.glLineWidth(1.0f);
            P_glColour(gl, m_textColour, 0.8);
            gl.glBegin(GL_LINES);
            gl.glVertex2d(8, at);
            gl.glVertex2d(w + 8, at);
            gl.glEnd();
        };
        if (m_measureShown)
        {
            // The measure line gives up the bottom place when the distance line is shown, and
            // moves one line up.
            const double raise = m_distanceShown ? s : 0;
            separator(8 + s + raise);
            m_formatter->P_draw(gl, 8, 8 + s / 4 + raise, m_measureText, m_textColour);
        }
        if (m_distanceShown)
        {
            separator(8 + s);
            m_formatter->P_draw(gl, 8, 8 + s / 4, m_distanceText, m_textColour);
        }
    }
    gl.glPopAttrib();
}

// For a span of 1000 over 1500 pixels the target is 300 pixels, which is 200 units; p = 100 and k
// = 2 give a length of 200, drawn 300 pixels long and written "200 m".
bool F_computeScaleBar(double span, int32_t width, S_scaleBar& bar)
{
    // Written as a negated comparison so that NaN is refused too. The bar is left untouched on
    // failure.
    if (!(span > 0.0) || !std::isfinite(span) || width <= 0)
        return false;
    const double target = std::max(width / 5.0, 300.0);
    const double e = target * span / width;
    const double p = std::pow(10.0, std::floor(std::log10(e)));
    // e / p lies from 1 up to 10, so k runs from 1 to 10. For e = 960, p = 100 and 9.6 rounds to
    // 10: the length is 1000 and is written as 1 km.
    const int k = static_cast<int>(e / p + 0.5);
    bar.length = k * p;
    bar.pixels = static_cast<int32_t>(bar.length * width / span + 0.5);
    // The length is a digit times a power of ten: rounding, not truncation, reads it back.
    if (bar.length >= 1000.0)
    {
        bar.value = static_cast<int32_t>(std::lround(bar.length / 1000.0));
        bar.unit = "km";
    }
    else if (bar.length < 0.01 * (1.0 - 1e-9))
    {
        // The small tolerance in the comparisons keeps a length that rounding error left just
        // under 0.01 or 1 in the larger unit, so 1 cm isn't written as 10 mm.
        bar.value = static_cast<int32_t>(std::lround(bar.length * 1000.0));
        bar.unit = "mm";
    }
    else if (bar.length < 1.0 * (1.0 - 1e-9))
    {
        bar.value = static_cast<int32_t>(std::lround(bar.length * 100.0));
        bar.unit = "cm";
    }
    else
    {
        bar.value = static_cast<int32_t>(std::lround(bar.length));
        bar.unit = "m";
    }
    return true;
}

void CG3DMapScale::P_draw(Tools_Graphics3D::CG3DRenderingContext& context)
{
    if (!context.m_gl)
        return;
    QOpenGLFunctions_1_1& gl = *context.m_gl;
    CGlPixelOverlay overlay(gl);
    gl.glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_CURRENT_BIT);
    gl.glDisable(GL_DEPTH_TEST);
    gl.glDisable(GL_LIGHTING);
    gl.glDisable(GL_BLEND);
    gl.glTranslated(m_x, m_y, 0.0);
    const double quarter = m_length / 4.0;
    for (int c = 0; c < 4; ++c)
    {
        // The two rows swap colours from cell to cell, which makes a chequered bar: even cells
        // have the second colour below and the first above, odd cells the reverse.
        const bool odd = c % 2 == 1;
        P_glColour(gl, odd ? m_firstColour : m_secondColour, 1.0);
        P_rect(gl, c * quarter, 0, (c + 1) * quarter, 5);
        P_glColour(gl, odd ? m_secondColour : m_firstColour, 1.0);
        P_rect(gl, c * quarter, 5, (c + 1) * quarter, 10);
    }
    if (m_formatter)
    {
        int w = 0;
        int h = 0;
        m_formatter->P_measure("0", w, h);
        // Both labels are centred on their end of the bar, so half of each reaches beyond it; the
        // caller's placement has to leave room for that.
        m_formatter->P_draw(gl, -w / 2.0, h / 5.0 + 10, "0", m_textColour);
        const std::string text = std::to_string(m_value) + " " + m_unit;
        m_formatter->P_measure(text, w, h);
        m_formatter->P_draw(gl, m_length - w / 2.0, h / 5.0 + 10, text, m_textColour);
    }
    gl.glPopAttrib();
}

void CG3DMesure::P_draw(Tools_Graphics3D::CG3DRenderingContext& context)
{
    if (!context.m_gl)
        return;
    QOpenGLFunctions_1_1& gl = *context.m_gl;
    gl.glPushAttrib(GL_HINT_BIT | GL_ENABLE_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_COLOR_BUFFER_BIT |
                    GL_CURRENT_BIT);
    gl.glEnable(GL_LINE_SMOOTH);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    // The disc goes first so that the line is blended over it. A zero radius, as right after a
    // vertex is set, draws no disc.
    if (m_circleShown && m_radius > 0.0)
    {
        P_glColour(gl, m_circleColour, 0.5);
        Application_Base_View_Plan::P_drawDisk(gl, m_centreX, m_centreY, m_radius, 64);
    }
    P_glColour(gl, m_lineColour, 0.6);
    gl.glLineWidth(3.0f);
    gl.glBegin(GL_LINE_STRIP);
    for (const auto& [x, y] : m_points)
        gl.glVertex2d(x, y);
    gl.glEnd();
    gl.glPopAttrib();
}

} // namespace Presentation_Graphics3D
