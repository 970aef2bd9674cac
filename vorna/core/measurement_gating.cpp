#include "vorna/core/measurement_gating.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "vorna/core/dense_kernels.h"
#include "vorna/core/measurement_prediction.h"
#include "vorna/core/sigma_statistics.h"
#include "vorna/core/small_kernels.h"
#include "vorna/core/vector_kernels.h"

namespace {

// Low-pass filter of the per-slot log-likelihood: both input taps take the current term.
constexpr double kFilterInputGain = 0.04979797785108002;
constexpr double kFilterFeedbackGain = 0.9004040442978398;
constexpr double kInconsistentNoiseFactor = 3.0;
// A measurement whose innovation spreads beyond this many times its noise is applied in steps.
constexpr double kProgressiveSpreadRatio = 100.0;
constexpr double kProgressiveStepRatio = 10.0;
constexpr int kProgressiveMaxSteps = 8;

bool usedStatus(std::int32_t status) {
  return status == kSlotAccepted || status == kSlotAttenuated || status == kSlotKeptInconsistent;
}

void resetStack(MeasurementStack& stack) { stack.rows = 0; }

// Appends one slot's rows: the vectors, the sigma rows of every column and the weighted noise root as a
// diagonal block.
void pushRows(const SlotMeasurement& s, int columns, double weight, MeasurementStack& stack) {
  const int v = stack.rows;
  const int m = s.rows;
  for (int r = 0; r < m; ++r) {
    stack.innovation[v + r] = s.innovation[r];
    stack.predictedMean[v + r] = s.predictedMean[r];
    stack.centralInnovation[v + r] = s.centralInnovation[r];
    for (int j = 0; j < columns; ++j)
      stack.sigmaRows[v + r + kMaxMeasurementRows * j] = s.sigmaRows[r + m * j];
  }
  for (int b = 0; b < m; ++b) {
    for (int a = 0; a < kMaxMeasurementRows; ++a) stack.noiseRoot[a + kMaxMeasurementRows * (v + b)] = 0.0;
    for (int a = 0; a < m; ++a)
      stack.noiseRoot[v + a + kMaxMeasurementRows * (v + b)] = weight * s.noiseRoot[a + m * b];
  }
  for (int b = 0; b < v; ++b) {
    for (int a = 0; a < m; ++a) stack.noiseRoot[v + a + kMaxMeasurementRows * b] = 0.0;
  }
  stack.rows = v + m;
}

// Moves `count` rows starting at `from` of one stack to `to` of another, with their noise block.
void moveRows(const MeasurementStack& in, int from, int count, int columns, MeasurementStack& out, int to) {
  for (int r = 0; r < count; ++r) {
    out.innovation[to + r] = in.innovation[from + r];
    out.predictedMean[to + r] = in.predictedMean[from + r];
    out.centralInnovation[to + r] = in.centralInnovation[from + r];
    for (int j = 0; j < columns; ++j) {
      out.sigmaRows[to + r + kMaxMeasurementRows * j] = in.sigmaRows[from + r + kMaxMeasurementRows * j];
    }
  }
  for (int b = 0; b < count; ++b) {
    for (int a = 0; a < count; ++a) {
      out.noiseRoot[to + a + kMaxMeasurementRows * (to + b)] =
          in.noiseRoot[from + a + kMaxMeasurementRows * (from + b)];
    }
  }
}

// Slots 1 and 2 (and 3 and 4) are the position and the altitude of one GNSS receiver: one rejected makes
// the other's accepted or attenuated measurement rejected as well.
void applyPairRule(std::int32_t* status, double* rowCount, int first, int second) {
  const std::int32_t a = status[first];
  const std::int32_t b = status[second];
  if (a == kSlotRejected && (b == kSlotAccepted || b == kSlotAttenuated)) {
    status[second] = kSlotRejected;
    rowCount[second] = 0.0;
  }
  if (b == kSlotRejected && (a == kSlotAccepted || a == kSlotAttenuated)) {
    status[first] = kSlotRejected;
    rowCount[first] = 0.0;
  }
}

}  // namespace

