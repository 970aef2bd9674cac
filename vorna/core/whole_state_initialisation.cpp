/*
 * Puts the state block into its starting condition in layers: records are cleared, modules
 * initialised, then tables and defaults written on top. The order matters, since later steps fill
 * fields that earlier ones wipe; running clearRecords last would lose the defaults. The library
 * constants supply thresholds, slot tables and default deviations and are only read.
 * vorna_initSigilModule resets a single output record on its own.
 */
#include "vorna/core/whole_state_initialisation.h"

#include "vorna/attitude.h"
#include "vorna/core/measurement_slot_models.h"
#include "vorna/core/module_initialisers.h"
#include "vorna/core/record_helpers.h"
#include "vorna/vorna_state.h"

namespace {

// Covers the records that are reset by clearing; modules such as aiding data and accumulation are
// left to runModuleInitialisers. The two configuration records go through their own clearing
// functions, since the set-up words and user tables that setSensorDefaults reads later must
// survive.
void clearRecords(VornaState& s) {
  FilterCoreState& core = s.core;
  vorna_clearRecord(core.kalman);
  vorna_clearRecord(core.strapdown);
  vorna_clearRecord(core.imuStep);
  vorna_clearRecord(core.histories);
  vorna_clearRecord(core.merge);
  vorna_clearRecord(core.depth);
  vorna_clearRecord(core.sigil);
  vorna_clearRecord(core.kalmanCycle);
  core.runTimeErrorWord = 0;
  vorna_clearRecord(s.imuInput);
  vorna_clearRecord(s.sensorInputs);
  vorna_clearRecord(s.sensorActive);
  vorna_clearRecord(s.sensorStatus);
  vorna_clearSensorConfiguration(s.sensorConfiguration);
  vorna_clearRunConfiguration(s.configuration);
  for (auto& kind : s.zupt.kinds) vorna_clearRecord(kind);
  vorna_initFilterTuning(s.tuning);
}

void runModuleInitialisers(VornaState& s) {
  FilterCoreState& core = s.core;
  vorna_initAidingDataStage(s.nonFinite, core.aidingData);
  vorna_initCorrectedNavigationModule(s.nonFinite, core.correctedNavigation);
  vorna_initNavigationUpdateStage(s.nonFinite, core.navigationUpdate);
  vorna_initPropagationStage(s.nonFinite, core.imuStepPropagation);
  for (auto& instance : core.filterInstances) vorna_initFilterUpdateModule(s.nonFinite, instance);
  vorna_initAccumulationRecord(core.accumulation);
  // The gyrocompass reference sits inside core.imuStep, so it has to be set after that record is
  // cleared.
  vorna_initGyrocompassReference(core.imuStep.gyrocompass);
}

void setSlotTables(VornaState& s) {
  SensorConfiguration& sc = s.sensorConfiguration;
  // Starts at 1, so slot 0 gets no threshold here, whereas the slot table below is copied from 0.
  for (int slot = 1; slot < kSensorSlotCount; ++slot) {
    sc.rejectionThreshold[slot] = s.libraryConstants.defaultRejectionThreshold;
    sc.secondThreshold[slot] = 3.0;
  }
  for (int slot = 0; slot < kSensorSlotCount; ++slot) {
    s.sensorSlots.slots[slot] = s.libraryConstants.sensorSlotTable[slot];
  }
  for (int k = 0; k < kRangeSensorCount; ++k)
    s.sensorInputs.rangeRingSlots[k] = static_cast<std::int16_t>(40 + k);
  s.sensorInputs.rangeRingPosition = 0;
  for (int k = 0; k < 6; ++k) s.zupt.kindSlots[k] = s.libraryConstants.zuptKindSlots[k];
}

// Returns the user's tables or value-initialised ones for their two set-ups; any other set-up word
// falls back to the defaults.
SensorSdTables activeSdTables(std::int32_t setup, const SensorSdTables& defaults,
                              const SensorSdTables& user) {
  if (setup == kSetupUser) return user;
  if (setup == kSetupNone) return SensorSdTables{};
  return defaults;
}

void setSensorDefaults(VornaState& s) {
  SensorConfiguration& sc = s.sensorConfiguration;
  // The set-up words are kept from run to run, so the active tables follow them rather than
  // reading "none" over default values.
  sc.minimumSdActive =
      activeSdTables(s.configuration.minimumSdSetup, s.libraryConstants.minimumSdDefaults, sc.minimumSdUser);
  sc.maximumSdActive =
      activeSdTables(s.configuration.maximumSdSetup, s.libraryConstants.maximumSdDefaults, sc.maximumSdUser);
  for (auto& mode : sc.positionMode) mode = 2;
  for (auto& mode : sc.speedMode) mode = 2;
  for (auto& mode : sc.rangeMode) mode = 2;
  for (auto& mode : sc.altitudeMode) mode = 2;
  sc.distanceMode = 2;
  // Identity leaves a vector unturned, whereas an all-zero quaternion is no rotation at all.
  for (auto& q : sc.speedMisalignment) vorna_setIdentityQuat(q);
  for (auto& q : sc.speedParamQuaternion) vorna_setIdentityQuat(q);
  for (auto& q : sc.distanceMisalignment) vorna_setIdentityQuat(q);
  for (auto& q : sc.distanceParamQuaternion) vorna_setIdentityQuat(q);
  for (int k = 0; k < 5; ++k) {  // the five GNSS receivers pass every quality flag by default
    for (auto& flag : sc.gnssQualityDefault[k]) flag = 1;
  }
  for (int k = 0; k < kAltitudeSensorCount; ++k) {
    s.sensorInputs.altitudeFlagA[k] = 1;
    s.sensorInputs.altitudeFlagB[k] = 1;
  }
}

void setConfigurationDefaults(VornaState& s) {
  ConfigurationState& c = s.configuration;
  c.atmosphericPressure = 101325.0;
  c.waterDensity = s.libraryConstants.waterDensity;
  c.altitudeMode = 1;
  c.noiseClassClass = 2;
  c.imuKindClass = 1;
  c.rangeSortingById = 0;
  c.coarseAlignment = 1;
  for (auto& flag : c.zuptStarterFlags) flag = 1;
  // Lives in the Kalman record, not the configuration, so it too must follow clearRecords.
  s.core.kalman.errorModel = 1;
}

void setFilterStart(VornaState& s) {
  KalmanState& k = s.core.kalman;
  k.layout.stateCount = kBaseStateCount;
  // One central sigma point and two per state: 15 states, for example, would give 31.
  k.layout.sigmaPointCount = 2 * kBaseStateCount + 1;
  k.layout.considerGroupActive[0] = 1;
  k.layout.considerGroupActive[1] = 1;
  // Must stay the sum of the sizes of the groups switched on just above.
  k.layout.considerStateCount = kConsiderGroupSizes[0] + kConsiderGroupSizes[1];
  k.headingVariance = vorna_constants::kPi;
  vorna_setIdentityQuat(s.core.strapdown.positionQuat);
  vorna_setIdentityQuat(s.core.strapdown.previousPositionQuat);
  vorna_setIdentityQuat(s.core.strapdown.attitudeQuat);
  for (int r = 0; r < kNavigationHistoryCount; ++r) {
    // Starts one past the capacity, so a history of 100 would get 101; the sum must fit in 16
    // unsigned bits.
    s.core.histories.newestIndex[r] = static_cast<std::uint16_t>(kDefaultHistoryCapacities[r] + 1);
  }
}

}  // namespace

void vorna_initializeAllModules(VornaState& state) {
  // Comes first because the module initialisers and the depth initialiser take these constants.
  vorna_setNonFiniteConstants(state.nonFinite);
  clearRecords(state);
  runModuleInitialisers(state);
  setSlotTables(state);
  setSensorDefaults(state);
  setConfigurationDefaults(state);
  setFilterStart(state);
  vorna_initDepthModule(state.nonFinite, state.core.depth);
  vorna_resetCorrectedNavigationMemory(state.core.correctedNavigation);
  // Clearing the Kalman cycle emptied its model table; every initialised state has its models again.
  vorna_registerMeasurementModels(state);
}

void vorna_initSigilModule(VornaState& state) {
  vorna_setNonFiniteConstants(state.nonFinite);
  vorna_clearRecord(state.core.sigil);
  // Set after the clear, which would wipe it.
  state.core.sigil.firstCall = 1;
}
