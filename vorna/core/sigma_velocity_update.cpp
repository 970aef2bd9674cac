#include "vorna/core/sigma_velocity_update.h"

#include <cmath>

#include "vorna/attitude.h"
#include "vorna/core/vector3.h"
#include "vorna/geodesy.h"

namespace {

using namespace vorna_earth;
using vorna_constants::kPi;

double sq(double x) { return x * x; }
double pow15(double x) { return vorna_powSafe(x, 1.5); }

// (R(q) − I)·v with the diagonal formed from q0 − 1, accurate for quaternions near the identity.
void rotationMinusIdentity(const double* q, const double* v, double* out) {
  const double d = q[0] - 1.0;
  const double q0 = q[0], q1 = q[1], q2 = q[2], q3 = q[3];
  const double r00 = d * d + 2.0 * d + q1 * q1 - q2 * q2 - q3 * q3;
  const double r11 = d * d + 2.0 * d - q1 * q1 + q2 * q2 - q3 * q3;
  const double r22 = d * d + 2.0 * d - q1 * q1 - q2 * q2 + q3 * q3;
  const double r01 = 2.0 * (q1 * q2 - q0 * q3), r02 = 2.0 * (q0 * q2 + q1 * q3);
  const double r10 = 2.0 * (q1 * q2 + q0 * q3), r12 = 2.0 * (q2 * q3 - q0 * q1);
  const double r20 = 2.0 * (q1 * q3 - q0 * q2), r21 = 2.0 * (q2 * q3 + q0 * q1);
  out[0] = r00 * v[0] + r01 * v[1] + r02 * v[2];
  out[1] = r10 * v[0] + r11 * v[1] + r12 * v[2];
  out[2] = r20 * v[0] + r21 * v[1] + r22 * v[2];
}

void add3(const double* a, double* out) {
  out[0] += a[0];
  out[1] += a[1];
  out[2] += a[2];
}

void subtract3(const double* a, double* out) {
  out[0] -= a[0];
  out[1] -= a[1];
  out[2] -= a[2];
}

}  // namespace

double vorna_latitudeOfPositionQuat(const double* q) {
  const double y = 2.0 * (q[2] * q[3] - q[0] * q[1]);
  const double n = q[0] * q[0] - q[1] * q[1] + q[2] * q[2] - q[3] * q[3];
  return vorna_atan2Safe(y, std::sqrt(4.0 * sq(q[0] * q[3] + q[1] * q[2]) + sq(n)));
}

