/*
 * Guards the list of base stations against a repeated identifier as stations are added, and checks
 * the GNSS settings by handing one violation list to the commands and then to the stations.
 */
#include "parameters/gnss_processing_parameters.h"

#include "parameters/pelkor_ins_rules.h"

#include <algorithm>

namespace PelkorIns::Business_Processing_Ins
{

bool CGnssProcessingParameters::F_addBaseStation(std::unique_ptr<CGnssBaseStationParameters>&& station)
{
    if (!station)
        return false;
    for (const auto& existing : m_baseStations)
        if (F_equalsNoCase(existing->F_getIdentifier(), station->F_getIdentifier()))
            return false;
    // The station is moved only here, after the last refusal, so the caller still owns it whenever
    // the answer is false.
    m_baseStations.push_back(std::move(station));
    return true;
}

void CGnssProcessingParameters::P_setRoverAntennaOffsets(double east, double north, double up)
{
    m_roverAntennaEast = east;
    m_roverAntennaNorth = north;
    m_roverAntennaUp = up;
}

bool CGnssProcessingParameters::F_check(const Business::_S_checkOptions& options,
                                        Business::TRuleViolationList& violations) const
{
    const std::size_t before = violations.size();
    if (m_commands)
        m_commands->F_check(options, violations);
    for (const auto& station : m_baseStations)
        station->F_check(options, violations);
    // The answer comes from the growth of the list: 3 entries before and 3 after give true, 4
    // after give false. Entries from earlier checks do not count.
    return violations.size() == before;
}

} // namespace PelkorIns::Business_Processing_Ins
