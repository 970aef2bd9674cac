/*
 * Turns decoded HALDOR telegrams into packets of one QDF data file and gathers the configuration
 * telegrams beside them. A measurement handler decodes its frame, has it dated against the shared
 * reference date, then fills a packet for its channel. Until the settings of the whole beacon set
 * have arrived, such telegrams wait as raw bytes in m_pending and are later replayed through
 * F_parse. Configuration handlers store raw records and write out the current configuration before
 * a changed record replaces an old one. P_close has to run last, since it flushes buffered packets
 * and writes the final configuration.
 */
#include "decoder/qdf_haldor_handler.h"

#include "decoder/pelkor_decode_messages.h"
#include "decoder/pelkor_records.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_common_packets.h"
#include "qdf/qdf_haldor_packets.h"

#include <algorithm>
#include <bit>

namespace Application_PelkorDecode
{

namespace P = Communication_Protocol_Pelkor;

namespace
{

// Numbers given to F_formatMessage; the arguments in braces at each call belong to that message,
// so a number and its argument list have to change together.
constexpr std::uint32_t c_svpInvalid = 45;
constexpr std::uint32_t c_beaconConfigurationInvalid = 46;
constexpr std::uint32_t c_badTimestamp = 47;
constexpr std::uint32_t c_badUtcTimestamp = 48;
constexpr std::uint32_t c_utcNotWritten = 38;
constexpr std::uint32_t c_tidePredictionInvalid = 61;
constexpr std::uint32_t c_notSenderOfDirectRange = 62;
constexpr std::uint32_t c_svPressure1 = 67;
constexpr std::uint32_t c_svPressure2 = 68;
constexpr std::uint32_t c_haldorDataUnavailable = 80;
constexpr std::uint32_t c_pendingIgnored = 83;
constexpr std::uint32_t c_outputNotCreated = 108;
constexpr std::uint32_t c_headerNotInitialized = 109;
constexpr std::uint32_t c_headerNotWritten = 110;

// Bit pattern of the usual quiet NaN. It is compared as an integer because a NaN never equals
// itself as a float; a NaN with other bits does not count as absent.
constexpr std::uint32_t c_absentFloat = 0x7FC00000u;

// Joins the two halves in which handlers receive a position: low 2 and high 1 give 4294967298. The
// cast comes before the shift, since shifting a 32-bit value by 32 is undefined.
// P_releasePendingTelegrams splits the value again for F_parse.
std::uint64_t F_position(std::uint32_t low, std::uint32_t high)
{
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

// The divisor's digits are those of the recorded conversion, not the double nearest to pi/180.
double F_angleToDegrees(std::int32_t angle)
{
    // The first factor is pi / 2^31, so the full signed range covers -180 to just under 180
    // degrees: 1073741824 (2^30) gives about 1.5708 radians and then 90 degrees.
    return static_cast<double>(angle) * 1.4629180792671596e-9 / 0.0174532925199433;
}

// Used for optional values such as standard deviations, so that the packet holds a plain 0 where
// the telegram carried the absent pattern. Other values, including other NaNs, pass unchanged.
float F_zeroWhenAbsent(float value)
{
    return std::bit_cast<std::uint32_t>(value) == c_absentFloat ? 0.0f : value;
}

// For values that have no sensible default: the caller leaves the packet out instead of writing 0.
bool F_isAbsent(float value)
{
    return std::bit_cast<std::uint32_t>(value) == c_absentFloat;
}

// Gives message arguments one fixed type, whichever integer type std::uint64_t is on the platform.
unsigned long long F_offset(std::uint64_t position)
{
    return static_cast<unsigned long long>(position);
}

// Writes the most significant byte first, whatever the byte order of the machine. The bits of
// 10.0f, 0x41200000, become 41 20 00 00. The caller must provide four writable bytes.
void P_putBigEndian32(std::uint8_t* bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// A stored record of the latest layout: header "$", its length, id and version, the fields copied
// from the older frame and the rest zero (checksum included).
std::vector<std::uint8_t> F_upgradedRecord(const std::uint8_t* frame, std::size_t copiedEnd, std::size_t size,
                                           std::uint8_t id, std::uint8_t version)
{
    // Starting from zeros gives the fields that the older layout lacks a defined value; callers
    // then overwrite those that need another default.
    std::vector<std::uint8_t> record(size, 0);
    record[0] = '$';
    // The length field is one byte, so size must not exceed 255.
    record[1] = static_cast<std::uint8_t>(size);
    record[2] = id;
    record[3] = version;
    // Bytes keep their offsets, so this works only for fields that lie at the same place in both
    // layouts. copiedEnd is exclusive, must be at least 4 and may not exceed size or the length of
    // the older frame.
    std::copy(frame + 4, frame + copiedEnd, record.begin() + 4);
    return record;
}

} // namespace

// Creates the output file at once, so that the header is written before a telegram can produce a
// packet. A failure does not throw: it is reported and the output is abandoned, while the handler
// object itself stays usable, which is why the handlers test their channel for null.
CQdfHaldorHandler::CQdfHaldorHandler(const TSettings& settings, const std::string& outputPath,
                                     TNotification& notifier, CQdfReport& report,
                                     Platform::COutputFileSet* outputFiles)
    : CQdfHandler(notifier, outputPath, settings, "haldor", report, outputFiles)
{
    m_document = F_newConfigurationLog();
    if (!F_createOutputFile())
    {
        P_report(E_warning, F_formatMessage(c_haldorDataUnavailable));
        // F_createOutputFile can fail after some channels have been added, so the channel table is
        // handed over together with the file.
        P_abandonOutput(m_channels, m_file);
    }
}

// Covers a handler destroyed without P_close. After a normal end this is a second call with the
// same arguments, so P_closeOutput has to accept an output that is already closed.
CQdfHaldorHandler::~CQdfHaldorHandler()
{
    P_closeOutput(m_channels, m_file);
}

// Checks nine of the channels. Distance, tide and sound velocity are not required here, so a null
// entry for one of them does not change the answer.
bool CQdfHaldorHandler::F_hasChannels() const
{
    for (E_channel channel : {c_startRecurrence, c_haldorPosition, c_beaconPosition, c_travelTime, c_range,
                              c_externalPosition, c_externalDepth, c_externalSpeed, c_utc})
        if (m_channels[channel] == nullptr)
            return false;
    return true;
}

// Works in a fixed order: open the file, create the packet definitions, add the channels, write
// the header. The first stage that fails is reported and ends the method with false; cleaning up
// is left to the constructor.
bool CQdfHaldorHandler::F_createOutputFile()
{
    std::string confXml;
    std::string confHtml;
    P_makeOutputFileNames(1, 1, m_dataFileName, confXml, confHtml);
    m_file = std::make_unique<Storage_Qdf::CQdfFile>();
    std::string error;
    if (!F_openToWrite(*m_file, m_dataFileName, error))
    {
        P_report(E_error, F_formatMessage(c_outputNotCreated, {m_dataFileName, error}));
        return false;
    }
    namespace H = Storage_Qdf_Haldor;
    namespace C = Storage_Qdf_Common;
    Storage_Qdf::CQdfFile& file = *m_file;
    // Definitions come before channels because each channel row below refers to one by number. The
    // && chain stops at the first null result, and then no channel is added.
    const bool declared = H::CQdfHaldorStartOfRecurrencePacketV1::F_createPacketDef(file) != nullptr &&
                          H::CQdfHaldorSlamHaldorPositionPacketV1::F_createPacketDef(file) != nullptr &&
                          H::CQdfHaldorSlamBeaconPositionPacketV1::F_createPacketDef(file) != nullptr &&
                          H::CQdfHaldorTravelTimePacketV1::F_createPacketDef(file) != nullptr &&
                          H::CQdfHaldorRangePacketV1::F_createPacketDef(file) != nullptr &&
                          H::CQdfHaldorDistancePacketV1::F_createPacketDef(file) != nullptr &&
                          H::CQdfHaldorExternalPositionPacketV1::F_createPacketDef(file) != nullptr &&
                          H::CQdfHaldorExternalDepthPacketV1::F_createPacketDef(file) != nullptr &&
                          H::CQdfHaldorExternalSpeedPacketV1::F_createPacketDef(file) != nullptr &&
                          C::CQdfTidePacketV1::F_createPacketDef(file) != nullptr &&
                          C::CQdfSoundVelocityPacketV1::F_createPacketDef(file) != nullptr &&
                          C::CQdfUtcPacketV3::F_createPacketDef(file) != nullptr;
    // One row per channel; definition is the number of the packet definition that the channel's
    // packets follow.
    struct _S_channelRow
    {
        E_channel id;
        const char* name;
        const char* description;
        std::uint16_t definition;
    };
    // A new channel needs a row here, an E_channel value and its packet definition in the chain
    // above. The ids index m_channels, so the order of the rows does not matter for lookup.
    static constexpr _S_channelRow c_rows[] = {
        {c_startRecurrence, "START_RECURRENCE", "Start of recurrence", 50},
        {c_haldorPosition, "HALDOR_POSITION", "HALDOR position", 51},
        {c_beaconPosition, "BEACON_POSITION", "BEACON position", 52},
        {c_travelTime, "TRAVEL_TIME", "Travel time", 53},
        {c_range, "RANGE", "Range", 54},
        {c_distance, "DISTANCE", "Distance between two beacons computed using the relay mode", 58},
        {c_externalPosition, "EXTERNAL_POS", "External position", 55},
        {c_externalDepth, "EXTERNAL_DEPTH", "External depth", 56},
        {c_externalSpeed, "EXTERNAL_SPEED", "External speed", 57},
        {c_tide, "TIDE", "Water height used during the real-time processing", 23},
        {c_soundVelocity, "SOUND_VELOCITY", "Sound velocity log", 24},
        {c_utc, "UTC", "UTC synchronization", 7},
    };
    bool complete = declared;
    if (declared)
        for (const _S_channelRow& row : c_rows)
        {
            // F_addChannel runs for each row even after one has failed, because the call stands
            // before the test of complete. On failure m_channels may therefore be partly filled.
            m_channels[row.id] = m_file->F_addChannel(row.id, row.name, row.description, row.definition);
            complete = complete && m_channels[row.id] != nullptr;
        }
    if (!complete)
    {
        P_report(E_error, F_formatMessage(c_headerNotInitialized, {m_dataFileName}));
        return false;
    }
    // The header goes out only when all definitions and channels exist; a half-declared file never
    // gets one.
    Storage_Qdf::_S_qdfHeader header;
    P_fillHeader(header, m_dataFileName);
    if (!m_file->F_writeHeader(header))
    {
        P_report(E_error, F_formatMessage(c_headerNotWritten, {m_dataFileName}));
        return false;
    }
    return true;
}

// Callers must test F_isValid on the result: a default-constructed date stands for a corrupt
// instant. 999999 microseconds are accepted, 1000000 are refused.
Tools_DateTime::CDateTime CQdfHaldorHandler::F_dateOf(std::uint32_t seconds, std::uint32_t microseconds)
{
    Tools_DateTime::CDateTime date;
    // Microseconds beyond a second are a corrupt instant, not a later one.
    if (microseconds > 999999)
        return date;
    date.P_setUnixTime(seconds, microseconds);
    return date;
}

// Writes the packet that ties the file's relative times to the calendar. m_referenceDate must be
// set beforehand; with no valid reference or no UTC channel nothing is written and the result is
// false.
bool CQdfHaldorHandler::F_writeUtcPacket()
{
    Storage_Qdf::CQdfChannel* channel = m_channels[c_utc];
    if (!m_referenceDate.F_isValid() || channel == nullptr)
        return false;
    Storage_Qdf_Common::CQdfUtcPacketV3 packet(channel->F_getPacketDef());
    // Field 0 is the packet's time relative to the reference date, so the reference itself lies at
    // zero.
    packet.F_setValue<0>(Tools_DateTime::CDateTimeSpan(0));
    packet.F_set<"utcYear">(static_cast<std::uint16_t>(m_referenceDate.F_getYear()));
    packet.F_set<"utcMonth">(static_cast<std::uint8_t>(m_referenceDate.F_getMonth()));
    packet.F_set<"utcDay">(static_cast<std::uint8_t>(m_referenceDate.F_getDay()));
    packet.F_set<"utcHour">(static_cast<std::uint8_t>(m_referenceDate.F_getHour()));
    packet.F_set<"utcMinute">(static_cast<std::uint8_t>(m_referenceDate.F_getMinute()));
    packet.F_set<"utcSecond">(static_cast<float>(m_referenceDate.F_getSecondOfMinute()));
    return F_writePacket(*channel, packet);
}

// The first telegram with a valid instant fixes time zero for the file; later calls return true at
// once without looking at their own timestamp. A false result means that there is still no
// reference and the telegram cannot be dated.
bool CQdfHaldorHandler::F_establishReferenceDate(std::uint32_t seconds, std::uint32_t microseconds,
                                                 std::uint64_t position)
{
    if (m_referenceDate.F_isValid())
        return true;
    // A corrupt instant would date the whole file: it never becomes the reference.
    const Tools_DateTime::CDateTime date = F_dateOf(seconds, microseconds);
    if (!date.F_isValid())
    {
        P_reportLeftOut(F_formatMessage(c_badTimestamp, {F_offset(position)}));
        return false;
    }
    // Set before the call because F_writeUtcPacket reads it. If the packet cannot be written, the
    // date is made invalid again, so the next telegram makes a new attempt and no span is computed
    // against a reference missing from the file.
    m_referenceDate = date;
    if (!F_writeUtcPacket())
    {
        P_report(E_warning, F_formatMessage(c_utcNotWritten));
        m_referenceDate = Tools_DateTime::CDateTime();
        return false;
    }
    return true;
}

// Gate in front of the measurement packets. True means that span and date are filled and the
// caller may write. False means that the telegram was refused or put in the queue, and the caller
// must stop without touching either value.
bool CQdfHaldorHandler::F_dateTelegram(const std::uint8_t* frame, std::size_t length, std::uint32_t seconds,
                                       std::uint32_t microseconds, std::uint64_t position, bool mayWait,
                                       Tools_DateTime::CDateTimeSpan& span, Tools_DateTime::CDateTime& date)
{
    // Done before queueing, so a waiting telegram can already fix the reference date. Time zero
    // thus follows the order of arrival, not the order of release.
    if (!F_establishReferenceDate(seconds, microseconds, position))
        return false;
    if (!m_complete && mayWait)
    {
        // A configuration that never completes must not hold the whole log in memory.
        if (m_pending.size() >= c_maxPending)
        {
            // The oldest telegram gives way to the newest. The counter keeps the loss visible:
            // P_releasePendingTelegrams and P_close add it to what they report.
            m_pending.pop_front();
            ++m_droppedPending;
        }
        // Keeps a copy of the raw frame, so the caller's buffer need not outlive this call, and
        // the position, so that messages during replay still name the original place.
        m_pending.push_back({TRecord(frame, frame + length), position});
        return false;
    }
    // Needed although a reference exists: F_establishReferenceDate checks an instant only while it
    // is looking for the reference.
    date = F_dateOf(seconds, microseconds);
    if (!date.F_isValid())
    {
        P_reportLeftOut(F_formatMessage(c_badTimestamp, {F_offset(position)}));
        return false;
    }
    // A queued telegram does not get this far, so it widens the date range only when it is
    // replayed.
    span = date.F_difference(m_referenceDate);
    P_extendDateRange(date);
    return true;
}

// The first date wins. Later calls change nothing until P_storeRecord or P_storeInTable clears the
// value after a changed setting; the next dated telegram then marks the start of the new
// configuration.
void CQdfHaldorHandler::P_markConfigurationStart(const Tools_DateTime::CDateTime& date)
{
    if (!m_configurationStart.F_isValid())
        m_configurationStart = date;
}

// Telegrams may come out of time order, so both ends are tested each time. The first date sets
// both; an earlier one arriving later moves only m_firstDate.
void CQdfHaldorHandler::P_extendDateRange(const Tools_DateTime::CDateTime& date)
{
    if (!m_firstDate.F_isValid() || date < m_firstDate)
        m_firstDate = date;
    if (!m_lastDate.F_isValid() || date > m_lastDate)
        m_lastDate = date;
}

// Empties the queue in one of two ways, chosen by m_complete: replay when the beacon configuration
// is complete, otherwise count the telegrams as ignored and discard them. A caller that wants the
// replay must set m_complete first.
void CQdfHaldorHandler::P_releasePendingTelegrams()
{
    // The queue is moved to a local list before replay, because F_parse leads back to handlers
    // whose F_dateTelegram may change m_pending. It also means that the early return below
    // discards the telegrams.
    std::list<_S_pending> pending;
    pending.swap(m_pending);
    const std::uint64_t dropped = m_droppedPending;
    m_droppedPending = 0;
    if (!m_complete)
    {
        P_reportLeftOut(F_formatMessage(c_pendingIgnored, {static_cast<unsigned>(pending.size() + dropped)}));
        return;
    }
    // Even when the configuration completes, telegrams pushed out of the full queue are gone. With
    // three arrivals beyond c_maxPending, three are reported here and the remaining c_maxPending
    // are replayed.
    if (dropped != 0)
        P_reportLeftOut(F_formatMessage(c_pendingIgnored, {static_cast<unsigned>(dropped)}));
    // Replay keeps the order of arrival. The position is split into low and high halves, the form
    // the handlers join again with F_position.
    for (const _S_pending& telegram : pending)
        F_parse(telegram.bytes.data(), telegram.bytes.size(), static_cast<std::uint32_t>(telegram.position),
                static_cast<std::uint32_t>(telegram.position >> 32));
}

// Covers the three channels that are filled through P_writeBuffered. It runs at each start of
// recurrence once the configuration is complete, and once more in P_close.
void CQdfHaldorHandler::P_flushBeaconPackets()
{
    for (E_channel channel : {c_travelTime, c_range, c_distance})
        if (m_channels[channel] != nullptr)
            P_flushChannelPackets(*m_channels[channel]);
}

void CQdfHaldorHandler::P_writeDirect(E_channel channel, const Storage_Qdf::CQdfPacket& packet)
{
    if (m_channels[channel] != nullptr)
        F_writePacket(*m_channels[channel], packet);
}

// Takes over the packet, which is therefore built on the heap. Without a channel it is destroyed
// on return; otherwise it goes to the channel's buffer, to be flushed by P_flushBeaconPackets.
void CQdfHaldorHandler::P_writeBuffered(E_channel channel, TPacket packet)
{
    if (m_channels[channel] != nullptr)
        F_bufferPacket(*m_channels[channel], packet);
}

// ---- Measurement telegrams.

bool CQdfHaldorHandler::F_onHaldorUtcV01(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                         std::uint32_t high)
{
    handled = true;
    // The record carries two times: a clock instant in seconds and microseconds, and separate UTC
    // fields. The clock has to be valid even when the UTC fields are complete.
    P::_S_haldorUtcV01 record;
    P::P_decode(frame, record);
    const std::uint64_t position = F_position(low, high);
    const Tools_DateTime::CDateTime clock = F_dateOf(record.hdSeconds, record.hdMicroSeconds);
    if (!clock.F_isValid())
    {
        P_reportLeftOut(F_formatMessage(c_badTimestamp, {F_offset(position)}));
        return true;
    }
    std::uint16_t year = record.year;
    std::uint16_t month = record.month;
    std::uint16_t day = record.day;
    // Only a date that is zero in all three fields is taken from the clock. A partly zero date is
    // kept as it is and left to the validity test below.
    if (year == 0 && month == 0 && day == 0)
    {
        year = static_cast<std::uint16_t>(clock.F_getYear());
        month = static_cast<std::uint16_t>(clock.F_getMonth());
        day = static_cast<std::uint16_t>(clock.F_getDay());
    }
    Tools_DateTime::CDateTime utc;
    // A second that is no number or lies beyond a minute cannot be split into whole and ticks.
    const float second = record.second;
    if (second >= 0.0f && second < 61.0f)
    {
        // Ticks are ten-millionths of a second: 12.5 gives whole 12 and ticks 5000000. The upper
        // limit of 61 lets a leap second such as 60.5 through to P_setDateTime.
        const auto whole = static_cast<std::uint16_t>(second);
        const auto ticks = static_cast<std::int32_t>((second - static_cast<float>(whole)) * 10000000.0f);
        utc.P_setDateTime(year, month, day, record.hour, record.minute, whole, ticks);
    }
    // Reached with an untouched, invalid date when the second was out of range, and also when the
    // fields form no valid date. The telegram then changes no state.
    if (!utc.F_isValid())
    {
        P_report(E_warning, F_formatMessage(c_badUtcTimestamp, {F_offset(position)}));
        return true;
    }
    P_markConfigurationStart(utc);
    // A UTC telegram sets the reference only if no earlier telegram has done so. Moving it later
    // would break the spans already written, which are relative to the first one.
    if (!m_referenceDate.F_isValid())
    {
        m_referenceDate = utc;
        if (!F_writeUtcPacket())
            P_report(E_warning, F_formatMessage(c_utcNotWritten));
    }
    return true;
}

// Shared course of the dated handlers: decode, date, then body. T_record must offer c_size,
// seconds and microSeconds. The body does not run for a telegram that is queued or refused, and a
// false result from it keeps the telegram's date from marking the start of a configuration.
// handled is set in all cases.
template <class T_record, class T_body>
bool CQdfHaldorHandler::F_onDated(const std::uint8_t* frame, bool& handled, std::uint64_t position,
                                  bool mayWait, T_body body)
{
    handled = true;
    T_record record;
    P::P_decode(frame, record);
    Tools_DateTime::CDateTimeSpan span;
    Tools_DateTime::CDateTime date;
    if (!F_dateTelegram(frame, record.c_size, record.seconds, record.microSeconds, position, mayWait, span,
                        date))
        return true;
    if (body(record, span))
        P_markConfigurationStart(date);
    return true;
}

// Builds a packet from the channel's definition, sets its time and lets fill add the rest before
// it is written. When the channel is missing, fill is not called, so it must not have side effects
// that others rely on.
template <class T_packet, class T_fill>
void CQdfHaldorHandler::P_writeOn(E_channel channel, const Tools_DateTime::CDateTimeSpan& span, T_fill fill)
{
    if (Storage_Qdf::CQdfChannel* found = F_channel(channel))
    {
        T_packet packet(found->F_getPacketDef());
        packet.template F_setValue<0>(span);
        fill(packet);
        F_writePacket(*found, packet);
    }
}

// Does not go through F_onDated because the beacon packets buffered so far must be flushed before
// this telegram is dated and written.
bool CQdfHaldorHandler::F_onHaldorStartOfRecurrenceV01(const std::uint8_t* frame, bool& handled,
                                                       std::uint32_t low, std::uint32_t high)
{
    handled = true;
    P::_S_haldorStartOfRecurrenceV01 record;
    P::P_decode(frame, record);
    // While the configuration is incomplete this telegram is queued itself; on replay it passes
    // here again with m_complete set, so the flush then happens at the right place between the
    // replayed telegrams.
    if (m_complete)
        P_flushBeaconPackets();
    Tools_DateTime::CDateTimeSpan span;
    Tools_DateTime::CDateTime date;
    if (!F_dateTelegram(frame, record.c_size, record.seconds, record.microSeconds, F_position(low, high),
                        true, span, date))
        return true;
    if (Storage_Qdf::CQdfChannel* channel = F_channel(c_startRecurrence))
    {
        Storage_Qdf_Haldor::CQdfHaldorStartOfRecurrencePacketV1 packet(channel->F_getPacketDef());
        packet.F_setValue<0>(span);
        packet.F_set<"recurrenceNumber">(record.recurrenceNumber);
        packet.F_set<"interrogationCode">(record.interrogationCode);
        F_writePacket(*channel, packet);
    }
    P_markConfigurationStart(date);
    return true;
}

// One telegram type feeds two channels: beaconId 0 selects HALDOR_POSITION, while an id such as 3
// goes to BEACON_POSITION with the id added.
bool CQdfHaldorHandler::F_onHaldorSlamPositionV01(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                                  std::uint32_t high)
{
    return F_onDated<P::_S_haldorSlamPositionV01>(
        frame, handled, F_position(low, high), true,
        [&](const P::_S_haldorSlamPositionV01& record, const Tools_DateTime::CDateTimeSpan& span)
        {
            // A generic lambda, since the two packet types differ but share these field names. A
            // field renamed in one of them breaks the build here.
            const auto fill = [&](auto& packet)
            {
                packet.template F_setValue<0>(span);
                packet.template F_set<"latitude">(F_angleToDegrees(record.latitude));
                packet.template F_set<"longitude">(F_angleToDegrees(record.longitude));
                packet.template F_set<"depth">(record.depth);
                packet.template F_set<"northingSd">(record.northingSd);
                packet.template F_set<"eastingSd">(record.eastingSd);
                packet.template F_set<"depthSd">(record.depthSd);
                packet.template F_set<"northingEastingCv">(record.northingEastingCv);
                packet.template F_set<"status">(record.status);
            };
            if (record.beaconId == 0)
            {
                if (Storage_Qdf::CQdfChannel* channel = F_channel(c_haldorPosition))
                {
                    Storage_Qdf_Haldor::CQdfHaldorSlamHaldorPositionPacketV1 packet(
                        channel->F_getPacketDef());
                    fill(packet);
                    F_writePacket(*channel, packet);
                }
            }
            else if (Storage_Qdf::CQdfChannel* channel = F_channel(c_beaconPosition))
            {
                Storage_Qdf_Haldor::CQdfHaldorSlamBeaconPositionPacketV1 packet(channel->F_getPacketDef());
                fill(packet);
                packet.F_set<"beaconId">(static_cast<std::uint16_t>(record.beaconId));
                F_writePacket(*channel, packet);
            }
            // Also true when the channel is missing, so the telegram still counts for the start of
            // the configuration.
            return true;
        });
}

// Packets are buffered rather than written at once; they go out at the next start of recurrence or
// at the end.
bool CQdfHaldorHandler::F_onHaldorTravelTimeV01(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                                std::uint32_t high)
{
    return F_onDated<P::_S_haldorTravelTimeV01>(
        frame, handled, F_position(low, high), true,
        [&](const P::_S_haldorTravelTimeV01& record, const Tools_DateTime::CDateTimeSpan& span)
        {
            if (Storage_Qdf::CQdfChannel* channel = F_channel(c_travelTime))
            {
                auto packet = std::make_unique<Storage_Qdf_Haldor::CQdfHaldorTravelTimePacketV1>(
                    channel->F_getPacketDef());
                packet->F_setValue<0>(span);
                packet->F_set<"beaconId">(static_cast<std::uint16_t>(record.beaconId));
                packet->F_set<"acousticCode">(record.replyCode);
                // Scales by one millionth: 2500000 in the telegram becomes 2.5 in the packet.
                packet->F_set<"travelTime">(static_cast<double>(record.travelTime) * 1e-6);
                packet->F_set<"travelTimeSd">(record.travelTimeSd);
                packet->F_set<"status">(record.status);
                P_writeBuffered(c_travelTime, std::move(packet));
            }
            return true;
        });
}

namespace
{

// Serves both range versions. The beacon id is a separate argument because the records name it
// differently: beaconId in V01, beaconIdTo in V02. The other fields must have the same names in
// T_record.
template <class T_record>
std::unique_ptr<Storage_Qdf_Haldor::CQdfHaldorRangePacketV1>
F_rangePacket(const Storage_Qdf::CQdfChannel& channel, const Tools_DateTime::CDateTimeSpan& span,
              std::uint16_t beaconId, const T_record& record)
{
    auto packet = std::make_unique<Storage_Qdf_Haldor::CQdfHaldorRangePacketV1>(channel.F_getPacketDef());
    packet->F_setValue<0>(span);
    packet->F_set<"beaconId">(beaconId);
    packet->F_set<"acousticCode">(record.replyCode);
    packet->F_set<"latitude">(F_angleToDegrees(record.latitude));
    packet->F_set<"longitude">(F_angleToDegrees(record.longitude));
    packet->F_set<"depth">(record.depth);
    packet->F_set<"range">(static_cast<double>(record.range));
    packet->F_set<"rangeSd">(record.rangeSd);
    packet->F_set<"status">(record.status);
    return packet;
}

} // namespace

// Has no relay field to examine, so each dated telegram goes straight to the RANGE channel.
bool CQdfHaldorHandler::F_onHaldorRangeV01(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                           std::uint32_t high)
{
    return F_onDated<P::_S_haldorRangeV01>(
        frame, handled, F_position(low, high), true,
        [&](const P::_S_haldorRangeV01& record, const Tools_DateTime::CDateTimeSpan& span)
        {
            if (Storage_Qdf::CQdfChannel* channel = F_channel(c_range))
                P_writeBuffered(c_range, F_rangePacket(*channel, span, record.beaconId, record));
            return true;
        });
}

// The relay field decides the route: 0 is a direct range for RANGE, 1 a distance between two
// beacons for DISTANCE. Another value writes nothing but still returns true from the body.
bool CQdfHaldorHandler::F_onHaldorRangeV02(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                           std::uint32_t high)
{
    const std::uint64_t position = F_position(low, high);
    return F_onDated<P::_S_haldorRangeV02>(
        frame, handled, position, true,
        [&](const P::_S_haldorRangeV02& record, const Tools_DateTime::CDateTimeSpan& span)
        {
            if (record.relay == 0)
            {
                // A direct range must start at id 0. With any other sender the telegram is
                // reported with both ids, writes no packet and does not mark the configuration
                // start.
                if (record.beaconIdFrom != 0)
                {
                    P_report(E_warning,
                             F_formatMessage(c_notSenderOfDirectRange,
                                             {static_cast<int>(record.beaconIdFrom),
                                              static_cast<int>(record.beaconIdTo), F_offset(position)}));
                    return false;
                }
                if (Storage_Qdf::CQdfChannel* channel = F_channel(c_range))
                    P_writeBuffered(c_range, F_rangePacket(*channel, span, record.beaconIdTo, record));
            }
            else if (record.relay == 1)
            {
                // A pair counts as the same distance in both directions. If 3 to 5 comes first it
                // gets id 0, 5 to 3 then also gets 0, and 3 to 7 gets 1.
                const std::pair<std::uint16_t, std::uint16_t> pair{record.beaconIdFrom, record.beaconIdTo};
                std::uint16_t distanceId = 0;
                if (auto found = m_distanceIds.find(pair); found != m_distanceIds.end())
                    distanceId = found->second;
                else if (auto reverse = m_distanceIds.find({pair.second, pair.first});
                         reverse != m_distanceIds.end())
                    distanceId = reverse->second;
                else
                {
                    // The size before insertion is the next free number, so ids run from 0 without
                    // gaps. This holds only as long as no entry is erased from the map.
                    distanceId = static_cast<std::uint16_t>(m_distanceIds.size());
                    m_distanceIds.emplace(pair, distanceId);
                }
                // The id has been assigned even if the channel is missing. The packet keeps the
                // direction of this telegram, so two packets with the same distanceId may have
                // from and to exchanged.
                if (Storage_Qdf::CQdfChannel* channel = F_channel(c_distance))
                {
                    auto packet = std::make_unique<Storage_Qdf_Haldor::CQdfHaldorDistancePacketV1>(
                        channel->F_getPacketDef());
                    packet->F_setValue<0>(span);
                    packet->F_set<"distanceId">(distanceId);
                    packet->F_set<"beaconIdFrom">(pair.first);
                    packet->F_set<"beaconIdTo">(pair.second);
                    packet->F_set<"range">(static_cast<double>(record.range));
                    packet->F_set<"rangeSd">(record.rangeSd);
                    packet->F_set<"status">(record.status);
                    P_writeBuffered(c_distance, std::move(packet));
                }
            }
            return true;
        });
}

// The frame is not read and no packet is written. The flag limits the warning to one per handler,
// however many such telegrams the log holds.
bool CQdfHaldorHandler::F_onHaldorSvPressureV01(const std::uint8_t*, bool& handled, std::uint32_t,
                                                std::uint32_t)
{
    handled = true;
    if (!m_warnedSvPressure1)
        P_report(E_warning, F_formatMessage(c_svPressure1));
    m_warnedSvPressure1 = true;
    return true;
}

// Has its own flag, so a log with both versions gives one warning for each.
bool CQdfHaldorHandler::F_onHaldorSvPressureV02(const std::uint8_t*, bool& handled, std::uint32_t,
                                                std::uint32_t)
{
    handled = true;
    if (!m_warnedSvPressure2)
        P_report(E_warning, F_formatMessage(c_svPressure2));
    m_warnedSvPressure2 = true;
    return true;
}

// Unlike the two older versions, this one yields sound velocity packets.
bool CQdfHaldorHandler::F_onHaldorSvPressureV03(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                                std::uint32_t high)
{
    return F_onDated<P::_S_haldorSvPressureV03>(
        frame, handled, F_position(low, high), true,
        [&](const P::_S_haldorSvPressureV03& record, const Tools_DateTime::CDateTimeSpan& span)
        {
            Storage_Qdf::CQdfChannel* channel = F_channel(c_soundVelocity);
            // A pair lacking depth or velocity is left out whole, since a 0 in its place would
            // look like a measurement. The telegram still counts as dated.
            if (channel != nullptr && !F_isAbsent(record.depth) && !F_isAbsent(record.soundVelocity))
            {
                Storage_Qdf_Common::CQdfSoundVelocityPacketV1 packet(channel->F_getPacketDef());
                packet.F_setValue<0>(span);
                packet.F_set<"depth">(record.depth);
                packet.F_set<"velocity">(record.soundVelocity);
                packet.F_set<"velocitySd">(record.soundVelocitySd);
                F_writePacket(*channel, packet);
            }
            return true;
        });
}

// Latitude and longitude are converted to degrees; the accuracy values are optional and become 0
// when absent.
bool CQdfHaldorHandler::F_onHaldorPositionV01(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                              std::uint32_t high)
{
    return F_onDated<P::_S_haldorPositionV01>(
        frame, handled, F_position(low, high), true,
        [&](const P::_S_haldorPositionV01& record, const Tools_DateTime::CDateTimeSpan& span)
        {
            P_writeOn<Storage_Qdf_Haldor::CQdfHaldorExternalPositionPacketV1>(
                c_externalPosition, span,
                [&](Storage_Qdf_Haldor::CQdfHaldorExternalPositionPacketV1& packet)
                {
                    packet.F_set<"beaconId">(static_cast<std::uint16_t>(record.beaconId));
                    packet.F_set<"latitude">(F_angleToDegrees(record.latitude));
                    packet.F_set<"longitude">(F_angleToDegrees(record.longitude));
                    packet.F_set<"northingSd">(F_zeroWhenAbsent(record.northingSd));
                    packet.F_set<"eastingSd">(F_zeroWhenAbsent(record.eastingSd));
                    packet.F_set<"northingEastingCv">(F_zeroWhenAbsent(record.northingEastingCv));
                });
            return true;
        });
}

// Only the standard deviation has a substitute for the absent pattern; the depth is copied as
// received.
bool CQdfHaldorHandler::F_onHaldorDepthV01(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                           std::uint32_t high)
{
    return F_onDated<P::_S_haldorDepthV01>(
        frame, handled, F_position(low, high), true,
        [&](const P::_S_haldorDepthV01& record, const Tools_DateTime::CDateTimeSpan& span)
        {
            P_writeOn<Storage_Qdf_Haldor::CQdfHaldorExternalDepthPacketV1>(
                c_externalDepth, span,
                [&](Storage_Qdf_Haldor::CQdfHaldorExternalDepthPacketV1& packet)
                {
                    packet.F_set<"beaconId">(static_cast<std::uint16_t>(record.beaconId));
                    packet.F_set<"depth">(record.depth);
                    packet.F_set<"depthSd">(F_zeroWhenAbsent(record.depthSd));
                });
            return true;
        });
}

// The horizontal components are copied as received, while the vertical speed and the three
// deviations become 0 when absent. The record's speedUp is stored as speedVertical without a
// change of sign.
bool CQdfHaldorHandler::F_onHaldorSpeedV01(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                           std::uint32_t high)
{
    return F_onDated<P::_S_haldorSpeedV01>(
        frame, handled, F_position(low, high), true,
        [&](const P::_S_haldorSpeedV01& record, const Tools_DateTime::CDateTimeSpan& span)
        {
            P_writeOn<Storage_Qdf_Haldor::CQdfHaldorExternalSpeedPacketV1>(
                c_externalSpeed, span,
                [&](Storage_Qdf_Haldor::CQdfHaldorExternalSpeedPacketV1& packet)
                {
                    packet.F_set<"beaconId">(static_cast<std::uint16_t>(record.beaconId));
                    packet.F_set<"speedNorth">(record.speedNorth);
                    packet.F_set<"speedEast">(record.speedEast);
                    packet.F_set<"speedVertical">(F_zeroWhenAbsent(record.speedUp));
                    packet.F_set<"speedNorthSd">(F_zeroWhenAbsent(record.speedNorthSd));
                    packet.F_set<"speedEastSd">(F_zeroWhenAbsent(record.speedEastSd));
                    packet.F_set<"speedVerticalSd">(F_zeroWhenAbsent(record.speedUpSd));
                });
            return true;
        });
}

// Queued and dated like the other measurements, although the packet carries nothing but the height
// and its time.
bool CQdfHaldorHandler::F_onHaldorTideV01(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                          std::uint32_t high)
{
    return F_onDated<P::_S_haldorTideV01>(
        frame, handled, F_position(low, high), true,
        [&](const P::_S_haldorTideV01& record, const Tools_DateTime::CDateTimeSpan& span)
        {
            P_writeOn<Storage_Qdf_Common::CQdfTidePacketV1>(c_tide, span,
                                                            [&](Storage_Qdf_Common::CQdfTidePacketV1& packet)
                                                            { packet.F_set<"height">(record.height); });
            return true;
        });
}

// Passes false for mayWait: the telegram has to act at its own place in the log, because it
// restarts the waiting for a configuration. Queued, it would take effect only after the
// configuration it precedes.
bool CQdfHaldorHandler::F_onHaldorTrackingV01(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                              std::uint32_t high)
{
    return F_onDated<P::_S_haldorTrackingV01>(
        frame, handled, F_position(low, high), false,
        [&](const P::_S_haldorTrackingV01& record, const Tools_DateTime::CDateTimeSpan&)
        {
            if (record.tracking == 1)
            {
                // Telegrams still waiting here belong to a beacon configuration that never
                // completed, so they are reported as ignored. They must go before the flags are
                // cleared, or they would be replayed under the next configuration.
                P_releasePendingTelegrams();
                // Keeps the number of beacons and clears their flags, so each one has to be
                // announced again before measurements are written. The records in m_beacons stay,
                // and an identical announcement therefore does not count as a changed setting.
                m_configuredBeacons.assign(m_configuredBeacons.size(), false);
                m_complete = false;
            }
            return true;
        });
}

// ---- Configuration telegrams.

void CQdfHaldorHandler::P_storeRecord(TRecord& slot, TRecord record)
{
    if (slot.empty())
    {
        slot = std::move(record);
        return;
    }
    if (slot == record)
        return;
    // Must run while slot still holds the old record; otherwise the configuration being closed
    // would contain the new setting. Clearing the start date afterwards lets the next dated
    // telegram mark the new one.
    P_writeConfiguration();
    slot = std::move(record);
    m_configurationStart = Tools_DateTime::CDateTime();
}

// Same principle as P_storeRecord for settings sent in count parts. An empty entry is a part not
// yet received. index must be below count, which the callers check beforehand.
void CQdfHaldorHandler::P_storeInTable(std::vector<TRecord>& table, std::size_t index, std::size_t count,
                                       TRecord record)
{
    if (table.empty())
    {
        table.assign(count, TRecord());
        table[index] = std::move(record);
        return;
    }
    // Filling a gap or repeating a part with the same bytes is no change. A different count skips
    // this block and is always treated as one.
    if (table.size() == count)
    {
        if (table[index].empty())
        {
            table[index] = std::move(record);
            return;
        }
        if (table[index] == record)
            return;
    }
    // The whole table is restarted, because the old parts belong to the old set. If part 1 of a
    // full table of three changes, the configuration is written and the table then holds empty,
    // new, empty until the others arrive.
    P_writeConfiguration();
    table.assign(count, TRecord());
    table[index] = std::move(record);
    m_configurationStart = Tools_DateTime::CDateTime();
}

bool CQdfHaldorHandler::F_onHaldorSvpLayerV01(const std::uint8_t* frame, bool& handled, std::uint32_t low,
                                              std::uint32_t high)
{
    handled = true;
    P::_S_usblSvpInterfaceV01 record;
    P::P_decode(frame, record);
    // The fields are signed and are tested before the casts: a negative index turned into
    // std::size_t would be huge. With count 3, indexes 0 to 2 pass.
    if (record.interfaceCount <= 0 || record.interfaceIndex < 0 ||
        record.interfaceIndex >= record.interfaceCount)
    {
        P_report(E_warning, F_formatMessage(c_svpInvalid, {F_offset(F_position(low, high))}));
        return true;
    }
    P_storeInTable(m_svpLayers, static_cast<std::size_t>(record.interfaceIndex),
                   static_cast<std::size_t>(record.interfaceCount), TRecord(frame, frame + record.c_size));
    return true;
}

bool CQdfHaldorHandler::F_onHaldorTidePredictionV01(const std::uint8_t* frame, bool& handled,
                                                    std::uint32_t low, std::uint32_t high)
{
    handled = true;
    P::_S_haldorTidePredictionV01 record;
    P::P_decode(frame, record);
    // Guards the table index in P_storeInTable; an invalid telegram is reported and leaves the
    // stored predictions as they were.
    if (record.count <= 0 || record.index < 0 || record.index >= record.count)
    {
        P_report(E_warning, F_formatMessage(c_tidePredictionInvalid, {F_offset(F_position(low, high))}));
        return true;
    }
    P_storeInTable(m_tidePredictions, static_cast<std::size_t>(record.index),
                   static_cast<std::size_t>(record.count), TRecord(frame, frame + record.c_size));
    return true;
}

// Common path of both beacon telegram versions; bytes must already have the V02 layout. Besides
// storing the record it tracks which beacons have been announced and so decides when waiting
// measurements may be written.
void CQdfHaldorHandler::P_storeBeaconConfiguration(TRecord bytes, std::uint64_t position)
{
    P::_S_haldorBeaconConfigurationV02 record;
    P::P_decode(bytes.data(), record);
    // A count of 0 must be refused here: otherwise the flag list could be empty, and std::all_of
    // is true for an empty range.
    if (record.beaconCount == 0 || record.beaconIndex >= record.beaconCount)
    {
        P_report(E_warning, F_formatMessage(c_beaconConfigurationInvalid, {F_offset(position)}));
        return;
    }
    // Comes after decoding because bytes is moved away. From here on only the decoded record is
    // used.
    P_storeInTable(m_beacons, record.beaconIndex, record.beaconCount, std::move(bytes));
    const std::size_t count = record.beaconCount;
    if (!m_complete)
    {
        // The first beacon telegram fixes the expected count. If a later one states another count,
        // the set begins anew, and the telegrams waiting for the old set are reported and dropped,
        // since m_complete is still false.
        if (m_configuredBeacons.empty())
            m_configuredBeacons.assign(count, false);
        else if (m_configuredBeacons.size() != count)
        {
            P_releasePendingTelegrams();
            m_configuredBeacons.assign(count, false);
        }
        m_configuredBeacons[record.beaconIndex] = true;
    }
    else if (m_configuredBeacons.size() != count)
    {
        P_releasePendingTelegrams();
        m_configuredBeacons.assign(count, false);
        m_complete = false;
        m_configuredBeacons[record.beaconIndex] = true;
    }
    if (!m_complete &&
        std::all_of(m_configuredBeacons.begin(), m_configuredBeacons.end(), [](bool set) { return set; }))
    {
        // Set before the release, because P_releasePendingTelegrams would otherwise discard the
        // queue. With three beacons announced in the order 0, 2, 1, the third telegram brings the
        // code here.
        m_complete = true;
        P_releasePendingTelegrams();
    }
}

bool CQdfHaldorHandler::F_onHaldorBeaconConfigurationV02(const std::uint8_t* frame, bool& handled,
                                                         std::uint32_t low, std::uint32_t high)
{
    handled = true;
    P_storeBeaconConfiguration(TRecord(frame, frame + P::_S_haldorBeaconConfigurationV02::c_size),
                               F_position(low, high));
    return true;
}

bool CQdfHaldorHandler::F_onHaldorBeaconConfigurationV01(const std::uint8_t* frame, bool& handled,
                                                         std::uint32_t low, std::uint32_t high)
{
    handled = true;
    // Bytes 4 to 25 are kept and byte 26 stays zero. The threshold then fills bytes 27 to 30.
    // After this step the record takes the same path as a V02 telegram.
    TRecord record = F_upgradedRecord(frame, 26, P::_S_haldorBeaconConfigurationV02::c_size, 60, 0x02);
    // autoSlam (byte 25) becomes the end method; the end threshold defaults to 10.
    P_putBigEndian32(record.data() + 27, std::bit_cast<std::uint32_t>(10.0f));
    P_storeBeaconConfiguration(std::move(record), F_position(low, high));
    return true;
}

bool CQdfHaldorHandler::F_onHaldorSystemConfigurationV02(const std::uint8_t* frame, bool& handled,
                                                         std::uint32_t, std::uint32_t)
{
    handled = true;
    // The frame is stored as received, header included, because the slot is compared and kept as
    // raw V02 bytes.
    P_storeRecord(m_system, TRecord(frame, frame + P::_S_haldorSystemConfigurationV02::c_size));
    return true;
}

bool CQdfHaldorHandler::F_onHaldorSystemConfigurationV01(const std::uint8_t* frame, bool& handled,
                                                         std::uint32_t, std::uint32_t)
{
    handled = true;
    // Bytes 4 to 16 come from the older frame. Both added fields are set to 1, since the zeros
    // left by F_upgradedRecord would otherwise stand as their values.
    TRecord record = F_upgradedRecord(frame, 17, P::_S_haldorSystemConfigurationV02::c_size, 61, 0x02);
    record[17] = 1; // directCycleUse
    record[18] = 1; // interrogationMode
    P_storeRecord(m_system, std::move(record));
    return true;
}

bool CQdfHaldorHandler::F_onHaldorInitialPositionV02(const std::uint8_t* frame, bool& handled, std::uint32_t,
                                                     std::uint32_t)
{
    handled = true;
    // Byte 4, the first after the header, selects the slot, so records with different values there
    // do not replace each other or count as a changed setting.
    P_storeRecord(m_initialPositions[frame[4]],
                  TRecord(frame, frame + P::_S_haldorInitialPositionV02::c_size));
    return true;
}

bool CQdfHaldorHandler::F_onHaldorInitialPositionV01(const std::uint8_t* frame, bool& handled, std::uint32_t,
                                                     std::uint32_t)
{
    handled = true;
    // Bytes 4 to 34 are copied and the rest of the V02 layout stays zero. Byte 4 has the same
    // place in both layouts, so both versions use the same slot for the same value.
    P_storeRecord(m_initialPositions[frame[4]],
                  F_upgradedRecord(frame, 35, P::_S_haldorInitialPositionV02::c_size, 62, 0x02));
    return true;
}

bool CQdfHaldorHandler::F_onHaldorInitialSpeedV01(const std::uint8_t* frame, bool& handled, std::uint32_t,
                                                  std::uint32_t)
{
    handled = true;
    // A single slot: a second, different record closes the current configuration.
    P_storeRecord(m_initialSpeed, TRecord(frame, frame + P::_S_haldorInitialSpeedV01::c_size));
    return true;
}

bool CQdfHaldorHandler::F_onHaldorInitialAccelerationV01(const std::uint8_t* frame, bool& handled,
                                                         std::uint32_t, std::uint32_t)
{
    handled = true;
    P_storeRecord(m_initialAcceleration, TRecord(frame, frame + P::_S_haldorInitialSpeedV01::c_size));
    return true;
}

// Accepts the telegram and stores nothing; setting handled tells the caller that it was dealt
// with.
bool CQdfHaldorHandler::F_onHaldorBeaconNetworkGeometryV01(const std::uint8_t*, bool& handled, std::uint32_t,
                                                           std::uint32_t)
{
    handled = true;
    return true;
}

bool CQdfHaldorHandler::F_onHaldorAcousticChannelConfV01(const std::uint8_t* frame, bool& handled,
                                                         std::uint32_t, std::uint32_t)
{
    handled = true;
    const std::uint8_t channelId = frame[4];
    // Only ids 0 and 1 have a slot. The test keeps the index within range, and a telegram with
    // another id is ignored without a message.
    if (channelId < 2)
        P_storeRecord(m_acousticChannels[channelId],
                      TRecord(frame, frame + P::_S_haldorAcousticChannelConfV01::c_size));
    return true;
}

// Generates one handler per version telegram; the argument is pasted after F_on to form the method
// name. All of them copy the same number of bytes into the one slot m_version, so a telegram of
// another version later in the log counts as a changed setting.
#define HALDOR_VERSION(name)                                                                                 \
    bool CQdfHaldorHandler::F_on##name(const std::uint8_t* frame, bool& handled, std::uint32_t,              \
                                       std::uint32_t)                                                        \
    {                                                                                                        \
        handled = true;                                                                                      \
        P_storeRecord(m_version, TRecord(frame, frame + P::_S_usblSystemIdentificationV01::c_size));         \
        return true;                                                                                         \
    }
HALDOR_VERSION(HaldorVersionV06)
HALDOR_VERSION(HaldorVersionV05)
HALDOR_VERSION(HaldorVersionV04)
HALDOR_VERSION(HaldorVersionV03)
HALDOR_VERSION(HaldorVersionV02)
HALDOR_VERSION(HaldorVersionV01)
#undef HALDOR_VERSION

bool CQdfHaldorHandler::F_onHaldorTideCompensationConfigurationV01(const std::uint8_t* frame, bool& handled,
                                                                   std::uint32_t, std::uint32_t)
{
    handled = true;
    // Copies seven bytes including the header; the frame must be at least that long.
    P_storeRecord(m_tideCompensation, TRecord(frame, frame + 7));
    return true;
}

bool CQdfHaldorHandler::F_onHaldorTidePredictionConfigurationV01(const std::uint8_t* frame, bool& handled,
                                                                 std::uint32_t, std::uint32_t)
{
    handled = true;
    // Ten bytes including the header, compared as a whole by P_storeRecord, so a difference in any
    // of them starts a new configuration.
    P_storeRecord(m_tidePredictionConfiguration, TRecord(frame, frame + 10));
    return true;
}

// ---- End of decoding.

void CQdfHaldorHandler::P_close()
{
    // Beacon packets after the last start of recurrence have had no later telegram to flush them,
    // so it is done here, before the file is closed.
    P_flushBeaconPackets();
    P_flushBufferedPackets();
    // Telegrams that never got their beacon configuration are lost: say how many.
    if (const std::uint64_t waiting = m_pending.size() + m_droppedPending; waiting != 0)
        P_report(E_warning, F_formatMessage(c_pendingIgnored, {static_cast<unsigned>(waiting)}));
    // Cleared after the report, so that a second call does not count the same telegrams again.
    m_pending.clear();
    m_droppedPending = 0;
    // Elsewhere a configuration is written only when a different setting replaces it, so the last
    // one has to be written here, and before it is saved.
    P_writeConfiguration();
    P_saveConfiguration();
    // Closed before the outputs take their names, so that a failure of its last bytes is told.
    P_closeOutput(m_channels, m_file);
}

} // namespace Application_PelkorDecode
