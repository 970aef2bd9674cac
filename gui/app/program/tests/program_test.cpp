// The composed program: the menus open the dialogs, the wizard converts a raw recording through the
// decoder's import dialog, and the main window shows the project's time plots, also after a run.
#include "business/data_model/data_layer.h"
#include "business/data_model/data_measure_def.h"
#include "business/data_model/data_model.h"
#include "business/project/project.h"
#include "business/project/qdf_data_file.h"
#include "business/project/qdf_data_source.h"
#include "business/sensors/gps.h"
#include "business/views/1d_curve.h"
#include "business/views/1d_graphic_measure.h"
#include "business/views/1d_graphic_sheet.h"
#include "foundation/path_list.h"
#include "foundation/process.h"
#include "gui/app/cormal_ins_application.h"
#include "gui/app/helplines.h"
#include "gui/app/program/cormal_ins_composition.h"
#include "gui/app/program/tests/program_test_support.h"
#include "gui/app/program/tests/screen_input.h"
#include "gui/app/qor_document.h"
#include "gui/app/qor_new_project_wizard.h"
#include "gui/app/qor_program_hooks.h"
#include "gui/app/qor_project_main_frame.h"
#include "gui/app/qor_settings_dlg.h"
#include "gui/app/tests/imu_file_writer.h"
#include "gui/app/view_processing/qor_view_processing.h"
#include "gui/dialogs/dialog_entry.h"
#include "gui/dialogs/export_dlg.h"
#include "gui/dialogs/import_dialogs.h"
#include "gui/dialogs/kml_export_dlg.h"
#include "gui/dialogs/tool_diff_dlg.h"
#include "gui/dialogs/water_profile_editor_dlg.h"
#include "gui/dialogs/water_profile_import_dlg.h"
#include "gui/framework/about_box.h"
#include "gui/framework/base_project_main_frame.h"
#include "gui/framework/base_qdf_data_file_psheet.h"
#include "gui/framework/base_sheet_child_frame.h"
#include "gui/framework/drag_payload.h"
#include "gui/framework/panel_frames.h"
#include "gui/framework/panel_output.h"
#include "gui/framework/property_grid_items.h"
#include "gui/framework/queries/view_async_queries.h"
#include "gui/framework/scintilla_ctrl.h"
#include "gui/views/1d_graphic_measure_portlet.h"
#include "gui/views/file_time_sync_view.h"
#include "gui/views/instant_values_view.h"
#include "gui/views/plan_layer_panel.h"
#include "gui/views/plan_view.h"
#include "gui/views/statistics_view.h"
#include "gui/views/tooltip_ctrl.h"
#include "gui/views/variables_view.h"
#include "gui/views/vertical_scale_dlg.h"
#include "gui/views/view_1d.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using namespace Application_CormalIns;

using Program_Test::CTestApplication;
using Program_Test::CTestWizard;

class CTestDocument : public CQorDocument
{
  public:
    std::vector<std::string> m_messages;
    std::vector<std::string> m_saveQuestions;
    E_saveAnswer m_saveAnswer = E_saveAnswer::discard;
    void P_showMessage(const std::string& text) override { m_messages.push_back(text); }
    bool F_askOkCancel(const std::string&) override { return true; }
    E_saveAnswer F_askSaveChanges(const std::string& text) override
    {
        m_saveQuestions.push_back(text);
        return m_saveAnswer;
    }
};

class CTestFrame : public CQorProjectMainFrame
{
  public:
    std::vector<std::string> m_warnings;

  protected:
    void P_showWarning(const std::string& text) override { m_warnings.push_back(text); }
};

bool F_saveShot(QWidget& widget, const char* name)
{
    QDir().mkpath(SCREENSHOT_DIR);
    const QImage image = widget.grab().toImage();
    return !image.isNull() && image.save(QStringLiteral(SCREENSHOT_DIR "/") + QString::fromLatin1(name));
}

class ProgramTest : public Program_Test::CProgramFixture
{
  protected:
    // A project made by the wizard on a QDF recording, adopted by the document.
    void P_makeProject(CQorProjectMainFrame& frame, CTestDocument& document)
    {
        Program_Test::P_makeWizardProject(frame, document, m_folder / "data");
    }
    // The main window shown at 1200x800 with the wizard's project.
    void P_showProject(CTestFrame& frame, CTestDocument& document)
    {
        frame.resize(1200, 800);
        frame.show();
        frame.P_setDocument(&document);
        P_makeProject(frame, document);
    }
};

// The run with the real engine, offscreen and under Xvfb (its screenshot kept as a test artefact).
class ProgramEndToEnd : public ProgramTest
{
};

