// Forward/backward smoothing through the C interface: a 30-minute mission on the trajectory simulator
// with a tactical-grade IMU and 1 Hz GNSS fixes of 2 cm noise, interrupted for 60 s. The forward pass
// saves the navigation state of every IMU sample and the base covariance of every Kalman cycle; the
// library restarts backwards from the last forward state, the backward pass runs over the same
// samples in reverse, and every time slot is merged.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "vorna/attitude.h"
#include "vorna/tests/simulator/trajectory_simulator.h"
#include "vorna/vorna.h"

namespace {

constexpr double kDeg = vorna_constants::kDegToRad;
constexpr VORNA_SensorCode kGps1 = 0x67707331;
constexpr int kRate = 100;
constexpr double kDuration = 1800.0;
constexpr double kOutageStart = 900.0, kOutageEnd = 960.0;
constexpr double kGnssNoise = 0.02;
// Slow enough that the IMU period between the two states of a record (2 cm) stays at the noise level.
constexpr double kSpeed = 2.0;  // m/s

using State = std::array<double, 15>;
using Covariance = std::array<double, 100>;

void check(VORNA_Status status, const char* what) { ASSERT_EQ(status, 0) << what; }

// Horizontal position error (m) of a navigation state record against the truth.
double horizontalError(const State& s, const vorna_sim::TrueState& truth) {
  const double q0 = s[0], q1 = s[1], q2 = s[2], q3 = s[3];
  const double r10 = 2.0 * (q1 * q2 + q0 * q3), r11 = q0 * q0 - q1 * q1 + q2 * q2 - q3 * q3;
  const double latitude = std::atan2(2.0 * (q2 * q3 - q0 * q1), std::sqrt(r10 * r10 + r11 * r11));
  const double longitude = std::atan2(2.0 * (q1 * q3 + q0 * q2), q0 * q0 - q1 * q1 - q2 * q2 + q3 * q3);
  const double north =
      (latitude - truth.latitude) * (vorna_sim::meridianRadius(truth.latitude) + truth.height);
  const double east = std::remainder(longitude - truth.longitude, 2.0 * 3.141592653589793) *
                      (vorna_sim::primeVerticalRadius(truth.latitude) + truth.height) *
                      std::cos(truth.latitude);
  return std::hypot(north, east);
}

// Horizontal distance (m) between the positions of two navigation state records.
double horizontalDistance(const State& a, const State& b) {
  vorna_sim::TrueState reference{};
  const double q0 = b[0], q1 = b[1], q2 = b[2], q3 = b[3];
  const double r10 = 2.0 * (q1 * q2 + q0 * q3), r11 = q0 * q0 - q1 * q1 + q2 * q2 - q3 * q3;
  reference.latitude = std::atan2(2.0 * (q2 * q3 - q0 * q1), std::sqrt(r10 * r10 + r11 * r11));
  reference.longitude = std::atan2(2.0 * (q1 * q3 + q0 * q2), q0 * q0 - q1 * q1 - q2 * q2 + q3 * q3);
  reference.height = b[4];
  return horizontalError(a, reference);
}

struct Figures {
  double rms = 0.0;
  double outageMaximum = 0.0;
};

class SmoothingMission : public ::testing::Test {
 protected:
  void SetUp() override {
    trajectory = vorna_sim::constantTurnTrajectory(45 * kDeg, 7 * kDeg, 100.0, kSpeed, 6.0 * kDeg);
    std::mt19937 random(11);
    std::normal_distribution<double> normal(0.0, 1.0);
    const double period = 1.0 / kRate;
    const double gyroBias[3] = {1.0 * kDeg / 3600.0, -1.0 * kDeg / 3600.0, 1.0 * kDeg / 3600.0};
    const double accelerometerBias[3] = {-50e-6 * 9.80665, 50e-6 * 9.80665, -50e-6 * 9.80665};
    const double angleRandomWalk = 0.05 * kDeg / 60.0;
    samples = static_cast<long>(kDuration * kRate);
    imu.resize(samples);
    for (long k = 0; k < samples; ++k) {
      imu[k] = vorna_sim::imuIncrement(*trajectory, k * period, (k + 1) * period);
      for (int i = 0; i < 3; ++i) {
        imu[k].angle[i] += gyroBias[i] * period + angleRandomWalk * std::sqrt(period) * normal(random);
        imu[k].velocity[i] += accelerometerBias[i] * period;
      }
    }
    // One fix per second (epoch c at c seconds), none inside the outage.
    const int epochs = static_cast<int>(kDuration) + 1;
    fixes.resize(epochs);
    hasFix.assign(epochs, false);
    for (int c = 1; c < epochs; ++c) {
      if (c > kOutageStart && c <= kOutageEnd) continue;
      const vorna_sim::TrueState truth = vorna_sim::trueState(*trajectory, c);
      VORNA_PositionRecord& fix = fixes[c];
      fix.latitude = truth.latitude +
                     kGnssNoise * normal(random) / (vorna_sim::meridianRadius(truth.latitude) + truth.height);
      fix.longitude = truth.longitude + kGnssNoise * normal(random) /
                                            ((vorna_sim::primeVerticalRadius(truth.latitude) + truth.height) *
                                             std::cos(truth.latitude));
      fix.sdNorth = fix.sdEast = kGnssNoise;
      fix.time = -1.0;
      fix.quality = 4;
      hasFix[c] = true;
    }
  }
  void TearDown() override { VORNA_Terminate(); }

