/*
 * Reads single values of a project file from the context's current XML node into holders that
 * carry a value and a presence flag, and writes most of them to the project trace. The attribute
 * readers fetch the text first, settle absence, then convert, so a refusal leaves m_present false
 * and a message in the context. Since absence also clears m_present, the result is what tells a
 * refusal from an optional attribute left out. Child elements are read by moving the current node,
 * running a callback and moving back, so readers nest and depend on the node set at that moment.
 */
#include "storage_xml/project/project_field_readers.h"

#include "foundation/date_time_adaptor.h"
#include "parameters/engine_keywords.h"
#include "storage_xml/dom/dom_helpers.h"
#include "storage_xml/dom/element_readers.h"
#include "storage_xml/dom/storage_xml_exception.h"
#include "storage_xml/job/pelkor_ins_parameters_keywords.h"

#include <charconv>
#include <vector>

namespace Storage_Xml
{

namespace ProjectKeywords
{
namespace
{

using Business::_S_codeKeyword;

// Four spellings share code 0 and four share code 1, so the spelling in the file is not kept. The
// trace writes the keyword of whichever row F_findCode returns for the code.
const _S_codeKeyword heave[] = {{0, "off", nullptr}, {0, "false", nullptr}, {0, "0", nullptr},
                                {0, "no", nullptr},  {1, "on", nullptr},    {1, "true", nullptr},
                                {1, "1", nullptr},   {1, "yes", nullptr},   {2, "both", nullptr}};
const _S_codeKeyword navigationMode[] = {{5, "Travel lock", nullptr},        {0, "None", nullptr},
                                         {1, "Traveling", nullptr},          {2, "Firing", nullptr},
                                         {3, "Firing on the move", nullptr}, {4, "Aero", nullptr}};
// The codes have gaps (no 6 or 8), so they can't be used as indexes into the table.
const _S_codeKeyword zuptMode[] = {
    {-1, "live", nullptr},     {0, "none", nullptr},          {1, "10-m/s", nullptr},
    {2, "0.1-m/s", nullptr},   {3, "0.01-m/s-auto", nullptr}, {4, "no-rotation", nullptr},
    {5, "car-model", nullptr}, {7, "position", nullptr},      {9, "tr-zupt", nullptr}};
const _S_codeKeyword zuptSetting[] = {{-2, "default", nullptr}, {1, "on", nullptr}, {0, "off", nullptr}};
const _S_codeKeyword waterType[] = {{0, "salty", nullptr}, {1, "fresh", nullptr}};
} // namespace

// A const at namespace scope is local to its source file by default; the extern declarations in
// the header are what make these five visible elsewhere.
const Business::TCodeKeywords s_heave(heave);
const Business::TCodeKeywords s_navigationMode(navigationMode);
const Business::TCodeKeywords s_zuptMode(zuptMode);
const Business::TCodeKeywords s_zuptSetting(zuptSetting);
const Business::TCodeKeywords s_waterType(waterType);

} // namespace ProjectKeywords

namespace
{

// The trace fragment holds the equals sign and the quotes but not the attribute's name, which
// these readers don't write.
constexpr const char* c_open = "=\"";
constexpr const char* c_close = "\"";

void P_trace(const std::string& text)
{
    CCormalInsProjectFile::F_getTrace() << text;
}

void P_traceQuoted(const std::string& text)
{
    P_trace(c_open + text + c_close);
}

// A real as a stream writes it by default: six significant digits.
std::string F_streamText(double value)
{
    // std::to_chars ignores the locale, so the trace has a point as decimal separator on any
    // machine. It adds no terminating zero, hence the string is built up to result.ptr. Six digits
    // with sign and exponent fit easily in 64 characters: 1234567.0 gives 1.23457e+06.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

// Builds the exception only for its message and throws nothing. The constant false lets a reader
// note the refusal and leave in one return statement. The message is made from the current node,
// so call it before that node changes.
bool F_missing(CCormalInsProjectFile& context, const char* name)
{
    context.P_noteRefusal(F_createAttributeAccessException(context.F_getCurrentNode(), name)->F_getMessage());
    return false;
}

bool F_bad(CCormalInsProjectFile& context, const char* name, const std::string& text)
{
    context.P_noteRefusal(
        F_createBadAttributeValueException(context.F_getCurrentNode(), &text, name)->F_getMessage());
    return false;
}

// Whether the attribute is to be read; false with absent set for an absent one.
bool F_isPresent(CCormalInsProjectFile& context, const char* name, std::string& text)
{
    return F_getAttribute(context.F_getCurrentNode(), name, text);
}

// The adapted value of a text: read by the adaptor when there is one, kept as typed otherwise.
void P_adapt(CCormalInsProjectFile& context, const std::string& text, TAdaptedValue& value,
             const Business_UserInterface_Text::CNumericValueAdaptor* adaptor)
{
    // Set whether or not the text parses. Only the pointer is stored, so the adaptor has to
    // outlive any use of it through the holder.
    value.m_adaptor = adaptor;
    double number = 0.0;
    if (adaptor == nullptr)
    {
        value.m_value = Business_UserInterface_Text::CNumericalInput<double>(text);
        return;
    }
    // The kept text takes the file's separator, but parsing below uses the original text, which is
    // in the adaptor's own format. With "," for the adaptor and "." for the file, "1,5" parses as
    // 1.5 and is kept as "1.5".
    const std::string stored =
        F_withFileSeparator(text, adaptor->F_getDecimalSeparator(), context.F_getFileDecimalSeparator());
    if (adaptor->F_parse(text, number))
        value.m_value = Business_UserInterface_Text::CNumericalInput<double>(stored, number);
    else
        value.m_value = Business_UserInterface_Text::CNumericalInput<double>(stored);
}

} // namespace

std::string F_withFileSeparator(std::string text, const std::string& adaptorSeparator,
                                const std::string& fileSeparator)
{
    // An empty separator would be found at every position and the loop below would not end, so it
    // returns here.
    if (adaptorSeparator.empty() || adaptorSeparator == fileSeparator)
        return text;
    // The search resumes after the inserted separator, so a file separator that contains the
    // adaptor's one is not replaced again. Each occurrence is changed, not just the first: "1,2,3"
    // becomes "1.2.3".
    for (std::size_t at = text.find(adaptorSeparator); at != std::string::npos;
         at = text.find(adaptorSeparator, at + fileSeparator.size()))
        text.replace(at, adaptorSeparator.size(), fileSeparator);
    return text;
}

// Writes up to two fragments: the text when set, then the number when valid, in parentheses if a
// text came before it. Text "2.50" with value 2.5 gives ="2.50" ( ="2.5" ). A text that did not
// parse shows alone, a number without text shows without parentheses, and a holder with neither
// writes nothing.
void P_traceInput(const TAdaptedValue& value)
{
    const bool set = value.m_value.F_isSet();
    if (set)
        P_traceQuoted(value.m_value.F_getText());
    if (!value.m_value.F_isValid())
        return;
    if (set)
        P_trace(" ( ");
    P_traceQuoted(F_streamText(value.m_value.F_getValue()));
    if (set)
        P_trace(" )");
}

bool F_readFlagField(CCormalInsProjectFile& context, const char* name, TFlagValue& value, E_presence presence)
{
    std::string text;
    value.m_present = F_isPresent(context, name, text);
    if (!value.m_present)
    {
        if (presence == E_presence::E_mandatory)
            return F_missing(context, name);
        // The holder keeps the value it came with, so the caller's default is what gets traced.
        P_traceQuoted(value.m_value ? "true" : "false");
        return true;
    }
    if (!F_textToBool(text, value.m_value))
    {
        value.m_present = false;
        return F_bad(context, name, text);
    }
    P_traceQuoted(value.m_value ? "true" : "false");
    return true;
}

bool F_readTextField(CCormalInsProjectFile& context, const char* name, TTextValue& value, E_presence presence,
                     bool traceAbsent)
{
    std::string text;
    value.m_present = F_isPresent(context, name, text);
    if (!value.m_present)
    {
        if (presence == E_presence::E_mandatory)
            return F_missing(context, name);
        if (traceAbsent)
            P_traceQuoted(value.m_value);
        return true;
    }
    value.m_value = text;
    P_traceQuoted(text);
    return true;
}

bool F_readKeywordField(CCormalInsProjectFile& context, const char* name, TKeywordValue& value,
                        Business::TCodeKeywords table, E_presence presence)
{
    std::string text;
    value.m_present = F_isPresent(context, name, text);
    // The last argument lets numbers outside the table through; F_readKeywordText passes false to
    // keep to the table.
    if (value.m_present && !F_textToEnum(text, value.m_value, table, true))
    {
        value.m_present = false;
        return F_bad(context, name, text);
    }
    if (!value.m_present && presence == E_presence::E_mandatory)
        return F_missing(context, name);
    const Business::_S_codeKeyword* row = Business::F_findCode(table, value.m_value);
    P_traceQuoted(row != nullptr && row->m_keyword != nullptr ? row->m_keyword : "???");
    P_trace("(" + std::to_string(value.m_value) + ")");
    return true;
}

bool F_readAdaptedField(CCormalInsProjectFile& context, const char* name, TAdaptedValue& value,
                        const Business_UserInterface_Text::CNumericValueAdaptor* adaptor, E_presence presence)
{
    std::string text;
    value.m_present = F_isPresent(context, name, text);
    if (!value.m_present)
    {
        if (presence == E_presence::E_mandatory)
            return F_missing(context, name);
        P_traceInput(value);
        return true;
    }
    // The outcome of parsing is not returned; callers find it in the validity of m_value.
    P_adapt(context, text, value, adaptor);
    P_traceInput(value);
    return true;
}

bool F_readSpanField(CCormalInsProjectFile& context, const char* name, TSpanValue& value)
{
    std::string text;
    value.m_present = F_isPresent(context, name, text);
    if (value.m_present)
    {
        double seconds = 0.0;
        // The text fetched above serves only for presence and the refusal message; the number is
        // read from the attribute again. The span is assigned only after both checks, so a refusal
        // keeps the holder's earlier one.
        const bool read = F_getRealAttribute(context.F_getCurrentNode(), name, seconds);
        const Tools_DateTime::CDateTimeSpan span = F_secondsToSpan(seconds);
        if (!read || !span.F_isValid())
        {
            value.m_present = false;
            return F_bad(context, name, text);
        }
        value.m_value = span;
    }
    // The trace shows ticks, not the seconds of the file, and does so for an absent attribute too.
    P_traceQuoted(std::to_string(value.m_value.F_getTicks()));
    return true;
}

bool F_readDateField(CCormalInsProjectFile& context, const char* name, TDateValue& value)
{
    std::string text;
    value.m_present = F_isPresent(context, name, text);
    if (!value.m_present)
        return true;
    Tools_DateTime::CDateTime date;
    if (!F_parseFileDateTime(text, date))
    {
        value.m_present = false;
        return F_bad(context, name, text);
    }
    value.m_value = date;
    // The date is formatted afresh from the parsed value, so the trace may differ from the text in
    // the file. An absent date leaves no trace, unlike an absent span.
    Business_UserInterface_Text::CDateTimeAdaptor adaptor;
    adaptor.P_initIso(3);
    std::string shown;
    adaptor.F_format(date, shown, 3);
    P_traceQuoted(shown);
    return true;
}

bool F_readAdaptedDateField(CCormalInsProjectFile& context, const char* name, TDateValue& value,
                            const Business_UserInterface_Text::CDateTimeAdaptor& adaptor)
{
    std::string text;
    value.m_present = F_isPresent(context, name, text);
    if (!value.m_present)
        return true;
    Tools_DateTime::CDateTime date;
    if (!adaptor.F_parse(text, date) || !date.F_isValid())
    {
        value.m_present = false;
        return F_bad(context, name, text);
    }
    value.m_value = date;
    // Traces the text as read, where F_readDateField writes the date in ISO form.
    P_traceQuoted(text);
    return true;
}

bool F_readRealField(CCormalInsProjectFile& context, const char* name, TRealValue& value)
{
    std::string text;
    value.m_present = F_isPresent(context, name, text);
    if (!value.m_present)
        return F_missing(context, name);
    if (!F_getRealAttribute(context.F_getCurrentNode(), name, value.m_value))
    {
        value.m_present = false;
        return F_bad(context, name, text);
    }
    // Only the trace is cut to six digits; 1234.5678 shows as 1234.57 while the holder keeps the
    // full value.
    P_traceQuoted(F_streamText(value.m_value));
    return true;
}

void P_readAdaptedText(CCormalInsProjectFile& context, TAdaptedValue& value,
                       const Business_UserInterface_Text::CNumericValueAdaptor* adaptor,
                       bool onlyWhenNotEmpty)
{
    std::string text;
    F_getNodeText(context.F_getCurrentNode(), text);
    // Leaves value, adaptor and m_present alike untouched. Without the flag, an empty text is
    // adapted like any other and counts as present.
    if (onlyWhenNotEmpty && text.empty())
        return;
    P_adapt(context, text, value, adaptor);
    value.m_present = true;
}

bool F_readKeywordText(CCormalInsProjectFile& context, TKeywordValue& value, Business::TCodeKeywords table)
{
    std::string text;
    F_getNodeText(context.F_getCurrentNode(), text);
    value.m_present = F_textToEnum(text, value.m_value, table, false);
    if (!value.m_present)
        context.P_noteRefusal(
            F_createBadElementValueException(context.F_getCurrentNode().F_getName())->F_getMessage() +
            ": \"" + text + "\"");
    return value.m_present;
}

bool F_readChildElement(CCormalInsProjectFile& context, const char* name, E_presence presence, bool& present,
                        const TContentReader& content)
{
    // Kept as a local copy so that nested calls each restore their own parent node.
    const Platform::CXmlElement former = context.F_getCurrentNode();
    const Platform::CXmlElement child = former.F_getFirstChild(name);
    // Set before the content runs and not cleared if it fails, so present can be true with a false
    // result.
    present = static_cast<bool>(child);
    if (!present)
    {
        if (presence == E_presence::E_optional)
            return true;
        context.P_noteRefusal(F_createElementMissingException(name)->F_getMessage() + " in element '" +
                              former.F_getName() + "'");
        return false;
    }
    context.P_setCurrentNode(child);
    const bool read = content();
    context.P_setCurrentNode(former);
    return read;
}

// For callers that need no presence flag: true then covers both an absent optional child and one
// that was read.
bool F_readChildElement(CCormalInsProjectFile& context, const char* name, E_presence presence,
                        const TContentReader& content)
{
    bool present = false;
    return F_readChildElement(context, name, presence, present, content);
}

} // namespace Storage_Xml
