// The window, gyro-reference, earth-fixed-range, velocity-vector and external-velocity models bound to the
// library state, on the simulator; the velocity-vector model's geometry on its own.
#include "vorna/core/aiding_slot_models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "vorna/attitude.h"
#include "vorna/core/kalman_cycle.h"
#include "vorna/core/measurement_models.h"
#include "vorna/core/measurement_slot_models.h"
#include "vorna/core/sigma_statistics.h"
#include "vorna/core/velocity_vector_model.h"
#include "vorna/geodesy.h"
#include "vorna/tests/strapdown_test_support.h"

namespace {

using strapdown_test::kDeg;

void run(vorna_sim::Trajectory& trajectory, double& time, double seconds) {
  const int count = static_cast<int>(std::lround(seconds * 100.0));
  for (const vorna_sim::ImuSample& sample : vorna_sim::imuSamples(trajectory, time, 0.01, count)) {
    strapdown_test::feed(sample, false);
    if (vorna_state().core.imuStep.kalmanCycleDue != 0) vorna_kalmanStep(vorna_state());
  }
  time += seconds;
}

// The filter started on the truth of the trajectory and run for ten seconds (the histories then reach
// back over the windows): its sigma points.
void startOn(vorna_sim::Trajectory& trajectory, std::vector<double>& x, MatrixSize& size) {
  strapdown_test::RunSettings settings;
  strapdown_test::initialiseAt(vorna_sim::trueState(trajectory, 0.0), settings);
  VornaState& s = vorna_state();
  s.configuration.alignmentState = 1;
  double time = 0.0;
  run(trajectory, time, 10.0);
  const KalmanState& k = s.core.kalman;
  x.resize(static_cast<size_t>(k.layout.stateCount * k.layout.sigmaPointCount));
  vorna_extractSigmaPoints(k.layout.stateCount, k.layout.sigmaPointCount, k.sigmaPoints.values, x.data(),
                           size);
}

void identity4(double* q) {
  q[0] = 1.0;
  q[1] = q[2] = q[3] = 0.0;
}

// A vehicle driving north at 5 m/s on level ground, its filter started on the truth, ten seconds in
// (the histories then reach back over the windows).
class MovingVehicle : public ::testing::Test {
 protected:
  static constexpr double kLat = 45 * kDeg, kLon = 7 * kDeg, kSpeed = 5.0;
  void SetUp() override {
    trajectory_ = vorna_sim::straightLineTrajectory(kLat, kLon, 0.0, kSpeed, 0.0);
    startOn(*trajectory_, x_, size_);
    VornaState& s = vorna_state();
    for (double& sd : s.core.aidingData.persistent.resolvedTriples[1]) sd = 0.05;  // transverse ZUPT
  }
  MeasurementContext context() const {
    const VornaState& s = vorna_state();
    return MeasurementContext{x_.data(), size_, &s.core.kalman.weights, &s, nullptr};
  }
  // Component r of the innovation against three of its spreads (the diagonal of L).
  static void expectWithin3Sigma(const SlotMeasurement& m) {
    for (int r = 0; r < m.rows; ++r)
      EXPECT_LT(std::fabs(m.innovation[r]), 3.0 * std::fabs(m.whitening[r * m.rows + r])) << "row " << r;
  }
  std::unique_ptr<vorna_sim::Trajectory> trajectory_;
  std::vector<double> x_;
  MatrixSize size_{};
  std::unique_ptr<SlotMeasurement> slot_ = std::make_unique<SlotMeasurement>();
};

}  // namespace

TEST_F(MovingVehicle, TransverseZuptSeesNoCrossTrackVelocity) {
  VornaState& s = vorna_state();
  identity4(s.sensorConfiguration.distanceMisalignment[0]);
  vorna_transverseZuptSlotModel(kKindTransverseZupt, 1, context(), *slot_);
  ASSERT_EQ(slot_->availability, kValidityUsable);
  EXPECT_EQ(slot_->rows, 2);
  // No body rotation beyond the earth's: the noise is the configured one.
  EXPECT_NEAR(slot_->noiseRoot[0], 0.05, 1e-5);
  EXPECT_NEAR(slot_->noiseRoot[3], 0.05, 1e-5);
  expectWithin3Sigma(*slot_);
}

