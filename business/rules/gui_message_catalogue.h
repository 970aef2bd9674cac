#pragma once

#include "business/rules/rule_message_catalogue.h"

#include <cstdint>
#include <string>

namespace Business
{

// The GUI's rule texts (string ids 9000 to 9175) and the map from violation codes to them.
class CGuiMessageCatalogue : public IRuleMessageCatalogue
{
  public:
    // Id of the generic text "The business rule %1!d! is not complied with.".
    static constexpr uint32_t s_genericTextId = 9000;
    // The highest code that has a text of its own.
    static constexpr uint32_t s_lastCodeWithText = 62;

    // The text stored under a string id; empty when the id holds none.
    static std::string F_getText(uint32_t textId);

    // The string id of a violation code: the generic id above 62, 9001 for codes without a row.
    static uint32_t F_getTextId(uint32_t code);

    std::string F_getRuleMessage(uint32_t code) const override;
};

} // namespace Business
