// The writers of outputs on a disk that answers writes as done and does not keep them: the file is
// cut behind the writer's back, as such a disk leaves it, and each writer says so (EIO) before its
// output may count as whole.
#include "platform/file.h"
#include "platform/tests/support/temporary_folder.h"
#include "platform/text_output_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{

class LostWrites : public ::testing::Test
{
  protected:
    std::string F_path() const { return m_folder.F_path("out.bin"); }
    // What the failing disk kept of the file: its first bytes.
    void P_loseAllBut(std::uintmax_t kept) const { ASSERT_EQ(::truncate(F_path().c_str(), off_t(kept)), 0); }

    Test_Support::CTemporaryFolder m_folder{"lost-writes-test"};
};

TEST_F(LostWrites, AFileThatLostBytesItWroteFailsItsSyncItsReadAndItsClose)
{
    const std::vector<char> bytes(8192, 'x');
    Platform::CFile file;
    ASSERT_TRUE(file.Open(F_path(), Platform::CFile::modeReadWrite | Platform::CFile::modeCreate));
    ASSERT_EQ(file.F_writeAt(0, bytes.data(), bytes.size()), 8192);
    EXPECT_TRUE(file.F_sync());
    P_loseAllBut(4096);

    errno = 0;
    EXPECT_FALSE(file.F_sync());
    EXPECT_EQ(errno, EIO);
    char some[100];
    EXPECT_EQ(file.F_readAt(0, some, sizeof some), 100);
    errno = 0;
    EXPECT_EQ(file.F_readAt(6000, some, sizeof some), -1);
    EXPECT_EQ(errno, EIO);
    errno = 0;
    EXPECT_FALSE(file.F_close());
    EXPECT_EQ(errno, EIO);
    EXPECT_FALSE(file.F_isOpen());
}

TEST_F(LostWrites, AFileItsWriterShortenedItselfIsWhole)
{
    const std::vector<char> bytes(8192, 'x');
    Platform::CFile file;
    ASSERT_TRUE(file.Open(F_path(), Platform::CFile::modeReadWrite | Platform::CFile::modeCreate));
    ASSERT_EQ(file.F_writeAt(0, bytes.data(), bytes.size()), 8192);
    file.SetLength(100);
    EXPECT_TRUE(file.F_sync());
    EXPECT_TRUE(file.F_close());

    // Reading a file another program shortens is no failure of this one's writes.
    ASSERT_TRUE(file.Open(F_path(), Platform::CFile::modeRead));
    P_loseAllBut(10);
    char some[100];
    EXPECT_EQ(file.F_readAt(0, some, sizeof some), 10);
    EXPECT_TRUE(file.F_close());
}

TEST_F(LostWrites, ATextOutputThatLostBytesFailsItsClose)
{
    Platform::CTextOutputFile text;
    ASSERT_TRUE(text.F_open(F_path()));
    // A whole number of the buffer's blocks: all of it goes to the file at once, none waits for
    // the close.
    EXPECT_TRUE(text.F_write(std::string(1 << 20, 'y')));
    P_loseAllBut(4096);
    EXPECT_FALSE(text.F_close());
    EXPECT_EQ(text.F_getError(), EIO);
    EXPECT_EQ(text.F_getErrorText(), "Input/output error");
}

} // namespace
