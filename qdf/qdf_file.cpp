/*
 * Reads and writes a file made of a header, a channel table, packet definitions and then a run of
 * packets, each framed by a head and a trail. Definitions and channels are registered in memory,
 * either by the caller or by F_readHeader, and F_writeHeader stores them in the same order.
 * Packets of one channel are chained by distances, for which the writer keeps the last position
 * and the packet count of each channel. Readers find packets by walking from head to head or by
 * searching for "$$" and checking the frame around it. All of this shares the single position of
 * m_file, so the methods differ in where they leave it, and callers depend on that.
 */
#include "qdf/qdf_file.h"

#include "qdf/qdf_byte_order.h"
#include "qdf/qdf_channel.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace Storage_Qdf
{

namespace
{

// The largest distance in bytes that the 32-bit link of a packet head can hold.
constexpr std::uint64_t kMaxLink = 0xFFFFFFFFull;

// Copies a payload of more than 64 bytes and answers true; out of line, so that the in-line packet
// write needs no saved registers and ends in a jump.
[[gnu::noinline]] bool F_copyLargePayload(std::uint8_t* to, const void* from, std::uint32_t count)
{
    std::memcpy(to, from, count);
    return true;
}

} // namespace

// The period is kept in milliseconds and widened before the multiplication, so long periods do not
// wrap at 32 bits. A read-only file gets 0, which turns periodic flushing off.
CQdfFile::CQdfFile(std::uint32_t flushPeriodSeconds, E_qdfFileAccess access)
    : m_access(access), m_lastFlush(std::chrono::steady_clock::now()),
      m_flushPeriod(access == E_qdfFileAccess::readOnly ? 0 : std::uint64_t(flushPeriodSeconds) * 1000)
{
    if (access == E_qdfFileAccess::readOnly)
    {
        // Reads go straight to the file so that a file still being written is seen as it is.
        m_file.P_setWriteBufferSize(kReadOnlyWriteBufferSize);
        m_file.P_setReadBlockSize(0);
        m_file.P_setFollowGrowth(true);
    }
    else
    {
        m_file.P_setWriteBufferSize(kWriteBufferSize);
        m_file.P_setReadBlockSize(kReadBlockSize);
    }
}

CQdfFile::~CQdfFile()
{
    m_file.F_close();
}

bool CQdfFile::F_open(const std::string& path, int mode)
{
    // A read-only object refuses the other modes and also closes the file it had open, so a failed
    // call does not leave the earlier file in use.
    if (m_access == E_qdfFileAccess::readOnly && mode != CBufferedFile::modeRead)
    {
        m_file.F_close();
        return false;
    }
    // What was learned from the previous file is dropped: a write state kept from it would link
    // new packets to positions that mean nothing here. Registered channels and packet definitions
    // stay, and because their ids must be unique, reading a header that repeats one of them fails.
    m_dataStart = 0;
    P_clearDamaged();
    m_writeStates.clear();
    m_writeStateIndexes.clear();
    m_lastWriteState = 0;
    m_path = path;
    return m_file.F_open(path, mode);
}

bool CQdfFile::F_openForUpdate(const std::string& path)
{
    return F_open(path, CBufferedFile::modeUpdate);
}

bool CQdfFile::F_close()
{
    return m_file.F_close();
}

bool CQdfFile::F_isOpen() const
{
    return m_file.F_isOpen();
}

void CQdfFile::P_flush()
{
    if (m_file.F_isWritable())
        m_file.F_commit();
    // The period restarts even when there was nothing to commit.
    m_lastFlush = std::chrono::steady_clock::now();
}

void CQdfFile::P_flushWhenDue()
{
    if (m_flushPeriod.count() == 0)
        return;
    const auto now = std::chrono::steady_clock::now();
    // The comparison is strict: with a period of 5 s, a call exactly 5000 ms after the last flush
    // does nothing and a later one flushes.
    if (now < m_lastFlush || now - m_lastFlush > m_flushPeriod)
        P_flush();
}

// Reads from the current position, which must be the start of the header. The caller's header is
// filled before the tables are checked, so it can be set although the result is false; definitions
// and channels added before a failure stay registered too.
bool CQdfFile::F_readHeader(_S_qdfHeader* header)
{
    _S_qdfHeader record;
    if (!F_readHeaderRecord(record) || !record.F_isAcceptable())
        return false;
    if (header)
        *header = record;

    // The table is read whole, so its size is checked against the bytes present first.
    const std::uint64_t tableSize = std::uint64_t(record.channelCount) * _S_qdfChannelRecord::kSize;
    const std::uint64_t position = F_getPosition();
    const std::uint64_t end = F_getKnownEndPosition();
    // The position is compared first because the subtraction is unsigned and would wrap to a huge
    // number if the position lay past the end.
    if (position > end || tableSize > end - position)
        return false;
    std::vector<std::uint8_t> table(static_cast<std::size_t>(tableSize), 0);
    if (!F_read(table.data(), tableSize))
        return false;

    for (std::uint16_t d = 0; d < record.packetDefCount; ++d)
    {
        _S_qdfPacketDefRecord defRecord;
        if (!F_readPacketDefRecord(defRecord))
            return false;
        // The last argument marks a definition that comes from a file, so P_setRefuseEmptyFields
        // is called with false, unlike for one added through F_addPacketDef.
        CQdfPacketDef* packetDef = F_insertPacketDef(defRecord.packetDefId, defRecord.version, false);
        if (!packetDef)
            return false;
        for (std::uint16_t f = 0; f < defRecord.fieldCount; ++f)
        {
            _S_qdfFieldDefRecord fieldRecord;
            if (!F_readFieldDefRecord(fieldRecord))
                return false;
            if (!packetDef->F_addField(
                    F_getTextField(fieldRecord.name, sizeof fieldRecord.name),
                    F_getTextField(fieldRecord.description, sizeof fieldRecord.description),
                    fieldRecord.count, fieldRecord.type, fieldRecord.nature))
                return false;
        }
    }
    // The last field definition ends where the first packet begins.
    m_dataStart = F_getPosition();

    // The channel table comes before the definitions in the file but is decoded after them,
    // because F_addChannel refuses a channel whose packet definition is not registered yet.
    for (std::uint16_t c = 0; c < record.channelCount; ++c)
    {
        _S_qdfChannelRecord channelRecord;
        channelRecord.P_decode(table.data() + std::size_t(c) * _S_qdfChannelRecord::kSize);
        if (!F_addChannel(channelRecord.channelId,
                          F_getTextField(channelRecord.name, sizeof channelRecord.name),
                          F_getTextField(channelRecord.description, sizeof channelRecord.description),
                          channelRecord.packetDefId))
            return false;
    }
    return true;
}

std::uint64_t CQdfFile::F_getPosition() const
{
    return m_file.F_isOpen() ? m_file.F_getPosition() : 0;
}

bool CQdfFile::F_setPosition(std::uint64_t position)
{
    return m_file.F_seek(position);
}

// Works out where the packets begin without registering anything, and caches the result. The value
// 0 means not known, so a failed attempt is repeated on the next call. The read position is put
// back in either case.
std::uint64_t CQdfFile::F_getDataStartPosition()
{
    if (m_dataStart != 0 || !F_isOpen())
        return m_dataStart;
    const std::uint64_t saved = F_getPosition();
    const std::uint64_t end = F_getKnownEndPosition();
    std::uint64_t position = 0;
    _S_qdfHeader header;
    bool ok = F_setPosition(0) && F_readHeaderRecord(header) && header.F_isAcceptable();
    if (ok)
    {
        position = _S_qdfHeader::kSize + std::uint64_t(header.channelCount) * _S_qdfChannelRecord::kSize;
        for (std::uint16_t d = 0; ok && d < header.packetDefCount; ++d)
        {
            _S_qdfPacketDefRecord defRecord;
            ok = position <= end && F_setPosition(position) && F_readPacketDefRecord(defRecord);
            // Field records are skipped by their count, not read: with 100 bytes each, a
            // definition of 3 fields moves the position on by its own record plus 300 bytes.
            position += _S_qdfPacketDefRecord::kSize +
                        std::uint64_t(defRecord.fieldCount) * _S_qdfFieldDefRecord::kSize;
        }
        ok = ok && position <= end;
    }
    F_setPosition(saved);
    if (ok)
        m_dataStart = position;
    return m_dataStart;
}

// Gives 0 when the size cannot be obtained, which looks the same as an empty file.
std::uint64_t CQdfFile::F_getEndPosition()
{
    std::uint64_t size = 0;
    if (!m_file.F_getSize(size))
        return 0;
    return size;
}

bool CQdfFile::F_getSystemEndPosition(std::uint64_t& end) const
{
    return m_file.F_getSystemSize(end);
}

std::uint32_t CQdfFile::F_getScanBlockSize() const
{
    return m_access == E_qdfFileAccess::readOnly ? kReadOnlyScanBlockSize : kScanBlockSize;
}

bool CQdfFile::F_read(void* buffer, std::uint64_t count)
{
    return m_file.F_read(buffer, count);
}

bool CQdfFile::F_readPacketTrail(_S_qdfPacketTrail& trail)
{
    return F_readDecoded(trail);
}

bool CQdfFile::F_readPacketHead(_S_qdfPacketHead& head)
{
    return F_readDecoded(head);
}

bool CQdfFile::F_readFieldDefRecord(_S_qdfFieldDefRecord& record)
{
    return F_readDecoded(record);
}

bool CQdfFile::F_readPacketDefRecord(_S_qdfPacketDefRecord& record)
{
    return F_readDecoded(record);
}

bool CQdfFile::F_readChannelRecord(_S_qdfChannelRecord& record)
{
    return F_readDecoded(record);
}

bool CQdfFile::F_readHeaderRecord(_S_qdfHeader& header)
{
    return F_readDecoded(header);
}

// Finds the write state of a channel or appends a new one with no packets yet, and notes its index
// in m_lastWriteState, from which F_writePacket makes its next guess. Up to 32 states are searched
// in line; beyond that the index map is used. A returned reference should not be kept across a
// call that may append a state.
CQdfFile::_S_channelWriteState& CQdfFile::F_findWriteState(std::uint16_t channelId)
{
    constexpr std::size_t kLinearLimit = 32;
    if (m_writeStates.size() <= kLinearLimit)
    {
        for (std::size_t i = 0; i < m_writeStates.size(); ++i)
        {
            if (m_writeStates[i].channelId == channelId)
            {
                m_lastWriteState = i;
                return m_writeStates[i];
            }
        }
    }
    else
    {
        const auto found = m_writeStateIndexes.find(channelId);
        if (found != m_writeStateIndexes.end())
        {
            m_lastWriteState = found->second;
            return m_writeStates[found->second];
        }
    }
    m_lastWriteState = m_writeStates.size();
    _S_channelWriteState state;
    state.channelId = channelId;
    m_writeStates.push_back(state);
    if (m_writeStates.size() > kLinearLimit)
    {
        // The map stays empty until the 33rd state arrives and then takes in all 33 at once; later
        // states are added one by one. Indexes stay right because states are removed only by
        // clearing both containers together.
        if (m_writeStateIndexes.empty())
        {
            for (std::size_t i = 0; i < m_writeStates.size(); ++i)
                m_writeStateIndexes.emplace(m_writeStates[i].channelId, i);
        }
        else
            m_writeStateIndexes.emplace(channelId, m_lastWriteState);
    }
    return m_writeStates.back();
}

// Writes the distance to the next packet of the channel into the head at previous. If that head is
// no longer in the write buffer, it is read back from the file and just the 4 link bytes at offset
// 16 are overwritten.
bool CQdfFile::F_patchForwardLink(std::uint64_t previous, std::uint16_t channelId, std::uint32_t link)
{
    // The previous packet's head, after checking it still is that channel's packet.
    _S_qdfPacketHead head;
    if (std::uint8_t* buffered = m_file.F_getBuffered(previous, _S_qdfPacketHead::kSize))
    {
        head.P_decode(buffered);
        if (!head.F_isPlausible() || head.channelId != channelId)
            return false;
        P_putLe32(buffered + 16, link);
        return true;
    }
    const std::uint64_t end = m_file.F_getPosition();
    std::uint8_t bytes[_S_qdfPacketHead::kSize];
    bool ok = m_file.F_seek(previous) && m_file.F_read(bytes, sizeof bytes);
    if (ok)
    {
        head.P_decode(bytes);
        ok = head.F_isPlausible() && head.channelId == channelId;
    }
    if (ok)
    {
        std::uint8_t linkBytes[4];
        P_putLe32(linkBytes, link);
        ok = m_file.F_seek(previous + 16) && m_file.F_write(linkBytes, sizeof linkBytes);
    }
    // The seek stands before ok so that it runs even after a failure; otherwise the next packet
    // would be written in the middle of the file.
    return m_file.F_seek(end) && ok;
}

bool CQdfFile::F_writePacket(std::uint16_t channelId, const void* payload, std::uint32_t size)
{
    // In line, the common case: the channel written last or next in the cycle, a packet that goes
    // into the write window in one piece, the previous head of the channel there to patch, no
    // periodic commit. Anything else takes the full path.
    const std::size_t stateCount = m_writeStates.size();
    std::size_t index = m_lastWriteState;
    // Guesses the next state in turn, wrapping to the first. With channels 10, 11 and 12 in states
    // 0 to 2, a write to 10 after one to 12 goes from index 2 to 0. A wrong guess is caught by the
    // channel id test below.
    if (index < stateCount && m_writeStates[index].channelId != channelId)
        index = index + 1 < stateCount ? index + 1 : 0;
    // The size limit is tested before kQdfMinPacketSize is added to the size further down. A null
    // payload is accepted only with size 0.
    if (index < stateCount && m_flushPeriod.count() == 0 && size <= kQdfMaxPayloadSize &&
        (payload || size == 0))
    {
        _S_channelWriteState& state = m_writeStates[index];
        const std::uint64_t position = m_file.F_getPosition();
        const std::uint64_t previousPosition = state.lastPosition;
        std::uint8_t* previous = nullptr;
        std::uint8_t* place = nullptr;
        // A first packet, or one written at or before the channel's last position after a seek,
        // has no earlier head to link here and takes the full path. F_placeInWindow comes last
        // because it is needed only when the cheaper tests have passed.
        if (state.channelId == channelId && state.count > 0 && previousPosition < position &&
            position - previousPosition <= kMaxLink &&
            (place = m_file.F_placeInWindow(size + kQdfMinPacketSize, previousPosition,
                                            _S_qdfPacketHead::kSize, previous)))
        {
            const auto distance = static_cast<std::uint32_t>(position - previousPosition);
            const _S_frame frame(channelId, size, state.count, distance);
            // One 32-bit comparison checks both the "$$" and the channel id of the previous head.
            // Nothing has been appended yet, so a mismatch can still fall through to the full
            // path.
            if (F_getLe32(previous) == static_cast<std::uint32_t>(frame.front))
            {
                m_file.P_commitAppend(frame.total);
                frame.P_putHead(place);
                P_putLe64(place + _S_qdfPacketHead::kSize + size, frame.back);
                // The same distance goes into the new frame and into the earlier head: with the
                // last packet at 1000 and this one at 1400, both get 400.
                P_putLe32(previous + 16, distance);
                m_lastWriteState = index;
                state.lastPosition = position;
                ++state.count;
                if (size > 64)
                    return F_copyLargePayload(place + _S_qdfPacketHead::kSize, payload, size);
                P_copyBytes(place + _S_qdfPacketHead::kSize, payload, size);
                return true;
            }
        }
    }
    return F_writePacketSlow(channelId, payload, size);
}

// Handles first packets, new channels, packets that do not fit the window, periodic flushing and
// refused arguments. A failed link patch makes the result false, yet the packet itself is written
// and counted by then.
bool CQdfFile::F_writePacketSlow(std::uint16_t channelId, const void* payload, std::uint32_t size)
{
    if (!m_file.F_isWritable() || size > kQdfMaxPayloadSize || (size > 0 && !payload))
        return false;
    const std::uint64_t position = m_file.F_getPosition();
    _S_channelWriteState& state = F_getWriteState(channelId);
    // After a seek back, the last position may not lie before the new packet; the distance is then
    // 0, as for a first packet, and a link of 0 stands for no link.
    const bool hasPrevious = state.count > 0 && state.lastPosition < position;
    const std::uint64_t distance = hasPrevious ? position - state.lastPosition : 0;
    // Packets of one channel more than 4 GiB apart get no link; readers walk instead.
    const std::uint32_t link = distance <= kMaxLink ? static_cast<std::uint32_t>(distance) : 0;
    const _S_frame frame(channelId, size, state.count, link);

    bool ok = true;
    // When the buffer has no single piece of room for the frame, the head, payload and trail are
    // written one after the other, which gives the same bytes in the file.
    if (std::uint8_t* place = m_file.F_appendInPlace(frame.total))
        frame.P_put(place, payload, size);
    else
    {
        std::uint8_t headBytes[_S_qdfPacketHead::kSize];
        std::uint8_t trailBytes[_S_qdfPacketTrail::kSize];
        frame.P_putHead(headBytes);
        P_putLe64(trailBytes, frame.back);
        ok = m_file.F_write(headBytes, sizeof headBytes) && m_file.F_write(payload, size) &&
             m_file.F_write(trailBytes, sizeof trailBytes);
    }
    if (ok)
    {
        // The old position is saved before the state moves on, since it is still needed for the
        // link. The state changes only after the frame has been written, so a failed write does
        // not count as a packet.
        const std::uint64_t previous = state.lastPosition;
        state.lastPosition = position;
        ++state.count;
        if (link != 0)
        {
            // The previous head, still "$$" of this channel, is patched in the write window when it
            // is there.
            std::uint8_t* buffered = m_file.F_getBuffered(previous, _S_qdfPacketHead::kSize);
            if (buffered && F_getLe32(buffered) == static_cast<std::uint32_t>(frame.front))
                P_putLe32(buffered + 16, link);
            else
                ok = F_patchForwardLink(previous, channelId, link);
        }
    }
    // Comes after the link patch, so that a commit made now includes the patched head as well.
    if (m_flushPeriod.count() != 0)
        P_flushWhenDue();
    return ok;
}

// Overwrites the payload of the packet whose head is at the current position and then returns to
// that position. The new payload must have exactly the old size, because head and trail are left
// as they are.
bool CQdfFile::F_rewritePacketPayload(const void* payload, std::uint32_t size)
{
    if (!m_file.F_isWritable() || size > kQdfMaxPayloadSize || (size > 0 && !payload))
        return false;
    const std::uint64_t position = F_getPosition();
    _S_qdfPacketHead head;
    // The size in the head covers the whole frame, so the payload size is compared after adding
    // the bytes of head and trail.
    bool ok = F_readValidPacketAt(position, head) && head.size == size + kQdfMinPacketSize;
    if (ok)
        ok = F_setPosition(position + _S_qdfPacketHead::kSize) && F_write(payload, size);
    F_setPosition(position);
    P_flushWhenDue();
    return ok;
}

// Accepts a packet only if head and trail agree and it ends within the file. On success the
// position is just after the head, ready for reading the payload; on failure it may have moved.
// The caller's head is written only on success. If bytes is given, it points into the read window,
// or is null when the packet was not there in one piece, even though the result is true.
bool CQdfFile::F_readValidPacketAtSlow(std::uint64_t position, _S_qdfPacketHead& head,
                                       const std::uint8_t** bytes)
{
    if (bytes)
        *bytes = nullptr;
    const std::uint64_t end = F_getKnownEndPosition();
    if (position > end || end - position < _S_qdfPacketHead::kSize)
        return false;
    _S_qdfPacketHead candidate;
    _S_qdfPacketTrail trail;
    if (m_file.F_isOpen())
    {
        // Served from a read window when possible: the whole packet in one piece.
        if (const std::uint8_t* headBytes = m_file.F_peek(position, _S_qdfPacketHead::kSize))
        {
            candidate.P_decode(headBytes);
            // The claimed size is checked against the bytes left before it is used to locate the
            // trail.
            if (!candidate.F_isPlausible() || candidate.size > end - position)
                return false;
            if (const std::uint8_t* packet = m_file.F_peek(position, candidate.size))
            {
                trail.P_decode(packet + candidate.size - _S_qdfPacketTrail::kSize);
                if (!F_isValidFrame(candidate, trail) || !m_file.F_seek(position + _S_qdfPacketHead::kSize))
                    return false;
                if (bytes)
                    *bytes = packet;
                head = candidate;
                return true;
            }
        }
    }
    // Reads head and trail separately when the window cannot show the whole packet; the payload
    // between them is not read.
    if (!F_setPosition(position) || !F_readPacketHead(candidate) || !candidate.F_isPlausible() ||
        candidate.size > end - position)
        return false;
    if (!F_setPosition(position + candidate.size - _S_qdfPacketTrail::kSize) || !F_readPacketTrail(trail) ||
        !F_isValidFrame(candidate, trail))
        return false;
    if (!F_setPosition(position + _S_qdfPacketHead::kSize))
        return false;
    head = candidate;
    return true;
}

// Tells a packet cut off by the end of the file from other bytes that fail validation. The
// position is left wherever the reading ended.
bool CQdfFile::F_isCutByEnd(std::uint64_t position)
{
    const std::uint64_t end = F_getKnownEndPosition();
    if (position >= end)
        return false;
    const std::uint64_t available = std::min<std::uint64_t>(end - position, _S_qdfPacketHead::kSize);
    std::uint8_t bytes[_S_qdfPacketHead::kSize];
    if (!F_setPosition(position) || !F_read(bytes, available))
        return false;
    // With a single byte left, one '$' is enough; the second byte is looked at only if it was
    // read.
    if (bytes[0] != '$' || (available >= 2 && bytes[1] != '$'))
        return false;
    // The size field occupies bytes 4 to 7, so with fewer than 8 bytes the packet is cut before
    // its size is complete.
    if (available < 8)
        return true;
    const std::uint32_t size = F_getLe32(bytes + 4);
    // A packet of 200 bytes with 150 left is cut; with 200 left it is complete and the answer is
    // false.
    return size >= kQdfMinPacketSize && size > end - position;
}

bool CQdfFile::F_checkCandidate(std::uint64_t candidate, _S_qdfPacketHead& head)
{
    if (!F_readValidPacketAt(candidate, head))
        return false;
    // Validation leaves the position after the head, while the two searches promise the start of
    // the packet.
    return F_setPosition(candidate);
}

// Searches forward, starting with the byte at the current position, for a "$$" that opens a valid
// packet. On success the position is at that packet's start, so the caller must move past it
// before asking again, or it gets the same packet. On failure the position is put back.
bool CQdfFile::F_readNextPacket(_S_qdfPacketHead& head)
{
    if (!F_isOpen())
        return false;
    const std::uint64_t start = F_getPosition();
    const std::uint64_t end = F_getKnownEndPosition();
    const std::uint32_t blockSize = F_getScanBlockSize();
    // Sized for the read-only case but used for both access modes, so the block size of
    // F_getScanBlockSize must not exceed it.
    std::uint8_t block[kReadOnlyScanBlockSize];
    // Kept across blocks so that a "$$" split between two of them is found; the candidate then
    // starts at the last byte of the earlier block.
    bool previousDollar = false;
    for (std::uint64_t blockStart = start; blockStart < end;)
    {
        const std::uint64_t count = std::min<std::uint64_t>(blockSize, end - blockStart);
        // The seek is needed for each block because checking a candidate moves the position.
        if (!F_setPosition(blockStart) || !F_read(block, count))
            break;
        for (std::uint64_t i = 0; i < count; ++i)
        {
            if (block[i] != '$')
            {
                previousDollar = false;
                continue;
            }
            if (previousDollar && F_checkCandidate(blockStart + i - 1, head))
                return true;
            // Stays set after a rejected pair, so overlapping pairs are tried too: with '$' at
            // 100, 101 and 102, the candidate 100 is followed by 101.
            previousDollar = true;
        }
        blockStart += count;
    }
    F_setPosition(start);
    return false;
}

// Mirrors F_readNextPacket towards the start of the file. Both dollars must lie before the current
// position, so repeated calls step from packet to packet backwards without further seeks.
bool CQdfFile::F_readPreviousPacket(_S_qdfPacketHead& head)
{
    if (!F_isOpen())
        return false;
    const std::uint64_t start = F_getPosition();
    if (start < 2)
        return false;
    const std::uint32_t blockSize = F_getScanBlockSize();
    std::uint8_t block[kReadOnlyScanBlockSize];
    bool nextDollar = false;
    for (std::uint64_t blockEnd = start; blockEnd > 0;)
    {
        // The block that reaches the start of the file is shortened. From position 10000 with
        // blocks of 4096 bytes, the starts would be 5904, 1808 and 0.
        const std::uint64_t blockStart = blockEnd > blockSize ? blockEnd - blockSize : 0;
        const std::uint64_t count = blockEnd - blockStart;
        if (!F_setPosition(blockStart) || !F_read(block, count))
            break;
        for (std::uint64_t i = count; i-- > 0;)
        {
            if (block[i] != '$')
            {
                nextDollar = false;
                continue;
            }
            if (nextDollar && F_checkCandidate(blockStart + i, head))
                return true;
            nextDollar = true;
        }
        blockEnd = blockStart;
    }
    F_setPosition(start);
    return false;
}

// Writes at the current position and takes the counts from the registered lists, not from the
// given header. Nothing is shifted, so rewriting it in front of existing packets needs the same
// number of channels, definitions and fields as before.
bool CQdfFile::F_writeHeader(const _S_qdfHeader& header)
{
    if (!m_file.F_isWritable())
        return false;
    _S_qdfHeader record = header;
    // The casts lose nothing, because F_addChannel and F_insertPacketDef stop at 0xFFFF entries.
    record.channelCount = static_cast<std::uint16_t>(m_channelOrder.size());
    record.packetDefCount = static_cast<std::uint16_t>(m_packetDefOrder.size());

    std::vector<std::uint8_t> bytes(_S_qdfHeader::kSize);
    record.P_encode(bytes.data());
    for (const CQdfChannel* channel : m_channelOrder)
    {
        // An offset is kept instead of a pointer, since resize may move the buffer.
        const std::size_t at = bytes.size();
        bytes.resize(at + _S_qdfChannelRecord::kSize);
        channel->F_getRecord().P_encode(bytes.data() + at);
    }
    for (const CQdfPacketDef* packetDef : m_packetDefOrder)
    {
        _S_qdfPacketDefRecord defRecord;
        defRecord.packetDefId = packetDef->F_getId();
        defRecord.version = packetDef->F_getVersion();
        defRecord.fieldCount = packetDef->F_getFieldCount();
        std::size_t at = bytes.size();
        bytes.resize(at + _S_qdfPacketDefRecord::kSize);
        defRecord.P_encode(bytes.data() + at);
        for (std::uint16_t f = 0; f < packetDef->F_getFieldCount(); ++f)
        {
            at = bytes.size();
            bytes.resize(at + _S_qdfFieldDefRecord::kSize);
            packetDef->F_getFieldDef(f)->F_getRecord().P_encode(bytes.data() + at);
        }
    }
    const std::uint64_t position = F_getPosition();
    if (!F_write(bytes.data(), bytes.size()))
        return false;
    if (position == 0)
        m_dataStart = F_getPosition();
    return true;
}

bool CQdfFile::F_write(const void* bytes, std::uint64_t count)
{
    return m_file.F_write(bytes, count);
}

// Walks the packets from the current position, or from the data start if that is later, and
// records where each wanted channel first appears. A null list means all channels. The result is
// false when a damaged packet stops the walk; positions found before it remain set.
bool CQdfFile::F_findFirstPacketOfChannels(const std::vector<CQdfChannel*>* channels)
{
    const std::uint64_t dataStart = F_getDataStartPosition();
    if (dataStart == 0)
        return false;
    const std::uint64_t saved = F_getPosition();
    std::unordered_map<std::uint16_t, CQdfChannel*> wanted;
    for (CQdfChannel* channel : channels ? *channels : m_channelOrder)
        wanted.emplace(channel->F_getId(), channel);

    const std::uint64_t end = F_getKnownEndPosition();
    std::uint64_t position = std::max(saved, dataStart);
    bool ok = true;
    while (!wanted.empty() && position <= end && end - position >= _S_qdfPacketHead::kSize)
    {
        _S_qdfPacketHead head;
        // The head is read on its own first, because F_readValidPacketAt answers false for a
        // truncated packet as well as for a damaged one, and here the two end differently.
        if (!F_setPosition(position) || !F_readPacketHead(head) || !head.F_isPlausible())
        {
            ok = false;
            break;
        }
        // A packet whose trail lies beyond the end is a truncated last packet: the end of the data.
        if (head.size > end - position)
            break;
        if (!F_readValidPacketAt(position, head))
        {
            ok = false;
            break;
        }
        const auto found = wanted.find(head.channelId);
        if (found != wanted.end())
        {
            found->second->P_setFirstPacketPosition(position);
            wanted.erase(found);
        }
        position += head.size;
    }
    if (ok)
    {
        // The walk reached the end of the data, so these channels have no packet from the starting
        // point on, which 0 records. After damage that is not known, and their old positions are
        // left alone.
        for (auto& entry : wanted)
            entry.second->P_setFirstPacketPosition(0);
    }
    F_setPosition(saved);
    return ok;
}

CQdfPacketDef* CQdfFile::F_addPacketDef(std::uint16_t id, std::uint32_t version)
{
    return F_insertPacketDef(id, version, true);
}

CQdfPacketDef* CQdfFile::F_insertPacketDef(std::uint16_t id, std::uint32_t version, bool forWriting)
{
    // The limit follows from the 16-bit counts in the file header, and a duplicate id is refused
    // rather than replaced.
    if (m_packetDefOrder.size() >= 0xFFFF || m_packetDefs.count(id) != 0)
        return nullptr;
    auto packetDef = std::make_unique<CQdfPacketDef>(id, version);
    packetDef->P_setRefuseEmptyFields(forWriting);
    // The pointer is taken before ownership moves into the map. The order list holds plain
    // pointers and keeps the sequence in which the definitions are written.
    CQdfPacketDef* added = packetDef.get();
    m_packetDefs.emplace(id, std::move(packetDef));
    m_packetDefOrder.push_back(added);
    return added;
}

// The packet definition must be registered beforehand, and several channels may share one. Gives
// null for an unknown definition, a repeated channel id or a full table.
CQdfChannel* CQdfFile::F_addChannel(std::uint16_t id, const std::string& name, const std::string& description,
                                    std::uint16_t packetDefId)
{
    const auto packetDef = m_packetDefs.find(packetDefId);
    if (packetDef == m_packetDefs.end() || m_channelOrder.size() >= 0xFFFF || m_channels.count(id) != 0)
        return nullptr;
    auto channel = std::make_unique<CQdfChannel>(*this, id, name, description, *packetDef->second);
    CQdfChannel* added = channel.get();
    m_channels.emplace(id, std::move(channel));
    m_channelOrder.push_back(added);
    return added;
}

CQdfPacketDef* CQdfFile::F_getPacketDef(std::uint16_t id) const
{
    const auto found = m_packetDefs.find(id);
    return found == m_packetDefs.end() ? nullptr : found->second.get();
}

CQdfChannel* CQdfFile::F_getChannel(std::uint16_t id) const
{
    const auto found = m_channels.find(id);
    return found == m_channels.end() ? nullptr : found->second.get();
}

// Names need not be unique, as only ids are checked when a channel is added; of several with the
// same name, the one added first is returned.
CQdfChannel* CQdfFile::F_getChannelByName(const std::string& name) const
{
    for (CQdfChannel* channel : m_channelOrder)
    {
        if (channel->F_getName() == name)
            return channel;
    }
    return nullptr;
}

} // namespace Storage_Qdf
