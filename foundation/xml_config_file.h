#pragma once

#include "foundation/xml_config_section.h"
#include "platform/xml_document.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Application
{

// A settings file: an XML document with the root "configuration" and one element per top-level
// section. A program derives its file class and creates its sections in its constructor with
// P_addSection; every setting then holds its default until F_load reads the file.
class CXmlConfigFile
{
  public:
    static constexpr const char* c_rootName = "configuration";

    // Starts with a new document holding only the empty root.
    CXmlConfigFile();
    virtual ~CXmlConfigFile();
    CXmlConfigFile(const CXmlConfigFile&) = delete;
    CXmlConfigFile& operator=(const CXmlConfigFile&) = delete;

    // Reads the file and binds every section again, completing with defaults what it lacks.
    // A missing or unparsable file, or one that declares entities, answers false and the file
    // keeps its previous document.
    bool F_load(const std::string& path);
    bool F_load(const std::string& path, std::string& error);

    // Gives the other file object this file's document and binds the other's sections again, so
    // that the sections of both live in one file on disk; false, nothing changed, when this file
    // has no document.
    bool F_shareDocument(CXmlConfigFile& other) const;

    // Writes the whole document, indented, in "iso-8859-1" (the GUI saves at exit). A failed save
    // leaves the file on disk as it was.
    bool F_save(const std::string& path) const;
    bool F_save(const std::string& path, std::string& error) const;

    const std::shared_ptr<Platform::CXmlDocument>& F_getDocument() const { return m_document; }
    Platform::CXmlElement F_getRootElement() const;

  protected:
    // Creates a top-level item (a section, or a collection of elements directly under the root),
    // appends it to the items (which the file owns) and answers it.
    template <class T, class... TArgs> T& P_addSection(TArgs&&... args)
    {
        auto section = std::make_unique<T>(std::forward<TArgs>(args)...);
        T& result = *section;
        m_sections.push_back(std::move(section));
        return result;
    }

  private:
    void P_setDocument(std::shared_ptr<Platform::CXmlDocument> document);

    // Declared first, so that the sections are deleted before the document they point into.
    std::shared_ptr<Platform::CXmlDocument> m_document;
    std::vector<std::unique_ptr<CXmlConfigItem>> m_sections;
};

} // namespace Application
