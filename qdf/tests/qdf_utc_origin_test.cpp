#include "qdf/qdf_utc_origin.h"

#include "qdf/qdf_common_packets.h"
#include "qdf/tests/qdf_test_support.h"
#include "qdf/tests/support/qdf_fixture_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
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

namespace
{

// One UTC packet's fields: its date (file ticks) and its UTC date and time.
struct _S_utcFields
{
    std::int64_t ticks;
    std::uint16_t year;
    std::uint8_t month, day, hour, minute;
    float second;
};

// Packet k of a sound channel: k s into the file, 12:30:10 + k s, so that the origin is 12:30:10.
_S_utcFields F_soundUtc(int k)
{
    return {k * c_second, 2020, 6, 15, 12, 30, static_cast<float>(10 + k)};
}

// Writes count UTC packets a second apart, each after 250 tide packets (more than the search's 200
// heads), with the packets of damaged changed; searches the file's origin.
struct _S_search
{
    bool result = false;
    CDateTime origin;
    Storage_Qdf_Common::_S_utcSearchReport report;
};
_S_search F_search(const std::string& path, int count, const std::function<void(int, _S_utcFields&)>& damage,
                   std::uint32_t maxPacketCount = 200)
{
    {
        CQdfFixtureWriter writer(path, "test", 1);
        const std::uint16_t tide = F_tide(writer);
        const std::uint16_t utc = writer.F_addChannel<Storage_Qdf_Common::CQdfUtcPacketV3>("UTC");
        for (int k = 0; k < count; ++k)
        {
            _S_utcFields fields = F_soundUtc(k);
            if (damage)
                damage(k, fields);
            EXPECT_TRUE(writer.F_writeUtc(utc, fields.ticks, fields.year, fields.month, fields.day,
                                          fields.hour, fields.minute, fields.second));
            P_writeTides(writer, tide, 250);
        }
    }
    _S_search search;
    Storage_Qdf::CQdfFile file;
    EXPECT_TRUE(file.F_open(path, 0) && file.F_readHeader());
    search.result = F_searchUtcOrigin(file, maxPacketCount, {}, search.origin, &search.report);
    return search;
}

CDateTime F_origin(int second)
{
    CDateTime origin;
    origin.P_setDateTime(2020, 6, 15, 12, 30, static_cast<std::uint16_t>(second), 0);
    return origin;
}

} // namespace

// One field of the first UTC packet out of its range, or one bit of it changed: the packets after it,
// reached through the channel's links beyond the 200 heads the search walks, give the origin, and
// the first is told passed over. A sound file's origin is its first packet's.
TEST(QdfUtcOrigin, AFirstPacketDamagedInOneFieldTakesTheOriginOfThePacketsAfterIt)
{
    const struct
    {
        const char* name;
        std::function<void(_S_utcFields&)> damage;
        bool outOfRange; // else in range, its origin disagreeing
    } cases[] = {
        {"hour 25", [](_S_utcFields& f) { f.hour = 25; }, true},
        {"hour 99", [](_S_utcFields& f) { f.hour = 99; }, true},
        {"hour 255", [](_S_utcFields& f) { f.hour = 255; }, true},
        {"minute 60", [](_S_utcFields& f) { f.minute = 60; }, true},
        {"second NaN", [](_S_utcFields& f) { f.second = std::numeric_limits<float>::quiet_NaN(); }, true},
        {"second 99", [](_S_utcFields& f) { f.second = 99.0F; }, true},
        {"second -1", [](_S_utcFields& f) { f.second = -1.0F; }, true},
        {"day 0", [](_S_utcFields& f) { f.day = 0; }, true},
        {"day 31 of June", [](_S_utcFields& f) { f.day = 31; }, true},
        {"month 0", [](_S_utcFields& f) { f.month = 0; }, true},
        {"month 13", [](_S_utcFields& f) { f.month = 13; }, true},
        {"year 0", [](_S_utcFields& f) { f.year = 0; }, true},
        {"date beyond the signed ticks", [](_S_utcFields& f) { f.ticks = -1; }, true},
        // One bit each.
        {"second 10 -> 14", [](_S_utcFields& f) { f.second = 14.0F; }, false},
        {"minute 30 -> 31", [](_S_utcFields& f) { f.minute = 31; }, false},
        {"hour 12 -> 8", [](_S_utcFields& f) { f.hour = 8; }, false},
        {"day 15 -> 14", [](_S_utcFields& f) { f.day = 14; }, false},
        {"month 6 -> 7", [](_S_utcFields& f) { f.month = 7; }, false},
        {"year 2020 -> 18404", [](_S_utcFields& f) { f.year = 2020 + 16384; }, false},
        {"date + 2^24 ticks", [](_S_utcFields& f) { f.ticks += 1 << 24; }, false},
    };
    QdfTest::CTempDir folder;
    const _S_search sound = F_search(folder.F_path("sound.qdf"), 10, {});
    EXPECT_TRUE(sound.result);
    EXPECT_TRUE(sound.origin == F_origin(10));
    EXPECT_EQ(sound.report.damaged.count + sound.report.disagreeing.count, 0u);
    EXPECT_EQ(sound.report.agreeing, 5u);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const _S_search search = F_search(folder.F_path("damaged.qdf"), 10,
                                          [&](int k, _S_utcFields& f)
                                          {
                                              if (k == 0)
                                                  c.damage(f);
                                          });
        EXPECT_TRUE(search.result);
        EXPECT_TRUE(search.origin == F_origin(10));
        const Storage_Qdf_Common::_S_utcPacketSpan& passed =
            c.outOfRange ? search.report.damaged : search.report.disagreeing;
        EXPECT_EQ(passed.count, 1u);
        EXPECT_EQ(search.report.damaged.count + search.report.disagreeing.count, 1u);
        EXPECT_EQ(search.report.channel, "UTC");
    }
}

