/*
 * Carries one analysis from its input files to the report on a worker thread. Run creates an
 * _S_analysis, which holds the inputs, template, record and engine, and F_runSteps takes it
 * through the steps. The channels, sorted by kind, decide whether the file is a processed one,
 * which data sources exist and so which fields enter the record; F_bindRecord then ties these
 * fields to channel readers. The steps share member state and must keep their order. P_fail marks
 * the run as failed while P_send only reports, and P_finish closes both normal runs and those
 * ended by an exception.
 */
#include "analyser/trackscan_worker_thread.h"

#include "platform/output_paths.h"

#include "analyser/trackscan_worker_thread_internal.h"
#include "console/console_app.h"
#include "qdf/qdf_field_def.h"
#include "qdf/qdf_packet_def.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <set>
#include <sys/stat.h>

namespace Application_Trackscan
{

using namespace Business_DataIO;
using TFinding = CUdtInputFiles::E_finding;

namespace
{

// The one field type that F_checkField accepts with an element count other than 1.
constexpr uint8_t c_typeChar = 3;

// P_sortChannels ignores a channel of any other kind, so a kind looked up by P_addDataSources or
// P_addStatusSources must stand here too, or its channel is never found.
const std::set<uint16_t> c_acceptedKinds = {0,  1,  2,  3,  4,  5,  6,   7,   8,   10,  18, 90,
                                            93, 94, 96, 97, 98, 99, 100, 101, 102, 103, 104};

// The fields of the record, by data source; a field whose data source is missing is left out.
constexpr const char* c_commonFields[][2] = {
    {"NAV", "latitude"},   {"NAV", "longitude"},     {"NAV_SD", "headingSd"}, {"NAV_SD", "rollSd"},
    {"NAV_SD", "pitchSd"}, {"NAV_SD", "northingSd"}, {"NAV_SD", "eastingSd"}, {"NAV_SD", "altitudeSd"},
};
// Taken when the file has no channel of kind 90. The order of the rows is the order in which the
// fields enter the record.
constexpr const char* c_directFields[][2] = {
    {"IMU", "sensorStatus"},        {"NAV", "altitude"},           {"GPS_1", "gpsMode"},
    {"GPS_1", "latency"},           {"GPS_2", "gpsMode"},          {"GPS_2", "latency"},
    {"GPS_1_STAT", "algoStatus1"},  {"GPS_2_STAT", "algoStatus1"}, {"DMI_STAT", "algoStatus1"},
    {"STATIC", "algoStatus1"},      {"STATIC", "algoStatus2"},     {"DVL_WT_1_STAT", "algoStatus2"},
    {"DVL_WT_1", "rejection"},      {"DVL_WT_1", "latency"},       {"DVL_BT_1_STAT", "algoStatus1"},
    {"DVL_BT_1", "rejection"},      {"DVL_BT_1", "latency"},       {"DVL_BT_1", "externalSoundVelocity"},
    {"DEPTH_STAT", "algoStatus1"},  {"DEPTH", "rejection"},        {"DEPTH", "latency"},
    {"USBL_1_STAT", "algoStatus1"}, {"USBL_1", "rejection"},       {"USBL_1", "latency"},
    {"USBL_2_STAT", "algoStatus3"}, {"USBL_2", "rejection"},       {"USBL_2", "latency"},
    {"LBL_STAT", "algoStatus1"},    {"LBL", "rejection"},          {"LBL", "latency"},
};
// Taken for a processed file. Each GPS and USBL status comes as a horizontal and a vertical field
// here, where the direct list reads a single status word.
constexpr const char* c_replayFields[][2] = {
    {"NAV", "orthometricHeight"},
    {"NAV_SD", "heightSd"},
    {"NAV_SD", "speedNorthSd"},
    {"NAV_SD", "speedEastSd"},
    {"NAV_SD", "speedVerticalSd"},
    {"GPS_1", "gpsMode"},
    {"GPS_2", "gpsMode"},
    {"GPS_1_STAT", "horizontalStatus"},
    {"GPS_1_STAT", "verticalStatus"},
    {"GPS_2_STAT", "horizontalStatus"},
    {"GPS_2_STAT", "verticalStatus"},
    {"DVL_BT_1_STAT", "xs1Status"},
    {"DVL_BT_1_STAT", "xs2Status"},
    {"DVL_BT_1_STAT", "xs3Status"},
    {"DVL_WT_1_STAT", "xs1Status"},
    {"DVL_WT_1_STAT", "xs2Status"},
    {"DVL_WT_1_STAT", "xs3Status"},
    {"DEPTH_STAT", "status"},
    {"USBL_1_STAT", "horizontalStatus"},
    {"USBL_1_STAT", "verticalStatus"},
    {"USBL_2_STAT", "horizontalStatus"},
    {"USBL_2_STAT", "verticalStatus"},
    {"DMI_STAT", "status"},
    {"LBL_STAT", "status"},
};
constexpr const char* c_lastFields[][2] = {{"UTC", "date"}, {"IP_SWITCH", "date"}};
// A recording's IMU values, read for the IMU check alone: no key, no chart.
constexpr const char* c_imuMeasurementFields[][2] = {{"IMU", "fog1"}, {"IMU", "fog2"}, {"IMU", "fog3"},
                                                     {"IMU", "acc1"}, {"IMU", "acc2"}, {"IMU", "acc3"}};

bool F_isImuMeasurement(const CUdtFieldDataSource& source)
{
    for (const auto& field : c_imuMeasurementFields)
        if (source.F_getDataSource().F_getId() == field[0] && source.F_getFieldName() == field[1])
            return true;
    return false;
}

} // namespace

// Both callbacks keep a reference to the worker, so the worker must outlive the analysis; Run
// ensures this by holding the analysis as a local.
CTrackscanWorkerThread::_S_analysis::_S_analysis(CTrackscanWorkerThread& worker)
    : m_inputs(
          [&worker](TFinding finding, const std::vector<std::string>& inserts)
          {
              // The finding's enumerator value is the index into this table, so the rows must
              // follow the order of E_finding, and a new finding needs its row at the same
              // position. The last three rows use consecutive message ids counted from utcLosses.
              static const std::pair<int, uint32_t> c_messages[] = {
                  {E_warning, MessageId::unknownOffsetFile}, {E_warning, MessageId::unknownOriginFile},
                  {E_error, MessageId::openFailed},          {E_error, MessageId::headerFailed},
                  {E_error, MessageId::utcSearchFailed},     {E_info, MessageId::utcOriginDiffers},
                  {E_warning, MessageId::utcOriginMissing},  {E_error, MessageId::channelMissing},
                  {E_error, MessageId::channelNotFixed},     {E_error, MessageId::firstFieldNotDate},
                  {E_warning, MessageId::utcLosses},         {E_warning, MessageId::utcLosses + 1},
                  {E_warning, MessageId::utcLosses + 2}};
              const auto& [level, id] = c_messages[static_cast<int>(finding)];
              const TMessageInserts arguments(inserts.begin(), inserts.end());
              if (level == E_error)
                  worker.P_fail(id, arguments);
              else
                  worker.P_send(level, id, arguments);
              // Relies on the enumerator order: utcPacketsDamaged and each finding after it mark
              // the result as incomplete, even though they may be sent as mere warnings.
              if (finding >= TFinding::utcPacketsDamaged)
                  worker.m_incomplete = true;
          },
          [&worker] { return worker.F_isStopRequested(); })
{
}

CTrackscanWorkerThread::CTrackscanWorkerThread(Communication_Interface::IExporterNotification& notifier,
                                               CTrackscanManager* manager)
    : m_notifier(notifier), m_manager(manager)
{
}

CTrackscanWorkerThread::~CTrackscanWorkerThread()
{
    // The thread has to end while the members still exist, because they are destroyed as soon as
    // this body returns.
    P_stopAndJoin();
}

std::string CTrackscanWorkerThread::F_getProgramPath()
{
    // On Linux this link names the running executable, whatever the current directory is. An error
    // gives an empty path, and F_getProgramFolder then gives an empty folder.
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::string CTrackscanWorkerThread::F_getProgramFolder()
{
    return std::filesystem::path(F_getProgramPath()).parent_path().string();
}

void CTrackscanWorkerThread::P_send(int level, uint32_t id, const TMessageInserts& inserts)
{
    m_notifier.P_onMessage(level, F_formatMessage(id, inserts));
}

void CTrackscanWorkerThread::P_fail(uint32_t id, const TMessageInserts& inserts)
{
    m_failed = true;
    P_send(E_error, id, inserts);
}

bool CTrackscanWorkerThread::InitInstance()
{
    // The settings serve one run, since Run and P_onException release them. Code that reads them
    // falls back to built-in defaults when the pointer is null.
    m_settings = std::make_unique<Application_Trackscan_Configuration::CTrackscanConfigFile>();
    m_settings->F_load(
        Application_Trackscan_Configuration::CTrackscanConfigFile::F_pathForProgram(F_getProgramPath()));
    return true;
}

int CTrackscanWorkerThread::Run()
{
    m_failed = false;
    m_incomplete = false;
    // The inner scope destroys the analysis before the settings are released and before P_finish
    // ends the command loop.
    m_stopped = false;
    {
        _S_analysis analysis(*this);
        F_runSteps(analysis);
        // A stopped run gets only the stop warning. A run that ended early for another reason
        // still has its input losses reported.
        if (m_stopped)
            P_send(E_warning, MessageId::analysisStopped, {m_run.m_outputPath});
        else
            P_reportInputLosses(analysis);
    }
    m_settings.reset();
    P_finish();
    return 0;
}

void CTrackscanWorkerThread::P_reportInputLosses(_S_analysis& analysis)
{
    // A report that ends where its input file was cut, or passed damaged bytes, would look complete.
    for (const Storage_Qdf::_S_qdfLossWarning& warning :
         analysis.m_inputs.F_describeLosses(analysis.m_engine))
    {
        // The message id is the base plus the kind of loss, so the loss messages must be numbered
        // consecutively in the order of the kinds. A loss makes the result incomplete but does not
        // mark the run as failed.
        P_send(E_warning, MessageId::inputLosses + static_cast<uint32_t>(warning.kind),
               TMessageInserts(warning.inserts.begin(), warning.inserts.end()));
        m_incomplete = true;
    }
}

void CTrackscanWorkerThread::P_onException(const std::string& text)
{
    // The text goes out as it is, without a message id or formatting. The remaining lines repeat
    // the end of Run, which an exception leaving it would skip.
    m_notifier.P_onMessage(E_error, text);
    m_failed = true;
    m_settings.reset();
    P_finish();
}

void CTrackscanWorkerThread::P_finish()
{
    // Progress reaches 100 after a failure or a stop as well, so it tells that the run is over,
    // not that it succeeded.
    m_notifier.P_onProgress(100.0F);
    if (Application::CConsoleApp* application = Application::CConsoleApp::F_getApp())
        application->P_endCommandLoop();
}

bool CTrackscanWorkerThread::F_runSteps(_S_analysis& analysis)
{
    // Each run starts from what its own input says.
    m_insInformation = _S_insInformation();
    m_filesRead.clear();
    m_informationText.clear();
    m_channelsByKind.clear();
    m_channelKinds.clear();
    m_fieldAliases.clear();
    m_processedFile = m_standardStatus = m_userStatus = m_optimizedAlgorithm = m_projectRead = false;

    if (!F_loadAdaptorLibrary())
        return false;
    F_readProjectInformation();
    analysis.m_inputs.P_createDataFiles(m_run.m_inputPath, {}, {}, {});
    // The order of these tests counts: F_locateTemplate fills m_templatePath, which the output
    // check lists among the inputs, and the output is checked before a data file is opened.
    if (!F_locateTemplate() || !F_checkOutputAgainstInputs(analysis) || !analysis.m_inputs.F_openDataFiles())
        return false;
    P_sortChannels(analysis);
    // A channel of kind 90 marks a processed file. This must follow the sorting and precede the
    // data sources and the record, which both branch on the flag.
    m_processedFile = m_channelsByKind.count(90) != 0;
    P_addDataSources(analysis);
    P_addRecord(analysis);
    if (analysis.m_record == nullptr)
    {
        P_fail(MessageId::noNavigation,
               {analysis.m_inputs.F_findDataFile(CUdtInputFiles::c_mainIdentifier)->F_getPath()});
        return false;
    }
    // Without settings the search is limited to 200 packets. A negative setting is raised to 0
    // before the cast, since -1 would otherwise become 4294967295.
    const int32_t maxPacketCount =
        m_settings ? m_settings->m_general.m_utcSearch.m_maxPacketCount.F_getInt() : 200;
    // The origins first: every reader's time shift counts from them. The search ends early, and in
    // silence, on a stop.
    if (!analysis.m_inputs.F_synchronizeUtc(static_cast<uint32_t>(std::max(maxPacketCount, 0))))
    {
        // Tells a stop from a failed search, so that Run sends the stop warning and leaves out the
        // loss report.
        m_stopped = F_isStopRequested();
        return false;
    }
    if (!F_bindRecord(analysis))
        return false;
    return F_buildReport(analysis);
}

bool CTrackscanWorkerThread::F_checkOutputAgainstInputs(const _S_analysis& analysis)
{
    // Every file read: the data files, the project, the decoder's logs, the adaptor library, the
    // template and the settings.
    std::vector<std::string> inputs = m_filesRead;
    inputs.push_back(m_templatePath);
    inputs.push_back(
        Application_Trackscan_Configuration::CTrackscanConfigFile::F_pathForProgram(F_getProgramPath()));
    // The data files are known by path since P_createDataFiles, so they can be listed although
    // they are not open yet.
    for (const auto& [identifier, dataFile] : analysis.m_inputs.F_getDataFiles())
        inputs.push_back(dataFile->F_getPath());
    // An error level is passed to P_fail so that the run counts as failed; the other levels are
    // only reported.
    return Platform::F_prepareOutputs(
        {m_run.m_outputPath}, inputs, {},
        {MessageId::outputIsInput, MessageId::outputIsFolder, MessageId::staleTemporariesRemoved},
        [this](int level, std::uint32_t id, const Platform::TMessageArgs& inserts)
        { level == E_error ? P_fail(id, inserts) : P_send(level, id, inserts); });
}

bool CTrackscanWorkerThread::F_locateTemplate()
{
    std::filesystem::path location(m_settings ? m_settings->m_general.m_htmlLocation.F_getText()
                                              : std::string("Trackscan.template.html"));
    // A relative location counts from the program's folder and not from the current directory, so
    // the place from which the program is started does not matter.
    if (location.is_relative())
        location = std::filesystem::weakly_canonical(std::filesystem::path(F_getProgramFolder()) / location);
    std::error_code error;
    // The overload with an error code reports a failed look-up without throwing. A folder at the
    // path is no failed look-up and gets the reason "not a regular file".
    if (!std::filesystem::is_regular_file(location, error))
    {
        // The reason: the system's when the look-up failed, else what stands at the path.
        const std::string reason = error ? Platform::F_systemErrorText(error.value())
                                   : std::filesystem::exists(location, error)
                                       ? std::string("not a regular file")
                                       : Platform::F_systemErrorText(ENOENT);
        P_fail(MessageId::templateNotFound, {location.string(), reason});
        return false;
    }
    m_templatePath = location.string();
    return true;
}

void CTrackscanWorkerThread::P_sortChannels(_S_analysis& analysis)
{
    Storage_Qdf::CQdfFile* file = analysis.m_inputs.F_findOpenFile(CUdtInputFiles::c_mainIdentifier);
    if (file == nullptr)
        return;
    const std::vector<Storage_Qdf::CQdfChannel*>& channels = file->F_getChannels();
    for (std::size_t n = 0; n < channels.size(); ++n)
    {
        Storage_Qdf::CQdfChannel* channel = channels[n];
        const uint16_t kind = channel->F_getPacketDefId();
        // The kind is tested first, so packets are read only from channels that matter. A channel
        // whose first packet cannot be read takes no place in the list, and the next one of its
        // kind gets that index. The indexes follow the file's channel order and later choose the
        // sensor, as index 0 of kind 3 does for GPS_1 and index 1 for GPS_2.
        if (c_acceptedKinds.count(kind) != 0 && channel->F_readFirstPacket())
        {
            m_channelsByKind[kind].push_back(channel->F_getName());
            m_channelKinds[channel->F_getName()] = kind;
        }
        // Sorting covers the first half of the progress: with four channels it reports 0, 12.5, 25
        // and 37.5. An empty list never enters the loop, so there is no division by zero.
        m_notifier.P_onProgress(static_cast<float>(n) * 50.0F / static_cast<float>(channels.size()));
    }
}

void CTrackscanWorkerThread::P_addDataSources(_S_analysis& analysis)
{
    CUdtUserDefinedTemplate& udt = analysis.m_template;
    udt.P_setTitle("Trackscan");
    udt.P_setAuthor("Morvane");
    udt.P_setVersion("1.0");
    udt.P_setDescription("This template can be used to export statistics from an Qdf file.");
    udt.P_setRecommendedExtension(".html");
    // Gives null when the kind has no channel at this index. The pointer refers into
    // m_channelsByKind and stays valid only while that table is not changed.
    const auto channelOf = [this](uint16_t kind, std::size_t index) -> const std::string*
    {
        const auto found = m_channelsByKind.find(kind);
        return found == m_channelsByKind.end() || found->second.size() <= index ? nullptr
                                                                                : &found->second[index];
    };
    // Adds the source only if its channel exists and hands back the channel name, or null, so that
    // the caller can fill in the sensor's entry.
    const auto add = [&](const char* id, uint16_t kind, std::size_t index)
    {
        const std::string* channel = channelOf(kind, index);
        if (channel != nullptr)
            udt.F_addDataSource(id, *channel);
        return channel;
    };
    TSensorTable& sensors = m_insInformation.m_sensors;
    if (!m_processedFile)
    {
        add("IMU", 0, 0);
        add("DVL_BT_1", 1, 0);
        add("DVL_WT_1", 1, 1);
        if (const std::string* gps = add("GPS_1", 3, 0))
            sensors["GPS_1"].m_name = *gps;
        if (const std::string* gps = add("GPS_2", 3, 1))
        {
            sensors["GPS_2"].m_present = true;
            sensors["GPS_2"].m_name = *gps;
        }
        add("DEPTH", 4, 0);
        add("USBL_1", 5, 0);
        add("USBL_2", 5, 1);
        add("LBL", 6, 0);
        add("UTC", 7, 0);
        if (const std::string* dmi = add("DMI", 8, 0))
        {
            sensors["DMI"].m_present = true;
            sensors["DMI"].m_name = *dmi;
        }
        // These sources all read the first channel of kind 10; they differ in the fields that the
        // record asks of them.
        for (const char* id :
             {"NAV", "GPS_1_STAT", "GPS_2_STAT", "DMI_STAT", "IP_SWITCH", "STATIC", "DVL_BT_1_STAT",
              "DVL_WT_1_STAT", "DEPTH_STAT", "LBL_STAT", "USBL_1_STAT", "USBL_2_STAT"})
            add(id, 10, 0);
        add("NAV_SD", 18, 0);
        return;
    }
    // Asking whether a sensor is present adds no entry: the report lists only the recording's sensors.
    const auto present = [&sensors](const char* id)
    {
        const auto found = sensors.find(id);
        return found != sensors.end() && found->second.m_present;
    };
    if (present("DVL_BT_1"))
        add("DVL_BT_1", 1, 0);
    if (present("DVL_WT_1"))
        add("DVL_WT_1", 1, 1);
    // With both receivers present only GPS_1 gets a data source. Either one reads the first
    // channel of kind 3, and GNSS_PVT takes that channel's name.
    if (present("GPS_1"))
    {
        if (const std::string* gps = add("GPS_1", 3, 0))
        {
            sensors["GNSS_PVT"].m_present = true;
            sensors["GNSS_PVT"].m_name = *gps;
        }
    }
    else if (present("GPS_2"))
    {
        if (const std::string* gps = add("GPS_2", 3, 0))
        {
            sensors["GNSS_PVT"].m_present = true;
            sensors["GNSS_PVT"].m_name = *gps;
        }
    }
    if (present("DEPTH"))
        add("DEPTH", 4, 0);
    if (present("USBL_1"))
        add("USBL_1", 5, 0);
    if (present("USBL_2"))
        add("USBL_2", 5, 1);
    if (present("LBL"))
        add("LBL", 6, 0);
    add("UTC", 7, 0);
    add("NAV", 90, 0);
    add("NAV_SD", 90, 0);
    // Kind 93 is preferred and kind 94 stands in for it; if neither exists, no source is added.
    if (channelOf(93, 0) != nullptr)
        add("IP_SWITCH", 93, 0);
    else
        add("IP_SWITCH", 94, 0);
    // The kinds are listed by preference, and the last two arguments give the positions of the
    // user and the standard kind. Here 98 sets the user status, 96 the standard status and 97
    // neither; in the DVL call the positions are swapped, so 102 is standard and 104 is user.
    P_addStatusSources(analysis, {98, 97, 96}, {"DMI", "DEPTH", "LBL"}, 0, 2);
    P_addStatusSources(analysis, {101, 100, 99}, {"GPS_1", "GPS_2", "USBL_1", "USBL_2"}, 0, 2);
    P_addStatusSources(analysis, {102, 103, 104}, {"DVL_BT_1", "DVL_WT_1"}, 2, 0);
}

void CTrackscanWorkerThread::P_addStatusSources(_S_analysis& analysis, const std::vector<uint16_t>& kinds,
                                                const std::vector<std::string>& sensors, int userKindIndex,
                                                int standardKindIndex)
{
    // The first kind that has a channel is the only one used: the function returns after it, even
    // if none of its channel names matches a sensor.
    for (std::size_t k = 0; k < kinds.size(); ++k)
    {
        const auto found = m_channelsByKind.find(kinds[k]);
        if (found == m_channelsByKind.end() || found->second.empty())
            continue;
        // The flags belong to the whole file and not to one group of sensors. F_evaluateValue
        // reads them to choose how a status byte is translated, and with neither set it keeps the
        // byte as it is.
        if (static_cast<int>(k) == userKindIndex)
            m_userStatus = true;
        if (static_cast<int>(k) == standardKindIndex)
            m_standardStatus = true;
        for (const std::string& channel : found->second)
        {
            for (const std::string& sensor : sensors)
            {
                const auto entry = m_insInformation.m_sensors.find(sensor);
                if (entry == m_insInformation.m_sensors.end() || !entry->second.m_present)
                    continue;
                // A status channel is recognised by its name. The two DVL sources have fixed
                // names, while any other sensor's channel must be the sensor's own name followed
                // by "-sst".
                const std::string expected = sensor == "DVL_BT_1"   ? std::string("dvl-bt-1-sst")
                                             : sensor == "DVL_WT_1" ? std::string("dvl-wt-1-sst")
                                                                    : entry->second.m_name + "-sst";
                if (expected == channel)
                {
                    analysis.m_template.F_addDataSource(sensor + "_STAT", channel);
                    // One channel serves one sensor at most, so the first match in the order of
                    // the list wins.
                    break;
                }
            }
        }
        return;
    }
}

void CTrackscanWorkerThread::P_addRecord(_S_analysis& analysis)
{
    CUdtUserDefinedTemplate& udt = analysis.m_template;
    analysis.m_record = udt.F_addRecord("NAV", "", "", false);
    // The caller tests the null record and reports the missing navigation.
    if (analysis.m_record == nullptr)
        return;
    const auto addFields = [&](const auto& fields)
    {
        for (const auto& field : fields)
        {
            // The record asks only for fields whose data source was added before, so
            // P_addDataSources must have run.
            if (udt.F_findDataSource(field[0]) != nullptr)
                analysis.m_record->F_addDataSourceField(field[0], field[1]);
        }
    };
    addFields(c_commonFields);
    // The aliases go both ways, because a channel may carry the value under either name.
    // F_checkField follows an alias once, so the pair cannot loop.
    m_fieldAliases.emplace("heightSd", "altitudeSd");
    m_fieldAliases.emplace("altitudeSd", "heightSd");
    if (m_processedFile)
        addFields(c_replayFields);
    else
        addFields(c_directFields);
    addFields(c_lastFields);
    if (!m_processedFile)
        addFields(c_imuMeasurementFields);
}

// On success fieldName holds the name to bind, which is the alias if the wanted field is not
// usable. For example, altitudeSd becomes heightSd and alias is set when only heightSd exists. On
// failure the name stays as it was and a warning goes out, not an error, so the run can go on
// without the field.
bool CTrackscanWorkerThread::F_checkField(_S_analysis& analysis, const Storage_Qdf::CQdfChannel& channel,
                                          const std::string& label, std::string& fieldName, bool& alias)
{
    alias = false;
    const auto usable = [&channel](const std::string& name)
    {
        const Storage_Qdf::CQdfFieldDef* definition = channel.F_getPacketDef().F_getFieldDef(name);
        // A numeric field must be a single value; an array of c_typeChar is accepted at any
        // length.
        return definition != nullptr &&
               (definition->F_getCount() == 1 || definition->F_getType() == c_typeChar);
    };
    if (usable(fieldName))
        return true;
    const auto found = m_fieldAliases.find(fieldName);
    if (found != m_fieldAliases.end() && usable(found->second))
    {
        fieldName = found->second;
        alias = true;
        return true;
    }
    P_send(
        E_warning, MessageId::fieldInvalid,
        {fieldName, label, analysis.m_inputs.F_findDataFile(CUdtInputFiles::c_mainIdentifier)->F_getPath()});
    return false;
}

bool CTrackscanWorkerThread::F_bindRecord(_S_analysis& analysis)
{
    // The record must exist here; F_runSteps ends the run before this point if it is null.
    const CUdtRecord& record = *analysis.m_record;
    for (const auto& field : record.F_getFields())
    {
        if (const auto* source = dynamic_cast<const CUdtFieldDataSource*>(field.get()))
        {
            const std::string& label = source->F_getDataSource().F_getDefaultLabel();
            Storage_Qdf::CQdfChannel* channel = analysis.m_inputs.F_getChannelReader(
                analysis.m_engine, CUdtInputFiles::c_mainIdentifier, label);
            if (channel == nullptr)
                return false;
            std::string name = source->F_getFieldName();
            const bool imuMeasurement = F_isImuMeasurement(*source);
            // An IMU without these values is judged by its status alone, without a warning.
            if (imuMeasurement && channel->F_getPacketDef().F_getFieldDef(name) == nullptr)
                continue;
            bool alias = false;
            // An unusable field is left out and binding goes on, whereas a missing channel reader
            // ends the whole step.
            if (!F_checkField(analysis, *channel, label, name, alias))
                continue;
            if (!analysis.m_engine.F_addNamedDataSourceField(source, *channel, name))
                return false;
            // The two lists run in parallel: entry n of m_imuMeasurements tells whether bound
            // field n serves the IMU check alone. Both grow only after the engine has taken the
            // field, so skipped fields do not shift the indexes.
            analysis.m_boundFields.push_back(source);
            analysis.m_imuMeasurements.push_back(imuMeasurement);
        }
    }
    // The primary channel comes from the record's primary data source and not from the bound
    // fields, so it is set even if none of that source's fields could be bound.
    Storage_Qdf::CQdfChannel* primary =
        analysis.m_inputs.F_getChannelReader(analysis.m_engine, CUdtInputFiles::c_mainIdentifier,
                                             record.F_getPrimaryDataSource().F_getDefaultLabel());
    if (primary == nullptr)
        return false;
    analysis.m_engine.P_setPrimaryChannel(primary);
    return true;
}

} // namespace Application_Trackscan
