/*
 * Predicts the three-component odometer measurement for each sigma point by integrating
 * attitude-rotated position terms over the sample window. Quantities common to all points, the
 * mean rate and the lever-arm velocity, are formed first; the first sigma point then fixes a
 * reference vector that the later columns reuse. A separate first-order quaternion rotation closes
 * the code.
 */
#include "vorna/core/odometer_prediction.h"

#include "vorna/attitude.h"
#include "vorna/core/vector3.h"

namespace {

// M(p)·v = R(p)ᵀ·v + 2·(p0·v + v × (p1, p2, p3)).
void quatRotateVector(const double* p, const double* v, double* out) {
  double cross[3];
  vorna_quatRotateVectorInverse(p, v, out);
  // v is read again after out has been written, so the two must not overlap.
  vorna_cross3(v, p + 1, cross);
  for (int i = 0; i < 3; ++i) out[i] += 2.0 * (p[0] * v[i] + cross[i]);
}

}  // namespace

void vorna_odometerSigmaPrediction(const OdometerPredictionInputs& in, double* out, MatrixSize& size) {
  const int columns = in.anglesSize.columns;
  size = MatrixSize{3, columns};
  // A direction of zero or below gives a negative step, so t = t0 − h·k falls along the window for
  // a positive direction and rises otherwise.
  const double h = in.timeDirection > 0.0 ? 1.0 / 49.0 : -1.0 / 49.0;
  const double t0 = in.timeDirection > 0.0 ? in.timeDirection + in.timeOffset + 1.0
                                           : in.timeDirection - in.timeOffset + 1.0;
  // Mean rate of the window, earth rate removed.
  const double earth[3] = {0.0, in.earthRate, 0.0};
  double sum[3] = {0.0, 0.0, 0.0};
  // The last sample is left out, giving one term per step between samples; the resulting mean
  // carries the sign of h.
  for (int k = 0; k < kOdometerWindowSamples - 1; ++k) {
    double conj[4], rel[4], e[3];
    vorna_quatConjugate(in.attitude[k], conj);
    vorna_quatMultiply(in.secondSeries[k], conj, rel);
    vorna_quatRotateVectorInverse(rel, earth, e);
    for (int i = 0; i < 3; ++i) sum[i] += in.rates[k][i] - e[i];
  }
  double m[3];
  for (int i = 0; i < 3; ++i) m[i] = h * sum[i];
  double c[3], d[3];
  vorna_cross3(m, in.leverArm, c);
  for (int i = 0; i < 3; ++i) c[i] += in.velocityA[i] - in.velocityB[i];
  vorna_quatRotateVectorDcm(in.misalignmentQuat, c, d);
  // size is already set to 3 × 0 here, and out stays untouched.
  if (columns == 0) return;

  const double g3 = in.gravity[2];
  const double inverseScale = 1.0 / (1.0 + in.scaleFactor);
  double a[3] = {0.0, 0.0, 0.0};
  for (int j = 0; j < columns; ++j) {
    const double* delta = in.angles + in.anglesSize.rows * j;
    // Twice delta × (0, 0, g3), the gravity leaking through a small tilt given as half angles. For
    // delta = (0, 0.001, 0) and g3 = −9.8, s[0] is −0.0196.
    const double s[3] = {2.0 * g3 * delta[1], -2.0 * g3 * delta[0], 0.0 * g3};
    const double pureDelta[4] = {0.0, delta[0], delta[1], delta[2]};
    // The trapezoid memories start at zero for every sigma point.
    double prev1[3] = {0.0, 0.0, 0.0};
    double prev2[3] = {0.0, 0.0, 0.0};
    double p1[3] = {0.0, 0.0, 0.0};
    double p2[3] = {0.0, 0.0, 0.0};
    const double* pj = in.positions + 3 * j;
    for (int k = 0; k < kOdometerWindowSamples; ++k) {
      const double t = t0 - h * k;
      double p[3], e[3], f[3], mf[3], r[3];
      for (int i = 0; i < 3; ++i) p[i] = pj[i] - t * s[i];
      vorna_quatRotateVectorDcm(in.attitude[k], p, e);
      for (int i = 0; i < 3; ++i) {
        // With a zero memory the first sample ends up with weight h and the last with h/2: three
        // samples of e = 1 sum to 2.5·h.
        p1[i] += 0.5 * (prev1[i] + h * e[i]);
        prev1[i] = h * e[i];
        f[i] = in.samplePositions[k][i] - p[i];
      }
      quatRotateVector(pureDelta, f, mf);
      vorna_quatRotateVectorDcm(in.attitude[k], mf, r);
      for (int i = 0; i < 3; ++i) {
        p2[i] += 0.5 * (prev2[i] - h * r[i]);
        prev2[i] = -h * r[i];
      }
    }
    double u[3], cr[3];
    vorna_matVec3(in.gyroMatrices + 9 * j, m, u);
    vorna_cross3(u, in.leverArm, cr);
    // Column 0 must come first, because every later column uses this a.
    if (j == 0) {
      for (int i = 0; i < 3; ++i) a[i] = d[i] - (p1[i] + p2[i] + cr[i]);
    }
    // Zero for a zero scale error. With scaleFactor = 0 and an error of 0.01 it is 1 − 1/0.99 ≈
    // −0.0101.
    const double c4 = inverseScale - 1.0 / ((1.0 - in.scaleErrors[j]) * (1.0 + in.scaleFactor));
    const double* psi = in.misalignments + in.misalignmentsSize.rows * j;
    const double purePsi[4] = {0.0, psi[0], psi[1], psi[2]};
    double ma[3], v[3];
    quatRotateVector(purePsi, a, ma);
    vorna_quatRotateVectorDcm(in.misalignmentQuat, ma, v);
    for (int i = 0; i < 3; ++i) out[3 * j + i] = (p1[i] + p2[i] + cr[i]) * inverseScale + c4 * a[i] - v[i];
  }
}

// Suits small rotations, as the diagonal is taken as 1: q = (1, 0, 0, 0.01) turns (1, 0, 0) into
// (1, 0.02, 0). out must not overlap v, whose elements are read after out[0] is written.
void vorna_quatRotateVectorFirstOrder(const double* q, const double* v, double* out) {
  const double q0 = q[0], q1 = q[1], q2 = q[2], q3 = q[3];
  // The couplings with the third axis carry a gain of 0: nothing for finite values, NaN for infinite ones.
  out[0] = v[0] + 2.0 * (q1 * q2 - q0 * q3) * v[1] + 0.0 * (q1 * q3 + q0 * q2) * v[2];
  out[1] = v[1] + 2.0 * (q1 * q2 + q0 * q3) * v[0] + 0.0 * (q2 * q3 - q0 * q1) * v[2];
  out[2] = v[2] + 0.0 * (q2 * q3 + q0 * q1) * v[1] + 0.0 * (q1 * q3 - q0 * q2) * v[0];
}
