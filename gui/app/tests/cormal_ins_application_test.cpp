/*
 * Runs the application object through start-up and shut-down against a temporary folder and checks
 * what reaches the disk. A subclass collects messages instead of showing them, so a test can run
 * unattended and assert that nothing was reported. The tests that let the program choose the
 * user's folder redirect XDG_CONFIG_HOME first and put it back at the end. The start action is
 * tested on its own through a static function, without an application object.
 */
#include "gui/app/cormal_ins_application.h"
#include "gui/app/qor_project_main_frame.h"
#include "gui/app/qor_settings_dlg.h"
#include "platform/tests/support/temporary_folder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTimer>

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;

class CTestApplication : public Application_CormalIns::CCormalInsApplication
{
  public:
    using CCormalInsApplication::CCormalInsApplication;
    // In the order reported. An empty list is how the tests express that a run had nothing to tell
    // the user.
    std::vector<std::string> m_messages;

  protected:
    void P_showMessage(E_messageKind, const std::string& text) override { m_messages.push_back(text); }
};

// Read in binary, so that comparisons hold to the byte. A file that cannot be opened gives an
// empty string, not an error, so a missing file shows up as a failed comparison.
std::string F_read(const fs::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

class CormalInsApplicationTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The path is only composed, not created: the first run of a test finds no settings file
        // and has to start from built-in values.
        m_folder = m_temporary.F_folder();
        m_path = m_folder / "CormalIns.conf.xml";
    }
    // One run of the program's start-up and shut-down, the user changing one setting.
    std::vector<std::string> F_run()
    {
        // Qt's application object keeps referring to argc and argv, so they are declared before it
        // and outlive it.
        int argc = 1;
        char name[] = "gui_app_tests";
        char* argv[] = {name, nullptr};
        CTestApplication application(argc, argv);
        // Both paths must be set before InitInstance(), which loads the settings from them.
        application.P_setProgramFolder(m_folder.string());
        application.P_setSettingsPath(m_path.string());
        EXPECT_TRUE(application.InitInstance());
        // Changed between start-up and shut-down, so the value can only reach the file if it is
        // written afterwards.
        application.F_getSettings()->general->expertMode->F_setBool(true);
        EXPECT_EQ(application.ExitInstance(), 0);
        // Returned as a copy, because the application and its list end with this function.
        return application.m_messages;
    }

    Test_Support::CTemporaryFolder m_temporary{"gui_app"};
    fs::path m_folder;
    fs::path m_path;
};

