// VORNA_ImuProcess: one IMU sample through the optional coning/sculling pre-correction and the IMU step.
#include "vorna/core/imu_step.h"
#include "vorna/core/vector3.h"
#include "vorna/heave_module.h"
#include "vorna/vorna.h"
#include "vorna/vorna_state.h"

namespace {

// The rates whose samples the pre-correction serves; any other rate switches it off.
bool preCorrectedRate(std::int32_t rate) { return rate == 50 || rate == 100 || rate == 200; }

// Two-sample coning and sculling terms between the previous and the current sample. The increments the
// engine passes are the integrals of the body rate and specific force over each sample, for which the
// rotation vector of the sample is Δθ + (P × Δθ)/12 and the sculling term (P × Δv + Pv × Δθ)/12 (P, Pv the
// previous increments); the strapdown step adds the rotation term ½·Δθ × Δv itself. In the backward pass
// the increments come negated and in reverse order, and the same terms give the reversed step, so they
// apply in both directions.
void preCorrect(VornaState& s, const double* angle, const double* velocity) {
  ConfigurationState& c = s.configuration;
  ImuInput& input = s.imuInput;
  if (!preCorrectedRate(c.imuRate)) {
    c.imuPreCorrectionEnabled = 0;
    return;
  }
  ImuPreCorrectionMemory& m = s.imuPreCorrection;
  double coning[3], scullingA[3], scullingB[3];
  vorna_cross3(m.previousAngleIncrement, angle, coning);
  vorna_cross3(m.previousAngleIncrement, velocity, scullingA);
  vorna_cross3(m.previousVelocityIncrement, angle, scullingB);
  for (int i = 0; i < 3; ++i) {
    input.angleIncrement[i] = angle[i] + coning[i] / 12.0;
    input.velocityIncrement[i] = velocity[i] + (scullingA[i] + scullingB[i]) / 12.0;
  }
  vorna_copy3(angle, m.previousAngleIncrement);
  vorna_copy3(velocity, m.previousVelocityIncrement);
}

}  // namespace

extern "C" VORNA_API VORNA_Status VORNA_ImuProcess(const double* angleIncrement,
                                                   const double* velocityIncrement, int32_t flag) {
  VornaState& s = vorna_state();
  s.imuInput.flag = flag & 0xFF;
  if (angleIncrement == nullptr || velocityIncrement == nullptr) return VORNA_STATUS_ERROR;
  vorna_copy3(angleIncrement, s.imuInput.angleIncrement);
  vorna_copy3(velocityIncrement, s.imuInput.velocityIncrement);
  if (s.configuration.imuPreCorrectionEnabled == 1) preCorrect(s, angleIncrement, velocityIncrement);
  vorna_imuStep(s);
  const std::int32_t type = s.configuration.systemTypeInternal;
  if (type != 4 && type != 5 && type != 6 && s.configuration.heaveComputationOff == 0) {
    // The heave module takes the sample's compensated, gravity-free motion of the body (outputs that
    // the step itself completes).
    const SampleOutputs& o = s.core.correctedNavigation.outputs;
    const double period = s.configuration.imuPeriod;
    double velocity[3], angle[3];
    for (int i = 0; i < 3; ++i) {
      velocity[i] = period * o.bodyAcceleration[i];
      angle[i] = period * o.bodyRate[i];
    }
    vorna_heaveImuStep(s, velocity, angle);
  }
  ImuStepState& st = s.core.imuStep;
  if (st.propagationSkipped == 0) {
    st.previousKalmanCycleDue = st.kalmanCycleDue;
    st.previousResetRequested = st.resetRequested;
  }
  return VORNA_STATUS_OK;
}
