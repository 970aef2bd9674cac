// The parts of the IMU step around the strapdown: increments, shock and noise adaptation, the fade-in and
// application of the Kalman correction, the validity guard, the navigation histories and the
// inter-cycle accumulations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "vorna/attitude.h"
#include "vorna/core/corrected_navigation.h"
#include "vorna/core/increment_preparation.h"
#include "vorna/core/inter_cycle_accumulation.h"
#include "vorna/core/kalman_correction.h"
#include "vorna/core/navigation_history.h"
#include "vorna/core/validity_guard.h"
#include "vorna/core/vector3.h"
#include "vorna/tests/strapdown_test_support.h"
#include "vorna/vorna_state.h"

namespace {

using strapdown_test::kDeg;

TEST(IncrementPreparation, FrameRotationTermAndBiases) {
  const double angle[3] = {1e-3, -2e-3, 5e-4};
  const double velocity[3] = {0.01, 0.02, 0.098};
  const double turn[4] = {std::cos(0.25), 0.0, 0.0, std::sin(0.25)};  // 0.5 rad about z
  const double gyroBias[3] = {1e-6, 0.0, 0.0};
  const double accBias[3] = {0.0, 0.0, 1e-3};
  PreparedIncrements out;
  // internalSensorFrameFlag 1: taken as they are, even with a body rotation.
  vorna_prepareIncrements(angle, velocity, 1, turn, 0.01, gyroBias, accBias, out);
  EXPECT_EQ(std::memcmp(out.angle, angle, sizeof(angle)), 0);
  double cross[3];
  vorna_cross3(angle, velocity, cross);
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(out.velocity[i], velocity[i] + 0.5 * cross[i]);
  EXPECT_DOUBLE_EQ(out.correctedAngle[0], angle[0] - 1e-8);
  EXPECT_DOUBLE_EQ(out.correctedVelocity[2], out.velocity[2] - 1e-5);
  // Flag 0 turns both increments by the body quaternion; a backward run (s < 0) adds the biases back.
  vorna_prepareIncrements(angle, velocity, 0, turn, -0.01, gyroBias, accBias, out);
  double rotated[3];
  vorna_quatRotateVectorDcm(turn, angle, rotated);
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(out.angle[i], rotated[i]);
  EXPECT_DOUBLE_EQ(out.correctedAngle[0], out.angle[0] + 1e-8);
}

TEST(ShockDetection, ReportedOnceAtTheEndOfTheCycle) {
  IncrementStatistics st{};
  const double quiet[3] = {0.0, 0.0, 0.1};
  const double shock[3] = {0.5, 0.0, 0.1};
  const double threshold = 0.3 * 0.3;
  vorna_shockDetection(true, shock, threshold, false, st);
  EXPECT_EQ(st.shockDetected, 0);
  vorna_shockDetection(true, quiet, threshold, true, st);
  EXPECT_EQ(st.shockDetected, 1);
  EXPECT_EQ(st.shockLatch, 0);
  vorna_shockDetection(true, quiet, threshold, false, st);
  EXPECT_EQ(st.shockDetected, 1);  // kept until the next cycle
  vorna_shockDetection(true, quiet, threshold, true, st);
  EXPECT_EQ(st.shockDetected, 0);
  // Switched off: neither the latch nor the report changes.
  vorna_shockDetection(false, shock, threshold, true, st);
  EXPECT_EQ(st.shockLatch, 0);
  EXPECT_EQ(st.shockDetected, 0);
}

TEST(ProcessNoiseAdaptation, OffsetsFromNoiseVibrationAndMissedSamples) {
  IncrementNoiseParameters p{};
  p.gyroNoiseDensity = 1e-5;
  p.accelerometerNoiseDensity = 2e-4;
  p.vibrationThreshold = 15.0;
  p.vibrationGain = 0.01;
  p.noiseScale = 2.0;
  p.imuPeriod = 0.01;
  p.kalmanPeriod = 1.0;
  IncrementStatistics st{};
  ProcessNoiseOffsets w{};
  PreparedIncrements inc{};
  // No missed samples: σg = ks·σg0·√T and σa = ks·σa0·√T whatever the jerk.
  for (int k = 0; k < 100; ++k) {
    inc.correctedVelocity[2] = k % 2 == 0 ? 0.098 : 0.05;
    vorna_processNoiseAdaptation(inc, false, k == 99, p, st, w);
    EXPECT_DOUBLE_EQ(w.gyro[0], 2.0 * 1e-5);
    EXPECT_DOUBLE_EQ(w.accelerometer[4], 2.0 * 2e-4);
    EXPECT_DOUBLE_EQ(w.accelerometer[3 * 3 + 0], -2.0 * 2e-4);  // −σ along x in column 3
    EXPECT_EQ(w.accelerometer[1], 0.0);
  }
  // Missed samples: the largest jerk of this and the previous cycle (0.098, the first sample's change from
  // zero) enters with √(m(m+1)/2).
  inc.correctedVelocity[2] = 0.098;
  vorna_processNoiseAdaptation(inc, true, false, p, st, w);
  EXPECT_EQ(st.missedSampleCount, 1.0);
  const double jerk = 0.098;
  EXPECT_DOUBLE_EQ(w.accelerometer[0], 2.0 * std::sqrt(2e-4 * 2e-4 + jerk * jerk * 1.0 * 0.01));
}

// A state whose strapdown stands still at a position, for the corrected navigation step.
class CorrectedNavigationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    trajectory = vorna_sim::restTrajectory(45 * kDeg, 7 * kDeg, 0.0, 0.0, 0.0, 0.0);
    strapdown_test::RunSettings settings;
    strapdown_test::initialiseAt(vorna_sim::trueState(*trajectory, 0.0), settings);
    sample = vorna_sim::imuIncrement(*trajectory, 0.0, 0.01);
  }
  void TearDown() override { VORNA_Terminate(); }

  void step() { strapdown_test::feed(sample, false); }
  double outputAltitude() const { return s.core.correctedNavigation.outputs.navigationState[4]; }

  VornaState& s = vorna_state();
  std::unique_ptr<vorna_sim::Trajectory> trajectory;
  vorna_sim::ImuSample sample{};
};

