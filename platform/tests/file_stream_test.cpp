/*
 * Checks that the stream classes and F_openFile open files whose descriptors carry FD_CLOEXEC, and
 * that open modes, failure bits and reopening behave as in the standard file streams. The fixture
 * gives each test a fresh folder and removes it afterwards. The descriptor check asks the process
 * itself, through the links in /proc/self/fd, so it needs Linux and finds descriptors by path
 * rather than through the stream objects. Written content is read back through CInputFileStream,
 * so a fault in reading also shows in the checks of writing.
 */
#include "platform/file_stream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

class FileStreamTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "file-stream-test-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the string's own writable
        // buffer, and m_dir can take the name only after the call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string F_path(const char* name) const { return (m_dir / name).string(); }

    fs::path m_dir;
};

// The descriptor flags of every descriptor of this process open on the path (-1 each unreadable).
std::vector<int> F_descriptorFlags(const std::string& path)
{
    std::vector<int> flags;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd"))
    {
        std::error_code error;
        // The link holds the absolute path of the open file, so only an absolute path compares
        // equal. A link that cannot be read sets the error and does not throw.
        if (fs::read_symlink(entry.path(), error) == fs::path(path))
            flags.push_back(::fcntl(std::stoi(entry.path().filename().string()), F_GETFD));
    }
    return flags;
}

std::string F_read(const std::string& path)
{
    Platform::CInputFileStream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

} // namespace

TEST_F(FileStreamTest, EveryStreamAndHandleIsClosedOnExec)
{
    const std::string path = F_path("data.txt");
    {
        Platform::COutputFileStream output(path);
        ASSERT_TRUE(output.is_open());
        output << "one\n";
        EXPECT_EQ(F_descriptorFlags(path), std::vector<int>{FD_CLOEXEC});
    }
    {
        Platform::CInputFileStream input(path);
        Platform::CFileStream both(path);
        std::FILE* file = Platform::F_openFile(path, "rb");
        ASSERT_NE(file, nullptr);
        // Comparing whole vectors checks the number as well as the flags: input, both and file
        // each hold one descriptor on the path at this moment.
        EXPECT_EQ(F_descriptorFlags(path), (std::vector<int>{FD_CLOEXEC, FD_CLOEXEC, FD_CLOEXEC}));
        std::fclose(file);
    }
    EXPECT_TRUE(F_descriptorFlags(path).empty());
}

TEST_F(FileStreamTest, ModesActAsTheStandardStreams)
{
    const std::string path = F_path("modes.txt");
    Platform::COutputFileStream(path) << "first\n";
    EXPECT_EQ(F_read(path), "first\n");
    Platform::COutputFileStream(path, std::ios::app) << "second\n";
    EXPECT_EQ(F_read(path), "first\nsecond\n");
    // Binary alone still empties the file, as output without app does: three bytes replace the
    // earlier thirteen.
    Platform::COutputFileStream(path, std::ios::binary) << "new";
    EXPECT_EQ(F_read(path), "new");
    {
        // With in and out together the content stays, and ate starts at its end, so "new" and "er"
        // give "newer".
        Platform::CFileStream both(path, std::ios::in | std::ios::out | std::ios::ate);
        ASSERT_TRUE(both.is_open());
        both << "er";
    }
    EXPECT_EQ(F_read(path), "newer");
    {
        Platform::CInputFileStream input(path);
        std::string word;
        input >> word;
        EXPECT_EQ(word, "newer");
        input.close();
        EXPECT_FALSE(input.is_open());
        input >> word;
        EXPECT_TRUE(input.fail());
    }

    // A failed open sets failbit and leaves no file; reopening a stream clears it.
    Platform::CInputFileStream missing(F_path("missing.txt"));
    EXPECT_FALSE(missing.is_open());
    EXPECT_TRUE(missing.fail());
    EXPECT_FALSE(fs::exists(F_path("missing.txt")));
    missing.open(path);
    EXPECT_TRUE(missing.is_open());
    EXPECT_TRUE(missing.good());
    EXPECT_EQ(Platform::F_openFile(F_path("missing.txt"), "r"), nullptr);
    EXPECT_FALSE(Platform::CFileStream(F_path("missing.txt")).is_open());
}
