/*
 * Connects the measurement models to the filter's slots: each adapter gathers its inputs from the
 * library state, unpacks the sigma points, runs its model and passes the result through the common
 * tail into a SlotMeasurement. The adapters set availability to 0 before checking the state
 * pointer and, where a sensor is selected, its index, so a rejected call leaves 0 there. Adapters
 * that read the histories stop after the model unless its validity is usable, while the
 * zero-update and altitude-hold ones go straight to the tail. Registration ties the adapters to
 * their kind numbers.
 */
#include "vorna/core/measurement_slot_models.h"

#include <cmath>

#include "vorna/attitude.h"
#include "vorna/core/aiding_slot_models.h"
#include "vorna/core/kalman_cycle.h"
#include "vorna/core/measurement_models.h"
#include "vorna/core/navigation_history.h"
#include "vorna/core/sigma_unpacking.h"
#include "vorna/geodesy.h"
#include "vorna/vorna_state.h"

namespace {

// Entries of the speed, position and relative-speed ZUPTs among the resolved zero-update kinds (slots 52
// to 57): the preparation leaves there the noise each kind is used with in this cycle.
constexpr int kSpeedZuptEntry = 0;
constexpr int kRotationZuptEntry = 2;
constexpr int kPositionZuptEntry = 3;
constexpr int kRelativeSpeedZuptEntry = 5;

// Points into the state's resolved table rather than copying it, so the noise is the one in force
// when the model reads it. The preparation of the cycle must therefore have run before a
// zero-update adapter is called.
const double* resolvedNoise(const VornaState& s, int entry) {
  return s.core.aidingData.persistent.resolvedTriples[entry];
}

// Work storage of one model call, on the stack: nothing is kept between calls.
struct SlotModelWork {
  // The three members are filled in order by unpack, the kind's model and finish. The work object
  // is declared without an initialiser, so a step must not read a member that an earlier step has
  // not written.
  SigmaPointQuantities quantities;
  KindPrediction kind;
  MeasurementPrediction prediction;
};

// The columns are read with the filter's current group layout and error model, so the sigma points
// in the context must have been built with the same layout; otherwise rows would be taken for the
// wrong states.
void unpack(const MeasurementContext& context, SigmaPointQuantities& out) {
  const KalmanState& k = context.state->core.kalman;
  vorna_unpackSigmaColumns(context.sigmaPoints, context.sigmaSize, k.layout.stateGroupEstimated, k.errorModel,
                           static_cast<std::uint16_t>(context.sigmaSize.columns), out);
}

// The rows of the sigma matrix are the states and its columns the sigma points, hence the order of
// the two arguments. The tail carries the model's validity along, and the copy into the slot
// replaces the 0 that the adapter put into availability at its start.
void finish(const MeasurementContext& context, SlotModelWork& work, SlotMeasurement& out) {
  vorna_predictionTail(work.kind, context.sigmaSize.columns, context.sigmaSize.rows, *context.weights,
                       work.prediction);
  vorna_slotMeasurementOf(work.prediction, out);
}

// Altitude is looked up with the attitude's coarse span, whereas the speed adapter uses the vector
// span for velocity and angular rate. The return value is the lookup code, which the caller must
// hand to its model among the codes.
int lookupAltitude(const NavigationHistoryState& h, double delta, double kalmanPeriod, double* altitude) {
  const HistoryView view = vorna_historyView(h, altitudeSignal);
  return vorna_lookupVectorHistory(view, delta, kalmanPeriod, kFineHistorySpan, kAttitudeCoarseSpan,
                                   altitude);
}

double norm3(const double* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

}  // namespace

// Copies a tail result into the slot's layout, with m as the stride of every matrix. The
// innovation factor is square here, so it has as many columns as the measurement has rows.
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
  // The noise may be larger than the measurement, so source and target strides differ. For the
  // rotation ZUPT, with m = 2 and noise size 3, element (0, 1) is read at index 3 and written at
  // index 2; a plain copy of the first four values would mix up the columns.
  for (int c = 0; c < m; ++c)
    for (int r = 0; r < m; ++r) out.noiseRoot[r + m * c] = p.noise[r + p.noiseSize * c];
}

