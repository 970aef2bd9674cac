// Normal gravity, curvature and the navigation-frame operations; the initialisation models; the rates and
// the entry point of the IMU step.
#include <gtest/gtest.h>

#include <GeographicLib/NormalGravity.hpp>
#include <cmath>
#include <cstring>

#include "vorna/attitude.h"
#include "vorna/core/navigation_update.h"
#include "vorna/geodesy.h"
#include "vorna/init_models.h"
#include "vorna/tests/strapdown_test_support.h"
#include "vorna/vorna.h"
#include "vorna/vorna_state.h"

namespace {

using strapdown_test::kDeg;

TEST(NormalGravity, CheckValues) {
  struct Case {
    double latitude, height, g3, g1, tolerance;
  };
  const Case cases[] = {
      {0.0, 0.0, -9.78032533597, 0.0, 1e-10},
      {45 * kDeg, 0.0, -9.80619776948, 0.0, 1e-10},
      {45 * kDeg, 1000.0, -9.80311289704, 8.1436e-6, 1e-10},
      {45 * kDeg, -100.0, -9.80642037006, 0.0, 1e-10},
  };
  for (const Case& c : cases) {
    double g[3];
    vorna_normalGravityLocalLevel(c.latitude, c.height, g);
    EXPECT_NEAR(g[2], c.g3, c.tolerance) << c.latitude << " " << c.height;
    EXPECT_NEAR(g[0], c.g1, 1e-9) << c.latitude << " " << c.height;
    EXPECT_EQ(g[1], 0.0);
  }
  // A NaN altitude takes the branch below the surface; h = 0 the closed formula (no horizontal part).
  double g[3];
  vorna_normalGravityLocalLevel(45 * kDeg, std::nan(""), g);
  EXPECT_TRUE(std::isnan(g[2]));
  EXPECT_EQ(g[0], 0.0);
}

TEST(NormalGravity, AgreesWithTheWgs84NormalField) {
  const GeographicLib::NormalGravity& field = GeographicLib::NormalGravity::WGS84();
  for (double latitude = -90.0; latitude <= 90.0; latitude += 7.5) {
    for (double height : {0.0, 10.0, 3000.0, 12000.0, 100000.0}) {
      double g[3];
      vorna_normalGravityLocalLevel(latitude * kDeg, height, g);
      double gy, gz;
      field.Gravity(latitude, height, gy, gz);  // north, up
      EXPECT_NEAR(g[2], gz, 1e-9) << latitude << " " << height;
      EXPECT_NEAR(g[0], -gy, 1e-9) << latitude << " " << height;  // the first component points south
    }
  }
}

// Radii of curvature of the ellipsoid plus h: meridian M + h and prime vertical N + h.
void radii(double latitude, double h, double& meridian, double& prime) {
  meridian = vorna_sim::meridianRadius(latitude) + h;
  prime = vorna_sim::primeVerticalRadius(latitude) + h;
}

TEST(CurvatureMatrix, TransportRateOfTheEllipsoidInAnyWanderFrame) {
  for (double latitude : {0.0, 30.0, 45.0, 75.0, -60.0}) {
    for (double wander : {0.0, 35.0, -120.0}) {
      const double h = 500.0;
      double q[4];
      vorna_positionQuatFromLatLon(latitude * kDeg, 10 * kDeg, wander * kDeg, q);
      double g[3], earthRate[3], f[9];
      vorna_normalGravityAndCurvature(q, h, g, earthRate, f);
      // North and east unit vectors of the frame from its azimuth offset C: v_n = Rz(−C)·v.
      const double c = vorna_azimuthOffset(q);
      const double north[3] = {std::cos(c), std::sin(c), 0.0};
      const double east[3] = {std::sin(c), -std::cos(c), 0.0};
      double meridian, prime;
      radii(latitude * kDeg, h, meridian, prime);
      for (int axis = 0; axis < 2; ++axis) {
        // A velocity due north turns the frame about west (−east) at v/(M + h); due east about north.
        const double* v = axis == 0 ? north : east;
        double rate[3];
        for (int i = 0; i < 3; ++i) rate[i] = f[i] * v[0] + f[i + 3] * v[1] + f[i + 6] * v[2];
        for (int i = 0; i < 3; ++i) {
          const double expected = axis == 0 ? -east[i] / meridian : north[i] / prime;
          EXPECT_NEAR(rate[i], expected, 1e-15) << latitude << " " << wander;
        }
      }
      // Earth rate: ω·sin L upwards and ω·cos L towards north.
      EXPECT_NEAR(earthRate[2], 7.292115e-05 * std::sin(latitude * kDeg), 1e-18);
      EXPECT_NEAR(earthRate[0] * north[0] + earthRate[1] * north[1], 7.292115e-05 * std::cos(latitude * kDeg),
                  1e-18);
      // Gravity: its horizontal part (above the ellipsoid) points the way the normal field says.
      double local[3];
      vorna_normalGravityLocalLevel(latitude * kDeg, h, local);
      EXPECT_NEAR(g[0] * north[0] + g[1] * north[1], -local[0], 1e-12);
      EXPECT_EQ(g[2], local[2]);
    }
  }
}

StrapdownState restingFrame() {
  StrapdownState s{};
  s.attitudeQuat[0] = 1.0;
  s.positionQuat[0] = 1.0;
  s.gravity[2] = s.previousGravity[2] = -9.8;
  return s;
}

NavigationStepSettings settingsAt(double dt) {
  NavigationStepSettings settings{};
  settings.imuPeriod = dt;
  settings.frameUpdatePeriod = 10 * dt;
  settings.kalmanPeriod = 100 * dt;
  settings.frameUpdateCount = 10;
  settings.kalmanCount = 100;
  settings.maximumVerticalSpeed = 100.0;
  return settings;
}

TEST(NavigationFrameOperations, EdgeCases) {
  const StrapdownState s = restingFrame();
  for (const double dt : {0.01, -0.01}) {
    // At rest with no frame rotation one sample gives vn = u + dt·g.
    const double dv[3] = {0.01, -0.02, 0.098};
    VelocityUpdateResult v;
    vorna_velocityUpdate(s, settingsAt(dt), dv, 3, v);
    EXPECT_DOUBLE_EQ(v.velocity[0], 0.01);
    EXPECT_DOUBLE_EQ(v.velocity[1], -0.02);
    EXPECT_DOUBLE_EQ(v.velocity[2], 0.098 - 9.8 * dt);
    EXPECT_DOUBLE_EQ(v.displacement[2], 0.5 * v.velocity[2] * dt);
  }
  // θ = 0 leaves the attitude as it is without a frame update.
  const double q[4] = {0.5, 0.5, -0.5, 0.5};
  const double zero[3] = {0.0, 0.0, 0.0};
  AttitudeUpdateResult a;
  vorna_attitudeUpdate(q, zero, zero, s.curvature, s.curvature, s.earthRate, s.earthRate, 0.1, false, a);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(a.attitudeQuat[i], q[i]);
  // A body increment θ about z turns q_bv by −θ: q_b'v = qz(−θ) ⊗ q_bv exactly.
  const double theta[3] = {0.0, 0.0, 0.3};
  vorna_attitudeUpdate(q, theta, zero, s.curvature, s.curvature, s.earthRate, s.earthRate, 0.1, false, a);
  double qz[4] = {std::cos(0.15), 0.0, 0.0, -std::sin(0.15)}, expected[4];
  vorna_quatMultiply(qz, q, expected);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(a.attitudeQuat[i], expected[i], 1e-15);
}

TEST(NavigationFrameOperations, VerticalChannelLoop) {
  StrapdownState s = restingFrame();
  s.altitude = 12.0;
  s.verticalGains[0] = 1e-4;
  s.verticalGains[1] = 1e-2;
  s.verticalGains[2] = 0.3;
  s.verticalCounter = 99;
  const double d[3] = {0.0, 0.0, 0.0};
  const double v[3] = {0.0, 0.0, 0.0};
  NavigationStepSettings settings = settingsAt(0.01);
  VerticalChannelResult r;
  vorna_navFramePositionUpdate(s, settings, false, d, v, 2.0, r);  // sample NK: e = 10 m
  EXPECT_EQ(r.counter, 0);
  EXPECT_DOUBLE_EQ(r.integrator, 10.0 * 1e-4 * 1.0);
  EXPECT_DOUBLE_EQ(r.verticalVelocityCorrection, -(10.0 * 1e-2 + 1e-3));
  EXPECT_DOUBLE_EQ(r.velocity[2], r.verticalVelocityCorrection);
  EXPECT_DOUBLE_EQ(r.altitude, 12.0 + 0.01 * r.velocity[2] / 2.0 - 3.0);
  // A correction of 10 % of the vertical speed limit or more is not applied to the velocity but still
  // enters the displacement.
  settings.maximumVerticalSpeed = 1.0;
  vorna_navFramePositionUpdate(s, settings, false, d, v, 2.0, r);
  EXPECT_EQ(r.velocity[2], 0.0);
  EXPECT_DOUBLE_EQ(r.displacement[2], 0.5 * r.verticalVelocityCorrection * 1.0);
  // Other samples count and leave the loop alone.
  s.verticalCounter = 5;
  vorna_navFramePositionUpdate(s, settings, false, d, v, 2.0, r);
  EXPECT_EQ(r.counter, 6);
  EXPECT_EQ(r.verticalVelocityCorrection, 0.0);
}

class InitialisationModels : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(VORNA_PreInitialize(), 0);
    ASSERT_EQ(VORNA_InitializeInitStructure(&init, 6), 0);
    ASSERT_EQ(VORNA_InitializeExtendedInitStructure(&extended), 0);
    init.latitude = 45 * kDeg;
    init.longitude = -3 * kDeg;
    init.alignmentState = 4;
  }
  void TearDown() override { VORNA_Terminate(); }

  VornaState& state = vorna_state();
  VORNA_InitStructure init{};
  VORNA_ExtendedInitStructure extended{};
};

