/*
 * Turns the text fields of NMEA sentences into typed values for the sentence classes: times,
 * dates, status letters, real numbers and angles. The functions hold no state and report failure
 * by returning false, so a caller can combine the results of several fields. The date readers
 * differ in how strictly they check their parts: F_parseDateFields tests lengths and then hands
 * over to F_parseAssembledDate, while F_parseDateAndTimeOfDay goes through F_parseTimeOfDay and
 * 16-bit numbers. An output may have been written even when the answer is false, so it counts only
 * after true.
 */
#include "importers/sentrel/nmea_fields.h"

#include "foundation/date_time_adaptor.h"
#include "foundation/text_conversion.h"

#include <initializer_list>

namespace Communication_Protocol_Nmea
{
namespace
{

constexpr double c_degreesPerRadian = 180.0 / 3.141592653589793;

// A plain range test does not depend on the locale and takes negative char values, for which
// std::isdigit is undefined.
bool F_isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

bool F_parseTimeOfDay(const std::string& text, Tools_DateTime::CTime& time)
{
    if (text.size() < 6)
        return false;
    // Checking all characters first makes the digit arithmetic below valid. A seventh digit
    // without a point is refused, and so is a second point: "1234567" and "123456.7.8" both fail.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (i == 6 ? text[i] != '.' : !F_isDigit(text[i]))
            return false;
    const int hours = (text[0] - '0') * 10 + (text[1] - '0');
    const int minutes = (text[2] - '0') * 10 + (text[3] - '0');
    // "56." is 56 seconds as well.
    std::string secondsText = text.substr(4);
    if (secondsText.back() == '.')
        secondsText.pop_back();
    double seconds = 0.0;
    if (!Tools::F_textToDouble(secondsText, seconds))
        return false;
    // "123456.5" gives 12 * 3600 + 34 * 60 + 56.5 = 45296.5 seconds. Before this line a refusal
    // leaves time as it was.
    time.P_setSecondsOfDay(hours * 3600.0 + minutes * 60.0 + seconds);
    return time.F_isValid();
}

namespace
{

// A letter of the table, its index; an empty text is the table's first.
bool F_parseOptionalLetter(const std::string& text, std::initializer_list<const char*> letters,
                           int32_t& value)
{
    // The position in the list is the stored value: "M" in the mode list passes "A", "D" and "E"
    // and gives 3. Reordering a caller's list or inserting a letter therefore changes the codes
    // handed out. Without a match, value stays untouched.
    int32_t index = 0;
    for (const char* letter : letters)
    {
        if (text == letter || (index == 0 && text.empty()))
        {
            value = index;
            return true;
        }
        ++index;
    }
    return false;
}

} // namespace

// An empty status is refused here, unlike an empty mode or navigational status, which read as 0.
bool F_parseRmcStatus(const std::string& text, int32_t& status)
{
    if (text == "A")
        status = 0;
    else if (text == "V")
        status = 1;
    else
        return false;
    return true;
}

bool F_parseRmcMode(const std::string& text, int32_t& mode)
{
    return F_parseOptionalLetter(text, {"A", "D", "E", "M", "S", "N"}, mode);
}

bool F_parseRmcNavigationalStatus(const std::string& text, int32_t& status)
{
    return F_parseOptionalLetter(text, {"V", "S", "C", "U"}, status);
}

bool F_parseStatusLetter(const std::string& text, int32_t& status)
{
    if (text == "T")
        status = 0;
    else if (text == "E")
        status = 1;
    else if (text == "I")
        status = 2;
    else
        return false;
    return true;
}

bool F_readReal(const std::string& text, double& value)
{
    // A number that reads but lies outside the measurement range has already been stored in value
    // when this answers false. The float overload below writes only on success.
    return Tools::F_textToDouble(text, value) && Tools::F_isMeasurement(value);
}

bool F_readReal(const std::string& text, float& value)
{
    double number = 0.0;
    if (!F_readReal(text, number))
        return false;
    value = static_cast<float>(number);
    return true;
}

bool F_readRadians(const std::string& text, double& degrees)
{
    double radians = 0.0;
    // The range is tested again after the conversion, because the factor of about 57.3 can carry
    // an accepted number of radians out of it. "1.5707963" gives about 90 degrees.
    if (!F_readReal(text, radians) || !Tools::F_isMeasurement(radians * c_degreesPerRadian))
        return false;
    degrees = radians * c_degreesPerRadian;
    return true;
}

bool F_readRadians(const std::string& text, float& degrees)
{
    double value = 0.0;
    if (!F_readRadians(text, value))
        return false;
    degrees = static_cast<float>(value);
    return true;
}

bool F_parseAssembledDate(const std::string& time, const std::string& day, const std::string& month,
                          const std::string& year, Tools_DateTime::CDateTime& date)
{
    // The substr calls below rely on this length: substr(4) throws std::out_of_range on a text
    // shorter than 4. Nothing else is checked here; the adaptor judges the assembled text.
    if (time.size() < 6)
        return false;
    // Time "123456.78" with "05", "06" and "21" becomes "05/06/21 12:34:56.78".
    const std::string text = day + "/" + month + "/" + year + " " + time.substr(0, 2) + ":" +
                             time.substr(2, 2) + ":" + time.substr(4);
    Tools_DateTime::CDateTime parsed;
    if (!Business_UserInterface_Text::CDateTimeAdaptor().F_parse(text, parsed))
        return false;
    date = parsed;
    return true;
}

bool F_parseDateFields(const std::string& time, const std::string& day, const std::string& month,
                       const std::string& year, Tools_DateTime::CDateTime& date)
{
    // The year must have 4 characters, so the two-digit year that F_parseAssembledDate would take
    // is refused here. The RMC decoder, whose date is ddmmyy, calls that function directly.
    if (time.size() < 6 || day.empty() || day.size() > 2 || month.empty() || month.size() > 2 ||
        year.size() != 4)
        return false;
    return F_parseAssembledDate(time, day, month, year, date);
}

bool F_parseDateAndTimeOfDay(const std::string& time, const std::string& day, const std::string& month,
                             const std::string& year, Tools_DateTime::CDateTime& date)
{
    Tools_DateTime::CTime timeOfDay;
    uint16_t dayValue = 0;
    uint16_t monthValue = 0;
    uint16_t yearValue = 0;
    const bool timeRead = F_parseTimeOfDay(time, timeOfDay);
    // The single & evaluates all three conversions even after one has failed; && would stop at the
    // first.
    const bool wordsRead = Tools::F_textToUShort(day, dayValue) & Tools::F_textToUShort(month, monthValue) &
                           Tools::F_textToUShort(year, yearValue);
    if (!timeRead || !wordsRead)
        return false;
    // From here on date is overwritten, even when the parts form no valid date and the answer is
    // false.
    date.P_setDateAndSeconds(yearValue, monthValue, dayValue, timeOfDay.F_getSecondsOfDay());
    return date.F_isValid();
}

bool F_decodePtsag(const CNmeaSentence& base, CNmeaSentencePTSAG& sentence)
{
    if (!base.F_isValid())
        return false;
    // The sentence class decodes from text: the base sentence written back reads as it was parsed.
    CNmeaSentence copy(base);
    std::string text;
    copy.F_format(text);
    return sentence.F_parse(text, false);
}

} // namespace Communication_Protocol_Nmea
