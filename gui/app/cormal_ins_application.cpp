#include "gui/app/cormal_ins_application.h"

#include "platform/format_message.h"

#include <filesystem>
#include <system_error>

namespace Application_CormalIns
{
namespace
{
constexpr const char* c_settingsExtension = ".conf.xml";
constexpr const char* c_textSettingsKept = "The settings file %1 could not be read:\n\n%2\n\nIt was kept as "
                                           "%3 and the program starts with the default "
                                           "settings.";
constexpr const char* c_textSettingsNotKept = "The settings file %1 could not be read:\n\n%2\n\nThe program "
                                              "starts with the default settings and will not "
                                              "write over that file.";

std::string F_getProgramPath()
{
    std::error_code code;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", code);
    return code ? std::string("CormalIns") : program.string();
}
} // namespace

CCormalInsApplication::CCormalInsApplication(int& argc, char** argv)
    : CBaseApplication(argc, argv), m_settingsPath(F_getProgramPath() + c_settingsExtension)
{
}

CCormalInsApplication::~CCormalInsApplication() = default;

bool CCormalInsApplication::InitInstance()
{
    if (!CBaseApplication::InitInstance())
        return false;
    m_settingsFile = std::make_unique<Application_CormalIns_Configuration::CCormalInsConfigFile>();
    const Application_Base_Configuration::SSettingsLoad load =
        Application_Base_Configuration::F_loadSettingsFile(*m_settingsFile, m_settingsPath);
    using E_outcome = Application_Base_Configuration::SSettingsLoad::EOutcome;
    if (load.outcome == E_outcome::damagedKept)
    {
        P_showMessage(
            E_messageKind::E_warning,
            Platform::F_formatMessage(c_textSettingsKept, {m_settingsPath, load.error, load.keptPath}));
    }
    else if (load.outcome == E_outcome::damagedNotKept)
    {
        m_saveSettings = false;
        P_showMessage(E_messageKind::E_warning,
                      Platform::F_formatMessage(c_textSettingsNotKept, {m_settingsPath, load.error}));
    }
    P_loadSettings(*m_settingsFile);
    return true;
}

int CCormalInsApplication::ExitInstance()
{
    if (m_settingsFile && m_saveSettings)
        m_settingsFile->F_save(m_settingsPath);
    const int code = CBaseApplication::ExitInstance();
    m_settingsFile.reset();
    return code;
}
} // namespace Application_CormalIns
