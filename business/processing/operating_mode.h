#pragma once

#include "business/processing/axis_period.h"

#include <cstdint>

namespace Business_Processing_Ins
{

// A period during which one axis of an aiding sensor is used in one mode.
class COperatingMode : public CAxisPeriod
{
  public:
    static constexpr int32_t s_modeLive = -1;
    static constexpr int32_t s_modeOn = 0;
    static constexpr int32_t s_modeForced = 1;
    static constexpr int32_t s_modeOff = 2;

    explicit COperatingMode(CAidingSensorParameters* owner = nullptr) : CAxisPeriod(owner) {}

    int32_t F_getMode() const { return m_mode; }
    void P_setMode(int32_t mode) { m_mode = mode; }

  private:
    int32_t m_mode = s_modeLive;
};

} // namespace Business_Processing_Ins