void vorna_gateThresholds(const GatingSettings& settings, std::int32_t slot, double& rejection,
                          double& attenuation) {
  if (settings.thresholdSetup == 2) {
    rejection = settings.userRejection[slot];
    attenuation = settings.userAttenuation[slot];
    return;
  }
  const std::int32_t rejectionKind = settings.rejectionKind[slot];
  rejection = rejectionKind == 3 ? 3.0 : (rejectionKind == 4 ? 1.0 : settings.defaultRejection);
  const std::int32_t attenuationKind = settings.attenuationKind[slot];
  attenuation = attenuationKind == 3 ? 1.0 : (attenuationKind == 4 ? 0.0 : settings.attenuationThreshold);
}

std::int32_t vorna_classifyMeasurement(double d, std::int32_t mode, double rejection, double attenuation,
                                       double inconsistencyCoefficient, double& weight) {
  weight = 1.0;
  if (mode == 2) return kSlotEvaluatedOff;
  if (mode == 3) return kSlotEvaluatedNotThisCycle;
  if (mode == 4) return kSlotNotEvaluated;
  if (d < rejection) {
    if (d < attenuation) return kSlotAccepted;
    weight = (rejection - attenuation) / (rejection - d);
    return kSlotAttenuated;
  }
  if (mode == 1) {
    if (d < rejection * inconsistencyCoefficient) {
      weight = kInconsistentNoiseFactor;
      return kSlotKeptInconsistent;
    }
    return kSlotInconsistent;
  }
  return kSlotRejected;
}

void vorna_solveLinear(const double* a, MatrixSize aSize, const double* b, std::int32_t bLength, double* x) {
  const int m = aSize.rows;
  const int p = aSize.columns;
  if (p <= 0) return;
  for (int k = 0; k < p; ++k) x[k] = 0.0;
  if (m <= 0 || bLength <= 0) return;
  if (m == p) {
    for (int k = 0; k < m; ++k) x[k] = b[k];
    // A zero pivot is left to IEEE arithmetic: the solution is then infinite or NaN and fails the gate.
    vorna_luSolve(a, m, x, 1);
    return;
  }
  vorna_qrSolve(a, m, p, b, 1, x);
}

