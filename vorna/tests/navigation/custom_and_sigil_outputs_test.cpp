// What the library prepares for the GNSS feedback and its custom outputs, on simulated missions through
// the C interface alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "vorna/tests/navigation/navigation_mission.h"

namespace {

using navigation_test::EpochReport;
using navigation_test::kDeg;
using navigation_test::Mission;
using navigation_test::MissionSettings;

constexpr double kTwoPi = 2.0 * 3.141592653589793;

// The first field of a user packet's payload, little-endian.
double firstField(int32_t channel, int32_t size) {
  std::uint8_t payload[256];
  EXPECT_EQ(VORNA_GetPacket(channel, payload, size), 1) << channel;
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(payload[i]) << (8 * i);
  double value;
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}

// A vehicle circling with GNSS fixes from a start heading 5 deg uncertain: the flag follows the heading
// deviation down through 1 deg; the period carries the run's direction; the outputs' own block stays.
TEST(PreparedSigilData, FollowsTheHeadingDeviationAndTheRunDirection) {
  MissionSettings settings;
  settings.headingSd = 5.0 * kDeg;
  Mission mission(vorna_sim::constantTurnTrajectory(45 * kDeg, 7 * kDeg, 100.0, 10.0, 6.0 * kDeg), settings);
  VORNA_PrepareSigilData prepared;
  ASSERT_EQ(VORNA_PrepareSigilDataInitialize(&prepared), 0);
  for (int i = 0; i < 9; ++i) prepared.block208[i] = 100.0 + i;
  int before = 0, after = 0;
  mission.run(300.0, [&](const EpochReport& r) {
    std::memset(&prepared, 0x5A, offsetof(VORNA_PrepareSigilData, block208));
    ASSERT_EQ(VORNA_GetPrepareSigilData(&prepared), 0);
    const bool aligned = r.headingSd < 1.0 * kDeg;
    EXPECT_EQ(prepared.flag, aligned ? 1 : 0) << r.time << " s, heading SD " << r.headingSd / kDeg;
    ++(aligned ? after : before);
    EXPECT_EQ(prepared.imuPeriod, 0.01);
    EXPECT_GE(prepared.value280, 1.0);
    EXPECT_LE(prepared.value280, 100.0);
    const double* first = prepared.vector0;
    for (const double* v = first; v < &prepared.imuPeriod; ++v) EXPECT_EQ(*v, 0.0);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(prepared.block208[i], 100.0 + i);
  });
  EXPECT_GT(before, 0);
  EXPECT_GT(after, 0);
  ASSERT_EQ(VORNA_InitBwdStpFwdBwdMode(), 0);
  ASSERT_EQ(VORNA_GetPrepareSigilData(&prepared), 0);
  EXPECT_EQ(prepared.imuPeriod, -0.01);
  EXPECT_EQ(VORNA_GetPrepareSigilData(nullptr), 2);
  VORNA_Terminate();
}

// The polar heading against its closed form (the heading in the computation frame plus
// atan2(sin φ, cos φ·cos C), C the azimuth offset), its rate against the turn rate, the distance against
// the truth and the two user packets against the record.
TEST(CustomOutput, PolarHeadingItsDeviationAndTheDistanceOnStraightAndTurningRuns) {
  struct {
    const char* name;
    double turnRate;  // rad/s, 0: straight east at 10 m/s
  } const cases[] = {{"straight", 0.0}, {"turning", 6.0 * kDeg}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MissionSettings settings;
    settings.headingSd = 0.05 * kDeg;
    const double latitude = 45 * kDeg;
    auto trajectory = c.turnRate == 0.0
                          ? vorna_sim::straightLineTrajectory(latitude, 7 * kDeg, 100.0, 0.0, 10.0)
                          : vorna_sim::constantTurnTrajectory(latitude, 7 * kDeg, 100.0, 10.0, c.turnRate);
    const vorna_sim::Trajectory& truth = *trajectory;
    Mission mission(std::move(trajectory), settings);
    VORNA_CustomOutput first{}, last{};
    double firstTime = 0.0, lastTime = 0.0, firstAltitude = 0.0, lastAltitude = 0.0;
    int epochs = 0, rates = 0;
    mission.run(
        120.0,
        [&](const EpochReport& r) {
          VORNA_CustomOutput out;
          std::memset(&out, 0x5A, sizeof(out));
          ASSERT_EQ(VORNA_GetCustomOutput(&out), 0);
          double prepared[31];
          ASSERT_EQ(VORNA_GetPrepareUserData(prepared), 0);
          const double azimuthOffset = -prepared[1];
          const double phi = prepared[0];
          double expected = prepared[3] + std::atan2(std::sin(phi), std::cos(phi) * std::cos(azimuthOffset));
          expected = std::fmod(expected + 2.0 * kTwoPi, kTwoPi);
          EXPECT_NEAR(std::remainder(out.polarHeading - expected, kTwoPi), 0.0, 1e-9) << r.time;
          EXPECT_GE(out.polarHeading, 0.0);
          EXPECT_LE(out.polarHeading, kTwoPi);
          // Between epochs the heading turns with the vehicle, give or take the epoch's correction.
          if (epochs > 0) {
            EXPECT_NEAR(std::remainder(out.polarHeading - last.polarHeading, kTwoPi) / (r.time - lastTime),
                        c.turnRate, 0.05 * kDeg)
                << r.time;
          }
          EXPECT_NEAR(out.polarHeadingSd, r.headingSd, 1e-12 + 1e-9 * r.headingSd);
          EXPECT_NEAR(firstField(519, 159), out.polarHeading / kDeg, 1e-9);
          EXPECT_NEAR(firstField(524, 56), out.polarHeadingSd / kDeg, 1e-12);
          EXPECT_GT(out.transversePositionSd[0], 0.0);
          EXPECT_GT(out.transverseVelocitySd[0], 0.0);
          for (const double spare : out.spare) EXPECT_EQ(spare, 0.0);
          if (epochs++ == 10) {
            first = out;
            firstTime = r.time;
            firstAltitude = r.user[2];
          }
          last = out;
          lastTime = r.time;
          lastAltitude = r.user[2];
        },
        [&](const EpochReport& r) {
          // Halfway between two corrections the rate of one sample is the turn rate, within the gyro noise.
          if (std::fabs(std::remainder(r.time, 1.0)) < 0.499 || r.time < 2.0) return;
          VORNA_CustomOutput out;
          ASSERT_EQ(VORNA_GetCustomOutput(&out), 0);
          EXPECT_NEAR(out.yawRate, c.turnRate, 0.06 * kDeg) << r.time;
          ++rates;
        });
    ASSERT_GT(epochs, 100);
    EXPECT_GT(rates, 100);
    EXPECT_EQ(first.distanceStarted, 1);
    // The distance is the trapezoid of the velocity: its change is the truth's horizontal displacement, and
    // the filter's own change of altitude (no fix aids the altitude here).
    const vorna_sim::TrueState a = vorna_sim::trueState(truth, firstTime);
    const vorna_sim::TrueState b = vorna_sim::trueState(truth, lastTime);
    const double north = (b.latitude - a.latitude) * (vorna_sim::meridianRadius(latitude) + 100.0);
    const double east =
        (b.longitude - a.longitude) * (vorna_sim::primeVerticalRadius(latitude) + 100.0) * std::cos(latitude);
    EXPECT_NEAR(last.distance[0] - first.distance[0], north, 0.3);
    EXPECT_NEAR(last.distance[1] - first.distance[1], east, 0.3);
    EXPECT_NEAR(last.distance[2] - first.distance[2], lastAltitude - firstAltitude, 0.3);
    if (c.turnRate == 0.0) {
      EXPECT_GT(east, 1000.0);
    }
    VORNA_Terminate();
  }
  EXPECT_EQ(VORNA_GetCustomOutput(nullptr), 2);
}

}  // namespace
