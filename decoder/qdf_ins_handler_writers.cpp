// The INS handler's telegram writers: IMU, navigation, UTC and configuration telegrams.
#include "decoder/angle_normalization.h"
#include "decoder/imu_increments.h"
#include "decoder/ins_clock_drift.h"
#include "decoder/pelkor_decode_messages.h"
#include "decoder/pelkor_frame.h"
#include "decoder/pelkor_records.h"
#include "decoder/qdf_ins_handler.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_ins_packets.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Application_PelkorDecode
{

namespace P = Communication_Protocol_Pelkor;

namespace
{

// Turns INS telegrams into packets for the IMU and navigation channels, UTC synchronizations and
// configuration records. The IMU, navigation and UTC handlers decode a frame into a record, bring
// its time tag to 100-nanosecond ticks and hand the values to F_writeImu, F_writeNavigation or
// F_writeUtc. IMU telegrams are dated directly by m_clock, navigation and UTC telegrams through
// F_dateTelegram, and configuration telegrams by the last IMU packet. A pending clock break and
// the collected status bits live in members between calls, so the result depends on the order in
// which telegrams arrive.
constexpr uint32_t c_repeatedImu = 91;
constexpr uint32_t c_badTimestamp = 97;

// 2 pi / 2^32, the radians in one step of an angle that splits the full turn into 2^32 steps. A
// signed 32-bit value therefore covers -180 degrees up to just below 180.
constexpr double c_angle32ToRadian = 1.4629180792671596e-9;
constexpr double c_radianPerDegree = 0.0174532925199433;

std::uint64_t F_position(std::uint32_t low, std::uint32_t high)
{
    // The cast has to come before the shift, because shifting a 32-bit value by 32 bits is
    // undefined. High 1 and low 5 give 4294967301.
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

// Goes through radians to degrees: 1073741824, a quarter of 2^32, gives 90, and -1073741824 gives
// -90.
double F_angle32ToDegrees(std::int32_t angle)
{
    return static_cast<double>(angle) * c_angle32ToRadian / c_radianPerDegree;
}

// A time tag in seconds (a double of the telegram) to ticks; false for a value that cannot be a
// time tag, so that a corrupt frame gives no date.
bool F_ticksFromDoubleSeconds(double seconds, std::int64_t& ticks)
{
    // NaN compares false with everything and would pass both range tests, so it needs the isfinite
    // test. The upper limit keeps the product below at 1e16 at most, well inside 64 bits. On
    // failure ticks stays untouched.
    if (!std::isfinite(seconds) || seconds < 0.0 || seconds > 1e9)
        return false;
    // Ticks are 100 nanoseconds, and the cast cuts off any fraction: 1.5 seconds become 15000000.
    ticks = static_cast<std::int64_t>(seconds * 1e7);
    return true;
}

} // namespace

// Reports a telegram left out because of its time tag, naming the channel it was meant for. An id
// that is not in c_channelTable gives a report with an empty name.
void CQdfInsHandler::P_reportBadTimestamp(std::uint16_t channelId, std::uint64_t position)
{
    std::string name;
    for (const _S_channelRow& row : c_channelTable)
        if (row.id == channelId)
            name = row.name;
    P_reportLeftOut(F_formatMessage(c_badTimestamp, {name, static_cast<unsigned long long>(position)}));
}

// The 5 ms shift needs the option switched on, a generation other than II and an equipment type
// other than 18 and 19. Only IMU handlers ask here; the navigation handlers pass a fixed choice to
// F_countTimeTag.
bool CQdfInsHandler::F_isImuShiftEnabled() const
{
    const int equipment = m_detector->F_getEquipmentType();
    return m_imu5msOffset && m_detector->F_getGeneration() != P::insGenerationII && equipment != 18 &&
           equipment != 19;
}

// Turns a count of 100 microseconds into ticks, 1000 per count: without a shift, 25 becomes 25000
// ticks, or 2.5 ms. The count is widened to 64 bits first, since the largest 32-bit count times
// 1000 does not fit 32 bits.
std::int64_t CQdfInsHandler::F_countTimeTag(std::uint32_t count, bool shift) const
{
    std::int64_t shifted = count;
    // If the shift fails, the plain count is put back, so whatever the call left in shifted is not
    // used.
    if (shift && !F_shiftCount5ms(count, m_cycleSeconds, shifted))
        shifted = count;
    return shifted * 1000;
}

// Dates one IMU telegram and writes it, and now and then a status packet beside it. The result is
// true even when nothing is written, as for a repeated telegram or a missing channel; false comes
// only from a failed F_dropBreak.
bool CQdfInsHandler::F_writeImu(const std::uint8_t* frame, std::size_t size, const _S_imuValues& values,
                                std::uint64_t position)
{
    if (m_clock == nullptr)
        return true;
    std::int64_t date = 0;
    int status = 0;
    // Kept because F_computeImuDate may move the clock on even when it refuses the telegram; the
    // break branch below needs the state from before the call.
    const CTelegramClock::_S_state before = m_clock->F_getState();
    if (!m_clock->F_computeImuDate(values.timeTag, values.counter, date, status))
    {
        const auto at = static_cast<unsigned long long>(position);
        // A repeated telegram is no break: it is reported and dropped, and a break that is already
        // pending stays pending.
        if (status == CTelegramClock::c_repeated)
        {
            P_report(E_warning, F_formatMessage(c_repeatedImu, {at}));
            return true;
        }
        // The clock goes on from the line before the break until the break is confirmed.
        m_clock->P_setState(before);
        // The second refused telegram confirms the break, and the new segment is started with this
        // frame in hand. The first one is held in m_breakFrame.
        if (m_breakPending)
        {
            P_startSegmentAtBreak(frame, size, position);
            return true;
        }
        m_breakPending = true;
        m_breakStatus = status;
        // The bytes are copied, so the held telegram does not depend on the caller's buffer after
        // this call returns.
        m_breakFrame = {std::vector<std::uint8_t>(frame, frame + size), position};
        return true;
    }
    // The clock has accepted this telegram after a single refused one, so the break was not
    // confirmed and is dropped before anything new is written.
    if (m_breakPending && !F_dropBreak())
        return false;
    // Correction comes after the clock's checks, so repeats and breaks are judged on the
    // uncorrected time. The IMU packet and the status packet below both carry the corrected date.
    if (m_driftCompensation)
        date = m_clock->F_getCorrectedDate(date);
    P_writeStartOfRecording();
    Storage_Qdf::CQdfChannel* channel = F_getChannel(c_imu);
    // Leaving here also skips the status collection below, so the status bits of a withheld
    // telegram reach no status packet.
    if (channel == nullptr || F_isWithheld(position))
        return true;
    Storage_Qdf_Ins::CQdfImuPacketV3 packet(channel->F_getPacketDef());
    packet.F_setValue<0>(Tools_DateTime::CDateTimeSpan(date));
    packet.F_set<"frameCounter">(values.counter);
    packet.F_set<"systemType">(static_cast<std::uint8_t>(m_detector->F_getEquipmentType()));
    packet.F_set<"dataType">(values.dataType);
    packet.F_set<"fog1">(values.sensors[0]);
    packet.F_set<"fog2">(values.sensors[1]);
    packet.F_set<"fog3">(values.sensors[2]);
    packet.F_set<"acc1">(values.sensors[3]);
    packet.F_set<"acc2">(values.sensors[4]);
    packet.F_set<"acc3">(values.sensors[5]);
    packet.F_set<"sensorStatus">(values.sensorStatus);
    F_writePacket(*channel, packet);
    if (!values.withStatus)
        return true;
    // Bits are merged with OR, so one that was set in a single telegram between two status packets
    // still shows in the next packet.
    m_algoStatus[0] |= values.algoStatus1;
    m_algoStatus[1] |= values.algoStatus2;
    const std::uint32_t frequency = m_detector->F_getImuFrequency();
    // The first status packet goes out at once, later ones when the counter is a multiple of the
    // IMU frequency: at 200, counters 400 and 600 write, 401 to 599 only collect. Testing for 0
    // first avoids a division by zero; with an unknown frequency no packet follows the first.
    if (m_statusPacketWritten && (frequency == 0 || values.counter % frequency != 0))
        return true;
    if (Storage_Qdf::CQdfChannel* navigation = F_getChannel(c_insNav))
    {
        // This packet shares the navigation channel with F_writeNavigation but sets only the date
        // and three status words, no position or attitude.
        Storage_Qdf_Ins::CQdfInsNavPacketV4 status(navigation->F_getPacketDef());
        status.F_setValue<0>(Tools_DateTime::CDateTimeSpan(date));
        status.F_set<"algoStatus1">(m_algoStatus[0]);
        status.F_set<"algoStatus2">(m_algoStatus[1]);
        status.F_set<"algoStatus3">(m_algoStatus[2]);
        F_writePacket(*navigation, status);
    }
    // The next period starts with no bits set. This happens even without a navigation channel, so
    // old bits do not pile up.
    std::fill(std::begin(m_algoStatus), std::end(m_algoStatus), 0u);
    m_statusPacketWritten = true;
    return true;
}

bool CQdfInsHandler::F_onInsFogAcc(const std::uint8_t* frame, bool& handled, std::uint32_t positionLow,
                                   std::uint32_t positionHigh)
{
    handled = true;
    P::_S_insFogAcc record;
    P::P_decode(frame, record);
    _S_imuValues values;
    // The date is checked before any value is used; a telegram with an unusable one is reported
    // and skipped, and decoding goes on.
    if (!F_ticksFromSeconds(record.date, values.timeTag))
    {
        P_reportBadTimestamp(c_imu, F_position(positionLow, positionHigh));
        return true;
    }
    const auto frequency = static_cast<float>(m_detector->F_getImuFrequency());
    values.counter = record.counter;
    values.dataType = 0;
    values.sensors[0] = record.fog1;
    values.sensors[1] = record.fog2;
    values.sensors[2] = record.fog3;
    // Dividing by the frequency turns a rate per second into the increment of one sample: 9.8 at
    // 200 samples per second gives 0.049. The other IMU handlers do no such division here.
    values.sensors[3] = record.acc1 / frequency;
    values.sensors[4] = record.acc2 / frequency;
    values.sensors[5] = record.acc3 / frequency;
    values.sensorStatus = record.sensorStatus;
    // Makes F_writeImu merge the two algorithm status words below into the periodic status packet.
    values.withStatus = true;
    values.algoStatus1 = record.algoStatus1;
    values.algoStatus2 = record.algoStatus2;
    return F_writeImu(frame, P::_S_insFogAcc::c_size, values, F_position(positionLow, positionHigh));
}

bool CQdfInsHandler::F_onInsImuV00(const std::uint8_t* frame, bool& handled, std::uint32_t positionLow,
                                   std::uint32_t positionHigh)
{
    handled = true;
    P::_S_insImuV00 record;
    P::P_decode(frame, record);
    std::uint32_t count = 0;
    // The seconds are first made a count of 100 microseconds, so that this version can take the
    // same 5 ms shift as the telegrams that carry a count.
    if (!F_countFromSeconds(record.date, count))
    {
        P_reportBadTimestamp(c_imu, F_position(positionLow, positionHigh));
        return true;
    }
    _S_imuValues values;
    values.timeTag = F_countTimeTag(count, F_isImuShiftEnabled());
    values.counter = record.counter;
    values.dataType = 2;
    values.sensors[0] = record.fog1;
    values.sensors[1] = record.fog2;
    values.sensors[2] = record.fog3;
    values.sensors[3] = record.acc1;
    values.sensors[4] = record.acc2;
    values.sensors[5] = record.acc3;
    values.sensorStatus = record.sensorStatus;
    values.withStatus = true;
    values.algoStatus1 = record.algoStatus1;
    values.algoStatus2 = record.algoStatus2;
    return F_writeImu(frame, P::_S_insImuV00::c_size, values, F_position(positionLow, positionHigh));
}

namespace
{

// The six sensor values of a telegram in rad and m/s: floats as received, the counts of Imu2 0x10
// in their units.
template <class T_record> std::array<float, 6> F_sensorValues(const T_record& record)
{
    return {record.fog1, record.fog2, record.fog3, record.acc1, record.acc2, record.acc3};
}

// For this record type the compiler prefers this plain overload to the template above, so the
// shared macro needs no special case for it.
std::array<float, 6> F_sensorValues(const P::_S_insImu2V10& record)
{
    return F_imu2V10Increments(record);
}

} // namespace

// The IMU kinds whose date is a 100-microsecond count.
#define INS_COUNT_IMU_WRITER(name, record_t, kDataType, kShift)                                              \
    bool CQdfInsHandler::F_on##name(const std::uint8_t* frame, bool& handled, std::uint32_t positionLow,     \
                                    std::uint32_t positionHigh)                                              \
    {                                                                                                        \
        handled = true;                                                                                      \
        P::record_t record;                                                                                  \
        P::P_decode(frame, record);                                                                          \
        _S_imuValues values;                                                                                 \
        values.timeTag = F_countTimeTag(record.date, kShift);                                                \
        values.counter = record.counter;                                                                     \
        values.dataType = kDataType;                                                                         \
        const std::array<float, 6> sensors = F_sensorValues(record);                                         \
        std::copy(sensors.begin(), sensors.end(), values.sensors);                                           \
        values.sensorStatus = record.sensorStatus;                                                           \
        return F_writeImu(frame, P::record_t::c_size, values, F_position(positionLow, positionHigh));        \
    }

// The third argument is the data type stored in the packet, the last one decides on the 5 ms
// shift: both V10 kinds ask F_isImuShiftEnabled, V11 and V20 are never shifted. The macro does not
// assign withStatus or the algorithm status words, which keep the initial values of _S_imuValues.
INS_COUNT_IMU_WRITER(InsImuV10, _S_insImuV10, 2, F_isImuShiftEnabled())
INS_COUNT_IMU_WRITER(InsImu2V10, _S_insImu2V10, 1, F_isImuShiftEnabled())
INS_COUNT_IMU_WRITER(InsImu2V11, _S_insImu2V11, 1, false)
INS_COUNT_IMU_WRITER(InsImu2V20, _S_insImu2V20, 1, false)
#undef INS_COUNT_IMU_WRITER

bool CQdfInsHandler::F_onInsKeyBlockV10(const std::uint8_t*, bool& handled, std::uint32_t, std::uint32_t)
{
    // The telegram counts as handled, though nothing of it is decoded or written.
    handled = true;
    return true;
}

// Writes one navigation packet, with angles in degrees. A telegram that F_dateTelegram cannot
// date, or one without a channel, is passed over and still returns true.
bool CQdfInsHandler::F_writeNavigation(const _S_navigation& values, std::uint64_t position)
{
    std::int64_t date = 0;
    if (!F_dateTelegram(date, c_insNav, values.timeTag, position))
        return true;
    Storage_Qdf::CQdfChannel* channel = F_getChannel(c_insNav);
    if (channel == nullptr)
        return true;
    Storage_Qdf_Ins::CQdfInsNavPacketV4 packet(channel->F_getPacketDef());
    packet.F_setValue<0>(Tools_DateTime::CDateTimeSpan(date));
    packet.F_set<"algoStatus1">(values.algoStatus[0]);
    packet.F_set<"algoStatus2">(values.algoStatus[1]);
    packet.F_set<"algoStatus3">(values.algoStatus[2]);
    packet.F_set<"algoStatus4">(values.algoStatus[3]);
    packet.F_set<"algoStatus5">(values.algoStatus[4]);
    packet.F_set<"algoStatus6">(values.algoStatus[5]);
    // The signed conversion can give a negative heading, such as -90 for -1073741824, hence the
    // normalization. Roll and pitch keep their sign and are stored as converted.
    float heading = static_cast<float>(F_angle32ToDegrees(values.heading));
    P_normalizeAngle360(heading);
    // A local copy, because values is const and the normalization works in place.
    double longitude = values.longitude;
    P_normalizeAngle180(longitude);
    packet.F_set<"latitude">(values.latitude);
    packet.F_set<"longitude">(longitude);
    packet.F_set<"altitude">(values.altitude);
    packet.F_set<"heading">(heading);
    packet.F_set<"roll">(static_cast<float>(F_angle32ToDegrees(values.roll)));
    packet.F_set<"pitch">(static_cast<float>(F_angle32ToDegrees(values.pitch)));
    packet.F_set<"speedNorth">(values.speeds[0]);
    packet.F_set<"speedEast">(values.speeds[1]);
    packet.F_set<"speedUp">(values.speeds[2]);
    packet.F_set<"heave">(values.motion[0]);
    packet.F_set<"surge">(values.motion[1]);
    packet.F_set<"sway">(values.motion[2]);
    F_writePacket(*channel, packet);
    return true;
}

namespace
{

// The fields every navigation version has.
template <class T_record> void P_fillNavigation(const T_record& record, auto& values)
{
    // Read as signed, a raw 0xC0000000 is -1073741824, or -90 degrees, which F_writeNavigation
    // then normalizes.
    values.heading = static_cast<std::int32_t>(record.heading);
    values.roll = record.roll;
    values.pitch = record.pitch;
    values.altitude = record.altitude;
    values.speeds[0] = record.speedNorth;
    values.speeds[1] = record.speedEast;
    values.speeds[2] = record.speedUp;
    values.algoStatus[0] = record.algoStatus1;
    values.algoStatus[1] = record.algoStatus2;
    // The type of latitude tells the layouts apart: double means radians, along with heave, surge
    // and sway; otherwise it is a 32-bit angle and motion is not assigned. The branch not taken is
    // not instantiated, so those records need no motion fields. Extra parentheses around
    // record.latitude would make decltype a reference type and the test always false.
    if constexpr (std::is_same_v<decltype(record.latitude), double>)
    {
        values.latitude = record.latitude / c_radianPerDegree;
        values.longitude = record.longitude / c_radianPerDegree;
        values.motion[0] = record.heave;
        values.motion[1] = record.surge;
        values.motion[2] = record.sway;
    }
    else
    {
        values.latitude = F_angle32ToDegrees(record.latitude);
        values.longitude = F_angle32ToDegrees(record.longitude);
    }
}

} // namespace

bool CQdfInsHandler::F_onInsOrvikNavV22(const std::uint8_t* frame, bool& handled, std::uint32_t positionLow,
                                        std::uint32_t positionHigh)
{
    handled = true;
    P::_S_insOrvikNavV22 record;
    P::P_decode(frame, record);
    _S_navigation values;
    P_fillNavigation(record, values);
    // P_fillNavigation sets only the first two status words; this version supplies all six.
    values.algoStatus[2] = record.algoStatus3;
    values.algoStatus[3] = record.algoStatus4;
    values.algoStatus[4] = record.algoStatus5;
    values.algoStatus[5] = record.algoStatus6;
    values.timeTag = F_countTimeTag(record.date, false);
    return F_writeNavigation(values, F_position(positionLow, positionHigh));
}

#define INS_NAV_WRITER(name, record_t, withThird, shift)                                                     \
    bool CQdfInsHandler::F_on##name(const std::uint8_t* frame, bool& handled, std::uint32_t positionLow,     \
                                    std::uint32_t positionHigh)                                              \
    {                                                                                                        \
        handled = true;                                                                                      \
        P::record_t record;                                                                                  \
        P::P_decode(frame, record);                                                                          \
        _S_navigation values;                                                                                \
        P_fillNavigation(record, values);                                                                    \
        if constexpr (withThird)                                                                             \
            values.algoStatus[2] = record.algoStatus3;                                                       \
        values.timeTag = F_countTimeTag(record.date, shift);                                                 \
        return F_writeNavigation(values, F_position(positionLow, positionHigh));                             \
    }

