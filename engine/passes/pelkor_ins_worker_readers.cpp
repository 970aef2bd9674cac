// The worker's readers: one per input of the run, each bound to a channel of an input file, the
// sources the job does not name chosen in the files by packet layout and channel name.
#include "engine/passes/pelkor_ins_worker_thread.h"

#include "engine/readers/reader_atmospheric_pressure.h"
#include "engine/readers/reader_depth_sensor.h"
#include "engine/readers/reader_dmi.h"
#include "engine/readers/reader_dvl.h"
#include "engine/readers/reader_em_log.h"
#include "engine/readers/reader_generic_speed_sensor.h"
#include "engine/readers/reader_gps.h"
#include "engine/readers/reader_processed_gps.h"
#include "engine/readers/reader_range_meter.h"
#include "engine/readers/reader_usbl.h"
#include "parameters/atmospheric_pressure_sensor.h"
#include "parameters/depth_sensor.h"
#include "parameters/dmi.h"
#include "parameters/dvl.h"
#include "parameters/em_log.h"
#include "parameters/generic_speed_sensor.h"
#include "parameters/gps.h"
#include "parameters/range_meter.h"
#include "parameters/usbl.h"

#include <charconv>
#include <filesystem>
#include <system_error>

namespace Application_PelkorIns
{

using Application_Readers::CReader;
using Business_Processing::CQdfDataSource;
using namespace Application_Readers_Ins;
namespace Sensors = PelkorIns::Business_Inertial;

namespace
{

// Stands in for a file identifier when a reader fed by the GNSS engine gets its source chosen;
// F_findDataSource pairs it with the engine's channel name.
constexpr const char* c_internalFile = "internal";
// The width of a QDF channel name.
constexpr std::size_t c_channelNameWidth = 16;
// The key under which a reader that reads no channel is entered among the used sources.
constexpr const char* c_reservedSource = "AA.AA";

// Two names are the same when their first 16 characters are; what follows is ignored. Shorter
// names are compared whole, so "GPS" and "GPS_1" differ.
bool F_sameChannel(const std::string& a, const std::string& b)
{
    return a.compare(0, c_channelNameWidth, b, 0, c_channelNameWidth) == 0;
}

// The key of m_usedSources: identifier "F1" and channel "IMU" give "F1.IMU". Binding and the
// look-up for the synchronised outputs must build it the same way, or a channel would get two
// readers.
std::string F_sourceText(const std::string& fileIdentifier, const std::string& channelName)
{
    return fileIdentifier + "." + channelName;
}

// A class derived from T matches too, so a sensor class added beneath an existing one is caught by
// the test of its base if that comes first.
template <class T> bool F_is(const PelkorIns::Business_Inertial::CAidingSensor& sensor)
{
    return dynamic_cast<const T*>(&sensor) != nullptr;
}

// The channel-name prefix that the automatic choice prefers for the sensor's kind.
const char* F_kindText(const PelkorIns::Business_Inertial::CAidingSensor& sensor, const CReader& reader)
{
    // The reader is asked before the sensor: a GPS sensor can have an engine-fed or a plain
    // reader, and the two prefer different channels.
    if (dynamic_cast<const CReaderProcessedGps*>(&reader))
        return CQdfDataSource::s_gnssEngineChannel;
    if (F_is<Sensors::CGps>(sensor))
        return "GPS";
    // Any track other than water counts as bottom track here.
    if (const auto* dvl = dynamic_cast<const Sensors::CDvl*>(&sensor))
        return dvl->F_getTrack() == ::Business_Inertial::CDvl::s_trackWater ? "DVL_WT" : "DVL_BT";
    if (F_is<Sensors::CDepthSensor>(sensor))
        return "DEPTH";
    if (F_is<Sensors::CRangeMeter>(sensor))
        return "LBL";
    if (F_is<Sensors::CUsbl>(sensor))
        return "USBL";
    if (F_is<Sensors::CEmLog>(sensor))
        return "EM_LOG";
    if (F_is<Sensors::CDmi>(sensor))
        return "DMI";
    if (F_is<Sensors::CGenericSpeedSensor>(sensor))
        return "MANUAL_SPEED";
    if (F_is<Sensors::CAtmosphericPressureSensor>(sensor))
        return "ATMOSPH_PRESSURE";
    // No preference: F_findDataSource then settles for the first channel the reader supports.
    return nullptr;
}

} // namespace

// Sensors are looked up by address, so the argument must be the very object held by the
// parameters. Null means that no reader was made, as for a disabled sensor; the map keeps
// ownership.
CReader* CPelkorInsWorkerThread::F_getSensorReader(const TSensor& sensor) const
{
    const auto found = m_sensorReaders.find(&sensor);
    return found == m_sensorReaders.end() ? nullptr : found->second.get();
}

// Notes a channel as taken. The automatic choice for the aiding sensors passes over what is listed
// here, so this is called once a reader is bound.
void CPelkorInsWorkerThread::P_addBoundSource(const CQdfDataSource& source)
{
    m_boundSources.emplace_back(source.F_getDataFile(), source.F_getChannelLabel());
}

// Searches the open files in the job's order. The first supported channel whose name starts with
// the kind wins at once; failing that, the first supported one is taken. With "AUX" and then
// "GPS_1" both supported and the kind "GPS", the choice is "GPS_1"; without "GPS_1" it is "AUX".
// On false the two output strings are left untouched.
bool CPelkorInsWorkerThread::F_findDataSource(TParameters& parameters, const CReader& reader,
                                              const char* kind, std::string& fileIdentifier,
                                              std::string& channelName, const TBoundSources* exclusion)
{
    // Only the aiding sensors' search passes an exclusion list, so this holds for them alone. A
    // supported, free channel must still exist in a file; its identifier and name are then
    // replaced by the internal ones.
    const bool engineChoice = exclusion && dynamic_cast<const CReaderProcessedGps*>(&reader) &&
                              parameters.F_getGnssProcessingParameters().F_isEnabled();
    bool haveFirst = false;
    std::string firstFile;
    std::string firstChannel;
    for (const std::string& identifier : parameters.F_getInputFileOrder())
    {
        const Business_Processing::CQdfDataFile* dataFile = parameters.F_findInputFile(identifier);
        const Storage_Qdf::CQdfFile* file = F_findOpenInputFile(dataFile);
        if (!file)
            continue;
        for (const Storage_Qdf::CQdfChannel* channel : file->F_getChannels())
        {
            const std::string name = channel->F_getName();
            if (!reader.F_isSupported(*channel))
                continue;
            bool excluded = false;
            // File and name must both match: a channel of the same name in another file stays
            // available.
            if (exclusion)
                for (const TBoundSource& bound : *exclusion)
                    excluded = excluded || (bound.first == dataFile && F_sameChannel(bound.second, name));
            if (excluded)
                continue;
            std::string candidateFile = identifier;
            std::string candidateChannel = name;
            if (engineChoice)
            {
                candidateFile = c_internalFile;
                candidateChannel = CQdfDataSource::s_gnssEngineChannel;
            }
            // A prefix test, so the kind "GPS" accepts "GPS_2". An engine choice matches at once,
            // because F_kindText gives such a reader the same channel name as its kind.
            if (kind && candidateChannel.compare(0, std::char_traits<char>::length(kind), kind) == 0)
            {
                fileIdentifier = candidateFile;
                channelName = candidateChannel;
                return true;
            }
            // Only the first supported channel is kept as the fallback, and the search goes on,
            // since a later channel or file may still match the kind.
            if (!haveFirst)
            {
                haveFirst = true;
                firstFile = candidateFile;
                firstChannel = candidateChannel;
            }
        }
    }
    if (!haveFirst)
        return false;
    fileIdentifier = firstFile;
    channelName = firstChannel;
    return true;
}

// Opens the reader on the channel the source names and enters it in m_usedSources, which allows
// one reader per key. Nothing is entered on failure. The entry is a plain pointer: the caller must
// keep the reader alive for as long as the entry stands.
bool CPelkorInsWorkerThread::F_bindReader(TParameters& parameters, CReader& reader,
                                          const CQdfDataSource& source)
{
    const std::string identifier = parameters.F_getInputFileId(source.F_getDataFile());
    const std::string text = F_sourceText(identifier, source.F_getChannelLabel());
    if (m_usedSources.count(text) != 0)
        return false;
    Storage_Qdf::CQdfFile* file = F_findOpenInputFile(source.F_getDataFile());
    if (!file)
        return false;
    Storage_Qdf::CQdfChannel* channel = nullptr;
    // Should a file hold several channels of the same name, the first one is taken.
    for (Storage_Qdf::CQdfChannel* candidate : file->F_getChannels())
    {
        if (F_sameChannel(candidate->F_getName(), source.F_getChannelLabel()))
        {
            channel = candidate;
            break;
        }
    }
    if (!channel || !reader.F_open(channel, &source))
        return false;
    m_usedSources[text] = &reader;
    return true;
}

// Tells whether at most one user names this channel. It counts the IMU, the enabled aiding sensors
// and the mount, whose reader is not bound yet when the sensors are handled. The live data source
// is not counted; F_bindReader refuses a second reader on that key.
bool CPelkorInsWorkerThread::F_isSourceFree(const TParameters& parameters, const CQdfDataSource& source) const
{
    int users = 0;
    auto count = [&](const CQdfDataSource* user)
    {
        if (user && user->F_getDataFile() == source.F_getDataFile() &&
            F_sameChannel(user->F_getChannelLabel(), source.F_getChannelLabel()))
            ++users;
    };
    count(parameters.F_getInsDataSource());
    const auto& filter = parameters.F_getFilterParameters();
    for (const auto& sensor : parameters.F_getAidingSensors())
    {
        const auto* sensorParameters = filter.F_getAidingSensorParameters(&sensor->F_getSensor());
        // A disabled sensor gets no reader, so the source it names is not in use.
        if (sensorParameters && sensorParameters->F_isEnabled())
            count(parameters.F_getAidingSensorDataSource(*sensor));
    }
    if (parameters.F_getGyroStabilizedMount())
        count(parameters.F_getMountDataSource());
    // The sensor being checked is itself among the users, so a count of one is free. Two enabled
    // sensors naming the same channel give two, and the first of them to be checked is refused.
    return users < 2;
}

// Makes the reader for the sensor's class without opening it. Null means a class that has no
// reader, which the caller reports as unsupported.
std::unique_ptr<CReader> CPelkorInsWorkerThread::F_createSensorReader(const TSensor& sensor,
                                                                      const TParameters& parameters,
                                                                      bool explicitSource)
{
    if (F_is<Sensors::CGps>(sensor))
    {
        // The engine-fed reader goes to one GPS sensor at most: once one has been counted, the
        // next gets the plain reader. A sensor that names its own source gets it only if it is
        // marked as fed by the engine.
        if (parameters.F_getGnssProcessingParameters().F_isEnabled() && m_processedGnssReaderCount == 0 &&
            (sensor.F_isFedByGnssEngine() || !explicitSource))
            return std::make_unique<CReaderProcessedGps>();
        return std::make_unique<CReaderGps>();
    }
    if (F_is<Sensors::CDvl>(sensor))
        return std::make_unique<CReaderDvl>();
    if (F_is<Sensors::CDepthSensor>(sensor))
        return std::make_unique<CReaderDepthSensor>();
    if (F_is<Sensors::CRangeMeter>(sensor))
        return std::make_unique<CReaderRangeMeter>();
    if (F_is<Sensors::CUsbl>(sensor))
        return std::make_unique<CReaderUsbl>();
    if (F_is<Sensors::CEmLog>(sensor))
        return std::make_unique<CReaderEmLog>();
    if (F_is<Sensors::CDmi>(sensor))
        return std::make_unique<CReaderDmi>();
    if (F_is<Sensors::CGenericSpeedSensor>(sensor))
        return std::make_unique<CReaderGenericSpeedSensor>();
    // Run puts default settings in place when none could be loaded, so m_settings is set by now.
    if (F_is<Sensors::CAtmosphericPressureSensor>(sensor))
        return std::make_unique<CReaderAtmosphericPressure>(
            m_settings->m_general.m_atmosphericPressureInterpolationPeriod.F_getDouble());
    return nullptr;
}

// The order matters, and the first failure ends it. The IMU and live data channels must be taken
// before the sensors choose theirs, and the synchronised outputs come last because they reuse
// readers already bound. Readers made before a failure stay until P_deleteRunObjects.
bool CPelkorInsWorkerThread::F_createReaders(TParameters& parameters)
{
    return F_createImuReader(parameters) && F_createLiveDataReader(parameters) &&
           F_createAidingSensorReaders(parameters) && F_createMountReader(parameters) &&
           F_createSynchroReaders(parameters);
}

bool CPelkorInsWorkerThread::F_createImuReader(TParameters& parameters)
{
    // IMU.
    m_imuReader = std::make_unique<CReaderImu>();
    if (!parameters.F_getInsDataSource())
    {
        std::string file;
        std::string channel;
        if (!F_findDataSource(parameters, *m_imuReader, "IMU", file, channel, nullptr))
        {
            P_sendMessage(E_error, MessageId::imuSourceMissing);
            return false;
        }
        // The choice is stored in the parameters as if the job had named it: F_isSourceFree and
        // the fallback for the UTC origin look for the IMU source there.
        parameters.F_setInsDataSource(file, channel);
        P_sendMessage(E_info, MessageId::imuSourceChosen, {file, channel});
    }
    // Read back from the parameters, so that a named and a chosen source take the same path. If
    // there is still none, the message carries empty texts.
    const CQdfDataSource* imuSource = parameters.F_getInsDataSource();
    if (!imuSource || !F_bindReader(parameters, *m_imuReader, *imuSource))
    {
        P_sendMessage(E_error, MessageId::imuSourceIncompatible,
                      {imuSource ? imuSource->F_getChannelLabel() : std::string(),
                       imuSource ? parameters.F_getInputFileId(imuSource->F_getDataFile()) : std::string()});
        return false;
    }
    P_addBoundSource(*imuSource);
    return true;
}

bool CPelkorInsWorkerThread::F_createLiveDataReader(TParameters& parameters)
{
    // Live data: the source the job names, else one chosen in the files.
    m_liveDataReader = std::make_unique<CReaderLiveData>();
    // Live data are required: with no source named and none found, the run ends here. The search
    // excludes nothing, so a choice that fell on the IMU's channel would be refused when binding.
    if (!parameters.F_getLiveDataSource())
    {
        std::string file;
        std::string channel;
        if (!F_findDataSource(parameters, *m_liveDataReader, "INS_NAV", file, channel, nullptr))
        {
            P_sendMessage(E_error, MessageId::liveDataSourceMissing);
            return false;
        }
        parameters.F_setLiveDataSource(file, channel);
        P_sendMessage(E_info, MessageId::liveDataSourceChosen, {file, channel});
    }
    const CQdfDataSource* liveSource = parameters.F_getLiveDataSource();
    if (!liveSource || !F_bindReader(parameters, *m_liveDataReader, *liveSource))
    {
        P_sendMessage(
            E_error, MessageId::liveDataSourceIncompatible,
            {liveSource ? liveSource->F_getChannelLabel() : std::string(),
             liveSource ? parameters.F_getInputFileId(liveSource->F_getDataFile()) : std::string()});
        return false;
    }
    P_addBoundSource(*liveSource);
    return true;
}

bool CPelkorInsWorkerThread::F_createAidingSensorReaders(TParameters& parameters)
{
    // Aiding sensors: first those that name their source, then the others.
    const auto& filter = parameters.F_getFilterParameters();
    // Named sources are bound first so that the automatic choice cannot take them. If sensor A,
    // without a source, came before sensor B, which names "GPS_1", a single pass could give
    // "GPS_1" to A, and B would then fail to bind.
    for (const bool explicitPass : {true, false})
    {
        for (const auto& held : parameters.F_getAidingSensors())
        {
            const TSensor& sensor = *held;
            const ::Business_Inertial::CAidingSensor& model = sensor.F_getSensor();
            const auto* sensorParameters = filter.F_getAidingSensorParameters(&model);
            if (!sensorParameters || !sensorParameters->F_isEnabled())
                continue;
            const CQdfDataSource* source = parameters.F_getAidingSensorDataSource(sensor);
            // Each enabled sensor is handled in just one pass. A source chosen during the second
            // pass is stored after this test, so it does not bring its sensor round again.
            if ((source != nullptr) != explicitPass)
                continue;
            // Only sources named by the job need this check; a chosen one already avoids the bound
            // channels.
            if (source && !F_isSourceFree(parameters, *source))
            {
                P_sendMessage(
                    E_error, MessageId::sourceShared,
                    {parameters.F_getInputFileId(source->F_getDataFile()), source->F_getChannelLabel()});
                return false;
            }
            std::unique_ptr<CReader> reader = F_createSensorReader(sensor, parameters, explicitPass);
            if (!reader)
            {
                P_sendMessage(E_error, MessageId::sensorClassUnsupported,
                              {model.F_getLabel(), model.F_getTypeName()});
                return false;
            }
            if (!source && sensor.F_isFedByGnssEngine())
            {
                // A receiver fed by the GNSS engine without a data source reads no channel: its
                // engine-fed reader holds the reserved key, which only one reader may hold.
                if (!reader->F_isEngineFed() || m_usedSources.count(c_reservedSource) != 0)
                {
                    P_sendMessage(E_error, MessageId::gnssEngineSourceRefused,
                                  {model.F_getLabel(), model.F_getTypeName()});
                    return false;
                }
                // Entered although it reads no channel, so that P_setReaderTimeOrigins reaches it
                // as well. The pointer stays good after the move below, which hands over ownership
                // but leaves the object where it is.
                m_usedSources[c_reservedSource] = reader.get();
                ++m_processedGnssReaderCount;
                m_sensorReaders[&sensor] = std::move(reader);
                continue;
            }
            if (!source)
            {
                std::string file;
                std::string channel;
                if (!F_findDataSource(parameters, *reader, F_kindText(sensor, *reader), file, channel,
                                      &m_boundSources))
                {
                    P_sendMessage(E_error, MessageId::sensorSourceMissing,
                                  {model.F_getLabel(), model.F_getTypeName()});
                    return false;
                }
                P_sendMessage(E_info, MessageId::sensorSourceChosen,
                              {model.F_getLabel(), model.F_getTypeName(), file, channel});
                // From here on the source is the entry returned by the parameters, so the binding
                // below serves both passes; a null return is reported there.
                source = parameters.F_setAidingSensorDataSource(sensor, file, channel);
            }
            if (!source || !F_bindReader(parameters, *reader, *source))
            {
                P_sendMessage(
                    E_error, MessageId::sensorSourceIncompatible,
                    {model.F_getLabel(), model.F_getTypeName(),
                     source ? source->F_getChannelLabel() : std::string(),
                     source ? parameters.F_getInputFileId(source->F_getDataFile()) : std::string()});
                return false;
            }
            P_addBoundSource(*source);
            // This count limits the engine-fed readers to one and later tells F_runSteps whether
            // the GNSS engine feeds any sensor.
            if (reader->F_isEngineFed())
                ++m_processedGnssReaderCount;
            m_sensorReaders[&sensor] = std::move(reader);
        }
    }
    return true;
}

// The mount is optional: without one in the job this succeeds and m_mountReader stays null.
bool CPelkorInsWorkerThread::F_createMountReader(TParameters& parameters)
{
    // Gyro-stabilised mount.
    if (parameters.F_getGyroStabilizedMount())
    {
        m_mountReader = std::make_unique<CReaderGyroStabilizedMount>();
        if (!parameters.F_getMountDataSource())
        {
            std::string file;
            std::string channel;
            // Nothing is excluded from this search, but a channel that already has a reader is
            // still refused by F_bindReader.
            if (!F_findDataSource(parameters, *m_mountReader, "PLATFORM_ORIENT", file, channel, nullptr))
            {
                P_sendMessage(E_error, MessageId::mountSourceMissing);
                return false;
            }
            parameters.F_setMountDataSource(file, channel);
            P_sendMessage(E_info, MessageId::mountSourceChosen, {file, channel});
        }
        const CQdfDataSource* mountSource = parameters.F_getMountDataSource();
        if (!mountSource || !F_bindReader(parameters, *m_mountReader, *mountSource))
        {
            P_sendMessage(
                E_error, MessageId::mountSourceIncompatible,
                {mountSource ? mountSource->F_getChannelLabel() : std::string(),
                 mountSource ? parameters.F_getInputFileId(mountSource->F_getDataFile()) : std::string()});
            return false;
        }
        P_addBoundSource(*mountSource);
    }
    return true;
}

bool CPelkorInsWorkerThread::F_createSynchroReaders(TParameters& parameters)
{
    // Synchronised outputs: one reader per source, shared by the outputs that follow it.
    for (const auto& output : parameters.F_getOutputs())
    {
        for (const auto& synchronized : output->F_getSynchronizedOutputs())
        {
            const CQdfDataSource* source = synchronized->F_getDataSource();
            // An output that follows no source needs no reader.
            if (!source)
                continue;
            const std::string identifier = parameters.F_getInputFileId(source->F_getDataFile());
            // The channel may already be read for the IMU, a sensor or an earlier output, and that
            // reader then serves here too. Two outputs following "F1.EVENT" thus make one reader:
            // the second finds the key entered by the first.
            if (m_usedSources.count(F_sourceText(identifier, source->F_getChannelLabel())) != 0)
                continue;
            auto reader = std::make_unique<Application_Readers::CReaderForSynchro>();
            if (!F_bindReader(parameters, *reader, *source))
            {
                P_sendMessage(E_error, MessageId::synchronizedOutputSourceIncompatible,
                              {source->F_getChannelLabel(), identifier});
                return false;
            }
            P_addBoundSource(*source);
            m_synchroReaders.push_back(std::move(reader));
        }
    }
    return true;
}

// Meaningful only after F_createReaders. At zero, F_runSteps warns and carries on with GNSS
// processing switched off.
uint32_t CPelkorInsWorkerThread::F_countGnssEngineSensors(const TParameters& /*parameters*/)
{
    return m_processedGnssReaderCount;
}

void CPelkorInsWorkerThread::P_setReaderTimeOrigins(TParameters& parameters)
{
    const Tools_DateTime::CDateTime& origin = parameters.F_getProcessingTimeReference().F_getOrigin();
    // m_usedSources lists the bound readers whoever owns them, so one loop reaches them all.
    for (auto& [text, reader] : m_usedSources)
    {
        reader->P_setUtcOrigin(origin);
        // A reader under the reserved key was never bound to a file, so the offset is updated only
        // where there is a data file. The origin is set first.
        if (reader->F_getDataSource() && reader->F_getDataSource()->F_getDataFile())
            reader->P_updateTimeOffset();
    }
}

bool CPelkorInsWorkerThread::F_readFirstImuTime(Business_Processing::CProcessingTime& time)
{
    if (!m_imuReader)
        return false;
    m_imuReader->F_goToFirst();
    const bool read = m_imuReader->F_readNext(time);
    // Rewound whatever the outcome, so that the next user of the reader starts at the first
    // record. On false the time may still have been written and must not be used.
    m_imuReader->F_goToFirst();
    return read && time.F_isUsable();
}

bool CPelkorInsWorkerThread::F_readLastImuTime(Business_Processing::CProcessingTime& time)
{
    if (!m_imuReader)
        return false;
    m_imuReader->F_goToLast();
    const bool read = m_imuReader->F_readPrevious(time);
    // Goes back to the first record, not the last: this look at the end must not move where later
    // reading starts.
    m_imuReader->F_goToFirst();
    return read && time.F_isUsable();
}

namespace
{

// A tick is 100 ns, so 15000000 ticks give "1.500". The decimal sign is a point in any locale.
// Even the largest 64-bit count has 12 digits before the point, so the buffer cannot run short and
// the result code is not tested.
std::string F_secondsText(const Tools_DateTime::CDateTimeSpan& span)
{
    char text[48];
    const double seconds = static_cast<double>(span.F_getTicks()) / 1e7;
    const auto written = std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed, 3);
    return std::string(text, written.ptr);
}

// Empty for a reader without a source or whose source has no file.
std::string F_pathOf(const Application_Readers::CReader& reader)
{
    const Business_Processing::CQdfDataSource* source = reader.F_getDataSource();
    const Business_Processing::CQdfDataFile* file = source ? source->F_getDataFile() : nullptr;
    return file ? file->F_getPath() : std::string();
}

} // namespace

