// Pass buffer files: records paired forwards with backwards, the refusals, the temporary files.
#include "engine/readers/jyn_buffered_input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

using Application_PelkorIns::CJynBufferedInput;

namespace
{

// Records cross the buffer as raw bytes with one size for both passes, so this type must stay
// trivially copyable: a std::string member would break it.
struct _S_record
{
    char name[4];
    double value;
};

// A failed ASSERT_TRUE here returns from this helper only; the calling test is marked failed but
// goes on.
void P_write(CJynBufferedInput& buffer, const char* name, double value)
{
    _S_record record{};
    // At most three characters go into the zeroed array, so the fourth byte stays the terminator
    // that building a std::string from the name relies on.
    std::strncpy(record.name, name, sizeof record.name - 1);
    record.value = value;
    ASSERT_TRUE(buffer.F_write(&record, sizeof record));
}

TEST(PassBuffer, ReadsPairTheStepsOfBothPassesInIncreasingTime)
{
    CJynBufferedInput buffer;
    ASSERT_TRUE(buffer.F_open(0));
    for (const char* name : {"A", "B", "C"})
        P_write(buffer, name, 1.0);
    buffer.P_setDirection(1);
    // The backward pass meets the same steps in falling time, so "a", written last, must come back
    // first, beside "A".
    for (const char* name : {"c", "b", "a"})
        P_write(buffer, name, 2.0);
    ASSERT_TRUE(buffer.F_prepareRead());
    // The count is of pairs, not records: six writes leave 3.
    EXPECT_EQ(buffer.F_getRemaining(), 3);
    std::vector<std::string> pairs;
    _S_record forward{};
    _S_record backward{};
    while (buffer.F_getRemaining() > 0)
    {
        ASSERT_TRUE(buffer.F_read(&forward, &backward, sizeof forward));
        pairs.push_back(std::string(forward.name) + backward.name);
    }
    EXPECT_EQ(pairs, (std::vector<std::string>{"Aa", "Bb", "Cc"}));
    // Past the last pair the files have nothing more.
    EXPECT_FALSE(buffer.F_read(&forward, &backward, sizeof forward));
}

TEST(PassBuffer, PassesOfDifferentLengthsOrARunFromTheEndCannotBeRead)
{
    CJynBufferedInput uneven;
    ASSERT_TRUE(uneven.F_open(0));
    for (int i = 0; i < 3; ++i)
        P_write(uneven, "F", i);
    uneven.P_setDirection(1);
    for (int i = 0; i < 2; ++i)
        P_write(uneven, "B", i);
    EXPECT_FALSE(uneven.F_prepareRead());

    // One record is written in each direction, so unequal lengths cannot explain this refusal; the
    // starting mode does.
    CJynBufferedInput fromEnd;
    ASSERT_TRUE(fromEnd.F_open(CJynBufferedInput::c_modeFromEnd));
    EXPECT_EQ(fromEnd.F_getDirection(), 1);
    P_write(fromEnd, "B", 0);
    fromEnd.P_setDirection(0);
    P_write(fromEnd, "F", 0);
    EXPECT_FALSE(fromEnd.F_prepareRead());
}

TEST(PassBuffer, TemporaryFilesLiveAsLongAsTheBuffer)
{
    // The paths are declared outside the block to outlive the buffer, whose destructor runs at the
    // closing brace.
    std::string forward;
    std::string backward;
    {
        CJynBufferedInput buffer;
        ASSERT_TRUE(buffer.F_open(0));
        forward = buffer.F_getForwardPath();
        backward = buffer.F_getBackwardPath();
        EXPECT_NE(forward, backward);
        EXPECT_EQ(std::filesystem::path(forward).filename().string().rfind("MRG", 0), 0u);
        EXPECT_TRUE(std::filesystem::exists(forward));
        EXPECT_TRUE(std::filesystem::exists(backward));
        // Opening again replaces both files.
        ASSERT_TRUE(buffer.F_open(0));
        // Checked while the variable still holds the first opening's path, which the next line
        // overwrites.
        EXPECT_FALSE(std::filesystem::exists(forward));
        forward = buffer.F_getForwardPath();
        backward = buffer.F_getBackwardPath();
        P_write(buffer, "A", 1.0);
    }
    EXPECT_FALSE(std::filesystem::exists(forward));
    EXPECT_FALSE(std::filesystem::exists(backward));
}

TEST(PassBuffer, NoTemporaryFolderGivesFalseAndLeavesNothing)
{
    const char* saved = std::getenv("TMPDIR");
    // Copied because setenv may invalidate the pointer getenv returned; afterwards that pointer is
    // only tested for null.
    const std::string previous = saved ? saved : "";
    ::setenv("TMPDIR", "/nonexistent/engine-test", 1);
    CJynBufferedInput buffer;
    // The result is kept so that TMPDIR is put back before the checks, for later tests in the same
    // process.
    const bool opened = buffer.F_open(0);
    if (saved)
        ::setenv("TMPDIR", previous.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    EXPECT_FALSE(opened);
    EXPECT_TRUE(buffer.F_getForwardPath().empty());
    EXPECT_FALSE(buffer.F_write("x", 1));
}

} // namespace
