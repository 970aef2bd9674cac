// The composed program on a screen of 1366x768 with a window manager, driven by real pointer and
// keyboard input (xdotool through the X server's test extension), as a user drives it: fields are
// dragged with the mouse from the Variables pane onto a time plot and a plan view, the window
// answers clicks afterwards, a modified project asks before it goes, the import dialog fits its
// content. The offscreen runs skip these tests.
#include "business/data_model/data_layer.h"
#include "business/data_model/data_measure_def.h"
#include "business/project/cormal_ins_project.h"
#include "business/project/qdf_data_file.h"
#include "business/project/qdf_data_source.h"
#include "business/sensors/dvl.h"
#include "business/sensors/gps.h"
#include "business/views/1d_curve.h"
#include "business/views/1d_curve_group.h"
#include "business/views/1d_graphic_measure.h"
#include "business/views/1d_graphic_sheet.h"
#include "business/views/plan_sheet.h"
#include "gui/app/cormal_ins_application.h"
#include "gui/app/program/cormal_ins_composition.h"
#include "gui/app/program/tests/program_test_support.h"
#include "gui/app/program/tests/screen_input.h"
#include "gui/app/program/tests/screen_script.h"
#include "gui/app/qor_new_project_wizard.h"
#include "gui/app/qor_program_hooks.h"
#include "gui/app/qor_project_main_frame.h"
#include "gui/app/tests/dvl_mission.h"
#include "gui/dialogs/dialog_entry.h"
#include "gui/dialogs/export_dialogs.h"
#include "gui/dialogs/import_dialogs.h"
#include "gui/framework/base_sheet_child_frame.h"
#include "gui/framework/base_user_actions.h"
#include "gui/framework/dialogs/base_compute_statistics_dlg.h"
#include "gui/framework/dialogs/qdf_data_file_chooser_dlg.h"
#include "gui/framework/grid/hg_field_control.h"
#include "gui/framework/panel_frames.h"
#include "gui/framework/panel_output.h"
#include "gui/framework/png_resource.h"
#include "gui/framework/property_grid_items.h"
#include "gui/framework/scintilla_ctrl.h"
#include "gui/views/1d_graphic_measure_portlet.h"
#include "gui/views/1d_graphic_portlet.h"
#include "gui/views/plan_view.h"
#include "gui/views/tests/plan_test_support.h"
#include "gui/views/variables_view.h"
#include "gui/views/view_1d.h"
#include "storage_xml/job/pelkor_ins_parameters_import.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using namespace Program_Test;
using namespace Application_CormalIns;
using Application_Base_View_Variables::CViewVariables;

// The program's document. What it only tells is written down and its OK/Cancel checks pass, so
// that nothing but the questions under test waits for an answer; the save question is its own.
class CUserDocument : public Application_CormalIns_Program::CCormalInsDocument
{
  public:
    std::vector<std::string> m_messages;
    void P_showMessage(const std::string& text) override { m_messages.push_back(text); }
    bool F_askOkCancel(const std::string&) override { return true; }
};

std::string F_readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class UserScreen : public Program_Test::CProgramFixture
{
  protected:
    UserScreen() : CProgramFixture(true) {}

    // The window as the program composes it, shown and active.
    void P_showFrame(CQorProjectMainFrame& frame, CUserDocument& document)
    {
        Application_CormalIns_Program::P_addDialogCommands(frame);
        frame.P_setDocument(&document);
        frame.show();
        ASSERT_TRUE(F_waitUntil([&frame] { return frame.isActiveWindow(); }));
    }

    // A project made by the wizard on an IMU recording, saved as survey.tkprjx.
    void P_makeProject(CQorProjectMainFrame& frame, CUserDocument& document)
    {
        Program_Test::P_makeWizardProject(frame, document, m_folder / "data");
        ASSERT_FALSE(document.F_isModified());
    }

    // The Variables pane where the pointer reaches it: docked when the window fits the screen, else
    // floated onto the screen's right side.
    CViewVariables* F_reachableVariables(CQorProjectMainFrame& frame)
    {
        auto* variables = dynamic_cast<CViewVariables*>(frame.F_getVariablesView());
        if (variables == nullptr)
            return nullptr;
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect shown(variables->mapToGlobal(QPoint(0, 0)), variables->size());
        if (!screen.contains(shown))
        {
            Tools_Application::CPanelWithView* pane = frame.F_getPane(E_paneView::variables);
            pane->setFloating(true);
            pane->setGeometry(screen.right() - 380, screen.top() + 120, 360, 520);
            F_waitUntil(
                [&]
                { return screen.contains(QRect(variables->mapToGlobal(QPoint(0, 0)), variables->size())); },
                3000);
        }
        return variables;
    }

    // The item shown (its channel opened, as a user clicks it open) and where its text is.
    static QPoint F_itemPoint(CViewVariables& variables, QTreeWidgetItem* item)
    {
        for (QTreeWidgetItem* parent = item->parent(); parent != nullptr; parent = parent->parent())
            parent->setExpanded(true);
        variables.scrollToItem(item);
        F_waitUntil([&] { return variables.viewport()->rect().contains(variables.visualItemRect(item)); },
                    2000);
        return variables.viewport()->mapToGlobal(variables.visualItemRect(item).center());
    }

    // Where the pointer reaches a view: on the screen, and left of the floating Variables pane.
    static QRect F_freeRect(CQorProjectMainFrame& frame, QWidget& view)
    {
        QRect free =
            QRect(view.mapToGlobal(QPoint(0, 0)), view.size()) & QGuiApplication::primaryScreen()->geometry();
        if (Tools_Application::CPanelWithView* pane = frame.F_getPane(E_paneView::variables);
            pane->isFloating())
            free.setRight(std::min(free.right(), pane->frameGeometry().left() - 10));
        return free;
    }
};

// Clicks the dialog's button of that text (ampersands aside); false when it has none.
bool F_clickButton(QWidget& dialog, const QString& text)
{
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
    {
        if (button->isVisible() && button->text().remove(QLatin1Char('&')) == text)
            return F_click(button->mapToGlobal(button->rect().center()));
    }
    return false;
}

// Answers the save question when it shows, with a click on one of its buttons, and keeps what it
// asked.
class CQuestionAnswerer
{
  public:
    explicit CQuestionAnswerer(QMessageBox::StandardButton button) : m_button(button)
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { P_poll(); });
        m_timer.start();
    }
    const std::vector<std::string>& F_questions() const { return m_questions; }

  private:
    void P_poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || box->objectName() != QStringLiteral("saveChangesQuestion") ||
            !F_isExposed(box) || m_answering)
            return;
        // The click reaches the question some time after xdotool ends, later on a loaded machine:
        // the same question is clicked again only when it stayed.
        if (box == m_answered && m_sinceClick.elapsed() < 3000)
            return;
        m_answering = true;
        if (box != m_answered)
            m_questions.push_back(box->text().toStdString());
        m_answered = box;
        m_sinceClick.start();
        if (QAbstractButton* button = box->button(m_button))
            F_click(button->mapToGlobal(button->rect().center()));
        m_answering = false;
    }

    QMessageBox::StandardButton m_button;
    QTimer m_timer;
    std::vector<std::string> m_questions;
    QPointer<QMessageBox> m_answered;
    QElapsedTimer m_sinceClick;
    bool m_answering = false;
};

