#pragma once

#include "business/data_model/data_layer.h"
#include "business/project/owned_list.h"
#include "foundation/business_object.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Business_Processing
{
class CQdfDataFile;
}

namespace Storage_Qdf
{
class CQdfChannel;
}

namespace Business_DataModel
{

class CDataEnumDef;
class CDataMeasureDef;
class CDataModelDescription;

// The display model of the project's data files: one layer per channel of every data file, built
// from the description file "dataModel.xml" where it describes the channel's packet, else a plain
// layer with one measure per packet field.
class CDataModel : public Business::CBusinessObject
{
  public:
    // Ids of the display names given to the engine's result channels.
    static constexpr uint32_t s_navigationAtText = 9500;
    static constexpr uint32_t s_speedAtText = 9501;
    static constexpr uint32_t s_heaveAtText = 9502;
    static constexpr uint32_t s_sensorStatusForText = 9503;
    static constexpr uint32_t s_calibrationOfSensorText = 9504;

    CDataModel() = default;
    CDataModel(const CDataModel&) = delete;
    CDataModel& operator=(const CDataModel&) = delete;
    // Releases the shared description, so the next data model reads the file again.
    ~CDataModel() override;

    const Business::TOwnedList<CDataLayer>& F_getLayers() const { return m_layers; }

    // Builds one layer per channel of the file, in channel-table order. False when the file or its
    // header cannot be read (no layer), or when a layer cannot be filled (the layers made so far,
    // that one included, stay).
    bool F_addDataFile(const Business_Processing::CQdfDataFile& dataFile);
    // Brings the file's layers up to date after the file changed: layers of channels that are still
    // there (same name, packet id and version) are kept with their current channel id, new channels
    // get new layers, layers of vanished channels are deleted. True when a layer was added or
    // removed.
    bool F_reloadDataFile(const Business_Processing::CQdfDataFile& dataFile);
    void P_removeDataFile(const Business_Processing::CQdfDataFile* dataFile);

    CDataLayer* F_findLayer(const Business_Processing::CQdfDataFile* dataFile,
                            const std::string& layerName) const;
    CDataMeasureDef* F_findMeasure(const Business_Processing::CQdfDataFile* dataFile,
                                   const std::string& layerName, const std::string& packetFieldName) const;
    CDataEnumDef* F_findEnum(const Business_Processing::CQdfDataFile* dataFile, const std::string& layerName,
                             const std::string& packetFieldName, const std::string& enumName) const;

    bool F_isFileMarked(const Business_Processing::CQdfDataFile* dataFile) const;
    // Marks every layer of the file with that name (new data was seen on its channel).
    void P_markLayer(const Business_Processing::CQdfDataFile* dataFile, const std::string& layerName);

    // The catalogue text of a display-name id (9500 to 9504); empty for any other id.
    static std::string F_getMessageText(uint32_t textId);

  private:
    const CDataModelDescription* F_getDescription();
    // Creates, names, appends and fills the layer of a channel; false when filling fails.
    bool F_addLayer(const Business_Processing::CQdfDataFile& dataFile,
                    const Storage_Qdf::CQdfChannel& channel);
    void P_nameLayer(CDataLayer& layer);
    bool F_fillLayer(CDataLayer& layer, const Storage_Qdf::CQdfChannel& channel);

    Business::TOwnedList<CDataLayer> m_layers;
    std::shared_ptr<const CDataModelDescription> m_description;
    bool m_descriptionAcquired = false;
};

} // namespace Business_DataModel
