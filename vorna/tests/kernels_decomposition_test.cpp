/*
 * Checks the singular value decomposition, the symmetric eigenvalue solver and the symmetric
 * square root against reference results and against the identities that define them. Two wrappers
 * copy a matrix into flat column arrays, call the routine and turn its output back into matrices,
 * so the tests can compare orthogonality, reconstruction and order directly. Tolerances grow with
 * the matrix size. Further tests cover diagonal, zero, empty and indefinite matrices, NaN input,
 * and the exact iteration limit at which convergence is first reported.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "vorna/core/svd.h"
#include "vorna/core/symmetric_eigen.h"
#include "vorna/tests/kernels_test_support.h"

using namespace kernels_test;

namespace {

struct SvdResult {
  int status = 0;
  Matrix u;
  Vector s;
  Matrix v;
};

SvdResult runSvd(const Matrix& a, int maxIterations = kSvdMaxIterations) {
  const int n = static_cast<int>(a.rows());
  const int p = static_cast<int>(a.cols());
  // The extra element keeps data() usable when a dimension is 0. For a 0 × 3 matrix, u and s would
  // otherwise be empty vectors.
  std::vector<double> u(static_cast<size_t>(n * n) + 1, 0.0);
  std::vector<double> v(static_cast<size_t>(p * p) + 1, 0.0);
  std::vector<double> s(static_cast<size_t>(std::min(n, p)) + 1, 0.0);
  MatrixSize uSize{};
  MatrixSize vSize{};
  // Starting at −1 proves that the routine sets the count, since even an empty matrix must report
  // 0.
  std::int32_t count = -1;
  const std::vector<double> input = toArray(a);
  SvdResult r;
  r.status =
      vorna_svd({n, p}, input.data(), u.data(), uSize, s.data(), count, v.data(), vSize, maxIterations);
  if (!input.empty()) {
    // The comparison is bytewise, so a NaN in the input compares equal to itself, which the
    // convergence test needs. An empty input is skipped because its data pointer may be null.
    EXPECT_EQ(std::memcmp(a.data(), input.data(), input.size() * sizeof(double)),
              0);  // input not modified
  }
  // U and V are full square matrices, n × n and p × p, not the thin factors, while only min(n, p)
  // values are returned.
  EXPECT_EQ(uSize.rows, n);
  EXPECT_EQ(uSize.columns, n);
  EXPECT_EQ(vSize.rows, p);
  EXPECT_EQ(vSize.columns, p);
  EXPECT_EQ(count, std::min(n, p));
  r.u = fromArray(u.data(), n, n);
  r.v = fromArray(v.data(), p, p);
  r.s = fromArray(s.data(), count, 1);
  return r;
}

// Shared by the SVD and the eigenvalue tests; the latter builds square matrices and reads only
// rows.
struct DecompositionCase {
  int rows;
  int cols;
  double condition;
  int deficiency;
};

TEST(KernelsDecomposition, SvdMatchesOracleAtFilterSizes) {
  const DecompositionCase cases[] = {{1, 1, 1.0, 0},     {3, 1, 1.0, 0},    {1, 3, 1.0, 0},
                                     {2, 2, 10.0, 0},    {26, 26, 1e8, 0},  {26, 79, 1e3, 0},
                                     {79, 26, 1e3, 0},   {20, 26, 1e12, 0}, {26, 20, 1.0, 0},
                                     {26, 79, 10.0, 21}, {26, 26, 1e4, 3},  {20, 79, 1e6, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << "x" << c.cols << " cond=" << c.condition
                                    << " deficiency=" << c.deficiency);
    const Matrix a = conditionedMatrix(c.rows, c.cols, c.condition, c.deficiency) * 3.0;
    const SvdResult r = runSvd(a);
    ASSERT_EQ(r.status, 0);
    const Vector expected = singularValues(a);
    const double sMax = expected(0);
    const double tolerance = 50.0 * (c.rows + c.cols) * kEps;
    for (int i = 0; i < r.s.size(); ++i) {
      // The error is measured against the largest singular value, not each value's own size. At a
      // condition of 1e12 the smallest value is too close to rounding level for a relative bound.
      EXPECT_NEAR(r.s(i), expected(i), tolerance * sMax) << i;
      EXPECT_GE(r.s(i), 0.0);
      if (i > 0) {
        EXPECT_GE(r.s(i - 1), r.s(i));
      }
    }
    EXPECT_LT((product(r.u.transpose(), r.u) - Matrix::Identity(c.rows, c.rows)).norm(), tolerance);
    EXPECT_LT((product(r.v.transpose(), r.v) - Matrix::Identity(c.cols, c.cols)).norm(), tolerance);
    // Sigma has to be rectangular like the input so that the full U and V fit on both sides; for
    // 26 × 79 it is a 26 × 26 diagonal block followed by zero columns.
    Matrix sigma = Matrix::Zero(c.rows, c.cols);
    for (int i = 0; i < r.s.size(); ++i) {
      sigma(i, i) = r.s(i);
    }
    EXPECT_LT(relativeError(product(product(r.u, sigma), r.v.transpose()), a), tolerance);
  }
}

TEST(KernelsDecomposition, SvdSpecialMatrices) {
  // A negative diagonal gives non-negative values in descending order.
  Matrix d = Matrix::Zero(3, 3);
  d.diagonal() << -1.0, 4.0, -2.0;
  SvdResult r = runSvd(d);
  EXPECT_EQ(r.status, 0);
  EXPECT_DOUBLE_EQ(r.s(0), 4.0);
  EXPECT_DOUBLE_EQ(r.s(1), 2.0);
  EXPECT_DOUBLE_EQ(r.s(2), 1.0);
  // Since the values are non-negative, the signs of −1 and −2 must have moved into U or V. Only
  // the product shows that they were not lost.
  EXPECT_LT(relativeError(product(r.u * r.s.asDiagonal(), r.v.transpose()), d), 1e-15);

  // The zero matrix: zero values, orthogonal U and V.
  r = runSvd(Matrix::Zero(4, 6));
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.s.isZero(0.0));
  EXPECT_LT((product(r.u.transpose(), r.u) - Matrix::Identity(4, 4)).norm(), 1e-15);
  EXPECT_LT((product(r.v.transpose(), r.v) - Matrix::Identity(6, 6)).norm(), 1e-15);

  // An empty matrix gives identities and no values.
  r = runSvd(Matrix::Zero(0, 3));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.v, Matrix::Identity(3, 3));
}

TEST(KernelsDecomposition, SvdReportsNonConvergenceAndCountsTheLastStep) {
  Matrix a = randomMatrix(5, 5);
  a(2, 3) = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(runSvd(a).status, -1);

  // Find the fewest QR steps the matrix needs: that limit converges, one fewer does not.
  const Matrix b = conditionedMatrix(6, 6, 1e3);
  int needed = -1;
  // The search stops at the first limit that succeeds. The assertion after it rules out both a
  // failed search, which leaves −1, and a matrix that needs no step, for which needed − 1 would be
  // no valid limit.
  for (int limit = 0; limit <= kSvdMaxIterations && needed < 0; ++limit) {
    if (runSvd(b, limit).status == 0) {
      needed = limit;
    }
  }
  ASSERT_GT(needed, 0);
  EXPECT_EQ(runSvd(b, needed).status, 0);
  EXPECT_EQ(runSvd(b, needed - 1).status, -1);
}

TEST(KernelsDecomposition, SvdOfAWideMatrixKeepsItsRotationsInsideU) {
  // Subnormal entries overflow in the reduction; the iteration that follows must still rotate
  // only the two columns U has (the bidiagonal of a 2 x 3 matrix has order 3).
  const double tiny = std::ldexp(1.0, -1060);
  // Stored by columns, so the third column is (1, 1) and the first two hold only subnormal
  // numbers; 2^−1074 is the smallest positive double.
  const double a[] = {std::ldexp(1.0, -1074), -tiny, -tiny, -tiny, 1.0, 1.0};
  // U needs four elements, and the four behind it are guards holding 5. Rotating a third column of
  // a two-row U would write to elements 4 and 5, which the loop below would notice.
  std::vector<double> u(4 + 4, 5.0);
  std::vector<double> v(9, 0.0);
  double s[2];
  MatrixSize uSize{};
  MatrixSize vSize{};
  std::int32_t count = 0;
  vorna_svd({2, 3}, a, u.data(), uSize, s, count, v.data(), vSize);
  for (size_t i = 4; i < u.size(); ++i) {
    EXPECT_EQ(u[i], 5.0) << i;
  }
}

struct EigenResult {
  int status = 0;
  Matrix vectors;
  Vector values;
};

// The solver works in place: the array goes in as the matrix and comes out as the eigenvectors,
// one per column. That is why a copy is passed and a stays available for the checks.
EigenResult runEigen(const Matrix& a, int maxSteps = -1) {
  const int n = static_cast<int>(a.rows());
  std::vector<double> work = toArray(a);
  std::vector<double> d(static_cast<size_t>(n) + 1, 0.0);
  std::vector<double> e(static_cast<size_t>(n) + 1, 0.0);
  EigenResult r;
  r.status = vorna_symmetricEigen(work.data(), n, d.data(), e.data(), maxSteps);
  r.vectors = fromArray(work.data(), n, n);
  r.values = fromArray(d.data(), n, 1);
  return r;
}

TEST(KernelsDecomposition, SymmetricEigenAndSquareRootMatchOracle) {
  const DecompositionCase cases[] = {{1, 1, 1.0, 0},     {2, 2, 10.0, 0},  {3, 3, 1e3, 0},   {10, 10, 1e6, 0},
                                     {26, 26, 1e10, 0},  {26, 26, 1e2, 6}, {53, 53, 1e4, 0}, {79, 79, 1e8, 0},
                                     {79, 79, 10.0, 20}, {20, 20, 1.0, 0}};
  for (const auto& c : cases) {
    const int n = c.rows;
    SCOPED_TRACE(testing::Message() << "n=" << n << " cond=" << c.condition
                                    << " deficiency=" << c.deficiency);
    const Matrix a = spdMatrix(n, c.condition, c.deficiency) * 4.0;
    const EigenResult r = runEigen(a);
    ASSERT_EQ(r.status, 0);
    const double tolerance = 50.0 * n * kEps;
    // The solver does not promise sorted values, so a copy is sorted for the comparison. r.values
    // itself must keep its order, because value i belongs to column i of the vectors in the check
    // of A·V = V·Λ below.
    Vector sorted = r.values;
    std::sort(sorted.data(), sorted.data() + n);
    const Vector expected = semidefiniteEigenvalues(a);
    const double scale = expected(n - 1);
    for (int i = 0; i < n; ++i) {
      // The solver returns no negative values, so a reference value that rounding has pushed
      // slightly below zero is raised to 0 before comparing.
      EXPECT_NEAR(sorted(i), std::max(expected(i), 0.0), tolerance * scale) << i;
      EXPECT_GE(sorted(i), 0.0);
    }
    EXPECT_LT((product(r.vectors.transpose(), r.vectors) - Matrix::Identity(n, n)).norm(), tolerance);
    EXPECT_LT((product(a, r.vectors) - r.vectors * r.values.asDiagonal()).norm(), tolerance * scale);

    std::vector<double> work = toArray(a);
    std::vector<double> d(static_cast<size_t>(n));
    std::vector<double> e(static_cast<size_t>(n));
    std::vector<double> s(static_cast<size_t>(n * n), 0.0);
    ASSERT_EQ(vorna_symmetricSqrtm(work.data(), n, d.data(), e.data(), s.data()), 0);
    const Matrix root = fromArray(s.data(), n, n);
    // Symmetry is required exactly, not within a tolerance, so both triangles must hold identical
    // numbers.
    EXPECT_EQ(root, root.transpose());
    EXPECT_LT(relativeError(product(root, root), a), tolerance);
    const Matrix oracleRoot = semidefiniteRoot(a);
    // The root of the smallest eigenvalues is ill-conditioned: sqrt(lambda_max * eps) per element.
    EXPECT_LT((root - oracleRoot).norm(), n * std::sqrt(scale * tolerance));
  }
}

TEST(KernelsDecomposition, SymmetricEigenSpecialMatrices) {
  // 1 x 1: its value (0 when negative) and the eigenvector [1].
  EigenResult r = runEigen(Matrix::Constant(1, 1, 9.0));
  EXPECT_EQ(r.values(0), 9.0);
  EXPECT_EQ(r.vectors(0, 0), 1.0);
  r = runEigen(Matrix::Constant(1, 1, -9.0));
  EXPECT_EQ(r.values(0), 0.0);
  double one[] = {16.0};
  double d[1];
  double e[1];
  double s[1];
  EXPECT_EQ(vorna_symmetricSqrtm(one, 1, d, e, s), 0);
  EXPECT_EQ(s[0], 4.0);

  // A diagonal matrix converges at once with unit eigenvectors, in the diagonal's order.
  Matrix diagonal = Matrix::Zero(4, 4);
  diagonal.diagonal() << 3.0, 1.0, 4.0, 2.0;
  // A limit of 0 still succeeds, because a diagonal matrix needs no QR step.
  r = runEigen(diagonal, 0);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.values, diagonal.diagonal());
  // An eigenvector is determined only up to its sign, so −1 on the diagonal is accepted as well.
  EXPECT_EQ(r.vectors.cwiseAbs(), Matrix::Identity(4, 4));

  // A negative eigenvalue is replaced by 0 in the square root.
  Matrix indefinite(2, 2);
  indefinite << 1.0, 2.0, 2.0, 1.0;  // eigenvalues 3 and -1
  std::vector<double> work = toArray(indefinite);
  double d2[2];
  double e2[2];
  double s2[4];
  ASSERT_EQ(vorna_symmetricSqrtm(work.data(), 2, d2, e2, s2), 0);
  const Matrix root = fromArray(s2, 2, 2);
  Matrix expected(2, 2);
  expected << 1.0, 1.0, 1.0, 1.0;
  // Only the eigenvalue 3 with the vector (1, 1)/√2 remains. Its share of the root is √3 times the
  // outer product of that vector, so each element is √3/2 ≈ 0.866.
  expected *= std::sqrt(3.0) / 2.0;
  EXPECT_LT(relativeError(root, expected), 1e-15);
}

TEST(KernelsDecomposition, EigenNonConvergenceIsReportedAndLeavesNoStaleRoot) {
  Matrix a = spdMatrix(5, 10.0);
  // Both mirrored elements are set so that the matrix stays symmetric in its pattern, whichever
  // triangle the solver reads.
  a(1, 2) = a(2, 1) = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> work = toArray(a);
  std::vector<double> d(5);
  std::vector<double> e(5);
  std::vector<double> s(25, 1.0);  // an earlier result
  EXPECT_EQ(vorna_symmetricSqrtm(work.data(), 5, d.data(), e.data(), s.data()), -1);
  // On failure each element of the output must become NaN. The ones filled in before stand for an
  // earlier root that a caller could otherwise mistake for the new one.
  for (double value : s) {
    EXPECT_TRUE(std::isnan(value));
  }

  // Find the fewest QR steps the matrix needs: that limit converges, one fewer does not.
  const Matrix b = spdMatrix(8, 1e3);
  int needed = -1;
  for (int limit = 0; limit <= 80 && needed < 0; ++limit) {
    if (runEigen(b, limit).status == 0) {
      needed = limit;
    }
  }
  ASSERT_GT(needed, 0);
  // The last permitted step counts as well: convergence reached exactly at the limit is a success,
  // and one step less must be reported as −1.
  EXPECT_EQ(runEigen(b, needed).status, 0);
  EXPECT_EQ(runEigen(b, needed - 1).status, -1);
}

}  // namespace
