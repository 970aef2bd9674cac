#pragma once

#include "foundation/business_object.h"

#include <string>

namespace Business_DataModel
{

class CDataGroup;
class CDataLayer;

// Base of everything inside a layer of the data model: groups, measures and enumerations.
class CDataLayerChild : public Business::CBusinessObject
{
  public:
    CDataLayerChild(const CDataLayerChild&) = delete;
    CDataLayerChild& operator=(const CDataLayerChild&) = delete;
    ~CDataLayerChild() override = default;

    CDataLayer* F_getLayer() const { return m_layer; }
    // The enclosing group; none at the top level of the layer.
    CDataGroup* F_getParent() const { return m_parent; }
    const std::string& F_getName() const { return m_name; }
    const std::string& F_getDescription() const { return m_description; }
    void P_setDescription(const std::string& description) { m_description = description; }
    const std::string& F_getDisplayLabel() const { return m_displayLabel; }
    void P_setDisplayLabel(const std::string& label) { m_displayLabel = label; }

  protected:
    // The display label starts as the name.
    CDataLayerChild(CDataLayer* layer, CDataGroup* parent, const std::string& name,
                    const std::string& description)
        : m_layer(layer), m_parent(parent), m_name(name), m_description(description), m_displayLabel(name)
    {
    }

  private:
    CDataLayer* m_layer;
    CDataGroup* m_parent;
    std::string m_name;
    std::string m_description;
    std::string m_displayLabel;
};

} // namespace Business_DataModel