// Serves two kinds, told apart by the family number: it selects both the noise entry and whether
// the model removes the water current, and the two must change together. The velocity comes from
// the cycle snapshot, so there is no lookup that could fail.
void vorna_speedZuptSlotModel(std::int32_t family, std::int32_t, const MeasurementContext& context,
                              SlotMeasurement& out) {
  out.availability = 0;
  if (context.state == nullptr) return;
  const VornaState& s = *context.state;
  SlotModelWork work;
  unpack(context, work.quantities);
  const bool relative = family == kKindRelativeSpeedZupt;
  const double* sigma = resolvedNoise(s, relative ? kRelativeSpeedZuptEntry : kSpeedZuptEntry);
  const double* velocity = s.core.imuStep.kalmanCycleSnapshot.navigation.velocity;
  vorna_speedZuptModel(velocity, sigma, relative, work.quantities, context.sigmaSize.columns, work.kind);
  finish(context, work, out);
}

void vorna_beaconRangeSlotModel(std::int32_t, std::int32_t index, const MeasurementContext& context,
                                SlotMeasurement& out) {
  out.availability = 0;
  // Sensor indices start at 1 and the tables at 0, which is why 0 is refused here and 1 is
  // subtracted below.
  if (context.state == nullptr || index < 1 || index > kRangeSensorCount) return;
  const VornaState& s = *context.state;
  const RangeInput& r = s.sensorInputs.range[index - 1];
  const NavigationHistoryState& h = s.core.histories;
  const double period = s.configuration.kalmanPeriod;
  BeaconRange in{};
  in.beaconLatitude = r.beacon[0];
  in.beaconLongitude = r.beacon[1];
  in.beaconHeight = r.beacon[2];
  in.range = r.beacon[3];
  in.sigma = r.sd;
  // All three lookups use the time of the range, so that attitude, position and altitude describe
  // the same moment. The codes are only stored here; the model turns them into a validity, and one
  // failed lookup is enough to make the range unusable.
  in.codes[0] = vorna_lookupAttitudeHistory(h, r.time, period, in.attitudeQuat);
  in.codes[1] = vorna_lookupPositionHistory(h, r.time, period, in.positionQuat);
  in.codes[2] = lookupAltitude(h, r.time, period, &in.altitude);
  in.altitudeCorrection = s.core.strapdown.altitudeCorrection;
  for (int i = 0; i < 3; ++i) in.leverArm[i] = s.sensorConfiguration.rangeLeverArm[index - 1][i];
  SlotModelWork work;
  unpack(context, work.quantities);
  vorna_beaconRangeModel(in, work.quantities, context.sigmaSize.columns, work.kind);
  // On this path only availability has been written, with 5 or 8; the other fields of the slot
  // keep what they held and must not be read.
  if (work.kind.validity != kValidityUsable) {
    out.availability = work.kind.validity;
    return;
  }
  finish(context, work, out);
}

