/*
 * Carries attitude, velocity and position forward from the caller's records in one closed step,
 * then advances the heave records in the shared state. The exported function gathers pointers and
 * settings into an input struct, the propagation works on that struct alone, and the results go to
 * the caller's arrays. The navigation result is not stored in the state, so the next call again
 * starts from whatever records it is given.
 */
#include "vorna/fast_update.h"

#include <cmath>
#include <initializer_list>

#include "vorna/attitude.h"
#include "vorna/core/vector3.h"
#include "vorna/geodesy.h"
#include "vorna/vorna.h"
#include "vorna/vorna_state.h"

namespace {

constexpr double kInverseRadius = 1.567855942887398e-07;
constexpr double kSecondOrderCoefficient = 0.020833333333333;

// Prepared user data: −C at 1, q_nb at 8 to 11, the gravity vector at 28 to 30.
constexpr int kPreparedMinusAzimuthOffset = 1;
constexpr int kPreparedAttitude = 8;
constexpr int kPreparedGravity = 28;

}  // namespace

// Three times are kept apart: imuPeriod scales the earth rotation, incrementPeriod the gravity
// term, and span the position.
FastPropagationResult vorna_fastPropagation(const FastPropagationInputs& in) {
  FastPropagationResult out{};
  // Earth rotation over one IMU period, in the body frame.
  double conj[4], bodyToEarth[4], e[3];
  vorna_quatConjugate(in.positionQuat, conj);
  vorna_quatMultiply(in.attitudeQuat, conj, bodyToEarth);
  const double earthTurn[3] = {0.0, vorna_earth::kEarthRate * in.imuPeriod, 0.0};
  vorna_quatRotateVectorDcm(bodyToEarth, earthTurn, e);

  double w[3], beta[3];
  vorna_quatRotateVectorDcm(in.bodyMisalignment, in.angleIncrement, w);
  // Removing the earth's turn leaves the rotation relative to the earth.
  for (int i = 0; i < 3; ++i) beta[i] = w[i] - e[i];
  const double n2 = vorna_dot3(beta, beta);
  // Second-order series of the half-angle terms: sin(|β|/2)/|β| ≈ 1/2 − |β|²/48 and cos(|β|/2) − 1
  // ≈ −|β|²/8. For |β| = 0.02 rad, n2 is 0.0004, s is 0.4999917 and delta[0] is −0.00005. It holds
  // for small angles only, and needs no division by |β|, so zero rotation works.
  const double s = 0.5 - kSecondOrderCoefficient * n2;
  const double delta[4] = {-n2 / 8.0, -s * beta[0], -s * beta[1], -s * beta[2]};
  double product[4];
  vorna_quatMultiply(delta, in.attitudeQuat, product);
  // delta leaves out the identity part, so the old quaternion is added back here.
  for (int i = 0; i < 4; ++i) out.attitudeQuat[i] = in.attitudeQuat[i] + product[i];

  double headingV;
  vorna_attitudeAngles(out.attitudeQuat, &headingV, &out.roll, &out.pitch);
  out.heading = headingV - in.minusAzimuthOffset;
  // A heading of 0.1 with an offset of 0.3 gives −0.2, reported as 6.083 rad.
  if (out.heading < 0.0) out.heading += vorna_constants::kTwoPi;

  out.latitudeIncrement = in.span * in.velocity[0] * kInverseRadius;
  // velocity[1] points west, hence the minus sign for east longitude. The cosine is a divisor, so
  // the latitude must stay clear of the poles. Position uses the speed from before this step.
  out.longitudeIncrement = -(in.span * kInverseRadius / std::cos(in.latitude)) * in.velocity[1];
  out.altitudeIncrement = in.span * in.velocity[2];

  double sensor[3], geographic[3];
  vorna_quatRotateVectorDcm(in.bodyMisalignment, in.velocityIncrement, sensor);
  vorna_quatRotateVectorDcm(in.geographicAttitude, sensor, geographic);
  for (int i = 0; i < 3; ++i) {
    // Gravity is added with its stored sign, and the increment is turned with the prepared
    // attitude, not the one just propagated.
    out.velocity[i] = in.velocity[i] + in.incrementPeriod * in.gravity[i] + geographic[i];
  }
  return out;
}

