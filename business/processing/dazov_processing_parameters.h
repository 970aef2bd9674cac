#pragma once

#include "business/project/owned_list.h"
#include "business/rules/checkable.h"
#include "business/rules/numerical_input.h"
#include "business/sensors/base_station.h"
#include "foundation/business_object.h"

#include <map>
#include <string>

namespace Business_Processing_Gnss
{

// The GNSS post-processing of a project: the switch, the rover file, the elevation mask, the GNSS
// engine's commands and the base stations with their data files.
class CDazovProcessingParameters : public Business::CBusinessObject, public Business::ICheckable
{
  public:
    using TInput = Business_UserInterface_Text::CNumericalInput<double>;
    using TBaseStations = Business::TOwnedList<Business_Gnss::CBaseStation>;

    // Disabled, no rover file, GNSS PVT output on, a blank elevation mask (not valid).
    CDazovProcessingParameters();
    CDazovProcessingParameters(const CDazovProcessingParameters&) = delete;
    CDazovProcessingParameters& operator=(const CDazovProcessingParameters&) = delete;

    bool F_isEnabled() const { return m_enabled; }
    void P_setEnabled(bool enabled) { m_enabled = enabled; }
    const std::string& F_getRoverDataFile() const { return m_roverDataFile; }
    void P_setRoverDataFile(const std::string& path) { m_roverDataFile = path; }
    bool F_isOutputGnssPvt() const { return m_outputGnssPvt; }
    void P_setOutputGnssPvt(bool output) { m_outputGnssPvt = output; }
    const TInput& F_getElevationMask() const { return m_elevationMask; }
    void P_setElevationMask(const TInput& mask) { m_elevationMask = mask; }
    const std::string& F_getCommands() const { return m_commands; }
    void P_setCommands(const std::string& commands) { m_commands = commands; }
    bool F_isContinueOnErrors() const { return m_continueOnErrors; }
    void P_setContinueOnErrors(bool continueOnErrors) { m_continueOnErrors = continueOnErrors; }

    const TBaseStations& F_getBaseStations() const { return m_baseStations; }
    // Appends a new custom station with an empty data file path.
    Business_Gnss::CBaseStation* F_addBaseStation();
    // Deletes the station and its data file entry; false when it is not in the list.
    bool F_removeBaseStation(const Business_Gnss::CBaseStation* station);
    // The station's data file path; empty when it has none.
    std::string F_getBaseStationDataFile(const Business_Gnss::CBaseStation* station) const;
    // Ignored for a station that is not in the list.
    void P_setBaseStationDataFile(const Business_Gnss::CBaseStation* station, const std::string& path);

    // True when some station's data file is that file (both paths with their dot segments
    // resolved; file names compare with case, as on the file system).
    bool F_isBaseStationDataFile(const std::string& path) const;
    // False when another station of the list has exactly the same site ID.
    bool F_isSiteIdUnique(const Business_Gnss::CBaseStation& station) const;
    // The first station taken from a report with that site ID; custom stations are never found.
    Business_Gnss::CBaseStation* F_findBaseStation(const std::string& siteId) const;

    // Only when enabled: unique site IDs, the elevation mask (valid, within -90..90), the rover
    // file, then each station's own rules and its data file.
    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;

  private:
    bool m_enabled = false;
    std::string m_roverDataFile;
    bool m_outputGnssPvt = true;
    TInput m_elevationMask;
    std::string m_commands;
    bool m_continueOnErrors = false;
    std::map<const Business_Gnss::CBaseStation*, std::string> m_baseStationDataFiles;
    TBaseStations m_baseStations;
};

} // namespace Business_Processing_Gnss
