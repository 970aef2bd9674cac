#pragma once

#include "qdf/qdf_byte_order.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_packet.h"
#include "qdf/qdf_packet_def.h"
#include "qdf/qdf_records.h"

#include <cstdint>
#include <string>

namespace Storage_Qdf
{

// One channel of a QDF file with a read cursor: reads the channel's packets forwards or backwards
// by following the links in the packet heads, without reading the packets of other channels (only
// a missing link makes a read walk over them by their sizes or step back through their trails).
//
// The cursor sits between packets: F_readNextPacket returns the packet at the cursor and moves past
// it, F_readPreviousPacket returns the packet before the cursor and moves onto it, so a forward read
// followed by a backward read returns the same packet twice.
//   - Forwards from the start: F_readNextPacket until false (the first call finds the first packet).
//   - Backwards from the end: P_setPosition(file.F_getEndPosition()), then F_readPreviousPacket
//     until false; a cursor at (or beyond) the end finds the channel's last complete packet even
//     when the file ends with a truncated packet. (F_readLastPacket puts the cursor on the last
//     packet, so the next backward read returns the packet before it and the next forward read the
//     last packet itself.)
// The remembered positions are hints: every head reached gets the full frame check, and a damaged
// packet never returns bytes. A packet reached through a forward link must be this channel's and
// link back by the same distance. Damage does not end the reads: a link that leads nowhere sound, a
// damaged head or trail, or bytes that are no packet are passed by scanning for the next valid
// packet forwards (or the nearest one before, backwards), and the file is marked damaged
// (CQdfFile::F_isDamaged), so that a caller can tell a complete read from one with losses.
//
// Reads of the read-only build (a file that may still be growing): a cursor that points beyond the
// end known to the file object while the system's size covers it makes F_readNextPacket fail, so
// that the caller refreshes the end with CQdfFile::F_getEndPosition and reads again.
//
// Created by CQdfFile::F_addChannel and owned by the file. Used by one thread at a time.
class CQdfChannel
{
  public:
    CQdfChannel(CQdfFile& file, std::uint16_t id, const std::string& name, const std::string& description,
                const CQdfPacketDef& packetDef);
    CQdfChannel(const CQdfChannel&) = delete;
    CQdfChannel& operator=(const CQdfChannel&) = delete;
    virtual ~CQdfChannel() = default;

    CQdfFile& F_getFile() const { return *m_file; }
    std::uint16_t F_getId() const { return m_record.channelId; }
    std::string F_getName() const;
    std::string F_getDescription() const;
    std::uint16_t F_getPacketDefId() const { return m_record.packetDefId; }
    const CQdfPacketDef& F_getPacketDef() const { return *m_packetDef; }
    // The 84-byte channel record as written in the file's table.
    const _S_qdfChannelRecord& F_getRecord() const { return m_record; }

