// The program on an ordinary screen of 1366x768 with a window manager, driven by real input events:
// the window and every dialog fit, the ribbon answers the mouse, Exit ends the program whatever panes
// float, and the installed program finds its tools. Screenshots of the whole screen land in the build
// tree.
#include "business/data_model/adaptor_library.h"
#include "business/processing/dazov_processing_parameters.h"
#include "business/project/pelkor_decode_log.h"
#include "business/project/project.h"
#include "business/project/qdf_data_file.h"
#include "business/project/qdf_data_source.h"
#include "business/project/qkv_report.h"
#include "business/views/1d_graphic_sheet.h"
#include "business/views/statistics.h"
#include "foundation/process.h"
#include "gui/app/cormal_ins_application.h"
#include "gui/app/program/cormal_ins_composition.h"
#include "gui/app/qor_document.h"
#include "gui/app/qor_ins_segment_data_chooser_dlg.h"
#include "gui/app/qor_messages.h"
#include "gui/app/qor_new_from_xml_parameters_file_dlg.h"
#include "gui/app/qor_new_project_wizard.h"
#include "gui/app/qor_program_hooks.h"
#include "gui/app/qor_project_main_frame.h"
#include "gui/app/qor_qkv_report_import_dlg.h"
#include "gui/app/qor_settings_dlg.h"
#include "gui/app/splash_picture.h"
#include "gui/app/tests/imu_file_writer.h"
#include "gui/app/view_processing/qor_dazov_commands_editor_dlg.h"
#include "gui/app/view_processing/qor_rough_misalignment_chooser.h"
#include "gui/app/view_processing/qor_view_processing.h"
#include "gui/dialogs/dialog_entry.h"
#include "gui/dialogs/tool_diff_dlg.h"
#include "gui/dialogs/water_profile_editor_dlg.h"
#include "gui/framework/about_box.h"
#include "gui/framework/base_qdf_data_file_psheet.h"
#include "gui/framework/base_sheet_child_frame.h"
#include "gui/framework/base_statistics_psheet.h"
#include "gui/framework/dialogs/base_compute_statistics_dlg.h"
#include "gui/framework/dialogs/base_file_type_select_dlg.h"
#include "gui/framework/dialogs/base_spatial_reference_dlg.h"
#include "gui/framework/dialogs/base_template_definition_dlg.h"
#include "gui/framework/dialogs/base_time_scale_dlg.h"
#include "gui/framework/dialogs/base_window_title_dlg.h"
#include "gui/framework/dialogs/message_box_dialog.h"
#include "gui/framework/dialogs/qdf_data_file_chooser_dlg.h"
#include "gui/framework/grid/hierarchical_grid.h"
#include "gui/framework/panel_frames.h"
#include "gui/framework/settings_lists.h"
#include "gui/framework/tests/event_wait.h"
#include "gui/views/view_1d.h"
#include "platform/tests/support/temporary_folder.h"
#include "storage_xml/dom/storage_xml_exception.h"
#include "storage_xml/job/pelkor_ins_parameters_import.h"
#include "storage_xml/job/pelkor_ins_parameters_writer.h"
#include "storage_xml/project/project_storage.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <signal.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using namespace Application_CormalIns;

class CTestApplication : public CCormalInsApplication
{
  public:
    using CCormalInsApplication::CCormalInsApplication;

  protected:
    void P_showMessage(E_messageKind, const std::string&) override {}
};

class CTestDocument : public CQorDocument
{
  public:
    std::vector<std::string> m_messages;
    void P_showMessage(const std::string& text) override { m_messages.push_back(text); }
    bool F_askOkCancel(const std::string&) override { return true; }
};

class CTestFrame : public CQorProjectMainFrame
{
  protected:
    void P_showWarning(const std::string&) override {}
};

class CTestWizard : public CQorNewProjectWizard
{
  public:
    using CQorNewProjectWizard::CQorNewProjectWizard;

  protected:
    void P_showWarning(const std::string&) override {}
    bool F_askOkCancel(const std::string&) override { return true; }
    void P_appendOutput(const std::string&) override {}
};

// The standard output of a command line of the test (xdotool, xprop); empty when it failed.
std::string F_run(const std::string& command)
{
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r"))
    {
        char buffer[512];
        while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr)
            output += buffer;
        ::pclose(pipe);
    }
    return output;
}

// The shown windows of the programs of the suite (their class) whose title matches the pattern.
// (xdotool's own search by name misses windows whose only title is the window manager's UTF-8 one.)
std::vector<std::string> F_findWindows(const std::string& pattern)
{
    std::vector<std::string> windows;
    const std::regex wanted(pattern);
    std::istringstream lines(F_run("xdotool search --onlyvisible --class CormalIns 2>/dev/null"));
    for (std::string line; std::getline(lines, line);)
    {
        if (line.empty())
            continue;
        std::string title = F_run("xdotool getwindowname " + line + " 2>/dev/null");
        if (!title.empty() && title.back() == '\n')
            title.pop_back();
        if (std::regex_search(title, wanted))
            windows.push_back(line);
    }
    return windows;
}

// The whole screen, as a user sees it.
bool F_saveScreen(const char* name)
{
    QCoreApplication::processEvents();
    QDir().mkpath(SCREENSHOT_DIR);
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPixmap shot = screen != nullptr ? screen->grabWindow(0) : QPixmap();
    return !shot.isNull() && shot.save(QStringLiteral(SCREENSHOT_DIR "/") + QString::fromLatin1(name));
}

// Whether a child process of the process runs the program of that name (its command name).
bool F_hasChildProgram(pid_t parent, const std::string& name)
{
    std::error_code code;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", code))
    {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // "pid (command) state ppid ...": the command may hold blanks and parentheses.
        const std::size_t open = line.find('(');
        const std::size_t close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open)
            continue;
        std::istringstream rest(line.substr(close + 1));
        std::string state;
        long ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent && state != "Z" && line.substr(open + 1, close - open - 1) == name.substr(0, 15))
            return true;
    }
    return false;
}

// A shown window's place on the screen (its client area, as xwininfo tells it); empty when it is
// not mapped.
QRect F_windowRect(const std::string& window)
{
    const std::string info = F_run("xwininfo -id " + window + " 2>/dev/null");
    if (info.find("IsViewable") == std::string::npos)
        return {};
    const auto number = [&info](const std::string& label)
    {
        const std::size_t at = info.find(label);
        return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + label.size());
    };
    return {number("Absolute upper-left X:"), number("Absolute upper-left Y:"), number("Width:"),
            number("Height:")};
}

// Where a window lies in the window manager's stacking order, bottom first; -1 when it is not there.
int F_stackingIndex(const std::string& window)
{
    const std::string list = F_run("xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null");
    const std::size_t hash = list.find('#');
    if (hash == std::string::npos)
        return -1;
    std::istringstream ids(list.substr(hash + 1));
    const unsigned long wanted = std::stoul(window);
    int index = 0;
    for (std::string id; std::getline(ids, id, ',');)
    {
        if (std::stoul(id, nullptr, 16) == wanted)
            return index;
        ++index;
    }
    return -1;
}

