#include "qdf/qdf_byte_order.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_fixed_size_packet_channel.h"
#include "qdf/tests/qdf_test_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

using namespace Storage_Qdf;
using namespace QdfTest;

namespace
{

using Values = std::vector<std::uint32_t>;

// Every valid packet found by the whole-file forward scan, from the data start.
Values F_scanAll(CQdfFile& file)
{
    Values values;
    _S_qdfPacketHead head;
    EXPECT_TRUE(file.F_setPosition(file.F_getDataStartPosition()));
    while (values.size() < 1000 && file.F_readNextPacket(head))
    {
        const std::uint64_t position = file.F_getPosition();
        std::uint8_t payload[kPayloadSize];
        EXPECT_TRUE(file.F_setPosition(position + 20) && file.F_read(payload, sizeof payload));
        values.push_back(F_valueOf(payload));
        EXPECT_TRUE(file.F_setPosition(position + head.size));
    }
    return values;
}

// The value of the channel's last packet, -1 when there is none.
long F_lastValue(CQdfChannel& channel)
{
    if (!channel.F_readLastPacket())
        return -1;
    std::uint8_t payload[kPayloadSize];
    std::uint32_t count = 0;
    if (!channel.F_readNextPacket(payload, sizeof payload, count))
        return -2;
    return F_valueOf(payload);
}

Values F_range(std::uint32_t from, std::uint32_t to)
{
    Values values;
    for (std::uint32_t value = from; value < to; ++value)
        values.push_back(value);
    return values;
}

void P_putAt(std::vector<std::uint8_t>& bytes, std::uint64_t position, std::uint32_t value)
{
    P_putLe32(bytes.data() + position, value);
}

// The packet of index k of a channel found by seeking, its value; -1 when the seek fails.
long F_seekValue(CQdfChannel& channel, std::uint32_t index)
{
    std::uint8_t payload[kPayloadSize];
    std::uint32_t count = 0;
    if (!channel.F_seekPacket(index) || !channel.F_readNextPacket(payload, sizeof payload, count))
        return -1;
    return F_valueOf(payload);
}

void P_flip(std::vector<std::uint8_t>& bytes, std::uint64_t position, std::uint8_t mask)
{
    bytes[position] ^= mask;
}

} // namespace

