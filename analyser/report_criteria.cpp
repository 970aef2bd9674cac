/*
 * Turns measured values into pass or fail entries of script text. A value arrives with a key
 * index, which the container resolves to one criterion; that criterion keeps running counts, not
 * the values, so its share is worked out afresh at each request. Criteria that received no value
 * at all are left out of the text.
 */
#include "analyser/report_criteria.h"

#include "analyser/list_values.h"

namespace Application_Trackscan
{

void CReportCriterion::P_addValue(float value)
{
    m_evaluated = true;
    if (value < 0.0F)
    {
        m_warning = true;
        return;
    }
    // A NaN passes the negative check and fails the limit check, so it counts as outside the
    // limit.
    ++m_valueCount;
    if (value <= m_limit)
        ++m_countWithinLimit;
}

float CReportCriterion::F_getValue() const
{
    return m_valueCount == 0 ? 0.0F
                             : static_cast<float>(m_countWithinLimit) / static_cast<float>(m_valueCount);
}

std::string CReportCriterion::F_toScript() const
{
    std::string text = "{id:'" + F_scriptString(m_id) + "',limit:" + F_toText(m_limit) + ",unit:'" +
                       F_scriptString(m_unit) + "',ratio:" + F_toText(m_ratio) +
                       ",value:" + F_toText(F_getValue());
    if (m_warning)
        text += ",warning:true";
    text += std::string(",success:") + (F_isSuccess() ? "true" : "false") + "},";
    return text;
}

CReportCriterion& CReportCriteria::F_add(std::unique_ptr<CReportCriterion> criterion, int keyIndex)
{
    m_criteria.push_back(std::move(criterion));
    // Stored as a position; criteria are only appended, so it stays valid.
    if (keyIndex > 0)
        m_byKey[keyIndex] = m_criteria.size() - 1;
    return *m_criteria.back();
}

void CReportCriteria::P_addValue(int keyIndex, float value)
{
    const auto found = m_byKey.find(keyIndex);
    if (found != m_byKey.end())
        m_criteria[found->second]->P_addValue(value);
}

std::string CReportCriteria::F_toScript() const
{
    std::string text;
    for (const auto& criterion : m_criteria)
    {
        if (criterion->F_isEvaluated())
            text += criterion->F_toScript();
    }
    return text;
}

} // namespace Application_Trackscan
