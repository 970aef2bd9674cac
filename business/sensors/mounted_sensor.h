#pragma once

#include "business/sensors/aiding_sensor.h"
#include "business/sensors/lever_arm.h"

namespace Business_Inertial
{

// An aiding sensor installed at a lever arm from the INS.
class CMountedSensor : public CAidingSensor
{
  public:
    Business_Installation::CLeverArm& F_getLeverArm() { return m_leverArm; }
    const Business_Installation::CLeverArm& F_getLeverArm() const { return m_leverArm; }

    // The label rule, then the lever arm's check.
    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;

  protected:
    CMountedSensor() = default;
    CMountedSensor(const CMountedSensor&) = default;
    CMountedSensor& operator=(const CMountedSensor&) = default;

  private:
    Business_Installation::CLeverArm m_leverArm;
};

} // namespace Business_Inertial
