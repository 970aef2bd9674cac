// USBL telegrams decoded through the QDF generator: one data file whose dates count from the first
// instant, tied to UTC by its one UTC packet, with the packets put back in date order by the
// buffers, and the report's entry.
#include "capturing_notifier.h"
#include "report_check.h"
#include "telegram_fixtures.h"
#include "test_files.h"

#include "decoder/pelkor_decode_config_file.h"
#include "decoder/qdf_generator.h"
#include "platform/xml_document.h"
#include "qdf/qdf_byte_order.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_file.h"

#include <gtest/gtest.h>

#include <memory>

using namespace PelkorTest;
using Application_PelkorDecode::CQdfGenerator;
using Application_PelkorDecode::E_decodingResult;

namespace
{

// The dates of a channel's packets, and the first packet's bytes.
std::vector<std::int64_t> F_dates(const std::string& path, const char* name,
                                  std::vector<std::uint8_t>* first = nullptr)
{
    // An unreadable file is recorded as a failure and gives an empty list. A missing channel gives
    // an empty list without a failure of its own, so it is the caller's comparison that reveals
    // it.
    std::vector<std::int64_t> dates;
    Storage_Qdf::CQdfFile reader;
    if (!reader.F_open(path, 0) || !reader.F_readHeader())
    {
        ADD_FAILURE() << "cannot read " << path;
        return dates;
    }
    Storage_Qdf::CQdfChannel* channel = reader.F_getChannelByName(name);
    std::uint8_t payload[256];
    std::uint32_t count = 0;
    while (channel != nullptr && channel->F_readNextPacket(payload, sizeof payload, count))
    {
        // The list is empty only until the first date is stored, so this copy has to come before
        // the push_back below.
        if (first != nullptr && dates.empty())
            first->assign(payload, payload + count);
        // A packet's payload opens with its date, a 64-bit little-endian count of ticks from the
        // first instant of the file.
        dates.push_back(static_cast<std::int64_t>(Storage_Qdf::F_getLe64(payload)));
    }
    return dates;
}

} // namespace

