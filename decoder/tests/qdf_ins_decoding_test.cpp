// Synthetic raw logs decoded through the QDF generator and its INS handler, the data files read
// back: the required information found first, every queued telegram then written in its order,
// dated on the INS time line, with the start of recording settled at the end; a break of the IMU
// time line starts a new segment.
#include "capturing_notifier.h"
#include "report_check.h"
#include "telegram_fixtures.h"
#include "test_files.h"

#include "decoder/pelkor_decode_config_file.h"
#include "decoder/qdf_generator.h"
#include "decoder/qdf_ins_handler.h"
#include "qdf/qdf_byte_order.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_common_packets.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_ins_packets.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>

using namespace PelkorTest;
using Application_PelkorDecode::CQdfGenerator;
using Application_PelkorDecode::E_decodingResult;

namespace
{

// One telegram for each IMU layout, chosen by the row number of the test that uses it. Kinds 0 and
// 1 carry the date as float seconds, the others as a count of 0.1 ms: a count of 1000000 is 100 s
// in either form.
T_bytes F_imuOfKind(int kind, std::uint16_t counter, std::uint32_t count)
{
    switch (kind)
    {
    case 0:
    {
        auto record = F_record<P::_S_insFogAcc>(0, 13);
        record.counter = counter;
        record.date = static_cast<float>(count / 1e4);
        record.fog1 = 0.125f;
        record.acc1 = 0.98f;
        record.algoStatus1 = 4;
        return F_buildFrame(record, E_trailer::unsignedSum);
    }
    case 1:
    {
        auto record = F_record<P::_S_insImuV00>(12, 0x00);
        record.counter = counter;
        record.date = static_cast<float>(count / 1e4);
        record.fog1 = 0.125f;
        record.acc1 = 0.98f;
        // This layout closes with the signed sum, unlike the others built here; the trailer
        // belongs to the layout and not to the caller.
        return F_buildFrame(record, E_trailer::signedSum);
    }
    case 2:
        return F_imuV10(counter, count);
    case 3:
    {
        auto record = F_record<P::_S_insImu2V10>(17, 0x10);
        record.counter = counter;
        record.date = count;
        // Counts of a thousandth of an arcsecond and of 0.1 um/s: pi / 1000 rad and 0.98 m/s.
        record.fog1 = 648000;
        record.acc1 = 9800000;
        return F_buildFrame(record, E_trailer::unsignedSum);
    }
    case 4:
    {
        auto record = F_record<P::_S_insImu2V11>(17, 0x11);
        record.counter = counter;
        record.date = count;
        record.fog1 = 0.125f;
        return F_buildFrame(record, E_trailer::unsignedSum);
    }
    default:
    {
        // Stands for kind 5 and for any number without a case of its own.
        auto record = F_record<P::_S_insImu2V20>(17, 0x20);
        record.counter = counter;
        record.date = count;
        record.fog1 = 0.125f;
        return F_buildFrame(record, E_trailer::unsignedSum);
    }
    }
}

// The frames of a byte stream with their offsets.
std::vector<std::pair<T_bytes, std::uint64_t>> F_frames(const T_bytes& bytes)
{
    std::vector<std::pair<T_bytes, std::uint64_t>> frames;
    // Follows the length byte of each frame to the next. The offset kept with a frame is what the
    // decoder quotes in its messages, which lets the tests predict them.
    for (std::size_t at = 0; at + 1 < bytes.size(); at += bytes[at + 1])
        frames.emplace_back(T_bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                    bytes.begin() + static_cast<std::ptrdiff_t>(at + bytes[at + 1])),
                            at);
    return frames;
}

// A data file read back, each channel from its start by a reader of its own; the packets refer to
// their reader's definitions, so the readers live as long as this object.
class CReadBack
{
  public:
    // Only the path is kept. The file is opened at the first request for a channel, so a missing
    // file shows as a failure there.
    explicit CReadBack(const std::string& path) : m_path(path) {}
    // The packets of a channel, each as the catalogue's class.
    template <class T_packet> std::vector<std::unique_ptr<T_packet>> F_packets(const char* name)
    {
        std::vector<std::unique_ptr<T_packet>> packets;
        Storage_Qdf::CQdfChannel* channel = F_channel(name);
        std::uint8_t payload[256];
        std::uint32_t count = 0;
        // A null channel gives an empty list, as the failure to open the file has already been
        // recorded by F_channel.
        while (channel != nullptr && channel->F_readNextPacket(payload, sizeof payload, count))
        {
            auto packet = std::make_unique<T_packet>(channel->F_getPacketDef());
            // The bytes are copied only when the payload has exactly the size of the catalogue's
            // class. A packet of another size is still listed, with the content its constructor
            // gave it, so the counts stay true and the field checks fail.
            if (packet->F_getSize() == count)
                std::memcpy(packet->F_getData(), payload, count);
            packets.push_back(std::move(packet));
        }
        return packets;
    }
    // The dates of a channel's packets: the first 8 bytes of each payload.
    std::vector<std::int64_t> F_dates(const char* name)
    {
        // Needs no packet class, so it works for a channel of whatever type. The cast to signed
        // keeps a date before the start of recording negative instead of huge.
        std::vector<std::int64_t> dates;
        Storage_Qdf::CQdfChannel* channel = F_channel(name);
        std::uint8_t payload[256];
        std::uint32_t count = 0;
        while (channel != nullptr && channel->F_readNextPacket(payload, sizeof payload, count))
            dates.push_back(static_cast<std::int64_t>(Storage_Qdf::F_getLe64(payload)));
        return dates;
    }

  private:
    Storage_Qdf::CQdfChannel* F_channel(const char* name)
    {
        // A new reader for each request, since a channel is read forward and a second request must
        // begin at its first packet. The readers are held by pointer, so a growing vector does not
        // move the ones that packets refer to.
        auto& reader = m_readers.emplace_back(std::make_unique<Storage_Qdf::CQdfFile>());
        if (!reader->F_open(m_path, 0) || !reader->F_readHeader())
        {
            ADD_FAILURE() << "cannot read " << m_path;
            return nullptr;
        }
        return reader->F_getChannelByName(name);
    }

    std::string m_path;
    std::vector<std::unique_ptr<Storage_Qdf::CQdfFile>> m_readers;
};

