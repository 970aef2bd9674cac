/*
 * Runs the tool dialogs with a real QApplication and checks the command lines they build, the
 * settings they save and what they leave on disk when a program ends, fails or is still running.
 * Subclasses of the dialogs record warnings and answer confirmations themselves, so no message box
 * holds up a test. Their F_arguments validates and builds the command without starting anything;
 * the tests of a run click the start button and process events until the program ends. Settings,
 * folder and target path are handed over before P_open.
 */
#include "gui/dialogs/tests/dialog_test_support.h"
#include "gui/dialogs/tool_diff_dlg.h"
#include "gui/dialogs/tool_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace Application_Base_Tool;
using namespace Dialogs_Test;
using Application_Base_Export::S_exportDataFile;

namespace
{

// A tool frame around a stand-in program, its answers recorded.
class CStandInToolDlg : public CToolDlg
{
  public:
    // The program followed by its arguments.
    std::vector<std::string> command;
    std::vector<std::string> outputs;
    // Takes both warnings and plain information, so an empty list means that neither was shown.
    std::vector<QString> warnings;

    // None when the check refuses the input; the reason is then in warnings. After a success the
    // input has also been saved to the settings.
    std::optional<std::vector<std::string>> F_arguments()
    {
        return F_validate() ? F_getArguments() : std::nullopt;
    }
    // The dialog learns of the program's end while events are processed, so sleeping here would
    // not do. The time limit keeps a hanging program from blocking the tests; the result tells
    // whether the run really ended.
    bool F_waitForEnd(int timeoutMs = 20000)
    {
        QElapsedTimer clock;
        clock.start();
        while (F_isRunning() && clock.elapsed() < timeoutMs)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        return !F_isRunning();
    }

  protected:
    // Works on a copy, so the period is not appended to command again at each run.
    std::optional<std::vector<std::string>> F_getArguments() override
    {
        std::vector<std::string> arguments = command;
        // Adds "/from" and "/to" with their times, or nothing when both fields are empty.
        Application_Base_Export::P_appendPeriod(arguments, F_period());
        return arguments;
    }
    // The files the frame treats as results of the run: it removes them when the program fails or
    // is cut off.
    std::vector<std::string> F_outputFiles() override { return outputs; }
    void P_warn(const QString& text) override { warnings.push_back(text); }
    bool F_confirm(const QString&, bool) override { return true; }
    void P_inform(const QString& text) override { warnings.push_back(text); }
};

// Kept by CI as a test artefact.
void P_screenshot(QWidget& dialog, const char* name)
{
    dialog.show();
    // Lets the window be laid out and painted before it is grabbed.
    QApplication::processEvents();
    QDir().mkpath(SCREENSHOT_DIR);
    EXPECT_TRUE(dialog.grab().toImage().save(QString(SCREENSHOT_DIR "/") + name + ".png"));
}

// A configuration with just the tool dialog section, kept in memory. Each test makes its own, so
// no saved input carries over from one test to another.
class CSettingsFile : public Application::CXmlConfigFile
{
  public:
    CSettingsFile() : toolDialog(&P_addSection<Application_Base_Configuration::CBaseCnfToolDialog>(*this)) {}
    // Points to the section added to this object. The tests declare the file before the dialog, so
    // the dialog that uses the section is destroyed first.
    Application_Base_Configuration::CBaseCnfToolDialog* toolDialog;
};

} // namespace

// Widgets need a living QApplication, so each test gets its own: made before the body and removed
// after the body's dialogs are gone.
class ToolDlgTest : public ::testing::Test
{
  protected:
    void SetUp() override { m_application = std::make_unique<QApplication>(m_argc, m_argv); }
    void TearDown() override { m_application.reset(); }

  private:
    // QApplication keeps references to the argument count and array, so they are members and not
    // locals of SetUp. They are declared before m_application and so outlive it.
    int m_argc = 1;
    // The name's 17 characters and the closing zero fill the 18 bytes exactly. It is an array
    // because argv needs writable characters.
    char m_name[18] = "gui_dialogs_tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_application;
};

