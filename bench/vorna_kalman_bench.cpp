// One Kalman cycle of the navigation filter library at its largest layout: 26 error states (the ten base
// states and 16 optional ones) and 53 sigma points, with the noise columns of three process-noise blocks
// (67 propagated columns) and two speed measurements through the model table, so that the propagation,
// the conditioning, the gating and the joint update all run. The IMU step first closes a cycle on the
// trajectory simulator's samples; each iteration is then one vorna_kalmanStep on that cycle's inputs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "vorna/core/kalman_cycle.h"
#include "vorna/tests/simulator/trajectory_simulator.h"
#include "vorna/vorna.h"
#include "vorna/vorna_state.h"

namespace
{

constexpr double kDeg = 3.141592653589793 / 180.0;
constexpr int kRate = 100;

// A speed measurement of one velocity error state (the slot's index picks the state).
void velocityErrorModel(std::int32_t, std::int32_t index, const MeasurementContext& context,
                        SlotMeasurement& out)
{
    const int n = context.sigmaSize.rows;
    const int columns = context.sigmaSize.columns;
    const int row = 3 + index;
    const FilterWeights& w = *context.weights;
    double mean = w.w0m * context.sigmaPoints[row];
    for (int j = 1; j < columns; ++j)
        mean += w.wm * context.sigmaPoints[row + n * j];
    double variance = 0.0;
    for (int j = 1; j < columns; ++j)
        variance +=
            w.wc * (context.sigmaPoints[row + n * j] - mean) * (context.sigmaPoints[row + n * j] - mean);
    const double noise = 0.05;
    out.availability = 1;
    out.rows = 1;
    out.whiteningColumns = 1;
    out.innovation[0] = 0.01 - mean;
    out.centralInnovation[0] = 0.01 - context.sigmaPoints[row];
    out.predictedMean[0] = mean;
    out.whitening[0] = std::sqrt(variance + noise * noise);
    out.noiseRoot[0] = noise;
    for (int j = 0; j < columns; ++j)
        out.sigmaRows[j] = context.sigmaPoints[row + n * j];
}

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
    // Switches of the gyro and accelerometer biases and scale factors, the speed-sensor calibration and the
    // altitude term: 3 + 3 + 3 + 3 + 1 + 2 + 1 = 16 optional states.
    for (int g : {0, 1, 2, 3, 4, 5, 9})
        extended.stateGroupSwitches[g] = 1;
    VORNA_Initialize(&init, &extended);
}

void BM_KalmanCycleLargestLayout(benchmark::State& state)
{
    auto trajectory = vorna_sim::constantTurnTrajectory(45 * kDeg, 7 * kDeg, 10.0, 10.0, 0.5 * kDeg);
    const std::vector<vorna_sim::ImuSample> samples =
        vorna_sim::imuSamples(*trajectory, 0.0, 1.0 / kRate, kRate);
    startRun(vorna_sim::trueState(*trajectory, 0.0));
    VornaState& s = vorna_state();
    for (const vorna_sim::ImuSample& sample : samples)
        VORNA_ImuProcess(sample.angle, sample.velocity, 0);
    vorna_setMeasurementModel(s, 2, velocityErrorModel);
    for (int e = 0; e < 2; ++e)
    {
        s.sensorConfiguration.speedMode[e] = 0;
        s.sensorConfiguration.maximumSdActive.speed[e] = 1.0;
        s.sensorInputs.speed[e] = SpeedInput{0.0, 0.05, 0.0};
    }
    if (s.core.kalman.layout.stateCount != 26 || s.core.kalman.layout.sigmaPointCount != 53)
    {
        state.SkipWithError("the layout is not the largest one");
        return;
    }
    for (auto _ : state)
    {
        s.sensorActive.flags[11] = 1;
        s.sensorActive.flags[12] = 1;
        vorna_kalmanStep(s);
        benchmark::ClobberMemory();
    }
    state.counters["rows"] = s.core.kalmanCycle.passReport[0].componentCount;
    VORNA_Terminate();
}
BENCHMARK(BM_KalmanCycleLargestLayout)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
