/*
 * Checks label, speed sensor parts and bias, going on after a failure so that one call covers them
 * all.
 */
#include "parameters/em_log.h"

#include "parameters/pelkor_ins_message_catalogue.h"
#include "parameters/pelkor_ins_rules.h"

namespace PelkorIns::Business_Inertial
{

bool CEmLog::F_check(const Business::_S_checkOptions& options, Business::TRuleViolationList& violations) const
{
    bool ok = F_checkSensorLabel(violations);
    ok = F_checkSpeedSensorParts(*this, violations) && ok;
    // An invalid bias counts only with advanced parameters; otherwise it passes unreported.
    if (options.m_advancedParameters && !F_getBias().F_isValid())
    {
        P_addViolation(MessageId::wrongBias, RuleCode::wrongBias, *this, violations);
        ok = false;
    }
    return ok;
}

} // namespace PelkorIns::Business_Inertial
