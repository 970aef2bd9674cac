/*
 * Holds the GNSS settings of one job as plain values, file lists, owned base stations and optional
 * owned commands. The setters store what they are given without a range check. Base stations go
 * through one adding method that refuses duplicates, while the file lists are open to direct
 * editing. The check hands its violation list on to the commands and stations.
 */
#pragma once

#include "business/project/owned_list.h"
#include "business/rules/checkable.h"
#include "foundation/business_object.h"
#include "parameters/gnss_base_station_parameters.h"
#include "parameters/gnss_commands.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace PelkorIns::Business_Processing_Ins
{

// The GNSS post-processing of the job.
class CGnssProcessingParameters : public Business::CBusinessObject, public Business::ICheckable
{
  public:
    // Degrees; this value means no mask was given.
    static constexpr int32_t s_noElevationMask = 180;

    const std::string& F_getRoverPath() const { return m_roverPath; }
    void P_setRoverPath(const std::string& path) { m_roverPath = path; }
    bool F_isEnabled() const { return m_enabled; }
    void P_setEnabled(bool enabled) { m_enabled = enabled; }
    // Compare with s_noElevationMask before using the angle: 180 here stands for no mask, not for
    // a mask of 180 degrees.
    int32_t F_getElevationMask() const { return m_elevationMask; }
    void P_setElevationMask(int32_t degrees) { m_elevationMask = degrees; }

    // The non-const overload hands out the list itself, so callers add or clear paths in place;
    // duplicates and empty paths are kept as given.
    std::vector<std::string>& F_getClockFilePaths() { return m_clockFiles; }
    const std::vector<std::string>& F_getClockFilePaths() const { return m_clockFiles; }
    std::vector<std::string>& F_getEphemerisFilePaths() { return m_ephemerisFiles; }
    const std::vector<std::string>& F_getEphemerisFilePaths() const { return m_ephemerisFiles; }

    // Takes the station unless it is none or another station has the same identifier (compared
    // without regard to case); a refused station stays with the caller.
    bool F_addBaseStation(std::unique_ptr<CGnssBaseStationParameters>&& station);
    // Read-only access to the list, which leaves F_addBaseStation as the way in and keeps its
    // duplicate test from being bypassed.
    const Business::TOwnedList<CGnssBaseStationParameters>& F_getBaseStations() const
    {
        return m_baseStations;
    }

    // Null until commands are set. The object stays owned here, so the pointer is valid only until
    // the next P_setCommands or the end of this object.
    CGnssCommands* F_getCommands() const { return m_commands.get(); }
    void P_setCommands(std::unique_ptr<CGnssCommands> commands) { m_commands = std::move(commands); }

    bool F_isOutputGnssPvt() const { return m_outputGnssPvt; }
    void P_setOutputGnssPvt(bool output) { m_outputGnssPvt = output; }

    // Independent of the offsets: P_setRoverAntennaOffsets does not raise this flag, so a caller
    // that stores offsets sets it separately.
    bool F_isRoverAntennaGiven() const { return m_roverAntennaGiven; }
    void P_setRoverAntennaGiven(bool given) { m_roverAntennaGiven = given; }
    double F_getRoverAntennaOffsetEast() const { return m_roverAntennaEast; }
    double F_getRoverAntennaOffsetNorth() const { return m_roverAntennaNorth; }
    double F_getRoverAntennaOffsetUp() const { return m_roverAntennaUp; }
    void P_setRoverAntennaOffsets(double east, double north, double up);
    const std::string& F_getRoverAntennaName() const { return m_roverAntennaName; }
    void P_setRoverAntennaName(const std::string& name) { m_roverAntennaName = name; }

    // The commands' check, then every base station's; true when none appended a violation.
    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;

  private:
    std::string m_roverPath;
    bool m_enabled = false;
    int32_t m_elevationMask = s_noElevationMask;
    std::vector<std::string> m_clockFiles;
    std::vector<std::string> m_ephemerisFiles;
    Business::TOwnedList<CGnssBaseStationParameters> m_baseStations;
    std::unique_ptr<CGnssCommands> m_commands;
    bool m_outputGnssPvt = false;
    // Tells an antenna given with offsets of 0, 0, 0 from no antenna given, since the offsets also
    // start at zero.
    bool m_roverAntennaGiven = false;
    double m_roverAntennaEast = 0.0;
    double m_roverAntennaNorth = 0.0;
    double m_roverAntennaUp = 0.0;
    std::string m_roverAntennaName;
};

} // namespace PelkorIns::Business_Processing_Ins

namespace Business_Processing_Ins
{
using PelkorIns::Business_Processing_Ins::CGnssProcessingParameters;
}