// Fields dragged with the mouse from the Variables pane: onto the time plot a curve, onto the plan
// view a track layer; Escape during a drag drops nothing. After each drag the window answers a click
// on the ribbon, and the statistics drag of the time plot opens its dialog and gives the mouse back.
TEST_F(UserScreen, FieldsAreDraggedWithTheMouseOntoTheViews)
{
    CUserDocument document;
    CQorProjectMainFrame frame;
    P_showFrame(frame, document);
    P_makeProject(frame, document);
    PlanTest::P_writeTrack(F_path("track.qdf"), PlanTest::F_line(10, 48.0, -4.0, 0.001, 0.002));
    document.P_addDataFile(F_path("track.qdf"), {});
    // A plan view beside the time plot, made first: its OpenGL window makes the main window anew.
    frame.P_updateCommands();
    ASSERT_TRUE(F_waitUntil([&] { return frame.F_getAction("newPlanViewAction")->isEnabled(); }));
    frame.F_getAction("newPlanViewAction")->trigger();
    ASSERT_EQ(frame.F_getPlanFrames().size(), 1u);
    ASSERT_EQ(frame.F_getSheetFrames().size(), 1u);
    Application_Base::CBaseSheetChildFrame* plotFrame = frame.F_getSheetFrames()[0];
    Application_Base::CBaseSheetChildFrame* planFrame = frame.F_getPlanFrames()[0];
    auto* plot = dynamic_cast<Application_Base_View_1D::CView1D*>(plotFrame->widget());
    auto* plan = dynamic_cast<Application_Base_View_Plan::CBaseViewPlan*>(planFrame->widget());
    ASSERT_NE(plot, nullptr);
    ASSERT_NE(plan, nullptr);
    ASSERT_TRUE(F_waitUntil([&] { return frame.isActiveWindow(); }));
    frame.F_getMdiArea()->setActiveSubWindow(plotFrame);
    ASSERT_TRUE(F_waitUntil([&] { return plot->isVisible(); }));

    CViewVariables* variables = F_reachableVariables(frame);
    ASSERT_NE(variables, nullptr);
    ASSERT_TRUE(F_waitUntil(
        [&]
        {
            return F_fieldItem(*variables, "IMU", "frameCounter") != nullptr &&
                   F_fieldItem(*variables, "POS", "latitude") != nullptr;
        }))
        << "the analysis shows both channels";
    Business_Graphics::C1DGraphicSheet* sheet = plot->F_getSheet();
    ASSERT_NE(sheet, nullptr);
    const std::size_t graphics = sheet->F_getGraphics().size();
    auto* tabs = frame.F_getRibbonBar() != nullptr ? frame.F_getRibbonBar()->findChild<QTabBar*>() : nullptr;
    ASSERT_NE(tabs, nullptr);
    ASSERT_GE(tabs->count(), 2);
    const auto clickOtherTab = [&]
    {
        const int other = tabs->currentIndex() == 0 ? 1 : 0;
        const QPoint at = tabs->mapToGlobal(tabs->tabRect(other).center());
        EXPECT_TRUE(F_onScreen(at));
        EXPECT_TRUE(F_click(at));
        EXPECT_TRUE(F_waitUntil([&] { return tabs->currentIndex() == other; }, 3000))
            << "the ribbon answers the click";
    };
    const auto itemPoint = [&](QTreeWidgetItem* item) { return F_itemPoint(*variables, item); };
    const auto freeRect = [&](QWidget& view) { return F_freeRect(frame, view); };

    // Onto the time plot: one more graphic, with the field's curve.
    const QRect plotFree = freeRect(*plot);
    ASSERT_GT(plotFree.width(), 200);
    const QPoint inPlot(plotFree.left() + 150, plotFree.center().y());
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(F_drag(itemPoint(F_fieldItem(*variables, "IMU", "frameCounter")), inPlot));
    EXPECT_TRUE(F_waitUntil([&] { return sheet->F_getGraphics().size() == graphics + 1; }, 5000))
        << "the first gesture drops the field";
    std::printf("[ measure ] drag and drop onto the time plot: %lld ms\n",
                static_cast<long long>(clock.elapsed()));
    EXPECT_FALSE(variables->F_isDragging());
    clickOtherTab();

    // Escape during a drag of a field the plot would take: nothing lands, and the window still answers.
    ASSERT_TRUE(F_drag(itemPoint(F_fieldItem(*variables, "IMU", "fog1")), inPlot, true));
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet->F_getGraphics().size(), graphics + 1);
    clickOtherTab();

    // The statistics tool's drag in the new graphic: its dialog opens, OK adds the statistics.
    ASSERT_TRUE(frame.F_routeCommand(Application_Base_View_1D::CView1D::E_cmdStatisticsTool));
    ASSERT_FALSE(plot->F_getPortlets().empty());
    const auto& rect = plot->F_getPortlets().back()->F_getRect();
    const int bandY = plot->mapToGlobal(QPoint(0, rect.top + rect.F_height() / 2)).y();
    const QPoint bandStart(plotFree.left() + plotFree.width() / 3, bandY);
    const QPoint bandEnd(plotFree.left() + plotFree.width() * 2 / 3, bandY);
    bool statisticsShown = false;
    // OK clicked once the dialog is on the screen; a click it did not get is played again, and
    // after a few the dialog is closed, so that the test goes on to fail instead of waiting.
    int clicks = 0;
    QElapsedTimer sinceClick;
    QTimer closer;
    closer.setInterval(50);
    QObject::connect(
        &closer, &QTimer::timeout,
        [&]
        {
            auto* dialog =
                dynamic_cast<Application_Base::CBaseComputeStatisticsDlg*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !F_isExposed(dialog) || (clicks > 0 && sinceClick.elapsed() < 3000))
                return;
            statisticsShown = true;
            sinceClick.start();
            if (clicks++ == 3 || !F_clickButton(*dialog, QStringLiteral("OK")))
                dialog->reject();
        });
    closer.start();
    const std::size_t statistics = document.F_getProject()->F_getStatistics().size();
    ASSERT_TRUE(F_xdotool(F_at(bandStart) << "sleep"
                                          << "0.2"
                                          << "mousedown"
                                          << "1"
                                          << "sleep"
                                          << "0.1" << F_at((bandStart + bandEnd) / 2) << "sleep"
                                          << "0.1" << F_at(bandEnd) << "sleep"
                                          << "0.2"
                                          << "mouseup"
                                          << "1"));
    EXPECT_TRUE(
        F_waitUntil([&] { return statisticsShown && QApplication::activeModalWidget() == nullptr; }, 20000));
    closer.stop();
    EXPECT_TRUE(F_waitUntil(
        [&] { return document.F_getProject()->F_getStatistics().size() == statistics + 1; }, 5000));
    ASSERT_TRUE(frame.F_routeCommand(Application_Base_View_1D::CView1D::E_cmdSelectTool));
    clickOtherTab();

    // Onto the plan view: a track layer of the positions.
    frame.F_getMdiArea()->setActiveSubWindow(planFrame);
    ASSERT_TRUE(F_waitUntil([&] { return plan->isVisible() && plan->F_getSheet() != nullptr; }));
    const std::size_t layers = plan->F_getSheet()->F_getLayers().size();
    const QRect planFree = freeRect(*plan);
    ASSERT_GT(planFree.width(), 200);
    const QPoint inPlan(planFree.left() + planFree.width() / 2, planFree.center().y());
    clock.restart();
    ASSERT_TRUE(F_drag(itemPoint(F_fieldItem(*variables, "POS", "latitude")), inPlan));
    EXPECT_TRUE(F_waitUntil([&] { return plan->F_getSheet()->F_getLayers().size() == layers + 1; }, 5000));
    std::printf("[ measure ] drag and drop onto the plan view: %lld ms\n",
                static_cast<long long>(clock.elapsed()));
    clickOtherTab();
    frame.P_setDocument(nullptr);
}

// The whole screen as the user sees it, in the build tree.
void P_saveScreen(const QString& name)
{
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    EXPECT_TRUE(shot.save(QStringLiteral(SCREENSHOT_DIR "/") + name)) << name.toStdString();
}

