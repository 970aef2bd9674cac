#pragma once

#include "foundation/xml_config_item.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Application
{

class CXmlConfigFile;

// The repeated elements of one name under a section (or under the root, for a collection of the
// file), each read as a T (a section class with the constructor T(file, parent, name, element)).
// A collection binds no element of its own; its items' elements exist only once added.
template <class T> class CXmlConfigCollection : public CXmlConfigItem
{
  public:
    CXmlConfigCollection(CXmlConfigFile& file, CXmlConfigItem* parent, std::string name)
        : CXmlConfigItem(file, parent), m_name(std::move(name))
    {
        CXmlConfigCollection::P_bind();
    }

    // Rebuilds the items from the elements of the collection's name, in document order.
    void P_bind() override
    {
        m_items.clear();
        if (m_name.empty())
            return;
        for (const Platform::CXmlElement& element : F_getParentElement().F_getChildren(m_name))
            m_items.push_back(std::make_unique<T>(F_getFile(), this, m_name, element));
    }

    const std::string& F_getName() const { return m_name; }
    std::size_t F_getCount() const { return m_items.size(); }
    // The item at that index (below F_getCount()).
    T& F_getItem(std::size_t index) const { return *m_items.at(index); }
    const std::vector<std::unique_ptr<T>>& F_getItems() const { return m_items; }

    // Appends a new element of the collection's name as the parent's last child and answers its
    // item, every value holding its default; none when the parent has no element.
    T* F_addItem()
    {
        if (m_name.empty())
            return nullptr;
        const Platform::CXmlElement element = F_getParentElement().F_appendChild(m_name);
        if (!element)
            return nullptr;
        m_items.push_back(std::make_unique<T>(F_getFile(), this, m_name, element));
        return m_items.back().get();
    }

    // Removes the item's element from the document and deletes the item; later items move down
    // by one. False, nothing changed, for an index past the end.
    bool P_removeItem(std::size_t index)
    {
        if (index >= m_items.size())
            return false;
        m_items[index]->F_getElement().F_remove();
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
        return true;
    }

  private:
    std::string m_name;
    std::vector<std::unique_ptr<T>> m_items;
};

} // namespace Application
