/*
 * Sets the starting values of a profile definition and checks its date and position. A new
 * definition passes its date rule without any setter being called.
 */
#include "business/sensors/water_profile_definition.h"

#include "business/rules/input_rules.h"
#include "business/rules/rule_codes.h"

namespace Business_Processing_Ins
{

// The date starts as the valid date of tick 0 (1601-01-01 00:00).
CWaterProfileDefinition::CWaterProfileDefinition(const std::string& path)
    : m_path(path), m_dateTime(Tools_DateTime::CDateTime(0)), m_latitude(0.0), m_longitude(0.0)
{
}

bool CWaterProfileDefinition::F_check(const Business::_S_checkOptions&,
                                      Business::TRuleViolationList& violations) const
{
    using namespace Business;
    bool ok = true;
    // The date has its own test and goes through P_addRuleViolation, while the two coordinates
    // share F_checkValidInput. Violations come out as date, latitude, longitude, and a failure
    // does not stop the later tests.
    if (!m_dateTime.F_isValid())
    {
        P_addRuleViolation(RuleCode::waterProfileDateInvalid, violations, *this);
        ok = false;
    }
    ok = F_checkValidInput(m_latitude, RuleCode::waterProfileLatitudeInvalid, violations, *this) && ok;
    ok = F_checkValidInput(m_longitude, RuleCode::waterProfileLongitudeInvalid, violations, *this) && ok;
    return ok;
}

} // namespace Business_Processing_Ins
