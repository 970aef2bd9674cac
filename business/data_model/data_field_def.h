/*
 * Adds to a layer child the name and index of the packet field it reads, both set at construction
 * and without setters.
 */
#pragma once

#include "business/data_model/data_layer_child.h"

#include <cstdint>
#include <string>

namespace Business_DataModel
{

// A child of a layer that reads one field of the channel's packets.
class CDataFieldDef : public CDataLayerChild
{
  public:
    const std::string& F_getPacketFieldName() const { return m_packetFieldName; }
    uint16_t F_getPacketFieldIndex() const { return m_packetFieldIndex; }

  protected:
    // Protected, so a field exists only as part of a derived definition such as CDataEnumDef.
    CDataFieldDef(CDataLayer* layer, CDataGroup* parent, const std::string& packetFieldName,
                  uint16_t packetFieldIndex, const std::string& name, const std::string& description)
        : CDataLayerChild(layer, parent, name, description), m_packetFieldName(packetFieldName),
          m_packetFieldIndex(packetFieldIndex)
    {
    }

  private:
    std::string m_packetFieldName;
    // Stored as given; nothing here checks it against the name.
    uint16_t m_packetFieldIndex;
};

} // namespace Business_DataModel
