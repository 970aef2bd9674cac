#pragma once

#include "platform/xml_element.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Storage_Xml
{

// The error object of the XML storage: a message and a code (a parser's error code, or 1 for the
// storage's own messages). Readers hand it to their caller through an out argument; it is a plain
// object, never thrown.
class CStorageXmlException
{
public:
    static constexpr int32_t s_storageCode = 1;

    explicit CStorageXmlException(std::string message, int32_t code = s_storageCode)
        : m_message(std::move(message)), m_code(code)
    {
    }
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

// The storage's own messages (texts 9600 to 9604).
// 9600 "element '%1' is missing".
std::unique_ptr<CStorageXmlException> F_newMissingElementException(const std::string& elementName);
// 9601 "bad value for element '%1'".
std::unique_ptr<CStorageXmlException> F_newBadElementValueException(const std::string& elementName);
// 9602 "cannot access to attribute '%1' on element '%2'".
std::unique_ptr<CStorageXmlException> F_newAttributeAccessException(const Platform::CXmlElement& element,
                                                                    const std::string& attributeName);
// 9603 "bad attribute value ('%1'="%2") on element '%3'" with a value, 9604 "bad attribute value
// ('%1') on element '%2'" without one.
std::unique_ptr<CStorageXmlException> F_newBadAttributeValueException(const Platform::CXmlElement& element,
                                                                      const std::string* value,
                                                                      const std::string& attributeName);

} // namespace Storage_Xml