TEST(QdfUsblHandler, DetectionsAndBeaconPositionsAreDatedFromTheFirstInstant)
{
    CTempDirectory folder;
    CCapturingNotifier notifier;
    Application_PelkorDecode_Configuration::CPelkorDecodeConfigFile settings;
    const std::string output = (folder.F_folder() / "run.qdf").string();
    // The first instant is the interrogation of the first detection, t0 + 0.25 s. The expected
    // dates further down are the telegram times less that quarter of a second.
    const std::uint32_t t0 = 1684000000; // 2023-05-13T17:46:40Z
    std::vector<T_bytes> frames = {
        F_usblDetection(t0, 250000),      // detected at t0 + 1 s
        F_usblBeaconPosition(t0 + 3, 0),  //
        F_usblDetection(t0 + 2, 0),       // detected at t0 + 3 s, after the beacon position before it
        F_usblDetection(t0 + 5, 1000000), // microseconds beyond a second: refused
        F_usblBeaconPosition(t0 + 4, 500000),
    };
    {
        // The inner scope ends the generator's life before its files are read back.
        CQdfGenerator generator(settings, notifier, Tools_DateTime::CDateTime(), 65535, 0, false, true);
        ASSERT_TRUE(generator.F_open({}, output));
        std::uint32_t offset = 0;
        for (const T_bytes& frame : frames)
        {
            // Parsing answers true for the telegram with the bad timestamp too: the refusal shows
            // only as a message, and decoding carries on with the next frame.
            EXPECT_TRUE(generator.F_parse(frame.data(), frame.size(), offset, 0));
            // The offset is the frame's position in the input, which the refusal message quotes.
            offset += static_cast<std::uint32_t>(frame.size());
        }
        generator.P_close(E_decodingResult::succeeded);
    }
    // The name given to F_open is only a base: run.qdf leads to run-usbl.qdf for the data and
    // run.log.xml for the report.
    const std::string data = (folder.F_folder() / "run-usbl.qdf").string();
    std::vector<std::uint8_t> utc;
    EXPECT_EQ(F_dates(data, "UTC", &utc), (std::vector<std::int64_t>{0}));
    // Stops the test unless the packet has its 22 bytes, as the reads below go up to the four-byte
    // float at offset 18.
    ASSERT_EQ(utc.size(), 22u);
    EXPECT_EQ(Storage_Qdf::F_getLe16(utc.data() + 12), 2023);
    EXPECT_EQ(utc[14], 5);
    EXPECT_EQ(utc[15], 13);
    EXPECT_EQ(utc[16], 17);
    EXPECT_EQ(utc[17], 46);
    // The seconds carry the fraction: 40 s from t0 and 250000 microseconds make 40.25, which a
    // float holds exactly.
    EXPECT_FLOAT_EQ(Storage_Qdf::F_getLeFloat(utc.data() + 18), 40.25f);

    // Ticks are tenths of a microsecond, so 2500000 is the quarter of a second between t0 and the
    // first instant. The second exchange, interrogated at t0 + 2 s and detected at t0 + 3 s, thus
    // falls at 17500000 and 27500000.
    constexpr std::int64_t c_second = 10000000;
    // Interrogation and detection of each exchange, in date order.
    EXPECT_EQ(
        F_dates(data, "NAVIGATION"),
        (std::vector<std::int64_t>{0, c_second - 2500000, 2 * c_second - 2500000, 3 * c_second - 2500000}));
    // Only the detection instants appear here, whereas the navigation channel above has a packet
    // for the interrogation as well.
    EXPECT_EQ(F_dates(data, "DETECTION"),
              (std::vector<std::int64_t>{c_second - 2500000, 3 * c_second - 2500000}));
    // The positions at t0 + 3 s and t0 + 4.5 s become 2.75 s and 4.25 s after the first instant.
    EXPECT_EQ(F_dates(data, "BEACON_POSITION"),
              (std::vector<std::int64_t>{3 * c_second - 2500000, 4 * c_second + 2500000}));
    // The refused telegram is the fourth, so it starts after frames 0, 1 and 2. Frames 0 and 2 are
    // both detections of the same size, hence the factor of two.
    std::size_t refused = 0;
    for (const auto& message : notifier.m_messages)
        refused += message.second == "bad timestamp for USBL telegram at byte offset " +
                                         std::to_string(frames[0].size() * 2 + frames[1].size()) + "."
                       ? 1
                       : 0;
    EXPECT_EQ(refused, 1u);

    // The range runs from the first interrogation, 40.250, to the last beacon position, 44.500.
    // The refused telegram at t0 + 5 s must not push the end further.
    const std::string report = F_readFile((folder.F_folder() / "run.log.xml").string());
    // No configuration telegram, yet the configuration in force at the end is logged.
    EXPECT_NE(report.find(std::string("<usbl data=\"run-usbl.qdf\" conf=\"run-usbl.conf.xml") +
                          "\" from=\"2023-05-13T17:46:40.250\" to=\"2023-05-13T17:46:44.500\"/>"),
              std::string::npos)
        << report;
    EXPECT_EQ(F_schemaErrors((folder.F_folder() / "run.log.xml").string()), "");
}