void vorna_altitudeSlotModel(std::int32_t, std::int32_t index, const MeasurementContext& context,
                             SlotMeasurement& out) {
  out.availability = 0;
  if (context.state == nullptr || index < 1 || index > kAltitudeSensorCount) return;
  const VornaState& s = *context.state;
  const ConfigurationState& c = s.configuration;
  const AltitudeInput& a = s.sensorInputs.altitude[index - 1];
  const NavigationHistoryState& h = s.core.histories;
  AltitudeMeasurement in{};
  in.index = index;
  in.altitude = a.altitude;
  in.sigma = a.sd;
  in.offset = s.sensorConfiguration.depthOffset[index - 1];
  in.timeArgument = a.time;
  // A time direction of exactly zero counts as forward.
  in.direction = c.timeDirection < 0.0 ? -1.0 : 1.0;
  in.altitudeCorrection = s.core.strapdown.altitudeCorrection;
  in.codes[0] = lookupAltitude(h, a.time, c.kalmanPeriod, &in.historyAltitude);
  in.codes[1] = vorna_lookupAttitudeHistory(h, a.time, c.kalmanPeriod, in.attitudeQuat);
  // The sensor's lever arm turned by the mounting into the body frame, plus the body lever arm.
  const double* configured = s.sensorConfiguration.altitudeLeverArm[index - 1];
  // The product is built from the vehicle quaternion outwards, base plate first and adapter plate
  // last. Quaternion products do not commute, so the order must be kept.
  double plate[4], mounting[4], turned[3];
  vorna_quatMultiply(c.basePlateQuat, c.vehicleQuat, plate);
  vorna_quatMultiply(c.adapterPlateQuat, plate, mounting);
  vorna_quatRotateVectorDcm(mounting, configured, turned);
  // The body lever arm is added after the turn because it is already in body axes; turning it too
  // would apply the mounting to it.
  for (int i = 0; i < 3; ++i) in.leverArm[i] = turned[i] + c.bodyLeverArm[i];
  // The uncertainty follows the configured arm alone, without the body lever arm. In mode 2 an arm
  // of (3, 4, 0) has length 5 and gives 0.02 · 5 = 0.1; in other modes it is 0.
  in.leverArmSigma = c.gnssMode == 2 ? 0.02 * norm3(configured) : 0.0;
  SlotModelWork work;
  unpack(context, work.quantities);
  vorna_altitudeModel(in, work.quantities, context.sigmaSize.columns, work.kind);
  if (work.kind.validity != kValidityUsable) {
    out.availability = work.kind.validity;
    return;
  }
  finish(context, work, out);
}

void vorna_positionFixSlotModel(std::int32_t, std::int32_t index, const MeasurementContext& context,
                                SlotMeasurement& out) {
  out.availability = 0;
  if (context.state == nullptr || index < 1 || index > kPositionSensorCount) return;
  const VornaState& s = *context.state;
  const ConfigurationState& c = s.configuration;
  const PositionInput& p = s.sensorInputs.position[index - 1];
  const NavigationHistoryState& h = s.core.histories;
  const std::uint8_t* enables = s.core.kalmanCycle.request.aidingEnables;
  // A decorrelated fix (the gyro-stabilised mount's reference) goes without its lever arm, which its
  // uncertainty takes in instead; it is still compared with the position of its own time, as taken at
  // the epoch a moving vehicle's correct fixes lay a Kalman period of its travel off and were refused.
  const bool decorrelated = enables[0] != 0 || enables[1] != 0;
  const double epoch = -c.kalmanPeriod;
  const double delta = p.time;
  PositionFix in{};
  in.index = index;
  in.latitude = p.latitude;
  in.longitude = p.longitude;
  in.sigmaNorth = p.values[0];
  in.sigmaEast = p.values[1];
  in.covariance = p.values[2];
  in.codes[0] = vorna_lookupPositionHistory(h, delta, c.kalmanPeriod, in.positionQuat);
  // The position at the epoch is needed besides the one at the fix time, so a history that does
  // not reach back one Kalman period makes the fix unusable even when its own time can be served.
  in.codes[1] = vorna_lookupPositionHistory(h, epoch, c.kalmanPeriod, in.epochPositionQuat);
  in.codes[2] = vorna_lookupAttitudeHistory(h, delta, c.kalmanPeriod, in.attitudeQuat);
  in.codes[3] = lookupAltitude(h, delta, c.kalmanPeriod, &in.altitude);
  const double* configured = s.sensorConfiguration.positionLeverArm[index - 1];
  const double length = norm3(configured);
  if (decorrelated) {
    // The lever arm itself stays at the zeros of the initialisation, and its full length becomes
    // the uncertainty: a 2 m arm gives a sigma of 2 m.
    in.leverArmSigma = length;
  } else {
    double plate[4], platform[4], mounting[4], turned[3];
    vorna_quatMultiply(c.basePlateQuat, c.vehicleQuat, plate);
    // Unlike the altitude sensors' mounting, this one has the platform orientation between the
    // base plate and the adapter plate.
    vorna_quatMultiply(c.platformOrientationQuat, plate, platform);
    vorna_quatMultiply(c.adapterPlateQuat, platform, mounting);
    vorna_quatRotateVectorDcm(mounting, configured, turned);
    for (int i = 0; i < 3; ++i) in.leverArm[i] = turned[i] + c.bodyLeverArm[i];
    // An uncertain heading swings the end of the arm by about length times the heading's standard
    // deviation. With 2 m and a variance of 0.0001 that is 2 · 0.01 = 0.02 m; mode 2 adds 0.02 · 2
    // = 0.04 m, 0.06 m in all.
    in.leverArmSigma =
        length * std::sqrt(s.core.kalman.headingVariance) + (c.gnssMode == 2 ? 0.02 * length : 0.0);
  }
  const double direction = c.timeDirection < 0.0 ? -1.0 : 1.0;
  // The direction is +1 or −1 and enters as a number: a time of −0.25 gives 1 − 0.25 = 0.75
  // forward and −1 + 0.25 = −0.75 backward.
  in.latency = direction > 0.0 ? direction + p.time : direction - p.time;
  for (int i = 0; i < 9; ++i) in.curvature[i] = s.core.imuStep.kalmanCycleSnapshot.navigation.curvature[i];
  SlotModelWork work;
  unpack(context, work.quantities);
  vorna_positionFixModel(in, work.quantities, context.sigmaSize.columns, work.kind);
  if (work.kind.validity != kValidityUsable) {
    out.availability = work.kind.validity;
    return;
  }
  finish(context, work, out);
}

