#include "vorna/core/small_kernels.h"

#include <cmath>

double vorna_roundHalfAway(double value) {
  return std::round(value);  // std::round rounds halves away from zero
}

std::uint16_t vorna_roundToCount16(double value) {
  const double r = vorna_roundHalfAway(value);
  if (!(r > 0.0)) {
    return 0;
  }
  if (r >= 65535.0) {
    return 65535;
  }
  return static_cast<std::uint16_t>(r);
}

double vorna_norm2(std::int32_t n, const double* x, std::int32_t ix0) {
  if (n < 1) {
    return 0.0;
  }
  const double* v = x + (ix0 - 1);
  if (n == 1) {
    return std::fabs(v[0]);
  }
  double scale = 2.2250738585072014e-308;
  double s = 0.0;
  for (std::int32_t k = 0; k < n; ++k) {
    const double t = std::fabs(v[k]);
    if (t > scale) {
      const double r = scale / t;
      s = 1.0 + s * r * r;
      scale = t;
    } else {
      const double r = t / scale;
      s += r * r;
    }
  }
  return scale * std::sqrt(s);
}

void vorna_swapStrided(double* x, std::int32_t n, std::int32_t ix0, std::int32_t incx, std::int32_t iy0,
                       std::int32_t incy) {
  std::int64_t ix = ix0 - 1;
  std::int64_t iy = iy0 - 1;
  for (std::int32_t k = 0; k < n; ++k) {
    const double t = x[ix];
    x[ix] = x[iy];
    x[iy] = t;
    ix += incx;
    iy += incy;
  }
}

void vorna_identityMatrix(double x, double* out, MatrixSize& size) {
  const double truncated = std::trunc(x);
  std::int32_t n = 0;
  if (truncated >= 2147483647.0) {
    n = 2147483647;
  } else if (truncated > 0.0) {
    n = static_cast<std::int32_t>(truncated);
  } else if (truncated <= -2147483648.0) {
    n = -2147483647 - 1;
  } else {
    n = static_cast<std::int32_t>(truncated);
  }
  size.rows = n;
  size.columns = n;
  if (n <= 0) {
    return;
  }
  const std::int64_t count = static_cast<std::int64_t>(n) * n;
  for (std::int64_t i = 0; i < count; ++i) {
    out[i] = 0.0;
  }
  const double rounded = vorna_roundHalfAway(x);
  const std::int64_t r = rounded >= 2147483647.0 ? 2147483647 : static_cast<std::int64_t>(rounded);
  const std::int64_t diagonal = r < n ? r : n;
  for (std::int64_t i = 0; i < diagonal; ++i) {
    out[i + i * n] = 1.0;
  }
}

void vorna_matrixDiagonal(const double* a, const MatrixSize& sizeA, double* out, MatrixSize& sizeOut) {
  const std::int32_t m = sizeA.rows;
  const std::int32_t c = sizeA.columns;
  if (m <= 0 || c <= 0) {
    sizeOut.rows = 0;
    sizeOut.columns = 0;
    return;
  }
  const std::int32_t k = m < c ? m : c;
  for (std::int32_t i = 0; i < k; ++i) {
    out[i] = a[static_cast<std::int64_t>(i) * (m + 1)];
  }
  sizeOut.rows = k;
  sizeOut.columns = 1;
}

void vorna_quatMultiplyVerticalRotation(const double* a, const double* b, double* out) {
  const double b0 = b[0];
  const double b3 = b[3];
  // The absent components of b enter as products with zero, so a non-finite a poisons its outputs.
  out[0] = b0 * a[0] - 0.0 * a[1] - 0.0 * a[2] - a[3] * b3;
  out[1] = b0 * a[1] + 0.0 * a[0] + 0.0 * a[3] - a[2] * b3;
  out[2] = b0 * a[2] - 0.0 * a[3] + 0.0 * a[0] + a[1] * b3;
  out[3] = b0 * a[3] + 0.0 * a[2] - 0.0 * a[1] + a[0] * b3;
}