TEST_F(CormalInsApplicationTest, WritesTheWholeFileAtExitAndKeepsADamagedOne)
{
    EXPECT_TRUE(F_run().empty());
    const std::string written = F_read(m_path);
    // The start mode was not touched by the run. Finding it shows that settings at their initial
    // values are written too, not just the changed one.
    EXPECT_NE(written.find("<startMode>newWizard</startMode>"), std::string::npos);
    EXPECT_NE(written.find("<expertMode>true</expertMode>"), std::string::npos);
    EXPECT_NE(written.find("<adaptors>"), std::string::npos);
    EXPECT_TRUE(fs::exists(m_folder / "adaptorLibrary.xml"));

    // Half of the text loses the closing tag of the root element, so the file is no longer
    // well-formed XML.
    const std::string damaged = written.substr(0, written.size() / 2);
    // The temporary stream is closed at the end of this statement, so the damaged text is on the
    // disk before the next run reads it.
    std::ofstream(m_path, std::ios::binary) << damaged;
    const std::vector<std::string> messages = F_run();
    // An assertion that stops the test, because the next line reads the first message.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("It was kept as " + m_path.string() + ".bak"), std::string::npos);
    EXPECT_EQ(F_read(m_path.string() + ".bak"), damaged);
    // The closing tag shows that the run put a complete file in place of the damaged one.
    EXPECT_NE(F_read(m_path).find("</configuration>"), std::string::npos);
}
// With no path of its own the program keeps its settings in the user's configuration folder. The copy
// that ships with the program (here in the install tree's data folder) gives the first values and is
// never written; nothing is written beside the program.
TEST_F(CormalInsApplicationTest, SettingsLiveInTheUsersFolderWithTheShippedCopyAsDefaults)
{
    // The two folders are siblings, as in an install tree: the program in bin, its data under
    // share.
    const fs::path program = m_folder / "bin";
    const fs::path shipped = m_folder / "share" / "cormalins" / "CormalIns.conf.xml";
    fs::create_directories(program);
    fs::create_directories(shipped.parent_path());
    // Sets only the expert mode, to a value that the check in the first run can recognize as
    // coming from this copy.
    const std::string defaults = "<?xml "
                                 "version=\"1.0\"?>\n<configuration><general><expertMode>true</expertMode></"
                                 "general></configuration>\n";
    std::ofstream(shipped, std::ios::binary) << defaults;
    const char* previous = std::getenv("XDG_CONFIG_HOME");
    // Copied before setenv(), which may invalidate the text getenv() pointed to. The pointer
    // itself is later used only to tell an unset variable from an empty one.
    const std::string kept = previous != nullptr ? previous : "";
    ::setenv("XDG_CONFIG_HOME", (m_folder / "config").c_str(), 1);
    const fs::path user = m_folder / "config" / "Morvane" / "CormalIns";
    // Two runs, because one cannot show where a value came from: run 0 has only the shipped copy
    // to read, and run 1 finds the file that run 0 left.
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run);
        int argc = 1;
        char name[] = "gui_app_tests";
        char* argv[] = {name, nullptr};
        CTestApplication application(argc, argv);
        application.P_setProgramFolder(program.string());
        // Asked before InitInstance(): the path follows from the environment alone, and no
        // settings path was set in this test.
        EXPECT_EQ(application.F_getSettingsPath(), (user / "CormalIns.conf.xml").string());
        ASSERT_TRUE(application.InitInstance());
        EXPECT_TRUE(application.F_getSettings()->general->expertMode->F_getBool());
        // The user's own change is the user's: the second run reads it from the user's file.
        if (run == 0)
            application.F_getSettings()->general->closeButtonOnTabs->F_setBool(false);
        else
            EXPECT_FALSE(application.F_getSettings()->general->closeButtonOnTabs->F_getBool());
        EXPECT_EQ(application.ExitInstance(), 0);
        EXPECT_TRUE(application.m_messages.empty()) << ::testing::PrintToString(application.m_messages);
    }
    if (previous != nullptr)
        ::setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    // The shipped value has been carried into the user's file, which therefore holds it without
    // the shipped copy.
    EXPECT_NE(F_read(user / "CormalIns.conf.xml").find("<expertMode>true</expertMode>"), std::string::npos);
    EXPECT_TRUE(fs::exists(user / "adaptorLibrary.xml"));
    EXPECT_EQ(F_read(shipped), defaults);
    // The folder was created empty and no run may leave a file there, not even the adaptor
    // library, which belongs in the user's folder.
    EXPECT_TRUE(fs::is_empty(program));
}

