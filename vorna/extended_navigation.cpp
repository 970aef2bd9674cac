#include "vorna/extended_navigation.h"

#include <algorithm>
#include <cmath>

#include "vorna/attitude.h"
#include "vorna/core/vector3.h"
#include "vorna/matrix3.h"

namespace {

// 90° − 0.01°: the pitch at which the Euler rates are evaluated at most.
constexpr double kPitchLimit = 1.570621793869697;
// The tilt variance takes the level form below 0.01° of roll and pitch.
constexpr double kLevelAngle = 0.0001745329251994;

// Euler quaternion of an output misalignment (heading, roll, pitch): the heading offset enters negated.
void misalignmentQuat(const double* m, double* q) { vorna_eulerZyxToQuat(-m[0], m[2], m[1], q); }

// Geographic vector (north, west, up) reported north, east, up.
void putGeographic(const double* v, double* out) {
  out[0] = v[0];
  out[1] = -v[1];
  out[2] = v[2];
}

void putRotated(const double* q, const double* v, double* out) { vorna_quatRotateVectorDcm(q, v, out); }

void putGeographicRotated(const double* q, const double* v, double* out) {
  double n[3];
  vorna_quatRotateVectorDcm(q, v, n);
  putGeographic(n, out);
}

// The Euler angles (heading, pitch, roll) of p = conj(q_bv ⊗ q_m), pitch clamped.
void eulerFrame(const double* qbv, const double* qm, double* p, double& pitch, double& roll) {
  double qx[4];
  vorna_quatMultiply(qbv, qm, qx);
  vorna_quatConjugate(qx, p);
  double heading = 0.0;
  vorna_quatToEulerZyx(p, &heading, &pitch, &roll);
  pitch = std::clamp(pitch, -kPitchLimit, kPitchLimit);
}

// Rows roll, pitch, heading rate of the Euler-rate map ω → angle rates (column by column).
void eulerRateMatrix(double pitch, double roll, double* e) {
  const double sr = std::sin(roll), cr = std::cos(roll);
  const double tp = std::tan(pitch), cp = std::cos(pitch);
  // roll rate = ω_x + sinφ·tanθ·ω_y + cosφ·tanθ·ω_z
  e[0] = 1.0;
  e[3] = sr * tp;
  e[6] = cr * tp;
  // pitch rate = cosφ·ω_y − sinφ·ω_z
  e[1] = 0.0;
  e[4] = cr;
  e[7] = -sr;
  // heading rate = −(sinφ/cosθ)·ω_y − (cosφ/cosθ)·ω_z
  e[2] = 0.0;
  e[5] = -sr / cp;
  e[8] = -cr / cp;
}

}  // namespace

void vorna_compensatedSpecificForce(const SampleOutputs& sample, double* out) {
  double gravityBody[3];
  vorna_quatRotateVectorDcm(sample.bodyAttitudeQuat, sample.preparedUserData + 28, gravityBody);
  for (int i = 0; i < 3; ++i) out[i] = sample.bodyAcceleration[i] - gravityBody[i];
}

void vorna_transferToOutputPoint(const double* f, const double* alpha, const double* omega,
                                 const double* leverArm, double* out) {
  double tangential[3], wl[3], centripetal[3];
  vorna_cross3(alpha, leverArm, tangential);
  vorna_cross3(omega, leverArm, wl);
  vorna_cross3(omega, wl, centripetal);
  for (int i = 0; i < 3; ++i) out[i] = f[i] + tangential[i] + centripetal[i];
}

void vorna_userExtendedNavData(const SampleOutputs& sample, const double* leverArm,
                               const double* misalignment, const double* rawNavigation, const double* userNav,
                               bool tiltEnabled, double* out) {
  double qm[4];
  misalignmentQuat(misalignment, qm);
  const double* qnb = sample.geographicAttitudeQuat;
  const double* alpha = sample.bodyAngularAcceleration;
  double compensatedForce[3];
  vorna_compensatedSpecificForce(sample, compensatedForce);

  const double* forces[3] = {sample.rawSpecificForce, compensatedForce, sample.bodyAcceleration};
  const double* transferRates[3] = {sample.rawBodyRate, sample.bodyRate, sample.bodyRate};
  for (int k = 0; k < 3; ++k) {
    double f[3];
    vorna_transferToOutputPoint(forces[k], alpha, transferRates[k], leverArm, f);
    putGeographicRotated(qnb, f, out + 6 * k);
    putRotated(qm, f, out + 6 * k + 3);
  }

  putGeographic(sample.geographicRawRate, out + 18);
  putRotated(qm, sample.rawBodyRate, out + 21);
  putGeographic(sample.geographicRate, out + 24);
  putRotated(qm, sample.bodyRate, out + 27);
  putGeographicRotated(qnb, sample.earthRelativeBodyRate, out + 30);
  putRotated(qm, sample.earthRelativeBodyRate, out + 33);
  putGeographicRotated(qnb, sample.earthRelativeBodyRateChange, out + 36);
  putRotated(qm, sample.earthRelativeBodyRateChange, out + 39);

  // Euler-angle rates from the earth-relative rate of the computation frame.
  double p[4], pitch = 0.0, roll = 0.0;
  eulerFrame(rawNavigation + 8, qm, p, pitch, roll);
  double omega[3], e[9], rates[3];
  vorna_quatRotateVectorInverse(p, sample.preparedUserData + 15, omega);
  eulerRateMatrix(pitch, roll, e);
  vorna_matVec3(e, omega, rates);
  out[42] = rates[2];
  out[43] = rates[0];
  out[44] = rates[1];
  out[45] = -sample.preparedUserData[17];

  vorna_quatMultiply(qm, sample.bodyAttitudeQuat, out + 46);
  out[50] = tiltEnabled ? std::acos(std::cos(userNav[9]) * std::cos(userNav[8])) : 0.0;
  // The library has no separate yaw output of its own.
  out[51] = 0.0;
}

