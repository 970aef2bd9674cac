/*
 * Turns mouse, wheel and key input on the plan window into panning, zooming and measuring, and
 * keeps the extent the window projects when it paints. A left press arms a drag, F_dragStarts
 * makes it a running one after enough movement, and button release, Escape or a capture change
 * ends it. During a pan the extent follows the pointer step by step, and the view gets the total
 * offset once, at the end. Both interactors live in the window and keep their own drag flags;
 * m_captured sits in the window, where both set and clear it.
 */
#include "gui/views/plan_interactors.h"

#include "gui/views/plan_view.h"

#include <QApplication>
#include <QOpenGLFunctions_1_1>
#include <QResizeEvent>

#include <cmath>
#include <cstdlib>

namespace Application_Base_View_Plan
{

// One notch is 120 units and the division truncates: 120 gives -1 notch and the factor 1.2, -240
// gives 2 notches and about 0.694, and a turn below 120 gives 0 notches and 1.0, which changes
// nothing.
double CBaseViewPlanItr::F_wheelFactor(int delta)
{
    const int notches = static_cast<int16_t>(delta) / -120;
    return 1.0 / std::pow(1.2, notches);
}

bool CBaseViewPlanItr::F_onMouseWheel(Qt::KeyboardModifiers, int delta, int x, int y, bool& handled)
{
    QPoint point(x, y);
    // A wheel position outside the window has no map point under it, so the zoom then works about
    // the centre.
    if (!m_window.rect().contains(point))
        point = m_window.rect().center();
    m_window.F_getView().P_zoomAt(point, F_wheelFactor(delta));
    handled = true;
    return true;
}

void CBaseViewPlanItr::P_onRButtonUp(Qt::KeyboardModifiers, int, int, bool& handled)
{
    // No context menu in the middle of a drag.
    handled = m_dragging;
}

// Returns false for a key it does not use, which the callers pass on as unhandled. Arrows move by
// a quarter of the window, 200 pixels for a width of 800; the two zoom factors are reciprocal, so
// U followed by Z restores the scale up to rounding.
bool CBaseViewPlanItr::F_navigateByKey(int key)
{
    CBaseViewPlan& view = m_window.F_getView();
    const int w = m_window.width();
    const int h = m_window.height();
    const QPoint centre(w / 2, h / 2);
    switch (key)
    {
    case Qt::Key_Left:
        view.F_panView(w / 4, 0);
        return true;
    case Qt::Key_Up:
        view.F_panView(0, h / 4);
        return true;
    case Qt::Key_Right:
        view.F_panView(-w / 4, 0);
        return true;
    case Qt::Key_Down:
        view.F_panView(0, -h / 4);
        return true;
    case Qt::Key_F:
        view.P_viewAll();
        return true;
    case Qt::Key_U:
    case Qt::Key_Minus:
        view.P_zoomAt(centre, 0.6666667);
        return true;
    case Qt::Key_Z:
    case Qt::Key_Plus:
        view.P_zoomAt(centre, 1.5);
        return true;
    default:
        return false;
    }
}

// Maps the pixel linearly into the extent, with y flipped because window rows count downwards.
// With an extent of -100 to 100 on both axes and a 400 by 400 window, pixel (100, 100) becomes
// (-50, 50).
void CBaseViewPlanItr::P_trackPointer(int x, int y)
{
    const CBaseViewPlanOpenGlWnd::S_extent& extent = m_window.F_getExtent();
    const int w = m_window.width();
    const int h = m_window.height();
    if (!extent.valid || w <= 0 || h <= 0)
        return;
    CBaseViewPlan& view = m_window.F_getView();
    double px = extent.xmin + (extent.xmax - extent.xmin) * x / w;
    double py = extent.ymax - (extent.ymax - extent.ymin) * y / h;
    // The extent is relative to the view's origin, so the origin is added back before the position
    // is shown.
    if (view.F_hasOrigin())
    {
        px += view.F_getOriginX();
        py += view.F_getOriginY();
    }
    view.P_showPointerPosition(px, py);
    m_window.update();
}

bool CBaseViewPlanItr::F_dragStarts(int x, int y)
{
    if (!m_armed || m_dragging)
        return false;
    const QPoint point(x, y);
    // The distance is the sum of both axes: with a start distance of 10, a move by (6, 4) is
    // enough.
    if ((point - m_start).manhattanLength() < QApplication::startDragDistance())
        return false;
    m_armed = false;
    m_dragging = true;
    m_window.m_captured = true;
    return true;
}

void CBaseViewPlanItrNavigation::P_onLButtonDown(Qt::KeyboardModifiers, int x, int y, bool& handled)
{
    m_armed = true;
    // m_last starts at the press, so the first pan step also covers the movement made before the
    // drag began.
    m_start = m_last = QPoint(x, y);
    handled = true;
}

void CBaseViewPlanItrNavigation::P_onMouseMove(Qt::KeyboardModifiers, int x, int y, bool& handled)
{
    P_trackPointer(x, y);
    if (F_dragStarts(x, y))
        P_beginPan();
    if (!m_dragging)
    {
        handled = false;
        return;
    }
    handled = true;
    const QPoint point(x, y);
    const QPoint delta = point - m_last;
    if (!delta.isNull())
    {
        m_last = point;
        P_panBy(delta);
    }
}

void CBaseViewPlanItrNavigation::P_beginPan()
{
    m_window.setCursor(Qt::SizeAllCursor);
    CBaseViewPlan& view = m_window.F_getView();
    if (view.F_isUsable() && view.F_getSheet())
    {
        m_window.m_interaction = true;
        m_window.update();
    }
}

void CBaseViewPlanItrNavigation::P_panBy(const QPoint& delta)
{
    CBaseViewPlan& view = m_window.F_getView();
    if (view.F_isUsable() && view.F_getSheet())
        m_window.P_panExtent(delta.x(), delta.y());
}

void CBaseViewPlanItrNavigation::P_onLButtonUp(Qt::KeyboardModifiers, int x, int y, bool& handled)
{
    handled = true;
    m_armed = false;
    if (!m_dragging || !m_window.m_captured)
        return;
    const QPoint point(x, y);
    // Movement since the last move event is applied first, so that m_last - m_start is the whole
    // offset when the pan ends.
    if (point != m_last)
    {
        const QPoint delta = point - m_last;
        m_last = point;
        P_panBy(delta);
    }
    P_endPan(false);
}

// The flags are cleared before the view is called, so a capture change arriving afterwards finds
// no drag and does not finish the pan twice.
void CBaseViewPlanItrNavigation::P_endPan(bool cancel)
{
    m_dragging = false;
    m_window.m_captured = false;
    m_window.setCursor(Qt::ArrowCursor);
    m_window.F_getView().P_finishPan(m_last - m_start, cancel);
}

void CBaseViewPlanItrNavigation::P_onCaptureChanged(QWidget*, bool& handled)
{
    handled = true;
    m_armed = false;
    if (m_dragging)
        P_endPan(true);
}

void CBaseViewPlanItrNavigation::P_onKeyDown(int key, int, Qt::KeyboardModifiers, bool& handled)
{
    // During a pan every key is consumed, so that keyboard navigation cannot shift the map under
    // the drag.
    if (m_dragging)
    {
        handled = true;
        if (key == Qt::Key_Escape && m_window.m_captured)
            P_endPan(true);
        return;
    }
    handled = F_navigateByKey(key);
}

void CBaseViewPlanItrMesure::P_onLButtonDown(Qt::KeyboardModifiers, int x, int y, bool& handled)
{
    m_armed = true;
    m_start = m_last = QPoint(x, y);
    handled = true;
}

void CBaseViewPlanItrMesure::P_onMouseMove(Qt::KeyboardModifiers, int x, int y, bool& handled)
{
    // The measure starts where the button went down.
    if (F_dragStarts(x, y))
        m_window.F_getView().P_startMeasure(m_start);
    if (m_dragging)
    {
        handled = true;
        m_last = QPoint(x, y);
        m_window.F_getView().P_moveMeasure(m_last);
    }
    else
        handled = false;
    P_trackPointer(x, y);
}

void CBaseViewPlanItrMesure::P_onRButtonDown(Qt::KeyboardModifiers, int x, int y, bool& handled)
{
    handled = true;
    if (!m_dragging)
        return;
    // Keeping the vertex in m_last spares a further P_moveMeasure if the button is released at the
    // same point.
    m_last = QPoint(x, y);
    m_window.F_getView().P_addMeasureVertex(m_last);
}

// Release, Escape and a capture change all end here alike; unlike a pan, a measure has no cancel
// flag.
void CBaseViewPlanItrMesure::P_endMeasure()
{
    m_dragging = false;
    m_armed = false;
    m_window.m_captured = false;
    m_window.F_getView().P_endMeasureDrag();
}

void CBaseViewPlanItrMesure::P_onLButtonUp(Qt::KeyboardModifiers, int x, int y, bool& handled)
{
    handled = true;
    m_armed = false;
    if (!m_dragging || !m_window.m_captured)
        return;
    const QPoint point(x, y);
    if (point != m_last)
    {
        m_last = point;
        m_window.F_getView().P_moveMeasure(point);
    }
    P_endMeasure();
}

void CBaseViewPlanItrMesure::P_onCaptureChanged(QWidget*, bool& handled)
{
    handled = true;
    m_armed = false;
    if (m_dragging)
        P_endMeasure();
}

void CBaseViewPlanItrMesure::P_onKeyDown(int key, int, Qt::KeyboardModifiers, bool& handled)
{
    // Keys other than Escape still navigate during a measure, so the map can be moved to reach a
    // distant point.
    if (key == Qt::Key_Escape && m_dragging)
    {
        handled = true;
        if (m_window.m_captured)
            P_endMeasure();
        return;
    }
    handled = F_navigateByKey(key);
}

CBaseViewPlanOpenGlWnd::CBaseViewPlanOpenGlWnd(CBaseViewPlan& view, QWidget* parent)
    : COpenGLWnd(parent), m_view(view), m_navigation(*this), m_mesure(*this)
{
    P_setInteractor(&m_navigation);
}

CBaseViewPlanOpenGlWnd::~CBaseViewPlanOpenGlWnd() = default;

// Shows the whole requested range at one resolution for both axes: the coarser one wins and the
// other axis is widened about its centre. A range of 0 to 100 on both axes in a 400 by 200 window
// gives rx 0.25 and ry 0.5, so x becomes -50 to 150 at 0.5.
void CBaseViewPlanOpenGlWnd::P_fitExtent(double x0, double x1, double y0, double y1)
{
    const int w = width();
    const int h = height();
    if (w <= 0 || h <= 0)
    {
        m_extent = {x0, x1, y0, y1, 1.0, true};
    }
    else
    {
        const double ry = (y1 - y0) / h;
        const double rx = (x1 - x0) / w;
        if (ry < rx)
        {
            const double cy = (y0 + y1) / 2.0;
            m_extent = {x0, x1, cy - h * rx / 2.0, cy + h * rx / 2.0, rx, true};
        }
        else
        {
            const double cx = (x0 + x1) / 2.0;
            m_extent = {cx - w * ry / 2.0, cx + w * ry / 2.0, y0, y1, ry, true};
        }
    }
    update();
}

// Moves the extent against the drag so that the content follows the pointer: at resolution 0.5, dx
// = 10 lowers xmin and xmax by 5. The signs differ for y because pixels count downwards.
void CBaseViewPlanOpenGlWnd::P_panExtent(int dx, int dy)
{
    if (!m_extent.valid)
        return;
    const double r = m_extent.resolution;
    P_fitExtent(m_extent.xmin - dx * r, m_extent.xmax - dx * r, m_extent.ymin + dy * r,
                m_extent.ymax + dy * r);
}

void CBaseViewPlanOpenGlWnd::P_selectTool(int command)
{
    if (command != E_toolNavigation && command != E_toolMesure)
        return;
    if (command == m_tool)
        return;
    // Must be set before F_getInteractor is called, which chooses by m_tool.
    m_tool = command;
    P_setInteractor(&F_getInteractor());
    setCursor(command == E_toolMesure ? Qt::CrossCursor : Qt::ArrowCursor);
}

void CBaseViewPlanOpenGlWnd::resizeEvent(QResizeEvent* event)
{
    // The centre and the resolution stay: the extent grows or shrinks with the window.
    const int w = event->size().width();
    const int h = event->size().height();
    if (m_extent.valid && w > 0 && h > 0)
    {
        // At resolution 0.5, widening the window from 400 to 600 pixels grows the extent from 200
        // to 300 units, half on each side.
        const double cx = (m_extent.xmin + m_extent.xmax) / 2.0;
        const double cy = (m_extent.ymin + m_extent.ymax) / 2.0;
        const double r = m_extent.resolution;
        m_extent.xmin = cx - w * r / 2.0;
        m_extent.xmax = cx + w * r / 2.0;
        m_extent.ymin = cy - h * r / 2.0;
        m_extent.ymax = cy + h * r / 2.0;
    }
    COpenGLWnd::resizeEvent(event);
}

void CBaseViewPlanOpenGlWnd::P_beginDraw(Tools_Graphics3D::CG3DRenderingContext& context)
{
    QOpenGLFunctions_1_1& gl = *context.m_gl;
    // glClearColor affects only later clears, so it is set before the base class begins the frame.
    gl.glClearColor((m_clearColour & 0xFF) / 255.0f, ((m_clearColour >> 8) & 0xFF) / 255.0f,
                    ((m_clearColour >> 16) & 0xFF) / 255.0f, 1.0f);
    COpenGLWnd::P_beginDraw(context);
}

void CBaseViewPlanOpenGlWnd::P_draw(Tools_Graphics3D::CG3DRenderingContext& context)
{
    QOpenGLFunctions_1_1& gl = *context.m_gl;
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    gl.glOrtho(m_extent.xmin, m_extent.xmax, m_extent.ymin, m_extent.ymax, -100.0, 100.0);
    // The look-at from (0, 0, 10) towards the origin with y up is a translation along z.
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    gl.glTranslated(0.0, 0.0, -10.0);
    // Without the depth test, drawing order decides what is on top, so the overlay has to follow
    // the scene.
    gl.glDisable(GL_DEPTH_TEST);
    m_view.P_drawScene(context);
    m_view.P_drawOverlay(context);
}

} // namespace Application_Base_View_Plan
