/*
 * Works on slices of double arrays: swaps, scaling, sums, dot products, norms, a search for the
 * largest element and plane rotations. Offsets are 1-based, so a slice pointer is formed with
 * offset - 1. Swaps and norms are handed to the small kernels, while the rest runs in plain loops
 * here. vorna_givensGenerate yields the c and s that vorna_givensApply takes.
 */
#include "vorna/core/vector_kernels.h"

#include <cmath>

#include "vorna/core/small_kernels.h"

void vorna_swapVectors(int count, int i1, double* x, int i2) { vorna_swapStrided(x, count, i1, 1, i2, 1); }

void vorna_givensGenerate(double& sa, double& sb, double& c, double& s) {
  const double absA = std::fabs(sa);
  const double absB = std::fabs(sb);
  const double roe = absA > absB ? sa : sb;
  const double scale = absA + absB;
  if (scale == 0.0) {
    c = 1.0;
    s = 0.0;
    sa = 0.0;
    sb = 0.0;
    return;
  }
  // Dividing by the scale keeps the squares from overflowing. For sa = 3 and sb = 4, r is 5, c is
  // 0.6, s is 0.8 and z is 1 / 0.6.
  const double ra = sa / scale;
  const double rb = sb / scale;
  double r = scale * std::sqrt(ra * ra + rb * rb);
  if (roe < 0.0) {
    r = -r;
  }
  c = sa / r;
  s = sb / r;
  double z = 1.0;
  if (absA > absB) {
    z = s;
  } else if (c != 0.0) {
    z = 1.0 / c;
  }
  sa = r;
  sb = z;
}

void vorna_givensApply(int count, int ix, double* x, int iy, double c, double s) {
  double* u = x + (ix - 1);
  double* w = x + (iy - 1);
  for (int k = 0; k < count; ++k) {
    // t holds the new u because the next line still needs the old one; c = 0.6 and s = 0.8 turn
    // (3, 4) into (5, 0).
    const double t = c * u[k] + s * w[k];
    w[k] = c * w[k] - s * u[k];
    u[k] = t;
  }
}

void vorna_addScaledVector(int count, double alpha, const double* x, int ix, double* y, int iy) {
  if (count <= 0 || alpha == 0.0) {
    return;
  }
  const double* a = x + (ix - 1);
  double* b = y + (iy - 1);
  for (int k = 0; k < count; ++k) {
    b[k] += alpha * a[k];
  }
}

void vorna_addScaledVectorInPlace(int count, double alpha, double* y, int ix, int iy) {
  if (count <= 0 || alpha == 0.0) {
    return;
  }
  // The slices may overlap: each element is read just before its partner is written, in order.
  for (int k = 0; k < count; ++k) {
    // With alpha 1, ix 1, iy 2 and count 2, the array 1, 2, 3 becomes 1, 3, 6, since the second
    // pass reads the 3 just written.
    y[iy - 1 + k] += alpha * y[ix - 1 + k];
  }
}

void vorna_scal(int n, int i0, double* x, double a) {
  double* v = x + (i0 - 1);
  for (int k = 0; k < n; ++k) {
    v[k] *= a;
  }
}

double vorna_dot(int n, const double* x, int ix0, const double* y, int iy0) {
  double sum = 0.0;
  const double* a = x + (ix0 - 1);
  const double* b = y + (iy0 - 1);
  for (int k = 0; k < n; ++k) {
    sum += a[k] * b[k];
  }
  return sum;
}

double vorna_vectorNorm(int k, const double* x) { return vorna_norm2(k, x, 1); }

double vorna_norm3(const double* x) {
  // Starting the scaled sum from the first element is exactly the general loop's first pass.
  return vorna_norm2(3, x, 1);
}

int vorna_indexOfMaxAbs(int k, const double* x) {
  if (k <= 0) {
    return 0;
  }
  int best = 1;
  double bestValue = std::fabs(x[0]);
  for (int i = 1; i < k; ++i) {
    const double a = std::fabs(x[i]);
    if (a > bestValue) {
      bestValue = a;
      best = i + 1;
    }
  }
  return best;
}
