#pragma once

#include "business/rules/numerical_input.h"
#include "business/rules/rule_violation.h"

#include <cstdint>

namespace Business
{

using TRealInput = Business_UserInterface_Text::CNumericalInput<double>;

// A violation of the code on the object for that input, marked missing when the input was left empty.
void P_addInputViolation(const TRealInput& input, uint32_t code, TRuleViolationList& violations,
                         const CBusinessObject& object);

// Rules shared by the checks of numerical inputs. Each appends at most one violation of the code
// on the object and answers whether the rule holds.

// The input must be valid.
bool F_checkValidInput(const TRealInput& input, uint32_t code, TRuleViolationList& violations,
                       const CBusinessObject& object);

// A blank typed text is not given and passes; otherwise the input must be valid.
bool F_checkOptionalInput(const TRealInput& input, uint32_t code, TRuleViolationList& violations,
                          const CBusinessObject& object);

// The input must be valid and greater than 0.
bool F_checkPositiveInput(const TRealInput& input, uint32_t code, TRuleViolationList& violations,
                          const CBusinessObject& object);

// A blank typed text passes; otherwise the input must be valid and greater than 0.
bool F_checkOptionalPositiveInput(const TRealInput& input, uint32_t code, TRuleViolationList& violations,
                                  const CBusinessObject& object);

} // namespace Business
