// Every program killed with SIGKILL halfway through a large output: the earlier output is whole, no
// partial file has a final name, and the next run removes what the killed one left.
#include "programs/tests/program_runs.h"

#include <gtest/gtest.h>

using namespace Programs_Test;

namespace
{

class KilledRun : public ::testing::TestWithParam<_S_programCase>
{
};

TEST_P(KilledRun, LeavesTheEarlierOutputWholeAndItsTemporariesGoWithTheNextRun)
{
    const _S_programCase& c = GetParam();
    const CRunFolders folders("killed_run");
    const std::string& folder = folders.F_run();
    const std::string& temporary = folders.F_temporary();
    c.m_prepare(folder);
    if (HasFatalFailure())
        return;
    std::vector<std::string> outputs;
    for (const std::string& name : c.m_outputs)
        outputs.push_back(F_join(folder, name));

    {
        CRunningChild earlier(c.m_arguments(folder, folder, false));
        ASSERT_EQ(earlier.F_finish(), 0) << earlier.F_text();
        for (const std::string& output : outputs)
            ASSERT_TRUE(fs::exists(output)) << output;
    }
    const auto before = F_finalFiles(folder);

    {
        CRunningChild killed(c.m_arguments(folder, folder, true));
        const std::string watched =
            F_waitForGrowth(killed, folder, c.m_grown,
                            [&c](const std::string& name) { return name.rfind(c.m_watched, 0) == 0; });
        ASSERT_FALSE(watched.empty()) << "the run ended before its output had grown:\n" << killed.F_text();
        killed.P_kill();
        EXPECT_EQ(killed.F_finish(), 128 + SIGKILL);
    }
    // The earlier outputs as they were, none under a final name from the killed run; its
    // temporaries are still there, and the engine's lock file on its outputs, which the next run
    // takes.
    EXPECT_FALSE(F_partials(folder).empty());
    auto after = F_finalFiles(folder);
    std::erase_if(after, [](const auto& entry) { return entry.first.ends_with(".lock"); });
    EXPECT_EQ(after, before);

    CRunningChild next(c.m_arguments(folder, folder, false));
    EXPECT_EQ(next.F_finish(), 0) << next.F_text();
    EXPECT_NE(next.F_text().find("temporary files left by interrupted runs were removed"), std::string::npos)
        << next.F_text();
    EXPECT_TRUE(F_partials(folder).empty()) << ::testing::PrintToString(F_partials(folder));
    EXPECT_TRUE(F_partials(temporary).empty()) << ::testing::PrintToString(F_partials(temporary));
    for (const std::string& output : outputs)
        EXPECT_TRUE(fs::exists(output)) << output;
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, KilledRun, ::testing::ValuesIn(F_programCases()),
                         [](const ::testing::TestParamInfo<_S_programCase>& info)
                         { return info.param.m_name; });

} // namespace