TEST_F(MovingVehicle, DistanceOverTheLastSecond) {
  VornaState& s = vorna_state();
  identity4(s.sensorConfiguration.distanceMisalignment[0]);
  s.sensorConfiguration.distanceScaleFactor = 0.0;
  s.sensorInputs.distance[0] = kSpeed;  // 5 m over the second that ended 0.2 s ago
  s.sensorInputs.distance[1] = 0.02;
  s.sensorInputs.distance[2] = -0.8;
  vorna_distanceSlotModel(kKindDistance, 1, context(), *slot_);
  ASSERT_EQ(slot_->availability, kValidityUsable);
  EXPECT_EQ(slot_->rows, 1);
  expectWithin3Sigma(*slot_);
  const double onTrack = slot_->innovation[0];
  s.sensorInputs.distance[0] = kSpeed + 1.0;  // the sensor claims a metre more
  vorna_distanceSlotModel(kKindDistance, 1, context(), *slot_);
  EXPECT_NEAR(slot_->innovation[0] - onTrack, -1.0, 1e-9);
  // A window older than the histories, and a scale factor of −1 that leaves the distance undefined.
  s.sensorInputs.distance[2] = -500.0;
  vorna_distanceSlotModel(kKindDistance, 1, context(), *slot_);
  EXPECT_NE(slot_->availability, kValidityUsable);
  s.sensorInputs.distance[2] = -0.8;
  s.sensorConfiguration.distanceScaleFactor = -1.0;
  vorna_distanceSlotModel(kKindDistance, 1, context(), *slot_);
  EXPECT_NE(slot_->availability, kValidityUsable);
}

TEST_F(MovingVehicle, VelocityVectorOfTheDopplerAxes) {
  VornaState& s = vorna_state();
  for (int axis : {4, 5, 6}) identity4(s.sensorConfiguration.speedMisalignment[axis - 1]);
  // The body axes are the sensor axes: forward 5 m/s, nothing left or up.
  s.sensorInputs.speed[3] = SpeedInput{kSpeed, 0.02, -0.5};
  s.sensorInputs.speed[4] = SpeedInput{0.0, 0.03, -0.5};
  s.sensorInputs.speed[5] = SpeedInput{0.0, 0.04, -0.5};
  vorna_velocityVectorSlotModel(kKindVelocityVector, 1, context(), *slot_);
  ASSERT_EQ(slot_->availability, kValidityUsable);
  EXPECT_EQ(slot_->rows, 2);
  const double scale = 9.604e-05 * kSpeed * kSpeed;
  EXPECT_NEAR(slot_->noiseRoot[0], std::sqrt(scale + 0.02 * 0.02), 1e-12);
  EXPECT_NEAR(slot_->noiseRoot[3], std::sqrt(scale + 0.03 * 0.03), 1e-12);
  expectWithin3Sigma(*slot_);
  const double north = slot_->innovation[0], west = slot_->innovation[1];
  s.sensorInputs.speed[3].speedValue = kSpeed + 1.0;  // a metre per second more, forward = north
  vorna_velocityVectorSlotModel(kKindVelocityVector, 1, context(), *slot_);
  EXPECT_NEAR(slot_->innovation[0] - north, 1.0, 0.01);
  EXPECT_NEAR(slot_->innovation[1] - west, 0.0, 0.01);
  s.sensorInputs.speed[3].speedValue = kSpeed;
  s.sensorInputs.speed[4].speedValue = 1.0;  // to the left = west
  vorna_velocityVectorSlotModel(kKindVelocityVector, 1, context(), *slot_);
  EXPECT_NEAR(slot_->innovation[1] - west, 1.0, 0.01);
  // A time older than the histories.
  s.sensorInputs.speed[3].speedAux2 = -500.0;
  vorna_velocityVectorSlotModel(kKindVelocityVector, 1, context(), *slot_);
  EXPECT_NE(slot_->availability, kValidityUsable);
}

