/*
 * Builds the main window (menus, ribbon, docked panes, status bar) and ties it to one document at
 * a time. Actions are found by object name or command number, and P_updateCommands, run by a timer
 * and after commands, sets their states from the document, the hooks and the views. When the
 * document's title changes, P_showProject releases the old views and makes frames for the new
 * project through the program hooks; contentsDeleting takes them down. Progress and messages of a
 * run are stored under locks and drained by queued calls on the window's thread. Construction
 * follows a fixed order, because later steps look up what earlier ones made.
 */
#include "gui/app/qor_project_main_frame.h"

#include "business/data_files/data_file_type.h"
#include "gui/app/cormal_ins_application.h"
#include "gui/app/helplines.h"
#include "gui/app/qor_document.h"
#include "gui/app/qor_messages.h"
#include "gui/app/qor_program_hooks.h"
#include "gui/app/splash_picture.h"
#include "gui/framework/about_box.h"
#include "gui/framework/base_application.h"
#include "gui/framework/base_cnf_general.h"
#include "gui/framework/base_sheet_child_frame.h"
#include "gui/framework/command_icons.h"
#include "gui/framework/panel_frames.h"
#include "gui/framework/panel_output.h"
#include "gui/framework/queries/view_async_queries.h"
#include "platform/format_message.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDockWidget>
#include <QFileDialog>
#include <QLayout>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <thread>

namespace Application_CormalIns
{
namespace
{
// The application's common settings, when the program has loaded them.
Application_Base_Configuration::CBaseConfigFile* F_getSettings()
{
    // Runs as an argument of the base class's constructor, before the window's members exist, so
    // it can ask nothing but the application instance; without one the window starts with null
    // settings.
    const Application_Base::CBaseApplication* application =
        Application_Base::CBaseApplication::F_getInstance();
    return application != nullptr ? application->F_getSettings() : nullptr;
}

// Four updates a second: a state that changes without a signal shows after about a quarter of a
// second. P_updateCommands runs at this rate even when nothing happens, so what it calls has to be
// quick.
constexpr int c_idleUpdateMilliseconds = 250;
// The user's settings of the window's layout; the version changes when the panes do.
constexpr const char* c_layoutGroup = "MainFrame";
// saveState writes this number into the saved state, which is how Qt tells a layout made for
// another set of panes from a current one.
constexpr int c_layoutVersion = 1;

// The ribbon's two gallery buttons and the commands of their choices.
constexpr int c_currentTool = 35030;
// The tools form one unbroken range. P_updateCommands tests it to know that a checked view command
// is a tool and that its image belongs on the c_currentTool button.
constexpr int c_toolFirst = 35031;
constexpr int c_toolLast = 35036;
constexpr int c_currentMarkerStyle = 35580;
// The place in the range is also the index of the marker image: 35583 less 35581 gives image 2. A
// new style goes at the end of the range, and c_markerLast moves with it.
constexpr int c_markerFirst = 35581;
constexpr int c_markerLast = 35586;

// The image of a command on the ribbon and in the galleries: a freedesktop name of the icon theme
// where one fits, else a symbol of the program's own; a null icon for a command without either.
QIcon F_commandIcon(int command)
{
    using Tools_Application::E_symbol;
    struct SThemed
    {
        int command;
        const char* name;
    };
    // A command may be left out of both tables: P_setRibbonImages then takes the tool-bar image of
    // the same number.
    static constexpr SThemed c_themed[] = {
        {57604, "document-save-as"},
        {57606, "document-page-setup"},
        {57665, "application-exit"},
        {36040, "insert-object"},
        {35100, "preferences-system"},
        {35085, "help-contents"},
        {35081, "software-update-available"},
        {582, "document-send"},
        {36019, "network-receive"},
        {36020, "emblem-documents"},
        {461, "format-justify-left"},
        {462, "accessories-calculator"},
        {465, "utilities-terminal"},
        {35060, "list-add"},
        {35061, "list-remove"},
        {35067, "view-refresh"},
        {35630, "document-properties"},
        {CQorDocument::E_commandAddAltitudeMode, "go-top"},
        {CQorDocument::E_commandAddZupt, "media-playback-pause"},
        {CQorDocument::E_commandAddBaseStation, "network-transmit-receive"},
        {CQorDocument::E_commandAddOutputParameters, "go-last"},
        {CQorDocument::E_commandAddGps, "network-wireless"},
        {CQorDocument::E_commandAddDvl, "audio-volume-high"},
        {CQorDocument::E_commandAddDepthSensor, "go-bottom"},
        {CQorDocument::E_commandAddRangeMeter, "zoom-fit-best"},
        {CQorDocument::E_commandAddUsbl, "network-cellular-connected"},
        {CQorDocument::E_commandAddEmLog, "media-seek-forward"},
        {CQorDocument::E_commandAddDmi, "go-next"},
        {CQorDocument::E_commandAddWaterProfileDefinition, "applications-science"},
        {CQorDocument::E_commandAddCalibrationMode, "emblem-system"},
    };
    struct SDrawn
    {
        int command;
        E_symbol symbol;
    };
    // Commands may share a symbol, as 35034 and 35068 do, but a second row for the same command
    // would have no effect, since the search stops at the first match.
    static constexpr SDrawn c_drawn[] = {
        {580, E_symbol::startProcessing},
        {581, E_symbol::stopProcessing},
        {35031, E_symbol::selectTool},
        {35032, E_symbol::panTool},
        {35033, E_symbol::zoomTool},
        {35034, E_symbol::timeSynchronizationTool},
        {35035, E_symbol::statisticsTool},
        {35036, E_symbol::measureTool},
        {35068, E_symbol::timeSynchronizationTool},
        {35015, E_symbol::horizontalZoomIn},
        {35016, E_symbol::horizontalZoomOut},
        {35017, E_symbol::verticalZoomIn},
        {35018, E_symbol::verticalZoomOut},
        {35019, E_symbol::horizontalViewAll},
        {35020, E_symbol::verticalViewAll},
        {Application_Base::CBaseDocument::E_commandNewTimeView, E_symbol::timePlot},
        {Application_Base::CBaseDocument::E_commandNewPlanView, E_symbol::planView},
        {460, E_symbol::leftPane},
        {463, E_symbol::statisticsTool},
        {466, E_symbol::planView},
        {57650, E_symbol::cascadeWindows},
        {57651, E_symbol::tileWindows},
    };
    // The order of the tests decides which image wins: marker styles, the echo, the program's own
    // symbols, then the theme. A command listed in both tables would get the drawn symbol.
    if (command >= c_markerFirst && command <= c_markerLast)
        return Tools_Application::F_getMarkerIcon(command - c_markerFirst);
    // The echo is a mark on the curve.
    if (command == Application_Base::CBaseDocument::E_commandEchoInstantValues)
        return Tools_Application::F_getMarkerIcon(2);
    // Plain searches through the tables are enough, since icons are looked up while the ribbon is
    // built and not at each update.
    for (const SDrawn& entry : c_drawn)
        if (entry.command == command)
            return Tools_Application::F_getSymbolIcon(entry.symbol);
    for (const SThemed& entry : c_themed)
        if (entry.command == command)
            return Tools_Application::F_getThemeIcon(QString::fromLatin1(entry.name));
    return {};
}

// A time-plot frame of the project: closing the last one closes the project, so the last one does
// not close during a run.
class CQorSheetChildFrame : public Application_Base::CBaseSheetChildFrame
{
  public:
    // The refuse callback runs in place of the closing when a run forbids it. The frame leaves the
    // wording and the message box to its creator and knows nothing of the main window.
    CQorSheetChildFrame(CQorDocument* document, QWidget* view, std::function<void()> refuse)
        : CBaseSheetChildFrame(document, view), m_qorDocument(document), m_refuse(std::move(refuse))
    {
    }

  protected:
    // Either the closing is refused (a run, or the user's answer to the save question) or it goes
    // on to the base class. P_addViewFrame uses this class for plan frames too, so the same checks
    // run when one of them is closed.
    void closeEvent(QCloseEvent* event) override
    {
        // The run is tested before the save question, so that the user is not asked to save for a
        // closing that would be refused anyway.
        if (m_qorDocument != nullptr && m_qorDocument->F_getCormalInsProject() != nullptr &&
            F_getSiblingFrames().empty() && m_qorDocument->F_isProcessing())
        {
            m_refuse();
            event->ignore();
            return;
        }
        // The last frame takes the project with it: a modified one asks first.
        if (m_qorDocument != nullptr && F_getSiblingFrames().empty() && !m_qorDocument->F_saveModified())
        {
            event->ignore();
            return;
        }
        // The base handler can end in the document dropping its project, which calls
        // P_releaseProject while this function is still on the stack. The flag has to be up before
        // that: deleting the frame there would destroy the object whose event is being handled.
        m_closing = true;
        CBaseSheetChildFrame::closeEvent(event);
        // A refused event leaves the frame open, so the flag falls back to false and a later
        // P_releaseProject deletes the frame in the normal way. After an accepted one it stays set
        // until the frame is gone.
        m_closing = event->isAccepted();
    }

  public:
    // Inside its own closing (it deletes itself once that ends).
    bool F_isClosing() const { return m_closing; }

