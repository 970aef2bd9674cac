// Every program on a disk that loses writes: each write to an output's temporary past its first
// 64 KiB is answered as done and nothing of it is kept (the library lose_writes, preloaded into the
// program). No program may give such a file an output's place: each ends with exit 2, the file and
// the reason said, no completion said, and the earlier outputs byte for byte.
#include "programs/tests/program_runs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace Programs_Test;

namespace
{

bool F_saysComplete(const std::string& text)
{
    return F_hasLine(text, "message ", "complete.") || F_hasLine(text, "message ", "completed");
}

// The environment of the children while the object lives: the library preloaded and, for the
// sanitized programs, AddressSanitizer told that a library comes before its own.
class CLosingChildren
{
  public:
    explicit CLosingChildren(const std::string& past, const std::string& match = ".partial-")
    {
        P_set("LD_PRELOAD", LOSE_WRITES_LIBRARY);
        P_set("LOSE_WRITES_PAST", past);
        P_set("LOSE_WRITES_MATCH", match);
        const char* asan = std::getenv("ASAN_OPTIONS");
        P_set("ASAN_OPTIONS", std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0");
    }
    ~CLosingChildren()
    {
        for (const auto& [name, value] : m_previous)
            if (value.first)
                ::setenv(name.c_str(), value.second.c_str(), 1);
            else
                ::unsetenv(name.c_str());
    }
    CLosingChildren(const CLosingChildren&) = delete;
    CLosingChildren& operator=(const CLosingChildren&) = delete;

  private:
    void P_set(const std::string& name, const std::string& value)
    {
        const char* previous = std::getenv(name.c_str());
        m_previous[name] = {previous != nullptr, previous != nullptr ? previous : ""};
        ::setenv(name.c_str(), value.c_str(), 1);
    }

    std::map<std::string, std::pair<bool, std::string>> m_previous;
};

class LostWrites : public ::testing::TestWithParam<_S_programCase>
{
};

TEST_P(LostWrites, NoOutputTakesItsPlaceAndTheFileAndReasonAreSaid)
{
    const _S_programCase& c = GetParam();
    const CRunFolders folders("lost_writes");
    const std::string& inputs = folders.F_run();
    const std::string outputs = folders.F_folder("out");
    P_writeEarlierOutputs(c, inputs, outputs);
    if (HasFatalFailure())
        return;
    const auto before = F_finalFiles(outputs);

    std::string text;
    int exitCode = 0;
    {
        const CLosingChildren losing("65536");
        CRunningChild run(c.m_arguments(inputs, outputs, true));
        exitCode = run.F_finish();
        text = run.F_text();
    }
    EXPECT_EQ(exitCode, 2) << text;
    // The file under the name it is written for (the engine's: its pass file, in the temporary
    // folder), then the reason.
    EXPECT_TRUE(F_hasLine(text, "message error ", outputs + "/") ||
                F_hasLine(text, "message error ", folders.F_temporary() + "/"))
        << text;
    EXPECT_TRUE(F_hasLine(text, "message error ", ": Input/output error")) << text;
    EXPECT_FALSE(F_saysComplete(text)) << text;
    EXPECT_EQ(F_finalFiles(outputs), before);
    EXPECT_TRUE(F_partials(outputs).empty()) << ::testing::PrintToString(F_partials(outputs));
    EXPECT_TRUE(F_partials(folders.F_temporary()).empty())
        << ::testing::PrintToString(F_partials(folders.F_temporary()));
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, LostWrites, ::testing::ValuesIn(F_programCases()),
                         [](const ::testing::TestParamInfo<_S_programCase>& info)
                         { return info.param.m_name; });

// GDAL's DXF writer keeps the entities in a temporary of its own beside the file ("<name>.tmp") and
// copies them into the file at its close: that temporary losing its tail at any of eight points ends
// each run with the file and the reason said, never a crash, the earlier output kept.
TEST(LostWritesOfGdal, ADxfTemporaryLosingItsTailIsRefused)
{
    const CRunFolders folders("lost_writes_dxf");
    const std::string& folder = folders.F_run();
    ASSERT_TRUE(F_writeResult(F_join(folder, "result.qdf"), 5000));
    const std::string output = F_join(folder, "track.dxf");
    const std::vector<std::string> arguments{
        MAPWRIGHT_PROGRAM, "/remote", "/c", "demo-nav", "/f", "DXF", F_join(folder, "result.qdf"), output};
    {
        CRunningChild earlier(arguments);
        ASSERT_EQ(earlier.F_finish(), 0) << earlier.F_text();
    }
    const std::string before = F_fingerprint(output);
    for (const int past : {4096, 20000, 65536, 100000, 150000, 200000, 300000, 400000})
    {
        SCOPED_TRACE(past);
        const CLosingChildren losing(std::to_string(past), ".dxf.tmp");
        CRunningChild run(arguments);
        EXPECT_EQ(run.F_finish(), 2) << run.F_text();
        EXPECT_TRUE(F_hasLine(run.F_text(), "message error ", output + ".tmp: Input/output error"))
            << run.F_text();
        EXPECT_EQ(F_fingerprint(output), before);
        EXPECT_TRUE(F_partials(folder).empty()) << ::testing::PrintToString(F_partials(folder));
    }
}

} // namespace
