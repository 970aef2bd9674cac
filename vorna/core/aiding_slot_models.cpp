/*
 * Each slot model here turns one measurement of the library state into the prediction the gating
 * works with. A model sets the availability to 0, gathers its inputs and the navigation history at
 * the measurement's time, unpacks the sigma points into a work area on the stack, calls the model
 * of its kind and ends in finish. An early return leaves only an availability code in the output.
 * The two window kinds also keep the last vertical-velocity correction in the state's model
 * memories, so each run depends on the one before it. The models are reached through the state's
 * measurement-model table, which the registration at the end fills.
 */
#include "vorna/core/aiding_slot_models.h"

#include <cmath>

#include "vorna/core/kalman_cycle.h"
#include "vorna/core/measurement_models.h"
#include "vorna/core/measurement_slot_models.h"
#include "vorna/core/navigation_history.h"
#include "vorna/core/sigma_unpacking.h"
#include "vorna/core/velocity_vector_model.h"
#include "vorna/vorna_state.h"

namespace {

// Entry of the transverse ZUPT among the resolved zero-update kinds (slots 52 to 57).
constexpr int kTransverseZuptEntry = 1;

// Work area of one call, filled in the order of its fields: unpack writes the quantities, the
// kind's model derives the kind prediction from them, and finish forms the measurement prediction
// from that.
struct SlotModelWork {
  SigmaPointQuantities quantities;
  KindPrediction kind;
  MeasurementPrediction prediction;
};

// Has to run before the kind's model, which reads the quantities. The layout's estimated-group
// flags and the error model must be those the sigma points were built with, since they decide
// which row belongs to which state.
void unpack(const MeasurementContext& context, SigmaPointQuantities& out) {
  const KalmanState& k = context.state->core.kalman;
  vorna_unpackSigmaColumns(context.sigmaPoints, context.sigmaSize, k.layout.stateGroupEstimated, k.errorModel,
                           static_cast<std::uint16_t>(context.sigmaSize.columns), out);
}

// Hands the kind's prediction over, or only its validity when the kind cannot be used.
void finish(const MeasurementContext& context, SlotModelWork& work, SlotMeasurement& out) {
  // On this path only the availability is written; the other fields of the output stay as the
  // caller left them.
  if (work.kind.validity != kValidityUsable) {
    out.availability = work.kind.validity;
    return;
  }
  // Combines the sigma columns with the context's weights. It must come before the hand-over,
  // which reads nothing but work.prediction.
  vorna_predictionTail(work.kind, context.sigmaSize.columns, context.sigmaSize.rows, *context.weights,
                       work.prediction);
  vorna_slotMeasurementOf(work.prediction, out);
}

// Reduces the configured direction to exactly 1 or -1, so that the models can use it as a sign.
// Zero counts as forward.
double timeDirection(const VornaState& s) { return s.configuration.timeDirection < 0.0 ? -1.0 : 1.0; }

// The correction the window samples after the epoch take; the current one becomes the next run's.
double previousCorrection(WindowCorrectionMemory& memory, double current) {
  // On the first run there is no earlier correction, so the current one serves as both. With
  // corrections 0.2, 0.3 and 0.5 on successive runs the function returns 0.2, 0.2 and 0.3.
  if (memory.started == 0) {
    memory.previous = current;
    memory.started = 1;
  }
  // Read before the overwrite in the next line, otherwise the current correction would come back
  // as the previous one.
  const double previous = memory.previous;
  memory.previous = current;
  return previous;
}

// The integrated-vector lookup at the window's end turns a usable window into 8 while the history
// fills and into 5 when it cannot serve the time.
std::int32_t withIntegratedLookup(const NavigationHistoryState& h, double period, double first, double second,
                                  std::int32_t validity) {
  const HistoryView view = vorna_historyView(h, integratedSignal);
  double value[3];
  vorna_lookupVectorHistory(view, first, period, kFineHistorySpan, kVectorCoarseSpan, value);
  const int code =
      vorna_lookupVectorHistory(view, second, period, kFineHistorySpan, kVectorCoarseSpan, value);
  // A window that is already unusable keeps its own code; the lookup can only downgrade a usable
  // one. Only the code of the second time decides, as the second call replaces the first one's
  // values.
  if (validity != kValidityUsable || code == lookupInterpolated) return validity;
  return code == lookupNotAvailable ? kValidityFilling : kValidityOutside;
}

}  // namespace

