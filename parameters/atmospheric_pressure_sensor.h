/*
 * Models a pressure sensor that carries a default pressure and an absolute flag, and whose check
 * passes whatever it holds.
 */
#pragma once

#include "business/sensors/aiding_sensor.h"
#include "parameters/aiding_sensor.h"

namespace PelkorIns::Business_Inertial
{

// An atmospheric pressure sensor; it has no lever arm and no rules.
class CAtmosphericPressureSensor : public TEngineSensor<::Business_Inertial::CAidingSensor>
{
  public:
    std::string F_getTypeName() const override { return "atmosphericPressure"; }

    // Pascals.
    double F_getDefaultPressure() const { return m_defaultPressure; }
    void P_setDefaultPressure(double pressure) { m_defaultPressure = pressure; }
    bool F_isAbsolute() const { return m_absolute; }
    void P_setAbsolute(bool absolute) { m_absolute = absolute; }

    // The label is not looked at, so one of more than 8 characters passes here.
    bool F_check(const Business::_S_checkOptions&, Business::TRuleViolationList&) const override
    {
        return true;
    }

  private:
    // No flag tells whether a pressure was set: 0.0 can be the start value or a given one.
    double m_defaultPressure = 0.0;
    bool m_absolute = true;
};

} // namespace PelkorIns::Business_Inertial

namespace Business_Inertial
{
using PelkorIns::Business_Inertial::CAtmosphericPressureSensor;
}