// Each command of the menus opens its dialog over the main window (found among the top-level
// widgets while it runs, then closed); the project's commands wait for a project.
TEST_F(ProgramTest, MenuCommandsOpenTheirDialogs)
{
    CTestFrame frame;
    Application_CormalIns_Program::P_addDialogCommands(frame);
    CTestDocument document;
    frame.P_setDocument(&document);
    frame.show();
    EXPECT_FALSE(frame.F_getAction("exportTextAction")->isEnabled());
    EXPECT_FALSE(frame.F_getAction("differenceToolAction")->isEnabled());
    EXPECT_TRUE(frame.F_getAction("waterProfileEditorAction")->isEnabled());
    P_makeProject(frame, document);
    frame.P_updateCommands();

    // A command whose program is not installed is disabled, its tooltip naming the program; run
    // anyway (a shortcut, a script), it says so and opens nothing.
    for (const auto& [action, program] :
         {std::pair{"exportTextAction", "scribant"}, std::pair{"exportKmlAction", "earthpin"},
          std::pair{"differenceToolAction", "twinmark"}, std::pair{"launchQkvAction", "Qkv/QKV_MMI"}})
    {
        SCOPED_TRACE(action);
        EXPECT_FALSE(frame.F_getAction(action)->isEnabled());
        const std::string tip = frame.F_getAction(action)->toolTip().toStdString();
        EXPECT_NE(tip.find(std::string("\"") + program + "\" is not installed"), std::string::npos) << tip;
        EXPECT_NE(tip.find((m_folder / program).string()), std::string::npos) << tip;
    }
    bool refused = false;
    QTimer::singleShot(
        0,
        [&refused]
        {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible())
                {
                    refused = box->text().contains(QStringLiteral("\"scribant\" is not installed"));
                    box->reject();
                }
        });
    EXPECT_FALSE(Application_Base_Dialogs::F_runExportDialog(
        Application_Base_Dialogs::F_applicationEnvironment(), *document.F_getProject(),
        Application_Base_Dialogs::E_exportDialog::text,
        document.F_getProject()->F_getDataFiles()[0]->F_getPath(), {}, {}, &frame));
    EXPECT_TRUE(refused);
    // Installed, they open their dialogs.
    for (const char* program : {"scribant", "earthpin", "twinmark"})
    {
        std::ofstream((m_folder / program).string()) << "#!/bin/sh\n";
        fs::permissions(m_folder / program, fs::perms::owner_all);
    }
    frame.P_updateCommands();

    struct SCase
    {
        const char* action;
        std::function<bool(QWidget*)> isIt;
    };
    const SCase cases[] = {
        {"waterProfileEditorAction", [](QWidget* w)
         { return dynamic_cast<Application_Base_Import::CWaterProfileDefinitionEditorDlg*>(w); }},
        {"exportTextAction",
         [](QWidget* w) { return dynamic_cast<Application_Base_Export::CExportDlg*>(w); }},
        {"exportKmlAction",
         [](QWidget* w) { return dynamic_cast<Application_Base_Export::CExportKmlDlg*>(w); }},
        {"printSetupAction", [](QWidget* w) { return dynamic_cast<QPageSetupDialog*>(w); }},
        {"differenceToolAction",
         [](QWidget* w) { return dynamic_cast<Application_Base_Tool::CToolDiffDlg*>(w); }},
        // The About box fills its five fields from the build, shows its picture, and the helplines the
        // build gives (none by default: no number is made up).
        {"aboutAction",
         [](QWidget* w)
         {
             auto* about = dynamic_cast<Application_Base::CBaseAboutDlg*>(w);
             if (about == nullptr)
                 return false;
             for (int field = 0; field < 5; ++field)
                 EXPECT_FALSE(about->F_getText(field).empty()) << field;
             const auto* picture = about->findChild<QLabel*>(QStringLiteral("aboutPicture"));
             EXPECT_TRUE(picture != nullptr && !picture->pixmap().isNull());
             std::vector<std::string> given;
             for (const Application_Base::S_helpline& helpline : Application_CormalIns::F_getHelplines())
                 if (!helpline.number.empty())
                     given.push_back(helpline.region + ": " + helpline.number);
             EXPECT_EQ(about->F_getHelplineTexts(), given);
             EXPECT_EQ(about->findChild<QLabel*>(QStringLiteral("helplines")) != nullptr, !given.empty());
             return true;
         }},
        // The Data commands, with a time plot active, act on the Variables pane's selection. A file
        // to add is looked for in the project's folder.
        {"addDataFileAction",
         [this](QWidget* w)
         {
             auto* files = dynamic_cast<QFileDialog*>(w);
             if (files != nullptr)
             {
                 EXPECT_EQ(fs::path(files->directory().absolutePath().toStdString()), m_folder / "data");
             }
             return files != nullptr;
         }},
        // The file's properties show every value whole.
        {"dataPropertiesAction",
         [](QWidget* w)
         {
             auto* sheet = dynamic_cast<Application_Base::CBaseQdfDataFilePSheet*>(w);
             for (QLineEdit* value :
                  sheet != nullptr ? sheet->findChildren<QLineEdit*>() : QList<QLineEdit*>())
                 if (value->isVisible() && value->isReadOnly())
                 {
                     EXPECT_GE(value->contentsRect().width(),
                               value->fontMetrics().horizontalAdvance(value->text()))
                         << value->text().toStdString();
                 }
             return sheet != nullptr;
         }},
    };
    auto* variables =
        dynamic_cast<Application_Base_View_Variables::CViewVariables*>(frame.F_getVariablesView());
    ASSERT_NE(variables, nullptr);
    ASSERT_FALSE(frame.F_getSheetFrames().empty());
    frame.F_getMdiArea()->setActiveSubWindow(frame.F_getSheetFrames()[0]);
    frame.P_updateCommands();
    EXPECT_FALSE(frame.F_getAction("dataPropertiesAction")->isEnabled()) << "no data file selected";
    variables->setCurrentItem(variables->F_findDataFileItem(
        document.F_getCormalInsProject()->F_findDataFile(F_path("mission.qdf"))));
    ASSERT_NE(variables->currentItem(), nullptr);
    frame.P_updateCommands();
    ASSERT_NE(frame.F_getRibbonButton(35630), nullptr);
    EXPECT_TRUE(frame.F_getRibbonButton(35630)->isEnabled());
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.action);
        QAction* command = frame.F_getAction(test.action);
        ASSERT_NE(command, nullptr);
        ASSERT_TRUE(command->isEnabled());
        bool found = false;
        QElapsedTimer clock;
        clock.start();
        QTimer closer;
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout,
                         [&]
                         {
                             for (QWidget* widget : QApplication::topLevelWidgets())
                             {
                                 auto* dialog = dynamic_cast<QDialog*>(widget);
                                 if (dialog == nullptr || !dialog->isVisible())
                                     continue;
                                 // A dialog of another kind ends the run too, after 10 s at the latest.
                                 if (test.isIt(dialog))
                                     found = dialog->parentWidget() == &frame;
                                 else if (clock.elapsed() < 10000)
                                     continue;
                                 dialog->reject();
                             }
                         });
        closer.start();
        command->trigger();
        closer.stop();
        EXPECT_TRUE(found);
    }
    frame.P_setDocument(nullptr);
}

