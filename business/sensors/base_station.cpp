/*
 * Stores a GNSS base station and checks its site ID and position. The ID rule depends on the kind
 * of station, and the coordinates are checked only when the position is marked as given. F_check
 * carries on after a failure, so one call can report several faults.
 */
#include "business/sensors/base_station.h"

#include "business/rules/input_rules.h"
#include "business/rules/rule_codes.h"

#include <regex>

namespace Business_Gnss
{

// Built from an empty text, not by default: a default CNumericalInput is valid with value 0.0,
// which would pass for a real coordinate.
CBaseStation::CBaseStation()
    : m_latitude(std::string()), m_longitude(std::string()), m_altitude(std::string())
{
}

CBaseStation& CBaseStation::operator=(const CBaseStation& other)
{
    if (this != &other)
    {
        // This operator lists its members by hand while the copy constructor is defaulted, so a
        // new member must be added here too.
        Business::CBusinessObject::operator=(other);
        m_kind = other.m_kind;
        m_id = other.m_id;
        m_label = other.m_label;
        m_positionGiven = other.m_positionGiven;
        m_latitude = other.m_latitude;
        m_longitude = other.m_longitude;
        m_altitude = other.m_altitude;
        m_referenceFrame = other.m_referenceFrame;
    }
    return *this;
}

void CBaseStation::P_getPosition(TInput& latitude, TInput& longitude, TInput& altitude,
                                 std::string& referenceFrame) const
{
    latitude = m_latitude;
    longitude = m_longitude;
    altitude = m_altitude;
    referenceFrame = m_referenceFrame;
}

void CBaseStation::P_setPosition(const TInput& latitude, const TInput& longitude, const TInput& altitude,
                                 const std::string& referenceFrame)
{
    m_latitude = latitude;
    m_longitude = longitude;
    m_altitude = altitude;
    m_referenceFrame = referenceFrame;
}

bool CBaseStation::F_check(const Business::_S_checkOptions&, Business::TRuleViolationList& violations) const
{
    namespace Code = Business::RuleCode;
    bool ok = true;

    bool idValid = !m_id.empty();
    if (m_kind == s_kindFromReport)
    {
        static const std::regex pattern("([A-Za-z0-9])+");
        // The pattern accepts any length from one up, so the size test sets the 4: "AB12" passes,
        // "AB1" and "AB-2" fail.
        idValid = m_id.size() == 4 && std::regex_match(m_id, pattern);
    }
    if (!idValid)
    {
        Business::P_addRuleViolation(Code::baseStationSiteIdInvalid, violations, *this);
        ok = false;
    }

    if (m_positionGiven)
    {
        // The call stands before && ok, so it runs even after an earlier failure; the other order
        // would skip it.
        ok = Business::F_checkValidInput(m_latitude, Code::baseStationLatitudeInvalid, violations, *this) &&
             ok;
        ok = Business::F_checkValidInput(m_longitude, Code::baseStationLongitudeInvalid, violations, *this) &&
             ok;
        ok = Business::F_checkValidInput(m_altitude, Code::baseStationAltitudeInvalid, violations, *this) &&
             ok;
    }
    return ok;
}

} // namespace Business_Gnss
