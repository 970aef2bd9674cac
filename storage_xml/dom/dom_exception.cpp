/*
 * Gives a DOM error its text: what() carries the description, or the code's fixed text when none
 * was passed, while F_getDescription still answers an empty string in that case.
 */
#include "storage_xml/dom/dom_exception.h"

namespace Storage_Xml
{

CDomException::CDomException(int32_t code, const std::string& description)
    : std::runtime_error(description.empty() ? F_getSystemText(code) : description), m_code(code),
      m_description(description)
{
}

std::string CDomException::F_getSystemText(int32_t code)
{
    switch (code)
    {
    case s_invalidPointer:
        return "Invalid pointer";
    case s_outOfMemory:
        return "Not enough memory resources are available to complete this operation.";
    case s_invalidArgument:
        return "The parameter is incorrect.";
    // s_failure has no case of its own and lands here.
    default:
        return "Unspecified error";
    }
}

} // namespace Storage_Xml
