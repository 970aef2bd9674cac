#pragma once

#include "business/sensors/speed_sensor.h"

namespace Business_Inertial
{

// An odometer (distance measuring instrument).
class CDmi : public CSpeedSensor
{
  public:
    std::string F_getTypeName() const override { return "dmi"; }
};

} // namespace Business_Inertial
