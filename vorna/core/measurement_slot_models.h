// The measurement models as the Kalman cycle's gating calls them, one function per aiding kind: each
// unpacks the prior sigma points, binds the kind's inputs from the library state, runs the kind's model
// and the common tail, and hands the result over as a slot measurement.
#ifndef VORNA_CORE_MEASUREMENT_SLOT_MODELS_H
#define VORNA_CORE_MEASUREMENT_SLOT_MODELS_H

#include "vorna/core/measurement_gating.h"
#include "vorna/core/measurement_prediction.h"

struct VornaState;

// The slot measurement of a prediction: the innovation factor L whitens the innovation, the noise root is
// the leading m × m block of the kind's noise factor; availability is the validity code.
void vorna_slotMeasurementOf(const MeasurementPrediction& prediction, SlotMeasurement& out);

// The ZUPT kinds whose inputs the cycle holds: the speed ZUPT (5) and the relative-speed ZUPT (10),
// comparing the cycle's velocity with zero.
void vorna_speedZuptSlotModel(std::int32_t family, std::int32_t index, const MeasurementContext& context,
                              SlotMeasurement& out);

// Range to an acoustic beacon (3), altitude and depth (4) and the position ZUPT (8), their inputs from
// the sensor records, the sensor configuration and the navigation histories.
void vorna_beaconRangeSlotModel(std::int32_t family, std::int32_t index, const MeasurementContext& context,
                                SlotMeasurement& out);
void vorna_altitudeSlotModel(std::int32_t family, std::int32_t index, const MeasurementContext& context,
                             SlotMeasurement& out);
// Horizontal position fixes (1): at the epoch, without lever arm and with the lever-arm length as its
// uncertainty, while either of the first two aiding-enable bytes is set.
void vorna_positionFixSlotModel(std::int32_t family, std::int32_t index, const MeasurementContext& context,
                                SlotMeasurement& out);
// One-axis speed sensors (2): Doppler axes, logs and internal speed sensors.
void vorna_speedSlotModel(std::int32_t family, std::int32_t index, const MeasurementContext& context,
                          SlotMeasurement& out);
void vorna_rotationZuptSlotModel(std::int32_t family, std::int32_t index, const MeasurementContext& context,
                                 SlotMeasurement& out);
void vorna_positionZuptSlotModel(std::int32_t family, std::int32_t index, const MeasurementContext& context,
                                 SlotMeasurement& out);
// The altitude hold (9): the altitude stays at the reference latched when the hold became usable.
void vorna_altitudeHoldSlotModel(std::int32_t family, std::int32_t index, const MeasurementContext& context,
                                 SlotMeasurement& out);

// Registers the models above in the state's measurement-model table.
void vorna_registerMeasurementModels(VornaState& state);

#endif  // VORNA_CORE_MEASUREMENT_SLOT_MODELS_H
