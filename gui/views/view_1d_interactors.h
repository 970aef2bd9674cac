#pragma once

#include "gui/framework/interactor.h"
#include "gui/views/portlet.h"

namespace Presentation_Graphics
{
class C1DGraphicPortlet;
}

namespace Application_Base_View_1D
{
class CView1D;

// What every tool of the time-plot view does: the time cursor follows the mouse, the gap between
// two graphics splits the height between them, graphics and curves are selected, and keys send the
// view's commands.
class CView1DInteractor : public Tools_Application::CCursorInteractor
{
  public:
    // cursorId: one of the program's cursors, or 0 for the system arrow.
    CView1DInteractor(CView1D& view, uint16_t cursorId);

    void P_onKeyDown(int key, int repeatCount, Qt::KeyboardModifiers flags, bool& handled) override;
    void P_onLButtonDown(Qt::KeyboardModifiers flags, int x, int y, bool& handled) override;
    void P_onLButtonUp(Qt::KeyboardModifiers flags, int x, int y, bool& handled) override;
    void P_onRButtonDown(Qt::KeyboardModifiers flags, int x, int y, bool& handled) override;
    void P_onMouseMove(Qt::KeyboardModifiers flags, int x, int y, bool& handled) override;
    void P_onCaptureChanged(QWidget* window, bool& handled) override;
    void P_onMouseLeave(bool& handled) override;

    // The command a key sends, or 0 for none.
    static int F_commandOfKey(int key, Qt::KeyboardModifiers flags);
    bool F_isResizing() const { return m_resizing != nullptr; }
    uint16_t F_getCursorId() const { return m_cursorId; }
    const QCursor& F_getCursor() const { return m_cursor; }

    // The cursor shown while a splitter is dragged out of the window's side.
    static constexpr uint16_t C_cursorNoResize = 6021;

  protected:
    CView1D& m_view;
    uint16_t m_cursorId;
    QCursor m_cursor;
    Presentation_Graphics::C1DGraphicPortlet* m_resizing = nullptr;
    Presentation::S_rect m_resizeStart;
    bool m_buttonDown = false;
};

class CView1DInteractorSelect : public CView1DInteractor
{
  public:
    explicit CView1DInteractorSelect(CView1D& view) : CView1DInteractor(view, 0) {}
};

// The tools with a drag of their own: a press in a plot starts it, moves carry it, the release
// ends it, and Escape or a lost capture breaks it off without changing anything.
class CView1DDragInteractor : public CView1DInteractor
{
  public:
    CView1DDragInteractor(CView1D& view, uint16_t cursorId) : CView1DInteractor(view, cursorId) {}

    void P_onKeyDown(int key, int repeatCount, Qt::KeyboardModifiers flags, bool& handled) override;
    void P_onLButtonDown(Qt::KeyboardModifiers flags, int x, int y, bool& handled) override;
    void P_onLButtonUp(Qt::KeyboardModifiers flags, int x, int y, bool& handled) override;
    void P_onMouseMove(Qt::KeyboardModifiers flags, int x, int y, bool& handled) override;
    void P_onCaptureChanged(QWidget* window, bool& handled) override;
    bool F_isDragging() const { return m_dragging; }

  protected:
    virtual bool F_begin(const QPoint& point) = 0;
    virtual void P_step(const QPoint& point) = 0;
    virtual void P_end(const QPoint& point) = 0;
    virtual void P_cancel() = 0;
    bool m_dragging = false;
};

class CView1DInteractorPan : public CView1DDragInteractor
{
  public:
    explicit CView1DInteractorPan(CView1D& view) : CView1DDragInteractor(view, 6022) {}

  protected:
    bool F_begin(const QPoint& point) override;
    void P_step(const QPoint& point) override;
    void P_end(const QPoint& point) override;
    void P_cancel() override;
};

class CView1DInteractorZoom : public CView1DDragInteractor
{
  public:
    explicit CView1DInteractorZoom(CView1D& view) : CView1DDragInteractor(view, 6023) {}

  protected:
    bool F_begin(const QPoint& point) override;
    void P_step(const QPoint& point) override;
    void P_end(const QPoint& point) override;
    void P_cancel() override;
};

class CView1DInteractorTimeSynchronization : public CView1DDragInteractor
{
  public:
    explicit CView1DInteractorTimeSynchronization(CView1D& view) : CView1DDragInteractor(view, 6024) {}

  protected:
    bool F_begin(const QPoint& point) override;
    void P_step(const QPoint& point) override;
    void P_end(const QPoint& point) override;
    void P_cancel() override;
};

class CView1DInteractorStatistics : public CView1DDragInteractor
{
  public:
    explicit CView1DInteractorStatistics(CView1D& view) : CView1DDragInteractor(view, 6025) {}

  protected:
    bool F_begin(const QPoint& point) override;
    void P_step(const QPoint& point) override;
    void P_end(const QPoint& point) override;
    void P_cancel() override;
};

} // namespace Application_Base_View_1D
