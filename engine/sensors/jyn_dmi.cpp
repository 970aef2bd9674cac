/*
 * Feeds odometer distance records to the VORNA filter under the sensor code odo1, and writes the
 * filter's calibration estimates when the odometer is the calibrated sensor. F_configure has to
 * succeed first, because it sets the code that F_feedCurrent and F_writeCalibration read back.
 * Each successful F_feedCurrent hands over the record the reader stands on and then moves the
 * reader one record in the direction of the pass.
 */
#include "engine/sensors/jyn_dmi.h"

#include "engine/shell/pelkor_ins_messages.h"
#include "qdf/qdf_vorna_packets.h"

#include <cmath>

namespace Application_PelkorIns
{

CJynDmi::CJynDmi(TNotification& notifier, Application_Readers_Ins::CReaderDmi& reader,
                 const Business_Inertial::CDmi& sensor, bool passBuffer)
    : CJynSimpleAidingSensor(notifier, sensor, passBuffer), m_reader(reader), m_sensor(sensor),
      m_instance(F_takeAdapterInstance(E_adapterCounter::dmi)), m_calibration(notifier, true)
{
    // The reading before the passes judges a record's speed in metres.
    const auto& scaleFactor = sensor.F_getScaleFactor();
    // The metres per unit are the magnitude of 1 plus the scale factor: 0.02 gives 1.02 and -2.5
    // gives 1.5, so no negative unit reaches the reader. An unset or non-finite factor leaves the
    // reader's own setting alone.
    if (scaleFactor.F_isValid() && std::isfinite(scaleFactor.F_getValue()))
        reader.P_setMetresPerUnit(std::fabs(1.0 + scaleFactor.F_getValue()));
}

bool CJynDmi::F_writeCalibration(Storage_Qdf::CQdfChannel& channel,
                                 const Business_Processing::CProcessingTime& time, bool backward)
{
    if (channel.F_getPacketDefId() !=
            Storage_Qdf_Vorna::CQdfVornaSpeedSensorCalibrationPacketV1::kPacketDefId ||
        F_getSensorCode() != F_sensorCode("odo1"))
        return false;
    // An odometer that is not the calibrated sensor returns true without a write; false from the
    // test above means that the channel or the sensor does not match.
    return !m_calibrated || m_calibration.F_write(channel, time, backward);
}

bool CJynDmi::F_writeForwardCalibration(Storage_Qdf::CQdfChannel& channel,
                                        const Business_Processing::CProcessingTime& time)
{
    return F_writeCalibration(channel, time, false);
}

bool CJynDmi::F_writeBackwardCalibration(Storage_Qdf::CQdfChannel& channel,
                                         const Business_Processing::CProcessingTime& time)
{
    return F_writeCalibration(channel, time, true);
}

bool CJynDmi::F_configure(bool gyroMount)
{
    if (m_instance >= c_limit)
        return F_tooMany();
    const VORNA_SensorCode code = F_sensorCode("odo1");
    P_setCodes({code});
    if (!F_installLeverArm(code) ||
        !F_installSpeedParameters(code, m_sensor.F_getMisalignment(), m_sensor.F_getScaleFactor()) ||
        !F_installMountingLocation(code, gyroMount))
        return false;
    // P_setCalibrated has to be called before F_configure to take effect here. The instruction is
    // given only once the speed parameters of the same code are installed.
    return (!m_calibrated || F_makeCalibrated()) && F_loadMinimumSd();
}

bool CJynDmi::F_makeCalibrated()
{
    // The instruction in force, given again with the odometer's code, makes it the calibrated sensor;
    // the periods set the instruction itself record by record.
    std::int32_t instruction = 0;
    VORNA_Status status = VORNA_GetDisplacementSsrCalibInstruction(&instruction);
    if (status == 0)
        status = VORNA_SetSpeedSsrParam(F_sensorCode("odo1"), nullptr, &instruction);
    return status == 0 || F_failWithSensor(MessageId::sensorSpeedParametersFailed, status);
}

bool CJynDmi::F_feedCurrent(std::int32_t direction, const Business_Processing::CProcessingTime& reference,
                            std::int32_t&)
{
    const auto& record = m_reader.F_getData();
    const VORNA_SensorCode code = F_getSensorCode();
    if (!F_pushMinimumSd(code, F_getMinimumSd(0)) ||
        !F_pushOperatingMode(code, F_getOperatingMode(0, record.operatingMode)))
        return false;
    // The distance's standard deviation stays in double precision.
    VORNA_DistanceRecord measurement{record.measurement, F_getStandardDeviation(0, record.measurementSd),
                                     F_getDelay(direction, reference)};
    if (const VORNA_Status status = VORNA_SetSensorDistance(code, &measurement))
        return F_fail("failed to set VORNA sensor distance", status);
    // The delay sent above depends on the current record's time, which F_advance replaces, so the
    // move comes last.
    return F_advance(direction);
}

} // namespace Application_PelkorIns
