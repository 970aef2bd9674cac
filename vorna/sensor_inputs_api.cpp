// Exports of the aiding measurements: each setter stores one record at its sensor's entry of
// SensorMeasurementInputs (and for most kinds raises the slot's active flag) for the next Kalman step;
// the getters give the entries back; the status exports report what the last Kalman step did.
//
// A setter checks everything before it writes: a refused call leaves the state as it was. Ranges are
// kept under the beacon code given, so a range that arrives late can never take another beacon's entry
// or status.
#include <cmath>

#include "vorna/attitude.h"
#include "vorna/core/aiding_data_preparation.h"
#include "vorna/sensor_codes.h"
#include "vorna/vorna.h"
#include "vorna/vorna_state.h"

namespace {

using namespace vorna_codes;

constexpr int kSpeedMountedLog = 0;  // entry of slot 11

// A standard deviation that a measurement can carry: finite or infinite, never NaN or negative.
bool usableSd(double sd) { return !std::isnan(sd) && sd >= 0.0; }

// Entry (from 0) of a code of the given kind, -1 when the code is not of that kind.
int entryOf(const VornaState& s, VORNA_SensorCode code, SensorKind kind, int count) {
  const SensorSlot slot = vorna_sensorSlotOf(s, code);
  const int i = slot.index - 1;
  return slot.kind == kind && i >= 0 && i < count ? i : -1;
}

bool isMountedLog(const VornaState& s, VORNA_SensorCode code) {
  return code == kLog2 && s.configuration.platformMountFlag == 1;
}

// The speed along the heading s as the x component in the body frame: R(q_bv)·(R(q_C)ᵀ·(s, 0, 0)).
double headingSpeedInBody(const VornaState& s, double speed) {
  const double azimuth = vorna_azimuthOffset(s.core.strapdown.positionQuat);
  const double qc[4] = {std::cos(azimuth / 2.0), 0.0, 0.0, std::sin(azimuth / 2.0)};
  const double along[3] = {speed, 0.0, 0.0};
  double computation[3];
  vorna_quatRotateVectorInverse(qc, along, computation);
  double body[3];
  vorna_quatRotateVectorDcm(s.core.strapdown.attitudeQuat, computation, body);
  return body[0];
}

// The reported form of a status word of the filter.
std::int32_t reportedStatus(std::int32_t word) {
  switch (word) {
    case 1: return 1;
    case 2: return 3;
    case 3: return 2;
    case 4: return 4;
    case 5: return 7;
    case 6: return 5;
    case 7: return 6;
    case 8: return 8;
    case 9: return 9;
    case 10: return 10;
    default: return 0;
  }
}

// The reported status of a code; false for a code without a slot.
bool reportedStatusOf(const VornaState& s, VORNA_SensorCode code, std::int32_t& status) {
  int slot = vorna_sensorSlotOfCode(code);
  if (slot == 0) return false;
  if (isMountedLog(s, code)) slot = kSlotMountedLog;
  // The odometer's distance weighed in the velocity vector it forms with the transverse ZUPT has the
  // vector's status.
  constexpr int kOdometerVectorSlot = 98;
  if (slot == kSlotOdometer && s.sensorStatus.status[slot] == 0 &&
      s.core.aidingData.persistent.odometerVelocityVector != 0)
    slot = kOdometerVectorSlot;
  status = reportedStatus(s.sensorStatus.status[slot]);
  return true;
}

bool isUsableZuptStatus(std::int32_t reported) { return reported == 1 || reported == 2; }

}  // namespace

