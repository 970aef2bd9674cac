// The forward/backward merge of a time slot on synthetic solutions: two Gaussian estimates with known
// covariances, whose combination must be the information-weighted textbook result (Eigen the oracle).
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <array>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "vorna/attitude.h"
#include "vorna/geodesy.h"
#include "vorna/merge_error_states.h"
#include "vorna/time_slot_merge.h"
#include "vorna/vorna.h"
#include "vorna/vorna_state.h"

namespace {

using Matrix10 = Eigen::Matrix<double, 10, 10, Eigen::RowMajor>;
using Vector10 = Eigen::Matrix<double, 10, 1>;
using State = std::array<double, kNavigationStateSize>;

constexpr double kRadius = vorna_earth::kSemiMajorAxis;
constexpr double kDeg = vorna_constants::kRadToDeg;

Matrix10 randomSpd(std::mt19937& rng, double scale) {
  std::normal_distribution<double> g(0.0, 1.0);
  Matrix10 a;
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j) a(i, j) = g(rng);
  Matrix10 p = a * a.transpose() * scale + Matrix10::Identity() * scale;
  return p;
}

// A navigation state at latitude/longitude (rad), wander angle, altitude, velocity and attitude angles.
State makeState(double lat, double lon, double wander, double h, std::array<double, 3> v, double heading,
                double roll, double pitch) {
  State s{};
  vorna_positionQuatFromLatLon(lat, lon, wander, s.data());
  s[4] = h;
  for (int i = 0; i < 3; ++i) s[5 + i] = v[i];
  vorna_anglesToQuat(s.data() + 8, heading, roll, pitch);
  s[12] = 0.01;
  s[13] = -0.02;
  s[14] = 0.03;
  return s;
}

// Diagonal covariance in the state units: horizontal position (m), azimuth (deg), altitude, velocity,
// attitude (deg).
Matrix10 diagonalCovariance(double positionSd, double altitudeSd, double velocitySd, double attitudeSdDeg) {
  Vector10 d;
  d << positionSd * positionSd, positionSd * positionSd, std::pow(positionSd / kRadius * kDeg, 2),
      altitudeSd * altitudeSd, velocitySd * velocitySd, velocitySd * velocitySd, velocitySd * velocitySd,
      attitudeSdDeg * attitudeSdDeg, attitudeSdDeg * attitudeSdDeg, attitudeSdDeg * attitudeSdDeg;
  return d.asDiagonal();
}

std::vector<double> repeat(const State& s, int n) {
  std::vector<double> out;
  for (int k = 0; k < n; ++k) out.insert(out.end(), s.begin(), s.end());
  return out;
}

struct MergeResult {
  std::vector<double> states;
  std::array<double, kMergeCovarianceCount> covariance{};
  double logLikelihood = 0.0;
};

MergeResult merge(const std::vector<double>& f, const std::vector<double>& b, const Matrix10& pf,
                  const Matrix10& pb, int errorModel = 1, bool diagonalOnly = false) {
  const int n = static_cast<int>(f.size()) / kNavigationStateSize;
  MergeResult r;
  r.states.assign(f.size(), 0.0);
  std::vector<double> work(f.size());
  MergeState state{};
  TimeSlotMergeInputs in{f.data(), b.data(), pf.data(), pb.data(), n, diagonalOnly, errorModel};
  vorna_mergeTimeSlot(in, work.data(), r.states.data(), r.covariance.data(), state);
  r.logLikelihood = state.mergeLogLikelihood;
  return r;
}

double latitudeOf(const double* s) {
  double lat, lon;
  vorna_positionLatLon(s, &lat, &lon);
  return lat;
}

TEST(MergeKernels, TheNormIsScaledAgainstOverflow) {
  const double big[4] = {3e200, 4e200, 0.0, 0.0};
  EXPECT_DOUBLE_EQ(vorna_normScaled(big, 4), 5e200);
}

// Two solutions about a reference state m, with random correlated covariances and errors of a few of
// their deviations: the merge is the information-weighted combination m corrected by
// δ = P·(Pf⁻¹·ef + Pb⁻¹·eb), P = (Pf⁻¹ + Pb⁻¹)⁻¹, with P as its covariance (Eigen the oracle).
TEST(TwoFilterCombination, IsTheInformationWeightedEstimate) {
  std::mt19937 rng(11);
  const State m = makeState(0.7, 0.2, 0.3, 50.0, {3.0, 1.0, -0.1}, 0.5, 0.02, -0.01);
  for (int model : {1, 5}) {
    for (int trial = 0; trial < 5; ++trial) {
      SCOPED_TRACE(testing::Message() << "model " << model << ", trial " << trial);
      const Matrix10 pf = randomSpd(rng, 1e-6 * (0.5 + trial));
      const Matrix10 pb = randomSpd(rng, 2e-6);
      Vector10 ef, eb;
      std::normal_distribution<double> g(0.0, 1e-3);
      for (int i = 0; i < 10; ++i) {
        ef(i) = g(rng);
        eb(i) = g(rng);
      }
      State f{}, b{};
      vorna_applyMergedCorrection(ef.data(), m.data(), model, f.data());
      vorna_applyMergedCorrection(eb.data(), m.data(), model, b.data());
      const MergeResult r = merge(repeat(f, 1), repeat(b, 1), pf, pb, model);
      const Matrix10 p = (pf.inverse() + pb.inverse()).inverse();
      const Vector10 expected = p * (pf.inverse() * ef + pb.inverse() * eb);
      Vector10 delta;
      vorna_stateErrorBetween(r.states.data(), m.data(), model, delta.data());
      // To the second order of the errors, which the reference of the merge's own average moves.
      EXPECT_LT((delta - expected).norm(), 1e-3 * expected.norm());
      EXPECT_NEAR(r.covariance[9], p(3, 3), 1e-9 * p(3, 3));
      EXPECT_NEAR(r.covariance[10], p(4, 4), 1e-9 * p(4, 4));
      EXPECT_NEAR(r.covariance[27], p(9, 9) / (kDeg * kDeg), 1e-9 * p(9, 9) / (kDeg * kDeg));
      EXPECT_LT(r.logLikelihood, 0.0);
      EXPECT_NEAR(r.logLikelihood, -(p.inverse() * (ef - eb)).norm(), 1e-3 * std::fabs(r.logLikelihood));
    }
  }
}

