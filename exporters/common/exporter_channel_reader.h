#pragma once

#include "exporters/common/exporter_worker_thread.h"
#include "foundation/date_time_span.h"
#include "platform/format_message.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_checked_channel_reader.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_records.h"

#include <cstdint>
#include <functional>
#include <string>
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
// Every packet returned has exactly the payload size of the channel's fixed-size definition and
// keeps the channel's time order. Damage is passed as the QDF library's checked reading passes it
// (Storage_Qdf::CQdfCheckedChannelReader): bytes that form no packet, broken links, packets of
// another size and records dated out of time order are left out and accounted for, so that the
// export goes on with what the file still holds and then says what it lost (F_describeLosses); a
// file that ends before the channel does ends the reading with its own result.
class CExporterChannelReader
{
  public:
    enum class E_seekResult
    {
        found,    // the reading is on the channel's first packet
        none,     // the channel holds no packet
        cutShort, // the file ends inside a packet before any packet of the channel
        stopped,  // the stop test answered true
    };
    enum class E_readResult
    {
        packet,   // F_getPayload holds the packet
        end,      // the channel holds no further packet
        cutShort, // the file ends before the channel does
    };

    // The channel must have a fixed-size definition.
    explicit CExporterChannelReader(Storage_Qdf::CQdfChannel& channel);

    // Finds the channel's first packet from the start of the data, after the stop test.
    E_seekResult F_seekFirstPacket(const std::function<bool()>& stopRequested);
    // Reads the channel's next packet.
    E_readResult F_readNextPacket();

    const std::vector<std::uint8_t>& F_getPayload() const { return m_payload; }
    const Storage_Qdf::_S_qdfPacketHead& F_getHead() const { return m_head; }
    // The position of the packet read last.
    std::uint64_t F_getPacketPosition() const { return m_position; }

    // The warnings on what the reading lost since F_seekFirstPacket (Storage_Qdf::F_describeLosses):
    // the file's path as they name it, and the shift of the dates they tell.
    std::vector<Storage_Qdf::_S_qdfLossWarning>
    F_describeLosses(const std::string& path, const Tools_DateTime::CDateTimeSpan& shift) const;

  private:
    Storage_Qdf::CQdfCheckedChannelReader m_reading;
    std::vector<std::uint8_t> m_payload;
    Storage_Qdf::_S_qdfPacketHead m_head;
    std::uint64_t m_position = 0;
};

// Sends the warnings of the reader's F_describeLosses at level 1 through send, each with the id
// firstId + its kind (the catalogues keep the four texts in that order); true when it sent any.
bool F_reportLosses(
    const CExporterChannelReader& reader, const std::string& path, const Tools_DateTime::CDateTimeSpan& shift,
    std::uint32_t firstId,
    const std::function<void(int, std::uint32_t, const std::vector<Platform::CMessageArg>&)>& send);

// The end of an export that ended with result: when it has an output or wrote nothing (no record, an
// empty window), the reader's losses are reported (F_reportLosses); an output that lost data is then
// incomplete, any other result stays as it is.
E_exportResult F_reportExportLosses(
    E_exportResult result, const CExporterChannelReader& reader, const std::string& path,
    const Tools_DateTime::CDateTimeSpan& shift, std::uint32_t firstId,
    const std::function<void(int, std::uint32_t, const std::vector<Platform::CMessageArg>&)>& send);

} // namespace Application_Exporters
