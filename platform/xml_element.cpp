#include "platform/xml_element.h"

#include <libxml/tree.h>
#include <libxml/xmlstring.h>

#include <climits>
#include <cstddef>

namespace Platform
{

namespace
{

const xmlChar* F_xml(const std::string& text)
{
    return reinterpret_cast<const xmlChar*>(text.c_str());
}

// Takes ownership of a string that libxml2 allocated.
std::string F_takeXmlString(xmlChar* text)
{
    if (text == nullptr)
        return {};
    std::string result(reinterpret_cast<const char*>(text));
    xmlFree(text);
    return result;
}

bool F_isElementNamed(const xmlNode* node, const std::string& name)
{
    return node->type == XML_ELEMENT_NODE && (name.empty() || xmlStrEqual(node->name, F_xml(name)) != 0);
}

} // namespace

bool F_isValidUtf8(const std::string& text)
{
    // libxml2's check stops at the first NUL byte, which XML text cannot hold anyway.
    return text.find('\0') == std::string::npos && (text.empty() || xmlCheckUTF8(F_xml(text)) != 0);
}

CXmlElement::CXmlElement(_xmlNode* node) : m_node(node) {}

std::string CXmlElement::F_getName() const
{
    if (m_node == nullptr || m_node->name == nullptr)
        return {};
    return reinterpret_cast<const char*>(m_node->name);
}

CXmlElement CXmlElement::F_getParent() const
{
    if (m_node == nullptr || m_node->parent == nullptr || m_node->parent->type != XML_ELEMENT_NODE)
        return CXmlElement();
    return CXmlElement(m_node->parent);
}

CXmlElement CXmlElement::F_getFirstChild(const std::string& name) const
{
    if (m_node == nullptr)
        return CXmlElement();
    for (xmlNode* child = m_node->children; child != nullptr; child = child->next)
    {
        if (F_isElementNamed(child, name))
            return CXmlElement(child);
    }
    return CXmlElement();
}

std::vector<CXmlElement> CXmlElement::F_getChildren(const std::string& name) const
{
    std::vector<CXmlElement> children;
    if (m_node == nullptr)
        return children;
    for (xmlNode* child = m_node->children; child != nullptr; child = child->next)
    {
        if (F_isElementNamed(child, name))
            children.emplace_back(child);
    }
    return children;
}

CXmlElement CXmlElement::F_appendChild(const std::string& name) const
{
    if (m_node == nullptr || name.empty())
        return CXmlElement();
    xmlNode* child = xmlNewDocNode(m_node->doc, nullptr, F_xml(name), nullptr);
    if (child == nullptr)
        return CXmlElement();
    if (xmlAddChild(m_node, child) == nullptr)
    {
        xmlFreeNode(child);
        return CXmlElement();
    }
    return CXmlElement(child);
}

bool CXmlElement::F_remove() const
{
    if (m_node == nullptr || m_node->parent == nullptr || m_node->parent->type != XML_ELEMENT_NODE)
        return false;
    xmlUnlinkNode(m_node);
    xmlFreeNode(m_node);
    return true;
}

std::string CXmlElement::F_getText() const
{
    if (m_node == nullptr)
        return {};
    return F_takeXmlString(xmlNodeGetContent(m_node));
}

namespace
{

void P_appendLiteralText(const xmlNode* node, std::string& text)
{
    for (const xmlNode* child = node->children; child != nullptr; child = child->next)
    {
        if ((child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) &&
            child->content != nullptr)
            text += reinterpret_cast<const char*>(child->content);
        else if (child->type == XML_ELEMENT_NODE)
            P_appendLiteralText(child, text);
    }
}

} // namespace

std::string CXmlElement::F_getLiteralText() const
{
    if (m_node == nullptr)
        return {};
    if ((m_node->type == XML_TEXT_NODE || m_node->type == XML_CDATA_SECTION_NODE) &&
        m_node->content != nullptr)
        return reinterpret_cast<const char*>(m_node->content);
    std::string text;
    P_appendLiteralText(m_node, text);
    return text;
}

bool CXmlElement::F_setText(const std::string& text) const
{
    if (m_node == nullptr || text.size() > static_cast<std::size_t>(INT_MAX) || !F_isValidUtf8(text))
        return false;
    // Clearing first and adding raw content keeps '&' and '<' literal (xmlNodeSetContent would
    // read them as markup).
    xmlNodeSetContent(m_node, nullptr);
    if (!text.empty())
        xmlNodeAddContentLen(m_node, F_xml(text), static_cast<int>(text.size()));
    return true;
}

bool CXmlElement::F_hasAttribute(const std::string& name) const
{
    return m_node != nullptr && xmlHasProp(m_node, F_xml(name)) != nullptr;
}

CXmlElement CXmlElement::F_getAttributeNode(const std::string& name) const
{
    if (m_node == nullptr || m_node->type != XML_ELEMENT_NODE)
        return CXmlElement();
    // xmlHasProp may answer a DTD declaration, which is no attribute node of the element.
    xmlAttrPtr attribute = xmlHasProp(m_node, F_xml(name));
    if (attribute == nullptr || attribute->type != XML_ATTRIBUTE_NODE)
        return CXmlElement();
    return CXmlElement(reinterpret_cast<xmlNode*>(attribute));
}

bool CXmlElement::F_getAttribute(const std::string& name, std::string& value) const
{
    if (!F_hasAttribute(name))
        return false;
    value = F_takeXmlString(xmlGetProp(m_node, F_xml(name)));
    return true;
}

bool CXmlElement::F_setAttribute(const std::string& name, const std::string& value) const
{
    if (m_node == nullptr || name.empty() || !F_isValidUtf8(value))
        return false;
    return xmlSetProp(m_node, F_xml(name), F_xml(value)) != nullptr;
}

} // namespace Platform
