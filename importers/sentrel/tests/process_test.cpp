// The importer as a real child over real pipes, as the GUI runs it, on NMEA files written here; the
// QDF file it writes is read back with the packet classes.
#include "importers/sentrel/tests/sentrel_test_support.h"
#include "importers/tests/importer_test_support.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_common_packets.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_fixed_size_packet_channel.h"
#include "qdf/qdf_haldor_packets.h"
#include "qdf/qdf_ins_packets.h"
#include "qdf/qdf_nmea_packets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace Storage_Qdf_Nmea;
using Sentrel_Test::CScratch;
using Sentrel_Test::F_run;
using Sentrel_Test::F_sentence;

namespace
{

// Packet dates count ticks of 100 ns, so one second is 10,000,000 of them.
constexpr int64_t c_second = 10000000;

// Every packet of the named channel, read as the class.
template <class TPacket>
std::vector<std::unique_ptr<TPacket>> F_packets(Storage_Qdf::CQdfFile& file, const std::string& channelName)
{
    std::vector<std::unique_ptr<TPacket>> packets;
    Storage_Qdf::CQdfChannel* channel = file.F_getChannelByName(channelName);
    if (channel == nullptr)
    {
        // Marks the test as failed but goes on, as an ASSERT cannot be used in a function that
        // returns a value. The caller's check of the packet count then stops the test on the empty
        // vector.
        ADD_FAILURE() << "no channel " << channelName;
        return packets;
    }
    Storage_Qdf::CQdfFixedSizePacketChannel reader(*channel);
    for (;;)
    {
        // Each packet is built on the definition read from the file, not on one the class makes
        // itself, so the fields are looked up in the layout that was really written. The packet
        // allocated for the read that fails at the end of the channel is dropped.
        auto packet = std::make_unique<TPacket>(channel->F_getPacketDef());
        if (!reader.F_readNextPacket(*packet))
            break;
        packets.push_back(std::move(packet));
    }
    return packets;
}

// The date of a packet as a distance from tick 0 of its run. EXPECT is used because the function
// returns a value: a packet without a date fails the test, but the test continues.
template <class TPacket> int64_t F_ticks(const TPacket& packet)
{
    Tools_DateTime::CDateTimeSpan ticks;
    EXPECT_TRUE(packet.F_getDate(ticks));
    return ticks.F_getTicks();
}

// Id and name are joined in one string, so that a single comparison covers ids, names and their
// order in the file.
std::vector<std::string> F_channelNames(const Storage_Qdf::CQdfFile& file)
{
    std::vector<std::string> names;
    for (const Storage_Qdf::CQdfChannel* channel : file.F_getChannels())
        names.push_back(std::to_string(channel->F_getId()) + " " + channel->F_getName());
    return names;
}

// The lines of a file with every sentence kind; the first dated sentence is on 2021-03-07 at
// 23:59:59.5 UTC.
std::vector<std::string> F_everyKind()
{
    // The expected messages name lines by their position in this list, counted from 1, so adding
    // or removing an entry shifts the numbers in them. The order matters for the dates too: the
    // first dated sentence becomes tick 0, and a sentence dated before the last packet of its
    // channel is rejected.
    return {
        F_sentence("GPRMC,235959.5,A,4807.038,N,01131.000,E,010.0,084.4,070321,003.1,W,D"),
        // A receiver at rest: no speed, no course.
        F_sentence("GPRMC,000000.5,A,4807.038,N,01131.000,E,,,080321,,"),
        "$GPRMC,000001.5,A,4807.038,N,01131.000,E,,,080321,,*00", // wrong checksum
        F_sentence("PKSEL,01,235959.5,T,10,1.5,T,2.5,E,3.5,I,0.1,T,0.2,0.3,0.4,0.5,0.6,0.7,0.8"),
        F_sentence("PKSEL,01,000000.5,T,11,1.5,T,2.5,E,3.5,I,0.1,T,0.2,0.3,0.4,0.5,0.6,0.7,0.8"),
        // Back by 0.1 s: out of order, not a new day.
        F_sentence("PKSEL,01,000000.4,T,12,1.5,T,2.5,E,3.5,I,0.1,T,0.2,0.3,0.4,0.5,0.6,0.7,0.8"),
        F_sentence("PKSEL,01,000001.5,T,13,1.5,T,2.5,E,3.5,I,0.1,T,0.2,0.3,0.4,0.5,0.6,0.7,0.8"),
        F_sentence("PKEON,ECHO,ATT,000002,8,3,2021,10.5,1.25,-2.5,0.3,0.01,0.02,0.03"),
        F_sentence("PKEON,ECHO,POS,000003,8,3,2021,48.5,-5.5,12,1,2,3"),
        F_sentence("PKEON,ECHO,SPD,000004,8,3,2021,1,2,3"),
        F_sentence("PKEON,PPC,DETEC,000005,8,3,2021,12,0.7853981633974483,0,25.5,0,0,0,1,2,3,"
                   "1500,0.1,20,0.9,1600,0.2,21,0.8,1700,0.3,22,0.7,1800,0.4,23,0.6"),
        // A detection with one hydrophone missing is not written.
        F_sentence("PKEON,PPC,DETEC,000005,8,3,2021,12,0.78,0,25.5,0,0,0,1,2,3,"
                   "1500,0.1,20,0.9,1600,0.2,21,0.8,,0.3,22,0.7,1800,0.4,23,0.6"),
        F_sentence("PKEON,DBG,x,y,PTLBL,000006,8,3,2021,0,4807.038,N,01131.000,E,25.5,1,2,3"),
        F_sentence("PKEON,OTHER,KIND,x,y,z"), // no such sub-kind: accepted, nothing written
        F_sentence("PKEON,ECHO,ATT,x"),       // 4 fields
        F_sentence("PTSAG,#00042,000007.000,08,03,2021,3,4807.03800,N,01131.00000,E,F,120.500,A,119.250"),
        F_sentence("PKEOH,DBG,START,000008,8,3,2021,17,3"),
        F_sentence("PKEOH,TTR_IN,000009,8,3,2021,4,5,1234,1.234567891,0.001,0"),
        F_sentence("PKEOH,TTR_IN,000010,8,3,2021,4,6,1234,1.5,0.002,1"),
        F_sentence("PKEOH,POS_IN,000011,8,3,2021,4,5,4807.038,S,01131.000,W,1,2"),
        F_sentence("PKEOH,IMM_IN,000012,8,3,2021,4,5,12.5,0.1"),
        F_sentence("PKEOH,SPD_IN,000013,8,3,2021,4,1,2,3,0.1,0.2,0.3"),
        F_sentence("PKEOH,CEL_IN,000014,8,3,2021,4,1500.5,12"),
        F_sentence("GPGGA,1,2,3"),                             // not a kind of the importer
        "$GPRMC,000001.5,A,4807.038,N,01131.000,E,,,080321,,", // no checksum
        "",
    };
}

} // namespace

