// Missions aided by a Doppler log and by acoustic ranges and depth, through the C interface alone,
// without GNSS: the position stays within the deviations the library reports.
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

constexpr VORNA_SensorCode code(const char (&c)[5]) {
  return (static_cast<VORNA_SensorCode>(c[0]) << 24) | (static_cast<VORNA_SensorCode>(c[1]) << 16) |
         (static_cast<VORNA_SensorCode>(c[2]) << 8) | static_cast<VORNA_SensorCode>(c[3]);
}

// R(q)ᵀ·v for q = (w, u) turning body axes into NWU.
void toBody(const double* q, const double* v, double* out) {
  const double u[3] = {-q[1], -q[2], -q[3]}, w = q[0];
  const double c1[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  const double c2[3] = {u[1] * c1[2] - u[2] * c1[1], u[2] * c1[0] - u[0] * c1[2],
                        u[0] * c1[1] - u[1] * c1[0]};
  for (int i = 0; i < 3; ++i) out[i] = v[i] + 2.0 * w * c1[i] + 2.0 * c2[i];
}

struct Tally {
  int epochs = 0, outside = 0;
  double worstSigma = 0.0, last = 0.0, lastSd = 0.0;
  void add(const EpochReport& r) {
    ++epochs;
    const double sigmas = std::max(std::fabs(r.north) / r.sdNorth, std::fabs(r.east) / r.sdEast);
    worstSigma = std::max(worstSigma, sigmas);
    if (sigmas > 3.0) ++outside;
    last = std::hypot(r.north, r.east);
    lastSd = std::hypot(r.sdNorth, r.sdEast);
  }
};

// The quaternion the library builds from a sensor's heading, roll and pitch (yaw by minus the heading).
void sensorQuat(double heading, double roll, double pitch, double* q) {
  using vorna_sim::Jet;
  Jet jet[4];
  vorna_sim::attitudeQuat(Jet::constant(heading), Jet::constant(roll), Jet::constant(pitch), jet);
  for (int k = 0; k < 4; ++k) q[k] = jet[k].v;
}

}  // namespace

// A vehicle under water circling at 3 m/s for ten minutes, a bottom-tracking Doppler log giving its
// three body-axis speeds (1 cm/s noise) every second.
TEST(AidingMissions, DopplerAidedDriftStaysWithinItsReportedDeviation) {
  MissionSettings settings;
  settings.gnss = false;
  const double speedNoise = 0.01;
  settings.aiding = [&](const vorna_sim::TrueState& truth, std::mt19937& random) {
    std::normal_distribution<double> normal(0.0, 1.0);
    double body[3];
    toBody(truth.attitude, truth.velocity, body);
    const VORNA_SensorCode axes[3] = {code("dv1x"), code("dv1y"), code("dv1z")};
    for (int i = 0; i < 3; ++i) {
      const VORNA_SpeedRecord speed{body[i] + speedNoise * normal(random), speedNoise, -1.0};
      ASSERT_EQ(VORNA_SetSensorSpeed(axes[i], &speed, 0), 0);
    }
  };
  Mission mission(vorna_sim::constantTurnTrajectory(45 * kDeg, 7 * kDeg, -30.0, 3.0, 0.5 * kDeg), settings);
  for (const VORNA_SensorCode c : {code("dv1x"), code("dv1y"), code("dv1z")})
    ASSERT_EQ(VORNA_SetSensorOpMode(c, 1), 0);
  // Mounted along the body axes: the misalignment also turns the y and z axes onto their own directions
  // (each axis is read along its own x axis; left at the identity all three would read forward).
  ASSERT_EQ(VORNA_SetSsrMisalignment(code("dv1x"), 0.0, 0.0, 0.0), 0);
  Tally tally;
  mission.run(600.0, [&](const EpochReport& r) { tally.add(r); });
  std::printf(
      "Doppler: horizontal error %.3f m after 600 s (reported %.3f m); %d of %d epochs beyond 3 sigma "
      "(worst %.2f)\n",
      tally.last, tally.lastSd, tally.outside, tally.epochs, tally.worstSigma);
  EXPECT_LE(tally.outside, tally.epochs / 50);
  EXPECT_LT(tally.last, 3.0 * tally.lastSd);
  EXPECT_LT(tally.last, 5.0);
}

