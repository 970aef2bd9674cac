// Quaternion algebra, frames, attitude angles and the NaN-aware scalar helpers of the filter.
//
// Frames: geographic n (x north, y west, z up); body b (x forward, y left, z up); computation frame v
// (local level, turned about the vertical by the azimuth offset C); earth frame Geo (y along the polar
// axis, z at longitude 0, x at longitude 90 deg east).
// Quaternions are four doubles, scalar first, Hamilton product; R(q_XY) maps frame-Y coordinates into
// frame X. Nothing here renormalises: callers keep their quaternions unit. Vectors are three doubles.
// An output may not alias an input of the same call. None of these functions can fail.
#ifndef VORNA_ATTITUDE_H
#define VORNA_ATTITUDE_H

#include <cmath>

namespace vorna_constants {
inline constexpr double kRadToDeg = 57.29577951308232;
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kDegToRad = kPi / 180.0;
}  // namespace vorna_constants

// The small products below are defined here so that the filter's per-sample steps inline them.
namespace vorna_attitude_detail {
// The nine elements of R(q), rows first, with the squared terms on the diagonal.
struct Dcm {
  double r[3][3];
};

inline Dcm dcmOf(const double* q) {
  const double q0 = q[0], q1 = q[1], q2 = q[2], q3 = q[3];
  Dcm m;
  m.r[0][0] = q0 * q0 + q1 * q1 - q2 * q2 - q3 * q3;
  m.r[0][1] = 2.0 * (q1 * q2 - q0 * q3);
  m.r[0][2] = 2.0 * (q1 * q3 + q0 * q2);
  m.r[1][0] = 2.0 * (q1 * q2 + q0 * q3);
  m.r[1][1] = q0 * q0 - q1 * q1 + q2 * q2 - q3 * q3;
  m.r[1][2] = 2.0 * (q2 * q3 - q0 * q1);
  m.r[2][0] = 2.0 * (q1 * q3 - q0 * q2);
  m.r[2][1] = 2.0 * (q2 * q3 + q0 * q1);
  m.r[2][2] = q0 * q0 - q1 * q1 - q2 * q2 + q3 * q3;
  return m;
}
}  // namespace vorna_attitude_detail

// out = R(q)·v, with R built from the squared terms (a non-unit q scales the result by |q|²).
inline void vorna_quatRotateVectorDcm(const double* q, const double* v, double* out) {
  const vorna_attitude_detail::Dcm m = vorna_attitude_detail::dcmOf(q);
  for (int i = 0; i < 3; ++i) {
    out[i] = m.r[i][0] * v[0] + m.r[i][1] * v[1] + m.r[i][2] * v[2];
  }
}
// out = R(q)ᵀ·v.
inline void vorna_quatRotateVectorInverse(const double* q, const double* v, double* out) {
  const vorna_attitude_detail::Dcm m = vorna_attitude_detail::dcmOf(q);
  for (int i = 0; i < 3; ++i) {
    out[i] = m.r[0][i] * v[0] + m.r[1][i] * v[1] + m.r[2][i] * v[2];
  }
}
// out = p ⊗ r.
inline void vorna_quatMultiply(const double* p, const double* r, double* out) {
  out[0] = p[0] * r[0] - p[1] * r[1] - p[2] * r[2] - p[3] * r[3];
  out[1] = p[0] * r[1] + p[1] * r[0] + p[2] * r[3] - p[3] * r[2];
  out[2] = p[0] * r[2] - p[1] * r[3] + p[2] * r[0] + p[3] * r[1];
  out[3] = p[0] * r[3] + p[1] * r[2] - p[2] * r[1] + p[3] * r[0];
}
// R(q) column by column: R00, R10, R20, R01, R11, R21, R02, R12, R22.
inline void vorna_quatToDcm(const double* q, double* out) {
  const vorna_attitude_detail::Dcm m = vorna_attitude_detail::dcmOf(q);
  for (int column = 0; column < 3; ++column) {
    for (int row = 0; row < 3; ++row) {
      out[row + 3 * column] = m.r[row][column];
    }
  }
}
// Conjugate (q0, -q1, -q2, -q3).
inline void vorna_quatConjugate(const double* q, double* out) {
  out[0] = q[0];
  out[1] = -q[1];
  out[2] = -q[2];
  out[3] = -q[3];
}
// Quaternion of the rotation vector phi; below a norm of 1e-10 (or NaN) the first-order form (1, phi/2).
inline void vorna_rotationVectorToQuat(const double* phi, double* out) {
  const double n = std::sqrt(phi[0] * phi[0] + phi[1] * phi[1] + phi[2] * phi[2]);
  if (n > 1e-10) {
    const double s = std::sin(n / 2.0) / n;
    out[0] = std::cos(n / 2.0);
    out[1] = s * phi[0];
    out[2] = s * phi[1];
    out[3] = s * phi[2];
  } else {
    // Also taken for a NaN norm; the result is deliberately not normalised.
    out[0] = 1.0;
    out[1] = phi[0] / 2.0;
    out[2] = phi[1] / 2.0;
    out[3] = phi[2] / 2.0;
  }
}

// Quaternion of a rotation by a about z, then b about y, then c about x: qz(a) ⊗ qy(b) ⊗ qx(c).
void vorna_eulerZyxToQuat(double a, double b, double c, double* out);
// Inverse of vorna_eulerZyxToQuat for a unit quaternion: yaw a, pitch b, roll c.
void vorna_quatToEulerZyx(const double* q, double* a, double* b, double* c);

// Attitude angles of an attitude quaternion (computation frame, or a frame derived from it, to body):
// heading psiV clockwise from the frame's x axis, roll positive right side down, pitch positive nose down.
void vorna_attitudeAngles(const double* q, double* heading, double* roll, double* pitch);
// One of those angles alone, to the bit the same as vorna_attitudeAngles gives it.
double vorna_attitudeHeading(const double* q);
double vorna_attitudePitch(const double* q);
// Heading from north: psiV + C, raised once by 2π when negative.
double vorna_headingFromNorth(double headingV, double azimuthOffset);
// Azimuth offset C of a position quaternion q_Geo,v: the angle that turns the computation frame into the
// geographic frame.
double vorna_azimuthOffset(const double* qGeoV);
// Latitude in [-π/2, π/2] and longitude in [0, 2π) of a position quaternion q_Geo,v.
void vorna_positionLatLon(const double* qGeoV, double* latitude, double* longitude);

// x raised to y with the special cases the numeric code relies on (NaN for a negative base and a
// non-integer exponent, 1 for a zero exponent, NaN for |x| = 1 and an infinite exponent).
double vorna_powSafe(double x, double y);
// √(a² + b²) without overflow.
double vorna_hypotSafe(double a, double b);
// Four-quadrant arctangent: NaN for a NaN argument, ±π/4 or ±3π/4 for two infinities, ±π/2 or 0 on x = 0.
double vorna_atan2Safe(double y, double x);

#endif  // VORNA_ATTITUDE_H
