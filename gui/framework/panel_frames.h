#pragma once

#include "gui/framework/auto_hide_panes.h"

#include <QDockWidget>
#include <QFrame>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QStringList>
#include <QTabWidget>
#include <QToolBar>
#include <functional>
#include <memory>
#include <vector>

class QHBoxLayout;
class QPainter;
class QToolButton;
class QVBoxLayout;

namespace Tools_Application
{
class CDocumentEx;

// What a view (of a pane or of a child frame) does with the commands routed to it.
class ICommandTarget
{
  public:
    virtual ~ICommandTarget() = default;
    // False when the view does not handle the command.
    virtual bool F_onCommand(int command) = 0;
    // False when the view does not handle the command; otherwise its state.
    virtual bool F_getCommandState(int /*command*/, bool& /*enabled*/, bool& /*checked*/) const
    {
        return false;
    }
};

// The tool bar of a pane; its buttons follow the pane's view.
class CPanelToolBar : public QToolBar
{
    Q_OBJECT

  public:
    explicit CPanelToolBar(QWidget* parent = nullptr);
};

// A docking pane that shows a view of the open document under an optional tool bar.
class CPanelWithView : public CDockingPane
{
    Q_OBJECT

  public:
    // Makes the view of a document; none when it cannot be made.
    using TViewFactory = std::function<QWidget*(CDocumentEx& document)>;

    CPanelWithView(const QString& title, TViewFactory factory, QWidget* parent = nullptr);

    CPanelToolBar& F_getToolBar() { return *m_toolBar; }
    QWidget* F_getCurrentView() const { return m_view; }
    CDocumentEx* F_getViewDocument() const { return m_document; }
    // Creates the view of the document (the pane keeps its background when that fails).
    void P_attach(CDocumentEx& document);
    // Destroys the view when it belongs to the document.
    void P_detach(const CDocumentEx& document);
    // Commands reach the view while the pane is open (shown in its place or over the window, or
    // hidden at its edge behind its button) and holds one; a closed pane takes none.
    bool F_isRoutable() const { return m_view != nullptr && (F_isOpen() || F_isShownOverWindow()); }

  private:
    TViewFactory m_factory;
    CPanelToolBar* m_toolBar;
    QWidget* m_content;
    QWidget* m_view = nullptr;
    CDocumentEx* m_document = nullptr;
};

// The main frame that creates the views of its panes when a document opens and destroys them when
// it closes.
class CPanelMainFrameWnd : public QMainWindow
{
    Q_OBJECT

  public:
    explicit CPanelMainFrameWnd(QWidget* parent = nullptr);
    ~CPanelMainFrameWnd() override;

    // Panes belong to the frame (as children); the list fixes the order of attaching. Each may hide
    // at the window's edge.
    void P_addPanel(CPanelWithView* pane, Qt::DockWidgetArea area);
    bool F_attachPanels(CDocumentEx& document);
    bool F_detachPanels(const CDocumentEx& document);
    const std::vector<CPanelWithView*>& F_getPanels() const { return m_panels; }
    // Whether a pane of the frame hosts the widget (or one of its ancestors does).
    bool F_isHostedByPanel(const QWidget* view) const;

    // The frame's own handling first (F_onFrameCommand), then the view of each routable pane in
    // order; the first that handles the command ends the routing.
    bool F_routeCommand(int command);
    bool F_getCommandState(int command, bool& enabled, bool& checked) const;

    // The panes that hide at the window's edges.
    CAutoHidePanes& F_getAutoHidePanes() const { return *m_autoHide; }
    // The dock layout (QMainWindow::saveState) and the panes hidden at the edges, restored together.
    // Before the window is shown, the floating panes wait for it and then come in front of it, each
    // moved onto the screen if it would lie outside it. False when the dock layout does not read.
    bool P_restoreDockLayout(const QByteArray& state, int version, const QStringList& autoHidden);
    // Floating panes restored but not shown yet (they wait for the window).
    std::size_t F_getWaitingFloatingPaneCount() const { return m_waitingFloatingPanes.size(); }
    // Where each floating pane lies from the window's nearer edges, across and down, so that it
    // comes back at its place beside the window when the window comes back larger (on a larger
    // screen) or elsewhere. Restored places apply when the window shows (at once when it is shown).
    QStringList F_saveFloatingPlaces() const;
    void P_restoreFloatingPlaces(const QStringList& places);
    // Moves and shrinks a window so that it lies inside the available area of its screen.
    static void P_keepOnScreen(QWidget& window);

  protected:
    void showEvent(QShowEvent* event) override;
    // The frame's own commands and those of its active child frame; none in the base.
    virtual bool F_onFrameCommand(int /*command*/) { return false; }
    virtual bool F_getFrameCommandState(int /*command*/, bool& /*enabled*/, bool& /*checked*/) const
    {
        return false;
    }

  private:
    void P_showWaitingFloatingPanes();
    void P_applyFloatingPlaces();

    std::vector<CPanelWithView*> m_panels;
    std::unique_ptr<CAutoHidePanes> m_autoHide;
    std::vector<QPointer<QDockWidget>> m_waitingFloatingPanes;
    QStringList m_floatingPlaces;
};

// A document's child frame: closing the last frame of a document closes the document (the panes'
// views do not keep it open); closing one of several closes only the frame.
class CPanelChildFrameWnd : public QMdiSubWindow
{
    Q_OBJECT

