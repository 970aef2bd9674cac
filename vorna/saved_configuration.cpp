/*
 * Keeps one snapshot of the settings inside the state itself and writes it back on request. Saving
 * copies the configuration, sensor and zupt records whole, while restoring puts the configuration
 * back field by field, with range checks on some values. A restore needs an earlier save, and a
 * later save replaces the snapshot.
 */
#include "vorna/saved_configuration.h"

#include <cstring>

#include "vorna/core/record_helpers.h"
#include "vorna/vorna_state.h"

namespace {

// First of six consecutive entries, 52 to 57, in the active flags; saving and restoring must use
// the same base and count.
constexpr int kFirstZuptSlot = 52;

}  // namespace

void vorna_saveConfiguration(VornaState& state) {
  SavedConfiguration& saved = state.saved;
  saved.configuration = state.configuration;
  saved.sensors = state.sensorConfiguration;
  saved.zupt = state.zupt;
  for (int k = 0; k < 6; ++k) saved.zuptActiveFlags[k] = state.sensorActive.flags[kFirstZuptSlot + k];
  const HeaveModuleState* heave = state.heap.heaveModule.get();
  // Without a heave module the geometry arrays keep their earlier contents, so this flag must be 0
  // to stop a restore from using them.
  saved.heaveGeometryValid = heave != nullptr ? 1 : 0;
  if (heave != nullptr) {
    for (int i = 0; i < 3; ++i) saved.centreOfGravity[i] = heave->centreOfGravity[i];
    for (int p = 0; p < 4; ++p)
      for (int i = 0; i < 3; ++i) saved.heaveLeverArms[p][i] = heave->leverArms[p][i];
  }
  saved.valid = 1;
}

// Configuration fields not listed here, such as alignmentState, keep their live values. The
// snapshot stays valid, so a restore can be repeated.
void vorna_restoreConfiguration(VornaState& state) {
  const SavedConfiguration& saved = state.saved;
  if (saved.valid == 0) {
    return;  // nothing was saved: restoring zeros would wipe the configuration
  }
  const ConfigurationState& from = saved.configuration;
  ConfigurationState& to = state.configuration;
  to.systemTypeInternal = from.systemTypeInternal;
  to.roughBodyMisalignment = from.roughBodyMisalignment;
  vorna_copyArray(from.fineBodyMisalignment, to.fineBodyMisalignment);
  vorna_copyArray(from.bodyQuat, to.bodyQuat);
  vorna_copyArray(from.vehicleQuat, to.vehicleQuat);
  vorna_copyArray(from.adapterPlateQuat, to.adapterPlateQuat);
  vorna_copyArray(from.basePlateQuat, to.basePlateQuat);
  // Tests the live navigationMode, so this must run before the saved mode is assigned further
  // down.
  if (to.navigationMode == 0 && from.altitudeMode >= 0 && from.altitudeMode <= 5) {
    to.altitudeMode = from.altitudeMode;
  }
  // Both bounds are exclusive and a NaN fails them too; the live height then stays but is marked
  // as not set.
  if (from.geoidHeight > -110.0 && from.geoidHeight < 90.0) {
    to.geoidHeight = from.geoidHeight;
    to.geoidHeightSet = 1;
  } else {
    to.geoidHeightSet = 0;
  }
  to.smoothingFactor = from.smoothingFactor;
  to.internalSensorFrameFlag = from.internalSensorFrameFlag;
  to.gnssMode = from.gnssMode;
  to.positionSensorPriority = from.positionSensorPriority;
  to.positionPrioritySetup = from.positionPrioritySetup;
  to.gnssQualitySetup = from.gnssQualitySetup;
  to.displacementCalibInstruction = from.displacementCalibInstruction;
  to.zuptModeInternal = from.zuptModeInternal;
  to.navigationMode = from.navigationMode;
  to.vehicleType = from.vehicleType;
  to.waterDensity = from.waterDensity;
  to.atmosphericPressure = from.atmosphericPressure;
  to.minimumSdSetup = from.minimumSdSetup;
  to.maximumSdSetup = from.maximumSdSetup;
  to.rejectionThresholdSetup = from.rejectionThresholdSetup;
  to.attenuationThreshold = from.attenuationThreshold;
  to.depthCalculationMode = from.depthCalculationMode;
  to.densityProfileInterpolation = from.densityProfileInterpolation;
  // With any other saved value, such as 1, the live mode stays.
  if (from.dovMode == 0 || from.dovMode == 2) {
    to.dovMode = from.dovMode;
  }

  // Every per-sensor array goes back to its own entry.
  state.sensorConfiguration = saved.sensors;
  state.zupt = saved.zupt;
  for (int k = 0; k < 6; ++k) state.sensorActive.flags[kFirstZuptSlot + k] = saved.zuptActiveFlags[k];

  // A restore creates no module: the geometry returns only if one exists now and one existed at
  // the save.
  HeaveModuleState* heave = state.heap.heaveModule.get();
  if (heave != nullptr && saved.heaveGeometryValid == 1) {
    for (int i = 0; i < 3; ++i) {
      heave->centreOfGravity[i] = saved.centreOfGravity[i];
      // The negated copy must change together with the centre of gravity, or the two would
      // disagree.
      heave->centreRecord.negatedCentreOfGravity[i] = -saved.centreOfGravity[i];
    }
    for (int p = 0; p < 4; ++p)
      for (int i = 0; i < 3; ++i) heave->leverArms[p][i] = saved.heaveLeverArms[p][i];
  }
}
