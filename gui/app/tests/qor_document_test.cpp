// The project document's saving and its processing runs, with the real engine as a child.
#include "business/project/qdf_data_source.h"
#include "business/project/spatial_reference.h"
#include "business/sensors/dvl.h"
#include "gui/app/cormal_ins_application.h"
#include "gui/app/qor_document.h"
#include "gui/app/qor_new_from_xml_parameters_file_dlg.h"
#include "gui/app/qor_project_main_frame.h"
#include "gui/app/qor_qkv_report_import_dlg.h"
#include "gui/app/tests/dvl_mission.h"
#include "gui/app/tests/imu_file_writer.h"
#include "gui/framework/panel_output.h"
#include "gui/framework/scintilla_ctrl.h"
#include "platform/tests/support/temporary_folder.h"
#include "storage_xml/job/pelkor_ins_parameters_import.h"

#include <QAction>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using Application_CormalIns::CQorDocument;
using Application_CormalIns::CQorProjectMainFrame;

class CTestApplication : public Application_CormalIns::CCormalInsApplication
{
  public:
    using CCormalInsApplication::CCormalInsApplication;
    std::vector<std::string> m_messages;

  protected:
    void P_showMessage(E_messageKind, const std::string& text) override { m_messages.push_back(text); }
};

class CTestDocument : public CQorDocument
{
  public:
    std::vector<std::string> m_messages;
    std::vector<std::string> m_questions;
    bool m_okAnswer = true;
    E_answer m_answer = E_answer::E_cancel;
    std::vector<std::string> m_proposals;
    std::string m_savePath;
    std::chrono::steady_clock::time_point m_clock = std::chrono::steady_clock::now();

    void P_showMessage(const std::string& text) override { m_messages.push_back(text); }
    bool F_askOkCancel(const std::string& text) override
    {
        m_questions.push_back(text);
        return m_okAnswer;
    }
    E_answer F_askYesNoCancel(const std::string& text) override
    {
        m_questions.push_back(text);
        return m_answer;
    }
    std::string F_chooseSavePath(const std::string&, const std::string& proposal, const std::string&) override
    {
        m_proposals.push_back(proposal);
        return m_savePath;
    }
    int m_reportDialogs = 0;
    bool F_runQkvReportDialog(Application_CormalIns::CQorQkvReportImportDlg&) override
    {
        ++m_reportDialogs;
        return false;
    }
    // What the parameters file's dialog showed: its rows and proposed name.
    std::vector<std::string> m_rows;
    std::string m_proposedName;
    bool F_runParametersDialog(Application_CormalIns::CQorNewFromXmlParametersFileDlg& dialog) override
    {
        dialog.P_fillLists();
        for (int row = 0; row < dialog.F_getDataFileList().topLevelItemCount(); ++row)
            m_rows.push_back(dialog.F_getDataFileList().topLevelItem(row)->text(0).toStdString());
        m_proposedName = dialog.F_getNameEdit().text().toStdString();
        return dialog.F_apply();
    }

  protected:
    std::chrono::steady_clock::time_point F_now() const override { return m_clock; }
};

class CTestFrame : public CQorProjectMainFrame
{
  public:
    std::vector<std::string> m_warnings;
    std::string F_output() const { return F_getOutputPane().F_getTextControl().F_getText(); }

  protected:
    void P_showWarning(const std::string& text) override { m_warnings.push_back(text); }
};

std::string F_read(const fs::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

void P_write(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A scratch folder with the program's settings, a small job imported as the project and the main
// window; the engine program is the real one unless a test names another.
class QorDocumentTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_folder = m_temporary.F_folder();
        m_application = std::make_unique<CTestApplication>(m_argc, m_argv);
        m_application->P_setProgramFolder(m_folder.string());
        m_application->P_setSettingsPath((m_folder / "CormalIns.conf.xml").string());
        ASSERT_TRUE(m_application->InitInstance());
        P_setEngine(PELKOR_INS_PROGRAM);
        m_frame = std::make_unique<CTestFrame>();
        m_document = std::make_unique<CTestDocument>();
        m_frame->P_setDocument(m_document.get());
    }
    void TearDown() override
    {
        if (m_document && m_document->F_isProcessing())
        {
            m_document->m_okAnswer = true;
            m_document->P_stopProcessing();
            m_document->m_clock += std::chrono::seconds(60);
            m_document->P_stopProcessing();
            m_document->F_waitForEnd(std::chrono::seconds(20));
        }
        m_document.reset();
        m_frame.reset();
        m_application->ExitInstance();
        m_application.reset();
    }
    void P_setEngine(const std::string& program)
    {
        m_application->F_getSettings()->process->pelkorIns->F_setString(program);
    }
    // The job's project on a short IMU recording, saved as job.tkprjx: its result is job-replay.qdf.
    void P_loadJob()
    {
        {
            App_Test::CImuFileWriter writer(F_path("mission.qdf"));
            ASSERT_TRUE(writer.F_writeRun(0, 200.0, 400, 20, 1));
        }
        fs::copy_file(ENGINE_TEST_DATA_DIR "/job.xml", m_folder / "job.xml");
        std::unique_ptr<Storage_Xml::CStorageXmlException> error;
        auto project = Storage_Xml::F_importPelkorInsParameters((m_folder / "job.xml").string(), error);
        ASSERT_TRUE(project) << (error ? error->F_getMessage() : "");
        m_document->P_setProject(std::move(project));
        ASSERT_TRUE(m_document->F_saveProject(F_path("job.tkprjx")));
        ASSERT_EQ(F_resultPath(), F_path("job-replay.qdf"));
    }
    std::string F_path(const std::string& name) const { return (m_folder / name).string(); }
    std::string F_resultPath() const
    {
        return m_document->F_getCormalInsProject()->F_getResultFile()->F_getPath();
    }
    // A stand-in engine that ignores "stop" and runs until it is killed.
    std::string F_makeStubbornEngine()
    {
        const std::string path = F_path("stubborn-engine");
        P_write(path, "#!/bin/sh\nexec sleep 60\n");
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }

    int m_argc = 1;
    char m_name[16] = "gui_app_tests";
    char* m_argv[2] = {m_name, nullptr};
    Test_Support::CTemporaryFolder m_temporary{"gui_app_doc"};
    fs::path m_folder;
    std::unique_ptr<CTestApplication> m_application;
    std::unique_ptr<CTestFrame> m_frame;
    std::unique_ptr<CTestDocument> m_document;
};