// Constrains the motion across the vehicle over a window of one second. It needs no sensor
// reading: the window lies at fixed time arguments, and the noise comes from the resolved
// zero-update triples.
void vorna_transverseZuptSlotModel(std::int32_t, std::int32_t, const MeasurementContext& context,
                                   SlotMeasurement& out) {
  out.availability = 0;
  if (context.state == nullptr) return;
  const VornaState& s = *context.state;
  const double period = s.configuration.kalmanPeriod;
  const double current = s.core.strapdown.verticalVelocityCorrection;
  // Taken before the noise test, so the memory moves on even in a run that is then rejected.
  // Otherwise the next usable run would get a correction that is several runs old.
  const double previous = previousCorrection(s.core.kalmanCycle.modelMemories.transverseZupt, current);
  const double* noise = s.core.aidingData.persistent.resolvedTriples[kTransverseZuptEntry];
  // Without its own noise the kind cannot be weighed, as the other ZUPT kinds: the body-rate term alone
  // would make it an exact constraint.
  if (!(noise[0] > 0.0) || !(noise[1] > 0.0)) {
    // The negated comparisons above also catch a NaN noise value, which a plain test for <= 0
    // would let through.
    out.availability = kValidityOutside;
    return;
  }
  SpeedWindow window;
  std::int32_t validity =
      vorna_lookupSpeedWindow(s.core.histories, period, 0.05, -kSpeedWindowStep, current, previous, window);
  if (validity != kValidityUsable) {
    // Leaves before the sigma points are unpacked, so an unusable window costs only its lookup.
    out.availability = validity;
    return;
  }
  // The two times are the ends of the window, -0.95 and 0.05, one second apart; the lookup at 0.05
  // decides.
  validity = withIntegratedLookup(s.core.histories, period, -0.95, 0.05, validity);
  TransverseZupt in{};
  in.window = &window;
  in.validity = validity;
  in.sigma[0] = noise[0];
  in.sigma[1] = noise[1];
  // The odometer's installation defines the vehicle axes here, so a new odometer misalignment also
  // turns this constraint.
  for (int i = 0; i < 4; ++i) in.misalignmentQuat[i] = s.sensorConfiguration.distanceMisalignment[0][i];
  // Gravity comes from the snapshot taken for the Kalman cycle, not from the running strapdown
  // solution.
  in.gravity = s.core.imuStep.kalmanCycleSnapshot.navigation.gravity[2];
  in.direction = timeDirection(s);
  in.misalignmentEstimated = s.core.kalman.layout.stateGroupEstimated[displacementSensorMisalignment] != 0;
  SlotModelWork work;
  unpack(context, work.quantities);
  vorna_transverseZuptModel(in, work.quantities, context.sigmaSize.columns, work.kind);
  finish(context, work, out);
}

