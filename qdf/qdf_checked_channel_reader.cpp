#include "qdf/qdf_checked_channel_reader.h"

#include "qdf/qdf_byte_order.h"
#include "qdf/qdf_field_def.h"
#include "qdf/qdf_packet_def.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace Storage_Qdf
{

namespace
{

bool F_beginsWithDate(const CQdfPacketDef& packetDef, std::uint32_t payloadSize)
{
    const CQdfFieldDef* first =
        packetDef.F_getFieldCount() > 0 ? packetDef.F_getFieldDef(std::uint16_t{0}) : nullptr;
    return first != nullptr && first->F_getType() == CQdfFieldDef::typeDate && first->F_getCount() == 1 &&
           payloadSize >= 8;
}

} // namespace

CQdfCheckedChannelReader::CQdfCheckedChannelReader(CQdfChannel& channel, std::uint32_t payloadSize)
    : m_channel(&channel), m_file(&channel.F_getFile()), m_payloadSize(payloadSize),
      m_hasDate(F_beginsWithDate(channel.F_getPacketDef(), payloadSize)), m_slots(kLookAhead + 1)
{
    for (_S_slot& slot : m_slots)
        slot.payload.resize(payloadSize);
}

bool CQdfCheckedChannelReader::F_start()
{
    m_first = m_count = 0;
    m_ended = m_cutShort = m_hasGap = m_hasPreviousIndex = m_previousLinkEnds = m_hasGiven = m_hasLast =
        m_hasPending = false;
    m_losses.clear();
    m_leftOut.clear();
    m_lossCount = m_lostRecords = 0;
    m_lostRecordsKnown = true;
    // What other readings of the file passed is theirs to say; this one walks to its first packet
    // anew, so that it meets the damage before it itself.
    if (m_file->F_hasPendingDamages())
        m_file->F_takeDamages();
    m_channel->P_setPosition(0);
    m_previousEnd = m_file->F_getDataStartPosition();
    const bool found = m_channel->F_readFirstPacket();
    P_takeDamages();
    if (!found)
    {
        // A channel without any packet has no chain to tell a loss by: the damage its walk passed
        // is other readings' to say.
        m_ended = true;
        m_cutShort = F_endsInsidePacket();
        m_hasGap = false;
    }
    return found;
}

void CQdfCheckedChannelReader::P_addToGap(E_qdfLoss reason, std::uint64_t from, std::uint64_t to)
{
    // The bytes passed say more than the link that led to them: a broken link alone gives the span.
    const bool link = reason == E_qdfLoss::brokenLink;
    if (m_hasGap && link && m_gap.reason != E_qdfLoss::brokenLink)
        return;
    if (!m_hasGap || (!link && m_gap.reason == E_qdfLoss::brokenLink))
    {
        m_hasGap = true;
        m_gap = _S_qdfChannelLoss();
        m_gap.reason = reason;
        m_gap.from = from;
        m_gap.to = to;
        return;
    }
    m_gap.from = std::min(m_gap.from, from);
    m_gap.to = std::max(m_gap.to, to);
}

void CQdfCheckedChannelReader::P_takeDamages()
{
    if (!m_file->F_hasPendingDamages())
        return;
    for (const _S_qdfDamage& damage : m_file->F_takeDamages())
    {
        if (damage.kind == E_qdfDamage::noPacket)
            P_addToGap(E_qdfLoss::noPacket, damage.from, damage.to);
        else // the head that holds the link: where it led may lie anywhere, even beyond the file
            P_addToGap(E_qdfLoss::brokenLink, damage.from, damage.from + _S_qdfPacketHead::kSize);
    }
}

void CQdfCheckedChannelReader::P_fill()
{
    while (m_count < m_slots.size() && !m_ended)
    {
        _S_slot& slot = F_slot(m_count);
        if (m_file->F_hasPendingDamages())
            m_file->F_takeDamages();
        std::uint32_t countRead = 0;
        const bool read =
            m_channel->F_readNextPacket(slot.payload.data(), m_payloadSize, countRead, &slot.head);
        P_takeDamages();
        // A packet of the channel larger than its definition did not fit: passed over as one smaller
        // than it is, the reading goes on after it.
        const bool larger = !read && countRead > 0 && m_channel->F_passNextPacket(&slot.head);
        if (larger)
            P_takeDamages();
        if (!read && !larger)
        {
            m_ended = true;
            m_cutShort = m_channel->F_isCutShort();
            // After a packet that links to no next one the reading walked on in case the channel goes
            // on unlinked: damage it passed without finding any is not this channel's loss.
            if (m_hasGap && m_previousLinkEnds && m_gap.reason != E_qdfLoss::wrongSize)
                m_hasGap = false;
            if (m_hasGap)
                m_gap.recordsKnown = false;
            break;
        }
        slot.position = m_channel->F_getPreviousPacketPosition();
        if (larger || countRead != m_payloadSize)
        {
            m_leftOut.push_back(slot.position);
            P_addToGap(E_qdfLoss::wrongSize, slot.position, slot.position + slot.head.size);
            m_previousEnd = slot.position + slot.head.size;
            continue;
        }
        slot.date = m_hasDate ? static_cast<std::int64_t>(F_getLe64(slot.payload.data())) : 0;
        slot.hasGap = m_hasGap;
        if (m_hasGap)
        {
            // The indexes count the channel's packets: those between were lost. A count that would
            // not fit between the two packets means a damaged index.
            slot.gap = m_gap;
            const std::uint32_t previous = m_hasPreviousIndex ? m_previousIndex + 1 : 0;
            const std::uint64_t room =
                slot.position > m_previousEnd ? (slot.position - m_previousEnd) / slot.head.size : 0;
            slot.gap.recordsKnown = slot.head.index >= previous && slot.head.index - previous <= room;
            slot.gap.records = slot.gap.recordsKnown ? slot.head.index - previous : 0;
            // Damage that cost this channel no record (a link repaired by the walk, other channels'
            // bytes passed on the way) is not this reading's loss.
            slot.hasGap = !slot.gap.recordsKnown || slot.gap.records > 0;
            m_hasGap = false;
        }
        m_hasPreviousIndex = true;
        m_previousIndex = slot.head.index;
        m_previousLinkEnds = slot.head.distanceForward == 0;
        m_previousEnd = slot.position + slot.head.size;
        ++m_count;
    }
}

bool CQdfCheckedChannelReader::F_accepts()
{
    if (!m_hasDate)
        return true;
    const std::int64_t date = F_slot(0).date;
    std::size_t notEarlier = 0;
    std::size_t earlier = 0;
    if (m_hasLast && date < m_lastDate)
    {
        // Earlier than the record kept last: kept only when most of the records after it are too,
        // so that the channel's time went back rather than this record's date was damaged.
        for (std::size_t i = 1; i < m_count; ++i)
            ++(F_slot(i).date < m_lastDate ? earlier : notEarlier);
        return earlier > notEarlier;
    }
    // Later than most of the records after it (those not earlier than the record kept last): its
    // date was damaged.
    for (std::size_t i = 1; i < m_count; ++i)
    {
        const std::int64_t next = F_slot(i).date;
        if (!m_hasLast || next >= m_lastDate)
            ++(next < date ? earlier : notEarlier);
    }
    return earlier <= notEarlier;
}

void CQdfCheckedChannelReader::P_addToPending(const _S_qdfChannelLoss& loss)
{
    if (!m_hasPending)
    {
        m_hasPending = true;
        m_pending = loss;
        m_pending.hasBefore = m_hasLast;
        m_pending.before = m_lastDate;
        return;
    }
    m_pending.from = std::min(m_pending.from, loss.from);
    m_pending.to = std::max(m_pending.to, loss.to);
    m_pending.records += loss.records;
    m_pending.recordsKnown = m_pending.recordsKnown && loss.recordsKnown;
}

void CQdfCheckedChannelReader::P_closePending(bool hasAfter, std::int64_t after)
{
    if (!m_hasPending)
        return;
    m_hasPending = false;
    m_pending.hasAfter = hasAfter;
    m_pending.after = after;
    ++m_lossCount;
    m_lostRecords += m_pending.records;
    m_lostRecordsKnown = m_lostRecordsKnown && m_pending.recordsKnown;
    if (m_losses.size() < kMaxLosses)
        m_losses.push_back(m_pending);
}

CQdfCheckedChannelReader::E_read CQdfCheckedChannelReader::F_readNext(void* payload, _S_qdfPacketHead* head,
                                                                      std::uint64_t* position)
{
    for (;;)
    {
        P_fill();
        if (m_count == 0)
        {
            if (m_hasGap)
            {
                P_addToPending(m_gap);
                m_hasGap = false;
            }
            P_closePending(false, 0);
            return m_cutShort ? E_read::cutShort : E_read::end;
        }
        _S_slot& slot = F_slot(0);
        const bool accepted = F_accepts();
        if (slot.hasGap)
            P_addToPending(slot.gap);
        if (!accepted)
        {
            _S_qdfChannelLoss dropped;
            dropped.reason = E_qdfLoss::outOfOrder;
            dropped.from = slot.position;
            dropped.to = slot.position + slot.head.size;
            dropped.records = 1;
            P_addToPending(dropped);
            m_leftOut.push_back(slot.position);
        }
        else
        {
            P_closePending(m_hasDate, slot.date);
            std::memcpy(payload, slot.payload.data(), m_payloadSize);
            if (head)
                *head = slot.head;
            if (position)
                *position = slot.position;
            m_hasGiven = true;
            m_hasLast = m_hasDate;
            m_lastDate = slot.date;
        }
        m_first = (m_first + 1) % m_slots.size();
        --m_count;
        if (accepted)
            return E_read::record;
    }
}

bool CQdfCheckedChannelReader::F_endsInsidePacket()
{
    const std::uint64_t dataStart = m_file->F_getDataStartPosition();
    const std::uint64_t end = m_file->F_getKnownEndPosition();
    if (dataStart == 0 || end <= dataStart)
        return false;
    // A file that ends with a whole packet ends at the end of its last packet's trail.
    _S_qdfPacketTrail trail;
    _S_qdfPacketHead head;
    return !(end - dataStart >= kQdfMinPacketSize && m_file->F_setPosition(end - _S_qdfPacketTrail::kSize) &&
             m_file->F_readPacketTrail(trail) && trail.F_isPlausible() && trail.size <= end - dataStart &&
             m_file->F_readValidPacketAt(end - trail.size, head));
}

std::string F_fileSecondsText(std::int64_t ticks, std::int64_t shiftTicks)
{
    // In floating point: a damaged date and a shift must not overflow.
    char text[512];
    const double seconds = (static_cast<double>(ticks) + static_cast<double>(shiftTicks)) / 1e7;
    const auto written = std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed, 3);
    return written.ec == std::errc() ? std::string(text, written.ptr) : std::string("?");
}

