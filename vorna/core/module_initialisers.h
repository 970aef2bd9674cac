// Initialisers of the filter-core stages. Each puts its stage's records into their start state and
// writes the six non-finite constants again; running one twice gives the same state as running it once.
#ifndef VORNA_CORE_MODULE_INITIALISERS_H
#define VORNA_CORE_MODULE_INITIALISERS_H

#include "vorna/core/filter_core_state.h"
#include "vorna/core/non_finite_constants.h"

// Aiding-data preparation: every per-slot code 5, the persistent record at its start values, all else
// zero.
void vorna_initAidingDataStage(NonFiniteConstants& constants, AidingDataStageState& stage);
// Navigation update stage: all zero.
void vorna_initNavigationUpdateStage(NonFiniteConstants& constants, NavigationUpdateStageState& stage);
// Accumulations between Kalman cycles: zero, both quaternions identity, sample weight 0.5. Leaves the
// constants alone.
void vorna_initAccumulationRecord(AccumulationRecord& record);
// Sigma-point propagation stage (the IMU-step instance and each filter instance), then its
// velocity-update record.
void vorna_initPropagationStage(NonFiniteConstants& constants, PropagationStageState& stage);
void vorna_initVelocityUpdateRecord(NonFiniteConstants& constants, VelocityUpdateRecord& record);
// Sigma-point conditioning of one filter instance.
void vorna_initConditioningStage(NonFiniteConstants& constants, ConditioningStageState& stage);
// Measurement gating and update of one filter instance, with its sub-stages.
void vorna_initMeasurementStage(NonFiniteConstants& constants, MeasurementStageState& stage);
// One filter instance of the Kalman step: cleared, then propagation, conditioning and measurement stages.
void vorna_initFilterUpdateModule(NonFiniteConstants& constants, FilterUpdateInstance& instance);
// Corrected-navigation sub-step: outputs cleared with both enable flags 1; persistent memory cleared.
void vorna_initCorrectedNavigationModule(NonFiniteConstants& constants, CorrectedNavigationState& state);
void vorna_resetCorrectedNavigationMemory(CorrectedNavigationState& state);
// Depth module (pressure-to-depth conversion): vorna_depthModuleInitialize with the constants refreshed.
void vorna_initDepthModule(NonFiniteConstants& constants, DepthModuleState& state);

#endif  // VORNA_CORE_MODULE_INITIALISERS_H
