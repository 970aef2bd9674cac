// Levelling, quaternion angles, the error-state conversions and the reset decision of the IMU step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "vorna/attitude.h"
#include "vorna/core/error_state_conversions.h"
#include "vorna/core/imu_step_stages.h"
#include "vorna/geodesy.h"
#include "vorna/tests/strapdown_test_support.h"

namespace {

using strapdown_test::kDeg;

// The length of u matters as much as its direction: a rotation keeps the length of z at 1, so the
// comparison to 1e-12 can hold only for a unit vector.
void expectVerticalIs(const double* q, const double* u) {
  const double z[3] = {0.0, 0.0, 1.0};
  double seen[3];
  vorna_quatRotateVectorDcm(q, z, seen);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(seen[i], u[i], 1e-12) << i;
}

TEST(Levelling, TheComputationVerticalSeenInTheBodyIsTheMeanSpecificForce) {
  // A body that is already level must give the identity exactly, hence the comparisons without a
  // tolerance.
  const double level[3] = {0.0, 0.0, 1.0};
  double q[4];
  vorna_levellingQuaternion(level, q);
  EXPECT_EQ(q[0], 1.0);
  EXPECT_EQ(q[1], 0.0);
  EXPECT_EQ(q[2], 0.0);
  EXPECT_EQ(q[3], 0.0);
  // A tilted body, and one lying on its x axis (the second choice of the horizontal axis).
  const double tilt[3] = {std::sin(3 * kDeg), -std::sin(2 * kDeg) * std::cos(3 * kDeg),
                          std::cos(2 * kDeg) * std::cos(3 * kDeg)};
  // The tilt is a unit vector by construction: sin²3° + cos²3°·(sin²2° + cos²2°) = 1.
  vorna_levellingQuaternion(tilt, q);
  expectVerticalIs(q, tilt);
  // The third component completes the unit length: 0.81 + 0.01 + 0.18 = 1.
  const double onSide[3] = {0.9, 0.1, std::sqrt(1.0 - 0.82)};
  vorna_levellingQuaternion(onSide, q);
  expectVerticalIs(q, onSide);
  EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1.0, 1e-12);
  // A NaN in the force has to come out as zeros, not as a NaN quaternion; a NaN result would fail
  // these comparisons, as NaN equals nothing.
  const double broken[3] = {std::nan(""), 0.0, 1.0};
  vorna_levellingQuaternion(broken, q);
  EXPECT_EQ(q[0], 0.0);
  EXPECT_EQ(q[3], 0.0);
}

// The third angle is compared with vorna_azimuthOffset of the same quaternion, not with the 10°
// put in, so the two functions must agree on the sign convention: one is the negative of the
// other.
TEST(Levelling, QuaternionAnglesOfAPositionAreLatitudeLongitudeAndTheAzimuthOffset) {
  double q[4];
  vorna_positionQuatFromLatLon(45 * kDeg, -120 * kDeg, 10 * kDeg, q);
  double a1, a2, a3;
  vorna_quatToEulerAngles(q, &a1, &a2, &a3);
  EXPECT_NEAR(a1, 45 * kDeg, 1e-12);
  EXPECT_NEAR(a2, -120 * kDeg, 1e-12);  // not raised into [0, 2π)
  EXPECT_NEAR(a3, -vorna_azimuthOffset(q), 1e-12);
}

// Goes from state vector to physical corrections and back with the same groups and error model in
// both directions; a scale or sign that differs between the two functions shows up as a changed
// state.
TEST(ErrorStateConversions, AreInversesForBothErrorModels) {
  std::uint8_t groups[kStateGroupCount] = {};
  // The vector holds 21 values for this selection: ten base states and eleven from the four groups
  // switched on here. The last two elements of x stay zero and are not compared.
  groups[gyroBias] = groups[gyroScaleFactor] = groups[accBias] = groups[gyroMisalignment] = 1;
  const double x[23] = {3.0,   -2.0,  0.7,  0.4,  0.1,   -0.2, 0.03,  0.05,   -0.08, 1.5,  // base states
                        120.0, -80.0, 30.0, 50.0, -20.0, 10.0, 300.0, -150.0, 20.0,  4.0, -6.0};
  for (std::int32_t model : {1, 5}) {
    SCOPED_TRACE(model);
    PhysicalCorrections c{};
    vorna_stateVectorToCorrections(x, groups, model, c);
    double back[23] = {};
    vorna_correctionsToStateVector(c, groups, model, back);
    // The tolerance grows with the state, because the values span several magnitudes: about 1e-9
    // for 0.03, but 3.01e-7 for the 300.0 at index 16.
    for (int i = 0; i < 21; ++i) EXPECT_NEAR(back[i], x[i], 1e-9 * (1.0 + std::fabs(x[i]))) << i;
  }
}