// A raw recording is decoded by the real decoder through its import dialog: the decoded QDF file and
// its configuration log take the place of the raw log, and the next OK builds the project from them.
TEST_F(ProgramTest, WizardDecodesARawLogThroughTheDecoder)
{
    const std::string rawLog = F_path("mission 1.log");
    {
        Communication_Process::CProcess writer;
        ASSERT_TRUE(writer.F_start({PELKOR_FIXTURE_LOG_PROGRAM, rawLog}, false));
        while (writer.F_isRunning())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(writer.F_getExitCode(), 0);
    }
    m_application->F_getSettings()->process->pelkorDecode->F_setString(PELKOR_DECODE_PROGRAM);

    CTestWizard wizard;
    wizard.P_setChosenInsFiles({rawLog});
    wizard.show();
    // The decoder's dialog is modal over the wizard: start it once it is up; it ends itself.
    int starts = 0;
    QTimer driver;
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout,
                     [&]
                     {
                         auto* dialog = dynamic_cast<Application_Base_Import::CImportRizeVarcessingDlg*>(
                             QApplication::activeModalWidget());
                         if (dialog != nullptr && starts == 0)
                         {
                             ++starts;
                             dialog->F_startButton()->click();
                         }
                     });
    driver.start();
    EXPECT_FALSE(wizard.F_build());
    driver.stop();
    EXPECT_EQ(starts, 1);
    ASSERT_EQ(wizard.m_questions.size(), 1u);
    EXPECT_NE(wizard.m_questions[0].find("convert this file (" + rawLog + ")"), std::string::npos)
        << wizard.m_questions[0];
    EXPECT_TRUE(wizard.m_warnings.empty()) << ::testing::PrintToString(wizard.m_warnings);

    // The field holds a path list: the decoded file's name has a blank, so it is quoted.
    std::vector<std::string> insFiles;
    ASSERT_TRUE(Tools::F_parsePathList(insFiles, wizard.F_getInsFilesEdit().text().toStdString()));
    ASSERT_EQ(insFiles.size(), 1u);
    const std::string decoded = insFiles[0];
    EXPECT_NE(decoded, rawLog);
    EXPECT_EQ(fs::path(decoded).extension(), ".qdf") << decoded;
    EXPECT_TRUE(fs::exists(decoded)) << decoded;

    EXPECT_TRUE(wizard.F_build()) << ::testing::PrintToString(wizard.m_warnings);
    EXPECT_NE(wizard.F_takeProject(), nullptr);
}

