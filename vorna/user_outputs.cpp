#include "vorna/user_outputs.h"

#include <cmath>

#include "vorna/attitude.h"
#include "vorna/core/vector3.h"
#include "vorna/geodesy.h"

namespace {

using vorna_constants::kPi;
using vorna_constants::kTwoPi;

using vorna_earth::kEarthRate;

double raisedOnce(double angle) { return angle < 0.0 ? angle + kTwoPi : angle; }

// Euler quaternion of an output misalignment: the heading offset enters negated, as the values use it.
void misalignmentQuat(const double* m, double* q) { vorna_eulerZyxToQuat(-m[0], m[2], m[1], q); }

// The position of the output point on the ellipsoid: the IMU point and the geographic lever arm (north,
// west, up) through earth-centred coordinates. The change is taken between two conversions back, so the
// approximation of the inverse conversion cancels and a zero lever arm returns the IMU point itself.
void transferPosition(double latitude, double longitude, double height, const double* leverN, double* lat,
                      double* lon) {
  double x, y, z;
  vorna_geodeticToEcef(&x, &y, &z, latitude, longitude, height);
  double lat0, lon0, h0;
  vorna_ecefToGeodetic(&lat0, &lon0, &h0, x, y, z);
  const double sl = std::sin(latitude), cl = std::cos(latitude);
  const double so = std::sin(longitude), co = std::cos(longitude);
  const double north[3] = {-sl * co, -sl * so, cl};
  const double west[3] = {so, -co, 0.0};
  const double up[3] = {cl * co, cl * so, sl};
  for (int i = 0; i < 3; ++i) {
    const double d = north[i] * leverN[0] + west[i] * leverN[1] + up[i] * leverN[2];
    (i == 0 ? x : i == 1 ? y : z) += d;
  }
  double lat1, lon1, h1;
  vorna_ecefToGeodetic(&lat1, &lon1, &h1, x, y, z);
  *lat = latitude + (lat1 - lat0);
  *lon = raisedOnce(std::fmod(longitude + std::remainder(lon1 - lon0, kTwoPi), kTwoPi));
}

// The values common to both forms. frameRate: ω_v − Ω_v; frameToGeographic: the quaternion that turns
// computation-frame vectors into the geographic frame; latitude/longitude of the IMU point.
void userNavCommon(const double* leverArm, const double* misalignment, const double* raw,
                   double headingOffset, const double* frameRate, const double* frameToGeographic,
                   double latitude, double longitude, double geoidHeight, double* out) {
  const double* qbv = raw + 8;
  const double h = raw[4];
  // Attitude of the output frame.
  double qm[4], qov[4];
  misalignmentQuat(misalignment, qm);
  vorna_quatMultiply(qm, qbv, qov);
  double psi, roll, pitch;
  vorna_attitudeAngles(qov, &psi, &roll, &pitch);
  // Lever arm in the computation and geographic frames.
  double leverV[3], leverN[3];
  vorna_quatRotateVectorInverse(qbv, leverArm, leverV);
  vorna_quatRotateVectorDcm(frameToGeographic, leverV, leverN);
  transferPosition(latitude, longitude, h, leverN, &out[0], &out[1]);
  out[2] = h + leverV[2];
  out[3] = out[2] - geoidHeight;
  // Velocity of the output point.
  double turn[3], vo[3], vn[3];
  vorna_cross3(frameRate, leverV, turn);
  for (int i = 0; i < 3; ++i) vo[i] = raw[5 + i] + turn[i];
  vorna_quatRotateVectorDcm(frameToGeographic, vo, vn);
  out[4] = vn[0];
  out[5] = vn[1];
  out[6] = vn[2];
  out[7] = raisedOnce(psi + headingOffset);
  out[8] = roll;
  out[9] = pitch;
  double vb[3];
  vorna_quatRotateVectorDcm(qov, vo, vb);
  out[10] = vb[0];
  out[11] = vb[1];
  out[12] = vb[2];
  out[13] = std::sqrt(vn[0] * vn[0] + vn[1] * vn[1]);
  out[14] = raisedOnce(vorna_atan2Safe(-vn[1], vn[0]));
}

void rotationQuatZ(double angle, double* q) {
  q[0] = std::cos(0.5 * angle);
  q[1] = q[2] = 0.0;
  q[3] = std::sin(0.5 * angle);
}

// Standard deviations from the covariance blocks; rotation: the angle −C that turns computation-frame
// horizontal vectors into north/west; bodyHeading: ψ_b, the heading of q_bv in the computation frame.
void userStdDevCommon(const double* misalignment, const double* p, const double* raw, double rotation,
                      double bodyHeading, double* out) {
  const double a = vorna_earth::kSemiMajorAxis;
  const double c = std::cos(rotation), s = std::sin(rotation);
  const double* pv = p + 10;  // velocity block, column by column
  // P_n = T·P_v,h·Tᵀ with T = [[c, −s], [s, c]].
  const double t[4] = {c, s, -s, c};  // column by column
  double tp[4], pn[4];
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) tp[i + 2 * j] = t[i] * pv[3 * j] + t[i + 2] * pv[1 + 3 * j];
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) pn[i + 2 * j] = tp[i] * t[j] + tp[i + 2] * t[j + 2];
  // Output-frame velocity covariance with the same misalignment as the values.
  double qm[4], qd[4], d[9];
  misalignmentQuat(misalignment, qm);
  vorna_quatMultiply(qm, raw + 8, qd);
  vorna_quatToDcm(qd, d);
  double po[3];
  for (int i = 0; i < 3; ++i) {
    double sum = 0.0;
    for (int k = 0; k < 3; ++k)
      for (int l = 0; l < 3; ++l) sum += d[i + 3 * k] * pv[k + 3 * l] * d[i + 3 * l];
    po[i] = sum;
  }
  out[0] = a * std::sqrt(p[0]);
  out[1] = a * std::sqrt(p[4]);
  out[2] = std::sqrt(p[9]);
  out[3] = std::sqrt(pn[0]);
  out[4] = std::sqrt(pn[3]);
  out[5] = std::sqrt(pv[8]);
  out[6] = std::sqrt(p[8] + p[27]);
  const double sp = std::sin(bodyHeading), cp = std::cos(bodyHeading);
  out[7] = std::sqrt(p[19] * cp * cp - 2.0 * sp * cp * p[22] + p[23] * sp * sp);
  out[8] = std::sqrt(p[22] * 2.0 * sp * cp + p[19] * sp * sp + p[23] * cp * cp);
  out[9] = a * a * p[3];
  out[10] = std::sqrt(po[0]);
  out[11] = std::sqrt(po[1]);
  out[12] = std::sqrt(po[2]);
  // Speed and course over ground, linearised about the horizontal velocity of the IMU point.
  const double north = c * raw[5] - s * raw[6];
  const double west = s * raw[5] + c * raw[6];
  const double speed = std::sqrt(north * north + west * west);
  if (speed > 1e-10) {
    const double un = north / speed, uw = west / speed;
    out[13] = std::sqrt(un * un * pn[0] + 2.0 * un * uw * pn[1] + uw * uw * pn[3]);
    const double course = std::sqrt(uw * uw * pn[0] - 2.0 * un * uw * pn[1] + un * un * pn[3]) / speed;
    out[14] = course > kPi || std::isnan(course) ? kPi : course;
  } else {
    out[13] = std::sqrt(pn[0] + pn[3]);
    out[14] = kPi;
  }
}

}  // namespace

