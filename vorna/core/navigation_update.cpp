/*
 * Advances the strapdown solution by one sample and, when a frame-update interval closes,
 * re-evaluates gravity, earth rate and curvature at the new position. The stage collects velocity,
 * vertical-channel and attitude results in local structs and only then commits them, because the
 * attitude update needs the old and the new rates side by side. Gravity comes from a closed
 * ellipsoidal formula at or above the ellipsoid and from a scaled surface value below it; the
 * position quaternion then turns it from the meridian into the computation frame.
 */
#include "vorna/core/navigation_update.h"

#include <cmath>

#include "vorna/attitude.h"
#include "vorna/core/vector3.h"
#include "vorna/geodesy.h"

namespace {

using namespace vorna_earth;

constexpr double kUnderwaterGradient = 2.27e-7;  // per metre of depth

// Somigliana's formula on the ellipsoid. Only the square of the sine enters, so both hemispheres
// give the same value.
double surfaceGravity(double sinLat) {
  const double s2 = sinLat * sinLat;
  return kEquatorialGravity * (1.0 + kSomiglianaK * s2) / std::sqrt(1.0 - kEccentricitySquared * s2);
}

// Closed formula of the WGS84 normal field in ellipsoidal coordinates (u, β).
void gravityAboveEllipsoid(double lat, double h, double* g) {
  const MeridianPoint point = vorna_meridianPoint(lat, h);
  const double n = point.primeVertical;
  const double x = point.axisDistance;
  const double z = point.z;
  const double e2 = kLinearEccentricitySquared;
  const double d = x * x + z * z - e2;
  // u is the semi-minor axis of the confocal ellipsoid through the point. The division by d needs
  // a point well outside the focal circle, which the caller's height ≥ 0 ensures.
  const double u = std::sqrt(0.5 * d * (1.0 + std::sqrt(1.0 + 4.0 * e2 * z * z / (d * d))));
  const double u2e2 = u * u + e2;
  const double root = std::sqrt(u2e2);
  // On the polar axis x is 0 and the quotient infinite, for which atan still returns ±π/2. The
  // absolute value leaves the sign of β to z.
  const double beta = std::atan(root * z / (u * std::fabs(x)));
  const double sb = std::sin(beta);
  const double cb = std::cos(beta);
  const double w = std::sqrt((u * u + e2 * sb * sb) / u2e2);
  const double ratio = kLinearEccentricity / u;
  const double arc = std::atan(ratio);
  // Near the surface two parts of about 36.5 cancel to about 1.5e-4 before the halving, so a
  // rearrangement can cost digits.
  const double q = 0.5 * ((1.0 + 3.0 * u * u / e2) * arc - 3.0 * u / kLinearEccentricity);
  const double qPrime = 3.0 * (1.0 + u * u / e2) * (1.0 - arc / ratio) - 1.0;
  const double omega2 = kEarthRate * kEarthRate;
  const double a2 = kSemiMajorAxis * kSemiMajorAxis;
  const double gammaU = -(1.0 / w) * (kGravitationalConstant / u2e2 +
                                      (omega2 * a2 * kLinearEccentricity / u2e2) * (qPrime / kNormalFieldQ0) *
                                          (0.5 * sb * sb - 1.0 / 6.0) -
                                      omega2 * u * cb * cb);
  const double gammaBeta = (1.0 / w) * (omega2 * a2 * q / (kNormalFieldQ0 * root) - omega2 * root) * sb * cb;
  const double eu1 = u * cb / (w * root);
  const double eu2 = sb / w;
  // Geocentric latitude of the point. At lat = 45° and h = 0, tan ψ = 1 − 0.00669, so ψ ≈ 44.81°
  // and delta below is about 0.19°.
  const double psi = std::atan(std::tan(lat) * (1.0 - kEccentricitySquared / (h / n + 1.0)));
  const double cp = std::cos(psi);
  const double sp = std::sin(psi);
  // gr lies along the geocentric radius and gc towards geocentric north; the rotation by delta
  // then refers both to the geodetic vertical.
  const double gr = gammaU * (eu1 * cp + eu2 * sp) + gammaBeta * (eu1 * sp - eu2 * cp);
  const double gc = gammaU * (eu2 * cp - eu1 * sp) + gammaBeta * (eu1 * cp + eu2 * sp);
  const double delta = lat - psi;
  const double cd = std::cos(delta);
  const double sd = std::sin(delta);
  g[0] = -(cd * gc - sd * gr);
  g[1] = 0.0;
  g[2] = cd * gr + sd * gc;
}

}  // namespace