// Writes a sample mission (mission.qdf and its truth) into the folder.
void P_makeSampleMission(const QStringList& arguments)
{
    QProcess maker;
    maker.start(QStringLiteral(MAKE_SAMPLE_MISSION_PROGRAM), arguments);
    ASSERT_TRUE(maker.waitForFinished(120000));
    ASSERT_EQ(maker.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(maker.exitCode(), 0) << maker.readAllStandardError().toStdString();
}

// Whether the analysis has found the data of the file's channels.
bool F_analysed(const Business_Project::CProject& project, const std::string& path)
{
    const Business_Processing::CQdfDataFile* file = project.F_findDataFile(path);
    for (const auto& layer : project.F_getDataModel().F_getLayers())
        if (file != nullptr && layer->F_getDataFile() == file && layer->F_isMarked())
            return true;
    return false;
}

// Where a widget's middle is on the screen.
QPoint F_middle(const QWidget* widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

// Where a check box takes a click (its box and text, not the rest of its row).
QPoint F_checkPoint(const QCheckBox* box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    return box->mapToGlobal(
        box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, box).center());
}

// Two sample missions of the same file name in two folders: the GIS export's source is chosen with
// the data-file chooser, which tells the two apart by their folders; the target follows the choice,
// and the run exports the chosen file.
TEST_F(UserScreen, AnExportsSourceIsChosenWithTheDataFileChooser)
{
    const std::string second = F_path("second/mission.qdf");
    ASSERT_NO_FATAL_FAILURE(P_makeSampleMission({QString::fromStdString(F_path("")), QStringLiteral("2")}));
    ASSERT_NO_FATAL_FAILURE(
        P_makeSampleMission({QString::fromStdString(F_path("second")), QStringLiteral("2")}));
    m_application->F_getSettings()->process->mapwright->F_setString(MAPWRIGHT_PROGRAM);
    CUserDocument document;
    CQorProjectMainFrame frame;
    P_showFrame(frame, document);
    Program_Test::P_adoptWizardProject(frame, document, F_path("mission.qdf"), QStringLiteral("export"));
    ASSERT_TRUE(document.F_doUserAction(
        new Application_Base_UserActions::CAddDataFile(&document, second, std::string())));
    const Business_Project::CProject& project = *document.F_getProject();
    ASSERT_TRUE(F_waitUntil(
        [&] { return F_analysed(project, F_path("mission.qdf")) && F_analysed(project, second); }, 60000))
        << "the analysis finds both files' channels";
    frame.P_updateCommands();
    QAction* exportGis = frame.F_getAction("exportGisAction");
    ASSERT_NE(exportGis, nullptr);
    ASSERT_TRUE(exportGis->isEnabled()) << exportGis->toolTip().toStdString();

    QPointer<Application_Base_Export::CExportGisDlg> dialog;
    QPointer<Application_Base::CQdfDataFileChooserDlg> chooser;
    std::vector<std::pair<std::string, std::string>> offered;
    std::string before;
    std::optional<Application_Base_Export::S_childEnd> end;
    const auto shownSource = [&] { return dialog->F_sourceItem()->F_getFieldItem()->F_getValueText(); };
    const auto sourceButton = [&]() -> QToolButton*
    {
        QWidget* editor = dialog ? dialog->F_sourceItem()->F_getEditor() : nullptr;
        return editor != nullptr ? editor->findChild<QToolButton*>(QStringLiteral("browseButton")) : nullptr;
    };
    CScreenScript script({
        {"the GIS export dialog on the project's file",
         [&]
         {
             dialog =
                 qobject_cast<Application_Base_Export::CExportGisDlg*>(QApplication::activeModalWidget());
             return dialog && F_isExposed(dialog) && sourceButton() != nullptr && sourceButton()->isVisible();
         },
         [&]
         {
             before = shownSource();
             P_saveScreen(QStringLiteral("export-source-before-choice.png"));
         },
         [&]
         {
             return F_at(F_middle(sourceButton())) << "click"
                                                   << "1";
         }},
        {"the data-file chooser, its files named with their folders",
         [&]
         {
             chooser =
                 dynamic_cast<Application_Base::CQdfDataFileChooserDlg*>(QApplication::activeModalWidget());
             return chooser && F_isExposed(chooser) && chooser->F_getList()->topLevelItemCount() == 2;
         },
         [&]
         {
             for (int i = 0; i < chooser->F_getList()->topLevelItemCount(); ++i)
                 offered.emplace_back(chooser->F_getList()->topLevelItem(i)->text(0).toStdString(),
                                      chooser->F_getList()->topLevelItem(i)->text(1).toStdString());
             EXPECT_FALSE(chooser->F_getOkButton()->isEnabled()) << "nothing chosen yet";
             P_saveScreen(QStringLiteral("export-data-file-chooser.png"));
         },
         [&]
         {
             QTreeWidget* list = chooser->F_getList();
             const QRect row = list->visualItemRect(list->topLevelItem(1));
             return F_at(list->viewport()->mapToGlobal(row.center())) << "click"
                                                                      << "1";
         }},
        {"the second file chosen, the target beside it",
         [&] {
             return !chooser && dialog && QApplication::activeModalWidget() == dialog &&
                    shownSource() == second;
         },
         [&] { P_saveScreen(QStringLiteral("export-source-chosen.png")); },
         // What would open the shapefile at the end is not asked for.
         [&]
         {
             return F_at(F_checkPoint(dialog->F_openAtEndItem())) << "click"
                                                                  << "1";
         }},
        // The dialog is kept open at the end, to be read.
        {"the target not to be opened",
         [&] { return dialog && !dialog->F_openAtEndItem()->isChecked(); },
         {},
         [&]
         {
             return F_at(F_checkPoint(dialog->F_closeAtEndItem())) << "click"
                                                                   << "1";
         }},
        {"the dialog kept at the end",
         [&] { return dialog && !dialog->F_closeAtEndItem()->isChecked(); },
         {},
         [&]
         {
             return F_at(F_middle(dialog->F_startButton())) << "click"
                                                            << "1";
         }},
        {"the export ended", [&] { return !dialog || (dialog->F_lastEnd() && !dialog->F_isRunning()); },
         [&]
         {
             if (!dialog)
                 return;
             end = dialog->F_lastEnd();
             P_saveScreen(QStringLiteral("export-source-exported.png"));
             dialog->reject();
         }},
    });
    script.m_closeUnexpectedMessages = true;
    script.m_onStuck = [] { P_saveScreen(QStringLiteral("export-source-stuck.png")); };
    EXPECT_EQ(script.F_run([&] { exportGis->trigger(); }), "");
    EXPECT_EQ(script.F_unexpectedMessages(), std::vector<std::string>{});
    ASSERT_TRUE(end.has_value()) << "the run ended with the dialog open";
    EXPECT_TRUE(end->F_succeeded()) << end->exitCode;
    EXPECT_EQ(before, F_path("mission.qdf")) << "the dialog opens on the command's file";
    EXPECT_EQ(offered,
              (std::vector<std::pair<std::string, std::string>>{{"mission.qdf", (m_folder / "data").string()},
                                                                {"mission.qdf", F_path("second")}}));
    // The run wrote the chosen file's shapefile beside it, and nothing beside the other file.
    const std::string shapefile = F_path("second/mission.shp");
    std::error_code error;
    EXPECT_TRUE(fs::is_regular_file(shapefile, error));
    EXPECT_GT(fs::file_size(shapefile, error), 100u);
    EXPECT_FALSE(fs::exists(F_path("mission.shp")));
    frame.P_setDocument(nullptr);
}

// The sample mission with its long-baseline ranges: the LBL channel's range dropped on a time plot
// gives one curve per seabed beacon, each labelled with its beacon ("Beacon = N LBL - Range") and
// each an edit of the project, which is marked modified. A beacon's curve removed from its legend
// stays removed when the channel loads again; shown again, it comes back with its label.
TEST_F(UserScreen, TheLblBeaconRangesAreLabelledByTheirBeaconAndEditTheProject)
{
    ASSERT_NO_FATAL_FAILURE(P_makeSampleMission({QStringLiteral("--sensors"), QStringLiteral("lbl"),
                                                 QString::fromStdString(F_path("")), QStringLiteral("2")}));
    CUserDocument document;
    CQorProjectMainFrame frame;
    P_showFrame(frame, document);
    Program_Test::P_adoptWizardProject(frame, document, F_path("mission.qdf"), QStringLiteral("lbl"));
    frame.P_updateCommands();
    ASSERT_EQ(frame.F_getSheetFrames().size(), 1u);
    auto* plot = dynamic_cast<Application_Base_View_1D::CView1D*>(frame.F_getSheetFrames()[0]->widget());
    ASSERT_NE(plot, nullptr);
    CViewVariables* variables = F_reachableVariables(frame);
    ASSERT_NE(variables, nullptr);
    ASSERT_TRUE(F_waitUntil([&] { return F_fieldItem(*variables, "LBL", "range") != nullptr; }, 60000))
        << "the analysis shows the LBL channel";
    ASSERT_TRUE(document.F_saveProject(F_path("lbl.tkprjx")));
    ASSERT_FALSE(document.F_isModified());
    Business_Graphics::C1DGraphicSheet* sheet = plot->F_getSheet();
    ASSERT_NE(sheet, nullptr);
    const std::size_t graphics = sheet->F_getGraphics().size();

    // The drop gives a graph of the ranges grouped by beacon; the data give its curves.
    const QRect free = F_freeRect(frame, *plot);
    ASSERT_TRUE(F_drag(F_itemPoint(*variables, F_fieldItem(*variables, "LBL", "range")), free.center()));
    ASSERT_TRUE(F_waitUntil([&] { return sheet->F_getGraphics().size() == graphics + 1; }, 10000))
        << frame.statusBar()->currentMessage().toStdString();
    auto* graphic = dynamic_cast<Business_Graphics::C1DGraphicMeasure*>(sheet->F_getGraphics().back().get());
    ASSERT_NE(graphic, nullptr);
    ASSERT_EQ(graphic->F_getCurveGroups().size(), 1u);
    Business_Graphics::C1DCurveGroup* group = graphic->F_getCurveGroups().front().get();
    ASSERT_TRUE(F_waitUntil(
        [&] { return group->F_getCurves().size() == 4u && plot->F_getPendingQueries().empty(); }, 60000))
        << group->F_getCurves().size() << " curves";
    auto* portlet =
        dynamic_cast<Presentation_Graphics::C1DGraphicMeasurePortlet*>(plot->F_getPortlet(graphic));
    ASSERT_NE(portlet, nullptr);
    // Each curve's legend: its label (the first line of its name), and that line as the legend's
    // width shows it, which keeps the beacon whatever it cuts.
    const auto legends = [&]
    {
        std::map<int32_t, std::string> named;
        for (const auto& [curve, serie] : portlet->F_getSerieMap())
        {
            const int32_t beacon = curve->F_getGroupingValue();
            named[beacon] = QString::fromStdString(serie->F_getName()).section('\n', 0, 0).toStdString();
            const QString shown =
                portlet->F_getPlot().F_getLegend().F_getShownName(serie).section('\n', 0, 0);
            EXPECT_TRUE(shown.startsWith(QStringLiteral("Beacon = %1 ").arg(beacon))) << shown.toStdString();
        }
        return named;
    };
    const std::map<int32_t, std::string> labelled = {{1, "Beacon = 1 LBL - Range"},
                                                     {2, "Beacon = 2 LBL - Range"},
                                                     {3, "Beacon = 3 LBL - Range"},
                                                     {4, "Beacon = 4 LBL - Range"}};
    EXPECT_EQ(legends(), labelled);
    EXPECT_TRUE(document.F_isModified()) << "each curve is an edit of the project";
    // The Variables pane back in its place, off the legends, for the picture.
    Tools_Application::CPanelWithView* pane = frame.F_getPane(E_paneView::variables);
    pane->setFloating(false);
    ASSERT_TRUE(F_waitUntil([&] { return !pane->isFloating() && F_isExposed(plot); }, 10000));
    QCoreApplication::processEvents();
    P_saveScreen(QStringLiteral("lbl-beacon-ranges.png"));

    // Beacon 2's curve removed: its legend entry clicked, then Delete.
    ASSERT_TRUE(document.F_saveProject(F_path("lbl.tkprjx")));
    // A point of the beacon's legend entry, at that share of its width: two clicks in a row on one
    // point would be a double click.
    const auto entryPoint = [&](int32_t beacon, double across = 0.5)
    {
        for (const auto& [curve, serie] : portlet->F_getSerieMap())
        {
            QRectF entry;
            if (curve->F_getGroupingValue() != beacon ||
                !portlet->F_getPlot().F_getLegend().F_getSerieRect(serie, entry))
                continue;
            int32_t left = 0, top = 0, right = 0, bottom = 0;
            portlet->P_getMargins(left, top, right, bottom);
            int32_t scrollX = 0, scrollY = 0;
            plot->P_getScrollPosition(scrollX, scrollY);
            const QPoint at(static_cast<int>(entry.left() + across * entry.width()),
                            static_cast<int>(entry.center().y()));
            const QPoint inView = at + QPoint(portlet->F_getRect().left + left - scrollX,
                                              portlet->F_getRect().top + top - scrollY);
            return plot->mapToGlobal(inView);
        }
        return QPoint(-1, -1);
    };
    const auto selectedBeacon = [&]
    {
        const Business_Graphics::C1DCurve* curve = portlet->F_getSelectedCurve();
        return curve != nullptr ? curve->F_getGroupingValue() : -1;
    };
    ASSERT_TRUE(F_onScreen(entryPoint(2)));
    ASSERT_TRUE(F_click(entryPoint(2)));
    ASSERT_TRUE(F_waitUntil([&] { return selectedBeacon() == 2; }, 10000));
    ASSERT_TRUE(F_key(QStringLiteral("Delete")));
    ASSERT_TRUE(F_waitUntil([&] { return group->F_getCurves().size() == 3u; }, 10000));
    EXPECT_EQ(group->F_getHiddenGroupingValues(), std::vector<int32_t>{2});
    EXPECT_TRUE(document.F_isModified());

    // The commands of the curve's context menu: Refresh keeps beacon 2 away; "Show hidden values",
    // then Refresh, bring it back, labelled.
    plot->P_onCommand(Application_Base_View_1D::CView1D::E_cmdRefresh);
    ASSERT_TRUE(F_waitUntil([&] { return plot->F_getPendingQueries().empty(); }, 60000));
    EXPECT_EQ(group->F_getCurves().size(), 3u) << "a removed beacon stays removed";
    ASSERT_TRUE(F_click(entryPoint(3, 0.25)));
    ASSERT_TRUE(F_waitUntil([&] { return selectedBeacon() == 3; }, 10000));
    ASSERT_TRUE(plot->F_isCommandEnabled(Application_Base_View_1D::CView1D::E_cmdShowHiddenValues));
    plot->P_onCommand(Application_Base_View_1D::CView1D::E_cmdShowHiddenValues);
    EXPECT_TRUE(group->F_getHiddenGroupingValues().empty());
    // Saved, the project is marked modified again by the curve alone, which the data bring.
    ASSERT_EQ(group->F_getCurves().size(), 3u) << "beacon 2's data went with its curve";
    ASSERT_TRUE(document.F_saveProject(F_path("lbl.tkprjx")));
    ASSERT_FALSE(document.F_isModified());
    plot->P_onCommand(Application_Base_View_1D::CView1D::E_cmdRefresh);
    ASSERT_TRUE(F_waitUntil(
        [&] { return group->F_getCurves().size() == 4u && plot->F_getPendingQueries().empty(); }, 60000));
    EXPECT_EQ(legends(), labelled);
    EXPECT_TRUE(document.F_isModified());
    P_saveScreen(QStringLiteral("lbl-beacon-ranges-shown-again.png"));
    frame.P_setDocument(nullptr);
}

// The sample mission's 30-minute recording (rest, then a figure of eight some 2 km wide with GNSS
// fixes) made a project by the wizard, as a first-time user does, on the window the program shows;
// its channels are then dragged onto the views. The Position group and the channel each give a
// track framed whole; a second kind of field dropped on a time plot that one graph fills gives a
// second graph; a refused drop shows the refusing cursor and says why in the status bar; the time
// axis of the 30-minute plot has labels.
TEST_F(UserScreen, TheSampleMissionsChannelsDropOntoTheViews)
{
    {
        QProcess maker;
        maker.start(QStringLiteral(MAKE_SAMPLE_MISSION_PROGRAM),
                    {QString::fromStdString((m_folder / "data").string()), QStringLiteral("30")});
        ASSERT_TRUE(maker.waitForFinished(120000));
        ASSERT_EQ(maker.exitCode(), 0);
    }
    CUserDocument document;
    CQorProjectMainFrame frame;
    P_showFrame(frame, document);
    Program_Test::P_adoptWizardProject(frame, document, F_path("mission.qdf"), QStringLiteral("mission"));
    frame.P_updateCommands();
    ASSERT_TRUE(F_waitUntil([&] { return frame.F_getAction("newPlanViewAction")->isEnabled(); }));
    ASSERT_EQ(frame.F_getSheetFrames().size(), 1u);
    Application_Base::CBaseSheetChildFrame* plotFrame = frame.F_getSheetFrames()[0];
    auto* plot = dynamic_cast<Application_Base_View_1D::CView1D*>(plotFrame->widget());
    ASSERT_NE(plot, nullptr);
    CViewVariables* variables = F_reachableVariables(frame);
    ASSERT_NE(variables, nullptr);
    ASSERT_TRUE(F_waitUntil(
        [&]
        {
            return F_treeItem(*variables, CViewVariables::E_kindGroup, "GPS_1", "position") != nullptr &&
                   F_treeItem(*variables, CViewVariables::E_kindLayer, "INS_NAV", "") != nullptr;
        },
        30000))
        << "the analysis shows the channels";
    const auto itemPoint = [&](QTreeWidgetItem* item) { return F_itemPoint(*variables, item); };
    // The middle of the part of a view that the pointer reaches.
    const auto inView = [&](QWidget& view)
    {
        const QRect free = F_freeRect(frame, view);
        EXPECT_GT(free.width(), 200);
        return free.center();
    };
    // Whether the cursor refused the drop where the drag rested last over the view under test.
    Tools::P_initFrameworkResources();
    const QImage refusedCursor = QPixmap(QStringLiteral(":/cursors/6021.png")).toImage();
    ASSERT_FALSE(refusedCursor.isNull());
    QWidget* watched = nullptr;
    bool refusedAtRest = false;
    QTimer cursorWatch;
    cursorWatch.setInterval(20);
    QObject::connect(&cursorWatch, &QTimer::timeout,
                     [&]
                     {
                         const QCursor* cursor = QGuiApplication::overrideCursor();
                         if (watched != nullptr && cursor != nullptr && !cursor->pixmap().isNull() &&
                             QApplication::widgetAt(QCursor::pos()) != nullptr &&
                             (QApplication::widgetAt(QCursor::pos()) == watched ||
                              watched->isAncestorOf(QApplication::widgetAt(QCursor::pos()))))
                             refusedAtRest = cursor->pixmap().toImage().convertToFormat(
                                                 refusedCursor.format()) == refusedCursor;
                     });
    cursorWatch.start();

    // A new plan view and its first track: the dropped item gives it, and it is framed whole.
    const auto dropTrack = [&](QTreeWidgetItem* item, const QString& screenshot)
    {
        frame.F_getAction("newPlanViewAction")->trigger();
        Application_Base::CBaseSheetChildFrame* planFrame = frame.F_getPlanFrames().back();
        auto* plan = dynamic_cast<Application_Base_View_Plan::CBaseViewPlan*>(planFrame->widget());
        EXPECT_TRUE(F_waitUntil([&] { return plan->isVisible() && plan->F_getSheet() != nullptr; }));
        watched = plan;
        refusedAtRest = true;
        EXPECT_TRUE(F_drag(itemPoint(item), inView(*plan)));
        EXPECT_FALSE(refusedAtRest) << "the drop was taken";
        EXPECT_TRUE(F_waitUntil([&] { return plan->F_getSheet()->F_getLayers().size() == 1u; }, 5000));
        EXPECT_TRUE(F_waitUntil(
            [&]
            {
                return plan->F_getSheet()->F_isCentreSet() && plan->F_getActiveQueries().empty() &&
                       plan->F_getObsoleteQueries().empty();
            },
            30000));
        F_waitUntil([] { return false; }, 500);
        double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
        if (plan->F_getSheet()->F_getLayers().empty() ||
            !plan->F_getGraphic(plan->F_getSheet()->F_getLayers().front().get())
                 ->F_getExtent(xmin, ymin, xmax, ymax))
        {
            ADD_FAILURE() << "no track";
            return plan;
        }
        // The wider side of the track fills the view (below the position panel and above the scale
        // bar), with a small margin; the other fits inside.
        int top = 0;
        int bottom = 0;
        plan->P_getOverlayBands(top, bottom);
        const double resolution = plan->F_getSheet()->F_getResolution();
        const double across = (xmax - xmin) / (resolution * plan->width());
        const double down = (ymax - ymin) / (resolution * (plan->height() - top - bottom));
        std::printf("[ measure ] %s: track of %.0f m x %.0f m fills %.0f %% x %.0f %% of the view\n",
                    screenshot.toStdString().c_str(), xmax - xmin, ymax - ymin, across * 100, down * 100);
        EXPECT_GT(std::max(across, down), 0.9);
        EXPECT_LE(std::max(across, down), 1.0);
        P_saveScreen(screenshot);
        return plan;
    };
    QTreeWidgetItem* gpsPosition = F_treeItem(*variables, CViewVariables::E_kindGroup, "GPS_1", "position");
    Application_Base_View_Plan::CBaseViewPlan* gpsPlan =
        dropTrack(gpsPosition, "first-use-plan-position-group.png");
    Application_Base_View_Plan::CBaseViewPlan* insPlan = dropTrack(
        F_treeItem(*variables, CViewVariables::E_kindLayer, "INS_NAV", ""), "first-use-plan-channel.png");
    ASSERT_NE(gpsPlan, nullptr);
    ASSERT_NE(insPlan, nullptr);

    // The GPS channel onto the view that shows its Position group already: refused, and said so.
    QTreeWidgetItem* gpsChannel = F_treeItem(*variables, CViewVariables::E_kindLayer, "GPS_1", "");
    ASSERT_NE(gpsChannel, nullptr);
    frame.F_getMdiArea()->setActiveSubWindow(frame.F_getPlanFrames().front());
    ASSERT_TRUE(F_waitUntil([&] { return gpsPlan->isVisible(); }));
    watched = gpsPlan;
    refusedAtRest = false;
    ASSERT_TRUE(F_drag(itemPoint(gpsChannel), inView(*gpsPlan)));
    QCoreApplication::processEvents();
    EXPECT_TRUE(refusedAtRest);
    EXPECT_EQ(frame.statusBar()->currentMessage().toStdString(), "The plan view already shows this track");
    EXPECT_EQ(gpsPlan->F_getSheet()->F_getLayers().size(), 1u);
    P_saveScreen(QStringLiteral("first-use-refused-drop.png"));

    // The time plot: a latitude fills it with one graph, a heading then goes below it.
    frame.F_getMdiArea()->setActiveSubWindow(plotFrame);
    ASSERT_TRUE(F_waitUntil([&] { return plot->isVisible(); }));
    Business_Graphics::C1DGraphicSheet* sheet = plot->F_getSheet();
    ASSERT_NE(sheet, nullptr);
    const std::size_t graphics = sheet->F_getGraphics().size();
    ASSERT_TRUE(F_drag(itemPoint(F_fieldItem(*variables, "GPS_1", "latitude")), inView(*plot)));
    ASSERT_TRUE(F_waitUntil([&] { return sheet->F_getGraphics().size() == graphics + 1; }, 5000));
    if (graphics == 0)
    {
        ASSERT_EQ(plot->F_getPortlets().size(), 1u);
        const auto& rect = plot->F_getPortlets().front()->F_getRect();
        EXPECT_GE(rect.F_height(), plot->height() - 30) << "one graph fills the view";
    }
    ASSERT_TRUE(F_drag(itemPoint(F_fieldItem(*variables, "INS_NAV", "heading")), inView(*plot)));
    ASSERT_TRUE(F_waitUntil([&] { return sheet->F_getGraphics().size() == graphics + 2; }, 5000))
        << frame.statusBar()->currentMessage().toStdString();
    F_waitUntil([&] { return plot->F_getPendingQueries().empty(); }, 30000);
    F_waitUntil([] { return false; }, 300);
    P_saveScreen(QStringLiteral("first-use-time-plot.png"));

    // The 30-minute plot at the window's own size: its time axis is labelled.
    const Business_Processing::CProcessingPeriod& period = sheet->F_getPeriod();
    std::printf("[ measure ] time plot of %.0f s, %d px wide, axis labels:", period.F_getDuration(),
                plot->width());
    for (const auto& portlet : plot->F_getPortlets())
    {
        const QStringList labels = portlet->F_getPlot().F_getHorizontalAxis().F_getShownLabels();
        for (const QString& label : labels)
            std::printf(" [%s]", label.toStdString().c_str());
        EXPECT_GE(labels.size(), 3) << portlet->F_getGraphic()->F_getTitle();
    }
    std::printf("\n");
    cursorWatch.stop();

    // The enabled Start shows in colour; the disabled Stop beside it in grey.
    QToolButton* start = nullptr;
    QToolButton* stop = nullptr;
    for (QToolButton* button : frame.F_getRibbonBar()->currentWidget()->findChildren<QToolButton*>())
        if (QAction* action = button->defaultAction(); action != nullptr && button->isVisible())
        {
            if (action->data().toInt() == 580)
                start = button;
            else if (action->data().toInt() == 581)
                stop = button;
        }
    ASSERT_TRUE(start != nullptr && stop != nullptr);
    EXPECT_TRUE(start->isEnabled());
    EXPECT_FALSE(stop->isEnabled());
    const auto colouredPixels = [](QWidget& button)
    {
        const QImage image = button.grab().toImage();
        int coloured = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).hsvSaturation() > 120 && image.pixelColor(x, y).value() > 80)
                    ++coloured;
        return coloured;
    };
    EXPECT_GT(colouredPixels(*start), 40);
    EXPECT_LT(colouredPixels(*stop), 10);

    // The IMU data's period shows as whole dates once the recording's UTC origin is known, in a new
    // project as in one opened again.
    const auto expectImuPeriodDates = [&frame]
    {
        auto* grid = frame.findChild<QTreeWidget*>(QStringLiteral("processingGrid"));
        ASSERT_NE(grid, nullptr);
        int shown = 0;
        for (QTreeWidgetItemIterator it(grid); *it != nullptr; ++it)
            if ((*it)->text(0) == QStringLiteral("Begin time") ||
                (*it)->text(0) == QStringLiteral("End time"))
            {
                ++shown;
                const QString value = (*it)->text(1);
                EXPECT_TRUE(value.startsWith(QStringLiteral("01/06/2026 10:"))) << value.toStdString();
                EXPECT_LE(grid->fontMetrics().horizontalAdvance(value) + 6, grid->columnWidth(1))
                    << value.toStdString();
            }
        EXPECT_EQ(shown, 2);
    };
    expectImuPeriodDates();

    // The dialogs a first-time user opens, as they show on the screen: the About box, the support
    // request without a mail program, the recording's properties.
    const auto showDialog = [&](const char* action, const QString& screenshot)
    {
        QString seen;
        QTimer closer;
        closer.setInterval(50);
        QObject::connect(&closer, &QTimer::timeout,
                         [&]
                         {
                             auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                             if (dialog == nullptr || !dialog->isVisible() || !seen.isEmpty())
                                 return;
                             F_waitUntil([] { return false; }, 300);
                             seen = dialog->metaObject()->className();
                             P_saveScreen(screenshot);
                             dialog->reject();
                         });
        closer.start();
        frame.F_getAction(action)->trigger();
        closer.stop();
        EXPECT_FALSE(seen.isEmpty()) << action;
        return seen;
    };
    frame.P_updateCommands();
    showDialog("aboutAction", QStringLiteral("first-use-about.png"));
    EXPECT_EQ(showDialog("contactSupportAction", QStringLiteral("first-use-contact-support.png")),
              QStringLiteral("QMessageBox"));
    variables->setCurrentItem(variables->F_findDataFileItem(
        document.F_getCormalInsProject()->F_findDataFile(F_path("mission.qdf"))));
    frame.P_updateCommands();
    showDialog("dataPropertiesAction", QStringLiteral("first-use-data-file-properties.png"));
    showDialog("waterProfileEditorAction", QStringLiteral("first-use-water-profile-editor.png"));

    // The project saved and opened again: its processing grid as a user finds it the next day.
    ASSERT_TRUE(document.F_saveProject(F_path("mission.tkprjx")));
    frame.P_setDocument(nullptr);
    CUserDocument reopened;
    frame.P_setDocument(&reopened);
    ASSERT_TRUE(reopened.F_openProject(F_path("mission.tkprjx")));
    F_waitUntil([] { return false; }, 1500);
    P_saveScreen(QStringLiteral("first-use-reopened.png"));
    expectImuPeriodDates();
    frame.P_setDocument(nullptr);

    // The data file moved away: the project opens all the same with the file said missing, its plan
    // views empty; put back, the file is read again and every plan view draws its track again.
    // The projects opened before let their files go, as a closed project does: the file is watched
    // from this opening on.
    document.DeleteContents();
    reopened.DeleteContents();
    std::filesystem::rename(F_path("mission.qdf"), F_path("mission.moved"));
    CUserDocument missing;
    frame.P_setDocument(&missing);
    ASSERT_TRUE(missing.F_openProject(F_path("mission.tkprjx")))
        << ::testing::PrintToString(missing.m_messages);
    EXPECT_NE(frame.F_getOutputPane().F_getTextControl().F_getText().find(
                  "The data file " + F_path("mission.qdf") + " is missing"),
              std::string::npos);
    EXPECT_EQ(missing.F_getCormalInsProject()->F_getImuFrequency(), 0u);
    const auto plans = [&]
    {
        std::vector<Application_Base_View_Plan::CBaseViewPlan*> views;
        for (Application_Base::CBaseSheetChildFrame* planFrame : frame.F_getPlanFrames())
            views.push_back(dynamic_cast<Application_Base_View_Plan::CBaseViewPlan*>(planFrame->widget()));
        return views;
    };
    const auto drawn = [&](Application_Base_View_Plan::CBaseViewPlan* plan)
    {
        double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
        return plan != nullptr && plan->F_getSheet() != nullptr &&
               !plan->F_getSheet()->F_getLayers().empty() &&
               plan->F_getGraphic(plan->F_getSheet()->F_getLayers().front().get()) != nullptr &&
               plan->F_getGraphic(plan->F_getSheet()->F_getLayers().front().get())
                   ->F_getExtent(xmin, ymin, xmax, ymax) &&
               xmax > xmin;
    };
    ASSERT_EQ(plans().size(), 2u);
    F_waitUntil([] { return false; }, 1000);
    for (auto* plan : plans())
        EXPECT_FALSE(drawn(plan)) << "nothing to draw while the file is missing";
    P_saveScreen(QStringLiteral("missing-data-file-at-opening.png"));
    std::filesystem::rename(F_path("mission.moved"), F_path("mission.qdf"));
    for (Application_Base::CBaseSheetChildFrame* planFrame : frame.F_getPlanFrames())
    {
        frame.F_getMdiArea()->setActiveSubWindow(planFrame);
        auto* plan = dynamic_cast<Application_Base_View_Plan::CBaseViewPlan*>(planFrame->widget());
        EXPECT_TRUE(F_waitUntil([&] { return drawn(plan); }, 30000)) << "drawn again once the file is back";
    }
    EXPECT_TRUE(
        F_waitUntil([&] { return missing.F_getCormalInsProject()->F_getImuFrequency() != 0u; }, 10000))
        << "the IMU settings read once the file is back";
    F_waitUntil([] { return false; }, 500);
    P_saveScreen(QStringLiteral("missing-data-file-back.png"));

    // Opening a damaged project (what File > Open does with the chosen file): refused, and the open project
    // stays open as it was, its views drawn.
    const std::string damaged = F_path("damaged.tkprjx");
    std::ofstream(damaged) << "<project";
    const Business_Project::CProject* open = missing.F_getProject();
    const QString title = frame.windowTitle();
    missing.m_messages.clear();
    EXPECT_FALSE(missing.F_openProject(damaged));
    F_waitUntil([] { return false; }, 500);
    ASSERT_EQ(missing.m_messages.size(), 1u);
    EXPECT_EQ(missing.m_messages[0].rfind("Failed to load the project", 0), 0u) << missing.m_messages[0];
    EXPECT_EQ(missing.F_getProject(), open);
    EXPECT_EQ(frame.windowTitle(), title);
    EXPECT_EQ(missing.F_getPathName(), F_path("mission.tkprjx"));
    ASSERT_EQ(plans().size(), 2u);
    for (auto* plan : plans())
        EXPECT_TRUE(drawn(plan));
    P_saveScreen(QStringLiteral("failed-open-keeps-the-project.png"));
    frame.P_setDocument(nullptr);
}

