/*
 * Resolves where a settings item lives: under its parent's element, or under the file's root when
 * it has no parent.
 */
#include "foundation/xml_config_item.h"

#include "foundation/xml_config_file.h"

namespace Application
{

CXmlConfigItem::CXmlConfigItem(CXmlConfigFile& file, CXmlConfigItem* parent) : m_file(file), m_parent(parent)
{
}

CXmlConfigItem::~CXmlConfigItem() = default;

// CXmlConfigCollection keeps this version, so its items receive their element through their
// constructor.
Platform::CXmlElement CXmlConfigItem::F_getElement() const
{
    return Platform::CXmlElement();
}

Platform::CXmlElement CXmlConfigItem::F_getParentElement() const
{
    if (m_parent != nullptr)
        return m_parent->F_getElement();
    return m_file.F_getRootElement();
}

} // namespace Application
