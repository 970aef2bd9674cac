#pragma once

#include <QCursor>
#include <QWidget>
#include <cstdint>

namespace Tools_Application
{
// One tool of a view (select, zoom, pan, measure...): the view forwards its input to it. Each
// operation says through handled whether it took the message; the base takes none.
class CInteractor
{
  public:
    virtual ~CInteractor() = default;
    virtual void P_activate() {}
    virtual void P_deactivate() {}
    virtual void P_onKeyDown(int key, int repeatCount, Qt::KeyboardModifiers flags, bool& handled);
    virtual void P_onKeyUp(int key, int repeatCount, Qt::KeyboardModifiers flags, bool& handled);
    virtual void P_onLButtonDown(Qt::KeyboardModifiers flags, int x, int y, bool& handled);
    virtual void P_onLButtonUp(Qt::KeyboardModifiers flags, int x, int y, bool& handled);
    virtual void P_onLButtonDblClk(Qt::KeyboardModifiers flags, int x, int y, bool& handled);
    virtual void P_onMButtonDown(Qt::KeyboardModifiers flags, int x, int y, bool& handled);
    virtual void P_onMButtonUp(Qt::KeyboardModifiers flags, int x, int y, bool& handled);
    virtual void P_onMButtonDblClk(Qt::KeyboardModifiers flags, int x, int y, bool& handled);
    virtual void P_onRButtonDown(Qt::KeyboardModifiers flags, int x, int y, bool& handled);
    virtual void P_onRButtonUp(Qt::KeyboardModifiers flags, int x, int y, bool& handled);
    virtual void P_onRButtonDblClk(Qt::KeyboardModifiers flags, int x, int y, bool& handled);
    virtual void P_onMouseMove(Qt::KeyboardModifiers flags, int x, int y, bool& handled);
    virtual bool F_onMouseWheel(Qt::KeyboardModifiers flags, int delta, int x, int y, bool& handled);
    // inClient: the cursor is over the client area (not a border).
    virtual bool F_onSetCursor(QWidget* window, bool inClient, bool& handled);
    virtual void P_onCaptureChanged(QWidget* window, bool& handled);
    virtual void P_onMouseLeave(bool& handled);
};

// The program's cursor of that identifier (":/cursors/<id>.png", 32 by 32, its hot spot at the
// arrow's tip, or at the centre for 6021); the fallback shape when there is none.
QCursor F_loadCursorResource(uint16_t cursorId, Qt::CursorShape fallback = Qt::ArrowCursor);

// Shows its cursor over the window's client area while it is the current tool.
class CCursorInteractor : public CInteractor
{
  public:
    explicit CCursorInteractor(Qt::CursorShape cursor) : m_cursor(cursor) {}
    // A cursor among the program's cursors (F_loadCursorResource).
    explicit CCursorInteractor(uint16_t cursorId) : m_cursor(F_loadCursorResource(cursorId)) {}
    bool F_onSetCursor(QWidget* window, bool inClient, bool& handled) override;

  private:
    QCursor m_cursor;
};

// Hands one input event of the window to the interactor; true when the interactor took it (the
// event is then accepted and the window's own processing must not run).
bool F_forwardToInteractor(CInteractor& interactor, QWidget& window, QEvent* event);

// A window that forwards its input to the current interactor (not owned); what the interactor
// leaves unhandled gets the window's default processing.
class CInteractorWnd : public QWidget
{
    Q_OBJECT

  public:
    explicit CInteractorWnd(QWidget* parent = nullptr);
    // The former interactor is deactivated, then the new one activated.
    void P_setInteractor(CInteractor* interactor);
    CInteractor* F_getInteractor() const { return m_interactor; }

  protected:
    bool event(QEvent* event) override;

  private:
    CInteractor* m_interactor = nullptr;
};

// The same for the document views.
using CInteractorView = CInteractorWnd;
} // namespace Tools_Application