// Ctrl+N, Open and the window's close on a modified project ask; Cancel keeps the project and its
// edits, Save writes them (and the window goes), Discard leaves the file as it was.
TEST_F(UserScreen, AModifiedProjectAsksBeforeItGoes)
{
    const std::string projectPath = F_path("survey.tkprjx");
    {
        CUserDocument document;
        CQorProjectMainFrame frame;
        P_showFrame(frame, document);
        P_makeProject(frame, document);
        const std::string saved = F_readFile(projectPath);
        EXPECT_FALSE(frame.isWindowModified());
        EXPECT_EQ(frame.windowHandle()->title().toStdString(), "survey.tkprjx - CORMAL INS");

        // An edit: one more time view. The title says the project is modified.
        frame.P_updateCommands();
        ASSERT_TRUE(F_waitUntil([&] { return frame.F_getAction("newTimeViewAction")->isEnabled(); }));
        frame.F_getAction("newTimeViewAction")->trigger();
        ASSERT_TRUE(document.F_isModified());
        EXPECT_TRUE(frame.isWindowModified());
        EXPECT_TRUE(
            F_waitUntil([&] { return frame.windowHandle()->title() == "survey.tkprjx* - CORMAL INS"; }, 2000))
            << frame.windowHandle()->title().toStdString();
        const Business_Project::CCormalInsProject* project = document.F_getCormalInsProject();
        const std::size_t sheets = project->F_getGraphicSheets().size();

        // Cancel: the command does nothing (no wizard, no file dialog, the window stays).
        for (const QString& keys :
             {QStringLiteral("ctrl+n"), QStringLiteral("ctrl+o"), QStringLiteral("alt+F4")})
        {
            SCOPED_TRACE(keys.toStdString());
            CQuestionAnswerer answerer(QMessageBox::Cancel);
            ASSERT_TRUE(F_key(keys));
            EXPECT_TRUE(F_waitUntil([&] { return !answerer.F_questions().empty(); }, 5000));
            F_waitUntil([] { return QApplication::activeModalWidget() == nullptr; }, 3000);
            ASSERT_EQ(answerer.F_questions().size(), 1u);
            EXPECT_EQ(answerer.F_questions()[0], "Save changes to " + projectPath + "?");
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "nothing else opened";
            EXPECT_TRUE(frame.isVisible());
            EXPECT_EQ(document.F_getCormalInsProject(), project);
            EXPECT_EQ(project->F_getGraphicSheets().size(), sheets);
            EXPECT_TRUE(document.F_isModified());
            EXPECT_EQ(F_readFile(projectPath), saved);
            ASSERT_TRUE(F_waitUntil([&frame] { return frame.isActiveWindow(); }, 3000));
        }
        ASSERT_TRUE(F_waitUntil([&frame] { return frame.isActiveWindow(); }, 3000));

        // Save, by a click: the file takes the edit and the window closes.
        CQuestionAnswerer answerer(QMessageBox::Save);
        ASSERT_TRUE(F_key(QStringLiteral("ctrl+q")));
        EXPECT_TRUE(F_waitUntil([&] { return !frame.isVisible(); }, 5000));
        EXPECT_EQ(answerer.F_questions().size(), 1u);
        EXPECT_NE(F_readFile(projectPath), saved);
        EXPECT_FALSE(document.F_isModified());
        frame.P_setDocument(nullptr);
    }

    // Discard: New goes on to the wizard (closed here), Exit closes; the file stays as it was.
    CUserDocument document;
    CQorProjectMainFrame frame;
    P_showFrame(frame, document);
    ASSERT_TRUE(document.F_openProject(projectPath));
    const std::string saved = F_readFile(projectPath);
    frame.P_updateCommands();
    ASSERT_TRUE(F_waitUntil([&] { return frame.F_getAction("newTimeViewAction")->isEnabled(); }));
    frame.F_getAction("newTimeViewAction")->trigger();
    ASSERT_TRUE(document.F_isModified());
    {
        CQuestionAnswerer answerer(QMessageBox::Discard);
        bool wizardShown = false;
        QTimer closer;
        closer.setInterval(50);
        QObject::connect(&closer, &QTimer::timeout,
                         [&]
                         {
                             if (auto* wizard =
                                     dynamic_cast<CQorNewProjectWizard*>(QApplication::activeModalWidget()))
                             {
                                 wizardShown = true;
                                 wizard->reject();
                             }
                         });
        closer.start();
        ASSERT_TRUE(F_key(QStringLiteral("ctrl+n")));
        EXPECT_TRUE(F_waitUntil([&] { return wizardShown; }, 5000));
        EXPECT_EQ(answerer.F_questions().size(), 1u);
    }
    ASSERT_TRUE(F_waitUntil([&frame] { return frame.isActiveWindow(); }, 3000));
    CQuestionAnswerer answerer(QMessageBox::Discard);
    ASSERT_TRUE(F_key(QStringLiteral("ctrl+q")));
    EXPECT_TRUE(F_waitUntil([&] { return !frame.isVisible(); }, 5000));
    EXPECT_EQ(answerer.F_questions().size(), 1u);
    EXPECT_EQ(F_readFile(projectPath), saved);
    frame.P_setDocument(nullptr);
}

