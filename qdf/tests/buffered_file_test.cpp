#include "qdf/buffer_file.h"
#include "qdf/buffered_file.h"
#include "qdf/tests/qdf_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <random>

using Storage_Qdf::CBufferedFile;
using namespace QdfTest;

namespace
{

std::vector<std::uint8_t> F_pattern(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(size);
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t>(random());
    return bytes;
}

std::uint64_t F_systemSize(const std::string& path)
{
    return std::filesystem::file_size(path);
}

} // namespace

TEST(BufferedFile, ReadSeekAndModeEdges)
{
    CTempDir dir;
    const std::string path = dir.F_path("edges.bin");
    const auto bytes = F_pattern(100, 1);

    CBufferedFile file;
    file.P_setWriteBufferSize(4096);
    EXPECT_FALSE(file.F_open(path, 3));
    EXPECT_FALSE(file.F_isOpen());
    EXPECT_FALSE(file.F_open(path, CBufferedFile::modeRead)); // must exist

    ASSERT_TRUE(file.F_open(path, CBufferedFile::modeCreate));
    ASSERT_TRUE(file.F_write(bytes.data(), bytes.size()));
    EXPECT_EQ(F_systemSize(path), 0u); // still in the write window
    ASSERT_TRUE(file.F_seek(0));
    std::vector<std::uint8_t> back(100);
    ASSERT_TRUE(file.F_read(back.data(), back.size()));
    EXPECT_EQ(back, bytes);

    ASSERT_TRUE(file.F_seek(90));
    EXPECT_FALSE(file.F_read(back.data(), 20));
    EXPECT_EQ(file.F_getPosition(), 90u);
    ASSERT_TRUE(file.F_seek(100));
    EXPECT_FALSE(file.F_read(back.data(), 1));
    EXPECT_FALSE(file.F_seek(101));
    EXPECT_TRUE(file.F_read(back.data(), 0));
    ASSERT_TRUE(file.F_close());
    EXPECT_EQ(F_readAll(path), bytes);

    ASSERT_TRUE(file.F_open(path, CBufferedFile::modeRead));
    EXPECT_FALSE(file.F_write(bytes.data(), 1));
    std::uint64_t size = 0;
    ASSERT_TRUE(file.F_getSize(size));
    EXPECT_EQ(size, 100u);
}

// Reads in mode 0 through the two read windows must return the file's bytes whatever the order:
// forward and backward scans in small blocks, reads across window edges and reads larger than a
// block.
TEST(BufferedFile, ReadWindowsServeEveryAccessPattern)
{
    CTempDir dir;
    const std::string path = dir.F_path("windows.bin");
    const auto bytes = F_pattern(300000, 2);
    P_writeAll(path, bytes);

    CBufferedFile file;
    file.P_setReadBlockSize(1024);
    ASSERT_TRUE(file.F_open(path, CBufferedFile::modeRead));
    std::vector<std::uint8_t> buffer(5000);
    auto check = [&](std::uint64_t position, std::uint64_t count)
    {
        ASSERT_TRUE(file.F_seek(position));
        ASSERT_TRUE(file.F_read(buffer.data(), count)) << position << " " << count;
        ASSERT_TRUE(std::equal(buffer.begin(), buffer.begin() + static_cast<long>(count),
                               bytes.begin() + static_cast<long>(position)))
            << position << " " << count;
        ASSERT_EQ(file.F_getPosition(), position + count);
    };
    for (std::uint64_t position = 0; position + 128 <= bytes.size(); position += 128)
        check(position, 128);
    for (std::uint64_t position = bytes.size() - 128; position >= 128; position -= 200)
        check(position, 128);
    std::mt19937 random(3);
    for (int i = 0; i < 2000; ++i)
    {
        const std::uint64_t count = random() % 3000;
        check(random() % (bytes.size() - count), count);
    }
    check(bytes.size() - 1000, 1000); // up to the very end
}

