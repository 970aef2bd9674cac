// The records of the Kalman cycle kept in the library state: the request read once per cycle, the
// book-keeping of the cycle, its failure report, the table of measurement models, the outputs and the
// work matrices of the passes.
#ifndef VORNA_CORE_KALMAN_CYCLE_STATE_H
#define VORNA_CORE_KALMAN_CYCLE_STATE_H

#include <cstdint>

#include "vorna/core/aiding_model_records.h"
#include "vorna/core/kalman_outputs.h"
#include "vorna/core/kalman_state_layout.h"
#include "vorna/core/measurement_gating.h"
#include "vorna/core/sigma_relayout.h"
#include "vorna/core/state_packing.h"
#include "vorna/library_constants.h"

inline constexpr int kAidingEnableCount = 10;

// What the cycle reads of the IMU step's state once, when it starts.
struct KalmanRequest {
  std::int32_t alignmentState;   // 0 not started … 4 navigation
  std::int32_t phaseTransition;  // 2 when the alignment state went from 2 to 3 on this cycle
  std::int32_t likelihoodMode;   // 0 before the alignment time, then 2 with hypotheses, 1 without
  std::int32_t hypothesisForm;
  std::uint8_t phaseChanged;
  std::uint8_t phaseChangedWithoutAiding;
  std::uint8_t stage2Reached;
  std::uint8_t stage3Reached;
  std::uint8_t aidingEnables[kAidingEnableCount];
  std::uint8_t kalmanFallback;
};

// The outcome of one filter pass (propagation, conditioning, measurements).
struct FilterPassReport {
  std::uint8_t noiseApplied;       // false: the conditioning root failed and the noise was left out
  SigmaUpdateOutcome update;       // kApplied unless the joint update was refused
  std::uint16_t measurementCount;  // measurements applied
  std::uint16_t componentCount;    // rows applied
  std::uint16_t consistentCount;   // rows of the measurements within their rejection threshold
  double logLikelihood;
};

// Which reference sources of the gyro-stabilised mount entered the last measurement update: the speeds
// of slot 11, log1, log2 and slot 28, and the fixes of gps1, gps2 and gps3.
struct ReferenceMeasurementIndicators {
  std::uint8_t speed[4];
  std::uint8_t gnss[3];
};

struct KalmanCycleState {
  KalmanRequest request;
  KalmanRequest latchedRequest;  // left by the IMU step on the sample that closed the cycle
  std::uint8_t requestLatched;
  std::uint8_t inKalman;  // set while VORNA_KalmanProcess runs
  std::uint32_t kalmanCycleCount;
  double noAidingTime;  // s
  std::uint8_t aidingPresent;
  std::uint8_t correctionPending;
  std::uint8_t initialAidingMode;
  // Group-swap requests of the sensor-status update and the altitude step.
  std::uint8_t startSpeedCalibration;
  std::uint8_t stopSensorCalibration;
  std::uint8_t startGroup11;
  std::uint8_t estimatePositionLeverArm[2];
  std::uint8_t estimateSpeedLeverArm;
  std::int32_t previousAlignmentState;
  double relativePointingTime;  // s
  std::uint8_t relativePointingLatched;
  std::uint8_t relativePointingDegraded;
  double predictedPositionCovariance[9];  // m², column by column
  double predictedVelocityCovariance[9];  // (m/s)²
  std::uint8_t sensorUsed[kSensorSlotCount];
  ReferenceMeasurementIndicators referenceIndicators;
  std::int32_t slotModes[kSensorSlotCount];
  // Failure report: the last pass of each filter and the count of refused roots and updates of the run.
  FilterPassReport passReport[3];
  std::uint8_t relayoutFactorFailed;
  std::uint8_t groupAdaptationRefused;  // the adapted groups did not fit the capacity and were kept
  std::uint32_t squareRootFailures;
  std::uint8_t block15Reset;  // set by mode changes; cleared by the conditioning
  // Measurement models by family; a family without one uses no measurement.
  MeasurementModelTable models;
  AidingModelInputs modelInputs;
  // Written by the models themselves, which see the state read-only.
  mutable AidingModelMemories modelMemories;
  KalmanOutputs outputs;
  // Work matrices.
  double extracted[kMaxStateCount * kMaxSigmaPointCount];
  double propagated[kMaxStateCount * kMaxUnpackedColumns];
  double prior[kMaxStateCount * kMaxSigmaPointCount];
  GatingResult gating;
  double bank[17 * 300];
  double selected[kMaxStateCount * kMaxSigmaPointCount];
  std::int32_t rejectionKind[kSensorSlotCount];
  std::int32_t attenuationKind[kSensorSlotCount];
  RelayoutWork relayoutWork;
  RelayoutResult relayout;
};

#endif  // VORNA_CORE_KALMAN_CYCLE_STATE_H
