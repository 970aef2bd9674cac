/*
 * Reports an empty label on the sensor itself; CDepthSensor::F_check calls this first and combines
 * the result with its own checks.
 */
#include "business/sensors/aiding_sensor.h"

#include "business/rules/rule_codes.h"

namespace Business_Inertial
{

bool CAidingSensor::F_checkLabel(Business::TRuleViolationList& violations) const
{
    if (!m_label.empty())
        return true;
    Business::P_addRuleViolation(Business::RuleCode::sensorLabelMissing, violations, *this);
    return false;
}

} // namespace Business_Inertial
