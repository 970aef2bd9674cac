#pragma once

#include "gui/app/new_project_completion.h"

#include <memory>
#include <string>

namespace Application_CormalIns
{
// New projects from the two plain-text descriptions of an installed INS: the configuration export
// of the INS web interface and the QUELLSPAN data-repeater's INI file. Each builder gives the INS,
// its aiding sensors with lever arms and calibrations, the initial position, the heave lever arm,
// the current model and the outputs, and records the channel of the main file that feeds each
// sensor ("main." and the channel); none when any value it needs does not read.
class CProjectBuilders
{
  public:
    static bool F_isWebConfigurationFile(const std::string& path);
    static bool F_isQuellspanConfigurationFile(const std::string& path);
    static std::unique_ptr<Business_Project::CCormalInsProject>
    F_buildFromWebConfiguration(const std::string& path, TSensorSources& sensorSources);
    static std::unique_ptr<Business_Project::CCormalInsProject>
    F_buildFromQuellspanConfiguration(const std::string& path, TSensorSources& sensorSources);
};
} // namespace Application_CormalIns
