// The frame that every aiding kind's measurement model shares: what a kind's branch leaves (its
// predicted measurement of every sigma point, its measured value, its noise factor and its validity),
// the common tail that turns it into the predicted-measurement mean, the two innovations and the lower
// factor of the innovation covariance, and the validity code derived from history lookup codes.
#ifndef VORNA_CORE_MEASUREMENT_PREDICTION_H
#define VORNA_CORE_MEASUREMENT_PREDICTION_H

#include <cstdint>

#include "vorna/core/kalman_state_layout.h"
#include "vorna/core/matrix_size.h"
#include "vorna/core/sigma_points.h"

inline constexpr int kMaxKindRows = 3;

// Aiding kinds, the family numbers of the measurement-model table.
enum MeasurementKind : std::int32_t {
  kKindPosition = 1,
  kKindSpeed = 2,
  kKindRangeBeacon = 3,
  kKindAltitude = 4,
  kKindSpeedZupt = 5,
  kKindTransverseZupt = 6,
  kKindRotationZupt = 7,
  kKindPositionZupt = 8,
  kKindAltitudeHold = 9,
  kKindRelativeSpeedZupt = 10,
  kKindGyroReference = 11,
  kKindEarthFixedRange = 12,
  kKindDistance = 13,
  kKindVelocityVector = 14,
  kKindExternalVelocity = 15,
};

inline constexpr std::int32_t kValidityUsable = 1;
inline constexpr std::int32_t kValidityOutside = 5;  // the time lies outside what the histories serve
inline constexpr std::int32_t kValidityFilling = 8;  // a history is empty or does not reach back yet
// The external horizontal velocity has no usable noise factor (its record was never filled).
inline constexpr std::int32_t kValidityDegenerateNoise = 5;

// What one kind's branch leaves. Z row r of sigma point j is at r + 3·j.
struct KindPrediction {
  std::int32_t rows;       // m, the rows that enter the update
  std::int32_t noiseSize;  // r, the kind's own noise-factor size (kind 7: 3 with m = 2)
  double predicted[kMaxKindRows * kMaxSigmaPointCount];
  double measured[kMaxKindRows];
  double noise[kMaxKindRows * kMaxKindRows];  // S_R, column-major r × r, R = S_R·S_Rᵀ
  std::int32_t validity;
};

// The result of the common tail; matrices column-major with leading dimension `rows`.
struct MeasurementPrediction {
  std::int32_t rows;
  std::int32_t columns;                                  // N
  double predicted[kMaxKindRows * kMaxSigmaPointCount];  // Z, m × N
  double mean[kMaxKindRows];                             // z̄
  double innovation[kMaxKindRows];                       // z − z̄
  double centralInnovation[kMaxKindRows];                // z − Z[·][0]
  double factor[kMaxKindRows * kMaxKindRows];            // L, lower, L·Lᵀ = Pzz
  double noise[kMaxKindRows * kMaxKindRows];             // S_R, noiseSize × noiseSize
  std::int32_t noiseSize;
  std::int32_t validity;
};

// Validity of a measurement from the result codes of its history lookups: 1 when all are 0, 8 when all
// are 0 or 4 and one is 4, 5 otherwise.
std::int32_t vorna_validityFromLookupCodes(const int* codes, int count);

// The common tail over N sigma points of an n-state filter: z̄ = W0m·Z0 + Wm·ΣZj, the innovations, and
// L from a QR factorisation of [√Wc·(Zj − z̄), j = 1..2n | leading m × m block of S_R]ᵀ, sign chosen so
// that L[0][0] ≥ 0. Only columns 1..2n enter L.
void vorna_predictionTail(const KindPrediction& kind, std::int32_t sigmaPointCount, std::int32_t stateCount,
                          const FilterWeights& weights, MeasurementPrediction& out);

#endif  // VORNA_CORE_MEASUREMENT_PREDICTION_H
