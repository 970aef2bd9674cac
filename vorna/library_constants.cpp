/*
 * Builds the complete record of load values from nothing but constants, so each call returns the
 * same result and touches no shared state. The sensor slot table and the two standard-deviation
 * tables are filled by small helpers, then the scalars and the initial uncertainties with their
 * floors are set. The reset before a run takes its uncertainties and frame-update rate from a
 * fresh copy of this record.
 */
#include "vorna/library_constants.h"

#include "vorna/attitude.h"

namespace {

void fill(double* values, int count, double value) {
  for (int i = 0; i < count; ++i) values[i] = value;
}

void fillTables(SensorSdTables& t, double position, double speed, double range, double altitude,
                double fixedPointRange, double distance) {
  fill(t.position, kPositionSensorCount, position);
  fill(t.speed, kSpeedSensorCount, speed);
  fill(t.range, kRangeSensorCount, range);
  fill(t.altitude, kAltitudeSensorCount, altitude);
  fill(t.fixedPointRange, kFixedPointRangeCount, fixedPointRange);
  t.distance = distance;
}

void fillSlotTable(SensorSlot* table) {
  auto set = [&](int slot, int kind, int index) {
    table[slot].kind = static_cast<std::int16_t>(kind);
    table[slot].index = static_cast<std::int16_t>(index);
  };
  set(0, 0, 0);
  // k = 0 gives slots 1 and 2, both with index 1; k = 4 gives slots 9 and 10 with index 5.
  for (int k = 0; k < 5; ++k) {  // slots 1 to 10 alternate position and altitude
    set(1 + 2 * k, 1, k + 1);
    set(2 + 2 * k, 4, k + 1);
  }
  // Slots 11 to 33, as many as kSpeedSensorCount; a changed count would shift the slots after
  // them.
  for (int k = 0; k < 23; ++k) set(11 + k, 2, k + 1);
  // Indices go on from the first loop at 6 to 8, which completes the 8 positions; altitudes reach
  // 10 with slots 50 and 51.
  for (int k = 0; k < 3; ++k) {  // 34 to 39: acoustic positions and altitudes
    set(34 + 2 * k, 1, 6 + k);
    set(35 + 2 * k, 4, 6 + k);
  }
  for (int k = 0; k < 10; ++k) set(40 + k, 3, k + 1);
  set(50, 4, 9);
  set(51, 4, 10);
  // Slots 52 to 57 each have a kind of their own, 5 to 10; zuptKindSlots lists the same six slots.
  for (int k = 0; k < 6; ++k) set(52 + k, 5 + k, k + 1);
  set(58, 11, 1);
  for (int k = 0; k < 32; ++k) set(59 + k, 12, k + 1);
  set(91, 13, 1);
  for (int k = 0; k < 7; ++k) set(92 + k, 14, k + 1);
  set(99, 15, 1);
}

}  // namespace

LibraryConstants vorna_libraryConstantsAtLoad() {
  // Value initialisation zeroes the members not assigned below, among them
  // zuptStarterFlagDefaults.
  LibraryConstants c{};
  fillSlotTable(c.sensorSlotTable);
  // Six doubles in a row, so the compiler cannot catch a swap: position, speed, range, altitude,
  // fixed-point range, distance.
  fillTables(c.minimumSdDefaults, 0.03, 0.0001, 0.03, 0.001, 0.00001, 0.0001);
  fillTables(c.maximumSdDefaults, 1000000.0, 1000000.0, 1000000.0, 1000000.0, 1000000.0, 1000000.0);
  for (int k = 0; k < 6; ++k) c.zuptKindSlots[k] = static_cast<std::int16_t>(52 + k);
  c.defaultRejectionThreshold = 5.0;
  c.headingVarianceThreshold = 3.0462e-06;
  c.waterDensity = 1000.0;
  c.constantAlignmentDuration = 300.0;
  c.constantAlignmentDurationRestore = 30.0;

  InitialUncertainty& u = c.initialUncertainty;
  u.horizontalPosition = 7.83927971443699e-06;  // 50 m
  u.altitude = 10.0;
  u.velocity[0] = 10.0;
  u.velocity[1] = 10.0;
  u.velocity[2] = 0.1;
  u.level = 0.08726646259971647;          // 5 deg
  u.headingAligned = 1.0471975511965976;  // 60 deg
  u.headingNotAligned = 0.0;
  u.extraSd1 = 10.0;
  u.extraSd2 = 10.0;
  u.horizontalPositionFloor = 7.83927971443699e-06;
  u.altitudeFloor = 10.0;
  u.velocityFloor[0] = 10.0;
  u.velocityFloor[1] = 10.0;
  u.velocityFloor[2] = 0.1;
  // This floor and the aligned heading floor start below their initial values (1 against 5 deg, 5
  // against 60 deg); the other floors start equal to them.
  u.levelFloor = vorna_constants::kDegToRad;  // 1 deg
  u.headingNotAlignedFloor = 0.0;
  u.headingAlignedFloor = 0.08726646259971647;
  c.frameUpdateRate = 10.0;
  return c;
}