namespace {

// True when a diagonal element of the slot's (triangular) innovation factor or of its noise root is zero
// or not finite: without spread the measurement cannot be gated, and without noise it would leave the
// posterior covariance singular.
bool degenerateWhitening(const SlotMeasurement& s) {
  const int diagonal = s.rows < s.whiteningColumns ? s.rows : s.whiteningColumns;
  if (s.rows > 0 && diagonal <= 0) return true;
  for (int i = 0; i < diagonal; ++i) {
    const double v = s.whitening[i + s.rows * i];
    if (v == 0.0 || !std::isfinite(v)) return true;
  }
  for (int i = 0; i < s.rows; ++i) {
    const double r = s.noiseRoot[i + s.rows * i];
    if (r == 0.0 || !std::isfinite(r)) return true;
  }
  return false;
}

// The rows of the slots still in use, moved from the stack in slot order into the compacted stack, with
// their noise roots decoupled from the rows before them.
void compactRows(MeasurementSlotRecords& records, MeasurementStageState& work, int columns) {
  MeasurementStack& compact = work.compacted;
  resetStack(compact);
  for (int slot = 1; slot < kSensorSlotCount; ++slot) {
    const int count = static_cast<int>(vorna_roundHalfAway(records.rowCount[slot]));
    if (count == 0) continue;
    const int from = static_cast<int>(vorna_roundHalfAway(records.firstRow[slot]));
    moveRows(work.stack, from, count, columns, compact, compact.rows);
    for (int b = 0; b < compact.rows; ++b) {
      for (int a = 0; a < count; ++a) {
        compact.noiseRoot[compact.rows + a + kMaxMeasurementRows * b] = 0.0;
        compact.noiseRoot[b + kMaxMeasurementRows * (compact.rows + a)] = 0.0;
      }
    }
    records.firstRow[slot] = compact.rows;
    compact.rows += count;
  }
}

// The upper factor of the innovation covariance of the v = compact.rows rows, into work.innovationFactor.
void factorInnovationCovariance(const FilterWeights& weights, int n, int columns,
                                const MeasurementStack& compact, MeasurementStageState& work) {
  const int v = compact.rows;
  // B = Aᵀ with A = [√Wc·(Y_j − ŷ) for j = 1..2n, noise root]; Bᵀ·B = Pzz, so the R of B's QR is the
  // upper factor of the innovation covariance.
  const int deviationColumns = 2 * n < columns - 1 ? 2 * n : columns - 1;
  const int bRows = deviationColumns + v;
  for (int j = 0; j < deviationColumns; ++j) {
    for (int r = 0; r < v; ++r) {
      work.compound[j + bRows * r] =
          weights.sqrtWc * (work.predicted[r + v * (j + 1)] - compact.predictedMean[r]);
    }
  }
  for (int k = 0; k < v; ++k) {
    for (int r = 0; r < v; ++r) work.compound[deviationColumns + k + bRows * r] = work.noiseRoot[r + v * k];
  }
  vorna_qrFactor(work.compound, bRows, v, work.factor);
  // Rows of R with a negative diagonal are turned, which leaves Rᵀ·R as it is.
  for (int r = 0; r < v; ++r) {
    const double sign = work.factor[r + bRows * r] < 0.0 ? -1.0 : 1.0;
    for (int c = 0; c < v; ++c) {
      work.innovationFactor[c + v * r] = c >= r ? sign * work.factor[r + bRows * c] : 0.0;
    }
  }
}

}  // namespace

void vorna_sigmaMeanOfColumns(const double* x, MatrixSize size, double columns, const FilterWeights& weights,
                              double* mean) {
  const int n = size.rows;
  const int c = static_cast<int>(columns);
  for (int i = 0; i < n; ++i) {
    double sum = 0.0;
    for (int j = 1; j < c; ++j) sum += x[i + n * j];
    mean[i] = c > 1 ? weights.wm * sum + weights.w0m * x[i] : weights.w0m * x[i];
  }
}

