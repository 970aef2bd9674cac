/*
 * Moves numbers between XML and inputs that hold both a typed text and a value. Reading fetches
 * the text, parses it with the adaptor and only then changes the separator for display. Writing
 * prefers the typed text, falls back to a formatted value, and changes the separator for the file.
 * The attribute and node variants share one helper per direction, so both follow the same rules.
 */
#include "storage_xml/dom/numeric_value_xml.h"

#include "storage_xml/dom/dom_helpers.h"
#include "storage_xml/dom/xml_document_functions.h"

#include <algorithm>

namespace Storage_Xml
{

namespace
{

// With "." as the adaptor's separator and "," as the display's, "2.5" gives the value 2.5 and the
// shown text "2,5".
void P_readInput(const std::string& text, const std::string* displaySeparator,
                 const Business_UserInterface_Text::CNumericValueAdaptor* adaptor, TDoubleInput& input)
{
    // Without an adaptor the separator used in the text is unknown, so displaySeparator is ignored
    // and the text stays as stored.
    if (adaptor == nullptr)
    {
        input = TDoubleInput(text);
        return;
    }
    double value = 0.0;
    const bool parsed = adaptor->F_parse(text, value);
    // The value is read before the separator is exchanged.
    std::string shown = displaySeparator != nullptr
                            ? F_replaceEvery(text, adaptor->F_getDecimalSeparator(), *displaySeparator)
                            : text;
    // The files' own separator is always '.', whatever the adaptor's: it is shown as the display's.
    if (displaySeparator != nullptr && adaptor->F_getDecimalSeparator() != "." && *displaySeparator != ".")
        shown = F_replaceEvery(shown, ".", *displaySeparator);
    // A text that does not parse is still kept, with its separators exchanged, so the user sees
    // what was stored.
    if (parsed)
        input.P_setValue(shown, value);
    else
        input = TDoubleInput(shown);
}

// A typed text is taken without asking whether it is valid, so an entry that never parsed is saved
// too. With "," as text separator and "." as file separator, "2,5" is written as "2.5".
bool F_textToWrite(const TDoubleInput& input,
                   const Business_UserInterface_Text::CNumericValueAdaptor* adaptor,
                   const std::string& fileSeparator, const std::string& textSeparator, std::string& text)
{
    if (input.F_isSet())
        text = input.F_getText();
    else if (input.F_isValid() && adaptor != nullptr)
        text = F_formatKeepingValue(*adaptor, input.F_getValue());
    else
        return false;
    // The exchange serves both branches, so a formatted value gets the file's separator only if
    // the adaptor formats with textSeparator.
    text = F_replaceEvery(text, textSeparator, fileSeparator);
    return true;
}

} // namespace

std::string F_formatKeepingValue(const Business_UserInterface_Text::CNumericValueAdaptor& adaptor,
                                 double value)
{
    // The adaptor's own decimals first; more only when they would lose the value.
    constexpr int32_t maximumDecimals = 17;
    std::string text;
    // A negative count of decimals starts the search at 0. If no round matches, the last text
    // tried is returned.
    for (int32_t decimals = std::max(adaptor.F_getDecimals(), 0); decimals <= maximumDecimals; ++decimals)
    {
        adaptor.F_formatWithPrecision(value, text, decimals);
        double read = 0.0;
        // The comparison is exact on purpose: a tolerance would accept a rounded text and change
        // the value on the next load.
        if (adaptor.F_parse(text, read) && read == value)
            break;
    }
    return text;
}

bool F_getNumericalInputAttribute(const Platform::CXmlElement& element, const std::string& name,
                                  const std::string* displaySeparator,
                                  const Business_UserInterface_Text::CNumericValueAdaptor* adaptor,
                                  TDoubleInput& input)
{
    std::string text;
    // An absent attribute returns before the input is touched. An empty one counts as present and
    // goes on to be parsed.
    if (!F_getAttribute(element, name, text))
        return false;
    P_readInput(text, displaySeparator, adaptor, input);
    return true;
}

bool F_getNumericalInputNodeValue(const Platform::CXmlElement& node, const std::string* displaySeparator,
                                  const Business_UserInterface_Text::CNumericValueAdaptor* adaptor,
                                  TDoubleInput& input)
{
    std::string text;
    if (!F_getNodeText(node, text))
        return false;
    P_readInput(text, displaySeparator, adaptor, input);
    return true;
}

bool F_setNumericalInputAttribute(const Platform::CXmlElement& element, const std::string& name,
                                  const TDoubleInput& input,
                                  const Business_UserInterface_Text::CNumericValueAdaptor* adaptor,
                                  const std::string& fileSeparator, const std::string& textSeparator)
{
    std::string text;
    // The text is worked out first, so an input without one leaves the element as it was.
    // F_setAttribute raises CDomException, instead of returning false, for a null element or a
    // character XML cannot carry.
    return F_textToWrite(input, adaptor, fileSeparator, textSeparator, text) &&
           F_setAttribute(element, name, text);
}

bool F_setNumericalInputNodeValue(const Platform::CXmlElement& node, const TDoubleInput& input,
                                  const Business_UserInterface_Text::CNumericValueAdaptor* adaptor,
                                  const std::string& fileSeparator, const std::string& textSeparator)
{
    std::string text;
    return F_textToWrite(input, adaptor, fileSeparator, textSeparator, text) && F_setNodeText(node, text);
}

} // namespace Storage_Xml