  private:
    bool m_closing = false;
    // Turns null by itself when the document is deleted first; both tests in closeEvent allow for
    // that.
    QPointer<CQorDocument> m_qorDocument;
    std::function<void()> m_refuse;
};

CCormalInsApplication* F_getCormalInsApplication()
{
    // Null when there is no application instance and also when the instance is of another class,
    // so callers test the result before they use it.
    return dynamic_cast<CCormalInsApplication*>(Application_Base::CBaseApplication::F_getInstance());
}

// The product's name as the About box and the support request give it.
std::string F_productName()
{
    const Application_Base::CBaseApplication* application =
        Application_Base::CBaseApplication::F_getInstance();
    return application != nullptr ? application->F_getProductName() : std::string("CORMAL INS");
}
} // namespace

// The order of the calls is a chain of needs: the menus make the actions, the pane builders append
// toggles to the View menu, P_setActionCommands and the ribbon find all of these by name, and the
// first P_updateCommands touches the actions and the ribbon. A step moved ahead of what it looks
// up would work on a null pointer.
CQorProjectMainFrame::CQorProjectMainFrame(QWidget* parent) : CBaseProjectMainFrame(F_getSettings(), parent)
{
    setObjectName(QStringLiteral("mainFrame"));
    setWindowTitle(QStringLiteral("CORMAL INS"));

    P_buildFileMenu();
    P_buildProcessingMenu();
    P_buildParametersMenu();
    QMenu* viewMenu = F_buildViewMenu();
    P_buildDataMenu();
    P_buildHelpMenu();
    P_buildStatusBar();
    P_buildProcessingPane(viewMenu);
    P_buildViewPanes(viewMenu);
    P_updateRecentFilesMenu();
    P_setActionCommands();
    P_buildRibbon();
    P_followActiveView();
    // The signal names the document whose pane was closed, and the hook is called for the visible
    // time plots of that document. The hook is fetched when the signal comes, so it may be set
    // after the window is built.
    connect(this, &CBaseProjectMainFrame::timeSynchroPaneClosed, this,
            [this](Tools_Application::CDocumentEx* document)
            {
                const auto& closed = F_getProgramHooks().timeSynchroPaneClosed;
                if (!closed)
                    return;
                for (Application_Base::CBaseSheetChildFrame* frame : F_getSheetFrames())
                    if (frame->F_getDocument() == document)
                        closed(frame->widget());
                P_updateCommands();
            });
    // Stands in for the idle update: the commands follow the run, and its end is noticed without
    // any user action.
    m_idleTimer = new QTimer(this);
    // The same function also shows a project that arrived without a title change and stops the
    // watch on the QKV tools when none is left, so the timer does more than grey out buttons.
    connect(m_idleTimer, &QTimer::timeout, this, &CQorProjectMainFrame::P_updateCommands);
    m_idleTimer->start(c_idleUpdateMilliseconds);
    // One direct call, so that the commands are right before the timer's first tick.
    P_updateCommands();
    // Comes last because it sizes docks that the pane builders have added and measures the
    // Variables pane.
    P_setInitialSize();
}

void CQorProjectMainFrame::P_buildFileMenu()
{
    QMenu* fileMenu = m_fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* newAction = F_addAction(fileMenu, "newAction", QStringLiteral("&New"));
    newAction->setShortcut(QKeySequence::New);
    connect(newAction, &QAction::triggered, this, &CQorProjectMainFrame::P_newProject);
    QAction* openAction = F_addAction(fileMenu, "openAction", QStringLiteral("&Open..."));
    openAction->setShortcut(QKeySequence::Open);
    connect(openAction, &QAction::triggered, this, &CQorProjectMainFrame::P_chooseProjectFile);
    QAction* fromParametersAction =
        F_addAction(fileMenu, "newFromParametersFileAction", QStringLiteral("New from parameters file..."));
    connect(fromParametersAction, &QAction::triggered, this, &CQorProjectMainFrame::P_newFromParametersFile);
    QAction* saveAction = F_addAction(fileMenu, "saveAction", QStringLiteral("&Save"));
    saveAction->setShortcut(QKeySequence::Save);
    connect(saveAction, &QAction::triggered, this,
            [this]
            {
                if (m_document != nullptr)
                    m_document->F_save();
            });
    QAction* saveAsAction = F_addAction(fileMenu, "saveAsAction", QStringLiteral("Save &As..."));
    connect(saveAsAction, &QAction::triggered, this,
            [this]
            {
                if (m_document != nullptr)
                    m_document->F_saveAs();
            });
    fileMenu->addSeparator();
    QAction* printAction = F_addAction(fileMenu, "printAction", QStringLiteral("&Print..."));
    printAction->setShortcut(QKeySequence::Print);
    connect(printAction, &QAction::triggered, this, &CQorProjectMainFrame::P_print);
    QAction* printSetupAction = F_addAction(fileMenu, "printSetupAction", QStringLiteral("P&rint setup..."));
    connect(printSetupAction, &QAction::triggered, this, &CQorProjectMainFrame::P_printSetup);
    fileMenu->addSeparator();
    // Left empty here; P_updateRecentFilesMenu fills it from the application's list and greys it
    // out while that list is empty.
    m_recentMenu = fileMenu->addMenu(QStringLiteral("Recent projects"));
    m_recentMenu->setObjectName(QStringLiteral("recentFilesMenu"));
    fileMenu->addSeparator();
    QAction* settingsAction = F_addAction(fileMenu, "settingsAction", QStringLiteral("Se&ttings..."));
    connect(settingsAction, &QAction::triggered, this, &CQorProjectMainFrame::P_runSettings);
    fileMenu->addSeparator();
    QAction* quitAction = F_addAction(fileMenu, "quitAction", QStringLiteral("E&xit"));
    quitAction->setShortcut(QKeySequence::Quit);
    // Goes through closeEvent like the window's close box, so a run in progress or a cancelled
    // save question keeps the program open here as well.
    connect(quitAction, &QAction::triggered, this, &QWidget::close);
}

bool CQorProjectMainFrame::F_refuseDuringRun()
{
    // True tells the caller to give up, and the user has then already seen why. Without a document
    // there is no run to protect.
    if (m_document == nullptr || !m_document->F_isProcessing())
        return false;
    P_showWarning(Application_CormalIns_Text::c_stopProcessingFirst);
    return true;
}

bool CQorProjectMainFrame::F_mayReplaceProject()
{
    // The tests stop at the first refusal, so during a run the save question is not asked. Callers
    // use this before their file dialog: a user who cancels that dialog may already have saved,
    // but the project stays open.
    return m_document != nullptr && !F_refuseDuringRun() && F_saveModified();
}

void CQorProjectMainFrame::P_newProject()
{
    if (m_document == nullptr)
        return;
    if (F_mayReplaceProject())
        m_document->F_newProject();
    P_updateCommands();
}

void CQorProjectMainFrame::P_chooseProjectFile()
{
    if (!F_mayReplaceProject())
        return;
    const QString path = QFileDialog::getOpenFileName(
        this, QString(), QString(), QStringLiteral("CORMAL INS Projects (*.tkprjx);;All files (*)"));
    // False because F_mayReplaceProject has put the save question before the dialog; true would
    // ask it a second time.
    if (!path.isEmpty())
        P_openProjectFile(path.toStdString(), false);
}

void CQorProjectMainFrame::P_newFromParametersFile()
{
    if (!F_mayReplaceProject())
        return;
    const QString path = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                      QStringLiteral("Xml file (*.xml);;All files (*)"));
    if (!path.isEmpty())
        m_document->F_newFromParametersFile(path.toStdString());
    P_updateCommands();
}

void CQorProjectMainFrame::P_print()
{
    CCormalInsApplication* application = F_getCormalInsApplication();
    if (application == nullptr)
        return;
    // Works on the printer that P_printSetup configures, so the paper and margins chosen there
    // apply to the print.
    QPrintDialog dialog(&application->F_getPrinter(), this);
    dialog.setObjectName(QStringLiteral("printDialog"));
    if (dialog.exec() == QDialog::Accepted)
        F_printActiveView(application->F_getPrinter());
}

void CQorProjectMainFrame::P_printSetup()
{
    CCormalInsApplication* application = F_getCormalInsApplication();
    if (application == nullptr)
        return;
    QPageSetupDialog dialog(&application->F_getPrinter(), this);
    dialog.setObjectName(QStringLiteral("printSetupDialog"));
    dialog.exec();
}

void CQorProjectMainFrame::P_runSettings()
{
    if (F_refuseDuringRun())
        return;
    if (CCormalInsApplication* application = F_getCormalInsApplication())
        application->F_runSettings(this);
}

void CQorProjectMainFrame::P_buildProcessingMenu()
{
    QMenu* processingMenu = menuBar()->addMenu(QStringLiteral("&Processing"));
    QAction* startAction = F_addAction(processingMenu, "startProcessingAction", QStringLiteral("&Start"));
    startAction->setToolTip(QStringLiteral("Launch the processing if it is not already running"));
    connect(startAction, &QAction::triggered, this,
            [this]
            {
                if (m_document != nullptr)
                    m_document->P_startProcessing();
                // Does not wait for the timer: once the run has begun, Start goes grey before it
                // can be clicked again and Stop becomes available.
                P_updateCommands();
            });
    QAction* stopAction = F_addAction(processingMenu, "stopProcessingAction", QStringLiteral("S&top"));
    stopAction->setToolTip(QStringLiteral("Stop the processing if it is running"));
    connect(stopAction, &QAction::triggered, this,
            [this]
            {
                if (m_document != nullptr)
                    m_document->P_stopProcessing();
                P_updateCommands();
            });
    QAction* batchAction = F_addAction(processingMenu, "prepareBatchProcessingAction",
                                       QStringLiteral("Prepare batch processing"));
    batchAction->setToolTip(QStringLiteral("Prepare an xml processing parameters file for batch processing"));
    connect(batchAction, &QAction::triggered, this,
            [this]
            {
                if (m_document != nullptr)
                    m_document->P_prepareBatchProcessing();
            });
}

void CQorProjectMainFrame::P_buildParametersMenu()
{
    // Polls the launched tools once a second. It stops itself when the document has gone or
    // F_watchQkvTools returns false, and P_updateCommands stops it when the tool count is zero. It
    // is made here so that it exists before P_updateCommands uses it.
    m_qkvToolTimer = new QTimer(this);
    m_qkvToolTimer->setInterval(1000);
    connect(m_qkvToolTimer, &QTimer::timeout, this,
            [this]
            {
                if (m_document == nullptr || !m_document->F_watchQkvTools())
                    m_qkvToolTimer->stop();
            });
    QMenu* parametersMenu = menuBar()->addMenu(QStringLiteral("Processing p&arameters"));
    QAction* launchQkv = F_addAction(parametersMenu, "launchQkvAction", QStringLiteral("Launch the QKV"));
    connect(launchQkv, &QAction::triggered, this,
            [this]
            {
                // A failed launch leaves the timer as it was. One that is already running is left
                // alone, because start() would begin its second anew.
                if (m_document != nullptr && m_document->F_launchQkvTool() && !m_qkvToolTimer->isActive())
                    m_qkvToolTimer->start();
            });
    QAction* loadReport =
        F_addAction(parametersMenu, "loadQkvReportAction", QStringLiteral("Load a QKV report"));
    connect(loadReport, &QAction::triggered, this,
            [this]
            {
                if (m_document == nullptr)
                    return;
                const QString path = QFileDialog::getOpenFileName(
                    this, QString(), QString(), QStringLiteral("XML files (*.xml);;All files (*)"));
                if (!path.isEmpty())
                    m_document->F_loadQkvReport(path.toStdString());
            });

    // The additions to the project, run by the document.
    parametersMenu->addSeparator();
    // One row gives a menu entry, its handler and, through m_additions, its command number and
    // enabled state. A ribbon button is separate: it needs the row's name in
    // P_buildParametersCategory.
    struct SAddition
    {
        const char* name;
        const char* label;
        int command;
        bool aidingSensor;
    };
    static constexpr SAddition c_additions[] = {
        {"addAltitudeModeAction", "Add altitude mode", CQorDocument::E_commandAddAltitudeMode, false},
        {"addCalibrationModeAction", "Add calibration mode", CQorDocument::E_commandAddCalibrationMode,
         false},
        {"addZuptAction", "Add ZUPT", CQorDocument::E_commandAddZupt, false},
        {"addBaseStationAction", "Add base station", CQorDocument::E_commandAddBaseStation, false},
        {"addOutputAction", "Add output", CQorDocument::E_commandAddOutputParameters, false},
        {"addGpsAction", "GPS", CQorDocument::E_commandAddGps, true},
        {"addDvlAction", "DVL", CQorDocument::E_commandAddDvl, true},
        {"addDepthSensorAction", "Depth sensor", CQorDocument::E_commandAddDepthSensor, true},
        {"addRangeMeterAction", "Range meter", CQorDocument::E_commandAddRangeMeter, true},
        {"addUsblAction", "USBL", CQorDocument::E_commandAddUsbl, true},
        {"addEmLogAction", "EM Log", CQorDocument::E_commandAddEmLog, true},
        {"addDmiAction", "DMI", CQorDocument::E_commandAddDmi, true},
        {"addWaterProfileAction", "Add water profile", CQorDocument::E_commandAddWaterProfileDefinition,
         false},
    };
    QMenu* sensorsMenu = nullptr;
    for (const SAddition& addition : c_additions)
    {
        // The submenu is made when the first aiding sensor turns up, which also fixes its place:
        // below "Add output" and above "Add water profile". The later sensor rows reuse it, so
        // splitting the sensor rows would not make a second submenu.
        if (addition.aidingSensor && sensorsMenu == nullptr)
            sensorsMenu = parametersMenu->addMenu(QStringLiteral("Add aiding sensor"));
        QAction* action = F_addAction(addition.aidingSensor ? sensorsMenu : parametersMenu, addition.name,
                                      QString::fromLatin1(addition.label));
        // The handler keeps its own copy of the number, as it runs long after this loop has ended.
        const int command = addition.command;
        connect(action, &QAction::triggered, this,
                [this, command]
                {
                    // The project is checked again at the click, since the action can stay enabled
                    // for a moment after the project has gone, until the next update.
                    if (m_document != nullptr && m_document->F_getProject() != nullptr)
                        m_document->F_onProcessingCommand(command);
                    P_updateCommands();
                });
        // Remembered for P_setActionCommands, which stores the number in the action, and for
        // P_updateCommands, which asks the document whether the addition is possible now.
        m_additions.emplace_back(action, command);
    }
}

