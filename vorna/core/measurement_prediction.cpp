/*
 * Folds a measurement's lookup codes into one validity and turns a model's predictions into the
 * mean, innovations and innovation-covariance factor. The model fills the KindPrediction first;
 * the tail reads it unchanged and needs the mean before it can form the deviations. Validity is
 * carried through and does not stop the arithmetic.
 */
#include "vorna/core/measurement_prediction.h"

#include "vorna/core/dense_kernels.h"

std::int32_t vorna_validityFromLookupCodes(const int* codes, int count) {
  bool filling = false;
  for (int i = 0; i < count; ++i) {
    if (codes[i] == 0) continue;
    // Returning at once lets such a code outrank a 4 wherever it stands: {4, 2} gives 5, not 8.
    if (codes[i] != 4) return kValidityOutside;
    filling = true;
  }
  return filling ? kValidityFilling : kValidityUsable;
}

void vorna_predictionTail(const KindPrediction& kind, std::int32_t sigmaPointCount, std::int32_t stateCount,
                          const FilterWeights& weights, MeasurementPrediction& out) {
  const int m = kind.rows;
  const int n = sigmaPointCount;
  out.rows = m;
  out.columns = n;
  for (int j = 0; j < n; ++j)
    for (int r = 0; r < m; ++r) out.predicted[r + m * j] = kind.predicted[r + kMaxKindRows * j];
  for (int r = 0; r < m; ++r) {
    double sum = 0.0;
    for (int j = 1; j < n; ++j) sum += kind.predicted[r + kMaxKindRows * j];
    out.mean[r] = weights.w0m * kind.predicted[r] + weights.wm * sum;
    out.innovation[r] = kind.measured[r] - out.mean[r];
    out.centralInnovation[r] = kind.measured[r] - kind.predicted[r];
  }
  // Mᵀ: rows are the 2n weighted deviations and then the rows of S_Rᵀ; columns are the m components.
  int spread = 2 * stateCount;
  // Column c + 1 is read below, so c must stay under n − 1.
  if (spread > n - 1) spread = n - 1;
  const int total = spread + m;
  double transposed[(2 * kMaxStateCount + kMaxKindRows) * kMaxKindRows] = {};
  double factored[(2 * kMaxStateCount + kMaxKindRows) * kMaxKindRows] = {};
  for (int c = 0; c < spread; ++c)
    for (int r = 0; r < m; ++r)
      transposed[c + total * r] = weights.sqrtWc * (kind.predicted[r + kMaxKindRows * (c + 1)] - out.mean[r]);
  const int r0 = kind.noiseSize;
  // Kind 7 has m = 2 but keeps the stride 3, so its third noise row and column stay out.
  for (int k = 0; k < m; ++k)
    for (int r = 0; r < m; ++r) transposed[spread + k + total * r] = kind.noise[r + r0 * k];
  vorna_qrFactor(transposed, total, m, factored);
  double upper[kMaxKindRows * kMaxKindRows] = {};
  for (int c = 0; c < m; ++c)
    for (int r = 0; r <= c; ++r) upper[r + m * c] = factored[r + total * c];
  // Negating the whole factor leaves L·Lᵀ unchanged; later diagonal entries may still be negative.
  if (upper[0] < 0.0)
    for (int i = 0; i < m * m; ++i) upper[i] = -upper[i];
  vorna_clearBelowDiagonal(upper, MatrixSize{m, m});
  for (int c = 0; c < m; ++c)
    for (int r = 0; r < m; ++r) out.factor[r + m * c] = upper[c + m * r];
  out.noiseSize = r0;
  for (int i = 0; i < r0 * r0; ++i) out.noise[i] = kind.noise[i];
  out.validity = kind.validity;
}
