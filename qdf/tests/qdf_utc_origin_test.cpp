#include "qdf/qdf_utc_origin.h"

#include "qdf/qdf_common_packets.h"
#include "qdf/tests/qdf_test_support.h"
#include "qdf/tests/support/qdf_fixture_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using Qdf_Test::CQdfFixtureWriter;
using Storage_Qdf_Common::F_searchUtcOrigin;
using Tools_DateTime::CDateTime;

namespace
{

constexpr std::int64_t c_second = 10'000'000;

// A file of tide packets (one a second from 0 s) and UTC packets, as a case writes it.
struct _S_utcCase
{
    const char* name;
    std::function<void(CQdfFixtureWriter&)> write;
    std::uint32_t maxPacketCount;
    bool result;
    bool found;                 // the origin 2020-06-15 12:30:05.5 UTC; none otherwise
    std::uint64_t cutBytes = 0; // taken off the end of the file once written
};

std::uint16_t F_tide(CQdfFixtureWriter& writer)
{
    return writer.F_addChannel<Storage_Qdf_Common::CQdfTidePacketV1>("TIDE");
}

void P_writeTides(CQdfFixtureWriter& writer, std::uint16_t channel, int count)
{
    for (int n = 0; n < count; ++n)
        ASSERT_TRUE(writer.F_writeValues(channel, {static_cast<double>(n * c_second), 1.5}));
}

// 12:30:15.5 at 10 s of the file.
template <class TPacket> void P_writeUtcAfter(CQdfFixtureWriter& writer, int tides, std::uint32_t version)
{
    const std::uint16_t tide = F_tide(writer);
    const std::uint16_t utc = writer.F_addChannel<TPacket>("UTC", TPacket::kPacketDefId, version);
    P_writeTides(writer, tide, tides);
    ASSERT_TRUE(writer.F_writeUtc(utc, 10 * c_second, 2020, 6, 15, 12, 30, 15.5F));
}

void P_writeV3After(CQdfFixtureWriter& writer, int tides)
{
    P_writeUtcAfter<Storage_Qdf_Common::CQdfUtcPacketV3>(writer, tides, 3);
}

// "$$" on channel 1 with that size, links zero.
std::vector<std::uint8_t> F_head(std::uint32_t size)
{
    QdfTest::CBytes head;
    head.u8('$').u8('$').u16(1).u32(size).u64(0).u32(0);
    return head.bytes();
}

} // namespace