TEST_F(MovingVehicle, VelocityVectorOfASingleAxisTakesTheTransverseZuptNoise) {
  VornaState& s = vorna_state();
  identity4(s.sensorConfiguration.speedMisalignment[18]);
  s.sensorInputs.speed[18] = SpeedInput{kSpeed, 0.02, -0.5};  // speed index 19
  double* noise = s.core.aidingData.persistent.resolvedTriples[1];
  noise[0] = 0.1;
  noise[1] = 0.2;
  vorna_velocityVectorSlotModel(kKindVelocityVector, 7, context(), *slot_);
  ASSERT_EQ(slot_->availability, kValidityUsable);
  const double scale = 9.604e-05 * kSpeed * kSpeed;
  EXPECT_NEAR(slot_->noiseRoot[0], std::sqrt(scale + 0.02 * 0.02), 1e-12);
  EXPECT_NEAR(slot_->noiseRoot[3], std::sqrt(scale + 0.1 * 0.1), 1e-12);
  expectWithin3Sigma(*slot_);
}

// Formed from the odometer, the single-axis vector takes the odometer's distance of the second, in its
// pulses and with its scale factor, rather than speed entry 19, which no sensor fills.
TEST_F(MovingVehicle, VelocityVectorFormedFromTheOdometerTakesItsDistance) {
  VornaState& s = vorna_state();
  identity4(s.sensorConfiguration.distanceMisalignment[0]);
  const double pulsesPerMetre = 100.0;
  s.sensorConfiguration.distanceScaleFactor = 1.0 / pulsesPerMetre - 1.0;
  s.sensorInputs.speed[18] = SpeedInput{0.0, 0.0, 0.0};
  s.sensorInputs.distance[0] = kSpeed * pulsesPerMetre;  // the second that ended 0.2 s ago
  s.sensorInputs.distance[1] = 0.02;
  s.sensorInputs.distance[2] = -0.8;
  s.core.aidingData.persistent.odometerVelocityVector = 1;
  vorna_velocityVectorSlotModel(kKindVelocityVector, 7, context(), *slot_);
  ASSERT_EQ(slot_->availability, kValidityUsable);
  const double scale = 9.604e-05 * kSpeed * kSpeed;
  EXPECT_NEAR(slot_->noiseRoot[0], std::sqrt(scale + 0.02 * 0.02), 1e-9);
  expectWithin3Sigma(*slot_);
  const double north = slot_->innovation[0];
  s.sensorInputs.distance[0] += pulsesPerMetre;  // a metre more in the second
  vorna_velocityVectorSlotModel(kKindVelocityVector, 7, context(), *slot_);
  EXPECT_NEAR(slot_->innovation[0] - north, 1.0, 0.01);
  s.core.aidingData.persistent.odometerVelocityVector = 0;
}

// A vehicle turning left at 0.1 rad/s, a Doppler log 2 m to the left of the IMU: its point moves 0.2 m/s
// slower, and the vector model carries that back to the IMU's point.
TEST(VelocityVectorModel, TheLeverArmTurnIsTakenOffAtTheImu) {
  auto trajectory = vorna_sim::constantTurnTrajectory(45 * kDeg, 7 * kDeg, 0.0, 5.0, -0.1);
  std::vector<double> x;
  MatrixSize size{};
  startOn(*trajectory, x, size);
  VornaState& s = vorna_state();
  const double time = 10.0;
  double rate[3], force[3];
  vorna_sim::bodyRates(*trajectory, time, rate, force);
  const double lever[3] = {0.0, 2.0, 0.0};
  const double pointSpeed = 5.0 - rate[2] * lever[1];  // (w x l) along x
  ASSERT_GT(std::fabs(pointSpeed - 5.0), 0.15);
  for (int axis : {4, 5, 6}) {
    identity4(s.sensorConfiguration.speedMisalignment[axis - 1]);
    for (int i = 0; i < 3; ++i) s.sensorConfiguration.speedLeverArm[axis - 1][i] = lever[i];
  }
  s.sensorInputs.speed[3] = SpeedInput{pointSpeed, 0.01, -1.0};
  s.sensorInputs.speed[4] = SpeedInput{0.0, 0.01, -1.0};
  s.sensorInputs.speed[5] = SpeedInput{0.0, 0.01, -1.0};
  const KalmanState& k = s.core.kalman;
  auto slot = std::make_unique<SlotMeasurement>();
  vorna_velocityVectorSlotModel(kKindVelocityVector, 1,
                                MeasurementContext{x.data(), size, &k.weights, &s, nullptr}, *slot);
  ASSERT_EQ(slot->availability, kValidityUsable);
  EXPECT_LT(std::hypot(slot->innovation[0], slot->innovation[1]), 0.03);
}