  void initialiseForward() {
    const vorna_sim::TrueState truth = vorna_sim::trueState(*trajectory, 0.0);
    check(VORNA_PreInitialize(), "VORNA_PreInitialize");
    VORNA_InitStructure init{};
    VORNA_ExtendedInitStructure extended{};
    check(VORNA_InitializeInitStructure(&init, 6), "VORNA_InitializeInitStructure");
    check(VORNA_InitializeExtendedInitStructure(&extended), "VORNA_InitializeExtendedInitStructure");
    init.imuRate = kRate;
    init.latitude = truth.latitude;
    init.longitude = truth.longitude;
    init.altitude = truth.height;
    init.heading = truth.heading;
    init.roll = truth.roll;
    init.pitch = truth.pitch;
    for (int i = 0; i < 3; ++i) init.velocity[i] = truth.velocity[i];
    init.alignmentState = 4;
    extended.headingSd = 0.1 * kDeg;
    extended.horizontalPositionSd = 1.0;
    extended.stateGroupSwitches[0] = 1;  // gyro biases
    extended.stateGroupSwitches[2] = 1;  // accelerometer biases
    const double gyroBias = 2.0, gyroNoise = 0.05, accelerometerBias = 100e-6 * 9.80665;
    VORNA_SetAdvancedParameterValue("StdDevIniKalman.Gyro.Bias", &gyroBias);
    VORNA_SetAdvancedParameterValue("StdDevIniKalman.Gyro.Noise", &gyroNoise);
    VORNA_SetAdvancedParameterValue("StdDevIniKalman.Acc.Bias", &accelerometerBias);
    check(VORNA_Initialize(&init, &extended), "VORNA_Initialize");
    VORNA_SetAdvancedParameterValue("StdDevIniKalman.Gyro.Noise", &gyroNoise);
    const double accelerometerNoise = 0.03 / 60.0;
    VORNA_SetAdvancedParameterValue("StdDevIniKalman.Acc.Noise", &accelerometerNoise);
    check(VORNA_SetupSensorMinimumSd(0x6E6F6E65 /* none */), "VORNA_SetupSensorMinimumSd");
    check(VORNA_SetSensorOpMode(kGps1, 1), "VORNA_SetSensorOpMode");
  }

  // Forward: the state after sample k is at time k + 1; the covariance of slot c is the one valid at
  // its first sample, from the cycle before it.
  void forwardPass() {
    initialiseForward();
    forwardStates.resize(samples);
    forwardCovariances.resize(samples / kRate);
    for (long k = 0; k < samples; ++k) {
      if (k % kRate == 0) check(VORNA_FwdBwdGetCovMatrix(forwardCovariances[k / kRate].data()), "cov");
      const bool closing = (k + 1) % kRate == 0;
      const int epoch = static_cast<int>((k + 1) / kRate);
      if (closing && hasFix[epoch]) check(VORNA_SetSensorPosition(kGps1, &fixes[epoch]), "fix");
      check(VORNA_ImuProcess(imu[k].angle, imu[k].velocity, 0), "VORNA_ImuProcess");
      check(VORNA_FwdBwdGetStates(forwardStates[k].data()), "states");
      if (closing) check(VORNA_KalmanProcess(), "VORNA_KalmanProcess");
    }
  }

