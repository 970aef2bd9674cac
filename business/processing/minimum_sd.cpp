/*
 * Checks the period first and then, only when the bound is enabled, that its value is a positive
 * number; the default of 0 therefore fails until a value is set.
 */
#include "business/processing/minimum_sd.h"

#include "business/rules/input_rules.h"
#include "business/rules/rule_codes.h"

namespace Business_Processing_Ins
{

bool CMinimumSd::F_check(const Business::_S_checkOptions& options,
                         Business::TRuleViolationList& violations) const
{
    bool ok = CUserProcessingPeriod::F_check(options, violations);
    if (m_enabled)
        ok = Business::F_checkPositiveInput(m_value, Business::RuleCode::minimumSdInvalid, violations,
                                            *this) &&
             ok;
    return ok;
}

} // namespace Business_Processing_Ins
