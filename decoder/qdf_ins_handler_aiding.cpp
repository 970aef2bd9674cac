// The INS handler's writers of the aiding sensors the INS forwards: DVL, GNSS receivers, depth,
// USBL positions, LBL ranges and EM log.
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

// Message numbers for P_report. Each is formatted with one argument: the beacon id, the DVL id or
// the transponder code of the telegram concerned.
constexpr uint32_t c_unsupportedUsblBeacon = 54;
constexpr uint32_t c_unsupportedDvl = 69;
constexpr uint32_t c_lblIdNotAssigned = 102;
// Bit pattern a float field holds when the telegram marks its value as absent. It is kept as an
// integer because a NaN compares unequal to everything, itself included.
constexpr std::uint32_t c_quietNan = 0x7FC00000u;

// Joins the two halves of a frame's input position. The high half is widened before the shift,
// since shifting a 32-bit value by 32 is undefined. High 1 and low 5 give 4294967301.
std::uint64_t F_position(std::uint32_t low, std::uint32_t high)
{
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

// Converts a signed 32-bit binary angle to degrees. One unit is pi / 2^31 radians, so the integer
// range spans -180 to just under 180 degrees and needs no wrapping: 1073741824 gives 90. The
// second factor is the radians in one degree.
double F_angle32ToDegrees(std::int32_t angle)
{
    return static_cast<double>(angle) * 1.4629180792671596e-9 / 0.0174532925199433;
}

// Puts the mapped rejection code in bits 0-1 and again in bits 2-3, for packets whose one
// rejection field covers two quantities. Telegram code 0 maps to 1 and gives 5, code 1 maps to 2
// and gives 10, code 2 gives 0. The GNSS and USBL writers use this form; DVL, depth, LBL and EM
// log use the single code.
std::uint8_t F_mappedTwice(std::uint32_t rejection)
{
    const std::uint8_t mapped = F_mapRejection(rejection);
    return static_cast<std::uint8_t>(mapped + 4 * mapped);
}

bool F_isQuietNan(float value)
{
    // Compares bits, so just the pattern 0x7FC00000 matches. A NaN with another payload or with
    // the sign bit set is not taken as the marker and passes on as an ordinary value.
    return std::bit_cast<std::uint32_t>(value) == c_quietNan;
}

} // namespace

std::uint8_t F_mapRejection(std::uint32_t rejection)
{
    if (rejection == 0 || rejection == 3)
        return 1;
    return rejection == 1 ? 2 : 0;
}

bool CQdfInsHandler::F_secondsTimeTag(float seconds, float latency, bool correct, std::int64_t& timeTag) const
{
    // The latency is subtracted in double and the result is narrowed to float again for the tick
    // conversion. Without correction the round trip through double returns exactly the float
    // received.
    double value = seconds;
    if (correct)
    {
        value -= static_cast<double>(latency);
        // The time is a second of the day, so a correction that crosses midnight wraps to the end
        // of the day: 0.25 s with a latency of 0.5 s gives -0.25, then 86399.75. The day is added
        // once, so a latency longer than a day can still leave a negative value.
        if (value < 0.0)
            value += 86400.0;
    }
    // NaN and infinity stop here: a NaN also fails the comparison with zero above, so it arrives
    // unchanged. F_ticksFromSeconds is then not called and timeTag keeps the caller's value, which
    // is why callers store the result in their dated flag.
    return std::isfinite(value) && F_ticksFromSeconds(static_cast<float>(value), timeTag);
}

bool CQdfInsHandler::F_isGenerationIII() const
{
    // The answer comes from the detector, so it means something once the INS has been identified.
    // The GNSS V12 and USBL V11 to V13 writers use it to decide whether the latency is taken off
    // the date.
    return m_detector->F_getGeneration() == P::insGenerationIII;
}

// ---------------------------------------------------------------------------------------------
// DVL

