// Long-baseline acoustic telegrams decoded through the QDF generator: the packets of the data file,
// the telegrams held until every beacon is configured, the reference date and its UTC packet, and
// the configuration log's snapshots.
#include "capturing_notifier.h"
#include "report_check.h"
#include "telegram_fixtures.h"
#include "test_files.h"

#include "decoder/pelkor_decode_config_file.h"
#include "decoder/qdf_generator.h"
#include "decoder/qdf_haldor_handler.h"
#include "platform/xml_document.h"
#include "qdf/qdf_byte_order.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_file.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

using namespace PelkorTest;
using Application_PelkorDecode::CQdfGenerator;
using Application_PelkorDecode::E_decodingResult;

namespace
{

constexpr std::uint32_t c_t0 = 1684000000; // 2023-05-13T17:46:40Z
// Packet dates count steps of 100 ns, ten million to the second, so clocks one second apart differ
// by c_second.
constexpr std::int64_t c_second = 10000000;
// A quiet NaN, which stands for an absent value. It is unequal to itself, so a test has to compare
// its bits.
const float c_absent = std::bit_cast<float>(0x7FC00000u);

using T_packet = std::vector<std::uint8_t>;

// Returns the channel's packets in file order. An unreadable file or a missing channel is recorded
// as a failure and gives an empty list, so callers assert the size before they index, and a test
// that expects no packets still fails when the channel itself is missing.
std::vector<T_packet> F_packets(const std::string& path, const char* name)
{
    std::vector<T_packet> packets;
    Storage_Qdf::CQdfFile reader;
    if (!reader.F_open(path, 0) || !reader.F_readHeader())
    {
        ADD_FAILURE() << "cannot read " << path;
        return packets;
    }
    Storage_Qdf::CQdfChannel* channel = reader.F_getChannelByName(name);
    EXPECT_NE(channel, nullptr) << name;
    std::uint8_t payload[256];
    std::uint32_t count = 0;
    while (channel != nullptr && channel->F_readNextPacket(payload, sizeof payload, count))
        packets.emplace_back(payload, payload + count);
    return packets;
}

// Reads the first eight bytes of each packet as a signed date, because packets before the
// reference date have negative ones. Packets shorter than that must not be passed.
std::vector<std::int64_t> F_dates(const std::vector<T_packet>& packets)
{
    std::vector<std::int64_t> dates;
    for (const T_packet& packet : packets)
        dates.push_back(static_cast<std::int64_t>(Storage_Qdf::F_getLe64(packet.data())));
    return dates;
}

// The label is B and the id as one digit, so ids stay within 0 to 9. The index counts from 0 to
// count - 1, and the table is complete once all of them have come, in whatever order.
T_bytes F_beacon(std::uint8_t index, std::uint8_t count, std::uint8_t id, std::int16_t type = 13,
                 std::uint8_t mode = 0)
{
    auto record = F_record<P::_S_haldorBeaconConfigurationV02>(60, 0x02);
    record.beaconIndex = index;
    record.beaconCount = count;
    record.beaconId = id;
    record.beaconType = type;
    record.interrogationMode = mode;
    record.label[0] = 'B';
    record.label[1] = static_cast<char>('0' + id);
    return F_buildFrame(record, E_trailer::unsignedSum);
}

// Nothing is checked here, so a test can pass a fraction of a whole second or more on purpose. The
// travel time is in microseconds: 1500000 comes out as 1.5 seconds in the data file.
T_bytes F_travelTime(std::uint32_t seconds, std::uint32_t microseconds, std::uint8_t beaconId,
                     std::uint32_t travelTime)
{
    auto record = F_record<P::_S_haldorTravelTimeV01>(54, 0x01);
    record.seconds = seconds;
    record.microSeconds = microseconds;
    record.beaconId = beaconId;
    record.travelTime = travelTime;
    return F_buildFrame(record, E_trailer::unsignedSum);
}

T_bytes F_tracking(std::uint32_t seconds, std::uint8_t tracking)
{
    auto record = F_record<P::_S_haldorTrackingV01>(74, 0x01);
    record.seconds = seconds;
    record.tracking = tracking;
    return F_buildFrame(record, E_trailer::unsignedSum);
}

// The record type has a USBL name, but the id 59 lies among those routed to the Haldor, so the
// layers land in this handler's configuration log.
T_bytes F_svpLayer(std::int16_t index, std::int16_t count, float depth, float velocity)
{
    auto record = F_record<P::_S_usblSvpInterfaceV01>(59, 0x01);
    record.interfaceIndex = index;
    record.interfaceCount = count;
    record.depth = depth;
    record.soundVelocity = velocity;
    return F_buildFrame(record, E_trailer::unsignedSum);
}

class QdfHaldorHandler : public ::testing::Test
{
  protected:
    // Decodes the frames into run.qdf of the folder, then ends the decoding.
    void P_decode(const std::vector<T_bytes>& frames)
    {
        CQdfGenerator generator(m_settings, m_notifier, Tools_DateTime::CDateTime(), 65535, 0, false, true);
        ASSERT_TRUE(generator.F_open({}, (m_folder.F_folder() / "run.qdf").string()));
        std::uint32_t offset = 0;
        for (const T_bytes& frame : frames)
        {
            EXPECT_TRUE(generator.F_parse(frame.data(), frame.size(), offset, 0));
            // The running position in the log is what the messages give as byte offset, so tests
            // work it out from the sizes of the earlier frames.
            offset += static_cast<std::uint32_t>(frame.size());
        }
        generator.P_close(E_decodingResult::succeeded);
    }
    std::string F_path(const char* name) const { return (m_folder.F_folder() / name).string(); }
    std::size_t F_count(const std::string& text) const
    {
        std::size_t count = 0;
        for (const auto& message : m_notifier.m_messages)
            count += message.second == text ? 1 : 0;
        return count;
    }
    // The haldorConfiguration elements of the configuration log.
    std::vector<Platform::CXmlElement> F_snapshots()
    {
        // The document is a fixture member, so it outlives the elements handed out. If it cannot
        // be loaded, the list is empty and the caller's size check stops the test.
        std::string error;
        EXPECT_TRUE(m_log.F_loadFile(F_path("run-haldor.conf.xml"), error)) << error;
        return m_log.F_isNull() ? std::vector<Platform::CXmlElement>{}
                                : m_log.F_getRoot().F_getChildren("haldorConfiguration");
    }

