#pragma once

#include "platform/xml_schema.h"

#include <cstdint>
#include <string>

namespace Storage_Xml
{

// Why a document did not load or did not validate: the first error and the collection of every
// error found.
class CXmlParseError
{
  public:
    // From the errors of one load or validation (at least one).
    explicit CXmlParseError(Platform::TXmlErrorList errors);

    // Never 0.
    int32_t F_getErrorCode() const { return m_errors.front().m_code; }
    const std::string& F_getReason() const { return m_errors.front().m_message; }
    const std::string& F_getUrl() const { return m_errors.front().m_file; }
    int32_t F_getLine() const { return m_errors.front().m_line; }
    int32_t F_getLinePosition() const { return m_errors.front().m_column; }

    // Every error, in the order found.
    const Platform::TXmlErrorList& F_getAllErrors() const { return m_errors; }

  private:
    Platform::TXmlErrorList m_errors;
};

} // namespace Storage_Xml