void vorna_speedSlotModel(std::int32_t, std::int32_t index, const MeasurementContext& context,
                          SlotMeasurement& out) {
  out.availability = 0;
  if (context.state == nullptr || index < 1 || index > kSpeedSensorCount) return;
  const VornaState& s = *context.state;
  const ConfigurationState& c = s.configuration;
  const SensorConfiguration& sc = s.sensorConfiguration;
  const SpeedInput& y = s.sensorInputs.speed[index - 1];
  const NavigationHistoryState& h = s.core.histories;
  const std::uint8_t* estimated = s.core.kalman.layout.stateGroupEstimated;
  // This field holds the measurement's time and drives all four lookups below; speedAux1 is used
  // as the sigma.
  const double delta = y.speedAux2;
  SpeedMeasurement in{};
  SpeedAxisInputs& axis = in.axis;
  in.codes[0] = vorna_lookupPositionHistory(h, delta, c.kalmanPeriod, axis.positionQuat);
  in.codes[1] = vorna_lookupAttitudeHistory(h, delta, c.kalmanPeriod, axis.attitudeQuat);
  const HistoryView velocity = vorna_historyView(h, velocitySignal);
  const HistoryView rate = vorna_historyView(h, angularRateSignal);
  in.codes[2] = vorna_lookupVectorHistory(velocity, delta, c.kalmanPeriod, kFineHistorySpan,
                                          kVectorCoarseSpan, axis.velocity);
  in.codes[3] = vorna_lookupVectorHistory(rate, delta, c.kalmanPeriod, kFineHistorySpan, kVectorCoarseSpan,
                                          axis.angularRate);
  // The correction is not part of the velocity history, and the model expects it to be included
  // already, so it must be added once, after the lookup.
  axis.velocity[2] += s.core.strapdown.verticalVelocityCorrection;
  for (int i = 0; i < 3; ++i) axis.leverArm[i] = sc.speedLeverArm[index - 1][i];
  for (int i = 0; i < 4; ++i) axis.misalignmentQuat[i] = sc.speedMisalignment[index - 1][i];
  axis.scaleFactor = sc.speedScaleFactor[index - 1];
  axis.timeArgument = delta;
  axis.direction = c.timeDirection < 0.0 ? -1.0 : 1.0;
  axis.gravity = s.core.imuStep.kalmanCycleSnapshot.navigation.gravity[2];
  axis.earthRate = vorna_earth::kEarthRate;
  in.measuredSpeed = y.speedValue;
  in.sigma = y.speedAux1;
  // The bias table holds the indices 4 (dv1x) to 20 (mspd); the others have no bias.
  in.bias = index >= 4 && index <= 20 ? sc.speedSensorBias[index - 4] : 0.0;
  // The exceptions are 4 to 6, 10 to 12 and 19: index 7 has the water current removed, index 10
  // does not. The scale-factor axes on the next line are a subset of these exceptions, with 10 to
  // 12 left out.
  in.throughWater = !((index >= 4 && index <= 6) || (index >= 10 && index <= 12) || index == 19);
  in.scaleFactorState = (index >= 4 && index <= 6) || index == 19;
  in.calibrationEstimated = estimated[speedSensorScaleFactor] != 0 || estimated[speedSensorMisalignment] != 0;
  SlotModelWork work;
  unpack(context, work.quantities);
  vorna_speedModel(in, work.quantities, context.sigmaSize.columns, work.kind);
  if (work.kind.validity != kValidityUsable) {
    out.availability = work.kind.validity;
    return;
  }
  finish(context, work, out);
}