// Without the program's import dialogs the conversion is refused with a reason, never taken as done.
TEST_F(ProgramTest, WizardWithoutTheDecoderSaysSo)
{
    const std::string rawLog = F_path("raw.log");
    {
        Communication_Process::CProcess writer;
        ASSERT_TRUE(writer.F_start({PELKOR_FIXTURE_LOG_PROGRAM, rawLog}, false));
        while (writer.F_isRunning())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    F_getProgramHooks().decodeRawLogs = nullptr;
    CTestWizard wizard;
    wizard.P_setChosenInsFiles({rawLog});
    EXPECT_FALSE(wizard.F_build());
    ASSERT_EQ(wizard.m_warnings.size(), 1u);
    EXPECT_NE(wizard.m_warnings[0].find("not available"), std::string::npos);
    EXPECT_EQ(wizard.F_getInsFilesEdit().text().toStdString(), rawLog);
}

// A project made by the wizard from a decoded file alone (the sample mission's QDF, without its
// log) gets the GPS of the file's GPS_1 channel, as one from a raw log does, its lever arm to be
// given. Without a position sensor, the failed run says what to add and where, and which channel
// holds positions; the next edit ends the message in the status bar.
TEST_F(ProgramEndToEnd, AQdfProjectGetsTheGpsOfItsChannels)
{
    {
        QProcess maker;
        maker.start(QStringLiteral(MAKE_SAMPLE_MISSION_PROGRAM),
                    {QString::fromStdString((m_folder / "data").string()), "2", "300"});
        ASSERT_TRUE(maker.waitForFinished(120000));
        ASSERT_EQ(maker.exitCode(), 0);
    }
    m_application->F_getSettings()->process->pelkorIns->F_setString(PELKOR_INS_PROGRAM);
    CTestFrame frame;
    frame.show();
    CTestDocument document;
    frame.P_setDocument(&document);
    Program_Test::P_adoptWizardProject(frame, document, F_path("mission.qdf"), QStringLiteral("survey"));
    ASSERT_TRUE(Program_Test::F_waitUntil(
        [&]
        {
            for (const auto& layer : document.F_getCormalInsProject()->F_getDataModel().F_getLayers())
                if (layer->F_getName() == "GPS_1")
                    return true;
            return false;
        },
        30000));
    Business_Inertial::CGps* gps = nullptr;
    for (const auto& sensor : document.F_getCormalInsProject()->F_getAidingSensors())
        if (auto* found = dynamic_cast<Business_Inertial::CGps*>(sensor.get()))
            gps = found;
    ASSERT_NE(gps, nullptr);
    EXPECT_EQ(gps->F_getLabel(), "gps1");
    // The file does not tell where its antenna is: Start waits for the lever arm.
    EXPECT_TRUE(gps->F_getLeverArm().F_getXv1().F_isBlank());
    frame.P_updateCommands();
    frame.F_getAction("startProcessingAction")->trigger();
    EXPECT_FALSE(document.F_isProcessing());
    ASSERT_EQ(document.m_messages.size(), 1u);
    EXPECT_NE(document.m_messages[0].find("not valid"), std::string::npos) << document.m_messages[0];
    // The output pane names the sensor and says that its values are empty.
    const std::string refused = frame.F_getOutputPane().F_getTextControl().F_getText();
    for (const char* axis : {"xv1", "xv2", "xv3"})
        EXPECT_NE(refused.find(std::string("GPS 'gps1': The '") + axis +
                               "' member of the lever arm is invalid: no value is given."),
                  std::string::npos)
            << refused;
    // A DVL added from the ribbon is labelled as the GPS is.
    frame.F_getAction("addDvlAction")->trigger();
    const auto& sensors = document.F_getCormalInsProject()->F_getAidingSensors();
    ASSERT_EQ(sensors.size(), 3u);
    EXPECT_EQ(sensors[1]->F_getLabel(), "dvl1");
    EXPECT_EQ(sensors[2]->F_getLabel(), "dvl1");
    ASSERT_TRUE(document.F_removeAidingSensor(sensors[2].get()));
    ASSERT_EQ(sensors.size(), 1u);

    // Without a position sensor, the failed run says what to add.
    document.m_messages.clear();
    ASSERT_TRUE(document.F_removeAidingSensor(gps));
    frame.P_updateCommands();
    // The run started: the engine may have ended already, so its end is not asked here.
    QSignalSpy started(&document, &CQorDocument::processingStarted);
    frame.F_getAction("startProcessingAction")->trigger();
    ASSERT_EQ(started.count(), 1) << ::testing::PrintToString(document.m_messages);
    ASSERT_TRUE(document.F_waitForEnd(std::chrono::seconds(120)));
    QCoreApplication::processEvents();
    const std::string said =
        "The processing failed (exit code 2). The initial position is found automatically in the fixes of a "
        "GPS or a USBL, and the project has none: add one on the Processing parameters tab (Inertial aiding "
        "sensors), or give the initial position under Initial conditions. The channel GPS_1 of mission.qdf "
        "holds positions.";
    const std::string output = frame.F_getOutputPane().F_getTextControl().F_getText();
    EXPECT_NE(output.find("failed to automatically get the initial position"), std::string::npos) << output;
    EXPECT_NE(output.find(said), std::string::npos) << output;
    EXPECT_EQ(frame.statusBar()->currentMessage().toStdString(), said);

    // The GPS the message asks for: its edit ends the failure in the status bar.
    frame.F_getAction("addGpsAction")->trigger();
    EXPECT_EQ(frame.statusBar()->currentMessage().toStdString(), "Ready");
    frame.P_setDocument(nullptr);
}

// The project's time plot is in the main window from the opening to the closing of the project; a
// new project replaces it, and it stays through a processing run.
TEST_F(ProgramEndToEnd, MainWindowHostsTheTimePlotsOfTheProject)
{
    m_application->F_getSettings()->process->pelkorIns->F_setString(PELKOR_INS_PROGRAM);
    CTestFrame frame;
    frame.show();
    CTestDocument document;
    frame.P_setDocument(&document);
    EXPECT_TRUE(frame.F_getSheetFrames().empty());
    P_makeProject(frame, document);
    std::vector<Application_Base::CBaseSheetChildFrame*> frames = frame.F_getSheetFrames();
    ASSERT_EQ(frames.size(), 1u);
    auto* view = dynamic_cast<Application_Base_View_1D::CView1D*>(frames[0]->widget());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->F_getSheet(), document.F_getCormalInsProject()->F_getGraphicSheets().front().get());

    // Opening the saved project again makes new views on the new project.
    const std::string projectPath = F_path("survey.tkprjx");
    ASSERT_TRUE(document.F_openProject(projectPath)) << ::testing::PrintToString(document.m_messages);
    QCoreApplication::processEvents();
    frames = frame.F_getSheetFrames();
    ASSERT_EQ(frames.size(), 1u);
    view = dynamic_cast<Application_Base_View_1D::CView1D*>(frames[0]->widget());
    ASSERT_NE(view, nullptr);
    Business_Graphics::C1DGraphicSheet* sheet =
        document.F_getCormalInsProject()->F_getGraphicSheets().front().get();
    EXPECT_EQ(view->F_getSheet(), sheet);
    // A plot of the recording's frame counter, loaded on the document's loader thread.
    const Business_Processing::CQdfDataFile* recording =
        document.F_getCormalInsProject()->F_getInsDataSource()->F_getDataFile();
    ASSERT_NE(sheet->F_addMeasureGraphic("Frame counter", recording, "IMU", "frameCounter", 0,
                                         "Frame counter", nullptr),
              nullptr);
    view->P_rebuildPortlets();
    ASSERT_EQ(view->F_getPortlets().size(), 1u);
    QElapsedTimer clock;
    clock.start();
    while (!view->F_getPendingQueries().empty() && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(view->F_getPendingQueries().empty());

    // The commands follow the opened project at the next idle update, as the frame's timer makes it
    // (it may not have come yet on a loaded machine).
    frame.P_updateCommands();
    ASSERT_TRUE(frame.F_getAction("startProcessingAction")->isEnabled());
    // The run started: the engine may have ended already, so its end is not asked here.
    QSignalSpy started(&document, &CQorDocument::processingStarted);
    frame.F_getAction("startProcessingAction")->trigger();
    ASSERT_EQ(started.count(), 1) << ::testing::PrintToString(document.m_messages);
    ASSERT_TRUE(document.F_waitForEnd(std::chrono::seconds(120)));
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.F_getSheetFrames().size(), 1u);
    EXPECT_TRUE(F_saveShot(frame, "CormalIns-main-frame-time-plot.png"));
    // The panes around the plot after the run: the processing parameters, the variables with the
    // result file, the instant values and the statistics.
    frame.resize(1400, 900);
    for (Tools_Application::CPanelWithView* pane :
         {frame.F_getProcessingPane(), frame.F_getPane(E_paneView::variables),
          frame.F_getPane(E_paneView::instantValues), frame.F_getPane(E_paneView::statistics)})
    {
        ASSERT_NE(pane->F_getCurrentView(), nullptr);
        pane->show();
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(F_saveShot(frame, "CormalIns-main-frame-panes.png"));
    // A new time view: a new sheet in a frame of its own, beside the first.
    const std::size_t sheets = document.F_getCormalInsProject()->F_getGraphicSheets().size();
    ASSERT_TRUE(frame.F_getAction("newTimeViewAction")->isEnabled());
    frame.F_getAction("newTimeViewAction")->trigger();
    ASSERT_EQ(frame.F_getSheetFrames().size(), 2u);
    EXPECT_EQ(document.F_getCormalInsProject()->F_getGraphicSheets().size(), sheets + 1);
    auto* second = dynamic_cast<Application_Base_View_1D::CView1D*>(frame.F_getSheetFrames()[1]->widget());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->F_getSheet(), document.F_getCormalInsProject()->F_getGraphicSheets().back().get());
    // Closing one of two frames closes only that frame, with its sheet.
    frame.F_getSheetFrames()[1]->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(frame.F_getSheetFrames().size(), 1u);
    EXPECT_EQ(document.F_getCormalInsProject()->F_getGraphicSheets().size(), sheets);
    frame.F_getMdiArea()->setActiveSubWindow(frames[0]);
    // The print command's path: the active time plot printed on a paged device.
    const std::string printed = F_path("printed.pdf");
    {
        QPdfWriter pdf(QString::fromStdString(printed));
        EXPECT_TRUE(frame.F_printActiveView(pdf));
    }
    EXPECT_GT(fs::file_size(printed), 0u);

    // Closing the project's last time plot closes the project; the views are gone first. Its edits
    // (a time view added and closed) are offered to be saved first: Cancel keeps it all open.
    EXPECT_EQ(frame.F_getSheetFrames()[0], frames[0]);
    ASSERT_TRUE(document.F_isModified());
    document.m_saveAnswer = CQorDocument::E_saveAnswer::cancel;
    EXPECT_FALSE(frame.F_getSheetFrames()[0]->close());
    EXPECT_EQ(document.m_saveQuestions.size(), 1u);
    EXPECT_NE(document.F_getCormalInsProject(), nullptr);
    document.m_saveAnswer = CQorDocument::E_saveAnswer::discard;
    frame.F_getSheetFrames()[0]->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(document.m_saveQuestions.size(), 2u);
    EXPECT_EQ(document.F_getCormalInsProject(), nullptr);
    EXPECT_TRUE(frame.F_getSheetFrames().empty());
    frame.P_setDocument(nullptr);
}

using Application_Base_View_Variables::CViewVariables;