GravityGradient vorna_normalGravityGradient(double latitude, double h) {
  const double sinL = std::sin(latitude);
  const double cosL = std::cos(latitude);
  // Normal gravity in ellipsoidal-harmonic coordinates (u, β).
  const MeridianPoint point = vorna_meridianPoint(latitude, h);
  const double x = point.axisDistance;
  const double z = point.z;
  const double d = sq(x) + sq(z) - kLinearEccentricitySquared;
  const double u =
      std::sqrt(0.5 * d * (1.0 + std::sqrt(1.0 + 4.0 * kLinearEccentricitySquared * sq(z) / sq(d))));
  const double bigU = sq(u) + kLinearEccentricitySquared;
  const double rootU = std::sqrt(bigU);
  const double beta = std::atan(rootU * z / (u * x));
  const double sb = std::sin(beta);
  const double cb = std::cos(beta);
  const double m = std::sqrt((sq(u) + kLinearEccentricitySquared * sq(sb)) / bigU);
  const double atanEu = std::atan(kLinearEccentricity / u);
  const double q =
      0.5 * ((1.0 + 3.0 * sq(u) / kLinearEccentricitySquared) * atanEu - 3.0 * u / kLinearEccentricity);
  const double qp =
      3.0 * (1.0 + sq(u) / kLinearEccentricitySquared) * (1.0 - (u / kLinearEccentricity) * atanEu) - 1.0;
  const double w2 = sq(kEarthRate);
  const double a2 = sq(kSemiMajorAxis);
  const double gammaU = -(1.0 / m) * (kGravitationalConstant / bigU +
                                      (w2 * a2 * kLinearEccentricity / bigU) * (qp / kNormalFieldQ0) *
                                          (0.5 * sq(sb) - 1.0 / 6.0) -
                                      w2 * u * sq(cb));
  const double gammaBeta = (1.0 / m) * ((w2 * a2 * q) / (rootU * kNormalFieldQ0) - w2 * rootU) * sb * cb;

  // Geocentric latitude and the direction of increasing u.
  const double e2p = sq(kEccentricity);
  const double rnp = kSemiMajorAxis / std::sqrt(1.0 - e2p * sq(sinL));
  const double lc = std::atan(std::tan(latitude) * (1.0 - e2p / (h / rnp + 1.0)));
  const double theta = latitude - lc;
  const double sinLc = std::sin(lc);
  const double cosLc = std::cos(lc);
  const double ex = u * cb / (m * rootU);
  const double ez = sb / m;
  const double rhoR = ez * sinLc + ex * cosLc;
  const double rhoN = ez * cosLc - ex * sinLc;
  const double sigma = ex * sinLc - ez * cosLc;
  const double gr = gammaU * rhoR;
  const double gn = gammaU * rhoN + gammaBeta * rhoR;

  // Meridian coordinates by latitude and height, then u and β by them.
  const double rp = kSemiMajorAxis * e2p * sinL * cosL / pow15(1.0 - e2p * sq(sinL));
  const double xL = rp * cosL - (h + rnp) * sinL;
  const double zL =
      ((kSemiMinorAxisSquared / a2) * rnp + h) * cosL + (kSemiMinorAxisSquared / a2) * rp * sinL;
  const double zeta = std::sqrt(4.0 * kLinearEccentricitySquared * sq(z) / sq(d) + 1.0);
  const double r2 = sq(x) + sq(z);
  const double ux =
      (2.0 * x * (zeta + 1.0) - 8.0 * kLinearEccentricitySquared * x * sq(z) / (zeta * sq(d))) / (4.0 * u);
  const double uz = (zeta * (kLinearEccentricitySquared - r2) - kLinearEccentricitySquared - r2) * z /
                    (2.0 * u * zeta * (kLinearEccentricitySquared - r2));
  const double u3 = vorna_powSafe(u, 3.0);
  const double j = (r2 * sq(u) + sq(z) * kLinearEccentricitySquared) * rootU;
  const double bx = -(u3 + u * kLinearEccentricitySquared + x * kLinearEccentricitySquared * ux) * z / j;
  const double bz = x * (u3 + u * kLinearEccentricitySquared - z * kLinearEccentricitySquared * uz) / j;
  const double uL = ux * xL + uz * zL;
  const double uh = ux * cosL + uz * sinL;
  const double bL = bx * xL + bz * zL;
  const double bh = bx * cosL + bz * sinL;

  const double s3 = 3.0 * sq(sb) - 1.0;
  const double mu = (sb - 1.0) * (-u * kLinearEccentricitySquared) * (sb + 1.0) / (sq(bigU) * m);
  const double mb = kLinearEccentricitySquared * sb * cb / (m * bigU);
  const double qu = (3.0 * u * atanEu + kLinearEccentricityCubed / bigU - 3.0 * kLinearEccentricity) /
                    kLinearEccentricitySquared;
  const double guu =
      (6.0 * kNormalFieldQ0 * kGravitationalConstant * bigU * mu +
       m * (2.0 * a2 * kLinearEccentricity * w2 * u * s3 * qp +
            3.0 * a2 * kLinearEccentricity * w2 * s3 * bigU *
                (atanEu * (3.0 * sq(u) + kLinearEccentricitySquared) - 3.0 * u * kLinearEccentricity) /
                kLinearEccentricityCubed +
            6.0 * kNormalFieldQ0 * (w2 * sq(cb) * sq(bigU) + 2.0 * kGravitationalConstant * u))) /
      (6.0 * kNormalFieldQ0 * sq(m) * sq(bigU));
  const double gub =
      ((6.0 * kNormalFieldQ0 * (kGravitationalConstant - bigU * u * w2 * sq(cb)) +
        qp * w2 * a2 * kLinearEccentricity * s3) *
           mb -
       6.0 * w2 * m * sb * cb * (2.0 * kNormalFieldQ0 * bigU * u + qp * a2 * kLinearEccentricity)) /
      (6.0 * kNormalFieldQ0 * bigU * sq(m));
  const double guL = gub * bL + guu * uL;
  const double guh = guu * uh;
  const double gbu =
      w2 * std::sin(2.0 * beta) *
      (a2 * (u * ((-u * mu - m) * q + m * u * qu) + (m * qu - q * mu) * kLinearEccentricitySquared) +
       kNormalFieldQ0 * ((2.0 * u * mu - m) * u * kLinearEccentricitySquared + (u * mu - m) * u3)) /
      (2.0 * kNormalFieldQ0 * sq(m) * pow15(bigU));
  const double gbb = -w2 * (2.0 * m * std::cos(2.0 * beta) - mb * std::sin(2.0 * beta)) *
                     (bigU * kNormalFieldQ0 - q * a2) / (2.0 * kNormalFieldQ0 * sq(m) * rootU);
  const double gbL = gbu * uL + gbb * bL;

  const double exb = -mb * ex / m - std::tan(beta) * ex;
  const double ezb = (m * cb - mb * sb) / sq(m);
  const double exu = -cb * (mu * u * kLinearEccentricitySquared - m * kLinearEccentricitySquared + mu * u3) /
                     (sq(m) * pow15(bigU));
  const double ezu = -mu * ez / m;
  const double exL = exb * bL + exu * uL;
  const double ezL = ezu * uL + ezb * bL;
  const double exh = exb * bh + exu * uh;
  const double ezh = ezu * uh + ezb * bh;

  const double grL = (ezL * sinLc + exL * cosLc) * gammaU + rhoR * guL + sigma * gbL +
                     (exL * sinLc - ezL * cosLc) * gammaBeta;
  const double gnL = (ezL * cosLc - exL * sinLc) * gammaU + rhoN * guL + rhoR * gbL;
  const double gnh = (ezh * cosLc - exh * sinLc) * gammaU + rhoN * guh + rhoR * gbu * uh;
  const double ct = std::cos(theta);
  const double st = std::sin(theta);
  GravityGradient g{};
  g.northByLatitude = ct * (gnL - gr) - st * (grL + gn);
  g.northByHeight = ct * gnh - st * rhoR * guh;
  g.downByLatitude = -ct * (grL + gn) - st * (gnL - gr);
  g.downByHeight = -ct * rhoR * guh;
  g.gammaU = gammaU;
  return g;
}