// What the window manager's decorations take; a dialog's minimum fits the screen less these.
constexpr int c_decorationWidth = 16;
constexpr int c_decorationHeight = 48;

QSize F_screenRoom()
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    return {available.width() - c_decorationWidth, available.height() - c_decorationHeight};
}

class ProgramScreenTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_folder = m_temporary.F_folder();
        fs::create_directories(m_folder / "data");
        m_application = std::make_unique<CTestApplication>(m_argc, m_argv);
        m_application->P_setProgramFolder(m_folder.string());
        m_application->P_setSettingsPath((m_folder / "CormalIns.conf.xml").string());
        ASSERT_TRUE(m_application->InitInstance());
        Application_CormalIns_Program::P_installProgramHooks();
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs an X server with a window manager (scripts/xvfb_wm_run.sh)";
    }
    void TearDown() override
    {
        F_getProgramHooks() = SQorProgramHooks();
        if (m_application)
            m_application->ExitInstance();
        m_application.reset();
    }
    std::string F_path(const std::string& name) const { return (m_folder / "data" / name).string(); }

    // A project made by the wizard on a QDF recording, saved as data/survey.tkprjx.
    void P_makeProject(CQorProjectMainFrame& frame, CQorDocument& document)
    {
        const std::string recording = F_path("mission.qdf");
        {
            App_Test::CImuFileWriter writer(recording);
            ASSERT_TRUE(writer.F_writeRun(0, 200.0, 2000, 20, 1));
        }
        CTestWizard wizard(&frame);
        wizard.P_setChosenInsFiles({recording});
        wizard.F_getNameEdit().setText(QStringLiteral("survey"));
        ASSERT_TRUE(wizard.F_build());
        ASSERT_TRUE(document.F_adoptNewProject(wizard.F_takeProject(), wizard.F_getProjectFilePath()));
        ASSERT_TRUE(fs::exists(F_path("survey.tkprjx")));
    }

    // The simulated sample mission (rest, then two minutes of motion with GNSS fixes and UTC time)
    // made a project from its parameters file, as "New from parameters file" does; the project's path,
    // and the path of its result file.
    std::string F_makeMissionProject(std::string& result)
    {
        const std::string mission = (m_folder / "data").string();
        Communication_Process::CProcess maker;
        EXPECT_TRUE(maker.F_start({MAKE_SAMPLE_MISSION_PROGRAM, mission, "2", "300"}, false));
        EXPECT_TRUE(Framework_Test::F_waitUntil([&] { return !maker.F_isRunning(); }, 120000));
        EXPECT_EQ(maker.F_getExitCode(), 0);
        const std::string projectPath = F_path("mission.tkprjx");
        std::unique_ptr<Storage_Xml::CStorageXmlException> error;
        auto project = Storage_Xml::F_importPelkorInsParameters(F_path("job.xml"), error);
        EXPECT_TRUE(project) << (error ? error->F_getMessage() : "");
        if (!project)
            return {};
        CTestDocument document;
        document.P_setProject(std::move(project));
        EXPECT_TRUE(document.F_saveProject(projectPath));
        result = document.F_getCormalInsProject()->F_getResultFile()->F_getPath();
        return projectPath;
    }

    // Starts the program as a child with its own user settings folder; the child gets this
    // process's environment otherwise (the display, the sanitizers' options).
    bool F_startProgram(Communication_Process::CProcess& child, const std::string& program,
                        const std::string& project, const fs::path& userConfig)
    {
        // The user's first settings turn the start-up's version check off: no test asks a server
        // outside this machine.
        const fs::path settings = userConfig / "Morvane" / "CormalIns" / "CormalIns.conf.xml";
        if (!fs::exists(settings))
        {
            fs::create_directories(settings.parent_path());
            std::ofstream(settings) << "<configuration><general><newVersionChecking><check>false</check>"
                                       "</newVersionChecking></general></configuration>\n";
        }
        const char* previous = std::getenv("XDG_CONFIG_HOME");
        const std::string kept = previous != nullptr ? previous : "";
        ::setenv("XDG_CONFIG_HOME", userConfig.c_str(), 1);
        const bool started =
            project.empty() ? child.F_start({program}, false) : child.F_start({program, project}, false);
        if (previous != nullptr)
            ::setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        return started;
    }

    // The child's main window, once shown (its title ends with the program's name); empty when it
    // did not come within the time.
    std::string F_waitForMainWindow(const Communication_Process::CProcess& child, int milliseconds)
    {
        std::vector<std::string> windows;
        Framework_Test::F_waitUntil(
            [&]
            {
                windows = F_findWindows(" - CORMAL INS$");
                return !windows.empty() || !child.F_isRunning();
            },
            milliseconds);
        return windows.empty() ? std::string() : windows.front();
    }

    // Keys to the window, as the user types them once the window has the focus.
    static void P_type(const std::string& window, const std::string& keys)
    {
        F_run("xdotool windowactivate " + window + " >/dev/null 2>&1; xdotool windowfocus --sync " + window +
              " key --clearmodifiers --delay 150 " + keys);
    }

    Test_Support::CTemporaryFolder m_temporary{"gui_screen"};
    fs::path m_folder;
    std::unique_ptr<CTestApplication> m_application;

  private:
    int m_argc = 1;
    char m_name[18] = "gui_program_tests";
    char* m_argv[2] = {m_name, nullptr};
};

