/*
 * Computes the navigation outputs of one IMU sample from the strapdown state and the Kalman
 * corrections. The step brings the strapdown quaternions to the sample, fades in and applies the
 * corrections, guards a copy of the result and derives rates, accelerations and other outputs from
 * it. The memories behind differences and integrals move on even when a fallback withholds the
 * outputs. Outputs that no memory needs wait with their inputs until a getter first reads them,
 * unless a Kalman cycle is due. The last function rebuilds the navigation state with the unfaded
 * correction.
 */
#include "vorna/core/corrected_navigation.h"

#include <algorithm>
#include <cmath>

#include "vorna/attitude.h"
#include "vorna/core/vector3.h"
#include "vorna/vorna_state.h"

namespace {

using vorna_constants::kPi;
using vorna_constants::kTwoPi;

using vorna_constants::kRadToDeg;
constexpr double kHeadingVarianceForDistance = 3.046174197867086e-06;  // (0.1 deg)²
constexpr double kFadeJumpLimitSquared = 25.0;                         // m², horizontal jump of 5 m
constexpr double kHalfSqrt2 = 0.707106781186548;

// qz(α) = (cos α, 0, 0, sin α): the angle it holds, not a half angle.
void verticalQuat(double angle, double* q) {
  // A rotation by A needs α = A/2, so callers halve the angle themselves, as deriveNavigation does
  // with the azimuth offset.
  q[0] = std::cos(angle);
  q[1] = 0.0;
  q[2] = 0.0;
  q[3] = std::sin(angle);
}

// Latitude and longitude of a position quaternion, the longitude in (−π, π].
void latitudeLongitude(const double* q, double* latitude, double* longitude) {
  double dcm[9];
  vorna_quatToDcm(q, dcm);
  // Column-major: R10 at 1, R11 at 4, R12 at 7, R02 at 6, R22 at 8.
  *latitude = vorna_atan2Safe(dcm[7], std::sqrt(dcm[1] * dcm[1] + dcm[4] * dcm[4]));
  *longitude = vorna_atan2Safe(dcm[6], dcm[8]);
}

// The latitude of latitudeLongitude alone.
double latitudeOf(const double* q) {
  double dcm[9];
  vorna_quatToDcm(q, dcm);
  return vorna_atan2Safe(dcm[7], std::sqrt(dcm[1] * dcm[1] + dcm[4] * dcm[4]));
}

// Scaled difference by component. With the sample rate as scale it is a backward derivative, so
// callers must take it before they overwrite the previous value in b.
void subtract3(const double* a, const double* b, double scale, double* out) {
  for (int i = 0; i < 3; ++i) out[i] = (a[i] - b[i]) * scale;
}

// Takes off at most one turn, so the input must lie within ±3π, as the difference of two headings
// in [0, 2π] does. For example 6.2 becomes about −0.083; exactly ±π stays as it is.
double wrapToPi(double angle) {
  if (angle > kPi) return angle - kTwoPi;
  if (angle < -kPi) return angle + kTwoPi;
  return angle;
}

// Heading and pitch misalignment of a sensor misalignment quaternion.
void misalignmentAngles(const double* m, double scaleFactor, SensorCalibrationRecord& out) {
  double dcm[9];
  vorna_quatToDcm(m, dcm);
  // The matrix is column-major, so its first three elements are the first column. Both angles come
  // from that column alone.
  const double r00 = dcm[0], r10 = dcm[1], r20 = dcm[2];
  out.headingMisalignment = -vorna_atan2Safe(r10, r00);
  out.pitchMisalignment = vorna_atan2Safe(-r20, std::sqrt(r00 * r00 + r10 * r10));
  out.scaleFactor = scaleFactor;
}

// Index of a group's first state in the packed state vector, or −1 when the group is not
// estimated. Groups that are not estimated take no room: if group 0 is off and group 1 is on with
// size 3, group 2 starts at kBaseStateCount + 3. An index therefore holds for the current layout
// and must not be kept across a layout change.
int groupStart(const KalmanStateLayout& layout, int group) {
  int start = kBaseStateCount;
  for (int g = 0; g < group; ++g) {
    if (layout.stateGroupEstimated[g] != 0) start += kStateGroupSizes[g];
  }
  return layout.stateGroupEstimated[group] != 0 ? start : -1;
}

// Copies `count` values from the start of a group, zeros when it is not estimated.
void copyGroup(const double* x, const KalmanStateLayout& layout, int group, int count, double* out) {
  const int start = groupStart(layout, group);
  // The start is tested before x is indexed, so a group that is not estimated gives zeros, and so
  // does an element past the end of the vector.
  for (int i = 0; i < count; ++i) out[i] = start >= 0 && start + i < kMaxStateCount ? x[start + i] : 0.0;
}

// Fades the newest correction increments into the base states of the correction vector.
void fadeCorrections(KalmanState& kalman, FadeMemory& fade, double smoothingFactor, double* x,
                     double* residual) {
  // The first call takes the increment already present as the newest one, with nothing older
  // behind it.
  if (fade.initialised == 0) {
    fade.initialised = 1;
    fade.count1 = fade.count2 = 0.0;
    std::copy_n(kalman.correctionIncrement, kBaseStateCount, fade.increment1);
    std::fill_n(fade.increment2, kBaseStateCount, 0.0);
  }
  // The vector starts with the whole cumulative correction; the part not yet faded in is
  // subtracted below. States above the base states are therefore applied at once.
  std::copy_n(kalman.cumulativeCorrection, kMaxStateCount, x);
  std::fill_n(residual, kBaseStateCount, 0.0);
  if (kalman.newCorrection != 0) {
    // The older increment inherits the count of the newest, so it goes on fading from where it
    // stood instead of starting again. The increment it replaces counts as fully applied from now
    // on.
    fade.count2 = fade.count1;
    fade.count1 = 0.0;
    std::copy_n(fade.increment1, kBaseStateCount, fade.increment2);
    std::copy_n(kalman.correctionIncrement, kBaseStateCount, fade.increment1);
  }
  // Counting comes before the fractions are formed, so a new increment already acts with one
  // smoothingFactor on its first sample.
  fade.count1 += 1.0;
  fade.count2 += 1.0;
  const double jump = fade.increment1[0] * fade.increment1[0] + fade.increment1[1] * fade.increment1[1];
  // A large jump is applied in full at once and leaves the residual at zero. Increments of 3 m and
  // 4 m give 9 + 16 = 25, which is not below the limit, so they are not faded. The negated
  // comparison also sends a NaN down this path.
  if (!(jump < kFadeJumpLimitSquared)) return;
  // With a smoothingFactor of 0.01 the first sample withholds 99 % of the increment and the
  // hundredth withholds nothing. The limit of 1 stops the correction from overshooting afterwards.
  const double f1 = std::min(fade.count1 * smoothingFactor, 1.0);
  const double f2 = std::min(fade.count2 * smoothingFactor, 1.0);
  for (int i = 0; i < kBaseStateCount; ++i) {
    const double pending = (1.0 - f1) * fade.increment1[i] + (1.0 - f2) * fade.increment2[i];
    x[i] -= pending;
    // The withheld part is reported for relative pointing, where deriveStateVector must take back
    // what was really applied and not the full cumulative correction.
    if (kalman.relativePointingActive != 0) residual[i] = pending;
  }
}

// Gathers the configuration and filter settings that the correction step needs. An out-of-range
// slot is replaced by 0 for the table lookup alone; calibratedSlot still carries the original
// value.
CorrectionInputs correctionInputsOf(const VornaState& s) {
  const KalmanState& kalman = s.core.kalman;
  const SensorConfiguration& sc = s.sensorConfiguration;
  const std::int32_t slot = kalman.calibratedSensorSlot;
  const std::int32_t safeSlot = slot > 0 && slot < kSensorSlotCount ? slot : 0;
  CorrectionInputs in{};
  in.stateGroupEstimated = kalman.layout.stateGroupEstimated;
  in.errorModel = kalman.errorModel;
  in.speedScaleFactor = sc.speedScaleFactor;
  in.speedMisalignment = sc.speedMisalignment;
  in.odometerScaleFactor = sc.distanceScaleFactor;
  in.odometerMisalignment = sc.distanceMisalignment[0];
  in.positionLeverArm1 = sc.positionLeverArm[0];
  in.positionLeverArm3 = sc.positionLeverArm[2];
  in.speedLeverArm13 = sc.speedLeverArm[12];
  in.leverArmBase16 = s.core.imuStep.leverArmBase16;
  in.calibratedSlot = slot;
  in.calibratedIndex = s.sensorSlots.slots[safeSlot].index;
  in.beaconEstimation = kalman.layout.stateGroupEstimated[StateGroup::lblBeaconOffsets] != 0;
  return in;
}

// Copies the quantities that the guard may replace, so that cn.corrected stays available for the
// lever arms and calibration values read later. The angle increment comes from the sample and not
// from the corrected solution.
void copyGuardedSet(const CorrectedSolution& c, const double* angleIncrement, GuardedSolution& g) {
  vorna_copy4(c.attitudeQuat, g.attitudeQuat);
  vorna_copy4(c.positionQuat, g.positionQuat);
  g.altitude = c.altitude;
  vorna_copy3(c.velocity, g.velocity);
  vorna_copy3(c.gyroBias, g.gyroBias);
  std::copy_n(c.gyroScaleMatrix, 9, g.gyroScaleMatrix);
  vorna_copy3(c.accelerometerBias, g.accelerometerBias);
  std::copy_n(c.accelerometerScaleMatrix, 9, g.accelerometerScaleMatrix);
  g.waterCurrent[0] = c.waterCurrent[0];
  g.waterCurrent[1] = c.waterCurrent[1];
  vorna_copy3(angleIncrement, g.angleIncrement);
}

// Read-only view of one sample for the derivations. It holds references and pointers, two of them
// into the navigation state itself, so it must not outlive the step.
struct SampleContext {
  const VornaState& s;
  const PreparedIncrements& increments;
  const double* frameRate;
  const double* advancedAttitude;
  const double* advancedPosition;
  double rate;    // f_s
  double period;  // T_s
};

// The outputs that the sample's memories need (the latitude, longitude, roll and pitch are derived on
// demand).
void deriveNavigation(const GuardOutput& guarded, SampleOutputs& o) {
  const GuardedSolution& g = guarded.solution;
  o.azimuthOffset = vorna_azimuthOffset(g.positionQuat);
  o.minusAzimuthOffset = -o.azimuthOffset;
  o.headingInFrame = vorna_attitudeHeading(g.attitudeQuat);
  o.heading = vorna_headingFromNorth(o.headingInFrame, o.azimuthOffset);
  // Half the offset, because verticalQuat takes the angle as it is to be held in the quaternion.
  verticalQuat(-o.azimuthOffset / 2.0, o.frameToGeographicQuat);
  double vb[4];
  // The attitude quaternion turns frame vectors into the body. Its conjugate goes from body to
  // frame, and the product with the frame rotation goes from body to geographic axes.
  vorna_quatConjugate(g.attitudeQuat, vb);
  vorna_quatMultiply(o.frameToGeographicQuat, vb, o.geographicAttitudeQuat);
  vorna_quatConjugate(o.geographicAttitudeQuat, o.bodyAttitudeQuat);
  vorna_quatRotateVectorDcm(o.frameToGeographicQuat, g.velocity, o.geographicVelocity);
}

// Fills bodyRate, which deriveRates reads, and the 15-element navigation state: position
// quaternion at 0, altitude at 4, velocity at 5, attitude quaternion at 8 and body rate at 12.
// vorna_fullyCorrectedNavigationState relies on this layout.
void deriveStateVector(const SampleContext& ctx, const GuardOutput& guarded, const double* fadeResidual,
                       SampleOutputs& o) {
  const GuardedSolution& g = guarded.solution;
  const KalmanState& kalman = ctx.s.core.kalman;
  const double sigma = ctx.s.configuration.timeDirection > 0.0 ? 1.0 : -1.0;
  for (int i = 0; i < 3; ++i) {
    // Scale correction first, then conversion to a rate, then bias. An increment of 0.001 rad at
    // 100 Hz with a scale term of 0.01 gives 0.099 rad/s before the bias. The sign follows the
    // time direction and applies to the measured part, not to the bias.
    o.bodyRate[i] =
        sigma * (1.0 - guarded.gyroScaleDiagonal[i]) * g.angleIncrement[i] * ctx.rate + g.gyroBias[i];
  }
  double* state = o.navigationState;
  vorna_copy4(g.positionQuat, state);
  state[4] = g.altitude;
  vorna_copy3(g.velocity, state + 5);
  vorna_copy4(g.attitudeQuat, state + 8);
  vorna_copy3(o.bodyRate, state + 12);
  if (kalman.relativePointingActive == 0) return;
  // Corrections applied since relative pointing started are taken back to first order.
  double delta[kBaseStateCount];
  for (int i = 0; i < kBaseStateCount; ++i) {
    // The fade residual is removed because that part of the cumulative correction has not reached
    // this sample's solution; taking it back too would overcorrect.
    delta[i] = kalman.cumulativeBaseCorrection[i] - kalman.relativePointingReference[i] - fadeResidual[i];
  }
  // These base states are in degrees, while the rotation vectors need radians.
  const double azimuth[3] = {0.0, 0.0, delta[2] / kRadToDeg};
  const double attitude[3] = {delta[7] / kRadToDeg, delta[8] / kRadToDeg, delta[9] / kRadToDeg};
  double ap[4], aa[4];
  vorna_rotationVectorToQuat(azimuth, ap);
  vorna_rotationVectorToQuat(attitude, aa);
  // With the scalar part cleared, the product is just the first-order change of the quaternion.
  // Leaving it near 1 would add the whole quaternion a second time below.
  ap[0] = 0.0;
  aa[0] = 0.0;
  double product[4];
  vorna_quatMultiply(ctx.advancedPosition, ap, product);
  for (int i = 0; i < 4; ++i) state[i] = g.positionQuat[i] + product[i];
  vorna_quatMultiply(ctx.advancedAttitude, aa, product);
  for (int i = 0; i < 4; ++i) state[8 + i] = g.attitudeQuat[i] + product[i];
}

// Outputs of the strapdown solution before any Kalman correction, taken from the advanced
// quaternions and the strapdown velocity and altitude. The corrected outputs must already hold
// frameToGeographicQuat, which turns the velocity.
void deriveInertial(const DeferredOutputInputs& in, const SampleOutputs& corrected,
                    InertialNavigationRecord& r) {
  latitudeLongitude(in.advancedPositionQuat, &r.latitude, &r.longitude);
  r.altitude = in.strapdownAltitude;
  vorna_quatRotateVectorDcm(corrected.frameToGeographicQuat, in.strapdownVelocity, r.velocity);
  double headingV;
  vorna_attitudeAngles(in.advancedAttitudeQuat, &headingV, &r.roll, &r.pitch);
  r.heading = vorna_headingFromNorth(headingV, vorna_azimuthOffset(in.advancedPositionQuat));
}

// Angular rates in frame, body and geographic axes with their differences over time. It needs
// bodyRate and geographicAttitudeQuat from the earlier derivations, and must run once per sample
// because it integrates an angle and shifts the rate memories.
void deriveRates(const SampleContext& ctx, const GuardedSolution& g, CorrectedNavigationMemory& m,
                 SampleOutputs& o) {
  const double fs = ctx.rate;
  vorna_quatRotateVectorInverse(g.attitudeQuat, o.bodyRate, o.frameRate);
  for (int i = 0; i < 3; ++i) {
    o.earthRelativeFrameRate[i] = o.frameRate[i] - ctx.frameRate[i];
    m.earthRelativeFrameAngle[i] += o.earthRelativeFrameRate[i] * ctx.period;
  }
  vorna_copy3(m.earthRelativeFrameAngle, o.earthRelativeFrameAngle);
  double geoConj[4], bodyToEarth[4];
  vorna_quatConjugate(g.positionQuat, geoConj);
  // Going from earth to frame and on to the body, this quaternion brings the earth rate into body
  // axes. The polar axis is the second axis of the earth frame.
  vorna_quatMultiply(g.attitudeQuat, geoConj, bodyToEarth);
  const double polar[3] = {0.0, vorna_earth::kEarthRate, 0.0};
  vorna_quatRotateVectorDcm(bodyToEarth, polar, o.earthRateInBody);
  for (int i = 0; i < 3; ++i) {
    o.earthRelativeBodyRate[i] = o.bodyRate[i] - o.earthRateInBody[i];
    // Raw rates come straight from the prepared increments, without the scale and bias corrections
    // contained in bodyRate.
    o.rawBodyRate[i] = ctx.increments.angle[i] * fs;
    o.rawBodyRateMinusEarth[i] = o.rawBodyRate[i] - o.earthRateInBody[i];
  }
  subtract3(o.earthRelativeBodyRate, m.previousEarthRelativeBodyRate, fs, o.earthRelativeBodyRateChange);
  vorna_copy3(o.earthRelativeBodyRate, m.previousEarthRelativeBodyRate);
  vorna_quatRotateVectorDcm(o.geographicAttitudeQuat, o.rawBodyRateMinusEarth, o.geographicRate);
  vorna_quatRotateVectorDcm(o.geographicAttitudeQuat, o.rawBodyRate, o.geographicRawRate);
  subtract3(o.geographicRate, m.previousGeographicRate, fs, o.geographicAngularAcceleration);
  vorna_quatRotateVectorInverse(o.geographicAttitudeQuat, o.geographicAngularAcceleration,
                                o.bodyAngularAcceleration);
  for (int i = 0; i < 3; ++i) {
    // Uses three successive samples: rates of 1, 2 and 4 give 4 − 4 + 1 = 1, times the squared
    // sample rate.
    o.geographicRateSecondDifference[i] =
        (o.geographicRate[i] - 2.0 * m.previousGeographicRate[i] + m.secondPreviousGeographicRate[i]) * fs *
        fs;
  }
  // The older memory must be filled before the newer one is overwritten, otherwise both would hold
  // the current rate.
  vorna_copy3(m.previousGeographicRate, m.secondPreviousGeographicRate);
  vorna_copy3(o.geographicRate, m.previousGeographicRate);
}

// Accelerations obtained in two ways: by differencing the body velocity, and from the velocity
// increments with gravity and bias added. The first differentiates body components, so a turn at
// constant speed shows up in it as well.
void deriveAccelerations(const SampleContext& ctx, const GuardedSolution& g, CorrectedNavigationMemory& m,
                         SampleOutputs& o) {
  const double fs = ctx.rate;
  const double* gravity = ctx.s.core.strapdown.gravity;
  vorna_quatRotateVectorDcm(g.attitudeQuat, g.velocity, o.bodyVelocity);
  subtract3(o.bodyVelocity, m.previousBodyVelocity, 1.0 / ctx.period, o.accelerationFromSpeed);
  vorna_copy3(o.bodyVelocity, m.previousBodyVelocity);
  // Gravity is kept in the computation frame, so it is turned into the body with q_bv.
  double gravityBody[3];
  vorna_quatRotateVectorDcm(g.attitudeQuat, gravity, gravityBody);
  for (int i = 0; i < 3; ++i) {
    o.rawSpecificForce[i] = ctx.increments.velocity[i] * fs;
    // An accelerometer senses specific force, so gravity is added to obtain acceleration. Here the
    // corrected velocity increment is used, whereas rawSpecificForce keeps the uncorrected one.
    o.bodyAcceleration[i] =
        ctx.increments.correctedVelocity[i] * fs + gravityBody[i] + g.accelerometerBias[i];
  }
  vorna_quatRotateVectorDcm(o.geographicAttitudeQuat, o.bodyAcceleration, o.geographicAcceleration);
  subtract3(o.geographicAcceleration, m.previousGeographicAcceleration, fs, o.geographicAccelerationChange);
  vorna_copy3(o.geographicAcceleration, m.previousGeographicAcceleration);
  o.gravityMagnitude = std::fabs(gravity[2]);
}

// The position quaternion of the transverse frame.
void transverseQuat(const double* positionQuat, double* transverse) {
  // A quarter turn about the first axis: the half angle is 45°, whose cosine and sine are both
  // 0.7071.
  const double quarter[4] = {kHalfSqrt2, kHalfSqrt2, 0.0, 0.0};
  vorna_quatMultiply(positionQuat, quarter, transverse);
}

// Polar and transverse coordinates, from the latitude and longitude of the outputs.
void derivePolarAndTransverse(const DeferredOutputInputs& in, SampleOutputs& o) {
  const double colatitude = kPi / 2.0 - o.latitude;
  const double c3 = colatitude * colatitude * colatitude;
  const double rho = 0.994 * (colatitude + c3 / 12.0 + 0.05 * c3 * colatitude * colatitude);
  // Longitude 0 lies on the negative X axis and 90° east on the positive Y axis. At latitude π/2
  // the radius is zero, so the longitude no longer matters.
  o.polarX = -rho * std::cos(o.longitude);
  o.polarY = rho * std::sin(o.longitude);
  double transverse[4];
  transverseQuat(in.positionQuat, transverse);
  latitudeLongitude(transverse, &o.transverseLatitude, &o.transverseLongitude);
  const double cl = std::cos(o.transverseLongitude);
  const double sl = std::sin(o.transverseLongitude);
  o.velocityAlongTransverseMeridian = cl * in.velocity[0] - sl * in.velocity[1];
  o.velocityAcrossTransverseMeridian = -(sl * in.velocity[0] + cl * in.velocity[1]);
}

// Transverse heading and yaw rate, custom values, distance travelled and the alignment countdown.
// It keeps its own memories, so it must run exactly once per sample and after deriveNavigation,
// whose heading and geographic velocity it uses.
void deriveCustom(const SampleContext& ctx, const GuardedSolution& g, const CorrectedNavigationState& cn,
                  CorrectedNavigationMemory& m, SampleOutputs& o) {
  double transverse[4];
  transverseQuat(g.positionQuat, transverse);
  o.transverseAzimuthOffset = vorna_azimuthOffset(transverse);
  double heading = o.headingInFrame + o.transverseAzimuthOffset;
  if (heading < 0.0) {
    heading += kTwoPi;
  } else if (heading > kTwoPi) {
    heading -= kTwoPi;
  }
  o.transverseHeading = heading;
  // Wrapping the difference hides the jump at north: going from 6.28 to 0.01 gives −6.27, which
  // becomes about +0.013 rad instead of almost a full turn backwards.
  o.yawRate = wrapToPi(heading - m.previousTransverseHeading) * ctx.rate;
  m.previousTransverseHeading = heading;
  for (int i = 0; i < 3; ++i) o.customValues[i] = cn.customInputs[i] * ctx.rate;
  o.customSpeedNorm =
      std::sqrt(cn.customSpeeds[0] * cn.customSpeeds[0] + cn.customSpeeds[1] * cn.customSpeeds[1]);

  // This is a latch: once the heading has been good enough, the distance keeps accumulating even
  // if the variance grows again.
  if (m.distanceStarted == 0 && ctx.s.core.kalman.headingVariance < kHeadingVarianceForDistance) {
    m.distanceStarted = 1;
  }
  if (m.distanceStarted != 0) {
    for (int i = 0; i < 3; ++i) {
      // Trapezoidal integration: 2 m/s followed by 4 m/s over 0.01 s adds 0.03 m. The previous
      // velocity is stored even before the start, so the first step already has a real earlier
      // value.
      m.distance[i] += (m.previousGeographicVelocity[i] + o.geographicVelocity[i]) * ctx.period * 0.5;
    }
  }
  vorna_copy3(o.geographicVelocity, m.previousGeographicVelocity);
  vorna_copy3(m.distance, o.distance);

  // The duration is loaded on the first sample, which also consumes one period. With 0.02 s at 100
  // Hz the alignment ends on the second sample; a duration of zero ends it on the first. The
  // remaining time then stays where it stopped.
  if (m.alignmentCountdownStarted == 0) {
    m.alignmentCountdownStarted = 1;
    m.alignmentRemaining = ctx.s.configuration.constantAlignmentDuration;
    m.alignmentInProgress = 1;
  }
  if (m.alignmentInProgress != 0) {
    m.alignmentRemaining -= ctx.period;
    if (m.alignmentRemaining <= 0.0) m.alignmentInProgress = 0;
  }
  o.alignmentRemaining = m.alignmentRemaining;
  o.alignmentInProgress = m.alignmentInProgress;
}

// The speed-sensor and odometer calibration angles.
void deriveCalibrationAngles(const DeferredOutputInputs& in, SampleOutputs& o) {
  // Without a valid speed sensor the record keeps its reset value, because the misalignment inputs
  // were not filled in.
  if (in.speedSensorValid != 0) misalignmentAngles(in.speedMisalignment, in.speedScaleFactor, o.speedSensor);
  misalignmentAngles(in.odometerMisalignment, in.odometerScaleFactor, o.odometer);
}

// Sensor error estimates, calibration results, lever arms and the filter states by group.
// Calibration and lever-arm values come from the corrected solution, while biases and water
// current come from the guarded one.
void deriveEstimates(const SampleContext& ctx, const GuardOutput& guarded, const DeferredOutputInputs& in,
                     CorrectedNavigationState& cn, SampleOutputs& o) {
  const VornaState& s = ctx.s;
  const GuardedSolution& g = guarded.solution;
  for (int i = 0; i < 3; ++i) {
    // The guarded bias is a correction added to the measurement, so the sensor's bias has the
    // opposite sign: a configured 0.020 with a correction of 0.005 gives 0.015. The scale factors
    // are negated for the same reason.
    o.totalGyroBias[i] = s.core.imuStep.configuredGyroBias[i] - g.gyroBias[i];
    o.gyroScaleFactor[i] = -guarded.gyroScaleDiagonal[i];
    o.totalAccelerometerBias[i] = s.core.imuStep.configuredAccelerometerBias[i] - g.accelerometerBias[i];
    o.accelerometerScaleFactor[i] = -guarded.accelerometerScaleDiagonal[i];
  }
  o.waterCurrent[0] = g.waterCurrent[0];
  o.waterCurrent[1] = g.waterCurrent[1];

  const std::int32_t slot = s.core.kalman.calibratedSensorSlot;
  const std::int32_t instruction = s.configuration.displacementCalibInstruction;
  const bool calibrating = instruction >= 1 && instruction <= 3;
  // During a calibration the angles are derived now and not on first read, because the navigation
  // record in cn takes them on this sample, even when the outputs are not published.
  if (calibrating && slot == 14) {
    deriveCalibrationAngles(in, o);
    cn.speedCalibrationNav = o.speedSensor;
  }
  if (calibrating && slot == 91) {
    deriveCalibrationAngles(in, o);
    cn.odometerCalibrationNav = o.odometer;
  }
  const CorrectedSolution& c = cn.corrected;
  double* arms = o.leverArms;
  // Packed as twelve values: arm 16 at 0 to 2, arm 17 at 3 and 4, arm 18 at 5, arm 19 at 6 and 7,
  // arm 20 at 8 and arm 21 at 9 to 11.
  vorna_copy3(c.leverArm16, arms);
  arms[3] = c.leverArm17[0];
  arms[4] = c.leverArm17[1];
  arms[5] = c.leverArm18;
  arms[6] = c.leverArm19[0];
  arms[7] = c.leverArm19[1];
  arms[8] = c.leverArm20;
  vorna_copy3(c.leverArm21, arms + 9);

  // These are the filter's own cumulative states, without the fade applied to the solution.
  const double* x = s.core.kalman.cumulativeCorrection;
  const KalmanStateLayout& layout = s.core.kalman.layout;
  std::copy_n(x, kBaseStateCount, o.baseStates);
  copyGroup(x, layout, StateGroup::gyroBias, 3, o.gyroBiasStates);
  copyGroup(x, layout, StateGroup::gyroScaleFactor, 3, o.gyroScaleFactorStates);
  copyGroup(x, layout, StateGroup::accBias, 3, o.accelerometerBiasStates);
  copyGroup(x, layout, StateGroup::accScaleFactor, 3, o.accelerometerScaleFactorStates);
  copyGroup(x, layout, StateGroup::speedSensorMisalignment, 2, o.speedCalibrationStates);
  copyGroup(x, layout, StateGroup::speedSensorScaleFactor, 3, o.speedCalibrationStates + 2);
  copyGroup(x, layout, StateGroup::waterCurrent, 2, o.currentStates);
  copyGroup(x, layout, StateGroup::displacementSensorMisalignment, 2, o.displacementCalibrationStates);
  copyGroup(x, layout, StateGroup::displacementSensorScaleFactor, 3, o.displacementCalibrationStates + 2);
}

// The prepared user data but the latitude (0) and the pitch (2), which come with those outputs.
void derivePreparedUserData(const SampleContext& ctx, const SampleOutputs& o, double* d) {
  const StrapdownState& sd = ctx.s.core.strapdown;
  // Positions in this array are fixed by index, 31 values in all. derivePreparedAngles fills the
  // two places skipped here.
  d[1] = o.minusAzimuthOffset;
  d[3] = o.headingInFrame;
  vorna_copy4(o.frameToGeographicQuat, d + 4);
  vorna_copy4(o.geographicAttitudeQuat, d + 8);
  vorna_copy3(ctx.frameRate, d + 12);
  vorna_copy3(o.earthRelativeFrameRate, d + 15);
  std::copy_n(sd.curvature, 9, d + 18);
  d[27] = ctx.s.configuration.geoidHeight;
  vorna_copy3(sd.gravity, d + 28);
}

// The inputs of the outputs derived on demand, as the sample leaves them.
void keepDeferredInputs(const SampleContext& ctx, const CorrectedNavigationState& cn,
                        DeferredOutputInputs& in) {
  const GuardedSolution& g = cn.guarded.solution;
  const StrapdownState& sd = ctx.s.core.strapdown;
  // Values are copied, not referenced, because the strapdown state and the solution may have moved
  // on by the time a getter asks for the outputs.
  vorna_copy4(g.positionQuat, in.positionQuat);
  vorna_copy4(g.attitudeQuat, in.attitudeQuat);
  vorna_copy3(g.velocity, in.velocity);
  vorna_copy4(ctx.advancedPosition, in.advancedPositionQuat);
  vorna_copy4(ctx.advancedAttitude, in.advancedAttitudeQuat);
  vorna_copy3(sd.velocity, in.strapdownVelocity);
  in.strapdownAltitude = sd.altitude;
  const CorrectedSolution& c = cn.corrected;
  const std::int32_t slot = ctx.s.core.kalman.calibratedSensorSlot;
  // The stored index counts from 1, so an index of 0 becomes −1 and marks the sensor as not valid.
  // The speed fields below are filled under that flag alone, so readers must test it first.
  const int speedIndex = ctx.s.sensorSlots.slots[slot == 29 ? 29 : 14].index - 1;
  in.speedSensorValid = speedIndex >= 0 && speedIndex < kSpeedSensorCount ? 1 : 0;
  if (in.speedSensorValid != 0) {
    vorna_copy4(c.speedMisalignment[speedIndex], in.speedMisalignment);
    in.speedScaleFactor = c.speedScaleFactor[speedIndex];
  }
  vorna_copy4(c.odometerMisalignment, in.odometerMisalignment);
  in.odometerScaleFactor = c.odometerScaleFactor;
}

// Latitude and pitch, and their places in the prepared user data.
void derivePreparedAngles(const DeferredOutputInputs& in, SampleOutputs& o) {
  o.latitude = latitudeOf(in.positionQuat);
  o.pitch = vorna_attitudePitch(in.attitudeQuat);
  o.preparedUserData[0] = o.latitude;
  o.preparedUserData[2] = o.pitch;
}

// The other outputs derived on demand; the latitude must be there.
void deriveRemainingOutputs(const DeferredOutputInputs& in, SampleOutputs& o) {
  // The local latitude, heading and pitch are discarded; those outputs are set by
  // derivePreparedAngles and deriveNavigation.
  double latitude, headingInFrame, pitch;
  latitudeLongitude(in.positionQuat, &latitude, &o.longitude);
  vorna_attitudeAngles(in.attitudeQuat, &headingInFrame, &o.roll, &pitch);
  // Longitude must be set before the polar coordinates, which read it together with the latitude.
  deriveInertial(in, o, o.inertial);
  derivePolarAndTransverse(in, o);
  deriveCalibrationAngles(in, o);
}

}  // namespace

