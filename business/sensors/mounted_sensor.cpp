/*
 * Checks the label and then the lever arm, running both even if the first fails, so that one call
 * reports all their violations.
 */
#include "business/sensors/mounted_sensor.h"

namespace Business_Inertial
{

bool CMountedSensor::F_check(const Business::_S_checkOptions& options,
                             Business::TRuleViolationList& violations) const
{
    bool ok = F_checkLabel(violations);
    ok = m_leverArm.F_check(options, violations) && ok;
    return ok;
}

} // namespace Business_Inertial
