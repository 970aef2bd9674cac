#pragma once

#include "platform/xml_document.h"
#include "platform/xml_element.h"

#include <string>
#include <vector>

struct _xmlXPathContext;

namespace Platform
{

// XPath 1.0 selection on one document (valid while that document lives). Values that come from
// a file or a user are bound as variables ("$name" in the expression) instead of being spliced
// into the expression text, so they cannot change what the expression selects.
//
// Selected nodes come back as CXmlElement handles; an expression may also select attribute or
// text nodes, whose handles answer F_getName, F_getText and F_getLiteralText.
class CXmlXPath
{
  public:
    explicit CXmlXPath(const CXmlDocument& document);
    ~CXmlXPath();
    CXmlXPath(const CXmlXPath&) = delete;
    CXmlXPath& operator=(const CXmlXPath&) = delete;

    // Binds a text variable for the following selections (a later value replaces it).
    bool F_setVariable(const std::string& name, const std::string& value);

    // The nodes of the expression, in document order, from the context node (the document node
    // when the handle is null). False, nodes empty and the reason in error, when the expression
    // does not compile or does not give a node set.
    bool F_selectNodes(const std::string& expression, const CXmlElement& context,
                       std::vector<CXmlElement>& nodes, std::string* error = nullptr) const;
    // The first selected node, or a null handle.
    CXmlElement F_selectSingleNode(const std::string& expression,
                                   const CXmlElement& context = CXmlElement()) const;

  private:
    _xmlXPathContext* m_context = nullptr;
    mutable std::string m_lastError;
};

} // namespace Platform