TEST_F(QorDocumentTest, SaveAsGivesTheResultsTheNewNameAndCopiesThoseThatExist)
{
    P_loadJob();
    P_write(F_resultPath(), "previous result");
    m_document->m_savePath = F_path("survey 2.tkprjx");
    ASSERT_TRUE(m_document->F_saveAs());
    EXPECT_EQ(m_document->m_proposals, std::vector<std::string>{F_path("job.tkprjx")});
    EXPECT_EQ(F_resultPath(), F_path("survey 2-replay.qdf"));
    EXPECT_EQ(F_read(F_path("survey 2-replay.qdf")), "previous result");
    EXPECT_EQ(F_read(F_path("job-replay.qdf")), "previous result");
    EXPECT_FALSE(fs::exists(F_path("survey 2-replay-fw.qdf")));
    EXPECT_EQ(m_document->F_getTitle(), "survey 2.tkprjx");

    // The saved file names the copied result.
    CTestDocument reopened;
    ASSERT_TRUE(reopened.F_openProject(F_path("survey 2.tkprjx")))
        << ::testing::PrintToString(reopened.m_messages);
    EXPECT_EQ(reopened.F_getCormalInsProject()->F_getResultFile()->F_getPath(),
              F_path("survey 2-replay.qdf"));
    EXPECT_EQ(reopened.F_getCormalInsProject()->F_getImuFrequency(), 200u);
    EXPECT_EQ(reopened.F_getCormalInsProject()->F_getInsEquipmentCode(), 20);

    // A project whose main data file moved opens with the file missing; given its new place, the
    // file is read there and its IMU settings with it.
    fs::rename(F_path("mission.qdf"), F_path("elsewhere.qdf"));
    CTestDocument moved;
    ASSERT_TRUE(moved.F_openProject(F_path("survey 2.tkprjx"))) << ::testing::PrintToString(moved.m_messages);
    EXPECT_TRUE(moved.m_messages.empty()) << ::testing::PrintToString(moved.m_messages);
    EXPECT_EQ(moved.F_getCormalInsProject()->F_getImuFrequency(), 0u);
    Business_Processing::CQdfDataFile* ins =
        moved.F_getCormalInsProject()->F_findDataFile(F_path("mission.qdf"));
    ASSERT_NE(ins, nullptr);
    EXPECT_TRUE(moved.F_relocateDataFile(*ins, F_path("elsewhere.qdf")));
    EXPECT_EQ(ins->F_getPath(), F_path("elsewhere.qdf"));
    EXPECT_EQ(moved.F_getCormalInsProject()->F_getImuFrequency(), 200u);
    EXPECT_EQ(moved.F_getCormalInsProject()->F_getInsEquipmentCode(), 20);
    fs::rename(F_path("elsewhere.qdf"), F_path("mission.qdf"));

    // A main data file that is there but cannot be read: the project does not open, and the one
    // open so far stays open as it was.
    fs::rename(F_path("mission.qdf"), F_path("elsewhere.qdf"));
    P_write(F_path("mission.qdf"), "not a data file");
    const Business_Project::CProject* open = reopened.F_getProject();
    reopened.m_messages.clear();
    EXPECT_FALSE(reopened.F_openProject(F_path("survey 2.tkprjx")));
    EXPECT_EQ(reopened.F_getProject(), open);
    EXPECT_EQ(reopened.F_getTitle(), "survey 2.tkprjx");
    ASSERT_EQ(reopened.m_messages.size(), 1u);
    EXPECT_EQ(reopened.m_messages[0].rfind("Failed to detect IMU settings from the data file", 0), 0u);
    // Nor does a project file that does not load.
    P_write(F_path("damaged.tkprjx"), "<project");
    EXPECT_FALSE(reopened.F_openProject(F_path("damaged.tkprjx")));
    EXPECT_EQ(reopened.F_getProject(), open);
    EXPECT_EQ(reopened.F_getPathName(), F_path("survey 2.tkprjx"));
    fs::remove(F_path("mission.qdf"));
    fs::rename(F_path("elsewhere.qdf"), F_path("mission.qdf"));

    // A failed save changes neither the file on disk nor the names.
    const std::string saved = F_read(F_path("survey 2.tkprjx"));
    fs::create_directories(F_path("folder.tkprjx"));
    EXPECT_FALSE(m_document->F_saveProject(F_path("folder.tkprjx")));
    EXPECT_EQ(F_resultPath(), F_path("survey 2-replay.qdf"));
    EXPECT_EQ(m_document->F_getPathName(), F_path("survey 2.tkprjx"));
    ASSERT_EQ(m_document->m_messages.size(), 1u);
    EXPECT_EQ(m_document->m_messages[0].rfind("Failed to save the project: ", 0), 0u);
    EXPECT_EQ(F_read(F_path("survey 2.tkprjx")), saved);
}

