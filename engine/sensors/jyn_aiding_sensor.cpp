/*
 * Passes one aiding sensor's installation values, user periods and minimum standard deviations to
 * the VORNA library, and turns the library's sensor statuses into packets. A setting comes from
 * the user period in force at the current time, or from the record or the library's default when
 * there is none. Statuses either go straight to a channel or pass through the buffer as fixed-size
 * records, read back as forward and backward pairs and merged. Per-code arrays share one index, so
 * slot i means the same code in the codes, the periods, the defaults and the packet bytes.
 */
#include "engine/sensors/jyn_aiding_sensor.h"

#include "business/sensors/mounted_sensor.h"
#include "engine/outputs/result_files.h"
#include "engine/shell/pelkor_ins_messages.h"

#include <cstring>

namespace Application_PelkorIns
{

using Business_Processing::CProcessingTime;

namespace
{
constexpr double c_degreesToRadians = 0.0174532925199433;

std::array<std::uint32_t, static_cast<std::size_t>(E_adapterCounter::count)> s_adapterInstances{};

// Shifting byte by byte keeps the stored layout independent of the host's byte order: 0x0102 in
// two bytes gives 02, 01. At most 8 bytes may be asked for, since a shift of 64 or more is
// undefined.
void P_putLittleEndian(std::uint8_t* out, std::uint64_t value, std::size_t bytes)
{
    for (std::size_t i = 0; i < bytes; ++i)
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint64_t F_getLittleEndian(const std::uint8_t* in, std::size_t bytes)
{
    std::uint64_t value = 0;
    // The cast must come before the shift: an unwidened byte is promoted to int, which is too
    // narrow for the upper bytes of an 8-byte value.
    for (std::size_t i = 0; i < bytes; ++i)
        value |= static_cast<std::uint64_t>(in[i]) << (8 * i);
    return value;
}
} // namespace

std::uint32_t F_takeAdapterInstance(E_adapterCounter counter)
{
    // The post-increment hands out 0 first, then 1, until P_resetAdapterInstances starts every
    // counter at 0 again.
    return s_adapterInstances[static_cast<std::size_t>(counter)]++;
}

void P_resetAdapterInstances()
{
    s_adapterInstances.fill(0);
}

CJynAidingSensor::CJynAidingSensor(TNotification& notifier, const Business_Inertial::CAidingSensor& sensor,
                                   bool passBuffer, std::size_t codeCount, _S_statusIds ids,
                                   bool statusOutput)
    : m_notifier(notifier), m_sensor(sensor), m_statusOutput(statusOutput), m_codeCount(codeCount), m_ids(ids)
{
    if (passBuffer)
        m_passBuffer = std::make_unique<CJynBufferedInput>();
    // Merging follows code order unless a derived class sets another order, as the position sensor
    // does with {1, 0}. The order must name slots below codeCount.
    for (std::size_t i = 0; i < codeCount; ++i)
        m_mergeOrder.push_back(i);
}

CJynAidingSensor::~CJynAidingSensor() = default;

bool CJynAidingSensor::F_openPassBuffer(std::int32_t runMode)
{
    // A sensor without a buffer has nothing to open, which counts as success.
    return m_passBuffer ? m_passBuffer->F_open(runMode) : true;
}

// The result is always false, so callers can write "status == 0 || F_fail(...)": the message is
// sent only when the status is not 0, and the expression is the caller's result.
bool CJynAidingSensor::F_fail(std::uint32_t id, VORNA_Status status)
{
    m_notifier.P_onMessage(E_error, F_formatMessage(id, {F_getVornaStatusText(status)}));
    return false;
}

bool CJynAidingSensor::F_fail(const char* prefix, VORNA_Status status)
{
    m_notifier.P_onMessage(E_error, std::string(prefix) + " (" + F_getVornaStatusText(status) + ").");
    return false;
}

bool CJynAidingSensor::F_failWithSensor(std::uint32_t id, VORNA_Status status)
{
    std::string label;
    P_getLabel(label);
    m_notifier.P_onMessage(
        E_error, F_formatMessage(id, {m_sensor.F_getTypeName(), label, F_getVornaStatusText(status)}));
    return false;
}

bool CJynAidingSensor::F_tooMany()
{
    m_notifier.P_onMessage(E_error,
                           F_formatMessage(MessageId::sensorLimitExceeded, {m_sensor.F_getTypeName()}));
    return false;
}

// A false result carries a message only when the library refuses the values. A sensor that is not
// a mounted one, or an arm with an invalid axis, gives false silently and leaves the library
// untouched.
bool CJynAidingSensor::F_installLeverArm(VORNA_SensorCode code)
{
    const auto* mounted = dynamic_cast<const Business_Inertial::CMountedSensor*>(&m_sensor);
    if (!mounted)
        return false;
    const auto& arm = mounted->F_getLeverArm();
    if (!arm.F_getXv1().F_isValid() || !arm.F_getXv2().F_isValid() || !arm.F_getXv3().F_isValid())
        return false;
    const double values[3] = {arm.F_getXv1().F_getValue(), arm.F_getXv2().F_getValue(),
                              arm.F_getXv3().F_getValue()};
    const VORNA_Status status = VORNA_SetSensorLeverArm(code, values);
    return status == 0 || F_failWithSensor(MessageId::sensorLeverArmFailed, status);
}

bool CJynAidingSensor::F_installMountingLocation(VORNA_SensorCode code, bool gyroMount)
{
    if (!gyroMount)
        return true;
    // Location 0 passes 1 to the library and any other location passes 0. Without a gyro mount the
    // frame is not set at all.
    const std::int32_t onVehicle = m_sensor.F_getMountingLocation() == 0 ? 1 : 0;
    const VORNA_Status status = VORNA_SetExtSensorRefFrame(code, onVehicle);
    return status == 0 || F_failWithSensor(MessageId::sensorMountingFailed, status);
}

bool CJynAidingSensor::F_installSpeedSensorParameters(VORNA_SensorCode code, const double (&anglesDegrees)[3],
                                                      double scaleFactor)
{
    SpeedSensorParameters parameters{};
    std::memset(&parameters, 0, sizeof parameters);
    // Only the three angles are converted, so 90 degrees becomes about 1.5708; the scale factor
    // goes through as given.
    double values[4] = {anglesDegrees[0] * c_degreesToRadians, anglesDegrees[1] * c_degreesToRadians,
                        anglesDegrees[2] * c_degreesToRadians, scaleFactor};
    // The copy relies on the structure starting with the three angles followed by the scale
    // factor, as doubles. The assertion checks the size only, so a change of member order would go
    // unnoticed here.
    static_assert(sizeof(SpeedSensorParameters) >= sizeof values);
    std::memcpy(&parameters, values, sizeof values);
    // No calibration instruction: the library takes one only for the DVL and the DMI codes.
    const VORNA_Status status = VORNA_SetSpeedSsrParam(code, &parameters, nullptr);
    return status == 0 || F_failWithSensor(MessageId::sensorSpeedParametersFailed, status);
}

bool CJynAidingSensor::F_installSpeedParameters(
    VORNA_SensorCode code, const Business_Installation::CThreeAxisValues& angles,
    const Business_Installation::CThreeAxisValues::TInput& scaleFactor)
{
    // All three angles and the scale factor must be valid before anything is sent; one missing
    // input returns false with no message.
    for (std::size_t i = 0; i < 3; ++i)
        if (!angles.F_getValue(i).F_isValid())
            return false;
    if (!scaleFactor.F_isValid())
        return false;
    const double degrees[3] = {angles.F_getValue(0).F_getValue(), angles.F_getValue(1).F_getValue(),
                               angles.F_getValue(2).F_getValue()};
    return F_installSpeedSensorParameters(code, degrees, scaleFactor.F_getValue());
}

bool CJynAidingSensor::F_installBias(VORNA_SensorCode code, const double (&bias)[3])
{
    const VORNA_Status status = VORNA_SetSensorBias(code, bias);
    return status == 0 || F_failWithSensor(MessageId::sensorBiasFailed, status);
}

// Periods are added without clearing the managers first, so calling this twice hands them the same
// periods again.
void CJynAidingSensor::P_setUserPeriods(const Business_Processing_Ins::CAidingSensorParameters& parameters)
{
    namespace Axis = Business_Processing_Ins::SensorAxis;
    // Chooses the codes a period applies to. With two codes a vertical period gives {false, true,
    // false}; with three codes xs1 gives {true, false, false}. An axis that does not fit the code
    // count selects every code of the sensor.
    const auto slots = [this](std::int32_t axis)
    {
        std::array<bool, c_maxCodes> in{};
        for (std::size_t i = 0; i < m_codeCount; ++i)
            in[i] = true;
        if (m_codeCount == 2 && (axis == Axis::horizontal || axis == Axis::vertical))
            in = {axis == Axis::horizontal, axis == Axis::vertical, false};
        else if (m_codeCount == 3 && axis >= Axis::xs1 && axis <= Axis::xs3)
            in = {axis == Axis::xs1, axis == Axis::xs2, axis == Axis::xs3};
        return in;
    };
    const auto add = [&slots](const auto& periods, auto& managers)
    {
        for (const auto& period : periods)
        {
            const auto in = slots(period->F_getAxis());
            for (std::size_t i = 0; i < c_maxCodes; ++i)
                if (in[i])
                    managers[i].F_addUserPeriod(*period);
        }
    };
    add(parameters.F_getOperatingModes(), m_operatingModes);
    add(parameters.F_getUserSds(), m_userSds);
    add(parameters.F_getMinimumSds(), m_minimumSds);
}

std::int32_t CJynAidingSensor::F_getOperatingMode(std::size_t index, std::int32_t recordMode)
{
    // A period in live mode counts as no override, so the record's mode stands, just as it does
    // outside any period.
    const auto* period = m_operatingModes.at(index).F_findUserPeriod(F_getCurrentTime());
    return period && period->F_getMode() != Business_Processing_Ins::COperatingMode::s_modeLive
               ? period->F_getMode()
               : recordMode;
}

// Null means the record's value is to be kept: no period now, an invalid value, or a mode other
// than fixed or scaled. Callers can therefore test for fixed alone and treat anything else as a
// factor.
const Business_Processing_Ins::CUserSd* CJynAidingSensor::F_findUserSd(std::size_t index)
{
    const auto* period = m_userSds.at(index).F_findUserPeriod(F_getCurrentTime());
    if (!period || !period->F_getValue().F_isValid())
        return nullptr;
    const std::int32_t mode = period->F_getMode();
    return mode == Business_Processing_Ins::CUserSd::s_modeFixed ||
                   mode == Business_Processing_Ins::CUserSd::s_modeScaled
               ? period
               : nullptr;
}

float CJynAidingSensor::F_getStandardDeviation(std::size_t index, float recordSd)
{
    const auto* period = F_findUserSd(index);
    if (!period)
        return recordSd;
    const float value = static_cast<float>(period->F_getValue().F_getValue());
    // With a record value of 0.5 and a user value of 2, fixed mode gives 2 and scaled mode gives
    // 1.
    return period->F_getMode() == Business_Processing_Ins::CUserSd::s_modeFixed ? value : recordSd * value;
}

double CJynAidingSensor::F_getStandardDeviation(std::size_t index, double recordSd)
{
    const auto* period = F_findUserSd(index);
    if (!period)
        return recordSd;
    const double value = period->F_getValue().F_getValue();
    return period->F_getMode() == Business_Processing_Ins::CUserSd::s_modeFixed ? value : recordSd * value;
}

// Falling back to the stored default, not to the library's current value, is what lets a minimum
// return to normal once the user's period ends.
double CJynAidingSensor::F_getMinimumSd(std::size_t index)
{
    const auto* period = m_minimumSds.at(index).F_findUserPeriod(F_getCurrentTime());
    if (period && period->F_isEnabled() && period->F_getValue().F_isValid())
        return period->F_getValue().F_getValue();
    return m_defaultMinimumSd.at(index);
}

// Needs the codes to be set, and must run before the first F_pushMinimumSd; otherwise a user's
// minimum would be recorded as the default.
bool CJynAidingSensor::F_loadMinimumSd()
{
    for (std::size_t i = 0; i < m_codes.size(); ++i)
        if (const VORNA_Status status = VORNA_GetSensorMinimumSd(m_codes[i], 0, &m_defaultMinimumSd[i]))
            return F_fail(MessageId::sensorMinimumSdGetFailed, status);
    return true;
}

bool CJynAidingSensor::F_pushMinimumSd(VORNA_SensorCode code, double value)
{
    double current = 0.0;
    if (const VORNA_Status status = VORNA_GetSensorMinimumSd(code, 0, &current))
        return F_fail(MessageId::sensorMinimumSdGetFailed, status);
    // An exact comparison is enough, because a tiny difference costs only one more set call.
    if (current == value)
        return true;
    const VORNA_Status status = VORNA_SetSensorMinimumSd(code, value);
    return status == 0 || F_fail(MessageId::sensorMinimumSdSetFailed, status);
}

// Handles one code by itself. Where setting one code's mode may change another's, both have to be
// read first, as F_pushPositionAndAltitudeModes does.
bool CJynAidingSensor::F_pushOperatingMode(VORNA_SensorCode code, std::int32_t mode)
{
    std::int32_t current = 0;
    if (const VORNA_Status status = VORNA_GetSensorOpMode(code, &current))
        return F_fail(MessageId::sensorOpModeGetFailed, status);
    if (current == mode)
        return true;
    const VORNA_Status status = VORNA_SetSensorOpMode(code, mode);
    return status == 0 || F_fail(MessageId::sensorOpModeSetFailed, status);
}

// Slots beyond the assigned codes are not touched, so callers pass a zeroed array. On a failure
// the earlier slots may already be filled.
bool CJynAidingSensor::F_readStatuses(bool user, std::array<std::int32_t, c_maxCodes>& statuses)
{
    for (std::size_t i = 0; i < m_codes.size(); ++i)
    {
        const VORNA_Status status = user ? VORNA_GetUserSensorStatus(m_codes[i], &statuses[i])
                                         : VORNA_GetSensorStatus(m_codes[i], &statuses[i]);
        if (status != 0)
            return F_fail(MessageId::sensorStatusFailed, status);
    }
    return true;
}

std::vector<std::int32_t> CJynAidingSensor::F_getCycleStatuses() const
{
    std::vector<std::int32_t> statuses(m_codes.size(), 0);
    for (std::size_t i = 0; i < m_codes.size(); ++i)
        if (VORNA_GetSensorStatus(m_codes[i], &statuses[i]) != 0)
            statuses[i] = 0;
    return statuses;
}

bool CJynAidingSensor::F_writeStatusPacket(Storage_Qdf::CQdfChannel& channel, const CProcessingTime& time,
                                           const std::array<std::int32_t, c_maxCodes>& statuses)
{
    // A channel whose packets are not of this class's size cannot hold the statuses: writing a
    // blank packet there would report every status as unused, so the write is refused.
    if (channel.F_getPacketDef().F_getTotalSize() != 8 + m_codeCount)
    {
        m_notifier.P_onMessage(E_error,
                               F_formatMessage(MessageId::channelWriteFailed, {channel.F_getName()}));
        return false;
    }
    // The time's ticks take 8 bytes and each code one byte, so three codes make an 11-byte packet.
    // Only the low byte of a status is kept.
    std::uint8_t payload[8 + c_maxCodes] = {};
    P_putLittleEndian(payload, static_cast<std::uint64_t>(time.F_getElapsedTime().F_getTicks()), 8);
    for (std::size_t i = 0; i < m_codeCount; ++i)
        payload[8 + i] = static_cast<std::uint8_t>(statuses[i] & 0xFF);
    if (channel.F_writePacket(payload, static_cast<std::uint32_t>(8 + m_codeCount)))
        return true;
    P_reportChannelWriteFailure(m_notifier, channel);
    return false;
}

bool CJynAidingSensor::F_writeStatus(Storage_Qdf::CQdfChannel& channel, const CProcessingTime& time)
{
    const std::uint16_t id = channel.F_getPacketDefId();
    // Merged packets are refused here without a message; they are written by F_writeMergeStatus.
    if (id != m_ids.rd && id != m_ids.user)
        return false;
    std::array<std::int32_t, c_maxCodes> statuses{};
    return F_readStatuses(id == m_ids.user, statuses) && F_writeStatusPacket(channel, time, statuses);
}

bool CJynAidingSensor::F_bufferUserStatus(const CProcessingTime& time)
{
    // The statuses are read even when there is no buffer, so a library failure is still reported
    // and returned.
    std::array<std::int32_t, c_maxCodes> statuses{};
    if (!F_readStatuses(true, statuses))
        return false;
    if (!m_passBuffer)
        return true;
    // Each status takes 4 bytes and the ticks follow: two codes put the time at offset 8 of 16
    // bytes, three at offset 12 of 20. P_unpack and F_recordSize must agree with this layout.
    std::uint8_t record[8 + 4 * c_maxCodes] = {};
    for (std::size_t i = 0; i < m_codeCount; ++i)
        P_putLittleEndian(record + 4 * i, static_cast<std::uint32_t>(statuses[i]), 4);
    P_putLittleEndian(record + 4 * m_codeCount,
                      static_cast<std::uint64_t>(time.F_getElapsedTime().F_getTicks()), 8);
    // A status lost here would shift every later merged status of the sensor: it is reported.
    if (m_passBuffer->F_write(record, F_recordSize()))
        return true;
    std::string label;
    P_getLabel(label);
    m_notifier.P_onMessage(E_error,
                           "failed to store the status of sensor '" + label + "' for the smoothing pass.");
    return false;
}

void CJynAidingSensor::P_unpack(const std::uint8_t* record, _S_statusPair& pair) const
{
    for (std::size_t i = 0; i < m_codeCount; ++i)
        pair.status[i] =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(F_getLittleEndian(record + 4 * i, 4)));
    pair.time = CProcessingTime(Tools_DateTime::CDateTimeSpan(
        static_cast<std::int64_t>(F_getLittleEndian(record + 4 * m_codeCount, 8))));
}

// An unusable time is the mark for "no pair held", so F_writeMergeStatus reads the next pair after
// this call. It relies on a default time being unusable.
void CJynAidingSensor::P_clearPairs()
{
    m_forward = _S_statusPair{};
    m_backward = _S_statusPair{};
}

bool CJynAidingSensor::F_writeMergeStatus(Storage_Qdf::CQdfChannel& channel, const CProcessingTime& time)
{
    if (channel.F_getPacketDefId() != m_ids.merge || !m_passBuffer)
        return false;
    // A pair is read once and then held across calls until its time comes up.
    if (!m_forward.time.F_isUsable())
    {
        std::uint8_t forward[8 + 4 * c_maxCodes] = {};
        std::uint8_t backward[8 + 4 * c_maxCodes] = {};
        // Unpacking a record that was not read would merge stale or missing statuses.
        if (!m_passBuffer->F_read(forward, backward, F_recordSize()))
        {
            std::string label;
            P_getLabel(label);
            m_notifier.P_onMessage(E_error, "failed to read the stored statuses of sensor '" + label +
                                                "' for the smoothing pass.");
            return false;
        }
        P_unpack(forward, m_forward);
        P_unpack(backward, m_backward);
    }
    if (!m_forward.time.F_isUsable())
        return false;
    // Not yet this pair's turn, which is no failure. With a pair stored for time 10, calls for 8
    // and 9 write nothing and return true; the call for 10 merges and writes it.
    if (!(m_forward.time == time))
        return true;
    std::array<std::int32_t, c_maxCodes> merged{};
    // The order affects only the sequence of library calls: {1, 0} fills merged[1] first, yet each
    // result stays in its own slot and the packet layout is unchanged. A failed merge leaves the
    // pair held.
    for (const std::size_t i : m_mergeOrder)
        if (!F_mergeStatus(m_forward.status[i], m_backward.status[i], merged[i]))
            return false;
    const bool written = F_writeStatusPacket(channel, time, merged);
    // The pair is dropped even if the write failed, so the next call moves on to the following
    // record and does not retry this one.
    P_clearPairs();
    return written;
}

bool CJynAidingSensor::F_mergeStatus(std::int32_t forward, std::int32_t backward, std::int32_t& merged)
{
    const VORNA_Status status = VORNA_FwdBwdMergeSsrStatus(forward, backward, &merged);
    if (status == 0)
        return true;
    std::string label;
    P_getLabel(label);
    m_notifier.P_onMessage(
        E_error, F_formatMessage(MessageId::mergeStatusFailed, {label, F_getVornaStatusText(status)}));
    return false;
}

bool CJynAidingSensor::F_switchBuffer(std::int32_t value)
{
    // A held pair was read before the change of direction, so it must not be merged afterwards.
    P_clearPairs();
    // The argument matters only without a buffer, where 1 alone is accepted. With a buffer each
    // call flips the direction: 0 becomes 1, anything else becomes 0.
    if (!m_passBuffer)
        return value == 1;
    m_passBuffer->P_setDirection(m_passBuffer->F_getDirection() == 0 ? 1 : 0);
    return true;
}

bool CJynAidingSensor::F_flushBuffer()
{
    // Dropping the held pair makes the next merge start from a newly read record.
    P_clearPairs();
    return m_passBuffer ? m_passBuffer->F_prepareRead() : true;
}

} // namespace Application_PelkorIns
