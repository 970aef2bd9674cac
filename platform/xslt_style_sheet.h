#pragma once

#include "platform/xml_document.h"

#include <string>

struct _xsltStylesheet;

namespace Platform
{

// A compiled XSLT 1.0 style sheet.
//
// A style sheet may read local files (xsl:import, xsl:include, document()) but never the network,
// and a transformation never writes a file or creates a folder: xsl:document and every other
// write fail the transformation. The limits are libxslt's security preferences, set for the whole
// program the first time a style sheet is loaded; libxslt's messages are collected, never printed.
class CXsltStyleSheet
{
  public:
    CXsltStyleSheet() = default;
    ~CXsltStyleSheet();
    CXsltStyleSheet(const CXsltStyleSheet&) = delete;
    CXsltStyleSheet& operator=(const CXsltStyleSheet&) = delete;

    // Replaces the sheet by the one of the file; on failure the sheet is null and error says why.
    bool F_loadFile(const std::string& path, std::string& error);
    bool F_isNull() const { return m_styleSheet == nullptr; }

    // Applies the sheet to the document; output receives the result as the sheet's xsl:output
    // serialises it (method, encoding, indentation). False, with the reason, when the sheet is
    // null, the document empty, or the transformation fails or is ended by xsl:message.
    bool F_transform(const CXmlDocument& document, std::string& output, std::string& error) const;

  private:
    _xsltStylesheet* m_styleSheet = nullptr;
};

} // namespace Platform
