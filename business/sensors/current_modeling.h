/*
 * Declares the sea-current settings as typed inputs, so a wrong entry is kept as typed until
 * F_check reports it.
 */
#pragma once

#include "business/rules/checkable.h"
#include "business/rules/numerical_input.h"
#include "foundation/business_object.h"

namespace Business_Processing_Ins
{

// The sea-current model: amplitude (sigma), correlation time and distance; each optional.
class CCurrentModeling : public Business::CBusinessObject, public Business::ICheckable
{
  public:
    using TInput = Business_UserInterface_Text::CNumericalInput<double>;

    // Starts each input as an empty typed text: set and blank, with value 0.0 and not valid.
    CCurrentModeling();

    const TInput& F_getAmplitude() const { return m_amplitude; }
    void P_setAmplitude(const TInput& amplitude) { m_amplitude = amplitude; }
    const TInput& F_getTime() const { return m_time; }
    void P_setTime(const TInput& time) { m_time = time; }
    const TInput& F_getDistance() const { return m_distance; }
    void P_setDistance(const TInput& distance) { m_distance = distance; }

    // True only when all three inputs pass. The options play no part, and violations are added to
    // what the list already holds.
    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;

  private:
    TInput m_amplitude;
    TInput m_time;
    TInput m_distance;
};

} // namespace Business_Processing_Ins
