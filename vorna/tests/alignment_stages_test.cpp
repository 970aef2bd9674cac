// Levelling, quaternion angles, the error-state conversions and the reset decision of the IMU step.
#include <gtest/gtest.h>

#include <cmath>

#include "vorna/attitude.h"
#include "vorna/core/error_state_conversions.h"
#include "vorna/core/imu_step_stages.h"
#include "vorna/geodesy.h"
#include "vorna/tests/strapdown_test_support.h"

namespace {

using strapdown_test::kDeg;

void expectVerticalIs(const double* q, const double* u) {
  const double z[3] = {0.0, 0.0, 1.0};
  double seen[3];
  vorna_quatRotateVectorDcm(q, z, seen);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(seen[i], u[i], 1e-12) << i;
}

TEST(Levelling, TheComputationVerticalSeenInTheBodyIsTheMeanSpecificForce) {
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
  vorna_levellingQuaternion(tilt, q);
  expectVerticalIs(q, tilt);
  const double onSide[3] = {0.9, 0.1, std::sqrt(1.0 - 0.82)};
  vorna_levellingQuaternion(onSide, q);
  expectVerticalIs(q, onSide);
  EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1.0, 1e-12);
  const double broken[3] = {std::nan(""), 0.0, 1.0};
  vorna_levellingQuaternion(broken, q);
  EXPECT_EQ(q[0], 0.0);
  EXPECT_EQ(q[3], 0.0);
}

TEST(Levelling, QuaternionAnglesOfAPositionAreLatitudeLongitudeAndTheAzimuthOffset) {
  double q[4];
  vorna_positionQuatFromLatLon(45 * kDeg, -120 * kDeg, 10 * kDeg, q);
  double a1, a2, a3;
  vorna_quatToEulerAngles(q, &a1, &a2, &a3);
  EXPECT_NEAR(a1, 45 * kDeg, 1e-12);
  EXPECT_NEAR(a2, -120 * kDeg, 1e-12);  // not raised into [0, 2π)
  EXPECT_NEAR(a3, -vorna_azimuthOffset(q), 1e-12);
}

TEST(ErrorStateConversions, AreInversesForBothErrorModels) {
  std::uint8_t groups[kStateGroupCount] = {};
  groups[gyroBias] = groups[gyroScaleFactor] = groups[accBias] = groups[gyroMisalignment] = 1;
  const double x[23] = {3.0,   -2.0,  0.7,  0.4,  0.1,   -0.2, 0.03,  0.05,   -0.08, 1.5,  // base states
                        120.0, -80.0, 30.0, 50.0, -20.0, 10.0, 300.0, -150.0, 20.0,  4.0, -6.0};
  for (std::int32_t model : {1, 5}) {
    SCOPED_TRACE(model);
    PhysicalCorrections c{};
    vorna_stateVectorToCorrections(x, groups, model, c);
    double back[23] = {};
    vorna_correctionsToStateVector(c, groups, model, back);
    for (int i = 0; i < 21; ++i) EXPECT_NEAR(back[i], x[i], 1e-9 * (1.0 + std::fabs(x[i]))) << i;
  }
}

// The reset decision of a Kalman sample from the estimate of the stored sigma points.
TEST(ResetDecision, LimitsOfTheEstimateAndThePhaseChange) {
  strapdown_test::RunSettings settings;
  auto trajectory = vorna_sim::restTrajectory(45 * kDeg, 7 * kDeg, 0.0, 0.0, 0.0, 0.0);
  strapdown_test::initialiseAt(vorna_sim::trueState(*trajectory, 0.0), settings);
  VornaState& s = vorna_state();
  struct Case {
    int state;
    double value;
    bool reset;
  };
  const double limit = 57.29577951308232 * 1.0471870792210858;
  const Case cases[] = {{2, limit, false}, {2, 60.0, true},  {7, limit, false}, {7, 60.0, true},
                        {4, 10.0, false},  {4, 10.01, true}, {5, -10.01, true}, {6, 50.0, false},
                        {0, 5.0, false},   {0, 5.01, true},  {1, -5.01, true},  {3, 1000.0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " value " << c.value);
    s.core.imuStep.alignment.stateChanged = 0;
    double* mean = s.core.kalman.sigmaPoints.column(0);
    for (int i = 0; i < 10; ++i) mean[i] = 0.0;
    mean[c.state] = c.value;
    s.core.kalman.hypothesisForm = 0;
    EXPECT_EQ(vorna_resetDecision(s, true), c.reset);
    // Between Kalman samples the decision is held.
    mean[c.state] = 0.0;
    EXPECT_EQ(vorna_resetDecision(s, false), c.reset);
    // With heading hypotheses only a phase change asks for a reset.
    mean[c.state] = c.value;
    s.core.kalman.hypothesisForm = 1;
    EXPECT_FALSE(vorna_resetDecision(s, true));
    s.core.imuStep.alignment.stateChanged = 1;
    EXPECT_TRUE(vorna_resetDecision(s, true));
  }
}

}  // namespace