bool CQdfInsHandler::F_writeDvl(const _S_dvl& values, std::uint64_t position)
{
    // On five equipment types a bottom-track telegram of a version other than 0x13 carries
    // odometer data in the DVL layout. It is written as a DMI packet further down. Water-track
    // telegrams and version 0x13 stay DVL data on every type.
    const int equipment = m_detector->F_getEquipmentType();
    const bool odometer =
        values.bottomTrack && values.version != 0x13 &&
        (equipment == 13 || equipment == 15 || equipment == 18 || equipment == 21 || equipment == 22);
    // The channel is settled before dating because both the bad-timestamp message and
    // F_dateTelegram need its id. An odometer telegram is therefore dated and reported under the
    // first bottom-track channel, though its packet goes to the DMI channel.
    std::uint16_t channelId = values.bottomTrack ? c_dvlBt1 : c_dvlWt1;
    if (values.version == 0x13)
    {
        // Version 0x13 names its DVL. Id 2 selects the second pair of channels. An id other than 1
        // or 2 gives a warning but is not dropped: a bottom-track telegram with id 5 is reported
        // and then written to c_dvlBt1.
        if (values.dvlId == 2)
            channelId = values.bottomTrack ? c_dvlBt2 : c_dvlWt2;
        else if (values.dvlId != 1)
            P_report(E_warning, F_formatMessage(c_unsupportedDvl, {static_cast<int>(values.dvlId)}));
    }
    std::int64_t date = 0;
    // A telegram whose time could not be converted is reported and left out. The return is true
    // because false would stop the whole decoding; the other writers here treat a bad date the
    // same way.
    if (!values.dated)
    {
        P_reportBadTimestamp(channelId, position);
        return true;
    }
    // Dating comes before the channel lookup, so a date too far from the IMU frames is reported
    // even when the data file has no such channel.
    if (!F_dateTelegram(date, channelId, values.timeTag, position))
        return true;
    if (odometer)
    {
        // The DMI channel replaces the one chosen above. The X speed slot holds the pulse count
        // and the X deviation slot the deviation of the displacement; the other speeds, the sound
        // velocities and the altitude are not written.
        Storage_Qdf::CQdfChannel* channel = F_getChannel(c_dmi);
        if (channel == nullptr)
            return true;
        Storage_Qdf_Ins::CQdfDmiPacketV4 packet(channel->F_getPacketDef());
        packet.F_setValue<0>(Tools_DateTime::CDateTimeSpan(date));
        packet.F_set<"latency">(values.latency);
        packet.F_set<"rejection">(values.rejection);
        // A count beyond 32 bits or not a number cannot be a pulse count.
        const double pulses = values.speeds[0];
        // The range is tested before the cast because converting a float outside the 32-bit range,
        // or a NaN, to an integer is undefined. A count that fails becomes 0 and the packet is
        // still written. The cast drops the fraction: 12.9 gives 12.
        packet.F_set<"pulseCount">(std::isfinite(pulses) && std::fabs(pulses) < 2147483647.0
                                       ? static_cast<std::int32_t>(pulses)
                                       : std::int32_t{0});
        // The DVL layout carries no sampling period, so a fixed one is written.
        packet.F_set<"samplingPeriod">(1.0f);
        packet.F_set<"displacementSd">(values.speedSds[0]);
        F_writePacket(*channel, packet);
        return true;
    }
    Storage_Qdf::CQdfChannel* channel = F_getChannel(channelId);
    if (channel == nullptr)
        return true;
    Storage_Qdf_Ins::CQdfDvlPacketV2 packet(channel->F_getPacketDef());
    packet.F_setValue<0>(Tools_DateTime::CDateTimeSpan(date));
    packet.F_set<"latency">(values.latency);
    packet.F_set<"rejection">(values.rejection);
    packet.F_set<"speedX">(values.speeds[0]);
    packet.F_set<"speedY">(values.speeds[1]);
    packet.F_set<"speedZ">(values.speeds[2]);
    packet.F_set<"sensorSoundVelocity">(values.soundVelocities[0]);
    packet.F_set<"externalSoundVelocity">(values.soundVelocities[1]);
    packet.F_set<"altitude">(values.altitude);
    packet.F_set<"speedXSd">(values.speedSds[0]);
    packet.F_set<"speedYSd">(values.speedSds[1]);
    packet.F_set<"speedZSd">(values.speedSds[2]);
    F_writePacket(*channel, packet);
    return true;
}

namespace
{

// Copies what the DVL record versions share and, where the record type has them, the later fields.
// The tests run at compile time, so one body serves all four versions. The target is taken as auto
// because _S_dvl is private to the handler and cannot be named in a free function.
template <class T_record> void P_fillDvl(const T_record& record, auto& values)
{
    values.speeds[0] = record.speedX;
    values.speeds[1] = record.speedY;
    values.speeds[2] = record.speedZ;
    // The raw velocity ends up in the packet's sensorSoundVelocity and the corrected one in
    // externalSoundVelocity, by the order of this array.
    values.soundVelocities[0] = record.rawSoundVelocity;
    values.soundVelocities[1] = record.correctedSoundVelocity;
    values.altitude = record.altitude;
    // A record without deviations has no rejection copied either. Its packet keeps deviations of 0
    // and rejection 0, which differs from the 1 that a received code 0 maps to.
    if constexpr (requires { record.speedXSd; })
    {
        values.speedSds[0] = record.speedXSd;
        values.speedSds[1] = record.speedYSd;
        values.speedSds[2] = record.speedZSd;
        values.rejection = F_mapRejection(record.rejection);
    }
    // Where the record has no latency, the packet's latency stays 0.
    if constexpr (requires { record.latency; })
        values.latency = record.latency;
}

} // namespace

