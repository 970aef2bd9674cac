#pragma once

#include "foundation/business_object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Business
{

class IRuleMessageCatalogue;

// One broken rule: its code, the object that breaks it (not owned) and the rule's message.
class CRuleViolation : public CBusinessObject
{
  public:
    CRuleViolation(uint32_t code, const CBusinessObject* object, std::string message);

    uint32_t F_getCode() const { return m_code; }
    const CBusinessObject* F_getObject() const { return m_object; }
    const std::string& F_getMessage() const { return m_message; }

  private:
    uint32_t m_code;
    const CBusinessObject* m_object;
    std::string m_message;
};

// Ordered list of violations owned by the caller of a check; checks only append.
using TRuleViolationList = std::vector<CRuleViolation>;

// Appends a violation of that code on that object, its message taken from the build's rule
// catalogue (see rule_message_catalogue.h).
void P_addRuleViolation(uint32_t code, TRuleViolationList& violations, const CBusinessObject& object);

// The same with an explicit catalogue.
void P_addRuleViolation(uint32_t code, TRuleViolationList& violations, const CBusinessObject& object,
                        const IRuleMessageCatalogue& catalogue);

} // namespace Business
