/*
 * Checks the label and then the speed sensor parts, which are examined even when the label has
 * failed.
 */
#include "parameters/dmi.h"

#include "parameters/pelkor_ins_rules.h"

namespace PelkorIns::Business_Inertial
{

bool CDmi::F_check(const Business::_S_checkOptions&, Business::TRuleViolationList& violations) const
{
    bool ok = F_checkSensorLabel(violations);
    return F_checkSpeedSensorParts(*this, violations) && ok;
}

} // namespace PelkorIns::Business_Inertial
