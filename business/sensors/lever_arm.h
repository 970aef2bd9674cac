/*
 * Ties the shared three-axis check to the rule codes of a lever arm and names the positions xv1 to
 * xv3.
 */
#pragma once

#include "business/rules/rule_codes.h"
#include "business/sensors/three_axis_values.h"

namespace Business_Installation
{

// A sensor's offset from the INS (xv1, xv2, xv3).
class CLeverArm : public CThreeAxisValues
{
  public:
    // Codes and values pair up by position, so a bad value at index 1 is reported as
    // leverArmXv2Invalid; keep this order in step with the getters.
    CLeverArm()
        : CThreeAxisValues({Business::RuleCode::leverArmXv1Invalid, Business::RuleCode::leverArmXv2Invalid,
                            Business::RuleCode::leverArmXv3Invalid})
    {
    }

    const TInput& F_getXv1() const { return F_getValue(0); }
    const TInput& F_getXv2() const { return F_getValue(1); }
    const TInput& F_getXv3() const { return F_getValue(2); }
};

} // namespace Business_Installation