// One run over the whole list: first the exact text of the messages, then the header and channels,
// then fields picked from each channel. The picked values differ from their neighbours in the
// sentence, or need a conversion, so that a shifted or unconverted field shows.
TEST(SentrelProcess, EveryKindOfSentenceReadBackFromTheFile)
{
    CScratch scratch;
    const std::string input = scratch.F_writeLines("mixed.nmea", F_everyKind());
    const std::string output = scratch.F_path("mixed.qdf");
    const auto result = F_run({"/remote", input, output});
    // Accepted: 2 GPRMC, 3 PKSEL, 6 PKEON (one of no sub-kind), 1 PTSAG, 7 PKEOH.
    // Rejected, each with its line and reason: a checksum, a PKSEL out of order, a detection, a
    // 4-field PKEON, no checksum, empty.
    EXPECT_EQ(
        result.output,
        "message warning \"line 3 rejected: bad checksum: the line gives *00, its characters give *0D\"\r\n"
        "message warning \"line 6 rejected: anti-chronological telegram date in channel PKSEL, the "
        "packet will be skipped.\"\r\n"
        "message warning \"line 12 rejected: the fields of the $PKEON,PPC,DETEC sentence do not "
        "decode\"\r\n"
        "message warning \"line 15 rejected: a $PKEON sentence has at least 5 fields, this one 3\"\r\n"
        "message warning \"line 25 rejected: no checksum '*hh' at its end: the line is cut or truncated "
        "('...131.000,E,,,080321,,')\"\r\n"
        "message warning \"line 26 rejected: empty line\"\r\n"
        "message info \"process complete. 19 records accepted, 6 records rejected.\"\r\n"
        "message info \"1 RMC fixes without a course and 1 without a speed over ground (a receiver at "
        "rest leaves them empty) imported, their course and speed not given (NaN).\"\r\n"
        "message info \"1 GPGGA sentences not recognised, not imported.\"\r\n"
        "progress 100.000000\r\n");
    // Warnings about lines go to standard output with the other messages, and rejected lines do
    // not make the run a failure: the exit code stays 0.
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.exitCode, 0);

    Storage_Qdf::CQdfFile file;
    ASSERT_TRUE(file.F_open(output, 0));
    Storage_Qdf::_S_qdfHeader header;
    ASSERT_TRUE(file.F_readHeader(&header));
    EXPECT_STREQ(header.description, "Sentrel NMEA importer");
    // The header keeps the bare file name, although the output was given as a path in the scratch
    // folder.
    EXPECT_STREQ(header.fileName, "mixed.qdf");
    EXPECT_TRUE(header.F_isCreationDateValid());
    // The ids come from E_channel, which has no 9, hence the step from 8 to 10.
    EXPECT_EQ(F_channelNames(file),
              (std::vector<std::string>{"0 UTC", "1 PKSEL", "2 GPRMC", "3 PKEON_ECHO_ATT", "4 PKEON_ECHO_POS",
                                        "5 PKEON_ECHO_SPD", "6 PKEON_PPC_DETEC", "7 PKEON_DBG_PTLBL",
                                        "8 PTSAG", "10 START_RECURRENCE", "11 TRAVEL_TIME", "12 EXTERNAL_POS",
                                        "13 EXTERNAL_DEPTH", "14 EXTERNAL_SPEED", "15 SOUND_VELOCITY"}));

    // The UTC packet ties tick 0 to the first dated sentence.
    const auto utc = F_packets<Storage_Qdf_Common::CQdfUtcPacketV3>(file, "UTC");
    // One UTC packet serves the whole run; the other dated packets hold their distance to it.
    ASSERT_EQ(utc.size(), 1u);
    EXPECT_EQ(F_ticks(*utc[0]), 0);
    uint16_t year = 0;
    uint8_t month = 0, day = 0, hour = 0, minute = 0;
    float second = 0.0F;
    ASSERT_TRUE(utc[0]->F_getUtcYear(year) && utc[0]->F_getUtcMonth(month) && utc[0]->F_getUtcDay(day) &&
                utc[0]->F_getUtcHour(hour) && utc[0]->F_getUtcMinute(minute) &&
                utc[0]->F_getUtcSecond(second));
    EXPECT_EQ(year, 2021);
    EXPECT_EQ(month, 3);
    EXPECT_EQ(day, 7);
    EXPECT_EQ(hour, 23);
    EXPECT_EQ(minute, 59);
    // The fraction of the second is kept here, so tick 0 is exactly 23:59:59.5 and not the full
    // second.
    EXPECT_FLOAT_EQ(second, 59.5F);

    const auto rmc = F_packets<CQdfNmeaGPRMCPacketV1>(file, "GPRMC");
    ASSERT_EQ(rmc.size(), 2u);
    EXPECT_EQ(F_ticks(*rmc[0]), 0);
    EXPECT_EQ(F_ticks(*rmc[1]), c_second); // across midnight and the date change
    float sog = 0.0F, cog = 0.0F, variation = 0.0F;
    double latitude = 0.0;
    // Both start at 9, a value not expected in either field, so that a read which leaves its
    // argument untouched shows as a mismatch.
    uint8_t status = 9, mode = 9;
    rmc[0]->F_get<"sog">(sog);
    rmc[0]->F_get<"magneticVariation">(variation);
    rmc[0]->F_get<"mode">(mode);
    rmc[0]->F_get<"latitude">(latitude);
    // The sentence gives knots and the packet holds metres per second: 10 knots are 10 * 1852 /
    // 3600, about 5.144 m/s.
    EXPECT_FLOAT_EQ(sog, static_cast<float>(10.0 * 1852.0 / 3600.0));
    // A variation to the west is stored as negative: "003.1,W" becomes -3.1.
    EXPECT_FLOAT_EQ(variation, -3.1F);
    // The mode letter D of the sentence is stored as 1.
    EXPECT_EQ(mode, 1);
    // The text 4807.038 packs degrees and minutes: 48 degrees and 7.038 minutes, that is 48 +
    // 0.1173 = 48.1173 degrees.
    EXPECT_DOUBLE_EQ(latitude, 48.0 + 7.038 / 60.0);
    rmc[1]->F_get<"status">(status);
    rmc[1]->F_get<"sog">(sog);
    rmc[1]->F_get<"cog">(cog);
    rmc[1]->F_get<"mode">(mode);
    EXPECT_EQ(status, 0);
    // The variable still holds the 5.144 of the first packet, so a NaN here must come from the
    // second one. It needs isnan, as a NaN compares unequal to everything, itself included.
    EXPECT_TRUE(std::isnan(sog));
    EXPECT_TRUE(std::isnan(cog));
    // This sentence ends before the mode field; 0 stands for a mode that was not given.
    EXPECT_EQ(mode, 0);

    // $PKSEL dates on their own origin: midnight passed once, the step back rejected.
    const auto pksel = F_packets<CQdfNmeaPKSELPacketV1>(file, "PKSEL");
    // Four $PKSEL sentences went in; the third, at 00:00:00.4 after 00:00:00.5, was rejected.
    ASSERT_EQ(pksel.size(), 3u);
    EXPECT_EQ(F_ticks(*pksel[0]), 0);
    EXPECT_EQ(F_ticks(*pksel[1]), c_second);
    // From 23:59:59.5 to 00:00:01.5 is 2 s. Had the step back of 0.1 s been taken for another
    // midnight, this packet would lie a day later, at 86402 s.
    EXPECT_EQ(F_ticks(*pksel[2]), 2 * c_second);
    uint16_t latency = 0;
    float swaySpeed = 0.0F;
    pksel[2]->F_get<"fixedLatency">(latency);
    pksel[2]->F_get<"swaySpeed">(swaySpeed);
    // The latency differs in each $PKSEL sentence (10, 11, 12, 13), so 13 proves that the third
    // packet is the fourth sentence and not the rejected one.
    EXPECT_EQ(latency, 13);
    // The last fields of the sentence rise in steps of 0.1, so reading one field too early or too
    // late would give 0.6 or 0.8.
    EXPECT_FLOAT_EQ(swaySpeed, 0.7F);

    const auto att = F_packets<CQdfNmeaPKEON_ECHO_ATTPacketV1>(file, "PKEON_ECHO_ATT");
    ASSERT_EQ(att.size(), 1u);
    // This sentence carries a full date and so shares the origin of the $GPRMC sentences: 00:00:02
    // on the 8th is 2.5 s after 23:59:59.5 on the 7th. The product is divided by 10 to stay in
    // integers.
    EXPECT_EQ(F_ticks(*att[0]), 25 * c_second / 10);
    float value = 0.0F;
    att[0]->F_get<"pitchSd">(value);
    EXPECT_FLOAT_EQ(value, 0.03F);
    const auto pos = F_packets<CQdfNmeaPKEON_ECHO_POSPacketV1>(file, "PKEON_ECHO_POS");
    ASSERT_EQ(pos.size(), 1u);
    double longitude = 0.0;
    pos[0]->F_get<"longitude">(longitude);
    // This kind gives signed decimal degrees, so the value is stored as it stands, without the
    // degrees-and-minutes conversion or a hemisphere letter.
    EXPECT_DOUBLE_EQ(longitude, -5.5);
    const auto spd = F_packets<CQdfNmeaPKEON_ECHO_SPDPacketV1>(file, "PKEON_ECHO_SPD");
    ASSERT_EQ(spd.size(), 1u);
    spd[0]->F_get<"speedUp">(value);
    EXPECT_FLOAT_EQ(value, 3.0F);
    const auto detec = F_packets<CQdfNmeaPKEON_PPC_DETECPacketV1>(file, "PKEON_PPC_DETEC");
    // Two detections went in; the one with an empty hydrophone time was rejected as a whole rather
    // than stored with a gap.
    ASSERT_EQ(detec.size(), 1u);
    detec[0]->F_get<"latitude">(latitude);
    // The position of a detection is in radians: 0.7853981633974483 is a quarter of pi, which
    // gives 45 degrees.
    EXPECT_DOUBLE_EQ(latitude, 45.0);
    detec[0]->F_get<"timeH4">(value);
    // Each hydrophone has a group of four values. The fourth group starts with 1800, a time in
    // microseconds, stored as 0.0018 s.
    EXPECT_FLOAT_EQ(value, 0.0018F);
    detec[0]->F_get<"mcpH1">(value);
    // The last value of the first group, "1500,0.1,20,0.9".
    EXPECT_FLOAT_EQ(value, 0.9F);
    const auto dbg = F_packets<CQdfNmeaPKEON_DBG_PTLBLPacketV1>(file, "PKEON_DBG_PTLBL");
    ASSERT_EQ(dbg.size(), 1u);
    dbg[0]->F_get<"depth">(value);
    EXPECT_FLOAT_EQ(value, 25.5F);

    const auto ptsag = F_packets<CQdfNmeaPTSAGPacketV1>(file, "PTSAG");
    ASSERT_EQ(ptsag.size(), 1u);
    uint32_t counter = 0;
    uint8_t fix = 0;
    ptsag[0]->F_get<"frameCounter">(counter);
    ptsag[0]->F_get<"fixStatus">(fix);
    ptsag[0]->F_get<"sensorDepth">(value);
    // The counter is written "#00042": the leading sign and the zeros drop out of the number.
    EXPECT_EQ(counter, 42u);
    // The fix status is a hexadecimal digit, so "F" gives 15. A decimal read would fail on the
    // letter.
    EXPECT_EQ(fix, 15);
    // The sentence holds two depths, 120.500 and 119.250; the sensor depth is the second.
    EXPECT_FLOAT_EQ(value, 119.25F);
    // 00:00:07 on the 8th is 7.5 s after the origin. The day, month and year are separate fields
    // in this kind, with leading zeros.
    EXPECT_EQ(F_ticks(*ptsag[0]), 75 * c_second / 10);

    using namespace Storage_Qdf_Haldor;
    const auto start = F_packets<CQdfHaldorStartOfRecurrencePacketV1>(file, "START_RECURRENCE");
    ASSERT_EQ(start.size(), 1u);
    uint16_t word = 0;
    start[0]->F_get<"recurrenceNumber">(word);
    // The sentence ends in "17,3"; the recurrence number is the first of the two.
    EXPECT_EQ(word, 17);
    const auto travel = F_packets<CQdfHaldorTravelTimePacketV1>(file, "TRAVEL_TIME");
    ASSERT_EQ(travel.size(), 2u);
    double seconds = 0.0;
    travel[0]->F_get<"travelTime">(seconds);
    // An exact comparison on purpose: the field is a 64-bit real, and a detour through a 32-bit
    // one would lose the last digits of 1.234567891.
    EXPECT_EQ(seconds, 1.234567891);
    travel[0]->F_get<"status">(status);
    EXPECT_EQ(status, 0);
    // A travel time its system marked invalid keeps the mark.
    travel[1]->F_get<"status">(status);
    EXPECT_EQ(status, 1);
    const auto external = F_packets<CQdfHaldorExternalPositionPacketV1>(file, "EXTERNAL_POS");
    ASSERT_EQ(external.size(), 1u);
    external[0]->F_get<"latitude">(latitude);
    // The hemisphere letter S turns the sign: the same 4807.038 as in the $GPRMC sentences becomes
    // negative.
    EXPECT_DOUBLE_EQ(latitude, -(48.0 + 7.038 / 60.0));
    const auto depth = F_packets<CQdfHaldorExternalDepthPacketV1>(file, "EXTERNAL_DEPTH");
    ASSERT_EQ(depth.size(), 1u);
    depth[0]->F_get<"depth">(value);
    EXPECT_FLOAT_EQ(value, 12.5F);
    const auto speed = F_packets<CQdfHaldorExternalSpeedPacketV1>(file, "EXTERNAL_SPEED");
    ASSERT_EQ(speed.size(), 1u);
    speed[0]->F_get<"speedNorth">(value);
    // The speeds are sent as 1, 2, 3 with east first, so north is the second value.
    EXPECT_FLOAT_EQ(value, 2.0F);
    speed[0]->F_get<"speedEastSd">(value);
    // The deviations 0.1, 0.2, 0.3 follow in the same order, so that of the east speed is the
    // first.
    EXPECT_FLOAT_EQ(value, 0.1F);
    const auto sound = F_packets<Storage_Qdf_Common::CQdfSoundVelocityPacketV1>(file, "SOUND_VELOCITY");
    ASSERT_EQ(sound.size(), 1u);
    sound[0]->F_get<"velocity">(value);
    EXPECT_FLOAT_EQ(value, 1500.5F);
    // 00:00:14 is 14.5 s after the origin, so this channel uses the same time base as the others
    // with a full date.
    EXPECT_EQ(F_ticks(*sound[0]), 145 * c_second / 10);
}

