/*
 * Takes over an error list and makes sure it has a first entry and nonzero codes.
 */
#include "storage_xml/dom/xml_parse_error.h"

namespace Storage_Xml
{

CXmlParseError::CXmlParseError(Platform::TXmlErrorList errors) : m_errors(std::move(errors))
{
    // The getters call front(), which needs an entry.
    if (m_errors.empty())
        m_errors.push_back({1, 0, 0, {}, "unknown error"});
    for (Platform::_S_xmlError& error : m_errors)
        if (error.m_code == 0)
            error.m_code = 1;
}

} // namespace Storage_Xml
