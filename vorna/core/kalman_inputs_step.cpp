/*
 * Runs once per IMU sample to turn the corrected increments and the navigation state into the
 * inputs of the Kalman cycle. The sample is first accumulated, and the resulting sums are copied
 * into st.kalmanInputs. The navigation-cycle terms, the histories and the attitude and position
 * kept at cycle closure then build on those results. Two running velocity integrals, for the
 * position ZUPT and the lever-arm base, are advanced last.
 */
#include "vorna/core/kalman_inputs_step.h"

#include <algorithm>

#include "vorna/core/imu_step_stages.h"
#include "vorna/core/inter_cycle_accumulation.h"
#include "vorna/core/navigation_history.h"
#include "vorna/core/vector3.h"
#include "vorna/vorna_state.h"

namespace {

void keepLeverArmBase(VornaState& s) {
  ImuStepState& st = s.core.imuStep;
  const std::uint8_t start = s.core.kalman.startLeverArmA;
  // The first call takes the current flag as its own predecessor, so a request already set at that
  // moment does not count as a rising edge.
  if (st.leverArmBaseCalled == 0) {
    st.leverArmBaseCalled = 1;
    st.previousStartLeverArmA = start;
  }
  // Cleared before this sample is added, so after a 0 to 1 change the sum holds just this sample's
  // velocity times the period. A flag that stays set does not restart it.
  if (start != 0 && st.previousStartLeverArmA == 0) vorna_zero3(st.leverArmBase16);
  st.previousStartLeverArmA = start;
  for (int i = 0; i < 3; ++i)
    st.leverArmBase16[i] += s.configuration.timeDirection * s.core.strapdown.velocity[i];
}

// Displacement from the velocity samples (trapezoid over the IMU period) and the reference of the
// position ZUPT when it is asked for.
void positionZuptReferenceStep(VornaState& s) {
  ImuStepState& st = s.core.imuStep;
  const double* v = s.core.strapdown.velocity;
  for (int i = 0; i < 3; ++i) {
    // With velocities 2 then 4 and a period of 0.01, this adds 0.5 * 6 * 0.01 = 0.03. The previous
    // velocity may be replaced only after the loop.
    st.positionZuptDisplacement[i] +=
        0.5 * (st.previousZuptVelocity[i] + v[i]) * s.configuration.timeDirection;
  }
  vorna_copy3(v, st.previousZuptVelocity);
  if (st.positionZuptRequest != 0) vorna_copy3(st.positionZuptKeptReference, st.positionZuptReference);
}

}  // namespace

void vorna_kalmanInputsStep(VornaState& s, bool kalmanCycleDue, bool frameUpdateDue) {
  ImuStepState& st = s.core.imuStep;
  AccumulationRecord& acc = s.core.accumulation;
  const StrapdownState& sd = s.core.strapdown;
  const CorrectedNavigationState& cn = s.core.correctedNavigation;
  const ConfigurationState& c = s.configuration;
  const PreparedIncrements& inc = st.increments;

  // Accumulations.
  SampleAccumulationInputs in{};
  in.bodyIncrement = sd.bodyIncrement;
  in.velocityIncrement = inc.correctedVelocity;
  in.velocity = sd.velocity;
  in.angleIncrement = inc.correctedAngle;
  in.kalmanCycleDue = kalmanCycleDue;
  in.navigationCycleDue = frameUpdateDue;
  in.attitudeQuat = cn.advancedAttitudeQuat;
  in.altitude = sd.altitude;
  in.positionQuat = cn.advancedPositionQuat;
  in.sensorMode = st.referenceSensorModeUsable != 0;
  in.imuPeriod = c.timeDirection;
  SampleAccumulationOutputs out;
  vorna_accumulateSampleTerms(in, acc, out);

  KalmanInputSums& k = st.kalmanInputs;
  vorna_copy3(out.rotatedVelocitySum, k.velocityIncrementSums);
  vorna_copy3(out.weightedVelocitySum, k.velocityIncrementSums + 3);
  std::copy_n(out.incrementBlock, 12, k.incrementBlock);
  vorna_copy3(out.cycleDisplacement, k.cycleDisplacement);
  vorna_copy3(out.transportA, k.transportA);
  vorna_copy3(out.transportB, k.transportB);
  vorna_copy3(out.forceIntegral, k.forceIntegral);
  vorna_copy4(out.cycleQuat, k.cycleQuat);
  vorna_copy4(acc.quatA, k.bodyRotationQuat);
  if (frameUpdateDue) {
    // Between frame updates these five terms keep the values of the last one.
    NavigationCycleOutputs nav;
    vorna_accumulateNavigationCycleTerms(out.angleSum, out.velocitySum, kalmanCycleDue,
                                         cn.advancedAttitudeQuat, sd.earthRate, cn.advancedPositionQuat,
                                         c.signedFrameUpdatePeriod, acc, nav);
    std::copy_n(nav.block3x4, 12, k.block3x4);
    std::copy_n(nav.block9x4A, 36, k.block9x4A);
    std::copy_n(nav.block9x4B, 36, k.block9x4B);
    vorna_copy3(nav.earthRateIntegral, k.earthRateIntegral);
    vorna_copy4(nav.recordQuat, k.recordQuat);
  }

  // Histories of the sample.
  double rate[3];
  // timeDirection serves as the IMU period here, so it must not be zero: an increment of 0.002
  // over 0.01 gives a rate of 0.2.
  for (int i = 0; i < 3; ++i) rate[i] = inc.correctedAngle[i] / c.timeDirection;
  HistorySample sample{rate,        cn.advancedAttitudeQuat, cn.advancedPositionQuat, sd.velocity,
                       sd.altitude, out.bodyDisplacement};
  vorna_writeNavigationHistories(st.imuSampleCount, kalmanCycleDue, sample, s.core.histories);

  vorna_copy4(out.cycleQuat, st.cycleQuat);
  if (kalmanCycleDue) {
    vorna_copy4(out.cycleQuat, st.kalmanCycleQuat);
    // The old pair must move to the reference before being overwritten; the reference then holds
    // the previous cycle's closure and the Kalman pair this one's. In the reverse order both would
    // be equal.
    vorna_copy4(st.kalmanAttitudeQuat, st.referenceAttitudeQuaternion);
    vorna_copy4(st.kalmanPositionQuat, st.referencePositionQuaternion);
    vorna_copy4(cn.advancedAttitudeQuat, st.kalmanAttitudeQuat);
    vorna_copy4(cn.advancedPositionQuat, st.kalmanPositionQuat);
    st.kalmanAltitude = sd.altitude;
  }

  vorna_curvatureTerms(s);
  positionZuptReferenceStep(s);
  keepLeverArmBase(s);
}
