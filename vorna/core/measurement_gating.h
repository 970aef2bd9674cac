// Measurement gating of one Kalman cycle and the joint square-root update of every accepted measurement.
//
// For each aiding slot 1..99 with a pending measurement, in slot order, the measurement model of the
// slot's family builds its innovation and its sigma-point rows. The innovation, whitened by the model's
// factor, is tested against the slot's rejection and attenuation thresholds; accepted rows are stacked
// (at most 19 rows in one cycle) with their noise roots on a block diagonal. The GNSS position/altitude
// pairs reject together. One update then applies every stacked row: the innovation covariance factor
// comes from a QR factorisation of the weighted measurement deviations beside the noise roots.
//
// Measurement models plug in through a table of functions by family (1 position ... 15 external
// horizontal velocity). A family without a model uses none of its slots' measurements (status 0).
//
// Slot statuses (what the engine sees through the status outputs):
//   0 no pending measurement (or no model for it)   6 slot mode 2: evaluated, not used
//   1 accepted                                      7 slot mode 3: evaluated, not used this cycle
//   2 rejected (or dropped by the GNSS pair rule)   8 availability 8 from the model
//   3 accepted with attenuated weight               9 slot mode 4: not evaluated
//   4 inconsistent but kept (mode 1, noise × 3)    10 mode 1, inconsistent beyond the coefficient
//   5 availability 5 from the model                11 accepted but not applied: the stack was full
//                                                  12 accepted but not applied: the joint update failed
#ifndef VORNA_CORE_MEASUREMENT_GATING_H
#define VORNA_CORE_MEASUREMENT_GATING_H

#include <cstdint>

#include "vorna/core/kalman_state_layout.h"
#include "vorna/core/matrix_size.h"
#include "vorna/core/measurement_update.h"
#include "vorna/core/sigma_points.h"
#include "vorna/library_constants.h"

struct VornaState;

inline constexpr int kMeasurementFamilyCount = 15;
inline constexpr int kMaxSlotRows = 3;
// Rows are stacked while V + m stays below this bound, so at most 19 rows are ever stacked.
inline constexpr int kStackRowBound = 20;

enum SlotStatus : std::int32_t {
  kSlotNoMeasurement = 0,
  kSlotAccepted = 1,
  kSlotRejected = 2,
  kSlotAttenuated = 3,
  kSlotKeptInconsistent = 4,
  kSlotUnavailable5 = 5,
  kSlotEvaluatedOff = 6,
  kSlotEvaluatedNotThisCycle = 7,
  kSlotUnavailable8 = 8,
  kSlotNotEvaluated = 9,
  kSlotInconsistent = 10,
  kSlotStackFull = 11,
  kSlotUpdateFailed = 12,
};

// What a measurement model gives for one slot. Matrices are column-major with leading dimension `rows`.
struct SlotMeasurement {
  std::int32_t availability;        // 1: ready for gating; 5 and 8: not usable; anything else: no measurement
  std::int32_t rows;                // m, at most 3
  double innovation[kMaxSlotRows];  // ν
  double whitening[kMaxSlotRows * kMaxSlotRows];         // S (m × p): d = ‖S \ ν‖
  std::int32_t whiteningColumns;                         // p
  double predictedMean[kMaxSlotRows];                    // ŷ
  double centralInnovation[kMaxSlotRows];                // ν0, applied to the central sigma point
  double sigmaRows[kMaxSlotRows * kMaxSigmaPointCount];  // Y (m × N)
  double noiseRoot[kMaxSlotRows * kMaxSlotRows];         // R½ (m × m)
};

// What the models read: the prior sigma points, the weights and the library state (null in fixtures),
// and a caller's own data.
struct MeasurementContext {
  const double* sigmaPoints;
  MatrixSize sigmaSize;
  const FilterWeights* weights;
  const VornaState* state;
  const void* fixture;
};

using SlotMeasurementModel = void (*)(std::int32_t family, std::int32_t index,
                                      const MeasurementContext& context, SlotMeasurement& out);

struct MeasurementModelTable {
  SlotMeasurementModel byFamily[kMeasurementFamilyCount + 1];  // entry 0 unused
};

