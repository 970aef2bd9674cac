// The program's start-up on a screen of 1366x768 with a window manager, driven by real pointer and
// keyboard input (xdotool): a project given on the command line whose recording has moved opens
// with the file marked missing and is pointed at the file's new place from the file's properties;
// a message raised while the splash shows comes in front of it and answers a click. The offscreen
// runs skip these tests.
#include "business/data_model/data_layer.h"
#include "business/project/cormal_ins_project.h"
#include "business/project/qdf_data_file.h"
#include "business/project/qdf_data_source.h"
#include "business/views/plan_sheet.h"
#include "gui/app/cormal_ins_application.h"
#include "gui/app/program/cormal_ins_composition.h"
#include "gui/app/program/tests/program_test_support.h"
#include "gui/app/program/tests/screen_input.h"
#include "gui/app/program/tests/screen_script.h"
#include "gui/app/qor_project_main_frame.h"
#include "gui/framework/base_qdf_data_file_psheet.h"
#include "gui/framework/base_sheet_child_frame.h"
#include "gui/framework/panel_output.h"
#include "gui/framework/scintilla_ctrl.h"
#include "gui/framework/splash_wnd.h"
#include "gui/views/plan_view.h"
#include "gui/views/variables_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWindow>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using namespace Program_Test;
using namespace Application_CormalIns;
using Application_Base_View_Plan::CBaseViewPlan;
using Application_Base_View_Variables::CViewVariables;

// The program's document; what it only tells is written down, so that no message box waits.
class CStartUpDocument : public Application_CormalIns_Program::CCormalInsDocument
{
  public:
    std::vector<std::string> m_messages;
    void P_showMessage(const std::string& text) override { m_messages.push_back(text); }
    // Questions are answered with OK at once and, unlike messages, are not written down, so a test
    // cannot tell afterwards that one was asked.
    bool F_askOkCancel(const std::string&) override { return true; }
};

// Grabs window 0, the whole screen, so the picture shows how the windows overlap. A picture that
// cannot be saved fails the test without ending it.
void P_saveScreen(const QString& name)
{
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    EXPECT_TRUE(shot.save(QStringLiteral(SCREENSHOT_DIR "/") + name)) << name.toStdString();
}

// Only builds the arguments. CScreenScript plays them once the step has acted, so a click that
// opens a modal loop holds nothing up. Button 3 is the right button.
QStringList F_clickAt(const QPoint& point, int button = 1)
{
    return F_at(point) << "sleep"
                       << "0.1"
                       << "click" << QString::number(button);
}

// The centre is worked out when this is called, so call it from a step's input, once the widget
// has its final place on the screen.
QStringList F_clickOn(const QWidget& widget)
{
    return F_clickAt(widget.mapToGlobal(widget.rect().center()));
}

// Null when no modal window is open, when the innermost one is of another type, or when it is
// hidden. The steps ask again each time instead of keeping a pointer, since a dialog may be gone
// by the next poll.
template <typename T> T* F_shownModal()
{
    auto* widget = dynamic_cast<T*>(QApplication::activeModalWidget());
    return widget != nullptr && widget->isVisible() ? widget : nullptr;
}

// The first plan view draws the track of its first layer.
bool F_drawsTrack(CQorProjectMainFrame& frame)
{
    const auto planFrames = frame.F_getPlanFrames();
    auto* plan = planFrames.empty() ? nullptr : dynamic_cast<CBaseViewPlan*>(planFrames.front()->widget());
    if (plan == nullptr || plan->F_getSheet() == nullptr || plan->F_getSheet()->F_getLayers().empty())
        return false;
    const auto* graphic = plan->F_getGraphic(plan->F_getSheet()->F_getLayers().front().get());
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    // A graphic without an extent, or with one of no width (xmin equal to xmax), does not count as
    // a drawn track.
    return graphic != nullptr && graphic->F_getExtent(xmin, ymin, xmax, ymax) && xmax > xmin;
}

// The program started with the path of data/mission.tkprjx on its command line.
class StartUpScreen : public CProgramFixture
{
  protected:
    // The file need not exist yet: the fixture only turns the name into the path in "data" and
    // passes it as argv[1]. Each test writes that file before it calls P_startUp.
    StartUpScreen() : CProgramFixture(true, "mission.tkprjx") {}
    void SetUp() override
    {
        CProgramFixture::SetUp();
        // A skip or a failed ASSERT in the base SetUp only returns from that function. Without
        // this check the settings would be used although InitInstance had not run or had failed.
        if (IsSkipped() || HasFatalFailure())
            return;
        // No test asks a server outside this machine.
        m_application->F_getSettings()->general->newVersionChecking->check->F_setBool(false);
    }
};

