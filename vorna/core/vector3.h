// Inline 3-vector and 3×3 helpers of the IMU step (column-major matrices, element (i, j) at i + 3j).
// Outputs may not alias inputs unless a function says so.
#ifndef VORNA_CORE_VECTOR3_H
#define VORNA_CORE_VECTOR3_H

#include <cmath>

inline double vorna_dot3(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

inline double vorna_norm3(const double* a) { return std::sqrt(vorna_dot3(a, a)); }

inline void vorna_cross3(const double* a, const double* b, double* out) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

inline void vorna_copy3(const double* a, double* out) {
  out[0] = a[0];
  out[1] = a[1];
  out[2] = a[2];
}

inline void vorna_copy4(const double* a, double* out) {
  out[0] = a[0];
  out[1] = a[1];
  out[2] = a[2];
  out[3] = a[3];
}

inline void vorna_zero3(double* out) { out[0] = out[1] = out[2] = 0.0; }

inline void vorna_zero4(double* out) { out[0] = out[1] = out[2] = out[3] = 0.0; }

// out = M·x for a column-major 3×3 M.
inline void vorna_matVec3(const double* m, const double* x, double* out) {
  for (int i = 0; i < 3; ++i) out[i] = m[i] * x[0] + m[i + 3] * x[1] + m[i + 6] * x[2];
}

// out = (A + c·(A − B))·x, the matrix interpolated (or extrapolated) between two stored values.
inline void vorna_interpolatedMatVec3(const double* a, const double* b, double c, const double* x,
                                      double* out) {
  for (int i = 0; i < 3; ++i) {
    double sum = 0.0;
    for (int j = 0; j < 3; ++j) sum += (a[i + 3 * j] + c * (a[i + 3 * j] - b[i + 3 * j])) * x[j];
    out[i] = sum;
  }
}

// The second-order quaternion of a small rotation vector, minus the identity: (−|s|²/8, sign·s/2).
inline void vorna_smallRotationIncrement(const double* s, double sign, double* out) {
  out[0] = -vorna_dot3(s, s) / 8.0;
  out[1] = sign * s[0] / 2.0;
  out[2] = sign * s[1] / 2.0;
  out[3] = sign * s[2] / 2.0;
}

#endif  // VORNA_CORE_VECTOR3_H
