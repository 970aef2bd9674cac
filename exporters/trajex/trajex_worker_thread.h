#pragma once

#include "exporters/common/exporter_channel_reader.h"
#include "exporters/common/exporter_worker_thread.h"
#include "exporters/common/navigation_field.h"
#include "exporters/trajex/trajex_config_file.h"
#include "exporters/trajex/trajex_parameters.h"
#include "platform/format_message.h"
#include "qdf/qdf_file.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Storage_Sbet
{
class CSbetFile;
class CSbetAccuracyFile;
} // namespace Storage_Sbet

namespace Application_Trajex
{

// The fields of the selected channel that the export reads, one slot per quantity.
struct _S_trajexFields
{
    using TField = Application_Exporters::_S_navigationField;

    TField date;
    TField latitude, longitude, height;
    TField positionSd1, positionSd2, heightSd;
    TField heading, roll, pitch;
    TField headingSd, rollSd, pitchSd;
    TField speedNorth, speedEast, speedUp;
    TField speedNorthSd, speedEastSd, speedUpSd;
    bool hasPositionSd = false;
    bool hasAttitudeSd = false;
    bool hasSpeedSd = false;
};

// The values of one packet.
struct _S_navigation
{
    Tools_DateTime::CDateTimeSpan date;
    double latitude = 0, longitude = 0, height = 0;
    double positionSd1 = 0, positionSd2 = 0, heightSd = 0;
    double heading = 0, roll = 0, pitch = 0;
    double headingSd = 0, rollSd = 0, pitchSd = 0;
    double speedNorth = 0, speedEast = 0, speedUp = 0;
    double speedNorthSd = 0, speedEastSd = 0, speedUpSd = 0;
};

// The export of one navigation channel of a QDF file as an SBET file and, on request, its accuracy
// file. The files are written under temporary names beside their places and take their names only
// when the export is complete: a failed or stopped export leaves no output that looks complete,
// and files already at those paths stay as they were.
class CTrajexWorkerThread : public Application_Exporters::CExporterWorkerThread
{
  public:
    using TParameters = _S_trajexParameters;

    explicit CTrajexWorkerThread(Communication_Interface::IExporterNotification& notifier);
    ~CTrajexWorkerThread() override;

    // Copied while the thread does not run.
    void P_setParameters(const _S_trajexParameters& parameters) { m_parameters = parameters; }
    // The settings file read at the start of each export; the program's own by default.
    void P_setSettingsPath(const std::string& path) { m_settingsPath = path; }

    // Finds the channel and its fields; false after an error message.
    bool F_selectChannel(Storage_Qdf::CQdfFile& file);
    const _S_trajexFields& F_getFields() const { return m_fields; }
    // The values of a payload of the channel's definition.
    _S_navigation F_extractNavigation(const std::vector<std::uint8_t>& payload) const;

  protected:
    Application_Exporters::E_exportResult F_export() override;

  private:
    using E_exportResult = Application_Exporters::E_exportResult;

    // The export proper; F_export says afterwards when no output was written.
    E_exportResult F_exportFiles();
    // Refuses outputs that are inputs or folders, then removes what killed runs left beside them.
    bool F_checkOutputs(const std::vector<std::string>& outputs, const std::vector<std::string>& inputs);
    void P_send(int level, std::uint32_t id, const std::vector<Platform::CMessageArg>& inserts = {});
    // The UTC origin from the file when the command line gave none; false when the export ends.
    bool F_findUtcOrigin(Storage_Qdf::CQdfFile& file, E_exportResult& result);
    E_exportResult F_writeRecords(Storage_Qdf::CQdfFile& file,
                                  Application_Exporters::CExporterChannelReader& reader,
                                  Storage_Sbet::CSbetFile& sbet, Storage_Sbet::CSbetAccuracyFile* accuracy);

    _S_trajexParameters m_parameters;
    std::string m_settingsPath;
    std::unique_ptr<Application_Trajex_Configuration::CTrajexConfigFile> m_settings;
    Storage_Qdf::CQdfChannel* m_channel = nullptr;
    _S_trajexFields m_fields;
    Tools_DateTime::CDateTime m_utcOrigin;
};

} // namespace Application_Trajex
