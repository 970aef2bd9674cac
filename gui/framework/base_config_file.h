#pragma once

#include "foundation/xml_config_file.h"
#include "gui/framework/base_cnf_general.h"

#include <string>

namespace Application_Base_Configuration
{
// The settings sections of the GUI framework, in the order of their elements in a new file.
class CBaseConfigFile : public Application::CXmlConfigFile
{
  public:
    CBaseConfigFile();
    ~CBaseConfigFile() override;

    CBaseCnfGeneral* general;
    CBaseCnfDataFileAnalysis* dataFileAnalysis;
    CBaseCnfDataFileMonitoring* dataFileMonitoring;
    CBaseCnfProcess* process;
};

// How reading the GUI settings file went.
struct SSettingsLoad
{
    enum class EOutcome
    {
        loaded,
        // No file: the defaults stand and the whole file is written at exit.
        missing,
        // The file did not read: it was moved to keptPath so that the save at exit cannot replace
        // the user's settings with defaults; the user is to be told.
        damagedKept,
        // The file did not read and could not be moved: the caller must not save over it.
        damagedNotKept,
    };
    EOutcome outcome = EOutcome::missing;
    std::string keptPath;
    std::string error;
};

// Loads the settings file; a file that exists and does not read is moved aside to path + ".bak"
// (or ".bak1", ".bak2", ... when that name is taken), never overwritten.
SSettingsLoad F_loadSettingsFile(Application::CXmlConfigFile& file, const std::string& path);
} // namespace Application_Base_Configuration