// Writes and reads at random positions in modes 1 and 2 against a model of the file: bytes inside,
// at the end of, before and beyond the write window.
TEST(BufferedFile, WriteWindowMatchesModel)
{
    CTempDir dir;
    const std::string path = dir.F_path("model.bin");
    std::vector<std::uint8_t> model;
    std::mt19937 random(4);
    for (int mode : {CBufferedFile::modeCreate, CBufferedFile::modeUpdate})
    {
        CBufferedFile file;
        file.P_setWriteBufferSize(256);
        ASSERT_TRUE(file.F_open(path, mode));
        for (int i = 0; i < 3000; ++i)
        {
            const std::uint64_t position = model.empty() ? 0 : random() % (model.size() + 1);
            ASSERT_TRUE(file.F_seek(position));
            const std::size_t count = random() % 700;
            if (random() % 3 != 0 || position + count > model.size())
            {
                const auto bytes = F_pattern(count, static_cast<unsigned>(i));
                ASSERT_TRUE(file.F_write(bytes.data(), bytes.size()));
                if (model.size() < position + count)
                    model.resize(position + count);
                std::copy(bytes.begin(), bytes.end(), model.begin() + static_cast<long>(position));
            }
            else
            {
                std::vector<std::uint8_t> back(count);
                ASSERT_TRUE(file.F_read(back.data(), count));
                ASSERT_TRUE(std::equal(back.begin(), back.end(), model.begin() + static_cast<long>(position)))
                    << i;
            }
            std::uint64_t size = 0;
            ASSERT_TRUE(file.F_getSize(size));
            ASSERT_EQ(size, model.size());
        }
        ASSERT_TRUE(file.F_close());
        ASSERT_EQ(F_readAll(path), model);
    }
}

TEST(BufferedFile, FollowGrowthSeesAGrowingFile)
{
    CTempDir dir;
    const std::string path = dir.F_path("growing.bin");
    P_writeAll(path, F_pattern(10, 5));
    CBufferedFile fixed;
    CBufferedFile following;
    following.P_setFollowGrowth(true);
    ASSERT_TRUE(fixed.F_open(path, CBufferedFile::modeRead));
    ASSERT_TRUE(following.F_open(path, CBufferedFile::modeRead));
    P_writeAll(path, F_pattern(30, 5));
    std::uint64_t size = 0;
    ASSERT_TRUE(fixed.F_getSize(size));
    EXPECT_EQ(size, 10u);
    ASSERT_TRUE(following.F_getSize(size));
    EXPECT_EQ(size, 30u);
    std::uint8_t buffer[20];
    EXPECT_TRUE(following.F_seek(10) && following.F_read(buffer, 20));
}

TEST(BufferFile, GathersWritesAndKeepsSeeksConsistent)
{
    CTempDir dir;
    const std::string path = dir.F_path("buffer.bin");
    Storage::CBufferFile file;
    Platform::CFileException error;
    ASSERT_TRUE(file.Open(path, Platform::CFile::modeReadWrite | Platform::CFile::modeCreate, &error));
    EXPECT_FALSE(file.Open(path, Platform::CFile::modeReadWrite, &error));
    EXPECT_EQ(error.F_getCause(), Platform::CFileException::tooManyOpenFiles);
    EXPECT_EQ(error.F_getOsError(), EMFILE);

    const auto bytes = F_pattern(10241, 6);
    file.Write(bytes.data(), 10240);
    EXPECT_EQ(F_systemSize(path), 0u); // the buffer is full but not yet emptied
    file.Write(bytes.data() + 10240, 1);
    EXPECT_EQ(F_systemSize(path), 10240u);
    EXPECT_EQ(file.F_getBufferedCount(), 1u);

    // A seek with bytes still buffered: they land where they were written, not at the new position.
    EXPECT_EQ(file.Seek(0, Platform::CFile::begin), 0u);
    file.Write("X", 1);
    EXPECT_EQ(file.GetLength(), 10241u);
    file.Seek(0, Platform::CFile::begin);
    char first = 0;
    EXPECT_EQ(file.Read(&first, 1), 1u);
    EXPECT_EQ(first, 'X');
    file.Close();

    auto expected = bytes;
    expected[0] = 'X';
    EXPECT_EQ(F_readAll(path), expected);
}

