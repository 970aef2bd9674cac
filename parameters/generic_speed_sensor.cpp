/*
 * Checks a generic speed sensor by its label alone; lever arm and misalignment are not examined.
 */
#include "parameters/generic_speed_sensor.h"

namespace PelkorIns::Business_Inertial
{

bool CGenericSpeedSensor::F_check(const Business::_S_checkOptions&,
                                  Business::TRuleViolationList& violations) const
{
    return F_checkSensorLabel(violations);
}

} // namespace PelkorIns::Business_Inertial
