#pragma once

#include "business/sensors/em_log.h"
#include "parameters/aiding_sensor.h"

namespace PelkorIns::Business_Inertial
{

class CEmLog : public TEngineSensor<::Business_Inertial::CEmLog>
{
  public:
    // Label, lever arm, misalignment, scale factor, then the bias when advanced.
    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;
};

} // namespace PelkorIns::Business_Inertial
