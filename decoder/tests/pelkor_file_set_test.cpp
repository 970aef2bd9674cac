/*
 * Exercises a set of log files that is read as one continuous stream and can be sorted into
 * recording order. The tests build telegrams in memory, write them to a temporary directory and
 * hand the paths to a set, whose messages land in the notifier of the fixture. The first half
 * reads, seeks, resynchronises and detects the generation across file boundaries. The second half
 * covers sorting: F_collectChronoInfo draws a time span from one file, F_isImuContinuation
 * compares two such spans, and F_sortSmart orders the whole list or leaves it as it was.
 */
#include "capturing_notifier.h"
#include "decoder/pelkor_file_set.h"
#include "telegram_fixtures.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace
{

namespace P = Communication_Protocol_Pelkor;
using Application_PelkorDecode::CPelkorFileSet;
using PelkorTest::CCapturingNotifier;
using PelkorTest::CTempDirectory;
using PelkorTest::E_trailer;
using PelkorTest::P_append;
using PelkorTest::T_bytes;
using T_info = CPelkorFileSet::_S_fileChronoInfo;

T_bytes F_join(std::initializer_list<T_bytes> parts)
{
    T_bytes bytes;
    for (const T_bytes& part : parts)
        P_append(bytes, part);
    return bytes;
}

// The bytes cycle through 0x61 to 0x6b, so garbage holds no "$" and a false sync appears only
// where a test puts one.
T_bytes F_garbage(std::size_t count)
{
    T_bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(0x61 + i % 11);
    return bytes;
}

struct PelkorFileSet : ::testing::Test
{
    CTempDirectory m_dir;
    CCapturingNotifier m_notifier;
    std::uint8_t m_frame[P::c_frameBufferSize] = {};
    std::size_t m_length = 0;

    // Names are the prefix plus the index, so a second call with the same prefix in one test
    // writes to the same paths. A test that needs two groups of files side by side has to pass
    // another prefix.
    std::vector<std::string> F_files(const std::vector<T_bytes>& contents, const std::string& prefix = "log")
    {
        std::vector<std::string> paths;
        for (std::size_t i = 0; i < contents.size(); ++i)
            paths.push_back(m_dir.F_write(prefix + std::to_string(i) + ".bin", contents[i]));
        return paths;
    }

    // The set gets a pointer to the fixture's notifier, so messages from several sets in one test
    // gather in the same list. Only the two scan sizes can be varied; the last three arguments are
    // the same for each test.
    CPelkorFileSet F_set(std::vector<std::string> paths, std::uint64_t beginScan = 4096,
                         std::uint64_t endScan = 4096)
    {
        return CPelkorFileSet(&m_notifier, std::move(paths), beginScan, endScan, 200, 10, 5.0);
    }

    // A frame read by copy or in place; the bytes end in m_frame either way.
    bool F_read(CPelkorFileSet& set, bool inPlace)
    {
        if (!inPlace)
            return set.F_readFrame(m_frame, m_length);
        const std::uint8_t* frame = nullptr;
        const bool read = set.F_readFrameInPlace(frame, m_length);
        // A length of 2 on failure means a bad head whose two bytes were delivered; after a length
        // of 0 there is nothing to copy.
        if (read || m_length == 2)
            std::memcpy(m_frame, frame, m_length);
        return read;
    }
};

TEST_F(PelkorFileSet, OneStreamAcrossFiles)
{
    const T_bytes a = PelkorTest::F_imuLog(0, 100, 3);
    const T_bytes b; // an empty file is passed through
    const T_bytes c = PelkorTest::F_imuLog(3, 400, 2);
    CPelkorFileSet set = F_set(F_files({a, b, c}));
    std::uint64_t total = 0;
    ASSERT_TRUE(set.F_getTotalSize(total));
    EXPECT_EQ(total, a.size() + c.size());

    // The buffer is 10 bytes longer than the stream, so the count returned has to stop at the end:
    // 3 + 2 frames of 43 bytes make 215.
    T_bytes all(total + 10);
    EXPECT_EQ(set.F_read(all.data(), all.size()), total);
    all.resize(total);
    EXPECT_EQ(all, F_join({a, c}));
    EXPECT_EQ(set.F_getPosition(), total);

    // Seeks move across the files and stop at both ends of the stream.
    ASSERT_TRUE(set.F_seek(-static_cast<std::int64_t>(c.size()) - 43));
    // Seeks are relative to the current position: 215 - 86 - 43 = 86, the start of the last frame
    // in the first file, reached backwards over the empty one.
    EXPECT_EQ(set.F_getPosition(), a.size() - 43);
    ASSERT_TRUE(set.F_readFrame(m_frame, m_length));
    EXPECT_EQ(std::memcmp(m_frame, a.data() + a.size() - 43, 43), 0);
    // A seek beyond either end still succeeds and is clamped, here to 0 and further down to the
    // total size.
    ASSERT_TRUE(set.F_seek(-1000000));
    EXPECT_EQ(set.F_getPosition(), 0u);
    ASSERT_TRUE(set.F_seek(1000000));
    EXPECT_EQ(set.F_getPosition(), total);
    EXPECT_FALSE(set.F_readFrame(m_frame, m_length));
    EXPECT_EQ(m_length, 0u);
    // From the end at 215 this goes to 215 - 86 + 43 = 172, the second frame of the last file.
    ASSERT_TRUE(set.F_seek(-static_cast<std::int64_t>(c.size()) + 43));
    ASSERT_TRUE(set.F_readFrame(m_frame, m_length));
    EXPECT_EQ(std::memcmp(m_frame, c.data() + 43, 43), 0);
}

TEST_F(PelkorFileSet, FrameCutAcrossTwoFilesIsJoined)
{
    const T_bytes frames = PelkorTest::F_imuLog(0, 100, 3);
    // The cut lies at byte 63: the first file holds one frame and 20 bytes of the next, the second
    // file the other 23 bytes and the third frame.
    const T_bytes first(frames.begin(), frames.begin() + 43 + 20);
    const T_bytes second(frames.begin() + 43 + 20, frames.end());
    for (bool inPlace : {false, true})
    {
        SCOPED_TRACE(inPlace ? "in place" : "copied");
        CPelkorFileSet set = F_set(F_files({first, second}));
        for (int i = 0; i < 3; ++i)
        {
            ASSERT_TRUE(F_read(set, inPlace)) << i;
            EXPECT_EQ(std::memcmp(m_frame, frames.data() + 43 * i, 43), 0);
        }
        EXPECT_FALSE(F_read(set, inPlace));
        EXPECT_EQ(m_length, 0u);
    }
}

TEST_F(PelkorFileSet, TruncatedLastFrameEndsTheStreamAtItsStart)
{
    const T_bytes frame = PelkorTest::F_imuV10(1, 10);
    const T_bytes cut(frame.begin(), frame.begin() + 10);
    for (bool inPlace : {false, true})
    {
        SCOPED_TRACE(inPlace ? "in place" : "copied");
        // The last 10 bytes are the start of a frame and are themselves split, 5 at the end of the
        // second file and 5 in the third.
        CPelkorFileSet set = F_set(F_files({frame, F_join({frame, T_bytes(cut.begin(), cut.begin() + 5)}),
                                            T_bytes(cut.begin() + 5, cut.end())}));
        ASSERT_TRUE(F_read(set, inPlace));
        ASSERT_TRUE(F_read(set, inPlace));
        EXPECT_FALSE(F_read(set, inPlace));
        EXPECT_EQ(m_length, 0u);
        // The position goes back to the start of the incomplete frame, 2 * 43 = 86, although its
        // bytes reach over a file boundary to 96.
        EXPECT_EQ(set.F_getPosition(), 86u);
    }
}

// A file cut after it was opened (a copy still being written, a disk that gave way) ends before the
// size it had then: each such file is named with both sizes and the offset of its first lost byte.
TEST_F(PelkorFileSet, FilesCutWhileReadAreNamedWithTheirSizes)
{
    const T_bytes a = PelkorTest::F_imuLog(0, 100, 10);
    const T_bytes b = PelkorTest::F_imuLog(10, 1100, 4);
    for (bool cut : {false, true})
    {
        SCOPED_TRACE(cut ? "cut" : "whole");
        const std::vector<std::string> paths = F_files({a, b});
        CPelkorFileSet set = F_set(paths);
        std::uint64_t total = 0;
        // These two calls must come before the files are shortened, because the sizes expected
        // below are the ones from before the cut.
        ASSERT_TRUE(set.F_openFirstFile());
        ASSERT_TRUE(set.F_getTotalSize(total));
        if (cut)
        {
            std::filesystem::resize_file(paths[0], 5 * 43 + 10);
            std::filesystem::resize_file(paths[1], 2 * 43);
        }
        std::uint64_t skipped = 0;
        // Reads to the end of the stream and recovers from bad heads on the way. A bad head
        // consumes 2 bytes, so the seek by 1 - 2 = -1 resumes one byte after its start, and a sync
        // in its second byte is not missed. A length of 0 means the end and leaves the loop.
        while (F_read(set, true) || (m_length != 0 && set.F_seek(1 - static_cast<std::int64_t>(m_length)) &&
                                     set.F_resynchronize(skipped)))
        {
        }
        set.P_noteEndOfData();
        const auto& cuts = set.F_getCutInputs();
        if (!cut)
        {
            EXPECT_TRUE(cuts.empty());
            continue;
        }
        ASSERT_EQ(cuts.size(), 2u);
        EXPECT_EQ(cuts[0].path, paths[0]);
        EXPECT_EQ(cuts[0].sizeAtOpening, a.size());
        EXPECT_EQ(cuts[0].read, 5u * 43 + 10);
        EXPECT_EQ(cuts[0].streamOffset, 5u * 43 + 10);
        EXPECT_EQ(cuts[1].path, paths[1]);
        EXPECT_EQ(cuts[1].sizeAtOpening, b.size());
        // Stream offsets count the earlier file with its size at opening: 430 + 86 = 516, not the
        // 225 + 86 that the shortened file would give.
        EXPECT_EQ(cuts[1].streamOffset, a.size() + 2 * 43);
        // A new pass starts with a new list.
        ASSERT_TRUE(set.F_openFirstFile());
        EXPECT_TRUE(set.F_getCutInputs().empty());
    }
}

TEST_F(PelkorFileSet, ResynchronisesAcrossFiles)
{
    const T_bytes frame = PelkorTest::F_imuV10(1, 10);
    // Garbage and a false "$" end the first file; the next frame starts in the second one.
    const T_bytes a = F_join({frame, F_garbage(300), {P::c_syncByte, 40}, F_garbage(30)});
    const T_bytes b = F_join({F_garbage(7), frame, frame});
    CPelkorFileSet set = F_set(F_files({a, b}));
    ASSERT_TRUE(set.F_readFrame(m_frame, m_length));
    EXPECT_FALSE(set.F_readFrame(m_frame, m_length));
    // The length of 2 tells a bad head from the end of the stream, and the position is now 45.
    // Stepping back one byte starts the search at 44, right after the first byte of that head.
    EXPECT_EQ(m_length, 2u);
    ASSERT_TRUE(set.F_seek(-1));
    std::uint64_t skipped = 0;
    ASSERT_TRUE(set.F_resynchronize(skipped));
    // The first file has 43 + 300 + 2 + 30 = 375 bytes and the next frame starts 7 bytes into the
    // second, at 382. From 44 that makes 338 skipped bytes. The false "$" has only 32 bytes left
    // in its file but claims 40, so rejecting it takes bytes from the second file.
    EXPECT_EQ(skipped, a.size() - 43 - 1 + 7);
    EXPECT_EQ(set.F_getPosition(), a.size() + 7);
    ASSERT_TRUE(set.F_readFrame(m_frame, m_length));
    EXPECT_EQ(std::memcmp(m_frame, frame.data(), 43), 0);

    // With only the last frame left there is nothing to resynchronise on.
    EXPECT_FALSE(set.F_resynchronize(skipped));
    // The failed search puts the position back to where it began, at the start of the last frame.
    EXPECT_EQ(set.F_getPosition(), a.size() + 7 + 43);
}

TEST_F(PelkorFileSet, DetectsTheGenerationAheadAndKeepsThePosition)
{
    const T_bytes depthV11 = PelkorTest::F_buildFrame(3, 0x11, T_bytes(16, 0x91), E_trailer::signedSum);
    const T_bytes logBtV13 = PelkorTest::F_buildFrame(1, 0x13, T_bytes(46, 0x22), E_trailer::unsignedSum);
    // A LogBT 0x13 with a broken sum proves nothing; the valid one behind it does.
    const T_bytes brokenLogBtV10 = PelkorTest::F_buildFrame(1, 0x10, T_bytes(28, 0x22), E_trailer::broken);
    CPelkorFileSet set =
        F_set(F_files({F_join({depthV11, F_garbage(20), brokenLogBtV10, depthV11}), logBtV13}));
    P::E_insGeneration generation = P::insGenerationUnknown;
    ASSERT_TRUE(set.F_detectGeneration(generation));
    // The depth frames decide nothing, as the second set below shows, and the broken frame is
    // ignored. The answer therefore comes from the second file, past the garbage, and the position
    // is still restored to 0.
    EXPECT_EQ(generation, P::insGenerationIII);
    EXPECT_EQ(set.F_getPosition(), 0u);

    // The other prefix keeps these files from replacing those of the first set.
    CPelkorFileSet none = F_set(F_files({F_join({depthV11, depthV11})}, "none"));
    EXPECT_FALSE(none.F_detectGeneration(generation));
    EXPECT_EQ(none.F_getPosition(), 0u);
}

TEST_F(PelkorFileSet, MissingFileOnTheWayIsAnError)
{
    std::vector<std::string> paths = F_files({PelkorTest::F_imuV10(1, 10)});
    paths.push_back((m_dir.F_folder() / "gone.bin").string());
    CPelkorFileSet set = F_set(paths);
    std::uint64_t total = 0;
    EXPECT_FALSE(set.F_getTotalSize(total));
    std::uint8_t bytes[100];
    // The first file can supply 43 of the 100 bytes. The missing second file then raises an
    // exception instead of a short count, which would look like the normal end of the stream.
    EXPECT_THROW(set.F_read(bytes, sizeof bytes), Platform::CFileException);
}

TEST_F(PelkorFileSet, AlphabeticalSortByCharacterCode)
{
    // None of these files exists, since this sort needs the paths alone. Whole paths are compared
    // by character code: "B" (0x42) comes before "a" (0x61), and "log10" before "log9" because "1"
    // is less than "9".
    CPelkorFileSet set = F_set({"b/log2", "B/log1", "a/log10", "a/log9"});
    EXPECT_TRUE(set.F_sortAlphabetically());
    EXPECT_EQ(set.F_getPaths(), (std::vector<std::string>{"B/log1", "a/log10", "a/log9", "b/log2"}));
}

// Three logs given in reverse order: each key puts them in recording order.
TEST_F(PelkorFileSet, SmartSortPutsLogsInDateOrder)
{
    using PelkorTest::F_imuLog;
    struct _S_case
    {
        const char* name;
        std::vector<T_bytes> logs; // in recording order
    };
    // Each log spans 5 seconds and the starts lie 100 seconds apart, so the spans do not touch.
    const auto usbl = [](std::uint32_t seconds)
    {
        return F_join(
            {PelkorTest::F_usblDetection(seconds, 0), PelkorTest::F_usblBeaconPosition(seconds + 5, 0)});
    };
    const auto haldor = [](std::uint32_t seconds) {
        return F_join({PelkorTest::F_haldorUtc(seconds, 0), PelkorTest::F_haldorDepth(seconds + 5, 0)});
    };
    // In the chaining case the first log has 40 frames from counter 5950, so the next counter is
    // 5990; 40 more give 6030, which wraps at 6000 to 30. The time tag moves 100 units a frame:
    // 863996000 + 4000 reaches 864000000, a full day, and wraps to 0, then goes on to 4000.
    const _S_case cases[] = {
        {"USBL dates", {usbl(1700000000), usbl(1700000100), usbl(1700000200)}},
        {"Haldor dates",
         {F_join({haldor(1700000000), F_imuLog(0, 10, 5)}), haldor(1700000100), haldor(1700000200)}},
        // IMU dates: the clocks restart in each file, the UTC dates do not.
        {"IMU dates",
         {F_imuLog(0, 5000, 30, 100.0, 2024, 3, 1, 10000), F_imuLog(0, 5000, 30, 100.0, 2024, 3, 1, 50000),
          F_imuLog(0, 5000, 30, 100.0, 2024, 3, 2, 10000)}},
        // The first file has USBL data and the others not: the next common key orders them.
        {"USBL in one file only",
         {F_join({usbl(1), F_imuLog(0, 5000, 30, 100.0, 2024, 3, 1, 10000)}),
          F_imuLog(0, 5000, 30, 100.0, 2024, 3, 1, 50000), F_imuLog(0, 5000, 30, 100.0, 2024, 3, 2, 10000)}},
        // IMU clock only: counters and time tags continue across the files, through both wraps.
        {"IMU clock chaining",
         {F_imuLog(5950, 863996000, 40), F_imuLog(5990, 0, 40), F_imuLog(30, 4000, 40)}},
    };
    for (const _S_case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        const std::vector<std::string> ordered =
            F_files(testCase.logs, std::string("c") + std::to_string(&testCase - cases));
        // The input is fully reversed, so a sort that reports success without moving anything
        // fails the path check.
        CPelkorFileSet set = F_set({ordered[2], ordered[1], ordered[0]});
        EXPECT_TRUE(set.F_sortSmart());
        EXPECT_EQ(set.F_getPaths(), ordered);
        EXPECT_TRUE(m_notifier.m_messages.empty());
    }
}

// Logs longer than a counter cycle (6000 frames) chain from any order: a log continues only the
// one recorded just before it.
TEST_F(PelkorFileSet, ImuClockChainingOfLongLogs)
{
    using PelkorTest::F_imuLog;
    // 6100 frames at 100 Hz: the counter moves on by 100, the time tag by 610000 units.
    const std::vector<std::string> ordered =
        F_files({F_imuLog(100, 50000, 6100), F_imuLog(200, 660000, 6100), F_imuLog(300, 1270000, 6100)});
    // The counter alone could also place the third log right after the first: from 199 to 300 is
    // 101 frames, or 10100 units. The time tag rules that out, as it moves from 659900 to 1270000,
    // which is 610100 units.
    CPelkorFileSet set = F_set({ordered[2], ordered[0], ordered[1]});
    EXPECT_TRUE(set.F_sortSmart());
    EXPECT_EQ(set.F_getPaths(), ordered);
}

TEST_F(PelkorFileSet, SmartSortRefusesWhatCannotBeOrdered)
{
    using PelkorTest::F_imuLog;
    const auto usbl = [](std::uint32_t first, std::uint32_t last) {
        return F_join({PelkorTest::F_usblDetection(first, 0), PelkorTest::F_usblBeaconPosition(last, 0)});
    };
    struct _S_case
    {
        const char* name;
        std::vector<T_bytes> logs;
    };
    // Spans have to be strictly apart: 1000-2000 and 2000-3000 share an end and are refused, as is
    // 2000-3000 inside 1000-5000. For the clocks that do not continue, the first log ends at
    // counter 39 and tag 4000; 61 frames on, 6100 units are due but 896000 have passed. In the
    // last case counter and tag do continue, 39 to 40 and 4000 to 4100, so only the rate differs.
    const _S_case cases[] = {
        // Overlapping USBL dates fail although the IMU dates would order the files.
        {"overlapping USBL dates",
         {F_join({usbl(1000, 2000), F_imuLog(0, 5000, 30, 100.0, 2024, 3, 1, 10000)}),
          F_join({usbl(1500, 2500), F_imuLog(0, 5000, 30, 100.0, 2024, 3, 2, 10000)})}},
        {"equal dates", {usbl(1000, 2000), usbl(2000, 3000)}},
        {"one file contains the other", {usbl(1000, 5000), usbl(2000, 3000), usbl(6000, 7000)}},
        {"no common key", {usbl(1000, 2000), F_imuLog(0, 10, 1)}},
        {"IMU clocks that do not continue", {F_imuLog(0, 100, 40), F_imuLog(100, 900000, 40)}},
        {"different IMU rates", {F_imuLog(0, 100, 40, 100.0), F_imuLog(40, 4100, 40, 200.0)}},
    };
    for (const _S_case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        const std::vector<std::string> paths =
            F_files(testCase.logs, std::string("r") + std::to_string(&testCase - cases));
        CPelkorFileSet set = F_set(paths);
        EXPECT_FALSE(set.F_sortSmart());
        // A refused sort leaves the list in the order given. It also sends no message, unlike a
        // scan that fails, so callers have to look at the return value.
        EXPECT_EQ(set.F_getPaths(), paths);
        EXPECT_TRUE(m_notifier.m_messages.empty());
    }
}

TEST_F(PelkorFileSet, ScanFailuresAreReported)
{
    // The second part continues the counter and time tag exactly, 5 and 100 + 5 * 100 = 600, so
    // the change of IMU kind is the only thing that can make the scan fail.
    const T_bytes changing = F_join({PelkorTest::F_imuLog(0, 100, 5), PelkorTest::F_imu2V10(5, 600)});
    const std::vector<std::string> paths = F_files({PelkorTest::F_imuLog(0, 100, 5), changing});
    CPelkorFileSet set = F_set(paths);
    EXPECT_FALSE(set.F_sortSmart());
    ASSERT_EQ(m_notifier.m_messages.size(), 2u);
    EXPECT_EQ(m_notifier.m_messages[1],
              std::make_pair(2, "failed to collect absolute time synchronization in the input file " +
                                    paths[1] + "."));

    // A generation-dependent frame with no telegram that tells the generation.
    m_notifier.m_messages.clear();
    const T_bytes depthV11 = PelkorTest::F_buildFrame(3, 0x11, T_bytes(16, 0x91), E_trailer::signedSum);
    const std::vector<std::string> undecidable = F_files({F_join({depthV11, depthV11, depthV11})}, "gen");
    CPelkorFileSet generationless = F_set(undecidable);
    EXPECT_FALSE(generationless.F_sortSmart());
    ASSERT_EQ(m_notifier.m_messages.size(), 2u);
    EXPECT_EQ(m_notifier.m_messages[0],
              std::make_pair(2, std::string("failed to detect the INS generation.")));

    m_notifier.m_messages.clear();
    CPelkorFileSet missing = F_set({(m_dir.F_folder() / "none.bin").string()});
    EXPECT_FALSE(missing.F_sortSmart());
    EXPECT_EQ(m_notifier.m_messages.size(), 1u);
}

TEST_F(PelkorFileSet, ScanReadsTheHeadAndTheTailOnly)
{
    // An IMU kind change in the middle of a large file is never read; in a small file it is.
    const T_bytes head = PelkorTest::F_imuLog(0, 100, 100); // 4300 bytes
    const T_bytes middle = PelkorTest::F_imu2V10(100, 10100);
    const T_bytes tail = PelkorTest::F_imuLog(101, 10200, 100);
    // With scan sizes of 4096 the head window ends inside the 4300 bytes of the first log, and the
    // tail window starts 204 bytes into the last one. The garbage and the odd telegram between
    // them lie outside both.
    const std::string large =
        m_dir.F_write("large.bin", F_join({head, F_garbage(5000), middle, F_garbage(5000), tail}));
    // The set can be empty because F_collectChronoInfo takes the path of the file to scan.
    CPelkorFileSet set = F_set({});
    T_info info;
    ASSERT_TRUE(set.F_collectChronoInfo(large, info));
    EXPECT_TRUE(info.hasImuSpan);
    EXPECT_EQ(info.firstImuCounter, 0);
    // The tail log runs from counter 101 over 100 frames, so 200 shows that the tail was read.
    EXPECT_EQ(info.lastImuCounter, 200);
    EXPECT_DOUBLE_EQ(info.imuFrequency, 100.0);

    // Smaller than begin + end scan sizes: read whole.
    const std::string small = m_dir.F_write("small.bin", F_join({PelkorTest::F_imuLog(0, 100, 90), middle,
                                                                 PelkorTest::F_imuLog(101, 10200, 90)}));
    // Two logs of 90 * 43 = 3870 bytes and one telegram stay below 4096 + 4096 = 8192, so the
    // change of kind in the middle is seen and the scan fails.
    EXPECT_FALSE(set.F_collectChronoInfo(small, info));
}

TEST_F(PelkorFileSet, GenerationFoundDuringTheScanValidatesTheWaitingFrame)
{
    // UTC 0x10 is checked by generation; the IMU 0x00 behind it says generation III.
    auto imu = PelkorTest::F_record<P::_S_insImuV00>(12, 0x00);
    // This UTC frame comes before the first IMU frame, so the generation is still unknown when the
    // scan meets it.
    T_bytes log = PelkorTest::F_utcV10(3600.0f, E_trailer::signedSum);
    for (std::uint16_t i = 0; i < 3; ++i)
    {
        imu.counter = i;
        imu.date = 1.0f + 0.01f * i;
        P_append(log, PelkorTest::F_buildFrame(imu, E_trailer::signedSum));
        P_append(log, PelkorTest::F_utcV10(3600.0f + i, E_trailer::signedSum));
    }
    CPelkorFileSet set = F_set({});
    T_info info;
    ASSERT_TRUE(set.F_collectChronoInfo(m_dir.F_write("g3.bin", log), info));
    EXPECT_TRUE(info.hasImuSpan);
    EXPECT_TRUE(info.imuDatesUsable);
    Tools_DateTime::CDateTime last;
    // The last UTC telegram holds 3600 + 2 seconds. A time of day without a date is expected on
    // 2000-01-01.
    last.P_setDateAndSeconds(2000, 1, 1, 3602.0);
    EXPECT_EQ(info.lastImuDate, last);
}

TEST_F(PelkorFileSet, TimesOfDayThatPassMidnightMoveToTheNextDay)
{
    T_bytes log = PelkorTest::F_imuLog(0, 100, 5);
    // Time tags have 10000 units a second: 863990000 is 23:59:59 and the 5000 that follows is 0.5
    // seconds after midnight. Going backwards is read as a new day, hence 2000-01-02.
    P_append(log, PelkorTest::F_utcV13(863990000));
    P_append(log, PelkorTest::F_imuLog(5, 600, 5));
    P_append(log, PelkorTest::F_utcV13(5000));
    CPelkorFileSet set = F_set({});
    T_info info;
    ASSERT_TRUE(set.F_collectChronoInfo(m_dir.F_write("midnight.bin", log), info));
    ASSERT_TRUE(info.imuDatesUsable);
    Tools_DateTime::CDateTime expected;
    expected.P_setDateAndSeconds(2000, 1, 2, 0.5);
    EXPECT_EQ(info.lastImuDate, expected);

    // Absolute dates out of order are not usable.
    log = PelkorTest::F_imuLog(0, 100, 5);
    P_append(log, PelkorTest::F_utcV13(5000, 2024, 1, 2));
    P_append(log, PelkorTest::F_utcV13(5000, 2024, 1, 1));
    ASSERT_TRUE(set.F_collectChronoInfo(m_dir.F_write("backwards.bin", log), info));
    // With real dates a step back is not taken for midnight. The scan itself still succeeds and
    // only the dates are marked unusable, which leaves the IMU span for sorting by clock.
    EXPECT_FALSE(info.imuDatesUsable);
}

TEST_F(PelkorFileSet, ImuContinuation)
{
    const auto record = [](std::uint16_t firstCounter, std::uint32_t firstTag, std::uint16_t lastCounter,
                           std::uint32_t lastTag, double frequency = 100.0)
    {
        T_info info;
        info.hasImuSpan = true;
        info.imuFrequency = frequency;
        info.firstImuCounter = firstCounter;
        info.firstImuTimeTag = firstTag;
        info.lastImuCounter = lastCounter;
        info.lastImuTimeTag = lastTag;
        return info;
    };
    struct _S_case
    {
        const char* name;
        T_info earlier;
        T_info later;
        bool continues;
    };
    // The check sets the time tag step between the end of the earlier log and the start of the
    // later one against the step the counters call for, at 100 units a frame for 100 Hz. Both
    // limits are inclusive: for one frame 10005 - 9900 = 105 passes and 106 fails; for 20 frames
    // 10900 - 9000 = 1900 passes and 1899 fails. Steps wrap: 863999950 to 50 is 100 units. A step
    // of zero means a full cycle, 6000 frames for the counter and a day for the tag.
    const _S_case cases[] = {
        {"next frame", record(0, 0, 99, 9900), record(100, 10000, 200, 20000), true},
        {"105 percent", record(0, 0, 99, 9900), record(100, 10005, 200, 20000), true},
        {"above 105 percent", record(0, 0, 99, 9900), record(100, 10006, 200, 20000), false},
        {"95 percent", record(0, 0, 90, 9000), record(110, 10900, 200, 20000), true}, // 20 frames in 1900
        {"below 95 percent", record(0, 0, 90, 9000), record(110, 10899, 200, 20000), false},
        {"equal counters are 6000 frames", record(0, 0, 50, 5000), record(50, 5000 + 600000, 60, 0), true},
        {"counter wrap", record(0, 0, 5999, 1000), record(0, 1100, 60, 0), true},
        {"time tag wrap", record(0, 0, 10, 863999950), record(11, 50, 60, 0), true},
        {"equal time tags are a day", record(0, 0, 10, 5000), record(11, 5000, 60, 0), false},
        {"different rates", record(0, 0, 99, 9900, 100.0), record(100, 10000, 200, 20000, 200.0), false},
        {"unknown rate", record(0, 0, 99, 9900, 0.0), record(100, 10000, 200, 20000, 0.0), false},
    };
    CPelkorFileSet set = F_set({});
    for (const _S_case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(set.F_isImuContinuation(testCase.earlier, testCase.later), testCase.continues);
    }
    T_info noSpan = record(100, 10000, 200, 20000);
    noSpan.hasImuSpan = false;
    // The numbers are those of the "next frame" case, which continues, so only the missing span
    // can turn the answer to false.
    EXPECT_FALSE(set.F_isImuContinuation(record(0, 0, 99, 9900), noSpan));
}

} // namespace
