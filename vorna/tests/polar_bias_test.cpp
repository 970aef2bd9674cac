// The polar-bias standard deviation: the largest eigenvalue of the gyro-bias covariance block.
#include "vorna/polar_bias.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>

#include "vorna/vorna.h"
#include "vorna/vorna_state.h"

namespace {

TEST(PolarBias, LargestEigenSdOfDiagonalZeroAndNonFiniteBlocks) {
  // The largest value sits in the middle, so taking the first or last diagonal element would fail;
  // the result is its square root, sqrt(9e-12) = 3e-6.
  const double diagonal[9] = {4e-12, 0, 0, 0, 9e-12, 0, 0, 0, 1e-12};
  EXPECT_NEAR(vorna_largestEigenSd(diagonal), 3e-6, 1e-20);
  const double zero[9] = {};
  EXPECT_EQ(vorna_largestEigenSd(zero), 0.0);
  double broken[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // One non-finite diagonal element must turn the whole result into NaN. Infinity is tried too,
  // since it must not come back as an infinite deviation.
  broken[4] = std::nan("");
  EXPECT_TRUE(std::isnan(vorna_largestEigenSd(broken)));
  broken[4] = INFINITY;
  EXPECT_TRUE(std::isnan(vorna_largestEigenSd(broken)));
}

TEST(PolarBias, RotatedCovarianceMatchesAnIndependentSolver) {
  // Covariances R·diag·Rᵀ for a few rotations and spreads, including near-equal eigenvalues.
  const double spreads[][3] = {
      {1.0, 2.0, 3.0}, {5.0, 5.0, 1e-6}, {1e-14, 2e-14, 2.0000001e-14}, {7.0, 0.0, 0.0}};
  // Each row is an angle in radians followed by an axis, which is normalized before use and so
  // need not have unit length.
  const double axes[][4] = {{0.3, 1.0, 2.0, -0.5}, {1.2, 0.0, 0.0, 1.0}, {2.9, -1.0, 0.4, 0.3}};
  for (const auto& spread : spreads) {
    for (const auto& axis : axes) {
      const Eigen::Matrix3d rotation =
          Eigen::AngleAxisd(axis[0], Eigen::Vector3d(axis[1], axis[2], axis[3]).normalized())
              .toRotationMatrix();
      const Eigen::Matrix3d covariance =
          rotation * Eigen::Vector3d(spread[0], spread[1], spread[2]).asDiagonal() * rotation.transpose();
      double block[9];
      Eigen::Map<Eigen::Matrix3d> columns(block);  // column by column
      columns = covariance;
      // Eigen's solver gives the reference, and the root turns the largest variance into a
      // deviation.
      const double expected = std::sqrt(
          Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d>(covariance).eigenvalues().cwiseAbs().maxCoeff());
      // The tolerance scales with the expected value because the spreads run from 1e-14 up to 7.
      EXPECT_NEAR(vorna_largestEigenSd(block), expected, 1e-12 * expected) << spread[0] << " " << axis[0];
    }
  }
}

TEST(PolarBias, ExportFollowsComputationalOptionThree) {
  // This points into the library state that the export reads, so writing through it sets the
  // covariance directly.
  double* block = vorna_state().core.kalmanCycle.outputs.gyroBiasCovarianceBlock;
  const double saved[9] = {block[0], block[1], block[2], block[3], block[4],
                           block[5], block[6], block[7], block[8]};
  // Indexes 0, 4 and 8 form the diagonal, so all three eigenvalues are 16e-12 and the deviation is
  // 4e-6.
  for (int i = 0; i < 9; ++i) block[i] = i % 4 == 0 ? 16e-12 : 0.0;
  int32_t option = 0;
  ASSERT_EQ(VORNA_GetComputationalOption(3, &option), VORNA_STATUS_OK);
  // Starting at -1 shows that the 0.0 expected with option 3 off is really written by the call,
  // although the block is not zero.
  double out = -1.0;
  ASSERT_EQ(VORNA_SetComputationalOption(3, 0), VORNA_STATUS_OK);
  EXPECT_EQ(VORNA_GetPolarBiasStdDev(&out), VORNA_STATUS_OK);
  EXPECT_EQ(out, 0.0);
  ASSERT_EQ(VORNA_SetComputationalOption(3, 1), VORNA_STATUS_OK);
  EXPECT_EQ(VORNA_GetPolarBiasStdDev(&out), VORNA_STATUS_OK);
  EXPECT_NEAR(out, 4e-6, 1e-18);
  EXPECT_EQ(VORNA_GetPolarBiasStdDev(nullptr), VORNA_STATUS_BAD_PARAMETER);
  VORNA_SetComputationalOption(3, option);
  for (int i = 0; i < 9; ++i) block[i] = saved[i];
}

}  // namespace
