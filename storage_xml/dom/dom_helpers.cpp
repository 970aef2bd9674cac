/*
 * Turns attribute and node text into typed values in two steps: F_getNodeText or F_getAttribute
 * fetches the literal text into a local string, then F_convert, F_textToBool or F_textToEnum
 * parses it. The && between the steps skips the parse when the fetch fails, and a typed value is
 * written only after its parse succeeds, so a default set by the caller beforehand survives.
 * F_replaceEvery and F_unescapeText work on plain strings alone. Nothing is kept between calls;
 * the statics are constant tables.
 */
#include "storage_xml/dom/dom_helpers.h"

#include "foundation/text_conversion.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace Storage_Xml
{

namespace
{

// Fixes the base at 10 and provides the two-parameter signature that F_convert's function pointer
// takes, as the two wrappers below do for their type and base.
bool F_textToDecimalUInt(const std::string& text, uint32_t& value)
{
    return Tools::F_textToUInt(text, value, 10);
}

bool F_textToDecimalUShort(const std::string& text, uint16_t& value)
{
    return Tools::F_textToUShort(text, value, 10);
}

bool F_textToHexUInt(const std::string& text, uint32_t& value)
{
    return Tools::F_textToUInt(text, value, 16);
}

// The out value changes only when the whole text converts.
template <class T> bool F_convert(const std::string& text, T& value, bool (*convert)(const std::string&, T&))
{
    // T is deduced from both value and convert, so the two must agree exactly: a uint16_t target
    // with a uint32_t parser does not compile.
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

bool F_getUShortNodeValue(const Platform::CXmlElement& node, uint16_t& value)
{
    std::string text;
    return F_getNodeText(node, text) && F_convert(text, value, &F_textToDecimalUShort);
}

bool F_hasAttribute(const Platform::CXmlElement& element, const std::string& name)
{
    return !element.F_getAttributeNode(name).F_isNull();
}

bool F_getAttribute(const Platform::CXmlElement& element, const std::string& name, std::string& value)
{
    const Platform::CXmlElement attribute = element.F_getAttributeNode(name);
    if (attribute.F_isNull())
    {
        value.clear();
        return false;
    }
    value = attribute.F_getLiteralText();
    return true;
}

bool F_getRealAttribute(const Platform::CXmlElement& element, const std::string& name, double& value)
{
    std::string text;
    return F_getAttribute(element, name, text) && F_convert(text, value, &Tools::F_textToDouble);
}

bool F_getFloatAttribute(const Platform::CXmlElement& element, const std::string& name, float& value)
{
    double number = 0.0;
    if (!F_getRealAttribute(element, name, number))
        return false;
    // Digits beyond a float's precision are rounded, not refused: "16777217" is stored as
    // 16777216.
    value = static_cast<float>(number);
    return true;
}

bool F_getIntAttribute(const Platform::CXmlElement& element, const std::string& name, int32_t& value)
{
    std::string text;
    return F_getAttribute(element, name, text) && F_convert(text, value, &Tools::F_textToInt);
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

bool F_getHexAttribute(const Platform::CXmlElement& element, const std::string& name, uint32_t& value)
{
    std::string text;
    return F_getAttribute(element, name, text) && F_convert(text, value, &F_textToHexUInt);
}

bool F_textToBool(const std::string& text, bool& value)
{
    // ASCII lower case, whatever the locale says.
    std::string lower = text;
    // Bytes outside A to Z pass through unchanged, so UTF-8 text is not altered.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    struct _S_word
    {
        const char* m_text;
        bool m_value;
    };
    // Whole words only, without trimming: "TRUE" folds to "true" and matches, while "", "2" and "
    // yes" match no row.
    static const _S_word words[] = {{"yes", true}, {"true", true},   {"on", true},   {"1", true},
                                    {"no", false}, {"false", false}, {"off", false}, {"0", false}};
    for (const _S_word& word : words)
    {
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

bool F_getAttributeOrChildText(const Platform::CXmlElement& element, const std::string& name,
                               std::string& text)
{
    if (element.F_isNull())
        return false;
    // The test comes first because F_getAttribute empties its text when the attribute is absent,
    // and text must stay as it was if the child is missing too. An attribute that is present but
    // empty still wins over the child.
    if (F_hasAttribute(element, name))
        return F_getAttribute(element, name, text);
    std::string child;
    if (!F_getNodeText(element.F_getFirstChild(name), child))
        return false;
    // For "\n yes \n" first is 2 and last is 4, so three characters, "yes", are kept. A child
    // holding only blanks gives an empty text and true, which F_textToBool then refuses. Attribute
    // text is not trimmed.
    const std::size_t first = child.find_first_not_of(" \t\r\n");
    const std::size_t last = child.find_last_not_of(" \t\r\n");
    text = first == std::string::npos ? std::string() : child.substr(first, last - first + 1);
    return true;
}

bool F_getBoolAttributeOrChild(const Platform::CXmlElement& element, const std::string& name, bool& value)
{
    std::string text;
    return F_getAttributeOrChildText(element, name, text) && F_textToBool(text, value);
}

std::string F_replaceEvery(const std::string& text, const std::string& from, const std::string& to)
{
    // An empty from would be found at the same position again and again, and the loop would not
    // end.
    if (from.empty() || from == to)
        return text;
    std::string result;
    std::size_t position = 0;
    // The search runs over text, not result, so inserted text is never matched again and a to that
    // contains from still terminates. Matches do not overlap: "aaa" with "aa" replaced by "b"
    // gives "ba".
    for (std::size_t found = text.find(from); found != std::string::npos; found = text.find(from, position))
    {
        result.append(text, position, found - position);
        result += to;
        position = found + from.size();
    }
    // The tail after the last match; with no match position is still 0 and the whole text is
    // copied.
    result.append(text, position, std::string::npos);
    return result;
}

bool F_textToEnum(const std::string& text, int32_t& value, Business::TCodeKeywords table, bool anyNumber)
{
    // Keywords go before numbers, so a keyword made of digits gives its row's code. Rows with a
    // null keyword are skipped, since comparing a std::string with a null pointer is undefined.
    for (const Business::_S_codeKeyword& row : table)
    {
        if (row.m_keyword != nullptr && text == row.m_keyword)
        {
            value = row.m_code;
            return true;
        }
    }
    uint32_t number = 0;
    if (!Tools::F_textToUInt(text, number, 10))
        return false;
    // A number beyond the signed range would come back as another code.
    if (number > static_cast<uint32_t>(INT32_MAX))
        return false;
    // 2147483647 still gets here; 4294967295 was refused above and would otherwise have become -1.
    const int32_t code = static_cast<int32_t>(number);
    // With rows for codes 1 and 2 only, "7" is refused here and value stays unchanged; with
    // anyNumber it gives 7.
    if (!anyNumber && Business::F_findCode(table, code) == nullptr)
        return false;
    value = code;
    return true;
}

bool F_getEnumAttribute(const Platform::CXmlElement& element, const std::string& name, int32_t& value,
                        Business::TCodeKeywords table, bool anyNumber)
{
    std::string text;
    return F_getAttribute(element, name, text) && F_textToEnum(text, value, table, anyNumber);
}

bool F_getEnumNodeValue(const Platform::CXmlElement& node, int32_t& value, Business::TCodeKeywords table,
                        bool anyNumber)
{
    std::string text;
    return F_getNodeText(node, text) && F_textToEnum(text, value, table, anyNumber);
}

std::string F_unescapeText(const std::string& text)
{
    // One pass per sequence, in this order, as the files were written for: a doubled backslash
    // is reduced first, so "\\\\n" ends as a line feed.
    static const std::pair<const char*, const char*> sequences[] = {
        {"\\\\", "\\"}, {"\\a", "\a"}, {"\\b", "\b"}, {"\\f", "\f"},  {"\\n", "\n"}, {"\\r", "\r"},
        {"\\t", "\t"},  {"\\v", "\v"}, {"\\'", "'"},  {"\\\"", "\""}, {"\\?", "?"}};
    std::string result = text;
    // Each pass reads the previous pass's result, so the order of the rows matters, but a pass
    // does not reread its own output. Three backslashes and an n become two and an n, then one
    // backslash followed by a line feed.
    for (const auto& [sequence, replacement] : sequences)
        result = F_replaceEvery(result, sequence, replacement);
    return result;
}

} // namespace Storage_Xml
