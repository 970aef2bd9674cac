#pragma once

#include "business/rules/numerical_input.h"
#include "foundation/numeric_value_adaptor.h"
#include "platform/xml_element.h"

#include <string>

// Numerical inputs stored as typed: the user's text goes to the file with the file's decimal
// separator, and comes back with the display's, so a project reopens with the same texts.
// Separators are one character each (UTF-8); every occurrence in the text is exchanged.
namespace Storage_Xml
{

using TDoubleInput = Business_UserInterface_Text::CNumericalInput<double>;

// Reads the attribute's text into the input: with an adaptor, the parsed value and valid, or the
// text alone and not valid when it does not parse; then, with a display separator that differs
// from the adaptor's, the adaptor's separator in the text becomes the display's. Without an
// adaptor the text is kept, not valid. False (input unchanged) when the attribute is absent.
bool F_getNumericalInputAttribute(const Platform::CXmlElement& element, const std::string& name,
                                  const std::string* displaySeparator,
                                  const Business_UserInterface_Text::CNumericValueAdaptor* adaptor,
                                  TDoubleInput& input);
// The same with the node's text.
bool F_getNumericalInputNodeValue(const Platform::CXmlElement& node, const std::string* displaySeparator,
                                  const Business_UserInterface_Text::CNumericValueAdaptor* adaptor,
                                  TDoubleInput& input);

// The adaptor's text of the value with its own decimals, or with as many more (up to 17) as it
// takes to read the same value back: a value that was never typed is not rounded by a save.
std::string F_formatKeepingValue(const Business_UserInterface_Text::CNumericValueAdaptor& adaptor,
                                 double value);

// Writes the typed text, or the adaptor's form of a valid value that was never typed, with the
// text separator exchanged for the file's; false (nothing written) for an input that is neither
// set nor valid, or valid without an adaptor to format it.
bool F_setNumericalInputAttribute(const Platform::CXmlElement& element, const std::string& name,
                                  const TDoubleInput& input,
                                  const Business_UserInterface_Text::CNumericValueAdaptor* adaptor,
                                  const std::string& fileSeparator, const std::string& textSeparator);
bool F_setNumericalInputNodeValue(const Platform::CXmlElement& node, const TDoubleInput& input,
                                  const Business_UserInterface_Text::CNumericValueAdaptor* adaptor,
                                  const std::string& fileSeparator, const std::string& textSeparator);

} // namespace Storage_Xml
