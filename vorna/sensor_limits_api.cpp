// Exports of the per-sensor limits: minimum and maximum standard deviations with their set-ups,
// rejection and attenuation thresholds, position-sensor priority and the GNSS quality filter.
//
// A refused call (unknown code, code of another kind, unknown set-up code, value out of range) returns 2
// and changes nothing.
#include "vorna/sensor_codes.h"
#include "vorna/vorna.h"
#include "vorna/vorna_state.h"

namespace {

using namespace vorna_codes;

// Default limits of the distance code. They replace the distance entry of the library's default
// tables, both when applySdSetup copies a table and when getSensorSd reads a default.
constexpr double kDefaultMinimumDistanceSd = 0.0001;
constexpr double kDefaultMaximumDistanceSd = 1000000.0;
constexpr std::int32_t kDefaultPositionPriority = 14;

// The entry of a code in one standard-deviation table, or null for a kind without a table.
template <typename Tables>
auto sdEntry(Tables& t, const SensorSlot& slot) -> decltype(&t.distance) {
  // Slot indices count from 1, so an index of 0 becomes -1 and the bounded lookup yields null.
  const int i = slot.index - 1;
  auto at = [i](auto* table, int count) { return i >= 0 && i < count ? table + i : nullptr; };
  switch (slot.kind) {
    case kKindPosition: return at(t.position, kPositionSensorCount);
    case kKindSpeed: return at(t.speed, kSpeedSensorCount);
    case kKindRange: return at(t.range, kRangeSensorCount);
    case kKindAltitude: return at(t.altitude, kAltitudeSensorCount);
    case kKindFixedPointRange: return at(t.fixedPointRange, kFixedPointRangeCount);
    case kKindDistance: return &t.distance;
    default: return nullptr;
  }
}

// One family of standard-deviation limits (minimum or maximum).
struct SdFamily {
  // The tables and the set-up word are references into VornaState, so a family passed by value
  // still writes the shared state. user keeps the caller's values under every set-up, while active
  // is a copy rebuilt by applySdSetup.
  SensorSdTables& user;
  SensorSdTables& active;
  const SensorSdTables& defaults;
  std::int32_t& setup;
  double defaultDistance;
};

SdFamily minimumFamily(VornaState& s) {
  return {s.sensorConfiguration.minimumSdUser, s.sensorConfiguration.minimumSdActive,
          s.libraryConstants.minimumSdDefaults, s.configuration.minimumSdSetup, kDefaultMinimumDistanceSd};
}

SdFamily maximumFamily(VornaState& s) {
  return {s.sensorConfiguration.maximumSdUser, s.sensorConfiguration.maximumSdActive,
          s.libraryConstants.maximumSdDefaults, s.configuration.maximumSdSetup, kDefaultMaximumDistanceSd};
}

// Turns a public set-up code into the word kept in the configuration. 0 marks any other code, and
// callers test for it before they store anything.
std::int32_t setupWordOf(VORNA_SensorCode code) {
  if (code == kDflt) return kSetupDefault;
  if (code == kUser) return kSetupUser;
  if (code == kNone) return kSetupNone;
  return 0;
}

// Inverse of setupWordOf. A stored word that is none of the three writes kNone but returns an
// error, so callers need the status as well as the code.
VORNA_Status reportSetup(std::int32_t word, VORNA_SensorCode* code) {
  if (code == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  switch (word) {
    case kSetupDefault: *code = kDflt; return VORNA_STATUS_OK;
    case kSetupUser: *code = kUser; return VORNA_STATUS_OK;
    case kSetupNone: *code = kNone; return VORNA_STATUS_OK;
    default: *code = kNone; return VORNA_STATUS_ERROR;
  }
}

// Rebuilds the whole active table, so an earlier set-up leaves nothing behind. Any word but
// default and user clears the limits, and the word is stored as given; callers pass one of the
// three known words.
void applySdSetup(SdFamily f, std::int32_t word) {
  if (word == kSetupDefault) {
    f.active = f.defaults;
    // Must follow the table copy, which would otherwise put the table's own distance back.
    f.active.distance = f.defaultDistance;
  } else if (word == kSetupUser) {
    f.active = f.user;
  } else {
    f.active = SensorSdTables{};
  }
  f.setup = word;
}

// Stores into the user table whatever the set-up is. With the user set-up a limit of 0.5 is active
// on return; with the default set-up it waits in the user table until the user set-up is chosen.
VORNA_Status setSensorSd(SdFamily f, const VornaState& s, VORNA_SensorCode code, double sd) {
  VORNA_Status status = VORNA_STATUS_BAD_PARAMETER;
  SensorSlot slot = vorna_sensorSlotOf(s, code);
  // This code takes the distance entry whatever slot the lookup gave.
  if (code == kOdo1) slot = SensorSlot{kKindDistance, 1};
  double* entry = sdEntry(f.user, slot);
  if (entry != nullptr && sd >= 0.0) {  // also refuses NaN
    *entry = sd;
    status = VORNA_STATUS_OK;
  }
  // The active tables follow the set-up, so they take the new user value at once.
  const std::int32_t word = f.setup == kSetupDefault || f.setup == kSetupUser ? f.setup : kSetupNone;
  // Runs on the refused path too, and a set-up word other than default or user is stored as none.
  applySdSetup(f, word);
  return status;
}

// Reads the default for which equal to 1 and the user value for anything else. The active table is
// not consulted, so the result does not depend on the set-up.
VORNA_Status getSensorSd(SdFamily f, const VornaState& s, VORNA_SensorCode code, std::int32_t which,
                         double* sd) {
  if (sd == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  // Handled before the lookup because its default is defaultDistance and not the entry of the
  // default table.
  if (code == kOdo1) {
    *sd = which == 1 ? f.defaultDistance : f.user.distance;
    return VORNA_STATUS_OK;
  }
  const SensorSlot slot = vorna_sensorSlotOf(s, code);
  const double* entry = which == 1 ? sdEntry(f.defaults, slot) : sdEntry(f.user, slot);
  if (entry == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  *sd = *entry;
  return VORNA_STATUS_OK;
}

VORNA_Status setupSensorSd(SdFamily f, VORNA_SensorCode code) {
  const std::int32_t word = setupWordOf(code);
  if (word == 0) return VORNA_STATUS_BAD_PARAMETER;
  applySdSetup(f, word);
  return VORNA_STATUS_OK;
}

// Position index (from 0) of a kind-1 code, or -1.
int positionIndexOf(const VornaState& s, VORNA_SensorCode code) {
  const SensorSlot slot = vorna_sensorSlotOf(s, code);
  // Index 3 gives 2. An index out of range ends as -1, so callers may index the per-sensor arrays
  // once they have ruled out a negative result.
  const int i = slot.index - 1;
  return slot.kind == kKindPosition && i >= 0 && i < kPositionSensorCount ? i : -1;
}

}  // namespace

extern "C" {

VORNA_API VORNA_Status VORNA_SetSensorMinimumSd(VORNA_SensorCode code, double sd) {
  VornaState& s = vorna_state();
  return setSensorSd(minimumFamily(s), s, code, sd);
}

VORNA_API VORNA_Status VORNA_GetSensorMinimumSd(VORNA_SensorCode code, int32_t which, double* sd) {
  VornaState& s = vorna_state();
  return getSensorSd(minimumFamily(s), s, code, which, sd);
}

VORNA_API VORNA_Status VORNA_SetupSensorMinimumSd(VORNA_SensorCode setup) {
  return setupSensorSd(minimumFamily(vorna_state()), setup);
}

VORNA_API VORNA_Status VORNA_GetSensorMinimumSdSetup(VORNA_SensorCode* setup) {
  return reportSetup(vorna_state().configuration.minimumSdSetup, setup);
}

VORNA_API VORNA_Status VORNA_SetSensorMaximumSd(VORNA_SensorCode code, double sd) {
  VornaState& s = vorna_state();
  return setSensorSd(maximumFamily(s), s, code, sd);
}

VORNA_API VORNA_Status VORNA_GetSensorMaximumSd(VORNA_SensorCode code, int32_t which, double* sd) {
  VornaState& s = vorna_state();
  return getSensorSd(maximumFamily(s), s, code, which, sd);
}

VORNA_API VORNA_Status VORNA_SetupSensorMaximumSd(VORNA_SensorCode setup) {
  return setupSensorSd(maximumFamily(vorna_state()), setup);
}

VORNA_API VORNA_Status VORNA_GetSensorMaximumSdSetup(VORNA_SensorCode* setup) {
  return reportSetup(vorna_state().configuration.maximumSdSetup, setup);
}

// Thresholds sit in one array indexed by slot, unlike the deviation tables, which are split by
// sensor kind. Slot 0 is taken as no sensor.
VORNA_API VORNA_Status VORNA_SetRejectionThreshold(VORNA_SensorCode code, double threshold) {
  const int slot = vorna_sensorSlotOfCode(code);
  if (slot == 0) return VORNA_STATUS_BAD_PARAMETER;
  vorna_state().sensorConfiguration.rejectionThreshold[slot] = threshold;
  return VORNA_STATUS_OK;
}

// The default is one value shared by all slots, but the code must still name a sensor when the
// default is asked for.
VORNA_API VORNA_Status VORNA_GetRejectionThreshold(VORNA_SensorCode code, int32_t which, double* threshold) {
  const int slot = vorna_sensorSlotOfCode(code);
  if (threshold == nullptr || slot == 0) return VORNA_STATUS_BAD_PARAMETER;
  const VornaState& s = vorna_state();
  *threshold = which == 1 ? s.libraryConstants.defaultRejectionThreshold
                          : s.sensorConfiguration.rejectionThreshold[slot];
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_SetupRejectionThreshold(VORNA_SensorCode setup) {
  const std::int32_t word = setupWordOf(setup);
  // The none code has a valid word in setupWordOf, so testing for 0 alone would let it through.
  if (word != kSetupDefault && word != kSetupUser) return VORNA_STATUS_BAD_PARAMETER;
  vorna_state().configuration.rejectionThresholdSetup = word;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetRejectionThresholdSetup(VORNA_SensorCode* setup) {
  if (setup == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  const std::int32_t word = vorna_state().configuration.rejectionThresholdSetup;
  // reportSetup would answer OK for a stored none, which the setter above does not accept; here
  // any word but default and user gives kNone with a refusal.
  if (word == kSetupDefault || word == kSetupUser) return reportSetup(word, setup);
  *setup = kNone;
  return VORNA_STATUS_BAD_PARAMETER;
}

VORNA_API VORNA_Status VORNA_SetAttenuationThreshold(double threshold) {
  vorna_state().configuration.attenuationThreshold = threshold;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetAttenuationThreshold(double* threshold) {
  if (threshold == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  *threshold = vorna_state().configuration.attenuationThreshold;
  return VORNA_STATUS_OK;
}

// Public priorities are stored plus one: 0 as 1, 1 as 2 and 14 as 15. VORNA_GetPosSsrPriority
// holds the inverse table, so the two must change together.
VORNA_API VORNA_Status VORNA_SetPosSsrPriority(int32_t priority) {
  std::int32_t internal = 0;
  switch (priority) {
    case 0: internal = 1; break;
    case 1: internal = 2; break;
    case kDefaultPositionPriority: internal = 15; break;
    default: return VORNA_STATUS_BAD_PARAMETER;
  }
  vorna_state().configuration.positionSensorPriority = internal;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetPosSsrPriority(int32_t which, int32_t* priority) {
  if (priority == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  if (which == 1) {
    *priority = kDefaultPositionPriority;
    return VORNA_STATUS_OK;
  }
  switch (vorna_state().configuration.positionSensorPriority) {
    case 1: *priority = 0; return VORNA_STATUS_OK;
    case 2: *priority = 1; return VORNA_STATUS_OK;
    case 15: *priority = kDefaultPositionPriority; return VORNA_STATUS_OK;
    default: *priority = kDefaultPositionPriority; return VORNA_STATUS_BAD_PARAMETER;
  }
}

VORNA_API VORNA_Status VORNA_SetupPosSsrPriority(VORNA_SensorCode setup) {
  const std::int32_t word = setupWordOf(setup);
  if (word == 0) return VORNA_STATUS_BAD_PARAMETER;
  vorna_state().configuration.positionPrioritySetup = word;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetPosSsrPrioritySetup(VORNA_SensorCode* setup) {
  return reportSetup(vorna_state().configuration.positionPrioritySetup, setup);
}

VORNA_API VORNA_Status VORNA_SetGnssQualFilter(VORNA_SensorCode code, int32_t mask) {
  VornaState& s = vorna_state();
  const int i = positionIndexOf(s, code);
  if (i < 0) return VORNA_STATUS_BAD_PARAMETER;
  // Shifting an unsigned copy keeps the result well defined for a negative mask.
  const auto bits = static_cast<std::uint32_t>(mask);
  // Flag k comes from bit k + 1, so bit 0 is ignored. A mask of 6 (binary 110) sets flags 0 and 1
  // and clears the others, since every flag is rewritten.
  for (int k = 0; k < kGnssQualityFlagCount; ++k) {
    s.sensorConfiguration.gnssQualityUser[i][k] = static_cast<std::uint8_t>((bits >> (k + 1)) & 1U);
  }
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetGnssQualFilter(VORNA_SensorCode code, int32_t which, uint8_t* mask) {
  const VornaState& s = vorna_state();
  const int i = positionIndexOf(s, code);
  if (mask == nullptr || i < 0) return VORNA_STATUS_BAD_PARAMETER;
  const std::uint8_t* flags =
      which == 1 ? s.sensorConfiguration.gnssQualityDefault[i] : s.sensorConfiguration.gnssQualityUser[i];
  std::uint8_t value = 0;
  // Puts flag k back at bit k + 1, so flags 0 and 1 give 2 + 4 = 6. Bit 0 of the result stays 0
  // whatever the setter was given.
  for (int k = 0; k < kGnssQualityFlagCount; ++k) {
    if (flags[k] != 0) value = static_cast<std::uint8_t>(value | (1U << (k + 1)));
  }
  *mask = value;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_SetupGnssQualFilter(VORNA_SensorCode setup) {
  const std::int32_t word = setupWordOf(setup);
  if (word == 0) return VORNA_STATUS_BAD_PARAMETER;
  vorna_state().configuration.gnssQualitySetup = word;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetGnssQualFilterSetup(VORNA_SensorCode* setup) {
  return reportSetup(vorna_state().configuration.gnssQualitySetup, setup);
}

}  // extern "C"
