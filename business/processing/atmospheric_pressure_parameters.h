/*
 * Keeps one optional pressure as the user's input and leaves judging it to F_check.
 */
#pragma once

#include "business/rules/checkable.h"
#include "business/rules/numerical_input.h"
#include "foundation/business_object.h"

#include <string>

namespace Business_Processing_Ins
{

// The default atmospheric pressure, used when no pressure data is given (optional).
class CAtmosphericPressureParameters : public Business::CBusinessObject, public Business::ICheckable
{
  public:
    using TInput = Business_UserInterface_Text::CNumericalInput<double>;

    CAtmosphericPressureParameters() : m_defaultValue(std::string()) {}

    const TInput& F_getDefaultValue() const { return m_defaultValue; }
    // Stores the input without testing it, so an invalid value stays here, and F_getDefaultValue
    // returns it, until a check reports it.
    void P_setDefaultValue(const TInput& value) { m_defaultValue = value; }

    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;

  private:
    TInput m_defaultValue;
};

} // namespace Business_Processing_Ins