class ErrorStateModels : public ::testing::TestWithParam<int> {};

TEST_P(ErrorStateModels, DecodeThenEncodeGivesTheSameTenValues) {
  const int model = GetParam();
  const std::vector<std::array<double, 10>> cases = {
      {3.0, -2.0, 0.01, 0.5, 0.1, -0.2, 0.3, 0.02, -0.03, 0.5},
      {-150.0, 80.0, -0.2, -3.0, 1.0, 2.0, -1.0, -0.5, 0.4, -1.5},
      {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
  };
  for (const auto& e : cases) {
    double dqPos[4], dqAtt[4], dv[3], dh, back[10];
    vorna_decodeErrorState(e.data(), model, dqPos, &dh, dv, dqAtt);
    vorna_encodeErrorState(dqPos, dv, dqAtt, dh, model, back);
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(back[i], e[i], 1e-9 * (1.0 + std::fabs(e[i]))) << i;
  }
  const double identity[4] = {1.0, 0.0, 0.0, 0.0}, zero3[3] = {0.0, 0.0, 0.0};
  double e[10];
  vorna_encodeErrorState(identity, zero3, identity, 0.0, model, e);
  for (double v : e) EXPECT_EQ(v, 0.0);
}

TEST_P(ErrorStateModels, CorrectionByTheErrorOfASolutionGivesThatSolution) {
  const int model = GetParam();
  const State m = makeState(0.8, 0.3, 0.4, 120.0, {5.0, -1.0, 0.2}, 1.0, 0.05, -0.03);
  const State s =
      makeState(0.8 + 3e-6, 0.3 - 2e-6, 0.4 + 1e-4, 118.0, {5.1, -1.2, 0.25}, 1.002, 0.051, -0.031);
  double e[10];
  State out{};
  vorna_stateErrorBetween(s.data(), m.data(), model, e);
  vorna_applyMergedCorrection(e, m.data(), model, out.data());
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(out[i], s[i], 1e-11) << i;
  for (int i = 12; i < 15; ++i) EXPECT_EQ(out[i], m[i]);
}

INSTANTIATE_TEST_SUITE_P(Models, ErrorStateModels, ::testing::Values(1, 5));

class TimeSlotMerge : public ::testing::Test {
 protected:
  static constexpr int kN = 10;
  State truth = makeState(0.7, 0.2, 0.3, 50.0, {3.0, 1.0, -0.1}, 0.5, 0.02, -0.01);
  Matrix10 converged = diagonalCovariance(0.5, 0.3, 0.05, 0.02);
};

TEST_F(TimeSlotMerge, IdenticalSolutionsGiveThemWithHalfTheCovariance) {
  const auto f = repeat(truth, kN);
  const MergeResult r = merge(f, f, converged, converged);
  for (std::size_t i = 0; i < f.size(); ++i) EXPECT_NEAR(r.states[i], f[i], 1e-12) << i;
  EXPECT_EQ(r.logLikelihood, 0.0);
  EXPECT_NEAR(r.covariance[9], converged(3, 3) / 2.0, 1e-15);
  EXPECT_NEAR(r.covariance[10], converged(4, 4) / 2.0, 1e-15);
  EXPECT_NEAR(r.covariance[19], converged(7, 7) / 2.0 / (kDeg * kDeg), 1e-18);
  // The horizontal block turned into the geographic frame keeps its trace for an isotropic block.
  EXPECT_NEAR(r.covariance[0] + r.covariance[4], converged(0, 0) / (kRadius * kRadius), 1e-24);
}

TEST_F(TimeSlotMerge, SignFlippedQuaternionsMergeAsTheirNegation) {
  auto f = repeat(truth, kN);
  auto b = f;
  for (int k = 0; k < kN; ++k)
    for (int i : {0, 1, 2, 3, 8, 9, 10, 11}) b[k * kNavigationStateSize + i] *= -1.0;
  const MergeResult r = merge(f, b, converged, converged);
  for (int k = 0; k < kN; ++k) {
    const double* s = r.states.data() + k * kNavigationStateSize;
    const double* t = f.data() + k * kNavigationStateSize;
    const double sign = s[0] * t[0] < 0.0 ? -1.0 : 1.0;
    for (int i : {0, 1, 2, 3, 8, 9, 10, 11}) EXPECT_NEAR(sign * s[i], t[i], 1e-12);
  }
}

TEST_F(TimeSlotMerge, OffsetSolutionsCombineWithInverseVarianceWeights) {
  // Forward 2 m north and 2 m high of the truth with 2 m sd, backward 1 m south and 1 m low with 1 m.
  const double dLat = 1.0 / kRadius;
  const State fs = makeState(0.7 + 2 * dLat, 0.2, 0.3, 52.0, {3.2, 1.0, -0.1}, 0.5, 0.02, -0.01);
  const State bs = makeState(0.7 - 1 * dLat, 0.2, 0.3, 49.0, {2.9, 1.0, -0.1}, 0.5, 0.02, -0.01);
  const Matrix10 pf = diagonalCovariance(2.0, 2.0, 0.2, 0.02);
  const Matrix10 pb = diagonalCovariance(1.0, 1.0, 0.1, 0.02);
  for (int model : {1, 5}) {
    const MergeResult r = merge(repeat(fs, kN), repeat(bs, kN), pf, pb, model);
    for (int k = 0; k < kN; k += kN - 1) {
      const double* s = r.states.data() + k * kNavigationStateSize;
      // (2/4 − 1/1)/(1/4 + 1) = −0.4 m; (52/4 + 49)/(1.25) = 49.6 m.
      EXPECT_NEAR((latitudeOf(s) - 0.7) * kRadius, -0.4, 1e-3) << model;
      EXPECT_NEAR(s[4], 49.6, 1e-9);
      EXPECT_NEAR(s[5], (3.2 / 0.04 + 2.9 / 0.01) / (1 / 0.04 + 1 / 0.01), 1e-9);
    }
    EXPECT_LT(r.logLikelihood, 0.0);
  }
}

TEST_F(TimeSlotMerge, SolutionsThatDisagreeBeyondTheirCovariancesGiveTheOneThatKnowsThemBetter) {
  // As a pass just after its first fix that its covariance does not cover: forward 15 m north, backward
  // at the truth. Their combination would lie between; the backward solution is taken with its
  // covariance, whether it knows the position better (1 m against 2 m) or a few per cent worse (1 m
  // against 0.97 m) but the velocity and attitude far better (0.1 m/s and 0.02 deg against 0.2 and 0.3).
  // By the position alone the second was the forward solution's, 15 times worse in heading.
  const double dLat = 1.0 / kRadius;
  const State fs = makeState(0.7 + 15 * dLat, 0.2, 0.3, 52.0, {3.2, 1.0, -0.1}, 0.5, 0.02, -0.01);
  const Matrix10 pb = diagonalCovariance(1.0, 1.0, 0.1, 0.02);
  const auto b = repeat(truth, kN);
  for (const Matrix10& pf :
       {diagonalCovariance(2.0, 2.0, 0.2, 0.02), diagonalCovariance(0.97, 2.0, 0.2, 0.3)}) {
    for (const bool forwardFirst : {true, false}) {
      SCOPED_TRACE(testing::Message() << "forward position sd " << std::sqrt(pf(0, 0)) << ", given "
                                      << (forwardFirst ? "first" : "second"));
      const MergeResult r =
          forwardFirst ? merge(repeat(fs, kN), b, pf, pb) : merge(b, repeat(fs, kN), pb, pf);
      for (std::size_t i = 0; i < b.size(); ++i) EXPECT_NEAR(r.states[i], b[i], 1e-12) << i;
      EXPECT_NEAR(r.covariance[0] + r.covariance[4], 2.0 / (kRadius * kRadius), 1e-20);
    }
  }
}

TEST_F(TimeSlotMerge, EachSampleWeighsTheSolutionsByTheirCovariancesAtThatSample) {
  // Just after a first fix: the forward solution starts at the truth to 10 cm, its covariance 40 m at the
  // end of its propagation over the slot, and drifts 0 to 4 m north; the backward one holds 10 cm
  // throughout. Each sample is the inverse-variance combination at that sample (the forward variance
  // taken in proportion to the time elapsed), with its own merged covariance.
  const double dLat = 1.0 / kRadius;
  std::vector<double> f;
  for (int k = 0; k < kN; ++k) {
    const State fs = makeState(0.7 + 4.0 * k / kN * dLat, 0.2, 0.3, 50.0, {3.0, 1.0, -0.1}, 0.5, 0.02, -0.01);
    f.insert(f.end(), fs.begin(), fs.end());
  }
  const auto b = repeat(truth, kN);
  const Matrix10 start = diagonalCovariance(0.1, 0.3, 0.05, 0.02);
  const Matrix10 end = diagonalCovariance(40.0, 0.3, 40.0, 0.02);
  std::vector<double> work(f.size()), merged(f.size());
  std::vector<double> samples(kMergeCovarianceCount * kN);
  std::array<double, kMergeCovarianceCount> last{};
  MergeState state{};
  TimeSlotMergeInputs in{f.data(), b.data(), start.data(), start.data(), kN, false, 1};
  in.forwardEndCovariance = end.data();
  ASSERT_TRUE(vorna_mergeTimeSlot(in, work.data(), merged.data(), last.data(), state, samples.data()));
  for (int k = 0; k < kN; ++k) {
    const double u = static_cast<double>(k) / kN;
    const double vf = (1.0 - u) * start(0, 0) + u * end(0, 0), vb = start(0, 0);
    const double v = 1.0 / (1.0 / vf + 1.0 / vb);
    EXPECT_NEAR((latitudeOf(merged.data() + k * kNavigationStateSize) - 0.7) * kRadius, 4.0 * u * v / vf,
                1e-4)
        << k;
    const double* c = samples.data() + kMergeCovarianceCount * k;
    EXPECT_NEAR((c[0] + c[4]) * kRadius * kRadius, 2.0 * v, 1e-9 * v) << k;
  }
  // The slot's own covariance is its last sample's.
  for (int i = 0; i < kMergeCovarianceCount; ++i)
    EXPECT_EQ(last[i], samples[kMergeCovarianceCount * (kN - 1) + i]);
}

TEST_F(TimeSlotMerge, OnlyTheConvergedSolutionIsUsedWhenTheOtherIsNot) {
  const State fs = makeState(0.7 + 0.5 / kRadius, 0.2, 0.3, 60.0, {3.0, 1.0, -0.1}, 0.5, 0.02, -0.01);
  const Matrix10 aligning = diagonalCovariance(0.5, 0.3, 0.05, 5.0);
  const auto f = repeat(fs, kN), b = repeat(truth, kN);
  const MergeResult onlyBackward = merge(f, b, aligning, converged);
  for (std::size_t i = 0; i < b.size(); ++i) EXPECT_NEAR(onlyBackward.states[i], b[i], 1e-15);
  EXPECT_DOUBLE_EQ(onlyBackward.covariance[19], converged(7, 7) / (kDeg * kDeg));
  const MergeResult neither = merge(f, b, aligning, aligning);
  EXPECT_GT(std::fabs(neither.states[4] - b[4]), 1.0);
  EXPECT_GT(std::fabs(neither.states[4] - f[4]), 1.0);
}

TEST_F(TimeSlotMerge, NeitherConvergedSolutionIsCombinedThroughTheCorrelationsOfStatesNothingObserved) {
  // As two passes with no horizontal aid: positions known to 300 km and headings to 5 deg, each pass's
  // azimuth offset known to 7e-5 deg and tied to its position with opposite signs. Through those
  // correlations an offset difference of one deviation put the combination 124 km from both solutions,
  // which lie 30 m apart; state by state it lies between them.
  const double dLat = 1.0 / kRadius;
  const State fs =
      makeState(0.7 + 30.0 * dLat, 0.2, 0.3 + 7e-5 / kDeg, 50.0, {3.0, 1.0, -0.1}, 0.5, 0.02, -0.01);
  Matrix10 pf = diagonalCovariance(3e5, 0.3, 500.0, 5.0), pb = pf;
  pf(2, 2) = pb(2, 2) = 7e-5 * 7e-5;
  pf(0, 2) = pf(2, 0) = 0.7 * 3e5 * 7e-5;
  pb(0, 2) = pb(2, 0) = -0.99 * 3e5 * 7e-5;
  const MergeResult r = merge(repeat(fs, kN), repeat(truth, kN), pf, pb);
  for (int k = 0; k < kN; ++k)
    EXPECT_NEAR((latitudeOf(r.states.data() + k * kNavigationStateSize) - 0.7) * kRadius, 15.0, 0.5) << k;
}

// The azimuth offset and the vertical channel are left out of the test of two solutions' agreement; a
// combination that they carry through their correlations far from one solution is not taken.
TEST_F(TimeSlotMerge, ACombinationCarriedFarFromASolutionByTheUntestedStatesGivesTheBetterSolution) {
  // Altitudes 10 m apart with deviations of 5 cm, the forward altitude tied to its position (0.9): their
  // combination lay 14 m from the backward solution, whose position is known to 1 m.
  const State fs = makeState(0.7, 0.2, 0.3, 60.0, {3.0, 1.0, -0.1}, 0.5, 0.02, -0.01);
  Matrix10 pf = diagonalCovariance(10.0, 0.05, 0.05, 0.02);
  pf(0, 3) = pf(3, 0) = 0.9 * 10.0 * 0.05;
  const Matrix10 pb = diagonalCovariance(1.0, 0.05, 0.05, 0.02);
  const auto b = repeat(truth, kN);
  const MergeResult r = merge(repeat(fs, kN), b, pf, pb);
  for (std::size_t i = 0; i < b.size(); ++i) EXPECT_NEAR(r.states[i], b[i], 1e-12) << i;
}

TEST_F(TimeSlotMerge, DiagonalOnlyIgnoresCrossCovariances) {
  const State fs = makeState(0.7 + 0.3 / kRadius, 0.2, 0.3, 51.0, {3.05, 1.0, -0.1}, 0.5, 0.02, -0.01);
  const auto f = repeat(fs, kN), b = repeat(truth, kN);
  Matrix10 correlated = converged;
  correlated(3, 4) = correlated(4, 3) = 0.8 * std::sqrt(converged(3, 3) * converged(4, 4));
  correlated(0, 1) = correlated(1, 0) = 0.5 * converged(0, 0);
  const Matrix10 wider = converged * 2.0;
  const MergeResult plain = merge(f, b, converged, wider, 1, true);
  const MergeResult withCross = merge(f, b, correlated, wider, 1, true);
  EXPECT_EQ(plain.states, withCross.states);
  EXPECT_EQ(plain.covariance, withCross.covariance);
  EXPECT_NE(merge(f, b, correlated, wider).states, plain.states);
}

TEST_F(TimeSlotMerge, ADriftingSolutionWithAWellKnownAzimuthOffsetDoesNotPullThePosition) {
  // As just after a first fix: the forward solution 40 m sd, drifting 0 to 40 m north over the slot, its
  // azimuth offset known to 1e-6 deg; the backward one at the truth to 1 cm with an offset known to 0.009
  // deg (as much, in radians, as a kilometre of position).
  const double dLat = 1.0 / kRadius;
  std::vector<double> f, b;
  for (int k = 0; k < kN; ++k) {
    const State fs =
        makeState(0.7 + 40.0 * k / (kN - 1) * dLat, 0.2, 0.3, 50.0, {3.0, 1.0, -0.1}, 0.5, 0.02, -0.01);
    f.insert(f.end(), fs.begin(), fs.end());
    b.insert(b.end(), truth.begin(), truth.end());
  }
  Matrix10 pf = diagonalCovariance(40.0, 0.3, 40.0, 0.02);
  pf(2, 2) = 1e-12;
  Matrix10 pb = diagonalCovariance(0.01, 0.3, 0.05, 0.02);
  pb(2, 2) = 0.009 * 0.009;
  const MergeResult r = merge(f, b, pf, pb);
  for (int k = 0; k < kN; ++k)
    EXPECT_NEAR((latitudeOf(r.states.data() + k * kNavigationStateSize) - 0.7) * kRadius, 0.0, 0.005) << k;
}

TEST_F(TimeSlotMerge, ASingularCovarianceFailsAndLeavesOutputsAndMemoryAsTheyWere) {
  const auto f = repeat(truth, kN);
  Matrix10 unestimated = converged;
  unestimated(4, 4) = 0.0;
  for (bool diagonalOnly : {false, true}) {
    for (const auto& [pf, pb] : {std::pair{converged, unestimated}, std::pair{unestimated, converged}}) {
      std::vector<double> work(f.size()), merged(f.size(), -7.0);
      std::array<double, kMergeCovarianceCount> covariance;
      covariance.fill(-7.0);
      MergeState state{};
      state.mergeLogLikelihood = -3.0;
      const TimeSlotMergeInputs in{f.data(), f.data(), pf.data(), pb.data(), kN, diagonalOnly, 1};
      EXPECT_FALSE(vorna_mergeTimeSlot(in, work.data(), merged.data(), covariance.data(), state));
      EXPECT_EQ(merged, std::vector<double>(f.size(), -7.0));
      for (double c : covariance) EXPECT_EQ(c, -7.0);
      EXPECT_EQ(state.mergeLogLikelihood, -3.0);
      EXPECT_EQ(state.junction.junctionReady, 0);
    }
  }
}

TEST_F(TimeSlotMerge, ASingularCovarianceOfTheSolutionLeftOutDoesNotMatter) {
  const State fs = makeState(0.7 + 1e-5, 0.2, 0.3, 60.0, {3.0, 1.0, -0.1}, 0.6, 0.02, -0.01);
  Matrix10 aligning = diagonalCovariance(0.5, 0.3, 0.05, 5.0);
  aligning(4, 4) = 0.0;
  const auto f = repeat(fs, kN), b = repeat(truth, kN);
  std::vector<double> work(f.size()), merged(f.size());
  std::array<double, kMergeCovarianceCount> covariance{};
  MergeState state{};
  const TimeSlotMergeInputs in{f.data(), b.data(), aligning.data(), converged.data(), kN, false, 1};
  ASSERT_TRUE(vorna_mergeTimeSlot(in, work.data(), merged.data(), covariance.data(), state));
  EXPECT_EQ(merged, b);
  EXPECT_DOUBLE_EQ(covariance[10], converged(4, 4));
}

// A covariance with correlations, A·Aᵀ for A = diag(sd)·(I + 0.3·R), R fixed by the seed.
Matrix10 correlatedCovariance(const Vector10& sd, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  Matrix10 r;
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j) r(i, j) = u(rng);
  const Matrix10 a = sd.asDiagonal() * (Matrix10::Identity() + 0.3 * r);
  return a * a.transpose();
}