    CTempDirectory m_folder;
    CCapturingNotifier m_notifier;
    Application_PelkorDecode_Configuration::CPelkorDecodeConfigFile m_settings;
    Platform::CXmlDocument m_log;
};

} // namespace

TEST_F(QdfHaldorHandler, TelegramsWaitForEveryBeaconAndAreDatedFromTheFirstClock)
{
    P_decode({
        F_travelTime(c_t0, 500000, 2, 1500000), // sets the reference date, then waits
        F_travelTime(c_t0 - 1, 500000, 1, 1000), F_beacon(2, 3, 2), F_travelTime(c_t0 + 1, 500000, 3, 2000),
        F_beacon(0, 3, 1), F_beacon(1, 3, 3),     // the last one: the three waiting telegrams are replayed
        F_travelTime(c_t0 + 2, 1000000, 3, 3000), // microseconds beyond a second
        F_haldorUtc(c_t0 + 10, 0),                // no second UTC packet
    });
    const std::string data = F_path("run-haldor.qdf");
    const std::vector<T_packet> utc = F_packets(data, "UTC");
    ASSERT_EQ(utc.size(), 1u);
    // The UTC packet ties date 0 to calendar time: the first telegram's clock, 17:46:40.5, with
    // the half second taken from its microseconds.
    EXPECT_EQ(Storage_Qdf::F_getLe64(utc[0].data()), 0u);
    EXPECT_EQ(Storage_Qdf::F_getLe16(utc[0].data() + 12), 2023);
    EXPECT_EQ(utc[0][17], 46);
    EXPECT_FLOAT_EQ(Storage_Qdf::F_getLeFloat(utc[0].data() + 18), 40.5f);

    // Replayed, each dated from its own clock; the buffer puts the one before the reference first.
    const std::vector<T_packet> travel = F_packets(data, "TRAVEL_TIME");
    // The reference is c_t0 + 0.5 s. The waiting clocks lie 0, -1 and +1 seconds from it in order
    // of arrival and come out as -1, 0, +1.
    EXPECT_EQ(F_dates(travel), (std::vector<std::int64_t>{-c_second, 0, c_second}));
    ASSERT_EQ(travel.size(), 3u);
    EXPECT_EQ(Storage_Qdf::F_getLe16(travel[1].data() + 8), 2);
    EXPECT_DOUBLE_EQ(Storage_Qdf::F_getLeDouble(travel[1].data() + 12), 1.5);
    // The offset counts three travel times of 30 bytes and three beacons of 44, 222 bytes in all.
    // The telegram is skipped but its frame is still answered with true, so the decoding goes on.
    EXPECT_EQ(
        F_count("bad timestamp for HALDOR telegram at byte offset " + std::to_string(30 * 3 + 44 * 3) + "."),
        1u);
    // An end with nothing waiting gives no message, unlike the start of tracking, which reports a
    // count of 0 as well.
    EXPECT_EQ(F_count("0 telegram ignored because of missing beacon configuration."), 0u);

    const std::string report = F_readFile(F_path("run.log.xml"));
    EXPECT_NE(report.find("<haldor data=\"run-haldor.qdf\" conf=\"run-haldor.conf.xml"
                          "\" from=\"2023-05-13T17:46:39.500\" to=\"2023-05-13T17:46:41.500\"/>"),
              std::string::npos)
        << report;
    EXPECT_EQ(F_schemaErrors(F_path("run.log.xml")), "");
}

