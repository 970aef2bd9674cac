// The sigma points the next Kalman cycle starts from: deviations, their weighted mean and covariance, the
// re-layout when the set of estimated state groups changes (or on a reset), and the regeneration of the
// sigma points.
//
// Retained states keep their values and covariances, removed groups are dropped, added groups start at
// zero with their initial variance, and the sigma-point count and weights follow the new dimension (the
// noise-mode count included). A rebuild whose covariance has no Cholesky factor falls back to the
// variance-only spread and says so, rather than using a partial factor.
#ifndef VORNA_CORE_SIGMA_RELAYOUT_H
#define VORNA_CORE_SIGMA_RELAYOUT_H

#include <cstdint>

#include "vorna/core/kalman_state_layout.h"
#include "vorna/core/matrix_size.h"
#include "vorna/core/sigma_points.h"
#include "vorna/filter_tuning.h"

// Regeneration modes.
inline constexpr std::int32_t kRegenerateKeep = 0;  // keep the deviation points unless the layout changes
inline constexpr std::int32_t kRegenerateVariances = 1;   // rebuild from the variances only
inline constexpr std::int32_t kRegenerateCovariance = 2;  // rebuild from the full covariance

// Speed-sensor parameters waiting to be installed, and the tables they go to.
struct PendingSpeedParameters {
  std::int32_t* pending;               // cleared when installed
  const double (*misalignment)[4];     // 23 quaternions
  const double* scale;                 // 23
  const double* distanceMisalignment;  // 4
  const double* distanceScale;         // 1
  double (*activeMisalignment)[4];
  double* activeScale;
  double* activeDistanceMisalignment;
  double* activeDistanceScale;
};

struct RelayoutInputs {
  const double* sigmaPoints;  // X, n × c, leading dimension n
  MatrixSize size;
  const std::uint8_t* previousGroups;  // the estimated groups before this cycle's adaptation
  const std::uint8_t* groups;          // the estimated groups now
  bool deviations;                     // express the navigation and bias states relative to `reference`
  bool reset;                          // forces the re-layout path
  std::int32_t mode;
  const double* reference;  // r, n values
  std::int32_t positionForm;
  const double* fullLayoutSd;  // the 82 initial standard deviations of the full layout
  double minimumVariance3;
  double minimumVariance10;
  std::uint16_t noiseStateCount;
  PendingSpeedParameters* speed;  // null: nothing pending to install
};

struct RelayoutWork {
  double deviations[kMaxStateCount * kMaxSigmaPointCount];  // D
  double mean[kMaxStateCount];
  double covariance[kMaxStateCount * kMaxStateCount];     // P
  double newCovariance[kMaxStateCount * kMaxStateCount];  // P′
  double factor[kMaxStateCount * kMaxStateCount];
  double scratch[kMaxStateCount * kMaxSigmaPointCount];
};

struct RelayoutResult {
  double sigmaPoints[kMaxStateCount * kMaxSigmaPointCount];  // X′, leading dimension n′
  MatrixSize sigmaSize;
  double state[kMaxStateCount];   // x′ = X′(:, 0)
  std::uint16_t stateCount;       // n′
  std::uint16_t sigmaPointCount;  // N′
  bool layoutChanged;
  bool factorFailed;  // the covariance rebuild fell back to the variances
};

// weights: Wm, Wc and their roots are recomputed on a re-layout (W0m, W0c and γ are kept).
void vorna_prepareNextSigmaPoints(const RelayoutInputs& in, FilterWeights& weights, RelayoutWork& work,
                                  RelayoutResult& out);

// 1-based position in the full layout of the first state of each group.
inline constexpr std::uint8_t kFullLayoutGroupStarts[kStateGroupCount] = {
    11, 14, 17, 20, 23, 24, 26, 28, 58, 60, 61, 63, 64, 65, 66, 67, 69, 72, 74, 75, 77, 78, 81};
static_assert(kFullLayoutStateCount == 82, "the full layout holds 82 states");

#endif  // VORNA_CORE_SIGMA_RELAYOUT_H
