#pragma once

#include "business/text_formats/generic_text_definition.h"
#include "platform/xml_element.h"
#include "storage_xml/dom/storage_xml_exception.h"

#include <functional>
#include <memory>
#include <string>

// Generic-text definition files (root "genericTextDefinition"): separators, tag line, channels
// and records with their columns and fields. Only read.
namespace Storage_Xml
{

// A new definition, or none with the reason. An empty "tagLine" is reported while the definition
// is still returned, without tag line; a later failure replaces that report.
std::unique_ptr<Business_DataIO::CGenericTextDefinition>
F_loadGenericTextDefinition(const std::string& path, std::unique_ptr<CStorageXmlException>& exception);

// The columns and then the fields of one "record" element; false with the reason at the first
// failure.
bool F_readGenericTextRecord(const Platform::CXmlElement& element,
                             Business_DataIO::CGenericTextRecordDefinition& record,
                             std::unique_ptr<CStorageXmlException>& exception);

// Decodes the escapes of a separator in one left-to-right pass, each pair once: "\\\\" gives a
// backslash; "\\a" "\\b" "\\f" "\\n" "\\r" "\\t" "\\v" their control characters; "\\'" "\\\""
// "\\?" the character. A backslash before anything else stays.
std::string F_decodeSeparator(const std::string& text);

// A loader of definition files for the generic-text file detector (the reason is dropped).
std::function<std::unique_ptr<Business_DataIO::CGenericTextDefinition>(const std::string& path)>
F_genericTextDefinitionLoader();

} // namespace Storage_Xml
