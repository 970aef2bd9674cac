#pragma once

#include "business/rules/numerical_input.h"
#include "business/time/user_processing_period.h"

#include <cstdint>

namespace Business_Processing_Ins
{

class COutputParameters;

// The rate of an output during a period.
class COutputRate : public Business_Processing::CUserProcessingPeriod
{
  public:
    // Sources of the rate; the source is offered only while the advanced parameters are shown.
    static constexpr int32_t s_sourceUtc = 0;
    static constexpr int32_t s_sourceImu = 1;

    using TInput = Business_UserInterface_Text::CNumericalInput<double>;

    explicit COutputRate(COutputParameters* owner = nullptr) : m_value(0.0), m_owner(owner) {}

    const TInput& F_getValue() const { return m_value; }
    void P_setValue(const TInput& value) { m_value = value; }
    int32_t F_getSource() const { return m_source; }
    void P_setSource(int32_t source) { m_source = source; }
    COutputParameters* F_getOwner() const { return m_owner; }
    void P_setOwner(COutputParameters* owner) { m_owner = owner; }

    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;

  private:
    TInput m_value;
    int32_t m_source = s_sourceUtc;
    COutputParameters* m_owner;
};

} // namespace Business_Processing_Ins
