// Propagation of the sigma points over a Kalman cycle: the velocity update with the analytic gravity
// gradient, the Markov blocks, the vertical channel, the transport identities, and the odometer prediction.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "vorna/attitude.h"
#include "vorna/core/odometer_prediction.h"
#include "vorna/core/sigma_propagation.h"
#include "vorna/core/sigma_velocity_update.h"

namespace {

constexpr double kDeg = vorna_constants::kDegToRad;

TEST(KalmanPropagation, GravityGradientCheckValues) {
  struct Case {
    double latitude, height, gammaU, x, y, z, w;
  };
  const Case cases[] = {{45.0, 1000.0, -9.8031129, 9.9335e-09, -8.14257e-09, 0.0518636974, -3.08411705e-06},
                        {10.0, 100.0, 0.0, -1.531416e-06, -2.78713e-09, 0.0176636041, -3.08756551e-06}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.latitude);
    // The latitude enters through a position quaternion, as in the velocity update.
    const double q[4] = {std::cos(c.latitude * kDeg / 2.0), -std::sin(c.latitude * kDeg / 2.0), 0.0, 0.0};
    const double latitude = vorna_latitudeOfPositionQuat(q);
    EXPECT_NEAR(latitude, c.latitude * kDeg, 1e-15);
    const GravityGradient g = vorna_normalGravityGradient(latitude, c.height);
    if (c.gammaU != 0.0) {
      EXPECT_NEAR(g.gammaU, c.gammaU, 1e-7);
    }
    EXPECT_NEAR(g.northByLatitude, c.x, std::abs(c.x) * 1e-3 + 1e-12);
    EXPECT_NEAR(g.northByHeight, c.y, std::abs(c.y) * 1e-4);
    EXPECT_NEAR(g.downByLatitude, c.z, std::abs(c.z) * 1e-8);
    EXPECT_NEAR(g.downByHeight, c.w, std::abs(c.w) * 1e-8);
  }
}

// A cycle with no motion of the reference: identity quaternions, zero sums and blocks.
struct QuietCycle {
  double identity[4] = {1.0, 0.0, 0.0, 0.0};
  double zeros[36] = {};
  double curvature[9] = {};
  double referenceVelocity[3] = {};
  std::uint8_t groups[kStateGroupCount] = {};
  std::uint8_t considered[kStateGroupCount] = {};
  std::uint8_t noiseBlocks[kConsiderGroupCount] = {};
  double gyroPerturbations[6][3] = {};
  double accPerturbations[6][3] = {};
  PropagationInputs in{};

  QuietCycle() {
    VelocityUpdateInputs& v = in.velocity;
    v.rotationQuat = identity;
    v.accelerometerCoupling = zeros;
    v.gyroCoupling = zeros;
    v.velocitySum = zeros;
    v.weightedSum = zeros;
    v.earthRateIntegral = zeros;
    v.curvature = curvature;
    v.displacement = zeros;
    v.earthRate = zeros;
    v.transportA = zeros;
    v.transportB = zeros;
    v.referencePositionQuat = identity;
    v.referenceAltitude = 0.0;
    v.cycleLengthA = 1.0;
    v.cycleLengthB = 1.0;
    in.previousPositionQuat = in.currentPositionQuat = identity;
    in.currentAttitudeQuat = in.previousAttitudeQuat = identity;
    in.gyroBlock3x4 = zeros;
    in.gyroBlock9x4 = zeros;
    in.referenceVelocity = referenceVelocity;
    in.estimatedGroups = groups;
    in.consideredGroups = considered;
    in.noiseBlocks = noiseBlocks;
    in.positionForm = 1;
    in.gyroPerturbations = gyroPerturbations;
    in.accPerturbations = accPerturbations;
    in.noiseSpread = 0.5;
    in.currentNoise = 0.5;
    in.currentTime = 10800.0;
    in.currentDistance = 200000.0;
    in.block9Reference = 10.0;
    in.block8Reference = 10.0;
  }
};

struct Propagated {
  std::vector<double> out;
  MatrixSize size{};
};

Propagated propagate(QuietCycle& cycle, const std::vector<double>& x, int n, int columns,
                     PropagationLatches& latches) {
  cycle.in.sigmaPoints = x.data();
  cycle.in.size = MatrixSize{n, columns};
  cycle.in.sigmaPointCount = static_cast<std::uint16_t>(columns);
  auto quantities = std::make_unique<SigmaPointQuantities>();
  auto work = std::make_unique<PropagationWork>();
  Propagated p;
  p.out.assign(static_cast<size_t>(n * kMaxUnpackedColumns), 0.0);
  vorna_propagateSigmaPoints(cycle.in, *quantities, latches, *work, p.out.data(), p.size);
  return p;
}

