/*
 * Builds and maintains the layers that present the channels of the data files. Adding a file opens
 * it, reads its header and passes each channel through F_addLayer, which names the layer, stores
 * it and then fills it. Naming and filling both try the shared XML description first and fall back
 * to built-in names and plain measures. A reload matches existing layers against the channels now
 * in the file and reuses F_addLayer for the new ones. Lookups and marks find layers by data file
 * pointer and layer name.
 */
#include "business/data_model/data_model.h"

#include "business/data_model/data_enum_def.h"
#include "business/data_model/data_measure_def.h"
#include "business/data_model/data_model_description.h"
#include "business/project/qdf_data_file.h"
#include "platform/format_message.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_file.h"

#include <algorithm>
#include <vector>

namespace Business_DataModel
{

namespace
{

bool F_endsWith(const std::string& text, const char* suffix)
{
    const std::string end(suffix);
    // The size test must come first: sizes are unsigned, so a text shorter than the suffix would
    // make the subtraction wrap around.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The display-name text of a result channel, by packet-definition id and name suffix; 0 for none.
uint32_t F_namingTextId(uint16_t packetId, const std::string& name)
{
    if (packetId == 90 && F_endsWith(name, "-nav"))
        return CDataModel::s_navigationAtText;
    if (packetId == 91 && F_endsWith(name, "-spd"))
        return CDataModel::s_speedAtText;
    if (packetId == 92 && F_endsWith(name, "-hea"))
        return CDataModel::s_heaveAtText;
    // Nine packet ids, 96 to 104, share this one text; the other texts belong to a single id each.
    if (packetId >= 96 && packetId <= 104 && F_endsWith(name, "-sst"))
        return CDataModel::s_sensorStatusForText;
    if (packetId == 110 && F_endsWith(name, "-cal"))
        return CDataModel::s_calibrationOfSensorText;
    return 0;
}

} // namespace

CDataModel::~CDataModel()
{
    // The layers go first, then this model's own reference, then the shared one. Another holder of
    // the description keeps it alive through its own shared pointer.
    m_layers.clear();
    m_description.reset();
    CDataModelDescription::P_release();
}

std::string CDataModel::F_getMessageText(uint32_t textId)
{
    switch (textId)
    {
    case s_navigationAtText:
        return "Navigation at '%1'";
    case s_speedAtText:
        return "Speed at '%1'";
    case s_heaveAtText:
        return "Heave at '%1'";
    case s_sensorStatusForText:
        return "Sensor status for '%1'";
    case s_calibrationOfSensorText:
        return "Calibration of sensor '%1'";
    default:
        return {};
    }
}

const CDataModelDescription* CDataModel::F_getDescription()
{
    // A separate flag is needed because a failed load also gives null. Testing the pointer alone
    // would ask for the description again on each call.
    if (!m_descriptionAcquired)
    {
        m_description = CDataModelDescription::F_acquire();
        m_descriptionAcquired = true;
    }
    return m_description.get();
}

void CDataModel::P_nameLayer(CDataLayer& layer)
{
    const CDataModelDescription* description = F_getDescription();
    // An entry in the description settles the matter even if it sets no display name; the built-in
    // names below are then not tried.
    if (description != nullptr && description->F_nameLayer(layer))
        return;
    const uint32_t textId = F_namingTextId(layer.F_getPacketId(), layer.F_getName());
    if (textId != 0)
    {
        const std::string& name = layer.F_getName();
        // All the suffixes are four characters long, and F_namingTextId has checked that one is
        // there, so the cut cannot underflow. Packet id 91 with the name "gps1-spd" leaves "gps1"
        // to go into "Speed at '%1'".
        layer.P_setDisplayName(
            Platform::F_formatMessage(F_getMessageText(textId), {name.substr(0, name.size() - 4)}));
    }
}

bool CDataModel::F_fillLayer(CDataLayer& layer, const Storage_Qdf::CQdfChannel& channel)
{
    layer.P_removeChildren();
    const Storage_Qdf::CQdfPacketDef& packetDef = channel.F_getPacketDef();
    const CDataModelDescription* description = F_getDescription();
    if (description != nullptr && description->F_describeLayer(layer, packetDef))
        return true;

    // A description that failed midway may have left some children behind. Without this second
    // clearing their fields would appear twice.
    layer.P_removeChildren();
    for (uint16_t i = 0; i < packetDef.F_getFieldCount(); ++i)
    {
        const Storage_Qdf::CQdfFieldDef* field = packetDef.F_getFieldDef(i);
        uint16_t index = 0;
        // The index kept in the measure is the one found by field name, not the loop counter. A
        // failure here leaves the measures made so far in the layer.
        if (field == nullptr || !packetDef.F_getFieldIndex(field->F_getName(), index))
            return false;
        // The field's unit serves as the measure's description.
        layer.F_addMeasure(field->F_getName(), index, field->F_getName(), field->F_getUnit(),
                           field->F_getNature());
    }
    return true;
}

bool CDataModel::F_addLayer(const Business_Processing::CQdfDataFile& dataFile,
                            const Storage_Qdf::CQdfChannel& channel)
{
    auto layer = std::make_unique<CDataLayer>(&dataFile, channel.F_getId(), channel.F_getName(),
                                              channel.F_getDescription(), channel.F_getPacketDef().F_getId(),
                                              channel.F_getPacketDef().F_getVersion());
    // Taken before the move, which leaves the local pointer empty. The layer itself stays at the
    // same address, so the reference remains good even when the list grows.
    CDataLayer& added = *layer;
    P_nameLayer(added);
    m_layers.push_back(std::move(layer));
    return F_fillLayer(added, channel);
}

bool CDataModel::F_addDataFile(const Business_Processing::CQdfDataFile& dataFile)
{
    Storage_Qdf::CQdfFile file(0, Storage_Qdf::E_qdfFileAccess::readOnly);
    if (!file.F_open(dataFile.F_getPath(), 0) || !file.F_readHeader())
        return false;
    for (const Storage_Qdf::CQdfChannel* channel : file.F_getChannels())
    {
        if (!F_addLayer(dataFile, *channel))
            return false;
    }
    return true;
}

bool CDataModel::F_reloadDataFile(const Business_Processing::CQdfDataFile& dataFile)
{
    // Starts with all layers of the file and shrinks as channels claim them; what is left at the
    // end is deleted. If the file cannot be read, nothing is claimed and all its layers go. These
    // pointers survive additions to m_layers, because the layers live on the heap.
    std::vector<CDataLayer*> collected;
    for (const std::unique_ptr<CDataLayer>& layer : m_layers)
    {
        if (layer->F_getDataFile() == &dataFile)
            collected.push_back(layer.get());
    }

    bool changed = false;
    Storage_Qdf::CQdfFile file(0, Storage_Qdf::E_qdfFileAccess::readOnly);
    if (file.F_open(dataFile.F_getPath(), 0) && file.F_readHeader())
    {
        for (const Storage_Qdf::CQdfChannel* channel : file.F_getChannels())
        {
            const auto kept = std::find_if(
                collected.begin(), collected.end(),
                [channel](const CDataLayer* layer)
                {
                    // The version counts as part of the identity: a channel that goes from version
                    // 2 to 3 gets a new layer, and its old one is removed.
                    return layer->F_getName() == channel->F_getName() &&
                           layer->F_getPacketId() == channel->F_getPacketDef().F_getId() &&
                           layer->F_getPacketVersion() == channel->F_getPacketDef().F_getVersion();
                });
            if (kept != collected.end())
            {
                (*kept)->P_setChannelId(channel->F_getId());
                // Taking the layer out spares it from deletion below and stops a second channel
                // with the same name and packet from claiming it too.
                collected.erase(kept);
                continue;
            }
            changed = true;
            if (!F_addLayer(dataFile, *channel))
                break;
        }
    }

    for (const CDataLayer* gone : collected)
    {
        Business::F_removeOwned(m_layers, gone);
        changed = true;
    }
    return changed;
}

void CDataModel::P_removeDataFile(const Business_Processing::CQdfDataFile* dataFile)
{
    // The file pointer is only compared, not followed.
    std::erase_if(m_layers, [dataFile](const std::unique_ptr<CDataLayer>& layer)
                  { return layer->F_getDataFile() == dataFile; });
}

CDataLayer* CDataModel::F_findLayer(const Business_Processing::CQdfDataFile* dataFile,
                                    const std::string& layerName) const
{
    // The first match in list order is returned, whereas P_markLayer goes on to mark later layers
    // of the same name.
    for (const std::unique_ptr<CDataLayer>& layer : m_layers)
    {
        if (layer->F_getDataFile() == dataFile && layer->F_getName() == layerName)
            return layer.get();
    }
    return nullptr;
}

CDataMeasureDef* CDataModel::F_findMeasure(const Business_Processing::CQdfDataFile* dataFile,
                                           const std::string& layerName,
                                           const std::string& packetFieldName) const
{
    const CDataLayer* layer = F_findLayer(dataFile, layerName);
    return layer != nullptr ? layer->F_getChildList().F_findMeasure(packetFieldName) : nullptr;
}

CDataEnumDef* CDataModel::F_findEnum(const Business_Processing::CQdfDataFile* dataFile,
                                     const std::string& layerName, const std::string& packetFieldName,
                                     const std::string& enumName) const
{
    const CDataLayer* layer = F_findLayer(dataFile, layerName);
    return layer != nullptr ? layer->F_getChildList().F_findEnum(packetFieldName, enumName) : nullptr;
}

bool CDataModel::F_isFileMarked(const Business_Processing::CQdfDataFile* dataFile) const
{
    // One marked layer is enough; a file without layers counts as unmarked.
    return std::any_of(m_layers.begin(), m_layers.end(),
                       [dataFile](const std::unique_ptr<CDataLayer>& layer)
                       { return layer->F_getDataFile() == dataFile && layer->F_isMarked(); });
}

void CDataModel::P_markLayer(const Business_Processing::CQdfDataFile* dataFile, const std::string& layerName)
{
    for (const std::unique_ptr<CDataLayer>& layer : m_layers)
    {
        if (layer->F_getDataFile() == dataFile && layer->F_getName() == layerName)
            layer->P_setMarked(true);
    }
}

} // namespace Business_DataModel
