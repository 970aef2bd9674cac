#include "gui/dialogs/export_dialogs.h"
#include "gui/dialogs/kml_export_dlg.h"
#include "gui/dialogs/tests/dialog_test_support.h"

#include "business/data_model/adaptor_library.h"
#include "business/project/cormal_ins_project.h"
#include "business/project/qdf_data_file.h"
#include "gui/dialogs/dialog_entry.h"
#include "gui/framework/base_config_file.h"
#include "gui/framework/process_objects.h"
#include "gui/framework/tests/desktop_environment.h"

#include <QApplication>
#include <QProcess>
#include <QProgressBar>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

#include <gdal.h>
#include <ogr_api.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace Application_Base_Export;
using namespace Dialogs_Test;
using E_nature = S_exportField::E_nature;

namespace
{

// A dialog kind whose answers are recorded instead of asked.
template <class T_dialog> class CRecorded : public T_dialog
{
  public:
    // The files as the program gives them, with their project data files and layers.
    template <class... T_rest>
    explicit CRecorded(std::vector<S_exportDataFile> files, T_rest&&... rest)
        : T_dialog(F_withSources(std::move(files)), std::forward<T_rest>(rest)...)
    {
    }
    // Filled by P_warn and P_inform alike, in the order shown, so a test that expects it empty
    // rules out both kinds of message.
    std::vector<QString> warnings;
    // Returned by F_confirm to whatever the dialog asks, so a run over an existing target goes on
    // without a user.
    bool confirmAnswer = true;
    // One entry per message: the level as a number, a blank, then the text. A completed export
    // ends with "0 ...", a stopped one with "1 ...".
    std::vector<std::string> output;
    std::vector<std::string> status;
    // Put before the exporter's arguments: a program that runs it (with its files limited).
    std::vector<std::string> runner;

    // Opens the dialog ready for a test. Settings, process names and the adaptor library have to
    // be given before this call. The sinks are set before P_open, so that a message sent while
    // opening is recorded as well.
    void P_prepare(const std::string& guiFolder)
    {
        this->P_setGuiFolder(guiFolder);
        this->P_setOutputSink([this](int level, const std::string& text)
                              { output.push_back(std::to_string(level) + " " + text); });
        this->P_setStatusSink([this](const std::string& text) { status.push_back(text); });
        this->P_open();
        // Both end-of-run choices are switched off, so that a run neither starts a desktop program
        // nor closes the dialog while the test still reads it. Tests about opening the target tick
        // the first one again after this call.
        this->F_openAtEndItem()->setChecked(false);
        this->F_closeAtEndItem()->setChecked(false);
    }
    // Gives the command a start would use, without starting it. Validation comes first and leaves
    // its refusal in warnings; the result is empty when either step refuses.
    std::optional<std::vector<std::string>> F_arguments()
    {
        return this->F_validate() ? this->F_getArguments() : std::nullopt;
    }
    // Waits by turning the event loop, since a plain sleep would leave the dialog's own events
    // undelivered. Gives false once the time is over, so a child that hangs fails the test instead
    // of blocking it.
    bool F_waitForEnd(int timeoutMs = 60000)
    {
        QElapsedTimer clock;
        clock.start();
        while (this->F_isRunning() && clock.elapsed() < timeoutMs)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        return !this->F_isRunning();
    }
    // The widget is shown and its events handled before the grab, so that the picture has the
    // final layout. SCREENSHOT_DIR must be a string literal, as it is joined to "/" at compile
    // time. A picture that cannot be saved fails the test.
    void P_screenshot(const char* name)
    {
        this->show();
        QApplication::processEvents();
        QDir().mkpath(SCREENSHOT_DIR);
        EXPECT_TRUE(this->grab().toImage().save(QString(SCREENSHOT_DIR "/") + name + ".png"));
    }

  protected:
    std::optional<std::vector<std::string>> F_getArguments() override
    {
        // The qualified call reaches the dialog's own version; an unqualified one would call this
        // override again without end.
        std::optional<std::vector<std::string>> arguments = T_dialog::F_getArguments();
        // A refusal passes through untouched. With an empty runner nothing is put in front, and
        // the command is the dialog's own.
        if (arguments)
            arguments->insert(arguments->begin(), runner.begin(), runner.end());
        return arguments;
    }
    void P_warn(const QString& text) override { warnings.push_back(text); }
    bool F_confirm(const QString&, bool) override { return confirmAnswer; }
    void P_inform(const QString& text) override { warnings.push_back(text); }
};

// The test programs are given as full paths, while a dialog takes the folder and the program's
// name apart; this and F_nameOf split them.
std::string F_folderOf(const std::string& program)
{
    return std::filesystem::path(program).parent_path().string();
}
// The value after an option of an argument vector; empty when the option is absent.
std::string F_option(const std::vector<std::string>& arguments, const std::string& option)
{
    // An option that ends the vector has no value after it, so the position behind it is compared
    // with the end before it is read.
    const auto found = std::find(arguments.begin(), arguments.end(), option);
    return found == arguments.end() || found + 1 == arguments.end() ? std::string() : *(found + 1);
}
std::string F_nameOf(const std::string& program)
{
    return std::filesystem::path(program).filename().string();
}
// The target the dialogs propose for a source: beside it, the kind's extension in place of its own.
std::string F_beside(const std::string& source, const std::string& extension)
{
    return std::filesystem::path(source).replace_extension(extension).string();
}

// Makes a channel with the given number of latitude, longitude and altitude triples, named lat0,
// lon0, alt0, lat1 and so on. Zero triples give a channel without fields, which the GIS and KML
// dialogs do not offer. The display name differs from the name, so that a test notices when one is
// used for the other.
S_exportChannel F_navigation(const std::string& name, int triples)
{
    S_exportChannel channel{name, name + " (display)", {}, 0.25};
    for (int i = 0; i < triples; ++i)
    {
        const std::string n = std::to_string(i);
        // Only the latitude carries groups. They become the front part of the label for the whole
        // triple, as in "Position 1 / Nav / Latitude 1, Longitude 1, Altitude 1".
        channel.fields.push_back({"lat" + n, "Latitude " + n, E_nature::latitude, {"Position " + n, "Nav"}});
        channel.fields.push_back({"lon" + n, "Longitude " + n, E_nature::longitude, {}});
        channel.fields.push_back({"alt" + n, "Altitude " + n, E_nature::altitude, {}});
    }
    return channel;
}

// The demo mission's navigation channel, with its position.
S_exportChannel F_demoNav()
{
    // The name must be the one the result file holds, as the exporter looks the channel up by it.
    // The offset of 0.25 that F_navigation sets is taken back to zero.
    S_exportChannel channel = F_navigation("demo-nav", 1);
    channel.displayName = "demo nav";
    channel.timeOffset = 0.0;
    return channel;
}

} // namespace

class ExportDlgTest : public ::testing::Test
{
  protected:
    // Each test has its own application, gone before the process ends, so that nothing of Qt's
    // outlives the leak check.
    void SetUp() override { m_application = std::make_unique<QApplication>(m_argc, m_argv); }
    void TearDown() override { m_application.reset(); }

  private:
    // QApplication keeps references to the count and the argument array, so these are members that
    // live longer than the application. The array of 18 holds the 17 letters and the closing zero.
    int m_argc = 1;
    char m_name[18] = "gui_dialogs_tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_application;
};

TEST_F(ExportDlgTest, SbetDialogRunsTrajexAndLeavesItsFiles)
{
    CScratchFolder folder("sbet_dialog");
    const std::string source = folder.F_path("result.qdf");
    // The file sizes checked at the end follow from these 1000 points.
    ASSERT_TRUE(F_writeDemoResult(source, 1000));
    // A file of the other accuracy convention is not the run's and must survive it.
    std::ofstream(folder.F_path("smrmsg_result.out")) << "mine";
    CRecorded<CExportSbetDlg> dialog({{source, {F_demoNav()}, 0.0, ""}}, 0, "demo-nav");
    // The program is the one the settings name.
    Application_Base_Configuration::CBaseConfigFile settings;
    // Only the bare file name goes into the settings; the folder comes from P_prepare below, and
    // the dialog joins the two.
    settings.process->trajex->F_setText(F_nameOf(TRAJEX_PROGRAM));
    dialog.P_setProcessSettings(settings.process);
    dialog.P_prepare(F_folderOf(TRAJEX_PROGRAM));
    EXPECT_EQ(dialog.F_targetPath(), F_beside(source, ".out"));
    dialog.F_accuracyItem()->setChecked(true);
    // Index 1 is the suffix convention, hence "result-accuracy.out" below. The file written above
    // has the name the other convention would use.
    dialog.F_conventionItem()->setCurrentIndex(1);
    dialog.P_screenshot("export-sbet");

    dialog.F_startButton()->click();
    // The click returns with the child already started, and the same button now stops it. Its text
    // goes back to "Start" after the end.
    ASSERT_TRUE(dialog.F_isRunning());
    EXPECT_EQ(dialog.F_startButton()->text(), "Stop");
    ASSERT_TRUE(dialog.F_waitForEnd());
    ASSERT_TRUE(dialog.F_lastEnd());
    EXPECT_TRUE(dialog.F_lastEnd()->F_succeeded());
    EXPECT_TRUE(dialog.warnings.empty());
    EXPECT_EQ(dialog.F_startButton()->text(), "Start");
    // 136000 bytes for 1000 points are 136 a point, or 17 doubles. The accuracy file has 80 a
    // point, or 10 doubles.
    EXPECT_EQ(std::filesystem::file_size(F_beside(source, ".out")), 136000u);
    EXPECT_EQ(std::filesystem::file_size(folder.F_path("result-accuracy.out")), 80000u);
    EXPECT_TRUE(std::filesystem::exists(folder.F_path("smrmsg_result.out")));
}

// "Open the target file at the end of process" on a desktop that names no program for the file: the
// user is told so.
TEST_F(ExportDlgTest, OpeningTheTargetWithoutAProgramSaysSo)
{
    // The desktop is asked through xdg-mime, so without that tool the expected message could not
    // be tied to the missing association.
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
        GTEST_SKIP() << "no xdg-mime";
    CScratchFolder folder("open_at_end");
    // Set up before the dialog and in the scratch folder, so that the associations of the machine
    // running the test have no say.
    const Framework_Test::CDesktopEnvironment desktop(folder.F_path("desktop"));
    const std::string source = folder.F_path("result.qdf");
    ASSERT_TRUE(F_writeDemoResult(source, 30));
    CRecorded<CExportSbetDlg> dialog({{source, {F_demoNav()}, 0.0, ""}}, 0, "demo-nav");
    dialog.P_prepare(F_folderOf(TRAJEX_PROGRAM));
    // Ticked after P_prepare, which clears it.
    dialog.F_openAtEndItem()->setChecked(true);
    dialog.F_startButton()->click();
    ASSERT_TRUE(dialog.F_waitForEnd());
    ASSERT_TRUE(dialog.F_lastEnd()->F_succeeded());
    // The export itself succeeded; this message about opening is the only one.
    EXPECT_EQ(dialog.warnings,
              std::vector<QString>{"There is no application associated with this type of extension."});
}

