/*
 * Ties a section to its XML element and hands every rebinding down to its items: P_bind finds or
 * creates the element under the parent, P_setElement takes a given one. The element has to be set
 * before the items are bound, because a value's P_bind asks the section for it.
 */
#include "foundation/xml_config_section.h"

namespace Application
{

CXmlConfigSection::CXmlConfigSection(CXmlConfigFile& file, CXmlConfigItem* parent, std::string name)
    : CXmlConfigItem(file, parent), m_name(std::move(name))
{
    CXmlConfigSection::P_bind();
}

CXmlConfigSection::CXmlConfigSection(CXmlConfigFile& file, CXmlConfigItem* parent, std::string name,
                                     Platform::CXmlElement element)
    : CXmlConfigItem(file, parent), m_name(std::move(name))
{
    CXmlConfigSection::P_setElement(element);
}

CXmlConfigSection::~CXmlConfigSection() = default;

void CXmlConfigSection::P_bind()
{
    const Platform::CXmlElement parent = F_getParentElement();
    m_element = parent.F_getFirstChild(m_name);
    if (!m_element)
        m_element = parent.F_appendChild(m_name);
    P_bindItems();
}

Platform::CXmlElement CXmlConfigSection::F_getElement() const
{
    return m_element;
}

void CXmlConfigSection::P_setElement(Platform::CXmlElement element)
{
    m_element = element;
    P_bindItems();
}

void CXmlConfigSection::P_bindItems()
{
    // Does nothing during construction, when m_items is still empty.
    for (const std::unique_ptr<CXmlConfigItem>& item : m_items)
        item->P_bind();
}

} // namespace Application