// Derives latitude and pitch on the first read after a published sample and returns the stored
// array on later reads. The reference is const, yet the call updates the outputs and the pending
// flag.
const double* vorna_publishedPreparedUserData(const CorrectedNavigationState& cn) {
  if (cn.preparedPending != 0) {
    derivePreparedAngles(cn.deferredInputs, cn.outputs);
    cn.preparedPending = 0;
  }
  return cn.outputs.preparedUserData;
}

const SampleOutputs& vorna_publishedOutputs(const CorrectedNavigationState& cn) {
  // The latitude has to be in place first, since the polar coordinates in the remaining outputs
  // are computed from it.
  vorna_publishedPreparedUserData(cn);
  if (cn.remainderPending != 0) {
    deriveRemainingOutputs(cn.deferredInputs, cn.outputs);
    cn.remainderPending = 0;
  }
  return cn.outputs;
}

// Applies the rotation and displacement accumulated since the stored quaternions were last
// updated, writing to separate outputs and leaving the strapdown state unchanged. Both the step
// and vorna_fullyCorrectedNavigationState start from this result.
void vorna_advanceStrapdownQuaternions(const StrapdownState& sd, double* attitudeQuat, double* positionQuat) {
  // The accumulated rotation is stored without the identity, so 1 is added to its scalar part. It
  // is conjugated and multiplied on the right because the attitude quaternion maps from the
  // rotating frame into the body.
  const double pending[4] = {1.0 + sd.frameRotation[0], sd.frameRotation[1], sd.frameRotation[2],
                             sd.frameRotation[3]};
  double conj[4];
  vorna_quatConjugate(pending, conj);
  vorna_quatMultiply(sd.attitudeQuat, conj, attitudeQuat);
  double rho[3];
  // Curvature turns metres into angles: at about 1/6.4e6 per metre, a displacement of 64 m is a
  // turn of 1e-5 rad.
  vorna_matVec3(sd.curvature, sd.displacement, rho);
  double increment[4];
  vorna_smallRotationIncrement(rho, 1.0, increment);
  increment[0] += 1.0;
  vorna_quatMultiply(sd.positionQuat, increment, positionQuat);
}

