// The alignment states, the levelling, the restore-attitude check, the first position fix with its
// frame restart, the reset decision and the reset, and the propagation of the correction vector.
//
// The reset folds the estimate into the strapdown solution at the end of the Kalman cycle that the reset
// decision closes: the IMU step marks it pending on the closing sample and VORNA_KalmanProcess carries it
// out on the cycle's posterior, so that the strapdown solution, the stored sigma points and the
// correction move together and the corrected outputs do not jump.
#include "vorna/core/imu_step_stages.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "vorna/attitude.h"
#include "vorna/core/error_state_conversions.h"
#include "vorna/core/navigation_history.h"
#include "vorna/core/navigation_update.h"
#include "vorna/core/state_packing.h"
#include "vorna/core/vector3.h"
#include "vorna/geodesy.h"
#include "vorna/vorna_state.h"

namespace {

using vorna_constants::kRadToDeg;
using vorna_earth::kEarthRate;
using vorna_earth::kEquatorialGravity;
using vorna_earth::kSemiMajorAxis;
constexpr double kStage2HeadingVariance = 0.007615435494667714;   // (5 deg)²
constexpr double kStage3HeadingVariance = 0.0012184696791468343;  // (2 deg)²
constexpr double kResetAngleLimit = kRadToDeg * 1.0471870792210858;
constexpr double kResetSpeedLimit = 10.0;  // m/s
// m: the error state is propagated and applied to first order, so its position error is folded into the
// solution before its products with an attitude error of a degree or two pass a centimetre or two.
constexpr double kResetPositionLimit = 1.0;
constexpr int kIgpsSlot = 9;
// Tolerances of the restore-attitude check: roll and pitch, and the two heading terms (rad).
constexpr double kRestoreLevelTolerance = 0.08726646259971647;
constexpr double kRestoreHeadingTolerance[2] = {0.0, 1.0471975511965976};

void multiplyConjugate(const double* q, const double* d, double* out) {
  double conj[4];
  vorna_quatConjugate(d, conj);
  vorna_quatMultiply(q, conj, out);
}

void foldInto(double* q, const double* d) {
  double out[4];
  multiplyConjugate(q, d, out);
  vorna_copy4(out, q);
}

// Angles of a quaternion for the restore-attitude check: roll, pitch and heading in the frame.
void restoreAngles(const double* q, double* roll, double* pitch, double* heading) {
  double r[9];
  vorna_quatToDcm(q, r);  // column by column: r[i + 3j] is row i, column j
  *roll = std::atan2(r[1 + 3 * 2], r[2 + 3 * 2]);
  *pitch = std::atan2(-r[0 + 3 * 2], std::sqrt(r[0 + 3 * 1] * r[0 + 3 * 1] + r[0] * r[0]));
  *heading = std::atan2(-r[0 + 3 * 1], r[0]);
}

double azimuthOfPosition(const double* p) {
  double r[9];
  vorna_quatToDcm(p, r);
  return std::atan2(r[1 + 3 * 1], r[1]);
}

// Recomputes the earth model of the strapdown solution for its position and altitude.
void renewEarthModel(StrapdownState& sd) {
  vorna_normalGravityAndCurvature(sd.positionQuat, sd.altitude, sd.gravity, sd.earthRate, sd.curvature);
  vorna_copy3(sd.gravity, sd.previousGravity);
  vorna_copy3(sd.earthRate, sd.previousEarthRate);
  std::copy_n(sd.curvature, 9, sd.previousCurvature);
}

}  // namespace

void vorna_storeInitialAttitudeAngles(VornaState& s) {
  AlignmentStageState& a = s.core.imuStep.alignment;
  double heading = 0.0;
  restoreAngles(s.core.strapdown.attitudeQuat, &a.initialRoll, &a.initialPitch, &heading);
  a.initialHeading = heading + azimuthOfPosition(s.core.strapdown.positionQuat);
}