// The option turns off the comparison of the checksum, not the demand for one: without "*hh" a
// line may have lost its end, and it is rejected either way.
TEST(SentrelProcess, ChecksumsAreKeptOrIgnoredAsAsked)
{
    CScratch scratch;
    const std::string input =
        scratch.F_writeLines("gps.nmea", {F_sentence("GPRMC,120000,A,4807.038,N,01131.000,E,1,2,070321,,"),
                                          "$GPRMC,120001,A,4807.038,N,01131.000,E,1,2,070321,,*00",
                                          "$GPRMC,120002,A,4807.038,N,01131.000,E,1,2,070321,,",
                                          // Earlier than the last one written.
                                          F_sentence("GPRMC,115959,A,4807.038,N,01131.000,E,1,2,070321,,")});
    const auto ignored = F_run({"/remote", "/verifyChecksum", "NO", input, scratch.F_path("a.qdf")});
    EXPECT_EQ(ignored.output,
              "message warning \"line 3 rejected: no checksum '*hh' at its end: the line is cut or truncated "
              "('...1.000,E,1,2,070321,,')\"\r\n"
              "message warning \"line 4 rejected: anti-chronological telegram date in channel GPRMC, the "
              "packet will be skipped.\"\r\n"
              "message info \"process complete. 2 records accepted, 2 records rejected.\"\r\n"
              "progress 100.000000\r\n");
    const auto verified = F_run({"/remote", input, scratch.F_path("b.qdf")});
    EXPECT_NE(verified.output.find("process complete. 1 records accepted, 3 records rejected."),
              std::string::npos)
        << verified.output;
}

