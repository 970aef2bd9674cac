#pragma once

#include "foundation/xml_config_item.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Application
{

// One element of a settings file with its values, subsections and collections. A program derives
// its sections from it and creates their items in its constructor with P_addItem.
class CXmlConfigSection : public CXmlConfigItem
{
  public:
    // Binds at once, so that the element exists before the derived constructor adds its items.
    CXmlConfigSection(CXmlConfigFile& file, CXmlConfigItem* parent, std::string name);
    // Takes the given element without looking it up (the items of a collection).
    CXmlConfigSection(CXmlConfigFile& file, CXmlConfigItem* parent, std::string name,
                      Platform::CXmlElement element);
    ~CXmlConfigSection() override;

    // The first child element of the parent with the section's name, created when missing; then
    // every item is bound again in creation order.
    void P_bind() override;
    Platform::CXmlElement F_getElement() const override;
    // Takes the element and binds every item again, in order.
    virtual void P_setElement(Platform::CXmlElement element);

    const std::string& F_getName() const { return m_name; }

  protected:
    // Creates an item, appends it to the items (which the section owns) and answers it.
    template <class T, class... TArgs> T& P_addItem(TArgs&&... args)
    {
        auto item = std::make_unique<T>(std::forward<TArgs>(args)...);
        T& result = *item;
        m_items.push_back(std::move(item));
        return result;
    }

  private:
    void P_bindItems();

    std::string m_name;
    std::vector<std::unique_ptr<CXmlConfigItem>> m_items;
    Platform::CXmlElement m_element;
};

} // namespace Application