TEST_F(CorrectedNavigationTest, CorrectionsFadeInOverTheSmoothingTime) {
  ASSERT_EQ(s.configuration.smoothingFactor, 0.01);
  KalmanState& k = s.core.kalman;
  step();
  const double base = outputAltitude();
  // An altitude correction of 2 m (state z): 1 % on the sample it arrives, all of it on the hundredth.
  k.cumulativeCorrection[3] = 2.0;
  k.correctionIncrement[3] = 2.0;
  k.newCorrection = 1;
  for (int n = 1; n <= 101; ++n) {
    step();
    const double applied = base - outputAltitude();
    const double expected = n < 100 ? 2.0 * n * 0.01 : 2.0;
    EXPECT_NEAR(applied, expected, 2e-6) << n;
    EXPECT_EQ(k.newCorrection, 0);
  }
  // A horizontal jump of 5 m or more passes at once, the older increment with it.
  k.cumulativeCorrection[0] = 5.0;
  k.correctionIncrement[0] = 5.0;
  k.correctionIncrement[3] = 0.0;
  k.cumulativeCorrection[3] = 3.0;
  k.newCorrection = 1;
  step();
  EXPECT_NEAR(base - outputAltitude(), 3.0, 2e-6);
}

TEST_F(CorrectedNavigationTest, WithoutSmoothingTheCorrectionIsImmediate) {
  s.configuration.smoothingFactor = 1.0;
  step();
  const double base = outputAltitude();
  s.core.kalman.cumulativeCorrection[3] = 2.0;
  s.core.kalman.correctionIncrement[3] = 2.0;
  s.core.kalman.newCorrection = 1;
  step();
  EXPECT_NEAR(base - outputAltitude(), 2.0, 2e-6);
}

TEST_F(CorrectedNavigationTest, GuardFallsBackAndTheGettersKeepTheLastGoodSample) {
  for (int n = 0; n < 5; ++n) step();
  const SampleOutputs before = s.core.correctedNavigation.outputs;
  // One component of a speed-sensor misalignment quaternion NaN.
  s.sensorConfiguration.speedMisalignment[10][2] = std::nan("");
  step();
  const GuardFlags& f = s.core.correctedNavigation.flags;
  EXPECT_EQ(f.nonFiniteValue, 1);
  EXPECT_EQ(f.fallbackApplied, 1);
  // The status words report it as the "system" saturation, neither as a speed saturation nor as a reset.
  int32_t first = 0, second = 0;
  int32_t user[5] = {};
  ASSERT_EQ(VORNA_GetVornaAlgoStatus(&first, &second), VORNA_STATUS_OK);
  ASSERT_EQ(VORNA_GetVornaUserAlgoStatus(user), VORNA_STATUS_OK);
  EXPECT_EQ(first & (0x100 | 0x400 | 0x4000), 0x400);
  EXPECT_EQ(user[1], 1);
  EXPECT_EQ(std::memcmp(&before, &s.core.correctedNavigation.outputs, sizeof(before)), 0);
  // The sample after a fallback skips the strapdown step.
  const StrapdownState strapdown = s.core.strapdown;
  s.sensorConfiguration.speedMisalignment[10][2] = 0.0;
  step();
  EXPECT_EQ(s.core.imuStep.propagationSkipped, 255);
  EXPECT_EQ(std::memcmp(&strapdown, &s.core.strapdown, sizeof(strapdown)), 0);
  EXPECT_EQ(f.fallbackApplied, 0);
  step();
  EXPECT_EQ(s.core.imuStep.propagationSkipped, 0);
}