// The main window fits the screen, its ribbon answers the mouse, and the screenshots of the window,
// the wizard and a time plot are taken as the user sees them.
TEST_F(ProgramScreenTest, MainWindowFitsTheScreenAndItsRibbonAnswersTheMouse)
{
    CTestFrame frame;
    Application_CormalIns_Program::P_addDialogCommands(frame);
    CTestDocument document;
    frame.P_setDocument(&document);
    P_makeProject(frame, document);
    frame.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));

    // What the window manager is told: a minimum no larger than 1024x600, and the window on the screen.
    const std::string hints = F_run("xprop -id " + std::to_string(frame.winId()) + " WM_NORMAL_HINTS");
    std::smatch minimum;
    ASSERT_TRUE(std::regex_search(hints, minimum, std::regex("minimum size: ([0-9]+) by ([0-9]+)"))) << hints;
    EXPECT_LE(std::stoi(minimum[1]), 1024) << hints;
    EXPECT_LE(std::stoi(minimum[2]), 600) << hints;
    EXPECT_LE(frame.minimumSizeHint().width(), 1024);
    EXPECT_LE(frame.minimumSizeHint().height(), 600);
    ASSERT_TRUE(
        Framework_Test::F_waitUntil([&] { return frame.frameGeometry().height() > frame.height(); }, 15000));
    EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(frame.frameGeometry()))
        << frame.frameGeometry().width() << "x" << frame.frameGeometry().height();
    EXPECT_TRUE(F_saveScreen("CormalIns-screen-main-window.png"));

    // A click on the second tab shows its page; a click on a command of that page runs it, through
    // its folded group when the page is too narrow for it.
    Tools_Application::CRibbonBar* ribbon = frame.F_getRibbonBar();
    QTabBar* tabs = ribbon->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
    ASSERT_EQ(ribbon->currentIndex(), 1);
    ASSERT_TRUE(Framework_Test::F_waitUntil([&] { return ribbon->widget(1)->isVisible(); }, 15000));
    QToolButton* gps = frame.F_getRibbonButton(CQorDocument::E_commandAddGps);
    ASSERT_NE(gps, nullptr);
    if (!gps->isVisible())
    {
        for (Tools_Application::CRibbonPanel* panel :
             static_cast<Tools_Application::CRibbonCategory*>(ribbon->widget(1))->F_getPanels())
        {
            if (panel->F_isCollapsed() && panel->isAncestorOf(gps))
                QTest::mouseClick(panel->F_getCollapsedButton(), Qt::LeftButton);
        }
    }
    ASSERT_TRUE(Framework_Test::F_waitUntil([&] { return gps->isVisible(); }, 15000));
    EXPECT_TRUE(F_saveScreen("CormalIns-screen-ribbon-parameters.png"));
    const std::size_t sensors = document.F_getCormalInsProject()->F_getAidingSensors().size();
    QTest::mouseClick(gps, Qt::LeftButton);
    EXPECT_EQ(document.F_getCormalInsProject()->F_getAidingSensors().size(), sensors + 1);
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(0).center());
    EXPECT_EQ(ribbon->currentIndex(), 0);

    // A time plot of the recording's frame counter.
    const std::vector<Application_Base::CBaseSheetChildFrame*> sheets = frame.F_getSheetFrames();
    ASSERT_EQ(sheets.size(), 1u);
    auto* view = dynamic_cast<Application_Base_View_1D::CView1D*>(sheets[0]->widget());
    ASSERT_NE(view, nullptr);
    const Business_Processing::CQdfDataFile* recording =
        document.F_getCormalInsProject()->F_getInsDataSource()->F_getDataFile();
    ASSERT_NE(view->F_getSheet()->F_addMeasureGraphic("Frame counter", recording, "IMU", "frameCounter", 0,
                                                      "Frame counter", nullptr),
              nullptr);
    view->P_rebuildPortlets();
    EXPECT_TRUE(Framework_Test::F_waitUntil([&] { return view->F_getPendingQueries().empty(); }, 60000));
    EXPECT_TRUE(F_saveScreen("CormalIns-screen-time-plot.png"));

    // The wizard over the window fits the screen too.
    CTestWizard wizard(&frame);
    wizard.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
    // Decorated when the window manager answers: later on a loaded machine.
    EXPECT_TRUE(Framework_Test::F_waitUntil([&] { return wizard.frameGeometry().height() > wizard.height(); },
                                            15000));
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(wizard.frameGeometry()));
    EXPECT_TRUE(F_saveScreen("CormalIns-screen-wizard.png"));
    wizard.reject();
    frame.P_setDocument(nullptr);
}

// The window as the program opens it: the Variables pane shows ten rows at least, the processing
// pane shows its labels whole, and the tab shown in the views' area is the active view's, after a view
// opens as after a click on another tab.
TEST_F(ProgramScreenTest, PanesShowTheirRowsWholeAndTheShownTabIsTheActiveViews)
{
    CTestFrame frame;
    Application_CormalIns_Program::P_addDialogCommands(frame);
    CTestDocument document;
    frame.P_setDocument(&document);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    P_makeProject(frame, document);
    QCoreApplication::processEvents();

    auto* variables = dynamic_cast<QTreeWidget*>(frame.F_getVariablesView());
    ASSERT_NE(variables, nullptr);
    ASSERT_GT(variables->topLevelItemCount(), 0);
    const int rowHeight = variables->visualItemRect(variables->topLevelItem(0)).height();
    ASSERT_GT(rowHeight, 0);
    EXPECT_GE(variables->viewport()->height(), 10 * rowHeight)
        << variables->viewport()->height() / rowHeight << " rows";

    // Each label of the parameters has the lines its words need in the name column (a heading the
    // whole row), every group open.
    auto* processing = dynamic_cast<Application_CormalIns_View_Processing::CQorViewProcessing*>(
        frame.F_getProcessingPane()->F_getCurrentView());
    ASSERT_NE(processing, nullptr);
    Tools_Controls_HierarchicalGrid::CHierarchicalGridControl* grid = processing->F_getGrid();
    grid->expandAll();
    QCoreApplication::processEvents();
    const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    std::vector<std::string> named;
    for (QTreeWidgetItemIterator it(grid); *it; ++it)
    {
        auto* row = dynamic_cast<Tools_Controls_HierarchicalGrid::CHGItem*>(*it);
        ASSERT_NE(row, nullptr);
        const QString label = row->text(0);
        if (label.isEmpty())
            continue;
        named.push_back(label.toStdString());
        SCOPED_TRACE(label.toStdString());
        const QFontMetrics metrics(row->font(0));
        const QRect cell = grid->visualRect(grid->indexFromItem(row, 0));
        if (row->F_hasValue())
        {
            const QRect needed =
                metrics.boundingRect(QRect(0, 0, cell.width() - margin, 10000), Qt::TextWordWrap, label);
            EXPECT_LE(needed.width(), cell.width() - margin);
            EXPECT_LE(needed.height(), cell.height());
        }
        else
        {
            EXPECT_LE(metrics.horizontalAdvance(label) + margin, grid->viewport()->width() - cell.left());
        }
    }
    for (const char* label :
         {"INS processing parameters", "Additional commands", "Vehicle center of gravity lever arm"})
        EXPECT_NE(std::find(named.begin(), named.end(), label), named.end()) << label;
    EXPECT_TRUE(F_saveScreen("CormalIns-screen-panes.png"));

    // The shown tab and the frame on top are the active view's.
    QMdiArea* area = frame.F_getMdiArea();
    auto* tabs = area->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    const auto shownIs = [&](QMdiSubWindow* expected)
    {
        QMdiSubWindow* active = frame.F_getActiveChildFrame();
        const QList<QMdiSubWindow*> stack = area->subWindowList(QMdiArea::StackingOrder);
        return active == expected && tabs->currentIndex() >= 0 &&
               tabs->tabText(tabs->currentIndex()) == active->windowTitle() && !stack.isEmpty() &&
               stack.back() == active && active->widget()->isVisible();
    };
    ASSERT_EQ(frame.F_getSheetFrames().size(), 1u);
    QMdiSubWindow* timeFrame = frame.F_getSheetFrames()[0];
    EXPECT_TRUE(Framework_Test::F_waitUntil([&] { return shownIs(timeFrame); }, 15000));
    // The View menu's new views: the new one's tab is shown.
    const auto openView = [&](const char* action, bool plan) -> QMdiSubWindow*
    {
        frame.P_updateCommands();
        frame.F_getAction(action)->trigger();
        const auto frames = plan ? frame.F_getPlanFrames() : frame.F_getSheetFrames();
        QMdiSubWindow* opened = frames.empty() ? nullptr : frames.back();
        EXPECT_TRUE(opened != nullptr && Framework_Test::F_waitUntil([&] { return shownIs(opened); }, 15000))
            << action << ": " << tabs->tabText(tabs->currentIndex()).toStdString();
        return opened;
    };
    QMdiSubWindow* planFrame = openView("newPlanViewAction", true);
    EXPECT_TRUE(F_saveScreen("CormalIns-screen-plan-view-tab.png"));
    QMdiSubWindow* secondTime = openView("newTimeViewAction", false);
    ASSERT_EQ(frame.F_getPlanFrames().size(), 1u);
    ASSERT_EQ(frame.F_getSheetFrames().size(), 2u);
    for (QMdiSubWindow* target : {timeFrame, planFrame, secondTime})
    {
        SCOPED_TRACE(target->windowTitle().toStdString());
        const int index = static_cast<int>(area->subWindowList().indexOf(target));
        ASSERT_GE(index, 0);
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
        EXPECT_TRUE(Framework_Test::F_waitUntil([&] { return shownIs(target); }, 15000))
            << tabs->tabText(tabs->currentIndex()).toStdString();
    }
    // A view activated while a floating pane has the keyboard: its tab is shown too.
    Tools_Application::CPanelWithView* pane = frame.F_getPane(E_paneView::variables);
    pane->setFloating(true);
    pane->activateWindow();
    EXPECT_TRUE(Framework_Test::F_waitUntil([&] { return pane->isActiveWindow(); }, 15000));
    for (QMdiSubWindow* target : {planFrame, timeFrame})
    {
        SCOPED_TRACE(target->windowTitle().toStdString());
        area->setActiveSubWindow(target);
        EXPECT_TRUE(Framework_Test::F_waitUntil([&] { return shownIs(target); }, 15000))
            << tabs->tabText(tabs->currentIndex()).toStdString();
    }
    openView("newPlanViewAction", true);
    EXPECT_EQ(frame.F_getPlanFrames().size(), 2u);
    EXPECT_TRUE(F_saveScreen("CormalIns-screen-floating-tab.png"));
    ASSERT_TRUE(document.F_saveProject(F_path("survey.tkprjx")));

    // The project opened again in the shown window, then a view's tab closed: the shown tab is still
    // the active view's.
    pane->setFloating(false);
    frame.activateWindow();
    ASSERT_TRUE(document.F_openProject(F_path("survey.tkprjx")));
    ASSERT_EQ(frame.F_getPlanFrames().size(), 2u);
    EXPECT_TRUE(Framework_Test::F_waitUntil([&] { return shownIs(frame.F_getActiveChildFrame()); }, 15000))
        << tabs->tabText(tabs->currentIndex()).toStdString();
    QMdiSubWindow* closing = frame.F_getActiveChildFrame();
    ASSERT_NE(closing, nullptr);
    closing->close();
    EXPECT_TRUE(Framework_Test::F_waitUntil(
        [&]
        {
            QMdiSubWindow* active = frame.F_getActiveChildFrame();
            return active != nullptr && active != closing && shownIs(active);
        },
        2000))
        << tabs->tabText(tabs->currentIndex()).toStdString();
    frame.P_setDocument(nullptr);
}