double horizontalDistance(const double* a, const double* b) {
  double la, oa, lb, ob;
  vorna_positionLatLon(a, &la, &oa);
  vorna_positionLatLon(b, &lb, &ob);
  return std::hypot(la - lb, (oa - ob) * std::cos(la)) * kRadius;
}

// A slot of 200 samples is merged from a few of them, merged exactly, and the others interpolated: each
// sample is still what its own merge, with both solutions' covariances at that sample, gives it.
TEST_F(TimeSlotMerge, EverySampleOfAnInterpolatedSlotIsItsOwnMerge) {
  constexpr int n = 200;
  std::vector<double> f, b;
  for (int k = 0; k < n; ++k) {
    const double t = k / 200.0;
    const State fs = makeState(0.7 + 5.0 * t / kRadius, 0.2, 0.3, 50.0 + 0.2 * t,
                               {5.0, 0.3 * std::sin(3 * t), 0.1}, 0.5 + 0.02 * t, 0.02, -0.01);
    const State bs =
        makeState(0.7 + (5.0 * t + 0.012 + 0.004 * t * t) / kRadius, 0.2 - 0.008 / kRadius, 0.3, 50.03,
                  {5.002, 0.3 * std::sin(3 * t) - 0.001, 0.1}, 0.5 + 0.02 * t + 2e-5, 0.0201, -0.0101);
    f.insert(f.end(), fs.begin(), fs.end());
    b.insert(b.end(), bs.begin(), bs.end());
  }
  Vector10 sd;
  sd << 0.02, 0.02, 1e-6, 0.03, 0.005, 0.005, 0.004, 0.003, 0.003, 0.01;
  const Matrix10 pf0 = correlatedCovariance(sd, 1), pf1 = correlatedCovariance(sd * 1.3, 1);
  const Matrix10 pb0 = correlatedCovariance(sd * 1.2, 2), pb1 = correlatedCovariance(sd * 1.5, 2);
  for (int model : {1, 5}) {
    SCOPED_TRACE(model);
    std::vector<double> work(f.size()), merged(f.size()), samples(kMergeCovarianceCount * n);
    std::array<double, kMergeCovarianceCount> last{};
    MergeState state{};
    TimeSlotMergeInputs in{f.data(), b.data(), pf0.data(), pb0.data(), n, false, model};
    in.forwardEndCovariance = pf1.data();
    in.backwardEndCovariance = pb1.data();
    ASSERT_TRUE(vorna_mergeTimeSlot(in, work.data(), merged.data(), last.data(), state, samples.data()));
    double worstPosition = 0.0, worstAltitude = 0.0, worstVelocity = 0.0, worstCovariance = 0.0;
    for (int k = 0; k < n; ++k) {
      // The sample alone, with the covariances of its instant.
      const double u = static_cast<double>(k) / n;
      const Matrix10 pf = (1.0 - u) * pf0 + u * pf1;
      const Matrix10 pb = u * pb0 + (1.0 - u) * pb1;
      std::vector<double> one(kNavigationStateSize), oneWork(kNavigationStateSize);
      std::array<double, kMergeCovarianceCount> oneCovariance{};
      MergeState fresh{};
      TimeSlotMergeInputs sample{f.data() + k * kNavigationStateSize,
                                 b.data() + k * kNavigationStateSize,
                                 pf.data(),
                                 pb.data(),
                                 1,
                                 false,
                                 model};
      sample.backwardEndCovariance = pb.data();
      ASSERT_TRUE(vorna_mergeTimeSlot(sample, oneWork.data(), one.data(), oneCovariance.data(), fresh));
      const double* s = merged.data() + k * kNavigationStateSize;
      worstPosition = std::max(worstPosition, horizontalDistance(s, one.data()));
      worstAltitude = std::max(worstAltitude, std::fabs(s[4] - one[4]));
      for (int i = 5; i < 8; ++i) worstVelocity = std::max(worstVelocity, std::fabs(s[i] - one[i]));
      for (int i : {0, 4, 8, 9, 10, 14, 18, 19, 23, 27}) {
        const double* c = samples.data() + kMergeCovarianceCount * k;
        worstCovariance = std::max(worstCovariance, std::fabs(c[i] - oneCovariance[i]) / oneCovariance[i]);
      }
    }
    EXPECT_LT(worstPosition, 2e-5);
    EXPECT_LT(worstAltitude, 2e-5);
    EXPECT_LT(worstVelocity, 2e-4);
    EXPECT_LT(worstCovariance, 2e-4);
  }
}

