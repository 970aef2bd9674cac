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

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Platform;
namespace fs = std::filesystem;

namespace
{

class OutputFilesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "output-files-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    std::string F_path(const std::string& name) const { return (m_folder / name).string(); }
    std::string F_write(const std::string& name, const std::string& text) const
    {
        const std::string path = F_path(name);
        std::ofstream(path) << text;
        return path;
    }
    static std::string F_read(const std::string& path)
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> F_entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_folder;
};

TEST_F(OutputFilesTest, AnOutputThatIsAnInputIsFoundByIdentityOrNormalisedPath)
{
    const std::string input = F_write("input.qdf", "data");
    F_write("other.qdf", "data");
    fs::create_hard_link(input, m_folder / "hard.qdf");
    fs::create_symlink(input, m_folder / "soft.qdf");
    fs::create_directories(m_folder / "sub");
    fs::create_symlink(m_folder / "sub", m_folder / "link");
    fs::create_directories(m_folder / "empty");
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
        const _S_outputPathFault fault = F_checkOutputPaths({c.output}, {"", c.input});
        EXPECT_EQ(fault.m_kind, c.expected) << c.output;
        if (c.expected != _S_outputPathFault::none)
        {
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
    const fs::path program = fs::read_symlink("/proc/self/exe");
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
    const _S_outputPathFault self = F_checkOutputPaths({program.string()}, {});
    EXPECT_EQ(self.m_kind, _S_outputPathFault::outputIsInput);
    EXPECT_EQ(self.m_input, program.string());
    for (const auto& file : beside)
    {
        const std::string path = (program.parent_path() / file.name).string();
        const _S_outputPathFault fault = F_checkOutputPaths({F_path("other.qdf"), path}, {});
        EXPECT_EQ(fault.m_kind, file.own ? _S_outputPathFault::outputIsInput : _S_outputPathFault::none)
            << file.name;
        if (file.own)
        {
            EXPECT_EQ(fault.m_input, path);
        }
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
        EXPECT_EQ(name.rfind(".out.sbet.partial-" + std::to_string(::getpid()) + "-", 0), 0u) << name;
        EXPECT_EQ(CTemporaryFile::F_finalPathOf(file.F_getPath()), output);
        EXPECT_EQ(CTemporaryFile::F_finalPathOf(output), output);
        std::ofstream(file.F_getTemporaryPath()) << "new";
        // Not committed: the old output stays and the temporary file goes.
    }
    EXPECT_EQ(F_read(output), "old");
    EXPECT_EQ(F_entries(), std::vector<std::string>{"out.sbet"});

    CTemporaryFile file;
    ASSERT_TRUE(file.F_createFor(output, error));
    std::ofstream(file.F_getTemporaryPath()) << "new";
    ASSERT_TRUE(file.F_commit(error)) << error;
    EXPECT_FALSE(file.F_isCreated());
    EXPECT_EQ(F_read(output), "new");
    EXPECT_EQ(F_entries(), std::vector<std::string>{"out.sbet"});
    EXPECT_EQ(fs::status(output).permissions() & fs::perms::owner_read, fs::perms::owner_read);

    CTemporaryFile nowhere;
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
    EXPECT_TRUE(fs::is_symlink(m_folder / "link.txt"));
    EXPECT_EQ(F_read(target), "new");

    // A device is never replaced by a file.
    CTemporaryFile device;
    ASSERT_TRUE(device.F_createFor("/dev/null", error)) << error;
    EXPECT_EQ(device.F_getPath(), "/dev/null");
    ASSERT_TRUE(device.F_commit(error)) << error;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    // A link that leads nowhere is refused, and stays as it was.
    fs::create_symlink(F_path("missing.txt"), m_folder / "dangling.txt");
    fs::create_symlink(F_path("loop-b"), m_folder / "loop-a");
    fs::create_symlink(F_path("loop-a"), m_folder / "loop-b");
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
    EXPECT_EQ(fs::path(folder.F_getTemporaryPath()).filename(), "pipe");
    EXPECT_EQ(fs::path(folder.F_getPath()).parent_path(), fs::path(F_getTemporaryFolder()));
    const std::string data(200000, 'x');
    std::ofstream(folder.F_getTemporaryPath()) << data;
    std::string read;
    std::thread reader([&] { read = F_read(pipe); });
    EXPECT_TRUE(folder.F_commit(error)) << error;
    reader.join();
    EXPECT_EQ(read.size(), data.size());
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_FALSE(fs::exists(folder.F_getPath()));

    // A file beside it has nowhere to go: the device is not written.
    CTemporaryFile parts;
    ASSERT_TRUE(parts.F_createFor("/dev/null", error, CTemporaryFile::E_kind::folder)) << error;
    const std::string path = parts.F_getPath();
    std::ofstream(parts.F_getTemporaryPath()) << "points";
    std::ofstream(path + "/null.dbf") << "table";
    EXPECT_FALSE(parts.F_commit(error));
    EXPECT_EQ(error, "a device or a pipe takes one file, and the output has others beside it (null.dbf)");
    parts.P_remove();
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(OutputFilesTest, ATemporaryFolderMovesEveryFileIntoPlace)
{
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
    std::ofstream(fs::path(folder.F_getTemporaryPath()).replace_extension(".dbf")) << "table";
    ASSERT_TRUE(folder.F_commit(error)) << error;
    EXPECT_EQ(F_read(output), "new");
    EXPECT_EQ(F_read(F_path("track.dbf")), "table");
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
        EXPECT_EQ(set.F_reserve(F_path("run-ins.qdf"), error), data);
        std::ofstream(data) << "half";
        // Abandoned halfway: the earlier set stays whole.
    }
    EXPECT_EQ(F_read(F_path("run-ins.qdf")), "old data");
    EXPECT_EQ(F_entries(), (std::vector<std::string>{"run-ins.qdf", "run.log.xml"}));

    COutputFileSet set;
    std::ofstream(set.F_reserve(F_path("run-ins.qdf"), error)) << "new data";
    std::ofstream(set.F_reserve(F_path("run-usbl.qdf"), error)) << "dropped";
    std::ofstream(set.F_reserve(F_path("run.log.xml"), error)) << "new report";
    std::ofstream(set.F_reserve(F_path("run-ins.qdf.second"), error)) << "second segment";
    set.P_drop(F_path("run-usbl.qdf"));
    // Named once the run knows how many segments it wrote.
    ASSERT_TRUE(set.F_rename(F_path("run-ins.qdf.second"), F_path("run-ins-2.qdf")));
    EXPECT_FALSE(set.F_rename(F_path("run-usbl.qdf"), F_path("run-usbl-1.qdf")));
    EXPECT_EQ(set.F_getFinalPaths(), (std::vector<std::string>{F_path("run-ins.qdf"), F_path("run.log.xml"),
                                                               F_path("run-ins-2.qdf")}));
    ASSERT_TRUE(set.F_commit(failed, error)) << failed << ": " << error;
    EXPECT_TRUE(set.F_isEmpty());
    EXPECT_EQ(F_read(F_path("run-ins.qdf")), "new data");
    EXPECT_EQ(F_read(F_path("run.log.xml")), "new report");
    EXPECT_EQ(F_read(F_path("run-ins-2.qdf")), "second segment");
    EXPECT_EQ(F_entries(), (std::vector<std::string>{"run-ins-2.qdf", "run-ins.qdf", "run.log.xml"}));
}

TEST_F(OutputFilesTest, OnlyTheTemporariesOfADeadOwnerAreRemoved)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The owner: an output temporary, a folder and working data, then it waits to be killed.
        std::string error;
        CTemporaryFile output;
        CTemporaryFile folder;
        CTemporaryFile data;
        const bool made = output.F_createFor(F_path("out.qdf"), error) &&
                          folder.F_createFor(F_path("track.shp"), error, CTemporaryFile::E_kind::folder) &&
                          data.F_createIn(m_folder.string(), "MRG", error);
        if (made)
        {
            std::ofstream(output.F_getPath()) << std::string(1000, 'o');
            std::ofstream(folder.F_getTemporaryPath()) << std::string(200, 's');
            std::ofstream(data.F_getPath()) << std::string(30, 'd');
        }
        const char byte = made ? 1 : 0;
        (void)!::write(ready[1], &byte, 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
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
    ASSERT_EQ(before, 6u);

    const _S_staleTemporaries whileAlive = F_removeStaleTemporaries({m_folder.string()});
    EXPECT_EQ(whileAlive.m_count, 0u);
    EXPECT_EQ(F_entries().size(), before);

    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const _S_staleTemporaries removed =
        F_removeStaleTemporaries({m_folder.string(), m_folder.string(), F_path("missing")});
    EXPECT_EQ(removed.m_count, 3u);
    EXPECT_EQ(removed.m_bytes, 1230u);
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
        EXPECT_FALSE(second.F_isHeld());
        first.P_release();
        EXPECT_FALSE(fs::exists(path));
        EXPECT_EQ(second.F_acquire(path, error), CFileLock::E_result::acquired) << error;
    }
    EXPECT_FALSE(fs::exists(path));

    // The file a killed owner left, its process id in it, holds no lock.
    F_write(".out.qdf.lock", "999999\n");
    CFileLock next;
    EXPECT_EQ(next.F_acquire(path, error), CFileLock::E_result::acquired) << error;
    EXPECT_EQ(F_read(path), std::to_string(::getpid()) + "\n");
    // A folder that cannot be written gives the system's reason.
    CFileLock nowhere;
    EXPECT_EQ(nowhere.F_acquire(F_path("missing/.out.qdf.lock"), error), CFileLock::E_result::failed);
    EXPECT_FALSE(error.empty());
}

} // namespace
