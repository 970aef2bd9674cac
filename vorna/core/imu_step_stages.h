// Stages of the IMU step that belong to the alignment, the first position fix, the reset of the
// navigation solution, the correction propagation, the levelling and the altitude/depth aiding. The
// IMU step calls them at their places in its sequence; until those stages are built they leave the
// state as it is (no alignment phase, no reset, no aiding of the vertical channel).
#ifndef VORNA_CORE_IMU_STEP_STAGES_H
#define VORNA_CORE_IMU_STEP_STAGES_H

struct VornaState;

// Gyro-stabilised mount: the gyrocompass reference of a Kalman sample.
void vorna_gyrocompassReferenceStep(VornaState& state);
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
// Reset of the navigation solution at the end of a Kalman cycle.
void vorna_resetNavigation(VornaState& state);
// Levelling accumulation while the alignment state is 0, and the levelling attitude on a Kalman sample.
void vorna_levellingStep(VornaState& state, bool kalmanCycleDue);

#endif  // VORNA_CORE_IMU_STEP_STAGES_H