// A pass tens of kilometres off with a deviation of tens of kilometres, its azimuth offset three of its
// deviations of a ten-thousandth of a degree off and tied to its position, and its altitude metres off:
// the merge is the other pass over the position, the azimuth offset and the vertical channel, and still
// combines what both know (the level). Through the tie, the combination of all states lay 290 of its
// deviations from the pass that knows the position, and the merge took that pass alone, level and all.
TEST_F(TimeSlotMerge, APassThatKnowsNothingOfThePositionLeavesItAndTheStatesNoPassLearnsWithoutIt) {
  const double dLat = 1.0 / kRadius;
  const State fs = makeState(0.7 + 20000.0 * dLat, 0.2 + 15000.0 * dLat, 0.3 + 3e-4 / kDeg, 55.0,
                             {3.1, 1.0, -0.05}, 0.5 + 0.5 / kDeg, 0.02 + 0.01 / kDeg, -0.01);
  Matrix10 pf = diagonalCovariance(50000.0, 10.0, 0.2, 0.02);
  pf(2, 2) = 1e-4 * 1e-4;
  pf(9, 9) = 1.0;
  pf(0, 2) = pf(2, 0) = 0.9999 * 50000.0 * 1e-4;
  Matrix10 pb = diagonalCovariance(5.0, 3.0, 0.1, 0.02);
  pb(2, 2) = 1e-6 * 1e-6;
  pb(9, 9) = 0.04;
  const auto b = repeat(truth, kN);
  const MergeResult r = merge(repeat(fs, kN), b, pf, pb);
  for (int k = 0; k < kN; ++k) {
    const double* s = r.states.data() + k * kNavigationStateSize;
    const double* t = b.data() + k * kNavigationStateSize;
    EXPECT_LT(horizontalDistance(s, t), 1e-6) << k;
    EXPECT_NEAR(s[4], t[4], 1e-9) << k;
    EXPECT_NEAR(vorna_azimuthOffset(s), vorna_azimuthOffset(t), 1e-12) << k;
    // The level, known alike to both, lies between them.
    double roll = 0.0, fRoll = 0.0, bRoll = 0.0, heading, pitch;
    vorna_quatToAngles(&heading, &roll, &pitch, s + 8);
    vorna_quatToAngles(&heading, &fRoll, &pitch, fs.data() + 8);
    vorna_quatToAngles(&heading, &bRoll, &pitch, t + 8);
    EXPECT_GT(std::fabs(roll - bRoll), 0.2 * std::fabs(fRoll - bRoll)) << k;
    EXPECT_LT(std::fabs(roll - bRoll), 0.8 * std::fabs(fRoll - bRoll)) << k;
  }
  // Its deviations are the other pass's there.
  EXPECT_NEAR((r.covariance[0] + r.covariance[4]) * kRadius * kRadius, pb(0, 0) + pb(1, 1), 1e-9);
  EXPECT_DOUBLE_EQ(r.covariance[9], pb(3, 3));
}

