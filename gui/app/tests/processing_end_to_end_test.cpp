// The whole path a user takes: the wizard makes a project on a recording, the project is saved,
// opened again and processed by the real engine, with screenshots of the wizard and of the window
// after the run.
#include "gui/app/cormal_ins_application.h"
#include "gui/app/qor_document.h"
#include "gui/app/qor_new_project_wizard.h"
#include "gui/app/qor_project_main_frame.h"
#include "gui/app/tests/imu_file_writer.h"
#include "gui/framework/panel_output.h"
#include "gui/framework/property_grid_items.h"
#include "gui/framework/scintilla_ctrl.h"
#include "platform/tests/support/temporary_folder.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <filesystem>

namespace
{
namespace fs = std::filesystem;
using namespace Application_CormalIns;

// Drops messages instead of showing them, so that no dialog waits for a user in an unattended run.
class CTestApplication : public CCormalInsApplication
{
  public:
    using CCormalInsApplication::CCormalInsApplication;

  protected:
    void P_showMessage(E_messageKind, const std::string&) override {}
};

// Stands in for the user's side of a document: it keeps the messages, which failing assertions
// print, and answers every confirmation with OK.
class CTestDocument : public CQorDocument
{
  public:
    std::vector<std::string> m_messages;
    void P_showMessage(const std::string& text) override { m_messages.push_back(text); }
    bool F_askOkCancel(const std::string&) override { return true; }
};

bool F_saveShot(QWidget& widget, const char* name)
{
    // The folder is made first because saving an image does not create missing folders.
    QDir().mkpath(SCREENSHOT_DIR);
    const QImage image = widget.grab().toImage();
    return !image.isNull() && image.save(QStringLiteral(SCREENSHOT_DIR "/") + QString::fromLatin1(name));
}

TEST(ProcessingEndToEnd, WizardProjectSavedReopenedAndProcessed)
{
    // Declared before everything that uses the folder, so it is destroyed last, after the frame,
    // the documents and the application.
    const Test_Support::CTemporaryFolder temporary("gui_app_e2e");
    const fs::path folder = temporary.F_folder();
    fs::create_directories(folder / "data");
    int argc = 1;
    char name[] = "gui_app_tests";
    char* argv[] = {name, nullptr};
    {
        CTestApplication application(argc, argv);
        // Program folder and settings path are set before InitInstance so that the start-up works
        // with the temporary folder and not with a user's own settings.
        application.P_setProgramFolder(folder.string());
        application.P_setSettingsPath((folder / "CormalIns.conf.xml").string());
        ASSERT_TRUE(application.InitInstance());
        application.F_getSettings()->process->pelkorIns->F_setString(PELKOR_INS_PROGRAM);
        const std::string recording = (folder / "data" / "mission.qdf").string();
        {
            // Writes 2000 records at 200 Hz, the last at 9.995 s. The block ends the writer, and
            // so closes the recording, before the wizard is given its path.
            App_Test::CImuFileWriter writer(recording);
            ASSERT_TRUE(writer.F_writeRun(0, 200.0, 2000, 20, 1));
        }

        CQorProjectMainFrame frame;
        frame.show();
        {
            CTestDocument created;
            frame.P_setDocument(&created);
            CQorNewProjectWizard wizard(&frame);
            wizard.P_setChosenInsFiles({recording});
            wizard.F_getNameEdit().setText(QStringLiteral("survey"));
            wizard.show();
            // Lets the wizard handle its pending show and layout events before it is grabbed.
            QCoreApplication::processEvents();
            EXPECT_TRUE(F_saveShot(wizard, "CormalIns-new-project-wizard.png"));
            ASSERT_TRUE(wizard.F_build());
            // The two arguments are evaluated in no fixed order, so the wizard must be able to
            // give the path whether or not its project has already been taken.
            ASSERT_TRUE(created.F_adoptNewProject(wizard.F_takeProject(), wizard.F_getProjectFilePath()));
            // The frame outlives this document, so it is detached before the block destroys the
            // document.
            frame.P_setDocument(nullptr);
        }
        // The file takes the name typed in the wizard and lies beside the recording. It must exist
        // right after the adoption, as the test makes no separate call to save it.
        const std::string projectPath = (folder / "data" / "survey.tkprjx").string();
        ASSERT_TRUE(fs::exists(projectPath));

        // A fresh document reads the project back from disk, so nothing held in memory by the
        // first one can hide a loss in the saved file.
        CTestDocument document;
        frame.P_setDocument(&document);
        ASSERT_TRUE(document.F_openProject(projectPath)) << ::testing::PrintToString(document.m_messages);
        // The [*] is Qt's placeholder for the modified mark, which windowTitle returns as it was
        // set. Opening a project must not count as a change.
        EXPECT_EQ(frame.windowTitle(), "survey.tkprjx[*] - CORMAL INS");
        EXPECT_FALSE(frame.isWindowModified());
        // The result is expected in the project's folder, named after the project with "-replay"
        // added.
        const std::string result = (folder / "data" / "survey-replay.qdf").string();
        ASSERT_NE(document.F_getCormalInsProject()->F_getResultFile(), nullptr);
        EXPECT_EQ(document.F_getCormalInsProject()->F_getResultFile()->F_getPath(), result);

        // The run started. The commands follow it: Stop and not Start while it goes, Start again once
        // it has ended, as it may have already on a loaded machine (the document said so then).
        QSignalSpy started(&document, &CQorDocument::processingStarted);
        QSignalSpy ended(&document, &CQorDocument::processingEnded);
        // Both spies are connected before the trigger, because the start signal must already have
        // been counted when the trigger returns.
        frame.F_getAction("startProcessingAction")->trigger();
        ASSERT_EQ(started.count(), 1) << ::testing::PrintToString(document.m_messages)
                                      << frame.F_getOutputPane().F_getTextControl().F_getText();
        // Read once, so that the two checks below expect opposite states of the same moment.
        const bool going = ended.count() == 0;
        EXPECT_EQ(frame.F_getAction("startProcessingAction")->isEnabled(), !going);
        EXPECT_EQ(frame.F_getAction("stopProcessingAction")->isEnabled(), going);
        ASSERT_TRUE(document.F_waitForEnd(std::chrono::seconds(120)));
        // Updates of the window still queued when the wait ends are handled here, before the
        // screenshot and the checks of the output.
        QCoreApplication::processEvents();
        EXPECT_TRUE(F_saveShot(frame, "CormalIns-main-frame-after-run.png"));

        // The end is reported either way; a successful run leaves its result in the project.
        const std::string output = frame.F_getOutputPane().F_getTextControl().F_getText();
        if (document.F_getLastRunEnd().F_succeeded())
        {
            EXPECT_NE(output.find("INFO:    The processing ended successfully."), std::string::npos)
                << output;
            EXPECT_TRUE(fs::exists(result));
        }
        else
        {
            // Only the start of the line is matched, so the test accepts different reasons for a
            // failed run as long as one is reported.
            EXPECT_NE(output.find("ERROR:   The processing"), std::string::npos) << output;
        }
        EXPECT_TRUE(frame.F_getAction("startProcessingAction")->isEnabled());
        // The document is declared after the frame and so destroyed before it; the frame must let
        // go of it first.
        frame.P_setDocument(nullptr);
        application.ExitInstance();
    }
}
} // namespace