// Damaged files: the scans skip damaged packets, the channel reads pass them by scanning on for the
// next valid packet (forwards) or the nearest valid packet before (backwards) and mark the file
// damaged; nothing damaged is returned as data. A file cut short is the end of the data, not damage.
// Channel 1 holds the values 0, 2, 4, 6, channel 2 the values 1, 3, 5.
TEST(QdfChannel, DamageTable)
{
    CTempDir dir;
    const std::string path = dir.F_path("damage.qdf");
    const std::vector<std::uint16_t> channels{1, 2, 1, 2, 1, 2, 1};
    using Mutation = std::function<void(std::vector<std::uint8_t>&, const std::vector<std::uint64_t>&)>;
    struct Case
    {
        const char* name;
        Mutation mutate;
        std::vector<std::vector<std::uint8_t>> garbage;
        Values scan, oneForward, oneBackward, twoForward, twoBackward;
        long oneLast;
        std::vector<long> twoSeek; // the values found by seeking indexes 0, 1, 2 of channel 2
        bool firstPacketsFound;
        bool damaged;
    };
    const std::vector<std::uint8_t> dollars{'$', '$', '$', '$'};
    const Values all{0, 1, 2, 3, 4, 5, 6};
    const Values one{0, 2, 4, 6};
    const Values oneBack{6, 4, 2, 0};
    const Values two{1, 3, 5};
    const Values twoBack{5, 3, 1};
    const std::vector<long> twoSeek{1, 3, 5};
    const Case cases[] = {
        {"intact", nullptr, {}, all, one, oneBack, two, twoBack, 6, twoSeek, true, false},
        {"truncated tail",
         [](auto& bytes, auto&) { bytes.erase(bytes.end() - 5, bytes.end()); },
         {},
         {0, 1, 2, 3, 4, 5},
         {0, 2, 4},
         {4, 2, 0},
         two,
         twoBack,
         4,
         twoSeek,
         true,
         false},
        {"cut inside a head",
         [](auto& bytes, auto& positions) { bytes.resize(positions[6] + 10); },
         {},
         {0, 1, 2, 3, 4, 5},
         {0, 2, 4},
         {4, 2, 0},
         two,
         twoBack,
         4,
         twoSeek,
         true,
         false},
        // The forward links of the last packets kept point beyond the end.
        {"cut before a linked packet",
         [](auto& bytes, auto& positions) { bytes.resize(positions[5]); },
         {},
         {0, 1, 2, 3, 4},
         {0, 2, 4},
         {4, 2, 0},
         {1, 3},
         {3, 1},
         4,
         {1, 3, -1},
         true,
         false},
        // Links jump the garbage; nothing crosses it.
        {"stray $$ between packets",
         nullptr,
         {{}, {}, {}, dollars, {}, dollars},
         all,
         one,
         oneBack,
         two,
         twoBack,
         6,
         twoSeek,
         true,
         false},
        {"head and trail sizes disagree",
         [](auto& bytes, auto& positions)
         { P_putAt(bytes, positions[3] + kPacketSize - 4, kPacketSize + 4); },
         {},
         {0, 1, 2, 4, 5, 6},
         one,
         oneBack,
         {1, 5},
         {5, 1},
         6,
         {1, -1, 5},
         false,
         true},
        {"head size 27",
         [](auto& bytes, auto& positions) { P_putAt(bytes, positions[3] + 4, 27); },
         {},
         {0, 1, 2, 4, 5, 6},
         one,
         oneBack,
         {1, 5},
         {5, 1},
         6,
         {1, -1, 5},
         false,
         true},
        {"head and trail size 27",
         [](auto& bytes, auto& positions)
         {
             P_putAt(bytes, positions[3] + 4, 27);
             P_putAt(bytes, positions[3] + kPacketSize - 4, 27);
         },
         {},
         {0, 1, 2, 4, 5, 6},
         one,
         oneBack,
         {1, 5},
         {5, 1},
         6,
         {1, -1, 5},
         false,
         true},
        {"trail channel differs",
         [](auto& bytes, auto& positions) { bytes[positions[4] + kPacketSize - 6] = 2; },
         {},
         {0, 1, 2, 3, 5, 6},
         {0, 2, 6},
         {6, 2, 0},
         two,
         twoBack,
         6,
         twoSeek,
         false,
         true},
        // A link that lands inside another packet's payload (as a truncated 32-bit link would).
        {"forward link into a payload",
         [](auto& bytes, auto& positions)
         { P_putAt(bytes, positions[0] + 16, static_cast<std::uint32_t>(positions[1] + 24 - positions[0])); },
         {},
         all,
         one,
         oneBack,
         two,
         twoBack,
         6,
         twoSeek,
         true,
         true},
        // One flipped bit in the top byte of a forward link: it points far beyond the end.
        {"forward link beyond the end",
         [](auto& bytes, auto& positions) { P_flip(bytes, positions[2] + 19, 0x40); },
         {},
         all,
         one,
         oneBack,
         two,
         twoBack,
         6,
         twoSeek,
         true,
         true},
        // A link to a valid packet of the channel that does not link back: a packet would be skipped.
        {"forward link skipping a packet",
         [](auto& bytes, auto& positions)
         { P_putAt(bytes, positions[2] + 16, static_cast<std::uint32_t>(positions[6] - positions[2])); },
         {},
         all,
         one,
         oneBack,
         two,
         twoBack,
         6,
         twoSeek,
         true,
         true},
        {"back link skipping a packet",
         [](auto& bytes, auto& positions)
         { P_putAt(bytes, positions[6] + 12, static_cast<std::uint32_t>(positions[6] - positions[2])); },
         {},
         all,
         one,
         oneBack,
         two,
         twoBack,
         6,
         twoSeek,
         true,
         true},
        {"back link into a payload",
         [](auto& bytes, auto& positions) { P_flip(bytes, positions[4] + 12, 0x04); },
         {},
         all,
         one,
         oneBack,
         two,
         twoBack,
         6,
         twoSeek,
         true,
         true},
        // Another channel's damaged packet near the end lies between channel 2's packets and the
        // end: its backward reads, last packet and seeks step past it.
        {"damaged head near the end",
         [](auto& bytes, auto& positions) { bytes[positions[5]] = 'X'; },
         {},
         {0, 1, 2, 3, 4, 6},
         one,
         oneBack,
         {1, 3},
         {3, 1},
         6,
         {1, 3, -1},
         false,
         true},
        {"damaged trail at the end",
         [](auto& bytes, auto& positions) { bytes[positions[6] + kPacketSize - 7] = '?'; },
         {},
         {0, 1, 2, 3, 4, 5},
         {0, 2, 4},
         {4, 2, 0},
         two,
         twoBack,
         4,
         twoSeek,
         false,
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::uint64_t> positions;
        std::filesystem::remove(path);
        P_writeTestFile(path, channels, &positions, c.garbage);
        if (c.mutate)
        {
            auto bytes = F_readAll(path);
            c.mutate(bytes, positions);
            P_writeAll(path, bytes);
        }
        for (E_qdfFileAccess access : {E_qdfFileAccess::readWrite, E_qdfFileAccess::readOnly})
        {
            SCOPED_TRACE(access == E_qdfFileAccess::readWrite ? "read-write" : "read-only");
            CQdfFile file(0, access);
            ASSERT_TRUE(file.F_open(path, 0));
            ASSERT_TRUE(file.F_readHeader());
            EXPECT_EQ(F_scanAll(file), c.scan);
            EXPECT_FALSE(file.F_isDamaged()); // the whole-file scan skips damage by its nature
            CQdfChannel& one = *file.F_getChannel(1);
            CQdfChannel& two = *file.F_getChannel(2);
            EXPECT_EQ(F_readForward(one), c.oneForward);
            EXPECT_EQ(F_readBackward(one), c.oneBackward);
            EXPECT_EQ(F_readForward(two), c.twoForward);
            EXPECT_EQ(F_readBackward(two), c.twoBackward);
            one.P_setPosition(0);
            EXPECT_EQ(F_lastValue(one), c.oneLast);
            two.P_setPosition(0);
            EXPECT_EQ((std::vector<long>{F_seekValue(two, 0), F_seekValue(two, 1), F_seekValue(two, 2)}),
                      c.twoSeek);
            EXPECT_EQ(file.F_isDamaged(), c.damaged);
            file.F_setPosition(file.F_getDataStartPosition());
            EXPECT_EQ(file.F_findFirstPacketOfChannels(), c.firstPacketsFound);
            file.P_clearDamaged();
            EXPECT_FALSE(file.F_isDamaged());
        }
    }
}

// Batch reads: the packets that lie whole in a read window are taken in place, the rest one by one,
// so a batch must give the same packets as single reads wherever the read blocks end, stop at the
// end of the channel and before a packet of another size, and pass damage like a single read.
TEST(QdfChannel, BatchRead)
{
    CTempDir dir;
    const std::string path = dir.F_path("batch.qdf");
    // Channel 1 in runs, channel 2 now and then: packets of channel 1 with and without a channel 2
    // packet between, over a dozen read blocks.
    std::vector<std::uint16_t> channels;
    for (int i = 0; i < 9000; ++i)
        channels.push_back(i % 7 == 3 ? 2 : 1);
    std::vector<std::uint64_t> positions;
    P_writeTestFile(path, channels, &positions);
    Values oneValues;
    Values twoValues;
    for (std::size_t i = 0; i < channels.size(); ++i)
        (channels[i] == 1 ? oneValues : twoValues).push_back(static_cast<std::uint32_t>(i));

    auto readBatches = [](CQdfChannel& channel, std::uint32_t batch)
    {
        Values values;
        std::vector<std::uint8_t> buffer(std::size_t(batch) * kPayloadSize);
        for (std::uint32_t got; (got = channel.F_readNextPackets(buffer.data(), kPayloadSize, batch)) > 0;)
        {
            for (std::uint32_t k = 0; k < got; ++k)
                values.push_back(F_valueOf(buffer.data() + std::size_t(k) * kPayloadSize));
            if (got < batch)
                break;
        }
        return values;
    };
    for (E_qdfFileAccess access : {E_qdfFileAccess::readWrite, E_qdfFileAccess::readOnly})
    {
        SCOPED_TRACE(access == E_qdfFileAccess::readWrite ? "read-write" : "read-only");
        CQdfFile file(0, access);
        ASSERT_TRUE(file.F_open(path, 0));
        ASSERT_TRUE(file.F_readHeader());
        CQdfChannel& one = *file.F_getChannel(1);
        for (std::uint32_t batch : {1u, 7u, 64u, 1000u, 20000u})
        {
            SCOPED_TRACE(batch);
            one.P_setPosition(0);
            EXPECT_EQ(readBatches(one, batch), oneValues);
            std::uint8_t payload[kPayloadSize];
            EXPECT_EQ(one.F_readNextPackets(payload, kPayloadSize, 1), 0u); // the end stays the end
            // The cursor sits after the last packet read, as after single reads.
            std::uint32_t count = 0;
            ASSERT_TRUE(one.F_readPreviousPacket(payload, sizeof payload, count));
            EXPECT_EQ(F_valueOf(payload), oneValues.back());
        }
        // Single and batch reads mixed, then the fixed-size reader's batch.
        one.P_setPosition(0);
        std::uint8_t payload[kPayloadSize];
        std::uint32_t count = 0;
        ASSERT_TRUE(one.F_readNextPacket(payload, sizeof payload, count));
        Values mixed{F_valueOf(payload)};
        for (std::uint32_t value : readBatches(one, 500))
            mixed.push_back(value);
        EXPECT_EQ(mixed, oneValues);
        CQdfFixedSizePacketChannel reader(*file.F_getChannel(2));
        std::vector<std::uint8_t> buffer(5000 * kPayloadSize);
        const std::uint32_t got = reader.F_readNextPackets(buffer.data(), 5000);
        Values two;
        for (std::uint32_t k = 0; k < got; ++k)
            two.push_back(F_valueOf(buffer.data() + std::size_t(k) * kPayloadSize));
        EXPECT_EQ(two, twoValues);
        EXPECT_FALSE(file.F_isDamaged());
    }

    // A packet of another size stops the batch before it; a damaged one is passed, the file marked.
    {
        CQdfFile file;
        ASSERT_TRUE(file.F_open(path, 1));
        P_declareTestLayout(file);
        ASSERT_TRUE(file.F_writeHeader(_S_qdfHeader()));
        for (std::uint32_t i = 0; i < 3000; ++i)
        {
            const auto bytes = F_payload(i);
            ASSERT_TRUE(file.F_writePacket(1, bytes.data(), i == 1000 ? kPayloadSize - 4 : kPayloadSize));
        }
        ASSERT_TRUE(file.F_close());
    }
    {
        auto bytes = F_readAll(path);
        const std::uint64_t dataStart = 123 + 3 * 84 + 8 + 3 * 100;
        // The trail of entry 2000 (after the shorter one: 4 bytes earlier).
        bytes[dataStart + 2000 * kPacketSize - 4 + kPacketSize - 8] = '?';
        P_writeAll(path, bytes);
    }
    for (E_qdfFileAccess access : {E_qdfFileAccess::readWrite, E_qdfFileAccess::readOnly})
    {
        SCOPED_TRACE(access == E_qdfFileAccess::readWrite ? "read-write" : "read-only");
        CQdfFile file(0, access);
        ASSERT_TRUE(file.F_open(path, 0));
        ASSERT_TRUE(file.F_readHeader());
        CQdfChannel& one = *file.F_getChannel(1);
        EXPECT_EQ(readBatches(one, 64), F_range(0, 1000));
        EXPECT_EQ(readBatches(one, 64), Values{});
        std::uint8_t payload[kPayloadSize];
        std::uint32_t count = 0;
        ASSERT_TRUE(one.F_readNextPacket(payload, sizeof payload, count));
        EXPECT_EQ(count, kPayloadSize - 4);
        EXPECT_FALSE(file.F_isDamaged());
        Values rest = F_range(1001, 3000);
        rest.erase(rest.begin() + 999); // entry 2000
        EXPECT_EQ(readBatches(one, 64), rest);
        EXPECT_TRUE(file.F_isDamaged());
    }
}

TEST(QdfChannel, SeekByIndex)
{
    CTempDir dir;
    const std::string path = dir.F_path("seek.qdf");
    // Channel 1 in every packet, channel 2 in every third, with a burst of channel 2 in the middle.
    std::vector<std::uint16_t> channels;
    for (int i = 0; i < 1500; ++i)
    {
        channels.push_back(1);
        if (i % 3 == 0)
            channels.push_back(2);
        if (i == 700)
            channels.insert(channels.end(), 400, 2);
    }
    P_writeTestFile(path, channels);
    CQdfFile file(0, E_qdfFileAccess::readOnly);
    ASSERT_TRUE(file.F_open(path, 0));
    ASSERT_TRUE(file.F_readHeader());
    CQdfChannel& one = *file.F_getChannel(1);
    std::uint8_t payload[kPayloadSize];
    std::uint32_t count = 0;
    _S_qdfPacketHead head;
    for (std::uint32_t index :
         {0u, 1u, 2u, 699u, 700u, 701u, 702u, 1000u, 1498u, 1499u, 3u, 1400u, 1400u, 0u})
    {
        ASSERT_TRUE(one.F_seekPacket(index)) << index;
        ASSERT_TRUE(one.F_readNextPacket(payload, sizeof payload, count, &head)) << index;
        EXPECT_EQ(head.index, index);
        // The cursor sits after it: a backward read returns it again, then its predecessor.
        ASSERT_TRUE(one.F_readPreviousPacket(payload, sizeof payload, count, &head));
        EXPECT_EQ(head.index, index);
        if (index > 0)
        {
            ASSERT_TRUE(one.F_readPreviousPacket(payload, sizeof payload, count, &head));
            EXPECT_EQ(head.index, index - 1);
        }
    }
    EXPECT_FALSE(one.F_seekPacket(1500));
    CQdfChannel& two = *file.F_getChannel(2);
    one.P_setPosition(0);
    for (std::uint32_t index = 0; index < 900; index += 37)
    {
        ASSERT_TRUE(two.F_seekPacket(index)) << index;
        ASSERT_TRUE(two.F_readNextPacket(payload, sizeof payload, count, &head));
        EXPECT_EQ(head.index, index);
    }
    EXPECT_FALSE(file.F_getChannel(3)->F_seekPacket(1));
}

TEST(QdfChannel, ShortBufferAndFixedSizePackets)
{
    CTempDir dir;
    const std::string path = dir.F_path("short.qdf");
    P_writeTestFile(path, {1, 2, 1});
    CQdfFile file;
    ASSERT_TRUE(file.F_open(path, 0));
    ASSERT_TRUE(file.F_readHeader());
    CQdfChannel& one = *file.F_getChannel(1);
    std::uint8_t payload[kPayloadSize];
    std::uint32_t count = 0;
    EXPECT_FALSE(one.F_readNextPacket(payload, kPayloadSize - 1, count));
    EXPECT_EQ(count, kPayloadSize - 1);
    ASSERT_TRUE(one.F_readNextPacket(payload, kPayloadSize, count));
    EXPECT_EQ(F_valueOf(payload), 0u);

    CQdfFixedSizePacketChannel reader(one);
    auto packet = reader.F_createPacket();
    ASSERT_NE(packet, nullptr);
    ASSERT_TRUE(reader.F_readNextPacket(*packet));
    std::uint32_t value = 0;
    ASSERT_TRUE(packet->F_getFieldDword(1, value));
    EXPECT_EQ(value, 2u);
    Tools_DateTime::CDateTime date;
    ASSERT_TRUE(packet->F_getDate(date));
    EXPECT_EQ(date.F_getTicks(), 2000u);
    EXPECT_FALSE(reader.F_readNextPacket(*packet));
    ASSERT_TRUE(reader.F_readPreviousPacket(*packet));
    ASSERT_TRUE(reader.F_readPreviousPacket(*packet));
    ASSERT_TRUE(packet->F_getFieldDword(1, value));
    EXPECT_EQ(value, 0u);
    EXPECT_FALSE(reader.F_readPreviousPacket(*packet));

    CQdfPacketDef variable(9, 1);
    ASSERT_NE(variable.F_addField("samples", "", -1, CQdfFieldDef::typeFloat, 0), nullptr);
    CQdfChannel loose(file, 9, "LOOSE", "", variable);
    EXPECT_EQ(CQdfFixedSizePacketChannel(loose).F_createPacket(), nullptr);
}

// The read-only build follows a file that another program is still writing: a packet is seen
// once its trail is on disk, and a cursor beyond the known end waits for the caller to refresh it.
TEST(QdfChannel, ReadOnlyBuildFollowsAGrowingFile)
{
    CTempDir dir;
    const std::string path = dir.F_path("growing.qdf");
    CQdfFile writer;
    ASSERT_TRUE(writer.F_open(path, 1));
    P_declareTestLayout(writer);
    ASSERT_TRUE(writer.F_writeHeader(_S_qdfHeader()));
    auto write = [&](std::uint16_t channel, std::uint32_t value)
    {
        const auto payload = F_payload(value);
        ASSERT_TRUE(writer.F_writePacket(channel, payload.data(), kPayloadSize));
    };
    write(1, 0);
    write(2, 1);
    writer.P_flush();

    CQdfFile reader(0, E_qdfFileAccess::readOnly);
    ASSERT_TRUE(reader.F_open(path, 0));
    ASSERT_TRUE(reader.F_readHeader());
    CQdfChannel& one = *reader.F_getChannel(1);
    std::uint8_t payload[kPayloadSize];
    std::uint32_t count = 0;

    write(2, 2);
    write(1, 3); // completes packet 0's forward link, beyond the reader's known end
    writer.P_flush();
    ASSERT_TRUE(one.F_readNextPacket(payload, sizeof payload, count));
    EXPECT_EQ(F_valueOf(payload), 0u);
    EXPECT_FALSE(one.F_readNextPacket(payload, sizeof payload, count));
    reader.F_getEndPosition();
    ASSERT_TRUE(one.F_readNextPacket(payload, sizeof payload, count));
    EXPECT_EQ(F_valueOf(payload), 3u);
    EXPECT_FALSE(one.F_readNextPacket(payload, sizeof payload, count));
    ASSERT_TRUE(writer.F_close());

    // A packet whose first bytes only are on disk stays invisible until its trail arrives.
    CBytes packet;
    packet.text("$$", 2).u16(1).u32(kPacketSize).u32(2).u32(0).u32(0);
    for (std::uint8_t byte : F_payload(4))
        packet.u8(byte);
    packet.text("!!", 2).u16(1).u32(kPacketSize);
    const int handle = ::open(path.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(handle, 0);
    ASSERT_EQ(::write(handle, packet.bytes().data(), 30), 30);
    reader.F_getEndPosition();
    EXPECT_FALSE(one.F_readNextPacket(payload, sizeof payload, count));
    ASSERT_EQ(::write(handle, packet.bytes().data() + 30, kPacketSize - 30),
              static_cast<ssize_t>(kPacketSize - 30));
    ::close(handle);
    reader.F_getEndPosition();
    ASSERT_TRUE(one.F_readNextPacket(payload, sizeof payload, count));
    EXPECT_EQ(F_valueOf(payload), 4u);
}

// A sparse file over 4 GiB with channel 1 at both ends and two large packets of channel 2 between:
// the link across the gap does not fit 32 bits and is written as 0, and the channel reads walk
// across the gap in both directions.
TEST(QdfChannel, SparseFileOverFourGibibytes)
{
    CTempDir dir;
    const std::string path = dir.F_path("sparse.qdf");
    const std::uint32_t fillerSize = 0x90000000u; // 2.25 GiB each
    std::uint64_t dataStart = 0;
    std::uint64_t endPacket = 0;
    {
        const int handle = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        ASSERT_GE(handle, 0);
        ::close(handle);
        // Data start of the test layout: header, three channels, one definition of three fields.
        dataStart = 123 + 3 * 84 + 8 + 3 * 100;
        endPacket = dataStart + kPacketSize + 2ull * fillerSize;
        ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(endPacket)), 0);

        CQdfFile file;
        ASSERT_TRUE(file.F_openForUpdate(path));
        P_declareTestLayout(file);
        ASSERT_TRUE(file.F_writeHeader(_S_qdfHeader()));
        ASSERT_EQ(file.F_getPosition(), dataStart);
        auto payload = F_payload(0);
        ASSERT_TRUE(file.F_writePacket(1, payload.data(), kPayloadSize));
        // Channel 2's two fillers: head and trail only, the payloads stay holes.
        for (int i = 0; i < 2; ++i)
        {
            const std::uint64_t at = dataStart + kPacketSize + std::uint64_t(i) * fillerSize;
            CBytes head;
            head.text("$$", 2)
                .u16(2)
                .u32(fillerSize)
                .u32(static_cast<std::uint32_t>(i))
                .u32(i ? fillerSize : 0)
                .u32(i ? 0 : fillerSize);
            CBytes trail;
            trail.text("!!", 2).u16(2).u32(fillerSize);
            ASSERT_TRUE(file.F_setPosition(at) && file.F_write(head.bytes().data(), head.size()));
            ASSERT_TRUE(file.F_setPosition(at + fillerSize - 8) &&
                        file.F_write(trail.bytes().data(), trail.size()));
        }
        ASSERT_TRUE(file.F_setPosition(endPacket));
        payload = F_payload(1);
        ASSERT_TRUE(file.F_writePacket(1, payload.data(), kPayloadSize));
        payload = F_payload(2);
        ASSERT_TRUE(file.F_writePacket(1, payload.data(), kPayloadSize));
        ASSERT_TRUE(file.F_close());
    }
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_GT(static_cast<std::uint64_t>(info.st_size), 0x100000000ull);
    EXPECT_LT(static_cast<std::uint64_t>(info.st_blocks) * 512, 16u << 20); // still sparse

    for (E_qdfFileAccess access : {E_qdfFileAccess::readWrite, E_qdfFileAccess::readOnly})
    {
        CQdfFile file(0, access);
        ASSERT_TRUE(file.F_open(path, 0));
        ASSERT_TRUE(file.F_readHeader());
        CQdfChannel& one = *file.F_getChannel(1);
        _S_qdfPacketHead head;
        ASSERT_TRUE(file.F_readValidPacketAt(dataStart, head));
        EXPECT_EQ(head.distanceForward, 0u); // more than 4 GiB to the next packet: no link
        ASSERT_TRUE(file.F_readValidPacketAt(endPacket, head));
        EXPECT_EQ(head.index, 1u);
        EXPECT_EQ(head.distanceBack, 0u);
        EXPECT_EQ(head.distanceForward, kPacketSize);

        EXPECT_EQ(F_readForward(one), (Values{0, 1, 2}));
        EXPECT_EQ(F_readBackward(one), (Values{2, 1, 0}));
        one.P_setPosition(0);
        EXPECT_EQ(F_lastValue(one), 2);
        ASSERT_TRUE(one.F_seekPacket(1));
        std::uint8_t payload[kPayloadSize];
        std::uint32_t count = 0;
        ASSERT_TRUE(one.F_readNextPacket(payload, sizeof payload, count, &head));
        EXPECT_EQ(head.index, 1u);
        EXPECT_EQ(F_valueOf(payload), 1u);
        ASSERT_TRUE(file.F_setPosition(file.F_getDataStartPosition()));
        ASSERT_TRUE(file.F_findFirstPacketOfChannels());
        EXPECT_EQ(file.F_getChannel(2)->F_getFirstPacketPosition(), dataStart + kPacketSize);
    }
}
