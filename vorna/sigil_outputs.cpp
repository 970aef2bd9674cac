/*
 * Turns raw inertial states into the ECEF position, velocity and displacement of an antenna, with
 * 18 deviations and correlations. vorna_sigilSample shifts the state along the lever arm and
 * integrates velocity, vorna_sigilCovariance propagates the covariances, vorna_sigilStatus builds
 * the status word, and the exports copy the results into their records. Memory between calls lives
 * in state.core.sigil. A sample has to come before a covariance, because it stores the lever arm
 * the covariance reads. VORNA_GetAllSigilOutput also splits steps at the output epochs and, when
 * time runs backwards, delivers each record one epoch late.
 */
#include "vorna/sigil_outputs.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "vorna/attitude.h"
#include "vorna/core/kalman_outputs.h"
#include "vorna/core/vector3.h"
#include "vorna/geodesy.h"
#include "vorna/matrix3.h"
#include "vorna/sensor_codes.h"
#include "vorna/vorna_state.h"

namespace {

using vorna_earth::kSemiMajorAxis;

// An earth-frame vector (x to 90° east, y to the pole, z to longitude 0) in ECEF order.
void toEcef(const double* g, double* out) {
  out[0] = g[2];
  out[1] = g[0];
  out[2] = g[1];
}

// The same reordering of a 3 × 3 covariance.
void covarianceToEcef(const double* g, double* out) {
  // map[i] is the source axis of output axis i, for rows and columns alike. The matrices are
  // stored by columns: out[1], row 1 and column 0, is g[0 + 3 * 2] = g[6].
  const int map[3] = {2, 0, 1};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) out[i + 3 * j] = g[map[i] + 3 * map[j]];
}

// σZ, σX, σY and the correlations XZ, YZ, XY; six zeros unless every variance is positive.
bool reduceGroup(const double* c, double* out) {
  // The negated form also sends NaN variances to the zero branch, and it keeps zero deviations out
  // of the divisions below.
  if (!(c[0] > 0.0 && c[4] > 0.0 && c[8] > 0.0)) {
    for (int i = 0; i < 6; ++i) out[i] = 0.0;
    return false;
  }
  const double sx = std::sqrt(c[0]), sy = std::sqrt(c[4]), sz = std::sqrt(c[8]);
  out[0] = sz;
  out[1] = sx;
  out[2] = sy;
  out[3] = c[0 + 3 * 2] / (sx * sz);
  out[4] = c[1 + 3 * 2] / (sy * sz);
  out[5] = c[0 + 3 * 1] / (sx * sy);
  return true;
}

}  // namespace

// Reads the geographic quaternion at raw[0], altitude at raw[4], velocity at raw[5] and attitude
// quaternion at raw[8]. Each call advances the velocity memory, so it must run once per sample; a
// second call would integrate from the sample's own velocity.
SigilSample vorna_sigilSample(VornaState& state, const double* leverArm, const double* raw,
                              const double* prepared, double period) {
  SigilModuleState& m = state.core.sigil;
  vorna_copy3(leverArm, m.leverArm);
  const double* qGeoV = raw;
  const double* qbv = raw + 8;
  double leverV[3];
  vorna_quatRotateVectorInverse(qbv, leverArm, leverV);
  const double* curvature = prepared + 18;
  double dTheta[3];
  // The lever arm's horizontal part becomes small angles through the curvature block, stored by
  // columns with a stride of 3. The third angle follows from the first.
  dTheta[0] = curvature[0] * leverV[0] + curvature[3] * leverV[1];
  dTheta[1] = curvature[1] * leverV[0] + curvature[4] * leverV[1];
  dTheta[2] = std::tan(prepared[0]) * dTheta[0];
  double dq[4], q[4];
  vorna_rotationVectorToQuat(dTheta, dq);
  vorna_quatMultiply(qGeoV, dq, q);
  double lat = 0.0, lon = 0.0;
  vorna_positionLatLon(q, &lat, &lon);
  SigilSample out{};
  vorna_geodeticToEcef(&out.position[0], &out.position[1], &out.position[2], lat, lon, raw[4] + leverV[2]);
  // Antenna velocity: the IMU point's plus the earth-relative rotation of the lever arm.
  double wl[3], va[3], g[3];
  vorna_cross3(prepared + 15, leverV, wl);
  for (int i = 0; i < 3; ++i) va[i] = raw[5 + i] + wl[i];
  vorna_quatRotateVectorDcm(qGeoV, va, g);
  toEcef(g, out.velocity);
  // The first call starts the trapezoid from this velocity, in the same frame.
  if (m.firstCall != 0) {
    // With both ends equal, the first displacement is period times velocity: 10 m/s over 0.01 s
    // gives 0.1 m.
    vorna_copy3(out.velocity, m.previousVelocity);
    m.firstCall = 0;
  }
  for (int i = 0; i < 3; ++i) out.displacement[i] = 0.5 * period * (m.previousVelocity[i] + out.velocity[i]);
  // May only replace the memory after the displacement has used it.
  vorna_copy3(out.velocity, m.previousVelocity);
  return out;
}

