/*
 * Compiles an XML schema from a file and validates documents against it with libxml2. Loading
 * parses the file into a document the object keeps and compiles that into m_schema; each
 * validation then builds its own short-lived validator from the compiled schema. libxml2 reports
 * through one callback that appends to the caller's list, which is never cleared here. Where
 * libxml2 fails without reporting, an entry is written by hand, so a false result comes with at
 * least one new error.
 */
#include "platform/xml_schema.h"

#include <libxml/parser.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

#include <memory>
#include <mutex>

namespace Platform
{

namespace
{

// The schema compiler reads included and imported schemas through the process-wide entity
// loader, which it gives no option to keep local: that loader is made to refuse the network.
void P_refuseNetworkResources()
{
    static std::once_flag once;
    // The loader is global to the process, so it is set once; a second thread loading its first
    // schema meanwhile waits here until it is in place.
    std::call_once(once,
                   []
                   {
                       xmlInitParser();
                       xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
                   });
}

std::string F_trimEnd(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

void P_collectError(void* data, xmlErrorPtr error)
{
    // Warnings rank below XML_ERR_ERROR and are dropped, so they never count as a reason for
    // failure in the size comparisons below.
    if (data == nullptr || error == nullptr || error->level < XML_ERR_ERROR)
        return;
    _S_xmlError entry;
    entry.m_code = error->code != 0 ? error->code : XML_ERR_INTERNAL_ERROR;
    entry.m_line = error->line;
    // For parser and validation errors libxml2 passes the column in int2.
    entry.m_column = error->int2;
    if (error->file != nullptr)
        entry.m_file = error->file;
    entry.m_message = F_trimEnd(error->message != nullptr ? error->message : "validation error");
    static_cast<TXmlErrorList*>(data)->push_back(std::move(entry));
}

void P_addError(TXmlErrorList& errors, const std::string& file, const std::string& message)
{
    _S_xmlError entry;
    entry.m_code = XML_ERR_INTERNAL_ERROR;
    entry.m_file = file;
    entry.m_message = message;
    errors.push_back(std::move(entry));
}

struct S_parserDeleter
{
    void operator()(xmlSchemaParserCtxtPtr context) const { xmlSchemaFreeParserCtxt(context); }
};
struct S_validDeleter
{
    void operator()(xmlSchemaValidCtxtPtr context) const { xmlSchemaFreeValidCtxt(context); }
};

} // namespace

CXmlSchema::~CXmlSchema()
{
    // Runs before m_document is destroyed, so the schema goes before the tree it may point into.
    if (m_schema != nullptr)
        xmlSchemaFree(m_schema);
}

bool CXmlSchema::F_loadFile(const std::string& path, TXmlErrorList& errors)
{
    P_refuseNetworkResources();
    // The old schema is freed before m_document is reloaded beneath it. Setting the pointer to
    // null keeps a failed load from leaving a dangling schema that the destructor would free
    // again.
    if (m_schema != nullptr)
    {
        xmlSchemaFree(m_schema);
        m_schema = nullptr;
    }
    // The schema document itself goes through the layer's safe parser.
    CXmlDocument& document = m_document;
    std::string error;
    if (!document.F_loadFile(path, error))
    {
        P_addError(errors, path, error);
        return false;
    }
    std::unique_ptr<xmlSchemaParserCtxt, S_parserDeleter> parser(
        xmlSchemaNewDocParserCtxt(document.F_native()));
    if (!parser)
    {
        P_addError(errors, path, "cannot create a schema parser");
        return false;
    }
    // The list may already hold entries of the caller. With 2 before and still 2 after a failed
    // compilation, libxml2 gave no reason and the general one becomes the third.
    const std::size_t before = errors.size();
    xmlSchemaSetParserStructuredErrors(parser.get(), &P_collectError, &errors);
    m_schema = xmlSchemaParse(parser.get());
    if (m_schema == nullptr)
    {
        if (errors.size() == before)
            P_addError(errors, path, "the schema does not compile");
        return false;
    }
    return true;
}

bool CXmlSchema::F_validate(const CXmlDocument& document, TXmlErrorList& errors) const
{
    if (m_schema == nullptr || document.F_native() == nullptr)
    {
        P_addError(errors, {},
                   m_schema == nullptr ? "no schema to validate with" : "no document to validate");
        return false;
    }
    std::unique_ptr<xmlSchemaValidCtxt, S_validDeleter> validator(xmlSchemaNewValidCtxt(m_schema));
    if (!validator)
    {
        P_addError(errors, {}, "cannot create a schema validator");
        return false;
    }
    const std::size_t before = errors.size();
    xmlSchemaSetValidStructuredErrors(validator.get(), &P_collectError, &errors);
    const int result = xmlSchemaValidateDoc(validator.get(), document.F_native());
    // Zero means valid, a positive result an invalid document and a negative one a failure inside
    // libxml2.
    if (result == 0)
        return true;
    if (errors.size() == before)
        P_addError(errors, {}, result < 0 ? "internal validation error" : "the document is not valid");
    return false;
}

} // namespace Platform
