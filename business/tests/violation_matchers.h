/*
 * Flattens a list of rule violations into plain vectors that a test can compare with an expected
 * list in one step. Order and duplicates are kept, so both count in the comparison.
 */
#pragma once

#include "business/rules/rule_violation.h"

#include <cstdint>
#include <utility>
#include <vector>

// (code, offending object) of every violation, in list order.
using TCodeAndObject = std::pair<uint32_t, const Business::CBusinessObject*>;

// Objects compare by address, so an equal but distinct object does not match. The pointers own
// nothing.
inline std::vector<TCodeAndObject> codesAndObjects(const Business::TRuleViolationList& violations)
{
    std::vector<TCodeAndObject> out;
    for (const Business::CRuleViolation& violation : violations)
        out.emplace_back(violation.F_getCode(), violation.F_getObject());
    return out;
}

inline std::vector<uint32_t> codesOf(const Business::TRuleViolationList& violations)
{
    std::vector<uint32_t> out;
    for (const Business::CRuleViolation& violation : violations)
        out.push_back(violation.F_getCode());
    return out;
}
