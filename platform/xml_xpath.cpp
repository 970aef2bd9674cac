/*
 * Evaluates XPath expressions on one document through a libxml2 context that lives as long as the
 * object. Variables registered in that context remain for later selections, while the context node
 * and the last error are set afresh by each one. Errors travel through a callback into
 * m_lastError, from which a failed selection takes its reason. Selections are const yet write this
 * shared state, so one object must not serve two threads at once.
 */
#include "platform/xml_xpath.h"

#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <memory>

namespace Platform
{

namespace
{

// Each report overwrites the one before, so the last message of an evaluation is the one kept.
void P_keepXPathError(void* data, xmlErrorPtr error)
{
    if (data == nullptr || error == nullptr)
        return;
    std::string text = error->message != nullptr ? error->message : "XPath error";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    *static_cast<std::string*>(data) = text;
}

struct S_objectDeleter
{
    // Frees the result and its node table but not the tree nodes, which belong to the document;
    // the handles copied out therefore outlive the result.
    void operator()(xmlXPathObjectPtr object) const { xmlXPathFreeObject(object); }
};

} // namespace

CXmlXPath::CXmlXPath(const CXmlDocument& document)
{
    // Without a document m_context stays null, and later calls fail on that instead of reaching
    // libxml2.
    if (document.F_native() == nullptr)
        return;
    m_context = xmlXPathNewContext(document.F_native());
    if (m_context != nullptr)
    {
        m_context->error = &P_keepXPathError;
        // The context keeps this address, which stays good because the object can be neither
        // copied nor moved.
        m_context->userData = &m_lastError;
    }
}

CXmlXPath::~CXmlXPath()
{
    if (m_context != nullptr)
        xmlXPathFreeContext(m_context);
}

bool CXmlXPath::F_setVariable(const std::string& name, const std::string& value)
{
    if (m_context == nullptr || name.empty() || !F_isValidUtf8(value))
        return false;
    xmlXPathObjectPtr object = xmlXPathNewString(reinterpret_cast<const xmlChar*>(value.c_str()));
    if (object == nullptr)
        return false;
    // The context owns the value from here on, also when registration fails.
    return xmlXPathRegisterVariable(m_context, reinterpret_cast<const xmlChar*>(name.c_str()), object) == 0;
}

bool CXmlXPath::F_selectNodes(const std::string& expression, const CXmlElement& context,
                              std::vector<CXmlElement>& nodes, std::string* error) const
{
    // Cleared before any check, so nodes from an earlier call never survive a failure.
    nodes.clear();
    if (m_context == nullptr)
    {
        if (error != nullptr)
            *error = "no document";
        return false;
    }
    m_lastError.clear();
    // Set on every call, so the previous selection's node does not carry over. From the document
    // node, the expression "item" matches only a root element of that name.
    m_context->node = context.F_isNull() ? reinterpret_cast<xmlNodePtr>(m_context->doc) : context.F_native();
    std::unique_ptr<xmlXPathObject, S_objectDeleter> result(
        xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(expression.c_str()), m_context));
    // "//[" yields no result and reports the parser's message; "count(//a)" evaluates well but
    // gives a number, so it is refused too.
    if (!result || result->type != XPATH_NODESET)
    {
        if (error != nullptr)
            *error = !result ? (m_lastError.empty() ? "invalid XPath expression" : m_lastError)
                             : "the expression does not select nodes";
        return false;
    }
    // An expression that matches nothing is a success with an empty list.
    if (result->nodesetval != nullptr)
    {
        nodes.reserve(static_cast<std::size_t>(result->nodesetval->nodeNr));
        for (int i = 0; i < result->nodesetval->nodeNr; ++i)
        {
            // Namespace nodes are not tree nodes (libxml2 gives them another layout): left out.
            xmlNodePtr node = result->nodesetval->nodeTab[i];
            if (node != nullptr && node->type != XML_NAMESPACE_DECL)
                nodes.emplace_back(node);
        }
    }
    return true;
}

CXmlElement CXmlXPath::F_selectSingleNode(const std::string& expression, const CXmlElement& context) const
{
    std::vector<CXmlElement> nodes;
    // A failed expression and one without matches both end in a null handle; a caller that must
    // tell them apart needs F_selectNodes with its error text.
    if (!F_selectNodes(expression, context, nodes) || nodes.empty())
        return CXmlElement();
    return nodes.front();
}

} // namespace Platform
