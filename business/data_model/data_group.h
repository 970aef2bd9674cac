/*
 * Makes a tree node out of a layer child by giving it its own child list. The group forwards its
 * work to that list, which calls back into nested groups, so removals and searches recurse through
 * both classes.
 */
#pragma once

#include "business/data_model/data_children.h"
#include "business/data_model/data_layer_child.h"

#include <cstdint>
#include <string>

namespace Business_DataModel
{

// Declarations are enough here, as only pointers to these types are passed on.
class CDataEnumDef;
class CDataMeasureDef;

// A named group of children inside a layer; groups nest to any depth.
class CDataGroup : public CDataLayerChild
{
  public:
    // The list only stores the address of this group, which is why it can be passed before
    // construction ends.
    CDataGroup(CDataLayer* layer, CDataGroup* parent, const std::string& name, const std::string& description)
        : CDataLayerChild(layer, parent, name, description), m_children(layer, this)
    {
    }
    // Children go first, while the group is still whole.
    ~CDataGroup() override { m_children.P_clear(); }

    const CDataChildren::TChildren& F_getChildren() const { return m_children.F_getChildren(); }
    CDataChildren& F_getChildList() { return m_children; }
    const CDataChildren& F_getChildList() const { return m_children; }

    CDataGroup* F_addGroup(const std::string& name, const std::string& description)
    {
        return m_children.F_addGroup(name, description);
    }
    CDataMeasureDef* F_addMeasure(const std::string& packetFieldName, uint16_t packetFieldIndex,
                                  const std::string& name, const std::string& description, uint8_t nature)
    {
        return m_children.F_addMeasure(packetFieldName, packetFieldIndex, name, description, nature);
    }
    CDataEnumDef* F_addEnum(const std::string& packetFieldName, uint16_t packetFieldIndex,
                            const std::string& name, const std::string& description, uint16_t size,
                            uint16_t startBit)
    {
        return m_children.F_addEnum(packetFieldName, packetFieldIndex, name, description, size, startBit);
    }
    // Searches below this group only; the group itself must be removed through the list that owns
    // it.
    bool F_removeChild(const CDataLayerChild* child) { return m_children.F_removeChild(child); }

  private:
    // Cannot be copied, so neither can a group, and the parent address recorded in the children
    // stays right.
    CDataChildren m_children;
};

} // namespace Business_DataModel
