// Exports that configure one aiding sensor by its code: lever arm, bias, depth offset, misalignment,
// scale factor, speed-sensor parameters, operating mode.
//
// Every setter checks its code (and every argument) before it writes, so a refused call leaves the
// state as it was. Codes are looked up through the slot table; an index from the table is used only for
// the array of the kind the table gives, so a code of another kind can never index an array.
#include "vorna/attitude.h"
#include "vorna/mounting_rotations.h"
#include "vorna/sensor_codes.h"
#include "vorna/vorna.h"
#include "vorna/vorna_state.h"

namespace {

using namespace vorna_codes;

constexpr double kHalfSqrt2 = 0.7071067811865476;
constexpr double kAz[4] = {kHalfSqrt2, 0.0, 0.0, -kHalfSqrt2};  // -90 deg about z
constexpr double kAy[4] = {kHalfSqrt2, 0.0, kHalfSqrt2, 0.0};   // +90 deg about y

// Storage indexes (from 0) of the speed entries that the setters name.
constexpr int kSpeedDv1 = 3;
constexpr int kSpeedDw1 = 6;
constexpr int kSpeedDv2 = 9;
constexpr int kSpeedDw2 = 12;
constexpr int kSpeedLog1 = 15;
constexpr int kSpeedLog2 = 16;
constexpr int kSpeedMspd = 19;
constexpr int kSpeedMountedLog = 0;  // slot 11

// What a speed-sensor setter (misalignment, scale factor, parameters) writes for a code.
enum class SpeedTarget { kNone, kTriple, kSingle, kOdometer };
struct SpeedEntry {
  SpeedTarget target;
  int first;  // storage index of the first speed entry
};

SpeedEntry speedEntryOf(VORNA_SensorCode code) {
  switch (code) {
    case kDv1x: return {SpeedTarget::kTriple, kSpeedDv1};
    case kDw1x: return {SpeedTarget::kTriple, kSpeedDw1};
    case kDv2x: return {SpeedTarget::kTriple, kSpeedDv2};
    case kDw2x: return {SpeedTarget::kTriple, kSpeedDw2};
    case kLog1: return {SpeedTarget::kSingle, kSpeedLog1};
    case kLog2: return {SpeedTarget::kSingle, kSpeedLog2};
    case kMspd: return {SpeedTarget::kSingle, kSpeedMspd};
    case kOdo1: return {SpeedTarget::kOdometer, 0};
    default: return {SpeedTarget::kNone, 0};
  }
}

// The three quaternions of a velocity triple: the x axis gets q, y and z the axis turns of q.
void writeTripleQuats(double (*entries)[4], const double* q) {
  for (int k = 0; k < 4; ++k) entries[0][k] = q[k];
  vorna_quatMultiply(kAz, q, entries[1]);
  vorna_quatMultiply(kAy, q, entries[2]);
}

void copy3(const double* from, double* to) {
  for (int k = 0; k < 3; ++k) to[k] = from[k];
}

// Lever-arm targets of a code: entries (from 0) in the position, altitude and speed arrays, -1 when
// not written; rangeAll for the range codes, distance for "odo1".
struct LeverArmTarget {
  int position = -1;
  int altitude = -1;
  int speedFirst = -1;
  int speedCount = 0;
  bool rangeAll = false;
  bool distance = false;
  bool accepted() const { return position >= 0 || altitude >= 0 || speedCount > 0 || rangeAll || distance; }
};

bool isRangeCode(VORNA_SensorCode code) {
  const int slot = vorna_sensorSlotOfCode(code);
  return slot >= 40 && slot <= 49;
}

LeverArmTarget leverArmTargetOf(VORNA_SensorCode code) {
  LeverArmTarget t;
  switch (code) {
    case kGps1:
    case kGpa1:
      t.position = 0;
      t.altitude = 0;
      break;
    case kGps2:
    case kGpa2:
      t.position = 1;
      t.altitude = 1;
      break;
    // Altitude entry 3 belongs to "mgpa" (its slot), so receiver 3 keeps only its position arm.
    case kGps3:
    case kGpa3: t.position = 2; break;
    case kMgps: t.position = 3; break;
    case kIgps: t.position = 4; break;
    case kMgpa: t.altitude = 2; break;
    case kIgpa: t.altitude = 4; break;
    case kUsa1:
    case kUsb1:
      t.position = 5;
      t.altitude = 5;
      break;
    case kUsa2:
    case kUsb2:
      t.position = 6;
      t.altitude = 6;
      break;
    case kUsa3:
    case kUsb3:
      t.position = 7;
      t.altitude = 7;
      break;
    case kDpt1: t.altitude = 8; break;
    case kDpt2: t.altitude = 9; break;
    case kOdo1: t.distance = true; break;
    default: {
      const SpeedEntry e = speedEntryOf(code);
      if (e.target == SpeedTarget::kTriple) {
        t.speedFirst = e.first;
        t.speedCount = 3;
      } else if (e.target == SpeedTarget::kSingle) {
        t.speedFirst = e.first;
        t.speedCount = 1;
      } else if (isRangeCode(code)) {
        t.rangeAll = true;
      }
    }
  }
  return t;
}

// The stored lever arm that the getter reads for a code, or null.
double* leverArmOf(VornaState& s, VORNA_SensorCode code) {
  SensorConfiguration& c = s.sensorConfiguration;
  if (code == kOdo1) return c.distanceLeverArm;
  const SensorSlot slot = vorna_sensorSlotOf(s, code);
  const int i = slot.index - 1;
  switch (slot.kind) {
    case kKindPosition: return i >= 0 && i < kPositionSensorCount ? c.positionLeverArm[i] : nullptr;
    case kKindSpeed: return i >= 0 && i < kSpeedSensorCount ? c.speedLeverArm[i] : nullptr;
    case kKindRange: return i >= 0 && i < kRangeSensorCount ? c.rangeLeverArm[i] : nullptr;
    case kKindAltitude: return i >= 0 && i < kAltitudeSensorCount ? c.altitudeLeverArm[i] : nullptr;
    default: return nullptr;
  }
}

// Bias entries of a code: the triple of a velocity log (any of its three axis codes) or one value.
struct BiasEntry {
  int first = -1;
  int count = 0;
};

BiasEntry biasEntryOf(const VornaState& s, VORNA_SensorCode code) {
  switch (code) {
    case kLog1: return {12, 1};
    case kLog2: return {13, 1};
    case kLog3: return {14, 1};
    case kMspd: return {16, 1};
    default: break;
  }
  const SensorSlot slot = vorna_sensorSlotOf(s, code);
  const int i = slot.index - 1;  // speed storage index
  if (slot.kind == kKindSpeed && i >= kSpeedDv1 && i < kSpeedDw2 + 3) {
    return {((i - kSpeedDv1) / 3) * 3, 3};
  }
  return {};
}

int depthOffsetEntryOf(VORNA_SensorCode code) {
  if (code == kDpt1) return 8;
  if (code == kDpt2) return 9;
  return -1;
}

// Speed entry (storage index) of a kind-2 code, or -1.
int speedIndexOf(const VornaState& s, VORNA_SensorCode code) {
  const SensorSlot slot = vorna_sensorSlotOf(s, code);
  const int i = slot.index - 1;
  return slot.kind == kKindSpeed && i >= 0 && i < kSpeedSensorCount ? i : -1;
}

bool isMountedLog(const VornaState& s, VORNA_SensorCode code) {
  return code == kLog2 && s.configuration.platformMountFlag == 1;
}

}  // namespace

