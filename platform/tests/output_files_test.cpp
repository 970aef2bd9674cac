// Outputs that never replace an input, temporaries that replace an output only when complete, and
// the removal of the temporaries that a killed run left behind.
#include "platform/file_lock.h"
#include "platform/output_file_set.h"
#include "platform/output_paths.h"
#include "platform/temporary_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Platform;
namespace fs = std::filesystem;

namespace
{

// Gives each test an empty folder and helpers that use the plain standard streams, so that the
// results are judged without the classes under test. A temporary left behind shows up as an extra
// name in F_entries.
class OutputFilesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "output-files-test-XXXXXX").string();
        // mkdtemp writes the final name over the six X characters, so the folder is known only
        // after the call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    std::string F_path(const std::string& name) const { return (m_folder / name).string(); }
    // The unnamed stream closes at the end of its statement, so the file is complete when the path
    // is returned.
    std::string F_write(const std::string& name, const std::string& text) const
    {
        const std::string path = F_path(name);
        std::ofstream(path) << text;
        return path;
    }
    // A file that cannot be opened reads as empty. On a pipe the open waits for a writer and the
    // read ends when the last writer closes, which is why the pipe tests call this from a thread
    // of their own.
    static std::string F_read(const std::string& path)
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The temporaries of this process in the temporary folder.
    static std::vector<std::string> F_partials()
    {
        std::vector<std::string> found;
        // The dash after the process id is part of the match: for process 12, a name with
        // ".partial-123-" is not taken for one of its own.
        const std::string mine = ".partial-" + std::to_string(::getpid()) + "-";
        for (const auto& entry : fs::directory_iterator(F_getTemporaryFolder()))
            if (entry.path().filename().string().find(mine) != std::string::npos)
                found.push_back(entry.path().string());
        return found;
    }
    std::vector<std::string> F_entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no particular order, so the names are sorted before tests
        // compare them with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_folder;
};

TEST_F(OutputFilesTest, AnOutputThatIsAnInputIsFoundByIdentityOrNormalisedPath)
{
    const std::string input = F_write("input.qdf", "data");
    F_write("other.qdf", "data");
    // A hard link is the same file under an unrelated path, so no comparison of paths can find it;
    // only the identity of the file does.
    fs::create_hard_link(input, m_folder / "hard.qdf");
    fs::create_symlink(input, m_folder / "soft.qdf");
    fs::create_directories(m_folder / "sub");
    fs::create_symlink(m_folder / "sub", m_folder / "link");
    fs::create_directories(m_folder / "empty");
    // This path holds only as long as the current folder of the process does not change before the
    // check.
    const std::string relative = fs::relative(m_folder / "input.qdf", fs::current_path()).string();
    const struct
    {
        std::string output;
        std::string input;
        _S_outputPathFault::E_kind expected;
    } cases[] = {
        {input, input, _S_outputPathFault::outputIsInput},
        {F_path("hard.qdf"), input, _S_outputPathFault::outputIsInput},
        {F_path("soft.qdf"), input, _S_outputPathFault::outputIsInput},
        {relative, input, _S_outputPathFault::outputIsInput},
        {F_path("sub/../input.qdf"), input, _S_outputPathFault::outputIsInput},
        // Neither exists yet: the same place reached through a link.
        {F_path("link/new.qdf"), F_path("sub/new.qdf"), _S_outputPathFault::outputIsInput},
        {F_path("other.qdf"), input, _S_outputPathFault::none},
        {F_path("missing.qdf"), input, _S_outputPathFault::none},
        {F_path("empty"), input, _S_outputPathFault::outputIsFolder},
        {"", input, _S_outputPathFault::none},
    };
    for (const auto& c : cases)
    {
        // The empty string stands for a path that was not given. It is among the inputs of each
        // case and is the output of the last one, and two empty paths must not count as a clash.
        const _S_outputPathFault fault = F_checkOutputPaths({c.output}, {"", c.input});
        EXPECT_EQ(fault.m_kind, c.expected) << c.output;
        if (c.expected != _S_outputPathFault::none)
        {
            // The fault carries the path as the caller gave it, so "sub/../input.qdf" comes back
            // in that form and not normalised.
            EXPECT_EQ(fault.m_output, c.output);
        }
        if (c.expected == _S_outputPathFault::outputIsInput)
        {
            EXPECT_EQ(fault.m_input, c.input);
        }
    }
    // A clash is named before a folder, whatever the order of the outputs.
    const _S_outputPathFault both = F_checkOutputPaths({F_path("empty"), F_path("hard.qdf")}, {input});
    EXPECT_EQ(both.m_kind, _S_outputPathFault::outputIsInput);
    EXPECT_EQ(both.m_output, F_path("hard.qdf"));
}