// The project with its time and plan views opened as the program opens it at start-up, before its
// window shows: the tab shown is the active view's.
TEST_F(ProgramScreenTest, AProjectOpenedAtStartUpShowsTheTabOfItsActiveView)
{
    {
        CTestFrame frame;
        CTestDocument document;
        frame.P_setDocument(&document);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        P_makeProject(frame, document);
        frame.P_updateCommands();
        frame.F_getAction("newPlanViewAction")->trigger();
        ASSERT_EQ(frame.F_getPlanFrames().size(), 1u);
        ASSERT_TRUE(document.F_saveProject(F_path("survey.tkprjx")));
        frame.P_setDocument(nullptr);
    }
    CTestDocument document;
    CTestFrame frame;
    frame.P_setDocument(&document);
    ASSERT_TRUE(document.F_openProject(F_path("survey.tkprjx")));
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    ASSERT_EQ(frame.F_getSheetFrames().size(), 1u);
    ASSERT_EQ(frame.F_getPlanFrames().size(), 1u);
    QMdiArea* area = frame.F_getMdiArea();
    auto* tabs = area->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    // The tab follows the active view once the window manager has shown the window.
    Framework_Test::F_waitUntil(
        [&]
        {
            return frame.F_getActiveChildFrame() != nullptr && tabs->currentIndex() >= 0 &&
                   tabs->tabText(tabs->currentIndex()) == frame.F_getActiveChildFrame()->windowTitle();
        },
        10000);
    QMdiSubWindow* active = frame.F_getActiveChildFrame();
    ASSERT_NE(active, nullptr);
    ASSERT_GE(tabs->currentIndex(), 0);
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()).toStdString(), active->windowTitle().toStdString());
    EXPECT_EQ(area->subWindowList(QMdiArea::StackingOrder).back(), active);
    EXPECT_TRUE(F_saveScreen("CormalIns-screen-opened-views.png"));
    frame.P_setDocument(nullptr);
}