TEST_F(ToolDlgTest, PeriodIsCheckedPassedInSecondsAndSaved)
{
    CSettingsFile file;
    auto& settings = *file.toolDialog;
    // Saved text that is no time must open as an empty field, while a valid "30" is shown with
    // three decimals.
    settings.from->F_setText("soon");
    settings.to->F_setText("30");
    CStandInToolDlg dialog;
    dialog.command = {"/gui/twinmark", "/remote"};
    dialog.P_setSettings(&settings);
    dialog.P_open();
    EXPECT_EQ(dialog.F_fromItem()->text(), "");
    EXPECT_EQ(dialog.F_toItem()->text(), "30.000");

    // The spaces are dropped. The command gets "12.500", but the settings keep the text as typed,
    // "12.5".
    dialog.F_fromItem()->setText(" 12.5 ");
    EXPECT_EQ(dialog.F_arguments(),
              (std::vector<std::string>{"/gui/twinmark", "/remote", "/from", "12.500", "/to", "30.000"}));
    EXPECT_EQ(settings.from->F_getText(), "12.5");

    // Empty fields mean no limit: both options disappear from the command, and the emptied texts
    // replace the saved ones.
    dialog.F_fromItem()->setText("");
    dialog.F_toItem()->setText("");
    EXPECT_EQ(dialog.F_arguments(), (std::vector<std::string>{"/gui/twinmark", "/remote"}));
    EXPECT_EQ(settings.from->F_getText(), "");
    EXPECT_EQ(settings.to->F_getText(), "");

    // A decimal comma is refused. As the list holds this one warning, the earlier calls were
    // accepted silently.
    dialog.F_toItem()->setText("12,5");
    EXPECT_FALSE(dialog.F_arguments());
    EXPECT_EQ(dialog.warnings, std::vector<QString>{"Invalid processing time."});
}

TEST_F(ToolDlgTest, AToolThatEndsAtOnceClosesTheDialogAndCanRunAgain)
{
    CStandInToolDlg dialog;
    dialog.command = {"/bin/true"};
    dialog.P_open();
    // The dialog has to stay open after a run for the loop to start a second one.
    dialog.F_closeAtEndItem()->setChecked(false);
    for (int run = 0; run < 2; ++run)
    {
        dialog.F_startButton()->click();
        // The program may end within moments, but the dialog must still count as running here,
        // before any events are processed.
        ASSERT_TRUE(dialog.F_isRunning());
        ASSERT_TRUE(dialog.F_waitForEnd());
        ASSERT_TRUE(dialog.F_lastEnd());
        EXPECT_TRUE(dialog.F_lastEnd()->F_succeeded());
        // The button shows its first text again, so the next click starts a run.
        EXPECT_EQ(dialog.F_startButton()->text(), "Start");
    }
    // With the box checked, a successful end closes the dialog as accepted.
    dialog.F_closeAtEndItem()->setChecked(true);
    dialog.F_startButton()->click();
    ASSERT_TRUE(dialog.F_waitForEnd());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.warnings.empty());
}

TEST_F(ToolDlgTest, AFailedToolLeavesNoTargetAndClosingIsRefusedWhileRunning)
{
    CScratchFolder folder("tool_failed");
    const std::string target = folder.F_path("diff.qdf");
    {
        CStandInToolDlg dialog;
        // Writes its target, then fails.
        dialog.command = {"/bin/sh", "-c", "echo partial > '" + target + "'; exit 3"};
        // Names the target as an output of the run. The shell has created it by the time it exits
        // with 3, so its absence below shows that the dialog removed it.
        dialog.outputs = {target};
        dialog.P_open();
        dialog.F_closeAtEndItem()->setChecked(false);
        dialog.F_startButton()->click();
        ASSERT_TRUE(dialog.F_waitForEnd());
        EXPECT_EQ(dialog.F_lastEnd()->exitCode, 3);
        EXPECT_FALSE(std::filesystem::exists(target));
    }
    std::string hanging = folder.F_path("hanging.qdf");
    {
        CStandInToolDlg dialog;
        // tee reads its standard input until that ends, so it keeps running with its output file
        // open.
        dialog.command = {"/usr/bin/tee", hanging};
        dialog.outputs = {hanging};
        dialog.P_open();
        dialog.F_startButton()->click();
        ASSERT_TRUE(dialog.F_isRunning());
        // Refused with a warning, and the run goes on undisturbed.
        dialog.close();
        EXPECT_EQ(dialog.warnings,
                  std::vector<QString>{"The process must be stopped before closing this window."});
        EXPECT_TRUE(dialog.F_isRunning());
    }
    // Leaving the block destroyed the dialog in mid-run, which must also clear away the unfinished
    // output.
    EXPECT_FALSE(std::filesystem::exists(hanging));
}

