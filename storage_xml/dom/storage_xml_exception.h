#pragma once

#include "platform/xml_element.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Storage_Xml
{

class CDomException;

// The error object of the XML storage: a message and a code (a parser's error code, the status
// code of a failed DOM operation, or 1 for the storage's own messages). Readers and writers hand
// it to their caller through an out argument; it is a plain object, never thrown.
class CStorageXmlException
{
  public:
    static constexpr int32_t s_storageCode = 1;

    explicit CStorageXmlException(std::string message, int32_t code = s_storageCode)
        : m_message(std::move(message)), m_code(code)
    {
    }
    // From a failed DOM operation: its description, else the standard text of its code; its code.
    explicit CStorageXmlException(const CDomException& error);
    virtual ~CStorageXmlException() = default;

    const std::string& F_getMessage() const { return m_message; }
    int32_t F_getCode() const { return m_code; }
    // Set when the object is built: the object always stands for an error.
    bool F_isSet() const { return m_set; }

  private:
    std::string m_message;
    int32_t m_code;
    bool m_set = true;
};

// The catalogue of the storage's messages, texts 9600 to 9608 with their inserts; empty for
// another number.
std::string F_getStorageMessageText(uint32_t messageId);

// Each factory formats one text of the catalogue; the object has the code 1. The element's name
// is read from the element given (a null element raises CDomException).
// 9600 "element '%1' is missing".
std::unique_ptr<CStorageXmlException> F_createElementMissingException(const std::string& elementName);
// 9601 "bad value for element '%1'".
std::unique_ptr<CStorageXmlException> F_createBadElementValueException(const std::string& elementName);
// 9602 "cannot access to attribute '%1' on element '%2'".
std::unique_ptr<CStorageXmlException> F_createAttributeAccessException(const Platform::CXmlElement& element,
                                                                       const std::string& attributeName);
// 9603 "bad attribute value ('%1'="%2") on element '%3'" with a value, 9604 "bad attribute value
// ('%1') on element '%2'" without one.
std::unique_ptr<CStorageXmlException> F_createBadAttributeValueException(const Platform::CXmlElement& element,
                                                                         const std::string* value,
                                                                         const std::string& attributeName);
// 9605 "the variable '%1' is already defined".
std::unique_ptr<CStorageXmlException>
F_createVariableAlreadyDefinedException(const std::string& variableName);
// 9606 "the parameter '%1' is not defined".
std::unique_ptr<CStorageXmlException> F_createParameterNotDefinedException(const std::string& parameterName);
// 9607 "the data source '%1' is not defined".
std::unique_ptr<CStorageXmlException> F_createDataSourceNotDefinedException(const std::string& dataSourceId);
// 9608 "the variable '%1' is not defined".
std::unique_ptr<CStorageXmlException> F_createVariableNotDefinedException(const std::string& variableName);

} // namespace Storage_Xml