QMenu* CQorProjectMainFrame::F_buildViewMenu()
{
    QMenu* viewMenu = menuBar()->addMenu(QStringLiteral("&View"));
    QAction* newTimeView = F_addAction(viewMenu, "newTimeViewAction", QStringLiteral("New &time view"));
    connect(newTimeView, &QAction::triggered, this,
            [this]
            {
                if (m_document != nullptr)
                    m_document->F_onCommand(Application_Base::CBaseDocument::E_commandNewTimeView);
            });
    QAction* newPlanView = F_addAction(viewMenu, "newPlanViewAction", QStringLiteral("New &plan view"));
    connect(newPlanView, &QAction::triggered, this,
            [this]
            {
                if (m_document != nullptr)
                    m_document->F_onCommand(Application_Base::CBaseDocument::E_commandNewPlanView);
            });
    // The pane toggles go below this line. P_buildProcessingPane and P_buildViewPanes append them
    // later, which is why the menu is returned.
    viewMenu->addSeparator();
    return viewMenu;
}

void CQorProjectMainFrame::P_buildDataMenu()
{
    // The variables view's commands on its selection, reached from the menu as from its own popup.
    QMenu* dataMenu = menuBar()->addMenu(QStringLiteral("&Data"));
    // These entries carry a number and no code of their own. A click sends it through
    // F_routeCommand, and P_updateCommands asks for its state the same way, so an entry is grey
    // while nothing answers to its number.
    F_addViewCommand(dataMenu, "addDataFileAction", QStringLiteral("Add data file..."), 35060);
    F_addViewCommand(dataMenu, "removeDataFileAction", QStringLiteral("Remove"), 35061);
    F_addViewCommand(dataMenu, "refreshContentsAction", QStringLiteral("Refresh contents"), 35067);
    F_addViewCommand(dataMenu, "timeSynchronizationAction", QStringLiteral("Time synchronization"), 35068);
    F_addViewCommand(dataMenu, "dataPropertiesAction", QStringLiteral("Properties..."), 35630);
}

void CQorProjectMainFrame::P_buildHelpMenu()
{
    QMenu* helpMenu = m_helpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    QAction* userGuide = F_addAction(helpMenu, "userGuideAction", QStringLiteral("User Guide"));
    connect(
        userGuide, &QAction::triggered, this,
        [this]
        {
            // fromLocalFile escapes blanks and other characters that a plain string would carry
            // into the URL. P_updateCommands greys the action out when the guide is not there, so
            // this warning is mostly for a desktop that cannot open the file.
            if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(F_getUserGuidePath()))))
                P_showWarning(Application_CormalIns_Text::c_userGuideFailed);
        });
    QAction* contactSupport =
        F_addAction(helpMenu, "contactSupportAction", QStringLiteral("Contact support"));
    contactSupport->setToolTip(QStringLiteral("Send an email to the support team"));
    connect(contactSupport, &QAction::triggered, this,
            [this]
            {
                Application_Base::P_sendSupportRequest(this, F_productName(),
                                                       Application_CormalIns_Text::c_supportAddress);
            });
    QAction* checkVersion =
        F_addAction(helpMenu, "checkVersionAction", QStringLiteral("Check for new version..."));
    // The check runs in the background; the status bar says so until its answer shows.
    connect(checkVersion, &QAction::triggered, this,
            [this]
            {
                auto* application = Application_Base::CBaseApplication::F_getInstance();
                if (application == nullptr)
                    return;
                // Three outcomes: a check starts, one is already under way, or neither, in which
                // case the status bar keeps its text.
                if (application->F_checkVersionNow())
                    P_showStatusText(
                        Platform::F_formatMessage(Application_CormalIns_Text::c_checkingVersion,
                                                  {application->F_getVersionInformationAddress()}));
                else if (application->F_isCheckingVersion())
                    P_showStatusText(Application_CormalIns_Text::c_versionCheckRunning);
            });
    // The window can be built without an application instance; there is then no signal to listen
    // to.
    if (auto* application = Application_Base::CBaseApplication::F_getInstance())
        connect(
            application, &Application_Base::CBaseApplication::versionCheckEnded, this,
            [this]
            {
                // Clears the bar only while it still shows the check's own text, so a message that
                // came in meanwhile is kept. The test goes by the opening words: this literal and
                // c_checkingVersion have to be changed together.
                if (statusBar()->currentMessage().startsWith(QStringLiteral("Checking for a new version")))
                    P_showStatusText({});
            });

    helpMenu->addSeparator();
    QAction* about = F_addAction(helpMenu, "aboutAction", QStringLiteral("About..."));
    about->setToolTip(QStringLiteral("Display information about this software"));
    connect(about, &QAction::triggered, this,
            [this]
            {
                Application_Base::CBaseAboutDlg dialog(
                    F_productName(), {Application_CormalIns_Text::c_supportAddress, F_getHelplines()},
                    F_makeAboutPicture(), this);
                dialog.setObjectName(QStringLiteral("aboutDialog"));
                dialog.exec();
            });
}

void CQorProjectMainFrame::P_buildStatusBar()
{
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setAccessibleName(QStringLiteral("Progress bar"));
    // The bar counts in percent; P_drainProgress clamps the run's value to the same limits.
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->setFixedSize(120, 22);
    // A permanent widget sits at the right of the status bar and is not covered by the texts of
    // showMessage.
    statusBar()->addPermanentWidget(m_progressBar);
    // Stays hidden until the first progress value: P_drainProgress shows it and P_hideProgressBar
    // takes it away again.
    m_progressBar->setVisible(false);
    statusBar()->showMessage(QStringLiteral("Ready"));
}

void CQorProjectMainFrame::P_buildProcessingPane(QMenu* viewMenu)
{
    // The factory looks the hook up when it runs and not when the pane is built, so the program
    // may fill its hooks in after the window exists. A document of another class gives no view,
    // like an empty hook.
    m_processingPane = new Tools_Application::CPanelWithView(
        QStringLiteral("Processing"),
        [](Tools_Application::CDocumentEx& document) -> QWidget*
        {
            auto* qorDocument = dynamic_cast<CQorDocument*>(&document);
            const auto& factory = F_getProgramHooks().processingView;
            return qorDocument != nullptr && factory ? factory(*qorDocument) : nullptr;
        },
        this);
    m_processingPane->setObjectName(QStringLiteral("processingPane"));
    P_addPanel(m_processingPane, Qt::LeftDockWidgetArea);
    // The side panes run the window's whole height; the output pane lies under the views only.
    setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
    // The panes' toggles: shown when hidden, hidden when shown, checked while visible.
    QAction* processingPanel = m_processingPane->toggleViewAction();
    processingPanel->setText(QStringLiteral("Processing panel"));
    processingPanel->setObjectName(QStringLiteral("processingPanelAction"));
    viewMenu->addAction(processingPanel);
}

