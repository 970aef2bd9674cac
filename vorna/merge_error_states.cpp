#include "vorna/merge_error_states.h"

#include <cmath>

#include "vorna/attitude.h"
#include "vorna/core/error_state_conversions.h"
#include "vorna/core/measurement_models.h"
#include "vorna/core/vector3.h"
#include "vorna/geodesy.h"

namespace {

constexpr int kN = kMergeErrorStateCount;
using vorna_constants::kRadToDeg;
using vorna_earth::kSemiMajorAxis;

void multiplyConjugate(const double* q, const double* d, double* out) {
  double conj[4];
  vorna_quatConjugate(d, conj);
  vorna_quatMultiply(q, conj, out);
}

void conjugateMultiply(const double* q, const double* d, double* out) {
  double conj[4];
  vorna_quatConjugate(q, conj);
  vorna_quatMultiply(conj, d, out);
}

// LU decomposition with partial pivoting (largest magnitude, first on ties), in place; piv[k] is the row
// exchanged with row k.
void luDecompose(double* a, int* piv) {
  for (int k = 0; k < kN; ++k) {
    int best = k;
    double largest = std::fabs(a[k * kN + k]);
    for (int i = k + 1; i < kN; ++i) {
      const double m = std::fabs(a[i * kN + k]);
      if (m > largest) {
        largest = m;
        best = i;
      }
    }
    piv[k] = best;
    if (best != k) {
      for (int j = 0; j < kN; ++j) {
        const double t = a[k * kN + j];
        a[k * kN + j] = a[best * kN + j];
        a[best * kN + j] = t;
      }
    }
    for (int i = k + 1; i < kN; ++i) {
      const double f = a[i * kN + k] / a[k * kN + k];
      a[i * kN + k] = f;
      for (int j = k + 1; j < kN; ++j) a[i * kN + j] -= f * a[k * kN + j];
    }
  }
}

void luSolve(const double* lu, const int* piv, double* x) {
  for (int k = 0; k < kN; ++k) {
    if (piv[k] != k) {
      const double t = x[k];
      x[k] = x[piv[k]];
      x[piv[k]] = t;
    }
  }
  for (int i = 1; i < kN; ++i) {
    for (int j = 0; j < i; ++j) x[i] -= lu[i * kN + j] * x[j];
  }
  for (int i = kN - 1; i >= 0; --i) {
    for (int j = i + 1; j < kN; ++j) x[i] -= lu[i * kN + j] * x[j];
    x[i] /= lu[i * kN + i];
  }
}

}  // namespace

void vorna_encodeErrorState(const double* dqPos, const double* dv, const double* dqAtt, double dh,
                            std::int32_t errorModel, double* e) {
  if (errorModel == 5) {
    double r[3];
    vorna_quatToRotationVector(dqPos, r);
    e[0] = r[0] * kSemiMajorAxis;
    e[1] = r[1] * kSemiMajorAxis;
    e[2] = r[2] * kRadToDeg;
    const double* q = dqAtt;
    e[7] = 2.0 * (q[2] * q[3] - q[0] * q[1]) * kRadToDeg;
    e[8] = 2.0 * (q[1] * q[3] + q[0] * q[2]) * kRadToDeg;
    e[9] = 2.0 * q[0] * q[3] * kRadToDeg;
  } else {
    double up[3];
    vorna_quatUpInBody(dqPos, up);
    double m[9];
    vorna_quatToDcm(dqPos, m);
    e[0] = -up[0] * kSemiMajorAxis;
    e[1] = -up[1] * kSemiMajorAxis;
    e[2] = vorna_atan2Safe(m[1], m[0]) * kRadToDeg;
    double r[3];
    vorna_quatToRotationVector(dqAtt, r);
    for (int i = 0; i < 3; ++i) e[7 + i] = r[i] * kRadToDeg;
  }
  e[3] = dh;
  for (int i = 0; i < 3; ++i) e[4 + i] = dv[i];
}

void vorna_decodeErrorState(const double* e, std::int32_t errorModel, double* dqPos, double* dh, double* dv,
                            double* dqAtt) {
  vorna_baseStatesToErrorQuats(e, errorModel, dqPos, dqAtt);
  *dh = e[3];
  for (int i = 0; i < 3; ++i) dv[i] = e[4 + i];
}

void vorna_stateErrorBetween(const double* s, const double* m, std::int32_t errorModel, double* e) {
  double dqPos[4], dqAtt[4], dv[3];
  conjugateMultiply(s, m, dqPos);
  conjugateMultiply(s + 8, m + 8, dqAtt);
  for (int i = 0; i < 3; ++i) dv[i] = m[5 + i] - s[5 + i];
  vorna_encodeErrorState(dqPos, dv, dqAtt, m[4] - s[4], errorModel, e);
}

void vorna_invert10(const double* a, double* inverse) {
  double lu[kN * kN];
  int piv[kN];
  for (int i = 0; i < kN * kN; ++i) lu[i] = a[i];
  luDecompose(lu, piv);
  for (int j = 0; j < kN; ++j) {
    double column[kN] = {};
    column[j] = 1.0;
    luSolve(lu, piv, column);
    for (int i = 0; i < kN; ++i) inverse[i * kN + j] = column[i];
  }
}

void vorna_solve10(const double* a, const double* b, double* x) {
  double lu[kN * kN];
  int piv[kN];
  for (int i = 0; i < kN * kN; ++i) lu[i] = a[i];
  luDecompose(lu, piv);
  for (int i = 0; i < kN; ++i) x[i] = b[i];
  luSolve(lu, piv, x);
}

double vorna_normScaled(const double* x, int n) {
  double scale = 0.0;
  for (int i = 0; i < n; ++i) {
    const double m = std::fabs(x[i]);
    if (m > scale || std::isnan(m)) scale = m;
    if (std::isnan(m)) return m;
  }
  if (scale == 0.0 || std::isinf(scale)) return scale;
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    const double r = x[i] / scale;
    sum += r * r;
  }
  return scale * std::sqrt(sum);
}

void vorna_twoFilterCombination(const double* pb, const double* pf, const double* eb, const double* p,
                                const double* ef, double* delta, double* logLikelihood) {
  double yf[kN], yb[kN], sum[kN], difference[kN], z[kN];
  vorna_solve10(pf, ef, yf);
  vorna_solve10(pb, eb, yb);
  for (int i = 0; i < kN; ++i) {
    sum[i] = yf[i] + yb[i];
    difference[i] = ef[i] - eb[i];
  }
  for (int i = 0; i < kN; ++i) {
    double v = 0.0;
    for (int j = 0; j < kN; ++j) v += p[i * kN + j] * sum[j];
    delta[i] = v;
  }
  vorna_solve10(p, difference, z);
  *logLikelihood = -vorna_normScaled(z, kN);
}

void vorna_applyMergedCorrection(const double* delta, const double* m, std::int32_t errorModel, double* out) {
  double dqPos[4], dqAtt[4], dv[3], dh;
  vorna_decodeErrorState(delta, errorModel, dqPos, &dh, dv, dqAtt);
  multiplyConjugate(m, dqPos, out);
  out[4] = m[4] - dh;
  for (int i = 0; i < 3; ++i) out[5 + i] = m[5 + i] - dv[i];
  multiplyConjugate(m + 8, dqAtt, out + 8);
  for (int i = 0; i < 3; ++i) out[12 + i] = m[12 + i];
}
