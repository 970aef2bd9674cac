// The measurement models registered in the Kalman cycle, on the simulator.
#include "vorna/core/measurement_slot_models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "vorna/core/kalman_cycle.h"
#include "vorna/core/measurement_models.h"
#include "vorna/core/sigma_statistics.h"
#include "vorna/geodesy.h"
#include "vorna/tests/strapdown_test_support.h"

namespace {

using strapdown_test::kDeg;

std::vector<double> velocityVariances() {
  const KalmanState& k = vorna_state().core.kalman;
  const int n = k.layout.stateCount;
  const int columns = k.layout.sigmaPointCount;
  std::vector<double> x(static_cast<size_t>(n * columns));
  MatrixSize size{};
  vorna_extractSigmaPoints(k.layout.stateCount, k.layout.sigmaPointCount, k.sigmaPoints.values, x.data(),
                           size);
  std::vector<double> mean(static_cast<size_t>(n), 0.0);
  std::int32_t length = 0;
  vorna_sigmaPointMean(x.data(), size, k.layout.stateCount, k.layout.sigmaPointCount, k.weights, mean.data(),
                       length);
  std::vector<double> p(static_cast<size_t>(n * n));
  MatrixSize pSize{};
  vorna_sigmaPointCovariance(x.data(), size, mean.data(), k.weights, p.data(), pSize);
  return {p[4 + n * 4], p[5 + n * 5], p[6 + n * 6]};  // the velocity error states
}

void run(vorna_sim::Trajectory& trajectory, double& time, double seconds) {
  const int count = static_cast<int>(std::lround(seconds * 100.0));
  for (const vorna_sim::ImuSample& sample : vorna_sim::imuSamples(trajectory, time, 0.01, count)) {
    strapdown_test::feed(sample, false);
    if (vorna_state().core.imuStep.kalmanCycleDue != 0) vorna_kalmanStep(vorna_state());
  }
  time += seconds;
}

void identity4(double* q) {
  q[0] = 1.0;
  q[1] = q[2] = q[3] = 0.0;
}

}  // namespace

TEST(MeasurementSlotModels, ForcedRelativeSpeedZuptIsUsedAndShrinksTheVelocitySpread) {
  auto trajectory = vorna_sim::restTrajectory(45 * kDeg, 7 * kDeg, 0.0, 30 * kDeg, 0.0, 0.0);
  strapdown_test::RunSettings settings;
  strapdown_test::initialiseAt(vorna_sim::trueState(*trajectory, 0.0), settings);
  VornaState& s = vorna_state();
  vorna_registerMeasurementModels(s);
  s.configuration.alignmentState = 1;
  s.core.kalman.hypothesisForm = 1;  // holds the coarse alignment: it waits for a heading hypothesis
  for (ZuptKindConfiguration& kind : s.zupt.kinds) kind.mode = 2;  // only the forced ZUPT
  double time = 0.0;
  run(*trajectory, time, 11.0);
  const std::vector<double> before = velocityVariances();
  run(*trajectory, time, 5.0);
  EXPECT_EQ(s.sensorStatus.status[57], kSlotAccepted);
  EXPECT_EQ(s.core.kalmanCycle.passReport[0].componentCount, 3);
  const std::vector<double> after = velocityVariances();
  for (size_t i = 0; i < before.size(); ++i) EXPECT_LT(after[i], before[i]) << i;
  // Without the models the cycle uses none of the ZUPT's measurements.
  vorna_setMeasurementModel(s, kKindRelativeSpeedZupt, nullptr);
  for (int family :
       {kKindPosition, kKindSpeed, kKindSpeedZupt, kKindRangeBeacon, kKindAltitude, kKindPositionZupt})
    vorna_setMeasurementModel(s, family, nullptr);
  run(*trajectory, time, 1.0);
  EXPECT_EQ(s.sensorStatus.status[57], kSlotNoMeasurement);
}