TEST(QdfUsblHandler, PacketsOlderThanTheLastWrittenAreDropped)
{
    CTempDirectory folder;
    CCapturingNotifier notifier;
    Application_PelkorDecode_Configuration::CPelkorDecodeConfigFile settings;
    {
        CQdfGenerator generator(settings, notifier, Tools_DateTime::CDateTime(), 65535, 0, false, true);
        ASSERT_TRUE(generator.F_open({}, (folder.F_folder() / "run.qdf").string()));
        // Twenty detections fill the detection buffer (16) and the navigation buffer (20): the
        // oldest are written, and a late one older than them is lost.
        const std::uint32_t t0 = 1684000000;
        // The first twenty passes date the telegrams t0 + 10 to t0 + 29, and the last one steps
        // back to t0 + 9, before all of them.
        for (std::uint32_t i = 0; i <= 20; ++i)
        {
            const T_bytes frame = F_usblDetection(i < 20 ? t0 + 10 + i : t0 + 9, 0);
            // The loop index serves as the offset, which is enough here because the messages
            // checked below do not quote it. The late telegram is still parsed with success, and
            // its loss is only reported.
            EXPECT_TRUE(generator.F_parse(frame.data(), frame.size(), i, 0));
        }
        generator.P_close(E_decodingResult::succeeded);
    }
    // Asks whether a text was reported at all, not how often, since one late telegram carries two
    // navigation dates.
    const auto reported = [&notifier](const std::string& text)
    {
        for (const auto& message : notifier.m_messages)
            if (message.second == text)
                return true;
        return false;
    };
    EXPECT_TRUE(reported("the USBL navigation information is too old, it will be lost."));
    EXPECT_TRUE(reported("the USBL detection information is too old, it will be lost."));
    const std::string data = (folder.F_folder() / "run-usbl.qdf").string();
    // Twenty-one detections went in and only the late one is missing. The packets still waiting in
    // the buffer when the generator closes must therefore have been written too.
    EXPECT_EQ(F_dates(data, "DETECTION").size(), 20u);
    const std::vector<std::int64_t> navigation = F_dates(data, "NAVIGATION");
    // Order is what matters here: each exchange gives two navigation dates, and the detection of
    // one falls on the same second as the interrogation of the next.
    EXPECT_TRUE(std::is_sorted(navigation.begin(), navigation.end()));
}

