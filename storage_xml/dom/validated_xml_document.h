#pragma once

#include "platform/xml_document.h"
#include "storage_xml/dom/xml_parse_error.h"

#include <memory>
#include <string>

namespace Storage_Xml
{

// Loads the document and validates it against the schema file (no namespace), collecting every
// error. True when it loads and is valid; the document, when asked for, then holds it.
// False with parseError set when the document does not load or is not valid; false with
// parseError null when the schema itself cannot be read or compiled.
// The document is read without network access and without expanding entities.
bool F_loadValidatedXmlDocument(const std::string& documentPath, const std::string& schemaPath,
                                std::unique_ptr<CXmlParseError>& parseError,
                                Platform::CXmlDocument* document = nullptr);

// Validates one XML file against one schema file: F_loadValidatedXmlDocument without keeping the
// document (the template exporter's and the generic-text importer's check of their inputs).
inline bool F_validateXmlFile(const std::string& xmlPath, const std::string& schemaPath,
                              std::unique_ptr<CXmlParseError>& parseError)
{
    return F_loadValidatedXmlDocument(xmlPath, schemaPath, parseError);
}

} // namespace Storage_Xml
