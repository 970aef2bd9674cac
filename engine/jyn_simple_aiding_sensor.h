#pragma once

#include "engine/jyn_aiding_sensor.h"

namespace Application_PelkorIns
{

// An aiding sensor fed under one filter code: status packets 96, 97 and 98.
class CJynSimpleAidingSensor : public CJynAidingSensor
{
  public:
    VORNA_SensorCode F_getSensorCode() const { return F_getCodes().empty() ? 0 : F_getCodes().front(); }

  protected:
    CJynSimpleAidingSensor(TNotification& notifier, const Business_Inertial::CAidingSensor& sensor, bool passBuffer,
                           bool statusOutput = true)
        : CJynAidingSensor(notifier, sensor, passBuffer, 1, {96, 97, 98}, statusOutput)
    {
    }
};

} // namespace Application_PelkorIns
