#pragma once

#include "business/rules/checkable.h"
#include "business/sensors/misalignment.h"
#include "foundation/business_object.h"

#include <cstdint>

namespace Business_Inertial
{

// The inertial navigation system. The equipment, sensor-type and rough-misalignment codes are
// those of the project file's keyword tables; the model keeps the codes only.
class CIns : public Business::CBusinessObject, public Business::ICheckable
{
  public:
    int32_t F_getEquipment() const { return m_equipment; }
    void P_setEquipment(int32_t equipment) { m_equipment = equipment; }
    int32_t F_getAccelerometer() const { return m_accelerometer; }
    void P_setAccelerometer(int32_t accelerometer) { m_accelerometer = accelerometer; }
    int32_t F_getGyro() const { return m_gyro; }
    void P_setGyro(int32_t gyro) { m_gyro = gyro; }
    // One of the 24 axis-aligned mounting orientations, 0 to 23.
    int32_t F_getRoughMisalignment() const { return m_roughMisalignment; }
    void P_setRoughMisalignment(int32_t roughMisalignment) { m_roughMisalignment = roughMisalignment; }

    Business_Installation::CMisalignment& F_getFineMisalignment() { return m_fineMisalignment; }
    const Business_Installation::CMisalignment& F_getFineMisalignment() const { return m_fineMisalignment; }

    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override
    {
        return m_fineMisalignment.F_check(options, violations);
    }

  private:
    int32_t m_equipment = 0;
    int32_t m_accelerometer = 0;
    int32_t m_gyro = 0;
    int32_t m_roughMisalignment = 0;
    Business_Installation::CMisalignment m_fineMisalignment;
};

} // namespace Business_Inertial
