/*
 * Builds rule violations and the sentence shown to the user. The message is fetched when the
 * violation is added, so installing another catalogue later does not change it.
 */
#include "business/rules/rule_violation.h"

#include "business/rules/rule_message_catalogue.h"

#include <utility>

namespace Business
{

CRuleViolation::CRuleViolation(uint32_t code, const CBusinessObject* object, std::string message)
    : m_code(code), m_object(object), m_message(std::move(message))
{
}

std::string CRuleViolation::F_getDescription() const
{
    std::string text = m_owner.empty() ? m_message : m_owner + ": " + m_message;
    if (m_missing)
    {
        // The final full stop goes so that the sentence can continue: "X is invalid." becomes "X
        // is invalid: no value is given."
        if (!text.empty() && text.back() == '.')
            text.pop_back();
        text += ": no value is given.";
    }
    return text;
}

void P_addRuleViolation(uint32_t code, TRuleViolationList& violations, const CBusinessObject& object)
{
    P_addRuleViolation(code, violations, object, F_getRuleMessageCatalogue());
}

void P_addRuleViolation(uint32_t code, TRuleViolationList& violations, const CBusinessObject& object,
                        const IRuleMessageCatalogue& catalogue)
{
    // Only the object's address is kept, so the object must outlive any use of F_getObject.
    violations.emplace_back(code, &object, catalogue.F_getRuleMessage(code));
}

} // namespace Business
