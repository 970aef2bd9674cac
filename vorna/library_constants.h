// LibraryConstants: the values present when the library is loaded. The whole-state initialisation never
// touches them. The per-run members (initial uncertainties with their floors, the frame-update rate)
// are lowered by VORNA_Initialize and brought back to their load values by VORNA_PreInitialize, so that
// one run never inherits them from the run before it.
#ifndef VORNA_LIBRARY_CONSTANTS_H
#define VORNA_LIBRARY_CONSTANTS_H

#include <cstdint>

inline constexpr int kSensorSlotCount = 100;  // slot 0 (unknown code) and slots 1 to 99

// Kind and index within the kind (from 1) of one sensor slot.
struct SensorSlot {
  std::int16_t kind;
  std::int16_t index;
};

// Table sizes of the sensor kinds that carry standard-deviation tables.
inline constexpr int kPositionSensorCount = 8;
inline constexpr int kSpeedSensorCount = 23;
inline constexpr int kRangeSensorCount = 10;
inline constexpr int kAltitudeSensorCount = 10;
inline constexpr int kFixedPointRangeCount = 32;  // kind 12
inline constexpr int kZuptKindCount = 5;

// Per-kind standard-deviation tables (minimum or maximum), with the single distance value.
struct SensorSdTables {
  double position[kPositionSensorCount];
  double speed[kSpeedSensorCount];
  double range[kRangeSensorCount];
  double altitude[kAltitudeSensorCount];
  double fixedPointRange[kFixedPointRangeCount];
  double distance;
};

// Initial standard deviations of a run and their floors (running minima within a run).
struct InitialUncertainty {
  double horizontalPosition;  // rad
  double altitude;            // m
  double velocity[3];         // m/s
  double level;               // rad
  double headingAligned;      // rad, kept for heading alignment
  double headingNotAligned;   // rad, kept without heading alignment
  double extraSd1;
  double extraSd2;
  double horizontalPositionFloor;
  double altitudeFloor;
  double velocityFloor[3];
  double levelFloor;
  double headingNotAlignedFloor;
  double headingAlignedFloor;
};

struct LibraryConstants {
  SensorSlot sensorSlotTable[kSensorSlotCount];  // source of SensorSlotTable
  SensorSdTables minimumSdDefaults;
  SensorSdTables maximumSdDefaults;
  std::int16_t zuptKindSlots[6];            // 52 .. 57
  double defaultRejectionThreshold;         // 5.0
  double headingVarianceThreshold;          // rad², heading variance below which navigation starts
  double waterDensity;                      // kg/m³
  double constantAlignmentDuration;         // s, without restore-attitude mode
  double constantAlignmentDurationRestore;  // s, in restore-attitude mode
  std::uint8_t zuptStarterFlagDefaults[6];
  // Per-run members, reset by VORNA_PreInitialize.
  InitialUncertainty initialUncertainty;
  double frameUpdateRate;  // Hz, lowered to the IMU rate when that is lower
};

// The load values.
LibraryConstants vorna_libraryConstantsAtLoad();

#endif  // VORNA_LIBRARY_CONSTANTS_H