TEST_F(InitialisationModels, AlignmentTime) {
  EXPECT_EQ(vorna_alignmentTime(85 * kDeg), 90.0);
  const double k = 9.7803253359 * 7.292115e-05 * 1.0472;
  EXPECT_DOUBLE_EQ(vorna_alignmentTime(0.0), std::max(1.0 / std::sqrt(k), std::cbrt(60.0 / k)));
  EXPECT_NEAR(vorna_alignmentTime(0.0), 43.1, 0.05);
  ASSERT_EQ(VORNA_Initialize(&init, &extended), 0);
  EXPECT_DOUBLE_EQ(state.core.imuStep.alignmentTime, vorna_alignmentTime(45 * kDeg));
}

TEST_F(InitialisationModels, HistoryWindows) {
  struct Case {
    int rate;
    std::uint16_t attitudeCoarse, attitudeFine, positionCoarse, positionFine;
    std::uint32_t attitudeFinePeriod, attitudeCoarsePeriod;
  };
  const Case cases[] = {
      {100, 951, 201, 39, 21, 1, 2}, {200, 951, 201, 39, 21, 2, 4}, {50, 951, 101, 39, 21, 1, 1}};
  for (const Case& c : cases) {
    init.imuRate = c.rate;
    ASSERT_EQ(VORNA_Initialize(&init, &extended), 0);
    const NavigationHistoryState& h = state.core.histories;
    EXPECT_EQ(h.capacity[attitudeCoarse], c.attitudeCoarse) << c.rate;
    EXPECT_EQ(h.capacity[attitudeFine], c.attitudeFine) << c.rate;
    EXPECT_EQ(h.capacity[positionCoarse], c.positionCoarse) << c.rate;  // the 19 s span is kept
    EXPECT_EQ(h.capacity[positionFine], c.positionFine) << c.rate;
    EXPECT_EQ(h.tickPeriod[attitudeFine], c.attitudeFinePeriod) << c.rate;
    EXPECT_EQ(h.tickPeriod[attitudeCoarse], c.attitudeCoarsePeriod) << c.rate;
  }
}

