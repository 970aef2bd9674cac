#include "qdf/qdf_byte_order.h"
#include "qdf/qdf_checked_channel_reader.h"
#include "qdf/tests/qdf_test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

using namespace Storage_Qdf;
using namespace QdfTest;

namespace
{

using Values = std::vector<std::uint32_t>;
using TPositions = std::vector<std::uint64_t>;

// A loss in one line: reason, bytes, records and the dates around it (ticks), "-" for none.
std::string F_lossText(const _S_qdfChannelLoss& loss)
{
    static const char* const reasons[] = {"noPacket", "brokenLink", "outOfOrder", "wrongSize"};
    return std::string(reasons[static_cast<int>(loss.reason)]) + " " + std::to_string(loss.from) + "-" +
           std::to_string(loss.to) + " " + (loss.recordsKnown ? "" : ">=") + std::to_string(loss.records) +
           " " + (loss.hasBefore ? std::to_string(loss.before) : "-") + ".." +
           (loss.hasAfter ? std::to_string(loss.after) : "-");
}

void P_setDate(std::vector<std::uint8_t>& bytes, std::uint64_t packet, std::int64_t ticks)
{
    P_putLe64(bytes.data() + packet + _S_qdfPacketHead::kSize, static_cast<std::uint64_t>(ticks));
}

// Entries 0 to 59 alternate between channel ONE (the even ones, read here) and TWO; entry i has the
// value i and the date 1000 i ticks, ONE's record k is entry 2k. Each case damages the file by hand.
TEST(QdfCheckedChannelReader, PassesDamageAndSaysWhatItLost)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("qdf_checked_" + std::to_string(::getpid()) + ".qdf"))
            .string();
    std::vector<std::uint16_t> channels;
    for (int i = 0; i < 60; ++i)
        channels.push_back(i % 2 == 0 ? 1 : 2);
    Values all;
    for (std::uint32_t i = 0; i < 60; i += 2)
        all.push_back(i);
    const auto without = [&all](std::initializer_list<std::uint32_t> dropped)
    {
        Values kept;
        for (std::uint32_t value : all)
            if (std::find(dropped.begin(), dropped.end(), value) == dropped.end())
                kept.push_back(value);
        return kept;
    };
    const auto at = [](const TPositions& p, std::size_t entry) { return std::to_string(p[entry]); };
    constexpr std::uint64_t size = kPacketSize;

    struct Case
    {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&, const TPositions&)> damage;
        Values kept;
        CQdfCheckedChannelReader::E_read last;
        std::function<std::vector<std::string>(const TPositions&)> losses;
        // The records left out although their packets are sound.
        Values leftOut = {};
    };
    using E = CQdfCheckedChannelReader::E_read;
    const auto none = [](const TPositions&) { return std::vector<std::string>(); };
    const Case cases[] = {
        {"intact", nullptr, all, E::end, none},
        // 100 bytes over ONE's record 10 (its trail), TWO's packet after it and ONE's record 11: the
        // bytes passed run from record 10 to the next sound packet, the indexes count two records.
        {"bytes overwritten",
         [](auto& bytes, const TPositions& p) { std::fill_n(bytes.begin() + p[20] + 10, 100, 0xAA); },
         without({20, 22}), E::end,
         [&](const TPositions& p)
         { return std::vector<std::string>{"noPacket " + at(p, 20) + "-" + at(p, 23) + " 2 18000..24000"}; }},
        {"a date later than the records around it",
         [](auto& bytes, const TPositions& p) { P_setDate(bytes, p[30], 30000 + 4'290'000'000); },
         without({30}),
         E::end,
         [&](const TPositions& p)
         {
             return std::vector<std::string>{"outOfOrder " + at(p, 30) + "-" + std::to_string(p[30] + size) +
                                             " 1 28000..32000"};
         },
         {30}},
        {"a date earlier than the record before",
         [](auto& bytes, const TPositions& p) { P_setDate(bytes, p[30], 5000); },
         without({30}),
         E::end,
         [&](const TPositions& p)
         {
             return std::vector<std::string>{"outOfOrder " + at(p, 30) + "-" + std::to_string(p[30] + size) +
                                             " 1 28000..32000"};
         },
         {30}},
        {"two later dates in a row",
         [](auto& bytes, const TPositions& p)
         {
             P_setDate(bytes, p[30], 1'000'000'000);
             P_setDate(bytes, p[32], 2'000'000'000);
         },
         without({30, 32}),
         E::end,
         [&](const TPositions& p)
         {
             return std::vector<std::string>{"outOfOrder " + at(p, 30) + "-" + std::to_string(p[32] + size) +
                                             " 2 28000..34000"};
         },
         {30, 32}},
        {"the last date earlier",
         [](auto& bytes, const TPositions& p) { P_setDate(bytes, p[58], 0); },
         without({58}),
         E::end,
         [&](const TPositions& p)
         {
             return std::vector<std::string>{"outOfOrder " + at(p, 58) + "-" + std::to_string(p[58] + size) +
                                             " 1 56000..-"};
         },
         {58}},
        {"the first date later",
         [](auto& bytes, const TPositions& p) { P_setDate(bytes, p[0], 1'000'000'000); },
         without({0}),
         E::end,
         [&](const TPositions& p)
         {
             return std::vector<std::string>{"outOfOrder " + at(p, 0) + "-" + std::to_string(p[0] + size) +
                                             " 1 -..2000"};
         },
         {0}},
        // The dates start again halfway: the channel's time went back, nothing is lost.
        {"the time goes back",
         [](auto& bytes, const TPositions& p)
         {
             for (std::size_t i = 30; i < 60; i += 2)
                 P_setDate(bytes, p[i], 1000 * (static_cast<std::int64_t>(i) - 30));
         },
         all, E::end, none},
        // ONE's record 5 links to TWO's packet after it: the reading walks on and loses nothing.
        {"a broken link",
         [](auto& bytes, const TPositions& p) { P_putLe32(bytes.data() + p[10] + 16, kPacketSize); }, all,
         E::end, none},
        // ONE's record 5 links into TWO's damaged packet and record 6 is gone too.
        {"a link into damage",
         [](auto& bytes, const TPositions& p)
         {
             P_putLe32(bytes.data() + p[10] + 16, kPacketSize);
             std::fill_n(bytes.begin() + p[11] + 2, kPacketSize * 2, 0xAA);
         },
         without({12}), E::end,
         [&](const TPositions& p)
         { return std::vector<std::string>{"noPacket " + at(p, 11) + "-" + at(p, 14) + " 1 10000..14000"}; }},
        // ONE's links jump over the damaged packet of TWO.
        {"the other channel damaged",
         [](auto& bytes, const TPositions& p) { bytes[p[21] + kPacketSize - 7] = 'X'; }, all, E::end, none},
        {"cut inside a packet", [](auto& bytes, const TPositions& p) { bytes.resize(p[40] + 20); },
         without({40, 42, 44, 46, 48, 50, 52, 54, 56, 58}), E::cutShort, none},
        // After ONE's last packet (no forward link) the reading walks to the end in case the channel
        // goes on unlinked; the bytes it passes there are no record of ONE.
        {"bytes after the last packet",
         [](auto& bytes, const TPositions&) { bytes.insert(bytes.end(), 10, 0xAA); }, all, E::end, none},
        // ONE's last two records destroyed: record 27 links into the damage, the rest is lost.
        {"the channel's end destroyed",
         [](auto& bytes, const TPositions& p) { std::fill(bytes.begin() + p[56], bytes.end(), 0xAA); },
         without({56, 58}), E::end,
         [&](const TPositions& p)
         {
             return std::vector<std::string>{"noPacket " + at(p, 56) + "-" + std::to_string(p[59] + size) +
                                             " >=0 54000..-"};
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TPositions positions;
        std::filesystem::remove(path);
        P_writeTestFile(path, channels, &positions);
        if (c.damage)
        {
            auto bytes = F_readAll(path);
            c.damage(bytes, positions);
            P_writeAll(path, bytes);
        }
        CQdfFile file;
        ASSERT_TRUE(file.F_open(path, 0));
        ASSERT_TRUE(file.F_readHeader());
        CQdfCheckedChannelReader reader(*file.F_getChannel(1), kPayloadSize);
        // Read twice: a new start forgets what the first reading lost.
        for (int pass = 0; pass < 2; ++pass)
        {
            ASSERT_TRUE(reader.F_start());
            Values kept;
            std::uint8_t payload[kPayloadSize];
            _S_qdfPacketHead head;
            std::uint64_t position = 0;
            E result = E::record;
            while (kept.size() < 100 && (result = reader.F_readNext(payload, &head, &position)) == E::record)
            {
                kept.push_back(F_valueOf(payload));
                EXPECT_EQ(position, positions[kept.back()]);
                EXPECT_EQ(head.index, kept.back() / 2);
            }
            EXPECT_EQ(kept, c.kept);
            EXPECT_EQ(result, c.last);
            EXPECT_EQ(reader.F_isCutShort(), c.last == E::cutShort);
            std::vector<std::string> losses;
            for (const _S_qdfChannelLoss& loss : reader.F_getLosses())
                losses.push_back(F_lossText(loss));
            EXPECT_EQ(losses, c.losses(positions));
            EXPECT_EQ(reader.F_getLossCount(), losses.size());
            TPositions leftOut;
            for (std::uint32_t value : c.leftOut)
                leftOut.push_back(positions[value]);
            EXPECT_EQ(reader.F_getLeftOutPositions(), leftOut);
        }
    }

    // A file cut before the channel's first packet: no record, and the reading says the file is cut.
    P_writeTestFile(path, {2, 2, 2, 1, 1}, nullptr);
    auto bytes = F_readAll(path);
    bytes.resize(bytes.size() - 2 * kPacketSize - 10);
    P_writeAll(path, bytes);
    CQdfFile file;
    ASSERT_TRUE(file.F_open(path, 0));
    ASSERT_TRUE(file.F_readHeader());
    CQdfCheckedChannelReader reader(*file.F_getChannel(1), kPayloadSize);
    EXPECT_FALSE(reader.F_start());
    EXPECT_TRUE(reader.F_isCutShort());
    CQdfCheckedChannelReader empty(*file.F_getChannel(3), kPayloadSize);
    EXPECT_FALSE(empty.F_start());
    EXPECT_TRUE(empty.F_isCutShort());
    std::filesystem::remove(path);
}

// A packet of the channel whose payload is not the definition's size is passed over, one larger as
// one smaller: the records after it are read, and the loss names its bytes.
TEST(QdfCheckedChannelReader, PassesAPacketOfAnotherSizeWhetherSmallerOrLarger)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("qdf_sizes_" + std::to_string(::getpid()) + ".qdf"))
            .string();
    // Entries 0 to 19 alternate between ONE and TWO; ONE's entries 6 and 12 carry 8 bytes fewer or
    // more, and entry 18 (ONE's last) a payload of 64 kB.
    const auto sizeOf = [](std::uint32_t entry)
    {
        return entry == 6    ? kPayloadSize - 8
               : entry == 12 ? kPayloadSize + 8
               : entry == 18 ? 65536u
                             : kPayloadSize;
    };
    TPositions positions;
    {
        CQdfFile file;
        ASSERT_TRUE(file.F_open(path, 1));
        P_declareTestLayout(file);
        _S_qdfHeader header;
        header.P_setCreator("test", "1.0", "test.qdf");
        ASSERT_TRUE(file.F_writeHeader(header));
        for (std::uint32_t entry = 0; entry < 20; ++entry)
        {
            std::vector<std::uint8_t> payload = F_payload(entry);
            payload.resize(sizeOf(entry), 0x5A);
            positions.push_back(file.F_getPosition());
            ASSERT_TRUE(file.F_writePacket(entry % 2 == 0 ? 1 : 2, payload.data(), sizeOf(entry)));
        }
        ASSERT_TRUE(file.F_close());
    }
    CQdfFile file;
    ASSERT_TRUE(file.F_open(path, 0));
    ASSERT_TRUE(file.F_readHeader());
    CQdfCheckedChannelReader reader(*file.F_getChannel(1), kPayloadSize);
    ASSERT_TRUE(reader.F_start());
    Values kept;
    std::uint8_t payload[kPayloadSize];
    using E = CQdfCheckedChannelReader::E_read;
    E result = E::record;
    while (kept.size() < 100 && (result = reader.F_readNext(payload)) == E::record)
        kept.push_back(F_valueOf(payload));
    EXPECT_EQ(kept, (Values{0, 2, 4, 8, 10, 14, 16}));
    EXPECT_EQ(result, E::end);
    std::vector<std::string> losses;
    for (const _S_qdfChannelLoss& loss : reader.F_getLosses())
        losses.push_back(F_lossText(loss));
    const auto span = [&](std::uint32_t entry) {
        return std::to_string(positions[entry]) + "-" + std::to_string(positions[entry] + sizeOf(entry) + 28);
    };
    EXPECT_EQ(losses, (std::vector<std::string>{"wrongSize " + span(6) + " 1 4000..8000",
                                                "wrongSize " + span(12) + " 1 10000..14000",
                                                "wrongSize " + span(18) + " >=0 16000..-"}));
    std::filesystem::remove(path);
}

// The words of the warnings: what was lost, with the times in seconds whatever the locale.
TEST(QdfCheckedChannelReader, DescribesALoss)
{
    _S_qdfChannelLoss loss;
    loss.records = 2;
    loss.hasBefore = loss.hasAfter = true;
    loss.before = 11'203'000'000;
    loss.after = 11'206'000'000;
    EXPECT_EQ(F_lostRecordsText(loss), "2 records between 1120.300 s and 1120.600 s");
    EXPECT_EQ(F_lostRecordsText(loss, -10'000'000), "2 records between 1119.300 s and 1119.600 s");
    loss.records = 1;
    loss.hasAfter = false;
    EXPECT_EQ(F_lostRecordsText(loss), "1 record after 1120.300 s");
    loss.records = 0;
    loss.hasBefore = false;
    loss.hasAfter = true;
    EXPECT_EQ(F_lostRecordsText(loss), "no record before 1120.600 s");
    loss.recordsKnown = false;
    EXPECT_EQ(F_lostRecordsText(loss), "records before 1120.600 s");
    loss.records = 3;
    loss.hasAfter = false;
    EXPECT_EQ(F_lostRecordsText(loss), "at least 3 records");
    EXPECT_EQ(F_lossReasonText(E_qdfLoss::outOfOrder), "a record dated out of time order");
}

} // namespace
