#pragma once

#include "engine/jyn_aiding_sensor.h"

namespace Application_PelkorIns
{

// An aiding sensor fed as a horizontal position and an altitude: status packets 99, 100 and 101.
class CJyn3dPosAidingSensor : public CJynAidingSensor
{
  public:
    VORNA_SensorCode F_getPositionCode() const { return F_getCodes().size() > 0 ? F_getCodes()[0] : 0; }
    VORNA_SensorCode F_getAltitudeCode() const { return F_getCodes().size() > 1 ? F_getCodes()[1] : 0; }

  protected:
    CJyn3dPosAidingSensor(TNotification& notifier, const Business_Inertial::CAidingSensor& sensor,
                          bool passBuffer)
        : CJynAidingSensor(notifier, sensor, passBuffer, 2, {99, 100, 101})
    {
        // The altitude words are merged before the position words.
        P_setMergeOrder({1, 0});
    }
};

} // namespace Application_PelkorIns