// Reads, writes, seeks from every origin and length changes in random order against a model of the
// file: every read must see the bytes written before it, wherever the read window and the gathered
// writes lie, and the position and the length must stay those of the model.
TEST(BufferFile, ReadWindowStaysCoherentWithWritesSeeksAndLength)
{
    CTempDir dir;
    const std::string path = dir.F_file("coherent.bin");
    Storage::CBufferFile file(64);
    ASSERT_TRUE(file.Open(path, Platform::CFile::modeReadWrite | Platform::CFile::modeCreate));
    std::vector<std::uint8_t> model;
    std::uint64_t position = 0;
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i)
    {
        const unsigned action = random() % 10;
        // Mostly small transfers, now and then one of the buffer's size or more.
        const std::size_t count = random() % 8 == 0 ? 64 + random() % 100 : random() % 40;
        if (action < 3)
        {
            const auto bytes = F_pattern(count, static_cast<unsigned>(i));
            file.Write(bytes.data(), bytes.size());
            // Writing nothing beyond the end does not extend the file.
            if (count > 0 && model.size() < position + count)
                model.resize(position + count);
            std::copy(bytes.begin(), bytes.end(), model.begin() + static_cast<long>(position));
            position += count;
        }
        else if (action < 7)
        {
            std::vector<std::uint8_t> back(count);
            const std::size_t got = file.Read(back.data(), count);
            const std::size_t expected =
                position >= model.size() ? 0 : std::min(count, model.size() - position);
            ASSERT_EQ(got, expected) << i;
            ASSERT_TRUE(std::equal(back.begin(), back.begin() + static_cast<long>(got),
                                   model.begin() + static_cast<long>(position)))
                << i;
            position += got;
        }
        else if (action < 9)
        {
            const auto size = static_cast<std::int64_t>(model.size());
            const auto target = static_cast<std::int64_t>(random() % (model.size() + 1));
            const unsigned origin = random() % 3;
            if (origin == 0)
                position = file.Seek(target, Platform::CFile::begin);
            else if (origin == 1)
                position = file.Seek(target - static_cast<std::int64_t>(position), Platform::CFile::current);
            else
                position = file.Seek(target - size, Platform::CFile::end);
            ASSERT_EQ(position, static_cast<std::uint64_t>(target)) << i;
        }
        else
        {
            const std::size_t length = random() % (model.size() + 1);
            file.SetLength(length);
            model.resize(length);
        }
        ASSERT_EQ(file.GetPosition(), position) << i;
        if (i % 16 == 0)
        {
            ASSERT_EQ(file.GetLength(), model.size()) << i;
        }
    }
    file.Close();
    EXPECT_EQ(F_readAll(path), model);
}

// A file read from its end in small records, as the backward store is: each read that leaves the
// window fills it with the bytes before the read, so the records before it come from memory.
TEST(BufferFile, BackwardReadsFillTheWindowBeforeThem)
{
    CTempDir dir;
    const std::string path = dir.F_file("backward.bin");
    const auto bytes = F_pattern(1000, 8);
    P_writeAll(path, bytes);
    Storage::CBufferFile file(256);
    ASSERT_TRUE(file.Open(path, Platform::CFile::modeRead));
    file.Seek(0, Platform::CFile::end);
    std::uint8_t record[24];
    for (std::uint64_t end = bytes.size(); end >= sizeof record; end -= sizeof record)
    {
        file.Seek(-static_cast<std::int64_t>(sizeof record), Platform::CFile::current);
        ASSERT_EQ(file.Read(record, sizeof record), sizeof record);
        ASSERT_TRUE(std::equal(record, record + sizeof record, bytes.begin() + static_cast<long>(end) - 24));
        file.Seek(-static_cast<std::int64_t>(sizeof record), Platform::CFile::current);
        // The window holds the record; past the first one (read forwards at the end of the file),
        // a whole buffer of the bytes before it.
        ASSERT_LE(file.F_getReadWindowStart(), end - sizeof record);
        ASSERT_GE(file.F_getReadWindowStart() + file.F_getReadWindowCount(), end);
        if (end < bytes.size())
        {
            ASSERT_EQ(file.F_getReadWindowCount(), 256u);
        }
    }
    EXPECT_EQ(file.GetPosition(), bytes.size() % sizeof record);
}