// Two passes that disagree beyond their covariances slot after slot, though never so far at one sample,
// while one claims to know every tested state five times better: once half a minute has shown it, the
// other is left out. Two passes that claim alike are combined however long they disagree.
TEST_F(TimeSlotMerge, PassesThatDisagreeForHalfAMinuteLeaveOutTheOneThatClaimedFarWorse) {
  constexpr int n = 16;
  const double dLat = 1.0 / kRadius;
  const Matrix10 wide = diagonalCovariance(10.0, 1.0, 0.1, 0.1);
  const Matrix10 narrow = diagonalCovariance(2.0, 1.0, 0.02, 0.02);
  // 1.85 combined deviations off in each tested state: a distance of 4.9 over the seven.
  const double sdPosition = std::sqrt(100.0 + 4.0), sdVelocity = std::sqrt(0.01 + 0.0004);
  const double sdAttitude = std::sqrt(0.01 + 0.0004);
  const double off = 1.85;
  const State fs =
      makeState(0.7 + off * sdPosition / std::sqrt(2.0) * dLat,
                0.2 + off * sdPosition / std::sqrt(2.0) * dLat / std::cos(0.7), 0.3, 50.0,
                {3.0 + off * sdVelocity, 1.0 + off * sdVelocity, -0.1}, 0.5 + off * sdAttitude / kDeg,
                0.02 + off * sdAttitude / kDeg, -0.01 + off * sdAttitude / kDeg);
  for (const bool alike : {false, true}) {
    SCOPED_TRACE(alike ? "claimed alike" : "the backward pass claims far better");
    const Matrix10& pb = alike ? wide : narrow;
    const auto f = repeat(fs, n), b = repeat(truth, n);
    MergeState state{};
    std::vector<double> work(f.size()), merged(f.size());
    std::array<double, kMergeCovarianceCount> covariance{};
    const TimeSlotMergeInputs in{f.data(), b.data(), wide.data(), pb.data(), n, false, 1};
    double first = 0.0, last = 0.0;
    for (int slot = 0; slot < 60; ++slot) {
      ASSERT_TRUE(vorna_mergeTimeSlot(in, work.data(), merged.data(), covariance.data(), state));
      const double distance = horizontalDistance(merged.data() + (n - 1) * kNavigationStateSize, b.data());
      if (slot == 0) first = distance;
      last = distance;
    }
    EXPECT_GT(first, 0.5);
    if (alike) {
      EXPECT_NEAR(last, first, 1e-6);
    } else {
      EXPECT_LT(last, 1e-9);
    }
  }
}

