/*
 * Advances the strapdown solution by one IMU sample in three operations that read their inputs as
 * constants and write to separate result records. The velocity step yields the velocity and the
 * accumulated displacement that the position and attitude updates take as arguments. The frame
 * turns only on the sample that closes an interval; until then its rotation is merely accumulated.
 * The attitude update also needs the new curvature and earth rate, so these must be known before
 * it runs on a frame update.
 */
#include "vorna/navigation_frame.h"

#include <cmath>

#include "vorna/attitude.h"
#include "vorna/core/vector3.h"

namespace {

// (R(1 + q) − I)·x for a quaternion increment q stored minus the identity.
void rotationMinusIdentity(const double* q, const double* x, double* out) {
  const double full[4] = {1.0 + q[0], q[1], q[2], q[3]};
  double rotated[3];
  vorna_quatRotateVectorDcm(full, x, rotated);
  for (int i = 0; i < 3; ++i) out[i] = rotated[i] - x[i];
}

constexpr std::uint16_t kCounterLimit = 65535;

}  // namespace

void vorna_velocityUpdate(const StrapdownState& s, const NavigationStepSettings& settings,
                          const double* dvBody, std::uint16_t k, VelocityUpdateResult& out) {
  const double dt = settings.imuPeriod;
  // Nf is at least 1 for every accepted IMU rate; the guard only keeps the fractions finite.
  const double nf = settings.frameUpdateCount > 0 ? settings.frameUpdateCount : 1.0;
  // Both are fractions of the frame-update interval at which rates are extrapolated: c1 is the
  // middle of the time elapsed up to the end of sample k, c2 the middle of sample k itself. With
  // Nf = 4 and k = 2 they are 0.25 and 0.375.
  const double c1 = 0.5 * k / nf;
  const double c2 = (k - 0.5) / nf;

  // Frame rotation from the start of the interval to the end of this sample.
  double dr[3];
  // Trapezoidal displacement including this sample, whose end velocity is not known yet and is
  // extrapolated as 2v − v_prev. Adding the start velocity gives 3v − v_prev: for 10 after 9 that
  // is 21 = 10 + 11. The earlier samples are already in velocitySum as pairs of start and end
  // velocities.
  for (int i = 0; i < 3; ++i)
    dr[i] = dt / 2.0 * (3.0 * s.velocity[i] - s.previousVelocity[i] + s.velocitySum[i]);
  double rotation[3];
  vorna_interpolatedMatVec3(s.curvature, s.previousCurvature, c1, dr, rotation);
  for (int i = 0; i < 3; ++i) {
    rotation[i] += (s.earthRate[i] + c1 * (s.earthRate[i] - s.previousEarthRate[i])) * (k * dt);
  }
  vorna_smallRotationIncrement(rotation, -1.0, out.frameRotation);

  // Body increment into the frame of the interval, then to the middle of the sample: the mean of the
  // rotations up to the end of this sample and of the previous one.
  double u0[3];
  vorna_quatRotateVectorInverse(s.attitudeQuat, dvBody, u0);
  double a[3], b[3];
  rotationMinusIdentity(out.frameRotation, u0, a);
  rotationMinusIdentity(s.frameRotation, u0, b);
  for (int i = 0; i < 3; ++i) out.specificForceIncrement[i] = u0[i] + 0.5 * a[i] + 0.5 * b[i];

  // Coriolis and transport term with the velocity extrapolated to the middle of the sample.
  double ve[3];
  for (int i = 0; i < 3; ++i) ve[i] = 1.5 * s.velocity[i] - 0.5 * s.previousVelocity[i];
  double w[3];
  vorna_interpolatedMatVec3(s.curvature, s.previousCurvature, c2, ve, w);
  for (int i = 0; i < 3; ++i) {
    // The minus sign belongs to the term −(2Ω + F·v) × v; the cross product below relies on this
    // order of factors.
    w[i] = -(2.0 * (s.earthRate[i] + c2 * (s.earthRate[i] - s.previousEarthRate[i])) + w[i]);
  }
  const double vdt[3] = {dt * ve[0], dt * ve[1], dt * ve[2]};
  double coriolis[3];
  vorna_cross3(w, vdt, coriolis);

  for (int i = 0; i < 3; ++i) {
    const double g = s.gravity[i] + c2 * (s.gravity[i] - s.previousGravity[i]);
    const double disturbance = settings.applyGravityDisturbance ? dt * s.gravityDisturbance[i] : 0.0;
    out.velocity[i] = s.velocity[i] + out.specificForceIncrement[i] + coriolis[i] + dt * g - disturbance;
  }
  // The sum restarts on the closing sample (k = Nf), but the displacement does not: it still holds
  // the whole interval there.
  for (int i = 0; i < 3; ++i) {
    out.velocitySum[i] =
        k != settings.frameUpdateCount ? out.velocity[i] + s.velocitySum[i] + s.velocity[i] : 0.0;
    out.displacement[i] = 0.5 * (out.velocity[i] + s.velocity[i]) * dt + s.displacement[i];
  }
}

