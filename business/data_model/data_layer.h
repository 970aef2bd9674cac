#pragma once

#include "business/data_model/data_children.h"
#include "foundation/business_object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Business_Processing
{
class CQdfDataFile;
}

namespace Business_DataModel
{

class CDataEnumDef;
class CDataGroup;
class CDataMeasureDef;

// How one channel of one data file is presented: its display name and description, and the
// groups, measures and enumerations that show the fields of its packets.
class CDataLayer : public Business::CBusinessObject
{
  public:
    // The display name starts as the channel name.
    CDataLayer(const Business_Processing::CQdfDataFile* dataFile, uint16_t channelId, const std::string& name,
               const std::string& description, uint16_t packetId, uint32_t packetVersion);
    CDataLayer(const CDataLayer&) = delete;
    CDataLayer& operator=(const CDataLayer&) = delete;
    ~CDataLayer() override;

    const Business_Processing::CQdfDataFile* F_getDataFile() const { return m_dataFile; }
    uint16_t F_getChannelId() const { return m_channelId; }
    void P_setChannelId(uint16_t channelId) { m_channelId = channelId; }
    // The channel name.
    const std::string& F_getName() const { return m_name; }
    const std::string& F_getDescription() const { return m_description; }
    void P_setDescription(const std::string& description) { m_description = description; }
    const std::string& F_getDisplayName() const { return m_displayName; }
    void P_setDisplayName(const std::string& displayName) { m_displayName = displayName; }
    uint16_t F_getPacketId() const { return m_packetId; }
    uint32_t F_getPacketVersion() const { return m_packetVersion; }
    bool F_isMarked() const { return m_marked; }
    void P_setMarked(bool marked) { m_marked = marked; }

    const CDataChildren::TChildren& F_getChildren() const { return m_children.F_getChildren(); }
    CDataChildren& F_getChildList() { return m_children; }
    const CDataChildren& F_getChildList() const { return m_children; }
    // Every measure of the layer, at any depth, in creation order.
    const std::vector<CDataMeasureDef*>& F_getMeasures() const { return m_measures; }
    const std::vector<CDataMeasureDef*>& F_getGroupingMeasures() const { return m_groupingMeasures; }

    // The first measure of the layer whose name is that text.
    CDataMeasureDef* F_findFieldDef(const std::string& packetFieldName) const;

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
    bool F_removeChild(const CDataLayerChild* child) { return m_children.F_removeChild(child); }
    void P_removeChildren() { m_children.P_clear(); }

    // A measure of the layer that can group statistics (listed once).
    void P_addGroupingMeasure(CDataMeasureDef* measure);

    // Kept up to date by the measures themselves.
    void P_registerMeasure(CDataMeasureDef* measure);
    void P_forgetMeasure(const CDataMeasureDef* measure);

  private:
    const Business_Processing::CQdfDataFile* m_dataFile;
    uint16_t m_channelId;
    std::vector<CDataMeasureDef*> m_measures;
    std::vector<CDataMeasureDef*> m_groupingMeasures;
    CDataChildren m_children;
    std::string m_name;
    std::string m_description;
    std::string m_displayName;
    uint16_t m_packetId;
    uint32_t m_packetVersion;
    bool m_marked = false;
};

} // namespace Business_DataModel
