// The user outputs at an output point through the C interface, on hand-made navigation records.
#include <gtest/gtest.h>

#include <cmath>

#include "vorna/attitude.h"
#include "vorna/geodesy.h"
#include "vorna/vorna.h"
#include "vorna/vorna_state.h"

namespace {

constexpr double kDeg = vorna_constants::kDegToRad;
constexpr double kPi = vorna_constants::kPi;

// Raw navigation states of a vehicle at (lat, lon, h) with the heading, level, moving with the NWU
// velocity and turning with the earth only.
struct Raw {
  double v[15];
  Raw(double lat, double lon, double h, double heading, const double* velocity) {
    vorna_positionQuatFromLatLon(lat, lon, 0.0, v);
    v[4] = h;
    for (int i = 0; i < 3; ++i) v[5 + i] = velocity[i];
    vorna_anglesToQuat(v + 8, heading, 0.0, 0.0);
    const double spin[3] = {0.0, 7.292115e-05, 0.0};
    double earth[3];
    vorna_quatRotateVectorInverse(v, spin, earth);
    vorna_quatRotateVectorDcm(v + 8, earth, v + 12);
  }
};

TEST(UserOutputs, TheOutputPointFollowsTheLeverArmOnTheEllipsoid) {
  const double lat = 45 * kDeg, lon = 7 * kDeg, h = 100.0;
  const double still[3] = {0.0, 0.0, 0.0};
  const Raw east(lat, lon, h, 90 * kDeg, still);
  double at[15], out[15];
  ASSERT_EQ(VORNA_GetUserNavData(nullptr, nullptr, 47.0, east.v, at), 0);
  EXPECT_NEAR(at[0], lat, 1e-12);
  EXPECT_NEAR(at[1], lon, 1e-12);
  EXPECT_NEAR(at[2], h, 1e-9);
  EXPECT_NEAR(at[3], h - 47.0, 1e-9);
  EXPECT_NEAR(at[7], 90 * kDeg, 1e-9);
  // Straight up: only the altitude changes.
  const double up[3] = {0.0, 0.0, 2.5};
  VORNA_GetUserNavData(up, nullptr, 0.0, east.v, out);
  EXPECT_NEAR(out[0], lat, 1e-12);
  EXPECT_NEAR(out[1], lon, 1e-12);
  EXPECT_NEAR(out[2], h + 2.5, 1e-9);
  // 20 m forward while heading east: the point lies 20 m east on the parallel, to the millimetre.
  const double forward[3] = {20.0, 0.0, 0.0};
  VORNA_GetUserNavData(forward, nullptr, 0.0, east.v, out);
  double x0, y0, z0, x1, y1, z1;
  vorna_geodeticToEcef(&x0, &y0, &z0, lat, lon, h);
  vorna_geodeticToEcef(&x1, &y1, &z1, out[0], out[1], h);
  EXPECT_NEAR(std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0) + (z1 - z0) * (z1 - z0)), 20.0, 1e-3);
  EXPECT_GT(out[1], lon);
  EXPECT_NEAR(out[0], lat, 1e-10);
}

TEST(UserOutputs, MisalignmentAnglesAndWraps) {
  const double velocity[3] = {0.0, -10.0, 0.0};  // 10 m/s east
  const Raw east(45 * kDeg, -1 * kDeg, 0.0, 90 * kDeg, velocity);
  const double misalignment[3] = {5 * kDeg, 0.0, 0.0};
  double out[15];
  VORNA_GetUserNavData(nullptr, misalignment, 0.0, east.v, out);
  EXPECT_NEAR(out[7], 85 * kDeg, 1e-9);
  EXPECT_NEAR(out[1], 359 * kDeg, 1e-12);
  EXPECT_NEAR(out[5], 10.0, 1e-9);  // east speed
  EXPECT_NEAR(out[13], 10.0, 1e-9);
  EXPECT_NEAR(out[14], 90 * kDeg, 1e-9);
  // The output frame is turned 5 deg left of the body: the motion has a right-hand component.
  EXPECT_NEAR(out[10], 10.0 * std::cos(5 * kDeg), 1e-9);
  EXPECT_NEAR(out[11], -10.0 * std::sin(5 * kDeg), 1e-9);
  const Raw north(45 * kDeg, 1 * kDeg, 0.0, -10 * kDeg, velocity);
  VORNA_GetUserNavData(nullptr, nullptr, 0.0, north.v, out);
  EXPECT_NEAR(out[7], 350 * kDeg, 1e-9);
}

