#pragma once

#include "business/processing/axis_period.h"
#include "business/rules/numerical_input.h"

namespace Business_Processing_Ins
{

// A lower bound of the standard deviation of one axis of an aiding sensor during a period.
class CMinimumSd : public CAxisPeriod
{
  public:
    using TInput = Business_UserInterface_Text::CNumericalInput<double>;

    explicit CMinimumSd(CAidingSensorParameters* owner = nullptr) : CAxisPeriod(owner), m_value(0.0) {}

    bool F_isEnabled() const { return m_enabled; }
    void P_setEnabled(bool enabled) { m_enabled = enabled; }
    const TInput& F_getValue() const { return m_value; }
    void P_setValue(const TInput& value) { m_value = value; }

    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;

  private:
    bool m_enabled = true;
    TInput m_value;
};

} // namespace Business_Processing_Ins
