#pragma once

#include "exporters/common/packet_selection.h"
#include "foundation/date_time.h"
#include "foundation/date_time_span.h"

#include <functional>
#include <string>
#include <vector>

namespace Application_Exporters
{

// How an option that takes a value was found in a list of arguments.
enum class E_optionResult
{
    absent,       // not in the list
    taken,        // found with its value; both were removed
    missingValue, // found as the last argument (left in the list)
};

// Removes the first argument equal to name (case included); true when there was one.
bool F_takeFlag(std::vector<std::string>& arguments, const std::string& name);
// Takes the first argument equal to name and the argument after it.
E_optionResult F_takeValue(std::vector<std::string>& arguments, const std::string& name, std::string& value);
// The index of the first argument equal to name, or -1.
int F_findArgument(const std::vector<std::string>& arguments, const std::string& name);

// A number of seconds as a span of 100-ns ticks, truncated toward zero; false for a text that is no
// number (Tools::F_textToDouble) or a value whose tick count does not fit 64 bits.
bool F_parseSeconds(const std::string& text, Tools_DateTime::CDateTimeSpan& span);
// A UTC date and time written as 2021-01-15T09:30:15.500; false for any other text or an invalid
// date.
bool F_parseUtcOrigin(const std::string& text, Tools_DateTime::CDateTime& date);
// The ISO text of a date with 3 decimals of seconds (2021-01-15T09:30:15.500).
std::string F_formatIsoDate(const Tools_DateTime::CDateTime& date);

// Takes the packet selection options /from, /to, /dec, /toffset and /utcOrigin, in that order.
// syntaxError reports a bad option with the reason that names it and answers false. A bad decimation
// is reported, left in the list (so that the count of paths fails too) and sets failed; any other bad
// option, and a /from after /to, answers false at once.
bool F_takeSelectionOptions(std::vector<std::string>& arguments, _S_selectionParameters& selection,
                            Tools_DateTime::CDateTime& utcOrigin, bool& failed,
                            const std::function<bool(const std::string& reason)>& syntaxError);

// Compares two words without regard to case (ASCII).
bool F_equalsNoCase(const std::string& first, const std::string& second);

} // namespace Application_Exporters