// The item of the variables view that shows the object.
QTreeWidgetItem* F_findVariablesItem(CViewVariables& view, const void* object)
{
    for (QTreeWidgetItemIterator it(&view); *it != nullptr; ++it)
    {
        if (CViewVariables::F_getObject(*it) == object)
            return *it;
    }
    return nullptr;
}

// Every pane of the main window shows its view of the project, the views know each other, and they
// go with the project.
TEST_F(ProgramTest, MainWindowShowsEveryPaneOfTheProject)
{
    CTestFrame frame;
    frame.show();
    CTestDocument document;
    frame.P_setDocument(&document);
    for (E_paneView pane : {E_paneView::variables, E_paneView::instantValues, E_paneView::statistics,
                            E_paneView::planManager, E_paneView::fileTimeSync})
    {
        ASSERT_NE(frame.F_getPane(pane), nullptr);
        EXPECT_EQ(frame.F_getPaneView(pane), nullptr);
    }
    EXPECT_EQ(frame.F_getPane(E_paneView::fileTimeSync), frame.F_getTimeSynchroPane());
    P_makeProject(frame, document);

    auto* processing = dynamic_cast<Application_CormalIns_View_Processing::CQorViewProcessing*>(
        frame.F_getProcessingPane()->F_getCurrentView());
    ASSERT_NE(processing, nullptr);
    EXPECT_NE(processing->F_getInsItem(), nullptr);
    auto* variables = dynamic_cast<CViewVariables*>(frame.F_getVariablesView());
    ASSERT_NE(variables, nullptr);
    const Business_Processing::CQdfDataFile* recording =
        document.F_getCormalInsProject()->F_getInsDataSource()->F_getDataFile();
    EXPECT_NE(variables->F_findDataFileItem(recording), nullptr);
    auto* instant = dynamic_cast<Application_Base_View_InstantValues::CViewInstantValues*>(
        frame.F_getPaneView(E_paneView::instantValues));
    ASSERT_NE(instant, nullptr);
    EXPECT_TRUE(instant->m_echo);
    auto* statistics = dynamic_cast<Application_Base_View_Statistics::CViewStatistics*>(
        frame.F_getPaneView(E_paneView::statistics));
    ASSERT_NE(statistics, nullptr);
    EXPECT_TRUE(statistics->m_updateStatistics);
    auto* layers = dynamic_cast<Application_Base_View_Plan::CBasePanelViewPlanMgr*>(
        frame.F_getPaneView(E_paneView::planManager));
    ASSERT_NE(layers, nullptr);
    EXPECT_NE(dynamic_cast<Application_Base_View_FileTimeSynchro::CViewFileTimeSynchro*>(
                  frame.F_getPaneView(E_paneView::fileTimeSync)),
              nullptr);
    // The diagnostic list of the queries starts hidden, and lists the loads the time plot asked for.
    ASSERT_NE(frame.F_getAsyncQueriesPane(), nullptr);
    EXPECT_TRUE(frame.F_getAsyncQueriesPane()->isHidden());
    auto* queries = dynamic_cast<Application_Base_View_AsyncQueries::CViewAsyncQueries*>(
        frame.F_getAsyncQueriesPane()->F_getCurrentView());
    ASSERT_NE(queries, nullptr);
    EXPECT_EQ(queries->columnCount(), 6);

    // The time plot, the instant values and the processing view take drops from the variables view.
    ASSERT_EQ(frame.F_getSheetFrames().size(), 1u);
    auto* plot = dynamic_cast<Application_Base_View_1D::CView1D*>(frame.F_getSheetFrames()[0]->widget());
    ASSERT_NE(plot, nullptr);
    const auto& targets = variables->F_getDropTargets();
    const auto registered = [&](QWidget* window)
    {
        return std::any_of(targets.begin(), targets.end(),
                           [window](Application_Base_View_Variables::IViewVariablesDropTarget* target)
                           { return target->F_getWnd() == window; });
    };
    EXPECT_TRUE(registered(plot));
    EXPECT_TRUE(registered(instant));
    EXPECT_TRUE(registered(processing));

    // A new plan view: a plan sheet in a frame of its own, its layers in the plan manager, a drop
    // target of the variables view too. Its OpenGL window is not drawn without a display.
    if (QGuiApplication::platformName() == QStringLiteral("offscreen"))
        frame.hide();
    EXPECT_TRUE(frame.F_getPlanFrames().empty());
    QAction* newPlan = frame.F_getAction("newPlanViewAction");
    ASSERT_NE(newPlan, nullptr);
    frame.P_updateCommands();
    ASSERT_TRUE(newPlan->isEnabled());
    newPlan->trigger();
    ASSERT_EQ(frame.F_getPlanFrames().size(), 1u);
    auto* plan =
        dynamic_cast<Application_Base_View_Plan::CBaseViewPlan*>(frame.F_getPlanFrames()[0]->widget());
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->F_getSheet(), document.F_getCormalInsProject()->F_getPlanSheets().front().get());
    EXPECT_TRUE(registered(plan));
    frame.F_getMdiArea()->setActiveSubWindow(frame.F_getPlanFrames()[0]);
    QCoreApplication::processEvents();
    EXPECT_EQ(layers->F_getCurrentView(), plan);

    // The Data menu reaches the variables view's commands on its data file.
    frame.F_getMdiArea()->setActiveSubWindow(frame.F_getSheetFrames()[0]);
    variables->setCurrentItem(variables->F_findDataFileItem(recording));
    frame.P_updateCommands();
    EXPECT_TRUE(frame.F_getAction("addDataFileAction")->isEnabled());
    EXPECT_TRUE(frame.F_getAction("refreshContentsAction")->isEnabled());

    // A pane closed by the user comes back through its toggle.
    Tools_Application::CPanelWithView* statisticsPane = frame.F_getPane(E_paneView::statistics);
    statisticsPane->close();
    EXPECT_TRUE(statisticsPane->isHidden());
    frame.F_getAction("statisticsPanelAction")->trigger();
    EXPECT_FALSE(statisticsPane->isHidden());

    // Another project: new views, the old ones gone with their project.
    const QPointer<QWidget> oldVariables = variables;
    const QPointer<QWidget> oldPlan = plan;
    ASSERT_TRUE(document.F_openProject(F_path("survey.tkprjx")))
        << ::testing::PrintToString(document.m_messages);
    QCoreApplication::processEvents();
    EXPECT_NE(frame.F_getVariablesView(), nullptr);
    EXPECT_TRUE(oldVariables.isNull());
    EXPECT_TRUE(oldPlan.isNull());
    frame.P_setDocument(nullptr);
}

