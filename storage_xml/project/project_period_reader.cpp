/*
 * Turns the "from" and "to" attributes of the context's current element into a checked validity
 * period. Each end starts as the undefined time, is read into an input that keeps its text, is
 * traced, and is then cut down to what the period stores. The trace must come before that cut,
 * because the cut drops the text. The period is filled before the rules run, so a failed check
 * still leaves both ends in it.
 */
#include "storage_xml/project/project_period_reader.h"

#include "business/rules/rule_violation.h"
#include "parameters/pelkor_ins_rules.h"
#include "storage_xml/dom/dom_helpers.h"
#include "storage_xml/project/project_field_readers.h"

#include <string>

namespace Storage_Xml
{

namespace
{

// One end as the period keeps it: no text, and a defined time only for a time that was read.
TProcessingTimeInput F_periodEnd(const TProcessingTimeInput& read, bool present)
{
    if (!present)
        return F_newProcessingTimeInput();
    // Handed on as read: rebuilding it from its value would lose the not-valid state.
    if (!read.F_isValid())
        return read;
    return TProcessingTimeInput(read.F_getValue());
}

} // namespace

TProcessingTimeInput F_newProcessingTimeInput()
{
    return TProcessingTimeInput(
        Business_Processing::CProcessingTime(Business_Processing::CProcessingTime::E_undefined));
}

bool F_readProcessingTimeAttribute(const Platform::CXmlElement& node, const std::string& name,
                                   const Business_Project::CProcessingTimeAdaptor& adaptor,
                                   const std::string& fileDecimalSeparator, TProcessingTimeInput& value)
{
    std::string text;
    if (!F_getAttribute(node, name, text))
        return false;
    Business_Processing::CProcessingTime time = value.F_getValue();
    const bool read = adaptor.F_parse(text, time);
    // The separator is changed only in the stored copy; the parse above worked on the text as the
    // file has it.
    const std::string stored =
        F_withFileSeparator(text, adaptor.F_getSpanAdaptor().F_getDecimalSeparator(), fileDecimalSeparator);
    if (read)
        value = TProcessingTimeInput(stored, time);
    else
        value = TProcessingTimeInput(stored);
    return true;
}

// A set, defined time of 50 ticks with the text "a" gives ="a" ( = "50" ). A set text that is not
// valid gives only ="a", and an end that was never set and is undefined adds nothing.
void P_traceTimeInput(const TProcessingTimeInput& value)
{
    CProjectTraceStream& trace = CCormalInsProjectFile::F_getTrace();
    if (value.F_isSet())
        trace << "=\"" + value.F_getText() + "\"";
    if (!value.F_isValid())
        return;
    if (value.F_isSet())
        trace << " ( ";
    if (!value.F_getValue().F_isUndefined())
        trace << " = \"" + std::to_string(value.F_getValue().F_getElapsedTime().F_getTicks()) + "\"";
    if (value.F_isSet())
        trace << " )";
}

bool F_readPeriod(CCormalInsProjectFile& context, Business_Processing::CUserProcessingPeriod& period)
{
    const Platform::CXmlElement& node = context.F_getCurrentNode();
    const Business_Project::CProcessingTimeAdaptor& adaptor =
        context.F_getAdaptorLibrary().F_getProcessingTimeAdaptor();

    TProcessingTimeInput from = F_newProcessingTimeInput();
    const bool fromPresent =
        F_readProcessingTimeAttribute(node, "from", adaptor, context.F_getFileDecimalSeparator(), from);
    P_traceTimeInput(from);
    TProcessingTimeInput to = F_newProcessingTimeInput();
    const bool toPresent =
        F_readProcessingTimeAttribute(node, "to", adaptor, context.F_getFileDecimalSeparator(), to);
    P_traceTimeInput(to);

    period.P_setFrom(F_periodEnd(from, fromPresent));
    period.P_setTo(F_periodEnd(to, toPresent));

    Business::TRuleViolationList violations;
    const bool passed = PelkorIns::F_checkUserPeriod(period, violations);
    // Sent whatever the result is, so a violation that does not fail the check is reported too.
    for (const Business::CRuleViolation& violation : violations)
        context.F_getNotifier().P_onMessage(2, violation.F_getMessage());
    return passed;
}

} // namespace Storage_Xml