TEST_F(QdfHaldorHandler, TrackingStartDropsTheWaitingTelegrams)
{
    // Beacon 0 of 2 leaves the table incomplete, so both travel times wait. The first tracking
    // start drops them and the second finds none. The table is cleared too, so beacon 1 does not
    // complete it.
    P_decode({F_beacon(0, 2, 1), F_travelTime(c_t0, 0, 1, 10), F_travelTime(c_t0 + 1, 0, 1, 10),
              F_tracking(c_t0 + 2, 1), F_tracking(c_t0 + 3, 1), F_beacon(1, 2, 2),
              F_travelTime(c_t0 + 4, 0, 1, 10)});
    EXPECT_EQ(F_count("2 telegram ignored because of missing beacon configuration."), 1u);
    EXPECT_EQ(F_count("0 telegram ignored because of missing beacon configuration."), 1u);
    // Tracking cleared beacon 0: the last telegram still waits, and is counted at the end.
    EXPECT_EQ(F_count("1 telegram ignored because of missing beacon configuration."), 1u);
    EXPECT_TRUE(F_packets(F_path("run-haldor.qdf"), "TRAVEL_TIME").empty());
}

TEST_F(QdfHaldorHandler, MeasurementConversions)
{
    auto slam = F_record<P::_S_haldorSlamPositionV01>(52, 0x01);
    slam.seconds = c_t0;
    // Angles are fractions of a half turn over 2^31: 2^30 stands for 90 degrees and the smallest
    // integer for -180. The results below fall a hair short of both and are compared exactly,
    // which holds the conversion to its present factor.
    slam.latitude = 1 << 30;
    slam.longitude = std::numeric_limits<std::int32_t>::min();
    slam.depth = 12.5f;
    auto slamBeacon = slam;
    slamBeacon.seconds = c_t0 + 1;
    slamBeacon.beaconId = 3;

    auto range = F_record<P::_S_haldorRangeV02>(53, 0x02);
    range.range = 250.5f;
    // One record is refilled for each frame. The braced list in P_decode is evaluated from left to
    // right and each call returns finished bytes, so the frames do not disturb each other.
    const auto ranged = [&](std::uint32_t seconds, std::uint8_t relay, std::uint8_t from, std::uint8_t to)
    {
        range.seconds = seconds;
        range.relay = relay;
        range.beaconIdFrom = from;
        range.beaconIdTo = to;
        return F_buildFrame(range, E_trailer::unsignedSum);
    };
    auto speed = F_record<P::_S_haldorSpeedV01>(58, 0x01);
    speed.seconds = c_t0;
    speed.speedNorth = c_absent;
    speed.speedEast = 1.25f;
    speed.speedUp = c_absent;
    auto svp = F_record<P::_S_haldorSvPressureV03>(55, 0x03);
    svp.seconds = c_t0;
    svp.depth = c_absent;
    svp.soundVelocity = 1500.0f;

    P_decode({F_beacon(0, 1, 1), F_buildFrame(slam, E_trailer::unsignedSum),
              F_buildFrame(slamBeacon, E_trailer::unsignedSum), ranged(c_t0, 1, 2, 5),
              ranged(c_t0 + 1, 1, 5, 2), ranged(c_t0 + 2, 1, 2, 7), ranged(c_t0 + 3, 0, 4, 1),
              ranged(c_t0 + 4, 0, 0, 4), ranged(c_t0 + 5, 2, 0, 4),
              F_buildFrame(speed, E_trailer::unsignedSum), F_buildFrame(svp, E_trailer::unsignedSum),
              F_buildFrame(55, 0x01, T_bytes(25, 0), E_trailer::unsignedSum),
              F_buildFrame(55, 0x01, T_bytes(25, 0), E_trailer::unsignedSum)});
    const std::string data = F_path("run-haldor.qdf");

    const std::vector<T_packet> own = F_packets(data, "HALDOR_POSITION");
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(Storage_Qdf::F_getLeDouble(own[0].data() + 8), 89.99999999999999);
    EXPECT_EQ(Storage_Qdf::F_getLeDouble(own[0].data() + 16), -179.99999999999997);
    EXPECT_EQ(Storage_Qdf::F_getLeFloat(own[0].data() + 24), 12.5f);
    const std::vector<T_packet> beacon = F_packets(data, "BEACON_POSITION");
    ASSERT_EQ(beacon.size(), 1u);
    EXPECT_EQ(Storage_Qdf::F_getLe16(beacon[0].data() + 8), 3);

    const std::vector<T_packet> distances = F_packets(data, "DISTANCE");
    ASSERT_EQ(distances.size(), 3u);
    std::vector<std::uint16_t> ids;
    for (const T_packet& packet : distances)
        ids.push_back(Storage_Qdf::F_getLe16(packet.data() + 8));
    // A relayed range is numbered by its pair of beacons, whichever of them sends: 2 to 5 and 5 to
    // 2 are both 0, and 2 to 7 is the next pair, 1.
    EXPECT_EQ(ids, (std::vector<std::uint16_t>{0, 0, 1}));
    EXPECT_EQ(Storage_Qdf::F_getLeDouble(distances[0].data() + 14), 250.5);

    EXPECT_EQ(F_count("the HALDOR is not the sender of the direct range (sender id: 4, receiver id: 1), the "
                      "telegram will be skipped (byte offset " +
                      std::to_string(44 + 44 * 2 + 44 * 3) + ")."),
              1u);
    // Of the direct ranges, the one sent by beacon 4 is refused, and the one sent by id 0, the
    // HALDOR itself, is kept under its receiver's id 4. The relay value 2 adds to neither channel.
    const std::vector<T_packet> ranges = F_packets(data, "RANGE");
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(Storage_Qdf::F_getLe16(ranges[0].data() + 8), 4);

    const std::vector<T_packet> speeds = F_packets(data, "EXTERNAL_SPEED");
    ASSERT_EQ(speeds.size(), 1u);
    // An absent north speed is kept as NaN and compared by its bits, while an absent upward speed
    // is written as 0.
    EXPECT_EQ(Storage_Qdf::F_getLe32(speeds[0].data() + 10), 0x7FC00000u);
    EXPECT_EQ(Storage_Qdf::F_getLeFloat(speeds[0].data() + 14), 1.25f);
    EXPECT_EQ(Storage_Qdf::F_getLeFloat(speeds[0].data() + 18), 0.0f);

    // The version 3 telegram has a velocity but no depth and writes no packet; the unsupported
    // version 1 comes twice and is reported once.
    EXPECT_TRUE(F_packets(data, "SOUND_VELOCITY").empty());
    EXPECT_EQ(F_count("the telegram HALDOR svp pressure version 1 is not supported, the data is skipped."),
              1u);
}

