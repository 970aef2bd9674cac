/*
 * Checks the small vector kernels, the Givens rotation and the integer floor division on inputs
 * that can be worked out by hand. The vector kernels take a count and one-based start positions
 * and change the caller's array in place, so later expectations build on what earlier calls left.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "vorna/core/kalman_kernels.h"
#include "vorna/core/vector_kernels.h"

namespace {

TEST(KernelsVector, GivensGenerateFollowsTheReferenceRotation) {
  struct Case {
    double sa;
    double sb;
    double r;
    double z;
    double c;
    double s;
  };
  // r takes the sign of the input with the larger magnitude: (-4, 3) gives -5, but (-3, 4) gives
  // 5. z packs the rotation into one number: s when the first input is larger, else 1 / c, or 1
  // when c is 0.
  const Case cases[] = {{0.0, 0.0, 0.0, 0.0, 1.0, 0.0},     {3.0, 4.0, 5.0, 1.0 / 0.6, 0.6, 0.8},
                        {4.0, 3.0, 5.0, 0.6, 0.8, 0.6},     {-3.0, 4.0, 5.0, 1.0 / -0.6, -0.6, 0.8},
                        {-4.0, 3.0, -5.0, -0.6, 0.8, -0.6}, {0.0, 2.0, 2.0, 1.0, 0.0, 1.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sa << ", " << c.sb);
    double sa = c.sa;
    double sb = c.sb;
    // No cosine or sine can be -9, so an output left unwritten is noticed.
    double cs = -9.0;
    double sn = -9.0;
    vorna_givensGenerate(sa, sb, cs, sn);
    EXPECT_DOUBLE_EQ(sa, c.r);
    EXPECT_DOUBLE_EQ(sb, c.z);
    EXPECT_DOUBLE_EQ(cs, c.c);
    EXPECT_DOUBLE_EQ(sn, c.s);
  }
}

TEST(KernelsVector, LevelOneKernelsUseOneBasedSlices) {
  double x[] = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
  vorna_givensApply(2, 1, x, 5, 0.6, 0.8);  // pairs (1, 5) and (2, 6)
  EXPECT_DOUBLE_EQ(x[0], 0.6 * 1.0 + 0.8 * 5.0);
  // The second element needs the old first one: 3.0 - 0.8 = 2.2, not a value built on the new 4.6.
  EXPECT_DOUBLE_EQ(x[4], 0.6 * 5.0 - 0.8 * 1.0);
  EXPECT_DOUBLE_EQ(x[5], 0.6 * 6.0 - 0.8 * 2.0);
  EXPECT_EQ(x[2], 3.0);

  double y[] = {1.0, 2.0, 3.0, 4.0, 5.0};
  vorna_swapVectors(2, 1, y, 4);
  EXPECT_EQ(y[0], 4.0);
  EXPECT_EQ(y[1], 5.0);
  EXPECT_EQ(y[3], 1.0);
  EXPECT_EQ(y[4], 2.0);

  const double a[] = {1.0, 2.0, 3.0};
  double b[] = {10.0, 20.0, 30.0, 40.0};
  vorna_addScaledVector(2, 2.0, a, 2, b, 3);
  EXPECT_EQ(b[2], 34.0);
  EXPECT_EQ(b[3], 46.0);
  // A zero factor and a zero count must both leave b untouched.
  vorna_addScaledVector(3, 0.0, a, 1, b, 1);
  vorna_addScaledVector(0, 5.0, a, 1, b, 1);
  EXPECT_EQ(b[0], 10.0);

  double c[] = {1.0, 2.0, 3.0, 4.0};
  vorna_addScaledVectorInPlace(2, -1.0, c, 1, 3);
  EXPECT_EQ(c[2], 2.0);
  EXPECT_EQ(c[3], 2.0);

  EXPECT_EQ(vorna_dot(2, a, 2, a, 1), 2.0 * 1.0 + 3.0 * 2.0);
  EXPECT_EQ(vorna_dot(0, a, 1, a, 1), 0.0);
  double d[] = {1.0, 2.0, 3.0};
  vorna_scal(2, 2, d, -2.0);
  EXPECT_EQ(d[0], 1.0);
  EXPECT_EQ(d[1], -4.0);
  EXPECT_EQ(d[2], -6.0);
  vorna_scal(0, 1, d, 0.0);
  EXPECT_EQ(d[0], 1.0);
}

TEST(KernelsVector, FloorDivideRoundsDownAndSaturates) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  // Rounding is towards minus infinity, where C++ division truncates: -7 / 2 is -4, not -3. A zero
  // divisor saturates by the sign of the dividend, with 0 / 0 going to the maximum, and kMin / -1
  // saturates because 2^31 does not fit.
  const std::int32_t cases[][3] = {{-7, 2, -4},      {7, -2, -4},    {-6, 3, -2},  {7, 2, 3},
                                   {-7, -2, 3},      {5, 0, kMax},   {0, 0, kMax}, {-5, 0, kMin},
                                   {kMin, -1, kMax}, {kMin, 1, kMin}};
  for (const auto& c : cases) {
    EXPECT_EQ(vorna_floorDivide(c[0], c[1]), c[2]) << c[0] << " / " << c[1];
  }
}

}  // namespace
