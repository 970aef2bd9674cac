/*
 * Checks the three inputs of the sea-current model in a fixed order, which is also the order of
 * their violations in the list.
 */
#include "business/sensors/current_modeling.h"

#include "business/rules/input_rules.h"
#include "business/rules/rule_codes.h"

#include <string>

namespace Business_Processing_Ins
{

CCurrentModeling::CCurrentModeling()
    : m_amplitude(std::string()), m_time(std::string()), m_distance(std::string())
{
}

bool CCurrentModeling::F_check(const Business::_S_checkOptions&,
                               Business::TRuleViolationList& violations) const
{
    using namespace Business;
    bool ok = F_checkOptionalInput(m_amplitude, RuleCode::currentAmplitudeInvalid, violations, *this);
    // With ok on the right, the time is still checked when the amplitude has failed, and that
    // failure is kept.
    ok = F_checkOptionalInput(m_time, RuleCode::currentTimeInvalid, violations, *this) && ok;
    ok = F_checkOptionalInput(m_distance, RuleCode::currentDistanceInvalid, violations, *this) && ok;
    return ok;
}

} // namespace Business_Processing_Ins
