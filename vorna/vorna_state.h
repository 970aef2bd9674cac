// VornaState: the one process-wide state block of the library. Every entry point reads and writes this
// single instance; there are no handles, so one filter run exists at a time and nothing is re-entrant.
//
// Life cycle: at load everything is zero apart from LibraryConstants and the load values of the kept
// configuration settings; VORNA_PreInitialize brings it to the starting state of a run (whole-state
// initialisation); VORNA_Initialize configures the run; VORNA_Terminate frees the heap parts.
#ifndef VORNA_VORNA_STATE_H
#define VORNA_VORNA_STATE_H

#include <cstdint>
#include <memory>

#include "vorna/configuration_state.h"
#include "vorna/core/filter_core_state.h"
#include "vorna/core/non_finite_constants.h"
#include "vorna/density_profile.h"
#include "vorna/filter_tuning.h"
#include "vorna/gravity_grid.h"
#include "vorna/heave_module.h"
#include "vorna/library_constants.h"
#include "vorna/saved_configuration.h"
#include "vorna/sensor_configuration.h"
#include "vorna/vorna.h"
#include "vorna/zupt_configuration.h"

// Stored copies of the last init structures given to VORNA_Initialize.
using InitParameters = VORNA_InitStructure;
using ExtendedInitParameters = VORNA_ExtendedInitStructure;

// The current IMU sample after the pre-correction.
struct ImuInput {
  double angleIncrement[3];     // rad
  double velocityIncrement[3];  // m/s
  std::int32_t flag;
};

// The previous raw increments, for the coning/sculling pre-correction.
struct ImuPreCorrectionMemory {
  double previousAngleIncrement[3];
  double previousVelocityIncrement[3];
};

// Heap parts of the state; each has one owner that allocates it, and VORNA_Terminate frees them all.
struct HeapParts {
  std::unique_ptr<double[]> mergeWorkBuffer;
  std::unique_ptr<DensityProfile> densityProfile;
  std::unique_ptr<GravityGrids> gravityGrids;
  std::unique_ptr<HeaveModuleState> heaveModule;
  GravityGridLoadResult gravityGridLoadResult = GravityGridLoadResult::missing;  // of the last load
};

// What the gyro-stabilised mount's last user values published in place of the navigated ones, for the
// deviations of the same states: published minus navigated north, east and vertical speed and speed over
// ground (the form with prepared data), then forward, left and up speed (the other form).
struct ReferenceSpeedGap {
  double rawStates[15];
  double gap[7];
  std::uint8_t fast;
  std::uint8_t valid;
};

struct VornaState {
  LibraryConstants libraryConstants;
  NonFiniteConstants nonFinite;
  InitParameters initParameters;
  ExtendedInitParameters extendedInitParameters;
  ConfigurationState configuration;
  SensorSlotTable sensorSlots;
  SensorConfiguration sensorConfiguration;
  SensorMeasurementInputs sensorInputs;
  SensorActiveFlags sensorActive;
  SensorStatusTable sensorStatus;
  ZuptConfiguration zupt;
  FilterTuning tuning;
  ImuInput imuInput;
  ImuPreCorrectionMemory imuPreCorrection;
  FilterCoreState core;
  SavedConfiguration saved;
  HeavePublication heave;
  HeapParts heap;
  ReferenceSpeedGap referenceSpeedGap;
};

// The single instance, in its load state on first use.
VornaState& vorna_state();

// Frees the heap parts (nothing else changes).
void vorna_releaseHeapParts(VornaState& state);

// Brings the state back to the one vorna_state gives on first use, as if the library had just been
// loaded: the settings kept from run to run go back to their load values and the heap parts are freed.
void vorna_returnToLoadState(VornaState& state);

#endif  // VORNA_VORNA_STATE_H
