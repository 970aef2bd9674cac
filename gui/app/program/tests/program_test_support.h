#pragma once

// What the composed program's tests share: an application whose messages are written down, a
// wizard that asks nobody, and a project the wizard makes on a small IMU recording.
#include "gui/app/cormal_ins_application.h"
#include "gui/app/qor_document.h"
#include "gui/app/qor_new_project_wizard.h"
#include "gui/app/tests/imu_file_writer.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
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
    CTestWizard wizard(&parent);
    wizard.P_setChosenInsFiles({recording});
    wizard.F_getNameEdit().setText(QStringLiteral("survey"));
    ASSERT_TRUE(wizard.F_build()) << ::testing::PrintToString(wizard.m_warnings);
    ASSERT_TRUE(document.F_adoptNewProject(wizard.F_takeProject(), wizard.F_getProjectFilePath()));
}
} // namespace Program_Test
