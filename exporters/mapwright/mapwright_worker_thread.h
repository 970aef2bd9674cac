#pragma once

#include "exporters/common/exporter_channel_reader.h"
#include "exporters/common/exporter_worker_thread.h"
#include "exporters/common/navigation_field.h"
#include "exporters/mapwright/gis_format.h"
#include "exporters/mapwright/mapwright_config_file.h"
#include "exporters/mapwright/mapwright_parameters.h"
#include "platform/format_message.h"
#include "qdf/qdf_file.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class GDALDataset;
class OGRLayer;

namespace Platform
{
class CFileLock;
class CTemporaryFile;
} // namespace Platform

namespace Application_Mapwright
{

class CGdalErrors;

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

    // For tests: called with the temporary folder of the data set once GDAL has closed it, before it
    // is read back (a test damages the files there as a disk or a writer may).
    void P_setWrittenHook(std::function<void(const std::string& folder)> hook)
    {
        m_writtenHook = std::move(hook);
    }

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
    // The input opened, its channel selected and its UTC origin found; false with the result when the
    // export cannot go on.
    bool F_openInput(Storage_Qdf::CQdfFile& file, E_exportResult& result);
    // The checks of the output's path (and its earlier files') and the output reserved for the run;
    // false after an error message.
    bool F_prepareOutput(Platform::CFileLock& lock);
    // Gives the data set written in the folder (its main file named writtenName) its place, then
    // removes the earlier output's files it does not replace; false after an error message.
    bool F_commitOutput(Platform::CTemporaryFile& folder, const std::string& writtenName);
    // Creates the layer and its fields in the data source; none after an error message, GDAL's reason
    // (from gdalErrors) first.
    OGRLayer* F_createLayer(GDALDataset& dataSource, const CGisFormat& format, const _S_gisBounds& bounds,
                            CGdalErrors& gdalErrors);
    // The attributes of the point of the packet as the export writes them, featureNumber its "Id".
    _S_gisAttributes F_attributesOf(const std::vector<std::uint8_t>& payload,
                                    const Tools_DateTime::CDateTimeSpan& date,
                                    std::uint64_t featureNumber) const;
    // One point of the export: its packet's payload, its shifted date and its position.
    using TPointVisitor =
        std::function<bool(const std::vector<std::uint8_t>& payload,
                           const Tools_DateTime::CDateTimeSpan& date, const TGisPoint& point)>;
    // Reads the channel from its first packet and hands each point of the window to visit, which
    // answers false to end the export as failed; with report, the warnings on the window and the
    // points passed over follow.
    E_exportResult F_visitPoints(Storage_Qdf::CQdfFile& file, bool report, const TPointVisitor& visit);
    // False when an accuracy value that the export writes is not a number.
    bool F_areAttributesSound(const std::vector<std::uint8_t>& payload) const;
    // The extent of the points of the export; false when it did not end normally (result).
    bool F_findBounds(Storage_Qdf::CQdfFile& file, _S_gisBounds& bounds, E_exportResult& result);
    E_exportResult F_writeFeatures(Storage_Qdf::CQdfFile& file, OGRLayer& layer, const CGisFormat& format);
    // Reads the data set written back and compares it with the points of the channel: succeeded,
    // failed after an error message, or stopped.
    E_exportResult F_checkReadBack(Storage_Qdf::CQdfFile& file, const CGisFormat& format,
                                   const std::string& path);

    _S_mapwrightParameters m_parameters;
    std::string m_settingsPath;
    std::unique_ptr<Application_Mapwright_Configuration::CMapwrightConfigFile> m_settings;
    Storage_Qdf::CQdfChannel* m_channel = nullptr;
    _S_mapwrightFields m_fields;
    Tools_DateTime::CDateTime m_utcOrigin;
    bool m_canCreateFields = false;
    // The index of the first of the format's coordinate fields (CGisFormat::F_getCoordinateFields).
    int m_coordinateFieldIndex = 0;
    // The format numbers its records itself (CGisFormat::F_numbersFeatures): its features are handed
    // over without a number, the "Id" field still counting from 0.
    bool m_driverNumbersFeatures = false;
    // The extent of the layer (CGisFormat::F_needsBounds) runs across 180 degrees: its longitudes are
    // written from 0 to 360, the same places, so that its points lie within it.
    bool m_longitudesFromZero = false;
    // The points written.
    std::uint64_t m_pointCount = 0;
    std::function<void(const std::string& folder)> m_writtenHook;
    // The reader of the export's channel, whose losses are said after the export.
    std::unique_ptr<Application_Exporters::CExporterChannelReader> m_reader;
};

} // namespace Application_Mapwright
