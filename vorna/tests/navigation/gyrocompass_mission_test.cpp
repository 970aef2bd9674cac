// The reference selection of the gyro-stabilised mount on a GNSS-aided circle, through the C interface
// alone: state 1 until 300 filter cycles have passed, then the GNSS reference (state 3), with the user
// outputs at the reference position and, before the switch, at the reference speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "vorna/tests/navigation/navigation_mission.h"

namespace {

using navigation_test::EpochReport;
using navigation_test::kDeg;
using navigation_test::Mission;
using navigation_test::MissionSettings;

constexpr int kGyrocompassChannel = 512;

struct GyrocompassPacket {
  double fields[20];
};

GyrocompassPacket gyrocompassPacket() {
  GyrocompassPacket p{};
  EXPECT_EQ(VORNA_GetPacket(kGyrocompassChannel, p.fields, sizeof(p.fields)), 1);
  return p;
}

}  // namespace

TEST(GyrocompassMission, GnssReferenceIsTakenAfterTheSettlingTime) {
  MissionSettings settings;
  settings.platformMount = true;
  const double speed = 5.0;
  Mission mission(vorna_sim::constantTurnTrajectory(45 * kDeg, 7 * kDeg, 0.0, speed, 2 * kDeg), settings);
  int switchCycle = 0, otherStates = 0, flagBefore900 = 0, flagAfter900 = 0, epochs = 0;
  double worstOffset = 0.0, worstState1Speed = 0.0, worstState3Speed = 0.0;
  mission.run(905.0, [&](const EpochReport& r) {
    ++epochs;
    const int cycle = mission.kalmanCount();
    const int state = VORNA_GetGyrocompassState();
    const GyrocompassPacket p = gyrocompassPacket();
    EXPECT_EQ(p.fields[0], state);
    EXPECT_EQ(p.fields[19], VORNA_GetGyrocompassAlignmentFlag());
    if (state == 3 && switchCycle == 0) switchCycle = cycle;
    if (state != 1 && state != 3) ++otherStates;
    // The selection of cycle k sees the k - 1 cycles before it.
    const int flag = VORNA_GetGyrocompassAlignmentFlag();
    if (cycle <= 900 && flag != 0) ++flagBefore900;
    if (cycle > 900 && flag != 1) ++flagAfter900;
    // The position is the epoch's fix: one sample of travel and the fix noise away from the truth.
    worstOffset = std::max(worstOffset, std::hypot(r.north, r.east));
    if (state == 1) {
      // Without a speed sensor the reference speed is the (zero) speed of the start.
      worstState1Speed = std::max(worstState1Speed, std::fabs(r.user[10]) + std::fabs(r.user[11]));
    } else if (cycle > switchCycle) {
      worstState3Speed = std::max(worstState3Speed, std::fabs(r.user[10] - speed));
    }
  });
  EXPECT_GT(epochs, 900);
  // The 301st selection sees 300 cycles and sets the latches; the next one switches.
  EXPECT_EQ(switchCycle, 302);
  EXPECT_EQ(otherStates, 0);
  EXPECT_EQ(flagBefore900, 0);
  EXPECT_EQ(flagAfter900, 0);
  EXPECT_LT(worstOffset, speed / 100.0 + 0.1);
  EXPECT_EQ(worstState1Speed, 0.0);
  EXPECT_LT(worstState3Speed, 0.05);
  // The fast form reports the reference the Kalman cycle kept.
  double raw[15], prepared[31], fast[15], normal[15];
  VORNA_GetRawNavStates(raw);
  VORNA_GetPrepareUserData(prepared);
  VORNA_GetUserNavDataFast(nullptr, nullptr, raw, prepared, fast);
  VORNA_GetUserNavData(nullptr, nullptr, 0.0, raw, normal);
  EXPECT_NEAR(fast[0], normal[0], 0.1 / 6378137.0);
  EXPECT_NEAR(fast[1], normal[1], 0.2 / 6378137.0);
}

// A log's forward speed as the reference (state 2) while its measurements enter the update; ten cycles
// without them fall back to state 1.
TEST(GyrocompassMission, LogSpeedReferenceHoldsWhileItsMeasurementsArrive) {
  MissionSettings settings;
  settings.platformMount = true;
  settings.gnss = false;
  const VORNA_SensorCode log1 = 0x6C6F6731;  // "log1"
  const double speed = 3.0, noise = 0.01;
  bool logOn = true;
  settings.aiding = [&](const vorna_sim::TrueState&, std::mt19937& random) {
    if (!logOn) return;
    std::normal_distribution<double> normal(0.0, noise);
    const VORNA_SpeedRecord record{speed + normal(random), noise, -1.0};
    ASSERT_EQ(VORNA_SetSensorSpeed(log1, &record, 0), 0);
  };
  Mission mission(vorna_sim::straightLineTrajectory(45 * kDeg, 7 * kDeg, 0.0, speed, 0.0), settings);
  ASSERT_EQ(VORNA_SetSensorOpMode(log1, 1), 0);
  int cyclesInState2 = 0, epochs = 0;
  mission.run(120.0, [&](const EpochReport& r) {
    ++epochs;
    if (VORNA_GetGyrocompassState() == 2) ++cyclesInState2;
    EXPECT_NEAR(r.user[10], speed, 0.1);  // the computed forward speed (speed origin 0)
  });
  EXPECT_EQ(cyclesInState2, epochs);
  logOn = false;
  int fallback = 0;
  mission.run(20.0, [&](const EpochReport&) {
    if (fallback == 0 && VORNA_GetGyrocompassState() == 1) fallback = mission.kalmanCount() - 120;
  });
  // The selection of the eleventh cycle without the log sees ten cycles without its measurements.
  EXPECT_EQ(fallback, 11);
  const GyrocompassPacket p = gyrocompassPacket();
  EXPECT_EQ(p.fields[0], 1.0);
  EXPECT_EQ(p.fields[15], 1.0) << "no manual speed: the last speed is repeated";
}
