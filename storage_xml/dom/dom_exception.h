#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace Storage_Xml
{

// A failed operation of the DOM layer: a null node or element, a text the document cannot hold,
// a node that cannot be created. The writers of the XML storage let it reach their entry point,
// which turns it into a CStorageXmlException; it never leaves the storage functions otherwise.
class CDomException : public std::runtime_error
{
  public:
    // Status codes of the layer, the values the storage reports as the error's code.
    static constexpr int32_t s_invalidPointer = static_cast<int32_t>(0x80004003u);
    static constexpr int32_t s_failure = static_cast<int32_t>(0x80004005u);
    static constexpr int32_t s_outOfMemory = static_cast<int32_t>(0x8007000Eu);
    static constexpr int32_t s_invalidArgument = static_cast<int32_t>(0x80070057u);

    // An empty description stands for the code's own text (F_getSystemText).
    explicit CDomException(int32_t code, const std::string& description = std::string());

    int32_t F_getCode() const { return m_code; }
    const std::string& F_getDescription() const { return m_description; }
    // The standard text of the code ("Unspecified error" for a code without one).
    static std::string F_getSystemText(int32_t code);

  private:
    int32_t m_code;
    std::string m_description;
};

} // namespace Storage_Xml
