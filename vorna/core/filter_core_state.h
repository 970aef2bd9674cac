// Module states of the filter core, part of the library's single state block.
//
// Every record is a plain aggregate: the whole-state initialisation value-initialises it (all zero) and
// its module initialiser then writes the few non-zero start values. Modules added later put their
// persistent data into the record of their stage here, so that one reset reaches all of it.
#ifndef VORNA_CORE_FILTER_CORE_STATE_H
#define VORNA_CORE_FILTER_CORE_STATE_H

#include <cstdint>

#include "vorna/core/kalman_state_layout.h"
#include "vorna/core/sigma_points.h"
#include "vorna/core/state_packing.h"

inline constexpr int kHypothesisSlots = 17;
inline constexpr int kHypothesisStoreSize = kMaxHypothesisStateCount * kMaxHypothesisSigmaPointCount;
inline constexpr int kNavigationHistoryCount = 12;
inline constexpr int kAidingSlotCount = 99;
// Ring capacities of the navigation histories at IMU periods of 0.01 s and below.
inline constexpr std::uint16_t kDefaultHistoryCapacities[kNavigationHistoryCount] = {951, 201, 39, 21, 51, 201,
                                                                                     101, 201, 39, 21, 51, 201};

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
  // Heading hypotheses: hypothesis k (1, 2) uses slot k - 1 of the bank, column stride 12.
  std::uint8_t hypothesisForm;
  std::uint8_t hypothesisEnabled[kHypothesisSlots];
  double hypothesisSigmaPoints[kHypothesisSlots][kHypothesisStoreSize];
  double hypothesisBaseChange[kHypothesisSlots][kBaseStateCount];
  double hypothesisLogLikelihood[kHypothesisSlots];
  std::uint16_t hypothesisMeasurementCount[kHypothesisSlots];
  double averageLogLikelihood[3];
  std::uint16_t likelihoodWeight[3];
  std::uint16_t cyclesWithMeasurements[3];
  std::uint16_t chosenHypothesis;
  std::uint8_t hypothesisDecided;
  std::uint8_t displacementCalibrationConverged;
};

// Strapdown navigation solution of the IMU step.
struct StrapdownState {
  double attitudeQuat[4];          // q_bv
  double positionQuat[4];          // q_Geo,v
  double previousPositionQuat[4];
  double altitude;                 // m
  double velocity[3];              // m/s, computation frame
  double previousVelocity[3];
};

// IMU step sequencing.
struct ImuStepState {
  std::uint32_t sampleCounter;
  std::int32_t phaseWord;
  std::uint8_t endOfStop;  // raised when the navigation mode leaves the stop mode (2) for 1
};

// Navigation history rings: newest index and fill count of each ring.
struct NavigationHistoryState {
  std::uint16_t newestIndex[kNavigationHistoryCount];
  std::uint16_t count[kNavigationHistoryCount];
};

// Aiding-data preparation: four per-slot code arrays (slots 1 to 99).
struct AidingDataStageState {
  std::int32_t perSlotCodes[4][kAidingSlotCount];
};

struct NavigationUpdateStageState {
  double values[3];
};

// Accumulations between Kalman cycles.
struct AccumulationRecord {
  double quatA[4];
  double quatB[4];
  double sampleWeight;
};

struct VelocityUpdateRecord {
  std::int32_t fields[8];
};

// Sigma-point propagation stage (one for the IMU step and one per filter instance).
struct PropagationStageState {
  SigmaPointQuantities quantities;  // the unpacked sigma points of the cycle
  VelocityUpdateRecord velocityUpdate;
};

struct ConditioningStageState {};

struct MeasurementStageState {};

// One of the two filter instances of the Kalman step.
struct FilterUpdateInstance {
  PropagationStageState propagation;
  ConditioningStageState conditioning;
  MeasurementStageState measurement;
};

// Corrected-navigation sub-step: outputs with their two enable flags, and its persistent memory.
struct CorrectedNavigationState {
  std::uint8_t outputEnable[2];
};

struct SigilModuleState {
  double accumulators[9];
  std::uint32_t counter;
  std::uint8_t firstCall;
};

struct DepthModuleState {
  std::uint8_t profileChanged;
};

// Forward/backward merge, including the junction memory between merged time slots.
struct MergeState {};

struct FilterCoreState {
  KalmanState kalman;
  StrapdownState strapdown;
  ImuStepState imuStep;
  NavigationHistoryState histories;
  AidingDataStageState aidingData;
  NavigationUpdateStageState navigationUpdate;
  AccumulationRecord accumulation;
  PropagationStageState imuStepPropagation;
  FilterUpdateInstance filterInstances[2];
  CorrectedNavigationState correctedNavigation;
  SigilModuleState sigil;
  DepthModuleState depth;
  MergeState merge;
  std::int32_t runTimeErrorWord;
};

#endif  // VORNA_CORE_FILTER_CORE_STATE_H