// The angles and geodetic coordinates that a step leaves to its first reader are those of the published
// sample, also when a fallback sample in between kept that sample published.
TEST_F(CorrectedNavigationTest, AnglesReadLaterAreThoseOfThePublishedSample) {
  const auto expectOfPublishedState = [&](const char* when) {
    const CorrectedNavigationState& cn = s.core.correctedNavigation;
    const double* state = cn.outputs.navigationState;
    double latitude = 0.0, longitude = 0.0, heading = 0.0, roll = 0.0, pitch = 0.0;
    vorna_positionLatLon(state, &latitude, &longitude);
    vorna_attitudeAngles(state + 8, &heading, &roll, &pitch);
    const SampleOutputs& o = vorna_publishedOutputs(cn);
    EXPECT_DOUBLE_EQ(o.latitude, latitude) << when;
    EXPECT_DOUBLE_EQ(o.longitude, longitude) << when;
    EXPECT_DOUBLE_EQ(o.roll, roll) << when;
    EXPECT_DOUBLE_EQ(o.pitch, pitch) << when;
    double prepared[31] = {};
    ASSERT_EQ(VORNA_GetPrepareUserData(prepared), VORNA_STATUS_OK);
    EXPECT_EQ(prepared[0], o.latitude) << when;
    EXPECT_EQ(prepared[2], o.pitch) << when;
  };
  for (int n = 0; n < 5; ++n) step();
  s.sensorConfiguration.speedMisalignment[10][2] = std::nan("");
  step();
  ASSERT_EQ(s.core.correctedNavigation.flags.fallbackApplied, 1);
  expectOfPublishedState("after a fallback");
  s.sensorConfiguration.speedMisalignment[10][2] = 0.0;
  for (int n = 0; n < 3; ++n) step();
  expectOfPublishedState("after good samples");
}

TEST(ValidityGuard, VelocityBreachKeepsTheLastValidVelocity) {
  VehicleLimits limits{};
  for (double& l : limits.maximumSpeed) l = 10.0;
  limits.maximumAltitude = 1000.0;
  limits.maximumAngleIncrement = 0.1;
  limits.maximumVelocityIncrement = 1.0;
  CorrectedSolution corrected{};
  LblBeaconTable beacons{};
  const double dv[3] = {0.0, 0.0, 0.098};
  LastValidSolution last{};
  GuardOutput io{};
  GuardFlags flags{};
  io.solution.attitudeQuat[0] = io.solution.positionQuat[0] = 1.0;
  io.solution.velocity[0] = 3.0;
  io.solution.velocity[1] = 4.0;  // |v| = 5
  vorna_navigationValidityGuard(limits, corrected, beacons, dv, last, io, flags);
  ASSERT_EQ(flags.fallbackApplied, 0);
  // A norm equal to the limit passes.
  io.solution.velocity[0] = 6.0;
  io.solution.velocity[1] = 8.0;
  vorna_navigationValidityGuard(limits, corrected, beacons, dv, last, io, flags);
  EXPECT_EQ(flags.velocitySaturated, 0);
  // Just above it: the velocity of the last valid sample comes back, not the limit vector.
  io.solution.velocity[1] = 8.01;
  vorna_navigationValidityGuard(limits, corrected, beacons, dv, last, io, flags);
  EXPECT_EQ(flags.velocitySaturated, 1);
  EXPECT_EQ(flags.fallbackApplied, 1);
  EXPECT_EQ(io.solution.velocity[0], 6.0);
  EXPECT_EQ(io.solution.velocity[1], 8.0);
  EXPECT_EQ(io.solution.velocity[2], 0.0);
  // A non-finite component: saturated and non-finite, the same velocity back.
  io.solution.velocity[1] = std::nan("");
  vorna_navigationValidityGuard(limits, corrected, beacons, dv, last, io, flags);
  EXPECT_EQ(flags.nonFiniteValue, 1);
  EXPECT_EQ(io.solution.velocity[1], 8.0);
  // Only the angular increment over its limit: still a fallback.
  io.solution.angleIncrement[0] = 0.2;
  io.solution.altitude = 12.0;
  vorna_navigationValidityGuard(limits, corrected, beacons, dv, last, io, flags);
  EXPECT_EQ(flags.angularIncrementSaturated, 1);
  EXPECT_EQ(flags.velocitySaturated, 0);
  EXPECT_EQ(flags.fallbackApplied, 1);
  EXPECT_EQ(io.solution.altitude, 0.0);
  EXPECT_EQ(io.solution.angleIncrement[0], 0.0);
}

