#pragma once

#include <QFont>

#include <cstdint>
#include <string>

class QOpenGLFunctions_1_1;

namespace Application_Base_View_Plan
{

// A colour 0x00BBGGRR (red in the low byte) as the current OpenGL colour.
void P_glColour(QOpenGLFunctions_1_1& gl, uint32_t colour, double alpha);

// The scene projection in force, to place scene points in window pixels (origin bottom-left).
struct S_glProjection
{
    double projection[16] = {};
    double modelView[16] = {};
    int viewport[4] = {};

    void P_capture(QOpenGLFunctions_1_1& gl);
    // False when the point falls outside the viewport (bounds included as inside).
    bool F_toWindow(double x, double y, double& px, double& py) const;
};

// While it lives: pixel coordinates over the viewport (0 to width, 0 to height, y upwards, depth
// -100 to 100); the matrices are restored at its end.
class CGlPixelOverlay
{
  public:
    explicit CGlPixelOverlay(QOpenGLFunctions_1_1& gl);
    ~CGlPixelOverlay();
    CGlPixelOverlay(const CGlPixelOverlay&) = delete;
    CGlPixelOverlay& operator=(const CGlPixelOverlay&) = delete;

  private:
    QOpenGLFunctions_1_1& m_gl;
};

// A track marker of half size h centred at a pixel: 1 diamond, 2 circle, 3 square, 4 x, 5 plus.
void P_drawMarkerShape(QOpenGLFunctions_1_1& gl, int32_t style, double x, double y, double h,
                       uint32_t fillColour, uint32_t lineColour);
// A filled disc in the current colour.
void P_drawDisk(QOpenGLFunctions_1_1& gl, double x, double y, double radius, int slices);

// Measures and draws one-line texts with the GUI font, as images at the raster position.
class CG3DTextFormaterBitmap
{
  public:
    explicit CG3DTextFormaterBitmap(const QFont& font = QFont());
    void P_measure(const std::string& text, int& width, int& height) const;
    // At (x, y) pixels of the current pixel overlay, the text's baseline-bottom at y.
    void P_draw(QOpenGLFunctions_1_1& gl, double x, double y, const std::string& text, uint32_t colour) const;

  private:
    QFont m_font;
};

} // namespace Application_Base_View_Plan
