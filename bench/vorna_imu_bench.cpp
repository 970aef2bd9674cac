// The IMU step of the navigation filter library at 200 Hz: IMU samples processed per second on one core.
// The samples are the exact increments of a ten-minute turn from the trajectory simulator; each
// iteration starts a run at the trajectory's start and processes all of them (a Kalman cycle falls due
// every 200 samples, a frame update every 20). heave:1 steps the heave module at every sample, as the
// library does by default; heave:0 leaves it out, as the engine does for a job without heave output.
#include <benchmark/benchmark.h>

#include <vector>

#include "vorna/tests/simulator/trajectory_simulator.h"
#include "vorna/vorna.h"

namespace
{

constexpr double kDeg = 3.141592653589793 / 180.0;
constexpr int kRate = 200;

void startRun(const vorna_sim::TrueState& start)
{
    VORNA_PreInitialize();
    VORNA_InitStructure init{};
    VORNA_ExtendedInitStructure extended{};
    VORNA_InitializeInitStructure(&init, 6);
    VORNA_InitializeExtendedInitStructure(&extended);
    init.imuRate = kRate;
    init.vehicleType = 0;
    init.latitude = start.latitude;
    init.longitude = start.longitude;
    init.altitude = start.height;
    init.heading = start.heading;
    init.roll = start.roll;
    init.pitch = start.pitch;
    for (int i = 0; i < 3; ++i)
        init.velocity[i] = start.velocity[i];
    init.alignmentState = 4;
    extended.headingSd = 0.1 * kDeg;
    VORNA_Initialize(&init, &extended);
}

void BM_ImuStep200Hz(benchmark::State& state)
{
    auto trajectory = vorna_sim::constantTurnTrajectory(45 * kDeg, 7 * kDeg, 10.0, 10.0, 0.5 * kDeg);
    const std::vector<vorna_sim::ImuSample> samples =
        vorna_sim::imuSamples(*trajectory, 0.0, 1.0 / kRate, 600 * kRate);
    const vorna_sim::TrueState start = vorna_sim::trueState(*trajectory, 0.0);
    for (auto _ : state)
    {
        state.PauseTiming();
        startRun(start);
        VORNA_SetHeaveComputation(static_cast<int32_t>(state.range(0)));
        state.ResumeTiming();
        for (const vorna_sim::ImuSample& s : samples)
        {
            benchmark::DoNotOptimize(VORNA_ImuProcess(s.angle, s.velocity, 0));
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(samples.size()));
    VORNA_Terminate();
}
BENCHMARK(BM_ImuStep200Hz)->ArgName("heave")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
