/*
 * Checks the period of a rate and then that its value is a valid number; both checks always run,
 * so one pass can report violations of both.
 */
#include "business/processing/output_rate.h"

#include "business/rules/input_rules.h"
#include "business/rules/rule_codes.h"

namespace Business_Processing_Ins
{

bool COutputRate::F_check(const Business::_S_checkOptions& options,
                          Business::TRuleViolationList& violations) const
{
    bool ok = CUserProcessingPeriod::F_check(options, violations);
    ok = Business::F_checkValidInput(m_value, Business::RuleCode::outputRateInvalid, violations, *this) && ok;
    return ok;
}

} // namespace Business_Processing_Ins
