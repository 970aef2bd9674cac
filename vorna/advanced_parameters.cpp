// VORNA_SetAdvancedParameterValue: tuning values set by name ("SECTION.name") after VORNA_Initialize.
// The keys are compared exactly, in the order of the table; the first equal key acts.
#include <cmath>
#include <cstring>

#include "vorna/sensor_codes.h"
#include "vorna/vorna.h"
#include "vorna/vorna_state.h"

namespace {

using namespace vorna_codes;

constexpr double kDegToRad = 0.0174532925199433;
// Differs from kDegToRad in the last digits. That one serves the manual position, this one the
// gyro keys; merging them would change stored values in their last bits.
constexpr double kDegToRadFine = 0.017453292519943278;
// 1 rad/s is 206264.806 deg/h, hence 20626480.6 steps of 0.01 deg/h.
constexpr double kRadPerSecondToGyroBiasUnit = 20626480.624709636;  // 0.01 deg/h
constexpr double kAccelerometerBiasUnit = 100000.0;                 // 1e-5 m/s²
constexpr double kScaleFactorUnit = 1000000.0;                      // ppm
constexpr double kManualPositionSd = 50.0;                          // m
constexpr double kManualPositionThirdValue = 70.71;
constexpr double kRestoreAttitudePeriod = 30.0;  // s

// Inertial groups of the initial standard deviations.
enum InertialGroup {
  // The values index inertialGroupSizes and follow the order of the groups in the state vector, so
  // they can't be renumbered on their own.
  kGyroBias = 0,
  kGyroScaleFactor = 1,
  kAccelerometerBias = 2,
  kAccelerometerScaleFactor = 3
};

using KeyAction = VORNA_Status (*)(VornaState&, double);

// One table row. The action gets the library state and the caller's value, and its status goes
// back to the caller unchanged. Lambdas fit the plain function pointer only while they capture
// nothing.
struct AdvancedKey {
  const char* name;
  KeyAction action;
};

// For keys that are accepted but change nothing; the caller sees the same status as for a key that
// acted.
VORNA_Status ignored(VornaState&, double) { return VORNA_STATUS_OK; }

double square(double x) { return x * x; }

// Fills one inertial group of the initial standard deviations; a group of no size, or one that would
// leave the vector, is left alone.
void setInertialGroupSd(FilterTuning& t, InertialGroup group, double sd) {
  // The inertial groups begin at index 10 and lie one after another. With sizes 3, 3, 3, 3 the
  // accelerometer bias group starts at 10 + 3 + 3 = 16 and fills 16 to 18.
  double start = 10.0;
  for (int g = 0; g < group; ++g) start += std::trunc(t.inertialGroupSizes[g]);
  const double size = std::trunc(t.inertialGroupSizes[group]);
  // The negated comparisons also reject NaN, and an infinite size fails the upper limit. The casts
  // to int below depend on this, as converting a NaN or out-of-range double is undefined.
  if (!(size > 0.0) || !(start >= 10.0) || start + size > kFullLayoutStateCount) return;
  const int first = static_cast<int>(start);
  for (int k = 0; k < static_cast<int>(size); ++k) t.initialStateSd[first + k] = sd;
}

// Both Pos2D.Priority and Alignment.Mode run this, so the later of the two calls decides.
VORNA_Status setPositionPriority(VornaState& s, double v) {
  // 1 gives 0, 2 gives 1, and anything else, NaN included, gives 14.
  const std::int32_t priority = v == 1.0 ? 0 : v == 2.0 ? 1 : 14;
  VORNA_SetPosSsrPriority(priority);
  s.configuration.positionPrioritySetup = kSetupUser;
  return VORNA_STATUS_OK;
}

// Completes a manual fix. SENSOR.ManualPosLat only stores its degrees, so it has to be sent first;
// a latitude changed afterwards takes effect only when the longitude is sent again.
VORNA_Status setManualPosition(VornaState& s, double longitudeDegrees) {
  const SensorSlot slot = vorna_sensorSlotOf(s, kMgps);
  // Slot indices count from 1, the position array from 0. An index of 0 becomes -1 and is rejected
  // below.
  const int i = slot.index - 1;
  if (slot.kind != kKindPosition || i < 0 || i >= kPositionSensorCount) return VORNA_STATUS_BAD_PARAMETER;
  PositionInput fix{};
  fix.latitude = s.tuning.manualLatitudeDegrees * kDegToRad;
  fix.longitude = longitudeDegrees * kDegToRad;
  fix.values[0] = kManualPositionSd;
  fix.values[1] = kManualPositionSd;
  fix.values[2] = kManualPositionThirdValue;
  // Assigning the whole structure leaves nothing of an earlier fix in this slot.
  s.sensorInputs.position[i] = fix;
  // The active flags are indexed by the slot of the sensor code, not by the position index i used
  // above.
  s.sensorActive.flags[vorna_sensorSlotOfCode(kMgps)] = 1;
  VORNA_SetSensorOpMode(kMgps, 0);
  return VORNA_STATUS_OK;
}

// An action may ignore a value it does not accept and still return OK, so OK means that the key is
// known, not that a setting changed.
const AdvancedKey kKeys[] = {
    {"SYSTEM.value1", ignored},
    {"KALMAN.thresholdMin", ignored},
    {"KALMAN.thresholdMax", ignored},
    {"CalibSpeedSensor.Activated",
     [](VornaState& s, double v) -> VORNA_Status {
       // 1 gives instruction 1, 2 gives instruction 3, and any other value gives 0.
       s.configuration.displacementCalibInstruction = v == 1.0 ? 1 : v == 2.0 ? 3 : 0;
       return VORNA_STATUS_OK;
     }},
    {"GPSCorrNoise.Time",
     [](VornaState& s, double v) -> VORNA_Status {
       s.tuning.gnssCorrelatedNoiseTime = v;
       return VORNA_STATUS_OK;
     }},
    {"GPSCorrNoise.Amplitude",
     [](VornaState& s, double v) -> VORNA_Status {
       s.tuning.gnssCorrelatedNoiseAmplitude = v;
       return VORNA_STATUS_OK;
     }},
    {"IMU.Correction",
     [](VornaState& s, double v) -> VORNA_Status {
       // Only exactly 1 enables the correction; any other value turns it off.
       s.configuration.imuPreCorrectionEnabled = v == 1.0 ? 1 : 0;
       return VORNA_STATUS_OK;
     }},
    {"ALGORITHM.Type",
     [](VornaState& s, double v) -> VORNA_Status {
       // Unlike IMU.Correction, a value other than 0 or 1 leaves the flag as it was.
       if (v == 0.0 || v == 1.0) s.configuration.platformMountFlag = v == 1.0 ? 1 : 0;
       return VORNA_STATUS_OK;
     }},
    {"SENSOR.ManualSpeed", ignored},
    {"SENSOR.ManualPosLat",
     [](VornaState& s, double v) -> VORNA_Status {
       s.tuning.manualLatitudeDegrees = v;
       return VORNA_STATUS_OK;
     }},
    {"SENSOR.ManualPosLong", setManualPosition},
    {"MinimumSd.Setup",
     [](VornaState&, double v) -> VORNA_Status {
       if (v == 2.0) {
         VORNA_SetupSensorMinimumSd(kUser);
         return VORNA_STATUS_OK;
       }
       // 3 selects kNone; every value other than 2 and 3, NaN included, selects kDflt.
       return VORNA_SetupSensorMinimumSd(v == 3.0 ? kNone : kDflt);
     }},
    {"QualFilter.GNSS1",
     [](VornaState& s, double v) -> VORNA_Status {
       std::int32_t mask = 0;
       if (v == 1.0) {
         mask = 16;
       } else if (v == 2.0) {
         // 48 is 16 + 32, so value 2 keeps the bit of value 1 and adds another, while value 3 sets
         // a different bit alone.
         mask = 48;
       } else if (v == 3.0) {
         mask = 2;
       } else {
         return VORNA_STATUS_BAD_PARAMETER;
       }
       const VORNA_Status status = VORNA_SetGnssQualFilter(kGps1, mask);
       // The setup is marked as the user's only once the filter mask has been accepted.
       if (status == VORNA_STATUS_OK) s.configuration.gnssQualitySetup = kSetupUser;
       return status;
     }},
    {"Pos2D.Priority", setPositionPriority},
    {"Alignment.Mode", setPositionPriority},
    {"StdMin.FogBias",
     [](VornaState& s, double v) -> VORNA_Status {
       // Takes rad/s and stores a variance, so the unit conversion must come before the squaring.
       // For example 9.696e-8 rad/s is 0.02 deg/h, or 2 units, and is stored as 4.
       s.tuning.gyroBiasMinimumVariance = square(v * kRadPerSecondToGyroBiasUnit);
       return VORNA_STATUS_OK;
     }},
    {"StdMin.AccBias",
     [](VornaState& s, double v) -> VORNA_Status {
       s.tuning.accelerometerBiasMinimumVariance = square(v * kAccelerometerBiasUnit);
       return VORNA_STATUS_OK;
     }},
    {"StdMin.FogSF",
     [](VornaState& s, double v) -> VORNA_Status {
       // A plain ratio goes to ppm before squaring: 1e-4 is 100 ppm, stored as 10000.
       s.tuning.gyroScaleFactorMinimumVariance = square(v * kScaleFactorUnit);
       return VORNA_STATUS_OK;
     }},
    {"StdMin.AccSF",
     [](VornaState& s, double v) -> VORNA_Status {
       s.tuning.accelerometerScaleFactorMinimumVariance = square(v * kScaleFactorUnit);
       return VORNA_STATUS_OK;
     }},
    {"AutoZupt.status",
     [](VornaState& s, double v) -> VORNA_Status {
       if (v == 0.0 || v == 1.0) s.tuning.autoZupt = v == 1.0 ? 1 : 0;
       return VORNA_STATUS_OK;
     }},
    {"RelSpeedZupt.SigmaAln",
     [](VornaState& s, double v) -> VORNA_Status {
       s.tuning.relativeSpeedZuptSdAlignment = v;
       return VORNA_STATUS_OK;
     }},
    {"StdDevIniKalman.Gyro.Bias",
     [](VornaState& s, double v) -> VORNA_Status {
       // Takes deg/h, not rad/s as StdMin.FogBias does, and stores a standard deviation, not a
       // variance: 0.05 deg/h becomes 5 units of 0.01 deg/h. Zero, negative and NaN values change
       // nothing.
       if (v > 0.0)
         setInertialGroupSd(s.tuning, kGyroBias, v * kDegToRadFine / 3600.0 * kRadPerSecondToGyroBiasUnit);
       return VORNA_STATUS_OK;
     }},
    {"StdDevIniKalman.Gyro.ScaleFactor",
     [](VornaState& s, double v) -> VORNA_Status {
       if (v > 0.0) setInertialGroupSd(s.tuning, kGyroScaleFactor, v * kScaleFactorUnit);
       return VORNA_STATUS_OK;
     }},
    {"StdDevIniKalman.Gyro.Noise",
     [](VornaState& s, double v) -> VORNA_Status {
       if (v >= 0.0) {  // zero switches the noise off; negative and NaN are ignored
         // Degrees per root hour to radians per root second: the root of 3600 s is 60, so 0.06
         // becomes 0.001 degrees, about 1.745e-5 rad.
         const double randomWalk = v * kDegToRadFine / 60.0;
         // The per-axis values carry the propagation factor as it stands at this call;
         // gyroRandomWalk keeps the unscaled value.
         for (double& sd : s.tuning.gyroNoiseSd) sd = randomWalk * s.tuning.propagationNoiseFactor;
         s.tuning.gyroRandomWalk = randomWalk;
       }
       return VORNA_STATUS_OK;
     }},
    {"StdDevIniKalman.Acc.Bias",
     [](VornaState& s, double v) -> VORNA_Status {
       if (v > 0.0) setInertialGroupSd(s.tuning, kAccelerometerBias, v * kAccelerometerBiasUnit);
       return VORNA_STATUS_OK;
     }},
    {"StdDevIniKalman.Acc.ScaleFactor",
     [](VornaState& s, double v) -> VORNA_Status {
       if (v > 0.0) setInertialGroupSd(s.tuning, kAccelerometerScaleFactor, v * kScaleFactorUnit);
       return VORNA_STATUS_OK;
     }},
    {"StdDevIniKalman.Acc.Noise",
     [](VornaState& s, double v) -> VORNA_Status {
       if (v >= 0.0) {
         // The value is used without a unit conversion, unlike the gyro noise.
         for (double& sd : s.tuning.accelerometerNoiseSd) sd = v * s.tuning.propagationNoiseFactor;
       }
       return VORNA_STATUS_OK;
     }},
    {"RestoreAttitudeMode.Activated",
     [](VornaState& s, double v) -> VORNA_Status {
       ConfigurationState& c = s.configuration;
       if (v > 0.0) {
         c.constantAlignmentDuration = kRestoreAttitudePeriod;
         c.restoreAttitude = 1;
         c.alignmentState = 4;
       } else {
         // Switching off clears the flag alone; the alignment duration and state written by an
         // earlier switch-on stay.
         c.restoreAttitude = 0;
       }
       return VORNA_STATUS_OK;
     }},
    {"Shock.ModeActivated",
     [](VornaState& s, double v) -> VORNA_Status {
       s.tuning.shockDetection = v > 0.0 ? 1 : 0;
       return VORNA_STATUS_OK;
     }},
    {"Shock.DetectionThreshold",
     [](VornaState& s, double v) -> VORNA_Status {
       // Kept squared, with the scale applied first: a value of 3 at a scale of 2 is stored as 36.
       // Values that are not positive keep the old threshold.
       if (v > 0.0) s.tuning.shockThresholdSquared = square(v * s.tuning.shockScale);
       return VORNA_STATUS_OK;
     }},
    {"Range.SortingByID",
     [](VornaState& s, double v) -> VORNA_Status {
       s.configuration.rangeSortingById = v > 0.0 ? 1 : 0;
       return VORNA_STATUS_OK;
     }},
    {"Fusion.DiagCov",
     [](VornaState& s, double v) -> VORNA_Status {
       // The low byte of the truncated value; an infinite value has none and is ignored.
       if (v > 0.0 && std::isfinite(v)) {
         // Reducing modulo 256 before the cast keeps it in range for any finite value: 257.9 gives
         // 1 and 256 gives 0.
         s.configuration.diagonalCovarianceOnly = static_cast<std::int32_t>(std::fmod(std::trunc(v), 256.0));
       }
       return VORNA_STATUS_OK;
     }},
    {"StdMin.VelSsrSF",
     [](VornaState& s, double v) -> VORNA_Status {
       if (v > 0.0) s.tuning.speedScaleFactorMinimumVariance = square(v * 1.0);
       return VORNA_STATUS_OK;
     }},
};

}  // namespace

extern "C" {

// Looks the key up and runs its action. An unknown key and a null pointer both give
// VORNA_STATUS_BAD_PARAMETER, as do actions that refuse their value.
VORNA_API int32_t VORNA_SetAdvancedParameterValue(const char* key, const double* value) {
  if (key == nullptr || value == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  for (const AdvancedKey& entry : kKeys) {
    if (std::strcmp(entry.name, key) == 0) return entry.action(vorna_state(), *value);
  }
  return VORNA_STATUS_BAD_PARAMETER;
}

}  // extern "C"
