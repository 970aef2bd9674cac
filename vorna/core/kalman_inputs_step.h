// The Kalman-input step of the IMU step: the accumulations of the Kalman cycle, the navigation
// histories, the Kalman-instant quaternions, the base of the lever-arm group and the position-ZUPT
// reference.
#ifndef VORNA_CORE_KALMAN_INPUTS_STEP_H
#define VORNA_CORE_KALMAN_INPUTS_STEP_H

struct VornaState;

void vorna_kalmanInputsStep(VornaState& state, bool kalmanCycleDue, bool frameUpdateDue);

#endif  // VORNA_CORE_KALMAN_INPUTS_STEP_H