void vorna_commonVelocityTerms(const VelocityUpdateInputs& in, const double* p, const double* v, double h,
                               double* out) {
  const double t = in.cycleLengthA;
  const double* f = in.curvature;
  double fe[3], fv[3], dw[3];
  vorna_matVec3(f, in.displacement, fe);
  vorna_matVec3(f, v, fv);
  rotationMinusIdentity(p, in.earthRate, dw);
  // Gravity-direction factor of the position error.
  const double np = p[0] * p[0] - p[1] * p[1] + p[2] * p[2] - p[3] * p[3];
  const double qq = p[0] * p[3] + p[1] * p[2];
  double psi = -1.0;
  double lateral = 0.0;
  if (qq != 0.0) {
    const double c = np / (2.0 * qq);
    const double root = std::sqrt(c * c + 1.0);
    psi = -c / root;
    lateral = 2.0 * p[1] / root;
  }
  const double phi = (2.0 * (p[2] * p[3] - p[0] * p[1]) / std::sqrt(np * np + 4.0 * qq * qq)) *
                         (2.0 * psi * p[2] - lateral) +
                     2.0 * p[3];
  double term[3];
  for (int i = 0; i < 3; ++i) out[i] = phi * in.transportB[i] + h * in.transportA[i];
  vorna_cross3(dw, v, term);
  for (int i = 0; i < 3; ++i) out[i] += 2.0 * t * term[i];
  vorna_cross3(fv, v, term);
  for (int i = 0; i < 3; ++i) out[i] += t * term[i];
  vorna_cross3(fe, v, term);
  subtract3(term, out);
  vorna_cross3(in.earthRateIntegral, v, term);
  for (int i = 0; i < 3; ++i) out[i] -= 2.0 * term[i];
  vorna_cross3(in.displacement, fv, term);
  add3(term, out);
  vorna_cross3(in.displacement, dw, term);
  for (int i = 0; i < 3; ++i) out[i] += 2.0 * term[i];
}