void CQorProjectMainFrame::P_buildViewPanes(QMenu* viewMenu)
{
    // The panes of the program's views, docked as the processing pane is on the left: the variables
    // at the right, then the instant values and the statistics below, the plan manager as a tab of
    // the instant values.
    struct SViewPane
    {
        E_paneView pane;
        const char* title;
        const char* name;
        const char* toggleName;
        const char* toggleLabel;
    };
    // The rows must stand in the order of E_paneView, because F_getPane uses the enum value as the
    // index into m_viewPanes: variables 0, instantValues 1, statistics 2, planManager 3. The
    // docking calls below the loop count on the same positions.
    static constexpr SViewPane c_viewPanes[] = {
        {E_paneView::variables, "Variables", "variablesPane", "variablesPanelAction", "Variables panel"},
        {E_paneView::instantValues, "Instant values", "instantValuesPane", "instantValuesPanelAction",
         "Instant values panel"},
        {E_paneView::statistics, "Statistics", "statisticsPane", "statisticsPanelAction", "Statistics panel"},
        {E_paneView::planManager, "Plan manager", "planManagerPane", "planManagerPanelAction",
         "Plan manager panel"},
    };
    for (const SViewPane& entry : c_viewPanes)
    {
        // Copied so that the factory holds the value itself; the pane keeps the factory long after
        // the loop.
        const E_paneView kind = entry.pane;
        auto* pane = new Tools_Application::CPanelWithView(
            QString::fromLatin1(entry.title),
            [kind](Tools_Application::CDocumentEx& document) -> QWidget*
            {
                auto* qorDocument = dynamic_cast<CQorDocument*>(&document);
                const auto& factory = F_getProgramHooks().paneView;
                return qorDocument != nullptr && factory ? factory(*qorDocument, kind) : nullptr;
            },
            this);
        pane->setObjectName(QString::fromLatin1(entry.name));
        P_addPanel(pane, Qt::RightDockWidgetArea);
        m_viewPanes.push_back(pane);
    }
    // The loop has docked the four panes on the right one after another. These calls give them
    // their places: 0 above 1 above 2, with 3 as a tab behind 1.
    splitDockWidget(m_viewPanes[0], m_viewPanes[1], Qt::Vertical);
    splitDockWidget(m_viewPanes[1], m_viewPanes[2], Qt::Vertical);
    tabifyDockWidget(m_viewPanes[1], m_viewPanes[3]);
    // tabifyDockWidget lays the second pane over the first, so the instant values are brought back
    // to the front.
    m_viewPanes[1]->raise();
    m_asyncQueriesPane = new Tools_Application::CPanelWithView(
        QStringLiteral("Async queries"),
        [](Tools_Application::CDocumentEx& document) -> QWidget*
        {
            auto* base = dynamic_cast<Application_Base::CBaseDocument*>(&document);
            if (base == nullptr)
                return nullptr;
            // This view is made here and not by a hook: it works on the query manager of the base
            // document class and needs nothing from the program.
            auto* view = new Application_Base_View_AsyncQueries::CViewAsyncQueries();
            view->setObjectName(QStringLiteral("asyncQueriesView"));
            view->P_setManager(&base->F_getQueryManager());
            // The view is the context of the connection, so Qt drops the connection when the view
            // is deleted and the lambda cannot run on a dead pointer.
            QObject::connect(base, &Application_Base::CBaseDocument::viewsUpdateRequested, view,
                             [view](int hint, const void*) { view->OnUpdate(hint); });
            // Comes after the manager is set and the signal connected, so that the first update
            // already has the manager to work with.
            view->OnInitialUpdate();
            return view;
        },
        this);
    m_asyncQueriesPane->setObjectName(QStringLiteral("asyncQueriesPane"));
    P_addPanel(m_asyncQueriesPane, Qt::RightDockWidgetArea);
    splitDockWidget(m_viewPanes[1], m_asyncQueriesPane, Qt::Vertical);
    // Hidden until the user turns it on in the View menu. It is split in before it is hidden, so
    // it has a place to appear in.
    m_asyncQueriesPane->hide();
    // The panes' initial widths; the parameter tree needs room for its labels and values.
    resizeDocks({m_processingPane, m_viewPanes[0]}, {320, 260}, Qt::Horizontal);
    Tools_Application::CPanelWithView* timeSynchro = F_createTimeSynchroPane(
        [](Tools_Application::CDocumentEx& document) -> QWidget*
        {
            auto* qorDocument = dynamic_cast<CQorDocument*>(&document);
            const auto& factory = F_getProgramHooks().paneView;
            return qorDocument != nullptr && factory ? factory(*qorDocument, E_paneView::fileTimeSync)
                                                     : nullptr;
        });
    timeSynchro->setObjectName(QStringLiteral("timeSynchroPane"));
    // Becomes element 4, the value of E_paneView::fileTimeSync, so it has to be added right after
    // the four above. The toggle loop runs over the table's four rows and gives this pane no menu
    // entry.
    m_viewPanes.push_back(timeSynchro);
    for (std::size_t i = 0; i < std::size(c_viewPanes); ++i)
    {
        QAction* toggle = m_viewPanes[i]->toggleViewAction();
        toggle->setText(QString::fromLatin1(c_viewPanes[i].toggleLabel));
        toggle->setObjectName(QString::fromLatin1(c_viewPanes[i].toggleName));
        viewMenu->addAction(toggle);
    }
    // This toggle has no row in P_setActionCommands and no ribbon button; the View menu is where
    // the user reaches it.
    QAction* asyncQueriesPanel = m_asyncQueriesPane->toggleViewAction();
    asyncQueriesPanel->setText(QStringLiteral("Async queries panel"));
    asyncQueriesPanel->setObjectName(QStringLiteral("asyncQueriesPanelAction"));
    viewMenu->addAction(asyncQueriesPanel);
    QAction* outputPanel = F_getOutputPane().toggleViewAction();
    outputPanel->setText(QStringLiteral("Output panel"));
    outputPanel->setObjectName(QStringLiteral("outputPanelAction"));
    viewMenu->addAction(outputPanel);
}

void CQorProjectMainFrame::P_setActionCommands()
{
    // The command of each action, by which the menu images and the views' mini tool bars find it.
    static constexpr std::pair<const char*, int> c_commands[] = {
        {"newAction", 57600},
        {"openAction", 57601},
        {"saveAction", 57603},
        {"saveAsAction", 57604},
        {"printSetupAction", 57606},
        {"printAction", 57607},
        {"quitAction", 57665},
        {"newFromParametersFileAction", 36040},
        {"settingsAction", 35100},
        {"userGuideAction", 35085},
        {"checkVersionAction", 35081},
        {"aboutAction", 35080},
        {"contactSupportAction", 35082},
        {"startProcessingAction", 580},
        {"stopProcessingAction", 581},
        {"prepareBatchProcessingAction", 582},
        {"launchQkvAction", 36019},
        {"loadQkvReportAction", 36020},
        {"newTimeViewAction", Application_Base::CBaseDocument::E_commandNewTimeView},
        {"newPlanViewAction", Application_Base::CBaseDocument::E_commandNewPlanView},
        {"processingPanelAction", 460},
        {"variablesPanelAction", 461},
        {"instantValuesPanelAction", 462},
        {"statisticsPanelAction", 463},
        {"outputPanelAction", 465},
        {"planManagerPanelAction", 466},
    };
    // The lookup result is used without a test, so each name here must be the object name of an
    // action made by then. Renaming an action means changing it here and in the ribbon lists too.
    for (const auto& [name, command] : c_commands)
        F_getAction(name)->setData(command);
    // A key held down runs these once: a repeat would ask its question again.
    for (const char* name : {"newAction", "openAction", "newFromParametersFileAction", "saveAction",
                             "saveAsAction", "printAction", "quitAction"})
        F_getAction(name)->setAutoRepeat(false);
    // The additions bring their numbers from their own table in P_buildParametersMenu, so they are
    // not listed a second time above.
    for (const auto& [action, command] : m_additions)
        action->setData(command);
}

void CQorProjectMainFrame::P_followActiveView()
{
    connect(F_getMdiArea(), &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow* window)
            {
                // Qt sends a null window when the last active sub-window has lost the activation
                // and none takes its place; the old view is then told, and no new one.
                QWidget* view = window != nullptr ? window->widget() : nullptr;
                // The signal can come again for the view that is already active. Returning here
                // gives the hook one call per real change.
                if (view == m_activeView)
                    return;
                const auto& activated = F_getProgramHooks().viewActivated;
                // The old view is told before the new one, so the two are not active together. The
                // null test covers a view that was deleted since its activation.
                if (activated && !m_activeView.isNull())
                    activated(m_activeView, false);
                m_activeView = view;
                if (activated && view != nullptr)
                    activated(view, true);
            });
}

void CQorProjectMainFrame::P_setInitialSize()
{
    // A first start takes most of the screen; the docked panes leave the plots the larger part.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
    {
        const QSize available = screen->availableGeometry().size();
        // Nine tenths of the free screen area, up to a limit: a free area of 1920 x 1080 gives
        // 1280 x 800, one of 1280 x 720 gives 1152 x 648.
        resize(std::min(1280, available.width() * 9 / 10), std::min(800, available.height() * 9 / 10));
    }
    else
    {
        resize(1024, 700);
    }
    resizeDocks({&F_getOutputPane()}, {140}, Qt::Vertical);
    // The Variables pane shows ten rows of its tree, and its title, before the panes below it.
    QTreeWidget probe;
    // A throwaway tree that is not shown: it measures how high a row is with the style, font and
    // icon size in use, because a fixed number of pixels would fit one desktop and cut rows off on
    // another.
    probe.setHeaderHidden(true);
    auto* row = new QTreeWidgetItem(&probe, {QStringLiteral("Xg")});
    QPixmap icon(probe.iconSize());
    // The picture is transparent because it only has to take up the room of an icon. Without it, a
    // style whose icons are taller than its text would give too low a row.
    icon.fill(Qt::transparent);
    row->setIcon(0, QIcon(icon));
    const int rows = 10 * probe.sizeHintForRow(0);
    // A title bar widget of the pane's own knows its height; the standard title is estimated from
    // the font plus 8 pixels.
    const int caption = m_viewPanes[0]->titleBarWidget() != nullptr
                            ? m_viewPanes[0]->titleBarWidget()->sizeHint().height()
                            : fontMetrics().height() + 8;
    // The row heights, the tree's frame at top and bottom, the title and 8 pixels to spare. With
    // rows of 20, a frame of 1 and a title of 24 this asks for 200 + 2 + 24 + 8 = 234 pixels.
    resizeDocks({m_viewPanes[0]}, {rows + 2 * probe.frameWidth() + caption + 8}, Qt::Vertical);
}

CQorProjectMainFrame::~CQorProjectMainFrame()
{
    // Comes first in the destructor, while the panes and the document it uses are still there.
    P_releaseProject();
    // The document's pointer to its window is cleared only if it still names this one; a window
    // that has taken the document over in the meantime keeps it.
    if (m_document != nullptr && m_document->F_getMainFrame() == this)
        m_document->P_setMainFrame(nullptr);
}

