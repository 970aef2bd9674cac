#pragma once

// What the composed program's tests share: an application whose messages are written down, a
// wizard that asks nobody, and a project the wizard makes on a small IMU recording.
#include "gui/app/cormal_ins_application.h"
#include "gui/app/program/cormal_ins_composition.h"
#include "gui/app/qor_document.h"
#include "gui/app/qor_new_project_wizard.h"
#include "gui/app/qor_program_hooks.h"
#include "gui/app/tests/imu_file_writer.h"
#include "platform/tests/support/temporary_folder.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace Program_Test
{
class CTestApplication : public Application_CormalIns::CCormalInsApplication
{
  public:
    using CCormalInsApplication::CCormalInsApplication;
    std::vector<std::string> m_messages;

  protected:
    void P_showMessage(E_messageKind, const std::string& text) override { m_messages.push_back(text); }
};

class CTestWizard : public Application_CormalIns::CQorNewProjectWizard
{
  public:
    using CQorNewProjectWizard::CQorNewProjectWizard;
    std::vector<std::string> m_warnings;
    std::vector<std::string> m_questions;

  protected:
    void P_showWarning(const std::string& text) override { m_warnings.push_back(text); }
    bool F_askOkCancel(const std::string& text) override
    {
        m_questions.push_back(text);
        return true;
    }
    void P_appendOutput(const std::string&) override {}
};

// The wizard's project of that name on the recording, adopted by the document, which saves it in the
// recording's folder.
inline void P_adoptWizardProject(QWidget& parent, Application_CormalIns::CQorDocument& document,
                                 const std::string& recording, const QString& name)
{
    CTestWizard wizard(&parent);
    wizard.P_setChosenInsFiles({recording});
    wizard.F_getNameEdit().setText(name);
    ASSERT_TRUE(wizard.F_build()) << ::testing::PrintToString(wizard.m_warnings);
    ASSERT_TRUE(document.F_adoptNewProject(wizard.F_takeProject(), wizard.F_getProjectFilePath()));
}

// The wizard's project "survey" on mission.qdf (10 s of IMU data at 200 Hz) in the folder, adopted
// by the document, which saves it there as survey.tkprjx.
inline void P_makeWizardProject(QWidget& parent, Application_CormalIns::CQorDocument& document,
                                const std::filesystem::path& folder)
{
    const std::string recording = (folder / "mission.qdf").string();
    {
        App_Test::CImuFileWriter writer(recording);
        ASSERT_TRUE(writer.F_writeRun(0, 200.0, 2000, 20, 1));
    }
    P_adoptWizardProject(parent, document, recording, QStringLiteral("survey"));
}
// Each test with its own application and scratch folder (its data in "data"), the hooks set as the
// program sets them. A test that needs a display (the xcb platform) is skipped without one. A start
// argument is the program's command line: the path of that name in "data".
class CProgramFixture : public ::testing::Test
{
  protected:
    explicit CProgramFixture(bool needsDisplay = false, const std::string& startArgument = {})
        : m_needsDisplay(needsDisplay),
          m_startArgument(startArgument.empty() ? std::string()
                                                : (m_temporary.F_folder() / "data" / startArgument).string())
    {
        if (!m_startArgument.empty())
        {
            m_argv[1] = m_startArgument.data();
            m_argc = 2;
        }
    }
    void SetUp() override
    {
        m_application = std::make_unique<CTestApplication>(m_argc, m_argv);
        if (m_needsDisplay && QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs a display";
        m_folder = m_temporary.F_folder();
        std::filesystem::create_directories(m_folder / "data");
        m_application->P_setProgramFolder(m_folder.string());
        m_application->P_setSettingsPath((m_folder / "CormalIns.conf.xml").string());
        ASSERT_TRUE(m_application->InitInstance());
        Application_CormalIns_Program::P_installProgramHooks();
    }
    void TearDown() override
    {
        Application_CormalIns::F_getProgramHooks() = Application_CormalIns::SQorProgramHooks();
        if (m_application && !m_folder.empty())
            m_application->ExitInstance();
        m_application.reset();
    }
    std::string F_path(const std::string& name) const { return (m_folder / "data" / name).string(); }

    Test_Support::CTemporaryFolder m_temporary{"gui_program"};
    std::filesystem::path m_folder;
    std::unique_ptr<CTestApplication> m_application;

  private:
    bool m_needsDisplay;
    std::string m_startArgument;
    int m_argc = 1;
    char m_name[18] = "gui_program_tests";
    char* m_argv[3] = {m_name, nullptr, nullptr};
};
} // namespace Program_Test
