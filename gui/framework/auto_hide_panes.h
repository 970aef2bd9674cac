#pragma once

#include <QDockWidget>
#include <QFrame>
#include <QPointer>
#include <QStringList>
#include <QToolButton>

#include <memory>
#include <vector>

class QLabel;
class QMainWindow;
class QAction;
class QToolBar;
class QVBoxLayout;

namespace Tools_Application
{
class CAutoHidePanes;
class CSmartDocking;

// A docking pane of the main window. Its content is set once; the content follows the pane when
// it hides at an edge of the window and shows over it.
class CDockingPane : public QDockWidget
{
    Q_OBJECT

  public:
    explicit CDockingPane(const QString& title, QWidget* parent = nullptr);

    // The widget under the title bar, wherever it is shown now.
    QWidget* F_getContent() const { return m_content; }
    // Auto-hidden and shown over the window now.
    bool F_isShownOverWindow() const;
    // Shown in its place, or hidden at its edge with its button there (not closed).
    bool F_isOpen() const;
    // An auto-hidden pane stays hidden in its dock area: showing it (its View menu toggle, a
    // caller's show()) slides it out over the window instead.
    void setVisible(bool visible) override;

  protected:
    void P_setContent(QWidget* content);

  private:
    friend class CAutoHidePanes;
    QWidget* m_content = nullptr;
    QPointer<CAutoHidePanes> m_autoHide;
};

// The title bar of a docked pane: its title, the pin that hides it at its edge (shown only while
// docked), float and close. A drag on it moves the pane with the docking guides (CSmartDocking); a
// double click goes to the pane, which floats or docks.
class CPaneTitleBar : public QWidget
{
    Q_OBJECT

  public:
    CPaneTitleBar(QDockWidget& pane, CAutoHidePanes& manager);
    QToolButton* F_getPinButton() const { return m_pin; }
    QToolButton* F_getFloatButton() const { return m_float; }
    QToolButton* F_getCloseButton() const { return m_close; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void P_update();

    QDockWidget& m_pane;
    QToolButton* m_pin;
    QToolButton* m_float;
    QToolButton* m_close;
};

// The button of an auto-hidden pane on its edge's strip; at the left and right edges its text runs
// downwards.
class CAutoHideButton : public QToolButton
{
    Q_OBJECT

  public:
    CAutoHideButton(QDockWidget& pane, Qt::Orientation orientation, QWidget* parent = nullptr);
    QDockWidget& F_getPane() const { return m_pane; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QDockWidget& m_pane;
    Qt::Orientation m_orientation;
};

// Panes that hide at the window's edges. A pinned-off pane keeps its place in its dock area,
// hidden, and a button on the strip of its edge stands for it; pressing the button shows the pane
// over the window next to that strip, and the pane hides again when the focus or a click goes
// elsewhere in the window. The pin on the shown pane puts it back in its place.
class CAutoHidePanes : public QObject
{
    Q_OBJECT

  public:
    explicit CAutoHidePanes(QMainWindow& window);
    ~CAutoHidePanes() override;

    // The pane gets the title bar with the pin; a drag on it shows the docking guides.
    void P_addPane(CDockingPane* pane);
    CSmartDocking& F_getSmartDocking() const { return *m_smartDocking; }
    // Pins the docked pane off (true) or back (false); false when the pane cannot do so (not
    // added, floating, or already in that state).
    bool F_setAutoHide(CDockingPane* pane, bool autoHide);
    bool F_isAutoHidden(const QDockWidget* pane) const;
    // Auto-hidden and closed: its button is gone too.
    bool F_isClosed(const QDockWidget* pane) const;
    // The auto-hidden pane shown over the window (its button shown again if it was closed); the
    // one shown before slides back first.
    void P_showPane(CDockingPane* pane);
    // The pane shown over the window goes back to its button.
    void P_hidePane();
    // An auto-hidden pane closed: its button goes too, until the pane is shown again.
    void P_closePane(CDockingPane* pane);
    CDockingPane* F_getShownPane() const { return m_shown; }
    // The button of an auto-hidden pane; none for another pane.
    CAutoHideButton* F_getButton(const QDockWidget* pane) const;
    // The strip of an edge; none until a pane hid there.
    QToolBar* F_getBar(Qt::DockWidgetArea area) const;
    // The frame over the window that shows a pane; hidden while none is shown.
    QFrame* F_getOverlay() const { return m_overlay; }

    // One entry per auto-hidden pane: its object name, its edge, whether it was closed, and the
    // size it shows at. Restoring pins those panes off again (after the window's own dock layout,
    // which keeps their places); panes not named are left as they are.
    QStringList F_saveState() const;
    void P_restoreState(const QStringList& state);
    // Forgets every auto-hidden pane without showing it (before a dock layout is restored).
    void P_reset();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct SEntry
    {
        CDockingPane* pane;
        Qt::DockWidgetArea area;
        CAutoHideButton* button;
        // The strip's action of the button (deleting it deletes the button).
        QAction* action;
        // Width at the left and right edges, height at the top and bottom.
        int size;
        bool closed;
    };

    SEntry* F_find(const QDockWidget* pane);
    const SEntry* F_find(const QDockWidget* pane) const;
    QToolBar* F_makeBar(Qt::DockWidgetArea area);
    void P_updateBars();
    void P_placeOverlay();
    void P_pinOff(CDockingPane* pane, Qt::DockWidgetArea area, int size, bool closed);
    void P_remove(CDockingPane* pane);
    void P_onFocusChanged(QWidget* now);

    QMainWindow& m_window;
    std::unique_ptr<CSmartDocking> m_smartDocking;
    std::vector<SEntry> m_entries;
    std::vector<QPointer<CDockingPane>> m_panes;
    QToolBar* m_bars[4] = {};
    QFrame* m_overlay;
    QLabel* m_overlayTitle;
    QVBoxLayout* m_overlayBody;
    QWidget* m_resizeGrip;
    CDockingPane* m_shown = nullptr;
    // The grip's drag: where it started and the size then.
    QPoint m_gripStart;
    int m_gripSize = 0;
};
} // namespace Tools_Application
