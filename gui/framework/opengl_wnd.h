#pragma once

#include "gui/framework/graphics3d.h"
#include "gui/framework/interactor.h"

#include <QOpenGLWidget>

namespace Tools_Application
{
// An OpenGL window with the compatibility profile (the plan view's display lists), forwarding its
// input to the current interactor. Without a usable context it paints nothing.
class COpenGLWnd : public QOpenGLWidget
{
    Q_OBJECT

  public:
    explicit COpenGLWnd(QWidget* parent = nullptr);
    void P_setInteractor(CInteractor* interactor);
    // Whether a context with the legacy functions was made.
    bool F_hasContext() const { return m_context.m_gl != nullptr; }
    Tools_Graphics3D::CG3DRenderingContext& F_getRenderingContext() { return m_context; }

  protected:
    virtual void P_initializeGl(Tools_Graphics3D::CG3DRenderingContext& /*context*/) {}
    // Clears the colour and depth buffers.
    virtual void P_beginDraw(Tools_Graphics3D::CG3DRenderingContext& context);
    virtual void P_draw(Tools_Graphics3D::CG3DRenderingContext& /*context*/) {}
    // Waits for OpenGL to finish.
    virtual void P_endDraw(Tools_Graphics3D::CG3DRenderingContext& context);
    virtual void P_resizeGl(int width, int height);

    void initializeGL() override;
    void paintGL() override;
    // A size with a zero side is not passed on.
    void resizeGL(int width, int height) override;
    // A size with a zero side, and the return to the frame buffer's own size, keep the frame buffer.
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

  private:
    Tools_Graphics3D::CG3DRenderingContext m_context;
    // The device size of the frame buffer made at the last resize passed on.
    QSize m_framebufferSize;
    CInteractor* m_interactor = nullptr;
};
} // namespace Tools_Application
