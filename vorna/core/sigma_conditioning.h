// Conditioning of the propagated sigma points before the measurement update.
//
// The propagated matrix holds the state sigma points (n rows, N columns: the centre, the + and − points
// of every state, the considered-parameter points) followed by the ± pairs of the process-noise blocks.
// The routine measures the spread of the noise columns as a noise matrix Q (in units normalised by each
// state's floored standard deviation), adjusts Q in a fixed order (minimum variances, inflation,
// additive variances, shock minimums, decorrelation requests, the block-15 reset) and applies it as one
// square-root update of the half-differences J of the ± pairs: J = U·S·Vᵀ, M = S² + Uᵀ·Q·U,
// J′ = U·sqrtm(M)·Vᵀ, so that J′·J′ᵀ = J·Jᵀ + Q. The midpoint of every ± pair and the central point are
// kept; the noise columns are dropped.
//
// When the decomposition or the root fails (or gives non-finite values) the noise is not applied: the ±
// pairs keep their propagated half-differences, never a root left from another cycle, and the result
// reports the failure.
#ifndef VORNA_CORE_SIGMA_CONDITIONING_H
#define VORNA_CORE_SIGMA_CONDITIONING_H

#include <cstdint>

#include "vorna/core/kalman_state_layout.h"
#include "vorna/core/matrix_size.h"
#include "vorna/core/sigma_points.h"
#include "vorna/core/state_packing.h"

inline constexpr int kConditioningRequestCount = 7;

// Everything the conditioning reads besides the sigma points. Variances are in the state units.
struct ConditioningSettings {
  const std::uint8_t* estimatedGroups;       // 23 flags
  double positionMinimum;                    // mPos, states 1 and 2
  double azimuthMinimum;                     // mAz, state 3
  double altitudeMinimum;                    // mAlt, state 4
  double velocityMinimum;                    // mVel, states 5 to 7
  double attitudeMinimum;                    // mAtt, states 8 to 10
  double blockMinimum[kStateGroupCount][2];  // first and second element (block 7: first 20, last 10)
  double shockVelocityMinimum;
  double shockAttitudeMinimum;
  std::uint8_t shock;
  double block15ResetMinimum[2];
  double block16Additive[2];        // horizontal (first two elements), vertical
  double positionResetAngle;        // rad (50 m / a by default)
  double inflation[2];              // k1, k2 of the horizontal position (1: none)
  double altitudeInflation;         // kAlt
  double altitudeAdditive;          // aAlt
  double verticalVelocityAdditive;  // aVz
  double currentMinimum;            // m6x, extra minimum of block 6
  const std::uint8_t* requests;     // seven request bytes of the cycle
};

// Work storage of one filter instance (sized for 26 states and 79 columns).
struct ConditioningWork {
  double normalised[kMaxStateCount * kMaxUnpackedColumns];
  double covarianceColumns[kMaxStateCount * kMaxSigmaPointCount];
  double sd[kMaxStateCount];
  double floored[kMaxStateCount];
  double mean[kMaxStateCount];
  double halfDifference[kMaxStateCount * kMaxStateCount];   // J
  double noise[kMaxStateCount * kMaxStateCount];            // Q
  double sigmaCovariance[kMaxStateCount * kMaxStateCount];  // CZ
  double u[kMaxStateCount * kMaxStateCount];
  double v[kMaxStateCount * kMaxStateCount];
  double singular[kMaxStateCount];
  double m[kMaxStateCount * kMaxStateCount];
  double root[kMaxStateCount * kMaxStateCount];
  double product[kMaxStateCount * kMaxStateCount];
  double delta[kMaxStateCount * kMaxStateCount];  // ΔJ
  double eigenvalues[kMaxStateCount];
  double eigenWork[kMaxStateCount];
};

struct ConditioningResult {
  bool noiseApplied;  // false when the square-root update failed and the noise was left out
};

// x: n × columns (leading dimension n), sigmaPointCount N ≤ columns; out: n × N. block15Reset is cleared.
ConditioningResult vorna_conditionSigmaPoints(const double* x, MatrixSize xSize,
                                              std::uint16_t sigmaPointCount, const FilterWeights& weights,
                                              const ConditioningSettings& settings,
                                              std::uint8_t& block15Reset, ConditioningWork& work, double* out,
                                              MatrixSize& outSize);

#endif  // VORNA_CORE_SIGMA_CONDITIONING_H