    // Reads the payload of the channel's next packet into buffer and reports its size in
    // countRead; head (when given) receives the packet's head. False at the end of the channel and
    // when the payload is larger than bufferSize (countRead then tells the bytes copied and the
    // cursor stays). Damaged packets are passed, the file marked damaged.
    bool F_readNextPacket(void* buffer, std::uint32_t bufferSize, std::uint32_t& countRead,
                          _S_qdfPacketHead* head = nullptr)
    {
        // The common case in line: the packet at the cursor is this channel's, lies in the file's
        // read window with a valid frame and fits the buffer. Anything else takes the full path.
        if (const std::uint8_t* packet = m_cursor != 0 ? m_file->F_peekValidPacket(m_cursor) : nullptr)
        {
            const std::uint32_t size = F_getLe32(packet + 4);
            // Reached through a forward link, the packet must link back by the same distance.
            if (F_getLe16(packet + 2) == m_record.channelId && size - kQdfMinPacketSize <= bufferSize &&
                (m_cursorLink == 0 || F_getLe32(packet + 12) == m_cursorLink))
            {
                P_copyPayload(packet, size, buffer, countRead, head);
                const std::uint64_t position = m_cursor;
                if (position > m_lastPacket)
                    m_lastPacket = position;
                m_previousPacket = position;
                const std::uint32_t forward = F_getLe32(packet + 16);
                m_cursorLink = forward;
                m_cursor = position + (forward != 0 ? forward : size);
                return true;
            }
        }
        return F_readNextPacketSlow(buffer, bufferSize, countRead, head);
    }
    // After F_readNextPacket answered false for a packet larger than its buffer: moves past that
    // packet without reading its payload, head and position (when given) receiving the packet's.
    // False at the end of the channel.
    bool F_passNextPacket(_S_qdfPacketHead* head = nullptr, std::uint64_t* position = nullptr);
    // The same backwards, after F_readPreviousPacket answered false for such a packet: the cursor
    // moves onto it. False before the first packet.
    bool F_passPreviousPacket(_S_qdfPacketHead* head = nullptr, std::uint64_t* position = nullptr);
    // Reads the payload of the channel's packet before the cursor; false before the first packet.
    bool F_readPreviousPacket(void* buffer, std::uint32_t bufferSize, std::uint32_t& countRead,
                              _S_qdfPacketHead* head = nullptr)
    {
        // In line: the remembered previous packet, in the read window, of this channel, linking to
        // the cursor, fitting.
        const std::uint64_t position = m_previousPacket;
        if (const std::uint8_t* packet =
                position != 0 && position < m_cursor ? m_file->F_peekValidPacket(position) : nullptr)
        {
            const std::uint32_t size = F_getLe32(packet + 4);
            if (F_getLe16(packet + 2) == m_record.channelId && size - kQdfMinPacketSize <= bufferSize &&
                F_linksToCursor(position, size, F_getLe32(packet + 16)))
            {
                P_copyPayload(packet, size, buffer, countRead, head);
                m_cursor = position;
                m_cursorLink = 0;
                const std::uint32_t back = F_getLe32(packet + 12);
                m_previousPacket = back != 0 && back <= position ? position - back : 0;
                return true;
            }
        }
        return F_readPreviousPacketSlow(buffer, bufferSize, countRead, head);
    }
    // Batch read: the payloads of the channel's next packets, up to count of them, each of exactly
    // payloadSize bytes, into buffer one after the other (count x payloadSize bytes). Answers how
    // many were read: fewer than count at the end of the channel, and before a packet of another
    // payload size (the cursor then stays on it). Damage is passed as by F_readNextPacket. The
    // packets that lie whole in the file's read window are taken in place, without a call each.
    std::uint32_t F_readNextPackets(void* buffer, std::uint32_t payloadSize, std::uint32_t count);
    // True when the channel goes on beyond the data the file holds: the packet of this channel at
    // position (its head given) links forwards to a position at or past the end of the file, or to
    // a packet cut off by it. A complete channel's last packet links nowhere; a file cut short (or
    // one still being written) leaves its packets linking to what it no longer holds.
    bool F_linksBeyondEnd(std::uint64_t position, const _S_qdfPacketHead& head);
    // After F_readNextPacket answered false: true when the reading stopped because the file ends
    // before the channel does (F_linksBeyondEnd of the packet read last), not at its last packet.
    bool F_isCutShort();
    // Puts the cursor on the channel's first packet; false when the channel has none.
    bool F_readFirstPacket(_S_qdfPacketHead* head = nullptr);
    // Puts the cursor on the channel's last packet; false when the channel has none.
    bool F_readLastPacket(_S_qdfPacketHead* head = nullptr);
    // Puts the cursor on the channel's packet of that index (the index in its head), searching by
    // interpolation between packets of known index; false when no such packet is found.
    bool F_seekPacket(std::uint32_t index);
    // Appends the packet's bytes as a packet of this channel (CQdfFile::F_writePacket).
    bool F_writePacket(const CQdfPacket& packet);
    bool F_writePacket(const void* payload, std::uint32_t size);
    // Overwrites the payload of the channel's packet just before the cursor; fails, writing
    // nothing, unless that packet is valid and its payload is exactly size bytes.
    bool F_rewritePacketPayload(const void* payload, std::uint32_t size);
    // Sets the cursor and forgets the first, last and previous packets.
    void P_setPosition(std::uint64_t position);

