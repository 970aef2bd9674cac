/*
 * Turns a ZUPT mode number, a navigation mode or a single descriptor into the per-kind ZUPT
 * records, the active flags of their sensor slots and the two shared noise variances. A mode
 * number is first expanded into a ZuptModeSetup and only then written to the state, so an unknown
 * number changes nothing. Navigation modes pick one of these set-ups for vehicle types 1 and 2,
 * and on one system and application pairing the ZUPT mode sets the navigation mode in return. The
 * exported functions work on the instance from vorna_state().
 */
#include "vorna/zupt_modes.h"

#include <cmath>

#include "vorna/geodesy.h"
#include "vorna/sensor_codes.h"
#include "vorna/vorna_state.h"

namespace {

using namespace vorna_codes;

using vorna_earth::kSemiMajorAxis;
constexpr double kZuptVelocityNoise = 0.00012120342027738399;
constexpr double kDefaultZuptNoise = 0.0001;

// The five configurable kinds in storage order, with their slots.
constexpr VORNA_SensorCode kZuptCodes[kZuptKindCount] = {kZupt, kTrzu, kRozu, kPozu, kRszu};
// Parallel to kZuptCodes and to the kinds array: one index k selects code, slot and record, so the
// three must keep the same order. Slot 56 is skipped, so a slot can't be computed as 52 + k.
constexpr int kZuptSlots[kZuptKindCount] = {52, 53, 54, 55, 57};
constexpr int kRotationZupt = 2;  // "rozu", written directly by the set-ups

// Linear search that gives the storage index, or -1 for a code that is not one of the five;
// callers must test for it before indexing.
int zuptKindOf(VORNA_SensorCode code) {
  for (int k = 0; k < kZuptKindCount; ++k) {
    if (kZuptCodes[k] == code) return k;
  }
  return -1;
}

// Variance of 1.5 times the noise: 0.2 gives 0.6 * 0.6 / 4 = 0.09. VORNA_GetZUPTParameters holds
// the inverse, so both must change together.
double velocityNoiseVariance(double velocityNoise) {
  return (velocityNoise * 3.0) * (velocityNoise * 3.0) / 4.0;
}

double positionNoiseVariance(double positionNoise) {
  // A length divided by the semi-major axis is an angle in radians, so the stored variance is in
  // radians squared.
  const double angle = positionNoise / kSemiMajorAxis;
  return angle * angle / 4.0;
}

// Mode 2 with neither noise flag leaves a kind inactive, so a set-up switches off each kind it
// doesn't mention.
VORNA_ZuptDescriptor defaultDescriptor() {
  return VORNA_ZuptDescriptor{2, kDefaultZuptNoise, 0, 0.0, 0, 0.0};
}

VORNA_ZuptDescriptor descriptor(std::int32_t mode, double noise) {
  VORNA_ZuptDescriptor d = defaultDescriptor();
  d.mode = mode;
  d.noiseSd = noise;
  return d;
}

// Takes and returns a copy, so that the helpers can be nested, as for modes 201 and 202.
VORNA_ZuptDescriptor withVelocityNoise(VORNA_ZuptDescriptor d) {
  d.useVelocityNoise = 1;
  d.velocityNoise = kZuptVelocityNoise;
  return d;
}

VORNA_ZuptDescriptor withPositionNoise(VORNA_ZuptDescriptor d, double positionNoise) {
  d.usePositionNoise = 1;
  d.positionNoise = positionNoise;
  return d;
}

// One ZUPT-mode set-up: the descriptors of four kinds and the direct values of "rozu".
struct ZuptModeSetup {
  VORNA_ZuptDescriptor zupt = defaultDescriptor();
  VORNA_ZuptDescriptor trzu = defaultDescriptor();
  VORNA_ZuptDescriptor pozu = defaultDescriptor();
  double rozuNoise = kDefaultZuptNoise;
  bool rozuVelocityNoise = false;
};

// Fills in only what differs from the defaults. Returns false for an unlisted number, such as 6.
bool setupOfMode(const VornaState& s, std::int32_t mode, ZuptModeSetup& setup) {
  const double period = s.configuration.kalmanPeriod;
  // Grows with the square root of the Kalman period: a deviation of 0.1 and a period of 0.25 give
  // 2 * 0.1 * 0.5 = 0.1.
  const double relativeSpeedNoise = 2.0 * s.configuration.relativeSpeedZuptSd * std::sqrt(period);
  auto rozuRelativeSpeed = [&] {
    setup.rozuNoise = relativeSpeedNoise;
    setup.rozuVelocityNoise = true;
  };
  switch (mode) {
    case 0:
    case 200: break;
    case 1: setup.zupt = descriptor(1, 10.0); break;
    case 2: setup.zupt = descriptor(1, 0.1); break;
    case 3: setup.zupt = withVelocityNoise(descriptor(2, 0.01)); break;
    case 4:
      setup.zupt = withVelocityNoise(descriptor(2, 0.01));
      rozuRelativeSpeed();
      break;
    case 5:
      setup.zupt = withVelocityNoise(descriptor(2, 0.005));
      setup.trzu = descriptor(0, 0.1);
      break;
    case 7: setup.pozu = descriptor(1, 1.0); break;
    case 8:
      setup.zupt = descriptor(1, 0.1);
      rozuRelativeSpeed();
      setup.pozu = descriptor(1, 10.0);
      break;
    case 9: setup.trzu = descriptor(0, 0.1); break;
    case 201:
      setup.zupt = withPositionNoise(withVelocityNoise(descriptor(2, 0.005)), 2.0 * period);
      setup.trzu = descriptor(0, 0.1);
      break;
    case 202: setup.zupt = withPositionNoise(withVelocityNoise(descriptor(2, 0.01)), 2.0 * period); break;
    default: return false;
  }
  return true;
}

// Unlike vorna_setZuptParameters, this leaves zuptModeInternal alone. The mode is fixed at 2, so
// the slot is active only with velocity noise; without it the shared variance keeps its value.
void writeRotationZupt(VornaState& s, double noise, bool velocityNoise) {
  ZuptKindConfiguration& kind = s.zupt.kinds[kRotationZupt];
  for (double& value : kind.noiseSd) value = noise;
  kind.mode = 2;
  kind.positionNoiseFlag = 0;
  kind.velocityNoiseFlag = velocityNoise ? 1 : 0;
  s.sensorActive.flags[kZuptSlots[kRotationZupt]] = velocityNoise ? 1 : 0;
  if (velocityNoise) s.zupt.velocityNoiseVariance = velocityNoiseVariance(kZuptVelocityNoise);
}

}  // namespace

