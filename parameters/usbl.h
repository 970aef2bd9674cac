#pragma once

#include "business/sensors/usbl.h"
#include "parameters/aiding_sensor.h"

namespace PelkorIns::Business_Inertial
{

class CUsbl : public TEngineSensor<::Business_Inertial::CUsbl>
{
  public:
    // Label, then the lever arm (9007, code 32).
    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;
};

} // namespace PelkorIns::Business_Inertial