// A field dragged from the variables view onto the time plot becomes a curve of its sheet.
TEST_F(ProgramTest, FieldDroppedFromTheVariablesOnATimePlotAddsACurve)
{
    CTestFrame frame;
    CTestDocument document;
    P_showProject(frame, document);
    auto* variables = dynamic_cast<CViewVariables*>(frame.F_getVariablesView());
    ASSERT_NE(variables, nullptr);
    ASSERT_EQ(frame.F_getSheetFrames().size(), 1u);
    auto* plot = dynamic_cast<Application_Base_View_1D::CView1D*>(frame.F_getSheetFrames()[0]->widget());
    ASSERT_NE(plot, nullptr);
    QCoreApplication::processEvents();

    const Business_Processing::CQdfDataFile* recording =
        document.F_getCormalInsProject()->F_getInsDataSource()->F_getDataFile();
    const Business_DataModel::CDataLayer* imu = nullptr;
    const Business_DataModel::CDataMeasureDef* counter = nullptr;
    for (QTreeWidgetItemIterator it(variables); *it != nullptr; ++it)
    {
        if (CViewVariables::F_getKind(*it) != CViewVariables::E_kindMeasure)
            continue;
        const auto* measure =
            static_cast<const Business_DataModel::CDataMeasureDef*>(CViewVariables::F_getObject(*it));
        if (measure->F_getPacketFieldName() == "frameCounter")
        {
            counter = measure;
            imu = measure->F_getLayer();
        }
    }
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(imu, nullptr);
    EXPECT_EQ(imu->F_getDataFile(), recording);
    Business_Graphics::C1DGraphicSheet* sheet = plot->F_getSheet();
    ASSERT_NE(sheet, nullptr);
    const std::size_t graphics = sheet->F_getGraphics().size();

    QTreeWidgetItem* item = F_findVariablesItem(*variables, counter);
    ASSERT_NE(item, nullptr);
    // What the platform's drag hands to the plot's window (the screen tests drag with the mouse).
    Tools_Application::CObjectMimeData data(counter, item->text(0),
                                            [variables](const Business::CBusinessObject* object)
                                            { return variables->F_holdsObject(object); });
    const QPoint local = plot->rect().center();
    QDragEnterEvent enter(local, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(plot, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(local), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(plot, &drop);
    EXPECT_TRUE(drop.isAccepted());
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet->F_getGraphics().size(), graphics + 1);
    EXPECT_EQ(plot->F_getPortlets().size(), graphics + 1);
    frame.P_setDocument(nullptr);
}

// Runs the action while a timer answers the first shown modal dialog of type T; true when one came.
template <class T>
bool F_answerDialog(const std::function<void()>& action, const std::function<void(T&)>& answer)
{
    bool shown = false;
    QTimer answerer;
    answerer.setInterval(20);
    QObject::connect(&answerer, &QTimer::timeout,
                     [&]
                     {
                         auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget());
                         if (dialog == nullptr || shown)
                             return;
                         shown = true;
                         answer(*dialog);
                     });
    answerer.start();
    action();
    answerer.stop();
    return shown;
}

// The dialog's button of that text (ampersands aside).
QPushButton* F_button(QWidget& dialog, const QString& text)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text().remove(QLatin1Char('&')) == text)
            return button;
    return nullptr;
}

