// The measurement models registered in the Kalman cycle, on the simulator.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "vorna/core/kalman_cycle.h"
#include "vorna/core/measurement_slot_models.h"
#include "vorna/core/sigma_statistics.h"
#include "vorna/tests/strapdown_test_support.h"

namespace {

using strapdown_test::kDeg;

std::vector<double> velocityVariances() {
  const KalmanState& k = vorna_state().core.kalman;
  const int n = k.layout.stateCount;
  const int columns = k.layout.sigmaPointCount;
  std::vector<double> x(static_cast<size_t>(n * columns));
  MatrixSize size{};
  vorna_extractSigmaPoints(k.layout.stateCount, k.layout.sigmaPointCount, k.sigmaPoints.values, x.data(), size);
  std::vector<double> mean(static_cast<size_t>(n), 0.0);
  std::int32_t length = 0;
  vorna_sigmaPointMean(x.data(), size, k.layout.stateCount, k.layout.sigmaPointCount, k.weights, mean.data(), length);
  std::vector<double> p(static_cast<size_t>(n * n));
  MatrixSize pSize{};
  vorna_sigmaPointCovariance(x.data(), size, mean.data(), k.weights, p.data(), pSize);
  return {p[4 + n * 4], p[5 + n * 5], p[6 + n * 6]};  // the velocity error states
}

void run(vorna_sim::Trajectory& trajectory, double& time, double seconds) {
  const int count = static_cast<int>(std::lround(seconds * 100.0));
  for (const vorna_sim::ImuSample& sample : vorna_sim::imuSamples(trajectory, time, 0.01, count)) {
    strapdown_test::feed(sample, false);
    if (vorna_state().core.imuStep.kalmanCycleDue != 0) vorna_kalmanStep(vorna_state());
  }
  time += seconds;
}

}  // namespace

TEST(MeasurementSlotModels, ForcedRelativeSpeedZuptIsUsedAndShrinksTheVelocitySpread) {
  auto trajectory = vorna_sim::restTrajectory(45 * kDeg, 7 * kDeg, 0.0, 30 * kDeg, 0.0, 0.0);
  strapdown_test::RunSettings settings;
  strapdown_test::initialiseAt(vorna_sim::trueState(*trajectory, 0.0), settings);
  VornaState& s = vorna_state();
  vorna_registerMeasurementModels(s);
  s.configuration.alignmentState = 1;
  for (ZuptKindConfiguration& kind : s.zupt.kinds) kind.mode = 2;  // only the forced ZUPT
  double time = 0.0;
  run(*trajectory, time, 11.0);
  const std::vector<double> before = velocityVariances();
  run(*trajectory, time, 5.0);
  EXPECT_EQ(s.sensorStatus.status[57], kSlotAccepted);
  EXPECT_EQ(s.core.kalmanCycle.passReport[0].componentCount, 3);
  const std::vector<double> after = velocityVariances();
  for (size_t i = 0; i < before.size(); ++i) EXPECT_LT(after[i], before[i]) << i;
  // Without the models the cycle uses none of the ZUPT's measurements.
  vorna_setMeasurementModel(s, kKindRelativeSpeedZupt, nullptr);
  vorna_setMeasurementModel(s, kKindSpeedZupt, nullptr);
  run(*trajectory, time, 1.0);
  EXPECT_EQ(s.sensorStatus.status[57], kSlotNoMeasurement);
}
