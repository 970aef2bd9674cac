// The program Trajex as a real child over pipes, as the GUI runs it.
#include "exporters/common/tests/fixtures/exporter_test_support.h"
#include "exporters/common/tests/fixtures/result_file_writer.h"
#include "platform/file_lock.h"
#include "platform/tests/support/special_outputs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <unistd.h>

using namespace Exporters_Test;

namespace
{

// TRAJEX_PROGRAM is a macro that must expand to something a std::string can be built from. The
// path goes first in every argument list given to F_runChild.
const std::string c_program = TRAJEX_PROGRAM;

// Every result file the tests write themselves gets this one origin. The test that cuts a file
// relies on it: two files with the same origin are expected to begin with the same UTC packet.
Tools_DateTime::CDateTime F_origin()
{
    Tools_DateTime::CDateTime origin;
    origin.P_setDateTime(2021, 1, 15, 9, 30, 15, 5000000);
    return origin;
}

TEST(TrajexProcessTest, RemoteExportEndsByItselfWithTheFilesInPlace)
{
    CScratchFolder folder("trajex_process");
    ASSERT_TRUE(F_writeSmoothedResult(folder.F_path("result.qdf"), F_demoTrajectory(1000), F_origin()));
    // /a asks for the accuracy file and "/an accuracy" names it after the output: run.out gives
    // run-accuracy.out in the same folder.
    const _S_childRun run = F_runChild({c_program, "/remote", "/a", "/an", "accuracy", "/c", "demo-nav",
                                        folder.F_path("result.qdf"), folder.F_path("run.out")});
    EXPECT_EQ(run.exitCode, 0);
    // The whole output is compared, so one extra warning or a second progress line would fail the
    // test. In remote mode lines end with \r\n, unlike the usage text, which ends its lines with
    // \n.
    EXPECT_EQ(run.output, "progress 100.000000\r\n");
    EXPECT_EQ(run.error, "");
    // 1000 points at 136 bytes a record make 136000 bytes, and the accuracy file holds 80 bytes
    // for each of the same points, 80000 in all.
    EXPECT_EQ(std::filesystem::file_size(folder.F_path("run.out")), 136000u);
    EXPECT_EQ(std::filesystem::file_size(folder.F_path("run-accuracy.out")), 80000u);
}

TEST(TrajexProcessTest, AFailedOrIncompleteExportEndsWithItsOwnExitCode)
{
    CScratchFolder folder("trajex_process");
    const _S_childRun run = F_runChild(
        {c_program, "/remote", "/c", "demo-nav", folder.F_path("missing.qdf"), folder.F_path("run.out")});
    // Exit code 2 stands for an export that wrote nothing because of an error; 4, further down,
    // for one that ended but could not deliver all that was asked.
    EXPECT_EQ(run.exitCode, 2);
    // The order matters here: the cause comes first, then the notice that the output was not
    // written, and the closing progress line appears even after a failure.
    EXPECT_EQ(
        run.output,
        "message error \"failed to open input file " + folder.F_path("missing.qdf") +
            ": No such file or directory.\"\r\nmessage info \"the export did not complete: the output file " +
            folder.F_path("run.out") + " was not written.\"\r\nprogress 100.000000\r\n");

    // Input data lost on the way: the output is written, the loss said, the exit code 4.
    const _S_damagedResult late = F_writeDamagedResults(folder.F_folder().string(), F_origin())[1];
    // Here run.out does not exist yet, since the failed run above left none, so the size checked
    // below can come only from this run.
    const _S_childRun incomplete =
        F_runChild({c_program, "/remote", "/c", "demo-nav", late.path, folder.F_path("run.out")});
    EXPECT_EQ(incomplete.exitCode, 4);
    EXPECT_EQ(incomplete.output, "message warning \"" + late.warnings[0] + "\"\r\nprogress 100.000000\r\n");
    // 299 whole records of 136 bytes, 40664 in all: what could be read is exported, and no partial
    // record is left at the end.
    EXPECT_EQ(std::filesystem::file_size(folder.F_path("run.out")), 299u * 136u);
}

// A selection that holds no record writes nothing, with or without a window: a window outside the
// data, a result that holds its UTC packet alone, one cut inside its first navigation packet, one
// whose every record is damaged. The earlier files stay, a warning says why, the run ends with 4.
TEST(TrajexProcessTest, ASelectionOfNoRecordKeepsTheEarlierFiles)
{
    CScratchFolder folder("trajex_process");
    ASSERT_TRUE(F_writeSmoothedResult(folder.F_path("result.qdf"), F_demoTrajectory(100), F_origin()));
    // An empty trajectory leaves a file with the UTC packet alone. It serves as an input of its
    // own and, through its length, shows where the first navigation packet begins in result.qdf.
    ASSERT_TRUE(F_writeSmoothedResult(folder.F_path("utc-only.qdf"), {}, F_origin()));
    const std::string utcOnly = F_readFile(folder.F_path("utc-only.qdf"));
    // The cut keeps the UTC packet and 40 bytes more, which end inside the first navigation
    // packet. The unnamed stream is closed at the end of the statement, so the bytes are on disk
    // before a child opens the file.
    std::ofstream(folder.F_path("cut.qdf"), std::ios::binary)
        << F_readFile(folder.F_path("result.qdf")).substr(0, utcOnly.size() + 40);
    std::vector<_S_trajectoryPoint> damaged = F_demoTrajectory(10);
    // A height that is not a number makes a record count as damaged. With all ten points changed,
    // no usable record remains, although the file itself is complete.
    for (_S_trajectoryPoint& point : damaged)
        point.ellipsoidHeight = std::nan("");
    ASSERT_TRUE(F_writeSmoothedResult(folder.F_path("damaged.qdf"), damaged, F_origin()));
    const std::string output = folder.F_path("run.out");
    const std::string window =
        "message warning \"no record of the channel lies in the window of /from and /to: "
        "nothing is written, the output file " +
        output + " is kept as it was.\"";
    const std::string none = "message warning \"the channel demo-nav holds no record to export: nothing is "
                             "written, the output file " +
                             output + " is kept as it was.\"";
    // The warning must name the real cause. The first two inputs hold good records that the window
    // misses, so the window is blamed; the last case has a window too, but its records are all
    // damaged, so the channel is reported as empty instead.
    const struct
    {
        std::vector<std::string> window;
        const char* input;
        std::string warning;
    } cases[] = {
        {{"/from", "1e6"}, "result.qdf", window},
        {{"/to", "-5"}, "result.qdf", window},
        {{}, "utc-only.qdf", none},
        {{}, "cut.qdf", none},
        {{}, "damaged.qdf", none},
        {{"/from", "0.5"}, "damaged.qdf", none},
    };
    for (const auto& selection : cases)
    {
        SCOPED_TRACE(std::string(selection.input) + " " + ::testing::PrintToString(selection.window));
        // Both files are written anew for each case, so a case that wrongly replaced them cannot
        // spoil the next one. Their texts differ, which would also reveal a mix-up between the
        // two.
        std::ofstream(output) << "earlier";
        std::ofstream(folder.F_path("run-accuracy.out")) << "earlier accuracy";
        std::vector<std::string> arguments{c_program, "/remote", "/a", "/an", "accuracy", "/c", "demo-nav"};
        // The window options, if there are any, go before the two paths. An empty window adds
        // nothing, so the same code serves the cases without one.
        arguments.insert(arguments.end(), selection.window.begin(), selection.window.end());
        arguments.insert(arguments.end(), {folder.F_path(selection.input), output});
        const _S_childRun run = F_runChild(arguments);
        EXPECT_EQ(run.exitCode, 4);
        // Searched for rather than compared whole, because a damaged or cut input may bring
        // further messages of its own.
        EXPECT_NE(run.output.find(selection.warning), std::string::npos) << run.output;
        EXPECT_EQ(F_readFile(output), "earlier");
        EXPECT_EQ(F_readFile(folder.F_path("run-accuracy.out")), "earlier accuracy");
    }
}

// The SBET and its accuracy file are one set: a run on an output that another run writes is refused,
// naming the other, and leaves both files as they were; the lock goes with the run that held it.
TEST(TrajexProcessTest, ARunOnAnOutputInUseIsRefused)
{
    CScratchFolder folder("trajex_process");
    ASSERT_TRUE(F_writeSmoothedResult(folder.F_path("result.qdf"), F_demoTrajectory(100), F_origin()));
    const std::string output = folder.F_path("run.out");
    std::ofstream(output) << "earlier";
    std::ofstream(folder.F_path("run-accuracy.out")) << "earlier accuracy";
    const std::vector<std::string> arguments{
        c_program, "/remote", "/a", "/an", "accuracy", "/c", "demo-nav", folder.F_path("result.qdf"), output};
    {
        // The other run, as the lock of the output's folder shows it.
        Platform::CFileLock other;
        std::string error;
        // The lock file lies beside the output and is named after it: a dot, the file name, then
        // ".lock". A change of this scheme in the program must be followed here, or the child
        // would find no lock and replace the files.
        ASSERT_EQ(other.F_acquire(folder.F_path(".run.out.lock"), error),
                  Platform::CFileLock::E_result::acquired);
        const _S_childRun run = F_runChild(arguments);
        EXPECT_EQ(run.exitCode, 2);
        // The test process itself holds the lock, so the process number in the refusal has to be
        // its own, from getpid().
        EXPECT_NE(run.output.find("message error \"the output file " + output +
                                  " is being written by another run (process " + std::to_string(::getpid()) +
                                  "): it is not replaced.\""),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(F_readFile(output), "earlier");
        EXPECT_EQ(F_readFile(folder.F_path("run-accuracy.out")), "earlier accuracy");
    }
    // The same arguments succeed now because the inner block has ended and destroyed the lock
    // object. Without that block the lock would last until the end of the test and this run would
    // be refused too.
    const _S_childRun run = F_runChild(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(std::filesystem::file_size(output), 100u * 136u);
    EXPECT_EQ(std::filesystem::file_size(folder.F_path("run-accuracy.out")), 100u * 80u);
    // The finished run must also clear away its own lock file, so that nothing but the results
    // stays in the folder.
    EXPECT_FALSE(std::filesystem::exists(folder.F_path(".run.out.lock")));
}

// A device or a FIFO is written as it stands, a link through to its file; a link that leads nowhere
// is refused with the reason. None is replaced by a file.
TEST(TrajexProcessTest, DevicesPipesAndLinksAreWrittenNeverReplaced)
{
    CScratchFolder folder("trajex_process");
    ASSERT_TRUE(F_writeSmoothedResult(folder.F_path("result.qdf"), F_demoTrajectory(100), F_origin()));
    // The helper gets three callbacks: one runs the export on a given path, one gives the start of
    // the refusal, up to where the system's reason follows, and one checks the bytes that arrived,
    // 100 records of 136 bytes.
    Platform_Test::P_checkSpecialOutputs(
        folder.F_path("out"),
        [&](const std::string& path)
        {
            const _S_childRun run =
                F_runChild({c_program, "/remote", "/c", "demo-nav", folder.F_path("result.qdf"), path});
            return Platform_Test::_S_specialRun{run.exitCode, run.output};
        },
        [](const std::string& path) { return "failed to create the output file " + path + ": "; },
        [](const std::string& written) { EXPECT_EQ(written.size(), 100u * 136u); });
}

TEST(TrajexProcessTest, BadCommandLinesPrintTheUsage)
{
    const std::string syntax = "command line syntax is not valid.\n";
    // Each case lists the arguments after the program name and the exact error text. Most stop at
    // the first error; a bad /dec goes on to the path check. "/Remote" is not recognised as
    // /remote, so it stays in the list and is counted as a third path.
    const struct
    {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{"in.qdf", "out.sbet"}, syntax + "/c: the channel to export is missing\n"},
        {{"in.qdf", "out.sbet", "/c"}, syntax + "/c: a channel label expected, none given\n"},
        {{"/c", "NAV", "/tr", "month", "in.qdf", "out.sbet"},
         syntax + "/tr: week or day expected, not 'month'\n"},
        {{"/c", "NAV", "/an", "both", "in.qdf", "out.sbet"},
         syntax + "/an: smrmsg or accuracy expected, not 'both'\n"},
        {{"/c", "NAV", "/from", "soon", "in.qdf", "out.sbet"},
         syntax + "/from: a time in seconds expected, not 'soon'\n"},
        {{"/c", "NAV", "/from", "20", "/to", "10", "in.qdf", "out.sbet"},
         syntax + "/from is after /to: the window holds no time\n"},
        // A bad decimation, then the paths that it leaves one too many.
        {{"/c", "NAV", "/dec", "0", "in.qdf", "out.sbet"},
         syntax + "/dec: a count from 1 expected, not '0'\n" + syntax +
             "an input and an output expected, 4 given: '/dec', '0', 'in.qdf', 'out.sbet'\n"},
        {{"/c", "NAV", "/dec", "often", "in.qdf", "out.sbet"},
         syntax + "/dec: a count from 1 expected, not 'often'\n" + syntax +
             "an input and an output expected, 4 given: '/dec', 'often', 'in.qdf', 'out.sbet'\n"},
        {{"/c", "NAV", "/utcOrigin", "15/01/2021", "in.qdf", "out.sbet"},
         syntax + "/utcOrigin: a UTC date and time yyyy-mm-ddThh:mm:ss.sss expected, not '15/01/2021'\n"},
        {{"/c", "NAV", "/Remote", "in.qdf", "out.sbet"},
         syntax + "an input and an output expected, 3 given: '/Remote', 'in.qdf', 'out.sbet'\n"},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> arguments{c_program};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const _S_childRun run = F_runChild(arguments);
        EXPECT_EQ(run.exitCode, 255) << c.arguments.back();
        EXPECT_EQ(run.error, c.error);
        // rfind with position 0 can match only at the very start, so this checks that the usage
        // opens the output without fixing the rest of its text.
        EXPECT_EQ(run.output.rfind("Usage : Trajex [/version] [/remote] [/autostart {on|off}]\n", 0), 0u);
    }
}

TEST(TrajexProcessTest, OptionsInAnyCaseAndPlaceAreAccepted)
{
    CScratchFolder folder("trajex_process");
    ASSERT_TRUE(F_writeSmoothedResult(folder.F_path("result.qdf"), F_demoTrajectory(30), F_origin()));
    // The input comes first and the output stands among the options, so only the relative order of
    // the two paths counts. "Day" shows that the value of /tr may be in any case, and "1e2" that a
    // time may have an exponent.
    const _S_childRun run =
        F_runChild({c_program, folder.F_path("result.qdf"), "/tr", "Day", "/remote", "/dec", "10", "/c",
                    "demo-nav", "/utcOrigin", "2021-01-15T09:30:15.500", "/toffset", "0.5",
                    folder.F_path("run.out"), "/from", "0", "/to", "1e2"});
    // Bounds wider than the data bring warnings but lose no record, so the exit code stays 0 and
    // not 4.
    EXPECT_EQ(run.exitCode, 0) << run.error;
    // The offset moves the first date to 0.5 s, after /from; the last one is 3.4 s.
    EXPECT_EQ(run.output,
              "message warning \"the value of the /from argument is lower than the timestamp of the first "
              "data in the channel.\"\r\nmessage warning \"the value of the /to argument is greater than "
              "the timestamp of the last data in the channel.\"\r\nprogress 100.000000\r\n");
    // One point in ten is kept, so 30 points give 3 records, 408 bytes.
    EXPECT_EQ(std::filesystem::file_size(folder.F_path("run.out")), 3u * 136u);
}

} // namespace