TEST_F(InitialisationModels, VehicleLimitsAndZuptNoise) {
  const VehicleLimits free = vorna_initVehicleLimits(0, 1, 0.01);
  EXPECT_EQ(free.maximumSpeed[0], 1e7);
  EXPECT_EQ(free.maximumSpeed[2], 1e7);
  EXPECT_EQ(free.maximumAltitude, 1e12);
  EXPECT_DOUBLE_EQ(free.maximumAngleIncrement, 0.01 * 52.35987755982988);
  EXPECT_DOUBLE_EQ(vorna_initVehicleLimits(2, 2, 0.005).maximumAngleIncrement, 0.005 * 13.08996938995747);
  EXPECT_EQ(vorna_initVehicleLimits(2, 1, 0.01).maximumSpeed[1], 41.66);

  ASSERT_EQ(VORNA_Initialize(&init, &extended), 0);
  EXPECT_DOUBLE_EQ(state.zupt.velocityNoiseVariance, std::pow(3.0 * 1.2120342027738399e-4, 2) / 4.0);
  EXPECT_DOUBLE_EQ(state.zupt.positionNoiseVariance, std::pow(0.1 / 6378137.0, 2) / 4.0);
  EXPECT_EQ(state.core.kalman.zuptVelocityNoiseCount, 3);
  EXPECT_EQ(state.core.kalman.zuptPositionNoiseCount, 1);
}

