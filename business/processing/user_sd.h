/*
 * Pairs a mode with a typed numerical input on top of an axis period. The setters store what they
 * get without testing it, so a mode and value that do not fit together show up when F_check runs.
 */
#pragma once

#include "business/processing/axis_period.h"
#include "business/rules/numerical_input.h"

#include <cstdint>

namespace Business_Processing_Ins
{

// A user standard deviation of one axis of an aiding sensor during a period.
class CUserSd : public CAxisPeriod
{
  public:
    static constexpr int32_t s_modeRawData = 0;
    static constexpr int32_t s_modeFixed = 1;
    static constexpr int32_t s_modeScaled = 2;

    using TInput = Business_UserInterface_Text::CNumericalInput<double>;

    explicit CUserSd(CAidingSensorParameters* owner = nullptr) : CAxisPeriod(owner), m_value(0.0) {}

    int32_t F_getMode() const { return m_mode; }
    // Takes any number; one that is none of the three constants is checked like s_modeScaled.
    void P_setMode(int32_t mode) { m_mode = mode; }
    const TInput& F_getValue() const { return m_value; }
    void P_setValue(const TInput& value) { m_value = value; }

    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;

  private:
    int32_t m_mode = s_modeRawData;
    TInput m_value;
};

} // namespace Business_Processing_Ins