TEST_F(ExportDlgTest, AFailedRunIsReportedWithTheChildsMessages)
{
    CScratchFolder folder("failed_dialog");
    const std::string source = folder.F_path("result.qdf");
    ASSERT_TRUE(F_writeDemoResult(source, 30));
    // The channel is offered but the file holds no such channel: the exporter ends with an error.
    CRecorded<CExportSbetDlg> dialog({{source, {{"other-nav", "other", {}, 0.0}}, 0.0, ""}}, 0, "other-nav");
    dialog.P_prepare(F_folderOf(TRAJEX_PROGRAM));
    // Opening is asked for, yet the one warning expected below is about the failure: a target that
    // was not written is not opened.
    dialog.F_openAtEndItem()->setChecked(true);
    dialog.F_startButton()->click();
    ASSERT_TRUE(dialog.F_waitForEnd());
    EXPECT_FALSE(dialog.F_lastEnd()->F_succeeded());
    ASSERT_EQ(dialog.warnings.size(), 1u);
    EXPECT_EQ(dialog.warnings[0],
              "The export did not complete. Please check the output panel for more details.");
    // The warning sends the user to the output panel, so the exporter's messages must have arrived
    // there.
    EXPECT_FALSE(dialog.output.empty());
    // No target existed before the run, so a failed run must leave none.
    EXPECT_FALSE(std::filesystem::exists(F_beside(source, ".out")));
}

// A stand-in exporter that writes its target and never ends: tee copies its input to the target.
class CHangingExportDlg : public CRecorded<CExportTxtDlg>
{
  public:
    using CRecorded<CExportTxtDlg>::CRecorded;

  protected:
    std::optional<std::vector<std::string>> F_getArguments() override
    {
        // tee ends when its input ends. The dialog keeps that input open, so the child runs on,
        // and a line sent to stop it is only copied into the target.
        return std::vector<std::string>{"/usr/bin/tee", F_targetPath()};
    }
};

// A stand-in exporter that writes what remains of a damaged source and ends incomplete (exit 4).
class CIncompleteExportDlg : public CRecorded<CExportTxtDlg>
{
  public:
    using CRecorded<CExportTxtDlg>::CRecorded;

  protected:
    std::optional<std::vector<std::string>> F_getArguments() override
    {
        // After the script, "sh" becomes $0 and the target $1. Passing the path as an argument, in
        // quotes inside the script, keeps a path with blanks whole.
        return std::vector<std::string>{"/bin/sh", "-c", "printf rest > \"$1\"; exit 4", "sh",
                                        F_targetPath()};
    }
};

// Exit code 4 lies between success and failure: the user is warned, but the target stays, unlike
// after exit code 3, where it is removed.
TEST_F(ExportDlgTest, AnExportThatLostDataKeepsTheRestAndSaysSo)
{
    CScratchFolder folder("incomplete_dialog");
    const std::string source = folder.F_path("result.qdf");
    ASSERT_TRUE(F_writeDemoResult(source, 30));
    CIncompleteExportDlg dialog({{source, {}, 0.0, ""}}, 0, "");
    dialog.P_prepare("/");
    const std::string target = dialog.F_targetPath();
    dialog.F_startButton()->click();
    ASSERT_TRUE(dialog.F_waitForEnd());
    EXPECT_TRUE(dialog.F_lastEnd()->F_incomplete());
    EXPECT_EQ(dialog.warnings,
              std::vector<QString>{"The export went to its end, but part of the source could not "
                                   "be read: the target file holds the rest. Please check the "
                                   "output panel for the data lost."});
    // The text is read back because the file's mere existence would not show that the exporter's
    // bytes were left alone.
    std::ifstream kept(target);
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "rest") << "what the exporter wrote is kept";
}

// A stand-in program that writes part of its target and ends as a stopped run does (exit 3).
template <class T_dialog> class CStoppedRunDlg : public CRecorded<T_dialog>
{
  public:
    using CRecorded<T_dialog>::CRecorded;

  protected:
    std::optional<std::vector<std::string>> F_getArguments() override
    {
        // F_targetPath needs "this->" because the base class depends on the template parameter,
        // and the compiler does not search such a base for a bare name.
        return std::vector<std::string>{"/bin/sh", "-c", "printf part > \"$1\"; exit 3", "sh",
                                        this->F_targetPath()};
    }
};

// A run that ends stopped (exit 3) is not taken as complete: what it left is not opened nor kept,
// the dialog says the run was stopped, and so do the output pane and the status bar; the progress
// bar does not read 100 %. The same for an export and for the QA/QC report.
TEST_F(ExportDlgTest, AStoppedRunIsNotTakenAsComplete)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
        GTEST_SKIP() << "no xdg-mime";
    CScratchFolder folder("stopped_dialog");
    // A desktop without a program for the target: an attempt to open it would be said.
    const Framework_Test::CDesktopEnvironment desktop(folder.F_path("desktop"));
    const std::string source = folder.F_path("result.qdf");
    ASSERT_TRUE(F_writeDemoResult(source, 30));
    // One dialog of each kind runs through the same checks. Their types differ, so the table below
    // reaches the shared part through CChildDlg and the rest through functions and pointers.
    CStoppedRunDlg<CExportTxtDlg> text({{source, {}, 0.0, ""}}, 0, "");
    CStoppedRunDlg<CTrackscanDlg> report({{source, {}, 0.0, ""}}, 0);
    const struct
    {
        CChildDlg* dialog;
        std::function<void()> prepare;
        // Pointers, as the three lists are still empty when the table is made and fill up during
        // the run.
        const std::vector<QString>* warnings;
        const std::vector<std::string>* output;
        const std::vector<std::string>* status;
        std::function<std::string()> target;
        const char* run;
    } runs[] = {
        {&text,
         [&]
         {
             text.P_prepare("/");
             text.F_openAtEndItem()->setChecked(true);
         },
         &text.warnings, &text.output, &text.status, [&] { return text.F_targetPath(); }, "export"},
        {&report,
         [&]
         {
             report.P_prepare("/");
             report.F_openAtEndItem()->setChecked(true);
         },
         &report.warnings, &report.output, &report.status, [&] { return report.F_targetPath(); }, "report"},
    };
    for (const auto& run : runs)
    {
        SCOPED_TRACE(run.run);
        // Each dialog is opened only when its turn comes, and the target is read after that, since
        // opening sets the proposed one.
        run.prepare();
        const std::string target = run.target();
        run.dialog->F_startButton()->click();
        ASSERT_TRUE(run.dialog->F_isRunning());
        while (run.dialog->F_isRunning())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(run.dialog->F_lastEnd()->F_stopped());
        const std::string said = std::string("The ") + run.run + " was stopped before its end: ";
        EXPECT_EQ(*run.warnings,
                  std::vector<QString>{QString::fromStdString(said + "the target file was not written.")});
        // The panel and the status bar name the target's path, while the warning says only "the
        // target file". The "1 " in front is the message level; a completed run has "0 ".
        EXPECT_EQ(run.output->back(), "1 " + said + target + " was not written.");
        EXPECT_EQ(*run.status, std::vector<std::string>{said + target + " was not written."});
        EXPECT_FALSE(std::filesystem::exists(target)) << "the part written is not left as the target";
        EXPECT_EQ(run.dialog->F_progressBar()->value(), 0);
    }
}

// Mapwright stopped by the Stop button ends with exit 3: the dialog takes it as stopped.
TEST_F(ExportDlgTest, MapwrightStoppedByTheUserIsTakenAsStopped)
{
    CScratchFolder folder("mapwright_stopped");
    const std::string source = folder.F_path("result.qdf");
    // With 200000 points the export lasts long enough for the second click to reach it.
    ASSERT_TRUE(F_writeDemoResult(source, 200000));
    CRecorded<CExportGisDlg> dialog({{source, {F_demoNav()}, 0.0, ""}}, 0, "demo-nav", "");
    dialog.P_prepare(F_folderOf(MAPWRIGHT_PROGRAM));
    // Index 2 is GeoJSON. The target is read only afterwards, as its extension follows the format.
    dialog.F_formatItem()->setCurrentIndex(2);
    const std::string target = dialog.F_targetItem()->text().toStdString();
    dialog.F_startButton()->click();
    ASSERT_TRUE(dialog.F_isRunning());
    // The same button is now Stop. The child is asked to end and does so by itself, which is why
    // its own exit code 3 can be checked below.
    dialog.F_startButton()->click();
    ASSERT_TRUE(dialog.F_waitForEnd());
    EXPECT_EQ(dialog.F_lastEnd()->exitCode, 3) << "the export ended before the stop reached it";
    EXPECT_EQ(
        dialog.warnings,
        std::vector<QString>{"The export was stopped before its end: the target file was not written."});
    EXPECT_FALSE(std::filesystem::exists(target));
}