TEST(SentrelProcess, BeaconChannelsBesideTheLongBaselineChannelsAndReadableAsUsbl)
{
    CScratch scratch;
    // The field after the year is the beacon number, which decides the channel; the position and
    // the depths are the same for each beacon.
    const auto ptsag = [](int beacon, const char* time)
    {
        return F_sentence(std::string("PTSAG,#00001,") + time + ",07,03,2021," + std::to_string(beacon) +
                          ",4807.03800,N,01131.00000,E,1,120.500,1,119.250");
    };
    const std::string input = scratch.F_writeLines(
        "usbl.nmea", {F_sentence("PKEOH,CEL_IN,120000,7,3,2021,4,1500.5,12"), ptsag(1, "120001.000"),
                      ptsag(2, "120002.000"), ptsag(3, "120003.000"), ptsag(1, "120004.000"),
                      F_sentence("PTSAG,#00001,120005.000,07,03,2021,1,4807.03800,N")}); // cut short
    const std::string output = scratch.F_path("usbl.qdf");
    const auto result = F_run({"/remote", "/beacon", "1;2", input, output});
    // Beacon 3 is not in the list, so its sentence counts as accepted but gives no packet: the
    // five accepted lines are one $PKEOH and four $PTSAG, while the beacon channels get 2 + 1
    // packets.
    EXPECT_EQ(result.output,
              "message warning \"line 6 rejected: the fields of the $PTSAG sentence do not decode\"\r\n"
              "message info \"process complete. 5 records accepted, 1 records rejected.\"\r\n"
              "message info \"2 packets for beacon 1.\"\r\n"
              "message info \"1 packets for beacon 2.\"\r\n"
              "progress 100.000000\r\n");
    EXPECT_EQ(result.exitCode, 0);

    Storage_Qdf::CQdfFile file;
    ASSERT_TRUE(file.F_open(output, 0) && file.F_readHeader());
    // A single $PKEOH sentence declares the channels of its whole family, 10 to 15, even those
    // that stay empty. With a beacon list the plain PTSAG channel 8 is absent, and beacon b gets
    // the id 16 + b: 17 and 18 here.
    EXPECT_EQ(F_channelNames(file),
              (std::vector<std::string>{"0 UTC", "10 START_RECURRENCE", "11 TRAVEL_TIME", "12 EXTERNAL_POS",
                                        "13 EXTERNAL_DEPTH", "14 EXTERNAL_SPEED", "15 SOUND_VELOCITY",
                                        "17 USBL_001", "18 USBL_002"}));
    Storage_Qdf::CQdfChannel* beacon = file.F_getChannelByName("USBL_001");
    ASSERT_NE(beacon, nullptr);
    EXPECT_EQ(beacon->F_getDescription(), "USBL beacon 001");
    // What the engine's USBL reader takes: definition 5 at version 2 with the USBL V2 layout.
    EXPECT_EQ(beacon->F_getPacketDef().F_getId(), 5);
    EXPECT_EQ(beacon->F_getPacketDef().F_getVersion(), 2u);
    EXPECT_TRUE(Storage_Qdf_Ins::CQdfUsblPacketV2::F_checkDefinition(&beacon->F_getPacketDef()));

    const auto packets = F_packets<Storage_Qdf_Ins::CQdfUsblPacketV2>(file, "USBL_001");
    ASSERT_EQ(packets.size(), 2u);
    // The $PKEOH sentence at 12:00:00 is the first dated one and sets tick 0, so the two packets
    // of beacon 1, at 12:00:01 and 12:00:04, lie at 1 s and 4 s.
    EXPECT_EQ(F_ticks(*packets[0]), c_second);
    EXPECT_EQ(F_ticks(*packets[1]), 4 * c_second);
    double latitude = 0.0;
    // The covariance starts at 1, and the rejection below at 9, because both are expected to be 0:
    // a read that sets nothing must not look like a match.
    float depth = 0.0F, northingSd = 0.0F, depthSd = 0.0F, covariance = 1.0F;
    uint8_t rejection = 9;
    uint16_t id = 0;
    ASSERT_TRUE(packets[0]->F_getLatitude(latitude) && packets[0]->F_getDepth(depth));
    packets[0]->F_get<"northingSd">(northingSd);
    packets[0]->F_get<"depthSd">(depthSd);
    packets[0]->F_get<"northingEastingCv">(covariance);
    packets[0]->F_get<"rejection">(rejection);
    packets[0]->F_get<"beaconId">(id);
    EXPECT_DOUBLE_EQ(latitude, 48.0 + 7.038 / 60.0);
    // The USBL packet takes the first depth of the sentence, 120.500, not the sensor depth of
    // 119.250.
    EXPECT_FLOAT_EQ(depth, 120.5F);
    // A $PTSAG sentence gives no standard deviations; the 10 comes from the settings, here at
    // their default.
    EXPECT_FLOAT_EQ(northingSd, 10.0F);
    EXPECT_FLOAT_EQ(depthSd, 10.0F);
    EXPECT_EQ(covariance, 0.0F);
    EXPECT_EQ(rejection, 0);
    EXPECT_EQ(id, 1);
}

