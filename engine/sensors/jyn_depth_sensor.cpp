/*
 * Feeds depth records to the filter as altitude measurements under one of two sensor codes, picked
 * by instance number. F_configure must succeed first: it stores the code and installs the lever
 * arm, mounting location, offset and altitude mode. F_feedCurrent then pushes the settings in
 * force at the record, sends the measurement and advances the reader.
 */
#include "engine/sensors/jyn_depth_sensor.h"

#include <cstdio>
#include <cstring>

namespace Application_PelkorIns
{

CJynDepthSensor::CJynDepthSensor(TNotification& notifier, Application_Readers_Ins::CReaderDepthSensor& reader,
                                 const Business_Inertial::CDepthSensor& sensor, bool passBuffer)
    : CJynSimpleAidingSensor(notifier, sensor, passBuffer), m_reader(reader), m_depthSensor(sensor),
      m_instance(F_takeAdapterInstance(E_adapterCounter::depthSensor))
{
}

// The sensor's own label wins; otherwise the name counts from 1, so instance 0 becomes "depth-1".
void CJynDepthSensor::P_getLabel(std::string& label) const
{
    label = F_getSensor().F_getLabel();
    if (!label.empty())
        return;
    char text[32];
    std::snprintf(text, sizeof text, "depth-%u", m_instance + 1);
    label = text;
}

bool CJynDepthSensor::F_configure(bool gyroMount)
{
    if (m_instance >= c_limit)
        return F_tooMany();
    // Instance 0 takes the first code and instance 1 the second. Raising c_limit alone would make
    // a third sensor share "dpt2" with the second.
    const VORNA_SensorCode code = m_instance == 0 ? F_sensorCode("dpt1") : F_sensorCode("dpt2");
    P_setCodes({code});
    if (!F_installLeverArm(code) || !F_installMountingLocation(code, gyroMount) || !F_loadMinimumSd())
        return false;
    const auto& offset = m_depthSensor.F_getDepthOffset();
    if (!offset.F_isValid() || VORNA_SetSensorOffset(code, offset.F_getValue()) != 0)
        return false;
    // Modes are four characters packed like sensor codes, hence the type; "auto" becomes
    // 0x6175746F.
    VORNA_SensorCode mode = 0;
    switch (m_depthSensor.F_getDepthSource())
    {
    case 0:
        mode = F_sensorCode("auto");
        break;
    case 1:
        mode = F_sensorCode("pres");
        break;
    case 2:
        mode = F_sensorCode("alti");
        break;
    default:
        // Any other source fails the configuration, although the installation and offset have
        // already reached the filter.
        return false;
    }
    return VORNA_SetAltitudeSensorMode(code, mode) == 0;
}

bool CJynDepthSensor::F_feedCurrent(std::int32_t direction,
                                    const Business_Processing::CProcessingTime& reference, std::int32_t&)
{
    const auto& record = m_reader.F_getData();
    const VORNA_SensorCode code = F_getSensorCode();
    // Both settings go in before the measurement they apply to. A failure returns without
    // advancing the reader.
    if (!F_pushMinimumSd(code, F_getMinimumSd(0)) ||
        !F_pushOperatingMode(code, F_getOperatingMode(0, record.operatingMode)))
        return false;
    VORNA_AltitudeRecord measurement;
    // Zeroing first means that a field not assigned below reaches the filter as 0.
    std::memset(&measurement, 0, sizeof measurement);
    // Depth grows downwards and altitude upwards, so a depth of 12.5 becomes -12.5.
    measurement.altitude = -static_cast<double>(record.depth);
    measurement.sd = static_cast<double>(F_getStandardDeviation(0, record.depthSd));
    measurement.value3 = static_cast<double>(record.pressure);
    // flagA needs both low status bits, while flagB is bit 2 alone: status 3 gives 1 and 0, status
    // 4 gives 0 and 1, and status 1 gives 0 and 0.
    measurement.flagA = (record.status & 0x3) == 0x3 ? 1 : 0;
    measurement.flagB = (record.status >> 2) & 1;
    measurement.time = F_getDelay(direction, reference);
    measurement.quality = 0;
    measurement.sharedTime = F_getCurrentTime().F_getElapsedTime().F_getSeconds();
    if (const VORNA_Status status = VORNA_SetSensorAltitude(code, &measurement))
        return F_fail("failed to set VORNA sensor altitude", status);
    // Advancing comes last because the delay, time and record values above belong to the current
    // sample.
    return F_advance(direction);
}

} // namespace Application_PelkorIns
