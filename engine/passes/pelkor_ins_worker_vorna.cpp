// The filter initialisation from the parameters and the search for the initial position in the
// inputs.
#include "business/project/qdf_data_file.h"
#include "business/sensors/water_parameters.h"
#include "engine/passes/pelkor_ins_worker_thread.h"
#include "engine/readers/reader_decoding.h"
#include "engine/sensors/jyn_dmi.h"
#include "engine/sensors/jyn_gps.h"
#include "foundation/latitude_longitude_adaptor.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_ins_packets.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

namespace Application_PelkorIns
{

using Business_Processing::CProcessingTime;
using PelkorIns::Business_Inertial::CIns;
using TFilter = PelkorIns::Business_Processing_Ins::CVornaProcessingParameters;
using TInput = Business_UserInterface_Text::CNumericalInput<double>;

namespace
{

constexpr double c_degree = 0.0174532925199433;
// The period of the Kalman calls when the library's record gives no Kalman rate.
constexpr double c_kalmanPeriod = 1.0;

bool F_isSupportedImuRate(uint32_t frequency)
{
    switch (frequency)
    {
    case 1:
    case 10:
    case 50:
    case 100:
    case 200:
    case 400:
    case 1200:
    case 2400:
        return true;
    default:
        return false;
    }
}

bool F_allValid(const TInput& a, const TInput& b, const TInput& c)
{
    return a.F_isValid() && b.F_isValid() && c.F_isValid();
}

bool F_allValid(const Business_Installation::CThreeAxisValues& values)
{
    return F_allValid(values.F_getValue(0), values.F_getValue(1), values.F_getValue(2));
}

// The GNSS engine's source: file "internal", channel "gnssEngine".
bool F_readsGnssEngine(const CPelkorInsWorkerThread::TParameters& parameters,
                       const Application_Readers::CReader& reader)
{
    const Business_Processing::CQdfDataSource* source = reader.F_getDataSource();
    if (!source)
        return false;
    if (source->F_isGnssEngineDataSource())
        return true;
    const Business_Processing::CQdfDataFile* file = source->F_getDataFile();
    return file && file == parameters.F_findInputFile("internal") &&
           source->F_getChannelLabel() == Business_Processing::CQdfDataSource::s_gnssEngineChannel;
}

VORNA_SensorCode F_codeOf(const char* text)
{
    uint32_t code = 0;
    for (int i = 0; i < 4; ++i)
        code = (code << 8) | static_cast<unsigned char>(text[i]);
    return static_cast<VORNA_SensorCode>(code);
}

// One channel searched for the initial position, with its packet layout.
struct _S_positionSource
{
    enum E_layout
    {
        gpsV3,
        gpsV2,
        usblV2,
        usblV1
    };
    Storage_Qdf::CQdfChannel* m_channel = nullptr;
    E_layout m_layout = gpsV3;
    std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket> m_packet;
    Tools_DateTime::CDateTimeSpan m_offset;
    bool m_hasOffset = false;
    bool m_active = true;
    // The run's reader of the channel, whose left-out records the search leaves out too; none when
    // no reader reads it.
    const Application_Readers::CReader* m_reader = nullptr;
};

// The source of a GNSS or USBL channel; none for a channel of another kind or layout.
std::unique_ptr<_S_positionSource> F_makePositionSource(Storage_Qdf::CQdfChannel& channel)
{
    using namespace Storage_Qdf_Ins;
    const Storage_Qdf::CQdfPacketDef& def = channel.F_getPacketDef();
    auto source = std::make_unique<_S_positionSource>();
    source->m_channel = &channel;
    if (channel.F_getPacketDefId() == CQdfGpsPacketV3::kPacketDefId)
    {
        if (CQdfGpsPacketV3::F_checkDefinition(&def))
            source->m_layout = _S_positionSource::gpsV3,
            source->m_packet = std::make_unique<CQdfGpsPacketV3>(def);
        else if (CQdfGpsPacketV2::F_checkDefinition(&def))
            source->m_layout = _S_positionSource::gpsV2,
            source->m_packet = std::make_unique<CQdfGpsPacketV2>(def);
    }
    else if (channel.F_getPacketDefId() == CQdfUsblPacketV2::kPacketDefId)
    {
        if (CQdfUsblPacketV2::F_checkDefinition(&def))
            source->m_layout = _S_positionSource::usblV2,
            source->m_packet = std::make_unique<CQdfUsblPacketV2>(def);
        else if (CQdfUsblPacketV1::F_checkDefinition(&def))
            source->m_layout = _S_positionSource::usblV1,
            source->m_packet = std::make_unique<CQdfUsblPacketV1>(def);
    }
    if (!source->m_packet)
        return nullptr;
    return source;
}

// The position of the source's packet by its layout, and its horizontal deviations when asked; false
// when the packet is not of its size.
bool F_decodePosition(const _S_positionSource& source, double& latitude, double& longitude, float& altitude,
                      float& geoidalSeparation, float* latitudeSd = nullptr, float* longitudeSd = nullptr)
{
    using namespace Storage_Qdf_Ins;
    static constexpr struct
    {
        uint32_t size, latitude, longitude, third, geoid, latitudeSd, longitudeSd;
    } layouts[] = {{CQdfGpsPacketV3::F_getPayloadSize(), 14, 22, 30, 50, 34, 38},
                   {CQdfGpsPacketV2::F_getPayloadSize(), 15, 23, 31, 0, 35, 39},
                   {CQdfUsblPacketV2::F_getPayloadSize(), 15, 23, 31, 0, 35, 39},
                   {CQdfUsblPacketV1::F_getPayloadSize(), 17, 25, 33, 0, 37, 41}};
    const auto& layout = layouts[source.m_layout];
    if (source.m_packet->F_getSize() != layout.size)
        return false;
    Application_Readers::CPayloadDecoder payload(*source.m_packet);
    float third = 0.0F;
    geoidalSeparation = 0.0F;
    payload.P_get(layout.latitude, latitude).P_get(layout.longitude, longitude).P_get(layout.third, third);
    if (layout.geoid != 0)
        payload.P_get(layout.geoid, geoidalSeparation);
    if (latitudeSd && longitudeSd)
        payload.P_get(layout.latitudeSd, *latitudeSd).P_get(layout.longitudeSd, *longitudeSd);
    // The second USBL version gives a depth, counted downwards.
    altitude = source.m_layout == _S_positionSource::usblV2 ? -third : third;
    return payload.F_isComplete();
}

// The processing time of the source's packet just read: none for a packet left out by the run's
// reader or whose date cannot be had (dateFailed set), an invalid one when its offset could not be had.
std::optional<CProcessingTime> F_timeOfPacket(const _S_positionSource& source, bool& dateFailed)
{
    dateFailed = false;
    if (source.m_reader && source.m_reader->F_isLeftOut(source.m_channel->F_getPreviousPacketPosition()))
        return std::nullopt;
    Tools_DateTime::CDateTime date;
    dateFailed = !source.m_packet->F_getDate(date) ||
                 date.F_getTicks() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    if (dateFailed)
        return std::nullopt;
    CProcessingTime time(Tools_DateTime::CDateTimeSpan(static_cast<int64_t>(date.F_getTicks())));
    // An offset that could not be had makes the date unusable, as it does for the reader.
    if (source.m_hasOffset)
        time = source.m_offset.F_isValid() ? time + source.m_offset : CProcessingTime::F_invalid();
    return time;
}

// The next fix of the source after the time, read on from where the source stands; false without one.
bool F_readNextFix(_S_positionSource& source, const CProcessingTime& after,
                   CPelkorInsWorkerThread::_S_startFix& fix)
{
    Storage_Qdf::CQdfFixedSizePacket& packet = *source.m_packet;
    uint32_t read = 0;
    while (source.m_channel->F_readNextPacket(packet.F_getData(), packet.F_getSize(), read) &&
           read >= packet.F_getSize())
    {
        bool dateFailed = false;
        const std::optional<CProcessingTime> time = F_timeOfPacket(source, dateFailed);
        if (!time || !time->F_isUsable() || !(after < *time))
            continue;
        float altitude = 0.0F, geoid = 0.0F, latitudeSd = 0.0F, longitudeSd = 0.0F;
        if (!F_decodePosition(source, fix.latitude, fix.longitude, altitude, geoid, &latitudeSd,
                              &longitudeSd))
            return false;
        fix.latitudeSd = latitudeSd;
        fix.longitudeSd = longitudeSd;
        fix.time = *time;
        return true;
    }
    return false;
}

} // namespace

VORNA_SensorCode CPelkorInsWorkerThread::F_getDepthCalculationCode(int32_t waterMethod)
{
    using TWater = ::Business_Processing_Ins::CWaterParameters;
    if (waterMethod == TWater::s_methodAverageDensity)
        return F_codeOf("avrd");
    if (waterMethod == TWater::s_methodDensityProfile)
        return F_codeOf("denp");
    return F_codeOf("stdo");
}

bool CPelkorInsWorkerThread::F_findInitialPosition(double& latitude, double& longitude, float& altitude,
                                                   float& geoidalSeparation, std::string& description,
                                                   const CProcessingTime& start, CProcessingTime* found,
                                                   bool gnssProcessing)
{
    m_startFixes = _S_startFixes();
    Storage_Qdf::CQdfChannel* liveChannel = m_liveDataReader ? m_liveDataReader->F_getChannel() : nullptr;
    Storage_Qdf::CQdfFile* liveFile = liveChannel ? &liveChannel->F_getFile() : nullptr;
    const uint64_t livePosition = liveFile ? liveFile->F_getPosition() : 0;

    std::vector<std::unique_ptr<_S_positionSource>> sources;
    if (gnssProcessing)
    {
        for (Storage_Qdf::CQdfChannel* channel :
             liveFile ? liveFile->F_getChannels() : std::vector<Storage_Qdf::CQdfChannel*>())
        {
            if (channel && channel->F_getPacketDefId() == Storage_Qdf_Ins::CQdfGpsPacketV3::kPacketDefId)
            {
                if (auto source = F_makePositionSource(*channel))
                    sources.push_back(std::move(source));
                break;
            }
        }
    }
    else
    {
        for (const auto& adapter : m_sensorAdapters)
        {
            const Application_Readers::CReader& reader = adapter->F_getReader();
            Storage_Qdf::CQdfChannel* channel = reader.F_getChannel();
            if (!channel)
                continue;
            if (auto source = F_makePositionSource(*channel))
            {
                source->m_offset = reader.F_getTimeOffset();
                source->m_hasOffset = true;
                sources.push_back(std::move(source));
            }
        }
    }

    for (auto& source : sources)
        for (const auto& [text, reader] : m_usedSources)
            if (reader->F_getChannel() == source->m_channel)
                source->m_reader = reader;
    // The sources are read in step, one packet each per cycle: the first qualifying packet in that
    // order wins.
    bool positionFound = false;
    bool failed = false;
    std::size_t active = sources.size();
    while (!positionFound && !failed && active > 0)
    {
        for (auto& source : sources)
        {
            if (!source->m_active)
                continue;
            Storage_Qdf::CQdfFixedSizePacket& packet = *source->m_packet;
            uint32_t read = 0;
            if (!source->m_channel->F_readNextPacket(packet.F_getData(), packet.F_getSize(), read) ||
                read < packet.F_getSize())
            {
                source->m_active = false;
                --active;
                continue;
            }
            // A record left out by the run (out of its channel's time order, damaged) is no fix.
            bool dateFailed = false;
            const std::optional<CProcessingTime> dated = F_timeOfPacket(*source, dateFailed);
            if (dateFailed)
            {
                failed = true;
                break;
            }
            if (!dated)
                continue;
            const CProcessingTime& time = *dated;
            if (!(time.F_isUsable() && start.F_isUsable() && time >= start))
                continue;
            float latitudeSd = 0.0F, longitudeSd = 0.0F;
            if (!F_decodePosition(*source, latitude, longitude, altitude, geoidalSeparation, &latitudeSd,
                                  &longitudeSd))
            {
                failed = true;
                break;
            }
            description = source->m_channel->F_getDescription().substr(0, 64);
            if (found)
                *found = time;
            positionFound = true;
            m_startFixes.first = {latitude, longitude, latitudeSd, longitudeSd, time};
            m_startFixes.found = F_readNextFix(*source, time, m_startFixes.next);
            break;
        }
    }

    for (auto& source : sources)
        source->m_channel->F_readFirstPacket();
    sources.clear();
    if (liveFile)
        liveFile->F_setPosition(livePosition);
    return positionFound && !failed;
}

bool CPelkorInsWorkerThread::F_failVorna(uint32_t id, const TMessageInserts& inserts)
{
    P_sendMessage(E_error, id, inserts);
    return false;
}

bool CPelkorInsWorkerThread::F_failVornaStatus(uint32_t id, VORNA_Status status)
{
    return F_failVorna(id, {F_getVornaStatusText(status)});
}

// A standard deviation below zero means nothing to the filter, which would take it as given.
bool CPelkorInsWorkerThread::F_refuseNegativeAccuracy(const TInput& input, const char* item)
{
    return input.F_isValid() && input.F_getValue() < 0.0 &&
           !F_failVorna(MessageId::negativeInitialAccuracy, {item, F_numberText(input.F_getValue())});
}

bool CPelkorInsWorkerThread::F_initializeVorna(TParameters& parameters, int32_t& equipmentType,
                                               int32_t sensorFrame, int32_t vehicleType, uint32_t frequency,
                                               int32_t& systemType)
{
    VORNA_InitStructure init{};
    VORNA_ExtendedInitStructure extended{};
    return F_prepareVornaRecords(parameters, equipmentType, vehicleType, frequency, init, extended) &&
           F_setVornaInitialPosition(parameters, init, extended) &&
           F_setVornaInitialMotion(parameters, init, extended) &&
           F_setVornaFilterOptions(parameters, sensorFrame, frequency, init, extended) &&
           F_startVornaLibrary(parameters, init, extended, systemType) &&
           F_setVornaMisalignmentAndHeave(parameters) && F_configureVornaSensors(parameters, systemType);
}

bool CPelkorInsWorkerThread::F_prepareVornaRecords(TParameters& parameters, int32_t& equipmentType,
                                                   int32_t vehicleType, uint32_t frequency,
                                                   VORNA_InitStructure& init,
                                                   VORNA_ExtendedInitStructure& extended)
{
    CVornaInterface& vorna = F_getVorna();
    const CIns& ins = parameters.F_getIns();
    const TFilter& filter = parameters.F_getFilterParameters();

    m_positionWaitStart = CProcessingTime(CProcessingTime::E_undefined);
    m_gnssPositionCode = 0;
    m_gnssAltitudeCode = 0;
    if (ins.F_getEquipment() != 0 && ins.F_getEquipment() != equipmentType)
    {
        equipmentType = ins.F_getEquipment();
        P_sendMessage(E_info, 13, {CIns::F_getEquipmentTypeKeyword(equipmentType)});
    }
    // 3, 4: the records start as the library's defaults for the equipment.
    vorna.VORNA_PreInitialize();
    vorna.VORNA_InitializeInitStructure(&init, equipmentType);
    vorna.VORNA_InitializeExtendedInitStructure(&extended);
    vorna.VORNA_PrepareSigilDataInitialize(&m_preparedSigilData);
    if (!F_isSupportedImuRate(frequency))
        return F_failVorna(MessageId::imuFrequencyUnsupported, {frequency});
    init.imuRate = static_cast<int32_t>(frequency);
    // The library's record carries the accelerometer type as its IMU kind, the gyro type as its
    // noise class and the saturation as the vehicle class of its limits.
    vorna.VORNA_SetVehicleType(vehicleType >= 1 && vehicleType <= 3 ? vehicleType : 0);
    const auto override =
        [this](int32_t value, int32_t notGiven, int32_t& field, uint32_t id, const std::string& keyword)
    {
        if (value == notGiven || value == field)
            return;
        field = value;
        P_sendMessage(E_info, id, {keyword});
    };
    override(filter.F_getSystem(), TFilter::s_systemDefault, init.systemType, 14,
             TFilter::F_getSystemKeyword(filter.F_getSystem()));
    override(filter.F_getApplication(), TFilter::s_applicationNotGiven, init.applicationType, 16,
             TFilter::F_getApplicationKeyword(filter.F_getApplication()));
    override(ins.F_getAccelerometer(), 0, init.imuKind, 17,
             CIns::F_getAccelerometerTypeKeyword(ins.F_getAccelerometer()));
    override(ins.F_getGyro(), 0, init.noiseClass, 18, CIns::F_getGyroTypeKeyword(ins.F_getGyro()));
    override(filter.F_getSaturation(), TFilter::s_saturationNone, init.vehicleType, 19,
             TFilter::F_getSaturationKeyword(filter.F_getSaturation()));
    return true;
}

bool CPelkorInsWorkerThread::F_setVornaInitialPosition(TParameters& parameters, VORNA_InitStructure& init,
                                                       VORNA_ExtendedInitStructure& extended)
{
    CVornaInterface& vorna = F_getVorna();
    const TFilter& filter = parameters.F_getFilterParameters();
    const auto& conditions = filter.F_getInitialConditions();

    // A position given by the user.
    const bool automatic = conditions.F_getPositionMode() == conditions.s_positionAutomatic;
    const bool waitForPosition = filter.F_getStartingMode() == TFilter::s_startWaitForPosition;
    if (!automatic)
    {
        TInput latitude, longitude, altitude;
        if (!conditions.F_getPosition(latitude, longitude, altitude))
            return F_failVorna(504);
        if (!F_allValid(latitude, longitude, altitude))
            return F_failVorna(503);
        init.latitude = latitude.F_getValue() * c_degree;
        init.longitude = longitude.F_getValue() * c_degree;
        init.altitude = altitude.F_getValue();
        if (F_refuseNegativeAccuracy(conditions.F_getHorizontalAccuracy(),
                                     "horizontal accuracy of the initial position") ||
            F_refuseNegativeAccuracy(conditions.F_getVerticalAccuracy(),
                                     "vertical accuracy of the initial position"))
            return false;
        if (conditions.F_getHorizontalAccuracy().F_isValid())
            extended.horizontalPositionSd = conditions.F_getHorizontalAccuracy().F_getValue();
        if (conditions.F_getVerticalAccuracy().F_isValid())
            extended.altitudeSd = conditions.F_getVerticalAccuracy().F_getValue();
    }
    // The position found in the data.
    if (automatic || waitForPosition)
    {
        const auto& from = filter.F_getProcessingPeriod().F_getFrom();
        const CProcessingTime start =
            from.F_isValid() && !from.F_getValue().F_isUndefined() ? from.F_getValue() : CProcessingTime();
        double latitude = 0.0;
        double longitude = 0.0;
        float altitude = 0.0F;
        float geoidalSeparation = 0.0F;
        std::string description;
        CProcessingTime found(CProcessingTime::E_undefined);
        if (!F_findInitialPosition(latitude, longitude, altitude, geoidalSeparation, description, start,
                                   &found, parameters.F_getGnssProcessingParameters().F_isEnabled()))
            return F_failVorna(43);
        std::string latitudeText, longitudeText;
        Business_UserInterface_Text::CLatitudeLongitudeAdaptor(true).F_format(latitude, latitudeText);
        Business_UserInterface_Text::CLatitudeLongitudeAdaptor(false).F_format(longitude, longitudeText);
        char height[32];
        std::snprintf(height, sizeof height, "%7.2f", static_cast<double>(altitude) + geoidalSeparation);
        P_sendMessage(E_info, 219, {latitudeText, longitudeText, std::string(height), description});
        init.latitude = latitude * c_degree;
        init.longitude = longitude * c_degree;
        init.altitude = altitude;
        vorna.VORNA_SetGeoidHeight(geoidalSeparation);
        if (waitForPosition)
            m_positionWaitStart = found;
        else if (automatic)
            P_widenLatePosition(init, extended, start, found);
        TInput north, east, up;
        if (!conditions.F_getSpeed(north, east, up))
            P_setStartSpeedFromFixes(init, extended, waitForPosition ? found : F_getDataStart(start),
                                     description);
    }
    return true;
}

CProcessingTime CPelkorInsWorkerThread::F_getDataStart(const CProcessingTime& start)
{
    if (start.F_isUsable() && start.F_getElapsedTime().F_getTicks() != 0)
        return start;
    CProcessingTime first;
    return F_readFirstImuTime(first) && first.F_isUsable() ? first : start;
}

void CPelkorInsWorkerThread::P_setStartSpeedFromFixes(VORNA_InitStructure& init,
                                                      VORNA_ExtendedInitStructure& extended,
                                                      const CProcessingTime& runStart,
                                                      const std::string& description)
{
    const _S_startFixes& fixes = m_startFixes;
    if (!fixes.found || !runStart.F_isUsable())
        return;
    const auto seconds = [](const CProcessingTime& from, const CProcessingTime& to)
    {
        return static_cast<double>(to.F_getElapsedTime().F_getTicks() -
                                   from.F_getElapsedTime().F_getTicks()) /
               1.0e7;
    };
    const double dt = seconds(fixes.first.time, fixes.next.time);
    if (!(dt > 0.0))
        return;
    constexpr double radius = 6378137.0;
    const double north = (fixes.next.latitude - fixes.first.latitude) * c_degree * radius;
    const double east = std::remainder(fixes.next.longitude - fixes.first.longitude, 360.0) * c_degree *
                        radius * std::cos(fixes.first.latitude * c_degree);
    const double northSd = std::hypot(fixes.first.latitudeSd, fixes.next.latitudeSd);
    const double eastSd = std::hypot(fixes.first.longitudeSd, fixes.next.longitudeSd);
    // Two fixes at rest lie within their deviations and the slowest motion a stillness test tells.
    constexpr double stillSpeed = 0.1;
    if (!(std::hypot(north, east) > 3.0 * std::hypot(northSd, eastSd) + stillSpeed * dt))
        return;
    // The speed between the fixes is the start's within what the vehicle may have changed of it from the
    // start of the run to the middle of their interval; fixes that begin long after the start (an outage
    // at the start of the data) tell nothing of it.
    const double late = std::max(0.0, seconds(runStart, fixes.first.time));
    if (late > dt)
        return;
    const double lag = late + dt / 2.0;
    // A metre a second at the least: the alignment that starts on it turns its heading by the speed.
    constexpr double leastSd = 1.0;
    const double change = std::max(F_largestAcceleration(init.systemType) * lag, leastSd);
    init.velocity[0] = north / dt;
    init.velocity[1] = -east / dt;
    extended.velocitySd[0] = std::hypot(northSd / dt, change);
    extended.velocitySd[1] = std::hypot(eastSd / dt, change);
    char values[3][32], times[2][32];
    std::snprintf(values[0], sizeof values[0], "%.2f", north / dt);
    std::snprintf(values[1], sizeof values[1], "%.2f", east / dt);
    std::snprintf(values[2], sizeof values[2], "%.2f",
                  std::max(extended.velocitySd[0], extended.velocitySd[1]));
    std::snprintf(times[0], sizeof times[0], "%.3f",
                  fixes.first.time.F_getElapsedTime().F_getTicks() / 1.0e7);
    std::snprintf(times[1], sizeof times[1], "%.3f", fixes.next.time.F_getElapsedTime().F_getTicks() / 1.0e7);
    P_sendMessage(E_info, MessageId::startSpeedFromFixes,
                  {std::string(values[0]), std::string(values[1]), std::string(values[2]), description,
                   std::string(times[0]), std::string(times[1])});
}

double CPelkorInsWorkerThread::F_fastestVehicle(int32_t systemType)
{
    return systemType == TFilter::s_systemMaritime || systemType == TFilter::s_systemHydrographic ? 20.0
           : systemType == TFilter::s_systemLand                                                  ? 50.0
                                                                                                  : 300.0;
}

double CPelkorInsWorkerThread::F_largestAcceleration(int32_t systemType)
{
    // m/s²: a ship's, a land vehicle's, an aircraft's.
    return systemType == TFilter::s_systemMaritime || systemType == TFilter::s_systemHydrographic ? 0.5
           : systemType == TFilter::s_systemLand                                                  ? 5.0
                                                                                                  : 20.0;
}

void CPelkorInsWorkerThread::P_widenLatePosition(const VORNA_InitStructure& init,
                                                 VORNA_ExtendedInitStructure& extended,
                                                 const CProcessingTime& start, const CProcessingTime& found)
{
    // The fastest vehicle of the system: a bound on the way it may have gone before its first fix.
    const double fastest = F_fastestVehicle(init.systemType);
    const CProcessingTime dataStart = F_getDataStart(start);
    if (!found.F_isUsable() || !dataStart.F_isUsable())
        return;
    const double late = static_cast<double>(found.F_getElapsedTime().F_getTicks() -
                                            dataStart.F_getElapsedTime().F_getTicks()) /
                        1.0e7;
    // A position found later than the start of the data is where the vehicle was then: taken at the
    // start, it must hold the way the vehicle may have gone in between, or the filter refuses the fixes
    // that tell where it is.
    const double sd = fastest * late;
    if (late > 1.0 && sd > extended.horizontalPositionSd)
    {
        extended.horizontalPositionSd = sd;
        char seconds[32], metres[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", late);
        std::snprintf(metres, sizeof metres, "%.0f", sd);
        P_sendMessage(E_info, MessageId::latePositionWidened, {std::string(seconds), std::string(metres)});
    }
}

bool CPelkorInsWorkerThread::F_setVornaInitialMotion(TParameters& parameters, VORNA_InitStructure& init,
                                                     VORNA_ExtendedInitStructure& extended)
{
    const auto& conditions = parameters.F_getFilterParameters().F_getInitialConditions();

    // Attitude.
    TInput heading, roll, pitch;
    if (conditions.F_getAttitude(heading, roll, pitch))
    {
        if (!F_allValid(heading, roll, pitch))
            return F_failVorna(505);
        init.heading = heading.F_getValue() * c_degree;
        init.roll = roll.F_getValue() * c_degree;
        init.pitch = pitch.F_getValue() * c_degree;
        if (F_refuseNegativeAccuracy(conditions.F_getHeadingAccuracy(),
                                     "heading accuracy of the initial attitude") ||
            F_refuseNegativeAccuracy(conditions.F_getRollPitchAccuracy(),
                                     "roll and pitch accuracy of the initial attitude"))
            return false;
        if (conditions.F_getHeadingAccuracy().F_isValid())
            extended.headingSd = conditions.F_getHeadingAccuracy().F_getValue() * c_degree;
        const auto& onAzimut = conditions.F_getHeadingAccuracyOnAzimut();
        if (onAzimut.F_isValid())
            extended.headingAlignment = onAzimut.F_getValue() ? 1 : 0;
        if (conditions.F_getRollPitchAccuracy().F_isValid())
            extended.levelSd = conditions.F_getRollPitchAccuracy().F_getValue() * c_degree;
    }
    if (m_startHeadingTold)
    {
        init.heading = m_startHeading;
        extended.headingSd = m_startHeadingSd;
    }
    // Speed, in the library's north, west, up axes.
    TInput north, east, up;
    if (conditions.F_getSpeed(north, east, up))
    {
        if (!F_allValid(north, east, up))
            return F_failVorna(506);
        init.velocity[0] = north.F_getValue();
        init.velocity[1] = -east.F_getValue();
        init.velocity[2] = up.F_getValue();
        if (conditions.F_getSpeedSd(north, east, up))
        {
            if (!F_allValid(north, east, up))
                return F_failVorna(507);
            if (F_refuseNegativeAccuracy(north, "north standard deviation of the initial speed") ||
                F_refuseNegativeAccuracy(east, "east standard deviation of the initial speed") ||
                F_refuseNegativeAccuracy(up, "up standard deviation of the initial speed"))
                return false;
            extended.velocitySd[0] = north.F_getValue();
            extended.velocitySd[1] = east.F_getValue();
            extended.velocitySd[2] = up.F_getValue();
        }
    }
    return true;
}

bool CPelkorInsWorkerThread::F_setVornaFilterOptions(TParameters& parameters, int32_t sensorFrame,
                                                     uint32_t frequency, VORNA_InitStructure& init,
                                                     VORNA_ExtendedInitStructure& extended)
{
    const TFilter& filter = parameters.F_getFilterParameters();

    // The library takes the smoothing time as the share of one IMU period in it; below one
    // period there is nothing to smooth. The period of the Kalman calls is that of the library's
    // Kalman rate, which its record gives and which goes back to it unchanged.
    const double kalmanPeriod =
        init.reserved1 > 0 ? 1.0 / static_cast<double>(init.reserved1) : c_kalmanPeriod;
    const TInput& smoothing = filter.F_getSmoothingTime();
    if (smoothing.F_isValid())
    {
        const double time = smoothing.F_getValue();
        if (!(time >= 0.0 && time <= kalmanPeriod))
            return F_failVorna(510);
        const double imuPeriod = 1.0 / static_cast<double>(frequency);
        if (time < imuPeriod)
            init.smoothingDisabled = 1;
        else
            init.smoothingFactor = imuPeriod / time;
    }
    // An alignment mode of the job other than the library's default.
    if (filter.F_getAlignmentMode() != init.alignmentState)
    {
        init.alignmentState = filter.F_getAlignmentMode();
        P_sendMessage(E_info, 20, {TFilter::F_getAlignmentModeKeyword(init.alignmentState)});
    }
    // A start heading that the fixes told is navigated from the start: no hypotheses, no gyrocompass.
    if (m_startHeadingTold)
        init.alignmentState = 4;
    // The IMU errors whose figures the job gives are estimated: without their state groups the figures
    // would change nothing, and an IMU whose biases are not estimated claims a heading it does not have.
    F_switchOnInertialStatesOf(filter.F_getAdvancedParameters(), init.systemType == TFilter::s_systemMaritime,
                               extended);
    // The IMU's sensor frame in the library's terms.
    if (sensorFrame == 1)
        init.internalSensorFrame = 1;
    else if (sensorFrame == 2)
        init.internalSensorFrame = 0;
    else
        return F_failVorna(508, {CIns::F_getFrameKeyword(sensorFrame)});
    // The gyrocompass algorithm is the library's reference selection of its mount algorithm.
    // The record holds no switch of its own for the optimized algorithm: where the engine's layout
    // puts it the library reads whether its corrections apply whole, without the fade-in of the
    // smoothing time, as the backward pass always applies them.
    init.backwardRun = filter.F_getInitialDirection() == TFilter::s_directionBackward ? 1 : 0;
    init.platformMount = filter.F_getAlgorithm() == TFilter::s_algorithmGyrocompass ? 1 : 0;
    if (filter.F_getAlgorithm() == TFilter::s_algorithmOptimized)
        init.smoothingDisabled = 1;
    m_forwardCorrectionsWhole = init.smoothingDisabled != 0 || init.smoothingFactor >= 1.0;
    // The IMU pre-correction: the setting's mode, or in "auto" on for version-2 IMU data.
    int32_t correction = Application_PelkorIns_Configuration::CXmlConfigValueImuCorrectionMode::s_auto;
    if (const auto* settings = F_getSettings())
        correction = settings->m_general.m_vornaLibrary.m_correctDoubleImu.F_getMode();
    using TCorrection = Application_PelkorIns_Configuration::CXmlConfigValueImuCorrectionMode;
    if (correction == TCorrection::s_off)
        extended.imuPreCorrection = 0;
    else if (correction == TCorrection::s_on)
        extended.imuPreCorrection = 1;
    else
        extended.imuPreCorrection = m_imuReader && m_imuReader->F_isBound() && m_imuReader->F_isV2() ? 1 : 0;
    return true;
}

bool CPelkorInsWorkerThread::F_startVornaLibrary(TParameters& parameters, VORNA_InitStructure& init,
                                                 VORNA_ExtendedInitStructure& extended, int32_t& systemType)
{
    CVornaInterface& vorna = F_getVorna();
    const TFilter& filter = parameters.F_getFilterParameters();

    // The water current model.
    const auto& current = filter.F_getCurrentModeling();
    const auto valueOrZero = [](const TInput& input) { return input.F_isValid() ? input.F_getValue() : 0.0; };
    VORNA_Status status = vorna.VORNA_SetCurrentParameters(valueOrZero(current.F_getAmplitude()),
                                                           valueOrZero(current.F_getTime()),
                                                           valueOrZero(current.F_getDistance()));
    if (status != VORNA_STATUS_OK)
        return F_failVornaStatus(524, status);
    // The library's record holds the out-of-straightness switch where it reads its merge of
    // covariance diagonals.
    init.diagonalCovarianceOnly = filter.F_isOutOfStraightness() ? 1 : 0;
    // The initial and least deviations of the IMU errors' states go to the filter before its initialisation
    // too, which builds its first sigma points from them: given after it only, they reached those states
    // at their first re-layout at best. Any refusal is reported below, where every parameter is given.
    for (const auto& [name, value] : filter.F_getAdvancedParameters())
        if (F_isInertialStateParameter(name))
        {
            const double given = value;
            vorna.VORNA_SetAdvancedParameterValue(name.c_str(), &given);
        }
    status = vorna.VORNA_Initialize(&init, &extended);
    if (status != VORNA_STATUS_OK)
        return F_failVornaStatus(509, status);
    systemType = init.systemType;
    m_inertialStates = F_inertialStatesOf(extended);
    // A refused parameter is reported and the next one follows; one that tunes an error the filter
    // does not estimate is taken, and said to change nothing.
    for (const auto& [name, value] : filter.F_getAdvancedParameters())
    {
        const double given = value;
        status = vorna.VORNA_SetAdvancedParameterValue(name.c_str(), &given);
        if (status != VORNA_STATUS_OK)
            P_sendMessage(E_warning, 601, {F_getVornaStatusText(status), name});
        else if (const std::string missing = F_statesMissingFor(name, m_inertialStates); !missing.empty())
            P_sendMessage(E_warning, MessageId::advancedParameterWithoutEffect, {name, missing});
    }
    status = vorna.VORNA_PostInitialize();
    if (status != VORNA_STATUS_OK)
        return F_failVornaStatus(600, status);
    return true;
}

bool CPelkorInsWorkerThread::F_setVornaMisalignmentAndHeave(TParameters& parameters)
{
    CVornaInterface& vorna = F_getVorna();
    const CIns& ins = parameters.F_getIns();
    const TFilter& filter = parameters.F_getFilterParameters();

    // Misalignments of the IMU in the body: the rough one, then the fine angles.
    const int32_t rough = ins.F_getRoughMisalignment();
    VORNA_Status status = vorna.VORNA_SetRoughBodyMisalignment(rough >= 1 && rough <= 23 ? rough : 0);
    if (status != VORNA_STATUS_OK)
        return F_failVornaStatus(511, status);
    const auto& fine = ins.F_getFineMisalignment();
    if (!F_allValid(fine))
        return F_failVorna(MessageId::fineMisalignmentInvalid);
    const SensorAngles angles{fine.F_getHeading().F_getValue() * c_degree,
                              fine.F_getRoll().F_getValue() * c_degree,
                              fine.F_getPitch().F_getValue() * c_degree};
    status = vorna.VORNA_SetFineBodyMisalignment(&angles);
    if (status != VORNA_STATUS_OK)
        return F_failVornaStatus(512, status);
    // Heave, on four outputs at most.
    if (parameters.F_isHeaveRequested())
    {
        const auto& cog = filter.F_getHeaveCalculation().F_getCogLeverArm();
        if (!F_allValid(cog))
            return F_failVorna(MessageId::cogLeverArmInvalid);
        status = vorna.VORNA_SetCenterOfGravity(cog.F_getXv1().F_getValue(), cog.F_getXv2().F_getValue(),
                                                cog.F_getXv3().F_getValue());
        if (status != VORNA_STATUS_OK)
            return F_failVornaStatus(516, status);
        // The outputs' heave slots are the filter's heave points; the run goes on without the heave
        // of an output beyond the fourth that asks for it, which is told.
        const std::vector<int32_t> slots = F_getHeaveSlots(parameters);
        std::size_t index = 0;
        for (const auto& output : parameters.F_getOutputs())
        {
            const int32_t slot = slots[index++];
            if (output->F_getHeave() == output->s_heaveOff)
                continue;
            if (slot == CJynOutput::s_noHeaveSlot)
            {
                P_sendMessage(E_warning, 517, {output->F_getLabel()});
                continue;
            }
            const auto& arm = output->F_getLeverArm();
            if (!F_allValid(arm))
                return F_failVorna(MessageId::heaveLeverArmInvalid, {output->F_getLabel()});
            status = vorna.VORNA_SetHeaveLeverArm(slot, arm.F_getXv1().F_getValue(),
                                                  arm.F_getXv2().F_getValue(), arm.F_getXv3().F_getValue());
            if (status != VORNA_STATUS_OK)
                return F_failVornaStatus(518, status);
        }
    }
    // Without a heave output nothing reads the filter's heave module, which is then left out of its
    // IMU steps; a library that cannot leave it out only spends the time, so its answer is not a
    // failure of the run.
    vorna.VORNA_SetHeaveComputation(parameters.F_isHeaveRequested() ? 1 : 0);
    return true;
}

bool CPelkorInsWorkerThread::F_configureVornaSensors(TParameters& parameters, int32_t systemType)
{
    CVornaInterface& vorna = F_getVorna();
    const TFilter& filter = parameters.F_getFilterParameters();

    // The adapters word their own failures.
    const bool mount = parameters.F_getGyroStabilizedMount() != nullptr;
    if (CJynDmi* odometer = F_getCalibratedOdometer())
        odometer->P_setCalibrated(true);
    for (const auto& adapter : m_sensorAdapters)
    {
        if (!adapter->F_configure(mount))
            return false;
        if (const auto* gps = dynamic_cast<const CJynGps*>(adapter.get()))
        {
            if (F_readsGnssEngine(parameters, adapter->F_getReader()) && gps->F_getCodes().size() >= 2)
            {
                m_gnssPositionCode = gps->F_getCodes()[0];
                m_gnssAltitudeCode = gps->F_getCodes()[1];
            }
        }
        else if (dynamic_cast<const CJynDmi*>(adapter.get()) && systemType != TFilter::s_systemLand &&
                 systemType != TFilter::s_systemRail)
        {
            P_sendMessage(E_warning, 36, {TFilter::F_getSystemKeyword(systemType)});
        }
    }
    // Water density and the depth computation.
    VORNA_Status status = vorna.VORNA_SetWaterDensity(filter.F_getWaterDensity());
    if (status == VORNA_STATUS_OK)
        status = vorna.VORNA_SetDepthCalculationMode(F_getDepthCalculationCode(filter.F_getWaterMethod()));
    if (status == VORNA_STATUS_OK)
        status = vorna.VORNA_SetEnableDensityProfileInterpolation(filter.F_isInterpolateProfiles() ? 1 : 0);
    if (status != VORNA_STATUS_OK)
        return F_failVornaStatus(MessageId::waterModelRefused, status);
    return true;
}

} // namespace Application_PelkorIns
