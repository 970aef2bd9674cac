#pragma once

#include "engine/sensors/jyn_aiding_sensor.h"

namespace Application_PelkorIns
{

// An aiding sensor fed as three speeds, along x, y and z: status packets 102, 103 and 104.
class CJyn3dSpdAidingSensor : public CJynAidingSensor
{
  public:
    VORNA_SensorCode F_getXCode() const { return F_getCodes().size() > 0 ? F_getCodes()[0] : 0; }
    VORNA_SensorCode F_getYCode() const { return F_getCodes().size() > 1 ? F_getCodes()[1] : 0; }
    VORNA_SensorCode F_getZCode() const { return F_getCodes().size() > 2 ? F_getCodes()[2] : 0; }

  protected:
    CJyn3dSpdAidingSensor(TNotification& notifier, const Business_Inertial::CAidingSensor& sensor,
                          bool passBuffer)
        : CJynAidingSensor(notifier, sensor, passBuffer, 3, {102, 103, 104})
    {
    }
};

} // namespace Application_PelkorIns