// The date is field 0 of the packet classes used here, in ticks of 100 ns: 10000000 make a second.
// The word template is needed because the packet's type is itself a parameter.
template <class T_packet> std::int64_t F_date(const T_packet& packet)
{
    Tools_DateTime::CDateTimeSpan date;
    packet.template F_getValue<0>(date);
    return date.F_getTicks();
}

// Decodes a byte stream into a temporary folder. Folder and notifier last for the whole test, so a
// test that decodes several logs must clear the messages and old files between them.
class QdfInsDecoding : public testing::Test
{
  protected:
    // Decodes the stream into <folder>/run.qdf; the answer of the last frame.
    bool F_decode(const T_bytes& bytes)
    {
        CQdfGenerator generator(m_settings, m_notifier, Tools_DateTime::CDateTime(), 65535, 0, false, true);
        EXPECT_TRUE(generator.F_open({}, F_path("run.qdf")));
        bool answer = true;
        // The first false answer stops the feeding, as the frames after it would reach a decoding
        // that has given up. The close then gets the matching result.
        for (const auto& [frame, offset] : F_frames(bytes))
            if (answer)
                answer = generator.F_parse(frame.data(), frame.size(), static_cast<std::uint32_t>(offset), 0);
        generator.P_close(answer ? E_decodingResult::succeeded : E_decodingResult::failed);
        return answer;
    }
    std::string F_path(const std::string& name) const { return (m_folder.F_folder() / name).string(); }
    // Looks for one message with exactly this text, whatever its level and place.
    bool F_reported(const std::string& text) const
    {
        for (const auto& message : m_notifier.m_messages)
            if (message.second == text)
                return true;
        return false;
    }

    CTempDirectory m_folder;
    CCapturingNotifier m_notifier;
    Application_PelkorDecode_Configuration::CPelkorDecodeConfigFile m_settings;
};

} // namespace

// Six IMU layouts at 100 or 200 Hz must come out as the same packet class, with the frequency
// found from the telegrams alone. Frame i is dated i periods after the first, which is the start
// of recording.
TEST_F(QdfInsDecoding, EveryImuKindIsDatedOnItsFrequencyWithItsFields)
{
    struct _S_row
    {
        int kind;
        double frequency;
        std::uint8_t dataType;
        float fog1;
        float acc1; // of a telegram value 0.98
        bool statusPackets;
    };
    // Kind 0 sends 0.98 as a value that is divided by the frequency: 0.98 / 200 = 0.0049. Kind 1
    // passes it on as it is. In kind 3, 648000 thousandths of an arcsecond are 648 arcseconds or
    // 0.18 degrees, which is pi / 1000 rad.
    const _S_row rows[] = {
        {0, 200.0, 0, 0.125f, 0.98f / 200.0f, true},
        {1, 100.0, 2, 0.125f, 0.98f, true},
        {2, 200.0, 2, 0.125f, 0.0f, false},
        {3, 100.0, 1, static_cast<float>(3.14159265358979 / 1000.0), 0.98f, false},
        {4, 200.0, 1, 0.125f, 0.0f, false},
        {5, 100.0, 1, 0.125f, 0.0f, false},
    };
    for (const _S_row& row : rows)
    {
        SCOPED_TRACE(row.kind);
        // Each row writes the same file name and is judged by the messages, so leftovers of the
        // row before could make this one pass.
        m_notifier.m_messages.clear();
        std::filesystem::remove(F_path("run-ins.qdf"));
        T_bytes log = F_configurationCycle();
        // The period in counts of 0.1 ms: 10000 / 200 = 50, or 5 ms; at 100 Hz it is 100.
        const auto step = static_cast<std::uint32_t>(10000.0 / row.frequency);
        const std::uint32_t first = 1000000; // 100 s into the INS day
        for (std::uint16_t i = 0; i < 400; ++i)
            P_append(log, F_imuOfKind(row.kind, static_cast<std::uint16_t>(10 + i), first + i * step));
        EXPECT_TRUE(F_decode(log));
        EXPECT_TRUE(
            F_reported("IMU data frequency is " + std::to_string(static_cast<int>(row.frequency)) + " Hz."));
        EXPECT_TRUE(F_reported("INS equipment type is VESKER."));
        EXPECT_TRUE(
            F_reported("the drift of the INS clock will be compensated using the UTC synchronization data."));

        CReadBack file(F_path("run-ins.qdf"));
        const auto imu = file.F_packets<Storage_Qdf_Ins::CQdfImuPacketV3>("IMU");
        ASSERT_EQ(imu.size(), 400u);
        // The first, the second and the last frame. A count is 1000 ticks, so frame 399 at 100 Hz
        // is at 399 * 100 * 1000 = 39900000 ticks, 3.99 s. Near 100 s a float steps by about 76
        // ticks, which the 500 allowed for kind 0 cover.
        for (std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{399}})
        {
            // FogAcc dates are float seconds, the others exact counts of 100 us.
            EXPECT_NEAR(static_cast<double>(F_date(*imu[i])), static_cast<double>(i * step * 1000),
                        row.kind == 0 ? 500.0 : 0.0)
                << i;
            std::uint16_t counter = 0;
            std::uint8_t systemType = 0;
            // Starts at a value no row expects, so a read that left the variable alone would fail,
            // even where 0 is expected.
            std::uint8_t dataType = 9;
            float fog1 = 0.0f;
            // Negative for the same reason: three rows expect exactly 0.
            float acc1 = -1.0f;
            imu[i]->F_get<"frameCounter">(counter);
            imu[i]->F_get<"systemType">(systemType);
            imu[i]->F_get<"dataType">(dataType);
            imu[i]->F_get<"fog1">(fog1);
            imu[i]->F_get<"acc1">(acc1);
            EXPECT_EQ(counter, 10 + i);
            EXPECT_EQ(systemType, 13);
            EXPECT_EQ(dataType, row.dataType);
            EXPECT_FLOAT_EQ(fog1, row.fog1);
            EXPECT_FLOAT_EQ(acc1, row.acc1);
        }
        // The kinds with status words write a status packet at the first frame, then whenever the
        // counter is a multiple of the frequency.
        const auto status = file.F_packets<Storage_Qdf_Ins::CQdfInsNavPacketV4>("INS_NAV");
        if (row.statusPackets)
        {
            ASSERT_FALSE(status.empty());
            EXPECT_EQ(F_date(*status[0]), 0);
            // The counters run from 10 to 409. At 200 Hz the multiples are 200 and 400, and 409 /
            // 200 = 2 in whole numbers; with the first frame, whose counter 10 is no multiple,
            // that makes 3 packets. At 100 Hz there are 5.
            EXPECT_EQ(status.size(), 1u + (410 - 1) / static_cast<std::size_t>(row.frequency));
        }
        else
        {
            EXPECT_TRUE(status.empty());
        }
        // Without any UTC synchronisation the first packet date is midnight of the assumed day.
        const auto utc = file.F_packets<Storage_Qdf_Common::CQdfUtcPacketV3>("UTC");
        // No UTC telegram was sent, so the single packet is the one for the start of recording.
        ASSERT_EQ(utc.size(), 1u);
        std::uint16_t year = 0;
        std::uint8_t hour = 99;
        utc[0]->F_get<"utcYear">(year);
        utc[0]->F_get<"utcHour">(hour);
        EXPECT_EQ(year, 2000);
        EXPECT_EQ(hour, 0);
    }
}

