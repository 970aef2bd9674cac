/*
 * Supplies one shared data source for the GNSS engine channel and checks a source's channel label,
 * recording a rule violation when the label is refused.
 */
#include "business/project/qdf_data_source.h"

#include "business/rules/label_rule.h"
#include "business/rules/rule_codes.h"

namespace Business_Processing
{

const CQdfDataSource& CQdfDataSource::F_getGnssEngineDataSource()
{
    // Built at the first call; later calls return the same object.
    static const CQdfDataSource gnssEngineSource(nullptr, s_gnssEngineChannel);
    return gnssEngineSource;
}

bool CQdfDataSource::F_check(const Business::_S_checkOptions&, Business::TRuleViolationList& violations) const
{
    constexpr std::size_t maxLabelLength = 16;
    if (Business::F_isValidLabel(m_channelLabel, maxLabelLength))
        return true;
    Business::P_addRuleViolation(Business::RuleCode::dataSourceChannelInvalid, violations, *this);
    return false;
}

} // namespace Business_Processing
