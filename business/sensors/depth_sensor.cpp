/*
 * Checks a depth sensor's label, offset and lever arm in that order, without stopping at the first
 * failure.
 */
#include "business/sensors/depth_sensor.h"

#include "business/rules/input_rules.h"
#include "business/rules/rule_codes.h"

namespace Business_Inertial
{

bool CDepthSensor::F_check(const Business::_S_checkOptions& options,
                           Business::TRuleViolationList& violations) const
{
    bool ok = F_checkLabel(violations);
    ok = Business::F_checkOptionalInput(m_depthOffset, Business::RuleCode::sensorDepthOffsetInvalid,
                                        violations, *this) &&
         ok;
    // The lever arm reports its own violations; only its result is merged here.
    ok = F_getLeverArm().F_check(options, violations) && ok;
    return ok;
}

} // namespace Business_Inertial