// IMU, UTC and navigation telegrams are stamped by the same INS clock, so after decoding their
// dates must agree on one line that starts at 0. The calendar time of that 0 is known only from
// the synchronisations, and is worked out from them.
TEST_F(QdfInsDecoding, UtcAndNavigationTelegramsShareTheImuTimeLineAndSettleTheStartOfRecording)
{
    T_bytes log = F_configurationCycle();
    const std::uint32_t first = 1000000;
    for (std::uint32_t i = 0; i < 400; ++i)
    {
        P_append(log, F_imuV10(static_cast<std::uint16_t>(10 + i), first + i * 100));
        // Every tenth of the 400 frames is followed by a pair, so 40 synchronisations and 40
        // navigation telegrams are sent with the time tag of the IMU frame before them.
        if (i % 10 == 0)
        {
            // The UTC clock runs one hour ahead of the INS day.
            auto utc = F_record<P::_S_insUtcV13>(5, 0x13);
            utc.date = first + i * 100;
            // 36000000 counts of 0.1 ms are 3600 s. The first tag is 100 s, so the first UTC time
            // is 3700 s into the day, 01:01:40.
            utc.utcTime = first + i * 100 + 36000000;
            utc.utcYear = 2023;
            utc.utcMonth = 5;
            utc.utcDay = 14;
            P_append(log, F_buildFrame(utc, E_trailer::unsignedSum));
            P_append(log, F_orvikNavV22(first + i * 100));
        }
    }
    EXPECT_TRUE(F_decode(log));

    CReadBack file(F_path("run-ins.qdf"));
    const auto utc = file.F_packets<Storage_Qdf_Common::CQdfUtcPacketV3>("UTC");
    // The 40 synchronisations and one packet in front for the start of recording.
    ASSERT_EQ(utc.size(), 41u);
    // The IMU reference is 5 ms early: the first synchronisation lies 5 ms after the first IMU frame,
    // and the start of recording (date 0) 5 ms before its UTC time.
    const auto calendar = [](const Storage_Qdf_Common::CQdfUtcPacketV3& packet)
    {
        std::uint16_t year = 0;
        std::uint8_t month = 0, day = 0, hour = 0, minute = 0;
        float second = 0.0f;
        packet.F_get<"utcYear">(year);
        packet.F_get<"utcMonth">(month);
        packet.F_get<"utcDay">(day);
        packet.F_get<"utcHour">(hour);
        packet.F_get<"utcMinute">(minute);
        packet.F_get<"utcSecond">(second);
        // The seconds are given as whole milliseconds, which hides the rounding of the float:
        // 39.995 becomes 39995.
        return std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day) + " " +
               std::to_string(hour) + ":" + std::to_string(minute) + ":" +
               std::to_string(std::lround(second * 1000.0f));
    };
    // Date 0 has no telegram of its own. Its time is that of the first synchronisation less the
    // 50000 ticks, 5 ms, between them: 40.000 - 0.005 = 39.995 s.
    EXPECT_EQ(F_date(*utc[0]), 0);
    EXPECT_EQ(calendar(*utc[0]), "2023-5-14 1:1:39995");
    EXPECT_EQ(F_date(*utc[1]), 50000);
    EXPECT_EQ(calendar(*utc[1]), "2023-5-14 1:1:40000");
    // The drift compensation corrects by the float seconds' rounding only: a few ticks.
    EXPECT_NEAR(static_cast<double>(F_date(*utc[40])), 50000.0 + 390 * 100000, 100.0);
    // One for each synchronisation; the start of recording adds a packet to the UTC channel only.
    EXPECT_EQ(file.F_packets<Storage_Qdf_Ins::CQdfSystemTimePacketV1>("SYSTEM_TIME").size(), 40u);

    const auto navigation = file.F_packets<Storage_Qdf_Ins::CQdfInsNavPacketV4>("INS_NAV");
    ASSERT_EQ(navigation.size(), 40u);
    // Navigation has no start packet, so index 1 is the second telegram, sent with frame 10, where
    // the UTC channel would need index 2.
    EXPECT_NEAR(static_cast<double>(F_date(*navigation[1])), 50000.0 + 10 * 100000, 100.0);
    double latitude = 0.0;
    double longitude = 0.0;
    float heading = 0.0f;
    navigation[1]->F_get<"latitude">(latitude);
    navigation[1]->F_get<"longitude">(longitude);
    navigation[1]->F_get<"heading">(heading);
    EXPECT_DOUBLE_EQ(latitude, 43.25 / 0.0174532925199433);
    // Longitudes above 180 degrees are folded: 5.375 rad is about 307.96 degrees and is written as
    // -52.04.
    EXPECT_DOUBLE_EQ(longitude, 5.375 / 0.0174532925199433 - 360.0);
    // The heading is a count with 2^31 for 180 degrees, converted through radians; 123456 counts
    // are about 0.0103 degrees.
    EXPECT_FLOAT_EQ(heading, static_cast<float>(123456 * 1.4629180792671596e-9 / 0.0174532925199433));

    // The report dates the segment from its first to its last packet.
    const std::string report = F_readFile(F_path("run.log.xml"));
    EXPECT_NE(report.find("2023-05-14T01:01:39.995"), std::string::npos) << report;
    // The last packet is IMU frame 399, 3.99 s after the start: 39.995 + 3.99 = 43.985 s. The last
    // synchronisation and navigation telegrams are earlier.
    EXPECT_NE(report.find("2023-05-14T01:01:43.985"), std::string::npos) << report;
    // The assumed date belongs to segments without synchronisation. Seen here, it would mean the
    // UTC telegrams were not used.
    EXPECT_FALSE(
        F_reported("no UTC date and time has been found in the previous data segment. Assuming start of "
                   "recording 01/01/2000 at midnight."));
}

