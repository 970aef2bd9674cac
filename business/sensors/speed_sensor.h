#pragma once

#include "business/rules/numerical_input.h"
#include "business/sensors/misalignment.h"
#include "business/sensors/mounted_sensor.h"

namespace Business_Inertial
{

// A sensor that measures a speed along its own axes: lever arm, misalignment and scale factor
// (the odometer, the electromagnetic log and the DVL).
class CSpeedSensor : public CMountedSensor
{
  public:
    using TInput = Business_UserInterface_Text::CNumericalInput<double>;

    Business_Installation::CMisalignment& F_getMisalignment() { return m_misalignment; }
    const Business_Installation::CMisalignment& F_getMisalignment() const { return m_misalignment; }

    const TInput& F_getScaleFactor() const { return m_scaleFactor; }
    void P_setScaleFactor(const TInput& scaleFactor) { m_scaleFactor = scaleFactor; }

    // The label rule, the scale factor, the lever arm's check, then the misalignment's.
    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;

  protected:
    CSpeedSensor() : m_scaleFactor(0.0) {}
    CSpeedSensor(const CSpeedSensor&) = default;
    CSpeedSensor& operator=(const CSpeedSensor&) = default;

  private:
    Business_Installation::CMisalignment m_misalignment;
    TInput m_scaleFactor;
};

} // namespace Business_Inertial