// Runs the corrected navigation for one sample. It must be called once per sample with the
// increments of that sample, since the fade counts, differences and integrals all advance by one
// period.
void vorna_correctedNavigationStep(VornaState& s, const PreparedIncrements& increments, bool kalmanCycleDue,
                                   const double* frameRate) {
  CorrectedNavigationState& cn = s.core.correctedNavigation;
  CorrectedNavigationMemory& m = cn.memory;
  const StrapdownState& sd = s.core.strapdown;
  KalmanState& kalman = s.core.kalman;

  // 1. The stored quaternions brought to the sample.
  double* advancedAttitude = cn.advancedAttitudeQuat;
  double* advancedPosition = cn.advancedPositionQuat;
  vorna_advanceStrapdownQuaternions(sd, advancedAttitude, advancedPosition);

  // 2-3. Fade-in and application of the corrections.
  double x[kMaxStateCount];
  // The fade reads newCorrection, so it has to run before the flag is cleared in part 5.
  fadeCorrections(kalman, m.fade, s.configuration.smoothingFactor, x, cn.fadeResidual);
  vorna_applyKalmanCorrections(advancedAttitude, x, sd.velocity, advancedPosition, sd.altitude,
                               correctionInputsOf(s), cn.beacons, cn.corrected);

  // 4. The guard on a copy of the core quantities.
  copyGuardedSet(cn.corrected, increments.angle, cn.guarded.solution);
  vorna_navigationValidityGuard(s.core.navigationUpdate.vehicleLimits, cn.corrected, cn.beacons,
                                increments.velocity, m.lastValid, cn.guarded, cn.flags);

  // 5. Values for the Kalman cycle and the altitude/depth step.
  const double rate = s.configuration.imuRate;
  subtract3(increments.angle, m.previousAngleIncrement, rate, cn.angleIncrementChange);
  vorna_copy3(increments.angle, cn.angleIncrement);
  vorna_copy3(increments.angle, m.previousAngleIncrement);
  // The new correction has been consumed. If the flag stayed set, the next sample would shift the
  // increments again and restart the count, and the fade would never finish.
  kalman.newCorrection = 0;
  cn.guardedVerticalVelocity = cn.guarded.solution.velocity[2];

  // 6. Outputs of the sample; the memories move on whatever the guard decided. The outputs that no
  // memory needs are derived when first read, except on a Kalman cycle, whose snapshot takes them.
  // The guard has decided whether the outputs are published (step 7): when they are, they are derived
  // in place rather than copied there, since no derivation reads the published ones.
  const bool publish = cn.flags.fallbackApplied == 0;
  const SampleContext ctx{s, increments, frameRate, advancedAttitude, advancedPosition, rate, 1.0 / rate};
  SampleOutputs unpublished;
  SampleOutputs& o = publish ? cn.outputs : unpublished;
  // Clears leftovers, such as a calibration record that this sample does not fill. Deferred
  // outputs of the previous sample that nobody read are dropped here without being derived.
  o = SampleOutputs{};
  const GuardedSolution& g = cn.guarded.solution;
  DeferredOutputInputs deferred;
  // Taken before the derivations, because deriveEstimates reads the calibration inputs from it.
  keepDeferredInputs(ctx, cn, deferred);
  // The order matters: this call provides the geographic quaternions, deriveStateVector the body
  // rate, and deriveRates the frame rate that the prepared user data copies.
  deriveNavigation(cn.guarded, o);
  deriveStateVector(ctx, cn.guarded, cn.fadeResidual, o);
  deriveRates(ctx, g, m, o);
  deriveAccelerations(ctx, g, m, o);
  deriveCustom(ctx, g, cn, m, o);
  deriveEstimates(ctx, cn.guarded, deferred, cn, o);
  derivePreparedUserData(ctx, o, o.preparedUserData);
  // Both calls write to o even when it is not published, because the snapshot below needs roll,
  // pitch, latitude and longitude.
  if (kalmanCycleDue) {
    derivePreparedAngles(deferred, o);
    deriveRemainingOutputs(deferred, o);
  }

  // 7. Publication gate: after a fallback the getters keep the previous sample's values.
  if (publish) {
    // Inputs and pending flags change together. After a fallback neither is touched, so a late
    // read still completes the last published sample from its own inputs.
    cn.deferredInputs = deferred;
    cn.preparedPending = cn.remainderPending = kalmanCycleDue ? 0 : 1;
  }

  // 9. Snapshot for the Kalman cycle.
  if (kalmanCycleDue) {
    KalmanSampleSnapshot& k = m.kalmanSnapshot;
    // The snapshot is taken after a fallback too, with the flag alongside so that the cycle can
    // tell.
    k.kalmanFallback = cn.flags.fallbackApplied;
    vorna_copy4(o.frameToGeographicQuat, k.frameToGeographicQuat);
    k.minusAzimuthOffset = o.minusAzimuthOffset;
    k.heading = o.heading;
    k.roll = o.roll;
    k.pitch = o.pitch;
    k.latitude = o.latitude;
    k.longitude = o.longitude;
    k.minusAzimuthOffsetCopy = o.minusAzimuthOffset;
    vorna_copy3(o.geographicVelocity, k.geographicVelocity);
    k.transverseHeading = o.transverseHeading;
  }
}