// The first IMU frame is the zero of the file. A telegram stamped before it would get a negative
// date, so it is reported and dropped, and the decoding goes on.
TEST_F(QdfInsDecoding, TelegramsStampedBeforeTheFirstImuFrameAreSkippedNotDatedBeforeTheFile)
{
    // A UTC and a navigation telegram 5 ms before the first IMU frame, then the usual stream; the
    // generation II cycle leaves the IMU reference unshifted.
    T_bytes log = F_configuration(30, {13, 0, 0, 0, 0});
    P_append(log, F_configuration(29, {2}));
    P_append(log, F_configuration(42, {1}));
    const std::uint32_t first = 1000050;
    // The UTC time equals the time tag in this test, so a calendar time can be read straight from
    // a tag: 1000050 is 100.005 s, or 00:01:40.005.
    const auto utcAt = [](std::uint32_t timeTag)
    {
        auto utc = F_record<P::_S_insUtcV13>(5, 0x13);
        utc.date = timeTag;
        utc.utcTime = timeTag;
        utc.utcYear = 2023;
        utc.utcMonth = 5;
        utc.utcDay = 14;
        return F_buildFrame(utc, E_trailer::unsignedSum);
    };
    // Taken before the telegram is appended, so it is the offset of its first byte, the one the
    // message quotes.
    const std::size_t utcOffset = log.size();
    P_append(log, utcAt(first - 50));
    const std::size_t navigationOffset = log.size();
    P_append(log, F_orvikNavV22(first - 50));
    for (std::uint32_t i = 0; i < 400; ++i)
    {
        P_append(log, F_imuV10(static_cast<std::uint16_t>(10 + i), first + i * 100));
        // The pairs start at frame 5 and not at frame 0, which leaves 50 ms between the first IMU
        // frame and the first usable synchronisation.
        if (i % 10 == 5)
        {
            P_append(log, utcAt(first + i * 100));
            P_append(log, F_orvikNavV22(first + i * 100));
        }
    }
    EXPECT_TRUE(F_decode(log));
    // Each of the two telegrams is reported under its own channel name and offset.
    EXPECT_TRUE(F_reported("bad frame timestamping, the frame will be skipped (UTC). Byte offset " +
                           std::to_string(utcOffset)));
    EXPECT_TRUE(F_reported("bad frame timestamping, the frame will be skipped (INS_NAV). Byte offset " +
                           std::to_string(navigationOffset)));

    CReadBack file(F_path("run-ins.qdf"));
    // The start of recording takes the skipped synchronisation's place, its time from the next one.
    const auto utc = file.F_packets<Storage_Qdf_Common::CQdfUtcPacketV3>("UTC");
    // 41 synchronisations are sent and 41 packets found, yet not the same ones: the early one is
    // gone and the start of recording added.
    ASSERT_EQ(utc.size(), 41u);
    EXPECT_EQ(F_date(*utc[0]), 0);
    float second = 0.0f;
    utc[0]->F_get<"utcSecond">(second);
    // The usable synchronisation at tag 1000550 says 40.055 s and lies 50 ms after the start, so
    // the start is 40.005 s. With no shift of the reference this is the tag of the first IMU frame
    // itself.
    EXPECT_FLOAT_EQ(second, 40.005f);
    // 500 counts after the first frame, at 1000 ticks each.
    EXPECT_EQ(F_date(*utc[1]), 500 * 1000);
    // One of the 41 navigation telegrams was dropped, and nothing takes its place.
    EXPECT_EQ(file.F_packets<Storage_Qdf_Ins::CQdfInsNavPacketV4>("INS_NAV").size(), 40u);
    // The rule for the whole file: no channel holds a date before the start of recording.
    for (const char* channel : {"IMU", "UTC", "INS_NAV", "SYSTEM_TIME"})
        for (const std::int64_t date : file.F_dates(channel))
            EXPECT_GE(date, 0) << channel;
}

// A break that good frames follow ends the segment; the rest goes to a new file whose dates start
// at 0 again. Two kinds of break are tried, one in the dates alone and one with frames missing.
TEST_F(QdfInsDecoding, ImuTimeLineBreaksStartNumberedSegments)
{
    struct _S_break
    {
        std::uint32_t timeJump; // 0.1 ms
        std::uint16_t counterJump;
        std::string message;
    };
    // In the first case the date leaps by 10 s while the counter goes on by 1, so the two
    // disagree. In the second both agree on 0.2 s, which is 20 frames of 10 ms: 19 are missing,
    // more than the 10 allowed.
    const _S_break breaks[] = {
        {100000, 1, "incoherent IMU timestamp at byte offset %. A new output file will be produced."},
        {2000, 20,
         "more than 10 consecutives IMU frames are missing at byte offset %. A new output file will be "
         "produced."},
    };
    for (const _S_break& gap : breaks)
    {
        SCOPED_TRACE(gap.message);
        // Both cases write the same names, so the files and messages of the first must not answer
        // for the second.
        m_notifier.m_messages.clear();
        for (const char* name : {"run-ins-1.qdf", "run-ins-2.qdf"})
            std::filesystem::remove(F_path(name));
        T_bytes log = F_configurationCycle();
        std::uint32_t tag = 1000000;
        std::uint16_t counter = 10;
        for (int i = 0; i < 300; ++i, tag += 100, ++counter)
            P_append(log, F_imuV10(counter, tag));
        // The loop has already moved on by one frame, which is taken off so that the jumps count
        // from the last frame sent. Its tag is 1029900 and its counter 309; the next are 1129900
        // and 310 in the first case, 1031900 and 329 in the second.
        tag += gap.timeJump - 100;
        counter = static_cast<std::uint16_t>(counter + gap.counterJump - 1);
        // The offset of the first frame after the break, which the message names.
        const std::size_t breakAt = log.size();
        for (int i = 0; i < 300; ++i, tag += 100, ++counter)
        {
            P_append(log, F_imuV10(counter, tag));
            // A new segment has to find the equipment and the generation afresh. The cycle comes
            // after six of its frames, so these have to wait in the queue until it is read.
            if (i == 5)
                P_append(log, F_configurationCycle());
        }
        EXPECT_TRUE(F_decode(log));

        std::string expected = gap.message;
        expected.replace(expected.find('%'), 1, std::to_string(breakAt));
        EXPECT_TRUE(F_reported(expected));
        // With more than one segment the files are numbered from 1 and the plain name must not be
        // left behind.
        EXPECT_FALSE(std::filesystem::exists(F_path("run-ins.qdf")));
        for (const char* name : {"run-ins-1.qdf", "run-ins-2.qdf"})
        {
            CReadBack file(F_path(name));
            const auto imu = file.F_packets<Storage_Qdf_Ins::CQdfImuPacketV3>("IMU");
            // All 300 frames on each side are kept, including the breaking one and those that came
            // before the second configuration cycle.
            ASSERT_EQ(imu.size(), 300u) << name;
            EXPECT_EQ(F_date(*imu.front()), 0) << name;
        }
        const std::string report = F_readFile(F_path("run.log.xml"));
        EXPECT_NE(report.find("run-ins-1.qdf"), std::string::npos) << report;
        EXPECT_NE(report.find("run-ins-2.qdf"), std::string::npos) << report;
    }
}

