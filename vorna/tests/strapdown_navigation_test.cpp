// The strapdown navigation of the IMU step on simulated perfect increments (the Kalman correction stays
// zero): accuracy over an hour at rest and in turns, forward and backward in time; the algorithm's own
// error under coning and sculling; the inertial error dynamics from a tilt and from a gyro bias.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "vorna/attitude.h"
#include "vorna/tests/strapdown_test_support.h"

namespace {

using namespace strapdown_test;
using vorna_sim::ImuSample;

constexpr double kPi = vorna_constants::kPi;

// The same increment for every sample of a motion that does not change with time.
std::vector<ImuSample> constantSamples(const vorna_sim::Trajectory& trajectory, int rate, int count) {
  return std::vector<ImuSample>(static_cast<std::size_t>(count),
                                vorna_sim::imuIncrement(trajectory, 0.0, 1.0 / rate));
}

struct LongRun {
  const char* name;
  std::unique_ptr<vorna_sim::Trajectory> trajectory;
  double duration;  // s
  bool timeInvariant;
};

class OneHourAccuracy : public ::testing::TestWithParam<int> {};

// One hour at 100 Hz, forward and backward: within 1 m horizontally and 1e-6 rad in attitude.
TEST_P(OneHourAccuracy, StaysOnTheTruth) {
  const int rate = 100;
  LongRun run;
  switch (GetParam()) {
    case 0:
      run = {"rest at 45 deg",
             vorna_sim::restTrajectory(45 * kDeg, 7 * kDeg, 0.0, 30 * kDeg, 1 * kDeg, -2 * kDeg), 3600.0,
             true};
      break;
    case 1:
      run = {"turn at 0.5 deg/s, 10 m/s",
             vorna_sim::constantTurnTrajectory(45 * kDeg, 7 * kDeg, 0.0, 10.0, 0.5 * kDeg), 3600.0, false};
      break;
    default:
      // An aircraft at altitude: the gravity's horizontal component there must be turned into the frame.
      run = {"straight line at 3000 m, 180 m/s",
             vorna_sim::straightLineTrajectory(30 * kDeg, -100 * kDeg, 3000.0, 150.0, 100.0), 1800.0, false};
      break;
  }
  const int count = static_cast<int>(run.duration * rate);
  const std::vector<ImuSample> samples = run.timeInvariant
                                             ? constantSamples(*run.trajectory, rate, count)
                                             : vorna_sim::imuSamples(*run.trajectory, 0.0, 1.0 / rate, count);
  for (const bool backward : {false, true}) {
    RunSettings settings;
    settings.rate = rate;
    settings.backward = backward;
    const NavigationError worst =
        runAndCompare(*run.trajectory, samples, settings, 10 * rate, [](double, const NavigationError&) {});
    SCOPED_TRACE(std::string(run.name) + (backward ? ", backward" : ", forward"));
    EXPECT_LT(worst.horizontal, 1.0);
    EXPECT_LT(worst.attitude, 1e-6);
    std::printf("%s %s: largest horizontal error %.2e m, attitude %.2e rad\n", run.name,
                backward ? "backward" : "forward", worst.horizontal, worst.attitude);
  }
}

INSTANTIATE_TEST_SUITE_P(Trajectories, OneHourAccuracy, ::testing::Values(0, 1, 2));

TEST(StrapdownAccuracy, WanderAngleAndRateDoNotMatter) {
  // A wander angle of 50 deg at 200 Hz and 50 Hz, ten minutes of a turn.
  for (const int rate : {200, 50}) {
    auto trajectory = vorna_sim::constantTurnTrajectory(-60 * kDeg, 170 * kDeg, 100.0, 8.0, -1.0 * kDeg);
    const std::vector<ImuSample> samples = vorna_sim::imuSamples(*trajectory, 0.0, 1.0 / rate, 600 * rate);
    RunSettings settings;
    settings.rate = rate;
    settings.wanderAngle = 50 * kDeg;
    const NavigationError worst =
        runAndCompare(*trajectory, samples, settings, rate, [](double, const NavigationError&) {});
    EXPECT_LT(worst.horizontal, 0.05) << rate;
    EXPECT_LT(worst.attitude, 1e-7) << rate;
  }
}

// Coning: the body z axis cones with the half-angle β at Ω. The rotation-vector update without a
// coning term drifts about the cone axis at ½·sin²β·Ω·(1 − sin λ/λ), λ = Ω·dt (its known error).
TEST(StrapdownAlgorithmError, ConingDriftIsTheFirstOrderBound) {
  const int rate = 100;
  const double beta = 1.0 * kDeg, omega = 2 * kPi * 1.0, duration = 120.0;
  auto trajectory = vorna_sim::coningTrajectory(45 * kDeg, 7 * kDeg, 0.0, 20 * kDeg, beta, omega);
  const std::vector<ImuSample> samples =
      vorna_sim::imuSamples(*trajectory, 0.0, 1.0 / rate, static_cast<int>(duration * rate));
  const double lambda = omega / rate;
  const double driftRate = 0.5 * std::sin(beta) * std::sin(beta) * omega * (1.0 - std::sin(lambda) / lambda);
  RunSettings settings;
  settings.rate = rate;
  double last = 0.0;
  runAndCompare(*trajectory, samples, settings, static_cast<int>(duration * rate),
                [&](double, const NavigationError& e) { last = e.attitude; });
  const double bound = driftRate * duration;
  std::printf(
      "coning 1 deg at 1 Hz, 100 Hz: attitude drift %.4e rad in %.0f s, bound %.4e rad (%.3e rad/s)\n", last,
      duration, bound, driftRate);
  EXPECT_LE(last, 1.02 * bound);
  EXPECT_GE(last, 0.95 * bound);  // the drift is the algorithm's error, not something larger or other
}

// Sculling: a roll oscillation of amplitude a with an in-phase sway acceleration A along the body's left
// axis. With the rotation term ½·Δθ × Δv and no sculling term the velocity drifts along the body z axis at
// ½·a·A·(1 − sin λ/λ) (the gravity part of the lateral force cancels against the second-order rotation).
TEST(StrapdownAlgorithmError, ScullingDriftIsWithinTheFirstOrderBound) {
  const int rate = 100;
  const double roll = 2.0 * kDeg, sway = 2.0, omega = 2 * kPi / 4.0, duration = 120.0;
  auto trajectory = vorna_sim::scullingTrajectory(45 * kDeg, 7 * kDeg, 0.0, 0.0, roll, sway, omega);
  const std::vector<ImuSample> samples =
      vorna_sim::imuSamples(*trajectory, 0.0, 1.0 / rate, static_cast<int>(duration * rate));
  const double lambda = omega / rate;
  const double driftRate = 0.5 * roll * sway * (1.0 - std::sin(lambda) / lambda);
  RunSettings settings;
  settings.rate = rate;
  double verticalVelocityError = 0.0;
  runAndCompare(*trajectory, samples, settings, static_cast<int>(duration * rate),
                [&](double t, const NavigationError&) {
                  verticalVelocityError =
                      vorna_state().core.correctedNavigation.outputs.geographicVelocity[2] -
                      vorna_sim::trueState(*trajectory, t).velocity[2];
                });
  const double bound = driftRate * duration;
  std::printf(
      "sculling 2 deg, 2 m/s2 at 0.25 Hz, 100 Hz: vertical velocity drift %.4e m/s in %.0f s, bound %.4e "
      "m/s\n",
      verticalVelocityError, duration, bound);
  EXPECT_LE(std::fabs(verticalVelocityError), 1.05 * bound);
  EXPECT_GE(std::fabs(verticalVelocityError), 0.8 * bound);  // and it is that error, at its size
}

// Schuler period 2π·√(R/g) of the horizontal error, about 84.4 min at 45 deg.
double schulerPeriod(double latitude) {
  const double a = 6378137.0, e2 = 0.00669437999014;
  const double s = std::sin(latitude);
  const double w = std::sqrt(1.0 - e2 * s * s);
  const double radius = std::sqrt(a * (1.0 - e2) / (w * w * w) * (a / w));
  const double g = 9.7803253359 * (1.0 + 0.00193185265241 * s * s) / w;
  return 2.0 * kPi * std::sqrt(radius / g);
}

// A level error δ at the start makes the horizontal error oscillate with the Schuler period between 0
// and about 2·R·δ.
TEST(StrapdownErrorDynamics, InitialTiltGivesTheSchulerOscillation) {
  const int rate = 100;
  const double tilt = 1e-5;  // rad
  auto trajectory = vorna_sim::restTrajectory(45 * kDeg, 7 * kDeg, 0.0, 0.0, 0.0, 0.0);
  const double period = schulerPeriod(45 * kDeg);
  const int count = static_cast<int>(1.15 * period * rate);
  const std::vector<ImuSample> samples = constantSamples(*trajectory, rate, count);
  RunSettings settings;
  settings.rate = rate;
  settings.rollError = tilt;
  // The free vertical channel diverges within the hour and its Coriolis terms would hide the horizontal
  // dynamics; an altitude loop holds it as altitude aiding does.
  settings.altitudeLoopTimeConstant = 100.0;
  double peak = 0.0, peakTime = 0.0, trough = 1e9, troughTime = 0.0;
  runAndCompare(*trajectory, samples, settings, 10 * rate, [&](double t, const NavigationError& e) {
    if (e.horizontal > peak) {
      peak = e.horizontal;
      peakTime = t;
    }
    if (t > 0.75 * period && e.horizontal < trough) {
      trough = e.horizontal;
      troughTime = t;
    }
  });
  const double radius = 6378137.0;
  std::printf("tilt 1e-5 rad: Schuler period %.1f min; peak %.1f m at %.1f min, back to %.2f m at %.1f min\n",
              period / 60.0, peak, peakTime / 60.0, trough, troughTime / 60.0);
  EXPECT_NEAR(period / 60.0, 84.4, 0.2);
  EXPECT_NEAR(troughTime, period, 60.0);
  EXPECT_NEAR(peakTime, period / 2.0, 60.0);
  EXPECT_NEAR(peak, 2.0 * radius * tilt, 0.1 * 2.0 * radius * tilt);
  EXPECT_LT(trough, 0.05 * peak);
}

// A bias ε of the north gyro: the tilt grows and the position error follows
// R·ε·(t − sin(ω_s·t)/ω_s), a ramp carrying the Schuler oscillation.
TEST(StrapdownErrorDynamics, GyroBiasGivesTheRampWithTheSchulerOscillation) {
  const int rate = 100;
  const double bias = 0.01 * kDeg / 3600.0;  // 0.01 deg/h
  auto trajectory = vorna_sim::restTrajectory(45 * kDeg, 7 * kDeg, 0.0, 0.0, 0.0, 0.0);
  const double duration = 3600.0;
  std::vector<ImuSample> samples = constantSamples(*trajectory, rate, static_cast<int>(duration * rate));
  for (ImuSample& s : samples) s.angle[0] += bias / rate;  // body x points north
  RunSettings settings;
  settings.rate = rate;
  settings.altitudeLoopTimeConstant = 100.0;
  const double omegaS = 2.0 * kPi / schulerPeriod(45 * kDeg);
  const double radius = 6378137.0;
  double worstRelative = 0.0;
  runAndCompare(*trajectory, samples, settings, 60 * rate, [&](double t, const NavigationError& e) {
    const double expected = radius * bias * (t - std::sin(omegaS * t) / omegaS);
    if (t >= 600.0) worstRelative = std::max(worstRelative, std::fabs(e.horizontal - expected) / expected);
    if (static_cast<int>(t) % 1200 == 0) {
      std::printf("gyro bias 0.01 deg/h at %.0f min: %.1f m (inertial error model %.1f m)\n", t / 60.0,
                  e.horizontal, expected);
    }
  });
  EXPECT_LT(worstRelative, 0.02);
}

}  // namespace

