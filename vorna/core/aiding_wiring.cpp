// The aiding-data preparation and the aiding-sensor management on the library state: what each reads
// of the configuration, the sensor inputs and the navigation solution, and what each writes back.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "vorna/attitude.h"
#include "vorna/core/aiding_data_preparation.h"
#include "vorna/core/aiding_sensor_management.h"
#include "vorna/core/navigation_history.h"
#include "vorna/core/sigma_relayout.h"
#include "vorna/core/vector3.h"
#include "vorna/geodesy.h"
#include "vorna/sensor_codes.h"
#include "vorna/vorna_state.h"

namespace {

// Slot of each altitude entry, in the order of the altitude inputs and configuration. For the
// first eight entries it is the slot after the position fix of the same index: fix 5 has slot 34,
// altitude 5 has slot 35.
constexpr int kAltitudeKindCodes[kAidingAltitudeSlotCount] = {2, 4, 6, 8, 10, 35, 37, 39, 50, 51};
// Maps the offset from the first zero-update slot to the configured kind. Offset 5 gives kind 4,
// because offset 4 is skipped with -1.
constexpr int kZuptKindOfSlot[kZeroUpdateKindCount] = {0, 1, 2, 3, -1, 4};  // slot 56 has no configuration
// Slot of each position fix. It is used both to read the pending flags and to write them back, so
// the two directions cannot drift apart.
constexpr int kPositionSlots[kManagedPositionCount] = {1, 3, 5, 7, 9, 34, 36, 38};
// Zero-based entry of slot 14 in the speed tables. The calibration also writes the two entries
// after it, so those must exist.
constexpr int kFirstCalibratedSpeedEntry = 14 - kFirstSpeedSlot;  // "dv1x"
constexpr double kEarthRadiusSquared = vorna_earth::kSemiMajorAxis * vorna_earth::kSemiMajorAxis;

// Runs at the start of both stages on the same record. It leaves alone what it does not list,
// among it the displacements and variance sums the preparation integrates, which fillManagement
// reads later. Clearing the record here would lose them.
void fillCommon(const VornaState& s, KalmanInputRecord& in) {
  const ConfigurationState& c = s.configuration;
  const SensorConfiguration& sc = s.sensorConfiguration;
  in.filterState = c.alignmentState;
  in.algorithmType = c.platformMountFlag;
  in.altitudeMode = c.altitudeMode;
  in.sensorCheckWord = c.gnssQualitySetup;
  in.positionForm = s.core.kalman.errorModel;
  // Without a selected sensor, slot 14 is the default.
  in.speedSensorSlot = s.core.kalman.calibratedSensorSlot != 0 ? s.core.kalman.calibratedSensorSlot : 14;
  in.kalmanPeriod = c.kalmanPeriod;
  in.calibration.instruction = c.displacementCalibInstruction;
  in.imuPeriod = c.imuPeriod;
  in.atmosphericPressure = c.atmosphericPressure;
  in.waterDensity = c.waterDensity;
  // The permission of an altitude's type word is its receiver's GNSS quality filter.
  for (int row = 0; row < 5; ++row) {
    // Only the user setup selects the user table; every other setup value falls back to the
    // defaults.
    const std::uint8_t* flags =
        c.gnssQualitySetup == kSetupUser ? sc.gnssQualityUser[row] : sc.gnssQualityDefault[row];
    for (int column = 0; column < 10; ++column) {
      // The record's rows are wider than the configured flags. Columns without a flag are set to
      // 1, that is, permitted.
      in.sensorPermission[row][column] = column < kGnssQualityFlagCount ? flags[column] : 1;
      in.gnssQualityTable[row][column] = in.sensorPermission[row][column];
    }
  }
  in.gnssQualitySetup = c.gnssQualitySetup;
  // Zero or a negative value counts as not configured and gives 10.0.
  in.configuredReferenceSd =
      s.extendedInitParameters.extraSd1 > 0.0 ? s.extendedInitParameters.extraSd1 : 10.0;
  const double* base = s.core.kalman.baseCovariance;
  // The covariance is stored row by row, so state n has its variance at n * kBaseStateCount + n.
  // Altitude is state 3.
  in.altitudeVariance = base[3 * kBaseStateCount + 3];
  const double floorSd = s.libraryConstants.initialUncertainty.altitudeFloor;
  in.minimumAltitudeVariance = floorSd * floorSd;
  // The horizontal position error states are kept in metres.
  in.positionVariance[0] = base[0] / kEarthRadiusSquared;
  in.positionVariance[1] = base[kBaseStateCount + 1] / kEarthRadiusSquared;
  for (int k = 0; k < kZeroUpdateKindCount; ++k) {
    ZeroUpdateKind& z = in.zeroUpdate[k];
    const int kind = kZuptKindOfSlot[k];
    // Must be caught before the table access below, which -1 would index out of bounds.
    if (kind < 0) {
      z = ZeroUpdateKind{kSensorOff, 0, 0, {0.0, 0.0, 0.0}};
      continue;
    }
    const ZuptKindConfiguration& zc = s.zupt.kinds[kind];
    z.mode = zc.mode;
    // The names differ between the two sides: the configuration's velocity-noise flag switches the
    // record's attitude test, and its position-noise flag the position test.
    z.attitudeTest = zc.velocityNoiseFlag;
    z.positionTest = zc.positionNoiseFlag;
    for (int i = 0; i < 3; ++i) z.sd[i] = zc.noiseSd[i];
  }
  in.zeroUpdateVelocityThreshold = s.zupt.velocityNoiseVariance;
  in.zeroUpdatePositionThreshold = s.zupt.positionNoiseVariance;
  for (int slot = 0; slot < kAidingSlotTableSize; ++slot) {
    // Reloads the availability from the library's flags on each call. What the preparation decided
    // therefore survives into the management only because vorna_altitudeDepthStep writes it back
    // to these flags.
    in.availability[slot] = s.sensorActive.flags[slot];
    in.previousStatus[slot] = s.sensorStatus.status[slot];
  }
  const StrapdownState& sd = s.core.strapdown;
  vorna_copy4(sd.positionQuat, in.positionQuat);
  vorna_copy4(sd.attitudeQuat, in.attitudeQuat);
  vorna_copy3(sd.velocity, in.velocity);
  vorna_copy3(sd.velocity, in.horizontalVelocity);
  in.altitude = sd.altitude;
  vorna_copy4(s.core.imuStep.cycleQuat, in.cycleQuat);
  std::copy_n(sd.curvature, 9, in.curvature);
  // Altitude is entry 3 of the cumulative correction and the three attitude errors are entries 7
  // to 9, the order of the base states.
  in.altitudeErrorState = s.core.kalman.cumulativeCorrection[3];
  for (int k = 0; k < 3; ++k) in.attitudeErrorState[k] = s.core.kalman.cumulativeCorrection[7 + k];
  for (int e = 0; e < kManagedSpeedCount; ++e) {
    ManagedSpeed& m = in.speeds[e];
    const SpeedInput& input = s.sensorInputs.speed[e];
    m.value = input.speedValue;
    m.sd = input.speedAux1;
    m.timeOffset = input.speedAux2;
    // Both modes start from the configuration in every cycle, so a change the management makes in
    // the record lasts for that cycle only.
    m.operatingMode = sc.speedMode[e];
    m.mode = sc.speedMode[e];
    m.minimumSd = sc.minimumSdActive.speed[e];
    m.maximumSd = sc.maximumSdActive.speed[e];
    vorna_copy4(sc.speedMisalignment[e], m.misalignment);
    m.pending = s.sensorActive.flags[kFirstSpeedSlot + e] != 0 ? 1 : 0;
  }
  ManagedOdometer& o = in.odometer;
  o.distance = s.sensorInputs.distance[0];
  o.sd = s.sensorInputs.distance[1];
  o.time = s.sensorInputs.distance[2];
  o.mode = sc.distanceMode;
  o.maximumSd = sc.maximumSdActive.distance;
  o.pending = s.sensorActive.flags[kSlotOdometer] != 0 ? 1 : 0;
}

// Called only by the altitude and depth step; during the management the slots still hold what that
// step left.
void fillAltitudeSlots(const VornaState& s, KalmanInputRecord& in) {
  const SensorConfiguration& sc = s.sensorConfiguration;
  const SensorMeasurementInputs& inputs = s.sensorInputs;
  for (int k = 0; k < kAidingAltitudeSlotCount; ++k) {
    AltitudeSlot& a = in.altitudeSlots[k];
    const AltitudeInput& input = inputs.altitude[k];
    a.kindCode = kAltitudeKindCodes[k];
    a.typeWord = input.quality;
    // Mind the names: status takes the configured mode, while modeWord takes the slot's entry in
    // the status table.
    a.status = sc.altitudeMode[k];
    a.modeWord = s.sensorStatus.status[a.kindCode];
    a.sensorMode = inputs.altitudeSensorMode[k];
    a.value = input.altitude;
    a.sd = input.sd;
    a.time = input.time;
    a.minimumSd = sc.minimumSdActive.altitude[k];
    a.maximumSd = sc.maximumSdActive.altitude[k];
    vorna_copy3(sc.altitudeLeverArm[k], a.leverArm);
    // Taken from the input's valid flag and not from the active flags as for the speeds, because
    // for altitudes the active flags are a result of the preparation.
    a.pending = input.valid;
    a.keep = inputs.altitudeFlagA[k];
    a.subtractAtmosphere = inputs.altitudeFlagB[k];
    a.delayOption = 1;
    a.testSwitch = inputs.altitudeReset[k];
  }
}

// Needs fillCommon first, since the calibration's readiness tests the filter state it sets. The
// grown INS displacement deviation must be in place too, as it enters varianceA.
void fillManagement(const VornaState& s, KalmanInputRecord& in) {
  const ConfigurationState& c = s.configuration;
  const SensorConfiguration& sc = s.sensorConfiguration;
  for (int k = 0; k < kManagedPositionCount; ++k) {
    ManagedPosition& p = in.positions[k];
    const PositionInput& fix = s.sensorInputs.position[k];
    // The first three values of a position input are its standard deviations.
    for (int i = 0; i < 3; ++i) p.sd[i] = fix.values[i];
    p.quality = fix.quality;
    p.operatingMode = sc.positionMode[k];
    p.mode = sc.positionMode[k];
    p.minimumSd = sc.minimumSdActive.position[k];
    p.maximumSd = sc.maximumSdActive.position[k];
    p.restore = s.sensorInputs.positionReset[k];
    p.pending = s.sensorActive.flags[kPositionSlots[k]] != 0 ? 1 : 0;
  }
  for (int k = 0; k < kManagedRangeCount; ++k) {
    ManagedRange& m = in.ranges[k];
    const RangeInput& input = s.sensorInputs.range[k];
    m.beaconId = input.beaconId;
    for (int i = 0; i < 4; ++i) m.beacon[i] = input.beacon[i];
    m.sd = input.sd;
    m.time = input.time;
    m.operatingMode = sc.rangeMode[k];
    m.mode = sc.rangeMode[k];
    m.minimumSd = sc.minimumSdActive.range[k];
    m.maximumSd = sc.maximumSdActive.range[k];
    // Range channel k has slot 40 + k; the write-back after the management uses the same offset.
    m.pending = s.sensorActive.flags[40 + k] != 0 ? 1 : 0;
  }
  in.gpsMode = c.gnssMode;
  in.prioritySetup = c.positionPrioritySetup;
  in.priorityValue = c.positionSensorPriority;
  in.rangeSortingById = c.rangeSortingById != 0 ? 1 : 0;
  in.speedCheckVariance = s.core.kalman.headingVariance;
  DisplacementCalibrationIo& cal = in.calibration;
  cal.instruction = c.displacementCalibInstruction;
  cal.odometerSource = s.core.kalman.calibratedSensorSlot == kSlotOdometer ? 1 : 0;
  cal.pendingParameters = sc.speedParamsSet != 0 ? 1 : 0;
  const std::uint8_t* estimated = s.core.kalman.layout.stateGroupEstimated;
  // Tells the management whether the filter already carries a scale-factor or misalignment state
  // of either sensor type; one such group is enough.
  cal.calibrationBlocksEstimated = estimated[StateGroup::speedSensorScaleFactor] != 0 ||
                                           estimated[StateGroup::speedSensorMisalignment] != 0 ||
                                           estimated[StateGroup::displacementSensorScaleFactor] != 0 ||
                                           estimated[StateGroup::displacementSensorMisalignment] != 0
                                       ? 1
                                       : 0;
  for (int k = 0; k < 2; ++k) vorna_copy4(sc.speedMisalignment[3 + k], cal.configuredMisalignment[k]);
  vorna_positionLatLon(s.core.strapdown.positionQuat, &cal.position[0], &cal.position[1]);
  cal.speed = std::hypot(s.core.strapdown.velocity[0], s.core.strapdown.velocity[1]);
  // The displacements the preparation integrated: ready once every reference component came in.
  const AidingPersistentRecord& r = s.core.aidingData.persistent;
  vorna_copy3(in.referenceDisplacement, cal.sensorDisplacement);
  vorna_copy3(in.displacement, cal.insDisplacement);
  // The accumulated deviation is squared before it is added to the variance sum. A sum of 0.16 and
  // a deviation of 0.3 m give 0.25.
  cal.varianceA = in.varianceSums[0] + r.calibrationInsDisplacementSd * r.calibrationInsDisplacementSd;
  cal.varianceB = in.varianceSums[1];
  // The filter state must have reached 3 as well, and the integration must be running. A reference
  // with one component still outstanding holds the calibration back.
  cal.ready = r.calibrationIntegrating != 0 && in.filterState >= 3 && r.referenceReceived[0] != 0 &&
                      r.referenceReceived[1] != 0 && r.referenceReceived[2] != 0
                  ? 1
                  : 0;
}

// The displacement calibration's estimate becomes the calibrated sensor's misalignment and scale
// factors, which its measurements are then modelled with.
void installCalibration(VornaState& s, const DisplacementCalibrationIo& cal) {
  SensorConfiguration& sc = s.sensorConfiguration;
  if (cal.odometerSource != 0) {
    // Each copy gets the same quaternion, as the models read copy 0 and would otherwise disagree
    // with users of the others.
    for (auto& copy : sc.distanceMisalignment) vorna_copy4(cal.odometerMisalignment, copy);
    sc.distanceScaleFactor = cal.odometerScaleFactor;
  } else {
    // With the scalar part first, these are quarter turns: -90 degrees about z and +90 degrees
    // about y. They derive the installation of the second and third axes from that of the first.
    constexpr double kHalfSqrt2 = 0.70710678118654757;
    constexpr double kAz[4] = {kHalfSqrt2, 0.0, 0.0, -kHalfSqrt2};
    constexpr double kAy[4] = {kHalfSqrt2, 0.0, kHalfSqrt2, 0.0};
    double* first = sc.speedMisalignment[kFirstCalibratedSpeedEntry];
    // Must be stored before the two products, which read it through the same pointer.
    vorna_copy4(cal.misalignment[0], first);
    vorna_quatMultiply(kAz, first, sc.speedMisalignment[kFirstCalibratedSpeedEntry + 1]);
    vorna_quatMultiply(kAy, first, sc.speedMisalignment[kFirstCalibratedSpeedEntry + 2]);
    for (int k = 0; k < 3; ++k) sc.speedScaleFactor[kFirstCalibratedSpeedEntry + k] = cal.scaleFactor[k];
  }
  // Kept for either source, odometer or speed sensor.
  s.core.kalman.displacementCalibrationSd = cal.relativeSd;
}

// The speed-sensor parameters set as pending become the ones the models read: misalignments and
// scale factors of the speed entries, and of the odometer in both its copies.
void installSpeedParameters(SensorConfiguration& sc) {
  // The sizes are those of the destinations, so the pending arrays must keep the same type and
  // extent as the active ones.
  std::memcpy(sc.speedMisalignment, sc.speedParamQuaternion, sizeof sc.speedMisalignment);
  std::memcpy(sc.speedScaleFactor, sc.speedParamScale, sizeof sc.speedScaleFactor);
  for (auto& copy : sc.distanceMisalignment) vorna_copy4(sc.distanceParamQuaternion[0], copy);
  sc.distanceScaleFactor = sc.distanceParamScale;
  // Cleared so that the next cycle reports nothing pending. Left set, the same parameters would be
  // offered again and could overwrite a later calibration result.
  sc.speedParamsSet = 0;
}

}  // namespace