TEST_F(QdfHaldorHandler, WithoutConfigurationTheLogHoldsOneEmptySnapshot)
{
    P_decode({F_haldorDepth(c_t0, 0)});
    // The depth telegram carried a clock, yet the snapshot has no date. The log still holds a
    // haldor element, without children.
    const std::vector<Platform::CXmlElement> snapshots = F_snapshots();
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_FALSE(snapshots[0].F_hasAttribute("date"));
    const Platform::CXmlElement haldor = snapshots[0].F_getFirstChild("haldor");
    ASSERT_FALSE(haldor.F_isNull());
    EXPECT_TRUE(haldor.F_getChildren().empty());
    EXPECT_TRUE(std::filesystem::exists(F_path("run-haldor.qdf")));
}

TEST_F(QdfHaldorHandler, AChangedConfigurationClosesTheSnapshotInForce)
{
    P_decode({
        F_beacon(0, 2, 1),
        F_beacon(1, 2, 2, 13, 3),
        F_beacon(1, 2, 2, 13, 3), // the same twice: no snapshot
        F_haldorDepth(c_t0, 250000),
        F_svpLayer(0, 4, 0, 1500),
        F_svpLayer(1, 4, 10, 1500),
        F_svpLayer(2, 4, 20, 1500),
        F_svpLayer(3, 4, 30, 1490),
        F_beacon(0, 2, 1, 6), // another type: the first snapshot, then a table of this record alone
        F_beacon(0, 0, 1),    // refused
        F_haldorDepth(c_t0 + 1, 0),
    });
    // Four beacons of 44 bytes, a depth of 24 and four layers of 18 come before it, 272 bytes in
    // all. The refused record, with its count of 0, changes nothing: the second snapshot keeps its
    // one beacon.
    EXPECT_EQ(F_count("the content of the HALDOR beacon configuration telegram is not valid, it will be "
                      "skipped (byte offset " +
                      std::to_string(44 * 4 + 24 + 18 * 4) + ")."),
              1u);
    // The interrogation mode 3 of beacon 2, once per channel, in the first snapshot only.
    EXPECT_EQ(F_count("invalid configuration parameters. Unsupported interrogation mode (3) for beacon 2."),
              2u);
    const std::vector<Platform::CXmlElement> snapshots = F_snapshots();
    ASSERT_EQ(snapshots.size(), 2u);
    std::string date;
    EXPECT_TRUE(snapshots[0].F_getAttribute("date", date));
    // Each snapshot bears the clock of the depth telegram that came while its configuration was in
    // force: c_t0 + 0.25 s, then c_t0 + 1 s.
    EXPECT_EQ(date, "2023-05-13T17:46:40.250");
    EXPECT_TRUE(snapshots[1].F_getAttribute("date", date));
    EXPECT_EQ(date, "2023-05-13T17:46:41.000");

    const auto beacons = [](const Platform::CXmlElement& snapshot)
    { return snapshot.F_getFirstChild("haldor").F_getChildren("beacon"); };
    const std::vector<Platform::CXmlElement> first = beacons(snapshots[0]);
    ASSERT_EQ(first.size(), 2u);
    std::string label;
    EXPECT_TRUE(first[1].F_getAttribute("label", label));
    EXPECT_EQ(label, "B2");
    EXPECT_EQ(first[0].F_getFirstChild("family").F_getText(), "haldor");
    EXPECT_EQ(first[1].F_getFirstChild("channel").F_getFirstChild("mode").F_getText(), "3");
    const std::vector<Platform::CXmlElement> second = beacons(snapshots[1]);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].F_getFirstChild("family").F_getText(), "haldor-6000");

    // Layers of one velocity keep their first and last interface.
    std::vector<std::string> depths;
    // The layers came before beacon 0 changed, so the profile is carried over into the second
    // snapshot. The interface at 10 lies between 0 and 20, all at 1500, and is left out; the one
    // at 30 has a velocity of its own, 1490.
    for (const auto& interface :
         snapshots[1].F_getFirstChild("soundVelocityProfile").F_getChildren("interface"))
    {
        std::string depth;
        interface.F_getAttribute("depth", depth);
        depths.push_back(depth);
    }
    EXPECT_EQ(depths, (std::vector<std::string>{"0", "20", "30"}));
}

TEST_F(QdfHaldorHandler, WaitingTelegramsBeyondTheLimitAreDroppedOldestFirst)
{
    std::vector<T_bytes> frames;
    const std::uint32_t count = Application_PelkorDecode::CQdfHaldorHandler::c_maxPending + 1;
    for (std::uint32_t i = 0; i < count; ++i)
        frames.push_back(F_haldorDepth(c_t0 + i, 0));
    frames.push_back(F_beacon(0, 1, 1));
    P_decode(frames);
    EXPECT_EQ(F_count("1 telegram ignored because of missing beacon configuration."), 1u);
    const std::vector<std::int64_t> dates = F_dates(F_packets(F_path("run-haldor.qdf"), "EXTERNAL_DEPTH"));
    ASSERT_EQ(dates.size(), count - 1);
    // The dropped telegram had already set the reference date to c_t0, so the first one kept is
    // dated one second after it.
    EXPECT_EQ(dates.front(), c_second);
}