QAction* CQorProjectMainFrame::F_addAction(QMenu* menu, const char* name, const QString& label)
{
    QAction* action = menu->addAction(label);
    // The object name is the key by which F_getAction finds the action, so two actions of the
    // window must not share one.
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

QAction* CQorProjectMainFrame::F_getAction(const char* name) const
{
    // Searches the whole tree below the window, since a menu entry is a child of its menu and a
    // pane's toggle a child of its pane. Null when no action has the name.
    return findChild<QAction*>(QString::fromLatin1(name));
}

// Also takes null, which leaves the window without a document and its project commands grey.
void CQorProjectMainFrame::P_setDocument(CQorDocument* document)
{
    // Has to run while m_document still names the old document, because the panes are detached
    // from that one.
    P_releaseProject();
    if (m_document != nullptr)
    {
        // Cuts the connections from the old document to this window, lambdas included, as they
        // have the window as their context. Otherwise the old document's signals would go on
        // changing the title and the views.
        disconnect(m_document, nullptr, this, nullptr);
        if (m_document->F_getMainFrame() == this)
            m_document->P_setMainFrame(nullptr);
    }
    m_document = document;
    if (m_document != nullptr)
    {
        m_document->P_setMainFrame(this);
        // The title shows the project's file and, with "*", that it has edits not saved yet.
        auto title = [this]
        {
            // Qt replaces [*] with the mark of a modified window: a title of "survey" reads
            // "survey* - CORMAL INS" with edits pending and "survey - CORMAL INS" once they are
            // saved, on desktops that show the mark in the title.
            setWindowTitle(
                QStringLiteral("%1[*] - CORMAL INS").arg(QString::fromStdString(m_document->F_getTitle())));
            setWindowModified(m_document->F_getProject() != nullptr && m_document->F_isModified());
        };
        connect(m_document, &CQorDocument::titleChanged, this, title);
        connect(m_document, &Tools_Application::CDocumentEx::modifiedChanged, this, title);
        // The outcome of the last run or export tells of the project as it was: an edit ends it.
        connect(m_document, &Tools_Application::CDocumentEx::userActionDone, this,
                &CQorProjectMainFrame::P_endOutcome);
        connect(m_document, &CQorDocument::titleChanged, this, &CQorProjectMainFrame::P_updateCommands);
        connect(m_document, &CQorDocument::processingStarted, this, &CQorProjectMainFrame::P_updateCommands);
        connect(m_document, &CQorDocument::processingEnded, this, &CQorProjectMainFrame::P_updateCommands);
        // When destroyed is emitted, the CQorDocument part of the object is already gone. The
        // handler therefore clears the pointer and calls nothing on it.
        connect(m_document, &QObject::destroyed, this, [this] { m_document = nullptr; });
        // The document announces that its contents go, and the views are deleted inside that
        // signal; a queued connection would run too late and leave them pointing at freed data.
        connect(m_document, &CQorDocument::contentsDeleting, this, &CQorProjectMainFrame::P_releaseProject);
        // A title change can mean another project or just another name. P_showProject compares the
        // project with the one shown and returns at once when it is the same, so a Save As leaves
        // the frames alone.
        connect(m_document, &CQorDocument::titleChanged, this, &CQorProjectMainFrame::P_showProject);
        // A project opened or saved under a path becomes the most recent one.
        connect(m_document, &CQorDocument::titleChanged, this,
                [this]
                {
                    CCormalInsApplication* application = F_getCormalInsApplication();
                    // A project that has not been saved yet has no path and does not enter the
                    // list.
                    if (application == nullptr || m_document->F_getPathName().empty())
                        return;
                    const std::vector<std::string>& recent = application->F_getRecentFiles();
                    // The title also changes for a project that already leads the list; the test
                    // spares the list and the menu a rebuild then.
                    if (recent.empty() || recent.front() != m_document->F_getPathName())
                    {
                        application->P_addRecentFile(m_document->F_getPathName());
                        P_updateRecentFilesMenu();
                    }
                });
        connect(m_document, &Application_Base::CBaseDocument::sheetFrameRequested, this,
                [this](bool plan)
                {
                    // The views are tied to each other again only if a frame was really added; a
                    // missing hook or a failed view leaves things as they were.
                    if (plan ? P_addPlanFrame() : P_addSheetFrame())
                        P_connectViews();
                });
        // Signals report later changes only, so the title and the views of a document that arrives
        // with a project are set by hand here.
        title();
        P_showProject();
    }
    P_updateCommands();
}

void CQorProjectMainFrame::P_updateCommands()
{
    // May run without a document: both flags are then false, and the tests below stop at them
    // before m_document is used.
    const bool hasProject = m_document != nullptr && m_document->F_getProject() != nullptr;
    const bool processing = m_document != nullptr && m_document->F_isProcessing();
    F_getAction("startProcessingAction")->setEnabled(hasProject && !processing);
    F_getAction("stopProcessingAction")->setEnabled(processing);
    F_getAction("prepareBatchProcessingAction")->setEnabled(hasProject);
    F_getAction("saveAction")->setEnabled(hasProject);
    F_getAction("saveAsAction")->setEnabled(hasProject && !processing);
    // The download tool is not part of every installation: without it the command says so.
    std::string qkvMissing;
    // An empty text means that the tool can be launched. It also stays empty when there is no
    // application or no settings to ask, so the command is then not held back on this account.
    if (const CCormalInsApplication* application = F_getCormalInsApplication();
        application != nullptr && application->F_getCormalInsSettings() != nullptr)
        qkvMissing = Application_Base_Configuration::F_unavailableToolText(
            *application->F_getCormalInsSettings()->process->qkvMmi, application->F_getProgramFolder());
    QAction* launchQkv = F_getAction("launchQkvAction");
    launchQkv->setEnabled(hasProject && qkvMissing.empty());
    // The last reason is kept as a property of the action, so the tooltip is rewritten when the
    // reason changes and not four times a second. A property not set yet reads as empty, which
    // matches a tool that is present.
    if (launchQkv->property("missingTool").toString().toStdString() != qkvMissing)
    {
        launchQkv->setProperty("missingTool", QString::fromStdString(qkvMissing));
        launchQkv->setToolTip(QString::fromStdString(qkvMissing));
    }
    std::error_code code;
    // The overload with an error code does not throw: a missing file, an unreadable folder and the
    // empty path of F_getUserGuidePath come out as false.
    F_getAction("userGuideAction")->setEnabled(std::filesystem::is_regular_file(F_getUserGuidePath(), code));
    F_getAction("loadQkvReportAction")->setEnabled(hasProject);
    // Asks for what P_addViewFrame needs, a shown project and a hook, so the command is not
    // offered where it could add no frame.
    F_getAction("newTimeViewAction")
        ->setEnabled(hasProject && F_getProgramHooks().timePlotView && m_shownProject != nullptr);
    F_getAction("newPlanViewAction")
        ->setEnabled(hasProject && F_getProgramHooks().planView && m_shownProject != nullptr);
    F_getAction("printSetupAction")->setEnabled(F_getCormalInsApplication() != nullptr);
    F_getAction("printAction")
        ->setEnabled(F_getCormalInsApplication() != nullptr && F_getProgramHooks().printView &&
                     !F_getSheetFrames().empty());
    for (const auto& [action, command] : m_additions)
        action->setEnabled(hasProject && m_document->F_isProcessingCommandEnabled(command));
    // The states of the routed commands come from the views and panes, so a change of the active
    // frame shows here at the next update.
    for (const auto& [action, command] : m_viewCommands)
    {
        bool enabled = false;
        bool checked = false;
        // Both flags count only if something answered to the number. An unknown command ends up
        // grey and unchecked, whatever a view may have written to them.
        const bool known = hasProject && F_getCommandState(command, enabled, checked);
        action->setEnabled(known && enabled);
        // The actions behind the gallery buttons are in this list too but cannot be checked; the
        // mark belongs to the entries of their menus.
        if (action->isCheckable())
            action->setChecked(known && checked);
        // The views' current tool and marker style show on the ribbon's two gallery buttons.
        if (known && checked && command >= c_toolFirst && command <= c_toolLast)
            P_showCurrentTool(command);
        else if (known && checked && command >= c_markerFirst && command <= c_markerLast)
            P_showCurrentMarkerStyle(command);
    }
    for (SProgramCommand& command : m_programCommands)
    {
        // The function returns the reason why the command cannot run, empty when it can; a command
        // added without such a function counts as available.
        const std::string missing = command.unavailable ? command.unavailable() : std::string();
        command.action->setEnabled((!command.needsProject || hasProject) && missing.empty());
        // shownReason remembers what the tooltip says, so it is touched only when the reason
        // changes, also when it becomes empty again.
        if (missing != command.shownReason)
        {
            command.shownReason = missing;
            command.action->setToolTip(QString::fromStdString(missing));
        }
    }
    // A project set without a title change (a failed save of a new one) is shown all the same.
    if (hasProject && m_document->F_getCormalInsProject() != m_shownProject)
        P_showProject();
    // No tool is left to watch, so the one-second timer is stopped here without waiting for its
    // own next tick.
    if (m_document != nullptr && m_document->F_getQkvToolCount() == 0)
        m_qkvToolTimer->stop();
}

void CQorProjectMainFrame::P_openProjectFile(const std::string& path, bool askToSave)
{
    // The file dialog, the recent projects and dropped files all end here, so the run is checked
    // here whatever the caller did before.
    if (m_document == nullptr || F_refuseDuringRun())
        return;
    // Skipped for P_chooseProjectFile, which has asked before it showed its dialog.
    if (askToSave && !F_saveModified())
        return;
    m_document->F_openProject(path);
    P_updateCommands();
}

void CQorProjectMainFrame::P_openDroppedFiles(const std::vector<std::string>& paths)
{
    if (m_document == nullptr)
        return;
    // A project among the dropped files wins: the first one is opened and the other files are left
    // out. Dropping a.qdf, b.tkprjx and c.tkprjx together opens b and adds nothing.
    for (const std::string& path : paths)
    {
        if (std::filesystem::path(path).extension() == ".tkprjx")
        {
            P_openProjectFile(path);
            return;
        }
    }
    // Data files need an open project to go into; without one the drop has no effect.
    if (m_document->F_getProject() == nullptr)
        return;
    for (const std::string& path : paths)
    {
        Storage::E_dataFileType kind = Storage::E_unknownDataFile;
        // Files detected as this one kind are added as a base station. The others, including those
        // whose kind cannot be told, take the document's general way for data files.
        if (Storage::F_detectDataFileType(path, kind) && kind == Storage::E_sbfOrWaterProfileFile)
            m_document->F_addSbfBaseStation(path);
        else
            m_document->P_addDataFile(path, {});
    }
    P_updateCommands();
}

void CQorProjectMainFrame::P_updateRecentFilesMenu()
{
    // clear() deletes the entries that belong to the menu, and their connections with them, so the
    // list is built anew instead of being patched and the numbers match the order again.
    m_recentMenu->clear();
    const CCormalInsApplication* application = F_getCormalInsApplication();
    const std::vector<std::string> files =
        application != nullptr ? application->F_getRecentFiles() : std::vector<std::string>();
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        // The numbers start at 1, and the & makes each the key of its entry: the second path reads
        // "2 path" and is chosen with 2.
        QAction* action = m_recentMenu->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QString::fromStdString(files[i])));
        action->setObjectName(QStringLiteral("recentFileAction%1").arg(i + 1));
        // The handler needs a path of its own, because the local list ends with this method and
        // the application's list changes as projects are opened.
        const std::string path = files[i];
        connect(action, &QAction::triggered, this, [this, path] { P_openProjectFile(path); });
    }
    m_recentMenu->setEnabled(!files.empty());
}