  public:
    CPanelChildFrameWnd(CDocumentEx* document, QWidget* view, QWidget* parent = nullptr);
    CDocumentEx* F_getDocument() const { return m_document; }
    // The other child frames of the same document in the frame's area.
    std::vector<CPanelChildFrameWnd*> F_getSiblingFrames() const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    // Runs once the close is agreed, before the frame goes (the document may still be closed).
    virtual void P_onClosing(bool /*lastFrame*/) {}

  private:
    CDocumentEx* m_document;
    bool m_closingDocument = false;
};

// How the ribbons of the program draw their categories; one for the whole program, chosen with the
// appearance. The base draws a category as a plain page of the widget's palette.
class CRibbonVisualManager
{
  public:
    virtual ~CRibbonVisualManager() = default;
    // The page of a category, its whole rectangle.
    virtual void P_drawCategory(QPainter& painter, const QRect& rect, const QPalette& palette) const;
    // The width at the right of a category of that height that the drawing keeps for itself (the
    // groups stop before it); none in the base.
    virtual int F_getReservedWidth(int /*categoryHeight*/) const { return 0; }

    // The manager the ribbons draw with; none until one is set (the pages then draw as plain widgets).
    static const CRibbonVisualManager* F_getDefault();
    // Takes the manager over and repaints every ribbon.
    static void P_setDefault(std::unique_ptr<CRibbonVisualManager> manager);
};

// The Office 2007 look: each category a vertical gradient in the colours of its style.
class CRibbonVisualManagerOffice2007 : public CRibbonVisualManager
{
  public:
    enum class E_style
    {
        blue,
        black,
        silver,
        aqua
    };
    explicit CRibbonVisualManagerOffice2007(E_style style) : m_style(style) {}
    E_style F_getStyle() const { return m_style; }
    void P_drawCategory(QPainter& painter, const QRect& rect, const QPalette& palette) const override;

  private:
    E_style m_style;
};

// The Visual Studio 2008 look: a flat page with a light top edge and a dark bottom one.
class CRibbonVisualManagerVS2008 : public CRibbonVisualManager
{
  public:
    void P_drawCategory(QPainter& painter, const QRect& rect, const QPalette& palette) const override;
};

// A group of a ribbon category: its commands as large buttons (the image above the text) or small
// ones (the image beside the text, three to a column), its name below them. When the category runs
// short of room the group folds into one button that drops its commands down.
class CRibbonPanel : public QWidget
{
    Q_OBJECT

  public:
    enum class E_size
    {
        large,
        small
    };

    explicit CRibbonPanel(const QString& title, QWidget* parent = nullptr);
    const QString& F_getTitle() const { return m_title; }
    // The button of the action, in the panel's next place.
    QToolButton* F_addButton(QAction* action, E_size size);
    // A control of the caller's (a colour button), in the panel's next place.
    void P_addWidget(QWidget* widget, E_size size);

    bool F_isCollapsed() const { return m_collapsed; }
    void P_setCollapsed(bool collapsed);
    // The one button of the folded group (hidden while the group is open).
    QToolButton* F_getCollapsedButton() const { return m_collapsedButton; }
    // The window that drops down from the folded group, holding its commands.
    QWidget* F_getPopup() const { return m_popup; }
    // The panel's width when open and when folded.
    int F_getExpandedWidth() const;
    int F_getCollapsedWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void P_place(QWidget* widget, E_size size);
    void P_showPopup();
    int F_getCaptionHeight() const;

    QString m_title;
    bool m_collapsed = false;
    QWidget* m_content;
    QHBoxLayout* m_columns;
    // The column small buttons are stacked in, and how many it holds.
    QVBoxLayout* m_smallColumn = nullptr;
    int m_smallCount = 0;
    QToolButton* m_collapsedButton;
    QFrame* m_popup;
};

// A page of a ribbon: its groups in a row. Groups fold from the right when the page is too narrow
// for them, and when even the folded groups do not fit, arrows at the page's ends scroll the row.
class CRibbonCategory : public QWidget
{
    Q_OBJECT

  public:
    explicit CRibbonCategory(QWidget* parent = nullptr);
    CRibbonPanel* F_addPanel(const QString& title);
    const std::vector<CRibbonPanel*>& F_getPanels() const { return m_panels; }
    // How far the row is scrolled, in pixels from its start.
    int F_getScrollOffset() const { return m_offset; }
    void P_scrollBy(int pixels);
    QToolButton* F_getScrollLeftButton() const { return m_scrollLeft; }
    QToolButton* F_getScrollRightButton() const { return m_scrollRight; }
    // Lays the groups out again (after a change of the visual manager or of the groups).
    void P_relayout();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    int F_getRowHeight() const;

    std::vector<CRibbonPanel*> m_panels;
    QWidget* m_strip;
    QToolButton* m_scrollLeft;
    QToolButton* m_scrollRight;
    int m_offset = 0;
    // The row's width as last laid out, folded groups included.
    int m_rowWidth = 0;
    bool m_laying = false;
};

// A ribbon: tab pages (categories) of named groups of tool buttons.
class CRibbonBar : public QTabWidget
{
    Q_OBJECT

  public:
    explicit CRibbonBar(QWidget* parent = nullptr);
    // A new page; answers the page its groups go into.
    CRibbonCategory* F_addCategory(const QString& name);
    // A new group at the end of a page.
    CRibbonPanel* F_addGroup(QWidget* category, const QString& name);
    // A tool button of the action in the group.
    QToolButton* P_addButton(CRibbonPanel* group, QAction* action,
                             CRibbonPanel::E_size size = CRibbonPanel::E_size::large);
};
} // namespace Tools_Application
