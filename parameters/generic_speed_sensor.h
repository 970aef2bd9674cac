#pragma once

#include "business/sensors/misalignment.h"
#include "business/sensors/mounted_sensor.h"
#include "parameters/aiding_sensor.h"

namespace PelkorIns::Business_Inertial
{

// A speed sensor of no particular kind, with lever arm and misalignment.
class CGenericSpeedSensor : public TEngineSensor<::Business_Inertial::CMountedSensor>
{
  public:
    std::string F_getTypeName() const override { return "generic speed sensor"; }

    Business_Installation::CMisalignment& F_getMisalignment() { return m_misalignment; }
    const Business_Installation::CMisalignment& F_getMisalignment() const { return m_misalignment; }

    // The label rule only.
    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;

  private:
    Business_Installation::CMisalignment m_misalignment;
};

} // namespace PelkorIns::Business_Inertial

namespace Business_Inertial
{
using PelkorIns::Business_Inertial::CGenericSpeedSensor;
}
