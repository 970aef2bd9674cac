#pragma once

#include "business/data_model/data_layer_child.h"
#include "business/project/owned_list.h"

#include <cstdint>
#include <string>

namespace Business_DataModel
{

class CDataEnumDef;
class CDataGroup;
class CDataLayer;
class CDataMeasureDef;

// The ordered children of a layer or of a group, owned, with the walks that both share. A child
// created here records the layer and the group (none at the top level).
class CDataChildren
{
  public:
    using TChildren = Business::TOwnedList<CDataLayerChild>;

    CDataChildren(CDataLayer* layer, CDataGroup* parent) : m_layer(layer), m_parent(parent) {}
    CDataChildren(const CDataChildren&) = delete;
    CDataChildren& operator=(const CDataChildren&) = delete;

    const TChildren& F_getChildren() const { return m_children; }

    CDataGroup* F_addGroup(const std::string& name, const std::string& description);
    CDataMeasureDef* F_addMeasure(const std::string& packetFieldName, uint16_t packetFieldIndex,
                                  const std::string& name, const std::string& description, uint8_t nature);
    CDataEnumDef* F_addEnum(const std::string& packetFieldName, uint16_t packetFieldIndex,
                            const std::string& name, const std::string& description, uint16_t size,
                            uint16_t startBit);
    // Deletes the child, looking at this level first and then inside each group, depth first;
    // false when it is nowhere.
    bool F_removeChild(const CDataLayerChild* child);
    void P_clear() { m_children.clear(); }

    // Walk in order, entering each group depth first: the first measure of that packet field.
    CDataMeasureDef* F_findMeasure(const std::string& packetFieldName) const;
    // The same walk for the first enumeration of that packet field and name.
    CDataEnumDef* F_findEnum(const std::string& packetFieldName, const std::string& enumName) const;

  private:
    CDataLayer* m_layer;
    CDataGroup* m_parent;
    TChildren m_children;
};

} // namespace Business_DataModel
