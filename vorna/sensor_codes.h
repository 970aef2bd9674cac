// Sensor codes: four ASCII characters in a 32-bit integer, the first character in the most significant
// byte ("gps1" is 0x67707331). A code names a sensor slot 1 to 99; the slot table of the state gives the
// slot's kind and its index within the kind (from 1). Option values ("dflt", "user", ...) are built the
// same way.
#ifndef VORNA_SENSOR_CODES_H
#define VORNA_SENSOR_CODES_H

#include <cstdint>

#include "vorna/library_constants.h"
#include "vorna/vorna.h"

// The code of four characters.
constexpr VORNA_SensorCode vorna_makeSensorCode(const char (&text)[5]) {
  return static_cast<VORNA_SensorCode>(
      (static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) << 24) |
      (static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 16) |
      (static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 8) |
      static_cast<std::uint32_t>(static_cast<unsigned char>(text[3])));
}

// Sensor kinds of the slot table.
enum SensorKind : std::int16_t {
  kKindNone = 0,
  kKindPosition = 1,
  kKindSpeed = 2,
  kKindRange = 3,
  kKindAltitude = 4,
  kKindZuptFirst = 5,
  kKindZuptLast = 10,
  kKindGyroReference = 11,
  kKindFixedPointRange = 12,
  kKindDistance = 13,
  kKindVelocityVector = 14,
  kKindExternalVelocity = 15
};

namespace vorna_codes {
inline constexpr VORNA_SensorCode kGps1 = vorna_makeSensorCode("gps1");
inline constexpr VORNA_SensorCode kGps2 = vorna_makeSensorCode("gps2");
inline constexpr VORNA_SensorCode kGps3 = vorna_makeSensorCode("gps3");
inline constexpr VORNA_SensorCode kGpa1 = vorna_makeSensorCode("gpa1");
inline constexpr VORNA_SensorCode kGpa2 = vorna_makeSensorCode("gpa2");
inline constexpr VORNA_SensorCode kGpa3 = vorna_makeSensorCode("gpa3");  // no slot
inline constexpr VORNA_SensorCode kMgps = vorna_makeSensorCode("mgps");
inline constexpr VORNA_SensorCode kMgpa = vorna_makeSensorCode("mgpa");
inline constexpr VORNA_SensorCode kIgps = vorna_makeSensorCode("igps");
inline constexpr VORNA_SensorCode kIgpa = vorna_makeSensorCode("igpa");  // no slot
inline constexpr VORNA_SensorCode kDv1x = vorna_makeSensorCode("dv1x");
inline constexpr VORNA_SensorCode kDw1x = vorna_makeSensorCode("dw1x");
inline constexpr VORNA_SensorCode kDv2x = vorna_makeSensorCode("dv2x");
inline constexpr VORNA_SensorCode kDw2x = vorna_makeSensorCode("dw2x");
inline constexpr VORNA_SensorCode kLog1 = vorna_makeSensorCode("log1");
inline constexpr VORNA_SensorCode kLog2 = vorna_makeSensorCode("log2");
inline constexpr VORNA_SensorCode kLog3 = vorna_makeSensorCode("log3");  // no slot
inline constexpr VORNA_SensorCode kMspd = vorna_makeSensorCode("mspd");
inline constexpr VORNA_SensorCode kUsb1 = vorna_makeSensorCode("usb1");
inline constexpr VORNA_SensorCode kUsb2 = vorna_makeSensorCode("usb2");
inline constexpr VORNA_SensorCode kUsb3 = vorna_makeSensorCode("usb3");
inline constexpr VORNA_SensorCode kUsa1 = vorna_makeSensorCode("usa1");
inline constexpr VORNA_SensorCode kUsa2 = vorna_makeSensorCode("usa2");
inline constexpr VORNA_SensorCode kUsa3 = vorna_makeSensorCode("usa3");
inline constexpr VORNA_SensorCode kDpt1 = vorna_makeSensorCode("dpt1");
inline constexpr VORNA_SensorCode kDpt2 = vorna_makeSensorCode("dpt2");
inline constexpr VORNA_SensorCode kZupt = vorna_makeSensorCode("zupt");
inline constexpr VORNA_SensorCode kTrzu = vorna_makeSensorCode("trzu");
inline constexpr VORNA_SensorCode kRozu = vorna_makeSensorCode("rozu");
inline constexpr VORNA_SensorCode kPozu = vorna_makeSensorCode("pozu");
inline constexpr VORNA_SensorCode kRszu = vorna_makeSensorCode("rszu");
inline constexpr VORNA_SensorCode kGyro = vorna_makeSensorCode("gyro");
inline constexpr VORNA_SensorCode kOdo1 = vorna_makeSensorCode("odo1");
// Option values.
inline constexpr VORNA_SensorCode kDflt = vorna_makeSensorCode("dflt");
inline constexpr VORNA_SensorCode kUser = vorna_makeSensorCode("user");
inline constexpr VORNA_SensorCode kNone = vorna_makeSensorCode("none");
inline constexpr VORNA_SensorCode kAlti = vorna_makeSensorCode("alti");
inline constexpr VORNA_SensorCode kPres = vorna_makeSensorCode("pres");
inline constexpr VORNA_SensorCode kAuto = vorna_makeSensorCode("auto");
inline constexpr VORNA_SensorCode kStdo = vorna_makeSensorCode("stdo");
inline constexpr VORNA_SensorCode kAvrd = vorna_makeSensorCode("avrd");
inline constexpr VORNA_SensorCode kDenp = vorna_makeSensorCode("denp");
}  // namespace vorna_codes

// Slot numbers that the exports name.
inline constexpr int kSlotOdometer = 91;
inline constexpr int kSlotOdometerAlias = 29;  // speed slot reported as "odo1" as well
inline constexpr int kSlotMountedLog = 11;     // speed slot that "log2" uses on a gyro-stabilised mount

// Slot of a code, 0 for a code without a slot.
int vorna_sensorSlotOfCode(VORNA_SensorCode code);
// Code of a slot, 0 for a slot without a code; "odo1" for slots 29 and 91.
VORNA_SensorCode vorna_sensorCodeOfSlot(int slot);

struct VornaState;
// Kind and index (from 1) of a code through the state's slot table; (0, 0) for a code without a slot.
SensorSlot vorna_sensorSlotOf(const VornaState& state, VORNA_SensorCode code);

#endif  // VORNA_SENSOR_CODES_H
