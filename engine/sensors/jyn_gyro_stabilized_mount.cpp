/*
 * Installs the geometry of a gyro-stabilised mount in the filter library, then hands it the
 * platform's angles record by record. F_configure checks the values first and sends the geometry
 * in radians; F_feedCurrent converts the reader's current record, sends it and moves on with
 * F_advance in the given direction. The library calls used here take no sensor code, so two
 * adapters would write to the same settings. A call that the library refuses ends in F_fail, which
 * reports the status and returns false.
 */
#include "engine/sensors/jyn_gyro_stabilized_mount.h"

#include "engine/shell/pelkor_ins_messages.h"
#include "vorna/vorna.h"

namespace Application_PelkorIns
{

namespace
{
constexpr double c_degree = 0.0174532925199433;

bool F_isValid(const Business_Installation::CThreeAxisValues& values)
{
    return values.F_getValue(0).F_isValid() && values.F_getValue(1).F_isValid() &&
           values.F_getValue(2).F_isValid();
}

// The initialiser follows the field order of SensorAngles: heading, roll, pitch. A heading of 90
// degrees becomes about 1.5708.
SensorAngles F_radians(const Business_Installation::CMisalignment& angles)
{
    return {angles.F_getHeading().F_getValue() * c_degree, angles.F_getRoll().F_getValue() * c_degree,
            angles.F_getPitch().F_getValue() * c_degree};
}
} // namespace

CJynGyroStabilizedMount::CJynGyroStabilizedMount(TNotification& notifier,
                                                 Application_Readers_Ins::CReaderGyroStabilizedMount& reader,
                                                 const Business_Inertial::CGyroStabilizedMount& mount)
    : m_notifier(notifier), m_reader(reader), m_mount(mount)
{
}

bool CJynGyroStabilizedMount::F_fail(const char* prefix, VORNA_Status status)
{
    m_notifier.P_onMessage(E_error, std::string(prefix) + " (" + F_getVornaStatusText(status) + ").");
    return false;
}

// The gyroMount flag is ignored. An invalid value returns false before the first library call, so
// nothing of the geometry is sent; a library failure further down leaves the settings sent before
// it in force.
bool CJynGyroStabilizedMount::F_configure(bool)
{
    // The vehicle lever arm is not sent, but it must be valid all the same.
    if (!F_isValid(m_mount.F_getBodyLeverArm()) || !F_isValid(m_mount.F_getVehicleLeverArm()) ||
        !F_isValid(m_mount.F_getBodyMisalignment()) || !F_isValid(m_mount.F_getVehicleMisalignment()))
        return false;
    const SensorAngles body = F_radians(m_mount.F_getBodyMisalignment());
    VORNA_Status status = VORNA_SetAdapterPlateMisalignment(&body);
    if (status != 0)
        return F_fail("failed to set VORNA body gyro-stabilized mount misalignment", status);
    const SensorAngles vehicle = F_radians(m_mount.F_getVehicleMisalignment());
    if ((status = VORNA_SetBasePlateMisalignment(&vehicle)) != 0)
        return F_fail("failed to set VORNA vehicle gyro-stabilized mount misalignment", status);
    const auto& arm = m_mount.F_getBodyLeverArm();
    const double leverArm[3] = {arm.F_getXv1().F_getValue(), arm.F_getXv2().F_getValue(),
                                arm.F_getXv3().F_getValue()};
    if ((status = VORNA_SetBodyLeverArm(leverArm)) != 0)
        return F_fail("failed to set VORNA body gyro-stabilized mount lever arm", status);
    // Zeros are sent explicitly, because the library can still hold angles set earlier in the
    // process.
    const SensorAngles none{0.0, 0.0, 0.0};
    if ((status = VORNA_SetVehicleMisalignment(&none)) != 0)
        return F_fail("failed to set VORNA vehicle / body misalignment", status);
    return true;
}

bool CJynGyroStabilizedMount::F_feedCurrent(std::int32_t direction,
                                            const Business_Processing::CProcessingTime&, std::int32_t&)
{
    const auto& record = m_reader.F_getData();
    const SensorAngles orientation{static_cast<double>(record.drift) * c_degree,
                                   static_cast<double>(record.roll) * c_degree,
                                   static_cast<double>(record.pitch) * c_degree};
    // Any status other than 0 counts as a failure, and the reader then stays on this record.
    if (const VORNA_Status status = VORNA_SetSensorPlateformOrientation(&orientation))
        return F_fail("failed to set VORNA platform orientation", status);
    return F_advance(direction);
}

} // namespace Application_PelkorIns
