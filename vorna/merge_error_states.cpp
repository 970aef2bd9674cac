#include "vorna/merge_error_states.h"

#include <cmath>

#include "vorna/attitude.h"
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

void positionErrorModel1(const double* e, double* dq) {
  const double p = e[0] / kSemiMajorAxis;
  const double r = e[1] / kSemiMajorAxis;
  const double c = e[2] / kRadToDeg;
  const double w = std::sqrt(1.0 - p * p - r * r);
  const double s = std::sqrt((w + 1.0) * 0.5);
  const double psi = 0.5 * std::atan(-p * r / ((w + 1.0) - p * p));
  const double q1[4] = {std::cos(psi), 0.0, 0.0, -std::sin(psi)};
  const double q2[4] = {s, -r / (2.0 * s), p / (2.0 * s), 0.0};
  const double q3[4] = {std::cos(c / 2.0), 0.0, 0.0, std::sin(c / 2.0)};
  double q12[4];
  vorna_quatMultiply(q1, q2, q12);
  vorna_quatMultiply(q3, q12, dq);
}

void attitudeErrorModel5(const double* eta, double* dq) {
  const double p = eta[0] / kRadToDeg;
  const double r = eta[1] / kRadToDeg;
  const double c = eta[2] / kRadToDeg;
  const double h = (std::sqrt(1.0 - p * p - r * r) + 1.0) * 0.5;
  const double q0 = std::sqrt((std::sqrt(vorna_powSafe(h, 2.0) - vorna_powSafe(c, 2.0)) + h) * 0.5);
  const double q3 = 0.5 * c / q0;
  const double k = 0.5 / (vorna_powSafe(q0, 2.0) + vorna_powSafe(q3, 2.0));
  dq[0] = q0;
  dq[1] = k * (q3 * r - q0 * p);
  dq[2] = k * (q3 * p + q0 * r);
  dq[3] = q3;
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
  if (errorModel == 5) {
    const double rotation[3] = {e[0] / kSemiMajorAxis, e[1] / kSemiMajorAxis, e[2] / kRadToDeg};
    vorna_rotationVectorToQuat(rotation, dqPos);
    attitudeErrorModel5(e + 7, dqAtt);
  } else {
    positionErrorModel1(e, dqPos);
    const double rotation[3] = {e[7] / kRadToDeg, e[8] / kRadToDeg, e[9] / kRadToDeg};
    vorna_rotationVectorToQuat(rotation, dqAtt);
  }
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
