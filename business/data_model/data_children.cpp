/*
 * Creates, deletes and finds the children of one level of the data tree. Additions touch this
 * level only, while removal and the searches go down by calling the same operation on the list
 * held by each group. The list owns the children, and the pointers handed out are plain views that
 * end with the child.
 */
#include "business/data_model/data_children.h"

#include "business/data_model/data_enum_def.h"
#include "business/data_model/data_group.h"
#include "business/data_model/data_measure_def.h"

#include <memory>

namespace Business_DataModel
{

CDataGroup* CDataChildren::F_addGroup(const std::string& name, const std::string& description)
{
    auto group = std::make_unique<CDataGroup>(m_layer, m_parent, name, description);
    // Taken before the move, which leaves the local pointer empty. The address stays good as the
    // list grows, because the list holds pointers and not the groups themselves.
    CDataGroup* added = group.get();
    m_children.push_back(std::move(group));
    return added;
}

CDataMeasureDef* CDataChildren::F_addMeasure(const std::string& packetFieldName, uint16_t packetFieldIndex,
                                             const std::string& name, const std::string& description,
                                             uint8_t nature)
{
    auto measure = std::make_unique<CDataMeasureDef>(m_layer, m_parent, packetFieldName, packetFieldIndex,
                                                     name, description, nature);
    CDataMeasureDef* added = measure.get();
    m_children.push_back(std::move(measure));
    return added;
}

CDataEnumDef* CDataChildren::F_addEnum(const std::string& packetFieldName, uint16_t packetFieldIndex,
                                       const std::string& name, const std::string& description, uint16_t size,
                                       uint16_t startBit)
{
    auto enumeration = std::make_unique<CDataEnumDef>(m_layer, m_parent, packetFieldName, packetFieldIndex,
                                                      name, description, size, startBit);
    CDataEnumDef* added = enumeration.get();
    m_children.push_back(std::move(enumeration));
    return added;
}

// The child's address is invalid once this returns true. Removing a group takes its whole subtree
// with it.
bool CDataChildren::F_removeChild(const CDataLayerChild* child)
{
    if (Business::F_removeOwned(m_children, child))
        return true;
    for (const std::unique_ptr<CDataLayerChild>& held : m_children)
    {
        // Returns as soon as a group reports success, so the remaining groups are not searched.
        if (auto* group = dynamic_cast<CDataGroup*>(held.get());
            group != nullptr && group->F_removeChild(child))
            return true;
    }
    return false;
}

// Follows list order, not depth: a match inside an earlier group wins over a later one at this
// level. Enumerations fail both casts and are passed over, even with the same packet field.
CDataMeasureDef* CDataChildren::F_findMeasure(const std::string& packetFieldName) const
{
    for (const std::unique_ptr<CDataLayerChild>& held : m_children)
    {
        if (auto* measure = dynamic_cast<CDataMeasureDef*>(held.get()))
        {
            if (measure->F_getPacketFieldName() == packetFieldName)
                return measure;
        }
        else if (auto* group = dynamic_cast<CDataGroup*>(held.get()))
        {
            if (CDataMeasureDef* found = group->F_getChildList().F_findMeasure(packetFieldName))
                return found;
        }
    }
    return nullptr;
}

// The field name alone is not enough, since several enumerations can read different bits of one
// packet field.
CDataEnumDef* CDataChildren::F_findEnum(const std::string& packetFieldName, const std::string& enumName) const
{
    for (const std::unique_ptr<CDataLayerChild>& held : m_children)
    {
        if (auto* enumeration = dynamic_cast<CDataEnumDef*>(held.get()))
        {
            if (enumeration->F_getPacketFieldName() == packetFieldName &&
                enumeration->F_getName() == enumName)
                return enumeration;
        }
        else if (auto* group = dynamic_cast<CDataGroup*>(held.get()))
        {
            if (CDataEnumDef* found = group->F_getChildList().F_findEnum(packetFieldName, enumName))
                return found;
        }
    }
    return nullptr;
}

} // namespace Business_DataModel
