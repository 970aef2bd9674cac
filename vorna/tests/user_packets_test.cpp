// User packets: the size check, every byte of a payload written, and the fields whose source or unit
// is easy to get wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "vorna/attitude.h"
#include "vorna/sensor_codes.h"
#include "vorna/user_channels.h"
#include "vorna/vorna.h"
#include "vorna/vorna_state.h"

namespace {

// Writes known values straight into the library's global state, requests payloads with
// VORNA_GetPacket and decodes them at fixed byte offsets. The fixture prepares a common navigating
// state before each test and terminates the library afterwards; a test then overwrites just the
// fields it is about. Offsets follow from packed fields without padding, so inserting or resizing
// a field moves all the later ones. Some expected values come from the public getters, which ties
// the packets to the C interface.
constexpr double kRadToDeg = vorna_constants::kRadToDeg;

// Builds the value from little-endian bytes, so the result does not depend on the host's byte
// order and the offset needs no alignment (byte 43 is read below). The caller keeps offset + 8
// within the payload.
double f64At(const std::vector<std::uint8_t>& p, int offset) {
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(p[offset + i]) << (8 * i);
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}

float f32At(const std::vector<std::uint8_t>& p, int offset) {
  std::uint32_t bits = 0;
  // The cast comes before the shift because a byte of 0x80 or more, promoted to int, would reach
  // the sign bit when shifted by 24.
  for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(p[offset + i]) << (8 * i);
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}

// Takes the ids from the channel table, so a channel added there is tested without a change here.
// EXPECT is used because ASSERT needs a function returning void; a failed lookup leaves id 0 in
// the list, which callers then see.
std::vector<int32_t> channelIds() {
  std::vector<int32_t> ids;
  for (uint32_t i = 0; i < static_cast<uint32_t>(VORNA_GetUserChannelCount()); ++i) {
    VORNA_ChannelDef def{};
    EXPECT_EQ(VORNA_GetChannelDef(i, &def), 1);
    ids.push_back(def.channelId);
  }
  return ids;
}

class UserPacketsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failure here makes GoogleTest skip the test body, while TearDown still runs.
    ASSERT_EQ(VORNA_PreInitialize(), 0);
    // A navigating state: level at the equator, moving north-east, an estimated covariance.
    SampleOutputs& o = state.core.correctedNavigation.outputs;
    const double qGeoV[4] = {1.0, 0.0, 0.0, 0.0};
    std::memcpy(o.navigationState, qGeoV, sizeof(qGeoV));
    o.navigationState[4] = 12.0;
    // Horizontal velocity components of 3 and 4 m/s give a ground speed of 5 m/s, the value the
    // custom data test expects.
    o.navigationState[5] = 3.0;
    o.navigationState[6] = 4.0;
    o.navigationState[8] = 1.0;
    o.bodyAttitudeQuat[0] = o.geographicAttitudeQuat[0] = 1.0;
    o.preparedUserData[8] = 1.0;
    KalmanOutputs& k = state.core.kalmanCycle.outputs;
    // Index 4 * i steps through 0, 4 and 8, the diagonal of a 3x3 matrix. A velocity variance of
    // 0.01 is a deviation of 0.1 m/s.
    for (int i = 0; i < 3; ++i) {
      k.velocityCovarianceBlock[4 * i] = 0.01;
      k.attitudeCovarianceBlock[4 * i] = 1e-6;
      k.rateErrorCovariance[4 * i] = 1e-10;
      k.accelerationErrorCovariance[4 * i] = 1e-8;
      k.accBiasCovarianceBlock[4 * i] = 1e-6;
    }
  }
  void TearDown() override { VORNA_Terminate(); }

  // Bound when the fixture is constructed, before SetUp, so vorna_state() has to return the same
  // object after VORNA_PreInitialize.
  VornaState& state = vorna_state();
};

