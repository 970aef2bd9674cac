/*
 * Turns the filter's state at a step of a pass into status packets and messages. The algorithm
 * status and the user ZUPT status go through F_changeOnly, which holds back repeated values by
 * means of memories that P_reset clears. For smoothing, F_openZuptBuffer and
 * F_saveZuptStatusForSmoothing store ZUPT records, which F_writeZuptMergeStatus reads back in
 * forward and backward pairs after F_prepareZuptMerge. SIGIL epochs gather in a collector through
 * F_collectSigilData until P_fillSigilData hands them to the GNSS engine and the file, and empties
 * it.
 */
#include "engine/outputs/pass_status_writer.h"

#include "business/project/qdf_data_source.h"
#include "engine/outputs/result_files.h"
#include "engine/readers/reader_atmospheric_pressure.h"
#include "engine/shell/pelkor_ins_messages.h"
#include "foundation/date_time_span_adaptor.h"
#include "qdf/qdf_byte_order.h"
#include "qdf/qdf_ins_packets.h"
#include "qdf/qdf_vorna_packets.h"

#include <cstring>
#include <string>

namespace Application_PelkorIns
{

namespace
{

using Business_Processing::CProcessingTime;
using Tools_DateTime::CDateTimeSpan;

// Message identifiers for F_formatMessage, down to c_geoidFailed.
constexpr std::uint32_t c_saturationsReport = 51;
constexpr std::uint32_t c_saturationsEnded = 52;
constexpr std::uint32_t c_algoStatusFailed = 586;
constexpr std::uint32_t c_smoothingWriteFailed = 547;
constexpr std::uint32_t c_smoothingReadFailed = 548;
constexpr std::uint32_t c_rdPacketFailed = 599;
constexpr std::uint32_t c_positionFailed = 605;
constexpr std::uint32_t c_altitudeFailed = 606;
constexpr std::uint32_t c_geoidFailed = 607;
constexpr double c_radiansPerDegree = 0.0174532925199433;
// A tick is 100 ns.
constexpr double c_ticksPerSecond = 1e7;
constexpr std::int32_t c_sigilStep = 100; // milliseconds between two SIGIL records

// Pairs a bit number of the first algorithm status word with the word shown for it in messages.
// The number is a shift count, not a mask.
struct _S_saturationName
{
    std::uint32_t bit;
    const char* name;
};
constexpr _S_saturationName c_saturationNames[] = {{8, "speed"},     {9, "rot speed"}, {10, "system"},
                                                   {20, "altitude"}, {21, "acc"},      {22, "gyro"}};

// The fields of the GNSS engine's record in the order of the SIGIL packets' values.
using Business_Processing_Gnss::_S_sigilData;
// Entry k names the field that takes values[k] of a SIGIL record: position at 0 to 2, velocity at
// 3 to 5, displacement at 6 to 8. F_collectSigilData fills the record in this order, so the two
// must change together.
constexpr double _S_sigilData::*c_sigilValues[9] = {
    &_S_sigilData::X,  &_S_sigilData::Y,      &_S_sigilData::Z,      &_S_sigilData::Vx,    &_S_sigilData::Vy,
    &_S_sigilData::Vz, &_S_sigilData::DeltaX, &_S_sigilData::DeltaY, &_S_sigilData::DeltaZ};
// Three groups of six, for position, velocity and displacement: the X, Y and Z sigmas, then the
// XY, XZ and YZ correlations. F_collectSigilData reorders the library's groups into this same
// sequence.
constexpr double _S_sigilData::*c_sigilDeviations[18] = {&_S_sigilData::Sigma_xx,
                                                         &_S_sigilData::Sigma_yy,
                                                         &_S_sigilData::Sigma_zz,
                                                         &_S_sigilData::Rho_xy,
                                                         &_S_sigilData::Rho_xz,
                                                         &_S_sigilData::Rho_yz,
                                                         &_S_sigilData::Sigma_VxVx,
                                                         &_S_sigilData::Sigma_VyVy,
                                                         &_S_sigilData::Sigma_VzVz,
                                                         &_S_sigilData::Rho_VxVy,
                                                         &_S_sigilData::Rho_VxVz,
                                                         &_S_sigilData::Rho_VyVz,
                                                         &_S_sigilData::Sigma_DeltaXDeltaX,
                                                         &_S_sigilData::Sigma_DeltaYDeltaY,
                                                         &_S_sigilData::Sigma_DeltaZDeltaZ,
                                                         &_S_sigilData::Rho_DeltaXDeltaY,
                                                         &_S_sigilData::Rho_DeltaXDeltaZ,
                                                         &_S_sigilData::Rho_DeltaYDeltaZ};

CProcessingTime F_timeOfTicks(std::int64_t ticks)
{
    return CProcessingTime(CDateTimeSpan(ticks));
}

// The library takes its times as seconds: 25,000,000 ticks give 2.5.
double F_seconds(const CProcessingTime& time)
{
    return static_cast<double>(time.F_getElapsedTime().F_getTicks()) / c_ticksPerSecond;
}

std::string F_formatTime(const CProcessingTime& time)
{
    const Business_UserInterface_Text::CDateTimeSpanAdaptor adaptor;
    std::string text;
    adaptor.F_format(time.F_getElapsedTime(), text, adaptor.F_getDecimals());
    return text;
}

// The ZUPT record: six little-endian 32-bit statuses and the time in ticks.
void P_packZupt(std::uint8_t* record, const VORNA_AllZuptStatus& status, std::int64_t ticks)
{
    // The position in this array is the index that F_zuptStatusAt takes; 5 is the starter.
    // F_writeZuptMergeStatus relies on the numbering for its merge order and for the bits of its
    // status.
    const std::int32_t values[6] = {status.speed,    status.transverse,    status.rotation,
                                    status.position, status.relativeSpeed, status.starter};
    for (std::size_t i = 0; i < 6; ++i)
        Storage_Qdf::P_putLe32(record + 4 * i, static_cast<std::uint32_t>(values[i]));
    // The ticks follow the six words, at byte 6 * 4 = 24, and end the record at byte 32.
    // F_zuptTicks reads them from the same place.
    Storage_Qdf::P_putLe64(record + 24, static_cast<std::uint64_t>(ticks));
}

std::int32_t F_zuptStatusAt(const std::uint8_t* record, std::size_t index)
{
    return static_cast<std::int32_t>(Storage_Qdf::F_getLe32(record + 4 * index));
}

std::int64_t F_zuptTicks(const std::uint8_t* record)
{
    return static_cast<std::int64_t>(Storage_Qdf::F_getLe64(record + 24));
}

// Tells whether a sensor event comes from the GNSS engine, either by the kind of its data source
// or by the file and channel it is read from. An event without a source does not.
bool F_isGnssEngineEvent(const _S_sensorEvent& event, const Business_Processing::CQdfDataFile* gnssEngineFile)
{
    const Business_Processing::CQdfDataSource* source = event.m_dataSource;
    if (!source)
        return false;
    if (source->F_isGnssEngineDataSource())
        return true;
    // File and channel label must both match, so another channel of the engine's file is not taken
    // for its solution.
    return gnssEngineFile && source->F_getDataFile() == gnssEngineFile &&
           source->F_getChannelLabel() == Business_Processing::CQdfDataSource::s_gnssEngineChannel;
}

} // namespace

CPassStatusWriter::CPassStatusWriter(TNotification& notifier, CVornaInterface& vorna)
    : m_notifier(notifier), m_vorna(vorna)
{
}

// With the memories forgotten, the next status counts as the first and is written or reported
// whatever its value. The ZUPT buffer and a pair held from it are left as they are.
void CPassStatusWriter::P_reset()
{
    m_algoStatus = {};
    m_saturations = {};
    m_zuptStatus = {};
    m_zuptMerge = {};
}

// Words the library's status into the message and answers false, so a caller can report and leave
// in one return.
bool CPassStatusWriter::F_fail(std::uint32_t id, VORNA_Status status)
{
    m_notifier.P_onMessage(E_error, F_formatMessage(id, {F_getVornaStatusText(status)}));
    return false;
}

bool CPassStatusWriter::F_writePacket(Storage_Qdf::CQdfChannel& channel,
                                      const Storage_Qdf::CQdfFixedSizePacket& packet)
{
    if (channel.F_writePacket(packet))
        return true;
    P_reportChannelWriteFailure(m_notifier, channel);
    return false;
}

// Decides whether a status is to be written, and gives the words and date to write. Take steps at
// 10, 20 and 30 s with statuses B, A, A. Forwards, the change is seen at 20 s and gives A dated 20
// s. Backwards, it is seen at 10 s, where the remembered status A and its time 20 s are given, so
// both directions describe the same change.
bool CPassStatusWriter::F_changeOnly(_S_statusMemory& memory, const std::array<std::uint32_t, 2>& current,
                                     const TTime& time, bool force, std::int32_t pass,
                                     std::array<std::uint32_t, 2>& written, TTime& date)
{
    // With nothing to compare to, or when forced, the current status is written at the current
    // time in both directions.
    if (!memory.time.F_isUsable() || force)
    {
        written = current;
        date = time;
    }
    else if (current != memory.words)
    {
        // Backwards, the status that changed held from the previous step on back in time: it is
        // the one to date there.
        written = pass == s_forward ? current : memory.words;
        date = pass == s_forward ? time : memory.time;
    }
    else
    {
        // The time moves on although nothing is written: a backward change must be dated at the
        // step just before it, not at the last packet.
        memory.time = time;
        return false;
    }
    memory.words = current;
    memory.time = time;
    return true;
}

// Lists the saturations set in the word in the order of the table: 0x500 has bits 8 and 10 and
// gives "speed,system". Other bits are ignored, and an empty text means no saturation.
std::string CPassStatusWriter::F_saturationNames(std::uint32_t word)
{
    std::string list;
    for (const _S_saturationName& saturation : c_saturationNames)
        if (word & (1u << saturation.bit))
            list += (list.empty() ? "" : ",") + std::string(saturation.name);
    return list;
}

void CPassStatusWriter::P_reportSaturations(std::uint32_t previous, std::uint32_t current, const TTime& time,
                                            TNotification& notifier)
{
    // The exclusive or leaves the bits that changed, and the mask drops those that are no
    // saturation, so other status changes say nothing.
    if (((previous ^ current) & s_saturationMask) == 0)
        return;
    // The message lists what is saturated now, not what changed: from speed and system to system
    // alone it still warns, with "system"; when the last one goes, the end is reported.
    const std::string list = F_saturationNames(current);
    if (list.empty())
        notifier.P_onMessage(E_info, F_formatMessage(c_saturationsEnded, {F_formatTime(time)}));
    else
        notifier.P_onMessage(E_warning, F_formatMessage(c_saturationsReport, {F_formatTime(time), list}));
}

void CPassStatusWriter::P_reportReset(std::uint32_t previous, std::uint32_t current, const TTime& time)
{
    // Reports the rise of the bit alone: a reset that stays set over several steps is said once.
    if ((current & s_resetBit) == 0 || (previous & s_resetBit) != 0)
        return;
    std::int32_t cause = VORNA_RESET_NONE;
    // A failed call must not leave a stale cause behind. The range test below takes the causes
    // from VORNA_RESET_HEADING to VORNA_RESET_POSITION as contiguous, so a cause numbered between
    // them would be silent too.
    if (m_vorna.VORNA_GetResetCause(&cause) != VORNA_STATUS_OK)
        cause = VORNA_RESET_NONE;
    // The routine re-basings, which may come at every Kalman cycle, are said once a pass with their
    // count (CMeasurementTally::P_rebased).
    if (cause >= VORNA_RESET_HEADING && cause <= VORNA_RESET_POSITION)
        return;
    const char* text =
        cause == VORNA_RESET_ALIGNMENT_PHASE ? "end of an alignment phase" : "cause not given by the filter";
    // The filter re-bases its open-loop strapdown solution as a matter of course: information.
    m_notifier.P_onMessage(E_info, F_formatMessage(MessageId::navigationReset, {F_formatTime(time), text}));
}

void CPassStatusWriter::P_reportHeadingUndecided(std::uint32_t previous, std::uint32_t current,
                                                 const TTime& time)
{
    // Warns when the bit appears, and again after it has been cleared and comes back.
    if ((current & s_headingUndecidedBit) == 0 || (previous & s_headingUndecidedBit) != 0)
        return;
    m_notifier.P_onMessage(E_warning,
                           F_formatMessage(MessageId::headingHypothesesUndecided, {F_formatTime(time)}));
}

// Gives the messages for files with the user packet, whose status word is built from other values
// than the raw words tested here. The raw words are therefore read separately and remembered in
// m_saturations, apart from m_algoStatus.
void CPassStatusWriter::P_reportUserSaturations(const TTime& time, bool force, std::int32_t pass)
{
    std::int32_t first = 0;
    std::int32_t second = 0;
    const bool read = m_vorna.VORNA_GetVornaAlgoStatus(&first, &second) == VORNA_STATUS_OK;
    const auto word = static_cast<std::uint32_t>(read ? first : 0);
    if (!m_saturations.time.F_isUsable())
    {
        // Without a first good reading the memory stays unset, so the next call is still treated
        // as the first.
        if (!read)
            return;
        // Nothing is remembered yet, so the comparison is with 0 and a state already present at
        // the start of the pass is reported.
        P_reportSaturations(0, word, time, m_notifier);
        P_reportReset(0, word, time);
        P_reportHeadingUndecided(0, static_cast<std::uint32_t>(second), time);
    }
    else
    {
        // Same dating as in F_changeOnly: backwards, a change belongs to the previous step, unless
        // the write is forced.
        const TTime& at = pass == s_forward || force ? time : m_saturations.time;
        if (word != m_saturations.words[0])
        {
            P_reportSaturations(m_saturations.words[0], word, at, m_notifier);
            P_reportReset(m_saturations.words[0], word, at);
        }
        if (read)
            P_reportHeadingUndecided(m_saturations.words[1], static_cast<std::uint32_t>(second), at);
    }
    // After a failed reading the remembered words stay, while the time below still moves on.
    if (read)
        m_saturations.words = {word, static_cast<std::uint32_t>(second)};
    m_saturations.time = time;
}

// The channel's packet definition chooses between the raw words and the condensed user word. True
// also covers an unchanged status for which nothing was written; false means that a library call
// or the write failed and was reported.
bool CPassStatusWriter::F_writeAlgoStatus(const TTime& time, Storage_Qdf::CQdfChannel& channel, bool force,
                                          std::int32_t pass)
{
    using Storage_Qdf_Vorna::CQdfVornaRDAlgoStatusPacketV1;
    using Storage_Qdf_Vorna::CQdfVornaUserAlgoStatusPacketV1;
    std::array<std::uint32_t, 2> written{};
    TTime date;
    switch (channel.F_getPacketDefId())
    {
    case CQdfVornaRDAlgoStatusPacketV1::kPacketDefId:
    {
        std::int32_t first = 0;
        std::int32_t second = 0;
        if (const VORNA_Status status = m_vorna.VORNA_GetVornaAlgoStatus(&first, &second);
            status != VORNA_STATUS_OK)
            return F_fail(c_algoStatusFailed, status);
        const std::array<std::uint32_t, 2> current{static_cast<std::uint32_t>(first),
                                                   static_cast<std::uint32_t>(second)};
        // The previous words are taken before F_changeOnly overwrites the memory with the current
        // ones. Without a usable memory they count as 0.
        const std::uint32_t previous = m_algoStatus.time.F_isUsable() ? m_algoStatus.words[0] : 0;
        const std::uint32_t previousSecond = m_algoStatus.time.F_isUsable() ? m_algoStatus.words[1] : 0;
        const bool unchangedBefore = m_algoStatus.time.F_isUsable() && !force;
        if (!F_changeOnly(m_algoStatus, current, time, force, pass, written, date))
            return true;
        if (current[0] != previous)
        {
            // Messages compare the current words with the previous ones, but carry the date that
            // the packet gets.
            P_reportSaturations(previous, current[0], unchangedBefore ? date : time, m_notifier);
            P_reportReset(previous, current[0], unchangedBefore ? date : time);
        }
        P_reportHeadingUndecided(previousSecond, current[1], unchangedBefore ? date : time);
        CQdfVornaRDAlgoStatusPacketV1 packet(channel.F_getPacketDef());
        packet.F_setDate(date.F_getElapsedTime());
        // The words come from F_changeOnly, not from the reading: backwards they are those of the
        // previous step.
        packet.F_set<"algo1">(written[0]);
        packet.F_set<"algo2">(written[1]);
        return F_writePacket(channel, packet);
    }
    case CQdfVornaUserAlgoStatusPacketV1::kPacketDefId:
    {
        // The library's record has five words; the status word is made of the first three.
        std::int32_t values[5] = {};
        if (const VORNA_Status status = m_vorna.VORNA_GetVornaUserAlgoStatus(values);
            status != VORNA_STATUS_OK)
            return F_fail(c_algoStatusFailed, status);
        // Bits 0 and 1 are set when the first two values equal 1, and the third starts at bit 4:
        // values 1, 0, 3 give 1 + 48 = 0x31.
        const std::uint32_t word = (values[0] == 1 ? 1u : 0u) | (values[1] == 1 ? 2u : 0u) |
                                   (static_cast<std::uint32_t>(values[2]) << 4);
        // Comes before the change test, which returns early when the user word is the same: a raw
        // saturation bit can change without it.
        P_reportUserSaturations(time, force, pass);
        // The second word is fixed at 0, so the user word alone decides whether there is a change.
        if (!F_changeOnly(m_algoStatus, {word, 0}, time, force, pass, written, date))
            return true;
        CQdfVornaUserAlgoStatusPacketV1 packet(channel.F_getPacketDef());
        packet.F_setDate(date.F_getElapsedTime());
        packet.F_set<"status">(written[0]);
        return F_writePacket(channel, packet);
    }
    // A channel with another packet is accepted and nothing is written to it.
    default:
        return true;
    }
}

bool CPassStatusWriter::F_writeSensorStatuses(const TTime& time, const TChannelMap& channels)
{
    // Entries with a null sensor or channel are passed over. The first sensor that fails ends the
    // loop, and those after it in the map are not written at this step.
    for (const auto& [sensor, channel] : channels)
        if (sensor && channel && sensor->F_hasStatusOutput() && !sensor->F_writeStatus(*channel, time))
            return false;
    return true;
}

bool CPassStatusWriter::F_saveSensorStatusesForSmoothing(const TTime& time,
                                                         const std::vector<CJynAidingSensor*>& sensors)
{
    for (CJynAidingSensor* sensor : sensors)
    {
        // The pressure adapters give no status of their own to merge.
        if (dynamic_cast<Application_Readers_Ins::CReaderAtmosphericPressure*>(&sensor->F_getReader()))
            continue;
        // The first failure stops the loop, so the sensors after it have no status buffered for
        // this step.
        if (!sensor->F_bufferUserStatus(time))
            return false;
    }
    return true;
}

bool CPassStatusWriter::F_openZuptBuffer(std::int32_t runMode)
{
    // The new buffer replaces the old one after it has opened, so a failed open leaves the
    // previous buffer in place.
    auto buffer = std::make_unique<CJynBufferedInput>();
    if (!buffer->F_open(runMode))
        return false;
    m_zuptBuffer = std::move(buffer);
    // A held pair was read from the buffer just replaced and must not be merged with the new one.
    m_zuptPairHeld = false;
    return true;
}

bool CPassStatusWriter::F_saveZuptStatusForSmoothing(const TTime& time)
{
    // Needs a successful F_openZuptBuffer first; without a buffer the answer is false, with no
    // message.
    if (!m_zuptBuffer)
        return false;
    VORNA_AllZuptStatus status{};
    if (const VORNA_Status result = m_vorna.VORNA_GetAllZuptStatus(&status); result != VORNA_STATUS_OK)
        return F_fail(MessageId::sensorStatusFailed, result);
    // The time is stored with the statuses because F_writeZuptMergeStatus matches records to
    // smoothing steps by it.
    std::array<std::uint8_t, s_zuptRecordSize> record{};
    P_packZupt(record.data(), status, time.F_getElapsedTime().F_getTicks());
    if (m_zuptBuffer->F_write(record.data(), record.size()))
        return true;
    // Names the file of the direction being written, 0 being forward.
    const std::string& path = m_zuptBuffer->F_getDirection() == 0 ? m_zuptBuffer->F_getForwardPath()
                                                                  : m_zuptBuffer->F_getBackwardPath();
    m_notifier.P_onMessage(E_error, F_formatMessage(c_smoothingWriteFailed, {path}));
    return false;
}

bool CPassStatusWriter::F_writeZuptStatus(const TTime& time, Storage_Qdf::CQdfChannel& channel, bool force,
                                          std::int32_t pass)
{
    using Storage_Qdf_Vorna::CQdfVornaRDZuptStatusPacketV1;
    using Storage_Qdf_Vorna::CQdfVornaUserZuptStatusPacketV1;
    if (channel.F_getPacketDefId() == CQdfVornaRDZuptStatusPacketV1::kPacketDefId)
    {
        // The order of the codes is that of the packet fields set below: statuses[0] goes to
        // spZupt, statuses[4] to rsZupt. This branch writes a packet at every successful call,
        // without the change test.
        static constexpr VORNA_SensorCode codes[] = {F_sensorCode("zupt"), F_sensorCode("trzu"),
                                                     F_sensorCode("rozu"), F_sensorCode("pozu"),
                                                     F_sensorCode("rszu")};
        std::int32_t statuses[5] = {};
        for (std::size_t i = 0; i < 5; ++i)
            if (const VORNA_Status result = m_vorna.VORNA_GetSensorStatus(codes[i], &statuses[i]);
                result != VORNA_STATUS_OK)
                return F_fail(MessageId::sensorStatusFailed, result);
        std::int32_t starter = 0;
        if (const VORNA_Status result = m_vorna.VORNA_GetZuptStarterStatus(&starter);
            result != VORNA_STATUS_OK)
            return F_fail(MessageId::sensorStatusFailed, result);
        CQdfVornaRDZuptStatusPacketV1 packet(channel.F_getPacketDef());
        packet.F_setDate(time.F_getElapsedTime());
        packet.F_set<"spZupt">(static_cast<std::uint8_t>(statuses[0]));
        packet.F_set<"trZupt">(static_cast<std::uint8_t>(statuses[1]));
        packet.F_set<"roZupt">(static_cast<std::uint8_t>(statuses[2]));
        packet.F_set<"poZupt">(static_cast<std::uint8_t>(statuses[3]));
        packet.F_set<"rsZupt">(static_cast<std::uint8_t>(statuses[4]));
        packet.F_set<"starter">(static_cast<std::uint8_t>(starter == 1 ? 1 : 0));
        return F_writePacket(channel, packet);
    }
    // Unlike F_writeAlgoStatus, an unexpected packet definition is a failure here.
    if (channel.F_getPacketDefId() != CQdfVornaUserZuptStatusPacketV1::kPacketDefId)
        return false;
    VORNA_AllZuptStatus status{};
    if (const VORNA_Status result = m_vorna.VORNA_GetAllZuptStatus(&status); result != VORNA_STATUS_OK)
        return F_fail(MessageId::sensorStatusFailed, result);
    // One bit for a status equal to 1, other values counting as 0: speed and position at 1 give 1
    // + 8 = 9.
    const std::uint32_t byte = (status.speed == 1 ? 1u : 0u) | (status.transverse == 1 ? 2u : 0u) |
                               (status.rotation == 1 ? 4u : 0u) | (status.position == 1 ? 8u : 0u) |
                               (status.relativeSpeed == 1 ? 16u : 0u);
    std::array<std::uint32_t, 2> written{};
    TTime date;
    // The starter travels as the second word, so a change of the starter alone also writes a
    // packet.
    if (!F_changeOnly(m_zuptStatus, {byte, status.starter == 1 ? 1u : 0u}, time, force, pass, written, date))
        return true;
    CQdfVornaUserZuptStatusPacketV1 packet(channel.F_getPacketDef());
    packet.F_setDate(date.F_getElapsedTime());
    packet.F_set<"status">(static_cast<std::uint8_t>(written[0]));
    packet.F_set<"starter">(static_cast<std::uint8_t>(written[1]));
    return F_writePacket(channel, packet);
}

// To be called between the last saved record and the first merge. It forgets a held pair, so that
// merging starts with what the buffer delivers next.
bool CPassStatusWriter::F_prepareZuptMerge()
{
    if (!m_zuptBuffer)
        return false;
    m_zuptPairHeld = false;
    if (m_zuptBuffer->F_prepareRead())
        return true;
    m_notifier.P_onMessage(E_error,
                           F_formatMessage(c_smoothingReadFailed, {m_zuptBuffer->F_getForwardPath()}));
    return false;
}

bool CPassStatusWriter::F_writeZuptMergeStatus(const TTime& time, Storage_Qdf::CQdfChannel& channel,
                                               bool force)
{
    using Storage_Qdf_Vorna::CQdfVornaUserZuptMergeStatusPacketV1;
    if (channel.F_getPacketDefId() != CQdfVornaUserZuptMergeStatusPacketV1::kPacketDefId || !m_zuptBuffer)
        return false;
    // A pair is read ahead and kept over calls until a step has its time. With pairs at 10.0 and
    // 10.2 s, the step at 10.0 uses the first, the one at 10.1 reads the second and holds it, and
    // the one at 10.2 uses it.
    if (!m_zuptPairHeld)
    {
        // Running out of records answers false without a message, unlike a failed read.
        if (m_zuptBuffer->F_getRemaining() <= 0)
            return false;
        if (!m_zuptBuffer->F_read(m_zuptForward.data(), m_zuptBackward.data(), s_zuptRecordSize))
        {
            m_notifier.P_onMessage(
                E_error, F_formatMessage(c_smoothingReadFailed, {m_zuptBuffer->F_getForwardPath()}));
            return false;
        }
        m_zuptPairHeld = true;
    }
    // The times must be equal to the tick, and the forward record's time stands for both. Steps
    // have to come in the order of the records, since a pair is not passed over.
    if (F_timeOfTicks(F_zuptTicks(m_zuptForward.data())) != time)
        return true;
    // Released before the merge, so a pair the library cannot merge is not tried again.
    m_zuptPairHeld = false;

    // The starter (index 5) first, then speed, transverse, rotation, position and relative speed.
    static constexpr std::size_t order[] = {5, 0, 1, 2, 3, 4};
    std::int32_t merged[6] = {};
    bool allMerged = true;
    std::uint32_t byte = 0;
    for (const std::size_t index : order)
    {
        std::int32_t value = 0;
        // After the first failure the `&&` stops further library calls for this pair.
        allMerged = allMerged && m_vorna.VORNA_FwdBwdMergeZuptStatus(
                                     F_zuptStatusAt(m_zuptForward.data(), index),
                                     F_zuptStatusAt(m_zuptBackward.data(), index), &value) == VORNA_STATUS_OK;
        merged[index] = allMerged ? value : 0;
        // Two bits per status from index 0 to 3: speed 1 and rotation 2 give 1 + (2 << 4) = 33.
        // Relative speed, index 4, is merged but not part of this value; the starter has its own
        // field.
        if (allMerged && index < 4)
            byte |= static_cast<std::uint32_t>(value) << (2 * index);
    }
    // One failed merge drops the record for this step, and the caller goes on.
    if (!allMerged)
        return true;
    const std::array<std::uint32_t, 2> current{byte & 0xFFu, merged[5] == 1 ? 1u : 0u};
    // The memory's time serves here just to show that a packet was written before. A change is
    // dated at the current step, without the backward rule of F_changeOnly.
    if (m_zuptMerge.time.F_isUsable() && !force && current == m_zuptMerge.words)
        return true;
    m_zuptMerge.words = current;
    m_zuptMerge.time = time;
    CQdfVornaUserZuptMergeStatusPacketV1 packet(channel.F_getPacketDef());
    packet.F_setDate(time.F_getElapsedTime());
    packet.F_set<"status">(static_cast<std::uint16_t>(current[0]));
    packet.F_set<"starter">(static_cast<std::uint8_t>(current[1]));
    return F_writePacket(channel, packet);
}

bool CPassStatusWriter::F_writeProcessedGnssPvt(const TTime& time, Storage_Qdf::CQdfChannel& channel,
                                                const std::vector<_S_sensorEvent>& events,
                                                const Business_Processing::CQdfDataFile* gnssEngineFile,
                                                VORNA_SensorCode positionCode, VORNA_SensorCode altitudeCode)
{
    // The packet is the fix the filter holds, the last of the step's: dated at its epoch, which a fix
    // read after its time (the forward pass's first) is well before the step.
    const _S_sensorEvent* fed = nullptr;
    // The loop runs to the end on purpose: with several engine fixes in one step, the last one is
    // kept, and it supplies the date.
    for (const _S_sensorEvent& event : events)
        if (F_isGnssEngineEvent(event, gnssEngineFile))
            fed = &event;
    if (!fed)
        return true;
    VORNA_PositionRecord position{};
    // A failed reading here or below is reported and gives no packet, but the answer stays true,
    // so a missing fix does not stop the pass.
    if (m_vorna.VORNA_GetSensorPosition(positionCode, &position) != VORNA_STATUS_OK)
    {
        m_notifier.P_onMessage(E_error, F_formatMessage(c_positionFailed));
        return true;
    }
    VORNA_AltitudeRecord altitude{};
    if (m_vorna.VORNA_GetSensorAltitude(altitudeCode, &altitude) != VORNA_STATUS_OK)
    {
        m_notifier.P_onMessage(E_error, F_formatMessage(c_altitudeFailed));
        return true;
    }
    // Read before the packet is made because the altitude depends on it: an ellipsoidal height of
    // 120 m and a geoid height of 45 m give altitude 75 and geoidalSep 45.
    double geoidHeight = 0.0;
    if (m_vorna.VORNA_GetGeoidHeight(&geoidHeight) != VORNA_STATUS_OK)
    {
        m_notifier.P_onMessage(E_error, F_formatMessage(c_geoidFailed));
        return true;
    }
    Storage_Qdf_Ins::CQdfGpsPacketV3 packet(channel.F_getPacketDef());
    // A fix without a usable time of its own is dated at the step.
    packet.F_setDate((fed->m_time.F_isUsable() ? fed->m_time : time).F_getElapsedTime());
    packet.F_set<"latency">(static_cast<float>(altitude.time));
    packet.F_set<"rejection">(std::uint8_t{0});
    packet.F_set<"gpsMode">(static_cast<std::uint8_t>(position.quality));
    packet.F_set<"latitude">(position.latitude / c_radiansPerDegree);
    packet.F_set<"longitude">(position.longitude / c_radiansPerDegree);
    // The filter holds the fix's height above the ellipsoid; the packet gives it above the geoid.
    packet.F_set<"altitude">(static_cast<float>(altitude.altitude - geoidHeight));
    packet.F_set<"northingSd">(static_cast<float>(position.sdNorth));
    packet.F_set<"eastingSd">(static_cast<float>(position.sdEast));
    packet.F_set<"altitudeSd">(static_cast<float>(altitude.sd));
    packet.F_set<"northingEastingCv">(static_cast<float>(position.covariance));
    packet.F_set<"geoidalSep">(static_cast<float>(geoidHeight));
    // The result is not passed on: F_writePacket has reported a failure, and the pass continues.
    F_writePacket(channel, packet);
    return true;
}

// Fills the caller's packet in place: eight bytes of date, then the filter's block for this
// channel identifier. The layout is that of the definitions made by F_addVornaPacketDefs, whose
// first field is the date.
bool CPassStatusWriter::F_writeVornaPacket(Storage_Qdf::CQdfChannel& channel,
                                           Storage_Qdf::CQdfFixedSizePacket& packet, const TTime& time)
{
    constexpr std::uint32_t dateSize = 8;
    const std::uint32_t size = packet.F_getSize();
    std::uint8_t* data = packet.F_getData();
    // Guards the subtraction below: with a size under 8 the unsigned difference would wrap to a
    // huge length. A 48-byte packet leaves the filter 40 bytes.
    bool written = size >= dateSize && data;
    if (written)
    {
        Storage_Qdf::P_putLe64(data, static_cast<std::uint64_t>(time.F_getElapsedTime().F_getTicks()));
        written = m_vorna.VORNA_GetPacket(channel.F_getId(), data + dateSize,
                                          static_cast<std::int32_t>(size - dateSize)) == 1 &&
                  channel.F_writePacket(packet);
    }
    // A packet too small, a refusal by the filter and a failed write end in the same message,
    // which names the channel.
    if (!written)
        m_notifier.P_onMessage(E_error, F_formatMessage(c_rdPacketFailed, {channel.F_getName()}));
    return written;
}

bool CPassStatusWriter::F_collectSigilData(const TTime& current, const TTime& sigilEpoch,
                                           const TTime& covarianceEpoch, bool& covarianceReady,
                                           CSigilDataCollector& collector, VORNA_SensorCode positionCode,
                                           VORNA_PrepareSigilData& prepared)
{
    // The three readings feed the library call below and must all succeed; otherwise the collector
    // is left untouched. `prepared` also goes back to the caller.
    double rawNavStates[15] = {};
    double preparedUserData[34] = {};
    if (m_vorna.VORNA_GetRawNavStates(rawNavStates) != VORNA_STATUS_OK ||
        m_vorna.VORNA_GetPrepareUserData(preparedUserData) != VORNA_STATUS_OK ||
        m_vorna.VORNA_GetPrepareSigilData(&prepared) != VORNA_STATUS_OK)
        return false;
    VORNA_SigilOutput position{};
    VORNA_SigilCovOutput covariance{};
    // Both flags go in as 1 and are tested again after the call, so an output counts as valid
    // unless the library changes its flag.
    position.valid = 1;
    covariance.valid = 1;
    if (m_vorna.VORNA_GetAllSigilOutput(positionCode, rawNavStates, preparedUserData, &prepared,
                                        F_seconds(current), F_seconds(sigilEpoch), F_seconds(covarianceEpoch),
                                        &position, &covariance) != VORNA_STATUS_OK)
        return false;

    // A position record needs an allocated collector. The covariance further down is handled apart
    // and may be stored when no position is.
    if (position.valid == 1 && collector.F_isAllocated())
    {
        _S_sigilRecord record;
        record.status = static_cast<std::uint16_t>(position.status);
        record.time = sigilEpoch.F_getElapsedTime().F_getTicks();
        for (std::size_t i = 0; i < 3; ++i)
        {
            record.values[i] = position.position[i];
            record.values[3 + i] = position.velocity[i];
            record.values[6 + i] = position.displacement[i];
        }
        record.values[9] = position.reserved;
        // Epochs are appended until the window is full. With a capacity of 0 the index stays 0,
        // and the test in the other branch keeps it from reaching back before the first record.
        if (collector.m_currentIndex < collector.F_getCapacity())
            collector.F_getRecords()[collector.m_currentIndex++] = record;
        else if (record.time != 0 && collector.m_currentIndex > 0)
        {
            // A full window keeps its length: the newest epoch replaces the last one, whose
            // displacement it carries on.
            _S_sigilRecord& last = collector.F_getRecords()[collector.m_currentIndex - 1];
            last.time = record.time;
            // The merged record keeps the status bits that both epochs have: 3 and 1 give 1.
            last.status &= record.status;
            for (std::size_t i = 0; i < 6; ++i)
                last.values[i] = record.values[i];
            // Positions and velocities are replaced, but displacements add up: 0.5 in the last
            // record and 0.2 in the new one give 0.7, so no part of the path is lost when epochs
            // are merged.
            for (std::size_t i = 6; i < 9; ++i)
                last.values[i] += record.values[i];
            last.values[9] = record.values[9];
        }
    }
    if (covariance.valid == 1)
    {
        // The collector has a single covariance, and a newer one overwrites it. covarianceReady is
        // set here but not cleared, which is left to the caller.
        _S_sigilCovRecord& record = collector.F_getCovariance();
        record.status = static_cast<std::uint16_t>(covariance.status);
        record.time = covarianceEpoch.F_getElapsedTime().F_getTicks();
        // The library gives each group as Z, X, Y deviations then the XZ, YZ, XY correlations; the
        // record holds them in the packet's order: X, Y, Z, then XY, XZ, YZ.
        static constexpr std::size_t fromLibrary[6] = {1, 2, 0, 5, 3, 4};
        // For group 1 and i = 3, the XY correlation, values[9] is taken from groups[6 + 5 = 11].
        for (std::size_t group = 0; group < 3; ++group)
            for (std::size_t i = 0; i < 6; ++i)
                record.values[6 * group + i] = covariance.groups[6 * group + fromLibrary[i]];
        record.auxiliary = covariance.reserved;
        covarianceReady = true;
    }
    return true;
}

// Hands the collected window to the engine's buffer and to the channels, then empties it. Buffer
// and channels are optional: a null one is skipped and the others are still served.
void CPassStatusWriter::P_fillSigilData(Business_Processing_Gnss::_S_sigilData* buffer,
                                        std::uint32_t capacity, Storage_Qdf::CQdfChannel* sigilChannel,
                                        Storage_Qdf::CQdfChannel* covarianceChannel,
                                        CSigilDataCollector& collector, bool releaseEngine)
{
    using Business_Processing_Gnss::IGnssEngine;
    // Without allocated records the count is 0: the engine is told so, and neither channel gets a
    // packet.
    const std::uint32_t count = collector.F_isAllocated() ? collector.m_currentIndex : 0;
    const _S_sigilCovRecord& covariance = collector.F_getCovariance();
    IGnssEngine::P_setSigilDataCount(static_cast<std::int32_t>(count));
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const _S_sigilRecord& record = collector.F_getRecords()[i];
        // Records beyond the capacity are not copied to the buffer but still go to the SIGIL
        // channel.
        if (buffer && i < capacity)
        {
            Business_Processing_Gnss::_S_sigilData& data = buffer[i];
            data = {};
            // The time is copied as raw bytes in the machine's own order, unlike the packets
            // below, which are put together little-endian.
            std::memcpy(data.engineWords, &record.time, sizeof record.time);
            data.step = c_sigilStep;
            for (std::size_t k = 0; k < 9; ++k)
                data.*c_sigilValues[k] = record.values[k];
            data.positionStatus = record.status;
            data.positionTimeOffset = record.values[9];
            // The single covariance belongs to the newest record; earlier entries keep the values
            // given by the reset above.
            if (i + 1 == count)
            {
                for (std::size_t k = 0; k < 18; ++k)
                    data.*c_sigilDeviations[k] = covariance.values[k];
                data.covarianceStatus = covariance.status;
                data.covarianceTimeOffset = covariance.auxiliary;
            }
        }
        if (sigilChannel)
        {
            Storage_Qdf_Vorna::CQdfVornaSigilOutputPacketV1 packet(sigilChannel->F_getPacketDef());
            std::uint8_t* data = packet.F_getData();
            // The offsets below are fixed: time at 0, status at 8, nine doubles from 10 to 82.
            // They are used when the packet has exactly its payload size; values[9] goes to the
            // engine but not into this packet.
            if (data && packet.F_getSize() == packet.F_getPayloadSize())
            {
                Storage_Qdf::P_putLe64(data, static_cast<std::uint64_t>(record.time));
                Storage_Qdf::P_putLe16(data + 8, record.status);
                for (std::size_t k = 0; k < 9; ++k)
                    Storage_Qdf::P_putLeDouble(data + 10 + 8 * k, record.values[k]);
            }
            // A failed write is reported by F_writePacket and does not stop the remaining records.
            F_writePacket(*sigilChannel, packet);
        }
    }
    if (covarianceChannel && count > 0)
    {
        Storage_Qdf_Vorna::CQdfVornaSigilCovOutputPacketV1 packet(covarianceChannel->F_getPacketDef());
        std::uint8_t* data = packet.F_getData();
        if (data && packet.F_getSize() == packet.F_getPayloadSize())
        {
            // The covariance packet carries the time of the last SIGIL record, which pairs the two
            // in the file, not the covariance's own time. Its eighteen doubles run from byte 10 to
            // 154.
            Storage_Qdf::P_putLe64(data,
                                   static_cast<std::uint64_t>(collector.F_getRecords()[count - 1].time));
            Storage_Qdf::P_putLe16(data + 8, covariance.status);
            for (std::size_t k = 0; k < 18; ++k)
                Storage_Qdf::P_putLeDouble(data + 10 + 8 * k, covariance.values[k]);
        }
        F_writePacket(*covarianceChannel, packet);
    }
    // Starts a new window: the next epoch is stored at index 0. The covariance stays until a newer
    // one replaces it.
    collector.m_currentIndex = 0;
    // Comes last, when the buffer and the count are in place: computation is enabled again and the
    // availability signal is withdrawn.
    if (releaseEngine)
    {
        IGnssEngine::P_enablePVTcomputation(true);
        IGnssEngine::P_signalComputedSigilDataAvailability(false);
    }
}

} // namespace Application_PelkorIns