State advanced(const State& s, int k, double climb) {
  State out = s;
  out[4] += climb * k;
  return out;
}

TEST(SlotJunction, JoinsSlotsAndLeavesTheirLastSamples) {
  constexpr int n = 8;
  const State base = makeState(0.7, 0.2, 0.3, 50.0, {3.0, 1.0, -0.1}, 0.5, 0.02, -0.01);
  std::vector<double> slot1, slot2, slot3;
  for (int k = 0; k < n; ++k) {
    const State s1 = advanced(base, k, 0.1), s2 = advanced(base, n + k, 0.1);
    slot1.insert(slot1.end(), s1.begin(), s1.end());
    slot2.insert(slot2.end(), s2.begin(), s2.end());
    State s3 = advanced(base, 2 * n + k, 0.1);
    s3[4] += 1.0;  // a 1 m jump at the start of the third slot
    if (k == 0) {
      for (int i : {0, 1, 2, 3}) s3[i] = -s3[i];  // stored with a negative scalar part
    }
    slot3.insert(slot3.end(), s3.begin(), s3.end());
  }
  SlotJunctionMemory memory{};
  std::vector<double> out(slot1.size());
  vorna_slotJunctionSmoothing(out.data(), slot1.data(), n, memory);
  EXPECT_EQ(out, slot1);
  vorna_slotJunctionSmoothing(out.data(), slot2.data(), n, memory);
  for (std::size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], slot2[i], 1e-12) << i;
  vorna_slotJunctionSmoothing(out.data(), slot3.data(), n, memory);
  for (int k = 0; k < n; ++k) {
    const double w = static_cast<double>(n - k - 1) / n;
    EXPECT_NEAR(out[k * kNavigationStateSize + 4], slot3[k * kNavigationStateSize + 4] - w * 1.0, 1e-9) << k;
  }
  const int last = (n - 1) * kNavigationStateSize;
  for (int i = 0; i < kNavigationStateSize; ++i) EXPECT_EQ(out[last + i], slot3[last + i]);
  // The negated first quaternion gave no jump of its own: the position stays the input's up to sign.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(std::fabs(out[i]), std::fabs(slot3[i]), 1e-12);
}

