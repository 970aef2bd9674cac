#pragma once

#include "business/processing/output_parameters.h"

#include <cstdint>
#include <string>

namespace PelkorIns::Business_Processing_Ins
{

// The engine's output: heave off, on or both, and the geoid as altitude reference at creation.
class COutputParameters : public ::Business_Processing_Ins::COutputParameters
{
  public:
    static constexpr int32_t s_heaveOff = 0;
    static constexpr int32_t s_heaveOn = 1;
    static constexpr int32_t s_heaveBoth = 2;

    explicit COutputParameters(const std::string& label = std::string());

    int32_t F_getHeave() const { return m_heave; }
    void P_setHeave(int32_t heave);

    // Label (9061 with the label, code 41), lever arm (9007, code 32), misalignment (9003, code
    // 28), every failing output rate (9037, code 42) and synchronized output (9039, code 43).
    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;

  private:
    int32_t m_heave = s_heaveOff;
};

} // namespace PelkorIns::Business_Processing_Ins
