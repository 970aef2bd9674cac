#include "vorna/extended_heave.h"

#include <cmath>

#include "vorna/attitude.h"
#include "vorna/core/vector3.h"
#include "vorna/matrix3.h"

namespace {

// The quaternion of the horizontal heading frame: a turn by −ψ about the vertical.
void headingQuat(double heading, double* q) {
  q[0] = std::cos(-heading / 2.0);
  q[1] = 0.0;
  q[2] = 0.0;
  q[3] = std::sin(-heading / 2.0);
}

// Heave (z), surge (x), sway (y) of a geographic vector turned into the heading frame.
void putHeadingFrame(const double* qh, const double* v, double* out) {
  double h[3];
  vorna_quatRotateVectorInverse(qh, v, h);
  out[0] = h[2];
  out[1] = h[0];
  out[2] = h[1];
}

}  // namespace

HeaveMotion vorna_heaveMotion(const SampleOutputs& sample) {
  HeaveMotion m{};
  vorna_copy3(sample.geographicAcceleration, m.acceleration);
  vorna_copy3(sample.geographicAccelerationChange, m.accelerationChange);
  vorna_copy3(sample.geographicRate, m.rate);
  vorna_copy3(sample.geographicAngularAcceleration, m.angularAcceleration);
  vorna_copy3(sample.geographicRateSecondDifference, m.rateSecondDifference);
  return m;
}

void vorna_extendedHeaveData(const HeaveMotion& motion, const double* leverArm, double heading, double roll,
                             double pitch, double* out) {
  double q[4], r[3];
  vorna_eulerZyxToQuat(-heading, pitch, roll, q);
  vorna_quatRotateVectorDcm(q, leverArm, r);
  const double* w = motion.rate;
  const double* alpha = motion.angularAcceleration;
  double wr[3], ar[3], wwr[3], t[3];
  vorna_cross3(w, r, wr);
  vorna_cross3(alpha, r, ar);
  vorna_cross3(w, wr, wwr);
  double a[3], da[3];
  for (int i = 0; i < 3; ++i) a[i] = motion.acceleration[i] + ar[i] + wwr[i];
  // ȧ_o = ȧ_n + j × r + 2·α × (ω × r) + ω × (α × r) + ω × (ω × (ω × r))
  vorna_cross3(motion.rateSecondDifference, r, t);
  for (int i = 0; i < 3; ++i) da[i] = motion.accelerationChange[i] + t[i];
  vorna_cross3(alpha, wr, t);
  for (int i = 0; i < 3; ++i) da[i] += 2.0 * t[i];
  vorna_cross3(w, ar, t);
  for (int i = 0; i < 3; ++i) da[i] += t[i];
  vorna_cross3(w, wwr, t);
  for (int i = 0; i < 3; ++i) da[i] += t[i];
  double qh[4];
  headingQuat(heading, qh);
  putHeadingFrame(qh, a, out);
  putHeadingFrame(qh, da, out + 3);
}

void vorna_extendedHeaveDataStdDev(const HeaveMotion& motion, const KalmanOutputs& kalman, const double* qnb,
                                   const double* leverArm, const double* misalignment, double heading,
                                   double* out) {
  // Lever arm into the body frame, then into the geographic frame.
  double qm[4], lb[3], r[3];
  vorna_eulerZyxToQuat(-misalignment[0], misalignment[2], misalignment[1], qm);
  vorna_quatRotateVectorInverse(qm, leverArm, lb);
  vorna_quatRotateVectorDcm(qnb, lb, r);
  // The published error blocks (body frame) turned into the geographic frame.
  double dnb[9], pAcc[9], pRate[9], pAlpha[9];
  vorna_quatToDcm(qnb, dnb);
  vorna_congruence33(dnb, kalman.accBiasCovarianceBlock, pAcc);
  vorna_congruence33(dnb, kalman.rateErrorCovariance, pRate);
  vorna_congruence33(dnb, kalman.accelerationErrorCovariance, pAlpha);

  const double* w = motion.rate;
  const double* alpha = motion.angularAcceleration;
  double rx[9], wx[9], ax[9], wr[3], ar[3], wwr[3], wrx[9], arx[9], wwrx[9];
  vorna_skew3(r, rx);
  vorna_skew3(w, wx);
  vorna_skew3(alpha, ax);
  vorna_cross3(w, r, wr);
  vorna_cross3(alpha, r, ar);
  vorna_cross3(w, wr, wwr);
  vorna_skew3(wr, wrx);
  vorna_skew3(ar, arx);
  vorna_skew3(wwr, wwrx);

  // Acceleration: ∂/∂α = −[r×], ∂/∂ω = −[(ω×r)×] − [ω×][r×].
  double jAlpha[9], jRate[9], t[9];
  for (int i = 0; i < 9; ++i) jAlpha[i] = -rx[i];
  vorna_mul33(wx, rx, t);
  for (int i = 0; i < 9; ++i) jRate[i] = -wrx[i] - t[i];
  double pa[9];
  for (int i = 0; i < 9; ++i) pa[i] = pAcc[i];
  vorna_addCongruence33(jAlpha, pAlpha, pa);
  vorna_addCongruence33(jRate, pRate, pa);

  // Rate: ∂/∂α of 2α×(ω×r) + ω×(α×r) = −2[(ω×r)×] − [ω×][r×];
  // ∂/∂ω of 2α×(ω×r) + ω×(α×r) + ω×(ω×(ω×r)) = −2[α×][r×] − [(α×r)×] − [(ω×(ω×r))×] + [ω×]·jRate.
  double dAlpha[9], dRate[9], u[9];
  for (int i = 0; i < 9; ++i) dAlpha[i] = -2.0 * wrx[i] - t[i];
  vorna_mul33(ax, rx, u);
  vorna_mul33(wx, jRate, t);
  for (int i = 0; i < 9; ++i) dRate[i] = -2.0 * u[i] - arx[i] - wwrx[i] + t[i];
  double pd[9] = {};
  vorna_addCongruence33(dAlpha, pAlpha, pd);
  vorna_addCongruence33(dRate, pRate, pd);

  // Into the heading frame: R(q_h)ᵀ.
  double qh[4], dh[9], dht[9];
  headingQuat(heading, qh);
  vorna_quatToDcm(qh, dh);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) dht[i + 3 * j] = dh[j + 3 * i];
  double ph[9], sd[3];
  vorna_congruence33(dht, pa, ph);
  vorna_sqrtDiagonal33(ph, sd);
  out[0] = sd[2];
  out[1] = sd[0];
  out[2] = sd[1];
  vorna_congruence33(dht, pd, ph);
  vorna_sqrtDiagonal33(ph, sd);
  out[3] = sd[2];
  out[4] = sd[0];
  out[5] = sd[1];
}
