#include "platform/xslt_style_sheet.h"

#include <libxml/parser.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>
#include <libxslt/documents.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>

namespace Platform
{

namespace
{

// The messages of the call under way on this thread; none outside a call.
thread_local std::string* s_messages = nullptr;

void P_collectMessage(void* /*context*/, const char* format, ...)
{
    if (s_messages == nullptr || format == nullptr)
        return;
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (written > 0)
        s_messages->append(text);
}

xsltDocLoaderFunc s_libraryLoader = nullptr;

// Documents that a sheet imports or reads go through libxslt's loader under the rules of every
// other XML input: no network, no DTD, no entity substitution (libxslt asks for all three), the
// parser quiet.
xmlDocPtr F_loadDocument(const xmlChar* uri, xmlDictPtr dictionary, int options, void* context,
                         xsltLoadType type)
{
    options |= XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    options &=
        ~(XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_DTDATTR | XML_PARSE_DTDVALID | XML_PARSE_HUGE);
    return s_libraryLoader(uri, dictionary, options, context, type);
}

xsltSecurityPrefsPtr s_securityPrefs = nullptr;

// Once for the program: the network refused to every loader, the writes of a transformation
// forbidden, libxslt's messages collected.
void P_initialise()
{
    static std::once_flag once;
    std::call_once(
        once,
        []
        {
            xmlInitParser();
            xsltInit();
            xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
            s_libraryLoader = xsltDocDefaultLoader;
            xsltSetLoaderFunc(&F_loadDocument);
            s_securityPrefs = xsltNewSecurityPrefs();
            if (s_securityPrefs != nullptr)
            {
                xsltSetSecurityPrefs(s_securityPrefs, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
                xsltSetSecurityPrefs(s_securityPrefs, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
                xsltSetSecurityPrefs(s_securityPrefs, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
                xsltSetSecurityPrefs(s_securityPrefs, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
                // Imports read at compile time are checked against the defaults.
                xsltSetDefaultSecurityPrefs(s_securityPrefs);
            }
            xsltSetGenericErrorFunc(nullptr, &P_collectMessage);
        });
}

// Collects libxslt's and libxml2's messages of this thread for the time of one call.
class CMessageScope
{
  public:
    explicit CMessageScope(std::string& messages)
        : m_previous(s_messages), m_libxmlHandler(xmlGenericError), m_libxmlContext(xmlGenericErrorContext)
    {
        s_messages = &messages;
        xmlSetGenericErrorFunc(nullptr, &P_collectMessage);
    }
    ~CMessageScope()
    {
        xmlSetGenericErrorFunc(m_libxmlContext, m_libxmlHandler);
        s_messages = m_previous;
    }
    CMessageScope(const CMessageScope&) = delete;
    CMessageScope& operator=(const CMessageScope&) = delete;

  private:
    std::string* m_previous;
    xmlGenericErrorFunc m_libxmlHandler;
    void* m_libxmlContext;
};

std::string F_trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

struct _S_contextDeleter
{
    void operator()(xsltTransformContextPtr context) const { xsltFreeTransformContext(context); }
};
struct _S_documentDeleter
{
    void operator()(xmlDocPtr document) const { xmlFreeDoc(document); }
};

} // namespace

CXsltStyleSheet::~CXsltStyleSheet()
{
    if (m_styleSheet != nullptr)
        xsltFreeStylesheet(m_styleSheet);
}

bool CXsltStyleSheet::F_loadFile(const std::string& path, std::string& error)
{
    P_initialise();
    if (m_styleSheet != nullptr)
    {
        xsltFreeStylesheet(m_styleSheet);
        m_styleSheet = nullptr;
    }
    std::string messages;
    CMessageScope scope(messages);

    // Read as every other XML file, its blank text kept; a sheet that declares entities is refused
    // as the readers of data refuse it, since its references are never expanded here.
    CXmlDocument document;
    if (!document.F_loadFile(path, error, CXmlDocument::E_content::styleSheet) ||
        !document.F_checkNoEntityDeclarations(error))
        return false;
    // On success the sheet owns the document; on failure it is still the caller's.
    m_styleSheet = xsltParseStylesheetDoc(document.F_native());
    if (m_styleSheet == nullptr)
    {
        error =
            path + ": " + (messages.empty() ? std::string("not a valid style sheet") : F_trimmed(messages));
        return false;
    }
    document.F_releaseNative();
    if (m_styleSheet->errors != 0)
    {
        error =
            path + ": " + (messages.empty() ? std::string("not a valid style sheet") : F_trimmed(messages));
        xsltFreeStylesheet(m_styleSheet);
        m_styleSheet = nullptr;
        return false;
    }
    return true;
}

bool CXsltStyleSheet::F_transform(const CXmlDocument& document, std::string& output, std::string& error) const
{
    P_initialise();
    if (m_styleSheet == nullptr || document.F_isNull())
    {
        error = m_styleSheet == nullptr ? "no style sheet" : "no document to transform";
        return false;
    }
    std::string messages;
    CMessageScope scope(messages);

    std::unique_ptr<xsltTransformContext, _S_contextDeleter> context(
        xsltNewTransformContext(m_styleSheet, document.F_native()));
    if (!context || s_securityPrefs == nullptr ||
        xsltSetCtxtSecurityPrefs(s_securityPrefs, context.get()) != 0)
    {
        error = "cannot prepare the transformation";
        return false;
    }
    xsltSetTransformErrorFunc(context.get(), nullptr, &P_collectMessage);
    std::unique_ptr<xmlDoc, _S_documentDeleter> result(
        xsltApplyStylesheetUser(m_styleSheet, document.F_native(), nullptr, nullptr, nullptr, context.get()));
    if (!result || context->state != XSLT_STATE_OK)
    {
        error = messages.empty() ? std::string("the transformation failed") : F_trimmed(messages);
        return false;
    }
    xmlChar* bytes = nullptr;
    int length = 0;
    if (xsltSaveResultToString(&bytes, &length, result.get(), m_styleSheet) != 0)
    {
        error = "the result cannot be serialised";
        return false;
    }
    if (bytes != nullptr && length > 0)
        output.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
    else
        output.clear();
    xmlFree(bytes);
    return true;
}

} // namespace Platform