// Input that does not wait for its end: the dialog it opens runs an event loop of its own.
void P_play(const QStringList& arguments)
{
    QProcess::startDetached(QStringLiteral("xdotool"), arguments);
}

void P_playClick(QWidget* widget)
{
    const QPoint at = widget->mapToGlobal(widget->rect().center());
    P_play(F_at(at) << "sleep"
                    << "0.1"
                    << "click"
                    << "1");
}

QAbstractButton* F_buttonOf(QWidget* dialog, const QString& text)
{
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (button->isVisible() && button->text().remove(QLatin1Char('&')) == text)
            return button;
    return nullptr;
}

template <class T_window> T_window* F_shown()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<T_window*>(window); found != nullptr && found->isVisible())
            return found;
    return nullptr;
}

// A first-time user on the demo's raw log: the new-project wizard, its browse button and the file
// dialog, the question to convert, the decoder's dialog and its Start, the wizard's OK on what the
// decoding gave, then Start in the ribbon. The project holds the GPS of the decoded file's GPS_1
// channel, and the first Start processes.
TEST_F(UserScreen, TheWizardsFirstStartOnTheSampleRawLogProcesses)
{
    const std::string mission = (m_folder / "data" / "demo").string();
    const std::string rawLog = F_path("demo/mission.log");
    for (const QStringList& command :
         {QStringList{QStringLiteral(MAKE_SAMPLE_MISSION_PROGRAM), QString::fromStdString(mission), "2",
                      "300"},
          QStringList{QStringLiteral(MAKE_SAMPLE_RAWLOG_PROGRAM),
                      QString::fromStdString(F_path("demo/mission.qdf")), QString::fromStdString(rawLog)}})
    {
        QProcess maker;
        maker.start(command.front(), command.mid(1));
        ASSERT_TRUE(maker.waitForFinished(120000));
        ASSERT_EQ(maker.exitCode(), 0) << command.front().toStdString();
    }
    // The recording alone in its folder, as a user receives it.
    const fs::path folder = m_folder / "survey";
    fs::create_directories(folder);
    fs::copy_file(rawLog, folder / "mission.log");
    const std::string log = (folder / "mission.log").string();
    m_application->F_getSettings()->process->pelkorDecode->F_setString(PELKOR_DECODE_PROGRAM);
    m_application->F_getSettings()->process->pelkorIns->F_setString(PELKOR_INS_PROGRAM);

    CUserDocument document;
    CQorProjectMainFrame frame;
    P_showFrame(frame, document);
    bool ended = false;
    bool succeeded = false;
    QObject::connect(&document, &CQorDocument::processingEnded,
                     [&](bool result)
                     {
                         ended = true;
                         succeeded = result;
                     });
    const auto wizard = [] { return F_shown<CQorNewProjectWizard>(); };
    // The wizard's question to convert the raw log, once it shows and has the keyboard.
    const auto convertQuestion = []() -> QMessageBox*
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        return box != nullptr && box->isActiveWindow() && F_isExposed(box) ? box : nullptr;
    };
    QToolButton* start = nullptr;
    CScreenScript player(
        {
            {"the wizard", [&] { return wizard() != nullptr && wizard()->isActiveWindow(); },
             [&]
             {
                 P_saveScreen(QStringLiteral("first-job-wizard.png"));
                 // The browse button of "INS files:", the first of the wizard's "..." buttons.
                 QPushButton* browse = nullptr;
                 for (QPushButton* button : wizard()->findChildren<QPushButton*>())
                     if (button->text() == QStringLiteral("...") &&
                         (browse == nullptr ||
                          button->mapToGlobal(QPoint()).y() < browse->mapToGlobal(QPoint()).y()))
                         browse = button;
                 P_playClick(browse);
             }},
            {"the file dialog",
             []
             {
                 // Typed into once it has the keyboard: its name field has the focus.
                 auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                 auto* name = dialog != nullptr
                                  ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                                  : nullptr;
                 return dialog != nullptr && dialog->isActiveWindow() && F_isExposed(dialog) &&
                        name != nullptr && name->hasFocus();
             },
             [&] {
                 P_play({"type", "--delay", "15", QString::fromStdString(log)});
             }},
            {"the raw log's name typed",
             [&]
             {
                 auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                 auto* name = dialog != nullptr
                                  ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                                  : nullptr;
                 return name != nullptr && name->text().toStdString() == log;
             },
             [&]
             {
                 P_saveScreen(QStringLiteral("first-job-file-dialog.png"));
                 P_play({"key", "Return"});
             }},
            {"the raw log chosen",
             [&]
             {
                 return QApplication::activeModalWidget() == wizard() &&
                        wizard()->F_getInsFilesEdit().text().toStdString() == log &&
                        wizard()->F_getNameEdit().text() == QStringLiteral("mission");
             },
             [&] { P_playClick(F_buttonOf(wizard(), QStringLiteral("OK"))); }},
            {"the question to convert", [&] { return convertQuestion() != nullptr; },
             [&]
             {
                 P_saveScreen(QStringLiteral("first-job-convert-question.png"));
                 P_playClick(F_buttonOf(convertQuestion(), QStringLiteral("OK")));
             }},
            {"the decoder's dialog",
             []
             {
                 auto* dialog = qobject_cast<Application_Base_Import::CImportRizeVarcessingDlg*>(
                     QApplication::activeModalWidget());
                 return dialog != nullptr && dialog->isActiveWindow();
             },
             [&]
             {
                 P_saveScreen(QStringLiteral("first-job-decoder.png"));
                 auto* dialog = static_cast<Application_Base_Import::CImportRizeVarcessingDlg*>(
                     QApplication::activeModalWidget());
                 dialog->F_closeAtEndItem()->setChecked(true);
                 P_playClick(dialog->F_startButton());
             },
             {},
             // The question still there (the click came before the window manager had placed it): its
             // OK once more.
             [&]
             {
                 QMessageBox* box = convertQuestion();
                 if (box == nullptr)
                     return QStringList();
                 const QPoint at = F_buttonOf(box, QStringLiteral("OK"))->mapToGlobal(QPoint(10, 10));
                 return QStringList{"mousemove", QString::number(at.x()), QString::number(at.y()), "click",
                                    "1"};
             }},
            {"the decoded file in the wizard",
             [&]
             {
                 return QApplication::activeModalWidget() == wizard() &&
                        wizard()->F_getInsFilesEdit().text().endsWith(QStringLiteral(".qdf")) &&
                        !wizard()->F_getConfigurationEdit().text().isEmpty();
             },
             [&]
             {
                 P_saveScreen(QStringLiteral("first-job-wizard-decoded.png"));
                 P_playClick(F_buttonOf(wizard(), QStringLiteral("OK")));
             }},
            {"the project in the window",
             [&]
             {
                 if (wizard() != nullptr || document.F_getCormalInsProject() == nullptr)
                     return false;
                 frame.P_updateCommands();
                 for (QToolButton* button :
                      frame.F_getRibbonBar()->currentWidget()->findChildren<QToolButton*>())
                     if (button->defaultAction() != nullptr &&
                         button->defaultAction()->data().toInt() == 580 && button->isVisible() &&
                         button->isEnabled())
                         start = button;
                 return start != nullptr;
             },
             [&]
             {
                 P_saveScreen(QStringLiteral("first-job-project.png"));
                 P_playClick(start);
             }},
        },
        200000);
    player.m_closeUnexpectedMessages = true;
    player.m_expectedMessages = {"convert this file"};
    // A step that never comes ends the test all the same: what is on the screen then is kept, and
    // the modal windows close, so that the waits below return.
    player.m_onStuck = [] { P_saveScreen(QStringLiteral("first-job-stuck.png")); };
    const std::string missed = player.F_run([&] { document.P_beginNewProject(); });
    ASSERT_TRUE(missed.empty()) << "still waiting for " << missed << "; "
                                << ::testing::PrintToString(player.F_unexpectedMessages());
    ASSERT_TRUE(F_waitUntil([&] { return ended; }, 240000)) << ::testing::PrintToString(document.m_messages);
    P_saveScreen(QStringLiteral("first-job-processed.png"));
    EXPECT_TRUE(player.F_unexpectedMessages().empty())
        << ::testing::PrintToString(player.F_unexpectedMessages());
    ASSERT_TRUE(ended);
    EXPECT_TRUE(succeeded) << frame.statusBar()->currentMessage().toStdString() << " "
                           << ::testing::PrintToString(document.m_messages);
    EXPECT_EQ(frame.statusBar()->currentMessage().toStdString(), "The processing ended successfully.");

    // The log's GPS is in the project; the engine takes it from the decoded file's GPS_1 channel
    // and finds the initial position there.
    const Business_Project::CCormalInsProject* project = document.F_getCormalInsProject();
    ASSERT_NE(project, nullptr);
    std::vector<std::string> labels;
    for (const auto& sensor : project->F_getAidingSensors())
        if (dynamic_cast<const Business_Inertial::CGps*>(sensor.get()) != nullptr)
            labels.push_back(sensor->F_getLabel());
    EXPECT_EQ(labels, std::vector<std::string>{"gps1"});
    const std::string output = frame.F_getOutputPane().F_getTextControl().F_getText();
    EXPECT_NE(output.find("initial position automatically set"), std::string::npos) << output;
    EXPECT_NE(output.find("sensor GPS #1 )"), std::string::npos) << output;
    EXPECT_TRUE(fs::exists(project->F_getResultFile()->F_getPath()));
    frame.P_setDocument(nullptr);
}

