#pragma once

#include "business/time/user_processing_period.h"

#include <cstdint>

namespace Business_Processing_Ins
{

// A user period during which the filter is held in one mode. The check is the period's own.
class CModePeriod : public Business_Processing::CUserProcessingPeriod
{
  public:
    int32_t F_getMode() const { return m_mode; }
    void P_setMode(int32_t mode) { m_mode = mode; }

  protected:
    explicit CModePeriod(int32_t mode) : m_mode(mode) {}
    CModePeriod(const CModePeriod&) = default;
    CModePeriod& operator=(const CModePeriod&) = default;

  private:
    int32_t m_mode;
};

} // namespace Business_Processing_Ins
