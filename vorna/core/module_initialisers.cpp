/*
 * Puts the records of the filter stages into their start state: each is cleared, and the values
 * that do not start at zero are written afterwards, since a later clear would wipe them. The
 * constants are passed apart from the stage and may be refreshed before or after the clear. Larger
 * stages call the initialisers of the records they contain.
 */
#include "vorna/core/module_initialisers.h"

#include "vorna/core/record_helpers.h"

void vorna_initAidingDataStage(NonFiniteConstants& constants, AidingDataStageState& stage) {
  vorna_setNonFiniteConstants(constants);
  vorna_clearRecord(stage);
  for (auto& codes : stage.perSlotCodes) {
    for (auto& code : codes) code = 5;
  }
  // The persistent record is part of the stage just cleared, so its start values have to come
  // last.
  vorna_initAidingPersistentRecord(stage.persistent);
}

void vorna_initNavigationUpdateStage(NonFiniteConstants& constants, NavigationUpdateStageState& stage) {
  vorna_clearRecord(stage);
  vorna_setNonFiniteConstants(constants);
}

void vorna_initAccumulationRecord(AccumulationRecord& record) {
  vorna_clearRecord(record);
  // Four zeros are not a rotation, and any product with them stays zero; identity lets the first
  // accumulated rotation pass unchanged.
  vorna_setIdentityQuat(record.quatA);
  vorna_setIdentityQuat(record.quatB);
  record.sampleWeight = 0.5;
}

void vorna_initVelocityUpdateRecord(NonFiniteConstants& constants, VelocityUpdateRecord& record) {
  vorna_clearRecord(record);
  vorna_setNonFiniteConstants(constants);
}

void vorna_initPropagationStage(NonFiniteConstants& constants, PropagationStageState& stage) {
  vorna_setNonFiniteConstants(constants);
  vorna_clearRecord(stage);
  vorna_initVelocityUpdateRecord(constants, stage.velocityUpdate);
}

void vorna_initConditioningStage(NonFiniteConstants& constants, ConditioningStageState& stage) {
  vorna_setNonFiniteConstants(constants);
  vorna_clearRecord(stage);
}

void vorna_initMeasurementStage(NonFiniteConstants& constants, MeasurementStageState& stage) {
  vorna_setNonFiniteConstants(constants);
  vorna_clearRecord(stage);
}

void vorna_initFilterUpdateModule(NonFiniteConstants& constants, FilterUpdateInstance& instance) {
  vorna_initPropagationStage(constants, instance.propagation);
  vorna_initConditioningStage(constants, instance.conditioning);
  vorna_initMeasurementStage(constants, instance.measurement);
}

void vorna_resetCorrectedNavigationMemory(CorrectedNavigationState& state) {
  // The enable flags are carried across the clear, so a caller's choice of 1 and 0 survives a
  // reset, whereas the module's initialiser sets both to 1.
  const std::uint8_t enable0 = state.outputEnable[0];
  const std::uint8_t enable1 = state.outputEnable[1];
  vorna_clearRecord(state);
  state.outputEnable[0] = enable0;
  state.outputEnable[1] = enable1;
}

void vorna_initCorrectedNavigationModule(NonFiniteConstants& constants, CorrectedNavigationState& state) {
  vorna_setNonFiniteConstants(constants);
  vorna_clearRecord(state);
  state.outputEnable[0] = 1;
  state.outputEnable[1] = 1;
}

void vorna_initDepthModule(NonFiniteConstants& constants, DepthModuleState& state) {
  vorna_setNonFiniteConstants(constants);
  vorna_depthModuleInitialize(state);
}