// A Doppler log turned by a few degrees against the body, reading 4 per mille low, installed the way
// the engine installs it: its parameters set as pending, which the first Kalman cycle puts in force.
// The data follow the true installation; the library is given it, or the identity.
TEST(AidingMissions, PendingSpeedSensorParametersReachTheDopplerModel) {
  const SpeedSensorParameters truth{3.0 * kDeg, 0.6 * kDeg, -1.2 * kDeg, -0.004};
  const auto run = [&](const SpeedSensorParameters& installed, SensorAngles& angles, double& scale) {
    MissionSettings settings;
    settings.gnss = false;
    const double speedNoise = 0.005;
    double mount[4];
    sensorQuat(truth.heading, truth.roll, truth.pitch, mount);
    settings.aiding = [&](const vorna_sim::TrueState& state, std::mt19937& random) {
      std::normal_distribution<double> normal(0.0, 1.0);
      double body[3], sensor[3];
      toBody(state.attitude, state.velocity, body);
      vorna_quatRotateVectorDcm(mount, body, sensor);
      const VORNA_SensorCode axes[3] = {code("dv1x"), code("dv1y"), code("dv1z")};
      for (int i = 0; i < 3; ++i) {
        const VORNA_SpeedRecord speed{sensor[i] / (1.0 + truth.scaleFactor) + speedNoise * normal(random),
                                      speedNoise, -1.0};
        ASSERT_EQ(VORNA_SetSensorSpeed(axes[i], &speed, 0), 0);
      }
    };
    Mission mission(vorna_sim::constantTurnTrajectory(45 * kDeg, 7 * kDeg, -30.0, 3.0, 0.5 * kDeg), settings);
    for (const VORNA_SensorCode c : {code("dv1x"), code("dv1y"), code("dv1z")})
      EXPECT_EQ(VORNA_SetSensorOpMode(c, 1), 0);
    EXPECT_EQ(VORNA_SetSpeedSsrParam(code("dv1x"), &installed, nullptr), 0);
    Tally tally;
    mission.run(300.0, [&](const EpochReport& r) { tally.add(r); });
    EXPECT_EQ(VORNA_GetSsrMisalignment(code("dv1y"), &angles), 0);
    EXPECT_EQ(VORNA_GetSsrScaleFactor(code("dv1z"), &scale), 0);
    return tally.last;
  };
  SensorAngles angles{};
  double scale = 0.0;
  const double right = run(truth, angles, scale);
  // The y axis holds the x axis's turn after a quarter turn about the vertical.
  double x[4], y[4], q90[4];
  sensorQuat(truth.heading, truth.roll, truth.pitch, x);
  const double az[4] = {0.7071067811865476, 0, 0, -0.7071067811865476};
  vorna_quatMultiply(az, x, q90);
  sensorQuat(angles.heading, angles.roll, angles.pitch, y);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(std::fabs(y[k]), std::fabs(q90[k]), 1e-12);
  EXPECT_EQ(scale, truth.scaleFactor);
  const SpeedSensorParameters identity{0.0, 0.0, 0.0, 0.0};
  const double wrong = run(identity, angles, scale);
  std::printf("Doppler installed: %.3f m after 300 s; left at the identity: %.3f m\n", right, wrong);
  EXPECT_LT(right, 1.0);
  EXPECT_GT(wrong, 4.0 * right);
}

