#include "qdf/qdf_channel.h"

#include "qdf/qdf_file.h"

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

CQdfChannel::CQdfChannel(CQdfFile& file, std::uint16_t id, const std::string& name, const std::string& description,
                         const CQdfPacketDef& packetDef)
    : m_file(&file), m_packetDef(&packetDef), m_cursor(0), m_firstPacket(0), m_lastPacket(0), m_previousPacket(0)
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

bool CQdfChannel::P_restorePosition(bool result)
{
    if (m_cursor <= m_file->F_getKnownEndPosition())
        m_file->F_setPosition(m_cursor);
    return result;
}

std::uint64_t CQdfChannel::F_linkBack(std::uint64_t position, const _S_qdfPacketHead& head)
{
    if (head.distanceBack == 0 || head.distanceBack > position)
        return 0;
    return position - head.distanceBack;
}

bool CQdfChannel::F_walkToChannel(std::uint64_t position, std::uint64_t& found, _S_qdfPacketHead& head,
                                  const std::uint8_t** bytes)
{
    for (;;)
    {
        if (!m_file->F_readValidPacketAt(position, head, bytes))
            return false;
        if (head.channelId == F_getId())
        {
            found = position;
            return true;
        }
        position += head.size;
    }
}

bool CQdfChannel::F_stepBackToChannel(std::uint64_t position, std::uint64_t& found, _S_qdfPacketHead& head)
{
    const std::uint64_t dataStart = m_file->F_getDataStartPosition();
    if (dataStart == 0 || position > m_file->F_getKnownEndPosition())
        return false;
    _S_qdfPacketHead candidate;
    _S_qdfPacketTrail trail;
    while (position >= dataStart + kQdfMinPacketSize)
    {
        if (!m_file->F_setPosition(position - _S_qdfPacketTrail::kSize) || !m_file->F_readPacketTrail(trail) ||
            !trail.F_isPlausible() || trail.size > position - dataStart)
            return false;
        const std::uint64_t start = position - trail.size;
        if (!m_file->F_readValidPacketAt(start, candidate))
            return false;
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

bool CQdfChannel::F_findPreviousPacket(std::uint64_t& found, _S_qdfPacketHead& head, const std::uint8_t** bytes)
{
    if (m_previousPacket != 0 && m_previousPacket < m_cursor &&
        m_file->F_readValidPacketAt(m_previousPacket, head, bytes) && head.channelId == F_getId())
    {
        found = m_previousPacket;
        return true;
    }
    // No link, or a link that does not lead to a packet of this channel: step back from the cursor.
    if (bytes)
        *bytes = nullptr;
    // From the end of the file, look for the last complete packet first (the file may end with a
    // truncated packet, or the cursor came from a link beyond the end).
    if (m_cursor >= m_file->F_getKnownEndPosition())
        return F_findLastPacket(found, head);
    return F_stepBackToChannel(m_cursor, found, head);
}

bool CQdfChannel::F_readPayload(std::uint64_t position, const _S_qdfPacketHead& head, const std::uint8_t* bytes,
                                void* buffer, std::uint32_t bufferSize, std::uint32_t& countRead)
{
    const std::uint32_t payloadSize = head.F_getPayloadSize();
    const std::uint32_t count = std::min(payloadSize, bufferSize);
    if (bytes)
    {
        if (count > 0)
            std::memcpy(buffer, bytes + _S_qdfPacketHead::kSize, count);
    }
    else if (!m_file->F_setPosition(position + _S_qdfPacketHead::kSize) ||
             (count > 0 && !m_file->F_read(buffer, count)))
        return false;
    countRead = count;
    return count == payloadSize;
}

bool CQdfChannel::F_readNextPacketSlow(void* buffer, std::uint32_t bufferSize, std::uint32_t& countRead,
                                       _S_qdfPacketHead* head)
{
    countRead = 0;
    if (!m_file->F_isOpen())
    {
        m_cursor = 0;
        return false;
    }
    if (m_cursor == 0 && !F_readFirstPacket())
        return false;

    if (m_cursor > m_file->F_getKnownEndPosition())
    {
        // The last forward link points beyond the end known to the file object.
        std::uint64_t systemEnd = 0;
        if (m_file->F_getAccess() == E_qdfFileAccess::readOnly && m_file->F_getSystemEndPosition(systemEnd) &&
            m_cursor <= systemEnd)
            return false; // the file has grown: the caller refreshes the end and reads again
        // Go on from the last packet, unless that is the packet returned last (the next packet was
        // never written or was cut off): then this is the end of the channel.
        const std::uint64_t cursor = m_cursor;
        const std::uint64_t previous = m_previousPacket;
        if (!F_readLastPacket() || m_cursor <= previous)
        {
            m_cursor = cursor;
            m_previousPacket = previous;
            return false;
        }
    }

    std::uint64_t position = 0;
    _S_qdfPacketHead packetHead;
    const std::uint8_t* bytes = nullptr;
    if (!F_walkToChannel(m_cursor, position, packetHead, &bytes) ||
        !F_readPayload(position, packetHead, bytes, buffer, bufferSize, countRead))
        return P_restorePosition(false);

    if (position > m_lastPacket)
        m_lastPacket = position;
    m_previousPacket = position;
    m_cursor = position + (packetHead.distanceForward != 0 ? packetHead.distanceForward : packetHead.size);
    if (head)
        *head = packetHead;
    return true;
}

bool CQdfChannel::F_readPreviousPacketSlow(void* buffer, std::uint32_t bufferSize, std::uint32_t& countRead,
                                           _S_qdfPacketHead* head)
{
    countRead = 0;
    if (m_cursor == 0 || !m_file->F_isOpen())
        return false;
    std::uint64_t position = 0;
    _S_qdfPacketHead packetHead;
    const std::uint8_t* bytes = nullptr;
    if (!F_findPreviousPacket(position, packetHead, &bytes) ||
        !F_readPayload(position, packetHead, bytes, buffer, bufferSize, countRead))
    {
        m_previousPacket = 0;
        return P_restorePosition(false);
    }
    m_cursor = position;
    m_previousPacket = F_linkBack(position, packetHead);
    if (head)
        *head = packetHead;
    return true;
}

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
        return false;
    }
    m_firstPacket = m_cursor = position;
    m_previousPacket = 0;
    if (head)
        *head = packetHead;
    return true;
}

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
    else if (m_file->F_setPosition(end) && m_file->F_readPreviousPacket(head) && m_file->F_getPosition() >= dataStart)
        position = m_file->F_getPosition();
    else
        return false;
    if (head.channelId == F_getId())
    {
        found = position;
        return true;
    }
    return F_stepBackToChannel(position, found, head);
}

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
    m_previousPacket = F_linkBack(position, packetHead);
    if (head)
        *head = packetHead;
    return true;
}

