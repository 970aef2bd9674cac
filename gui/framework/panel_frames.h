#pragma once

#include <QDockWidget>
#include <QMainWindow>
#include <QTabWidget>
#include <QToolBar>
#include <functional>
#include <vector>

class QGroupBox;
class QHBoxLayout;

namespace Tools_Application
{
class CDocumentEx;

// The tool bar of a pane; its buttons follow the pane's view.
class CPanelToolBar : public QToolBar
{
    Q_OBJECT

  public:
    explicit CPanelToolBar(QWidget* parent = nullptr);
};

// A docking pane that shows a view of the open document under an optional tool bar.
class CPanelWithView : public QDockWidget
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

    // Panes belong to the frame (as children); the list fixes the order of attaching.
    void P_addPanel(CPanelWithView* pane, Qt::DockWidgetArea area);
    bool F_attachPanels(CDocumentEx& document);
    bool F_detachPanels(const CDocumentEx& document);
    const std::vector<CPanelWithView*>& F_getPanels() const { return m_panels; }

  private:
    std::vector<CPanelWithView*> m_panels;
};

// A ribbon: tab pages (categories) of named groups of tool buttons.
class CRibbonBar : public QTabWidget
{
    Q_OBJECT

  public:
    explicit CRibbonBar(QWidget* parent = nullptr);
    // A new page; answers the row its groups go into.
    QWidget* F_addCategory(const QString& name);
    // A new group on a page, its buttons in a row.
    QGroupBox* F_addGroup(QWidget* category, const QString& name);
    // A tool button of the action in the group.
    void P_addButton(QGroupBox* group, QAction* action);
};
} // namespace Tools_Application
