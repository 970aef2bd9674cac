// Conditioning of the propagated sigma points: the process noise of the noise columns enters the ± pairs
// by the square-root update, the requests cancel correlations, a failed root leaves the noise out.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>
#include <memory>
#include <random>

#include "vorna/core/sigma_conditioning.h"

namespace {

using Matrix = Eigen::MatrixXd;
using Vector = Eigen::VectorXd;

constexpr int kN = 10;

FilterWeights weightsFor(int n) {
  KalmanStateLayout layout{};
  layout.stateCount = static_cast<std::uint16_t>(n);
  FilterWeights w{};
  vorna_initFilterWeights(layout, w);
  return w;
}

// The central column has its own weight and the other columns share one. The covariance below
// follows the same pattern, but with separate weights for the centre.
Vector weightedMean(const Matrix& x, const FilterWeights& w) {
  return w.w0m * x.col(0) + w.wm * x.rightCols(x.cols() - 1).rowwise().sum();
}

Matrix weightedCovariance(const Matrix& x, const FilterWeights& w) {
  const Vector m = weightedMean(x, w);
  const Matrix d = x.colwise() - m;
  return w.w0c * d.col(0) * d.col(0).transpose() +
         w.wc * d.rightCols(x.cols() - 1) * d.rightCols(x.cols() - 1).transpose();
}

// Settings that change nothing unless a test says so. The settings point into the arrays of this
// same object, so a copy would still refer to the arrays of its source; pass it by reference.
struct Conditions {
  std::uint8_t groups[kStateGroupCount] = {};
  std::uint8_t requests[kConditioningRequestCount] = {};
  ConditioningSettings settings{};
  Conditions() {
    settings.estimatedGroups = groups;
    settings.requests = requests;
    settings.inflation[0] = settings.inflation[1] = 1.0;
    settings.altitudeInflation = 1.0;
    // 50 m expressed as an angle on a radius of 6378137 m, about 7.84e-6 rad. The position reset
    // test expects it back as a variance of at least 50² = 2500.
    settings.positionResetAngle = 50.0 / 6378137.0;
  }
};

// A propagated matrix: a sigma set about a mean with correlated spread (not symmetric, as after a
// propagation), followed by noise columns in ± pairs about the central point.
Matrix propagatedSet(int noisePairs, double noiseScale) {
  // The fixed seed makes repeated runs of a test see the same numbers.
  std::mt19937_64 engine(7);
  std::normal_distribution<double> normal(0.0, 1.0);
  // One central column, kN pairs of state points, then the noise pairs: three noise pairs give 21
  // + 6 = 27 columns.
  Matrix x(kN, 2 * kN + 1 + 2 * noisePairs);
  Vector mean(kN);
  for (int i = 0; i < kN; ++i) mean(i) = normal(engine) * 10.0;
  x.col(0) = mean;
  Matrix l(kN, kN);
  for (int j = 0; j < kN; ++j) {
    for (int i = 0; i < kN; ++i) l(i, j) = normal(engine) * (1.0 + i);
  }
  for (int j = 0; j < kN; ++j) {
    // The shift is common to both points of a pair: it moves their midpoint off the central point
    // but leaves their difference, and so the spread, as it was.
    const Vector shift = Vector::Constant(kN, 0.01 * normal(engine));
    x.col(1 + j) = mean + 0.5 * l.col(j) + shift;
    x.col(1 + kN + j) = mean - 0.5 * l.col(j) + shift;
  }
  for (int p = 0; p < noisePairs; ++p) {
    Vector e(kN);
    for (int i = 0; i < kN; ++i) e(i) = normal(engine) * noiseScale;
    // The positive halves of the noise pairs come first and the negative ones follow noisePairs
    // columns later, not alternating.
    x.col(2 * kN + 1 + p) = mean + e;
    x.col(2 * kN + 1 + noisePairs + p) = mean - e;
  }
  return x;
}

struct Conditioned {
  Matrix out;
  ConditioningResult result;
};

Conditioned condition(const Matrix& x, const Conditions& setup, std::uint8_t block15Reset = 0) {
  const FilterWeights w = weightsFor(kN);
  auto work = std::make_unique<ConditioningWork>();
  std::vector<double> out(static_cast<size_t>(kN * (2 * kN + 1)));
  MatrixSize outSize{};
  const ConditioningResult r =
      vorna_conditionSigmaPoints(x.data(), {kN, static_cast<int>(x.cols())}, 2 * kN + 1, w, setup.settings,
                                 block15Reset, *work, out.data(), outSize);
  EXPECT_EQ(outSize.rows, kN);
  EXPECT_EQ(outSize.columns, 2 * kN + 1);
  // The parameter is this function's own copy, and the conditioning clears it. Checking it here
  // covers both a request of 0 and one of 1.
  EXPECT_EQ(block15Reset, 0);
  // The mapped data is copied into the returned matrix, which therefore stays valid after the
  // local vector is gone.
  return {Eigen::Map<Matrix>(out.data(), kN, 2 * kN + 1), r};
}

TEST(KalmanConditioning, WithoutNoiseOrRequestsTheStateColumnsPassUnchanged) {
  // With a scale of 0 the noise columns exist but coincide with the central point, so the noise
  // path runs and must add nothing.
  const Matrix x = propagatedSet(3, 0.0);
  const Conditioned c = condition(x, Conditions{});
  EXPECT_TRUE(c.result.noiseApplied);
  EXPECT_LT((c.out - x.leftCols(2 * kN + 1)).norm(), 1e-10 * x.norm());
  EXPECT_EQ(c.out.col(0), x.col(0));
}

TEST(KalmanConditioning, TheNoiseColumnsAddTheirSpreadToTheCovariance) {
  const FilterWeights w = weightsFor(kN);
  const Matrix x = propagatedSet(4, 0.7);
  const Conditioned c = condition(x, Conditions{});
  ASSERT_TRUE(c.result.noiseApplied);
  const Matrix states = x.leftCols(2 * kN + 1);
  const Matrix noise = x.rightCols(8);
  // Deviations from the mean of the noise columns themselves, not from the mean of the state
  // points: the noise is to add spread without moving the mean, which is checked separately below.
  const Matrix d = noise.colwise() - noise.rowwise().mean();
  // c·diag(sd)·Q·diag(sd) with Q = ½·D·Dᵀ of the normalised columns and c = 2·Wc.
  const Matrix expected = weightedCovariance(states, w) + w.wc * d * d.transpose();
  EXPECT_LT((weightedCovariance(c.out, w) - expected).norm(), 1e-9 * expected.norm());
  EXPECT_LT((weightedMean(c.out, w) - weightedMean(states, w)).norm(), 1e-9 * x.norm());
  EXPECT_EQ(c.out.col(0), x.col(0));
}

TEST(KalmanConditioning, MinimumVarianceRaisesTheOutputToIt) {
  const FilterWeights w = weightsFor(kN);
  const Matrix x = propagatedSet(0, 0.0);
  Conditions setup;
  const Matrix before = weightedCovariance(x, w);
  setup.settings.altitudeMinimum = 0.0;
  // With v the present variance, the minimum is m = 4v and the floor 0.01 · m = 0.04v. The floor
  // does not act, so the result is v + (4v − v) = 4v.
  setup.settings.azimuthMinimum = 4.0 * before(2, 2);  // far above the variance of state 3
  const Conditioned c = condition(x, setup);
  const Matrix after = weightedCovariance(c.out, w);
  // v + (m − vf), the floor 0.01·m being below v.
  EXPECT_NEAR(after(2, 2), setup.settings.azimuthMinimum, 1e-9 * after(2, 2));
  // A state without a minimum of its own must keep its variance.
  EXPECT_NEAR(after(3, 3), before(3, 3), 1e-9 * before(3, 3));
}

TEST(KalmanConditioning, RequestsCancelTheirCorrelations) {
  const FilterWeights w = weightsFor(kN);
  const Matrix x = propagatedSet(2, 0.3);
  const Matrix before = weightedCovariance(x, w);
  {
    SCOPED_TRACE("horizontal position reset");
    Conditions setup;
    setup.requests[1] = 1;
    const Matrix after = weightedCovariance(condition(x, setup).out, w);
    // Starts at 2, since states 0 and 1 are reset together and the correlation between them is not
    // checked.
    for (int j = 2; j < kN; ++j) {
      EXPECT_NEAR(after(0, j), 0.0, 1e-9 * before.norm());
      EXPECT_NEAR(after(1, j), 0.0, 1e-9 * before.norm());
    }
    EXPECT_GE(after(0, 0), 2500.0 * (1.0 - 1e-12));
    EXPECT_GE(after(1, 1), 2500.0 * (1.0 - 1e-12));
  }
  {
    SCOPED_TRACE("horizontal velocity reset");
    Conditions setup;
    setup.requests[4] = 1;
    const Matrix after = weightedCovariance(condition(x, setup).out, w);
    for (int j = 0; j < kN; ++j) {
      if (j == 4 || j == 5) continue;
      EXPECT_NEAR(after(4, j), 0.0, 1e-9 * before.norm());
      EXPECT_NEAR(after(5, j), 0.0, 1e-9 * before.norm());
    }
  }
  {
    SCOPED_TRACE("vertical decorrelation");
    Conditions setup;
    setup.requests[6] = 1;
    const Matrix after = weightedCovariance(condition(x, setup).out, w);
    for (int j = 0; j < kN; ++j) {
      if (j == 3 || j == 6) continue;
      EXPECT_NEAR(after(3, j), 0.0, 1e-9 * before.norm());
      EXPECT_NEAR(after(6, j), 0.0, 1e-9 * before.norm());
    }
    // The two vertical states are separated from the others but not from each other, so their
    // mutual covariance must survive.
    EXPECT_GT(std::abs(after(3, 6)), 1e-6);
  }
}

TEST(KalmanConditioning, AFailedRootLeavesTheNoiseOutAndThePairsAsTheyCame) {
  Matrix x = propagatedSet(2, 0.3);
  // The first noise column gets an infinite entry in row 4, so no finite variance can be formed
  // for that state and the noise update has to be abandoned.
  x(4, 2 * kN + 1) = std::numeric_limits<double>::infinity();  // a noise column that cannot be measured
  const Conditioned c = condition(x, Conditions{});
  EXPECT_FALSE(c.result.noiseApplied);
  // The state sigma points keep their spread: no pair collapses onto its midpoint.
  for (int j = 0; j < 2 * kN + 1; ++j) {
    for (int i = 0; i < kN; ++i) {
      if (i == 4) continue;  // the row whose variance is infinite
      // A relative and an absolute part, so that entries close to zero are not held to an
      // impossibly small tolerance.
      EXPECT_NEAR(c.out(i, j), x(i, j), 1e-12 * std::abs(x(i, j)) + 1e-12);
    }
  }
}

TEST(KalmanConditioning, ANanVarianceTakesTheFloorAndTheBlock15ResetIsCleared) {
  Matrix x = propagatedSet(0, 0.0);
  Conditions setup;
  setup.settings.velocityMinimum = 1.0;
  // With every point equal, state 6 has no spread to normalise by. The floor of 0.01 · 1.0 keeps
  // the division finite, and scaling deviations of zero still gives zero, hence the zero variance
  // expected at the end.
  for (int j = 0; j < x.cols(); ++j) x(6, j) = x(6, 0);  // zero variance: floored at 0.01·mVel
  const Conditioned c = condition(x, setup, 1);
  const FilterWeights w = weightsFor(kN);
  EXPECT_TRUE(c.out.allFinite());
  EXPECT_NEAR(weightedCovariance(c.out, w)(6, 6), 0.0, 1e-12);
}

}  // namespace
