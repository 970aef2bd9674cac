#pragma once

#include "foundation/process_interfaces.h"
#include "gui/app/qor_program_hooks.h"
#include "gui/framework/base_project_main_frame.h"

#include <QPointer>

#include <deque>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPagedPaintDevice;
class QProgressBar;
class QSettings;
class QTimer;
class QToolButton;

namespace Application_Base
{
class CBaseSheetChildFrame;
}
namespace Tools_Application
{
class CPanelWithView;
}

namespace Application_CormalIns
{
class CQorDocument;

// The main window of CormalIns: the output pane, the processing progress bar in the status bar and
// the commands of the open project. It receives the engine's progress and messages on the engine's
// receiver threads, queues them and hands them to the GUI thread with at most one posted call of
// each kind in flight.
class CQorProjectMainFrame : public Application_Base::CBaseProjectMainFrame,
                             public Communication_Interface::IRizevarcessorNotification
{
    Q_OBJECT

  public:
    explicit CQorProjectMainFrame(QWidget* parent = nullptr);
    ~CQorProjectMainFrame() override;

    // The document whose commands the frame offers; none closes nothing, it only detaches.
    void P_setDocument(CQorDocument* document);
    CQorDocument* F_getDocument() const { return m_document; }

    // Receiver threads.
    void P_onProgress(float percent) override;
    void P_onMessage(int level, const std::string& text) override;

    // GUI thread: moves what arrived to the progress bar and to the output pane.
    void P_drainProgress();
    void P_drainMessages();
    void P_hideProgressBar();
    void P_showOutputPane(bool activate);
    void P_showStatusText(const std::string& text);

    // The ribbon under the menus: "Home" and "Processing parameters", holding the menus' actions.
    Tools_Application::CRibbonBar* F_getRibbonBar() const override { return m_ribbon; }
    // The first ribbon button whose action names the command (by its data), or none.
    QToolButton* F_getRibbonButton(int command) const;
    void P_showCurrentTool(int command) override;
    void P_showCurrentMarkerStyle(int command) override;
    QProgressBar* F_getProgressBar() const { return m_progressBar; }
    QAction* F_getAction(const char* name) const;
    QTimer* F_getQkvToolTimer() const { return m_qkvToolTimer; }
    // The user guide beside the program (the general/userGuide setting).
    std::string F_getUserGuidePath() const;
    // The time-plot frames of the open project, one per time-plot sheet, each with the program's
    // time-plot view; none without that view or without a project.
    std::vector<Application_Base::CBaseSheetChildFrame*> F_getSheetFrames() const;
    // The "Processing" pane; its view is the program's (the pane stays empty without one).
    Tools_Application::CPanelWithView* F_getProcessingPane() const { return m_processingPane; }
    // The diagnostic list of the document's queries; created hidden.
    Tools_Application::CPanelWithView* F_getAsyncQueriesPane() const { return m_asyncQueriesPane; }
    // The pane of the program's views; the file time-synchronisation pane is the base frame's.
    Tools_Application::CPanelWithView* F_getPane(E_paneView pane) const;
    // The view a pane shows now, or none.
    QWidget* F_getPaneView(E_paneView pane) const;
    QWidget* F_getVariablesView() const { return F_getPaneView(E_paneView::variables); }
    // The plan frames of the open project, one per plan sheet shown.
    std::vector<Application_Base::CBaseSheetChildFrame*> F_getPlanFrames() const;
    // A command of the program in the named menu (made on first use, before Help) that runs with the
    // document; enabled only with a project when it needs one. A command with a tool program is
    // disabled while unavailable gives a text (the missing program), which becomes its tooltip.
    QAction* F_addProgramCommand(const QString& menu, const char* name, const QString& label,
                                 std::function<void(CQorDocument& document)> run, bool needsProject,
                                 std::function<std::string()> unavailable = {});
    // Prints the active time plot on the device; false without one or without the program's printing.
    bool F_printActiveView(QPagedPaintDevice& device);
    // Dropped files that are not all QDF files: a project file opens (the first one); with a project,
    // an SBF file is offered as a GNSS base station's data file, any other file is added as a data
    // file (through its conversion).
    void P_openDroppedFiles(const std::vector<std::string>& paths) override;
    // The File menu's recent projects, newest first, from the application's list.
    void P_updateRecentFilesMenu();
    // How many posted drains have run, of each kind.
    int F_getProgressDrainCount() const { return m_progressDrains; }
    int F_getMessageDrainCount() const { return m_messageDrains; }

    // The window's size and place and the panes' layout as the user left them in the last run (the
    // user's settings); nothing when none was kept.
    // True when the window took a size and place kept from an earlier run.
    bool P_restoreLayout();
    bool P_restoreLayout(QSettings& settings);
    // Kept when the window closes.
    void P_saveLayout() const;
    void P_saveLayout(QSettings& settings) const;

  public slots:
    // The enabled state of the commands, and the end of a run noticed while idle.
    void P_updateCommands();

  signals:
    // The window's closing was agreed: the program ends, whatever panes float.
    void frameClosed();

  protected:
    void closeEvent(QCloseEvent* event) override;
    // The active frame's view first, then the base frame's routing (the frame's document), then the
    // views of the shown panes.
    bool F_onFrameCommand(int command) override;
    bool F_getFrameCommandState(int command, bool& enabled, bool& checked) const override;
    // The refusal of an operation; tests replace it.
    virtual void P_showWarning(const std::string& text);
    // Before a command lets the project go: the edit being typed ends, then a modified project asks
    // to be saved (the document's question). True when the command may go on.
    bool F_saveModified();

  private:
    // The window's parts, made in this order by the constructor: the menus (the View menu also gets
    // the panes' toggles), the status bar, the panes, the commands of the actions and the ribbon.
    void P_buildFileMenu();
    void P_buildProcessingMenu();
    void P_buildParametersMenu();
    QMenu* F_buildViewMenu();
    void P_buildDataMenu();
    void P_buildHelpMenu();
    void P_buildStatusBar();
    void P_buildProcessingPane(QMenu* viewMenu);
    void P_buildViewPanes(QMenu* viewMenu);
    void P_setActionCommands();
    // The program's views learn which of them is active.
    void P_followActiveView();
    void P_setInitialSize();
    // The File menu's commands.
    void P_newProject();
    void P_chooseProjectFile();
    void P_newFromParametersFile();
    void P_print();
    void P_printSetup();
    void P_runSettings();
    // A run in progress refuses the command with a warning; true when it did.
    bool F_refuseDuringRun();
    // A command that replaces the project may go on: a document, no run, and the modified project
    // saved or given up.
    bool F_mayReplaceProject();
    QAction* F_addAction(QMenu* menu, const char* name, const QString& label);
    // Opens a project chosen by the user or from the recent list; refused during a run. The project
    // open now is offered to be saved first unless the caller has asked already.
    void P_openProjectFile(const std::string& path, bool askToSave = true);
    // The views follow the document's project: made when one is there, gone before it goes.
    void P_showProject();
    void P_releaseProject();
    // One more time-plot frame (a new sheet or the next free one); false when none could be made.
    bool P_addSheetFrame();
    bool P_addPlanFrame();
    // A frame of the MDI area on a view the factory makes, kept in the given list.
    bool P_addViewFrame(const std::function<QWidget*(CQorDocument& document)>& factory,
                        std::vector<QPointer<Application_Base::CBaseSheetChildFrame>>& frames);
    void P_connectViews();
    // A command of the views reached from a menu.
    QAction* F_addViewCommand(QMenu* menu, const char* name, const QString& label, int command);
    // A routed command of the views shown only on the ribbon (menu none) or in a menu.
    QAction* F_addRoutedCommand(QMenu* menu, const QString& label, int command);
    void P_buildRibbon();
    void P_buildHomeCategory();
    void P_buildParametersCategory();
    // The ribbon's buttons: actions by name, routed commands, a gallery dropping down its checkable
    // choices and showing the image of the current one, a colour picker.
    void P_addRibbonButtons(Tools_Application::CRibbonPanel* group,
                            Tools_Application::CRibbonPanel::E_size size,
                            std::initializer_list<const char*> names);
    void P_addRoutedButtons(Tools_Application::CRibbonPanel* group,
                            Tools_Application::CRibbonPanel::E_size size,
                            std::initializer_list<std::pair<int, const char*>> commands);
    void P_addGalleryButton(Tools_Application::CRibbonPanel* group, int command, const char* label,
                            std::initializer_list<std::pair<int, const char*>> choices);
    void P_addColourButton(Tools_Application::CRibbonPanel* group, int command, const char* label);
    // Every ribbon command and folded group shows an image.
    void P_setRibbonImages();
    // The button's image becomes that of its choice with the command.
    void P_showCurrentChoice(int button, int command);

    struct SProgramCommand
    {
        QAction* action;
        bool needsProject;
        std::function<std::string()> unavailable;
        // The reason the tooltip shows now.
        std::string shownReason;
    };

    CQorDocument* m_document = nullptr;
    Tools_Application::CRibbonBar* m_ribbon = nullptr;
    // The project the views were made for; none once they let it go.
    const void* m_shownProject = nullptr;
    std::vector<QPointer<Application_Base::CBaseSheetChildFrame>> m_sheetFrames;
    std::vector<QPointer<Application_Base::CBaseSheetChildFrame>> m_planFrames;
    Tools_Application::CPanelWithView* m_processingPane = nullptr;
    Tools_Application::CPanelWithView* m_asyncQueriesPane = nullptr;
    // By E_paneView; the last is the base frame's time-synchronisation pane.
    std::vector<Tools_Application::CPanelWithView*> m_viewPanes;
    std::vector<std::pair<QAction*, int>> m_viewCommands;
    QPointer<QWidget> m_activeView;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_recentMenu = nullptr;
    QMenu* m_helpMenu = nullptr;
    std::vector<SProgramCommand> m_programCommands;
    // The project additions' actions with the document's command of each.
    std::vector<std::pair<QAction*, int>> m_additions;
    QProgressBar* m_progressBar = nullptr;
    QTimer* m_idleTimer = nullptr;
    // Runs every second while download tools of the document are watched.
    QTimer* m_qkvToolTimer = nullptr;
    int m_progressDrains = 0;
    int m_messageDrains = 0;
    // The save question is open.
    bool m_askingToSave = false;

    // Guards the two posted flags; never held with the value lock.
    mutable std::mutex m_postingLock;
    bool m_progressPosted = false;
    bool m_messagePosted = false;
    // Guards the progress value and the message queue.
    std::mutex m_valueLock;
    float m_progress = 0.0F;
    std::deque<std::pair<int, std::string>> m_messages;
};
} // namespace Application_CormalIns