// A marine project's DVL added with the ribbon's "DVL" button, its two tracks enabled as added: given
// its label, its installation and its two channels, Start processes it with both tracks.
TEST_F(UserScreen, ADvlAddedWithTheRibbonProcessesWithBothTracks)
{
    const fs::path folder = m_folder / "marine";
    const auto own = App_Test::F_makeDvlMission(MAKE_SAMPLE_MISSION_PROGRAM, folder);
    ASSERT_TRUE(own);
    std::unique_ptr<Storage_Xml::CStorageXmlException> error;
    auto project = Storage_Xml::F_importPelkorInsParameters((folder / "without-dvl.xml").string(), error);
    ASSERT_TRUE(project) << (error ? error->F_getMessage() : "");
    m_application->F_getSettings()->process->pelkorIns->F_setString(PELKOR_INS_PROGRAM);

    CUserDocument document;
    CQorProjectMainFrame frame;
    P_showFrame(frame, document);
    document.P_setProject(std::move(project));
    const std::string projectPath = (folder / "marine.tkprjx").string();
    ASSERT_TRUE(document.F_saveProject(projectPath));
    ASSERT_TRUE(document.F_openProject(projectPath)) << ::testing::PrintToString(document.m_messages);
    bool ended = false;
    bool succeeded = false;
    QObject::connect(&document, &CQorDocument::processingEnded,
                     [&](bool result)
                     {
                         ended = true;
                         succeeded = result;
                     });
    Tools_Application::CRibbonBar* ribbon = frame.F_getRibbonBar();
    const auto tabPoint = [ribbon](const QString& title)
    {
        for (int tab = 0; tab < ribbon->count(); ++tab)
            if (ribbon->tabText(tab).remove(QLatin1Char('&')) == title)
                return ribbon->tabBar()->mapToGlobal(ribbon->tabBar()->tabRect(tab).center());
        return QPoint(-1, -1);
    };
    // The shown page's button of the command.
    const auto button = [&frame, ribbon](int command) -> QToolButton*
    {
        frame.P_updateCommands();
        for (QToolButton* candidate : ribbon->currentWidget()->findChildren<QToolButton*>())
            if (candidate->defaultAction() != nullptr &&
                candidate->defaultAction()->data().toInt() == command && candidate->isVisible() &&
                candidate->isEnabled())
                return candidate;
        return nullptr;
    };
    const auto dvls = [&document]
    {
        std::vector<Business_Inertial::CDvl*> found;
        for (const auto& sensor : document.F_getCormalInsProject()->F_getAidingSensors())
            if (auto* dvl = dynamic_cast<Business_Inertial::CDvl*>(sensor.get()))
                found.push_back(dvl);
        return found;
    };
    const auto click = [](const QPoint& at)
    {
        return QStringList{
            "mousemove", QString::number(at.x()), QString::number(at.y()), "sleep", "0.1", "click", "1"};
    };
    CScreenScript script(
        {
            {"the processing parameters' page",
             [&] { return tabPoint("Processing parameters").x() >= 0; },
             {},
             [&] { return click(tabPoint("Processing parameters")); }},
            {"the DVL button",
             [&] { return button(CQorDocument::E_commandAddDvl) != nullptr; },
             {},
             [&]
             {
                 QToolButton* add = button(CQorDocument::E_commandAddDvl);
                 return click(add->mapToGlobal(add->rect().center()));
             }},
            {"the DVL added", [&] { return dvls().size() == 2; },
             [&]
             {
                 P_saveScreen(QStringLiteral("marine-dvl-added.png"));
                 Business_Project::CCormalInsProject& held = *document.F_getCormalInsProject();
                 for (Business_Inertial::CDvl* added : dvls())
                 {
                     const auto* parameters = held.F_getVornaParameters().F_getAidingSensorParameters(added);
                     EXPECT_TRUE(parameters != nullptr && parameters->F_isEnabled())
                         << "a track enabled as added";
                     EXPECT_TRUE(App_Test::F_completeAddedTrack(held, *added, *own));
                 }
                 document.F_saveProject(projectPath);
             },
             [&] { return click(tabPoint("Home")); }},
            {"Start",
             [&] { return button(580) != nullptr; },
             {},
             [&]
             {
                 QToolButton* start = button(580);
                 return click(start->mapToGlobal(start->rect().center()));
             }},
            {"the run ended", [&] { return ended; }},
        },
        240000);
    script.m_onStuck = [] { P_saveScreen(QStringLiteral("marine-dvl-stuck.png")); };
    const std::string missed = script.F_run();
    ASSERT_TRUE(missed.empty()) << "still waiting for " << missed << "; "
                                << ::testing::PrintToString(document.m_messages);
    P_saveScreen(QStringLiteral("marine-dvl-processed.png"));
    const std::string output = frame.F_getOutputPane().F_getTextControl().F_getText();
    EXPECT_TRUE(succeeded) << output << ::testing::PrintToString(document.m_messages);
    EXPECT_EQ(output.find("Duplicated sensor label"), std::string::npos) << output;
    // Both tracks weighed in the forward pass.
    for (const char* track : {"bottom-track", "water-track"})
        EXPECT_TRUE(
            std::regex_search(output, std::regex(std::string("dvl ") + track +
                                                 " '[^']*', forward pass: [0-9]+ measurements offered, "
                                                 "[1-9][0-9]* taken")))
            << track << "\n"
            << output;
    EXPECT_TRUE(fs::exists(document.F_getCormalInsProject()->F_getResultFile()->F_getPath()));
    frame.P_setDocument(nullptr);
}