// V21 and V20 share one record layout and differ only in the 5 ms shift of the time tag. The shift
// is a fixed argument here, so the IMU shift option has no influence on it.
INS_NAV_WRITER(InsOrvikNavV21, _S_insOrvikNavV20, true, false)
INS_NAV_WRITER(InsOrvikNavV20, _S_insOrvikNavV20, true, true)
INS_NAV_WRITER(InsOrvikNavV11, _S_insOrvikNavV11, true, true)
#undef INS_NAV_WRITER

bool CQdfInsHandler::F_onInsOrvikNavV10(const std::uint8_t* frame, bool& handled, std::uint32_t positionLow,
                                        std::uint32_t positionHigh)
{
    handled = true;
    // Written out because INS_NAV_WRITER needs a record with algoStatus3: outside a template, if
    // constexpr still compiles the branch it discards, so withThird set to false would not help.
    P::_S_insOrvikNavV10 record;
    P::P_decode(frame, record);
    _S_navigation values;
    P_fillNavigation(record, values);
    values.timeTag = F_countTimeTag(record.date, true);
    return F_writeNavigation(values, F_position(positionLow, positionHigh));
}

// Splits the UTC time of day into hour, minute and second and passes it on with the INS date.
// Year, month and day are 0 for telegram versions that carry no calendar date.
bool CQdfInsHandler::F_writeUtc(std::int64_t timeTag, double utcSeconds, std::uint16_t year,
                                std::uint16_t month, std::uint16_t day, std::uint64_t position)
{
    // A time of day that is not finite or beyond a day (and its leap second) cannot be split.
    if (!std::isfinite(utcSeconds) || utcSeconds < 0.0 || utcSeconds >= 86401.0)
    {
        P_reportBadTimestamp(c_utc, position);
        return true;
    }
    // The pair of INS time and UTC time is remembered before dating, so it is kept even if
    // F_dateTelegram fails below.
    m_lastUtcInsSeconds = static_cast<double>(timeTag) / 1e7;
    m_lastUtcSeconds = utcSeconds;
    // Rounding to 0.1 ms comes before the split, so the minute and the second agree: 59.99999
    // becomes 600000, which is minute 1, second 0, and not second 60. As a full example, 45296.789
    // becomes 452967890, then 754 minutes, and so 12 h 34 min 56.789 s.
    const auto e = static_cast<std::int64_t>(utcSeconds * 1e4 + 0.5);
    const auto minutes = static_cast<std::uint16_t>(e / 10000 / 60);
    const auto hours = static_cast<std::uint16_t>(minutes / 60);
    const auto hour = static_cast<std::uint16_t>(hours % 24);
    const auto minute = static_cast<std::uint16_t>(minutes % 60);
    const auto second = static_cast<float>(static_cast<double>(e) / 1e4 - hour * 3600.0 - minute * 60.0);
    std::int64_t date = 0;
    if (!F_dateTelegram(date, c_utc, timeTag, position))
        return true;
    // Gets both the computed date and the raw time tag, so the synchronization can relate UTC to
    // either.
    P_onUtcSynchronization(date, timeTag, year, month, day, hour, minute, second,
                           static_cast<double>(m_detector->F_getImuFrequency()));
    return true;
}

