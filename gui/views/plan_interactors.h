#pragma once

#include "gui/framework/interactor.h"
#include "gui/framework/opengl_wnd.h"

#include <QPoint>

#include <cstdint>

namespace Application_Base_View_Plan
{

class CBaseViewPlan;
class CBaseViewPlanOpenGlWnd;

// What the plan interactors share: the pointer position, keyboard navigation, wheel zoom. A drag
// starts once the pointer, button held, has left the system's drag distance from the press.
class CBaseViewPlanItr : public Tools_Application::CCursorInteractor
{
  public:
    CBaseViewPlanItr(CBaseViewPlanOpenGlWnd& window, Qt::CursorShape cursor)
        : CCursorInteractor(cursor), m_window(window)
    {
    }

    bool F_onMouseWheel(Qt::KeyboardModifiers flags, int delta, int x, int y, bool& handled) override;
    void P_onRButtonUp(Qt::KeyboardModifiers flags, int x, int y, bool& handled) override;
    virtual bool F_allowsKeysWhileDragging() const = 0;
    bool F_isDragging() const { return m_dragging; }

    // The factor of a wheel turn: one notch forward zooms in by 1.2.
    static double F_wheelFactor(int delta);

  protected:
    bool F_navigateByKey(int key);
    void P_trackPointer(int x, int y);
    // A press arms the drag; a move far enough starts it (true once, when it starts).
    bool F_dragStarts(int x, int y);

    CBaseViewPlanOpenGlWnd& m_window;
    bool m_armed = false;
    bool m_dragging = false;
    QPoint m_start;
    QPoint m_last;
};

class CBaseViewPlanItrNavigation : public CBaseViewPlanItr
{
  public:
    explicit CBaseViewPlanItrNavigation(CBaseViewPlanOpenGlWnd& window)
        : CBaseViewPlanItr(window, Qt::ArrowCursor)
    {
    }
    void P_onKeyDown(int key, int repeatCount, Qt::KeyboardModifiers flags, bool& handled) override;
    void P_onLButtonDown(Qt::KeyboardModifiers flags, int x, int y, bool& handled) override;
    void P_onLButtonUp(Qt::KeyboardModifiers flags, int x, int y, bool& handled) override;
    void P_onMouseMove(Qt::KeyboardModifiers flags, int x, int y, bool& handled) override;
    void P_onCaptureChanged(QWidget* window, bool& handled) override;
    bool F_allowsKeysWhileDragging() const override { return false; }

    void P_beginPan();
    void P_panBy(const QPoint& delta);
    void P_endPan(bool cancel);
};

class CBaseViewPlanItrMesure : public CBaseViewPlanItr
{
  public:
    explicit CBaseViewPlanItrMesure(CBaseViewPlanOpenGlWnd& window)
        : CBaseViewPlanItr(window, Qt::CrossCursor)
    {
    }
    void P_onKeyDown(int key, int repeatCount, Qt::KeyboardModifiers flags, bool& handled) override;
    void P_onLButtonDown(Qt::KeyboardModifiers flags, int x, int y, bool& handled) override;
    void P_onLButtonUp(Qt::KeyboardModifiers flags, int x, int y, bool& handled) override;
    void P_onRButtonDown(Qt::KeyboardModifiers flags, int x, int y, bool& handled) override;
    void P_onMouseMove(Qt::KeyboardModifiers flags, int x, int y, bool& handled) override;
    void P_onCaptureChanged(QWidget* window, bool& handled) override;
    bool F_allowsKeysWhileDragging() const override { return true; }

  private:
    void P_endMeasure();
};

// The plan view's drawing surface: holds the displayed extent (scene coordinates) and hands its
// input to the current tool.
class CBaseViewPlanOpenGlWnd : public Tools_Application::COpenGLWnd
{
    Q_OBJECT

  public:
    enum E_tool
    {
        E_toolNavigation = 35031,
        E_toolMesure = 35036
    };
    struct S_extent
    {
        double xmin = -100.0;
        double xmax = 100.0;
        double ymin = -100.0;
        double ymax = 100.0;
        double resolution = 1.0;
        bool valid = false;
    };

    explicit CBaseViewPlanOpenGlWnd(CBaseViewPlan& view, QWidget* parent = nullptr);
    ~CBaseViewPlanOpenGlWnd() override;

    CBaseViewPlan& F_getView() const { return m_view; }
    const S_extent& F_getExtent() const { return m_extent; }
    void P_fitExtent(double x0, double x1, double y0, double y1);
    void P_panExtent(int dx, int dy);
    void P_selectTool(int command);
    int F_getCurrentTool() const { return m_tool; }
    CBaseViewPlanItr& F_getInteractor()
    {
        return m_tool == E_toolMesure ? static_cast<CBaseViewPlanItr&>(m_mesure) : m_navigation;
    }
    // The clear colour, 0x00BBGGRR.
    void P_setClearColour(uint32_t colour)
    {
        m_clearColour = colour;
        update();
    }
    uint32_t F_getClearColour() const { return m_clearColour; }
    // Tracks drawn as lines only while the map is dragged.
    bool m_interaction = false;
    bool m_captured = false;

  protected:
    void P_beginDraw(Tools_Graphics3D::CG3DRenderingContext& context) override;
    void P_draw(Tools_Graphics3D::CG3DRenderingContext& context) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    CBaseViewPlan& m_view;
    CBaseViewPlanItrNavigation m_navigation;
    CBaseViewPlanItrMesure m_mesure;
    int m_tool = E_toolNavigation;
    S_extent m_extent;
    uint32_t m_clearColour = 224 | (224u << 8) | (224u << 16);
};

} // namespace Application_Base_View_Plan
