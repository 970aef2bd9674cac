#pragma once

#include "business/sensors/gps.h"
#include "parameters/aiding_sensor.h"

#include <cstdint>

namespace PelkorIns::Business_Inertial
{

// The engine's GNSS receiver: the GUI's data and the receiver identifier.
class CGps : public TEngineSensor<::Business_Inertial::CGps>
{
  public:
    // 0: not given.
    int32_t F_getGnssReceiverId() const { return m_gnssReceiverId; }
    void P_setGnssReceiverId(int32_t identifier) { m_gnssReceiverId = identifier; }

    // Label, then the lever arm (9007, code 55).
    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;

  private:
    int32_t m_gnssReceiverId = 0;
};

} // namespace PelkorIns::Business_Inertial
