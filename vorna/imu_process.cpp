// VORNA_ImuProcess: one IMU sample through the optional coning/sculling pre-correction and the IMU step.
#include "vorna/core/imu_step.h"
#include "vorna/core/vector3.h"
#include "vorna/heave_module.h"
#include "vorna/vorna.h"
#include "vorna/vorna_state.h"

namespace {

// Sub-sample count of the pre-correction for the IMU rate; 0 for a rate it does not serve.
int preCorrectionSubsamples(std::int32_t rate) {
  if (rate == 50) return 4;
  if (rate == 100) return 2;
  if (rate == 200) return 1;
  return 0;
}

void preCorrect(VornaState& s, const double* angle, const double* velocity) {
  ConfigurationState& c = s.configuration;
  ImuInput& input = s.imuInput;
  const int k = preCorrectionSubsamples(c.imuRate);
  if (k == 0) {
    c.imuPreCorrectionEnabled = 0;
    return;
  }
  const double coning = 1.0 / (12.0 * k * k);
  const double sculling = 0.5 / k;
  const double sign = c.timeDirection > 0.0 ? 1.0 : -1.0;
  double pxa[3], axv[3];
  vorna_cross3(s.imuPreCorrection.previousAngleIncrement, angle, pxa);
  vorna_cross3(angle, velocity, axv);
  for (int i = 0; i < 3; ++i) {
    input.angleIncrement[i] = angle[i] - sign * coning * pxa[i];
    input.velocityIncrement[i] = velocity[i] - sign * sculling * axv[i];
  }
  vorna_copy3(angle, s.imuPreCorrection.previousAngleIncrement);
  vorna_copy3(velocity, s.imuPreCorrection.previousVelocityIncrement);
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
  if (type != 4 && type != 5 && type != 6) {
    // The heave module takes the sample's compensated, gravity-free motion of the body.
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
