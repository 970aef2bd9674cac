/*
 * Takes one IMU sample through a fixed chain of stages that share the library state. The sample
 * counter decides which slower stages are due, then the alignment state and the reset decision are
 * settled before the strapdown solution moves. Corrected navigation reads the advanced solution,
 * and the Kalman inputs and the snapshot come last so that they include this sample. While the
 * alignment state is 0 the levelling takes the place of navigation, and a fallback applied on the
 * previous sample also holds navigation back.
 */
#include "vorna/core/imu_step.h"

#include <algorithm>

#include "vorna/core/corrected_navigation.h"
#include "vorna/core/imu_step_stages.h"
#include "vorna/core/kalman_inputs_step.h"
#include "vorna/core/navigation_update.h"
#include "vorna/core/vector3.h"
#include "vorna/vorna_state.h"

namespace {

constexpr std::uint32_t kCountLimit16 = 65535;

NavigationStepSettings settingsOf(const VornaState& s) {
  const ConfigurationState& c = s.configuration;
  NavigationStepSettings settings{};
  // timeDirection serves as the signed time step, as it does in the correction propagation; the
  // noise adaptation gets the unsigned imuPeriod instead.
  settings.imuPeriod = c.timeDirection;
  settings.frameUpdatePeriod = c.signedFrameUpdatePeriod;
  settings.kalmanPeriod = c.signedKalmanPeriod;
  settings.frameUpdateCount = c.frameUpdateImuCount;
  settings.kalmanCount = c.kalmanImuCount;
  settings.maximumVerticalSpeed = s.core.navigationUpdate.vehicleLimits.maximumSpeed[2];
  settings.applyGravityDisturbance = c.dovMode == 0;
  return settings;
}

// Earth rate plus transport rate of the computation frame.
void frameRateOf(const StrapdownState& sd, double* rate) {
  vorna_matVec3(sd.curvature, sd.velocity, rate);
  for (int i = 0; i < 3; ++i) rate[i] += sd.earthRate[i];
}

void takeKalmanSnapshot(VornaState& s) {
  const StrapdownState& sd = s.core.strapdown;
  ImuStepState& st = s.core.imuStep;
  KalmanNavigationSnapshot& n = st.kalmanCycleSnapshot.navigation;
  vorna_copy3(sd.velocity, n.velocity);
  vorna_copy4(sd.attitudeQuat, n.attitudeQuat);
  vorna_copy4(sd.positionQuat, n.positionQuat);
  vorna_copy3(sd.earthRate, n.earthRate);
  // The vertical gravity component is negative in this frame, so the sign is turned to give a
  // positive magnitude.
  n.gravityMagnitude = -sd.gravity[2];
  n.altitude = sd.altitude;
  vorna_copy3(sd.gravity, n.gravity);
  std::copy_n(sd.curvature, 9, n.curvature);
  st.kalmanCycleSnapshot.inputs = st.kalmanInputs;
}

}  // namespace