void vorna_userExtendedNavDataStdDev(const SampleOutputs& sample, const KalmanOutputs& kalman,
                                     double headingVariance, const double* leverArm,
                                     const double* misalignment, const double* rawNavigation,
                                     const double* rawCovariance, const double* userNav, bool tiltEnabled,
                                     double* out) {
  double qm[4], d[9];
  misalignmentQuat(misalignment, qm);
  vorna_quatToDcm(qm, d);
  const double* pRate = kalman.rateErrorCovariance;
  const double* pAlpha = kalman.accelerationErrorCovariance;

  // Fully compensated acceleration at the output point: the specific-force error (the accelerometer
  // bias block), the tangential term of the rotation acceleration and the centripetal term of the rate.
  const double* omega = sample.bodyRate;
  double lx[9], wx[9], wl[3], wlx[9], j[9], pf[9];
  vorna_skew3(leverArm, lx);
  vorna_skew3(omega, wx);
  vorna_cross3(omega, leverArm, wl);
  vorna_skew3(wl, wlx);
  vorna_mul33(wx, lx, j);
  for (int i = 0; i < 9; ++i) j[i] = -j[i] - wlx[i];
  for (int i = 0; i < 9; ++i) pf[i] = kalman.accBiasCovarianceBlock[i];
  vorna_addCongruence33(lx, pAlpha, pf);
  vorna_addCongruence33(j, pRate, pf);
  double turned[9];
  vorna_congruence33(d, pf, turned);
  vorna_sqrtDiagonal33(turned, out);

  double rateOut[9];
  vorna_congruence33(d, pRate, rateOut);
  vorna_sqrtDiagonal33(rateOut, out + 3);

  // Attitude errors of the computation frame, with the heading variance of the cycle on the vertical.
  double pa[9], qov[4], dov[9];
  for (int i = 0; i < 9; ++i) pa[i] = rawCovariance[19 + i];
  pa[8] = headingVariance;
  vorna_quatMultiply(qm, rawNavigation + 8, qov);
  vorna_quatToDcm(qov, dov);
  vorna_congruence33(dov, pa, turned);
  vorna_sqrtDiagonal33(turned, out + 6);

  vorna_congruence33(d, pAlpha, turned);
  vorna_sqrtDiagonal33(turned, out + 9);

  for (int i = 0; i < 3; ++i) out[12 + i] = kalman.attitudeStdDevGeographic[i];

  // Euler-rate deviations: the rate errors through the map of the values.
  double p[4], pitch = 0.0, roll = 0.0, e[9], pe[9];
  eulerFrame(rawNavigation + 8, qm, p, pitch, roll);
  eulerRateMatrix(pitch, roll, e);
  vorna_congruence33(e, rateOut, pe);
  out[15] = std::sqrt(pe[8]);
  out[16] = std::sqrt(pe[0]);
  out[17] = std::sqrt(pe[4]);

  out[18] = kalman.driftStdDev;
  out[19] = 0.0;
  if (tiltEnabled) {
    const double r = userNav[8], pt = userNav[9];
    const double a = rawCovariance[19], b = rawCovariance[23];
    double variance = std::max(a, b);
    if (std::fabs(pt) > kLevelAngle || std::fabs(r) > kLevelAngle) {
      const double sr = std::sin(r) * std::sin(r), sp = std::sin(pt) * std::sin(pt);
      const double cr = std::cos(r) * std::cos(r), cp = std::cos(pt);
      variance = (b * cr * sp + a * cp * cp * sr + b * a * sp * sr) / (1.0 - cp * cp * cr);
    }
    out[19] = std::sqrt(variance);
  }
  out[20] = kalman.accumulatedDriftStdDev;
}
