/*
 * Checks a GNSS receiver's label, then its lever arm, running both so that one pass reports both
 * failures.
 */
#include "parameters/gps.h"

#include "parameters/pelkor_ins_rules.h"

namespace PelkorIns::Business_Inertial
{

bool CGps::F_check(const Business::_S_checkOptions&, Business::TRuleViolationList& violations) const
{
    bool ok = F_checkSensorLabel(violations);
    ok = F_checkLeverArmOf(F_getLeverArm(), *this, RuleCode::wrongGps, violations) && ok;
    return ok;
}

} // namespace PelkorIns::Business_Inertial
