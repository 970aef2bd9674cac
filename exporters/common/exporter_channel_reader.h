#pragma once

#include "qdf/qdf_channel.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_records.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Application_Exporters
{

// What reading a packet frame at a file position found.
enum class E_frameResult
{
    packet,    // a head "$$" and a trail "!!" that repeat channel and size: a sound frame
    endOfFile, // no whole packet head is left before the end of the file
    cutShort,  // a plausible head whose packet reaches beyond the end of the file
    badFrame,  // bytes that are no packet frame (damage)
};

// Reads the frame (head and trail) of the packet at position and checks it: "$$", a size of at least
// 28, a packet that ends within the file, "!!" with the head's channel and size. The position of the
// file is left unspecified.
E_frameResult F_readFrameAt(Storage_Qdf::CQdfFile& file, std::uint64_t position,
                            Storage_Qdf::_S_qdfPacketHead& head);

// Reads one channel of a QDF file from its first packet to its last, packet after packet through the
// forward links of the packet heads, without reading the packets of the other channels.
//
// Every packet returned has exactly the payload size of the channel's fixed-size definition. A
// packet of another size, damaged bytes passed on the way (the QDF library then marks the file
// damaged), or a packet that the link announces but the file does not hold (a file cut short) end
// the reading with their own result, so that an export never ends early while looking complete.
class CExporterChannelReader
{
  public:
    enum class E_seekResult
    {
        found,    // the position of the channel's first packet is known
        none,     // the end of the file came first: the channel holds no packet
        badFrame, // a packet frame before it is damaged
        cutShort, // a packet before it reaches beyond the end of the file
        stopped,  // the stop test answered true
    };
    enum class E_readResult
    {
        packet,    // F_getPayload holds the packet
        cutShort,  // the next packet of the channel cannot be read (the file ends too early)
        badPacket, // a packet of another size, or damaged bytes on the way
    };

    // The channel must belong to the file and have a fixed-size definition.
    CExporterChannelReader(Storage_Qdf::CQdfFile& file, Storage_Qdf::CQdfChannel& channel);

    // From the file's current position (the start of the data after the header), walks the packet
    // frames of every channel until the first one of this channel; each frame is checked. The stop
    // test runs once per packet, and so does progress (position, end of the file), which the caller
    // throttles.
    E_seekResult F_seekFirstPacket(const std::function<bool()>& stopRequested,
                                   const std::function<void(std::uint64_t, std::uint64_t)>& progress);
    std::uint64_t F_getFirstPacketPosition() const { return m_firstPacket; }

    // Puts the reading on the first packet found by F_seekFirstPacket.
    void P_moveToFirstPacket();
    // Reads the channel's next packet.
    E_readResult F_readNextPacket();

    const std::vector<std::uint8_t>& F_getPayload() const { return m_payload; }
    const Storage_Qdf::_S_qdfPacketHead& F_getHead() const { return m_head; }
    // The position of the packet read last.
    std::uint64_t F_getPacketPosition() const { return m_channel.F_getPreviousPacketPosition(); }
    // True when the packet read last is the last of its channel (its forward link is 0).
    bool F_isLastPacket() const { return m_head.distanceForward == 0; }

  private:
    Storage_Qdf::CQdfFile& m_file;
    Storage_Qdf::CQdfChannel& m_channel;
    std::vector<std::uint8_t> m_payload;
    Storage_Qdf::_S_qdfPacketHead m_head;
    std::uint64_t m_firstPacket = 0;
};

} // namespace Application_Exporters
