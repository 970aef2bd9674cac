/*
 * Checks CFile on real files in a temporary folder: what a failed open reports, how reads, writes,
 * seeks and length changes work together, and that offsets beyond 32 bits stay whole. Open reports
 * a failure as a false result with the details in the exception object passed to it, while the
 * constructor throws. Read and Write work from the current file position, which Seek moves;
 * F_readAt and F_writeAt take their offset as an argument.
 */
#include "platform/file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

using Platform::CFile;
using Platform::CFileException;

namespace
{

class FileTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "file-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::string F_path(const char* name) const { return (m_dir / name).string(); }

    std::filesystem::path m_dir;
};

} // namespace

TEST_F(FileTest, OpenFailuresReportCauseAndErrno)
{
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(F_path("missing"), CFile::modeRead, &error));
    EXPECT_EQ(error.F_getCause(), CFileException::fileNotFound);
    EXPECT_EQ(error.F_getOsError(), ENOENT);
    EXPECT_EQ(error.F_getFileName(), F_path("missing"));
    EXPECT_FALSE(file.F_isOpen());

    // The error object still holds the first failure, so this open must overwrite its cause.
    EXPECT_FALSE(file.Open(m_dir.string(), CFile::modeRead, &error)); // a folder is not a file
    EXPECT_EQ(error.F_getCause(), CFileException::accessDenied);

    EXPECT_THROW(CFile(F_path("missing"), CFile::modeRead), CFileException);
}

TEST_F(FileTest, ReadWriteSeekAndTruncation)
{
    {
        CFile file(F_path("a"), CFile::modeReadWrite | CFile::modeCreate);
        file.Write("hello world", 11);
        EXPECT_EQ(file.GetPosition(), 11u);
        // Five back from the length of 11 is position 6, which leaves exactly the five bytes of
        // "world" to read.
        EXPECT_EQ(file.Seek(-5, CFile::end), 6u);
        char buffer[16] = {};
        EXPECT_EQ(file.Read(buffer, sizeof buffer), 5u);
        EXPECT_EQ(std::string(buffer), "world");
        EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u); // at the end
        EXPECT_THROW(file.Seek(-1, CFile::begin), CFileException);
        file.Flush();
        file.Close();
        EXPECT_FALSE(file.F_isOpen());
    }
    {
        // modeNoTruncate keeps the content; plain modeCreate empties the file.
        CFile keep(F_path("a"), CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate);
        EXPECT_EQ(keep.GetLength(), 11u);
    }
    CFile emptied(F_path("a"), CFile::modeWrite | CFile::modeCreate);
    EXPECT_EQ(emptied.GetLength(), 0u);

    // The file is still open for writing through emptied, and a second opening for reading must
    // succeed beside it.
    CFile readOnly(F_path("a"), CFile::modeRead);
    EXPECT_THROW(readOnly.Write("x", 1), CFileException);
}

TEST_F(FileTest, PositionsBeyondFourGibibytes)
{
    // The largest 32-bit value is 4294967295; an offset cut to 32 bits would become 705032704 and
    // show in the size check.
    const std::uint64_t far = 5000000000ull;
    CFile file(F_path("big"), CFile::modeReadWrite | CFile::modeCreate);
    ASSERT_EQ(file.F_writeAt(far, "xyz", 3), 3);
    std::uint64_t size = 0;
    ASSERT_TRUE(file.F_getSystemSize(size));
    EXPECT_EQ(size, far + 3);
    char buffer[4] = {};
    // The file ends at far + 3, so from far + 1 only two of the four bytes asked for exist.
    EXPECT_EQ(file.F_readAt(far + 1, buffer, 4), 2); // short only at the end
    EXPECT_EQ(std::string(buffer, 2), "yz");
    EXPECT_EQ(file.Seek(static_cast<std::int64_t>(far), CFile::begin), far);
    EXPECT_EQ(file.Read(buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "xyz");
    file.SetLength(far - 1);
    EXPECT_EQ(file.GetLength(), far - 1);

    struct stat info;
    ASSERT_EQ(::stat(F_path("big").c_str(), &info), 0);
    // st_blocks counts units of 512 bytes, so less than 1 MiB may be allocated for a length of
    // almost 5 GB. This needs a file system that supports holes.
    EXPECT_LT(static_cast<std::uint64_t>(info.st_blocks) * 512, 1u << 20); // stays sparse
}
