#pragma once

#include "qdf/qdf_channel.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Storage_Qdf
{

// Why records of a channel were lost at one place of its file.
enum class E_qdfLoss : std::uint8_t
{
    noPacket,   // bytes that form no valid packet were passed
    brokenLink, // a link between two packets of the channel led nowhere sound
    outOfOrder, // a record that still parses, dated out of the channel's time order
    wrongSize,  // a packet of the channel whose payload is not the definition's size
};

// One place where a channel's reading lost records, or passed damage.
struct _S_qdfChannelLoss
{
    E_qdfLoss reason = E_qdfLoss::noPacket;
    // The bytes of the damage: the bytes passed, the head of the packet whose link broke, the
    // records dropped (several places with no record kept between them make one).
    std::uint64_t from = 0;
    std::uint64_t to = 0;
    // How many of the channel's records were lost there; when recordsKnown is false the packets'
    // indexes cannot tell (records then counts those known, at least).
    std::uint64_t records = 0;
    bool recordsKnown = true;
    // The dates (file ticks) of the records kept right before and right after the place.
    bool hasBefore = false;
    std::int64_t before = 0;
    bool hasAfter = false;
    std::int64_t after = 0;
};

// Reads the records of one fixed-size channel forwards, in time order, passing damage and keeping
// account of what it lost on the way, so that a reader can say where its input was damaged.
//
// The QDF format has no checksums. What it lets a reader tell:
//   - the frame check of every packet (markers, channel and size at both ends), done by the QDF
//     library, which passes bytes that form no valid packet and links that lead nowhere sound and
//     says where (CQdfFile::F_takeDamages);
//   - the packet's size against the channel's definition;
//   - the index in each head, which counts the packets of a channel: the indexes on both sides of a
//     damaged place tell how many records were lost there, when that many fit between them. A place
//     where the channel lost none (the walk repaired a broken link, or passed other channels' bytes)
//     is not told, nor is damage passed after the channel's last packet or by a channel without any;
//   - the dates: writers write each channel in time order, and by convention a packet's first field
//     is its date. A record whose date is earlier than the record kept before it, or later than
//     most of the records after it (kLookAhead of them are read ahead), was damaged although its
//     frame is sound, and is dropped. When most of the records after an earlier date go on from it,
//     the channel's time went back and the record is kept; a time that goes back to within the last
//     few records kept makes the records just before the step look damaged, and they are dropped
//     and told like damage. A date damaged by less than the spacing
//     of the records keeps the order and cannot be told, nor can a damaged first date that is
//     earlier than the rest, nor damaged bytes of the other fields.
//
// A channel whose definition does not begin with a date of one element is read without the time
// check. The first kMaxLosses places are kept in full; beyond them only counted. One thread.
class CQdfCheckedChannelReader
{
  public:
    enum class E_read
    {
        record,   // the payload, head and position of the next record were given
        end,      // the channel holds no further record
        cutShort, // the file ends before the channel does (F_isCutShort)
    };
    static constexpr std::size_t kLookAhead = 4;
    static constexpr std::size_t kMaxLosses = 20;

    // Reads records of payloadSize bytes, the size of the channel's fixed-size definition.
    CQdfCheckedChannelReader(CQdfChannel& channel, std::uint32_t payloadSize);

    CQdfChannel& F_getChannel() const { return *m_channel; }
    // Puts the reading on the channel's first packet and forgets what earlier readings lost. False
    // when the channel has no packet; F_isCutShort then tells whether the file ends inside a packet
    // (the channel's packets, if it had any, are lost with the rest of the file).
    bool F_start();
    // The next record kept: its payload (payloadSize bytes) into payload, its head and position when
    // asked.
    E_read F_readNext(void* payload, _S_qdfPacketHead* head = nullptr, std::uint64_t* position = nullptr);
    // True once the reading found that the file ends before the channel does.
    bool F_isCutShort() const { return m_cutShort; }

    // The places of loss since F_start, in file order: the first kMaxLosses of them.
    const std::vector<_S_qdfChannelLoss>& F_getLosses() const { return m_losses; }
    // All the places, and the records lost at them (at least, when F_areLostRecordsKnown is false).
    std::uint64_t F_getLossCount() const { return m_lossCount; }
    std::uint64_t F_getLostRecords() const { return m_lostRecords; }
    bool F_areLostRecordsKnown() const { return m_lostRecordsKnown; }
    // The positions of the channel's sound packets that the reading left out since F_start (records
    // dated out of time order, packets of another size), in file order: a reader that walks the
    // channel again, either way, leaves out the same ones.
    const std::vector<std::uint64_t>& F_getLeftOutPositions() const { return m_leftOut; }
    // The date (file ticks) of the record given last; false before the first.
    bool F_getLastDate(std::int64_t& date) const
    {
        date = m_lastDate;
        return m_hasGiven;
    }

  private:
    struct _S_slot
    {
        std::vector<std::uint8_t> payload;
        _S_qdfPacketHead head;
        std::uint64_t position = 0;
        std::int64_t date = 0;
        // Damage passed right before this packet was reached.
        bool hasGap = false;
        _S_qdfChannelLoss gap;
    };

    _S_slot& F_slot(std::size_t index) { return m_slots[(m_first + index) % m_slots.size()]; }
    void P_fill();
    // The damages the QDF library passed in the read just made, merged into the gap.
    void P_takeDamages();
    void P_addToGap(E_qdfLoss reason, std::uint64_t from, std::uint64_t to);
    bool F_accepts();
    void P_addToPending(const _S_qdfChannelLoss& loss);
    void P_closePending(bool hasAfter, std::int64_t after);
    bool F_endsInsidePacket();

    CQdfChannel* m_channel;
    CQdfFile* m_file;
    std::uint32_t m_payloadSize;
    bool m_hasDate;
    std::vector<_S_slot> m_slots;
    std::size_t m_first = 0;
    std::size_t m_count = 0;
    bool m_ended = false;
    bool m_cutShort = false;
    // The damage passed since the last packet read, not yet tied to a packet.
    bool m_hasGap = false;
    _S_qdfChannelLoss m_gap;
    // The index of the packet read last, and whether it links to no next packet.
    bool m_hasPreviousIndex = false;
    std::uint32_t m_previousIndex = 0;
    bool m_previousLinkEnds = false;
    // Where the packet read last ends (the data start before the first).
    std::uint64_t m_previousEnd = 0;
    // The date of the record kept last (m_hasLast: it has one to compare with).
    bool m_hasGiven = false;
    bool m_hasLast = false;
    std::int64_t m_lastDate = 0;
    // The place of loss that waits for the next record kept.
    bool m_hasPending = false;
    _S_qdfChannelLoss m_pending;
    std::vector<_S_qdfChannelLoss> m_losses;
    std::vector<std::uint64_t> m_leftOut;
    std::uint64_t m_lossCount = 0;
    std::uint64_t m_lostRecords = 0;
    bool m_lostRecordsKnown = true;
};

// The warnings on what the checked readings of one file lost, with their inserts. Every tool that
// reads QDF files has them in its catalogue, in this order from one id (F_lossWarningText):
//   cutShort (path, channel, seconds of the channel's last record, file size);
//   damaged (path, first byte, byte after the last, reason, channel, what was lost);
//   damagedElsewhere (path, places, records);
//   cutBeforeFirstPacket (path, file size, channel).
// The places of every reading are told in file order, the first CQdfCheckedChannelReader::kMaxLosses
// of them; damagedElsewhere counts the rest.
enum class E_qdfLossWarning : std::uint32_t
{
    cutShort = 0,
    damaged = 1,
    damagedElsewhere = 2,
    cutBeforeFirstPacket = 3,
};
constexpr const char* F_lossWarningText(E_qdfLossWarning kind)
{
    switch (kind)
    {
    case E_qdfLossWarning::cutShort:
        return "the input file %1 is cut short: its channel %2 goes on beyond the end of the file (%4 "
               "bytes), "
               "so its data after %3 s are lost.";
    case E_qdfLossWarning::damaged:
        return "the input file %1 is damaged at bytes %2 to %3 (%4): its channel %5 loses %6.";
    case E_qdfLossWarning::damagedElsewhere:
        return "the input file %1 is damaged at %2 more places, where its channels lose %3 more records.";
    case E_qdfLossWarning::cutBeforeFirstPacket:
        return "the input file %1 is cut short (%2 bytes) before any packet of its channel %3: the channel's "
               "data, if it had any, are lost.";
    }
    return "";
}
struct _S_qdfLossWarning
{
    E_qdfLossWarning kind;
    std::vector<std::string> inserts;
};
// A reading and the shift of its channel's dates (ticks) for the times told.
struct _S_qdfCheckedReading
{
    const CQdfCheckedChannelReader* reader = nullptr;
    std::int64_t shiftTicks = 0;
};
std::vector<_S_qdfLossWarning> F_describeLosses(const std::string& path,
                                                const std::vector<_S_qdfCheckedReading>& readings);

// The words of a warning on a loss: the reason ("bytes that form no valid packet"), and what the
// channel lost, its file dates shifted by shiftTicks and written in seconds ("2 records between
// 12.300 s and 12.600 s", "no record", "records after 12.300 s").
std::string F_lossReasonText(E_qdfLoss reason);
std::string F_lostRecordsText(const _S_qdfChannelLoss& loss, std::int64_t shiftTicks = 0);
// Seconds of file time (ticks + shiftTicks), with 3 decimals whatever the locale.
std::string F_fileSecondsText(std::int64_t ticks, std::int64_t shiftTicks = 0);

} // namespace Storage_Qdf
