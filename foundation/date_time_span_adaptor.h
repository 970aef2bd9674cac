#pragma once

#include "foundation/business_object.h"
#include "foundation/date_time_span.h"
#include "foundation/physical_value_adaptor.h"

#include <cstdint>
#include <string>

namespace Business_UserInterface_Text
{

// Writes a span as days and clock time or as an elapsed time in a unit, and reads the clock form back.
class CDateTimeSpanAdaptor : public Business::CBusinessObject
{
  public:
    enum E_mode : int32_t
    {
        E_dayHourMinuteSecond = 0,
        E_elapsedTime = 1
    };

    // The seconds adaptor starts with the units "ms", "s", "min" and "h", "s" current.
    CDateTimeSpanAdaptor();
    CDateTimeSpanAdaptor(const CDateTimeSpanAdaptor&) = default;
    CDateTimeSpanAdaptor& operator=(const CDateTimeSpanAdaptor&) = default;
    ~CDateTimeSpanAdaptor() override = default;

    // "invalid span" for an invalid span; in elapsed-time mode the seconds in the current unit with
    // the given decimals and the unit symbol; otherwise "[-][d ]hh:mm:ss" and the fraction with the
    // smaller of the decimals and 7. Always true.
    bool F_format(const Tools_DateTime::CDateTimeSpan& span, std::string& text, int32_t decimals) const;
    // Reads "[+|-][days ]hh:mm:ss[.fraction]"; only blanks and tabs may follow. False, and the span
    // untouched, otherwise.
    bool F_parse(const std::string& text, Tools_DateTime::CDateTimeSpan& span) const;
    // Reads the elapsed form (a number with or without a unit symbol) through the seconds adaptor: the
    // seconds x 10^7 truncated to ticks. False, and the span untouched, when the text is not read or
    // the ticks do not fit.
    bool F_parseElapsed(const std::string& text, Tools_DateTime::CDateTimeSpan& span) const;
    // A bare number gets the current unit's symbol; any other text comes back unchanged.
    std::string F_completeWithUnit(const std::string& text) const;

    // The mode of a keyword, without regard to case; 0 for any other text.
    static int32_t F_modeFromText(const std::string& text);
    // "elapsedTime" for mode 1, "dayHourMinuteSecond" otherwise.
    static std::string F_modeToText(int32_t mode);

    int32_t F_getMode() const { return m_mode; }
    void P_setMode(int32_t mode) { m_mode = mode; }
    int32_t F_getDecimals() const { return m_decimals; }
    void P_setDecimals(int32_t decimals) { m_decimals = decimals; }
    // Separators are one character each (UTF-8); an empty text is ignored.
    const std::string& F_getTimeSeparator() const { return m_timeSeparator; }
    void P_setTimeSeparator(const std::string& separator)
    {
        CNumericValueAdaptor::P_setCharacter(m_timeSeparator, separator);
    }
    const std::string& F_getDecimalSeparator() const { return m_decimalSeparator; }
    // Also the decimal separator of the seconds adaptor.
    void P_setDecimalSeparator(const std::string& separator);
    CPhysicalValueAdaptor& F_getSecondsAdaptor() { return m_secondsAdaptor; }
    const CPhysicalValueAdaptor& F_getSecondsAdaptor() const { return m_secondsAdaptor; }

  private:
    int32_t m_mode = E_dayHourMinuteSecond;
    int32_t m_decimals = 3;
    std::string m_timeSeparator = ":";
    std::string m_decimalSeparator = ".";
    CPhysicalValueAdaptor m_secondsAdaptor;
};

} // namespace Business_UserInterface_Text
