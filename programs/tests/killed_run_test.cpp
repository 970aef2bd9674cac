// Every program killed with SIGKILL halfway through a large output: the earlier output is whole, no
// partial file has a final name, and the next run removes what the killed one left.
#include "programs/tests/program_runs.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Programs_Test;

namespace
{

// One program's runs: a large one to kill and a small one to run before and after it, both to the
// same outputs.
struct _S_killCase
{
    std::string m_name;
    // Writes the inputs in the folder.
    std::function<void(const std::string& folder)> m_prepare;
    // The arguments of a run (the program first) over the large input or the small one.
    std::function<std::vector<std::string>(const std::string& folder, bool large)> m_arguments;
    // The final names of the outputs, in the folder.
    std::vector<std::string> m_outputs;
    // The temporary to watch, by its name.
    std::string m_watched;
    // How far it must have grown before the kill.
    std::uintmax_t m_grown = 128 * 1024;
    // The earlier outputs are deleted at the start of a run (the engine's results): the kill must
    // leave none under their names.
    bool m_earlierDeleted = false;
};

std::string F_join(const std::string& folder, const std::string& name)
{
    return (fs::path(folder) / name).string();
}

std::vector<_S_killCase> F_cases()
{
    const auto result = [](const std::string& folder)
    {
        ASSERT_TRUE(F_writeResult(F_join(folder, "large.qdf"), 100000));
        ASSERT_TRUE(F_writeResult(F_join(folder, "small.qdf"), 50));
    };
    const auto input = [](const std::string& folder, bool large, const char* extension)
    { return F_join(folder, std::string(large ? "large" : "small") + extension); };
    return {
        {"Sentrel",
         [](const std::string& folder)
         {
             P_writeNmea(F_join(folder, "large.nmea"), 200000);
             P_writeNmea(F_join(folder, "small.nmea"), 10);
         },
         [=](const std::string& folder, bool large)
         {
             return std::vector<std::string>{SENTREL_PROGRAM, "/remote", input(folder, large, ".nmea"),
                                             F_join(folder, "out.qdf")};
         },
         {"out.qdf"},
         ".out.qdf.partial-"},
        {"Dopplin",
         [](const std::string& folder)
         {
             // Long enough to be caught running: the conversion reads some five million lines a
             // second.
             P_writePd6(F_join(folder, "large.pd6"), 20000);
             P_writePd6(F_join(folder, "small.pd6"), 3);
         },
         [=](const std::string& folder, bool large)
         {
             return std::vector<std::string>{DOPPLIN_PROGRAM, "/remote", input(folder, large, ".pd6"),
                                             F_join(folder, "out.qdf")};
         },
         {"out.qdf"},
         ".out.qdf.partial-"},
        {"Tabulon",
         [](const std::string& folder)
         {
             P_writeSurvey(F_join(folder, "large.txt"), 50000);
             P_writeSurvey(F_join(folder, "small.txt"), 10);
         },
         [=](const std::string& folder, bool large)
         {
             return std::vector<std::string>{TABULON_PROGRAM,
                                             "/remote",
                                             "/def",
                                             c_data + "/survey.def.xml",
                                             input(folder, large, ".txt"),
                                             F_join(folder, "out.qdf")};
         },
         {"out.qdf"},
         ".out.qdf.partial-"},
        {"Templex",
         result,
         [=](const std::string& folder, bool large)
         {
             return std::vector<std::string>{TEMPLEX_PROGRAM,
                                             "/remote",
                                             "/t",
                                             c_data + "/track.tpl.xml",
                                             input(folder, large, ".qdf"),
                                             F_join(folder, "out.txt")};
         },
         {"out.txt"},
         ".out.txt.partial-"},
        {"Trajex",
         result,
         [=](const std::string& folder, bool large)
         {
             return std::vector<std::string>{TRAJEX_PROGRAM,
                                             "/remote",
                                             "/a",
                                             "/c",
                                             "demo-nav",
                                             input(folder, large, ".qdf"),
                                             F_join(folder, "out.sbet")};
         },
         {"out.sbet", "smrmsg_out.sbet"},
         ".out.sbet.partial-"},
        {"Mapwright",
         result,
         [=](const std::string& folder, bool large)
         {
             return std::vector<std::string>{MAPWRIGHT_PROGRAM,
                                             "/remote",
                                             "/c",
                                             "demo-nav",
                                             "/f",
                                             "GeoJSON",
                                             input(folder, large, ".qdf"),
                                             F_join(folder, "out.json")};
         },
         {"out.json"},
         ".out.json.partial-"},
        {"Trackscan",
         [](const std::string& folder)
         {
             ASSERT_TRUE(F_writeResult(F_join(folder, "large.qdf"), 50000));
             ASSERT_TRUE(F_writeResult(F_join(folder, "small.qdf"), 50));
         },
         [=](const std::string& folder, bool large)
         {
             return std::vector<std::string>{TRACKSCAN_PROGRAM, "/remote", input(folder, large, ".qdf"),
                                             F_join(folder, "out.html")};
         },
         {"out.html"},
         ".out.html.partial-",
         // The page's head is written before the records are read, its data at the end.
         1},
        {"PelkorDecode",
         [](const std::string& folder)
         {
             ASSERT_TRUE(F_writeRawLog(F_join(folder, "large.log"), 300000));
             ASSERT_TRUE(F_writeRawLog(F_join(folder, "small.log"), 300));
         },
         [=](const std::string& folder, bool large)
         {
             return std::vector<std::string>{PELKOR_DECODE_PROGRAM,
                                             "/remote",
                                             "/f",
                                             "qdf",
                                             "/decipher",
                                             "no",
                                             "/o",
                                             F_join(folder, "out.qdf"),
                                             input(folder, large, ".log")};
         },
         {"out-ins.qdf", "out.log.xml"},
         ".out-ins.qdf.partial-"},
        {"PelkorIns",
         [](const std::string& folder) { ASSERT_TRUE(F_writeMission(folder, 2)); },
         [](const std::string& folder, bool) {
             return std::vector<std::string>{PELKOR_INS_PROGRAM, "/remote", F_join(folder, "job.xml")};
         },
         {"result-fw.qdf", "result-bw.qdf", "result.qdf"},
         ".result-fw.qdf.partial-",
         128 * 1024,
         true},
    };
}

void PrintTo(const _S_killCase& c, std::ostream* out)
{
    *out << c.m_name;
}

// The run's working data (the engine's pass files) goes to a temporary folder of the test while it
// lives.
class CTemporaryFolderOfChildren
{
  public:
    explicit CTemporaryFolderOfChildren(const std::string& folder)
    {
        if (const char* previous = std::getenv("TMPDIR"))
            m_previous = previous;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    ~CTemporaryFolderOfChildren()
    {
        if (m_previous.empty())
            ::unsetenv("TMPDIR");
        else
            ::setenv("TMPDIR", m_previous.c_str(), 1);
    }
    CTemporaryFolderOfChildren(const CTemporaryFolderOfChildren&) = delete;
    CTemporaryFolderOfChildren& operator=(const CTemporaryFolderOfChildren&) = delete;

  private:
    std::string m_previous;
};

class KilledRun : public ::testing::TestWithParam<_S_killCase>
{
};

TEST_P(KilledRun, LeavesTheEarlierOutputWholeAndItsTemporariesGoWithTheNextRun)
{
    const _S_killCase& c = GetParam();
    Exporters_Test::CScratchFolder scratch("killed_run");
    const std::string folder = scratch.F_path("run");
    const std::string temporary = scratch.F_path("tmp");
    fs::create_directories(folder);
    fs::create_directories(temporary);
    const CTemporaryFolderOfChildren children(temporary);
    c.m_prepare(folder);
    if (HasFatalFailure())
        return;
    std::vector<std::string> outputs;
    for (const std::string& name : c.m_outputs)
        outputs.push_back(F_join(folder, name));

    if (!c.m_earlierDeleted)
    {
        CRunningChild earlier(c.m_arguments(folder, false));
        ASSERT_EQ(earlier.F_finish(), 0) << earlier.F_text();
        for (const std::string& output : outputs)
            ASSERT_TRUE(fs::exists(output)) << output;
    }
    // The files under their final names (a temporary folder's files are not).
    const auto finals = [&folder]
    {
        auto prints = F_snapshot(folder);
        std::erase_if(prints,
                      [](const auto& entry) { return entry.first.find(".partial-") != std::string::npos; });
        return prints;
    };
    const auto before = finals();

    {
        CRunningChild killed(c.m_arguments(folder, true));
        const std::string watched =
            F_waitForGrowth(killed, folder, c.m_grown,
                            [&c](const std::string& name) { return name.rfind(c.m_watched, 0) == 0; });
        ASSERT_FALSE(watched.empty()) << "the run ended before its output had grown:\n" << killed.F_text();
        killed.P_kill();
        EXPECT_EQ(killed.F_finish(), 128 + SIGKILL);
    }
    // The earlier outputs as they were (the engine's deleted at its start, as it does), none under a
    // final name from the killed run; its temporaries are still there.
    EXPECT_FALSE(F_partials(folder).empty());
    if (c.m_earlierDeleted)
    {
        for (const std::string& output : outputs)
            EXPECT_FALSE(fs::exists(output)) << output;
    }
    else
    {
        EXPECT_EQ(finals(), before);
    }

    CRunningChild next(c.m_arguments(folder, false));
    EXPECT_EQ(next.F_finish(), 0) << next.F_text();
    EXPECT_NE(next.F_text().find("temporary files left by interrupted runs were removed"), std::string::npos)
        << next.F_text();
    EXPECT_TRUE(F_partials(folder).empty()) << ::testing::PrintToString(F_partials(folder));
    EXPECT_TRUE(F_partials(temporary).empty()) << ::testing::PrintToString(F_partials(temporary));
    for (const std::string& output : outputs)
        EXPECT_TRUE(fs::exists(output)) << output;
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, KilledRun, ::testing::ValuesIn(F_cases()),
                         [](const ::testing::TestParamInfo<_S_killCase>& info) { return info.param.m_name; });

} // namespace
