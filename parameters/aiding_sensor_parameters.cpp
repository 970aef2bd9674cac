/*
 * Widens the axes a sensor's parameters accept and checks those parameters. The check gathers
 * violations instead of stopping at the first one. It goes from the operating modes to the sensor
 * and then to the standard deviations.
 */
#include "parameters/aiding_sensor_parameters.h"

#include "business/sensors/sensor_axis.h"
#include "parameters/atmospheric_pressure_sensor.h"
#include "parameters/generic_speed_sensor.h"
#include "parameters/pelkor_ins_message_catalogue.h"
#include "parameters/pelkor_ins_rules.h"

namespace PelkorIns::Business_Processing_Ins
{

bool CAidingSensorParameters::F_isAxisAllowed(int32_t axis) const
{
    if (::Business_Processing_Ins::CAidingSensorParameters::F_isAxisAllowed(axis))
        return true;
    const ::Business_Inertial::CAidingSensor* sensor = F_getSensor();
    // The parameters may have no sensor, so the pointer is tested before the kind is asked for.
    return sensor != nullptr && axis == ::Business_Processing_Ins::SensorAxis::all &&
           (sensor->F_isKindOf<Business_Inertial::CGenericSpeedSensor>() ||
            sensor->F_isKindOf<Business_Inertial::CAtmosphericPressureSensor>());
}

bool CAidingSensorParameters::F_check(const Business::_S_checkOptions& options,
                                      Business::TRuleViolationList& violations) const
{
    if (!F_isEnabled())
        return true;
    bool ok = true;
    for (const auto& mode : F_getOperatingModes())
    {
        if (!F_checkUserPeriod(*mode, violations))
        {
            P_addViolation(MessageId::wrongOperationMode, RuleCode::wrongOperationMode, *this, violations);
            ok = false;
        }
    }
    // Up to here ok speaks of the modes alone, so one failing mode keeps the sensor's own
    // violations out of the list.
    if (ok && F_getSensor() != nullptr)
        ok = F_getSensor()->F_check(options, violations);
    // Runs even after a mode or the sensor has failed. From here on ok can only turn false, so an
    // earlier failure is not lost.
    if (options.m_advancedParameters)
    {
        for (const auto& userSd : F_getUserSds())
        {
            if (!F_checkUserSd(*userSd, violations))
            {
                P_addViolation(MessageId::wrongUserSd, RuleCode::wrongUserSd, *this, violations);
                ok = false;
            }
        }
        for (const auto& minimumSd : F_getMinimumSds())
        {
            if (!F_checkMinimumSd(*minimumSd, violations))
            {
                P_addViolation(MessageId::wrongMinimumSd, RuleCode::wrongMinimumSd, *this, violations);
                ok = false;
            }
        }
    }
    return ok;
}

} // namespace PelkorIns::Business_Processing_Ins
