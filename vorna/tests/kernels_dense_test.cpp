/*
 * Runs the dense linear algebra kernels on known matrices and compares the results with
 * Eigen-based oracles. A typical test draws a random or conditioned matrix, flattens it column by
 * column with toArray, calls the kernel on the raw array, wraps the output with fromArray and
 * bounds the relative error by size, condition number and kEps. Return codes, untouched memory and
 * other exact rules are checked with plain equality. The random helpers share one engine, so the
 * matrices a test sees depend on which tests ran before it, and the tolerances have to hold for
 * other draws too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "vorna/core/dense_kernels.h"
#include "vorna/core/kalman_kernels.h"
#include "vorna/core/vector_kernels.h"
#include "vorna/tests/kernels_test_support.h"

using namespace kernels_test;

namespace {

// Sizes of C = A * B with A m x k, B k x n and C m x n. The order follows the kernel's arguments,
// not the usual reading: {26, 79, 26} is a 26 x 26 matrix times a 26 x 79 one.
struct ProductCase {
  int m;
  int n;
  int k;
};

TEST(KernelsDense, MatMultiplyMatchesOracleAtFilterSizes) {
  const ProductCase cases[] = {{1, 1, 1},    {26, 79, 26}, {26, 26, 79}, {20, 20, 79},
                               {79, 20, 20}, {26, 20, 26}, {26, 79, 79}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.m << "x" << c.k << " * " << c.k << "x" << c.n);
    Matrix a = randomMatrix(c.m, c.k);
    Matrix b = randomMatrix(c.k, c.n);
    b(0, 0) = 0.0;  // skipped entry
    // The 99.0 fill shows a kernel that adds to old contents of C or leaves an entry unwritten.
    std::vector<double> out(static_cast<size_t>(c.m * c.n), 99.0);
    vorna_matMultiply(c.m, c.n, c.k, a.data(), c.m, b.data(), c.k, out.data(), c.m);
    // The rounding error of an entry grows with the k terms in its sum, hence a bound proportional
    // to k: 790 * kEps for k = 79.
    EXPECT_LT(relativeError(fromArray(out.data(), c.m, c.n), product(a, b)), 10.0 * c.k * kEps);
  }
}

TEST(KernelsDense, MatMultiplyHonoursLeadingDimensionsAndEmptySizes) {
  // A is the top 2 x 3 block of a 4 x 3 array; C is written into a 5-row array.
  Matrix big = randomMatrix(4, 3);
  Matrix b = randomMatrix(3, 2);
  std::vector<double> c(10, 7.0);
  // The leading dimensions 4, 3 and 5 are the column strides. Entry (i, j) of C sits at i + 5 * j,
  // so its second column starts at c[5].
  vorna_matMultiply(2, 2, 3, big.data(), 4, b.data(), 3, c.data(), 5);
  const Matrix expected = product(big.topRows(2), b);
  for (int j = 0; j < 2; ++j) {
    EXPECT_NEAR(c[0 + j * 5], expected(0, j), 1e-14);
    EXPECT_NEAR(c[1 + j * 5], expected(1, j), 1e-14);
    // Row 2 lies below the 2 x 2 result and must keep its fill value.
    EXPECT_EQ(c[2 + j * 5], 7.0);
  }
  vorna_matMultiply(0, 2, 3, big.data(), 4, b.data(), 3, c.data(), 5);
  EXPECT_EQ(c[2], 7.0);
  // With k = 0 each entry is an empty sum, so C is still written, with zeros. c[0] and c[6] are
  // entries (0, 0) and (1, 1) at stride 5.
  vorna_matMultiply(2, 2, 0, big.data(), 4, b.data(), 3, c.data(), 5);
  EXPECT_EQ(c[0], 0.0);
  EXPECT_EQ(c[6], 0.0);
}

// With S = L * L^T, the gain solves K * L * L^T = P. The first solve finds Y in Y * L^T = P, the
// second K in K * L = Y. Unknowns are rows, so no transposed copy of P is needed.
TEST(KernelsDense, TriangularRowSolvesGiveTheKalmanGain) {
  // K = P * (L L^T)^-1 as the update forms it: forward with L^T, then back with L.
  const int sizes[] = {1, 3, 20, 26};
  const int rowCounts[] = {1, 26, 79};
  for (int m : sizes) {
    for (int r : rowCounts) {
      SCOPED_TRACE(testing::Message() << "m=" << m << " r=" << r);
      const double condition = 1e6;
      const Matrix s = spdMatrix(m, condition);
      const Matrix l = choleskyFactor(s);
      const Matrix lt = l.transpose();
      const Matrix p = randomMatrix(r, m);
      std::vector<double> work = toArray(p);
      MatrixSize size{};
      // The same array is right-hand side and result, so this also checks that solving in place
      // works. A failure has to end the test here, because the second solve reads the contents and
      // the size left by this one.
      ASSERT_EQ(vorna_forwardSolveRows(work.data(), {r, m}, lt.data(), work.data(), size), 0);
      EXPECT_EQ(size.rows, r);
      EXPECT_EQ(size.columns, m);
      ASSERT_EQ(vorna_backSolveRows(work.data(), size, l.data(), work.data(), size), 0);
      const Matrix expected = choleskySolution(s, p.transpose()).transpose();
      // The error of the solve grows with the condition number of S; for m = 26 the bound is 2.6e9
      // * kEps.
      EXPECT_LT(relativeError(fromArray(work.data(), r, m), expected), 100.0 * m * condition * kEps);
    }
  }
}

TEST(KernelsDense, TriangularSolveWithZeroDiagonalReturnsTheRightHandSide) {
  Matrix l = Matrix::Identity(3, 3);
  // Negative zero compares equal to zero but has its sign bit set, so it must be caught like an
  // ordinary zero pivot.
  l(1, 1) = -0.0;
  const Matrix b = randomMatrix(4, 3);
  std::vector<double> x(12, 0.0);
  MatrixSize size{};
  EXPECT_EQ(vorna_forwardSolveRows(b.data(), {4, 3}, l.data(), x.data(), size), -1);
  EXPECT_EQ(fromArray(x.data(), 4, 3), b);
  // Cleared again, or the second comparison could pass on what the forward solve left behind.
  std::fill(x.begin(), x.end(), 0.0);
  EXPECT_EQ(vorna_backSolveRows(b.data(), {4, 3}, l.data(), x.data(), size), -1);
  EXPECT_EQ(fromArray(x.data(), 4, 3), b);
}

TEST(KernelsDense, CholeskyFactorsMatchOracle) {
  const int sizes[] = {1, 2, 10, 20, 26};
  const double conditions[] = {1.0, 1e4, 1e10};
  for (int n : sizes) {
    for (double condition : conditions) {
      SCOPED_TRACE(testing::Message() << "n=" << n << " cond=" << condition);
      const Matrix a = spdMatrix(n, condition);
      // One oracle serves both kernels: the factor with a positive diagonal is unique, so the
      // upper factor is the transpose of the lower one.
      const Matrix expectedL = choleskyFactor(a);
      const double tolerance = 100.0 * n * condition * kEps;

      std::vector<double> lower = toArray(a);
      // The return value is the number of columns factored, so n means success.
      EXPECT_EQ(vorna_choleskyLower(lower.data(), n), n);
      // The whole square is compared, and the oracle holds zeros above the diagonal. The kernel
      // therefore has to clear the triangle it does not use.
      EXPECT_LT(relativeError(fromArray(lower.data(), n, n), expectedL), tolerance);

      std::vector<double> upper = toArray(a);
      EXPECT_EQ(vorna_choleskyUpper(upper.data(), n), n);
      EXPECT_LT(relativeError(fromArray(upper.data(), n, n), expectedL.transpose()), tolerance);
    }
  }
}

TEST(KernelsDense, CholeskyStopsAtTheFirstNonPositivePivot) {
  // [[4, 2], [2, 1]]: the second pivot is 0.
  double lower[] = {4.0, 2.0, 2.0, 1.0};
  // The first column gives sqrt(4) = 2 and 2 / 2 = 1. The second pivot is then 1 - 1 * 1 = 0, so
  // one column counts as factored and the 0 stays on the diagonal.
  EXPECT_EQ(vorna_choleskyLower(lower, 2), 1);
  EXPECT_EQ(lower[0], 2.0);
  EXPECT_EQ(lower[1], 1.0);
  EXPECT_EQ(lower[3], 0.0);
  EXPECT_EQ(lower[2], 2.0);  // the failing column keeps its upper entry

  double upper[] = {4.0, 2.0, 2.0, 1.0};
  // The mirror case: the 1 now lands in entry (0, 1), which is upper[2], and the unused entry (1,
  // 0), upper[1], keeps its 2.
  EXPECT_EQ(vorna_choleskyUpper(upper, 2), 1);
  EXPECT_EQ(upper[0], 2.0);
  EXPECT_EQ(upper[2], 1.0);
  EXPECT_EQ(upper[3], 0.0);
  EXPECT_EQ(upper[1], 2.0);

  // Indefinite 26 x 26: the reported count is where the diagonal holds the bad pivot.
  Matrix a = spdMatrix(26, 10.0);
  // The eigenvalues lie between 0.1 and 1, so no diagonal entry exceeds 1 beyond rounding. Taking
  // off 50 makes this one negative and the matrix indefinite.
  a(20, 20) -= 50.0;
  std::vector<double> work = toArray(a);
  const int factored = vorna_choleskyLower(work.data(), 26);
  // The count is used as an index next; a count of 26 would read past the end of the array.
  ASSERT_LT(factored, 26);
  EXPECT_FALSE(work[factored + factored * 26] > 0.0);

  // A NaN pivot is neither positive nor less than or equal to zero. Only a test of the form "not
  // greater than zero" stops on it; here no column is factored.
  double nanMatrix[] = {std::numeric_limits<double>::quiet_NaN()};
  EXPECT_EQ(vorna_choleskyLower(nanMatrix, 1), 0);
}

// An n x n system with rhs right-hand sides, which are columns for the LU solve and rows for the
// right divide.
struct SolveCase {
  int n;
  double condition;
  int rhs;
};

TEST(KernelsDense, LuSolveAndSquareRightDivideMatchOracle) {
  const SolveCase cases[] = {{1, 1.0, 1},   {2, 1e3, 2},   {5, 1.0, 79},   {20, 1e4, 79},
                             {20, 1e10, 1}, {26, 1e8, 26}, {26, 1e12, 20}, {20, 1.0, 79}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "n=" << c.n << " cond=" << c.condition << " rhs=" << c.rhs);
    const Matrix a = conditionedMatrix(c.n, c.n, c.condition);
    const Matrix b = randomMatrix(c.n, c.rhs);
    const Matrix expected = luSolution(a, b);
    const double tolerance = 50.0 * c.n * c.condition * kEps;

    // The array holds B on entry and the solution on return.
    std::vector<double> x = toArray(b);
    EXPECT_EQ(vorna_luSolve(a.data(), c.n, x.data(), c.rhs), 0);
    EXPECT_LT(relativeError(fromArray(x.data(), c.n, c.rhs), expected), tolerance);

    // X * A = B^T, so X = B^T * A^-1 = (A^T \ B)^T.
    const Matrix bt = b.transpose();
    std::vector<double> xr(static_cast<size_t>(c.rhs * c.n), 0.0);
    MatrixSize size{};
    EXPECT_EQ(vorna_rightDivide(bt.data(), {c.rhs, c.n}, a.data(), {c.n, c.n}, xr.data(), size), 0);
    EXPECT_EQ(size.rows, c.rhs);
    EXPECT_EQ(size.columns, c.n);
    const Matrix expectedRight = luSolution(a.transpose(), b).transpose();
    EXPECT_LT(relativeError(fromArray(xr.data(), c.rhs, c.n), expectedRight), tolerance);
  }
}

// Solves X * A = B once with a regular and once with a singular A, and compares each row of X with
// a separate LU solve of A^T. Equality is bitwise because blocking may change neither the order of
// the arithmetic nor the treatment of zeros.
TEST(KernelsDense, SquareRightDivideSolvesEveryRowAsTheLuSolveDoes) {
  // Rows are solved in blocks; rows with exact zeros (which the LU solve skips) and rows past the
  // last whole block must come out bit for bit as the LU solve of A^T gives them one at a time.
  for (const bool singular : {false, true}) {
    SCOPED_TRACE(singular ? "singular" : "regular");
    const int n = 20;
    // 79 is prime, so any block of 2 to 78 rows leaves a partial block at the end. Row 78, which
    // gets a zero below, falls into it.
    const int r = 79;
    Matrix a = conditionedMatrix(n, n, 1e3);
    if (singular) {
      a.row(4).setZero();  // a zero column of A^T: a zero pivot
    }
    Matrix b = randomMatrix(r, n);
    // In the singular run this row tells skipping from dividing: a skipped zero stays 0, whereas 0
    // divided by the zero pivot would be NaN.
    b.row(0).setZero();
    b(9, 0) = 0.0;
    b(17, 5) = -0.0;
    b(78, 19) = 0.0;
    b.row(40) = b.row(41);  // cancels to zero
    std::vector<double> x(static_cast<size_t>(r * n), 0.0);
    MatrixSize size{};
    // The right divide reports a singular divisor as 1 and still fills X, which is why the rows
    // are compared in both runs.
    EXPECT_EQ(vorna_rightDivide(b.data(), {r, n}, a.data(), {n, n}, x.data(), size), singular ? 1 : 0);
    const Matrix at = a.transpose();
    for (int row = 0; row < r; ++row) {
      std::vector<double> expected = toArray(b.row(row).transpose());
      // The status is left unchecked because the singular run makes it non-zero by design; only
      // the values matter here.
      vorna_luSolve(at.data(), n, expected.data(), 1);
      for (int j = 0; j < n; ++j) {
        const double actual = x[static_cast<size_t>(row + j * r)];
        const double wanted = expected[static_cast<size_t>(j)];
        // Two NaNs count as equal, since their sign and payload bits may differ. Everything else,
        // infinities and the sign of zero included, must agree in each bit.
        if (!(std::isnan(actual) && std::isnan(wanted))) {
          ASSERT_EQ(std::memcmp(&actual, &wanted, sizeof actual), 0)
              << "row " << row << ", column " << j << ": " << actual << " vs " << wanted;
        }
      }
    }
  }
}

TEST(KernelsDense, SingularSquareSystemsAreReported) {
  Matrix a = randomMatrix(4, 4);
  // Elimination only subtracts multiples of zero from this column, so its pivot is exactly 0
  // rather than merely small.
  a.col(2).setZero();
  std::vector<double> x = toArray(randomMatrix(4, 1));
  // The solve reports the zero pivot but still runs to the end, so the division by it must leave
  // an infinity or a NaN in x.
  EXPECT_GT(vorna_luSolve(a.data(), 4, x.data(), 1), 0);
  bool nonFinite = false;
  for (double v : x) {
    nonFinite = nonFinite || !std::isfinite(v);
  }
  EXPECT_TRUE(nonFinite);

  const Matrix b = randomMatrix(3, 4);
  std::vector<double> xr(12, 0.0);
  MatrixSize size{};
  // For the right divide the zero column becomes a zero row of A^T, which is just as singular.
  EXPECT_EQ(vorna_rightDivide(b.data(), {3, 4}, a.data(), {4, 4}, xr.data(), size), 1);
}

TEST(KernelsDense, RightDivideEdgeCases) {
  // A 1 x 1 divisor [2] and B = [4, 6]^T give [2, 3]^T.
  const double two[] = {2.0};
  const double b[] = {4.0, 6.0};
  double x[2] = {0.0, 0.0};
  MatrixSize size{};
  EXPECT_EQ(vorna_rightDivide(b, {2, 1}, two, {1, 1}, x, size), 0);
  EXPECT_EQ(x[0], 2.0);
  EXPECT_EQ(x[1], 3.0);

  // An empty divisor gives zeros of size r x p.
  double zeros[6] = {1, 1, 1, 1, 1, 1};
  // B is 2 x 0 and A is 3 x 0, so X is 2 x 3. The ones in the array show that the zeros are really
  // written.
  EXPECT_EQ(vorna_rightDivide(b, {2, 0}, two, {3, 0}, zeros, size), 0);
  EXPECT_EQ(size.rows, 2);
  EXPECT_EQ(size.columns, 3);
  for (double v : zeros) {
    EXPECT_EQ(v, 0.0);
  }

  // Disagreeing column counts and sizes past the work storage are refused.
  EXPECT_EQ(vorna_rightDivide(b, {2, 1}, two, {1, 2}, x, size), -1);
  // Both operands are 1 x 200, so their column counts agree and only the size can cause the
  // refusal.
  const Matrix big = randomMatrix(200, 1);
  EXPECT_EQ(vorna_rightDivide(big.data(), {1, 200}, big.data(), {1, 200}, x, size), -1);
}

// An m x n matrix in which deficiency singular values are zero. Its rank is min(m, n) -
// deficiency, so 79 x 26 with 21 leaves rank 5.
struct LeastSquaresCase {
  int m;
  int n;
  double condition;
  int deficiency;
};

TEST(KernelsDense, QrSolveMatchesOracleOnFullAndDeficientRank) {
  const LeastSquaresCase cases[] = {{20, 10, 1.0, 0}, {20, 20, 1e6, 0},  {26, 20, 1e4, 0},  {79, 26, 1e8, 0},
                                    {20, 26, 1e3, 0}, {20, 26, 10.0, 8}, {26, 20, 10.0, 5}, {79, 26, 1e3, 21},
                                    {1, 1, 1.0, 0},   {20, 1, 1.0, 0},   {1, 20, 1.0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.m << "x" << c.n << " cond=" << c.condition
                                    << " deficiency=" << c.deficiency);
    const Matrix a = conditionedMatrix(c.m, c.n, c.condition, c.deficiency);
    const int rank = (c.m < c.n ? c.m : c.n) - c.deficiency;
    // A consistent right-hand side, plus one with a residual.
    Matrix b(c.m, 2);
    // A times a random vector lies in the range of A, so this system can be solved with no
    // residual even when A is rank deficient.
    b.col(0) = product(a, randomMatrix(c.n, 1));
    b.col(1) = randomMatrix(c.m, 1);
    std::vector<double> x(static_cast<size_t>(c.n * 2), 5.0);
    EXPECT_EQ(vorna_qrSolve(a.data(), c.m, c.n, b.data(), 2, x.data()), rank);
    const Matrix solution = fromArray(x.data(), c.n, 2);

    // Basic solution: exactly n - rank rows are zero.
    int zeroRows = 0;
    for (int i = 0; i < c.n; ++i) {
      // A precision of 0.0 accepts exact zeros only, in both solution columns. For 20 x 26 with
      // deficiency 8 the rank is 12, so 14 unknowns must have been set to zero.
      zeroRows += solution.row(i).isZero(0.0) ? 1 : 0;
    }
    EXPECT_EQ(zeroRows, c.n - rank);

    const double tolerance = 100.0 * (c.m + c.n) * c.condition * kEps;
    // Below full column rank many x solve the system, so A * x is compared with b instead of x
    // with the oracle.
    EXPECT_LT(relativeError(product(a, solution.col(0)), b.col(0)), tolerance);
    // The least-squares residual is the oracle's.
    const Matrix oracle = pivotedQrSolution(a, b.col(1));
    const double expectedResidual = (product(a, oracle) - b.col(1)).norm();
    // The smallest residual norm is unique even where the solution is not, so this check holds for
    // each shape and rank.
    const double residual = (product(a, solution.col(1)) - b.col(1)).norm();
    EXPECT_NEAR(residual, expectedResidual, tolerance * b.col(1).norm());
    // Only full column rank makes the least-squares solution itself unique. With a non-zero
    // residual its error can grow with the square of the condition number, hence the extra factor.
    if (c.deficiency == 0 && c.m >= c.n) {
      EXPECT_LT(relativeError(solution.col(1), oracle), tolerance * c.condition);
    }
  }
}

TEST(KernelsDense, NonSquareRightDivideUsesLeastSquares) {
  // X (79 x 20) * A (20 x 26) = B (79 x 26): the measurement-sized case of the transform update.
  const Matrix a = conditionedMatrix(20, 26, 1e3);
  // B is built as a product with A, so an exact X exists although the 26 equations per row
  // outnumber its 20 unknowns.
  const Matrix b = product(randomMatrix(79, 20), a);
  std::vector<double> x(79 * 20, 0.0);
  MatrixSize size{};
  EXPECT_EQ(vorna_rightDivide(b.data(), {79, 26}, a.data(), {20, 26}, x.data(), size), 0);
  EXPECT_EQ(size.rows, 79);
  EXPECT_EQ(size.columns, 20);
  const Matrix expected = pivotedQrSolution(a.transpose(), b.transpose()).transpose();
  EXPECT_LT(relativeError(fromArray(x.data(), 79, 20), expected), 1e-10);
}

// The kernel turns (alpha, x) into a reflection H = I - tau * v * v^T with v(0) = 1 implied: alpha
// becomes the surviving entry and x the rest of v. For (3, 4) with the sign taken against alpha, v
// = (1, 0.5) and tau = 1.6, and H * (3, 4) = (-5, 0).
TEST(KernelsDense, HouseholderReflectorAnnihilatesTheTail) {
  struct Case {
    double alpha;
    std::vector<double> x;
  };
  const Case cases[] = {{3.0, {4.0}},        {-1.0, {2.0, -2.0, 0.5}},
                        {0.0, {1.0, 1.0}},   {1e-300, {2e-300, -3e-300}},  // rescaled by 2^970
                        {-5e-310, {1e-310}}, {2.0, {1e-200, 1e200}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alpha);
    double alpha = c.alpha;
    std::vector<double> x = c.x;
    const int k = static_cast<int>(x.size()) + 1;
    const double tau = vorna_householderReflector(k, alpha, x.data());
    // The reflection is checked on the input scaled by a power of two into the normal range.
    double largest = std::fabs(c.alpha);
    for (double value : c.x) {
      largest = std::max(largest, std::fabs(value));
    }
    // Brings the largest entry into [1, 2). Scaling the input leaves v and tau as they are and
    // scales only the resulting alpha, so H may be checked on the scaled vector.
    const int exponent = -std::ilogb(largest);
    Vector v(k);
    Vector original(k);
    v(0) = 1.0;
    original(0) = std::ldexp(c.alpha, exponent);
    for (int i = 1; i < k; ++i) {
      v(i) = x[static_cast<size_t>(i - 1)];
      original(i) = std::ldexp(c.x[static_cast<size_t>(i - 1)], exponent);
    }
    const Vector reflected = original - tau * v * v.dot(original);
    const double scale = original.stableNorm();
    EXPECT_NEAR(reflected(0) / scale, std::ldexp(alpha, exponent) / scale, 1e-14);
    // A reflection keeps the length, so the new alpha equals the norm of the input up to its sign.
    EXPECT_NEAR(std::fabs(std::ldexp(alpha, exponent)) / scale, 1.0, 1e-14);
    for (int i = 1; i < k; ++i) {
      EXPECT_NEAR(reflected(i) / scale, 0.0, 1e-14);
    }
  }
  double alpha = 2.0;
  double zeros[] = {0.0, 0.0};
  // With a zero tail there is nothing to annihilate: tau = 0 makes H the identity and alpha stays
  // as it was.
  EXPECT_EQ(vorna_householderReflector(3, alpha, zeros), 0.0);
  EXPECT_EQ(alpha, 2.0);
  EXPECT_EQ(vorna_householderReflector(0, alpha, zeros), 0.0);
}

TEST(KernelsDense, QrFactorMatchesOracleAndApplyHouseholderIsTheReflection) {
  const int shapes[][2] = {{20, 20}, {79, 20}, {26, 79}, {20, 1}, {1, 5}};
  for (const auto& shape : shapes) {
    const int m = shape[0];
    const int n = shape[1];
    SCOPED_TRACE(testing::Message() << m << "x" << n);
    const Matrix a = conditionedMatrix(m, n, 1e6);
    std::vector<double> out(static_cast<size_t>(m * n), 0.0);
    ASSERT_EQ(vorna_qrFactor(a.data(), m, n, out.data()), 0);
    MatrixSize size{m, n};
    // The factorisation leaves its reflectors below the diagonal; they must go before the array
    // can be compared with R.
    vorna_clearBelowDiagonal(out.data(), size);
    const Matrix expected = householderR(a);
    // R is unique only up to the signs of its rows, so this holds only while the kernel chooses
    // signs as Eigen's unpivoted QR does.
    EXPECT_LT(relativeError(fromArray(out.data(), m, n), expected), 1e-12);
  }

  // One reflector applied to a block, trailing zero columns included, equals H * C.
  Vector v(4);
  v << 1.0, 0.5, -0.25, 0.0;
  // Here v . v = 1.3125, so an orthogonal reflection would need tau = 2 / 1.3125, about 1.524. The
  // update formula has to hold for other values of tau as well.
  const double tau = 1.2;
  Matrix c = randomMatrix(4, 3);
  c.col(2).setZero();
  const Matrix expected = product(Matrix::Identity(4, 4) - tau * v * v.transpose(), c);
  // Scratch space with one entry per column of C.
  double work[3];
  vorna_applyHouseholder(4, 3, v.data(), tau, c.data(), 4, work);
  EXPECT_LT(relativeError(c, expected), 1e-15);
}

TEST(KernelsDense, NormsAndPivotSearch) {
  const double big[] = {3e200, 4e200};
  // Squaring 3e200 overflows and squaring 3e-310 below underflows to zero, so a plain root of the
  // sum of squares would give infinity and 0.
  EXPECT_DOUBLE_EQ(vorna_vectorNorm(2, big), 5e200);
  const double small[] = {3e-310, 4e-310, 0.0};
  EXPECT_NEAR(vorna_vectorNorm(2, small) / 5e-310, 1.0, 1e-6);
  EXPECT_NEAR(vorna_norm3(small) / 5e-310, 1.0, 1e-6);
  const double v3[] = {-2.0, 3.0, 6.0};
  EXPECT_DOUBLE_EQ(vorna_norm3(v3), 7.0);
  EXPECT_EQ(vorna_vectorNorm(1, v3), 2.0);
  EXPECT_EQ(vorna_vectorNorm(0, v3), 0.0);

  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::vector<double> x;
    int expected;
  };
  // Indices are one-based and 0 stands for an empty vector. The first of equal magnitudes wins, as
  // in (1, -4, 4), which gives 2. No comparison with NaN is true, so a leading NaN keeps index 1
  // and a later one is passed over.
  const Case cases[] = {{{3.0, -3.0, 2.0}, 1}, {{nan, 1.0}, 1}, {{1.0, nan}, 1},
                        {{1.0, -4.0, 4.0}, 2}, {{7.0}, 1},      {{}, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(vorna_indexOfMaxAbs(static_cast<int>(c.x.size()), c.x.data()), c.expected);
  }
}

TEST(KernelsDense, CopiesRepeatsAndTriangleClearing) {
  // 3 x 4 and 4 x 3: only the strict lower triangle goes.
  for (const auto& shape : {MatrixSize{3, 4}, MatrixSize{4, 3}}) {
    std::vector<double> a(12, 1.0);
    vorna_clearBelowDiagonal(a.data(), shape);
    for (int j = 0; j < shape.columns; ++j) {
      for (int i = 0; i < shape.rows; ++i) {
        EXPECT_EQ(a[static_cast<size_t>(i + j * shape.rows)], i > j ? 0.0 : 1.0);
      }
    }
  }

  const double column[] = {1.0, 2.0};
  double out[8] = {0, 0, 0, 0, 0, 0, 9, 9};
  MatrixSize size{};
  // The count 2.5 rounds to 3, so three copies of the two values fill out[0] to out[5] and the 9
  // after them stays.
  vorna_repeatColumn(column, 2, 2.5, out, size);  // halves away from zero
  EXPECT_EQ(size.rows, 2);
  EXPECT_EQ(size.columns, 3);
  EXPECT_EQ(out[4], 1.0);
  EXPECT_EQ(out[5], 2.0);
  EXPECT_EQ(out[6], 9.0);
  // A negative count writes nothing, yet the reported size keeps the -1.
  vorna_repeatColumn(column, 2, -1.0, out + 6, size);
  EXPECT_EQ(size.columns, -1);
  EXPECT_EQ(out[6], 9.0);

  const double row[] = {1.0, 2.0, 3.0};
  double strided[9] = {};
  // Element j goes to offset 3 * j, that is, into one row of a three-row array. Starting at
  // strided + 1 selects the middle row: offsets 1, 4 and 7.
  vorna_copyRowStride3(row, {1, 3}, strided + 1);
  EXPECT_EQ(strided[1], 1.0);
  EXPECT_EQ(strided[4], 2.0);
  EXPECT_EQ(strided[7], 3.0);
  double flat[3] = {};
  vorna_copyRow(row, {1, 3}, flat);
  EXPECT_EQ(flat[2], 3.0);
  const double block[] = {1.0, 2.0, 3.0, 4.0};  // 2 x 2
  double three[6] = {0, 0, 7, 0, 0, 7};
  // Fills the top two rows of a three-row array: the second column starts at three[3], and the 7s
  // in the third row must survive.
  vorna_copyBlockStride3(block, {2, 2}, three);
  EXPECT_EQ(three[0], 1.0);
  EXPECT_EQ(three[1], 2.0);
  EXPECT_EQ(three[2], 7.0);
  EXPECT_EQ(three[3], 3.0);
  EXPECT_EQ(three[4], 4.0);
}

}  // namespace
