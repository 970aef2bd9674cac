#pragma once

#include "analyser/configuration_log_file.h"
#include "analyser/trackscan_config_file.h"
#include "analyser/trackscan_messages.h"
#include "business/data_io/udt_data_engine.h"
#include "business/data_io/udt_input_files.h"
#include "business/data_model/adaptor_library.h"
#include "business/data_model/value.h"
#include "business/project/pelkor_decode_log.h"
#include "business/templates/udt_user_defined_template.h"
#include "foundation/date_time_span.h"
#include "foundation/process_interfaces.h"
#include "foundation/thread.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Application_Trackscan
{

class CReportChart;
class CReportCriteria;
class CTrackscanManager;

// The report's charts by key index, several charts to a key.
using TReportCharts = std::multimap<int, std::unique_ptr<CReportChart>>;

// What one analysis is asked to do: the command line's values.
struct _S_runParameters
{
    // /from and /to; invalid when not given.
    Tools_DateTime::CDateTimeSpan m_from{0, Tools_DateTime::CDateTimeSpan::E_invalid};
    Tools_DateTime::CDateTimeSpan m_to{0, Tools_DateTime::CDateTimeSpan::E_invalid};
    std::string m_inputPath;
    std::string m_outputPath;
};

// The state of the report's record loop that the value evaluation reads and moves.
struct _S_runState
{
    // The records of the primary channel inside the window of /from and /to.
    std::uint64_t m_recordsInWindow = 0;
    float m_latitudeCosine = 1.0F;
    bool m_headingPerformance = false;
    bool m_initialAlignment = false;
    bool m_roughAlignment = true;
    bool m_staticRoughAlignment = true;
    bool m_noIp = true;
    int m_imuState = -1;
    // The records whose IMU values no IMU gives (they fail the IMU check), of those with IMU values,
    // and the first one's time.
    std::uint64_t m_unmeasurableImuRecords = 0;
    std::uint64_t m_imuRecords = 0;
    std::int64_t m_firstUnmeasurableImuTicks = 0;
    bool m_utc = false;
    float m_fogLimit = 0.15F;
    int m_northingColour = -1;
    int m_pairingColour = -1;
};

// Reset at each record.
struct _S_recordState
{
    float m_latitude = 0.0F;
    float m_longitude = 0.0F;
    float m_northingSd = 0.0F;
    float m_eastingSd = 0.0F;
    float m_worstGps1 = 2.0F;
    float m_worstGps2 = 2.0F;
    float m_worstDmi = 2.0F;
    bool m_positionAiding = false;
    bool m_speedAiding = false;
    bool m_zupt = false;
    int m_pairingCode = 3;
    bool m_sensorFlag = false;
    CReportChart* m_northingChart = nullptr;
    CReportChart* m_pairingChart = nullptr;
    std::vector<CReportChart*> m_latitudeCharts;
};

// The thread of one analysis: settings, the recording's project and logs, the input file with its
// channels sorted by kind, the in-memory template of the data to read, the binding of its record to
// the template data engine, the UTC origin and the report. Whatever happens, the end of the run
// reports progress 100 and ends the program's command loop.
class CTrackscanWorkerThread : public Tools::CThread
{
  public:
    CTrackscanWorkerThread(Communication_Interface::IExporterNotification& notifier,
                           CTrackscanManager* manager);
    ~CTrackscanWorkerThread() override;

    // Creates and loads the settings (the program path with ".conf.xml" added). Always true.
    bool InitInstance() override;
    // The analysis; answers 0.
    int Run() override;

    void P_setRunParameters(const _S_runParameters& parameters) { m_run = parameters; }
    // True when the last analysis ended on an error and wrote no complete report.
    bool F_hasFailed() const { return m_failed.load(); }
    // True when the last report lost input data: an input file cut short, damage passed (warned).
    bool F_isIncomplete() const { return m_incomplete.load(); }
    // True when a stop ended the last analysis before its report was complete: no report was
    // written (warned).
    bool F_wasStopped() const { return m_stopped.load(); }

    static std::string F_getProgramPath();
    static std::string F_getProgramFolder();

    // The processing project and the decoder log of an input: "<stem>-ins.qdf" or
    // "<stem>-replay.qdf" give "<stem>.tkprjx" and "<stem>.log.xml"; any other name gives none.
    static std::string F_projectPathOf(const std::string& inputPath);
    static std::string F_decoderLogPathOf(const std::string& inputPath);

    // The adaptor library beside the program, or a default one. Always true.
    bool F_loadAdaptorLibrary();
    // The project, the decoder log and the configuration log that belong to the input. True when
    // the recording's information was read.
    bool F_readProjectInformation();

    // Turns one value into the report's number and moves the run's flags; false for a value that is
    // not to be charted (no number, or the status of a sensor the recording lacks).
    bool F_evaluateValue(int keyIndex, const Business_DataIO::CValue& value, float& number, _S_runState& run,
                         _S_recordState& record);
    // Whether an IMU packet's gyro or accelerometer value is one an IMU gives: a whole count, or a
    // real that is finite, within 1e4 and not below the smallest normal float unless zero.
    static bool F_isMeasurableImuValue(const Business_DataIO::CValue& value);

    // The state that the project, the logs and the channel sorting fill.
    TSensorTable& F_getSensorTable() { return m_insInformation.m_sensors; }
    _S_insInformation& F_getInsInformation() { return m_insInformation; }
    const std::string& F_getInformationText() const { return m_informationText; }
    void P_setFileKind(bool processed, bool standardStatus, bool userStatus)
    {
        m_processedFile = processed;
        m_standardStatus = standardStatus;
        m_userStatus = userStatus;
    }
    bool F_isProcessedFile() const { return m_processedFile; }
    void P_setInputPath(const std::string& path) { m_run.m_inputPath = path; }

    // The key table of the report: its names, labels and fields, index 0 empty.
    static const std::vector<std::string>& F_getKeyNames();
    static const std::vector<std::string>& F_getKeyLabels();
    static const std::vector<std::string>& F_getKeyFields();

  protected:
    void P_onException(const std::string& text) override;

  private:
    struct _S_analysis;

    bool F_runSteps(_S_analysis& analysis);
    void P_reportInputLosses(_S_analysis& analysis);
    bool F_checkOutputAgainstInputs(const _S_analysis& analysis);
    bool F_locateTemplate();
    void P_sortChannels(_S_analysis& analysis);
    void P_addDataSources(_S_analysis& analysis);
    void P_addStatusSources(_S_analysis& analysis, const std::vector<uint16_t>& kinds,
                            const std::vector<std::string>& sensors, int userKindIndex,
                            int standardKindIndex);
    void P_addRecord(_S_analysis& analysis);
    bool F_bindRecord(_S_analysis& analysis);
    bool F_checkField(_S_analysis& analysis, const Storage_Qdf::CQdfChannel& channel,
                      const std::string& label, std::string& fieldName, bool& alias);
    bool F_buildReport(_S_analysis& analysis);
    // The acceptance criteria, the charts and the gyro's limit of the settings.
    void P_readReportSettings(CReportCriteria& criteria, TReportCharts& charts, _S_runState& run);
    // Every record of the period into the charts and criteria, with progress; false when a stop
    // ended it early.
    bool F_scanRecords(_S_analysis& analysis, TReportCharts& charts, CReportCriteria& criteria,
                       _S_runState& run);
    void P_addRecordValues(_S_analysis& analysis, const std::vector<int>& fieldKeys, int64_t ticks,
                           TReportCharts& charts, CReportCriteria& criteria, _S_runState& run);
    std::string F_reportDataText(const _S_runState& run, TReportCharts& charts,
                                 const std::string& criteriaText);

    void P_send(int level, uint32_t id, const TMessageInserts& inserts = {});
    void P_fail(uint32_t id, const TMessageInserts& inserts = {});
    void P_finish();

    Communication_Interface::IExporterNotification& m_notifier;
    CTrackscanManager* m_manager;
    std::unique_ptr<Application_Trackscan_Configuration::CTrackscanConfigFile> m_settings;
    _S_runParameters m_run;
    std::string m_templatePath = "Trackscan.template.html";
    std::string m_projectPath;
    std::string m_decoderLogPath;
    // The files of this run read besides the data files (the output may be none of them).
    std::vector<std::string> m_filesRead;
    std::unique_ptr<Business_Project::CAdaptorLibrary> m_adaptorLibrary;
    std::unique_ptr<Business_Project::CAdaptorLibrary> m_defaultAdaptorLibrary;
    std::unique_ptr<Business_Processing::CPelkorDecodeLog> m_decoderLog;
    bool m_optimizedAlgorithm = false;
    // Whether a processing project was read: without one the algorithm is not known.
    bool m_projectRead = false;
    std::string m_informationText;
    _S_insInformation m_insInformation;
    std::map<std::string, std::string> m_fieldAliases;
    bool m_processedFile = false;
    bool m_standardStatus = false;
    bool m_userStatus = false;
    std::map<uint16_t, std::vector<std::string>> m_channelsByKind;
    std::map<std::string, uint16_t> m_channelKinds;
    std::atomic<bool> m_failed{false};
    std::atomic<bool> m_incomplete{false};
    std::atomic<bool> m_stopped{false};
};

} // namespace Application_Trackscan
