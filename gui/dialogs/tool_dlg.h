#pragma once

#include "gui/dialogs/base_cnf_tool_dialog.h"
#include "gui/dialogs/child_dlg.h"
#include "gui/dialogs/export_command.h"

class QLineEdit;

namespace Application_Base_Configuration
{
class CBaseCnfProcess;
}
namespace Business_Project
{
class CAdaptorLibrary;
}

namespace Application_Base_Tool
{
using Application_Base_Export::S_childEnd;
using Application_Base_Export::S_period;

// The frame of the dialogs that run a comparison tool as a child: a General group that the tool
// fills with its inputs and target, a Period group, then the tool's own groups. Each tool dialog asks
// before overwriting its target in its own validation.
class CToolDlg : public Application_Base_Export::CChildDlg
{
    Q_OBJECT

  public:
    explicit CToolDlg(QWidget* parent = nullptr);
    ~CToolDlg() override;

    // Builds the dialog's items; called once before it is shown.
    void P_open();
    void P_setGuiFolder(const std::string& folder) { m_guiFolder = folder; }
    // The settings the dialog restores and saves; none leaves the construction values.
    void P_setSettings(Application_Base_Configuration::CBaseCnfToolDialog* settings)
    {
        m_settings = settings;
    }
    // The names of the tool programs; none starts each tool by its default name.
    void P_setProcessSettings(const Application_Base_Configuration::CBaseCnfProcess* process)
    {
        m_process = process;
    }
    // The format of processing times; none takes times as seconds.
    void P_setAdaptorLibrary(const Business_Project::CAdaptorLibrary* library) { m_adaptors = library; }

    QLineEdit* F_fromItem() const { return m_from; }
    QLineEdit* F_toItem() const { return m_to; }

  protected:
    // The whole argument vector of the tool; nothing when it cannot be built.
    virtual std::optional<std::vector<std::string>> F_getArguments() = 0;
    virtual void P_initialize();
    virtual void P_fillProperties();
    virtual bool F_validate();
    // The files the run is going to write; a run that does not end with them leaves their earlier
    // files as they were.
    virtual std::vector<std::string> F_outputFiles() { return {}; }
    // Says which earlier files a run that did not end with its outputs kept.
    void P_onRunEnd(const S_childEnd& end) override;

    QFormLayout* F_generalGroup() const { return m_general; }
    // The program of a settings key's file name, in the GUI's folder.
    std::string F_program(Application_Base_Export::T_programKey key) const;
    const S_period& F_period() const { return m_period; }
    Application_Base_Configuration::CBaseCnfToolDialog* F_settingsSection() const { return m_settings; }
    const Application_Base_Configuration::CBaseCnfProcess* F_processSettings() const { return m_process; }
    const Business_Project::CAdaptorLibrary* F_adaptorLibrary() const { return m_adaptors; }

  private:
    std::optional<std::vector<std::string>> F_prepareRun(std::vector<std::string>& files) override;

    std::string m_guiFolder;
    Application_Base_Configuration::CBaseCnfToolDialog* m_settings = nullptr;
    const Application_Base_Configuration::CBaseCnfProcess* m_process = nullptr;
    const Business_Project::CAdaptorLibrary* m_adaptors = nullptr;
    QFormLayout* m_general = nullptr;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    S_period m_period;
    std::optional<Business_Processing::CProcessingTime> m_fromTime;
    std::optional<Business_Processing::CProcessingTime> m_toTime;
};

} // namespace Application_Base_Tool