namespace {

// When every measurement weighed in the cycle is an altitude or depth, the states they update: the
// altitude, the vertical velocity and the additive altitude term; every other state is left as it is
// (flagged in considered). Such a measurement tells nothing of the horizontal states but through the
// filter's cross-covariances, and those a vertical channel builds with them (through gravity's change
// with latitude, the Coriolis term, the level) are tiny: a centimetre of depth that the vertical model
// does not explain would move a position known to a kilometre by metres, and the horizontal velocity
// with it, at every measurement.
bool verticalOnly(const MeasurementSlotRecords& records, const GatingSettings& settings, int n,
                  std::uint8_t* considered) {
  if (n < kBaseStateCount || n > kMaxStateCount) return false;
  bool any = false;
  for (int slot = 1; slot < kSensorSlotCount; ++slot) {
    if (records.rowCount[slot] == 0.0) continue;
    if (settings.slotPairs[slot].kind != kKindAltitude) return false;
    any = true;
  }
  if (!any) return false;
  for (int i = 0; i < n; ++i) considered[i] = 1;
  considered[3] = 0;  // altitude
  considered[6] = 0;  // vertical velocity
  if (settings.altitudeTermState >= 0 && settings.altitudeTermState < n)
    considered[settings.altitudeTermState] = 0;
  return true;
}

// The sigma-point update of x by the compacted rows, into work.updateOutputs; spread is the largest ratio
// of a row's innovation spread to its noise.
SigmaUpdateOutcome updateWithRows(const double* x, MatrixSize xSize, const FilterWeights& weights,
                                  std::int32_t form, const std::uint8_t* considered,
                                  MeasurementStageState& work, double* spread) {
  const int n = xSize.rows;
  const int columns = xSize.columns;
  const MeasurementStack& compact = work.compacted;
  const int v = compact.rows;
  std::int32_t length = 0;
  vorna_sigmaPointMean(x, xSize, static_cast<std::uint16_t>(n), static_cast<std::uint16_t>(columns), weights,
                       work.mean, length);
  for (int j = 0; j < columns; ++j) {
    for (int r = 0; r < v; ++r) work.predicted[r + v * j] = compact.sigmaRows[r + kMaxMeasurementRows * j];
  }
  for (int b = 0; b < v; ++b) {
    for (int a = 0; a < v; ++a) work.noiseRoot[a + v * b] = compact.noiseRoot[a + kMaxMeasurementRows * b];
  }
  factorInnovationCovariance(weights, n, columns, compact, work);
  if (spread != nullptr) {
    *spread = 0.0;
    for (int r = 0; r < v; ++r) {
      const double noise = std::abs(work.noiseRoot[r + v * r]);
      const double ratio = noise > 0.0 ? std::abs(work.innovationFactor[r + v * r]) / noise : 0.0;
      if (ratio > *spread) *spread = ratio;
    }
  }
  SigmaUpdateInputs in{};
  in.sigmaPoints = x;
  in.sigmaSize = xSize;
  in.mean = work.mean;
  in.predicted = work.predicted;
  in.rows = v;
  in.predictedMean = compact.predictedMean;
  in.innovationFactor = work.innovationFactor;
  in.noiseFactor = work.noiseRoot;
  in.innovation = compact.innovation;
  in.centralInnovation = compact.centralInnovation;
  in.form = form;
  in.considered = considered;
  return vorna_sigmaPointUpdate(in, weights, work.update, work.updateOutputs);
}

// The slot's measurement by its family's model on the sigma points of context, into work.slot (left
// unavailable when the family has no model).
const SlotMeasurement& evaluateSlot(int slot, const GatingSettings& settings,
                                    const MeasurementModelTable& models, const MeasurementContext& context,
                                    MeasurementStageState& work) {
  std::int32_t family = settings.slotPairs[slot].kind;
  if (family < 1 || family > kMeasurementFamilyCount) family = kMeasurementFamilyCount;
  SlotMeasurement& s = work.slot;
  s.availability = 0;
  s.rows = 0;
  s.whiteningColumns = 0;
  if (models.byFamily[family] != nullptr)
    models.byFamily[family](family, settings.slotPairs[slot].index, context, s);
  return s;
}

// A measurement far more precise than the prior's spread (a first fix after a long coast, a heading known
// to tens of degrees) meets the measurement model's curvature across the sigma points: one update leaves
// the estimate off and its covariance wide by that curvature, and the next fix is then refused. The
// measurement is applied instead in steps whose noises are the measurement's scaled up (their information
// adds up to the measurement's), each on sigma points drawn from the last, so that each step narrows the
// spread by no more than kProgressiveStepRatio. For a linear model the steps give the single update.
void applyProgressively(const double* x, MatrixSize xSize, const FilterWeights& weights,
                        const GatingSettings& settings, const MeasurementModelTable& models,
                        const MeasurementContext& context, const MeasurementSlotRecords& records,
                        const double* slotWeight, const std::uint8_t* considered, double spread,
                        MeasurementStageState& work, double* posterior) {
  const int n = xSize.rows;
  const int columns = xSize.columns;
  const size_t bytes = sizeof(double) * static_cast<size_t>(n * columns);
  const int steps = std::min(kProgressiveMaxSteps,
                             static_cast<int>(std::ceil(std::log(spread) / std::log(kProgressiveStepRatio))));
  if (steps < 2) return;
  // Step k takes the share f^(2(k−1))·(f²−1)/(f^(2·steps)−1) of the measurement's information.
  const double f2 = kProgressiveStepRatio * kProgressiveStepRatio;
  const double total = std::pow(f2, steps) - 1.0;
  std::memcpy(work.progressive, x, bytes);
  // Each step sets the first row of every slot it stacks; the rest of the records stay as they are.
  MeasurementSlotRecords rows = records;
  for (int k = 0; k < steps; ++k) {
    const double share = std::pow(f2, k) * (f2 - 1.0) / total;
    const double noiseScale = 1.0 / std::sqrt(share);
    const MeasurementContext stepContext{work.progressive, xSize, context.weights, context.state,
                                         context.fixture};
    resetStack(work.stack);
    for (int slot = 1; slot < kSensorSlotCount; ++slot) {
      if (rows.rowCount[slot] == 0.0) continue;
      const SlotMeasurement& s = evaluateSlot(slot, settings, models, stepContext, work);
      if (s.availability != 1 || s.rows != static_cast<int>(vorna_roundHalfAway(rows.rowCount[slot])) ||
          degenerateWhitening(s)) {
        return;  // the model no longer holds on the narrowed points: keep the single update
      }
      rows.firstRow[slot] = work.stack.rows;
      pushRows(s, columns, slotWeight[slot] * noiseScale, work.stack);
    }
    compactRows(rows, work, columns);
    if (updateWithRows(work.progressive, xSize, weights, settings.form, considered, work, nullptr) !=
        SigmaUpdateOutcome::kApplied) {
      return;
    }
    std::memcpy(work.progressive, work.updateOutputs.sigmaPoints, bytes);
  }
  std::memcpy(posterior, work.progressive, bytes);
}

}  // namespace

