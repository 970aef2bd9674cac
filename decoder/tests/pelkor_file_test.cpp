/*
 * Tests the reading of single log files, frame by frame and by searching, and ends with the
 * helpers for buffered file access. The file fixture writes bytes to a temporary log, opens it and
 * reads it through both the copying and the in-place call, which have to agree on result, length
 * and position. A failed read reports length 2 for a bad head, which is consumed, and 0 at the end
 * of the data, where the position stays put. The last test stands alone and follows one file
 * through writing, closing and reading.
 */
#include "decoder/buffered_file_access.h"
#include "decoder/pelkor_file.h"
#include "pelkor_frame_builder.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

namespace P = Communication_Protocol_Pelkor;
using PelkorTest::CTempDirectory;
using PelkorTest::E_trailer;
using PelkorTest::P_append;
using PelkorTest::T_bytes;
using Storage_Pelkor::CPelkorFile;

// An Imu 0x10 frame (43 bytes) whose payload bytes all hold fill; fill must not be "$".
T_bytes F_imuFrame(std::uint8_t fill = 0x11)
{
    // A payload of 37 bytes gives 43 in all, the frame size the offsets in these tests count with.
    return PelkorTest::F_buildFrame(12, 0x10, T_bytes(37, fill), E_trailer::unsignedSum);
}

T_bytes F_garbage(std::size_t count)
{
    T_bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(0x30 + i % 7); // never "$"
    return bytes;
}

struct PelkorFile : ::testing::Test
{
    CTempDirectory m_dir;
    CPelkorFile m_file;
    std::uint8_t m_frame[P::c_frameBufferSize] = {};
    // The 99 is none of the lengths expected below (0, 2 and 43), so a read that leaves the length
    // unset is noticed.
    std::size_t m_length = 99;

    // A failed assertion here ends only this helper, and the calling test goes on. Each call
    // writes the same log.bin, so tests that open several logs close the file in between.
    void P_open(const T_bytes& bytes)
    {
        ASSERT_TRUE(m_file.Open(m_dir.F_write("log.bin", bytes), CPelkorFile::modeRead));
    }

    // A frame read by copy or in place; the bytes end in m_frame either way.
    bool F_read(bool inPlace)
    {
        if (!inPlace)
            return m_file.F_readFrame(m_frame, m_length);
        const std::uint8_t* frame = nullptr;
        const bool read = m_file.F_readFrameInPlace(frame, m_length);
        // Without a pointer there is nothing to copy from, whatever the length says.
        if (frame == nullptr)
            return false;
        if (read || m_length == 2)
            std::memcpy(m_frame, frame, m_length);
        return read;
    }
};

TEST_F(PelkorFile, ReadsFramesToTheEndAcrossTheReadAhead)
{
    T_bytes bytes;
    // The division drops at most 42 bytes for each of the three buffers, 126 in all, and the 5
    // extra frames add 215. The data therefore reaches past the third buffer whatever the
    // read-ahead size is.
    const std::size_t count = CPelkorFile::c_readAheadSize / 43 * 3 + 5; // frames straddle every refill
    for (std::size_t i = 0; i < count; ++i)
        P_append(bytes, F_imuFrame(static_cast<std::uint8_t>(0x40 + i % 50)));
    P_open(bytes);
    for (bool inPlace : {false, true})
    {
        SCOPED_TRACE(inPlace ? "in place" : "copied");
        m_file.Seek(0, CPelkorFile::begin);
        for (std::size_t i = 0; i < count; ++i)
        {
            ASSERT_TRUE(F_read(inPlace)) << i;
            ASSERT_EQ(m_length, 43u);
            ASSERT_EQ(std::memcmp(m_frame, bytes.data() + i * 43, 43), 0) << i;
            ASSERT_EQ(m_file.GetPosition(), (i + 1) * 43);
        }
        EXPECT_FALSE(F_read(inPlace));
        EXPECT_EQ(m_length, 0u);
        EXPECT_EQ(m_file.GetPosition(), bytes.size());
    }
}

