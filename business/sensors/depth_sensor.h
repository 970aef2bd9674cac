#pragma once

#include "business/rules/numerical_input.h"
#include "business/sensors/mounted_sensor.h"

#include <string>

namespace Business_Inertial
{

// A depth or pressure sensor.
class CDepthSensor : public CMountedSensor
{
  public:
    // Depth sources ("auto", "pressure"; 2 has no keyword).
    static constexpr int32_t s_sourceAuto = 0;
    static constexpr int32_t s_sourcePressure = 1;
    static constexpr int32_t s_sourceDepth = 2;

    using TInput = Business_UserInterface_Text::CNumericalInput<double>;

    // The offset must be typed before it counts.
    CDepthSensor() : m_depthOffset(std::string()) {}

    std::string F_getTypeName() const override { return "depth sensor"; }

    const TInput& F_getDepthOffset() const { return m_depthOffset; }
    void P_setDepthOffset(const TInput& offset) { m_depthOffset = offset; }

    int32_t F_getDepthSource() const { return m_depthSource; }
    void P_setDepthSource(int32_t source) { m_depthSource = source; }

    // The label rule, the offset (a blank offset is not given), then the lever arm's check.
    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;

  private:
    TInput m_depthOffset;
    int32_t m_depthSource = s_sourceDepth;
};

} // namespace Business_Inertial