// The pre-correction of VORNA_ImuProcess on the increments the engine passes (integrals of the body
// rate and specific force over each sample): the two-sample coning term removes the coning drift, in
// both time directions, and the sculling term the sculling drift.
TEST(ImuPreCorrection, RemovesTheConingAndScullingDriftsInBothDirections) {
  const int rate = 100;
  const double duration = 60.0;
  auto coning = vorna_sim::coningTrajectory(45 * kDeg, 7 * kDeg, 0.0, 20 * kDeg, 1.0 * kDeg, 2 * kPi);
  auto sculling =
      vorna_sim::scullingTrajectory(45 * kDeg, 7 * kDeg, 0.0, 0.0, 2.0 * kDeg, 2.0, 2 * kPi / 4.0);
  const std::vector<ImuSample> coningSamples =
      vorna_sim::imuSamples(*coning, 0.0, 1.0 / rate, static_cast<int>(duration * rate));
  const std::vector<ImuSample> scullingSamples =
      vorna_sim::imuSamples(*sculling, 0.0, 1.0 / rate, static_cast<int>(duration * rate));
  for (bool backward : {false, true}) {
    SCOPED_TRACE(backward ? "backward" : "forward");
    double drift[2] = {0.0, 0.0}, vertical[2] = {0.0, 0.0};
    for (int corrected = 0; corrected < 2; ++corrected) {
      RunSettings settings;
      settings.rate = rate;
      settings.backward = backward;
      settings.imuPreCorrection = corrected == 1;
      runAndCompare(*coning, coningSamples, settings, static_cast<int>(duration * rate),
                    [&](double, const NavigationError& e) { drift[corrected] = e.attitude; });
      runAndCompare(*sculling, scullingSamples, settings, static_cast<int>(duration * rate),
                    [&](double t, const NavigationError&) {
                      vertical[corrected] =
                          vorna_state().core.correctedNavigation.outputs.geographicVelocity[2] -
                          vorna_sim::trueState(*sculling, t).velocity[2];
                    });
    }
    std::printf(
        "%s: coning drift %.3e rad without, %.3e rad with; sculling %.3e m/s without, %.3e m/s with\n",
        backward ? "backward" : "forward", drift[0], drift[1], vertical[0], vertical[1]);
    EXPECT_LT(drift[1], 0.1 * drift[0]);
    EXPECT_LT(std::fabs(vertical[1]), 0.2 * std::fabs(vertical[0]));
  }
}
