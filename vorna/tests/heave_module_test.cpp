// The heave module on synthetic ship motion: exact velocity increments of a vertical swell fed at IMU
// rate with a level, north-facing attitude.
#include "vorna/heave_module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "vorna/attitude.h"
#include "vorna/vorna.h"
#include "vorna/vorna_state.h"

namespace {

constexpr double kPi = vorna_constants::kPi;
const double kIdentity[4] = {1.0, 0.0, 0.0, 0.0};

struct Swell {
  double amplitude = 1.0;  // m
  double period = 10.0;    // s
  // velocity() is the exact derivative of this height, so the integrated module output can be
  // compared with it directly, without a numerical reference.
  double height(double t) const { return amplitude * std::sin(2.0 * kPi * t / period); }
  double velocity(double t) const {
    const double w = 2.0 * kPi / period;
    return amplitude * w * std::cos(w * t);
  }
};

// Sets up a module on its own, without the library state, so these tests drive the filters
// directly. It lives on the heap and belongs to the caller.
std::unique_ptr<HeaveModuleState> moduleAt(int fs) {
  auto h = std::make_unique<HeaveModuleState>();
  vorna_heaveFiltersInitialize(*h, fs, false);
  return h;
}

// Runs the module over the samples [from, to) of the swell.
void run(HeaveModuleState& h, const Swell& swell, long from, long to, const std::function<void(long)>& each) {
  const double dt = 1.0 / h.fs;
  const double zero[3] = {0.0, 0.0, 0.0};
  for (long k = from; k < to; ++k) {
    // The increment spans sample k to k + 1, so after the step the module stands at (k + 1) · dt.
    // Because k is absolute, consecutive calls continue the same swell without a jump in phase.
    // Gravity is not included here.
    const double dv[3] = {0.0, 0.0, swell.velocity((k + 1) * dt) - swell.velocity(k * dt)};
    vorna_heaveModuleStep(h, dv, zero, kIdentity, 0.0);
    if (each) each(k);
  }
}

TEST(HeaveModule, RecoversASwellOnceValid) {
  auto h = moduleAt(100);
  const Swell swell;
  // Valid 60 s of settling plus 300 s of running after the start, not before.
  run(*h, swell, 0, 35999, nullptr);
  // 360 s at 100 Hz are 36000 samples. After 35999 the output must still be flagged, and the
  // single sample that follows must clear the flag, which pins the limit to the sample.
  EXPECT_EQ(h->status & kHeaveNotValid, kHeaveNotValid);
  run(*h, swell, 35999, 36000, nullptr);
  EXPECT_EQ(h->status & kHeaveNotValid, 0);

  double errorSquares = 0.0, truthSquares = 0.0, largest = 0.0, delayedLargest = 0.0;
  HeavePublication published{};
  run(*h, swell, 36000, 48000, [&](long k) {
    // The first 60 s after validity are run but not measured. The remaining 6000 samples cover six
    // whole periods of the swell, so the peaks and the squares are taken over complete waves.
    if (k < 42000) return;
    vorna_heavePublish(*h, published);
    const double t = (k + 1) / 100.0;
    for (int point = 0; point < kHeavePointCount; ++point) {
      EXPECT_EQ(published.published[point][kRealTimeHeave].v[0], h->points[point].position[2]);
    }
    const double heave = published.published[0][kRealTimeHeave].v[0];
    errorSquares += std::pow(heave - swell.height(t), 2);
    truthSquares += std::pow(swell.height(t), 2);
    largest = std::max(largest, std::fabs(heave));
    // Just the peak is kept for the delayed heave: it refers to an earlier time than t, so a
    // comparison sample by sample would need its lag.
    delayedLargest = std::max(delayedLargest, std::fabs(published.published[0][kDelayedHeave].v[0]));
  });
  EXPECT_LT(std::sqrt(errorSquares / truthSquares), 0.05);
  EXPECT_NEAR(largest, 1.0, 0.05);
  // The shortest significant period near 10 s and the phase-compensation delay that follows from it.
  EXPECT_NEAR(h->wave.shortestPeriod, 10.0, 1.0);
  // For a 10 s period the delay is 100 / 640 = 0.156 s. The tolerance leaves room for the smoothed
  // value to trail the latest period estimate.
  EXPECT_NEAR(h->smoothedDelay, h->wave.shortestPeriod * h->wave.shortestPeriod / 640.0, 0.01);
  // The delayed heave of the 100-second window sees the same swell.
  EXPECT_NEAR(delayedLargest, 1.0, 0.1);
}

TEST(HeaveModule, BlockLengthFollowsTheRate) {
  // The length does not rise steadily with the rate: 100 Hz gets half the block of 50 Hz, while
  // 200 Hz gets the longest of the three.
  EXPECT_EQ(vorna_heaveBlockLength(100), 16);
  EXPECT_EQ(vorna_heaveBlockLength(50), 32);
  EXPECT_EQ(vorna_heaveBlockLength(200), 64);
}

TEST(HeaveModule, ConstantAccelerationIsFilteredOut) {
  auto h = moduleAt(50);
  // Accelerations of 0.02, -0.01 and 0.03 m/s², divided by the rate to give increments per sample.
  // Integrated twice without a filter, the vertical one alone would reach about 135 km in 3000 s.
  const double dv[3] = {0.02 / 50, -0.01 / 50, 0.03 / 50}, zero[3] = {0.0, 0.0, 0.0};
  double early = 0.0, late = 0.0;
  for (long k = 0; k < 50L * 3000; ++k) {
    vorna_heaveModuleStep(*h, dv, zero, kIdentity, 0.0);
    if (k == 50L * 400) early = std::fabs(h->points[0].position[2]);
  }
  late = std::fabs(h->points[0].position[2]);
  EXPECT_LT(late, 0.2 * early);
  EXPECT_LT(std::fabs(h->points[0].position[0]), 1e-3);
}

TEST(WaveSpectrum, TenSecondWavesGiveTheirPeriod) {
  WaveSpectrumEstimator w;
  vorna_waveSpectrumInitialize(w);
  // Counts the pushes that return true. The expected number is 1 + 176 / 12 = 15, the integer
  // division dropping the remainder.
  int estimates = 0;
  for (int k = 0; k < 700; ++k) {
    // Samples are 0.5 s apart, so one 10 s wave is 20 samples. With a single sine as input the
    // dominant and the shortest period must both come out near 10 s.
    if (vorna_waveSpectrumPush(w, std::sin(2.0 * kPi * (k * 0.5) / 10.0))) ++estimates;
  }
  // The first estimate needs 512 samples; then one every 12.
  EXPECT_EQ(estimates, 1 + (700 - 512 - 12) / 12);
  EXPECT_NEAR(w.dominantPeriod, 10.0, 0.5);
  EXPECT_NEAR(w.shortestPeriod, 10.0, 1.0);
  EXPECT_EQ(w.shortestPeriodValid, 1);
}

class HeaveRun : public ::testing::Test {
 protected:
  void start(int rate) {
    ASSERT_EQ(VORNA_PreInitialize(), 0);
    VORNA_InitStructure init{};
    VORNA_ExtendedInitStructure extended{};
    ASSERT_EQ(VORNA_InitializeInitStructure(&init, 6), 0);
    ASSERT_EQ(VORNA_InitializeExtendedInitStructure(&extended), 0);
    // Set after the structure has been initialised, so that the initialisation cannot overwrite
    // the rate.
    init.imuRate = rate;
    ASSERT_EQ(VORNA_Initialize(&init, &extended), 0);
  }
  void TearDown() override { VORNA_Terminate(); }
};

TEST_F(HeaveRun, EveryRunStartsTheModuleAfresh) {
  VornaState& s = vorna_state();
  const double centre[3] = {1.0, 2.0, 3.0}, arm[3] = {4.0, 5.0, 6.0};
  EXPECT_EQ(VORNA_SetCenterOfGravity(centre), VORNA_STATUS_BAD_INITIALIZATION);  // no module yet
  start(100);
  ASSERT_EQ(VORNA_SetCenterOfGravity(centre), 0);
  ASSERT_EQ(VORNA_SetHeaveLeverArm(2, arm), 0);
  // The call reports success although it changes nothing; that the arm of point 4 stays zero is
  // checked further down.
  ASSERT_EQ(VORNA_SetHeaveLeverArm(4, centre), 0);  // ignored: point 4 is the IMU
  double back[3];
  ASSERT_EQ(VORNA_GetHeaveLeverArm(2, back), 0);
  EXPECT_EQ(back[1], 5.0);
  EXPECT_EQ(s.heap.heaveModule->leverArms[4][0], 0.0);
  // Every IMU sample steps the module: after its 60 s of settling it runs.
  const double zero[3] = {0.0, 0.0, 0.0}, dv[3] = {0.0, 0.0, 9.80665 / 100.0};
  // 60 s at 100 Hz are 6000 samples: after 5999 the module is still in stage 1, and the next one
  // moves it to stage 3.
  for (int k = 0; k < 5999; ++k) ASSERT_EQ(VORNA_ImuProcess(zero, dv, 0), 0);
  EXPECT_EQ(s.heap.heaveModule->stage, 1);
  ASSERT_EQ(VORNA_ImuProcess(zero, dv, 0), 0);
  EXPECT_EQ(s.heap.heaveModule->stage, 3);
  int32_t status = 0;
  ASSERT_EQ(VORNA_GetHeaveStatus(&status), 0);
  EXPECT_EQ(status, 8);
  double values[7];
  EXPECT_EQ(VORNA_GetRealTimeHeave(5, values), 2);
  EXPECT_EQ(VORNA_GetDelayedHeave(-1, values), 2);
  ASSERT_EQ(VORNA_GetDelayedHeave(4, values), 0);
  EXPECT_EQ(values[6], 100000000.0);

  // The next run, at another rate, keeps nothing of this one.
  start(200);
  // Bound after the new start, so that it refers to the module of this run and not to the one
  // before.
  const HeaveModuleState& h = *s.heap.heaveModule;
  EXPECT_EQ(h.fs, 200);
  EXPECT_EQ(h.blockLength, 64);
  EXPECT_EQ(h.stage, 1);
  EXPECT_EQ(h.settlingCounter, 0);
  EXPECT_EQ(h.status, 24);
  EXPECT_EQ(h.centreOfGravity[0], 0.0);
  EXPECT_EQ(h.leverArms[2][1], 0.0);
  EXPECT_DOUBLE_EQ(h.centreRecord.period, 1.0 / 200.0);
  // The coefficient depends on the sample period, so a value kept from the 100 Hz run would show
  // here. At 200 Hz it is 1 / (1 + 1.5708e-5), about 0.9999843.
  EXPECT_DOUBLE_EQ(h.zHighPass1000.a, 1.0 / (1.0 + kHeavePi * (1.0 / 200.0) / 1000.0));

  // The backward restart brings the geometry back.
  ASSERT_EQ(VORNA_SetCenterOfGravity(centre), 0);
  ASSERT_EQ(VORNA_SetHeaveLeverArm(1, arm), 0);
  ASSERT_EQ(VORNA_InitBwdStpFwdBwdMode(), 0);
  ASSERT_EQ(VORNA_GetCenterOfGravity(back), 0);
  EXPECT_EQ(back[2], 3.0);
  // The negated copy of the centre of gravity has to be restored together with the original, or
  // the two would disagree after the restart.
  EXPECT_EQ(s.heap.heaveModule->centreRecord.negatedCentreOfGravity[2], -3.0);
  ASSERT_EQ(VORNA_GetHeaveLeverArm(1, back), 0);
  EXPECT_EQ(back[0], 4.0);
}

TEST_F(HeaveRun, ASwitchedOffModuleIsLeftAsItIsAndTheNavigationIsTheSame) {
  VornaState& s = vorna_state();
  // Two runs on the same swell, the second without the heave computation.
  const auto run = [&](bool heave, double* states) {
    start(100);
    // The switch has to follow the start, because a new run turns the module on again.
    if (!heave) {
      ASSERT_EQ(VORNA_SetHeaveComputation(0), 0);
    }
    // 80 s, longer than the 60 s of settling, so that the first run really computes heave while
    // the navigation states are formed.
    for (int k = 0; k < 8000; ++k) {
      const double t = k / 100.0;
      const double angle[3] = {0.002 * std::sin(0.7 * t), 0.0, 0.0};
      const double velocity[3] = {0.0, 0.0, (9.80665 + 0.5 * std::sin(2.0 * kPi * t / 8.0)) / 100.0};
      ASSERT_EQ(VORNA_ImuProcess(angle, velocity, 0), 0);
    }
    ASSERT_EQ(VORNA_GetRawNavStates(states), 0);
  };
  double withHeave[15], withoutHeave[15];
  run(true, withHeave);
  EXPECT_EQ(s.heap.heaveModule->stage, 3);
  run(false, withoutHeave);
  // Compared byte by byte, without a tolerance: the heave module may read the navigation but must
  // not influence even the last bit of it.
  EXPECT_EQ(std::memcmp(withHeave, withoutHeave, sizeof withHeave), 0);
  const HeaveModuleState& h = *s.heap.heaveModule;
  EXPECT_EQ(h.stage, 1);
  EXPECT_EQ(h.settlingCounter, 0);
  int32_t status = 0, enabled = 1;
  ASSERT_EQ(VORNA_GetHeaveStatus(&status), 0);
  EXPECT_EQ(status, 8);
  // Starts from ones, so the zeros expected in the first six values prove that the getter wrote
  // them.
  double values[7] = {1, 1, 1, 1, 1, 1, 1};
  ASSERT_EQ(VORNA_GetRealTimeHeave(0, values), 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(values[i], 0.0) << i;
  ASSERT_EQ(VORNA_GetHeaveComputation(&enabled), 0);
  EXPECT_EQ(enabled, 0);
  EXPECT_EQ(VORNA_SetHeaveComputation(2), VORNA_STATUS_BAD_PARAMETER);
  // The backward restart keeps the switch; a new run starts with the module on.
  ASSERT_EQ(VORNA_InitBwdStpFwdBwdMode(), 0);
  ASSERT_EQ(VORNA_GetHeaveComputation(&enabled), 0);
  EXPECT_EQ(enabled, 0);
  start(100);
  ASSERT_EQ(VORNA_GetHeaveComputation(&enabled), 0);
  EXPECT_EQ(enabled, 1);
}

}  // namespace
