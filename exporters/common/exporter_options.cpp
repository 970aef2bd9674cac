/*
 * Takes options out of a list of command line arguments and turns their texts into spans, dates
 * and counts. An option that is accepted is erased together with its value, so the list that
 * remains holds what no call claimed. F_takeSelectionOptions drives the rest: F_takeValue finds
 * and removes an option, F_parseSeconds or F_parseUtcOrigin converts the text, and a failure goes
 * to the caller's syntaxError. Both parsers write their result only on success, so a refused text
 * leaves the earlier setting untouched.
 */
#include "exporters/common/exporter_options.h"

#include "console/console_app.h"

#include "foundation/date_time_adaptor.h"
#include "foundation/text_conversion.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Application_Exporters
{

int F_findArgument(const std::vector<std::string>& arguments, const std::string& name)
{
    const auto found = std::find(arguments.begin(), arguments.end(), name);
    return found == arguments.end() ? -1 : static_cast<int>(found - arguments.begin());
}

bool F_takeFlag(std::vector<std::string>& arguments, const std::string& name)
{
    const int index = F_findArgument(arguments, name);
    if (index < 0)
        return false;
    // Only the first match goes; a flag given twice leaves its second copy in the list.
    arguments.erase(arguments.begin() + index);
    return true;
}

E_optionResult F_takeValue(std::vector<std::string>& arguments, const std::string& name, std::string& value)
{
    const int index = F_findArgument(arguments, name);
    if (index < 0)
        return E_optionResult::absent;
    // With four arguments and the name at index 3, 3 + 1 >= 4 means that no value follows.
    if (static_cast<std::size_t>(index) + 1 >= arguments.size())
        return E_optionResult::missingValue;
    // The next argument is taken whatever it looks like, so a negative number such as "-5" reaches
    // the parser. It must be copied before the erase below removes it.
    value = arguments[static_cast<std::size_t>(index) + 1];
    arguments.erase(arguments.begin() + index, arguments.begin() + index + 2);
    return E_optionResult::taken;
}

bool F_takeSelectionOptions(std::vector<std::string>& arguments, _S_selectionParameters& selection,
                            Tools_DateTime::CDateTime& utcOrigin, bool& failed,
                            const std::function<bool(const std::string& reason)>& syntaxError)
{
    using Application::CConsoleApp;
    std::string value;
    for (const char* option : {"/from", "/to"})
    {
        const E_optionResult found = F_takeValue(arguments, option, value);
        if (found == E_optionResult::missingValue)
            return syntaxError(CConsoleApp::F_optionValueError(option, "a time in seconds", nullptr));
        // The second character tells the two options apart: 'f' is "/from", otherwise it is "/to".
        if (found == E_optionResult::taken &&
            !F_parseSeconds(value, option[1] == 'f' ? selection.from : selection.to))
            return syntaxError(CConsoleApp::F_optionValueError(option, "a time in seconds", &value));
    }
    // A window that ends before it begins holds nothing to export.
    if (selection.from.F_isValid() && selection.to.F_isValid() &&
        selection.from.F_getTicks() > selection.to.F_getTicks())
        return syntaxError("/from is after /to: the window holds no time");

    // The decimation does not go through F_takeValue, which erases the value before anyone has
    // judged it. Here the pair is erased only after the count has converted and is not 0.
    const int decimation = F_findArgument(arguments, "/dec");
    if (decimation >= 0)
    {
        const std::size_t index = static_cast<std::size_t>(decimation);
        if (index + 1 >= arguments.size())
            return syntaxError(CConsoleApp::F_optionValueError("/dec", "a count from 1", nullptr));
        std::uint32_t count = 0;
        if (Tools::F_textToUInt(arguments[index + 1], count) && count != 0)
        {
            selection.decimation = count;
            arguments.erase(arguments.begin() + decimation, arguments.begin() + decimation + 2);
        }
        else
            failed = !syntaxError(
                CConsoleApp::F_optionValueError("/dec", "a count from 1", &arguments[index + 1]));
    }

    // When the value is missing, F_takeValue leaves value alone and it may still hold the text of
    // an earlier option. The report therefore gets a pointer to it only when the option was taken;
    // /utcOrigin below does the same.
    const E_optionResult offset = F_takeValue(arguments, "/toffset", value);
    if (offset == E_optionResult::missingValue ||
        (offset == E_optionResult::taken && !F_parseSeconds(value, selection.timeOffset)))
        return syntaxError(CConsoleApp::F_optionValueError(
            "/toffset", "an offset in seconds", offset == E_optionResult::taken ? &value : nullptr));
    const E_optionResult origin = F_takeValue(arguments, "/utcOrigin", value);
    if (origin == E_optionResult::missingValue ||
        (origin == E_optionResult::taken && !F_parseUtcOrigin(value, utcOrigin)))
        return syntaxError(
            CConsoleApp::F_optionValueError("/utcOrigin", "a UTC date and time yyyy-mm-ddThh:mm:ss.sss",
                                            origin == E_optionResult::taken ? &value : nullptr));
    // This is also reached after a bad /dec, so a caller has to look at failed as well as at the
    // answer.
    return true;
}

bool F_parseSeconds(const std::string& text, Tools_DateTime::CDateTimeSpan& span)
{
    double seconds = 0;
    if (!Tools::F_textToDouble(text, seconds))
        return false;
    // "1.5" gives 15000000 ticks; "-0.00000019" is -1.9 ticks and becomes -1, not -2.
    const double ticks = std::trunc(seconds * static_cast<double>(Tools_DateTime::c_ticksPerSecond));
    // 2^63 is exact as a double; anything at or beyond it does not convert.
    if (!std::isfinite(ticks) || std::fabs(ticks) >= 9223372036854775808.0)
        return false;
    // Converting a double outside the range of the integer is undefined in C++, so the test above
    // must come first.
    span.P_setTicks(static_cast<std::int64_t>(ticks));
    return true;
}

bool F_parseUtcOrigin(const std::string& text, Tools_DateTime::CDateTime& date)
{
    Business_UserInterface_Text::CDateTimeAdaptor adaptor;
    adaptor.P_initIso(3);
    Tools_DateTime::CDateTime parsed;
    // A text can be read and still give a date that is not valid, so both are tested before date
    // is written.
    if (!adaptor.F_parse(text, parsed) || !parsed.F_isValid())
        return false;
    date = parsed;
    return true;
}

std::string F_formatIsoDate(const Tools_DateTime::CDateTime& date)
{
    Business_UserInterface_Text::CDateTimeAdaptor adaptor;
    adaptor.P_initIso(3);
    std::string text;
    adaptor.F_format(date, text, 3);
    return text;
}

bool F_equalsNoCase(const std::string& first, const std::string& second)
{
    // This form of std::equal reads as many characters of second as first has, so the sizes must
    // be compared first. The lambda takes unsigned char because std::tolower is undefined for
    // negative values other than EOF.
    return first.size() == second.size() &&
           std::equal(first.begin(), first.end(), second.begin(),
                      [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
}

} // namespace Application_Exporters
