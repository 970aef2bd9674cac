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

// The origin one UTC packet of that class gives; false when the payload is not of the class's size.
template <class TPacket>
bool F_decodeUtcOrigin(const Storage_Qdf::CQdfPacketDef& packetDef, const std::vector<std::uint8_t>& payload,
                       CDateTime& origin)
{
    TPacket packet(packetDef);
    if (payload.size() != TPacket::F_getPayloadSize() || packet.F_getSize() != payload.size())
        return false;
    std::copy(payload.begin(), payload.end(), packet.F_getData());
    CDateTimeSpan date;
    _S_qdfUtcTime time;
    if (!packet.F_getUtcTime(date, time))
        return false;
    // A writer without a clock writes 65535, 255 and -1.0: no calendar date, so no origin.
    if (time.hour > 23 || time.minute > 59 || !std::isfinite(time.second))
    {
        origin = CDateTime();
        return true;
    }
    CDateTime utc;
    utc.P_setDateAndSeconds(time.year, time.month, time.day,
                            time.hour * 3600.0 + time.minute * 60.0 + static_cast<double>(time.second));
    // The date field is an unsigned tick count; one beyond the signed range has no origin.
    origin = utc.F_isValid() && date.F_getTicks() >= 0 ? utc - date : CDateTime();
    return true;
}

} // namespace

bool F_searchUtcOrigin(Storage_Qdf::CQdfFile& file, std::uint32_t maxPacketCount,
                       const std::function<bool()>& stopRequested, CDateTime& origin)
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

    // Packet by packet from the start of the data, each frame checked, payloads skipped by their
    // sizes. Damaged bytes are passed to the next sound packet: the channel readings say what they
    // lose there.
    std::uint64_t position = file.F_getDataStartPosition();
    bool found = false;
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
        if (head.channelId == utcChannel->F_getId())
        {
            found = true;
            break;
        }
        position += head.size;
    }
    if (!found)
        return true;

    const Storage_Qdf::CQdfPacketDef& packetDef = utcChannel->F_getPacketDef();
    const std::uint32_t version = packetDef.F_getVersion();
    if (version < CQdfUtcPacketV1::kVersion || version > CQdfUtcPacketV3::kVersion)
        return true;
    Storage_Qdf::_S_qdfPacketHead head;
    if (!file.F_readValidPacketAt(position, head))
        return false;
    std::vector<std::uint8_t> payload(head.F_getPayloadSize());
    if (!file.F_setPosition(position + Storage_Qdf::_S_qdfPacketHead::kSize) ||
        !file.F_read(payload.data(), payload.size()))
        return false;
    switch (version)
    {
    case CQdfUtcPacketV1::kVersion:
        return F_decodeUtcOrigin<CQdfUtcPacketV1>(packetDef, payload, origin);
    case CQdfUtcPacketV2::kVersion:
        return F_decodeUtcOrigin<CQdfUtcPacketV2>(packetDef, payload, origin);
    default:
        return F_decodeUtcOrigin<CQdfUtcPacketV3>(packetDef, payload, origin);
    }
}

} // namespace Storage_Qdf_Common