namespace
{

constexpr std::uint32_t c_t0 = 1684000000; // 2023-05-13T17:46:40Z

// The defaults describe one acceptable beacon, so a test names only the values it is about.
// Designated initialisers must follow the order of declaration, so moving a field here can stop
// the tests from compiling.
struct S_beacon
{
    std::int16_t index = 0;
    // The number of beacons the telegrams announce, with the index counted from 0. A count of 0
    // makes the telegram invalid.
    std::int16_t count = 1;
    std::int16_t id = 1;
    // As the log names them, 0 is transponder, 1 responder-primary and 2 pinger. A beacon with
    // mode 4 is refused.
    std::uint8_t mode = 1;
    // Part of what tells beacons apart: two with the same codes are a conflict, and a new reply
    // code gives a beaconId a new unique identifier.
    std::uint16_t replyCode = 0x12;
    // The value -1 is logged as the family "generic".
    std::int16_t type = -1;
    std::uint8_t usage = 1;
    std::uint8_t depthSource = 1;
};

T_bytes F_beaconV1(const S_beacon& beacon)
{
    auto record = F_record<P::_S_usblBeaconCharacteristicsV01>(0x82, 0x01);
    record.beaconIndex = beacon.index;
    record.beaconCount = beacon.count;
    record.beaconId = beacon.id;
    record.interrogationMode = beacon.mode;
    // The same for all beacons, so tests separate them by the reply code or the mode. The log
    // shows it as 10 for a transponder.
    record.interrogationCode = 0x0A;
    record.replyCode = beacon.replyCode;
    record.beaconType = beacon.type;
    record.usage = beacon.usage;
    record.depthSource = beacon.depthSource;
    return F_buildFrame(record, E_trailer::unsignedSum);
}

// The same content as the first version plus the frequency offset, so sending a known beacon this
// way changes nothing but the offset.
T_bytes F_beaconV2(const S_beacon& beacon, float offset)
{
    auto record = F_record<P::_S_usblBeaconCharacteristicsV02>(0x82, 0x02);
    record.beaconIndex = beacon.index;
    record.beaconCount = beacon.count;
    record.beaconId = beacon.id;
    record.interrogationMode = beacon.mode;
    record.interrogationCode = 0x0A;
    record.replyCode = beacon.replyCode;
    record.beaconType = beacon.type;
    record.usage = beacon.usage;
    record.depthSource = beacon.depthSource;
    record.demodulationFrequencyOffset = offset;
    return F_buildFrame(record, E_trailer::unsignedSum);
}

T_bytes F_identification(std::uint16_t equipment, std::uint32_t fpgaDsp)
{
    auto record = F_record<P::_S_usblSystemIdentificationV01>(0x80, 0x01);
    record.equipmentType = equipment;
    record.serialNumber = 77;
    // The only version number given a value. The log must still list all five components, the last
    // one as 0.0.0.0.
    record.fpgaDsp = fpgaDsp;
    return F_buildFrame(record, E_trailer::unsignedSum);
}

// Sets two values that end in different places of the log: posXv1 in the lever arm of the
// positioning sensor and the waterline on the antenna.
T_bytes F_installation(float posXv1, float waterline)
{
    auto record = F_record<P::_S_usblSystemInstallationV01>(0x84, 0x01);
    record.posXv1 = posXv1;
    record.waterlineXv3 = waterline;
    return F_buildFrame(record, E_trailer::unsignedSum);
}

// A missing attribute fails the test by name and gives an empty string, so the checks that follow
// still run.
std::string F_attribute(const Platform::CXmlElement& element, const char* name)
{
    std::string value;
    EXPECT_TRUE(element.F_getAttribute(name, value)) << name;
    return value;
}

// Runs whole sequences of telegrams through the generator and gives the tests the resulting
// configuration log as elements. The folder, the messages and the log are those of the latest
// F_decode, so a test looks at them before decoding again.
class QdfUsblConfiguration : public ::testing::Test
{
  protected:
    // Decodes the frames into run.qdf of a fresh folder and answers the usblConfiguration elements
    // of its configuration log.
    std::vector<Platform::CXmlElement> F_decode(const std::vector<T_bytes>& frames)
    {
        // The folder's name follows the test: the previous one goes first.
        m_folder.reset();
        // Assigning without the reset above would create the new folder first and then destroy the
        // old one, which has the same name.
        m_folder = std::make_unique<CTempDirectory>();
        // F_count then covers the current run alone, even when a test decodes several times.
        m_notifier.m_messages.clear();
        {
            // The configuration log is loaded only after the generator is closed and gone, as the
            // snapshot still in force is written at the end.
            CQdfGenerator generator(m_settings, m_notifier, Tools_DateTime::CDateTime(), 65535, 0, false,
                                    true);
            EXPECT_TRUE(generator.F_open({}, (m_folder->F_folder() / "run.qdf").string()));
            std::uint32_t offset = 0;
            for (const T_bytes& frame : frames)
            {
                EXPECT_TRUE(generator.F_parse(frame.data(), frame.size(), offset, 0));
                offset += static_cast<std::uint32_t>(frame.size());
            }
            generator.P_close(E_decodingResult::succeeded);
        }
        std::string error;
        EXPECT_TRUE(m_log.F_loadFile((m_folder->F_folder() / "run-usbl.conf.xml").string(), error)) << error;
        // A log that could not be loaded gives an empty list, so the callers check the size with
        // ASSERT before they index it.
        return m_log.F_isNull() ? std::vector<Platform::CXmlElement>{}
                                : m_log.F_getRoot().F_getChildren("usblConfiguration");
    }
    // Counts exact matches of the whole text, so a test can require that a message comes once and
    // is not repeated.
    std::size_t F_count(const std::string& text) const
    {
        std::size_t count = 0;
        for (const auto& message : m_notifier.m_messages)
            count += message.second == text ? 1 : 0;
        return count;
    }

    // Held by pointer so that F_decode can replace it, and kept afterwards so that a test can
    // still read the report beside the log.
    std::unique_ptr<CTempDirectory> m_folder;
    CCapturingNotifier m_notifier;
    Application_PelkorDecode_Configuration::CPelkorDecodeConfigFile m_settings;
    Platform::CXmlDocument m_log;
};

} // namespace

