#pragma once

#include "foundation/business_object.h"
#include "foundation/date_time_span.h"

namespace Business_Processing
{

// Elapsed time since the project's time reference, or an undefined time (an open bound).
// A time is usable when its span is valid; an undefined time always has an invalid span.
class CProcessingTime : public Business::CBusinessObject
{
  public:
    enum E_undefinedTime
    {
        E_undefined
    };

    // The zero time: 0 ticks, valid, defined.
    CProcessingTime() = default;
    // The undefined time: 0 ticks, invalid, undefined.
    explicit CProcessingTime(E_undefinedTime)
        : m_elapsedTime(0, Tools_DateTime::CDateTimeSpan::E_invalid), m_undefined(true)
    {
    }
    // A defined time of that span (valid or not).
    explicit CProcessingTime(const Tools_DateTime::CDateTimeSpan& elapsedTime) : m_elapsedTime(elapsedTime) {}
    CProcessingTime(const CProcessingTime&) = default;
    CProcessingTime& operator=(const CProcessingTime&) = default;

    // The invalid time: 0 ticks, invalid, defined.
    static CProcessingTime F_invalid()
    {
        return CProcessingTime(Tools_DateTime::CDateTimeSpan(0, Tools_DateTime::CDateTimeSpan::E_invalid));
    }

    // Copies ticks and validity of the span and makes the time defined.
    void P_assignToProcessingTime(const Tools_DateTime::CDateTimeSpan& elapsedTime)
    {
        m_elapsedTime = elapsedTime;
        m_undefined = false;
    }

    const Tools_DateTime::CDateTimeSpan& F_getElapsedTime() const { return m_elapsedTime; }
    bool F_isUndefined() const { return m_undefined; }
    bool F_isValid() const { return m_elapsedTime.F_isValid(); }
    // Valid and defined: the time may take part in arithmetic.
    bool F_isUsable() const { return F_isValid() && !m_undefined; }

    // False when either span is invalid (so an undefined time is never less nor greater).
    bool operator<(const CProcessingTime& other) const { return m_elapsedTime < other.m_elapsedTime; }
    bool operator>(const CProcessingTime& other) const { return m_elapsedTime > other.m_elapsedTime; }
    bool operator<=(const CProcessingTime& other) const { return m_elapsedTime <= other.m_elapsedTime; }
    bool operator>=(const CProcessingTime& other) const { return m_elapsedTime >= other.m_elapsedTime; }
    // Same validity, ticks and undefined flag.
    bool operator==(const CProcessingTime& other) const
    {
        return this == &other || (m_elapsedTime == other.m_elapsedTime && m_undefined == other.m_undefined);
    }
    bool operator!=(const CProcessingTime& other) const { return !(*this == other); }

    // The span is added only to a valid, defined time and only when it is valid; otherwise the
    // time is returned unchanged. An overflow gives an invalid time.
    CProcessingTime operator+(const Tools_DateTime::CDateTimeSpan& span) const;
    CProcessingTime operator-(const Tools_DateTime::CDateTimeSpan& span) const;

  private:
    Tools_DateTime::CDateTimeSpan m_elapsedTime;
    bool m_undefined = false;
};

} // namespace Business_Processing