// Writes the 15-element navigation state with the whole cumulative correction instead of the faded
// one. Call it after the step of the same sample, while the strapdown state still belongs to it.
void vorna_fullyCorrectedNavigationState(const VornaState& s, double* state) {
  const CorrectedNavigationState& cn = s.core.correctedNavigation;
  const GuardFlags& f = cn.flags;
  // The published state serves as the base: the body rate at 12 to 14 stays from here, and the
  // early return leaves all 15 values as published.
  std::copy_n(cn.outputs.navigationState, 15, state);
  // A guarded or relative-pointing solution is published as it is.
  if (s.core.kalman.relativePointingActive != 0 || f.fallbackApplied != 0 || f.nonFiniteValue != 0 ||
      f.altitudeSaturated != 0 || f.velocitySaturated != 0 || f.angularIncrementSaturated != 0 ||
      f.velocityIncrementSaturated != 0) {
    return;
  }
  const StrapdownState& sd = s.core.strapdown;
  double attitude[4], position[4];
  vorna_advanceStrapdownQuaternions(sd, attitude, position);
  // Only the navigation part of the correction is published here (read every backward sample).
  vorna_applyNavigationCorrections(attitude, s.core.kalman.cumulativeCorrection, sd.velocity, position,
                                   sd.altitude, s.core.kalman.errorModel, state + 8, state, state[4],
                                   state + 5);
}