// In place, a frame cut by the end of the read-ahead is read whole from the buffer once refilled,
// and the bytes stay valid until the next operation.
TEST_F(PelkorFile, InPlaceFramesPointIntoTheReadAhead)
{
    // The first frame starts 20 bytes before the end of the read-ahead, so 23 of its 43 bytes come
    // only with the next refill.
    T_bytes bytes = F_garbage(CPelkorFile::c_readAheadSize - 20);
    const T_bytes frame = F_imuFrame();
    P_append(bytes, frame);
    P_append(bytes, frame);
    P_open(bytes);
    EXPECT_FALSE(F_read(true)); // the garbage fills the buffer from the start; the first frame is cut
    EXPECT_EQ(m_length, 2u);
    m_file.Seek(static_cast<std::int64_t>(CPelkorFile::c_readAheadSize) - 20, CPelkorFile::begin);
    for (int i = 0; i < 2; ++i)
    {
        const std::uint8_t* inPlace = nullptr;
        ASSERT_TRUE(m_file.F_readFrameInPlace(inPlace, m_length)) << i;
        ASSERT_EQ(m_length, 43u);
        EXPECT_EQ(std::memcmp(inPlace, frame.data(), 43), 0) << i;
    }
    EXPECT_EQ(m_file.GetPosition(), bytes.size());
}

TEST_F(PelkorFile, TruncatedLastFrameLeavesThePositionAtItsStart)
{
    T_bytes bytes = F_imuFrame();
    const T_bytes second = F_imuFrame();
    bytes.insert(bytes.end(), second.begin(), second.begin() + 30);
    P_open(bytes);
    for (bool inPlace : {false, true})
    {
        SCOPED_TRACE(inPlace ? "in place" : "copied");
        m_file.Seek(0, CPelkorFile::begin);
        ASSERT_TRUE(F_read(inPlace));
        EXPECT_FALSE(F_read(inPlace));
        EXPECT_EQ(m_length, 0u);
        // The 30 bytes of the second frame are not consumed: the position stays at 43 and not at
        // the file end of 73.
        EXPECT_EQ(m_file.GetPosition(), 43u);
        // A single byte left gives the same answer.
        m_file.Seek(static_cast<std::int64_t>(bytes.size()) - 1, CPelkorFile::begin);
        EXPECT_FALSE(F_read(inPlace));
        EXPECT_EQ(m_length, 0u);
        EXPECT_EQ(m_file.GetPosition(), bytes.size() - 1);
    }
}

TEST_F(PelkorFile, BadHeadsConsumeTwoBytes)
{
    for (bool inPlace : {false, true})
    {
        // One head has the sync byte but too short a length, the other a fitting length but the
        // wrong first byte. Either fault alone must be enough to reject it.
        for (const T_bytes& head : {T_bytes{P::c_syncByte, 3}, T_bytes{'#', 43}})
        {
            T_bytes bytes = head;
            P_append(bytes, F_imuFrame());
            P_open(bytes);
            EXPECT_FALSE(F_read(inPlace));
            EXPECT_EQ(m_length, 2u);
            EXPECT_EQ(std::memcmp(m_frame, head.data(), 2), 0);
            EXPECT_EQ(m_file.GetPosition(), 2u);
            m_file.Close();
        }
    }
}

TEST_F(PelkorFile, FindsTheNextFrameAfterGarbage)
{
    T_bytes bytes = F_garbage(1000);
    P_append(bytes, F_imuFrame());
    P_append(bytes, F_imuFrame());
    P_open(bytes);
    std::uint64_t skipped = 0;
    EXPECT_TRUE(m_file.F_findNextFrame(&skipped));
    EXPECT_EQ(skipped, 1000u);
    EXPECT_EQ(m_file.GetPosition(), 1000u);
    EXPECT_TRUE(m_file.F_readFrame(m_frame, m_length));
}