TEST_F(OutputFilesTest, TheProgramsOwnFilesAreRefusedAsOutputs)
{
    // The running program is the test itself, and its files are made beside it, so this test needs
    // write access to the folder that holds the test program.
    const fs::path program = fs::read_symlink("/proc/self/exe");
    // The process id keeps these names apart from real files beside the program and from another
    // run of the tests.
    const std::string tag = std::to_string(::getpid());
    // Files beside the program: its own data files and one that is not.
    const struct
    {
        std::string name;
        bool own;
    } beside[] = {
        {program.filename().string() + ".conf-" + tag + ".xml", true},
        {"schema-" + tag + ".xsd", true},
        {"sheet-" + tag + ".html.xsl", true},
        {"result-" + tag + ".qdf", false},
    };
    for (const auto& file : beside)
        std::ofstream(program.parent_path() / file.name) << "x";
    // No inputs are passed, so the refusal can only come from the check of the program's own
    // files. The program is then named as the input it clashes with.
    const _S_outputPathFault self = F_checkOutputPaths({program.string()}, {});
    EXPECT_EQ(self.m_kind, _S_outputPathFault::outputIsInput);
    EXPECT_EQ(self.m_input, program.string());
    for (const auto& file : beside)
    {
        const std::string path = (program.parent_path() / file.name).string();
        // The first output is harmless, so the check has to go on to the second one to find the
        // clash.
        const _S_outputPathFault fault = F_checkOutputPaths({F_path("other.qdf"), path}, {});
        EXPECT_EQ(fault.m_kind, file.own ? _S_outputPathFault::outputIsInput : _S_outputPathFault::none)
            << file.name;
        if (file.own)
        {
            EXPECT_EQ(fault.m_input, path);
        }
        // These files lie outside the folder of the fixture, so TearDown would not remove them.
        fs::remove(path);
    }
}

TEST_F(OutputFilesTest, ATemporaryFileReplacesTheOutputOnlyWhenCommitted)
{
    const std::string output = F_write("out.sbet", "old");
    std::string error;
    {
        CTemporaryFile file;
        ASSERT_TRUE(file.F_createFor(output, error)) << error;
        const std::string name = fs::path(file.F_getPath()).filename().string();
        // rfind with position 0 tests for a prefix. For process 42 the name begins with
        // ".out.sbet.partial-42-": a dot, the output's name, the marker and the owner's id, which
        // the removal of stale temporaries depends on.
        EXPECT_EQ(name.rfind(".out.sbet.partial-" + std::to_string(::getpid()) + "-", 0), 0u) << name;
        EXPECT_EQ(CTemporaryFile::F_finalPathOf(file.F_getPath()), output);
        // A path that is not a temporary comes back unchanged, so callers may pass either kind.
        EXPECT_EQ(CTemporaryFile::F_finalPathOf(output), output);
        // The unnamed stream is closed at the end of this statement, so "new" is on file before
        // the object goes out of scope and must discard it.
        std::ofstream(file.F_getTemporaryPath()) << "new";
        // Not committed: the old output stays and the temporary file goes.
    }
    EXPECT_EQ(F_read(output), "old");
    EXPECT_EQ(F_entries(), std::vector<std::string>{"out.sbet"});

    CTemporaryFile file;
    ASSERT_TRUE(file.F_createFor(output, error));
    std::ofstream(file.F_getTemporaryPath()) << "new";
    ASSERT_TRUE(file.F_commit(error)) << error;
    // After the commit the object no longer owns a temporary, and the folder holds nothing but the
    // output.
    EXPECT_FALSE(file.F_isCreated());
    EXPECT_EQ(F_read(output), "new");
    EXPECT_EQ(F_entries(), std::vector<std::string>{"out.sbet"});
    EXPECT_EQ(fs::status(output).permissions() & fs::perms::owner_read, fs::perms::owner_read);

    CTemporaryFile nowhere;
    // The temporary is made beside the output, so a missing folder already fails here, before any
    // data is written, and the message is the system's text for the error.
    EXPECT_FALSE(nowhere.F_createFor(F_path("no/such/folder/out"), error));
    EXPECT_EQ(error, F_systemErrorText(ENOENT));
}