void vorna_alignmentStateStep(VornaState& s, bool kalmanCycleDue) {
  ConfigurationState& c = s.configuration;
  ImuStepState& st = s.core.imuStep;
  AlignmentStageState& a = st.alignment;
  if (a.statusInitialised == 0) {
    a.statusInitialised = 1;
    a.stage2Reached = a.stage3Reached = c.alignmentState == 4 ? 1 : 0;
  }
  // Restore-attitude window and check.
  const double t = st.imuSampleCount * c.imuPeriod;
  if (c.restoreAttitude == 1) a.restoreWindowActive = t <= 30.0 ? 1 : 0;
  if (!kalmanCycleDue) {
    if (c.alignmentState == 0 && a.levellingDone != 0) c.alignmentState = 1;
    return;
  }
  a.phaseTransition = 0;
  a.stateChanged = 0;
  a.phaseChangedWithoutAiding = 0;
  std::fill_n(a.aidingEnables, 10, 0);
  // The reference selection of the gyro-stabilised mount asks for the speed or position enables.
  const GyrocompassReferenceState& g = st.gyrocompass;
  if (g.speedDecorrelationFlag != 0) a.aidingEnables[4] = a.aidingEnables[5] = a.aidingEnables[6] = 1;
  if (g.positionDecorrelationFlag != 0) a.aidingEnables[0] = a.aidingEnables[1] = 1;
  const std::int32_t form = s.core.kalman.hypothesisForm;
  a.likelihoodMode = t <= st.alignmentTime ? 0 : (form == 1 ? 2 : 1);
  const double variance = s.core.kalman.headingVariance;
  const bool aiding = s.core.kalmanCycle.aidingPresent != 0;
  switch (c.alignmentState) {
    case 1:
      // VORNA_Initialize has always run here, so the position switches P0, P1 stay clear.
      a.aidingEnables[3] = 1;
      a.aidingEnables[6] = 1;
      if (form == 0 && variance < kStage2HeadingVariance) {
        a.stage2Reached = 1;
        c.alignmentState = 2;
        a.stateChanged = 1;
        a.phaseChangedWithoutAiding = aiding ? 0 : 1;
      }
      break;
    case 2:
      if (form == 0 && variance < kStage3HeadingVariance) {
        a.phaseTransition = 2;
        a.stage3Reached = 1;
        c.alignmentState = 3;
        a.stateChanged = 1;
        a.phaseChangedWithoutAiding = aiding ? 0 : 1;
      }
      break;
    case 3:
      if (variance < s.libraryConstants.headingVarianceThreshold) c.alignmentState = 4;
      break;
    default: break;
  }
  // The ZUPT state code is 0 unless the gyro-stabilised-mount reference sets another.
  a.aidingEnables[3] = 1;
  a.aidingEnables[6] = 1;
}

bool vorna_resetDecision(VornaState& s, bool kalmanCycleDue) {
  ImuStepState& st = s.core.imuStep;
  AlignmentStageState& a = st.alignment;
  if (!kalmanCycleDue) return a.resetDecision != 0;
  const double* m = s.core.kalman.sigmaPoints.column(0);
  // The cause is kept beside the decision: the first limit crossed, in the order they are tested.
  std::uint8_t cause = a.stateChanged != 0 ? kResetCauseAlignmentPhase : 0;
  if (s.core.kalman.hypothesisForm == 0 && cause == 0) {
    if (std::fabs(m[2]) > kResetAngleLimit) {
      cause = kResetCauseHeading;
    } else if (std::sqrt(m[7] * m[7] + m[8] * m[8] + m[9] * m[9]) > kResetAngleLimit) {
      cause = kResetCauseAttitude;
    } else if (std::fabs(m[4]) > kResetSpeedLimit || std::fabs(m[5]) > kResetSpeedLimit) {
      cause = kResetCauseSpeed;
    } else if (std::fabs(m[0]) > kResetPositionLimit || std::fabs(m[1]) > kResetPositionLimit) {
      cause = kResetCausePosition;
    }
  }
  const bool reset = cause != 0;
  a.resetDecision = reset ? 1 : 0;
  a.resetCause = cause;
  return reset;
}