// Lets the program add a command to a menu after the window is built. The menu is found by its
// exact text, the & included: "&Data" finds the Data menu, while "Data" would make a new one
// beside it.
QAction* CQorProjectMainFrame::F_addProgramCommand(const QString& menu, const char* name,
                                                   const QString& label,
                                                   std::function<void(CQorDocument& document)> run,
                                                   bool needsProject,
                                                   std::function<std::string()> unavailable)
{
    QMenu* target = nullptr;
    for (QAction* action : menuBar()->actions())
    {
        if (action->menu() != nullptr && action->text() == menu)
            target = action->menu();
    }
    if (target == nullptr)
    {
        target = new QMenu(menu, menuBar());
        // A new menu goes in front of Help, which stays the last on the bar.
        menuBar()->insertMenu(m_helpMenu->menuAction(), target);
    }
    // A command whose program is missing says so in its tooltip.
    target->setToolTipsVisible(true);
    QAction* action = F_addAction(target, name, label);
    connect(action, &QAction::triggered, this,
            [this, run = std::move(run)]
            {
                if (m_document != nullptr)
                    run(*m_document);
                P_updateCommands();
            });
    // The function is kept with the action and asked again at each update, so a program that is
    // installed or removed meanwhile is noticed. It runs several times a second and has to be
    // quick. The last field, the reason shown, starts empty.
    m_programCommands.push_back({action, needsProject, std::move(unavailable), {}});
    P_updateCommands();
    return action;
}

bool CQorProjectMainFrame::F_printActiveView(QPagedPaintDevice& device)
{
    const auto& print = F_getProgramHooks().printView;
    // Time plots that are still open; plan frames are kept in another list. With a plan frame
    // active, the first time plot is therefore the one printed.
    const std::vector<Application_Base::CBaseSheetChildFrame*> frames = F_getSheetFrames();
    if (!print || frames.empty())
        return false;
    // The active frame, else the first.
    QWidget* view = frames.front()->widget();
    for (Application_Base::CBaseSheetChildFrame* frame : frames)
    {
        if (frame == F_getActiveChildFrame())
            view = frame->widget();
    }
    return print(view, device);
}

std::vector<Application_Base::CBaseSheetChildFrame*> CQorProjectMainFrame::F_getSheetFrames() const
{
    std::vector<Application_Base::CBaseSheetChildFrame*> frames;
    // The list keeps the entries of closed frames until P_releaseProject empties it, so readers
    // have to filter: the pointer may be null, the view gone, or the frame hidden and waiting for
    // its deletion.
    for (const auto& frame : m_sheetFrames)
    {
        // A closed frame is hidden until its deletion.
        if (!frame.isNull() && frame->widget() != nullptr && !frame->isHidden())
            frames.push_back(frame.data());
    }
    return frames;
}

void CQorProjectMainFrame::P_showProject()
{
    const Business_Project::CCormalInsProject* project =
        m_document != nullptr ? m_document->F_getCormalInsProject() : nullptr;
    // Returns at once for the project already shown, which is why the title signal and the regular
    // update can both call it freely.
    if (project == nullptr || project == m_shownProject)
        return;
    P_releaseProject();
    // Set before the frames are made, because P_addViewFrame refuses to work without it. It also
    // keeps the next P_updateCommands from showing the same project again.
    m_shownProject = project;
    F_attachPanels(*m_document);
    // One frame per sheet; the first view of a project without any sheet makes one.
    const std::size_t count = std::max<std::size_t>(1, project->F_getGraphicSheets().size());
    // No index is handed on, since a new view binds the first sheet that no view shows yet: three
    // sheets take three equal calls. The loop ends at the first failure, as with an empty hook
    // each further call would fail too.
    for (std::size_t i = 0; i < count; ++i)
    {
        if (!P_addSheetFrame())
            break;
    }
    // Plan sheets have no minimum: a project without any gets no plan frame.
    for (std::size_t i = 0; i < project->F_getPlanSheets().size(); ++i)
    {
        if (!P_addPlanFrame())
            break;
    }
    // Runs once after all frames are made, so the hook finds the complete set of views to tie
    // together.
    P_connectViews();
}

bool CQorProjectMainFrame::P_addPlanFrame()
{
    return P_addViewFrame(F_getProgramHooks().planView, m_planFrames);
}

void CQorProjectMainFrame::P_connectViews()
{
    if (const auto& connectViews = F_getProgramHooks().connectViews)
        connectViews(*this);
}

Tools_Application::CPanelWithView* CQorProjectMainFrame::F_getPane(E_paneView pane) const
{
    // The enum value is the index, which holds because P_buildViewPanes adds the panes in the
    // enum's order. The bound check gives null for a pane that has not been made yet.
    const auto index = static_cast<std::size_t>(pane);
    return index < m_viewPanes.size() ? m_viewPanes[index] : nullptr;
}

QWidget* CQorProjectMainFrame::F_getPaneView(E_paneView pane) const
{
    const Tools_Application::CPanelWithView* panel = F_getPane(pane);
    return panel != nullptr ? panel->F_getCurrentView() : nullptr;
}

std::vector<Application_Base::CBaseSheetChildFrame*> CQorProjectMainFrame::F_getPlanFrames() const
{
    std::vector<Application_Base::CBaseSheetChildFrame*> frames;
    for (const auto& frame : m_planFrames)
    {
        if (!frame.isNull() && frame->widget() != nullptr && !frame->isHidden())
            frames.push_back(frame.data());
    }
    return frames;
}

