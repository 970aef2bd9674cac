#pragma once

#include "business/sensors/dmi.h"
#include "parameters/aiding_sensor.h"

namespace PelkorIns::Business_Inertial
{

class CDmi : public TEngineSensor<::Business_Inertial::CDmi>
{
  public:
    // Label, lever arm, misalignment, then the scale factor.
    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;
};

} // namespace PelkorIns::Business_Inertial
