/*
 * Opens a forward or backward result file and lays out its channels. F_createPassFile opens the
 * file, has F_createPassFileChannels fill it, then writes the header and the first UTC packet, and
 * gives up at the first step that fails. A running 16-bit counter numbers the channels, so the
 * order of the creation calls is the numbering of the file. The filter's user channels stay
 * outside that counter: they keep the identifiers the filter gives them, and their packet
 * definitions go in before the first channel.
 */
#include "engine/outputs/pass_file_channels.h"

#include "platform/temporary_file.h"

#include "engine/outputs/result_files.h"
#include "engine/sensors/jyn_3d_pos_aiding_sensor.h"
#include "engine/sensors/jyn_3d_spd_aiding_sensor.h"
#include "engine/sensors/jyn_dmi.h"
#include "engine/sensors/jyn_dvl.h"
#include "engine/sensors/jyn_simple_aiding_sensor.h"
#include "engine/shell/pelkor_ins_messages.h"
#include "vorna/sensor_codes.h"

#include <cstring>
#include <set>
#include <string>

namespace Application_PelkorIns
{

namespace
{

// Message identifiers for F_formatMessage. Failures of status and calibration channels share
// c_sensorChannelFailed and are told apart by the channel name inserted in it.
constexpr std::uint32_t c_algoStatusFailed = 570;
constexpr std::uint32_t c_zuptStatusFailed = 571;
constexpr std::uint32_t c_utcFailed = 572;
constexpr std::uint32_t c_sensorChannelFailed = 591;
constexpr std::uint32_t c_openFailed = 573;
constexpr std::uint32_t c_gnssPvtFailed = 604;
constexpr std::uint32_t c_sigilFailed = 611;
constexpr std::uint32_t c_statusName = 207;
constexpr std::uint32_t c_statusDescription = 208;
constexpr std::uint32_t c_calibrationName = 226;
constexpr std::uint32_t c_rdDefinitionFailed = 598;

using TCreate = bool (COutputChannelCreator::*)(Storage_Qdf::CQdfFile&, std::uint16_t, const std::string&,
                                                const std::string&, Storage_Qdf::CQdfChannel*&);

std::string F_describeSensor(const CJynAidingSensor& sensor, const std::string& label)
{
    const std::string& name = sensor.F_getSensor().F_getLabel();
    return F_formatMessage(c_statusDescription, {name.empty() ? label : name});
}

// Picks the creator's method from the dynamic type of the sensor; the first match wins. Null
// stands for a kind without a status channel, which the caller tests before it takes an
// identifier.
TCreate F_statusOperation(const CJynAidingSensor& sensor)
{
    if (dynamic_cast<const CJynSimpleAidingSensor*>(&sensor))
        return &COutputChannelCreator::F_createSensorStatusChannel;
    if (dynamic_cast<const CJyn3dPosAidingSensor*>(&sensor))
        return &COutputChannelCreator::F_createPositionStatusChannel;
    if (dynamic_cast<const CJyn3dSpdAidingSensor*>(&sensor))
        return &COutputChannelCreator::F_createSpeedStatusChannel;
    return nullptr;
}

// Type and code must both match: a CJynDmi whose code is not kOdo1 falls through to the next test,
// and a CJynDvl whose code is not kDv1x ends with null.
TCreate F_calibrationOperation(const CJynAidingSensor& sensor)
{
    if (const auto* dmi = dynamic_cast<const CJynDmi*>(&sensor);
        dmi && dmi->F_getSensorCode() == vorna_codes::kOdo1)
        return &COutputChannelCreator::F_createOdometerCalibrationChannel;
    if (const auto* dvl = dynamic_cast<const CJynDvl*>(&sensor);
        dvl && dvl->F_getXCode() == vorna_codes::kDv1x)
        return &COutputChannelCreator::F_createDvlCalibrationChannel;
    return nullptr;
}

// A text field of the filter's records, which need not end with a zero.
template <std::size_t N> std::string F_text(const char (&field)[N])
{
    // strnlen stops at N, so a field filled to its last byte is read whole and no further: a
    // char[4] holding ABCD gives four characters, one holding AB and two zeros gives two.
    return std::string(field, strnlen(field, N));
}

// The user channels of the pass set, in the filter's order.
std::vector<VORNA_ChannelDef> F_userChannels(CVornaInterface& vorna, std::int32_t mergePass)
{
    // Entries the filter does not answer with 1 are left out without a message. Definitions and
    // channels are both made from this list, so they rest on the same selection.
    std::vector<VORNA_ChannelDef> found;
    const std::int32_t count = vorna.VORNA_GetUserChannelCount();
    for (std::int32_t i = 0; i < count; ++i)
    {
        VORNA_ChannelDef definition{};
        if (vorna.VORNA_GetChannelDef(static_cast<std::uint32_t>(i), &definition) == 1 &&
            definition.mergePass == mergePass)
            found.push_back(definition);
    }
    return found;
}

bool F_addVornaPacketDef(Storage_Qdf::CQdfFile& file, std::int32_t packetId, CVornaInterface& vorna)
{
    VORNA_PacketDef packet{};
    // The file's packet identifiers have 16 bits. The range is tested before the casts, since
    // 0x10000 would otherwise turn into packet 0 and a negative version into a huge one.
    if (vorna.VORNA_GetPacketDef(packetId, &packet) != 1 || packet.packetId < 0 || packet.packetId > 0xFFFF ||
        packet.version < 0)
        return false;
    Storage_Qdf::CQdfPacketDef* definition = file.F_addPacketDef(static_cast<std::uint16_t>(packet.packetId),
                                                                 static_cast<std::uint32_t>(packet.version));
    // The date has to be the first field: CPassStatusWriter::F_writeVornaPacket puts eight bytes
    // of ticks at the start of the packet and lets the filter fill the rest.
    if (!definition || !definition->F_addField("date", "Date of validity, count of 100ns ticks", 1,
                                               Storage_Qdf::CQdfFieldDef::typeDate, 0))
        return false;
    for (std::int32_t i = 0; i < packet.fieldCount; ++i)
    {
        VORNA_FieldDef field{};
        // The fields keep the filter's index order, because VORNA_GetPacket later fills them as
        // one block behind the date.
        if (vorna.VORNA_GetFieldDef(packetId, static_cast<std::uint32_t>(i), &field) != 1 ||
            !definition->F_addField(F_text(field.name), F_text(field.description), field.count,
                                    static_cast<std::uint8_t>(field.type),
                                    static_cast<std::uint8_t>(field.nature)))
            return false;
    }
    return true;
}

} // namespace

bool F_addVornaPacketDefs(Storage_Qdf::CQdfFile& file, std::int32_t mergePass, CVornaInterface& vorna,
                          Communication_Interface::IRizevarcessorNotification& notifier)
{
    // Several channels may use one packet, and the set keeps it once and sorted: channels on
    // packets 7, 3 and 7 give the definitions 3, then 7.
    std::set<std::int32_t> packetIds;
    for (const VORNA_ChannelDef& channel : F_userChannels(vorna, mergePass))
        packetIds.insert(channel.packetId);
    for (const std::int32_t packetId : packetIds)
        if (!F_addVornaPacketDef(file, packetId, vorna))
        {
            notifier.P_onMessage(E_error, F_formatMessage(c_rdDefinitionFailed));
            return false;
        }
    return true;
}

// Expects F_addVornaPacketDefs to have run on the file for the same pass set, because a channel
// names its packet by identifier alone.
bool F_createVornaUserChannels(Storage_Qdf::CQdfFile& file, std::int32_t mergePass, CVornaInterface& vorna,
                               COutputChannelCreator& creator,
                               Communication_Interface::IRizevarcessorNotification& notifier,
                               _S_vornaChannels& channels)
{
    for (const VORNA_ChannelDef& user : F_userChannels(vorna, mergePass))
    {
        Storage_Qdf::CQdfChannel* channel = nullptr;
        if (!creator.F_createUserChannel(file, static_cast<std::uint16_t>(user.channelId), F_text(user.name),
                                         F_text(user.description), static_cast<std::uint16_t>(user.packetId),
                                         channel))
        {
            notifier.P_onMessage(E_error, F_formatMessage(c_rdDefinitionFailed));
            return false;
        }
        // Success without a channel means that this creator makes none; without this test the
        // packet below would be built from a null pointer.
        if (!channel)
            continue;
        _S_vornaChannel entry{channel,
                              std::make_shared<Storage_Qdf::CQdfFixedSizePacket>(channel->F_getPacketDef())};
        (user.everyImuSample == 1 ? channels.m_everySample : channels.m_perCycle).push_back(std::move(entry));
    }
    return true;
}

bool F_createPassFileChannels(Storage_Qdf::CQdfFile& file, const std::vector<CJynOutputFwBw*>& outputs,
                              const std::vector<CJynAidingSensor*>& sensors,
                              const _S_passFileOptions& options, COutputChannelCreator& creator,
                              Communication_Interface::IRizevarcessorNotification& notifier,
                              _S_passFileChannels& channels)
{
    // The last identifier taken; the first channel gets 0.
    std::uint16_t last = 0xFFFF;
    const auto fail = [&notifier](std::uint32_t id, const TMessageInserts& inserts = {})
    {
        notifier.P_onMessage(E_error, F_formatMessage(id, inserts));
        return false;
    };

    // m_vorna is dereferenced under this option alone, here and at the end, and must then not be
    // null.
    if (options.m_rdData && !F_addVornaPacketDefs(file, 0, *options.m_vorna, notifier))
        return false;

    for (CJynOutputFwBw* output : outputs)
        if (!output->F_createChannels(file, last, options.m_pass, options.m_processingMode, creator))
            return false;

    // The counter is raised before the call, and 0xFFFF plus one wraps to 0 in 16 bits: without
    // outputs, the algorithm status gets identifier 0.
    if (!creator.F_createAlgoStatusChannel(file, ++last, "Algorithm status", channels.m_algoStatus))
        return fail(c_algoStatusFailed);

    for (CJynAidingSensor* sensor : sensors)
    {
        const TCreate operation = F_statusOperation(*sensor);
        // Tested before ++last, so a skipped sensor leaves no gap: if the algorithm status has 4
        // and the second of three sensors has no status output, the first gets 5 and the third 6.
        if (!sensor->F_hasStatusOutput() || !operation)
            continue;
        std::string label;
        sensor->P_getLabel(label);
        const std::string name = F_formatMessage(c_statusName, {label});
        Storage_Qdf::CQdfChannel* channel = nullptr;
        if (!(creator.*operation)(file, ++last, name, F_describeSensor(*sensor, label), channel))
            return fail(c_sensorChannelFailed, {name});
        if (channel)
            channels.m_status[sensor] = channel;
    }

    // A second run over the sensors, so that the calibration identifiers follow the last status
    // identifier instead of alternating with them. The identifier is spent before the creator
    // decides, and stays spent when `channel` remains null.
    if (options.m_calibrationPeriods)
        for (CJynAidingSensor* sensor : sensors)
        {
            const TCreate operation = F_calibrationOperation(*sensor);
            if (!operation)
                continue;
            std::string label;
            sensor->P_getLabel(label);
            const std::string name = F_formatMessage(c_calibrationName, {label});
            Storage_Qdf::CQdfChannel* channel = nullptr;
            if (!(creator.*operation)(file, ++last, name, F_describeSensor(*sensor, label), channel))
                return fail(c_sensorChannelFailed, {name});
            if (channel)
                channels.m_calibration[sensor] = channel;
        }

    // The option is tested first, so ++last is not evaluated when it is off and the next channel
    // takes that identifier. The numbers of the later channels thus depend on the options.
    if (options.m_zuptStatus &&
        !creator.F_createZuptStatusChannel(file, ++last, "ZUPT fake sensors status", channels.m_zuptStatus))
        return fail(c_zuptStatusFailed);
    if (options.m_gnssProcessing &&
        !creator.F_createGnssPvtChannel(file, ++last, "GNSS_PVT", "Post processed GNSS PVT",
                                        channels.m_gnssPvt))
        return fail(c_gnssPvtFailed);
    if (options.m_sigil &&
        (!creator.F_createSigilChannel(file, ++last, "SIGIL", "SIGIL computed at 10 Hz", channels.m_sigil) ||
         !creator.F_createSigilCovChannel(file, ++last, "SIGIL_COV", "SIGIL crossvariances",
                                          channels.m_sigilCov)))
        return fail(c_sigilFailed);
    if (!creator.F_createFogAccErrorChannel(file, ++last, channels.m_errors))
        return fail(c_sigilFailed);
    // A null channel counts as a failure here, since F_createPassFile dereferences m_utc to write
    // the first packet.
    if (!creator.F_createUtcChannel(file, ++last, "UTC", "UTC synchronization", channels.m_utc) ||
        !channels.m_utc)
        return fail(c_utcFailed);
    return !options.m_rdData ||
           F_createVornaUserChannels(file, 0, *options.m_vorna, creator, notifier, channels.m_vorna);
}

// An early return destroys the CQdfFile, so after a null result the pointers already put in
// `channels` must not be used.
std::unique_ptr<Storage_Qdf::CQdfFile>
F_createPassFile(const std::string& path, const _S_resultFileIdentity& identity,
                 const std::vector<CJynOutputFwBw*>& outputs, const std::vector<CJynAidingSensor*>& sensors,
                 const _S_passFileOptions& options, COutputChannelCreator& creator,
                 Communication_Interface::IRizevarcessorNotification& notifier, _S_passFileChannels& channels)
{
    // A result written under its temporary is named, in messages and header, by its final name.
    const std::string name = Platform::CTemporaryFile::F_finalPathOf(path);
    auto file = std::make_unique<Storage_Qdf::CQdfFile>(identity.m_flushSeconds);
    if (!file->F_open(path, 1))
    {
        notifier.P_onMessage(E_error, F_formatMessage(c_openFailed, {name}));
        return nullptr;
    }
    Storage_Qdf::_S_qdfHeader header;
    P_fillResultHeader(header, identity.m_description, identity.m_version, name,
                       Tools_DateTime::CDateTime(Tools_DateTime::CDateTime::E_localNow));
    if (!F_createPassFileChannels(*file, outputs, sensors, options, creator, notifier, channels) ||
        !file->F_writeHeader(header))
        return nullptr;
    if (!F_writeFirstUtcPacket(*channels.m_utc, identity.m_utcOrigin))
    {
        P_reportChannelWriteFailure(notifier, *channels.m_utc);
        return nullptr;
    }
    return file;
}

} // namespace Application_PelkorIns