bool CQdfChannel::F_seekPacket(std::uint32_t index)
{
    if (index == 0)
        return F_readFirstPacket();
    const std::uint64_t cursor = m_cursor;
    const std::uint64_t previous = m_previousPacket;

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
        lowPosition = m_cursor;
    }
    if (ok && !haveHigh)
    {
        ok = F_readLastPacket(&highHead);
        highPosition = m_cursor;
    }
    ok = ok && lowHead.index <= index && index <= highHead.index && lowPosition <= highPosition;
    if (ok)
    {
        if (lowHead.index == index)
        {
            m_cursor = lowPosition;
            m_previousPacket = F_linkBack(lowPosition, lowHead);
            return true;
        }
        if (highHead.index == index)
        {
            m_cursor = highPosition;
            m_previousPacket = F_linkBack(highPosition, highHead);
            return true;
        }
        ok = F_seekBetween(index, lowPosition, lowHead, highPosition, highHead);
    }
    if (!ok)
    {
        m_cursor = cursor;
        m_previousPacket = previous;
        P_restorePosition(false);
    }
    return ok;
}

bool CQdfChannel::F_seekBetween(std::uint32_t index, std::uint64_t lowPosition, _S_qdfPacketHead lowHead,
                                std::uint64_t highPosition, _S_qdfPacketHead highHead)
{
    std::uint64_t lastEstimate = 0;
    std::uint64_t position = 0;
    _S_qdfPacketHead head;
    for (int step = 0;; ++step)
    {
        if (highHead.index <= lowHead.index + 1 || highPosition <= lowPosition + lowHead.size)
            return false;
        // Estimate where the packet lies from the bracket's spread (integer division first).
        std::uint64_t estimate;
        if (step < kInterpolationSteps)
            estimate = lowPosition + (highPosition - lowPosition) / (highHead.index - lowHead.index) *
                                         (index - lowHead.index);
        else
            estimate = lowPosition + (highPosition - lowPosition) / 2;
        if (estimate == lastEstimate)
            estimate += lowHead.distanceForward != 0 ? lowHead.distanceForward : lowHead.size;
        estimate = std::clamp(estimate, lowPosition + lowHead.size, highPosition - 1);
        lastEstimate = estimate;

        // The first packet of this channel at or after the estimate, else the upper bound's
        // predecessor.
        _S_qdfPacketHead any;
        bool found = m_file->F_setPosition(estimate) && m_file->F_readNextPacket(any) &&
                     F_walkToChannel(m_file->F_getPosition(), position, head) && position < highPosition;
        if (!found)
        {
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
            if (m_file->F_readValidPacketAt(next, after) && after.channelId == F_getId() && after.index == index)
            {
                position = next;
                head = after;
                break;
            }
        }
        // Narrow the bracket; indexes that do not lie strictly inside it mean a damaged chain.
        if (head.index <= lowHead.index || head.index >= highHead.index)
            return false;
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
    m_previousPacket = F_linkBack(position, head);
    return true;
}

bool CQdfChannel::F_writePacket(const CQdfPacket& packet)
{
    return m_file->F_writePacket(F_getId(), packet.F_getData(), packet.F_getSize());
}

bool CQdfChannel::F_writePacket(const void* payload, std::uint32_t size)
{
    return m_file->F_writePacket(F_getId(), payload, size);
}

bool CQdfChannel::F_rewritePacketPayload(const void* payload, std::uint32_t size)
{
    std::uint64_t position = 0;
    _S_qdfPacketHead head;
    // The size is compared before anything is written, so a wrong size leaves the file unchanged.
    bool ok = m_cursor != 0 && size <= kQdfMaxPayloadSize && F_findPreviousPacket(position, head) &&
              head.size == size + kQdfMinPacketSize;
    ok = ok && m_file->F_setPosition(position + _S_qdfPacketHead::kSize) && m_file->F_write(payload, size);
    return P_restorePosition(ok);
}

void CQdfChannel::P_setPosition(std::uint64_t position)
{
    m_cursor = position;
    m_firstPacket = 0;
    m_lastPacket = 0;
    m_previousPacket = 0;
}

} // namespace Storage_Qdf
