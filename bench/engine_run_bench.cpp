// The whole processing run: PelkorIns on the simulated sample mission (forward, backward and
// smoothing passes), as a user runs it, from the start of the program to its end.
#include "engine/tests/sample/sample_mission.h"
#include "foundation/process.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

namespace
{

struct _S_mission
{
    std::filesystem::path folder;
    double imuSamples = 0.0;
};

const _S_mission& F_mission()
{
    static const _S_mission mission = []
    {
        _S_mission made;
        char pattern[] = "/tmp/engine-run-bench-XXXXXX";
        const char* folder = ::mkdtemp(pattern);
        if (!folder)
            return made;
        Engine_Sample::_S_missionSettings settings;
        settings.motionSeconds = 300.0;
        if (!Engine_Sample::F_writeSampleMission(settings, folder).empty())
            return made;
        made.folder = folder;
        made.imuSamples = (settings.restSeconds + settings.motionSeconds) * settings.imuRate;
        return made;
    }();
    return mission;
}

void BM_wholeRun(benchmark::State& state)
{
    const _S_mission& mission = F_mission();
    if (mission.folder.empty())
    {
        state.SkipWithError("the sample mission could not be written");
        return;
    }
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    for (auto _ : state)
    {
        // The program ends its job when its standard input ends: hold a pipe open for the run.
        int input[2];
        if (::pipe2(input, O_CLOEXEC) != 0)
        {
            state.SkipWithError("no pipe");
            break;
        }
        Communication_Process::CProcess engine;
        const std::string job = (mission.folder / "job.xml").string();
        std::filesystem::current_path(mission.folder);
        if (!engine.F_start({PELKOR_INS_PROGRAM, job}, false, input[0], nowhere, nowhere))
        {
            state.SkipWithError("PelkorIns did not start");
            break;
        }
        ::close(input[0]);
        while (engine.F_isRunning())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ::close(input[1]);
        if (engine.F_getExitCode() != 0)
        {
            state.SkipWithError("the run failed");
            break;
        }
    }
    ::close(nowhere);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * mission.imuSamples));
    state.counters["imu_samples"] = mission.imuSamples;
}
BENCHMARK(BM_wholeRun)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
