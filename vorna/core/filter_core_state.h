// Module states of the filter core, part of the library's single state block.
//
// Every record is a plain aggregate: the whole-state initialisation value-initialises it (all zero) and
// its module initialiser then writes the few non-zero start values. Modules added later put their
// persistent data into the record of their stage here, so that one reset reaches all of it.
#ifndef VORNA_CORE_FILTER_CORE_STATE_H
#define VORNA_CORE_FILTER_CORE_STATE_H

#include <cstdint>

#include "vorna/core/aiding_data_preparation.h"
#include "vorna/core/corrected_navigation.h"
#include "vorna/core/imu_step.h"
#include "vorna/core/inter_cycle_accumulation.h"
#include "vorna/core/kalman_cycle_state.h"
#include "vorna/core/kalman_state_layout.h"
#include "vorna/core/measurement_gating.h"
#include "vorna/core/navigation_history.h"
#include "vorna/core/process_noise_model.h"
#include "vorna/core/sigma_conditioning.h"
#include "vorna/core/sigma_points.h"
#include "vorna/core/sigma_propagation.h"
#include "vorna/core/state_packing.h"
#include "vorna/core/validity_guard.h"
#include "vorna/navigation_frame.h"
#include "vorna/seawater.h"
#include "vorna/time_slot_merge.h"

inline constexpr int kHypothesisSlots = 17;
// The alternative heading hypotheses run beside the main filter; alternative k lives in bank slot k − 1.
inline constexpr int kAlternativeHypotheses = 2;
inline constexpr int kHypothesisStoreSize = kMaxHypothesisStateCount * kMaxHypothesisSigmaPointCount;
inline constexpr int kNavigationHistoryCount = kNavigationHistoryRingCount;
inline constexpr int kAidingSlotCount = 99;

// Initial horizontal covariance of the run.
struct HorizontalCovariance {
  double block[4];  // 2 × 2, column by column (rad²)
  double alongHeadingVariance;
  double acrossHeadingSd;
  double variances[9];
};

// Kalman state: layout, sigma points and weights, the estimate fed to the IMU step, heading hypotheses.
struct KalmanState {
  KalmanStateLayout layout;
  std::uint8_t configuredGroups[kStateGroupCount];  // the layout asked for at initialisation
  SigmaPointStore sigmaPoints;
  FilterWeights weights;
  std::int32_t errorModel;                      // position form 1 or 5
  double cumulativeCorrection[kMaxStateCount];  // error-state estimate in the state units
  double correctionIncrement[kBaseStateCount];
  double cumulativeBaseCorrection[kBaseStateCount];
  double headingVariance;
  double covariance[kMaxStateCount * kMaxStateCount];
  double baseCovariance[kBaseStateCount * kBaseStateCount];
  // The base-state covariance of the last cycle's prior set: the solution's own at the end of the cycle
  // it closed, before that cycle's measurements (valid when priorCovarianceValid is set).
  double priorBaseCovariance[kBaseStateCount * kBaseStateCount];
  std::uint8_t priorCovarianceValid;
  // Heading hypotheses: hypothesis k (1, 2) uses slot k - 1 of the bank, column stride 12.
  std::uint8_t hypothesisForm;
  std::uint8_t hypothesisEnabled[kHypothesisSlots];
  double hypothesisSigmaPoints[kHypothesisSlots][kHypothesisStoreSize];
  double hypothesisBaseChange[kHypothesisSlots][kBaseStateCount];
  double hypothesisLogLikelihood[kHypothesisSlots];
  std::uint16_t hypothesisMeasurementCount[kHypothesisSlots];
  double averageLogLikelihood[3];
  std::uint16_t likelihoodWeight[3];
  std::uint16_t cyclesWithMeasurements[3];  // the Kalman cycles in which each one weighed measurements
  std::uint16_t rankedCycles;               // the Kalman cycles ranked since the alignment time
  std::uint8_t hypothesisRefuted[3];        // it refused measurements that another one weighed
  std::uint8_t hypothesesUndecided;  // the phase ended on the main filter, the fixes telling none apart
  std::uint8_t hypothesisPhaseRan;   // the run started without its heading, on hypotheses
  double foldedHeadingCorrection;    // heading (rad) that the resets have folded into the strapdown
  double navigationStartHeading;     // heading (rad) of the strapdown where its navigation started
  std::uint16_t chosenHypothesis;
  std::uint8_t hypothesisDecided;
  std::uint8_t displacementCalibrationConverged;
  double displacementCalibrationSd;  // σ_rel of the last displacement estimate, 0 before the first
  // Published with a new correction by the Kalman cycle; the IMU step fades it in.
  std::uint8_t newCorrection;
  std::uint8_t relativePointingActive;
  double relativePointingReference[kBaseStateCount];
  std::uint8_t startLeverArmA;        // group-swap request of the lever-arm group
  std::int32_t calibratedSensorSlot;  // 14, 29 or 91
  // Initialisation models.
  ProcessNoiseModel noiseModel;
  double initialStateSd[kMaxStateCount];
  HorizontalCovariance horizontalCovariance;
  std::int32_t zuptVelocityNoiseCount;
  std::int32_t zuptPositionNoiseCount;
};

