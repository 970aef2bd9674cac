// Small 3 × 3 matrix helpers of the output computations; matrices are column by column (m[i + 3j]).
#ifndef VORNA_MATRIX3_H
#define VORNA_MATRIX3_H

#include <cmath>

// out = [v×], the cross-product matrix: [v×]·x = v × x.
inline void vorna_skew3(const double* v, double* out) {
  out[0] = 0.0;
  out[1] = v[2];
  out[2] = -v[1];
  out[3] = -v[2];
  out[4] = 0.0;
  out[5] = v[0];
  out[6] = v[1];
  out[7] = -v[0];
  out[8] = 0.0;
}

// out = A·B (out may not alias an input).
inline void vorna_mul33(const double* a, const double* b, double* out) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      double sum = 0.0;
      for (int k = 0; k < 3; ++k) sum += a[i + 3 * k] * b[k + 3 * j];
      out[i + 3 * j] = sum;
    }
  }
}

// sum += A·P·Aᵀ.
inline void vorna_addCongruence33(const double* a, const double* p, double* sum) {
  double ap[9];
  vorna_mul33(a, p, ap);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      double s = 0.0;
      for (int k = 0; k < 3; ++k) s += ap[i + 3 * k] * a[j + 3 * k];
      sum[i + 3 * j] += s;
    }
  }
}

// out = A·P·Aᵀ.
inline void vorna_congruence33(const double* a, const double* p, double* out) {
  for (int i = 0; i < 9; ++i) out[i] = 0.0;
  vorna_addCongruence33(a, p, out);
}

// out = A + B.
inline void vorna_add33(const double* a, const double* b, double* out) {
  for (int i = 0; i < 9; ++i) out[i] = a[i] + b[i];
}

// √ of the diagonal.
inline void vorna_sqrtDiagonal33(const double* p, double* out) {
  for (int i = 0; i < 3; ++i) out[i] = std::sqrt(p[4 * i]);
}

#endif  // VORNA_MATRIX3_H
