// A whole run of the engine on the simulated sample mission: PelkorIns processes the mission in three
// passes (forward, backward, smoothing) and writes its three result files. Reported: IMU samples of
// mission data per second of the run, and the child's peak resident memory, for the sample mission
// (five minutes at rest, 25 of motion) and for one four times as long, which must not need more.
#include "engine/tests/sample/sample_mission.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace
{

// A fresh folder, removed with its content.
struct _S_folder
{
    std::string path;
    _S_folder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "engine-run-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~_S_folder()
    {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
};

// Runs the program on the job with its standard input held open until it ends (the program stops
// when its input ends) and its output discarded. False when it cannot start or fails; peakKb gets
// the child's peak resident set.
bool F_runEngine(const std::string& job, long& peakKb)
{
    int input[2];
    if (::pipe2(input, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string program = PELKOR_INS_PROGRAM;
    std::string argument = job;
    char* arguments[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    int status = 0;
    rusage usage{};
    const bool ended = spawned == 0 && ::wait4(child, &status, 0, &usage) == child;
    ::close(input[1]);
    peakKb = usage.ru_maxrss;
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_EngineRun(benchmark::State& state)
{
    Engine_Sample::_S_missionSettings settings;
    settings.motionSeconds = static_cast<double>(state.range(0)) * 60.0;
    _S_folder folder;
    const std::string failure = Engine_Sample::F_writeSampleMission(settings, folder.path);
    if (!failure.empty())
    {
        state.SkipWithError(failure.c_str());
        return;
    }
    const std::string job = (std::filesystem::path(folder.path) / "job.xml").string();
    long peakKb = 0;
    for (auto _ : state)
        if (!F_runEngine(job, peakKb))
        {
            state.SkipWithError("the run failed");
            return;
        }
    const double samples = (settings.restSeconds + settings.motionSeconds) * settings.imuRate;
    state.counters["imu_samples_per_s"] =
        benchmark::Counter(samples * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024.0;
    state.counters["mission_min"] = (settings.restSeconds + settings.motionSeconds) / 60.0;
}

// Minutes of motion: the sample mission (30 minutes of data) and one four times as long (120).
BENCHMARK(BM_EngineRun)->Arg(25)->Arg(115)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