void vorna_sigmaPointVelocityUpdate(const VelocityUpdateInputs& in, const StateQuantities* columns, int count,
                                    double (*newVelocity)[3], double (*meanVelocity)[3]) {
  if (count <= 0) return;
  const double* t = in.accelerometerCoupling;
  const double* u = in.gyroCoupling;
  double a[3], g[3], rate[3];
  vorna_quatRotateVectorInverse(in.rotationQuat, in.velocitySum, a);
  vorna_quatRotateVectorInverse(in.rotationQuat, in.weightedSum, g);
  for (int i = 0; i < 3; ++i) rate[i] = in.earthRateIntegral[i] / in.cycleLengthB;

  double common[3];
  vorna_commonVelocityTerms(in, columns[0].positionQuat, columns[0].velocity, columns[0].altitude, common);

  GravityGradient gradient{};
  if (in.referenceAltitude > 0.0)
    gradient = vorna_normalGravityGradient(vorna_latitudeOfPositionQuat(in.referencePositionQuat),
                                           in.referenceAltitude);
  const double referenceLatitude = vorna_latitudeOfPositionQuat(in.referencePositionQuat);

  for (int c = 0; c < count; ++c) {
    const StateQuantities& q = columns[c];
    // IMU-error increment.
    double s[3], term[3], rotated[3];
    vorna_matVec3(t, q.accBias, s);
    vorna_cross3(u, q.gyroBias, term);
    vorna_quatRotateVectorInverse(in.rotationQuat, term, rotated);
    subtract3(rotated, s);
    for (int k = 1; k <= 3; ++k) {
      vorna_matVec3(t + 9 * k, q.accMatrix + 3 * (k - 1), term);
      add3(term, s);
      vorna_cross3(u + 3 * k, q.gyroMatrix + 3 * (k - 1), term);
      vorna_quatRotateVectorInverse(in.rotationQuat, term, rotated);
      subtract3(rotated, s);
    }
    double delta[3];
    vorna_quatRotateVectorDcm(q.attitudeQuat, s, delta);
    // Attitude-error increment.
    double fv[3], dj[3], ej[3], ra[3], rg[3];
    vorna_matVec3(in.curvature, q.velocity, fv);
    vorna_quatRotateVectorDcm(q.attitudeQuat, rate, dj);
    subtract3(fv, dj);
    rotationMinusIdentity(q.positionQuat, rate, ej);
    subtract3(fv, ej);
    rotationMinusIdentity(q.attitudeQuat, a, ra);
    subtract3(ra, delta);
    rotationMinusIdentity(q.attitudeQuat, g, rg);
    vorna_cross3(dj, rg, term);
    add3(term, delta);
    vorna_cross3(ej, g, term);
    add3(term, delta);
    // Gravity gradient by the latitude and altitude errors.
    double dg[3] = {0.0, 0.0, 0.0};
    double conj[4], shifted[4];
    vorna_quatConjugate(q.positionQuat, conj);
    vorna_quatMultiply(in.referencePositionQuat, conj, shifted);
    double dl = referenceLatitude - vorna_latitudeOfPositionQuat(shifted);
    if (dl > kPi) dl -= 2.0 * kPi;
    if (dl < -kPi) dl += 2.0 * kPi;
    dg[0] = -(gradient.northByLatitude * dl + gradient.northByHeight * q.altitude);
    dg[2] = -(gradient.downByLatitude * dl + gradient.downByHeight * q.altitude);
    for (int i = 0; i < 3; ++i) {
      newVelocity[c][i] = q.velocity[i] + dg[i] + common[i] + delta[i];
      meanVelocity[c][i] = 0.5 * (newVelocity[c][i] + q.velocity[i]);
    }
  }
}
