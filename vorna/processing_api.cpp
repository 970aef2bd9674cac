// VORNA_KalmanProcess and the getters of the filter's state and outputs.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "vorna/attitude.h"
#include "vorna/core/corrected_navigation.h"
#include "vorna/core/imu_step_stages.h"
#include "vorna/core/kalman_cycle.h"
#include "vorna/geodesy.h"
#include "vorna/gravity_grid.h"
#include "vorna/sensor_codes.h"
#include "vorna/user_outputs.h"
#include "vorna/vorna.h"
#include "vorna/vorna_state.h"

static_assert(kResetCauseAlignmentPhase == VORNA_RESET_ALIGNMENT_PHASE &&
                  kResetCauseHeading == VORNA_RESET_HEADING && kResetCauseAttitude == VORNA_RESET_ATTITUDE &&
                  kResetCauseSpeed == VORNA_RESET_SPEED && kResetCausePosition == VORNA_RESET_POSITION,
              "the reset causes of the interface are the core's");

namespace {

constexpr double kGyroBiasUnit = 20626480.624709636;  // 0.01 deg/h per rad/s
constexpr double kScaleFactorUnit = 1000000.0;        // ppm
constexpr double kAccelerometerBiasUnit = 100000.0;   // 1e-5 m/s² per m/s²

const SampleOutputs& sampleOutputs() {
  return vorna_publishedOutputs(vorna_state().core.correctedNavigation);
}
// The outputs that every published sample holds from its step on (the state record and the estimates),
// for the getters that a caller reads at every step.
const SampleOutputs& stepOutputs() { return vorna_state().core.correctedNavigation.outputs; }
const KalmanOutputs& kalmanOutputs() { return vorna_state().core.kalmanCycle.outputs; }

void estimatesAndSd(const double* estimates, const double* sd, double scale, double* out) {
  for (int i = 0; i < 3; ++i) {
    out[i] = estimates[i];
    out[3 + i] = sd[i] * scale;
  }
}

// Heading and pitch misalignment (rad), scale factor, and their standard deviations. The heading
// misalignment is estimated only by the fine calibration (mode 3): otherwise its deviation is π.
// The deviations of a scale factor s are those of its relative error: s - (s + 1) e is the corrected
// one, e the Kalman state or the displacement ratio's error, so the deviation of s itself is |1 + s|
// times theirs (an odometer counting pulses has 1 + s of a hundredth of a metre).
double scaleFactorSdOf(double scaleFactor, double relativeSd) {
  return std::fabs(1.0 + scaleFactor) * relativeSd;
}

void calibrationNavData(const SensorCalibrationRecord& r, const double* misalignmentSd, double scaleFactorSd,
                        double* out) {
  constexpr int kFineCalibration = 3;
  out[0] = r.headingMisalignment;
  out[1] = r.pitchMisalignment;
  out[2] = r.scaleFactor;
  out[3] = vorna_state().configuration.displacementCalibMode == kFineCalibration ? misalignmentSd[1]
                                                                                 : vorna_constants::kPi;
  out[4] = misalignmentSd[0];
  out[5] = scaleFactorSdOf(r.scaleFactor, scaleFactorSd);
}

// Without the Kalman calibration blocks the estimates are the displacement calibration's alone: their
// deviation is its relative one, for the scale factor and both angles (rad). The heading misalignment,
// which only the fine calibration's Kalman blocks refine, is otherwise the displacement calibration's
// too, known no better than the INS heading the body displacement was turned with. While the
// displacements are no longer than their own uncertainty (a relative deviation of 1 or more) there is
// no estimate: its values and deviations are NaN, not a ratio of noise with deviations of thousands of
// degrees.
void displacementEstimateSd(double* out) {
  const KalmanState& k = vorna_state().core.kalman;
  const double sd = k.displacementCalibrationSd;
  if (!(sd > 0.0)) return;
  const bool kalmanBlocks = out[5] != 0.0;
  if (!kalmanBlocks && !(sd < 1.0)) {
    for (int i = 0; i < 6; ++i) out[i] = std::numeric_limits<double>::quiet_NaN();
    return;
  }
  if (!kalmanBlocks || out[3] == vorna_constants::kPi)
    out[3] = std::sqrt(sd * sd + std::max(0.0, k.headingVariance));
  if (kalmanBlocks) return;
  out[4] = sd;
  out[5] = scaleFactorSdOf(out[2], sd);
}

const double kNoLeverArm[3] = {0.0, 0.0, 0.0};
const double kNoMisalignment[3] = {0.0, 0.0, 0.0};

// A gyro-stabilised mount reports a reference position (rad), the fix taken at a Kalman cycle, in place
// of the navigated one: the latitude and longitude deviations (out[0], out[1], m) take in how far it
// lies from the navigated position of the states.
// Whether a gyro-stabilised mount reports a reference position: its selection takes the first one at the
// first Kalman cycle; before it the navigation's own position is reported.
bool referencePositionTaken(const VornaState& s) {
  return s.configuration.platformMountFlag == 1 && s.core.imuStep.gyrocompass.firstPositionTaken != 0;
}

void coverReferencePosition(const double* raw, double referenceLatitude, double referenceLongitude,
                            double* out) {
  double latitude, longitude;
  vorna_positionLatLon(raw, &latitude, &longitude);
  const double north = (referenceLatitude - latitude) * vorna_earth::kSemiMajorAxis;
  const double east = std::remainder(referenceLongitude - longitude, vorna_constants::kTwoPi) *
                      vorna_earth::kSemiMajorAxis * std::cos(latitude);
  out[0] = std::hypot(out[0], north);
  out[1] = std::hypot(out[1], east);
}

// The published speeds of a gyro-stabilised mount less the navigated ones in out (user values of the
// state record), in either form: with the reference speed selected by the Kalman cycle (prepared data)
// or with the reference speed of the reference selection.
void referenceSpeedGap(const VornaState& s, bool fast, const double* navigated, double* gap) {
  for (int i = 0; i < 7; ++i) gap[i] = 0.0;
  if (fast) {
    const KalmanOutputs& k = s.core.kalmanCycle.outputs;
    for (int i = 0; i < 3; ++i) gap[i] = k.userReferenceVelocity[i] - navigated[4 + i];
    gap[3] = k.userReferenceSpeed - navigated[13];
    return;
  }
  const GyrocompassReferenceState& g = s.core.imuStep.gyrocompass;
  if (g.referenceSpeedOrigin != 1) return;
  gap[4] = g.referenceSpeed - navigated[10];
  gap[5] = -navigated[11];
  gap[6] = -navigated[12];
}

void rememberReferenceSpeedGap(VornaState& s, bool fast, const double* raw, const double* navigated) {
  ReferenceSpeedGap& r = s.referenceSpeedGap;
  std::memcpy(r.rawStates, raw, sizeof(r.rawStates));
  referenceSpeedGap(s, fast, navigated, r.gap);
  r.fast = fast ? 1 : 0;
  r.valid = 1;
}

// The speed deviations (out, user standard deviations) take in how far the published speeds lie from the
// navigated ones, as the last user values of the same states left them; for other states, the navigated
// speeds of the IMU point stand in.
void coverReferenceSpeed(bool fast, const double* misalignment, const double* raw, const double* prepared,
                         double* out) {
  const VornaState& s = vorna_state();
  const ReferenceSpeedGap& r = s.referenceSpeedGap;
  double gap[7];
  if (r.valid != 0 && (r.fast != 0) == fast && std::memcmp(r.rawStates, raw, sizeof(r.rawStates)) == 0) {
    std::memcpy(gap, r.gap, sizeof(gap));
  } else {
    double navigated[kUserOutputCount];
    if (fast) {
      vorna_userNavDataFast(kNoLeverArm, misalignment, raw, prepared, navigated);
    } else {
      vorna_userNavData(kNoLeverArm, misalignment, 0.0, raw, navigated);
    }
    navigated[5] = -navigated[5];
    referenceSpeedGap(s, fast, navigated, gap);
  }
  if (fast) {
    for (int i = 0; i < 3; ++i) out[3 + i] = std::hypot(out[3 + i], gap[i]);
    out[13] = std::hypot(out[13], gap[3]);
  } else {
    for (int i = 0; i < 3; ++i) out[10 + i] = std::hypot(out[10 + i], gap[4 + i]);
  }
}

}  // namespace