TEST(KalmanPropagation, AQuietCycleKeepsTheErrorStates) {
  QuietCycle cycle;
  const int n = 10;
  std::vector<double> x(static_cast<size_t>(n * 21), 0.0);
  // Errors on the position, azimuth and attitude states, none on the altitude or the velocity.
  for (int j = 0; j < 21; ++j) {
    x[0 + n * j] = 3.0 + 0.1 * j;
    x[1 + n * j] = -2.0;
    x[2 + n * j] = 0.01 * j;
    x[7 + n * j] = 0.02;
    x[9 + n * j] = -0.03 * j;
  }
  PropagationLatches latches{};
  const Propagated p = propagate(cycle, x, n, 21, latches);
  ASSERT_EQ(p.size.columns, 21);
  // Position (q_A = q_B, R = 0: P′ = P), altitude and velocity stay; the attitude errors turn with the earth
  // against the position errors, by no more than the earth rotation of the cycle.
  for (int j = 0; j < 21; ++j) {
    for (int i = 0; i < n; ++i) {
      const double tolerance = i < 7 ? 1e-9 : 1e-4 * (std::abs(x[i + n * j]) + 1.0);
      EXPECT_NEAR(p.out[i + n * j], x[i + n * j], tolerance) << i << ", " << j;
    }
  }

  // Without errors nothing moves; single-column mode propagates the central point alone.
  std::vector<double> zero(static_cast<size_t>(n * 21), 0.0);
  cycle.in.singleColumn = true;
  const Propagated single = propagate(cycle, zero, n, 21, latches);
  EXPECT_EQ(single.size.columns, 1);
  for (int i = 0; i < n; ++i) EXPECT_EQ(single.out[i], 0.0);
}

TEST(KalmanPropagation, VerticalChannelAndMarkovBlocks) {
  QuietCycle cycle;
  cycle.groups[waterCurrent] = 1;
  cycle.groups[stateGroup9] = 1;
  const int n = 13;  // base, current (11-12), block 9 (13)
  std::vector<double> x(static_cast<size_t>(n * 27), 0.0);
  for (int j = 0; j < 27; ++j) {
    x[6 + n * j] = 0.2;   // vertical velocity error
    x[10 + n * j] = 0.4;  // current north
    x[11 + n * j] = -0.1;
    x[12 + n * j] = 2.0;  // block 9
  }
  PropagationLatches latches{};
  latches.previousS9 = 10.0;  // unchanged reference: the regular branch
  const Propagated p = propagate(cycle, x, n, 27, latches);
  // With k_v = k_h = 0 the altitude grows by r·T_b·(v3 + w3)/2.
  EXPECT_NEAR(p.out[3], 0.2, 1e-12);
  EXPECT_NEAR(p.out[6], 0.2, 1e-12);
  // The current decays with exp(−T_b/τ_c) when the reference velocity equals the column's.
  EXPECT_NEAR(p.out[10], 0.4 * std::exp(-1.0 / 10800.0), 1e-15);
  EXPECT_NEAR(p.out[11], -0.1 * std::exp(-1.0 / 10800.0), 1e-15);
  EXPECT_NEAR(p.out[12], 2.0 * std::exp(-1.0 / 1000.0), 1e-15);
  // A jump of the reference by more than a factor two resets block 9.
  cycle.in.block9Reference = 25.0;
  const Propagated reset = propagate(cycle, x, n, 27, latches);
  EXPECT_NEAR(reset.out[12], 2.0 * std::exp(-100.0), 1e-50);
}

TEST(KalmanPropagation, NoiseColumnsCarryTheProcessNoiseOfTheirBlock) {
  QuietCycle cycle;
  cycle.groups[stateGroup9] = 1;
  cycle.noiseBlocks[4] = 1;
  const int n = 11;
  const int columns = 2 * n + 1;
  std::vector<double> x(static_cast<size_t>(n * columns), 0.0);
  PropagationLatches latches{};
  latches.previousS9 = 10.0;
  const Propagated p = propagate(cycle, x, n, columns, latches);
  ASSERT_EQ(p.size.columns, columns + 2);
  // The ± pair of block 9 adds s9²·T_b²/T′ to the variance (weight 2 on each of the pair, offsets ±½).
  const double a = p.out[10 + n * columns];
  const double b = p.out[10 + n * (columns + 1)];
  EXPECT_NEAR(a, -b, 1e-15);
  EXPECT_NEAR(2.0 * (a * a + b * b), 10.0 * 10.0 / 1000.0, 1e-12);
}

