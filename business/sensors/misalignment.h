#pragma once

#include "business/rules/rule_codes.h"
#include "business/sensors/three_axis_values.h"

namespace Business_Installation
{

// Angles between a sensor's frame and the INS's (heading, roll, pitch; set by position).
class CMisalignment : public CThreeAxisValues
{
  public:
    CMisalignment()
        : CThreeAxisValues({Business::RuleCode::misalignmentHeadingInvalid,
                            Business::RuleCode::misalignmentRollInvalid,
                            Business::RuleCode::misalignmentPitchInvalid})
    {
    }

    const TInput& F_getHeading() const { return F_getValue(0); }
    const TInput& F_getRoll() const { return F_getValue(1); }
    const TInput& F_getPitch() const { return F_getValue(2); }
};

} // namespace Business_Installation