TEST(SentrelProcess, KindsFoundAfterTheScanAreNotRecognised)
{
    CScratch scratch;
    // The scan reads the first 1000 lines: all $GPRMC (equal dates are written).
    std::vector<std::string> lines(1000, F_sentence("GPRMC,120000,A,4807.038,N,01131.000,E,1,2,070321,,"));
    lines.push_back(F_sentence("PKSEL,01,235959.5,T,10,1.5,T,2.5,E,3.5,I,0.1,T,0.2,0.3,0.4,0.5,0.6,0.7,0.8"));
    // Longer than the reader hands on in one piece, so this one line counts twice among the
    // rejected.
    lines.push_back(std::string(1500, 'x'));
    const std::string input = scratch.F_writeLines("late.nmea", lines);
    const std::string output = scratch.F_path("late.qdf");
    const auto result = F_run({"/remote", input, output});
    // The $PKSEL line is neither accepted nor rejected; the 1500-character line is two parts, both
    // rejected.
    EXPECT_NE(result.output.find("process complete. 1000 records accepted, 2 records rejected."),
              std::string::npos)
        << result.output;
    Storage_Qdf::CQdfFile file;
    ASSERT_TRUE(file.F_open(output, 0) && file.F_readHeader());
    // The PKSEL channel is absent altogether, not declared and left empty.
    EXPECT_EQ(F_channelNames(file), (std::vector<std::string>{"0 UTC", "2 GPRMC"}));
    EXPECT_EQ(F_packets<CQdfNmeaGPRMCPacketV1>(file, "GPRMC").size(), 1000u);
}

