#pragma once

#include "foundation/business_object.h"
#include "foundation/date_time.h"
#include "foundation/numeric_value_adaptor.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Business_UserInterface_Text
{

// Writes a date and time (UTC calendar fields) as text in one of nine forms and reads the calendar
// forms back.
class CDateTimeAdaptor : public Business::CBusinessObject
{
  public:
    enum E_mode : int32_t
    {
        E_dayMonthYear = 0,
        E_monthDayYear = 1,
        E_yearMonthDay = 2,
        E_unixTime = 3,
        E_pd6Rdi = 4,      // yymmddhhmmss and hundredths, run together
        E_daySeconds = 5,  // seconds since the start of the day
        E_weekSeconds = 6, // seconds since Sunday 00:00
        E_nmeaTime = 7,    // hhmmss and the fraction with '.'
        E_noDate = 8       // the time of day only
    };

    // A time of day read from a text.
    struct _S_clockTime
    {
        uint32_t m_hours = 0;
        uint32_t m_minutes = 0;
        uint32_t m_seconds = 0;
        uint32_t m_ticks = 0; // fraction of the second, 0..9,999,999
    };

    CDateTimeAdaptor();
    CDateTimeAdaptor(const CDateTimeAdaptor&) = default;
    CDateTimeAdaptor& operator=(const CDateTimeAdaptor&) = default;
    ~CDateTimeAdaptor() override = default;

    // Year-month-day, "-" between the date parts, "T" before the time, ":" between the time parts,
    // the time shown, the smaller of the decimals and 7.
    void P_initIso(int32_t decimals);

    // Writes the date ("invalid date" for an invalid one); dateOnly leaves out the time of day and its
    // fraction. Always true.
    bool F_format(const Tools_DateTime::CDateTime& date, std::string& text, int32_t decimals,
                  bool dateOnly = false) const;
    // Reads the calendar forms (day, month and year in the mode's order, then the time when shown).
    // False, and the date untouched, when the text is not a date of that form.
    bool F_parse(const std::string& text, Tools_DateTime::CDateTime& date) const;

    // The mode of a keyword, without regard to case; 0 for any other text.
    static int32_t F_modeFromText(const std::string& text);
    // The keyword of a mode; "dayMonthYear" for a mode outside the table.
    static std::string F_modeToText(int32_t mode);

    int32_t F_getMode() const { return m_mode; }
    void P_setMode(int32_t mode) { m_mode = mode; }
    bool F_isTimeShown() const { return m_showTime; }
    void P_setTimeShown(bool showTime) { m_showTime = showTime; }
    int32_t F_getDecimals() const { return m_decimals; }
    void P_setDecimals(int32_t decimals) { m_decimals = decimals; }
    bool F_isTwoDigitYear() const { return m_twoDigitYear; }
    void P_setTwoDigitYear(bool twoDigitYear) { m_twoDigitYear = twoDigitYear; }
    // Separators are one character each (UTF-8); an empty text is ignored.
    const std::string& F_getDateSeparator() const { return m_dateSeparator; }
    void P_setDateSeparator(const std::string& separator)
    {
        CNumericValueAdaptor::P_setCharacter(m_dateSeparator, separator);
    }
    const std::string& F_getTimeSeparator() const { return m_timeSeparator; }
    void P_setTimeSeparator(const std::string& separator)
    {
        CNumericValueAdaptor::P_setCharacter(m_timeSeparator, separator);
    }
    const std::string& F_getDecimalSeparator() const { return m_decimalSeparator; }
    void P_setDecimalSeparator(const std::string& separator)
    {
        CNumericValueAdaptor::P_setCharacter(m_decimalSeparator, separator);
    }
    const std::string& F_getDateTimeSeparator() const { return m_dateTimeSeparator; }
    void P_setDateTimeSeparator(const std::string& separator)
    {
        CNumericValueAdaptor::P_setCharacter(m_dateTimeSeparator, separator);
    }

    // Shared with the span adaptor.
    // The digits of a fraction of a second (ticks 0..9,999,999) rounded half up to the given number of
    // decimals (0..7); true when it rounds up to a whole second (the digits are then zeros).
    static bool F_formatTickFraction(uint32_t ticks, int32_t decimals, std::string& digits);
    // Reads hours, a separator ("-", ":", "H", "h" or timeSeparator), minutes, a separator ("-", ":",
    // "M", "m" or timeSeparator), seconds and an optional fraction after ".", "," or decimalSeparator
    // (its first 7 digits are ticks, further digits are read and ignored). Hours below 24, minutes and
    // seconds below 60. The position moves past what was read.
    static bool F_parseClockTime(const std::string& text, std::size_t& position,
                                 const std::string& timeSeparator, const std::string& decimalSeparator,
                                 _S_clockTime& clock);
    // Reads a run of decimal digits (an empty run is 0, and minDigits fails it); values beyond
    // 10^12 saturate there so that a long run cannot overflow.
    static bool F_readDigits(const std::string& text, std::size_t& position, uint64_t& value,
                             std::size_t minDigits = 1);

  private:
    int32_t m_mode = E_dayMonthYear;
    bool m_showTime = true;
    int32_t m_decimals = 3;
    std::string m_dateSeparator = "/";
    std::string m_timeSeparator = ":";
    std::string m_decimalSeparator = ".";
    bool m_twoDigitYear = false;
    std::string m_dateTimeSeparator = " ";
};

} // namespace Business_UserInterface_Text