// The reset decision of a Kalman sample from the estimate of the stored sigma points.
TEST(ResetDecision, LimitsOfTheEstimateAndThePhaseChange) {
  // The filter is initialised for its layout and buffers; the loop below then writes the mean
  // directly, so no IMU sample or Kalman cycle is run.
  strapdown_test::RunSettings settings;
  auto trajectory = vorna_sim::restTrajectory(45 * kDeg, 7 * kDeg, 0.0, 0.0, 0.0, 0.0);
  strapdown_test::initialiseAt(vorna_sim::trueState(*trajectory, 0.0), settings);
  VornaState& s = vorna_state();
  struct Case {
    int state;
    double value;
    bool reset;
    int cause;
  };
  // The product is about 59.9994, in degrees. A state equal to it passes and 60.0 does not, so the
  // table catches a comparison that is not strict as well as a limit rounded up to 60.
  const double limit = 57.29577951308232 * 1.0471870792210858;
  // Values at a limit and just beyond it come in pairs, and the negative ones show that the
  // magnitude is tested. States 6 and 3 carry large values without a reset, so a limit applied to
  // the wrong index would fail here.
  const Case cases[] = {{2, limit, false, 0},
                        {2, 60.0, true, VORNA_RESET_HEADING},
                        {7, limit, false, 0},
                        {7, 60.0, true, VORNA_RESET_ATTITUDE},
                        {4, 10.0, false, 0},
                        {4, 10.01, true, VORNA_RESET_SPEED},
                        {5, -10.01, true, VORNA_RESET_SPEED},
                        {6, 50.0, false, 0},
                        {0, 1.0, false, 0},
                        {0, 1.01, true, VORNA_RESET_POSITION},
                        {1, -1.01, true, VORNA_RESET_POSITION},
                        {3, 1000.0, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " value " << c.value);
    // The previous case ends with stateChanged and hypothesisForm both at 1. Both have to be
    // cleared, or the phase change would ask for a reset whatever the value of the state.
    s.core.imuStep.alignment.stateChanged = 0;
    double* mean = s.core.kalman.sigmaPoints.column(0);
    for (int i = 0; i < 10; ++i) mean[i] = 0.0;
    mean[c.state] = c.value;
    s.core.kalman.hypothesisForm = 0;
    EXPECT_EQ(vorna_resetDecision(s, true), c.reset);
    EXPECT_EQ(s.core.imuStep.alignment.resetCause, c.cause);
    // Between Kalman samples the decision is held, and so is its cause.
    mean[c.state] = 0.0;
    // The mean is back at zero by now, so a decision worked out afresh would be false; a true one
    // here must have been kept from the Kalman sample.
    EXPECT_EQ(vorna_resetDecision(s, false), c.reset);
    s.core.imuStep.resetRequested = c.reset ? 1 : 0;
    // No case expects -1, so a call that returned OK without writing its output would be noticed.
    int32_t cause = -1;
    ASSERT_EQ(VORNA_GetResetCause(&cause), VORNA_STATUS_OK);
    EXPECT_EQ(cause, c.cause);
    // With heading hypotheses only a phase change asks for a reset.
    mean[c.state] = c.value;
    // The mean is over its limit again in the cases that reset above, yet the decision must now be
    // false until stateChanged is set.
    s.core.kalman.hypothesisForm = 1;
    EXPECT_FALSE(vorna_resetDecision(s, true));
    s.core.imuStep.alignment.stateChanged = 1;
    EXPECT_TRUE(vorna_resetDecision(s, true));
    EXPECT_EQ(s.core.imuStep.alignment.resetCause, VORNA_RESET_ALIGNMENT_PHASE);
  }
}

}  // namespace