// A time line broken by one telegram alone is one damaged date: the telegram is left out and the
// line goes on in the same file. A break that too few frames follow to tell the INS again gives no
// data file of its own. Either is input lost.
TEST_F(QdfInsDecoding, LoneBrokenDatesAndShortTailsMakeNoSegment)
{
    // One log for each case: 300 good frames, a leap of 10 s, then a given number of frames.
    struct _S_case
    {
        const char* why;
        int framesAfter; // after the break, the breaking one included
        bool lineGoesOn; // the frames after the breaking one go on from the line before it
        std::size_t imu; // the IMU packets of the one data file
        std::string message;
    };
    // In the first case the 300 frames after the break lose only the damaged one: 300 + 299 = 599.
    // In the second the two frames after the break cannot tell the frequency and generation, so
    // the file keeps the 300 before it.
    const _S_case cases[] = {
        {"one damaged date", 300, true, 599,
         "the IMU telegram at byte offset % was left out: its date breaks the time line of the telegrams "
         "on both sides of it (a damaged date)."},
        {"a break at the end", 2, false, 300,
         "cannot find required information (equipment type, IMU frequency or INS generation) after "
         "scanning 2 frames."},
    };
    for (const _S_case& entry : cases)
    {
        SCOPED_TRACE(entry.why);
        m_notifier.m_messages.clear();
        T_bytes log = F_configurationCycle();
        std::uint32_t tag = 1000000;
        std::uint16_t counter = 10;
        for (int i = 0; i < 300; ++i, tag += 100, ++counter)
            P_append(log, F_imuV10(counter, tag));
        const std::size_t breakAt = log.size();
        // The first frame after the break always carries the extra 100000 counts. If the line goes
        // on, the next ones return to their old tags; if not, they keep the leap and so agree with
        // each other.
        for (int i = 0; i < entry.framesAfter; ++i, tag += 100, ++counter)
            P_append(log, F_imuV10(counter, tag + (i == 0 || !entry.lineGoesOn ? 100000 : 0)));
        // Built here instead of through F_decode, because the generator must still exist after the
        // close to be asked about the records left out.
        CQdfGenerator generator(m_settings, m_notifier, Tools_DateTime::CDateTime(), 65535, 0, false, true);
        ASSERT_TRUE(generator.F_open({}, F_path("run.qdf")));
        for (const auto& [frame, offset] : F_frames(log))
            ASSERT_TRUE(generator.F_parse(frame.data(), frame.size(), static_cast<std::uint32_t>(offset), 0));
        generator.P_close(E_decodingResult::succeeded);
        // In both cases input is lost although the decoding itself succeeds; this answer is how a
        // caller learns of it.
        EXPECT_TRUE(generator.F_hasLeftOutRecords());

        std::string expected = entry.message;
        // Only the first message quotes an offset. Without the test, replace would be called with
        // npos and throw.
        if (expected.find('%') != std::string::npos)
            expected.replace(expected.find('%'), 1, std::to_string(breakAt));
        EXPECT_TRUE(F_reported(expected)) << expected;
        // Applies to the damaged date only: one bad telegram must not announce a new file. For the
        // break at the end the second operand is false, so the message is allowed.
        EXPECT_FALSE(F_reported("incoherent IMU timestamp at byte offset " + std::to_string(breakAt) +
                                ". A new output file will be produced.") &&
                     entry.lineGoesOn);
        CReadBack file(F_path("run-ins.qdf"));
        EXPECT_EQ(file.F_packets<Storage_Qdf_Ins::CQdfImuPacketV3>("IMU").size(), entry.imu);
        const std::string report = F_readFile(F_path("run.log.xml"));
        // The same position from the front and from the back means there is no second element.
        EXPECT_EQ(report.find("<ins "), report.rfind("<ins ")) << "one data file: " << report;
        EXPECT_FALSE(std::filesystem::exists(F_path("run-ins-2.qdf")));
    }
}

namespace
{

// The one packet of the channel, or none (after a failure) when there is not exactly one.
template <class T_packet> std::unique_ptr<T_packet> F_onePacket(CReadBack& file, const char* channel)
{
    auto packets = file.F_packets<T_packet>(channel);
    EXPECT_EQ(packets.size(), 1u) << channel;
    return packets.size() == 1 ? std::move(packets.front()) : nullptr;
}

} // namespace