bool CQdfInsHandler::F_onInsUtcV13(const std::uint8_t* frame, bool& handled, std::uint32_t positionLow,
                                   std::uint32_t positionHigh)
{
    handled = true;
    P::_S_insUtcV13 record;
    P::P_decode(frame, record);
    // A date of all zeros, the date 1 January 2006 or a time of 0 is taken as no UTC yet; such a
    // telegram is skipped without a report.
    const bool noDate = record.utcDay == 0 && record.utcMonth == 0 && record.utcYear == 0;
    const bool defaultDate = record.utcDay == 1 && record.utcMonth == 1 && record.utcYear == 2006;
    if (record.utcTime == 0 || noDate || defaultDate)
        return true;
    // This version sends the time of day in units of 0.1 ms: 452967890 is 45296.789 seconds.
    return F_writeUtc(F_countTimeTag(record.date, false), record.utcTime / 1e4, record.utcYear,
                      record.utcMonth, record.utcDay, F_position(positionLow, positionHigh));
}

bool CQdfInsHandler::F_onInsUtcV12(const std::uint8_t* frame, bool& handled, std::uint32_t positionLow,
                                   std::uint32_t positionHigh)
{
    handled = true;
    P::_S_insUtcV12 record;
    P::P_decode(frame, record);
    std::int64_t timeTag = 0;
    // Here the time tag is a double in seconds, not a count, so it can hold NaN or a value out of
    // range and must be checked.
    if (!F_ticksFromDoubleSeconds(record.date, timeTag))
    {
        P_reportBadTimestamp(c_utc, F_position(positionLow, positionHigh));
        return true;
    }
    return F_writeUtc(timeTag, record.utcTime, record.utcYear, record.utcMonth, record.utcDay,
                      F_position(positionLow, positionHigh));
}