TEST_F(OutputFilesTest, ALinkIsWrittenThroughAndADeviceDirectly)
{
    const std::string target = F_write("target.txt", "old");
    fs::create_symlink(target, m_folder / "link.txt");
    std::string error;
    CTemporaryFile throughLink;
    ASSERT_TRUE(throughLink.F_createFor(F_path("link.txt"), error)) << error;
    std::ofstream(throughLink.F_getPath()) << "new";
    ASSERT_TRUE(throughLink.F_commit(error)) << error;
    // Moving the temporary over the path as given would replace the link by a file. The commit has
    // to replace the link's target and leave the link standing.
    EXPECT_TRUE(fs::is_symlink(m_folder / "link.txt"));
    EXPECT_EQ(F_read(target), "new");

    // A device is never replaced by a file.
    CTemporaryFile device;
    ASSERT_TRUE(device.F_createFor("/dev/null", error)) << error;
    // For a device the path to write is the device itself, so the data goes there directly and the
    // commit has no file to move.
    EXPECT_EQ(device.F_getPath(), "/dev/null");
    ASSERT_TRUE(device.F_commit(error)) << error;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    // A link that leads nowhere is refused, and stays as it was.
    fs::create_symlink(F_path("missing.txt"), m_folder / "dangling.txt");
    fs::create_symlink(F_path("loop-b"), m_folder / "loop-a");
    fs::create_symlink(F_path("loop-a"), m_folder / "loop-b");
    // Both ways a link can lead nowhere, a missing target and a loop, are tried for both kinds,
    // since a file and a folder must be refused alike.
    for (const auto& [name, reason] : {std::pair{"dangling.txt", ENOENT}, std::pair{"loop-a", ELOOP}})
        for (const CTemporaryFile::E_kind kind :
             {CTemporaryFile::E_kind::file, CTemporaryFile::E_kind::folder})
        {
            SCOPED_TRACE(name);
            CTemporaryFile refused;
            EXPECT_FALSE(refused.F_createFor(F_path(name), error, kind));
            EXPECT_EQ(error, "the link leads nowhere (" + F_systemErrorText(reason) + ")");
            EXPECT_TRUE(fs::is_symlink(m_folder / name));
        }
    // The exact list also shows that none of the four refusals left a temporary, and that no file
    // was made at the missing target.
    EXPECT_EQ(F_entries(),
              (std::vector<std::string>{"dangling.txt", "link.txt", "loop-a", "loop-b", "target.txt"}));
}

