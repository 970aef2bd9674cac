/*
 * Holds the switch for vertical deflection compensation, which is on by default. Its check accepts
 * either state and leaves the violation list untouched, so it can be handled like any other
 * checkable parameter group.
 */
#pragma once

#include "business/rules/checkable.h"
#include "foundation/business_object.h"

namespace PelkorIns::Business_Processing_Ins
{

class CVerticalDeflectionCompensationParameters : public Business::CBusinessObject,
                                                  public Business::ICheckable
{
  public:
    bool F_isEnabled() const { return m_enabled; }
    void P_setEnabled(bool enabled) { m_enabled = enabled; }

    // No rules.
    bool F_check(const Business::_S_checkOptions&, Business::TRuleViolationList&) const override
    {
        return true;
    }

  private:
    bool m_enabled = true;
};

} // namespace PelkorIns::Business_Processing_Ins

namespace Business_Processing_Ins
{
using PelkorIns::Business_Processing_Ins::CVerticalDeflectionCompensationParameters;
}
