/*
 * Feeds speeds on three axes to the VORNA filter, under codes built from the track kind, the
 * instance and the axis. F_configure sets the three codes and installs the lever arm, speed
 * parameters, bias and mounting location under the x code. F_feedCurrent then sends one record as
 * three speeds and moves the reader once. Both calibration writers go through F_writeCalibration,
 * which answers only for the code dv1x.
 */
#include "engine/sensors/jyn_dvl.h"

#include "qdf/qdf_vorna_packets.h"

#include <cstdio>

namespace Application_PelkorIns
{

// Members are initialised in the order the class declares them, so m_waterTrack must stay declared
// before m_instance, whose counter it selects.
CJynDvl::CJynDvl(TNotification& notifier, Application_Readers_Ins::CReaderDvl& reader,
                 const Business_Inertial::CDvl& sensor, bool passBuffer)
    : CJyn3dSpdAidingSensor(notifier, sensor, passBuffer), m_reader(reader), m_dvl(sensor),
      m_waterTrack(sensor.F_getTrack() == Business_Inertial::CDvl::s_trackWater),
      // Bottom-track and water-track DVLs are counted apart.
      m_instance(F_takeAdapterInstance(m_waterTrack ? E_adapterCounter::dvlWaterTrack
                                                    : E_adapterCounter::dvlBottomTrack)),
      m_calibration(notifier, false)
{
}

void CJynDvl::P_getLabel(std::string& label) const
{
    const std::string& own = F_getSensor().F_getLabel();
    // A label of north on the second water-track DVL becomes nor-wt-2, and an empty label gives
    // the stem dvl. Three characters at most keep the text well inside the buffer.
    const std::string stem = own.empty() ? std::string("dvl") : own.substr(0, 3);
    char text[64];
    std::snprintf(text, sizeof text, m_waterTrack ? "%s-wt-%u" : "%s-bt-%u", stem.c_str(), m_instance + 1);
    label = text;
}

bool CJynDvl::F_configure(bool gyroMount)
{
    if (m_instance >= 2)
        return F_tooMany();
    // The second water-track DVL has m_instance 1 and gets dw2x, dw2y and dw2z; the limit above
    // keeps the digit at 1 or 2.
    const char kind = m_waterTrack ? 'w' : 'v';
    const char digit = static_cast<char>('1' + m_instance);
    const VORNA_SensorCode x = F_sensorCode({'d', kind, digit, 'x', '\0'});
    const VORNA_SensorCode y = F_sensorCode({'d', kind, digit, 'y', '\0'});
    const VORNA_SensorCode z = F_sensorCode({'d', kind, digit, 'z', '\0'});
    P_setCodes({x, y, z});
    if (!F_installLeverArm(x) ||
        !F_installSpeedParameters(x, m_dvl.F_getMisalignment(), m_dvl.F_getScaleFactor()))
        return false;
    // One unset axis fails the configuration instead of being taken as 0, and the check comes
    // before any bias is installed.
    const auto& bias = m_dvl.F_getSpeedBias();
    for (std::size_t axis = 0; axis < 3; ++axis)
        if (!bias.F_getValue(axis).F_isValid())
            return false;
    const double values[3] = {bias.F_getXs1().F_getValue(), bias.F_getXs2().F_getValue(),
                              bias.F_getXs3().F_getValue()};
    return F_installBias(x, values) && F_installMountingLocation(x, gyroMount) && F_loadMinimumSd();
}

bool CJynDvl::F_feedCurrent(std::int32_t direction, const Business_Processing::CProcessingTime& reference,
                            std::int32_t&)
{
    const auto& record = m_reader.F_getData();
    const VORNA_SensorCode codes[3] = {F_getXCode(), F_getYCode(), F_getZCode()};
    for (std::size_t axis = 0; axis < 3; ++axis)
        if (!F_pushMinimumSd(codes[axis], F_getMinimumSd(axis)))
            return false;
    for (std::size_t axis = 0; axis < 3; ++axis)
        if (!F_pushOperatingMode(codes[axis], F_getOperatingMode(axis, record.operatingMode[axis])))
            return false;
    // Computed once and before F_advance changes the current time, so the three speeds of a record
    // carry the same delay.
    const double delay = F_getDelay(direction, reference);
    for (std::size_t axis = 0; axis < 3; ++axis)
    {
        // The library's record is (speed, standard deviation, time).
        VORNA_SpeedRecord measurement{static_cast<double>(record.speed[axis]),
                                      static_cast<double>(F_getStandardDeviation(axis, record.speedSd[axis])),
                                      delay};
        if (const VORNA_Status status = VORNA_SetSensorSpeed(codes[axis], &measurement, 0))
            return F_fail("failed to set VORNA sensor speed", status);
    }
    // The reader moves on only after all three axes were accepted; a failure above leaves it on
    // this record.
    return F_advance(direction);
}

bool CJynDvl::F_writeCalibration(Storage_Qdf::CQdfChannel& channel,
                                 const Business_Processing::CProcessingTime& time, bool backward)
{
    if (channel.F_getPacketDefId() !=
            Storage_Qdf_Vorna::CQdfVornaSpeedSensorCalibrationPacketV1::kPacketDefId ||
        F_getXCode() != F_sensorCode("dv1x"))
        return false;
    return m_calibration.F_write(channel, time, backward);
}

bool CJynDvl::F_writeForwardCalibration(Storage_Qdf::CQdfChannel& channel,
                                        const Business_Processing::CProcessingTime& time)
{
    return F_writeCalibration(channel, time, false);
}

bool CJynDvl::F_writeBackwardCalibration(Storage_Qdf::CQdfChannel& channel,
                                         const Business_Processing::CProcessingTime& time)
{
    return F_writeCalibration(channel, time, true);
}

} // namespace Application_PelkorIns
