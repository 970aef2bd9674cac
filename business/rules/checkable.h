#pragma once

#include "business/rules/check_options.h"
#include "business/rules/rule_violation.h"

namespace Business
{

// Check interface of the objects that carry user input. A check tests every rule of the object
// and of its parts, appends one violation per broken rule and never stops at the first one.
class ICheckable
{
  public:
    virtual ~ICheckable() = default;

    // True when the call appended no violation.
    virtual bool F_check(const _S_checkOptions& options, TRuleViolationList& violations) const = 0;
};

} // namespace Business