  // Backward: the samples in reverse, negated, so the state after record k is at time k. Records are
  // paired as the engine pairs them (record k of both passes), which keeps each covariance with a state
  // that already carries its update: the forward one at the slot's first record, the backward one at
  // its last. The two states of a record are one IMU period apart.
  void backwardPass() {
    check(VORNA_InitBwdStpFwdBwdMode(), "VORNA_InitBwdStpFwdBwdMode");
    ASSERT_EQ(VORNA_GetKalmanImuCount(), kRate);
    backwardStates.resize(samples);
    backwardCovariances.resize(samples / kRate);
    for (long k = samples - 1; k >= 0; --k) {
      const long done = samples - 1 - k;  // records processed before this one
      const bool closing = (done + 1) % kRate == 0;
      const int epoch = static_cast<int>(k / kRate);
      if (closing && hasFix[epoch]) check(VORNA_SetSensorPosition(kGps1, &fixes[epoch]), "fix");
      const double angle[3] = {-imu[k].angle[0], -imu[k].angle[1], -imu[k].angle[2]};
      const double velocity[3] = {-imu[k].velocity[0], -imu[k].velocity[1], -imu[k].velocity[2]};
      check(VORNA_ImuProcess(angle, velocity, 0), "VORNA_ImuProcess");
      check(VORNA_FwdBwdGetStates(backwardStates[k].data()), "states");
      if (done % kRate == 0) check(VORNA_FwdBwdGetCovMatrix(backwardCovariances[k / kRate].data()), "cov");
      if (closing) check(VORNA_KalmanProcess(), "VORNA_KalmanProcess");
    }
  }

  void mergePass() {
    mergedStates.resize(samples);
    const int slots = static_cast<int>(samples / kRate);
    std::vector<double> f(15 * kRate), b(15 * kRate), m(15 * kRate);
    double covariance[28];
    for (int c = 0; c < slots; ++c) {
      for (int i = 0; i < kRate; ++i) {
        std::copy(forwardStates[c * kRate + i].begin(), forwardStates[c * kRate + i].end(),
                  f.begin() + 15 * i);
        std::copy(backwardStates[c * kRate + i].begin(), backwardStates[c * kRate + i].end(),
                  b.begin() + 15 * i);
      }
      check(VORNA_FwdBwdMergeOneTimeSlot(f.data(), b.data(), forwardCovariances[c].data(),
                                         backwardCovariances[c].data(), m.data(), covariance),
            "merge");
      for (int i = 0; i < kRate; ++i) {
        std::copy(m.begin() + 15 * i, m.begin() + 15 * (i + 1), mergedStates[c * kRate + i].begin());
      }
    }
  }

  // Errors at the instants of the states: record k is at time k + 1 forwards and k backwards; the
  // smoothed states are output at the forward record's time.
  Figures figuresOf(const std::vector<State>& states, int offset) const {
    Figures out;
    double sum = 0.0;
    long count = 0;
    for (long k = 9; k < samples; k += 10) {
      const double t = (k + offset) / static_cast<double>(kRate);
      const double e = horizontalError(states[k], vorna_sim::trueState(*trajectory, t));
      sum += e * e;
      ++count;
      if (t > kOutageStart && t <= kOutageEnd) out.outageMaximum = std::max(out.outageMaximum, e);
    }
    out.rms = std::sqrt(sum / count);
    return out;
  }