std::string F_lossReasonText(E_qdfLoss reason)
{
    switch (reason)
    {
    case E_qdfLoss::noPacket:
        return "bytes that form no valid packet";
    case E_qdfLoss::brokenLink:
        return "a broken link between packets";
    case E_qdfLoss::outOfOrder:
        return "a record dated out of time order";
    case E_qdfLoss::wrongSize:
        return "a packet of another size than its channel's";
    }
    return "damage";
}

std::string F_lostRecordsText(const _S_qdfChannelLoss& loss, std::int64_t shiftTicks)
{
    std::string text;
    if (!loss.recordsKnown)
        text = loss.records == 0 ? "records" : "at least " + std::to_string(loss.records) + " records";
    else if (loss.records == 0)
        text = "no record";
    else
        text = std::to_string(loss.records) + (loss.records == 1 ? " record" : " records");
    if (loss.hasBefore && loss.hasAfter)
        text += " between " + F_fileSecondsText(loss.before, shiftTicks) + " s and " +
                F_fileSecondsText(loss.after, shiftTicks) + " s";
    else if (loss.hasBefore)
        text += " after " + F_fileSecondsText(loss.before, shiftTicks) + " s";
    else if (loss.hasAfter)
        text += " before " + F_fileSecondsText(loss.after, shiftTicks) + " s";
    return text;
}

