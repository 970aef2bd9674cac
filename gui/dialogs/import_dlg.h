#pragma once

#include "gui/dialogs/child_dlg.h"

#include <optional>
#include <string>
#include <vector>

class QLineEdit;

namespace Application
{
class CXmlConfigValue;
}
namespace Application_Base_Configuration
{
class CBaseConfigFile;
class CBaseCnfImportDialog;
} // namespace Application_Base_Configuration

namespace Application_Base_Import
{
using Application_Base_Export::S_childEnd;

// The frame of the dialogs that convert input files into a new file through a converter run as a
// child: a General group (source, target) followed by the kind's own group, Start/Stop, progress and
// Cancel. The dialog ends itself, accepted, once the converter exited cleanly and left its result;
// after a stopped, killed or failed run it says so and stays open with the user's choices, so that
// such an import is never taken by the creator and can be tried again or cancelled.
class CImportDlg : public Application_Base_Export::CChildDlg
{
    Q_OBJECT

  public:
    enum class E_outcome
    {
        none,      // no run has ended
        succeeded, // clean exit, result in place: the dialog is accepted
        stopped,   // the user stopped the run
        failed     // the converter failed or left nothing
    };

    CImportDlg(std::string input, Application_Base_Configuration::CBaseConfigFile& settings,
               QWidget* parent = nullptr);
    CImportDlg(std::vector<std::string> inputs, Application_Base_Configuration::CBaseConfigFile& settings,
               QWidget* parent = nullptr);
    ~CImportDlg() override;

    // Builds the dialog's items; called once before it is shown.
    void P_open();
    // The folder the converters are looked for in (the GUI's own).
    void P_setGuiFolder(const std::string& folder) { m_guiFolder = folder; }

    // The result for the creator after the dialog was accepted.
    const std::string& F_targetPath() const { return m_targetPath; }
    E_outcome F_outcome() const { return m_outcome; }
    const std::vector<std::string>& F_inputs() const { return m_inputs; }

    QLineEdit* F_sourceItem() const { return m_source; }
    QLineEdit* F_targetItem() const { return m_target; }

  protected:
    // The converter's whole argument vector; nothing when it cannot be built (the reason shown).
    virtual std::optional<std::vector<std::string>> F_getArguments() = 0;
    virtual void P_initialize();
    virtual void P_fillProperties();
    virtual bool F_validate();
    virtual std::string F_getDefaultTarget(const std::string& sourcePath);
    // Prepares a run; false cancels the start.
    virtual bool F_beforeStart() { return true; }
    // After every end of the converter, before the dialog ends.
    virtual void P_afterEnd(const S_childEnd& end) { (void)end; }
    // Whether starting would overwrite something.
    virtual bool F_targetExists(const std::string& target);
    // The files a run writes: replaced at the end of a run that made its result, left as they were
    // by any other.
    virtual std::vector<std::string> F_outputFiles() { return {m_targetPath}; }
    // Whether a clean run left what the creator takes.
    virtual bool F_resultExists() { return F_targetExists(m_targetPath); }

    // The kind has told the user why its clean run left nothing to take (the frame then says no more).
    void P_setEndReported() { m_endReported = true; }

    // The converter named by a key of the process settings, in the GUI's folder; nothing, after a
    // message naming the file, when it is not there.
    std::optional<std::string> F_program(const Application::CXmlConfigValue& key);

    Application_Base_Configuration::CBaseConfigFile& F_settings() const { return m_settings; }
    Application_Base_Configuration::CBaseCnfImportDialog& F_importSettings() const;
    const std::string& F_guiFolder() const { return m_guiFolder; }
    QFormLayout* F_group() const { return m_kindGroup; }
    // The kind's own group, after General.
    QFormLayout* F_addKindGroup(const QString& title, const QString& description);

  private:
    std::optional<std::vector<std::string>> F_prepareRun(std::vector<std::string>& files) override;
    void P_onRunEnd(const S_childEnd& end) override;

    std::vector<std::string> m_inputs;
    Application_Base_Configuration::CBaseConfigFile& m_settings;
    std::string m_guiFolder;
    std::string m_targetPath;
    E_outcome m_outcome = E_outcome::none;
    bool m_endReported = false;
    QLineEdit* m_source = nullptr;
    QLineEdit* m_target = nullptr;
    QFormLayout* m_kindGroup = nullptr;
};

} // namespace Application_Base_Import
