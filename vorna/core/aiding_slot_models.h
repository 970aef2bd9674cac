// Slot models of the window kinds (transverse ZUPT 6, distance 13), the gyro reference direction (11),
// ranges to earth-fixed points (12), velocity vectors (14) and the external horizontal velocity (15):
// each binds its inputs from the library state and hands the kind's prediction to the gating.
#ifndef VORNA_CORE_AIDING_SLOT_MODELS_H
#define VORNA_CORE_AIDING_SLOT_MODELS_H

#include <cstdint>

#include "vorna/core/measurement_gating.h"

struct VornaState;

void vorna_transverseZuptSlotModel(std::int32_t family, std::int32_t index, const MeasurementContext& context,
                                   SlotMeasurement& out);
void vorna_distanceSlotModel(std::int32_t family, std::int32_t index, const MeasurementContext& context,
                             SlotMeasurement& out);
void vorna_gyroReferenceSlotModel(std::int32_t family, std::int32_t index, const MeasurementContext& context,
                                  SlotMeasurement& out);
void vorna_earthFixedRangeSlotModel(std::int32_t family, std::int32_t index,
                                    const MeasurementContext& context, SlotMeasurement& out);
void vorna_velocityVectorSlotModel(std::int32_t family, std::int32_t index, const MeasurementContext& context,
                                   SlotMeasurement& out);
void vorna_externalVelocitySlotModel(std::int32_t family, std::int32_t index,
                                     const MeasurementContext& context, SlotMeasurement& out);

// Registers the models above in the state's measurement-model table.
void vorna_registerAidingSlotModels(VornaState& state);

#endif  // VORNA_CORE_AIDING_SLOT_MODELS_H
