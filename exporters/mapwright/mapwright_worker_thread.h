#pragma once

#include "exporters/common/exporter_channel_reader.h"
#include "exporters/common/exporter_worker_thread.h"
#include "exporters/common/navigation_field.h"
#include "exporters/mapwright/mapwright_config_file.h"
#include "exporters/mapwright/mapwright_parameters.h"
#include "platform/format_message.h"
#include "qdf/qdf_file.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GDALDataset;
class OGRLayer;

namespace Application_Mapwright
{

// The fields of the selected channel that the export reads.
struct _S_mapwrightFields
{
    using TField = Application_Exporters::_S_navigationField;

    TField date;
    TField latitude, longitude, altitude;
    TField sdX, sdY, sdZ;
    TField covariance;
    bool hasStandardDeviations = false;
    bool hasCovariance = false;
};

// The export of the positions of one channel of a QDF file as a layer of points "Points" in WGS 84
// geographic coordinates (longitude, latitude, altitude), written through GDAL/OGR by the driver
// named on the command line. The data source is built in a temporary folder beside the output and
// its files take their places only when the export is complete, so a failed or stopped export
// leaves no output that looks complete.
class CMapwrightWorkerThread : public Application_Exporters::CExporterWorkerThread
{
  public:
    using TParameters = _S_mapwrightParameters;

    explicit CMapwrightWorkerThread(Communication_Interface::IExporterNotification& notifier);
    ~CMapwrightWorkerThread() override;

    // Copied while the thread does not run.
    void P_setParameters(const _S_mapwrightParameters& parameters) { m_parameters = parameters; }
    // The settings file read at the start of each export; the program's own by default.
    void P_setSettingsPath(const std::string& path) { m_settingsPath = path; }

    // Finds the channel and its fields; false after an error message.
    bool F_selectChannel(Storage_Qdf::CQdfFile& file);
    const _S_mapwrightFields& F_getFields() const { return m_fields; }

  protected:
    Application_Exporters::E_exportResult F_export() override;

  private:
    using E_exportResult = Application_Exporters::E_exportResult;

    // The export proper; F_export says afterwards when no output was written.
    E_exportResult F_exportFiles();
    void P_send(int level, std::uint32_t id, const std::vector<Platform::CMessageArg>& inserts = {});
    void P_setGdalData();
    bool F_findUtcOrigin(Storage_Qdf::CQdfFile& file, E_exportResult& result);
    // The files that an earlier output of this path left, which the new one replaces.
    std::vector<std::string> F_earlierOutputs() const;
    // Creates the layer and its fields in the data source; false after an error message.
    OGRLayer* F_createLayer(GDALDataset& dataSource);
    E_exportResult F_writeFeatures(Storage_Qdf::CQdfFile& file,
                                   Application_Exporters::CExporterChannelReader& reader, OGRLayer& layer);

    _S_mapwrightParameters m_parameters;
    std::string m_settingsPath;
    std::unique_ptr<Application_Mapwright_Configuration::CMapwrightConfigFile> m_settings;
    Storage_Qdf::CQdfChannel* m_channel = nullptr;
    _S_mapwrightFields m_fields;
    Tools_DateTime::CDateTime m_utcOrigin;
    bool m_canCreateFields = false;
    // The format numbers its records itself from 1 and refuses a feature number of 0 (MapInfo): its
    // features are handed over without one, the "Id" field still counting from 0.
    bool m_driverNumbersFeatures = false;
};

} // namespace Application_Mapwright