namespace {

// In rad²: 5° is 0.0872665 rad, and its square is 0.0076154.
constexpr double kFiveDegreesSquared = 0.007615435494667714;

// Starts the library's single state afresh at rest and returns a reference to it, so a second call
// also changes what an earlier reference sees. The alignment state is set after the
// initialisation, which would otherwise choose it.
VornaState& alignedRun(int alignmentState) {
  strapdown_test::RunSettings settings;
  auto trajectory = vorna_sim::restTrajectory(45 * kDeg, 7 * kDeg, 0.0, 0.0, 0.0, 0.0);
  strapdown_test::initialiseAt(vorna_sim::trueState(*trajectory, 0.0), settings);
  VornaState& s = vorna_state();
  s.configuration.alignmentState = alignmentState;
  s.core.kalman.hypothesisForm = 0;
  return s;
}

TEST(AlignmentStates, TransitionsWaitForTheHeadingVarianceAndTheHypotheses) {
  VornaState& s = alignedRun(1);
  AlignmentStageState& a = s.core.imuStep.alignment;
  s.core.kalman.headingVariance = kFiveDegreesSquared;  // exactly 5 deg: not below it
  vorna_alignmentStateStep(s, true);
  EXPECT_EQ(a.stage2Reached, 0);
  EXPECT_EQ(s.configuration.alignmentState, 1);
  EXPECT_EQ(a.aidingEnables[3], 1);
  // The nearest double below the threshold is enough for the variance test, which leaves the
  // hypotheses as the one thing that holds state 1.
  s.core.kalman.headingVariance = std::nextafter(kFiveDegreesSquared, 0.0);
  s.core.kalman.hypothesisForm = 1;  // still choosing among heading hypotheses
  vorna_alignmentStateStep(s, true);
  EXPECT_EQ(s.configuration.alignmentState, 1);
  s.core.kalman.hypothesisForm = 0;
  vorna_alignmentStateStep(s, false);  // only Kalman samples move on
  EXPECT_EQ(s.configuration.alignmentState, 1);
  vorna_alignmentStateStep(s, true);
  EXPECT_EQ(s.configuration.alignmentState, 2);
  EXPECT_EQ(a.stateChanged, 1);
  EXPECT_TRUE(vorna_resetDecision(s, true));  // a phase change asks for a reset
  // A variance of 1e-4 rad² is a standard deviation of 0.01 rad, about 0.57°.
  s.core.kalman.headingVariance = 1e-4;
  vorna_alignmentStateStep(s, true);
  EXPECT_EQ(s.configuration.alignmentState, 3);
  EXPECT_EQ(a.phaseTransition, 2);
  EXPECT_EQ(a.stage3Reached, 1);
  // From state 3 the hypotheses do not hold navigation back; NaN never passes.
  s.core.kalman.hypothesisForm = 1;
  // Any ordered comparison with NaN is false, so a test of the form "variance below limit" keeps
  // the state at 3. The step also clears the stateChanged left by the move from 2 to 3.
  s.core.kalman.headingVariance = std::nan("");
  vorna_alignmentStateStep(s, true);
  EXPECT_EQ(s.configuration.alignmentState, 3);
  EXPECT_EQ(a.stateChanged, 0);
  // About 0.018° of standard deviation. The move to 4 leaves stateChanged at 0, so unlike the move
  // from 1 to 2 it asks for no phase reset.
  s.core.kalman.headingVariance = 1e-7;
  vorna_alignmentStateStep(s, true);
  EXPECT_EQ(s.configuration.alignmentState, 4);
  EXPECT_EQ(a.stateChanged, 0);
}

TEST(AlignmentStates, AStartInNavigationHasBothStagesAndTheLevellingMovesOnTheNextSample) {
  VornaState& s = alignedRun(4);
  vorna_alignmentStateStep(s, false);
  EXPECT_EQ(s.core.imuStep.alignment.stage2Reached, 1);
  EXPECT_EQ(s.core.imuStep.alignment.stage3Reached, 1);
  // This starts the same state object again, so s must not be used for the first start after this
  // line.
  VornaState& t = alignedRun(0);
  t.core.imuStep.alignment.statusInitialised = 0;
  t.core.imuStep.alignment.levellingDone = 1;
  vorna_alignmentStateStep(t, true);  // the cycle that levelled: state 0 still
  EXPECT_EQ(t.configuration.alignmentState, 0);
  vorna_alignmentStateStep(t, false);
  EXPECT_EQ(t.configuration.alignmentState, 1);
}

// The first fix restarts the navigation frame at the fix with the azimuth offset kept.
TEST(FirstFix, TheRestartPlacesTheFrameAtTheFixOnTheSampleAfterItsKalmanCycle) {
  VornaState& s = alignedRun(1);
  const double offset = vorna_azimuthOffset(s.core.strapdown.positionQuat);
  std::fill_n(s.core.kalman.cumulativeCorrection, kMaxStateCount, 0.0);
  // One degree north and one degree east of the start, far more than the tolerances, so a frame
  // that has moved cannot be mistaken for one that has not.
  const VORNA_PositionRecord fix{46 * kDeg, 8 * kDeg, 1.0, 1.0, 0.0, -1.0, 0.0, 1};
  ASSERT_EQ(VORNA_SetSensorPosition(0x67707331 /* gps1 */, &fix), 0);
  ASSERT_EQ(VORNA_SetSensorOpMode(0x67707331, 1), 0);
  s.core.imuStep.kalmanCycleDue = 0;
  vorna_firstFixCapture(s);
  vorna_navigationFrameRestart(s);
  EXPECT_EQ(s.core.imuStep.alignment.fixCaptured, 1);
  EXPECT_EQ(s.sensorActive.flags[1], 0);  // withheld until the fix is processed
  s.sensorActive.flags[1] = 1;
  s.core.imuStep.kalmanCycleDue = 1;
  vorna_firstFixCapture(s);
  vorna_navigationFrameRestart(s);
  double lat, lon;
  vorna_positionLatLon(s.core.strapdown.positionQuat, &lat, &lon);
  EXPECT_NEAR(lat, 45 * kDeg, 1e-9);  // not yet
  s.core.imuStep.kalmanCycleDue = 0;
  vorna_firstFixCapture(s);
  vorna_navigationFrameRestart(s);
  vorna_positionLatLon(s.core.strapdown.positionQuat, &lat, &lon);
  EXPECT_NEAR(lat, 46 * kDeg, 1e-12);
  EXPECT_NEAR(lon, 8 * kDeg, 1e-12);
  EXPECT_NEAR(vorna_azimuthOffset(s.core.strapdown.positionQuat), offset, 1e-12);
  EXPECT_EQ(s.core.imuStep.alignment.firstFixProcessed, 1);
  EXPECT_NEAR(s.core.strapdown.gravity[2], -9.8080, 2e-3);
}

}  // namespace

