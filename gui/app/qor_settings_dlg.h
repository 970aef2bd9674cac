#pragma once

#include "gui/framework/dialogs/base_settings_dlg.h"

#include <string>

namespace Application_CormalIns_Configuration
{
class CCormalInsConfigFile;
}

namespace Application_Base_Configuration
{
class CBaseCnfAdaptors;
}

namespace Application_CormalIns_Settings
{
// The settings dialog of the processing application: the framework's preferences and the start
// mode, the default output rate, the colour of invalid processing parameters, the GNSS
// processing defaults and the unit of each data kind.
class CQorSettingsDlg : public Application_Base_Settings::CBaseSettingsDlg
{
  public:
    CQorSettingsDlg(Application_Base_Settings::S_preferences& preferences,
                    Business_Project::CAdaptorLibrary& library, Application_Base::IHiddenMessageList& hidden,
                    Application_CormalIns_Configuration::CCormalInsConfigFile& settings,
                    std::string programFolder, QWidget* parent = nullptr);

    void F_buildGrid() override;
    bool F_validate() override;
    bool F_apply() override;

    // The row paths of the items this dialog adds.
    static constexpr const char* c_startMode = "Start mode";
    static constexpr const char* c_outputRate = "General/Default output rate (s)";
    static constexpr const char* c_badParameterColor = "General/Bad parameter color";
    static constexpr const char* c_elevationMask = "GNSS processing/Default elevation mask (\u00b0)";
    static constexpr const char* c_commandsFile = "GNSS processing/Default DAZOV commands file name";
    // One section per data kind under it, each with "Unit" and "Decimals".
    static constexpr const char* c_units = "Units";

    // Where the unit rows' choices are kept between runs; null keeps them in the adaptors only.
    Application_Base_Configuration::CBaseCnfAdaptors* m_adaptorSettings = nullptr;

  private:
    std::string F_absolute(const std::string& path) const;

    Application_CormalIns_Configuration::CCormalInsConfigFile& m_settings;
    std::string m_programFolder;
};
} // namespace Application_CormalIns_Settings
