#pragma once

#include "business/rules/checkable.h"
#include "foundation/business_object.h"

#include <cstddef>
#include <string>
#include <vector>

namespace PelkorIns::Business_Processing_Ins
{

// Command lines handed to the GNSS engine before it runs.
class CGnssCommands : public Business::CBusinessObject, public Business::ICheckable
{
  public:
    static constexpr std::size_t s_maxCommands = 50;

    bool F_isContinueOnErrors() const { return m_continueOnErrors; }
    void P_setContinueOnErrors(bool continueOnErrors) { m_continueOnErrors = continueOnErrors; }

    // False (nothing added) when the list already holds the maximum.
    bool F_addCommand(const std::string& command);
    const std::vector<std::string>& F_getCommands() const { return m_commands; }

    // No rules.
    bool F_check(const Business::_S_checkOptions&, Business::TRuleViolationList&) const override
    {
        return true;
    }

  private:
    bool m_continueOnErrors = false;
    std::vector<std::string> m_commands;
};

} // namespace PelkorIns::Business_Processing_Ins

namespace Business_Processing_Ins
{
using PelkorIns::Business_Processing_Ins::CGnssCommands;
}
