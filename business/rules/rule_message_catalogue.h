#pragma once

#include <cstdint>
#include <string>

namespace Business
{

// Where the messages of rule violations come from. Each program installs the catalogue of its
// build; the GUI's catalogue is the default.
class IRuleMessageCatalogue
{
  public:
    virtual ~IRuleMessageCatalogue() = default;

    // The message of a violation code, inserts filled.
    virtual std::string F_getRuleMessage(uint32_t code) const = 0;
};

// The catalogue that P_addRuleViolation uses.
const IRuleMessageCatalogue& F_getRuleMessageCatalogue();

// Installs a catalogue (not owned; it must outlive its use); none restores the GUI's catalogue.
void P_setRuleMessageCatalogue(const IRuleMessageCatalogue* catalogue);

} // namespace Business
