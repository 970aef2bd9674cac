#pragma once

#include "platform/xml_document.h"
#include "platform/xml_element.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Storage_Qdf
{
class CQdfPacketDef;
}

namespace Business_DataModel
{

class CDataLayer;

// The description file "dataModel.xml" (root "dataModel"), read once and shared by the data
// models of the process: how the packets of each packet-definition id and version are presented
// ("packetDefinition" elements) and how particular channels are named ("layer" elements).
//
// Elements are selected by comparing their attributes in code, never by an expression built from
// a channel name, so any name found in a data file is just a text to compare.
class CDataModelDescription
{
  public:
    // The shared description, loaded on the first call since the last release; none when the file
    // is missing or not well-formed (no message: the layers are then plain).
    static std::shared_ptr<const CDataModelDescription> F_acquire();
    // Drops the shared description and the record of the attempt, so the next acquisition reads
    // the file again. Holders of the old description keep it alive until they let it go.
    static void P_release();
    // The file to read; an empty path restores the default, "dataModel.xml" in the program's folder
    // (in the install tree: "../share/cormalins" from it).
    static void P_setFilePath(const std::string& path);
    static std::string F_getFilePath();

    // The "layer" element of that channel name and packet-definition id, or a null handle.
    Platform::CXmlElement F_findLayerElement(const std::string& channelName, uint16_t packetId) const;
    // The "packetDefinition" element of that id and version, or a null handle.
    Platform::CXmlElement F_findPacketDefinition(uint16_t packetId, uint32_t packetVersion) const;

    // Gives the layer the display name and description of its "layer" element; false (layer
    // unchanged) when there is none.
    bool F_nameLayer(CDataLayer& layer) const;
    // Builds the layer's children from the "packetDefinition" element of its packet; false when
    // there is none or a visible element cannot be built (the children built so far stay).
    bool F_describeLayer(CDataLayer& layer, const Storage_Qdf::CQdfPacketDef& packetDef) const;

  private:
    CDataModelDescription() = default;

    Platform::CXmlDocument m_document;
};

} // namespace Business_DataModel
