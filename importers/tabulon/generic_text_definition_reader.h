#pragma once

#include "business/generic_text_definition.h"
#include "storage_xml/storage_xml_exception.h"

#include <memory>
#include <string>

namespace Platform
{
class CXmlElement;
}

// The reader of generic-text definition files (root "genericTextDefinition") into the business
// model, as the importer needs it.
namespace Application_Tabulon
{

// The definition of the file, or none with the reason in error. A definition may come with an error
// too: an empty "tagLine" is reported and the definition is read without a tag line.
std::unique_ptr<Business_DataIO::CGenericTextDefinition>
F_loadGenericTextDefinition(const std::string& path,
                            std::unique_ptr<Storage_Xml::CStorageXmlException>& error);

// The columns and the fields of one "record" element; false, with the reason in error, at the first
// failure.
bool F_readGenericTextRecord(const Platform::CXmlElement& recordElement,
                             Business_DataIO::CGenericTextRecordDefinition& record,
                             std::unique_ptr<Storage_Xml::CStorageXmlException>& error);

// The escape sequences of a separator replaced: "\\\\" first, then "\\a" "\\b" "\\f" "\\n" "\\r" "\\t"
// "\\v", then "\\'" "\\\"" "\\?".
std::string F_decodeSeparator(const std::string& text);

} // namespace Application_Tabulon
