#pragma once

#include "business/processing/mode_period.h"

namespace Business_Processing_Ins
{

// A period during which the filter runs in one navigation mode (the job's navigationMode: none,
// traveling, firing, firing on the move, aero, travel lock).
class CNavigationModePeriod : public CModePeriod
{
  public:
    static constexpr int32_t s_modeNone = 0;
    static constexpr int32_t s_modeTraveling = 1;
    static constexpr int32_t s_modeFiring = 2;
    static constexpr int32_t s_modeFiringOnTheMove = 3;
    static constexpr int32_t s_modeAero = 4;
    static constexpr int32_t s_modeTravelLock = 5;

    CNavigationModePeriod() : CModePeriod(s_modeNone) {}
};

} // namespace Business_Processing_Ins
