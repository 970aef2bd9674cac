#pragma once

#include <cstdint>

namespace Business_Processing_Ins
{

// The navigation modes of the job's navigationMode periods: none, traveling, firing, firing on the
// move, aero, travel lock. The project's periods and the engine's parameters both speak them.
struct _S_navigationModes
{
    static constexpr int32_t s_modeNone = 0;
    static constexpr int32_t s_modeTraveling = 1;
    static constexpr int32_t s_modeFiring = 2;
    static constexpr int32_t s_modeFiringOnTheMove = 3;
    static constexpr int32_t s_modeAero = 4;
    static constexpr int32_t s_modeTravelLock = 5;
};

} // namespace Business_Processing_Ins
