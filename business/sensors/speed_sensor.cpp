/*
 * Checks label, scale factor, lever arm and misalignment in a fixed order, which is also the order
 * of the violations in the list.
 */
#include "business/sensors/speed_sensor.h"

#include "business/rules/input_rules.h"
#include "business/rules/rule_codes.h"

namespace Business_Inertial
{

bool CSpeedSensor::F_check(const Business::_S_checkOptions& options,
                           Business::TRuleViolationList& violations) const
{
    bool ok = F_checkLabel(violations);
    // A bad scale factor is reported against the sensor itself, whereas the lever arm and the
    // misalignment report against themselves.
    ok = Business::F_checkValidInput(m_scaleFactor, Business::RuleCode::sensorScaleFactorInvalid, violations,
                                     *this) &&
         ok;
    ok = F_getLeverArm().F_check(options, violations) && ok;
    ok = m_misalignment.F_check(options, violations) && ok;
    return ok;
}

} // namespace Business_Inertial
