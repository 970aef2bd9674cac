// Stages of the IMU step that belong to the alignment, the first position fix, the reset of the
// navigation solution, the correction propagation, the levelling and the altitude/depth aiding. The
// IMU step calls them at their places in its sequence.
#ifndef VORNA_CORE_IMU_STEP_STAGES_H
#define VORNA_CORE_IMU_STEP_STAGES_H

struct VornaState;

// Altitude and depth aiding, ZUPT activation and the vertical-channel gains of the sample: the
// aiding-data preparation (aiding_data_preparation.h).
void vorna_altitudeDepthStep(VornaState& state, bool kalmanCycleDue, bool frameUpdateDue);
// The angles of the initial attitude, for the restore-attitude check.
void vorna_storeInitialAttitudeAngles(VornaState& state);
// Alignment-state transitions (with the restore-attitude check).
void vorna_alignmentStateStep(VornaState& state, bool kalmanCycleDue);
// Reset decision of the sample; returns the decision.
bool vorna_resetDecision(VornaState& state, bool kalmanCycleDue);
// First position fix and, on the sample after an accepted fix, the navigation-frame restart.
void vorna_firstFixCapture(VornaState& state);
void vorna_navigationFrameRestart(VornaState& state);
// The Kalman request latched on a Kalman sample.
void vorna_latchKalmanRequest(VornaState& state);
// Propagation of the cumulative correction vector by one sample.
void vorna_propagateCorrections(VornaState& state);
// Curvature terms of the Kalman-input step.
void vorna_curvatureTerms(VornaState& state);
// Reset of the navigation solution at the end of a Kalman cycle: marks it for the cycle, whose
// VORNA_KalmanProcess then folds the posterior estimate (vorna_foldEstimate).
void vorna_resetNavigation(VornaState& state);
// Folds the estimate of the stored sigma points into the strapdown solution, the configured IMU biases
// and the Kalman-input quaternions of the cycle, and takes it off every sigma point.
void vorna_foldEstimate(VornaState& state);
// Levelling accumulation while the alignment state is 0, and the levelling attitude on a Kalman sample.
void vorna_levellingStep(VornaState& state, bool kalmanCycleDue);
// Attitude quaternion whose computation-frame vertical, seen in the body, is the unit vector u; (0, 0, 0, 0)
// when u is not finite.
void vorna_levellingQuaternion(const double* u, double* q);
// Three angles of a quaternion; for a position quaternion latitude, longitude in (-π, π] and -C.
void vorna_quatToEulerAngles(const double* q, double* a1, double* a2, double* a3);
// Restore-attitude check of the sample 30 s after the start.
void vorna_restoreAttitudeCheck(VornaState& state);

#endif  // VORNA_CORE_IMU_STEP_STAGES_H
