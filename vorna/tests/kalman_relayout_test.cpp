// The sigma points of the next cycle: kept as they are, re-laid out when state groups enter or leave,
// rebuilt from the variances or the covariance.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <memory>
#include <random>
#include <vector>

#include "vorna/core/sigma_relayout.h"

namespace {

using Matrix = Eigen::MatrixXd;
using Vector = Eigen::VectorXd;

// Only the state count is set in the layout, so the weights and gamma used by these tests follow
// from n alone.
FilterWeights weightsFor(int n) {
  KalmanStateLayout layout{};
  layout.stateCount = static_cast<std::uint16_t>(n);
  FilterWeights w{};
  vorna_initFilterWeights(layout, w);
  return w;
}

// Column 0 is the central point with its own weight w0m; each of the remaining columns shares wm.
// The callers pass the weights that belong to the column count of x, since wm changes with the
// number of states.
Vector weightedMean(const Matrix& x, const FilterWeights& w) {
  return w.w0m * x.col(0) + w.wm * x.rightCols(x.cols() - 1).rowwise().sum();
}

// Deviations are taken from the weighted mean, not from the central column, so a set that is not
// symmetric about column 0 is measured correctly too. The covariance weights w0c and wc are
// separate from those of the mean.
Matrix weightedCovariance(const Matrix& x, const FilterWeights& w) {
  const Vector m = weightedMean(x, w);
  const Matrix d = x.colwise() - m;
  return w.w0c * d.col(0) * d.col(0).transpose() +
         w.wc * d.rightCols(x.cols() - 1) * d.rightCols(x.cols() - 1).transpose();
}

// A symmetric set about a mean, with a full covariance, as the redraw update leaves it.
Matrix symmetricSet(int n, const FilterWeights& w, unsigned seed) {
  // The fixed seed makes a failure repeatable; each test passes its own.
  std::mt19937_64 engine(seed);
  std::normal_distribution<double> normal(0.0, 1.0);
  Vector mean(n);
  Matrix a(n, n);
  for (int i = 0; i < n; ++i) {
    mean(i) = normal(engine);
    // The added identity keeps the matrix well away from singular, so that the product factored
    // below is positive definite and its Cholesky factor exists.
    for (int j = 0; j < n; ++j) a(i, j) = normal(engine) * 0.3 + (i == j ? 1.0 : 0.0);
  }
  const Matrix l = (a * a.transpose()).llt().matrixL();
  Matrix x(n, 2 * n + 1);
  x.col(0) = mean;
  // State j owns the column pair 1 + j and 1 + n + j, offset by plus and minus gamma times column
  // j of the factor. The tests below index single columns by this rule.
  for (int j = 0; j < n; ++j) {
    x.col(1 + j) = mean + w.gamma * l.col(j);
    x.col(1 + n + j) = mean - w.gamma * l.col(j);
  }
  return x;
}

// The inputs hold pointers into this object's own arrays, so a copy would still read the arrays of
// the original. Tests set the flags and deviations in place before calling run.
struct Relayout {
  std::uint8_t before[kStateGroupCount] = {};
  std::uint8_t after[kStateGroupCount] = {};
  double fullSd[kFullLayoutStateCount];
  double reference[kMaxStateCount] = {};
  RelayoutInputs in{};
  Relayout() {
    // Each state gets a different deviation, so a value fetched from the wrong place in the full
    // layout shows up in the variance.
    for (int k = 0; k < kFullLayoutStateCount; ++k) fullSd[k] = 0.1 + 0.01 * k;
    in.previousGroups = before;
    in.groups = after;
    in.reference = reference;
    in.positionForm = 1;
    in.fullLayoutSd = fullSd;
    in.minimumVariance3 = 1e-12;
    in.minimumVariance10 = 1e-12;
  }
  // The weights are passed by reference because a changed state count rewrites them for the new
  // set. A test that still needs the old weights must keep a copy.
  std::unique_ptr<RelayoutResult> run(const Matrix& x, FilterWeights& w) {
    in.sigmaPoints = x.data();
    in.size = MatrixSize{static_cast<int>(x.rows()), static_cast<int>(x.cols())};
    auto work = std::make_unique<RelayoutWork>();
    auto out = std::make_unique<RelayoutResult>();
    vorna_prepareNextSigmaPoints(in, w, *work, *out);
    return out;
  }
};

// The map reads the result column by column, and returning a Matrix copies it, so the set stays
// valid after the result is released.
Matrix resultSet(const RelayoutResult& r) {
  return Eigen::Map<const Matrix>(r.sigmaPoints, r.sigmaSize.rows, r.sigmaSize.columns);
}

TEST(KalmanRelayout, WithoutAChangeTheSetIsKept) {
  FilterWeights w = weightsFor(13);
  Relayout r;
  r.before[accBias] = r.after[accBias] = 1;
  const Matrix x = symmetricSet(13, w, 1);
  const auto out = r.run(x, w);
  // Equality is exact here: an unchanged layout must return the same numbers, not a set rebuilt
  // from an equivalent covariance.
  EXPECT_FALSE(out->layoutChanged);
  EXPECT_EQ(resultSet(*out), x);
  for (int i = 0; i < 13; ++i) EXPECT_EQ(out->state[i], x(i, 0));
}

// Surviving state k of the old layout sits at newIndex[k] in the new one.
void expectSurvivorsKept(const Matrix& before, const FilterWeights& wBefore, const Matrix& after,
                         const FilterWeights& wAfter, const std::vector<int>& oldIndex,
                         const std::vector<int>& newIndex) {
  // Each set is weighted with its own weights, as the column counts differ. The sets themselves
  // need not match, only their mean and covariance over the surviving states.
  const Vector m0 = weightedMean(before, wBefore);
  const Vector m1 = weightedMean(after, wAfter);
  const Matrix p0 = weightedCovariance(before, wBefore);
  const Matrix p1 = weightedCovariance(after, wAfter);
  for (size_t a = 0; a < oldIndex.size(); ++a) {
    EXPECT_NEAR(m1(newIndex[a]), m0(oldIndex[a]), 1e-14) << a;
    for (size_t b = 0; b < oldIndex.size(); ++b) {
      EXPECT_NEAR(p1(newIndex[a], newIndex[b]), p0(oldIndex[a], oldIndex[b]), 1e-14) << a << ", " << b;
    }
  }
}

TEST(KalmanRelayout, AnAddedGroupStartsAtZeroWithItsInitialVariance) {
  const FilterWeights w0 = weightsFor(13);
  FilterWeights w = w0;
  Relayout r;
  r.before[accBias] = r.after[accBias] = 1;  // states 11-13
  r.after[speedSensorScaleFactor] = 1;       // enters at state 14
  const Matrix x = symmetricSet(13, w, 2);
  const auto out = r.run(x, w);
  ASSERT_TRUE(out->layoutChanged);
  EXPECT_EQ(out->stateCount, 14);
  EXPECT_EQ(out->sigmaPointCount, 29);
  // With 14 states there are 28 outer columns, which share a total mean weight of 0.5.
  EXPECT_DOUBLE_EQ(w.wm, 0.5 / 28.0);
  const Matrix xn = resultSet(*out);
  std::vector<int> survivors(13);
  for (int k = 0; k < 13; ++k) survivors[k] = k;
  expectSurvivorsKept(x, w0, xn, w, survivors, survivors);
  // Here the deviation is 0.1 + 0.01 · 22 = 0.32, giving a variance of 0.1024.
  const double sd = r.fullSd[22];  // the group's place in the full layout
  EXPECT_EQ(out->state[13], 0.0);
  EXPECT_NEAR(weightedCovariance(xn, w)(13, 13), sd * sd, 1e-15);
  // For the new state, index 13 of 14, the pair is column 1 + 13 = 14 and column 1 + 14 + 13 = 28.
  EXPECT_EQ(xn(13, 14), w.gamma * sd);
  EXPECT_EQ(xn(13, 28), -w.gamma * sd);
  for (int k = 0; k < 13; ++k) EXPECT_NEAR(weightedCovariance(xn, w)(13, k), 0.0, 1e-15);
}

TEST(KalmanRelayout, ARemovedGroupLeavesTheOthersAsTheyWere) {
  const FilterWeights w0 = weightsFor(16);
  FilterWeights w = w0;
  Relayout r;
  r.before[gyroBias] = 1;                    // states 11-13, removed
  r.before[accBias] = r.after[accBias] = 1;  // states 14-16, then 11-13
  const Matrix x = symmetricSet(16, w, 3);
  const auto out = r.run(x, w);
  ASSERT_TRUE(out->layoutChanged);
  EXPECT_FALSE(out->factorFailed);
  EXPECT_EQ(out->stateCount, 13);
  EXPECT_EQ(out->sigmaPointCount, 27);
  std::vector<int> before, after;
  for (int k = 0; k < 10; ++k) {
    before.push_back(k);
    after.push_back(k);
  }
  // The accelerometer bias moves down three places, from indices 13-15 to 10-12, into the gap of
  // the removed group.
  for (int k = 0; k < 3; ++k) {
    before.push_back(13 + k);
    after.push_back(10 + k);
  }
  expectSurvivorsKept(x, w0, resultSet(*out), w, before, after);
}

TEST(KalmanRelayout, RebuiltFromTheVariancesOnly) {
  FilterWeights w = weightsFor(10);
  Relayout r;
  r.in.mode = kRegenerateVariances;
  const Matrix x = symmetricSet(10, w, 4);
  const Matrix p = weightedCovariance(x, w);
  const auto out = r.run(x, w);
  const Matrix xn = resultSet(*out);
  const Matrix pn = weightedCovariance(xn, w);
  for (int i = 0; i < 10; ++i) {
    // The input has a full covariance; the rebuilt one keeps its diagonal and loses the cross
    // terms.
    for (int j = 0; j < 10; ++j) EXPECT_NEAR(pn(i, j), i == j ? p(i, i) : 0.0, 1e-14);
    EXPECT_NEAR(xn(i, 1 + i) - xn(i, 0), w.gamma * std::sqrt(p(i, i)), 1e-15);
  }
}

TEST(KalmanRelayout, AResetFoldsTheVerticalRotationAndRaisesTheInitialVariances) {
  FilterWeights w = weightsFor(10);
  Relayout r;
  r.in.reset = true;
  r.fullSd[2] = 0.5;  // initial variances of states 3 and 10 below 1
  r.fullSd[9] = 0.5;
  r.in.minimumVariance10 = 0.01;
  Matrix x = Matrix::Zero(10, 21);
  for (int k = 0; k < 10; ++k) {
    // The deviations are 2 for state 3 and 1 for state 10; the others get a tenth of their initial
    // value, so that the reset has something to raise.
    const double s = k == 2 ? 2.0 : (k == 9 ? 1.0 : 0.1 * r.fullSd[k]);
    x(k, 1 + k) = w.gamma * s;
    x(k, 11 + k) = -w.gamma * s;
  }
  const auto out = r.run(x, w);
  const Matrix pn = weightedCovariance(resultSet(*out), w);
  // The variance of state 10 is added to that of state 3: 2² + 1² = 5. State 10 is then left with
  // its minimum variance of 0.01, not its initial 0.25.
  EXPECT_NEAR(pn(2, 2), 5.0, 1e-14);
  EXPECT_NEAR(pn(9, 9), 0.01, 1e-14);
  // State 1 enters with variance 0.01² = 0.0001 and comes back at its initial 0.1² = 0.01.
  EXPECT_NEAR(pn(0, 0), r.fullSd[0] * r.fullSd[0], 1e-15);
}

TEST(KalmanRelayout, PendingSpeedParametersAreInstalledAndTheirStatesCleared) {
  FilterWeights w = weightsFor(11);
  Relayout r;
  r.before[speedSensorScaleFactor] = r.after[speedSensorScaleFactor] = 1;
  Matrix x = symmetricSet(11, w, 5);
  std::int32_t pending = 1;
  double misalignment[23][4] = {}, scale[23] = {}, active[23][4] = {}, activeScale[23] = {};
  double dm[4] = {1, 0, 0, 0}, ds = 0.0, adm[4] = {}, ads = 0.0;
  scale[0] = 1.02;
  // The structure only points at the locals above, so the results are read from them after the
  // run.
  PendingSpeedParameters speed{&pending, misalignment, scale, dm, &ds, active, activeScale, adm, &ads};
  r.in.speed = &speed;
  const auto out = r.run(x, w);
  EXPECT_EQ(pending, 0);
  EXPECT_EQ(activeScale[0], 1.02);
  EXPECT_EQ(out->state[10], 0.0);
  const Matrix xn = resultSet(*out);
  // Each column is shifted by the old central value, so the state is centred on zero while its
  // spread, and with it the variance, is unchanged.
  for (int j = 0; j < xn.cols(); ++j) EXPECT_NEAR(xn(10, j), x(10, j) - x(10, 0), 1e-15);
}

}  // namespace