std::vector<_S_qdfLossWarning> F_describeLosses(const std::string& path,
                                                const std::vector<_S_qdfCheckedReading>& readings)
{
    std::vector<_S_qdfLossWarning> warnings;
    struct _S_place
    {
        const _S_qdfChannelLoss* loss;
        const _S_qdfCheckedReading* reading;
    };
    std::vector<_S_place> places;
    std::uint64_t count = 0;
    std::uint64_t records = 0;
    bool recordsKnown = true;
    for (const _S_qdfCheckedReading& reading : readings)
    {
        const CQdfCheckedChannelReader& reader = *reading.reader;
        const std::string channel = reader.F_getChannel().F_getName();
        const std::string size = std::to_string(reader.F_getChannel().F_getFile().F_getKnownEndPosition());
        std::int64_t last = 0;
        if (reader.F_isCutShort() && reader.F_getLastDate(last))
            warnings.push_back({E_qdfLossWarning::cutShort,
                                {path, channel, F_fileSecondsText(last, reading.shiftTicks), size}});
        else if (reader.F_isCutShort())
            warnings.push_back({E_qdfLossWarning::cutBeforeFirstPacket, {path, size, channel}});
        for (const _S_qdfChannelLoss& loss : reader.F_getLosses())
            places.push_back({&loss, &reading});
        count += reader.F_getLossCount();
        records += reader.F_getLostRecords();
        recordsKnown = recordsKnown && reader.F_areLostRecordsKnown();
    }
    std::stable_sort(places.begin(), places.end(),
                     [](const _S_place& a, const _S_place& b) { return a.loss->from < b.loss->from; });
    if (places.size() > CQdfCheckedChannelReader::kMaxLosses)
        places.resize(CQdfCheckedChannelReader::kMaxLosses);
    for (const _S_place& place : places)
    {
        const _S_qdfChannelLoss& loss = *place.loss;
        warnings.push_back({E_qdfLossWarning::damaged,
                            {path, std::to_string(loss.from), std::to_string(loss.to),
                             F_lossReasonText(loss.reason), place.reading->reader->F_getChannel().F_getName(),
                             F_lostRecordsText(loss, place.reading->shiftTicks)}});
        --count;
        records -= loss.records;
    }
    if (count > 0)
        warnings.push_back(
            {E_qdfLossWarning::damagedElsewhere,
             {path, std::to_string(count), (recordsKnown ? "" : "at least ") + std::to_string(records)}});
    return warnings;
}

} // namespace Storage_Qdf