void vorna_navFramePositionUpdate(const StrapdownState& s, const NavigationStepSettings& settings,
                                  bool frameUpdate, const double* displacement, const double* velocity,
                                  double referenceAltitude, VerticalChannelResult& out) {
  vorna_copy4(s.positionQuat, out.positionQuat);
  vorna_zero4(out.positionIncrement);
  if (frameUpdate) {
    // Transport over the interval with the curvature extrapolated to its middle.
    double z[3];
    vorna_interpolatedMatVec3(s.curvature, s.previousCurvature, 0.5, displacement, z);
    vorna_smallRotationIncrement(z, 1.0, out.positionIncrement);
    double product[4];
    vorna_quatMultiply(s.positionQuat, out.positionIncrement, product);
    // The increment lacks the identity, so q ⊗ (1 + δ) is formed as q + q ⊗ δ.
    for (int i = 0; i < 4; ++i) out.positionQuat[i] = s.positionQuat[i] + product[i];
  }

  const double kalmanPeriod = settings.kalmanPeriod;
  const double absKalmanPeriod = std::fabs(kalmanPeriod);
  // The counter saturates instead of wrapping to 0. It is at least 1 when compared below, so a
  // kalmanCount of 0 never triggers the correction.
  out.counter =
      s.verticalCounter < kCounterLimit ? static_cast<std::uint16_t>(s.verticalCounter + 1) : kCounterLimit;
  out.integrator = s.verticalIntegrator;
  out.error = s.verticalError;
  out.verticalVelocityCorrection = 0.0;
  out.altitudeCorrection = 0.0;
  if (out.counter == settings.kalmanCount) {
    const double* k = s.verticalGains;
    out.error = s.altitude - referenceAltitude;
    // The integrator is advanced first because the velocity correction uses its new value. The
    // velocity correction follows the sign of the period, while the integrator and altitude terms
    // use its magnitude: with an error of 2 m, K3 = 0.05 and T = 1 or −1, the altitude correction
    // is −0.1 m both times.
    out.integrator = out.error * k[0] * absKalmanPeriod + s.verticalIntegrator;
    out.verticalVelocityCorrection = -(out.error * k[1] + out.integrator) * kalmanPeriod;
    out.altitudeCorrection = -k[2] * absKalmanPeriod * out.error;
    out.counter = 0;
  }

  const double dvz = out.verticalVelocityCorrection;
  vorna_copy3(velocity, out.velocity);
  // A correction of a tenth of the speed limit or more is kept out of the velocity; with a limit
  // of 50 m/s it must stay below 5 m/s.
  if (std::fabs(dvz) < 0.1 * settings.maximumVerticalSpeed) out.velocity[2] += dvz;
  out.displacement[0] = displacement[0];
  out.displacement[1] = displacement[1];
  out.displacement[2] = displacement[2] + 0.5 * dvz * kalmanPeriod;
  out.altitude =
      s.altitude + settings.imuPeriod * (out.velocity[2] + s.velocity[2]) / 2.0 + out.altitudeCorrection;
}

void vorna_attitudeUpdate(const double* attitudeQuat, const double* dTheta, const double* displacement,
                          const double* curvature, const double* newCurvature, const double* earthRate,
                          const double* newEarthRate, double frameUpdatePeriod, bool frameUpdate,
                          AttitudeUpdateResult& out) {
  const double n = vorna_norm3(dTheta);
  if (n > 0.0) {
    // −2·sin²(n/4) equals cos(n/2) − 1 without subtracting nearly equal numbers: for n = 1e-4 it
    // gives −1.25e-9 with full precision. A zero rotation takes the other branch because k would
    // be 0/0.
    const double sinQuarter = std::sin(n / 4.0);
    const double k = -std::sin(n / 2.0) / n;
    out.bodyIncrement[0] = -2.0 * sinQuarter * sinQuarter;
    out.bodyIncrement[1] = k * dTheta[0];
    out.bodyIncrement[2] = k * dTheta[1];
    out.bodyIncrement[3] = k * dTheta[2];
  } else {
    vorna_zero4(out.bodyIncrement);
  }
  double product[4];
  vorna_quatMultiply(out.bodyIncrement, attitudeQuat, product);
  double q1[4];
  for (int i = 0; i < 4; ++i) q1[i] = attitudeQuat[i] + product[i];

  // Within an interval only the body turns, and the attitude stays relative to the frame of the
  // last update.
  if (!frameUpdate) {
    vorna_zero4(out.frameIncrement);
    vorna_copy4(q1, out.attitudeQuat);
    return;
  }
  double sum[9];
  for (int i = 0; i < 9; ++i) sum[i] = curvature[i] + newCurvature[i];
  double s[3];
  vorna_matVec3(sum, displacement, s);
  for (int i = 0; i < 3; ++i) s[i] = 0.5 * (s[i] + (earthRate[i] + newEarthRate[i]) * frameUpdatePeriod);
  vorna_smallRotationIncrement(s, -1.0, out.frameIncrement);
  double frame[4];
  // The stored increment has the opposite sign; this one is multiplied from the right and needs
  // its identity back, since the product here is a full one and not a correction added to q1.
  vorna_smallRotationIncrement(s, 1.0, frame);
  frame[0] += 1.0;
  vorna_quatMultiply(q1, frame, out.attitudeQuat);
}
