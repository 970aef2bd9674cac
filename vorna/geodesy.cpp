/*
 * Converts positions between geodetic and earth-centred WGS84 form, and attitudes between angle
 * triples and scalar-first quaternions. Nothing is kept between calls: results leave through the
 * caller's pointers or by value. The forward position conversion runs through vorna_meridianPoint,
 * so both use the same N. The two angle functions form an inverse pair, which the heave module
 * uses to take the wander angle out of the heading.
 */
#include "vorna/geodesy.h"

#include <cmath>

#include "vorna/attitude.h"

using namespace vorna_earth;

void vorna_ecefToGeodetic(double* latitude, double* longitude, double* height, double x, double y, double z) {
  const double p = std::sqrt(x * x + y * y);
  // theta is the reduced latitude, tan θ = z·a / (p·b), exact on the ellipsoid surface; the next
  // step corrects it once for height, without iterating.
  const double theta = vorna_atan2Safe(z * kSemiMajorAxis, p * kSemiMinorAxis);
  const double sinTheta = std::sin(theta);
  const double cosTheta = std::cos(theta);
  const double lat = vorna_atan2Safe(z + kSecondEccentricitySquaredTimesB * sinTheta * sinTheta * sinTheta,
                                     p - kEccentricitySquaredTimesA * cosTheta * cosTheta * cosTheta);
  const double sinLat = std::sin(lat);
  *latitude = lat;
  *longitude = vorna_atan2Safe(y, x);
  // p / cos(lat) - N breaks down on the polar axis (it gives -N there); this form is the same height
  // for any latitude and stays exact at the poles.
  *height = p * std::cos(lat) + z * sinLat -
            kSemiMajorAxis * std::sqrt(1.0 - kEccentricitySquared * sinLat * sinLat);
}

void vorna_geodeticToEcef(double* x, double* y, double* z, double latitude, double longitude, double height,
                          double polarFactor) {
  const MeridianPoint p = vorna_meridianPoint(latitude, height, polarFactor);
  *x = p.axisDistance * std::cos(longitude);
  *y = p.axisDistance * std::sin(longitude);
  *z = p.z;
}

MeridianPoint vorna_meridianPoint(double latitude, double height, double polarFactor) {
  const double sinLat = std::sin(latitude);
  const double n = kSemiMajorAxis / std::sqrt(1.0 - kEccentricitySquared * sinLat * sinLat);
  return {n, (n + height) * std::cos(latitude), (n * polarFactor + height) * sinLat};
}

// Binomial series of (1 - 4x)^(-3/2). The first omitted term is 630x⁴: at the pole x ≈ 0.00167,
// which leaves about 3 cm of the radius out.
double vorna_meridianRadiusSeries(double x) {
  return kMeridianFactor * (1.0 + 6.0 * x + 30.0 * x * x + 140.0 * x * x * x);
}

double vorna_primeVerticalRadius(double x) { return kSemiMajorAxis / std::sqrt(1.0 - 4.0 * x); }

void vorna_anglesToQuat(double* q, double a1, double a2, double a3) {
  const double c1 = std::cos(a1 / 2.0), s1 = std::sin(a1 / 2.0);
  const double c2 = std::cos(a2 / 2.0), s2 = std::sin(a2 / 2.0);
  const double c3 = std::cos(a3 / 2.0), s3 = std::sin(a3 / 2.0);
  q[0] = c1 * c2 * c3 - s1 * s2 * s3;
  q[1] = -c1 * s2 * c3 - s1 * c2 * s3;
  q[2] = s1 * s2 * c3 - c1 * c2 * s3;
  q[3] = c1 * s2 * s3 + s1 * c2 * c3;
}

void vorna_quatToAngles(double* a1, double* a2, double* a3, const double* q) {
  const double q0 = q[0], q1 = q[1], q2 = q[2], q3 = q[3];
  // For a unit quaternion -2m = cos a3 · sin a1 and d = cos a3 · cos a1, so their root sum of
  // squares is |cos a3| and a3 stays within ±π/2. A common scale on q cancels in each ratio.
  const double m = q1 * q2 - q0 * q3;
  const double d = q0 * q0 + q1 * q1 - q2 * q2 - q3 * q3;
  *a1 = vorna_atan2Safe(-2.0 * m, d);
  *a2 = vorna_atan2Safe(2.0 * (q3 * q2 - q1 * q0), q0 * q0 - q1 * q1 - q2 * q2 + q3 * q3);
  *a3 = vorna_atan2Safe(-2.0 * (q3 * q1 + q2 * q0), std::sqrt(4.0 * m * m + d * d));
}

void vorna_quatUpInBody(const double* q, double* v) {
  v[0] = 2.0 * (q[1] * q[3] - q[0] * q[2]);
  v[1] = 2.0 * (q[2] * q[3] + q[0] * q[1]);
  v[2] = q[0] * q[0] - q[1] * q[1] - q[2] * q[2] + q[3] * q[3];
}

void vorna_positionQuatFromLatLon(double latitude, double longitude, double wanderAngle, double* q) {
  const double co = std::cos(latitude / 2.0), so = std::sin(latitude / 2.0);
  const double cr = std::cos(longitude / 2.0), sr = std::sin(longitude / 2.0);
  // The fixed π/4 is a quarter turn about the third axis: with all three angles 0 the result is
  // (√½, 0, 0, √½), not the identity.
  const double half = wanderAngle / 2.0 + vorna_constants::kPi / 4.0;
  const double ct = std::cos(half), st = std::sin(half);
  q[0] = ct * cr * co - st * sr * so;
  q[1] = st * co * sr - ct * so * cr;
  q[2] = st * so * cr + ct * co * sr;
  q[3] = ct * sr * so + st * cr * co;
}