extern "C" {

VORNA_API VORNA_Status VORNA_SetSensorLeverArm(VORNA_SensorCode code, const double* leverArm) {
  const LeverArmTarget t = leverArmTargetOf(code);
  if (leverArm == nullptr || !t.accepted()) return VORNA_STATUS_BAD_PARAMETER;
  SensorConfiguration& c = vorna_state().sensorConfiguration;
  if (t.position >= 0) copy3(leverArm, c.positionLeverArm[t.position]);
  if (t.altitude >= 0) copy3(leverArm, c.altitudeLeverArm[t.altitude]);
  for (int k = 0; k < t.speedCount; ++k) copy3(leverArm, c.speedLeverArm[t.speedFirst + k]);
  if (t.rangeAll) {
    for (auto& arm : c.rangeLeverArm) copy3(leverArm, arm);
  }
  if (t.distance) copy3(leverArm, c.distanceLeverArm);
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetSensorLeverArm(VORNA_SensorCode code, double* leverArm) {
  const double* stored = leverArmOf(vorna_state(), code);
  if (leverArm == nullptr || stored == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  copy3(stored, leverArm);
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_SetSensorBias(VORNA_SensorCode code, const double* bias) {
  VornaState& s = vorna_state();
  const BiasEntry e = biasEntryOf(s, code);
  if (bias == nullptr || e.count == 0) return VORNA_STATUS_BAD_PARAMETER;
  for (int k = 0; k < e.count; ++k) s.sensorConfiguration.speedSensorBias[e.first + k] = bias[k];
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetSensorBias(VORNA_SensorCode code, double* bias) {
  VornaState& s = vorna_state();
  const BiasEntry e = biasEntryOf(s, code);
  if (bias == nullptr || e.count == 0) return VORNA_STATUS_BAD_PARAMETER;
  for (int k = 0; k < 3; ++k)
    bias[k] = k < e.count ? s.sensorConfiguration.speedSensorBias[e.first + k] : 0.0;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_SetSensorOffset(VORNA_SensorCode code, double offset) {
  const int e = depthOffsetEntryOf(code);
  if (e < 0) return VORNA_STATUS_BAD_PARAMETER;
  vorna_state().sensorConfiguration.depthOffset[e] = offset;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetSensorOffset(VORNA_SensorCode code, double* offset) {
  const int e = depthOffsetEntryOf(code);
  if (offset == nullptr || e < 0) return VORNA_STATUS_BAD_PARAMETER;
  *offset = vorna_state().sensorConfiguration.depthOffset[e];
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_SetSsrMisalignment(VORNA_SensorCode code, double heading, double roll,
                                                double pitch) {
  const SpeedEntry e = speedEntryOf(code);
  if (e.target == SpeedTarget::kNone) return VORNA_STATUS_BAD_PARAMETER;
  SensorConfiguration& c = vorna_state().sensorConfiguration;
  double q[4];
  vorna_sensorAnglesToQuat(heading, roll, pitch, q);
  if (e.target == SpeedTarget::kTriple) {
    writeTripleQuats(&c.speedMisalignment[e.first], q);
  } else if (e.target == SpeedTarget::kSingle) {
    for (int k = 0; k < 4; ++k) c.speedMisalignment[e.first][k] = q[k];
  } else {
    for (auto& copy : c.distanceMisalignment) {
      for (int k = 0; k < 4; ++k) copy[k] = q[k];
    }
  }
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetSsrMisalignment(VORNA_SensorCode code, SensorAngles* angles) {
  VornaState& s = vorna_state();
  const double* q = nullptr;
  if (code == kOdo1) {
    q = s.sensorConfiguration.distanceMisalignment[0];
  } else if (const int i = speedIndexOf(s, code); i >= 0) {
    q = s.sensorConfiguration.speedMisalignment[i];
  }
  if (angles == nullptr || q == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  *angles = vorna_quatToSensorAngles(q);
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_SetSsrScaleFactor(VORNA_SensorCode code, double scaleFactor) {
  const SpeedEntry e = speedEntryOf(code);
  SensorConfiguration& c = vorna_state().sensorConfiguration;
  switch (e.target) {
    case SpeedTarget::kTriple:
      // Only the triple's own three axes: the entries after it belong to other sensors.
      for (int k = 0; k < 3; ++k) c.speedScaleFactor[e.first + k] = scaleFactor;
      return VORNA_STATUS_OK;
    case SpeedTarget::kSingle: c.speedScaleFactor[e.first] = scaleFactor; return VORNA_STATUS_OK;
    case SpeedTarget::kOdometer: c.distanceScaleFactor = scaleFactor; return VORNA_STATUS_OK;
    case SpeedTarget::kNone: break;
  }
  return VORNA_STATUS_BAD_PARAMETER;
}

VORNA_API VORNA_Status VORNA_GetSsrScaleFactor(VORNA_SensorCode code, double* scaleFactor) {
  VornaState& s = vorna_state();
  if (scaleFactor == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  if (code == kOdo1) {
    *scaleFactor = s.sensorConfiguration.distanceScaleFactor;
    return VORNA_STATUS_OK;
  }
  const int i = speedIndexOf(s, code);
  if (i < 0) return VORNA_STATUS_BAD_PARAMETER;
  *scaleFactor = s.sensorConfiguration.speedScaleFactor[i];
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_SetSpeedSsrParam(VORNA_SensorCode code, const SpeedSensorParameters* parameters,
                                              const int32_t* calibrationInstruction) {
  const SpeedEntry e = speedEntryOf(code);
  if (e.target == SpeedTarget::kNone) return VORNA_STATUS_BAD_PARAMETER;
  if (calibrationInstruction != nullptr &&
      ((code != kDv1x && code != kOdo1) || *calibrationInstruction < 0 || *calibrationInstruction > 4)) {
    return VORNA_STATUS_BAD_PARAMETER;
  }
  VornaState& s = vorna_state();
  SensorConfiguration& c = s.sensorConfiguration;
  if (parameters != nullptr) {
    double q[4];
    vorna_sensorAnglesToQuat(parameters->heading, parameters->roll, parameters->pitch, q);
    if (e.target == SpeedTarget::kTriple) {
      writeTripleQuats(&c.speedParamQuaternion[e.first], q);
      for (int k = 0; k < 3; ++k) c.speedParamScale[e.first + k] = parameters->scaleFactor;
    } else if (e.target == SpeedTarget::kSingle) {
      for (int k = 0; k < 4; ++k) c.speedParamQuaternion[e.first][k] = q[k];
      c.speedParamScale[e.first] = parameters->scaleFactor;
    } else {
      for (auto& copy : c.distanceParamQuaternion) {
        for (int k = 0; k < 4; ++k) copy[k] = q[k];
      }
      c.distanceParamScale = parameters->scaleFactor;
    }
    c.speedParamsSet = 1;
  }
  if (calibrationInstruction != nullptr) {
    s.configuration.displacementCalibInstruction = *calibrationInstruction;
    // The code the instruction comes with names the sensor the displacement calibration calibrates:
    // the odometer, or the first velocity log.
    s.core.kalman.calibratedSensorSlot = code == kOdo1 ? kSlotOdometer : 14;
  }
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetSpeedSsrParam(VORNA_SensorCode code, SpeedSensorParameters* parameters,
                                              int32_t* calibrationInstruction) {
  VornaState& s = vorna_state();
  const SensorConfiguration& c = s.sensorConfiguration;
  const double* q = nullptr;
  double scale = 0.0;
  if (code == kOdo1) {
    q = c.distanceParamQuaternion[0];
    scale = c.distanceParamScale;
  } else if (const int i = speedIndexOf(s, code); i >= 0) {
    q = c.speedParamQuaternion[i];
    scale = c.speedParamScale[i];
  }
  if (q == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  if (calibrationInstruction != nullptr && code != kOdo1 && code != kDv1x) return VORNA_STATUS_BAD_PARAMETER;
  if (parameters != nullptr) {
    const SensorAngles angles = vorna_quatToSensorAngles(q);
    *parameters = SpeedSensorParameters{angles.heading, angles.roll, angles.pitch, scale};
  }
  if (calibrationInstruction != nullptr)
    *calibrationInstruction = s.configuration.displacementCalibInstruction;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_ComputeSpeedSsrParam(
    const int32_t* imuRoughCode, const SensorAngles* imuFineAngles, const SensorAngles* extraRotation,
    const int32_t* sensorRoughCode, const SensorAngles* sensorFineAngles, SensorAngles* result) {
  if (imuRoughCode == nullptr || imuFineAngles == nullptr || extraRotation == nullptr ||
      sensorRoughCode == nullptr || sensorFineAngles == nullptr || result == nullptr) {
    return VORNA_STATUS_BAD_PARAMETER;
  }
  double sensorQuat[4];
  double imuQuat[4];
  vorna_bodyMisalignmentQuat(*sensorRoughCode, *sensorFineAngles, sensorQuat);
  vorna_bodyMisalignmentQuat(*imuRoughCode, *imuFineAngles, imuQuat);
  double sensorConjugate[4];
  vorna_quatConjugate(sensorQuat, sensorConjugate);
  double relative[4];
  vorna_quatMultiply(imuQuat, sensorConjugate, relative);
  double extra[4];
  vorna_sensorAnglesToQuat(extraRotation->heading, extraRotation->roll, extraRotation->pitch, extra);
  double total[4];
  vorna_quatMultiply(extra, relative, total);
  *result = vorna_quatToSensorAngles(total);
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_SetSensorOpMode(VORNA_SensorCode code, int32_t mode) {
  if (mode < 0 || mode > 2) return VORNA_STATUS_BAD_PARAMETER;
  VornaState& s = vorna_state();
  SensorConfiguration& c = s.sensorConfiguration;
  if (code == kOdo1) {
    c.distanceMode = mode;
    return VORNA_STATUS_OK;
  }
  const SensorSlot slot = vorna_sensorSlotOf(s, code);
  const int i = slot.index - 1;
  switch (slot.kind) {
    case kKindPosition:
      if (i < 0 || i >= kPositionSensorCount) break;
      c.positionMode[i] = mode;
      return VORNA_STATUS_OK;
    case kKindSpeed:
      if (i < 0 || i >= kSpeedSensorCount) break;
      if (isMountedLog(s, code)) {
        // On a gyro-stabilised mount the log's data go to slot 11, which is the one in use.
        c.speedMode[i] = 2;
        c.speedMode[kSpeedMountedLog] = 0;
      } else {
        c.speedMode[i] = mode;
      }
      return VORNA_STATUS_OK;
    case kKindRange:
      for (auto& rangeMode : c.rangeMode) rangeMode = mode;
      return VORNA_STATUS_OK;
    case kKindAltitude:
      if (i < 0 || i >= kAltitudeSensorCount) break;
      c.altitudeMode[i] = mode;
      return VORNA_STATUS_OK;
    default: break;
  }
  return VORNA_STATUS_BAD_PARAMETER;
}

VORNA_API VORNA_Status VORNA_GetSensorOpMode(VORNA_SensorCode code, int32_t* mode) {
  if (mode == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  VornaState& s = vorna_state();
  const SensorConfiguration& c = s.sensorConfiguration;
  const std::int32_t* stored = nullptr;
  if (code == kOdo1) {
    stored = &c.distanceMode;
  } else {
    const SensorSlot slot = vorna_sensorSlotOf(s, code);
    const int i = slot.index - 1;
    if (slot.kind == kKindPosition && i >= 0 && i < kPositionSensorCount) stored = &c.positionMode[i];
    if (slot.kind == kKindSpeed && i >= 0 && i < kSpeedSensorCount) {
      stored = isMountedLog(s, code) ? &c.speedMode[kSpeedMountedLog] : &c.speedMode[i];
    }
    if (slot.kind == kKindRange && i >= 0 && i < kRangeSensorCount) stored = &c.rangeMode[i];
    if (slot.kind == kKindAltitude && i >= 0 && i < kAltitudeSensorCount) stored = &c.altitudeMode[i];
  }
  if (stored == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  *mode = *stored == 0 || *stored == 1 ? *stored : 2;
  return VORNA_STATUS_OK;
}

}  // extern "C"