// The raw covariance holds the position angles from 0, the altitude variance at 9, velocity from
// 10 and attitude from 19. The result is three groups of six (position, velocity, displacement) in
// the order reduceGroup writes.
void vorna_sigilCovariance(VornaState& state, const double* raw, const double* cov, double a, double period,
                           double* groups) {
  SigilModuleState& m = state.core.sigil;
  const double* qGeoV = raw;
  // Earth-frame turns of the computation frame and of the geographic frame.
  double dGeoV[9], dGeoN[9], qnv[4], qGeoN[4], conjNv[4];
  vorna_quatToDcm(qGeoV, dGeoV);
  const double c = vorna_azimuthOffset(qGeoV);
  // Half-angle form of a turn by -c about the third axis; its conjugate, multiplied on the right,
  // takes qGeoV to the geographic frame.
  qnv[0] = std::cos(-c / 2.0);
  qnv[1] = 0.0;
  qnv[2] = 0.0;
  qnv[3] = std::sin(-c / 2.0);
  vorna_quatConjugate(qnv, conjNv);
  vorna_quatMultiply(qGeoV, conjNv, qGeoN);
  vorna_quatToDcm(qGeoN, dGeoN);
  // Position (geographic, m²): the horizontal angles on the equatorial radius, the altitude, and the
  // attitude errors carried along the lever arm to the antenna.
  double pn[9] = {};
  pn[0] = kSemiMajorAxis * kSemiMajorAxis * cov[0];
  pn[1] = pn[3] = kSemiMajorAxis * kSemiMajorAxis * cov[3];
  pn[4] = kSemiMajorAxis * kSemiMajorAxis * cov[4];
  pn[8] = cov[9];
  double leverV[3], lx[9], dvn[9];
  vorna_quatRotateVectorInverse(raw + 8, m.leverArm, leverV);
  vorna_skew3(leverV, lx);
  double pv[9];
  vorna_congruence33(lx, cov + 19, pv);  // computation frame
  vorna_quatToDcm(qnv, dvn);
  vorna_addCongruence33(dvn, pv, pn);
  double geo[9], position[9], velocity[9];
  vorna_congruence33(dGeoN, pn, geo);
  covarianceToEcef(geo, position);
  // Velocity covariance is in the computation frame and needs dGeoV, where position used dGeoN.
  // geo is reused, so the position has to be reordered first.
  vorna_congruence33(dGeoV, cov + 10, geo);
  covarianceToEcef(geo, velocity);
  reduceGroup(position, groups);
  reduceGroup(velocity, groups + 6);
  // Displacement: the current position covariance and what is left of the previous epoch's.
  const double carry = period > 0.0 ? (1.0 - a / period) * (1.0 - a / period) : 0.0;
  double displacement[9];
  // For a = 1 and a period of 4, carry is (1 - 0.25)² = 0.5625. The stored term is itself an
  // earlier sum, so older epochs remain in it through their multiplied carries.
  for (int i = 0; i < 9; ++i) displacement[i] = position[i] + carry * m.displacementCovariance[i];
  // A group without positive variances clears the memory, so the next epoch starts from its
  // position covariance alone.
  if (reduceGroup(displacement, groups + 12)) {
    std::memcpy(m.displacementCovariance, displacement, sizeof(displacement));
  } else {
    std::memset(m.displacementCovariance, 0, sizeof(m.displacementCovariance));
  }
}

