/*
 * Expresses the difference between two navigation solutions as a ten-value error state and applies
 * such an error state to a solution. Differences are reference minus solution, with quaternions as
 * conj(s) ⊗ m, and a correction takes them off the reference again as m ⊗ conj(dq) or m − d. For
 * unit quaternions this closes exactly: m ⊗ conj(conj(s) ⊗ m) = s. The error model selects the
 * meaning of the entries, so an error state must be decoded with the model it was encoded with.
 */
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

}  // namespace

bool vorna_allFinite(const double* x, int count) {
  for (int i = 0; i < count; ++i) {
    if (!std::isfinite(x[i])) return false;
  }
  return true;
}

void vorna_encodeErrorState(const double* dqPos, const double* dv, const double* dqAtt, double dh,
                            std::int32_t errorModel, double* e) {
  // The attitude entries of this model are products of quaternion elements, which match angles
  // only while they are small: a 1° turn about the first axis gives e[7] = −sin 1° · 57.2958 ≈
  // −0.99995.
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
    // Every model value other than 5 lands here, where the roles swap: the attitude error becomes
    // the rotation vector and the position error is read from the up direction and the matrix.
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

// Dividing by the largest magnitude keeps the squares in range: for {3, 4} the scale is 4, the sum
// 0.5625 + 1 and the result 4 · 1.25 = 5. A NaN wins over an infinity, and no values give 0.
double vorna_normScaled(const double* x, int n) {
  double scale = 0.0;
  for (int i = 0; i < n; ++i) {
    const double m = std::fabs(x[i]);
    if (m > scale || std::isnan(m)) scale = m;
    if (std::isnan(m)) return m;
  }
  // Zero or infinity would turn the division below into NaN.
  if (scale == 0.0 || std::isinf(scale)) return scale;
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    const double r = x[i] / scale;
    sum += r * r;
  }
  return scale * std::sqrt(sum);
}

void vorna_applyMergedCorrection(const double* delta, const double* m, std::int32_t errorModel, double* out) {
  double dqPos[4], dqAtt[4], dv[3], dh;
  vorna_decodeErrorState(delta, errorModel, dqPos, &dh, dv, dqAtt);
  vorna_applyDecodedCorrection(dqPos, dh, dv, dqAtt, m, out);
}

void vorna_applyDecodedCorrection(const double* dqPos, double dh, const double* dv, const double* dqAtt,
                                  const double* m, double* out) {
  multiplyConjugate(m, dqPos, out);
  out[4] = m[4] - dh;
  for (int i = 0; i < 3; ++i) out[5 + i] = m[5 + i] - dv[i];
  multiplyConjugate(m + 8, dqAtt, out + 8);
  for (int i = 0; i < 3; ++i) out[12 + i] = m[12 + i];
}