void vorna_normalGravityLocalLevel(double latitude, double height, double* g) {
  if (height >= 0.0) {
    gravityAboveEllipsoid(latitude, height, g);
    return;
  }
  g[0] = 0.0;
  g[1] = 0.0;
  // height is negative here, so the factor exceeds 1: at −100 m it is 1 + 2.27e-5.
  g[2] = -surfaceGravity(std::sin(latitude)) * (1.0 - kUnderwaterGradient * height);
}

void vorna_normalGravityAndCurvature(const double* q, double height, double* gravity, double* earthRate,
                                     double* curvature) {
  const double q0 = q[0], q1 = q[1], q2 = q[2], q3 = q[3];
  // The second row of R(q) is the polar axis in the computation frame: its horizontal part points north
  // with the length cos L, its vertical part is sin L.
  const double p = q0 * q3 + q1 * q2;
  const double c = q0 * q0 - q1 * q1 + q2 * q2 - q3 * q3;
  const double t = q2 * q3 - q0 * q1;
  const double horizontal = std::sqrt(4.0 * p * p + c * c);
  // Both arguments scale with the squared norm of q, so a small norm error cancels in the
  // latitude. It does not cancel in d or in the curvature terms below.
  const double latitude = vorna_atan2Safe(2.0 * t, horizontal);

  double local[3];
  vorna_normalGravityLocalLevel(latitude, height, local);
  // local[0] is the southward component: along −north in the frame (no direction at a pole, where it
  // vanishes anyway).
  const double north[2] = {horizontal > 0.0 ? 2.0 * p / horizontal : 0.0,
                           horizontal > 0.0 ? c / horizontal : 0.0};
  gravity[0] = -local[0] * north[0];
  gravity[1] = -local[0] * north[1];
  gravity[2] = local[2];

  const double polar[3] = {0.0, kEarthRate, 0.0};
  vorna_quatRotateVectorInverse(q, polar, earthRate);

  const double d = kEccentricitySquared * t * t;  // e²·sin²L / 4
  const double meridian = vorna_meridianRadiusSeries(d) + height;
  const double primeVertical = vorna_primeVerticalRadius(d);
  // eps turns the meridian radius into the prime-vertical one: (1 + eps·cos²L) / (M + h) equals 1
  // / (N + h). With north along the second axis, p = 0 and c = cos L, so element 1 becomes 1 / (N
  // + h) and element 3 becomes −1 / (M + h).
  const double eps = (-kEccentricitySquared / (1.0 - 4.0 * d)) / (height / primeVertical + 1.0);
  // The matrix is stored column by column. Its third row and column stay 0: vertical velocity
  // causes no transport rate, and the frame gets none about its vertical axis.
  for (int i = 0; i < 9; ++i) curvature[i] = 0.0;
  curvature[0] = 2.0 * eps * p * c / meridian;
  curvature[1] = (1.0 + eps * c * c) / meridian;
  curvature[3] = -(1.0 + 4.0 * eps * p * p) / meridian;
  curvature[4] = -2.0 * eps * p * c / meridian;
}

