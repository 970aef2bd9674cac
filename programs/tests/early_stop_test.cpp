// Every program stopped by a signal at the first instant it can take one (it holds the stop signals
// while its libraries load, or its handlers are in place) and a few milliseconds after its start:
// the stop is said and the run ends with exit code 3 (or with 0 when it was done before the signal
// came), never killed by the signal, and the earlier outputs stay. Mapwright, whose libraries take the
// longest to load, is stopped at 20 ms five times.
#include "programs/tests/program_runs.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

using namespace Programs_Test;

namespace
{

// How a process stands to a signal, from /proc: it holds it (blocked) or has a handler for it.
struct _S_signalState
{
    bool m_started = false; // the program runs, past its exec
    bool m_blocked = false;
    bool m_caught = false;
};

_S_signalState F_signalStateOf(pid_t pid, const std::string& program, int signal)
{
    _S_signalState state;
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    if (error || !fs::equivalent(exe, program, error))
        return state;
    state.m_started = true;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    const unsigned long long bit = 1ull << (signal - 1);
    for (std::string line; std::getline(status, line);)
    {
        if (line.rfind("SigBlk:", 0) == 0)
            state.m_blocked = (std::strtoull(line.c_str() + 7, nullptr, 16) & bit) != 0;
        else if (line.rfind("SigCgt:", 0) == 0)
            state.m_caught = (std::strtoull(line.c_str() + 7, nullptr, 16) & bit) != 0;
    }
    return state;
}

class EarlyStop : public ::testing::TestWithParam<_S_programCase>
{
  protected:
    void SetUp() override
    {
        P_writeEarlierOutputs(GetParam(), m_folders.F_run(), m_folders.F_run());
        if (!HasFatalFailure())
            m_before = F_finalFiles(m_folders.F_run());
    }
    // The run ended by the stop, said, the earlier outputs as they were; or done before it came.
    void P_expectStopped(CRunningChild& run, bool mayBeDone) const
    {
        const int code = run.F_finish();
        if (code == 0 && mayBeDone)
            return;
        EXPECT_EQ(code, 3) << run.F_text();
        EXPECT_TRUE(F_hasLine(run.F_text(), "message warning ", "stopped")) << run.F_text();
        EXPECT_EQ(F_finalFiles(m_folders.F_run()), m_before);
        EXPECT_TRUE(F_partials(m_folders.F_run()).empty())
            << ::testing::PrintToString(F_partials(m_folders.F_run()));
    }

    CRunFolders m_folders{"early_stop"};
    std::map<std::string, std::string> m_before;
};

TEST_P(EarlyStop, AtTheFirstInstantItCanBeTakenIsSaid)
{
    const _S_programCase& c = GetParam();
    const std::vector<std::string> arguments = c.m_arguments(m_folders.F_run(), m_folders.F_run(), true);
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
    {
        SCOPED_TRACE(sigabbrev_np(signal));
        CRunningChild run(arguments);
        _S_signalState state;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (run.F_isRunning() && std::chrono::steady_clock::now() < deadline &&
               !((state = F_signalStateOf(run.F_getProcessId(), arguments.front(), signal)).m_blocked ||
                 state.m_caught))
            std::this_thread::yield();
        ASSERT_TRUE(state.m_blocked || state.m_caught) << run.F_text();
        run.P_signal(signal);
        P_expectStopped(run, false);
    }
}

TEST_P(EarlyStop, AFewMillisecondsAfterTheStartIsSaid)
{
    const _S_programCase& c = GetParam();
    std::vector<std::pair<int, int>> stops{{SIGTERM, 20}, {SIGHUP, 40}, {SIGINT, 60}};
    const bool mapwright = c.m_name == "Mapwright";
    if (mapwright)
        stops.insert(stops.end(), 4, {SIGTERM, 20});
    for (const auto& [signal, milliseconds] : stops)
    {
        SCOPED_TRACE(std::string(sigabbrev_np(signal)) + " at " + std::to_string(milliseconds) + " ms");
        CRunningChild run(c.m_arguments(m_folders.F_run(), m_folders.F_run(), true));
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        // A program that has not come so far yet (its own start is slower in a sanitized build) is
        // stopped by the other test.
        if (!mapwright)
        {
            const _S_signalState state =
                F_signalStateOf(run.F_getProcessId(), c.m_arguments({}, {}, true).front(), signal);
            if (!state.m_blocked && !state.m_caught)
                continue;
        }
        run.P_signal(signal);
        P_expectStopped(run, !mapwright);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, EarlyStop, ::testing::ValuesIn(F_programCases()),
                         [](const ::testing::TestParamInfo<_S_programCase>& info)
                         { return info.param.m_name; });

} // namespace