// Aiding-data preparation and aiding-sensor management: four per-slot code arrays (slots 1 to 99), the
// Kalman input record, the persistent record of both stages and the preparation's outputs.
struct AidingDataStageState {
  std::int32_t perSlotCodes[4][kAidingSlotCount];
  KalmanInputRecord input;
  AidingPersistentRecord persistent;
  AidingPreparationOutputs outputs;
};

// Navigation update stage: the motion limits of the vehicle type.
struct NavigationUpdateStageState {
  double values[3];
  VehicleLimits vehicleLimits;
};

struct VelocityUpdateRecord {
  std::int32_t fields[8];
};

// Sigma-point propagation stage (one for the IMU step and one per filter instance).
struct PropagationStageState {
  SigmaPointQuantities quantities;  // the unpacked sigma points of the cycle
  VelocityUpdateRecord velocityUpdate;
  PropagationLatches latches;
  PropagationWork work;
};

struct ConditioningStageState {
  ConditioningWork work;
};

// One filter instance of the Kalman step: the main filter (instance 0) or an alternative heading
// hypothesis (instances 1 and 2), each with its own records so that none leaks into another.
struct FilterUpdateInstance {
  PropagationStageState propagation;
  ConditioningStageState conditioning;
  MeasurementStageState measurement;
  MeasurementSlotRecords slotRecords;
};

inline constexpr int kFilterInstanceCount = 3;

struct SigilModuleState {
  double accumulators[9];
  std::uint32_t counter;
  std::uint8_t firstCall;
  // GNSS feedback outputs.
  double previousVelocity[3];  // ECEF antenna velocity of the previous call
  double accumulatedDisplacement[3];
  double lastVelocity[3];
  double leverArm[3];  // of the last position output, for the covariance
  std::uint8_t rejectionFlag;
  std::uint32_t rejectionCycle;  // Kalman cycle count when the flag was raised
  // Epoch values kept for the backward pass, which reports each epoch one epoch late.
  double storedPosition[3];
  double storedVelocity[3];
  double storedDisplacement[3];
  std::uint8_t storedPositionValid;
  double storedCovariance[18];
  std::uint8_t storedCovarianceValid;
  double previousCovarianceTime;
  std::uint8_t covarianceTimeSet;
  double displacementCovariance[9];  // ECEF, of the previous covariance epoch
};

struct FilterCoreState {
  KalmanState kalman;
  StrapdownState strapdown;
  ImuStepState imuStep;
  NavigationHistoryState histories;
  AidingDataStageState aidingData;
  NavigationUpdateStageState navigationUpdate;
  AccumulationRecord accumulation;
  PropagationStageState imuStepPropagation;
  FilterUpdateInstance filterInstances[kFilterInstanceCount];
  KalmanCycleState kalmanCycle;
  CorrectedNavigationState correctedNavigation;
  SigilModuleState sigil;
  DepthModuleState depth;
  MergeState merge;
  std::int32_t runTimeErrorWord;
};

#endif  // VORNA_CORE_FILTER_CORE_STATE_H
