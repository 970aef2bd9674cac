#pragma once

#include <string>
#include <vector>

struct _xmlNode;

namespace Platform
{

// A non-owning handle on one element of a CXmlDocument; valid while that document lives.
// Texts are UTF-8. A default-constructed handle is null and every operation on it is harmless.
class CXmlElement
{
  public:
    CXmlElement() = default;
    explicit CXmlElement(_xmlNode* node);

    bool F_isNull() const { return m_node == nullptr; }
    explicit operator bool() const { return m_node != nullptr; }
    bool operator==(const CXmlElement& other) const { return m_node == other.m_node; }

    std::string F_getName() const;
    CXmlElement F_getParent() const;

    // The first child element of that name, or a null handle.
    CXmlElement F_getFirstChild(const std::string& name) const;
    // The child elements of that name in document order (every child element when the name is empty).
    std::vector<CXmlElement> F_getChildren(const std::string& name = {}) const;
    // Creates an element of that name and appends it as the last child.
    CXmlElement F_appendChild(const std::string& name) const;
    // Unlinks the element from its parent and frees it with everything below it; every handle on
    // it or on its descendants is then dangling. False when the handle is null or the element is
    // the document's root.
    bool F_remove() const;

    // The concatenated text of the element and its descendants.
    std::string F_getText() const;
    // The same without expanding entity references: only the text and CDATA nodes themselves
    // count. For an attribute handle, the attribute's value read the same way.
    std::string F_getLiteralText() const;
    // Replaces the element's content by one text node; false (element unchanged) when the text
    // is not valid UTF-8 or the handle is null.
    bool F_setText(const std::string& text) const;

    bool F_hasAttribute(const std::string& name) const;
    // A handle on the attribute node of that name (for F_getLiteralText), or a null handle.
    CXmlElement F_getAttributeNode(const std::string& name) const;
    // False (value untouched) when the element has no such attribute.
    bool F_getAttribute(const std::string& name, std::string& value) const;
    // False (element unchanged) when the value is not valid UTF-8 or the handle is null.
    bool F_setAttribute(const std::string& name, const std::string& value) const;

    // The libxml2 node, for the layer's own extensions.
    _xmlNode* F_native() const { return m_node; }

  private:
    _xmlNode* m_node = nullptr;
};

// True when the text is well-formed UTF-8.
bool F_isValidUtf8(const std::string& text);

} // namespace Platform