void vorna_gateAndUpdateMeasurements(const double* x, MatrixSize xSize, const FilterWeights& weights,
                                     const GatingSettings& settings, const MeasurementModelTable& models,
                                     const MeasurementContext& context, MeasurementSlotRecords& records,
                                     MeasurementStageState& work, GatingResult& out) {
  const int n = xSize.rows;
  const int columns = xSize.columns;
  resetStack(work.stack);
  work.started = 1;
  double logLikelihood = 0.0;
  double slotWeight[kSensorSlotCount];
  for (int slot = 0; slot < kSensorSlotCount; ++slot) {
    slotWeight[slot] = 1.0;
    records.status[slot] = kSlotNoMeasurement;
    records.firstRow[slot] = 0.0;
    records.rowCount[slot] = 0.0;
  }

  for (int slot = 1; slot < kSensorSlotCount; ++slot) {
    if (settings.pending[slot] == 0) continue;
    const SlotMeasurement& s = evaluateSlot(slot, settings, models, context, work);
    const std::int32_t mode = settings.slotModes[slot];
    std::int32_t status = kSlotNoMeasurement;
    double term = 0.0;
    if (s.availability == 1 && s.rows >= 0 && s.rows <= kMaxSlotRows && !degenerateWhitening(s)) {
      double rejection = 0.0;
      double attenuation = 0.0;
      vorna_gateThresholds(settings, slot, rejection, attenuation);
      double d = 0.0;
      if (mode != 4) {
        double whitened[kMaxSlotRows] = {0.0, 0.0, 0.0};
        const MatrixSize whiteningSize{s.rows, s.whiteningColumns};
        vorna_solveLinear(s.whitening, whiteningSize, s.innovation, s.rows, whitened);
        d = vorna_vectorNorm(s.whiteningColumns, whitened);
        // −d is the logarithm of exp(−d); taken directly it stays finite where exp(−d) underflows.
        term = -d;
      }
      double weight = 1.0;
      status = vorna_classifyMeasurement(d, mode, rejection, attenuation, settings.inconsistencyCoefficient,
                                         weight);
      if (mode != 2 && mode != 3 && mode != 4) logLikelihood += term;
      slotWeight[slot] = weight;
      if (usedStatus(status)) {
        if (work.stack.rows + s.rows < kStackRowBound) {
          records.firstRow[slot] = work.stack.rows;
          records.rowCount[slot] = s.rows;
          pushRows(s, columns, weight, work.stack);
        } else {
          status = kSlotStackFull;
        }
      }
      records.lastLogLikelihood[slot] = term;
      records.filteredLogLikelihood[slot] =
          kFilterInputGain * (term + term) + kFilterFeedbackGain * records.filteredLogLikelihood[slot];
    } else {
      // A measurement that cannot be weighed is left out alone, so the joint update of the others runs.
      if (s.availability == 1) status = mode == 2 ? kSlotEvaluatedOff : kSlotUnavailable5;
      if (s.availability == 5) status = mode == 2 ? kSlotEvaluatedOff : kSlotUnavailable5;
      if (s.availability == 8) status = mode == 2 ? kSlotEvaluatedOff : kSlotUnavailable8;
      records.lastLogLikelihood[slot] = 0.0;
    }
    records.status[slot] = status;
  }

  // The pair rule on the statuses as they came out of the loop, then the rows of the slots still in use,
  // in slot order.
  applyPairRule(records.status, records.rowCount, 1, 2);
  applyPairRule(records.status, records.rowCount, 3, 4);
  compactRows(records, work, columns);
  const MeasurementStack& compact = work.compacted;

  const int v = compact.rows;
  std::memcpy(out.sigmaPoints, x, sizeof(double) * static_cast<size_t>(n * columns));
  out.sigmaSize = xSize;
  out.outcome = SigmaUpdateOutcome::kApplied;
  if (v > 0) {
    std::uint8_t considered[kMaxStateCount];
    const std::uint8_t* vertical = verticalOnly(records, settings, n, considered) ? considered : nullptr;
    double spread = 0.0;
    out.outcome = updateWithRows(x, xSize, weights, settings.form, vertical, work, &spread);
    if (out.outcome == SigmaUpdateOutcome::kApplied) {
      std::memcpy(out.sigmaPoints, work.updateOutputs.sigmaPoints,
                  sizeof(double) * static_cast<size_t>(n * columns));
      // An infinite spread has no steps to share it: the single update stands.
      if (spread > kProgressiveSpreadRatio && std::isfinite(spread)) {
        applyProgressively(x, xSize, weights, settings, models, context, records, slotWeight, vertical,
                           spread, work, out.sigmaPoints);
      }
    } else {
      // The prior set stays; nothing of this cycle was applied.
      for (int slot = 1; slot < kSensorSlotCount; ++slot) {
        if (records.rowCount[slot] != 0.0) {
          records.status[slot] = kSlotUpdateFailed;
          records.rowCount[slot] = 0.0;
        }
      }
    }
  }
  std::uint16_t accepted = 0;
  int consistent = 0;
  for (int slot = 1; slot < kSensorSlotCount; ++slot) {
    if (usedStatus(records.status[slot]) && accepted < 65535) ++accepted;
    // A measurement kept in spite of its rejection test speaks against the set it updated.
    if (records.status[slot] == kSlotAccepted || records.status[slot] == kSlotAttenuated)
      consistent += static_cast<int>(records.rowCount[slot]);
  }
  std::memcpy(records.statusCopy, records.status, sizeof(records.status));
  out.acceptedCount = accepted;
  out.rowsUsed = static_cast<std::uint16_t>(out.outcome == SigmaUpdateOutcome::kApplied ? v : 0);
  out.consistentRows = static_cast<std::uint16_t>(out.rowsUsed != 0 ? std::min(consistent, 65535) : 0);
  out.logLikelihood = logLikelihood;
  for (int i = 0; i < kBaseStateCount; ++i) out.baseChange[i] = i < n ? out.sigmaPoints[i] - x[i] : 0.0;
}