TEST(KalmanCorrection, CalibrationsAndLeverArms) {
  std::uint8_t groups[kStateGroupCount] = {};
  groups[StateGroup::speedSensorScaleFactor] = 1;
  groups[StateGroup::leverArmA] = 1;
  double x[kMaxStateCount] = {};
  x[10] = 0.01;  // δs
  x[11] = 0.5;   // lever arm A
  double scale[kSpeedSensorCount] = {};
  scale[5] = -1.0;
  double misalignment[kSpeedSensorCount][4] = {};
  for (auto& q : misalignment) q[0] = 1.0;
  const double odometer[4] = {1.0, 0.0, 0.0, 0.0};
  const double arm[3] = {1.0, 2.0, 3.0};
  const double base16[3] = {10.0, 0.0, 0.0};
  CorrectionInputs in{};
  in.stateGroupEstimated = groups;
  in.errorModel = 1;
  in.speedScaleFactor = scale;
  in.speedMisalignment = misalignment;
  in.odometerMisalignment = odometer;
  in.positionLeverArm1 = in.positionLeverArm3 = in.speedLeverArm13 = arm;
  in.leverArmBase16 = base16;
  in.calibratedSlot = 14;
  in.calibratedIndex = 4;  // sensors 4, 5, 6 (from 1)
  LblBeaconTable beacons{};
  CorrectedSolution out{};
  const double q[4] = {1.0, 0.0, 0.0, 0.0};
  const double v[3] = {1.0, 2.0, 3.0};
  vorna_applyKalmanCorrections(q, x, v, q, 5.0, in, beacons, out);
  // Zero base corrections leave the solution, zero groups leave the IMU terms zero.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out.attitudeQuat[i], q[i]);
  EXPECT_EQ(out.altitude, 5.0);
  EXPECT_EQ(out.gyroBias[0], 0.0);
  EXPECT_EQ(out.gyroScaleMatrix[0], 0.0);
  // 0 becomes −δs, −1 stays −1; three sensors from the calibrated one, the others unchanged.
  EXPECT_DOUBLE_EQ(out.speedScaleFactor[3], -0.01);
  EXPECT_DOUBLE_EQ(out.speedScaleFactor[4], -0.01);
  EXPECT_DOUBLE_EQ(out.speedScaleFactor[5], -1.0);
  EXPECT_EQ(out.speedScaleFactor[2], 0.0);
  EXPECT_EQ(out.speedScaleFactor[6], 0.0);
  EXPECT_DOUBLE_EQ(out.leverArm16[0], 9.5);
  EXPECT_EQ(out.leverArm17[1], 2.0);
  EXPECT_EQ(out.leverArm21[2], 3.0);
  // Slot 29 calibrates the one sensor; another slot none.
  in.calibratedSlot = 29;
  vorna_applyKalmanCorrections(q, x, v, q, 5.0, in, beacons, out);
  EXPECT_DOUBLE_EQ(out.speedScaleFactor[3], -0.01);
  EXPECT_EQ(out.speedScaleFactor[4], 0.0);
}

// Attitude history of 100 Hz samples, each quaternion a rotation about z by 0.001 rad per sample.
struct RecordedHistory {
  NavigationHistoryState h{};
  std::vector<double> angles;  // angle of sample k (the counter's value k + 1)

