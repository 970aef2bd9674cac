// Navigation through the C interface alone, on the trajectory simulator, with a tactical-grade IMU (gyro
// bias 1 deg/h, angle random walk 0.05 deg/√h, accelerometer bias 50 µg).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "vorna/tests/navigation/navigation_mission.h"

namespace {

using navigation_test::EpochReport;
using navigation_test::kDeg;
using navigation_test::Mission;
using navigation_test::MissionSettings;

// A land vehicle circling at 10 m/s, turning at 6 deg/s, with 1 Hz GNSS fixes of 2 cm noise for 30 min.
TEST(Navigation, GnssAidedTurnsStayWithinTheReportedBoundsAndConverge) {
  MissionSettings settings;
  Mission mission(vorna_sim::constantTurnTrajectory(45 * kDeg, 7 * kDeg, 100.0, 10.0, 6.0 * kDeg), settings);
  double sumHorizontal = 0.0, sumHeading = 0.0, worstSigma = 0.0;
  int converged = 0, outside = 0, epochs = 0, resets = 0;
  // Sample-to-sample change of the output error after the first minute: at an ordinary correction and at a
  // reset.
  double previousNorth = 0.0, previousEast = 0.0, ordinaryJump = 0.0, resetJump = 0.0;
  bool afterReset = false;
  long samples = 0;
  mission.run(
      1800.0,
      [&](const EpochReport& r) {
        ++epochs;
        const double sigmas = std::max(std::fabs(r.north) / r.sdNorth, std::fabs(r.east) / r.sdEast);
        worstSigma = std::max(worstSigma, sigmas);
        if (sigmas > 3.0) ++outside;
        if (r.time > 300.0) {
          ++converged;
          sumHorizontal += r.north * r.north + r.east * r.east;
          sumHeading += r.headingError * r.headingError;
        }
      },
      [&](const EpochReport& r) {
        const double jump = std::hypot(r.north - previousNorth, r.east - previousEast);
        if (r.time > 60.0 && samples % 100 == 0) {
          double& worst = afterReset ? resetJump : ordinaryJump;
          worst = std::max(worst, jump);
        }
        // The status read on the closing sample tells whether the cycle that follows folds its estimate.
        if (samples % 100 == 99) {
          afterReset = r.resetRequested;
          if (afterReset) ++resets;
        }
        previousNorth = r.north;
        previousEast = r.east;
        ++samples;
      });
  const double rmsHorizontal = std::sqrt(sumHorizontal / converged);
  const double rmsHeading = std::sqrt(sumHeading / converged);
  std::printf(
      "horizontal RMS %.4f m, heading RMS %.4f deg after 300 s; %d of %d epochs beyond 3 sigma (worst %.2f); "
      "%d resets, largest output step %.4f m at a reset, %.4f m at other cycles\n",
      rmsHorizontal, rmsHeading / kDeg, outside, epochs, worstSigma, resets, resetJump, ordinaryJump);
  // 3 sigma holds for a Gaussian error 99.7 % of the time on each axis.
  EXPECT_LE(outside, epochs / 200);
  EXPECT_LT(worstSigma, 4.5);
  EXPECT_LE(rmsHorizontal, 0.02);
  EXPECT_LE(rmsHeading, 0.06 * kDeg);
  // After convergence a new estimate moves the outputs by about the fix noise, and the fold of a reset
  // adds nothing to the correction of its cycle.
  EXPECT_LT(ordinaryJump, 0.06);
  EXPECT_GT(resets, 0);
  EXPECT_LE(resetJump, ordinaryJump);
}

// From alignment state 0 at rest at 45 deg with a speed ZUPT: the first cycle levels the attitude and the
// heading hypotheses gyrocompass it into the coarse and fine states. The gyro bias of a tactical IMU
// limits the heading to about bias / (earth rate · cos(latitude)), 5.4 deg here; the heading groups have
// no room beside the hypotheses, so the reported uncertainty does not carry that bias.
TEST(Navigation, AlignmentAtRestLevelsAndGyrocompasses) {
  MissionSettings settings;
  settings.alignmentState = 0;
  settings.headingSd = 180 * kDeg;
  settings.estimateBiases = false;
  settings.gnss = false;
  settings.zuptNoise = 0.01;
  Mission mission(vorna_sim::restTrajectory(45 * kDeg, 7 * kDeg, 100.0, 30 * kDeg, 0.0, 0.0), settings);
  int highest = 0;
  double levelAfterFirstCycle = 1.0, lastHeadingSd = 0.0, lastHeadingError = 0.0;
  mission.run(900.0, [&](const EpochReport& r) {
    if (mission.kalmanCount() == 1) {
      levelAfterFirstCycle = std::max(std::fabs(r.user[8]), std::fabs(r.user[9]));
      EXPECT_EQ(r.alignmentState, 1);
    }
    EXPECT_GE(r.alignmentState, highest) << r.time;
    highest = std::max(highest, r.alignmentState);
    lastHeadingSd = r.headingSd;
    lastHeadingError = r.headingError;
  });
  std::printf("level after the first cycle %.4f deg; state %d; heading error %.3f deg, SD %.3f deg\n",
              levelAfterFirstCycle / kDeg, highest, lastHeadingError / kDeg, lastHeadingSd / kDeg);
  EXPECT_LT(levelAfterFirstCycle, 0.05 * kDeg);  // 50 µg of accelerometer bias tilts by 0.003 deg
  EXPECT_GE(highest, 2);
  EXPECT_LT(std::fabs(lastHeadingError), 2.0 * 5.4 * kDeg);
}

// With navigation-grade gyros (0.002 deg/√h, 0.005 deg/h) the same alignment reaches navigation.
TEST(Navigation, AlignmentAtRestReachesNavigationWithFineGyros) {
  MissionSettings settings;
  settings.alignmentState = 0;
  settings.headingSd = 180 * kDeg;
  settings.estimateBiases = false;
  settings.gnss = false;
  settings.zuptNoise = 0.01;
  settings.imu.gyroBias = 0.005 * kDeg / 3600.0;
  settings.imu.angleRandomWalk = 0.002 * kDeg / 60.0;
  settings.gyroNoiseSetting = 0.002;
  Mission mission(vorna_sim::restTrajectory(45 * kDeg, 7 * kDeg, 100.0, 30 * kDeg, 0.0, 0.0), settings);
  double reached = -1.0, headingError = 0.0, headingSd = 0.0;
  mission.run(1800.0, [&](const EpochReport& r) {
    if (r.alignmentState == 4 && reached < 0.0) {
      reached = r.time;
      headingError = r.headingError;
      headingSd = r.headingSd;
    }
  });
  std::printf("navigation from %.0f s, heading error %.4f deg, SD %.4f deg\n", reached, headingError / kDeg,
              headingSd / kDeg);
  ASSERT_GT(reached, 0.0);
  EXPECT_LT(headingSd, 0.1 * kDeg);
  EXPECT_LT(std::fabs(headingError), 3.0 * headingSd);
}

// Gyrocompassing at rest with GNSS fixes from a start heading far from the truth, on either side: the main
// filter and the two alternative heading hypotheses divide the circle into thirds, so the coarse alignment
// hands its chosen heading over to the finer states within 5 deg of the truth from any start (the finer
// states' 2 deg gate is on the estimated deviation, not on the error).
TEST(Navigation, AlignmentWithGnssFindsTheHeadingFromAnyStartHeading) {
  for (const double startError : {45.0, -45.0, 135.0, -135.0, 180.0}) {
    MissionSettings settings;
    settings.alignmentState = 1;
    settings.headingError = startError * kDeg;
    settings.headingSd = 60 * kDeg;
    settings.estimateBiases = false;
    settings.imu.gyroBias = 0.01 * kDeg / 3600.0;
    settings.imu.angleRandomWalk = 0.001 * kDeg / 60.0;
    settings.imu.accelerometerBias = 20e-6 * 9.80665;
    settings.gyroNoiseSetting = 0.001;
    Mission mission(vorna_sim::restTrajectory(47.5 * kDeg, -3.25 * kDeg, 12.0, 45 * kDeg, 0.0, 0.0),
                    settings);
    int state = 0;
    double handedOver = 180.0 * kDeg, worstLate = 0.0;
    mission.run(400.0, [&](const EpochReport& r) {
      if (state < 2 && r.alignmentState >= 2) handedOver = r.headingError;
      state = std::max(state, r.alignmentState);
      if (r.time > 300.0) worstLate = std::max(worstLate, std::fabs(r.headingError));
    });
    EXPECT_GE(state, 3) << "start " << startError << " deg off";
    EXPECT_LT(std::fabs(handedOver), 5.0 * kDeg) << "start " << startError << " deg off";
    EXPECT_LT(worstLate, 0.5 * kDeg) << "start " << startError << " deg off";
  }
}

}  // namespace