// The recording of a project moved to another folder: the project given on the command line opens
// all the same, titled with its name, the file said missing in the Output pane and its plan view
// empty. The file's properties (Variables, right-click, Properties) say it is missing; Locate...
// asks its new place in the file dialog, where it is typed; the project then reads the IMU settings
// and draws the track again, and once saved it opens from Recent projects without a missing file.
TEST_F(StartUpScreen, AMovedRecordingOpensMarkedMissingAndIsLocatedFromItsProperties)
{
    {
        QProcess maker;
        maker.start(QStringLiteral(MAKE_SAMPLE_MISSION_PROGRAM),
                    {QString::fromStdString((m_folder / "data").string()), QStringLiteral("2")});
        // Also false when the program could not be started, so the exit code below is read only
        // from a run that ended.
        ASSERT_TRUE(maker.waitForFinished(120000));
        ASSERT_EQ(maker.exitCode(), 0);
    }
    // The same path as the start argument, so the project saved here is the one that P_startUp is
    // given further down.
    const std::string projectPath = F_path("mission.tkprjx");
    {
        // This first document and frame only prepare the project file. They live in a scope of
        // their own, so that nothing of them is left when the recording is moved and the program
        // starts.
        CStartUpDocument document;
        CQorProjectMainFrame frame;
        frame.P_setDocument(&document);
        P_adoptWizardProject(frame, document, F_path("mission.qdf"), QStringLiteral("mission"));
        // An ASSERT that fails inside P_adoptWizardProject returns from that helper alone. This
        // check stops the test when no project file was written.
        ASSERT_TRUE(fs::exists(projectPath));
        // A disabled action ignores trigger(), so the commands are brought up to date with the
        // adopted project first.
        frame.P_updateCommands();
        frame.F_getAction("newPlanViewAction")->trigger();
        ASSERT_EQ(frame.F_getPlanFrames().size(), 1u);
        auto* plan = dynamic_cast<CBaseViewPlan*>(frame.F_getPlanFrames().front()->widget());
        ASSERT_NE(plan, nullptr);
        const Business_DataModel::CDataLayer* track = nullptr;
        // The layer is looked up again at each try while the event loop runs, for up to 30 s,
        // because it need not be in the data model as soon as the project is adopted.
        ASSERT_TRUE(F_waitUntil(
            [&]
            {
                for (const auto& layer : document.F_getProject()->F_getDataModel().F_getLayers())
                    if (layer->F_getName() == "INS_NAV")
                        track = layer.get();
                return track != nullptr;
            },
            30000));
        // The drop is called directly, without the pointer: this part only prepares the project,
        // and real input starts after the start-up.
        ASSERT_TRUE(plan->F_drop(QPoint(), track, CBaseViewPlan::E_dropLayer));
        // Shows that the track can be drawn while the recording is in place, so that its absence
        // after the move means something.
        ASSERT_TRUE(F_waitUntil([&] { return F_drawsTrack(frame); }, 30000));
        // Adopting the project saved it before the plan view existed. This second save comes after
        // the drop, because the checks below expect the plan view and its layer in the opened
        // project.
        ASSERT_TRUE(document.F_saveProject(projectPath));
        // The frame lets go of the document before the contents are deleted, so that its views do
        // not point at deleted data.
        frame.P_setDocument(nullptr);
        document.DeleteContents();
    }
    const fs::path moved = m_folder / "moved" / "mission.qdf";
    // A rename does not create the target's folder. Both places are under the test's scratch
    // folder, so the file is moved within one tree.
    fs::create_directories(moved.parent_path());
    fs::rename(F_path("mission.qdf"), moved);

    CStartUpDocument document;
    CQorProjectMainFrame frame;
    Application_CormalIns_Program::P_addDialogCommands(frame);
    m_application->P_startUp(frame, document);
    // Keyboard input from xdotool goes to the active window, so nothing is played before the frame
    // has become that.
    ASSERT_TRUE(F_waitUntil([&] { return frame.isActiveWindow(); }));
    ASSERT_NE(document.F_getCormalInsProject(), nullptr) << ::testing::PrintToString(document.m_messages);
    EXPECT_EQ(document.F_getPathName(), projectPath);
    EXPECT_TRUE(F_waitUntil([&] { return frame.windowTitle().startsWith("mission.tkprjx"); }, 5000))
        << frame.windowTitle().toStdString();
    // The missing file is told in the Output pane only; a message box would have been written down
    // here.
    EXPECT_TRUE(document.m_messages.empty()) << ::testing::PrintToString(document.m_messages);
    EXPECT_NE(frame.F_getOutputPane().F_getTextControl().F_getText().find(
                  "The data file " + F_path("mission.qdf") + " is missing"),
              std::string::npos);
    const Business_Processing::CQdfDataFile* recording =
        document.F_getCormalInsProject()->F_getInsDataSource()->F_getDataFile();
    ASSERT_NE(recording, nullptr);
    // The state before the file is located: frequency 0, shown as "Unknown frequency", and no
    // track. The same three are checked again afterwards, when they must read 200, "200 Hz" and
    // drawn.
    EXPECT_EQ(document.F_getCormalInsProject()->F_getImuFrequency(), 0u);
    EXPECT_FALSE(F_drawsTrack(frame));
    // Gives column 1 of the first row whose column 0 has that name, with the spaces around the
    // name ignored, and an empty string when no row has it.
    const auto gridValue = [&frame](const QString& name)
    {
        auto* grid = frame.findChild<QTreeWidget*>(QStringLiteral("processingGrid"));
        for (QTreeWidgetItemIterator it(grid); grid != nullptr && *it != nullptr; ++it)
            if ((*it)->text(0).simplified() == name)
                return (*it)->text(1).toStdString();
        return std::string();
    };
    EXPECT_EQ(gridValue("IMU data frequency"), "Unknown frequency");

    // Right-click on the file in Variables, Properties, Locate..., the new place typed, OK.
    auto* variables = dynamic_cast<CViewVariables*>(frame.F_getVariablesView());
    ASSERT_NE(variables, nullptr);
    QTreeWidgetItem* item = variables->F_findDataFileItem(recording);
    ASSERT_NE(item, nullptr);
    // An item scrolled out of view has a rectangle outside the viewport, and a click there would
    // miss it. The rectangle is in the viewport's coordinates, hence the viewport's mapToGlobal
    // below.
    variables->scrollToItem(item);
    const QPoint itemPoint = variables->viewport()->mapToGlobal(variables->visualItemRect(item).center());
    ASSERT_TRUE(F_onScreen(itemPoint));
    const QString newPlace = QString::fromStdString(moved.string());
    bool saidMissing = false;
    const auto sheet = [] { return F_shownModal<Application_Base::CBaseQdfDataFilePSheet>(); };
    // Needs the sheet to be shown, so the steps test sheet() first. Hidden buttons are found too,
    // which lets a later step see that the button is still there but no longer visible.
    const auto locateButton = [&]() -> QPushButton*
    {
        for (QPushButton* button : sheet()->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("Locate..."))
                return button;
        return nullptr;
    };
    // Null as soon as the file dialog is no longer the active modal window; the steps use that as
    // the sign that it has closed. The name is that of the edit in Qt's own file dialog.
    const auto nameEdit = []() -> QLineEdit*
    {
        QFileDialog* dialog = F_shownModal<QFileDialog>();
        return dialog != nullptr ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
    };
    // Counts the Returns sent to the file dialog, the first one included; sinceReturn measures the
    // time since the latest. Together they limit the repeats below.
    int returns = 0;
    QElapsedTimer sinceReturn;
    CScreenScript script(
        {
            {"the right-click", [] { return true; }, {}, [&] { return F_clickAt(itemPoint, 3); }},
            {"the context menu",
             []
             {
                 auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                 return F_isExposed(menu);
             },
             {},
             []
             {
                 auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                 // Without a "Properties" action nothing is played, and the run then ends stuck at
                 // the next step, whose name the failure gives.
                 for (QAction* action : menu->actions())
                     if (action->text() == QStringLiteral("Properties"))
                         return F_clickAt(menu->mapToGlobal(menu->actionGeometry(action).center()));
                 return QStringList();
             }},
            {"the properties with Locate...",
             [&] { return F_isExposed(sheet()) && locateButton() != nullptr && locateButton()->isVisible(); },
             {},
             [&]
             {
                 // The label may exist but be hidden, so only a visible one counts. The result is
                 // kept for a check after the run, because the label's text may change once the
                 // file is located.
                 for (QLabel* label : sheet()->findChildren<QLabel*>())
                     saidMissing |= label->isVisible() && label->text().startsWith("The file is missing");
                 P_saveScreen(QStringLiteral("moved-recording-properties.png"));
                 return F_clickOn(*locateButton());
             }},
            {"the file dialog",
             [&] { return F_isExposed(nameEdit()) && nameEdit()->hasFocus(); },
             {},
             [&] {
                 // The path is one argument and passes through no shell, so it is typed as it
                 // stands. The keys go to whatever has the focus, which is why the step waits for
                 // the name edit to have it.
                 return QStringList{"type", "--delay", "20", newPlace};
             }},
            {"the new place typed",
             [&] { return nameEdit() != nullptr && nameEdit()->text() == newPlace; },
             {},
             [&]
             {
                 P_saveScreen(QStringLiteral("moved-recording-file-dialog.png"));
                 // The first Return is sent only when the edit holds the whole path: xdotool may
                 // end before Qt has handled its last key.
                 ++returns;
                 sinceReturn.start();
                 return QStringList{"key", "Return"};
             }},
            // A completion list open under the name takes the first Return.
            {"the file dialog closed",
             [&] { return nameEdit() == nullptr && sheet() != nullptr && !locateButton()->isVisible(); },
             {},
             [&]
             {
                 // Painted where the file dialog was before the screen is taken.
                 sheet()->repaint();
                 P_saveScreen(QStringLiteral("moved-recording-located.png"));
                 auto* buttons = sheet()->findChild<QDialogButtonBox*>();
                 return F_clickOn(*buttons->button(QDialogButtonBox::Ok));
             },
             // A completion list open under the name takes the first Return.
             [&]
             {
                 // Asked at each poll, about every 50 ms, but sends at most three Returns in all,
                 // at least 1.5 s apart: the first at 0 s, then at about 1.5 s and 3 s. Once the
                 // file dialog is gone nothing is sent, since a further Return would reach the
                 // properties sheet behind it.
                 if (nameEdit() == nullptr || returns >= 3 || sinceReturn.elapsed() < 1500)
                     return QStringList();
                 ++returns;
                 sinceReturn.start();
                 return QStringList{"key", "Return"};
             }},
            {"the properties closed", [&] { return sheet() == nullptr; }},
        },
        60000);
    // Needs no start function: the first right-click opens the menu from inside the run's own
    // event loop, and the timer goes on in the loops that the menu and the dialogs open.
    const std::string missed = script.F_run();
    ASSERT_TRUE(missed.empty()) << "stuck at " << missed;
    EXPECT_TRUE(saidMissing) << "the properties said the file is missing";
    // The project's data file object is still the same one; only its path has changed.
    EXPECT_EQ(recording->F_getPath(), moved.string());
    EXPECT_TRUE(
        F_waitUntil([&] { return document.F_getCormalInsProject()->F_getImuFrequency() == 200u; }, 10000))
        << document.F_getCormalInsProject()->F_getImuFrequency();
    EXPECT_TRUE(F_waitUntil([&] { return gridValue("IMU data frequency") == "200 Hz"; }, 10000))
        << gridValue("IMU data frequency");
    EXPECT_EQ(gridValue("Equipment"), "VESKER");
    // Brings the plan view to the front, so that the picture taken below shows the track.
    frame.F_getMdiArea()->setActiveSubWindow(frame.F_getPlanFrames().front());
    EXPECT_TRUE(F_waitUntil([&] { return F_drawsTrack(frame); }, 30000)) << "the track drawn again";
    EXPECT_TRUE(document.F_isModified());
    // The condition never holds, so this just runs the event loop for half a second and lets
    // pending painting finish before the picture.
    F_waitUntil([] { return false; }, 500);
    P_saveScreen(QStringLiteral("moved-recording-drawn.png"));

    // Saved with its new place: opened again from Recent projects, nothing is missing.
    ASSERT_TRUE(document.F_saveProject(projectPath));
    frame.P_setDocument(nullptr);
    document.DeleteContents();
    CStartUpDocument reopened;
    frame.P_setDocument(&reopened);
    // The pane still holds the "is missing" line from the start-up. The search at the end begins
    // at this offset, so it finds only what was told after the reopening began.
    const std::size_t toldBefore = frame.F_getOutputPane().F_getTextControl().F_getText().size();
    // File > Recent projects > the first, clicked.
    auto* recentMenu = frame.findChild<QMenu*>(QStringLiteral("recentFilesMenu"));
    ASSERT_NE(recentMenu, nullptr);
    // The File menu is recognised by holding the Recent projects submenu, not by its title.
    QMenu* fileMenu = nullptr;
    for (QAction* action : frame.menuBar()->actions())
        if (action->menu() != nullptr && action->menu()->actions().contains(recentMenu->menuAction()))
            fileMenu = action->menu();
    ASSERT_NE(fileMenu, nullptr);
    ASSERT_FALSE(recentMenu->actions().isEmpty());
    QAction* recent = recentMenu->actions().front();
    EXPECT_TRUE(recent->text().endsWith(QString::fromStdString(projectPath))) << recent->text().toStdString();
    // Each click's place is worked out in its own step, once the menu it aims at is exposed,
    // because a menu has no place on the screen before it opens.
    CScreenScript openRecent(
        {
            {"the menu bar",
             [] { return true; },
             {},
             [&]
             {
                 return F_clickAt(frame.menuBar()->mapToGlobal(
                     frame.menuBar()->actionGeometry(fileMenu->menuAction()).center()));
             }},
            {"the File menu",
             [&] { return F_isExposed(fileMenu); },
             {},
             [&] {
                 return F_clickAt(
                     fileMenu->mapToGlobal(fileMenu->actionGeometry(recentMenu->menuAction()).center()));
             }},
            {"Recent projects",
             [&] { return F_isExposed(recentMenu); },
             {},
             [&] { return F_clickAt(recentMenu->mapToGlobal(recentMenu->actionGeometry(recent).center())); }},
            {"the project opened", [&] { return reopened.F_getCormalInsProject() != nullptr; }},
        },
        30000);
    const std::string missedRecent = openRecent.F_run();
    ASSERT_TRUE(missedRecent.empty()) << "stuck at " << missedRecent;
    ASSERT_NE(reopened.F_getCormalInsProject(), nullptr) << ::testing::PrintToString(reopened.m_messages);
    EXPECT_EQ(reopened.F_getCormalInsProject()->F_getInsDataSource()->F_getDataFile()->F_getPath(),
              moved.string());
    EXPECT_EQ(reopened.F_getCormalInsProject()->F_getImuFrequency(), 200u);
    EXPECT_EQ(frame.F_getOutputPane().F_getTextControl().F_getText().find("is missing", toldBefore),
              std::string::npos)
        << frame.F_getOutputPane().F_getTextControl().F_getText();
    // reopened was declared after frame and so is destroyed before it; the frame must not still
    // point at it then.
    frame.P_setDocument(nullptr);
}