std::int32_t vorna_sigilStatus(VornaState& state, int slot, const VORNA_PrepareSigilData& prepared) {
  SigilModuleState& m = state.core.sigil;
  const std::uint32_t cycle = state.core.kalmanCycle.kalmanCycleCount;
  auto rejected = [&](int k) {
    if (k <= 0 || k >= kSensorSlotCount) return false;
    const std::int32_t w = state.sensorStatus.status[k];
    return w == 2 || w == 4;
  };
  // Either of two neighbouring slots raises the flag, which lasts at least until the cycle count
  // changes: raised in cycle 12, it is held for the rest of that cycle and drops at the first
  // sample of another cycle without a rejection.
  if (rejected(slot) || rejected(slot + 1)) {
    if (m.rejectionFlag == 0) m.rejectionCycle = cycle;
    m.rejectionFlag = 1;
  } else if (m.rejectionFlag != 0 && cycle != m.rejectionCycle) {
    m.rejectionFlag = 0;
  }
  std::int32_t status = (prepared.flag & 0xFF) == 1 ? 6 : 0;
  if (m.rejectionFlag != 0) status |= 0x8000;
  return status;
}

extern "C" {

VORNA_API VORNA_Status VORNA_GetPrepareSigilData(VORNA_PrepareSigilData* data) {
  if (data == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  const VornaState& s = vorna_state();
  const KalmanOutputs& k = s.core.kalmanCycle.outputs;
  // The blocks up to the period carry nothing this filter computes; the outputs' own block at 208 stays.
  std::memset(data, 0, offsetof(VORNA_PrepareSigilData, imuPeriod));
  // This value is the integration step of the samples, and its sign tells VORNA_GetAllSigilOutput
  // the direction of time.
  data->imuPeriod = s.configuration.timeDirection;
  data->flag = k.headingBelowOneDegree;
  data->value280 = k.speedNoiseRatio;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetSigilOutput(VORNA_SensorCode sensor, const double* rawNavStates,
                                            const double* preparedUserData,
                                            const VORNA_PrepareSigilData* prepared, VORNA_SigilOutput* out) {
  double leverArm[3];
  const VORNA_Status leverStatus = VORNA_GetSensorLeverArm(sensor, leverArm);
  if (leverStatus != VORNA_STATUS_OK) return leverStatus;
  VornaState& s = vorna_state();
  const SigilSample sample =
      vorna_sigilSample(s, leverArm, rawNavStates, preparedUserData, prepared->imuPeriod);
  std::memset(out, 0, sizeof(*out));
  out->valid = 1;
  out->status = vorna_sigilStatus(s, vorna_sensorSlotOfCode(sensor), *prepared);
  vorna_copy3(sample.position, out->position);
  vorna_copy3(sample.velocity, out->velocity);
  vorna_copy3(sample.displacement, out->displacement);
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetSigilCovOutput(const double* rawNavStates, const double* rawCovStates,
                                               const VORNA_PrepareSigilData* prepared,
                                               VORNA_SigilCovOutput* out) {
  VornaState& s = vorna_state();
  std::memset(out, 0, sizeof(*out));
  out->valid = 1;
  out->status = (prepared->flag & 0xFF) == 1 ? 6 : 0;
  // The lever arm used is the one kept by the last sample call. With a fixed at 1, a positive
  // value280 gives a carry of (1 - 1 / value280)².
  vorna_sigilCovariance(s, rawNavStates, rawCovStates, 1.0, prepared->value280, out->groups);
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetAllSigilOutput(VORNA_SensorCode sensor, const double* rawNavStates,
                                               const double* preparedUserData,
                                               const VORNA_PrepareSigilData* prepared, double t,
                                               double tPosition, double tCovariance,
                                               VORNA_SigilOutput* position,
                                               VORNA_SigilCovOutput* covariance) {
  double leverArm[3];
  const VORNA_Status leverStatus = VORNA_GetSensorLeverArm(sensor, leverArm);
  if (leverStatus != VORNA_STATUS_OK) return leverStatus;
  VornaState& s = vorna_state();
  SigilModuleState& m = s.core.sigil;
  const double dt = prepared->imuPeriod;
  const bool forward = dt > 0.0;
  const SigilSample now = vorna_sigilSample(s, leverArm, rawNavStates, preparedUserData, dt);
  const std::int32_t status = vorna_sigilStatus(s, vorna_sensorSlotOfCode(sensor), *prepared);

  std::memset(position, 0, sizeof(*position));
  const bool positionDue = forward ? t >= tPosition : t <= tPosition;
  if (!positionDue) {
    for (int i = 0; i < 3; ++i) m.accumulatedDisplacement[i] += now.displacement[i];
  } else {
    // The epoch lies k steps back within this step: the step's displacement is split there, and the
    // position is the one at the epoch, k steps of displacement before the sample.
    double k = dt != 0.0 ? (t - tPosition) * (1.0 / dt) : 0.0;
    // With t = 10.000, tPosition = 9.996 and dt = 0.01, k is 0.4: 0.6 of the step closes this
    // epoch and 0.4 opens the next. Backwards, the difference and dt are both negative, so k is
    // positive again. The cap keeps the split within one step.
    if (k >= 1.0) k = 1.0;
    double p[3], v[3], d[3];
    for (int i = 0; i < 3; ++i) {
      d[i] = m.accumulatedDisplacement[i] + (1.0 - k) * now.displacement[i];
      // Overwrites the sum, so it has to follow the line that reads it.
      m.accumulatedDisplacement[i] = k * now.displacement[i];
      v[i] = m.lastVelocity[i] * k + now.velocity[i] * (1.0 - k);
      p[i] = now.position[i] - k * now.displacement[i];
    }
    if (forward) {
      position->valid = 1;
      position->status = 7 | (status & 0x8000);
      vorna_copy3(p, position->position);
      vorna_copy3(v, position->velocity);
      vorna_copy3(d, position->displacement);
    } else {
      // Backwards each epoch is reported at the next one, its displacement pointing forward in time.
      position->valid = 1;
      // The first backward epoch finds nothing stored, hence status 0; its own values are
      // delivered at the next one.
      position->status = m.storedPositionValid != 0 ? 7 | (status & 0x8000) : 0;
      vorna_copy3(m.storedPosition, position->position);
      vorna_copy3(m.storedVelocity, position->velocity);
      for (int i = 0; i < 3; ++i) position->displacement[i] = -m.storedDisplacement[i];
      vorna_copy3(p, m.storedPosition);
      vorna_copy3(v, m.storedVelocity);
      vorna_copy3(d, m.storedDisplacement);
      m.storedPositionValid = 1;
    }
  }
  // Kept on every call, due or not, since the next interpolation needs the velocity of the
  // previous sample.
  vorna_copy3(now.velocity, m.lastVelocity);

  std::memset(covariance, 0, sizeof(*covariance));
  const bool covarianceDue = forward ? tCovariance <= t : t <= tCovariance;
  if (covarianceDue) {
    double rawCov[28];
    VORNA_GetRawCovStates(rawCov);
    // The absolute value covers falling times; the first epoch has no predecessor and uses 0.
    const double a = m.covarianceTimeSet != 0 ? std::fabs(tCovariance - m.previousCovarianceTime) : 0.0;
    double groups[18];
    vorna_sigilCovariance(s, rawNavStates, rawCov, a, prepared->value280, groups);
    m.previousCovarianceTime = tCovariance;
    m.covarianceTimeSet = 1;
    covariance->valid = 1;
    if (forward) {
      covariance->status = 7;
      std::memcpy(covariance->groups, groups, sizeof(groups));
    } else {
      covariance->status = m.storedCovarianceValid != 0 ? 7 : 0;
      // Copied out before the new groups overwrite it, which gives the same one-epoch delay as the
      // position record.
      std::memcpy(covariance->groups, m.storedCovariance, sizeof(groups));
      std::memcpy(m.storedCovariance, groups, sizeof(groups));
      m.storedCovarianceValid = 1;
    }
  }
  return VORNA_STATUS_OK;
}

}  // extern "C"