VORNA_Status vorna_setZuptParameters(VornaState& s, const VORNA_ZuptDescriptor& d, VORNA_SensorCode code) {
  const int k = zuptKindOf(code);
  if (k < 0) return VORNA_STATUS_BAD_PARAMETER;
  ZuptKindConfiguration& kind = s.zupt.kinds[k];
  std::int16_t& active = s.sensorActive.flags[kZuptSlots[k]];
  // Any value other than 0 or 1 is stored as 2.
  kind.mode = d.mode == 0 || d.mode == 1 ? d.mode : 2;
  // Modes 0 and 1 activate the slot by themselves; mode 2 needs one of the noise flags below. Mode
  // 2 with useVelocityNoise 1 therefore ends with active = 1.
  active = kind.mode == 2 ? 0 : 1;
  for (double& value : kind.noiseSd) value = d.noiseSd;
  if (d.usePositionNoise == 1) {
    kind.positionNoiseFlag = 1;
    active = 1;
    // Shared by all kinds: the last descriptor that uses position noise decides it, and one that
    // doesn't leaves it untouched.
    s.zupt.positionNoiseVariance = positionNoiseVariance(d.positionNoise);
  } else {
    kind.positionNoiseFlag = 0;
  }
  if (d.useVelocityNoise == 1) {
    kind.velocityNoiseFlag = 1;
    active = 1;
    s.zupt.velocityNoiseVariance = velocityNoiseVariance(d.velocityNoise);
  } else {
    kind.velocityNoiseFlag = 0;
  }
  // Marks the set-up as given kind by kind, no longer that of a numbered mode.
  s.configuration.zuptModeInternal = 200;
  return VORNA_STATUS_OK;
}