// Gives up to three warnings: the IMU file is cut, the IMU ends before the period, or it ends
// before another input. None stops the run, but a cut file sets m_inputLost, which turns a success
// into an incomplete result.
void CPelkorInsWorkerThread::P_warnShortImuData(const Business_Processing::CProcessingTime& periodEnd,
                                                uint32_t frequency)
{
    Storage_Qdf::CQdfChannel* channel = m_imuReader ? m_imuReader->F_getChannel() : nullptr;
    Business_Processing::CProcessingTime lastImu;
    if (channel == nullptr || !F_readLastImuTime(lastImu))
        return;
    const std::string imuPath = F_pathOf(*m_imuReader);
    const Tools_DateTime::CDateTimeSpan imuEnd = lastImu.F_getElapsedTime();
    Storage_Qdf::_S_qdfPacketHead head;
    // A cut shows when the header of the last packet links to a position past the end of the file.
    // If the flag already tells of one, the packet is not read again.
    if (m_imuCutShort || (channel->F_readLastPacket(&head) &&
                          channel->F_linksBeyondEnd(channel->F_getLastPacketPosition(), head)))
    {
        m_inputLost = true;
        P_sendMessage(
            E_warning, MessageId::imuFileCutShort,
            {imuPath, std::to_string(channel->F_getFile().F_getKnownEndPosition()), F_secondsText(imuEnd)});
    }
    // The look at the last packet went through the reader's own channel, so the reader is put back
    // to its start.
    m_imuReader->F_goToFirst();

    // An input that goes on for less than an IMU period (or a second, for the other sensors) past
    // the last IMU record ends with it.
    const Tools_DateTime::CDateTimeSpan period(frequency > 0 ? 10000000 / static_cast<int64_t>(frequency)
                                                             : 0);
    // The gap must exceed one IMU period. At 200 Hz that is 10000000 / 200 = 50000 ticks, or 5 ms:
    // a last record at 99.995 s and a period end at 100 s give no warning. An unknown frequency,
    // 0, allows no gap.
    const Tools_DateTime::CDateTimeSpan periodLost = periodEnd.F_getElapsedTime() - imuEnd;
    if (periodEnd.F_isUsable() && periodLost.F_isValid() && periodLost > period)
        P_sendMessage(E_warning, MessageId::imuEndsBeforePeriod,
                      {imuPath, F_secondsText(imuEnd), F_secondsText(periodEnd.F_getElapsedTime()),
                       F_secondsText(periodLost)});

    const Application_Readers::CReader* latest = nullptr;
    // Starting one second after the IMU's end makes one comparison serve as both threshold and
    // maximum. With the IMU ending at 100 s and others at 100.8, 103 and 102 s, the limit is 101 s
    // and the input ending at 103 s is reported, 3 s beyond the IMU.
    Tools_DateTime::CDateTimeSpan latestEnd = imuEnd + Tools_DateTime::CDateTimeSpan(10000000);
    for (const auto& [text, reader] : m_usedSources)
    {
        // The IMU cannot outlast itself, and an engine-fed or unbound reader has no input file
        // whose end could be compared.
        if (reader == m_imuReader.get() || reader->F_isEngineFed() || !reader->F_isBound())
            continue;
        Business_Processing::CProcessingTime last;
        reader->F_goToLast();
        const bool read = reader->F_readPrevious(last) && last.F_isUsable();
        // Each reader examined is left at its first record again, read or not.
        reader->F_goToFirst();
        if (read && last.F_getElapsedTime().F_isValid() && last.F_getElapsedTime() > latestEnd)
        {
            latest = reader;
            latestEnd = last.F_getElapsedTime();
        }
    }
    if (latest != nullptr)
        P_sendMessage(E_warning, MessageId::imuEndsBeforeInputs,
                      {imuPath, F_secondsText(imuEnd), F_pathOf(*latest),
                       latest->F_getChannel() ? latest->F_getChannel()->F_getName() : std::string(),
                       F_secondsText(latestEnd), F_secondsText(latestEnd - imuEnd)});
}