TEST_F(UserPacketsTest, EveryChannelWritesEachByteOfItsPayload) {
  for (int32_t id : channelIds()) {
    const int32_t size = vorna_userChannelPayloadSize(id);
    // Must stop the test before the vectors are built: a size of -1 would convert to a huge
    // unsigned length.
    ASSERT_GT(size, 0) << id;
    // Filled over two different backgrounds, a payload with a byte left unwritten would differ.
    std::vector<std::uint8_t> zeros(size, 0x00), ones(size, 0xFF);
    ASSERT_EQ(VORNA_GetPacket(id, zeros.data(), size), 1) << id;
    ASSERT_EQ(VORNA_GetPacket(id, ones.data(), size), 1) << id;
    EXPECT_EQ(zeros, ones) << "channel " << id;
    // Only the low 16 bits of the id count.
    std::vector<std::uint8_t> high(size, 0x5A);
    EXPECT_EQ(VORNA_GetPacket(id + 65536, high.data(), size), 1) << id;
    EXPECT_EQ(high, zeros) << id;
  }
}

TEST_F(UserPacketsTest, AWrongSizeOrAnUnknownChannelWritesNothing) {
  struct Case {
    int32_t channel;
    int32_t size;
  };
  // Sizes one byte off on either side, zero and negative sizes, ids in the gap 526 to 532, and
  // 1000, which is a packet id and not a channel id.
  const Case cases[] = {{508, 79}, {508, 81}, {517, 16}, {517, 0},   {518, 415}, {519, 160},
                        {526, 8},  {532, 8},  {0, 8},    {1000, 68}, {517, -8}};
  for (const Case& c : cases) {
    // 512 bytes exceed every size requested here, so even a payload written by mistake stays
    // inside the buffer and shows up in the comparison.
    std::vector<std::uint8_t> buffer(512, 0xC3);
    EXPECT_EQ(VORNA_GetPacket(c.channel, buffer.data(), c.size), 0) << c.channel << " " << c.size;
    EXPECT_EQ(buffer, std::vector<std::uint8_t>(512, 0xC3)) << c.channel << " " << c.size;
  }
  double one = 0.0;
  // The same channel and size succeed here, so the 0 on the next line is due to the null buffer
  // alone.
  EXPECT_EQ(VORNA_GetPacket(517, &one, 8), 1);
  EXPECT_EQ(VORNA_GetPacket(517, nullptr, 8), 0);
}

TEST_F(UserPacketsTest, HeaveChannelsAreZeroWhileTheirOptionIsOff) {
  // A real value while the option is on, so the zeros below are the option's doing.
  state.core.correctedNavigation.outputs.geographicAcceleration[2] = 0.7;
  std::vector<std::uint8_t> on(48, 0xEE);
  ASSERT_EQ(VORNA_GetPacket(521, on.data(), 48), 1);
  EXPECT_DOUBLE_EQ(f64At(on, 0), 0.7);
  ASSERT_EQ(VORNA_SetComputationalOption(0, 0), 0);  // clears option 1 as well
  for (int32_t id : {521, 523}) {
    // The 0xEE filling shows that a switched-off channel still returns 1 and writes its zeros,
    // instead of leaving the buffer as it was.
    std::vector<std::uint8_t> payload(48, 0xEE);
    ASSERT_EQ(VORNA_GetPacket(id, payload.data(), 48), 1) << id;
    EXPECT_EQ(payload, std::vector<std::uint8_t>(48, 0)) << id;
  }
}

TEST_F(UserPacketsTest, InertialNavigationInDegreesAndEastSpeeds) {
  InertialNavigationRecord& r = state.core.correctedNavigation.outputs.inertial;
  r.latitude = 0.5;
  r.longitude = 1.25;
  r.altitude = 30.0;
  r.velocity[0] = 3.0;
  r.velocity[1] = -4.0;  // west: 4 m/s east
  r.velocity[2] = 0.5;
  r.heading = 0.25;
  state.configuration.geoidHeight = 10.0;
  std::vector<std::uint8_t> p(68);
  ASSERT_EQ(VORNA_GetPacket(500, p.data(), 68), 1);
  EXPECT_DOUBLE_EQ(f64At(p, 0), 0.5 * kRadToDeg);
  EXPECT_DOUBLE_EQ(f64At(p, 8), 1.25 * kRadToDeg);
  EXPECT_FLOAT_EQ(f32At(p, 16), 30.0f);
  // Altitude less the geoid height: 30 - 10 = 20.
  EXPECT_FLOAT_EQ(f32At(p, 20), 20.0f);
  EXPECT_FLOAT_EQ(f32At(p, 24), 3.0f);
  EXPECT_FLOAT_EQ(f32At(p, 28), 4.0f);
  EXPECT_FLOAT_EQ(f32At(p, 32), 0.5f);
  EXPECT_FLOAT_EQ(f32At(p, 36), static_cast<float>(0.25 * kRadToDeg));
  // Body speeds of the same solution, speed and course over ground.
  const double forward = 3.0 * std::cos(0.25) + 4.0 * std::sin(0.25);
  // The heading turns from north towards east, so the forward speed is 3 cos 0.25 + 4 sin 0.25,
  // about 3.896 m/s.
  EXPECT_NEAR(f32At(p, 48), forward, 1e-5);
  EXPECT_NEAR(f32At(p, 60), 5.0, 1e-6);
  // Course is atan2(east, north), about 53.13 degrees, and does not depend on the heading.
  EXPECT_NEAR(f32At(p, 64), std::atan2(4.0, 3.0) * kRadToDeg, 1e-4);
}

