// The IMU step: everything one IMU sample does to the filter state, in its fixed order.
//
// Three rates come from one sample counter: every sample, every Nf samples the frame update, every NK
// samples the Kalman cycle. The step prepares the increments, advances the strapdown solution, applies
// the Kalman correction to it for the outputs of the sample, accumulates the inputs of the Kalman
// step and, on the sample that closes a Kalman cycle, leaves their snapshot for it. Nothing allocates.
#ifndef VORNA_CORE_IMU_STEP_H
#define VORNA_CORE_IMU_STEP_H

#include <cstdint>

#include "vorna/core/alignment_state.h"
#include "vorna/core/gyrocompass_reference.h"
#include "vorna/core/increment_preparation.h"
#include "vorna/core/kalman_state_layout.h"

struct VornaState;

// Strapdown and navigation-frame quantities of the sample that closes a Kalman cycle.
struct KalmanNavigationSnapshot {
  double velocity[3];
  double attitudeQuat[4];
  double positionQuat[4];
  double earthRate[3];
  double gravityMagnitude;
  double altitude;
  double gravity[3];
  double curvature[9];
};

// The sums of the Kalman-input step over one Kalman cycle (block layouts: inter_cycle_accumulation.h).
struct KalmanInputSums {
  double velocityIncrementSums[6];  // U (rotated increments) and D (time-weighted)
  double block9x4A[36];
  double block9x4B[36];
  double block3x4[12];
  double incrementBlock[12];
  double earthRateIntegral[3];
  double cycleDisplacement[3];
  double transportA[3];
  double transportB[3];
  double forceIntegral[3];
  double cycleQuat[4];         // Q
  double recordQuat[4];        // qr
  double bodyRotationQuat[4];  // M
};

// What the Kalman step reads of the sample that closed its cycle.
struct KalmanCycleSnapshot {
  KalmanNavigationSnapshot navigation;
  KalmanInputSums inputs;
};
static_assert(sizeof(KalmanCycleSnapshot) == 157 * sizeof(double), "the snapshot holds 157 values");

struct ImuStepState {
  std::uint32_t imuSampleCount;
  std::int32_t phaseWord;
  std::uint8_t endOfStop;  // raised when the navigation mode leaves the stop mode (2) for 1
  std::uint8_t kalmanCycleDue;
  std::uint8_t frameUpdateDue;
  std::uint8_t resetRequested;
  std::uint8_t propagationSkipped;  // 0 when the correction propagation ran, 255 when not
  std::uint8_t previousKalmanCycleDue;
  std::uint8_t previousResetRequested;
  KalmanCycleSnapshot kalmanCycleSnapshot;
  double cumulativeCorrectionCopy[kMaxStateCount];
  PreparedIncrements increments;
  IncrementStatistics statistics;
  ProcessNoiseOffsets noiseOffsets;
  double configuredGyroBias[3];           // rad/s
  double configuredAccelerometerBias[3];  // m/s²
  double frameRate[3];                    // Ω_v, rotation rate of the computation frame (rad/s)
  double verticalReferenceAltitude;       // m, reference of the vertical channel
  double alignmentTime;                   // s
  // Kalman-input step.
  KalmanInputSums kalmanInputs;           // the sums up to this sample
  double cycleQuat[4];                    // for the aiding-data preparation
  double kalmanCycleQuat[4];              // of the last Kalman cycle
  double referenceAttitudeQuaternion[4];  // of the Kalman instant before the last one
  double referencePositionQuaternion[4];
  double kalmanAttitudeQuat[4];  // qA, of the last Kalman instant
  double kalmanPositionQuat[4];  // qB
  double kalmanAltitude;
  std::uint8_t referenceSensorModeUsable;  // from the aiding-data preparation
  double leverArmBase16[3];                // displacement since startLeverArmA was last set
  std::uint8_t previousStartLeverArmA;
  std::uint8_t leverArmBaseCalled;
  double positionZuptDisplacement[3];
  double previousZuptVelocity[3];
  double positionZuptKeptReference[3];
  double positionZuptReference[3];  // p_ref of the position ZUPT
  std::uint8_t positionZuptRequest;
  AlignmentStageState alignment;
  GyrocompassReferenceState gyrocompass;
};

// Runs one IMU sample on the library state (the sample is in state.imuInput).
void vorna_imuStep(VornaState& state);

#endif  // VORNA_CORE_IMU_STEP_H
