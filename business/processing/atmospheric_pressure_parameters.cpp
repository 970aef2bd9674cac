/*
 * Checks the default pressure as an optional input, adding pressureDefaultInvalid to the caller's
 * list, with this object as the source, when the input does not pass.
 */
#include "business/processing/atmospheric_pressure_parameters.h"

#include "business/rules/input_rules.h"
#include "business/rules/rule_codes.h"

namespace Business_Processing_Ins
{

bool CAtmosphericPressureParameters::F_check(const Business::_S_checkOptions&,
                                             Business::TRuleViolationList& violations) const
{
    return Business::F_checkOptionalInput(m_defaultValue, Business::RuleCode::pressureDefaultInvalid,
                                          violations, *this);
}

} // namespace Business_Processing_Ins
