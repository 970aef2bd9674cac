/*
 * Feeds GPS fixes to the VORNA filter as a position and an altitude, each under its own sensor
 * code. Records come from an ordinary reader, positioned by the base class, or from a reader fed
 * by the GNSS engine, where F_feedEngineEpoch reads one epoch and holds it through m_engineFixHeld
 * until it is consumed. F_feedCurrent checks the standard deviations, converts the units, sends
 * both measurements and releases the held fix. F_configure must have set the codes before that.
 */
#include "engine/sensors/jyn_gps.h"

#include "business/gnss_engine/gnss_engine.h"
#include "engine/readers/reader_processed_gps.h"
#include "engine/shell/pelkor_ins_messages.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace Application_PelkorIns
{

namespace
{
constexpr double c_degreesToRadians = 0.0174532925199433;
// Marks a record without a geoidal separation. The value is exact in a float, so the direct
// comparison in F_feedCurrent holds.
constexpr float c_noGeoid = 9999.0F;
} // namespace

CJynGps::CJynGps(TNotification& notifier, Application_Readers_Ins::CReaderGps& reader,
                 const PelkorIns::Business_Inertial::CGps& sensor, bool passBuffer)
    : CJyn3dPosAidingSensor(notifier, sensor, passBuffer), m_reader(reader), m_gps(sensor),
      m_instance(F_takeAdapterInstance(E_adapterCounter::gps))
{
}

void CJynGps::P_getLabel(std::string& label) const
{
    label = F_getSensor().F_getLabel();
    if (!label.empty())
        return;
    char text[32];
    std::snprintf(text, sizeof text, "gps-%u", m_instance + 1);
    label = text;
}

bool CJynGps::F_configure(bool gyroMount)
{
    static constexpr const char* s_codes[4][2] = {
        {"gps1", "gpa1"}, {"gps2", "gpa2"}, {"gps3", "gpa3"}, {"mgps", "mgpa"}};
    // A receiver id of 1 to 4 in the settings picks its row of codes directly. With 0 the instance
    // decides: instances 0 and 1 take gps1 and gps2, and instance 2 takes row 4, mgps and mgpa.
    // The codes gps3 and gpa3 are thus reached only by an explicit id of 3.
    std::int32_t receiver = m_gps.F_getGnssReceiverId();
    if (receiver == 0)
    {
        if (m_instance >= 3)
            return F_tooMany();
        receiver = m_instance == 2 ? 4 : static_cast<std::int32_t>(m_instance) + 1;
    }
    // Guards the table index below against ids outside its four rows.
    if (receiver < 1 || receiver > 4)
        return false;
    const auto code = [](const char* text) {
        return F_sensorCode({text[0], text[1], text[2], text[3], '\0'});
    };
    const VORNA_SensorCode position = code(s_codes[receiver - 1][0]);
    const VORNA_SensorCode altitude = code(s_codes[receiver - 1][1]);
    P_setCodes({position, altitude});
    return F_installLeverArm(position) && F_installMountingLocation(position, gyroMount) && F_loadMinimumSd();
}

bool CJynGps::F_feedForwardUntil(const Business_Processing::CProcessingTime& earlier,
                                 const Business_Processing::CProcessingTime& later, bool& pending)
{
    if (m_reader.F_isEngineFed())
        return F_feedEngineEpoch(true, earlier, later, pending);
    return CJyn3dPosAidingSensor::F_feedForwardUntil(earlier, later, pending);
}

bool CJynGps::F_feedBackwardUntil(const Business_Processing::CProcessingTime& earlier,
                                  const Business_Processing::CProcessingTime& later, bool& pending)
{
    if (m_reader.F_isEngineFed())
        return F_feedEngineEpoch(false, earlier, later, pending);
    return CJyn3dPosAidingSensor::F_feedBackwardUntil(earlier, later, pending);
}

bool CJynGps::F_feedEngineEpoch(bool forward, const Business_Processing::CProcessingTime& earlier,
                                const Business_Processing::CProcessingTime& later, bool& pending)
{
    using Business_Processing_Gnss::IGnssEngine;
    pending = false;
    // A reader that is engine-fed but of another type yields no fix: the step goes on with pending
    // false.
    auto* engine = dynamic_cast<Application_Readers_Ins::CReaderProcessedGps*>(&m_reader);
    if (!engine)
        return true;
    // A held fix is not read over. F_advance does nothing for an engine-fed reader, so this is
    // where the next epoch is fetched, once F_feedCurrent has cleared the flag.
    if (!m_engineFixHeld)
    {
        Business_Processing::CProcessingTime time = Business_Processing::CProcessingTime::F_invalid();
        const auto read = [&] { return forward ? engine->F_readNext(time) : engine->F_readPrevious(time); };
        bool ok = read();
        // An epoch without a solution: let the engine go on to the next one.
        while (ok && !engine->F_isPvtAvailable())
        {
            IGnssEngine::P_enablePVTcomputation(true);
            IGnssEngine::P_signalComputedSigilDataAvailability(false);
            ok = read();
        }
        P_setCurrentTime(time);
        // Without a usable fix the flag stays false, so the next step asks the engine again, and
        // this step still succeeds.
        if (!ok || !engine->F_isValid() || !time.F_isUsable())
            return true;
        m_engineFixHeld = true;
    }
    // A fix read after its time is due at once; one read ahead waits for the step that reaches it.
    const Business_Processing::CProcessingTime& time = F_getCurrentTime();
    // Forwards, with later at 20.0 s, a fix at 19.2 s is due even if the interval began at 19.5 s,
    // while one at 20.0 s stays held. Late fixes are therefore not dropped as the base class drops
    // late records.
    pending = forward ? time < later : !(time < earlier);
    return true;
}

bool CJynGps::F_restartPass()
{
    if (m_reader.F_isEngineFed())
    {
        // The base class keeps its current record for the next pass; an engine fix is given up
        // instead, so that the new pass starts with a fresh read in its own direction.
        m_engineFixHeld = false;
        P_setCurrentTime(Business_Processing::CProcessingTime::F_invalid());
    }
    return CJyn3dPosAidingSensor::F_restartPass();
}

bool CJynGps::F_feedCurrent(std::int32_t direction, const Business_Processing::CProcessingTime& reference,
                            std::int32_t&)
{
    const auto& record = m_reader.F_getData();
    const VORNA_SensorCode position = F_getPositionCode();
    const VORNA_SensorCode altitude = F_getAltitudeCode();
    bool setOn[2] = {false, false};
    if (!F_pushPositionAndAltitudeModes(record.horizontalMode, record.verticalMode, setOn))
        return false;
    const bool resetPosition = setOn[0];
    const bool resetAltitude = setOn[1];
    float northSd = record.latitudeSd;
    float eastSd = record.longitudeSd;
    float covariance = record.northEastCovariance;
    // Works on local copies, so the reader's record keeps its own values; the results are what is
    // checked and sent below.
    P_applyHorizontalSd(northSd, eastSd, covariance);
    VORNA_Status status = 0;
    const double delay = F_getDelay(direction, reference);
    const float altitudeSd = F_getStandardDeviation(1, record.altitudeSd);
    // The filter refuses a negative standard deviation: the one given is named, not the call.
    for (const auto& [name, value] :
         {std::pair<const char*, float>{"north", northSd}, std::pair<const char*, float>{"east", eastSd},
          std::pair<const char*, float>{"altitude", altitudeSd}})
    {
        // Zero passes. The first negative value in the order north, east, altitude is reported,
        // and the record is refused before its position or altitude is sent.
        if (!(value < 0.0F))
            continue;
        std::string label;
        P_getLabel(label);
        char sd[32];
        char at[32];
        std::snprintf(sd, sizeof sd, "%g", static_cast<double>(value));
        std::snprintf(at, sizeof at, "%.3f s", F_getCurrentTime().F_getElapsedTime().F_getSeconds());
        m_notifier.P_onMessage(
            E_error, F_formatMessage(MessageId::negativeRecordSd, {label, F_getSensor().F_getTypeName(), name,
                                                                   std::string(sd), std::string(at)}));
        return false;
    }

    VORNA_PositionRecord fix;
    // Clears the whole structure, so a field not assigned below reaches the library as zero.
    std::memset(&fix, 0, sizeof fix);
    // The record is in degrees and the filter takes radians: 45 becomes about 0.785398.
    fix.latitude = record.latitude * c_degreesToRadians;
    fix.longitude = record.longitude * c_degreesToRadians;
    fix.sdNorth = static_cast<double>(northSd);
    fix.sdEast = static_cast<double>(eastSd);
    fix.covariance = static_cast<double>(covariance);
    fix.time = delay;
    fix.quality = record.gnssMode;
    // For these two codes a reset precedes each fix even when the modes did not ask for one. The
    // status of such a reset is not examined, whereas a reset the modes asked for must succeed.
    const bool alwaysReset = position == F_sensorCode("gps3") || position == F_sensorCode("mgps");
    if (resetPosition)
    {
        if ((status = VORNA_ResetPositionUsingExternalSensor(position)) != 0)
            return F_fail("failed to set VORNA sensor position", status);
    }
    else if (alwaysReset)
        VORNA_ResetPositionUsingExternalSensor(position);
    if ((status = VORNA_SetSensorPosition(position, &fix)) != 0)
        return F_fail("failed to set VORNA sensor position", status);

    // The filter navigates on heights above the ellipsoid (it starts from the altitude above the
    // geoid plus the geoid height): the record's altitude above the geoid reaches it with its
    // separation added.
    const bool geoidGiven = record.geoidalSeparation != c_noGeoid;
    VORNA_AltitudeRecord height;
    std::memset(&height, 0, sizeof height);
    // An altitude of 12.5 with a separation of 45.0 is sent as 57.5; with the 9999 marker it is
    // sent as 12.5.
    height.altitude = static_cast<double>(record.altitude) +
                      (geoidGiven ? static_cast<double>(record.geoidalSeparation) : 0.0);
    height.sd = static_cast<double>(altitudeSd);
    height.time = delay;
    height.quality = record.gnssMode;
    if (resetAltitude)
    {
        if ((status = VORNA_ResetAltitudeUsingExternalSensor(altitude)) != 0)
            return F_fail("failed to set VORNA sensor altitude", status);
    }
    else if (alwaysReset)
        VORNA_ResetAltitudeUsingExternalSensor(altitude);
    if ((status = VORNA_SetSensorAltitude(altitude, &height)) != 0)
        return F_fail("failed to set VORNA sensor altitude", status);

    // A record without a separation makes no call here, so it does not pass the marker on as a
    // height.
    if (geoidGiven && (status = VORNA_SetGeoidHeight(static_cast<double>(record.geoidalSeparation))) != 0)
        return F_fail("failed to set VORNA geoid height", status);
    // Releases the fix only after the filter took all of it; without this the next step would find
    // the same epoch still held and feed it again.
    m_engineFixHeld = false;
    return F_advance(direction);
}

} // namespace Application_PelkorIns
