#pragma once

#include "business/project/code_keywords.h"
#include "platform/xml_element.h"

#include <cstdint>
#include <string>

// Typed reading of attributes and node texts, shared by the engine's readers and the GUI's. Every
// function answers false for a null handle and leaves its out value unchanged when it answers
// false (F_getAttribute also empties its text for an absent attribute). Entity references are never
// expanded: only the literal text of the document counts. Numbers are read in the "C" form.
namespace Storage_Xml
{

// The text of the node and its descendants.
bool F_getNodeText(const Platform::CXmlElement& node, std::string& text);
// The node's text as a real number (the whole text, blanks and tabs around allowed).
bool F_getRealNodeValue(const Platform::CXmlElement& node, double& value);
inline bool F_getDoubleNodeValue(const Platform::CXmlElement& node, double& value)
{
    return F_getRealNodeValue(node, value);
}
// The node's text as a decimal unsigned 32-bit number (no sign "-").
bool F_getUnsignedNodeValue(const Platform::CXmlElement& node, uint32_t& value);
// Decimal, no sign "-", at most 65535.
bool F_getUShortNodeValue(const Platform::CXmlElement& node, uint16_t& value);

// True when the element has an attribute of that name, also with an empty value.
bool F_hasAttribute(const Platform::CXmlElement& element, const std::string& name);
// The attribute's value (an empty value gives an empty text and true); false and an empty text
// when the element has no such attribute.
bool F_getAttribute(const Platform::CXmlElement& element, const std::string& name, std::string& value);
bool F_getRealAttribute(const Platform::CXmlElement& element, const std::string& name, double& value);
inline bool F_getDoubleAttribute(const Platform::CXmlElement& element, const std::string& name, double& value)
{
    return F_getRealAttribute(element, name, value);
}
// Read as a double, then stored as a float.
bool F_getFloatAttribute(const Platform::CXmlElement& element, const std::string& name, float& value);
// Decimal, optional sign.
bool F_getIntAttribute(const Platform::CXmlElement& element, const std::string& name, int32_t& value);
// Decimal, no sign "-".
bool F_getUnsignedAttribute(const Platform::CXmlElement& element, const std::string& name, uint32_t& value);
// Decimal, no sign "-", at most 65535.
bool F_getUShortAttribute(const Platform::CXmlElement& element, const std::string& name, uint16_t& value);
// Hexadecimal ("0x" allowed), no sign.
bool F_getHexAttribute(const Platform::CXmlElement& element, const std::string& name, uint32_t& value);
// "yes", "true", "on", "1" give true and "no", "false", "off", "0" give false, in any case; any
// other text answers false.
bool F_getBoolAttribute(const Platform::CXmlElement& element, const std::string& name, bool& value);

// The flag of a text as F_getBoolAttribute reads it.
bool F_textToBool(const std::string& text, bool& value);

// A value that one writer puts in an attribute and another in the text of a child element of the
// same name (the configuration logs' "dataReceived" flags): the attribute when the element has it,
// else the first such child's text, blanks and line ends around it left out. False when it has
// neither.
bool F_getAttributeOrChildText(const Platform::CXmlElement& element, const std::string& name,
                               std::string& text);
// The same read as a flag; false when absent or not a flag.
bool F_getBoolAttributeOrChild(const Platform::CXmlElement& element, const std::string& name, bool& value);

// A keyword of the table (exact spelling, first row in table order) gives its code. Otherwise a
// decimal number without sign: with anyNumber any such number up to 2147483647, else only the
// code of a row. False for any other text and for an absent attribute.
bool F_getEnumAttribute(const Platform::CXmlElement& element, const std::string& name, int32_t& value,
                        Business::TCodeKeywords table, bool anyNumber);
// The same applied to the node's text.
bool F_getEnumNodeValue(const Platform::CXmlElement& node, int32_t& value, Business::TCodeKeywords table,
                        bool anyNumber);
bool F_textToEnum(const std::string& text, int32_t& value, Business::TCodeKeywords table, bool anyNumber);

// Every occurrence of from, left to right, replaced by to.
std::string F_replaceEvery(const std::string& text, const std::string& from, const std::string& to);

// Replaces the escape sequences \\, \a, \b, \f, \n, \r, \t, \v, \', \" and \?, in that order, each
// over the whole text; a backslash before any other character stays.
std::string F_unescapeText(const std::string& text);

} // namespace Storage_Xml