TEST_F(QdfUsblConfiguration, EachChangeClosesTheSnapshotInForceAndBeaconsKeepTheirUniqueId)
{
    // Two telegrams change a configuration already used by a detection: the second version of
    // beacon 3 and beacon 5. Each closes a snapshot, and the end of the run writes the third.
    const std::vector<T_bytes> frames = {
        F_identification(2, 0x01100A02),
        F_installation(1.5f, -2.25f),
        F_beaconV1({.index = 0, .count = 2, .id = 3}),
        F_beaconV1({.index = 1, .count = 2, .id = 4}), // the same code as beacon 3: not written
        F_beaconV1({.index = 0, .count = 0, .id = 9}), // refused
        F_usblDetection(c_t0, 0),                      // detected at t0 + 1 s
        F_identification(2, 0x01100A02),               // unchanged: no snapshot
        // The offset now given is a change: the first snapshot has no date, as no detection came
        // before it.
        F_beaconV2({.index = 0, .count = 2, .id = 3}, 5.0f),
        F_usblDetection(c_t0 + 2, 0), // detected at t0 + 3 s
        // The same acoustic code as beaconId 5, and beaconId 3 given to another code.
        F_beaconV1({.index = 0, .count = 2, .id = 5}),
        F_beaconV1({.index = 1, .count = 2, .id = 3, .replyCode = 0x34}),
    };
    const std::vector<Platform::CXmlElement> snapshots = F_decode(frames);
    ASSERT_EQ(snapshots.size(), 3u);
    // A snapshot bears the date of the last detection before the change that opened it: the second
    // opens after the detection at t0 + 1 s, hence 41.000, and the third after the one at t0 + 3
    // s, hence 43.000.
    EXPECT_FALSE(snapshots[0].F_hasAttribute("date"));
    EXPECT_EQ(F_attribute(snapshots[1], "date"), "2023-05-13T17:46:41.000");
    EXPECT_EQ(F_attribute(snapshots[2], "date"), "2023-05-13T17:46:43.000");

    const Platform::CXmlElement usbl = snapshots[0].F_getFirstChild("usbl");
    const Platform::CXmlElement identification = usbl.F_getFirstChild("systemIdentification");
    EXPECT_EQ(F_attribute(identification, "equipment"), "neris-carbon-ml");
    EXPECT_EQ(F_attribute(identification, "serialNumber"), "77");
    const std::vector<Platform::CXmlElement> versions = identification.F_getChildren("version");
    ASSERT_EQ(versions.size(), 5u);
    EXPECT_EQ(F_attribute(versions[0], "component"), "FPGA DSP");
    EXPECT_EQ(versions[0].F_getText(), "1.16.10.2");
    EXPECT_EQ(versions[4].F_getText(), "0.0.0.0");
    EXPECT_EQ(F_attribute(usbl.F_getFirstChild("antenna"), "waterline"), "-2.25");
    EXPECT_EQ(
        F_attribute(snapshots[0].F_getFirstChild("positioningSensor").F_getFirstChild("leverArm"), "xv1"),
        "1.5");
    EXPECT_FALSE(snapshots[0].F_getFirstChild("attitudeSensor").F_isNull());

    // Gives "beaconId:uniqueId" for the beacons of a snapshot, in the order written. The first
    // number comes from the telegram and the second is assigned by the decoder.
    const auto beacons = [](const Platform::CXmlElement& snapshot)
    {
        std::vector<std::string> ids;
        for (const auto& beacon : snapshot.F_getFirstChild("usbl").F_getChildren("beacon"))
            ids.push_back(F_attribute(beacon, "beaconId") + ":" + F_attribute(beacon, "uniqueId"));
        return ids;
    };
    // Beacon 4 is absent because its codes are those of beacon 3, and beacon 9 because its
    // telegram was refused.
    EXPECT_EQ(beacons(snapshots[0]), (std::vector<std::string>{"3:0"}));
    // The new frequency offset is a change of configuration but not of acoustic code, so the
    // identifier stays 0.
    EXPECT_EQ(beacons(snapshots[1]), (std::vector<std::string>{"3:0"}));
    // The identifier follows the acoustic code and not the beaconId: 5 takes over identifier 0
    // with the code 3 used to have, and 3, now on reply code 0x34, gets the next free one. Both
    // belong to the same snapshot.
    EXPECT_EQ(beacons(snapshots[2]), (std::vector<std::string>{"5:0", "3:1"}));
    const Platform::CXmlElement first = usbl.F_getFirstChild("beacon");
    EXPECT_EQ(first.F_getFirstChild("family").F_getText(), "generic");
    EXPECT_EQ(first.F_getFirstChild("mode").F_getText(), "responder-primary");
    // The telegram does carry an interrogation code, but it is left out for this mode; a
    // transponder has it written.
    EXPECT_TRUE(first.F_getFirstChild("interrogationCode").F_isNull());
    // The first version of the telegram has no offset, so the element is absent rather than zero.
    // It appears in the next snapshot, after the second version was received.
    EXPECT_TRUE(first.F_getFirstChild("demodulationFrequencyOffset").F_isNull());
    EXPECT_EQ(snapshots[1]
                  .F_getFirstChild("usbl")
                  .F_getFirstChild("beacon")
                  .F_getFirstChild("demodulationFrequencyOffset")
                  .F_getText(),
              "5");

    EXPECT_EQ(F_count("invalid configuration parameters. Two beacons share the same codes (beacon 4)."), 1u);
    // Reported because beaconId 3 had identifier 0 earlier in the run.
    EXPECT_EQ(F_count("beacon ID 3' affected to identifier 1."), 1u);
    // The refused telegram is the fifth frame. The two beacon frames just before it have the same
    // size, so one of them is counted twice.
    EXPECT_EQ(F_count("the contents of the USBL beacon characteristics telegram is not valid, it will be "
                      "skipped (byte offset " +
                      std::to_string(frames[0].size() + frames[1].size() + frames[2].size() * 2) + ")."),
              1u);
    const std::string report = F_readFile((m_folder->F_folder() / "run.log.xml").string());
    EXPECT_NE(report.find("conf=\"run-usbl.conf.xml\""), std::string::npos) << report;
}

