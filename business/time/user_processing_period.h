#pragma once

#include "business/rules/checkable.h"
#include "business/rules/numerical_input.h"
#include "business/time/processing_time.h"
#include "foundation/business_object.h"

namespace Business_Processing
{

// A period typed by the user; the base of every user-defined period of the processing parameters.
class CUserProcessingPeriod : public Business::CBusinessObject, public Business::ICheckable
{
  public:
    using TTimeInput = Business_UserInterface_Text::CNumericalInput<CProcessingTime>;

    // From and to are empty typed texts (set, not valid): a new period must be typed to pass.
    CUserProcessingPeriod();
    CUserProcessingPeriod(const TTimeInput& from, const TTimeInput& to) : m_from(from), m_to(to) {}
    CUserProcessingPeriod(const CUserProcessingPeriod&) = default;
    CUserProcessingPeriod& operator=(const CUserProcessingPeriod&) = default;

    const TTimeInput& F_getFrom() const { return m_from; }
    const TTimeInput& F_getTo() const { return m_to; }
    void P_setFrom(const TTimeInput& from) { m_from = from; }
    void P_setTo(const TTimeInput& to) { m_to = to; }
    // Copies from and to of another period (the rest of this object is kept).
    void P_setPeriod(const CUserProcessingPeriod& period)
    {
        m_from = period.m_from;
        m_to = period.m_to;
    }

    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;

  private:
    TTimeInput m_from;
    TTimeInput m_to;
};

} // namespace Business_Processing