    // The cursor (0: not yet positioned) and the remembered positions (0: none).
    std::uint64_t F_getPosition() const { return m_cursor; }
    std::uint64_t F_getFirstPacketPosition() const { return m_firstPacket; }
    std::uint64_t F_getLastPacketPosition() const { return m_lastPacket; }
    std::uint64_t F_getPreviousPacketPosition() const { return m_previousPacket; }
    // Records the channel's first packet (CQdfFile::F_findFirstPacketOfChannels).
    void P_setFirstPacketPosition(std::uint64_t position) { m_firstPacket = position; }

  private:
    bool F_readNextPacketSlow(void* buffer, std::uint32_t bufferSize, std::uint32_t& countRead,
                              _S_qdfPacketHead* head, bool payload = true);
    bool F_readPreviousPacketSlow(void* buffer, std::uint32_t bufferSize, std::uint32_t& countRead,
                                  _S_qdfPacketHead* head, bool payload = true);
    // Whether the packet at position (of size bytes, forward link forward) is the one whose link
    // leads to the cursor, or that ends right before it without a link: so is every remembered
    // previous packet, whether it was read last or reached through the cursor's link back.
    bool F_linksToCursor(std::uint64_t position, std::uint32_t size, std::uint32_t forward) const
    {
        const std::uint64_t gap = m_cursor - position;
        return forward != 0 ? gap == forward : gap == size;
    }
    // The payload (and head, when asked) of a checked packet of size bytes that fits the buffer.
    static void P_copyPayload(const std::uint8_t* packet, std::uint32_t size, void* buffer,
                              std::uint32_t& countRead, _S_qdfPacketHead* head)
    {
        const std::uint32_t payloadSize = size - kQdfMinPacketSize;
        P_copyBytes(buffer, packet + _S_qdfPacketHead::kSize, payloadSize);
        countRead = payloadSize;
        if (head)
            head->P_decode(packet);
    }
    // The nearest valid packet of this channel that ends at or before position, stepping back
    // through the trails, or past damaged bytes by the file's backward scan; false at the data
    // start. fromPacket tells that position is the start of a packet (or the end of the file), so
    // that bytes before it which are no packet are damage.
    bool F_stepBackToChannel(std::uint64_t position, std::uint64_t& found, _S_qdfPacketHead& head,
                             bool fromPacket = true);
    // The nearest valid packet at or after the data start that ends at or before position.
    bool F_scanBack(std::uint64_t position, std::uint64_t& found, _S_qdfPacketHead& head);
    // The first valid packet of this channel at or after position, skipping other channels by size
    // and damaged bytes by the file's forward scan (a packet cut by the end of the file ends the
    // walk). bytes (when given) receives the packet's bytes when the file could serve them without
    // copying.
    bool F_walkToChannel(std::uint64_t position, std::uint64_t& found, _S_qdfPacketHead& head,
                         const std::uint8_t** bytes = nullptr);
    // The last valid packet of this channel that ends at or before end, the end of the file known
    // to the file object: the packet that ends the file, else the nearest valid packet before the
    // end found by the file's backward scan, then stepping back through the trails.
    bool F_findLastPacket(std::uint64_t& found, _S_qdfPacketHead& head);
    // The packet before the cursor (remembered or found through the trails).
    bool F_findPreviousPacket(std::uint64_t& found, _S_qdfPacketHead& head,
                              const std::uint8_t** bytes = nullptr);
    // Reads the payload of the valid packet at position whose frame was checked (from bytes when
    // given, else from the file).
    bool F_readPayload(std::uint64_t position, const _S_qdfPacketHead& head, const std::uint8_t* bytes,
                       void* buffer, std::uint32_t bufferSize, std::uint32_t& countRead);
    std::uint64_t F_linkBack(std::uint64_t position, const _S_qdfPacketHead& head);
    bool F_seekBetween(std::uint32_t index, std::uint64_t lowPosition, _S_qdfPacketHead lowHead,
                       std::uint64_t highPosition, _S_qdfPacketHead highHead);
    bool P_restorePosition(bool result);

    CQdfFile* m_file;
    _S_qdfChannelRecord m_record;
    const CQdfPacketDef* m_packetDef;
    std::uint64_t m_cursor;
    std::uint64_t m_firstPacket;
    std::uint64_t m_lastPacket;
    std::uint64_t m_previousPacket;
    // The forward link that led from the previous packet to the cursor; 0 when the cursor was not
    // reached through a link.
    std::uint32_t m_cursorLink;
};

} // namespace Storage_Qdf
