/*
 * Checks a typed period: both bounds must be valid inputs, and the start must come before the end
 * unless one of them is open. Problems are added to the violation list with this period as their
 * object.
 */
#include "business/time/user_processing_period.h"

#include "business/rules/rule_codes.h"

#include <string>

namespace Business_Processing
{

CUserProcessingPeriod::CUserProcessingPeriod() : m_from(std::string()), m_to(std::string()) {}

bool CUserProcessingPeriod::F_check(const Business::_S_checkOptions&,
                                    Business::TRuleViolationList& violations) const
{
    // No return yet, so that a bad end is reported in the same pass.
    if (!m_from.F_isValid())
        Business::P_addRuleViolation(Business::RuleCode::periodFromInvalid, violations, *this);
    if (!m_to.F_isValid())
    {
        Business::P_addRuleViolation(Business::RuleCode::periodToInvalid, violations, *this);
        return false;
    }
    if (!m_from.F_isValid())
        return false;
    const CProcessingTime& from = m_from.F_getValue();
    const CProcessingTime& to = m_to.F_getValue();
    // An open bound cannot be out of order.
    if (from.F_isUndefined() || to.F_isUndefined())
        return true;
    // Equal bounds are refused too, such as 1 s to 1 s.
    if (from >= to)
    {
        Business::P_addRuleViolation(Business::RuleCode::periodFromAfterTo, violations, *this);
        return false;
    }
    return true;
}

} // namespace Business_Processing
