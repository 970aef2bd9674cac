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

    // The value the rule reads was left empty (not a wrong value).
    bool F_isMissing() const { return m_missing; }
    void P_setMissing() { m_missing = true; }
    // What the object belongs to, as the user knows it ("GPS 'gps1'"); empty when it stands alone.
    const std::string& F_getOwner() const { return m_owner; }
    void P_setOwner(std::string owner) { m_owner = std::move(owner); }
    // The message for the user: the owner, the rule's message and, for an empty value, that it is
    // empty.
    std::string F_getDescription() const;

  private:
    uint32_t m_code;
    const CBusinessObject* m_object;
    std::string m_message;
    bool m_missing = false;
    std::string m_owner;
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