// The whole record is zeroed first, then the values that must not start at zero are set. In the
// opposite order the assignment would wipe them.
void vorna_initAidingPersistentRecord(AidingPersistentRecord& record) {
  record = AidingPersistentRecord{};
  for (int c = 0; c < kManagedRangeCount; ++c) {
    record.lbl.freeChannel[c] = 1.0;
    record.lbl.age[c] = 1.0;
  }
  record.lblGate = 100.0;
  // The same constant that fillCommon uses to turn the horizontal variances from square metres
  // into square radians.
  record.earthRadiusSquared = kEarthRadiusSquared;
  record.altitudeFixTimer = 604801.0;
  record.scale = 1.0;
}

// Fills the record, runs the preparation and publishes its results. For the management to see this
// step's availability and displacements, it has to run before vorna_updateSensorStatuses.
void vorna_altitudeDepthStep(VornaState& s, bool kalmanCycleDue, bool frameUpdateDue) {
  AidingDataStageState& stage = s.core.aidingData;
  KalmanInputRecord& in = stage.input;
  fillCommon(s, in);
  fillAltitudeSlots(s, in);
  // The record persists between calls, so rate and lever arm are cleared each time. Without a
  // calibration instruction of 1 to 3 they stay zero instead of keeping old values.
  vorna_zero3(in.bodyRate);
  vorna_zero3(in.sensorLeverArm);
  if (in.calibration.instruction >= 1 && in.calibration.instruction <= 3) {
    // The history may hold no sample yet and return null; the body rate then stays zero.
    if (const double* rate = vorna_fineHistoryValue(s.core.histories, angularRateSignal, 0))
      vorna_copy3(rate, in.bodyRate);
    const int slot = s.core.kalman.calibratedSensorSlot == kSlotOdometer ? 0 : 14;
    // The slot table counts sensors from 1: index 1 becomes row 0. An unassigned index of 0
    // becomes -1, fails the range test below and leaves the lever arm at zero.
    const int index = slot != 0 ? s.sensorSlots.slots[slot].index - 1 : -1;
    if (slot == 0) {
      vorna_copy3(s.sensorConfiguration.distanceLeverArm, in.sensorLeverArm);
    } else if (index >= 0 && index < kSpeedSensorCount) {
      vorna_copy3(s.sensorConfiguration.speedLeverArm[index], in.sensorLeverArm);
    }
  }
  DepthConversionContext depth{};
  depth.module = &s.core.depth;
  // A borrowed pointer: the heap part of the state keeps the ownership, so the profile must not be
  // replaced while the preparation runs.
  depth.profile = s.heap.densityProfile.get();
  depth.depthMode = s.configuration.depthCalculationMode;
  depth.interpolateProfiles = s.configuration.densityProfileInterpolation != 0 ? 1 : 0;
  // Time since the sample count began, for example 1000 samples of 0.005 s give 5 s.
  depth.currentTime = s.core.imuStep.imuSampleCount * s.configuration.imuPeriod;
  vorna_prepareAidingData(kalmanCycleDue, frameUpdateDue, in, stage.persistent, depth, &s.core.histories,
                          stage.outputs);
  // The availability of the altitude and ZUPT slots is the preparation's.
  for (int k = 0; k < kAidingAltitudeSlotCount; ++k) {
    const int slot = kAltitudeKindCodes[k];
    // Needed for the management, whose fillCommon reloads the availability from these flags and
    // would otherwise bring back the old ones.
    s.sensorActive.flags[slot] = in.availability[slot];
    s.sensorInputs.altitudeModeUsed[k] = stage.outputs.modeUsed[k];
  }
  // The zero-update flags change only with a Kalman cycle; in between they keep their last value,
  // while the altitude flags are renewed on every call.
  if (kalmanCycleDue) {
    for (int k = 0; k < kZeroUpdateKindCount; ++k) {
      s.sensorActive.flags[kFirstZeroUpdateSlot + k] = in.availability[kFirstZeroUpdateSlot + k];
    }
  }
}