// A data set written in a folder reaches a device or a pipe as its one file, copied into it.
TEST_F(OutputFilesTest, AFolderForADeviceOrAPipeIsCopiedIntoIt)
{
    const std::string pipe = F_path("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string error;
    CTemporaryFile folder;
    ASSERT_TRUE(folder.F_createFor(pipe, error, CTemporaryFile::E_kind::folder)) << error;
    // The folder holds one file named like the output, and the folder itself lies in the system's
    // temporary folder, not beside the pipe.
    EXPECT_EQ(fs::path(folder.F_getTemporaryPath()).filename(), "pipe");
    EXPECT_EQ(fs::path(folder.F_getPath()).parent_path(), fs::path(F_getTemporaryFolder()));
    // More than a Linux pipe holds by default (65536 bytes), so the commit can finish only while
    // the reader empties the pipe.
    const std::string data(200000, 'x');
    std::ofstream(folder.F_getTemporaryPath()) << data;
    std::string read;
    // The reader has to run beside the commit, because each side waits for the other to open the
    // pipe. The string it fills may be looked at only after the join.
    std::thread reader([&] { read = F_read(pipe); });
    EXPECT_TRUE(folder.F_commit(error)) << error;
    reader.join();
    EXPECT_EQ(read.size(), data.size());
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_FALSE(fs::exists(folder.F_getPath()));

    // A file beside it has nowhere to go: the device is not written.
    CTemporaryFile parts;
    ASSERT_TRUE(parts.F_createFor("/dev/null", error, CTemporaryFile::E_kind::folder)) << error;
    // The path is kept in a variable because it is checked again after P_remove.
    const std::string path = parts.F_getPath();
    std::ofstream(parts.F_getTemporaryPath()) << "points";
    std::ofstream(path + "/null.dbf") << "table";
    // The second file cannot be delivered, so the commit must fail as a whole instead of copying
    // the one file that has a destination.
    EXPECT_FALSE(parts.F_commit(error));
    EXPECT_EQ(error, "a device or a pipe takes one file, and the output has others beside it (null.dbf)");
    parts.P_remove();
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// What replaces an earlier output keeps its mode, and its owner and group where this process may
// set them, also behind a link; the data is never readable by more users while it is written. A new
// output has the mode of any new file of the user.
// A pipe receives a finished output, opened for writing only once it is whole; a pipe nobody reads,
// a reader that goes away and a stop while the pipe is full each fail the copy, saying what the
// reader received, and never hang or end the process.
TEST_F(OutputFilesTest, APipeReceivesTheWholeOutputOrAFailureSaysWhatItReceived)
{
    const std::string pipe = F_path("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string data(300000, 'p');
    // Writes the whole output to a temporary before anything opens the pipe. The assertion inside
    // ends only this lambda when it fails, not the test that called it.
    const auto prepared = [&](CTemporaryFile& temporary)
    {
        std::string error;
        ASSERT_TRUE(temporary.F_createFor(pipe, error)) << error;
        EXPECT_EQ(fs::path(temporary.F_getPath()).parent_path(), fs::path(F_getTemporaryFolder()));
        EXPECT_EQ(CTemporaryFile::F_finalPathOf(temporary.F_getPath()), pipe);
        std::ofstream(temporary.F_getPath()) << data;
    };
    {
        CTemporaryFile whole;
        prepared(whole);
        std::string read;
        std::thread reader([&] { read = F_read(pipe); });
        std::string error;
        EXPECT_TRUE(whole.F_commit(error)) << error;
        reader.join();
        EXPECT_EQ(read, data);
    }

    // How the other end of the pipe behaves: nobody opens it, somebody reads a little and closes
    // it, or somebody keeps it open and reads nothing. Each blocks or breaks the copy at a
    // different step.
    enum class E_reader
    {
        none,
        leaves,
        stalls,
    };
    // The reasons are only the beginning of each message where a reader exists, since the number
    // of bytes received depends on the pipe's buffer.
    const struct
    {
        E_reader m_reader;
        std::string m_reason;
    } cases[] = {
        {E_reader::none, "stopped while no process read the pipe: none of its 300000 bytes were written"},
        {E_reader::leaves, "the pipe's reader went away after receiving "},
        {E_reader::stalls, "stopped while the pipe's reader had received "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_reason);
        CTemporaryFile temporary;
        prepared(temporary);
        int readEnd = -1;
        if (c.m_reader != E_reader::none)
        {
            // O_NONBLOCK lets the open return at once although no writer exists yet. Without it
            // the test would wait here for a commit that it starts only later.
            readEnd = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            ASSERT_GE(readEnd, 0);
        }
        std::string error;
        bool committed = true;
        // The commit blocks in all three cases, so it runs in a thread while this one plays the
        // reader or asks for the stop.
        std::thread writer([&] { committed = temporary.F_commit(error); });
        // Gives the commit time to reach the point where it waits. The 300000 bytes are more than
        // the pipe takes by default, so it cannot have finished by then.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (c.m_reader == E_reader::leaves)
        {
            char some[1000];
            // Reading first proves that the copy had begun. Once the last read end is closed, a
            // further write to the pipe fails with EPIPE and raises SIGPIPE, which ends a process
            // that neither ignores nor handles it.
            EXPECT_EQ(::read(readEnd, some, sizeof some), static_cast<ssize_t>(sizeof some));
            ::close(readEnd);
            readEnd = -1;
        }
        else
        {
            // Wakes a commit that no reader will ever release; without this the join below would
            // wait for ever.
            P_setPipeCopiesStopped(true);
        }
        // The thread writes committed and error, so both may be read only after the join.
        writer.join();
        // The stop is not bound to one temporary, so it is taken back before the next case
        // commits.
        P_setPipeCopiesStopped(false);
        if (readEnd >= 0)
            ::close(readEnd);
        EXPECT_FALSE(committed);
        EXPECT_EQ(error.rfind(c.m_reason, 0), 0u) << error;
        if (c.m_reader != E_reader::none)
        {
            // Where a reader existed the message also names the full size, so that the user can
            // tell how much is missing. The case without a reader has the size in its own reason
            // above.
            EXPECT_NE(error.find(" of 300000 bytes"), std::string::npos) << error;
        }
        EXPECT_TRUE(fs::is_fifo(pipe));
    }
    // The temporaries of the one finished and the three failed copies must all be gone from the
    // shared temporary folder.
    EXPECT_TRUE(F_partials().empty());

    // A file the run reads back cannot be a device; a pipe's is read back from its own temporary.
    std::string error;
    CTemporaryFile device;
    EXPECT_FALSE(device.F_createFor("/dev/null", error, CTemporaryFile::E_kind::readBackFile));
    EXPECT_EQ(error, "the run reads this file back before its end, and a device gives no data back");
    CTemporaryFile readBack;
    ASSERT_TRUE(readBack.F_createFor(pipe, error, CTemporaryFile::E_kind::readBackFile)) << error;
    // Data read from a pipe is gone, so the run gets a regular file that it can read again before
    // the commit copies it.
    EXPECT_TRUE(fs::is_regular_file(readBack.F_getPath()));
}

TEST_F(OutputFilesTest, ARewrittenOutputKeepsTheEarlierFilesModeAndOwner)
{
    // Only a privileged process may give a file to another user, so the checks of owner and group
    // run only as root.
    const bool root = ::geteuid() == 0;
    const struct
    {
        const char* m_name;
        mode_t m_mode;
        bool m_link;
        CTemporaryFile::E_kind m_kind;
    } cases[] = {
        {"private", 0600, false, CTemporaryFile::E_kind::file},
        {"group", 0640, false, CTemporaryFile::E_kind::file},
        {"read-only", 0444, false, CTemporaryFile::E_kind::file},
        {"set-user", 04755, false, CTemporaryFile::E_kind::file},
        {"linked", 0640, true, CTemporaryFile::E_kind::file},
        {"folder", 0600, false, CTemporaryFile::E_kind::folder},
        {"linked-folder", 0640, true, CTemporaryFile::E_kind::folder},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        const std::string earlier = F_write(std::string(c.m_name) + ".out", "old");
        // The mode is set after the content is written, because with 0444 an ordinary user could
        // no longer open the file for writing.
        ASSERT_EQ(::chmod(earlier.c_str(), c.m_mode), 0);
        // Another user's file, where the test may give it one.
        if (root)
        {
            ASSERT_EQ(::chown(earlier.c_str(), 1234, 5678), 0);
        }
        std::string output = earlier;
        if (c.m_link)
        {
            output = F_path(std::string(c.m_name) + ".link");
            fs::create_symlink(earlier, output);
        }
        std::string error;
        CTemporaryFile temporary;
        ASSERT_TRUE(temporary.F_createFor(output, error, c.m_kind)) << error;
        struct stat written = {};
        // For a folder F_getPath names the folder, whose mode cannot be compared with that of a
        // file.
        if (c.m_kind == CTemporaryFile::E_kind::file)
        {
            ASSERT_EQ(::stat(temporary.F_getPath().c_str(), &written), 0);
            // The mask keeps the bits of the group and of others. A temporary for a 0640 output
            // must already have 0040 here, before the first byte is written, and one for a 0600
            // output must have none.
            EXPECT_EQ(written.st_mode & 0077, c.m_mode & 0077);
        }
        std::ofstream(temporary.F_getTemporaryPath()) << "new";
        ASSERT_TRUE(temporary.F_commit(error)) << error;
        EXPECT_EQ(F_read(earlier), "new");
        EXPECT_EQ(fs::is_symlink(output), c.m_link);
        struct stat after = {};
        // This looks at the target and not at the link, which has a mode of its own.
        ASSERT_EQ(::stat(earlier.c_str(), &after), 0);
        // The set-user bit does not pass to new content.
        EXPECT_EQ(after.st_mode & 07777, c.m_mode & 0777);
        if (root)
        {
            EXPECT_EQ(after.st_uid, 1234u);
            EXPECT_EQ(after.st_gid, 5678u);
        }
    }

    // The umask belongs to the whole process, so it is put back right after the creation and
    // before an assertion can leave the test.
    const mode_t previous = ::umask(027);
    std::string error;
    CTemporaryFile fresh;
    const bool made = fresh.F_createFor(F_path("new.out"), error);
    ::umask(previous);
    ASSERT_TRUE(made) << error;
    ASSERT_TRUE(fresh.F_commit(error)) << error;
    struct stat created = {};
    ASSERT_EQ(::stat(F_path("new.out").c_str(), &created), 0);
    // A new file asks for 0666, and a umask of 027 leaves 0640. The commit ran under the previous
    // umask, so the mode has to be settled when the temporary is created.
    EXPECT_EQ(created.st_mode & 07777, 0640u);
}

// A name as long as the folder takes has a temporary within the limit, which still names its
// output, and a lock beside it.
TEST_F(OutputFilesTest, AnOutputNamedAsLongAsTheFolderAllowsIsWritten)
{
    std::string accented;
    // 125 characters of two bytes each and the four bytes of ".qdf" make 254.
    for (int n = 0; n < 125; ++n)
        accented += "\xc3\xa9";
    // 255 and 254 bytes, the second of two-byte characters only: a cut never splits one.
    for (const std::string& name : {std::string(251, 'a') + ".qdf", accented + ".qdf"})
    {
        SCOPED_TRACE(name.size());
        ASSERT_LE(name.size(), 255u);
        const std::string output = F_path(name);
        for (const CTemporaryFile::E_kind kind :
             {CTemporaryFile::E_kind::file, CTemporaryFile::E_kind::folder})
        {
            std::string error;
            CTemporaryFile temporary;
            ASSERT_TRUE(temporary.F_createFor(output, error, kind)) << error;
            const std::string temporaryName = fs::path(temporary.F_getPath()).filename().string();
            // The marker does not fit behind a name that already fills the limit, so the name has
            // to be shortened in the temporary.
            EXPECT_LE(temporaryName.size(), 255u);
            const std::size_t marker = temporaryName.find(".partial-" + std::to_string(::getpid()) + "-");
            ASSERT_NE(marker, std::string::npos);
            // Skips the leading dot and compares the rest up to the marker with the start of the
            // output's name. With the marker at 101, for example, 100 bytes have to agree.
            EXPECT_EQ(name.compare(0, marker - 1, temporaryName, 1, marker - 1), 0);
            // 0xc3 is the first byte of the two-byte character. If it stood last before the
            // marker, the cut would have separated it from its second byte.
            EXPECT_NE(static_cast<unsigned char>(temporaryName[marker - 1]), 0xc3);
            // The shortened name no longer spells out the output, yet the full path has to be
            // found from the temporary's path.
            EXPECT_EQ(CTemporaryFile::F_finalPathOf(temporary.F_getTemporaryPath()), output);
            std::ofstream(temporary.F_getTemporaryPath()) << "long";
            ASSERT_TRUE(temporary.F_commit(error)) << error;
            EXPECT_EQ(F_read(output), "long");
        }
        CFileLock lock;
        CFileLock other;
        std::string error;
        // With the dot and ".lock" the longer name has 261 bytes, more than the folder takes. The
        // lock must still be made, and the second owner must arrive at the same file to find it
        // busy.
        ASSERT_EQ(lock.F_acquire(F_path("." + name + ".lock"), error), CFileLock::E_result::acquired)
            << error;
        EXPECT_EQ(other.F_acquire(F_path("." + name + ".lock"), error), CFileLock::E_result::busy);
    }
}

TEST_F(OutputFilesTest, ATemporaryFolderMovesEveryFileIntoPlace)
{
    // Only the .shp file exists beforehand, so the commit has to replace one file and add another.
    F_write("track.shp", "old");
    const std::string output = F_path("track.shp");
    std::string error;
    CTemporaryFile folder;
    ASSERT_TRUE(folder.F_createFor(output, error, CTemporaryFile::E_kind::folder)) << error;
    EXPECT_EQ(fs::path(folder.F_getTemporaryPath()).filename(), "track.shp");
    // The folder's own name keeps no dot of the output's: GDAL takes "/vsizip/" paths apart at one.
    EXPECT_EQ(fs::path(folder.F_getPath()).filename().string().rfind(".track_shp.partial-", 0), 0u);
    EXPECT_EQ(CTemporaryFile::F_finalPathOf(folder.F_getTemporaryPath()), output);
    std::ofstream(folder.F_getTemporaryPath()) << "new";
    // Stays in the temporary folder and changes only the extension, which gives "track.dbf" beside
    // "track.shp", as a writer of several files would do.
    std::ofstream(fs::path(folder.F_getTemporaryPath()).replace_extension(".dbf")) << "table";
    ASSERT_TRUE(folder.F_commit(error)) << error;
    EXPECT_EQ(F_read(output), "new");
    EXPECT_EQ(F_read(F_path("track.dbf")), "table");
    // The temporary folder itself must be gone once its files have moved out.
    EXPECT_EQ(F_entries(), (std::vector<std::string>{"track.dbf", "track.shp"}));
}

TEST_F(OutputFilesTest, ASetIsCommittedTogetherOrNotAtAll)
{
    F_write("run-ins.qdf", "old data");
    F_write("run.log.xml", "old report");
    std::string error;
    std::string failed;
    {
        COutputFileSet set;
        const std::string data = set.F_reserve(F_path("run-ins.qdf"), error);
        ASSERT_FALSE(data.empty()) << error;
        // Reserving the same output again gives the same temporary, so two parts of a run that
        // name one output do not end up with two files.
        EXPECT_EQ(set.F_reserve(F_path("run-ins.qdf"), error), data);
        std::ofstream(data) << "half";
        // Abandoned halfway: the earlier set stays whole.
    }
    EXPECT_EQ(F_read(F_path("run-ins.qdf")), "old data");
    EXPECT_EQ(F_entries(), (std::vector<std::string>{"run-ins.qdf", "run.log.xml"}));

    COutputFileSet set;
    // Each stream closes at the end of its statement, so the data is complete before the set is
    // committed.
    std::ofstream(set.F_reserve(F_path("run-ins.qdf"), error)) << "new data";
    std::ofstream(set.F_reserve(F_path("run-usbl.qdf"), error)) << "dropped";
    std::ofstream(set.F_reserve(F_path("run.log.xml"), error)) << "new report";
    std::ofstream(set.F_reserve(F_path("run-ins.qdf.second"), error)) << "second segment";
    set.P_drop(F_path("run-usbl.qdf"));
    // Named once the run knows how many segments it wrote.
    ASSERT_TRUE(set.F_rename(F_path("run-ins.qdf.second"), F_path("run-ins-2.qdf")));
    // The output was dropped, so there is nothing left to rename, and the call says so instead of
    // adding an entry.
    EXPECT_FALSE(set.F_rename(F_path("run-usbl.qdf"), F_path("run-usbl-1.qdf")));
    // The paths come in the order of reservation, without the dropped output and with the new name
    // in place of the reserved one.
    EXPECT_EQ(set.F_getFinalPaths(), (std::vector<std::string>{F_path("run-ins.qdf"), F_path("run.log.xml"),
                                                               F_path("run-ins-2.qdf")}));
    ASSERT_TRUE(set.F_commit(failed, error)) << failed << ": " << error;
    // A committed set holds nothing more, so its destruction cannot touch the outputs that are now
    // in place.
    EXPECT_TRUE(set.F_isEmpty());
    EXPECT_EQ(F_read(F_path("run-ins.qdf")), "new data");
    EXPECT_EQ(F_read(F_path("run.log.xml")), "new report");
    EXPECT_EQ(F_read(F_path("run-ins-2.qdf")), "second segment");
    EXPECT_EQ(F_entries(), (std::vector<std::string>{"run-ins-2.qdf", "run-ins.qdf", "run.log.xml"}));
}

TEST_F(OutputFilesTest, OnlyTheTemporariesOfADeadOwnerAreRemoved)
{
    // The child tells the parent through this pipe that its files exist, so the parent does not
    // look at the folder too early.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // A second process is needed because a temporary counts as stale only when the process named
    // in it is gone. The child shares the fixture's folder path.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The owner: an output temporary, a folder and working data, then it waits to be killed.
        std::string error;
        // These objects live until the child is killed. SIGKILL runs no destructors, so their
        // files stay behind as they would after a crash.
        CTemporaryFile output;
        CTemporaryFile folder;
        CTemporaryFile data;
        CTemporaryFile longName;
        const bool made = output.F_createFor(F_path("out.qdf"), error) &&
                          folder.F_createFor(F_path("track.shp"), error, CTemporaryFile::E_kind::folder) &&
                          data.F_createIn(m_folder.string(), "MRG", error) &&
                          longName.F_createFor(F_path(std::string(251, 'n') + ".qdf"), error);
        if (made)
        {
            // The sizes differ so that the sum shows which files were counted: 4 + 1000 + 200 + 30
            // = 1234 bytes.
            std::ofstream(longName.F_getPath()) << std::string(4, 'n');
            std::ofstream(output.F_getPath()) << std::string(1000, 'o');
            std::ofstream(folder.F_getTemporaryPath()) << std::string(200, 's');
            std::ofstream(data.F_getPath()) << std::string(30, 'd');
        }
        const char byte = made ? 1 : 0;
        (void)!::write(ready[1], &byte, 1);
        // The child must never leave this block, or it would run the destructors and go on with
        // the tests as a second runner. The loop covers a pause that returns after a handled
        // signal.
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    // The parent has closed its own write end, so if the child dies early this read returns 0 and
    // the test fails instead of hanging.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(byte, 1);

    // Names that only look alike, and a temporary of this process, stay whatever happens.
    F_write(".out.qdf.partial-AbCdEf", "old style");
    F_write("notes.partial-12-abc", "short");
    CTemporaryFile mine;
    std::string error;
    ASSERT_TRUE(mine.F_createFor(F_path("mine.qdf"), error));
    const std::size_t before = F_entries().size();
    // Four temporaries of the child, the two names that look alike and the temporary of this
    // process.
    ASSERT_EQ(before, 7u);

    // The child is still waiting, so nothing may go although its files look just like those of a
    // dead owner.
    const _S_staleTemporaries whileAlive = F_removeStaleTemporaries({m_folder.string()});
    EXPECT_EQ(whileAlive.m_count, 0u);
    EXPECT_EQ(F_entries().size(), before);

    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    // A killed child keeps its process id until it is waited for, so without this call the owner
    // would still seem to exist.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The folder is given twice and must not be counted twice, and a folder that does not exist is
    // passed over.
    const _S_staleTemporaries removed =
        F_removeStaleTemporaries({m_folder.string(), m_folder.string(), F_path("missing")});
    EXPECT_EQ(removed.m_count, 4u);
    EXPECT_EQ(removed.m_bytes, 1234u);
    // What stays are the two names that look alike and the temporary of this process, whose owner
    // is alive.
    EXPECT_EQ(F_entries().size(), 3u);
    EXPECT_TRUE(fs::exists(mine.F_getPath()));
}

TEST_F(OutputFilesTest, AFileLockIsHeldByOneOwnerAndADeadOwnersLockIsTakenOver)
{
    const std::string path = F_path(".out.qdf.lock");
    std::string error;
    {
        CFileLock first;
        ASSERT_EQ(first.F_acquire(path, error), CFileLock::E_result::acquired) << error;
        // Another owner, this process again through another opening of the file, is refused and
        // told who holds it.
        CFileLock second;
        EXPECT_EQ(second.F_acquire(path, error), CFileLock::E_result::busy);
        EXPECT_EQ(second.F_getHolder(), ::getpid());
        // A refused attempt leaves the object without a lock, so its destruction must not remove
        // the file of the real holder.
        EXPECT_FALSE(second.F_isHeld());
        first.P_release();
        EXPECT_FALSE(fs::exists(path));
        // The refused object can try again and gets the lock once the first owner has released it
        // and its file is gone.
        EXPECT_EQ(second.F_acquire(path, error), CFileLock::E_result::acquired) << error;
    }
    // Here the lock was not released by a call: the end of the scope did it and removed the file.
    EXPECT_FALSE(fs::exists(path));

    // The file a killed owner left, its process id in it, holds no lock.
    F_write(".out.qdf.lock", "999999\n");
    CFileLock next;
    // The file exists and names a process, but what decides is whether the lock is held, so it is
    // taken over.
    EXPECT_EQ(next.F_acquire(path, error), CFileLock::E_result::acquired) << error;
    // The old id is replaced as a whole. If the new one were only written over it, a shorter id
    // would leave digits of 999999 behind it.
    EXPECT_EQ(F_read(path), std::to_string(::getpid()) + "\n");
    // A folder that cannot be written gives the system's reason.
    CFileLock nowhere;
    // An error of the system is a result of its own, so a caller does not mistake it for another
    // owner and wait.
    EXPECT_EQ(nowhere.F_acquire(F_path("missing/.out.qdf.lock"), error), CFileLock::E_result::failed);
    EXPECT_FALSE(error.empty());
}

} // namespace
