// A whole forward run of the navigation filter library: IMU samples per second on one core with the IMU
// step at 100 Hz, a Kalman cycle every second and a GNSS fix at every Kalman epoch. The mission is ten
// minutes of a land vehicle circling at 10 m/s and 6 deg/s; each iteration starts a run at its start.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "vorna/tests/simulator/trajectory_simulator.h"
#include "vorna/vorna.h"

namespace
{

constexpr double kDeg = 3.141592653589793 / 180.0;
constexpr int kRate = 100;
constexpr VORNA_SensorCode kGps1 = 0x67707331;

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
    extended.horizontalPositionSd = 1.0;
    extended.stateGroupSwitches[0] = 1;
    extended.stateGroupSwitches[2] = 1;
    VORNA_Initialize(&init, &extended);
    VORNA_SetupSensorMinimumSd(0x6E6F6E65 /* none */);
    VORNA_SetSensorOpMode(kGps1, 1);
}

void BM_ForwardRunWithGnss100Hz(benchmark::State& state)
{
    auto trajectory = vorna_sim::constantTurnTrajectory(45 * kDeg, 7 * kDeg, 100.0, 10.0, 6.0 * kDeg);
    const int count = 600 * kRate;
    const std::vector<vorna_sim::ImuSample> samples =
        vorna_sim::imuSamples(*trajectory, 0.0, 1.0 / kRate, count);
    std::vector<VORNA_PositionRecord> fixes;
    for (int k = 1; k <= count / kRate; ++k)
    {
        const vorna_sim::TrueState truth = vorna_sim::trueState(*trajectory, k);
        VORNA_PositionRecord fix{};
        fix.latitude = truth.latitude;
        fix.longitude = truth.longitude;
        fix.sdNorth = fix.sdEast = 0.02;
        fix.time = -1.0;
        fix.quality = 4;
        fixes.push_back(fix);
    }
    const vorna_sim::TrueState start = vorna_sim::trueState(*trajectory, 0.0);
    for (auto _ : state)
    {
        state.PauseTiming();
        startRun(start);
        state.ResumeTiming();
        for (int i = 0; i < count; ++i)
        {
            const bool closing = (i + 1) % kRate == 0;
            if (closing)
                VORNA_SetSensorPosition(kGps1, &fixes[static_cast<size_t>(i / kRate)]);
            benchmark::DoNotOptimize(VORNA_ImuProcess(samples[static_cast<size_t>(i)].angle,
                                                      samples[static_cast<size_t>(i)].velocity, 0));
            if (closing)
                benchmark::DoNotOptimize(VORNA_KalmanProcess());
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
    VORNA_Terminate();
}
BENCHMARK(BM_ForwardRunWithGnss100Hz)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
