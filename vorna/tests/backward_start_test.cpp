// The backward-pass start: the start values taken from the last forward navigation state, and the
// restart that must leave the backward run with the forward run's configuration.
#include "vorna/backward_start.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "vorna/attitude.h"
#include "vorna/geodesy.h"
#include "vorna/sensor_codes.h"
#include "vorna/vorna.h"
#include "vorna/vorna_state.h"

namespace {

constexpr double kPi = vorna_constants::kPi;

TEST(BackwardStartValues, ReadPositionAttitudeAndVelocityOfTheRecord) {
  // The record holds the position quaternion in elements 0 to 3, altitude in 4, velocity in 5 to
  // 7, the attitude quaternion in 8 to 11 and body rate in 12 to 14.
  double s[15] = {1.0, 0.0, 0.0, 0.0, 12.0, 1.0, 2.0, 3.0, 1.0, 0.0, 0.0, 0.0, 9.0, 9.0, 9.0};
  BackwardStartConditions c = vorna_backwardStartValues(s);
  EXPECT_EQ(c.latitude, 0.0);
  EXPECT_EQ(c.longitude, 0.0);
  // The identity position quaternion stands for latitude and longitude zero, but its azimuth term
  // is -π/2 and not zero.
  EXPECT_DOUBLE_EQ(c.minusAzimuthOffset, -kPi / 2.0);
  EXPECT_EQ(c.altitude, 12.0);
  EXPECT_EQ(c.velocity[2], 3.0);

  // West of Greenwich stays negative; the attitude angles come back as built; the body rate is not read.
  vorna_positionQuatFromLatLon(0.6, -1.2, 0.25, s);
  vorna_anglesToQuat(s + 8, -0.4, 0.1, -0.05);
  c = vorna_backwardStartValues(s);
  EXPECT_NEAR(c.latitude, 0.6, 1e-12);
  EXPECT_NEAR(c.longitude, -1.2, 1e-12);
  EXPECT_NEAR(c.minusAzimuthOffset, 0.25, 1e-12);
  double heading, roll, pitch;
  vorna_attitudeAngles(s + 8, &heading, &roll, &pitch);
  EXPECT_DOUBLE_EQ(c.headingInFrame, heading);
  EXPECT_DOUBLE_EQ(c.roll, roll);
  EXPECT_DOUBLE_EQ(c.pitch, pitch);
  // Only the body rate changes here, so equal results before and after show that the start values
  // do not depend on it.
  for (int i = 12; i < 15; ++i) s[i] = -100.0;
  const BackwardStartConditions again = vorna_backwardStartValues(s);
  EXPECT_EQ(again.latitude, c.latitude);
  EXPECT_EQ(again.headingInFrame, c.headingInFrame);
}

// Brings the library through a complete forward initialisation before each test and terminates it
// afterwards, because the tests work on the library's shared state.
class BackwardRestart : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order matters: the library is pre-initialised, both structures receive their defaults,
    // and only then are individual fields overridden. Filling the defaults later would overwrite
    // those fields.
    ASSERT_EQ(VORNA_PreInitialize(), 0);
    ASSERT_EQ(VORNA_InitializeInitStructure(&init, 6), 0);
    ASSERT_EQ(VORNA_InitializeExtendedInitStructure(&extended), 0);
    init.imuRate = 200;
    init.latitude = 0.8;
    init.longitude = 0.1;
    init.alignmentState = 3;
    extended.stateGroupSwitches[0] = 1;
    extended.stateGroupSwitches[2] = 1;
    ASSERT_EQ(VORNA_Initialize(&init, &extended), 0);
  }
  void TearDown() override { VORNA_Terminate(); }

  VORNA_InitStructure init{};
  VORNA_ExtendedInitStructure extended{};
};

