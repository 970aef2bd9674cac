/*
 * Compiles the schema, loads the document into a local object and validates it, stopping at the
 * first stage that fails, so a parse error that is set concerns the document and not the schema.
 */
#include "storage_xml/dom/validated_xml_document.h"

#include "platform/xml_schema.h"

namespace Storage_Xml
{

bool F_loadValidatedXmlDocument(const std::string& documentPath, const std::string& schemaPath,
                                std::unique_ptr<CXmlParseError>& parseError, Platform::CXmlDocument* document)
{
    parseError.reset();
    Platform::CXmlSchema schema;
    Platform::TXmlErrorList schemaErrors;
    if (!schema.F_loadFile(schemaPath, schemaErrors))
        return false;

    Platform::CXmlDocument loaded;
    std::string error;
    if (!loaded.F_loadFile(documentPath, error) || !loaded.F_checkNoEntityDeclarations(error))
    {
        parseError =
            std::make_unique<CXmlParseError>(Platform::TXmlErrorList{{1, 0, 0, documentPath, error}});
        return false;
    }
    Platform::TXmlErrorList errors;
    if (!schema.F_validate(loaded, errors))
    {
        // Entries that name no file get the document's path, so F_getUrl has something to report.
        for (Platform::_S_xmlError& entry : errors)
            if (entry.m_file.empty())
                entry.m_file = documentPath;
        parseError = std::make_unique<CXmlParseError>(std::move(errors));
        return false;
    }
    // Moved out only after validation, so a failure leaves the caller's document untouched.
    if (document != nullptr)
        *document = std::move(loaded);
    return true;
}

} // namespace Storage_Xml