// Run calls this however the run ended, so any of these members may never have been filled. The
// order follows who points to whom: users go before what they use.
void CPelkorInsWorkerThread::P_deleteRunObjects()
{
    // The smoothing store's temporary files go with the run; then adapters, then readers: they read
    // the channels of the files.
    m_smoothingInput.reset();
    // The result files close before the outputs that hold their channels go.
    for (auto* file : {&m_forwardFile, &m_backwardFile, &m_smoothingFile})
        if (*file)
        {
            (*file)->F_close();
            file->reset();
        }
    m_passChannels[0] = _S_passFileChannels{};
    m_passChannels[1] = _S_passFileChannels{};
    m_smoothingChannels = _S_smoothingFileChannels{};
    m_passOutputs.clear();
    m_smoothingOutputs.clear();
    m_heaveBuffers.clear();
    m_statusWriter.reset();
    m_gnssEngineFile = nullptr;
    // A backward file that was never rewritten is the run's own temporary.
    m_backwardTemporary.reset();
    m_backwardTemporaryPath.clear();
    // The plan goes with the results' commit.
    m_sensorAdapters.clear();
    // These entries are plain pointers to readers owned by the members below, so they go before
    // the readers do.
    m_usedSources.clear();
    m_boundSources.clear();
    m_sensorReaders.clear();
    m_synchroReaders.clear();
    m_mountReader.reset();
    m_liveDataReader.reset();
    m_imuReader.reset();
    // Back to zero, or the next run of this worker would give no GPS sensor the engine-fed reader.
    m_processedGnssReaderCount = 0;
    // The input files close last, once no reader is left on their channels.
    for (auto& [dataFile, file] : m_inputFiles)
        file->F_close();
    m_inputFiles.clear();
    m_densityProfiles = _S_densityProfileState();
}

// Used for the optimized algorithm only, once the filter is initialised. A false return ends the
// run, and P_deleteRunObjects then releases the store, opened or not.
bool CPelkorInsWorkerThread::F_prepareSmoothingData(TParameters& parameters)
{
    m_smoothingInput = std::make_unique<CJynSmoothingInput>(m_notifier, F_getVorna());
    return m_smoothingInput->F_open(parameters.F_getFilterParameters().F_getInitialDirection());
}

} // namespace Application_PelkorIns