// A drag with the time-synchronisation tool is an edit of the project like any other: the title
// says the project is modified, Exit asks to save it, and the project opened again keeps the offset.
TEST_F(UserScreen, ATimeSynchronisationDragIsSavedAfterExitAsks)
{
    const std::string projectPath = F_path("survey.tkprjx");
    Tools_DateTime::CDateTimeSpan offset;
    std::string fileName;
    {
        CUserDocument document;
        CQorProjectMainFrame frame;
        P_showFrame(frame, document);
        P_makeProject(frame, document);
        auto* plot = dynamic_cast<Application_Base_View_1D::CView1D*>(frame.F_getSheetFrames()[0]->widget());
        ASSERT_NE(plot, nullptr);
        Business_Project::CCormalInsProject* project = document.F_getCormalInsProject();
        Business_Processing::CQdfDataFile* file =
            project->F_findDataFile(project->F_getInsDataSource()->F_getDataFile()->F_getPath());
        ASSERT_NE(file, nullptr);
        // A curve of the recording to drag.
        ASSERT_NE(plot->F_getSheet()->F_addMeasureGraphic("counter", file, "IMU", "frameCounter", 0,
                                                          "Counter", nullptr),
                  nullptr);
        document.P_updateAllViews(0, nullptr);
        ASSERT_TRUE(F_waitUntil([&] { return !plot->F_getPortlets().empty(); }, 3000));
        fileName = file->F_getPath();
        frame.P_showFileTimeSynchronization(file, "");
        Tools_Application::CPanelWithView* pane = frame.F_getTimeSynchroPane();
        ASSERT_TRUE(F_waitUntil([&] { return pane->isVisible(); }, 3000));
        const QRect ribbon(frame.F_getRibbonBar()->mapToGlobal(QPoint(0, 0)), frame.F_getRibbonBar()->size());
        EXPECT_FALSE(pane->frameGeometry().intersects(ribbon)) << "the pane opens below the ribbon";
        frame.F_getMdiArea()->setActiveSubWindow(frame.F_getSheetFrames()[0]);
        ASSERT_TRUE(frame.F_routeCommand(Application_Base_View_1D::CView1D::E_cmdTimeSynchroTool));

        // The drag in the plot, right of the pane.
        const auto& rect = plot->F_getPortlets().front()->F_getRect();
        const QRect plotRect(plot->mapToGlobal(QPoint(0, 0)), plot->size());
        const int y = plot->mapToGlobal(QPoint(0, rect.top + rect.F_height() / 2)).y();
        const int left = std::max(plotRect.left() + plotRect.width() / 3, pane->frameGeometry().right() + 20);
        const QPoint from(left, y);
        const QPoint to(std::min(left + 150, plotRect.right() - 40), y);
        ASSERT_TRUE(F_drag(from, to));
        ASSERT_TRUE(F_waitUntil([&] { return file->F_getTimeOffset().F_getTicks() != 0; }, 5000))
            << "the drag applies its offset";
        offset = file->F_getTimeOffset();
        EXPECT_TRUE(document.F_isModified());
        EXPECT_TRUE(
            F_waitUntil([&] { return frame.windowHandle()->title() == "survey.tkprjx* - CORMAL INS"; }, 2000))
            << frame.windowHandle()->title().toStdString();
        P_saveScreen(QStringLiteral("time-synchronisation-drag-modified.png"));

        CQuestionAnswerer answerer(QMessageBox::Save);
        ASSERT_TRUE(F_key(QStringLiteral("ctrl+q")));
        EXPECT_TRUE(F_waitUntil([&] { return !frame.isVisible(); }, 5000));
        ASSERT_EQ(answerer.F_questions().size(), 1u);
        EXPECT_EQ(answerer.F_questions()[0], "Save changes to " + projectPath + "?");
        frame.P_setDocument(nullptr);
    }
    // As after a restart: the project file keeps the offset.
    CUserDocument reopened;
    ASSERT_TRUE(reopened.F_openProject(projectPath));
    const Business_Processing::CQdfDataFile* file =
        reopened.F_getCormalInsProject()->F_findDataFile(fileName);
    ASSERT_NE(file, nullptr);
    EXPECT_NEAR(file->F_getTimeOffset().F_getTicks(), offset.F_getTicks(), 1000) << "to 0.1 ms";
}

