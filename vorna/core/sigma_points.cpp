/*
 * Derives the filter weights so that w0m plus all the wm weights is 1: 20 states and 6 noise
 * states make wm 0.5 / 52.
 */
#include "vorna/core/sigma_points.h"

#include <cmath>

void vorna_initFilterWeights(const KalmanStateLayout& layout, FilterWeights& weights) {
  weights.gamma = 0.5;
  weights.w0m = 0.5;
  weights.w0c = 0.0;
  weights.wc = 1.0 / (2.0 * weights.gamma * weights.gamma);
  const double spread = 2.0 * (static_cast<double>(layout.stateCount) + layout.noiseStateCount);
  weights.wm = (1.0 - weights.w0m) / spread;
  weights.sqrtW0c = std::sqrt(weights.w0c);
  weights.sqrtWc = std::sqrt(weights.wc);
}
