#pragma once

#include "engine/sensors/jyn_aiding_sensor.h"

#include <cstdio>

namespace Application_PelkorIns
{

// An aiding sensor fed under one filter code: status packets 96, 97 and 98.
class CJynSimpleAidingSensor : public CJynAidingSensor
{
  public:
    VORNA_SensorCode F_getSensorCode() const { return F_getCodes().empty() ? 0 : F_getCodes().front(); }

  protected:
    // The sensor's label, or the default pattern filled with instance + 1 when it has none.
    void P_makeLabel(std::string& label, const char* pattern, std::uint32_t instance) const
    {
        label = F_getSensor().F_getLabel();
        if (!label.empty())
            return;
        char text[32];
        std::snprintf(text, sizeof text, pattern, instance + 1);
        label = text;
    }

    CJynSimpleAidingSensor(TNotification& notifier, const Business_Inertial::CAidingSensor& sensor,
                           bool passBuffer, bool statusOutput = true)
        : CJynAidingSensor(notifier, sensor, passBuffer, 1, {96, 97, 98}, statusOutput)
    {
    }
};

} // namespace Application_PelkorIns
