#pragma once

#include "business/project/code_keywords.h"
#include "foundation/date_time_adaptor.h"
#include "foundation/numeric_value_adaptor.h"
#include "platform/xml_element.h"
#include "storage_xml/project/cormal_ins_project_file.h"
#include "storage_xml/project/project_image_values.h"

#include <functional>
#include <string>
#include <vector>

// Reading one value of the context's current node into its holder, with the trace fragment of the
// value. Each reader answers false for a refused value (an absent mandatory one, a flag, keyword,
// span, date or number that does not read) and notes why in the context. A number read through an
// adaptor never refuses: a text that does not read is kept, not valid, for the checks to report.
namespace Storage_Xml
{

enum class E_presence
{
    E_optional,
    E_mandatory
};

// The keyword tables of the project file.
namespace ProjectKeywords
{
extern const Business::TCodeKeywords s_heave;
extern const Business::TCodeKeywords s_navigationMode;
extern const Business::TCodeKeywords s_zuptMode;
extern const Business::TCodeKeywords s_zuptSetting;
extern const Business::TCodeKeywords s_waterType;
} // namespace ProjectKeywords

bool F_readFlagField(CCormalInsProjectFile& context, const char* name, TFlagValue& value,
                     E_presence presence = E_presence::E_optional);
// An absent optional text traces the holder's text only when traceAbsent is set (the labels).
bool F_readTextField(CCormalInsProjectFile& context, const char* name, TTextValue& value, E_presence presence,
                     bool traceAbsent = false);
// Any number is taken as a value; negative values only by their keywords.
bool F_readKeywordField(CCormalInsProjectFile& context, const char* name, TKeywordValue& value,
                        Business::TCodeKeywords table, E_presence presence);
bool F_readAdaptedField(CCormalInsProjectFile& context, const char* name, TAdaptedValue& value,
                        const Business_UserInterface_Text::CNumericValueAdaptor* adaptor,
                        E_presence presence);
// Seconds, rounded to the nearest tick (halves away from zero). Optional.
bool F_readSpanField(CCormalInsProjectFile& context, const char* name, TSpanValue& value);
// A date in the ISO form with 3 decimals. Optional.
bool F_readDateField(CCormalInsProjectFile& context, const char* name, TDateValue& value);
// A date as the project's date adaptor writes it. Optional.
bool F_readAdaptedDateField(CCormalInsProjectFile& context, const char* name, TDateValue& value,
                            const Business_UserInterface_Text::CDateTimeAdaptor& adaptor);
// A plain number. Mandatory.
bool F_readRealField(CCormalInsProjectFile& context, const char* name, TRealValue& value);

// The text of the current node as an adapted value; no trace. onlyWhenNotEmpty leaves the holder
// as it was for an empty text.
void P_readAdaptedText(CCormalInsProjectFile& context, TAdaptedValue& value,
                       const Business_UserInterface_Text::CNumericValueAdaptor* adaptor,
                       bool onlyWhenNotEmpty = false);
// The text of the current node as a keyword of the table, and no other number.
bool F_readKeywordText(CCormalInsProjectFile& context, TKeywordValue& value, Business::TCodeKeywords table);

// The text with every adaptor's decimal point replaced by the file's decimal separator.
std::string F_withFileSeparator(std::string text, const std::string& adaptorSeparator,
                                const std::string& fileSeparator);

// The adapted value as written to the trace.
void P_traceInput(const TAdaptedValue& value);

using TContentReader = std::function<bool()>;

// Runs the content reader on the first child of that name (then restores the current node).
// present tells whether the child exists; an absent optional child answers true.
bool F_readChildElement(CCormalInsProjectFile& context, const char* name, E_presence presence, bool& present,
                        const TContentReader& content);
bool F_readChildElement(CCormalInsProjectFile& context, const char* name, E_presence presence,
                        const TContentReader& content);

// Runs the content reader on every child of that name in document order, each on a fresh record
// that is appended when it was read; stops at the first that fails.
template <class TRecord>
bool F_readListElements(CCormalInsProjectFile& context, const char* name, std::vector<TRecord>& list,
                        const std::function<TRecord()>& make, const std::function<bool(TRecord&)>& content)
{
    const Platform::CXmlElement former = context.F_getCurrentNode();
    bool read = true;
    for (const Platform::CXmlElement& element : former.F_getChildren(name))
    {
        TRecord record = make();
        context.P_setCurrentNode(element);
        if (!content(record))
        {
            read = false;
            break;
        }
        list.push_back(std::move(record));
    }
    context.P_setCurrentNode(former);
    return read;
}

} // namespace Storage_Xml