// Defines the V13 to V10 writers of one DVL kind. V13 and V12 carry an integer count worth 1000
// ticks, widened first because 10,000,000 counts already exceed 32 bits once multiplied. V11 and
// V10 carry float seconds, which may fail to convert. The latency is stored but not taken off the
// date. Setting handled first keeps a telegram that is later dropped from being treated as
// unknown, which would stop the decoding. The braces fill bottomTrack and version by position, so
// those must stay the first members of _S_dvl.
#define INS_DVL_WRITERS(kind, bottom)                                                                        \
    bool CQdfInsHandler::F_onIns##kind##V13(const std::uint8_t* frame, bool& handled, std::uint32_t low,     \
                                            std::uint32_t high)                                              \
    {                                                                                                        \
        handled = true;                                                                                      \
        P::_S_insLogBTV13 record;                                                                            \
        P::P_decode(frame, record);                                                                          \
        _S_dvl values{bottom, 0x13};                                                                         \
        P_fillDvl(record, values);                                                                           \
        values.dvlId = record.dvlId;                                                                         \
        values.timeTag = static_cast<std::int64_t>(record.date) * 1000;                                      \
        return F_writeDvl(values, F_position(low, high));                                                    \
    }                                                                                                        \
    bool CQdfInsHandler::F_onIns##kind##V12(const std::uint8_t* frame, bool& handled, std::uint32_t low,     \
                                            std::uint32_t high)                                              \
    {                                                                                                        \
        handled = true;                                                                                      \
        P::_S_insLogBTV12 record;                                                                            \
        P::P_decode(frame, record);                                                                          \
        _S_dvl values{bottom, 0x12};                                                                         \
        P_fillDvl(record, values);                                                                           \
        values.timeTag = static_cast<std::int64_t>(record.date) * 1000;                                      \
        return F_writeDvl(values, F_position(low, high));                                                    \
    }                                                                                                        \
    bool CQdfInsHandler::F_onIns##kind##V11(const std::uint8_t* frame, bool& handled, std::uint32_t low,     \
                                            std::uint32_t high)                                              \
    {                                                                                                        \
        handled = true;                                                                                      \
        P::_S_insLogBTV11 record;                                                                            \
        P::P_decode(frame, record);                                                                          \
        _S_dvl values{bottom, 0x11};                                                                         \
        P_fillDvl(record, values);                                                                           \
        values.dated = F_secondsTimeTag(record.date, 0.0f, false, values.timeTag);                           \
        return F_writeDvl(values, F_position(low, high));                                                    \
    }                                                                                                        \
    bool CQdfInsHandler::F_onIns##kind##V10(const std::uint8_t* frame, bool& handled, std::uint32_t low,     \
                                            std::uint32_t high)                                              \
    {                                                                                                        \
        handled = true;                                                                                      \
        P::_S_insLogBTV10 record;                                                                            \
        P::P_decode(frame, record);                                                                          \
        _S_dvl values{bottom, 0x10};                                                                         \
        P_fillDvl(record, values);                                                                           \
        values.dated = F_secondsTimeTag(record.date, 0.0f, false, values.timeTag);                           \
        return F_writeDvl(values, F_position(low, high));                                                    \
    }

// Water-track telegrams are decoded with the bottom-track records, as both kinds share one layout.
// The flag alone sends them to different channels.
INS_DVL_WRITERS(LogBT, true)
INS_DVL_WRITERS(LogWT, false)
#undef INS_DVL_WRITERS

// ---------------------------------------------------------------------------------------------
// GNSS receivers

bool CQdfInsHandler::F_writeGps(const _S_gps& values, std::uint8_t frameId, std::uint64_t position)
{
    // The telegram id tells the receiver: 7 is the second, 13 the third, and any other id, such as
    // the 2 passed by V10 and V11, the first.
    const std::uint16_t channelId = frameId == 7 ? c_gps2 : frameId == 13 ? c_gps3 : c_gps1;
    if (!values.dated)
    {
        P_reportBadTimestamp(channelId, position);
        return true;
    }
    std::int64_t date = 0;
    if (!F_dateTelegram(date, channelId, values.timeTag, position))
        return true;
    Storage_Qdf::CQdfChannel* channel = F_getChannel(channelId);
    if (channel == nullptr)
        return true;
    Storage_Qdf_Ins::CQdfGpsPacketV3 packet(channel->F_getPacketDef());
    packet.F_setValue<0>(Tools_DateTime::CDateTimeSpan(date));
    packet.F_set<"latency">(values.latency);
    packet.F_set<"rejection">(values.rejection);
    packet.F_set<"gpsMode">(values.gpsMode);
    packet.F_set<"latitude">(values.latitude);
    packet.F_set<"longitude">(values.longitude);
    packet.F_set<"altitude">(values.altitude);
    packet.F_set<"northingSd">(values.sds[0]);
    packet.F_set<"eastingSd">(values.sds[1]);
    packet.F_set<"altitudeSd">(values.sds[2]);
    packet.F_set<"northingEastingCv">(values.covariance);
    packet.F_set<"geoidalSep">(values.geoidalSeparation);
    F_writePacket(*channel, packet);
    return true;
}

