#include "gui/framework/opengl_wnd.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QOpenGLFunctions_1_1>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>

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

// An application of its own for each test; Qt 6.4's offscreen platform has no OpenGL and crashes
// when it flushes such a window, so the tests run on the virtual X server only.
class OpenGLWindow : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() == QStringLiteral("offscreen"))
            GTEST_SKIP() << "the offscreen platform has no OpenGL; the test runs on the virtual X server";
    }

  private:
    int m_argc = 1;
    char m_name[20] = "gui_framework_tests";
    char* m_argv[2] = {m_name, nullptr};
    QApplication m_application{m_argc, m_argv};
};

TEST_F(OpenGLWindow, DrawsItsCompiledGraphics)
{
    CSquareWindow window;
    window.resize(200, 150);
    window.show();
    window.grabFramebuffer();
    // An X server's Mesa gives the compatibility profile: a window without it is the window's fault.
    ASSERT_TRUE(window.F_hasContext()) << "no OpenGL context with the compatibility profile";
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

// The window's pixels as the screen shows them.
QImage F_onScreen(const QWidget& widget)
{
    const QPoint corner = widget.mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, corner.x(), corner.y(), widget.width(), widget.height())
        .toImage();
}

// A drawing window inside a window, as in a tab: taken down to no height (the tab sent to the
// back) and given its size again, it is composed from what it draws, not black; a new size too.
TEST_F(OpenGLWindow, AWindowBackFromNoHeightShowsWhatItDraws)
{
    QWidget frame;
    frame.resize(240, 180);
    auto* window = new CSquareWindow;
    window->setParent(&frame);
    window->setGeometry(20, 15, 200, 150);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    ASSERT_TRUE(window->F_hasContext()) << "no OpenGL context with the compatibility profile";
    // What the screen shows, until it shows the drawing (a black window never does).
    const auto drawn = [&]
    {
        return QTest::qWaitFor(
            [&]
            {
                const QImage shot = F_onScreen(*window);
                return !shot.isNull() && QColor(shot.pixel(100, 75)) == QColor(255, 0, 0) &&
                       qBlue(shot.pixel(5, 5)) > 60 && qRed(shot.pixel(5, 5)) == 0;
            },
            5000);
    };
    // The window goes through the size: the events of the resize are handled before the next.
    const auto through = [&](const QSize& size)
    {
        window->resize(size);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    };
    ASSERT_TRUE(drawn()) << "drawn when shown";
    for (const QSize& size : {QSize(200, 150), QSize(200, 150), QSize(180, 120)})
    {
        through(QSize(200, 0));
        window->resize(size);
        EXPECT_TRUE(drawn()) << "back at " << size.width() << "x" << size.height();
    }
    through(QSize(0, 0));
    window->resize(200, 150);
    EXPECT_TRUE(drawn()) << "back from no size at all";
}

// Texts drawn in white from the bitmap lists, at (10, 10) from the bottom-left corner.
class CTextWindow : public Tools_Application::COpenGLWnd
{
  public:
    ~CTextWindow() override
    {
        makeCurrent();
        m_formater.reset();
    }
    std::unique_ptr<Tools_Graphics3D::CG3DTextFormaterBitmap> m_formater;
    std::string m_text;

  protected:
    void P_initializeGl(CG3DRenderingContext& context) override
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(24);
        m_formater = std::make_unique<Tools_Graphics3D::CG3DTextFormaterBitmap>(context, font);
    }
    void P_draw(CG3DRenderingContext& context) override
    {
        QOpenGLFunctions_1_1& gl = *context.m_gl;
        gl.glMatrixMode(GL_PROJECTION);
        gl.glLoadIdentity();
        gl.glOrtho(0, context.m_width, 0, context.m_height, -1, 1);
        gl.glMatrixMode(GL_MODELVIEW);
        gl.glLoadIdentity();
        Tools_Graphics3D::P_setGlColor(context, Qt::white);
        gl.glRasterPos2i(10, 10);
        m_formater->P_drawText(context, m_text);
    }
};

// The white pixels of the image.
int F_countWhite(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += QColor(image.pixel(x, y)) == QColor(Qt::white) ? 1 : 0;
    return count;
}

TEST_F(OpenGLWindow, DrawsAndMeasuresBitmapTexts)
{
    CTextWindow window;
    window.resize(200, 60);
    window.m_text = "ii";
    window.show();
    window.grabFramebuffer();
    // An X server's Mesa gives the compatibility profile: a window without it is the window's fault.
    ASSERT_TRUE(window.F_hasContext()) << "no OpenGL context with the compatibility profile";
    ASSERT_NE(window.m_formater, nullptr);
    ASSERT_NE(window.m_formater->F_getListBase(), 0u);

    // The width is the ink of both letters, not their advances.
    const Tools_Graphics3D::SG3DGlyphMetrics& i = window.m_formater->F_getGlyphMetrics('i');
    float width = 0;
    float height = 0;
    window.m_formater->P_measureText("ii", width, height);
    EXPECT_EQ(width, 2 * i.blackBoxX);
    EXPECT_LT(width, 2 * i.cellIncX);
    EXPECT_EQ(height, i.blackBoxY);
    window.m_formater->P_measureText("", width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);

    // The drawn text lies right of and above the raster position, the ink's own pixels.
    const QImage drawn = window.grabFramebuffer();
    const int white = F_countWhite(drawn);
    EXPECT_GT(white, 0);
    EXPECT_EQ(F_countWhite(drawn.copy(0, 0, 200, 60 - 10 - static_cast<int>(i.originY) - 1)), 0);
    EXPECT_EQ(F_countWhite(drawn.copy(0, 0, 10, 60)), 0);
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    window.m_text = "N 45\xC2\xB0 12' Wij";
    EXPECT_TRUE(window.grabFramebuffer().save(QStringLiteral(SCREENSHOT_DIR "/opengl-text.png")));

    // Code 255 has no glyph list.
    window.m_text = "\xC3\xBF";
    EXPECT_EQ(F_countWhite(window.grabFramebuffer()), 0);
    window.m_text = "\xC3\xBF"
                    "ii";
    EXPECT_EQ(F_countWhite(window.grabFramebuffer()), white);
}
} // namespace
