#pragma once

#include "business/rules/checkable.h"
#include "business/rules/numerical_input.h"
#include "foundation/business_object.h"

#include <array>
#include <cstdint>

namespace Business_Installation
{

// Three numerical inputs checked one after the other, each with its own rule code. The base of
// the lever arm, the misalignment and the speed bias, whose setters work by position.
class CThreeAxisValues : public Business::CBusinessObject, public Business::ICheckable
{
  public:
    using TInput = Business_UserInterface_Text::CNumericalInput<double>;

    void P_setXv1(const TInput& value) { m_values[0] = value; }
    void P_setXv2(const TInput& value) { m_values[1] = value; }
    void P_setXv3(const TInput& value) { m_values[2] = value; }

    // The input at position 0, 1 or 2.
    const TInput& F_getValue(std::size_t index) const { return m_values.at(index); }

    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;

  protected:
    explicit CThreeAxisValues(const std::array<uint32_t, 3>& codes);
    CThreeAxisValues(const CThreeAxisValues&) = default;
    CThreeAxisValues& operator=(const CThreeAxisValues&) = default;

  private:
    std::array<TInput, 3> m_values;
    std::array<uint32_t, 3> m_codes;
};

} // namespace Business_Installation