// The bindings of the depth and beacon models read the sensor records, the configuration and the
// histories: at rest with exact measurements both are usable and their innovations lie well within the
// innovation spread.
TEST(MeasurementSlotModels, DepthAndBeaconRangeBindingsAtRest) {
  const double lat = 60 * kDeg, lon = 7 * kDeg, height = -40.0;
  auto trajectory = vorna_sim::restTrajectory(lat, lon, height, 30 * kDeg, 0.0, 0.0);
  strapdown_test::RunSettings settings;
  strapdown_test::initialiseAt(vorna_sim::trueState(*trajectory, 0.0), settings);
  VornaState& s = vorna_state();
  s.configuration.alignmentState = 1;
  double time = 0.0;
  run(*trajectory, time, 3.0);
  const double bLat = lat + 600.0 / 6.38e6, bLon = lon + 530.0 / (6.39e6 * std::cos(lat));
  double vehicle[3], beacon[3];
  vorna_geodeticToEcef(&vehicle[0], &vehicle[1], &vehicle[2], lat, lon, height,
                       vorna_earth::kOneMinusEccentricitySquared);
  vorna_geodeticToEcef(&beacon[0], &beacon[1], &beacon[2], bLat, bLon, height - 500.0,
                       vorna_earth::kOneMinusEccentricitySquared);
  const double range = std::sqrt((vehicle[0] - beacon[0]) * (vehicle[0] - beacon[0]) +
                                 (vehicle[1] - beacon[1]) * (vehicle[1] - beacon[1]) +
                                 (vehicle[2] - beacon[2]) * (vehicle[2] - beacon[2]));
  s.sensorInputs.altitude[8] = AltitudeInput{height, 0.05, 0.0, -1.0, 0, 1};
  s.sensorInputs.range[0].beacon[0] = bLat;
  s.sensorInputs.range[0].beacon[1] = bLon;
  s.sensorInputs.range[0].beacon[2] = height - 500.0;
  s.sensorInputs.range[0].beacon[3] = range;
  s.sensorInputs.range[0].sd = 0.5;
  s.sensorInputs.range[0].time = -1.0;

  const KalmanState& k = s.core.kalman;
  std::vector<double> x(static_cast<size_t>(k.layout.stateCount * k.layout.sigmaPointCount));
  MatrixSize size{};
  vorna_extractSigmaPoints(k.layout.stateCount, k.layout.sigmaPointCount, k.sigmaPoints.values, x.data(),
                           size);
  const MeasurementContext context{x.data(), size, &k.weights, &s, nullptr};
  auto slot = std::make_unique<SlotMeasurement>();
  vorna_altitudeSlotModel(kKindAltitude, 9, context, *slot);
  ASSERT_EQ(slot->availability, kValidityUsable);
  EXPECT_LT(std::fabs(slot->innovation[0]), 3.0 * slot->whitening[0]);
  EXPECT_GT(slot->whitening[0], 0.05);
  vorna_beaconRangeSlotModel(kKindRangeBeacon, 1, context, *slot);
  ASSERT_EQ(slot->availability, kValidityUsable);
  EXPECT_LT(std::fabs(slot->innovation[0]), 3.0 * slot->whitening[0]);
  // A GNSS fix (gps1) at the true position, 0.3 s old.
  s.sensorInputs.position[0].latitude = lat;
  s.sensorInputs.position[0].longitude = lon;
  s.sensorInputs.position[0].values[0] = 2.0;
  s.sensorInputs.position[0].values[1] = 2.0;
  s.sensorInputs.position[0].values[2] = 0.0;
  s.sensorInputs.position[0].time = -0.7;
  vorna_positionFixSlotModel(kKindPosition, 1, context, *slot);
  ASSERT_EQ(slot->availability, kValidityUsable);
  EXPECT_EQ(slot->rows, 2);
  EXPECT_LT(std::fabs(slot->innovation[0]), 3.0 * slot->whitening[0]);
  EXPECT_LT(std::fabs(slot->innovation[1]), 3.0 * slot->whitening[3]);
  const double nearInnovation = slot->innovation[1];
  s.sensorInputs.position[0].latitude = lat + 50.0 / 6.38e6;  // 50 m north
  vorna_positionFixSlotModel(kKindPosition, 1, context, *slot);
  EXPECT_NEAR((slot->innovation[1] - nearInnovation) * 6378137.0, -50.0, 0.5);
  // A Doppler x axis (dv1x, speed index 4) reading the true speed of 0 with its bias.
  s.sensorConfiguration.speedSensorBias[0] = 0.2;
  identity4(s.sensorConfiguration.speedMisalignment[3]);
  s.sensorInputs.speed[3] = SpeedInput{0.2, 0.01, -0.5};
  vorna_speedSlotModel(kKindSpeed, 4, context, *slot);
  ASSERT_EQ(slot->availability, kValidityUsable);
  EXPECT_LT(std::fabs(slot->innovation[0]), 3.0 * slot->whitening[0]);
  s.sensorInputs.speed[3] = SpeedInput{1.2, 0.01, -0.5};  // 1 m/s more than the vehicle moves
  vorna_speedSlotModel(kKindSpeed, 4, context, *slot);
  EXPECT_NEAR(slot->innovation[0], -1.0, 0.05);
  // A range whose time lies beyond what the histories hold is not used.
  s.sensorInputs.range[0].time = -500.0;
  vorna_beaconRangeSlotModel(kKindRangeBeacon, 1, context, *slot);
  EXPECT_NE(slot->availability, kValidityUsable);
  // The altitude hold reads the latched reference and noise against the cycle's altitude.
  AidingPersistentRecord& hold = s.core.aidingData.persistent;
  hold.altitudeHoldNoise = 0.3;
  hold.altitudeHoldReference = s.core.imuStep.kalmanCycleSnapshot.navigation.altitude;
  vorna_altitudeHoldSlotModel(kKindAltitudeHold, 1, context, *slot);
  ASSERT_EQ(slot->availability, kValidityUsable);
  EXPECT_EQ(slot->rows, 1);
  EXPECT_EQ(slot->noiseRoot[0], 0.3);
  EXPECT_LT(std::fabs(slot->innovation[0]), 3.0 * slot->whitening[0]);
  // The rotation ZUPT at rest: the body turns with the earth only.
  for (double& sd : s.core.aidingData.persistent.resolvedTriples[2]) sd = 1e-6;
  vorna_rotationZuptSlotModel(kKindRotationZupt, 3, context, *slot);
  ASSERT_EQ(slot->availability, kValidityUsable);
  EXPECT_EQ(slot->rows, 2);
  for (int r = 0; r < 2; ++r) EXPECT_LT(std::fabs(slot->innovation[r]), 3.0 * slot->whitening[r * 3]) << r;
  const double heldInnovation = slot->innovation[0];
  hold.altitudeHoldReference += 2.0;  // the vehicle is now 2 m below the held altitude
  vorna_altitudeHoldSlotModel(kKindAltitudeHold, 1, context, *slot);
  EXPECT_NEAR(slot->innovation[0] - heldInnovation, -2.0, 1e-9);
}