// Compares the odometer's distance with the motion integrated over the second it covers. Same
// course as the transverse ZUPT, but the window is placed by the measurement's time argument and
// the time direction.
void vorna_distanceSlotModel(std::int32_t, std::int32_t, const MeasurementContext& context,
                             SlotMeasurement& out) {
  out.availability = 0;
  if (context.state == nullptr) return;
  const VornaState& s = *context.state;
  const SensorConfiguration& sc = s.sensorConfiguration;
  const double period = s.configuration.kalmanPeriod;
  const double* distance = s.sensorInputs.distance;  // m, m, s
  const double direction = timeDirection(s);
  const double current = s.core.strapdown.verticalVelocityCorrection;
  // This kind has a memory of its own. Sharing one with the transverse ZUPT would make the second
  // model of a cycle see the current correction as the previous one.
  const double previous = previousCorrection(s.core.kalmanCycle.modelMemories.distance, current);
  // A scale factor of −1 leaves the distance undefined (the model divides by 1 + k).
  if (!(std::fabs(1.0 + sc.distanceScaleFactor) > 0.0) || !std::isfinite(sc.distanceScaleFactor)) {
    out.availability = kValidityOutside;
    return;
  }
  // The window starts at the far end of the second and steps back towards the time argument. With
  // a time argument of -1.5 it runs from -0.5 down to -1.5 in forward time, and from -2.5 up to
  // -1.5 in reversed time.
  const double start = direction > 0.0 ? distance[2] + 1.0 : distance[2] - 1.0;
  const double step = direction > 0.0 ? -kSpeedWindowStep : kSpeedWindowStep;
  SpeedWindow window;
  std::int32_t validity =
      vorna_lookupSpeedWindow(s.core.histories, period, start, step, current, previous, window);
  if (validity != kValidityUsable) {
    out.availability = validity;
    return;
  }
  validity = withIntegratedLookup(s.core.histories, period, distance[2], start, validity);
  const std::uint8_t* estimated = s.core.kalman.layout.stateGroupEstimated;
  DistanceMeasurement in{};
  in.window = &window;
  in.validity = validity;
  // The distance goes in unscaled; the scale factor is passed separately, so it must not be
  // applied here as well.
  in.distance = distance[0];
  in.sigma = distance[1];
  in.timeArgument = distance[2];
  for (int i = 0; i < 3; ++i) in.leverArm[i] = sc.distanceLeverArm[i];
  for (int i = 0; i < 4; ++i) in.misalignmentQuat[i] = sc.distanceMisalignment[0][i];
  in.scaleFactor = sc.distanceScaleFactor;
  in.gravity = s.core.imuStep.kalmanCycleSnapshot.navigation.gravity[2];
  in.direction = direction;
  // One estimated group, scale factor or misalignment, is enough to set this flag.
  in.calibrationEstimated =
      estimated[displacementSensorScaleFactor] != 0 || estimated[displacementSensorMisalignment] != 0;
  SlotModelWork work;
  unpack(context, work.quantities);
  vorna_distanceModel(in, work.quantities, context.sigmaSize.columns, work.kind);
  finish(context, work, out);
}

void vorna_gyroReferenceSlotModel(std::int32_t, std::int32_t, const MeasurementContext& context,
                                  SlotMeasurement& out) {
  out.availability = 0;
  if (context.state == nullptr) return;
  const VornaState& s = *context.state;
  // The direction is prepared elsewhere in the cycle's model inputs. This kind uses no navigation
  // history, so there are no lookup codes to pass on.
  const double* u = s.core.kalmanCycle.modelInputs.gyroReferenceDirection;
  // Without a reference direction the rows carry no information and are not reported as used.
  if (!(u[0] != 0.0 || u[1] != 0.0 || u[2] != 0.0)) {
    out.availability = kValidityOutside;
    return;
  }
  SlotModelWork work;
  unpack(context, work.quantities);
  vorna_gyroReferenceModel(u, s.core.imuStep.imuSampleCount, work.quantities, context.sigmaSize.columns,
                           work.kind);
  finish(context, work, out);
}

