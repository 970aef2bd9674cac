/*
 * Checks how group switches become a filter layout, and then that the weights for such a layout
 * give sigma points with the right statistics. Switches set the estimated groups, these set the
 * state count and the one-based group starts, and the state and noise counts set the number of
 * sigma points. Layouts edited by hand go through a recount before their derived fields are read.
 * Apart from the two helpers, which build fresh values per call, the tests share nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "vorna/core/kalman_state_layout.h"
#include "vorna/core/sigma_points.h"

namespace {

// The list holds switch numbers, not group numbers; the two differ for 1 and 2. Switches not
// listed stay 0.
KalmanStateLayout build(std::initializer_list<int> onSwitches, bool waterCurrentByDefault = false,
                        int value = 1) {
  std::int32_t switches[kStateGroupCount] = {};
  for (int s : onSwitches) switches[s] = value;
  KalmanStateLayout layout{};
  vorna_buildStateLayout(switches, waterCurrentByDefault, layout);
  return layout;
}

// Starts are one-based, which leaves 0 free to mean that the group is not estimated.
std::uint16_t startOf(const KalmanStateLayout& layout, int group) {
  std::uint16_t starts[kStateGroupCount];
  vorna_stateGroupStarts(layout.stateGroupEstimated, starts);
  return starts[group];
}

TEST(StateLayout, DefaultLayoutHasTheTenBaseStates) {
  const KalmanStateLayout layout = build({});
  EXPECT_EQ(layout.stateCount, 10);
  EXPECT_EQ(layout.noiseStateCount, 0);
  // One central point plus a pair per state: 2 * 10 + 1 = 21. The water current adds two states
  // below, hence 2 * 12 + 1 = 25.
  EXPECT_EQ(layout.sigmaPointCount, 21);
  for (int g = 0; g < kStateGroupCount; ++g) EXPECT_EQ(startOf(layout, g), 0) << g;

  const KalmanStateLayout current = build({}, true);
  EXPECT_EQ(current.stateCount, 12);
  EXPECT_EQ(current.sigmaPointCount, 25);
  EXPECT_EQ(startOf(current, waterCurrent), 11);
}

TEST(StateLayout, SwitchesOneAndTwoAreExchanged) {
  const KalmanStateLayout accOnly = build({1});
  EXPECT_EQ(accOnly.stateGroupEstimated[accBias], 1);
  EXPECT_EQ(accOnly.stateGroupEstimated[gyroScaleFactor], 0);
  EXPECT_EQ(startOf(accOnly, accBias), 11);

  // Both groups have three states, so gyroBias takes 11 to 13 and accBias 14 to 16, right behind
  // it.
  const KalmanStateLayout biases = build({0, 1});
  EXPECT_EQ(startOf(biases, gyroBias), 11);
  EXPECT_EQ(startOf(biases, accBias), 14);
  EXPECT_EQ(biases.stateCount, 16);
  EXPECT_EQ(biases.sigmaPointCount, 33);

  // With a switch on, the water current follows its own switch only.
  EXPECT_EQ(build({0}, true).stateGroupEstimated[waterCurrent], 0);
}

// A test for nonzero would not do: 2 and -1 both leave the ten base states alone.
TEST(StateLayout, OnlyTheValueOneSwitchesAGroupOn) {
  EXPECT_EQ(build({4}, false, 2).stateCount, 10);
  EXPECT_EQ(build({4}, false, -1).stateCount, 10);
}

// This group has 30 states, so it passes the limit of 16 optional states with no other group on.
TEST(StateLayout, BeaconGroupAloneExceedsTheCapacity) {
  const KalmanStateLayout beacons = build({7});
  EXPECT_EQ(startOf(beacons, lblBeaconOffsets), 11);
  EXPECT_EQ(beacons.stateCount, 40);
  EXPECT_FALSE(vorna_layoutFitsCapacity(beacons, false));
}

TEST(StateLayout, CapacityOverEverySwitchCombination) {
  // Every one of the 2^23 combinations: the count is 10 plus the sizes of the groups switched on, and
  // the layout fits exactly when at most 16 optional states are on (6 with heading hypotheses).
  std::int32_t switches[kStateGroupCount];
  KalmanStateLayout layout{};
  std::uint32_t fitting = 0;
  for (std::uint32_t mask = 0; mask < (1U << kStateGroupCount); ++mask) {
    int optional = 0;
    for (int s = 0; s < kStateGroupCount; ++s) {
      switches[s] = (mask >> s) & 1U;
      // Sizes are indexed by group and switches by switch number, so 1 and 2 are exchanged to look
      // up the size.
      if (switches[s] != 0) optional += kStateGroupSizes[s == 1 ? 2 : (s == 2 ? 1 : s)];
    }
    vorna_buildStateLayout(switches, false, layout);
    const bool fits = vorna_layoutFitsCapacity(layout, false);
    // With the second argument true the limit is 2 optional states, 12 in all; with false it is
    // 16, 26 in all. The loop stops at the first mismatch, as a systematic error could otherwise
    // report millions of failures.
    if (layout.stateCount != 10 + optional || fits != (optional <= 16) ||
        vorna_layoutFitsCapacity(layout, true) != (optional <= 2)) {
      ADD_FAILURE() << "mask " << mask;
      break;
    }
    fitting += fits ? 1 : 0;
  }
  EXPECT_EQ(fitting, 752242U);
}

TEST(StateLayout, RecountRefreshesNoiseAndConsiderGroups) {
  // Switches 6 and 8 bring the state count to 14. The flags below are then edited directly, so the
  // counts are stale until the recount.
  KalmanStateLayout layout = build({6, 8});
  layout.stateGroupNoise[6] = 1;  // estimated groups drop their noise mode
  layout.stateGroupNoise[4] = 1;
  layout.considerGroupActive[0] = 1;
  layout.considerGroupActive[1] = 1;
  vorna_recountStateLayout(layout);
  EXPECT_EQ(layout.stateGroupNoise[6], 0);
  EXPECT_EQ(layout.noiseStateCount, 1);
  EXPECT_EQ(layout.considerGroupActive[2], 1);
  EXPECT_EQ(layout.considerGroupActive[3], 1);
  EXPECT_EQ(layout.considerGroupActive[4], 0);
  EXPECT_EQ(layout.considerStateCount, 3 + 3 + 2 + 2);
  // Estimated and noise states each add a pair of points, but the ten consider states add none
  // here: 2 * 15 + 1 = 31.
  EXPECT_EQ(layout.sigmaPointCount, 2 * (14 + 1) + 1);
}

TEST(StateLayout, SigmaPointCountSaturates) {
  EXPECT_EQ(vorna_sigmaPointCountOf(10, 0), 21);
  // 2 * 32767 + 1 is exactly the largest 16-bit value. One state more would give 65537, which
  // would wrap to 1 without saturation.
  EXPECT_EQ(vorna_sigmaPointCountOf(32767, 0), 65535);
  EXPECT_EQ(vorna_sigmaPointCountOf(32768, 0), 65535);
  EXPECT_EQ(vorna_sigmaPointCountOf(60000, 10000), 65535);
}

TEST(SigmaPoints, SymmetricSetReproducesMeanAndCovariance) {
  const int n = 16;
  KalmanStateLayout layout = build({0, 1});
  // The arrays below are sized by n, so a different state count must end the test before they are
  // indexed.
  ASSERT_EQ(layout.stateCount, n);
  FilterWeights weights{};
  vorna_initFilterWeights(layout, weights);
  // These weights fit together: the mean weights sum to 0.5 + 32 * 0.5 / 32 = 1, and each pair
  // adds 2 * wc * gamma * gamma = 2 * 2 * 0.25 = 1 times its outer product, which yields L * L^T.
  EXPECT_EQ(weights.gamma, 0.5);
  EXPECT_EQ(weights.w0m, 0.5);
  EXPECT_EQ(weights.w0c, 0.0);
  EXPECT_EQ(weights.wc, 2.0);
  EXPECT_DOUBLE_EQ(weights.wm, 0.5 / 32.0);
  EXPECT_DOUBLE_EQ(weights.sqrtWc, std::sqrt(2.0));

  std::mt19937 rng(3);
  std::uniform_real_distribution<double> value(-2.0, 2.0);
  double x[n], l[n * n] = {};
  for (int i = 0; i < n; ++i) {
    x[i] = value(rng);
    // Only the lower triangle is filled; the initialiser keeps the upper one zero, as in a
    // Cholesky factor.
    for (int j = 0; j <= i; ++j) l[i + n * j] = value(rng);
  }
  SigmaPointStore store{};
  const int count = layout.sigmaPointCount;
  for (int i = 0; i < n; ++i) {
    store.column(0)[i] = x[i];
    // Column j of the factor goes to store columns 1 + j and 17 + j with opposite signs, so the
    // offsets cancel in the mean.
    for (int j = 0; j < n; ++j) {
      store.column(1 + j)[i] = x[i] + weights.gamma * l[i + n * j];
      store.column(1 + n + j)[i] = x[i] - weights.gamma * l[i + n * j];
    }
  }
  // The weighted statistics of the store, written out from their definition.
  double mean[n], covariance[n * n];
  for (int i = 0; i < n; ++i) {
    double sum = 0.0;
    for (int j = 1; j < count; ++j) sum += store.column(j)[i];
    mean[i] = weights.w0m * store.column(0)[i] + weights.wm * sum;
  }
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      double sum = weights.w0c * (store.column(0)[r] - mean[r]) * (store.column(0)[c] - mean[c]);
      for (int j = 1; j < count; ++j) {
        sum += weights.wc * (store.column(j)[r] - mean[r]) * (store.column(j)[c] - mean[c]);
      }
      covariance[r + n * c] = sum;
    }
  }
  for (int i = 0; i < n; ++i) {
    EXPECT_NEAR(mean[i], x[i], 1e-14);
    for (int j = 0; j < n; ++j) {
      double llt = 0.0;
      for (int k = 0; k < n; ++k) llt += l[i + n * k] * l[j + n * k];
      EXPECT_NEAR(covariance[i + n * j], llt, 1e-12);
    }
  }
}

}  // namespace
