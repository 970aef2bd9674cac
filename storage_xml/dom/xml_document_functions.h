#pragma once

#include "business/project/code_keywords.h"
#include "platform/xml_document.h"
#include "platform/xml_element.h"
#include "storage_xml/dom/storage_xml_exception.h"

#include <cstdint>
#include <memory>
#include <string>

// The document functions that every XML reader and writer of the storage shares: loading with its
// messages, the indented save, finding or creating children and writing typed values. The typed
// readers are in storage_xml/dom/dom_helpers.h.
//
// Writers raise CDomException on a null element or node and on a text that an XML file cannot
// carry (not UTF-8, or a character outside XML 1.0 such as a control character); the writer's
// entry point turns it into a CStorageXmlException. Numbers are written in the "C" form.
namespace Storage_Xml
{

// The document of the file, or none with a new error object: "File '<path>' not found" (code 1)
// when nothing exists at the path, else the parser's reason with its error code.
std::unique_ptr<Platform::CXmlDocument> F_loadXmlDocument(const std::string& path,
                                                          std::unique_ptr<CStorageXmlException>& exception);

// Writes the document indented, declared encoding "iso-8859-1" and standalone "yes" (characters
// beyond that encoding become character references). The file is written beside the target and
// renamed over it when complete, so a failed save leaves the target as it was. When the indented
// form cannot be produced the document is written unindented in UTF-8. False, with the reason in
// error when asked for, when no file could be written.
bool F_saveIndented(const Platform::CXmlDocument& document, const std::string& path,
                    std::string* error = nullptr);

// The first child element of that name, or a new one appended as the parent's last child.
// Always true; raises on a null parent or an empty name.
bool F_getOrCreateChildElement(const Platform::CXmlElement& parent, const std::string& name,
                               Platform::CXmlElement& element);
// A new element of that name appended as the parent's last child; raises as above.
Platform::CXmlElement F_appendChildElement(const Platform::CXmlElement& parent, const std::string& name);

// "%.*f" with the precision, "%g" when it is below -1 (-1 itself formats like "%f").
std::string F_formatDouble(double value, int32_t precision);

// Creates or replaces the attribute.
bool F_setAttribute(const Platform::CXmlElement& element, const std::string& name, const std::string& text);
// "true" or "false".
bool F_setBoolAttribute(const Platform::CXmlElement& element, const std::string& name, bool value);
// "%08x".
bool F_setHexAttribute(const Platform::CXmlElement& element, const std::string& name, uint32_t value);
bool F_setDoubleAttribute(const Platform::CXmlElement& element, const std::string& name, double value,
                          int32_t precision);
bool F_setFloatAttribute(const Platform::CXmlElement& element, const std::string& name, float value,
                         int32_t precision);
// The keyword of the first row holding the value, else the value as "%d".
bool F_setEnumAttribute(const Platform::CXmlElement& element, const std::string& name, int32_t value,
                        Business::TCodeKeywords table);

// Replaces all content of the node by the text.
bool F_setNodeText(const Platform::CXmlElement& node, const std::string& text);
bool F_setDoubleNodeValue(const Platform::CXmlElement& node, double value, int32_t precision);
bool F_setIntNodeValue(const Platform::CXmlElement& node, int32_t value);
bool F_setUnsignedNodeValue(const Platform::CXmlElement& node, uint32_t value);
// As F_setEnumAttribute, as the node's text; false (nothing written) for a null node.
bool F_setEnumNodeValue(const Platform::CXmlElement& node, int32_t value, Business::TCodeKeywords table);

// Appends the text as CDATA (line breaks kept). A "]]>" in the text is split over two sections so
// the file stays well-formed; a text holding characters beyond "iso-8859-1" is appended as a
// plain text node instead, since a CDATA section cannot carry character references. Readers of
// the node's whole text get the text back either way.
void P_appendCDataText(const Platform::CXmlElement& element, const std::string& text);

// True when the text is UTF-8 made only of characters that XML 1.0 allows.
bool F_isXmlText(const std::string& text);

} // namespace Storage_Xml
