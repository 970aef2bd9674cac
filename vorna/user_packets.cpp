// VORNA_GetPacket: the payload of each user channel, field by field in packed little-endian order.
//
// A channel is filled into a local buffer first and copied out only when the filler produced exactly
// the declared payload size, so the caller's buffer is either wholly written or untouched. Every field
// is written: a value the library does not have is 0.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "vorna/attitude.h"
#include "vorna/core/vector3.h"
#include "vorna/extended_heave.h"
#include "vorna/extended_navigation.h"
#include "vorna/polar_bias.h"
#include "vorna/sensor_codes.h"
#include "vorna/user_channels.h"
#include "vorna/user_outputs.h"
#include "vorna/vorna.h"
#include "vorna/vorna_state.h"

namespace {

using vorna_constants::kRadToDeg;
using vorna_constants::kTwoPi;

// Channel 518 fills this exactly: 42 + 3 + 4 + 3 = 52 doubles, 416 bytes. A longer channel needs a
// larger value here, or its packet is refused.
constexpr int kLargestPayload = 416;

// The packed payload as it is built.
class PayloadWriter {
 public:
  // The bit pattern is taken as an integer so that bytes() can emit it by shifts, whatever the
  // byte order or alignment of the host.
  void f64(double v) { bytes(std::bit_cast<std::uint64_t>(v), 8); }
  // Narrows to float before taking the bits, so precision beyond a float is lost here and callers
  // do their arithmetic in double first.
  void f32(double v) { bytes(std::bit_cast<std::uint32_t>(static_cast<float>(v)), 4); }
  void u8(std::uint8_t v) { bytes(v, 1); }
  void deg(double v) { f64(v * kRadToDeg); }
  void f64s(const double* v, int n) {
    for (int i = 0; i < n; ++i) f64(v[i]);
  }
  // An overflow gives -1, which cannot equal a declared payload size because VORNA_GetPacket has
  // already refused negative ones.
  int size() const { return m_overflow ? -1 : m_size; }
  const std::uint8_t* data() const { return m_data; }

