#include "business/rules/input_rules.h"

namespace Business
{
namespace
{

bool holdsOrReport(bool holds, uint32_t code, TRuleViolationList& violations, const CBusinessObject& object)
{
    if (!holds)
        P_addRuleViolation(code, violations, object);
    return holds;
}

} // namespace

bool F_checkValidInput(const TRealInput& input, uint32_t code, TRuleViolationList& violations,
                       const CBusinessObject& object)
{
    return holdsOrReport(input.F_isValid(), code, violations, object);
}

bool F_checkOptionalInput(const TRealInput& input, uint32_t code, TRuleViolationList& violations,
                          const CBusinessObject& object)
{
    return input.F_isBlank() || F_checkValidInput(input, code, violations, object);
}

bool F_checkPositiveInput(const TRealInput& input, uint32_t code, TRuleViolationList& violations,
                          const CBusinessObject& object)
{
    return holdsOrReport(input.F_isValid() && input.F_getValue() > 0.0, code, violations, object);
}

bool F_checkOptionalPositiveInput(const TRealInput& input, uint32_t code, TRuleViolationList& violations,
                                  const CBusinessObject& object)
{
    return input.F_isBlank() || F_checkPositiveInput(input, code, violations, object);
}

} // namespace Business