void vorna_updateSensorStatuses(VornaState& s) {
  AidingDataStageState& stage = s.core.aidingData;
  KalmanInputRecord& in = stage.input;
  fillCommon(s, in);
  // The INS velocity's error is not white: kept over the cycles it moves the INS displacement by its
  // deviation times the time, which bounds how well the calibration's ratio and angles are known.
  AidingPersistentRecord& r = stage.persistent;
  if (r.calibrationIntegrating != 0) {
    const double* base = s.core.kalman.baseCovariance;
    // The sum of the two horizontal velocity variances. The lower limit of zero keeps a slightly
    // negative covariance from turning the root into NaN.
    const double horizontal = std::max(0.0, base[4 * kBaseStateCount + 4] + base[5 * kBaseStateCount + 5]);
    // Adds deviations, not variances, because the error is correlated in time. At 0.05 m/s and a
    // period of 1 s, ten cycles give 0.5 m; adding variances would give only about 0.16 m.
    r.calibrationInsDisplacementSd += s.configuration.kalmanPeriod * std::sqrt(horizontal);
  }
  fillManagement(s, in);
  vorna_manageAidingSensors(stage.persistent, in);
  // Pending flags as the management left them, restore requests consumed, calibration outputs.
  for (int k = 0; k < kManagedPositionCount; ++k) {
    // Writes the request back as the management left it. Without this a consumed request would be
    // raised again in the next cycle.
    s.sensorInputs.positionReset[k] = in.positions[k].restore;
    s.sensorActive.flags[kPositionSlots[k]] = in.positions[k].pending;
  }
  for (int e = 0; e < kManagedSpeedCount; ++e)
    s.sensorActive.flags[kFirstSpeedSlot + e] = in.speeds[e].pending;
  for (int k = 0; k < kManagedRangeCount; ++k) s.sensorActive.flags[40 + k] = in.ranges[k].pending;
  // The derived speeds have no input side in fillManagement; their flags come from the management
  // alone.
  for (int k = 0; k < kDerivedSpeedCount; ++k) s.sensorActive.flags[92 + k] = in.derivedSpeedPending[k];
  s.sensorActive.flags[kSlotOdometer] = in.odometer.pending;
  // Slot 53 is the transverse ZUPT, the one zero-update slot whose availability is copied back
  // after the management.
  s.sensorActive.flags[53] = in.availability[53];
  const DisplacementCalibrationIo& cal = in.calibration;
  SensorConfiguration& sc = s.sensorConfiguration;
  // Pending parameters go in before the estimate. When both are due in one cycle, the estimate
  // overwrites the entries it covers; the other way round it would be lost.
  if (cal.installParameters != 0) installSpeedParameters(sc);
  if (cal.estimated != 0) installCalibration(s, cal);
  if (cal.calibrating != 0) {
    // The calibration blocks the filter refines the estimate with start from these deviations.
    const bool odometer = cal.odometerSource != 0;
    // The group starts count from 1 and the deviations from 0, hence the -1: a group starting at
    // 20 begins at index 19.
    const int scale = kFullLayoutGroupStarts[odometer ? StateGroup::displacementSensorScaleFactor
                                                      : StateGroup::speedSensorScaleFactor] -
                      1;
    const int angles = kFullLayoutGroupStarts[odometer ? StateGroup::displacementSensorMisalignment
                                                       : StateGroup::speedSensorMisalignment] -
                       1;
    // The scale factor takes one entry and the misalignment two adjacent ones, so the three
    // deviations land in two places.
    s.tuning.initialStateSd[scale] = cal.initialSd[0];
    s.tuning.initialStateSd[angles] = cal.initialSd[1];
    s.tuning.initialStateSd[angles + 1] = cal.initialSd[2];
  }
  // These three are copied in every cycle and not just while calibrating, so they fall back as
  // soon as the record does.
  s.core.kalmanCycle.startSpeedCalibration = cal.kalmanRefinement;
  s.core.kalman.displacementCalibrationConverged = cal.complete;
  s.configuration.displacementCalibMode = cal.type;
}

// Gives other parts of the library the flag without access to the persistent record. The value is
// that of the last stage that wrote the record.
std::int32_t vorna_zuptStarterFlag(const VornaState& s) {
  return s.core.aidingData.persistent.automaticZeroUpdate;
}