TEST_F(TimeSlotMerge, TheJunctionMovesASlotThatAFixMadeBetterByNoMoreThanTwiceItsDeviation) {
  // A slot 0.5 m north of the truth with 1 m sd, then one at the truth with 2 cm, as after a fix: the
  // second slot's first samples stay within twice its deviation of it.
  const double dLat = 1.0 / kRadius;
  const State off = makeState(0.7 + 0.5 * dLat, 0.2, 0.3, 50.0, {0.0, 0.0, 0.0}, 0.5, 0.02, -0.01);
  const State on = makeState(0.7, 0.2, 0.3, 50.0, {0.0, 0.0, 0.0}, 0.5, 0.02, -0.01);
  const Matrix10 wide = diagonalCovariance(1.0, 0.3, 0.05, 0.02);
  const Matrix10 narrow = diagonalCovariance(0.02, 0.3, 0.05, 0.02);
  MergeState state{};
  std::vector<double> work(kN * kNavigationStateSize), merged(work.size());
  std::array<double, kMergeCovarianceCount> covariance{};
  const auto first = repeat(off, kN), second = repeat(on, kN);
  const TimeSlotMergeInputs before{first.data(), first.data(), wide.data(), wide.data(), kN, false, 1};
  ASSERT_TRUE(vorna_mergeTimeSlot(before, work.data(), merged.data(), covariance.data(), state));
  const TimeSlotMergeInputs after{second.data(), second.data(), narrow.data(), narrow.data(), kN, false, 1};
  ASSERT_TRUE(vorna_mergeTimeSlot(after, work.data(), merged.data(), covariance.data(), state));
  // The merged slot's horizontal deviation: 2 cm / sqrt(2) per axis, 2 cm in all.
  const double limit = 2.0 * 0.02;
  for (int k = 0; k < kN; ++k) {
    const double north = (latitudeOf(merged.data() + k * kNavigationStateSize) - 0.7) * kRadius;
    EXPECT_LE(std::fabs(north), limit + 1e-6) << k;
  }
  // Its first sample takes (n - 1) / n of the jump that is spread.
  EXPECT_NEAR((latitudeOf(merged.data()) - 0.7) * kRadius, limit * (kN - 1) / kN, 1e-6);
}