// Every GIS format the dialog offers, written by the real Mapwright and read back by the GIS
// library: one point per packet of the channel. The dialog ends saying so, its bar at 100 %.
TEST_F(ExportDlgTest, EveryGisFormatOfferedIsWrittenByMapwright)
{
    CScratchFolder folder("gis_formats");
    const std::string source = folder.F_path("result.qdf");
    constexpr int points = 40;
    ASSERT_TRUE(F_writeDemoResult(source, points));
    // The list depends on the drivers the installed GDAL offers, so the loop takes it from the
    // program instead of naming the formats here.
    const std::vector<Application_Base::SGisOutputFormat> formats =
        Application_Base::F_getAvailableGisOutputFormats();
    // Debian's GDAL writes all nine, GMT under its name "OGR_GMT"; DGN, which cannot keep the
    // trajectory, is not offered.
    ASSERT_EQ(formats.size(), Application_Base::F_getGisOutputFormats().size() - 1);
    // Fixes the place of GMT in the list and the driver name the program passes on.
    EXPECT_STREQ(formats[5].driver, "OGR_GMT");
    // The drivers must be registered in this process as well, since the files are opened here and
    // not only in Mapwright.
    GDALAllRegister();
    for (std::size_t index = 0; index < formats.size(); ++index)
    {
        const Application_Base::SGisOutputFormat& format = formats[index];
        SCOPED_TRACE(format.driver);
        // A new dialog for each format starts with empty messages, so the checks below see one run
        // only.
        CRecorded<CExportGisDlg> dialog({{source, {F_demoNav()}, 0.0, ""}}, 0, "demo-nav", "");
        dialog.P_prepare(F_folderOf(MAPWRIGHT_PROGRAM));
        ASSERT_EQ(dialog.F_formatItem()->count(), static_cast<int>(formats.size()));
        dialog.F_formatItem()->setCurrentIndex(static_cast<int>(index));
        EXPECT_EQ(dialog.F_formatItem()->currentText().toStdString(), format.description);
        const std::string target = dialog.F_targetItem()->text().toStdString();
        // The target proposed must follow the format, as its extension is what the user sees and
        // the file is written under that name.
        EXPECT_EQ(std::filesystem::path(target).extension().string(), format.extension);
        dialog.F_startButton()->click();
        ASSERT_TRUE(dialog.F_waitForEnd());
        EXPECT_TRUE(dialog.F_lastEnd()->F_succeeded())
            << dialog.F_lastEnd()->exitCode << " " << ::testing::PrintToString(dialog.output);
        // The streamed text is evaluated only when the expectation fails, and then there is a
        // first warning; front() is not called on an empty list.
        EXPECT_TRUE(dialog.warnings.empty()) << dialog.warnings.front().toStdString();
        EXPECT_EQ(dialog.F_progressBar()->value(), 100);
        const std::string said = "The export is complete: " + target + ".";
        EXPECT_EQ(dialog.output.back(), "0 " + said);
        EXPECT_EQ(dialog.status, std::vector<std::string>{said});

        GDALDatasetH written =
            GDALOpenEx(target.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
        ASSERT_NE(written, nullptr) << target;
        GIntBig features = 0;
        // The points are summed over all layers, since a driver may spread them over more than
        // one. TRUE makes GDAL count by reading when the number is not at hand.
        for (int layer = 0; layer < GDALDatasetGetLayerCount(written); ++layer)
            features += OGR_L_GetFeatureCount(GDALDatasetGetLayer(written, layer), TRUE);
        EXPECT_EQ(features, points);
        // The handle is closed in each round, so that the data set is not left open when the next
        // format is written.
        GDALClose(written);
    }
}

TEST_F(ExportDlgTest, ClosingIsRefusedWhileRunningAndDestroyingPutsTheEarlierTargetBack)
{
    CScratchFolder folder("hanging_dialog");
    const std::string source = folder.F_path("result.qdf");
    std::ofstream(source) << "qdf";
    std::string target;
    {
        // The inner scope matters: the dialog is destroyed while its child still runs, and that is
        // the case under test.
        CHangingExportDlg dialog({{source, {}, 0.0, ""}}, 0, "");
        dialog.P_prepare("/");
        target = dialog.F_targetPath();
        std::ofstream(target) << "earlier";
        dialog.F_startButton()->click();
        ASSERT_TRUE(dialog.F_isRunning());
        // The earlier file may be moved away for the run; this goes on until a file stands at the
        // target again. Events are handled meanwhile so that the dialog can work.
        while (!std::filesystem::exists(target))
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        // The two ways out of a dialog, closing the window and rejecting it, must each be refused
        // with a warning, hence two equal texts.
        dialog.close();
        dialog.reject();
        EXPECT_EQ(dialog.warnings,
                  (std::vector<QString>(2, "The process must be stopped before closing this window.")));
        // Stop sends "stop"; tee copies it and keeps running.
        dialog.F_startButton()->click();
        // The stop was sent but not obeyed, so the dialog must go on reporting a running child;
        // nothing but its destruction ends this one.
        EXPECT_TRUE(dialog.F_isRunning());
    }
    // The part tee wrote is gone, the earlier target back in its place.
    EXPECT_EQ(F_readFile(target), "earlier");
    EXPECT_TRUE(std::filesystem::exists(source));
}

TEST_F(ExportDlgTest, PeriodBoundsAreProcessingTimesPassedInTheFilesOwnTime)
{
    CScratchFolder folder("period");
    const std::string source = folder.F_path("x.qdf");
    std::ofstream(source) << "qdf";
    using Tools_DateTime::c_ticksPerSecond;
    using Tools_DateTime::CDateTimeSpan;
    const Business_Processing::CProcessingTimeReference reference;
    // The file is moved by 2 s and its channel NAV by 0.5 s. Both values are set on the data file
    // itself, and these are the ones the period uses.
    Business_Processing::CQdfDataFile qdf(source, CDateTimeSpan(2 * c_ticksPerSecond), reference);
    qdf.P_setChannelTimeOffset(CDateTimeSpan(c_ticksPerSecond / 2), "NAV");
    const Business_Project::CAdaptorLibrary library;
    // The record's last member names the data file, so F_withSources keeps it instead of making
    // one. The channel's own 0.25 from F_navigation differs from the 0.5 above, which shows where
    // the offset is taken from.
    const std::vector<S_exportDataFile> files{{source, {F_navigation("NAV", 1)}, 2.0, "", &qdf}};

    // With a channel: the file's and the channel's offsets are taken off.
    CRecorded<CExportGisDlg> gis(files, 0, "NAV", "");
    gis.P_setAdaptorLibrary(&library);
    gis.P_prepare("/gui");
    gis.F_fromItem()->setText("100");
    gis.F_toItem()->setText("200.25");
    auto arguments = gis.F_arguments();
    ASSERT_TRUE(arguments);
    // 100 - 2 - 0.5 gives 97.500, and 200.25 - 2.5 gives 197.750.
    EXPECT_EQ(F_option(*arguments, "/from"), "97.500");
    EXPECT_EQ(F_option(*arguments, "/to"), "197.750");

    // All channels: the file's own offset only.
    CRecorded<CExportTxtDlg> text(files, 0, "");
    text.P_setAdaptorLibrary(&library);
    text.P_prepare("/gui");
    text.F_fromItem()->setText("100");
    arguments = text.F_arguments();
    ASSERT_TRUE(arguments);
    // The text export of all channels has no single channel offset to take off, so 100 - 2 gives
    // 98.000. The upper bound was left empty, and no "/to" is sent.
    EXPECT_EQ(F_option(*arguments, "/from"), "98.000");
    EXPECT_EQ(F_option(*arguments, "/to"), "");
}

TEST_F(ExportDlgTest, ValidationRefusesBadItems)
{
    CScratchFolder folder("validation");
    const std::string source = folder.F_path("result.qdf");
    std::ofstream(source) << "qdf";
    const struct
    {
        // A null pointer leaves the proposed target in place, and an empty text stands for the
        // source's own path, which is not known when the table is written. Anything else is typed
        // as it is.
        const char* target;
        const char* from;
        const char* decimation;
        QString refusal;
    } cases[] = {
        {"  ", "", "5", "Target file must be specified."},
        {"/no/such/folder/x.shp", "", "5", "Target folder must exist."},
        {"", "", "5", "The target file must not be a source file."},
        {nullptr, "soon", "5", "Invalid processing time."},
        {nullptr, "", "0", "Please enter a positive value."},
        {nullptr, "", "+5", "Please enter a positive value."},
    };
    // Each case has one bad item and the others good, so exactly one refusal is expected and it
    // must be the one belonging to that item.
    for (const auto& c : cases)
    {
        CRecorded<CExportGisDlg> dialog({{source, {F_navigation("NAV", 1)}, 0.0, ""}}, 0, "NAV", "");
        dialog.P_prepare("/gui");
        if (c.target != nullptr)
            dialog.F_targetItem()->setText(*c.target ? c.target : source.c_str());
        dialog.F_fromItem()->setText(c.from);
        // The decimation value counts only while this is ticked; without it the cases "0" and "+5"
        // would pass.
        dialog.F_decimateItem()->setChecked(true);
        dialog.F_decimationValueItem()->setText(c.decimation);
        EXPECT_FALSE(dialog.F_arguments());
        EXPECT_EQ(dialog.warnings, std::vector<QString>{c.refusal}) << c.refusal.toStdString();
    }

    // "Only" with no channel to choose is refused rather than run on every channel.
    CRecorded<CExportTxtDlg> text({{source, {}, 0.0, ""}}, 0, "");
    text.P_prepare("/gui");
    // Index 2 is "Only". The file has no channels, so the choice beside it stays empty.
    text.F_methodItem()->setCurrentIndex(2);
    EXPECT_FALSE(text.F_arguments());
    EXPECT_EQ(text.warnings, std::vector<QString>{"A channel must be selected."});
}

TEST_F(ExportDlgTest, GisDialogBuildsItsCommandFromTheItems)
{
    CScratchFolder folder("gis");
    const std::string source = folder.F_path("x.qdf");
    std::ofstream(source) << "qdf";
    const std::string other = folder.F_path("y.qdf");
    std::ofstream(other) << "qdf";
    // TWO holds two positions, so the field choice matters for it; ONE holds one. The second file
    // has a channel without a position, which must not be offered later.
    CRecorded<CExportGisDlg> dialog({{source, {F_navigation("ONE", 1), F_navigation("TWO", 2)}, 1.0, ""},
                                     {other, {F_navigation("IMU", 0), F_navigation("Y", 1)}, 0.0, ""}},
                                    0, "TWO", "lat1");
    dialog.F_settings().format = "geojson"; // differs in case: the default format
    dialog.P_prepare("/gui");
    EXPECT_EQ(dialog.F_targetPath(), F_beside(source, ".shp"));
    // "Automatic" and the two triples of channel TWO.
    EXPECT_EQ(dialog.F_fieldItem()->count(), 3);
    // The entry chosen is the triple whose latitude field was named at creation, "lat1". The tab
    // in front sets the triples in under "Automatic".
    EXPECT_EQ(dialog.F_fieldItem()->currentText().toStdString(),
              "\tPosition 1 / Nav / Latitude 1, Longitude 1, Altitude 1");
    // Choosing another format changes the extension of the proposed target at once, from ".shp" to
    // ".geojson".
    dialog.F_formatItem()->setCurrentIndex(2);
    EXPECT_EQ(dialog.F_targetItem()->text().toStdString(), F_beside(source, ".geojson"));
    dialog.F_fromItem()->setText("10");
    // "/toffset" is the record's 1.0 for the file plus 0.25 for the channel. The lower bound stays
    // 10.000, because the data file that F_withSources made has no offset of its own to take off.
    EXPECT_EQ(dialog.F_arguments(),
              (std::vector<std::string>{"/gui/Mapwright", "/remote", "/f", "GeoJSON", "/c", "TWO", "/l",
                                        "lat1", "/toffset", "1.250000", "/from", "10.000", source,
                                        F_beside(source, ".geojson")}));

    // One triple only: "Automatic" alone, and no field on the line.
    dialog.F_channelItem()->setCurrentIndex(0);
    EXPECT_EQ(dialog.F_fieldItem()->count(), 1);
    // Without the time reference "/toffset" goes, while the bound typed earlier stays on the line.
    // The channel chosen is now ONE, and with no choice of field "/l" is gone too.
    dialog.F_timeReferenceItem()->setChecked(false);
    EXPECT_EQ(dialog.F_arguments(),
              (std::vector<std::string>{"/gui/Mapwright", "/remote", "/f", "GeoJSON", "/c", "ONE", "/from",
                                        "10.000", source, F_beside(source, ".geojson")}));

    // A new source lists its own channels that hold a position (not its IMU channel) and gives a
    // new default target, of the format chosen.
    P_chooseDataFile(dialog.F_sourceItem(), 1);
    // Of the second file's two channels only Y has a latitude and a longitude. The target follows
    // the new source and keeps the GeoJSON extension.
    EXPECT_EQ(dialog.F_channelItem()->count(), 1);
    EXPECT_EQ(dialog.F_channelItem()->currentText(), "Y (display)");
    EXPECT_EQ(dialog.F_targetItem()->text().toStdString(), F_beside(other, ".geojson"));
    dialog.P_screenshot("export-gis");
}

// The GIS and KML exports offer the channels the exporters can place, a latitude and a longitude
// with or without a height after them, and nothing else (not the IMU or UTC channels, even when named
// at creation); a channel without a height has "Automatic" alone.
TEST_F(ExportDlgTest, PositionExportsOfferEveryChannelWithALatitudeAndALongitude)
{
    CScratchFolder folder("placeable");
    const std::string source = folder.F_path("x.qdf");
    std::ofstream(source) << "qdf";
    // Latitude and longitude stand side by side with no altitude, which is enough to place a
    // point.
    S_exportChannel flat{"GPRMC", "GPRMC", {}, 0.0};
    flat.fields = {{"date", "Date", E_nature::other, {}},
                   {"latitude", "Latitude", E_nature::latitude, {}},
                   {"longitude", "Longitude", E_nature::longitude, {}},
                   {"speed", "Speed", E_nature::other, {}}};
    // The longitude does not follow the latitude directly, so this channel is not offered although
    // it has both fields.
    S_exportChannel apart{"APART", "APART", {}, 0.0};
    apart.fields = {{"latitude", "Latitude", E_nature::latitude, {}},
                    {"speed", "Speed", E_nature::other, {}},
                    {"longitude", "Longitude", E_nature::longitude, {}}};
    const std::vector<S_exportDataFile> files = {
        {source,
         {F_navigation("IMU", 0), F_navigation("UTC", 0), flat, apart, F_navigation("NAV", 1)},
         0.0,
         ""}};
    // Collects the entries as the user sees them, that is by display name, in list order.
    const auto offered = [](QComboBox* channels)
    {
        std::vector<std::string> names;
        for (int i = 0; i < channels->count(); ++i)
            names.push_back(channels->itemText(i).toStdString());
        return names;
    };
    // Two of the five channels remain, in the order of the file: IMU and UTC have no fields and
    // APART has its pair split.
    const std::vector<std::string> placeable = {"GPRMC", "NAV (display)"};
    {
        CRecorded<CExportGisDlg> gis(files, 0, "GPRMC", "");
        gis.P_prepare("/gui");
        EXPECT_EQ(offered(gis.F_channelItem()), placeable);
        EXPECT_EQ(gis.F_channelItem()->currentText(), "GPRMC");
        ASSERT_EQ(gis.F_fieldItem()->count(), 1);
        EXPECT_EQ(gis.F_fieldItem()->currentText(), "Automatic");
        const auto arguments = gis.F_arguments();
        ASSERT_TRUE(arguments);
        EXPECT_EQ(F_option(*arguments, "/c"), "GPRMC");
        // "Automatic" leaves the choice of field to the exporter, so the option is absent and not
        // sent with an empty value.
        EXPECT_EQ(std::find(arguments->begin(), arguments->end(), "/l"), arguments->end());
    }
    // A channel that cannot be placed and an empty name end the same way: the first channel
    // offered is chosen.
    for (const char* named : {"IMU", ""})
    {
        SCOPED_TRACE(named);
        CRecorded<CExportKmlDlg> kml(files, 0, named, "");
        kml.P_prepare("/gui");
        EXPECT_EQ(offered(kml.F_channelItem()), placeable);
        EXPECT_EQ(kml.F_channelItem()->currentText(), "GPRMC");
    }
}

// Sentrel's channel of RMC sentences (a latitude and a longitude, no height) as the project lists
// it: offered with "Automatic", and written by the real Mapwright as one 2D point per sentence.
TEST_F(ExportDlgTest, ARecommendedMinimumChannelIsExportedAsTwoDimensionalPoints)
{
    CScratchFolder folder("gis_2d");
    constexpr int sentences = 30;
    std::string text;
    for (int i = 0; i < sentences; ++i)
    {
        // The longest sentence is far below 128 characters, and snprintf would cut rather than
        // overrun.
        char body[128];
        // The seconds run from 00 to 29 and the latitude's minutes from 07.038 to 07.067, so each
        // sentence has its own time and place and a lost or swapped one can be told.
        std::snprintf(body, sizeof body,
                      "GNRMC,1200%02d.00,A,4807.%03d,N,01131.000,E,010.0,084.4,070321,003.1,W,D", i, 38 + i);
        // The NMEA checksum is the exclusive or of the characters between "$" and "*". It is taken
        // over the body before these two are added.
        unsigned sum = 0;
        for (const char* c = body; *c != '\0'; ++c)
            sum ^= static_cast<unsigned char>(*c);
        char suffix[8];
        // Two upper-case hexadecimal digits, then carriage return and line feed, as NMEA sentences
        // end.
        std::snprintf(suffix, sizeof suffix, "*%02X\r\n", sum);
        text += std::string("$") + body + suffix;
    }
    const std::string nmea = folder.F_path("fixes.nmea");
    // Opened as binary so that the line ends are written as they are.
    std::ofstream(nmea, std::ios::binary) << text;
    const std::string source = folder.F_path("fixes.qdf");
    QProcess sentrel;
    sentrel.start(QStringLiteral(SENTREL_PROGRAM),
                  {"/remote", QString::fromStdString(nmea), QString::fromStdString(source)});
    // Its standard input stays open: its end would stop the import.
    ASSERT_TRUE(sentrel.waitForFinished(60000));
    ASSERT_EQ(sentrel.exitCode(), 0) << sentrel.readAllStandardOutput().toStdString();

    Business_Project::CCormalInsProject project;
    // The project makes the data file and lists its channels, so the records below come from the
    // program's own path and not from hand-written fields.
    Business_Processing::CQdfDataFile* file = project.F_addDataFile(source);
    ASSERT_NE(file, nullptr);
    const std::vector<S_exportDataFile> files = Application_Base_Dialogs::F_exportDataFiles(project);
    ASSERT_EQ(files.size(), 1u);
    std::string channel;
    // F_isPlaceable finds the channel, as its name is the importer's choice. If there were several
    // the last would be taken; the count of one checked on the dialog rules that out.
    for (const S_exportChannel& candidate : files[0].channels)
        if (F_isPlaceable(candidate.fields))
            channel = candidate.name;
    ASSERT_FALSE(channel.empty());

    CRecorded<CExportGisDlg> dialog(files, 0, channel, "");
    dialog.P_prepare(F_folderOf(MAPWRIGHT_PROGRAM));
    ASSERT_EQ(dialog.F_channelItem()->count(), 1);
    EXPECT_EQ(dialog.F_fieldItem()->currentText(), "Automatic");
    dialog.F_formatItem()->setCurrentIndex(2);
    const std::string target = dialog.F_targetItem()->text().toStdString();
    dialog.F_startButton()->click();
    ASSERT_TRUE(dialog.F_waitForEnd());
    ASSERT_TRUE(dialog.F_lastEnd());
    // Exit code 4, an incomplete export, is accepted beside 0. Whether the points are right is
    // settled by reading the file below.
    EXPECT_TRUE(dialog.F_lastEnd()->exitCode == 0 || dialog.F_lastEnd()->exitCode == 4)
        << dialog.F_lastEnd()->exitCode << " " << ::testing::PrintToString(dialog.output);
    GDALAllRegister();
    GDALDatasetH written =
        GDALOpenEx(target.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
    ASSERT_NE(written, nullptr) << target << " " << ::testing::PrintToString(dialog.output);
    // Each sentence's place, in its order; the height, which the channel has not, is Mapwright's own.
    std::vector<std::pair<double, double>> places;
    for (int index = 0; index < GDALDatasetGetLayerCount(written); ++index)
    {
        OGRLayerH layer = GDALDatasetGetLayer(written, index);
        OGR_L_ResetReading(layer);
        // Each feature returned belongs to the caller and is destroyed in the loop. The geometry
        // is only borrowed from it, so the coordinates are copied out first.
        while (OGRFeatureH feature = OGR_L_GetNextFeature(layer))
        {
            // Y is the latitude and X the longitude; the pair is stored in that order.
            if (OGRGeometryH geometry = OGR_F_GetGeometryRef(feature))
                places.emplace_back(OGR_G_GetY(geometry, 0), OGR_G_GetX(geometry, 0));
            OGR_F_Destroy(feature);
        }
    }
    GDALClose(written);
    ASSERT_EQ(places.size(), static_cast<std::size_t>(sentences));
    // The step is sentences - 1, so only the first and the last place, 0 and 29, are compared. The
    // count above covers the rest.
    for (int i = 0; i < sentences; i += sentences - 1)
    {
        // NMEA writes degrees and minutes together: 4807.038 is 48 degrees and 7.038 minutes, or
        // 48.1173 degrees. For the last sentence the minutes are 7.038 + 0.029 = 7.067.
        EXPECT_NEAR(places[static_cast<std::size_t>(i)].first, 48.0 + (7.038 + 0.001 * i) / 60.0, 1e-7) << i;
        // 01131.000 is 11 degrees and 31 minutes, the same for every sentence.
        EXPECT_NEAR(places[static_cast<std::size_t>(i)].second, 11.0 + 31.0 / 60.0, 1e-7) << i;
    }
    // The user must be told that the channel has no height, so the exporter's remark has to reach
    // the output panel. Any line may hold it.
    EXPECT_TRUE(std::any_of(dialog.output.begin(), dialog.output.end(),
                            [](const std::string& line)
                            { return line.find("only available in 2D") != std::string::npos; }))
        << ::testing::PrintToString(dialog.output);
}

TEST_F(ExportDlgTest, TheProgramsAreThoseTheSettingsName)
{
    CScratchFolder folder("programs");
    const std::string source = folder.F_path("x.qdf");
    std::ofstream(source) << "qdf";
    Application_Base_Configuration::CBaseConfigFile settings;
    // A relative name may hold a folder; it is joined to the GUI folder, which gives
    // "/gui/gis/MyMapwright".
    settings.process->mapwright->F_setText("gis/MyMapwright");
    settings.process->scribant->F_setText("/opt/tools/scribant2");
    const std::vector<S_exportDataFile> files{{source, {F_navigation("NAV", 1)}, 0.0, ""}};

    CRecorded<CExportGisDlg> gis(files, 0, "NAV", "");
    gis.P_setProcessSettings(settings.process);
    gis.P_prepare("/gui");
    const auto gisArguments = gis.F_arguments();
    ASSERT_TRUE(gisArguments);
    EXPECT_EQ(gisArguments->front(), "/gui/gis/MyMapwright");

    // An absolute name stands as it is.
    CRecorded<CExportTxtDlg> text(files, 0, "NAV");
    text.P_setProcessSettings(settings.process);
    text.P_prepare("/gui");
    const auto textArguments = text.F_arguments();
    ASSERT_TRUE(textArguments);
    EXPECT_EQ(textArguments->front(), "/opt/tools/scribant2");
}

TEST_F(ExportDlgTest, TextDialogKeepsTheChannelAcrossSources)
{
    CScratchFolder folder("text");
    const std::string a = folder.F_path("a.qdf");
    const std::string b = folder.F_path("b.qdf");
    std::ofstream(a) << "qdf";
    std::ofstream(b) << "qdf";
    // NAV is in both files while the first channel differs, so a dialog that went back to the
    // first entry would show X after the change.
    CRecorded<CExportTxtDlg> dialog({{a, {F_navigation("UTC", 0), F_navigation("NAV", 0)}, 0.0, ""},
                                     {b, {F_navigation("X", 0), F_navigation("NAV", 0)}, 0.0, ""}},
                                    0, "NAV");
    dialog.P_prepare("/gui");
    // A channel named at creation sets the method to "Only"; the dialog would otherwise start
    // without a channel to choose.
    EXPECT_EQ(dialog.F_methodItem()->currentText(), "Only");
    EXPECT_EQ(dialog.F_channelItem()->currentText(), "NAV (display)");
    P_chooseDataFile(dialog.F_sourceItem(), 1);
    dialog.F_headerItem()->setChecked(false);
    // The source is now b. The channel was found again by its name, and the target moved along
    // with the source.
    EXPECT_EQ(dialog.F_arguments(), (std::vector<std::string>{"/gui/scribant", "/remote", "/header", "no",
                                                              "/c", "NAV", b, F_beside(b, ".txt")}));
    dialog.F_methodItem()->setCurrentIndex(0);
    // Under "All" the channel item does not exist, so callers must ask for it anew after a change
    // of method and not keep the pointer.
    EXPECT_EQ(dialog.F_channelItem(), nullptr);
    EXPECT_EQ(dialog.F_arguments(), (std::vector<std::string>{"/gui/scribant", "/remote", "/header", "no", b,
                                                              F_beside(b, ".txt")}));
    dialog.P_screenshot("export-text");
}

namespace
{
// A settings file with the export section alone, enough for the dialogs to read from and save to
// without the program's full configuration.
class CSettingsFile : public Application::CXmlConfigFile
{
  public:
    // Keeps the address of the section that P_addSection returns. The pointer is meant for use
    // while this file object lives.
    CSettingsFile() : exportDialog(&P_addSection<Application_Base_Configuration::CBaseCnfExportDialog>(*this))
    {
    }
    Application_Base_Configuration::CBaseCnfExportDialog* exportDialog;
};
} // namespace

TEST_F(ExportDlgTest, SettingsAreRestoredAndSavedAsTheItemsPass)
{
    CScratchFolder folder("settings");
    const std::string source = folder.F_path("x.qdf");
    std::ofstream(source) << "qdf";
    CSettingsFile file;
    auto& settings = *file.exportDialog;
    // Not a number, so the item opens empty instead of showing the text or refusing to open.
    settings.from->F_setText("soon");
    settings.to->F_setText("20.5");
    // The stored word is matched without regard to case; when saved it is written in its usual
    // form, as "weekSeconds" shows below.
    settings.sbet->timestampingReference->F_setText("DAYSECONDS");
    // False stands for the suffix convention, index 1 in the list.
    settings.sbet->pospacConvention->F_setBool(false);
    settings.openAtEnd->F_setBool(false);
    {
        CRecorded<CExportSbetDlg> dialog({{source, {F_navigation("NAV", 0)}, 0.0, ""}}, 0, "NAV");
        dialog.P_setSettings(&settings);
        dialog.P_prepare("/gui");
        EXPECT_EQ(dialog.F_fromItem()->text(), "");
        // The bound is shown with three decimals, and that is also the text saved back: 20.5
        // becomes "20.500".
        EXPECT_EQ(dialog.F_toItem()->text(), "20.500");
        EXPECT_EQ(dialog.F_timestampingItem()->currentText(), "Day seconds");
        EXPECT_EQ(dialog.F_conventionItem()->currentIndex(), 1);
        dialog.F_timestampingItem()->setCurrentIndex(0);
        dialog.F_accuracyItem()->setChecked(true);
        dialog.F_decimateItem()->setChecked(true);
        dialog.F_decimationValueItem()->setText("0");
        // The decimation fails; what was read before it stays saved.
        EXPECT_FALSE(dialog.F_arguments());
        EXPECT_EQ(settings.sbet->timestampingReference->F_getText(), "weekSeconds");
        EXPECT_TRUE(settings.sbet->outputAccuracyFile->F_getBool());
        EXPECT_TRUE(settings.sbet->decimate->F_getBool());
        // The refused "0" is not stored. The value stays at its default of 100, although the tick
        // beside it was saved.
        EXPECT_EQ(settings.sbet->decimationValue->F_getUInt(), 100u);
        EXPECT_EQ(settings.to->F_getText(), "20.500");
        // This choice is not read by F_arguments; it reaches the settings when the dialog is
        // destroyed, so it is checked after the scope.
        dialog.F_closeAtEndItem()->setChecked(false);
    }
    EXPECT_FALSE(settings.closeAtEnd->F_getBool());

    // A word that names no choice falls back to the first one, "Week seconds".
    settings.sbet->timestampingReference->F_setText("monthSeconds");
    CRecorded<CExportSbetDlg> other({{source, {F_navigation("NAV", 0)}, 0.0, ""}}, 0, "NAV");
    other.P_setSettings(&settings);
    other.P_prepare("/gui");
    EXPECT_EQ(other.F_timestampingItem()->currentText(), "Week seconds");

    // The format is looked up by its driver name, while the list shows its description. The
    // proposed target takes the extension that belongs to it.
    settings.gis->format->F_setText("MapInfo File");
    CRecorded<CExportGisDlg> gis({{source, {F_navigation("NAV", 1)}, 0.0, ""}}, 0, "NAV", "");
    gis.P_setSettings(&settings);
    gis.P_prepare("/gui");
    EXPECT_EQ(gis.F_targetPath(), F_beside(source, ".tab"));
    EXPECT_EQ(gis.F_formatItem()->currentText(), "MapInfo dataset (.tab)");
}

TEST_F(ExportDlgTest, ReportDialogRunsTheAnalyserBesideTheSource)
{
    CScratchFolder folder("report");
    const std::string source = folder.F_path("result.qdf");
    ASSERT_TRUE(F_writeDemoResult(source, 600));
    // The report is offered by the file's name: a result qualifies, a "-diff-01" file does not.
    // The second path need not exist for that.
    EXPECT_TRUE(F_offersReport(source));
    EXPECT_FALSE(F_offersReport("/d/dive3-diff-01.qdf"));
    CRecorded<CTrackscanDlg> dialog({{source, {}, 0.0, ""}}, 0);
    // An empty name gives the scratch folder itself, so the target folder set here and the
    // source's own are the same.
    dialog.P_setTargetFolder(folder.F_path(""));
    dialog.P_prepare(F_folderOf(TRACKSCAN_PROGRAM));
    EXPECT_EQ(dialog.windowTitle(), "QA/QC report");
    // The full program path is expected, since the folder given to P_prepare and the default name
    // join to it. The report takes no options beyond source and target.
    EXPECT_EQ(dialog.F_arguments(),
              (std::vector<std::string>{TRACKSCAN_PROGRAM, "/remote", source, F_beside(source, ".html")}));
    dialog.P_screenshot("qaqc-report");
    dialog.F_startButton()->click();
    ASSERT_TRUE(dialog.F_waitForEnd());
    EXPECT_TRUE(dialog.F_lastEnd()->F_succeeded()) << dialog.F_lastEnd()->exitCode;
    EXPECT_TRUE(dialog.warnings.empty());
    EXPECT_GT(std::filesystem::file_size(F_beside(source, ".html")), 0u);
}

TEST_F(ExportDlgTest, TemplateDialogBindsTheDataSourcesAndRunsTemplex)
{
    CScratchFolder folder("template");
    const std::string source = folder.F_path("result.qdf");
    ASSERT_TRUE(F_writeDemoResult(source, 50));
    const std::string other = folder.F_path("other.qdf");
    std::ofstream(other) << "qdf";
    // Well-formed XML with another root element, so that it is refused for its content and not for
    // its syntax.
    std::ofstream(folder.F_path("not-a-template.xml")) << "<nothing/>";
    CSettingsFile file;
    // The template comes through the settings, and opening the dialog loads it; the items checked
    // below exist only because of that.
    file.exportDialog->udt->templateFileName->F_setText(TEST_DATA_DIR "/latitude.tkpudt");
    CRecorded<CExportUdtDlg> dialog(
        {{source, {{"UTC", "UTC", {}, 0.0}, F_demoNav()}, 0.0, ""}, {other, {}, 0.0, ""}}, 0, "");
    dialog.P_setSettings(file.exportDialog);
    dialog.P_prepare(F_folderOf(TEMPLEX_PROGRAM));
    // The extension ".lat" comes from the template, not from the dialog.
    EXPECT_EQ(dialog.F_targetPath(), F_beside(source, ".lat"));
    ASSERT_EQ(dialog.F_sourceItems().size(), 1u);
    ASSERT_EQ(dialog.F_parameterItems().size(), 1u);
    // The first data source takes the channel given at creation; with none, the template's default.
    EXPECT_EQ(F_shown(dialog.F_sourceItems()[0].second), "demo nav");
    // A file without that channel leaves the data source unbound.
    P_chooseDataFile(dialog.F_sourceItems()[0].first, 1);
    EXPECT_EQ(F_shown(dialog.F_sourceItems()[0].second), "");
    // An unbound data source is refused with the first of the two warnings compared below.
    EXPECT_FALSE(dialog.F_arguments());
    P_chooseDataFile(dialog.F_sourceItems()[0].first, 0);
    EXPECT_EQ(F_shown(dialog.F_sourceItems()[0].second), "demo nav");
    // The template's parameter takes a number, so "12x" gives the second warning.
    dialog.F_parameterItems()[0]->setText("12x");
    EXPECT_FALSE(dialog.F_arguments());
    dialog.F_parameterItems()[0]->setText(" 12");
    EXPECT_EQ(dialog.warnings, (std::vector<QString>{"You must select a channel for each data source.",
                                                     "Invalid parameter value."}));
    // "main" is the name for the input file when a data source reads it. The blank in " 12" is
    // accepted by the check and passed on as typed.
    EXPECT_EQ(dialog.F_arguments(),
              (std::vector<std::string>{TEMPLEX_PROGRAM, "/remote", "/t", TEST_DATA_DIR "/latitude.tkpudt",
                                        "/ds", "nav", "main.demo-nav", "/p", "ship", " 12", source,
                                        F_beside(source, ".lat")}));
    dialog.P_screenshot("export-template");
    dialog.F_startButton()->click();
    ASSERT_TRUE(dialog.F_waitForEnd());
    EXPECT_TRUE(dialog.F_lastEnd()->F_succeeded()) << dialog.F_lastEnd()->exitCode;
    std::ifstream lines(F_beside(source, ".lat"));
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the line.
    EXPECT_EQ(line.rfind("row;43.1", 0), 0u) << line;

    // A file that is not a template empties the item and drops the template's items.
    dialog.warnings.clear();
    dialog.F_templateItem()->setText(QString::fromStdString(folder.F_path("not-a-template.xml")));
    // Setting the text from code does not stand for the user's finished edit, so the handler is
    // called by hand.
    dialog.P_onTemplateChanged();
    EXPECT_EQ(dialog.F_templateItem()->text(), "");
    EXPECT_TRUE(dialog.F_sourceItems().empty());
    // The item was emptied by the refusal, so asking for the command now fails on the missing
    // template and adds the second warning.
    EXPECT_FALSE(dialog.F_arguments());
    EXPECT_EQ(dialog.warnings, (std::vector<QString>{"This file is not a valid user defined template.",
                                                     "The user defined template file must exist."}));
}

namespace
{
// A navigation channel with an enumerated status field in a group.
S_exportChannel F_navigationWithStatus(const std::string& name)
{
    S_exportChannel channel = F_navigation(name, 1);
    S_exportField status{"status", "Status", E_nature::other, {"Quality", "Nav"}};
    // Only an enumerated field can be used for grouping. The two groups appear in front of its
    // label, as in "Quality / Nav / Status".
    status.enumerated = true;
    channel.fields.push_back(status);
    return channel;
}
} // namespace

TEST_F(ExportDlgTest, KmlDialogShowsTheItemsOfEachChoice)
{
    CScratchFolder folder("kml_items");
    const std::string source = folder.F_path("x.qdf");
    std::ofstream(source) << "qdf";
    CRecorded<CExportKmlDlg> dialog(
        {{source, {F_navigation("PLAIN", 1), F_navigationWithStatus("STATUS")}, 0.0, ""}}, 0, "STATUS", "");
    dialog.P_prepare("/gui");
    // Construction values: user-defined colour, clamp to ground, no grouping.
    EXPECT_TRUE(dialog.F_isShown(dialog.F_pointsColorItem()));
    // Thresholds belong to the standard deviation mode, scale factor and offset to the altitude
    // modes that do not clamp. Each is hidden while its mode is not chosen.
    EXPECT_FALSE(dialog.F_isShown(dialog.F_lowThresholdItem()));
    EXPECT_FALSE(dialog.F_isShown(dialog.F_scaleFactorItem()));
    EXPECT_FALSE(dialog.F_isShown(dialog.F_offsetItem()));
    EXPECT_TRUE(dialog.F_isShown(dialog.F_groupOutputItem()));
    // Grouping is offered because the channel has an enumerated field, but the field choice waits
    // until group output is ticked.
    EXPECT_FALSE(dialog.F_isShown(dialog.F_groupingFieldItem()));

    // Index 2 colours by standard deviation: the two thresholds take the place of the single
    // colour.
    dialog.F_colorModeItem()->setCurrentIndex(2);
    EXPECT_FALSE(dialog.F_isShown(dialog.F_pointsColorItem()));
    EXPECT_TRUE(dialog.F_isShown(dialog.F_lowThresholdItem()));
    EXPECT_TRUE(dialog.F_isShown(dialog.F_highThresholdItem()));
    // Switching the points off hides whatever depends on them. Switching them on again must bring
    // back the items of the mode still chosen, not all of them, hence the colour's check after the
    // second loop.
    dialog.F_pointsItem()->setChecked(false);
    for (QWidget* item :
         std::initializer_list<QWidget*>{dialog.F_pointsScaleItem(), dialog.F_colorModeItem(),
                                         dialog.F_lowThresholdItem(), dialog.F_highThresholdItem()})
        EXPECT_FALSE(dialog.F_isShown(item));
    dialog.F_pointsItem()->setChecked(true);
    for (QWidget* item :
         std::initializer_list<QWidget*>{dialog.F_pointsScaleItem(), dialog.F_colorModeItem(),
                                         dialog.F_lowThresholdItem(), dialog.F_highThresholdItem()})
        EXPECT_TRUE(dialog.F_isShown(item));
    EXPECT_FALSE(dialog.F_isShown(dialog.F_pointsColorItem()));

    dialog.F_linesItem()->setChecked(false);
    EXPECT_FALSE(dialog.F_isShown(dialog.F_linesWidthItem()));
    EXPECT_FALSE(dialog.F_isShown(dialog.F_linesColorItem()));
    // Index 3 is "relativeToGround", which uses the scale factor and the offset.
    dialog.F_altitudeModeItem()->setCurrentIndex(3);
    EXPECT_TRUE(dialog.F_isShown(dialog.F_scaleFactorItem()));
    EXPECT_TRUE(dialog.F_isShown(dialog.F_offsetItem()));

    dialog.F_groupOutputItem()->setChecked(true);
    ASSERT_TRUE(dialog.F_isShown(dialog.F_groupingFieldItem()));
    EXPECT_EQ(dialog.F_groupingFieldItem()->currentText(), "Quality / Nav / Status");
    // The thresholds are compared only when the command is asked for, so typing the high one first
    // causes no warning. The blanks around 0.5 are dropped.
    dialog.F_highThresholdItem()->setText("2");
    dialog.F_lowThresholdItem()->setText(" 0.5\t");
    // The dialog's own point scale is 0.2. "/toffset" is the channel's 0.25, as the file's offset
    // is zero. With the lines off, neither their width nor their colour is sent.
    EXPECT_EQ(dialog.F_arguments(), (std::vector<std::string>{"/gui/earthpin",
                                                              "/remote",
                                                              "/c",
                                                              "STATUS",
                                                              "/gb",
                                                              "status",
                                                              "/compress",
                                                              "yes",
                                                              "/points",
                                                              "yes",
                                                              "/pointScale",
                                                              "0.200000",
                                                              "/pointColor",
                                                              "sd",
                                                              "/tmin",
                                                              "0.500000",
                                                              "/tmax",
                                                              "2.000000",
                                                              "/track",
                                                              "no",
                                                              "/am",
                                                              "relativeToGround",
                                                              "/asf",
                                                              "1.000000",
                                                              "/ao",
                                                              "0.000000",
                                                              "/toffset",
                                                              "0.250000",
                                                              source,
                                                              F_beside(source, ".kmz")}));
    dialog.P_screenshot("export-kml");

    // A channel without an enumerated field has no grouping, whatever group output held.
    dialog.F_channelItem()->setCurrentIndex(0);
    EXPECT_FALSE(dialog.F_isShown(dialog.F_groupOutputItem()));
    EXPECT_FALSE(dialog.F_isShown(dialog.F_groupingFieldItem()));
    // The whole group box goes, so that no empty frame is left on the form.
    EXPECT_EQ(dialog.F_groupingGroup()->isHidden(), true);
    const auto arguments = dialog.F_arguments();
    ASSERT_TRUE(arguments);
    // Group output was ticked for the other channel and is still held, but it must not reach the
    // command of a channel without a field to group by.
    EXPECT_EQ(std::find(arguments->begin(), arguments->end(), "/gb"), arguments->end());
}

TEST_F(ExportDlgTest, KmlDialogRefusesBadValues)
{
    CScratchFolder folder("kml_values");
    const std::string source = folder.F_path("x.qdf");
    std::ofstream(source) << "qdf";
    // The five texts typed and the warnings they give, in order. An empty list means that the
    // values are accepted.
    struct S_case
    {
        const char* scale;
        const char* low;
        const char* high;
        const char* factor;
        const char* offset;
        std::vector<QString> warnings;
    };
    const QString positive = "Please enter a positive value.";
    const QString numeric = "Please enter a numeric value.";
    const QString order = "Low SD threshold should be strictly less than high SD threshold.";
    // A scale of zero is allowed although the refusal speaks of a positive value; only negative
    // numbers and text are refused. Equal thresholds are refused like reversed ones, and the two
    // are compared only when both could be read.
    const S_case cases[] = {
        {"0", "1", "2", "1", "0", {}},
        {"-0.1", "1", "2", "1", "0", {positive}},
        {"abc", "1", "2", "1", "0", {positive}},
        {"1", "3", "3", "1", "0", {order}},
        {"1", "4", "3", "1", "0", {order}},
        // The high threshold is still read after a bad low one.
        {"1", "x", "y", "1", "0", {numeric, numeric}},
        {"1", "x", "2", "1", "0", {numeric}},
        // After a bad scale factor the offset is not read.
        {"1", "1", "2", "z", "w", {numeric}},
        {"1", "1", "2", "1", "w", {numeric}},
    };
    for (const S_case& c : cases)
    {
        CRecorded<CExportKmlDlg> dialog({{source, {F_navigation("NAV", 1)}, 0.0, ""}}, 0, "NAV", "");
        dialog.P_prepare("/gui");
        // Standard deviation colours and an altitude mode with a scale factor and an offset are
        // chosen, because items that are not shown would not be read.
        dialog.F_colorModeItem()->setCurrentIndex(2);
        dialog.F_altitudeModeItem()->setCurrentIndex(1);
        dialog.F_pointsScaleItem()->setText(c.scale);
        dialog.F_lowThresholdItem()->setText(c.low);
        dialog.F_highThresholdItem()->setText(c.high);
        dialog.F_scaleFactorItem()->setText(c.factor);
        dialog.F_offsetItem()->setText(c.offset);
        // A command must come exactly when no warning is expected, so a refusal without a message
        // fails here too.
        EXPECT_EQ(dialog.F_arguments().has_value(), c.warnings.empty()) << c.scale << " " << c.low;
        EXPECT_EQ(dialog.warnings, c.warnings) << c.scale << " " << c.low << " " << c.factor;
    }
}

TEST_F(ExportDlgTest, KmlDialogRestoresAndSavesItsSettings)
{
    CScratchFolder folder("kml_settings");
    const std::string source = folder.F_path("x.qdf");
    std::ofstream(source) << "qdf";
    CSettingsFile file;
    auto& kml = *file.exportDialog->kml;
    kml.compress->F_setBool(false);
    // Matched without regard to case, like the other stored words; it selects index 2.
    kml.userPointsColor->F_setText("STANDARDDEVIATION");
    kml.pointsColor->F_setText("ff0000ff");
    // One digit short of eight, so the colour cannot be read and the item shows grey, 0x808080.
    kml.linesColor->F_setText("ff0000f");
    // No altitude mode has this name; the item falls back to index 0, clamping to the ground.
    kml.altitudeMode->F_setText("sideways");
    kml.groupBy->F_setBool(true);
    {
        CRecorded<CExportKmlDlg> dialog({{source, {F_navigation("NAV", 1)}, 0.0, ""}}, 0, "NAV", "");
        dialog.P_setSettings(file.exportDialog);
        dialog.P_prepare("/gui");
        // With compression off the proposed extension is ".kml", where the default would be
        // ".kmz".
        EXPECT_EQ(dialog.F_targetPath(), F_beside(source, ".kml"));
        EXPECT_EQ(dialog.F_colorModeItem()->currentIndex(), 2);
        // The thresholds were not set above, so these are the defaults, 1 and 5, shown with six
        // decimals.
        EXPECT_EQ(dialog.F_lowThresholdItem()->text(), "1.000000");
        EXPECT_EQ(dialog.F_highThresholdItem()->text(), "5.000000");
        EXPECT_EQ(dialog.F_pointsColorItem()->F_color(), 0x0000FFu);
        EXPECT_EQ(dialog.F_linesColorItem()->F_color(), 0x808080u);
        EXPECT_EQ(dialog.F_altitudeModeItem()->currentIndex(), 0);

        // Compress follows only the two Google Earth extensions, in any case.
        dialog.F_targetItem()->setText(QString::fromStdString(folder.F_path("a.KML")));
        dialog.F_compressItem()->setChecked(true);
        EXPECT_EQ(dialog.F_targetItem()->text().toStdString(), folder.F_path("a.kmz"));
        dialog.F_compressItem()->setChecked(false);
        EXPECT_EQ(dialog.F_targetItem()->text().toStdString(), folder.F_path("a.kml"));
        dialog.F_targetItem()->setText(QString::fromStdString(folder.F_path("a.txt")));
        dialog.F_compressItem()->setChecked(true);
        // The extension is neither ".kml" nor ".kmz", so it is taken as the user's own and left
        // alone.
        EXPECT_EQ(dialog.F_targetItem()->text().toStdString(), folder.F_path("a.txt"));

        dialog.F_colorModeItem()->setCurrentIndex(1);
        dialog.F_altitudeModeItem()->setCurrentIndex(4);
        dialog.F_offsetItem()->setText("-2.5");
        // Asking for the command also saves the items, which the checks after the scope rely on.
        ASSERT_TRUE(dialog.F_arguments());
    }
    EXPECT_TRUE(kml.compress->F_getBool());
    EXPECT_EQ(kml.userPointsColor->F_getText(), "userDefined");
    EXPECT_EQ(kml.pointsColor->F_getText(), "ff0000ff");
    // The unreadable colour has been replaced in the settings by the grey that was shown, with its
    // alpha byte.
    EXPECT_EQ(kml.linesColor->F_getText(), "ff808080");
    EXPECT_EQ(kml.altitudeMode->F_getText(), "relativeToSeaFloor");
    EXPECT_DOUBLE_EQ(kml.altitudeOffset->F_getDouble(), -2.5);
    // The channel has no enumerated field: group output keeps its value.
    EXPECT_TRUE(kml.groupBy->F_getBool());
}

TEST_F(ExportDlgTest, KmlValuesAreTypedInTheDisplayUnitsAndStoredInTheirOwn)
{
    CScratchFolder folder("kml_units");
    const std::string source = folder.F_path("x.qdf");
    std::ofstream(source) << "qdf";
    using Library = Business_Project::CAdaptorLibrary;
    Library library;
    // Altitudes and standard deviations are now shown in centimetres, while the settings and the
    // command stay in metres.
    ASSERT_TRUE(library.F_getAdaptor(Library::E_altitude)->F_selectUnit("cm"));
    ASSERT_TRUE(library.F_getAdaptor(Library::E_positionSd)->F_selectUnit("cm"));
    // Without decimals the offset below can be shown only rounded. Reading the text back would
    // then lose digits, which is the case this test guards against.
    library.F_getAdaptor(Library::E_altitude)->P_setDecimals(0);
    CSettingsFile file;
    auto& kml = *file.exportDialog->kml;
    kml.userPointsColor->F_setText("standardDeviation");
    kml.altitudeMode->F_setText("absolute");
    // More digits than the altitude's display shows.
    kml.altitudeOffset->F_setDouble(1.23456789);
    kml.altitudeScaleFactor->F_setDouble(1.0);

    {
        // Shown in the display units, and left as shown the stored values come back unchanged.
        CRecorded<CExportKmlDlg> dialog({{source, {F_navigation("NAV", 1)}, 0.0, ""}}, 0, "NAV", "");
        dialog.P_setSettings(file.exportDialog);
        dialog.P_setAdaptorLibrary(&library);
        dialog.P_prepare("/gui");
        EXPECT_TRUE(dialog.F_offsetItem()->text().endsWith(" cm"))
            << dialog.F_offsetItem()->text().toStdString();
        EXPECT_TRUE(dialog.F_scaleFactorItem()->text().startsWith("100"))
            << dialog.F_scaleFactorItem()->text().toStdString();
        EXPECT_TRUE(dialog.F_lowThresholdItem()->text().endsWith(" cm"));
        const auto arguments = dialog.F_arguments();
        ASSERT_TRUE(arguments);
        // The command has six decimals of the stored 1.23456789, not the rounded value on the
        // screen. The settings keep every digit, so the comparison below is exact.
        EXPECT_EQ(F_option(*arguments, "/ao"), "1.234568");
        EXPECT_EQ(F_option(*arguments, "/asf"), "1.000000");
        EXPECT_EQ(F_option(*arguments, "/tmin"), "1.000000");
        EXPECT_EQ(F_option(*arguments, "/tmax"), "5.000000");
        EXPECT_EQ(kml.altitudeOffset->F_getDouble(), 1.23456789);
    }
    {
        // Typed in the display units (or with another unit's symbol), passed and stored in the stored ones.
        CRecorded<CExportKmlDlg> dialog({{source, {F_navigation("NAV", 1)}, 0.0, ""}}, 0, "NAV", "");
        dialog.P_setSettings(file.exportDialog);
        dialog.P_setAdaptorLibrary(&library);
        dialog.P_prepare("/gui");
        // A number without a symbol is in the display unit: -250 cm is stored as -2.5 m, and a
        // scale factor of 50 as 0.5.
        dialog.F_offsetItem()->setText("-250");
        dialog.F_scaleFactorItem()->setText("50");
        dialog.F_lowThresholdItem()->setText("20 cm");
        // A symbol overrides the display unit, so 0.5 m is stored as 0.5. The low threshold, 20
        // cm, becomes 0.2 and stays below it.
        dialog.F_highThresholdItem()->setText("0.5 m");
        const auto arguments = dialog.F_arguments();
        ASSERT_TRUE(arguments);
        EXPECT_EQ(F_option(*arguments, "/ao"), "-2.500000");
        EXPECT_EQ(F_option(*arguments, "/asf"), "0.500000");
        EXPECT_EQ(F_option(*arguments, "/tmin"), "0.200000");
        EXPECT_EQ(F_option(*arguments, "/tmax"), "0.500000");
        EXPECT_EQ(kml.altitudeOffset->F_getDouble(), -2.5);
        EXPECT_EQ(kml.altitudeScaleFactor->F_getDouble(), 0.5);
        EXPECT_EQ(kml.minDeviationThreshold->F_getDouble(), 0.2);
        EXPECT_EQ(kml.maxDeviationThreshold->F_getDouble(), 0.5);

        // A symbol the adaptor does not know is no number.
        dialog.F_offsetItem()->setText("3 ft");
        EXPECT_FALSE(dialog.F_arguments());
        EXPECT_EQ(dialog.warnings, std::vector<QString>{"Please enter a numeric value."});
    }
}

// An SBET file is binary: no program shows it, so the dialog does not open it at the end unless the
// user asked for it in an SBET export before; the other exports keep their own choice.
TEST_F(ExportDlgTest, TheBinarySbetTargetIsNotOpenedAtTheEndByDefault)
{
    CScratchFolder folder("open_at_end");
    const std::string source = folder.F_path("x.qdf");
    std::ofstream(source) << "qdf";
    // The dialogs here are the plain ones, since P_prepare would clear the very tick under test.
    // The sources and layers that CRecorded adds are therefore made by hand.
    const std::vector<S_exportDataFile> files = F_withSources({{source, {F_navigation("NAV", 1)}, 0.0, ""}});
    CSettingsFile file;
    auto& settings = *file.exportDialog;
    {
        // Neither settings nor P_open are used, so this is the state the constructor leaves.
        CExportSbetDlg bare(files, 0, "NAV");
        EXPECT_FALSE(bare.F_openAtEndItem()->isChecked()) << "without settings too";
        CExportTxtDlg text(files, 0, "NAV");
        EXPECT_TRUE(text.F_openAtEndItem()->isChecked());
    }
    {
        CExportSbetDlg sbet(files, 0, "NAV");
        sbet.P_setSettings(&settings);
        sbet.P_open();
        EXPECT_FALSE(sbet.F_openAtEndItem()->isChecked());
        sbet.F_openAtEndItem()->setChecked(true);
    }
    // The choice is saved when the SBET dialog is destroyed, into its own setting. The one shared
    // by the other exports is still at its default, which the next check also finds set.
    EXPECT_TRUE(settings.sbet->openAtEnd->F_getBool());
    EXPECT_TRUE(settings.openAtEnd->F_getBool());
    {
        CExportTxtDlg text(files, 0, "NAV");
        text.P_setSettings(&settings);
        text.P_open();
        EXPECT_TRUE(text.F_openAtEndItem()->isChecked());
        text.F_openAtEndItem()->setChecked(false);
    }
    EXPECT_FALSE(settings.openAtEnd->F_getBool());
    // The text export has just saved a "no" in the shared setting. The SBET dialog must not read
    // that one, and comes up ticked.
    CExportSbetDlg again(files, 0, "NAV");
    again.P_setSettings(&settings);
    again.P_open();
    EXPECT_TRUE(again.F_openAtEndItem()->isChecked()) << "the SBET export's own choice comes back";
}

// The sample template installed beside the program writes the processed navigation through Templex.
TEST_F(ExportDlgTest, TheSampleTemplateExportsTheProcessedNavigation)
{
    CScratchFolder folder("sample_template");
    const std::string source = folder.F_path("result.qdf");
    ASSERT_TRUE(F_writeDemoResult(source, 20));
    // The template is taken from the installed program's folder, so a sample that is not installed
    // fails the test as well.
    const std::string sample =
        Application_Base_Export::F_sampleTemplateFolder(CORMAL_INS_FOLDER) + "/navigation-csv.tkpudt";
    CSettingsFile file;
    file.exportDialog->udt->templateFileName->F_setText(sample);
    CRecorded<CExportUdtDlg> dialog({{source, {{"UTC", "UTC", {}, 0.0}, F_demoNav()}, 0.0, ""}}, 0,
                                    "demo-nav");
    dialog.P_setSettings(file.exportDialog);
    dialog.P_prepare(F_folderOf(TEMPLEX_PROGRAM));
    ASSERT_EQ(dialog.F_sourceItems().size(), 1u);
    EXPECT_EQ(F_shown(dialog.F_sourceItems()[0].second), "demo nav");
    // The extension comes from the sample template.
    EXPECT_EQ(dialog.F_targetPath(), F_beside(source, ".csv"));
    dialog.F_startButton()->click();
    ASSERT_TRUE(dialog.F_waitForEnd());
    EXPECT_TRUE(dialog.F_lastEnd()->F_succeeded()) << dialog.F_lastEnd()->exitCode;
    EXPECT_TRUE(dialog.warnings.empty());
    std::ifstream lines(F_beside(source, ".csv"));
    std::string header;
    std::string first;
    ASSERT_TRUE(std::getline(lines, header));
    ASSERT_TRUE(std::getline(lines, first));
    EXPECT_EQ(header.rfind("time;latitude;longitude;", 0), 0u) << header;
    // A time stamp, then nine values.
    EXPECT_EQ(std::count(first.begin(), first.end(), ';'), 9) << first;
    // In a date written as yyyy-mm-dd the "T" before the time stands at position 10.
    EXPECT_EQ(first.find("T"), 10u) << first;
}

// Every message box of the program bears its name, as its main window does.
TEST_F(ExportDlgTest, MessageBoxesAreTitledWithTheProgramsName)
{
    // The plain dialog is used, since CRecorded would catch the warning and no box would appear.
    // The source's folder does not exist, so the proposed target is refused.
    CExportSbetDlg dialog(F_withSources({{"/no/such/folder/x.qdf", {F_navigation("NAV", 1)}, 0.0, ""}}), 0,
                          "NAV");
    dialog.P_open();
    dialog.show();
    QString title;
    QString text;
    // Queued before the click: the box runs its own event loop inside the click, and the timer
    // fires there, while the box is the active modal widget.
    QTimer::singleShot(0,
                       [&]
                       {
                           auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                           ASSERT_NE(box, nullptr);
                           title = box->windowTitle();
                           text = box->text();
                           // The box has to be closed here, or the click below would not return.
                           box->accept();
                       });
    dialog.F_startButton()->click();
    EXPECT_EQ(text, "Target folder must exist.");
    EXPECT_EQ(title, "CORMAL INS");
}

namespace
{
// One run of a real exporter over earlier outputs, stopped with the Stop button or failing to write
// (its files limited to 512 bytes): the dialog says the earlier file is kept, and the folder holds
// what it held before, byte for byte, and nothing else.
template <class T_dialog>
void P_checkEarlierKept(CRecorded<T_dialog>& dialog, const std::string& target, bool stopped, const char* run)
{
    // Typed after the dialog is prepared and its format chosen, as both set a target of their own.
    dialog.F_targetItem()->setText(QString::fromStdString(target));
    const std::filesystem::path folder = std::filesystem::path(target).parent_path();
    // Taken just before the run, it holds all the earlier files, those of the other exporters too,
    // so a stray deletion or a leftover temporary file shows in the comparison at the end.
    const std::map<std::string, std::string> before = F_contents(folder);
    // A stopped run starts once its stop line is sent: an exporter that ends before the second click
    // would otherwise finish its export, whatever the size of the source.
    dialog.runner = stopped ? std::vector<std::string>{START_ON_INPUT_PROGRAM}
                            : std::vector<std::string>{FILE_SIZE_LIMITED_PROGRAM, "512"};
    dialog.F_startButton()->click();
    ASSERT_TRUE(dialog.F_isRunning());
    // The second click sends the stop line, for which the runner is waiting; the file size limit
    // needs no second click.
    if (stopped)
        dialog.F_startButton()->click();
    ASSERT_TRUE(dialog.F_waitForEnd());
    // Exit code 3 is a stopped run and 2 a failed one; the texts expected below depend on which it
    // was.
    EXPECT_EQ(dialog.F_lastEnd()->exitCode, stopped ? 3 : 2) << ::testing::PrintToString(dialog.output);
    const std::string the = std::string("The ") + run;
    if (stopped)
    {
        EXPECT_EQ(dialog.warnings, std::vector<QString>{QString::fromStdString(
                                       the + " was stopped before its end: the target file was not written, "
                                             "the earlier file is kept.")});
        EXPECT_EQ(dialog.status, std::vector<std::string>{the + " was stopped before its end: " + target +
                                                          " was not written, the earlier file is kept."});
    }
    else
    {
        // A failure is worded "The export" for the report too, while the status text uses the kind
        // of run.
        EXPECT_EQ(dialog.warnings,
                  std::vector<QString>{"The export did not complete: the earlier target file is "
                                       "kept. Please check the output panel for more details."});
        EXPECT_EQ(dialog.status, std::vector<std::string>{the + " failed: " + target +
                                                          " was not written, the earlier file is kept."});
    }
    EXPECT_EQ(F_contents(folder), before);
}
} // namespace

// Mapwright (a shapefile and its companions), Trajex (with its accuracy file), Templex and Trackscan
// over earlier outputs, each stopped and each failing to write.
TEST_F(ExportDlgTest, AStoppedOrFailedExportLeavesTheEarlierOutputsByteForByte)
{
    CScratchFolder folder("earlier_kept");
    const std::string source = folder.F_path("result.qdf");
    // Long enough that no exporter ends before the Stop button, however loaded the machine.
    ASSERT_TRUE(F_writeDemoResult(source, 200000));
    // The outputs in a folder of their own.
    const auto output = [&folder](const char* name) { return folder.F_path(std::string("out/") + name); };
    // Written again before each run, so that each run finds them whatever the one before left.
    const auto writeEarlier = [&folder]
    {
        // The outputs of all four programs: the shapefile with its companions, the SBET file with
        // its accuracy file, the template's and the report. Each has its own text, so that a
        // mix-up when files are put back is noticed.
        for (const char* name : {"result.shp", "result.shx", "result.dbf", "result.prj", "result.out",
                                 "result-accuracy.out", "result.csv", "result.html"})
            folder.F_write(std::string("out/") + name, std::string("earlier ") + name);
    };
    const std::vector<Application_Base::SGisOutputFormat> formats =
        Application_Base::F_getAvailableGisOutputFormats();
    // Found by its driver name, as the position in the list depends on the formats GDAL offers.
    // The check below keeps the end iterator from being used as an index.
    const auto shapefile =
        std::find_if(formats.begin(), formats.end(),
                     [](const auto& format) { return std::string(format.driver) == "ESRI Shapefile"; });
    ASSERT_NE(shapefile, formats.end());
    CSettingsFile file;
    file.exportDialog->udt->templateFileName->F_setText(
        Application_Base_Export::F_sampleTemplateFolder(CORMAL_INS_FOLDER) + "/navigation-csv.tkpudt");
    // These programs need only the channel's name. The GIS dialog judges by the fields, so it gets
    // the record with a position.
    const std::vector<S_exportDataFile> files{
        {source, {{"UTC", "UTC", {}, 0.0}, {"demo-nav", "demo nav", {}, 0.0}}, 0.0, ""}};
    // The GIS export offers the channels that hold a position.
    const std::vector<S_exportDataFile> gisFiles{{source, {{"UTC", "UTC", {}, 0.0}, F_demoNav()}, 0.0, ""}};
    for (const bool stopped : {true, false})
    {
        SCOPED_TRACE(stopped ? "stopped" : "failed write");
        {
            SCOPED_TRACE("Mapwright");
            writeEarlier();
            CRecorded<CExportGisDlg> dialog(gisFiles, 0, "demo-nav", "");
            dialog.P_prepare(F_folderOf(MAPWRIGHT_PROGRAM));
            dialog.F_formatItem()->setCurrentIndex(static_cast<int>(shapefile - formats.begin()));
            P_checkEarlierKept(dialog, output("result.shp"), stopped, "export");
        }
        {
            SCOPED_TRACE("Trajex");
            writeEarlier();
            CRecorded<CExportSbetDlg> dialog(files, 0, "demo-nav");
            dialog.P_prepare(F_folderOf(TRAJEX_PROGRAM));
            // The accuracy file is switched on with the suffix convention, so the run has a second
            // output, "result-accuracy.out", which must also be put back.
            dialog.F_accuracyItem()->setChecked(true);
            dialog.F_conventionItem()->setCurrentIndex(1);
            P_checkEarlierKept(dialog, output("result.out"), stopped, "export");
        }
        {
            SCOPED_TRACE("Templex");
            writeEarlier();
            CRecorded<CExportUdtDlg> dialog(files, 0, "demo-nav");
            // The sample template is named in the settings and is loaded when P_prepare opens the
            // dialog.
            dialog.P_setSettings(file.exportDialog);
            dialog.P_prepare(F_folderOf(TEMPLEX_PROGRAM));
            P_checkEarlierKept(dialog, output("result.csv"), stopped, "export");
        }
        {
            SCOPED_TRACE("Trackscan");
            writeEarlier();
            CRecorded<CTrackscanDlg> dialog(files, 0);
            dialog.P_prepare(F_folderOf(TRACKSCAN_PROGRAM));
            // The last argument goes into the expected texts, which begin "The report was stopped"
            // here and "The export was stopped" for the others.
            P_checkEarlierKept(dialog, output("result.html"), stopped, "report");
        }
    }
}