// Every dialog of the program fits the screen: its minimum size leaves room for the window manager's
// frame, and it opens wholly on the screen.
TEST_F(ProgramScreenTest, EveryDialogFitsTheScreen)
{
    CTestFrame frame;
    CTestDocument document;
    frame.P_setDocument(&document);
    P_makeProject(frame, document);
    frame.show();
    Business_Project::CCormalInsProject& project = *document.F_getCormalInsProject();
    Application_Base_Configuration::CBaseConfigFile& settings = *m_application->F_getSettings();
    Business_Project::CAdaptorLibrary& library = *m_application->F_getAdaptorLibrary();
    const Business_Project::CProcessingTimeAdaptor& time = library.F_getProcessingTimeAdaptor();
    const std::string recordingPath = project.F_getInsDataSource()->F_getDataFile()->F_getPath();
    Business_Processing::CQdfDataFile* recording = project.F_findDataFile(recordingPath);
    ASSERT_NE(recording, nullptr);
    const Application_Base_Dialogs::S_dialogEnvironment environment =
        Application_Base_Dialogs::F_applicationEnvironment();
    Application_Base_Settings::S_preferences preferences = Application_Base::F_readPreferences(settings);
    Application_Base::CSettingsHiddenMessageList hidden(*settings.hiddenMessages);
    Application_Base::CSettingsRecentSpatialReferenceList recent(*settings.spatialReferenceDialog);
    Business_Processing_Gnss::CQkvReport report;
    Business_Processing_Gnss::CDazovProcessingParameters dazov;
    Business_Processing::CPelkorDecodeLog decodeLog;
    const Business_Processing::CProcessingTime noTime;
    Business_Project::CStatistics statistics(noTime, noTime, "Frame counter", recording, "IMU",
                                             "frameCounter", "", 0);
    const std::string parametersFile = F_path("parameters.xml");
    std::unique_ptr<Storage_Xml::CStorageXmlException> error;
    ASSERT_TRUE(Storage_Xml::F_savePelkorInsParameters(project, parametersFile, false, false, error));
    const std::string nmea = F_path("gps.nmea");
    std::ofstream(nmea) << "$GPGGA,120000.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";

    using TFactory = std::function<std::unique_ptr<QWidget>()>;
    const std::vector<std::pair<const char*, TFactory>> dialogs = {
        {"new-project wizard", [&] { return std::make_unique<CTestWizard>(&frame); }},
        {"settings",
         [&]
         {
             return std::make_unique<Application_CormalIns_Settings::CQorSettingsDlg>(
                 preferences, library, hidden, *m_application->F_getCormalInsSettings(), m_folder.string(),
                 &frame);
         }},
        {"new from parameters file",
         [&] { return std::make_unique<CQorNewFromXmlParametersFileDlg>(parametersFile, project, &frame); }},
        {"QKV report import",
         [&] { return std::make_unique<CQorQkvReportImportDlg>(report, dazov, &frame); }},
        {"INS segment chooser",
         [&] { return std::make_unique<CQorInsSegmentDataChooserDlg>(decodeLog, &frame); }},
        {"GNSS commands editor", [&] { return std::make_unique<CDazovCommandsEditorDlg>("", &frame); }},
        {"rough misalignment", [&] { return std::make_unique<CRoughMisalignmentChooser>(&frame); }},
        {"about",
         [&]
         {
             return std::make_unique<Application_Base::CBaseAboutDlg>(
                 "CormalIns",
                 Application_Base::S_supportContacts{"support@morvane.example",
                                                     {{"EMEA/LATAM", "+00 0000 000 000"},
                                                      {"North America", ""},
                                                      {"Asia Pacific", "+00 0000 000 001"}}},
                 F_makeAboutPicture(), &frame);
         }},
        {"window title", [&] { return std::make_unique<Application_Base::CBaseWindowTitleDlg>(&frame); }},
        {"template definition",
         [&] { return std::make_unique<Application_Base::CBaseTemplateDefinitionDlg>(&frame); }},
        {"file type", [&] { return std::make_unique<Application_Base::CBaseFileTypeSelectDlg>(&frame); }},
        {"time scale",
         [&] { return std::make_unique<Application_Base::CBaseTimeScaleDlg>(&frame, time, false); }},
        {"compute statistics",
         [&]
         {
             return std::make_unique<Application_Base::CBaseComputeStatisticsDlg>(
                 time, "Frame counter", recordingPath, "IMU", "frameCounter", "", 0, &frame);
         }},
        {"spatial reference", [&]
         { return std::make_unique<Application_Base::CBaseSpatialReferenceDlg>(nullptr, recent, &frame); }},
        {"message box",
         [&]
         {
             auto box = std::make_unique<Application_Base::CMessageBoxDialog>(
                 &frame, "A message of the program",
                 Application_Base::CMessageBoxDialog::MB_DONT_DISPLAY_AGAIN, &hidden);
             box->P_build();
             return box;
         }},
        {"data file chooser",
         [&]
         {
             return std::make_unique<Application_Base::CQdfDataFileChooserDlg>(
                 std::vector<const Business_Processing::CQdfDataFile*>{recording}, &frame);
         }},
        {"data file properties",
         [&] {
             return std::make_unique<Application_Base::CBaseQdfDataFilePSheet>(document, *recording, &frame);
         }},
        {"statistics", [&]
         { return std::make_unique<Application_Base::CBaseStatisticsPSheet>(statistics, document, &frame); }},
        {"water profile editor",
         [&]
         {
             return std::make_unique<Application_Base_Import::CWaterProfileDefinitionEditorDlg>(
                 settings, &frame, &library);
         }},
        {"comparison of two channels",
         [&]
         {
             return std::make_unique<Application_Base_Tool::CToolDiffDlg>(
                 Application_Base_Dialogs::F_exportDataFiles(project), 0, "IMU", &frame);
         }},
        {"trajectory separation",
         [&]
         {
             return std::make_unique<Application_Base_Tool::CToolNavDiffDlg>(
                 Application_Base_Dialogs::F_exportDataFiles(project), 0, "IMU", std::nullopt, "", &frame);
         }},
    };
    std::vector<std::pair<std::string, TFactory>> all(dialogs.begin(), dialogs.end());
    using Application_Base_Dialogs::E_importDialog;
    for (const auto& [name, kind, input] :
         {std::tuple{"raw-log import", E_importDialog::rawLog, recordingPath},
          std::tuple{"GPS import", E_importDialog::gpsNmea, nmea},
          std::tuple{"USBL import", E_importDialog::usblPtsag, nmea},
          std::tuple{"generic text import", E_importDialog::genericText, nmea},
          std::tuple{"PD6 import", E_importDialog::pd6Rdi, nmea},
          std::tuple{"GrafNav import", E_importDialog::grafnav, nmea},
          std::tuple{"decoded INS import", E_importDialog::insDecoded, nmea},
          std::tuple{"water profile import", E_importDialog::waterProfile, nmea}})
    {
        const E_importDialog which = kind;
        const std::string file = input;
        all.emplace_back(
            name,
            [&environment, &frame, which, file]() -> std::unique_ptr<QWidget>
            { return Application_Base_Dialogs::F_createImportDialog(environment, which, {file}, &frame); });
    }
    using Application_Base_Dialogs::E_exportDialog;
    for (const auto& [name, kind] :
         {std::pair{"GIS export", E_exportDialog::gis}, std::pair{"KML export", E_exportDialog::kml},
          std::pair{"SBET export", E_exportDialog::sbet}, std::pair{"text export", E_exportDialog::text},
          std::pair{"template export", E_exportDialog::userTemplate},
          std::pair{"QA/QC report", E_exportDialog::report}})
    {
        const E_exportDialog which = kind;
        all.emplace_back(name,
                         [&environment, &project, &frame, &recordingPath, which]() -> std::unique_ptr<QWidget>
                         {
                             return Application_Base_Dialogs::F_createExportDialog(
                                 environment, project, which, recordingPath, "IMU", "", &frame);
                         });
    }

    const QSize room = F_screenRoom();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    for (const auto& [name, factory] : all)
    {
        SCOPED_TRACE(name);
        std::unique_ptr<QWidget> dialog = factory();
        ASSERT_NE(dialog, nullptr);
        const QSize minimum = dialog->minimumSizeHint().expandedTo(dialog->minimumSize());
        EXPECT_LE(minimum.width(), room.width()) << minimum.width() << "x" << minimum.height();
        EXPECT_LE(minimum.height(), room.height()) << minimum.width() << "x" << minimum.height();
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        Framework_Test::F_waitUntil([&] { return dialog->frameGeometry().height() > dialog->height(); },
                                    1000);
        EXPECT_TRUE(available.contains(dialog->frameGeometry()))
            << dialog->frameGeometry().x() << "," << dialog->frameGeometry().y() << " "
            << dialog->frameGeometry().width() << "x" << dialog->frameGeometry().height();
        // The import and export dialogs show their groups whole: a scroll bar only where the groups
        // are taller than the screen, the dialog then as tall as the screen.
        if (const auto* area = dialog->findChild<QScrollArea*>(QStringLiteral("propertyArea"));
            area != nullptr && area->verticalScrollBar()->isVisible())
        {
            EXPECT_NE(name, "SBET export");
            EXPECT_NE(name, "GIS export");
            EXPECT_GE(dialog->frameGeometry().height(), available.height() * 19 / 20)
                << "a scroll bar at " << dialog->width() << "x" << dialog->height();
        }
        dialog->hide();
    }
    frame.P_setDocument(nullptr);
}

