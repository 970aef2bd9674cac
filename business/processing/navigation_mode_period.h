#pragma once

#include "business/processing/mode_period.h"
#include "business/processing/navigation_modes.h"

namespace Business_Processing_Ins
{

// A period during which the filter runs in one navigation mode (the job's navigationMode).
class CNavigationModePeriod : public CModePeriod, public _S_navigationModes
{
  public:
    CNavigationModePeriod() : CModePeriod(s_modeNone) {}
};

} // namespace Business_Processing_Ins