// The main data file goes missing after the project was opened, so the engine's run fails at its
// first step.
TEST_F(QorDocumentTest, AFailedRunIsShownAsAFailureAndKeepsThePreviousResults)
{
    P_loadJob();
    P_write(F_resultPath(), "previous result");
    fs::remove(F_path("mission.qdf"));
    ASSERT_TRUE(m_document->F_startEngine());
    // The run's parameters file in the temporary folder, its paths absolute.
    ASSERT_EQ(m_document->F_getTemporaryParameterFiles().size(), 1u);
    const std::string parameters = m_document->F_getTemporaryParameterFiles()[0];
    EXPECT_EQ(fs::path(parameters).filename().string().rfind("CRM", 0), 0u);
    const std::string written = F_read(parameters);
    EXPECT_NE(written.find("<pelkorInsParameters"), std::string::npos);
    EXPECT_NE(written.find("path=\"" + F_path("mission.qdf") + "\""), std::string::npos) << written;
    EXPECT_NE(written.find("path=\"" + F_resultPath() + "\""), std::string::npos) << written;
    ASSERT_TRUE(m_document->F_waitForEnd(std::chrono::seconds(30)));
    // It goes with the run's end.
    EXPECT_FALSE(fs::exists(parameters));
    EXPECT_TRUE(m_document->F_getTemporaryParameterFiles().empty());
    EXPECT_EQ(m_document->F_getLastRunEnd().exitCode, 2);
    const std::string output = m_frame->F_output();
    EXPECT_NE(output.find("ERROR:   failed to open input file: " + F_path("mission.qdf")), std::string::npos)
        << output;
    EXPECT_NE(
        output.find("ERROR:   The processing failed (exit code 2). The previous result files are kept."),
        std::string::npos)
        << output;
    // The engine's own lines come before the end of the run.
    EXPECT_LT(output.find("failed to open input file"), output.find("The processing failed"));
    EXPECT_EQ(F_read(F_resultPath()), "previous result");
    EXPECT_FALSE(fs::exists(F_resultPath() + ".previous"));
    EXPECT_FALSE(m_frame->F_getProgressBar()->isVisible());
    EXPECT_TRUE(m_frame->F_getAction("startProcessingAction")->isEnabled());
    EXPECT_EQ(m_frame->statusBar()->currentMessage(),
              "The processing failed (exit code 2). The previous result files are kept.");
    // The next run clears the end of this one from the status bar while it runs.
    ASSERT_TRUE(m_document->F_startEngine());
    EXPECT_EQ(m_frame->statusBar()->currentMessage(), "");
    ASSERT_TRUE(m_document->F_waitForEnd(std::chrono::seconds(30)));
    EXPECT_EQ(m_frame->statusBar()->currentMessage().left(36), "The processing failed (exit code 2).");
    EXPECT_TRUE(m_document->F_getTemporaryParameterFiles().empty());
}

