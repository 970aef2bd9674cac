#pragma once

#include "qdf/qdf_channel.h"
#include "qdf/qdf_fixed_size_packet.h"

#include <memory>

namespace Storage_Qdf
{

// Reads the packets of one channel into fixed-size packets of the channel's definition.
// The channel is not owned.
class CQdfFixedSizePacketChannel
{
  public:
    explicit CQdfFixedSizePacketChannel(CQdfChannel& channel) : m_channel(&channel) {}
    virtual ~CQdfFixedSizePacketChannel() = default;

    CQdfChannel& F_getChannel() const { return *m_channel; }
    // A new packet of the channel's definition when that definition is fixed-size, else none.
    std::unique_ptr<CQdfFixedSizePacket> F_createPacket() const;
    // True only when the channel read succeeded and its payload filled the packet exactly.
    bool F_readNextPacket(CQdfFixedSizePacket& packet);
    bool F_readPreviousPacket(CQdfFixedSizePacket& packet);
    // Batch read: the payloads of the channel's next packets, up to count, into buffer one after the
    // other (count x the definition's total size bytes); answers how many were read (see
    // CQdfChannel::F_readNextPackets). 0 when the definition is not fixed-size.
    std::uint32_t F_readNextPackets(void* buffer, std::uint32_t count);

  private:
    CQdfChannel* m_channel;
};

} // namespace Storage_Qdf