namespace {

// The restore-attitude check 30 s after the start compares headings on the circle.
TEST(RestoreAttitude, TheHeadingTestIsWrappedAndRunsOnlyAtThirtySeconds) {
  VornaState& s = alignedRun(4);
  s.configuration.restoreAttitude = 1;
  AlignmentStageState& a = s.core.imuStep.alignment;
  CorrectedSolution& c = s.core.correctedNavigation.corrected;
  // The azimuth offset is zero, so the heading put into the attitude quaternion below is not
  // shifted by the navigation frame.
  vorna_positionQuatFromLatLon(45 * kDeg, 7 * kDeg, 0.0, c.positionQuat);
  std::uint32_t count = 1;
  while (count * s.configuration.imuPeriod < 30.0) ++count;
  // The check runs at a single sample, so the product has to be exactly 30.0; a period that steps
  // over it would leave the cases below undecided.
  ASSERT_EQ(count * s.configuration.imuPeriod, 30.0);
  struct Case {
    double initial, now;
    std::uint8_t failed;
  };
  // 359° and 1° differ by 358° as numbers but by 2° on the circle, in either order, and must pass;
  // 70° must fail.
  const Case cases[] = {{359 * kDeg, 1 * kDeg, 0}, {1 * kDeg, 359 * kDeg, 0}, {0.0, 70 * kDeg, 1}};
  for (const Case& k : cases) {
    a.initialRoll = a.initialPitch = 0.0;
    a.initialHeading = k.initial;
    vorna_anglesToQuat(c.attitudeQuat, k.now, 0.0, 0.0);
    // Neither 0 nor 1, so a check that decides nothing can be told from one that passed or failed.
    a.restoreAttitudeFailed = 7;
    s.core.imuStep.imuSampleCount = count + 1;  // not 30 s: nothing is decided
    vorna_restoreAttitudeCheck(s);
    EXPECT_EQ(a.restoreAttitudeFailed, 7);
    s.core.imuStep.imuSampleCount = count;
    vorna_restoreAttitudeCheck(s);
    EXPECT_EQ(a.restoreAttitudeFailed, k.failed) << k.initial / kDeg << " " << k.now / kDeg;
  }
}

}  // namespace