TEST_F(QdfUsblConfiguration, TheSoundVelocityProfileKeepsTheEndsOfEachRun)
{
    // In a run of equal velocities only the first and last depths are kept. With 1500, 1500, 1500,
    // 1490 the depth 10 goes and 0, 20 and 30 remain. A run of two, as in the third case, loses
    // nothing, and a single interface is kept as it is.
    const struct
    {
        std::vector<float> velocities; // at depths 0, 10, 20 ...
        std::vector<std::string> depths;
    } cases[] = {
        {{1500, 1500, 1500, 1490}, {"0", "20", "30"}},
        {{1500, 1500, 1500, 1500}, {"0", "30"}},
        {{1500, 1490, 1490, 1480}, {"0", "10", "20", "30"}},
        {{1500}, {"0"}},
    };
    for (const auto& entry : cases)
    {
        // The number of expected depths differs in every case, 3, 2, 4 and 1, so it is enough to
        // tell which one failed.
        SCOPED_TRACE(entry.depths.size());
        std::vector<T_bytes> frames;
        const auto count = static_cast<std::int16_t>(entry.velocities.size());
        // One telegram per interface, each giving its index and the total, at depths ten apart.
        for (std::int16_t i = 0; i < count; ++i)
            frames.push_back(F_usblSvpInterface(i, count, 10.0f * i, entry.velocities[i]));
        const std::vector<Platform::CXmlElement> snapshots = F_decode(frames);
        // However many telegrams make up the profile, it must come out as one snapshot.
        ASSERT_EQ(snapshots.size(), 1u);
        // A profile alone: no usbl element.
        const std::vector<Platform::CXmlElement> children = snapshots[0].F_getChildren();
        ASSERT_EQ(children.size(), 1u);
        std::vector<std::string> depths;
        for (const auto& interface : children[0].F_getChildren("interface"))
            depths.push_back(F_attribute(interface, "depth"));
        EXPECT_EQ(depths, entry.depths);
    }
}

