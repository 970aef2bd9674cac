#pragma once

#include "business/sensors/ins.h"

#include <cstdint>
#include <string>

namespace PelkorIns::Business_Inertial
{

// The engine's INS: the GUI's data, the vehicle type and the compatibility switch that the file
// readers set and the forward pass reads.
class CIns : public ::Business_Inertial::CIns
{
  public:
    static constexpr int32_t s_vehicleNotGiven = 0;
    static constexpr int32_t s_vehicleWheeled = 1;
    static constexpr int32_t s_vehicleTracked = 2;
    static constexpr int32_t s_vehicleAmphibious = 3;

    int32_t F_getVehicleType() const { return m_vehicleType; }
    void P_setVehicleType(int32_t type) { m_vehicleType = type; }
    bool F_getCompatibilitySwitch() const { return m_compatibilitySwitch; }
    void P_setCompatibilitySwitch(bool on) { m_compatibilitySwitch = on; }

    // The fine misalignment; when it fails, 9003 (code 28).
    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;

    // Keywords of the numbers, "unknown-<number>" for a number without one.
    static std::string F_getEquipmentTypeKeyword(int32_t type);
    static std::string F_getAccelerometerTypeKeyword(int32_t type);
    static std::string F_getGyroTypeKeyword(int32_t type);
    static std::string F_getFrameKeyword(int32_t frame);
    static std::string F_getVehicleTypeKeyword(int32_t type);

  private:
    int32_t m_vehicleType = s_vehicleNotGiven;
    bool m_compatibilitySwitch = false;
};

} // namespace PelkorIns::Business_Inertial