namespace
{

// Fills the GNSS values from any record version, choosing at compile time by the fields the record
// has. Date and time tag are left to the caller, because their form and the latency rule differ
// between versions. As with the DVL, the private target type is deduced.
template <class T_record> void P_fillGps(const T_record& record, auto& values)
{
    values.gpsMode = record.gpsMode;
    values.altitude = record.altitude;
    // The type of the latitude tells the unit: a double is in radians, an integer is a binary
    // angle. Radians are not bounded by their type, so that longitude goes through F_wrapAngle180;
    // the binary form cannot leave the half-turn range.
    if constexpr (std::is_same_v<decltype(record.latitude), double>)
    {
        values.latitude = record.latitude / 0.0174532925199433;
        values.longitude = P::F_wrapAngle180(record.longitude / 0.0174532925199433);
    }
    else
    {
        values.latitude = F_angle32ToDegrees(record.latitude);
        values.longitude = F_angle32ToDegrees(record.longitude);
    }
    // With deviations in the record, the received rejection is written in its doubled form, so
    // code 0 gives 5.
    if constexpr (requires { record.northSd; })
    {
        values.sds[0] = record.northSd;
        values.sds[1] = record.eastSd;
        values.sds[2] = record.altitudeSd;
        values.rejection = F_mappedTwice(record.rejection);
    }
    else
    {
        // Without deviations, one is assumed from the receiver mode and used for all three axes:
        // 3.0 for mode 2, 0.03 for mode 3, 10.0 for any other. The rejection then stays 0.
        const float sd = record.gpsMode == 2 ? 3.0f : record.gpsMode == 3 ? 0.03f : 10.0f;
        values.sds[0] = values.sds[1] = values.sds[2] = sd;
    }
    // Testing covXY stands for the latency too: a record type with a covariance must also have a
    // latency field, or this does not compile.
    if constexpr (requires { record.covXY; })
    {
        values.covariance = record.covXY;
        values.latency = record.latency;
    }
    // An absent separation is written as 9999, the default that records without the field keep, so
    // readers meet one marker for both cases.
    if constexpr (requires { record.geoidalSep; })
        values.geoidalSeparation = F_isQuietNan(record.geoidalSep) ? 9999.0f : record.geoidalSep;
}

} // namespace

// V10 and V11 exist for one receiver only, so the id is the constant 2 and the frame's own id byte
// is not consulted. Their dates are used as received.
bool CQdfInsHandler::F_onInsGpsV10(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                   std::uint32_t high)
{
    handled = true;
    P::_S_insGpsV10 record;
    P::P_decode(frame, record);
    _S_gps values;
    P_fillGps(record, values);
    values.dated = F_secondsTimeTag(record.date, 0.0f, false, values.timeTag);
    return F_writeGps(values, 2, F_position(low, high));
}

bool CQdfInsHandler::F_onInsGpsV11(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                   std::uint32_t high)
{
    handled = true;
    P::_S_insGpsV11 record;
    P::P_decode(frame, record);
    _S_gps values;
    P_fillGps(record, values);
    values.dated = F_secondsTimeTag(record.date, 0.0f, false, values.timeTag);
    return F_writeGps(values, 2, F_position(low, high));
}

bool CQdfInsHandler::F_onInsGpsV12(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                   std::uint32_t high)
{
    handled = true;
    P::_S_insGpsV12 record;
    P::P_decode(frame, record);
    _S_gps values;
    P_fillGps(record, values);
    // The latency is taken off the date on generation III only; otherwise the date is used as
    // received. With 36000.0 s and a latency of 0.25 s the results are 35999.75 and 36000.0. The
    // packet stores the latency in both cases.
    values.dated = F_secondsTimeTag(record.date, record.latency, F_isGenerationIII(), values.timeTag);
    return F_writeGps(values, frame[2], F_position(low, high));
}

bool CQdfInsHandler::F_onInsGpsV13(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                   std::uint32_t high)
{
    handled = true;
    P::_S_insGpsV13 record;
    P::P_decode(frame, record);
    _S_gps values;
    P_fillGps(record, values);
    // From this version the latency is taken off whatever the generation.
    values.dated = F_secondsTimeTag(record.date, record.latency, true, values.timeTag);
    return F_writeGps(values, frame[2], F_position(low, high));
}

bool CQdfInsHandler::F_onInsGpsV14(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                   std::uint32_t high)
{
    handled = true;
    P::_S_insGpsV14 record;
    P::P_decode(frame, record);
    _S_gps values;
    P_fillGps(record, values);
    // An integer count always converts, so dated keeps its default of true. The latency is written
    // to the packet but the date is not corrected by it.
    values.timeTag = static_cast<std::int64_t>(record.date) * 1000;
    return F_writeGps(values, frame[2], F_position(low, high));
}

