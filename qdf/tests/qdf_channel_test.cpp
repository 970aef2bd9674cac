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

void P_putAt(std::vector<std::uint8_t>& bytes, std::uint64_t position, std::uint32_t value)
{
    P_putLe32(bytes.data() + position, value);
}

} // namespace

// Damaged files: the scans skip damaged packets, the channel reads and the last-packet read stop
// cleanly before them, and nothing damaged is returned as data.
TEST(QdfChannel, DamageTable)
{
    CTempDir dir;
    const std::string path = dir.F_file("damage.qdf");
    const std::vector<std::uint16_t> channels{1, 2, 1, 2, 1, 2, 1};
    using Mutation = std::function<void(std::vector<std::uint8_t>&, const std::vector<std::uint64_t>&)>;
    struct Case
    {
        const char* name;
        Mutation mutate;
        std::vector<std::vector<std::uint8_t>> garbage;
        Values scan, oneForward, oneBackward, twoForward, twoBackward;
        long oneLast;
        bool firstPacketsFound;
    };
    const std::vector<std::uint8_t> dollars{'$', '$', '$', '$'};
    const Case cases[] = {
        {"intact", nullptr, {}, {0, 1, 2, 3, 4, 5, 6}, {0, 2, 4, 6}, {6, 4, 2, 0}, {1, 3, 5}, {5, 3, 1}, 6, true},
        {"truncated tail",
         [](auto& bytes, auto&) { bytes.resize(bytes.size() - 5); },
         {}, {0, 1, 2, 3, 4, 5}, {0, 2, 4}, {4, 2, 0}, {1, 3, 5}, {5, 3, 1}, 4, true},
        {"cut inside a head",
         [](auto& bytes, auto& positions) { bytes.resize(positions[6] + 10); },
         {}, {0, 1, 2, 3, 4, 5}, {0, 2, 4}, {4, 2, 0}, {1, 3, 5}, {5, 3, 1}, 4, true},
        // The forward link of the last packet kept points beyond the end.
        {"cut before a linked packet",
         [](auto& bytes, auto& positions) { bytes.resize(positions[5]); },
         {}, {0, 1, 2, 3, 4}, {0, 2, 4}, {4, 2, 0}, {1, 3}, {3, 1}, 4, true},
        {"stray $$ between packets", nullptr, {{}, {}, {}, dollars, {}, dollars},
         {0, 1, 2, 3, 4, 5, 6}, {0, 2, 4, 6}, {6, 4, 2, 0}, {1, 3, 5}, {5, 3, 1}, 6, true},
        {"head and trail sizes disagree",
         [](auto& bytes, auto& positions) { P_putAt(bytes, positions[3] + kPacketSize - 4, kPacketSize + 4); },
         {}, {0, 1, 2, 4, 5, 6}, {0, 2, 4, 6}, {6, 4, 2, 0}, {1}, {5}, 6, false},
        {"head size 27",
         [](auto& bytes, auto& positions) { P_putAt(bytes, positions[3] + 4, 27); },
         {}, {0, 1, 2, 4, 5, 6}, {0, 2, 4, 6}, {6, 4, 2, 0}, {1}, {5}, 6, false},
        {"head and trail size 27",
         [](auto& bytes, auto& positions) {
             P_putAt(bytes, positions[3] + 4, 27);
             P_putAt(bytes, positions[3] + kPacketSize - 4, 27);
         },
         {}, {0, 1, 2, 4, 5, 6}, {0, 2, 4, 6}, {6, 4, 2, 0}, {1}, {5}, 6, false},
        {"trail channel differs",
         [](auto& bytes, auto& positions) { bytes[positions[4] + kPacketSize - 6] = 2; },
         {}, {0, 1, 2, 3, 5, 6}, {0, 2}, {6}, {1, 3, 5}, {5, 3, 1}, 6, false},
        // A link that lands inside another packet's payload (as a truncated 32-bit link would).
        {"forward link into a payload",
         [](auto& bytes, auto& positions) {
             P_putAt(bytes, positions[0] + 16, static_cast<std::uint32_t>(positions[1] + 24 - positions[0]));
         },
         {}, {0, 1, 2, 3, 4, 5, 6}, {0}, {6, 4, 2, 0}, {1, 3, 5}, {5, 3, 1}, 6, true},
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
            CQdfFile file(0, access);
            ASSERT_TRUE(file.F_open(path, 0));
            ASSERT_TRUE(file.F_readHeader());
            EXPECT_EQ(F_scanAll(file), c.scan);
            CQdfChannel& one = *file.F_getChannel(1);
            CQdfChannel& two = *file.F_getChannel(2);
            EXPECT_EQ(F_readForward(one), c.oneForward);
            EXPECT_EQ(F_readBackward(one), c.oneBackward);
            EXPECT_EQ(F_readForward(two), c.twoForward);
            EXPECT_EQ(F_readBackward(two), c.twoBackward);
            one.P_setPosition(0);
            EXPECT_EQ(F_lastValue(one), c.oneLast);
            file.F_setPosition(file.F_getDataStartPosition());
            EXPECT_EQ(file.F_findFirstPacketOfChannels(), c.firstPacketsFound);
        }
    }
}

TEST(QdfChannel, SeekByIndex)
{
    CTempDir dir;
    const std::string path = dir.F_file("seek.qdf");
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
    for (std::uint32_t index : {0u, 1u, 2u, 699u, 700u, 701u, 702u, 1000u, 1498u, 1499u, 3u, 1400u, 1400u, 0u})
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
    const std::string path = dir.F_file("short.qdf");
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
    const std::string path = dir.F_file("growing.qdf");
    CQdfFile writer;
    ASSERT_TRUE(writer.F_open(path, 1));
    P_declareTestLayout(writer);
    ASSERT_TRUE(writer.F_writeHeader(_S_qdfHeader()));
    auto write = [&](std::uint16_t channel, std::uint32_t value) {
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
    ASSERT_EQ(::write(handle, packet.bytes().data() + 30, kPacketSize - 30), static_cast<ssize_t>(kPacketSize - 30));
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
    const std::string path = dir.F_file("sparse.qdf");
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
            head.text("$$", 2).u16(2).u32(fillerSize).u32(static_cast<std::uint32_t>(i)).u32(i ? fillerSize : 0).u32(i ? 0 : fillerSize);
            CBytes trail;
            trail.text("!!", 2).u16(2).u32(fillerSize);
            ASSERT_TRUE(file.F_setPosition(at) && file.F_write(head.bytes().data(), head.size()));
            ASSERT_TRUE(file.F_setPosition(at + fillerSize - 8) && file.F_write(trail.bytes().data(), trail.size()));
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