// The first four cases follow the order of the conversion's steps: open the input, read it, find a
// known kind in the scan, open the output. The last one has a good input and a path that can be
// opened, but the two are the same file.
TEST(SentrelProcess, FailuresEndTheProgramNonZeroAndLeaveNoOutput)
{
    CScratch scratch;
    const std::string missing = scratch.F_path("missing.nmea");
    const std::string output = scratch.F_path("out.qdf");
    auto result = F_run({"/remote", missing, output});
    EXPECT_EQ(result.output, "message error \"failed to open input file.\"\r\n"
                             "message error \"No such file or directory: " +
                                 missing +
                                 "\"\r\n"
                                 "progress 100.000000\r\n");
    // Exit code 2 marks a conversion that failed, apart from the 255 of a refused command line.
    // The end steps still run, so progress 100 is reported here too.
    EXPECT_EQ(result.exitCode, 2);
    // The output is not created before the input has been opened, so a mistyped input name leaves
    // no empty file behind.
    EXPECT_FALSE(std::filesystem::exists(output));

    // A file that opens and then cannot be read (the program's own memory at offset 0): the file
    // and the system's reason.
    result = F_run({"/remote", "/proc/self/mem", output});
    EXPECT_EQ(result.output, "message error \"failed to read the input file /proc/self/mem: Input/output "
                             "error.\"\r\nprogress 100.000000\r\n");
    EXPECT_EQ(result.exitCode, 2);

    const std::string text = scratch.F_writeLines("text.nmea", {"hello", "world"});
    result = F_run({"/remote", text, output});
    // The message gives the number of lines really scanned, 2, and not the configured limit of
    // 1000.
    EXPECT_EQ(result.output,
              "message error \"failed to identify supported sentences during the scan of the first 2 "
              "lines\"\r\nprogress 100.000000\r\n");
    EXPECT_EQ(result.exitCode, 2);
    // The output is created after the scan has found a kind to write, so a text without any leaves
    // no file.
    EXPECT_FALSE(std::filesystem::exists(output));

    // A valid sentence, so that in the cases below the output path is the one thing that can fail.
    const std::string good =
        scratch.F_writeLines("good.nmea", {F_sentence("GPRMC,120000,A,4807.038,N,01131.000,E,1,2,070321,,")});
    result = F_run({"/remote", good, scratch.F_path("no/such/folder/out.qdf")});
    EXPECT_EQ(result.output, "message error \"failed to open the output file " +
                                 scratch.F_path("no/such/folder/out.qdf") +
                                 ": No such file or directory.\"\r\nprogress 100.000000\r\n");
    EXPECT_EQ(result.exitCode, 2);

    // The output named as the input: refused, the input left as it was.
    const auto before = std::filesystem::file_size(good);
    result = F_run({"/remote", good, good});
    EXPECT_EQ(result.output, "message error \"the output file " + good + " is the input file " + good +
                                 "; nothing is written.\"\r\nprogress 100.000000\r\n");
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(std::filesystem::file_size(good), before);
}

