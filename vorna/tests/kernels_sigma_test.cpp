/*
 * Tests the kernels that turn a matrix of sigma points, one point per column, into means,
 * covariances and variances, along with hypothesis selection, a product written over a copy and
 * the horizontal distance. References are written out with Eigen expressions or closed formulas.
 * Covariance kernels overwrite their sigma points with deviations, so the tests hand them copies
 * and keep the original for later checks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "vorna/attitude.h"
#include "vorna/core/kalman_kernels.h"
#include "vorna/core/sigma_statistics.h"
#include "vorna/geodesy.h"
#include "vorna/tests/kernels_test_support.h"

using namespace kernels_test;

namespace {

FilterWeights weightsFor(int sigmaPointCount) {
  FilterWeights w{};
  w.gamma = 0.5;
  w.w0m = 0.5;
  // The other points share 0.5 equally, so with w0m the mean weights add up to 1. A single point
  // has no others, and the guard avoids a division by zero.
  w.wm = sigmaPointCount > 1 ? 0.5 / (sigmaPointCount - 1) : 0.0;
  w.w0c = 0.3;  // non-zero so that the central term is seen
  // Equals 1 / (2 * gamma^2) for gamma = 0.5, which the symmetric set test relies on.
  w.wc = 2.0;
  return w;
}

TEST(KernelsSigma, MeanAndCovarianceMatchTheWeightedSums) {
  const int shapes[][2] = {{26, 53}, {26, 79}, {20, 79}, {12, 25}, {3, 1}};
  for (const auto& shape : shapes) {
    const int n = shape[0];
    const int count = shape[1];
    SCOPED_TRACE(testing::Message() << n << "x" << count);
    const FilterWeights w = weightsFor(count);
    const Matrix x = randomMatrix(n, count) * 10.0;

    Vector expectedMean = w.w0m * x.col(0);
    // The {3, 1} shape has only the central point, so the sums over the others are left out.
    if (count > 1) {
      expectedMean += w.wm * x.rightCols(count - 1).rowwise().sum();
    }
    std::vector<double> mean(static_cast<size_t>(n), 0.0);
    std::int32_t length = 0;
    vorna_sigmaPointMean(x.data(), {n, count}, static_cast<std::uint16_t>(n),
                         static_cast<std::uint16_t>(count), w, mean.data(), length);
    EXPECT_EQ(length, n);
    EXPECT_LT(relativeError(fromArray(mean.data(), n, 1), expectedMean), 1e-14);

    const Matrix d = x.colwise() - expectedMean;
    Matrix expectedP = w.w0c * d.col(0) * d.col(0).transpose();
    if (count > 1) {
      expectedP += w.wc * product(d.rightCols(count - 1), d.rightCols(count - 1).transpose());
    }
    // The covariance kernel replaces its input by the deviations, while x is still needed for the
    // variance and the row means.
    std::vector<double> work = toArray(x);
    std::vector<double> p(static_cast<size_t>(n * n), 0.0);
    MatrixSize pSize{};
    // Takes the oracle's mean rather than the kernel's, so an error in the mean kernel cannot show
    // up here.
    vorna_sigmaPointCovariance(work.data(), {n, count}, expectedMean.data(), w, p.data(), pSize);
    EXPECT_EQ(pSize.rows, n);
    EXPECT_EQ(pSize.columns, n);
    const Matrix actualP = fromArray(p.data(), n, n);
    EXPECT_LT(relativeError(actualP, expectedP), 1e-13);
    EXPECT_EQ(actualP, actualP.transpose());                               // exactly symmetric
    EXPECT_LT(relativeError(fromArray(work.data(), n, count), d), 1e-15);  // deviations left in X

    std::vector<double> variance(static_cast<size_t>(n), 0.0);
    vorna_sigmaRowVariance(x.data(), {n, count}, expectedMean.data(), w, variance.data(), length);
    EXPECT_EQ(length, n);
    // The row variances must equal the covariance diagonal, found without forming the full matrix.
    EXPECT_LT(relativeError(fromArray(variance.data(), n, 1), expectedP.diagonal()), 1e-13);

    // A plain average: no weights are passed, and the mean array from above is reused for the
    // result.
    vorna_rowMeans(x.data(), {n, count}, mean.data(), length);
    EXPECT_LT(relativeError(fromArray(mean.data(), n, 1), x.rowwise().mean()), 1e-14);
  }
}

TEST(KernelsSigma, SymmetricSetReproducesItsFactor) {
  // x, x + gamma*L[.][j], x - gamma*L[.][j] with W0c = 0, Wc = 1/(2 gamma^2) gives back L*L^T.
  const int n = 26;
  const int count = 2 * n + 1;
  FilterWeights w = weightsFor(count);
  // Without a central term, each column of L contributes twice: 2 * gamma^2 * wc = 2 * 0.25 * 2 =
  // 1, which leaves exactly L * L^T.
  w.w0c = 0.0;
  const Matrix l = choleskyFactor(spdMatrix(n, 1e6));
  const Vector centre = randomMatrix(n, 1);
  Matrix x(n, count);
  x.col(0) = centre;
  for (int j = 0; j < n; ++j) {
    x.col(1 + j) = centre + w.gamma * l.col(j);
    x.col(1 + n + j) = centre - w.gamma * l.col(j);
  }
  std::vector<double> mean(n);
  std::int32_t length = 0;
  vorna_sigmaPointMean(x.data(), {n, count}, n, count, w, mean.data(), length);
  // The +gamma and -gamma points cancel in pairs, and the weights add up to 1, so the centre comes
  // back.
  EXPECT_LT(relativeError(fromArray(mean.data(), n, 1), centre), 1e-15);
  std::vector<double> p(n * n);
  MatrixSize pSize{};
  std::vector<double> work = toArray(x);
  vorna_sigmaPointCovariance(work.data(), {n, count}, mean.data(), w, p.data(), pSize);
  EXPECT_LT(relativeError(fromArray(p.data(), n, n), product(l, l.transpose())), 1e-12);
}

TEST(KernelsSigma, MeanReadsOnlyTheSharedSigmaPointCount) {
  const Matrix x = randomMatrix(4, 9);
  const FilterWeights w = weightsFor(5);
  std::vector<double> mean(4);
  std::int32_t length = 0;
  // The matrix is 4 x 9, but the counts ask for 3 rows and 5 points. Row 1 must use columns 0 to 4
  // only, the last four with weight 0.5 / 4 = 0.125.
  vorna_sigmaPointMean(x.data(), {4, 9}, 3, 5, w, mean.data(), length);
  EXPECT_EQ(length, 3);
  EXPECT_NEAR(mean[1], w.w0m * x(1, 0) + w.wm * x.row(1).segment(1, 4).sum(), 1e-15);
  vorna_sigmaPointMean(x.data(), {4, 9}, 4, 1, w, mean.data(), length);
  // With one point only the central term remains. Since wm is not zero here, reading a further
  // column would change the result.
  EXPECT_EQ(mean[3], w.w0m * x(3, 0));
}

TEST(KernelsSigma, ThreeRowCovarianceIsTheLeadingBlock) {
  const int n = 26;
  const int count = 53;
  const FilterWeights w = weightsFor(count);
  const Matrix x = randomMatrix(n, count);
  const Vector mean = x.rowwise().mean();
  std::vector<double> full = toArray(x);
  std::vector<double> p(n * n);
  MatrixSize size{};
  vorna_sigmaPointCovariance(full.data(), {n, count}, mean.data(), w, p.data(), size);

  std::vector<double> work = toArray(x);
  double p3[9];
  MatrixSize size3{};
  vorna_sigmaCovariance3(work.data(), {n, count}, mean.data(), w, p3, size3);
  EXPECT_EQ(size3.rows, 3);
  EXPECT_EQ(size3.columns, 3);
  // Exact equality: the three-row kernel must give the same rounding as the full one, so a
  // reordered sum in either can break this.
  EXPECT_EQ(fromArray(p3, 3, 3), fromArray(p.data(), n, n).topLeftCorner(3, 3));
  // Only the first three rows may be turned into deviations.
  EXPECT_EQ(fromArray(work.data(), n, count).bottomRows(n - 3), x.bottomRows(n - 3));  // untouched
}

TEST(KernelsSigma, ExtractionAndHypothesisHandOver) {
  std::vector<double> store(kMaxStateCount * kMaxSigmaPointCount);
  for (size_t i = 0; i < store.size(); ++i) {
    // Each value is its own offset, so a wrong stride shows up as a wrong number.
    store[i] = static_cast<double>(i);
  }
  std::vector<double> x(12 * 25, 0.0);
  MatrixSize size{};
  vorna_extractSigmaPoints(12, 25, store.data(), x.data(), size);
  EXPECT_EQ(size.rows, 12);
  EXPECT_EQ(size.columns, 25);
  // The source has 26 rows per column and the result 12: entry (3, 7) moves from offset 185 to
  // offset 87.
  EXPECT_EQ(x[3 + 12 * 7], store[3 + 26 * 7]);

  std::vector<double> bank(kHypothesisBankSlots * kHypothesisSlotValues);
  std::vector<double> bankBase(kHypothesisBankSlots * kBaseChangeCount);
  for (size_t i = 0; i < bank.size(); ++i) {
    // Negative values here and values from 1000 upwards below tell the bank and its base changes
    // from the positive main set.
    bank[i] = -static_cast<double>(i);
  }
  for (size_t i = 0; i < bankBase.size(); ++i) {
    bankBase[i] = 1000.0 + static_cast<double>(i);
  }
  std::vector<double> main = x;
  MatrixSize mainSize{10, 21};
  double base[kBaseChangeCount] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
  double out[26] = {};
  std::int32_t length = 0;

  // Hypothesis 0 is the main set itself: nothing is copied from the bank, and out receives the
  // first 10 values, as many as mainSize has rows.
  EXPECT_TRUE(
      vorna_selectHypothesis(0, main.data(), mainSize, base, bank.data(), bankBase.data(), out, length));
  EXPECT_EQ(length, 10);
  EXPECT_EQ(out[9], x[9]);
  EXPECT_EQ(main, x);
  EXPECT_EQ(base[0], 7.0);

  // Hypotheses count from 1 in the bank, so number 2 lives in slot 1. Its points, base changes and
  // 12 x 25 size replace the main ones, and its first column goes to out.
  EXPECT_TRUE(
      vorna_selectHypothesis(2, main.data(), mainSize, base, bank.data(), bankBase.data(), out, length));
  EXPECT_EQ(mainSize.rows, 12);
  EXPECT_EQ(mainSize.columns, 25);
  EXPECT_EQ(main[5], bank[kHypothesisSlotValues + 5]);
  EXPECT_EQ(base[3], bankBase[kBaseChangeCount + 3]);
  EXPECT_EQ(length, 12);
  EXPECT_EQ(out[11], bank[kHypothesisSlotValues + 11]);

  // A hypothesis index past the bank is refused and changes nothing.
  const std::vector<double> before = main;
  // Hypotheses 1 to kHypothesisBankSlots map to slots 0 to kHypothesisBankSlots - 1, so this is
  // the first number without a slot.
  EXPECT_FALSE(vorna_selectHypothesis(kHypothesisBankSlots + 1, main.data(), mainSize, base, bank.data(),
                                      bankBase.data(), out, length));
  EXPECT_EQ(main, before);
}

TEST(KernelsSigma, ProductWrittenOverACopy) {
  const Matrix r = randomMatrix(6, 5);
  const Matrix a = randomMatrix(3, 4);
  const Matrix b = randomMatrix(4, 2);
  std::vector<double> c(30, 0.0);
  MatrixSize cSize{};
  // With zero rows in the product, the call reduces to copying r.
  vorna_matMulInto(0, 2, 4, a.data(), 3, b.data(), 4, r.data(), {6, 5}, c.data(), 6, cSize);
  EXPECT_EQ(fromArray(c.data(), 6, 5), r);
  EXPECT_EQ(cSize.rows, 6);
  EXPECT_EQ(cSize.columns, 5);

  // C becomes a copy of r whose leading 3 x 2 block is replaced by a * b. The product is written
  // with stride 6, the row count of C, not its own 3.
  vorna_matMulInto(3, 2, 4, a.data(), 3, b.data(), 4, r.data(), {6, 5}, c.data(), 6, cSize);
  Matrix expected = r;
  expected.topLeftCorner(3, 2) = product(a, b);
  EXPECT_LT(relativeError(fromArray(c.data(), 6, 5), expected), 1e-15);
}

// Builds two positions a small step apart and compares their distance with the north and east arcs
// on the ellipsoid. In the last case the longitude runs from 179.99995 to 180.00005 degrees, and
// the step must still count as 1e-4 and not as nearly a full turn.
TEST(KernelsSigma, HorizontalDistanceUsesTheEllipsoidRadii) {
  constexpr double a = vorna_earth::kSemiMajorAxis;
  constexpr double e2 = 0.00669437999014;
  constexpr double degree = vorna_constants::kDegToRad;
  struct Case {
    double latitude;
    double longitude;
    double dLatitude;
    double dLongitude;
    double height;
  };
  const Case cases[] = {{45.0, 10.0, 1e-4, 0.0, 0.0},
                        {45.0, 10.0, 0.0, 1e-4, 0.0},
                        {70.0, -30.0, 5e-5, 8e-5, 1000.0},
                        {0.0, 0.0, 0.0, 1e-4, -4000.0},
                        {-60.0, 179.99995, 0.0, 1e-4, 0.0}};  // across the antimeridian
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.latitude << ", " << c.longitude);
    double qa[4];
    double qb[4];
    vorna_positionQuatFromLatLon(c.latitude * degree, c.longitude * degree, 0.0, qa);
    // The third argument differs between the two quaternions, 0.0 against 0.3, but the expected
    // distance does not depend on it.
    vorna_positionQuatFromLatLon((c.latitude + c.dLatitude) * degree, (c.longitude + c.dLongitude) * degree,
                                 0.3, qb);
    const double phi = (c.latitude + c.dLatitude) * degree;
    const double w = 1.0 - e2 * std::sin(phi) * std::sin(phi);
    // The radius along the meridian scales the latitude step, the prime vertical radius the
    // longitude step. Both are taken at the second point's latitude, and the height is added to
    // each.
    const double meridian = a * (1.0 - e2) / (w * std::sqrt(w));
    const double primeVertical = a / std::sqrt(w);
    const double north = (meridian + c.height) * c.dLatitude * degree;
    const double east = (primeVertical + c.height) * std::cos(phi) * c.dLongitude * degree;
    const double expected = std::hypot(north, east);
    EXPECT_NEAR(vorna_horizontalDistance(qa, qb, c.height, a, e2), expected, 1e-6 * expected);
    // Identical quaternions must give exactly zero, with no rounding residue and no NaN.
    EXPECT_EQ(vorna_horizontalDistance(qb, qb, c.height, a, e2), 0.0);
  }
}

}  // namespace
