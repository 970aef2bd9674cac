#pragma once

#include "business/sensors/mounted_sensor.h"

namespace Business_Inertial
{

// An acoustic range meter.
class CRangeMeter : public CMountedSensor
{
  public:
    std::string F_getTypeName() const override { return "range meter"; }
};

} // namespace Business_Inertial
