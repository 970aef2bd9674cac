/*
 * Turns sigma points of error states into predicted measurements, one function per kind of
 * measurement, and writes them with the nominal value and a noise factor into a KindPrediction.
 * The sigma points hold errors, not full states: a model removes a point's error from the nominal
 * attitude, position or velocity and evaluates the sensor with what remains, or works out the
 * resulting difference directly. Models fed by lookups set validity first and return early if it
 * is not usable, leaving predicted, measured and noise as they were, so validity has to be checked
 * before those are read. predicted keeps three slots per column whatever rows says. The window
 * models read a SpeedWindow as vorna_lookupSpeedWindow fills it.
 */
#include "vorna/core/measurement_models.h"

#include <algorithm>
#include <cmath>

#include "vorna/attitude.h"
#include "vorna/core/navigation_history.h"
#include "vorna/geodesy.h"

namespace {

using vorna_earth::kEarthRate;
using vorna_earth::kEccentricitySquared;
using vorna_earth::kOneMinusEccentricitySquared;
using vorna_earth::kSemiMajorAxis;

// m/s: the transverse constraint's vertical row leaves out the speed error of a vehicle in motion, fading
// in below this speed, where it rests on the zero velocity as a whole.
constexpr double kCrossVelocitySpeedFloor = 0.01;

void cross(const double* a, const double* b, double* out) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

double norm3(const double* a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

// q ⊗ conj(e): a nominal quaternion with a sigma point's error quaternion removed.
void removeError(const double* q, const double* e, double* out) {
  // The order of the factors matters: the result rotates by R(q)·R(e)ᵀ, so the error acts first,
  // in the computation frame. That is the side shared by the attitude quaternion (computation
  // frame to body) and the position quaternion (computation frame to earth axes).
  double c[4];
  vorna_quatConjugate(e, c);
  vorna_quatMultiply(q, c, out);
}

// Earth rate in the body frame of attitude qA at position qB: R(qB ⊗ conj(qA))ᵀ·(0, k, 0).
void earthRateInBody(const double* qA, const double* qB, double k, double* out) {
  double p[4];
  // No error is involved here; the helper only supplies the product. qB leads from the computation
  // frame to the earth axes and conj(qA) from the body to the computation frame, so p leads from
  // body to earth and its inverse brings the polar axis y into the body.
  removeError(qB, qA, p);
  const double polar[3] = {0.0, k, 0.0};
  vorna_quatRotateVectorInverse(p, polar, out);
}

// (R(q) − I)·v for a quaternion given with its scalar part as the offset d from 1 (q unnormalised).
void rotationMinusIdentity(double d, const double* q, const double* v, bool transpose, double* out) {
  const double q1 = q[1], q2 = q[2], q3 = q[3], q0 = 1.0 + d;
  // This equals q0² − 1 without ever forming 1 and subtracting it again, which keeps the digits of
  // a small rotation. For d = -1e-10 it gives about -2e-10 directly.
  const double base = 2.0 * d + d * d;
  double m[3][3];
  m[0][0] = base + q1 * q1 - q2 * q2 - q3 * q3;
  m[1][1] = base - q1 * q1 + q2 * q2 - q3 * q3;
  m[2][2] = base - q1 * q1 - q2 * q2 + q3 * q3;
  m[0][1] = 2.0 * (q1 * q2 - q0 * q3);
  m[1][0] = 2.0 * (q1 * q2 + q0 * q3);
  m[0][2] = 2.0 * (q1 * q3 + q0 * q2);
  m[2][0] = 2.0 * (q1 * q3 - q0 * q2);
  m[1][2] = 2.0 * (q2 * q3 - q0 * q1);
  m[2][1] = 2.0 * (q2 * q3 + q0 * q1);
  for (int i = 0; i < 3; ++i) {
    out[i] = 0.0;
    // Swapping the indices applies (R(q) − I)ᵀ, which is the same as taking the inverse rotation
    // of a unit quaternion minus the identity.
    for (int k = 0; k < 3; ++k) out[i] += (transpose ? m[k][i] : m[i][k]) * v[k];
  }
}

// Zeroes the whole noise array, not just size × size entries, so a model only has to write its
// nonzero terms. The models fill it as a lower triangular factor stored by columns: with size 2,
// entry 1 is the off-diagonal term and entry 3 the second diagonal; with size 3 the diagonal sits
// at 0, 4 and 8.
void clearNoise(KindPrediction& out, int size) {
  out.noiseSize = size;
  for (double& v : out.noise) v = 0.0;
}

// Mirrors the time offset with the filter direction, so that both directions give the same
// magnitude with opposite sign. With timeArgument -0.95, direction 1 gives 0.05 and direction -1
// gives -0.05.
double age(double direction, double timeArgument) {
  return direction > 0.0 ? direction + timeArgument : direction - timeArgument;
}

// Earth-centred position of a sigma point: position quaternion, height and a vector of its computation
// frame (v) added rigidly.
void ecefOf(const double* positionQuat, double height, const double* offsetV, double* ecef) {
  double latitude = 0.0;
  double longitude = 0.0;
  vorna_positionLatLon(positionQuat, &latitude, &longitude);
  vorna_geodeticToEcef(&ecef[0], &ecef[1], &ecef[2], latitude, longitude, height,
                       kOneMinusEccentricitySquared);
  // The geo axes are a cyclic reordering of the earth-centred ones, so the components are added in
  // shifted places. A rotated offset of (1, 2, 3) adds 3, 1 and 2 to ecef.
  double geo[3];
  vorna_quatRotateVectorDcm(positionQuat, offsetV, geo);
  // Geo axes: x to longitude 90° east, y to the pole, z to longitude 0.
  ecef[0] += geo[2];
  ecef[1] += geo[0];
  ecef[2] += geo[1];
}

}  // namespace

// Writes out the product of three turns: by y about the y axis, then by -x about the x axis, then
// by z + 2·offset about the z axis. The offset is added to the half angle, so pi/4 stands for a
// quarter turn; with x = y = z = 0 it gives (0.7071, 0, 0, 0.7071).
void vorna_angleQuaternion(double* q, double x, double y, double z, double offset) {
  const double cx = std::cos(x * 0.5), sx = std::sin(x * 0.5);
  const double cy = std::cos(y * 0.5), sy = std::sin(y * 0.5);
  const double cz = std::cos(z * 0.5 + offset), sz = std::sin(z * 0.5 + offset);
  q[0] = cz * cy * cx - sz * sy * sx;
  q[1] = sz * cx * sy - cz * sx * cy;
  q[2] = sz * sx * cy + cz * cx * sy;
  q[3] = cz * sy * sx + sz * cy * cx;
}

// Applies R(q)ᵀ to (u, v, 0), skipping the products with the zero third component. q is not
// normalised here, so a quaternion of length other than 1 scales the result by its squared length.
void vorna_rotateHorizontalInverse(const double* q, const double* uv, double* out) {
  const double q0 = q[0], q1 = q[1], q2 = q[2], q3 = q[3];
  const double u = uv[0], v = uv[1];
  out[0] = (q0 * q0 + q1 * q1 - q2 * q2 - q3 * q3) * u + 2.0 * (q0 * q3 + q1 * q2) * v;
  out[1] = 2.0 * (q1 * q2 - q0 * q3) * u + (q0 * q0 - q1 * q1 + q2 * q2 - q3 * q3) * v;
  out[2] = 2.0 * (q1 * q3 + q0 * q2) * u + 2.0 * (q2 * q3 - q0 * q1) * v;
}

// Here q[0] must already hold the offset of the scalar part from 1, unlike the sigma point
// quaternions elsewhere, whose scalar part is full and has 1 subtracted at the call. Passing a
// full unit quaternion would give a wrong rotation.
void vorna_errorRotation(const double* q, const double* v, double* out) {
  rotationMinusIdentity(q[0], q, v, true, out);
}

void vorna_tiltBackVelocityError(const StateQuantities& s, double ageSeconds, double gravity, double* out) {
  const double* dq = s.attitudeQuat;
  out[0] = s.velocity[0] - ageSeconds * gravity * (2.0 * dq[2]);
  out[1] = s.velocity[1] - ageSeconds * gravity * (-2.0 * dq[1]);
  out[2] = s.velocity[2];
}

// Gives the nominal minus the corrected speed along the sensor's x axis, built from differences so
// that the large common speed never enters. Errors of misalignment, scale factor and earth rate
// are not modelled in this form; vorna_speedAxisDifference takes them in.
double vorna_speedAxisPrediction(const SpeedAxisInputs& in, const StateQuantities& s,
                                 const double* velocityError, const double* leverArmError) {
  double w[3];
  earthRateInBody(in.attitudeQuat, in.positionQuat, in.earthRate, w);
  const double tau = age(in.direction, in.timeArgument);
  // The tilt correction reads its velocity from the state, so a copy carries the velocity error
  // chosen by the caller, which may have the water current error taken out.
  StateQuantities carried = s;
  for (int i = 0; i < 3; ++i) carried.velocity[i] = velocityError[i];
  double e[3];
  vorna_tiltBackVelocityError(carried, tau, in.gravity, e);
  double a[3];
  vorna_quatRotateVectorInverse(s.attitudeQuat, e, a);
  double rot[3];
  rotationMinusIdentity(s.attitudeQuat[0] - 1.0, s.attitudeQuat, in.velocity, true, rot);
  // With C for the nominal attitude, the nominal body velocity is C·v and the corrected one
  // C·Rᵀ·(v − e). Their difference is C·(Rᵀ·e − (Rᵀ − I)·v), which is what a and rot combine to
  // before the rotation by C.
  double b[3] = {a[0] - rot[0], a[1] - rot[1], a[2] - rot[2]};
  double c[3];
  vorna_quatRotateVectorDcm(in.attitudeQuat, b, c);
  double gyroError[3];
  for (int i = 0; i < 3; ++i) {
    // gyroMatrix is stored by columns and the bias enters with a minus sign, so the corrected rate
    // is the angular rate minus (matrix · rate − bias). The other models that use these states
    // have to keep the same sign.
    gyroError[i] = -s.gyroBias[i];
    for (int k = 0; k < 3; ++k) gyroError[i] += s.gyroMatrix[i + 3 * k] * in.angularRate[k];
  }
  double relative[3] = {in.angularRate[0] - w[0], in.angularRate[1] - w[1], in.angularRate[2] - w[2]};
  double t1[3], t2[3];
  cross(gyroError, in.leverArm, t1);
  cross(relative, leverArmError, t2);
  const double d[3] = {t1[0] + c[0] + t2[0], t1[1] + c[1] + t2[1], t1[2] + c[2] + t2[2]};
  double sensor[3];
  vorna_quatRotateVectorDcm(in.misalignmentQuat, d, sensor);
  return sensor[0] / (in.scaleFactor + 1.0);
}

// Evaluates the speed twice, once with the nominal values and once with the errors removed from
// attitude, position, rate, velocity, misalignment and scale factor, and subtracts. Nothing is
// linearised apart from the tilt correction, at the price of subtracting two nearly equal speeds.
double vorna_speedAxisDifference(const SpeedAxisInputs& in, const StateQuantities& s,
                                 const double* velocityError, const double* leverArmError,
                                 const double* misalignmentError, double scaleError) {
  double w[3];
  earthRateInBody(in.attitudeQuat, in.positionQuat, in.earthRate, w);
  double relative[3] = {in.angularRate[0] - w[0], in.angularRate[1] - w[1], in.angularRate[2] - w[2]};
  double t[3], u[3], nominal[3], body[3];
  cross(relative, in.leverArm, t);
  vorna_quatRotateVectorDcm(in.attitudeQuat, in.velocity, body);
  for (int i = 0; i < 3; ++i) u[i] = t[i] + body[i];
  vorna_quatRotateVectorDcm(in.misalignmentQuat, u, nominal);
  const double sNominal = nominal[0] / (in.scaleFactor + 1.0);

  double attitude[4], position[4], p[4], wi[3];
  removeError(in.attitudeQuat, s.attitudeQuat, attitude);
  removeError(in.positionQuat, s.positionQuat, position);
  // The earth rate of the corrected state needs both errors removed first, because p joins the
  // corrected body and earth frames. This is earthRateInBody with corrected inputs.
  removeError(position, attitude, p);
  const double polar[3] = {0.0, in.earthRate, 0.0};
  vorna_quatRotateVectorInverse(p, polar, wi);
  double r[3];
  for (int i = 0; i < 3; ++i) {
    double mw = -s.gyroBias[i];
    for (int k = 0; k < 3; ++k) mw += s.gyroMatrix[i + 3 * k] * in.angularRate[k];
    r[i] = in.angularRate[i] - mw - wi[i];
  }
  StateQuantities carried = s;
  for (int i = 0; i < 3; ++i) carried.velocity[i] = velocityError[i];
  double e[3];
  vorna_tiltBackVelocityError(carried, age(in.direction, in.timeArgument), in.gravity, e);
  const double v[3] = {in.velocity[0] - e[0], in.velocity[1] - e[1], in.velocity[2] - e[2]};
  double a[3], rl[3], ui[3], mis[4], bi[3];
  vorna_quatRotateVectorDcm(attitude, v, a);
  cross(r, in.leverArm, rl);
  for (int i = 0; i < 3; ++i) ui[i] = rl[i] + a[i];
  removeError(in.misalignmentQuat, misalignmentError, mis);
  vorna_quatRotateVectorDcm(mis, ui, bi);
  const double lever = relative[1] * leverArmError[2] - relative[2] * leverArmError[1];
  return sNominal - (lever + bi[0] / ((in.scaleFactor + 1.0) * (1.0 - scaleError)));
}

// The speed is handled as an error: measured is the nominal speed minus the sensor's, and
// predicted is the nominal speed minus the one each sigma point implies. A state whose errors are
// right makes the two agree.
void vorna_speedModel(const SpeedMeasurement& in, const SigmaPointQuantities& q, std::int32_t columns,
                      KindPrediction& out) {
  out.validity = vorna_validityFromLookupCodes(in.codes, 4);
  out.rows = 1;
  if (out.validity != kValidityUsable) return;
  const SpeedAxisInputs& axis = in.axis;
  for (int j = 0; j < columns; ++j) {
    const StateQuantities& s = q.columns[j];
    double dv[3] = {s.velocity[0], s.velocity[1], s.velocity[2]};
    // A log that works through the water sees the velocity relative to it, so the error of the
    // estimated current comes off the horizontal velocity error. The vertical component has no
    // current state.
    if (in.throughWater) {
      dv[0] -= s.waterCurrent[0];
      dv[1] -= s.waterCurrent[1];
    }
    out.predicted[3 * j] =
        in.calibrationEstimated
            ? vorna_speedAxisDifference(axis, s, dv, s.speedLeverArm, s.speedSensorMisalignmentQuat,
                                        in.scaleFactorState ? s.speedSensorScaleFactor : 0.0)
            : vorna_speedAxisPrediction(axis, s, dv, s.speedLeverArm);
  }
  double w[3], relative[3], t[3], body[3], u[3], sensor[3];
  earthRateInBody(axis.attitudeQuat, axis.positionQuat, axis.earthRate, w);
  for (int i = 0; i < 3; ++i) relative[i] = axis.angularRate[i] - w[i];
  cross(relative, axis.leverArm, t);
  vorna_quatRotateVectorDcm(axis.attitudeQuat, axis.velocity, body);
  for (int i = 0; i < 3; ++i) u[i] = t[i] + body[i];
  vorna_quatRotateVectorDcm(axis.misalignmentQuat, u, sensor);
  out.measured[0] = sensor[0] / (1.0 + axis.scaleFactor) - (in.measuredSpeed - in.bias);
  clearNoise(out, 1);
  out.noise[0] = in.sigma / std::fabs(1.0 + axis.scaleFactor);
}

// Works with whole ranges instead of differences: each sigma point gives its own transducer
// position, and the distance from there to the beacon is compared with the measured range. The
// range is not linear in the states, and no derivative is needed this way.
void vorna_beaconRangeModel(const BeaconRange& in, const SigmaPointQuantities& q, std::int32_t columns,
                            KindPrediction& out) {
  out.validity = vorna_validityFromLookupCodes(in.codes, 3);
  out.rows = 1;
  if (out.validity != kValidityUsable) return;
  double beacon[3];
  vorna_geodeticToEcef(&beacon[0], &beacon[1], &beacon[2], in.beaconLatitude, in.beaconLongitude,
                       in.beaconHeight, kOneMinusEccentricitySquared);
  const double height = in.altitude + in.altitudeCorrection;
  for (int j = 0; j < columns; ++j) {
    const StateQuantities& s = q.columns[j];
    double attitude[4], position[4], lever[3], transducer[3];
    removeError(in.attitudeQuat, s.attitudeQuat, attitude);
    removeError(in.positionQuat, s.positionQuat, position);
    // The attitude leads from the computation frame to the body, so its inverse brings the
    // body-fixed lever arm into the frame ecefOf expects. It has to be the corrected attitude, or
    // attitude errors would have no effect on the range.
    vorna_quatRotateVectorInverse(attitude, in.leverArm, lever);
    ecefOf(position, height - s.altitude, lever, transducer);
    const double d[3] = {transducer[0] - beacon[0], transducer[1] - beacon[1], transducer[2] - beacon[2]};
    out.predicted[3 * j] = norm3(d);
  }
  out.measured[0] = in.range;
  clearNoise(out, 1);
  out.noise[0] = std::fabs(in.sigma);
}

void vorna_earthFixedRangeModel(const EarthFixedRange& in, const SigmaPointQuantities& q,
                                std::int32_t columns, KindPrediction& out) {
  // A range whose time the histories do not serve would be compared with their edge values.
  out.validity = vorna_validityFromLookupCodes(in.codes, 2);
  out.rows = 1;
  if (out.validity != kValidityUsable) return;
  const double none[3] = {0.0, 0.0, 0.0};
  for (int j = 0; j < columns; ++j) {
    const StateQuantities& s = q.columns[j];
    double position[4], ecef[3];
    removeError(in.positionQuat, s.positionQuat, position);
    ecefOf(position, in.altitude - s.altitude, none, ecef);
    const double d[3] = {ecef[0] - in.point[0], ecef[1] - in.point[1], ecef[2] - in.point[2]};
    // The state is added after the distance is formed, so it acts as an offset in the unit of the
    // range that does not depend on the geometry. The range is taken from the position itself,
    // with a zero lever arm.
    out.predicted[3 * j] = norm3(d) + s.stateGroup12;
  }
  out.measured[0] = in.range;
  clearNoise(out, 1);
  out.noise[0] = std::fabs(in.sigma);
}

void vorna_altitudeModel(const AltitudeMeasurement& in, const SigmaPointQuantities& q, std::int32_t columns,
                         KindPrediction& out) {
  out.validity = vorna_validityFromLookupCodes(in.codes, 2);
  out.rows = 1;
  if (out.validity != kValidityUsable) return;
  double tau = in.timeArgument + 1.0;
  // The correction fades in linearly over the first 0.1 of tau, so it causes no step in the
  // altitude. With timeArgument -0.95, tau is 0.05 and half of the correction applies. This has to
  // come before the sign change below, since a negative tau would always fall into the ramp.
  const double ramp = tau <= 0.1 ? (tau / 0.1) * in.altitudeCorrection : in.altitudeCorrection;
  const double corrected = in.historyAltitude + ramp;
  if (in.direction < 0.0) tau = -tau;
  out.measured[0] = in.altitude - in.offset;
  clearNoise(out, 1);
  out.noise[0] = std::sqrt(in.sigma * in.sigma + in.leverArmSigma * in.leverArmSigma);
  for (int j = 0; j < columns; ++j) {
    const StateQuantities& s = q.columns[j];
    // The lever-arm error states belong to the sensor that measured: index 1 and index 2 each have theirs.
    double leverError[3] = {0.0, 0.0, 0.0};
    if (in.index == 1) {
      leverError[0] = s.positionLeverArm1Horizontal[0];
      leverError[1] = s.positionLeverArm1Horizontal[1];
      leverError[2] = s.positionLeverArm1Vertical;
    } else if (in.index == 2) {
      leverError[0] = s.positionLeverArm2Horizontal[0];
      leverError[1] = s.positionLeverArm2Horizontal[1];
      leverError[2] = s.positionLeverArm2Vertical;
    }
    double attitude[4], arm[3], lever[3];
    removeError(in.attitudeQuat, s.attitudeQuat, attitude);
    // An index other than 1 or 2 leaves leverError at zero, so the nominal lever arm is then used
    // as it is.
    for (int i = 0; i < 3; ++i) arm[i] = in.leverArm[i] - leverError[i];
    vorna_quatRotateVectorInverse(attitude, arm, lever);
    // The altitude error at the measurement time is s.altitude − tau · s.velocity[2], and it is
    // taken off the history altitude. That is why the velocity term shows up with a plus sign.
    out.predicted[3 * j] = tau * s.velocity[2] + (lever[2] + corrected - s.altitude) + s.stateGroup9;
  }
}

// The true velocity is taken as zero, so the nominal velocity is itself the error: it goes in as
// measured and each sigma point predicts its own velocity error. With relative set, the zero
// applies to the velocity through the water instead of over ground.
void vorna_speedZuptModel(const double* velocity, const double* sigma, bool relative,
                          const SigmaPointQuantities& q, std::int32_t columns, KindPrediction& out) {
  out.rows = 3;
  out.validity = kValidityUsable;
  clearNoise(out, 3);
  for (int i = 0; i < 3; ++i) {
    out.measured[i] = velocity[i];
    out.noise[i * 4] = sigma[i];
  }
  for (int j = 0; j < columns; ++j) {
    const StateQuantities& s = q.columns[j];
    out.predicted[3 * j] = s.velocity[0] - (relative ? s.waterCurrent[0] : 0.0);
    out.predicted[3 * j + 1] = s.velocity[1] - (relative ? s.waterCurrent[1] : 0.0);
    out.predicted[3 * j + 2] = s.velocity[2];
  }
}

void vorna_rotationZuptModel(const double* attitudeIncrement, const double* positionQuat,
                             const double* attitudeQuat, const double* sigma, const SigmaPointQuantities& q,
                             std::int32_t columns, KindPrediction& out) {
  out.rows = 2;
  out.validity = kValidityUsable;
  clearNoise(out, 3);
  for (int i = 0; i < 3; ++i) {
    out.measured[i] = 0.0;
    out.noise[i * 4] = sigma[i];
  }
  // Twice the vector part is the rotation angle for a small increment with a scalar part near 1.
  // It is later compared with kEarthRate without any division by time, so the increment has to
  // span one unit of the time that rate is given in.
  const double rotation[3] = {2.0 * attitudeIncrement[1], 2.0 * attitudeIncrement[2],
                              2.0 * attitudeIncrement[3]};
  for (int j = 0; j < columns; ++j) {
    const StateQuantities& s = q.columns[j];
    double r[3];
    // Only the diagonal of gyroMatrix is used here, at indices 0, 4 and 8. Scale and bias are
    // corrected in the body frame, before the turn into earth axes.
    for (int i = 0; i < 3; ++i) r[i] = (1.0 - s.gyroMatrix[i * 4]) * rotation[i] + s.gyroBias[i];
    double position[4], attitude[4], x[4], earth[3];
    removeError(positionQuat, s.positionQuat, position);
    removeError(attitudeQuat, s.attitudeQuat, attitude);
    removeError(position, attitude, x);
    vorna_quatRotateVectorDcm(x, r, earth);
    out.predicted[3 * j] = earth[0];
    // A body at rest on the earth still turns about the polar axis, which is y in these axes.
    // Taking the earth rate off leaves zero for a correct state, matching the zero in measured.
    out.predicted[3 * j + 1] = earth[1] - kEarthRate;
    out.predicted[3 * j + 2] = earth[2];
  }
}

void vorna_positionZuptModel(const double* reference, const double* sigma, const SigmaPointQuantities& q,
                             std::int32_t columns, KindPrediction& out) {
  out.rows = 3;
  out.validity = kValidityUsable;
  clearNoise(out, 3);
  for (int i = 0; i < 3; ++i) {
    out.measured[i] = 0.0;
    out.noise[i * 4] = sigma[i];
  }
  for (int j = 0; j < columns; ++j)
    for (int i = 0; i < 3; ++i) out.predicted[3 * j + i] = reference[i] - q.columns[j].leverArmA[i];
}

// Regrouped, the prediction is (reference − stateGroup11) − (altitude − s.altitude), the corrected
// reference minus the corrected altitude. Holding the altitude means that this is zero, which is
// what measured says.
void vorna_altitudeHoldModel(double reference, double altitude, double sigma, const SigmaPointQuantities& q,
                             std::int32_t columns, KindPrediction& out) {
  out.rows = 1;
  out.validity = kValidityUsable;
  clearNoise(out, 1);
  out.measured[0] = 0.0;
  out.noise[0] = sigma;
  for (int j = 0; j < columns; ++j) {
    const StateQuantities& s = q.columns[j];
    out.predicted[3 * j] = (reference - altitude) - (s.stateGroup11 - s.altitude);
  }
}

// The reference is the direction turned by the central attitude, and the predictions are changes
// relative to it, so column 0 predicts zero for a unit quaternion. Column 0 is read before the
// loop, so at least one sigma point has to exist.
void vorna_gyroReferenceModel(const double* direction, std::uint32_t imuSampleCount,
                              const SigmaPointQuantities& q, std::int32_t columns, KindPrediction& out) {
  out.rows = 2;
  out.validity = kValidityUsable;
  const double* central = q.columns[0].attitudeQuat;
  double turned[3];
  vorna_quatRotateVectorDcm(central, direction, turned);
  out.measured[0] = turned[0];
  out.measured[1] = turned[1];
  // The slot is active only after IMU samples were processed; a count of 0 is held at 1 all the same.
  const double n = imuSampleCount == 0 ? 1.0 : static_cast<double>(imuSampleCount);
  // Both terms shrink as samples are added, one with the square root of the count and one with the
  // count itself. For n = 1300 they are 0.01 and about 0.145, together 0.155.
  const double s = 0.1 * std::sqrt(13.0 / n) + (100.0 * 1.8849555921538759) / n;
  clearNoise(out, 2);
  out.noise[0] = s;
  out.noise[3] = s;
  double centralConj[4];
  vorna_quatConjugate(central, centralConj);
  for (int j = 0; j < columns; ++j) {
    double relative[4], d[3];
    vorna_quatMultiply(q.columns[j].attitudeQuat, centralConj, relative);
    rotationMinusIdentity(relative[0] - 1.0, relative, direction, false, d);
    out.predicted[3 * j] = -d[0];
    out.predicted[3 * j + 1] = -d[1];
  }
}

void vorna_externalVelocityModel(const ExternalVelocity& in, const SigmaPointQuantities& q,
                                 std::int32_t columns, KindPrediction& out) {
  out.validity = vorna_validityFromLookupCodes(in.codes, 4);
  out.rows = 2;
  if (out.validity != kValidityUsable) return;
  double w[3];
  vorna_rotateHorizontalInverse(in.positionQuat, in.velocity, w);
  const double h = in.headingVariance;
  // The sine of h to third order: 0.1 gives 0.099833. It turns a heading error into the share of
  // the speed that appears across the motion.
  const double t = h - h * h * h / 6.0;
  // A heading error moves each horizontal component into the other. So a, built from w[0], becomes
  // the deviation of row 1, and b, built from w[1], that of row 0.
  const double a = w[0] * t + in.noise[0];
  const double b = w[1] * t + in.noise[1];
  const double c3 = in.noise[2];
  // The factor is (b, c3/b, sqrt(radicand)/b), whose product with its transpose has b² and a² on
  // the diagonal and c3 beside it. For a = 3, b = 2, c3 = 2 the radicand is 32 and the factor 2,
  // 1, 2.828, giving back 4, 2 and 1 + 8 = 9.
  const double radicand = a * a * b * b - c3 * c3;
  clearNoise(out, 2);
  const double lower = c3 / b;
  const double last = std::sqrt(radicand) / b;
  // B = 0 (the record as initialised) or a covariance term beyond the variances has no factor.
  if (!(b != 0.0) || !(radicand >= 0.0) || !std::isfinite(lower) || !std::isfinite(last) ||
      !std::isfinite(b) || last == 0.0) {
    out.validity = kValidityDegenerateNoise;
    return;
  }
  out.noise[0] = b;
  out.noise[1] = lower;
  out.noise[3] = last;
  out.measured[0] = in.navigationVelocity[0] - w[0];
  out.measured[1] = in.navigationVelocity[1] - w[1];
  for (int j = 0; j < columns; ++j) {
    out.predicted[3 * j] = q.columns[j].velocity[0];
    out.predicted[3 * j + 1] = q.columns[j].velocity[1];
  }
}

namespace {

void turnAboutVertical(double angle, double* q) {
  q[0] = std::cos(angle * 0.5);
  q[1] = 0.0;
  q[2] = 0.0;
  q[3] = std::sin(angle * 0.5);
}

double latitudeOf(const double* q) {
  double latitude = 0.0, longitude = 0.0;
  vorna_positionLatLon(q, &latitude, &longitude);
  return latitude;
}

// Curvature terms of a geographic position quaternion at a height: a horizontal displacement (north,
// west) in metres becomes the rotation vector of the local frame that moves a position by it.
struct DisplacementRotation {
  // These are set by of() and only read by quat(), so of() has to run first for the position in
  // question.
  double y, z, v, w;
  void of(const double* g, double height) {
    // Twice e is the polar component of the local vertical, the sine of the latitude, so 4x is the
    // squared eccentricity times sin². Likewise 2z and v are the polar components of the frame's x
    // and y axes; with x pointing north they are the cosine of the latitude and 0.
    const double e = g[2] * g[3] - g[0] * g[1];
    const double x = kEccentricitySquared * e * e;
    z = g[1] * g[2] + g[0] * g[3];
    v = g[0] * g[0] - g[1] * g[1] + g[2] * g[2] - g[3] * g[3];
    y = (1.0 / (height / (kSemiMajorAxis * (1.0 + 8.0 * x)) + 1.0)) *
        (-kEccentricitySquared / (1.0 - 4.0 * x));
    w = height + vorna_meridianRadiusSeries(x);
  }
  void quat(const double* d, double latitude, double* q) const {
    // Both rows divide by the meridian radius plus height, and the terms in y correct that radius
    // for the direction of motion. With v = 0 the north part is just d[0]/w, while the west part
    // is scaled by 1 + 4yz², which accounts for the larger east-west radius.
    const double r1 = (2.0 * y * z * v * d[0] - (4.0 * y * z * z + 1.0) * d[1]) / w;
    const double r2 = ((y * v * v + 1.0) * d[0] - 2.0 * y * z * v * d[1]) / w;
    // The third component turns the frame about the vertical so that its x axis still points north
    // after an east or west step. Meridians converge towards the poles, hence the tangent, which
    // grows without limit there.
    const double phi[3] = {r1, r2, std::tan(latitude) * r1};
    vorna_rotationVectorToQuat(phi, q);
  }
};

}  // namespace

// The vector has the direction of the axis and the length of the angle in radians. It is brought
// to at most pi, so q and -q, which are the same rotation, give the same vector.
void vorna_quatToRotationVector(const double* q, double* phi) {
  const double n = norm3(q + 1);
  const double theta = vorna_atan2Safe(n, q[0]);
  // theta is half the rotation angle. At zero the factor would be 0/0, so no rotation is handled
  // apart and gives a zero vector.
  if (theta > 0.0) {
    const double k = 2.0 * theta / std::sin(theta);
    for (int i = 0; i < 3; ++i) phi[i] = k * q[1 + i];
  } else {
    phi[0] = phi[1] = phi[2] = 0.0;
  }
  const double length = norm3(phi);
  if (length > vorna_constants::kPi) {
    // The factor is negative, so the vector flips and stands for the shorter way round. A turn of
    // 350° has length 6.1087 and k = -0.02857, which leaves 10° the other way.
    const double k = (length - vorna_constants::kTwoPi) / length;
    for (int i = 0; i < 3; ++i) phi[i] *= k;
  }
}

// Compares antenna positions as small rotations. The nominal antenna serves as common reference:
// measured is the rotation from the fix to it, and predicted the rotation from each sigma point's
// antenna to it. Rows 0 and 1 are the rotations about north and west, so row 0 tells of an
// east-west offset and row 1 of a north-south one.
void vorna_positionFixModel(const PositionFix& in, const SigmaPointQuantities& q, std::int32_t columns,
                            KindPrediction& out) {
  out.validity = vorna_validityFromLookupCodes(in.codes, 4);
  out.rows = 2;
  if (out.validity != kValidityUsable) return;
  const double azimuth = vorna_azimuthOffset(in.positionQuat);
  const double latitude = latitudeOf(in.positionQuat);
  // turn removes the azimuth offset of the computation frame, so geographic has its axes to north
  // and west. The lever arm has to be in that frame too, which is why the attitude gets the same
  // turn, since DisplacementRotation takes north and west metres.
  double turn[4], geographic[4];
  turnAboutVertical(azimuth, turn);
  vorna_quatMultiply(in.positionQuat, turn, geographic);
  DisplacementRotation curvature{};
  curvature.of(geographic, in.altitude);
  double frame[4], u[3], nominalLever[4];
  vorna_quatMultiply(in.attitudeQuat, turn, frame);
  vorna_quatRotateVectorInverse(frame, in.leverArm, u);
  curvature.quat(u, latitude, nominalLever);
  double nominalAntenna[4];
  vorna_quatMultiply(geographic, nominalLever, nominalAntenna);
  double conjFix[4], epochShift[4], rho[3];
  vorna_quatConjugate(in.positionQuat, conjFix);
  vorna_quatMultiply(conjFix, in.epochPositionQuat, epochShift);
  // The rotation between the position at the time of the fix and the one at the epoch, as twice
  // the vector part, which holds while the two are close together.
  for (int i = 0; i < 3; ++i) rho[i] = 2.0 * epochShift[1 + i];
  double backTurn[4];
  turnAboutVertical(-azimuth, backTurn);

  for (int j = 0; j < columns; ++j) {
    const StateQuantities& s = q.columns[j];
    double w[3];
    for (int i = 0; i < 3; ++i) {
      w[i] = 0.0;
      for (int k = 0; k < 3; ++k) w[i] -= in.curvature[i + 3 * k] * s.velocity[k];
    }
    // A velocity error moves the position over the latency. The motion is written as a first-order
    // quaternion with scalar part 1 and half the angle in the vector part, so it is not exactly of
    // unit length and suits small angles only.
    const double drift[4] = {1.0, 0.5 * in.latency * w[0], 0.5 * in.latency * w[1], 0.5 * in.latency * w[2]};
    double p1[4], carried[3], p2[4];
    vorna_quatMultiply(drift, s.positionQuat, p1);
    // The position error is given in the frame of the epoch; the cross product with rho carries
    // its vector part over to the frame at the time of the fix, to first order.
    cross(rho, s.positionQuat + 1, carried);
    p2[0] = p1[0];
    for (int i = 0; i < 3; ++i) p2[1 + i] = p1[1 + i] + carried[i];
    double position[4];
    removeError(in.positionQuat, p2, position);
    // Removing a position error also changes the azimuth offset, so every sigma point has a north
    // direction of its own. The difference is wrapped to within pi of zero, since either azimuth
    // may have jumped by a full turn: 350° becomes fmod(530°, 360°) − 180° = -10°.
    const double difference = vorna_azimuthOffset(position) - azimuth;
    const double sign = difference > 0.0 ? 1.0 : (difference < 0.0 ? -1.0 : 0.0);
    const double yaw = std::fmod(difference + sign * vorna_constants::kPi, vorna_constants::kTwoPi) -
                       sign * vorna_constants::kPi;
    double yawTurn[4], both[4], attitude[4], t[4];
    turnAboutVertical(-yaw, yawTurn);
    vorna_quatMultiply(backTurn, yawTurn, both);
    removeError(in.attitudeQuat, s.attitudeQuat, attitude);
    // The conjugate of both is a turn by azimuth + yaw, so t leads from the sigma point's own
    // north-west frame to the body, and its inverse below gives the lever arm in that frame.
    removeError(attitude, both, t);
    // The lever-arm error states belong to the receiver that measured.
    double leverError[3] = {0.0, 0.0, 0.0};
    double noise[2] = {0.0, 0.0};
    if (in.index == 1) {
      leverError[0] = s.positionLeverArm1Horizontal[0];
      leverError[1] = s.positionLeverArm1Horizontal[1];
      leverError[2] = s.positionLeverArm1Vertical;
      noise[0] = s.gnssCorrelatedNoise[0];
      noise[1] = s.gnssCorrelatedNoise[1];
    } else if (in.index == 2) {
      leverError[0] = s.positionLeverArm2Horizontal[0];
      leverError[1] = s.positionLeverArm2Horizontal[1];
      leverError[2] = s.positionLeverArm2Vertical;
    }
    double arm[3], uj[3];
    for (int i = 0; i < 3; ++i) arm[i] = in.leverArm[i] - leverError[i];
    vorna_quatRotateVectorInverse(t, arm, uj);
    // The minus sign makes ownLever the step from the antenna back to the position, which is
    // needed because the chain below starts from the inverse of the sigma point's antenna
    // position.
    const double d[2] = {-(uj[0] + noise[0]), -(uj[1] + noise[1])};
    double ownLever[4];
    curvature.quat(d, latitudeOf(position), ownLever);
    double a1[4], a[4], b[4], lb[4], x[4], phi[3];
    // Together x is ownLever ⊗ backTurn ⊗ yawTurn ⊗ p2 ⊗ turn ⊗ nominalLever, the inverse of the
    // sigma point's antenna position times the nominal one. The nominal position cancels between
    // them and is never multiplied in, so only small rotations and the turns about the vertical
    // remain. The order of the factors cannot be changed.
    vorna_quatMultiply(yawTurn, p2, a1);
    vorna_quatMultiply(a1, turn, a);
    vorna_quatMultiply(backTurn, a, b);
    vorna_quatMultiply(ownLever, b, lb);
    vorna_quatMultiply(lb, nominalLever, x);
    vorna_quatToRotationVector(x, phi);
    out.predicted[3 * j] = phi[0];
    out.predicted[3 * j + 1] = phi[1];
  }

  double fix[4], conj[4], x[4], phi[3];
  // The offset of pi/4 adds a quarter turn about the vertical, which gives the fix the same north
  // and west axes as the geographic quaternions above.
  vorna_angleQuaternion(fix, in.latitude, in.longitude, 0.0, vorna_constants::kPi / 4.0);
  vorna_quatConjugate(fix, conj);
  vorna_quatMultiply(conj, nominalAntenna, x);
  vorna_quatToRotationVector(x, phi);
  out.measured[0] = phi[0];
  out.measured[1] = phi[1];

  const double inverseRadius = 1.567855942887398e-07;
  // The floor of 1e-12 keeps each deviation at 1e-6 or more, so the divisions by t2 below stay
  // defined even for a reported sigma of zero.
  const double t1 =
      std::sqrt(std::max(in.sigmaNorth * in.sigmaNorth, 1e-12) + in.leverArmSigma * in.leverArmSigma);
  const double t2 =
      std::sqrt(std::max(in.sigmaEast * in.sigmaEast, 1e-12) + in.leverArmSigma * in.leverArmSigma);
  const double c = in.covariance;
  clearNoise(out, 2);
  if (c * c <= t1 * t1 * t2 * t2) {
    // The east deviation comes first because row 0 is the rotation about north. For t1 = 2, t2 = 1
    // and c = 1 the factor before scaling is 1, 1, 1.732, whose product gives back the variances 1
    // and 4 and the covariance 1. inverseRadius turns metres into radians.
    out.noise[0] = inverseRadius * t2;
    out.noise[1] = inverseRadius * c / t2;
    out.noise[3] = inverseRadius * std::sqrt(t1 * t1 * t2 * t2 - c * c) / t2;
  } else {
    // A covariance term beyond the two variances (or NaN) is dropped rather than giving no factor.
    out.noise[0] = inverseRadius * t2;
    out.noise[3] = inverseRadius * t1;
  }
}

// Fills the window sample by sample and stops at the first one that the histories cannot serve,
// returning its validity. The window is then only partly written and must not be used. The
// altitude rate correction goes to the vertical velocity alone, chosen by the sign of the sample's
// own time.
std::int32_t vorna_lookupSpeedWindow(const NavigationHistoryState& histories, double kalmanPeriod,
                                     double start, double step, double currentCorrection,
                                     double previousCorrection, SpeedWindow& window) {
  const HistoryView velocity = vorna_historyView(histories, velocitySignal);
  const HistoryView rate = vorna_historyView(histories, angularRateSignal);
  for (int i = 0; i < kSpeedWindowSamples; ++i) {
    const double delta = start + i * step;
    int codes[4];
    codes[0] = vorna_lookupPositionHistory(histories, delta, kalmanPeriod, window.position[i]);
    codes[1] = vorna_lookupAttitudeHistory(histories, delta, kalmanPeriod, window.attitude[i]);
    codes[2] = vorna_lookupVectorHistory(velocity, delta, kalmanPeriod, kFineHistorySpan, kVectorCoarseSpan,
                                         window.velocity[i]);
    codes[3] = vorna_lookupVectorHistory(rate, delta, kalmanPeriod, kFineHistorySpan, kVectorCoarseSpan,
                                         window.rate[i]);
    const std::int32_t validity = vorna_validityFromLookupCodes(codes, 4);
    if (validity != kValidityUsable) return validity;
    window.velocity[i][2] += (delta > 0.0) ? previousCorrection : currentCorrection;
  }
  return kValidityUsable;
}

// Integrates the sideways and vertical velocity in the sensor frame over the window, with the
// errors of a sigma point removed. For a sensor that does not slide sideways or lift off, both
// sums should be zero. A null misalignmentError means that the misalignment is not estimated and
// the nominal one is used.
void vorna_odometerCrossVelocity(double delta, const SpeedWindow& window, const double* misalignmentQuat,
                                 double gravity, double direction, const StateQuantities& s,
                                 const double* misalignmentError, double* out) {
  double mount[4];
  if (misalignmentError != nullptr) {
    removeError(misalignmentQuat, misalignmentError, mount);
  } else {
    for (int i = 0; i < 4; ++i) mount[i] = misalignmentQuat[i];
  }
  double y = 0.0, z = 0.0;
  for (int j = 0; j < kSpeedWindowSteps; ++j) {
    // The age of the first sample falls by one step per sample, and the two directions mirror each
    // other: with delta -0.95, direction 1 starts at 1.05 and direction -1 at -1.05.
    const double tau = direction > 0.0 ? (direction + delta + 1.0) - j * kSpeedWindowStep
                                       : (direction - delta - 1.0) + j * kSpeedWindowStep;
    double a[4], attitude[4], e[3], r[3], rv[3];
    vorna_quatMultiply(mount, window.attitude[j], a);
    removeError(a, s.attitudeQuat, attitude);
    vorna_tiltBackVelocityError(s, tau, gravity, e);
    const double* w = window.velocity[j];
    const double v[3] = {w[0] - e[0], w[1] - e[1], w[2] - e[2]};
    vorna_quatRotateVectorDcm(attitude, v, r);
    // The vertical row leaves out the velocity error along the motion: on wheels the body pitches against
    // its track (suspension, load, slopes) by as much as its pitch changes, so the speed cannot be told
    // from it. Taken in, it pulled the speed of a pitching vehicle towards zero wherever no fix held it.
    const double along =
        (e[0] * w[0] + e[1] * w[1] + e[2] * w[2]) /
        (w[0] * w[0] + w[1] * w[1] + w[2] * w[2] + kCrossVelocitySpeedFloor * kCrossVelocitySpeedFloor);
    // Adding back along · w undoes the part of the error parallel to the motion. For w = (10, 0,
    // 0) and e = (0.5, 0, 0), along is 0.05 and vv returns to 10. At 0.01 m/s only half is undone,
    // and at standstill nothing, so the full error then counts.
    const double vv[3] = {v[0] + along * w[0], v[1] + along * w[1], v[2] + along * w[2]};
    vorna_quatRotateVectorDcm(attitude, vv, rv);
    y += r[1] * kSpeedWindowStep;
    z += rv[2] * kSpeedWindowStep;
  }
  out[0] = y;
  out[1] = z;
}

// The window counterpart of vorna_speedAxisDifference: the nominal minus the corrected speed along
// the sensor's x axis, averaged over the samples. The same state errors are removed at every
// sample, only the tilt correction changes with its age.
double vorna_distanceIncrementDifference(double delta, const SpeedWindow& window, double earthRate,
                                         const double* leverArm, const double* misalignmentQuat,
                                         double scaleFactor, double direction, double gravity,
                                         const StateQuantities& s, const double* misalignmentError,
                                         double scaleError) {
  const double t0 = direction > 0.0 ? direction + delta + 1.0 : direction - delta + 1.0;
  double mount[4];
  removeError(misalignmentQuat, misalignmentError, mount);
  double sum = 0.0;
  for (int j = 0; j < kSpeedWindowSteps; ++j) {
    const double* a = window.attitude[j];
    const double* b = window.position[j];
    const double* omega = window.rate[j];
    const double* v = window.velocity[j];
    double w[3], rel[3], t[3], body[3], u[3], nominal[3];
    earthRateInBody(a, b, earthRate, w);
    for (int i = 0; i < 3; ++i) rel[i] = omega[i] - w[i];
    cross(rel, leverArm, t);
    vorna_quatRotateVectorDcm(a, v, body);
    for (int i = 0; i < 3; ++i) u[i] = t[i] + body[i];
    vorna_quatRotateVectorDcm(misalignmentQuat, u, nominal);

    double attitude[4], position[4], p[4], wj[3], r[3];
    removeError(a, s.attitudeQuat, attitude);
    removeError(b, s.positionQuat, position);
    removeError(position, attitude, p);
    const double polar[3] = {0.0, earthRate, 0.0};
    vorna_quatRotateVectorInverse(p, polar, wj);
    for (int i = 0; i < 3; ++i) {
      double mw = -s.gyroBias[i];
      for (int k = 0; k < 3; ++k) mw += s.gyroMatrix[i + 3 * k] * omega[k];
      r[i] = omega[i] - mw - wj[i];
    }
    double e[3];
    vorna_tiltBackVelocityError(s, t0 - j * kSpeedWindowStep, gravity, e);
    const double ve[3] = {v[0] - e[0], v[1] - e[1], v[2] - e[2]};
    double av[3], rl[3], ui[3], pi[3];
    vorna_quatRotateVectorDcm(attitude, ve, av);
    cross(r, leverArm, rl);
    for (int i = 0; i < 3; ++i) ui[i] = rl[i] + av[i];
    vorna_quatRotateVectorDcm(mount, ui, pi);
    // The divisor 49.0 is written out here and in the other averages, so it has to change together
    // with kSpeedWindowSteps or the sums stop being means.
    sum += (nominal[0] / (1.0 + scaleFactor) - pi[0] / ((1.0 + scaleFactor) * (1.0 - scaleError))) / 49.0;
  }
  return sum;
}

namespace {

// Mean body rate over the first 49 window samples, the earth rate removed.
void meanBodyRate(const SpeedWindow& window, double* mean) {
  mean[0] = mean[1] = mean[2] = 0.0;
  for (int i = 0; i < kSpeedWindowSteps; ++i) {
    double w[3];
    earthRateInBody(window.attitude[i], window.position[i], kEarthRate, w);
    for (int k = 0; k < 3; ++k) mean[k] += (window.rate[i][k] - w[k]) / 49.0;
  }
}

}  // namespace

// The window is only read once validity is found usable. The measured values are zero, since the
// sensor is assumed to have no sideways or vertical motion, and the sigma points supply what they
// would have seen.
void vorna_transverseZuptModel(const TransverseZupt& in, const SigmaPointQuantities& q, std::int32_t columns,
                               KindPrediction& out) {
  out.rows = 2;
  out.validity = in.validity;
  if (out.validity != kValidityUsable) return;
  double m[3];
  meanBodyRate(*in.window, m);
  out.measured[0] = 0.0;
  out.measured[1] = 0.0;
  clearNoise(out, 2);
  // The rate differences are the components of the mean rate crossed with (1, 1, 1), the speed
  // that turning causes one unit out along each axis. They widen the noise while turning: a mean
  // rate of (0, 0, 0.1) adds 0.1 to the first row in quadrature and nothing to the second.
  out.noise[0] = std::sqrt(in.sigma[0] * in.sigma[0] + (m[2] - m[0]) * (m[2] - m[0]));
  out.noise[3] = std::sqrt(in.sigma[1] * in.sigma[1] + (m[0] - m[1]) * (m[0] - m[1]));
  for (int j = 0; j < columns; ++j) {
    const StateQuantities& s = q.columns[j];
    double yz[2];
    vorna_odometerCrossVelocity(-0.95, *in.window, in.misalignmentQuat, in.gravity, in.direction, s,
                                in.misalignmentEstimated ? s.displacementSensorMisalignmentQuat : nullptr,
                                yz);
    out.predicted[3 * j] = yz[0];
    out.predicted[3 * j + 1] = yz[1];
  }
}

// measured is the mean nominal speed along the sensor's x axis minus the reported distance.
// predicted comes from the full difference if calibration errors are estimated, and otherwise from
// the shorter form below, which takes in velocity, attitude and gyro errors only.
void vorna_distanceModel(const DistanceMeasurement& in, const SigmaPointQuantities& q, std::int32_t columns,
                         KindPrediction& out) {
  out.rows = 1;
  out.validity = in.validity;
  if (out.validity != kValidityUsable) return;
  const SpeedWindow& win = *in.window;
  double mean = 0.0;
  for (int i = 0; i < kSpeedWindowSteps; ++i) {
    double w[3], u[3], t[3], body[3], n[3];
    earthRateInBody(win.attitude[i], win.position[i], kEarthRate, w);
    const double omega[3] = {win.rate[i][0] - w[0], win.rate[i][1] - w[1], win.rate[i][2] - w[2]};
    vorna_quatRotateVectorDcm(win.attitude[i], win.velocity[i], body);
    cross(omega, in.leverArm, t);
    for (int k = 0; k < 3; ++k) u[k] = body[k] + t[k];
    vorna_quatRotateVectorDcm(in.misalignmentQuat, u, n);
    mean += n[0] / 49.0;
  }
  double rate[3];
  meanBodyRate(win, rate);
  out.measured[0] = mean / (1.0 + in.scaleFactor) - in.distance;
  clearNoise(out, 1);
  // This is the x component of the same cross product with (1, 1, 1) that
  // vorna_transverseZuptModel uses for y and z. The scale factor divides it as it divides the
  // speed, and the absolute value keeps the deviation positive.
  out.noise[0] = std::sqrt(in.sigma * in.sigma + (rate[1] - rate[2]) * (rate[1] - rate[2])) /
                 std::fabs(1.0 + in.scaleFactor);
  for (int j = 0; j < columns; ++j) {
    const StateQuantities& s = q.columns[j];
    if (in.calibrationEstimated) {
      out.predicted[3 * j] = vorna_distanceIncrementDifference(
          in.timeArgument, win, kEarthRate, in.leverArm, in.misalignmentQuat, in.scaleFactor, in.direction,
          in.gravity, s, s.displacementSensorMisalignmentQuat, s.displacementSensorScaleFactor);
      continue;
    }
    double sum = 0.0;
    for (int i = 0; i < kSpeedWindowSteps; ++i) {
      const double tau =
          (in.direction > 0.0 ? in.direction + in.timeArgument : in.direction - in.timeArgument) + 1.0 -
          i * kSpeedWindowStep;
      double e[3], a[3], rot[3], b[3], c[3], gyroError[3], d[3], sensor[3];
      vorna_tiltBackVelocityError(s, tau, in.gravity, e);
      vorna_quatRotateVectorInverse(s.attitudeQuat, e, a);
      rotationMinusIdentity(s.attitudeQuat[0] - 1.0, s.attitudeQuat, win.velocity[i], true, rot);
      // Same combination as in vorna_speedAxisPrediction: after the rotation by the sample's
      // attitude it is the nominal minus the corrected body velocity, without subtracting two
      // large speeds.
      for (int k = 0; k < 3; ++k) b[k] = a[k] - rot[k];
      vorna_quatRotateVectorDcm(win.attitude[i], b, c);
      for (int k = 0; k < 3; ++k) {
        gyroError[k] = -s.gyroBias[k];
        for (int l = 0; l < 3; ++l) gyroError[k] += s.gyroMatrix[k + 3 * l] * win.rate[i][l];
      }
      cross(gyroError, in.leverArm, d);
      for (int k = 0; k < 3; ++k) d[k] += c[k];
      vorna_quatRotateVectorDcm(in.misalignmentQuat, d, sensor);
      sum += sensor[0] / (1.0 + in.scaleFactor);
    }
    out.predicted[3 * j] = sum / 49.0;
  }
}
