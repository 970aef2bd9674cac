/*
 * Checks the conversion between a flat column of filter states and the physical quantities it
 * stands for, in both directions. A random column is unpacked and packed again for each group
 * combination that fits, and fixed columns then pin down units, rest values and half angles. The
 * fixture tests unpack a whole sigma-point matrix and look at the extra columns for process noise
 * and considered states. The group flags decide where each optional state sits, so packing and
 * unpacking must be given the same flags and position form.
 */
#include "vorna/core/state_packing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>

#include "vorna/geodesy.h"

namespace {

const int kForms[] = {kPositionFormPlain, kPositionFormTiltAzimuth, kPositionFormThirdRow};

// A state column of plausible error values for the given groups.
int fillColumn(std::mt19937& rng, const std::uint8_t* flags, double* column) {
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  column[0] = 300.0 * unit(rng);  // m
  column[1] = 300.0 * unit(rng);  // m
  column[2] = 20.0 * unit(rng);   // deg
  column[3] = 50.0 * unit(rng);
  for (int i = 4; i < 7; ++i) column[i] = 3.0 * unit(rng);
  for (int i = 7; i < 10; ++i) column[i] = 10.0 * unit(rng);  // deg
  std::uint16_t starts[kStateGroupCount];
  // The call returns the total state count as well as the starts, so the optional states occupy
  // indices 10 to n - 1.
  const int n = vorna_stateGroupStarts(flags, starts);
  for (int i = 10; i < n; ++i) column[i] = 5.0 * unit(rng);
  for (int g : {speedSensorMisalignment, displacementSensorMisalignment}) {
    if (flags[g] != 0) {
      // Starts are one-based, so start - 1 and start index the group's two states. They replace
      // the wider values drawn above, because these groups unpack to quaternions.
      column[starts[g] - 1] = 0.1 * unit(rng);
      column[starts[g]] = 0.1 * unit(rng);
    }
  }
  return n;
}

TEST(StatePacking, EveryAllowedGroupCombinationPacksToItself) {
  // All 752242 combinations of at most 16 optional states, each in one of the three position forms.
  std::mt19937 rng(11);
  const StateUnitDivisors divisors = vorna_standardStateUnitDivisors();
  std::uint8_t flags[kStateGroupCount];
  double column[kMaxStateCount], packed[kMaxStateCount];
  StateQuantities q;
  std::uint32_t combinations = 0;
  double worst = 0.0;
  for (std::uint32_t mask = 0; mask < (1U << kStateGroupCount); ++mask) {
    int optional = 0;
    for (int g = 0; g < kStateGroupCount; ++g) {
      flags[g] = (mask >> g) & 1U;
      optional += flags[g] * kStateGroupSizes[g];
    }
    // This must come before the column is filled: a larger combination would write past the end of
    // the array.
    if (optional > kMaxStateCount - kBaseStateCount) continue;
    const int form = kForms[combinations % 3];
    ++combinations;
    const int n = fillColumn(rng, flags, column);
    vorna_unpackStateColumn(flags, form, column, divisors, q);
    // An entry the packer fails to write stays NaN and shows up in the comparison below.
    std::fill(std::begin(packed), std::end(packed), NAN);
    const int length = vorna_packStateColumn(q, flags, form, packed);
    if (length != n) {
      ADD_FAILURE() << "length " << length << " for mask " << mask;
      break;
    }
    for (int i = 0; i < n; ++i) {
      // The error is relative for values above 1 in magnitude and absolute below, so entries near
      // zero do not inflate it.
      const double error = std::fabs(packed[i] - column[i]) / std::max(1.0, std::fabs(column[i]));
      // std::max(worst, NaN) returns worst and would hide the NaN, so it is turned into infinity
      // first.
      worst = std::max(worst, std::isnan(error) ? INFINITY : error);
    }
    if (!(worst < 1e-9)) {
      ADD_FAILURE() << "mask " << mask << " form " << form << " error " << worst;
      break;
    }
  }
  EXPECT_EQ(combinations, 752242U);
}

TEST(StatePacking, UnitsOfTheParameterGroups) {
  std::uint8_t flags[kStateGroupCount] = {};
  flags[gyroBias] = flags[gyroScaleFactor] = flags[accBias] = flags[gyroMisalignment] = 1;
  // Indices are one below the state numbers: state 11 is column[10]. Gyro bias is held in 0.01
  // deg/h, so 1 rad/s is 57.29578 * 3600 * 100, about 20626481. Accelerometer bias is held in 1e-5
  // m/s², and scale factors and misalignments in parts per million.
  double column[kMaxStateCount] = {};
  // gyro bias 11..13, gyro scale 14..16, acc bias 17..19, gyro misalignment 20..21 (1-based)
  column[10] = 20626480.624709636;  // 1 rad/s
  column[13] = 2.0;                 // 2 ppm
  column[16] = 1e5;                 // 1 m/s²
  column[19] = 3.0;
  column[20] = -4.0;
  StateQuantities q;
  vorna_unpackStateColumn(flags, 1, column, vorna_standardStateUnitDivisors(), q);
  EXPECT_DOUBLE_EQ(q.gyroBias[0], 1.0);
  // The matrix holds only the deviation from identity, so its diagonal shows 2e-6 and not 1 +
  // 2e-6. It is stored by columns, which puts (1,3) at index 6.
  EXPECT_DOUBLE_EQ(q.gyroMatrix[0], 2e-6);
  EXPECT_DOUBLE_EQ(q.accBias[0], 1.0);
  EXPECT_DOUBLE_EQ(q.gyroMatrix[6], 3e-6);   // (1,3)
  EXPECT_DOUBLE_EQ(q.gyroMatrix[7], -4e-6);  // (2,3)
  EXPECT_EQ(q.gyroMatrix[4], 0.0);
}

TEST(StatePacking, BaseFormsAtRest) {
  std::uint8_t none[kStateGroupCount] = {};
  double column[kMaxStateCount] = {};
  StateQuantities q;
  // A zero column must give unit quaternions in all three forms, and so must the misalignment
  // groups that are switched off.
  for (int form : kForms) {
    vorna_unpackStateColumn(none, form, column, vorna_standardStateUnitDivisors(), q);
    EXPECT_EQ(q.positionQuat[0], 1.0);
    EXPECT_EQ(q.attitudeQuat[0], 1.0);
    EXPECT_EQ(q.attitudeQuat[3], 0.0);
    EXPECT_EQ(q.speedSensorMisalignmentQuat[0], 1.0);
    EXPECT_EQ(q.displacementSensorMisalignmentQuat[0], 1.0);
    EXPECT_EQ(q.gyroBias[0], 0.0);
  }
  // Tilt-and-azimuth form without tilt: the pure azimuth quaternion.
  column[2] = 30.0;  // deg
  vorna_unpackStateColumn(none, kPositionFormTiltAzimuth, column, vorna_standardStateUnitDivisors(), q);
  // A quaternion holds half the rotation angle, so 30 degrees of azimuth appear as the cosine and
  // sine of 15 degrees.
  const double half = 15.0 / 57.29577951308232;
  EXPECT_NEAR(q.positionQuat[0], std::cos(half), 1e-15);
  EXPECT_NEAR(q.positionQuat[3], std::sin(half), 1e-15);
  EXPECT_EQ(q.positionQuat[1], 0.0);
  EXPECT_EQ(q.positionQuat[2], 0.0);
}

// Holds the arrays that the unpack inputs refer to. They are not copied, so a test may still
// change a flag after calling inputs(), and the fixture must outlive the inputs.
struct UnpackFixture : ::testing::Test {
  std::uint8_t estimated[kStateGroupCount] = {};
  std::uint8_t considered[kStateGroupCount] = {};
  std::uint8_t noise[kConsiderGroupCount] = {};
  double sigma[kMaxStateCount * kMaxSigmaPointCount] = {};
  double gyroPerturbations[6][3] = {};
  double accPerturbations[6][3] = {};
  double substitutes[4][2] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
  std::unique_ptr<SigmaPointQuantities> out = std::make_unique<SigmaPointQuantities>();

