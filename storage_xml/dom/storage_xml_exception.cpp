/*
 * Builds the storage's error objects, either from a catalogue number with its inserts or from a
 * failed DOM operation. A factory passes its number and inserts to one helper, which fetches the
 * template, fills it in and wraps the result with the default code. Template and factory must
 * therefore agree on the order of the inserts. DOM errors bypass the catalogue and keep their own
 * code.
 */
#include "storage_xml/dom/storage_xml_exception.h"

#include "platform/format_message.h"
#include "storage_xml/dom/dom_exception.h"

#include <vector>

namespace Storage_Xml
{

namespace
{

// Inserts go by position: the first fills %1, the second %2, and so on.
std::unique_ptr<CStorageXmlException> F_create(uint32_t messageId,
                                               const std::vector<Platform::CMessageArg>& inserts)
{
    return std::make_unique<CStorageXmlException>(
        Platform::F_formatMessage(F_getStorageMessageText(messageId), inserts));
}

// The name is needed for the message, so a null element raises CDomException here and the factory
// returns no error object.
std::string F_getElementName(const Platform::CXmlElement& element)
{
    if (element.F_isNull())
        throw CDomException(CDomException::s_invalidPointer);
    return element.F_getName();
}

} // namespace

// The description wins because it is the more specific text: an error described as "why" gives the
// message "why", while one with a code alone gets the standard text of that code.
CStorageXmlException::CStorageXmlException(const CDomException& error)
    : m_message(error.F_getDescription().empty() ? CDomException::F_getSystemText(error.F_getCode())
                                                 : error.F_getDescription()),
      m_code(error.F_getCode())
{
}

// 9603 and 9604 number the element differently, %3 and %2, because only the first has an insert
// for the value.
std::string F_getStorageMessageText(uint32_t messageId)
{
    switch (messageId)
    {
    case 9600:
        return "element '%1' is missing";
    case 9601:
        return "bad value for element '%1'";
    case 9602:
        return "cannot access to attribute '%1' on element '%2'";
    case 9603:
        return "bad attribute value ('%1'=\"%2\") on element '%3'";
    case 9604:
        return "bad attribute value ('%1') on element '%2'";
    case 9605:
        return "the variable '%1' is already defined";
    case 9606:
        return "the parameter '%1' is not defined";
    case 9607:
        return "the data source '%1' is not defined";
    case 9608:
        return "the variable '%1' is not defined";
    // An unknown number gives an empty template, not a failure.
    default:
        return {};
    }
}

// A missing element has no node to read a name from, so the caller gives the name as text.
std::unique_ptr<CStorageXmlException> F_createElementMissingException(const std::string& elementName)
{
    return F_create(9600, {elementName});
}

std::unique_ptr<CStorageXmlException> F_createBadElementValueException(const std::string& elementName)
{
    return F_create(9601, {elementName});
}

// The attribute is the first insert and the element the second, the reverse of the parameter
// order.
std::unique_ptr<CStorageXmlException> F_createAttributeAccessException(const Platform::CXmlElement& element,
                                                                       const std::string& attributeName)
{
    return F_create(9602, {attributeName, F_getElementName(element)});
}

std::unique_ptr<CStorageXmlException> F_createBadAttributeValueException(const Platform::CXmlElement& element,
                                                                         const std::string* value,
                                                                         const std::string& attributeName)
{
    // The pointer, not the content, decides: an empty string still gives 9603 and shows as "", and
    // only null gives 9604.
    if (value != nullptr)
        return F_create(9603, {attributeName, *value, F_getElementName(element)});
    return F_create(9604, {attributeName, F_getElementName(element)});
}

std::unique_ptr<CStorageXmlException> F_createVariableAlreadyDefinedException(const std::string& variableName)
{
    return F_create(9605, {variableName});
}

std::unique_ptr<CStorageXmlException> F_createParameterNotDefinedException(const std::string& parameterName)
{
    return F_create(9606, {parameterName});
}

std::unique_ptr<CStorageXmlException> F_createDataSourceNotDefinedException(const std::string& dataSourceId)
{
    return F_create(9607, {dataSourceId});
}

// A further message needs its case in F_getStorageMessageText as well as a factory, or its text
// would be empty.
std::unique_ptr<CStorageXmlException> F_createVariableNotDefinedException(const std::string& variableName)
{
    return F_create(9608, {variableName});
}

} // namespace Storage_Xml