TEST_F(InitialisationModels, NavigationFrame) {
  init.wanderAngle = 20 * kDeg;
  init.heading = 100 * kDeg;
  init.roll = 3 * kDeg;
  init.pitch = -4 * kDeg;
  init.altitude = 50.0;
  init.velocity[0] = 1.0;
  ASSERT_EQ(VORNA_Initialize(&init, &extended), 0);
  const StrapdownState& s = state.core.strapdown;
  double latitude, longitude;
  vorna_positionLatLon(s.positionQuat, &latitude, &longitude);
  EXPECT_NEAR(latitude, 45 * kDeg, 1e-15);
  EXPECT_NEAR(longitude, 357 * kDeg, 1e-14);
  EXPECT_NEAR(vorna_azimuthOffset(s.positionQuat), -20 * kDeg, 1e-15);
  double heading, roll, pitch;
  vorna_attitudeAngles(s.attitudeQuat, &heading, &roll, &pitch);
  EXPECT_NEAR(vorna_headingFromNorth(heading, vorna_azimuthOffset(s.positionQuat)), 100 * kDeg, 1e-14);
  EXPECT_NEAR(roll, 3 * kDeg, 1e-15);
  EXPECT_NEAR(pitch, -4 * kDeg, 1e-15);
  EXPECT_EQ(s.altitude, 50.0);
  EXPECT_EQ(s.velocity[0], 1.0);
  EXPECT_EQ(s.previousVelocity[0], 1.0);
  // Gravity, earth rate and curvature of the frame update, current and previous.
  double g[3], earthRate[3], f[9];
  vorna_normalGravityAndCurvature(s.positionQuat, 50.0, g, earthRate, f);
  EXPECT_EQ(std::memcmp(s.gravity, g, sizeof(g)), 0);
  EXPECT_EQ(std::memcmp(s.previousCurvature, f, sizeof(f)), 0);
  EXPECT_EQ(std::memcmp(s.previousEarthRate, earthRate, sizeof(earthRate)), 0);
}

TEST_F(InitialisationModels, SigmaPointsCarryTheInitialErrorStateAndCovariance) {
  extended.stateGroupSwitches[0] = 1;  // gyro bias
  extended.errorStateSeeds[0] = 2e-6;  // a latitude perturbation
  extended.errorStateSeeds[3] = 0.01;  // and a heading one
  ASSERT_EQ(VORNA_Initialize(&init, &extended), 0);
  const KalmanState& k = state.core.kalman;
  ASSERT_EQ(k.layout.stateCount, 13);
  const double* x0 = k.sigmaPoints.column(0);
  EXPECT_NEAR(x0[0], 2e-6 * 6378137.0, 1e-3);  // north error (m)
  EXPECT_NEAR(x0[9], -0.01 * 57.29577951308232, 1e-6);
  EXPECT_DOUBLE_EQ(k.initialStateSd[0], 50.0);
  EXPECT_DOUBLE_EQ(k.initialStateSd[10], 1.0);  // gyro bias, 0.01 deg/h
  // Mean x0 and covariance diag(σ²), also with a non-zero x0.
  for (int i = 0; i < 13; ++i) {
    EXPECT_NEAR(k.covariance[i + kMaxStateCount * i], k.initialStateSd[i] * k.initialStateSd[i],
                1e-9 * k.initialStateSd[i] * k.initialStateSd[i])
        << i;
    for (int j = 0; j < i; ++j) EXPECT_NEAR(k.covariance[i + kMaxStateCount * j], 0.0, 1e-9) << i << " " << j;
  }
  for (int i = 0; i < kBaseStateCount; ++i) {
    EXPECT_EQ(k.baseCovariance[kBaseStateCount * i + i], k.covariance[i + kMaxStateCount * i]);
  }
}

TEST_F(InitialisationModels, HeadingHypothesesSpreadOverTheCircle) {
  init.alignmentState = 1;
  extended.headingSd = 60 * kDeg;
  ASSERT_EQ(VORNA_Initialize(&init, &extended), 0);
  const KalmanState& k = state.core.kalman;
  ASSERT_EQ(k.hypothesisForm, 1);
  // The main filter at the nominal heading and the two alternatives the Kalman cycle runs, in bank slots
  // 0 and 1, divide the circle into thirds: alternative h carries the yaw offset −Δh in its central column.
  EXPECT_EQ(k.sigmaPoints.column(0)[9], 0.0);
  const double offsets[kAlternativeHypotheses] = {120.0, -120.0};
  for (int h = 1; h <= kAlternativeHypotheses; ++h) {
    const double* bank = k.hypothesisSigmaPoints[h - 1];
    EXPECT_NEAR(bank[9], -offsets[h - 1], 1e-9) << h;
    // The spread of the sigma points is the one of the nominal set, and the other states are the main's.
    EXPECT_NEAR(bank[9 + kMaxHypothesisStateCount * 10] - bank[9],
                k.sigmaPoints.column(10)[9] - k.sigmaPoints.column(0)[9], 1e-9);
    EXPECT_EQ(bank[0 + kMaxHypothesisStateCount * 1], k.sigmaPoints.column(1)[0]) << h;
  }
  // The slots no alternative uses stay empty.
  for (int slot = kAlternativeHypotheses; slot < kHypothesisSlots; ++slot)
    EXPECT_EQ(k.hypothesisSigmaPoints[slot][9 + kMaxHypothesisStateCount * 10], 0.0) << slot;
}

