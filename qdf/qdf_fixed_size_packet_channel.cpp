/*
 * Forwards reads to the channel with the packet's own buffer and size, and accepts a single read
 * only when the payload fills that buffer exactly.
 */
#include "qdf/qdf_fixed_size_packet_channel.h"

namespace Storage_Qdf
{

std::unique_ptr<CQdfFixedSizePacket> CQdfFixedSizePacketChannel::F_createPacket() const
{
    if (!m_channel->F_getPacketDef().F_isFixedSize())
        return nullptr;
    return std::make_unique<CQdfFixedSizePacket>(m_channel->F_getPacketDef());
}

bool CQdfFixedSizePacketChannel::F_readNextPacket(CQdfFixedSizePacket& packet)
{
    std::uint32_t count = 0;
    // A packet of 40 bytes for which the channel reports 36 gives false, although the channel read
    // itself succeeded.
    return m_channel->F_readNextPacket(packet.F_getData(), packet.F_getSize(), count) &&
           count == packet.F_getSize();
}

bool CQdfFixedSizePacketChannel::F_readPreviousPacket(CQdfFixedSizePacket& packet)
{
    std::uint32_t count = 0;
    return m_channel->F_readPreviousPacket(packet.F_getData(), packet.F_getSize(), count) &&
           count == packet.F_getSize();
}

std::uint32_t CQdfFixedSizePacketChannel::F_readNextPackets(void* buffer, std::uint32_t count)
{
    const CQdfPacketDef& packetDef = m_channel->F_getPacketDef();
    // The total size is also the spacing in buffer: three packets of 40 bytes need 120.
    if (!packetDef.F_isFixedSize())
        return 0;
    return m_channel->F_readNextPackets(buffer, packetDef.F_getTotalSize(), count);
}

} // namespace Storage_Qdf