TEST(QdfUtcOrigin, FirstUtcPacketWithinReach)
{
    using namespace Storage_Qdf_Common;
    const std::vector<_S_utcCase> cases = {
        {"first packet, version 3", [](auto& w) { P_writeV3After(w, 0); }, 800, true, true},
        {"first packet, version 1", [](auto& w) { P_writeUtcAfter<CQdfUtcPacketV1>(w, 0, 1); }, 800, true,
         true},
        {"first packet, version 2", [](auto& w) { P_writeUtcAfter<CQdfUtcPacketV2>(w, 0, 2); }, 800, true,
         true},
        // The fourth head is the UTC packet: three heads do not reach it, none at all with 0.
        {"after other packets", [](auto& w) { P_writeV3After(w, 3); }, 4, true, true},
        {"beyond the count", [](auto& w) { P_writeV3After(w, 3); }, 3, true, false},
        {"no head read", [](auto& w) { P_writeV3After(w, 0); }, 0, true, false},
        // Only the first UTC packet counts, even when the next one is sound and this one has no date.
        {"first of two",
         [](auto& w)
         {
             const std::uint16_t utc = w.template F_addChannel<CQdfUtcPacketV3>("UTC");
             ASSERT_TRUE(w.F_writeUtc(utc, 0, 65535, 255, 255, 255, 255, -1.0F));
             ASSERT_TRUE(w.F_writeUtc(utc, 10 * c_second, 2020, 6, 15, 12, 30, 15.5F));
         },
         800, true, false},
        {"no UTC channel", [](auto& w) { P_writeTides(w, F_tide(w), 3); }, 800, true, false},
        {"UTC channel without packets",
         [](auto& w)
         {
             const std::uint16_t tide = F_tide(w);
             w.template F_addChannel<CQdfUtcPacketV3>("UTC");
             P_writeTides(w, tide, 3);
         },
         800, true, false},
        {"header only", [](auto& w) { w.template F_addChannel<CQdfUtcPacketV3>("UTC"); }, 800, true, false},
        // What a writer without a clock writes.
        {"no calendar date",
         [](auto& w)
         {
             ASSERT_TRUE(w.F_writeUtc(w.template F_addChannel<CQdfUtcPacketV3>("UTC"), 0, 65535, 255, 255,
                                      255, 255, -1.0F));
         },
         800, true, false},
        {"version 4", [](auto& w) { P_writeUtcAfter<CQdfUtcPacketV3>(w, 1, 4); }, 800, true, false},
        {"date past the signed ticks",
         [](auto& w)
         {
             ASSERT_TRUE(w.F_writeUtc(w.template F_addChannel<CQdfUtcPacketV3>("UTC"), -1, 2020, 6, 15, 12,
                                      30, 15.5F));
         },
         800, true, false},
        // Damage before the UTC packet is passed to it.
        {"head size past the end before the UTC packet",
         [](auto& w)
         {
             const std::uint16_t tide = F_tide(w);
             const std::uint16_t utc = w.template F_addChannel<CQdfUtcPacketV3>("UTC");
             P_writeTides(w, tide, 1);
             ASSERT_TRUE(w.F_writeRaw(F_head(1'000'000)));
             ASSERT_TRUE(w.F_writeUtc(utc, 10 * c_second, 2020, 6, 15, 12, 30, 15.5F));
         },
         800, true, true},
        {"head of size 0",
         [](auto& w)
         {
             const std::uint16_t utc = w.template F_addChannel<CQdfUtcPacketV3>("UTC");
             ASSERT_TRUE(w.F_writeRaw(F_head(0)));
             ASSERT_TRUE(w.F_writeUtc(utc, 10 * c_second, 2020, 6, 15, 12, 30, 15.5F));
         },
         800, true, true},
        {"damaged bytes before the UTC packet",
         [](auto& w)
         {
             const std::uint16_t tide = F_tide(w);
             const std::uint16_t utc = w.template F_addChannel<CQdfUtcPacketV3>("UTC");
             P_writeTides(w, tide, 2);
             ASSERT_TRUE(w.F_writeRaw(std::vector<std::uint8_t>(40, 'x')));
             ASSERT_TRUE(w.F_writeUtc(utc, 10 * c_second, 2020, 6, 15, 12, 30, 15.5F));
         },
         800, true, true},
        {"UTC packet too short",
         [](auto& w)
         {
             const std::uint16_t utc = w.template F_addChannel<CQdfUtcPacketV3>("UTC");
             ASSERT_TRUE(w.F_writePayload(utc, std::vector<std::uint8_t>(10, 0)));
         },
         800, false, false},
        // A second no clock gives is damage, not the origin: the next UTC packet gives it.
        {"UTC second of 99 passed over",
         [](auto& w)
         {
             const std::uint16_t utc = w.template F_addChannel<CQdfUtcPacketV3>("UTC");
             ASSERT_TRUE(w.F_writeUtc(utc, 5 * c_second, 2020, 6, 15, 12, 30, 99.0F));
             ASSERT_TRUE(w.F_writeUtc(utc, 10 * c_second, 2020, 6, 15, 12, 30, 15.5F));
         },
         800, true, true},
        // A UTC packet cut by the end of the file is the end of the data.
        {"UTC packet cut short", [](auto& w) { P_writeV3After(w, 2); }, 800, true, false, 4},
    };
    QdfTest::CTempDir folder;
    for (const _S_utcCase& utcCase : cases)
    {
        const std::string path = folder.F_path(std::string(utcCase.name) + ".qdf");
        {
            CQdfFixtureWriter writer(path, "test", 1);
            ASSERT_TRUE(writer.F_isOpen()) << utcCase.name;
            utcCase.write(writer);
            ASSERT_TRUE(writer.F_close()) << utcCase.name;
        }
        if (utcCase.cutBytes != 0)
            std::filesystem::resize_file(path, std::filesystem::file_size(path) - utcCase.cutBytes);
        Storage_Qdf::CQdfFile file;
        ASSERT_TRUE(file.F_open(path, 0) && file.F_readHeader()) << utcCase.name;
        const std::uint64_t position = file.F_getPosition();
        CDateTime origin(1);
        EXPECT_EQ(F_searchUtcOrigin(file, utcCase.maxPacketCount, {}, origin), utcCase.result)
            << utcCase.name;
        CDateTime expected;
        if (utcCase.found)
            expected.P_setDateTime(2020, 6, 15, 12, 30, 5, 5'000'000);
        EXPECT_EQ(origin.F_isValid(), utcCase.found) << utcCase.name;
        EXPECT_TRUE(!utcCase.found || origin == expected) << utcCase.name;
        EXPECT_EQ(file.F_getPosition(), position) << utcCase.name;
        file.F_close();
    }
}

TEST(QdfUtcOrigin, StopRequestEndsTheSearchAsAFailure)
{
    QdfTest::CTempDir folder;
    const std::string path = folder.F_path("stop.qdf");
    {
        CQdfFixtureWriter writer(path, "test", 1);
        P_writeV3After(writer, 3);
    }
    Storage_Qdf::CQdfFile file;
    ASSERT_TRUE(file.F_open(path, 0) && file.F_readHeader());
    // Asked before each head: the search fails at the third, before it reaches the UTC packet.
    int asked = 0;
    CDateTime origin;
    EXPECT_FALSE(F_searchUtcOrigin(
        file, 800, [&asked] { return ++asked == 3; }, origin));
    EXPECT_EQ(asked, 3);
    EXPECT_FALSE(origin.F_isValid());
}
