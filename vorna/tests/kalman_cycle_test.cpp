// The Kalman cycle on the library state, driven by the IMU samples of the trajectory simulator.
#include "vorna/core/kalman_cycle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "vorna/core/sigma_statistics.h"
#include "vorna/tests/strapdown_test_support.h"

namespace {

using strapdown_test::kDeg;

struct Statistics {
  std::vector<double> mean;
  std::vector<double> variance;
};

Statistics storedStatistics() {
  const KalmanState& k = vorna_state().core.kalman;
  const int n = k.layout.stateCount;
  const int columns = k.layout.sigmaPointCount;
  std::vector<double> x(static_cast<size_t>(n * columns));
  MatrixSize size{};
  vorna_extractSigmaPoints(k.layout.stateCount, k.layout.sigmaPointCount, k.sigmaPoints.values, x.data(),
                           size);
  Statistics s;
  s.mean.assign(static_cast<size_t>(n), 0.0);
  std::int32_t length = 0;
  vorna_sigmaPointMean(x.data(), size, k.layout.stateCount, k.layout.sigmaPointCount, k.weights,
                       s.mean.data(), length);
  std::vector<double> p(static_cast<size_t>(n * n));
  MatrixSize pSize{};
  vorna_sigmaPointCovariance(x.data(), size, s.mean.data(), k.weights, p.data(), pSize);
  for (int i = 0; i < n; ++i) s.variance.push_back(p[i + n * i]);
  return s;
}

// Empties the model table that the initialisation filled, so a test sees only the models it sets.
void clearMeasurementModels(VornaState& s) {
  for (int family = 1; family <= kMeasurementFamilyCount; ++family)
    vorna_setMeasurementModel(s, family, nullptr);
}

// Runs `seconds` of the trajectory through the IMU step with a Kalman cycle after every closing sample.
class Mission {
 public:
  Mission(std::unique_ptr<vorna_sim::Trajectory> trajectory, bool noise)
      : trajectory_(std::move(trajectory)) {
    strapdown_test::RunSettings settings;
    strapdown_test::initialiseAt(vorna_sim::trueState(*trajectory_, 0.0), settings);
    if (!noise) {
      VornaState& s = vorna_state();
      s.tuning.gyroRandomWalk = 0.0;
      for (double& sd : s.tuning.accelerometerNoiseSd) sd = 0.0;
      for (double& sd : s.tuning.gyroNoiseSd) sd = 0.0;
    }
  }

  // beforeCycle, when given, sets what each Kalman cycle is to find.
  void run(double seconds, const std::function<void()>& beforeCycle = nullptr) {
    const int count = static_cast<int>(std::lround(seconds * 100.0));
    const std::vector<vorna_sim::ImuSample> samples = vorna_sim::imuSamples(*trajectory_, time_, 0.01, count);
    for (const vorna_sim::ImuSample& sample : samples) {
      strapdown_test::feed(sample, false);
      if (vorna_state().core.imuStep.kalmanCycleDue == 0) continue;
      if (beforeCycle) beforeCycle();
      vorna_kalmanStep(vorna_state());
    }
    time_ += seconds;
  }

