/*
 * Reads one channel's packets out of a file where the packets of several channels lie mixed,
 * following the distances stored in the packet heads and searching packet by packet where a link
 * is absent or does not hold. The methods share the cursor, the position of the packet before it
 * and the forward distance that led to the cursor; 0 means unset in each. The file object's
 * position is only scratch space here: helpers move it freely, so each access sets it first, and
 * failing reads put it back on the cursor.
 */
#include "qdf/qdf_channel.h"

#include "qdf/qdf_file.h"
#include "qdf/qdf_records.h"

#include <algorithm>
#include <cstring>

namespace Storage_Qdf
{

namespace
{

// After this many interpolation steps the index search halves the bracket instead, so that a
// file with an uneven spread of packets still gives a short search.
constexpr int kInterpolationSteps = 16;

} // namespace

// Keeps the addresses of the file and the packet definition, so both must outlive the channel. The
// cursor starts at 0, which makes the first forward read look for the channel's first packet.
CQdfChannel::CQdfChannel(CQdfFile& file, std::uint16_t id, const std::string& name,
                         const std::string& description, const CQdfPacketDef& packetDef)
    : m_file(&file), m_packetDef(&packetDef), m_cursor(0), m_firstPacket(0), m_lastPacket(0),
      m_previousPacket(0), m_cursorLink(0)
{
    m_record.channelId = id;
    P_setTextField(m_record.name, sizeof m_record.name, name);
    P_setTextField(m_record.description, sizeof m_record.description, description);
    m_record.packetDefId = packetDef.F_getId();
}

std::string CQdfChannel::F_getName() const
{
    return F_getTextField(m_record.name, sizeof m_record.name);
}

std::string CQdfChannel::F_getDescription() const
{
    return F_getTextField(m_record.description, sizeof m_record.description);
}

// Puts the file's position back on the cursor and hands the given result through, so that callers
// can end with one return. A cursor beyond the known end, left by a forward link, is skipped.
bool CQdfChannel::P_restorePosition(bool result)
{
    if (m_cursor <= m_file->F_getKnownEndPosition())
        m_file->F_setPosition(m_cursor);
    return result;
}

// Position of the packet that the head's back distance names, or 0 for none. A distance larger
// than the position would wrap the unsigned subtraction, so it counts as no link.
std::uint64_t CQdfChannel::F_linkBack(std::uint64_t position, const _S_qdfPacketHead& head)
{
    if (head.distanceBack == 0 || head.distanceBack > position)
        return 0;
    return position - head.distanceBack;
}

// Goes forward from position, one packet size at a time, to the first valid packet of this
// channel; a packet that starts exactly at position counts. The output position is written only on
// success.
bool CQdfChannel::F_walkToChannel(std::uint64_t position, std::uint64_t& found, _S_qdfPacketHead& head,
                                  const std::uint8_t** bytes)
{
    for (;;)
    {
        if (!m_file->F_readValidPacketAt(position, head, bytes))
        {
            // Reaching the known end is the normal way to run out of packets, so no damage is
            // recorded.
            if (position >= m_file->F_getKnownEndPosition())
                return false;
            // Damaged bytes: on with the next valid packet. Bytes that end the file without one are
            // damage too, unless they are the start of a packet still cut off by the end.
            _S_qdfPacketHead next;
            // The search starts one byte further on, since no valid packet starts at position
            // itself.
            if (!m_file->F_setPosition(position + 1) || !m_file->F_readNextPacket(next))
            {
                if (!m_file->F_isCutByEnd(position))
                    m_file->P_setDamaged(E_qdfDamage::noPacket, position, m_file->F_getKnownEndPosition());
                return false;
            }
            const std::uint64_t nextPosition = m_file->F_getPosition();
            m_file->P_setDamaged(E_qdfDamage::noPacket, position, nextPosition);
            position = nextPosition;
            // The packet found is read again at the top of the loop, which fills head and bytes
            // for it and checks its channel.
            continue;
        }
        if (head.channelId == F_getId())
        {
            found = position;
            return true;
        }
        position += head.size;
    }
}

// Finds the nearest valid packet, of whichever channel, that ends at or before position. Callers
// use it when the trail just before position cannot be trusted to give the packet's size.
bool CQdfChannel::F_scanBack(std::uint64_t position, std::uint64_t& found, _S_qdfPacketHead& head)
{
    const std::uint64_t dataStart = m_file->F_getDataStartPosition();
    for (std::uint64_t from = position; from > dataStart;)
    {
        if (!m_file->F_setPosition(from) || !m_file->F_readPreviousPacket(head))
            return false;
        const std::uint64_t start = m_file->F_getPosition();
        // Each round must end up strictly before the last one; otherwise the loop might not
        // finish.
        if (start < dataStart || start >= from)
            return false;
        // With position 1000, a frame at 950 of size 80 would end at 1030 and is passed over; one
        // at 900 of size 60 ends at 960 and is taken.
        if (head.size <= position - start)
        {
            found = start;
            return true;
        }
        from = start; // a frame that overlaps position: look before it
    }
    return false;
}

// Goes backwards from position to the nearest earlier packet of this channel, taking each packet's
// size from the trail that ends where the next packet starts. The argument fromPacket says whether
// position is known to be a packet boundary; only then is a gap before it recorded as damage.
bool CQdfChannel::F_stepBackToChannel(std::uint64_t position, std::uint64_t& found, _S_qdfPacketHead& head,
                                      bool fromPacket)
{
    const std::uint64_t dataStart = m_file->F_getDataStartPosition();
    if (dataStart == 0 || position > m_file->F_getKnownEndPosition())
        return false;
    _S_qdfPacketHead candidate;
    _S_qdfPacketTrail trail;
    // With less room than the smallest packet nothing can precede position; the test also keeps
    // the trail's address from falling before the data start.
    while (position >= dataStart + kQdfMinPacketSize)
    {
        std::uint64_t start = 0;
        // The trail's size is checked against the room back to the data start before it is
        // subtracted, and the packet it leads to must be valid as well.
        if (m_file->F_setPosition(position - _S_qdfPacketTrail::kSize) && m_file->F_readPacketTrail(trail) &&
            trail.F_isPlausible() && trail.size <= position - dataStart &&
            m_file->F_readValidPacketAt(position - trail.size, candidate))
            start = position - trail.size;
        else
        {
            // A damaged trail or packet before position: on with the nearest valid packet before it.
            if (!F_scanBack(position, start, candidate))
                return false;
            if (fromPacket)
                m_file->P_setDamaged(E_qdfDamage::noPacket, start + candidate.size, position);
        }
        // From here on position is the start of a packet that was read as valid, so a later gap
        // before it is damage.
        fromPacket = true;
        if (candidate.channelId == F_getId())
        {
            found = start;
            head = candidate;
            return true;
        }
        position = start;
    }
    return false;
}

// Finds the packet of this channel before the cursor without moving the cursor. The remembered
// back link is tried first, and it is accepted only if that packet is valid, belongs to this
// channel and links to the cursor; otherwise the packets are stepped over by their trails. When
// bytes comes back null, the payload has to be read through the file.
bool CQdfChannel::F_findPreviousPacket(std::uint64_t& found, _S_qdfPacketHead& head,
                                       const std::uint8_t** bytes)
{
    if (m_previousPacket != 0 && m_previousPacket < m_cursor)
    {
        if (m_file->F_readValidPacketAt(m_previousPacket, head, bytes) && head.channelId == F_getId() &&
            F_linksToCursor(m_previousPacket, head.size, head.distanceForward))
        {
            found = m_previousPacket;
            return true;
        }
        // A link that does not lead to the packet of this channel before the cursor.
        m_file->P_setDamaged(E_qdfDamage::brokenLink, m_cursor, m_previousPacket);
    }
    // Step back from the cursor.
    if (bytes)
        *bytes = nullptr;
    // From the end of the file, look for the last complete packet first (the file may end with a
    // truncated packet, or the cursor came from a link beyond the end).
    if (m_cursor >= m_file->F_getKnownEndPosition())
        return F_findLastPacket(found, head);
    // A cursor set inside a packet is no sign of damage before it.
    _S_qdfPacketHead atCursor;
    return F_stepBackToChannel(m_cursor, found, head, m_file->F_readValidPacketAt(m_cursor, atCursor));
}

// Copies the payload from bytes when the packet is already in memory, else reads it through the
// file. A buffer that is too small still receives what fits: for a payload of 100 and a buffer of
// 64, countRead is 64 and the result is false.
bool CQdfChannel::F_readPayload(std::uint64_t position, const _S_qdfPacketHead& head,
                                const std::uint8_t* bytes, void* buffer, std::uint32_t bufferSize,
                                std::uint32_t& countRead)
{
    const std::uint32_t payloadSize = head.F_getPayloadSize();
    const std::uint32_t count = std::min(payloadSize, bufferSize);
    if (bytes)
    {
        // An empty payload may come with a null buffer, which memcpy must not be given even for a
        // count of 0.
        if (count > 0)
            std::memcpy(buffer, bytes + _S_qdfPacketHead::kSize, count);
    }
    else if (!m_file->F_setPosition(position + _S_qdfPacketHead::kSize) ||
             (count > 0 && !m_file->F_read(buffer, count)))
        return false;
    countRead = count;
    return count == payloadSize;
}

bool CQdfChannel::F_passNextPacket(_S_qdfPacketHead* head, std::uint64_t* position)
{
    std::uint32_t countRead = 0;
    if (!F_readNextPacketSlow(nullptr, 0, countRead, head, false))
        return false;
    // The read has already moved the cursor past the packet, so its start is now the previous
    // packet.
    if (position)
        *position = m_previousPacket;
    return true;
}

bool CQdfChannel::F_passPreviousPacket(_S_qdfPacketHead* head, std::uint64_t* position)
{
    std::uint32_t countRead = 0;
    if (!F_readPreviousPacketSlow(nullptr, 0, countRead, head, false))
        return false;
    // After a backward read the cursor stands on the packet itself.
    if (position)
        *position = m_cursor;
    return true;
}

// Reads the packet at or after the cursor and moves the cursor to where the next one is expected.
// With payload false only the head is looked at. When no packet is found or the payload does not
// fit, the cursor does not advance, so the same packet can be asked for again.
bool CQdfChannel::F_readNextPacketSlow(void* buffer, std::uint32_t bufferSize, std::uint32_t& countRead,
                                       _S_qdfPacketHead* head, bool payload)
{
    countRead = 0;
    if (!m_file->F_isOpen())
    {
        // A cursor of 0 makes reading start at the first packet once the file is open again.
        m_cursor = 0;
        return false;
    }
    if (m_cursor == 0 && !F_readFirstPacket())
        return false;

    const std::uint64_t end = m_file->F_getKnownEndPosition();
    if (m_cursor > end)
    {
        // The last forward link points beyond the end known to the file object.
        std::uint64_t systemEnd = 0;
        // Returns before the link is judged, so growth is not recorded as damage and the cursor
        // stays on the expected packet.
        if (m_file->F_getAccess() == E_qdfFileAccess::readOnly && m_file->F_getSystemEndPosition(systemEnd) &&
            m_cursor <= systemEnd)
            return false; // the file has grown: the caller refreshes the end and reads again
    }

    std::uint64_t position = 0;
    _S_qdfPacketHead packetHead;
    const std::uint8_t* bytes = nullptr;
    bool found = false;
    // Without a link the cursor is just a place to search from. With one, the packet must start
    // exactly there and its back distance must equal the forward distance that led to it.
    if (m_cursorLink == 0)
        found = F_walkToChannel(m_cursor, position, packetHead, &bytes);
    else if (m_cursor <= end && m_file->F_readValidPacketAt(m_cursor, packetHead, &bytes) &&
             packetHead.channelId == F_getId() && packetHead.distanceBack == m_cursorLink)
    {
        found = true;
        position = m_cursor;
    }
    else
    {
        // The link leads beyond the end or to no packet of this channel that links back: on from the
        // end of the packet read last. A link beyond the end, or to a packet still cut off by it,
        // may be the file's truncation or its growth; one to anything else is damage.
        const bool damagedLink = m_cursor < end && !m_file->F_isCutByEnd(m_cursor);
        _S_qdfPacketHead previous;
        found = m_previousPacket != 0 && m_file->F_readValidPacketAt(m_previousPacket, previous) &&
                previous.channelId == F_getId() &&
                F_walkToChannel(m_previousPacket + previous.size, position, packetHead, &bytes);
        // If the walk found a packet of this channel although the link failed, the file goes on
        // past that point, so the link was wrong and not merely ahead of the file's end.
        if (found || damagedLink)
            m_file->P_setDamaged(E_qdfDamage::brokenLink, m_previousPacket, m_cursor);
    }
    if (!found || (payload && !F_readPayload(position, packetHead, bytes, buffer, bufferSize, countRead)))
        return P_restorePosition(false);

    // Remembers the furthest packet seen, as a first guess for F_readLastPacket.
    if (position > m_lastPacket)
        m_lastPacket = position;
    m_previousPacket = position;
    m_cursorLink = packetHead.distanceForward;
    // For a packet at 1000 of size 60 with a forward distance of 200, the cursor becomes 1200 and
    // the packet there must link back by 200. With a forward distance of 0 the cursor becomes 1060
    // and the next read walks on from there, so packets appended later are found.
    m_cursor = position + (packetHead.distanceForward != 0 ? packetHead.distanceForward : packetHead.size);
    if (head)
        *head = packetHead;
    return true;
}

// Reads the packet before the cursor and leaves the cursor on its start, so a forward read after
// it returns the same packet. A cursor of 0 has nothing before it.
bool CQdfChannel::F_readPreviousPacketSlow(void* buffer, std::uint32_t bufferSize, std::uint32_t& countRead,
                                           _S_qdfPacketHead* head, bool payload)
{
    countRead = 0;
    if (m_cursor == 0 || !m_file->F_isOpen())
        return false;
    std::uint64_t position = 0;
    _S_qdfPacketHead packetHead;
    const std::uint8_t* bytes = nullptr;
    if (!F_findPreviousPacket(position, packetHead, &bytes) ||
        (payload && !F_readPayload(position, packetHead, bytes, buffer, bufferSize, countRead)))
    {
        // Drops the remembered link, so the next attempt finds the packet by stepping back from
        // the cursor.
        m_previousPacket = 0;
        return P_restorePosition(false);
    }
    m_cursor = position;
    m_cursorLink = 0;
    // The packet's own back link lets the next backward read go straight to its predecessor.
    m_previousPacket = F_linkBack(position, packetHead);
    if (head)
        *head = packetHead;
    return true;
}

// Reads up to count packets whose payloads have exactly payloadSize bytes, packed one after the
// other into buffer, and returns how many it got. It stops before a packet of another size. Only
// the packets counted in the result are meaningful; the buffer behind them may have been written
// to.
std::uint32_t CQdfChannel::F_readNextPackets(void* buffer, std::uint32_t payloadSize, std::uint32_t count)
{
    // Also keeps the addition of the frame size below from wrapping.
    if (payloadSize > kQdfMaxPayloadSize)
        return 0;
    auto* out = static_cast<std::uint8_t*>(buffer);
    const std::uint32_t size = payloadSize + kQdfMinPacketSize;
    // The head's first 8 bytes and the trail every packet of the batch must have.
    const std::uint64_t front =
        CQdfFile::kHeadMarker | (std::uint64_t(m_record.channelId) << 16) | (std::uint64_t(size) << 32);
    const std::uint64_t back = (front & ~std::uint64_t(0xFFFFu)) | CQdfFile::kTrailMarker;
    std::uint32_t done = 0;
    while (done < count)
    {
        // The packets that lie whole in the read window, in place; the cursor and links in locals.
        std::uint64_t available = 0;
        const std::uint8_t* packet = m_cursor != 0 ? m_file->F_peekLoaded(m_cursor, available) : nullptr;
        if (packet)
        {
            std::uint64_t cursor = m_cursor;
            std::uint64_t previous = m_previousPacket;
            std::uint32_t link = m_cursorLink;
            const std::uint32_t start = done;
            // The packet must lie whole in the window, match head and trail, and link back by the
            // distance that was followed to reach it. Offset 12 holds the back distance and offset
            // 16 the forward distance.
            while (done < count && available >= size && F_getLe64(packet) == front &&
                   F_getLe64(packet + size - _S_qdfPacketTrail::kSize) == back &&
                   (link == 0 || F_getLe32(packet + 12) == link))
            {
                P_copyBytes(out, packet + _S_qdfPacketHead::kSize, payloadSize);
                out += payloadSize;
                ++done;
                previous = cursor;
                link = F_getLe32(packet + 16);
                const std::uint32_t step = link != 0 ? link : size;
                cursor += step;
                // The cursor has already moved on; the next packet starts outside the window, and
                // subtracting the step from available could wrap.
                if (step >= available)
                    break;
                packet += step;
                available -= step;
                // While the packets lie the same distance apart (both links equal to it), a counted
                // loop over those that lie whole in the window: the next packet's address does not
                // wait for the load of its link.
                if (link == 0 || available < size)
                    continue;
                const std::uint64_t links = step | (std::uint64_t(step) << 32);
                // With 1000 bytes available, size 100 and step 300, (1000 - 100) / 300 + 1 = 4
                // packets fit, at offsets 0, 300, 600 and 900.
                const std::uint64_t fit = (available - size) / step + 1;
                const std::uint64_t limit = std::min<std::uint64_t>(fit, count - done);
                std::uint64_t k = 0;
                for (; k < limit; ++k, packet += step)
                {
                    if (F_getLe64(packet) != front ||
                        F_getLe64(packet + size - _S_qdfPacketTrail::kSize) != back ||
                        F_getLe64(packet + 12) != links)
                        break;
                    P_copyBytes(out + k * payloadSize, packet + _S_qdfPacketHead::kSize, payloadSize);
                }
                // The very first packet broke the pattern; the outer test decides about it, since
                // it may be valid with another forward distance.
                if (k == 0)
                    continue;
                out += k * payloadSize;
                done += static_cast<std::uint32_t>(k);
                // With the cursor at 5000, step 300 and k = 4, the previous packet is at 5900 and
                // the cursor becomes 6200. The link stays equal to step, as each packet taken had
                // that forward distance.
                previous = cursor + (k - 1) * step;
                cursor += k * step;
                // Must come before the subtraction: in the example 4 * 300 exceeds the 1000 bytes
                // available and would wrap.
                if (k == fit)
                    break; // the next packet does not lie whole in the window
                available -= k * step;
            }
            if (done != start)
            {
                m_cursor = cursor;
                m_previousPacket = previous;
                m_cursorLink = link;
                if (previous > m_lastPacket)
                    m_lastPacket = previous;
                // Tries the window again; if the next packet does not match there, no progress is
                // made and the full way below takes over.
                continue;
            }
        }
        // Anything else (the window's end, a packet of another channel between, damage, the end of
        // the channel): one packet the full way, kept only when it has the batch's size.
        const std::uint64_t cursor = m_cursor;
        const std::uint64_t previous = m_previousPacket;
        const std::uint64_t last = m_lastPacket;
        const std::uint32_t link = m_cursorLink;
        std::uint32_t countRead = 0;
        if (!F_readNextPacket(out, payloadSize, countRead))
            break;
        // A shorter packet is read successfully but does not belong in the batch. Putting the
        // saved state back leaves it as the next packet to read.
        if (countRead != payloadSize)
        {
            m_cursor = cursor;
            m_previousPacket = previous;
            m_lastPacket = last;
            m_cursorLink = link;
            P_restorePosition(false);
            break;
        }
        out += payloadSize;
        ++done;
    }
    return done;
}

// Places the cursor on the channel's first packet, not behind it, so the next forward read returns
// it. The remembered position is checked again before use; failing that, the walk starts at the
// data start, where 0 means there is none.
bool CQdfChannel::F_readFirstPacket(_S_qdfPacketHead* head)
{
    _S_qdfPacketHead packetHead;
    std::uint64_t position = m_firstPacket;
    bool found = position != 0 && m_file->F_readValidPacketAt(position, packetHead) &&
                 packetHead.channelId == F_getId();
    if (!found)
    {
        const std::uint64_t dataStart = m_file->F_getDataStartPosition();
        found = dataStart != 0 && F_walkToChannel(dataStart, position, packetHead);
    }
    if (!found)
    {
        m_cursor = m_firstPacket = m_previousPacket = 0;
        m_cursorLink = 0;
        return false;
    }
    m_firstPacket = m_cursor = position;
    m_previousPacket = 0;
    m_cursorLink = 0;
    if (head)
        *head = packetHead;
    return true;
}

// Finds the channel's last packet without touching the cursor: first the last valid packet of the
// file through the trail at its end, or by scanning back when that trail fails, then back to this
// channel if the packet is another's.
bool CQdfChannel::F_findLastPacket(std::uint64_t& found, _S_qdfPacketHead& head)
{
    const std::uint64_t dataStart = m_file->F_getDataStartPosition();
    const std::uint64_t end = m_file->F_getKnownEndPosition();
    if (dataStart == 0 || end < dataStart + kQdfMinPacketSize)
        return false;
    _S_qdfPacketTrail trail;
    std::uint64_t position = 0;
    if (m_file->F_setPosition(end - _S_qdfPacketTrail::kSize) && m_file->F_readPacketTrail(trail) &&
        trail.F_isPlausible() && trail.size <= end - dataStart &&
        m_file->F_readValidPacketAt(end - trail.size, head))
        position = end - trail.size;
    else if (F_scanBack(end, position, head))
    {
        // The bytes after the last valid packet: a packet cut off by the end, or damage.
        if (!m_file->F_isCutByEnd(position + head.size))
            m_file->P_setDamaged(E_qdfDamage::noPacket, position + head.size, end);
    }
    else
        return false;
    if (head.channelId == F_getId())
    {
        found = position;
        return true;
    }
    return F_stepBackToChannel(position, found, head);
}

// Tells whether the packet names a successor that the file does not hold completely: the link
// leads to the known end or beyond it, or to a packet cut off by it.
bool CQdfChannel::F_linksBeyondEnd(std::uint64_t position, const _S_qdfPacketHead& head)
{
    if (head.distanceForward == 0 || position == 0)
        return false;
    const std::uint64_t next = position + head.distanceForward;
    return next >= m_file->F_getKnownEndPosition() || m_file->F_isCutByEnd(next);
}

// The same question for the cursor. A nonzero link means the last packet read announced a
// successor, so running out of data here is a cut and not the channel's regular end.
bool CQdfChannel::F_isCutShort()
{
    if (m_cursorLink == 0 || m_cursor == 0)
        return false;
    return m_cursor >= m_file->F_getKnownEndPosition() || m_file->F_isCutByEnd(m_cursor);
}

// Places the cursor on the last packet, so the next forward read returns it. The remembered packet
// is accepted only while its forward distance is 0, because it is just the furthest one read so
// far and others may follow it.
bool CQdfChannel::F_readLastPacket(_S_qdfPacketHead* head)
{
    _S_qdfPacketHead packetHead;
    std::uint64_t position = m_lastPacket;
    const bool found = (position != 0 && m_file->F_readValidPacketAt(position, packetHead) &&
                        packetHead.channelId == F_getId() && packetHead.distanceForward == 0) ||
                       F_findLastPacket(position, packetHead);
    if (!found)
    {
        m_lastPacket = 0;
        return P_restorePosition(false);
    }
    m_lastPacket = m_cursor = position;
    m_cursorLink = 0;
    m_previousPacket = F_linkBack(position, packetHead);
    if (head)
        *head = packetHead;
    return true;
}

// Places the cursor on the packet with the given index, or restores it when there is none. The
// packet under the cursor serves as one bound of the search where it can, and the channel's first
// or last packet supplies the other. Index 0 goes to the first packet whatever index that packet
// carries.
bool CQdfChannel::F_seekPacket(std::uint32_t index)
{
    if (index == 0)
        return F_readFirstPacket();
    const std::uint64_t cursor = m_cursor;
    const std::uint64_t previous = m_previousPacket;
    const std::uint32_t cursorLink = m_cursorLink;

    bool haveLow = false;
    bool haveHigh = false;
    std::uint64_t lowPosition = 0;
    std::uint64_t highPosition = 0;
    _S_qdfPacketHead lowHead;
    _S_qdfPacketHead highHead;
    _S_qdfPacketHead head;
    if (m_cursor != 0 && m_file->F_readValidPacketAt(m_cursor, head) && head.channelId == F_getId())
    {
        if (head.index == index)
        {
            m_previousPacket = F_linkBack(m_cursor, head);
            m_cursorLink = 0;
            return true;
        }
        if (head.index < index)
        {
            haveLow = true;
            lowPosition = m_cursor;
            lowHead = head;
        }
        else
        {
            haveHigh = true;
            highPosition = m_cursor;
            highHead = head;
        }
    }
    bool ok = true;
    if (!haveLow)
    {
        ok = F_readFirstPacket(&lowHead);
        // F_readFirstPacket and F_readLastPacket report through the cursor, which is why the
        // cursor was saved above.
        lowPosition = m_cursor;
    }
    if (ok && !haveHigh)
    {
        ok = F_readLastPacket(&highHead);
        highPosition = m_cursor;
    }
    // The search needs positions that rise with the indexes and a wanted index within the bounds.
    ok = ok && lowHead.index <= index && index <= highHead.index && lowPosition <= highPosition;
    if (ok)
    {
        if (lowHead.index == index)
        {
            m_cursor = lowPosition;
            m_cursorLink = 0;
            m_previousPacket = F_linkBack(lowPosition, lowHead);
            return true;
        }
        if (highHead.index == index)
        {
            m_cursor = highPosition;
            m_cursorLink = 0;
            m_previousPacket = F_linkBack(highPosition, highHead);
            return true;
        }
        ok = F_seekBetween(index, lowPosition, lowHead, highPosition, highHead);
    }
    if (!ok)
    {
        m_cursor = cursor;
        m_previousPacket = previous;
        m_cursorLink = cursorLink;
        P_restorePosition(false);
    }
    return ok;
}

// Narrows a bracket of two packets of this channel until the wanted index is found. The index must
// lie strictly between those of the two bounds, which the caller has ruled out as matches.
bool CQdfChannel::F_seekBetween(std::uint32_t index, std::uint64_t lowPosition, _S_qdfPacketHead lowHead,
                                std::uint64_t highPosition, _S_qdfPacketHead highHead)
{
    std::uint64_t lastEstimate = 0;
    std::uint64_t position = 0;
    _S_qdfPacketHead head;
    for (int step = 0;; ++step)
    {
        // Neighbouring indexes leave no packet to find. The position test also guarantees that the
        // lower limit of the clamp below does not exceed its upper limit.
        if (highHead.index <= lowHead.index + 1 || highPosition <= lowPosition + lowHead.size)
            return false;
        // Estimate where the packet lies from the bracket's spread (integer division first).
        std::uint64_t estimate;
        // With index 10 at 1000 and index 20 at 6000, index 13 is expected at 1000 + 5000 / 10 * 3
        // = 2500. Dividing first keeps the product within the bracket's length.
        if (step < kInterpolationSteps)
            estimate = lowPosition + (highPosition - lowPosition) / (highHead.index - lowHead.index) *
                                         (index - lowHead.index);
        else
            estimate = lowPosition + (highPosition - lowPosition) / 2;
        // Repeating the last estimate would find the same packet again, so it moves on by about
        // one packet.
        if (estimate == lastEstimate)
            estimate += lowHead.distanceForward != 0 ? lowHead.distanceForward : lowHead.size;
        estimate = std::clamp(estimate, lowPosition + lowHead.size, highPosition - 1);
        lastEstimate = estimate;

        // The first packet of this channel at or after the estimate, else the upper bound's
        // predecessor.
        _S_qdfPacketHead any;
        // The estimate usually falls inside some packet, so the next packet start is sought first
        // and the walk to this channel begins there.
        bool found = m_file->F_setPosition(estimate) && m_file->F_readNextPacket(any) &&
                     F_walkToChannel(m_file->F_getPosition(), position, head) && position < highPosition;
        if (!found)
        {
            // Nothing of this channel lies between the estimate and the upper bound, so the
            // candidate is the packet just before that bound, by its back link or by stepping
            // back.
            const std::uint64_t back = F_linkBack(highPosition, highHead);
            found = back != 0 && back > lowPosition && m_file->F_readValidPacketAt(back, head) &&
                    head.channelId == F_getId();
            if (found)
                position = back;
            else
                found = F_stepBackToChannel(highPosition, position, head) && position > lowPosition;
            if (!found)
                return false;
        }

        if (head.index == index)
            break;
        // One packet off in either direction is settled by the direct link, provided the packet
        // there carries the wanted index; otherwise the bracket is narrowed as usual.
        if (head.index == index + 1)
        {
            const std::uint64_t back = F_linkBack(position, head);
            _S_qdfPacketHead before;
            if (back != 0 && m_file->F_readValidPacketAt(back, before) && before.channelId == F_getId() &&
                before.index == index)
            {
                position = back;
                head = before;
                break;
            }
        }
        else if (head.index + 1 == index && head.distanceForward != 0)
        {
            const std::uint64_t next = position + head.distanceForward;
            _S_qdfPacketHead after;
            if (m_file->F_readValidPacketAt(next, after) && after.channelId == F_getId() &&
                after.index == index)
            {
                position = next;
                head = after;
                break;
            }
        }
        // Narrow the bracket; indexes that do not lie strictly inside it mean a damaged chain.
        if (head.index <= lowHead.index || head.index >= highHead.index)
            return false;
        // The packet found replaces one bound, and being strictly inside the bracket by index it
        // makes the bracket smaller each round, so the search ends.
        if (head.index < index)
        {
            lowPosition = position;
            lowHead = head;
        }
        else
        {
            highPosition = position;
            highHead = head;
        }
    }
    m_cursor = position;
    m_cursorLink = 0;
    m_previousPacket = F_linkBack(position, head);
    return true;
}

// Writing goes through the file object under this channel's id; the reading cursor is not changed
// here.
bool CQdfChannel::F_writePacket(const CQdfPacket& packet)
{
    return m_file->F_writePacket(F_getId(), packet.F_getData(), packet.F_getSize());
}

bool CQdfChannel::F_writePacket(const void* payload, std::uint32_t size)
{
    return m_file->F_writePacket(F_getId(), payload, size);
}

// Overwrites the payload of the packet before the cursor, normally the one just read forwards, and
// keeps the cursor. Head and trail are not rewritten, which is why the new payload must have the
// old size.
bool CQdfChannel::F_rewritePacketPayload(const void* payload, std::uint32_t size)
{
    std::uint64_t position = 0;
    _S_qdfPacketHead head;
    // The size is compared before anything is written, so a wrong size leaves the file unchanged.
    bool ok = m_cursor != 0 && size <= kQdfMaxPayloadSize && F_findPreviousPacket(position, head) &&
              head.size == size + kQdfMinPacketSize;
    // The search for the packet has moved the file's position, so it is set to the payload's start
    // before the write.
    ok = ok && m_file->F_setPosition(position + _S_qdfPacketHead::kSize) && m_file->F_write(payload, size);
    return P_restorePosition(ok);
}

// Takes the position unchecked and forgets the remembered packets and links, so the next read
// searches from there. A position of 0 restarts at the first packet; the end position prepares for
// reading backwards.
void CQdfChannel::P_setPosition(std::uint64_t position)
{
    m_cursor = position;
    m_firstPacket = 0;
    m_lastPacket = 0;
    m_previousPacket = 0;
    m_cursorLink = 0;
}

} // namespace Storage_Qdf
