#pragma once

#include "business/rules/rule_codes.h"
#include "business/sensors/three_axis_values.h"

namespace Business_Inertial
{

// A DVL's speed bias on its three axes (xs1, xs2, xs3; set by position).
class CSpeedBias : public Business_Installation::CThreeAxisValues
{
  public:
    CSpeedBias()
        : CThreeAxisValues({Business::RuleCode::speedBiasXs1Invalid, Business::RuleCode::speedBiasXs2Invalid,
                            Business::RuleCode::speedBiasXs3Invalid})
    {
    }

    const TInput& F_getXs1() const { return F_getValue(0); }
    const TInput& F_getXs2() const { return F_getValue(1); }
    const TInput& F_getXs3() const { return F_getValue(2); }
};

} // namespace Business_Inertial