void vorna_firstFixCapture(VornaState& s) {
  ImuStepState& st = s.core.imuStep;
  AlignmentStageState& a = st.alignment;
  if (a.firstFixProcessed != 0) return;
  if (a.firstFixAccepted != 0) return;  // the restart of this sample takes it
  for (int slot = 1; slot < kSensorSlotCount; ++slot) {
    const SensorSlot& e = s.sensorSlots.slots[slot];
    if (e.kind != 1 || e.index < 1 || e.index > kPositionSensorCount || slot == kIgpsSlot) continue;
    if (s.sensorActive.flags[slot] == 0 || s.sensorConfiguration.positionMode[e.index - 1] == 2) continue;
    a.fixLatitude = s.sensorInputs.position[e.index - 1].latitude;
    a.fixLongitude = s.sensorInputs.position[e.index - 1].longitude;
    a.fixCaptured = 1;
    break;
  }
  // VORNA_Initialize has always run, so a captured fix is accepted at the end of its Kalman cycle.
  if (st.kalmanCycleDue != 0 && a.fixCaptured != 0) a.firstFixAccepted = 2;
}

void vorna_navigationFrameRestart(VornaState& s) {
  ImuStepState& st = s.core.imuStep;
  AlignmentStageState& a = st.alignment;
  if (a.firstFixProcessed != 0) return;
  // Until the fix is processed, no position but the internal receiver's reaches the filter.
  SensorActiveFlags withheld = s.sensorActive;
  for (int slot = 1; slot < kSensorSlotCount; ++slot) {
    if (s.sensorSlots.slots[slot].kind == 1 && slot != kIgpsSlot) withheld.flags[slot] = 0;
  }
  // A fix accepted on a Kalman sample is marked 2 and taken on the next sample.
  if (a.firstFixAccepted == 2) {
    a.firstFixAccepted = 1;
    s.sensorActive = withheld;
    return;
  }
  if (a.firstFixAccepted == 1) {
    a.firstFixProcessed = 1;
    a.firstFixAccepted = 0;
    StrapdownState& sd = s.core.strapdown;
    const double* f = s.core.kalman.cumulativeCorrection;
    double qe[4];
    if (s.core.kalman.errorModel == 1) {
      vorna_errorVectorToQuat(f[0] / kSemiMajorAxis, f[1] / kSemiMajorAxis, f[2] / kRadToDeg, qe);
    } else {
      const double rho[3] = {f[0] / kSemiMajorAxis, f[1] / kSemiMajorAxis, f[2] / kRadToDeg};
      vorna_rotationVectorToQuat(rho, qe);
    }
    double p[4];
    multiplyConjugate(sd.positionQuat, qe, p);
    const double offset =
        -std::atan2(p[0] * p[0] - p[1] * p[1] + p[2] * p[2] - p[3] * p[3], 2.0 * (p[1] * p[2] + p[0] * p[3]));
    const double phi = a.fixLatitude, lambda = a.fixLongitude;
    const double co = std::cos(phi / 2), so = std::sin(phi / 2), cr = std::cos(lambda / 2),
                 sr = std::sin(lambda / 2);
    const double ct = std::cos(offset / 2 + 0.7853981633974483),
                 stt = std::sin(offset / 2 + 0.7853981633974483);
    const double q[4] = {ct * cr * co - stt * sr * so, stt * co * sr - ct * so * cr,
                         stt * so * cr + ct * co * sr, ct * sr * so + stt * cr * co};
    vorna_quatMultiply(q, qe, sd.positionQuat);
    vorna_copy4(sd.positionQuat, sd.previousPositionQuat);
    vorna_copy4(sd.positionQuat, st.referencePositionQuaternion);
    vorna_copy4(sd.positionQuat, st.kalmanPositionQuat);
    renewEarthModel(sd);
  }
  s.sensorActive = withheld;
}

void vorna_latchKalmanRequest(VornaState& s) {
  const ImuStepState& st = s.core.imuStep;
  const AlignmentStageState& a = st.alignment;
  KalmanCycleState& cy = s.core.kalmanCycle;
  KalmanRequest& r = cy.latchedRequest;
  r.alignmentState = s.configuration.alignmentState;
  r.phaseTransition = a.phaseTransition;
  r.likelihoodMode = a.likelihoodMode;
  r.hypothesisForm = s.core.kalman.hypothesisForm;
  r.phaseChanged = st.resetRequested;
  r.phaseChangedWithoutAiding = a.phaseChangedWithoutAiding;
  r.stage2Reached = a.stage2Reached;
  r.stage3Reached = a.stage3Reached;
  std::memcpy(r.aidingEnables, a.aidingEnables, sizeof(r.aidingEnables));
  r.kalmanFallback = s.core.correctedNavigation.flags.fallbackApplied;
  cy.requestLatched = 1;
}