TEST(UserOutputs, SpeedAndCourseDeviationsComeFromTheVelocityCovariance) {
  double cov[28] = {};
  cov[0] = cov[4] = 1e-12;
  cov[9] = 1.0;
  cov[10] = 1.0;   // north variance
  cov[14] = 0.01;  // west variance
  cov[18] = 0.04;
  cov[19] = cov[23] = cov[27] = 1e-6;
  const double north[3] = {10.0, 0.0, 0.0};
  const Raw heading0(45 * kDeg, 7 * kDeg, 0.0, 0.0, north);
  double sd[15];
  ASSERT_EQ(VORNA_GetUserStdDevData(nullptr, cov, heading0.v, sd), 0);
  EXPECT_NEAR(sd[3], 1.0, 1e-12);
  EXPECT_NEAR(sd[4], 0.1, 1e-12);
  EXPECT_NEAR(sd[13], 1.0, 1e-12);         // along the track: the north spread
  EXPECT_NEAR(sd[14], 0.1 / 10.0, 1e-12);  // across it: the west spread over the speed
  EXPECT_NEAR(sd[10], 1.0, 1e-12);         // forward
  EXPECT_NEAR(sd[11], 0.1, 1e-12);         // left
  const double still[3] = {0.0, 0.0, 0.0};
  const Raw stopped(45 * kDeg, 7 * kDeg, 0.0, 0.0, still);
  VORNA_GetUserStdDevData(nullptr, cov, stopped.v, sd);
  EXPECT_EQ(sd[14], kPi);
  // The output-frame deviations turn with the same misalignment as the values.
  const double misalignment[3] = {90 * kDeg, 0.0, 0.0};
  VORNA_GetUserStdDevData(misalignment, cov, heading0.v, sd);
  EXPECT_NEAR(sd[10], 0.1, 1e-9);
  EXPECT_NEAR(sd[11], 1.0, 1e-9);
}

TEST(UserOutputs, AGyroStabilisedMountsReferenceSpeedIsCoveredByItsDeviations) {
  // The mount publishes its reference speed, 0 through an outage, in place of the navigated 8.9 m/s: its
  // forward, left and up deviations take in the gap (they were the navigated speed's, 1 m/s here),
  // after the user values of the same states or without them.
  ASSERT_EQ(VORNA_PreInitialize(), 0);
  VornaState& s = vorna_state();
  s.configuration.platformMountFlag = 1;
  s.core.imuStep.gyrocompass.referencePositionOrigin = 0;
  s.core.imuStep.gyrocompass.referenceSpeedOrigin = 1;
  s.core.imuStep.gyrocompass.referenceSpeed = 0.0;
  double cov[28] = {};
  cov[0] = cov[4] = 1e-12;
  cov[9] = 1.0;
  cov[10] = cov[14] = cov[18] = 1.0;
  cov[19] = cov[23] = cov[27] = 1e-6;
  const double north[3] = {8.9, 0.0, 0.5};
  const Raw moving(45 * kDeg, 7 * kDeg, 0.0, 0.0, north);
  const Raw other(45 * kDeg, 7 * kDeg, 10.0, 0.0, north);
  double values[15], sd[15];
  ASSERT_EQ(VORNA_GetUserNavData(nullptr, nullptr, 0.0, moving.v, values), 0);
  EXPECT_EQ(values[10], 0.0);
  for (const Raw* raw : {&moving, &other}) {
    ASSERT_EQ(VORNA_GetUserStdDevData(nullptr, cov, raw->v, sd), 0);
    EXPECT_NEAR(sd[10], std::hypot(1.0, 8.9), 1e-6);
    EXPECT_NEAR(sd[11], 1.0, 1e-6);
    EXPECT_NEAR(sd[12], std::hypot(1.0, 0.5), 1e-6);
  }
  s.configuration.platformMountFlag = 0;
  ASSERT_EQ(VORNA_GetUserStdDevData(nullptr, cov, moving.v, sd), 0);
  EXPECT_NEAR(sd[10], 1.0, 1e-9);
  VORNA_Terminate();
}