// Reads only current and writes only published, so repeated calls do not accumulate: a value of
// 0.50 with rate 0.2 and dt 0.01 gives 0.502 each time.
void vorna_heaveOutputExtrapolation(HeavePublication& p, double dt) {
  for (int point = 0; point < kHeaveLeverArmCount; ++point) {
    const HeaveRecord* c = p.current[point];
    HeaveRecord* out = p.published[point];
    // The whole record is copied first so that its remaining fields stay consistent; the
    // extrapolated values then overwrite the copy.
    out[kRealTimeHeave] = c[kRealTimeHeave];
    for (int k = 0; k < 3; ++k)
      out[kRealTimeHeave].v[k] = c[kRealTimeHeave].v[k] + dt * c[kRealTimeHeave].v[k + 3];
    for (int kind : {kDelayedHeave, kDelayedRealTimeHeave}) {
      out[kind] = c[kind];
      out[kind].v[0] = c[kind].v[0] + dt * c[kind].v[3];
    }
  }
  // For this entry just six values of the real-time record are written; its other fields stay
  // untouched.
  const HeaveRecord& c = p.current[4][kRealTimeHeave];
  HeaveRecord& out = p.published[4][kRealTimeHeave];
  for (int k = 0; k < 3; ++k) {
    out.v[k] = c.v[k] + dt * c.v[k + 3];
    out.v[k + 3] = c.v[k + 3];
  }
}

extern "C" VORNA_API int32_t VORNA_FastUpdate(const double* angleIncrement, const double* velocityIncrement,
                                              double incrementPeriod, double span, const double* navigation,
                                              const double* stateRecord, const double* preparedUserData,
                                              double* navigationOut, const double* misalignment,
                                              const double* extended, double* extendedOut) {
  (void)misalignment;  // the output-frame values it would serve are not part of the outputs
  VornaState& s = vorna_state();
  const ConfigurationState& c = s.configuration;
  static const double kIdentity[4] = {1.0, 0.0, 0.0, 0.0};

  FastPropagationInputs in;
  in.angleIncrement = angleIncrement;
  in.velocityIncrement = velocityIncrement;
  in.incrementPeriod = incrementPeriod;
  in.span = span;
  in.latitude = navigation[0];
  in.velocity[0] = navigation[4];
  // The record holds east speed while the propagation works with west, so the sign flips here and
  // again on output.
  in.velocity[1] = -navigation[5];
  in.velocity[2] = navigation[6];
  in.positionQuat = stateRecord;
  in.attitudeQuat = stateRecord + 8;
  in.minusAzimuthOffset = preparedUserData[kPreparedMinusAzimuthOffset];
  in.geographicAttitude = preparedUserData + kPreparedAttitude;
  in.gravity = preparedUserData + kPreparedGravity;
  // Flag 1 selects the identity, leaving the increments unrotated.
  in.bodyMisalignment = c.internalSensorFrameFlag == 1 ? kIdentity : c.bodyQuat;
  in.imuPeriod = c.imuPeriod;
  const FastPropagationResult r = vorna_fastPropagation(in);

  navigationOut[0] = navigation[0] + r.latitudeIncrement;
  navigationOut[1] = navigation[1] + r.longitudeIncrement;
  navigationOut[2] = navigation[2] + r.altitudeIncrement;
  navigationOut[4] = r.velocity[0];
  navigationOut[5] = -r.velocity[1];
  navigationOut[6] = r.velocity[2];
  navigationOut[7] = r.heading;
  navigationOut[8] = r.roll;
  navigationOut[9] = r.pitch;

  // Offsets 72–88, 336–352 and 368–392 of the extended record are passed through.
  for (int i : {9, 10, 11, 42, 43, 44, 46, 47, 48, 49}) extendedOut[i] = extended[i];

  vorna_heaveOutputExtrapolation(s.heave, incrementPeriod);
  return 0;
}
