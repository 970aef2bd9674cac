#include "vorna/core/measurement_slot_models.h"

#include "vorna/core/kalman_cycle.h"
#include "vorna/core/measurement_models.h"
#include "vorna/core/sigma_unpacking.h"
#include "vorna/vorna_state.h"

namespace {

// ZUPT configuration entry of the speed ZUPT and of the relative-speed ZUPT.
constexpr int kSpeedZuptEntry = 0;
constexpr int kRelativeSpeedZuptEntry = 4;

// Work storage of one model call, on the stack: nothing is kept between calls.
struct SlotModelWork {
  SigmaPointQuantities quantities;
  KindPrediction kind;
  MeasurementPrediction prediction;
};

void unpack(const MeasurementContext& context, SigmaPointQuantities& out) {
  const KalmanState& k = context.state->core.kalman;
  vorna_unpackSigmaColumns(context.sigmaPoints, context.sigmaSize, k.layout.stateGroupEstimated, k.errorModel,
                           static_cast<std::uint16_t>(context.sigmaSize.columns), out);
}

}  // namespace

void vorna_slotMeasurementOf(const MeasurementPrediction& p, SlotMeasurement& out) {
  const int m = p.rows;
  out.availability = p.validity;
  out.rows = m;
  out.whiteningColumns = m;
  for (int r = 0; r < m; ++r) {
    out.innovation[r] = p.innovation[r];
    out.predictedMean[r] = p.mean[r];
    out.centralInnovation[r] = p.centralInnovation[r];
  }
  for (int i = 0; i < m * m; ++i) out.whitening[i] = p.factor[i];
  for (int j = 0; j < p.columns; ++j)
    for (int r = 0; r < m; ++r) out.sigmaRows[r + m * j] = p.predicted[r + m * j];
  for (int c = 0; c < m; ++c)
    for (int r = 0; r < m; ++r) out.noiseRoot[r + m * c] = p.noise[r + p.noiseSize * c];
}

void vorna_speedZuptSlotModel(std::int32_t family, std::int32_t, const MeasurementContext& context,
                              SlotMeasurement& out) {
  out.availability = 0;
  if (context.state == nullptr) return;
  const VornaState& s = *context.state;
  SlotModelWork work;
  unpack(context, work.quantities);
  const bool relative = family == kKindRelativeSpeedZupt;
  const double* sigma = s.zupt.kinds[relative ? kRelativeSpeedZuptEntry : kSpeedZuptEntry].noiseSd;
  const double* velocity = s.core.imuStep.kalmanCycleSnapshot.navigation.velocity;
  vorna_speedZuptModel(velocity, sigma, relative, work.quantities, context.sigmaSize.columns, work.kind);
  vorna_predictionTail(work.kind, context.sigmaSize.columns, context.sigmaSize.rows, *context.weights,
                       work.prediction);
  vorna_slotMeasurementOf(work.prediction, out);
}

void vorna_registerMeasurementModels(VornaState& state) {
  vorna_setMeasurementModel(state, kKindSpeedZupt, vorna_speedZuptSlotModel);
  vorna_setMeasurementModel(state, kKindRelativeSpeedZupt, vorna_speedZuptSlotModel);
}