TEST_F(PelkorFile, SearchCases)
{
    struct _S_case
    {
        const char* name;
        T_bytes bytes;
        std::uint64_t start;
        bool found;
        std::uint64_t skipped; // when found
    };
    const auto join = [](std::initializer_list<T_bytes> parts)
    {
        T_bytes bytes;
        for (const T_bytes& part : parts)
            P_append(bytes, part);
        return bytes;
    };
    const T_bytes frame = F_imuFrame();
    // A frame is found only if another one follows it, so the logs that expect a hit end in at
    // least two frames. Skipped bytes count from the start position: starting at 1, the 42
    // remaining bytes of the first frame and 9 of garbage make 51. In the false sync case 10 + 2 +
    // 3 = 15.
    const _S_case cases[] = {
        // "$" 0 "$" and "$" 1 "$" are no candidates.
        {"length byte 0 or 1", join({{P::c_syncByte, 0, P::c_syncByte, 1, P::c_syncByte}, frame, frame}), 0,
         true, 5},
        {"false sync before the frame",
         join({F_garbage(10), {P::c_syncByte, 20}, F_garbage(3), frame, frame}), 0, true, 15},
        {"last frame of the file is never found", join({F_garbage(100), frame}), 0, false, 0},
        {"candidate decided after the refill", join({F_garbage(500), frame, frame}), 0, true, 500},
        {"search starts at the position", join({frame, F_garbage(9), frame, frame}), 1, true, 42 + 9},
        {"frame at the position itself", join({frame, frame}), 0, true, 0},
        // A "$" whose claimed frame runs past the end hides nothing behind it.
        {"long false frame near the end", join({F_garbage(5), {P::c_syncByte, 250}, frame, frame, frame}), 0,
         true, 7},
        {"empty rest", frame, 43, false, 0},
    };
    for (const _S_case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        P_open(testCase.bytes);
        m_file.Seek(static_cast<std::int64_t>(testCase.start), CPelkorFile::begin);
        std::uint64_t skipped = 12345;
        EXPECT_EQ(m_file.F_findNextFrame(&skipped), testCase.found);
        if (testCase.found)
        {
            EXPECT_EQ(skipped, testCase.skipped);
            EXPECT_EQ(m_file.GetPosition(), testCase.start + testCase.skipped);
            EXPECT_TRUE(m_file.F_readFrame(m_frame, m_length));
        }
        else
        {
            // A search without a hit returns to where it started, so the caller can still read
            // what is left.
            EXPECT_EQ(m_file.GetPosition(), testCase.start);
        }
        m_file.Close();
    }
    EXPECT_FALSE(m_file.F_isOpen());
}

TEST_F(PelkorFile, IsReadOnly)
{
    const std::string path = m_dir.F_write("log.bin", F_imuFrame());
    Platform::CFileException error;
    // Asking for write access fails at opening with a cause, even though the file exists and can
    // be read.
    EXPECT_FALSE(m_file.Open(path, CPelkorFile::modeReadWrite, &error));
    EXPECT_EQ(error.F_getCause(), Platform::CFileException::accessDenied);
    EXPECT_FALSE(m_file.Open((m_dir.F_folder() / "none.bin").string(), CPelkorFile::modeRead, &error));
    ASSERT_TRUE(m_file.Open(path, CPelkorFile::modeRead));
    EXPECT_THROW(m_file.Write("x", 1), Platform::CFileException);
    EXPECT_EQ(m_file.GetLength(), 43u);
    std::uint8_t bytes[100];
    EXPECT_EQ(m_file.Read(bytes, sizeof bytes), 43u);
}

TEST(BufferedFileAccess, ReadHeadInReadAndWriteModes)
{
    CTempDirectory dir;
    const std::string path = (dir.F_folder() / "out.qdf").string();
    Storage_Qdf::CBufferedFile file;
    // The buffer is larger than the 30 bytes written, so they can still be pending when the head
    // is read back.
    file.P_setWriteBufferSize(4096);
    ASSERT_TRUE(file.F_open(path, Storage_Qdf::CBufferedFile::modeCreate));
    std::uint8_t bytes[30];
    for (std::uint8_t i = 0; i < sizeof bytes; ++i)
        bytes[i] = static_cast<std::uint8_t>(i + 1);
    ASSERT_TRUE(file.F_write(bytes, sizeof bytes));
    // Pending bytes are read back; only 10 remain after position 20.
    std::uint8_t head[Storage_Qdf::c_packetHeadSize];
    ASSERT_TRUE(file.F_seek(20));
    EXPECT_TRUE(Storage_Qdf::F_readHead(file, head));
    // Each byte holds its offset plus 1, so offset 20 gives 21 and the last byte 30. The rest of
    // the head is filled with zeros, and in write mode the short read still counts as success.
    EXPECT_EQ(head[0], 21);
    EXPECT_EQ(head[9], 30);
    EXPECT_EQ(head[10], 0);
    EXPECT_EQ(file.F_getPosition(), 30u);
    EXPECT_TRUE(Storage_Qdf::F_flush(file));
    ASSERT_TRUE(file.F_close());
    EXPECT_FALSE(Storage_Qdf::F_flush(file));

    ASSERT_TRUE(file.F_open(path, Storage_Qdf::CBufferedFile::modeRead));
    EXPECT_TRUE(Storage_Qdf::F_readHead(file, head));
    EXPECT_EQ(head[19], 20);
    // In read mode a short head is a failure, and the position stays at 20 instead of moving to
    // the end as it did in write mode.
    EXPECT_FALSE(Storage_Qdf::F_readHead(file, head)); // 10 bytes left
    EXPECT_EQ(file.F_getPosition(), 20u);
    EXPECT_FALSE(Storage_Qdf::F_flush(file));
}

} // namespace
