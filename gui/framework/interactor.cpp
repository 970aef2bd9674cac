/*
 * Routes the input events of a widget to an exchangeable interactor object. CInteractorWnd::event
 * offers each event to the current interactor through F_forwardToInteractor, which translates it
 * into one of the handler calls and reports whether it was handled. What is not handled goes on to
 * QWidget::event. The base class handlers decline, so a derived interactor overrides just those it
 * needs; CCursorInteractor does so to show its own cursor.
 */
#include "gui/framework/interactor.h"

#include "gui/framework/png_resource.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QWheelEvent>

namespace Tools_Application
{
// F_forwardToInteractor passes handled in as true, so an override that never touches it takes the
// event. These defaults must therefore clear it, or the widget would lose its ordinary behaviour.
void CInteractor::P_onKeyDown(int, int, Qt::KeyboardModifiers, bool& handled)
{
    handled = false;
}
void CInteractor::P_onKeyUp(int, int, Qt::KeyboardModifiers, bool& handled)
{
    handled = false;
}
void CInteractor::P_onLButtonDown(Qt::KeyboardModifiers, int, int, bool& handled)
{
    handled = false;
}
void CInteractor::P_onLButtonUp(Qt::KeyboardModifiers, int, int, bool& handled)
{
    handled = false;
}
void CInteractor::P_onLButtonDblClk(Qt::KeyboardModifiers, int, int, bool& handled)
{
    handled = false;
}
void CInteractor::P_onMButtonDown(Qt::KeyboardModifiers, int, int, bool& handled)
{
    handled = false;
}
void CInteractor::P_onMButtonUp(Qt::KeyboardModifiers, int, int, bool& handled)
{
    handled = false;
}
void CInteractor::P_onMButtonDblClk(Qt::KeyboardModifiers, int, int, bool& handled)
{
    handled = false;
}
void CInteractor::P_onRButtonDown(Qt::KeyboardModifiers, int, int, bool& handled)
{
    handled = false;
}
void CInteractor::P_onRButtonUp(Qt::KeyboardModifiers, int, int, bool& handled)
{
    handled = false;
}
void CInteractor::P_onRButtonDblClk(Qt::KeyboardModifiers, int, int, bool& handled)
{
    handled = false;
}
void CInteractor::P_onMouseMove(Qt::KeyboardModifiers, int, int, bool& handled)
{
    handled = false;
}
// F_forwardToInteractor ignores the returned value; handled alone decides whether the event goes
// on to the widget.
bool CInteractor::F_onMouseWheel(Qt::KeyboardModifiers, int, int, int, bool& handled)
{
    handled = false;
    return false;
}
bool CInteractor::F_onSetCursor(QWidget*, bool, bool& handled)
{
    handled = false;
    return false;
}
void CInteractor::P_onCaptureChanged(QWidget*, bool& handled)
{
    handled = false;
}
void CInteractor::P_onMouseLeave(bool& handled)
{
    handled = false;
}

QCursor F_loadCursorResource(uint16_t cursorId, Qt::CursorShape fallback)
{
    // Comes before the load, which reads the picture from the resources compiled into the program.
    // For id 6021 the path is :/cursors/6021.png; a picture that does not load gives the fallback
    // shape.
    Tools::P_initFrameworkResources();
    QPixmap picture;
    if (!picture.load(QStringLiteral(":/cursors/%1.png").arg(cursorId), "PNG"))
        return QCursor(fallback);
    // The "no drop" circle points with its centre; the others with their arrow's tip.
    return cursorId == 6021 ? QCursor(picture, 16, 15) : QCursor(picture, 1, 1);
}

bool CCursorInteractor::F_onSetCursor(QWidget* window, bool inClient, bool& handled)
{
    // The request counts as handled even outside the client area or without a window, where the
    // cursor stays unchanged.
    handled = true;
    if (inClient && window != nullptr)
        window->setCursor(m_cursor);
    return true;
}

CInteractorWnd::CInteractorWnd(QWidget* parent) : QWidget(parent)
{
    // Without tracking, Qt sends mouse moves only while a button is held, and the cursor would not
    // follow the interactor on plain hovering. Strong focus lets the window get key events after a
    // click or by Tab.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void CInteractorWnd::P_setInteractor(CInteractor* interactor)
{
    // A null interactor is ignored and the current one stays active, so this call cannot clear it.
    if (interactor == nullptr)
        return;
    // The old interactor is deactivated while it is still the current one, and the new one is
    // activated once it is in place. Setting the same interactor again runs both calls on it.
    if (m_interactor != nullptr)
        m_interactor->P_deactivate();
    m_interactor = interactor;
    m_interactor->P_activate();
}

bool F_forwardToInteractor(CInteractor& interactor, QWidget& window, QEvent* event)
{
    bool handled = true;
    // The cast happens when the lambda is called, so mouse, x and y may be used in the mouse cases
    // only. Positions lose their fraction: 12.7 becomes 12.
    const auto mouse = [event] { return static_cast<QMouseEvent*>(event); };
    const auto x = [&] { return static_cast<int>(mouse()->position().x()); };
    const auto y = [&] { return static_cast<int>(mouse()->position().y()); };
    switch (event->type())
    {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    {
        auto* key = static_cast<QKeyEvent*>(event);
        // The second argument is 1 for a first press and 2 for an automatic repeat of a held key;
        // a release passes 1.
        if (event->type() == QEvent::KeyPress)
            interactor.P_onKeyDown(key->key(), key->isAutoRepeat() ? 2 : 1, key->modifiers(), handled);
        else
            interactor.P_onKeyUp(key->key(), 1, key->modifiers(), handled);
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    {
        const Qt::MouseButton button = mouse()->button();
        const Qt::KeyboardModifiers flags = mouse()->modifiers();
        const QEvent::Type type = event->type();
        if (button == Qt::LeftButton)
        {
            if (type == QEvent::MouseButtonPress)
                interactor.P_onLButtonDown(flags, x(), y(), handled);
            else if (type == QEvent::MouseButtonRelease)
                interactor.P_onLButtonUp(flags, x(), y(), handled);
            else
                interactor.P_onLButtonDblClk(flags, x(), y(), handled);
        }
        else if (button == Qt::MiddleButton)
        {
            if (type == QEvent::MouseButtonPress)
                interactor.P_onMButtonDown(flags, x(), y(), handled);
            else if (type == QEvent::MouseButtonRelease)
                interactor.P_onMButtonUp(flags, x(), y(), handled);
            else
                interactor.P_onMButtonDblClk(flags, x(), y(), handled);
        }
        else if (button == Qt::RightButton)
        {
            if (type == QEvent::MouseButtonPress)
                interactor.P_onRButtonDown(flags, x(), y(), handled);
            else if (type == QEvent::MouseButtonRelease)
                interactor.P_onRButtonUp(flags, x(), y(), handled);
            else
                interactor.P_onRButtonDblClk(flags, x(), y(), handled);
        }
        else
        {
            // Other buttons, such as back and forward, have no handler. The flag still holds its
            // initial true here and must be cleared, or their events would be swallowed.
            handled = false;
        }
        break;
    }
    case QEvent::MouseMove:
        // The cursor is settled before the move is reported. During a drag the position can lie
        // outside the window, and the test then passes false. The flag is set again afterwards so
        // that the cursor's answer does not count as the move's.
        interactor.F_onSetCursor(&window, window.rect().contains(mouse()->position().toPoint()), handled);
        handled = true;
        interactor.P_onMouseMove(mouse()->modifiers(), x(), y(), handled);
        break;
    case QEvent::Wheel:
    {
        // The vertical turn is passed on in Qt's units, 120 for one notch of a common wheel; a
        // purely horizontal turn arrives as 0.
        auto* wheel = static_cast<QWheelEvent*>(event);
        interactor.F_onMouseWheel(wheel->modifiers(), wheel->angleDelta().y(),
                                  static_cast<int>(wheel->position().x()),
                                  static_cast<int>(wheel->position().y()), handled);
        break;
    }
    case QEvent::Leave:
        interactor.P_onMouseLeave(handled);
        break;
    case QEvent::UngrabMouse:
        // The event does not name the widget that takes over the mouse, so null is passed.
        interactor.P_onCaptureChanged(nullptr, handled);
        break;
    default:
        // Returns at once, since handled is still true and leaving the switch would accept an
        // event that no handler saw.
        return false;
    }
    if (handled)
        event->accept();
    return handled;
}

bool CInteractorWnd::event(QEvent* event)
{
    // A handled event skips QWidget::event altogether, including its own key treatment: a Tab
    // press taken by the interactor does not move the focus.
    if (m_interactor != nullptr && F_forwardToInteractor(*m_interactor, *this, event))
        return true;
    return QWidget::event(event);
}
} // namespace Tools_Application
