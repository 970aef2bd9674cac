/*
 * Checks the parts of a DVL track one after the other and fails if one of them does, without
 * stopping early.
 */
#include "parameters/dvl.h"

#include "parameters/pelkor_ins_message_catalogue.h"
#include "parameters/pelkor_ins_rules.h"

namespace PelkorIns::Business_Inertial
{

bool CDvl::F_check(const Business::_S_checkOptions& options, Business::TRuleViolationList& violations) const
{
    bool ok = F_checkLeverArmOf(F_getLeverArm(), *this, RuleCode::wrongLeverArm, violations);
    ok = F_checkMisalignmentOf(F_getMisalignment(), *this, violations) && ok;
    // Without advanced parameters the bias is not evaluated at all, so a bad one cannot fail the
    // check.
    if (options.m_advancedParameters && !F_checkSpeedBias(F_getSpeedBias(), violations))
    {
        P_addViolation(MessageId::wrongBias, RuleCode::wrongBias, *this, violations);
        ok = false;
    }
    if (!F_getScaleFactor().F_isValid())
    {
        P_addViolation(MessageId::scaleFactorInvalid, RuleCode::scaleFactorInvalid, *this, violations);
        ok = false;
    }
    return ok;
}

} // namespace PelkorIns::Business_Inertial
