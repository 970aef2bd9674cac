#pragma once

#include "business/sensors/sensor_axis.h"
#include "business/time/user_processing_period.h"

#include <cstdint>

namespace Business_Processing_Ins
{

class CAidingSensorParameters;

// A user period on one axis of an aiding sensor, owned by the sensor's processing parameters.
class CAxisPeriod : public Business_Processing::CUserProcessingPeriod
{
  public:
    int32_t F_getAxis() const { return m_axis; }
    void P_setAxis(int32_t axis) { m_axis = axis; }
    CAidingSensorParameters* F_getOwner() const { return m_owner; }
    void P_setOwner(CAidingSensorParameters* owner) { m_owner = owner; }

  protected:
    explicit CAxisPeriod(CAidingSensorParameters* owner) : m_owner(owner) {}
    CAxisPeriod(const CAxisPeriod&) = default;
    CAxisPeriod& operator=(const CAxisPeriod&) = default;

  private:
    int32_t m_axis = SensorAxis::all;
    CAidingSensorParameters* m_owner;
};

} // namespace Business_Processing_Ins
