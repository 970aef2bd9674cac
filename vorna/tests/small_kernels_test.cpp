/*
 * Exercises six small numeric kernels on hand-worked inputs, with no state shared between tests.
 * The kernels write into caller-owned arrays and, for matrices, report the result size through a
 * separate reference argument. Comparisons are exact where the result involves no rounding, and
 * use a tolerance elsewhere.
 */
#include "vorna/core/small_kernels.h"

#include <gtest/gtest.h>

#include <cmath>

#include "vorna/attitude.h"

namespace {

TEST(SmallKernels, Norm2ScalesWithoutUnderflowOrOverflow) {
  const double a[] = {3, 4};
  EXPECT_DOUBLE_EQ(vorna_norm2(2, a, 1), 5.0);
  // Squaring 1e-320 gives zero and squaring 1e300 gives infinity, so a plain root of summed
  // squares would fail both cases.
  const double tiny[] = {1e-320, 1e-320};
  EXPECT_NEAR(vorna_norm2(2, tiny, 1), 1.4142135623730951e-320, 1e-322);
  const double huge[] = {1e300, 1e300};
  EXPECT_NEAR(vorna_norm2(2, huge, 1), 1.4142135623730951e300, 1e286);
  EXPECT_EQ(vorna_norm2(0, a, 1), 0.0);
  // The third argument is a one-based start, not a stride: start 2 reads -2 first, and four
  // elements give sqrt(4 + 0 + 0 + 49).
  const double slice[] = {100, -2, 0, 0, 7};
  EXPECT_EQ(vorna_norm2(1, slice, 2), 2.0);
  EXPECT_NEAR(vorna_norm2(4, slice, 2), std::sqrt(53.0), 1e-14);
  const double withNan[] = {1, NAN, 2};
  EXPECT_TRUE(std::isnan(vorna_norm2(3, withNan, 1)));
}

TEST(SmallKernels, SwapStrided) {
  double x[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  vorna_swapStrided(x, 5, 1, 1, 6, 1);
  const double expected[10] = {5, 6, 7, 8, 9, 0, 1, 2, 3, 4};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(x[i], expected[i]);
  double m[6] = {1, 2, 3, 4, 5, 6};  // 2 x 3, exchange the two rows
  // After the count of 3 come a one-based start and a step for each run: 1, 3, 5 against 2, 4, 6.
  vorna_swapStrided(m, 3, 1, 2, 2, 2);
  const double swapped[6] = {2, 1, 4, 3, 6, 5};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(m[i], swapped[i]);
}

TEST(SmallKernels, IdentityMatrix) {
  double out[9];
  for (double& v : out) v = 7.0;
  MatrixSize size{};
  vorna_identityMatrix(0.0, out, size);
  EXPECT_EQ(size.rows, 0);
  EXPECT_EQ(size.columns, 0);
  EXPECT_EQ(out[0], 7.0);
  vorna_identityMatrix(3.0, out, size);
  EXPECT_EQ(size.rows, 3);
  EXPECT_EQ(size.columns, 3);
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 3; ++r) EXPECT_EQ(out[r + 3 * c], r == c ? 1.0 : 0.0);
  }
}

TEST(SmallKernels, MatrixDiagonal) {
  const double a[6] = {1, 2, 3, 4, 5, 6};  // 2 x 3, column-major
  double out[3] = {};
  MatrixSize size{};
  vorna_matrixDiagonal(a, MatrixSize{2, 3}, out, size);
  EXPECT_EQ(size.rows, 2);
  EXPECT_EQ(size.columns, 1);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[1], 4);
  // An empty input gives 0 x 0, not 0 x 1.
  vorna_matrixDiagonal(a, MatrixSize{0, 3}, out, size);
  EXPECT_EQ(size.rows, 0);
  EXPECT_EQ(size.columns, 0);
}

TEST(SmallKernels, VerticalRotationProduct) {
  const double a[4] = {0.5, -0.1, 0.7, 0.2};
  const double b[4] = {std::cos(0.3), 0, 0, std::sin(0.3)};
  const double identity[4] = {1, 0, 0, 0};
  double out[4], full[4];
  vorna_quatMultiplyVerticalRotation(a, identity, out);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], a[i]);
  vorna_quatMultiplyVerticalRotation(identity, b, out);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], b[i]);
  vorna_quatMultiplyVerticalRotation(a, b, out);
  // The operands are reversed here: the kernel's (a, b) equals the general product (b, a).
  vorna_quatMultiply(b, a, full);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(out[i], full[i], 1e-15);
  // Only b0 and b3 are read, and a non-finite a poisons every output it enters.
  const double noisy[4] = {b[0], 99, -99, b[3]};
  vorna_quatMultiplyVerticalRotation(a, noisy, full);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], full[i]);
  // Infinity times zero is NaN, so a kernel that dropped the b1 and b2 terms would leave zeros in
  // out[1] and out[2].
  const double infinite[4] = {INFINITY, 0, 0, 0};
  vorna_quatMultiplyVerticalRotation(infinite, b, out);
  EXPECT_TRUE(std::isnan(out[1]) && std::isnan(out[2]));
}

TEST(SmallKernels, CountsRoundHalfAwayAndSaturate) {
  EXPECT_EQ(vorna_roundToCount16(99.5), 100);
  // Out-of-range values and NaN need handling before the conversion, which C++ leaves undefined
  // for them.
  EXPECT_EQ(vorna_roundToCount16(1e9), 65535);
  EXPECT_EQ(vorna_roundToCount16(-3.0), 0);
  EXPECT_EQ(vorna_roundToCount16(NAN), 0);
}

}  // namespace