extern "C" {

VORNA_API VORNA_Status VORNA_KalmanProcess(void) {
  VornaState& s = vorna_state();
  s.core.kalmanCycle.inKalman = 1;
  vorna_kalmanStep(s);
  AlignmentStageState& alignment = s.core.imuStep.alignment;
  if (alignment.resetPending != 0) {
    alignment.resetPending = 0;
    vorna_foldEstimate(s);
  }
  // Without the grids the anomaly and deflections stay as VORNA_SetGravityAnormalityAndDeflection left them.
  vorna_gravityGridLookup(s, sampleOutputs().latitude, sampleOutputs().longitude);
  s.core.kalmanCycle.inKalman = 0;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetRawNavStates(double* states) {
  std::memcpy(states, stepOutputs().navigationState, sizeof(double) * 15);
  return VORNA_STATUS_OK;
}

// The merge takes each saved state with the covariance of its Kalman cycle: the state with that
// cycle's correction in full, not the published one that fades it in.
VORNA_API VORNA_Status VORNA_FwdBwdGetStates(double* states) {
  vorna_fullyCorrectedNavigationState(vorna_state(), states);
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_FwdBwdGetCovMatrix(double* covariance) {
  std::memcpy(covariance, vorna_state().core.kalman.baseCovariance, sizeof(double) * 100);
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_FwdBwdGetPriorCovMatrix(double* covariance) {
  const KalmanState& k = vorna_state().core.kalman;
  std::memcpy(covariance, k.priorCovarianceValid != 0 ? k.priorBaseCovariance : k.baseCovariance,
              sizeof(double) * 100);
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_FwdBwdMergeSsrStatus(int32_t forward, int32_t backward, int32_t* out) {
  if (forward == 2 && backward == 2) {
    *out = 4;
  } else if (forward == 2) {
    *out = 2;
  } else if (backward == 2) {
    *out = 3;
  } else {
    *out = forward != 0 || backward != 0 ? 1 : 0;
  }
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_FwdBwdMergeZuptStatus(int32_t forward, int32_t backward, int32_t* out) {
  if (forward == 1 && backward == 1) {
    *out = 3;
  } else if (forward == 1 && backward == 0) {
    *out = 1;
  } else if (forward == 0 && backward == 1) {
    *out = 2;
  } else {
    *out = 0;
  }
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetGravity(double* gravity) {
  *gravity = sampleOutputs().gravityMagnitude;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetInertialNavData(VORNA_InertialNavData* data) {
  const InertialNavigationRecord& r = sampleOutputs().inertial;
  data->latitude = r.latitude;
  data->longitude = r.longitude;
  data->altitude = r.altitude;
  data->north = r.velocity[0];
  data->east = -r.velocity[1];
  data->up = r.velocity[2];
  data->heading = r.heading;
  data->roll = r.roll;
  data->pitch = r.pitch;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetCustomOutput(VORNA_CustomOutput* out) {
  if (out == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  const SampleOutputs& o = sampleOutputs();
  const KalmanOutputs& k = kalmanOutputs();
  std::memset(out, 0, sizeof(*out));
  out->polarX = o.polarX;
  out->polarY = o.polarY;
  out->transverseLatitude = o.transverseLatitude;
  out->transverseLongitude = o.transverseLongitude;
  out->transverseAzimuthOffset = o.transverseAzimuthOffset;
  out->polarHeading = o.transverseHeading;
  out->yawRate = o.yawRate;
  out->transverseVelocity[0] = o.velocityAlongTransverseMeridian;
  out->transverseVelocity[1] = o.velocityAcrossTransverseMeridian;
  std::memcpy(out->stepRates, o.customValues, sizeof(out->stepRates));
  out->speedNorm = o.customSpeedNorm;
  out->distance[0] = o.distance[0];
  out->distance[1] = -o.distance[1];
  out->distance[2] = o.distance[2];
  std::memcpy(out->transversePositionSd, k.transversePositionSd, sizeof(out->transversePositionSd));
  std::memcpy(out->transverseVelocitySd, k.transverseVelocitySd, sizeof(out->transverseVelocitySd));
  out->polarHeadingSd = k.headingSd;
  out->distanceStarted = vorna_state().core.correctedNavigation.memory.distanceStarted;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetRawCovStates(double* covariance) {
  const KalmanOutputs& o = kalmanOutputs();
  std::memcpy(covariance, o.positionCovarianceBlock, sizeof(double) * 9);
  covariance[9] = o.altitudeVariance;
  std::memcpy(covariance + 10, o.velocityCovarianceBlock, sizeof(double) * 9);
  std::memcpy(covariance + 19, o.attitudeCovarianceBlock, sizeof(double) * 9);
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetExtendedRawCovStates(double* covariance) {
  const KalmanOutputs& o = kalmanOutputs();
  std::memcpy(covariance, o.gyroBiasCovarianceBlock, sizeof(double) * 9);
  std::memcpy(covariance + 9, o.gyroScaleFactorCovarianceBlock, sizeof(double) * 9);
  std::memcpy(covariance + 18, o.accBiasCovarianceBlock, sizeof(double) * 9);
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetPrepareUserData(double* data) {
  std::memcpy(data, vorna_publishedPreparedUserData(vorna_state().core.correctedNavigation),
              sizeof(double) * 31);
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetGyroBiasNavData(double* data) {
  estimatesAndSd(stepOutputs().totalGyroBias, kalmanOutputs().gyroBiasSd, 1.0, data);
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetGyroSfNavData(double* data) {
  estimatesAndSd(stepOutputs().gyroScaleFactor, kalmanOutputs().gyroScaleFactorSd, 1.0, data);
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetAccBiasNavData(double* data) {
  estimatesAndSd(stepOutputs().totalAccelerometerBias, kalmanOutputs().accBiasSd, 1.0, data);
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetAccSfNavData(double* data) {
  estimatesAndSd(stepOutputs().accelerometerScaleFactor, kalmanOutputs().accScaleFactorSd, 1.0, data);
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetGyroBiasKfData(double* data) {
  estimatesAndSd(sampleOutputs().gyroBiasStates, kalmanOutputs().gyroBiasSd, kGyroBiasUnit, data);
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetGyroSfKfData(double* data) {
  estimatesAndSd(sampleOutputs().gyroScaleFactorStates, kalmanOutputs().gyroScaleFactorSd, kScaleFactorUnit,
                 data);
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetAccBiasKfData(double* data) {
  estimatesAndSd(sampleOutputs().accelerometerBiasStates, kalmanOutputs().accBiasSd, kAccelerometerBiasUnit,
                 data);
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetAccSfKfData(double* data) {
  estimatesAndSd(sampleOutputs().accelerometerScaleFactorStates, kalmanOutputs().accScaleFactorSd,
                 kScaleFactorUnit, data);
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetSpdSsrCalibNavData(double* data) {
  const KalmanOutputs& k = kalmanOutputs();
  calibrationNavData(vorna_state().core.correctedNavigation.speedCalibrationNav, k.speedMisalignmentSd,
                     k.speedScaleFactorSd, data);
  displacementEstimateSd(data);
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetVarPos1DSsrCalibNavData(double* data) {
  const KalmanOutputs& k = kalmanOutputs();
  calibrationNavData(vorna_state().core.correctedNavigation.odometerCalibrationNav,
                     k.displacementMisalignmentSd, k.displacementScaleFactorSd, data);
  displacementEstimateSd(data);
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetSpdSsrCalibKfData(double* data) {
  std::memcpy(data, sampleOutputs().speedCalibrationStates, sizeof(double) * 5);
  std::memcpy(data + 5, kalmanOutputs().speedCalibrationStateSd, sizeof(double) * 5);
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetBasicKfStatesData(double* data) {
  std::memcpy(data, sampleOutputs().baseStates, sizeof(double) * 10);
  std::memcpy(data + 10, kalmanOutputs().stateSd, sizeof(double) * 10);
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetCurrentEstNavData(double* data) {
  const SampleOutputs& o = sampleOutputs();
  const KalmanOutputs& k = kalmanOutputs();
  data[0] = o.waterCurrent[0];
  data[1] = -o.waterCurrent[1];
  data[2] = k.currentSd[0];
  data[3] = k.currentSd[1];
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetCurrentEstKfData(double* data) {
  const SampleOutputs& o = sampleOutputs();
  const KalmanOutputs& k = kalmanOutputs();
  data[0] = o.currentStates[0];
  data[1] = o.currentStates[1];
  data[2] = k.currentSd[0];
  data[3] = k.currentSd[1];
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetDvlSpeedGeoFrame(const double* speed, VORNA_SensorCode code, const double* a,
                                                 const double* b, double* out) {
  const VornaState& s = vorna_state();
  const SensorSlot slot = vorna_sensorSlotOf(s, code);
  const int index = slot.index >= 1 && slot.index <= kSpeedSensorCount ? slot.index - 1 : 0;
  const double* m = s.sensorConfiguration.speedMisalignment[index];
  double aConj[4], bConj[4], t[4], u[4];
  vorna_quatConjugate(a, aConj);
  vorna_quatConjugate(b, bConj);
  vorna_quatMultiply(m, bConj, t);
  vorna_quatMultiply(t, aConj, u);
  vorna_quatRotateVectorInverse(u, speed, out);
  out[1] = -out[1];
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetConstantAlnInfo(double* remaining, int32_t* running) {
  *remaining = sampleOutputs().alignmentRemaining;
  *running = sampleOutputs().alignmentInProgress;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetVornaAlgoStatus(int32_t* first, int32_t* second) {
  const VornaState& s = vorna_state();
  const ConfigurationState& c = s.configuration;
  const ImuStepState& st = s.core.imuStep;
  std::int32_t w = 0;
  if (c.alignmentState >= 1 && c.alignmentState <= 4) w |= c.alignmentState;
  if (c.altitudeMode >= 1 && c.altitudeMode <= 4) {
    w |= c.altitudeMode << 4;
  } else if (c.altitudeMode != 0) {
    w |= 0x50;
  }
  // The validity guard's saturations of the last sample, then the reset decision of the cycle.
  const GuardFlags& guard = s.core.correctedNavigation.flags;
  if (guard.velocitySaturated != 0) w |= 0x100;
  if (guard.angularIncrementSaturated != 0) w |= 0x200 | 0x400000;
  if (guard.nonFiniteValue != 0) w |= 0x400;
  if (guard.altitudeSaturated != 0) w |= 0x100000;
  if (guard.velocityIncrementSaturated != 0) w |= 0x200000;
  if (st.resetRequested != 0) w |= 0x4000;
  if (c.emulationMode != 0) w |= 0x800;
  if (c.displacementCalibInstruction != 0) w |= c.displacementCalibInstruction == 4 ? 0x2000 : 0x1000;
  if (s.core.kalman.displacementCalibrationConverged != 0) w |= 0x8000;
  if (st.alignment.restoreWindowActive != 0) w |= 0x10000;
  if (st.alignment.restoreAttitudeFailed != 0) w |= 0x20000;
  *first = w;
  std::int32_t v = 0;
  if (c.coarseAlignment != 0) v |= 0x1;
  if (s.core.kalmanCycle.inKalman != 0) v |= 0x100;
  if (st.statistics.shockDetected != 0) v |= 0x800;
  if (s.tuning.shockDetection != 0) v |= 0x1000;
  if (s.core.kalman.hypothesesUndecided != 0) v |= 0x2000;
  *second = v;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetHeadingHypothesisOutcome(int32_t* outcome, double* startHeading,
                                                         double* headingSd) {
  if (outcome == nullptr || startHeading == nullptr || headingSd == nullptr)
    return VORNA_STATUS_BAD_PARAMETER;
  const VornaState& s = vorna_state();
  const KalmanState& k = s.core.kalman;
  if (k.hypothesisPhaseRan == 0) {
    *outcome = 0;
  } else if (k.hypothesisForm != 0) {
    *outcome = 1;
  } else {
    *outcome = k.hypothesesUndecided != 0 ? 3 : 2;
  }
  // The heading error of a strapdown solution changes little over an alignment: the correction it now
  // takes is the one its start needed. A reset folds corrections into the strapdown, the levelling sets
  // its attitude anew: both are kept.
  double raw[4], position[4], corrected[kRawNavigationStateCount];
  vorna_advanceStrapdownQuaternions(s.core.strapdown, raw, position);
  vorna_fullyCorrectedNavigationState(s, corrected);
  const double pending = std::remainder(vorna_attitudeHeading(corrected + 8) - vorna_attitudeHeading(raw),
                                        vorna_constants::kTwoPi);
  *startHeading =
      std::remainder(k.navigationStartHeading + k.foldedHeadingCorrection + pending, vorna_constants::kTwoPi);
  *headingSd = std::sqrt(std::max(k.headingVariance, 0.0));
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetVornaUserAlgoStatus(int32_t* status) {
  const VornaState& s = vorna_state();
  const ConfigurationState& c = s.configuration;
  status[0] = c.alignmentState < 4 ? 1 : 0;
  const GuardFlags& guard = s.core.correctedNavigation.flags;
  status[1] =
      guard.velocitySaturated != 0 || guard.angularIncrementSaturated != 0 || guard.nonFiniteValue != 0 ? 1
                                                                                                        : 0;
  status[2] = c.altitudeMode >= 0 && c.altitudeMode <= 4 ? c.altitudeMode : 5;
  status[3] = 0;
  status[4] = 0;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetResetCause(int32_t* cause) {
  if (cause == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  const ImuStepState& st = vorna_state().core.imuStep;
  *cause = st.resetRequested != 0 ? static_cast<int32_t>(st.alignment.resetCause) : 0;
  return VORNA_STATUS_OK;
}

VORNA_API uint8_t VORNA_GetGyrocompassAlignmentFlag(void) {
  return vorna_state().core.imuStep.gyrocompass.alignmentFlag;
}

VORNA_API int32_t VORNA_GetGyrocompassState(void) {
  const std::int32_t state = vorna_state().core.imuStep.gyrocompass.state;
  return state >= 1 && state <= 3 ? state : 0;
}

VORNA_API VORNA_Status VORNA_GetUserNavData(const double* leverArm, const double* misalignment,
                                            double geoidHeight, const double* rawNavStates, double* out) {
  double values[kUserOutputCount];
  vorna_userNavData(leverArm != nullptr ? leverArm : kNoLeverArm,
                    misalignment != nullptr ? misalignment : kNoMisalignment, geoidHeight, rawNavStates,
                    values);
  values[5] = -values[5];
  VornaState& s = vorna_state();
  if (s.configuration.platformMountFlag == 1) {
    rememberReferenceSpeedGap(s, false, rawNavStates, values);
    // The gyro-stabilised mount reports its reference position and speed where it selected them.
    const GyrocompassReferenceState& g = s.core.imuStep.gyrocompass;
    if (g.referencePositionOrigin == 1 && referencePositionTaken(s)) {
      values[0] = g.lastExternalLatReceived;
      values[1] = g.lastExternalLongReceived;
    }
    if (g.referenceSpeedOrigin == 1) {
      values[10] = g.referenceSpeed;
      values[11] = 0.0;
      values[12] = 0.0;
    }
  }
  std::memcpy(out, values, sizeof(values));
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetUserNavDataFast(const double* leverArm, const double* misalignment,
                                                const double* rawNavStates, const double* preparedUserData,
                                                double* out) {
  double values[kUserOutputCount];
  vorna_userNavDataFast(leverArm != nullptr ? leverArm : kNoLeverArm,
                        misalignment != nullptr ? misalignment : kNoMisalignment, rawNavStates,
                        preparedUserData, values);
  values[5] = -values[5];
  VornaState& s = vorna_state();
  if (s.configuration.platformMountFlag == 1) {
    rememberReferenceSpeedGap(s, true, rawNavStates, values);
    // The reference values the Kalman cycle kept for the gyro-stabilised mount.
    const KalmanOutputs& k = s.core.kalmanCycle.outputs;
    if (referencePositionTaken(s)) {
      values[0] = k.userReferencePosition[0];
      values[1] = k.userReferencePosition[1];
    }
    std::memcpy(values + 4, k.userReferenceVelocity, sizeof(double) * 3);
    values[13] = k.userReferenceSpeed;
  }
  std::memcpy(out, values, sizeof(values));
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetUserStdDevData(const double* misalignment, const double* rawCovStates,
                                               const double* rawNavStates, double* out) {
  vorna_userStdDevData(misalignment != nullptr ? misalignment : kNoMisalignment, rawCovStates, rawNavStates,
                       out);
  // The position of VORNA_GetUserNavData.
  const VornaState& s = vorna_state();
  const GyrocompassReferenceState& g = s.core.imuStep.gyrocompass;
  if (referencePositionTaken(s) && g.referencePositionOrigin == 1)
    coverReferencePosition(rawNavStates, g.lastExternalLatReceived, g.lastExternalLongReceived, out);
  if (s.configuration.platformMountFlag == 1)
    coverReferenceSpeed(false, misalignment != nullptr ? misalignment : kNoMisalignment, rawNavStates,
                        nullptr, out);
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetUserStdDevDataFast(const double* misalignment, const double* rawCovStates,
                                                   const double* preparedUserData, const double* rawNavStates,
                                                   double* out) {
  vorna_userStdDevDataFast(misalignment != nullptr ? misalignment : kNoMisalignment, rawCovStates,
                           preparedUserData, rawNavStates, out);
  // The position of VORNA_GetUserNavDataFast.
  const VornaState& s = vorna_state();
  if (s.configuration.platformMountFlag == 1) {
    const KalmanOutputs& k = s.core.kalmanCycle.outputs;
    if (referencePositionTaken(s))
      coverReferencePosition(rawNavStates, k.userReferencePosition[0], k.userReferencePosition[1], out);
    coverReferenceSpeed(true, misalignment != nullptr ? misalignment : kNoMisalignment, rawNavStates,
                        preparedUserData, out);
  }
  return VORNA_STATUS_OK;
}

}  // extern "C"
