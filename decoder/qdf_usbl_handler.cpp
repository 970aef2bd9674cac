/*
 * Turns USBL telegrams into dated packets of one QDF file and into snapshots of a configuration
 * log. The first valid instant becomes m_referenceDate, and packet dates are stored as differences
 * from it, so F_settleReference must run before a packet is built. Data packets then pass through
 * P_buffer, which sorts them by date and hands the oldest to P_writeOldest once a buffer is over
 * its capacity. Configuration telegrams are kept as raw bytes; a changed one makes
 * P_writeConfiguration run before the old bytes are replaced. The two paths meet in m_currentDate,
 * which detections set and configuration periods start from. P_close drains the buffers and saves
 * the log.
 */
#include "decoder/qdf_usbl_handler.h"

#include "decoder/pelkor_decode_messages.h"
#include "decoder/pelkor_records.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_common_packets.h"
#include "qdf/qdf_usbl_packets.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace Application_PelkorDecode
{

namespace P = Communication_Protocol_Pelkor;

namespace
{

constexpr uint32_t c_badTimestamp = 37;
constexpr uint32_t c_utcNotWritten = 38;
// This number and the next two are not used directly by the telegram methods: the constructor
// stores them in the buffers, so that P_buffer can name the kind of packet that came too late.
constexpr uint32_t c_navigationTooOld = 39;
constexpr uint32_t c_detectionTooOld = 40;
constexpr uint32_t c_beaconPositionTooOld = 41;
constexpr uint32_t c_outputNotCreated = 108;
constexpr uint32_t c_headerNotInitialized = 109;
constexpr uint32_t c_headerNotWritten = 110;
constexpr uint32_t c_usblDataUnavailable = 79;
constexpr uint32_t c_beaconInvalid = 43;
constexpr uint32_t c_svpInvalid = 44;
// The demodulationFrequencyOffset given to beacons received without one.
constexpr std::uint32_t c_absentOffset = 0x7FC00000u;

// Joins the two halves of a telegram's position for the messages. The cast comes before the shift
// because shifting a 32-bit value by 32 is undefined. High 1 and low 2 give 4294967298.
std::uint64_t F_position(std::uint32_t low, std::uint32_t high)
{
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

// The full 32-bit range stands for a full turn: the first factor is pi / 2^31 radians per unit,
// and the division turns radians into degrees. An angle of 1073741824 (2^30) gives 90, and
// -2147483648 gives -180.
double F_angle32ToDegrees(std::int32_t angle)
{
    return static_cast<double>(angle) * 1.4629180792671596e-9 / 0.0174532925199433;
}

// The date at the head of every packet of the file: 8 bytes, little-endian.
std::int64_t F_dateOfPacket(const Storage_Qdf::CQdfPacket& packet)
{
    // Built from the last byte down, so that byte 0 ends up lowest whatever the byte order of the
    // host. Bytes 10 27 00 00 00 00 00 00 (hexadecimal) give 0x2710, that is 10000 ticks. The
    // unsigned type keeps the shifts defined; the sign comes back with the final cast.
    std::uint64_t ticks = 0;
    for (int i = 7; i >= 0; --i)
        ticks = (ticks << 8) | packet.F_getData()[i];
    return static_cast<std::int64_t>(ticks);
}

} // namespace

// Sets up the three buffers and the configuration log, then tries to create the data file. A
// failure does not throw: the handler stays usable, and the telegram methods test their channel
// pointers before building packets.
CQdfUsblHandler::CQdfUsblHandler(const TSettings& settings, const std::string& outputPath,
                                 TNotification& notifier, CQdfReport& report,
                                 Platform::COutputFileSet* outputFiles)
    : CQdfHandler(notifier, outputPath, settings, "usbl", report, outputFiles)
{
    const auto& usbl = settings.m_general.m_usbl;
    // The values follow the member order of _S_buffer: packets, lastWritten, lastWrittenValid,
    // capacity, tooOldMessage, dropsEqualDates, channelId. Reordering that struct would silently
    // change their meaning here. Navigation alone drops equal dates, since two detections of the
    // same interrogation repeat the same navigation instant, while two detections or beacon
    // positions of one date can belong to different beacons.
    m_navigationBuffer = {{},   0,           false, usbl.m_maxNavFilterSize.F_getInt(), c_navigationTooOld,
                          true, c_navigation};
    m_detectionBuffer = {{},    0,          false, usbl.m_maxDetFilterSize.F_getInt(), c_detectionTooOld,
                         false, c_detection};
    m_beaconPositionBuffer = {
        {}, 0, false, usbl.m_maxBPosFilterSize.F_getInt(), c_beaconPositionTooOld, false, c_beaconPosition};
    m_document = F_newConfigurationLog();
    if (!F_createOutputFile())
    {
        // F_createOutputFile has already reported the precise cause as an error; this warning adds
        // the consequence for the USBL data.
        P_report(E_warning, F_formatMessage(c_usblDataUnavailable));
        P_abandonOutput(m_channels, m_file);
    }
}

CQdfUsblHandler::~CQdfUsblHandler()
{
    // Packets still waiting in the buffers are not written here. They reach the file only through
    // P_close, so a handler destroyed without it loses them.
    P_closeOutput(m_channels, m_file);
}

// Works in a fixed order: name, open, packet definitions, channels, header. The first step that
// fails reports its own message and returns false, and the constructor then gives the output up.
bool CQdfUsblHandler::F_createOutputFile()
{
    std::string confXml;
    std::string confHtml;
    // Only the data file name is kept as a member; the two configuration names are local and end
    // with this call.
    P_makeOutputFileNames(1, 1, m_dataFileName, confXml, confHtml);
    m_file = std::make_unique<Storage_Qdf::CQdfFile>();
    std::string error;
    if (!F_openToWrite(*m_file, m_dataFileName, error))
    {
        P_report(E_error, F_formatMessage(c_outputNotCreated, {m_dataFileName, error}));
        return false;
    }
    // The chain stops at the first definition that cannot be created, and no channel is added
    // unless all four exist. Packets are later built from the definition that their channel
    // returns.
    const bool declared =
        Storage_Qdf_Usbl::CQdfUsblNavigationPacketV1::F_createPacketDef(*m_file) != nullptr &&
        Storage_Qdf_Usbl::CQdfUsblDetectionPacketV1::F_createPacketDef(*m_file) != nullptr &&
        Storage_Qdf_Usbl::CQdfUsblBeaconPositionPacketV1::F_createPacketDef(*m_file) != nullptr &&
        Storage_Qdf_Common::CQdfUtcPacketV3::F_createPacketDef(*m_file) != nullptr;
    if (declared)
    {
        // The channel ids double as indexes into m_channels, so the E_channel values must stay
        // within 0 to 3, the size of that array.
        m_channels[c_navigation] = m_file->F_addChannel(c_navigation, "NAVIGATION", "USBL navigation", 80);
        m_channels[c_detection] = m_file->F_addChannel(c_detection, "DETECTION", "USBL detection", 81);
        m_channels[c_beaconPosition] =
            m_file->F_addChannel(c_beaconPosition, "BEACON_POSITION", "USBL beacon position", 82);
        m_channels[c_utc] = m_file->F_addChannel(c_utc, "UTC", "UTC synchronization", 7);
    }
    // F_hasChannels covers the three data channels only, so the UTC channel needs its own test.
    if (!declared || !F_hasChannels() || m_channels[c_utc] == nullptr)
    {
        P_report(E_error, F_formatMessage(c_headerNotInitialized, {m_dataFileName}));
        return false;
    }
    // The header comes last, so it is written only to a file whose definitions and channels are
    // complete.
    Storage_Qdf::_S_qdfHeader header;
    P_fillHeader(header, m_dataFileName);
    if (!m_file->F_writeHeader(header))
    {
        P_report(E_error, F_formatMessage(c_headerNotWritten, {m_dataFileName}));
        return false;
    }
    return true;
}

Tools_DateTime::CDateTime CQdfUsblHandler::F_dateOf(std::uint32_t seconds, std::uint32_t microseconds)
{
    Tools_DateTime::CDateTime date;
    // Microseconds beyond a second are a corrupt instant, not a later one.
    if (microseconds > 999999)
        return date;
    // Reached with 0 to 999999 microseconds. Callers must still test the result, because seconds
    // beyond the calendar also leave the date invalid.
    date.P_setUnixTime(seconds, microseconds);
    return date;
}

// Once the reference is set this returns true without looking at the date it is given. Callers
// therefore still have to check that date themselves before using it.
bool CQdfUsblHandler::F_settleReference(const Tools_DateTime::CDateTime& first, std::uint64_t position)
{
    if (m_referenceDate.F_isValid())
        return true;
    // A corrupt instant must not become the origin of the file's dates. The telegram is left out,
    // and the next one gets the chance to set the reference.
    if (!first.F_isValid())
    {
        P_reportLeftOut(F_formatMessage(c_badTimestamp, {static_cast<unsigned long long>(position)}));
        return false;
    }
    // Set before the UTC packet is written and kept if that write fails. In that case only the
    // present telegram is dropped, and later ones pass at the first test.
    m_referenceDate = first;
    Storage_Qdf::CQdfChannel* channel = m_channels[c_utc];
    if (channel == nullptr)
        return true;
    // The packet has span 0 and carries the calendar date of that same instant, which is what lets
    // a reader turn the other spans into UTC. It skips the buffers and is written at once, so it
    // goes out ahead of the data packets, which are buffered only after this method has returned.
    Storage_Qdf_Common::CQdfUtcPacketV3 packet(channel->F_getPacketDef());
    packet.F_setValue<0>(Tools_DateTime::CDateTimeSpan(0));
    packet.F_set<"utcYear">(static_cast<std::uint16_t>(first.F_getYear()));
    packet.F_set<"utcMonth">(static_cast<std::uint8_t>(first.F_getMonth()));
    packet.F_set<"utcDay">(static_cast<std::uint8_t>(first.F_getDay()));
    packet.F_set<"utcHour">(static_cast<std::uint8_t>(first.F_getHour()));
    packet.F_set<"utcMinute">(static_cast<std::uint8_t>(first.F_getMinute()));
    packet.F_set<"utcSecond">(static_cast<float>(first.F_getSecondOfMinute()));
    if (!F_writeToFile(*channel, packet))
    {
        P_report(E_warning, F_formatMessage(c_utcNotWritten));
        return false;
    }
    return true;
}

// Both bounds are tested for each date because telegrams may arrive out of order. The first date
// sets both of them. Callers pass valid dates only.
void CQdfUsblHandler::P_widenDates(const Tools_DateTime::CDateTime& date)
{
    if (!m_firstDate.F_isValid() || date < m_firstDate)
        m_firstDate = date;
    if (!m_lastDate.F_isValid() || m_lastDate < date)
        m_lastDate = date;
}

// The buffer must not be empty. Its list is kept newest first, so the oldest packet is at the
// back.
void CQdfUsblHandler::P_writeOldest(_S_buffer& buffer)
{
    TPacket packet = std::move(buffer.packets.back());
    buffer.packets.pop_back();
    // Recorded before the write and whatever its outcome: P_buffer compares later packets with
    // this date to keep the channel in date order. It must be read while the packet is still at
    // hand.
    buffer.lastWritten = F_dateOfPacket(*packet);
    buffer.lastWrittenValid = true;
    if (Storage_Qdf::CQdfChannel* channel = m_channels[buffer.channelId])
        F_writeToFile(*channel, *packet);
}

// Inserts a packet by date and writes out what exceeds the capacity. With capacity 2 and dates 10,
// 30, 20, the list becomes 30, 20, 10; it holds three, so 10 is written. A packet dated 5 is then
// refused with a warning. The packet's date field must be set before the call, as the order is
// read from its bytes.
void CQdfUsblHandler::P_buffer(_S_buffer& buffer, TPacket packet)
{
    const std::int64_t date = F_dateOfPacket(*packet);
    // Only a strictly older date is refused. A date equal to the last written one still keeps the
    // channel in order and goes on.
    if (buffer.lastWrittenValid && date < buffer.lastWritten)
    {
        P_report(E_warning, F_formatMessage(buffer.tooOldMessage));
        return;
    }
    // The walk goes from the newest to the oldest and stops at the first packet older than the new
    // one, which is then inserted in front of it. If none is older, the new packet goes to the
    // back and is the next to be written. A packet in date order stops at the first comparison.
    auto place = buffer.packets.begin();
    for (; place != buffer.packets.end(); ++place)
    {
        const std::int64_t buffered = F_dateOfPacket(**place);
        // Equal dates are found only among packets still in the buffer; those already written are
        // not compared here.
        if (buffered == date && buffer.dropsEqualDates)
            return;
        if (buffered < date)
            break;
    }
    buffer.packets.insert(place, std::move(packet));
    // The capacity read as unsigned: a negative one holds every packet until the end.
    while (buffer.packets.size() > static_cast<std::uint64_t>(buffer.capacity))
        P_writeOldest(buffer);
}

// One detection gives up to three packets: navigation at the interrogation, navigation at the
// detection, and the detection itself. The telegram counts as handled even when it is left out,
// and decoding goes on in every case.
bool CQdfUsblHandler::F_onUsblDetectionV01(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                           std::uint32_t high)
{
    handled = true;
    P::_S_usblDetectionV01 record;
    P::P_decode(frame, record);
    const std::uint64_t position = F_position(low, high);
    const Tools_DateTime::CDateTime interrogation =
        F_dateOf(record.interrogationSeconds, record.interrogationMicroSeconds);
    // The interrogation instant, not the detection, is offered as the reference of the file.
    if (!F_settleReference(interrogation, position))
        return true;
    const Tools_DateTime::CDateTime detection =
        F_dateOf(record.detectionSeconds, record.detectionMicroSeconds);
    // Each bad date gets its own message, so a telegram with both corrupt is reported twice. The
    // loop only reports; the test after it drops the telegram, since a packet needs both spans.
    for (const Tools_DateTime::CDateTime* date : {&interrogation, &detection})
        if (!date->F_isValid())
            P_reportLeftOut(F_formatMessage(c_badTimestamp, {static_cast<unsigned long long>(position)}));
    if (!interrogation.F_isValid() || !detection.F_isValid())
        return true;
    // Differences from the reference, not from the previous telegram. A telegram that arrives late
    // with an instant before the reference gives a negative span, which F_dateOfPacket reads back
    // as signed.
    const Tools_DateTime::CDateTimeSpan interrogationSpan = interrogation.F_difference(m_referenceDate);
    const Tools_DateTime::CDateTimeSpan detectionSpan = detection.F_difference(m_referenceDate);
    // Configuration telegrams have no date of their own in this handler:
    // P_startConfigurationPeriod takes this one. It is set only after both dates have proved
    // valid.
    m_currentDate = detection;
    P_widenDates(interrogation);
    P_widenDates(detection);
    if (Storage_Qdf::CQdfChannel* channel = m_channels[c_navigation])
    {
        // Both navigation packets are filled by the same code. The 15 floats are passed by
        // position, so the two lists below must keep exactly the order of the indexes used here; a
        // swapped pair would compile and store values under the wrong names.
        const auto navigation = [&](const Tools_DateTime::CDateTimeSpan& span, std::int32_t latitude,
                                    std::int32_t longitude, const float(&values)[15])
        {
            auto packet =
                std::make_unique<Storage_Qdf_Usbl::CQdfUsblNavigationPacketV1>(channel->F_getPacketDef());
            packet->F_setValue<0>(span);
            packet->F_set<"latitude">(F_angle32ToDegrees(latitude));
            packet->F_set<"longitude">(F_angle32ToDegrees(longitude));
            packet->F_set<"altitude">(values[0]);
            packet->F_set<"northingSd">(values[1]);
            packet->F_set<"eastingSd">(values[2]);
            packet->F_set<"altitudeSd">(values[3]);
            packet->F_set<"heading">(values[4]);
            packet->F_set<"roll">(values[5]);
            packet->F_set<"pitch">(values[6]);
            packet->F_set<"heave">(values[7]);
            packet->F_set<"headingSd">(values[8]);
            packet->F_set<"rollSd">(values[9]);
            packet->F_set<"pitchSd">(values[10]);
            packet->F_set<"heaveSd">(values[11]);
            packet->F_set<"speedNorth">(values[12]);
            packet->F_set<"speedEast">(values[13]);
            packet->F_set<"speedUp">(values[14]);
            P_buffer(m_navigationBuffer, std::move(packet));
        };
        navigation(interrogationSpan, record.intLatitude, record.intLongitude,
                   {record.intAltitude, record.intNorthingSd, record.intEastingSd, record.intAltitudeSd,
                    record.intHeading, record.intRoll, record.intPitch, record.intHeave, record.intHeadingSd,
                    record.intRollSd, record.intPitchSd, record.intHeaveSd, record.intSpeedNorth,
                    record.intSpeedEast, record.intSpeedUp});
        navigation(detectionSpan, record.detLatitude, record.detLongitude,
                   {record.detAltitude, record.detNorthingSd, record.detEastingSd, record.detAltitudeSd,
                    record.detHeading, record.detRoll, record.detPitch, record.detHeave, record.detHeadingSd,
                    record.detRollSd, record.detPitchSd, record.detHeaveSd, record.detSpeedNorth,
                    record.detSpeedEast, record.detSpeedUp});
    }
    if (Storage_Qdf::CQdfChannel* channel = m_channels[c_detection])
    {
        auto packet =
            std::make_unique<Storage_Qdf_Usbl::CQdfUsblDetectionPacketV1>(channel->F_getPacketDef());
        packet->F_setValue<0>(detectionSpan);
        packet->F_set<"beaconId">(static_cast<std::uint16_t>(record.beaconId));
        // Field 2 is the second date of the packet. Ordering uses field 0, the detection date, so
        // interrogation dates need not rise from one detection packet to the next.
        packet->F_setValue<2>(interrogationSpan);
        packet->F_set<"timeH1">(record.timeH1);
        packet->F_set<"timeH2">(record.timeH2);
        packet->F_set<"timeH3">(record.timeH3);
        packet->F_set<"timeH4">(record.timeH4);
        packet->F_set<"phaseH1">(record.phaseH1);
        packet->F_set<"phaseH2">(record.phaseH2);
        packet->F_set<"phaseH3">(record.phaseH3);
        packet->F_set<"phaseH4">(record.phaseH4);
        packet->F_set<"snrH1">(record.snrH1);
        packet->F_set<"snrH2">(record.snrH2);
        packet->F_set<"snrH3">(record.snrH3);
        packet->F_set<"snrH4">(record.snrH4);
        packet->F_set<"validity">(record.validity);
        packet->F_set<"depth">(record.depth);
        packet->F_set<"depthSource">(record.depthSource);
        packet->F_set<"soundVelocity">(record.antennaSv);
        packet->F_set<"soundVelocitySource">(record.antennaSvSource);
        P_buffer(m_detectionBuffer, std::move(packet));
    }
    return true;
}

// Adds one packet per valid telegram, dated by its emission. It widens the file's dates but leaves
// m_currentDate alone, so beacon positions do not move the start of a configuration period.
bool CQdfUsblHandler::F_onUsblBeaconPositionV01(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                                std::uint32_t high)
{
    handled = true;
    P::_S_usblBeaconPositionV01 record;
    P::P_decode(frame, record);
    const std::uint64_t position = F_position(low, high);
    const Tools_DateTime::CDateTime emission = F_dateOf(record.emissionSeconds, record.emissionMicroSeconds);
    if (!F_settleReference(emission, position))
        return true;
    // Needed although the reference was settled above: with a reference already set,
    // F_settleReference accepts any date. An invalid date here is reported once, because a false
    // return has already left the method.
    if (!emission.F_isValid())
    {
        P_reportLeftOut(F_formatMessage(c_badTimestamp, {static_cast<unsigned long long>(position)}));
        return true;
    }
    P_widenDates(emission);
    Storage_Qdf::CQdfChannel* channel = m_channels[c_beaconPosition];
    if (channel == nullptr)
        return true;
    auto packet =
        std::make_unique<Storage_Qdf_Usbl::CQdfUsblBeaconPositionPacketV1>(channel->F_getPacketDef());
    packet->F_setValue<0>(emission.F_difference(m_referenceDate));
    packet->F_set<"beaconId">(static_cast<std::uint16_t>(record.beaconId));
    packet->F_set<"latitude">(F_angle32ToDegrees(record.latitude));
    packet->F_set<"longitude">(F_angle32ToDegrees(record.longitude));
    packet->F_set<"depth">(record.depth);
    // The telegram carries variances and the packet standard deviations, so a variance of 4 is
    // stored as 2. A negative variance would give NaN. The three covariances go through unchanged.
    packet->F_set<"northingSd">(std::sqrt(record.northingVa));
    packet->F_set<"eastingSd">(std::sqrt(record.eastingVa));
    packet->F_set<"depthSd">(std::sqrt(record.depthVa));
    packet->F_set<"northingEastingCv">(record.northingEastingCv);
    packet->F_set<"northingDepthCv">(record.northingDepthCv);
    packet->F_set<"eastingDepthCv">(record.eastingDepthCv);
    P_buffer(m_beaconPositionBuffer, std::move(packet));
    return true;
}

// ---- Configuration telegrams.

void CQdfUsblHandler::P_startConfigurationPeriod(bool always)
{
    // Until a first detection arrives m_currentDate is invalid, so the period's date stays invalid
    // too and a later call with false can still set it. With true a new period begins whatever
    // date the old one had.
    if (always || !m_configurationDate.F_isValid())
        m_configurationDate = m_currentDate;
}

// Handles the configuration telegrams of which one copy is kept. The first one joins the running
// period, an identical one changes nothing, and a different one closes the period and opens the
// next. The comparison covers all the bytes of the frame, its header and checksum included.
void CQdfUsblHandler::P_storeRecord(TRecord& slot, const std::uint8_t* frame, std::size_t size)
{
    TRecord record(frame, frame + size);
    if (slot.empty())
    {
        slot = std::move(record);
        P_startConfigurationPeriod(false);
        return;
    }
    if (slot == record)
        return;
    // Must come before the slot is replaced, so that the snapshot shows the values that were in
    // force until now.
    P_writeConfiguration();
    slot = std::move(record);
    P_startConfigurationPeriod(true);
}

// Compares decoded fields, not bytes, so telegrams that differ only in their index, count or
// checksum pass as the same beacon setup. Both records must be non-empty frames of the V02 layout.
bool CQdfUsblHandler::F_sameBeaconCharacteristics(const TRecord& leftBytes, const TRecord& rightBytes)
{
    P::_S_usblBeaconCharacteristicsV02 left;
    P::_S_usblBeaconCharacteristicsV02 right;
    P::P_decode(leftBytes.data(), left);
    P::P_decode(rightBytes.data(), right);
    // The absent mark is a NaN, and a NaN never equals itself. Without this test on the bits, two
    // identical beacons lacking the offset would always look changed and each repeat would add a
    // snapshot. When just one side is absent, the plain comparison finds them different.
    const bool bothAbsent =
        std::bit_cast<std::uint32_t>(left.demodulationFrequencyOffset) == c_absentOffset &&
        std::bit_cast<std::uint32_t>(right.demodulationFrequencyOffset) == c_absentOffset;
    // The interrogation code counts only when the interrogation mode is 0. With mode 1 on both
    // sides, codes 3 and 5 are still taken as the same.
    return left.beaconType == right.beaconType && left.beaconId == right.beaconId &&
           left.replyCode == right.replyCode && left.usage == right.usage &&
           left.interrogationMode == right.interrogationMode && left.turnAroundTime == right.turnAroundTime &&
           left.replysSignalBandwidth == right.replysSignalBandwidth &&
           left.depthSource == right.depthSource &&
           left.userDefinedDepthAccuracy == right.userDefinedDepthAccuracy &&
           left.depthSensorAccuracy == right.depthSensorAccuracy &&
           (bothAbsent || left.demodulationFrequencyOffset == right.demodulationFrequencyOffset) &&
           (left.interrogationMode != 0 || left.interrogationCode == right.interrogationCode);
}

// Keeps one record per index for telegrams that come as a numbered set. Filling an empty place
// extends the running period; a changed entry or a different count closes it. If a table of 2 gets
// a record with count 3, the snapshot is written with the 2 old places, then a table of 3 starts
// with that one record.
void CQdfUsblHandler::P_storeInTable(std::vector<TRecord>& table, std::size_t index, std::size_t count,
                                     TRecord record, bool isBeacon)
{
    if (table.empty())
    {
        // All places are made at once, and the ones not received yet stay empty records. Code that
        // reads the table must skip those before decoding them.
        table.assign(count, TRecord());
        table[index] = std::move(record);
        P_startConfigurationPeriod(false);
        return;
    }
    if (table.size() == count)
    {
        if (table[index].empty())
        {
            table[index] = std::move(record);
            P_startConfigurationPeriod(false);
            return;
        }
        if (isBeacon)
        {
            if (F_sameBeaconCharacteristics(table[index], record))
                return;
            P::_S_usblBeaconCharacteristicsV02 beacon;
            P::P_decode(record.data(), beacon);
            // The same beacon may come back under another index. The first entry with its beaconId
            // decides: equal characteristics mean nothing is new and the table stays as it is,
            // different ones mean a change. If no entry has that beaconId, the place has been
            // given to another beacon, which is a change as well.
            for (const TRecord& entry : table)
            {
                if (entry.empty())
                    continue;
                P::_S_usblBeaconCharacteristicsV02 other;
                P::P_decode(entry.data(), other);
                if (other.beaconId != beacon.beaconId)
                    continue;
                if (F_sameBeaconCharacteristics(entry, record))
                    return;
                break;
            }
        }
        else if (table[index] == record)
            return;
    }
    // A changed entry restarts the table with it alone: the others are taken again as they come.
    P_writeConfiguration();
    table.assign(count, TRecord());
    table[index] = std::move(record);
    P_startConfigurationPeriod(true);
}

// This and the four similar methods below store the frame undecoded, exactly c_size bytes of it,
// and let P_storeRecord decide whether anything changed. The position is not needed, as they
// report nothing.
bool CQdfUsblHandler::F_onUsblSystemIdentificationV01(const std::uint8_t* frame, bool& handled, std::uint32_t,
                                                      std::uint32_t)
{
    handled = true;
    P_storeRecord(m_systemIdentification, frame, P::_S_usblSystemIdentificationV01::c_size);
    return true;
}

bool CQdfUsblHandler::F_onUsblSystemCharacteristicsV01(const std::uint8_t* frame, bool& handled,
                                                       std::uint32_t, std::uint32_t)
{
    handled = true;
    P_storeRecord(m_systemCharacteristics, frame, P::_S_usblSystemCharacteristicsV01::c_size);
    return true;
}

bool CQdfUsblHandler::F_onUsblAntennaCharacteristicsV01(const std::uint8_t* frame, bool& handled,
                                                        std::uint32_t, std::uint32_t)
{
    handled = true;
    P_storeRecord(m_antenna, frame, P::_S_usblAntennaCharacteristicsV01::c_size);
    return true;
}

bool CQdfUsblHandler::F_onUsblSystemInstallationV01(const std::uint8_t* frame, bool& handled, std::uint32_t,
                                                    std::uint32_t)
{
    handled = true;
    P_storeRecord(m_installation, frame, P::_S_usblSystemInstallationV01::c_size);
    return true;
}

bool CQdfUsblHandler::F_onUsblAnalogicConfigurationV01(const std::uint8_t* frame, bool& handled,
                                                       std::uint32_t, std::uint32_t)
{
    handled = true;
    P_storeRecord(m_analogic, frame, P::_S_usblAnalogicConfigurationV01::c_size);
    return true;
}

bool CQdfUsblHandler::F_onUsblBeaconCharacteristicsV02(const std::uint8_t* frame, bool& handled,
                                                       std::uint32_t low, std::uint32_t high)
{
    handled = true;
    P::_S_usblBeaconCharacteristicsV02 record;
    P::P_decode(frame, record);
    // P_storeInTable indexes without checking, so the range is settled here. A negative index
    // would turn into a huge one in the casts below. With count 4, the indexes 0 to 3 pass and 4
    // is reported.
    if (record.beaconCount <= 0 || record.beaconIndex < 0 || record.beaconIndex >= record.beaconCount)
    {
        P_report(E_warning,
                 F_formatMessage(c_beaconInvalid, {static_cast<unsigned long long>(F_position(low, high))}));
        return true;
    }
    // The table gets a copy of the frame, so the bytes need not outlive this call. The V01 method
    // relies on that when it passes a local array.
    P_storeInTable(m_beacons, static_cast<std::size_t>(record.beaconIndex),
                   static_cast<std::size_t>(record.beaconCount), TRecord(frame, frame + record.c_size), true);
    return true;
}

bool CQdfUsblHandler::F_onUsblBeaconCharacteristicsV01(const std::uint8_t* frame, bool& handled,
                                                       std::uint32_t low, std::uint32_t high)
{
    // The older frame lacks only the demodulation frequency offset: it goes on as the newer one
    // with the offset marked absent.
    // Its checksum place holds the offset; the stored checksum is zero.
    constexpr std::size_t c_offsetField = P::_S_usblBeaconCharacteristicsV01::c_size - 2;
    std::uint8_t upgraded[P::_S_usblBeaconCharacteristicsV02::c_size] = {};
    std::memcpy(upgraded, frame, c_offsetField);
    // The copied header still describes the older frame, so its size and version bytes are
    // replaced by those of the newer one. Later reads of the stored record then see a consistent
    // V02 frame.
    upgraded[1] = static_cast<std::uint8_t>(sizeof upgraded);
    upgraded[3] = 0x02;
    // Written most significant byte first: 0x7FC00000 becomes 7F C0 00 00.
    // F_sameBeaconCharacteristics tests for exactly these bits after decoding, so the order must
    // match what P_decode reads.
    for (std::size_t i = 0; i < 4; ++i)
        upgraded[c_offsetField + i] = static_cast<std::uint8_t>(c_absentOffset >> (24 - 8 * i));
    return F_onUsblBeaconCharacteristicsV02(upgraded, handled, low, high);
}

bool CQdfUsblHandler::F_onUsblSvpInterfaceV01(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                              std::uint32_t high)
{
    handled = true;
    P::_S_usblSvpInterfaceV01 record;
    P::P_decode(frame, record);
    // The same range rule as for beacons: the count must be positive and the index below it,
    // because P_storeInTable uses both unchecked.
    if (record.interfaceCount <= 0 || record.interfaceIndex < 0 ||
        record.interfaceIndex >= record.interfaceCount)
    {
        P_report(E_warning,
                 F_formatMessage(c_svpInvalid, {static_cast<unsigned long long>(F_position(low, high))}));
        return true;
    }
    // The false selects a plain comparison of bytes with the record at the same index; other
    // places of the table are not searched.
    P_storeInTable(m_svp, static_cast<std::size_t>(record.interfaceIndex),
                   static_cast<std::size_t>(record.interfaceCount), TRecord(frame, frame + record.c_size),
                   false);
    return true;
}

void CQdfUsblHandler::P_close()
{
    // Capacity no longer matters here: each buffer is emptied completely, one after the other.
    // Dates therefore rise within a channel but not across the channels in this last part of the
    // file.
    for (_S_buffer* buffer : {&m_navigationBuffer, &m_detectionBuffer, &m_beaconPositionBuffer})
        while (!buffer->packets.empty())
            P_writeOldest(*buffer);
    P_flushBufferedPackets();
    // The running period has no change to close it, so its snapshot is added here, before the log
    // is saved.
    P_writeConfiguration();
    P_saveConfiguration();
    // Closed before the outputs take their names, so that a failure of its last bytes is told.
    P_closeOutput(m_channels, m_file);
}

} // namespace Application_PelkorDecode