TEST_F(UserPacketsTest, CustomDataSpeedsStayInMetresPerSecond) {
  state.core.imuStep.verticalReferenceAltitude = -150.0;
  // A decoy: if AltLoopRef were read from the thresholds, the packet would show 99 instead of
  // -150.
  state.sensorConfiguration.rejectionThreshold[0] = 99.0;
  std::vector<std::uint8_t> p(159), sd(56);
  ASSERT_EQ(VORNA_GetPacket(519, p.data(), 159), 1);
  ASSERT_EQ(VORNA_GetPacket(524, sd.data(), 56), 1);
  // Fields: four doubles, three bytes, VertRef, then Sog at byte 43.
  EXPECT_NEAR(f64At(p, 43), 5.0, 1e-4);
  // After Sog: FuturCourse, Yaw-Ta, YawRate, three DVL speeds, Norm_Shocks, then AltLoopRef.
  EXPECT_EQ(f64At(p, 43 + 8 * 8), -150.0) << "the vertical loop's reference, not a rejection threshold";
  // SogStd: the user deviation as it stands, in m/s.
  double raw[15], cov[28], user[15];
  ASSERT_EQ(VORNA_GetRawNavStates(raw), 0);
  ASSERT_EQ(VORNA_GetRawCovStates(cov), 0);
  ASSERT_EQ(VORNA_GetUserStdDevData(nullptr, cov, raw, user), 0);
  // The lower bound keeps the equality below from passing on two zeros.
  EXPECT_GT(user[13], 0.05);
  EXPECT_DOUBLE_EQ(f64At(sd, 16), user[13]);
}

