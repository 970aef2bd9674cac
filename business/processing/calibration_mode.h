/*
 * Names the calibration modes a period can carry and starts a new period in s_modeAuto, value 1,
 * not in the zero value s_modeNone.
 */
#pragma once

#include "business/processing/mode_period.h"

namespace Business_Processing_Ins
{

// A period of depth-sensor calibration.
class CCalibrationMode : public CModePeriod
{
  public:
    static constexpr int32_t s_modeNone = 0;
    static constexpr int32_t s_modeAuto = 1;
    static constexpr int32_t s_modeCoarse = 2;
    static constexpr int32_t s_modeFine = 3;
    static constexpr int32_t s_modeCheck = 4;

    CCalibrationMode() : CModePeriod(s_modeAuto) {}
};

} // namespace Business_Processing_Ins