bool CQdfInsHandler::F_onInsGpsV15(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                   std::uint32_t high)
{
    handled = true;
    P::_S_insGpsV15 record;
    P::P_decode(frame, record);
    _S_gps values;
    P_fillGps(record, values);
    // Dated like V14: a count of 1000 ticks, with no latency correction.
    values.timeTag = static_cast<std::int64_t>(record.date) * 1000;
    return F_writeGps(values, frame[2], F_position(low, high));
}

// The second and third receivers' telegrams have the same layouts as the first's. The frame is
// passed on whole, and the id byte the target reads from frame[2] sends the packet to the right
// channel.
#define INS_GPS_ALIAS(receiver, version)                                                                     \
    bool CQdfInsHandler::F_onIns##receiver##version(const std::uint8_t* frame, bool& handled,                \
                                                    std::uint32_t low, std::uint32_t high)                   \
    {                                                                                                        \
        return F_onInsGps##version(frame, handled, low, high);                                               \
    }
INS_GPS_ALIAS(Gps2, V12)
INS_GPS_ALIAS(Gps2, V13)
INS_GPS_ALIAS(Gps2, V14)
INS_GPS_ALIAS(Gps2, V15)
INS_GPS_ALIAS(GpsM, V12)
INS_GPS_ALIAS(GpsM, V13)
INS_GPS_ALIAS(GpsM, V14)
INS_GPS_ALIAS(GpsM, V15)
#undef INS_GPS_ALIAS

// ---------------------------------------------------------------------------------------------
// Depth

bool CQdfInsHandler::F_writeDepth(bool dated, std::int64_t timeTag, float latency, std::uint8_t rejection,
                                  std::uint8_t status, float depth, float depthSd, float pressure,
                                  std::uint64_t position)
{
    // The depth writers of all versions end here, each filling in defaults for what its telegram
    // lacks. A bad date drops the telegram without stopping the decoding.
    if (!dated)
    {
        P_reportBadTimestamp(c_depth, position);
        return true;
    }
    std::int64_t date = 0;
    if (!F_dateTelegram(date, c_depth, timeTag, position))
        return true;
    Storage_Qdf::CQdfChannel* channel = F_getChannel(c_depth);
    if (channel == nullptr)
        return true;
    Storage_Qdf_Ins::CQdfDepthPacketV3 packet(channel->F_getPacketDef());
    packet.F_setValue<0>(Tools_DateTime::CDateTimeSpan(date));
    packet.F_set<"latency">(latency);
    packet.F_set<"rejection">(rejection);
    packet.F_set<"status">(status);
    packet.F_set<"depth">(depth);
    packet.F_set<"depthSd">(depthSd);
    packet.F_set<"pressure">(pressure);
    F_writePacket(*channel, packet);
    return true;
}

bool CQdfInsHandler::F_onInsDepthV10(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                     std::uint32_t high)
{
    handled = true;
    P::_S_insDepthV10 record;
    P::P_decode(frame, record);
    std::int64_t timeTag = 0;
    const bool dated = F_secondsTimeTag(record.date, 0.0f, false, timeTag);
    // This version has only a date and a depth. The packet gets rejection 0, status 3, a deviation
    // of 1.0 and no latency or pressure.
    return F_writeDepth(dated, timeTag, 0.0f, 0, 3, record.depth, 1.0f, 0.0f, F_position(low, high));
}

bool CQdfInsHandler::F_onInsDepthV11(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                     std::uint32_t high)
{
    handled = true;
    P::_S_insDepthV11 record;
    P::P_decode(frame, record);
    std::int64_t timeTag = 0;
    const bool dated = F_secondsTimeTag(record.date, 0.0f, false, timeTag);
    // The rejection and the deviation now come from the telegram. The status stays 3, as there is
    // still no pressure.
    return F_writeDepth(dated, timeTag, 0.0f, F_mapRejection(record.rejection), 3, record.depth,
                        record.depthSd, 0.0f, F_position(low, high));
}

bool CQdfInsHandler::F_onInsDepthV12(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                     std::uint32_t high)
{
    handled = true;
    P::_S_insDepthV12 record;
    P::P_decode(frame, record);
    // The date is an integer count and cannot fail to convert, hence the constant true. The
    // latency is recorded, not subtracted.
    return F_writeDepth(true, static_cast<std::int64_t>(record.date) * 1000, record.latency,
                        F_mapRejection(record.rejection), 3, record.depth, record.depthSd, 0.0f,
                        F_position(low, high));
}

bool CQdfInsHandler::F_onInsDepthV13(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                     std::uint32_t high)
{
    handled = true;
    P::_S_insDepthV13 record;
    P::P_decode(frame, record);
    // The status tells readers whether the pressure field counts: 7 with a pressure, 3 without,
    // the difference being bit 2. An absent pressure is written as 0 rather than NaN. A present
    // one is multiplied by 10000, so 10.5 is written as 105000.
    const bool noPressure = F_isQuietNan(record.pressure);
    return F_writeDepth(true, static_cast<std::int64_t>(record.date) * 1000, record.latency,
                        F_mapRejection(record.rejection), noPressure ? 3 : 7, record.depth, record.depthSd,
                        noPressure ? 0.0f : record.pressure * 1e4f, F_position(low, high));
}