// A question hidden for good is answered from the settings after a restart of the program, and
// asked again once "Restore messages" of the settings has emptied the list. The question: the
// project's file holds a unit the preferences lack, answered No, so that it comes at each opening.
TEST_F(ProgramScreenTest, AQuestionHiddenForGoodStaysHiddenAfterARestartUntilRestored)
{
    if (F_run("command -v xdotool").empty())
        GTEST_SKIP() << "needs xdotool";
    const fs::path userConfig = m_folder / "user-config";
    const std::string project = F_path("furlongs.tkprjx");
    {
        CTestFrame frame;
        CTestDocument document;
        frame.P_setDocument(&document);
        P_makeProject(frame, document);
        Business_Project::CAdaptorLibrary library = *m_application->F_getAdaptorLibrary();
        ASSERT_TRUE(library.F_getAdaptor(Business_Project::CAdaptorLibrary::E_distance)
                        ->F_addUnit("fur", 201.168, 1.0, 0.0, "furlong"));
        std::unique_ptr<Storage_Xml::CStorageXmlException> error;
        ASSERT_TRUE(
            Storage_Xml::F_saveProjectFile(*document.F_getCormalInsProject(), project, library, error));
        frame.P_setDocument(nullptr);
    }
    const std::string question = Application_CormalIns_Text::c_mergeNewUnits;
    const fs::path settings = userConfig / "Morvane" / "CormalIns" / "CormalIns.conf.xml";
    const auto settingsText = [&]
    {
        std::ifstream file(settings);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    };
    // A message box of the program: titled as the program, smaller than its main window.
    const auto box = []
    {
        for (const std::string& window : F_findWindows("^CORMAL INS$"))
        {
            const QRect shown = F_windowRect(window);
            if (!shown.isEmpty() && shown.width() < 1000)
                return window;
        }
        return std::string();
    };
    const auto waitForBox = [&](const Communication_Process::CProcess& child)
    {
        std::string found;
        Framework_Test::F_waitUntil([&] { return !(found = box()).empty() || !child.F_isRunning(); }, 60000);
        return found;
    };
    const auto exitProgram = [&](Communication_Process::CProcess& child, const std::string& window)
    {
        P_type(window, "ctrl+q");
        const bool ended = Framework_Test::F_waitUntil([&] { return !child.F_isRunning(); }, 15000);
        if (!ended)
            child.P_kill();
        EXPECT_TRUE(ended) << "the program still ran after Exit";
    };

    // A start on the project that asks the question, in front, answered with the keys, then Exit.
    const auto askedAtStart = [&](const char* keys, const char* screenshot)
    {
        Communication_Process::CProcess child;
        ASSERT_TRUE(F_startProgram(child, CORMAL_INS_PROGRAM, project, userConfig));
        const std::string asked = waitForBox(child);
        ASSERT_FALSE(asked.empty()) << "the question was not asked";
        // In front: the splash, kept in front of everything else, gave way to it.
        EXPECT_TRUE(Framework_Test::F_waitUntil([] { return F_findWindows("^Welcome$").empty(); }, 10000))
            << "the splash hides the question";
        F_saveScreen(screenshot);
        P_type(asked, keys);
        const std::string window = F_waitForMainWindow(child, 60000);
        ASSERT_FALSE(window.empty()) << "the program showed no window";
        exitProgram(child, window);
    };

    // First start: the check box ticked from the keyboard, then No.
    askedAtStart("alt+q alt+n", "CormalIns-screen-question-with-its-check-box.png");
    {
        const std::string kept = settingsText();
        const std::size_t at = kept.find(question);
        ASSERT_NE(at, std::string::npos) << "the hidden question is not in the settings";
        EXPECT_NE(kept.find("<result>7</result>", at), std::string::npos) << "the answer No is not kept";
    }
    // Second start: the project opens without the question (it would stand before the main window);
    // File > Settings, "Restore messages", OK to its question, then Cancel.
    {
        Communication_Process::CProcess child;
        ASSERT_TRUE(F_startProgram(child, CORMAL_INS_PROGRAM, project, userConfig));
        const std::string window = F_waitForMainWindow(child, 60000);
        ASSERT_FALSE(window.empty()) << "the program showed no window";
        EXPECT_TRUE(box().empty()) << "the hidden question was asked again";
        F_saveScreen("CormalIns-screen-hidden-question-not-asked.png");
        P_type(window, "alt+f t");
        std::string dialog;
        ASSERT_TRUE(Framework_Test::F_waitUntil(
            [&]
            {
                const std::vector<std::string> found = F_findWindows("^Settings$");
                dialog = found.empty() ? std::string() : found.front();
                return !dialog.empty() && !F_windowRect(dialog).isEmpty();
            },
            15000))
            << "no settings dialog";
        // "Restore messages" at the bottom left of the dialog.
        const QRect shown = F_windowRect(dialog);
        F_run("xdotool mousemove " + std::to_string(shown.x() + 40) + " " +
              std::to_string(shown.bottom() - 25) + " click 1");
        const std::string restore = waitForBox(child);
        ASSERT_FALSE(restore.empty()) << "Restore messages asked nothing";
        F_saveScreen("CormalIns-screen-restore-messages.png");
        P_type(restore, "Return");
        ASSERT_TRUE(Framework_Test::F_waitUntil([&] { return box().empty(); }, 15000));
        P_type(dialog, "Escape");
        ASSERT_TRUE(Framework_Test::F_waitUntil([&] { return F_findWindows("^Settings$").empty(); }, 15000));
        exitProgram(child, window);
        EXPECT_EQ(settingsText().find(question), std::string::npos) << "the hidden question is still kept";
    }
    // Third start: the question is asked again.
    askedAtStart("alt+n", "CormalIns-screen-question-asked-again.png");
}

