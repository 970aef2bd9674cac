/*
 * Loads, edits and saves XML documents on top of libxml2. Attribute writers end in F_setAttribute
 * and text writers in F_setNodeText, where the null check and the character check are made, so a
 * typed writer only has to format its value. Failures while editing the tree are thrown as
 * CDomException, whereas loading and saving report through their return value and an out
 * parameter.
 */
#include "storage_xml/dom/xml_document_functions.h"

#include "foundation/numeric_value_adaptor.h"
#include "storage_xml/dom/dom_exception.h"

#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <charconv>
#include <climits>
#include <cstdio>
#include <filesystem>

namespace Storage_Xml
{

namespace
{

void P_requireNode(const Platform::CXmlElement& node)
{
    if (node.F_isNull())
        throw CDomException(CDomException::s_invalidPointer);
}

// The check comes before the tree is changed, so a rejected text leaves the element as it was.
void P_requireXmlText(const std::string& text, const std::string& what)
{
    if (!F_isXmlText(text))
        throw CDomException(CDomException::s_invalidArgument,
                            what + " holds characters that an XML file cannot carry");
}

// Decodes one UTF-8 sequence at position; false for a malformed one.
bool F_decode(const std::string& text, std::size_t& position, uint32_t& codePoint)
{
    // Needs position below text.size(). The cast matters where char is signed: a byte such as 0xC3
    // would otherwise be negative and pass as ASCII in the next test.
    const auto lead = static_cast<unsigned char>(text[position]);
    std::size_t length = 0;
    uint32_t minimum = 0;
    if (lead < 0x80)
    {
        codePoint = lead;
        ++position;
        return true;
    }
    if ((lead & 0xE0) == 0xC0)
    {
        length = 2;
        codePoint = lead & 0x1F;
        // The smallest value that needs this length; a smaller result is an overlong form, as in
        // C0 80, which decodes to 0 and is refused at the end.
        minimum = 0x80;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        length = 3;
        codePoint = lead & 0x0F;
        minimum = 0x800;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        length = 4;
        codePoint = lead & 0x07;
        minimum = 0x10000;
    }
    else
        return false;
    if (text.size() - position < length)
        return false;
    for (std::size_t index = 1; index < length; ++index)
    {
        const auto next = static_cast<unsigned char>(text[position + index]);
        if ((next & 0xC0) != 0x80)
            return false;
        // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and ends as
        // 0x20AC.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Advanced even when the range test then fails, so the position is meaningful only after a
    // true result; both calling loops stop at the first false.
    position += length;
    return codePoint >= minimum && codePoint <= 0x10FFFF;
}

bool F_isXmlCharacter(uint32_t c)
{
    // The gap from 0xD800 to 0xDFFF is the surrogates, which F_decode lets through: ED A0 80
    // decodes to 0xD800 and is refused only here.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

bool F_isLatin1(const std::string& text)
{
    std::size_t position = 0;
    uint32_t codePoint = 0;
    while (position < text.size())
        if (!F_decode(text, position, codePoint) || codePoint > 0xFF)
            return false;
    return true;
}

void P_setAttributeText(const Platform::CXmlElement& element, const std::string& name,
                        const std::string& text)
{
    P_requireNode(element);
    if (name.empty())
        throw CDomException(CDomException::s_invalidArgument, "an attribute needs a name");
    P_requireXmlText(text, "the value of attribute '" + name + "' of element '" + element.F_getName() + "'");
    if (!element.F_setAttribute(name, text))
        throw CDomException(CDomException::s_outOfMemory);
}

// Takes ownership of the node: libxml2 owns it once added and may merge a text node into a
// preceding one and free it, and a refused node is freed here. The caller must not use the pointer
// afterwards.
void P_appendNode(const Platform::CXmlElement& element, xmlNodePtr node)
{
    if (node == nullptr)
        throw CDomException(CDomException::s_outOfMemory);
    if (xmlAddChild(element.F_native(), node) == nullptr)
    {
        xmlFreeNode(node);
        throw CDomException(CDomException::s_failure);
    }
}

} // namespace

bool F_isXmlText(const std::string& text)
{
    std::size_t position = 0;
    uint32_t codePoint = 0;
    while (position < text.size())
        if (!F_decode(text, position, codePoint) || !F_isXmlCharacter(codePoint))
            return false;
    return true;
}

std::unique_ptr<Platform::CXmlDocument> F_loadXmlDocument(const std::string& path,
                                                          std::unique_ptr<CStorageXmlException>& exception)
{
    exception.reset();
    std::error_code code;
    // The error_code overload does not throw; a path that cannot be examined also counts as not
    // found.
    if (path.empty() || !std::filesystem::exists(path, code))
    {
        exception = std::make_unique<CStorageXmlException>("File '" + path + "' not found");
        return nullptr;
    }
    auto document = std::make_unique<Platform::CXmlDocument>();
    std::string reason;
    // libxml2 keeps the last error of the thread, so without the reset a failure that records none
    // would report the code of an earlier one.
    xmlResetLastError();
    if (document->F_loadFile(path, reason))
        return document;
    const xmlError* last = xmlGetLastError();
    const int32_t errorCode =
        last != nullptr && last->code != 0 ? last->code : CStorageXmlException::s_storageCode;
    if (reason.empty())
    {
        char text[32];
        std::snprintf(text, sizeof text, "error code 0x%08X", static_cast<unsigned>(errorCode));
        reason = text;
    }
    exception = std::make_unique<CStorageXmlException>(reason, errorCode);
    return nullptr;
}

bool F_saveIndented(const Platform::CXmlDocument& document, const std::string& path, std::string* error)
{
    std::string reason;
    if (document.F_isNull())
        reason = "no document to save";
    else
    {
        // The const covers only the handle: this changes the caller's document, and the flag stays
        // set after the call and in the UTF-8 attempt.
        document.F_native()->standalone = 1;
        if (document.F_saveFile(path, reason, "iso-8859-1"))
            return true;
        // The conversion is what may fail; UTF-8 carries every character.
        std::string fallbackReason;
        if (document.F_saveFile(path, fallbackReason, "UTF-8"))
            return true;
    }
    // The first attempt's reason is reported; that of the UTF-8 attempt is dropped.
    if (error != nullptr)
        *error = reason;
    return false;
}

bool F_getOrCreateChildElement(const Platform::CXmlElement& parent, const std::string& name,
                               Platform::CXmlElement& element)
{
    P_requireNode(parent);
    const Platform::CXmlElement found = parent.F_getFirstChild(name);
    element = found.F_isNull() ? F_appendChildElement(parent, name) : found;
    return true;
}

Platform::CXmlElement F_appendChildElement(const Platform::CXmlElement& parent, const std::string& name)
{
    P_requireNode(parent);
    if (name.empty())
        throw CDomException(CDomException::s_invalidArgument, "an element needs a name");
    const Platform::CXmlElement child = parent.F_appendChild(name);
    if (child.F_isNull())
        throw CDomException(CDomException::s_outOfMemory);
    return child;
}

std::string F_formatDouble(double value, int32_t precision)
{
    if (precision >= -1)
        return Business_UserInterface_Text::CNumericValueAdaptor::F_toFixedText(value, precision);
    char buffer[64];
    // Six significant digits whatever the locale: 1234567.0 becomes "1.23457e+06" and 0.5 becomes
    // "0.5". No terminator is written, so the string is built up to result.ptr.
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string();
}

bool F_setAttribute(const Platform::CXmlElement& element, const std::string& name, const std::string& text)
{
    P_setAttributeText(element, name, text);
    return true;
}

bool F_setBoolAttribute(const Platform::CXmlElement& element, const std::string& name, bool value)
{
    return F_setAttribute(element, name, value ? "true" : "false");
}

bool F_setHexAttribute(const Platform::CXmlElement& element, const std::string& name, uint32_t value)
{
    char text[16];
    // Eight digits and the terminator fit the 16 bytes; 255 gives "000000ff".
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
    return F_setAttribute(element, name, text);
}

bool F_setDoubleAttribute(const Platform::CXmlElement& element, const std::string& name, double value,
                          int32_t precision)
{
    return F_setAttribute(element, name, F_formatDouble(value, precision));
}

bool F_setFloatAttribute(const Platform::CXmlElement& element, const std::string& name, float value,
                         int32_t precision)
{
    // Widening keeps the float's exact value, so its rounding shows at high precision: 0.1f with
    // 10 decimals gives 0.1000000015.
    return F_setDoubleAttribute(element, name, static_cast<double>(value), precision);
}

bool F_setEnumAttribute(const Platform::CXmlElement& element, const std::string& name, int32_t value,
                        Business::TCodeKeywords table)
{
    return F_setAttribute(element, name, Business::F_codeToText(table, value));
}

bool F_setNodeText(const Platform::CXmlElement& node, const std::string& text)
{
    P_requireNode(node);
    P_requireXmlText(text, "the text of element '" + node.F_getName() + "'");
    if (!node.F_setText(text))
        throw CDomException(CDomException::s_outOfMemory);
    return true;
}

bool F_setDoubleNodeValue(const Platform::CXmlElement& node, double value, int32_t precision)
{
    return F_setNodeText(node, F_formatDouble(value, precision));
}

bool F_setIntNodeValue(const Platform::CXmlElement& node, int32_t value)
{
    return F_setNodeText(node, std::to_string(value));
}

bool F_setUnsignedNodeValue(const Platform::CXmlElement& node, uint32_t value)
{
    return F_setNodeText(node, std::to_string(value));
}

bool F_setEnumNodeValue(const Platform::CXmlElement& node, int32_t value, Business::TCodeKeywords table)
{
    if (node.F_isNull())
        return false;
    return F_setNodeText(node, Business::F_codeToText(table, value));
}

void P_appendCDataText(const Platform::CXmlElement& element, const std::string& text)
{
    P_requireNode(element);
    P_requireXmlText(text, "the text of element '" + element.F_getName() + "'");
    // libxml2 takes the length as int, so the casts below would not hold a longer one.
    if (text.size() > static_cast<std::size_t>(INT_MAX))
        throw CDomException(CDomException::s_outOfMemory);
    xmlDocPtr document = element.F_native()->doc;
    const auto* bytes = reinterpret_cast<const xmlChar*>(text.data());
    if (!F_isLatin1(text))
    {
        P_appendNode(element, xmlNewDocTextLen(document, bytes, static_cast<int>(text.size())));
        return;
    }
    // "]]>" ends a section: the first part keeps "]]", the next starts with ">".
    std::size_t start = 0;
    for (std::size_t found = text.find("]]>"); found != std::string::npos; found = text.find("]]>", start))
    {
        // For "a]]>b" found is 1, so the first section takes 3 bytes, "a]]", and the search and
        // the next section start at 3 with ">b".
        P_appendNode(element, xmlNewCDataBlock(document, bytes + start, static_cast<int>(found + 2 - start)));
        start = found + 2;
    }
    // Writes what follows the last split: the whole text when there was none, and an empty section
    // for an empty text.
    P_appendNode(element, xmlNewCDataBlock(document, bytes + start, static_cast<int>(text.size() - start)));
}

} // namespace Storage_Xml
