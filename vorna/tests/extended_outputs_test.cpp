// Extended navigation and extended heave outputs on hand-made IMU-point motion.
#include <gtest/gtest.h>

#include <cmath>

#include "vorna/attitude.h"
#include "vorna/extended_heave.h"
#include "vorna/extended_navigation.h"
#include "vorna/vorna.h"

namespace {

constexpr double kDeg = vorna_constants::kDegToRad;
const double kZero[3] = {0.0, 0.0, 0.0};

// Heave of an output point in a steady turn: the centripetal acceleration points back to the IMU.
TEST(ExtendedHeave, ALeverArmForwardInAConstantTurnFeelsCentripetalSurge) {
  const double w = -0.2;  // rad/s about the vertical: a turn to starboard
  for (double heading : {0.0, 37.0, 90.0, 200.0, 359.0}) {
    HeaveMotion m{};
    m.rate[2] = w;
    m.acceleration[2] = 0.3;
    const double forward[3] = {1.0, 0.0, 0.0};
    double out[6];
    vorna_extendedHeaveData(m, forward, heading * kDeg, 0.0, 0.0, out);
    EXPECT_NEAR(out[0], 0.3, 1e-12) << heading;
    EXPECT_NEAR(out[1], -w * w, 1e-12) << heading;
    EXPECT_NEAR(out[2], 0.0, 1e-12) << heading;
    // The centripetal vector turns with the point: its rate is −ω³ to the left.
    EXPECT_NEAR(out[3], 0.0, 1e-12) << heading;
    EXPECT_NEAR(out[4], 0.0, 1e-12) << heading;
    EXPECT_NEAR(out[5], -w * w * w, 1e-12) << heading;
  }
}

TEST(ExtendedHeave, WithoutLeverArmTheImuMotionIsTurnedIntoTheHeadingFrame) {
  HeaveMotion m{};
  m.acceleration[0] = 1.0;  // north
  m.acceleration[2] = 0.3;
  m.accelerationChange[1] = 2.0;  // west
  m.rate[0] = 0.4;
  m.angularAcceleration[1] = 0.7;
  double out[6];
  vorna_extendedHeaveData(m, kZero, 90.0 * kDeg, 3.0 * kDeg, -2.0 * kDeg, out);  // heading east
  EXPECT_NEAR(out[0], 0.3, 1e-12);
  EXPECT_NEAR(out[1], 0.0, 1e-12);
  EXPECT_NEAR(out[2], 1.0, 1e-12);  // north is to the left of east
  EXPECT_NEAR(out[3], 0.0, 1e-12);
  EXPECT_NEAR(out[4], -2.0, 1e-12);  // west is behind
  EXPECT_NEAR(out[5], 0.0, 1e-12);
}

// The deviations propagate the rate and rotation-acceleration errors through the derivatives of the
// values: a covariance along one direction u gives σ·|∂values/∂u|, checked against finite differences.
TEST(ExtendedHeave, DeviationsFollowTheDerivativesOfTheValues) {
  HeaveMotion m{};
  const double w[3] = {0.05, -0.1, 0.3}, a[3] = {0.2, 0.1, -0.4};
  for (int i = 0; i < 3; ++i) {
    m.rate[i] = w[i];
    m.angularAcceleration[i] = a[i];
  }
  const double lever[3] = {1.5, -0.7, 2.0};
  const double identity[4] = {1.0, 0.0, 0.0, 0.0};
  const double u[3] = {0.6, -0.48, 0.64};
  const double sigma = 1e-3, h = 1e-6;
  for (bool rate : {true, false}) {
    KalmanOutputs k{};
    double* p = rate ? k.rateErrorCovariance : k.accelerationErrorCovariance;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) p[i + 3 * j] = sigma * sigma * u[i] * u[j];
    double sd[6];
    vorna_extendedHeaveDataStdDev(m, k, identity, lever, kZero, 0.0, sd);
    HeaveMotion plus = m, minus = m;
    double* vp = rate ? plus.rate : plus.angularAcceleration;
    double* vm = rate ? minus.rate : minus.angularAcceleration;
    for (int i = 0; i < 3; ++i) {
      vp[i] += h * u[i];
      vm[i] -= h * u[i];
    }
    double op[6], om[6];
    vorna_extendedHeaveData(plus, lever, 0.0, 0.0, 0.0, op);
    vorna_extendedHeaveData(minus, lever, 0.0, 0.0, 0.0, om);
    for (int i = 0; i < 6; ++i) {
      EXPECT_NEAR(sd[i], sigma * std::fabs((op[i] - om[i]) / (2.0 * h)), 1e-9)
          << (rate ? "rate " : "alpha ") << i;
    }
  }
}

// IMU-point quantities of a vehicle heading 30° with pitch, turning and accelerating.
SampleOutputs movingSample() {
  SampleOutputs o{};
  double qbv[4];
  vorna_eulerZyxToQuat(-30.0 * kDeg, 4.0 * kDeg, -2.0 * kDeg, qbv);
  vorna_quatConjugate(qbv, o.bodyAttitudeQuat);  // computation frame taken as geographic here
  for (int i = 0; i < 4; ++i) o.geographicAttitudeQuat[i] = qbv[i];
  const double f[3] = {0.8, -0.3, 9.9};
  for (int i = 0; i < 3; ++i) {
    o.rawSpecificForce[i] = f[i] + 0.01;
    o.bodyAcceleration[i] = f[i];
  }
  o.bodyRate[2] = 0.25;
  o.earthRelativeBodyRate[2] = 0.25;
  o.rawBodyRate[2] = 0.2501;
  o.preparedUserData[30] = -9.8;
  return o;
}

