/*
 * Each check reduces its rule to a yes or no, then records a violation through one shared helper
 * when the answer is no. The optional checks let a blank input pass and hand any other input to
 * their strict counterpart.
 */
#include "business/rules/input_rules.h"

namespace Business
{
namespace
{

bool holdsOrReport(bool holds, const TRealInput& input, uint32_t code, TRuleViolationList& violations,
                   const CBusinessObject& object)
{
    if (!holds)
        P_addInputViolation(input, code, violations, object);
    return holds;
}

} // namespace

void P_addInputViolation(const TRealInput& input, uint32_t code, TRuleViolationList& violations,
                         const CBusinessObject& object)
{
    P_addRuleViolation(code, violations, object);
    // The violation just appended is the last in the list, so the mark must follow the append
    // directly.
    if (input.F_isBlank())
        violations.back().P_setMissing();
}

bool F_checkValidInput(const TRealInput& input, uint32_t code, TRuleViolationList& violations,
                       const CBusinessObject& object)
{
    return holdsOrReport(input.F_isValid(), input, code, violations, object);
}

bool F_checkOptionalInput(const TRealInput& input, uint32_t code, TRuleViolationList& violations,
                          const CBusinessObject& object)
{
    return input.F_isBlank() || F_checkValidInput(input, code, violations, object);
}

bool F_checkPositiveInput(const TRealInput& input, uint32_t code, TRuleViolationList& violations,
                          const CBusinessObject& object)
{
    // Validity is tested first, so the value of an invalid input is never compared. Zero fails:
    // 0.0 is reported, 0.1 passes.
    return holdsOrReport(input.F_isValid() && input.F_getValue() > 0.0, input, code, violations, object);
}

bool F_checkOptionalPositiveInput(const TRealInput& input, uint32_t code, TRuleViolationList& violations,
                                  const CBusinessObject& object)
{
    return input.F_isBlank() || F_checkPositiveInput(input, code, violations, object);
}

} // namespace Business
