#pragma once

#include "business/processing/mode_period.h"

namespace Business_Processing_Ins
{

// A period during which the filter is forced into a zero-velocity update.
class CZupt : public CModePeriod
{
  public:
    // ZUPT modes; 6 and 8 to 99 name no mode.
    static constexpr int32_t s_modeLive = -1;
    static constexpr int32_t s_modeNone = 0;
    static constexpr int32_t s_mode10MetresPerSecond = 1;
    static constexpr int32_t s_mode01MetrePerSecond = 2;
    static constexpr int32_t s_mode001MetrePerSecondAuto = 3;
    static constexpr int32_t s_modeNoRotation = 4;
    static constexpr int32_t s_modeCarModel = 5;
    static constexpr int32_t s_modePosition = 7;
    static constexpr int32_t s_modeTrZupt = 100;

    CZupt() : CModePeriod(s_modeLive) {}
};

} // namespace Business_Processing_Ins