bool vorna_applyZuptModeSetup(VornaState& s, std::int32_t mode) {
  ZuptModeSetup setup;
  if (!setupOfMode(s, mode, setup)) return false;
  vorna_setZuptParameters(s, setup.zupt, kZupt);
  vorna_setZuptParameters(s, setup.trzu, kTrzu);
  writeRotationZupt(s, setup.rozuNoise, setup.rozuVelocityNoise);
  vorna_setZuptParameters(s, setup.pozu, kPozu);
  vorna_setZuptParameters(s, defaultDescriptor(), kRszu);
  // Must come after the calls above, each of which sets the mode to 200.
  s.configuration.zuptModeInternal = mode;
  return true;
}

void vorna_applyStandardZuptSetup(VornaState& s) { vorna_applyZuptModeSetup(s, 5); }

// Applies the ZUPT set-up that belongs to the mode: 5 for modes 1 and 3, 8 for mode 2, 3 for mode
// 4. Mode 0 and other vehicle types keep the present set-up.
VORNA_Status vorna_setNavigationMode(VornaState& s, std::int32_t mode) {
  if (mode < 0 || mode > 4) return VORNA_STATUS_BAD_PARAMETER;
  ConfigurationState& c = s.configuration;
  const std::int32_t previous = c.navigationMode;
  const bool vehicleWithZupt = c.vehicleType == 1 || c.vehicleType == 2;
  c.navigationMode = mode;
  switch (mode) {
    case 0:
      // Repeating mode 0 must not reset the altitude mode, which VORNA_SetAltitudeMode may have
      // chosen in the meantime.
      if (previous != 0) {
        c.zuptInUse = 0;
        c.altitudeMode = 1;
      }
      break;
    case 1:
    case 3:
      c.zuptInUse = 0;
      if (vehicleWithZupt) vorna_applyStandardZuptSetup(s);
      c.altitudeMode = 1;
      break;
    case 2:
      c.zuptInUse = 1;
      if (vehicleWithZupt) vorna_applyZuptModeSetup(s, 8);
      c.altitudeMode = 0;
      break;
    default:  // 4
      c.zuptInUse = 0;
      if (vehicleWithZupt) vorna_applyZuptModeSetup(s, 3);
      c.altitudeMode = 1;
      break;
  }
  // Leaving mode 2 for mode 1 signals the end of a stop to the filter core; this needs the mode
  // read before it was overwritten.
  if (previous == 2 && mode == 1) s.core.imuStep.endOfStop = 1;
  if (c.systemTypeInternal == 4 && mode != previous && vehicleWithZupt) {
    c.verticalAccelerationNoiseSd = (mode == 2 || mode == 3 ? 2.5 : 10.0) * vorna_earth::kEquatorialGravity;
    // Variance of the speed change over one IMU period: the acceleration deviation times the
    // period, squared. It must be renewed whenever the deviation changes.
    c.verticalAccelerationNoiseVariance =
        c.verticalAccelerationNoiseSd * c.verticalAccelerationNoiseSd * c.imuPeriod * c.imuPeriod;
  }
  return VORNA_STATUS_OK;
}