  std::unique_ptr<vorna_sim::Trajectory> trajectory;
  long samples = 0;
  std::vector<vorna_sim::ImuSample> imu;
  std::vector<VORNA_PositionRecord> fixes;
  std::vector<bool> hasFix;
  std::vector<State> forwardStates, backwardStates, mergedStates;
  std::vector<Covariance> forwardCovariances, backwardCovariances;
};

TEST_F(SmoothingMission, SmoothedSolutionBeatsBothPassesAboveAllInTheOutage) {
  forwardPass();
  backwardPass();
  mergePass();
  const Figures forward = figuresOf(forwardStates, 1);
  const Figures backward = figuresOf(backwardStates, 0);
  const Figures smoothed = figuresOf(mergedStates, 1);
  std::printf(
      "horizontal RMS: forward %.4f m, backward %.4f m, smoothed %.4f m; largest in the outage: forward "
      "%.4f m, backward %.4f m, smoothed %.4f m\n",
      forward.rms, backward.rms, smoothed.rms, forward.outageMaximum, backward.outageMaximum,
      smoothed.outageMaximum);
  EXPECT_LT(smoothed.rms, forward.rms);
  EXPECT_LT(smoothed.rms, backward.rms);
  EXPECT_LE(smoothed.outageMaximum, 0.25 * forward.outageMaximum);
  EXPECT_NEAR(backward.rms, forward.rms, 0.2 * forward.rms);
}

// The states saved for the merge belong to the covariance saved with them. Before the first IMU
// sample they are the initial state (the published record is still empty). Right after a Kalman cycle
// they hold that cycle's whole correction, which the published record fades in over the smoothing time
// (100 samples by default): merged with the covariance of the cycle, a faded state drags the smoothed
// solution off by the part not yet faded in, as just after a GNSS outage.
TEST(SmoothingStates, SavedStatesHoldTheWholeCorrectionOfTheirKalmanCycle) {
  const auto trajectory = vorna_sim::constantTurnTrajectory(45 * kDeg, 7 * kDeg, 100.0, kSpeed, 6.0 * kDeg);
  const vorna_sim::TrueState start = vorna_sim::trueState(*trajectory, 0.0);
  check(VORNA_PreInitialize(), "VORNA_PreInitialize");
  VORNA_InitStructure init{};
  VORNA_ExtendedInitStructure extended{};
  check(VORNA_InitializeInitStructure(&init, 6), "VORNA_InitializeInitStructure");
  check(VORNA_InitializeExtendedInitStructure(&extended), "VORNA_InitializeExtendedInitStructure");
  init.imuRate = kRate;
  init.latitude = start.latitude;
  init.longitude = start.longitude;
  init.altitude = start.height;
  init.heading = start.heading;
  init.roll = start.roll;
  init.pitch = start.pitch;
  for (int i = 0; i < 3; ++i) init.velocity[i] = start.velocity[i];
  init.alignmentState = 4;
  extended.headingSd = 0.1 * kDeg;
  extended.horizontalPositionSd = 1.0;
  check(VORNA_Initialize(&init, &extended), "VORNA_Initialize");
  check(VORNA_SetupSensorMinimumSd(0x6E6F6E65 /* none */), "VORNA_SetupSensorMinimumSd");
  check(VORNA_SetSensorOpMode(kGps1, 1), "VORNA_SetSensorOpMode");

  State saved{}, published{};
  check(VORNA_FwdBwdGetStates(saved.data()), "states");
  EXPECT_NEAR(saved[4], start.height, 1e-9);
  EXPECT_LT(horizontalError(saved, start), 1e-6);

  // Ten seconds on the true trajectory, then a fix 6 cm north of the truth, within the rejection
  // bound: its correction is well under the 5 m above which the filter applies a correction at once.
  const double period = 1.0 / kRate;
  const double metre = 1.0 / 6367000.0;
  long k = 0;
  auto step = [&] {
    const vorna_sim::ImuSample sample = vorna_sim::imuIncrement(*trajectory, k * period, (k + 1) * period);
    check(VORNA_ImuProcess(sample.angle, sample.velocity, 0), "VORNA_ImuProcess");
    ++k;
  };
  for (int second = 1; second <= 10; ++second) {
    for (int i = 0; i < kRate; ++i) step();
    const vorna_sim::TrueState truth = vorna_sim::trueState(*trajectory, second);
    VORNA_PositionRecord fix{};
    fix.latitude = truth.latitude + (second == 10 ? 0.06 * metre : 0.0);
    fix.longitude = truth.longitude;
    fix.sdNorth = fix.sdEast = kGnssNoise;
    fix.time = -1.0;
    fix.quality = 4;
    check(VORNA_SetSensorPosition(kGps1, &fix), "fix");
    check(VORNA_KalmanProcess(), "VORNA_KalmanProcess");
  }
  check(VORNA_FwdBwdGetStates(saved.data()), "states");
  check(VORNA_GetRawNavStates(published.data()), "raw states");
  const double correction = horizontalDistance(saved, published);
  EXPECT_GT(correction, 0.01);
  // Half of the correction faded in after 50 samples, all of it after 100.
  for (int i = 0; i < 50; ++i) step();
  check(VORNA_FwdBwdGetStates(saved.data()), "states");
  check(VORNA_GetRawNavStates(published.data()), "raw states");
  EXPECT_NEAR(horizontalDistance(saved, published), 0.5 * correction, 0.05 * correction);
  for (int i = 0; i < 50; ++i) step();
  check(VORNA_FwdBwdGetStates(saved.data()), "states");
  check(VORNA_GetRawNavStates(published.data()), "raw states");
  EXPECT_LT(horizontalDistance(saved, published), 1e-6);
  for (int i = 0; i < 15; ++i) EXPECT_NEAR(saved[i], published[i], 1e-9) << i;
  VORNA_Terminate();
}

}  // namespace