TEST_F(BackwardRestart, StartsBackwardFromTheLastStateWithTheForwardSettings) {
  // This is a reference to the live state, so reads after the restart see the new values. Anything
  // to be compared with the forward run has to be copied beforehand.
  VornaState& s = vorna_state();
  // Settings given after the forward initialisation.
  const double leverArm[3] = {1.5, -0.25, 0.75};
  // Each of these settings is made through its own call and is absent from the init structures.
  // The restart must therefore carry it over, since rebuilding from those structures alone would
  // lose it.
  ASSERT_EQ(VORNA_SetSensorLeverArm(vorna_makeSensorCode("gps1"), leverArm), 0);
  ASSERT_EQ(VORNA_SetRangeSortingByID(1), 0);
  ASSERT_EQ(VORNA_SetGravityAnormalityAndDeflection(2e-4, 1e-5, -2e-5), 0);
  const double diagonal = 1.0;
  ASSERT_EQ(VORNA_SetAdvancedParameterValue("Fusion.DiagCov", &diagonal), 0);
  const double correlationTime = 321.0;
  ASSERT_EQ(VORNA_SetAdvancedParameterValue("GPSCorrNoise.Time", &correlationTime), 0);
  // Both copies are taken after the settings above, so the tuning includes the changed correlation
  // time.
  const FilterTuning tuning = s.tuning;
  const KalmanStateLayout layout = s.core.kalman.layout;

  // The last forward state: a strapdown solution with no correction pending.
  StrapdownState& sd = s.core.strapdown;
  // This position differs from the initial 0.8 and 0.1, so the checks below can tell a start from
  // the last state from a start that reuses the forward run's initial values.
  vorna_positionQuatFromLatLon(0.81, -0.2, 0.3, sd.positionQuat);
  sd.altitude = 250.0;
  sd.velocity[0] = 4.0;
  sd.velocity[1] = sd.velocity[2] = 0.0;
  vorna_anglesToQuat(sd.attitudeQuat, 1.0, 0.02, -0.01);
  // With these terms and the cumulative correction at zero, the expected start values are simply
  // the numbers stored above.
  for (double& v : sd.frameRotation) v = 0.0;
  for (double& v : sd.displacement) v = 0.0;
  for (double& v : s.core.kalman.cumulativeCorrection) v = 0.0;

  ASSERT_EQ(VORNA_InitBwdStpFwdBwdMode(), 0);
  const ConfigurationState& c = s.configuration;
  // The sign carries the direction of time and the size is the IMU period: a rate of 200 gives
  // -0.005, while the rate itself stays positive.
  EXPECT_DOUBLE_EQ(c.timeDirection, -1.0 / 200.0);
  EXPECT_EQ(c.imuRate, 200);
  EXPECT_EQ(c.smoothingFactor, 1.0);
  // The forward run was initialised with alignment state 3, so 4 is set by the restart and not
  // carried over.
  EXPECT_EQ(c.alignmentState, 4);
  EXPECT_NEAR(s.initParameters.latitude, 0.81, 1e-12);
  EXPECT_NEAR(s.initParameters.longitude, -0.2, 1e-12);
  EXPECT_NEAR(s.initParameters.wanderAngle, 0.3, 1e-12);
  EXPECT_EQ(s.initParameters.altitude, 250.0);
  EXPECT_EQ(s.initParameters.backwardRun, 1);
  EXPECT_DOUBLE_EQ(s.libraryConstants.initialUncertainty.horizontalPosition, 1001.2773940345369 / 6378137.0);
  EXPECT_EQ(s.libraryConstants.initialUncertainty.altitude, 100.0);
  EXPECT_NEAR(s.core.strapdown.altitude, 250.0, 1e-9);

  double back[3];
  // Reading through the public getters checks that the settings survive as a caller would see
  // them, whatever the restart does internally.
  ASSERT_EQ(VORNA_GetSensorLeverArm(vorna_makeSensorCode("gps1"), back), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(back[i], leverArm[i]);
  int32_t sorting = 0;
  ASSERT_EQ(VORNA_GetRangeSortingByID(&sorting), 0);
  EXPECT_EQ(sorting, 1);
  double anomaly, xi, eta;
  ASSERT_EQ(VORNA_GetGravityAnormalityAndDeflection(&anomaly, &xi, &eta), 0);
  EXPECT_EQ(anomaly, 2e-4);
  EXPECT_EQ(xi, 1e-5);
  EXPECT_EQ(eta, -2e-5);
  EXPECT_EQ(c.diagonalCovarianceOnly, 1);
  // Comparing the whole structure also covers fields that are added to the tuning later.
  EXPECT_EQ(std::memcmp(&s.tuning, &tuning, sizeof(tuning)), 0);
  for (int g = 0; g < kStateGroupCount; ++g) {
    EXPECT_EQ(s.core.kalman.layout.stateGroupEstimated[g], layout.stateGroupEstimated[g]) << g;
  }
}

}  // namespace
