#pragma once

#include "business/time/processing_time.h"
#include "business/time/processing_time_reference.h"
#include "foundation/business_object.h"
#include "foundation/date_time_adaptor.h"
#include "foundation/date_time_span_adaptor.h"

#include <cstdint>
#include <string>

namespace Business_Project
{

enum E_processingTimeMode : int32_t
{
    E_elapsedTime = 0, // a time is shown as the span from the project's time origin
    E_utc = 1          // a time is shown as the UTC date origin + span
};

// Writes and reads the processing times of a project, as elapsed times or as UTC dates.
class CProcessingTimeAdaptor : public Business::CBusinessObject
{
  public:
    CProcessingTimeAdaptor() = default;
    CProcessingTimeAdaptor(const CProcessingTimeAdaptor&) = default;
    CProcessingTimeAdaptor& operator=(const CProcessingTimeAdaptor&) = default;

    E_processingTimeMode F_getMode() const { return m_mode; }
    void P_setMode(E_processingTimeMode mode) { m_mode = mode; }

    Business_UserInterface_Text::CDateTimeSpanAdaptor& F_getSpanAdaptor() { return m_spanAdaptor; }
    const Business_UserInterface_Text::CDateTimeSpanAdaptor& F_getSpanAdaptor() const
    {
        return m_spanAdaptor;
    }
    Business_UserInterface_Text::CDateTimeAdaptor& F_getDateAdaptor() { return m_dateAdaptor; }
    const Business_UserInterface_Text::CDateTimeAdaptor& F_getDateAdaptor() const { return m_dateAdaptor; }

    // The time reference of the current project (not owned), whose origin is the UTC date of
    // processing time 0; none when no project is open.
    const Business_Processing::CProcessingTimeReference* F_getTimeReference() const
    {
        return m_timeReference;
    }
    void P_setTimeReference(const Business_Processing::CProcessingTimeReference* reference)
    {
        m_timeReference = reference;
    }
    // A time reference is set and its origin is a valid date.
    bool F_hasUtcOrigin() const;

    // With the date adaptor's precision in utc mode and the span adaptor's otherwise.
    void P_format(const Business_Processing::CProcessingTime& time, std::string& text) const;
    // In utc mode with a UTC origin: origin + time through the date adaptor (the option flag is
    // its date-only flag); otherwise the time's span through the span adaptor.
    bool F_formatWithPrecision(int32_t precision, const Business_Processing::CProcessingTime& time,
                               std::string& text, bool option) const;
    // As a date whenever there is a UTC origin, whatever the mode; as a span otherwise.
    void P_formatWithPrecision(int32_t precision, const Business_Processing::CProcessingTime& time,
                               std::string& text) const;

    // A span, else a number of seconds, else (with a UTC origin) a date less the origin. On
    // success the time gets the span and is defined; on failure it is unchanged.
    bool F_parse(const std::string& text, Business_Processing::CProcessingTime& time) const;

    // A text that reads as a span or a number of seconds, written again by the span adaptor;
    // any other text unchanged.
    std::string F_normalizeElapsedText(const std::string& text) const;

    // "elapsedTime" 0, "utc" 1, without regard to case; any other text 0.
    static E_processingTimeMode F_modeFromText(const std::string& text);

  private:
    E_processingTimeMode m_mode = E_elapsedTime;
    Business_UserInterface_Text::CDateTimeSpanAdaptor m_spanAdaptor;
    Business_UserInterface_Text::CDateTimeAdaptor m_dateAdaptor;
    const Business_Processing::CProcessingTimeReference* m_timeReference = nullptr;
};

} // namespace Business_Project
