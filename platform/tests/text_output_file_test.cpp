/*
 * Checks the text output file on a real file, on a full device and on a path that cannot be
 * opened. Together the cases fix the contract: bytes arrive unchanged, and the first error stays
 * readable while later calls keep failing.
 */
#include "platform/text_output_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

namespace fs = std::filesystem;

TEST(TextOutputFile, WritesTheTextAndEmptiesAnEarlierFile)
{
    std::string pattern = (fs::temp_directory_path() / "text-output-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string path = (fs::path(pattern) / "out.txt").string();
    // The earlier text is longer than the new one, so a file that was not emptied would show a
    // leftover tail.
    std::ofstream(path) << "an earlier, longer text";

    Platform::CTextOutputFile file;
    ASSERT_TRUE(file.F_open(path));
    EXPECT_TRUE(file.F_write("one\r\n"));
    EXPECT_TRUE(file.F_write(""));
    EXPECT_TRUE(file.F_write("two"));
    EXPECT_TRUE(file.F_close());
    EXPECT_EQ(file.F_getError(), 0);
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "one\r\ntwo");
    fs::remove_all(pattern);
}

TEST(TextOutputFile, KeepsTheReasonOfItsFirstFailure)
{
    // /dev/full takes no byte, as a full disk: the buffered text fails at the latest at the close.
    Platform::CTextOutputFile full;
    ASSERT_TRUE(full.F_open("/dev/full"));
    const std::string line(1000, 'x');
    bool written = true;
    for (int i = 0; i < 100 && written; ++i)
        written = full.F_write(line);
    // After a failed write the short circuit skips this close; had all 100 writes (100,000 bytes)
    // passed, the close itself would have to fail.
    EXPECT_FALSE(written && full.F_close());
    EXPECT_EQ(full.F_getError(), ENOSPC);
    EXPECT_EQ(full.F_getErrorText(), "No space left on device");
    // Nothing more is written after a failure.
    EXPECT_FALSE(full.F_write("more"));
    // Closing does not clear the failure.
    EXPECT_FALSE(full.F_close());

    Platform::CTextOutputFile missing;
    EXPECT_FALSE(missing.F_open("/nonexistent-folder/out.txt"));
    EXPECT_EQ(missing.F_getError(), ENOENT);
    EXPECT_FALSE(missing.F_write("text"));
    EXPECT_FALSE(missing.F_close());
}

} // namespace
