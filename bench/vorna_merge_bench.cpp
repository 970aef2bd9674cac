// The forward/backward merge of the smoothing pass, one time slot of 200 IMU samples (a Kalman cycle at
// 200 Hz) at a time through VORNA_FwdBwdMergeTimeSlotSamples, as the engine calls it: every sample merged
// with both solutions' covariances at that sample, and its covariance record written. The two solutions
// are those of a vehicle at 5 m/s, a centimetre, a millimetre a second and a thousandth of a degree
// apart, with correlated covariances of a navigation that fixes hold to centimetres, each growing by a
// fifth over its propagation across the slot. Reported: merged samples per second on one core.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "vorna/vorna.h"
#include "vorna/vorna_state.h"

namespace
{

constexpr double kDeg = 3.141592653589793 / 180.0;
constexpr double kRadius = 6378137.0;
constexpr int kRate = 200;
constexpr int kStates = 15;

// Position quaternion q_Geo,v of a latitude and longitude with no wander angle.
void positionQuaternion(double latitude, double longitude, double* q)
{
    const double co = std::cos(latitude / 2), so = std::sin(latitude / 2);
    const double cr = std::cos(longitude / 2), sr = std::sin(longitude / 2);
    const double ct = std::cos(0.7853981633974483), st = std::sin(0.7853981633974483);
    q[0] = ct * cr * co - st * sr * so;
    q[1] = st * co * sr - ct * so * cr;
    q[2] = st * so * cr + ct * co * sr;
    q[3] = ct * sr * so + st * cr * co;
}

// A correlated covariance with the given deviations: A·Aᵀ with A = diag(sd)·(I + 0.3·R), R fixed.
std::array<double, 100> covariance(const std::array<double, 10>& sd, double scale)
{
    std::array<double, 100> a{}, p{};
    unsigned seed = 12345;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
        {
            seed = seed * 1103515245U + 12345U;
            const double r = static_cast<double>((seed >> 8) % 2001) / 1000.0 - 1.0;
            a[i * 10 + j] = sd[i] * scale * ((i == j ? 1.0 : 0.0) + 0.3 * r);
        }
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
        {
            double v = 0.0;
            for (int k = 0; k < 10; ++k)
                v += a[i * 10 + k] * a[j * 10 + k];
            p[i * 10 + j] = v;
        }
    return p;
}

void BM_MergeTimeSlotSamples(benchmark::State& state)
{
    // The merge reads the slot length from the library's configuration alone.
    VORNA_PreInitialize();
    vorna_state().configuration.kalmanImuCount = kRate;
    const int n = kRate;
    const double startLatitude = 47.5 * kDeg, startLongitude = -3.25 * kDeg;

    std::vector<double> forward(static_cast<std::size_t>(kStates) * n), backward(forward.size());
    for (int k = 0; k < n; ++k)
    {
        double* f = forward.data() + kStates * k;
        double* b = backward.data() + kStates * k;
        const double t = static_cast<double>(k) / kRate;
        const double latitude = startLatitude + 5.0 * t / kRadius;
        positionQuaternion(latitude, startLongitude, f);
        positionQuaternion(latitude + 0.01 / kRadius, startLongitude - 0.005 / kRadius, b);
        f[4] = 12.0;
        b[4] = 12.02;
        const double velocity[3] = {5.0, 0.1 * std::sin(t), 0.01};
        const double heading = 0.3 + 0.01 * t;
        for (int i = 0; i < 3; ++i)
        {
            f[5 + i] = velocity[i];
            b[5 + i] = velocity[i] + 0.001;
        }
        f[8] = std::cos(heading / 2);
        f[9] = 0.0;
        f[10] = 0.0;
        f[11] = std::sin(heading / 2);
        b[8] = std::cos((heading + 0.001 * kDeg) / 2);
        b[9] = 0.0;
        b[10] = 0.0;
        b[11] = std::sin((heading + 0.001 * kDeg) / 2);
        for (int i = 12; i < 15; ++i)
            f[i] = b[i] = 0.01 * (i - 11);
    }
    // Horizontal position (m), azimuth offset (deg), altitude (m), velocity (m/s), attitude (deg).
    const std::array<double, 10> sd = {0.02, 0.02, 1e-6, 0.03, 0.005, 0.005, 0.004, 0.003, 0.003, 0.01};
    const std::array<double, 100> forwardStart = covariance(sd, 1.0), forwardEnd = covariance(sd, 1.1);
    const std::array<double, 100> backwardStart = covariance(sd, 1.2), backwardEnd = covariance(sd, 1.3);
    std::vector<double> merged(forward.size()), covariances(static_cast<std::size_t>(28) * n);
    for (auto _ : state)
    {
        const VORNA_Status status = VORNA_FwdBwdMergeTimeSlotSamples(
            forward.data(), backward.data(), forwardStart.data(), backwardStart.data(), forwardEnd.data(),
            backwardEnd.data(), merged.data(), covariances.data());
        if (status != 0)
        {
            state.SkipWithError("the merge failed");
            break;
        }
        benchmark::DoNotOptimize(merged.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n));
    VORNA_Terminate();
}

} // namespace

BENCHMARK(BM_MergeTimeSlotSamples)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