  explicit RecordedHistory(double imuPeriod) {
    vorna_initWindowLengths(imuPeriod, h);
    for (int r = 0; r < kNavigationHistoryRingCount; ++r) h.newestIndex[r] = kDefaultHistoryCapacities[r] + 1;
  }
  void push(std::uint32_t counter, bool kalman) {
    const double angle = 0.001 * counter;
    angles.push_back(angle);
    const double q[4] = {std::cos(angle / 2), 0.0, 0.0, std::sin(angle / 2)};
    const double v[3] = {angle, 2 * angle, 0.0};
    const HistorySample sample{v, q, q, v, angle, v};
    vorna_writeNavigationHistories(counter, kalman, sample, h);
  }
};

double quatAngle(const double* q) { return 2.0 * std::atan2(q[3], q[0]); }

TEST(NavigationHistory, LookupsAtPastTimes) {
  RecordedHistory r(0.01);
  double q[4];
  EXPECT_EQ(vorna_lookupAttitudeHistory(r.h, -1.0, 1.0, q), lookupNotAvailable);
  // 3051 samples with a Kalman cycle every 100: the last cycle at 3000, 51 appends since.
  for (std::uint32_t c = 1; c <= 3051; ++c) r.push(c, c % 100 == 0);
  const NavigationHistoryState& h = r.h;
  EXPECT_EQ(h.count[attitudeFine], 201.0);
  EXPECT_EQ(h.count[attitudeCoarse], 951.0);
  EXPECT_EQ(h.pushCounter[attitudeSignal], 51);
  // δ = −T_K: the Kalman epoch (sample 3000, 51 samples back), in the fine ring.
  EXPECT_EQ(vorna_lookupAttitudeHistory(h, -1.0, 1.0, q), lookupInterpolated);
  EXPECT_NEAR(quatAngle(q), 3.000, 1e-12);
  // A quarter of a sample between two values.
  EXPECT_EQ(vorna_lookupAttitudeHistory(h, -1.0 + 0.0025, 1.0, q), lookupInterpolated);
  EXPECT_NEAR(quatAngle(q), 3.000 - 0.00025, 1e-12);
  // Half a sample newer than the newest: half of the last step carried on.
  EXPECT_EQ(vorna_lookupAttitudeHistory(h, -1.0 - 0.515, 1.0, q), lookupExtrapolated);
  EXPECT_NEAR(quatAngle(q), 3.0515, 1e-12);
  EXPECT_EQ(vorna_lookupAttitudeHistory(h, -1.0 - 0.53, 1.0, q), lookupTooNew);
  // 10 s back in the coarse ring, and 2.005 s back between the oldest fine and the newest coarse value.
  EXPECT_EQ(vorna_lookupAttitudeHistory(h, -1.0 + 9.49, 1.0, q), lookupInterpolated);
  EXPECT_NEAR(quatAngle(q), 3.051 - 1.0, 1e-12);
  EXPECT_EQ(vorna_lookupAttitudeHistory(h, -1.0 + 1.495, 1.0, q), lookupInterpolated);
  EXPECT_NEAR(quatAngle(q), 3.051 - 0.2005, 1e-12);
  // Older than the whole history: the oldest coarse value.
  EXPECT_EQ(vorna_lookupAttitudeHistory(h, 21.0, 1.0, q), lookupOlderThanHistory);
  // The vector lookup with the same decisions: the extrapolation gives 1.5·newest − 0.5·previous.
  const HistoryView velocity = vorna_historyView(h, velocitySignal);
  double v[3];
  EXPECT_EQ(vorna_lookupVectorHistory(velocity, -1.0 - 0.515, 1.0, 2.0, 2.0, v), lookupExtrapolated);
  EXPECT_NEAR(v[1], 2 * (1.5 * 3.051 - 0.5 * 3.050), 1e-12);
  EXPECT_EQ(vorna_lookupVectorHistory(velocity, -1.0 + 0.2, 1.0, 2.0, 2.0, v), lookupInterpolated);
  EXPECT_NEAR(v[0], 2.980, 1e-12);
}

TEST(NavigationHistory, BeforeTheCoarseRingFills) {
  RecordedHistory r(0.01);
  for (std::uint32_t c = 1; c <= 150; ++c) r.push(c, c % 100 == 0);
  double q[4];
  // Beyond the 150 fine values but not older than s_f + s_c: the oldest fine value, code 4.
  EXPECT_EQ(vorna_lookupAttitudeHistory(r.h, 2.0, 1.0, q), lookupNotAvailable);
  EXPECT_NEAR(quatAngle(q), 0.001, 1e-15);
}

