/*
 * Feeds USBL fixes into the filter as two measurements, a horizontal position and an altitude,
 * each under its own code. The constructor takes an instance number and gives the reader the
 * transponder to keep; a refused transponder is remembered and reported by F_configure, which must
 * succeed before records are fed because it sets the two codes. F_feedCurrent then sends the
 * modes, the position and the altitude in that order with one common delay, and advances the
 * reader only when all have been accepted.
 */
#include "engine/sensors/jyn_usbl.h"

#include "engine/shell/pelkor_ins_messages.h"

#include <cstdio>
#include <cstring>

namespace Application_PelkorIns
{

namespace
{
constexpr double c_degreesToRadians = 0.0174532925199433;
} // namespace

CJynUsbl::CJynUsbl(TNotification& notifier, Application_Readers_Ins::CReaderUsbl& reader,
                   const PelkorIns::Business_Inertial::CUsbl& sensor, bool passBuffer)
    : CJyn3dPosAidingSensor(notifier, sensor, passBuffer), m_reader(reader),
      m_instance(F_takeAdapterInstance(E_adapterCounter::usbl))
{
    // A number too large for a transponder would select another beacon if it were cut to 16 bits.
    m_transponderRefused = !m_reader.F_setTransponderCode(sensor.F_getTransponderCode());
}

// The user's label wins; without one, instance 0 is named usbl-1.
void CJynUsbl::P_getLabel(std::string& label) const
{
    label = F_getSensor().F_getLabel();
    if (!label.empty())
        return;
    char text[32];
    std::snprintf(text, sizeof text, "usbl-%u", m_instance + 1);
    label = text;
}

bool CJynUsbl::F_configure(bool gyroMount)
{
    if (m_transponderRefused)
    {
        const auto& usbl = static_cast<const PelkorIns::Business_Inertial::CUsbl&>(F_getSensor());
        m_notifier.P_onMessage(E_error, F_formatMessage(MessageId::transponderCodeTooLarge,
                                                        {usbl.F_getTransponderCode(), usbl.F_getLabel()}));
        return false;
    }
    // This test also guards the index into s_codes, which has rows for instances 0 to 2.
    if (m_instance >= 3)
        return F_tooMany();
    // Each row holds the position code, then the altitude code: instance 1 uses usb2 and usa2.
    static constexpr const char* s_codes[3][2] = {{"usb1", "usa1"}, {"usb2", "usa2"}, {"usb3", "usa3"}};
    const auto code = [](const char* text) {
        return F_sensorCode({text[0], text[1], text[2], text[3], '\0'});
    };
    const VORNA_SensorCode position = code(s_codes[m_instance][0]);
    const VORNA_SensorCode altitude = code(s_codes[m_instance][1]);
    P_setCodes({position, altitude});
    // The steps run from left to right and stop at the first that fails.
    return F_installLeverArm(position) && F_installMountingLocation(position, gyroMount) && F_loadMinimumSd();
}

bool CJynUsbl::F_feedCurrent(std::int32_t direction, const Business_Processing::CProcessingTime& reference,
                             std::int32_t&)
{
    const auto& record = m_reader.F_getData();
    const VORNA_SensorCode position = F_getPositionCode();
    const VORNA_SensorCode altitude = F_getAltitudeCode();
    // This adapter asks for no reset when a mode is set.
    bool setOn[2] = {false, false};
    if (!F_pushPositionAndAltitudeModes(record.horizontalMode, record.verticalMode, setOn))
        return false;
    // Copies are passed on because the user's settings can change them: a fixed horizontal
    // deviation of 4 m makes both 4 and the covariance 0, while the reader's record stays as read.
    float northSd = record.latitudeSd;
    float eastSd = record.longitudeSd;
    float covariance = record.northEastCovariance;
    P_applyHorizontalSd(northSd, eastSd, covariance);
    VORNA_Status status = 0;
    const double delay = F_getDelay(direction, reference);

    VORNA_PositionRecord fix;
    // Fields not assigned below, such as the quality, must reach the library as 0 and not as stack
    // contents.
    std::memset(&fix, 0, sizeof fix);
    fix.latitude = record.latitude * c_degreesToRadians;
    fix.longitude = record.longitude * c_degreesToRadians;
    fix.sdNorth = static_cast<double>(northSd);
    fix.sdEast = static_cast<double>(eastSd);
    fix.covariance = static_cast<double>(covariance);
    fix.time = delay;
    status = VORNA_SetSensorPosition(position, &fix);
    if (status != 0)
        return F_fail("failed to set VORNA sensor position", status);

    // The depth counts downwards; the altitude's remaining fields stay neutral.
    VORNA_AltitudeRecord height;
    std::memset(&height, 0, sizeof height);
    height.altitude = -static_cast<double>(record.depth);
    // Index 1 picks the settings of the vertical axis; a factor of 3 there turns a depth deviation
    // of 2 m into 6 m.
    height.sd = static_cast<double>(F_getStandardDeviation(1, record.depthSd));
    height.time = delay;
    if ((status = VORNA_SetSensorAltitude(altitude, &height)) != 0)
        return F_fail("failed to set VORNA sensor altitude", status);
    return F_advance(direction);
}

} // namespace Application_PelkorIns