// The raw-log import opens with "Ciphered IMU data" as the log says, its groups whole on the screen
// without a scroll bar, and Cancel closes it.
TEST_F(UserScreen, TheRawLogImportFitsAndCancels)
{
    const std::string rawLog = F_path("mission.log");
    {
        QProcess writer;
        writer.start(QStringLiteral(PELKOR_FIXTURE_LOG_PROGRAM), {QString::fromStdString(rawLog)});
        ASSERT_TRUE(writer.waitForFinished(30000));
        ASSERT_EQ(writer.exitCode(), 0);
    }
    std::unique_ptr<Application_Base_Import::CImportDlg> dialog =
        Application_Base_Dialogs::F_createImportDialog(Application_Base_Dialogs::F_applicationEnvironment(),
                                                       Application_Base_Dialogs::E_importDialog::rawLog,
                                                       {rawLog}, nullptr);
    ASSERT_NE(dialog, nullptr);
    auto* decoding = dynamic_cast<Application_Base_Import::CImportRizeVarcessingDlg*>(dialog.get());
    ASSERT_NE(decoding, nullptr);
    EXPECT_FALSE(decoding->F_cipheredItem()->isChecked()) << "the fixture log is not enciphered";
    int result = -1;
    // A dialog that does not answer ends the test all the same.
    QTimer::singleShot(20000, dialog.get(), &QDialog::reject);
    QTimer::singleShot(
        0,
        [&]
        {
            ASSERT_TRUE(F_waitUntil([&] { return dialog->isActiveWindow(); }, 5000));
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            EXPECT_TRUE(screen.contains(dialog->frameGeometry())) << "the dialog is on the screen";
            std::printf("[ measure ] raw-log import dialog: %dx%d\n", dialog->width(), dialog->height());
            auto* area = dialog->findChild<QScrollArea*>();
            ASSERT_NE(area, nullptr);
            EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << "its content is whole";
            QPushButton* cancel = dialog->findChild<QPushButton*>(QStringLiteral("cancelButton"));
            ASSERT_NE(cancel, nullptr);
            EXPECT_TRUE(F_click(cancel->mapToGlobal(cancel->rect().center())));
        });
    result = dialog->exec();
    EXPECT_EQ(result, QDialog::Rejected);
}
} // namespace