TEST(KalmanPropagation, OdometerSigmaPointsIntegrateTheirOwnSamples) {
  std::vector<double> attitude(4 * 50, 0.0), second(4 * 49, 0.0), rates(3 * 49, 0.0), positions(3 * 50, 0.0);
  for (int k = 0; k < 50; ++k) {
    attitude[4 * k] = std::cos(0.001 * k);
    attitude[4 * k + 3] = std::sin(0.001 * k);
    for (int i = 0; i < 3; ++i) positions[3 * k + i] = 0.1 * k + i;
  }
  for (int k = 0; k < 49; ++k) {
    second[4 * k] = 1.0;
    rates[3 * k + 2] = 0.01;
  }
  const int columns = 3;
  // Sigma points 0 and 1 differ; sigma point 2 is a copy of sigma point 1.
  const double p[9] = {1.0, 2.0, 3.0, 1.5, 2.5, 3.5, 1.5, 2.5, 3.5};
  const double angles[12] = {0.0, 0.001, 0.002, 0.0, 0.003, 0.0, 0.001, 0.0, 0.003, 0.0, 0.001, 0.0};
  const double g[27] = {0.0};
  const double kappa[3] = {0.0, 0.01, 0.01};
  const double psi[12] = {0.0};
  const double gravity[3] = {0.0, 0.0, -9.8};
  const double v1[3] = {1.0, 0.0, 0.0}, v2[3] = {0.0, 0.5, 0.0};
  const double qo[4] = {1.0, 0.0, 0.0, 0.0};
  const double lever[3] = {0.5, 0.2, -0.1};
  OdometerPredictionInputs in{};
  in.positions = p;
  in.positionsSize = {3, columns};
  in.angles = angles;
  in.anglesSize = {4, columns};
  in.attitude = reinterpret_cast<const double(*)[4]>(attitude.data());
  in.secondSeries = reinterpret_cast<const double(*)[4]>(second.data());
  in.rates = reinterpret_cast<const double(*)[3]>(rates.data());
  in.samplePositions = reinterpret_cast<const double(*)[3]>(positions.data());
  in.gyroMatrices = g;
  in.gravity = gravity;
  in.scaleErrors = kappa;
  in.misalignments = psi;
  in.misalignmentsSize = {4, columns};
  in.velocityA = v1;
  in.velocityB = v2;
  in.timeOffset = 0.2;
  in.earthRate = 7.292115e-5;
  in.scaleFactor = 0.01;
  in.misalignmentQuat = qo;
  in.leverArm = lever;
  in.timeDirection = 1.0;
  double out[9];
  MatrixSize size{};
  vorna_odometerSigmaPrediction(in, out, size);
  EXPECT_EQ(size.rows, 3);
  EXPECT_EQ(size.columns, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(out[3 + i], out[6 + i]);
  EXPECT_NE(out[0], out[3]);
  in.anglesSize.columns = 0;
  vorna_odometerSigmaPrediction(in, out, size);
  EXPECT_EQ(size.columns, 0);
}

TEST(KalmanPropagation, FirstOrderRotation) {
  const double identity[4] = {1.0, 0.0, 0.0, 0.0};
  const double v[3] = {1.0, -2.0, 3.0};
  double out[3];
  vorna_quatRotateVectorFirstOrder(identity, v, out);
  EXPECT_EQ(out[0], 1.0);
  EXPECT_EQ(out[1], -2.0);
  EXPECT_EQ(out[2], 3.0);
  const double q[4] = {std::cos(0.05), 0.0, 0.0, std::sin(0.05)};
  vorna_quatRotateVectorFirstOrder(q, v, out);
  EXPECT_NEAR(out[0], 1.0 - 2.0 * q[0] * q[3] * -2.0, 1e-15);
  EXPECT_NEAR(out[1], -2.0 + 2.0 * q[0] * q[3], 1e-15);
  const double infinite[3] = {1.0, 1.0, INFINITY};
  vorna_quatRotateVectorFirstOrder(q, infinite, out);
  EXPECT_TRUE(std::isnan(out[0]));
  EXPECT_TRUE(std::isnan(out[1]));
}

}  // namespace