// A message raised at start-up while the splash shows (here: the project on the command line is
// damaged) comes in front: the splash gives way, and a click on OK answers it.
TEST_F(StartUpScreen, AMessageAtStartUpComesInFrontOfTheSplashAndAnswersAClick)
{
    // An element that is never closed cannot be parsed as XML. The temporary stream closes at the
    // end of this statement, so the file is complete before the start-up reads it.
    std::ofstream(F_path("mission.tkprjx")) << "<project";
    m_application->P_startSplash();
    ASSERT_NE(m_application->F_getSplash(), nullptr);
    // The splash must really be on the screen before the start-up, else its absence beside the
    // message would prove nothing.
    ASSERT_TRUE(F_waitUntil([&] { return m_application->F_getSplash()->isVisible(); }));
    // Starts as true, so that the check below also fails when the message never came and the step
    // did not run.
    bool splashShown = true;
    QString text;
    const auto box = [] { return F_shownModal<QMessageBox>(); };
    QElapsedTimer clicked;
    CScreenScript script(
        {
            {"the message",
             [&] { return F_isExposed(box()); },
             {},
             [&]
             {
                 // Read when the message box is exposed. A splash already deleted and one merely
                 // hidden both count as having given way.
                 splashShown =
                     m_application->F_getSplash() != nullptr && m_application->F_getSplash()->isVisible();
                 // Copied now, since the box is gone once OK is clicked.
                 text = box()->text();
                 P_saveScreen(QStringLiteral("start-up-message-over-splash.png"));
                 clicked.start();
                 return F_clickOn(*box()->button(QMessageBox::Ok));
             }},
            {"the message answered", [&] { return box() == nullptr; }},
        },
        30000);
    // The program's own document rather than CStartUpDocument, which would write the message down
    // and show no box to click.
    Application_CormalIns_Program::CCormalInsDocument document;
    CQorProjectMainFrame frame;
    Application_CormalIns_Program::P_addDialogCommands(frame);
    // P_startUp is passed as the start function because it does not return while the message box
    // is open. The script's timer is already running by then and clicks OK from inside the box's
    // own loop.
    const std::string missed = script.F_run([&] { m_application->P_startUp(frame, document); });
    // The checks from here on are EXPECTs, so that a failure still reaches the last line, where
    // the frame lets go of the document.
    EXPECT_TRUE(missed.empty()) << "stuck at " << missed;
    EXPECT_FALSE(splashShown) << "the splash still showed with the message";
    EXPECT_TRUE(text.startsWith(QStringLiteral("Failed to load the project"))) << text.toStdString();
    EXPECT_EQ(document.F_getProject(), nullptr);
    F_waitUntil([&] { return frame.isActiveWindow(); });
    frame.P_setDocument(nullptr);
}
} // namespace