void vorna_earthFixedRangeSlotModel(std::int32_t, std::int32_t index, const MeasurementContext& context,
                                    SlotMeasurement& out) {
  out.availability = 0;
  // The index counts from 1, so index 1 reads entry 0. An index outside the table leaves the
  // availability at 0.
  if (context.state == nullptr || index < 1 || index > kFixedPointRangeCount) return;
  const VornaState& s = *context.state;
  const EarthFixedRangeInput& r = s.core.kalmanCycle.modelInputs.earthFixedRange[index - 1];
  const double period = s.configuration.kalmanPeriod;
  const std::uint8_t* enables = s.core.kalmanCycle.request.aidingEnables;
  // With either of the first two aiding enables set, the range is dated one second back and its
  // own time is ignored.
  const double delta = (enables[0] != 0 || enables[1] != 0) ? -1.0 : r.time;
  EarthFixedRange in{};
  for (int i = 0; i < 3; ++i) in.point[i] = r.point[i];
  in.range = r.range;
  in.sigma = r.sd;
  // Unlike the window kinds, this model does not test the lookup codes itself. They travel with
  // the inputs, and finish goes by the validity the kind's model returns.
  in.codes[0] = vorna_lookupPositionHistory(s.core.histories, delta, period, in.positionQuat);
  const HistoryView altitude = vorna_historyView(s.core.histories, altitudeSignal);
  in.codes[1] =
      vorna_lookupVectorHistory(altitude, delta, period, kFineHistorySpan, kAttitudeCoarseSpan, &in.altitude);
  SlotModelWork work;
  unpack(context, work.quantities);
  vorna_earthFixedRangeModel(in, work.quantities, context.sigmaSize.columns, work.kind);
  finish(context, work, out);
}

void vorna_velocityVectorSlotModel(std::int32_t, std::int32_t index, const MeasurementContext& context,
                                   SlotMeasurement& out) {
  out.availability = 0;
  if (context.state == nullptr) return;
  const VornaState& s = *context.state;
  const SensorConfiguration& sc = s.sensorConfiguration;
  const NavigationHistoryState& h = s.core.histories;
  const double period = s.configuration.kalmanPeriod;
  std::int32_t axes[3];
  // Each axis is the number of a speed entry counted from 1, or 0 where the vector has no sensor.
  // The first axis must always have one: it indexes the speed table below, and noise[i - 1] would
  // read before the array for i = 0.
  vorna_velocityVectorAxes(index, axes);
  const double* noise = s.core.aidingData.persistent.resolvedTriples[kTransverseZuptEntry];
  VelocityVector in{};
  double sigma[3];
  for (int i = 0; i < 3; ++i) {
    if (axes[i] == 0) {
      // An axis without a sensor is taken as standing still, weighted with the zero-update noise.
      in.speed[i] = 0.0;
      sigma[i] = noise[i - 1];  // the first and second transverse-ZUPT noise values
    } else {
      in.speed[i] = s.sensorInputs.speed[axes[i] - 1].speedValue;
      sigma[i] = s.sensorInputs.speed[axes[i] - 1].speedAux1;
    }
  }
  // The first axis stands for the whole vector: its entry supplies the time argument, lever arm,
  // misalignment and scale factor.
  const int x = axes[0] - 1;
  double delta = s.sensorInputs.speed[x].speedAux2;
  // Formed from the odometer, the vector's first axis is the odometer's speed over the second its
  // distance covers, in m/s, with the odometer's installation; speed entry 19 holds nothing then.
  const bool odometer = index == 7 && s.core.aidingData.persistent.odometerVelocityVector != 0;
  if (odometer) {
    const double* distance = s.sensorInputs.distance;  // per second, its SD in m, its time argument
    // The scale factor is applied here, which is why the model gets 0.0 for it further down;
    // otherwise it would count twice. A distance of 5 with a factor of 0.02 gives 5.1 m/s.
    in.speed[0] = (1.0 + sc.distanceScaleFactor) * distance[0];
    sigma[0] = distance[1];
    // Dates the mean speed at the middle of the second. A time argument of -1.2 becomes -0.7 in
    // forward time and -1.7 in reversed time.
    delta = distance[2] + (timeDirection(s) > 0.0 ? 0.5 : -0.5);
  }
  in.sigma[0] = sigma[0];
  in.sigma[1] = sigma[1];
  in.timeArgument = delta;
  // Looked up for its code alone; the position itself does not enter the model.
  double position[4];
  in.codes[0] = vorna_lookupPositionHistory(h, delta, period, position);
  in.codes[1] = vorna_lookupAttitudeHistory(h, delta, period, in.attitudeQuat);
  in.codes[2] = vorna_lookupVectorHistory(vorna_historyView(h, velocitySignal), delta, period,
                                          kFineHistorySpan, kVectorCoarseSpan, in.velocity);
  in.codes[3] = vorna_lookupVectorHistory(vorna_historyView(h, angularRateSignal), delta, period,
                                          kFineHistorySpan, kVectorCoarseSpan, in.angularRate);
  for (int i = 0; i < 3; ++i) in.leverArm[i] = odometer ? sc.distanceLeverArm[i] : sc.speedLeverArm[x][i];
  for (int i = 0; i < 4; ++i)
    in.misalignmentQuat[i] = odometer ? sc.distanceMisalignment[0][i] : sc.speedMisalignment[x][i];
  in.scaleFactor = odometer ? 0.0 : sc.speedScaleFactor[x];
  in.direction = timeDirection(s);
  in.gravity = s.core.imuStep.kalmanCycleSnapshot.navigation.gravity[2];
  SlotModelWork work;
  unpack(context, work.quantities);
  vorna_velocityVectorModel(in, work.quantities, context.sigmaSize.columns, work.kind);
  finish(context, work, out);
}

