#pragma once

#include "foundation/business_object.h"
#include "platform/xml_element.h"
#include "storage_xml/dom/storage_xml_exception.h"

#include <memory>
#include <string>

// The "formater" element of an export template's field: which value-to-text adaptor writes the
// field's value and its settings.
namespace Storage_Xml
{

// The adaptor the element describes, or none when its type, its mode or one of its attributes is
// not valid. Only a "physical" formatter whose divisor is 0 also sets the exception.
std::unique_ptr<Business::CBusinessObject>
F_loadExportTemplateFormatter(const Platform::CXmlElement& element,
                              std::unique_ptr<CStorageXmlException>& exception);

// Writes the adaptor's kind and settings as the attributes of the element, in the form the reader
// takes back. False, nothing written, for an object that is no adaptor of an export template (or a
// physical adaptor without a unit).
bool F_saveExportTemplateFormatter(const Platform::CXmlElement& element,
                                   const Business::CBusinessObject& formatter);

// The text with its backslashes and control characters written as the escape sequences that
// F_unescapeText replaces. False when F_unescapeText would not give the text back (a backslash
// followed by a letter of an escape sequence has no written form).
bool F_escapeText(const std::string& text, std::string& escaped);

} // namespace Storage_Xml