namespace {

// A backward pass with GNSS fixes at its Kalman epochs: the correction propagation and the resets work in
// the reversed time direction too.
TEST(BackwardPass, GnssAidedRunStaysOnTheTruthWithResets) {
  const int rate = 100;
  const double duration = 400.0;
  // At 10 m/s and 6°/s the vehicle drives a circle of about 95 m radius once a minute.
  auto trajectory = vorna_sim::constantTurnTrajectory(45 * kDeg, 7 * kDeg, 100.0, 10.0, 6.0 * kDeg);
  const int count = static_cast<int>(duration * rate);
  std::vector<vorna_sim::ImuSample> samples = vorna_sim::imuSamples(*trajectory, 0.0, 1.0 / rate, count);
  // A tactical IMU's biases, so that the open-loop errors cross the reset limits.
  const double gyroBias = 1.0 * kDeg / 3600.0 / rate, accelerometerBias = 50e-6 * 9.80665 / rate;
  for (vorna_sim::ImuSample& s : samples) {
    for (int i = 0; i < 3; ++i) {
      s.angle[i] += (i == 1 ? -1.0 : 1.0) * gyroBias;
      s.velocity[i] += (i == 1 ? 1.0 : -1.0) * accelerometerBias;
    }
  }
  strapdown_test::RunSettings settings;
  settings.backward = true;
  strapdown_test::initialiseAt(vorna_sim::trueState(*trajectory, duration), settings);
  const VORNA_SensorCode gps1 = 0x67707331;
  ASSERT_EQ(VORNA_SetSensorOpMode(gps1, 1), 0);
  VORNA_SetupSensorMinimumSd(0x6E6F6E65 /* none */);
  double worst = 0.0;
  for (int k = 1; k <= count; ++k) {
    // The time reached once step k is undone: 399.99 s for k = 1 and 0 for the last.
    const double t = duration - k / static_cast<double>(rate);
    if (k % rate == 0) {
      const vorna_sim::TrueState truth = vorna_sim::trueState(*trajectory, t);
      const VORNA_PositionRecord fix{truth.latitude, truth.longitude, 0.02, 0.02, 0.0, -1.0, 0.0, 4};
      ASSERT_EQ(VORNA_SetSensorPosition(gps1, &fix), 0);
    }
    // Samples were generated forwards and are fed from the end: k = 1 takes index 39999, k = 40000
    // takes index 0. The fix is set before this call, so it is there for a Kalman cycle due on
    // this sample.
    strapdown_test::feed(samples[static_cast<size_t>(count - k)], true);
    if (vorna_state().core.imuStep.kalmanCycleDue != 0) {
      ASSERT_EQ(VORNA_KalmanProcess(), 0);
    }
    // The first 120 s are left to the filter to settle. After that the error is taken twice a
    // second, first at k = 12001, one sample after a fix.
    if (t < duration - 120.0 && k % 50 == 1) {
      worst = std::max(worst, strapdown_test::errorAgainst(vorna_sim::trueState(*trajectory, t)).horizontal);
    }
  }
  // Without a reset in the run, the accuracy below would say nothing about resets in reversed
  // time.
  EXPECT_GT(vorna_state().core.imuStep.alignment.resetCount, 0U);
  std::printf("backward pass: largest horizontal error %.4f m after 120 s, %u resets\n", worst,
              vorna_state().core.imuStep.alignment.resetCount);
  EXPECT_LT(worst, 0.1);
}

}  // namespace