TEST(SentrelProcess, InteractiveRunWithoutAutostartWaitsForStart)
{
    CScratch scratch;
    const std::string good =
        scratch.F_writeLines("good.nmea", {F_sentence("GPRMC,120000,A,4807.038,N,01131.000,E,1,2,070321,,")});
    const std::string output = scratch.F_path("out.qdf");
    const std::string quit = "quit\n";
    // The third argument is the text given to the importer on its standard input. With "quit" as
    // the sole command no conversion starts, so the exit code is 0 and no output appears.
    auto result = F_run({"/autostart", "OFF", good, output}, &quit);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(output));

    // "start" runs the conversion, whose end ends the program while its input stays open.
    const std::string start = "start\n";
    // The last argument keeps the input pipe open, so the command loop gets no end of input. The
    // worker has to wake it at the end of the conversion, or this run would never return. The
    // value "off" is taken in either case.
    result = F_run({"/autostart", "off", good, output}, &start, false);
    // Without /remote a message is written as "info : text" instead of the quoted form the GUI
    // reads. The text is searched for, as an interactive run may print more around it.
    EXPECT_NE(result.output.find("info : process complete. 1 records accepted, 0 records rejected."),
              std::string::npos)
        << result.output;
    EXPECT_TRUE(std::filesystem::exists(output));
}