extern "C" {

VORNA_API VORNA_Status VORNA_SetSensorPosition(VORNA_SensorCode code, const VORNA_PositionRecord* record) {
  if (record == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  VornaState& s = vorna_state();
  const int i = entryOf(s, code, kKindPosition, kPositionSensorCount);
  if (i < 0 || !usableSd(record->sdNorth) || !usableSd(record->sdEast)) return VORNA_STATUS_BAD_PARAMETER;
  PositionInput& fix = s.sensorInputs.position[i];
  fix.latitude = record->latitude;
  fix.longitude = record->longitude;
  fix.values[0] = record->sdNorth;
  fix.values[1] = record->sdEast;
  fix.values[2] = record->covariance;
  fix.time = record->time;
  fix.quality = record->quality;
  s.sensorActive.flags[vorna_sensorSlotOfCode(code)] = 1;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetSensorPosition(VORNA_SensorCode code, VORNA_PositionRecord* record) {
  if (record == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  const VornaState& s = vorna_state();
  const int i = entryOf(s, code, kKindPosition, kPositionSensorCount);
  if (i < 0) return VORNA_STATUS_BAD_PARAMETER;
  const PositionInput& fix = s.sensorInputs.position[i];
  *record = VORNA_PositionRecord{fix.latitude,  fix.longitude, fix.values[0], fix.values[1],
                                 fix.values[2], fix.time,      0.0,           fix.quality};
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_SetSensorSpeed(VORNA_SensorCode code, const VORNA_SpeedRecord* record,
                                            int32_t flag) {
  if (record == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  const bool alongHeading = flag == 1;
  if (alongHeading && code != kMspd) return VORNA_STATUS_BAD_PARAMETER;
  VornaState& s = vorna_state();
  const int i = entryOf(s, code, kKindSpeed, kSpeedSensorCount);
  if (i < 0 || !usableSd(record->speedAux1)) return VORNA_STATUS_BAD_PARAMETER;
  const int slot = vorna_sensorSlotOfCode(code);
  if (alongHeading) {
    // Kept for the heading-speed model, which raises no flag of its own.
    s.sensorInputs.speed[i] =
        SpeedInput{headingSpeedInBody(s, record->speedValue), record->speedAux1, record->speedAux2};
    return VORNA_STATUS_OK;
  }
  const SpeedInput input{record->speedValue, record->speedAux1, record->speedAux2};
  if (isMountedLog(s, code)) {
    s.sensorInputs.speed[kSpeedMountedLog] = input;
    s.sensorActive.flags[kSlotMountedLog] = 1;
    s.sensorActive.flags[slot] = 0;
    return VORNA_STATUS_OK;
  }
  s.sensorInputs.speed[i] = input;
  s.sensorActive.flags[slot] = 1;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetSensorSpeed(VORNA_SensorCode code, VORNA_SpeedRecord* record) {
  if (record == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  const VornaState& s = vorna_state();
  int i = entryOf(s, code, kKindSpeed, kSpeedSensorCount);
  if (i < 0) return VORNA_STATUS_BAD_PARAMETER;
  if (isMountedLog(s, code)) i = kSpeedMountedLog;
  const SpeedInput& input = s.sensorInputs.speed[i];
  *record = VORNA_SpeedRecord{input.speedValue, input.speedAux1, input.speedAux2};
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_SetSensorRange(VORNA_SensorCode code, const VORNA_RangeRecord* record) {
  VornaState& s = vorna_state();
  const int i = entryOf(s, code, kKindRange, kRangeSensorCount);
  if (i < 0 || record == nullptr || !usableSd(record->sd)) return VORNA_STATUS_BAD_PARAMETER;
  s.sensorInputs.range[i] =
      RangeInput{record->beaconId,
                 {record->beaconLatitude, record->beaconLongitude, record->beaconAltitude, record->range},
                 record->sd,
                 record->time};
  s.sensorInputs.rangeRingPosition = i;
  s.sensorActive.flags[s.sensorInputs.rangeRingSlots[i]] = 1;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetSensorRange(VORNA_SensorCode code, VORNA_RangeRecord* record) {
  if (record == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  const VornaState& s = vorna_state();
  const int i = entryOf(s, code, kKindRange, kRangeSensorCount);
  if (i < 0) return VORNA_STATUS_BAD_PARAMETER;
  const RangeInput& input = s.sensorInputs.range[i];
  record->beaconLatitude = input.beacon[0];
  record->beaconLongitude = input.beacon[1];
  record->beaconAltitude = input.beacon[2];
  record->range = input.beacon[3];
  record->sd = input.sd;
  record->time = input.time;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_SetRangeSortingByID(int32_t sorting) {
  vorna_state().configuration.rangeSortingById = static_cast<std::uint8_t>(sorting & 0xFF);
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetRangeSortingByID(int32_t* sorting) {
  if (sorting == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  *sorting = vorna_state().configuration.rangeSortingById;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_SetSensorAltitude(VORNA_SensorCode code, const VORNA_AltitudeRecord* record) {
  if (record == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  VornaState& s = vorna_state();
  const int i = entryOf(s, code, kKindAltitude, kAltitudeSensorCount);
  if (i < 0 || !usableSd(record->sd)) return VORNA_STATUS_BAD_PARAMETER;
  SensorMeasurementInputs& in = s.sensorInputs;
  in.altitude[i] =
      AltitudeInput{record->altitude, record->sd, record->value3, record->time, record->quality, 1};
  in.altitudeFlagA[i] = record->flagA;
  in.altitudeFlagB[i] = record->flagB;
  in.altitudeSharedTime = record->sharedTime;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetSensorAltitude(VORNA_SensorCode code, VORNA_AltitudeRecord* record) {
  if (record == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  const VornaState& s = vorna_state();
  const int i = entryOf(s, code, kKindAltitude, kAltitudeSensorCount);
  if (i < 0) return VORNA_STATUS_BAD_PARAMETER;
  const SensorMeasurementInputs& in = s.sensorInputs;
  const AltitudeInput& input = in.altitude[i];
  *record = VORNA_AltitudeRecord{};
  record->altitude = input.altitude;
  record->sd = input.sd;
  record->value3 = input.value3;
  record->flagA = in.altitudeFlagA[i];
  record->flagB = in.altitudeFlagB[i];
  record->time = input.time;
  record->quality = input.quality;
  record->sharedTime = in.altitudeSharedTime;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_SetAltitudeSensorMode(VORNA_SensorCode code, VORNA_SensorCode mode) {
  VornaState& s = vorna_state();
  const int i = entryOf(s, code, kKindAltitude, kAltitudeSensorCount);
  if (i < 0) return VORNA_STATUS_BAD_PARAMETER;
  std::int32_t stored = kAltitudeSensorOff;
  if (mode == kAlti) stored = kAltitudeSensorAltitude;
  if (mode == kPres) stored = kAltitudeSensorPressure;
  if (mode == kAuto) stored = kAltitudeSensorAuto;
  s.sensorInputs.altitudeSensorMode[i] = stored;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetAltitudeSensorMode(VORNA_SensorCode code, VORNA_SensorCode* mode) {
  if (mode == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  const VornaState& s = vorna_state();
  const int i = entryOf(s, code, kKindAltitude, kAltitudeSensorCount);
  if (i < 0) return VORNA_STATUS_BAD_PARAMETER;
  const std::int32_t stored = s.sensorInputs.altitudeSensorMode[i];
  *mode = stored == kAltitudeSensorAltitude ? kAlti : stored == kAltitudeSensorPressure ? kPres : kAuto;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetAltitudeSensorModeUsed(VORNA_SensorCode code, VORNA_SensorCode* mode) {
  if (mode == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  const VornaState& s = vorna_state();
  const int i = entryOf(s, code, kKindAltitude, kAltitudeSensorCount);
  if (i < 0) return VORNA_STATUS_BAD_PARAMETER;
  const std::int32_t used = s.sensorInputs.altitudeModeUsed[i];
  *mode = used == kAltitudeUsedAltitude ? kAlti : used == kAltitudeUsedPressure ? kPres : kNone;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_SetSensorDistance(VORNA_SensorCode, const VORNA_DistanceRecord* record) {
  if (record == nullptr || !usableSd(record->sd)) return VORNA_STATUS_BAD_PARAMETER;
  VornaState& s = vorna_state();
  s.sensorInputs.distance[0] = record->distance;
  s.sensorInputs.distance[1] = record->sd;
  s.sensorInputs.distance[2] = record->time;
  s.sensorActive.flags[kSlotOdometer] = 1;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetSensorDistance(VORNA_SensorCode, VORNA_DistanceRecord* record) {
  if (record == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  const double* d = vorna_state().sensorInputs.distance;
  *record = VORNA_DistanceRecord{d[0], d[1], d[2]};
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_ResetPositionUsingExternalSensor(VORNA_SensorCode code) {
  const int slot = vorna_sensorSlotOfCode(code);
  if (slot != 1 && slot != 3 && slot != 5 && slot != 7) return VORNA_STATUS_BAD_PARAMETER;
  VornaState& s = vorna_state();
  s.sensorInputs.positionReset[s.sensorSlots.slots[slot].index - 1] = 1;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_ResetAltitudeUsingExternalSensor(VORNA_SensorCode code) {
  const int slot = vorna_sensorSlotOfCode(code);
  if (slot != 2 && slot != 4 && slot != 6 && slot != 8) return VORNA_STATUS_BAD_PARAMETER;
  VornaState& s = vorna_state();
  s.sensorInputs.altitudeReset[s.sensorSlots.slots[slot].index - 1] = 1;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetSensorStatus(VORNA_SensorCode code, int32_t* status) {
  if (status == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  std::int32_t reported = 0;
  if (!reportedStatusOf(vorna_state(), code, reported)) return VORNA_STATUS_BAD_PARAMETER;
  *status = reported;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetUserSensorStatus(VORNA_SensorCode code, int32_t* status) {
  if (status == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  std::int32_t reported = 0;
  if (!reportedStatusOf(vorna_state(), code, reported)) return VORNA_STATUS_BAD_PARAMETER;
  *status = reported == 0 ? 0 : reported <= 2 ? 2 : 1;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetAllZuptStatus(VORNA_AllZuptStatus* status) {
  if (status == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  const VornaState& s = vorna_state();
  std::int32_t reported = 0;
  reportedStatusOf(s, kZupt, reported);
  if (reported > 8) return VORNA_STATUS_BAD_PARAMETER;
  status->speed = isUsableZuptStatus(reported) ? 1 : 0;
  std::int32_t* words[4] = {&status->transverse, &status->rotation, &status->position,
                            &status->relativeSpeed};
  const VORNA_SensorCode codes[4] = {kTrzu, kRozu, kPozu, kRszu};
  for (int k = 0; k < 4; ++k) {
    reportedStatusOf(s, codes[k], reported);
    if (reported <= 8) *words[k] = isUsableZuptStatus(reported) ? 1 : 0;
  }
  status->starter = vorna_zuptStarterFlag(s);
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetZuptStarterStatus(int32_t* status) {
  if (status == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  *status = vorna_zuptStarterFlag(vorna_state()) == 1 ? 1 : 0;
  return VORNA_STATUS_OK;
}

}  // extern "C"
