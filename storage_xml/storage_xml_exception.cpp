/*
 * Builds the storage's error objects. Each function fills a message template with the element or
 * attribute names through F_formatMessage and returns a new object that the caller owns. None
 * passes a code, so they all carry the default s_storageCode, 1. The error comes back as a return
 * value and is not thrown.
 */
#include "storage_xml/storage_xml_exception.h"

#include "platform/format_message.h"

namespace Storage_Xml
{

std::unique_ptr<CStorageXmlException> F_newMissingElementException(const std::string& elementName)
{
    return std::make_unique<CStorageXmlException>(Platform::F_formatMessage("element '%1' is missing", {elementName}));
}

std::unique_ptr<CStorageXmlException> F_newBadElementValueException(const std::string& elementName)
{
    return std::make_unique<CStorageXmlException>(
        Platform::F_formatMessage("bad value for element '%1'", {elementName}));
}

std::unique_ptr<CStorageXmlException> F_newAttributeAccessException(const Platform::CXmlElement& element,
                                                                    const std::string& attributeName)
{
    return std::make_unique<CStorageXmlException>(Platform::F_formatMessage(
        "cannot access to attribute '%1' on element '%2'", {attributeName, element.F_getName()}));
}

std::unique_ptr<CStorageXmlException> F_newBadAttributeValueException(const Platform::CXmlElement& element,
                                                                      const std::string* value,
                                                                      const std::string& attributeName)
{
    // Null means there is no value to quote. An empty string is not null: it takes this branch and
    // is shown as a pair of quotes with nothing between. The element name moves from %3 to %2 in
    // the shorter text.
    if (value != nullptr)
        return std::make_unique<CStorageXmlException>(Platform::F_formatMessage(
            "bad attribute value ('%1'=\"%2\") on element '%3'", {attributeName, *value, element.F_getName()}));
    return std::make_unique<CStorageXmlException>(Platform::F_formatMessage(
        "bad attribute value ('%1') on element '%2'", {attributeName, element.F_getName()}));
}

} // namespace Storage_Xml
