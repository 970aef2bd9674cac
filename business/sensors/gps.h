#pragma once

#include "business/sensors/mounted_sensor.h"

namespace Business_Inertial
{

// A GNSS receiver.
class CGps : public CMountedSensor
{
  public:
    std::string F_getTypeName() const override { return "gps"; }
};

} // namespace Business_Inertial