void vorna_propagateCorrections(VornaState& s) {
  KalmanState& k = s.core.kalman;
  const StrapdownState& sd = s.core.strapdown;
  const double step = s.configuration.timeDirection;
  double* x = k.cumulativeCorrection;
  PhysicalCorrections c{};
  vorna_stateVectorToCorrections(x, k.layout.stateGroupEstimated, k.errorModel, c);
  // Velocity error: the attitude error turns the specific force of the sample; gravity follows the
  // altitude error.
  double r[9], turned[3];
  vorna_quatToDcm(c.attitudeError, r);
  vorna_matVec3(r, sd.specificForceIncrement, turned);
  double dv[3];
  for (int i = 0; i < 3; ++i) dv[i] = c.velocityError[i] - (turned[i] - sd.specificForceIncrement[i]);
  const double gradient = sd.altitude - c.altitudeError <= 0.0 ? -kEquatorialGravity / kSemiMajorAxis
                                                               : 2.0 * kEquatorialGravity / kSemiMajorAxis;
  dv[2] += step * gradient * c.altitudeError;
  // Altitude and position errors: the displacement the velocity error makes over the sample, turned into
  // a position increment by the curvature of the strapdown step.
  double displacement[3], rotation[3], increment[4];
  for (int i = 0; i < 3; ++i) displacement[i] = 0.5 * step * (c.velocityError[i] + dv[i]);
  c.altitudeError += displacement[2];
  displacement[2] = 0.0;
  vorna_matVec3(sd.curvature, displacement, rotation);
  vorna_smallRotationIncrement(rotation, 1.0, increment);
  increment[0] += 1.0;
  double e[4];
  vorna_quatMultiply(c.positionError, increment, e);
  vorna_copy4(e, c.positionError);
  vorna_copy3(dv, c.velocityError);
  vorna_correctionsToStateVector(c, k.layout.stateGroupEstimated, k.errorModel, x);
}

void vorna_curvatureTerms(VornaState&) {}

void vorna_resetNavigation(VornaState& s) { s.core.imuStep.alignment.resetPending = 1; }

void vorna_foldEstimate(VornaState& s) {
  ImuStepState& st = s.core.imuStep;
  KalmanState& k = s.core.kalman;
  StrapdownState& sd = s.core.strapdown;
  const std::uint8_t* groups = k.layout.stateGroupEstimated;
  const int n = k.layout.stateCount;
  double estimate[kMaxStateCount] = {};
  std::copy_n(k.sigmaPoints.column(0), n, estimate);
  PhysicalCorrections e{};
  vorna_stateVectorToCorrections(estimate, groups, k.errorModel, e);

  // The strapdown solution and the Kalman-input copies of the cycle's instant.
  sd.altitude -= e.altitudeError;
  const double headingBefore = vorna_attitudeHeading(sd.attitudeQuat);
  foldInto(sd.attitudeQuat, e.attitudeError);
  k.foldedHeadingCorrection +=
      std::remainder(vorna_attitudeHeading(sd.attitudeQuat) - headingBefore, vorna_constants::kTwoPi);
  foldInto(sd.positionQuat, e.positionError);
  foldInto(sd.previousPositionQuat, e.positionError);
  for (int i = 0; i < 3; ++i) {
    sd.velocity[i] -= e.velocityError[i];
    sd.previousVelocity[i] -= e.velocityError[i];
  }
  renewEarthModel(sd);
  foldInto(st.kalmanAttitudeQuat, e.attitudeError);
  foldInto(st.kalmanPositionQuat, e.positionError);
  st.kalmanAltitude -= e.altitudeError;
  // The histories, which the reset keeps, move with the solution that wrote them (the rates with the
  // gyro biases that corrected them).
  NavigationHistoryState& h = s.core.histories;
  for (int i = vorna_historyValueCount(h, attitudeSignal) - 1; i >= 0; --i)
    foldInto(vorna_historyValue(h, attitudeSignal, i), e.attitudeError);
  for (int i = vorna_historyValueCount(h, positionSignal) - 1; i >= 0; --i)
    foldInto(vorna_historyValue(h, positionSignal, i), e.positionError);
  for (int i = vorna_historyValueCount(h, velocitySignal) - 1; i >= 0; --i) {
    double* v = vorna_historyValue(h, velocitySignal, i);
    for (int j = 0; j < 3; ++j) v[j] -= e.velocityError[j];
  }
  for (int i = vorna_historyValueCount(h, altitudeSignal) - 1; i >= 0; --i)
    vorna_historyValue(h, altitudeSignal, i)[0] -= e.altitudeError;
  for (int i = vorna_historyValueCount(h, angularRateSignal) - 1; i >= 0; --i) {
    double* w = vorna_historyValue(h, angularRateSignal, i);
    for (int j = 0; j < 3; ++j) w[j] += e.gyroBias[j];
  }
  for (int i = 0; i < 3; ++i) {
    st.configuredGyroBias[i] -= e.gyroBias[i];
    st.configuredAccelerometerBias[i] -= e.accelerometerBias[i];
  }

  // Every sigma point now measures its error from the folded solution; scale factors and the other
  // groups stay as they were.
  const int columns = k.layout.sigmaPointCount;
  for (int j = 0; j < columns && j < kMaxSigmaPointCount; ++j) {
    double* x = k.sigmaPoints.column(j);
    PhysicalCorrections c{};
    vorna_stateVectorToCorrections(x, groups, k.errorModel, c);
    double q[4];
    multiplyConjugate(c.positionError, e.positionError, q);
    vorna_copy4(q, c.positionError);
    multiplyConjugate(c.attitudeError, e.attitudeError, q);
    vorna_copy4(q, c.attitudeError);
    c.altitudeError -= e.altitudeError;
    for (int i = 0; i < 3; ++i) {
      c.velocityError[i] -= e.velocityError[i];
      c.gyroBias[i] -= e.gyroBias[i];
      c.accelerometerBias[i] -= e.accelerometerBias[i];
    }
    vorna_correctionsToStateVector(c, groups, k.errorModel, x);
  }
  std::fill_n(k.cumulativeCorrection, kMaxStateCount, 0.0);
  std::copy_n(k.sigmaPoints.column(0), n, k.cumulativeCorrection);
  if (st.alignment.resetCount < 0xFFFFFFFFU) ++st.alignment.resetCount;
}