// The Settings command of the main window: OK saves at once what the dialog showed with only the
// edited value changed; Cancel leaves the file as it was, to the byte.
TEST_F(CormalInsApplicationTest, SettingsCommandSavesOnlyTheEditOnOkAndNothingOnCancel)
{
    // The default commands file beside the program, or the dialog refuses OK.
    std::ofstream(m_folder / "defaultDazovCommands.txt") << "";
    // A first full run writes the settings file that the rest of the test compares with.
    ASSERT_TRUE(F_run().empty());
    const std::string before = F_read(m_path);
    const std::string edited = "<frequency>21</frequency>";
    // If 21 were already stored, the edit would change nothing and the OK case would pass without
    // proving anything.
    ASSERT_EQ(before.find(edited), std::string::npos) << "the stored value must differ from the edit";

    int argc = 1;
    char name[] = "gui_app_tests";
    char* argv[] = {name, nullptr};
    CTestApplication application(argc, argv);
    application.P_setProgramFolder(m_folder.string());
    application.P_setSettingsPath(m_path.string());
    ASSERT_TRUE(application.InitInstance());
    const int frequency = application.F_getSettings()->general->newVersionChecking->frequency->F_getInt();
    {
        // In a block of its own so that the frame is destroyed before ExitInstance() and before
        // the application.
        Application_CormalIns::CQorProjectMainFrame frame;
        QAction* settings = frame.F_getAction("settingsAction");
        ASSERT_NE(settings, nullptr);
        // Cancel comes first, while the file is still the one read into before. After OK it would
        // differ, and the comparison to the byte could not be made.
        for (bool accept : {false, true})
        {
            SCOPED_TRACE(accept ? "OK" : "Cancel");
            bool shown = false;
            // The dialog answers once it is up, whatever events its start-up runs first.
            QTimer answer;
            // trigger() does not return until the modal dialog closes, so the answer has to come
            // from inside the dialog's event loop. The timer looks every 10 ms.
            answer.setInterval(10);
            QObject::connect(&answer, &QTimer::timeout,
                             [accept, &shown, &answer]
                             {
                                 auto* dialog =
                                     dynamic_cast<Application_CormalIns_Settings::CQorSettingsDlg*>(
                                         QApplication::activeModalWidget());
                                 // Nothing modal yet, or another window: leave the timer running
                                 // and look again at the next tick.
                                 if (dialog == nullptr)
                                     return;
                                 // Stopped before answering, so that a nested event loop during
                                 // OnOK() cannot trigger a second answer.
                                 answer.stop();
                                 shown = true;
                                 auto* row =
                                     dialog->F_findRow("General/New version checking/Frequency (days)");
                                 // The edit is made in both passes. Cancel thus has a real change
                                 // to discard.
                                 if (row != nullptr)
                                     row->text = "21";
                                 // A row that was not found ends in reject(), so the dialog closes
                                 // and the checks below fail instead of the test hanging.
                                 if (accept && row != nullptr)
                                     dialog->OnOK();
                                 else
                                     dialog->reject();
                             });
            answer.start();
            settings->trigger();
            EXPECT_TRUE(shown);
            if (!accept)
            {
                // Cancel must leave both the file and the settings in memory alone, so each is
                // checked.
                EXPECT_EQ(F_read(m_path), before);
                EXPECT_EQ(application.F_getSettings()->general->newVersionChecking->frequency->F_getInt(),
                          frequency);
                continue;
            }
            // The expected file is the old text with the one element replaced; a difference
            // anywhere else is a failure.
            std::string expected = before;
            const std::string frequencyText = "<frequency>" + std::to_string(frequency) + "</frequency>";
            const std::size_t at = expected.find(frequencyText);
            ASSERT_NE(at, std::string::npos) << before;
            expected.replace(at, frequencyText.size(), edited);
            // Same values line by line; numbers and colours may be written in another form.
            std::istringstream written(F_read(m_path));
            std::istringstream wanted(expected);
            std::string line;
            std::string want;
            while (std::getline(wanted, want))
            {
                // Fails when the written file is shorter than expected; the check after the loop
                // catches extra lines.
                ASSERT_TRUE(std::getline(written, line)) << want;
                if (line == want)
                    continue;
                // Brings a line's value into one form: the text between the first '>' and the next
                // '<' becomes a number with six decimals if it is one, so 21 and 21.0 both give
                // 21.000000. Other text is compared in lower case, so #FF00AA equals #ff00aa.
                const auto value = [](const std::string& text)
                {
                    const std::size_t open = text.find('>');
                    const std::size_t close = text.find('<', open);
                    std::string inner = text.substr(open + 1, close - open - 1);
                    double number = 0.0;
                    const auto result = std::from_chars(inner.data(), inner.data() + inner.size(), number);
                    // The number must take up the whole text. A value that merely begins with
                    // digits goes on to the text comparison.
                    if (result.ec == std::errc() && result.ptr == inner.data() + inner.size())
                        return std::to_string(number);
                    // The cast matters: tolower() is undefined for negative values, which a plain
                    // char can have in non-ASCII text.
                    for (char& c : inner)
                        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                    return text.substr(0, open) + inner;
                };
                EXPECT_EQ(value(line), value(want)) << line << " / " << want;
            }
            EXPECT_FALSE(std::getline(written, line)) << line;
        }
    }
    EXPECT_EQ(application.ExitInstance(), 0);
}

TEST(CormalInsApplication, StartActionByCommandLineAndStartMode)
{
    using E_action = Application_CormalIns::CCormalInsApplication::E_startAction;
    using E_mode = Application_CormalIns_Configuration::CXmlConfigValueStartMode::E_startMode;
    // The process number in the name keeps test processes running at the same time from sharing
    // the file.
    const fs::path existing =
        fs::temp_directory_path() / ("gui_app_start_" + std::to_string(::getpid()) + ".tkprjx");
    // Only the file's existence counts here; its content is no project.
    std::ofstream(existing) << "x";
    const std::string missing = existing.string() + ".gone";
    struct SCase
    {
        const char* name;
        std::vector<std::string> arguments;
        int mode;
        std::vector<std::string> recent;
        E_action action;
        // The expected output argument. A missing file named on the command line still yields its
        // path with no action, whereas a deleted recent project yields an empty path.
        std::string path;
    } cases[] = {
        {"a file named on the command line",
         {"CormalIns", existing.string()},
         E_mode::E_newEmpty,
         {},
         E_action::E_open,
         existing.string()},
        {"a named file that does not exist",
         {"CormalIns", missing},
         E_mode::E_newWizard,
         {},
         E_action::E_nothing,
         missing},
        {"open last with no recent file", {"CormalIns"}, E_mode::E_openLast, {}, E_action::E_nothing, ""},
        {"open last whose project was deleted",
         {"CormalIns"},
         E_mode::E_openLast,
         {missing},
         E_action::E_nothing,
         ""},
        {"open last",
         {"CormalIns"},
         E_mode::E_openLast,
         {existing.string(), missing},
         E_action::E_open,
         existing.string()},
        {"new empty", {"CormalIns"}, E_mode::E_newEmpty, {existing.string()}, E_action::E_nothing, ""},
        {"new wizard", {"CormalIns"}, E_mode::E_newWizard, {}, E_action::E_newWizard, ""},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Fresh for each case, so a path left by the case before cannot satisfy the check.
        std::string path;
        EXPECT_EQ(Application_CormalIns::CCormalInsApplication::F_getStartAction(test.arguments, test.mode,
                                                                                 test.recent, path),
                  test.action);
        EXPECT_EQ(path, test.path);
    }
    fs::remove(existing);
}
} // namespace

