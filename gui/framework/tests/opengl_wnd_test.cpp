#include "gui/framework/opengl_wnd.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QOpenGLFunctions_1_1>
#include <gtest/gtest.h>

namespace
{
using Tools_Graphics3D::CG3DCompiledGraphicDelegate;
using Tools_Graphics3D::CG3DRenderingContext;

// A red square over the middle of the window, recorded once into a display list.
void P_drawSquare(CG3DRenderingContext& context, CG3DCompiledGraphicDelegate&, void* data)
{
    ++*static_cast<int*>(data);
    QOpenGLFunctions_1_1& gl = *context.m_gl;
    gl.glColor3f(1.0f, 0.0f, 0.0f);
    gl.glBegin(GL_QUADS);
    gl.glVertex2f(-0.5f, -0.5f);
    gl.glVertex2f(0.5f, -0.5f);
    gl.glVertex2f(0.5f, 0.5f);
    gl.glVertex2f(-0.5f, 0.5f);
    gl.glEnd();
}

class CSquareWindow : public Tools_Application::COpenGLWnd
{
  public:
    CSquareWindow() { m_square.m_callback = &P_drawSquare, m_square.m_data = &m_compiled; }
    ~CSquareWindow() override
    {
        // The list belongs to this window's context.
        makeCurrent();
    }
    int m_compiled = 0;
    int m_resized = 0;

  protected:
    void P_initializeGl(CG3DRenderingContext& context) override { context.m_gl->glClearColor(0, 0, 0.3f, 1); }
    void P_draw(CG3DRenderingContext& context) override { m_square.P_draw(context); }
    void P_resizeGl(int width, int height) override
    {
        ++m_resized;
        COpenGLWnd::P_resizeGl(width, height);
    }

  private:
    CG3DCompiledGraphicDelegate m_square;
};

TEST(OpenGLWindow, DrawsItsCompiledGraphics)
{
    int argc = 1;
    char name[] = "gui_framework_tests";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    // Qt 6.4's offscreen platform has no OpenGL and crashes when it flushes such a window.
    if (QGuiApplication::platformName() == QStringLiteral("offscreen"))
        GTEST_SKIP() << "the offscreen platform has no OpenGL; the test runs on the virtual X server";
    CSquareWindow window;
    window.resize(200, 150);
    window.show();
    window.grabFramebuffer();
    if (!window.F_hasContext())
        GTEST_SKIP() << "no OpenGL context with the compatibility profile on this display";
    const QImage second = window.grabFramebuffer();
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(QColor(second.pixel(100, 75)), QColor(255, 0, 0));
    EXPECT_EQ(qRed(second.pixel(5, 5)), 0);
    EXPECT_NEAR(qBlue(second.pixel(5, 5)), 77, 1);
    // Recorded once, replayed after.
    EXPECT_EQ(window.m_compiled, 1);
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    EXPECT_TRUE(second.save(QStringLiteral(SCREENSHOT_DIR "/opengl-window.png")));
}
} // namespace