TEST_F(QdfUsblConfiguration, BeaconValuesBeyondTheirNamesAreWrittenAsNumbers)
{
    // Beacons 1 and 3 share their reply and interrogation codes but differ in mode, and both must
    // be accepted. Beacon 2 has an unknown mode.
    const std::vector<Platform::CXmlElement> snapshots = F_decode({
        F_beaconV1({.index = 0, .count = 3, .id = 1, .mode = 0, .type = 17, .usage = 3, .depthSource = 5}),
        F_beaconV1({.index = 1, .count = 3, .id = 2, .mode = 4}),
        F_beaconV1({.index = 2, .count = 3, .id = 3, .mode = 2, .type = 6, .usage = 2, .depthSource = 4}),
    });
    ASSERT_EQ(snapshots.size(), 1u);
    const std::vector<Platform::CXmlElement> beacons =
        snapshots[0].F_getFirstChild("usbl").F_getChildren("beacon");
    // An unknown mode drops the whole beacon, while an unknown type, usage or depth source is
    // reported and kept as its number.
    ASSERT_EQ(beacons.size(), 2u);
    EXPECT_EQ(beacons[0].F_getFirstChild("family").F_getText(), "17");
    EXPECT_EQ(beacons[0].F_getFirstChild("mode").F_getText(), "transponder");
    EXPECT_EQ(beacons[0].F_getFirstChild("interrogationCode").F_getText(), "10");
    EXPECT_EQ(beacons[0].F_getFirstChild("usage").F_getText(), "3");
    EXPECT_EQ(F_attribute(beacons[0].F_getFirstChild("depth"), "source"), "5");
    // Beacon 3 has known values throughout, so type 6, usage 2 and depth source 4 come out as
    // names.
    EXPECT_EQ(beacons[1].F_getFirstChild("family").F_getText(), "kelfort:haldor6000-bf");
    EXPECT_EQ(beacons[1].F_getFirstChild("mode").F_getText(), "pinger");
    EXPECT_EQ(beacons[1].F_getFirstChild("usage").F_getText(), "mobile");
    EXPECT_EQ(F_attribute(beacons[1].F_getFirstChild("depth"), "source"), "user-defined");
    // The dropped beacon 2 used up no identifier: beacon 1 has 0 and beacon 3 follows with 1.
    EXPECT_EQ(F_attribute(beacons[1], "uniqueId"), "1");
    // One message for each value out of range, the last of them for the beacon that was dropped.
    for (const char* text :
         {"unsupported beacon type 17.", "unsupported usage 3.", "unsupported depth source 5.",
          "invalid configuration parameters. Unsupported interrogation mode (4) for beacon 2."})
        EXPECT_EQ(F_count(text), 1u) << text;
}

TEST_F(QdfUsblConfiguration, ABeaconKnownAtAnotherIndexIsNoChangeAndAChangedOneClearsTheOthers)
{
    // The third telegram repeats beacon 2 under index 0 and must neither open a snapshot nor
    // replace beacon 1. The fourth gives beacon 2 another reply code, which closes the first
    // snapshot even though no detection came before.
    const std::vector<Platform::CXmlElement> snapshots = F_decode({
        F_beaconV1({.index = 0, .count = 2, .id = 1, .replyCode = 0x11}),
        F_beaconV1({.index = 1, .count = 2, .id = 2, .replyCode = 0x22}),
        F_beaconV1({.index = 0, .count = 2, .id = 2, .replyCode = 0x22}), // as at index 1: no change
        F_beaconV1({.index = 1, .count = 2, .id = 2, .replyCode = 0x23}),
    });
    ASSERT_EQ(snapshots.size(), 2u);
    // The beacons of both snapshots are put in one list: the first two entries come from the first
    // snapshot and the last from the second.
    std::vector<std::string> written;
    for (const auto& snapshot : snapshots)
        for (const auto& beacon : snapshot.F_getFirstChild("usbl").F_getChildren("beacon"))
            written.push_back(F_attribute(beacon, "beaconId") + ":" + F_attribute(beacon, "uniqueId"));
    // Beacon 1 is missing from the second snapshot because the change cleared it and no later
    // telegram gave it again.
    EXPECT_EQ(written, (std::vector<std::string>{"1:0", "2:1", "2:2"}));
    // Identifiers 0 and 1 went to the codes 0x11 and 0x22, so the new code 0x23 gets 2; the
    // cleared ones are not used again.
    EXPECT_EQ(F_count("beacon ID 2' affected to identifier 2."), 1u);
}
