/*
 * Feeds the speed records of one generic sensor to the VORNA filter under the code mspd.
 * F_configure sets that code and installs the sensor's parameters, so it has to succeed before
 * F_feedCurrent, which reads the code back, sends the record and then moves the reader on.
 */
#include "engine/sensors/jyn_generic_speed_sensor.h"

namespace Application_PelkorIns
{

CJynGenericSpeedSensor::CJynGenericSpeedSensor(TNotification& notifier,
                                               Application_Readers_Ins::CReaderGenericSpeedSensor& reader,
                                               const Business_Inertial::CGenericSpeedSensor& sensor,
                                               bool passBuffer)
    : CJynSimpleAidingSensor(notifier, sensor, passBuffer), m_reader(reader), m_sensor(sensor),
      m_instance(F_takeAdapterInstance(E_adapterCounter::genericSpeedSensor))
{
}

bool CJynGenericSpeedSensor::F_configure(bool gyroMount)
{
    // Instances count from 0, so with a limit of 1 the second such sensor is refused here, before
    // anything is installed for it.
    if (m_instance >= c_limit)
        return F_tooMany();
    const VORNA_SensorCode code = F_sensorCode("mspd");
    P_setCodes({code});
    // This sensor's scale factor is not estimated: it is always installed as 0.
    if (!F_installLeverArm(code) ||
        !F_installSpeedParameters(code, m_sensor.F_getMisalignment(),
                                  Business_Installation::CMisalignment::TInput(0.0)) ||
        !F_installMountingLocation(code, gyroMount))
        return false;
    return F_loadMinimumSd();
}

bool CJynGenericSpeedSensor::F_feedCurrent(std::int32_t direction,
                                           const Business_Processing::CProcessingTime& reference,
                                           std::int32_t&)
{
    const auto& record = m_reader.F_getData();
    const VORNA_SensorCode code = F_getSensorCode();
    // The record carries no operating mode.
    if (!F_pushMinimumSd(code, F_getMinimumSd(0)) || !F_pushOperatingMode(code, F_getOperatingMode(0, 0)))
        return false;
    // The delay runs from the record's time to the reference time and changes sign in the backward
    // pass, so it has to be taken before F_advance below replaces the record's time.
    VORNA_SpeedRecord measurement{static_cast<double>(record.speed),
                                  static_cast<double>(F_getStandardDeviation(0, record.speedSd)),
                                  F_getDelay(direction, reference)};
    if (const VORNA_Status status = VORNA_SetSensorSpeed(code, &measurement, 0))
        return F_fail("failed to set VORNA sensor speed", status);
    return F_advance(direction);
}

} // namespace Application_PelkorIns
