/*
 * Wraps the shared range meter model in the TEngineSensor template and declares its own const
 * check, which reports into the caller's violation list.
 */
#pragma once

#include "business/sensors/range_meter.h"
#include "parameters/aiding_sensor.h"

namespace PelkorIns::Business_Inertial
{

class CRangeMeter : public TEngineSensor<::Business_Inertial::CRangeMeter>
{
  public:
    // Label, then the lever arm (9007, code 32).
    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;
};

} // namespace PelkorIns::Business_Inertial
