#pragma once

#include "business/sensors/speed_sensor.h"

namespace Business_Inertial
{

// An electromagnetic log.
class CEmLog : public CSpeedSensor
{
  public:
    CEmLog() : m_bias(0.0) {}

    std::string F_getTypeName() const override { return "em log"; }

    const TInput& F_getBias() const { return m_bias; }
    void P_setBias(const TInput& bias) { m_bias = bias; }

    // The speed sensor's rules, then the bias when the advanced parameters are shown.
    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;

  private:
    TInput m_bias;
};

} // namespace Business_Inertial