void vorna_commitNavigationUpdate(StrapdownState& s, const VelocityUpdateResult& velocity,
                                  const VerticalChannelResult& vertical, const AttitudeUpdateResult& attitude,
                                  const double* newGravity, const double* newEarthRate,
                                  const double* newCurvature, bool frameUpdate) {
  // The old velocity has to be saved before the next line overwrites it; the same order holds for
  // each previous/current pair below.
  vorna_copy3(s.velocity, s.previousVelocity);
  vorna_copy3(vertical.velocity, s.velocity);
  vorna_copy3(velocity.velocitySum, s.velocitySum);
  vorna_copy3(vertical.displacement, s.displacement);
  vorna_copy4(velocity.frameRotation, s.frameRotation);
  vorna_copy3(velocity.specificForceIncrement, s.specificForceIncrement);
  vorna_copy4(attitude.attitudeQuat, s.attitudeQuat);
  vorna_copy4(attitude.bodyIncrement, s.bodyIncrement);
  vorna_copy4(attitude.frameIncrement, s.frameIncrement);
  vorna_copy4(vertical.positionIncrement, s.positionIncrement);
  s.verticalIntegrator = vertical.integrator;
  s.verticalError = vertical.error;
  s.verticalCounter = vertical.counter;
  s.altitude = vertical.altitude;
  // Between frame updates the position, gravity, earth rate and curvature stay as they are. The
  // newGravity, newEarthRate and newCurvature arrays must not be read above this return, since the
  // stage leaves them unset on such samples.
  if (!frameUpdate) return;
  vorna_copy4(s.positionQuat, s.previousPositionQuat);
  vorna_copy4(vertical.positionQuat, s.positionQuat);
  vorna_copy3(s.earthRate, s.previousEarthRate);
  vorna_copy3(newEarthRate, s.earthRate);
  vorna_copy3(s.gravity, s.previousGravity);
  vorna_copy3(newGravity, s.gravity);
  s.altitudeCorrection = vertical.altitudeCorrection;
  s.verticalVelocityCorrection = vertical.verticalVelocityCorrection;
  for (int i = 0; i < 9; ++i) {
    s.previousCurvature[i] = s.curvature[i];
    s.curvature[i] = newCurvature[i];
  }
  // The sums stored above belong to the interval that has just closed; clearing them after those
  // copies lets the next interval start from zero.
  vorna_zero4(s.frameRotation);
  vorna_zero3(s.displacement);
  vorna_zero3(s.velocitySum);
}

void vorna_navigationUpdateStage(StrapdownState& s, const NavigationStepSettings& settings, bool frameUpdate,
                                 std::uint16_t sampleInInterval, double referenceAltitude,
                                 const double* dTheta, const double* dv) {
  VelocityUpdateResult velocity;
  vorna_velocityUpdate(s, settings, dv, sampleInInterval, velocity);
  VerticalChannelResult vertical;
  vorna_navFramePositionUpdate(s, settings, frameUpdate, velocity.displacement, velocity.velocity,
                               referenceAltitude, vertical);
  double gravity[3], earthRate[3], curvature[9];
  // Without a frame update the new rates are the current ones, so the attitude update sees no
  // change across the sample.
  const double* newCurvature = s.curvature;
  const double* newEarthRate = s.earthRate;
  if (frameUpdate) {
    vorna_zero4(velocity.frameRotation);
    vorna_normalGravityAndCurvature(vertical.positionQuat, vertical.altitude, gravity, earthRate, curvature);
    newCurvature = curvature;
    newEarthRate = earthRate;
  }
  AttitudeUpdateResult attitude;
  // Must run before the commit, which would replace s.curvature and s.earthRate, the old values
  // passed here, with the new ones.
  vorna_attitudeUpdate(s.attitudeQuat, dTheta, vertical.displacement, s.curvature, newCurvature, s.earthRate,
                       newEarthRate, settings.frameUpdatePeriod, frameUpdate, attitude);
  vorna_commitNavigationUpdate(s, velocity, vertical, attitude, gravity, earthRate, curvature, frameUpdate);
}