// An odometer giving pulses (100.37 a metre) with its scale factor installed as the engine does (1 + k
// metres a pulse) and the transverse ZUPT: the derived velocity vector carries the odometer's speed.
TEST(AidingMissions, OdometerPulsesWithTheirScaleFactorAndTheTransverseZuptHoldTheDrift) {
  MissionSettings settings;
  settings.gnss = false;
  const double speed = 10.0, pulsesPerMetre = 100.37, distanceNoise = 0.01;
  settings.aiding = [&](const vorna_sim::TrueState&, std::mt19937& random) {
    std::normal_distribution<double> normal(0.0, 1.0);
    const VORNA_DistanceRecord d{(speed + distanceNoise * normal(random)) * pulsesPerMetre, distanceNoise,
                                 -1.0};
    ASSERT_EQ(VORNA_SetSensorDistance(code("odo1"), &d), 0);
  };
  Mission mission(vorna_sim::constantTurnTrajectory(45 * kDeg, 7 * kDeg, 100.0, speed, 3.0 * kDeg), settings);
  ASSERT_EQ(VORNA_SetSensorOpMode(code("odo1"), 1), 0);
  const SpeedSensorParameters odometer{0.0, 0.0, 0.0, 1.0 / pulsesPerMetre - 1.0};
  ASSERT_EQ(VORNA_SetSpeedSsrParam(code("odo1"), &odometer, nullptr), 0);
  VORNA_ZuptDescriptor zupt{};
  ASSERT_EQ(VORNA_InitializeZuptDescriptor(&zupt), 0);
  zupt.noiseSd = 0.05;
  ASSERT_EQ(VORNA_SetZUPTParameters(zupt, code("trzu")), 0);
  ASSERT_EQ(VORNA_SetZUPTMode(9), 0);
  Tally tally;
  mission.run(300.0, [&](const EpochReport& r) { tally.add(r); });
  double scale = 0.0;
  ASSERT_EQ(VORNA_GetSsrScaleFactor(code("odo1"), &scale), 0);
  EXPECT_EQ(scale, odometer.scaleFactor);
  std::printf("Odometer in pulses with the transverse ZUPT: %.3f m after 300 s (reported %.3f m)\n",
              tally.last, tally.lastSd);
  EXPECT_LT(tally.last, 5.0);  // unaided, the same IMU drifts by hundreds of metres
}

// Four beacons 100 m below a vehicle that runs north at 2 m/s, 20 m deep, for five minutes: ranges of
// 0.3 m noise to each and a depth of 5 cm noise every second.
TEST(AidingMissions, AcousticRangesHoldThePositionWithinItsDeviation) {
  MissionSettings settings;
  settings.gnss = false;
  const double lat = 45 * kDeg, lon = 7 * kDeg, rangeNoise = 0.3;
  const double offsets[4][2] = {{400.0, 300.0}, {-350.0, 250.0}, {300.0, -400.0}, {-300.0, -300.0}};
  const VORNA_SensorCode beacons[4] = {code("lb00"), code("lb01"), code("lb02"), code("lb03")};
  settings.aiding = [&](const vorna_sim::TrueState& truth, std::mt19937& random) {
    std::normal_distribution<double> normal(0.0, 1.0);
    double vehicle[3];
    ASSERT_EQ(
        VORNA_LLAToECEF(truth.latitude, truth.longitude, truth.height, &vehicle[0], &vehicle[1], &vehicle[2]),
        0);
    for (int b = 0; b < 4; ++b) {
      VORNA_RangeRecord r{};
      r.beaconId = b + 1;
      r.beaconLatitude = lat + offsets[b][0] / 6367000.0;
      r.beaconLongitude = lon + offsets[b][1] / (6389000.0 * std::cos(lat));
      r.beaconAltitude = -120.0;
      double p[3];
      ASSERT_EQ(VORNA_LLAToECEF(r.beaconLatitude, r.beaconLongitude, r.beaconAltitude, &p[0], &p[1], &p[2]),
                0);
      r.range =
          std::sqrt((p[0] - vehicle[0]) * (p[0] - vehicle[0]) + (p[1] - vehicle[1]) * (p[1] - vehicle[1]) +
                    (p[2] - vehicle[2]) * (p[2] - vehicle[2])) +
          rangeNoise * normal(random);
      r.sd = rangeNoise;
      r.time = -1.0;
      ASSERT_EQ(VORNA_SetSensorRange(beacons[b], &r), 0);
    }
    VORNA_AltitudeRecord depth{};
    depth.altitude = truth.height + 0.05 * normal(random);
    depth.sd = 0.05;
    depth.flagA = 1;
    depth.time = -1.0;
    ASSERT_EQ(VORNA_SetSensorAltitude(code("dpt1"), &depth), 0);
  };
  Mission mission(vorna_sim::straightLineTrajectory(lat, lon, -20.0, 2.0, 0.0), settings);
  for (const VORNA_SensorCode c : beacons) ASSERT_EQ(VORNA_SetSensorOpMode(c, 1), 0);
  // The depth sensor gives altitudes (not pressures); the vertical aiding of mode 2 takes it.
  ASSERT_EQ(VORNA_SetSensorOpMode(code("dpt1"), 1), 0);
  ASSERT_EQ(VORNA_SetAltitudeSensorMode(code("dpt1"), code("alti")), 0);
  ASSERT_EQ(VORNA_SetAltitudeMode(2), 0);
  Tally tally;
  auto truthTrajectory = vorna_sim::straightLineTrajectory(lat, lon, -20.0, 2.0, 0.0);
  double worstDepth = 0.0;
  int32_t depthStatus = -1;
  mission.run(300.0, [&](const EpochReport& r) {
    tally.add(r);
    const double depthError = r.user[2] - vorna_sim::trueState(*truthTrajectory, r.time).height;
    if (r.time > 60.0) worstDepth = std::max(worstDepth, std::fabs(depthError));
  });
  ASSERT_EQ(VORNA_GetSensorStatus(code("dpt1"), &depthStatus), 0);
  std::printf(
      "Ranges: horizontal error %.3f m after 300 s (reported %.3f m); %d of %d epochs beyond 3 sigma "
      "(worst %.2f); depth error at most %.3f m after 60 s\n",
      tally.last, tally.lastSd, tally.outside, tally.epochs, tally.worstSigma, worstDepth);
  EXPECT_EQ(depthStatus, 1);
  EXPECT_LT(worstDepth, 0.15);
  EXPECT_LE(tally.outside, tally.epochs / 50);
  EXPECT_LT(tally.last, 3.0 * tally.lastSd);
  EXPECT_LT(tally.last, 1.0);
}