void vorna_positionZuptSlotModel(std::int32_t, std::int32_t, const MeasurementContext& context,
                                 SlotMeasurement& out) {
  out.availability = 0;
  if (context.state == nullptr) return;
  const VornaState& s = *context.state;
  SlotModelWork work;
  unpack(context, work.quantities);
  // Reference and noise both come from the state and no history is read, so there are no lookup
  // codes to pass on.
  vorna_positionZuptModel(s.core.imuStep.positionZuptReference, resolvedNoise(s, kPositionZuptEntry),
                          work.quantities, context.sigmaSize.columns, work.kind);
  finish(context, work, out);
}

void vorna_altitudeHoldSlotModel(std::int32_t, std::int32_t, const MeasurementContext& context,
                                 SlotMeasurement& out) {
  out.availability = 0;
  if (context.state == nullptr) return;
  const VornaState& s = *context.state;
  // Reference and noise are latched together when the hold becomes usable.
  const AidingPersistentRecord& r = s.core.aidingData.persistent;
  SlotModelWork work;
  unpack(context, work.quantities);
  // The noise is the latched one from the persistent record, not an entry of the resolved table
  // that the ZUPT adapters use. The altitude compared with the reference is that of the cycle
  // snapshot.
  vorna_altitudeHoldModel(r.altitudeHoldReference, s.core.imuStep.kalmanCycleSnapshot.navigation.altitude,
                          r.altitudeHoldNoise, work.quantities, context.sigmaSize.columns, work.kind);
  finish(context, work, out);
}

void vorna_rotationZuptSlotModel(std::int32_t, std::int32_t, const MeasurementContext& context,
                                 SlotMeasurement& out) {
  out.availability = 0;
  if (context.state == nullptr) return;
  const VornaState& s = *context.state;
  const KalmanCycleSnapshot& snap = s.core.imuStep.kalmanCycleSnapshot;
  SlotModelWork work;
  unpack(context, work.quantities);
  // The body's rotation over the cycle (the record quaternion of the Kalman-input step), with the
  // position and attitude of the cycle's last sample.
  vorna_rotationZuptModel(snap.inputs.recordQuat, snap.navigation.positionQuat, snap.navigation.attitudeQuat,
                          resolvedNoise(s, kRotationZuptEntry), work.quantities, context.sigmaSize.columns,
                          work.kind);
  finish(context, work, out);
}

// The speed and relative-speed ZUPTs share one adapter, which relies on being called with the
// family number it was registered under. Kinds 6 and 11 to 15 are not set by the direct calls
// here.
void vorna_registerMeasurementModels(VornaState& state) {
  vorna_setMeasurementModel(state, kKindRotationZupt, vorna_rotationZuptSlotModel);
  vorna_setMeasurementModel(state, kKindSpeedZupt, vorna_speedZuptSlotModel);
  vorna_setMeasurementModel(state, kKindRelativeSpeedZupt, vorna_speedZuptSlotModel);
  vorna_setMeasurementModel(state, kKindPosition, vorna_positionFixSlotModel);
  vorna_setMeasurementModel(state, kKindSpeed, vorna_speedSlotModel);
  vorna_setMeasurementModel(state, kKindRangeBeacon, vorna_beaconRangeSlotModel);
  vorna_setMeasurementModel(state, kKindAltitude, vorna_altitudeSlotModel);
  vorna_setMeasurementModel(state, kKindPositionZupt, vorna_positionZuptSlotModel);
  vorna_setMeasurementModel(state, kKindAltitudeHold, vorna_altitudeHoldSlotModel);
  vorna_registerAidingSlotModels(state);
}
