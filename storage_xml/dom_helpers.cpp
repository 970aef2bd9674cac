/*
 * Reads typed values out of elements in two steps: fetch the text of a node or attribute, then
 * convert it. The two are joined by &&, so a missing node or attribute ends the read before any
 * conversion. The number getters share F_convert, which takes the conversion as a function
 * pointer, while flags go through F_textToBool. Each step writes its out value only on success,
 * which keeps the caller's value intact on failure.
 */
#include "storage_xml/dom_helpers.h"

#include "foundation/text_conversion.h"

#include <algorithm>

namespace Storage_Xml
{

namespace
{

// Fixes base 10 and gives the signature that F_convert expects of its function pointer.
bool F_textToDecimalUInt(const std::string& text, uint32_t& value)
{
    return Tools::F_textToUInt(text, value, 10);
}

bool F_textToDecimalUShort(const std::string& text, uint16_t& value)
{
    return Tools::F_textToUShort(text, value, 10);
}

// The out value changes only when the whole text converts.
template <class T>
bool F_convert(const std::string& text, T& value, bool (*convert)(const std::string&, T&))
{
    // A separate variable takes whatever the conversion may write before it fails, so the caller's
    // value is not disturbed.
    T number{};
    if (!convert(text, number))
        return false;
    value = number;
    return true;
}

} // namespace

bool F_getNodeText(const Platform::CXmlElement& node, std::string& text)
{
    if (node.F_isNull())
        return false;
    text = node.F_getLiteralText();
    return true;
}

bool F_getRealNodeValue(const Platform::CXmlElement& node, double& value)
{
    std::string text;
    return F_getNodeText(node, text) && F_convert(text, value, &Tools::F_textToDouble);
}

bool F_getUnsignedNodeValue(const Platform::CXmlElement& node, uint32_t& value)
{
    std::string text;
    return F_getNodeText(node, text) && F_convert(text, value, &F_textToDecimalUInt);
}

bool F_hasAttribute(const Platform::CXmlElement& element, const std::string& name)
{
    return !element.F_getAttributeNode(name).F_isNull();
}

bool F_getAttribute(const Platform::CXmlElement& element, const std::string& name, std::string& value)
{
    const Platform::CXmlElement attribute = element.F_getAttributeNode(name);
    // A missing attribute gives false, an empty one true with an empty text.
    if (attribute.F_isNull())
        return false;
    value = attribute.F_getLiteralText();
    return true;
}

bool F_getRealAttribute(const Platform::CXmlElement& element, const std::string& name, double& value)
{
    std::string text;
    return F_getAttribute(element, name, text) && F_convert(text, value, &Tools::F_textToDouble);
}

bool F_getUnsignedAttribute(const Platform::CXmlElement& element, const std::string& name, uint32_t& value)
{
    std::string text;
    return F_getAttribute(element, name, text) && F_convert(text, value, &F_textToDecimalUInt);
}

bool F_getUShortAttribute(const Platform::CXmlElement& element, const std::string& name, uint16_t& value)
{
    std::string text;
    return F_getAttribute(element, name, text) && F_convert(text, value, &F_textToDecimalUShort);
}

bool F_textToBool(const std::string& text, bool& value)
{
    // ASCII lower case, whatever the locale says.
    std::string lower = text;
    // Only A to Z are mapped, so "TRUE" and "On" match the words below, and bytes outside ASCII
    // stay as they are.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    struct _S_word
    {
        const char* m_text;
        bool m_value;
    };
    static const _S_word words[] = {{"yes", true}, {"true", true}, {"on", true},  {"1", true},
                                    {"no", false}, {"false", false}, {"off", false}, {"0", false}};
    for (const _S_word& word : words)
    {
        // The whole text must match: " yes" with a leading blank gives false and leaves value
        // alone.
        if (lower == word.m_text)
        {
            value = word.m_value;
            return true;
        }
    }
    return false;
}

bool F_getBoolAttribute(const Platform::CXmlElement& element, const std::string& name, bool& value)
{
    std::string text;
    return F_getAttribute(element, name, text) && F_textToBool(text, value);
}

} // namespace Storage_Xml
