// Exports of the scalar configuration of a run and of the IMU mounting.
#include <cmath>

#include "vorna/init_models.h"
#include "vorna/mounting_rotations.h"
#include "vorna/sensor_codes.h"
#include "vorna/vorna.h"
#include "vorna/vorna_state.h"

namespace {

using namespace vorna_codes;

// Both bounds are compared strictly in VORNA_SetGeoidHeight, so exactly -110.0 or 90.0 counts as
// outside the window.
constexpr double kGeoidHeightLow = -110.0;  // exclusive
constexpr double kGeoidHeightHigh = 90.0;   // exclusive
constexpr double kRadToDegExact = 57.29577951308238;
constexpr double kDelayedHeaveDelaySeconds = 100.0;

ConfigurationState& config() { return vorna_state().configuration; }

// T is deduced from both arguments, so the stored type and the target type must match exactly. A
// byte such as an entry of computationalOptions cannot go through here with an int32_t target, and
// its getter does the copy itself. Callers may pass an expression: it is evaluated before the null
// test, and a null target then just discards it.
template <typename T>
VORNA_Status getValue(const T& stored, T* out) {
  if (out == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  *out = stored;
  return VORNA_STATUS_OK;
}

// Shared by the setters that keep a mounting as a quaternion. The angles themselves are not
// stored. On a null pointer q keeps its previous value.
VORNA_Status setQuatFromAngles(const SensorAngles* angles, double* q) {
  if (angles == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  vorna_sensorAnglesToQuat(angles->heading, angles->roll, angles->pitch, q);
  return VORNA_STATUS_OK;
}

// Recomputes the angles from the quaternion, so what a caller reads back can differ from what was
// set in the last digits.
VORNA_Status getAnglesOfQuat(const double* q, SensorAngles* angles) {
  if (angles == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  *angles = vorna_quatToSensorAngles(q);
  return VORNA_STATUS_OK;
}

// bodyQuat is derived from the rough code and the fine angles together. Whoever changes either
// input has to call this, or VORNA_GetBodyMisalignment goes on returning the old mounting.
void rebuildBodyQuat(ConfigurationState& c) {
  const SensorAngles fine{c.fineBodyMisalignment[0], c.fineBodyMisalignment[1], c.fineBodyMisalignment[2]};
  vorna_bodyMisalignmentQuat(c.roughBodyMisalignment, fine, c.bodyQuat);
}

}  // namespace

extern "C" {

// A type outside 1..5 is not refused: it is stored as 1 and the call still returns OK. For example
// 3 is stored as 4 and reads back as 3, while 9 is stored as 1 and reads back as 0.
VORNA_API VORNA_Status VORNA_SetSystType(int32_t systemType) {
  config().systemTypeInternal = systemType >= 1 && systemType <= 5 ? systemType + 1 : 1;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetSystType(int32_t* systemType) {
  const std::int32_t internal = config().systemTypeInternal;
  // Both 1 (a type out of range was set) and 7 (the load value) fall outside 2..6, so a caller
  // sees 0 in either case.
  return getValue(internal >= 2 && internal <= 6 ? internal - 1 : 0, systemType);
}

VORNA_API VORNA_Status VORNA_SetAppliType(int32_t applicationType) {
  // Any value other than 1 is folded into internal code 1, which the getter reports as 0.
  config().applicationInternal = applicationType == 1 ? 2 : 1;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetAppliType(int32_t* applicationType) {
  return getValue(config().applicationInternal == 2 ? 1 : 0, applicationType);
}

VORNA_API VORNA_Status VORNA_SetGPSMode(int32_t mode) {
  // Modes other than 1 and 2 become 0 without an error, so the status does not tell a caller that
  // the mode was replaced.
  config().gnssMode = mode == 1 || mode == 2 ? mode : 0;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetGPSMode(int32_t* mode) { return getValue(config().gnssMode, mode); }

VORNA_API VORNA_Status VORNA_SetIntSsrFrame(int32_t frame) {
  if (frame != 0 && frame != 1) return VORNA_STATUS_BAD_PARAMETER;
  // The flag is the inverse of the public frame number: frame 0 is stored as 1 and frame 1 as 0.
  // The getter inverts it again, so both sides must change together. A record from
  // vorna_configurationAtLoad holds flag 0 and therefore reads back as frame 1.
  config().internalSensorFrameFlag = frame == 0 ? 1 : 0;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetIntSsrFrame(int32_t* frame) {
  const std::int32_t flag = config().internalSensorFrameFlag;
  // A flag other than 0 or 1 has no public frame number and is reported as an error instead of
  // being mapped to one.
  if (frame == nullptr || (flag != 0 && flag != 1)) return VORNA_STATUS_BAD_PARAMETER;
  *frame = flag == 1 ? 0 : 1;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_SetSmoothingTime(double time) {
  ConfigurationState& c = config();
  // The time becomes a per-sample factor imuPeriod / time, held between imuPeriod / kalmanPeriod
  // and 1. With periods of 0.01 s and 1 s, a time of 0.5 gives 0.02, 0.005 gives 1.0 and 5 gives
  // 0.01. Zero and negative times end in this first branch, ahead of the division, as long as the
  // IMU period is positive.
  if (time < c.imuPeriod) {
    c.smoothingFactor = 1.0;
  } else if (time < c.kalmanPeriod) {
    c.smoothingFactor = c.imuPeriod / time;
  } else {
    // The periods are read when the time is set. If they change afterwards, the stored factor
    // stays and stands for another time.
    c.smoothingFactor = c.imuPeriod / c.kalmanPeriod;
  }
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetSmoothingTime(double* time) {
  const ConfigurationState& c = config();
  // Gives the time after limiting, not the one requested: with periods of 0.01 s and 1 s, a
  // request of 5 reads back as 1.0 and one of 0.005 as 0.01.
  return getValue(c.imuPeriod / c.smoothingFactor, time);
}

VORNA_API VORNA_Status VORNA_SetInconsistentCoefficient(double coefficient) {
  // Stored as given, without a range check.
  config().inconsistencyCoefficient = coefficient;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetInconsistentCoefficient(double* coefficient) {
  return getValue(config().inconsistencyCoefficient, coefficient);
}

VORNA_API VORNA_Status VORNA_SetVornaAlgoType(int32_t type) {
  if (type != 0 && type != 1) return VORNA_STATUS_BAD_PARAMETER;
  config().platformMountFlag = type;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetVornaAlgoType(int32_t* type) {
  return getValue(config().platformMountFlag, type);
}

VORNA_API VORNA_Status VORNA_SetComputationalOption(int32_t option, int32_t value) {
  // The range check also covers the write to option + 1 below: the count is 6, so the largest even
  // option is 4 and its companion is 5.
  if (option < 0 || option >= kComputationalOptionCount) return VORNA_STATUS_BAD_PARAMETER;
  std::uint8_t* options = config().computationalOptions;
  // Only the low byte is kept: 256 is stored as 0 and -1 as 255. To give a companion its own
  // value, set the even option first and the odd one after it, because setting the even one
  // overwrites both.
  const auto byte = static_cast<std::uint8_t>(value & 0xFF);
  options[option] = byte;
  // The even options come with their standard-deviation companion.
  if (option % 2 == 0) options[option + 1] = byte;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetComputationalOption(int32_t option, int32_t* value) {
  if (value == nullptr || option < 0 || option >= kComputationalOptionCount)
    return VORNA_STATUS_BAD_PARAMETER;
  *value = config().computationalOptions[option];
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_SetGeoidHeight(double height) {
  ConfigurationState& c = config();
  // A NaN fails both comparisons and so switches the geoid off as well. The previous geoidHeight
  // stays in the record in that case, and the call returns OK.
  if (height > kGeoidHeightLow && height < kGeoidHeightHigh) {
    c.geoidHeight = height;
    c.geoidHeightSet = 1;
  } else {
    c.geoidHeightSet = 0;  // a height outside the window switches the geoid off
  }
  return VORNA_STATUS_OK;
}

// Returns the stored height whether or not geoidHeightSet is 1, so after an out-of-window request
// it still gives the last accepted height.
VORNA_API VORNA_Status VORNA_GetGeoidHeight(double* height) { return getValue(config().geoidHeight, height); }

VORNA_API VORNA_Status VORNA_SetCurrentParameters(double sigma, double time, double distance) {
  double* stored = config().currentParameters;
  const double given[3] = {sigma, time, distance};
  for (int k = 0; k < 3; ++k) {
    // Each value is taken on its own, and one that is zero, negative or NaN leaves its stored
    // value alone. Setting (0.8, -1, 0) changes sigma and keeps time and distance.
    if (given[k] > 0.0) stored[k] = given[k];
  }
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetCurrentParameters(double* sigma, double* time, double* distance) {
  // All three pointers are tested before the first write, so a failing call leaves the caller's
  // variables untouched.
  if (sigma == nullptr || time == nullptr || distance == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  const double* stored = config().currentParameters;
  *sigma = stored[0];
  *time = stored[1];
  *distance = stored[2];
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_SetDOVSensorOpMode(int32_t mode) {
  // Mode 1 is refused: the two accepted codes are 0 and 2.
  if (mode != 0 && mode != 2) return VORNA_STATUS_BAD_PARAMETER;
  config().dovMode = mode;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetDOVSensorOpMode(int32_t* mode) { return getValue(config().dovMode, mode); }

VORNA_API VORNA_Status VORNA_SetGravityAnormalityAndDeflection(double anomaly, double xi, double eta) {
  // The three values are stored whatever dovMode holds, and dovMode is not changed here. Selecting
  // the caller's values takes a separate call to VORNA_SetDOVSensorOpMode.
  ConfigurationState& c = config();
  c.gravityAnomaly = anomaly;
  c.deflectionOfVertical[0] = xi;
  c.deflectionOfVertical[1] = eta;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetGravityAnormalityAndDeflection(double* anomaly, double* xi, double* eta) {
  if (anomaly == nullptr || xi == nullptr || eta == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  const ConfigurationState& c = config();
  *anomaly = c.gravityAnomaly;
  *xi = c.deflectionOfVertical[0];
  *eta = c.deflectionOfVertical[1];
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_SetWaterDensity(double density) {
  // Water density, like atmospheric pressure, is a run setting: vorna_clearRunConfiguration sets
  // it back to zero, so a value set before that call is lost.
  config().waterDensity = density;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetWaterDensity(double* density) {
  return getValue(config().waterDensity, density);
}

VORNA_API VORNA_Status VORNA_SetAtmosphericPressure(double pressure) {
  config().atmosphericPressure = pressure;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetAtmosphericPressure(double* pressure) {
  return getValue(config().atmosphericPressure, pressure);
}

VORNA_API VORNA_Status VORNA_InterpolateAtmosphericPressure(double t0, double p0, double t1, double p1,
                                                            double t, double* pressure) {
  // Equal times define no line: report it rather than hand back a NaN as a pressure.
  if (pressure == nullptr || t1 == t0) return VORNA_STATUS_BAD_PARAMETER;
  *pressure = p0 + (t - t0) / (t1 - t0) * (p1 - p0);
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_SetDepthCalculationMode(VORNA_SensorCode mode) {
  // The switch settles the internal code before anything is stored, so an unknown code leaves the
  // previous mode in place.
  std::int32_t internal = 0;
  switch (mode) {
    case kStdo: internal = 0; break;
    case kAvrd: internal = 1; break;
    case kDenp: internal = 2; break;
    default: return VORNA_STATUS_BAD_PARAMETER;
  }
  config().depthCalculationMode = internal;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetDepthCalculationMode(VORNA_SensorCode* mode) {
  if (mode == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  // Any internal value other than 1 and 2 reads as kStdo, which matches the 0 of a cleared record.
  switch (config().depthCalculationMode) {
    case 1: *mode = kAvrd; break;
    case 2: *mode = kDenp; break;
    default: *mode = kStdo; break;
  }
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_SetEnableDensityProfileInterpolation(int32_t enable) {
  // Enabling takes exactly 1; another non-zero value such as 2 disables the interpolation.
  config().densityProfileInterpolation = enable == 1 ? 1 : 0;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetEnableDensityProfileInterpolation(int32_t* enable) {
  return getValue(config().densityProfileInterpolation, enable);
}

VORNA_API VORNA_Status VORNA_SetDisplacementSsrCalibInstruction(int32_t instruction) {
  if (instruction < 0 || instruction > 4) return VORNA_STATUS_BAD_PARAMETER;
  VornaState& s = vorna_state();
  s.configuration.displacementCalibInstruction = instruction;
  // Instruction 0 also withdraws the filter's converged flag, which is why this setter works on
  // the whole state and not just on the configuration record.
  if (instruction == 0) s.core.kalman.displacementCalibrationConverged = 0;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetDisplacementSsrCalibInstruction(int32_t* instruction) {
  return getValue(config().displacementCalibInstruction, instruction);
}

VORNA_API VORNA_Status VORNA_GetDisplacementSsrCalibMode(int32_t* mode) {
  if (mode == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  // The internal modes skip 1, so 2, 3 and 4 are shifted down to 1, 2 and 3. An internal 1 or any
  // other value has no public number and gives an error, with *mode unwritten.
  switch (config().displacementCalibMode) {
    case 0: *mode = 0; return VORNA_STATUS_OK;
    case 2: *mode = 1; return VORNA_STATUS_OK;
    case 3: *mode = 2; return VORNA_STATUS_OK;
    case 4: *mode = 3; return VORNA_STATUS_OK;
    default: return VORNA_STATUS_BAD_PARAMETER;
  }
}

VORNA_API VORNA_Status VORNA_GetHeadingStdThresholdForNavigation(double* thresholdDegrees) {
  // The constant is a variance in rad², hence the square root before the conversion: 0.0003046
  // rad² is 0.01745 rad, or 1 degree.
  return getValue(std::sqrt(vorna_state().libraryConstants.headingVarianceThreshold) * kRadToDegExact,
                  thresholdDegrees);
}

VORNA_API VORNA_Status VORNA_GetDelayedHeaveDelay(int16_t* samples) {
  // The delay is fixed in seconds, so the sample count follows the IMU period: 0.01 s gives 10000
  // samples. A fraction of a sample is cut off, not rounded.
  if (samples == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  *samples = static_cast<int16_t>(static_cast<std::int32_t>(kDelayedHeaveDelaySeconds / config().imuPeriod));
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_SetRoughBodyMisalignment(int32_t code) {
  ConfigurationState& c = config();
  // The code passes through vorna_roughMisalignmentCode before it is stored, and bodyQuat is
  // rebuilt from that stored result. The order matters, since rebuildBodyQuat reads the member and
  // not the argument.
  c.roughBodyMisalignment = vorna_roughMisalignmentCode(code);
  rebuildBodyQuat(c);
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetRoughBodyMisalignment(int32_t* code) {
  // The conversion is applied on reading too, because the load record holds 0, a value that did
  // not pass through the setter.
  return getValue(vorna_roughMisalignmentCode(config().roughBodyMisalignment), code);
}

VORNA_API VORNA_Status VORNA_SetFineBodyMisalignment(const SensorAngles* angles) {
  if (angles == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  ConfigurationState& c = config();
  // The elements are heading, roll, pitch, the order in which rebuildBodyQuat and the getter read
  // them back.
  c.fineBodyMisalignment[0] = angles->heading;
  c.fineBodyMisalignment[1] = angles->roll;
  c.fineBodyMisalignment[2] = angles->pitch;
  rebuildBodyQuat(c);
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetFineBodyMisalignment(SensorAngles* angles) {
  if (angles == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  const double* fine = config().fineBodyMisalignment;
  *angles = SensorAngles{fine[0], fine[1], fine[2]};
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetBodyMisalignment(SensorAngles* angles) {
  // Reads the combined rotation, so the angles include the rough code as well as the fine part.
  return getAnglesOfQuat(config().bodyQuat, angles);
}

VORNA_API VORNA_Status VORNA_SetVehicleMisalignment(const SensorAngles* angles) {
  // This quaternion and those of the adapter plate, base plate and platform orientation are stored
  // separately. None of them enters bodyQuat, so no rebuild follows.
  return setQuatFromAngles(angles, config().vehicleQuat);
}

VORNA_API VORNA_Status VORNA_GetVehicleMisalignment(SensorAngles* angles) {
  return getAnglesOfQuat(config().vehicleQuat, angles);
}

VORNA_API VORNA_Status VORNA_SetAdapterPlateMisalignment(const SensorAngles* angles) {
  return setQuatFromAngles(angles, config().adapterPlateQuat);
}

VORNA_API VORNA_Status VORNA_GetAdapterPlateMisalignment(SensorAngles* angles) {
  return getAnglesOfQuat(config().adapterPlateQuat, angles);
}

VORNA_API VORNA_Status VORNA_SetBasePlateMisalignment(const SensorAngles* angles) {
  return setQuatFromAngles(angles, config().basePlateQuat);
}

VORNA_API VORNA_Status VORNA_GetBasePlateMisalignment(SensorAngles* angles) {
  return getAnglesOfQuat(config().basePlateQuat, angles);
}

VORNA_API VORNA_Status VORNA_SetSensorPlateformOrientation(const SensorAngles* angles) {
  return setQuatFromAngles(angles, config().platformOrientationQuat);
}

VORNA_API VORNA_Status VORNA_GetSensorPlateformOrientation(SensorAngles* angles) {
  return getAnglesOfQuat(config().platformOrientationQuat, angles);
}

VORNA_API VORNA_Status VORNA_SetBodyLeverArm(const double* leverArm) {
  if (leverArm == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  // The caller's array must hold three doubles; the pointer is tested but the length cannot be.
  for (int k = 0; k < 3; ++k) config().bodyLeverArm[k] = leverArm[k];
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetBodyLeverArm(double* leverArm) {
  if (leverArm == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  for (int k = 0; k < 3; ++k) leverArm[k] = config().bodyLeverArm[k];
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetImuSaturationLimits(double* angularRate, double* specificForce) {
  // The arguments are constants, so the answer does not depend on the settings of the current run.
  if (angularRate == nullptr || specificForce == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  // The limits over one second are the rates themselves; altitude mode 0 has the larger angular one.
  const VehicleLimits limits = vorna_initVehicleLimits(0, 0, 1.0);
  *angularRate = limits.maximumAngleIncrement;
  *specificForce = limits.maximumVelocityIncrement;
  return VORNA_STATUS_OK;
}

}  // extern "C"