bool CQdfInsHandler::F_onInsUtcV11(const std::uint8_t* frame, bool& handled, std::uint32_t positionLow,
                                   std::uint32_t positionHigh)
{
    handled = true;
    P::_S_insUtcV11 record;
    P::P_decode(frame, record);
    std::int64_t timeTag = 0;
    if (!F_ticksFromDoubleSeconds(record.date, timeTag))
    {
        P_reportBadTimestamp(c_utc, F_position(positionLow, positionHigh));
        return true;
    }
    // This version's UTC goes on without a calendar date; the three zeros stand for year, month
    // and day.
    return F_writeUtc(timeTag, record.utcTime, 0, 0, 0, F_position(positionLow, positionHigh));
}

bool CQdfInsHandler::F_onInsUtcV10(const std::uint8_t* frame, bool& handled, std::uint32_t positionLow,
                                   std::uint32_t positionHigh)
{
    handled = true;
    // The time of day travels in the depth telegram's layout.
    P::_S_insDepthV10 record;
    P::P_decode(frame, record);
    std::int64_t timeTag = 0;
    if (!F_ticksFromSeconds(record.date, timeTag))
    {
        P_reportBadTimestamp(c_utc, F_position(positionLow, positionHigh));
        return true;
    }
    // The depth field holds the time of day in seconds here, and F_writeUtc checks its range like
    // that of the other versions.
    return F_writeUtc(timeTag, record.depth, 0, 0, 0, F_position(positionLow, positionHigh));
}

