#pragma once

#include "engine/sensors/jyn_aiding_sensor.h"

namespace Application_PelkorIns
{

// An aiding sensor fed as a horizontal position and an altitude: status packets 99, 100 and 101.
class CJyn3dPosAidingSensor : public CJynAidingSensor
{
  public:
    VORNA_SensorCode F_getPositionCode() const { return F_getCodes().size() > 0 ? F_getCodes()[0] : 0; }
    VORNA_SensorCode F_getAltitudeCode() const { return F_getCodes().size() > 1 ? F_getCodes()[1] : 0; }

  protected:
    // The horizontal user-SD period in force: a value replaces both standard deviations and clears
    // the crossvariance, a factor scales both and keeps it.
    void P_applyHorizontalSd(float& north, float& east, float& covariance)
    {
        const Business_Processing_Ins::CUserSd* period = F_findUserSd(0);
        if (!period)
            return;
        const float value = static_cast<float>(period->F_getValue().F_getValue());
        if (period->F_getMode() == Business_Processing_Ins::CUserSd::s_modeFixed)
        {
            north = east = value;
            covariance = 0.0F;
        }
        else
        {
            north *= value;
            east *= value;
        }
    }

    CJyn3dPosAidingSensor(TNotification& notifier, const Business_Inertial::CAidingSensor& sensor,
                          bool passBuffer)
        : CJynAidingSensor(notifier, sensor, passBuffer, 2, {99, 100, 101})
    {
        // The altitude words are merged before the position words.
        P_setMergeOrder({1, 0});
    }
};

} // namespace Application_PelkorIns