namespace
{
class CRecordedDiffDlg : public CToolDiffDlg
{
  public:
    // The files as the program gives them, with their project data files.
    template <class... T_rest>
    explicit CRecordedDiffDlg(std::vector<S_exportDataFile> files, T_rest&&... rest)
        : CToolDiffDlg(F_withSources(std::move(files)), std::forward<T_rest>(rest)...)
    {
    }
    std::vector<QString> warnings;
    // False plays a user who declines, for instance to overwrite an existing target.
    bool confirmAnswer = true;
    std::optional<std::vector<std::string>> F_arguments()
    {
        return F_validate() ? F_getArguments() : std::nullopt;
    }

  protected:
    void P_warn(const QString& text) override { warnings.push_back(text); }
    bool F_confirm(const QString&, bool) override { return confirmAnswer; }
};

// Two files that exist on disk, each listed with the channels UTC (index 0) and NAV (index 1). The
// boxes show the display names "UTC time" and "Navigation", while commands and settings use the
// short names.
std::vector<S_exportDataFile> F_twoFiles(const CScratchFolder& folder)
{
    std::vector<S_exportDataFile> files;
    for (const char* name : {"a.qdf", "b.qdf"})
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a dialog looks at it.
        std::ofstream(folder.F_path(name)) << "qdf";
        files.push_back(
            {folder.F_path(name), {{"UTC", "UTC time", {}, 0.0}, {"NAV", "Navigation", {}, 0.0}}, 0.0, ""});
    }
    return files;
}
} // namespace

TEST_F(ToolDlgTest, DiffDialogBuildsTwinmarksCommandFromBothSides)
{
    CScratchFolder folder("tool_diff");
    const std::vector<S_exportDataFile> files = F_twoFiles(folder);
    CSettingsFile file;
    file.toolDialog->diff->join->F_setText("sideways"); // reads as the default, left
    // Selects the file and channel of the left side only; the right side starts without a
    // selection.
    CRecordedDiffDlg dialog(files, 0, "NAV");
    dialog.P_setSettings(file.toolDialog);
    dialog.P_setGuiFolder("/gui");
    dialog.P_open();
    EXPECT_EQ(dialog.F_joinItem()->currentText(), "Left");
    EXPECT_EQ(dialog.F_channelItem(true)->currentText(), "Navigation");
    EXPECT_EQ(dialog.F_channelItem(false)->currentIndex(), -1);

    // Each side is required.
    dialog.F_targetItem()->setText(QString::fromStdString(folder.F_path("c.qdf")));
    EXPECT_FALSE(dialog.F_arguments());
    // Choosing a file also selects its first channel, here UTC, so the test then moves on to NAV.
    P_chooseDataFile(dialog.F_fileItem(false), 1);
    EXPECT_EQ(dialog.F_channelItem(false)->currentText(), "UTC time");
    dialog.F_channelItem(false)->setCurrentIndex(1);
    // The first entry is saved as "any" and puts no join option into the command.
    dialog.F_joinItem()->setCurrentIndex(0);
    EXPECT_EQ(dialog.F_arguments(),
              (std::vector<std::string>{"/gui/twinmark", "/remote", "/c", "NAV", "NAV", "/projectPos", "yes",
                                        files[0].path, files[1].path, folder.F_path("c.qdf")}));
    // Only the first attempt, without a right file, was refused.
    EXPECT_EQ(dialog.warnings, std::vector<QString>{"Please select a data file."});
    EXPECT_EQ(file.toolDialog->diff->join->F_getText(), "any");
    EXPECT_EQ(file.toolDialog->diff->rightDiff->fileName->F_getText(), files[1].path);
    EXPECT_EQ(file.toolDialog->diff->rightDiff->channel->F_getText(), "NAV");

    // The next dialog opens on the saved sides.
    CRecordedDiffDlg next(files, std::nullopt, "");
    next.P_setSettings(file.toolDialog);
    next.P_setGuiFolder("/gui");
    next.P_open();
    EXPECT_EQ(F_shown(next.F_fileItem(false)), files[1].path);
    EXPECT_EQ(next.F_channelItem(false)->currentText(), "Navigation");
    EXPECT_EQ(next.F_targetItem()->text().toStdString(), folder.F_path("c.qdf"));
    P_screenshot(next, "tool-diff");
}

