// The sigma points that carry the filter between Kalman cycles, and the filter weights.
//
// n rows by N columns of doubles, column by column, in a fixed store of 26 x 53 values whose column
// stride is 26 whatever n is; column 0 is the central point. No covariance is kept between cycles:
//   mean        x̄ = W0m·X0 + Wm·Σ_{j>=1} Xj
//   covariance  P = W0c·d0·d0ᵀ + Wc·Σ_{j>=1} dj·djᵀ,  dj = Xj − x̄
// With gamma = 0.5, W0m = 0.5, W0c = 0, Wc = 1/(2 gamma²) and Wm = (1 − W0m) / (2 (n + n_a)), the
// symmetric set x, x ± gamma·L[·][j] reproduces x as mean and L·Lᵀ as covariance.
#ifndef VORNA_CORE_SIGMA_POINTS_H
#define VORNA_CORE_SIGMA_POINTS_H

#include "vorna/core/kalman_state_layout.h"

inline constexpr int kSigmaColumnStride = kMaxStateCount;

struct SigmaPointStore {
  double values[kMaxStateCount * kMaxSigmaPointCount];

  double* column(int j) { return values + j * kSigmaColumnStride; }
  const double* column(int j) const { return values + j * kSigmaColumnStride; }
};

struct FilterWeights {
  double gamma;  // spread of the sigma points about the mean
  double w0m;    // mean weight of the central point
  double wm;     // mean weight of every other point
  double w0c;    // covariance weight of the central point
  double wc;     // covariance weight of every other point
  double sqrtW0c;
  double sqrtWc;
};

// The constants of the filter for the counts of the layout.
void vorna_initFilterWeights(const KalmanStateLayout& layout, FilterWeights& weights);
// Weighted statistics of sigma-point matrices: sigma_statistics.h.

#endif  // VORNA_CORE_SIGMA_POINTS_H
