/*
 * Feeds single speed records to the VORNA filter for up to two logs, under the codes log1 and
 * log2. F_configure picks the code from the instance and installs the sensor's parameters, and
 * F_feedCurrent reads that code back for each record before it moves the reader on.
 */
#include "engine/sensors/jyn_em_log.h"

namespace Application_PelkorIns
{

CJynEmLog::CJynEmLog(TNotification& notifier, Application_Readers_Ins::CReaderEmLog& reader,
                     const Business_Inertial::CEmLog& sensor, bool passBuffer)
    : CJynSimpleAidingSensor(notifier, sensor, passBuffer), m_reader(reader), m_sensor(sensor),
      m_instance(F_takeAdapterInstance(E_adapterCounter::emLog))
{
}

bool CJynEmLog::F_configure(bool gyroMount)
{
    if (m_instance >= c_limit)
        return F_tooMany();
    const VORNA_SensorCode code = m_instance == 0 ? F_sensorCode("log1") : F_sensorCode("log2");
    P_setCodes({code});
    if (!F_installLeverArm(code) ||
        !F_installSpeedParameters(code, m_sensor.F_getMisalignment(), m_sensor.F_getScaleFactor()))
        return false;
    // An unset bias fails the configuration. A valid one goes to the first axis alone, so 0.05 is
    // installed as 0.05, 0, 0.
    if (!m_sensor.F_getBias().F_isValid())
        return false;
    const double bias[3] = {m_sensor.F_getBias().F_getValue(), 0.0, 0.0};
    if (!F_installBias(code, bias) || !F_installMountingLocation(code, gyroMount))
        return false;
    return F_loadMinimumSd();
}

bool CJynEmLog::F_feedCurrent(std::int32_t direction, const Business_Processing::CProcessingTime& reference,
                              std::int32_t&)
{
    const auto& record = m_reader.F_getData();
    const VORNA_SensorCode code = F_getSensorCode();
    if (!F_pushMinimumSd(code, F_getMinimumSd(0)) ||
        !F_pushOperatingMode(code, F_getOperatingMode(0, record.operatingMode)))
        return false;
    VORNA_SpeedRecord measurement{static_cast<double>(record.speed),
                                  static_cast<double>(F_getStandardDeviation(0, record.speedSd)),
                                  F_getDelay(direction, reference)};
    if (const VORNA_Status status = VORNA_SetSensorSpeed(code, &measurement, 0))
        return F_fail("failed to set VORNA sensor speed", status);
    // Last, because F_getDelay above needs the time of the record just sent, which this call
    // replaces.
    return F_advance(direction);
}

} // namespace Application_PelkorIns
