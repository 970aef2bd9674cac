#include "gui/framework/base_config_file.h"

#include <filesystem>
#include <system_error>

namespace Application_Base_Configuration
{
CBaseConfigFile::CBaseConfigFile()
    : general(&P_addSection<CBaseCnfGeneral>(*this)),
      dataFileAnalysis(&P_addSection<CBaseCnfDataFileAnalysis>(*this)),
      dataFileMonitoring(&P_addSection<CBaseCnfDataFileMonitoring>(*this)),
      process(&P_addSection<CBaseCnfProcess>(*this))
{
}

CBaseConfigFile::~CBaseConfigFile() = default;

SSettingsLoad F_loadSettingsFile(Application::CXmlConfigFile& file, const std::string& path)
{
    namespace fs = std::filesystem;
    SSettingsLoad result;
    std::error_code code;
    if (!fs::exists(path, code))
    {
        result.outcome = SSettingsLoad::EOutcome::missing;
        return result;
    }
    if (file.F_load(path, result.error))
    {
        result.outcome = SSettingsLoad::EOutcome::loaded;
        return result;
    }
    // Never rename over an earlier kept copy: that may be the only good one.
    for (int index = 0; index < 1000; ++index)
    {
        std::string candidate = path + ".bak" + (index == 0 ? std::string() : std::to_string(index));
        if (fs::exists(candidate, code) || code)
        {
            continue;
        }
        fs::rename(path, candidate, code);
        if (!code)
        {
            result.outcome = SSettingsLoad::EOutcome::damagedKept;
            result.keptPath = candidate;
            return result;
        }
        break;
    }
    result.outcome = SSettingsLoad::EOutcome::damagedNotKept;
    return result;
}
} // namespace Application_Base_Configuration