// ---------------------------------------------------------------------------------------------
// USBL positions

bool CQdfInsHandler::F_writeUsbl(const _S_usbl& values, std::uint64_t position)
{
    // Telegrams that name no beacon go to the first USBL channel. When one is named, 1 to 3 select
    // the channel; another id is reported and its position still goes to the first, so beacon 7
    // gives a warning and a packet on c_usbl1.
    std::uint16_t channelId = c_usbl1;
    if (values.byBeacon)
    {
        if (values.beaconId == 2)
            channelId = c_usbl2;
        else if (values.beaconId == 3)
            channelId = c_usbl3;
        else if (values.beaconId != 1)
            P_report(E_warning,
                     F_formatMessage(c_unsupportedUsblBeacon, {static_cast<int>(values.beaconId)}));
    }
    if (!values.dated)
    {
        P_reportBadTimestamp(channelId, position);
        return true;
    }
    std::int64_t date = 0;
    if (!F_dateTelegram(date, channelId, values.timeTag, position))
        return true;
    Storage_Qdf::CQdfChannel* channel = F_getChannel(channelId);
    if (channel == nullptr)
        return true;
    Storage_Qdf_Ins::CQdfUsblPacketV2 packet(channel->F_getPacketDef());
    packet.F_setValue<0>(Tools_DateTime::CDateTimeSpan(date));
    packet.F_set<"latency">(values.latency);
    packet.F_set<"rejection">(values.rejection);
    // The packet's beacon id is fixed at 0; the beacon is told by the channel instead.
    packet.F_set<"beaconId">(std::uint16_t{0});
    packet.F_set<"latitude">(F_angle32ToDegrees(values.latitude));
    packet.F_set<"longitude">(F_angle32ToDegrees(values.longitude));
    packet.F_set<"depth">(values.depth);
    packet.F_set<"northingSd">(values.northSd);
    packet.F_set<"eastingSd">(values.eastSd);
    packet.F_set<"depthSd">(values.depthSd);
    packet.F_set<"northingEastingCv">(values.covariance);
    F_writePacket(*channel, packet);
    return true;
}

bool CQdfInsHandler::F_onInsUsblV10(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                    std::uint32_t high)
{
    handled = true;
    // The position travels in the GNSS receiver's layout.
    P::_S_insGpsV10 record;
    // Only the position and the date are taken from the record. The packet keeps the defaults of
    // _S_usbl: depth 0, deviations of 5.0, rejection 0 and latency 0.
    P::P_decode(frame, record);
    _S_usbl values;
    values.latitude = record.latitude;
    values.longitude = record.longitude;
    values.dated = F_secondsTimeTag(record.date, 0.0f, false, values.timeTag);
    return F_writeUsbl(values, F_position(low, high));
}

bool CQdfInsHandler::F_onInsUsblV11(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                    std::uint32_t high)
{
    handled = true;
    // In the GNSS layout: latency in place of the altitude, the covariance in place of its error.
    P::_S_insGpsV11 record;
    P::P_decode(frame, record);
    _S_usbl values;
    values.latitude = record.latitude;
    values.longitude = record.longitude;
    values.latency = record.altitude;
    values.rejection = F_mappedTwice(record.rejection);
    values.northSd = record.northSd;
    values.eastSd = record.eastSd;
    values.covariance = record.altitudeSd;
    // The latency must already be in values here, since this layout has no latency field of that
    // name to read. It is taken off on generation III only.
    values.dated = F_secondsTimeTag(record.date, values.latency, F_isGenerationIII(), values.timeTag);
    return F_writeUsbl(values, F_position(low, high));
}

bool CQdfInsHandler::F_onInsUsblV12(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                    std::uint32_t high)
{
    handled = true;
    P::_S_insUsblV12 record;
    P::P_decode(frame, record);
    _S_usbl values;
    values.byBeacon = true;
    values.beaconId = record.beaconId;
    values.latitude = record.latitude;
    values.longitude = record.longitude;
    values.latency = record.latency;
    values.rejection = F_mappedTwice(record.rejection);
    values.northSd = record.northSd;
    values.eastSd = record.eastSd;
    // The telegram has no vertical position, so depth stays 0 with its default deviation of 5.0.
    values.covariance = record.covXY;
    values.dated = F_secondsTimeTag(record.date, record.latency, F_isGenerationIII(), values.timeTag);
    return F_writeUsbl(values, F_position(low, high));
}