// The gating inputs of one cycle, every table indexed by slot (100 entries, slot 0 unused).
struct GatingSettings {
  std::int32_t thresholdSetup;  // 2 user thresholds, anything else the default set-up
  const double* userRejection;
  const double* userAttenuation;
  const std::int32_t* rejectionKind;
  const std::int32_t* attenuationKind;
  double attenuationThreshold;          // 3.0 unless set
  double inconsistencyCoefficient;      // 100.0 unless set
  double defaultRejection;              // 5.0
  const std::int32_t* slotModes;        // 0 usable, 1 usable kept when inconsistent, 2, 3, 4 see above
  const SensorSlot* slotPairs;          // (family, index within the family)
  const std::int16_t* pending;          // non-zero: a measurement is pending
  std::int32_t form;                    // update form (0 redraw)
  std::int32_t altitudeTermState = -1;  // 0-based state of the additive altitude term, −1 without it
};

// Per-slot records, kept in the library state; each call rewrites the statuses and row records.
struct MeasurementSlotRecords {
  std::int32_t status[kSensorSlotCount];
  std::int32_t statusCopy[kSensorSlotCount];
  double firstRow[kSensorSlotCount];
  double rowCount[kSensorSlotCount];
  double lastLogLikelihood[kSensorSlotCount];
  double filteredLogLikelihood[kSensorSlotCount];
};

// The stacked rows of one cycle.
struct MeasurementStack {
  std::int32_t rows;  // V
  double innovation[kMaxMeasurementRows];
  double predictedMean[kMaxMeasurementRows];
  double centralInnovation[kMaxMeasurementRows];
  double sigmaRows[kMaxMeasurementRows * kMaxSigmaPointCount];  // row r at r + 20·j
  double noiseRoot[kMaxMeasurementRows * kMaxMeasurementRows];  // 20 × 20, block diagonal
};

// Work storage of one filter instance.
struct MeasurementStageState {
  SlotMeasurement slot;
  MeasurementStack stack;
  MeasurementStack compacted;
  double mean[kMaxStateCount];
  double predicted[kMaxMeasurementRows * kMaxSigmaPointCount];  // compact V × N
  double noiseRoot[kMaxMeasurementRows * kMaxMeasurementRows];  // compact V × V
  double compound[(2 * kMaxStateCount + kMaxMeasurementRows) * kMaxMeasurementRows];
  double factor[(2 * kMaxStateCount + kMaxMeasurementRows) * kMaxMeasurementRows];
  double innovationFactor[kMaxMeasurementRows * kMaxMeasurementRows];  // S_yyᵀ, lower
  SigmaUpdateWork update;
  SigmaUpdateOutputs updateOutputs;
  double progressive[kMaxStateCount * kMaxSigmaPointCount];  // the sigma points between steps of an update
  std::uint8_t started;
};

struct GatingResult {
  double sigmaPoints[kMaxStateCount * kMaxSigmaPointCount];  // posterior set, leading dimension n
  MatrixSize sigmaSize;
  std::uint16_t acceptedCount;   // measurements applied
  std::uint16_t rowsUsed;        // measurement components applied
  std::uint16_t consistentRows;  // of them, those of measurements within their rejection threshold
  double logLikelihood;          // Σ −d over the gated slots of modes other than 2, 3, 4
  double baseChange[kBaseStateCount];
  SigmaUpdateOutcome outcome;
};

// The default set-up's thresholds of a slot: rejection 3, 1 or `defaultRejection` for the kinds 3, 4 and
// any other; attenuation 1, 0 or the attenuation threshold likewise.
void vorna_gateThresholds(const GatingSettings& settings, std::int32_t slot, double& rejection,
                          double& attenuation);

// Status of one gated slot from its normalised innovation d (NaN rejects) and its mode; weight is the
// factor applied to its noise root (1 unless attenuated or kept inconsistent).
std::int32_t vorna_classifyMeasurement(double d, std::int32_t mode, double rejection, double attenuation,
                                       double inconsistencyCoefficient, double& weight);

// x = A \ b for a small A (m × p, at most nine entries): LU with partial pivoting when square, the basic
// least-squares solution otherwise; returns the p values of x (zeros for an empty A).
void vorna_solveLinear(const double* a, MatrixSize aSize, const double* b, std::int32_t bLength, double* x);

// Weighted mean of the first `columns` columns (truncated) of X (n × ·): Wm·Σ_{j≥1} X_j first, then
// W0m·X_0 added; with one column only the first term.
void vorna_sigmaMeanOfColumns(const double* x, MatrixSize size, double columns, const FilterWeights& weights,
                              double* mean);

void vorna_gateAndUpdateMeasurements(const double* x, MatrixSize xSize, const FilterWeights& weights,
                                     const GatingSettings& settings, const MeasurementModelTable& models,
                                     const MeasurementContext& context, MeasurementSlotRecords& records,
                                     MeasurementStageState& work, GatingResult& out);

#endif  // VORNA_CORE_MEASUREMENT_GATING_H
