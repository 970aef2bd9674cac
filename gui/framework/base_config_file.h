#pragma once

#include "foundation/xml_config_collection.h"
#include "foundation/xml_config_file.h"
#include "gui/framework/base_cnf_adaptors.h"
#include "gui/framework/base_cnf_dialogs.h"
#include "gui/framework/base_cnf_general.h"
#include "gui/framework/base_cnf_lists.h"
#include "gui/framework/base_cnf_views.h"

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
    CBaseCnfView1D* view1D;
    CBaseCnfViewPlan* viewPlan;
    CBaseCnfPrinting* printing;
    CBaseCnfInstantValues* instantValues;
    CBaseCnfStatistics* statistics;
    CBaseCnfFileTimeSynchro* fileTimeSynchro;
    CBaseCnfExportDialog* exportDialog;
    CBaseCnfImportDialog* importDialog;
    CBaseCnfToolDialog* toolDialog;
    CBaseCnfWaterProfileEditorDialog* waterProfileEditorDialog;
    CBaseCnfSettingsDlg* settingsDlg;
    CBaseCnfSpatialReferenceDialog* spatialReferenceDialog;
    CBaseCnfProcess* process;
    CBaseCnfHiddenMessages* hiddenMessages;
    CBaseCnfAdaptors* adaptors;
    // Repeated directly under the root; no element exists until an entry is added.
    Application::CXmlConfigCollection<CBaseCnfGenericTextDefinition>* genericTextDefinitions;
    Application::CXmlConfigCollection<CBaseCnfWaterProfileDefinition>* waterProfileDefinitions;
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
