/*
 * Wraps one lever arm and passes its rules on unchanged, so a bad component is reported on the arm
 * itself and not on this object.
 */
#pragma once

#include "business/rules/checkable.h"
#include "business/sensors/lever_arm.h"
#include "foundation/business_object.h"

namespace Business_Processing_Ins
{

// Heave calculation: the lever arm of the centre of gravity.
class CHeaveCalculationParameters : public Business::CBusinessObject, public Business::ICheckable
{
  public:
    // Edits through this reference change the held arm directly; it is valid only while this
    // object lives.
    Business_Installation::CLeverArm& F_getCogLeverArm() { return m_cogLeverArm; }
    const Business_Installation::CLeverArm& F_getCogLeverArm() const { return m_cogLeverArm; }

    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override
    {
        return m_cogLeverArm.F_check(options, violations);
    }

  private:
    Business_Installation::CLeverArm m_cogLeverArm;
};

} // namespace Business_Processing_Ins
