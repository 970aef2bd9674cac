#pragma once

#include "business/rules/checkable.h"
#include "business/time/processing_time.h"
#include "foundation/business_object.h"

namespace Business_Processing
{

// A span of processing times [start, end], such as the time covered by a data channel.
class CProcessingPeriod : public Business::CBusinessObject, public Business::ICheckable
{
  public:
    // Valid: [zero time, zero time]; not valid: [invalid time, invalid time].
    explicit CProcessingPeriod(bool valid = true);
    CProcessingPeriod(const CProcessingTime& start, const CProcessingTime& end) : m_start(start), m_end(end)
    {
    }
    CProcessingPeriod(const CProcessingPeriod&) = default;
    CProcessingPeriod& operator=(const CProcessingPeriod&) = default;

    const CProcessingTime& F_getStart() const { return m_start; }
    const CProcessingTime& F_getEnd() const { return m_end; }
    void P_setStart(const CProcessingTime& start) { m_start = start; }
    void P_setEnd(const CProcessingTime& end) { m_end = end; }

    bool operator==(const CProcessingPeriod& other) const
    {
        return m_start == other.m_start && m_end == other.m_end;
    }
    bool operator!=(const CProcessingPeriod& other) const { return !(*this == other); }

    // Moves both bounds by the span, only when both are usable and the span is valid.
    CProcessingPeriod& operator+=(const Tools_DateTime::CDateTimeSpan& span);

    // End minus start in seconds; 0 when a bound is invalid or undefined.
    double F_getDuration() const;

    // Makes this period cover the other one too; an undefined bound on either side stays open.
    void P_extend(const CProcessingPeriod& other);

    bool F_check(const Business::_S_checkOptions& options,
                 Business::TRuleViolationList& violations) const override;

  private:
    CProcessingTime m_start;
    CProcessingTime m_end;
};

} // namespace Business_Processing
