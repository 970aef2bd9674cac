#pragma once

#include "business/sensors/depth_sensor.h"
#include "parameters/aiding_sensor.h"

#include <cstdint>

namespace PelkorIns::Business_Inertial
{

// The engine's depth sensor: its depth offset is a plain real, and offset and source start at 0.
class CDepthSensor : public TEngineSensor<::Business_Inertial::CDepthSensor>
{
  public:
    CDepthSensor();

    double F_getDepthOffset() const
    {
        return ::Business_Inertial::CDepthSensor::F_getDepthOffset().F_getValue();
    }
    void P_setDepthOffset(double offset)
    {
        ::Business_Inertial::CDepthSensor::P_setDepthOffset(TInput(offset));
    }

    // Label, then the lever arm (9007, code 32).
    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;
};

} // namespace PelkorIns::Business_Inertial
