/*
 * Draws disks, track markers and one-line texts with fixed-function OpenGL and converts scene
 * points to window pixels. The scene matrices must be captured while they are still loaded,
 * because an overlay replaces them until it is destroyed. Points projected from that capture are
 * then in the same pixel units as the overlay when the viewport starts at 0, 0. Colours are packed
 * with red in the low byte throughout.
 */
#include "gui/views/plan_gl.h"

#include <QFontMetrics>
#include <QImage>
#include <QOpenGLFunctions_1_1>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace Application_Base_View_Plan
{

void P_glColour(QOpenGLFunctions_1_1& gl, uint32_t colour, double alpha)
{
    // For 0x00FF8000 this gives red 0, green 128/255 (about 0.5) and blue 1; the top byte is
    // ignored, so opacity comes only from alpha.
    gl.glColor4d((colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, ((colour >> 16) & 0xFF) / 255.0,
                 alpha);
}

void S_glProjection::P_capture(QOpenGLFunctions_1_1& gl)
{
    gl.glGetDoublev(GL_PROJECTION_MATRIX, projection);
    gl.glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    gl.glGetIntegerv(GL_VIEWPORT, viewport);
}

bool S_glProjection::F_toWindow(double x, double y, double& px, double& py) const
{
    // Column-major matrices: eye = M v, clip = P eye.
    double eye[4];
    // The point has z = 0 and w = 1, so the third matrix column (8 to 11) drops out and the fourth
    // is added unscaled.
    for (int row = 0; row < 4; ++row)
        eye[row] = modelView[row] * x + modelView[4 + row] * y + modelView[12 + row];
    double clip[4];
    for (int row = 0; row < 4; ++row)
        clip[row] = projection[row] * eye[0] + projection[4 + row] * eye[1] + projection[8 + row] * eye[2] +
                    projection[12 + row] * eye[3];
    // No perspective division is possible here, and px and py stay unwritten; a point merely
    // outside the viewport still gets its coordinates.
    if (clip[3] == 0.0)
        return false;
    const double nx = clip[0] / clip[3];
    const double ny = clip[1] / clip[3];
    // Maps -1..1 to the viewport: with an origin of 0 and a width of 800, nx = 0.5 gives 600.
    px = viewport[0] + (nx + 1.0) * viewport[2] / 2.0;
    py = viewport[1] + (ny + 1.0) * viewport[3] / 2.0;
    return px >= viewport[0] && px <= viewport[0] + viewport[2] && py >= viewport[1] &&
           py <= viewport[1] + viewport[3];
}

CGlPixelOverlay::CGlPixelOverlay(QOpenGLFunctions_1_1& gl) : m_gl(gl)
{
    // The size is read once, so a viewport change during the overlay's life is not followed.
    int viewport[4] = {};
    gl.glGetIntegerv(GL_VIEWPORT, viewport);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPushMatrix();
    gl.glLoadIdentity();
    gl.glOrtho(0.0, viewport[2], 0.0, viewport[3], -100.0, 100.0);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    gl.glLoadIdentity();
}

CGlPixelOverlay::~CGlPixelOverlay()
{
    // Each pop acts on the stack of the current mode, so the mode is set first; the model-view
    // mode is left current, as after construction.
    m_gl.glMatrixMode(GL_PROJECTION);
    m_gl.glPopMatrix();
    m_gl.glMatrixMode(GL_MODELVIEW);
    m_gl.glPopMatrix();
}

void P_drawDisk(QOpenGLFunctions_1_1& gl, double x, double y, double radius, int slices)
{
    gl.glBegin(GL_TRIANGLE_FAN);
    gl.glVertex2d(x, y);
    // The last step repeats the first rim point to close the fan.
    for (int i = 0; i <= slices; ++i)
    {
        const double a = 2.0 * std::numbers::pi * i / slices;
        gl.glVertex2d(x + radius * std::cos(a), y + radius * std::sin(a));
    }
    gl.glEnd();
}

void P_drawMarkerShape(QOpenGLFunctions_1_1& gl, int32_t style, double x, double y, double h,
                       uint32_t fillColour, uint32_t lineColour)
{
    const auto loop = [&](GLenum mode, const double(*points)[2], int count)
    {
        gl.glBegin(mode);
        for (int i = 0; i < count; ++i)
            gl.glVertex2d(x + points[i][0] * h, y + points[i][1] * h);
        gl.glEnd();
    };
    // Unit offsets scaled by h: diamond and square run round the perimeter, so they serve as both
    // quad and loop, while cross and plus are pairs of line ends.
    static const double diamond[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    static const double square[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    static const double cross[4][2] = {{-1, -1}, {1, 1}, {-1, 1}, {1, -1}};
    static const double plus[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    switch (style)
    {
    case 1:
    case 3:
    {
        const double(*shape)[2] = style == 1 ? diamond : square;
        P_glColour(gl, fillColour, 1.0);
        loop(GL_QUADS, shape, 4);
        P_glColour(gl, lineColour, 1.0);
        loop(GL_LINE_LOOP, shape, 4);
        break;
    }
    case 2:
    {
        P_glColour(gl, fillColour, 1.0);
        P_drawDisk(gl, x, y, h, 8);
        P_glColour(gl, lineColour, 1.0);
        gl.glBegin(GL_LINE_LOOP);
        for (int i = 0; i < 16; ++i)
        {
            const double a = 2.0 * std::numbers::pi * i / 16;
            gl.glVertex2d(x + (h - 0.5) * std::cos(a), y + (h - 0.5) * std::sin(a));
        }
        gl.glEnd();
        break;
    }
    case 4:
    case 5:
        P_glColour(gl, lineColour, 1.0);
        loop(GL_LINES, style == 4 ? cross : plus, 4);
        break;
    default:
        break;
    }
}

CG3DTextFormaterBitmap::CG3DTextFormaterBitmap(const QFont& font) : m_font(font) {}

void CG3DTextFormaterBitmap::P_measure(const std::string& text, int& width, int& height) const
{
    const QFontMetrics metrics(m_font);
    width = metrics.horizontalAdvance(QString::fromStdString(text));
    height = metrics.height();
}

void CG3DTextFormaterBitmap::P_draw(QOpenGLFunctions_1_1& gl, double x, double y, const std::string& text,
                                    uint32_t colour) const
{
    int width = 0;
    int height = 0;
    P_measure(text, width, height);
    // An empty text has no width and draws nothing.
    if (width <= 0 || height <= 0)
        return;
    // This byte order matches GL_RGBA with unsigned bytes, and its alpha is not premultiplied, as
    // the blend function below expects.
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is read.
        QPainter painter(&image);
        painter.setFont(m_font);
        painter.setPen(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
        painter.drawText(QRect(0, 0, width, height), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(text));
    }
    // OpenGL reads rows bottom-up.
    const QImage flipped = image.mirrored(false, true);
    // Saves the blend switch and function changed below; the raster position is not part of it.
    gl.glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_PIXEL_MODE_BIT);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glRasterPos2d(x, y);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.glDrawPixels(width, height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.constBits());
    gl.glPopAttrib();
}

} // namespace Application_Base_View_Plan
