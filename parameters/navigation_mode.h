#pragma once

#include "business/processing/navigation_modes.h"
#include "business/time/user_processing_period.h"

#include <cstdint>

namespace PelkorIns::Business_Processing_Ins
{

// A period during which the filter runs in one navigation mode.
class CNavigationMode : public ::Business_Processing::CUserProcessingPeriod,
                        public ::Business_Processing_Ins::_S_navigationModes
{
  public:
    int32_t F_getMode() const { return m_mode; }
    void P_setMode(int32_t mode) { m_mode = mode; }

    // No rules of its own: the period rules every user period has.
    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;

  private:
    int32_t m_mode = s_modeNone;
};

} // namespace PelkorIns::Business_Processing_Ins

namespace Business_Processing_Ins
{
using PelkorIns::Business_Processing_Ins::CNavigationMode;
}