TEST_F(ToolDlgTest, DiffDialogKeepsItsInputsAndSettingsWhenTheTargetIsRefused)
{
    CScratchFolder folder("tool_diff_target");
    const std::vector<S_exportDataFile> files = F_twoFiles(folder);
    CSettingsFile file;
    CRecordedDiffDlg dialog(files, 0, "NAV");
    dialog.P_setSettings(file.toolDialog);
    dialog.P_open();
    P_chooseDataFile(dialog.F_fileItem(false), 1);
    // The right source itself as target: running the tool would overwrite its own input.
    dialog.F_targetItem()->setText(QString::fromStdString(files[1].path));
    EXPECT_FALSE(dialog.F_arguments());
    EXPECT_EQ(dialog.warnings, std::vector<QString>{"The target file must not be a source file."});

    const std::string existing = folder.F_path("c.qdf");
    std::ofstream(existing) << "keep";
    dialog.F_targetItem()->setText(QString::fromStdString(existing));
    // The target now exists, so the start button leads to a confirmation, which is declined.
    dialog.confirmAnswer = false;
    dialog.F_startButton()->click();
    EXPECT_FALSE(dialog.F_isRunning());
    EXPECT_TRUE(std::filesystem::exists(existing));
    // Nothing was saved by the refused or the declined attempt: settings are written only once
    // every check has passed.
    EXPECT_EQ(file.toolDialog->diff->targetFileName->F_getText(), "");
    EXPECT_EQ(file.toolDialog->diff->leftDiff->channel->F_getText(), "");

    // The folder "missing" was never created.
    dialog.F_targetItem()->setText(QString::fromStdString(folder.F_path("missing/c.qdf")));
    EXPECT_FALSE(dialog.F_arguments());
    EXPECT_EQ(dialog.warnings.back(), "Target folder must exist.");
}

namespace
{
class CRecordedNavDiffDlg : public CToolNavDiffDlg
{
  public:
    // The files as the program gives them, with their project data files.
    template <class... T_rest>
    explicit CRecordedNavDiffDlg(std::vector<S_exportDataFile> files, T_rest&&... rest)
        : CToolNavDiffDlg(F_withSources(std::move(files)), std::forward<T_rest>(rest)...)
    {
    }
    std::vector<QString> warnings;
    // When set, run instead of Twintrack.
    std::vector<std::string> standIn;
    std::optional<std::vector<std::string>> F_arguments()
    {
        // Calls the base version by name, so the real command can be checked even when standIn is
        // set.
        return F_validate() ? CToolNavDiffDlg::F_getArguments() : std::nullopt;
    }

  protected:
    std::optional<std::vector<std::string>> F_getArguments() override
    {
        return standIn.empty() ? CToolNavDiffDlg::F_getArguments() : standIn;
    }
    void P_warn(const QString& text) override { warnings.push_back(text); }
    bool F_confirm(const QString&, bool) override { return true; }
};

// Makes a channel with the given number of position triples, named lat0, lon0, alt0, then lat1 and
// so on. The offset is the channel's own time offset.
Application_Base_Export::S_exportChannel F_trajectory(const std::string& name, int triples, double offset)
{
    using E = Application_Base_Export::S_exportField::E_nature;
    Application_Base_Export::S_exportChannel channel{name, name + " (display)", {}, offset};
    for (int i = 0; i < triples; ++i)
    {
        const std::string n = std::to_string(i);
        // Only the latitude carries the group text "Position n"; the dialog's name for the whole
        // triple starts with it.
        channel.fields.push_back({"lat" + n, "Latitude " + n, E::latitude, {"Position " + n}});
        channel.fields.push_back({"lon" + n, "Longitude " + n, E::longitude, {}});
        channel.fields.push_back({"alt" + n, "Altitude " + n, E::altitude, {}});
    }
    return channel;
}
} // namespace