  SigmaUnpackInputs inputs(int n, int columns) {
    for (int j = 0; j < columns; ++j) {
      // Columns are packed n values apart, not at the full capacity. The factor j % 5 - 2 is -2
      // for column 0, so the central point is nonzero and differs from its neighbours.
      for (int i = 0; i < n; ++i) sigma[j * n + i] = 0.01 * (i + 1) * (j % 5 - 2);
    }
    for (int k = 0; k < 6; ++k) {
      for (int i = 0; i < 3; ++i) {
        gyroPerturbations[k][i] = 1e-6 * (k + 1);
        accPerturbations[k][i] = -1e-4 * (k + 1);
      }
    }
    return SigmaUnpackInputs{
        sigma, MatrixSize{n, columns},        n,     considered,        estimated,        1,
        noise, static_cast<std::uint16_t>(n), false, gyroPerturbations, accPerturbations, substitutes};
  }
};

TEST_F(UnpackFixture, SingleColumnReadsOnlyTheCentralPoint) {
  SigmaUnpackInputs in = inputs(10, 21);
  in.singleColumn = true;
  noise[0] = 1;
  vorna_unpackSigmaPoints(in, *out);
  // The single-column mode wins over both the 21 columns supplied and the noise group switched on
  // above.
  EXPECT_EQ(out->columnCount, 1);
}

TEST_F(UnpackFixture, ProcessNoiseColumnsCopyTheCentralPointWithTheirPerturbations) {
  estimated[gyroBias] = estimated[accBias] = 1;
  noise[0] = noise[1] = 1;
  const int n = 16, c = 33;
  vorna_loadSigmaPointQuantities(inputs(n, c), *out);
  // Each of the two noise groups appends six columns after the sigma points: 33 + 12 = 45.
  ASSERT_EQ(out->columnCount, c + 2 * 6);
  const StateQuantities& central = out->columns[0];
  for (int k = 0; k < 12; ++k) {
    StateQuantities expected = central;
    for (int i = 0; i < 3; ++i) {
      if (k < 6)
        expected.gyroBias[i] += gyroPerturbations[k][i];
      else
        expected.accBias[i] += accPerturbations[k - 6][i];
    }
    // Comparing all bytes shows that a noise column differs from the central point in its own bias
    // and nowhere else.
    EXPECT_EQ(std::memcmp(&expected, &out->columns[c + k], sizeof(expected)), 0) << "noise column " << k;
  }
  // Confirms that the perturbations are large enough to change the sums; otherwise plain copies
  // would pass the loop above.
  EXPECT_NE(out->columns[c].gyroBias[0], central.gyroBias[0]);
  EXPECT_NE(out->columns[c + 6].accBias[0], central.accBias[0]);
}

TEST_F(UnpackFixture, ConsideredGyroMisalignmentTakesTheLastFourColumns) {
  considered[gyroMisalignment] = 1;  // two states carried in columns without rows: N = 2 (10 + 2) + 1
  const int n = 10, c = 25;
  vorna_unpackSigmaPoints(inputs(n, c), *out);
  // Columns 21 to 24 take one substitute pair each: column 23, for example, gets 5 at (1,3) and 6
  // at (2,3). Column 20, just before them, keeps zero.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(out->columns[21 + i].gyroMatrix[6], substitutes[i][0]);
    EXPECT_EQ(out->columns[21 + i].gyroMatrix[7], substitutes[i][1]);
  }
  EXPECT_EQ(out->columns[20].gyroMatrix[6], 0.0);
}

}  // namespace

namespace {

TEST(StatePacking, ErrorVectorQuaternionCarriesTiltAndAzimuth) {
  // The first two components are tilts given as direction components, not angles, so their squares
  // may sum to at most 1; the last case reaches 0.61. The third is the azimuth in radians, taken
  // close to pi to test the range of atan2.
  const double cases[][3] = {{0.0, 0.0, 0.0}, {1e-5, -2e-5, 0.3}, {0.2, 0.1, -2.0}, {-0.5, 0.6, 3.0}};
  for (const auto& c : cases) {
    double q[4], up[3];
    vorna_errorVectorToQuat(c[0], c[1], c[2], q);
    EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1.0, 1e-15);
    vorna_quatUpInBody(q, up);
    EXPECT_NEAR(up[0], -c[0], 1e-15);
    EXPECT_NEAR(up[1], -c[1], 1e-15);
    EXPECT_NEAR(
        std::atan2(2 * (q[1] * q[2] + q[0] * q[3]), q[0] * q[0] + q[1] * q[1] - q[2] * q[2] - q[3] * q[3]),
        c[2], 1e-14);
  }
}

}  // namespace