QAction* CQorProjectMainFrame::F_addViewCommand(QMenu* menu, const char* name, const QString& label,
                                                int command)
{
    QAction* action = F_addRoutedCommand(menu, label, command);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

QAction* CQorProjectMainFrame::F_addRoutedCommand(QMenu* menu, const QString& label, int command)
{
    // Without a menu the action belongs to the window and is reached through a ribbon button. In
    // both cases it joins m_viewCommands, from which P_updateCommands sets its state.
    QAction* action = menu != nullptr ? menu->addAction(label) : new QAction(label, this);
    action->setData(command);
    connect(action, &QAction::triggered, this,
            [this, command]
            {
                // The command runs before the update, so a state that it changes, such as the
                // current tool, shows at once.
                F_routeCommand(command);
                P_updateCommands();
            });
    m_viewCommands.emplace_back(action, command);
    return action;
}

void CQorProjectMainFrame::P_buildRibbon()
{
    m_ribbon = new Tools_Application::CRibbonBar(this);
    QToolBar* holder = addToolBar(QStringLiteral("Ribbon"));
    // Qt's saveState finds tool bars by their object name, so the name has to stay the same from
    // one start to the next.
    holder->setObjectName(QStringLiteral("ribbonHolder"));
    holder->setMovable(false);
    holder->setFloatable(false);
    // Takes the bar off the window's context menu, where the user could otherwise hide the whole
    // ribbon.
    holder->toggleViewAction()->setVisible(false);
    holder->addWidget(m_ribbon);
    P_buildHomeCategory();
    P_buildParametersCategory();
    // Needs the finished ribbon, because it walks through the buttons that the two categories have
    // made.
    P_setRibbonImages();
}

void CQorProjectMainFrame::P_addRibbonButtons(Tools_Application::CRibbonPanel* group,
                                              Tools_Application::CRibbonPanel::E_size size,
                                              std::initializer_list<const char*> names)
{
    // The button shares the action of the menu entry, so its enabled state, tooltip, image and
    // handler are the same in both places.
    for (const char* name : names)
        m_ribbon->P_addButton(group, F_getAction(name), size);
}

void CQorProjectMainFrame::P_addRoutedButtons(Tools_Application::CRibbonPanel* group,
                                              Tools_Application::CRibbonPanel::E_size size,
                                              std::initializer_list<std::pair<int, const char*>> commands)
{
    for (const auto& [command, label] : commands)
        m_ribbon->P_addButton(group, F_addRoutedCommand(nullptr, QString::fromLatin1(label), command), size);
}

void CQorProjectMainFrame::P_addGalleryButton(Tools_Application::CRibbonPanel* group, int command,
                                              const char* label,
                                              std::initializer_list<std::pair<int, const char*>> choices)
{
    auto* action = new QAction(QString::fromLatin1(label), this);
    action->setData(command);
    // The button's own action has no handler, as a click just opens the menu. It is listed here so
    // that the views decide through its number, 35030 or 35580, whether the button is enabled.
    m_viewCommands.emplace_back(action, command);
    auto* menu = new QMenu(this);
    for (const auto& [choice, text] : choices)
    {
        QAction* item = F_addRoutedCommand(menu, QString::fromLatin1(text), choice);
        item->setCheckable(true);
        item->setIcon(F_commandIcon(choice));
        // Connected after the routed handler and therefore run after it: the button takes the
        // image of the chosen entry even if no view reports the new state.
        connect(item, &QAction::triggered, this,
                [this, command, choice] { P_showCurrentChoice(command, choice); });
    }
    action->setMenu(menu);
    // Starts with the first choice, Select for the tools and None for the markers, so the list of
    // choices must not be empty.
    action->setIcon(menu->actions().front()->icon());
    QToolButton* button =
        m_ribbon->P_addButton(group, action, Tools_Application::CRibbonPanel::E_size::large);
    button->setPopupMode(QToolButton::InstantPopup);
}

void CQorProjectMainFrame::P_addColourButton(Tools_Application::CRibbonPanel* group, int command,
                                             const char* label)
{
    // The button is not put into m_viewCommands, so P_updateCommands leaves its state alone.
    auto* button = new Application_Base::CRibbonColorButton(command, group);
    button->setText(QString::fromLatin1(label));
    P_fillColorButton(*button);
    group->P_addWidget(button, Tools_Application::CRibbonPanel::E_size::small);
    // Picking a colour and clicking the button send the same number; the colour itself is not
    // passed along with it.
    const auto route = [this, command]
    {
        F_routeCommand(command);
        P_updateCommands();
    };
    connect(button, &Application_Base::CRibbonColorButton::colorChosen, this, route);
    connect(button, &QToolButton::clicked, this, route);
}

void CQorProjectMainFrame::P_buildHomeCategory()
{
    using Tools_Application::CRibbonPanel;
    constexpr CRibbonPanel::E_size large = CRibbonPanel::E_size::large;
    constexpr CRibbonPanel::E_size small = CRibbonPanel::E_size::small;
    // The commands used most are large buttons; the rest stack three to a column.
    QWidget* home = m_ribbon->F_addCategory(QStringLiteral("Home"));
    P_addRibbonButtons(m_ribbon->F_addGroup(home, QStringLiteral("Processing")), large,
                       {"startProcessingAction", "stopProcessingAction"});
    CRibbonPanel* data = m_ribbon->F_addGroup(home, QStringLiteral("Data"));
    P_addRibbonButtons(data, large, {"addDataFileAction"});
    P_addRibbonButtons(data, small,
                       {"removeDataFileAction", "refreshContentsAction", "timeSynchronizationAction",
                        "dataPropertiesAction"});
    CRibbonPanel* graphics = m_ribbon->F_addGroup(home, QStringLiteral("Graphics"));
    P_addRibbonButtons(graphics, large, {"newTimeViewAction", "newPlanViewAction"});
    // The choices have to lie within c_toolFirst and c_toolLast: P_updateCommands looks there for
    // the checked tool whose image this button shows.
    P_addGalleryButton(graphics, c_currentTool, "Tool",
                       {{35031, "Select"},
                        {35032, "Pan"},
                        {35033, "Zoom"},
                        {35034, "Time synchronization"},
                        {35035, "Statistics"},
                        {35036, "Measure"}});
    // These commands have no menu entry whose action could be shared, so their actions are made
    // here.
    P_addRoutedButtons(graphics, small,
                       {{35019, "Horizontal view all"},
                        {35015, "Horizontal zoom in"},
                        {35016, "Horizontal zoom out"},
                        {35020, "Vertical view all"},
                        {35017, "Vertical zoom in"},
                        {35018, "Vertical zoom out"}});
    // The document's toggle of the echo marks, checked while the plots show them.
    QAction* echo = F_addRoutedCommand(nullptr, QStringLiteral("Echo instant values"),
                                       Application_Base::CBaseDocument::E_commandEchoInstantValues);
    echo->setObjectName(QStringLiteral("echoInstantValuesAction"));
    // A click lets Qt flip the mark first; the update after the command then sets it to what the
    // command's state query reports, so the mark follows the real setting.
    echo->setCheckable(true);
    echo->setToolTip(QStringLiteral(
        "Display a symbol on the curve to hilight values displayed in the Instant Values panel"));
    m_ribbon->P_addButton(graphics, echo, small);
    CRibbonPanel* curve = m_ribbon->F_addGroup(home, QStringLiteral("Curve"));
    // The marker styles in the order of their commands: the style is the command less 35581.
    P_addGalleryButton(curve, c_currentMarkerStyle, "Marker style",
                       {{35581, "None"},
                        {35582, "Diamond"},
                        {35583, "Circle"},
                        {35584, "Square"},
                        {35585, "Cross"},
                        {35586, "Plus"}});
    P_addColourButton(curve, 35040, "Line color");
    P_addColourButton(curve, 35600, "Marker line color");
    P_addColourButton(curve, 35601, "Marker fill color");
    P_addRibbonButtons(m_ribbon->F_addGroup(home, QStringLiteral("View")), small,
                       {"processingPanelAction", "variablesPanelAction", "instantValuesPanelAction",
                        "statisticsPanelAction", "outputPanelAction", "planManagerPanelAction"});
    CRibbonPanel* window = m_ribbon->F_addGroup(home, QStringLiteral("Window"));
    auto* cascade = new QAction(QStringLiteral("Cascade"), this);
    cascade->setObjectName(QStringLiteral("cascadeAction"));
    // Cascade and Tile act on the MDI area directly and are not routed, so no view decides on
    // their state. The number serves to find their image.
    cascade->setData(57650);
    connect(cascade, &QAction::triggered, F_getMdiArea(), &QMdiArea::cascadeSubWindows);
    auto* tile = new QAction(QStringLiteral("Tile"), this);
    tile->setObjectName(QStringLiteral("tileAction"));
    tile->setData(57651);
    connect(tile, &QAction::triggered, F_getMdiArea(), &QMdiArea::tileSubWindows);
    m_ribbon->P_addButton(window, cascade, small);
    m_ribbon->P_addButton(window, tile, small);
}

void CQorProjectMainFrame::P_buildParametersCategory()
{
    using Tools_Application::CRibbonPanel;
    constexpr CRibbonPanel::E_size large = CRibbonPanel::E_size::large;
    constexpr CRibbonPanel::E_size small = CRibbonPanel::E_size::small;
    QWidget* parameters = m_ribbon->F_addCategory(QStringLiteral("Processing parameters"));
    CRibbonPanel* processing = m_ribbon->F_addGroup(parameters, QStringLiteral("Processing"));
    // The same actions as on the Home category, so the pairs of buttons change together.
    P_addRibbonButtons(processing, large, {"startProcessingAction", "stopProcessingAction"});
    P_addRibbonButtons(processing, small, {"prepareBatchProcessingAction"});
    P_addRibbonButtons(m_ribbon->F_addGroup(parameters, QStringLiteral("Inertial aiding sensors")), small,
                       {"addGpsAction", "addDvlAction", "addDepthSensorAction", "addRangeMeterAction",
                        "addUsblAction", "addEmLogAction", "addDmiAction"});
    P_addRibbonButtons(
        m_ribbon->F_addGroup(parameters, QStringLiteral("Inertial processing")), small,
        {"addAltitudeModeAction", "addCalibrationModeAction", "addZuptAction", "addWaterProfileAction"});
    P_addRibbonButtons(m_ribbon->F_addGroup(parameters, QStringLiteral("GNSS processing")), small,
                       {"addBaseStationAction", "launchQkvAction", "loadQkvReportAction"});
    P_addRibbonButtons(m_ribbon->F_addGroup(parameters, QStringLiteral("Output")), large,
                       {"addOutputAction"});
}

void CQorProjectMainFrame::P_setRibbonImages()
{
    // Every ribbon command shows an image: the desktop theme's, the program's own, or the tool-bar
    // image of the command.
    for (QToolButton* button : m_ribbon->findChildren<QToolButton*>())
    {
        // The image is set on the action and not on the button: a command that is on both
        // categories gets it once, and its menu entry has it too. Buttons without an action, and
        // the galleries that already have an image, are passed over.
        QAction* action = button->defaultAction();
        if (action == nullptr || !action->icon().isNull())
            continue;
        QIcon icon = F_commandIcon(action->data().toInt());
        action->setIcon(icon.isNull() ? F_getMenuImages().F_getImage(action->data().toInt()) : icon);
    }
    // A folded group shows the image of its first command, known only now.
    for (Tools_Application::CRibbonPanel* panel : m_ribbon->findChildren<Tools_Application::CRibbonPanel*>())
    {
        for (QToolButton* button : panel->findChildren<QToolButton*>())
        {
            // The search also meets the folded group's own button, which has to be left out, and
            // takes the first other button that has an image.
            if (button != panel->F_getCollapsedButton() && !button->icon().isNull())
            {
                panel->F_getCollapsedButton()->setIcon(button->icon());
                break;
            }
        }
    }
}

QToolButton* CQorProjectMainFrame::F_getRibbonButton(int command) const
{
    if (m_ribbon == nullptr)
        return nullptr;
    // A command on both categories, such as 580, has two buttons; the first one found is returned.
    // Colour buttons are found only if they have a default action with the number.
    for (QToolButton* button : m_ribbon->findChildren<QToolButton*>())
    {
        if (const QAction* action = button->defaultAction();
            action != nullptr && action->data().toInt() == command)
            return button;
    }
    return nullptr;
}

void CQorProjectMainFrame::P_showCurrentTool(int command)
{
    P_showCurrentChoice(c_currentTool, command);
}

void CQorProjectMainFrame::P_showCurrentMarkerStyle(int command)
{
    P_showCurrentChoice(c_currentMarkerStyle, command);
}

void CQorProjectMainFrame::P_showCurrentChoice(int button, int command)
{
    if (m_ribbon == nullptr)
        return;
    for (QToolButton* element : m_ribbon->findChildren<QToolButton*>())
    {
        QAction* action = element->defaultAction();
        // Looks for the gallery button itself: the number must match and the action must have a
        // menu. For 35030 and 35032 the Tool button takes the image of its Pan entry.
        if (action == nullptr || action->data().toInt() != button || action->menu() == nullptr)
            continue;
        for (const QAction* choice : action->menu()->actions())
        {
            if (choice->data().toInt() != command)
                continue;
            // P_updateCommands comes here at each tick for the checked choice. Equal keys mean the
            // same image, so the button is repainted only when the choice has changed.
            if (choice->icon().cacheKey() != action->icon().cacheKey())
            {
                action->setIcon(choice->icon());
                element->update();
            }
            break;
        }
    }
}

// Offers the command to the view of the active frame, then to the base window, then to the panes,
// and stops at the first that handles it. The null pointers tell the hook to run the command
// instead of reporting its state.
bool CQorProjectMainFrame::F_onFrameCommand(int command)
{
    const auto& viewCommand = F_getProgramHooks().viewCommand;
    QMdiSubWindow* active = F_getActiveChildFrame();
    if (viewCommand && active != nullptr && active->widget() != nullptr &&
        viewCommand(active->widget(), command, nullptr, nullptr))
        return true;
    if (CBaseProjectMainFrame::F_onFrameCommand(command))
        return true;
    if (!viewCommand)
        return false;
    // The panes come last, so a command known to both the active plot and a pane goes to the plot.
    // Panes that are not routable are left out.
    for (Tools_Application::CPanelWithView* pane : F_getPanels())
    {
        if (pane->F_isRoutable() && viewCommand(pane->F_getCurrentView(), command, nullptr, nullptr))
            return true;
    }
    return false;
}

// Follows F_onFrameCommand step by step and has to be kept in the same order; otherwise a button
// could show the state of one view while its click ran in another.
bool CQorProjectMainFrame::F_getFrameCommandState(int command, bool& enabled, bool& checked) const
{
    const auto& viewCommand = F_getProgramHooks().viewCommand;
    QMdiSubWindow* active = F_getActiveChildFrame();
    if (viewCommand && active != nullptr && active->widget() != nullptr &&
        viewCommand(active->widget(), command, &enabled, &checked))
        return true;
    if (CBaseProjectMainFrame::F_getFrameCommandState(command, enabled, checked))
        return true;
    if (!viewCommand)
        return false;
    for (Tools_Application::CPanelWithView* pane : F_getPanels())
    {
        if (pane->F_isRoutable() && viewCommand(pane->F_getCurrentView(), command, &enabled, &checked))
            return true;
    }
    return false;
}

bool CQorProjectMainFrame::P_addSheetFrame()
{
    return P_addViewFrame(F_getProgramHooks().timePlotView, m_sheetFrames);
}

bool CQorProjectMainFrame::P_addViewFrame(
    const std::function<QWidget*(CQorDocument& document)>& factory,
    std::vector<QPointer<Application_Base::CBaseSheetChildFrame>>& frames)
{
    // Adds one frame of either kind. False means that nothing was added: no project is shown, the
    // hook is empty or the factory gave no view. The loops of P_showProject end on it.
    QMdiArea* area = F_getMdiArea();
    if (m_document == nullptr || m_shownProject == nullptr || !factory || area == nullptr)
        return false;
    QWidget* view = factory(*m_document);
    if (view == nullptr)
        return false;
    auto* frame = new CQorSheetChildFrame(
        m_document, view, [this] { P_showWarning(Application_CormalIns_Text::c_stopProcessingFirst); });
    // The MDI area takes the frame over as its child. The list holds a guarded pointer, which
    // turns null when the frame is deleted.
    area->addSubWindow(frame);
    frame->showMaximized();
    frame->P_refreshTitle();
    frames.emplace_back(frame);
    return true;
}

// The views go at once, while the project they point into is still there, and so do their frames,
// except the one whose closing (the last frame closes the document) got here: it deletes itself.
void CQorProjectMainFrame::P_releaseProject()
{
    for (const auto& frame : m_sheetFrames)
    {
        if (frame.isNull())
            continue;
        // The view is deleted even if its frame has to stay: a frame in the middle of closing
        // outlives this loop, but its view must not outlive the project.
        delete frame->widget();
        const auto* own = dynamic_cast<const CQorSheetChildFrame*>(frame.data());
        if (own == nullptr || !own->F_isClosing())
            delete frame.data();
    }
    // Emptied at once, so that F_getSheetFrames no longer returns the closing frame that was left
    // alive.
    m_sheetFrames.clear();
    for (const auto& frame : m_planFrames)
    {
        if (frame.isNull())
            continue;
        // The same treatment as for the time plots, since a plan frame can also be the one whose
        // closing led here.
        delete frame->widget();
        const auto* own = dynamic_cast<const CQorSheetChildFrame*>(frame.data());
        if (own == nullptr || !own->F_isClosing())
            delete frame.data();
    }
    m_planFrames.clear();
    // The view it named has been deleted above, so the next activation begins without an old view
    // to tell.
    m_activeView = nullptr;
    if (m_document != nullptr)
        F_detachPanels(*m_document);
    // Reset because P_showProject compares addresses: a new project could be given the memory of
    // the old one and would then pass for the project already shown.
    m_shownProject = nullptr;
    // The outcome of the last run or export told of the project that goes.
    P_endOutcome();
}

std::string CQorProjectMainFrame::F_getUserGuidePath() const
{
    const auto* application =
        dynamic_cast<const CCormalInsApplication*>(Application_Base::CBaseApplication::F_getInstance());
    // An empty path stands for no guide; P_updateCommands then keeps the menu entry grey.
    if (application == nullptr || application->F_getCormalInsSettings() == nullptr)
        return {};
    const std::string name = application->F_getCormalInsSettings()->general->userGuide->F_getString();
    // The name is taken relative to the program folder, and an absolute one replaces the folder,
    // as the / of paths does. Normalising folds the dots: /opt/app/bin with ../doc/guide.pdf
    // becomes /opt/app/doc/guide.pdf.
    return (std::filesystem::path(application->F_getProgramFolder()) / name).lexically_normal().string();
}

void CQorProjectMainFrame::P_onProgress(float percent)
{
    {
        // Can be called from a thread other than the window's. It keeps just the newest value: if
        // 41, 42 and 43 arrive before the window gets to draw, the bar goes straight to 43.
        std::lock_guard lock(m_valueLock);
        m_progress = percent;
    }
    bool post = false;
    {
        std::lock_guard lock(m_postingLock);
        // The first caller after a drain turns the flag on and posts; the others find it on and
        // leave. However fast the values come, one drain at most is waiting in the event queue.
        if (!m_progressPosted)
            m_progressPosted = post = true;
    }
    if (post)
    {
        // Queued, so the drain runs on the window's thread, where widgets may be touched. Both
        // locks are free by now, and Qt drops the call if the window is deleted first.
        QMetaObject::invokeMethod(
            this, [this] { P_drainProgress(); }, Qt::QueuedConnection);
        // Offers the processor to other threads right after posting, so the window gets a chance
        // to draw.
        std::this_thread::yield();
    }
}

void CQorProjectMainFrame::P_onMessage(int level, const std::string& text)
{
    {
        std::lock_guard lock(m_valueLock);
        // Unlike the progress value, messages are not overwritten: they line up, and the drain
        // shows them in the order of their arrival.
        m_messages.emplace_back(level, text);
    }
    bool post = false;
    {
        std::lock_guard lock(m_postingLock);
        // The same rule as for the progress, with a flag of its own, so a waiting progress drain
        // does not hold back the one for messages.
        if (!m_messagePosted)
            m_messagePosted = post = true;
    }
    if (post)
    {
        QMetaObject::invokeMethod(
            this, [this] { P_drainMessages(); }, Qt::QueuedConnection);
        std::this_thread::yield();
    }
}

// The flag is cleared before the value is read: a value arriving during the drain posts again.
void CQorProjectMainFrame::P_drainProgress()
{
    bool wasPosted = false;
    {
        std::lock_guard lock(m_postingLock);
        wasPosted = m_progressPosted;
        m_progressPosted = false;
    }
    // Nothing is waiting, for instance when a direct call has already done the work of the queued
    // one.
    if (!wasPosted)
        return;
    ++m_progressDrains;
    float percent = 0.0F;
    {
        std::lock_guard lock(m_valueLock);
        percent = m_progress;
    }
    if (!m_progressBar->isVisible())
        m_progressBar->setVisible(true);
    // The value is limited to the bar's range and its fraction dropped: 99.9 shows as 99, 130 as
    // 100 and -5 as 0.
    m_progressBar->setValue(static_cast<int>(std::clamp(percent, 0.0F, 100.0F)));
}

void CQorProjectMainFrame::P_drainMessages()
{
    bool wasPosted = false;
    {
        std::lock_guard lock(m_postingLock);
        wasPosted = m_messagePosted;
        m_messagePosted = false;
    }
    if (!wasPosted)
        return;
    ++m_messageDrains;
    // Goes on until the list is empty, so messages that arrive during the loop are shown in this
    // same drain. One that also posted again leads to a later drain that finds an empty list.
    for (;;)
    {
        std::pair<int, std::string> message;
        {
            // The lock is held just long enough to take one message out. Writing to the pane and
            // telling the document happen without it, so the sender is not kept waiting for the
            // display.
            std::lock_guard lock(m_valueLock);
            if (m_messages.empty())
                break;
            message = std::move(m_messages.front());
            m_messages.pop_front();
        }
        P_appendOutputText(
            Application_Base::CBaseApplication::F_formatOutputMessage(message.first, message.second));
        if (m_document != nullptr)
            m_document->P_noteEngineMessage(message.first, message.second);
    }
}

void CQorProjectMainFrame::P_hideProgressBar()
{
    if (m_progressBar->isVisible())
        m_progressBar->setVisible(false);
}

void CQorProjectMainFrame::P_showOutputPane(bool activate)
{
    Application_Base::CPanelOutput& pane = F_getOutputPane();
    pane.show();
    // Without activation the pane appears but the keyboard focus stays where the user is typing.
    if (activate)
    {
        pane.raise();
        pane.setFocus();
    }
}

void CQorProjectMainFrame::P_showStatusText(const std::string& text)
{
    statusBar()->showMessage(QString::fromStdString(text));
}

bool CQorProjectMainFrame::F_saveModified()
{
    // True means that the caller may go on; without a document there is nothing to lose.
    if (m_document == nullptr)
        return true;
    // A second close while the question is open (a double click on the close box) waits for it.
    if (m_askingToSave)
        return false;
    // A value being typed in a grid counts: its editor hands it over as it loses the focus.
    if (QWidget* focus = QApplication::focusWidget(); focus != nullptr && focus->window() == this)
        focus->clearFocus();
    m_askingToSave = true;
    const bool goOn = m_document->F_saveModified();
    m_askingToSave = false;
    return goOn;
}

void CQorProjectMainFrame::closeEvent(QCloseEvent* event)
{
    // A run is refused before the save question is asked. Either answer leaves the window as it
    // was, since nothing has been hidden or stored yet.
    if (F_refuseDuringRun() || !F_saveModified())
    {
        event->ignore();
        return;
    }
    // An offset being typed in the time-synchronisation pane is taken before the window goes.
    if (Tools_Application::CPanelWithView* pane = F_getTimeSynchroPane())
    {
        P_commitPendingEdit(pane->F_getCurrentView());
        // Closed before the layout is stored, so the saved state has this pane hidden.
        pane->hide();
    }
    CBaseProjectMainFrame::closeEvent(event);
    // The base class may still refuse. The layout is stored and frameClosed emitted only for a
    // window that really closes.
    if (!event->isAccepted())
        return;
    // Stored before the floating panes are hidden below, because they would otherwise be saved as
    // hidden and be missing at the next start.
    P_saveLayout();
    // Floating panes are windows of their own: they go with the main window.
    for (QDockWidget* pane : findChildren<QDockWidget*>())
    {
        if (pane->isFloating())
            pane->hide();
    }
    emit frameClosed();
}

bool CQorProjectMainFrame::P_restoreLayout()
{
    // A default QSettings uses the organisation and application names set in Qt, so this reads the
    // same store that P_saveLayout writes. The overload with a parameter works on a store of the
    // caller's choice.
    QSettings settings;
    return P_restoreLayout(settings);
}

bool CQorProjectMainFrame::P_restoreLayout(QSettings& settings)
{
    settings.beginGroup(QString::fromLatin1(c_layoutGroup));
    const QByteArray geometry = settings.value(QStringLiteral("geometry")).toByteArray();
    const QByteArray state = settings.value(QStringLiteral("state")).toByteArray();
    // The window's size comes first, so that the docks are laid out in a window of the size they
    // were saved for.
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    // The floating places are restored only after the dock layout has been accepted; with no
    // state, or one that is turned down, the panes stay where the constructor put them.
    if (!state.isEmpty() && P_restoreDockLayout(state, c_layoutVersion,
                                                settings.value(QStringLiteral("autoHide")).toStringList()))
        P_restoreFloatingPlaces(settings.value(QStringLiteral("floating")).toStringList());
    settings.endGroup();
    // Tells whether a saved geometry was found, which is how a caller can recognise a first start.
    // A dock layout that was turned down does not change the answer.
    return !geometry.isEmpty();
}

void CQorProjectMainFrame::P_saveLayout() const
{
    QSettings settings;
    P_saveLayout(settings);
}

void CQorProjectMainFrame::P_saveLayout(QSettings& settings) const
{
    // The group and the four keys are those that P_restoreLayout reads; a key renamed on one side
    // would silently lose that part of the layout.
    settings.beginGroup(QString::fromLatin1(c_layoutGroup));
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.setValue(QStringLiteral("state"), saveState(c_layoutVersion));
    settings.setValue(QStringLiteral("autoHide"), F_getAutoHidePanes().F_saveState());
    settings.setValue(QStringLiteral("floating"), F_saveFloatingPlaces());
    settings.endGroup();
    // Writes the values out now, as the window is closing and the program may end soon after.
    settings.sync();
}

void CQorProjectMainFrame::P_showWarning(const std::string& text)
{
    QMessageBox::warning(this, QStringLiteral("CORMAL INS"), QString::fromStdString(text));
}
} // namespace Application_CormalIns
