/*
 * Checks how result files are planned, cleared of stale ones, started, reversed from a backward
 * file, and reported on when the system refuses a write. The tests work on real files: a helper
 * writes a small one, the function under test runs, and the result is reopened and compared.
 * F_readPackets walks a file from its data start to its end, so one expected list checks order,
 * content and framing together. A reversal removes its source, even after a bad packet or a stop
 * request, so the tests write the source again before the next one.
 */
#include "engine/outputs/result_files.h"
#include "engine/tests/engine_test_support.h"
#include "engine/tests/fixtures/qdf_fixture_writer.h"
#include "foundation/date_time_span.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <tuple>

namespace
{

using Application_PelkorIns::F_deleteStaleResults;
using Application_PelkorIns::F_planResultFiles;
using Application_PelkorIns::F_reverseBackwardFile;
using Engine_Test::CQdfFixtureWriter;

// A backward file: a UTC packet, then one tide packet per tag, each payload tagged in its first byte.
void P_writeBackwardFile(const std::string& path, const std::vector<std::uint8_t>& tags)
{
    // The channels get identifiers 1 and 2 in the order in which they are added, and the expected
    // packet lists rely on it. An ASSERT that fails here leaves only this helper, not the test
    // that called it.
    CQdfFixtureWriter writer(path);
    ASSERT_TRUE(writer.F_isOpen());
    const std::uint16_t utc = writer.F_addChannel<Storage_Qdf_Common::CQdfUtcPacketV3>("UTC");
    const std::uint16_t tide = writer.F_addChannel<Storage_Qdf_Common::CQdfTidePacketV1>("TIDE");
    ASSERT_TRUE(writer.F_writePayload(utc, std::vector<std::uint8_t>(22, 0xEE)));
    for (std::uint8_t tag : tags)
        ASSERT_TRUE(writer.F_writePayload(tide, std::vector<std::uint8_t>(12, tag)));
    ASSERT_TRUE(writer.F_close());
}

// The channel and first payload byte of every packet, in file order, after the file's full frame
// check.
std::vector<std::pair<std::uint16_t, std::uint8_t>> F_readPackets(const std::string& path)
{
    std::vector<std::pair<std::uint16_t, std::uint8_t>> packets;
    Storage_Qdf::CQdfFile file;
    // A file that can't be opened or has no readable header gives an empty list. No caller expects
    // one, so the comparison in the test then fails.
    if (!file.F_open(path, 0) || !file.F_readHeader())
        return packets;
    std::uint64_t position = file.F_getDataStartPosition();
    const std::uint64_t end = file.F_getEndPosition();
    Storage_Qdf::_S_qdfPacketHead head;
    // A valid packet leaves the file at its payload, which is why the one-byte read gets the tag.
    // The step to the next packet is the whole head.size from this packet's start, whatever the
    // read consumed.
    while (position < end && file.F_readValidPacketAt(position, head))
    {
        std::uint8_t first = 0;
        file.F_read(&first, 1);
        packets.emplace_back(head.channelId, first);
        position += head.size;
    }
    // A bad packet ends the loop early and leaves position short of end. Equality also shows that
    // the last packet's size doesn't run past the end of the data.
    EXPECT_EQ(position, end) << "a packet of " << path << " fails its frame check";
    return packets;
}

TEST(ResultFilePlan, NamesByAlgorithmAndDirection)
{
    struct Case
    {
        std::int32_t algorithm;
        std::int32_t direction;
        bool intermediate;
        // An empty path, here and in the two below, means that the plan has no such file.
        const char* forward;
        bool temporary;
        const char* backward;
        const char* smoothing;
    };
    // The final name goes to the last product of the run: the forward file, the reversed backward
    // file or the smoothed one. With algorithm 1 the intermediate flag adds the "-fw" and "-bw"
    // files beside it. Algorithm 2 gives a forward file even with direction 1, and algorithm 3
    // plans no file at all.
    const Case cases[] = {
        {0, 0, false, "/r/out.qdf", false, "", ""},
        {0, 1, false, "", true, "/r/out.qdf", ""},
        {2, 1, false, "/r/out.qdf", false, "", ""},
        {1, 0, true, "/r/out-fw.qdf", true, "/r/out-bw.qdf", "/r/out.qdf"},
        {1, 0, false, "", false, "", "/r/out.qdf"},
        {3, 0, false, "", false, "", ""},
    };
    for (const Case& c : cases)
    {
        const auto plan = F_planResultFiles("/r/out.qdf", c.algorithm, c.direction, c.intermediate);
        // Joins the two inputs into one number for the failure message: algorithm 2 with direction
        // 1 shows as 21.
        SCOPED_TRACE(c.algorithm * 10 + c.direction);
        EXPECT_EQ(plan.m_forwardPath, c.forward);
        EXPECT_EQ(plan.m_backwardTemporary, c.temporary);
        EXPECT_EQ(plan.m_backwardDestination, c.backward);
        EXPECT_EQ(plan.m_smoothingPath, c.smoothing);
        // The stale names don't depend on the case: even a run that writes nothing lists all
        // three, so that results of an earlier run with other settings can be found.
        EXPECT_EQ(plan.m_staleNames,
                  (std::vector<std::string>{"/r/out.qdf", "/r/out-fw.qdf", "/r/out-bw.qdf"}));
    }
}

TEST(ResultFilePlan, StaleFilesThatTheRunDidNotWriteGoButNeverAFolder)
{
    Engine_Test::CTemporaryFolder folder;
    const std::string output = folder.F_path("out.qdf");
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete on disk before the deletion runs.
    std::ofstream(output) << "new";
    std::ofstream(folder.F_path("out-bw.qdf")) << "old";
    // "optimized" without an intermediate trajectory writes out.qdf alone.
    const auto plan = F_planResultFiles(output, 1, 0, false);

    // The second argument lists what the run wrote and protects it, although out.qdf is also a
    // stale name. The result lists the names that could not be cleared; out-fw.qdf doesn't exist
    // yet and is not counted as one.
    EXPECT_TRUE(F_deleteStaleResults(plan, {output}).empty());
    EXPECT_TRUE(std::filesystem::exists(output));
    EXPECT_FALSE(std::filesystem::exists(folder.F_path("out-bw.qdf")));

    // An empty folder under a result name is not a result to delete.
    std::filesystem::create_directory(folder.F_path("out-fw.qdf"));
    // The folder is empty on purpose: std::filesystem::remove would delete an empty directory
    // without an error, so only a check of the file type keeps it. The name comes back as not
    // cleared.
    EXPECT_EQ(F_deleteStaleResults(plan, {output}), std::vector<std::string>{folder.F_path("out-fw.qdf")});
    EXPECT_TRUE(std::filesystem::is_directory(folder.F_path("out-fw.qdf")));
}

// Writes a result file with only its UTC channel and first packet, then reads that packet back.
struct _S_utcFile
{
    Storage_Qdf::_S_qdfHeader header;
    std::uint16_t year = 0;
    std::uint8_t month = 0, day = 0, hour = 0, minute = 0;
    float second = 0.0f;
    // Starts from 1, not 0, so that the later check for 0 ticks shows that the value came from the
    // packet.
    Tools_DateTime::CDateTimeSpan date{1};
};

// Returns a value, so it has to use EXPECT: the ASSERT macros return without one and compile only
// in void functions. A failed step is therefore recorded and the helper goes on.
_S_utcFile F_writeUtcFile(const std::string& path, const Tools_DateTime::CDateTime& origin)
{
    _S_utcFile result;
    {
        // The writing file lives in its own block, so it is closed and destroyed before the same
        // path is opened for reading.
        Storage_Qdf::CQdfFile file;
        EXPECT_TRUE(file.F_open(path, 1));
        // The packet definition is made before the channel that refers to it; the last argument of
        // F_addChannel is the definition's identifier.
        EXPECT_TRUE(Storage_Qdf_Common::CQdfUtcPacketV3::F_createPacketDef(file));
        Storage_Qdf::CQdfChannel* channel = file.F_addChannel(3, "UTC", "UTC synchronization", 7);
        Storage_Qdf::_S_qdfHeader header;
        Tools_DateTime::CDateTime created;
        created.P_setDateTime(2026, 12, 19, 11, 5, 42);
        Application_PelkorIns::P_fillResultHeader(header, "PelkorIns processing engine", "1.2.3", path,
                                                  created);
        EXPECT_TRUE(file.F_writeHeader(header));
        EXPECT_TRUE(Application_PelkorIns::F_writeFirstUtcPacket(*channel, origin));
        EXPECT_TRUE(file.F_close());
    }
    Storage_Qdf::CQdfFile file;
    EXPECT_TRUE(file.F_open(path, 0));
    EXPECT_TRUE(file.F_readHeader(&result.header));
    Storage_Qdf::_S_qdfPacketHead head;
    EXPECT_TRUE(file.F_readValidPacketAt(file.F_getDataStartPosition(), head));
    EXPECT_EQ(head.channelId, 3);
    // The packet takes its layout from the definition read back from the file, not from the one
    // used for writing, so the getters below also test that the definition survived.
    Storage_Qdf_Common::CQdfUtcPacketV3 packet(file.F_getChannel(3)->F_getPacketDef());
    EXPECT_EQ(head.F_getPayloadSize(), packet.F_getSize());
    // Follows the frame check directly, since that leaves the file at the payload.
    EXPECT_TRUE(file.F_read(packet.F_getData(), packet.F_getSize()));
    packet.F_getUtcYear(result.year);
    packet.F_getUtcMonth(result.month);
    packet.F_getUtcDay(result.day);
    packet.F_getUtcHour(result.hour);
    packet.F_getUtcMinute(result.minute);
    packet.F_getUtcSecond(result.second);
    packet.F_getDate(result.date);
    return result;
}

TEST(ResultFileStart, HeaderAndFirstUtcPacket)
{
    Engine_Test::CTemporaryFolder folder;
    Tools_DateTime::CDateTime origin;
    // The last argument counts ten-millionths of a second: 2500000 of them are 0.25 s, which gives
    // the 7.25 seconds expected below. 29 February exists only in a leap year, so a date computed
    // wrongly would show.
    origin.P_setDateTime(2024, 2, 29, 23, 59, 7, 2500000);
    const _S_utcFile known = F_writeUtcFile(folder.F_path("out.qdf"), origin);
    EXPECT_EQ(Storage_Qdf::F_getTextField(known.header.description, 32), "PelkorIns processing engine");
    EXPECT_EQ(Storage_Qdf::F_getTextField(known.header.version, 10), "1.2.3");
    // The header keeps the last part of the path, without the folder.
    EXPECT_EQ(Storage_Qdf::F_getTextField(known.header.fileName, 64), "out.qdf");
    EXPECT_EQ(known.header.year, 2026);
    EXPECT_EQ(known.header.minute, 5);
    EXPECT_EQ(known.header.second, 42.0f);
    EXPECT_EQ(known.header.channelCount, 1);
    // The first packet marks the start of the run's time, so its date is 0 while the calendar
    // fields hold the origin.
    EXPECT_EQ(known.date.F_getTicks(), 0);
    EXPECT_EQ(std::tuple(known.year, known.month, known.day, known.hour, known.minute),
              std::tuple(2024, 2, 29, 23, 59));
    EXPECT_FLOAT_EQ(known.second, 7.25f);

    // An unset origin, and a name longer than the header's field.
    const std::string longName(70, 'n');
    const _S_utcFile unset = F_writeUtcFile(folder.F_path(longName), Tools_DateTime::CDateTime());
    // The 64-byte field keeps 63 of the 70 characters and leaves the last byte for the terminator.
    EXPECT_EQ(Storage_Qdf::F_getTextField(unset.header.fileName, 64), longName.substr(0, 63));
    // An unset origin is still written as a packet, with the largest value of each unsigned field
    // (65535 for 16 bits, 255 for 8 bits) and -1 for the seconds in place of a time.
    EXPECT_EQ(std::tuple(unset.year, unset.month, unset.day, unset.hour, unset.minute),
              std::tuple(65535, 255, 255, 255, 255));
    EXPECT_EQ(unset.second, -1.0f);
}

TEST(BackwardFileReversal, FirstPacketStaysFirstAndTheRestIsReversed)
{
    Engine_Test::CTemporaryFolder folder;
    const std::string source = folder.F_path("bw123");
    const std::string destination = folder.F_path("out.qdf");
    P_writeBackwardFile(source, {3, 2, 1});
    // The callback never asks to stop, since the count is never below 0; it only counts how often
    // it is asked. Three calls are expected for the three tide packets.
    int stops = 0;
    ASSERT_TRUE(F_reverseBackwardFile(
        source, destination, 0, [&] { return ++stops < 0; }, nullptr));

    // The UTC packet has to stay in front, as a reader needs it first; the tide tags 3, 2, 1 come
    // out as 1, 2, 3.
    const std::vector<std::pair<std::uint16_t, std::uint8_t>> expected = {{1, 0xEE}, {2, 1}, {2, 2}, {2, 3}};
    EXPECT_EQ(F_readPackets(destination), expected);
    EXPECT_EQ(stops, 3);
    EXPECT_FALSE(std::filesystem::exists(source));

    Storage_Qdf::CQdfFile file;
    ASSERT_TRUE(file.F_open(destination, 0));
    Storage_Qdf::_S_qdfHeader header;
    ASSERT_TRUE(file.F_readHeader(&header));
    // The header is carried over from the source, so it still names "bw123" although the file is
    // now out.qdf.
    EXPECT_EQ(Storage_Qdf::F_getTextField(header.fileName, sizeof(header.fileName)), "bw123");
    ASSERT_NE(file.F_getChannel(2), nullptr);
    EXPECT_EQ(file.F_getChannel(2)->F_getName(), "TIDE");
    EXPECT_EQ(file.F_getChannel(2)->F_getPacketDef().F_getFieldCount(), 2);
}

TEST(BackwardFileReversal, OnlyTheUtcPacketIsCopiedAsIt)
{
    Engine_Test::CTemporaryFolder folder;
    P_writeBackwardFile(folder.F_path("bw"), {});
    // With nothing to reverse the call still succeeds and leaves a valid file. It also shows that
    // the stop callback may be null.
    ASSERT_TRUE(F_reverseBackwardFile(folder.F_path("bw"), folder.F_path("out.qdf"), 0, nullptr, nullptr));
    EXPECT_EQ(F_readPackets(folder.F_path("out.qdf")),
              (std::vector<std::pair<std::uint16_t, std::uint8_t>>{{1, 0xEE}}));
}

TEST(BackwardFileReversal, CorruptTrailStopRequestAndMissingSourceFail)
{
    Engine_Test::CTemporaryFolder folder;
    const std::string source = folder.F_path("bw");
    const std::string destination = folder.F_path("out.qdf");

    P_writeBackwardFile(source, {2, 1});
    {
        // The last packet's trail marker "!!" becomes "!?".
        std::fstream bytes(source, std::ios::in | std::ios::out | std::ios::binary);
        // Opening for both reading and writing keeps the contents, where writing alone would empty
        // the file. The seventh byte from the end is the second "!", with six more trail bytes
        // after it. The block closes the stream, so the change is on disk before the reversal
        // reads it.
        bytes.seekp(-7, std::ios::end);
        bytes.put('?');
    }
    EXPECT_FALSE(F_reverseBackwardFile(source, destination, 0, nullptr, nullptr));
    EXPECT_FALSE(std::filesystem::exists(source));

    P_writeBackwardFile(source, {2, 1});
    // A callback that returns true ends the reversal as a failure, and the source is removed all
    // the same.
    EXPECT_FALSE(F_reverseBackwardFile(
        source, destination, 0, [] { return true; }, nullptr));
    EXPECT_FALSE(std::filesystem::exists(source));

    EXPECT_FALSE(F_reverseBackwardFile(folder.F_path("none"), destination, 0, nullptr, nullptr));
}

TEST(ResultFileWrites, ACopyOrAPacketThatTheSystemRefusesIsToldWithItsReason)
{
    // /dev/full takes no byte, as a full disk.
    Engine_Test::CTemporaryFolder folder;
    const std::string source = folder.F_path("bw");
    // 20000 payloads of 12 bytes make 240000 bytes before framing, so the copy is far larger than
    // a few packets held in a buffer.
    std::vector<std::uint8_t> tags(20000, 7);
    P_writeBackwardFile(source, tags);
    int writeError = 0;
    EXPECT_FALSE(F_reverseBackwardFile(source, "/dev/full", 0, nullptr, nullptr, &writeError));
    EXPECT_EQ(writeError, ENOSPC);
    // A failure that is not the system's leaves no error number.
    P_writeBackwardFile(source, tags);
    EXPECT_FALSE(F_reverseBackwardFile(
        source, folder.F_path("out.qdf"), 0, [] { return true; }, nullptr, &writeError));
    // writeError still held ENOSPC from the call before, so 0 shows that the function resets it
    // and doesn't just leave it alone.
    EXPECT_EQ(writeError, 0);

    Storage_Qdf::CQdfFile file;
    // Opening /dev/full succeeds; only writes to it fail, so the refusal shows up later, in the
    // packets.
    ASSERT_TRUE(file.F_open("/dev/full", 1));
    Storage_Qdf::CQdfChannel* channel = nullptr;
    ASSERT_TRUE(Storage_Qdf_Common::CQdfTidePacketV1::F_createPacketDef(file));
    ASSERT_TRUE(
        (channel = file.F_addChannel(3, "TIDE", "tide", Storage_Qdf_Common::CQdfTidePacketV1::kPacketDefId)));
    Engine_Test::CRecordingNotifier notifier;
    Application_PelkorIns::P_reportChannelWriteFailure(notifier, *channel);
    // Nothing refused yet: the channel alone.
    EXPECT_EQ(notifier.F_messages(),
              (std::vector<std::string>{"2 failed to write packet to output channel TIDE."}));
    const std::vector<std::uint8_t> payload(12, 1);
    // Early packets may be accepted while they are only buffered, so the loop writes until one is
    // refused. It ends only because the device never takes the bytes.
    while (file.F_writePacket(3, payload.data(), static_cast<std::uint32_t>(payload.size())))
    {
    }
    // A second notifier keeps the first report out of the list. Now that the system has refused a
    // write, the report adds a line with the file's path and the system's own text for the error.
    Engine_Test::CRecordingNotifier refused;
    Application_PelkorIns::P_reportChannelWriteFailure(refused, *channel);
    EXPECT_EQ(
        refused.F_messages(),
        (std::vector<std::string>{"2 failed to write packet to output channel TIDE.",
                                  "2 failed to write the output file /dev/full: No space left on device."}));
}

} // namespace
