#pragma once

#include "business/sensors/dvl.h"
#include "parameters/aiding_sensor.h"

namespace PelkorIns::Business_Inertial
{

// The engine's DVL track. It has no label rule.
class CDvl : public TEngineSensor<::Business_Inertial::CDvl>
{
  public:
    // Lever arm, misalignment, the speed bias when advanced, then the scale factor.
    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;
};

} // namespace PelkorIns::Business_Inertial
