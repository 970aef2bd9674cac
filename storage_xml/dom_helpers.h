#pragma once

#include "platform/xml_element.h"

#include <cstdint>
#include <string>

// Typed reading of attributes and node texts. Every function answers false for a null handle and
// leaves its out value unchanged when it answers false. Entity references are never expanded:
// only the literal text of the document counts.
namespace Storage_Xml
{

// The text of the node and its descendants.
bool F_getNodeText(const Platform::CXmlElement& node, std::string& text);
// The node's text as a real number (the whole text, blanks and tabs around allowed).
bool F_getRealNodeValue(const Platform::CXmlElement& node, double& value);
// The node's text as a decimal unsigned 32-bit number (no sign "-").
bool F_getUnsignedNodeValue(const Platform::CXmlElement& node, uint32_t& value);

// True when the element has an attribute of that name, also with an empty value.
bool F_hasAttribute(const Platform::CXmlElement& element, const std::string& name);
// The attribute's value; false when the element has no such attribute.
bool F_getAttribute(const Platform::CXmlElement& element, const std::string& name, std::string& value);
bool F_getRealAttribute(const Platform::CXmlElement& element, const std::string& name, double& value);
// Decimal, no sign "-".
bool F_getUnsignedAttribute(const Platform::CXmlElement& element, const std::string& name, uint32_t& value);
// Decimal, no sign "-", at most 65535.
bool F_getUShortAttribute(const Platform::CXmlElement& element, const std::string& name, uint16_t& value);
// "yes", "true", "on", "1" give true and "no", "false", "off", "0" give false, in any case; any
// other text answers false.
bool F_getBoolAttribute(const Platform::CXmlElement& element, const std::string& name, bool& value);

// The flag of a text as F_getBoolAttribute reads it.
bool F_textToBool(const std::string& text, bool& value);

} // namespace Storage_Xml
