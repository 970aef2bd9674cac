#include "gui/framework/opengl_wnd.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_1_1>
#include <QOpenGLVersionFunctionsFactory>
#include <QResizeEvent>
#include <QSurfaceFormat>

namespace Tools_Application
{
COpenGLWnd::COpenGLWnd(QWidget* parent) : QOpenGLWidget(parent)
{
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setDepthBufferSize(24);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    setFormat(format);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void COpenGLWnd::P_setInteractor(CInteractor* interactor)
{
    if (interactor == nullptr)
        return;
    if (m_interactor != nullptr)
        m_interactor->P_deactivate();
    m_interactor = interactor;
    m_interactor->P_activate();
}

void COpenGLWnd::initializeGL()
{
    QOpenGLContext* current = context();
    if (current == nullptr || !current->isValid() || current->isOpenGLES())
        return;
    m_context.m_gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_1_1>(current);
    if (m_context.m_gl == nullptr)
        return;
    P_initializeGl(m_context);
}

void COpenGLWnd::paintGL()
{
    if (m_context.m_gl == nullptr)
        return;
    m_context.m_width = width();
    m_context.m_height = height();
    P_beginDraw(m_context);
    P_draw(m_context);
    P_endDraw(m_context);
}

void COpenGLWnd::resizeGL(int width, int height)
{
    if (m_context.m_gl != nullptr && width > 0 && height > 0)
        P_resizeGl(width, height);
}

void COpenGLWnd::resizeEvent(QResizeEvent* event)
{
    // Qt 6.4 makes a new frame buffer at every resize but wraps its texture for the window's
    // composition again only when the size changes. A window that goes through an empty size (a
    // tab that goes to the back) and comes back to its size would be composed from the texture it
    // no longer has: black, until a resize to another size. Neither size needs a new frame buffer.
    const QSize size = event->size() * devicePixelRatio();
    if (event->size().isEmpty() || (size == m_framebufferSize && defaultFramebufferObject() != 0))
    {
        update();
        return;
    }
    QOpenGLWidget::resizeEvent(event);
    m_framebufferSize = defaultFramebufferObject() != 0 ? size : QSize();
}

void COpenGLWnd::P_beginDraw(Tools_Graphics3D::CG3DRenderingContext& context)
{
    context.m_gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void COpenGLWnd::P_endDraw(Tools_Graphics3D::CG3DRenderingContext& context)
{
    context.m_gl->glFinish();
}

void COpenGLWnd::P_resizeGl(int width, int height)
{
    // Device pixels: the viewport must cover the whole framebuffer on scaled screens.
    const qreal ratio = devicePixelRatioF();
    m_context.m_gl->glViewport(0, 0, static_cast<int>(width * ratio), static_cast<int>(height * ratio));
}

bool COpenGLWnd::event(QEvent* event)
{
    if (m_interactor != nullptr && F_forwardToInteractor(*m_interactor, *this, event))
        return true;
    return QOpenGLWidget::event(event);
}
} // namespace Tools_Application
