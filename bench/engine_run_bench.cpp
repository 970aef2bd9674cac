// A whole run of the engine on the simulated sample mission: PelkorIns processes the mission in three
// passes (forward, backward, smoothing) and writes its three result files. Reported: IMU samples of
// mission data per second of the run, and the child's peak resident memory, for the sample mission
// (five minutes at rest, 25 of motion) and for one four times as long, which must not need more; and
// for the sample mission with one byte of an IMU record's date changed, dated 253 days late, which
// must not need more either (the run ends with exit code 4: it left that record out).
//
// For profiles (scripts/profile.sh): ENGINE_RUN_BENCH_MINUTES gives the minutes of motion of the one
// mission to run instead, and ENGINE_RUN_BENCH_WRAPPER a command, words separated by spaces, that the
// program is run under (a profiler; the memory figure is then the wrapper's).
#include "engine/tests/sample/sample_mission.h"
#include "qdf/qdf_records.h"
#include "qdf/tests/support/qdf_fixture_writer.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace
{

// A fresh folder in the temporary folder, removed with its content; error tells why there is none.
struct _S_folder
{
    std::string path;
    std::string error;
    _S_folder()
    {
        std::error_code failure;
        const std::filesystem::path parent = std::filesystem::temp_directory_path(failure);
        if (failure)
        {
            error = "no temporary folder: " + failure.message();
            return;
        }
        std::string pattern = (parent / "engine-run-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path = pattern;
        else
            error = "cannot create a folder in " + parent.string() + ": " + std::strerror(errno);
    }
    ~_S_folder()
    {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
};

// Runs the program on the job with its standard input held open until it ends (the program stops
// when its input ends) and its output discarded. False when it cannot start or ends with another exit
// code than the one expected; peakKb gets the child's peak resident set.
bool F_runEngine(const std::string& job, long& peakKb, int exitCode = 0)
{
    int input[2];
    if (::pipe2(input, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> words;
    if (const char* wrapper = std::getenv("ENGINE_RUN_BENCH_WRAPPER"))
    {
        std::istringstream stream(wrapper);
        for (std::string word; stream >> word;)
            words.push_back(word);
    }
    words.push_back(PELKOR_INS_PROGRAM);
    words.push_back(job);
    std::vector<char*> arguments;
    for (std::string& word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);
    pid_t child = 0;
    const int spawned = ::posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    int status = 0;
    rusage usage{};
    const bool ended = spawned == 0 && ::wait4(child, &status, 0, &usage) == child;
    ::close(input[1]);
    peakKb = usage.ru_maxrss;
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == exitCode;
}

// The IMU record of the mission at that index dated 253 days late: one byte of its date changed.
bool F_damageImuDate(const std::string& mission, std::size_t record)
{
    const std::vector<std::uint64_t> packets = Qdf_Test::F_packetPositions(mission, "IMU");
    return record < packets.size() &&
           Qdf_Test::F_overwrite(mission, packets[record] + Storage_Qdf::_S_qdfPacketHead::kSize + 5, {199});
}

// range(0): minutes of motion; range(1): 1 for the mission with a damaged IMU date.
void BM_EngineRun(benchmark::State& state)
{
    Engine_Sample::_S_missionSettings settings;
    settings.motionSeconds = static_cast<double>(state.range(0)) * 60.0;
    const bool damaged = state.range(1) != 0;
    _S_folder folder;
    if (folder.path.empty())
    {
        state.SkipWithError(folder.error.c_str());
        return;
    }
    const std::string failure = Engine_Sample::F_writeSampleMission(settings, folder.path);
    if (!failure.empty())
    {
        state.SkipWithError(failure.c_str());
        return;
    }
    const std::string job = (std::filesystem::path(folder.path) / "job.xml").string();
    // In the motion, 20 minutes into the file.
    if (damaged && !F_damageImuDate((std::filesystem::path(folder.path) / "mission.qdf").string(),
                                    static_cast<std::size_t>(1200.0 * settings.imuRate)))
    {
        state.SkipWithError("the IMU date could not be damaged");
        return;
    }
    long peakKb = 0;
    for (auto _ : state)
        if (!F_runEngine(job, peakKb, damaged ? 4 : 0))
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

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Minutes of motion: the sample mission (30 minutes of data) and one four times as long (120).
    auto* run = benchmark::RegisterBenchmark("BM_EngineRun", BM_EngineRun);
    if (const char* minutes = std::getenv("ENGINE_RUN_BENCH_MINUTES"))
    {
        const long motion = std::strtol(minutes, nullptr, 10);
        if (motion <= 0)
        {
            std::fprintf(stderr, "engine_run_bench: ENGINE_RUN_BENCH_MINUTES must be a count above 0\n");
            return 1;
        }
        run->Args({motion, 0});
    }
    else
        run->Args({25, 0})->Args({115, 0})->Args({25, 1});
    run->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
