#include "vorna/merge_error_states.h"

#include <cmath>

#include "vorna/attitude.h"
#include "vorna/core/dense_kernels.h"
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

// The row-major store a as the column-major matrix of the dense kernels (and back: the same swap).
void transpose10(const double* a, double* out) {
  for (int i = 0; i < kN; ++i) {
    for (int j = 0; j < kN; ++j) out[j * kN + i] = a[i * kN + j];
  }
}

}  // namespace

bool vorna_allFinite(const double* x, int count) {
  for (int i = 0; i < count; ++i) {
    if (!std::isfinite(x[i])) return false;
  }
  return true;
}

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

bool vorna_invert10(const double* a, double* inverse) {
  double columns[kN * kN], identity[kN * kN] = {};
  transpose10(a, columns);
  for (int i = 0; i < kN; ++i) identity[i * kN + i] = 1.0;
  const int status = vorna_luSolve(columns, kN, identity, kN);
  transpose10(identity, inverse);
  return status == 0 && vorna_allFinite(inverse, kN * kN);
}

bool vorna_solve10(const double* a, const double* b, double* x) {
  double columns[kN * kN];
  transpose10(a, columns);
  for (int i = 0; i < kN; ++i) x[i] = b[i];
  return vorna_luSolve(columns, kN, x, 1) == 0 && vorna_allFinite(x, kN);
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

bool vorna_twoFilterCombination(const double* pb, const double* pf, const double* eb, const double* p,
                                const double* ef, double* delta, double* logLikelihood) {
  double yf[kN], yb[kN], sum[kN], difference[kN], z[kN];
  const bool forwardSolved = vorna_solve10(pf, ef, yf);
  const bool backwardSolved = vorna_solve10(pb, eb, yb);
  for (int i = 0; i < kN; ++i) {
    sum[i] = yf[i] + yb[i];
    difference[i] = ef[i] - eb[i];
  }
  for (int i = 0; i < kN; ++i) {
    double v = 0.0;
    for (int j = 0; j < kN; ++j) v += p[i * kN + j] * sum[j];
    delta[i] = v;
  }
  const bool differenceSolved = vorna_solve10(p, difference, z);
  *logLikelihood = -vorna_normScaled(z, kN);
  return forwardSolved && backwardSolved && differenceSolved;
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
