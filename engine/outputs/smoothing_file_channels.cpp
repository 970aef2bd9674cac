/*
 * Builds the smoothed result file in one pass and hands it back open with its header and first
 * packet written, or returns null at the first step that fails. One identifier counter runs
 * through the outputs, UTC, the sensors and ZUPT, while the filter's optional channels are made
 * without it. The channels found on the way are left in the caller's structure, and the UTC one is
 * used again at the end to write the first packet.
 */
#include "engine/outputs/smoothing_file_channels.h"

#include "platform/temporary_file.h"

#include "engine/outputs/result_files.h"
#include "engine/sensors/jyn_3d_pos_aiding_sensor.h"
#include "engine/sensors/jyn_3d_spd_aiding_sensor.h"
#include "engine/sensors/jyn_simple_aiding_sensor.h"
#include "engine/shell/pelkor_ins_messages.h"

namespace Application_PelkorIns
{

namespace
{

constexpr std::uint32_t c_zuptStatusFailed = 571;
constexpr std::uint32_t c_utcFailed = 572;
constexpr std::uint32_t c_openFailed = 573;
constexpr std::uint32_t c_sensorChannelFailed = 591;
constexpr std::uint32_t c_statusName = 207;
constexpr std::uint32_t c_statusDescription = 208;

using TCreate = bool (COutputChannelCreator::*)(Storage_Qdf::CQdfFile&, std::uint16_t, const std::string&,
                                                const std::string&, Storage_Qdf::CQdfChannel*&);

// Picks the creator's operation by the sensor's dynamic class, the first match winning. For a
// sensor of none of the three classes it answers null, and F_createSmoothingFile then makes no
// channel and uses up no identifier.
TCreate F_mergedStatusOperation(const CJynAidingSensor& sensor)
{
    if (dynamic_cast<const CJynSimpleAidingSensor*>(&sensor))
        return &COutputChannelCreator::F_createUserSensorStatusChannel;
    if (dynamic_cast<const CJyn3dPosAidingSensor*>(&sensor))
        return &COutputChannelCreator::F_createUserPositionStatusChannel;
    if (dynamic_cast<const CJyn3dSpdAidingSensor*>(&sensor))
        return &COutputChannelCreator::F_createUserSpeedStatusChannel;
    return nullptr;
}

} // namespace

std::unique_ptr<Storage_Qdf::CQdfFile>
F_createSmoothingFile(const std::string& path, const _S_resultFileIdentity& identity,
                      const std::vector<CJynOutputSmoothing*>& outputs,
                      const std::vector<CJynAidingSensor*>& sensors, bool zuptStatus,
                      COutputChannelCreator& creator,
                      Communication_Interface::IRizevarcessorNotification& notifier,
                      _S_smoothingFileChannels& channels, CVornaInterface* rdVorna)
{
    // Reports an error and gives nullptr, which converts to the empty unique_ptr, so a failing
    // step is a single return.
    const auto fail = [&notifier](std::uint32_t id, const TMessageInserts& inserts = {})
    {
        notifier.P_onMessage(E_error, F_formatMessage(id, inserts));
        return nullptr;
    };
    // A result written under its temporary is named, in messages and header, by its final name.
    const std::string name = Platform::CTemporaryFile::F_finalPathOf(path);
    auto file = std::make_unique<Storage_Qdf::CQdfFile>(identity.m_flushSeconds);
    if (!file->F_open(path, 1))
        return fail(c_openFailed, {name});
    Storage_Qdf::_S_qdfHeader header;
    P_fillResultHeader(header, identity.m_description, identity.m_version, name,
                       Tools_DateTime::CDateTime(Tools_DateTime::CDateTime::E_localNow));

    // The last identifier taken; the first channel gets 0.
    std::uint16_t last = 0xFFFF;
    // A failing output ends the creation with no message added here, unlike the steps that go
    // through fail.
    for (CJynOutputSmoothing* output : outputs)
        if (!output->F_createChannels(*file, last, creator))
            return nullptr;
    // A creator can succeed and still give no channel, so the pointer is tested too: the first
    // packet is written through it below. Without outputs, ++last wraps 0xFFFF to 0 and UTC takes
    // identifier 0.
    if (!creator.F_createUtcChannel(*file, ++last, "UTC", "UTC synchronization", channels.m_utc) ||
        !channels.m_utc)
        return fail(c_utcFailed);
    for (CJynAidingSensor* sensor : sensors)
    {
        const TCreate operation = F_mergedStatusOperation(*sensor);
        if (!operation)
            continue;
        std::string label;
        sensor->P_getLabel(label);
        // Inside the loop this name hides the file's name, so the failure message below carries
        // the channel's name.
        const std::string name = F_formatMessage(c_statusName, {label});
        const std::string& sensorName = sensor->F_getSensor().F_getLabel();
        const std::string description =
            F_formatMessage(c_statusDescription, {sensorName.empty() ? label : sensorName});
        Storage_Qdf::CQdfChannel* channel = nullptr;
        // The identifier advances even when the creator succeeds without a channel, so the numbers
        // in the file may have gaps: if 4 yields nothing, the next sensor still gets 5.
        if (!(creator.*operation)(*file, ++last, name, description, channel))
            return fail(c_sensorChannelFailed, {name});
        if (channel)
            channels.m_status[sensor] = channel;
    }
    if (zuptStatus && !creator.F_createUserZuptStatusChannel(*file, ++last, "ZUPT fake sensors status",
                                                             channels.m_zuptStatus))
        return fail(c_zuptStatusFailed);
    if (rdVorna && (!F_addVornaPacketDefs(*file, 1, *rdVorna, notifier) ||
                    !F_createVornaUserChannels(*file, 1, *rdVorna, creator, notifier, channels.m_vorna)))
        return nullptr;
    // The header is written after the last definition and channel are declared and before the
    // first packet.
    if (!file->F_writeHeader(header))
        return fail(c_openFailed, {name});
    if (!F_writeFirstUtcPacket(*channels.m_utc, identity.m_utcOrigin))
    {
        P_reportChannelWriteFailure(notifier, *channels.m_utc);
        return nullptr;
    }
    return file;
}

} // namespace Application_PelkorIns