TEST_F(QorDocumentTest, AnEngineThatCannotStartLeavesThePreviousResults)
{
    P_loadJob();
    P_write(F_resultPath(), "previous result");
    // The message names the program and says why it did not start.
    const std::pair<std::string, const char*> engines[] = {{F_path("no-such-engine"), "no such file"},
                                                           {F_path("job.xml"), "not an executable file"}};
    for (const auto& [program, reason] : engines)
    {
        SCOPED_TRACE(program);
        P_setEngine(program);
        m_document->m_messages.clear();
        EXPECT_FALSE(m_document->F_startEngine());
        ASSERT_EQ(m_document->m_messages.size(), 1u);
        EXPECT_EQ(m_document->m_messages[0].rfind(
                      "An error has occurred (cannot start the process).\n\n" + program + ": ", 0),
                  0u)
            << m_document->m_messages[0];
        EXPECT_NE(m_document->m_messages[0].find(reason), std::string::npos) << m_document->m_messages[0];
        EXPECT_FALSE(m_document->F_isProcessing());
        EXPECT_EQ(F_read(F_resultPath()), "previous result");
    }
    for (const std::string& parameters : m_document->F_getTemporaryParameterFiles())
        EXPECT_FALSE(fs::exists(parameters));
}

// An engine that went to its end but lost input on the way (exit code 4): its results stand, and the
// end says that input was lost, as a warning.
TEST_F(QorDocumentTest, ARunThatLostInputKeepsItsResultsAndSaysSo)
{
    P_loadJob();
    P_write(F_resultPath(), "previous result");
    const std::string engine = F_path("lossy-engine");
    P_write(engine, "#!/bin/sh\n"
                    "printf 'message warning \"the input file mission.qdf is damaged\"\\r\\n'\n"
                    "printf 'new result' > '" +
                        F_resultPath() + "'\nexit 4\n");
    fs::permissions(engine, fs::perms::owner_all);
    P_setEngine(engine);
    ASSERT_TRUE(m_document->F_startEngine());
    ASSERT_TRUE(m_document->F_waitForEnd(std::chrono::seconds(30)));
    EXPECT_EQ(m_document->F_getLastRunEnd().exitCode, 4);
    EXPECT_TRUE(m_document->F_getLastRunEnd().F_incomplete());
    const std::string output = m_frame->F_output();
    EXPECT_NE(output.find("the input file mission.qdf is damaged"), std::string::npos) << output;
    EXPECT_NE(output.find("WARNING: The processing ended, but input data were lost on the way"),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("previous result files are kept"), std::string::npos) << output;
    EXPECT_EQ(F_read(F_resultPath()), "new result");
    EXPECT_FALSE(fs::exists(F_resultPath() + ".previous"));
}

TEST_F(QorDocumentTest, AStoppedRunIsReportedAndKeepsThePreviousResults)
{
    P_loadJob();
    P_write(F_resultPath(), "previous result");
    P_setEngine(PELKOR_INS_STUB_PROGRAM);
    ::setenv("PELKOR_STUB_PASS_MS", "60000", 1);
    const bool started = m_document->F_startEngine();
    ::unsetenv("PELKOR_STUB_PASS_MS");
    ASSERT_TRUE(started);
    EXPECT_TRUE(m_document->F_isProcessing());
    EXPECT_EQ(F_read(F_resultPath() + ".previous"), "previous result");
    m_document->P_stopProcessing();
    ASSERT_TRUE(m_document->F_waitForEnd(std::chrono::seconds(30)));
    EXPECT_EQ(m_document->F_getLastRunEnd().exitCode, 3);
    EXPECT_TRUE(m_document->m_questions.empty());
    EXPECT_NE(
        m_frame->F_output().find("ERROR:   The processing was stopped. The previous result files are kept."),
        std::string::npos)
        << m_frame->F_output();
    EXPECT_EQ(F_read(F_resultPath()), "previous result");
}

// The first press never asks; a press more than 5 s after the first offers to end the engine,
// which then counts as an abnormal end.
TEST_F(QorDocumentTest, AnEngineIgnoringStopIsOfferedToBeTerminated)
{
    P_loadJob();
    P_setEngine(F_makeStubbornEngine());
    ASSERT_TRUE(m_document->F_startEngine());
    m_document->m_okAnswer = true;
    m_document->P_stopProcessing();
    m_document->m_clock += std::chrono::seconds(3);
    m_document->P_stopProcessing();
    EXPECT_TRUE(m_document->m_questions.empty());
    EXPECT_TRUE(m_document->F_isProcessing());

    // The window cannot close while the engine runs.
    EXPECT_FALSE(m_frame->close());
    EXPECT_EQ(m_frame->m_warnings,
              std::vector<std::string>{"You must stop the processing before doing this operation"});

    m_document->m_clock += std::chrono::seconds(3);
    m_document->P_stopProcessing();
    ASSERT_EQ(m_document->m_questions.size(), 1u);
    EXPECT_EQ(m_document->m_questions[0].rfind("The INS process seems to be freezed", 0), 0u);
    ASSERT_TRUE(m_document->F_waitForEnd(std::chrono::seconds(10)));
    EXPECT_EQ(m_document->F_getLastRunEnd().signal, SIGKILL);
    EXPECT_NE(m_frame->F_output().find("ERROR:   The processing engine ended abnormally (signal 9)."),
              std::string::npos);
}

