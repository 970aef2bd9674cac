#include "platform/xml_document.h"

#include "platform/file.h"
#include "platform/temporary_file.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{

namespace
{

// No XML_PARSE_NOENT (entities stay references), no XML_PARSE_DTDLOAD/DTDATTR/DTDVALID (no DTD
// is fetched), no XML_PARSE_HUGE (libxml2's size and amplification limits stay on).
// Blank text between elements is dropped so that a saved document is indented evenly.
constexpr int c_parseOptions = XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
// A style sheet keeps its blank text, which a template may output.
constexpr int c_styleSheetParseOptions =
    XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

void P_initLibrary()
{
    static const bool initialised = []
    {
        xmlInitParser();
        return true;
    }();
    (void)initialised;
}

struct S_parseErrors
{
    std::string m_first;
    bool m_firstIsError = false;
};

std::string F_trimEnd(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

void P_collectError(void* data, xmlErrorPtr error)
{
    auto* context = static_cast<xmlParserCtxtPtr>(data);
    if (context == nullptr || error == nullptr || context->_private == nullptr)
        return;
    auto* errors = static_cast<S_parseErrors*>(context->_private);
    const bool isError = error->level >= XML_ERR_ERROR;
    if (!errors->m_first.empty() && (errors->m_firstIsError || !isError))
        return;
    std::string text;
    if (error->file != nullptr)
        text += error->file;
    if (error->line > 0)
        text += (text.empty() ? "line " : ":") + std::to_string(error->line);
    if (!text.empty())
        text += ": ";
    text += F_trimEnd(error->message != nullptr ? error->message : "parse error");
    errors->m_first = text;
    errors->m_firstIsError = isError;
}

struct S_contextDeleter
{
    void operator()(xmlParserCtxtPtr context) const { xmlFreeParserCtxt(context); }
};
using T_contextPtr = std::unique_ptr<xmlParserCtxt, S_contextDeleter>;

struct S_fdCloser
{
    int m_fd;
    ~S_fdCloser()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
};

// Runs one parse with the error collector installed; answers the document or null with a message.
template <class TRead> xmlDocPtr F_parse(const TRead& read, std::string& error)
{
    P_initLibrary();
    T_contextPtr context(xmlNewParserCtxt());
    if (!context)
    {
        error = "cannot create an XML parser";
        return nullptr;
    }
    S_parseErrors errors;
    context->_private = &errors;
    context->sax->serror = &P_collectError;
    xmlDocPtr document = read(context.get());
    if (document != nullptr && !context->wellFormed)
    {
        xmlFreeDoc(document);
        document = nullptr;
    }
    if (document == nullptr)
        error = errors.m_first.empty() ? "the document does not parse" : errors.m_first;
    else if (xmlDocGetRootElement(document) == nullptr)
    {
        xmlFreeDoc(document);
        document = nullptr;
        error = "the document has no root element";
    }
    return document;
}

bool F_writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0)
    {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

CXmlDocument::CXmlDocument()
{
    P_initLibrary();
}

CXmlDocument::~CXmlDocument()
{
    P_replace(nullptr);
}

CXmlDocument::CXmlDocument(CXmlDocument&& other) noexcept : m_document(other.m_document)
{
    other.m_document = nullptr;
}

CXmlDocument& CXmlDocument::operator=(CXmlDocument&& other) noexcept
{
    if (this != &other)
    {
        P_replace(other.m_document);
        other.m_document = nullptr;
    }
    return *this;
}

void CXmlDocument::P_replace(_xmlDoc* document)
{
    if (m_document != nullptr)
        xmlFreeDoc(m_document);
    m_document = document;
}

bool CXmlDocument::F_createNew(const std::string& rootName)
{
    if (rootName.empty())
        return false;
    xmlDocPtr document = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    if (document == nullptr)
        return false;
    xmlNodePtr root =
        xmlNewDocNode(document, nullptr, reinterpret_cast<const xmlChar*>(rootName.c_str()), nullptr);
    if (root == nullptr)
    {
        xmlFreeDoc(document);
        return false;
    }
    xmlDocSetRootElement(document, root);
    P_replace(document);
    return true;
}

bool CXmlDocument::F_checkNoEntityDeclarations(std::string& error) const
{
    if (m_document == nullptr)
        return true;
    for (const xmlDtd* dtd : {m_document->intSubset, m_document->extSubset})
    {
        if (dtd == nullptr)
            continue;
        for (const xmlNode* node = dtd->children; node != nullptr; node = node->next)
        {
            if (node->type == XML_ENTITY_DECL)
            {
                const char* url = reinterpret_cast<const char*>(m_document->URL);
                error = std::string(url != nullptr ? url : "the document") +
                        ": entity declarations are not accepted";
                return false;
            }
        }
    }
    return true;
}

_xmlDoc* CXmlDocument::F_releaseNative()
{
    _xmlDoc* document = m_document;
    m_document = nullptr;
    return document;
}

bool CXmlDocument::F_loadFile(const std::string& path, std::string& error, E_content content)
{
    const int options = content == E_content::styleSheet ? c_styleSheetParseOptions : c_parseOptions;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    S_fdCloser closer{fd};
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
    {
        error = path + ": not a regular file";
        return false;
    }
    xmlDocPtr document = F_parse([&](xmlParserCtxtPtr context)
                                 { return xmlCtxtReadFd(context, fd, path.c_str(), nullptr, options); },
                                 error);
    if (document == nullptr)
        return false;
    P_replace(document);
    return true;
}

bool CXmlDocument::F_loadText(const std::string& text, std::string& error)
{
    if (text.size() > static_cast<std::size_t>(INT_MAX))
    {
        error = "the document is too large";
        return false;
    }
    xmlDocPtr document = F_parse(
        [&](xmlParserCtxtPtr context)
        {
            return xmlCtxtReadMemory(context, text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                     c_parseOptions);
        },
        error);
    if (document == nullptr)
        return false;
    P_replace(document);
    return true;
}

bool CXmlDocument::F_saveText(std::string& text, const std::string& encoding) const
{
    if (m_document == nullptr)
        return false;
    xmlChar* memory = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(m_document, &memory, &size, encoding.c_str(), 1);
    if (memory == nullptr || size < 0)
    {
        xmlFree(memory);
        return false;
    }
    text.assign(reinterpret_cast<const char*>(memory), static_cast<std::size_t>(size));
    xmlFree(memory);
    return true;
}

bool CXmlDocument::F_saveFile(const std::string& path, std::string& error, const std::string& encoding) const
{
    std::string bytes;
    if (!F_saveText(bytes, encoding))
    {
        error = m_document == nullptr ? "no document to save"
                                      : "cannot write the document in the encoding " + encoding;
        return false;
    }

    // Write through a symbolic link to its target rather than replacing the link.
    std::error_code code;
    std::filesystem::path target(path);
    if (std::filesystem::is_symlink(target, code))
    {
        const std::filesystem::path resolved = std::filesystem::canonical(target, code);
        if (!code)
            target = resolved;
    }
    mode_t mode = 0644;
    struct stat status
    {
    };
    if (::stat(target.c_str(), &status) == 0)
        mode = status.st_mode & 07777;

    // A temporary of this process beside the target: a kill halfway leaves the old file whole, and
    // the next run of a program that cleans its output folders removes the remains.
    CTemporaryFile temporary;
    std::string reason;
    if (!temporary.F_createFor(target.string(), reason))
    {
        error = path + ": " + reason;
        return false;
    }
    const int fd = ::open(temporary.F_getPath().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    int failure = fd < 0 ? errno : 0;
    if (failure == 0 && (!F_writeAll(fd, bytes.data(), bytes.size()) ||
                         !F_holdsWrittenBytes(fd, bytes.size()) || ::fchmod(fd, mode) != 0))
        failure = errno;
    if (fd >= 0 && ::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure == 0 && temporary.F_commit(reason))
        return true;
    error = path + ": " + (failure != 0 ? std::string(std::strerror(failure)) : reason);
    return false;
}

CXmlElement CXmlDocument::F_getRoot() const
{
    if (m_document == nullptr)
        return CXmlElement();
    return CXmlElement(xmlDocGetRootElement(m_document));
}

} // namespace Platform
