#pragma once

#include "gui/framework/base_application.h"
#include "gui/framework/cormal_ins_config_file.h"

#include <memory>
#include <string>

namespace Application_CormalIns
{
// The application of CormalIns: its settings file beside the program, read at start-up and written
// whole at exit.
class CCormalInsApplication : public Application_Base::CBaseApplication
{
    Q_OBJECT

  public:
    CCormalInsApplication(int& argc, char** argv);
    ~CCormalInsApplication() override;

    bool InitInstance() override;
    int ExitInstance() override;
    std::string F_getProductName() const override { return "CormalIns"; }

    // The program's path with ".conf.xml" added, unless set otherwise.
    const std::string& F_getSettingsPath() const { return m_settingsPath; }
    void P_setSettingsPath(const std::string& path) { m_settingsPath = path; }
    Application_CormalIns_Configuration::CCormalInsConfigFile* F_getCormalInsSettings() const
    {
        return m_settingsFile.get();
    }

  private:
    std::string m_settingsPath;
    std::unique_ptr<Application_CormalIns_Configuration::CCormalInsConfigFile> m_settingsFile;
    // False when the file on disk did not read and could not be kept aside: it is never replaced.
    bool m_saveSettings = true;
};
} // namespace Application_CormalIns