TEST_F(QorDocumentTest, ChangedParametersAreSavedBeforeTheRun)
{
    P_loadJob();
    m_document->P_setProcessingChanged(true);
    m_document->m_okAnswer = false;
    m_document->P_startProcessing();
    ASSERT_EQ(m_document->m_questions.size(), 1u);
    EXPECT_EQ(m_document->m_questions[0].rfind("You must save your changes", 0), 0u);
    EXPECT_FALSE(m_document->F_isProcessing());

    // With a result on disk, No saves under a new name before the run.
    P_write(F_resultPath(), "previous result");
    m_document->m_questions.clear();
    m_document->m_answer = CQorDocument::E_answer::E_no;
    m_document->m_savePath = F_path("second.tkprjx");
    P_setEngine(F_makeStubbornEngine());
    m_document->P_startProcessing();
    ASSERT_EQ(m_document->m_questions.size(), 1u);
    EXPECT_EQ(m_document->m_questions[0].rfind("A result file already exists", 0), 0u);
    EXPECT_TRUE(fs::exists(F_path("second.tkprjx")));
    EXPECT_FALSE(m_document->F_isProcessingChanged());
    EXPECT_TRUE(m_document->F_isProcessing());
    EXPECT_EQ(F_resultPath(), F_path("second-replay.qdf"));
    EXPECT_EQ(F_read(F_path("job-replay.qdf")), "previous result");
}

TEST_F(QorDocumentTest, BatchParametersFileIsProposedAfterTheTitle)
{
    P_loadJob();
    m_document->m_savePath = F_path("batch.xml");
    m_document->P_prepareBatchProcessing();
    // In the project's folder, whatever folder the program runs in.
    EXPECT_EQ(m_document->m_proposals, std::vector<std::string>{F_path("job-parameters.xml")});
    EXPECT_NE(F_read(F_path("batch.xml")).find("<pelkorInsParameters"), std::string::npos);
    // A batch file is kept beside its data: its paths are relative to it.
    EXPECT_NE(F_read(F_path("batch.xml")).find("path=\"./mission.qdf\""), std::string::npos);
    EXPECT_TRUE(m_document->m_messages.empty());
}

// The output row need not exist; the project is saved under the proposed name and opened.
TEST_F(QorDocumentTest, NewProjectFromAnEngineParametersFile)
{
    P_loadJob();
    fs::copy_file(F_path("job.xml"), F_path("mission-parameters.xml"));
    m_frame->P_appendOutputText("a line of the project open before\n");
    ASSERT_TRUE(m_document->F_newFromParametersFile(F_path("mission-parameters.xml")))
        << ::testing::PrintToString(m_document->m_messages);
    // The Output pane begins with the new project.
    EXPECT_EQ(m_frame->F_output().find("a line of the project open before"), std::string::npos);
    EXPECT_EQ(m_document->m_proposedName, "mission");
    EXPECT_EQ(m_document->m_rows, (std::vector<std::string>{"file01", "output"}));
    EXPECT_EQ(m_document->F_getPathName(), F_path("mission.tkprjx"));
    EXPECT_EQ(m_document->F_getCormalInsProject()->F_getImuFrequency(), 200u);
    EXPECT_EQ(m_document->F_getCormalInsProject()->F_getSpatialReference()->F_getName(),
              "WGS84 / World mercator");
    // The job has no GNSS processing: its elevation mask is the settings' default, as the wizard's.
    const auto& mask = m_document->F_getCormalInsProject()->F_getGnssParameters().F_getElevationMask();
    EXPECT_TRUE(mask.F_isValid());
    EXPECT_DOUBLE_EQ(mask.F_getValue(),
                     m_application->F_getCormalInsSettings()->gnssProcessing->elevationMask->F_getDouble());

    // An input file without a path stops the list there; the dialog still opens and says why.
    std::string text = F_read(F_path("job.xml"));
    text.replace(text.find("<outputFile"), 0, "<inputFile id=\"broken\"/>\n  ");
    P_write(F_path("broken-parameters.xml"), text);
    struct CDialog : Application_CormalIns::CQorNewFromXmlParametersFileDlg
    {
        using CQorNewFromXmlParametersFileDlg::CQorNewFromXmlParametersFileDlg;
        std::vector<std::string> m_warnings;
        void P_showWarning(const std::string& warning) override { m_warnings.push_back(warning); }
    };
    CDialog dialog(F_path("broken-parameters.xml"), *m_document->F_getCormalInsProject());
    dialog.P_fillLists();
    ASSERT_EQ(dialog.F_getDataFileList().topLevelItemCount(), 1);
    EXPECT_EQ(dialog.F_getDataFileList().topLevelItem(0)->text(0), "file01");
    EXPECT_EQ(dialog.m_warnings, std::vector<std::string>{"Failed to find input data file information. The "
                                                          "PelkorIns xml parameters files is not valid."});
    EXPECT_EQ(dialog.F_getNameEdit().text(), "broken");
}

