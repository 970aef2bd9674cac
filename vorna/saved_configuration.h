// SavedConfiguration: the snapshot of VORNA_SaveVornaConfig, re-applied by VORNA_RestoreVornaConfig
// around the re-initialisation of a backward pass.
//
// Every item is kept as the raw value of its own record and restored to the same place, so that no
// setter round trip can move or scale it (sensor arrays, ZUPT variances and masks come back exactly).
#ifndef VORNA_SAVED_CONFIGURATION_H
#define VORNA_SAVED_CONFIGURATION_H

#include <cstdint>

#include "vorna/configuration_state.h"
#include "vorna/sensor_configuration.h"
#include "vorna/zupt_configuration.h"

struct SavedConfiguration {
  std::int32_t valid;
  ConfigurationState configuration;
  SensorConfiguration sensors;
  ZuptConfiguration zupt;
  std::int16_t zuptActiveFlags[6];  // slots 52 .. 57
  // Geometry of the heave module (kept only while the module exists).
  std::int32_t heaveGeometryValid;
  double centreOfGravity[3];
  double heaveLeverArms[4][3];
};

struct VornaState;

void vorna_saveConfiguration(VornaState& state);
void vorna_restoreConfiguration(VornaState& state);

#endif  // VORNA_SAVED_CONFIGURATION_H
