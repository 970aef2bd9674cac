/*
 * Turns the key and mouse events of the time-plot view into calls on CView1D, which does the
 * scrolling, zooming, splitting and selecting. The base class runs one gesture, the splitter drag
 * held in m_resizing; CView1DDragInteractor adds a second, held in m_dragging, and begins it only
 * when the press did not start a split. Both take the capture at the start and end in one of two
 * ways: the button release completes them, a lost capture cancels them. Escape therefore just
 * releases the capture and leaves the undoing to P_onCaptureChanged. The tools at the end supply
 * the begin, step, end and cancel of their own drag.
 */
#include "gui/views/view_1d_interactors.h"

#include "gui/framework/base_document.h"
#include "gui/framework/view_user_actions.h"
#include "gui/views/1d_graphic_measure_portlet.h"
#include "gui/views/1d_graphic_portlet.h"
#include "gui/views/view_1d.h"

#include <cstdlib>

namespace Application_Base_View_1D
{

namespace
{
// The base has one constructor for a Qt cursor shape and another for a cursor id, so the choice is
// made in a function whose result initialises it.
Tools_Application::CCursorInteractor F_cursorBase(uint16_t cursorId)
{
    return cursorId == 0 ? Tools_Application::CCursorInteractor(Qt::ArrowCursor)
                         : Tools_Application::CCursorInteractor(cursorId);
}
} // namespace

CView1DInteractor::CView1DInteractor(CView1D& view, uint16_t cursorId)
    : CCursorInteractor(F_cursorBase(cursorId)), m_view(view), m_cursorId(cursorId),
      m_cursor(cursorId == 0 ? QCursor(Qt::ArrowCursor) : Tools_Application::F_loadCursorResource(cursorId))
{
}

// Shift matters for F, Z and U alone, where it turns the vertical command into the horizontal one:
// Z zooms in vertically, Shift+Z horizontally. The arrows give the same command with or without
// it.
int CView1DInteractor::F_commandOfKey(int key, Qt::KeyboardModifiers flags)
{
    const bool shift = flags & Qt::ShiftModifier;
    switch (key)
    {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return CView1D::E_cmdDelete;
    case Qt::Key_Left:
        return CView1D::E_cmdScrollLeft;
    case Qt::Key_Right:
        return CView1D::E_cmdScrollRight;
    case Qt::Key_Up:
        return CView1D::E_cmdScrollUp;
    case Qt::Key_Down:
        return CView1D::E_cmdScrollDown;
    case Qt::Key_F:
        return shift ? CView1D::E_cmdHorizontalViewAll : CView1D::E_cmdVerticalViewAll;
    case Qt::Key_Z:
        return shift ? CView1D::E_cmdHorizontalZoomIn : CView1D::E_cmdVerticalZoomIn;
    case Qt::Key_U:
        return shift ? CView1D::E_cmdHorizontalZoomOut : CView1D::E_cmdVerticalZoomOut;
    default:
        return 0;
    }
}

void CView1DInteractor::P_onKeyDown(int key, int, Qt::KeyboardModifiers flags, bool& handled)
{
    if (key == Qt::Key_Escape)
    {
        // The capture loss puts the size back.
        if (m_resizing)
            m_view.P_releaseCapture();
        handled = true;
        return;
    }
    const int command = F_commandOfKey(key, flags);
    // handled stays as the caller set it, so a key without a command is not reported as taken.
    if (command == 0)
        return;
    m_view.P_onCommand(command);
    handled = true;
}

void CView1DInteractor::P_onLButtonDown(Qt::KeyboardModifiers, int x, int y, bool& handled)
{
    handled = true;
    m_buttonDown = true;
    // A second press during a split must not begin another, which would replace the portlet held
    // in m_resizing.
    if (m_resizing)
        return;
    const QPoint point(x, y);
    // A press on the gap between two graphics drags it, as a splitter.
    if (Presentation_Graphics::C1DGraphicPortlet* above = m_view.F_getSplitterAt(point);
        above && m_view.F_beginSplit(point))
    {
        m_view.P_setSelectedPortlet(above);
        m_view.setCursor(Qt::SplitVCursor);
        m_resizing = above;
        m_resizeStart = above->F_getRect();
        m_view.P_setCapture();
        return;
    }
    // Reached also when F_beginSplit refuses the gap. A null frame is passed on as the selection,
    // and the cast below then gives null, so no legend entry is looked for.
    Presentation_Graphics::C1DGraphicPortlet* frame = m_view.F_getPortletAt(point, 0);
    m_view.P_setSelectedPortlet(frame);
    if (auto* measure = dynamic_cast<Presentation_Graphics::C1DGraphicMeasurePortlet*>(frame))
    {
        measure->P_selectLegendEntry(QPointF(m_view.F_toFrame(*frame, point)));
        m_view.F_updateRibbonMarkerStyle();
    }
    m_view.setCursor(m_cursor);
}

// Selects as the left button does, but leaves m_buttonDown and the cursor alone and starts no
// gesture.
void CView1DInteractor::P_onRButtonDown(Qt::KeyboardModifiers, int x, int y, bool& handled)
{
    handled = true;
    if (m_resizing)
        return;
    const QPoint point(x, y);
    Presentation_Graphics::C1DGraphicPortlet* frame = m_view.F_getPortletAt(point, 0);
    m_view.P_setSelectedPortlet(frame);
    if (auto* measure = dynamic_cast<Presentation_Graphics::C1DGraphicMeasurePortlet*>(frame))
    {
        measure->P_selectLegendEntry(QPointF(m_view.F_toFrame(*frame, point)));
        m_view.F_updateRibbonMarkerStyle();
    }
}

void CView1DInteractor::P_onMouseMove(Qt::KeyboardModifiers, int x, int y, bool& handled)
{
    handled = true;
    const QPoint point(x, y);
    Business_Processing::CProcessingTime time;
    // The time is used only if F_getTimeAt succeeds for the point; during a split the time cursor
    // stands still.
    if (!m_resizing && m_view.F_getTimeAt(point, time) && m_view.F_getDocument())
    {
        m_view.F_getDocument()->P_setCurrentTime(time);
        m_view.F_getDocument()->P_updateAllViews(Application_Base::E_hintTimeCursor, nullptr);
    }
    if (!m_resizing)
    {
        bool onSplitter = false;
        // With the button held, neither the gap nor the hover is looked at, so the tool keeps its
        // own cursor until the release.
        if (!m_buttonDown)
        {
            onSplitter = m_view.F_getSplitterAt(point) != nullptr;
            if (onSplitter)
                m_view.setCursor(Qt::SplitVCursor);
            m_view.P_hoverAt(point);
        }
        // Run on each move off a gap, which is what takes the split cursor away again.
        if (!onSplitter)
            m_view.setCursor(m_cursor);
        return;
    }
    // The capture lets x leave the window. With a width of 800, x from 0 to 799 moves the split;
    // at -1 or 800 the heights stay as last set and only the cursor changes.
    if (x >= 0 && x < m_view.F_getClientWidth())
    {
        // The heights follow the gap, each frame kept at its minimum at least.
        m_view.setCursor(Qt::SplitVCursor);
        m_view.P_splitTo(point);
    }
    else
        m_view.setCursor(Tools_Application::F_loadCursorResource(C_cursorNoResize, Qt::ForbiddenCursor));
}

void CView1DInteractor::P_onLButtonUp(Qt::KeyboardModifiers, int, int, bool& handled)
{
    handled = true;
    m_buttonDown = false;
    if (!m_resizing)
        return;
    // The flag goes first, so that the capture loss the release causes finds no split.
    m_resizing = nullptr;
    m_view.P_releaseCapture();
    m_view.P_endSplit(true);
}

// Also runs after the release in P_onLButtonUp, where m_resizing is already null and the completed
// split is left alone. A capture lost in any other way finds it set and ends the split with false.
void CView1DInteractor::P_onCaptureChanged(QWidget*, bool& handled)
{
    handled = true;
    m_buttonDown = false;
    if (!m_resizing)
        return;
    m_resizing = nullptr;
    m_view.P_endSplit(false);
}

void CView1DInteractor::P_onMouseLeave(bool& handled)
{
    handled = true;
    m_view.P_endHover();
}

void CView1DDragInteractor::P_onKeyDown(int key, int repeatCount, Qt::KeyboardModifiers flags, bool& handled)
{
    if (key == Qt::Key_Escape)
    {
        // One release serves both gestures, as P_onCaptureChanged cancels a drag and a split
        // alike.
        m_view.P_releaseCapture();
        handled = true;
        return;
    }
    CView1DInteractor::P_onKeyDown(key, repeatCount, flags, handled);
}

void CView1DDragInteractor::P_onLButtonDown(Qt::KeyboardModifiers flags, int x, int y, bool& handled)
{
    // The base goes first: it selects the graphic under the mouse and may take the press for a
    // split, which m_resizing then shows. If F_begin returns false, the press remains a plain
    // click.
    CView1DInteractor::P_onLButtonDown(flags, x, y, handled);
    if (!m_dragging && !m_resizing && F_begin(QPoint(x, y)))
    {
        m_dragging = true;
        m_view.P_setCapture();
    }
}

void CView1DDragInteractor::P_onMouseMove(Qt::KeyboardModifiers flags, int x, int y, bool& handled)
{
    if (!m_dragging)
    {
        // Only without a drag does the base see the move, so the time cursor, the hover and the
        // splitter rest while one runs.
        CView1DInteractor::P_onMouseMove(flags, x, y, handled);
        return;
    }
    handled = true;
    P_step(QPoint(x, y));
    m_view.update();
}

void CView1DDragInteractor::P_onLButtonUp(Qt::KeyboardModifiers flags, int x, int y, bool& handled)
{
    if (!m_dragging)
    {
        CView1DInteractor::P_onLButtonUp(flags, x, y, handled);
        return;
    }
    handled = true;
    // The base, which otherwise clears this flag, is not called on this path.
    m_buttonDown = false;
    // The flag goes first, so that the capture loss the release causes finds no drag.
    m_dragging = false;
    m_view.P_releaseCapture();
    P_end(QPoint(x, y));
}

void CView1DDragInteractor::P_onCaptureChanged(QWidget* window, bool& handled)
{
    if (m_dragging)
    {
        // Cleared before P_cancel, so that a further capture change arriving meanwhile cannot
        // cancel twice.
        m_dragging = false;
        P_cancel();
    }
    CView1DInteractor::P_onCaptureChanged(window, handled);
}

bool CView1DInteractorPan::F_begin(const QPoint& point)
{
    return m_view.F_beginPan(point);
}
void CView1DInteractorPan::P_step(const QPoint& point)
{
    m_view.P_panTo(point);
}
// The release point is not used: the pan stays where the last P_step put it. The view is asked
// first whether it still has a pan to end.
void CView1DInteractorPan::P_end(const QPoint&)
{
    if (m_view.F_getPanDrag())
        m_view.P_endPan(false);
}
void CView1DInteractorPan::P_cancel()
{
    if (m_view.F_getPanDrag())
        m_view.P_endPan(true);
}

bool CView1DInteractorZoom::F_begin(const QPoint& point)
{
    return m_view.F_beginZoom(point);
}
void CView1DInteractorZoom::P_step(const QPoint& point)
{
    m_view.P_zoomTo(point);
}
// Unlike the pan, the zoom is completed with the release point itself.
void CView1DInteractorZoom::P_end(const QPoint& point)
{
    if (m_view.F_getZoomDrag())
        m_view.P_endZoom(point);
}
void CView1DInteractorZoom::P_cancel()
{
    m_view.P_cancelZoom();
}

bool CView1DInteractorTimeSynchronization::F_begin(const QPoint& point)
{
    return m_view.F_beginTimeSynchro(point);
}
void CView1DInteractorTimeSynchronization::P_step(const QPoint& point)
{
    m_view.P_timeSynchroTo(point);
}
void CView1DInteractorTimeSynchronization::P_end(const QPoint& point)
{
    m_view.P_endTimeSynchro(point, false);
}
// The flag true marks the cancel; the point (0, 0) does not tell where the mouse is.
void CView1DInteractorTimeSynchronization::P_cancel()
{
    m_view.P_endTimeSynchro(QPoint(0, 0), true);
}

bool CView1DInteractorStatistics::F_begin(const QPoint& point)
{
    return m_view.F_beginStatistics(point);
}
void CView1DInteractorStatistics::P_step(const QPoint& point)
{
    m_view.P_statisticsTo(point);
}
// Ends only a drag the view still holds, whereas P_cancel calls the view without asking.
void CView1DInteractorStatistics::P_end(const QPoint& point)
{
    if (m_view.F_getStatisticsDrag())
        m_view.P_endStatistics(point);
}
void CView1DInteractorStatistics::P_cancel()
{
    m_view.P_cancelStatistics();
}

} // namespace Application_Base_View_1D
