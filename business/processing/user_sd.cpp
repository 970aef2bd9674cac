#include "business/processing/user_sd.h"

#include "business/rules/input_rules.h"
#include "business/rules/rule_codes.h"

namespace Business_Processing_Ins
{

bool CUserSd::F_check(const Business::_S_checkOptions& options,
                      Business::TRuleViolationList& violations) const
{
    bool ok = CUserProcessingPeriod::F_check(options, violations);
    // Raw data needs no value; a fixed deviation must be positive; a scale only valid.
    if (m_mode == s_modeFixed)
        ok = Business::F_checkPositiveInput(m_value, Business::RuleCode::userSdInvalid, violations, *this) &&
             ok;
    else if (m_mode != s_modeRawData)
        ok = Business::F_checkValidInput(m_value, Business::RuleCode::userSdInvalid, violations, *this) && ok;
    return ok;
}

} // namespace Business_Processing_Ins