// A land vehicle circling at 10 m/s for ten minutes with an odometer reading the distance of every
// second (1 cm noise) and the transverse ZUPT of its wheels.
TEST(AidingMissions, OdometerAndTransverseZuptHoldTheDrift) {
  MissionSettings settings;
  settings.gnss = false;
  const double speed = 10.0, distanceNoise = 0.01;
  settings.aiding = [&](const vorna_sim::TrueState&, std::mt19937& random) {
    std::normal_distribution<double> normal(0.0, 1.0);
    const VORNA_DistanceRecord d{speed + distanceNoise * normal(random), distanceNoise, -1.0};
    ASSERT_EQ(VORNA_SetSensorDistance(code("odo1"), &d), 0);
  };
  Mission mission(vorna_sim::constantTurnTrajectory(45 * kDeg, 7 * kDeg, 100.0, speed, 3.0 * kDeg), settings);
  ASSERT_EQ(VORNA_SetSensorOpMode(code("odo1"), 1), 0);
  VORNA_ZuptDescriptor zupt{};
  ASSERT_EQ(VORNA_InitializeZuptDescriptor(&zupt), 0);
  zupt.noiseSd = 0.05;
  ASSERT_EQ(VORNA_SetZUPTParameters(zupt, code("trzu")), 0);
  Tally tally;
  int32_t odometerStatus = -1;
  mission.run(600.0, [&](const EpochReport& r) { tally.add(r); });
  ASSERT_EQ(VORNA_GetSensorStatus(code("odo1"), &odometerStatus), 0);
  std::printf(
      "Odometer: horizontal error %.3f m after 600 s (reported %.3f m); %d of %d epochs beyond 3 sigma "
      "(worst %.2f)\n",
      tally.last, tally.lastSd, tally.outside, tally.epochs, tally.worstSigma);
  EXPECT_EQ(odometerStatus, 1);
  EXPECT_LE(tally.outside, tally.epochs / 50);
  EXPECT_LT(tally.last, 3.0 * tally.lastSd);
  EXPECT_LT(tally.last, 5.0);  // unaided, the same IMU drifts by hundreds of metres in ten minutes
}