TEST_F(MovingVehicle, EarthFixedRange) {
  VornaState& s = vorna_state();
  const vorna_sim::TrueState truth = vorna_sim::trueState(*trajectory_, 2.5);
  double vehicle[3];
  vorna_geodeticToEcef(&vehicle[0], &vehicle[1], &vehicle[2], truth.latitude, truth.longitude, truth.height,
                       vorna_earth::kOneMinusEccentricitySquared);
  EarthFixedRangeInput& r = s.core.kalmanCycle.modelInputs.earthFixedRange[4];
  r.point[0] = vehicle[0] + 600.0;
  r.point[1] = vehicle[1] - 300.0;
  r.point[2] = vehicle[2] + 200.0;
  r.range = std::sqrt(600.0 * 600.0 + 300.0 * 300.0 + 200.0 * 200.0);
  r.sd = 0.3;
  r.time = -0.5;
  vorna_earthFixedRangeSlotModel(kKindEarthFixedRange, 5, context(), *slot_);
  ASSERT_EQ(slot_->availability, kValidityUsable);
  expectWithin3Sigma(*slot_);
  const double exact = slot_->innovation[0];
  r.range += 10.0;
  vorna_earthFixedRangeSlotModel(kKindEarthFixedRange, 5, context(), *slot_);
  EXPECT_NEAR(slot_->innovation[0] - exact, 10.0, 1e-9);
  r.time = -500.0;
  vorna_earthFixedRangeSlotModel(kKindEarthFixedRange, 5, context(), *slot_);
  EXPECT_NE(slot_->availability, kValidityUsable);
  vorna_earthFixedRangeSlotModel(kKindEarthFixedRange, 33, context(), *slot_);
  EXPECT_EQ(slot_->availability, 0);
}

TEST_F(MovingVehicle, InputsWithoutAnInterfaceAreNotUsedWhileEmpty) {
  VornaState& s = vorna_state();
  // The external velocity record and the gyro reference direction as the initialisation leaves them.
  vorna_externalVelocitySlotModel(kKindExternalVelocity, 1, context(), *slot_);
  EXPECT_NE(slot_->availability, kValidityUsable);
  vorna_gyroReferenceSlotModel(kKindGyroReference, 1, context(), *slot_);
  EXPECT_NE(slot_->availability, kValidityUsable);
  // Filled, both are used.
  ExternalVelocityInput& e = s.core.kalmanCycle.modelInputs.externalVelocity;
  e.noise[0] = e.noise[1] = 0.1;
  s.sensorInputs.speed[0].speedAux2 = -0.5;
  vorna_externalVelocitySlotModel(kKindExternalVelocity, 1, context(), *slot_);
  EXPECT_EQ(slot_->availability, kValidityUsable);
  EXPECT_EQ(slot_->rows, 2);
  const double gyro[3] = {0.0, 0.0, 1.0};
  for (int i = 0; i < 3; ++i) s.core.kalmanCycle.modelInputs.gyroReferenceDirection[i] = gyro[i];
  vorna_gyroReferenceSlotModel(kKindGyroReference, 1, context(), *slot_);
  EXPECT_EQ(slot_->availability, kValidityUsable);
  EXPECT_EQ(slot_->rows, 2);
}

