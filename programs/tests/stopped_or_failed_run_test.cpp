// The converters, the decoder, the analyser and the engine stopped halfway through a large run in
// each way their users stop them (the GUI's "stop", the end of the standard input, Ctrl-C, SIGTERM,
// SIGHUP, SIGQUIT), and every program whose output cannot be written (a full disk, a file-size
// limit): each says what happened (exit 3 and a warning; exit 2 and the system's reason), the earlier
// outputs stay byte for byte and no temporary is left behind.
#include "programs/tests/program_runs.h"

#include <gtest/gtest.h>

#include <optional>
#include <tuple>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace Programs_Test;

namespace
{

enum class E_stop
{
    stopLine,
    endOfInput,
    interrupt,
    terminate,
    hangUp,
    quit,
};

const char* F_stopName(E_stop stop)
{
    switch (stop)
    {
    case E_stop::stopLine:
        return "a stop line";
    case E_stop::endOfInput:
        return "the end of the input";
    case E_stop::interrupt:
        return "SIGINT";
    case E_stop::terminate:
        return "SIGTERM";
    case E_stop::hangUp:
        return "SIGHUP";
    case E_stop::quit:
        return "SIGQUIT";
    }
    return "";
}

// Stops the run in the way given.
void P_stop(CRunningChild& run, E_stop stop)
{
    switch (stop)
    {
    case E_stop::stopLine:
        run.P_sendLine("stop");
        break;
    case E_stop::endOfInput:
        run.P_closeInput();
        break;
    case E_stop::interrupt:
        run.P_interrupt();
        break;
    case E_stop::terminate:
        run.P_signal(SIGTERM);
        break;
    case E_stop::hangUp:
        run.P_signal(SIGHUP);
        break;
    case E_stop::quit:
        run.P_signal(SIGQUIT);
        break;
    }
}

// True when a message of the text says that the run completed ("process complete.", "process
// completed.", "processing completed in").
bool F_saysComplete(const std::string& text)
{
    return F_hasLine(text, "message ", "complete.") || F_hasLine(text, "message ", "completed");
}

// A small file system (tmpfs) on a folder while the object lives, mounted in a mount namespace of
// the test's process that its children share; where the test may not mount one, nothing is.
class CSmallFileSystem
{
  public:
    explicit CSmallFileSystem(const std::string& folder) : m_folder(folder)
    {
        // Once per process: the mounts of the tests stay private to it.
        static const bool s_private =
            ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        m_mounted = s_private && ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=16m") == 0;
    }
    ~CSmallFileSystem()
    {
        if (m_mounted)
            ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    CSmallFileSystem(const CSmallFileSystem&) = delete;
    CSmallFileSystem& operator=(const CSmallFileSystem&) = delete;

    bool F_isMounted() const { return m_mounted; }
    // Takes all the free space but what is left, in a file of the folder's own.
    bool F_fill(std::uintmax_t left, const std::string& filler) const
    {
        struct statvfs state = {};
        if (::statvfs(m_folder.c_str(), &state) != 0)
            return false;
        const std::uintmax_t free = static_cast<std::uintmax_t>(state.f_bavail) * state.f_frsize;
        if (free <= left)
            return true;
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const bool filled = ::posix_fallocate(fd, 0, static_cast<off_t>(free - left)) == 0;
        ::close(fd);
        return filled;
    }

  private:
    std::string m_folder;
    bool m_mounted = false;
};

class StoppedRun : public ::testing::TestWithParam<_S_programCase>
{
};

TEST_P(StoppedRun, SaysSoAndLeavesTheEarlierOutputsAsTheyWere)
{
    const _S_programCase& c = GetParam();
    const CRunFolders folders("stopped_run");
    const std::string& folder = folders.F_run();
    const std::string& temporary = folders.F_temporary();
    c.m_prepare(folder);
    if (HasFatalFailure())
        return;
    {
        CRunningChild earlier(c.m_arguments(folder, folder, false));
        ASSERT_EQ(earlier.F_finish(), 0) << earlier.F_text();
    }
    const auto before = F_finalFiles(folder);
    ASSERT_FALSE(before.empty());

    for (const E_stop stop : {E_stop::stopLine, E_stop::endOfInput, E_stop::interrupt, E_stop::terminate,
                              E_stop::hangUp, E_stop::quit})
    {
        SCOPED_TRACE(F_stopName(stop));
        CRunningChild run(c.m_arguments(folder, folder, true));
        ASSERT_FALSE(F_waitForGrowth(run, folder, c.m_grown,
                                     [&c](const std::string& name)
                                     { return name.rfind(c.m_watched, 0) == 0; })
                         .empty())
            << "the run ended before it was under way:\n"
            << run.F_text();
        P_stop(run, stop);
        EXPECT_EQ(run.F_finish(), 3) << run.F_text();
        EXPECT_TRUE(F_hasLine(run.F_text(), "message warning ", "stopped")) << run.F_text();
        EXPECT_FALSE(F_saysComplete(run.F_text())) << run.F_text();
        EXPECT_EQ(F_finalFiles(folder), before);
        EXPECT_TRUE(F_partials(folder).empty()) << ::testing::PrintToString(F_partials(folder));
        EXPECT_TRUE(F_partials(temporary).empty()) << ::testing::PrintToString(F_partials(temporary));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, StoppedRun, ::testing::ValuesIn(F_programCases()),
                         [](const ::testing::TestParamInfo<_S_programCase>& info)
                         { return info.param.m_name; });

// The engine stopped in each of its passes on a GNSS job, whose results are written beside the
// GNSS engine's files (the merged reference data, each direction's solution and the options of its
// computation): every earlier file as it was, none of the stopped run's left.
TEST(StoppedEngine, InEachPassLeavesEveryEarlierResultAsItWas)
{
    const CRunFolders folders("stopped_engine");
    const std::string& folder = folders.F_run();
    const std::string& temporary = folders.F_temporary();
    ASSERT_EQ(Exporters_Test::F_runChild({MAKE_SAMPLE_MISSION_PROGRAM, "--gnss-files", folder, "1"},
                                         std::chrono::seconds(120))
                  .exitCode,
              0);
    const std::vector<std::string> arguments{PELKOR_INS_PROGRAM, "/remote", F_join(folder, "job-gnss.xml")};
    {
        CRunningChild earlier(arguments);
        ASSERT_EQ(earlier.F_finish(), 0) << earlier.F_text();
    }
    // Each earlier result marked, so that the same bytes written again by a stopped run show.
    const std::string results = F_join(folder, "gnss");
    for (const char* name : {"result-fw.qdf", "result-bw.qdf", "result.qdf", "rover-merge.sbf",
                             "result-fw.sbf", "result-fw.conf", "result-bw.sbf", "result-bw.conf"})
    {
        ASSERT_TRUE(fs::is_regular_file(F_join(results, name))) << name;
        std::ofstream(F_join(results, name), std::ios::binary | std::ios::app) << "earlier run";
    }
    const auto before = F_finalFiles(folder);

    const struct
    {
        const char* m_pass;
        E_stop m_stop;
        // The file of the pass under way, by its name in its folder.
        const std::string& m_folder;
        const char* m_watched;
        std::uintmax_t m_grown;
    } cases[] = {
        {"forward", E_stop::stopLine, results, ".result-fw.qdf.partial-", 256 * 1024},
        {"backward", E_stop::interrupt, temporary, "bw.partial-", 256 * 1024},
        {"smoothing", E_stop::endOfInput, results, ".result.qdf.partial-", 16 * 1024},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.m_pass) + ", " + F_stopName(c.m_stop));
        CRunningChild run(arguments);
        const std::string prefix = c.m_watched;
        ASSERT_FALSE(F_waitForGrowth(run, c.m_folder, c.m_grown,
                                     [&prefix](const std::string& name)
                                     { return name.rfind(prefix, 0) == 0; })
                         .empty())
            << "the run ended before it was under way:\n"
            << run.F_text();
        P_stop(run, c.m_stop);
        EXPECT_EQ(run.F_finish(), 3) << run.F_text();
        EXPECT_TRUE(F_hasLine(run.F_text(), "message warning ", "was stopped: its results were not written"))
            << run.F_text();
        EXPECT_EQ(F_finalFiles(folder), before);
        EXPECT_TRUE(F_partials(results).empty()) << ::testing::PrintToString(F_partials(results));
        EXPECT_TRUE(F_partials(temporary).empty()) << ::testing::PrintToString(F_partials(temporary));
    }
}

// How a write fails: a disk that fills up halfway, or a file-size limit as "ulimit -f" sets it,
// with SIGXFSZ at its default action (the program itself must ignore it to see the failure).
enum class E_failure
{
    fullDisk,
    fileSizeLimit,
};

class FailedWrite : public ::testing::TestWithParam<std::tuple<_S_programCase, E_failure>>
{
};

TEST_P(FailedWrite, SaysWhyAndLeavesTheEarlierOutputsAsTheyWere)
{
    const _S_programCase& c = std::get<0>(GetParam());
    const E_failure failure = std::get<1>(GetParam());
    const CRunFolders folders("failed_write");
    const std::string& inputs = folders.F_run();
    const std::string outputs = folders.F_folder("out");
    const std::string& temporary = folders.F_temporary();
    std::optional<CSmallFileSystem> small;
    if (failure == E_failure::fullDisk)
    {
        small.emplace(outputs);
        if (!small->F_isMounted())
            GTEST_SKIP() << "no small file system can be mounted here; the file-size limit stands for it";
    }
    P_writeEarlierOutputs(c, inputs, outputs);
    if (HasFatalFailure())
        return;

    std::vector<std::string> arguments = c.m_arguments(inputs, outputs, true);
    std::string reason = "No space left on device";
    if (failure == E_failure::fullDisk)
    {
        ASSERT_TRUE(small->F_fill(64 * 1024, F_join(outputs, "filler")));
    }
    else
    {
        arguments.insert(arguments.begin(), {FILE_SIZE_LIMITED_PROGRAM, "65536"});
        reason = "File too large";
    }
    const auto before = F_finalFiles(outputs);
    CRunningChild run(arguments);
    EXPECT_EQ(run.F_finish(), 2) << run.F_text();
    // Once, at the first write that failed: the run goes no further.
    EXPECT_EQ(F_countLines(run.F_text(), "message error ", reason), 1u) << run.F_text();
    EXPECT_FALSE(F_saysComplete(run.F_text())) << run.F_text();
    EXPECT_EQ(F_finalFiles(outputs), before);
    EXPECT_TRUE(F_partials(outputs).empty()) << ::testing::PrintToString(F_partials(outputs));
    EXPECT_TRUE(F_partials(temporary).empty()) << ::testing::PrintToString(F_partials(temporary));
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, FailedWrite,
                         ::testing::Combine(::testing::ValuesIn(F_programCases()),
                                            ::testing::Values(E_failure::fullDisk, E_failure::fileSizeLimit)),
                         [](const ::testing::TestParamInfo<FailedWrite::ParamType>& info)
                         {
                             return std::get<0>(info.param).m_name +
                                    (std::get<1>(info.param) == E_failure::fullDisk ? "_FullDisk"
                                                                                    : "_FileSizeLimit");
                         });

} // namespace