// A job with a period of each kind the project holds (a navigation mode, an altitude mode, a
// depth-sensor calibration), made a project by New from parameters file and run with Start, gives
// the job's own result packet for packet (all but the file header, which names the file and its
// time of writing); the project's time sheet spans the recording, and what a project cannot hold
// is said in the Output pane.
TEST_F(QorDocumentTest, AnImportedJobRunsAsTheJobItself)
{
    struct S_case
    {
        const char* name;
        QStringList sensors;
        const char* element;
    };
    const S_case cases[] = {
        {"navigation", {}, "<navigationMode from=\"90\" to=\"150\" mode=\"Firing\"/>"},
        {"altitude", {"--sensors", "depth"}, "<altitudeMode from=\"90\" to=\"150\" mode=\"gps\"/>"},
        {"calibration", {"--sensors", "depth"}, "<calibDptSensor from=\"90\" to=\"150\" mode=\"fine\"/>"},
    };
    const auto run = [](const QString& program, const QStringList& arguments, const fs::path& folder)
    {
        QProcess child;
        child.setWorkingDirectory(QString::fromStdString(folder.string()));
        child.start(program, arguments);
        // Standard input stays open: the engine takes its end for a stop.
        const bool ended = child.waitForFinished(900000);
        return ended && child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    };
    for (const S_case& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        const fs::path folder = m_folder / entry.name;
        ASSERT_EQ(run(QStringLiteral(MAKE_SAMPLE_MISSION_PROGRAM),
                      QStringList(entry.sensors) << "--rest"
                                                 << "60" << QString::fromStdString(folder.string()) << "2",
                      m_folder),
                  0);
        std::string job = F_read(folder / "job.xml");
        job.insert(job.find("</insProcessing>"), std::string(entry.element) + "\n  ");
        job.insert(job.find("</initialConditions>") + std::string("</initialConditions>").size(),
                   "\n    <verticalDeflectionCompensation enabled=\"true\"/>");
        P_write(folder / "job.xml", job);
        ASSERT_EQ(run(QStringLiteral(PELKOR_INS_PROGRAM), {"job.xml"}, folder), 0);
        const std::string own = F_read(folder / "result.qdf");
        fs::rename(folder / "result.qdf", folder / "own-result.qdf");

        m_frame->F_getOutputPane().F_getTextControl().P_clearText();
        ASSERT_TRUE(m_document->F_newFromParametersFile((folder / "job.xml").string()))
            << ::testing::PrintToString(m_document->m_messages);
        const Business_Project::CCormalInsProject& project = *m_document->F_getCormalInsProject();
        const auto& filter = project.F_getVornaParameters();
        EXPECT_EQ(filter.F_getNavigationModePeriods().size() + filter.F_getAltitudeModes().size() +
                      filter.F_getCalibrationModes().size(),
                  std::string(entry.name) == "navigation" ? 1u : 2u);
        EXPECT_NE(m_frame->F_output().find("'insProcessing/verticalDeflectionCompensation'"),
                  std::string::npos)
            << m_frame->F_output();
        ASSERT_EQ(project.F_getGraphicSheets().size(), 1u);
        // The recording's period (three minutes), not an hour from its start.
        const auto& period = project.F_getGraphicSheets()[0]->F_getPeriod();
        const double span = static_cast<double>(period.F_getEnd().F_getElapsedTime().F_getTicks() -
                                                period.F_getStart().F_getElapsedTime().F_getTicks()) /
                            1e7;
        EXPECT_GT(span, 170.0);
        EXPECT_LT(span, 190.0);

        m_document->P_startProcessing();
        ASSERT_TRUE(m_document->F_isProcessing()) << ::testing::PrintToString(m_document->m_messages);
        ASSERT_TRUE(m_document->F_waitForEnd(std::chrono::seconds(900)));
        ASSERT_TRUE(m_document->F_getLastRunEnd().F_succeeded()) << m_frame->F_output();
        const std::string gui = F_read(F_resultPath());
        constexpr std::size_t header = 123;
        ASSERT_GT(own.size(), header);
        ASSERT_EQ(gui.size(), own.size());
        EXPECT_TRUE(gui.compare(header, std::string::npos, own, header, std::string::npos) == 0)
            << "the GUI's result differs from the job's own";
    }
}