// ZUPT kinds left at their initial mode with zero noise cannot be weighed (the position ZUPT has no spread
// at rest either): they are left out one by one, and the GNSS fix of the same cycle is still used.
TEST(MeasurementSlotModels, ZuptRowsWithoutNoiseAreLeftOutAndTheFixOfTheCycleStaysInUse) {
  const double lat = 45 * kDeg, lon = 7 * kDeg;
  const VORNA_SensorCode kGps1 = 0x67707331;
  auto trajectory = vorna_sim::restTrajectory(lat, lon, 0.0, 30 * kDeg, 0.0, 0.0);
  strapdown_test::RunSettings settings;
  strapdown_test::initialiseAt(vorna_sim::trueState(*trajectory, 0.0), settings);
  VornaState& s = vorna_state();
  s.configuration.alignmentState = 1;
  for (ZuptKindConfiguration& kind : s.zupt.kinds) {
    kind.mode = 0;
    for (double& sd : kind.noiseSd) sd = 0.0;
  }
  ASSERT_EQ(VORNA_SetSensorOpMode(kGps1, 1), 0);
  double time = 0.0;
  run(*trajectory, time, 2.0);
  for (int second = 0; second < 4; ++second) {
    const VORNA_PositionRecord fix{lat, lon, 0.5, 0.5, 0.0, -1.0, 0.0, 1};
    ASSERT_EQ(VORNA_SetSensorPosition(kGps1, &fix), 0);
    run(*trajectory, time, 1.0);
    EXPECT_EQ(s.core.kalmanCycle.passReport[0].update, SigmaUpdateOutcome::kApplied);
    EXPECT_EQ(s.sensorStatus.status[1], kSlotAccepted);
    for (int slot : {52, 55, 57}) EXPECT_EQ(s.sensorStatus.status[slot], kSlotUnavailable5) << slot;
  }
}