TEST(ExtendedNavigation, WithoutLeverArmTheImuForcesAreTurnedIntoBothFrames) {
  const SampleOutputs o = movingSample();
  double raw[15] = {1.0, 0, 0, 0, 0, 0, 0, 0, 1.0};
  const double misalignment[3] = {5.0 * kDeg, 0.0, 0.0};
  double userNav[15] = {};
  double out[kExtendedNavCount];
  vorna_userExtendedNavData(o, kZero, misalignment, raw, userNav, false, out);
  double geo[3], qm[4], outFrame[3];
  vorna_quatRotateVectorDcm(o.geographicAttitudeQuat, o.bodyAcceleration, geo);
  vorna_eulerZyxToQuat(-5.0 * kDeg, 0.0, 0.0, qm);
  vorna_quatRotateVectorDcm(qm, o.bodyAcceleration, outFrame);
  EXPECT_NEAR(out[12], geo[0], 1e-12);
  EXPECT_NEAR(out[13], -geo[1], 1e-12);  // east
  EXPECT_NEAR(out[14], geo[2], 1e-12);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[15 + i], outFrame[i], 1e-12) << i;
  // Compensated: the body acceleration with the normal gravity taken back out.
  double gravityInBody[3], force[3], compensated[3];
  vorna_quatRotateVectorDcm(o.bodyAttitudeQuat, o.preparedUserData + 28, gravityInBody);
  for (int i = 0; i < 3; ++i) force[i] = o.bodyAcceleration[i] - gravityInBody[i];
  vorna_quatRotateVectorDcm(qm, force, compensated);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[9 + i], compensated[i], 1e-12) << i;
  EXPECT_EQ(out[50], 0.0);
}

TEST(ExtendedNavigation, ALeverArmForwardInAConstantTurnFeelsCentripetalAcceleration) {
  SampleOutputs o = movingSample();
  for (double& v : o.bodyAcceleration) v = 0.0;
  const double forward[3] = {1.0, 0.0, 0.0};
  double raw[15] = {1.0, 0, 0, 0, 0, 0, 0, 0, 1.0};
  double userNav[15] = {};
  double out[kExtendedNavCount];
  vorna_userExtendedNavData(o, forward, kZero, raw, userNav, false, out);
  EXPECT_NEAR(out[15], -0.25 * 0.25, 1e-12);
  EXPECT_NEAR(out[16], 0.0, 1e-12);
  EXPECT_NEAR(out[17], 0.0, 1e-12);
}

TEST(ExtendedNavigation, EulerRatesOfATurnAndTheirLimitAtVerticalPitch) {
  SampleOutputs o{};
  o.preparedUserData[17] = 0.1;  // earth-relative rate of the frame about the vertical
  double raw[15] = {1.0, 0, 0, 0, 0, 0, 0, 0, 1.0};
  double userNav[15] = {};
  double out[kExtendedNavCount];
  vorna_userExtendedNavData(o, kZero, kZero, raw, userNav, false, out);
  EXPECT_NEAR(out[42], -0.1, 1e-12);  // heading clockwise, z up
  EXPECT_NEAR(out[43], 0.0, 1e-12);
  EXPECT_NEAR(out[44], 0.0, 1e-12);
  EXPECT_NEAR(out[45], -0.1, 1e-12);
  // Nose straight down: the pitch is held just short of 90°, so the heading rate stays finite.
  vorna_eulerZyxToQuat(0.0, 90.0 * kDeg, 0.0, raw + 8);
  o.preparedUserData[15] = 0.02;
  vorna_userExtendedNavData(o, kZero, kZero, raw, userNav, false, out);
  for (int i = 42; i < 45; ++i) EXPECT_TRUE(std::isfinite(out[i])) << i;
}

TEST(ExtendedNavigation, TiltAndItsDeviationOnlyWithTheirOptions) {
  const SampleOutputs o = movingSample();
  KalmanOutputs k{};
  double raw[15] = {1.0, 0, 0, 0, 0, 0, 0, 0, 1.0};
  double cov[28] = {};
  cov[19] = 4e-6;
  cov[23] = 1e-6;
  struct Case {
    double roll, pitch;
    bool on;
    double tilt, tiltSd;
  };
  const double r = 3.0 * kDeg, p = -4.0 * kDeg;
  const double sr = std::sin(r) * std::sin(r), sp = std::sin(p) * std::sin(p), cr = std::cos(r) * std::cos(r);
  const double cp = std::cos(p);
  const double tilted =
      std::sqrt((1e-6 * cr * sp + 4e-6 * cp * cp * sr + 4e-12 * sp * sr) / (1.0 - cp * cp * cr));
  const Case cases[] = {
      {r, p, false, 0.0, 0.0},
      {r, p, true, std::acos(std::cos(p) * std::cos(r)), tilted},
      {0.0, 0.0, true, 0.0, 2e-3},  // level: the larger of the two level variances
  };
  for (const Case& c : cases) {
    double userNav[15] = {};
    userNav[8] = c.roll;
    userNav[9] = c.pitch;
    double values[kExtendedNavCount], sd[kExtendedNavSdCount];
    vorna_userExtendedNavData(o, kZero, kZero, raw, userNav, c.on, values);
    vorna_userExtendedNavDataStdDev(o, k, 0.0, kZero, kZero, raw, cov, userNav, c.on, sd);
    EXPECT_NEAR(values[50], c.tilt, 1e-12) << c.on << " " << c.roll;
    EXPECT_NEAR(sd[19], c.tiltSd, 1e-12) << c.on << " " << c.roll;
  }
}

}  // namespace
