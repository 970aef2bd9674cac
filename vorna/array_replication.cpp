/*
 * Writes a vector or column repeatedly as consecutive matrix columns and reports the dimensions in
 * size; the caller provides room for rows times columns doubles.
 */
#include "vorna/array_replication.h"

#include <cmath>

void vorna_replicateVector(MatrixSize& size, const double* v, double* out, double count) {
  const double r = std::round(count);
  std::int32_t n = 0;
  // The limits are tested before the cast, which is undefined outside the 32-bit range. NaN fails
  // all three tests and leaves n at 0.
  if (r >= 2147483647.0) {
    n = 2147483647;
  } else if (r <= -2147483648.0) {
    n = -2147483647 - 1;
  } else if (!std::isnan(r)) {
    n = static_cast<std::int32_t>(r);
  }
  size.rows = 3;
  size.columns = n;
  // The 64-bit index keeps 3 * j from overflowing. A negative n copies nothing but is still
  // reported in size.
  for (std::int64_t j = 0; j < n; ++j) {
    out[3 * j] = v[0];
    out[3 * j + 1] = v[1];
    out[3 * j + 2] = v[2];
  }
}

void vorna_replicateColumn(std::int32_t n, MatrixSize& size, const MatrixSize& columnSize,
                           const double* column, double* out) {
  const std::int32_t m = columnSize.rows;
  size.rows = m;
  size.columns = n;
  if (m <= 0) {
    return;
  }
  for (std::int64_t j = 0; j < n; ++j) {
    for (std::int32_t i = 0; i < m; ++i) {
      out[j * m + i] = column[i];
    }
  }
}