TEST(ImuStepRates, FlagsAndTheAlignmentGate) {
  auto trajectory = vorna_sim::restTrajectory(45 * kDeg, 7 * kDeg, 0.0, 0.0, 0.0, 0.0);
  strapdown_test::RunSettings settings;
  strapdown_test::initialiseAt(vorna_sim::trueState(*trajectory, 0.0), settings);
  const vorna_sim::ImuSample sample = vorna_sim::imuIncrement(*trajectory, 0.0, 0.01);
  VornaState& s = vorna_state();
  for (int k = 1; k <= 200; ++k) {
    strapdown_test::feed(sample, false);
    EXPECT_EQ(s.core.imuStep.kalmanCycleDue, k % 100 == 0 ? 1 : 0) << k;
    EXPECT_EQ(s.core.imuStep.frameUpdateDue, k % 10 == 0 ? 1 : 0) << k;
    EXPECT_EQ(s.core.imuStep.propagationSkipped, 0);
  }
  EXPECT_EQ(s.core.imuStep.imuSampleCount, 200U);
  // Alignment state 0: no strapdown step (the levelling holds the attitude), but the corrected navigation
  // still runs.
  s.configuration.alignmentState = 0;
  const StrapdownState before = s.core.strapdown;
  s.core.correctedNavigation.outputs.heading = -1.0;
  strapdown_test::feed(sample, false);
  EXPECT_EQ(std::memcmp(before.positionQuat, s.core.strapdown.positionQuat, sizeof(before.positionQuat)), 0);
  EXPECT_EQ(std::memcmp(before.velocity, s.core.strapdown.velocity, sizeof(before.velocity)), 0);
  EXPECT_EQ(before.altitude, s.core.strapdown.altitude);
  EXPECT_EQ(s.core.imuStep.propagationSkipped, 255);
  EXPECT_NE(s.core.correctedNavigation.outputs.heading, -1.0);
  VORNA_Terminate();
}

TEST(ImuProcess, PointersFlagAndPreCorrection) {
  VORNA_InitStructure init{};
  VORNA_ExtendedInitStructure extended{};
  ASSERT_EQ(VORNA_PreInitialize(), 0);
  ASSERT_EQ(VORNA_InitializeInitStructure(&init, 6), 0);
  ASSERT_EQ(VORNA_InitializeExtendedInitStructure(&extended), 0);
  init.alignmentState = 4;
  extended.imuPreCorrection = 1;
  ASSERT_EQ(VORNA_Initialize(&init, &extended), 0);
  VornaState& s = vorna_state();
  const double angle[3] = {0.0, 0.0, 1e-3};
  const double velocity[3] = {0.0, 0.0, 0.098};
  EXPECT_EQ(VORNA_ImuProcess(nullptr, velocity, 0x101), 1);
  EXPECT_EQ(s.imuInput.flag, 1);
  EXPECT_EQ(s.core.imuStep.imuSampleCount, 0U);
  // About one axis the pre-correction changes nothing.
  EXPECT_EQ(VORNA_ImuProcess(angle, velocity, 0), 0);
  EXPECT_EQ(VORNA_ImuProcess(angle, velocity, 0), 0);
  EXPECT_EQ(std::memcmp(s.imuInput.angleIncrement, angle, sizeof(angle)), 0);
  EXPECT_EQ(std::memcmp(s.imuInput.velocityIncrement, velocity, sizeof(velocity)), 0);
  EXPECT_EQ(s.core.imuStep.previousKalmanCycleDue, s.core.imuStep.kalmanCycleDue);
  // A rate the pre-correction does not serve switches it off for good.
  init.imuRate = 10;
  ASSERT_EQ(VORNA_PreInitialize(), 0);
  ASSERT_EQ(VORNA_Initialize(&init, &extended), 0);
  ASSERT_EQ(s.configuration.imuPreCorrectionEnabled, 1);
  EXPECT_EQ(VORNA_ImuProcess(angle, velocity, 0), 0);
  EXPECT_EQ(s.configuration.imuPreCorrectionEnabled, 0);
  VORNA_Terminate();
}

}  // namespace
