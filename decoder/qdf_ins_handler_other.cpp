// The INS handler's writers of the other INS telegrams: vehicle, Kalman state, temperatures,
// synchronisation and event markers, platform orientation, gravity model, status, odometer,
// hexapod, manual speed, log book, VTG and magnetometer.
#include "decoder/angle_normalization.h"
#include "decoder/ins_clock_drift.h"
#include "decoder/pelkor_decode_messages.h"
#include "decoder/pelkor_frame.h"
#include "decoder/pelkor_records.h"
#include "decoder/qdf_ins_handler.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_ins_packets.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace Application_PelkorDecode
{

namespace P = Communication_Protocol_Pelkor;

namespace
{

// Turns INS telegrams into packets on storage channels: a frame is decoded into a record, its time
// tag becomes a date, and the converted values are written to the channel. Most writers hand
// F_onCounted a small function that fills in the values, while the synchronisation and event
// telegrams meet in F_writeSynchro, and the log book and VTG follow paths of their own. The
// telegram handlers return true even when nothing is written; what became of the frame shows only
// in the handled flag. Event markers timed in UTC depend on the last UTC and INS time pair held in
// the handler, so they are dropped until that pair exists.
constexpr uint32_t c_unsupportedEvent = 52;
// The bit pattern that marks a course as absent in the VTG telegram. It is kept as an integer
// because a NaN never compares equal, not even to itself.
constexpr std::uint32_t c_quietNan = 0x7FC00000u;
constexpr double c_radianPerDegree = 0.0174532925199433;
// The single-precision value of 180/pi widened to double, so it differs from 1 / c_radianPerDegree
// after about the seventh digit. Swapping one for the other changes the last bits of stored
// values.
constexpr double c_degreesPerRadianFloat = 57.295780181884766;
// 273.15 in single precision, widened to double.
constexpr double c_kelvinAtZeroCelsius = 273.1499938964844;

// The halves must be widened before the shift, since shifting a 32-bit value by 32 is undefined.
// The result is the position handed on for dating the telegram and for reporting a bad timestamp.
std::uint64_t F_position(std::uint32_t low, std::uint32_t high)
{
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

// One unit is pi / 2^31 radians, so the full signed range covers -180 to just under 180 degrees:
// 2^30 gives 90 and -2^30 gives -90. The arithmetic stays in double and is narrowed once at the
// end.
float F_angle32ToDegrees(std::int32_t angle)
{
    return static_cast<float>(static_cast<double>(angle) * 1.4629180792671596e-9 / c_radianPerDegree);
}

// Counts are tenths of a millisecond and tags are units of 100 ns, hence the factor 1000: a count
// of 15000 is 1.5 s and gives 15000000. Widening comes first because one day, 864000000 counts,
// would overflow 32 bits once multiplied.
std::int64_t F_countTag(std::uint32_t count)
{
    return static_cast<std::int64_t>(count) * 1000;
}

} // namespace

// The common path for telegrams whose record carries its time as a count in the date field. The
// opening decides two things: whether handled is set when the channel is missing, and whether the
// telegram is dated before the channel is looked up. Field 0 of the packet receives the date here,
// so fill only has to supply the remaining fields. It is called at most once, before this method
// returns, so it may capture by reference.
template <class T_record, class T_packet, class T_fill>
bool CQdfInsHandler::F_onCounted(const std::uint8_t* frame, bool& handled, std::uint16_t channelId,
                                 std::uint64_t position, E_opening opening, T_fill fill)
{
    Storage_Qdf::CQdfChannel* channel = nullptr;
    // With handledWithChannel and no channel, the flag keeps the value the caller passed in; the
    // other openings claim the frame at once.
    if (opening != E_opening::handledWithChannel)
        handled = true;
    // Except for dateFirst, a missing channel ends the work here, before decoding, and
    // F_dateTelegram never sees the telegram.
    if (opening != E_opening::dateFirst && (channel = F_getChannel(channelId)) == nullptr)
        return true;
    handled = true;
    T_record record;
    P::P_decode(frame, record);
    std::int64_t date = 0;
    // A telegram that cannot be dated is dropped, though handled is already true by now.
    if (!F_dateTelegram(date, channelId, F_countTag(record.date), position))
        return true;
    // For dateFirst the lookup waits until here, so F_dateTelegram has run for this telegram even
    // if there is no channel to write to.
    if (opening == E_opening::dateFirst && (channel = F_getChannel(channelId)) == nullptr)
        return true;
    T_packet packet(channel->F_getPacketDef());
    packet.template F_setValue<0>(Tools_DateTime::CDateTimeSpan(date));
    fill(record, packet);
    F_writePacket(*channel, packet);
    return true;
}

bool CQdfInsHandler::F_onInsOrvikVehicleV10(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                            std::uint32_t high)
{
    return F_onCounted<P::_S_insOrvikVehicleV10, Storage_Qdf_Ins::CQdfOrvikVehiclePacketV1>(
        frame, handled, c_orvikVehicle, F_position(low, high), E_opening::handledWithChannel,
        [&](const P::_S_insOrvikVehicleV10& record, Storage_Qdf_Ins::CQdfOrvikVehiclePacketV1& packet)
        {
            // The cast reads the heading as signed, so angles beyond half a turn come out negative
            // first: 0xC0000000 becomes -90 degrees, which the normalisation below turns into 270.
            float heading = F_angle32ToDegrees(static_cast<std::int32_t>(record.heading));
            P_normalizeAngle360(heading);
            // Latitude and longitude arrive in radians as floating-point values, unlike the three
            // scaled integer angles, so they are only divided.
            double longitude = record.longitude / c_radianPerDegree;
            P_normalizeAngle180(longitude);
            packet.F_set<"heading">(heading);
            packet.F_set<"roll">(F_angle32ToDegrees(record.roll));
            packet.F_set<"pitch">(F_angle32ToDegrees(record.pitch));
            packet.F_set<"latitude">(record.latitude / c_radianPerDegree);
            packet.F_set<"longitude">(longitude);
            packet.F_set<"altitude">(record.altitude);
        });
}

namespace
{

// The Kalman state of either version; angle, metre, gyro-bias and accelerometer-bias factors.
template <class T_record>
void P_fillKalman(const T_record& record, Storage_Qdf_Ins::CQdfKalmanStatePacketV1& packet, double angle,
                  double metre, double gyro, double acc)
{
    // Scales in double and narrows last, whether the record's fields are integers or
    // floating-point numbers.
    const auto f = [](auto value, double factor)
    { return static_cast<float>(static_cast<double>(value) * factor); };
    packet.F_set<"headingSd">(f(record.headingSd, angle));
    packet.F_set<"rollSd">(f(record.rollSd, angle));
    packet.F_set<"pitchSd">(f(record.pitchSd, angle));
    // The position deviations are lengths despite the record's names, so they take the metre
    // factor and not the angle factor.
    packet.F_set<"northingSd">(f(record.LatitudeSd, metre));
    packet.F_set<"eastingSd">(f(record.LongitudeSd, metre));
    packet.F_set<"altitudeSd">(f(record.AltitudeSd, metre));
    packet.F_set<"gyroXv1Bias">(f(record.fogXBias, gyro));
    packet.F_set<"gyroXv2Bias">(f(record.fogYBias, gyro));
    packet.F_set<"gyroXv3Bias">(f(record.fogZBias, gyro));
    packet.F_set<"gyroXv1BiasSd">(f(record.fogXBiasSd, gyro));
    packet.F_set<"gyroXv2BiasSd">(f(record.fogYBiasSd, gyro));
    packet.F_set<"gyroXv3BiasSd">(f(record.fogZBiasSd, gyro));
    packet.F_set<"accXv1Bias">(f(record.accXBias, acc));
    packet.F_set<"accXv2Bias">(f(record.accYBias, acc));
    packet.F_set<"accXv3Bias">(f(record.accZBias, acc));
    packet.F_set<"accXv1BiasSd">(f(record.accXBiasSd, acc));
    packet.F_set<"accXv2BiasSd">(f(record.accYBiasSd, acc));
    packet.F_set<"accXv3BiasSd">(f(record.accZBiasSd, acc));
}

} // namespace

bool CQdfInsHandler::F_onInsKalmanStateV10(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                           std::uint32_t high)
{
    return F_onCounted<P::_S_insKalmanStateV10, Storage_Qdf_Ins::CQdfKalmanStatePacketV1>(
        frame, handled, c_kalmanState, F_position(low, high), E_opening::channelFirst,
        [&](const P::_S_insKalmanStateV10& record, Storage_Qdf_Ins::CQdfKalmanStatePacketV1& packet)
        {
            // The integer version uses fine steps: 1e-4 radian for angles, a hundredth for
            // lengths, 1e-4 degree per hour for gyro biases and 1e-5 for accelerometer biases. The
            // gyro divisor is 180 * 3600 * 10000, which gives radians per second. A raw angle
            // deviation of 10000 is one radian and is stored as about 57.3 degrees.
            P_fillKalman(record, packet, 180.0 / 31415.926535897932, 1.0 / 100.0,
                         3.141592653589793 / 6480000000.0, 1.0 / 100000.0);
        });
}

bool CQdfInsHandler::F_onInsKalmanStateV11(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                           std::uint32_t high)
{
    // This version carries whole units, so only angles (radians to degrees) and gyro biases
    // (degrees per hour to radians per second) are converted. The factors must stay in step with
    // those of V10, because both versions write the same packet type to the same channel: a gyro
    // bias of 1.0 here equals 10000 there.
    return F_onCounted<P::_S_insKalmanStateV11, Storage_Qdf_Ins::CQdfKalmanStatePacketV1>(
        frame, handled, c_kalmanState, F_position(low, high), E_opening::channelFirst,
        [&](const P::_S_insKalmanStateV11& record, Storage_Qdf_Ins::CQdfKalmanStatePacketV1& packet)
        { P_fillKalman(record, packet, c_degreesPerRadianFloat, 1.0, c_radianPerDegree / 3600.0, 1.0); });
}

namespace
{

// Scale brings the raw value to kelvin, and the offset is then taken off to store degrees Celsius.
template <class T_record>
void P_fillTemperatures(const T_record& record, Storage_Qdf_Ins::CQdfTemperaturePacketV1& packet,
                        double scale)
{
    const auto c = [scale](auto kelvin)
    { return static_cast<float>(static_cast<double>(kelvin) * scale - c_kelvinAtZeroCelsius); };
    packet.F_set<"fog1Temperature">(c(record.fog1Temp));
    packet.F_set<"fog2Temperature">(c(record.fog2Temp));
    packet.F_set<"fog3Temperature">(c(record.fog3Temp));
    packet.F_set<"acc1Temperature">(c(record.acc1Temp));
    packet.F_set<"acc2Temperature">(c(record.acc2Temp));
    packet.F_set<"acc3Temperature">(c(record.acc3Temp));
    packet.F_set<"opticalSourceTemperature">(c(record.opticalSourceTemp));
    packet.F_set<"analogBoardTemperature">(c(record.analogBoardTemp));
}

} // namespace

bool CQdfInsHandler::F_onInsTemperatureV10(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                           std::uint32_t high)
{
    // Raw values are tenths of a kelvin: 2982 becomes 298.2 K and is stored as about 25.05
    // degrees.
    return F_onCounted<P::_S_insTemperatureV10, Storage_Qdf_Ins::CQdfTemperaturePacketV1>(
        frame, handled, c_temperature, F_position(low, high), E_opening::channelFirst,
        [&](const P::_S_insTemperatureV10& record, Storage_Qdf_Ins::CQdfTemperaturePacketV1& packet)
        { P_fillTemperatures(record, packet, 0.1); });
}

bool CQdfInsHandler::F_onInsTemperatureV11(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                           std::uint32_t high)
{
    // Raw values are already in kelvin, so the scale is 1.
    return F_onCounted<P::_S_insTemperatureV11, Storage_Qdf_Ins::CQdfTemperaturePacketV1>(
        frame, handled, c_temperature, F_position(low, high), E_opening::channelFirst,
        [&](const P::_S_insTemperatureV11& record, Storage_Qdf_Ins::CQdfTemperaturePacketV1& packet)
        { P_fillTemperatures(record, packet, 1.0); });
}

// Shared end of the synchronisation and event telegrams. The time tag must be in units of 100 ns
// on the INS clock. Dating comes before the channel lookup, so F_dateTelegram runs even when the
// channel is missing; in either failure nothing is written and the result is still true.
bool CQdfInsHandler::F_writeSynchro(std::uint16_t channelId, std::int64_t timeTag, std::uint32_t counter,
                                    std::uint64_t position)
{
    std::int64_t date = 0;
    if (!F_dateTelegram(date, channelId, timeTag, position))
        return true;
    Storage_Qdf::CQdfChannel* channel = F_getChannel(channelId);
    if (channel == nullptr)
        return true;
    Storage_Qdf_Ins::CQdfSynchroPacketV3 packet(channel->F_getPacketDef());
    packet.F_setValue<0>(Tools_DateTime::CDateTimeSpan(date));
    packet.F_set<"latency">(0.0f);
    packet.F_set<"counter">(counter);
    F_writePacket(*channel, packet);
    return true;
}

bool CQdfInsHandler::F_onInsSynchroV10(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                       std::uint32_t high)
{
    handled = true;
    P::_S_insSynchroV10 record;
    P::P_decode(frame, record);
    std::int64_t timeTag = 0;
    // This telegram gives its time in seconds, not as a count, so it needs its own conversion. A
    // time that cannot be converted is reported with its place in the data and the telegram is
    // skipped.
    if (!F_secondsTimeTag(record.date, 0.0f, false, timeTag))
    {
        P_reportBadTimestamp(c_synchro1, F_position(low, high));
        return true;
    }
    // The synchronisation telegram passes no counter of its own, so zero is stored.
    return F_writeSynchro(c_synchro1, timeTag, 0, F_position(low, high));
}

// Maps event ids 0 to 3 onto consecutive channel numbers starting at c_synchro1, so id 2 gives
// c_synchro1 + 2. This relies on those four channel numbers staying adjacent. For a higher id
// channelId is left untouched and the result is false.
bool CQdfInsHandler::F_eventChannel(std::uint8_t eventId, std::uint16_t& channelId)
{
    if (eventId <= 3)
    {
        channelId = static_cast<std::uint16_t>(c_synchro1 + eventId);
        return true;
    }
    // The insert succeeds only the first time an id is seen, so each unsupported id is warned
    // about once, however many markers carry it.
    if (m_reportedEventIds.insert(eventId).second)
        P_report(E_warning, F_formatMessage(c_unsupportedEvent, {static_cast<int>(eventId)}));
    return false;
}

// Moves a UTC time to the INS clock by adding its distance from the last synchronised UTC time to
// the matching INS time. The result is a second of the day from 0 up to, but not including, 86400.
// Without a synchronisation, which shows as a negative stored time, or for a time that is not
// finite, it returns false and leaves insSeconds alone.
bool CQdfInsHandler::F_insTimeOfUtc(double utcSeconds, double& insSeconds) const
{
    if (m_lastUtcInsSeconds < 0.0 || m_lastUtcSeconds < 0.0 || !std::isfinite(utcSeconds))
        return false;
    // The distance to the last synchronisation within half a day either way, then the INS time
    // of the day; remainders rather than loops, so that no value makes them run long.
    double e = std::fmod(utcSeconds - m_lastUtcSeconds, 86400.0);
    // Handles a midnight between the two UTC times. With a last UTC of 86390, a last INS time of
    // 86372 and a UTC time of 10, the difference is -86380, which becomes 20, and the result is
    // 86392.
    if (e < -80000.0)
        e += 86400.0;
    else if (e > 80000.0)
        e -= 86400.0;
    e = std::fmod(e + m_lastUtcInsSeconds, 86400.0);
    // fmod keeps the sign of its first operand, so a negative sum has to be lifted into the day.
    if (e < 0.0)
        e += 86400.0;
    // Adding 86400 to a tiny negative value can round to exactly 86400, which would lie outside
    // the day; it is folded back to 0.
    insSeconds = e >= 86400.0 ? e - 86400.0 : e;
    return true;
}

// The date in this version is already a count on the INS clock, so no UTC conversion is needed and
// the marker does not depend on an earlier synchronisation. It shares the record layout of V10;
// only the meaning of the date differs.
bool CQdfInsHandler::F_onInsEventMarkerV11(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                           std::uint32_t high)
{
    handled = true;
    P::_S_insEventMarkerV10 record;
    P::P_decode(frame, record);
    std::uint16_t channelId = 0;
    if (!F_eventChannel(record.eventId, channelId))
        return true;
    return F_writeSynchro(channelId, F_countTag(record.date), record.counter, F_position(low, high));
}

// Here the date is UTC in tenths of a millisecond. It is converted to INS seconds and back to a
// count, so that it is dated like V11.
bool CQdfInsHandler::F_onInsEventMarkerV10(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                           std::uint32_t high)
{
    handled = true;
    P::_S_insEventMarkerV10 record;
    P::P_decode(frame, record);
    std::uint16_t channelId = 0;
    double insSeconds = 0.0;
    // The event id is checked first, so an unsupported id is reported even while no
    // synchronisation is available. A supported marker without one is dropped without a message.
    if (!F_eventChannel(record.eventId, channelId) || !F_insTimeOfUtc(record.date / 1e4, insSeconds))
        return true;
    // The fraction below a tenth of a millisecond is cut off. As insSeconds is below 86400, the
    // count stays below 864000000 and fits 32 bits.
    const auto count = static_cast<std::uint32_t>(insSeconds * 10000.0);
    return F_writeSynchro(channelId, F_countTag(count), record.counter, F_position(low, high));
}

// The oldest form gives UTC directly in seconds. It goes straight to a tag of 100 ns units, so it
// is not cut to tenths of a millisecond as V10 is: 1.5 s gives 15000000.
bool CQdfInsHandler::F_onInsEventMarkerV00(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                           std::uint32_t high)
{
    handled = true;
    P::_S_insEventMarkerV00 record;
    P::P_decode(frame, record);
    std::uint16_t channelId = 0;
    double insSeconds = 0.0;
    if (!F_eventChannel(record.eventId, channelId) || !F_insTimeOfUtc(record.date, insSeconds))
        return true;
    return F_writeSynchro(channelId, static_cast<std::int64_t>(insSeconds * 1e7), record.counter,
                          F_position(low, high));
}

bool CQdfInsHandler::F_onInsPlatformOrientationV10(const std::uint8_t* frame, bool& handled,
                                                   std::uint32_t low, std::uint32_t high)
{
    using TPacket = Storage_Qdf_Ins::CQdfPlatformOrientationPacketV1;
    // The angles are stored as converted, within -180 to 180 degrees, with no further
    // normalisation. Dating runs before the channel lookup.
    return F_onCounted<P::_S_insPlatformOrientationV10, TPacket>(
        frame, handled, c_platformOrientation, F_position(low, high), E_opening::dateFirst,
        [&](const P::_S_insPlatformOrientationV10& record, TPacket& packet)
        {
            packet.F_set<"drift">(F_angle32ToDegrees(record.drift));
            packet.F_set<"roll">(F_angle32ToDegrees(record.roll));
            packet.F_set<"pitch">(F_angle32ToDegrees(record.pitch));
        });
}

bool CQdfInsHandler::F_onInsEarthGravitationalModelV10(const std::uint8_t* frame, bool& handled,
                                                       std::uint32_t low, std::uint32_t high)
{
    using TPacket = Storage_Qdf_Ins::CQdfEarthGravitationalModelPacketV1;
    return F_onCounted<P::_S_insEarthGravitationalModelV10, TPacket>(
        frame, handled, c_egm, F_position(low, high), E_opening::channelFirst,
        [&](const P::_S_insEarthGravitationalModelV10& record, TPacket& packet)
        {
            // The position is in radians and is stored in degrees; the deflections and the anomaly
            // are passed on unscaled.
            double longitude = record.longitude / c_radianPerDegree;
            P_normalizeAngle180(longitude);
            packet.F_set<"latitude">(record.latitude / c_radianPerDegree);
            packet.F_set<"longitude">(longitude);
            packet.F_set<"chiVerticalDeflection">(record.chiVerticalDeflection);
            packet.F_set<"etaVerticalDeflection">(record.etaVerticalDeflection);
            packet.F_set<"gravityAnomaly">(record.gravityAnomaly);
        });
}

bool CQdfInsHandler::F_onInsStatusV10(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                      std::uint32_t high)
{
    // The status telegram is decoded with the event marker's record: its eventId is the status
    // identifier and its counter the value. A change to that record's layout therefore affects
    // this telegram too.
    return F_onCounted<P::_S_insEventMarkerV10, Storage_Qdf_Ins::CQdfStatusPacketV1>(
        frame, handled, c_status, F_position(low, high), E_opening::handledWithChannel,
        [&](const P::_S_insEventMarkerV10& record, Storage_Qdf_Ins::CQdfStatusPacketV1& packet)
        {
            packet.F_set<"identifier">(record.eventId);
            packet.F_set<"value">(record.counter);
        });
}

bool CQdfInsHandler::F_onInsDmiV10(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                   std::uint32_t high)
{
    return F_onCounted<P::_S_insDmiV10, Storage_Qdf_Ins::CQdfDmiPacketV4>(
        frame, handled, c_dmi, F_position(low, high), E_opening::dateFirst,
        [&](const P::_S_insDmiV10& record, Storage_Qdf_Ins::CQdfDmiPacketV4& packet)
        {
            packet.F_set<"latency">(record.latency);
            // The rejection code is translated by F_mapRejection, while the other fields are
            // copied without scaling.
            packet.F_set<"rejection">(F_mapRejection(record.rejection));
            packet.F_set<"pulseCount">(record.pulseCount);
            packet.F_set<"samplingPeriod">(record.samplingTime);
            packet.F_set<"displacementSd">(record.displacementSd);
        });
}

bool CQdfInsHandler::F_onInsHexapodV10(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                       std::uint32_t high)
{
    return F_onCounted<P::_S_insHexapodV10, Storage_Qdf_Ins::CQdfHexapodPacketV1>(
        frame, handled, c_hexapod, F_position(low, high), E_opening::channelFirst,
        [&](const P::_S_insHexapodV10& record, Storage_Qdf_Ins::CQdfHexapodPacketV1& packet)
        {
            packet.F_set<"counter">(record.counter);
            packet.F_set<"x">(record.xPos);
            packet.F_set<"y">(record.yPos);
            packet.F_set<"z">(record.zPos);
            packet.F_set<"rx">(record.rxOrientation);
            packet.F_set<"ry">(record.ryOrientation);
            packet.F_set<"rz">(record.rzOrientation);
            packet.F_set<"status">(record.status);
        });
}

bool CQdfInsHandler::F_onInsManualSpeedV10(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                           std::uint32_t high)
{
    return F_onCounted<P::_S_insManualSpeedV10, Storage_Qdf_Ins::CQdfManualSpeedPacketV1>(
        frame, handled, c_manualSpeed, F_position(low, high), E_opening::channelFirst,
        [&](const P::_S_insManualSpeedV10& record, Storage_Qdf_Ins::CQdfManualSpeedPacketV1& packet)
        {
            packet.F_set<"speed">(record.speed);
            packet.F_set<"speedSd">(record.speedSd);
        });
}

// Takes its date from F_dateTimeTag instead of F_dateTelegram, so the position is not needed and
// the parameters have no names. Without a channel, handled is not touched.
bool CQdfInsHandler::F_onInsLogBookV10(const std::uint8_t* frame, bool& handled, std::uint32_t, std::uint32_t)
{
    Storage_Qdf::CQdfChannel* channel = F_getChannel(c_logBook);
    if (channel == nullptr)
        return true;
    handled = true;
    P::_S_insLogBookV10 record;
    P::P_decode(frame, record);
    std::int64_t date = 0;
    // The date starts at zero and the entry is written with whatever this call leaves in it; no
    // failure path drops a log book text.
    F_dateTimeTag(date, F_countTag(record.date));
    Storage_Qdf_Ins::CQdfLogBookPacketV1 packet(channel->F_getPacketDef());
    packet.F_setValue<0>(Tools_DateTime::CDateTimeSpan(date));
    packet.F_set<"Identifier">(record.id);
    // The text may fill its array with no terminating zero, so the length is bounded by the array
    // size.
    packet.F_set<"CustomText">(std::string(record.text, strnlen(record.text, sizeof record.text)));
    F_writePacket(*channel, packet);
    return true;
}

// One telegram type serves three channels, chosen by the source id in the record. The channel is
// therefore known only after decoding, which is why this does not go through F_onCounted.
bool CQdfInsHandler::F_onInsVtgV10(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                   std::uint32_t high)
{
    // Only when none of the three channels exists is the frame left without setting handled. If
    // just the chosen one is missing, the frame counts as handled and is dropped further down.
    if (F_getChannel(c_vtg1) == nullptr && F_getChannel(c_vtg2) == nullptr && F_getChannel(c_vtg3) == nullptr)
        return true;
    handled = true;
    P::_S_insVtgV10 record;
    P::P_decode(frame, record);
    // Source 1 goes to the second channel and source 2 to the third; every other id falls to the
    // first.
    const std::uint16_t channelId = record.sourceId == 1 ? c_vtg2 : record.sourceId == 2 ? c_vtg3 : c_vtg1;
    std::int64_t date = 0;
    if (!F_dateTelegram(date, channelId, F_countTag(record.date), F_position(low, high)))
        return true;
    Storage_Qdf::CQdfChannel* channel = F_getChannel(channelId);
    if (channel == nullptr)
        return true;
    std::uint8_t status = 0;
    // Converts a course from radians to degrees and records in status that it was present. An
    // absent course is stored as 0, so the bit is what tells it from true north. Only the exact
    // pattern of c_quietNan counts as absent.
    const auto course = [&status](float value, std::uint8_t bit)
    {
        if (std::bit_cast<std::uint32_t>(value) == c_quietNan)
            return 0.0f;
        status = static_cast<std::uint8_t>(status | bit);
        float degrees = static_cast<float>(static_cast<double>(value) * c_degreesPerRadianFloat);
        P_normalizeAngle360(degrees);
        return degrees;
    };
    Storage_Qdf_Ins::CQdfVtgPacketV1 packet(channel->F_getPacketDef());
    packet.F_setValue<0>(Tools_DateTime::CDateTimeSpan(date));
    packet.F_set<"trueCog">(course(record.trueCog, 1));
    packet.F_set<"magneticCog">(course(record.magneticCog, 2));
    packet.F_set<"sog">(record.sog);
    packet.F_set<"latency">(record.latency);
    packet.F_set<"modeIndicator">(record.mode);
    packet.F_set<"rejection">(F_mapRejection(record.rejection));
    // Must come after both courses, since their conversion sets the bits: 1 for the true course, 2
    // for the magnetic one, 3 when both are present.
    packet.F_set<"status">(status);
    F_writePacket(*channel, packet);
    return true;
}

bool CQdfInsHandler::F_onInsMagnetometerV10(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                            std::uint32_t high)
{
    // The field values and temperature are stored unscaled; only the rejection code is translated.
    return F_onCounted<P::_S_insMagnetometerV10, Storage_Qdf_Ins::CQdfMagnetometerPacketV1>(
        frame, handled, c_magnetometer, F_position(low, high), E_opening::handledWithChannel,
        [&](const P::_S_insMagnetometerV10& record, Storage_Qdf_Ins::CQdfMagnetometerPacketV1& packet)
        {
            packet.F_set<"xs1">(record.xs1);
            packet.F_set<"xs2">(record.xs2);
            packet.F_set<"xs3">(record.xs3);
            packet.F_set<"temperature">(record.temperature);
            packet.F_set<"latency">(record.latency);
            packet.F_set<"sourceId">(record.sourceId);
            packet.F_set<"rejection">(F_mapRejection(record.rejection));
        });
}

bool CQdfInsHandler::F_onInsAttitudeV10(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                        std::uint32_t high)
{
    using TPacket = Storage_Qdf_Ins::CQdfGenericAttitudePacketV1;
    return F_onCounted<P::_S_insAttitudeV10, TPacket>(
        frame, handled, c_genericAttitude, F_position(low, high), E_opening::handledWithChannel,
        [&](const P::_S_insAttitudeV10& record, TPacket& packet)
        {
            // 360 degrees per 2^31 units.
            constexpr double c_degreesPerUnit = 1.6763806343078613e-7;
            // The unit is twice that of F_angle32ToDegrees, so that helper cannot be used here:
            // 2^29 units are 90 degrees. Full-range values can exceed one half turn, hence the
            // normalisation of roll and pitch as well as heading.
            float heading = static_cast<float>(record.heading * c_degreesPerUnit);
            float roll = static_cast<float>(record.roll * c_degreesPerUnit);
            float pitch = static_cast<float>(record.pitch * c_degreesPerUnit);
            P_normalizeAngle360(heading);
            P_normalizeAngle180(roll);
            P_normalizeAngle180(pitch);
            packet.F_set<"heading">(heading);
            packet.F_set<"roll">(roll);
            packet.F_set<"pitch">(pitch);
            // The deviations are in radians, not in the integer angle unit, and so take a
            // different factor from the angles above.
            packet.F_set<"eta1Sd">(static_cast<float>(record.eta1sd * c_degreesPerRadianFloat));
            packet.F_set<"eta2Sd">(static_cast<float>(record.eta2sd * c_degreesPerRadianFloat));
            packet.F_set<"eta3Sd">(static_cast<float>(record.eta3sd * c_degreesPerRadianFloat));
            packet.F_set<"latency">(record.latency);
            packet.F_set<"rejection">(F_mapRejection(record.rejection));
            packet.F_set<"quality">(record.quality);
        });
}

} // namespace Application_PelkorDecode
