#pragma once

#include "business/processing/mode_period.h"

namespace Business_Processing_Ins
{

// A period during which the filter's altitude follows one source.
class CAltitudeMode : public CModePeriod
{
  public:
    static constexpr int32_t s_modeLive = -1;
    static constexpr int32_t s_modeStabilized = 0;
    static constexpr int32_t s_modeGps = 1;
    static constexpr int32_t s_modeDepth = 2;
    static constexpr int32_t s_modeHydro = 3;
    static constexpr int32_t s_modeUsbl = 4;
    // Offered only while the advanced parameters are shown.
    static constexpr int32_t s_modeNone = 5;

    CAltitudeMode() : CModePeriod(s_modeLive) {}
};

} // namespace Business_Processing_Ins
