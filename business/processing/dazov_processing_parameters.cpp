/*
 * Manages the base stations of a GNSS calculation, the data file tied to each, and the check of
 * all settings before a run. Stations are owned in a list, while their file paths sit in a map
 * keyed by the station's address, so adding and removing must change both together. F_check goes
 * through everything and collects every violation instead of stopping at the first.
 */
#include "business/processing/dazov_processing_parameters.h"

#include "business/project/data_file_path.h"
#include "business/rules/rule_codes.h"

#include <algorithm>
#include <memory>

namespace Business_Processing_Gnss
{

using Business_Gnss::CBaseStation;

CDazovProcessingParameters::CDazovProcessingParameters() : m_elevationMask(std::string()) {}

CBaseStation* CDazovProcessingParameters::F_addBaseStation()
{
    m_baseStations.push_back(std::make_unique<CBaseStation>());
    CBaseStation* station = m_baseStations.back().get();
    // The empty path marks a station that has no file yet, which F_check reports as missing.
    m_baseStationDataFiles[station] = std::string();
    return station;
}

bool CDazovProcessingParameters::F_removeBaseStation(const CBaseStation* station)
{
    if (!Business::F_removeOwned(m_baseStations, station))
        return false;
    // The station is already deleted here; its address serves only as the key and must not be
    // dereferenced. A leftover entry could later be taken for a new station at the same address.
    m_baseStationDataFiles.erase(station);
    return true;
}

std::string CDazovProcessingParameters::F_getBaseStationDataFile(const CBaseStation* station) const
{
    // A lookup with find adds no entry for an unknown station; it just gives an empty path.
    const auto found = m_baseStationDataFiles.find(station);
    return found == m_baseStationDataFiles.end() ? std::string() : found->second;
}

void CDazovProcessingParameters::P_setBaseStationDataFile(const CBaseStation* station,
                                                          const std::string& path)
{
    const bool held =
        std::any_of(m_baseStations.begin(), m_baseStations.end(),
                    [station](const std::unique_ptr<CBaseStation>& s) { return s.get() == station; });
    // A station this object does not hold is ignored, since no removal would ever clear its entry.
    if (held)
        m_baseStationDataFiles[station] = path;
}

bool CDazovProcessingParameters::F_isBaseStationDataFile(const std::string& path) const
{
    const std::string wanted = Business::F_canonicalDataFilePath(path);
    for (const auto& [station, dataFile] : m_baseStationDataFiles)
    {
        // Both paths are brought to canonical form, so two spellings with the same form match.
        // Stations without a file are skipped.
        if (!dataFile.empty() && Business::F_canonicalDataFilePath(dataFile) == wanted)
            return true;
    }
    return false;
}

bool CDazovProcessingParameters::F_isSiteIdUnique(const CBaseStation& station) const
{
    for (const std::unique_ptr<CBaseStation>& other : m_baseStations)
    {
        // The station is told apart from the others by address, so it does not clash with itself.
        if (other.get() != &station && other->F_getId() == station.F_getId())
            return false;
    }
    return true;
}

CBaseStation* CDazovProcessingParameters::F_findBaseStation(const std::string& siteId) const
{
    for (const std::unique_ptr<CBaseStation>& station : m_baseStations)
    {
        // Stations of another kind are passed over even if their id matches.
        if (station->F_getKind() == CBaseStation::s_kindFromReport && station->F_getId() == siteId)
            return station.get();
    }
    return nullptr;
}

bool CDazovProcessingParameters::F_check(const Business::_S_checkOptions& options,
                                         Business::TRuleViolationList& violations) const
{
    namespace Code = Business::RuleCode;
    if (!m_enabled)
        return true;
    bool ok = true;

    for (const std::unique_ptr<CBaseStation>& station : m_baseStations)
    {
        if (!F_isSiteIdUnique(*station))
        {
            // Every station in a clash is reported: ids A, A and B give two violations.
            Business::P_addRuleViolation(Code::baseStationSiteIdNotUnique, violations, *station);
            ok = false;
        }
    }

    // Validity comes first, so the range test reads only a usable value. Both limits are allowed:
    // 90.0 passes and 90.5 is reported.
    if (!m_elevationMask.F_isValid())
    {
        Business::P_addRuleViolation(Code::gnssElevationMaskInvalid, violations, *this);
        ok = false;
    }
    else if (m_elevationMask.F_getValue() < -90.0 || m_elevationMask.F_getValue() > 90.0)
    {
        Business::P_addRuleViolation(Code::gnssElevationMaskRange, violations, *this);
        ok = false;
    }

    if (m_roverDataFile.empty())
    {
        Business::P_addRuleViolation(Code::gnssRoverFileMissing, violations, *this);
        ok = false;
    }

    for (const std::unique_ptr<CBaseStation>& station : m_baseStations)
    {
        // The station's own check is called before ok is looked at, so an earlier failure does not
        // skip it.
        ok = station->F_check(options, violations) && ok;
        if (F_getBaseStationDataFile(station.get()).empty())
        {
            Business::P_addRuleViolation(Code::baseStationDataFileMissing, violations, *station);
            ok = false;
        }
    }
    return ok;
}

} // namespace Business_Processing_Gnss
