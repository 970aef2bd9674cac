/*
 * Reads the filter's calibration estimates at each output step, writes them as a packet, and keeps
 * track of calibration spans that gave no estimate. F_write rotates two state records, fills the
 * current one, passes it to P_followSpan and, once a previous state exists, writes the packet.
 * Angles are held in radians and written in degrees. P_followSpan collects the failed spans in
 * m_unmade until F_takeUnmade hands them over, so that call belongs after the last F_write of a
 * pass.
 */
#include "engine/sensors/jyn_speed_sensor_calibration.h"

#include "engine/outputs/result_files.h"
#include "engine/readers/angle_interpolation.h"
#include "engine/shell/pelkor_ins_messages.h"
#include "qdf/qdf_vorna_packets.h"

#include <cmath>
#include <utility>

namespace Application_PelkorIns
{

namespace
{
constexpr double c_degreesPerRadian = 57.29577951308232;
}

// The shift binds tighter than the OR: mode 2 with instruction 3 gives 16 | 3 = 19. The mask keeps
// the low eight bits.
std::uint8_t CJynSpeedSensorCalibration::F_getStatusByte(const _S_state& state)
{
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(state.m_mode << 3 | state.m_instruction) &
                                     0xFF);
}

bool CJynSpeedSensorCalibration::F_write(Storage_Qdf::CQdfChannel& channel,
                                         const Business_Processing::CProcessingTime& time, bool backward)
{
    // The old previous record is reused as the new current one.
    std::unique_ptr<_S_state> reused = std::move(m_previous);
    // After the first two calls the two records just change places, with no further allocation.
    m_previous = std::move(m_current);
    m_current = reused ? std::move(reused) : std::make_unique<_S_state>();
    _S_state& state = *m_current;
    // A reused record still carries its old time; it is made invalid first, so that a failed read
    // does not leave old estimates under a valid time.
    state.m_time = Business_Processing::CProcessingTime::F_invalid();
    double estimates[6] = {};
    VORNA_Status status = m_dmi ? m_vorna->VORNA_GetVarPos1DSsrCalibNavData(estimates)
                                : m_vorna->VORNA_GetSpdSsrCalibNavData(estimates);
    if (status == 0)
        status = m_vorna->VORNA_GetDisplacementSsrCalibMode(&state.m_mode);
    if (status == 0)
        status = m_vorna->VORNA_GetDisplacementSsrCalibInstruction(&state.m_instruction);
    if (status != 0)
    {
        m_notifier.P_onMessage(E_error, std::string("failed to get VORNA calibration data (") +
                                            F_getVornaStatusText(status) + ").");
        return false;
    }
    state.m_headingMisalignment = estimates[0];
    state.m_pitchMisalignment = estimates[1];
    state.m_scaleFactor = estimates[2];
    state.m_headingSd = estimates[3];
    state.m_pitchSd = estimates[4];
    state.m_scaleFactorSd = estimates[5];
    state.m_time = time;
    // Called before the test for a previous state, so that the first step counts towards a span
    // although it writes no packet.
    P_followSpan(state);
    if (!m_previous)
        return true;

    // In a backward pass time runs down, so the state just read is the older of the two.
    const _S_state& older = backward ? *m_current : *m_previous;
    const _S_state& newer = backward ? *m_previous : *m_current;
    Storage_Qdf_Vorna::CQdfVornaSpeedSensorCalibrationPacketV1 packet(channel.F_getPacketDef());
    packet.F_setDate(time.F_getElapsedTime());
    const auto fill = [&packet](std::uint8_t statusByte, double scaleFactor, double scaleFactorSd,
                                double pitch, double pitchSd, double heading, double headingSd)
    {
        packet.F_set<"status">(statusByte);
        packet.F_set<"scaleFactor">(static_cast<float>(scaleFactor));
        packet.F_set<"scaleFactorSd">(static_cast<float>(scaleFactorSd));
        packet.F_set<"pitch">(static_cast<float>(pitch));
        packet.F_set<"pitchSd">(static_cast<float>(pitchSd));
        packet.F_set<"heading">(static_cast<float>(heading));
        packet.F_set<"headingSd">(static_cast<float>(headingSd));
    };
    // A state stamped with the packet's own time is written as it stands, with its own status
    // byte.
    const _S_state* same = older.m_time == time ? &older : newer.m_time == time ? &newer : nullptr;
    if (same)
    {
        fill(F_getStatusByte(*same), same->m_scaleFactor, same->m_scaleFactorSd,
             same->m_pitchMisalignment * c_degreesPerRadian, same->m_pitchSd * c_degreesPerRadian,
             same->m_headingMisalignment * c_degreesPerRadian, same->m_headingSd * c_degreesPerRadian);
    }
    else
    {
        const double span = static_cast<double>(newer.m_time.F_getElapsedTime().F_getTicks() -
                                                older.m_time.F_getElapsedTime().F_getTicks());
        const double f = span != 0.0 ? static_cast<double>(time.F_getElapsedTime().F_getTicks() -
                                                           older.m_time.F_getElapsedTime().F_getTicks()) /
                                           span
                                     : 0.0;
        const auto linear = [f](double a, double b) { return a + (b - a) * f; };
        fill(F_getStatusByte(older), linear(older.m_scaleFactor, newer.m_scaleFactor),
             linear(older.m_scaleFactorSd, newer.m_scaleFactorSd),
             F_interpolateAngle(90.0, f, older.m_pitchMisalignment * c_degreesPerRadian,
                                newer.m_pitchMisalignment * c_degreesPerRadian),
             linear(older.m_pitchSd, newer.m_pitchSd) * c_degreesPerRadian,
             F_interpolateAngle(180.0, f, older.m_headingMisalignment * c_degreesPerRadian,
                                newer.m_headingMisalignment * c_degreesPerRadian),
             linear(older.m_headingSd, newer.m_headingSd) * c_degreesPerRadian);
    }
    if (!channel.F_writePacket(packet))
    {
        P_reportChannelWriteFailure(m_notifier, channel);
        return false;
    }
    return true;
}

void CJynSpeedSensorCalibration::P_followSpan(const _S_state& state)
{
    const bool calibrating = state.m_instruction >= 1 && state.m_instruction <= 3;
    // A change from one calibrating instruction to another also ends the span: going from 1 to 2
    // closes the span of 1, and the code below opens one for 2 at the same state.
    if (m_inSpan && (!calibrating || state.m_instruction != m_span.m_instruction))
    {
        if (!m_spanEstimated)
            m_unmade.push_back(m_span);
        m_inSpan = false;
    }
    if (!calibrating)
        return;
    if (!m_inSpan)
    {
        m_inSpan = true;
        m_spanEstimated = false;
        m_span = {state.m_time, state.m_time, state.m_instruction};
    }
    m_span.m_to = state.m_time;
    // One finite deviation above zero is enough to mark the whole span as estimated, and later
    // states cannot undo it. NaN, infinity and 0 do not count.
    m_spanEstimated =
        m_spanEstimated || (std::isfinite(state.m_scaleFactorSd) && state.m_scaleFactorSd > 0.0);
}

// An open span is closed here whether or not it gave an estimate; a calibrating state that follows
// opens a new one. The exchange leaves m_unmade empty, so a span is reported once.
std::vector<CJynSpeedSensorCalibration::_S_unmade> CJynSpeedSensorCalibration::F_takeUnmade()
{
    if (m_inSpan && !m_spanEstimated)
        m_unmade.push_back(m_span);
    m_inSpan = false;
    return std::exchange(m_unmade, {});
}

} // namespace Application_PelkorIns
