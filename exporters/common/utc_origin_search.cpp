#include "exporters/common/utc_origin_search.h"

#include "exporters/common/exporter_channel_reader.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_common_packets.h"

#include <cstring>

namespace Application_Exporters
{

using Storage_Qdf::_S_qdfPacketHead;

CUtcOriginSearch::E_result CUtcOriginSearch::F_search(Storage_Qdf::CQdfFile& file,
                                                      std::int64_t maxPacketCount,
                                                      const std::function<bool()>& stopRequested)
{
    m_origin = Tools_DateTime::CDateTime();
    m_version = 0;
    const Storage_Qdf::CQdfChannel* utcChannel = nullptr;
    for (const Storage_Qdf::CQdfChannel* channel : file.F_getChannels())
        if (channel->F_getPacketDefId() == Storage_Qdf_Common::CQdfUtcPacketV3::kPacketDefId)
        {
            utcChannel = channel;
            break;
        }
    if (!utcChannel)
        return E_result::none;

    const std::uint64_t start = file.F_getPosition();
    E_result result = E_result::none;
    std::uint64_t position = start;
    for (std::int64_t count = 0; count < maxPacketCount; ++count)
    {
        if (stopRequested && stopRequested())
        {
            result = E_result::stopped;
            break;
        }
        _S_qdfPacketHead head;
        const E_frameResult frame = F_readFrameAt(file, position, head);
        // A packet cut off by the end of the file ends the data like the end itself.
        if (frame == E_frameResult::endOfFile || frame == E_frameResult::cutShort)
            break;
        // Damaged bytes are passed to the next sound packet; the channel's reading says what it
        // loses there.
        if (frame == E_frameResult::badFrame)
        {
            if (!file.F_setPosition(position + 1) || !file.F_readNextPacket(head))
                break;
            position = file.F_getPosition();
        }
        if (head.channelId == utcChannel->F_getId())
        {
            result = F_readUtcPacket(file, position, utcChannel->F_getPacketDef());
            break;
        }
        position += head.size;
    }
    file.F_setPosition(start);
    return result;
}

CUtcOriginSearch::E_result CUtcOriginSearch::F_readUtcPacket(Storage_Qdf::CQdfFile& file,
                                                             std::uint64_t position,
                                                             const Storage_Qdf::CQdfPacketDef& packetDef)
{
    m_version = packetDef.F_getVersion();
    if (m_version != Storage_Qdf_Common::CQdfUtcPacketV3::kVersion)
        return E_result::unsupportedVersion;
    _S_qdfPacketHead head;
    if (!file.F_readValidPacketAt(position, head))
        return E_result::badPacketHead;
    Storage_Qdf_Common::CQdfUtcPacketV3 packet(packetDef);
    if (!Storage_Qdf_Common::CQdfUtcPacketV3::F_checkDefinition(&packetDef) ||
        head.F_getPayloadSize() != packet.F_getSize() ||
        !file.F_setPosition(position + _S_qdfPacketHead::kSize) ||
        !file.F_read(packet.F_getData(), packet.F_getSize()))
        return E_result::badUtcPacket;

    Tools_DateTime::CDateTimeSpan date;
    std::uint16_t year = 0;
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    float second = 0;
    if (!packet.F_getDate(date) || !packet.F_getUtcYear(year) || !packet.F_getUtcMonth(month) ||
        !packet.F_getUtcDay(day) || !packet.F_getUtcHour(hour) || !packet.F_getUtcMinute(minute) ||
        !packet.F_getUtcSecond(second))
        return E_result::badUtcPacket;
    // A writer without a clock writes 65535, 255 and -1.0: no calendar date, so no origin.
    if (hour > 23 || minute > 59 || !(second >= 0.0F && second < 61.0F))
        return E_result::none;
    Tools_DateTime::CDateTime origin;
    origin.P_setDateAndSeconds(year, month, day, hour * 3600.0 + minute * 60.0 + static_cast<double>(second));
    origin -= date;
    if (!origin.F_isValid())
        return E_result::none;
    m_origin = origin;
    return E_result::found;
}

bool F_findUtcOrigin(Storage_Qdf::CQdfFile& file, const Tools_DateTime::CDateTime& given,
                     const Application::CXmlConfigReadOnlyValue& maxPacketCount,
                     const std::function<bool()>& stopRequested, const _S_utcOriginReport& report,
                     Tools_DateTime::CDateTime& origin, E_exportResult& result)
{
    constexpr int c_info = 0;
    constexpr int c_error = 2;
    origin = given;
    if (origin.F_isValid())
        return true;
    const std::int32_t limit = maxPacketCount.F_getInt();
    CUtcOriginSearch search;
    switch (search.F_search(file, limit, stopRequested))
    {
    case CUtcOriginSearch::E_result::found:
        origin = search.F_getOrigin();
        return true;
    case CUtcOriginSearch::E_result::unsupportedVersion:
        report.m_send(c_info, report.m_versionUnsupported, {search.F_getVersion()});
        break;
    case CUtcOriginSearch::E_result::none:
        break;
    case CUtcOriginSearch::E_result::stopped:
        result = E_exportResult::stopped;
        return false;
    case CUtcOriginSearch::E_result::badPacketHead:
    case CUtcOriginSearch::E_result::badUtcPacket:
        report.m_send(c_error, report.m_packetCheckFailed, {});
        result = E_exportResult::failed;
        return false;
    }
    report.m_send(c_info, report.m_notFound, {limit});
    return true;
}

} // namespace Application_Exporters