// A DVL added with "Add DVL" (its two tracks enabled, as added) to a marine project, given its
// label, its installation and its two channels, runs through Start with both tracks, as the job's own DVL
// does.
TEST_F(QorDocumentTest, ADvlAddedWithBothTracksEnabledIsProcessed)
{
    const fs::path folder = m_folder / "dvl";
    const auto withDvl = App_Test::F_makeDvlMission(MAKE_SAMPLE_MISSION_PROGRAM, folder);
    ASSERT_TRUE(withDvl);
    ASSERT_TRUE(m_document->F_newFromParametersFile((folder / "without-dvl.xml").string()))
        << ::testing::PrintToString(m_document->m_messages);

    ASSERT_TRUE(m_document->F_onProcessingCommand(CQorDocument::E_commandAddDvl));
    Business_Project::CCormalInsProject& project = *m_document->F_getCormalInsProject();
    int tracks = 0;
    for (const auto& sensor : project.F_getAidingSensors())
    {
        auto* added = dynamic_cast<Business_Inertial::CDvl*>(sensor.get());
        if (added == nullptr)
            continue;
        ++tracks;
        const auto* parameters = project.F_getVornaParameters().F_getAidingSensorParameters(added);
        ASSERT_NE(parameters, nullptr);
        EXPECT_TRUE(parameters->F_isEnabled()) << "each track is enabled as added";
        ASSERT_TRUE(App_Test::F_completeAddedTrack(project, *added, *withDvl));
    }
    ASSERT_EQ(tracks, 2);
    ASSERT_TRUE(m_document->F_saveProject(m_document->F_getPathName()));
    Business::TRuleViolationList violations;
    const bool valid = project.F_check(Business::_S_checkOptions(), violations);
    std::vector<std::string> said;
    for (const Business::CRuleViolation& violation : violations)
        said.push_back(violation.F_getMessage());
    EXPECT_TRUE(valid) << ::testing::PrintToString(said);

    m_document->P_startProcessing();
    ASSERT_TRUE(m_document->F_isProcessing()) << ::testing::PrintToString(m_document->m_messages);
    ASSERT_TRUE(m_document->F_waitForEnd(std::chrono::seconds(900)));
    EXPECT_TRUE(m_document->F_getLastRunEnd().F_succeeded()) << m_frame->F_output();
    EXPECT_EQ(m_frame->F_output().find("Duplicated sensor label"), std::string::npos) << m_frame->F_output();
    EXPECT_TRUE(fs::exists(F_resultPath()));
}

// The tool's report is loaded when the tool ended, and only when it was written after the start.
TEST_F(QorDocumentTest, DownloadToolReportIsLoadedOnlyWhenNew)
{
    P_loadJob();
    const std::string tool = F_path("qkv tool");
    // Arguments: /downloadFolder, the folder, and /roverFile with the rover only when there is one.
    P_write(tool, "#!/bin/sh\n[ \"$3\" = /roverFile ] && exit 3\n[ -n \"$WRITE\" ] && "
                  "echo '<?xml version=\"1.0\"?><qkvReport/>' > \"$2/qkvReport.xml\"\nexit 0\n");
    fs::permissions(tool, fs::perms::owner_all);
    m_application->F_getCormalInsSettings()->process->qkvMmi->F_setString(tool);
    int loaded = 0;
    QObject::connect(m_document.get(), &CQorDocument::qkvReportLoaded,
                     [&loaded](const std::string&) { ++loaded; });
    auto watch = [this]
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (m_document->F_watchQkvTools() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };

    // A report left by an earlier download is not taken for this one's.
    P_write(F_path("qkvReport.xml"), "<?xml version=\"1.0\"?><qkvReport/>");
    fs::last_write_time(F_path("qkvReport.xml"), fs::file_time_type::clock::now() - std::chrono::hours(1));
    ASSERT_TRUE(m_document->F_launchQkvTool()) << ::testing::PrintToString(m_document->m_messages);
    EXPECT_EQ(m_document->F_getQkvToolCount(), 1u);
    watch();
    EXPECT_EQ(m_document->F_getQkvToolCount(), 0u);
    EXPECT_EQ(loaded, 0);

    ::setenv("WRITE", "1", 1);
    ASSERT_TRUE(m_document->F_launchQkvTool());
    ::unsetenv("WRITE");
    watch();
    EXPECT_EQ(loaded, 1) << ::testing::PrintToString(m_document->m_messages);
    EXPECT_EQ(m_document->m_reportDialogs, 1);

    m_application->F_getCormalInsSettings()->process->qkvMmi->F_setString(F_path("missing tool"));
    EXPECT_FALSE(m_document->F_launchQkvTool());
    ASSERT_EQ(m_document->m_messages.size(), 1u);
    EXPECT_NE(m_document->m_messages[0].find("Command line:\n" + F_path("missing tool") +
                                             " /downloadFolder " + m_folder.string()),
              std::string::npos);
}