// Shared by V13 and V14, whose records agree except for the date: V13 has float seconds, V14 a
// count. The callers set the date and the rejection themselves.
template <class T_record> static void P_fillUsblWithAltitude(const T_record& record, auto& values)
{
    values.byBeacon = true;
    values.beaconId = record.beaconId;
    values.latitude = record.latitude;
    values.longitude = record.longitude;
    values.latency = record.latency;
    // The telegram's height is positive upwards and the packet's depth positive downwards: an
    // altitude of -12.5 becomes a depth of 12.5.
    values.depth = -record.altitude;
    values.northSd = record.northSd;
    values.eastSd = record.eastSd;
    values.depthSd = record.altitudeSd;
    values.covariance = record.covXY;
}

bool CQdfInsHandler::F_onInsUsblV13(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                    std::uint32_t high)
{
    handled = true;
    P::_S_insUsblV13 record;
    P::P_decode(frame, record);
    _S_usbl values;
    P_fillUsblWithAltitude(record, values);
    values.rejection = F_mappedTwice(record.rejection);
    // Float seconds again, with the latency taken off on generation III only.
    values.dated = F_secondsTimeTag(record.date, record.latency, F_isGenerationIII(), values.timeTag);
    return F_writeUsbl(values, F_position(low, high));
}

bool CQdfInsHandler::F_onInsUsblV14(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                    std::uint32_t high)
{
    handled = true;
    P::_S_insUsblV14 record;
    P::P_decode(frame, record);
    _S_usbl values;
    P_fillUsblWithAltitude(record, values);
    values.rejection = F_mappedTwice(record.rejection);
    // As with the other integer dates, no latency correction is made on any generation.
    values.timeTag = static_cast<std::int64_t>(record.date) * 1000;
    return F_writeUsbl(values, F_position(low, high));
}

// ---------------------------------------------------------------------------------------------
// LBL ranges, through the date-ordered buffer

bool CQdfInsHandler::F_writeLbl(const _S_lbl& values, std::uint64_t position)
{
    // Unlike the other writers here, this one does not write its packet at once but hands it to
    // the buffer. A telegram with a bad date never reaches the buffer.
    if (!values.dated)
    {
        P_reportBadTimestamp(c_lbl, position);
        return true;
    }
    std::int64_t date = 0;
    if (!F_dateTelegram(date, c_lbl, values.timeTag, position))
        return true;
    Storage_Qdf::CQdfChannel* channel = F_getChannel(c_lbl);
    if (channel == nullptr)
        return true;
    // The packet is made on the heap because it has to outlive this call while it waits in the
    // buffer.
    auto packet = std::make_unique<Storage_Qdf_Ins::CQdfLblPacketV2>(channel->F_getPacketDef());
    packet->F_setValue<0>(Tools_DateTime::CDateTimeSpan(date));
    packet->F_set<"latency">(values.latency);
    packet->F_set<"rejection">(values.rejection);
    packet->F_set<"beaconId">(values.beaconId);
    packet->F_set<"latitude">(F_angle32ToDegrees(values.latitude));
    packet->F_set<"longitude">(F_angle32ToDegrees(values.longitude));
    packet->F_set<"depth">(-values.altitude);
    packet->F_set<"range">(static_cast<double>(values.range));
    packet->F_set<"rangeSd">(values.rangeSd);
    // The move empties packet, so every field must be set before this line.
    TPacket buffered = std::move(packet);
    F_bufferPacket(*channel, buffered);
    return true;
}

bool CQdfInsHandler::F_onInsLblV10(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                   std::uint32_t high)
{
    handled = true;
    P::_S_insLblV10 record;
    P::P_decode(frame, record);
    _S_lbl values;
    // This version names no beacon and has no latency, so both are written as 0.
    values.latitude = record.latitude;
    values.longitude = record.longitude;
    values.altitude = record.altitude;
    values.range = record.range;
    values.rangeSd = record.rangeSd;
    values.rejection = F_mapRejection(record.rejection);
    values.dated = F_secondsTimeTag(record.date, 0.0f, false, values.timeTag);
    return F_writeLbl(values, F_position(low, high));
}

bool CQdfInsHandler::F_onInsLblV11(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                   std::uint32_t high)
{
    handled = true;
    // In the GNSS layout: the beacon in place of the mode, the range and its error after the
    // altitude, the latency between them (not used).
    P::_S_insGpsV11 record;
    P::P_decode(frame, record);
    _S_lbl values;
    // The record's field names do not fit its use here: gpsMode is the beacon, northSd the range
    // and altitudeSd the range's deviation. The rejection is therefore mapped once, as for the
    // other LBL versions, not doubled as for GNSS.
    values.beaconId = record.gpsMode;
    values.latitude = record.latitude;
    values.longitude = record.longitude;
    values.altitude = record.altitude;
    values.range = record.northSd;
    values.rangeSd = record.altitudeSd;
    values.rejection = F_mapRejection(record.rejection);
    values.dated = F_secondsTimeTag(record.date, 0.0f, false, values.timeTag);
    return F_writeLbl(values, F_position(low, high));
}

