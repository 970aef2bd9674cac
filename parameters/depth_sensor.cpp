/*
 * Starts the sensor with offset 0 and the automatic source, and checks its label and lever arm.
 */
#include "parameters/depth_sensor.h"

#include "parameters/pelkor_ins_rules.h"

namespace PelkorIns::Business_Inertial
{

CDepthSensor::CDepthSensor()
{
    P_setDepthOffset(0.0);
    P_setDepthSource(s_sourceAuto);
}

bool CDepthSensor::F_check(const Business::_S_checkOptions&, Business::TRuleViolationList& violations) const
{
    bool ok = F_checkSensorLabel(violations);
    // The call stands before && so that the lever arm is checked even after a bad label.
    ok = F_checkLeverArmOf(F_getLeverArm(), *this, RuleCode::wrongLeverArm, violations) && ok;
    return ok;
}

} // namespace PelkorIns::Business_Inertial
