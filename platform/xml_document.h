#pragma once

#include "platform/xml_element.h"

#include <string>

struct _xmlDoc;

namespace Platform
{

// Owns one libxml2 document. Texts in memory are UTF-8; a file's declared encoding is converted
// on load and the chosen encoding is applied on save.
//
// Files are parsed without network access and without loading DTDs or expanding external
// entities, so a document cannot make the program read other files or reach the network.
class CXmlDocument
{
  public:
    // Holds no document until one is created or loaded.
    CXmlDocument();
    ~CXmlDocument();
    CXmlDocument(const CXmlDocument&) = delete;
    CXmlDocument& operator=(const CXmlDocument&) = delete;
    CXmlDocument(CXmlDocument&& other) noexcept;
    CXmlDocument& operator=(CXmlDocument&& other) noexcept;

    // Replaces the content by a new document (XML 1.0 declaration, one empty root of that name).
    bool F_createNew(const std::string& rootName);

    // What a file holds: data drops the blank text between elements; a style sheet keeps its
    // text as written (its CDATA sections merged into text), since blank text in a template can be
    // output. Both are read under the same rules: no network, no DTD, no entity substitution.
    enum class E_content
    {
        data,
        styleSheet,
    };

    // Replace the content by the parsed file or text. On failure the content is unchanged and
    // the error says why ("path:line: reason").
    bool F_loadFile(const std::string& path, std::string& error, E_content content = E_content::data);
    bool F_loadText(const std::string& text, std::string& error);

    // Writes the document indented, converted to the encoding (unrepresentable characters become
    // character references). The file is written beside the target and renamed over it, so a
    // failed save leaves the old file as it was.
    bool F_saveFile(const std::string& path, std::string& error,
                    const std::string& encoding = "ISO-8859-1") const;
    // The indented document as bytes in the encoding; false when there is no document or the
    // encoding is unknown.
    bool F_saveText(std::string& text, const std::string& encoding = "UTF-8") const;

    // False, with "<document>: entity declarations are not accepted", when the document type
    // declares an entity. Readers that take the text of elements with its references expanded
    // refuse such documents: a small file of nested entities expands into gigabytes.
    bool F_checkNoEntityDeclarations(std::string& error) const;

    bool F_isNull() const { return m_document == nullptr; }
    // The root element, or a null handle when there is no document.
    CXmlElement F_getRoot() const;

    // The libxml2 document, for the layer's own extensions.
    _xmlDoc* F_native() const { return m_document; }
    // Hands the libxml2 document over to the caller, who frees it; the object holds none after.
    _xmlDoc* F_releaseNative();

  private:
    void P_replace(_xmlDoc* document);

    _xmlDoc* m_document = nullptr;
};

} // namespace Platform