TEST(VelocityVectorModel, AzimuthErrorRotateIsTheSmallRotationAboutTheVertical) {
  const double alpha = 1e-4;
  const double q[4] = {std::cos(alpha / 2), 0.0, 0.0, std::sin(alpha / 2)};
  const double v[3] = {3.0, -2.0, 7.0};
  double out[3];
  vorna_azimuthErrorRotate(q, v, out);
  EXPECT_NEAR(out[0], 3.0 + 2.0 * alpha, 1e-9);
  EXPECT_NEAR(out[1], -2.0 + 3.0 * alpha, 1e-9);
  EXPECT_EQ(out[2], 7.0);
  // Tilts leave the horizontal components alone.
  const double tilt[4] = {std::cos(alpha / 2), std::sin(alpha / 2), 0.0, 0.0};
  vorna_azimuthErrorRotate(tilt, v, out);
  EXPECT_EQ(out[0], 3.0);
  EXPECT_EQ(out[1], -2.0);
}

TEST(VelocityVectorModel, AxesOfEveryVector) {
  struct Case {
    std::int32_t k;
    std::int32_t axes[3];
  };
  const Case cases[] = {{1, {4, 5, 6}},    {2, {7, 8, 9}},    {3, {10, 11, 12}},
                        {4, {13, 14, 15}}, {5, {16, 18, 18}}, {6, {16, 18, 18}},
                        {7, {19, 0, 0}},   {0, {4, 5, 6}},    {8, {4, 5, 6}}};
  for (const Case& c : cases) {
    std::int32_t axes[3];
    vorna_velocityVectorAxes(c.k, axes);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(axes[i], c.axes[i]) << "k " << c.k << " axis " << i;
  }
}

// Three sigma points: the central one without errors, one with a velocity error and one with an azimuth
// error; the sensor reads the true velocity of a vehicle heading north-east.
TEST(VelocityVectorModel, ZeroErrorsGiveZeroAndErrorsMoveThePredictionAsTheGeometrySays) {
  VelocityVector in{};
  const double heading = 0.25 * std::numbers::pi, speed = 4.0;
  // q_A, with R(q_A) from navigation (NWU) to body axes: the heading turns about the vertical.
  in.attitudeQuat[0] = std::cos(heading / 2);
  in.attitudeQuat[3] = std::sin(heading / 2);
  in.velocity[0] = speed * std::cos(heading);
  in.velocity[1] = -speed * std::sin(heading);
  double body[3];
  vorna_quatRotateVectorDcm(in.attitudeQuat, in.velocity, body);
  ASSERT_NEAR(body[0], speed, 1e-12);
  for (int i = 0; i < 3; ++i) in.speed[i] = body[i];
  in.sigma[0] = in.sigma[1] = 0.01;
  identity4(in.misalignmentQuat);
  in.direction = 1.0;
  in.timeArgument = -1.0;  // the epoch: no tilt carried back
  in.gravity = -9.81;
  auto q = std::make_unique<SigmaPointQuantities>();
  for (int j = 0; j < 3; ++j) identity4(q->columns[j].attitudeQuat);
  q->columns[1].velocity[0] = 0.1;
  const double dpsi = 1e-3;
  q->columns[2].attitudeQuat[0] = std::cos(dpsi / 2);
  q->columns[2].attitudeQuat[3] = std::sin(dpsi / 2);
  auto out = std::make_unique<KindPrediction>();
  vorna_velocityVectorModel(in, *q, 3, *out);
  ASSERT_EQ(out->validity, kValidityUsable);
  EXPECT_NEAR(out->predicted[0], 0.0, 1e-12);
  EXPECT_NEAR(out->predicted[1], 0.0, 1e-12);
  // The velocity error enters with its own sign reversed.
  EXPECT_NEAR(out->predicted[3], -0.1, 1e-12);
  EXPECT_NEAR(out->predicted[4], 0.0, 1e-12);
  // An azimuth error turns the sensor's horizontal vector: a change of |v|·δψ across it.
  const double across = std::hypot(out->predicted[6], out->predicted[7]);
  EXPECT_NEAR(across, speed * dpsi, 1e-8);
  EXPECT_NEAR(out->predicted[6] * in.velocity[0] + out->predicted[7] * in.velocity[1], 0.0, 1e-8);
  // A vehicle at rest takes the standard deviations alone.
  for (double& v : in.speed) v = 0.0;
  vorna_velocityVectorModel(in, *q, 3, *out);
  EXPECT_EQ(out->noise[0], 0.01);
  EXPECT_EQ(out->noise[3], 0.01);
}