// The misalignment states hold pitch first, then heading; the getters and the packet name them.
TEST_F(UserPacketsTest, SensorCalibrationHeadingAndPitchComeFromTheirOwnStates) {
  // Every source below gets its own numbers, so a field taken from the wrong structure, or with
  // heading and pitch swapped, cannot match.
  SampleOutputs& o = state.core.correctedNavigation.outputs;
  KalmanOutputs& k = state.core.kalmanCycle.outputs;
  o.speedSensor = {0.01, 0.02, 1.001};
  const double states[5] = {0.1, 0.2, 0.3, 0.0, 0.0};
  std::memcpy(o.speedCalibrationStates, states, sizeof(states));
  state.core.correctedNavigation.speedCalibrationNav = {0.03, 0.04, 1.002};
  state.core.correctedNavigation.odometerCalibrationNav = {0.05, 0.06, 0.998};
  k.speedMisalignmentSd[0] = 0.005;  // pitch
  k.speedMisalignmentSd[1] = 0.007;  // heading
  k.speedScaleFactorSd = 3e-4;
  k.displacementMisalignmentSd[0] = 0.002;
  k.displacementMisalignmentSd[1] = 0.004;
  k.displacementScaleFactorSd = 1e-4;

  std::vector<std::uint8_t> p(80);
  ASSERT_EQ(VORNA_GetPacket(508, p.data(), 80), 1);
  EXPECT_DOUBLE_EQ(f64At(p, 0), 0.01 * kRadToDeg);
  EXPECT_DOUBLE_EQ(f64At(p, 8), 0.02 * kRadToDeg);
  // The packet puts heading before pitch, the reverse of the stored order: index 1 goes to byte 24
  // and index 0 to byte 40, both in degrees.
  EXPECT_DOUBLE_EQ(f64At(p, 24), 0.007 * kRadToDeg);
  EXPECT_DOUBLE_EQ(f64At(p, 40), 0.005 * kRadToDeg);
  EXPECT_DOUBLE_EQ(f64At(p, 48), 3e-4);
  // The three states go out as stored, without the conversion to degrees applied to the angles
  // above.
  EXPECT_EQ(f64At(p, 56), 0.2);  // heading state
  EXPECT_EQ(f64At(p, 64), 0.1);  // pitch state
  EXPECT_EQ(f64At(p, 72), 0.3);

  // The heading deviation is known only in the fine calibration (mode 3).
  for (const int32_t mode : {3, 2}) {
    // This one mode governs both getters, the speed sensor's as well as the odometer's. Outside
    // mode 3 the heading deviation is reported as pi, while the other five values stay the same.
    state.configuration.displacementCalibMode = mode;
    const double heading = mode == 3 ? 0.007 : 3.141592653589793;
    const double odometerHeading = mode == 3 ? 0.004 : 3.141592653589793;
    double speed[6], odometer[6];
    ASSERT_EQ(VORNA_GetSpdSsrCalibNavData(speed), 0);
    ASSERT_EQ(VORNA_GetVarPos1DSsrCalibNavData(odometer), 0);
    // The scale factor's deviation is its relative one times 1 + the scale factor.
    const double expectedSpeed[6] = {0.03, 0.04, 1.002, heading, 0.005, (1.0 + 1.002) * 3e-4};
    const double expectedOdometer[6] = {0.05, 0.06, 0.998, odometerHeading, 0.002, (1.0 + 0.998) * 1e-4};
    for (int i = 0; i < 6; ++i) {
      // Equality is exact, so the expected products must round just as the library's do; a
      // rearranged formula could differ in the last bit.
      EXPECT_EQ(speed[i], expectedSpeed[i]) << mode << " " << i;
      EXPECT_EQ(odometer[i], expectedOdometer[i]) << mode << " " << i;
    }
  }
}

TEST_F(UserPacketsTest, MergeStatusCarriesTheLastMergeLikelihood) {
  state.core.merge.mergeLogLikelihood = -3.5;
  std::vector<std::uint8_t> p(8);
  ASSERT_EQ(VORNA_GetPacket(517, p.data(), 8), 1);
  EXPECT_EQ(f64At(p, 0), -3.5);
}

TEST_F(UserPacketsTest, LblStatusBytesSitBetweenIdsAndRanges) {
  for (int k = 0; k < 10; ++k) {
    const VORNA_RangeRecord r{100.0 + k, 0.1, 0.2, -40.0, 500.0 + k, 1.0, -0.4};
    ASSERT_EQ(VORNA_SetSensorRange(vorna_sensorCodeOfSlot(40 + k), &r), 0);
    // Set after the range call, so the status tested is this one whatever that call leaves in the
    // slot. The values cycle through 0, 1 and 2, which exposes a shifted byte.
    state.sensorStatus.status[40 + k] = k % 3;
  }
  // 10 doubles fill bytes 0 to 79, 10 status bytes 80 to 89, and 10 doubles 90 to 169, which makes
  // 170.
  std::vector<std::uint8_t> p(170);
  ASSERT_EQ(VORNA_GetPacket(525, p.data(), 170), 1);
  for (int k = 0; k < 10; ++k) {
    int32_t status = 0;
    // The expected byte comes from the getter and not from k % 3, so packet and C interface have
    // to report the same status.
    ASSERT_EQ(VORNA_GetSensorStatus(vorna_sensorCodeOfSlot(40 + k), &status), 0);
    EXPECT_EQ(f64At(p, 8 * k), 100.0 + k) << k;
    EXPECT_EQ(p[80 + k], static_cast<std::uint8_t>(status)) << k;
    EXPECT_EQ(f64At(p, 90 + 8 * k), 500.0 + k) << k;
  }
}

}  // namespace
