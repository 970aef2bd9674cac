// The joint sigma-point measurement update of one Kalman cycle.
//
// The prior sigma points X (n × N, column 0 the central point), their predicted measurements Z (m × N),
// the lower factor L of the innovation covariance (L·Lᵀ = Pzz) and the innovations give the posterior
// mean and a new sigma-point set that carries the posterior covariance. Two forms share the gain
// K = Pxz·(L·Lᵀ)⁻¹ and the mean x⁺ = x̄ + K·ν:
//   redraw     P⁺ = P − K·Pzz·Kᵀ is factorised and a fresh symmetric set x⁺ ± γ·Lx is drawn;
//   transform  the deviations are multiplied by the symmetric root of W = I − Zsᵀ·Pzz′⁻¹·Zs and shifted so
//              that their weighted mean is x⁺ (no covariance is factorised).
// A degenerate update (a zero on the diagonal of L, a posterior covariance without a Cholesky factor, a
// weight matrix without a finite root) is refused: the outputs then hold the prior set unchanged, so the
// filter keeps its last sound covariance, and the outcome names the failure.
#ifndef VORNA_CORE_MEASUREMENT_UPDATE_H
#define VORNA_CORE_MEASUREMENT_UPDATE_H

#include <cstdint>

#include "vorna/core/kalman_state_layout.h"
#include "vorna/core/matrix_size.h"
#include "vorna/core/sigma_points.h"

inline constexpr int kMaxMeasurementRows = 20;
// The form flag: 0 redraws, any other value transforms (the value of the heading-hypothesis flag).
inline constexpr std::int32_t kSigmaUpdateRedraw = 0;

enum class SigmaUpdateOutcome : std::int32_t {
  kApplied = 0,
  kSingularInnovationFactor = 1,  // a zero or non-finite diagonal element of L
  kPosteriorNotPositive = 2,      // redraw: P⁺ is not positive definite
  kWeightRootFailed = 3,          // transform: W has no finite symmetric root
  kOutOfCapacity = 4,             // sizes beyond 26 states, 53 sigma points or 20 rows
};

struct SigmaUpdateInputs {
  const double* sigmaPoints;        // X, leading dimension sigmaSize.rows
  MatrixSize sigmaSize;             // (n, N)
  const double* mean;               // x̄, n values
  const double* predicted;          // Z, leading dimension m
  std::int32_t rows;                // m
  const double* predictedMean;      // z̄, m values
  const double* innovationFactor;   // L, m × m lower triangular
  const double* noiseFactor;        // S_R, m × m (transform form only)
  const double* innovation;         // ν, applied to the mean
  const double* centralInnovation;  // ν0, applied to the central point
  std::int32_t form;
  // Per state, 1 for a state the update leaves as it is (its estimate and variance; the redraw form only):
  // the measurements then update the other states alone, with the covariance of that gain (a Schmidt
  // update). Null: every state is updated.
  const std::uint8_t* considered = nullptr;
};

// Intermediate matrices of one filter instance; nothing else is kept between calls.
struct SigmaUpdateWork {
  double crossCovariance[kMaxStateCount * kMaxMeasurementRows];
  double gain[kMaxStateCount * kMaxMeasurementRows];
  double innovationCovariance[kMaxMeasurementRows * kMaxMeasurementRows];
  double gainTimesPzz[kMaxStateCount * kMaxMeasurementRows];
  double covariance[kMaxStateCount * kMaxStateCount];
  double deviations[kMaxStateCount * kMaxSigmaPointCount];
  double weightedPredicted[kMaxMeasurementRows * kMaxSigmaPointCount];
  double predictedTransposed[kMaxSigmaPointCount * kMaxMeasurementRows];
  double division[kMaxSigmaPointCount * kMaxMeasurementRows];
  double weightMatrix[kMaxSigmaPointCount * kMaxSigmaPointCount];
  double weightRoot[kMaxSigmaPointCount * kMaxSigmaPointCount];
  double eigenvalues[kMaxSigmaPointCount];
  double eigenWork[kMaxSigmaPointCount];
};

struct SigmaUpdateOutputs {
  double mean[kMaxStateCount];                               // x⁺
  double sigmaPoints[kMaxStateCount * kMaxSigmaPointCount];  // X′, leading dimension n
  MatrixSize sigmaSize;
  double crossCovariance[kMaxStateCount * kMaxMeasurementRows];  // Pxz, n × m
  MatrixSize crossSize;
};

SigmaUpdateOutcome vorna_sigmaPointUpdate(const SigmaUpdateInputs& in, const FilterWeights& weights,
                                          SigmaUpdateWork& work, SigmaUpdateOutputs& out);

#endif  // VORNA_CORE_MEASUREMENT_UPDATE_H