bool CQdfInsHandler::F_onInsLblV12(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                   std::uint32_t high)
{
    handled = true;
    P::_S_insLblV12 record;
    P::P_decode(frame, record);
    _S_lbl values;
    values.beaconId = record.beaconId;
    values.latitude = record.latitude;
    values.longitude = record.longitude;
    values.altitude = record.altitude;
    values.range = record.range;
    values.rangeSd = record.rangeSd;
    values.latency = record.latency;
    values.rejection = F_mapRejection(record.rejection);
    // Integer count of 1000 ticks, so no conversion can fail; the latency is stored without moving
    // the date.
    values.timeTag = static_cast<std::int64_t>(record.date) * 1000;
    return F_writeLbl(values, F_position(low, high));
}

bool CQdfInsHandler::F_onInsLblV13(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                   std::uint32_t high)
{
    handled = true;
    P::_S_insLblV13 record;
    P::P_decode(frame, record);
    // The length is bounded by the field's size because a code that fills the field has no
    // terminating zero; an unbounded read would run on into the bytes after it.
    const std::string code(record.tpCode, strnlen(record.tpCode, sizeof record.tpCode));
    _S_lbl values;
    // The packet takes a number while the telegram has a text code, so the code is exchanged for
    // an id first. When none is free, the error is reported and this range is left out, but
    // decoding goes on.
    if (!F_assignLblBeaconId(code, values.beaconId))
    {
        P_report(E_error, F_formatMessage(c_lblIdNotAssigned, {code}));
        return true;
    }
    values.latitude = record.latitude;
    values.longitude = record.longitude;
    values.altitude = record.altitude;
    values.range = record.range;
    values.rangeSd = record.rangeSd;
    values.latency = record.latency;
    values.rejection = F_mapRejection(record.rejection);
    values.timeTag = static_cast<std::int64_t>(record.date) * 1000;
    return F_writeLbl(values, F_position(low, high));
}

// ---------------------------------------------------------------------------------------------
// EM log

bool CQdfInsHandler::F_writeEmLog(bool dated, std::int64_t timeTag, std::uint16_t channelId, float latency,
                                  std::uint8_t rejection, float speed, float speedSd, std::uint64_t position)
{
    // Common end of the EM log writers. The caller has already chosen the channel, so the date is
    // checked and reported on the log that the telegram belongs to.
    if (!dated)
    {
        P_reportBadTimestamp(channelId, position);
        return true;
    }
    std::int64_t date = 0;
    if (!F_dateTelegram(date, channelId, timeTag, position))
        return true;
    Storage_Qdf::CQdfChannel* channel = F_getChannel(channelId);
    if (channel == nullptr)
        return true;
    Storage_Qdf_Ins::CQdfEMLogPacketV2 packet(channel->F_getPacketDef());
    packet.F_setValue<0>(Tools_DateTime::CDateTimeSpan(date));
    packet.F_set<"latency">(latency);
    packet.F_set<"rejection">(rejection);
    packet.F_set<"speed">(speed);
    packet.F_set<"speedSd">(speedSd);
    F_writePacket(*channel, packet);
    return true;
}

bool CQdfInsHandler::F_onInsEMLogV10(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                     std::uint32_t high)
{
    handled = true;
    // The speed travels in the depth sensor's layout.
    P::_S_insDepthV11 record;
    P::P_decode(frame, record);
    std::int64_t timeTag = 0;
    const bool dated = F_secondsTimeTag(record.date, 0.0f, false, timeTag);
    // The depth field holds the speed and depthSd its deviation. The telegram names no device, so
    // it goes to the first EM log.
    return F_writeEmLog(dated, timeTag, c_emLog1, 0.0f, F_mapRejection(record.rejection), record.depth,
                        record.depthSd, F_position(low, high));
}

bool CQdfInsHandler::F_onInsEMLogV11(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                     std::uint32_t high)
{
    handled = true;
    P::_S_insDepthV12 record;
    P::P_decode(frame, record);
    // The depth layout again, now with an integer date. The packet goes to the first EM log with a
    // latency of 0.
    return F_writeEmLog(true, static_cast<std::int64_t>(record.date) * 1000, c_emLog1, 0.0f,
                        F_mapRejection(record.rejection), record.depth, record.depthSd,
                        F_position(low, high));
}

bool CQdfInsHandler::F_onInsEMLogV12(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                     std::uint32_t high)
{
    handled = true;
    P::_S_insEMLogV12 record;
    P::P_decode(frame, record);
    // Device 1 is the first EM log; any other id, 0 included, goes to the second without a
    // warning. This version has its own record, and its latency is written to the packet without
    // changing the date.
    return F_writeEmLog(true, static_cast<std::int64_t>(record.date) * 1000,
                        record.deviceId == 1 ? c_emLog1 : c_emLog2, record.latency,
                        F_mapRejection(record.rejection), record.speed, record.speedSd,
                        F_position(low, high));
}

} // namespace Application_PelkorDecode