// The recent projects are the user's: a second start-up (a new application object, as after a
// restart) reads what the first left, newest first, four at most, and the File menu offers them.
TEST_F(CormalInsApplicationTest, RecentProjectsSurviveARestart)
{
    // Qt's copy keeps unset (null) apart from set but empty, which the restoring code at the end
    // relies on.
    const QByteArray formerConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((m_folder / "config").string()));
    // Qt reads the user's settings folder once a process: a test before this one may have fixed it.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString((m_folder / "config").string()));
    int argc = 1;
    char name[] = "gui_app_tests";
    char* argv[] = {name, nullptr};
    // Traced newest first: after the second a the list is a, c, b b; d gives d, a, c, b b; e
    // pushes out b b and leaves e, d, a, c. The repeated path moves to the front without a second
    // entry, and the space in b b checks that such a path is accepted.
    const std::vector<std::string> added = {"/data/a.tkprjx", "/data/b b.tkprjx", "/data/c.tkprjx",
                                            "/data/a.tkprjx", "/data/d.tkprjx",   "/data/e.tkprjx"};
    {
        CTestApplication application(argc, argv);
        application.P_setProgramFolder(m_folder.string());
        application.P_setSettingsPath(m_path.string());
        ASSERT_TRUE(application.InitInstance());
        // Shows that the redirection works: entries from the real user's settings would appear
        // here.
        EXPECT_TRUE(application.F_getRecentFiles().empty());
        for (const std::string& path : added)
            application.P_addRecentFile(path);
        // No orderly exit: each change is on disk already.
    }
    const std::vector<std::string> expected = {"/data/e.tkprjx", "/data/d.tkprjx", "/data/a.tkprjx",
                                               "/data/c.tkprjx"};
    {
        // The first application ended with its block, as Qt allows one application object at a
        // time. What this one knows can only come from the disk.
        CTestApplication application(argc, argv);
        application.P_setProgramFolder(m_folder.string());
        application.P_setSettingsPath(m_path.string());
        ASSERT_TRUE(application.InitInstance());
        EXPECT_EQ(application.F_getRecentFiles(), expected);
        Application_CormalIns::CQorProjectMainFrame frame;
        for (std::size_t i = 0; i < expected.size(); ++i)
        {
            // The action names count from 1, the vector from 0: expected[0] is recentFileAction1.
            auto* entry = frame.findChild<QAction*>(QStringLiteral("recentFileAction%1").arg(i + 1));
            ASSERT_NE(entry, nullptr) << i;
            // Only the end is compared, which leaves room for a prefix such as a number before the
            // path.
            EXPECT_TRUE(entry->text().endsWith(QString::fromStdString(expected[i])))
                << entry->text().toStdString();
        }
        // Six additions of five different paths, yet no fifth entry: the limit holds in the menu
        // as well.
        EXPECT_EQ(frame.findChild<QAction*>(QStringLiteral("recentFileAction5")), nullptr);
        EXPECT_EQ(application.ExitInstance(), 0);
    }
    EXPECT_TRUE(fs::exists(m_folder / "config" / "Morvane" / "CormalIns.conf"));
    if (formerConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", formerConfig);
    // Tests for empty, not null: an empty XDG_CONFIG_HOME counts as unset, so both cases go back
    // to .config in the home folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       formerConfig.isEmpty() ? QDir::homePath() + QStringLiteral("/.config")
                                              : QString::fromLocal8Bit(formerConfig));
}
