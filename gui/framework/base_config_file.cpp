/*
 * Builds the settings tree of the GUI framework and loads it from disk without losing a file that
 * does not read. The constructor registers the sections with the base class one after another and
 * keeps plain pointers to them for direct access. F_loadSettingsFile fills such a tree and tells
 * the caller by its outcome whether a later save may go ahead.
 */
#include "gui/framework/base_config_file.h"

#include <filesystem>
#include <system_error>

namespace Application_Base_Configuration
{
// The members are initialised in the order the header declares them, whatever the order of this
// list, so moving a declaration there moves its element in a new file.
CBaseConfigFile::CBaseConfigFile()
    : general(&P_addSection<CBaseCnfGeneral>(*this)),
      dataFileAnalysis(&P_addSection<CBaseCnfDataFileAnalysis>(*this)),
      dataFileMonitoring(&P_addSection<CBaseCnfDataFileMonitoring>(*this)),
      view1D(&P_addSection<CBaseCnfView1D>(*this)), viewPlan(&P_addSection<CBaseCnfViewPlan>(*this)),
      printing(&P_addSection<CBaseCnfPrinting>(*this)),
      instantValues(&P_addSection<CBaseCnfInstantValues>(*this)),
      statistics(&P_addSection<CBaseCnfStatistics>(*this)),
      fileTimeSynchro(&P_addSection<CBaseCnfFileTimeSynchro>(*this)),
      exportDialog(&P_addSection<CBaseCnfExportDialog>(*this)),
      importDialog(&P_addSection<CBaseCnfImportDialog>(*this)),
      toolDialog(&P_addSection<CBaseCnfToolDialog>(*this)),
      waterProfileEditorDialog(&P_addSection<CBaseCnfWaterProfileEditorDialog>(*this)),
      settingsDlg(&P_addSection<CBaseCnfSettingsDlg>(*this)),
      spatialReferenceDialog(&P_addSection<CBaseCnfSpatialReferenceDialog>(*this)),
      process(&P_addSection<CBaseCnfProcess>(*this)),
      hiddenMessages(&P_addSection<CBaseCnfHiddenMessages>(*this)),
      adaptors(&P_addSection<CBaseCnfAdaptors>(*this)),
      genericTextDefinitions(&P_addSection<Application::CXmlConfigCollection<CBaseCnfGenericTextDefinition>>(
          *this, nullptr, "genericTextDefinition")),
      waterProfileDefinitions(
          &P_addSection<Application::CXmlConfigCollection<CBaseCnfWaterProfileDefinition>>(
              *this, nullptr, "waterProfileDefinition"))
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
        // Index 0 gives path.bak, index 1 gives path.bak1, and so on up to path.bak999.
        std::string candidate = path + ".bak" + (index == 0 ? std::string() : std::to_string(index));
        // fs::rename can replace an existing target, so the name must be free first; a name whose
        // check fails counts as taken.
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
        // A failed rename ends the search: the file stays at path and the outcome is
        // damagedNotKept, as when all 1000 names are taken.
        break;
    }
    result.outcome = SSettingsLoad::EOutcome::damagedNotKept;
    return result;
}
} // namespace Application_Base_Configuration