// The analyser's findings: the first UTC time gives the file's origin and the project's time
// reference once; a file with timed data but no UTC origin is warned about once.
TEST_F(QorDocumentTest, AnalyserFindingsSetTheUtcOriginAndWarnOnce)
{
    P_loadJob();
    std::vector<int> hints;
    QObject::connect(m_document.get(), &CQorDocument::viewsUpdateRequested,
                     [&hints](int hint, const void*) { hints.push_back(hint); });
    Tools_DateTime::CDateTime utc;
    utc.P_setDateAndSeconds(2024, 3, 5, 3600.0);
    const Tools_DateTime::CDateTimeSpan offset(10 * App_Test::c_ticksPerSecond);
    m_document->P_onDataFileUtcTime(F_path("mission.qdf"), "UTC", offset, utc);
    const auto* file = m_document->F_getCormalInsProject()->F_findDataFile(F_path("mission.qdf"));
    ASSERT_TRUE(file->F_isUtcOriginGiven());
    EXPECT_EQ(file->F_getUtcOrigin().F_getTicks(), (utc - offset).F_getTicks());
    EXPECT_TRUE(m_document->F_getCormalInsProject()->F_getTimeReference().F_getOrigin().F_isValid());
    EXPECT_EQ(hints, (std::vector<int>{Application_Base::E_hintTimeReference,
                                       Application_Base::E_hintUtcOriginFound}));
    Tools_DateTime::CDateTime later;
    later.P_setDateAndSeconds(2024, 3, 6, 0.0);
    m_document->P_onDataFileUtcTime(F_path("mission.qdf"), "UTC", offset, later);
    EXPECT_EQ(file->F_getUtcOrigin().F_getTicks(), (utc - offset).F_getTicks());
    EXPECT_EQ(hints.size(), 2u);

    // The result file never takes a time offset from the user.
    EXPECT_FALSE(
        m_document->F_isTimeOffsetChangeable(m_document->F_getCormalInsProject()->F_getResultFile(), ""));
    EXPECT_TRUE(m_document->F_isTimeOffsetChangeable(file, "IMU"));

    P_write(F_path("other.qdf"), "x");
    m_document->F_getCormalInsProject()->F_addDataFile(F_path("other.qdf"));
    m_document->P_setChannelTimeRange(F_path("other.qdf"), "GPS", Tools_DateTime::CDateTimeSpan(0),
                                      Tools_DateTime::CDateTimeSpan(App_Test::c_ticksPerSecond));
    m_document->P_onDataFileAnalysisEnded(F_path("other.qdf"));
    m_document->P_onDataFileAnalysisEnded(F_path("other.qdf"));
    EXPECT_EQ(m_document->m_messages,
              std::vector<std::string>{"Missing UTC synchronization data in the file " + F_path("other.qdf") +
                                       ".\n\nThe use of this file may be hazardous."});

    // Each later opening of the project tells it once in the Output pane, without asking; a file
    // added after the opening is asked about again.
    ASSERT_TRUE(m_document->F_saveProject(F_path("job.tkprjx")));
    for (int opening = 0; opening < 2; ++opening)
    {
        m_document->m_messages.clear();
        ASSERT_TRUE(m_document->F_openProject(F_path("job.tkprjx")))
            << ::testing::PrintToString(m_document->m_messages);
        for (int analysis = 0; analysis < 2; ++analysis)
        {
            m_document->P_setChannelTimeRange(F_path("other.qdf"), "GPS", Tools_DateTime::CDateTimeSpan(0),
                                              Tools_DateTime::CDateTimeSpan(App_Test::c_ticksPerSecond));
            m_document->P_onDataFileAnalysisEnded(F_path("other.qdf"));
        }
        EXPECT_TRUE(m_document->m_messages.empty()) << ::testing::PrintToString(m_document->m_messages);
        const std::string output = m_frame->F_output();
        const std::string note = "Missing UTC synchronization data in the file " + F_path("other.qdf") +
                                 ". The use of this file may be hazardous.";
        const std::size_t first = output.find(note);
        EXPECT_NE(first, std::string::npos) << output;
        EXPECT_EQ(output.find(note, first + 1), std::string::npos) << output;
    }
    P_write(F_path("third.qdf"), "x");
    m_document->F_getCormalInsProject()->F_addDataFile(F_path("third.qdf"));
    m_document->P_setChannelTimeRange(F_path("third.qdf"), "GPS", Tools_DateTime::CDateTimeSpan(0),
                                      Tools_DateTime::CDateTimeSpan(App_Test::c_ticksPerSecond));
    m_document->P_onDataFileAnalysisEnded(F_path("third.qdf"));
    EXPECT_EQ(m_document->m_messages.size(), 1u);
}

TEST_F(QorDocumentTest, UserGuideIsOfferedOnlyWhenItIsBesideTheProgram)
{
    m_frame->P_updateCommands();
    EXPECT_FALSE(m_frame->F_getAction("userGuideAction")->isEnabled());
    P_write(F_path("Cormal INS 3.0 User Guide.pdf"), "%PDF");
    m_frame->P_updateCommands();
    EXPECT_TRUE(m_frame->F_getAction("userGuideAction")->isEnabled());
}

TEST(QorDocument, EngineArgumentsPassPathsAsTheyStand)
{
    const std::string parameters = "/tmp/a \"b\" c;rm -rf x.tmp";
    EXPECT_EQ(CQorDocument::F_makeEngineArguments("/opt/app/Pelkor Ins", parameters),
              (std::vector<std::string>{"/opt/app/Pelkor Ins", "/remote", parameters}));
    EXPECT_EQ(CQorDocument::F_makeResultPath("/d/p/survey.tkprjx", "-replay-fw"),
              "/d/p/survey-replay-fw.qdf");
}
} // namespace