TEST(UserOutputs, AGyroStabilisedMountReportsTheNavigatedPositionUntilItTakesItsReference) {
  // Before its first Kalman cycle the mount has no reference position: the packets carry the navigated
  // one with its own deviation, not latitude 0, longitude 0 with a deviation of 5 000 km.
  ASSERT_EQ(VORNA_PreInitialize(), 0);
  VornaState& s = vorna_state();
  s.configuration.platformMountFlag = 1;
  GyrocompassReferenceState& g = s.core.imuStep.gyrocompass;
  ASSERT_EQ(g.referencePositionOrigin, 1);
  ASSERT_EQ(g.firstPositionTaken, 0);
  double cov[28] = {};
  cov[0] = cov[4] = 1e-12;  // 6.4 m
  const double still[3] = {0.0, 0.0, 0.0};
  const Raw raw(47.5 * kDeg, -3.25 * kDeg, 12.0, 45 * kDeg, still);
  double values[15], sd[15];
  ASSERT_EQ(VORNA_GetUserNavData(nullptr, nullptr, 0.0, raw.v, values), 0);
  ASSERT_EQ(VORNA_GetUserStdDevData(nullptr, cov, raw.v, sd), 0);
  EXPECT_NEAR(values[0], 47.5 * kDeg, 1e-9);
  EXPECT_NEAR(values[1], 2.0 * kPi - 3.25 * kDeg, 1e-9);
  EXPECT_LT(sd[0], 10.0);
  EXPECT_LT(sd[1], 10.0);
  // Once taken at a Kalman cycle, the reference is reported, its gap in the deviation.
  g.firstPositionTaken = 1;
  g.lastExternalLatReceived = 47.5001 * kDeg;
  g.lastExternalLongReceived = -3.25 * kDeg;
  ASSERT_EQ(VORNA_GetUserNavData(nullptr, nullptr, 0.0, raw.v, values), 0);
  ASSERT_EQ(VORNA_GetUserStdDevData(nullptr, cov, raw.v, sd), 0);
  EXPECT_NEAR(values[0], 47.5001 * kDeg, 1e-12);
  EXPECT_GT(sd[0], 11.0);
  VORNA_Terminate();
}

TEST(ProcessingApi, MergeStatusTables) {
  struct Case {
    int forward, backward, ssr, zupt;
  };
  const Case cases[] = {{2, 2, 4, 0}, {0, 2, 3, 0}, {2, 0, 2, 0}, {1, 0, 1, 1},
                        {0, 1, 1, 2}, {1, 1, 1, 3}, {0, 0, 0, 0}, {3, 0, 1, 0}};
  for (const Case& c : cases) {
    int32_t out = -1;
    VORNA_FwdBwdMergeSsrStatus(c.forward, c.backward, &out);
    EXPECT_EQ(out, c.ssr) << c.forward << " " << c.backward;
    VORNA_FwdBwdMergeZuptStatus(c.forward, c.backward, &out);
    EXPECT_EQ(out, c.zupt) << c.forward << " " << c.backward;
  }
}

}  // namespace

namespace {

TEST(ProcessingApi, DvlSpeedWithoutRotationsOnlyTurnsWestIntoEast) {
  ASSERT_EQ(VORNA_PreInitialize(), 0);
  const VORNA_SensorCode dv1x = 0x64763178;
  ASSERT_EQ(VORNA_SetSsrMisalignment(dv1x, 0.0, 0.0, 0.0), 0);
  const double identity[4] = {1.0, 0.0, 0.0, 0.0};
  const double v[3] = {1.0, 2.0, 3.0};
  double out[3];
  ASSERT_EQ(VORNA_GetDvlSpeedGeoFrame(v, dv1x, identity, identity, out), 0);
  EXPECT_DOUBLE_EQ(out[0], 1.0);
  EXPECT_DOUBLE_EQ(out[1], -2.0);
  EXPECT_DOUBLE_EQ(out[2], 3.0);
}

}  // namespace
