/*
 * Shifts, measures, merges and checks a period through its two bounds. Arithmetic needs both
 * bounds to be usable, whereas merging treats each bound on its own and tells an undefined bound,
 * which is open, from an invalid one, which holds no time yet.
 */
#include "business/time/processing_period.h"

#include "business/rules/rule_codes.h"

namespace Business_Processing
{

CProcessingPeriod::CProcessingPeriod(bool valid)
    : m_start(valid ? CProcessingTime() : CProcessingTime::F_invalid()),
      m_end(valid ? CProcessingTime() : CProcessingTime::F_invalid())
{
}

CProcessingPeriod& CProcessingPeriod::operator+=(const Tools_DateTime::CDateTimeSpan& span)
{
    if (m_start.F_isUsable() && m_end.F_isUsable() && span.F_isValid())
    {
        m_start = m_start + span;
        m_end = m_end + span;
    }
    return *this;
}

double CProcessingPeriod::F_getDuration() const
{
    // A result of 0 therefore does not prove that the period is empty; F_check tells the cases
    // apart.
    if (!m_start.F_isUsable() || !m_end.F_isUsable())
        return 0.0;
    const Tools_DateTime::CDateTimeSpan duration = m_end.F_getElapsedTime() - m_start.F_getElapsedTime();
    // A duration too long for a span is no duration at all.
    return duration.F_isValid() ? duration.F_getSeconds() : 0.0;
}

void CProcessingPeriod::P_extend(const CProcessingPeriod& other)
{
    // Undefined has to be tested first: such a time is also invalid, and the next branch would
    // replace the open bound by the other start. Otherwise the earlier start wins: 10 s and 5 s
    // give 5 s.
    if (m_start.F_isUndefined() || other.m_start.F_isUndefined())
        m_start = CProcessingTime(CProcessingTime::E_undefined);
    else if (!m_start.F_isValid())
        m_start = other.m_start;
    else if (other.m_start.F_isValid() && other.m_start < m_start)
        m_start = other.m_start;

    if (m_end.F_isUndefined() || other.m_end.F_isUndefined())
        m_end = CProcessingTime(CProcessingTime::E_undefined);
    else if (!m_end.F_isValid())
        m_end = other.m_end;
    else if (other.m_end.F_isValid() && other.m_end > m_end)
        m_end = other.m_end;
}

bool CProcessingPeriod::F_check(const Business::_S_checkOptions&,
                                Business::TRuleViolationList& violations) const
{
    bool ok = true;
    if (!m_start.F_isUsable())
    {
        Business::P_addRuleViolation(Business::RuleCode::periodFromInvalid, violations, *this);
        ok = false;
    }
    if (!m_end.F_isUsable())
    {
        Business::P_addRuleViolation(Business::RuleCode::periodToInvalid, violations, *this);
        ok = false;
    }
    // Compared only when both bounds are usable; equal bounds pass.
    if (ok && m_start > m_end)
    {
        Business::P_addRuleViolation(Business::RuleCode::periodFromAfterTo, violations, *this);
        ok = false;
    }
    return ok;
}

} // namespace Business_Processing