// What the program wires to an open time plot: the vertical-scale command opens its dialog, the
// ribbon's colour buttons show and set the selected curve's colours, the echo toggle and an edit in
// the settings dialog reach the open plot and plan view.
TEST_F(ProgramTest, TimePlotCommandsReachTheirDialogsTheRibbonAndTheSettings)
{
    using Application_Base_View_1D::CView1D;
    CTestFrame frame;
    CTestDocument document;
    P_showProject(frame, document);
    ASSERT_EQ(frame.F_getSheetFrames().size(), 1u);
    Application_Base::CBaseSheetChildFrame* plotFrame = frame.F_getSheetFrames()[0];
    auto* plot = dynamic_cast<CView1D*>(plotFrame->widget());
    ASSERT_NE(plot, nullptr);
    const Business_Processing::CQdfDataFile* recording =
        document.F_getCormalInsProject()->F_getInsDataSource()->F_getDataFile();
    Business_Graphics::C1DGraphicMeasure* graphic = plot->F_getSheet()->F_addMeasureGraphic(
        "Frame counter", recording, "IMU", "frameCounter", 0, "Frame counter", nullptr);
    ASSERT_NE(graphic, nullptr);
    plot->P_rebuildPortlets();
    QElapsedTimer clock;
    clock.start();
    while (!plot->F_getPendingQueries().empty() && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    frame.F_getMdiArea()->setActiveSubWindow(plotFrame);
    QCoreApplication::processEvents();

    // The legend shown, a click on its entry selects the curve.
    ASSERT_TRUE(frame.F_routeCommand(CView1D::E_cmdLegendRight));
    QCoreApplication::processEvents();
    auto* measure =
        dynamic_cast<Presentation_Graphics::C1DGraphicMeasurePortlet*>(plot->F_getPortlet(graphic));
    ASSERT_NE(measure, nullptr);
    Business_Graphics::C1DCurve* curve = graphic->F_getCurves().front();
    const QRect entry = plot->F_getToolTip()->F_getToolRect(measure->F_getSerieMap().at(curve));
    ASSERT_FALSE(entry.isEmpty());
    QTest::mouseClick(plot, Qt::LeftButton, Qt::NoModifier, entry.center());
    ASSERT_EQ(measure->F_getSelectedCurve(), curve);

    // "Vertical scale" opens its dialog on the graphic; OK fixes the range typed in.
    frame.P_updateCommands();
    EXPECT_TRUE(F_answerDialog<Application_Base_View_1D::CVerticalScaleDlg>(
        [&] { EXPECT_TRUE(frame.F_routeCommand(CView1D::E_cmdVerticalScale)); },
        [](Application_Base_View_1D::CVerticalScaleDlg& dialog)
        {
            dialog.F_getMinimumEdit().setText(QStringLiteral("-5"));
            dialog.F_getMaximumEdit().setText(QStringLiteral("250"));
            QTest::mouseClick(F_button(dialog, QStringLiteral("OK")), Qt::LeftButton);
        }));
    EXPECT_EQ(graphic->F_getVerticalMinimum(), -5.0);
    EXPECT_EQ(graphic->F_getVerticalMaximum(), 250.0);

    // The colour buttons show the colours the curve is drawn with; a colour picked from a button's
    // table becomes the curve's, drawn as picked (the table's "Red" is 0xFF1418).
    const QList<Application_Base::CRibbonColorButton*> buttons =
        frame.F_getRibbonBar()->findChildren<Application_Base::CRibbonColorButton*>();
    const auto colourButton = [&](int command) -> Application_Base::CRibbonColorButton*
    {
        for (Application_Base::CRibbonColorButton* button : buttons)
            if (button->F_getCommand() == command)
                return button;
        return nullptr;
    };
    const auto drawnLine = [&]
    {
        const Tools_Plot2D::CPlot2DSerieCurve* serie = measure->F_getSerieMap().at(curve);
        return serie->F_getPen() != nullptr ? serie->F_getPen()->F_getColor() & 0xFFFFFFu : 0u;
    };
    ASSERT_NE(colourButton(CView1D::E_cmdLineColour), nullptr);
    EXPECT_EQ(colourButton(CView1D::E_cmdLineColour)->F_getColor(), drawnLine());
    // The curves keep red in the low byte; the plot draws it as red.
    const auto asDrawn = [](uint32_t colour)
    { return ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu); };
    const std::pair<int, std::function<uint32_t()>> commands[] = {
        {CView1D::E_cmdLineColour, [&] { return asDrawn(curve->F_getPen().F_getColour()); }},
        {CView1D::E_cmdMarkerLineColour, [&] { return asDrawn(curve->F_getMarker().F_getLineColour()); }},
        {CView1D::E_cmdMarkerFillColour, [&] { return asDrawn(curve->F_getMarker().F_getFillColour()); }},
    };
    for (const auto& [command, colour] : commands)
    {
        SCOPED_TRACE(command);
        Application_Base::CRibbonColorButton* button = colourButton(command);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->F_getColor(), colour() & 0xFFFFFFu) << "the button shows the curve's colour";
        button->menu()->popup(button->mapToGlobal(QPoint(0, button->height())));
        QToolButton* red = nullptr;
        for (QToolButton* box : button->menu()->findChildren<QToolButton*>())
            if (box->toolTip() == QStringLiteral("Red"))
                red = box;
        ASSERT_NE(red, nullptr);
        QTest::mouseClick(red, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(colour() & 0xFFFFFFu, 0xFF1418u);
        EXPECT_FALSE(button->menu()->isVisible());
    }
    EXPECT_EQ(drawnLine(), 0xFF1418u);

    // The ribbon's "Echo instant values" toggles the echo of the open plot's graphics (the plot
    // active again after the colour tables' popups).
    frame.activateWindow();
    frame.F_getMdiArea()->setActiveSubWindow(plotFrame);
    QCoreApplication::processEvents();
    ASSERT_EQ(frame.F_getActiveChildFrame(), plotFrame);
    const auto& echoSetting = *m_application->F_getSettings()->view1D->echo->visible;
    const bool echo = echoSetting.F_getBool();
    EXPECT_EQ(measure->F_isEchoVisible(), echo);
    QToolButton* echoButton =
        frame.F_getRibbonButton(Application_Base::CBaseDocument::E_commandEchoInstantValues);
    ASSERT_NE(echoButton, nullptr);
    frame.P_updateCommands();
    ASSERT_TRUE(echoButton->isEnabled());
    EXPECT_EQ(echoButton->isChecked(), echo);
    echoButton->defaultAction()->trigger();
    EXPECT_EQ(echoSetting.F_getBool(), !echo);
    EXPECT_EQ(measure->F_isEchoVisible(), !echo);
    EXPECT_EQ(plot->F_getSettings().echoVisible, !echo);
    EXPECT_EQ(echoButton->isChecked(), !echo);

    // Edits in the settings dialog reach the open views: the plot's chronograms, the plan view's
    // background.
    if (QGuiApplication::platformName() == QStringLiteral("offscreen"))
        frame.hide();
    frame.P_updateCommands();
    frame.F_getAction("newPlanViewAction")->trigger();
    ASSERT_EQ(frame.F_getPlanFrames().size(), 1u);
    auto* plan =
        dynamic_cast<Application_Base_View_Plan::CBaseViewPlan*>(frame.F_getPlanFrames()[0]->widget());
    ASSERT_NE(plan, nullptr);
    EXPECT_NE(plot->F_getSettings().chronogramWidth, 3.0f);
    EXPECT_TRUE(F_answerDialog<Application_CormalIns_Settings::CQorSettingsDlg>(
        [&] { frame.F_getAction("settingsAction")->trigger(); },
        [](Application_CormalIns_Settings::CQorSettingsDlg& dialog)
        {
            std::vector<std::string> messages;
            dialog.m_messageSink = [&messages](const std::string& text) { messages.push_back(text); };
            dialog.F_findRow("Time view/Chronogram/Width")->text = "3";
            dialog.F_findRow("Plan view/Background color")->rgb = 0x102030;
            // No default commands file beside this test's program: none is named.
            dialog.F_findRow(Application_CormalIns_Settings::CQorSettingsDlg::c_commandsFile)->text.clear();
            QTest::mouseClick(F_button(dialog, QStringLiteral("OK")), Qt::LeftButton);
            EXPECT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
            std::function<void(const Application_Base_Settings::CBaseSettingsDlg::S_row&, const std::string&)>
                rejected = [&](const Application_Base_Settings::CBaseSettingsDlg::S_row& row,
                               const std::string& path)
            {
                EXPECT_FALSE(row.rejected) << path + row.caption << ": \"" << row.text << "\"";
                for (const auto& child : row.children)
                    rejected(*child, path + row.caption + "/");
            };
            for (const char* top : {"General", "Time view", "Plan view", "Value display"})
                if (const auto* row = dialog.F_findRow(top))
                    rejected(*row, "");
            if (dialog.isVisible())
                dialog.reject();
        }));
    EXPECT_EQ(plot->F_getSettings().chronogramWidth, 3.0f);
    EXPECT_EQ(plan->F_getWindow().F_getClearColour(), 0x302010u) << "red in the low byte";
    frame.P_setDocument(nullptr);
}