 private:
  void bytes(std::uint64_t v, int n) {
    // A field that does not fit is dropped whole. The flag is never cleared, so a smaller field
    // that still fits afterwards cannot make the payload look complete.
    if (m_size + n > kLargestPayload) {
      m_overflow = true;
      return;
    }
    // Lowest byte first: the float 1.0, 0x3F800000, becomes 00 00 80 3F.
    for (int i = 0; i < n; ++i) m_data[m_size++] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  std::uint8_t m_data[kLargestPayload] = {};
  int m_size = 0;
  bool m_overflow = false;
};

const SampleOutputs& sample(const VornaState& s) {
  return vorna_publishedOutputs(s.core.correctedNavigation);
}
const KalmanOutputs& kalman(const VornaState& s) { return s.core.kalmanCycle.outputs; }

// A failed lookup gives 0, the same value as a sensor that was not used.
std::int32_t sensorStatus(VORNA_SensorCode code) {
  std::int32_t status = 0;
  return VORNA_GetSensorStatus(code, &status) == VORNA_STATUS_OK ? status : 0;
}

// Gives 0.0 when the lookup fails, so a reader of the packet cannot tell that from a measured
// speed of zero.
double sensorSpeed(VORNA_SensorCode code) {
  VORNA_SpeedRecord record{};
  return VORNA_GetSensorSpeed(code, &record) == VORNA_STATUS_OK ? record.speedValue : 0.0;
}

// Slot 0 stands for a code without a slot and gives 0. The value comes from the first filter
// instance alone.
double logLikelihood(const VornaState& s, VORNA_SensorCode code) {
  const int slot = vorna_sensorSlotOfCode(code);
  return slot == 0 ? 0.0 : s.core.filterInstances[0].slotRecords.lastLogLikelihood[slot];
}

// Rebuilds the 28-value raw covariance layout that the deviation functions index: position block
// at 0, altitude variance at 9, velocity block at 10, attitude block at 19. Moving a block here
// would silently change what they read.
void rawCovariance(const KalmanOutputs& o, double* p) {
  std::memcpy(p, o.positionCovarianceBlock, sizeof(double) * 9);
  p[9] = o.altitudeVariance;
  std::memcpy(p + 10, o.velocityCovarianceBlock, sizeof(double) * 9);
  std::memcpy(p + 19, o.attitudeCovarianceBlock, sizeof(double) * 9);
}

// The fixed output point of the custom channels: a lever arm, the vehicle misalignment, the geoid
// height and the raw navigation states, with the user records evaluated there.
struct CustomPoint {
  // Forward, left, up in metres: the point lies 1 m ahead of the IMU, 0.5 m to its left and 0.25 m
  // below it.
  double leverArm[3] = {1.0, 0.5, -0.25};
  double misalignment[3];
  double raw[kRawNavigationStateCount];
  double covariance[28];
  double nav[kUserOutputCount];
};

// The steps depend on each other: the misalignment and raw states must be in place before the
// navigation record is evaluated from them. That record is then an input of the extended outputs,
// so a filler must pass it together with the same lever arm and misalignment.
CustomPoint customPoint(const VornaState& s) {
  CustomPoint p;
  SensorAngles vehicle{};
  VORNA_GetVehicleMisalignment(&vehicle);
  // The triple is ordered heading, roll, pitch, as the user output functions expect, whereas the
  // Euler conversion takes pitch before roll.
  p.misalignment[0] = vehicle.heading;
  p.misalignment[1] = vehicle.roll;
  p.misalignment[2] = vehicle.pitch;
  std::memcpy(p.raw, sample(s).navigationState, sizeof(p.raw));
  rawCovariance(kalman(s), p.covariance);
  VORNA_GetUserNavData(p.leverArm, p.misalignment, s.configuration.geoidHeight, p.raw, p.nav);
  return p;
}

// Only the value 1 switches an option on; any other non-zero value counts as off.
bool option(const VornaState& s, int n) { return s.configuration.computationalOptions[n] == 1; }

// Positions are written as doubles and everything after them as floats, 2 x 8 + 13 x 4 = 68 bytes.
// The velocity is held as north, west, up, hence the sign change for the east field.
void inertialNavigation(const VornaState& s, PayloadWriter& w) {
  const InertialNavigationRecord& r = sample(s).inertial;
  w.deg(r.latitude);
  w.deg(r.longitude);
  w.f32(r.altitude);
  w.f32(r.altitude - s.configuration.geoidHeight);
  w.f32(r.velocity[0]);
  w.f32(-r.velocity[1]);
  w.f32(r.velocity[2]);
  w.f32(r.heading * kRadToDeg);
  w.f32(r.roll * kRadToDeg);
  w.f32(r.pitch * kRadToDeg);
  // Body-axis speeds, speed and course over ground of the same uncorrected solution.
  double q[4], body[3];
  // Heading grows clockwise while yaw in a north-west-up frame grows the other way, so the heading
  // enters negated.
  vorna_eulerZyxToQuat(-r.heading, r.pitch, r.roll, q);
  vorna_quatRotateVectorInverse(q, r.velocity, body);
  w.f32(body[0]);
  w.f32(body[1]);
  w.f32(body[2]);
  w.f32(std::hypot(r.velocity[0], r.velocity[1]));
  // Negating the west component gives east, so the course runs clockwise from north. A velocity of
  // (0, -1) gives atan2(1, 0), 90 degrees; due west gives -90, raised to 270 by the next line.
  double course = std::atan2(-r.velocity[1], r.velocity[0]);
  if (course < 0.0) course += kTwoPi;
  w.f32(course * kRadToDeg);
}

// misalignmentSd and the first two states: pitch, heading, the order of the misalignment states; the
// third state is the scale factor.
void sensorCalibration(const SensorCalibrationRecord& r, const double* misalignmentSd, double scaleFactorSd,
                       const double* states, PayloadWriter& w) {
  w.deg(r.headingMisalignment);
  w.deg(r.pitchMisalignment);
  w.f64(r.scaleFactor);
  w.deg(misalignmentSd[1]);
  w.deg(0.0);  // the measured deviation of the calibration is not kept by this library
  w.deg(misalignmentSd[0]);
  w.f64(scaleFactorSd);
  // The states stay in the filter's own units, so they are not converted to degrees like the
  // angles above.
  w.f64(states[1]);
  w.f64(states[0]);
  w.f64(states[2]);
}

// Writes 20 doubles; flags and states are widened to double too, so the payload has a single field
// type.
void gyrocompass(const VornaState& s, PayloadWriter& w) {
  const GyrocompassReferenceState& g = s.core.imuStep.gyrocompass;
  w.f64(g.state);
  w.f64(sensorStatus(vorna_makeSensorCode("isp1")));
  w.f64(sensorStatus(vorna_codes::kIgps));
  w.f64(sensorSpeed(vorna_makeSensorCode("isp1")));
  // Cleared first, so a lookup that stores nothing yields zero coordinates.
  VORNA_PositionRecord position{};
  VORNA_GetSensorPosition(vorna_codes::kIgps, &position);
  w.deg(position.latitude);
  w.deg(position.longitude);
  double raw[kRawNavigationStateCount], nav[kUserOutputCount];
  VORNA_GetRawNavStates(raw);
  // Evaluated at the IMU point without misalignment. The zero geoid height has no effect here,
  // since it enters only the geoidal altitude and the fields read below are forward speed,
  // latitude and longitude.
  VORNA_GetUserNavData(nullptr, nullptr, 0.0, raw, nav);
  w.f64(nav[10]);
  w.deg(nav[0]);
  w.deg(nav[1]);
  w.f64(g.speedDecorrelationFlag);
  w.f64(g.positionDecorrelationFlag);
  w.f64(g.ignoreSpeedSensorFlag);
  w.f64(g.lastExternalSpeedReceived);
  w.deg(g.lastExternalLatReceived);
  w.deg(g.lastExternalLongReceived);
  w.f64(g.repeatLastExternalSpeedFlag);
  w.f64(g.repeatLastExternalPosFlag);
  w.f64(g.referencePositionOrigin);
  w.f64(g.referenceSpeedOrigin);
  w.f64(g.alignmentFlag);
}

// Entries 45, 50 and 51 of the extended record are left out here; channel 519 carries them.
void accelerationRotation(const VornaState& s, PayloadWriter& w) {
  const CustomPoint p = customPoint(s);
  double ext[kExtendedNavCount];
  VORNA_GetUserExtendedNavData(p.leverArm, p.misalignment, p.raw, p.nav, ext);
  w.f64s(ext, 42);
  // The heading, roll and pitch rates go out in degrees per second, while the rates in the 42
  // values above stay in radians per second.
  for (int i = 42; i < 45; ++i) w.deg(ext[i]);
  w.f64s(ext + 46, 4);
  // The acceleration derived from the body speed, carried to the point and turned into its frame.
  const SampleOutputs& o = sample(s);
  double f[3], q[4], out[3];
  // The transfer comes before the rotation because the lever arm is given in the body frame, not
  // in the output frame.
  vorna_transferToOutputPoint(o.accelerationFromSpeed, o.bodyAngularAcceleration, o.bodyRate, p.leverArm, f);
  vorna_eulerZyxToQuat(-p.misalignment[0], p.misalignment[2], p.misalignment[1], q);
  vorna_quatRotateVectorDcm(q, f, out);
  w.f64s(out, 3);
}

// Follows the field order of channel 518: acceleration and rate, rotation acceleration, angle
// rates, then attitude. That is why entries 15 to 17 precede 12 to 14. Entries 18 to 20 go to
// channel 524.
void accelerationRotationSd(const VornaState& s, PayloadWriter& w) {
  const CustomPoint p = customPoint(s);
  double sd[kExtendedNavSdCount];
  VORNA_GetUserExtendedNavDataStdDev(p.leverArm, p.misalignment, p.raw, p.covariance, p.nav, nullptr, sd);
  w.f64s(sd, 6);
  w.f64s(sd + 9, 3);
  for (int i = 15; i < 18; ++i) w.deg(sd[i]);
  w.f64s(sd + 12, 3);
}

void customData(const VornaState& s, PayloadWriter& w) {
  const CustomPoint p = customPoint(s);
  double ext[kExtendedNavCount];
  VORNA_GetUserExtendedNavData(p.leverArm, p.misalignment, p.raw, p.nav, ext);
  const GuardFlags& guard = s.core.correctedNavigation.flags;
  const IncrementStatistics& statistics = s.core.imuStep.statistics;
  w.deg(sample(s).transverseHeading);      // the polar heading, in degrees as the packet's other angles
  for (int i = 0; i < 3; ++i) w.f64(0.0);  // pointing angles: not computed
  const bool anySaturated = guard.altitudeSaturated != 0 || guard.velocitySaturated != 0 ||
                            guard.angularIncrementSaturated != 0 || guard.velocityIncrementSaturated != 0;
  // The three flag bytes sit at offsets 32 to 34, so the tilt angle that follows starts at the
  // unaligned offset 35. Readers must not overlay a naturally aligned struct on this payload.
  w.u8(anySaturated ? 1 : 0);
  w.u8(guard.altitudeSaturated);
  w.u8(guard.velocityIncrementSaturated);
  w.deg(ext[50]);
  w.f64(p.nav[13]);  // speed over ground, m/s as its description says
  w.deg(p.nav[14]);
  w.deg(ext[51]);
  w.deg(ext[45]);
  // DVL speeds of the first DVL turned into the geographic frame (north, east, up).
  const double dvl[3] = {sensorSpeed(vorna_codes::kDv1x), sensorSpeed(vorna_makeSensorCode("dv1y")),
                         sensorSpeed(vorna_makeSensorCode("dv1z"))};
  double geo[3];
  vorna_quatRotateVectorDcm(sample(s).preparedUserData + 8, dvl, geo);
  w.f64(geo[0]);
  w.f64(-geo[1]);
  w.f64(geo[2]);
  w.f64(vorna_norm3(s.core.imuStep.increments.correctedVelocity));
  w.f64(s.core.imuStep.verticalReferenceAltitude);  // the reference of the vertical loop
  w.f64(s.configuration.geoidHeight);
  w.f64(0.0);  // measurement-update counter: not kept
  // Zeroed because the status call's result is not checked; words 3 and 4 are narrowed to a byte
  // each.
  std::int32_t status[5] = {};
  VORNA_GetVornaUserAlgoStatus(status);
  w.u8(static_cast<std::uint8_t>(status[3]));
  w.u8(static_cast<std::uint8_t>(status[4]));
  w.u8(statistics.shockDetected);
  // Only the low byte carries the missed-sample mark.
  w.u8(static_cast<std::uint8_t>(s.imuInput.flag & 0xFF));
  w.f64(statistics.missedSampleCount);
  // The first axis alone represents each noise figure.
  w.f64(s.tuning.accelerometerNoiseSd[0]);
  w.f64(s.tuning.gyroNoiseSd[0]);
}

// The deviations keep the order of their values in channel 519: polar heading, tilt, speed,
// course, yaw, yaw rate. The gyro bias deviation comes last.
void customDataSd(const VornaState& s, PayloadWriter& w) {
  const CustomPoint p = customPoint(s);
  double sd[kExtendedNavSdCount], user[kUserOutputCount];
  VORNA_GetUserExtendedNavDataStdDev(p.leverArm, p.misalignment, p.raw, p.covariance, p.nav, nullptr, sd);
  VORNA_GetUserStdDevData(p.misalignment, p.covariance, p.raw, user);
  w.deg(kalman(s).headingSd);  // the polar heading's deviation
  w.deg(sd[19]);
  w.f64(user[13]);  // speed-over-ground deviation, m/s
  // An undefined course has a deviation of pi, which appears here as 180 degrees.
  w.deg(user[14]);
  w.deg(sd[20]);
  w.deg(sd[18]);
  w.f64(option(s, 3) ? vorna_polarBiasStdDev() : 0.0);
}

// With the computational option off the getter delivers zeros, so the payload keeps its full
// length.
void extendedHeave(const VornaState& s, PayloadWriter& w, bool deviations) {
  const CustomPoint p = customPoint(s);
  double values[kExtendedHeaveCount];
  if (deviations) {
    VORNA_GetExtendedHeaveDataStdDev(p.leverArm, p.misalignment, p.nav, values);
  } else {
    VORNA_GetExtendedHeaveData(p.leverArm, p.nav, values);
  }
  w.f64s(values, kExtendedHeaveCount);
}

// Grouped by field, not by beacon: ten identifiers (80 bytes), ten status bytes, then ten doubles
// from offset 90, 170 bytes in all. Index i means the same range entry in each group and pairs
// with sensor slot 40 + i.
void lblData(const VornaState& s, PayloadWriter& w) {
  const SensorMeasurementInputs& in = s.sensorInputs;
  for (int i = 0; i < 10; ++i) w.f64(in.range[i].beaconId);
  for (int i = 0; i < 10; ++i) {
    const int slot = 40 + i;
    w.u8(static_cast<std::uint8_t>(sensorStatus(vorna_sensorCodeOfSlot(slot)) & 0xFF));
  }
  for (int i = 0; i < 10; ++i) w.f64(in.range[i].beacon[3]);
}

// The cases must agree with vorna_userChannelPayloadSize in both channel ids and byte counts,
// otherwise VORNA_GetPacket answers 0 for that channel.
bool fill(const VornaState& s, std::uint16_t channel, PayloadWriter& w) {
  const SampleOutputs& o = sample(s);
  const KalmanOutputs& k = kalman(s);
  switch (channel) {
    case 500: inertialNavigation(s, w); return true;
    case 508:
      sensorCalibration(o.speedSensor, k.speedMisalignmentSd, k.speedScaleFactorSd, o.speedCalibrationStates,
                        w);
      return true;
    case 510:
      sensorCalibration(o.odometer, k.displacementMisalignmentSd, k.displacementScaleFactorSd,
                        o.displacementCalibrationStates, w);
      return true;
    case 511:
      w.f64s(o.leverArms, 3);
      // The deviations are floats although the lever arm is in doubles: 24 + 12 = 36 bytes.
      for (int i = 0; i < 3; ++i) w.f32(k.leverArmASd[i]);
      return true;
    case 512: gyrocompass(s, w); return true;
    case 513: w.f64s(s.core.kalman.cumulativeBaseCorrection, kBaseStateCount); return true;
    case 514: {
      using namespace vorna_codes;
      // This order is the field order of the packet. With the ten range slots and three ZUPT kinds
      // that follow it makes 25 doubles, 200 bytes.
      const VORNA_SensorCode order[] = {kGps1, kGpa1, kGps2, kGpa2, kOdo1, kDpt1,
                                        kUsb1, kUsa1, kUsb2, kUsa2, kUsb3, kUsa3};
      for (VORNA_SensorCode code : order) w.f64(logLikelihood(s, code));
      for (int slot = 40; slot < 50; ++slot) w.f64(logLikelihood(s, vorna_sensorCodeOfSlot(slot)));
      w.f64(logLikelihood(s, kZupt));
      w.f64(logLikelihood(s, kTrzu));
      w.f64(logLikelihood(s, kPozu));
      return true;
    }
    case 515:
      // Position sensors 1 and 2: groups 17 (x, y) and 18 (z), groups 19 (x, y) and 20 (z).
      w.f64s(o.leverArms + 3, 6);
      w.f64s(k.positionLeverArmSd, 6);
      return true;
    case 516:
      w.f64s(o.leverArms + 9, 3);
      w.f64s(k.speedLeverArmSd, 3);
      return true;
    case 517: w.f64(s.core.merge.mergeLogLikelihood); return true;
    case 518: accelerationRotation(s, w); return true;
    case 519: customData(s, w); return true;
    case 520:
      w.f64s(o.waterCurrent, 2);
      w.f64s(k.currentSd, 2);
      return true;
    case 521: extendedHeave(s, w, false); return true;
    case 522: accelerationRotationSd(s, w); return true;
    case 523: extendedHeave(s, w, true); return true;
    case 524: customDataSd(s, w); return true;
    case 525: lblData(s, w); return true;
    case 533:
      // The library keeps no total current of several current layers: those four fields are 0.
      for (int i = 0; i < 4; ++i) w.f64(0.0);
      // The same estimates as in channel 520 with both signs reversed; the deviations are
      // unaffected by the sign.
      w.f64(-o.waterCurrent[0]);
      w.f64(-o.waterCurrent[1]);
      w.f64s(k.currentSd, 2);
      return true;
    default: return false;
  }
}

}  // namespace

extern "C" {

// The size is checked twice: against the declared size before any work, and against what the
// filler produced before the copy. The second check also bounds the copy by the writer's buffer.
VORNA_API int32_t VORNA_GetPacket(int32_t channelId, void* payload, int32_t size) {
  const int32_t expected = vorna_userChannelPayloadSize(channelId);
  if (payload == nullptr || expected < 0 || size != expected) return 0;
  PayloadWriter writer;
  // The cast keeps the low 16 bits, so 66036 (65536 + 500) selects channel 500.
  if (!fill(vorna_state(), static_cast<std::uint16_t>(channelId), writer) || writer.size() != size) return 0;
  std::memcpy(payload, writer.data(), static_cast<std::size_t>(size));
  return 1;
}

}  // extern "C"