// Each row adds its telegrams to the same IMU stream and names the one channel where a packet must
// appear. The loop at the end decodes the rows one by one, runs the row's own field checks and
// then tests the date.
TEST_F(QdfInsDecoding, AidingTelegramsReachTheirChannelsWithTheirFields)
{
    using namespace Storage_Qdf_Ins;
    // Every aiding telegram is sent with the time tag of IMU frame 220, 5 ms after the IMU
    // reference; seconds-dated ones lose a few ticks to their float.
    const std::uint32_t first = 1000000;
    // 1000000 + 22000 = 1022000 counts, or 102.2 s, given as a count or as float seconds to suit
    // each layout.
    const std::uint32_t count = first + 220 * 100;
    const float seconds = static_cast<float>(count / 1e4);
    // 220 frames of 100000 ticks plus the 5 ms shift of the reference: 22050000 ticks, 2.205 s.
    const std::int64_t expectedDate = 220 * 100 * 1000 + 50000;
    // 10 degrees in counts with 2^31 for 180 degrees: 119304647 after the cast has cut the
    // fraction.
    const std::int32_t tenDegrees =
        static_cast<std::int32_t>(10.0 * 0.0174532925199433 / 1.4629180792671596e-9);

    // The frame field may hold several frames, since the stream is cut by their length bytes. A
    // row that leaves out the last field has no date shift.
    struct _S_row
    {
        const char* name;
        T_bytes frame;
        const char* channel;
        std::function<void(CReadBack&)> check;
        double dateShift = 0.0; // seconds
    };
    std::vector<_S_row> rows;
    {
        auto record = F_record<P::_S_insLogBTV13>(1, 0x13);
        record.date = count;
        // The id in the telegram selects the channel: 2 goes to DVL_BT_2.
        record.dvlId = 2;
        record.speedX = 1.5f;
        record.rejection = 3;
        rows.push_back({"LogBT 0x13 of DVL 2", F_buildFrame(record, E_trailer::unsignedSum), "DVL_BT_2",
                        [](CReadBack& file)
                        {
                            auto packet = F_onePacket<CQdfDvlPacketV2>(file, "DVL_BT_2");
                            float speedX = 0.0f;
                            std::uint8_t rejection = 0;
                            packet->F_get<"speedX">(speedX);
                            packet->F_get<"rejection">(rejection);
                            EXPECT_EQ(speedX, 1.5f);
                            // The telegram's rejection code is translated and not copied: 3 was
                            // sent.
                            EXPECT_EQ(rejection, 1);
                        }});
    }
    {
        // Equipment 13 sends odometer counts in the DVL telegram.
        auto record = F_record<P::_S_insLogBTV11>(1, 0x11);
        record.date = seconds;
        // The fraction shows how the count is made: the value is cut and not rounded, so 1234.75
        // gives 1234 pulses.
        record.speedX = 1234.75f;
        record.speedXSd = 0.5f;
        record.rejection = 7;
        rows.push_back({"LogBT 0x11 as odometer", F_buildFrame(record, E_trailer::signedSum), "DMI",
                        [](CReadBack& file)
                        {
                            auto packet = F_onePacket<CQdfDmiPacketV4>(file, "DMI");
                            std::int32_t pulses = 0;
                            float period = 0.0f;
                            float sd = 0.0f;
                            std::uint8_t rejection = 9;
                            packet->F_get<"pulseCount">(pulses);
                            packet->F_get<"samplingPeriod">(period);
                            packet->F_get<"displacementSd">(sd);
                            packet->F_get<"rejection">(rejection);
                            EXPECT_EQ(pulses, 1234);
                            EXPECT_EQ(period, 1.0f);
                            EXPECT_EQ(sd, 0.5f);
                            // 7 was sent and 0 is expected; the variable starts at 9 so that an
                            // unread field cannot pass for it.
                            EXPECT_EQ(rejection, 0);
                            // The telegram goes to one channel only. Writing it as a DVL speed too
                            // would give a vehicle speed of 1234 from a pulse count.
                            EXPECT_TRUE(file.F_packets<CQdfDvlPacketV2>("DVL_BT_1").empty());
                        }});
    }
    {
        // The record type is shared with the LogBT telegram; the identifier 6 in the frame is what
        // leads to DVL_WT_1.
        auto record = F_record<P::_S_insLogBTV12>(6, 0x12);
        record.date = count;
        record.speedY = -0.25f;
        record.latency = 0.125f;
        rows.push_back({"LogWT 0x12", F_buildFrame(record, E_trailer::unsignedSum), "DVL_WT_1",
                        [](CReadBack& file)
                        {
                            auto packet = F_onePacket<CQdfDvlPacketV2>(file, "DVL_WT_1");
                            float speedY = 0.0f;
                            float latency = 0.0f;
                            packet->F_get<"speedY">(speedY);
                            packet->F_get<"latency">(latency);
                            EXPECT_EQ(speedY, -0.25f);
                            EXPECT_EQ(latency, 0.125f);
                        }});
    }
    {
        auto record = F_record<P::_S_insGpsV10>(2, 0x10);
        record.date = seconds;
        // This record sets a mode but neither altitudeSd nor geoidalSep. The packet must still
        // hold 0.03 and 9999 for them.
        record.gpsMode = 3;
        record.latitude = tenDegrees;
        rows.push_back({"Gps 0x10", F_buildFrame(record, E_trailer::unsignedSum), "GPS_1",
                        [](CReadBack& file)
                        {
                            auto packet = F_onePacket<CQdfGpsPacketV3>(file, "GPS_1");
                            float sd = 0.0f;
                            float separation = 0.0f;
                            double latitude = 0.0;
                            packet->F_get<"altitudeSd">(sd);
                            packet->F_get<"geoidalSep">(separation);
                            packet->F_get<"latitude">(latitude);
                            EXPECT_EQ(sd, 0.03f);
                            EXPECT_EQ(separation, 9999.0f);
                            // One count is about 8.4e-8 degrees, so the cut fraction of tenDegrees
                            // stays well within the tolerance.
                            EXPECT_NEAR(latitude, 10.0, 1e-6);
                        }});
    }
    {
        // Generation III: the date is taken back by the latency.
        auto record = F_record<P::_S_insGpsV12>(7, 0x12);
        record.date = seconds;
        // Half a second is 5000000 ticks, so the packet is dated 17050000 instead of 22050000; the
        // last field of the row tells the loop so.
        record.latency = 0.5f;
        record.rejection = 3;
        rows.push_back({"Gps2 0x12", F_buildFrame(record, E_trailer::signedSum), "GPS_2",
                        [](CReadBack& file)
                        {
                            auto packet = F_onePacket<CQdfGpsPacketV3>(file, "GPS_2");
                            std::uint8_t rejection = 0;
                            packet->F_get<"rejection">(rejection);
                            // The GPS packets number their rejections in their own way: the 3 that
                            // a DVL telegram turns into 1 becomes 5 here.
                            EXPECT_EQ(rejection, 5);
                        },
                        -0.5});
    }
    {
        auto record = F_record<P::_S_insGpsV15>(13, 0x15);
        record.date = count;
        // 190 degrees lies past the half turn and is folded to -170.
        record.longitude = 190.0 * 0.0174532925199433;
        // The pattern is a float NaN, which stands for no value; the packet gets 9999 instead, so
        // no NaN reaches the file.
        record.geoidalSep = std::bit_cast<float>(0x7FC00000u);
        rows.push_back({"GpsM 0x15", F_buildFrame(record, E_trailer::unsignedSum), "GPS_3",
                        [](CReadBack& file)
                        {
                            auto packet = F_onePacket<CQdfGpsPacketV3>(file, "GPS_3");
                            double longitude = 0.0;
                            float separation = 0.0f;
                            packet->F_get<"longitude">(longitude);
                            packet->F_get<"geoidalSep">(separation);
                            EXPECT_NEAR(longitude, -170.0, 1e-9);
                            EXPECT_EQ(separation, 9999.0f);
                        }});
    }
    // The two patterns are a NaN and 2.0f. A valid pressure is multiplied by 10000 to give 2e4 and
    // raises the status from 3 to 7; a NaN is written as 0 and leaves the status at 3.
    for (const std::uint32_t pressureBits : {0x7FC00000u, 0x40000000u})
    {
        auto record = F_record<P::_S_insDepthV13>(3, 0x13);
        record.date = count;
        record.depth = 12.5f;
        record.pressure = std::bit_cast<float>(pressureBits);
        rows.push_back({"Depth 0x13", F_buildFrame(record, E_trailer::unsignedSum), "DEPTH",
                        [pressureBits](CReadBack& file)
                        {
                            auto packet = F_onePacket<CQdfDepthPacketV3>(file, "DEPTH");
                            std::uint8_t status = 0;
                            float pressure = -1.0f;
                            packet->F_get<"status">(status);
                            packet->F_get<"pressure">(pressure);
                            EXPECT_EQ(status, pressureBits == 0x7FC00000u ? 3 : 7);
                            EXPECT_EQ(pressure, pressureBits == 0x7FC00000u ? 0.0f : 2e4f);
                        }});
    }
    {
        auto record = F_record<P::_S_insUsblV13>(4, 0x13);
        record.date = seconds;
        record.beaconId = 2;
        // The packet holds a depth, counted downwards, so the altitude changes its sign.
        record.altitude = 12.0f;
        rows.push_back({"Usbl 0x13", F_buildFrame(record, E_trailer::signedSum), "USBL_2",
                        [](CReadBack& file)
                        {
                            auto packet = F_onePacket<CQdfUsblPacketV2>(file, "USBL_2");
                            float depth = 0.0f;
                            packet->F_get<"depth">(depth);
                            EXPECT_EQ(depth, -12.0f);
                        }});
    }
    {
        auto record = F_record<P::_S_insUsblV14>(4, 0x14);
        record.date = count;
        // No channel belongs to beacon 9. The telegram is kept and written to the first channel,
        // USBL_1, which the message calls Beacon 0.
        record.beaconId = 9;
        rows.push_back(
            {"Usbl 0x14 of an unknown beacon", F_buildFrame(record, E_trailer::unsignedSum), "USBL_1",
             [this](CReadBack& file)
             {
                 F_onePacket<CQdfUsblPacketV2>(file, "USBL_1");
                 EXPECT_TRUE(F_reported(
                     "unsuported beacon ID in USBL telegram (9). Data will be assigned to Beacon 0."));
             }});
    }
    {
        auto record = F_record<P::_S_insLblV13>(8, 0x13);
        record.date = count;
        // Copies the two characters without a terminator. The letter and the digit together make
        // the number of the beacon: "B7" must give 107.
        std::memcpy(record.tpCode, "B7", 2);
        record.range = 1500.5f;
        rows.push_back({"Lbl 0x13", F_buildFrame(record, E_trailer::unsignedSum), "LBL",
                        [](CReadBack& file)
                        {
                            auto packet = F_onePacket<CQdfLblPacketV2>(file, "LBL");
                            std::uint16_t beacon = 0;
                            double range = 0.0;
                            packet->F_get<"beaconId">(beacon);
                            packet->F_get<"range">(range);
                            EXPECT_EQ(beacon, 107);
                            EXPECT_EQ(range, 1500.5);
                        }});
    }
    {
        auto record = F_record<P::_S_insEMLogV12>(9, 0x12);
        record.date = count;
        // Device 0 goes to the second channel, EM_LOG_2, so the id is not simply the channel
        // number.
        record.deviceId = 0;
        record.speed = 2.25f;
        rows.push_back({"EMLog 0x12 of device 0", F_buildFrame(record, E_trailer::unsignedSum), "EM_LOG_2",
                        [](CReadBack& file)
                        {
                            auto packet = F_onePacket<CQdfEMLogPacketV2>(file, "EM_LOG_2");
                            float speed = 0.0f;
                            packet->F_get<"speed">(speed);
                            EXPECT_EQ(speed, 2.25f);
                        }});
    }
    {
        auto record = F_record<P::_S_insAttitudeV10>(0x2C, 0x10);
        record.date = count;
        // Minus one count, the smallest step, checks sign and scale together: here 2^31 counts are
        // 360 degrees, so one is about 1.676e-7.
        record.roll = -1;
        record.heading = 0x80000000u; // 360 degrees
        record.rejection = 2;
        rows.push_back({"Generic attitude", F_buildFrame(record, E_trailer::unsignedSum), "GENERIC_ATTITUDE",
                        [](CReadBack& file)
                        {
                            auto packet = F_onePacket<CQdfGenericAttitudePacketV1>(file, "GENERIC_ATTITUDE");
                            float heading = -1.0f;
                            float roll = 0.0f;
                            std::uint8_t rejection = 9;
                            packet->F_get<"heading">(heading);
                            packet->F_get<"roll">(roll);
                            packet->F_get<"rejection">(rejection);
                            // A full turn is written as 0, so the heading stays below 360.
                            EXPECT_EQ(heading, 0.0f);
                            EXPECT_FLOAT_EQ(roll, -1.6763806e-7f);
                            EXPECT_EQ(rejection, 0);
                        }});
    }
    {
        auto record = F_record<P::_S_insTemperatureV10>(0x10, 0x10);
        record.date = count;
        // Tenths of a kelvin: 298.2 - 273.15 = 25.05 degrees Celsius.
        record.fog1Temp = 2982;
        rows.push_back({"Temperature 0x10", F_buildFrame(record, E_trailer::unsignedSum), "TEMPERATURE",
                        [](CReadBack& file)
                        {
                            auto packet = F_onePacket<CQdfTemperaturePacketV1>(file, "TEMPERATURE");
                            float celsius = 0.0f;
                            packet->F_get<"fog1Temperature">(celsius);
                            EXPECT_NEAR(celsius, 25.05f, 1e-4f);
                        }});
    }
    {
        auto record = F_record<P::_S_insKalmanStateV10>(0x13, 0x10);
        record.date = count;
        // One count is a ten-thousandth of a radian, about 0.00573 degrees.
        record.headingSd = 1;
        rows.push_back({"Kalman state 0x10", F_buildFrame(record, E_trailer::unsignedSum), "KALMAN_STATE",
                        [](CReadBack& file)
                        {
                            auto packet = F_onePacket<CQdfKalmanStatePacketV1>(file, "KALMAN_STATE");
                            float sd = 0.0f;
                            packet->F_get<"headingSd">(sd);
                            EXPECT_FLOAT_EQ(sd, static_cast<float>(180.0 / 31415.926535897932));
                        }});
    }
    {
        auto record = F_record<P::_S_insVtgV10>(0x27, 0x10);
        record.date = count;
        // A source without a channel of its own falls back to VTG_1.
        record.sourceId = 5;
        record.trueCog = std::bit_cast<float>(0x7FC00000u);
        record.magneticCog = -0.5f;
        record.rejection = 3;
        rows.push_back({"VTG of source 5", F_buildFrame(record, E_trailer::unsignedSum), "VTG_1",
                        [](CReadBack& file)
                        {
                            auto packet = F_onePacket<CQdfVtgPacketV1>(file, "VTG_1");
                            float trueCog = -1.0f;
                            float magneticCog = 0.0f;
                            std::uint8_t status = 0;
                            std::uint8_t rejection = 0;
                            packet->F_get<"trueCog">(trueCog);
                            packet->F_get<"magneticCog">(magneticCog);
                            packet->F_get<"status">(status);
                            packet->F_get<"rejection">(rejection);
                            EXPECT_EQ(trueCog, 0.0f);
                            EXPECT_NEAR(magneticCog, 360.0f - 0.5f * 57.29578f, 1e-3f);
                            // Of the two courses only the magnetic one is valid: the NaN was
                            // written as 0 and is left out of the status. The negative -0.5 rad,
                            // about -28.65 degrees, was turned to 331.35.
                            EXPECT_EQ(status, 2);
                            EXPECT_EQ(rejection, 1);
                        }});
    }
    {
        // An event of an id without channel is reported once and skipped; id 1 is the second
        // synchronisation input.
        auto skipped = F_record<P::_S_insEventMarkerV10>(0x0F, 0x11);
        skipped.date = count;
        skipped.eventId = 7;
        T_bytes frames = F_buildFrame(skipped, E_trailer::unsignedSum);
        // The unknown event is sent twice to prove that the message comes once for the id and not
        // once for each telegram.
        P_append(frames, F_buildFrame(skipped, E_trailer::unsignedSum));
        auto record = F_record<P::_S_insEventMarkerV10>(0x0F, 0x11);
        record.date = count;
        record.eventId = 1;
        record.counter = 77;
        P_append(frames, F_buildFrame(record, E_trailer::unsignedSum));
        rows.push_back(
            {"Event markers 0x11", frames, "SYNCHRO_2",
             [this](CReadBack& file)
             {
                 auto packet = F_onePacket<CQdfSynchroPacketV3>(file, "SYNCHRO_2");
                 std::uint32_t counter = 0;
                 packet->F_get<"counter">(counter);
                 EXPECT_EQ(counter, 77u);
                 // Counts the matches, because F_reported could only tell whether the message came
                 // at all.
                 std::size_t reported = 0;
                 for (const auto& message : m_notifier.m_messages)
                     reported +=
                         message.second ==
                                 "unsupported event id for event marker (id = 7), the event will be skipped."
                             ? 1
                             : 0;
                 EXPECT_EQ(reported, 1u);
             }});
    }

    for (const _S_row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The rows share one file name, and two of them look into the messages, so both are
        // cleared for each row.
        m_notifier.m_messages.clear();
        std::filesystem::remove(F_path("run-ins.qdf"));
        T_bytes log = F_configurationCycle();
        for (std::uint32_t i = 0; i < 250; ++i)
        {
            P_append(log, F_imuV10(static_cast<std::uint16_t>(10 + i), first + i * 100));
            // The telegrams follow the IMU frame with the same time tag, late enough for many
            // frames to come before them.
            if (i == 220)
                P_append(log, row.frame);
        }
        EXPECT_TRUE(F_decode(log));
        // Level 2 is an error. Notices and warnings, such as those of the unknown beacon and
        // event, may appear.
        for (const auto& message : m_notifier.m_messages)
            EXPECT_NE(message.first, 2) << message.second;
        CReadBack file(F_path("run-ins.qdf"));
        row.check(file);
        const std::vector<std::int64_t> dates = file.F_dates(row.channel);
        // One packet in the channel, even for the row that sends three event markers.
        ASSERT_EQ(dates.size(), 1u);
        // The shift is turned into ticks by 1e7. Near 102.2 s a float steps by about 76 ticks, so
        // 100 covers the rounding of the layouts dated in seconds.
        EXPECT_NEAR(static_cast<double>(dates.front()),
                    static_cast<double>(expectedDate) + row.dateShift * 1e7, 100.0);
    }
}
