// Files of many packets of mixed sizes, spread over several read blocks and write units: the bytes
// are those an independent encoder writes, whatever path each packet took through the write window,
// and channel reads in both directions and both builds return every packet, or every packet but a
// damaged one, wherever it lies against the block edges.

#include "qdf/qdf_byte_order.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_file.h"
#include "qdf/tests/qdf_test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

using namespace Storage_Qdf;
using namespace QdfTest;

namespace
{

struct Packet
{
    std::uint16_t channel;
    std::vector<std::uint8_t> payload;
};

// Mostly the channels in a cycle with short payloads; now and then another order, an empty
// payload, one of several kilobytes, and once one larger than the write window.
std::vector<Packet> F_makePackets(std::size_t count, std::uint32_t seed)
{
    std::vector<Packet> packets;
    std::uint32_t state = seed;
    auto next = [&state]
    {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (std::size_t i = 0; i < count; ++i)
    {
        Packet packet;
        const std::uint32_t pick = next();
        packet.channel = static_cast<std::uint16_t>(pick % 10 == 0 ? 1 + next() % 3 : 1 + i % 3);
        std::size_t size = next() % 136;
        if (pick % 97 == 0)
            size = 0;
        else if (pick % 211 == 0)
            size = 3000 + next() % 5000;
        if (i == count / 2)
            size = 70000;
        for (std::size_t b = 0; b < size; ++b)
            packet.payload.push_back(static_cast<std::uint8_t>(i * 7 + b * 31));
        packets.push_back(std::move(packet));
    }
    return packets;
}

// The bytes of the packets written from position start on by a fresh file object, with the links
// computed here: positions, per-channel indexes, distances back and forward.
std::vector<std::uint8_t> F_encode(const std::vector<Packet>& packets, std::uint64_t start,
                                   std::vector<std::uint64_t>& positions)
{
    positions.clear();
    std::uint64_t position = start;
    for (const Packet& packet : packets)
    {
        positions.push_back(position);
        position += packet.payload.size() + 28;
    }
    std::vector<std::uint32_t> index(packets.size()), back(packets.size()), forward(packets.size());
    std::map<std::uint16_t, std::size_t> last;
    std::map<std::uint16_t, std::uint32_t> counts;
    for (std::size_t i = 0; i < packets.size(); ++i)
    {
        const auto found = last.find(packets[i].channel);
        if (found != last.end())
        {
            const auto distance = static_cast<std::uint32_t>(positions[i] - positions[found->second]);
            back[i] = distance;
            forward[found->second] = distance;
        }
        index[i] = counts[packets[i].channel]++;
        last[packets[i].channel] = i;
    }
    CBytes bytes;
    for (std::size_t i = 0; i < packets.size(); ++i)
    {
        const auto size = static_cast<std::uint32_t>(packets[i].payload.size() + 28);
        bytes.u8('$').u8('$').u16(packets[i].channel).u32(size).u32(index[i]).u32(back[i]).u32(forward[i]);
        for (std::uint8_t byte : packets[i].payload)
            bytes.u8(byte);
        bytes.u8('!').u8('!').u16(packets[i].channel).u32(size);
    }
    return bytes.bytes();
}

void P_writePackets(CQdfFile& file, const std::vector<Packet>& packets)
{
    for (const Packet& packet : packets)
        ASSERT_TRUE(file.F_writePacket(packet.channel, packet.payload.data(),
                                       static_cast<std::uint32_t>(packet.payload.size())));
}

// Writes a new file with the test layout; returns the data start.
std::uint64_t F_writeFile(const std::string& path, const std::vector<Packet>& packets,
                          std::uint32_t flushSeconds)
{
    CQdfFile file(flushSeconds);
    EXPECT_TRUE(file.F_open(path, 1));
    P_declareTestLayout(file);
    EXPECT_TRUE(file.F_writeHeader(_S_qdfHeader()));
    const std::uint64_t dataStart = file.F_getPosition();
    P_writePackets(file, packets);
    EXPECT_TRUE(file.F_close());
    return dataStart;
}

std::vector<std::uint8_t> F_tail(const std::vector<std::uint8_t>& bytes, std::uint64_t from)
{
    return std::vector<std::uint8_t>(bytes.begin() + static_cast<long>(from), bytes.end());
}

// The packets of one channel, in file order.
std::vector<std::size_t> F_ofChannel(const std::vector<Packet>& packets, std::uint16_t channel)
{
    std::vector<std::size_t> ids;
    for (std::size_t i = 0; i < packets.size(); ++i)
    {
        if (packets[i].channel == channel)
            ids.push_back(i);
    }
    return ids;
}

// Reads the channel from its start or its end until the first failure; the ids of the packets
// read, found by their indexes (their payloads and heads checked against the packets written).
std::vector<std::size_t> F_readChannel(CQdfChannel& channel, const std::vector<Packet>& packets,
                                       bool backwards)
{
    const std::vector<std::size_t> ids = F_ofChannel(packets, channel.F_getId());
    std::vector<std::size_t> read;
    std::vector<std::uint8_t> buffer(80000);
    std::uint32_t count = 0;
    _S_qdfPacketHead head;
    if (backwards)
        channel.P_setPosition(channel.F_getFile().F_getEndPosition());
    else
        channel.P_setPosition(0);
    while (read.size() < ids.size())
    {
        const bool ok = backwards ? channel.F_readPreviousPacket(buffer.data(), 80000, count, &head)
                                  : channel.F_readNextPacket(buffer.data(), 80000, count, &head);
        if (!ok)
            break;
        const std::size_t k = head.index;
        if (k >= ids.size())
        {
            ADD_FAILURE() << "index " << k;
            break;
        }
        const Packet& expected = packets[ids[k]];
        EXPECT_EQ(head.index, k);
        EXPECT_EQ(head.channelId, channel.F_getId());
        EXPECT_TRUE(count == expected.payload.size() &&
                    std::equal(expected.payload.begin(), expected.payload.end(), buffer.begin()))
            << "packet " << ids[k];
        read.push_back(ids[k]);
    }
    return read;
}

std::vector<std::size_t> F_reversed(std::vector<std::size_t> ids)
{
    std::reverse(ids.begin(), ids.end());
    return ids;
}

} // namespace

// The same packets written through the in-line path and through the full path (a commit period
// sends every packet there) give the independently encoded bytes; appending to an existing file at
// a position off any unit boundary too.
TEST(QdfLargeFile, BytesAcrossWriteUnitsAreTheEncodedOnes)
{
    CTempDir dir;
    const std::vector<Packet> packets = F_makePackets(4000, 17);
    std::vector<std::uint64_t> positions;
    for (std::uint32_t flushSeconds : {0u, 3600u})
    {
        const std::string path = dir.F_path("mixed" + std::to_string(flushSeconds) + ".qdf");
        const std::uint64_t dataStart = F_writeFile(path, packets, flushSeconds);
        const std::vector<std::uint8_t> bytes = F_readAll(path);
        ASSERT_GT(bytes.size(), 4 * CQdfFile::kWriteBufferSize);
        EXPECT_TRUE(F_tail(bytes, dataStart) == F_encode(packets, dataStart, positions)) << flushSeconds;
    }

    const std::string path = dir.F_path("mixed0.qdf");
    const std::uint64_t end = F_readAll(path).size();
    const std::vector<Packet> more = F_makePackets(1500, 5);
    {
        CQdfFile file;
        ASSERT_TRUE(file.F_openForUpdate(path));
        ASSERT_TRUE(file.F_readHeader());
        ASSERT_TRUE(file.F_setPosition(end));
        P_writePackets(file, more);
        ASSERT_TRUE(file.F_close());
    }
    EXPECT_TRUE(F_tail(F_readAll(path), end) == F_encode(more, end, positions));
}

// Every packet comes back through the channels, forwards and backwards, one channel at a time and
// side by side, in both builds; the whole-file scan finds them all.
TEST(QdfLargeFile, ChannelReadsAcrossReadBlocks)
{
    CTempDir dir;
    const std::string path = dir.F_path("mixed.qdf");
    const std::vector<Packet> packets = F_makePackets(4000, 23);
    const std::uint64_t dataStart = F_writeFile(path, packets, 0);

    for (E_qdfFileAccess access : {E_qdfFileAccess::readWrite, E_qdfFileAccess::readOnly})
    {
        CQdfFile file(0, access);
        ASSERT_TRUE(file.F_open(path, 0));
        ASSERT_TRUE(file.F_readHeader());
        for (std::uint16_t channel : {1, 2, 3})
        {
            const std::vector<std::size_t> ids = F_ofChannel(packets, channel);
            EXPECT_EQ(F_readChannel(*file.F_getChannel(channel), packets, false), ids) << channel;
            EXPECT_EQ(F_readChannel(*file.F_getChannel(channel), packets, true), F_reversed(ids)) << channel;
        }
        EXPECT_FALSE(file.F_isDamaged());

        // Side by side: one packet of each channel in turn.
        std::vector<std::uint8_t> buffer(80000);
        std::uint32_t count = 0;
        std::map<std::uint16_t, std::size_t> done;
        for (CQdfChannel* channel : file.F_getChannels())
            channel->P_setPosition(0);
        for (bool any = true; any;)
        {
            any = false;
            for (CQdfChannel* channel : file.F_getChannels())
            {
                if (!channel->F_readNextPacket(buffer.data(), 80000, count))
                    continue;
                any = true;
                const Packet& expected =
                    packets[F_ofChannel(packets, channel->F_getId())[done[channel->F_getId()]++]];
                EXPECT_TRUE(count == expected.payload.size() &&
                            std::equal(expected.payload.begin(), expected.payload.end(), buffer.begin()));
            }
        }
        EXPECT_EQ(done[1] + done[2] + done[3], packets.size());

        std::size_t scanned = 0;
        _S_qdfPacketHead head;
        ASSERT_TRUE(file.F_setPosition(dataStart));
        while (file.F_readNextPacket(head))
        {
            ++scanned;
            ASSERT_TRUE(file.F_setPosition(file.F_getPosition() + head.size));
        }
        EXPECT_EQ(scanned, packets.size());
    }
}

// A damaged packet inside a read block and one across a block edge: the reads of its channel pass
// it from either side and mark the file damaged, the other channels read on past it by their links.
TEST(QdfLargeFile, DamageAtBlockEdges)
{
    CTempDir dir;
    const std::string path = dir.F_path("mixed.qdf");
    const std::vector<Packet> packets = F_makePackets(3000, 31);
    const std::uint64_t dataStart = F_writeFile(path, packets, 0);
    std::vector<std::uint64_t> positions;
    F_encode(packets, dataStart, positions);
    const std::vector<std::uint8_t> intact = F_readAll(path);

    const std::uint64_t block = CQdfFile::kReadBlockSize;
    std::size_t inside = 0;
    std::size_t across = 0;
    for (std::size_t i = 100; i < packets.size() - 100 && (inside == 0 || across == 0); ++i)
    {
        const std::uint64_t first = positions[i] / block;
        const std::uint64_t last = (positions[i] + packets[i].payload.size() + 27) / block;
        if (first == last && positions[i] % block > 1000 && inside == 0)
            inside = i;
        else if (first != last && across == 0)
            across = i;
    }
    ASSERT_NE(inside, 0u);
    ASSERT_NE(across, 0u);

    for (std::size_t damaged : {inside, across})
    {
        for (bool trail : {false, true})
        {
            std::vector<std::uint8_t> bytes = intact;
            const std::uint64_t at =
                trail ? positions[damaged] + packets[damaged].payload.size() + 20 : positions[damaged];
            bytes[at] = 'X';
            const std::string damagedPath = dir.F_path("damaged.qdf");
            P_writeAll(damagedPath, bytes);
            for (E_qdfFileAccess access : {E_qdfFileAccess::readWrite, E_qdfFileAccess::readOnly})
            {
                CQdfFile file(0, access);
                ASSERT_TRUE(file.F_open(damagedPath, 0));
                ASSERT_TRUE(file.F_readHeader());
                for (std::uint16_t channel : {1, 2, 3})
                {
                    std::vector<std::size_t> ids = F_ofChannel(packets, channel);
                    const bool hit = channel == packets[damaged].channel;
                    if (hit)
                        ids.erase(std::find(ids.begin(), ids.end(), damaged));
                    const std::string what = std::to_string(damaged) + (trail ? " trail" : " head") +
                                             " channel " + std::to_string(channel);
                    file.P_clearDamaged();
                    EXPECT_EQ(F_readChannel(*file.F_getChannel(channel), packets, false), ids) << what;
                    EXPECT_EQ(file.F_isDamaged(), hit) << what;
                    file.P_clearDamaged();
                    EXPECT_EQ(F_readChannel(*file.F_getChannel(channel), packets, true), F_reversed(ids))
                        << what;
                    EXPECT_EQ(file.F_isDamaged(), hit) << what;
                }
            }
        }
    }
}
