#include "qdf/qdf_utc_origin.h"

#include "qdf/qdf_channel.h"
#include "qdf/qdf_common_packets.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Storage_Qdf_Common
{

namespace
{

using Tools_DateTime::CDateTime;
using Tools_DateTime::CDateTimeSpan;

// Restores the file's position on every way out.
class CPositionKeeper
{
  public:
    explicit CPositionKeeper(Storage_Qdf::CQdfFile& file) : m_file(file), m_position(file.F_getPosition()) {}
    ~CPositionKeeper() { m_file.F_setPosition(m_position); }
    CPositionKeeper(const CPositionKeeper&) = delete;
    CPositionKeeper& operator=(const CPositionKeeper&) = delete;

  private:
    Storage_Qdf::CQdfFile& m_file;
    std::uint64_t m_position;
};

enum class E_utcPacket
{
    unreadable, // not of the class's size
    origin,     // an origin, or none for a writer without a clock
    damaged,    // a time field out of its range
};

// The origin one UTC packet of that class gives.
template <class TPacket>
E_utcPacket F_decodeUtcOrigin(const Storage_Qdf::CQdfPacketDef& packetDef,
                              const std::vector<std::uint8_t>& payload, CDateTime& origin,
                              std::int64_t& ticks)
{
    TPacket packet(packetDef);
    if (payload.size() != TPacket::F_getPayloadSize() || packet.F_getSize() != payload.size())
        return E_utcPacket::unreadable;
    std::copy(payload.begin(), payload.end(), packet.F_getData());
    CDateTimeSpan date;
    _S_qdfUtcTime time;
    if (!packet.F_getUtcTime(date, time))
        return E_utcPacket::unreadable;
    ticks = date.F_getTicks();
    // A writer without a clock writes 65535, 255 and -1.0: no calendar date, so no origin.
    if (time.hour > 23 || time.minute > 59 || !std::isfinite(time.second))
    {
        origin = CDateTime();
        return E_utcPacket::origin;
    }
    // A second beyond the leap second's, a month or a day beyond any calendar's (a zero date is a
    // writer without a calendar, as above).
    if (time.second < 0.0F || time.second >= 61.0F || time.month > 12 || time.day > 31)
        return E_utcPacket::damaged;
    CDateTime utc;
    utc.P_setDateAndSeconds(time.year, time.month, time.day,
                            time.hour * 3600.0 + time.minute * 60.0 + static_cast<double>(time.second));
    // The date field is an unsigned tick count; one beyond the signed range has no origin.
    origin = utc.F_isValid() && date.F_getTicks() >= 0 ? utc - date : CDateTime();
    return E_utcPacket::origin;
}

} // namespace

bool F_searchUtcOrigin(Storage_Qdf::CQdfFile& file, std::uint32_t maxPacketCount,
                       const std::function<bool()>& stopRequested, CDateTime& origin,
                       _S_damagedUtcPackets* damaged)
{
    origin = CDateTime();
    CPositionKeeper keeper(file);
    const Storage_Qdf::CQdfChannel* utcChannel = nullptr;
    for (const Storage_Qdf::CQdfChannel* channel : file.F_getChannels())
    {
        if (channel->F_getPacketDefId() == CQdfUtcPacketV3::kPacketDefId)
        {
            utcChannel = channel;
            break;
        }
    }
    if (utcChannel == nullptr)
        return true;
    const Storage_Qdf::CQdfPacketDef& packetDef = utcChannel->F_getPacketDef();
    const std::uint32_t version = packetDef.F_getVersion();

    // Packet by packet from the start of the data, each frame checked, payloads skipped by their
    // sizes. Damaged bytes are passed to the next sound packet: the channel readings say what they
    // lose there.
    std::uint64_t position = file.F_getDataStartPosition();
    for (std::uint32_t count = 0; count < maxPacketCount; ++count)
    {
        if (stopRequested && stopRequested())
            return false;
        Storage_Qdf::_S_qdfPacketHead head;
        if (!file.F_readValidPacketAt(position, head))
        {
            // The end of the data, a packet cut by it, or damage.
            if (!file.F_setPosition(position + 1) || !file.F_readNextPacket(head))
                return true;
            position = file.F_getPosition();
        }
        if (head.channelId != utcChannel->F_getId())
        {
            position += head.size;
            continue;
        }
        if (version < CQdfUtcPacketV1::kVersion || version > CQdfUtcPacketV3::kVersion)
            return true;
        std::vector<std::uint8_t> payload(head.F_getPayloadSize());
        if (!file.F_setPosition(position + Storage_Qdf::_S_qdfPacketHead::kSize) ||
            !file.F_read(payload.data(), payload.size()))
            return false;
        std::int64_t ticks = 0;
        E_utcPacket read = E_utcPacket::unreadable;
        switch (version)
        {
        case CQdfUtcPacketV1::kVersion:
            read = F_decodeUtcOrigin<CQdfUtcPacketV1>(packetDef, payload, origin, ticks);
            break;
        case CQdfUtcPacketV2::kVersion:
            read = F_decodeUtcOrigin<CQdfUtcPacketV2>(packetDef, payload, origin, ticks);
            break;
        default:
            read = F_decodeUtcOrigin<CQdfUtcPacketV3>(packetDef, payload, origin, ticks);
            break;
        }
        if (read != E_utcPacket::damaged)
            return read == E_utcPacket::origin;
        if (damaged)
        {
            if (damaged->count++ == 0)
                damaged->first = ticks;
            damaged->last = ticks;
        }
        position += head.size;
    }
    return true;
}

} // namespace Storage_Qdf_Common