 private:
  std::unique_ptr<vorna_sim::Trajectory> trajectory_;
  double time_ = 0.0;
};

TEST(KalmanCycle, WithoutErrorsOrNoiseTheSigmaSetKeepsItsMeanOnTheStrapdownSolution) {
  Mission mission(vorna_sim::constantTurnTrajectory(45 * kDeg, 7 * kDeg, 100.0, 10.0, 0.5 * kDeg), false);
  const Statistics start = storedStatistics();
  mission.run(20.0);
  const VornaState& s = vorna_state();
  EXPECT_EQ(s.core.kalmanCycle.kalmanCycleCount, 20U);
  // The central point stays on the strapdown solution; the mean moves only by the second-order terms of
  // the spread (the level uncertainty tilts part of gravity into the vertical channel).
  const Statistics end = storedStatistics();
  for (size_t i = 0; i < end.mean.size(); ++i) {
    EXPECT_NEAR(s.core.kalman.cumulativeCorrection[i], 0.0, 1e-12) << i;
    EXPECT_NEAR(end.mean[i], 0.0, 0.05 * std::sqrt(end.variance[i])) << i;
  }
  // The error dynamics move the spread: the position variance grows from the velocity uncertainty.
  EXPECT_GT(end.variance[0], start.variance[0]);
  EXPECT_TRUE(s.core.kalmanCycle.passReport[0].noiseApplied);
}

TEST(KalmanCycle, ProcessNoiseGrowsTheAttitudeVariance) {
  Mission quiet(vorna_sim::restTrajectory(45 * kDeg, 7 * kDeg, 0.0, 30 * kDeg, 0.0, 0.0), false);
  quiet.run(10.0);
  const Statistics withoutNoise = storedStatistics();
  Mission noisy(vorna_sim::restTrajectory(45 * kDeg, 7 * kDeg, 0.0, 30 * kDeg, 0.0, 0.0), true);
  noisy.run(10.0);
  const Statistics withNoise = storedStatistics();
  for (int i = 7; i < 10; ++i) EXPECT_GT(withNoise.variance[i], withoutNoise.variance[i]) << i;
}

TEST(KalmanCycle, AFallbackOrAnAlignmentNotStartedLeavesTheFilterAsItWas) {
  for (int variant = 0; variant < 2; ++variant) {
    SCOPED_TRACE(variant == 0 ? "fallback" : "alignment state 0");
    Mission mission(vorna_sim::restTrajectory(45 * kDeg, 7 * kDeg, 0.0, 30 * kDeg, 0.0, 0.0), true);
    mission.run(3.0);
    VornaState& s = vorna_state();
    const KalmanState before = s.core.kalman;
    const std::uint32_t cycles = s.core.kalmanCycle.kalmanCycleCount;
    if (variant == 0) {
      s.core.correctedNavigation.memory.kalmanSnapshot.kalmanFallback = 1;
    } else {
      s.configuration.alignmentState = 0;
    }
    s.sensorActive.flags[11] = 1;
    vorna_kalmanStep(s);
    EXPECT_EQ(s.core.kalmanCycle.kalmanCycleCount, cycles);
    for (int k = 0; k < kMaxStateCount * kMaxSigmaPointCount; ++k) {
      ASSERT_EQ(s.core.kalman.sigmaPoints.values[k], before.sigmaPoints.values[k]);
    }
    for (int i = 0; i < kMaxStateCount; ++i)
      EXPECT_EQ(s.core.kalman.cumulativeCorrection[i], before.cumulativeCorrection[i]);
    for (int i = 0; i < kBaseStateCount; ++i) {
      EXPECT_EQ(s.core.kalman.cumulativeBaseCorrection[i], before.cumulativeBaseCorrection[i]);
    }
    // The measurements of the skipped cycle are consumed: none reaches the next cycle.
    EXPECT_EQ(s.sensorActive.flags[11], 0);
  }
}

TEST(KalmanCycle, WithNoAidingSensorTheRelativeSpeedZuptIsForcedOnAVehicleHeldStillAndNeverOnOneThatMoves) {
  // At sea the ZUPT slot is active on every sample but no ZUPT is weighed: it aids nothing.
  for (const int variant : {0, 1, 2}) {
    const bool moving = variant == 1;
    const bool zuptSlotActive = variant == 2;
    SCOPED_TRACE(variant == 0 ? "at rest"
                 : moving     ? "moving"
                              : "at rest, the ZUPT slot active, never weighed");
    Mission mission(moving ? vorna_sim::constantTurnTrajectory(45 * kDeg, 7 * kDeg, 100.0, 10.0, 0.5 * kDeg)
                           : vorna_sim::restTrajectory(45 * kDeg, 7 * kDeg, 100.0, 30 * kDeg, 0.0, 0.0),
                    true);
    VornaState& s = vorna_state();
    clearMeasurementModels(s);
    s.configuration.alignmentState = 1;
    s.core.kalman.hypothesisForm = 1;  // holds the coarse alignment: it waits for a heading hypothesis
    for (ZuptKindConfiguration& kind : s.zupt.kinds) kind.mode = 2;  // no zero update configured
    // The speed ZUPT configured, as at sea, where no detection ever holds the vehicle at rest.
    if (zuptSlotActive) s.zupt.kinds[0].mode = 0;
    for (int cycle = 1; cycle <= 10; ++cycle) {
      mission.run(1.0);
      EXPECT_EQ(s.core.kalmanCycle.noAidingTime, cycle);
      // A zero speed weighed against a vehicle moving at 10 m/s would pull its speed to nothing. With a
      // ZUPT configured the forced one waits for ten seconds without aiding.
      EXPECT_EQ(s.core.kalmanCycle.slotModes[57] == 1, !moving && (!zuptSlotActive || cycle >= 10)) << cycle;
    }
    EXPECT_EQ(s.core.kalmanCycle.aidingPresent, 0);
    if (!moving) {
      for (double sd : s.zupt.kinds[4].noiseSd) EXPECT_EQ(sd, 0.1);
      // With no model in the table nothing is used, and the flag is consumed.
      EXPECT_EQ(s.sensorStatus.status[57], kSlotNoMeasurement);
    }
    EXPECT_EQ(s.sensorActive.flags[57], 0);
    EXPECT_EQ(s.core.kalmanCycle.passReport[0].componentCount, 0);
  }
}

// A log's speed of zero holds a vehicle at rest along its axis alone: through the alignment it is not
// weighed unless something holds the vehicle across as well, and the ZUPT forced after ten seconds
// without aiding holds it instead. A log's speed under way, or one beside a fix, is weighed.
TEST(KalmanCycle, ALogsZeroSpeedAloneIsNotWeighedThroughTheAlignment) {
  constexpr int kLogSlot = 26;
  constexpr int kFixSlot = 1;
  const struct {
    const char* name;
    double speed;  // m/s, the log's measurement
    bool fix;      // a fix of the same cycle
    bool weighed;
  } cases[] = {
      {"at rest, the log alone", 0.05, false, false},
      {"under way", 3.0, false, true},
      {"at rest beside a fix", 0.0, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Mission mission(vorna_sim::restTrajectory(45 * kDeg, 7 * kDeg, 100.0, 30 * kDeg, 0.0, 0.0), true);
    VornaState& s = vorna_state();
    clearMeasurementModels(s);
    s.configuration.alignmentState = 1;
    s.core.kalman.hypothesisForm = 1;
    for (ZuptKindConfiguration& kind : s.zupt.kinds) kind.mode = 2;
    s.sensorConfiguration.speedMode[kLogSlot - kFirstSpeedSlot] = 0;
    if (c.fix) s.sensorConfiguration.positionMode[0] = 0;
    mission.run(12.0, [&] {
      SpeedInput& log = s.sensorInputs.speed[kLogSlot - kFirstSpeedSlot];
      log.speedValue = c.speed;
      log.speedAux1 = 0.05;
      s.sensorActive.flags[kLogSlot] = 1;
      s.sensorActive.flags[kFixSlot] = c.fix ? 1 : 0;
    });
    const std::int32_t mode = s.core.kalmanCycle.slotModes[kLogSlot];
    EXPECT_EQ(mode == kSensorUsable || mode == kSensorUsableInflated, c.weighed) << mode;
    // Ten cycles without aiding: the vehicle held still is held by the forced ZUPT.
    EXPECT_EQ(s.core.kalmanCycle.slotModes[57] == 1, !c.weighed);
  }
}

// A speed measurement of the first velocity error state, through the model table.
void velocityErrorModel(std::int32_t, std::int32_t, const MeasurementContext& context, SlotMeasurement& out) {
  const int n = context.sigmaSize.rows;
  const int columns = context.sigmaSize.columns;
  const FilterWeights& w = *context.weights;
  double mean = w.w0m * context.sigmaPoints[4];
  for (int j = 1; j < columns; ++j) mean += w.wm * context.sigmaPoints[4 + n * j];
  double variance = 0.0;
  for (int j = 1; j < columns; ++j) variance += w.wc * std::pow(context.sigmaPoints[4 + n * j] - mean, 2.0);
  const double noise = 0.01;
  out.availability = 1;
  out.rows = 1;
  out.whiteningColumns = 1;
  out.innovation[0] = -mean;
  out.centralInnovation[0] = -context.sigmaPoints[4];
  out.predictedMean[0] = mean;
  out.whitening[0] = std::sqrt(variance + noise * noise);
  out.noiseRoot[0] = noise;
  for (int j = 0; j < columns; ++j) out.sigmaRows[j] = context.sigmaPoints[4 + n * j];
}

TEST(KalmanCycle, ARegisteredModelUpdatesTheFilter) {
  Mission mission(vorna_sim::restTrajectory(45 * kDeg, 7 * kDeg, 0.0, 30 * kDeg, 0.0, 0.0), true);
  mission.run(2.0);
  VornaState& s = vorna_state();
  clearMeasurementModels(s);
  ASSERT_TRUE(vorna_setMeasurementModel(s, 2, velocityErrorModel));
  EXPECT_FALSE(vorna_setMeasurementModel(s, 16, velocityErrorModel));
  const double before = storedStatistics().variance[4];
  s.sensorConfiguration.speedMode[0] = 0;
  s.sensorConfiguration.maximumSdActive.speed[0] = 1.0;
  s.sensorInputs.speed[0] = SpeedInput{0.0, 0.01, 0.0};
  mission.run(0.99);
  s.sensorActive.flags[11] = 1;
  mission.run(0.01);
  EXPECT_EQ(s.sensorStatus.status[11], kSlotAccepted);
  EXPECT_EQ(s.core.kalmanCycle.passReport[0].componentCount, 1);
  EXPECT_LT(storedStatistics().variance[4], 0.01 * before);
}

TEST(KalmanCycle, HeadingHypothesesAreRankedAndDecided) {
  KalmanState k{};
  k.errorModel = 1;
  k.hypothesisForm = 1;
  std::fill_n(k.hypothesisEnabled, kHypothesisSlots, 1);
  KalmanRequest request{};
  request.hypothesisForm = 1;
  request.likelihoodMode = 2;
  double main[kMaxStateCount] = {};
  // Heading errors (state 3 with the error model 1): 100 is still valid, 100.5 is discarded.
  main[2] = 100.0;
  k.hypothesisSigmaPoints[0][2] = 100.5;
  k.hypothesisSigmaPoints[1][2] = -3.0;
  k.hypothesisLogLikelihood[0] = -1.0;
  k.hypothesisLogLikelihood[1] = -2.0;
  k.hypothesisMeasurementCount[0] = 2;
  k.hypothesisMeasurementCount[1] = 2;
  vorna_rankHypotheses(k, request, main, -4.0, 2, true);
  EXPECT_EQ(k.averageLogLikelihood[0], -4.0);
  EXPECT_EQ(k.averageLogLikelihood[1], -100.0);
  EXPECT_EQ(k.averageLogLikelihood[2], -2.0);
  EXPECT_EQ(k.chosenHypothesis, 2);
  EXPECT_EQ(k.hypothesisDecided, 0);

  // A non-negative log-likelihood resets the average.
  k.hypothesisSigmaPoints[0][2] = 0.0;
  k.hypothesisLogLikelihood[1] = 0.0;
  k.averageLogLikelihood[0] = -100.0;
  k.likelihoodWeight[0] = 0;
  vorna_rankHypotheses(k, request, main, 0.5, 2, true);
  EXPECT_EQ(k.averageLogLikelihood[0], -100.0);
  EXPECT_EQ(k.averageLogLikelihood[2], -100.0);
  EXPECT_EQ(k.chosenHypothesis, 1);

  // The running average weighs by the components behind it; the choice is final at 30 cycles each.
  KalmanState d{};
  d.errorModel = 1;
  std::fill_n(d.hypothesisEnabled, kHypothesisSlots, 1);
  d.hypothesisMeasurementCount[0] = d.hypothesisMeasurementCount[1] = 1;
  d.hypothesisLogLikelihood[0] = d.hypothesisLogLikelihood[1] = -1.0;
  for (int cycle = 1; cycle <= 30; ++cycle) {
    vorna_rankHypotheses(d, request, main, cycle == 1 ? -3.0 : -1.0, 1, true);
    EXPECT_EQ(d.hypothesisDecided, cycle == 30 ? 1 : 0) << cycle;
  }
  EXPECT_NEAR(d.averageLogLikelihood[0], (-3.0 - 29.0) / 30.0, 1e-15);
  EXPECT_EQ(d.likelihoodWeight[0], 30);
  // 60 cycles of one of them decide as well.
  KalmanState e{};
  std::fill_n(e.hypothesisEnabled, kHypothesisSlots, 1);
  for (int cycle = 1; cycle <= 60; ++cycle) {
    vorna_rankHypotheses(e, request, main, -1.0, 1, true);
    EXPECT_EQ(e.hypothesisDecided, cycle == 60 ? 1 : 0) << cycle;
  }
  // Counts saturate.
  e.cyclesWithMeasurements[0] = 65535;
  e.likelihoodWeight[0] = 65535;
  vorna_rankHypotheses(e, request, main, -1.0, 1, true);
  EXPECT_EQ(e.cyclesWithMeasurements[0], 65535);
  EXPECT_EQ(e.likelihoodWeight[0], 65535);
}

// One Kalman cycle of the ranking: each hypothesis weighed `weighed[i]` components (0: it refused what
// was offered, or nothing was), with the log-likelihood −1 per component.
void rankCycle(KalmanState& k, const KalmanRequest& request, std::array<std::uint16_t, 3> weighed,
               bool offered, const double* headingVariance = nullptr) {
  const double main[kMaxStateCount] = {};
  const auto likelihood = [](std::uint16_t m) { return m != 0 ? -1.0 * m : -100.0; };
  for (int h = 0; h < 2; ++h) {
    k.hypothesisMeasurementCount[h] = weighed[h + 1];
    k.hypothesisLogLikelihood[h] = likelihood(weighed[h + 1]);
  }
  vorna_rankHypotheses(k, request, main, likelihood(weighed[0]), weighed[0], offered, headingVariance);
}

TEST(KalmanCycle, SparseFixesDecideOnceTheyTellTheHypothesesApart) {
  KalmanRequest request{};
  request.hypothesisForm = 1;
  request.likelihoodMode = 2;
  const auto fresh = [] {
    KalmanState k{};
    std::fill_n(k.hypothesisEnabled, kHypothesisSlots, 1);
    return k;
  };
  // A fix every `interval` cycles, weighed by the hypotheses of `weighed` (1) or refused (0) from the
  // fix `from` on (1-based), all of them weighing the fixes before; the cycle of the decision (0: none
  // in `fixes` fixes), the hypothesis kept and whether the library says none was told apart.
  struct Case {
    const char* name;
    int interval, fixes, from;
    std::array<std::uint16_t, 3> weighed;
    int decidedAt;
    std::uint16_t chosen;
    bool undecided;
  } cases[] = {
      // At one fix a cycle the 60 fixes of one of them decide, as before.
      {"1 s, alternatives refuted at once", 1, 80, 1, {1, 0, 0}, 60, 0, false},
      {"1 s, all agreeing", 1, 80, 1, {1, 1, 1}, 30, 0, false},
      // Every 60 s: two fixes tell nothing; the decision waits until the fixes refute the others...
      {"60 s, alternatives refuted at the sixth fix", 60, 12, 6, {1, 0, 0}, 301, 0, false},
      {"60 s, the main filter refuted", 60, 12, 4, {0, 1, 0}, 181, 1, false},
      // ...and when they never do, keeps the main filter after ten fixes and says so.
      {"60 s, all agreeing", 60, 12, 1, {1, 1, 1}, 541, 0, true},
      {"30 s, all agreeing", 30, 12, 1, {1, 1, 1}, 271, 0, true},
      // A refuted main filter is not kept even then: the better of the others is, on a tie the first.
      {"60 s, the main filter refuted, the others agreeing", 60, 12, 3, {0, 1, 1}, 541, 1, true},
  };
  for (const Case& c : cases) {
    KalmanState k = fresh();
    int decidedAt = 0;
    for (int cycle = 1; cycle <= (c.fixes - 1) * c.interval + 1 && decidedAt == 0; ++cycle) {
      const bool fix = (cycle - 1) % c.interval == 0;
      const int number = (cycle - 1) / c.interval + 1;
      const std::array<std::uint16_t, 3> all{1, 1, 1};
      rankCycle(k, request, fix ? (number >= c.from ? c.weighed : all) : std::array<std::uint16_t, 3>{}, fix);
      if (k.hypothesisDecided != 0) decidedAt = cycle;
    }
    EXPECT_EQ(decidedAt, c.decidedAt) << c.name;
    EXPECT_EQ(k.chosenHypothesis, c.chosen) << c.name;
    EXPECT_EQ(k.hypothesesUndecided != 0, c.undecided) << c.name;
  }

  // The one left standing is kept once the fixes have told it its heading (5°), not before.
  KalmanState u = fresh();
  const double untold[3] = {3600.0, 3600.0, 3600.0};
  const double told[3] = {24.0, 3600.0, 3600.0};
  rankCycle(u, request, {1, 1, 1}, true, untold);
  for (int cycle = 2; cycle <= 60; ++cycle) rankCycle(u, request, {}, false, untold);
  rankCycle(u, request, {1, 0, 0}, true, untold);
  EXPECT_EQ(u.hypothesisDecided, 0);
  rankCycle(u, request, {1, 0, 0}, true, told);
  EXPECT_EQ(u.hypothesisDecided, 1);
  EXPECT_EQ(u.hypothesesUndecided, 0);

  // A refuted hypothesis is never the one kept, however well it does afterwards; the cycles between
  // the fixes, and a fix that every hypothesis refused, leave the averages as they were.
  KalmanState r = fresh();
  rankCycle(r, request, {1, 1, 1}, true);
  rankCycle(r, request, {1, 1, 0}, true);
  EXPECT_EQ(r.hypothesisRefuted[2], 1);
  rankCycle(r, request, {}, false);
  rankCycle(r, request, {}, true);
  EXPECT_EQ(r.averageLogLikelihood[0], -1.0);
  EXPECT_EQ(r.likelihoodWeight[0], 2);
  r.hypothesisMeasurementCount[0] = r.hypothesisMeasurementCount[1] = 3;
  r.hypothesisLogLikelihood[0] = -30.0;
  r.hypothesisLogLikelihood[1] = -0.01;  // the refuted one, now the best by far
  const double main[kMaxStateCount] = {};
  vorna_rankHypotheses(r, request, main, -30.0, 3, true);
  EXPECT_EQ(r.averageLogLikelihood[2], -100.0);
  EXPECT_EQ(r.likelihoodWeight[2], 0);
  EXPECT_EQ(r.chosenHypothesis, 0);
  // When every one of them has refused some fix, none is held against the others.
  rankCycle(r, request, {0, 0, 1}, true);
  EXPECT_EQ(r.hypothesisRefuted[0] + r.hypothesisRefuted[1] + r.hypothesisRefuted[2], 0);
}

}  // namespace