bool CQdfInsHandler::F_onInsOrvikConfigurationV10(const std::uint8_t* frame, std::size_t length,
                                                  bool& handled, std::uint32_t low, std::uint32_t high)
{
    handled = true;
    const unsigned long long position = (static_cast<unsigned long long>(high) << 32) | low;
    // The cycle is dated by the last IMU packet written.
    Tools_DateTime::CDateTimeSpan lastImu(0);
    // Stays 0 when there is no IMU channel or no last packet date can be read from it.
    std::int64_t stamp = 0;
    if (m_channels[c_imu] != nullptr && F_getLastPacketDate(*m_channels[c_imu], lastImu))
        stamp = lastImu.F_getTicks();
    std::vector<_S_insConfiguration> recorded;
    // F_take gathers the blocks of a cycle and fills recorded with the configurations to be
    // written; the result speaks only for the frame just given.
    switch (m_configurationCycle.F_take(frame, length, stamp, recorded))
    {
    case CInsConfigurationCycle::E_taken::badSize:
        P_report(E_error, F_formatMessage(50, {position}));
        break;
    case CInsConfigurationCycle::E_taken::badParameter:
        P_report(E_error, F_formatMessage(51, {static_cast<int>(frame[4]), position}));
        break;
    case CInsConfigurationCycle::E_taken::taken:
        // Set only for an accepted block; a rejected one is reported and leaves the flag as it
        // was.
        m_configurationSeen = true;
        break;
    }
    // Runs after every outcome, so configurations that F_take handed out are written even when the
    // current frame was rejected.
    P_writeConfigurations(recorded);
    return true;
}

} // namespace Application_PelkorDecode