TEST(SentrelProcess, CommandLineErrorsPrintTheUsage)
{
    // Each refusal says which option or argument it refuses.
    const std::vector<std::pair<std::vector<std::string>, std::string>> refused = {
        {{}, "an input and an output expected, none given"},
        {{"a"}, "an input and an output expected, 1 given: 'a'"},
        {{"a", "b", "c"}, "an input and an output expected, 3 given: 'a', 'b', 'c'"},
        {{"/version"}, "an input and an output expected, none given"},
        {{"/autostart", "maybe", "a", "b"}, "/autostart: on or off expected, not 'maybe'"},
        {{"/verifyChecksum", "a", "b"}, "/verifyChecksum: yes or no expected, not 'a'"},
        {{"/beacon", "0", "a", "b"}, "/beacon: a list of beacon numbers from 1 to 127 expected, not '0'"},
        {{"/beacon", "128", "a", "b"}, "/beacon: a list of beacon numbers from 1 to 127 expected, not '128'"},
        {{"/beacon", "-3", "a", "b"}, "/beacon: a list of beacon numbers from 1 to 127 expected, not '-3'"},
        {{"/beacon", "3,12a", "a", "b"},
         "/beacon: a list of beacon numbers from 1 to 127 expected, not '12a'"},
        {{"/beacon", "5", "7", "a", "b"}, "an input and an output expected, 3 given: '7', 'a', 'b'"},
        {{"/AUTOSTART", "on", "a", "b"},
         "an input and an output expected, 4 given: '/AUTOSTART', 'on', 'a', 'b'"},
        {{"/remote", "/remote", "a", "b"}, "an input and an output expected, 3 given: '/remote', 'a', 'b'"},
        {{"a", "b", "/beacon"}, "/beacon: a list of beacon numbers from 1 to 127 expected, none given"},
    };
    // The rows pin down some parsing rules. An option takes the next argument as its value
    // whatever it is, so "/verifyChecksum a b" refuses 'a'. A beacon list is one argument, so the
    // 7 after "5" is left as a third path. Option names must match in case, and a second /remote
    // counts as a path.
    for (const auto& [arguments, reason] : refused)
    {
        const auto result = F_run(arguments);
        // The arguments joined to one string, added to each check so that a failure shows which
        // row it belongs to.
        std::string line;
        for (const auto& argument : arguments)
            line += argument + " ";
        EXPECT_EQ(result.exitCode, 255) << line;
        // The reason goes to standard error and is compared whole, while the usage goes to
        // standard output.
        EXPECT_EQ(result.error, "command line syntax is not valid!\n" + reason + "\n") << line;
        EXPECT_NE(
            result.output.find("Usage : Sentrel [/version] [/remote] [/autostart {on|off}]\n"
                               "                 [/verifyChecksum {yes|no}] [/beacon list] input output\n\n"),
            std::string::npos)
            << line;
        EXPECT_NE(result.output.find("  output   : output file name (QDF file).\n"), std::string::npos)
            << line;
    }
    const auto version = F_run({"/version"});
    EXPECT_NE(version.output.find("File description: Sentrel NMEA importer"), std::string::npos);
    // The version text precedes the usage. The run has no input and output, so the usage is
    // printed after it as for a refused command line.
    EXPECT_LT(version.output.find("File description"), version.output.find("Usage : Sentrel"));
}

// Values that no instrument gives, in fields of 32- and 64-bit reals: the sentence is refused with
// the field named, rather than stored as an infinity (or as 1e308). The largest float passes.
TEST(SentrelProcess, ValuesNoInstrumentGivesAreRefusedWithTheirField)
{
    // The largest 32-bit real is about 3.403e38, so 3.4e38 still fits while 4e38 and 1e39 do not.
    // The 1e308 of the $PKEON line would fit its 64-bit latitude, but the same limit holds there.
    // Each kind has rising times, so no line is rejected for its date.
    const std::vector<std::string> lines = {
        F_sentence("PKEOH,CEL_IN,000014,8,3,2021,4,1500.5,12"),
        F_sentence("PKEOH,CEL_IN,000015,8,3,2021,4,1e308,12"),
        F_sentence("PKEOH,CEL_IN,000016,8,3,2021,4,-4e38,12"),
        F_sentence("PKEOH,CEL_IN,000017,8,3,2021,4,3.4e38,12"),
        F_sentence("PKEON,ECHO,POS,000017,8,3,2021,1e308,-5.5,12,1,2,3"),
        F_sentence("PKSEL,01,000018.5,T,10,1e39,T,2.5,E,3.5,I,0.1,T,0.2,0.3,0.4,0.5,0.6,0.7,0.8"),
        F_sentence("PKSEL,01,000019.5,T,10,1.5,T,2.5,E,3.5,I,0.1,T,0.2,0.3,0.4,0.5,0.6,0.7,0.8"),
    };
    CScratch scratch;
    const std::string output = scratch.F_path("values.qdf");
    const auto result = F_run({"/remote", scratch.F_writeLines("values.nmea", lines), output});
    // Refused values count as rejected lines, and the run still succeeds.
    EXPECT_EQ(result.exitCode, 0);
    const char* beyond = " is beyond any measured value (at most 3.4e38)\"\r\n";
    EXPECT_EQ(
        result.output,
        std::string("message warning \"line 2 rejected: field 7 ('1e308') of the $PKEOH,CEL_IN sentence") +
            beyond + "message warning \"line 3 rejected: field 7 ('-4e38') of the $PKEOH,CEL_IN sentence" +
            beyond + "message warning \"line 5 rejected: field 7 ('1e308') of the $PKEON,ECHO,POS sentence" +
            beyond + "message warning \"line 6 rejected: field 5 ('1e39') of the $PKSEL sentence" + beyond +
            "message info \"process complete. 3 records accepted, 4 records rejected.\"\r\n"
            "progress 100.000000\r\n");
    Storage_Qdf::CQdfFile file;
    ASSERT_TRUE(file.F_open(output, 0) && file.F_readHeader());
    const auto velocities =
        Importer_Test::F_readChannel<Storage_Qdf_Common::CQdfSoundVelocityPacketV1>(file, "SOUND_VELOCITY");
    ASSERT_EQ(velocities.size(), 2u);
    float velocity = 0.0F;
    ASSERT_TRUE(velocities[1].F_get<"velocity">(velocity));
    // The comparison allows a few units in the last place, far less than the distance from 3.4e38
    // to infinity, so a value that overflowed would not pass.
    EXPECT_FLOAT_EQ(velocity, 3.4e38F);
}