void vorna_imuStep(VornaState& s) {
  ImuStepState& st = s.core.imuStep;
  ConfigurationState& c = s.configuration;
  // The guard's decision of the previous sample.
  const bool previousFallback = s.core.correctedNavigation.flags.fallbackApplied != 0;

  // 1. Rates.
  st.imuSampleCount += 1;
  const std::uint32_t count = st.imuSampleCount;
  const std::uint16_t nk = c.kalmanImuCount;
  const std::uint16_t nf = c.frameUpdateImuCount;
  // With NK zero this holds only when the 32-bit counter wraps to zero, and the division by zero
  // is avoided.
  st.kalmanCycleDue = (nk == 0 ? count == 0 : count % nk == 0) ? 1 : 0;
  const std::uint32_t remainder = nf == 0 ? count : count % nf;
  // The limit matters when Nf is zero: count 65536 would be cut to 0 by the cast and raise a frame
  // update, whereas the clamp keeps it at 65535.
  const std::uint16_t inInterval = static_cast<std::uint16_t>(std::min(remainder, kCountLimit16));
  st.frameUpdateDue = inInterval == 0 ? 1 : 0;
  const bool kalman = st.kalmanCycleDue != 0;
  const bool frame = st.frameUpdateDue != 0;

  // 2-5. Gyrocompass reference, altitude and depth, initial angles, alignment states.
  if (kalman && c.platformMountFlag == 1 && c.alignmentState >= 0) vorna_gyrocompassReferenceStep(s);
  vorna_altitudeDepthStep(s, kalman, frame);
  if (count == 1) vorna_storeInitialAttitudeAngles(s);
  // Runs after the gyrocompass reference, whose decorrelation flags it turns into aiding enables,
  // and before the reset decision, which reads its stateChanged.
  vorna_alignmentStateStep(s, kalman);

  // 6. Increments of the sample and shock detection.
  PreparedIncrements& inc = st.increments;
  vorna_prepareIncrements(s.imuInput.angleIncrement, s.imuInput.velocityIncrement, c.internalSensorFrameFlag,
                          c.bodyQuat, c.timeDirection, st.configuredGyroBias, st.configuredAccelerometerBias,
                          inc);
  vorna_shockDetection(s.tuning.shockDetection != 0, inc.correctedVelocity, s.tuning.shockThresholdSquared,
                       kalman, st.statistics);

  // 7-9. Reset decision, first fix, Kalman request.
  st.resetRequested = vorna_resetDecision(s, kalman) ? 1 : 0;
  if (c.alignmentState < 2) {
    // The capture marks a fix 2 on a Kalman sample, the restart below lowers it to 1, and the
    // restart of the next sample moves the position to it.
    vorna_firstFixCapture(s);
    vorna_navigationFrameRestart(s);
  }
  // Must follow the reset decision, because the request copies resetRequested as phaseChanged.
  if (kalman) vorna_latchKalmanRequest(s);

  // 10-11. Strapdown step and correction propagation.
  const bool navigate = c.alignmentState != 0 && !previousFallback;
  if (navigate) {
    // Sample k of the interval counts 1 .. Nf, Nf being the sample that closes it.
    const std::uint16_t k = inInterval == 0 ? nf : inInterval;
    vorna_navigationUpdateStage(s.core.strapdown, settingsOf(s), frame, k, st.verticalReferenceAltitude,
                                inc.correctedAngle, inc.correctedVelocity);
    // Uses the specific force and curvature left by the strapdown step, so it cannot run before
    // it.
    vorna_propagateCorrections(s);
    st.propagationSkipped = 0;
  } else {
    st.propagationSkipped = 255;
  }

  // 12. Corrected navigation and the outputs of the sample.
  frameRateOf(s.core.strapdown, st.frameRate);
  vorna_correctedNavigationStep(s, inc, kalman, st.frameRate);
  vorna_restoreAttitudeCheck(s);

  // 13-14. Kalman inputs and the reset.
  if (navigate) vorna_kalmanInputsStep(s, kalman, frame);
  // Only marks the reset pending; the solution itself is not changed here.
  if (navigate && kalman && st.resetRequested != 0) vorna_resetNavigation(s);

  // 15. Noise adaptation; levelling while not navigating.
  IncrementNoiseParameters noise{};
  noise.gyroNoiseDensity = s.tuning.gyroRandomWalk;
  noise.accelerometerNoiseDensity = s.tuning.accelerometerNoiseSd[0];
  noise.vibrationThreshold = s.core.kalman.noiseModel.vibrationThreshold;
  noise.vibrationGain = s.core.kalman.noiseModel.vibrationGain;
  noise.noiseScale = s.core.kalman.noiseModel.noiseScale;
  noise.imuPeriod = c.imuPeriod;
  noise.kalmanPeriod = c.kalmanPeriod;
  vorna_processNoiseAdaptation(inc, (s.imuInput.flag & 0xFF) != 0, kalman, noise, st.statistics,
                               st.noiseOffsets);
  // Overwrites the strapdown attitude, so it precedes the snapshot, which then holds the levelled
  // attitude on a Kalman sample.
  if (c.alignmentState == 0) vorna_levellingStep(s, kalman);

  // 16-17. Snapshot for the Kalman cycle and the correction it used.
  if (kalman) takeKalmanSnapshot(s);
  std::copy_n(s.core.kalman.cumulativeCorrection, kMaxStateCount, st.cumulativeCorrectionCopy);
}