// A pane floated, then a plan view opened after the window is shown: Exit ends the program within
// 2 s, the main window is never made again, and the next start finds the pane where it was left.
TEST_F(ProgramScreenTest, ExitEndsTheProgramWithAFloatingPaneAndAPlanView)
{
    if (F_run("command -v xdotool").empty())
        GTEST_SKIP() << "needs xdotool";
    const fs::path userConfig = m_folder / "user-config";
    std::string result;
    const std::string project = F_makeMissionProject(result);
    ASSERT_FALSE(project.empty());
    {
        CTestFrame frame;
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        // A double click on the pane's title floats it; the layout goes to the child's settings.
        Tools_Application::CPanelWithView* pane = frame.F_getPane(E_paneView::variables);
        ASSERT_NE(pane, nullptr);
        QTest::mouseDClick(pane, Qt::LeftButton, Qt::NoModifier, QPoint(pane->width() / 2, 6));
        ASSERT_TRUE(Framework_Test::F_waitUntil([&] { return pane->isFloating(); }, 15000));
        // Left half off the screen's bottom right corner, as on a larger screen.
        pane->setGeometry(1200, 600, 320, 400);
        QSettings kept(QString::fromStdString((userConfig / "Morvane" / "CormalIns.conf").string()),
                       QSettings::IniFormat);
        frame.P_saveLayout(kept);
        kept.sync();
    }
    Communication_Process::CProcess child;
    ASSERT_TRUE(F_startProgram(child, CORMAL_INS_PROGRAM, project, userConfig));
    const std::string window = F_waitForMainWindow(child, 60000);
    ASSERT_FALSE(window.empty()) << "the program showed no window";
    EXPECT_TRUE(Framework_Test::F_waitUntil([] { return !F_findWindows("^Variables$").empty(); }, 10000))
        << "the floating pane was not restored";
    // Mapped, whole on the screen and in front of the main window.
    const std::vector<std::string> floating = F_findWindows("^Variables$");
    ASSERT_EQ(floating.size(), 1u);
    // Once the window manager has placed it.
    Framework_Test::F_waitUntil(
        [&]
        {
            const QRect placed = F_windowRect(floating.front());
            return !placed.isEmpty() && QRect(0, 0, 1366, 768).contains(placed) &&
                   F_stackingIndex(floating.front()) > F_stackingIndex(window);
        },
        10000);
    F_saveScreen("CormalIns-screen-floating-pane-after-restart.png");
    const QRect paneRect = F_windowRect(floating.front());
    EXPECT_FALSE(paneRect.isEmpty()) << "the pane is mapped";
    EXPECT_TRUE(QRect(0, 0, 1366, 768).contains(paneRect))
        << paneRect.x() << "," << paneRect.y() << " " << paneRect.width() << "x" << paneRect.height();
    EXPECT_GT(F_stackingIndex(floating.front()), F_stackingIndex(window))
        << "the pane lies behind the window";

    // View > New plan view from the keyboard, then File > Save (the project gained a sheet).
    // The title marks the project modified once the view is there; the file holds it once saved.
    P_type(window, "alt+v p");
    EXPECT_TRUE(Framework_Test::F_waitUntil(
        [&] { return F_run("xdotool getwindowname " + window).find("* - CORMAL INS") != std::string::npos; },
        15000))
        << "no plan view opened";
    // Read once the window is listed: on a loaded machine a listing taken as the title changes
    // came back empty. A window made anew would come with another id.
    std::vector<std::string> mainWindows;
    Framework_Test::F_waitUntil(
        [&]
        {
            mainWindows = F_findWindows(" - CORMAL INS$");
            return !mainWindows.empty();
        },
        10000);
    F_saveScreen("CormalIns-screen-plan-view-floating-pane.png");
    EXPECT_EQ(mainWindows, std::vector<std::string>{window})
        << "the main window was made again when the plan view opened";
    const auto projectText = [&project]
    {
        std::ifstream saved(project);
        return std::string((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    };
    P_type(window, "ctrl+s");
    EXPECT_TRUE(Framework_Test::F_waitUntil(
        [&] { return projectText().find("<plan") != std::string::npos || !child.F_isRunning(); }, 15000))
        << "no plan view was saved";

    P_type(window, "ctrl+q");
    const bool ended = Framework_Test::F_waitUntil([&] { return !child.F_isRunning(); }, 2000);
    if (!ended)
    {
        // What was left on the screen, for the failure's record.
        F_saveScreen("CormalIns-screen-exit-failed.png");
        child.P_kill();
    }
    EXPECT_TRUE(ended) << "the program still ran 2 s after Exit";
    if (ended)
    {
        EXPECT_EQ(child.F_getExitCode(), 0);
    }
    EXPECT_NE(projectText().find("<plan"), std::string::npos) << "no plan view was opened";
}

// The splash window shows at start, in front of the main window once that shows, and goes about
// 2 s later, leaving the main window active.
TEST_F(ProgramScreenTest, TheSplashShowsAtStartAndGoesAfterTheMainWindow)
{
    if (F_run("command -v xdotool").empty())
        GTEST_SKIP() << "needs xdotool";
    std::string result;
    const std::string project = F_makeMissionProject(result);
    ASSERT_FALSE(project.empty());
    Communication_Process::CProcess child;
    ASSERT_TRUE(F_startProgram(child, CORMAL_INS_PROGRAM, project, m_folder / "user-config"));
    std::vector<std::string> splash;
    EXPECT_TRUE(Framework_Test::F_waitUntil(
        [&]
        {
            splash = F_findWindows("^Welcome$");
            return !splash.empty() || !child.F_isRunning();
        },
        20000))
        << "no splash window";
    ASSERT_EQ(splash.size(), 1u);
    const std::string window = F_waitForMainWindow(child, 60000);
    ASSERT_FALSE(window.empty()) << "the program showed no window";
    QElapsedTimer shown;
    shown.start();
    if (!F_findWindows("^Welcome$").empty())
    {
        F_saveScreen("CormalIns-screen-splash.png");
        const QRect picture = F_windowRect(splash.front());
        EXPECT_EQ(picture.size(), QSize(480, 360));
        EXPECT_NEAR(picture.center().x(), 683, 1) << "centred on the screen";
        EXPECT_GT(F_stackingIndex(splash.front()), F_stackingIndex(window))
            << "the splash is behind the window";
    }
    EXPECT_TRUE(Framework_Test::F_waitUntil([] { return F_findWindows("^Welcome$").empty(); }, 6000))
        << "the splash stayed";
    EXPECT_GE(shown.elapsed(), 1000);
    EXPECT_TRUE(
        Framework_Test::F_waitUntil([&] { return F_run("xdotool getactivewindow") == window + "\n"; }, 3000))
        << "the main window is not active after the splash";
    F_saveScreen("CormalIns-screen-after-splash.png");
    P_type(window, "ctrl+q");
    if (!Framework_Test::F_waitUntil([&] { return !child.F_isRunning(); }, 10000))
        child.P_kill();
}

// Started without a project, the program opens the new-project wizard: the splash stays in front of
// the wizard and of the main window for its time, then goes, and the wizard has the focus.
TEST_F(ProgramScreenTest, TheSplashStaysInFrontOfTheWizardForItsTime)
{
    if (F_run("command -v xdotool").empty())
        GTEST_SKIP() << "needs xdotool";
    Communication_Process::CProcess child;
    ASSERT_TRUE(F_startProgram(child, CORMAL_INS_PROGRAM, "", m_folder / "user-config"));
    std::vector<std::string> splash;
    std::vector<std::string> wizard;
    ASSERT_TRUE(Framework_Test::F_waitUntil(
        [&]
        {
            splash = F_findWindows("^Welcome$");
            wizard = F_findWindows("^Create a new project$");
            return (!splash.empty() && !wizard.empty()) || !child.F_isRunning();
        },
        60000))
        << "no splash and wizard together";
    ASSERT_EQ(splash.size(), 1u);
    ASSERT_EQ(wizard.size(), 1u);
    const std::string window = F_waitForMainWindow(child, 30000);
    ASSERT_FALSE(window.empty());
    QElapsedTimer shown;
    shown.start();
    // For as long as it shows, whatever the window manager did meanwhile.
    int checks = 0;
    while (!F_findWindows("^Welcome$").empty() && shown.elapsed() < 8000)
    {
        const int splashIndex = F_stackingIndex(splash.front());
        if (splashIndex >= 0)
        {
            EXPECT_GT(splashIndex, F_stackingIndex(wizard.front())) << "the splash is behind the wizard";
            EXPECT_GT(splashIndex, F_stackingIndex(window)) << "the splash is behind the main window";
            if (checks++ == 0)
                F_saveScreen("CormalIns-screen-splash-over-wizard.png");
        }
        Framework_Test::F_waitUntil([] { return false; }, 200);
    }
    EXPECT_GT(checks, 0) << "the splash went before it could be seen";
    EXPECT_TRUE(F_findWindows("^Welcome$").empty()) << "the splash stayed";
    EXPECT_TRUE(Framework_Test::F_waitUntil(
        [&] { return F_run("xdotool getactivewindow") == wizard.front() + "\n"; }, 3000))
        << "the wizard is not active after the splash";
    EXPECT_GT(F_stackingIndex(wizard.front()), F_stackingIndex(window))
        << "the wizard went behind the window";
    F_saveScreen("CormalIns-screen-wizard-after-splash.png");
    P_type(wizard.front(), "Escape");
    Framework_Test::F_waitUntil([] { return false; }, 500);
    P_type(window, "ctrl+q");
    if (!Framework_Test::F_waitUntil([&] { return !child.F_isRunning(); }, 10000))
        child.P_kill();
}

// A copy of the program alone in a folder, without its tools: Start names the engine it looked for,
// with the reason, instead of a bare failure.
TEST_F(ProgramScreenTest, ACopyWithoutItsToolsNamesTheMissingEngine)
{
    const fs::path copy = m_folder / "copy";
    fs::create_directories(copy);
    fs::copy_file(CORMAL_INS_PROGRAM, copy / "CormalIns");
    m_application->P_setProgramFolder(copy.string());
    CTestFrame frame;
    CTestDocument document;
    frame.P_setDocument(&document);
    P_makeProject(frame, document);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    // The Start button of the page shown (the command is on both pages).
    QToolButton* start = nullptr;
    for (QToolButton* button : frame.F_getRibbonBar()->currentWidget()->findChildren<QToolButton*>())
        if (button->defaultAction() != nullptr && button->defaultAction()->data().toInt() == 580)
            start = button;
    ASSERT_NE(start, nullptr);
    frame.P_updateCommands();
    ASSERT_TRUE(Framework_Test::F_waitUntil([&] { return start->isVisible() && start->isEnabled(); }, 15000))
        << start->isVisible() << start->isEnabled();
    document.m_messages.clear();
    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_FALSE(document.F_isProcessing());
    ASSERT_EQ(document.m_messages.size(), 1u);
    EXPECT_NE(document.m_messages[0].find((copy / "PelkorIns").string() + ": no such file"),
              std::string::npos)
        << document.m_messages[0];
    frame.P_setDocument(nullptr);
}

// The installed program (DIR/bin with its data in DIR/share) finds the engine beside itself and runs
// a processing started from the keyboard; its settings go to the user's folder, none beside it.
TEST_F(ProgramScreenTest, InstalledProgramRunsAProcessingWithItsOwnEngine)
{
    const char* prefix = std::getenv("SUITE_INSTALLED_PREFIX");
    if (prefix == nullptr || F_run("command -v xdotool").empty())
        GTEST_SKIP() << "needs an installed tree (SUITE_INSTALLED_PREFIX) and xdotool";
    const fs::path installed(prefix);
    // One data folder for everything the GUI reads.
    for (const char* file :
         {"bin/CormalIns", "bin/PelkorIns", "bin/pelkor-ins-parameters.xsd", "bin/defaultDazovCommands.txt",
          "share/cormalins/dataModel.xml", "share/cormalins/templates/navigation-csv.tkpudt"})
        ASSERT_TRUE(fs::exists(installed / file)) << file;
    EXPECT_FALSE(fs::exists(installed / "share/cormal-ins"));
    std::string result;
    const std::string projectPath = F_makeMissionProject(result);
    ASSERT_FALSE(projectPath.empty());
    const fs::path userConfig = m_folder / "user-config";
    Communication_Process::CProcess child;
    ASSERT_TRUE(F_startProgram(child, (installed / "bin/CormalIns").string(), projectPath, userConfig));
    const std::string window = F_waitForMainWindow(child, 60000);
    ASSERT_FALSE(window.empty()) << "the program showed no window";
    // Processing > Start, typed again while the program does not answer it (its Start is enabled at
    // an idle update after the start-up): the engine that starts is the answer.
    const auto engineRuns = [&] { return F_hasChildProgram(child.F_getProcessId(), "PelkorIns"); };
    bool started = false;
    for (int attempt = 0; attempt < 10 && !started && child.F_isRunning(); ++attempt)
    {
        P_type(window, "alt+p s");
        started = Framework_Test::F_waitUntil([&] { return engineRuns() || fs::exists(result); }, 5000);
    }
    ASSERT_TRUE(started) << "Processing > Start started no engine";
    // The result appears under its final name only once it is whole.
    EXPECT_TRUE(Framework_Test::F_waitUntil(
        [&] { return (fs::exists(result) && !engineRuns()) || !child.F_isRunning(); }, 180000))
        << "no result after 180 s";
    F_saveScreen("CormalIns-screen-installed-run.png");
    // Saved once the title no longer marks the project modified.
    P_type(window, "ctrl+s");
    EXPECT_TRUE(Framework_Test::F_waitUntil(
        [&] { return F_run("xdotool getwindowname " + window).find("*") == std::string::npos; }, 15000));
    P_type(window, "ctrl+q");
    const bool ended = Framework_Test::F_waitUntil([&] { return !child.F_isRunning(); }, 10000);
    if (!ended)
        child.P_kill();
    EXPECT_TRUE(ended);
    ASSERT_TRUE(fs::exists(result));
    std::ifstream file(result, std::ios::binary);
    char magic[3] = {};
    file.read(magic, 3);
    EXPECT_EQ(std::string(magic, 3), "QDF");
    EXPECT_TRUE(fs::exists(userConfig / "Morvane" / "CormalIns" / "CormalIns.conf.xml"));
    EXPECT_FALSE(fs::exists(installed / "bin/CormalIns.conf.xml"));
    EXPECT_FALSE(fs::exists(installed / "bin/adaptorLibrary.xml"));
}
} // namespace
