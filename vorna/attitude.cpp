/*
 * Converts between quaternions and angles and supplies the scalar helpers used for it. The angle
 * readers expand the quaternion into rotation matrix elements and take arctangents of them. Those
 * all go through vorna_atan2Safe, so a NaN passes through to the angle and a direction that
 * vanishes, as at a pole, gives 0. Each arctangent takes a ratio of elements, so a common scale of
 * the quaternion cancels.
 */
#include "vorna/attitude.h"

#include <cmath>

#include "vorna/core/non_finite_constants.h"

namespace {

constexpr double kTwo = 2.0;
using vorna_attitude_detail::Dcm;
using vorna_attitude_detail::dcmOf;

}  // namespace

void vorna_eulerZyxToQuat(double a, double b, double c, double* out) {
  const double qz[4] = {std::cos(a / 2.0), 0.0, 0.0, std::sin(a / 2.0)};
  const double qy[4] = {std::cos(b / 2.0), 0.0, std::sin(b / 2.0), 0.0};
  const double qx[4] = {std::cos(c / 2.0), std::sin(c / 2.0), 0.0, 0.0};
  // A separate buffer is needed because vorna_quatMultiply may not write over its own input.
  double zy[4];
  vorna_quatMultiply(qz, qy, zy);
  vorna_quatMultiply(zy, qx, out);
}

void vorna_quatToEulerZyx(const double* q, double* a, double* b, double* c) {
  const double q0 = q[0], q1 = q[1], q2 = q[2], q3 = q[3];
  // r10 and r00 are the sine and cosine of yaw, both times the cosine of pitch. Their root serves
  // as the cosine for pitch, which avoids an arcsine whose argument could round above 1.
  const double r10 = kTwo * (q0 * q3 + q1 * q2);
  const double r00 = q0 * q0 + q1 * q1 - q2 * q2 - q3 * q3;
  *a = vorna_atan2Safe(r10, r00);
  *b = vorna_atan2Safe(kTwo * (q0 * q2 - q1 * q3), std::sqrt(r10 * r10 + r00 * r00));
  *c = vorna_atan2Safe(kTwo * (q0 * q1 + q2 * q3), q0 * q0 - q1 * q1 - q2 * q2 + q3 * q3);
}

void vorna_attitudeAngles(const double* q, double* heading, double* roll, double* pitch) {
  // The signs follow from the matrix: a turn of 0.3 about z gives heading 0.3, while 0.3 about x
  // gives roll -0.3 and 0.3 about y gives pitch -0.3.
  const Dcm m = dcmOf(q);
  *heading = vorna_atan2Safe(-m.r[0][1], m.r[0][0]);
  *roll = vorna_atan2Safe(m.r[1][2], m.r[2][2]);
  *pitch = vorna_atan2Safe(-m.r[0][2], std::sqrt(m.r[0][0] * m.r[0][0] + m.r[0][1] * m.r[0][1]));
}

double vorna_attitudeHeading(const double* q) {
  // Has to stay the same expression as in vorna_attitudeAngles, or the two headings part in their
  // last bits.
  const Dcm m = dcmOf(q);
  return vorna_atan2Safe(-m.r[0][1], m.r[0][0]);
}

double vorna_attitudePitch(const double* q) {
  const Dcm m = dcmOf(q);
  return vorna_atan2Safe(-m.r[0][2], std::sqrt(m.r[0][0] * m.r[0][0] + m.r[0][1] * m.r[0][1]));
}

double vorna_headingFromNorth(double headingV, double azimuthOffset) {
  double heading = headingV + azimuthOffset;
  // A single turn is added, and nothing is taken off above 2π: -3 - 1 gives about 2.283, but 3 + 4
  // stays 7.
  if (heading < 0.0) {
    heading += vorna_constants::kTwoPi;
  }
  return heading;
}

double vorna_azimuthOffset(const double* qGeoV) {
  const Dcm m = dcmOf(qGeoV);
  // Row 1 is the earth's polar axis seen in the computation frame; its two horizontal components
  // give the azimuth, and vorna_positionLatLon uses its vertical one for latitude.
  return vorna_atan2Safe(m.r[1][1], m.r[1][0]);
}

void vorna_positionLatLon(const double* qGeoV, double* latitude, double* longitude) {
  const Dcm m = dcmOf(qGeoV);
  *latitude = vorna_atan2Safe(m.r[1][2], std::sqrt(m.r[1][0] * m.r[1][0] + m.r[1][1] * m.r[1][1]));
  double lon = vorna_atan2Safe(m.r[0][2], m.r[2][2]);
  if (lon < 0.0) {
    lon += vorna_constants::kTwoPi;
  }
  *longitude = lon;
}

double vorna_powSafe(double x, double y) {
  if (std::isnan(x) || std::isnan(y)) {
    return kVornaNan;
  }
  if (std::isinf(y)) {
    const double ax = std::fabs(x);
    // std::pow would return 1 here, so this case must be caught before the call below.
    if (ax == 1.0) {
      return kVornaNan;
    }
    if (ax > 1.0) {
      return y > 0.0 ? kVornaPosInf : 0.0;
    }
    return y > 0.0 ? 0.0 : kVornaPosInf;
  }
  const double ay = std::fabs(y);
  if (ay == 0.0) {
    return 1.0;
  }
  if (ay == 1.0) {
    return y > 0.0 ? x : 1.0 / x;
  }
  if (y == 2.0) {
    return x * x;
  }
  if (y == 0.5 && x >= 0.0) {
    return std::sqrt(x);
  }
  // True when y has a fractional part: -8 to the power 1/3 gives NaN, while -2 to the power 3 goes
  // on to std::pow.
  if (x < 0.0 && y > std::floor(y)) {
    return kVornaNan;
  }
  return std::pow(x, y);
}

double vorna_hypotSafe(double a, double b) {
  const double aa = std::fabs(a);
  const double ab = std::fabs(b);
  // Dividing by the larger magnitude keeps the square from overflowing: for 3 and 4, t is 0.75 and
  // the result 4 * 1.25 = 5.
  if (aa < ab) {
    const double t = aa / ab;
    return ab * std::sqrt(1.0 + t * t);
  }
  if (aa > ab) {
    const double t = ab / aa;
    return aa * std::sqrt(1.0 + t * t);
  }
  // Reached with equal magnitudes or a NaN. Equal ones skip the division, which would be 0/0 or
  // inf/inf; a NaN in a passes through the product below.
  if (std::isnan(ab)) {
    return ab;
  }
  return aa * 1.4142135623730951;
}

double vorna_atan2Safe(double y, double x) {
  if (std::isnan(y) || std::isnan(x)) {
    return kVornaNan;
  }
  if (std::isinf(y) && std::isinf(x)) {
    return std::atan2(std::copysign(1.0, y), std::copysign(1.0, x));
  }
  // Negative zero counts as zero here, so y = 0 and x = -0.0 give 0 where std::atan2 gives π.
  if (x != 0.0) {
    return std::atan2(y, x);
  }
  if (y > 0.0) {
    return vorna_constants::kPi / 2.0;
  }
  if (y < 0.0) {
    return -vorna_constants::kPi / 2.0;
  }
  return 0.0;
}
