/*
 * Turns processing times into text and back, with a span adaptor for elapsed times and a date
 * adaptor for UTC dates. Writing a date adds the elapsed span to the origin of the time reference,
 * and reading a date subtracts that origin again, so both directions depend on the same reference.
 * Without a valid origin the code works with spans alone. Reading tries the elapsed forms before a
 * date and does not look at the mode.
 */
#include "business/time/processing_time_adaptor.h"

#include <algorithm>

namespace Business_Project
{

bool CProcessingTimeAdaptor::F_hasUtcOrigin() const
{
    // The null test must come first, as the reference is null until one is set.
    return m_timeReference != nullptr && m_timeReference->F_getOrigin().F_isValid();
}

void CProcessingTimeAdaptor::P_format(const Business_Processing::CProcessingTime& time,
                                      std::string& text) const
{
    const int32_t precision = m_mode == E_utc ? m_dateAdaptor.F_getDecimals() : m_spanAdaptor.F_getDecimals();
    F_formatWithPrecision(precision, time, text, false);
}

bool CProcessingTimeAdaptor::F_formatWithPrecision(int32_t precision,
                                                   const Business_Processing::CProcessingTime& time,
                                                   std::string& text, bool option) const
{
    // Utc mode alone is not enough: without a valid origin the time is written as a span, and the
    // option flag has no effect.
    if (m_mode == E_utc && F_hasUtcOrigin())
        return m_dateAdaptor.F_format(m_timeReference->F_getOrigin() + time.F_getElapsedTime(), text,
                                      precision, option);
    return m_spanAdaptor.F_format(time.F_getElapsedTime(), text, precision);
}

void CProcessingTimeAdaptor::P_formatWithPrecision(int32_t precision,
                                                   const Business_Processing::CProcessingTime& time,
                                                   std::string& text) const
{
    if (F_hasUtcOrigin())
        m_dateAdaptor.F_format(m_timeReference->F_getOrigin() + time.F_getElapsedTime(), text, precision);
    else
        m_spanAdaptor.F_format(time.F_getElapsedTime(), text, precision);
}

bool CProcessingTimeAdaptor::F_parse(const std::string& text,
                                     Business_Processing::CProcessingTime& time) const
{
    Tools_DateTime::CDateTimeSpan span;
    bool read = m_spanAdaptor.F_parse(text, span) || m_spanAdaptor.F_parseElapsed(text, span);
    if (!read && F_hasUtcOrigin())
    {
        Tools_DateTime::CDateTime date;
        if (m_dateAdaptor.F_parse(text, date))
        {
            // With an origin of 10:00 and a text read as 11:00 on the same day, the span is one
            // hour. An invalid difference leaves read false, so the caller's time is not touched.
            span = date.F_difference(m_timeReference->F_getOrigin());
            read = span.F_isValid();
        }
    }
    if (!read)
        return false;
    time.P_assignToProcessingTime(span);
    return true;
}

std::string CProcessingTimeAdaptor::F_normalizeElapsedText(const std::string& text) const
{
    Tools_DateTime::CDateTimeSpan span;
    if (!m_spanAdaptor.F_parse(text, span) && !m_spanAdaptor.F_parseElapsed(text, span))
        return text;
    std::string normalized;
    m_spanAdaptor.F_format(span, normalized, m_spanAdaptor.F_getDecimals());
    return normalized;
}

E_processingTimeMode CProcessingTimeAdaptor::F_modeFromText(const std::string& text)
{
    std::string lower = text;
    // Changes A to Z only, whatever the locale, so "UTC" and "Utc" both give E_utc.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower == "utc" ? E_utc : E_elapsedTime;
}

} // namespace Business_Project
