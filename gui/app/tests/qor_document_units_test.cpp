// Opening a project whose file holds units the user's preferences lack: the user is asked once, and
// only Yes adds them to the application's units.
#include "business/data_model/adaptor_library.h"
#include "gui/app/cormal_ins_application.h"
#include "gui/app/qor_document.h"
#include "gui/app/qor_messages.h"
#include "gui/app/qor_new_project_wizard.h"
#include "gui/app/tests/imu_file_writer.h"
#include "gui/framework/property_grid_items.h"
#include "platform/tests/support/temporary_folder.h"
#include "storage_xml/project/project_storage.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <filesystem>

namespace
{
namespace fs = std::filesystem;
using namespace Application_CormalIns;

// Runs the real application start and end but drops its messages, so a test run cannot stop at one
// that waits for a user.
class CTestApplication : public CCormalInsApplication
{
  public:
    using CCormalInsApplication::CCormalInsApplication;

  protected:
    void P_showMessage(E_messageKind, const std::string&) override {}
};

// Stands in for the user: the yes/no question gets the answer set beforehand, and questions and
// messages are recorded, so a case can check how often it was asked and a failed open can say why.
class CTestDocument : public CQorDocument
{
  public:
    // Read at the moment the question is asked, so it has to be set before F_openProject. The
    // default is No.
    bool m_answer = false;
    std::vector<std::string> m_questions;
    std::vector<std::string> m_messages;
    void P_showMessage(const std::string& text) override { m_messages.push_back(text); }
    bool F_askYesNo(const std::string& text) override
    {
        m_questions.push_back(text);
        return m_answer;
    }
};

// Lets F_build run to its end without a dialog: warnings and output are dropped, and an OK/Cancel
// question is answered with OK.
class CTestWizard : public CQorNewProjectWizard
{
  protected:
    void P_showWarning(const std::string&) override {}
    bool F_askOkCancel(const std::string&) override { return true; }
    void P_appendOutput(const std::string&) override {}
};

TEST(QorDocumentUnits, NewUnitsOfAProjectFileAreMergedOnlyOnYes)
{
    const Test_Support::CTemporaryFolder temporary("gui_app_units");
    const fs::path folder = temporary.F_folder();
    int argc = 1;
    char name[] = "gui_app_tests";
    char* argv[] = {name, nullptr};
    CTestApplication application(argc, argv);
    // Program folder and settings path both point into the temporary folder before InitInstance
    // runs, which keeps the test's preferences apart from those of the person running it.
    application.P_setProgramFolder(folder.string());
    application.P_setSettingsPath((folder / "CormalIns.conf.xml").string());
    ASSERT_TRUE(application.InitInstance());
    // A reference, not a copy, because the test has to see the merge in the application's own
    // units.
    Business_Project::CAdaptorLibrary& preferences = *application.F_getAdaptorLibrary();
    const std::string recording = (folder / "mission.qdf").string();
    {
        // The block ends the writer's life before the wizard is given the recording.
        App_Test::CImuFileWriter writer(recording);
        ASSERT_TRUE(writer.F_writeRun(0, 200.0, 2000, 20, 1));
    }
    const std::string plain = (folder / "plain.tkprjx").string();
    const std::string furlongs = (folder / "furlongs.tkprjx").string();
    {
        CTestWizard wizard;
        wizard.P_setChosenInsFiles({recording});
        wizard.F_getNameEdit().setText(QStringLiteral("plain"));
        ASSERT_TRUE(wizard.F_build());
        CTestDocument created;
        ASSERT_TRUE(created.F_adoptNewProject(wizard.F_takeProject(), plain));
        // The same project saved with one unit more than the preferences hold.
        Business_Project::CAdaptorLibrary library = preferences;
        // The unit goes into the copy. The preferences must still lack it, or the first furlongs
        // case would find nothing new to ask about.
        ASSERT_TRUE(library.F_getAdaptor(Business_Project::CAdaptorLibrary::E_distance)
                        ->F_addUnit("fur", 201.168, 1.0, 0.0, "furlong"));
        std::unique_ptr<Storage_Xml::CStorageXmlException> error;
        ASSERT_TRUE(
            Storage_Xml::F_saveProjectFile(*created.F_getCormalInsProject(), furlongs, library, error));
    }
    auto has = [&]
    {
        return preferences.F_getAdaptor(Business_Project::CAdaptorLibrary::E_distance)
                   ->F_getUnits()
                   .count("fur") != 0;
    };

    struct SCase
    {
        // Borrowed from the strings declared below, which outlive the table and the loop.
        const char* path;
        bool answer;
        bool asked;
        bool merged;
    };
    const std::string plainPath = plain;
    const std::string furlongsPath = furlongs;
    // The order matters because all cases share one set of preferences: No has to leave "fur" out
    // so that the third case is asked again, and the fourth relies on the merge made by the third.
    const std::vector<std::pair<std::string, SCase>> cases = {
        {"no new unit: no question", {plainPath.c_str(), true, false, false}},
        {"No keeps the preferences", {furlongsPath.c_str(), false, true, false}},
        {"Yes merges", {furlongsPath.c_str(), true, true, true}},
        {"merged once: no question again", {furlongsPath.c_str(), true, false, true}},
    };
    for (const auto& [label, test] : cases)
    {
        SCOPED_TRACE(label);
        // A new document for each case starts with no recorded questions, so the count below
        // belongs to this case alone.
        CTestDocument document;
        document.m_answer = test.answer;
        ASSERT_TRUE(document.F_openProject(test.path)) << ::testing::PrintToString(document.m_messages);
        EXPECT_EQ(document.m_questions.size(), test.asked ? 1u : 0u);
        if (test.asked)
        {
            EXPECT_EQ(document.m_questions[0], Application_CormalIns_Text::c_mergeNewUnits);
        }
        // Checked for unasked cases too: the first one would answer Yes, yet "fur" stays out
        // because its file brings no new unit.
        EXPECT_EQ(has(), test.merged);
    }
    application.ExitInstance();
}
} // namespace
