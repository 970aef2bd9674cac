#pragma once

#include "engine/sensors/jyn_aiding_sensor.h"
#include "engine/shell/pelkor_ins_messages.h"

#include <cstdint>

namespace Application_PelkorIns
{

// An aiding sensor fed as a horizontal position and an altitude: status packets 99, 100 and 101.
class CJyn3dPosAidingSensor : public CJynAidingSensor
{
  public:
    VORNA_SensorCode F_getPositionCode() const { return F_getCodes().size() > 0 ? F_getCodes()[0] : 0; }
    VORNA_SensorCode F_getAltitudeCode() const { return F_getCodes().size() > 1 ? F_getCodes()[1] : 0; }
    std::size_t F_getDecidingCodes() const override { return F_getCodes().empty() ? 0 : 1; }

  protected:
    // The minimum standard deviations and the operating modes of the position and the altitude, from
    // the record's modes and the user's periods. Both modes are read before either is set, since one
    // may change the other; setOn tells which was set to mode 1. False, reported, on a failure.
    bool F_pushPositionAndAltitudeModes(std::int32_t horizontalRecordMode, std::int32_t verticalRecordMode,
                                        bool (&setOn)[2])
    {
        const VORNA_SensorCode codes[2] = {F_getPositionCode(), F_getAltitudeCode()};
        if (!F_pushMinimumSd(codes[0], F_getMinimumSd(0)) || !F_pushMinimumSd(codes[1], F_getMinimumSd(1)))
            return false;
        const std::int32_t modes[2] = {F_getOperatingMode(0, horizontalRecordMode),
                                       F_getOperatingMode(1, verticalRecordMode)};
        std::int32_t current[2] = {0, 0};
        VORNA_Status status = VORNA_GetSensorOpMode(codes[0], &current[0]);
        if (status == 0)
            status = VORNA_GetSensorOpMode(codes[1], &current[1]);
        if (status != 0)
            return F_fail(MessageId::sensorOpModeGetFailed, status);
        for (int i = 0; i < 2; ++i)
        {
            setOn[i] = false;
            if (modes[i] == current[i])
                continue;
            if ((status = VORNA_SetSensorOpMode(codes[i], modes[i])) != 0)
                return F_fail(MessageId::sensorOpModeSetFailed, status);
            setOn[i] = modes[i] == 1;
        }
        return true;
    }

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