TEST_F(ToolDlgTest, NavDiffDialogNamesTheTriplesAndTheTimeOffsets)
{
    CScratchFolder folder("tool_navdiff");
    std::vector<S_exportDataFile> files;
    for (const char* name : {"a.qdf", "b.qdf"})
        std::ofstream(folder.F_path(name)) << "qdf";
    // The offsets are set apart to tell their sources: 0.5 belongs to the whole of a.qdf, 0.25 to
    // the GNSS channel of b.qdf alone.
    files.push_back(
        {folder.F_path("a.qdf"), {F_trajectory("NAV", 1, 0.0), F_trajectory("INS", 2, 0.0)}, 0.5, ""});
    files.push_back(
        {folder.F_path("b.qdf"), {F_trajectory("NAV", 1, 0.0), F_trajectory("GNSS", 1, 0.25)}, 0.0, ""});
    const std::string target = folder.F_path("a-diff-01.qdf");
    CSettingsFile file;
    CRecordedNavDiffDlg dialog(files, 0, "NAV", 1, "NAV");
    dialog.P_setSettings(file.toolDialog);
    dialog.P_setGuiFolder("/gui");
    dialog.P_setTargetPath(target);
    dialog.P_open();
    // One triple: "Automatic" alone.
    EXPECT_EQ(dialog.F_fieldItem(true)->count(), 1);
    // The fourth entry is passed on as "/join both".
    dialog.F_joinItem()->setCurrentIndex(3);
    // The left side gets the offset 0.5 of its file. The right side has 0.0 for both file and
    // channel, so no option is written for it.
    EXPECT_EQ(dialog.F_arguments(),
              (std::vector<std::string>{"/gui/twintrack", "/remote", "/c", "NAV", "NAV", "/join", "both",
                                        "/toffset", "left", "0.5000", files[0].path, files[1].path, target}));

    dialog.F_channelItem(true)->setCurrentIndex(1);
    // "Automatic" and the two triples of INS.
    ASSERT_EQ(dialog.F_fieldItem(true)->count(), 3);
    EXPECT_EQ(dialog.F_fieldItem(true)->itemText(2), "Position 1 / Latitude 1, Longitude 1, Altitude 1");
    // Entry 0 is "Automatic", so entry 2 is triple 1. It is passed as its latitude field,
    // "INS.lat1"; a side left on "Automatic" passes the channel name alone, as GNSS does.
    dialog.F_fieldItem(true)->setCurrentIndex(2);
    dialog.F_channelItem(false)->setCurrentIndex(1);
    EXPECT_EQ(dialog.F_arguments(),
              (std::vector<std::string>{"/gui/twintrack", "/remote", "/c", "INS.lat1", "GNSS", "/join",
                                        "both", "/toffset", "left", "0.5000", "/toffset", "right", "0.2500",
                                        files[0].path, files[1].path, target}));
    EXPECT_EQ(file.toolDialog->navDiff->leftNavDiff->field->F_getText(), "lat1");
    EXPECT_EQ(file.toolDialog->navDiff->join->F_getText(), "both");

    // A new data file selects its first channel and goes back to "Automatic".
    P_chooseDataFile(dialog.F_fileItem(true), 1);
    EXPECT_EQ(dialog.F_channelItem(true)->currentText(), "NAV (display)");
    EXPECT_EQ(dialog.F_fieldItem(true)->currentText(), "Automatic");
    P_screenshot(dialog, "tool-navdiff");
}

// A result made, then a run that fails over it: the result is handed over once, and the failed run
// leaves it byte for byte.
TEST_F(ToolDlgTest, NavDiffResultIsHandedOverOnlyWhenTheRunMadeIt)
{
    CScratchFolder folder("tool_navdiff_run");
    std::ofstream(folder.F_path("a.qdf")) << "qdf";
    const std::vector<S_exportDataFile> files{
        {folder.F_path("a.qdf"), {F_trajectory("NAV", 1, 0.0)}, 0.0, ""}};
    const std::string target = folder.F_path("a-diff-01.qdf");
    // The order matters: the failing run needs the target left by the successful one.
    for (const bool succeeds : {true, false})
    {
        // Declared before the dialog, whose callback refers to it, and made anew for each run so
        // that the runs are counted apart.
        std::vector<std::pair<std::string, std::string>> results;
        CRecordedNavDiffDlg dialog(files, 0, "NAV", 0, "NAV");
        // The failing run writes over the target as it goes, as an outside tool may.
        dialog.standIn = {"/bin/sh", "-c",
                          succeeds ? "echo qdf > '" + target + "'"
                                   : "echo partial > '" + target + "'; exit 1"};
        dialog.P_setTargetPath(target);
        dialog.P_setOnResult([&results](const std::string& path, const std::string& label)
                             { results.emplace_back(path, label); });
        dialog.P_open();
        dialog.F_labelItem()->setText("separation");
        dialog.F_startButton()->click();
        ASSERT_TRUE(dialog.F_isRunning());
        QElapsedTimer clock;
        clock.start();
        // Events must be processed for the end to be noticed; the limit of 20 seconds stops a
        // hanging run.
        while (dialog.F_isRunning() && clock.elapsed() < 20000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        ASSERT_FALSE(dialog.F_isRunning());
        // The failed run leaves the result of the one before as it was.
        EXPECT_EQ(Dialogs_Test::F_readFile(target), "qdf\n");
        EXPECT_EQ(results.size(), succeeds ? 1u : 0u);
        if (succeeds)
        {
            // The callback gets the target path and the label typed into the dialog.
            EXPECT_EQ(results[0], std::make_pair(target, std::string("separation")));
        }
    }
}
