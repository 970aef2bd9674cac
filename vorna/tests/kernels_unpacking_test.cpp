/*
 * Checks how vorna_unpackSigmaColumns turns columns of raw error states into per-sigma-point
 * quantities: quaternions, small matrices, biases and offsets. The tests lay out a column-major
 * array, switch on state groups, call unpack, and compare the columns with values worked out here.
 * The first ten states are fixed: two horizontal position errors, a position azimuth, altitude,
 * three velocities, three attitude angles. Switched-on groups follow from index 10, so n must
 * equal 10 plus the sizes of those groups.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "vorna/attitude.h"
#include "vorna/core/sigma_unpacking.h"
#include "vorna/geodesy.h"

namespace {

using Quat = std::array<double, 4>;

constexpr double kA = vorna_earth::kSemiMajorAxis;
constexpr double kRho = vorna_constants::kRadToDeg;

// Scalar-first product, not commutative: hamilton(q3, hamilton(q1, q2)) below depends on the
// argument order.
Quat hamilton(const Quat& p, const Quat& q) {
  return {p[0] * q[0] - p[1] * q[1] - p[2] * q[2] - p[3] * q[3],
          p[0] * q[1] + p[1] * q[0] + p[2] * q[3] - p[3] * q[2],
          p[0] * q[2] - p[1] * q[3] + p[2] * q[0] + p[3] * q[1],
          p[0] * q[3] + p[1] * q[2] - p[2] * q[1] + p[3] * q[0]};
}

Quat rotationVector(double x, double y, double z) {
  const double angle = std::sqrt(x * x + y * y + z * z);
  // Below this angle sin(angle / 2) / angle is replaced by its limit 1/2; a zero vector would
  // otherwise give 0 / 0.
  if (angle <= 1e-10) {
    return {1.0, x / 2.0, y / 2.0, z / 2.0};
  }
  const double s = std::sin(angle / 2.0) / angle;
  return {std::cos(angle / 2.0), s * x, s * y, s * z};
}

void expectQuat(const double* actual, const Quat& expected, double tolerance) {
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(actual[i], expected[static_cast<size_t>(i)], tolerance) << "component " << i;
  }
}

struct Unpacked {
  std::unique_ptr<SigmaPointQuantities> quantities = std::make_unique<SigmaPointQuantities>();
};

// x holds n rows by `columns` columns. sigmaPointCount is passed separately and may be smaller, in
// which case the surplus columns are not unpacked.
Unpacked unpack(const std::vector<double>& x, int n, int columns, const std::uint8_t* groups, int errorModel,
                int sigmaPointCount) {
  Unpacked u;
  vorna_unpackSigmaColumns(x.data(), {n, columns}, groups, errorModel,
                           static_cast<std::uint16_t>(sigmaPointCount), *u.quantities);
  return u;
}

TEST(KernelsUnpacking, ErrorQuaternionsFollowBothErrorModels) {
  std::uint8_t groups[kStateGroupCount] = {};
  const double x[10] = {120.0, -80.0, 0.3, 2.0, 0.1, -0.2, 0.05, 0.02, -0.03, 0.4};
  std::vector<double> column(x, x + 10);

  // Model 1: tilt-and-azimuth position, rotation-vector attitude.
  Unpacked u = unpack(column, 10, 1, groups, 1, 1);
  const double p = x[0] / kA;
  const double r = x[1] / kA;
  const double c = x[2] / kRho;
  const double w = std::sqrt(1.0 - p * p - r * r);
  const double s = std::sqrt((w + 1.0) * 0.5);
  // With position errors of 120 and -80 and an axis near 6.4e6, psi is about 5.9e-11: tiny, yet
  // far above the 1e-15 tolerance, so dropping this twist would fail the test.
  const double psi = 0.5 * std::atan(-p * r / ((w + 1.0) - p * p));
  const Quat q1 = {std::cos(psi), 0.0, 0.0, -std::sin(psi)};
  const Quat q2 = {s, -r / (2.0 * s), p / (2.0 * s), 0.0};
  const Quat q3 = {std::cos(c / 2.0), 0.0, 0.0, std::sin(c / 2.0)};
  const StateQuantities& one = u.quantities->columns[0];
  expectQuat(one.positionQuat, hamilton(q3, hamilton(q1, q2)), 1e-15);
  expectQuat(one.attitudeQuat, rotationVector(x[7] / kRho, x[8] / kRho, x[9] / kRho), 1e-15);
  EXPECT_EQ(one.altitude, 2.0);
  EXPECT_EQ(one.velocity[1], -0.2);

  // Model 5: rotation-vector position, closed-form attitude.
  u = unpack(column, 10, 1, groups, 5, 1);
  // The assignment above frees the record that `one` refers to, so `one` must not be read from
  // here on.
  const StateQuantities& five = u.quantities->columns[0];
  expectQuat(five.positionQuat, rotationVector(x[0] / kA, x[1] / kA, x[2] / kRho), 1e-15);
  const double pa = x[7] / kRho;
  const double ra = x[8] / kRho;
  const double ca = x[9] / kRho;
  const double h = (std::sqrt(1.0 - pa * pa - ra * ra) + 1.0) * 0.5;
  // q0 and qz solve q0 * qz = ca / 2 and q0² + qz² = h. Hence k equals 0.5 / h, and the four
  // components have unit norm.
  const double q0 = std::sqrt((std::sqrt(h * h - ca * ca) + h) * 0.5);
  const double qz = 0.5 * ca / q0;
  const double k = 0.5 / (q0 * q0 + qz * qz);
  expectQuat(five.attitudeQuat, {q0, k * (qz * ra - q0 * pa), k * (qz * pa + q0 * ra), qz}, 1e-15);
}

TEST(KernelsUnpacking, ZeroSigmaPointGivesIdentityAndZeros) {
  // Gyro and accelerometer groups and both misalignments estimated: n = 26.
  std::uint8_t groups[kStateGroupCount] = {};
  for (int g : {0, 1, 2, 3, 5, 15}) {
    groups[g] = 1;
  }
  const std::vector<double> zeros(26 * 3, 0.0);
  for (int model : {1, 5}) {
    SCOPED_TRACE(model);
    const Unpacked u = unpack(zeros, 26, 3, groups, model, 3);
    EXPECT_EQ(u.quantities->columnCount, 3);
    for (int j = 0; j < 3; ++j) {
      const StateQuantities& q = u.quantities->columns[j];
      // Zero tolerance: a zero error must give the exact identity, not one rounded through the
      // square roots.
      expectQuat(q.positionQuat, {1, 0, 0, 0}, 0.0);
      expectQuat(q.attitudeQuat, {1, 0, 0, 0}, 0.0);
      expectQuat(q.speedSensorMisalignmentQuat, {1, 0, 0, 0}, 0.0);
      expectQuat(q.displacementSensorMisalignmentQuat, {1, 0, 0, 0}, 0.0);
      for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(q.gyroMatrix[i], 0.0);
        EXPECT_EQ(q.accMatrix[i], 0.0);
      }
      EXPECT_EQ(q.gyroBias[2], 0.0);
      EXPECT_EQ(q.altitude, 0.0);
    }
  }
}

TEST(KernelsUnpacking, GroupValuesLandInTheirColumns) {
  // Gyro misalignment alone of the gyro groups: the diagonal stays zero.
  std::uint8_t groups[kStateGroupCount] = {};
  groups[22] = 1;
  std::vector<double> x(12 * 4, 0.0);
  // Row 10 of the third column, index 34: the first state after the ten fixed ones.
  x[10 + 12 * 2] = 3.0;
  x[11 + 12 * 2] = -4.0;
  Unpacked u = unpack(x, 12, 4, groups, 1, 3);  // the fourth column is not a sigma point
  EXPECT_EQ(u.quantities->columnCount, 3);
  const StateQuantities& q = u.quantities->columns[2];
  EXPECT_EQ(q.gyroMatrix[0], 0.0);
  EXPECT_EQ(q.gyroMatrix[4], 0.0);
  EXPECT_EQ(q.gyroMatrix[8], 0.0);
  // The state counts in units of 1e-6, and the 3 x 3 matrix is stored by columns, so index 6 is 0
  // + 3 * 2.
  EXPECT_DOUBLE_EQ(q.gyroMatrix[6], 3e-6);   // row 0, column 2
  EXPECT_DOUBLE_EQ(q.gyroMatrix[7], -4e-6);  // row 1, column 2

  // Beacon offsets: each sigma point's 30 values split into the three axes.
  std::uint8_t beacons[kStateGroupCount] = {};
  beacons[7] = 1;
  std::vector<double> y(40 * 2, 0.0);
  for (int j = 0; j < 2; ++j) {
    for (int k = 0; k < 30; ++k) {
      // The value encodes its place: 104 is column 1, offset 4 (axis A); 110 is offset 10, the
      // first of B; 29 is the last of C in column 0.
      y[static_cast<size_t>(10 + k + 40 * j)] = 100.0 * j + k;
    }
  }
  u = unpack(y, 40, 2, beacons, 1, 2);
  EXPECT_EQ(u.quantities->columns[1].lblBeaconOffsetsA[4], 104.0);
  EXPECT_EQ(u.quantities->columns[1].lblBeaconOffsetsB[0], 110.0);
  EXPECT_EQ(u.quantities->columns[0].lblBeaconOffsetsC[9], 29.0);
}

}  // namespace