void vorna_levellingStep(VornaState& s, bool kalmanCycleDue) {
  ImuStepState& st = s.core.imuStep;
  AlignmentStageState& a = st.alignment;
  StrapdownState& sd = s.core.strapdown;
  if (a.levellingInitialised == 0) {
    a.levellingInitialised = 1;
    vorna_zero3(a.specificForceSum);
  }
  for (int i = 0; i < 3; ++i) a.specificForceSum[i] += st.increments.correctedVelocity[i];
  a.levellingDone = 0;
  const double identity[4] = {1.0, 0.0, 0.0, 0.0};
  vorna_copy4(identity, sd.attitudeQuat);
  vorna_copy4(identity, st.referenceAttitudeQuaternion);
  if (!kalmanCycleDue) return;
  const double norm = vorna_norm3(a.specificForceSum);
  const double u[3] = {a.specificForceSum[0] / norm, a.specificForceSum[1] / norm,
                       a.specificForceSum[2] / norm};
  vorna_levellingQuaternion(u, sd.attitudeQuat);
  a.levellingDone = 1;
  s.core.kalman.navigationStartHeading =
      vorna_attitudeHeading(sd.attitudeQuat) - s.initParameters.wanderAngle;
  vorna_copy4(sd.attitudeQuat, st.referenceAttitudeQuaternion);
  vorna_copy4(sd.attitudeQuat, st.kalmanAttitudeQuat);
}

