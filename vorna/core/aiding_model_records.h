// Inputs of the measurement models that no export fills, and the memories the window models keep
// between cycles.
#ifndef VORNA_CORE_AIDING_MODEL_RECORDS_H
#define VORNA_CORE_AIDING_MODEL_RECORDS_H

#include <cstdint>

#include "vorna/library_constants.h"

// A range to a point given in earth-centred coordinates (kind 12).
struct EarthFixedRangeInput {
  double point[3];  // m
  double range;     // m
  double sd;        // m
  double time;      // s, time argument of the histories
};

// The external horizontal velocity (kind 15): zeros after the initialisation.
struct ExternalVelocityInput {
  double velocity[2];  // m/s, geographic
  double noise[3];     // c1, c2, c3
};

struct AidingModelInputs {
  EarthFixedRangeInput earthFixedRange[kFixedPointRangeCount];
  ExternalVelocityInput externalVelocity;
  double gyroReferenceDirection[3];  // the reference direction of the gyro kind (11); zero: unused
};

// The vertical-velocity correction the window samples after the epoch take: the one of the previous
// run of the model (the current one on its first run).
struct WindowCorrectionMemory {
  double previous;
  std::uint8_t started;
};

struct AidingModelMemories {
  WindowCorrectionMemory transverseZupt;
  WindowCorrectionMemory distance;
};

#endif  // VORNA_CORE_AIDING_MODEL_RECORDS_H
