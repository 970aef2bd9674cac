#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <array>

class QDockWidget;
class QMainWindow;

namespace Tools_Application
{
// Where a dragged pane docks: at an edge of the window, beside the pane under the pointer, or as a
// tab of that pane.
enum class E_dockGuide
{
    none,
    windowLeft,
    windowTop,
    windowRight,
    windowBottom,
    paneLeft,
    paneTop,
    paneRight,
    paneBottom,
    paneCentre,
};

// One marker of the guides: a small window above every other (the dragged pane included) with an
// arrow towards its side, or the tab sign of the centre.
class CDockingGuide : public QWidget
{
    Q_OBJECT

  public:
    explicit CDockingGuide(E_dockGuide guide);
    E_dockGuide F_getGuide() const { return m_guide; }
    void P_setHighlighted(bool highlighted);
    bool F_isHighlighted() const { return m_highlighted; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    E_dockGuide m_guide;
    bool m_highlighted = false;
};

// Smart docking over Qt's dock widgets: a drag on a pane's title bar floats the pane under the
// pointer and shows guides at the four edges of the window and, over the docked pane under the
// pointer, at its four edges and its centre; the guide under the pointer lights up and the place
// the pane would take is outlined. Released on a guide, the pane docks there; released elsewhere,
// it stays floating where it was dropped. Escape puts it back where it was.
class CSmartDocking : public QObject
{
    Q_OBJECT

  public:
    explicit CSmartDocking(QMainWindow& window);
    ~CSmartDocking() override;

    // The pane's drags on its title bar (set before) show the guides.
    void P_addPane(QDockWidget* pane);

    // The drag's steps (global positions); the title bars' mouse events call them.
    bool F_beginDrag(QDockWidget* pane, const QPoint& global);
    void P_dragTo(const QPoint& global);
    void P_endDrag(const QPoint& global, bool cancel);
    bool F_isDragging() const { return m_dragged != nullptr; }
    QDockWidget* F_getDraggedPane() const { return m_dragged; }

    // The guides shown now: a guide's rectangle on the screen (empty when it is not shown), the
    // docked pane whose guides show, the guide lit under the pointer, and the outline of where the
    // pane would go (hidden while no guide is lit).
    QRect F_getGuideRect(E_dockGuide guide) const;
    QDockWidget* F_getTargetPane() const { return m_target; }
    E_dockGuide F_getLitGuide() const { return m_lit; }
    QWidget* F_getPreview() const { return m_preview; }
    E_dockGuide F_getGuideAt(const QPoint& global) const;

    // Docks the pane at the guide (beside or on the target for a pane's guide); false when the guide
    // does not apply (no target, the target floating or the pane itself).
    bool F_dock(QDockWidget* pane, E_dockGuide guide, QDockWidget* target);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The window's part that the dock areas and the central widget share, on the screen.
    QRect F_dockRegion() const;
    QDockWidget* F_paneAt(const QPoint& global) const;
    QRect F_previewRect(E_dockGuide guide) const;
    void P_placeGuides(const QPoint& global);
    void P_hideGuides();

    QMainWindow& m_window;
    std::array<CDockingGuide*, 9> m_guides{};
    QWidget* m_preview;
    // A press on a title bar waits for the drag distance.
    QPointer<QDockWidget> m_pressed;
    QPoint m_pressGlobal;
    // The drag: its pane, the pointer's place in it, the layout before it (for Escape) and the
    // pane's place when it was floating already.
    QPointer<QDockWidget> m_dragged;
    QPoint m_offset;
    QByteArray m_savedState;
    bool m_wasFloating = false;
    QRect m_floatingGeometry;
    QPointer<QDockWidget> m_target;
    E_dockGuide m_lit = E_dockGuide::none;
};
} // namespace Tools_Application