void vorna_levellingQuaternion(const double* u, double* q) {
  double c1[3];
  if (u[0] < 0.85) {
    const double m = std::sqrt(u[1] * u[1] + u[2] * u[2]);
    c1[0] = 0.0;
    c1[1] = u[2] / m;
    c1[2] = -u[1] / m;
  } else {
    const double m = std::sqrt(u[0] * u[0] + u[1] * u[1]);
    c1[0] = u[1] / m;
    c1[1] = -u[0] / m;
    c1[2] = 0.0;
  }
  double c0[3];
  vorna_cross3(c1, u, c0);
  // C(i, j), row i and column j: the columns are c0, c1, u.
  const double* col[3] = {c0, c1, u};
  auto C = [&](int i, int j) { return col[j][i]; };
  const double tr = C(0, 0) + C(1, 1) + C(2, 2);
  const double p[4] = {1.0 + tr, 1.0 + 2.0 * C(0, 0) - tr, 1.0 + 2.0 * C(1, 1) - tr,
                       1.0 + 2.0 * C(2, 2) - tr};
  q[0] = q[1] = q[2] = q[3] = 0.0;
  double best = std::nan("");
  for (double v : p) {
    if (!std::isnan(v) && (std::isnan(best) || v > best)) best = v;
  }
  int pivot = -1;
  for (int i = 0; i < 4 && !std::isnan(best); ++i) {
    if (p[i] == best) {
      pivot = i;
      break;
    }
  }
  switch (pivot) {
    case 0:
      q[0] = 0.5 * std::sqrt(p[0]);
      q[1] = (C(2, 1) - C(1, 2)) / (4.0 * q[0]);
      q[2] = (C(0, 2) - C(2, 0)) / (4.0 * q[0]);
      q[3] = (C(1, 0) - C(0, 1)) / (4.0 * q[0]);
      break;
    case 1:
      q[1] = 0.5 * std::sqrt(p[1]);
      q[0] = (C(2, 1) - C(1, 2)) / (4.0 * q[1]);
      q[2] = (C(1, 0) + C(0, 1)) / (4.0 * q[1]);
      q[3] = (C(2, 0) + C(0, 2)) / (4.0 * q[1]);
      break;
    case 2:
      q[2] = 0.5 * std::sqrt(p[2]);
      q[0] = (C(0, 2) - C(2, 0)) / (4.0 * q[2]);
      q[1] = (C(1, 0) + C(0, 1)) / (4.0 * q[2]);
      q[3] = (C(2, 1) + C(1, 2)) / (4.0 * q[2]);
      break;
    case 3:
      q[3] = 0.5 * std::sqrt(p[3]);
      q[0] = (C(1, 0) - C(0, 1)) / (4.0 * q[3]);
      q[1] = (C(2, 0) + C(0, 2)) / (4.0 * q[3]);
      q[2] = (C(2, 1) + C(1, 2)) / (4.0 * q[3]);
      break;
    default: break;
  }
}

void vorna_quatToEulerAngles(const double* q, double* a1, double* a2, double* a3) {
  const double e = q[3] * q[0] + q[2] * q[1];
  const double f = q[2] * q[2] + q[0] * q[0] - q[1] * q[1] - q[3] * q[3];
  *a1 = vorna_atan2Safe(2.0 * (q[3] * q[2] - q[1] * q[0]), std::sqrt(4.0 * e * e + f * f));
  *a2 = vorna_atan2Safe(2.0 * (q[2] * q[0] + q[3] * q[1]),
                        q[0] * q[0] - q[1] * q[1] - q[2] * q[2] + q[3] * q[3]);
  *a3 = -vorna_atan2Safe(f, 2.0 * (q[3] * q[0] + q[2] * q[1]));
}

void vorna_restoreAttitudeCheck(VornaState& s) {
  ImuStepState& st = s.core.imuStep;
  AlignmentStageState& a = st.alignment;
  const ConfigurationState& c = s.configuration;
  if (c.restoreAttitude != 1) return;
  if (st.imuSampleCount * c.imuPeriod != 30.0) return;
  const CorrectedSolution& corrected = s.core.correctedNavigation.corrected;
  double roll, pitch, heading;
  restoreAngles(corrected.attitudeQuat, &roll, &pitch, &heading);
  heading += azimuthOfPosition(corrected.positionQuat);
  const double tolerance = kRestoreLevelTolerance;
  const double h1 = kRestoreHeadingTolerance[0];
  const double h2 = kRestoreHeadingTolerance[1];
  // Headings either side of north are close: the difference is taken on the circle.
  const double headingDifference = std::remainder(heading - a.initialHeading, vorna_constants::kTwoPi);
  a.restoreAttitudeFailed = std::fabs(roll - a.initialRoll) <= tolerance &&
                                    std::fabs(pitch - a.initialPitch) <= tolerance &&
                                    std::fabs(headingDifference) <= std::sqrt(h1 * h1 + h2 * h2)
                                ? 0
                                : 1;
}