extern "C" {

VORNA_API VORNA_Status VORNA_SetZUPTParameters(VORNA_ZuptDescriptor descriptor, VORNA_SensorCode code) {
  return vorna_setZuptParameters(vorna_state(), descriptor, code);
}

VORNA_API VORNA_Status VORNA_GetZUPTParameters(VORNA_ZuptDescriptor* descriptor, VORNA_SensorCode code) {
  const int k = zuptKindOf(code);
  if (descriptor == nullptr || k < 0) return VORNA_STATUS_BAD_PARAMETER;
  const VornaState& s = vorna_state();
  const ZuptKindConfiguration& kind = s.zupt.kinds[k];
  descriptor->mode = kind.mode == 0 || kind.mode == 1 ? kind.mode : 2;
  // The setters write three equal values, so the first stands for all.
  descriptor->noiseSd = kind.noiseSd[0];
  descriptor->useVelocityNoise = kind.velocityNoiseFlag;
  descriptor->usePositionNoise = kind.positionNoiseFlag;
  // The inverses of the setter's variances, so that what was set reads back.
  descriptor->positionNoise = std::sqrt(s.zupt.positionNoiseVariance) * 2.0 * kSemiMajorAxis;
  // The variances are shared, so this is the noise last set for any kind, even when the flag of
  // the requested kind is 0.
  descriptor->velocityNoise = std::sqrt(s.zupt.velocityNoiseVariance) * 2.0 / 3.0;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_SetZUPTMode(int32_t mode) {
  VornaState& s = vorna_state();
  // The set-up is applied on every system; only the navigation part below is restricted.
  if (!vorna_applyZuptModeSetup(s, mode)) return VORNA_STATUS_BAD_PARAMETER;
  ConfigurationState& c = s.configuration;
  if (c.systemTypeInternal != 4 || c.applicationInternal != 2) return VORNA_STATUS_OK;
  // On this system the navigation state follows the ZUPT mode.
  if (mode >= 0 && mode <= 4) {
    if (c.navigationMode != 0) {
      c.navigationMode = 0;
      c.zuptInUse = 0;
      c.altitudeMode = 1;
    }
  } else if (mode == 5 || mode == 9) {
    if (c.navigationMode == 2) s.core.imuStep.endOfStop = 1;
    c.navigationMode = 1;
    c.altitudeMode = 1;
  } else if (mode == 7 || mode == 8) {
    c.navigationMode = 2;
    c.zuptInUse = 1;
    c.altitudeMode = 0;
  }
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetZUPTMode(int32_t* mode) {
  if (mode == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  *mode = vorna_state().configuration.zuptModeInternal;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_SetNavMode(int32_t mode) { return vorna_setNavigationMode(vorna_state(), mode); }

VORNA_API VORNA_Status VORNA_GetNavMode(int32_t* mode) {
  if (mode == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  *mode = vorna_state().configuration.navigationMode;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_SetVehicleType(int32_t type) {
  VornaState& s = vorna_state();
  // A value outside 0 to 3 passes only if it is already the stored one.
  if ((type < 0 || type > 3) && type != s.configuration.vehicleType) return VORNA_STATUS_BAD_PARAMETER;
  s.configuration.vehicleType = type;
  // A new vehicle type brings the ZUPT set-up of the current navigation mode.
  return vorna_setNavigationMode(s, s.configuration.navigationMode);
}

VORNA_API VORNA_Status VORNA_GetVehicleType(int32_t* type) {
  if (type == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  *type = vorna_state().configuration.vehicleType;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_SetAltitudeMode(int32_t mode) {
  if (mode < 0 || mode > 5) return VORNA_STATUS_BAD_PARAMETER;
  ConfigurationState& c = vorna_state().configuration;
  // Outside navigation mode 0 the navigation mode decides the altitude mode.
  if (c.navigationMode == 0) c.altitudeMode = mode;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetAltitudeMode(int32_t* mode) {
  if (mode == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  *mode = vorna_state().configuration.altitudeMode;
  return VORNA_STATUS_OK;
}

}  // extern "C"