void vorna_externalVelocitySlotModel(std::int32_t, std::int32_t, const MeasurementContext& context,
                                     SlotMeasurement& out) {
  out.availability = 0;
  if (context.state == nullptr) return;
  const VornaState& s = *context.state;
  const ExternalVelocityInput& r = s.core.kalmanCycle.modelInputs.externalVelocity;
  const NavigationHistoryState& h = s.core.histories;
  const double period = s.configuration.kalmanPeriod;
  // Dated by the time argument of the first speed input.
  const double delta = s.sensorInputs.speed[0].speedAux2;
  ExternalVelocity in{};
  for (int i = 0; i < 2; ++i) in.velocity[i] = r.velocity[i];
  for (int i = 0; i < 3; ++i) in.noise[i] = r.noise[i];
  in.headingVariance = s.core.kalman.headingVariance;
  // Attitude and angular rate are fetched only for their codes. Of the history, the model receives
  // the position and the velocity.
  double attitude[4], rate[3];
  in.codes[0] = vorna_lookupPositionHistory(h, delta, period, in.positionQuat);
  in.codes[1] = vorna_lookupAttitudeHistory(h, delta, period, attitude);
  in.codes[2] = vorna_lookupVectorHistory(vorna_historyView(h, velocitySignal), delta, period,
                                          kFineHistorySpan, kVectorCoarseSpan, in.navigationVelocity);
  in.codes[3] = vorna_lookupVectorHistory(vorna_historyView(h, angularRateSignal), delta, period,
                                          kFineHistorySpan, kVectorCoarseSpan, rate);
  SlotModelWork work;
  unpack(context, work.quantities);
  vorna_externalVelocityModel(in, work.quantities, context.sigmaSize.columns, work.kind);
  finish(context, work, out);
}

// All models share one signature, so a kind paired with the wrong function would still compile.
// Check the pair when adding a line.
void vorna_registerAidingSlotModels(VornaState& state) {
  vorna_setMeasurementModel(state, kKindTransverseZupt, vorna_transverseZuptSlotModel);
  vorna_setMeasurementModel(state, kKindGyroReference, vorna_gyroReferenceSlotModel);
  vorna_setMeasurementModel(state, kKindEarthFixedRange, vorna_earthFixedRangeSlotModel);
  vorna_setMeasurementModel(state, kKindDistance, vorna_distanceSlotModel);
  vorna_setMeasurementModel(state, kKindVelocityVector, vorna_velocityVectorSlotModel);
  vorna_setMeasurementModel(state, kKindExternalVelocity, vorna_externalVelocitySlotModel);
}
