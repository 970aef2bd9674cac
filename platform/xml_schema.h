#pragma once

#include "platform/xml_document.h"

#include <string>
#include <vector>

struct _xmlSchema;

namespace Platform
{

// One error of a parse or of a validation.
struct _S_xmlError
{
    int m_code = 0;     // the libxml2 error code; never 0 for a real error
    int m_line = 0;     // 0 when unknown
    int m_column = 0;   // 0 when unknown
    std::string m_file; // the document's path, empty for a text in memory
    std::string m_message;
};

using TXmlErrorList = std::vector<_S_xmlError>;

// A compiled W3C XML schema. Validation does not stop at the first error: every error found is
// reported, in document order.
//
// Schemas and the documents they include or import are read from local files only: once a schema
// has been loaded, libxml2 refuses every http and ftp resource for the rest of the program.
class CXmlSchema
{
  public:
    CXmlSchema() = default;
    ~CXmlSchema();
    CXmlSchema(const CXmlSchema&) = delete;
    CXmlSchema& operator=(const CXmlSchema&) = delete;

    // Replaces the schema by the one of the file; on failure the schema is null and errors holds why.
    bool F_loadFile(const std::string& path, TXmlErrorList& errors);
    bool F_isNull() const { return m_schema == nullptr; }

    // Validates the document, appending every error; true when there is none. A null schema or
    // an empty document gives one error.
    bool F_validate(const CXmlDocument& document, TXmlErrorList& errors) const;

  private:
    // The compiled schema may refer to its source document, which lives as long as it.
    CXmlDocument m_document;
    _xmlSchema* m_schema = nullptr;
};

} // namespace Platform