// A later packet damaged is passed over and the first one's origin taken; with no packet after it to
// tell, a first packet in range gives the origin, and of two that disagree the first is kept and the
// other told. The first packet beyond the search's reach gives none, but is told of.
TEST(QdfUtcOrigin, TheOtherPacketsOnlyOutvoteTheFirst)
{
    QdfTest::CTempDir folder;
    const std::string path = folder.F_path("utc.qdf");
    _S_search search = F_search(path, 10,
                                [](int k, _S_utcFields& f)
                                {
                                    if (k == 1)
                                        f.hour = 99;
                                    if (k == 2)
                                        f.second = 30.0F;
                                });
    EXPECT_TRUE(search.origin == F_origin(10));
    EXPECT_EQ(search.report.damaged.count, 1u);
    EXPECT_EQ(search.report.damaged.first, c_second);
    EXPECT_EQ(search.report.disagreeing.count, 1u);
    EXPECT_EQ(search.report.disagreeing.first, 2 * c_second);
    EXPECT_DOUBLE_EQ(search.report.disagreement, 18.0);

    search = F_search(path, 1, [](int, _S_utcFields& f) { f.second = 14.0F; });
    EXPECT_TRUE(search.origin == F_origin(14));
    EXPECT_EQ(search.report.disagreeing.count, 0u);

    search = F_search(path, 2, [](int k, _S_utcFields& f) { f.second += k == 1 ? 4.0F : 0.0F; });
    EXPECT_TRUE(search.origin == F_origin(10));
    EXPECT_EQ(search.report.disagreeing.count, 1u);
    EXPECT_EQ(search.report.disagreeing.first, c_second);

    // Every packet damaged: no origin, each told.
    search = F_search(path, 30, [](int, _S_utcFields& f) { f.month = 13; });
    EXPECT_TRUE(search.result);
    EXPECT_FALSE(search.origin.F_isValid());
    EXPECT_EQ(search.report.damaged.count, 17u);

    // 250 tide packets before the first UTC packet, 100 heads searched.
    search = F_search(path, 3, {}, 100);
    EXPECT_TRUE(search.result);
    EXPECT_TRUE(search.origin == F_origin(10));
    {
        CQdfFixtureWriter writer(path, "test", 1);
        const std::uint16_t tide = F_tide(writer);
        const std::uint16_t utc = writer.F_addChannel<Storage_Qdf_Common::CQdfUtcPacketV3>("UTC");
        P_writeTides(writer, tide, 250);
        ASSERT_TRUE(writer.F_writeUtc(utc, 0, 2020, 6, 15, 12, 30, 10.0F));
    }
    Storage_Qdf::CQdfFile file;
    ASSERT_TRUE(file.F_open(path, 0) && file.F_readHeader());
    CDateTime origin;
    Storage_Qdf_Common::_S_utcSearchReport report;
    EXPECT_TRUE(F_searchUtcOrigin(file, 200, {}, origin, &report));
    EXPECT_FALSE(origin.F_isValid());
    EXPECT_TRUE(report.beyondReach);
    const std::vector<Storage_Qdf_Common::_S_utcLossWarning> warnings =
        Storage_Qdf_Common::F_describeUtcLosses(path, 200, report);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].inserts, (std::vector<std::string>{path, "UTC", "200"}));
}