class MergeExport : public ::testing::Test {
 protected:
  void SetUp() override { VORNA_PreInitialize(); }
  void TearDown() override { VORNA_Terminate(); }
};

TEST_F(MergeExport, MergesOneSlotAndRefusesWhatItCannotHold) {
  VornaState& s = vorna_state();
  s.configuration.kalmanImuCount = 4;
  const State t = makeState(0.7, 0.2, 0.3, 50.0, {3.0, 1.0, -0.1}, 0.5, 0.02, -0.01);
  const auto f = repeat(t, 4);
  const Matrix10 p = diagonalCovariance(0.5, 0.3, 0.05, 0.02);
  std::vector<double> out(f.size());
  double covariance[kMergeCovarianceCount];
  ASSERT_EQ(VORNA_FwdBwdMergeOneTimeSlot(f.data(), f.data(), p.data(), p.data(), out.data(), covariance), 0);
  for (std::size_t i = 0; i < f.size(); ++i) EXPECT_NEAR(out[i], f[i], 1e-12);
  EXPECT_NEAR(covariance[9], p(3, 3) / 2.0, 1e-15);
  EXPECT_EQ(VORNA_FwdBwdMergeOneTimeSlot(f.data(), nullptr, p.data(), p.data(), out.data(), covariance), 2);
  // A singular covariance is an error, not infinities or NaN handed on as smoothed states.
  const Matrix10 zero = Matrix10::Zero();
  std::vector<double> untouched(f.size(), 5.0);
  EXPECT_EQ(
      VORNA_FwdBwdMergeOneTimeSlot(f.data(), f.data(), p.data(), zero.data(), untouched.data(), covariance),
      1);
  EXPECT_EQ(untouched, std::vector<double>(f.size(), 5.0));
  s.configuration.kalmanImuCount = kMergeSlotCapacity + 1;
  EXPECT_EQ(VORNA_FwdBwdMergeOneTimeSlot(f.data(), f.data(), p.data(), p.data(), out.data(), covariance), 2);
  // A new run starts without the junction memory of the last one.
  EXPECT_EQ(s.core.merge.junction.junctionReady, 1);
  VORNA_PreInitialize();
  EXPECT_EQ(vorna_state().core.merge.junction.junctionReady, 0);
}

}  // namespace
