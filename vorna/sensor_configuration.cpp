/*
 * Builds a zeroed record, carries over both user tables, then overwrites the original.
 */
#include "vorna/sensor_configuration.h"

void vorna_clearSensorConfiguration(SensorConfiguration& configuration) {
  SensorConfiguration cleared{};
  cleared.minimumSdUser = configuration.minimumSdUser;
  cleared.maximumSdUser = configuration.maximumSdUser;
  configuration = cleared;
}
