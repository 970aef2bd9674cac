// Records of the aiding sensors, indexed by slot (1 to 99, slot 0 for unknown codes) or by the index of a
// sensor within its kind (from 0 in storage).
//
// Kinds: 1 position, 2 speed, 3 range beacon, 4 altitude, 5 to 10 the ZUPT kinds, 11 gyro reference,
// 12 ranges to earth-fixed points, 13 distance, 14 velocity vector, 15 external horizontal velocity.
#ifndef VORNA_SENSOR_CONFIGURATION_H
#define VORNA_SENSOR_CONFIGURATION_H

#include <cstdint>

#include "vorna/library_constants.h"

inline constexpr int kSpeedBiasCount =
    17;  // dv1 (3), dw1 (3), dv2 (3), dw2 (3), log1, log2, log3, spare, mspd
inline constexpr int kGnssQualityFlagCount = 5;

// Slot -> (kind, index within the kind); filled from LibraryConstants by the whole-state initialisation.
struct SensorSlotTable {
  SensorSlot slots[kSensorSlotCount];
};

// Per-kind configuration written by the sensor exports.
struct SensorConfiguration {
  double positionLeverArm[kPositionSensorCount][3];
  double altitudeLeverArm[kAltitudeSensorCount][3];
  double speedLeverArm[kSpeedSensorCount][3];
  double rangeLeverArm[kRangeSensorCount][3];
  double distanceLeverArm[3];
  double speedSensorBias[kSpeedBiasCount];
  double depthOffset[kAltitudeSensorCount];
  double speedMisalignment[kSpeedSensorCount][4];
  double distanceMisalignment[2][4];  // two copies, read by different modules
  double speedScaleFactor[kSpeedSensorCount];
  double distanceScaleFactor;
  double speedParamQuaternion[kSpeedSensorCount][4];
  double distanceParamQuaternion[2][4];
  double speedParamScale[kSpeedSensorCount];
  double distanceParamScale;
  std::int32_t speedParamsSet;
  // Operating modes 0, 1, 2 (2 after the whole-state initialisation).
  std::int32_t positionMode[kPositionSensorCount];
  std::int32_t speedMode[kSpeedSensorCount];
  std::int32_t rangeMode[kRangeSensorCount];
  std::int32_t altitudeMode[kAltitudeSensorCount];
  std::int32_t distanceMode;
  // Standard-deviation tables: the user tables are kept from run to run; the active ones follow the set-up.
  SensorSdTables minimumSdUser;
  SensorSdTables minimumSdActive;
  SensorSdTables maximumSdUser;
  SensorSdTables maximumSdActive;
  // Per slot (index = slot).
  double rejectionThreshold[kSensorSlotCount];
  double secondThreshold[kSensorSlotCount];
  // GNSS quality filter, one entry per position index.
  std::uint8_t gnssQualityUser[kPositionSensorCount][kGnssQualityFlagCount];
  std::uint8_t gnssQualityDefault[kPositionSensorCount][kGnssQualityFlagCount];
};

// One position fix of a position sensor.
struct PositionInput {
  double latitude;   // rad
  double longitude;  // rad
  double values[3];  // two standard deviations (m) and a third value, read by the position model
  double time;       // s
  std::int32_t quality;
};

// A one-axis speed: value (m/s), standard deviation (m/s), time argument (s).
struct SpeedInput {
  double speedValue;
  double speedAux1;
  double speedAux2;
};

// A range to a beacon, kept under the beacon's own code.
struct RangeInput {
  double beaconId;
  double beacon[4];  // latitude, longitude (rad), altitude (m), measured range (m)
  double sd;         // m
  double time;       // s
};

// An altitude (or depth as negative altitude, or a pressure in Pa).
struct AltitudeInput {
  double altitude;
  double sd;
  double value3;
  double time;
  std::int32_t quality;  // type word
  std::uint8_t valid;    // a measurement arrived since the last Kalman step
};

// Altitude-sensor modes of VORNA_SetAltitudeSensorMode.
inline constexpr std::int32_t kAltitudeSensorAltitude = 0;  // "alti"
inline constexpr std::int32_t kAltitudeSensorPressure = 1;  // "pres"
inline constexpr std::int32_t kAltitudeSensorAuto = 2;      // "auto"
inline constexpr std::int32_t kAltitudeSensorOff = 3;       // any other code
// What the aiding-data preparation made of an altitude sensor's last measurement.
inline constexpr std::int32_t kAltitudeUsedNone = 0;
inline constexpr std::int32_t kAltitudeUsedAltitude = 1;
inline constexpr std::int32_t kAltitudeUsedPressure = 2;

// The last measurement given per sensor and its validity fields.
struct SensorMeasurementInputs {
  PositionInput position[kPositionSensorCount];
  std::uint8_t altitudeFlagA[kAltitudeSensorCount];
  std::uint8_t altitudeFlagB[kAltitudeSensorCount];
  std::int16_t rangeRingSlots[kRangeSensorCount];  // 40 .. 49: the slot of each range entry
  std::int32_t rangeRingPosition;                  // the entry of the last range stored
  SpeedInput speed[kSpeedSensorCount];
  RangeInput range[kRangeSensorCount];
  AltitudeInput altitude[kAltitudeSensorCount];
  double altitudeSharedTime;  // s
  double distance[3];         // m, m, s
  std::uint8_t positionReset[kPositionSensorCount];
  std::uint8_t altitudeReset[kAltitudeSensorCount];
  std::int32_t altitudeSensorMode[kAltitudeSensorCount];
  std::int32_t altitudeModeUsed[kAltitudeSensorCount];  // kAltitudeUsed*
};

// One flag per slot: 1 when the slot's data is to be used by the next Kalman step.
struct SensorActiveFlags {
  std::int16_t flags[kSensorSlotCount];
};

// One status word per slot, written in each Kalman cycle.
struct SensorStatusTable {
  std::int32_t status[kSensorSlotCount];
};

// Clears the record and keeps the user standard-deviation tables.
void vorna_clearSensorConfiguration(SensorConfiguration& configuration);

#endif  // VORNA_SENSOR_CONFIGURATION_H