// Files dropped on the window: an SBF file is offered as a GNSS base station's data file (refused
// while the GNSS processing is off); a project file opens.
TEST_F(ProgramTest, TimePlotsSynchroniseTheFileOfTheTimeSynchronisationPane)
{
    CTestFrame frame;
    frame.show();
    CTestDocument document;
    frame.P_setDocument(&document);
    P_makeProject(frame, document);
    ASSERT_FALSE(frame.F_getSheetFrames().empty());
    auto* plot = dynamic_cast<Application_Base_View_1D::CView1D*>(frame.F_getSheetFrames()[0]->widget());
    ASSERT_NE(plot, nullptr);
    ASSERT_TRUE(plot->m_timeSynchroTarget);
    ASSERT_TRUE(plot->m_showTimeSynchroOffset);

    // No file while the pane is hidden; the pane's file once it shows one.
    const Business_Processing::CQdfDataFile* target = nullptr;
    std::string channel;
    EXPECT_FALSE(plot->m_timeSynchroTarget(target, channel));
    const Business_Processing::CQdfDataFile* source =
        document.F_getCormalInsProject()->F_getInsDataSource()->F_getDataFile();
    ASSERT_NE(source, nullptr);
    Business_Processing::CQdfDataFile* recording =
        document.F_getCormalInsProject()->F_findDataFile(source->F_getPath());
    ASSERT_NE(recording, nullptr);
    frame.P_showFileTimeSynchronization(recording, "IMU");
    QCoreApplication::processEvents();
    ASSERT_TRUE(plot->m_timeSynchroTarget(target, channel));
    EXPECT_EQ(target, recording);
    EXPECT_EQ(channel, "IMU");
    plot->m_showTimeSynchroOffset(Tools_DateTime::CDateTimeSpan(Tools_DateTime::c_ticksPerSecond * 5 / 2));
}

TEST_F(ProgramTest, DroppedFilesGoWhereTheirKindSays)
{
    CTestFrame frame;
    CTestDocument document;
    frame.P_setDocument(&document);
    P_makeProject(frame, document);
    // Three SBF block heads of 8 bytes.
    const std::string sbf = F_path("base.sbf");
    {
        std::ofstream file(sbf, std::ios::binary);
        for (int block = 0; block < 3; ++block)
            file.write("$@\x01\x02\x03\x04\x08\x00", 8);
    }
    const auto& gnss = document.F_getCormalInsProject()->F_getGnssParameters();
    document.m_messages.clear();
    frame.P_openDroppedFiles({sbf});
    EXPECT_EQ(document.m_messages,
              std::vector<std::string>{
                  "This operation can only be performed if the GNSS processing parameters are enabled."});
    EXPECT_TRUE(gnss.F_getBaseStations().empty());
    document.F_getCormalInsProject()->F_getGnssParameters().P_setEnabled(true);
    frame.P_openDroppedFiles({sbf});
    ASSERT_EQ(gnss.F_getBaseStations().size(), 1u);
    EXPECT_EQ(gnss.F_getBaseStationDataFile(gnss.F_getBaseStations().front().get()), sbf);

    ASSERT_TRUE(document.F_save());
    document.P_setProject(nullptr);
    ASSERT_EQ(document.F_getProject(), nullptr);
    frame.P_openDroppedFiles({sbf, F_path("survey.tkprjx")});
    ASSERT_NE(document.F_getProject(), nullptr);
    EXPECT_EQ(document.F_getPathName(), F_path("survey.tkprjx"));
    frame.P_setDocument(nullptr);
}

// A water-profile text file added to the project goes through the program's water-profile import
// dialog; closing the dialog adds nothing.
TEST_F(ProgramTest, WaterProfileTextGoesThroughItsImportDialog)
{
    class CProgramDocument : public Application_CormalIns_Program::CCormalInsDocument
    {
      public:
        void P_showMessage(const std::string&) override {}
        bool F_askOkCancel(const std::string&) override { return true; }
    };
    CTestFrame frame;
    CProgramDocument document;
    frame.P_setDocument(&document);
    {
        const std::string recording = F_path("mission.qdf");
        {
            App_Test::CImuFileWriter writer(recording);
            ASSERT_TRUE(writer.F_writeRun(0, 200.0, 2000, 20, 1));
        }
        CTestWizard wizard(&frame);
        wizard.P_setChosenInsFiles({recording});
        ASSERT_TRUE(wizard.F_build());
        ASSERT_TRUE(document.F_adoptNewProject(wizard.F_takeProject(), wizard.F_getProjectFilePath()));
    }
    const std::string profile = F_path("profile.csv");
    std::ofstream(profile) << "depth;velocity\n0;1500\n";
    bool shown = false;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout,
                     [&]
                     {
                         for (QWidget* widget : QApplication::topLevelWidgets())
                         {
                             if (auto* dialog =
                                     dynamic_cast<Application_Base_Import::CImportWaterProfileDlg*>(widget);
                                 dialog != nullptr && dialog->isVisible())
                             {
                                 shown = true;
                                 dialog->reject();
                             }
                         }
                     });
    closer.start();
    EXPECT_FALSE(document.F_addWaterProfileDefinition(profile));
    closer.stop();
    EXPECT_TRUE(shown);
    frame.P_setDocument(nullptr);
}

// A document that goes before the window takes its views with it: the window stays usable.
TEST_F(ProgramTest, DocumentGoneBeforeTheWindowTakesItsViews)
{
    CTestFrame frame;
    frame.show();
    {
        CTestDocument document;
        frame.P_setDocument(&document);
        P_makeProject(frame, document);
        ASSERT_EQ(frame.F_getSheetFrames().size(), 1u);
    }
    EXPECT_TRUE(frame.F_getSheetFrames().empty());
    EXPECT_EQ(frame.F_getDocument(), nullptr);
    QCoreApplication::processEvents();
}

// Closing the last time plot would close the project under the running engine: refused.
TEST_F(ProgramTest, LastTimePlotStaysOpenDuringARun)
{
    CTestFrame frame;
    frame.show();
    CTestDocument document;
    frame.P_setDocument(&document);
    P_makeProject(frame, document);
    ASSERT_EQ(frame.F_getSheetFrames().size(), 1u);
    m_application->F_getSettings()->process->pelkorIns->F_setString(PELKOR_INS_STUB_PROGRAM);
    ::setenv("PELKOR_STUB_PASS_MS", "60000", 1);
    const bool started = document.F_startEngine();
    ::unsetenv("PELKOR_STUB_PASS_MS");
    ASSERT_TRUE(started) << ::testing::PrintToString(document.m_messages);
    frame.F_getSheetFrames()[0]->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.F_getSheetFrames().size(), 1u);
    EXPECT_NE(document.F_getCormalInsProject(), nullptr);
    EXPECT_EQ(frame.m_warnings,
              std::vector<std::string>{"You must stop the processing before doing this operation"});
    document.P_stopProcessing();
    ASSERT_TRUE(document.F_waitForEnd(std::chrono::seconds(30)));
    frame.P_setDocument(nullptr);
}
} // namespace
