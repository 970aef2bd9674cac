#pragma once

#include "business/project/cormal_ins_project.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Business_Processing_Ins
{
class CSynchronizedOutput;
}

namespace Application_CormalIns
{
// Which file and channel fed each sensor and synchronized output of the project a new one is made
// from: a file id ("main", "add01", ...), a dot and the channel, or "internal.gnssEngine".
using TSensorSources = std::map<const Business_Inertial::CAidingSensor*, std::string>;
using TSyncSources = std::map<const Business_Processing_Ins::CSynchronizedOutput*, std::string>;

// What the new-project wizard gathered.
struct SNewProjectInputs
{
    std::vector<std::string> insFiles;
    std::string additionalDataFile;
    std::string gnssRoverFile;
    std::string projectName;
    std::string projectFolder;
};

// The settings the completion reads, with their defaults.
struct SCompletionSettings
{
    double defaultOutputRate = 1.0;
    double elevationMask = 10.0;
    // The GNSS kit commands file, absolute.
    std::string commandsFile;
};

// Turns a project object (blank, read from a template or built from a configuration file) into a
// project that can be processed: its data files, its INS data source, its result files and the
// processing defaults. Informational lines go to the output function.
class CNewProjectCompletion
{
  public:
    using TOutput = std::function<void(const std::string&)>;

    CNewProjectCompletion(const SCompletionSettings& settings, TOutput output)
        : m_settings(settings), m_output(std::move(output))
    {
    }

    // False (the caller deletes the project) only when the main file has no IMU channel.
    bool F_complete(Business_Project::CCormalInsProject& project, const SNewProjectInputs& inputs,
                    const TSensorSources& sensorSources, const TSyncSources& syncSources);

    // Records the sources of a template's sensors and synchronized outputs by file id, then
    // empties the template of its data files and sources.
    static void P_recordTemplateDataSources(Business_Project::CCormalInsProject& project,
                                            TSensorSources& sensorSources, TSyncSources& syncSources);
    // A new project whose initial conditions are emptied.
    static std::unique_ptr<Business_Project::CCormalInsProject> F_createBlankProject();
    // The project path of a name and a folder.
    static std::string F_getProjectFilePath(const std::string& folder, const std::string& name);
    // A GNSS elevation mask left empty takes the settings' default (degrees).
    static void P_fillElevationMask(Business_Project::CCormalInsProject& project, double defaultMask);

  private:
    void P_bindSensorDataSources(Business_Project::CCormalInsProject& project,
                                 const Business_Processing::CQdfDataFile* additional,
                                 const Business_Processing::CQdfDataFile* main,
                                 const TSensorSources& sources);
    void P_bindSynchronizedOutputDataSources(Business_Project::CCormalInsProject& project,
                                             const Business_Processing::CQdfDataFile* additional,
                                             const Business_Processing::CQdfDataFile* main,
                                             const TSyncSources& sources);
    void P_prepareGnssProcessing(Business_Project::CCormalInsProject& project, const std::string& roverFile);

    SCompletionSettings m_settings;
    TOutput m_output;
};
} // namespace Application_CormalIns