void vorna_userNavData(const double* leverArm, const double* misalignment, double geoidHeight,
                       const double* raw, double* out) {
  const double* qGeo = raw;
  const double* qbv = raw + 8;
  const double offset = vorna_azimuthOffset(qGeo);
  // Rate of the body relative to the earth, computation frame.
  double rate[3], earth[3];
  const double spin[3] = {0.0, kEarthRate, 0.0};
  vorna_quatRotateVectorInverse(qbv, raw + 12, rate);
  vorna_quatRotateVectorInverse(qGeo, spin, earth);
  for (int i = 0; i < 3; ++i) rate[i] -= earth[i];
  double qc[4];
  rotationQuatZ(-offset, qc);
  double latitude, longitude;
  vorna_positionLatLon(qGeo, &latitude, &longitude);
  userNavCommon(leverArm, misalignment, raw, offset, rate, qc, latitude, longitude, geoidHeight, out);
}

void vorna_userNavDataFast(const double* leverArm, const double* misalignment, const double* raw,
                           const double* prepared, double* out) {
  double latitude, longitude;
  vorna_positionLatLon(raw, &latitude, &longitude);
  userNavCommon(leverArm, misalignment, raw, -prepared[1], prepared + 15, prepared + 4, prepared[0],
                longitude, prepared[27], out);
}

void vorna_userStdDevData(const double* misalignment, const double* p, const double* raw, double* out) {
  double psi, roll, pitch;
  vorna_attitudeAngles(raw + 8, &psi, &roll, &pitch);
  userStdDevCommon(misalignment, p, raw, -vorna_azimuthOffset(raw), psi, out);
}

void vorna_userStdDevDataFast(const double* misalignment, const double* p, const double* prepared,
                              const double* raw, double* out) {
  userStdDevCommon(misalignment, p, raw, prepared[1], prepared[3], out);
}
