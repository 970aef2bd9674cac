// A data file added to the project in a kind the import dialogs convert goes through the program's
// conversion: the project takes the converted file, or nothing when the conversion gave none.
#include "business/data_files/data_file_type.h"
#include "business/project/cormal_ins_project.h"
#include "business/project/qdf_data_file.h"
#include "gui/app/cormal_ins_application.h"
#include "gui/app/qor_document.h"
#include "gui/app/qor_new_project_wizard.h"
#include "gui/app/qor_program_hooks.h"
#include "gui/app/tests/imu_file_writer.h"
#include "gui/framework/property_grid_items.h"
#include "platform/tests/support/temporary_folder.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
namespace fs = std::filesystem;
using namespace Application_CormalIns;

// Drops the application's messages; the test judges the outcome by the project's data files alone.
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

  protected:
    // Accepts without touching either reference argument, so the kind that reaches the conversion
    // is the one the document set itself.
    bool F_selectFileType(int&, bool&) override { return true; }
};

class CTestWizard : public CQorNewProjectWizard
{
  protected:
    void P_showWarning(const std::string&) override {}
    bool F_askOkCancel(const std::string&) override { return true; }
    void P_appendOutput(const std::string&) override {}
};

// One ensemble as text, each line ended by CR LF; the file is written in binary mode so that these
// endings stay as they are. The test's conversion never reads it.
const char* const c_pd6Ensemble =
    ":SA,+02.50,-01.25,123.45\r\n:TS,21030800000000,35.0,+12.5,   5.0,1500.0,   0\r\n"
    ":WI,-123,456,-7,32768,A\r\n:BI,100,200,-30,5,A\r\n:BS,1,2,3,A\r\n:BE,1,2,3,A\r\n"
    ":BD,10.5,-3.2,0.1,12.34,0.5\r\n";

TEST(QorDocumentConversion, AnAddedFileIsConvertedByTheProgram)
{
    const Test_Support::CTemporaryFolder temporary("gui_app_conversion");
    const fs::path folder = temporary.F_folder();
    int argc = 1;
    char name[] = "gui_app_tests";
    char* argv[] = {name, nullptr};
    CTestApplication application(argc, argv);
    application.P_setProgramFolder(folder.string());
    application.P_setSettingsPath((folder / "CormalIns.conf.xml").string());
    ASSERT_TRUE(application.InitInstance());
    const std::string recording = (folder / "mission.qdf").string();
    const std::string converted = (folder / "dvl.qdf").string();
    // Both recordings must exist beforehand: the first is the wizard's INS file, the second stands
    // for the conversion's output, since the hook below returns a path and writes nothing.
    for (const std::string& path : {recording, converted})
    {
        App_Test::CImuFileWriter writer(path);
        ASSERT_TRUE(writer.F_writeRun(0, 200.0, 2000, 20, 1));
    }
    const std::string pd6 = (folder / "dvl.pd6").string();
    std::ofstream(pd6, std::ios::binary) << c_pd6Ensemble;

    struct SCase
    {
        const char* name;
        std::string produced;
        bool added;
    } cases[] = {{"converted", converted, true}, {"no conversion", "", false}};
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        // A new document for each case, so the file added in the first cannot be found in the
        // second.
        CTestDocument document;
        {
            CTestWizard wizard;
            wizard.P_setChosenInsFiles({recording});
            // Gives each case its own project name: "no conversion" becomes "no_conversion".
            wizard.F_getNameEdit().setText(QString::fromLatin1(test.name).replace(' ', '_'));
            ASSERT_TRUE(wizard.F_build());
            ASSERT_TRUE(document.F_adoptNewProject(wizard.F_takeProject(), wizard.F_getProjectFilePath()));
        }
        std::vector<std::pair<int, std::string>> conversions;
        // Installed only once the project is built, so the count covers the added file alone. The
        // lambda holds references to this pass's locals and must not outlive them.
        F_getProgramHooks().convertDataFile = [&](int kind, const std::string& input, QWidget*)
        {
            conversions.emplace_back(kind, input);
            return test.produced;
        };
        // The project is built from a recording, so the check compares with this count rather than
        // with a fixed number.
        const std::size_t before = document.F_getProject()->F_getDataFiles().size();
        document.P_addDataFile(pd6, "DVL");
        // The hooks are shared by the whole program. They are reset before the checks because a
        // failing ASSERT returns at once and would leave a hook with dangling references.
        F_getProgramHooks() = SQorProgramHooks();
        ASSERT_EQ(conversions.size(), 1u);
        EXPECT_EQ(conversions[0], std::make_pair(static_cast<int>(Storage::E_rdiPd6File), pd6));
        EXPECT_EQ(document.F_getProject()->F_findDataFile(converted) != nullptr, test.added);
        EXPECT_EQ(document.F_getProject()->F_findDataFile(pd6), nullptr);
        // Exactly one more file after a conversion and none otherwise, which also catches a file
        // added under some other path.
        EXPECT_EQ(document.F_getProject()->F_getDataFiles().size(), before + (test.added ? 1 : 0));
    }
    application.ExitInstance();
}
} // namespace