TEST(NavigationHistory, AMeasurementOfTheRunsStartLiesWithinTheHistories) {
  // The first Kalman cycle closes at sample 100; a fix dated at the run's start instant (sample 0) is
  // weighed there, against the start's navigation. Without the start's values it lay outside the history.
  for (const bool started : {false, true}) {
    SCOPED_TRACE(started ? "histories started" : "histories empty");
    RecordedHistory r(0.01);
    const double start[4] = {1.0, 0.0, 0.0, 0.0};
    const double velocity[3] = {0.0, 0.0, 0.0};
    if (started) vorna_startNavigationHistories({nullptr, start, start, velocity, 0.0, nullptr}, r.h);
    for (std::uint32_t c = 1; c <= 100; ++c) r.push(c, c == 100);
    double q[4];
    EXPECT_EQ(vorna_lookupAttitudeHistory(r.h, 0.0, 1.0, q),
              started ? lookupInterpolated : lookupNotAvailable);
    if (started) {
      EXPECT_NEAR(quatAngle(q), 0.0, 1e-12);
      EXPECT_EQ(vorna_lookupAttitudeHistory(r.h, 0.002, 1.0, q), lookupInterpolated);
      EXPECT_NEAR(quatAngle(q), 0.0, 1e-12);
      double v[3];
      EXPECT_EQ(vorna_lookupVectorHistory(vorna_historyView(r.h, velocitySignal), 0.0, 1.0, 2.0, 2.0, v),
                lookupInterpolated);
      EXPECT_NEAR(v[1], 0.0, 1e-12);
    }
  }
}

TEST(NavigationHistory, AppendRatesFollowTheImuRate) {
  struct Case {
    double dt;
    int fineEvery, coarseEvery;
  };
  for (const Case c : {Case{0.005, 2, 4}, Case{0.02, 1, 1}}) {
    RecordedHistory r(c.dt);
    const std::uint16_t fine = r.h.capacity[attitudeFine];
    for (std::uint32_t k = 1; k <= 4u * fine; ++k) r.push(k, false);
    EXPECT_EQ(r.h.count[attitudeFine], fine);
    // Fine appends every fineEvery samples; coarse ones start once the fine ring is full.
    const double coarse = (4.0 * fine - fine * c.fineEvery) / c.coarseEvery;
    EXPECT_NEAR(r.h.count[attitudeCoarse], std::min(coarse + 1.0, 951.0), 1.0) << c.dt;
  }
}

TEST(InterCycleAccumulation, TransportIntegralsAndSampleWeights) {
  AccumulationRecord r{};
  r.quatA[0] = r.quatB[0] = 1.0;
  r.sampleWeight = 0.5;
  const double zero4[4] = {0.0, 0.0, 0.0, 0.0};
  const double identity[4] = {1.0, 0.0, 0.0, 0.0};  // q1q2 + q0q3 = 0: the wander term falls back to c
  const double v[3] = {3.0, 4.0, 0.0};
  const double dv[3] = {0.0, 0.0, 0.098};
  const double dTheta[3] = {0.0, 0.0, 0.0};
  SampleAccumulationInputs in{zero4, dv, v, dTheta, false, false, identity, 100.0, identity, true, 0.01};
  SampleAccumulationOutputs out;
  vorna_accumulateSampleTerms(in, r, out);
  const double rm = r.meridianTerm;
  EXPECT_DOUBLE_EQ(out.transportA[2], -25.0 / (rm * rm) * 0.01);
  EXPECT_EQ(out.transportA[0], 0.0);
  EXPECT_DOUBLE_EQ(r.sampleWeight, 1.5);
  vorna_accumulateSampleTerms(in, r, out);
  EXPECT_DOUBLE_EQ(out.transportA[2], -2.0 * 25.0 / (rm * rm) * 0.01);
  EXPECT_EQ(r.meridianTerm, rm);  // no vertical speed
  EXPECT_DOUBLE_EQ(r.sampleWeight, 2.5);
  EXPECT_TRUE(std::isfinite(out.transportB[0]));
  // The Kalman cycle hands the sums over and clears them.
  in.kalmanCycleDue = true;
  vorna_accumulateSampleTerms(in, r, out);
  EXPECT_DOUBLE_EQ(out.transportA[2], -3.0 * 25.0 / (rm * rm) * 0.01);
  EXPECT_EQ(r.transportA[2], 0.0);
  EXPECT_EQ(r.sampleWeight, 0.5);
  EXPECT_DOUBLE_EQ(out.cycleDisplacement[0], 3 * 0.03);
  EXPECT_EQ(r.cycleDisplacement[0], 0.0);
}

}  // namespace
