/*
 * Keeps one XML document and the top-level items bound to it. A load parses into a separate
 * document, and F_shareDocument passes on the current one; both end in P_setDocument, which swaps
 * the pointer and binds each item again. Saving writes the document as it stands, including what
 * other file objects sharing it have put there.
 */
#include "foundation/xml_config_file.h"

#include <stdexcept>

namespace Application
{

CXmlConfigFile::CXmlConfigFile() : m_document(std::make_shared<Platform::CXmlDocument>())
{
    if (!m_document->F_createNew(c_rootName))
        throw std::runtime_error("cannot create the settings document");
}

CXmlConfigFile::~CXmlConfigFile() = default;

bool CXmlConfigFile::F_load(const std::string& path)
{
    std::string error;
    return F_load(path, error);
}

bool CXmlConfigFile::F_load(const std::string& path, std::string& error)
{
    auto document = std::make_shared<Platform::CXmlDocument>();
    if (!document->F_loadFile(path, error) || !document->F_checkNoEntityDeclarations(error))
        return false;
    P_setDocument(std::move(document));
    return true;
}

bool CXmlConfigFile::F_shareDocument(CXmlConfigFile& other) const
{
    if (!m_document || m_document->F_isNull())
        return false;
    // With itself there is nothing to hand over, so the sections keep their present binding.
    if (&other != this)
        other.P_setDocument(m_document);
    return true;
}

bool CXmlConfigFile::F_save(const std::string& path) const
{
    std::string error;
    return F_save(path, error);
}

bool CXmlConfigFile::F_save(const std::string& path, std::string& error) const
{
    if (!m_document)
    {
        error = "no settings document";
        return false;
    }
    return m_document->F_saveFile(path, error, "iso-8859-1");
}

Platform::CXmlElement CXmlConfigFile::F_getRootElement() const
{
    if (!m_document)
        return Platform::CXmlElement();
    return m_document->F_getRoot();
}

void CXmlConfigFile::P_setDocument(std::shared_ptr<Platform::CXmlDocument> document)
{
    // The old document stays alive until every section points into the new one.
    std::shared_ptr<Platform::CXmlDocument> old = std::exchange(m_document, std::move(document));
    // A collection deletes and recreates its items when bound, so references obtained from its
    // F_getItem do not survive a load or a share.
    for (const std::unique_ptr<CXmlConfigItem>& section : m_sections)
        section->P_bind();
}

} // namespace Application
