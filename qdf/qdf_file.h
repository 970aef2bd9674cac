#pragma once

#include "qdf/buffered_file.h"
#include "qdf/qdf_byte_order.h"
#include "qdf/qdf_file_position.h"
#include "qdf/qdf_packet_def.h"
#include "qdf/qdf_records.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Storage_Qdf
{

class CQdfChannel;

// What a channel read passed to go on with the next valid packet.
enum class E_qdfDamage : std::uint8_t
{
    noPacket,   // bytes that form no valid packet, between packets
    brokenLink, // a link between two packets of a channel that leads to no packet linking back
};

// One place of damage passed: for noPacket the bytes [from, to); for brokenLink the packet whose link
// failed (from) and where the link led (to).
struct _S_qdfDamage
{
    E_qdfDamage kind = E_qdfDamage::noPacket;
    std::uint64_t from = 0;
    std::uint64_t to = 0;
};

// Which build of the library a file object behaves as. Both read and write identical files.
enum class E_qdfFileAccess
{
    // The engine's, the decoder's and the importers' build: creates, reads and updates files, with
    // a 65536-byte write buffer and two 32768-byte read windows.
    readWrite,
    // The GUI's build: reads only (modes 1 and 2 are refused), reads straight from the file and
    // follows a file that another program is still writing: F_getEndPosition asks the system for
    // the current size, and a packet is seen once its trail is written.
    readOnly,
};

// An open QDF file with its packet definitions and channels in memory.
//
// Writing a file:
//   CQdfFile file(flushSeconds);
//   file.F_open(path, 1);
//   CQdfPacketDef* def = file.F_addPacketDef(id, version); def->F_addField(...) ...
//   CQdfChannel* channel = file.F_addChannel(channelId, "NAME", "description", id);
//   _S_qdfHeader header; header.P_setCreator(...); header.P_setCreationDate(...);
//   file.F_writeHeader(header);              // at position 0; the counts come from the lists
//   file.F_writePacket(channelId, payload, size) or channel->F_writePacket(packet) ...
//   file.F_close();
// Each packet is appended at the end and linked to the previous packet of its channel written
// through this object (the previous head's forward link is patched).
//
// Reading a file:
//   file.F_open(path, 0) (or F_openForUpdate); file.F_readHeader();
//   then channel reads (CQdfChannel, CQdfFixedSizePacketChannel) or whole-file scans
//   (F_readNextPacket, F_readPreviousPacket), optionally F_findFirstPacketOfChannels first.
//
// Every packet head the library reaches, by link, by walk or by scan, gets the full frame check
// (head "$$", trail "!!", equal channel and size at both ends, size above 27, trail inside the
// file) before its bytes are used; a damaged stretch is skipped by the scans and passed by the
// channel reads, which mark the file damaged (F_isDamaged).
//
// Operations answer false (or none) on failure and report nothing. A file object is used by one
// thread at a time. It owns its definitions and channels; they live as long as the object.
class CQdfFile
{
  public:
    static constexpr std::uint32_t kWriteBufferSize = 65536;
    static constexpr std::uint32_t kReadBlockSize = 32768;
    static constexpr std::uint32_t kReadOnlyWriteBufferSize = 50000;
    static constexpr std::uint32_t kScanBlockSize = 128;
    static constexpr std::uint32_t kReadOnlyScanBlockSize = 512;

    // flushPeriodSeconds: when above 0, written data is committed to the disk after a packet
    // write or rewrite once that many seconds have passed since the last commit.
    explicit CQdfFile(std::uint32_t flushPeriodSeconds = 0,
                      E_qdfFileAccess access = E_qdfFileAccess::readWrite);
    CQdfFile(const CQdfFile&) = delete;
    CQdfFile& operator=(const CQdfFile&) = delete;
    virtual ~CQdfFile();

    E_qdfFileAccess F_getAccess() const { return m_access; }

    // Mode 0 read, 1 create (an existing file is replaced). The read-only build refuses mode 1.
    virtual bool F_open(const std::string& path, int mode);
    // Opens an existing file for reading and writing (mode 2); refused by the read-only build.
    virtual bool F_openForUpdate(const std::string& path);
    // Writes what is still buffered and closes; false when that failed (closed anyway).
    virtual bool F_close();
    virtual bool F_isOpen() const;
    // The path given to the last F_open (a writer's failure names the file it wrote).
    const std::string& F_getPath() const { return m_path; }
    // The system's error number of the first write to the file that failed (a full disk, a
    // file-size limit), its close included; 0 while none did. Kept until the next F_open.
    int F_getWriteError() const { return m_file.F_getWriteError(); }
    // Commits the written data to the disk when the file is open for writing.
    virtual void P_flush();
    // Reads header, channel table and definitions at the position (normally 0) and creates the
    // definitions and channels; the position is left at the data start. Fails on a bad magic, a
    // zero count, a short table, a duplicate id or field name, a field that cannot be (see
    // CQdfPacketDef::F_addField) or a channel whose definition does not exist; what was added
    // before the failure stays in the object. header, when given, receives the 123-byte header.
    virtual bool F_readHeader(_S_qdfHeader* header = nullptr);
    // The current position, 0 when closed.
    virtual std::uint64_t F_getPosition() const;
    // False when closed or beyond the end.
    virtual bool F_setPosition(std::uint64_t position);
    // The position right after the last field record (computed once, then remembered); 0 when the
    // header cannot be read.
    virtual std::uint64_t F_getDataStartPosition();
    // The end of the file. The read-only build asks the system for the current size and takes it
    // as the new end.
    virtual std::uint64_t F_getEndPosition();
    // Reads count bytes at the position.
    virtual bool F_read(void* buffer, std::uint64_t count);
    virtual bool F_readPacketTrail(_S_qdfPacketTrail& trail);
    virtual bool F_readPacketHead(_S_qdfPacketHead& head);
    virtual bool F_readFieldDefRecord(_S_qdfFieldDefRecord& record);
    virtual bool F_readPacketDefRecord(_S_qdfPacketDefRecord& record);
    virtual bool F_readChannelRecord(_S_qdfChannelRecord& record);
    virtual bool F_readHeaderRecord(_S_qdfHeader& header);
    // Appends one framed packet at the position (the end of the file) on channelId: index = the
    // number of packets written on the channel through this object, distance back to the channel's
    // previous packet, and that packet's forward link patched. A distance that does not fit 32 bits
    // is written as 0 (no link). A failure after the packet was written leaves it in the file with
    // its back-link incomplete.
    virtual bool F_writePacket(std::uint16_t channelId, const void* payload, std::uint32_t size);
    // Overwrites the payload of the packet at the position; fails, writing nothing, unless a valid
    // packet of exactly size payload bytes starts there. The position is kept.
    virtual bool F_rewritePacketPayload(const void* payload, std::uint32_t size);
    // Finds the first valid packet at or after the position (damaged bytes are skipped); the
    // position is left on it. False at the end, with head untouched and the position kept.
    virtual bool F_readNextPacket(_S_qdfPacketHead& head);
    // Finds the nearest valid packet that starts before the position; the position is left on it.
    virtual bool F_readPreviousPacket(_S_qdfPacketHead& head);
    // Writes header, channel records and definitions at the position; the two counts are taken
    // from the lists.
    virtual bool F_writeHeader(const _S_qdfHeader& header);
    virtual bool F_write(const void* bytes, std::uint64_t count);
    // Walks the packets from the position (the data start right after F_readHeader) and records the
    // first packet of each listed channel (all channels when none); a channel without packet gets 0.
    // Fails on a damaged packet before every channel was found; a truncated last packet ends the
    // walk like the end of the file. The position is kept.
    virtual bool F_findFirstPacketOfChannels(const std::vector<CQdfChannel*>* channels = nullptr);

    // Adds a definition for writing (it refuses fields of byte size 0); none when the id exists
    // or 65535 definitions exist.
    CQdfPacketDef* F_addPacketDef(std::uint16_t id, std::uint32_t version);
    // Adds a channel; none when no definition of that id exists, the channel id exists or 65535
    // channels exist. Name and description are cut to 16 and 64 characters.
    CQdfChannel* F_addChannel(std::uint16_t id, const std::string& name, const std::string& description,
                              std::uint16_t packetDefId);

    CQdfPacketDef* F_getPacketDef(std::uint16_t id) const;
    CQdfChannel* F_getChannel(std::uint16_t id) const;
    // The first channel of that exact name, or none.
    CQdfChannel* F_getChannelByName(const std::string& name) const;
    // In the order they were added (the order of the file's tables).
    const std::vector<CQdfPacketDef*>& F_getPacketDefs() const { return m_packetDefOrder; }
    const std::vector<CQdfChannel*>& F_getChannels() const { return m_channelOrder; }

    // Reads the head at position and applies the full frame check: "$$", size above 27, the trail
    // inside the end known to this object, "!!" and equal channel and size. On success head holds
    // the packet's head and the position is left right after it (on the payload); on failure both
    // are unspecified. When bytes is
    // given it receives the packet's bytes (head to trail) if they could be served from a read
    // window without copying, valid until the next operation on the file, else none.
    //
    // This and the packet writes read and write the buffered file directly while it is open; a
    // derived class that keeps its packets elsewhere leaves it closed (see CGnssProcessedFile).
    bool F_readValidPacketAt(std::uint64_t position, _S_qdfPacketHead& head,
                             const std::uint8_t** bytes = nullptr)
    {
        if (const std::uint8_t* packet = F_peekValidPacket(position))
        {
            if (bytes)
                *bytes = packet;
            head.P_decode(packet);
            return true;
        }
        return F_readValidPacketAtSlow(position, head, bytes);
    }
    // The fast path of F_readValidPacketAt for the channel reads: the packet's bytes (head to trail)
    // when the whole packet lies in the read window used last and passes the same full frame check,
    // the position then left right after its head; none otherwise, nothing read and the position
    // kept (F_readValidPacketAt then decides). Valid until the next operation on the file.
    const std::uint8_t* F_peekValidPacket(std::uint64_t position)
    {
        std::uint64_t available = 0;
        const std::uint8_t* packet = m_file.F_peekLoaded(position, available);
        if (!packet || !F_isWholeValidPacket(packet, available))
            return nullptr;
        m_file.P_seekLoaded(position + _S_qdfPacketHead::kSize);
        return packet;
    }
    // The bytes of the read window used last from position to its end (their count in available),
    // none when that window does not hold position; nothing is read and the position is kept. The
    // channel's batch reads walk the packets in it in place. Valid until the next operation.
    const std::uint8_t* F_peekLoaded(std::uint64_t position, std::uint64_t& available) const
    {
        return m_file.F_peekLoaded(position, available);
    }
    // The full frame check on the bytes of a packet that must lie whole within available bytes.
    static bool F_isWholeValidPacket(const std::uint8_t* packet, std::uint64_t available)
    {
        if (available < kQdfMinPacketSize)
            return false;
        // "$$", channel and size in one load; the trail must be "!!" with the same channel and size.
        const std::uint64_t front = F_getLe64(packet);
        const std::uint32_t size = static_cast<std::uint32_t>(front >> 32);
        return (front & 0xFFFFu) == kHeadMarker && size >= kQdfMinPacketSize && size <= available &&
               F_getLe64(packet + size - _S_qdfPacketTrail::kSize) ==
                   ((front & ~std::uint64_t(0xFFFFu)) | kTrailMarker);
    }
    // True once a channel read of this file had to pass damaged bytes: a link that led to no valid
    // packet of its channel, bytes that are no valid packet between packets, a damaged head or trail.
    // The reads then go on with the next valid packet (forwards) or the nearest valid packet before
    // (backwards), so the packets returned are sound but some may be missing. A packet cut off by
    // the end of the file (a truncated file, or one still being written) is the end of the data,
    // not damage. Cleared by F_open and P_clearDamaged.
    bool F_isDamaged() const { return m_damageCount != 0; }
    // Each place of damage passed counts, and waits to be taken (F_takeDamages) by the reader that
    // wants to say where it lost data; places beyond kMaxPendingDamages are only counted.
    void P_setDamaged(E_qdfDamage kind, std::uint64_t from, std::uint64_t to)
    {
        ++m_damageCount;
        if (m_pendingDamages.size() < kMaxPendingDamages)
            m_pendingDamages.push_back({kind, from, to});
    }
    std::uint64_t F_getDamageCount() const { return m_damageCount; }
    // The places passed since the last take, oldest first; they are no longer pending.
    std::vector<_S_qdfDamage> F_takeDamages() { return std::exchange(m_pendingDamages, {}); }
    bool F_hasPendingDamages() const { return !m_pendingDamages.empty(); }
    void P_clearDamaged()
    {
        m_damageCount = 0;
        m_pendingDamages.clear();
    }
    static constexpr std::size_t kMaxPendingDamages = 64;
    // True when the bytes at position are the start of a packet cut off by the end known to this
    // object: a head "$$" whose size reaches beyond the end, or the first bytes of such a head.
    // Moves the position.
    bool F_isCutByEnd(std::uint64_t position);

    // The end known to this object, without asking the system.
    std::uint64_t F_getKnownEndPosition() const { return m_file.F_isOpen() ? m_file.F_getKnownSize() : 0; }
    // The system's current size of the open file.
    bool F_getSystemEndPosition(std::uint64_t& end) const;
    std::uint32_t F_getScanBlockSize() const;

    // The two marker bytes "$$" and "!!" read as a little-endian 16-bit value.
    static constexpr std::uint64_t kHeadMarker = 0x2424u;
    static constexpr std::uint64_t kTrailMarker = 0x2121u;

  private:
    // The fixed bytes of a packet being written: head "$$", channel, size, index, back link and a
    // forward link 0; trail "!!", channel, size.
    struct _S_frame
    {
        _S_frame(std::uint16_t channelId, std::uint32_t payloadSize, std::uint32_t index, std::uint32_t link)
            : total(payloadSize + kQdfMinPacketSize),
              front(kHeadMarker | (std::uint64_t(channelId) << 16) | (std::uint64_t(total) << 32)),
              links(index | (std::uint64_t(link) << 32)),
              back(kTrailMarker | (front & ~std::uint64_t(0xFFFFu)))
        {
        }
        void P_putHead(std::uint8_t* bytes) const
        {
            P_putLe64(bytes, front);
            P_putLe64(bytes + 8, links);
            P_putLe32(bytes + 16, 0);
        }
        // The whole packet at place (total bytes).
        void P_put(std::uint8_t* place, const void* payload, std::uint32_t payloadSize) const
        {
            P_putHead(place);
            P_copyBytes(place + _S_qdfPacketHead::kSize, payload, payloadSize);
            P_putLe64(place + _S_qdfPacketHead::kSize + payloadSize, back);
        }

        std::uint32_t total;
        std::uint64_t front; // head bytes 0-7
        std::uint64_t links; // head bytes 8-15
        std::uint64_t back;  // the trail
    };

    struct _S_channelWriteState
    {
        std::uint64_t lastPosition = 0;
        std::uint32_t count = 0;
        std::uint16_t channelId = 0;
    };

    _S_channelWriteState& F_getWriteState(std::uint16_t channelId)
    {
        // The channel written last, else the one written after it the last time round: interleaved
        // channels are written in a cycle.
        const std::size_t count = m_writeStates.size();
        if (m_lastWriteState < count)
        {
            if (m_writeStates[m_lastWriteState].channelId == channelId)
                return m_writeStates[m_lastWriteState];
            const std::size_t next = m_lastWriteState + 1 < count ? m_lastWriteState + 1 : 0;
            if (m_writeStates[next].channelId == channelId)
            {
                m_lastWriteState = next;
                return m_writeStates[next];
            }
        }
        return F_findWriteState(channelId);
    }
    _S_channelWriteState& F_findWriteState(std::uint16_t channelId);
    bool F_writePacketSlow(std::uint16_t channelId, const void* payload, std::uint32_t size);
    bool F_patchForwardLink(std::uint64_t previous, std::uint16_t channelId, std::uint32_t link);
    bool F_readValidPacketAtSlow(std::uint64_t position, _S_qdfPacketHead& head, const std::uint8_t** bytes);

    CQdfPacketDef* F_insertPacketDef(std::uint16_t id, std::uint32_t version, bool forWriting);
    // Reads exactly one record's bytes at the position and decodes them.
    template <class TRecord> bool F_readDecoded(TRecord& record)
    {
        std::uint8_t bytes[TRecord::kSize];
        if (!F_read(bytes, sizeof bytes))
            return false;
        record.P_decode(bytes);
        return true;
    }
    void P_flushWhenDue();
    bool F_checkCandidate(std::uint64_t candidate, _S_qdfPacketHead& head);

    E_qdfFileAccess m_access;
    CBufferedFile m_file;
    std::map<std::uint16_t, std::unique_ptr<CQdfPacketDef>> m_packetDefs;
    std::vector<CQdfPacketDef*> m_packetDefOrder;
    std::map<std::uint16_t, std::unique_ptr<CQdfChannel>> m_channels;
    std::vector<CQdfChannel*> m_channelOrder;
    CQdfFilePosition m_dataStart;
    std::string m_path;
    // Write states in the order channels were first written; looked up by a linear search from the
    // last one used while there are few, through the index beyond.
    std::vector<_S_channelWriteState> m_writeStates;
    std::unordered_map<std::uint16_t, std::size_t> m_writeStateIndexes;
    std::size_t m_lastWriteState = 0;
    std::chrono::steady_clock::time_point m_lastFlush;
    std::chrono::milliseconds m_flushPeriod;
    std::uint64_t m_damageCount = 0;
    std::vector<_S_qdfDamage> m_pendingDamages;
};

} // namespace Storage_Qdf
